// The resolver that builds a Program from parsed declarations, shared by the files that hold its steps:
// TypeResolution.cpp (names and types), Members.cpp (fields, methods, properties, events, attributes),
// GenericContexts.cpp (generic instances and runtime generic contexts), VTables.cpp, CodeTables.cpp
// (invokers, method pointers, the flattened tables) and Program.cpp (the order of the steps).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/zentu-gen/Program.h"

namespace zentu::gen
{

uint16_t AccessFlags(uint32_t mods, bool defaultPublic);

class Builder
{
public:
    explicit Builder(Program& p) : P(p) {}

    void Run();

    // Substitutes every type the writers need up front, so writing never adds a record. Covers what the
    // assembly being resolved added since the last call.
    void PrepareInstances();

private:
    static std::string ReplaceDots(std::string s);

    void Register(TypeDecl& t, int32_t assembly, int32_t declaring);

    static std::string ReplaceGrave(std::string s);

    void MakeOwnTypes(int32_t index);

    struct Ctx
    {
        int32_t typeDef = -1;
        int32_t methodContainer = -1;
        std::string ns;                                   // used when there is no enclosing type
        const std::vector<std::string>* usings = nullptr; // when there is no enclosing type
    };

    std::vector<std::string> ContextPrefixes(const Ctx& ctx) const;

    int32_t FindTypeDef(const std::string& name, size_t arity, const Ctx& ctx) const;

    static constexpr int32_t kAmbiguous = -1000000;

    const std::vector<std::string>& Usings(const Ctx& ctx) const;

    int32_t ResolveType(const TypeRef& ref, const Ctx& ctx);

    int32_t ResolveBase(const TypeRef& ref, const Ctx& ctx);

    // Parameters a type takes from the types it is nested in.
    size_t OuterArity(int32_t def) const;

    std::vector<int32_t> ResolveArgs(const std::vector<TypeRef>& refs, size_t from, size_t count, const Ctx& ctx);

    // A nested type of a generic type named by its own name: inside the enclosing type it stands for the
    // instance over the enclosing type's parameters (as the context sees them), then its own arguments.
    int32_t ResolveImpliedNested(const TypeRef& ref, int32_t def, size_t outer, const Ctx& ctx);

    static bool IsNestedForm(const TypeRef& ref);

    // "Outer<A>.Inner" and "Outer<A>.Inner<B>": the outer instance's arguments, then each nested type's own.
    int32_t ResolveNestedForm(const TypeRef& ref, const Ctx& ctx);

    int32_t WithAttrs(int32_t t, uint16_t attrs, bool byRef = false);

    void ResolveHeader(int32_t index);

    // The interface an explicit implementation names (in its type's terms), or -1 when it names none.
    int32_t ExplicitInterface(const TypeRef& ref, const Ctx& ctx);

    // "Ns.Outer.IFace<Arg,Other>.Member": the interface's full name (nesting with '.', no arity
    // suffixes), arguments by their full names, no spaces.
    std::string ExplicitName(int32_t iface, const std::string& member) const;

    std::string SourceTypeName(int32_t t) const;

    void ResolveMembers(int32_t index);

    DefaultValueRec MakeDefault(int32_t owner, int32_t type, const Constant& c, const SourcePos& pos);

    int32_t ResolveAttributeList(const std::vector<Attribute>& attrs, const Ctx& ctx);

    void ResolveAttributes(int32_t index);

    void ResolveInstance(const InstanceDecl& inst);

    // The method of that name with that many generic parameters (0: a method that is not generic); overloads
    // cannot be told apart by name.
    int32_t FindMethod(int32_t def, const std::string& name, size_t arity, const SourcePos& pos) const;
    // The one of them whose parameters are the instance line's written types.
    int32_t FindOverload(int32_t def, const InstanceDecl& inst, const Ctx& outer);

    // Runtime generic context entries of a generic type and its generic methods, in the order written.
    void ResolveContexts(int32_t index);

    RgctxEntryRec ResolveContextEntry(const ContextEntryDecl& e, const Ctx& ctx);

    // The generic parameters a type mentions.
    void ParamsIn(int32_t t, std::vector<int32_t>& out) const;

    // A generic method instance inflates its context when it is made, so a method entry of a generic
    // method's context makes that instance at once. When the arguments can grow along a cycle of such
    // entries (M<T> naming M<T[]>), the chain never ends: refuse it. Generic parameters are the nodes;
    // each entry's argument for a parameter of the named method (or its class) gives an edge from every
    // parameter it mentions, growing unless the argument is that parameter itself.
    void CheckContextRecursion();

    // An instance named twice (in one assembly or two) gives its constants once.
    void AddTokenName(const std::string& name, uint32_t token);

    std::string MethodShortCpp(int32_t m) const;

    // Signature of a method as seen through a generic instance's arguments.
    std::vector<int32_t> Signature(int32_t m, const std::vector<int32_t>* classArgs);

    // The type and its bases, each with the generic instance it is seen through (-1 = none).
    std::vector<std::pair<int32_t, int32_t>> Ancestors(int32_t index);

    void BuildVTable(int32_t index);

    int32_t InvokerFor(int32_t m, const std::vector<int32_t>* classArgs, const std::vector<int32_t>* methodArgs);

    void AssignCode();
    // A method marked MonoPInvokeCallback gets a native-to-managed wrapper (checked: static, not generic,
    // parameters native code can pass).
    void AssignDelegateWrapper(int32_t m);

    void Flatten();

    // Function names of every body, to refuse two methods that spell one C++ name.
    void CheckFunctionNames();

    // Every step runs over one assembly at a time, so all records of an assembly are numbered before the
    // next assembly's first: an assembly's indexes and tokens depend only on it and the ones before it. The
    // steps that cover records made so far keep where they stopped.
    void ResolveAssembly(int32_t a);

    Program& P;
    std::vector<GenericMethodCode> pendingMethodCode;
    std::set<int32_t> codedSpecs;   // generic method records that have code
    std::set<int32_t> codedClasses; // generic classes whose methods have code
    size_t codedMethods = 0, pendingDone = 0, flattenedTypes = 0, flattenedMethods = 0;
    size_t preparedCode = 0, preparedCalls = 0, preparedClasses = 0, interfaceClassesDone = 0;
    std::map<std::string, std::string> cppTypeNames;
    std::set<std::string> seenInstanceCalls;
};

} // namespace zentu::gen
