// Number and date-time formats of format providers: the current thread's culture by default, CultureInfo
// and the format objects directly, any other provider through its GetFormat.
#include "scripts/corlib/CultureNumbers.h"

#include "mscorlib.Types.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/corlib/DateTimeFormatting.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using NumberInfo = System_Globalization_NumberFormatInfo_t;
using Culture = System_Globalization_CultureInfo_t;

namespace corlib
{

// External linkage comes from the extern declaration in the header. Without that in view, a const
// array at namespace scope would be local to this file and other users would fail to link.
const char kBadNumber[] = "Input string was not in a correct format.";

namespace
{

// Borrows the string's UTF-16 characters without copying, so the view is valid only while the
// string object lives. A null string gives an empty view.
std::u16string_view View(ManagedString* s)
{
    return s ? std::u16string_view(s->chars, static_cast<size_t>(s->length)) : std::u16string_view();
}

// Borrows the array's elements in the same way. A null array leaves GroupSizes at its defaults.
GroupSizes SizesOf(ManagedArray* array)
{
    GroupSizes sizes;
    if (array == nullptr)
        return sizes;
    sizes.count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(array));
    // The 4 is the byte size of an int32_t element. An empty array has no element 0 to take the
    // address of, so its pointer stays null with a count of 0.
    sizes.sizes = sizes.count > 0 ? static_cast<const int32_t*>(zentu::vm::ZentuArrayGetElementAddress(array, 4, 0))
                                  : nullptr;
    return sizes;
}

// Compares the class exactly: an instance of a derived class does not match, and null is never a
// match.
bool IsA(ManagedObject* object, int32_t typeIndex)
{
    return object != nullptr && object->klass == zentu::vm::ZentuTypeFromIndex(typeIndex);
}

// The provider's format object of the format class: the object itself, its culture's, or what its GetFormat
// answers; null when it has none.
ManagedObject* FormatObjectOf(ManagedObject* provider, int32_t formatType, ManagedObject* (*ofCulture)(Culture*))
{
    if (provider == nullptr)
        return nullptr;
    if (IsA(provider, formatType))
        return provider;
    // An instance-of test, unlike IsA, so classes derived from CultureInfo also come here and have
    // their field read directly, with no GetFormat call.
    if (zentu::vm::ZentuObjectIsInstanceOf(
            provider, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Globalization_CultureInfo)))
        return ofCulture(reinterpret_cast<Culture*>(provider));
    // GetFormat takes a System.Type, so the class index is first turned into its reflection type
    // object.
    ManagedObject* type =
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(formatType)->byvalType);
    ManagedObject* format =
        CallInterface_System_IFormatProvider_GetFormat_System_Type(provider, reinterpret_cast<System_Type_t*>(type));
    // GetFormat may answer with an object of some other class. Dropping it here keeps the callers'
    // reinterpret_cast valid and sends them to the current culture instead.
    return IsA(format, formatType) ? format : nullptr;
}

ManagedObject* NumbersOfCulture(Culture* culture) { return reinterpret_cast<ManagedObject*>(culture->numInfo); }
ManagedObject* DatesOfCulture(Culture* culture) { return reinterpret_cast<ManagedObject*>(culture->dateTimeInfo); }

} // namespace

NumberInfo* NumberFormatOf(ManagedObject* provider)
{
    if (ManagedObject* format =
            FormatObjectOf(provider, zentu::gen::kType_System_Globalization_NumberFormatInfo, NumbersOfCulture))
        return reinterpret_cast<NumberInfo*>(format);
    return System_Globalization_CultureInfo_get_CurrentCulture(nullptr)->numInfo;
}

// Takes the same route as NumberFormatOf, with the date-time class and its matching culture
// accessor.
System_Globalization_DateTimeFormatInfo_t* DateFormatOf(ManagedObject* provider)
{
    if (ManagedObject* format =
            FormatObjectOf(provider, zentu::gen::kType_System_Globalization_DateTimeFormatInfo, DatesOfCulture))
        return reinterpret_cast<System_Globalization_DateTimeFormatInfo_t*>(format);
    return System_Globalization_CultureInfo_get_CurrentCulture(nullptr)->dateTimeInfo;
}

// Takes a snapshot: integers are copied, strings and size arrays are borrowed. Fields of info
// reassigned later do not show in the result. A null info gives default symbols.
NumberSymbols SymbolsOf(NumberInfo* info)
{
    NumberSymbols s;
    if (info == nullptr)
        return s;
    // A null string field ends up as an empty view, which FormatCustomNumber appends as nothing.
    s.numberDecimalSeparator = View(info->numberDecimalSeparator);
    s.numberGroupSeparator = View(info->numberGroupSeparator);
    s.currencyDecimalSeparator = View(info->currencyDecimalSeparator);
    s.currencyGroupSeparator = View(info->currencyGroupSeparator);
    s.percentDecimalSeparator = View(info->percentDecimalSeparator);
    s.percentGroupSeparator = View(info->percentGroupSeparator);
    s.currencySymbol = View(info->currencySymbol);
    s.percentSymbol = View(info->percentSymbol);
    s.perMilleSymbol = View(info->perMilleSymbol);
    s.nanSymbol = View(info->nanSymbol);
    s.positiveInfinitySymbol = View(info->positiveInfinitySymbol);
    s.negativeInfinitySymbol = View(info->negativeInfinitySymbol);
    s.negativeSign = View(info->negativeSign);
    s.positiveSign = View(info->positiveSign);
    s.numberGroupSizes = SizesOf(info->numberGroupSizes);
    s.currencyGroupSizes = SizesOf(info->currencyGroupSizes);
    s.percentGroupSizes = SizesOf(info->percentGroupSizes);
    // Pattern numbers and digit counts are passed on as they stand, with no range check here.
    s.numberNegativePattern = info->numberNegativePattern;
    s.currencyPositivePattern = info->currencyPositivePattern;
    s.currencyNegativePattern = info->currencyNegativePattern;
    s.percentPositivePattern = info->percentPositivePattern;
    s.percentNegativePattern = info->percentNegativePattern;
    s.numberDecimalDigits = info->numberDecimalDigits;
    s.currencyDecimalDigits = info->currencyDecimalDigits;
    s.percentDecimalDigits = info->percentDecimalDigits;
    return s;
}

// Accepts 0 and any mix of the kStyleAny bits. The hex bit is let through the first test and then
// restricted by the second.
void CheckNumberStyles(int32_t styles)
{
    if ((styles & ~kStyleAny & ~kAllowHexSpecifier) != 0)
        RaiseArgument("style", "An undefined NumberStyles value is being used.");
    // With the .NET enum values, 0x203 (hex with both white-space bits) passes, while 0x204 (hex
    // with a leading sign) clears the first test and is raised here.
    if ((styles & kAllowHexSpecifier) && (styles & ~(kAllowHexSpecifier | kAllowLeadingWhite | kAllowTrailingWhite)))
        RaiseArgument("style", "With the AllowHexSpecifier bit set in the enum bit field, the only other valid "
                               "bits that can be combined into the enum value must be a subset of those in "
                               "HexNumber.");
}

} // namespace corlib
