// Resolves parsed declarations into the program's tables: types, members, vtables, generic instances,
// attributes, literals and the code tables.
#include "tools/zentu-gen/Program.h"

#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace zentu::gen {
namespace {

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


} // namespace

// ---------------------------------------------------------------- building

namespace {

class Builder {
public:
    explicit Builder(Program& p) : P(p) {}

    void Run()
    {
        for (auto& a : P.assemblies)
            for (auto& t : a->types)
                LowerImpliedMembers(*t);
        TypeRec object;
        object.kind = 0x1c;
        P.objectType = P.InternType(object);
        P.methodRefs.push_back(-1);
        P.attributeSets.emplace_back();
        for (size_t a = 0; a < P.assemblies.size(); ++a) {
            P.assemblyImageTypeStart.push_back(static_cast<int32_t>(P.typeDefs.size()));
            for (auto& t : P.assemblies[a]->types)
                Register(*t, static_cast<int32_t>(a), -1);
            P.assemblyImageTypeCount.push_back(static_cast<int32_t>(P.typeDefs.size()) - P.assemblyImageTypeStart.back());
        }
        for (size_t i = 0; i < P.typeDefs.size(); ++i)
            MakeOwnTypes(static_cast<int32_t>(i));
        for (size_t a = 0; a < P.assemblies.size(); ++a) {
            P.currentAssembly = static_cast<int32_t>(a);
            int32_t start = P.assemblyImageTypeStart[a];
            for (int32_t i = start; i < start + P.assemblyImageTypeCount[a]; ++i)
                ResolveHeader(i);
            for (int32_t i = start; i < start + P.assemblyImageTypeCount[a]; ++i)
                ResolveMembers(i);
            for (auto& l : P.assemblies[a]->literals) {
                std::string cpp = "kLiteral_" + Sanitize(ReplaceDots(l.name));
                for (auto& other : P.literals)
                    if (other.cppName == cpp)
                        throw DeclError(l.pos, "literal '" + l.name + "' has the C++ name '" + cpp + "' of literal '" + other.name + "'");
                P.literals.push_back({l.name, cpp, l.text, static_cast<int32_t>(a)});
            }
        }
        // Method reference 1 + d is method definition d; references to generic method records follow.
        for (size_t m = 0; m < P.methods.size(); ++m)
            P.methodRefs.push_back(static_cast<int32_t>(m));
        for (size_t a = 0; a < P.assemblies.size(); ++a) {
            P.currentAssembly = static_cast<int32_t>(a);
            int32_t start = P.assemblyImageTypeStart[a];
            for (int32_t i = start; i < start + P.assemblyImageTypeCount[a]; ++i) {
                ResolveAttributes(i);
                ResolveContexts(i);
            }
            for (auto& inst : P.assemblies[a]->instances)
                ResolveInstance(inst);
        }
        CheckContextRecursion();
        for (size_t i = 0; i < P.typeDefs.size(); ++i)
            BuildVTable(static_cast<int32_t>(i));
        AssignCode();
        CheckFunctionNames();
        Flatten();
        PrepareInstances();
    }

    // Substitutes every type the writers need up front, so writing never adds a record.
    void PrepareInstances()
    {
        for (auto& code : P.genericMethodCode) {
            const MethodRec& mr = P.methods[code.methodDef];
            const std::vector<int32_t>* cargs = code.classInst >= 0 ? &P.genericInsts[code.classInst] : nullptr;
            const std::vector<int32_t>* margs = code.methodInst >= 0 ? &P.genericInsts[code.methodInst] : nullptr;
            code.returnType = P.Subst(mr.returnType, cargs, margs);
            for (auto& p : mr.params)
                code.paramTypes.push_back(P.Subst(p.typeRec, cargs, margs));
            if (!(mr.flags & 0x10)) {
                int32_t def = mr.typeDef;
                code.thisType = code.classInst >= 0 ? P.genericClasses[P.InternGenericClass(def, code.classInst)].typeRec
                                                    : P.typeDefs[def].byvalType;
            }
        }
        // Closed interface instances: helpers for calls through them.
        for (size_t g = 0; g < P.genericClasses.size(); ++g) {
            const GenericClassRec& gc = P.genericClasses[g];
            if (!gc.closed || !P.typeDefs[gc.typeDef].IsInterface())
                continue;
            for (int32_t m : P.typeDefs[gc.typeDef].methods) {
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
        for (auto& call : P.instanceCalls) {
            const MethodRec& mr = P.methods[call.methodDef];
            const std::vector<int32_t>* cargs = &P.genericInsts[P.genericClasses[call.genericClass].classInst];
            call.returnType = P.Subst(mr.returnType, cargs, nullptr);
            for (auto& p : mr.params)
                call.paramTypes.push_back(P.Subst(p.typeRec, cargs, nullptr));
            if (!(mr.flags & 0x10))
                call.thisType = P.genericClasses[call.genericClass].typeRec;
        }
        for (size_t g = 0; g < P.genericClasses.size(); ++g) {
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
    }

private:
    static std::string ReplaceDots(std::string s)
    {
        std::replace(s.begin(), s.end(), '.', '_');
        return s;
    }

    void Register(TypeDecl& t, int32_t assembly, int32_t declaring)
    {
        int32_t index = static_cast<int32_t>(P.typeDefs.size());
        TypeDefRec rec;
        rec.decl = &t;
        rec.assembly = assembly;
        rec.declaring = declaring;
        rec.name = t.name + (t.genericParams.empty() ? "" : "`" + std::to_string(t.genericParams.size()));
        if (declaring >= 0) {
            const TypeDefRec& outer = P.typeDefs[declaring];
            rec.fullName = outer.fullName + "/" + rec.name;
            rec.key = outer.key + "." + rec.name;
            rec.cppName = CollapseUnderscores(outer.cppName + "_" + Sanitize(ReplaceGrave(rec.name)));
        } else {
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
        for (const std::string& own : t.genericParams) {
            if (std::find(names.begin(), names.end(), own) != names.end())
                throw DeclError(t.pos, "generic parameter '" + own + "' of '" + rec.fullName + "' has the name of a parameter of '" +
                                           P.typeDefs[declaring].fullName + "'");
            names.push_back(own);
        }
        // Its literal fields would be of a generic instance type, which holds no constant.
        if (!names.empty() && t.kind == TypeKind::Enum)
            throw DeclError(t.pos, "enum '" + rec.fullName + "' cannot be nested in a generic type");
        if (!names.empty()) {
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
            P.typeDefs[index].nested.push_back(P.typeDefByKey[P.typeDefs[index].key + "." + n->name +
                                                              (n->genericParams.empty() ? "" : "`" + std::to_string(n->genericParams.size()))]);
    }

    static std::string ReplaceGrave(std::string s)
    {
        std::replace(s.begin(), s.end(), '`', '_');
        return s;
    }

    void MakeOwnTypes(int32_t index)
    {
        TypeDefRec& d = P.typeDefs[index];
        const TypeDecl& t = *d.decl;
        bool valueType = t.kind == TypeKind::Struct || t.kind == TypeKind::Enum;
        if (valueType)
            d.bits |= 1;
        if (t.kind == TypeKind::Enum)
            d.bits |= 2;
        TypeRec rec;
        if (const Primitive* p = PrimitiveByFullName(d.fullName)) {
            rec.kind = p->kind;
        } else {
            rec.kind = valueType ? 0x11 : 0x12;
            rec.data = index;
        }
        d.byvalType = P.InternType(rec);
        rec.byRef = true;
        d.byrefType = P.InternType(rec);
        if (t.kind == TypeKind::Interface)
            d.attrs |= 0xa0;
    }

    struct Ctx {
        int32_t typeDef = -1;
        int32_t methodContainer = -1;
        std::string ns; // used when there is no enclosing type
        const std::vector<std::string>* usings = nullptr; // when there is no enclosing type
    };

    std::vector<std::string> ContextPrefixes(const Ctx& ctx) const
    {
        std::vector<std::string> prefixes;
        std::string ns = ctx.ns;
        for (int32_t d = ctx.typeDef; d >= 0; d = P.typeDefs[d].declaring) {
            prefixes.push_back(P.typeDefs[d].key);
            ns = P.typeDefs[d].ns;
        }
        for (std::string n = ns; !n.empty();) {
            prefixes.push_back(n);
            size_t dot = n.rfind('.');
            n = dot == std::string::npos ? "" : n.substr(0, dot);
        }
        prefixes.push_back("");
        return prefixes;
    }

    int32_t FindTypeDef(const std::string& name, size_t arity, const Ctx& ctx) const
    {
        std::string last = name;
        if (arity)
            last += "`" + std::to_string(arity);
        if (last.rfind("global::", 0) == 0) {
            auto it = P.typeDefByKey.find(last.substr(8));
            return it == P.typeDefByKey.end() ? -1 : it->second;
        }
        for (const std::string& prefix : ContextPrefixes(ctx)) {
            auto it = P.typeDefByKey.find(prefix.empty() ? last : prefix + "." + last);
            if (it != P.typeDefByKey.end() && P.typeDefs[it->second].assembly <= P.currentAssembly)
                return it->second;
        }
        // Then the namespaces of "using" lines, which must not disagree.
        int32_t found = -1;
        for (const std::string& ns : Usings(ctx)) {
            auto it = P.typeDefByKey.find(ns + "." + last);
            if (it == P.typeDefByKey.end() || P.typeDefs[it->second].assembly > P.currentAssembly || it->second == found)
                continue;
            if (found >= 0)
                return kAmbiguous - found;
            found = it->second;
        }
        return found;
    }

    static constexpr int32_t kAmbiguous = -1000000;

    const std::vector<std::string>& Usings(const Ctx& ctx) const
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

    int32_t ResolveType(const TypeRef& ref, const Ctx& ctx)
    {
        int32_t t = ResolveBase(ref, ctx);
        for (int s : ref.suffixes) {
            TypeRec r;
            r.data = t;
            if (s == 0) {
                r.kind = 0x0f;
            } else if (s == 1) {
                r.kind = 0x1d;
            } else {
                r.kind = 0x14;
                r.rank = static_cast<uint8_t>(s);
            }
            if (P.types[t].kind == 0x01 && s != 0)
                throw DeclError(ref.pos, "an array of void");
            t = P.InternType(r);
        }
        return t;
    }

    int32_t ResolveBase(const TypeRef& ref, const Ctx& ctx)
    {
        if (ref.args.empty()) {
            if (const Primitive* p = PrimitiveByKeyword(ref.name)) {
                TypeRec r;
                r.kind = p->kind;
                return P.InternType(r);
            }
            if (ref.name.find('.') == std::string::npos) {
                if (ctx.methodContainer >= 0) {
                    const auto& c = P.containers[ctx.methodContainer];
                    for (size_t i = 0; i < c.names.size(); ++i)
                        if (c.names[i] == ref.name)
                            return P.InternType(TypeRec{0x1e, c.paramStart + static_cast<int32_t>(i)});
                }
                // The type's own container holds the parameters of the types it is nested in.
                if (ctx.typeDef >= 0 && P.typeDefs[ctx.typeDef].genericContainer >= 0) {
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
        if (def <= kAmbiguous) {
            int32_t other = kAmbiguous - def;
            throw DeclError(ref.pos, "type '" + ref.name + "' is ambiguous: it names '" + P.typeDefs[other].fullName +
                                         "' and another type through the 'using' lines");
        }
        if (def < 0 && ref.args.empty())
            for (size_t arity = 1; arity <= 8 && def < 0; ++arity)
                if (int32_t generic = FindTypeDef(ref.name, arity, ctx); generic >= 0)
                    throw DeclError(ref.pos, "generic type '" + P.typeDefs[generic].fullName + "' used without its arguments");
        if (def < 0) {
            if (!ref.args.empty() && FindTypeDef(ref.name, 0, ctx) >= 0)
                throw DeclError(ref.pos, "type '" + ref.name + "' is not generic with " + std::to_string(ref.args.size()) + " argument(s)");
            // "Outer.Inner" where Outer is generic: the outer's arguments are missing.
            if (size_t dot = ref.name.rfind('.'); dot != std::string::npos)
                for (size_t arity = 1; arity <= 8; ++arity)
                    if (int32_t outer = FindTypeDef(ref.name.substr(0, dot), arity, ctx); outer >= 0 &&
                        P.typeDefByKey.count(P.typeDefs[outer].key + "." + ref.name.substr(dot + 1)))
                        throw DeclError(ref.pos, "generic type '" + P.typeDefs[outer].fullName + "' used without its arguments");
            throw DeclError(ref.pos, "unknown type '" + ref.name + (ref.args.empty() ? "" : "<...>") + "'");
        }
        if (size_t outer = OuterArity(def); outer > 0)
            return ResolveImpliedNested(ref, def, outer, ctx);
        if (ref.args.empty()) {
            if (P.typeDefs[def].IsGenericDefinition())
                throw DeclError(ref.pos, "generic type '" + P.typeDefs[def].fullName + "' used without its arguments");
            return P.typeDefs[def].byvalType;
        }
        std::vector<int32_t> args;
        for (auto& a : ref.args) {
            int32_t at = ResolveType(a, ctx);
            if (P.types[at].kind == 0x01)
                throw DeclError(a.pos, "void is not a generic argument");
            args.push_back(at);
        }
        int32_t gc = P.InternGenericClass(def, P.InternInst(args));
        return P.genericClasses[gc].typeRec;
    }

    // Parameters a type takes from the types it is nested in.
    size_t OuterArity(int32_t def) const
    {
        const TypeDefRec& d = P.typeDefs[def];
        if (d.genericContainer < 0)
            return 0;
        return P.containers[d.genericContainer].names.size() - d.decl->genericParams.size();
    }

    std::vector<int32_t> ResolveArgs(const std::vector<TypeRef>& refs, size_t from, size_t count, const Ctx& ctx)
    {
        std::vector<int32_t> args;
        for (size_t i = from; i < from + count; ++i) {
            int32_t at = ResolveType(refs[i], ctx);
            if (P.types[at].kind == 0x01)
                throw DeclError(refs[i].pos, "void is not a generic argument");
            args.push_back(at);
        }
        return args;
    }

    // A nested type of a generic type named by its own name: inside the enclosing type it stands for the
    // instance over the enclosing type's parameters (as the context sees them), then its own arguments.
    int32_t ResolveImpliedNested(const TypeRef& ref, int32_t def, size_t outer, const Ctx& ctx)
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

    static bool IsNestedForm(const TypeRef& ref)
    {
        size_t parts = static_cast<size_t>(std::count(ref.name.begin(), ref.name.end(), '.')) + 1;
        return ref.argGroups.size() > 1 || (ref.argGroups.size() == 1 && ref.argGroups[0].first < parts);
    }

    // "Outer<A>.Inner" and "Outer<A>.Inner<B>": the outer instance's arguments, then each nested type's own.
    int32_t ResolveNestedForm(const TypeRef& ref, const Ctx& ctx)
    {
        std::vector<std::string> parts;
        for (size_t start = 0;;) {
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
        for (size_t i = groups[0].first; i < parts.size(); ++i) {
            size_t arity = 0;
            if (group < groups.size() && groups[group].first == i + 1)
                arity = groups[group++].second;
            auto it = P.typeDefByKey.find(P.typeDefs[cur].key + "." + parts[i] + (arity ? "`" + std::to_string(arity) : ""));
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

    int32_t WithAttrs(int32_t t, uint16_t attrs, bool byRef = false)
    {
        TypeRec r = P.types[t];
        r.attrs = attrs;
        r.byRef = r.byRef || byRef;
        return P.InternType(r);
    }

    void ResolveHeader(int32_t index)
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
        auto defaultBase = [&](const char* name) -> int32_t {
            auto it = P.typeDefByKey.find(name);
            if (it == P.typeDefByKey.end() || it->second == index)
                return -1;
            return P.typeDefs[it->second].byvalType;
        };
        if (t.kind == TypeKind::Class) {
            if (!t.bases.empty() && t.bases[0].name[0] != '?') {
                int32_t b = ResolveType(t.bases[0], ctx);
                int32_t bdef = P.DefOfType(b);
                if (bdef >= 0 && !P.typeDefs[bdef].IsInterface() && P.types[b].kind != 0x11) {
                    if (P.typeDefs[bdef].decl->modifiers & ModSealed)
                        throw DeclError(t.bases[0].pos, "'" + d.fullName + "' cannot derive from sealed type '" + P.typeDefs[bdef].fullName + "'");
                    if (P.typeDefs[bdef].decl->kind != TypeKind::Class)
                        throw DeclError(t.bases[0].pos, "'" + d.fullName + "' cannot derive from '" + P.typeDefs[bdef].fullName + "'");
                    for (int32_t a = bdef; a >= 0;) {
                        if (a == index)
                            throw DeclError(t.pos, "'" + d.fullName + "' derives from itself");
                        int32_t pt = P.typeDefs[a].parentType;
                        a = pt >= 0 ? P.DefOfType(pt) : -1;
                    }
                    d.parentType = b;
                    first = 1;
                } else if (P.types[b].kind == 0x1c) {
                    d.parentType = defaultBase("System.Object");
                    first = 1;
                } else if (bdef < 0 || P.types[b].kind == 0x11 || P.types[b].kind < 0x0f) {
                    throw DeclError(t.bases[0].pos, "'" + d.fullName + "' cannot derive from '" + t.bases[0].name + "'");
                }
            }
            if (first == 0)
                d.parentType = defaultBase("System.Object");
        } else if (t.kind == TypeKind::Struct) {
            d.parentType = defaultBase("System.ValueType");
        } else if (t.kind == TypeKind::Enum) {
            d.parentType = defaultBase("System.Enum");
        } else if (t.kind == TypeKind::Delegate) {
            d.parentType = defaultBase("System.MulticastDelegate");
        }
        for (size_t i = first; i < t.bases.size(); ++i) {
            const TypeRef& ref = t.bases[i];
            if (ref.name[0] == '?') {
                // Interfaces the language adds (iterators) when the program declares them.
                auto it = P.typeDefByKey.find(ref.name.substr(1));
                if (it != P.typeDefByKey.end())
                    d.interfaces.push_back(P.typeDefs[it->second].byvalType);
                continue;
            }
            int32_t b = ResolveType(ref, ctx);
            int32_t bdef = P.DefOfType(b);
            if (bdef < 0 || !P.typeDefs[bdef].IsInterface())
                throw DeclError(ref.pos, "'" + ref.name + "' is not an interface" + (i == 0 ? "" : "; a base class comes first"));
            d.interfaces.push_back(b);
        }
        if (t.kind == TypeKind::Enum) {
            int32_t u = ResolveType(t.enumUnderlying.name.empty() ? TypeRef{t.pos, "int", {}, {}} : t.enumUnderlying, ctx);
            uint8_t k = P.types[u].kind;
            if (k < 0x04 || k > 0x0b)
                if (k != 0x02 && k != 0x03)
                    throw DeclError(t.enumUnderlying.pos, "an enum's underlying type is an integer type");
            d.elementType = u;
        } else {
            d.elementType = d.byvalType;
        }
    }

    // The interface an explicit implementation names (in its type's terms), or -1 when it names none.
    int32_t ExplicitInterface(const TypeRef& ref, const Ctx& ctx)
    {
        if (ref.name.empty())
            return -1;
        int32_t iface = ResolveType(ref, ctx);
        int32_t def = P.DefOfType(iface);
        if (def < 0 || P.types[iface].kind == 0x11 || !P.typeDefs[def].IsInterface())
            throw DeclError(ref.pos, "'" + SourceTypeName(iface) + "' is not an interface");
        return iface;
    }

    // "Ns.Outer.IFace<Arg,Other>.Member": the interface's full name (nesting with '.', no arity
    // suffixes), arguments by their full names, no spaces.
    std::string ExplicitName(int32_t iface, const std::string& member) const { return SourceTypeName(iface) + "." + member; }

    std::string SourceTypeName(int32_t t) const
    {
        const TypeRec& r = P.types[t];
        std::string suffix = r.byRef ? "&" : "";
        auto defName = [&](int32_t def, const std::vector<int32_t>* args) {
            std::vector<int32_t> chain;
            for (int32_t c = def; c >= 0; c = P.typeDefs[c].declaring)
                chain.insert(chain.begin(), c);
            std::string name = P.typeDefs[chain.front()].ns;
            size_t used = 0;
            for (int32_t c : chain) {
                const TypeDefRec& cd = P.typeDefs[c];
                name += (name.empty() ? "" : ".") + cd.decl->name;
                size_t own = cd.decl->genericParams.size();
                if (args && own && used + own <= args->size()) {
                    name += "<";
                    for (size_t i = 0; i < own; ++i)
                        name += (i ? "," : "") + SourceTypeName((*args)[used + i]);
                    name += ">";
                }
                used += own;
            }
            return name;
        };
        switch (r.kind) {
        case 0x11: case 0x12: return defName(r.data, nullptr) + suffix;
        case 0x15: {
            const GenericClassRec& g = P.genericClasses[r.data];
            return defName(g.typeDef, &P.genericInsts[g.classInst]) + suffix;
        }
        case 0x1d: return SourceTypeName(r.data) + "[]" + suffix;
        case 0x14: return SourceTypeName(r.data) + "[" + std::string(r.rank - 1, ',') + "]" + suffix;
        case 0x0f: return SourceTypeName(r.data) + "*" + suffix;
        default: return P.TypeFullName(t);
        }
    }

    void ResolveMembers(int32_t index)
    {
        TypeDefRec& d = P.typeDefs[index];
        TypeDecl& t = *d.decl;
        Ctx ctx{index, -1, {}, nullptr};
        bool isInterface = d.IsInterface();
        std::set<std::string> memberNames;

        d.fieldStart = static_cast<int32_t>(P.fields.size());
        for (auto& f : t.fields) {
            if (!memberNames.insert(f.name).second)
                throw DeclError(f.pos, "field '" + f.name + "' declared twice in '" + d.fullName + "'");
            if (isInterface)
                throw DeclError(f.pos, "an interface cannot hold field '" + f.name + "'");
            FieldRec rec;
            rec.decl = &f;
            rec.typeDef = index;
            rec.name = f.name;
            rec.cppName = FieldCppName(f.name);
            uint16_t attrs = AccessFlags(f.modifiers, false);
            if (f.modifiers & (ModStatic | ModThreadStatic))
                attrs |= 0x10;
            if (f.modifiers & ModReadonly)
                attrs |= 0x20;
            if (f.modifiers & ModConst)
                attrs |= 0x10 | 0x40;
            if (f.value.kind != Constant::None)
                attrs |= 0x8000;
            if (f.specialName)
                attrs |= 0x600;
            if (d.IsEnum() && !(attrs & 0x10) && !f.specialName)
                throw DeclError(f.pos, "an enum holds only its members");
            rec.attrs = attrs;
            rec.threadStatic = f.modifiers & ModThreadStatic;
            int32_t ft = ResolveType(f.type, ctx);
            if (P.types[ft].kind == 0x01)
                throw DeclError(f.type.pos, "field '" + f.name + "' cannot be void");
            rec.typeRec = WithAttrs(ft, attrs);
            if (f.value.kind != Constant::None)
                P.fieldDefaults.push_back(MakeDefault(static_cast<int32_t>(P.fields.size()), ft, f.value, f.pos));
            P.fields.push_back(rec);
            d.fields.push_back(static_cast<int32_t>(P.fields.size()) - 1);
        }

        d.methodStart = static_cast<int32_t>(P.methods.size());
        // An explicit implementation's managed name is its interface's full name with the arguments,
        // then the method: "System.Collections.Generic.ICollection<T>.Add".
        std::vector<int32_t> explicitOf;
        std::vector<std::string> managedNames;
        for (auto& m : t.methods) {
            int32_t iface = ExplicitInterface(m.explicitInterface, ctx);
            explicitOf.push_back(iface);
            managedNames.push_back(iface >= 0 ? ExplicitName(iface, m.name) : m.name);
        }
        for (auto& m : t.methods) {
            MethodRec rec;
            rec.decl = &m;
            rec.typeDef = index;
            size_t ordinal = static_cast<size_t>(&m - t.methods.data());
            rec.name = managedNames[ordinal];
            rec.explicitInterface = explicitOf[ordinal];
            uint32_t mods = m.modifiers;
            bool isCtor = m.name == ".ctor" || m.name == ".cctor";
            if (isInterface) {
                if (mods & ModStatic)
                    throw DeclError(m.pos, "interface method '" + m.name + "' cannot be static");
                mods |= ModAbstract | ModVirtual | ModPublic;
            }
            if ((mods & ModStatic) && (mods & (ModVirtual | ModOverride | ModAbstract)))
                throw DeclError(m.pos, "static method '" + m.name + "' cannot be virtual, override or abstract");
            if ((mods & ModAbstract) && !isInterface && !(d.attrs & 0x80))
                throw DeclError(m.pos, "abstract method '" + m.name + "' in type '" + d.fullName + "', which is not abstract");
            if ((mods & ModAbstract) && (mods & ModInternalCall))
                throw DeclError(m.pos, "method '" + m.name + "' cannot be both abstract and an internal call");
            if ((mods & ModSealed) && !(mods & ModOverride))
                throw DeclError(m.pos, "only an override can be sealed ('" + m.name + "')");
            if (isCtor && (mods & (ModVirtual | ModOverride | ModAbstract)))
                throw DeclError(m.pos, "a constructor cannot be virtual, override or abstract");
            if (d.IsValueType() && (mods & (ModVirtual | ModAbstract)) && !(mods & ModOverride))
                throw DeclError(m.pos, "a struct's method '" + m.name + "' cannot be virtual");
            if (m.name == ".ctor" && d.IsValueType() && m.params.empty())
                throw DeclError(m.pos, "a struct cannot declare a parameterless constructor");
            bool explicitImpl = rec.explicitInterface >= 0;
            if (explicitImpl && (mods & (ModStatic | ModAbstract | ModOverride)))
                throw DeclError(m.pos, "explicit implementation '" + rec.name + "' cannot be static, abstract or override");
            if (explicitImpl)
                mods = (mods & ~(ModPublic | ModProtected | ModInternal)) | ModPrivate;
            uint16_t flags = AccessFlags(mods, isInterface) | 0x80;
            if (explicitImpl)
                flags |= 0x40 | 0x20 | 0x100;
            if (mods & ModStatic)
                flags |= 0x10;
            if (mods & (ModVirtual | ModOverride | ModAbstract))
                flags |= 0x40;
            if ((mods & (ModVirtual | ModAbstract)) && !(mods & ModOverride))
                flags |= 0x100;
            if (mods & ModSealed)
                flags |= 0x20;
            if (mods & ModAbstract)
                flags |= 0x400;
            if (m.specialName)
                flags |= 0x800;
            if (isCtor)
                flags |= 0x1000;
            rec.flags = flags;
            if (mods & ModInternalCall)
                rec.iflags |= 0x1000;
            if (m.name == ".cctor")
                d.bits |= 8;
            if (rec.name == "Finalize" && (mods & ModOverride) && m.params.empty())
                d.bits |= 4;
            Ctx mctx = ctx;
            if (!m.genericParams.empty()) {
                rec.genericContainer = static_cast<int32_t>(P.containers.size());
                GenericContainerRec c;
                c.owner = static_cast<int32_t>(P.methods.size());
                c.isMethod = true;
                c.paramStart = static_cast<int32_t>(P.genericParams.size());
                c.names = m.genericParams;
                for (size_t i = 0; i < m.genericParams.size(); ++i)
                    P.genericParams.push_back({rec.genericContainer, static_cast<int32_t>(i), m.genericParams[i]});
                P.containers.push_back(c);
                mctx.methodContainer = rec.genericContainer;
            }
            rec.returnType = ResolveType(m.returnType, mctx);
            for (auto& p : m.params) {
                ParamRec pr;
                pr.name = p.name;
                pr.decl = &p;
                int32_t pt = ResolveType(p.type, mctx);
                if (P.types[pt].kind == 0x01)
                    throw DeclError(p.type.pos, "parameter '" + p.name + "' cannot be void");
                uint16_t pattrs = p.out ? 0x2 : 0;
                if (p.defaultValue.kind != Constant::None)
                    pattrs |= 0x1000 | 0x10;
                for (auto& a : p.attributes)
                    if (a.type.name == "Optional" || a.type.name == "System.Runtime.InteropServices.Optional")
                        pattrs |= 0x10; // optional without a default value
                pr.typeRec = WithAttrs(pt, pattrs, p.byRef);
                rec.params.push_back(pr);
            }
            if (mods & ModIterator) {
                int32_t r = P.DefOfType(rec.returnType);
                bool ok = P.types[rec.returnType].kind == 0x1c ||
                          (r >= 0 && (P.typeDefs[r].fullName == "System.Collections.IEnumerator" ||
                                      P.typeDefs[r].fullName == "System.Collections.IEnumerable"));
                if (!ok)
                    throw DeclError(m.returnType.pos, "iterator method '" + m.name + "' returns IEnumerator, IEnumerable or object");
            }
            // The name carries the parameters, so adding an overload renames no existing method.
            std::string base = d.cppName + "_" + Sanitize(rec.name[0] == '.' ? rec.name.substr(1) : rec.name);
            for (auto& p : rec.params)
                base += "_" + P.ArgShortName(p.typeRec);
            base = CollapseUnderscores(base);
            for (int32_t other : d.methods)
                if (P.methods[other].cppName == base)
                    throw DeclError(m.pos, "method '" + rec.name + "' declared twice with the same parameters in '" + d.fullName + "'");
            rec.cppName = base;
            if (mods & ModInternalCall) {
                rec.body = MethodRec::InternalCallWrapper;
                std::string name = d.fullName + "::" + rec.name + "(";
                for (size_t i = 0; i < rec.params.size(); ++i)
                    name += (i ? "," : "") + P.TypeFullName(rec.params[i].typeRec);
                rec.internalCallName = name + ")";
            } else if (mods & ModIterator) {
                rec.body = MethodRec::IteratorStart;
            } else if (m.iteratorClass == "<plumbing>") {
                rec.body = MethodRec::IteratorPlumbing;
            } else if (!(mods & ModAbstract)) {
                rec.body = MethodRec::HandWritten;
            }
            P.methods.push_back(rec);
            d.methods.push_back(static_cast<int32_t>(P.methods.size()) - 1);
        }
        auto relative = [&](const std::string& name) -> int32_t {
            for (size_t i = 0; i < d.methods.size(); ++i)
                if (P.methods[d.methods[i]].name == name)
                    return static_cast<int32_t>(i);
            return -1;
        };
        d.propertyStart = static_cast<int32_t>(P.properties.size());
        for (auto& p : t.properties) {
            // An explicit property is "Interface<Args>.Name"; its accessors "Interface<Args>.get_Name".
            int32_t iface = ExplicitInterface(p.explicitInterface, ctx);
            auto named = [&](const std::string& name) { return iface >= 0 ? ExplicitName(iface, name) : name; };
            PropertyRec rec;
            rec.name = named(p.name);
            if (!memberNames.insert(rec.name).second)
                throw DeclError(p.pos, "member '" + rec.name + "' declared twice in '" + d.fullName + "'");
            rec.get = p.hasGet ? relative(named("get_" + p.name)) : -1;
            rec.set = p.hasSet ? relative(named("set_" + p.name)) : -1;
            P.properties.push_back(rec);
        }
        d.eventStart = static_cast<int32_t>(P.events.size());
        for (auto& e : t.events) {
            if (!memberNames.insert(e.name).second)
                throw DeclError(e.pos, "member '" + e.name + "' declared twice in '" + d.fullName + "'");
            EventRec rec;
            rec.name = e.name;
            rec.typeRec = ResolveType(e.type, ctx);
            rec.add = relative("add_" + e.name);
            rec.remove = relative("remove_" + e.name);
            P.events.push_back(rec);
        }
        if (d.IsValueType()) {
            bool blittable = true;
            for (int32_t f : d.fields) {
                const FieldRec& fr = P.fields[f];
                if (fr.IsStatic())
                    continue;
                uint8_t k = P.types[fr.typeRec].kind;
                if (!((k >= 0x04 && k <= 0x0d) || k == 0x18 || k == 0x19 ||
                      (k == 0x11 && (P.typeDefs[P.types[fr.typeRec].data].bits & 16))))
                    blittable = false;
            }
            if (blittable)
                d.bits |= 16;
        }
    }

    DefaultValueRec MakeDefault(int32_t owner, int32_t type, const Constant& c, const SourcePos& pos)
    {
        DefaultValueRec rec;
        rec.owner = owner;
        int32_t kindType = type;
        int32_t def = P.DefOfType(type);
        if (P.types[type].kind == 0x11 && def >= 0 && P.typeDefs[def].IsEnum())
            kindType = P.typeDefs[def].elementType;
        rec.typeRec = kindType;
        uint8_t kind = P.types[kindType].kind;
        auto put = [&](uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                rec.data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto needInt = [&](int64_t lo, int64_t hi) {
            if (c.kind != Constant::Integer && c.kind != Constant::Char && c.kind != Constant::Bool)
                throw DeclError(pos, "constant does not fit type '" + P.TypeFullName(type) + "'");
            if (c.integer < lo || c.integer > hi)
                throw DeclError(pos, "constant " + std::to_string(c.integer) + " out of range for '" + P.TypeFullName(type) + "'");
        };
        switch (kind) {
        case 0x02: if (c.kind != Constant::Bool) throw DeclError(pos, "a bool constant is true or false"); put(c.integer, 1); break;
        case 0x03: needInt(0, 0xffff); put(c.integer, 2); break;
        case 0x04: needInt(-128, 127); put(c.integer, 1); break;
        case 0x05: needInt(0, 255); put(c.integer, 1); break;
        case 0x06: needInt(-32768, 32767); put(c.integer, 2); break;
        case 0x07: needInt(0, 65535); put(c.integer, 2); break;
        case 0x08: needInt(INT32_MIN, INT32_MAX); put(static_cast<uint64_t>(c.integer), 4); break;
        case 0x09: needInt(0, UINT32_MAX); put(static_cast<uint64_t>(c.integer), 4); break;
        case 0x0a: case 0x0b: needInt(INT64_MIN, INT64_MAX); put(static_cast<uint64_t>(c.integer), 8); break;
        case 0x0c: case 0x0d: {
            if (c.kind != Constant::Float && c.kind != Constant::Integer)
                throw DeclError(pos, "constant does not fit type '" + P.TypeFullName(type) + "'");
            double v = c.kind == Constant::Float ? c.real : static_cast<double>(c.integer);
            if (kind == 0x0c) {
                float f = static_cast<float>(v);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                put(bits, 4);
            } else {
                uint64_t bits;
                std::memcpy(&bits, &v, 8);
                put(bits, 8);
            }
            break;
        }
        case 0x0e:
            if (c.kind == Constant::Null)
                break;
            if (c.kind != Constant::String)
                throw DeclError(pos, "a string constant is text in quotes or null");
            put(c.text.size(), 4);
            rec.data.insert(rec.data.end(), c.text.begin(), c.text.end());
            break;
        default:
            if (c.kind != Constant::Null || !P.IsReferenceType(type))
                throw DeclError(pos, "type '" + P.TypeFullName(type) + "' cannot hold a constant");
        }
        return rec;
    }

    int32_t ResolveAttributeList(const std::vector<Attribute>& attrs, const Ctx& ctx)
    {
        if (attrs.empty())
            return 0;
        std::vector<AttributeUse> uses;
        for (auto& a : attrs) {
            int32_t def = FindTypeDef(a.type.name, 0, ctx);
            if (def < 0)
                def = FindTypeDef(a.type.name + "Attribute", 0, ctx);
            if (def < 0) {
                if (a.type.name == "Serializable" || a.type.name == "Optional")
                    continue; // carried by the type's or parameter's attribute flags when no such class is declared
                throw DeclError(a.pos, "unknown attribute '" + a.type.name + "'");
            }
            const TypeDefRec& ad = P.typeDefs[def];
            if (ad.decl->kind != TypeKind::Class || (ad.attrs & 0x80))
                throw DeclError(a.pos, "attribute '" + ad.fullName + "' is not a class that can be made");
            AttributeUse use;
            use.attributeType = def;
            for (int32_t m : ad.methods) {
                const MethodRec& mr = P.methods[m];
                if (mr.name != ".ctor" || mr.params.size() != a.args.size())
                    continue;
                bool fits = true;
                for (size_t i = 0; i < a.args.size() && fits; ++i) {
                    uint8_t k = P.types[mr.params[i].typeRec].kind;
                    Constant::Kind ck = a.args[i].kind;
                    if (ck == Constant::String)
                        fits = k == 0x0e;
                    else if (ck == Constant::Bool)
                        fits = k == 0x02;
                    else if (ck == Constant::Float)
                        fits = k == 0x0c || k == 0x0d;
                    else if (ck == Constant::Null)
                        fits = P.IsReferenceType(mr.params[i].typeRec);
                    else
                        fits = (k >= 0x03 && k <= 0x0d) || (k == 0x11 && P.typeDefs[P.types[mr.params[i].typeRec].data].IsEnum());
                }
                if (fits) {
                    use.ctorDef = m;
                    break;
                }
            }
            if (use.ctorDef < 0)
                throw DeclError(a.pos, "attribute '" + ad.fullName + "' has no constructor for " + std::to_string(a.args.size()) + " argument(s) of these kinds");
            use.args = a.args;
            for (size_t i = 0; i < a.args.size(); ++i) {
                use.argTypes.push_back(P.methods[use.ctorDef].params[i].typeRec);
                int32_t lit = -1;
                if (a.args[i].kind == Constant::String) {
                    lit = static_cast<int32_t>(P.literals.size());
                    P.literals.push_back({"", "", a.args[i].text, P.currentAssembly});
                }
                use.literals.push_back(lit);
            }
            uses.push_back(std::move(use));
        }
        if (uses.empty())
            return 0;
        P.attributeSets.push_back(std::move(uses));
        return static_cast<int32_t>(P.attributeSets.size()) - 1;
    }

    void ResolveAttributes(int32_t index)
    {
        TypeDefRec& d = P.typeDefs[index];
        Ctx ctx{index, -1, {}, nullptr};
        d.customAttribute = ResolveAttributeList(d.decl->attributes, ctx);
        for (int32_t f : d.fields)
            P.fields[f].customAttribute = ResolveAttributeList(P.fields[f].decl->attributes, ctx);
        for (int32_t m : d.methods) {
            MethodRec& mr = P.methods[m];
            mr.customAttribute = ResolveAttributeList(mr.decl->attributes, ctx);
            for (auto& p : mr.params)
                p.customAttribute = ResolveAttributeList(p.decl->attributes, ctx);
        }
        for (size_t i = 0; i < d.decl->properties.size(); ++i)
            P.properties[d.propertyStart + i].customAttribute = ResolveAttributeList(d.decl->properties[i].attributes, ctx);
        for (size_t i = 0; i < d.decl->events.size(); ++i)
            P.events[d.eventStart + i].customAttribute = ResolveAttributeList(d.decl->events[i].attributes, ctx);
    }

    void ResolveInstance(const InstanceDecl& inst)
    {
        Ctx ctx;
        ctx.ns = inst.ns;
        ctx.usings = &inst.usings;
        if (inst.method.empty()) {
            int32_t t = ResolveType(inst.type, ctx);
            if (P.types[t].kind != 0x15)
                throw DeclError(inst.pos, "'" + inst.type.name + "' is not a generic type instance");
            int32_t gc = P.types[t].data;
            if (!P.genericClasses[gc].closed)
                throw DeclError(inst.pos, "an instance names closed types only");
            int32_t shared = P.InternGenericClass(P.genericClasses[gc].typeDef, P.SharedInst(P.genericClasses[gc].classInst));
            P.genericClasses[shared].hasCode = true;
            for (int32_t m : P.typeDefs[P.genericClasses[gc].typeDef].methods) {
                if (P.methods[m].genericContainer >= 0)
                    continue;
                int32_t methodSpec = P.InternSpec(m, P.genericClasses[gc].classInst, -1);
                InstanceCallRec call;
                call.genericClass = gc;
                call.methodDef = m;
                call.owner = P.currentAssembly;
                call.name = CollapseUnderscores(P.genericClasses[gc].cppName + "_" + MethodShortCpp(m));
                call.tokenName = "kToken_" + call.name;
                call.bodyName = CollapseUnderscores(P.genericClasses[shared].cppName + "_" + MethodShortCpp(m));
                AddTokenName(call.tokenName, P.TokenOfSpec(methodSpec));
                if (P.methods[m].body != MethodRec::NoBody && !seenInstanceCalls.count(call.name)) {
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
        int32_t method = FindMethod(def, inst.method, inst.methodArgs.size(), inst.pos);
        std::vector<int32_t> args;
        for (auto& a : inst.methodArgs)
            args.push_back(ResolveType(a, ctx));
        int32_t classInst = P.types[t].kind == 0x15 ? P.genericClasses[P.types[t].data].classInst : -1;
        int32_t methodInst = P.InternInst(args);
        int32_t methodSpec = P.InternSpec(method, classInst, methodInst);
        std::string name = "kToken_" + (classInst >= 0 ? P.genericClasses[P.types[t].data].cppName : P.typeDefs[def].cppName) + "_" + MethodShortCpp(method);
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
    int32_t FindMethod(int32_t def, const std::string& name, size_t arity, const SourcePos& pos) const
    {
        int32_t method = -1;
        for (int32_t m : P.typeDefs[def].methods) {
            const MethodRec& mr = P.methods[m];
            size_t own = mr.genericContainer >= 0 ? P.containers[mr.genericContainer].names.size() : 0;
            if (mr.name != name || own != arity)
                continue;
            if (method >= 0)
                throw DeclError(pos, std::string(arity ? "generic " : "") + "method '" + name + "' is overloaded; instances of it are not supported");
            method = m;
        }
        if (method < 0)
            throw DeclError(pos, "type '" + P.typeDefs[def].fullName + "' has no " + (arity ? "generic " : "") + "method '" + name + "'" +
                                     (arity ? " with " + std::to_string(arity) + " type argument(s)" : ""));
        return method;
    }

    // Runtime generic context entries of a generic type and its generic methods, in the order written.
    void ResolveContexts(int32_t index)
    {
        TypeDefRec& d = P.typeDefs[index];
        if (!d.decl->context.empty()) {
            if (!d.IsGenericDefinition())
                throw DeclError(d.decl->context[0].pos, "type '" + d.fullName + "' is not generic; only generic types and methods have a context");
            Ctx ctx{index, -1, {}, nullptr};
            d.rgctxStart = static_cast<int32_t>(P.rgctxEntries.size());
            for (const ContextEntryDecl& e : d.decl->context)
                P.rgctxEntries.push_back(ResolveContextEntry(e, ctx));
            d.rgctxCount = static_cast<int32_t>(d.decl->context.size());
        }
        for (int32_t m : d.methods) {
            MethodRec& mr = P.methods[m];
            if (mr.decl->context.empty())
                continue;
            if (mr.genericContainer < 0)
                throw DeclError(mr.decl->context[0].pos, "method '" + mr.name + "' is not generic; list the entries its code needs on its type");
            if (mr.decl->context.size() > 0x7fff)
                throw DeclError(mr.decl->pos, "method '" + mr.name + "' has too many context entries");
            Ctx ctx{index, mr.genericContainer, {}, nullptr};
            mr.rgctxStart = static_cast<int32_t>(P.rgctxEntries.size());
            for (const ContextEntryDecl& e : mr.decl->context)
                P.rgctxEntries.push_back(ResolveContextEntry(e, ctx));
            mr.rgctxCount = static_cast<int32_t>(mr.decl->context.size());
        }
    }

    RgctxEntryRec ResolveContextEntry(const ContextEntryDecl& e, const Ctx& ctx)
    {
        int32_t t = ResolveType(e.type, ctx);
        if (e.kind != 3) {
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
            throw DeclError(e.pos, "a context method is a generic method or a method of a generic type instance ('" + e.method + "')");
        int32_t methodInst = -1;
        if (!e.methodArgs.empty()) {
            std::vector<int32_t> args;
            for (auto& a : e.methodArgs)
                args.push_back(ResolveType(a, ctx));
            methodInst = P.InternInst(args);
        }
        return {3, P.InternSpec(method, classInst, methodInst)};
    }

    // The generic parameters a type mentions.
    void ParamsIn(int32_t t, std::vector<int32_t>& out) const
    {
        const TypeRec& r = P.types[t];
        switch (r.kind) {
        case 0x13: case 0x1e: out.push_back(r.data); break;
        case 0x0f: case 0x1d: case 0x14: ParamsIn(r.data, out); break;
        case 0x15:
            for (int32_t a : P.genericInsts[P.genericClasses[r.data].classInst])
                ParamsIn(a, out);
            break;
        default: break;
        }
    }

    // A generic method instance inflates its context when it is made, so a method entry of a generic
    // method's context makes that instance at once. When the arguments can grow along a cycle of such
    // entries (M<T> naming M<T[]>), the chain never ends: refuse it. Generic parameters are the nodes;
    // each entry's argument for a parameter of the named method (or its class) gives an edge from every
    // parameter it mentions, growing unless the argument is that parameter itself.
    void CheckContextRecursion()
    {
        struct Edge {
            int32_t to;
            bool grows;
            int32_t method; // the method whose context holds the entry
        };
        std::map<int32_t, std::vector<Edge>> edges;
        for (size_t m = 0; m < P.methods.size(); ++m) {
            const MethodRec& mr = P.methods[m];
            for (int32_t e = mr.rgctxStart; e >= 0 && e < mr.rgctxStart + mr.rgctxCount; ++e) {
                if (P.rgctxEntries[e].kind != 3)
                    continue;
                const MethodSpecRec& named = P.methodSpecs[P.rgctxEntries[e].index];
                const MethodRec& target = P.methods[named.methodDef];
                auto add = [&](int32_t inst, int32_t container) {
                    if (inst < 0 || container < 0)
                        return;
                    const std::vector<int32_t>& args = P.genericInsts[inst];
                    for (size_t i = 0; i < args.size(); ++i) {
                        std::vector<int32_t> mentioned;
                        ParamsIn(args[i], mentioned);
                        uint8_t k = P.types[args[i]].kind;
                        for (int32_t q : mentioned)
                            edges[q].push_back({P.containers[container].paramStart + static_cast<int32_t>(i), k != 0x13 && k != 0x1e,
                                                static_cast<int32_t>(m)});
                    }
                };
                if (named.methodInst < 0)
                    continue; // a method of a generic class instance makes no context of its own
                add(named.methodInst, target.genericContainer);
                add(named.classInst, P.typeDefs[target.typeDef].genericContainer);
            }
        }
        auto reaches = [&](int32_t from, int32_t to) {
            std::set<int32_t> seen{from};
            std::vector<int32_t> work{from};
            while (!work.empty()) {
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
                if (e.grows && reaches(e.to, from)) {
                    const MethodRec& mr = P.methods[e.method];
                    throw DeclError(mr.decl->pos, "the context of '" + P.typeDefs[mr.typeDef].fullName + "." + mr.name +
                                                      "' names generic method instances whose arguments grow without end");
                }
    }

    // An instance named twice (in one assembly or two) gives its constants once.
    void AddTokenName(const std::string& name, uint32_t token)
    {
        for (auto& t : P.tokenNames)
            if (t.cppName == name)
                return;
        P.tokenNames.push_back({name, token, P.currentAssembly});
    }

    std::string MethodShortCpp(int32_t m) const
    {
        return P.methods[m].cppName.substr(P.typeDefs[P.methods[m].typeDef].cppName.size() + 1);
    }

    // Signature of a method as seen through a generic instance's arguments.
    std::vector<int32_t> Signature(int32_t m, const std::vector<int32_t>* classArgs)
    {
        std::vector<int32_t> sig;
        for (auto& p : P.methods[m].params)
            sig.push_back(P.Subst(WithAttrs(p.typeRec, 0, P.types[p.typeRec].byRef), classArgs, nullptr));
        return sig;
    }

    // The type and its bases, each with the generic instance it is seen through (-1 = none).
    std::vector<std::pair<int32_t, int32_t>> Ancestors(int32_t index)
    {
        std::vector<std::pair<int32_t, int32_t>> chain;
        int32_t cur = index, inst = -1;
        while (cur >= 0 && chain.size() < 256) {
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

    void BuildVTable(int32_t index)
    {
        TypeDefRec& d = P.typeDefs[index];
        if (d.vtableDone)
            return;
        if (d.vtableBusy)
            throw DeclError(d.decl->pos, "'" + d.fullName + "' derives from itself");
        d.vtableBusy = true;
        if (d.IsInterface()) {
            uint16_t slot = 0;
            for (int32_t m : d.methods)
                if (P.methods[m].flags & 0x40) {
                    P.methods[m].slot = slot++;
                    d.vtable.push_back({m, -1});
                }
            d.vtableDone = true;
            return;
        }
        const std::vector<int32_t>* parentArgs = nullptr;
        int32_t parentInst = -1;
        if (d.parentType >= 0) {
            int32_t pdef = P.DefOfType(d.parentType);
            BuildVTable(pdef);
            TypeDefRec& pd = P.typeDefs[pdef];
            d.vtable = pd.vtable;
            if (P.types[d.parentType].kind == 0x15) {
                parentInst = P.genericClasses[P.types[d.parentType].data].classInst;
                parentArgs = &P.genericInsts[parentInst];
                for (auto& e : d.vtable)
                    if (P.typeDefs[P.methods[e.methodDef].typeDef].IsGenericDefinition() && e.classInst < 0)
                        e.classInst = parentInst;
                for (auto& io : pd.interfaceOffsets)
                    d.interfaceOffsets.push_back({P.Subst(io.first, parentArgs, nullptr), io.second});
            } else {
                d.interfaceOffsets = pd.interfaceOffsets;
            }
        }
        std::vector<std::pair<VEntry, VEntry>> replaced;
        for (int32_t m : d.methods) {
            MethodRec& mr = P.methods[m];
            const MethodDecl& md = *mr.decl;
            if (!(mr.flags & 0x40))
                continue;
            if (md.modifiers & ModOverride) {
                std::vector<int32_t> sig = Signature(m, nullptr);
                int found = -1;
                for (size_t s = 0; s < d.vtable.size(); ++s) {
                    const VEntry& e = d.vtable[s];
                    const MethodRec& cand = P.methods[e.methodDef];
                    if (cand.name != mr.name)
                        continue;
                    const std::vector<int32_t>* args = e.classInst >= 0 ? &P.genericInsts[e.classInst] : nullptr;
                    // The first match is the method's own slot; later ones are interface slots.
                    if (Signature(e.methodDef, args) == sig) {
                        found = static_cast<int>(s);
                        break;
                    }
                }
                if (found < 0)
                    throw DeclError(md.pos, "'" + d.fullName + "." + mr.name + "' is marked override but there is no virtual method to override");
                if (P.methods[d.vtable[found].methodDef].flags & 0x20)
                    throw DeclError(md.pos, "'" + d.fullName + "." + mr.name + "' overrides a sealed method");
                replaced.push_back({d.vtable[found], {m, -1}});
                d.vtable[found] = {m, -1};
                mr.slot = static_cast<uint16_t>(found);
            } else {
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
        std::function<void(int32_t)> add = [&](int32_t it) {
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
        for (int32_t m : d.methods) {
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
        for (int32_t it : all) {
            bool inherited = false;
            for (auto& io : d.interfaceOffsets)
                inherited |= io.first == it;
            if (inherited)
                continue;
            int32_t idef = P.DefOfType(it);
            const std::vector<int32_t> iargs = P.ClassArgs(it);
            int32_t offset = static_cast<int32_t>(d.vtable.size());
            d.interfaceOffsets.push_back({it, offset});
            for (const VEntry& ie : P.typeDefs[idef].vtable) {
                std::vector<int32_t> sig = Signature(ie.methodDef, iargs.empty() ? nullptr : &iargs);
                const std::string& name = P.methods[ie.methodDef].name;
                // An explicit implementation of this very interface instance wins; then the first
                // method of that name and parameters in the class or its bases.
                VEntry impl;
                for (int32_t m : d.methods)
                    if (P.methods[m].explicitInterface == it && P.methods[m].decl->name == name && Signature(m, nullptr) == sig) {
                        impl = {m, -1};
                        usedExplicit.insert(m);
                    }
                for (auto& [c, cinst] : Ancestors(index)) {
                    if (impl.methodDef >= 0)
                        break;
                    const std::vector<int32_t>* cargs = cinst >= 0 ? &P.genericInsts[cinst] : nullptr;
                    for (int32_t m : P.typeDefs[c].methods) {
                        const MethodRec& mr = P.methods[m];
                        if (mr.name == name && !(mr.flags & 0x10) && Signature(m, cargs) == sig) {
                            impl = {m, cinst};
                            break;
                        }
                    }
                }
                if (impl.methodDef < 0) {
                    if (abstractType)
                        throw DeclError(d.decl->pos, "abstract type '" + d.fullName + "' must still declare '" + name + "' of interface '" + P.typeDefs[idef].fullName + "'");
                    throw DeclError(d.decl->pos, "'" + d.fullName + "' does not implement '" + P.typeDefs[idef].fullName + "." + name + "'");
                }
                MethodRec& mr = P.methods[impl.methodDef];
                if (!(mr.flags & 0x40) && mr.typeDef == index) {
                    mr.flags |= 0x40 | 0x20 | 0x100;
                    mr.slot = static_cast<uint16_t>(d.vtable.size());
                }
                d.vtable.push_back(impl);
            }
        }
        for (int32_t m : d.methods)
            if (P.methods[m].explicitInterface >= 0 && !usedExplicit.count(m))
                throw DeclError(P.methods[m].decl->pos, "interface '" + SourceTypeName(P.methods[m].explicitInterface) + "' has no method '" +
                                                            P.methods[m].decl->name + "' with these parameters");
        if (!abstractType)
            for (auto& e : d.vtable)
                if (P.methods[e.methodDef].flags & 0x400)
                    throw DeclError(d.decl->pos, "'" + d.fullName + "' does not implement abstract method '" +
                                                     P.typeDefs[P.methods[e.methodDef].typeDef].fullName + "." + P.methods[e.methodDef].name + "'");
        if (d.vtable.size() > 0xfffe)
            throw DeclError(d.decl->pos, "'" + d.fullName + "' has too many virtual methods");
        d.vtableBusy = false;
        d.vtableDone = true;
    }

    int32_t InvokerFor(int32_t m, const std::vector<int32_t>* classArgs, const std::vector<int32_t>* methodArgs)
    {
        const MethodRec& mr = P.methods[m];
        InvokerRec inv;
        inv.isStatic = mr.flags & 0x10;
        auto norm = [&](int32_t t) -> std::string {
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
        inv.returnIsReference = P.IsReferenceType(rt) || P.types[rt].kind == 0x0f;
        if (P.types[rt].kind == 0x01)
            inv.returnCpp = "void";
        inv.key = std::string(inv.isStatic ? "S" : "I") + ":" + inv.returnCpp + (inv.returnIsReference ? "&" : "") + ":";
        for (auto& p : mr.params) {
            inv.paramCpp.push_back(norm(p.typeRec));
            inv.key += inv.paramCpp.back() + ",";
        }
        auto it = P.invokerByKey.find(inv.key);
        if (it != P.invokerByKey.end())
            return it->second;
        int32_t index = static_cast<int32_t>(P.invokers.size());
        P.invokerByKey[inv.key] = index;
        P.invokers.push_back(inv);
        return index;
    }

    void AssignCode()
    {
        for (size_t i = 0; i < P.methods.size(); ++i) {
            MethodRec& mr = P.methods[i];
            const TypeDefRec& d = P.typeDefs[mr.typeDef];
            if (mr.body == MethodRec::NoBody || d.IsGenericDefinition() || mr.genericContainer >= 0)
                continue;
            mr.methodIndex = static_cast<int32_t>(P.methodPointers.size());
            P.methodPointers.push_back(static_cast<int32_t>(i));
            mr.invokerIndex = InvokerFor(static_cast<int32_t>(i), nullptr, nullptr);
        }
        for (size_t g = 0; g < P.genericClasses.size(); ++g) {
            if (!P.genericClasses[g].hasCode)
                continue;
            int32_t def = P.genericClasses[g].typeDef;
            for (int32_t m : P.typeDefs[def].methods) {
                if (P.methods[m].body == MethodRec::NoBody || P.methods[m].genericContainer >= 0)
                    continue;
                GenericMethodCode code;
                code.methodDef = m;
                code.classInst = P.genericClasses[g].classInst;
                code.owner = P.genericClasses[g].owner;
                pendingMethodCode.push_back(code);
            }
        }
        std::set<int32_t> seen;
        for (auto& code : pendingMethodCode) {
            code.methodSpec = P.InternSpec(code.methodDef, code.classInst, code.methodInst);
            if (!seen.insert(code.methodSpec).second)
                continue;
            const std::vector<int32_t>* cargs = code.classInst >= 0 ? &P.genericInsts[code.classInst] : nullptr;
            const std::vector<int32_t>* margs = code.methodInst >= 0 ? &P.genericInsts[code.methodInst] : nullptr;
            code.invokerIndex = InvokerFor(code.methodDef, cargs, margs);
            code.pointerIndex = static_cast<int32_t>(P.genericMethodCode.size());
            int32_t def = P.methods[code.methodDef].typeDef;
            std::string owner = code.classInst >= 0 ? P.InstanceCppName(def, code.classInst) : P.typeDefs[def].cppName;
            code.cppName = owner + "_" + MethodShortCpp(code.methodDef);
            if (margs)
                for (int32_t a : *margs)
                    code.cppName += "_" + P.ArgShortName(a);
            code.cppName = CollapseUnderscores(code.cppName);
            P.genericMethodCode.push_back(code);
        }
    }

    void Flatten()
    {
        for (auto& d : P.typeDefs) {
            d.nestedStart = static_cast<int32_t>(P.nestedTypes.size());
            P.nestedTypes.insert(P.nestedTypes.end(), d.nested.begin(), d.nested.end());
            d.interfaceStart = static_cast<int32_t>(P.interfaceList.size());
            P.interfaceList.insert(P.interfaceList.end(), d.interfaces.begin(), d.interfaces.end());
            d.vtableStart = static_cast<int32_t>(P.vtableTokens.size());
            for (auto& e : d.vtable)
                P.vtableTokens.push_back(e.classInst >= 0 ? P.TokenOfSpec(P.InternSpec(e.methodDef, e.classInst, -1))
                                                          : P.TokenOfDef(e.methodDef));
            d.interfaceOffsetStart = static_cast<int32_t>(P.interfaceOffsetList.size());
            P.interfaceOffsetList.insert(P.interfaceOffsetList.end(), d.interfaceOffsets.begin(), d.interfaceOffsets.end());
            if (d.fields.size() > 0xffff || d.methods.size() > 0xffff)
                throw DeclError(d.decl->pos, "'" + d.fullName + "' has too many members");
        }
        for (auto& m : P.methods) {
            m.parameterStart = static_cast<int32_t>(P.paramList.size());
            for (size_t i = 0; i < m.params.size(); ++i) {
                if (m.params[i].decl && m.params[i].decl->defaultValue.kind != Constant::None)
                    P.paramDefaults.push_back(MakeDefault(static_cast<int32_t>(P.paramList.size()), WithAttrs(m.params[i].typeRec, 0),
                                                          m.params[i].decl->defaultValue, m.params[i].decl->pos));
                P.paramList.push_back(&m.params[i]);
            }
        }
    }

    // Function names of every body, to refuse two methods that spell one C++ name.
    void CheckFunctionNames()
    {
        std::map<std::string, std::string> names;
        auto add = [&](const std::string& cpp, int32_t m) {
            const MethodRec& mr = P.methods[m];
            std::string managed = P.typeDefs[mr.typeDef].fullName + "." + mr.name;
            auto [it, fresh] = names.emplace(cpp, managed);
            if (!fresh && it->second != managed)
                throw DeclError(mr.decl->pos, "method '" + managed + "' has the C++ name '" + cpp + "' of '" + it->second + "'");
        };
        for (size_t m = 0; m < P.methods.size(); ++m)
            if (P.methods[m].methodIndex >= 0)
                add(P.methods[m].cppName, static_cast<int32_t>(m));
        for (auto& code : P.genericMethodCode)
            add(code.cppName, code.methodDef);
    }

    Program& P;
    std::vector<GenericMethodCode> pendingMethodCode;
    std::map<std::string, std::string> cppTypeNames;
    std::set<std::string> seenInstanceCalls;
};

} // namespace

Program::Program(std::vector<std::unique_ptr<AssemblyDecl>> parsed, uint64_t hash)
    : assemblies(std::move(parsed)), buildHash(hash)
{
    Builder(*this).Run();
}

} // namespace zentu::gen
