// DateTime as text: ToString in a format provider's date-time format, and Parse, ParseExact and their Try
// forms under DateTimeStyles (CultureFormatBodies.cpp reads and writes the format strings).
#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/DateTimeFormatting.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using DateTime = System_DateTime_t;

namespace
{

// The one way to text for the ToString forms. A null format means "G" and a null provider the
// current thread's culture, so the shorter overloads just pass null.
ManagedString* Text(DateTime* self, ManagedString* format, ManagedObject* provider)
{
    return corlib::FormatDateTime(*zentu::gen::NotNull(self), format, corlib::DateFormatOf(provider));
}

// FormatDateTime takes its format as a managed string, so a new one is made from the letter at
// each call.
ManagedString* Letter(const char* letter) { return zentu::vm::ZentuStringNewFromCString(letter); }

[[noreturn]] void RaiseBadDate() { corlib::Raise(zentu::vm::ZentuExceptionNewFormat(corlib::kBadDate)); }

// Reads text in the culture's standard and ISO forms or raises. The order of the checks decides
// which error a caller sees: a null text is reported before bad styles, and bad styles before
// unreadable text.
DateTime Parsed(ManagedString* s, ManagedObject* provider, int32_t styles)
{
    if (s == nullptr)
        corlib::RaiseArgumentNull("s");
    corlib::CheckDateTimeStyles(styles, "styles");
    DateTime result{};
    if (!corlib::ParseDateTime(s, corlib::DateFormatOf(provider), styles, &result))
        RaiseBadDate();
    return result;
}

// The elements are references, hence the pointer size and the extra dereference. The index must be
// below the array's length.
ManagedString* FormatAt(ManagedArray* formats, uintptr_t index)
{
    return *static_cast<ManagedString**>(
        zentu::vm::ZentuArrayGetElementAddress(formats, sizeof(void*), static_cast<int32_t>(index)));
}

// The first of the formats the text is in. A null or empty format raises FormatException, as ParseExact's
// own checks do before any reading.
bool ReadInAny(ManagedString* s, ManagedArray* formats, ManagedObject* provider, int32_t styles, DateTime* result)
{
    // The provider is resolved once for the whole array. Formats are then tried in order and the
    // first that fits wins: "01 02 2000" under "dd MM yyyy" and then "MM dd yyyy" is 1 February.
    // An empty array gives false.
    System_Globalization_DateTimeFormatInfo_t* info = corlib::DateFormatOf(provider);
    const uintptr_t count = zentu::vm::ZentuArrayGetLength(formats);
    for (uintptr_t i = 0; i < count; ++i)
        if (corlib::ParseDateTimeExact(s, FormatAt(formats, i), info, styles, result))
            return true;
    return false;
}

// Goes through the whole array before any text is read, so a null or empty entry raises even when
// an earlier format would have matched.
void CheckFormats(ManagedArray* formats)
{
    if (formats == nullptr)
        corlib::RaiseArgumentNull("formats");
    const uintptr_t count = zentu::vm::ZentuArrayGetLength(formats);
    if (count == 0)
        corlib::Raise(zentu::vm::ZentuExceptionNewFormat("Format specifier was invalid."));
    for (uintptr_t i = 0; i < count; ++i)
    {
        ManagedString* format = FormatAt(formats, i);
        if (format == nullptr || format->length == 0)
            corlib::Raise(zentu::vm::ZentuExceptionNewFormat("Format specifier was invalid."));
    }
}

// Checks the text, then the formats, then the styles, and reads only after that. The style
// parameter is reported as "style" here but as "styles" by Parsed, following the parameter names
// of the public methods.
DateTime ParsedExact(ManagedString* s, ManagedArray* formats, ManagedObject* provider, int32_t styles)
{
    if (s == nullptr)
        corlib::RaiseArgumentNull("s");
    CheckFormats(formats);
    corlib::CheckDateTimeStyles(styles, "style");
    DateTime result{};
    if (!ReadInAny(s, formats, provider, styles, &result))
        RaiseBadDate();
    return result;
}

// One format as a one-element array, so that one reading serves both ParseExact forms.
ManagedArray* One(ManagedString* format)
{
    if (format == nullptr)
        corlib::RaiseArgumentNull("format");
    // Made with String as the element class and a length of 1, so FormatAt reads it just like an
    // array from the caller.
    ManagedArray* formats =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 1);
    *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(formats, sizeof(void*), 0)) = format;
    return formats;
}

// The Try forms: false (and the zero date) for text in no format, a null text and a null or empty format;
// styles that contradict each other still raise ArgumentException.
bool TryExact(ManagedString* s, ManagedArray* formats, ManagedObject* provider, int32_t styles, DateTime* result)
{
    // Comes before the null checks, so contradictory styles raise even when the text or the
    // formats are null.
    corlib::CheckDateTimeStyles(styles, "style");
    DateTime value{};
    // The null tests must stand before ReadInAny, which takes the array's length at once.
    // CheckFormats is not called here, as it would raise where a Try form has to return false.
    bool ok = s != nullptr && formats != nullptr && ReadInAny(s, formats, provider, styles, &value);
    *zentu::gen::NotNull(result) = ok ? value : DateTime{0};
    return ok;
}

} // namespace

// With neither format nor provider this is "G" in the current culture.
ManagedString* System_DateTime_ToString(DateTime* self, const ZentuMethod*) { return Text(self, nullptr, nullptr); }
ManagedString* System_DateTime_ToString_String(DateTime* self, ManagedString* format_, const ZentuMethod*)
{
    return Text(self, format_, nullptr);
}
ManagedString* System_DateTime_ToString_System_IFormatProvider(DateTime* self, ManagedObject* provider_,
                                                               const ZentuMethod*)
{
    return Text(self, nullptr, provider_);
}
ManagedString* System_DateTime_ToString_String_System_IFormatProvider(DateTime* self, ManagedString* format_,
                                                                      ManagedObject* provider_, const ZentuMethod*)
{
    return Text(self, format_, provider_);
}
// This and the next three use the standard letters for short date, long date, short time and long
// time, in the current culture.
ManagedString* System_DateTime_ToShortDateString(DateTime* self, const ZentuMethod*)
{
    return Text(self, Letter("d"), nullptr);
}
ManagedString* System_DateTime_ToLongDateString(DateTime* self, const ZentuMethod*)
{
    return Text(self, Letter("D"), nullptr);
}
ManagedString* System_DateTime_ToShortTimeString(DateTime* self, const ZentuMethod*)
{
    return Text(self, Letter("t"), nullptr);
}
ManagedString* System_DateTime_ToLongTimeString(DateTime* self, const ZentuMethod*)
{
    return Text(self, Letter("T"), nullptr);
}

// Styles 0 sets no DateTimeStyles bit, so no extra white space is allowed and no kind is assumed
// or adjusted by request.
DateTime System_DateTime_Parse_String(ManagedString* s_, const ZentuMethod*) { return Parsed(s_, nullptr, 0); }
DateTime System_DateTime_Parse_String_System_IFormatProvider(ManagedString* s_, ManagedObject* provider_,
                                                             const ZentuMethod*)
{
    return Parsed(s_, provider_, 0);
}
DateTime System_DateTime_Parse_String_System_IFormatProvider_System_Globalization_DateTimeStyles(
    ManagedString* s_, ManagedObject* provider_, int32_t styles_, const ZentuMethod*)
{
    return Parsed(s_, provider_, styles_);
}

DateTime System_DateTime_ParseExact_String_String_System_IFormatProvider(ManagedString* s_, ManagedString* format_,
                                                                         ManagedObject* provider_, const ZentuMethod*)
{
    // One runs before ParsedExact is entered, so when both the text and the format are null, the
    // error names "format".
    return ParsedExact(s_, One(format_), provider_, 0);
}
DateTime System_DateTime_ParseExact_String_String_System_IFormatProvider_System_Globalization_DateTimeStyles(
    ManagedString* s_, ManagedString* format_, ManagedObject* provider_, int32_t style_, const ZentuMethod*)
{
    return ParsedExact(s_, One(format_), provider_, style_);
}
DateTime System_DateTime_ParseExact_String_StringArray_System_IFormatProvider_System_Globalization_DateTimeStyles(
    ManagedString* s_, ManagedArray* formats_, ManagedObject* provider_, int32_t style_, const ZentuMethod*)
{
    return ParsedExact(s_, formats_, provider_, style_);
}

bool System_DateTime_TryParse_String_System_DateTimeRef(ManagedString* s_, DateTime* result_, const ZentuMethod*)
{
    DateTime value{};
    // Styles are the constant 0, so there is nothing for CheckDateTimeStyles to refuse.
    bool ok = corlib::ParseDateTime(s_, corlib::DateFormatOf(nullptr), 0, &value);
    *zentu::gen::NotNull(result_) = ok ? value : DateTime{0};
    return ok;
}
bool System_DateTime_TryParse_String_System_IFormatProvider_System_Globalization_DateTimeStyles_System_DateTimeRef(
    ManagedString* s_, ManagedObject* provider_, int32_t styles_, DateTime* result_, const ZentuMethod*)
{
    // Returning false covers unreadable text only; a wrong combination of styles is a caller's
    // error and raises, as in Parse.
    corlib::CheckDateTimeStyles(styles_, "styles");
    DateTime value{};
    // Reads into a local, so the caller's result is set once, to the parsed date or to the zero
    // date, and never to a half-read value.
    bool ok = corlib::ParseDateTime(s_, corlib::DateFormatOf(provider_), styles_, &value);
    *zentu::gen::NotNull(result_) = ok ? value : DateTime{0};
    return ok;
}
bool System_DateTime_TryParseExact_String_String_System_IFormatProvider_System_Globalization_DateTimeStyles_System_DateTimeRef(
    ManagedString* s_, ManagedString* format_, ManagedObject* provider_, int32_t style_, DateTime* result_,
    const ZentuMethod*)
{
    // One raises on a null format, so a null is passed on as a null array instead, which TryExact
    // answers with false.
    return TryExact(s_, format_ ? One(format_) : nullptr, provider_, style_, result_);
}
bool System_DateTime_TryParseExact_String_StringArray_System_IFormatProvider_System_Globalization_DateTimeStyles_System_DateTimeRef(
    ManagedString* s_, ManagedArray* formats_, ManagedObject* provider_, int32_t style_, DateTime* result_,
    const ZentuMethod*)
{
    // The caller's array goes in unchecked; TryExact deals with a null one.
    return TryExact(s_, formats_, provider_, style_, result_);
}
