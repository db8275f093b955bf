// The parsed form of declaration files: assemblies, types, members, literals and generic instances.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::gen
{

// Where a declaration was written; every error names it.
struct SourcePos
{
    std::string file;
    int line = 0;
};

// A declaration error, carrying "file:line: message".
class DeclError : public std::runtime_error
{
public:
    DeclError(const SourcePos& pos, const std::string& message)
        : std::runtime_error(pos.file + ":" + std::to_string(pos.line) + ": error: " + message)
    {
    }
};

// A type as written: a dotted name with generic arguments, then array ranks and pointer marks.
struct TypeRef
{
    SourcePos pos;
    std::string name; // dotted, or a keyword such as "int"
    std::vector<TypeRef> args;
    // Applied in order, innermost first: 0 = pointer, 1 = one-dimensional array, n > 1 = rank-n array.
    std::vector<int> suffixes;
    // Where the arguments were written: per '<...>' group, the number of dotted name parts before it
    // and its argument count. "Outer<A>.Inner<B>" gives (1, 1), (2, 1) with args A, B; a single group
    // on the last part is the plain form.
    std::vector<std::pair<size_t, size_t>> argGroups = {};
};

// A constant: an integer, a float, a string, a bool, a char, null, or (attribute arguments only) a type
// written `typeof(Name)`.
struct Constant
{
    enum Kind
    {
        None,
        Integer,
        Float,
        String,
        Bool,
        Char,
        Null,
        Type
    } kind = None;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    std::vector<TypeRef> type; // the one type of a Type constant
};

struct Attribute
{
    SourcePos pos;
    TypeRef type;
    std::vector<Constant> args;
};

struct ParamDecl
{
    SourcePos pos;
    TypeRef type;
    std::string name;
    bool byRef = false;
    bool out = false;
    Constant defaultValue;
    std::vector<Attribute> attributes;
};

enum Modifier : uint32_t
{
    ModPublic = 1u << 0,
    ModPrivate = 1u << 1,
    ModProtected = 1u << 2,
    ModInternal = 1u << 3,
    ModStatic = 1u << 4,
    ModVirtual = 1u << 5,
    ModOverride = 1u << 6,
    ModSealed = 1u << 7,
    ModAbstract = 1u << 8,
    ModInternalCall = 1u << 9,
    ModReadonly = 1u << 10,
    ModConst = 1u << 11,
    ModThreadStatic = 1u << 12,
    ModNew = 1u << 13,
    ModIterator = 1u << 14,
    ModExtern = 1u << 15,
    ModPartial = 1u << 16, // a class declared in several parts (files), merged into one
    ModPending = 1u << 17, // a method declared ahead of its body: the generated one raises NotImplementedException
};

// An entry of a generic type's or generic method's runtime generic context, in terms of its generic
// parameters: "type X" (kind 1), "class X" (kind 2, the class of a type) or "method T.M<A>" (kind 3).
struct ContextEntryDecl
{
    SourcePos pos;
    int kind = 0;
    TypeRef type; // the type, or the method's declaring type
    std::string method;
    std::vector<TypeRef> methodArgs;
};

struct FieldDecl
{
    SourcePos pos;
    uint32_t modifiers = 0;
    TypeRef type;
    std::string name;
    Constant value;
    // `= data { 1, 2, 3 }`: the field's static data, the elements of its array type laid end to end, which
    // RuntimeHelpers.InitializeArray copies into an array.
    bool hasData = false;
    std::vector<Constant> data;
    std::vector<Attribute> attributes;
    bool specialName = false; // value__ of an enum
};

struct MethodDecl
{
    SourcePos pos;
    uint32_t modifiers = 0;
    TypeRef returnType;
    std::string name;
    std::vector<std::string> genericParams;
    std::vector<ParamDecl> params;
    std::vector<Attribute> attributes;
    bool specialName = false;
    // Written as `explicit operator T(...)` / `implicit operator T(...)`: the C++ name carries the return.
    bool conversion = false;
    // The iterator's nested class, for iterator methods.
    std::string iteratorClass;
    std::vector<ContextEntryDecl> context;
    // `bodies("header.h", "ns::Template")` on a generic method of a non-generic type: the bodies of its
    // instances are generated thunks over that class template. Empty for none.
    SourcePos bodiesPos;
    std::string bodiesHeader;
    std::string bodiesTemplate;
    // An explicit interface implementation names its interface ("N.IBag<T>"; empty name for none), and
    // `name` is then the interface's method alone.
    TypeRef explicitInterface = {};
};

struct PropertyDecl
{
    SourcePos pos;
    uint32_t modifiers = 0;
    TypeRef type;
    std::string name;
    bool hasGet = false;
    bool hasSet = false;
    std::vector<Attribute> attributes;
    TypeRef explicitInterface = {}; // as for methods: its accessors implement that interface's
};

struct EventDecl
{
    SourcePos pos;
    uint32_t modifiers = 0;
    TypeRef type;
    std::string name;
    std::vector<Attribute> attributes;
};

enum class TypeKind
{
    Class,
    Struct,
    Enum,
    Interface,
    Delegate
};

struct EnumMember
{
    SourcePos pos;
    std::string name;
    int64_t value = 0;
};

struct TypeDecl
{
    SourcePos pos;
    TypeKind kind = TypeKind::Class;
    uint32_t modifiers = 0;
    std::string ns;   // empty for nested types
    std::string name; // without the generic arity
    std::vector<std::string> genericParams;
    std::vector<TypeRef> bases; // base class first (when it is a class), then interfaces
    TypeRef enumUnderlying;
    std::vector<EnumMember> enumMembers;
    std::vector<FieldDecl> fields;
    std::vector<MethodDecl> methods;
    std::vector<PropertyDecl> properties;
    std::vector<EventDecl> events;
    std::vector<std::unique_ptr<TypeDecl>> nested;
    std::vector<Attribute> attributes;
    TypeDecl* declaring = nullptr;
    // Delegates: the Invoke signature.
    TypeRef delegateReturn;
    std::vector<ParamDecl> delegateParams;
    // `async` after the parameters: the delegate also has BeginInvoke and EndInvoke.
    bool delegateAsync = false;
    bool explicitLayout = false;
    int packing = 0;
    // Namespaces named by "using" lines in force where a top-level type was declared.
    std::vector<std::string> usings;
    std::vector<ContextEntryDecl> context;
    // `bodies("header.h", "ns::Template")` on a generic type: the bodies of every closed instance's
    // methods are generated thunks over that class template, from that header. Empty for none.
    SourcePos bodiesPos;
    std::string bodiesHeader;
    std::string bodiesTemplate;
};

struct LiteralDecl
{
    SourcePos pos;
    std::string name;
    std::string text;
};

// "instance T<A>;" or "instance T.M<A>;": a generic instance that bodies use.
struct InstanceDecl
{
    SourcePos pos;
    TypeRef type;   // the generic class instance, or the declaring type of a method instance
    std::string ns; // the namespace it was written in
    std::vector<std::string> usings;
    std::string method; // empty for a class instance
    std::vector<TypeRef> methodArgs;
    // Written after a method instance to pick one of its overloads: the parameter types in the method's
    // own terms (its generic parameters by name).
    bool hasParams = false;
    std::vector<TypeRef> methodParams;
};

struct AssemblyDecl
{
    SourcePos pos;
    std::string name; // without ".dll"
    int version[4] = {0, 0, 0, 0};
    std::string culture;
    std::vector<std::unique_ptr<TypeDecl>> types;
    std::vector<LiteralDecl> literals;
    std::vector<InstanceDecl> instances;
    std::vector<Attribute> attributes;
    std::vector<std::string> files; // the files with a line of this assembly, in the order read
};

// Parses one declaration file's text into the assemblies it declares (a file may continue the assembly
// named by its "assembly" line when an earlier file declared it). Throws DeclError.
void ParseDeclarations(const std::string& file, const std::string& text,
                       std::vector<std::unique_ptr<AssemblyDecl>>& assemblies);

} // namespace zentu::gen
