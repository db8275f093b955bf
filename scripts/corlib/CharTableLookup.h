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

struct Tables
{
    const uint8_t* category;
    const uint8_t* numericIndex;
    const double* numericValues;
    const char16_t* toLowerLow;
    const char16_t* toLowerHigh;
    const char16_t* toUpperLow;
    const char16_t* toUpperHigh;
};

inline const Tables& Get()
{
    static const Tables tables = []
    {
        Tables t{};
        zentu::icalls::Char::GetTables(&t.category, &t.numericIndex, &t.numericValues, &t.toLowerLow, &t.toLowerHigh,
                                       &t.toUpperLow, &t.toUpperHigh);
        return t;
    }();
    return tables;
}

inline uint8_t CategoryOf(char16_t c) { return Get().category[c]; }

inline bool CategoryIn(char16_t c, uint8_t first, uint8_t last)
{
    uint8_t k = CategoryOf(c);
    return k >= first && k <= last;
}

inline char16_t ToLower(char16_t c)
{
    using zentu::icalls::Char;
    if (c < Char::kToLowerLowUnits)
        return Get().toLowerLow[c];
    return c >= Char::kToLowerHighFirst ? Get().toLowerHigh[c - Char::kToLowerHighFirst] : c;
}

inline char16_t ToUpper(char16_t c)
{
    using zentu::icalls::Char;
    if (c < Char::kToUpperLowUnits)
        return Get().toUpperLow[c];
    return c >= Char::kToUpperHighFirst ? Get().toUpperHigh[c - Char::kToUpperHighFirst] : c;
}

// -1 for a code unit without a numeric value.
inline double NumericValue(char16_t c)
{
    return c < zentu::icalls::Char::kNumericIndexUnits ? Get().numericValues[Get().numericIndex[c]] : -1.0;
}

// Tab, line feed, vertical tab, form feed, carriage return, next line, and the space, line and paragraph
// separators.
inline bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x85 || CategoryIn(c, SpaceSeparator, ParagraphSeparator);
}

} // namespace corlib::chars
