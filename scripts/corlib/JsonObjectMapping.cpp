// LitJson.JsonMapper between JSON and objects of the program's classes: a class maps to a JSON object
// of its public instance fields (the class's own first, then its bases'), by the runtime's field records.
#include <cstring>
#include <limits>
#include <string>

#include "mscorlib.Json.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Invoke.h"
#include "scripts/corlib/JsonSupport.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/TextPosition.h"

using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuField;
using Native = nlohmann::ordered_json;

namespace zentu::corlib::json
{
namespace
{

// The access level is a number held in the low three bits, not a set of flags, so it must be
// masked and compared as a whole.
constexpr uint16_t kFieldAccessMask = 0x0007;
constexpr uint16_t kFieldPublic = 0x0006;
constexpr uint16_t kFieldStatic = 0x0010;
constexpr uint16_t kFieldLiteral = 0x0040;

// Gives "System.Byte" for a class with a namespace, and the bare name when the namespace is null
// or empty.
std::string ClassName(ManagedClass* klass)
{
    return klass->namespaze && *klass->namespaze ? std::string(klass->namespaze) + "." + klass->name : klass->name;
}
// Compares class pointers, so a derived class does not match its base.
bool Is(ManagedClass* klass, int32_t type) { return klass == vm::ZentuTypeFromIndex(type); }
bool IsValueClass(ManagedClass* klass) { return vm::ZentuClassIsValueType(klass); }
bool IsEnumClass(ManagedClass* klass) { return vm::ZentuClassIsEnum(klass); }

bool IsMappedField(const ZentuField* field)
{
    const uint16_t flags = vm::ZentuFieldGetFlags(field);
    // Flags of 0x0016 have access 6, which is public, but also the static bit 0x0010, so that
    // field is left out.
    return (flags & kFieldAccessMask) == kFieldPublic && (flags & (kFieldStatic | kFieldLiteral)) == 0;
}

// Calls `visit` with every mapped field of the class, its own first, then its bases'.
template <typename Visit>
void ForEachField(ManagedClass* klass, Visit visit)
{
    // The walk ends before System.Object, or where the chain of bases runs out. A `visit` that
    // returns false ends the whole walk, not just the current class.
    for (ManagedClass* at = klass; at && !Is(at, zentu::gen::kType_System_Object); at = at->parent)
    {
        vm::ZentuClassInit(at);
        // `iter` holds the position between calls, so it starts at null again for each class in
        // the chain.
        void* iter = nullptr;
        while (const ZentuField* field = vm::ZentuClassGetFields(at, &iter))
            if (IsMappedField(field) && !visit(field))
                return;
    }
}

// Carries no line or column, since by this stage only the parsed values are at hand, not the text.
[[noreturn]] void RaiseText(const std::string& message)
{
    ::corlib::Raise(New_LitJson_JsonException_String(Str(message)));
}

// Raised when a JSON value does not suit the class. Storing 300 in a byte gives "Can't assign
// value '300' (type number) to type System.Byte".
[[noreturn]] void RaiseMismatch(const Native& value, ManagedClass* klass)
{
    std::string text = value.dump(-1, ' ', true, Native::error_handler_t::replace);
    // The dump is plain ASCII because of its third argument, so cutting it at 40 bytes cannot
    // split a UTF-8 character.
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    RaiseText("Can't assign value '" + text + "' (type " + value.type_name() + ") to type " + ClassName(klass));
}

// A primitive of the boxed value's class as JSON; false when the class is not one.
bool PrimitiveToNative(ManagedObject* object, Native& out)
{
    ManagedClass* klass = object->klass;
    // An enum is written as the number of its underlying type, not by the name of its member.
    ManagedClass* valueClass = IsEnumClass(klass) && klass->elementClass ? klass->elementClass : klass;
    const void* raw = vm::ZentuUnbox(object);
    // The argument serves only to pick the type: its size sets how many bytes are copied from the
    // box, and its kind decides whether JSON gets a boolean, a whole number or a double.
    auto read = [&](auto v)
    {
        std::memcpy(&v, raw, sizeof(v));
        out = v;
        return true;
    };
    using namespace zentu::gen;
    if (Is(valueClass, kType_System_Boolean))
        return read(bool{});
    if (Is(valueClass, kType_System_SByte))
        return read(int8_t{});
    if (Is(valueClass, kType_System_Byte))
        return read(uint8_t{});
    if (Is(valueClass, kType_System_Int16))
        return read(int16_t{});
    if (Is(valueClass, kType_System_UInt16))
        return read(uint16_t{});
    if (Is(valueClass, kType_System_Int32))
        return read(int32_t{});
    if (Is(valueClass, kType_System_UInt32))
        return read(uint32_t{});
    if (Is(valueClass, kType_System_Int64))
        return read(int64_t{});
    if (Is(valueClass, kType_System_UInt64))
        return read(uint64_t{});
    if (Is(valueClass, kType_System_Double))
        return read(double{});
    if (Is(valueClass, kType_System_Single))
    {
        float v;
        std::memcpy(&v, raw, sizeof(v));
        // Widening keeps the exact float value, so 0.1f is written as 0.10000000149011612.
        out = static_cast<double>(v);
        return true;
    }
    if (Is(valueClass, kType_System_Char))
    {
        // A char becomes a string of one UTF-16 unit. Half of a surrogate pair has no valid UTF-8
        // form, and Dump replaces it.
        char16_t c;
        std::memcpy(&c, raw, sizeof(c));
        out = utils::ZentuUtf16ToUtf8(&c, 1);
        return true;
    }
    // Value classes not listed above, such as the program's own structs, are left for
    // ObjectToNative to handle.
    return false;
}

// Gives an element as an object whatever the array holds: a value is boxed from its slot, a
// reference is read from it. The index must be below the array's length.
ManagedObject* ArrayElement(vm::ManagedArray* array, int32_t i)
{
    ManagedClass* element = array->object.klass->elementClass;
    void* slot = vm::ZentuArrayGetElementAddress(array, array->object.klass->elementSize, i);
    return IsValueClass(element) ? vm::ZentuBox(element, slot) : *static_cast<ManagedObject**>(slot);
}

// The order of the tests matters, since a class may pass several of them. There is no record of
// objects already visited, so a cycle of references ends at the depth limit with an exception.
Native ObjectToNative(ManagedObject* object, int depth)
{
    if (object == nullptr)
        return nullptr;
    // Comes before the general cases, so that a JsonData is written as the JSON it stands for and
    // not by its fields or elements.
    if (auto* data = IsInst_LitJson_JsonData(object))
        return ToNative(data);
    ManagedClass* klass = object->klass;
    // Strings must be caught before the IEnumerable test, because a .NET string is enumerable and
    // would come out as an array of characters.
    if (Is(klass, zentu::gen::kType_System_String))
    {
        auto* s = reinterpret_cast<ManagedString*>(object);
        return Utf8(s);
    }
    Native out;
    if (IsValueClass(klass) && PrimitiveToNative(object, out))
        return out;
    // Only containers count: the message names the class whose fields or elements went too deep.
    if (depth > kMaxDepth)
        RaiseText("Max allowed object depth reached while trying to export from type " + ClassName(klass));
    // One-dimensional arrays are read by index, without an enumerator. An empty one gives [],
    // because `out` was made an array first.
    if (klass->rank == 1 && klass->elementClass)
    {
        auto* array = reinterpret_cast<vm::ManagedArray*>(object);
        out = Native::array();
        for (int32_t i = 0; i < static_cast<int32_t>(array->length); ++i)
            out.push_back(ObjectToNative(ArrayElement(array, i), depth + 1));
        return out;
    }
    if (IsInst_System_Collections_IEnumerable(object))
    {
        out = Native::array();
        ManagedObject* walk = CallInterface_System_Collections_IEnumerable_GetEnumerator(object);
        while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
            out.push_back(ObjectToNative(CallInterface_System_Collections_IEnumerator_get_Current(walk), depth + 1));
        return out;
    }
    out = Native::object();
    ForEachField(klass,
                 [&](const ZentuField* field)
                 {
                     // The field's value is fetched as an object, so values and references go
                     // through the same recursion.
                     out[vm::ZentuFieldGetName(field)] =
                         ObjectToNative(vm::ZentuFieldGetValueObject(field, object), depth + 1);
                     return true;
                 });
    return out;
}

// `T` must be the native type of `klass`, because the box is filled from a `T`. A number that does
// not fit raises and is not cut down.
template <typename T>
ManagedObject* BoxInteger(const Native& value, ManagedClass* klass)
{
    // Numbers written with a fraction or an exponent are floats to the parser, so 1.0 raises here
    // although its value is whole.
    if (!value.is_number_integer())
        RaiseMismatch(value, klass);
    T result;
    if (value.is_number_unsigned())
    {
        // Comparing as 64-bit unsigned covers all target types: for a byte the limit is 255, so
        // 255 passes and 300 raises.
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            RaiseMismatch(value, klass);
        result = static_cast<T>(v);
    }
    else
    {
        const int64_t v = value.get<int64_t>();
        // The signed and unsigned checks are kept apart because the largest UInt64 does not fit in
        // int64_t. For a signed byte, -128 passes and -129 raises. For unsigned types the test for
        // a negative number must come first, since -1 cast to uint64_t would be the largest UInt64
        // and pass.
        if constexpr (std::numeric_limits<T>::is_signed)
        {
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                RaiseMismatch(value, klass);
        }
        else if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            RaiseMismatch(value, klass);
        result = static_cast<T>(v);
    }
    return vm::ZentuBox(klass, &result);
}

ManagedObject* NativeToObject(ManagedClass* klass, const Native& value, int depth);

ManagedObject* NativeToPrimitive(ManagedClass* klass, const Native& value, bool& mapped)
{
    using namespace zentu::gen;
    // `mapped` tells the caller whether the class was one of those below, apart from the result
    // itself. A listed class with an unsuitable value raises and does not return.
    mapped = true;
    if (Is(klass, kType_System_Boolean))
    {
        if (!value.is_boolean())
            RaiseMismatch(value, klass);
        bool b = value.get<bool>();
        return vm::ZentuBox(klass, &b);
    }
    if (Is(klass, kType_System_Int32))
        return BoxInteger<int32_t>(value, klass);
    if (Is(klass, kType_System_Int64))
        return BoxInteger<int64_t>(value, klass);
    if (Is(klass, kType_System_Int16))
        return BoxInteger<int16_t>(value, klass);
    if (Is(klass, kType_System_UInt16))
        return BoxInteger<uint16_t>(value, klass);
    if (Is(klass, kType_System_SByte))
        return BoxInteger<int8_t>(value, klass);
    if (Is(klass, kType_System_Byte))
        return BoxInteger<uint8_t>(value, klass);
    if (Is(klass, kType_System_UInt32))
        return BoxInteger<uint32_t>(value, klass);
    if (Is(klass, kType_System_UInt64))
        return BoxInteger<uint64_t>(value, klass);
    if (Is(klass, kType_System_Double) || Is(klass, kType_System_Single))
    {
        // Whole numbers are accepted too, so 3 can fill a double field.
        if (!value.is_number())
            RaiseMismatch(value, klass);
        double d = value.get<double>();
        if (Is(klass, kType_System_Double))
            return vm::ZentuBox(klass, &d);
        // Rounds to the nearest float, so digits beyond its precision are lost.
        float f = static_cast<float>(d);
        return vm::ZentuBox(klass, &f);
    }
    mapped = false;
    return nullptr;
}

// Builds a value of the class that is asked for, recursing into array elements and fields. The
// declared class decides what JSON is accepted; the text cannot name another one.
ManagedObject* NativeToObject(ManagedClass* klass, const Native& value, int depth)
{
    if (depth > kMaxDepth)
        RaiseText("The JSON text is nested deeper than " + std::to_string(kMaxDepth) + " levels.");
    vm::ZentuClassInit(klass);
    // A target of plain Object has no fields to map, so it gets a JsonData tree. This comes before
    // the null test, and FromNative turns JSON null into a null reference itself.
    if (Is(klass, zentu::gen::kType_LitJson_JsonData) || Is(klass, zentu::gen::kType_System_Object))
        return reinterpret_cast<ManagedObject*>(FromNative(value, depth));
    if (value.is_null())
    {
        // A value type cannot hold null, so this raises. It also means that a value class never
        // yields a null item, which the unboxing further down depends on.
        if (IsValueClass(klass))
            RaiseMismatch(value, klass);
        return nullptr;
    }
    if (Is(klass, zentu::gen::kType_System_String))
    {
        if (!value.is_string())
            RaiseMismatch(value, klass);
        const std::string& text = value.get_ref<const std::string&>();
        return reinterpret_cast<ManagedObject*>(Str(text));
    }
    bool mapped = false;
    // The test is on `mapped`, not on the pointer, which would be null for a class that is not a
    // primitive.
    if (ManagedObject* primitive = NativeToPrimitive(klass, value, mapped); mapped)
        return primitive;
    // Apart from JsonData and Object, one-dimensional arrays are the only targets that take a JSON
    // array. A list class falls through and raises a mismatch for one.
    if (klass->rank == 1 && klass->elementClass)
    {
        if (!value.is_array())
            RaiseMismatch(value, klass);
        ManagedClass* element = klass->elementClass;
        vm::ManagedArray* array = vm::ZentuArrayNewFromElementClass(element, static_cast<int32_t>(value.size()));
        for (int32_t i = 0; i < static_cast<int32_t>(value.size()); ++i)
        {
            ManagedObject* item = NativeToObject(element, value[static_cast<size_t>(i)], depth + 1);
            void* slot = vm::ZentuArrayGetElementAddress(array, array->object.klass->elementSize, i);
            // Elements of a value class lie in the array itself, so the bytes are copied out of
            // the box. For other classes the slot holds just the reference.
            if (IsValueClass(element))
                std::memcpy(slot, vm::ZentuUnbox(item), array->object.klass->elementSize);
            else
                *static_cast<ManagedObject**>(slot) = item;
        }
        return reinterpret_cast<ManagedObject*>(array);
    }
    // Structs, enums, interfaces and abstract classes are not made from JSON.
    if (IsValueClass(klass) || !value.is_object() || vm::ZentuClassIsAbstract(klass) ||
        vm::ZentuClassIsInterface(klass))
        RaiseMismatch(value, klass);
    ManagedObject* object = vm::ZentuObjectNew(klass);
    // Runs before the members are stored, so fields the JSON does not name keep what the
    // constructor gave them, and the named ones overwrite it.
    vm::ZentuObjectRunDefaultConstructor(object);
    for (const auto& entry : value.items())
    {
        // Named references, not a structured binding: the field search's lambda captures the name.
        const std::string& name = entry.key();
        const Native& member = entry.value();
        const ZentuField* target = nullptr;
        // Names must match exactly, including case. The search stops at the first match, so a
        // class's own field is chosen over a base's field of the same name.
        ForEachField(klass,
                     [&](const ZentuField* field)
                     {
                         if (name == vm::ZentuFieldGetName(field))
                             target = field;
                         return target == nullptr;
                     });
        // A member without a matching public field is skipped without an error, and its value is
        // not converted.
        if (target == nullptr)
            continue;
        ManagedClass* fieldClass = vm::ZentuClassFromType(vm::ZentuFieldGetType(target));
        ManagedObject* item = NativeToObject(fieldClass, member, depth + 1);
        // The setter is given a pointer to the raw data for a value field and the object itself
        // for a reference field.
        vm::ZentuFieldSetValue(object, target, IsValueClass(fieldClass) ? vm::ZentuUnbox(item) : item);
    }
    return object;
}

} // namespace

// The whole tree is built before any text is written, so an exception on the way leaves no partial
// result.
vm::ManagedString* WriteObjectText(ManagedObject* value)
{
    const std::string text = Dump(ObjectToNative(value, 0), -1);
    return Str(text);
}

// Starts the depth count at 0 for the root of the text.
ManagedObject* ReadObject(ManagedClass* klass, const Native& value) { return NativeToObject(klass, value, 0); }

} // namespace zentu::corlib::json
