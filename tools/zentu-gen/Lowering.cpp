// The members the language implies: enum fields, delegate methods, property and event accessors, and
// the nested class of each iterator method.
#include "tools/zentu-gen/Lowering.h"

#include <map>

#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{
namespace
{

// The type's full name as the language writes it, for implied members that refer to the type itself.
std::string SelfName(const TypeDecl& t)
{
    std::string name = t.name;
    for (const TypeDecl* d = t.declaring; d; d = d->declaring)
        name = d->name + "." + name;
    const TypeDecl* top = &t;
    while (top->declaring)
        top = top->declaring;
    return top->ns.empty() ? "global::" + name : top->ns + "." + name;
}

// A parameter's type as the language writes it, shortened the way method C++ names spell their parameters:
// a primitive by its short name ("int" and "System.Int32" both Int32), any other name with its dots as '_',
// generic arguments after it, then Ptr, Array or Array<rank> per suffix, Ref for ref and out.
std::string WrittenShortName(const TypeRef& type, bool byRef)
{
    std::string name;
    if (const Primitive* p = PrimitiveByKeyword(type.name))
        name = p->shortName;
    else if (const Primitive* q = PrimitiveByFullName(type.name))
        name = q->shortName;
    else
    {
        name = type.name.rfind("global::", 0) == 0 ? type.name.substr(8) : type.name;
        for (char& c : name)
            if (c == '.')
                c = '_';
    }
    for (const TypeRef& a : type.args)
        name += "_" + WrittenShortName(a, false);
    for (int s : type.suffixes)
        name += s == 0 ? "Ptr" : s == 1 ? "Array" : "Array" + std::to_string(s);
    return name + (byRef ? "Ref" : "");
}

// The nested class of an iterator method is named after the method, so declaring, removing or reordering
// one iterator renames no other: "<Walk>c__Iterator". An overload with parameters adds them as written,
// "<Walk>c__Iterator_Int32_String"; the one without keeps the plain name.
std::string IteratorClassName(const MethodDecl& m, bool overloaded)
{
    std::string name = "<" + m.name + ">c__Iterator";
    if (!overloaded)
        return name;
    for (const ParamDecl& p : m.params)
        name += "_" + WrittenShortName(p.type, p.byRef);
    return name;
}

} // namespace

// Adds the members that the language implies: enum fields, delegate methods, accessors and iterators.
void LowerImpliedMembers(TypeDecl& t)
{
    for (auto& n : t.nested)
        LowerImpliedMembers(*n);
    if (t.kind == TypeKind::Enum)
    {
        FieldDecl value;
        value.pos = t.pos;
        value.modifiers = ModPublic;
        value.type = t.enumUnderlying.name.empty() ? TypeRef{t.pos, "int", {}, {}} : t.enumUnderlying;
        value.name = "value__";
        value.specialName = true;
        t.fields.insert(t.fields.begin(), value);
        for (auto& m : t.enumMembers)
        {
            FieldDecl f;
            f.pos = m.pos;
            f.modifiers = ModPublic | ModStatic | ModConst;
            f.type = TypeRef{m.pos, SelfName(t), {}, {}};
            f.name = m.name;
            f.value.kind = Constant::Integer;
            f.value.integer = m.value;
            t.fields.push_back(f);
        }
    }
    if (t.kind == TypeKind::Delegate)
    {
        MethodDecl ctor;
        ctor.pos = t.pos;
        ctor.modifiers = ModPublic;
        ctor.name = ".ctor";
        ctor.specialName = true;
        ctor.returnType = TypeRef{t.pos, "void", {}, {}};
        ctor.params.push_back(ParamDecl{t.pos, TypeRef{t.pos, "object", {}, {}}, "object", false, false, {}, {}});
        ctor.params.push_back(ParamDecl{t.pos, TypeRef{t.pos, "intptr", {}, {}}, "method", false, false, {}, {}});
        t.methods.push_back(ctor);
        MethodDecl invoke;
        invoke.pos = t.pos;
        invoke.modifiers = ModPublic | ModVirtual;
        invoke.name = "Invoke";
        invoke.returnType = t.delegateReturn;
        invoke.params = t.delegateParams;
        t.methods.push_back(invoke);
        if (t.delegateAsync)
        {
            // BeginInvoke(parameters..., callback, state) -> IAsyncResult; EndInvoke(the by-reference
            // parameters..., result) -> the Invoke's return.
            MethodDecl begin;
            begin.pos = t.pos;
            begin.modifiers = ModPublic | ModVirtual;
            begin.name = "BeginInvoke";
            begin.returnType = TypeRef{t.pos, "System.IAsyncResult", {}, {}};
            begin.params = t.delegateParams;
            begin.params.push_back(ParamDecl{t.pos, TypeRef{t.pos, "System.AsyncCallback", {}, {}}, "callback", false, false, {}, {}});
            begin.params.push_back(ParamDecl{t.pos, TypeRef{t.pos, "object", {}, {}}, "object", false, false, {}, {}});
            t.methods.push_back(begin);
            MethodDecl end;
            end.pos = t.pos;
            end.modifiers = ModPublic | ModVirtual;
            end.name = "EndInvoke";
            end.returnType = t.delegateReturn;
            for (const ParamDecl& p : t.delegateParams)
                if (p.byRef || p.out)
                    end.params.push_back(p);
            end.params.push_back(ParamDecl{t.pos, TypeRef{t.pos, "System.IAsyncResult", {}, {}}, "result", false, false, {}, {}});
            t.methods.push_back(end);
        }
    }
    for (auto& p : t.properties)
    {
        uint32_t mods = p.modifiers;
        if (p.hasGet)
        {
            MethodDecl g;
            g.pos = p.pos;
            g.modifiers = mods;
            g.name = "get_" + p.name;
            g.returnType = p.type;
            g.specialName = true;
            g.explicitInterface = p.explicitInterface;
            t.methods.push_back(g);
        }
        if (p.hasSet)
        {
            MethodDecl s;
            s.pos = p.pos;
            s.modifiers = mods;
            s.name = "set_" + p.name;
            s.returnType = TypeRef{p.pos, "void", {}, {}};
            s.params.push_back(ParamDecl{p.pos, p.type, "value", false, false, {}, {}});
            s.specialName = true;
            s.explicitInterface = p.explicitInterface;
            t.methods.push_back(s);
        }
    }
    for (auto& e : t.events)
    {
        for (const char* prefix : {"add_", "remove_"})
        {
            MethodDecl m;
            m.pos = e.pos;
            m.modifiers = e.modifiers;
            m.name = prefix + e.name;
            m.returnType = TypeRef{e.pos, "void", {}, {}};
            m.params.push_back(ParamDecl{e.pos, e.type, "value", false, false, {}, {}});
            m.specialName = true;
            t.methods.push_back(m);
        }
    }
    std::map<std::string, int> iteratorsNamed;
    for (const MethodDecl& m : t.methods)
        if (m.modifiers & ModIterator)
            ++iteratorsNamed[m.name];
    size_t methodCount = t.methods.size();
    for (size_t i = 0; i < methodCount; ++i)
    {
        MethodDecl& m = t.methods[i];
        if (!(m.modifiers & ModIterator))
            continue;
        if (m.modifiers & (ModAbstract | ModInternalCall))
            throw DeclError(m.pos,
                            "iterator method '" + m.name + "' needs a body: it cannot be abstract or an internal call");
        for (auto& p : m.params)
            if (p.byRef)
                throw DeclError(p.pos, "iterator method '" + m.name + "' cannot take ref or out parameters");
        // Its class would be generic (it carries the enclosing type's parameters), and the generated
        // plumbing is written for plain classes only.
        bool generic = !m.genericParams.empty();
        for (const TypeDecl* d = &t; d; d = d->declaring)
            generic |= !d->genericParams.empty();
        if (generic)
            throw DeclError(m.pos, "iterator method '" + m.name + "' cannot be generic or belong to a generic type");
        auto it = std::make_unique<TypeDecl>();
        it->pos = m.pos;
        it->kind = TypeKind::Class;
        it->modifiers = ModPrivate | ModSealed;
        it->name = IteratorClassName(m, iteratorsNamed[m.name] > 1);
        it->declaring = &t;
        m.iteratorClass = it->name;
        for (const char* iface : {"System.Collections.IEnumerator", "System.IDisposable"})
            it->bases.push_back(TypeRef{m.pos, std::string("?") + iface, {}, {}});
        auto field = [&](const std::string& name, TypeRef type)
        {
            FieldDecl f;
            f.pos = m.pos;
            f.modifiers = ModInternal;
            f.type = std::move(type);
            f.name = name;
            it->fields.push_back(f);
        };
        field("$PC", TypeRef{m.pos, "int", {}, {}});
        field("$current", TypeRef{m.pos, "object", {}, {}});
        for (auto& p : m.params)
            field(p.name, p.type);
        if (!(m.modifiers & ModStatic))
            field("<>f__this", TypeRef{m.pos, SelfName(t), {}, {}});
        auto method = [&](const std::string& name, const char* ret, uint32_t mods)
        {
            MethodDecl d;
            d.pos = m.pos;
            d.modifiers = ModPublic | mods;
            d.name = name;
            d.returnType = TypeRef{m.pos, ret, {}, {}};
            d.specialName = name[0] == '.' || name.rfind("get_", 0) == 0;
            d.iteratorClass = name == "MoveNext" ? "" : "<plumbing>";
            it->methods.push_back(d);
        };
        method(".ctor", "void", 0);
        method("MoveNext", "bool", ModVirtual);
        method("get_Current", "object", ModVirtual);
        method("Dispose", "void", ModVirtual);
        method("Reset", "void", ModVirtual);
        PropertyDecl current;
        current.pos = m.pos;
        current.name = "Current";
        current.hasGet = true;
        it->properties.push_back(current);
        t.nested.push_back(std::move(it));
    }
}

} // namespace zentu::gen
