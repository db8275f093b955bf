// The class library's reads of the character tables: the general category, numeric value and simple
// case mappings of a UTF-16 code unit.
#pragma once

#include <cstdint>

#include "libzentu/icalls/mscorlib/System/CharTables.h"

namespace corlib::chars
{

// Category numbers of the character tables (the order of System.Globalization.UnicodeCategory).
enum Category : uint8_t
{
    UppercaseLetter = 0,
    LowercaseLetter = 1,
    OtherLetter = 4,
    DecimalDigitNumber = 8,
    OtherNumber = 10,
    SpaceSeparator = 11,
    ParagraphSeparator = 13,
    Control = 14,
    Surrogate = 16,
    ConnectorPunctuation = 18,
    OtherPunctuation = 24,
    MathSymbol = 25,
    OtherSymbol = 28,
};

inline const zentu::icalls::CharTableView& Get()
{
    static const zentu::icalls::CharTableView tables;
    return tables;
}

inline uint8_t CategoryOf(char16_t c) { return Get().Category(c); }

inline bool CategoryIn(char16_t c, uint8_t first, uint8_t last)
{
    uint8_t k = CategoryOf(c);
    return k >= first && k <= last;
}

inline char16_t ToLower(char16_t c) { return Get().Lower(c); }
inline char16_t ToUpper(char16_t c) { return Get().Upper(c); }
inline double NumericValue(char16_t c) { return Get().Numeric(c); }

// Tab, line feed, vertical tab, form feed, carriage return, next line, and the space, line and paragraph
// separators.
inline bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x85 || CategoryIn(c, SpaceSeparator, ParagraphSeparator);
}

} // namespace corlib::chars
