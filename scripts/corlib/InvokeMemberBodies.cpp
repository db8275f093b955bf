// Type.InvokeMember for method calls: the methods of the name that the lookup flags find, the first whose
// parameters take the arguments as they are, else the first that takes them through a widening
// conversion of primitive values; the arguments are converted and the method invoked through
// MethodBase.Invoke (its exceptions come back inside TargetInvocationException).
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "mscorlib.Reflection.gen.h"
#include "mscorlib.System.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System/Type.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Object.h"
#include "libzentu/utils/Unicode.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace types = zentu::icalls::mscorlib::System;
using corlib::Raise;

namespace
{

// BindingFlags.InvokeMethod, the one kind of member access this implementation carries out.
constexpr int32_t kInvokeMethod = 0x100;
// Keeps the flags that steer the lookup and drops the ones that choose the operation. InvokeMethod
// | Public | Instance is 0x114, and 0x114 & 0xFF leaves 0x14 for GetMethods.
constexpr int32_t kLookupBits = 0xFF;

// ECMA-335 element-type codes of the primitive kinds the widening conversions know.
enum : uint8_t
{
    // The codes run without a gap from kBoolean to kDouble, and IsPrimitiveKind tests for that
    // range, so the values must stay as the standard numbers them.
    kBoolean = 2,
    kChar = 3,
    kSByte = 4,
    kByte = 5,
    kInt16 = 6,
    kUInt16 = 7,
    kInt32 = 8,
    kUInt32 = 9,
    kInt64 = 10,
    kUInt64 = 11,
    kSingle = 12,
    kDouble = 13,
};

// The widening conversions between primitive values that a call by reflection makes without asking.
bool Widens(uint8_t from, uint8_t to)
{
    switch (from)
    {
    case kByte:
        return to == kChar || to == kUInt16 || to == kInt16 || to == kUInt32 || to == kInt32 || to == kUInt64 ||
               to == kInt64 || to == kSingle || to == kDouble;
    // No unsigned target is listed, because a negative value would have no equivalent there.
    // Int16, Int32 and Int64 follow the same rule.
    case kSByte:
        return to == kInt16 || to == kInt32 || to == kInt64 || to == kSingle || to == kDouble;
    // Char and UInt16 both cover 0 to 65535, so either takes the other. Int16 is left out because
    // its top value is 32767.
    case kChar:
    case kUInt16:
        return to == kUInt16 || to == kChar || to == kUInt32 || to == kInt32 || to == kUInt64 || to == kInt64 ||
               to == kSingle || to == kDouble;
    case kInt16:
        return to == kInt32 || to == kInt64 || to == kSingle || to == kDouble;
    case kInt32:
        return to == kInt64 || to == kSingle || to == kDouble;
    case kUInt32:
        return to == kUInt64 || to == kInt64 || to == kSingle || to == kDouble;
    // These conversions are allowed although they may round: the Int64 16777217 becomes 16777216
    // as a Single.
    case kInt64:
    case kUInt64:
        return to == kSingle || to == kDouble;
    case kSingle:
        return to == kDouble;
    // Boolean and Double end here too: they count as primitive kinds but widen to nothing.
    default:
        return false;
    }
}

uint8_t KindOf(ManagedClass* klass) { return zentu::vm::ZentuTypeGetTypeKind(zentu::vm::ZentuApiClassGetType(klass)); }

bool IsPrimitiveKind(uint8_t kind) { return kind >= kBoolean && kind <= kDouble; }

// MethodFit reduces the fits of the arguments to one for the method, and InvokeMember prefers
// Exact over Widened.
enum class Fit
{
    None,
    Exact,
    Widened
};

// Decides how one argument suits one parameter. A boxed Int32 is Exact for an Int32 or Object
// parameter, Widened for Int64, and a boxed Int64 is None for Int32.
Fit ArgumentFit(const zentu::vm::ZentuType* parameter, ManagedObject* argument)
{
    ManagedClass* parameterClass = zentu::vm::ZentuClassFromType(parameter);
    if (parameterClass == nullptr)
        return Fit::None;
    // Null can be passed to a parameter of reference type as it is, but a value type has no null.
    // This must precede the reads of argument->klass below.
    if (argument == nullptr)
        return zentu::vm::ZentuApiClassIsValueType(parameterClass) ? Fit::None : Fit::Exact;
    if (zentu::vm::ZentuIsAssignableFrom(parameterClass, argument->klass))
        return Fit::Exact;
    const uint8_t from = KindOf(argument->klass);
    const uint8_t to = zentu::vm::ZentuTypeGetTypeKind(parameter);
    // Enums are kept out on both sides, so an enum value does not widen to a number and a number
    // does not widen to an enum; an enum argument fits only through the assignability test above.
    if (IsPrimitiveKind(from) && IsPrimitiveKind(to) && !zentu::vm::ZentuApiClassIsEnum(argument->klass) &&
        !zentu::vm::ZentuApiClassIsEnum(parameterClass) && Widens(from, to))
        return Fit::Widened;
    return Fit::None;
}

// The weakest argument decides: one None rejects the method, and one Widened lowers the whole
// result to Widened. Int32, Int32 against (Int64, Int32) is therefore Widened. With no parameters
// and no arguments the loop does not run and the fit is Exact.
Fit MethodFit(const ZentuMethod* method, ManagedArray* args)
{
    // A null argument array means a call without arguments.
    const uint32_t count = args != nullptr ? zentu::vm::ZentuArrayGetLength(args) : 0;
    if (zentu::vm::ZentuApiMethodGetParamCount(method) != count)
        return Fit::None;
    Fit fit = Fit::Exact;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* argument = *static_cast<ManagedObject**>(
            zentu::vm::ZentuArrayGetElementAddress(args, sizeof(ManagedObject*), static_cast<int32_t>(i)));
        const Fit one = ArgumentFit(zentu::vm::ZentuApiMethodGetParam(method, i), argument);
        if (one == Fit::None)
            return Fit::None;
        if (one == Fit::Widened)
            fit = Fit::Widened;
    }
    return fit;
}

// The boxed primitive argument converted to the parameter's primitive kind, to which it widens.
ManagedObject* Convert(ManagedObject* argument, const zentu::vm::ZentuType* parameter)
{
    // The value is read out by its own kind into a wide variable, then written in the parameter's
    // kind and boxed again. Call this only after ArgumentFit answered Widened, since the two
    // switches cover just the pairs that Widens allows.
    const void* data = zentu::vm::ZentuApiObjectUnbox(argument);
    const uint8_t from = KindOf(argument->klass);
    double real = 0.0;
    int64_t whole = 0;
    // UInt64 needs its own variable because its upper half does not fit in int64_t:
    // 18446744073709551615 would read as -1. The other integer kinds all fit in `whole`, UInt32
    // included.
    uint64_t unsignedWhole = 0;
    switch (from)
    {
    case kByte:
        whole = *static_cast<const uint8_t*>(data);
        break;
    case kSByte:
        whole = *static_cast<const int8_t*>(data);
        break;
    case kChar:
    case kUInt16:
        whole = *static_cast<const uint16_t*>(data);
        break;
    case kInt16:
        whole = *static_cast<const int16_t*>(data);
        break;
    case kInt32:
        whole = *static_cast<const int32_t*>(data);
        break;
    case kUInt32:
        whole = *static_cast<const uint32_t*>(data);
        break;
    case kInt64:
        whole = *static_cast<const int64_t*>(data);
        break;
    case kUInt64:
        unsignedWhole = *static_cast<const uint64_t*>(data);
        break;
    case kSingle:
        real = *static_cast<const float*>(data);
        break;
    default:
        break;
    }
    const bool isUnsigned64 = from == kUInt64;
    const bool isReal = from == kSingle;
    // `real` feeds the Double case below, so an integer source is converted here, from the
    // unsigned variable when it is UInt64.
    if (!isReal)
        real = isUnsigned64 ? static_cast<double>(unsignedWhole) : static_cast<double>(whole);
    if (isUnsigned64)
        whole = static_cast<int64_t>(unsignedWhole);
    ManagedClass* target = zentu::vm::ZentuClassFromType(parameter);
    // The members share one address, so &value points to the converted value whichever member was
    // written.
    union
    {
        uint16_t u16;
        int16_t i16;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        uint64_t u64;
        float f32;
        double f64;
    } value{};
    // No case is needed for Boolean, SByte or Byte, as nothing widens to them. The casts to
    // smaller integers lose nothing, because Widens admits only sources whose whole range fits the
    // target.
    switch (zentu::vm::ZentuTypeGetTypeKind(parameter))
    {
    case kChar:
    case kUInt16:
        value.u16 = static_cast<uint16_t>(whole);
        break;
    case kInt16:
        value.i16 = static_cast<int16_t>(whole);
        break;
    case kInt32:
        value.i32 = static_cast<int32_t>(whole);
        break;
    case kUInt32:
        value.u32 = static_cast<uint32_t>(whole);
        break;
    case kInt64:
        value.i64 = whole;
        break;
    case kUInt64:
        value.u64 = static_cast<uint64_t>(whole);
        break;
    case kSingle:
        // An integer goes to float directly rather than through `real`, which would round twice.
        // For 2^60 + 2^36 + 1 the direct cast gives 2^60 + 2^37, while the double first drops the
        // 1, leaving a tie that then rounds down to 2^60.
        value.f32 = isReal ? static_cast<float>(real)
                           : (isUnsigned64 ? static_cast<float>(unsignedWhole) : static_cast<float>(whole));
        break;
    case kDouble:
        value.f64 = real;
        break;
    default:
        break;
    }
    return zentu::vm::ZentuBox(target, &value);
}

bool SameName(const char* a, const char* b, bool ignoreCase)
{
    return ignoreCase ? strcasecmp(a, b) == 0 : std::strcmp(a, b) == 0;
}

// Reads the string's fields directly, so the text must not be null; the callers check that first.
std::string Utf8(ManagedString* text) { return zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length); }

} // namespace

ManagedObject*
System_Type_InvokeMember_String_System_Reflection_BindingFlags_System_Reflection_Binder_Object_ObjectArray(
    System_Type_t* self, ManagedString* name_, int32_t invokeAttr_, System_Reflection_Binder_t* binder_,
    ManagedObject* target_, ManagedArray* args_, const ZentuMethod*)
{
    // The modifiers, culture and named parameters are passed as null. For the named parameters
    // that is required, since the longer overload raises when they are given.
    return Call_System_Type_InvokeMember_String_System_Reflection_BindingFlags_System_Reflection_Binder_Object_ObjectArray_System_Reflection_ParameterModifierArray_System_Globalization_CultureInfo_StringArray(
        self, name_, invokeAttr_, binder_, target_, args_, nullptr, nullptr, nullptr);
}

// Does its work in two passes: it picks a method from the metadata records without touching the
// arguments, then converts the arguments that need it and invokes. The binder, the parameter
// modifiers and the culture are unnamed and have no effect on the choice or the conversion.
ManagedObject*
System_Type_InvokeMember_String_System_Reflection_BindingFlags_System_Reflection_Binder_Object_ObjectArray_System_Reflection_ParameterModifierArray_System_Globalization_CultureInfo_StringArray(
    System_Type_t* self, ManagedString* name_, int32_t invokeAttr_, System_Reflection_Binder_t*, ManagedObject* target_,
    ManagedArray* args_, ManagedArray*, System_Globalization_CultureInfo_t*, ManagedArray* namedParameters_,
    const ZentuMethod*)
{
    if (name_ == nullptr)
        corlib::RaiseArgumentNull("name");
    if ((invokeAttr_ & kInvokeMethod) == 0)
        corlib::RaiseArgument("bindingFlags", "Only method invocation (BindingFlags.InvokeMethod) is supported.");
    if (namedParameters_ != nullptr)
        Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "NotSupportedException",
                                                       "Named parameters are not supported."));
    int32_t lookup = invokeAttr_ & kLookupBits;
    // Flags that name neither instance nor static methods would find nothing, so both are added;
    // the next step likewise adds Public when no visibility is given. InvokeMethod alone thus
    // searches public instance and static methods. If NonPublic alone is given, Public is not
    // added.
    if ((lookup & (types::kBindingInstance | types::kBindingStatic)) == 0)
        lookup |= types::kBindingInstance | types::kBindingStatic;
    if ((lookup & (types::kBindingPublic | types::kBindingNonPublic)) == 0)
        lookup |= types::kBindingPublic;
    const std::string name = Utf8(name_);
    const bool ignoreCase = (lookup & types::kBindingIgnoreCase) != 0;
    ManagedArray* methods = Call_System_Type_GetMethods_System_Reflection_BindingFlags(self, lookup);
    const uint32_t count = methods != nullptr ? zentu::vm::ZentuArrayGetLength(methods) : 0;
    System_Reflection_MethodBase_t* chosen = nullptr;
    Fit chosenFit = Fit::None;
    // The search ends at the first Exact fit, so the order in which GetMethods lists the methods
    // decides between several exact ones.
    for (uint32_t i = 0; i < count && chosenFit != Fit::Exact; ++i)
    {
        auto* info = *static_cast<System_Reflection_MethodInfo_t**>(
            zentu::vm::ZentuArrayGetElementAddress(methods, sizeof(void*), static_cast<int32_t>(i)));
        // The reflection object is viewed as a MonoMethod to reach mhandle, the runtime's record
        // of the method, which supplies its name and parameters.
        const auto* record =
            reinterpret_cast<const ZentuMethod*>(reinterpret_cast<System_Reflection_MonoMethod_t*>(info)->mhandle);
        if (record == nullptr || !SameName(zentu::vm::ZentuApiMethodGetName(record), name.c_str(), ignoreCase))
            continue;
        const Fit fit = MethodFit(record, args_);
        // A Widened method is taken only while nothing has been chosen, and an Exact one replaces
        // it. For an Int32 argument and the methods (Int64), (Double), (Int32) in that order,
        // (Int64) is chosen first, (Double) is passed over and (Int32) wins.
        if (fit == Fit::Exact || (fit == Fit::Widened && chosenFit == Fit::None))
        {
            chosen = info;
            chosenFit = fit;
        }
    }
    if (chosen == nullptr)
    {
        // The full name is fetched only on this failure path, and it goes through NotNull because
        // Utf8 reads the string without a test.
        const std::string typeName = Utf8(zentu::gen::NotNull(Call_System_Type_get_FullName(self)));
        Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "MissingMethodException",
                                                       ("Method '" + typeName + "." + name + "' not found.").c_str()));
    }
    const auto* record =
        reinterpret_cast<const ZentuMethod*>(reinterpret_cast<System_Reflection_MonoMethod_t*>(chosen)->mhandle);
    // This can be tested only now, because the same name may have static and instance overloads,
    // and the one chosen decides whether a target is needed.
    if (target_ == nullptr && zentu::vm::ZentuApiMethodIsInstance(record))
        Raise(zentu::vm::ZentuExceptionNewTarget("Non-static method requires a target."));
    ManagedArray* passed = args_;
    // An Exact fit passes the caller's array on unchanged. Otherwise a new Object array is filled,
    // so the boxed values in the caller's array are not replaced by converted ones.
    if (chosenFit == Fit::Widened)
    {
        // args_ cannot be null here: a Widened fit needs at least one argument that widened.
        const uint32_t length = zentu::vm::ZentuArrayGetLength(args_);
        passed = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), static_cast<int32_t>(length));
        for (uint32_t i = 0; i < length; ++i)
        {
            auto* argument = *static_cast<ManagedObject**>(
                zentu::vm::ZentuArrayGetElementAddress(args_, sizeof(ManagedObject*), static_cast<int32_t>(i)));
            const zentu::vm::ZentuType* parameter = zentu::vm::ZentuApiMethodGetParam(record, i);
            // MethodFit kept only the result for the whole method, so each argument is judged
            // again. Those that already fit are passed as the same object, and null is among them.
            if (ArgumentFit(parameter, argument) == Fit::Widened)
                argument = Convert(argument, parameter);
            *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(passed, sizeof(ManagedObject*),
                                                                                 static_cast<int32_t>(i))) = argument;
        }
    }
    return Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(chosen, target_, passed);
}
