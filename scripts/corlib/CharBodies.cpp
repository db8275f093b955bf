// System.Char's category tests, numeric value and case mappings over the character tables.
#include <cstdint>

#include "mscorlib.Types.gen.h"
#include "CharTableLookup.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace chars = corlib::chars;

namespace
{

// The unit at index of s, checked as the class library's documentation gives it.
char16_t UnitAt(ManagedString* s, int32_t index)
{
    if (!s)
        corlib::RaiseArgumentNull("s");
    if (index < 0 || index >= s->length)
        corlib::RaiseOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the "
                                         "collection.");
    return s->chars[index];
}

} // namespace

int32_t System_Char_GetUnicodeCategory_Char(char16_t c_, const ZentuMethod*) { return chars::CategoryOf(c_); }
int32_t System_Char_GetUnicodeCategory_String_Int32(ManagedString* s_, int32_t index_, const ZentuMethod*)
{
    return chars::CategoryOf(UnitAt(s_, index_));
}
int32_t System_Globalization_CharUnicodeInfo_GetUnicodeCategory_Char(char16_t ch_, const ZentuMethod*)
{
    return chars::CategoryOf(ch_);
}
int32_t System_Globalization_CharUnicodeInfo_GetUnicodeCategory_String_Int32(ManagedString* s_, int32_t index_,
                                                                             const ZentuMethod*)
{
    return chars::CategoryOf(UnitAt(s_, index_));
}
double System_Globalization_CharUnicodeInfo_GetNumericValue_Char(char16_t ch_, const ZentuMethod*)
{
    return chars::NumericValue(ch_);
}

bool System_Char_IsLetter_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryIn(c_, chars::UppercaseLetter, chars::OtherLetter);
}
bool System_Char_IsDigit_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryOf(c_) == chars::DecimalDigitNumber;
}
bool System_Char_IsLetterOrDigit_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryIn(c_, chars::UppercaseLetter, chars::OtherLetter) ||
           chars::CategoryOf(c_) == chars::DecimalDigitNumber;
}
bool System_Char_IsNumber_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryIn(c_, chars::DecimalDigitNumber, chars::OtherNumber);
}
bool System_Char_IsUpper_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryOf(c_) == chars::UppercaseLetter;
}
bool System_Char_IsLower_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryOf(c_) == chars::LowercaseLetter;
}
bool System_Char_IsWhiteSpace_Char(char16_t c_, const ZentuMethod*) { return chars::IsWhiteSpace(c_); }
bool System_Char_IsPunctuation_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryIn(c_, chars::ConnectorPunctuation, chars::OtherPunctuation);
}
bool System_Char_IsSymbol_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryIn(c_, chars::MathSymbol, chars::OtherSymbol);
}
bool System_Char_IsControl_Char(char16_t c_, const ZentuMethod*) { return chars::CategoryOf(c_) == chars::Control; }
bool System_Char_IsSeparator_Char(char16_t c_, const ZentuMethod*)
{
    return chars::CategoryIn(c_, chars::SpaceSeparator, chars::ParagraphSeparator);
}
bool System_Char_IsSurrogate_Char(char16_t c_, const ZentuMethod*) { return chars::CategoryOf(c_) == chars::Surrogate; }
double System_Char_GetNumericValue_Char(char16_t c_, const ZentuMethod*) { return chars::NumericValue(c_); }
char16_t System_Char_ToUpper_Char(char16_t c_, const ZentuMethod*) { return chars::ToUpper(c_); }
char16_t System_Char_ToLower_Char(char16_t c_, const ZentuMethod*) { return chars::ToLower(c_); }
char16_t System_Char_ToUpperInvariant_Char(char16_t c_, const ZentuMethod*) { return chars::ToUpper(c_); }
char16_t System_Char_ToLowerInvariant_Char(char16_t c_, const ZentuMethod*) { return chars::ToLower(c_); }
