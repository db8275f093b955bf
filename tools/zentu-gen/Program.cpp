// Resolves parsed declarations into the program's tables: the order of the steps (Builder.h names the
// files that hold each) and the substitutions the writers need up front.
#include "tools/zentu-gen/Program.h"

#include "tools/zentu-gen/Builder.h"
#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{

uint16_t AccessFlags(uint32_t mods, bool defaultPublic)
{
    if (mods & ModPublic)
        return 6;
    if ((mods & ModProtected) && (mods & ModInternal))
        return 5;
    if (mods & ModProtected)
        return 4;
    if (mods & ModInternal)
        return 3;
    if (mods & ModPrivate)
        return 1;
    return defaultPublic ? 6 : 1;
}

void Builder::Run()
{
    for (auto& a : P.assemblies)
        for (auto& t : a->types)
            LowerImpliedMembers(*t);
    TypeRec object;
    object.kind = 0x1c;
    P.objectType = P.InternType(object);
    P.methodRefs.push_back(-1);
    P.attributeSets.emplace_back();
    for (size_t a = 0; a < P.assemblies.size(); ++a)
        ResolveAssembly(static_cast<int32_t>(a));
    CheckContextRecursion();
    CheckFunctionNames();
}

// One assembly, every step: its types, members, attributes, contexts and instances, then the vtables, code
// and flattened tables of what it added. Nothing of a later assembly is numbered yet, so the assembly's
// type indexes, generic classes and method tokens (and with them its header) are the same in every
// program that loads it.
void Builder::ResolveAssembly(int32_t a)
{
    P.currentAssembly = a;
    int32_t start = static_cast<int32_t>(P.typeDefs.size());
    P.assemblyImageTypeStart.push_back(start);
    for (auto& t : P.assemblies[a]->types)
        Register(*t, a, -1);
    int32_t end = static_cast<int32_t>(P.typeDefs.size());
    P.assemblyImageTypeCount.push_back(end - start);
    for (int32_t i = start; i < end; ++i)
        MakeOwnTypes(i);
    size_t firstMethod = P.methods.size();
    for (int32_t i = start; i < end; ++i)
        ResolveHeader(i);
    for (int32_t i = start; i < end; ++i)
        ResolveMembers(i);
    for (auto& l : P.assemblies[a]->literals)
    {
        std::string cpp = "kLiteral_" + Sanitize(ReplaceDots(l.name));
        for (auto& other : P.literals)
            if (other.cppName == cpp)
                throw DeclError(l.pos, "literal '" + l.name + "' has the C++ name '" + cpp + "' of literal '" +
                                           other.name + "'");
        P.literals.push_back({l.name, cpp, l.text, a});
    }
    // The assembly's method definitions take the next method references; its generic method records follow.
    for (size_t m = firstMethod; m < P.methods.size(); ++m)
    {
        P.defTokens.push_back(static_cast<uint32_t>(P.methodRefs.size()));
        P.methodRefs.push_back(static_cast<int32_t>(m));
    }
    for (int32_t i = start; i < end; ++i)
    {
        ResolveAttributes(i);
        ResolveContexts(i);
    }
    for (auto& inst : P.assemblies[a]->instances)
        ResolveInstance(inst);
    for (int32_t i = start; i < end; ++i)
        BuildVTable(i);
    AssignCode();
    Flatten();
    PrepareInstances();
}

// Substitutes every type the writers need up front, so writing never adds a record.
void Builder::PrepareInstances()
{
    for (; preparedCode < P.genericMethodCode.size(); ++preparedCode)
    {
        GenericMethodCode& code = P.genericMethodCode[preparedCode];
        const MethodRec& mr = P.methods[code.methodDef];
        const std::vector<int32_t>* cargs = code.classInst >= 0 ? &P.genericInsts[code.classInst] : nullptr;
        const std::vector<int32_t>* margs = code.methodInst >= 0 ? &P.genericInsts[code.methodInst] : nullptr;
        code.returnType = P.Subst(mr.returnType, cargs, margs);
        for (auto& p : mr.params)
            code.paramTypes.push_back(P.Subst(p.typeRec, cargs, margs));
        if (!(mr.flags & 0x10))
        {
            int32_t def = mr.typeDef;
            code.thisType = code.classInst >= 0 ? P.genericClasses[P.InternGenericClass(def, code.classInst)].typeRec
                                                : P.typeDefs[def].byvalType;
        }
    }
    // Closed interface instances: helpers for calls through them (not for the instances that the field
    // types below make).
    for (size_t g = interfaceClassesDone; g < P.genericClasses.size(); ++g)
    {
        const GenericClassRec& gc = P.genericClasses[g];
        if (!gc.closed || !P.typeDefs[gc.typeDef].IsInterface())
            continue;
        for (int32_t m : P.typeDefs[gc.typeDef].methods)
        {
            if (P.methods[m].genericContainer >= 0 || P.methods[m].slot == 0xffff)
                continue;
            InstanceCallRec call;
            call.genericClass = static_cast<int32_t>(g);
            call.methodDef = m;
            call.owner = gc.owner;
            call.name = CollapseUnderscores(gc.cppName + "_" + MethodShortCpp(m));
            P.instanceCalls.push_back(call);
        }
    }
    for (; preparedCalls < P.instanceCalls.size(); ++preparedCalls)
    {
        InstanceCallRec& call = P.instanceCalls[preparedCalls];
        const MethodRec& mr = P.methods[call.methodDef];
        const std::vector<int32_t>* cargs = &P.genericInsts[P.genericClasses[call.genericClass].classInst];
        call.returnType = P.Subst(mr.returnType, cargs, nullptr);
        for (auto& p : mr.params)
            call.paramTypes.push_back(P.Subst(p.typeRec, cargs, nullptr));
        if (!(mr.flags & 0x10))
            call.thisType = P.genericClasses[call.genericClass].typeRec;
    }
    for (; preparedClasses < P.genericClasses.size(); ++preparedClasses)
    {
        size_t g = preparedClasses;
        if (!P.genericClasses[g].closed)
            continue;
        int32_t def = P.genericClasses[g].typeDef;
        int32_t inst = P.genericClasses[g].classInst;
        std::vector<int32_t> args = P.genericInsts[inst];
        std::vector<int32_t> fieldTypes;
        for (int32_t f : P.typeDefs[def].fields)
            fieldTypes.push_back(P.Subst(P.fields[f].typeRec, &args, nullptr));
        int32_t parent = P.typeDefs[def].parentType >= 0 ? P.Subst(P.typeDefs[def].parentType, &args, nullptr) : -1;
        P.genericClasses[g].fieldTypes = std::move(fieldTypes);
        P.genericClasses[g].parentType = parent;
    }
    interfaceClassesDone = P.genericClasses.size();
}

Program::Program(std::vector<std::unique_ptr<AssemblyDecl>> parsed, uint64_t hash)
    : assemblies(std::move(parsed)), buildHash(hash)
{
    Builder(*this).Run();
}

} // namespace zentu::gen
