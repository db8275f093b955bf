// Generic instances (the "instance" lines), method lookup for them, and runtime generic contexts.
#include "tools/zentu-gen/Builder.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{

void Builder::ResolveInstance(const InstanceDecl& inst)
{
    Ctx ctx;
    ctx.ns = inst.ns;
    ctx.usings = &inst.usings;
    if (inst.method.empty())
    {
        int32_t t = ResolveType(inst.type, ctx);
        if (P.types[t].kind != 0x15)
            throw DeclError(inst.pos, "'" + inst.type.name + "' is not a generic type instance");
        int32_t gc = P.types[t].data;
        if (!P.genericClasses[gc].closed)
            throw DeclError(inst.pos, "an instance names closed types only");
        int32_t shared =
            P.InternGenericClass(P.genericClasses[gc].typeDef, P.SharedInst(P.genericClasses[gc].classInst));
        P.genericClasses[shared].hasCode = true;
        for (int32_t m : P.typeDefs[P.genericClasses[gc].typeDef].methods)
        {
            if (P.methods[m].genericContainer >= 0)
                continue;
            int32_t methodSpec = P.InternSpec(m, P.genericClasses[gc].classInst, -1);
            InstanceCallRec call;
            call.genericClass = gc;
            call.methodDef = m;
            call.owner = P.currentAssembly;
            call.file = inst.pos.file;
            call.name = CollapseUnderscores(P.genericClasses[gc].cppName + "_" + MethodShortCpp(m));
            call.tokenName = "kToken_" + call.name;
            call.bodyName = CollapseUnderscores(P.genericClasses[shared].cppName + "_" + MethodShortCpp(m));
            AddTokenName(call.tokenName, P.TokenOfSpec(methodSpec));
            // Methods with a body, and abstract ones of classes (always virtual: called through their slot);
            // a closed interface's calls are made with the instance's other records (PrepareInstances).
            const bool callable =
                P.methods[m].body != MethodRec::NoBody ||
                ((P.methods[m].flags & 0x0400) && !P.typeDefs[P.genericClasses[gc].typeDef].IsInterface());
            if (callable && !seenInstanceCalls.count(call.name))
            {
                seenInstanceCalls.insert(call.name);
                P.instanceCalls.push_back(call);
            }
        }
        return;
    }
    int32_t t = ResolveType(inst.type, ctx);
    int32_t def = P.DefOfType(t);
    if (def < 0)
        throw DeclError(inst.pos, "'" + inst.type.name + "' is not a type that declares methods");
    int32_t method =
        inst.hasParams ? FindOverload(def, inst, ctx) : FindMethod(def, inst.method, inst.methodArgs.size(), inst.pos);
    std::vector<int32_t> args;
    for (auto& a : inst.methodArgs)
        args.push_back(ResolveType(a, ctx));
    int32_t classInst = P.types[t].kind == 0x15 ? P.genericClasses[P.types[t].data].classInst : -1;
    int32_t methodInst = P.InternInst(args);
    int32_t methodSpec = P.InternSpec(method, classInst, methodInst);
    std::string name = "kToken_" +
                       (classInst >= 0 ? P.genericClasses[P.types[t].data].cppName : P.typeDefs[def].cppName) + "_" +
                       MethodShortCpp(method);
    for (int32_t a : args)
        name += "_" + P.ArgShortName(a);
    name = CollapseUnderscores(name);
    AddTokenName(name, P.TokenOfSpec(methodSpec));
    GenericMethodCode code;
    code.methodDef = method;
    code.classInst = P.SharedInst(classInst);
    code.methodInst = P.SharedInst(methodInst);
    code.owner = P.currentAssembly;
    pendingMethodCode.push_back(code);
}

// The method of that name with that many generic parameters (0: a method that is not generic); overloads
// cannot be told apart by name.
int32_t Builder::FindMethod(int32_t def, const std::string& name, size_t arity, const SourcePos& pos) const
{
    int32_t method = -1;
    for (int32_t m : P.typeDefs[def].methods)
    {
        const MethodRec& mr = P.methods[m];
        size_t own = mr.genericContainer >= 0 ? P.containers[mr.genericContainer].names.size() : 0;
        if (mr.name != name || own != arity)
            continue;
        if (method >= 0)
            throw DeclError(pos, std::string(arity ? "generic " : "") + "method '" + name +
                                     "' is overloaded; instances of it are not supported");
        method = m;
    }
    if (method < 0)
        throw DeclError(pos, "type '" + P.typeDefs[def].fullName + "' has no " + (arity ? "generic " : "") +
                                 "method '" + name + "'" +
                                 (arity ? " with " + std::to_string(arity) + " type argument(s)" : ""));
    return method;
}

// The overload whose parameters are the written types, each resolved in that method's own terms.
int32_t Builder::FindOverload(int32_t def, const InstanceDecl& inst, const Ctx& outer)
{
    for (int32_t m : P.typeDefs[def].methods)
    {
        const MethodRec& mr = P.methods[m];
        size_t own = mr.genericContainer >= 0 ? P.containers[mr.genericContainer].names.size() : 0;
        if (mr.name != inst.method || own != inst.methodArgs.size() || mr.params.size() != inst.methodParams.size())
            continue;
        Ctx ctx = outer;
        ctx.typeDef = def;
        ctx.methodContainer = mr.genericContainer;
        bool same = true;
        for (size_t i = 0; i < mr.params.size() && same; ++i)
        {
            const TypeRec& written = P.types[ResolveType(inst.methodParams[i], ctx)];
            const TypeRec& declared = P.types[mr.params[i].typeRec];
            same = written.kind == declared.kind && written.data == declared.data && written.rank == declared.rank &&
                   written.byRef == declared.byRef;
        }
        if (same)
            return m;
    }
    throw DeclError(inst.pos, "type '" + P.typeDefs[def].fullName + "' has no method '" + inst.method +
                                  "' with these parameters");
}

// Runtime generic context entries of a generic type and its generic methods, in the order written.
void Builder::ResolveContexts(int32_t index)
{
    TypeDefRec& d = P.typeDefs[index];
    if (!d.decl->bodiesTemplate.empty() && !d.IsGenericDefinition())
        throw DeclError(d.decl->bodiesPos,
                        "type '" + d.fullName + "' is not generic; only a generic type's bodies come from a template");
    if (!d.decl->context.empty())
    {
        if (!d.IsGenericDefinition())
            throw DeclError(d.decl->context[0].pos,
                            "type '" + d.fullName + "' is not generic; only generic types and methods have a context");
        Ctx ctx{index, -1, {}, nullptr};
        d.rgctxStart = static_cast<int32_t>(P.rgctxEntries.size());
        for (const ContextEntryDecl& e : d.decl->context)
            P.rgctxEntries.push_back(ResolveContextEntry(e, ctx));
        d.rgctxCount = static_cast<int32_t>(d.decl->context.size());
    }
    for (int32_t m : d.methods)
    {
        MethodRec& mr = P.methods[m];
        if (!mr.decl->bodiesTemplate.empty() && (mr.genericContainer < 0 || d.IsGenericDefinition()))
            throw DeclError(mr.decl->bodiesPos, "method '" + mr.name +
                                                    "' takes no bodies(...); only a generic method of a non-generic "
                                                    "type names its own template");
        if (mr.decl->context.empty())
            continue;
        if (mr.genericContainer < 0)
            throw DeclError(mr.decl->context[0].pos,
                            "method '" + mr.name + "' is not generic; list the entries its code needs on its type");
        if (mr.decl->context.size() > 0x7fff)
            throw DeclError(mr.decl->pos, "method '" + mr.name + "' has too many context entries");
        Ctx ctx{index, mr.genericContainer, {}, nullptr};
        mr.rgctxStart = static_cast<int32_t>(P.rgctxEntries.size());
        for (const ContextEntryDecl& e : mr.decl->context)
            P.rgctxEntries.push_back(ResolveContextEntry(e, ctx));
        mr.rgctxCount = static_cast<int32_t>(mr.decl->context.size());
    }
}

RgctxEntryRec Builder::ResolveContextEntry(const ContextEntryDecl& e, const Ctx& ctx)
{
    int32_t t = ResolveType(e.type, ctx);
    if (e.kind != 3)
    {
        if (P.types[t].kind == 0x01)
            throw DeclError(e.pos, "void is not a context entry");
        return {e.kind, t};
    }
    int32_t def = P.DefOfType(t);
    if (def < 0)
        throw DeclError(e.pos, "'" + e.type.name + "' is not a type that declares methods");
    int32_t method = FindMethod(def, e.method, e.methodArgs.size(), e.pos);
    int32_t classInst = P.types[t].kind == 0x15 ? P.genericClasses[P.types[t].data].classInst : -1;
    if (classInst < 0 && e.methodArgs.empty())
        throw DeclError(e.pos, "a context method is a generic method or a method of a generic type instance ('" +
                                   e.method + "')");
    int32_t methodInst = -1;
    if (!e.methodArgs.empty())
    {
        std::vector<int32_t> args;
        for (auto& a : e.methodArgs)
            args.push_back(ResolveType(a, ctx));
        methodInst = P.InternInst(args);
    }
    return {3, P.InternSpec(method, classInst, methodInst)};
}

// The generic parameters a type mentions.
void Builder::ParamsIn(int32_t t, std::vector<int32_t>& out) const
{
    const TypeRec& r = P.types[t];
    switch (r.kind)
    {
    case 0x13:
    case 0x1e:
        out.push_back(r.data);
        break;
    case 0x0f:
    case 0x1d:
    case 0x14:
        ParamsIn(r.data, out);
        break;
    case 0x15:
        for (int32_t a : P.genericInsts[P.genericClasses[r.data].classInst])
            ParamsIn(a, out);
        break;
    default:
        break;
    }
}

// A generic method instance inflates its context when it is made, so a method entry of a generic
// method's context makes that instance at once. When the arguments can grow along a cycle of such
// entries (M<T> naming M<T[]>), the chain never ends: refuse it. Generic parameters are the nodes;
// each entry's argument for a parameter of the named method (or its class) gives an edge from every
// parameter it mentions, growing unless the argument is that parameter itself.
void Builder::CheckContextRecursion()
{
    struct Edge
    {
        int32_t to;
        bool grows;
        int32_t method; // the method whose context holds the entry
    };
    std::map<int32_t, std::vector<Edge>> edges;
    for (size_t m = 0; m < P.methods.size(); ++m)
    {
        const MethodRec& mr = P.methods[m];
        for (int32_t e = mr.rgctxStart; e >= 0 && e < mr.rgctxStart + mr.rgctxCount; ++e)
        {
            if (P.rgctxEntries[e].kind != 3)
                continue;
            const MethodSpecRec& named = P.methodSpecs[P.rgctxEntries[e].index];
            const MethodRec& target = P.methods[named.methodDef];
            auto add = [&](int32_t inst, int32_t container)
            {
                if (inst < 0 || container < 0)
                    return;
                const std::vector<int32_t>& args = P.genericInsts[inst];
                for (size_t i = 0; i < args.size(); ++i)
                {
                    std::vector<int32_t> mentioned;
                    ParamsIn(args[i], mentioned);
                    uint8_t k = P.types[args[i]].kind;
                    for (int32_t q : mentioned)
                        edges[q].push_back({P.containers[container].paramStart + static_cast<int32_t>(i),
                                            k != 0x13 && k != 0x1e, static_cast<int32_t>(m)});
                }
            };
            if (named.methodInst < 0)
                continue; // a method of a generic class instance makes no context of its own
            add(named.methodInst, target.genericContainer);
            add(named.classInst, P.typeDefs[target.typeDef].genericContainer);
        }
    }
    auto reaches = [&](int32_t from, int32_t to)
    {
        std::set<int32_t> seen{from};
        std::vector<int32_t> work{from};
        while (!work.empty())
        {
            int32_t n = work.back();
            work.pop_back();
            if (n == to)
                return true;
            for (const Edge& e : edges[n])
                if (seen.insert(e.to).second)
                    work.push_back(e.to);
        }
        return false;
    };
    for (auto& [from, list] : edges)
        for (const Edge& e : std::vector<Edge>(list))
            if (e.grows && reaches(e.to, from))
            {
                const MethodRec& mr = P.methods[e.method];
                throw DeclError(mr.decl->pos, "the context of '" + P.typeDefs[mr.typeDef].fullName + "." + mr.name +
                                                  "' names generic method instances whose arguments grow without end");
            }
}

// An instance named twice (in one assembly or two) gives its constants once.
void Builder::AddTokenName(const std::string& name, uint32_t token)
{
    for (auto& t : P.tokenNames)
        if (t.cppName == name)
            return;
    P.tokenNames.push_back({name, token, P.currentAssembly});
}

std::string Builder::MethodShortCpp(int32_t m) const
{
    return P.methods[m].cppName.substr(P.typeDefs[P.methods[m].typeDef].cppName.size() + 1);
}

} // namespace zentu::gen
