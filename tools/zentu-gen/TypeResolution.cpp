// Names and types: registering type definitions, looking names up through nesting, namespaces and
// usings, generic arguments, nested forms of generic types, and type headers (bases, interfaces).
#include "tools/zentu-gen/Builder.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{

std::string Builder::ReplaceDots(std::string s)
{
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}

void Builder::Register(TypeDecl& t, int32_t assembly, int32_t declaring)
{
    int32_t index = static_cast<int32_t>(P.typeDefs.size());
    TypeDefRec rec;
    rec.decl = &t;
    rec.assembly = assembly;
    rec.declaring = declaring;
    rec.name = t.name + (t.genericParams.empty() ? "" : "`" + std::to_string(t.genericParams.size()));
    if (declaring >= 0)
    {
        const TypeDefRec& outer = P.typeDefs[declaring];
        rec.fullName = outer.fullName + "/" + rec.name;
        rec.key = outer.key + "." + rec.name;
        rec.cppName = CollapseUnderscores(outer.cppName + "_" + Sanitize(ReplaceGrave(rec.name)));
    }
    else
    {
        rec.ns = t.ns;
        rec.fullName = t.ns.empty() ? rec.name : t.ns + "." + rec.name;
        rec.key = rec.fullName;
        rec.cppName = Sanitize(ReplaceDots(ReplaceGrave(rec.fullName)));
    }
    if (P.typeDefByKey.count(rec.key))
        throw DeclError(t.pos, "type '" + rec.fullName + "' declared twice");
    // Two managed names may spell one C++ name (A_B and A.B); the structs would collide.
    if (!cppTypeNames.emplace(rec.cppName, rec.fullName).second)
        throw DeclError(t.pos, "type '" + rec.fullName + "' has the C++ name '" + rec.cppName + "' of type '" +
                                   cppTypeNames[rec.cppName] + "'");
    P.typeDefByKey[rec.key] = index;
    // A type nested in a generic type carries the enclosing type's parameters first, then its own.
    std::vector<std::string> names;
    if (declaring >= 0 && P.typeDefs[declaring].genericContainer >= 0)
        names = P.containers[P.typeDefs[declaring].genericContainer].names;
    for (const std::string& own : t.genericParams)
    {
        if (std::find(names.begin(), names.end(), own) != names.end())
            throw DeclError(t.pos, "generic parameter '" + own + "' of '" + rec.fullName +
                                       "' has the name of a parameter of '" + P.typeDefs[declaring].fullName + "'");
        names.push_back(own);
    }
    // Its literal fields would be of a generic instance type, which holds no constant.
    if (!names.empty() && t.kind == TypeKind::Enum)
        throw DeclError(t.pos, "enum '" + rec.fullName + "' cannot be nested in a generic type");
    if (!names.empty())
    {
        rec.genericContainer = static_cast<int32_t>(P.containers.size());
        GenericContainerRec c;
        c.owner = index;
        c.paramStart = static_cast<int32_t>(P.genericParams.size());
        c.names = names;
        for (size_t i = 0; i < names.size(); ++i)
            P.genericParams.push_back({rec.genericContainer, static_cast<int32_t>(i), names[i]});
        P.containers.push_back(c);
    }
    P.typeDefs.push_back(rec);
    for (auto& n : t.nested)
        Register(*n, assembly, index);
    for (auto& n : t.nested)
        P.typeDefs[index].nested.push_back(
            P.typeDefByKey[P.typeDefs[index].key + "." + n->name +
                           (n->genericParams.empty() ? "" : "`" + std::to_string(n->genericParams.size()))]);
}

std::string Builder::ReplaceGrave(std::string s)
{
    std::replace(s.begin(), s.end(), '`', '_');
    return s;
}

void Builder::MakeOwnTypes(int32_t index)
{
    TypeDefRec& d = P.typeDefs[index];
    const TypeDecl& t = *d.decl;
    bool valueType = t.kind == TypeKind::Struct || t.kind == TypeKind::Enum;
    if (valueType)
        d.bits |= 1;
    if (t.kind == TypeKind::Enum)
        d.bits |= 2;
    TypeRec rec;
    if (const Primitive* p = PrimitiveByFullName(d.fullName))
    {
        rec.kind = p->kind;
    }
    else
    {
        rec.kind = valueType ? 0x11 : 0x12;
        rec.data = index;
    }
    d.byvalType = P.InternType(rec);
    rec.byRef = true;
    d.byrefType = P.InternType(rec);
    if (t.kind == TypeKind::Interface)
        d.attrs |= 0xa0;
}

std::vector<std::string> Builder::ContextPrefixes(const Ctx& ctx) const
{
    std::vector<std::string> prefixes;
    std::string ns = ctx.ns;
    for (int32_t d = ctx.typeDef; d >= 0; d = P.typeDefs[d].declaring)
    {
        prefixes.push_back(P.typeDefs[d].key);
        ns = P.typeDefs[d].ns;
    }
    for (std::string n = ns; !n.empty();)
    {
        prefixes.push_back(n);
        size_t dot = n.rfind('.');
        n = dot == std::string::npos ? "" : n.substr(0, dot);
    }
    prefixes.push_back("");
    return prefixes;
}

int32_t Builder::FindTypeDef(const std::string& name, size_t arity, const Ctx& ctx) const
{
    std::string last = name;
    if (arity)
        last += "`" + std::to_string(arity);
    if (last.rfind("global::", 0) == 0)
    {
        auto it = P.typeDefByKey.find(last.substr(8));
        return it == P.typeDefByKey.end() ? -1 : it->second;
    }
    for (const std::string& prefix : ContextPrefixes(ctx))
    {
        auto it = P.typeDefByKey.find(prefix.empty() ? last : prefix + "." + last);
        if (it != P.typeDefByKey.end() && P.typeDefs[it->second].assembly <= P.currentAssembly)
            return it->second;
    }
    // Then the namespaces of "using" lines, which must not disagree.
    int32_t found = -1;
    for (const std::string& ns : Usings(ctx))
    {
        auto it = P.typeDefByKey.find(ns + "." + last);
        if (it == P.typeDefByKey.end() || P.typeDefs[it->second].assembly > P.currentAssembly || it->second == found)
            continue;
        if (found >= 0)
            return kAmbiguous - found;
        found = it->second;
    }
    return found;
}

const std::vector<std::string>& Builder::Usings(const Ctx& ctx) const
{
    if (ctx.usings)
        return *ctx.usings;
    static const std::vector<std::string> none;
    if (ctx.typeDef < 0)
        return none;
    const TypeDecl* top = P.typeDefs[ctx.typeDef].decl;
    while (top->declaring)
        top = top->declaring;
    return top->usings;
}

int32_t Builder::ResolveType(const TypeRef& ref, const Ctx& ctx)
{
    int32_t t = ResolveBase(ref, ctx);
    for (int s : ref.suffixes)
    {
        TypeRec r;
        r.data = t;
        if (s == 0)
        {
            r.kind = 0x0f;
        }
        else if (s == 1)
        {
            r.kind = 0x1d;
        }
        else
        {
            r.kind = 0x14;
            r.rank = static_cast<uint8_t>(s);
        }
        if (P.types[t].kind == 0x01 && s != 0)
            throw DeclError(ref.pos, "an array of void");
        t = P.InternType(r);
    }
    return t;
}

int32_t Builder::ResolveBase(const TypeRef& ref, const Ctx& ctx)
{
    if (ref.args.empty())
    {
        if (const Primitive* p = PrimitiveByKeyword(ref.name))
        {
            TypeRec r;
            r.kind = p->kind;
            return P.InternType(r);
        }
        if (ref.name.find('.') == std::string::npos)
        {
            if (ctx.methodContainer >= 0)
            {
                const auto& c = P.containers[ctx.methodContainer];
                for (size_t i = 0; i < c.names.size(); ++i)
                    if (c.names[i] == ref.name)
                        return P.InternType(TypeRec{0x1e, c.paramStart + static_cast<int32_t>(i)});
            }
            // The type's own container holds the parameters of the types it is nested in.
            if (ctx.typeDef >= 0 && P.typeDefs[ctx.typeDef].genericContainer >= 0)
            {
                const auto& c = P.containers[P.typeDefs[ctx.typeDef].genericContainer];
                for (size_t i = 0; i < c.names.size(); ++i)
                    if (c.names[i] == ref.name)
                        return P.InternType(TypeRec{0x13, c.paramStart + static_cast<int32_t>(i)});
            }
        }
    }
    if (IsNestedForm(ref))
        return ResolveNestedForm(ref, ctx);
    if (!ref.args.empty() && PrimitiveByKeyword(ref.name))
        throw DeclError(ref.pos, "type '" + ref.name + "' is not generic");
    int32_t def = FindTypeDef(ref.name, ref.args.size(), ctx);
    if (def <= kAmbiguous)
    {
        int32_t other = kAmbiguous - def;
        throw DeclError(ref.pos, "type '" + ref.name + "' is ambiguous: it names '" + P.typeDefs[other].fullName +
                                     "' and another type through the 'using' lines");
    }
    if (def < 0 && ref.args.empty())
        for (size_t arity = 1; arity <= 8 && def < 0; ++arity)
            if (int32_t generic = FindTypeDef(ref.name, arity, ctx); generic >= 0)
                throw DeclError(ref.pos,
                                "generic type '" + P.typeDefs[generic].fullName + "' used without its arguments");
    if (def < 0)
    {
        if (!ref.args.empty() && FindTypeDef(ref.name, 0, ctx) >= 0)
            throw DeclError(ref.pos, "type '" + ref.name + "' is not generic with " + std::to_string(ref.args.size()) +
                                         " argument(s)");
        // "Outer.Inner" where Outer is generic: the outer's arguments are missing.
        if (size_t dot = ref.name.rfind('.'); dot != std::string::npos)
            for (size_t arity = 1; arity <= 8; ++arity)
                if (int32_t outer = FindTypeDef(ref.name.substr(0, dot), arity, ctx);
                    outer >= 0 && P.typeDefByKey.count(P.typeDefs[outer].key + "." + ref.name.substr(dot + 1)))
                    throw DeclError(ref.pos,
                                    "generic type '" + P.typeDefs[outer].fullName + "' used without its arguments");
        throw DeclError(ref.pos, "unknown type '" + ref.name + (ref.args.empty() ? "" : "<...>") + "'");
    }
    if (size_t outer = OuterArity(def); outer > 0)
        return ResolveImpliedNested(ref, def, outer, ctx);
    if (ref.args.empty())
    {
        if (P.typeDefs[def].IsGenericDefinition())
            throw DeclError(ref.pos, "generic type '" + P.typeDefs[def].fullName + "' used without its arguments");
        return P.typeDefs[def].byvalType;
    }
    std::vector<int32_t> args;
    for (auto& a : ref.args)
    {
        int32_t at = ResolveType(a, ctx);
        if (P.types[at].kind == 0x01)
            throw DeclError(a.pos, "void is not a generic argument");
        args.push_back(at);
    }
    int32_t gc = P.InternGenericClass(def, P.InternInst(args));
    return P.genericClasses[gc].typeRec;
}

// Parameters a type takes from the types it is nested in.
size_t Builder::OuterArity(int32_t def) const
{
    const TypeDefRec& d = P.typeDefs[def];
    if (d.genericContainer < 0)
        return 0;
    return P.containers[d.genericContainer].names.size() - d.decl->genericParams.size();
}

std::vector<int32_t> Builder::ResolveArgs(const std::vector<TypeRef>& refs, size_t from, size_t count, const Ctx& ctx)
{
    std::vector<int32_t> args;
    for (size_t i = from; i < from + count; ++i)
    {
        int32_t at = ResolveType(refs[i], ctx);
        if (P.types[at].kind == 0x01)
            throw DeclError(refs[i].pos, "void is not a generic argument");
        args.push_back(at);
    }
    return args;
}

// A nested type of a generic type named by its own name: inside the enclosing type it stands for the
// instance over the enclosing type's parameters (as the context sees them), then its own arguments.
int32_t Builder::ResolveImpliedNested(const TypeRef& ref, int32_t def, size_t outer, const Ctx& ctx)
{
    const TypeDefRec& d = P.typeDefs[def];
    bool inside = false;
    for (int32_t c = ctx.typeDef; c >= 0 && !inside; c = P.typeDefs[c].declaring)
        inside = c == d.declaring;
    if (!inside)
        throw DeclError(ref.pos, "nested type '" + d.fullName + "' is named with the arguments of '" +
                                     P.typeDefs[d.declaring].fullName + "' outside it (as in Outer<int>.Inner)");
    std::vector<int32_t> args;
    const GenericContainerRec& c = P.containers[P.typeDefs[ctx.typeDef].genericContainer];
    for (size_t i = 0; i < outer; ++i)
        args.push_back(P.InternType(TypeRec{0x13, c.paramStart + static_cast<int32_t>(i)}));
    std::vector<int32_t> own = ResolveArgs(ref.args, 0, ref.args.size(), ctx);
    args.insert(args.end(), own.begin(), own.end());
    return P.genericClasses[P.InternGenericClass(def, P.InternInst(args))].typeRec;
}

bool Builder::IsNestedForm(const TypeRef& ref)
{
    size_t parts = static_cast<size_t>(std::count(ref.name.begin(), ref.name.end(), '.')) + 1;
    return ref.argGroups.size() > 1 || (ref.argGroups.size() == 1 && ref.argGroups[0].first < parts);
}

// "Outer<A>.Inner" and "Outer<A>.Inner<B>": the outer instance's arguments, then each nested type's own.
int32_t Builder::ResolveNestedForm(const TypeRef& ref, const Ctx& ctx)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;)
    {
        size_t dot = ref.name.find('.', start);
        parts.push_back(ref.name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    const auto& groups = ref.argGroups;
    TypeRef outerRef;
    outerRef.pos = ref.pos;
    for (size_t i = 0; i < groups[0].first; ++i)
        outerRef.name += (i ? "." : "") + parts[i];
    outerRef.args.assign(ref.args.begin(), ref.args.begin() + static_cast<std::ptrdiff_t>(groups[0].second));
    int32_t outer = ResolveBase(outerRef, ctx);
    int32_t cur = P.DefOfType(outer);
    std::vector<int32_t> args = P.ClassArgs(outer);
    size_t argAt = groups[0].second;
    size_t group = 1;
    for (size_t i = groups[0].first; i < parts.size(); ++i)
    {
        size_t arity = 0;
        if (group < groups.size() && groups[group].first == i + 1)
            arity = groups[group++].second;
        auto it =
            P.typeDefByKey.find(P.typeDefs[cur].key + "." + parts[i] + (arity ? "`" + std::to_string(arity) : ""));
        if (it == P.typeDefByKey.end())
            throw DeclError(ref.pos, "type '" + P.typeDefs[cur].fullName + "' has no nested type '" + parts[i] + "'" +
                                         (arity ? " with " + std::to_string(arity) + " argument(s)" : ""));
        cur = it->second;
        std::vector<int32_t> own = ResolveArgs(ref.args, argAt, arity, ctx);
        argAt += arity;
        args.insert(args.end(), own.begin(), own.end());
    }
    return P.genericClasses[P.InternGenericClass(cur, P.InternInst(args))].typeRec;
}

int32_t Builder::WithAttrs(int32_t t, uint16_t attrs, bool byRef)
{
    TypeRec r = P.types[t];
    r.attrs = attrs;
    r.byRef = r.byRef || byRef;
    return P.InternType(r);
}

void Builder::ResolveHeader(int32_t index)
{
    TypeDefRec& d = P.typeDefs[index];
    const TypeDecl& t = *d.decl;
    Ctx ctx{index, -1, {}, nullptr};
    uint32_t mods = t.modifiers;
    if (d.declaring >= 0)
        d.attrs |= (mods & ModPublic) ? 2 : (mods & ModProtected) ? 4 : (mods & ModInternal) ? 5 : 3;
    else
        d.attrs |= (mods & ModPublic) ? 1 : 0;
    if (mods & ModAbstract)
        d.attrs |= 0x80;
    if (mods & ModSealed || t.kind == TypeKind::Struct || t.kind == TypeKind::Enum || t.kind == TypeKind::Delegate)
        d.attrs |= 0x100;
    if (mods & ModStatic)
        d.attrs |= 0x180;
    if (t.kind == TypeKind::Struct)
        d.attrs |= 0x8;
    for (auto& a : t.attributes)
        if (a.type.name == "Serializable" || a.type.name == "System.Serializable")
            d.attrs |= 0x2000;
    if ((mods & ModAbstract) && (mods & ModSealed))
        throw DeclError(t.pos, "type '" + d.fullName + "' cannot be both abstract and sealed");

    size_t first = 0;
    auto defaultBase = [&](const char* name) -> int32_t
    {
        auto it = P.typeDefByKey.find(name);
        if (it == P.typeDefByKey.end() || it->second == index)
            return -1;
        return P.typeDefs[it->second].byvalType;
    };
    if (t.kind == TypeKind::Class)
    {
        if (!t.bases.empty() && t.bases[0].name[0] != '?')
        {
            int32_t b = ResolveType(t.bases[0], ctx);
            int32_t bdef = P.DefOfType(b);
            if (bdef >= 0 && !P.typeDefs[bdef].IsInterface() && P.types[b].kind != 0x11)
            {
                if (P.typeDefs[bdef].decl->modifiers & ModSealed)
                    throw DeclError(t.bases[0].pos, "'" + d.fullName + "' cannot derive from sealed type '" +
                                                        P.typeDefs[bdef].fullName + "'");
                if (P.typeDefs[bdef].decl->kind != TypeKind::Class)
                    throw DeclError(t.bases[0].pos,
                                    "'" + d.fullName + "' cannot derive from '" + P.typeDefs[bdef].fullName + "'");
                for (int32_t a = bdef; a >= 0;)
                {
                    if (a == index)
                        throw DeclError(t.pos, "'" + d.fullName + "' derives from itself");
                    int32_t pt = P.typeDefs[a].parentType;
                    a = pt >= 0 ? P.DefOfType(pt) : -1;
                }
                d.parentType = b;
                first = 1;
            }
            else if (P.types[b].kind == 0x1c)
            {
                d.parentType = defaultBase("System.Object");
                first = 1;
            }
            else if (bdef < 0 || P.types[b].kind == 0x11 || P.types[b].kind < 0x0f)
            {
                throw DeclError(t.bases[0].pos, "'" + d.fullName + "' cannot derive from '" + t.bases[0].name + "'");
            }
        }
        if (first == 0)
            d.parentType = defaultBase("System.Object");
    }
    else if (t.kind == TypeKind::Struct)
    {
        d.parentType = defaultBase("System.ValueType");
    }
    else if (t.kind == TypeKind::Enum)
    {
        d.parentType = defaultBase("System.Enum");
    }
    else if (t.kind == TypeKind::Delegate)
    {
        d.parentType = defaultBase("System.MulticastDelegate");
    }
    for (size_t i = first; i < t.bases.size(); ++i)
    {
        const TypeRef& ref = t.bases[i];
        if (ref.name[0] == '?')
        {
            // Interfaces the language adds (iterators) when the program declares them.
            auto it = P.typeDefByKey.find(ref.name.substr(1));
            if (it != P.typeDefByKey.end())
                d.interfaces.push_back(P.typeDefs[it->second].byvalType);
            continue;
        }
        int32_t b = ResolveType(ref, ctx);
        int32_t bdef = P.DefOfType(b);
        if (bdef < 0 || !P.typeDefs[bdef].IsInterface())
            throw DeclError(ref.pos,
                            "'" + ref.name + "' is not an interface" + (i == 0 ? "" : "; a base class comes first"));
        d.interfaces.push_back(b);
    }
    if (t.kind == TypeKind::Enum)
    {
        int32_t u = ResolveType(t.enumUnderlying.name.empty() ? TypeRef{t.pos, "int", {}, {}} : t.enumUnderlying, ctx);
        uint8_t k = P.types[u].kind;
        if (k < 0x04 || k > 0x0b)
            if (k != 0x02 && k != 0x03)
                throw DeclError(t.enumUnderlying.pos, "an enum's underlying type is an integer type");
        d.elementType = u;
    }
    else
    {
        d.elementType = d.byvalType;
    }
}

std::string Builder::SourceTypeName(int32_t t) const
{
    const TypeRec& r = P.types[t];
    std::string suffix = r.byRef ? "&" : "";
    auto defName = [&](int32_t def, const std::vector<int32_t>* args)
    {
        std::vector<int32_t> chain;
        for (int32_t c = def; c >= 0; c = P.typeDefs[c].declaring)
            chain.insert(chain.begin(), c);
        std::string name = P.typeDefs[chain.front()].ns;
        size_t used = 0;
        for (int32_t c : chain)
        {
            const TypeDefRec& cd = P.typeDefs[c];
            name += (name.empty() ? "" : ".") + cd.decl->name;
            size_t own = cd.decl->genericParams.size();
            if (args && own && used + own <= args->size())
            {
                name += "<";
                for (size_t i = 0; i < own; ++i)
                    name += (i ? "," : "") + SourceTypeName((*args)[used + i]);
                name += ">";
            }
            used += own;
        }
        return name;
    };
    switch (r.kind)
    {
    case 0x11:
    case 0x12:
        return defName(r.data, nullptr) + suffix;
    case 0x15:
    {
        const GenericClassRec& g = P.genericClasses[r.data];
        return defName(g.typeDef, &P.genericInsts[g.classInst]) + suffix;
    }
    case 0x1d:
        return SourceTypeName(r.data) + "[]" + suffix;
    case 0x14:
        return SourceTypeName(r.data) + "[" + std::string(r.rank - 1, ',') + "]" + suffix;
    case 0x0f:
        return SourceTypeName(r.data) + "*" + suffix;
    default:
        return P.TypeFullName(t);
    }
}

} // namespace zentu::gen
