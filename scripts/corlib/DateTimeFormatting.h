// Dates as text in a culture's date-time format, both ways: the standard format letters and custom
// format strings, the DateTimeStyles of a parse, and the date-time format of a format provider.
#pragma once

#include "mscorlib.Types.gen.h"

namespace corlib
{

// DateTimeStyles bits.
constexpr int32_t kDateAllowLeadingWhite = 1;
constexpr int32_t kDateAllowTrailingWhite = 2;
constexpr int32_t kDateAllowInnerWhite = 4;
constexpr int32_t kDateAllowWhiteSpaces = 7;
constexpr int32_t kDateNoCurrentDateDefault = 8;
constexpr int32_t kDateAdjustToUniversal = 16;
constexpr int32_t kDateAssumeLocal = 32;
constexpr int32_t kDateAssumeUniversal = 64;
constexpr int32_t kDateRoundtripKind = 128;

extern const char kBadDate[];

// A CultureInfo's date-time format, a DateTimeFormatInfo itself, or what another provider's GetFormat gives
// for DateTimeFormatInfo; null, or a provider without one, means the current thread's culture.
System_Globalization_DateTimeFormatInfo_t* DateFormatOf(zentu::vm::ManagedObject* provider);

// Raises ArgumentException for undefined bits and for the combinations that contradict each other.
void CheckDateTimeStyles(int32_t styles, const char* parameter);

// The value in a format (null or empty: "G"); an unknown format letter raises FormatException.
zentu::vm::ManagedString* FormatDateTime(const System_DateTime_t& value, zentu::vm::ManagedString* format,
                                         System_Globalization_DateTimeFormatInfo_t* info);

// The text read in exactly that format (false also for a malformed format), or in the culture's standard
// and the ISO forms; the styles as checked by CheckDateTimeStyles.
bool ParseDateTimeExact(zentu::vm::ManagedString* s, zentu::vm::ManagedString* format,
                        System_Globalization_DateTimeFormatInfo_t* info, int32_t styles, System_DateTime_t* result);
bool ParseDateTime(zentu::vm::ManagedString* s, System_Globalization_DateTimeFormatInfo_t* info, int32_t styles,
                   System_DateTime_t* result);

} // namespace corlib
