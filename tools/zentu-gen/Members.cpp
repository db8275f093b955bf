// Members: fields, methods, properties, events, their default values and attributes.
#include "tools/zentu-gen/Builder.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/zentu-gen/Lowering.h"
#include "tools/zentu-gen/TypeNames.h"

namespace zentu::gen
{

// The interface an explicit implementation names (in its type's terms), or -1 when it names none.
int32_t Builder::ExplicitInterface(const TypeRef& ref, const Ctx& ctx)
{
    // An empty name is the usual case, since lowering and ordinary declarations leave the
    // interface unset; -1 then keeps the plain member name.
    if (ref.name.empty())
        return -1;
    int32_t iface = ResolveType(ref, ctx);
    int32_t def = P.DefOfType(iface);
    // The def < 0 test has to come first: a type with no definition of its own would otherwise
    // index typeDefs with -1. The error carries the position of the interface's name, not of the
    // member.
    if (def < 0 || P.types[iface].kind == 0x11 || !P.typeDefs[def].IsInterface())
        throw DeclError(ref.pos, "'" + SourceTypeName(iface) + "' is not an interface");
    return iface;
}

// "Ns.Outer.IFace<Arg,Other>.Member": the interface's full name (nesting with '.', no arity
// suffixes), arguments by their full names, no spaces.
std::string Builder::ExplicitName(int32_t iface, const std::string& member) const
{
    return SourceTypeName(iface) + "." + member;
}

// Appends the type's members to the program-wide tables in declaration order: fields, methods,
// properties, events, then the blittable flag. Properties and events look their accessors up among
// the methods, so methods must come first, and LowerImpliedMembers must already have added those
// accessors. The records keep pointers into the declaration's vectors, so fields, methods and
// parameters must not be added or removed there afterwards.
void Builder::ResolveMembers(int32_t index)
{
    TypeDefRec& d = P.typeDefs[index];
    TypeDecl& t = *d.decl;
    Ctx ctx{index, -1, {}, nullptr};
    bool isInterface = d.IsInterface();
    // Shared by fields, properties and events, so a field and a property both called Count clash.
    // Methods stay out of it because they may be overloaded; they are compared by their C++ name
    // instead.
    std::set<std::string> memberNames;

    // Taken before the first push, so the type's fields form one unbroken run from here. The
    // starts of methods, properties and events work the same way.
    d.fieldStart = static_cast<int32_t>(P.fields.size());
    for (auto& f : t.fields)
    {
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
        // thread-static implies static here, and const does so below, so neither needs the static
        // modifier written out.
        if (f.modifiers & (ModStatic | ModThreadStatic))
            attrs |= 0x10;
        if (f.modifiers & ModReadonly)
            attrs |= 0x20;
        if (f.modifiers & ModConst)
            attrs |= 0x10 | 0x40;
        if (f.value.kind != Constant::None)
            attrs |= 0x8000;
        if (f.hasData)
            attrs |= 0x100; // has static (RVA) data
        if (f.specialName)
            attrs |= 0x600;
        // Lowering's value__ passes because it is specialName, and the members pass because they
        // are const and so static. What is left, and refused, is an instance field written in the
        // enum by hand.
        if (d.IsEnum() && !(attrs & 0x10) && !f.specialName)
            throw DeclError(f.pos, "an enum holds only its members");
        rec.attrs = attrs;
        rec.threadStatic = f.modifiers & ModThreadStatic;
        int32_t ft = ResolveType(f.type, ctx);
        if (P.types[ft].kind == 0x01)
            throw DeclError(f.type.pos, "field '" + f.name + "' cannot be void");
        // The field gets a type record that carries its attributes, while the plain ft goes on
        // being used for the default value and for the array check.
        rec.typeRec = WithAttrs(ft, attrs);
        // The owner is the index this field is about to get, so this must run before the field is
        // pushed at the end of the loop. The static data below relies on the same order.
        if (f.value.kind != Constant::None)
            P.fieldDefaults.push_back(MakeDefault(static_cast<int32_t>(P.fields.size()), ft, f.value, f.pos));
        if (f.hasData)
        {
            // Static data: each element encoded as a constant of the array's element type, end to end.
            if (!(f.modifiers & ModStatic) || (f.modifiers & (ModConst | ModThreadStatic)))
                throw DeclError(f.pos,
                                "field '" + f.name + "' with static data is static (not const or thread-static)");
            const TypeRec& array = P.types[ft];
            // Anything but a one-dimensional array gives element -1 and kind 0, which the range
            // test below rejects. An array of enums is judged by the enum's underlying type.
            int32_t element = array.kind == 0x1d ? array.data : -1;
            int32_t elementDef = element >= 0 ? P.DefOfType(element) : -1;
            uint8_t kind = element >= 0 ? P.types[element].kind : 0;
            if (kind == 0x11 && elementDef >= 0 && P.typeDefs[elementDef].IsEnum())
                kind = P.types[P.typeDefs[elementDef].elementType].kind;
            // These are the kinds that MakeDefault writes at a fixed width, which is what lets
            // elements sit end to end with no separators. A string writes a length and text of
            // varying size, so it stays out.
            if (kind < 0x02 || kind > 0x0d)
                throw DeclError(f.pos,
                                "static data fills a one-dimensional array of numbers, bools, chars or enums ('" +
                                    f.name + "')");
            DefaultValueRec blob;
            blob.owner = static_cast<int32_t>(P.fields.size());
            // The blob is recorded under the array type, though each piece of its bytes was
            // encoded as the element type. With two-byte signed elements, {1, 300} becomes 01 00
            // 2C 01.
            blob.typeRec = ft;
            for (const Constant& c : f.data)
            {
                DefaultValueRec one = MakeDefault(blob.owner, element, c, f.pos);
                blob.data.insert(blob.data.end(), one.data.begin(), one.data.end());
            }
            P.fieldDefaults.push_back(std::move(blob));
        }
        P.fields.push_back(rec);
        d.fields.push_back(static_cast<int32_t>(P.fields.size()) - 1);
    }

    d.methodStart = static_cast<int32_t>(P.methods.size());
    // An explicit implementation's managed name is its interface's full name with the arguments,
    // then the method: "System.Collections.Generic.ICollection<T>.Add".
    std::vector<int32_t> explicitOf;
    std::vector<std::string> managedNames;
    // Resolves the explicit interfaces of all methods up front. Both vectors are parallel to
    // t.methods, and the main loop reads them by position.
    for (auto& m : t.methods)
    {
        int32_t iface = ExplicitInterface(m.explicitInterface, ctx);
        explicitOf.push_back(iface);
        managedNames.push_back(iface >= 0 ? ExplicitName(iface, m.name) : m.name);
    }
    for (auto& m : t.methods)
    {
        MethodRec rec;
        rec.decl = &m;
        rec.typeDef = index;
        // The position comes from the element's address, which works because m is a reference into
        // the vector itself and not a copy.
        size_t ordinal = static_cast<size_t>(&m - t.methods.data());
        rec.name = managedNames[ordinal];
        rec.explicitInterface = explicitOf[ordinal];
        uint32_t mods = m.modifiers;
        bool isCtor = m.name == ".ctor" || m.name == ".cctor";
        if (isInterface)
        {
            if (mods & ModStatic)
                throw DeclError(m.pos, "interface method '" + m.name + "' cannot be static");
            // mods is a local copy, so the declaration keeps what was written. Setting abstract
            // here makes later checks refuse an interface method that is also an internal call,
            // pending or an explicit implementation, and leaves it without a body kind.
            mods |= ModAbstract | ModVirtual | ModPublic;
        }
        if ((mods & ModStatic) && (mods & (ModVirtual | ModOverride | ModAbstract)))
            throw DeclError(m.pos, "static method '" + m.name + "' cannot be virtual, override or abstract");
        if ((mods & ModAbstract) && !isInterface && !(d.attrs & 0x80))
            throw DeclError(m.pos,
                            "abstract method '" + m.name + "' in type '" + d.fullName + "', which is not abstract");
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
        // An explicit implementation is private whatever access was written. This must precede
        // AccessFlags, which reads the access from mods.
        if (explicitImpl)
            mods = (mods & ~(ModPublic | ModProtected | ModInternal)) | ModPrivate;
        uint16_t flags = AccessFlags(mods, isInterface) | 0x80;
        // Sets the bits directly because the modifiers that would give them are refused above:
        // sealed needs override, and override is not allowed on an explicit implementation.
        if (explicitImpl)
            flags |= 0x40 | 0x20 | 0x100;
        if (mods & ModStatic)
            flags |= 0x10;
        if (mods & (ModVirtual | ModOverride | ModAbstract))
            flags |= 0x40;
        // An override gets 0x40 but not 0x100, and this bit is what separates it from a newly
        // declared virtual. On top of 0x80 and the access bits, virtual gives 0x140, abstract
        // 0x540, override 0x40, sealed override 0x60 and an explicit implementation 0x160.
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
        // Only an override without parameters counts; an ordinary method or an overload that
        // happens to be called Finalize leaves the type's bit clear.
        if (rec.name == "Finalize" && (mods & ModOverride) && m.params.empty())
            d.bits |= 4;
        // A copy, so that the method's own generic parameters are visible to its return type and
        // parameters and to no other member.
        Ctx mctx = ctx;
        if (!m.genericParams.empty())
        {
            // The container's index, its owner and the start of its parameters are all table sizes
            // read before the matching push. The method itself is pushed only at the end of the
            // loop, so no other method may be appended in between.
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
        for (auto& p : m.params)
        {
            ParamRec pr;
            pr.name = p.name;
            pr.decl = &p;
            int32_t pt = ResolveType(p.type, mctx);
            if (P.types[pt].kind == 0x01)
                throw DeclError(p.type.pos, "parameter '" + p.name + "' cannot be void");
            uint16_t pattrs = p.out ? 0x2 : 0;
            // A default value also marks the parameter as optional; the Optional attribute below
            // sets that mark alone.
            if (p.defaultValue.kind != Constant::None)
                pattrs |= 0x1000 | 0x10;
            for (auto& a : p.attributes)
                if (a.type.name == "Optional" || a.type.name == "System.Runtime.InteropServices.Optional")
                    pattrs |= 0x10; // optional without a default value
            pr.typeRec = WithAttrs(pt, pattrs, p.byRef);
            rec.params.push_back(pr);
        }
        if (mods & ModIterator)
        {
            int32_t r = P.DefOfType(rec.returnType);
            bool ok = P.types[rec.returnType].kind == 0x1c ||
                      (r >= 0 && (P.typeDefs[r].fullName == "System.Collections.IEnumerator" ||
                                  P.typeDefs[r].fullName == "System.Collections.IEnumerable"));
            if (!ok)
                throw DeclError(m.returnType.pos,
                                "iterator method '" + m.name + "' returns IEnumerator, IEnumerable or object");
        }
        // The name carries the parameters, so adding an overload renames no existing method.
        std::string base = d.cppName + "_" + Sanitize(rec.name[0] == '.' ? rec.name.substr(1) : rec.name);
        // Appends one part per parameter: Add with an int and a string ends in
        // "_Add_Int32_String". A constructor has already lost its leading dot.
        for (auto& p : rec.params)
            base += "_" + P.ArgShortName(p.typeRec);
        // Conversions may differ in nothing but their return type, so that type joins the name:
        // two explicit operators on the same parameter, one to int and one to another type, stay
        // distinct through "_ToInt32" and the other's suffix. The first parameter is read
        // directly, so a conversion must arrive here with one.
        if (m.conversion)
        {
            const int32_t from = P.DefOfType(rec.params[0].typeRec), to = P.DefOfType(rec.returnType);
            if (P.types[rec.returnType].kind == 0x01)
                throw DeclError(m.pos, "a conversion operator returns a value");
            // Together with the next check, this requires exactly one side to be the declaring
            // type. A side with no definition gives -1, which never equals index.
            if (from != index && to != index)
                throw DeclError(m.pos, "a conversion operator of '" + d.fullName + "' converts from or to it");
            if (from == index && to == index)
                throw DeclError(m.pos, "a conversion operator of '" + d.fullName + "' converts to another type");
            base += "_To" + P.ArgShortName(rec.returnType);
        }
        // Collapsing comes before the duplicate check, so names are compared in the final form.
        // Two methods whose names differ only in what sanitizing or collapsing removes therefore
        // clash as well.
        base = CollapseUnderscores(base);
        for (int32_t other : d.methods)
            if (P.methods[other].cppName == base)
                throw DeclError(
                    m.pos, "method '" + rec.name + "' declared twice with the same parameters in '" + d.fullName + "'" +
                               (rec.name == "op_Explicit" || rec.name == "op_Implicit"
                                    ? " (write 'explicit operator T(...)' to overload a conversion by its return)"
                                    : ""));
        rec.cppName = base;
        if ((mods & ModPending) && (mods & (ModAbstract | ModInternalCall | ModIterator | ModExtern)))
            throw DeclError(m.pos, "method '" + rec.name + "' is pending: it cannot also be abstract, an internal call, "
                                   "an iterator or extern");
        if ((mods & ModPending) && !m.genericParams.empty())
            throw DeclError(m.pos, "pending method '" + rec.name + "' cannot be generic");
        // Picks where the body comes from. An abstract method matches no branch and keeps the
        // record's initial value.
        if (mods & ModPending)
        {
            rec.body = MethodRec::NotBuilt;
        }
        else if (mods & ModInternalCall)
        {
            rec.body = MethodRec::InternalCallWrapper;
            std::string name = d.fullName + "::" + rec.name + "(";
            // Builds the lookup name from the managed name and full parameter types, with commas
            // and no spaces, as in "Ns.Type::Method(A,B)". The return type is not part of it.
            for (size_t i = 0; i < rec.params.size(); ++i)
                name += (i ? "," : "") + P.TypeFullName(rec.params[i].typeRec);
            rec.internalCallName = name + ")";
        }
        else if (mods & ModIterator)
        {
            rec.body = MethodRec::IteratorStart;
        }
        else if (m.iteratorClass == "<plumbing>")
        {
            // Lowering marks every method of an iterator's nested class this way except MoveNext,
            // whose marker is empty. MoveNext therefore falls through to a hand-written body.
            rec.body = MethodRec::IteratorPlumbing;
        }
        else if (!(mods & ModAbstract))
        {
            rec.body = MethodRec::HandWritten;
        }
        P.methods.push_back(rec);
        d.methods.push_back(static_cast<int32_t>(P.methods.size()) - 1);
    }
    // Gives a method's position within this type, not its index in P.methods: if the type's
    // methods start at 120 and get_Count is number 123, the result is 3. The first match by
    // managed name wins, and -1 means there is none.
    auto relative = [&](const std::string& name) -> int32_t
    {
        for (size_t i = 0; i < d.methods.size(); ++i)
            if (P.methods[d.methods[i]].name == name)
                return static_cast<int32_t>(i);
        return -1;
    };
    d.propertyStart = static_cast<int32_t>(P.properties.size());
    for (auto& p : t.properties)
    {
        // An explicit property is "Interface<Args>.Name"; its accessors "Interface<Args>.get_Name".
        int32_t iface = ExplicitInterface(p.explicitInterface, ctx);
        // Lowering copies the property's explicit interface onto its accessors, so the accessor
        // names built here match the managed names given to them in the method loop.
        auto named = [&](const std::string& name) { return iface >= 0 ? ExplicitName(iface, name) : name; };
        PropertyRec rec;
        rec.name = named(p.name);
        if (!memberNames.insert(rec.name).second)
            throw DeclError(p.pos, "member '" + rec.name + "' declared twice in '" + d.fullName + "'");
        rec.get = p.hasGet ? relative(named("get_" + p.name)) : -1;
        rec.set = p.hasSet ? relative(named("set_" + p.name)) : -1;
        // Exactly one record is pushed per declaration, in order. ResolveAttributes depends on
        // that when it finds a property by propertyStart + i; events follow the same rule.
        P.properties.push_back(rec);
    }
    d.eventStart = static_cast<int32_t>(P.events.size());
    for (auto& e : t.events)
    {
        if (!memberNames.insert(e.name).second)
            throw DeclError(e.pos, "member '" + e.name + "' declared twice in '" + d.fullName + "'");
        EventRec rec;
        rec.name = e.name;
        rec.typeRec = ResolveType(e.type, ctx);
        rec.add = relative("add_" + e.name);
        rec.remove = relative("remove_" + e.name);
        P.events.push_back(rec);
    }
    if (d.IsValueType())
    {
        // Starts true, so a struct with no instance fields counts as blittable. Bool and char lie
        // below 0x04 and rule it out. A field that is itself a struct counts only if that struct
        // already has the bit set below.
        bool blittable = true;
        for (int32_t f : d.fields)
        {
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

// Encodes one constant as the bytes stored for the given type, or throws at pos when the constant
// does not suit it. It adds nothing to the tables; the caller decides whether the record is stored
// whole or, as with static data, only its bytes are used.
DefaultValueRec Builder::MakeDefault(int32_t owner, int32_t type, const Constant& c, const SourcePos& pos)
{
    DefaultValueRec rec;
    rec.owner = owner;
    int32_t kindType = type;
    int32_t def = P.DefOfType(type);
    // An enum is encoded and recorded as its underlying type. The error messages below still use
    // type, so they name the enum itself.
    if (P.types[type].kind == 0x11 && def >= 0 && P.typeDefs[def].IsEnum())
        kindType = P.typeDefs[def].elementType;
    rec.typeRec = kindType;
    uint8_t kind = P.types[kindType].kind;
    // Writes the low n bytes of v, lowest first, whatever the host's byte order. 300 in two bytes
    // gives 2C 01, and -2 in four gives FE FF FF FF, since converting a negative number to
    // uint64_t keeps its two's complement bits.
    auto put = [&](uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            rec.data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Chars and bools are accepted as integers, so 'A' in a four-byte int becomes 41 00 00 00. A
    // value out of range is refused, not truncated by put.
    auto needInt = [&](int64_t lo, int64_t hi)
    {
        if (c.kind != Constant::Integer && c.kind != Constant::Char && c.kind != Constant::Bool)
            throw DeclError(pos, "constant does not fit type '" + P.TypeFullName(type) + "'");
        if (c.integer < lo || c.integer > hi)
            throw DeclError(pos, "constant " + std::to_string(c.integer) + " out of range for '" +
                                     P.TypeFullName(type) + "'");
    };
    switch (kind)
    {
    case 0x02:
        // Stricter than the integer cases: true may fill an int, but 1 may not fill a bool.
        if (c.kind != Constant::Bool)
            throw DeclError(pos, "a bool constant is true or false");
        put(c.integer, 1);
        break;
    case 0x03:
        needInt(0, 0xffff);
        put(c.integer, 2);
        break;
    case 0x04:
        needInt(-128, 127);
        put(c.integer, 1);
        break;
    case 0x05:
        needInt(0, 255);
        put(c.integer, 1);
        break;
    case 0x06:
        needInt(-32768, 32767);
        put(c.integer, 2);
        break;
    case 0x07:
        needInt(0, 65535);
        put(c.integer, 2);
        break;
    case 0x08:
        needInt(INT32_MIN, INT32_MAX);
        put(static_cast<uint64_t>(c.integer), 4);
        break;
    case 0x09:
        needInt(0, UINT32_MAX);
        put(static_cast<uint64_t>(c.integer), 4);
        break;
    case 0x0a:
    case 0x0b:
        // The bounds are the whole int64_t range, so this call mainly serves to refuse constants
        // that are not integers, chars or bools.
        needInt(INT64_MIN, INT64_MAX);
        put(static_cast<uint64_t>(c.integer), 8);
        break;
    case 0x0c:
    case 0x0d:
    {
        // Integers are widened, so 3 may be written for 3.0; chars and bools are not accepted
        // here.
        if (c.kind != Constant::Float && c.kind != Constant::Integer)
            throw DeclError(pos, "constant does not fit type '" + P.TypeFullName(type) + "'");
        double v = c.kind == Constant::Float ? c.real : static_cast<double>(c.integer);
        if (kind == 0x0c)
        {
            // The value is rounded to float before its bits are taken; the low half of the
            // double's bits would be a different number. 1.5 has the bits 0x3FC00000 and is stored
            // as 00 00 C0 3F.
            float f = static_cast<float>(v);
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put(bits, 4);
        }
        else
        {
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            put(bits, 8);
        }
        break;
    }
    case 0x0e:
        // Null leaves the data empty, while an empty string still writes its four-byte length of
        // zero, so the two stay distinguishable.
        if (c.kind == Constant::Null)
            break;
        if (c.kind != Constant::String)
            throw DeclError(pos, "a string constant is text in quotes or null");
        // The length counts bytes, not characters, and no terminator follows: "Hi" is 02 00 00 00
        // 48 69.
        put(c.text.size(), 4);
        rec.data.insert(rec.data.end(), c.text.begin(), c.text.end());
        break;
    default:
        // Reference types other than string take only null, again stored as no bytes at all.
        if (c.kind != Constant::Null || !P.IsReferenceType(type))
            throw DeclError(pos, "type '" + P.TypeFullName(type) + "' cannot hold a constant");
    }
    return rec;
}

// Turns the attributes written on one item into a set and returns its index in P.attributeSets. 0
// means no attributes, so a real set must never occupy slot 0.
int32_t Builder::ResolveAttributeList(const std::vector<Attribute>& attrs, const Ctx& ctx)
{
    if (attrs.empty())
        return 0;
    std::vector<AttributeUse> uses;
    for (auto& a : attrs)
    {
        // The name as written wins over the one with "Attribute" added, so a class with the short
        // name hides the longer one.
        int32_t def = FindTypeDef(a.type.name, 0, ctx);
        if (def < 0)
            def = FindTypeDef(a.type.name + "Attribute", 0, ctx);
        if (def < 0)
        {
            if (a.type.name == "Serializable" || a.type.name == "Optional")
                continue; // carried by the type's or parameter's attribute flags when no such class is declared
            throw DeclError(a.pos, "unknown attribute '" + a.type.name + "'");
        }
        const TypeDefRec& ad = P.typeDefs[def];
        if (ad.decl->kind != TypeKind::Class || (ad.attrs & 0x80))
            throw DeclError(a.pos, "attribute '" + ad.fullName + "' is not a class that can be made");
        AttributeUse use;
        use.attributeType = def;
        // The type of each typeof argument, resolved where the attribute is written.
        std::vector<int32_t> typeArgs;
        for (auto& c : a.args)
            typeArgs.push_back(c.kind == Constant::Type ? ResolveType(c.type.at(0), ctx) : -1);
        // Takes the first constructor, in declaration order, that has the right number of
        // parameters and fits each argument; there is no search for a closer match. The attribute
        // class must have been through ResolveMembers by now, or its method list would be empty.
        for (int32_t m : ad.methods)
        {
            const MethodRec& mr = P.methods[m];
            if (mr.name != ".ctor" || mr.params.size() != a.args.size())
                continue;
            bool fits = true;
            for (size_t i = 0; i < a.args.size() && fits; ++i)
            {
                uint8_t k = P.types[mr.params[i].typeRec].kind;
                Constant::Kind ck = a.args[i].kind;
                // Compares kinds only and converts less than MakeDefault does: an integer argument
                // does not fit a float parameter. An object parameter takes null or a typeof, but
                // not a string or a number.
                if (ck == Constant::String)
                    fits = k == 0x0e;
                else if (ck == Constant::Bool)
                    fits = k == 0x02;
                else if (ck == Constant::Float)
                    fits = k == 0x0c || k == 0x0d;
                else if (ck == Constant::Null)
                    fits = P.IsReferenceType(mr.params[i].typeRec);
                else if (ck == Constant::Type)
                    fits = k == 0x1c ||
                           (k == 0x12 && P.typeDefs[P.types[mr.params[i].typeRec].data].fullName == "System.Type");
                else
                    fits = (k >= 0x03 && k <= 0x0d) ||
                           (k == 0x11 && P.typeDefs[P.types[mr.params[i].typeRec].data].IsEnum());
            }
            if (fits)
            {
                use.ctorDef = m;
                break;
            }
        }
        if (use.ctorDef < 0)
            throw DeclError(a.pos, "attribute '" + ad.fullName + "' has no constructor for " +
                                       std::to_string(a.args.size()) + " argument(s) of these kinds");
        use.args = a.args;
        for (size_t i = 0; i < a.args.size(); ++i)
        {
            // argTypes, literals and typeArgs all run parallel to args, with -1 where an argument
            // is not a string or not a typeof.
            use.argTypes.push_back(P.methods[use.ctorDef].params[i].typeRec);
            int32_t lit = -1;
            if (a.args[i].kind == Constant::String)
            {
                lit = static_cast<int32_t>(P.literals.size());
                P.literals.push_back({"", "", a.args[i].text, P.currentAssembly});
            }
            use.literals.push_back(lit);
        }
        use.typeArgs = std::move(typeArgs);
        uses.push_back(std::move(use));
    }
    // Reached with nothing collected when each attribute was one of those skipped above; the item
    // then counts as having none.
    if (uses.empty())
        return 0;
    P.attributeSets.push_back(std::move(uses));
    return static_cast<int32_t>(P.attributeSets.size()) - 1;
}

// Needs this type's member tables filled, and those of each attribute class it uses, so it belongs
// after ResolveMembers. Everything here is resolved in the type's context, without the generic
// parameters of a method.
void Builder::ResolveAttributes(int32_t index)
{
    TypeDefRec& d = P.typeDefs[index];
    Ctx ctx{index, -1, {}, nullptr};
    d.customAttribute = ResolveAttributeList(d.decl->attributes, ctx);
    for (int32_t f : d.fields)
        P.fields[f].customAttribute = ResolveAttributeList(P.fields[f].decl->attributes, ctx);
    for (int32_t m : d.methods)
    {
        MethodRec& mr = P.methods[m];
        mr.customAttribute = ResolveAttributeList(mr.decl->attributes, ctx);
        // Accessors made by lowering carry no attributes of their own; what is written on a
        // property or event stays on its record. A delegate's parameters are copied into Invoke
        // with their attributes, so each copy gets its own set.
        for (auto& p : mr.params)
            p.customAttribute = ResolveAttributeList(p.decl->attributes, ctx);
    }
    for (size_t i = 0; i < d.decl->properties.size(); ++i)
        P.properties[d.propertyStart + i].customAttribute = ResolveAttributeList(d.decl->properties[i].attributes, ctx);
    for (size_t i = 0; i < d.decl->events.size(); ++i)
        P.events[d.eventStart + i].customAttribute = ResolveAttributeList(d.decl->events[i].attributes, ctx);
}

} // namespace zentu::gen
