// The program's type records: interning, substitution of generic arguments, shared forms, and their
// spellings as C++ types and managed names.
#include "tools/zentu-gen/TypeNames.h"

#include <algorithm>
#include <functional>
#include <set>

#include "tools/zentu-gen/Program.h"

namespace zentu::gen
{

namespace
{

const Primitive kPrimitives[] = {
    {"void", "System.Void", 0x01, "void", "Void"},
    {"bool", "System.Boolean", 0x02, "bool", "Boolean"},
    {"char", "System.Char", 0x03, "char16_t", "Char"},
    {"sbyte", "System.SByte", 0x04, "int8_t", "SByte"},
    {"byte", "System.Byte", 0x05, "uint8_t", "Byte"},
    {"short", "System.Int16", 0x06, "int16_t", "Int16"},
    {"ushort", "System.UInt16", 0x07, "uint16_t", "UInt16"},
    {"int", "System.Int32", 0x08, "int32_t", "Int32"},
    {"uint", "System.UInt32", 0x09, "uint32_t", "UInt32"},
    {"long", "System.Int64", 0x0a, "int64_t", "Int64"},
    {"ulong", "System.UInt64", 0x0b, "uint64_t", "UInt64"},
    {"float", "System.Single", 0x0c, "float", "Single"},
    {"double", "System.Double", 0x0d, "double", "Double"},
    {"string", "System.String", 0x0e, "zentu::vm::ManagedString*", "String"},
    {"intptr", "System.IntPtr", 0x18, "intptr_t", "IntPtr"},
    {"uintptr", "System.UIntPtr", 0x19, "uintptr_t", "UIntPtr"},
    {"object", "System.Object", 0x1c, "zentu::vm::ManagedObject*", "Object"},
};

} // namespace

const Primitive* PrimitiveByKeyword(const std::string& word)
{
    for (auto& p : kPrimitives)
        if (word == p.keyword)
            return &p;
    return nullptr;
}
const Primitive* PrimitiveByFullName(const std::string& name)
{
    for (auto& p : kPrimitives)
        if (name == p.fullName)
            return &p;
    return nullptr;
}
const Primitive* PrimitiveByKind(uint8_t kind)
{
    for (auto& p : kPrimitives)
        if (kind == p.kind)
            return &p;
    return nullptr;
}

std::string Sanitize(const std::string& name)
{
    static const std::set<std::string> keywords = {
        "auto",      "bool",   "break",    "case",   "catch", "char",     "class",     "const",  "continue", "default",
        "delete",    "do",     "double",   "else",   "enum",  "explicit", "extern",    "false",  "float",    "for",
        "friend",    "goto",   "if",       "inline", "int",   "long",     "namespace", "new",    "operator", "private",
        "protected", "public", "register", "return", "short", "signed",   "sizeof",    "static", "struct",   "switch",
        "template",  "this",   "throw",    "true",   "try",   "typedef",  "typename",  "union",  "unsigned", "using",
        "virtual",   "void",   "volatile", "while",  "method"};
    std::string out;
    for (char c : name)
    {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            out.push_back(c);
        else if (c == '<')
            out += "U3C";
        else if (c == '>')
            out += "U3E";
        else if (c == '$')
            out += "U24";
        else
            out.push_back('_');
    }
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])))
        out.insert(0, "_");
    if (keywords.count(out))
        out += "_";
    return CollapseUnderscores(out);
}

std::string CollapseUnderscores(const std::string& name)
{
    std::string out;
    for (char c : name)
        if (c != '_' || out.empty() || out.back() != '_')
            out.push_back(c);
    return out;
}

std::string FieldCppName(const std::string& name)
{
    // The iterator classes' own fields get readable names.
    if (name == "$PC")
        return "m_State";
    if (name == "$current")
        return "m_Current";
    if (name == "<>f__this")
        return "m_This";
    std::string out = Sanitize(name);
    // A leading underscore before a capital is reserved in C++.
    if (out.size() > 1 && out[0] == '_' && std::isupper(static_cast<unsigned char>(out[1])))
        out.insert(0, "m");
    return out;
}

// ---------------------------------------------------------------- interning

int32_t Program::InternType(const TypeRec& rec)
{
    auto key = rec.Key();
    auto it = typeIndex.find(key);
    if (it != typeIndex.end())
        return it->second;
    int32_t index = static_cast<int32_t>(types.size());
    types.push_back(rec);
    typeIndex.emplace(key, index);
    return index;
}

int32_t Program::InternInst(const std::vector<int32_t>& args)
{
    auto it = instIndex.find(args);
    if (it != instIndex.end())
        return it->second;
    int32_t index = static_cast<int32_t>(genericInsts.size());
    genericInsts.push_back(args);
    instIndex.emplace(args, index);
    return index;
}

int32_t Program::InternGenericClass(int32_t typeDef, int32_t inst)
{
    auto it = genericClassIndex.find({typeDef, inst});
    if (it != genericClassIndex.end())
        return it->second;
    int32_t index = static_cast<int32_t>(genericClasses.size());
    GenericClassRec rec;
    rec.typeDef = typeDef;
    rec.classInst = inst;
    // Declared by the assembly that names it first (the one being resolved), or by a later one when a part
    // of it is that later one's: a class library's instance that only a later assembly names is that
    // assembly's, so the class library's header stays the same in every program.
    rec.owner = std::max(typeDefs[typeDef].assembly, currentAssembly);
    for (int32_t a : genericInsts[inst])
        rec.owner = std::max(rec.owner, AssemblyOfType(a));
    for (int32_t a : genericInsts[inst])
    {
        std::function<bool(int32_t)> open = [&](int32_t t) -> bool
        {
            const TypeRec& r = types[t];
            if (r.kind == 0x13 || r.kind == 0x1e)
                return true;
            if (r.kind == 0x0f || r.kind == 0x1d || r.kind == 0x14)
                return open(r.data);
            if (r.kind == 0x15)
                for (int32_t x : genericInsts[genericClasses[r.data].classInst])
                    if (open(x))
                        return true;
            return false;
        };
        if (open(a))
            rec.closed = false;
    }
    genericClasses.push_back(rec);
    genericClassIndex.emplace(std::make_pair(typeDef, inst), index);
    TypeRec t;
    t.kind = 0x15;
    t.data = index;
    genericClasses[index].typeRec = InternType(t);
    genericClasses[index].cppName = InstanceCppName(typeDef, inst);
    return index;
}

int32_t Program::AssemblyOfType(int32_t typeRec) const
{
    const TypeRec& r = types[typeRec];
    switch (r.kind)
    {
    case 0x11:
    case 0x12:
        return typeDefs[r.data].assembly;
    case 0x0f:
    case 0x1d:
    case 0x14:
        return AssemblyOfType(r.data);
    case 0x15:
        return genericClasses[r.data].owner;
    default:
        return 0; // primitives, object, string, generic parameters
    }
}

int32_t Program::InternSpec(int32_t def, int32_t classInst, int32_t methodInst)
{
    auto key = std::make_tuple(def, classInst, methodInst);
    auto it = specIndex.find(key);
    if (it != specIndex.end())
        return it->second;
    int32_t index = static_cast<int32_t>(methodSpecs.size());
    methodSpecs.push_back({def, classInst, methodInst});
    specIndex.emplace(key, index);
    return index;
}

uint32_t Program::TokenOfSpec(int32_t methodSpec)
{
    auto it = specRef.find(methodSpec);
    if (it == specRef.end())
    {
        it = specRef.emplace(methodSpec, static_cast<int32_t>(methodRefs.size())).first;
        methodRefs.push_back(methodSpec);
    }
    return 0x80000000u | static_cast<uint32_t>(it->second);
}

bool Program::IsReferenceType(int32_t t) const
{
    const TypeRec& r = types[t];
    if (r.byRef)
        return false;
    switch (r.kind)
    {
    case 0x0e:
    case 0x12:
    case 0x14:
    case 0x1c:
    case 0x1d:
        return true;
    case 0x15:
        return !typeDefs[genericClasses[r.data].typeDef].IsValueType();
    default:
        return false;
    }
}

int32_t Program::DefOfType(int32_t t) const
{
    const TypeRec& r = types[t];
    if (r.kind == 0x11 || r.kind == 0x12)
        return r.data;
    if (r.kind == 0x15)
        return genericClasses[r.data].typeDef;
    for (auto& p : kPrimitives)
        if (r.kind == p.kind)
        {
            auto it = typeDefByKey.find(p.fullName);
            return it == typeDefByKey.end() ? -1 : it->second;
        }
    return -1;
}

const std::vector<int32_t>& Program::ClassArgs(int32_t t) const
{
    static const std::vector<int32_t> none;
    const TypeRec& r = types[t];
    return r.kind == 0x15 ? genericInsts[genericClasses[r.data].classInst] : none;
}

int32_t Program::Subst(int32_t t, const std::vector<int32_t>* classArgs, const std::vector<int32_t>* methodArgs)
{
    TypeRec r = types[t];
    auto keepFlags = [&](int32_t replaced)
    {
        TypeRec n = types[replaced];
        n.attrs = r.attrs;
        n.byRef = r.byRef;
        return InternType(n);
    };
    switch (r.kind)
    {
    case 0x13:
        if (classArgs && genericParams[r.data].position < static_cast<int32_t>(classArgs->size()))
            return keepFlags((*classArgs)[genericParams[r.data].position]);
        return t;
    case 0x1e:
        if (methodArgs && genericParams[r.data].position < static_cast<int32_t>(methodArgs->size()))
            return keepFlags((*methodArgs)[genericParams[r.data].position]);
        return t;
    case 0x0f:
    case 0x1d:
    case 0x14:
        r.data = Subst(r.data, classArgs, methodArgs);
        return InternType(r);
    case 0x15:
    {
        std::vector<int32_t> args = genericInsts[genericClasses[r.data].classInst];
        for (auto& a : args)
            a = Subst(a, classArgs, methodArgs);
        int32_t gc = InternGenericClass(genericClasses[r.data].typeDef, InternInst(args));
        r.data = gc;
        return InternType(r);
    }
    default:
        return t;
    }
}

int32_t Program::SharedArg(int32_t t)
{
    if (IsReferenceType(t))
        return objectType;
    const TypeRec& r = types[t];
    if (r.kind == 0x15)
    {
        int32_t inst = SharedInst(genericClasses[r.data].classInst);
        TypeRec n = r;
        n.data = InternGenericClass(genericClasses[r.data].typeDef, inst);
        return InternType(n);
    }
    return t;
}

int32_t Program::SharedInst(int32_t inst)
{
    if (inst < 0)
        return -1;
    std::vector<int32_t> args = genericInsts[inst];
    for (auto& a : args)
        a = SharedArg(a);
    return InternInst(args);
}

std::string Program::ArgShortName(int32_t t) const
{
    const TypeRec& r = types[t];
    std::string suffix = r.byRef ? "Ref" : "";
    if (auto* p = PrimitiveByKind(r.kind))
        return p->shortName + suffix;
    switch (r.kind)
    {
    case 0x11:
    case 0x12:
        return typeDefs[r.data].cppName + suffix;
    case 0x15:
        return genericClasses[r.data].cppName + suffix;
    case 0x1d:
        return ArgShortName(r.data) + "Array" + suffix;
    case 0x14:
        return ArgShortName(r.data) + "Array" + std::to_string(r.rank) + suffix;
    case 0x0f:
        return ArgShortName(r.data) + "Ptr" + suffix;
    case 0x13:
    case 0x1e:
        return genericParams[r.data].name + suffix;
    default:
        return "T" + std::to_string(r.kind);
    }
}

std::string Program::InstanceCppName(int32_t typeDef, int32_t inst) const
{
    std::string name = typeDefs[typeDef].cppName;
    for (int32_t a : genericInsts[inst])
        name += "_" + ArgShortName(a);
    return CollapseUnderscores(name);
}

std::string Program::CppStructOf(int32_t t) const
{
    const TypeRec& r = types[t];
    if (r.kind == 0x15)
        return genericClasses[r.data].cppName + "_t";
    int32_t def = DefOfType(t);
    if (def >= 0)
        return typeDefs[def].cppName + "_t";
    return "zentu::vm::ManagedObject";
}

std::string Program::CppType(int32_t t) const
{
    const TypeRec& r = types[t];
    std::string base;
    if (auto* p = PrimitiveByKind(r.kind))
    {
        base = p->cpp;
    }
    else
    {
        switch (r.kind)
        {
        case 0x11:
        {
            const TypeDefRec& d = typeDefs[r.data];
            base = d.IsEnum() ? CppType(d.elementType) : d.cppName + "_t";
            break;
        }
        case 0x12:
            base = typeDefs[r.data].IsInterface() ? "zentu::vm::ManagedObject*" : typeDefs[r.data].cppName + "_t*";
            break;
        case 0x15:
        {
            const TypeDefRec& d = typeDefs[genericClasses[r.data].typeDef];
            if (d.IsInterface())
                base = "zentu::vm::ManagedObject*";
            else
                base = genericClasses[r.data].cppName + (d.IsValueType() ? "_t" : "_t*");
            break;
        }
        case 0x14:
        case 0x1d:
            base = "zentu::vm::ManagedArray*";
            break;
        case 0x0f:
            base = types[r.data].kind == 0x01 ? "void*" : CppType(r.data) + "*";
            break;
        default:
            base = "void*";
            break;
        }
    }
    return r.byRef ? base + "*" : base;
}

std::string Program::TypeFullName(int32_t t) const
{
    const TypeRec& r = types[t];
    std::string suffix = r.byRef ? "&" : "";
    if (auto* p = PrimitiveByKind(r.kind))
        return p->fullName + suffix;
    switch (r.kind)
    {
    case 0x11:
    case 0x12:
        return typeDefs[r.data].fullName + suffix;
    case 0x15:
    {
        std::string s = typeDefs[genericClasses[r.data].typeDef].fullName + "<";
        const auto& args = genericInsts[genericClasses[r.data].classInst];
        for (size_t i = 0; i < args.size(); ++i)
            s += (i ? "," : "") + TypeFullName(args[i]);
        return s + ">" + suffix;
    }
    case 0x1d:
        return TypeFullName(r.data) + "[]" + suffix;
    case 0x14:
        return TypeFullName(r.data) + "[" + std::string(r.rank - 1, ',') + "]" + suffix;
    case 0x0f:
        return TypeFullName(r.data) + "*" + suffix;
    case 0x13:
    case 0x1e:
        return genericParams[r.data].name + suffix;
    default:
        return "?";
    }
}

} // namespace zentu::gen
