// Vtables: slots inherited, overridden and appended, and interface slots.
#include "tools/zentu-gen/Builder.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{

// Signature of a method as seen through a generic instance's arguments.
std::vector<int32_t> Builder::Signature(int32_t m, const std::vector<int32_t>* classArgs)
{
    std::vector<int32_t> sig;
    for (auto& p : P.methods[m].params)
        sig.push_back(P.Subst(WithAttrs(p.typeRec, 0, P.types[p.typeRec].byRef), classArgs, nullptr));
    return sig;
}

// The type and its bases, each with the generic instance it is seen through (-1 = none).
std::vector<std::pair<int32_t, int32_t>> Builder::Ancestors(int32_t index)
{
    std::vector<std::pair<int32_t, int32_t>> chain;
    int32_t cur = index, inst = -1;
    while (cur >= 0 && chain.size() < 256)
    {
        chain.push_back({cur, inst});
        int32_t pt = P.typeDefs[cur].parentType;
        if (pt < 0)
            break;
        if (inst >= 0)
            pt = P.Subst(pt, &P.genericInsts[inst], nullptr);
        cur = P.DefOfType(pt);
        inst = P.types[pt].kind == 0x15 ? P.genericClasses[P.types[pt].data].classInst : -1;
    }
    return chain;
}

void Builder::BuildVTable(int32_t index)
{
    TypeDefRec& d = P.typeDefs[index];
    if (d.vtableDone)
        return;
    if (d.vtableBusy)
        throw DeclError(d.decl->pos, "'" + d.fullName + "' derives from itself");
    d.vtableBusy = true;
    if (d.IsInterface())
    {
        uint16_t slot = 0;
        for (int32_t m : d.methods)
            if (P.methods[m].flags & 0x40)
            {
                P.methods[m].slot = slot++;
                d.vtable.push_back({m, -1});
            }
        d.vtableDone = true;
        return;
    }
    const std::vector<int32_t>* parentArgs = nullptr;
    int32_t parentInst = -1;
    if (d.parentType >= 0)
    {
        int32_t pdef = P.DefOfType(d.parentType);
        BuildVTable(pdef);
        TypeDefRec& pd = P.typeDefs[pdef];
        d.vtable = pd.vtable;
        if (P.types[d.parentType].kind == 0x15)
        {
            parentInst = P.genericClasses[P.types[d.parentType].data].classInst;
            parentArgs = &P.genericInsts[parentInst];
            for (auto& e : d.vtable)
                if (P.typeDefs[P.methods[e.methodDef].typeDef].IsGenericDefinition() && e.classInst < 0)
                    e.classInst = parentInst;
            for (auto& io : pd.interfaceOffsets)
                d.interfaceOffsets.push_back({P.Subst(io.first, parentArgs, nullptr), io.second});
        }
        else
        {
            d.interfaceOffsets = pd.interfaceOffsets;
        }
    }
    std::vector<std::pair<VEntry, VEntry>> replaced;
    for (int32_t m : d.methods)
    {
        MethodRec& mr = P.methods[m];
        const MethodDecl& md = *mr.decl;
        if (!(mr.flags & 0x40))
            continue;
        if (md.modifiers & ModOverride)
        {
            std::vector<int32_t> sig = Signature(m, nullptr);
            int found = -1;
            for (size_t s = 0; s < d.vtable.size(); ++s)
            {
                const VEntry& e = d.vtable[s];
                const MethodRec& cand = P.methods[e.methodDef];
                if (cand.name != mr.name)
                    continue;
                const std::vector<int32_t>* args = e.classInst >= 0 ? &P.genericInsts[e.classInst] : nullptr;
                // The first match is the method's own slot; later ones are interface slots.
                if (Signature(e.methodDef, args) == sig)
                {
                    found = static_cast<int>(s);
                    break;
                }
            }
            if (found < 0)
                throw DeclError(md.pos, "'" + d.fullName + "." + mr.name +
                                            "' is marked override but there is no virtual method to override");
            if (P.methods[d.vtable[found].methodDef].flags & 0x20)
                throw DeclError(md.pos, "'" + d.fullName + "." + mr.name + "' overrides a sealed method");
            replaced.push_back({d.vtable[found], {m, -1}});
            d.vtable[found] = {m, -1};
            mr.slot = static_cast<uint16_t>(found);
        }
        else
        {
            mr.slot = static_cast<uint16_t>(d.vtable.size());
            d.vtable.push_back({m, -1});
        }
    }
    for (auto& e : d.vtable)
        for (auto& r : replaced)
            if (e == r.first)
                e = r.second;
    // Interfaces: the declared ones and the ones they extend, each once, not already inherited.
    std::vector<int32_t> all;
    std::function<void(int32_t)> add = [&](int32_t it)
    {
        if (std::find(all.begin(), all.end(), it) != all.end())
            return;
        all.push_back(it);
        int32_t idef = P.DefOfType(it);
        BuildVTable(idef);
        const std::vector<int32_t>* iargs = P.types[it].kind == 0x15 ? &P.ClassArgs(it) : nullptr;
        for (int32_t base : P.typeDefs[idef].interfaces)
            add(P.Subst(base, iargs, nullptr));
    };
    for (int32_t it : d.interfaces)
        add(it);
    bool abstractType = d.attrs & 0x80;
    std::set<int32_t> usedExplicit;
    for (int32_t m : d.methods)
    {
        int32_t iface = P.methods[m].explicitInterface;
        if (iface < 0)
            continue;
        bool inherited = false;
        for (auto& io : d.interfaceOffsets)
            inherited |= io.first == iface;
        if (std::find(all.begin(), all.end(), iface) == all.end() || inherited)
            throw DeclError(P.methods[m].decl->explicitInterface.pos,
                            "'" + d.fullName + "' does not implement interface '" + SourceTypeName(iface) + "'" +
                                (inherited ? " itself (its base class does)" : ""));
    }
    for (int32_t it : all)
    {
        bool inherited = false;
        for (auto& io : d.interfaceOffsets)
            inherited |= io.first == it;
        if (inherited)
            continue;
        int32_t idef = P.DefOfType(it);
        const std::vector<int32_t> iargs = P.ClassArgs(it);
        int32_t offset = static_cast<int32_t>(d.vtable.size());
        d.interfaceOffsets.push_back({it, offset});
        for (const VEntry& ie : P.typeDefs[idef].vtable)
        {
            std::vector<int32_t> sig = Signature(ie.methodDef, iargs.empty() ? nullptr : &iargs);
            const std::string& name = P.methods[ie.methodDef].name;
            // An explicit implementation of this very interface instance wins; then the first
            // method of that name and parameters in the class or its bases.
            VEntry impl;
            for (int32_t m : d.methods)
                if (P.methods[m].explicitInterface == it && P.methods[m].decl->name == name &&
                    Signature(m, nullptr) == sig)
                {
                    impl = {m, -1};
                    usedExplicit.insert(m);
                }
            for (auto& [c, cinst] : Ancestors(index))
            {
                if (impl.methodDef >= 0)
                    break;
                const std::vector<int32_t>* cargs = cinst >= 0 ? &P.genericInsts[cinst] : nullptr;
                for (int32_t m : P.typeDefs[c].methods)
                {
                    const MethodRec& mr = P.methods[m];
                    if (mr.name == name && !(mr.flags & 0x10) && Signature(m, cargs) == sig)
                    {
                        impl = {m, cinst};
                        break;
                    }
                }
            }
            if (impl.methodDef < 0)
            {
                if (abstractType)
                    throw DeclError(d.decl->pos, "abstract type '" + d.fullName + "' must still declare '" + name +
                                                     "' of interface '" + P.typeDefs[idef].fullName + "'");
                throw DeclError(d.decl->pos, "'" + d.fullName + "' does not implement '" + P.typeDefs[idef].fullName +
                                                 "." + name + "'");
            }
            MethodRec& mr = P.methods[impl.methodDef];
            if (!(mr.flags & 0x40) && mr.typeDef == index)
            {
                mr.flags |= 0x40 | 0x20 | 0x100;
                mr.slot = static_cast<uint16_t>(d.vtable.size());
            }
            d.vtable.push_back(impl);
        }
    }
    for (int32_t m : d.methods)
        if (P.methods[m].explicitInterface >= 0 && !usedExplicit.count(m))
            throw DeclError(P.methods[m].decl->pos, "interface '" + SourceTypeName(P.methods[m].explicitInterface) +
                                                        "' has no method '" + P.methods[m].decl->name +
                                                        "' with these parameters");
    if (!abstractType)
        for (auto& e : d.vtable)
            if (P.methods[e.methodDef].flags & 0x400)
                throw DeclError(d.decl->pos, "'" + d.fullName + "' does not implement abstract method '" +
                                                 P.typeDefs[P.methods[e.methodDef].typeDef].fullName + "." +
                                                 P.methods[e.methodDef].name + "'");
    if (d.vtable.size() > 0xfffe)
        throw DeclError(d.decl->pos, "'" + d.fullName + "' has too many virtual methods");
    d.vtableBusy = false;
    d.vtableDone = true;
}

} // namespace zentu::gen
