// The number format of a format provider and its symbols for the formatting and parsing of
// NumberFormatting.h; the bodies of the primitives, Decimal and String.Format share them.
#pragma once

#include "mscorlib.Types.gen.h"
#include "scripts/corlib/NumberFormatting.h"

namespace corlib
{

// A CultureInfo's number format, a NumberFormatInfo itself, or what another provider's GetFormat gives for
// NumberFormatInfo; null, or a provider without one, means the current thread's culture.
System_Globalization_NumberFormatInfo_t* NumberFormatOf(zentu::vm::ManagedObject* provider);
// The symbols of a number format, as views of its strings (which the caller keeps alive by holding it).
NumberSymbols SymbolsOf(System_Globalization_NumberFormatInfo_t* info);

// The message of FormatException for a malformed number, and the argument check of a NumberStyles value.
extern const char kBadNumber[];
void CheckNumberStyles(int32_t styles);

} // namespace corlib
