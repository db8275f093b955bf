// A whole program of assemblies, resolved: every table of the metadata file and the registrations, with
// the C++ names the generated code gives each record.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/zentu-gen/Declarations.h"

namespace zentu::gen
{

struct TypeRec
{
    uint8_t kind = 0;
    int32_t data = -1; // type definition, generic parameter, element type record, generic class, by kind
    uint16_t attrs = 0;
    bool byRef = false;
    uint8_t rank = 0; // kind 20
    auto Key() const { return std::make_tuple(kind, data, attrs, byRef, rank); }
};

struct GenericClassRec
{
    int32_t typeDef = -1;
    int32_t classInst = -1;
    int32_t typeRec = -1; // the kind-21 record
    int32_t owner = -1;   // assembly whose header declares its struct
    std::string cppName;  // struct name without "_t"
    bool closed = true;   // no generic parameters among its arguments
    bool hasCode = false; // an "instance" line asked for its methods' code
    bool structEmitted = false;
    // Closed instances: the definition's field types and base type with the arguments put in.
    std::vector<int32_t> fieldTypes;
    int32_t parentType = -1;
};

struct MethodSpecRec
{
    int32_t methodDef = -1;
    int32_t classInst = -1;
    int32_t methodInst = -1;
};

struct ParamRec
{
    std::string name;
    int32_t typeRec = -1;
    int32_t customAttribute = 0;
    const ParamDecl* decl = nullptr;
};

struct MethodRec
{
    const MethodDecl* decl = nullptr;
    int32_t typeDef = -1;
    std::string name;
    int32_t returnType = -1;
    std::vector<ParamRec> params;
    int32_t parameterStart = 0;
    uint16_t flags = 0;
    uint16_t iflags = 0;
    uint16_t slot = 0xffff;
    int32_t genericContainer = -1;
    int32_t methodIndex = -1;
    int32_t invokerIndex = -1;
    int32_t customAttribute = 0;
    std::string cppName;
    int32_t explicitInterface = -1; // the interface instance an explicit implementation names (type record)
    // How the body comes: written by hand, generated (internal call, iterator plumbing) or none.
    enum Body
    {
        NoBody,
        HandWritten,
        InternalCallWrapper,
        IteratorStart,
        IteratorPlumbing,
        // Declared ahead of its body (`pending`): the generated body raises NotImplementedException.
        NotBuilt
    } body = NoBody;
    std::string internalCallName;
    // The native-to-managed wrapper of a method marked MonoPInvokeCallback: its index, else -1.
    int32_t delegateWrapper = -1;
    // Runtime generic context entries (generic methods only): first index, -1 for none.
    int32_t rgctxStart = -1;
    int32_t rgctxCount = 0;
};

struct FieldRec
{
    const FieldDecl* decl = nullptr;
    int32_t typeDef = -1;
    std::string name;
    std::string cppName;
    int32_t typeRec = -1;
    uint16_t attrs = 0;
    int32_t customAttribute = 0;
    bool IsStatic() const { return attrs & 0x10; }
    bool IsLiteral() const { return attrs & 0x40; }
    bool threadStatic = false;
};

struct VEntry
{
    int32_t methodDef = -1;
    int32_t classInst = -1; // set when the method belongs to a generic instance
    bool operator==(const VEntry& o) const { return methodDef == o.methodDef && classInst == o.classInst; }
};

struct TypeDefRec
{
    TypeDecl* decl = nullptr;
    int32_t assembly = -1;
    std::string ns;
    std::string name;     // with the arity suffix ("Box`1")
    std::string fullName; // "Ns.Outer/Inner"
    std::string key;      // "Ns.Outer.Inner" for lookups
    std::string cppName;
    int32_t byvalType = -1;
    int32_t byrefType = -1;
    int32_t declaring = -1; // type definition
    int32_t parentType = -1;
    int32_t elementType = -1;
    int32_t genericContainer = -1;
    uint32_t attrs = 0;
    uint32_t bits = 0;
    int32_t fieldStart = 0, methodStart = 0, eventStart = 0, propertyStart = 0;
    int32_t nestedStart = 0, interfaceStart = 0, vtableStart = 0, interfaceOffsetStart = 0;
    std::vector<int32_t> fields, methods, nested, interfaces; // interfaces as type records
    std::vector<VEntry> vtable;
    std::vector<std::pair<int32_t, int32_t>> interfaceOffsets; // (type record, slot)
    int32_t customAttribute = 0;
    int32_t rgctxStart = -1; // runtime generic context entries (generic types only); -1 for none
    int32_t rgctxCount = 0;
    bool vtableDone = false, vtableBusy = false;
    bool IsValueType() const { return bits & 1; }
    bool IsEnum() const { return bits & 2; }
    bool IsInterface() const { return attrs & 0x20; }
    bool IsGenericDefinition() const { return genericContainer >= 0; }
};

struct PropertyRec
{
    std::string name;
    int32_t get = -1, set = -1; // relative to the type's first method
    uint32_t attrs = 0;
    int32_t customAttribute = 0;
};

struct EventRec
{
    std::string name;
    int32_t typeRec = -1;
    int32_t add = -1, remove = -1, raise = -1;
    int32_t customAttribute = 0;
};

struct GenericContainerRec
{
    int32_t owner = -1;
    bool isMethod = false;
    int32_t paramStart = 0;
    std::vector<std::string> names;
};

struct GenericParamRec
{
    int32_t container = -1;
    int32_t position = 0;
    std::string name;
};

struct DefaultValueRec
{
    int32_t owner = -1;
    int32_t typeRec = -1;
    std::vector<uint8_t> data;
};

struct LiteralRec
{
    std::string name; // declared name, or empty for literals that attribute arguments need
    std::string cppName;
    std::string text;
    int32_t assembly = -1;
};

struct AttributeUse
{
    int32_t ctorDef = -1;
    int32_t attributeType = -1; // type definition of the attribute class
    std::vector<Constant> args;
    std::vector<int32_t> argTypes; // type records of the constructor's parameters
    std::vector<int32_t> literals; // literal index of each string argument, else -1
    std::vector<int32_t> typeArgs; // type record of each typeof argument, else -1
};

struct InvokerRec
{
    std::string key;
    bool isStatic = false;
    std::string returnCpp; // C++ type; "void" for none
    bool returnIsReference = false;
    std::vector<std::string> paramCpp;
};

struct GenericMethodCode
{
    int32_t methodSpec = -1;
    int32_t methodDef = -1;
    int32_t classInst = -1;
    int32_t methodInst = -1;
    int32_t pointerIndex = -1;
    int32_t invokerIndex = -1;
    int32_t owner = -1; // assembly whose header declares the prototype
    std::string cppName;
    int32_t thisType = -1; // the instance's own type record; -1 for static methods of plain types
    int32_t returnType = -1;
    std::vector<int32_t> paramTypes;
};

// A runtime generic context entry as the metadata file holds it.
struct RgctxEntryRec
{
    int32_t kind = 0;   // 1 type, 2 class of a type, 3 method
    int32_t index = -1; // type record, or generic method entry for kind 3
};

// A method of a closed generic instance as callers see it: the exact instance's types, and the body that
// runs it (the shared code; empty for an interface's methods). Call helpers are written from these.
struct InstanceCallRec
{
    int32_t genericClass = -1; // the exact instance
    int32_t methodDef = -1;
    int32_t owner = -1;    // assembly whose header writes the helpers
    std::string file;      // the declaration file whose part of that header writes them
    std::string name;      // "<instance>_<method>", the helpers' base name
    std::string tokenName; // the exact method's token constant; empty for interface methods
    std::string bodyName;
    int32_t thisType = -1; // -1 for static methods
    int32_t returnType = -1;
    std::vector<int32_t> paramTypes;
};

struct MethodTokenName
{
    std::string cppName;
    uint32_t token = 0;
    int32_t assembly = -1;
};

class Program
{
public:
    // Takes the parsed assemblies in program order (each may only use those before it and itself).
    explicit Program(std::vector<std::unique_ptr<AssemblyDecl>> assemblies, uint64_t buildHash);

    std::vector<std::unique_ptr<AssemblyDecl>> assemblies;
    uint64_t buildHash = 0;
    std::vector<TypeRec> types;
    std::vector<TypeDefRec> typeDefs;
    std::vector<MethodRec> methods;
    std::vector<FieldRec> fields;
    std::vector<ParamRec*> paramList; // global parameter order
    std::vector<PropertyRec> properties;
    std::vector<EventRec> events;
    std::vector<int32_t> nestedTypes;
    std::vector<int32_t> interfaceList;
    std::vector<uint32_t> vtableTokens;
    std::vector<std::pair<int32_t, int32_t>> interfaceOffsetList;
    std::vector<GenericContainerRec> containers;
    std::vector<GenericParamRec> genericParams;
    std::vector<DefaultValueRec> fieldDefaults, paramDefaults;
    std::vector<LiteralRec> literals;
    std::vector<std::vector<int32_t>> genericInsts;
    std::vector<GenericClassRec> genericClasses;
    std::vector<MethodSpecRec> methodSpecs;
    std::vector<RgctxEntryRec> rgctxEntries;
    // [0] unused; then per assembly its method definitions, then the generic method records it names first.
    std::vector<int32_t> methodRefs;
    std::vector<uint32_t> defTokens;                      // method definition -> its reference (its token)
    std::vector<std::vector<AttributeUse>> attributeSets; // [0] = none
    std::vector<InvokerRec> invokers;
    std::vector<int32_t> methodPointers;              // method definitions, by method index
    std::vector<GenericMethodCode> genericMethodCode; // by generic method pointer index
    std::vector<MethodTokenName> tokenNames;
    std::vector<InstanceCallRec> instanceCalls;
    std::vector<int32_t> delegateWrappers; // method definitions, by native-to-managed wrapper index
    std::vector<int32_t> assemblyImageTypeStart, assemblyImageTypeCount;

    // Names and C++ spellings that the writers need.
    std::string CppType(int32_t typeRec) const;      // the C++ type a value of this type has
    std::string CppStructOf(int32_t typeRec) const;  // struct name ("X_t") of a class, value type or instance
    std::string TypeFullName(int32_t typeRec) const; // "System.Int32", for internal-call names
    bool IsReferenceType(int32_t typeRec) const;
    int32_t DefOfType(int32_t typeRec) const; // type definition of a kind 17/18/21 record, else -1
    const std::vector<int32_t>& ClassArgs(int32_t typeRec) const;
    int32_t Subst(int32_t typeRec, const std::vector<int32_t>* classArgs, const std::vector<int32_t>* methodArgs);
    std::string InstanceCppName(int32_t typeDef, int32_t inst) const;
    std::string ArgShortName(int32_t typeRec) const;
    uint32_t TokenOfDef(int32_t def) const { return defTokens[def]; }
    uint32_t TokenOfSpec(int32_t methodSpec);

    int32_t InternType(const TypeRec& rec);
    int32_t InternInst(const std::vector<int32_t>& args);
    int32_t InternGenericClass(int32_t typeDef, int32_t inst);
    int32_t AssemblyOfType(int32_t typeRec) const; // the earliest assembly whose header sees the type
    int32_t InternSpec(int32_t def, int32_t classInst, int32_t methodInst);
    int32_t SharedInst(int32_t inst);
    int32_t SharedArg(int32_t typeRec);

    std::map<std::tuple<uint8_t, int32_t, uint16_t, bool, uint8_t>, int32_t> typeIndex;
    std::map<std::vector<int32_t>, int32_t> instIndex;
    std::map<std::pair<int32_t, int32_t>, int32_t> genericClassIndex;
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> specIndex;
    std::map<int32_t, int32_t> specRef;
    std::map<std::string, int32_t> typeDefByKey;
    std::map<std::string, int32_t> invokerByKey;
    int32_t objectType = -1;
    int32_t currentAssembly = -1;
};

} // namespace zentu::gen
