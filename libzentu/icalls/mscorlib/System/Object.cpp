// Object identity, type and shallow copy; suppressing a finalizer; delegate set-up; field-wise equality
// and hashing of boxed values.
//
// Rules kept: `StructValue` keeps the boxed values it collects in a managed array, not native stack memory, so the
// collector sees them whatever the field count.
#include <cstring>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/Array.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/PlatformInvoke.h"
#include "libzentu/vm/Reflection.h"

namespace zentu::icalls::mscorlib::System
{

using vm::ManagedArray;
using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

// The offset is added to the start of the object, header included, so this works on a boxed value
// without unboxing it first.
const uint8_t* FieldAddress(ManagedObject* object, const vm::ZentuField* field)
{
    return reinterpret_cast<const uint8_t*>(object) + vm::ZentuFieldGetOffset(field);
}

template <typename T>
T Read(const uint8_t* address)
{
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// Writes sizeof(T) bytes at the named field's offset, so T must be as wide as the field. When the
// owner has no such field, nothing is written and nothing is reported.
template <typename T>
void WriteWord(ManagedObject* object, ManagedClass* owner, const char* field, T value)
{
    const vm::ZentuField* record = vm::ZentuClassGetFieldFromName(owner, field);
    if (record)
        std::memcpy(reinterpret_cast<uint8_t*>(object) + vm::ZentuFieldGetOffset(record), &value, sizeof value);
}

// The class is looked up by name on the first call and kept for all later ones.
ManagedClass* DelegateClass()
{
    static ManagedClass* const klass = vm::ZentuClassFromName(nullptr, "System", "Delegate");
    return klass;
}

ManagedClass* ObjectClass()
{
    static ManagedClass* const klass = vm::ZentuClassFromName(nullptr, "System", "Object");
    return klass;
}

// Treats the array's data as a row of object pointers, so it suits arrays of references only.
ManagedObject** Slots(ManagedArray* array)
{
    return static_cast<ManagedObject**>(vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
}

// A managed list of the fields' boxed values, sized for the worst case and trimmed at the end, so the
// collector sees every value while the walk goes on.
class CollectedValues
{
public:
    explicit CollectedValues(uint32_t capacity) : m_Capacity(capacity) {}
    // There is no bounds check: the capacity given to the constructor must cover every call. The
    // array is made on the first call, so a struct whose fields are all handled natively allocates
    // none.
    void Add(ManagedObject* value)
    {
        if (!m_Items)
            m_Items = vm::ZentuArrayNewFromElementClass(ObjectClass(), static_cast<int32_t>(m_Capacity));
        Slots(m_Items)[m_Count++] = value;
    }
    bool Empty() const { return m_Count == 0; }
    // Copies into an array of exactly m_Count entries, because whoever receives it can tell the
    // number of values only from the array's length.
    ManagedArray* Trimmed()
    {
        ManagedArray* result = vm::ZentuArrayNewFromElementClass(ObjectClass(), static_cast<int32_t>(m_Count));
        if (m_Count)
            std::memcpy(Slots(result), Slots(m_Items), m_Count * sizeof(void*));
        return result;
    }

private:
    ManagedArray* m_Items = nullptr;
    uint32_t m_Capacity;
    uint32_t m_Count = 0;
};

// Compares UTF-16 units one for one, without culture or case rules. Two nulls are equal through
// the pointer test; a null and a string are not.
bool StringsEqual(vm::ManagedString* a, vm::ManagedString* b)
{
    if (a == b)
        return true;
    return a && b && a->length == b->length &&
           std::memcmp(a->chars, b->chars, static_cast<size_t>(a->length) * sizeof(char16_t)) == 0;
}

} // namespace

int32_t Object::IdentityHash(ManagedObject* object) { return static_cast<int32_t>(vm::ZentuObjectGetHash(object)); }

ManagedObject* Object::GetTypeObject(ManagedObject* object)
{
    return vm::ZentuReflectionGetTypeObject(vm::ZentuClassGetType(object->klass));
}

// Arrays and strings are picked out first because their size depends on their length: arrays go to
// Array::Clone, and a string is rebuilt from its characters. Other objects go to the general
// clone.
ManagedObject* Object::ShallowClone(ManagedObject* object)
{
    if (object->klass->rank)
        return reinterpret_cast<ManagedObject*>(Array::Clone(reinterpret_cast<ManagedArray*>(object)));
    if (vm::ZentuTypeGetKind(object->klass->byvalType) == vm::kZentuTypeString)
    {
        auto* text = reinterpret_cast<vm::ManagedString*>(object);
        return reinterpret_cast<ManagedObject*>(vm::ZentuStringNewUtf16(text->chars, text->length));
    }
    return vm::ZentuObjectClone(object);
}

void Collector::SuppressFinalize(ManagedObject* object)
{
    if (!object)
        RaiseArgumentNull("obj");
    vm::ZentuGcSuppressFinalizer(object);
}

ManagedObject* Delegate::CreateBound(ManagedObject* type, ManagedObject* target, ManagedObject* method)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    // A reflection method object holds its method record in its first field.
    const vm::ZentuMethod* record =
        method ? Read<const vm::ZentuMethod*>(reinterpret_cast<const uint8_t*>(method) + sizeof(ManagedObject))
               : nullptr;
    // With both missing, the type is the argument reported.
    if (!klass || !record)
        RaiseArgumentNull(!klass ? "type" : "method");
    // A type that is no delegate cannot be bound: the argument error, not an object of that type made as
    // a delegate. The method's parameters are not checked against the delegate's Invoke: the engine's
    // event calls bind methods of other arities on purpose.
    if (klass == DelegateClass() || !vm::ZentuClassIsSubclassOf(klass, DelegateClass(), false))
        vm::ZentuRaiseException(vm::ZentuExceptionNewArgument("type", "Type must derive from Delegate."));
    ManagedObject* delegate = vm::ZentuObjectNew(klass);
    // The delegate gets the method's code pointer and its record together; the target is passed on
    // as given, null included.
    vm::ZentuDelegateInit(delegate, target, record->methodPointer, record);
    return delegate;
}

void Delegate::SetInvokeFromClass(ManagedObject* delegate)
{
    const vm::ZentuMethod* invoke = vm::ZentuClassGetMethodFromName(delegate->klass, "Invoke", -1, 0);
    // The field is looked up on the Delegate base class, not on the delegate's own class. A class
    // without an Invoke method gets a zero there.
    WriteWord(delegate, DelegateClass(), "invoke_impl",
              invoke ? reinterpret_cast<intptr_t>(invoke->methodPointer) : intptr_t{0});
}

// Has three outcomes. True means equal; false with *fields null means different; false with an
// array means the native part matched and the caller must still compare the pairs in it. The
// returns before *fields is cleared leave it untouched, so the caller should pass it in as null.
bool StructValue::Equals(ManagedObject* self, ManagedObject* that, ManagedArray** fields)
{
    if (!that)
        RaiseArgumentNull("that");
    ManagedClass* klass = self->klass;
    if (klass != that->klass)
        return false;
    // An enum over int is settled by one 4-byte comparison, with no field walk.
    if (vm::ZentuClassIsEnum(klass) && klass->elementClass &&
        vm::ZentuTypeGetKind(klass->elementClass->byvalType) == vm::kZentuTypeI4)
        return Read<int32_t>(static_cast<uint8_t*>(vm::ZentuUnbox(self))) ==
               Read<int32_t>(static_cast<uint8_t*>(vm::ZentuUnbox(that)));
    *fields = nullptr;
    vm::ZentuClassSetupFields(klass);
    // Each field adds at most two entries, one from each side. Static fields are counted here but
    // skipped below, so this is an upper limit.
    CollectedValues pairs(2u * klass->fieldCount);
    void* iter = nullptr;
    while (const vm::ZentuField* field = vm::ZentuClassGetFields(klass, &iter))
    {
        if (!vm::ZentuFieldIsInstance(field))
            continue;
        const uint8_t* a = FieldAddress(self, field);
        const uint8_t* b = FieldAddress(that, field);
        bool equal;
        switch (vm::ZentuTypeGetKind(vm::ZentuFieldGetType(field)))
        {
        case vm::kZentuTypeBoolean:
        case vm::kZentuTypeI1:
        case vm::kZentuTypeU1:
            // One byte is enough for these kinds, and equality does not depend on the sign, so
            // signed and unsigned share a case.
            equal = *a == *b;
            break;
        case vm::kZentuTypeChar:
        case vm::kZentuTypeI2:
        case vm::kZentuTypeU2:
            equal = Read<uint16_t>(a) == Read<uint16_t>(b);
            break;
        case vm::kZentuTypeI4:
        case vm::kZentuTypeU4:
            equal = Read<uint32_t>(a) == Read<uint32_t>(b);
            break;
        case vm::kZentuTypeI8:
        case vm::kZentuTypeU8:
            equal = Read<uint64_t>(a) == Read<uint64_t>(b);
            break;
        case vm::kZentuTypeR4:
            // This is the floating-point comparison, not one of bits: 0.0 equals -0.0, and a NaN
            // differs even from itself. The same holds for the double case.
            equal = Read<float>(a) == Read<float>(b);
            break;
        case vm::kZentuTypeR8:
            equal = Read<double>(a) == Read<double>(b);
            break;
        case vm::kZentuTypeString:
            equal = StringsEqual(Read<vm::ManagedString*>(a), Read<vm::ManagedString*>(b));
            break;
        default:
            // Other kinds, such as object references and nested structs, cannot be decided here.
            // They are stored as neighbours, self first, so entries 0 and 1 are one field and 2
            // and 3 the next. Setting equal only lets the walk go on; a later mismatch still
            // returns false and drops the pairs.
            pairs.Add(vm::ZentuFieldGetValueObject(field, self));
            pairs.Add(vm::ZentuFieldGetValueObject(field, that));
            equal = true;
            break;
        }
        if (!equal)
            return false;
    }
    if (pairs.Empty())
        return true;
    *fields = pairs.Trimmed();
    return false;
}

// Mixes int and string fields into the hash here and hands the rest back in *fields for the caller
// to add. Fields of 5 and 3 give 5 ^ 3 = 6.
int32_t StructValue::Hash(ManagedObject* value, ManagedArray** fields)
{
    ManagedClass* klass = value->klass;
    vm::ZentuClassSetupFields(klass);
    // This return leaves *fields as the caller passed it.
    if (klass->fieldCount == 0)
        return Object::IdentityHash(value);
    uint32_t hash = 0;
    CollectedValues others(klass->fieldCount);
    void* iter = nullptr;
    while (const vm::ZentuField* field = vm::ZentuClassGetFields(klass, &iter))
    {
        if (!vm::ZentuFieldIsInstance(field))
            continue;
        const uint8_t* address = FieldAddress(value, field);
        switch (vm::ZentuTypeGetKind(vm::ZentuFieldGetType(field)))
        {
        case vm::kZentuTypeI4:
            // XOR ignores order, and equal values cancel: 7 and 7 give 0.
            hash ^= Read<uint32_t>(address);
            break;
        case vm::kZentuTypeString:
            // A null string adds nothing to the hash and is not handed to the caller either.
            if (vm::ManagedString* text = Read<vm::ManagedString*>(address))
                hash ^= vm::ZentuStringHash(text);
            break;
        default:
            others.Add(vm::ZentuFieldGetValueObject(field, value));
            break;
        }
    }
    *fields = others.Empty() ? nullptr : others.Trimmed();
    return static_cast<int32_t>(hash);
}

} // namespace zentu::icalls::mscorlib::System
