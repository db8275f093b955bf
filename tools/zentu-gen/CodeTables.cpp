// Code tables: invokers, method pointers, generic method code, the flattened tables and the check that
// no two functions share a C++ name.
#include "tools/zentu-gen/Builder.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{

// Builds a key from the signature after substitution and gives back the index of the invoker
// already stored under it, or appends a new one. Methods of different types therefore share an
// invoker when their calls look alike: a static method returning void with two reference
// parameters has the key "S:void:void*,void*,". Null argument lists mean there is nothing to
// substitute, as for ordinary methods.
int32_t Builder::InvokerFor(int32_t m, const std::vector<int32_t>* classArgs, const std::vector<int32_t>* methodArgs)
{
    const MethodRec& mr = P.methods[m];
    InvokerRec inv;
    inv.isStatic = mr.flags & 0x10;
    auto norm = [&](int32_t t) -> std::string
    {
        // Attributes are dropped before substitution, so that two types differing only in them
        // give one spelling. byRef has to be kept, because the test below turns every by-reference
        // type into void*.
        int32_t s = P.Subst(WithAttrs(t, 0, P.types[t].byRef), classArgs, methodArgs);
        if (P.types[s].byRef || P.IsReferenceType(s) || P.types[s].kind == 0x0f)
            return "void*";
        uint8_t k = P.types[s].kind;
        if (k == 0x13 || k == 0x1e)
            return "void*";
        return P.CppType(s);
    };
    int32_t rt = P.Subst(mr.returnType, classArgs, methodArgs);
    inv.returnCpp = norm(mr.returnType);
    // Kept beside the spelling because void* alone does not tell this case apart; the key marks it
    // with "&", so such a method never shares an invoker with one whose void* result is of another
    // sort.
    inv.returnIsReference = P.IsReferenceType(rt) || P.types[rt].kind == 0x0f;
    // Must come before the key is built, since the key takes its return part from returnCpp.
    if (P.types[rt].kind == 0x01)
        inv.returnCpp = "void";
    inv.key = std::string(inv.isStatic ? "S" : "I") + ":" + inv.returnCpp + (inv.returnIsReference ? "&" : "") + ":";
    for (auto& p : mr.params)
    {
        inv.paramCpp.push_back(norm(p.typeRec));
        inv.key += inv.paramCpp.back() + ",";
    }
    auto it = P.invokerByKey.find(inv.key);
    if (it != P.invokerByKey.end())
        return it->second;
    // The index is the size before the push, so the map entry and the vector position agree.
    int32_t index = static_cast<int32_t>(P.invokers.size());
    P.invokerByKey[inv.key] = index;
    P.invokers.push_back(inv);
    return index;
}

// Code for what the assembly being resolved added: its methods, the generic classes given code since the
// last call (an instance line of a later assembly may ask for code of an earlier one's class) and the
// generic method code its instance lines asked for. Code asked for by a later assembly is declared there.
void Builder::AssignCode()
{
    // codedMethods is a member and keeps its place between calls, so a method is numbered once.
    // Methods without a body, of generic definitions or with generic parameters of their own take
    // no slot: if the second of three methods is generic, the first and third get methodIndex 0
    // and 1, while methodPointers holds their positions 0 and 2.
    for (; codedMethods < P.methods.size(); ++codedMethods)
    {
        MethodRec& mr = P.methods[codedMethods];
        const TypeDefRec& d = P.typeDefs[mr.typeDef];
        if (mr.body == MethodRec::NoBody || d.IsGenericDefinition() || mr.genericContainer >= 0)
            continue;
        mr.methodIndex = static_cast<int32_t>(P.methodPointers.size());
        P.methodPointers.push_back(static_cast<int32_t>(codedMethods));
        mr.invokerIndex = InvokerFor(static_cast<int32_t>(codedMethods), nullptr, nullptr);
        AssignDelegateWrapper(static_cast<int32_t>(codedMethods));
    }
    // Starts from zero on each call because hasCode can be set on a class that was passed over
    // before. It is tested ahead of the insert, so a class without code is not entered in
    // codedClasses and can still be picked up later.
    for (size_t g = 0; g < P.genericClasses.size(); ++g)
    {
        if (!P.genericClasses[g].hasCode || !codedClasses.insert(static_cast<int32_t>(g)).second)
            continue;
        int32_t def = P.genericClasses[g].typeDef;
        for (int32_t m : P.typeDefs[def].methods)
        {
            // A generic method needs arguments of its own besides those of the class, so a class
            // instance alone cannot give it code.
            if (P.methods[m].body == MethodRec::NoBody || P.methods[m].genericContainer >= 0)
                continue;
            GenericMethodCode code;
            code.methodDef = m;
            code.classInst = P.genericClasses[g].classInst;
            // A class owned by assembly 1 whose code is first asked for while assembly 3 is
            // resolved gives max(1, 3) = 3.
            code.owner = std::max(P.genericClasses[g].owner, P.currentAssembly);
            pendingMethodCode.push_back(code);
        }
    }
    for (; pendingDone < pendingMethodCode.size(); ++pendingDone)
    {
        GenericMethodCode code = pendingMethodCode[pendingDone];
        code.methodSpec = P.InternSpec(code.methodDef, code.classInst, code.methodInst);
        // The same method and arguments can be queued twice, by a class instance and by an
        // instance line; the first entry wins and sets the owner.
        if (!codedSpecs.insert(code.methodSpec).second)
            continue;
        const std::vector<int32_t>* cargs = code.classInst >= 0 ? &P.genericInsts[code.classInst] : nullptr;
        const std::vector<int32_t>* margs = code.methodInst >= 0 ? &P.genericInsts[code.methodInst] : nullptr;
        code.invokerIndex = InvokerFor(code.methodDef, cargs, margs);
        code.pointerIndex = static_cast<int32_t>(P.genericMethodCode.size());
        int32_t def = P.methods[code.methodDef].typeDef;
        // A negative classInst means a generic method of a class that is not itself an instance,
        // so the plain C++ name of the type serves.
        std::string owner = code.classInst >= 0 ? P.InstanceCppName(def, code.classInst) : P.typeDefs[def].cppName;
        code.cppName = owner + "_" + MethodShortCpp(code.methodDef);
        if (margs)
            for (int32_t a : *margs)
                code.cppName += "_" + P.ArgShortName(a);
        code.cppName = CollapseUnderscores(code.cppName);
        P.genericMethodCode.push_back(code);
    }
}

// Does nothing for an unmarked method. For a marked one, every check comes before the wrapper
// index is given, so a refused method leaves no entry in delegateWrappers.
void Builder::AssignDelegateWrapper(int32_t m)
{
    MethodRec& mr = P.methods[m];
    bool marked = false;
    for (const AttributeUse& use : P.attributeSets[mr.customAttribute])
        marked |= P.typeDefs[use.attributeType].name == "MonoPInvokeCallbackAttribute";
    if (!marked)
        return;
    const TypeDefRec& d = P.typeDefs[mr.typeDef];
    // A method may have no declaration of its own; errors then point at its type.
    const SourcePos pos = mr.decl ? mr.decl->pos : d.decl->pos;
    const std::string managed = "'" + d.fullName + "." + mr.name + "'";
    if (!(mr.flags & 0x10))
        throw DeclError(pos, "the native callback " + managed + " must be static");
    if (mr.body != MethodRec::HandWritten)
        throw DeclError(pos, "the native callback " + managed + " must have a body of its own");
    // What native code passes: numbers, enums, pointers and structs by value; strings as UTF-8 text in.
    auto passable = [&](int32_t t, bool parameter)
    {
        const TypeRec& r = P.types[t];
        // Tested first, so a by-reference parameter or result passes whatever type it refers to.
        if (r.byRef || r.kind == 0x0f)
            return true;
        // Strings go one way only: accepted as a parameter, refused as a result.
        if (r.kind == 0x0e)
            return parameter;
        return !P.IsReferenceType(t) && r.kind != 0x13 && r.kind != 0x1e && r.kind != 0x15;
    };
    for (const ParamRec& p : mr.params)
        if (!passable(p.typeRec, true))
            throw DeclError(pos, "the native callback " + managed + " takes '" + P.TypeFullName(p.typeRec) +
                                     "', which native code cannot pass");
    if (!passable(mr.returnType, false))
        throw DeclError(pos, "the native callback " + managed + " returns '" + P.TypeFullName(mr.returnType) +
                                 "', which native code cannot take");
    mr.delegateWrapper = static_cast<int32_t>(P.delegateWrappers.size());
    P.delegateWrappers.push_back(m);
}

// Copies the per-type and per-method lists into shared tables and records where each run starts.
// The start is the table's size before the append, so nested lists of 2, 0 and 3 entries start at
// 0, 2 and 2; an empty list shares its start with the next one. Both cursors are members, so a
// later call goes on after the records already laid out.
void Builder::Flatten()
{
    for (; flattenedTypes < P.typeDefs.size(); ++flattenedTypes)
    {
        TypeDefRec& d = P.typeDefs[flattenedTypes];
        d.nestedStart = static_cast<int32_t>(P.nestedTypes.size());
        P.nestedTypes.insert(P.nestedTypes.end(), d.nested.begin(), d.nested.end());
        d.interfaceStart = static_cast<int32_t>(P.interfaceList.size());
        P.interfaceList.insert(P.interfaceList.end(), d.interfaces.begin(), d.interfaces.end());
        d.vtableStart = static_cast<int32_t>(P.vtableTokens.size());
        // A slot seen through a generic instance takes the token of its interned method record,
        // any other slot the token of the definition. Slot order is kept.
        for (auto& e : d.vtable)
            P.vtableTokens.push_back(e.classInst >= 0 ? P.TokenOfSpec(P.InternSpec(e.methodDef, e.classInst, -1))
                                                      : P.TokenOfDef(e.methodDef));
        d.interfaceOffsetStart = static_cast<int32_t>(P.interfaceOffsetList.size());
        P.interfaceOffsetList.insert(P.interfaceOffsetList.end(), d.interfaceOffsets.begin(), d.interfaceOffsets.end());
        // 65535 fields or methods still pass; 65536 are refused.
        if (d.fields.size() > 0xffff || d.methods.size() > 0xffff)
            throw DeclError(d.decl->pos, "'" + d.fullName + "' has too many members");
    }
    for (; flattenedMethods < P.methods.size(); ++flattenedMethods)
    {
        MethodRec& m = P.methods[flattenedMethods];
        m.parameterStart = static_cast<int32_t>(P.paramList.size());
        for (size_t i = 0; i < m.params.size(); ++i)
        {
            // Has to run before the push below, while the list's size is still this parameter's
            // own index: with parameterStart 10, the third parameter's default is recorded for 12.
            if (m.params[i].decl && m.params[i].decl->defaultValue.kind != Constant::None)
                P.paramDefaults.push_back(MakeDefault(static_cast<int32_t>(P.paramList.size()),
                                                      WithAttrs(m.params[i].typeRec, 0), m.params[i].decl->defaultValue,
                                                      m.params[i].decl->pos));
            // The list holds pointers into the method's own params, so that vector must not grow
            // or be replaced from here on.
            P.paramList.push_back(&m.params[i]);
        }
    }
}

// Function names of every body, to refuse two methods that spell one C++ name.
void Builder::CheckFunctionNames()
{
    std::map<std::string, std::string> names;
    auto add = [&](const std::string& cpp, int32_t m)
    {
        const MethodRec& mr = P.methods[m];
        std::string managed = P.typeDefs[mr.typeDef].fullName + "." + mr.name;
        // The first method to use a name keeps it; the error is placed at the later one and names
        // both.
        auto [it, fresh] = names.emplace(cpp, managed);
        if (!fresh && it->second != managed)
            throw DeclError(mr.decl->pos,
                            "method '" + managed + "' has the C++ name '" + cpp + "' of '" + it->second + "'");
    };
    // Relies on AssignCode having run: a methodIndex of zero or more marks the methods that got a
    // pointer slot. Generic code is checked below against the same map, so an instance's name
    // cannot collide with an ordinary method's either.
    for (size_t m = 0; m < P.methods.size(); ++m)
        if (P.methods[m].methodIndex >= 0)
            add(P.methods[m].cppName, static_cast<int32_t>(m));
    for (auto& code : P.genericMethodCode)
        add(code.cppName, code.methodDef);
}

} // namespace zentu::gen
