// "MonoType" and System.Type natives: names, relations, type tests, type codes, members by binding
// flags, and custom attributes. Member walks keep plain records; only what is returned becomes a
// reflection object, and those go straight into the managed result array.
#include "libzentu/icalls/mscorlib/System/Type.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/utils/Strings.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/Registration.h"
#include "libzentu/vm/TypeName.h"
#include "libzentu/vm/TypeNameParser.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::icalls::mscorlib::System
{

using vm::ManagedArray;
using vm::ManagedClass;
using vm::ManagedObject;
using vm::ManagedString;

namespace
{

// Compared with the low three bits of a class's flags in GetNestedTypes, where the other seven
// values of those bits count as non-public.
constexpr uint32_t kNestedPublic = 2;

// A by-ref type shares its class with the type it refers to, so the class can't tell the two apart
// and the type record has to be asked. An object without a record counts as not by-ref.
bool IsByRefType(ManagedObject* type)
{
    const vm::ZentuType* record = TypeOfObject(type);
    return record && vm::ZentuTypeIsByRef(record);
}

ManagedClass* Reflection(const char* name) { return vm::ZentuClassFromName(nullptr, "System.Reflection", name); }

// count must fit in int32_t, the length type of the array call.
ManagedArray* NewArray(ManagedClass* element, size_t count)
{
    return vm::ZentuArrayNewFromElementClass(element, static_cast<int32_t>(count));
}

// Indexes from the first element by hand, so index must be below the array's length and the object
// must suit its element class. Callers size the array from the same records they then store.
void Put(ManagedArray* array, size_t index, ManagedObject* object)
{
    static_cast<ManagedObject**>(vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0))[index] = object;
}

// Null gives null, so callers can pass a missing parent, declaring type or element class straight
// through. The by-value type is used, so the class of a by-ref type leads to the type it refers
// to.
ManagedObject* TypeObjectOf(ManagedClass* klass)
{
    return klass ? vm::ZentuReflectionGetTypeObject(klass->byvalType) : nullptr;
}

ManagedString* NewString(const std::string& text)
{
    return vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

// The common filter: access, instance or static, and what a parent class's member may be.
bool Passes(uint16_t attributes, bool inParent, int32_t flags)
{
    // Access is one value under a mask and not a set of separate bits, so it is compared whole.
    // Values other than public, such as protected or internal, are asked for with the non-public
    // flag.
    const uint16_t access = attributes & kAccessMask;
    if (!(flags & (access == kAccessPublic ? kBindingPublic : kBindingNonPublic)))
        return false;
    if (attributes & kMemberStatic)
    {
        // A parent's static member needs both the static and the flatten-hierarchy flag; the asked
        // class's own needs just the first.
        if (!(flags & kBindingStatic) || (inParent && !(flags & kBindingFlattenHierarchy)))
            return false;
    }
    else if (!(flags & kBindingInstance))
    {
        return false;
    }
    // A parent's private member stays out even when non-public members are asked for, while the
    // asked class's own private members pass.
    return !(inParent && access == kAccessPrivate);
}

// Converts the wanted name to UTF-8 once, so a walk over many members can compare it with the
// metadata names directly. A null name matches every candidate, which lets GetMethodsByName and
// GetPropertiesByName also list all members.
class NameMatch
{
public:
    NameMatch(ManagedString* name, bool ignoreCase)
        : m_Has(name != nullptr), m_Name(name ? utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string()),
          m_IgnoreCase(ignoreCase)
    {
    }
    bool operator()(const char* candidate) const
    {
        if (!m_Has)
            return true;
        return m_IgnoreCase ? utils::ZentuUtf8CaseInsensitiveEquals(candidate, m_Name.c_str())
                            : std::strcmp(candidate, m_Name.c_str()) == 0;
    }

private:
    // Kept apart from m_Name because an empty name is still a filter, while a null one means no
    // filter.
    bool m_Has;
    std::string m_Name;
    bool m_IgnoreCase;
};

// Reflection objects of the records, in order, as an array of elementClass.
template <typename Record, typename Make>
ManagedArray* ObjectsOf(ManagedClass* elementClass, const std::vector<Record>& records, Make make)
{
    // No records give an array of length zero, so a caller that turns a type away can simply leave
    // its list empty.
    ManagedArray* result = NewArray(elementClass, records.size());
    for (size_t i = 0; i < records.size(); ++i)
        Put(result, i, make(records[i]));
    return result;
}

// Picks the class that the member objects are made for: the one behind reflectedType if there is
// one, else the fallback. The walks don't use it, so it changes the objects made but not which
// members are found.
ManagedClass* ReflectedClass(ManagedObject* reflectedType, ManagedClass* fallback)
{
    ManagedClass* klass = ClassOfTypeObject(reflectedType);
    return klass ? klass : fallback;
}

// The accessibility and static bits of a property, from its getter or else its setter.
const vm::ZentuMethod* PropertyAccessor(const vm::ZentuProperty* property)
{
    // Null only when the property has neither accessor; GetPropertiesByName leaves such a property
    // out.
    return property->get ? property->get : property->set;
}

// A missing accessor counts as private, so a parent's property or event is dropped only when none
// of its accessors is visible from below: a protected getter beside a private setter keeps the
// property.
bool IsPrivateOrMissing(const vm::ZentuMethod* method)
{
    return !method || (method->flags & kAccessMask) == kAccessPrivate;
}

// The accessor an event's accessibility and static bits come from: add, else remove, else raise.
const vm::ZentuMethod* EventAccessor(const vm::ZentuEvent* event)
{
    return event->add ? event->add : event->remove ? event->remove : event->raise;
}

// Whether an event passes the binding flags, as a member of the asked class or of one of its parents.
bool EventPasses(const vm::ZentuEvent* event, bool inParent, int32_t flags)
{
    const vm::ZentuMethod* accessor = EventAccessor(event);
    if (!accessor)
        return false;
    // The first accessor present, in the order add, remove, raise, decides: a private add beside a
    // public remove makes the event non-public. Reading raise without a null test relies on the
    // check above, since with add and remove absent the accessor found must be raise.
    const bool isPublic = (event->add && (event->add->flags & kAccessMask) == kAccessPublic) ||
                          (!event->add && event->remove && (event->remove->flags & kAccessMask) == kAccessPublic) ||
                          (!event->add && !event->remove && (event->raise->flags & kAccessMask) == kAccessPublic);
    if (!(flags & (isPublic ? kBindingPublic : kBindingNonPublic)))
        return false;
    // Here all three accessors count and not just the first, so a private add with a protected
    // remove still lets a parent's event through.
    if (inParent && IsPrivateOrMissing(event->add) && IsPrivateOrMissing(event->remove) &&
        IsPrivateOrMissing(event->raise))
        return false;
    // From here the rules for static and instance are those of Passes.
    if (accessor->flags & kMemberStatic)
        return (flags & kBindingStatic) && (!inParent || (flags & kBindingFlattenHierarchy));
    return (flags & kBindingInstance) != 0;
}

// Hashes the characters and not the pointer, because GetEvents must find events of equal name from
// different classes. It has to agree with the strcmp equality used there: equal names give equal
// hashes. The name "a" gives 5381 * 33 + 97 = 177670.
size_t NameHash(const char* name)
{
    size_t hash = 5381;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
        hash = hash * 33 + *c;
    return hash;
}

// The type record of a class's generic parameter.
const vm::ZentuType* GenericParameterType(const vm::ZentuGenericParameter* parameter)
{
    // This record lives on the stack and serves only to find the class. What is returned is the
    // class's own record, never the address of this one.
    vm::ZentuType probe{};
    probe.data.genericParameterIndex = vm::ZentuGetGenericParameterIndex(parameter);
    // The kind is that of a class's parameter, not a method's, which fits the one caller:
    // GetGenericArguments asks for the parameters of a generic class.
    probe.attrs = vm::ZentuTypeAttrWord(vm::kZentuTypeVar);
    ManagedClass* klass = vm::ZentuClassFromType(&probe);
    return klass ? klass->byvalType : nullptr;
}

ManagedClass* SystemType()
{
    // Looked up on the first call and then kept; C++ runs the initialiser of a local static once,
    // even with several threads.
    static ManagedClass* const typeClass = vm::ZentuClassFromName(nullptr, "System", "Type");
    return typeClass;
}

// Serves the error text of MakeGenericType. Two types give "A, B", and an empty list gives an
// empty string.
std::string JoinedFullNames(const std::vector<const vm::ZentuType*>& types)
{
    std::string joined;
    for (size_t i = 0; i < types.size(); ++i)
        joined += (i ? ", " : "") + vm::ZentuTypeGetName(types[i], vm::kTypeNameFormatFullName);
    return joined;
}

} // namespace

// Goes from the class to its image and on, by assembly index, to the assembly definition. A
// missing class or image gives null.
ManagedObject* MonoType::GetAssemblyObject(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass && klass->image ? vm::ZentuReflectionGetAssemblyObject(
                                       vm::ZentuMetadataGetAssemblyDefinition(klass->image->assemblyIndex))
                                 : nullptr;
}

ManagedObject* MonoType::GetModuleObject(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass && klass->image ? vm::ZentuReflectionGetModuleObject(klass->image) : nullptr;
}

int32_t MonoType::GetAttributes(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass ? static_cast<int32_t>(klass->flags) : 0;
}

ManagedString* MonoType::GetName(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    std::string name = klass ? klass->name : "";
    // The class's name carries no by-ref mark, so it is added here: a by-ref Int32 gives "Int32&".
    if (IsByRefType(type))
        name += '&';
    return NewString(name);
}

ManagedString* MonoType::GetNamespace(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    // A nested class reports the namespace of its outermost declaring class: for C inside B inside
    // A, the walk ends at A.
    while (klass && klass->declaringType)
        klass = klass->declaringType;
    // Having no namespace is reported as null, not as an empty string.
    if (!klass || !klass->namespaze || !*klass->namespaze)
        return nullptr;
    return vm::ZentuStringNewFromCString(klass->namespaze);
}

ManagedString* MonoType::GetFullName(ManagedObject* type, bool full, bool assemblyQualified)
{
    const vm::ZentuType* record = TypeOfObject(type);
    const uint8_t kind = vm::ZentuTypeGetKind(record);
    // A generic parameter has no full name. With full false, its short name is still formatted
    // below.
    if (full && (kind == vm::kZentuTypeVar || kind == vm::kZentuTypeMVar))
        return nullptr;
    // assemblyQualified has an effect only together with full.
    const vm::TypeNameFormat format = !full               ? vm::kTypeNameFormatReflection
                                      : assemblyQualified ? vm::kTypeNameFormatAssemblyQualified
                                                          : vm::kTypeNameFormatFullName;
    const std::string name = vm::ZentuTypeGetName(record, format);
    return name.empty() ? nullptr : NewString(name);
}

// A class without a parent, such as System.Object, gives null through TypeObjectOf.
ManagedObject* MonoType::GetBaseType(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass ? TypeObjectOf(klass->parent) : nullptr;
}

ManagedObject* MonoType::GetDeclaringType(ManagedObject* type)
{
    // Must come before the class is looked at, since a by-ref type's class may be nested and would
    // give the declaring type of the type referred to.
    if (IsByRefType(type))
        return nullptr;
    const vm::ZentuType* record = TypeOfObject(type);
    const uint8_t kind = record ? vm::ZentuTypeGetKind(record) : 0;
    if (kind == vm::kZentuTypeVar || kind == vm::kZentuTypeMVar)
    {
        // A generic parameter belongs to the class that declares its container (a method's: its class).
        const vm::ZentuGenericParameter* parameter = vm::ZentuTypeGetGenericParameter(record);
        return parameter ? TypeObjectOf(vm::ZentuGenericContainerGetOwnerClass(
                               vm::ZentuMetadataGetGenericContainer(parameter->ownerIndex)))
                         : nullptr;
    }
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass ? TypeObjectOf(klass->declaringType) : nullptr;
}

ManagedObject* MonoType::GetElementType(ManagedObject* type)
{
    const vm::ZentuType* record = TypeOfObject(type);
    ManagedClass* klass = ClassOfTypeObject(type);
    if (!klass)
        return nullptr;
    // By-ref is tested first because the class is that of the type referred to: the element type
    // of a by-ref int[] is int[], not int.
    if (vm::ZentuTypeIsByRef(record))
        return TypeObjectOf(klass);
    // elementClass alone proves nothing, as an enum has one too, which GetTypeCode uses for its
    // underlying type. The rank or the pointer kind must confirm it, so an enum gives null here.
    if (klass->elementClass && (klass->rank || vm::ZentuTypeGetKind(record) == vm::kZentuTypePtr))
        return TypeObjectOf(klass->elementClass);
    return nullptr;
}

bool MonoType::IsByRef(ManagedObject* type) { return IsByRefType(type); }

bool MonoType::IsPointer(ManagedObject* type) { return vm::ZentuTypeGetKind(TypeOfObject(type)) == vm::kZentuTypePtr; }

bool MonoType::IsPrimitive(ManagedObject* type)
{
    const vm::ZentuType* record = TypeOfObject(type);
    const uint8_t kind = vm::ZentuTypeGetKind(record);
    return !vm::ZentuTypeIsByRef(record) && ((kind >= vm::kZentuTypeBoolean && kind <= vm::kZentuTypeR8) ||
                                             kind == vm::kZentuTypeI || kind == vm::kZentuTypeU);
}

bool MonoType::IsGenericParameter(ManagedObject* type)
{
    const vm::ZentuType* record = TypeOfObject(type);
    const uint8_t kind = vm::ZentuTypeGetKind(record);
    // A by-ref T still has the kind of T but is not itself a generic parameter.
    return !vm::ZentuTypeIsByRef(record) && (kind == vm::kZentuTypeVar || kind == vm::kZentuTypeMVar);
}

// Each interface the class and its parents list, once, in the order first met.
ManagedArray* MonoType::GetInterfaces(ManagedObject* type)
{
    std::vector<ManagedClass*> interfaces;
    // The set only tells whether an interface was met; the vector holds the order. One listed by
    // both a class and its parent keeps the place it got from the class.
    std::unordered_set<ManagedClass*> seen;
    for (ManagedClass* klass = ClassOfTypeObject(type); klass; klass = klass->parent)
    {
        // The iterator holds the position between calls, so each class needs a fresh one that
        // starts at null. The other member walks here do the same.
        void* iter = nullptr;
        while (ManagedClass* candidate = vm::ZentuClassGetInterfaces(klass, &iter))
            if (seen.insert(candidate).second)
                interfaces.push_back(candidate);
    }
    return ObjectsOf(vm::ZentuClassFromName(nullptr, "System", "Type"), interfaces, TypeObjectOf);
}

ManagedArray* MonoType::GetNestedTypes(ManagedObject* type, int32_t flags)
{
    std::vector<ManagedClass*> nested;
    ManagedClass* klass = ClassOfTypeObject(type);
    // Static and instance flags play no part for nested types, and the parents are not walked.
    // Without either access flag nothing could match.
    if (klass && !IsByRefType(type) && (flags & (kBindingPublic | kBindingNonPublic)))
    {
        // A generic instance takes its nested types from the definition: List<int> lists those of
        // List<T>.
        if (klass->genericClass)
            klass = vm::ZentuGenericClassGetDefinition(klass->genericClass);
        void* iter = nullptr;
        // Low bits of 2 need the public flag; 1 or 3, for example, need the non-public one.
        while (ManagedClass* candidate = vm::ZentuClassGetNestedTypes(klass, &iter))
            if (flags & ((candidate->flags & 7) == kNestedPublic ? kBindingPublic : kBindingNonPublic))
                nested.push_back(candidate);
    }
    return ObjectsOf(vm::ZentuClassFromName(nullptr, "System", "MonoType"), nested, TypeObjectOf);
}

ManagedArray* MonoType::GetConstructors(ManagedObject* type, int32_t flags, ManagedObject* reflectedType)
{
    static ManagedClass* const constructorInfo = Reflection("ConstructorInfo");
    std::vector<const vm::ZentuMethod*> found;
    ManagedClass* klass = ClassOfTypeObject(type);
    if (!klass || IsByRefType(type))
        return NewArray(Reflection("MethodInfo"), 0);
    void* iter = nullptr;
    // Parents are not walked, so inParent is false. A .cctor is static and so comes back only when
    // the static flag is given, a .ctor only with the instance flag.
    while (const vm::ZentuMethod* method = vm::ZentuClassGetMethods(klass, &iter))
        if ((std::strcmp(method->name, ".ctor") == 0 || std::strcmp(method->name, ".cctor") == 0) &&
            Passes(method->flags, false, flags))
            found.push_back(method);
    ManagedClass* reflected = ReflectedClass(reflectedType, klass);
    return ObjectsOf(constructorInfo, found,
                     [&](const vm::ZentuMethod* m) { return vm::ZentuReflectionGetMethodObject(m, reflected); });
}

ManagedObject* MonoType::GetField(ManagedObject* type, ManagedString* name, int32_t flags)
{
    ManagedClass* asked = ClassOfTypeObject(type);
    // A null name must be turned away before NameMatch, which would accept every field and so
    // return the first one that passes the flags.
    if (!asked || !name || IsByRefType(type))
        return nullptr;
    // The choice of case comes from the flags here, while the ByName methods take it as a
    // parameter of its own.
    const NameMatch matches(name, (flags & kBindingIgnoreCase) != 0);
    // Goes from the asked class upwards and stops at the first match, so a field wins over one of
    // the same name in a parent.
    for (ManagedClass* klass = asked; klass; klass = klass->parent)
    {
        void* iter = nullptr;
        while (const vm::ZentuField* field = vm::ZentuClassGetFields(klass, &iter))
            if (Passes(vm::ZentuFieldGetFlags(field), klass != asked, flags) && matches(field->name))
                return vm::ZentuReflectionGetFieldObject(asked, field);
        // Tested after the search of a class, so the asked class itself is covered even with this
        // flag.
        if (flags & kBindingDeclaredOnly)
            break;
    }
    return nullptr;
}

ManagedArray* MonoType::GetFields(ManagedObject* type, int32_t flags, ManagedObject* reflectedType)
{
    ManagedClass* asked = ClassOfTypeObject(type);
    std::vector<const vm::ZentuField*> found;
    // Passes needs the instance or the static flag for any member, so without both the walk would
    // find nothing.
    if (asked && !IsByRefType(type) && (flags & (kBindingInstance | kBindingStatic)))
        for (ManagedClass* klass = asked; klass; klass = klass->parent)
        {
            void* iter = nullptr;
            // Names are not compared, so a parent's field hidden by one of the same name is listed
            // too, after the one that hides it.
            while (const vm::ZentuField* field = vm::ZentuClassGetFields(klass, &iter))
                if (Passes(vm::ZentuFieldGetFlags(field), klass != asked, flags))
                    found.push_back(field);
            if (flags & kBindingDeclaredOnly)
                break;
        }
    // If type has no class, asked is null and reflected may be null as well. The list is then
    // empty, so no object is made from it.
    ManagedClass* reflected = ReflectedClass(reflectedType, asked);
    return ObjectsOf(Reflection("FieldInfo"), found,
                     [&](const vm::ZentuField* f) { return vm::ZentuReflectionGetFieldObject(reflected, f); });
}

ManagedArray* MonoType::GetMethodsByName(ManagedObject* type, ManagedString* name, int32_t flags, bool ignoreCase,
                                         ManagedObject* reflectedType)
{
    ManagedClass* asked = ClassOfTypeObject(type);
    std::vector<const vm::ZentuMethod*> found;
    if (asked && !IsByRefType(type) && (flags & (kBindingInstance | kBindingStatic)))
    {
        const NameMatch matches(name, ignoreCase);
        // One byte per vtable slot: an override hides the methods of its slot further up.
        std::vector<uint8_t> seenSlots(65535, 0);
        for (ManagedClass* klass = asked; klass; klass = klass->parent)
        {
            void* iter = nullptr;
            while (const vm::ZentuMethod* method = vm::ZentuClassGetMethods(klass, &iter))
            {
                // Constructors belong to GetConstructors. The flag test comes first, so names are
                // compared only for special-name methods.
                if ((method->flags & kMethodSpecialName) &&
                    (std::strcmp(method->name, ".ctor") == 0 || std::strcmp(method->name, ".cctor") == 0))
                    continue;
                // This filter runs before a slot is marked, so a method hides those further up
                // only if it is itself returned. An override that fails the flags leaves its slot
                // open for the parent's method.
                if (!Passes(method->flags, klass != asked, flags) || !matches(method->name))
                    continue;
                // A non-virtual method hides nothing here: if a class and its parent each have a
                // non-virtual Run, both come back.
                if (method->flags & kMethodVirtual)
                {
                    // 0xffff means no slot and must not be used as an index: the table has 65535
                    // entries, so its last index is 0xfffe.
                    if (method->slot != 0xffff && seenSlots[method->slot])
                        continue;
                    // If a class overrides the method in slot 3, seenSlots[3] is set by the class,
                    // and the parent's method in slot 3 is skipped when the walk gets there.
                    if (method->slot != 0xffff)
                        seenSlots[method->slot] = 1;
                }
                found.push_back(method);
            }
            if (flags & kBindingDeclaredOnly)
                break;
        }
    }
    ManagedClass* reflected = ReflectedClass(reflectedType, asked);
    return ObjectsOf(Reflection("MethodInfo"), found,
                     [&](const vm::ZentuMethod* m) { return vm::ZentuReflectionGetMethodObject(m, reflected); });
}

ManagedArray* MonoType::GetPropertiesByName(ManagedObject* type, ManagedString* name, int32_t flags, bool ignoreCase,
                                            ManagedObject* reflectedType)
{
    ManagedClass* asked = ClassOfTypeObject(type);
    std::vector<const vm::ZentuProperty*> found;
    if (asked && !IsByRefType(type) && (flags & (kBindingInstance | kBindingStatic)))
    {
        const NameMatch matches(name, ignoreCase);
        for (ManagedClass* klass = asked; klass; klass = klass->parent)
        {
            void* iter = nullptr;
            while (const vm::ZentuProperty* property = vm::ZentuClassGetProperties(klass, &iter))
            {
                const vm::ZentuMethod* accessor = PropertyAccessor(property);
                // Without an accessor there is nothing to take access or static bits from.
                if (!accessor)
                    continue;
                // One public accessor is enough, whichever it is, so a private getter with a
                // public setter makes a public property. Events differ: there the first accessor
                // present decides.
                const bool isPublic = (property->get && (property->get->flags & kAccessMask) == kAccessPublic) ||
                                      (property->set && (property->set->flags & kAccessMask) == kAccessPublic);
                if (!(flags & (isPublic ? kBindingPublic : kBindingNonPublic)))
                    continue;
                if (klass != asked && IsPrivateOrMissing(property->get) && IsPrivateOrMissing(property->set))
                    continue;
                const bool isStatic = (accessor->flags & kMemberStatic) != 0;
                // Passes can't serve here, as it takes a single attribute word while a property's
                // access depends on both accessors. The rules for static and instance are the
                // same.
                if (isStatic ? !(flags & kBindingStatic) || (klass != asked && !(flags & kBindingFlattenHierarchy))
                             : !(flags & kBindingInstance))
                    continue;
                if (!matches(property->name))
                    continue;
                bool hidden = false;
                // Index parameters are compared along with the name, so indexers with different
                // parameters are all kept, while an override hides the parent's property. The
                // nearest class is walked first, so its property is the one kept. The comparison
                // heeds case even if the search did not: Value and value both stay.
                for (const vm::ZentuProperty* kept : found)
                    hidden = hidden || (std::strcmp(kept->name, property->name) == 0 &&
                                        vm::ZentuPropertyIndexParametersEqual(kept, property));
                if (!hidden)
                    found.push_back(property);
            }
            if (flags & kBindingDeclaredOnly)
                break;
        }
    }
    ManagedClass* reflected = ReflectedClass(reflectedType, asked);
    return ObjectsOf(Reflection("PropertyInfo"), found,
                     [&](const vm::ZentuProperty* p) { return vm::ZentuReflectionGetPropertyObject(reflected, p); });
}

ManagedArray* MonoType::GetGenericArguments(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    std::vector<const vm::ZentuType*> arguments;
    if (klass && klass->genericClass)
    {
        // A closed instance gives its actual arguments: Dictionary<int, string> gives int and
        // string. If inst is null, the list stays empty.
        const vm::ZentuGenericInst* inst = klass->genericClass->context.classInst;
        for (uint32_t i = 0; inst && i < inst->typeArgc; ++i)
            arguments.push_back(inst->typeArgv[i]);
    }
    else if (klass && vm::ZentuClassIsGeneric(klass))
    {
        // A definition gives its own parameters as types, so Dictionary<TKey, TValue> gives two. A
        // parameter for which no class is found is left out. Types that are not generic reach
        // neither branch and give an empty array.
        const vm::ZentuGenericContainer* container = vm::ZentuMetadataGetGenericContainer(klass->genericContainerIndex);
        for (int32_t i = 0; container && i < container->typeArgc; ++i)
            if (const vm::ZentuType* parameter =
                    GenericParameterType(vm::ZentuGenericContainerGetParameter(container, i)))
                arguments.push_back(parameter);
    }
    return ObjectsOf(SystemType(), arguments,
                     [](const vm::ZentuType* t) { return vm::ZentuReflectionGetTypeObject(t); });
}

ManagedObject* MonoType::GetEvent(ManagedObject* type, ManagedString* name, int32_t flags)
{
    ManagedClass* asked = ClassOfTypeObject(type);
    // As in GetField, a null name would match the first event that passes, so it is refused here.
    if (!asked || !name || IsByRefType(type) || !(flags & (kBindingInstance | kBindingStatic)))
        return nullptr;
    const NameMatch matches(name, (flags & kBindingIgnoreCase) != 0);
    for (ManagedClass* klass = asked; klass; klass = klass->parent)
    {
        void* iter = nullptr;
        // An event that matches by name but fails the flags does not end the search; a parent's
        // event of that name may still be returned.
        while (const vm::ZentuEvent* event = vm::ZentuClassGetEvents(klass, &iter))
            if (matches(event->name) && EventPasses(event, klass != asked, flags))
                return vm::ZentuReflectionGetEventObject(asked, event);
        if (flags & kBindingDeclaredOnly)
            break;
    }
    return nullptr;
}

ManagedArray* MonoType::GetEvents(ManagedObject* type, int32_t flags, ManagedObject* reflectedType)
{
    ManagedClass* asked = ClassOfTypeObject(type);
    // Serves the set below as both hash and equality: the call with one argument hashes, the call
    // with two compares.
    struct ByName
    {
        size_t operator()(const vm::ZentuEvent* e) const { return NameHash(e->name); }
        bool operator()(const vm::ZentuEvent* a, const vm::ZentuEvent* b) const
        {
            return std::strcmp(a->name, b->name) == 0;
        }
    };
    // Keyed by name and filled from the asked class upwards. insert leaves an existing entry
    // alone, so if a class and its parent both have an event Changed, the class's own one stays.
    std::unordered_set<const vm::ZentuEvent*, ByName, ByName> byName;
    if (asked && !IsByRefType(type) && (flags & (kBindingInstance | kBindingStatic)))
    {
        for (ManagedClass* klass = asked; klass; klass = klass->parent)
        {
            void* iter = nullptr;
            while (const vm::ZentuEvent* event = vm::ZentuClassGetEvents(klass, &iter))
                if (EventPasses(event, klass != asked, flags))
                    byName.insert(event);
            if (flags & kBindingDeclaredOnly)
                break;
        }
    }
    // The order comes from the hash set and follows neither declaration nor the class chain.
    const std::vector<const vm::ZentuEvent*> found(byName.begin(), byName.end());
    ManagedClass* reflected = ReflectedClass(reflectedType, asked);
    return ObjectsOf(Reflection("EventInfo"), found,
                     [&](const vm::ZentuEvent* e) { return vm::ZentuReflectionGetEventObject(reflected, e); });
}

// Compares the record pointers, not their contents; two null records count as the same.
bool Type::SameRecord(ManagedObject* a, ManagedObject* b) { return TypeOfObject(a) == TypeOfObject(b); }

ManagedObject* Type::FromHandle(const void* typeRecord)
{
    ManagedClass* klass = typeRecord ? vm::ZentuClassFromType(static_cast<const vm::ZentuType*>(typeRecord)) : nullptr;
    // The object is made from the class's own type, not from the record passed in.
    return klass ? vm::ZentuReflectionGetTypeObject(vm::ZentuClassGetType(klass)) : nullptr;
}

ManagedObject* Type::FromName(ManagedString* name, bool throwOnError, bool ignoreCase)
{
    // A null name is parsed as empty text.
    const std::string text = name ? utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string();
    vm::ZentuTypeNameParseInfo info;
    vm::ZentuTypeNameParser parser;
    vm::ZentuTypeNameParserInit(&parser, &info, text, false);
    // Two failures are told apart: text that does not parse raises an argument error, while a
    // well-formed name that leads to no type raises a type-load error. With throwOnError false,
    // both places return null.
    if (!vm::ZentuTypeNameParse(&parser, true))
    {
        if (throwOnError)
            RaiseArgument("typeName", "Invalid type name");
        return nullptr;
    }
    const vm::ZentuType* type = vm::ZentuTypeFromTypeName(info, throwOnError, ignoreCase);
    if (!type)
    {
        if (throwOnError)
            Raise(vm::ZentuExceptionNewTypeLoad());
        return nullptr;
    }
    return vm::ZentuReflectionGetTypeObject(type);
}

bool Type::IsArray(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass && klass->rank != 0;
}

bool Type::IsInstanceOfType(ManagedObject* type, ManagedObject* object)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    // A null object is an instance of no type, as with the C# is operator.
    return object && klass && vm::ZentuObjectIsInstanceOf(object, klass);
}

bool Type::IsAssignableFrom(ManagedObject* a, ManagedObject* b)
{
    if (!b)
        return false;
    // The test below compares classes, which by-ref and plain types share, so without this line a
    // by-ref target would accept a plain candidate.
    if (IsByRefType(a) && !IsByRefType(b))
        return false;
    ManagedClass* target = ClassOfTypeObject(a);
    ManagedClass* candidate = ClassOfTypeObject(b);
    return target && candidate && vm::ZentuIsAssignableFrom(target, candidate);
}

bool Type::IsSubtypeOf(ManagedObject* a, ManagedObject* b, bool checkInterfaces)
{
    if (!b)
        return false;
    ManagedClass* klass = ClassOfTypeObject(a);
    ManagedClass* base = ClassOfTypeObject(b);
    return klass && base && vm::ZentuClassIsSubclassOf(klass, base, checkInterfaces);
}

bool Type::IsGenericType(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    // True for an instance such as List<int> and for the definition List<T>;
    // IsGenericTypeDefinition accepts just the latter.
    return klass && !IsByRefType(type) && (klass->genericClass || vm::ZentuClassIsGeneric(klass));
}

bool Type::IsGenericTypeDefinition(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    return klass && !IsByRefType(type) && vm::ZentuClassIsGeneric(klass);
}

ManagedObject* Type::GetGenericTypeDefinition(ManagedObject* type)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    if (!klass || IsByRefType(type))
        return nullptr;
    // A definition is its own definition, so the same object is handed back.
    if (vm::ZentuClassIsGeneric(klass))
        return type;
    // List<int> gives List<T>; a class that is not generic gives null.
    return klass->genericClass ? TypeObjectOf(vm::ZentuGenericClassGetDefinition(klass->genericClass)) : nullptr;
}

// The results are the values of System.TypeCode, such as 9 for Int32 and 18 for String. 1 is
// Object, the answer for types without a code of their own, and by-ref types get it whatever they
// refer to.
int32_t Type::GetTypeCode(ManagedObject* type)
{
    const vm::ZentuType* record = TypeOfObject(type);
    if (!record || vm::ZentuTypeIsByRef(record))
        return 1;
    switch (vm::ZentuTypeGetKind(record))
    {
    case vm::kZentuTypeBoolean:
        return 3;
    case vm::kZentuTypeChar:
        return 4;
    case vm::kZentuTypeI1:
        return 5;
    case vm::kZentuTypeU1:
        return 6;
    case vm::kZentuTypeI2:
        return 7;
    case vm::kZentuTypeU2:
        return 8;
    case vm::kZentuTypeI4:
        return 9;
    case vm::kZentuTypeU4:
        return 10;
    case vm::kZentuTypeI8:
        return 11;
    case vm::kZentuTypeU8:
        return 12;
    case vm::kZentuTypeR4:
        return 13;
    case vm::kZentuTypeR8:
        return 14;
    case vm::kZentuTypeString:
        return 18;
    case vm::kZentuTypeValueType:
    {
        ManagedClass* klass = ClassOfTypeObject(type);
        // An enum has the code of its underlying type: one stored as a byte calls this again with
        // Byte and gives 6. The last comparison stops a class that is its own element class from
        // recursing without end.
        if (klass && vm::ZentuClassIsEnum(klass) && klass->elementClass && klass->elementClass != klass)
            return GetTypeCode(TypeObjectOf(klass->elementClass));
        // Decimal and DateTime have no kind of their own and arrive as plain value types, so the
        // record itself must be asked. DBNull below is the same case among classes.
        if (vm::ZentuTypeIsSystemDecimal(record))
            return 15;
        if (vm::ZentuTypeIsSystemDateTime(record))
            return 16;
        return 1;
    }
    case vm::kZentuTypeClass:
        return vm::ZentuTypeIsSystemDBNull(record) ? 2 : 1;
    default:
        return 1;
    }
}

ManagedObject* Type::MakeGenericType(ManagedObject* definition, ManagedArray* arguments)
{
    ManagedClass* klass = ClassOfTypeObject(definition);
    std::vector<const vm::ZentuType*> types;
    const int32_t count = arguments ? static_cast<int32_t>(vm::ZentuArrayGetLength(arguments)) : 0;
    // The address of the first element is asked for only if there is one; a null or empty array
    // gives null, and the loop below does not run.
    ManagedObject* const* elements =
        count ? static_cast<ManagedObject* const*>(vm::ZentuArrayGetElementAddress(arguments, sizeof(void*), 0))
              : nullptr;
    bool complete = true;
    for (int32_t i = 0; i < count; ++i)
    {
        const vm::ZentuType* record = TypeOfObject(elements[i]);
        // Elements without a record are left out of types, so its size alone could mislead: three
        // arguments with one of them missing would fit a definition of two parameters. complete
        // remembers the gap.
        complete = complete && record;
        if (record)
            types.push_back(record);
    }
    ManagedClass* instance = nullptr;
    // Only a generic definition given one argument per parameter has an instance; anything else would make
    // a class whose context does not fit its members.
    const vm::ZentuGenericContainer* container =
        klass && vm::ZentuClassIsGeneric(klass) ? vm::ZentuMetadataGetGenericContainer(klass->genericContainerIndex)
                                                : nullptr;
    // A definition of two parameters given one argument fails here, as 2 differs from 1, and
    // instance stays null.
    if (container && complete && static_cast<size_t>(container->typeArgc) == types.size())
        if (vm::ZentuGenericClass* genericClass =
                vm::ZentuGenericClassFromClass(klass, vm::ZentuGenericInstIntern(types)))
            instance = vm::ZentuGenericClassGetClass(genericClass);
    if (instance)
        return TypeObjectOf(instance);
    // Reached when there is no class, it is not a definition, the arguments are incomplete or of
    // the wrong number, or no instance could be made. The message lists just the arguments that
    // had a record.
    const std::string message =
        "Failed to construct generic type '" +
        (klass ? vm::ZentuTypeGetName(klass->byvalType, vm::kTypeNameFormatFullName) : std::string()) +
        "' with generic arguments [" + JoinedFullNames(types) + "] at runtime.";
    // Raise must not return, as the method has no value to give after it.
    Raise(vm::ZentuExceptionNewNotSupported(message.c_str()));
}

ManagedArray* CustomAttributes::Get(ManagedObject* object, ManagedObject* attributeType)
{
    static ManagedClass* const objectClass = vm::ZentuClassFromName(nullptr, "System", "Object");
    const vm::ZentuCustomAttributeSet* set = vm::ZentuReflectionGetCustomAttributeInfo(object);
    // Without a wanted class there is no filter and the attributes all come back; IsDefined gives
    // false in that case.
    ManagedClass* wanted = ClassOfTypeObject(attributeType);
    size_t count = 0;
    // This pass counts and the next one stores, because a managed array can't grow. Both must
    // apply the same test, or the array would end in null entries or lack attributes.
    for (int32_t i = 0; set && i < set->count; ++i)
        if (set->attributes[i] && (!wanted || vm::ZentuIsAssignableFrom(wanted, set->attributes[i]->klass)))
            ++count;
    ManagedArray* result = NewArray(objectClass, count);
    size_t next = 0;
    // Stopping at count ends the pass after the last match and keeps Put inside the array.
    for (int32_t i = 0; set && i < set->count && next < count; ++i)
        if (set->attributes[i] && (!wanted || vm::ZentuIsAssignableFrom(wanted, set->attributes[i]->klass)))
            Put(result, next++, set->attributes[i]);
    return result;
}

bool CustomAttributes::IsDefined(ManagedObject* object, ManagedObject* attributeType)
{
    const vm::ZentuCustomAttributeSet* set = vm::ZentuReflectionGetCustomAttributeInfo(object);
    ManagedClass* wanted = ClassOfTypeObject(attributeType);
    return set && wanted && vm::ZentuCustomAttributeSetHasAttribute(set, wanted);
}

namespace
{

// The class's own instance constructor without parameters: a base class's would describe another class.
const vm::ZentuMethod* OwnDefaultConstructor(ManagedClass* klass)
{
    void* iter = nullptr;
    while (const vm::ZentuMethod* method = vm::ZentuClassGetMethods(klass, &iter))
        if (std::strcmp(vm::ZentuMethodGetName(method), ".ctor") == 0 && vm::ZentuMethodGetParameterCount(method) == 0 &&
            vm::ZentuMethodIsInstance(method))
            return method;
    // Reached for a class whose instance constructors all take parameters; GetData then passes on
    // a null constructor object.
    return nullptr;
}

} // namespace

// Describes each attribute by the parameterless constructor of its class. The set holds attribute
// objects that already exist, and only their class is read.
ManagedArray* CustomAttributes::GetData(ManagedObject* object)
{
    static ManagedClass* const dataClass = Reflection("CustomAttributeData");
    static const vm::ZentuMethod* const dataConstructor =
        dataClass ? vm::ZentuClassGetMethodFromName(dataClass, ".ctor", 3, 0) : nullptr;
    const vm::ZentuCustomAttributeSet* set = vm::ZentuReflectionGetCustomAttributeInfo(object);
    size_t count = 0;
    for (int32_t i = 0; set && i < set->count; ++i)
        if (set->attributes[i])
            ++count;
    ManagedArray* result = NewArray(dataClass, count);
    if (count == 0)
        return result;
    // Tested after the empty case, so an object without attributes gets its empty array even if
    // this constructor can't be found.
    if (!dataConstructor)
        Raise(vm::ZentuExceptionNewNotSupported("CustomAttributeData has no constructor of three arguments."));
    size_t next = 0;
    // set needs no null test in this loop, since a count above zero proves that it is there.
    for (int32_t i = 0; i < set->count && next < count; ++i)
    {
        ManagedObject* attribute = set->attributes[i];
        if (!attribute)
            continue;
        ManagedObject* data = vm::ZentuObjectNew(dataClass);
        // Stored before its constructor runs, so the result array already refers to the new object
        // during the calls below, which may allocate.
        Put(result, next++, data);
        const vm::ZentuMethod* constructor = OwnDefaultConstructor(attribute->klass);
        ManagedObject* constructorObject =
            constructor ? vm::ZentuReflectionGetMethodObject(constructor, attribute->klass) : nullptr;
        ManagedObject* none = nullptr;
        // Objects are passed as the pointers themselves, not as the addresses of variables. The
        // second and third arguments are null, so the data object learns of the constructor alone.
        void* arguments[] = {constructorObject, none, none};
        ManagedObject* thrown = nullptr;
        vm::ZentuRuntimeInvoke(dataConstructor, data, arguments, &thrown);
        // The invoke hands an exception back through thrown, so it has to be raised again here;
        // the partly filled array is then not returned.
        if (thrown)
            Raise(thrown);
    }
    return result;
}

} // namespace zentu::icalls::mscorlib::System
