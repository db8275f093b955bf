// The character tables against known characters of the Unicode Character Database, and the
// number-formatting tables against hand-computed entries.
#include <cmath>

#include <gtest/gtest.h>

#include "libzentu/icalls/mscorlib/System/CharTables.h"

using namespace zentu::icalls;

using CharTablesView = CharTableView;

// Spot checks compare table entries, indexed by UTF-16 code unit, with characters chosen at the
// edges of ranges and in unusual categories. Numeric values take two steps, from character to slot
// to double, while case mappings go straight from one unit to another. The number-formatting
// tables are separate and come as raw pointers from a single Get call.
TEST(CharTables, GeneralCategoriesOfKnownCharacters)
{
    const struct
    {
        char16_t c;
        int category;
    } cases[] = {
        {u'A', 0},    {u'a', 1},    {u'0', 8},    {u' ', 11},   {0x01C5, 2},  {0x02B0, 3},  {0x05D0, 4},
        {0x0301, 5},  {0x0903, 6},  {0x20DD, 7},  {0x2160, 9},  {0x00B2, 10}, {0x2028, 12}, {0x2029, 13},
        {0x0009, 14}, {0x200B, 15}, {0xD800, 16}, {0xDFFF, 16}, {0xE000, 17}, {u'_', 18},   {u'-', 19},
        {u'(', 20},   {u')', 21},   {0x00AB, 22}, {0x00BB, 23}, {u'!', 24},   {u'+', 25},   {u'$', 26},
        {u'^', 27},   {0x00A9, 28}, {0x0378, 29}, {0x4E00, 4},  {0x9FA5, 4},  {0xAC00, 4},  {0xD7A3, 4},
        {0xFF21, 0},  {0x00A0, 11}, {0x0660, 8},  {0xFFFF, 29}, {0x00E9, 1},  {0x0391, 0},  {0x0430, 1},
    };
    // A char16_t index runs up to 0xFFFF, so the table needs 65536 entries; the 0xFFFF case reads
    // the last one.
    CharTablesView t;
    for (const auto& c : cases)
        EXPECT_EQ(t.category[c.c], c.category) << std::hex << int(c.c);
}

TEST(CharTables, NumericValuesOfKnownCharacters)
{
    const struct
    {
        char16_t c;
        double value;
    } cases[] = {
        {u'0', 0.0},      {u'7', 7.0},    {0x0663, 3.0}, {0x00BD, 0.5}, {0x00BC, 0.25}, {0x2164, 5.0},
        {0x216F, 1000.0}, {0x2469, 10.0}, {0x00B9, 1.0}, {u'A', -1.0},  {u' ', -1.0},   {0x4E00, -1.0},
    };
    CharTablesView t;
    // Slots 0 to 9 belong to the ASCII digits, so for them the slot number is also the value.
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(t.numericIndex[u'0' + d], d);
    EXPECT_EQ(t.numericIndex[u'x'], 57);
    // Characters without a number share a slot holding -1, as zero is a real value. U+4E00, the
    // ideograph for one, counts as having none.
    EXPECT_EQ(t.numericValues[57], -1.0);
    for (const auto& c : cases)
        EXPECT_EQ(t.Numeric(c.c), c.value) << std::hex << int(c.c);
}

TEST(CharTables, SimpleCaseMappingsOfKnownCharacters)
{
    const struct
    {
        // Mappings are one unit to one unit and need not round-trip: U+0130 lowers to 'i', U+03C2
        // raises to U+03A3, and U+00DF stays as it is because its full capital form is two
        // letters. U+01C5 is title case and differs from both its forms.
        char16_t c, lower, upper;
    } cases[] = {
        {u'A', u'a', u'A'},       {u'z', u'z', u'Z'},       {u'5', u'5', u'5'},       {0x00C9, 0x00E9, 0x00C9},
        {0x00FF, 0x00FF, 0x0178}, {0x0130, 0x0069, 0x0130}, {0x0131, 0x0131, 0x0049}, {0x01C5, 0x01C6, 0x01C4},
        {0x0391, 0x03B1, 0x0391}, {0x03C2, 0x03C2, 0x03A3}, {0x0416, 0x0436, 0x0416}, {0x0561, 0x0561, 0x0531},
        {0x00DF, 0x00DF, 0x00DF}, {0x2160, 0x2170, 0x2160}, {0x24B6, 0x24D0, 0x24B6}, {0x24D0, 0x24D0, 0x24B6},
        {0xFF21, 0xFF41, 0xFF21}, {0xFF41, 0xFF41, 0xFF21}, {0xFF5A, 0xFF5A, 0xFF3A}, {0xFFFF, 0xFFFF, 0xFFFF},
        {0x4E00, 0x4E00, 0x4E00},
    };
    CharTablesView t;
    for (const auto& c : cases)
    {
        EXPECT_EQ(t.Lower(c.c), c.lower) << std::hex << int(c.c);
        EXPECT_EQ(t.Upper(c.c), c.upper) << std::hex << int(c.c);
    }
}

TEST(NumberFormatTables, MultipliersExponentsAndSmallTables)
{
    const uint64_t* multipliers;
    const int32_t* exponents;
    const char16_t* lower;
    const char16_t* upper;
    const int64_t* powers;
    const int32_t* bcd;
    NumberFormatTables::Get(&multipliers, &exponents, &lower, &upper, &powers, &bcd);

    EXPECT_EQ(multipliers[0], 4556951262222748432ull);
    EXPECT_EQ(multipliers[1], 9113902524445496865ull);
    EXPECT_EQ(multipliers[2], 1822780504889099373ull);
    EXPECT_EQ(multipliers[3], 3645561009778198746ull);
    // Entry e times ten to the power exponents[e] is 2^(e - 1011), cut to 19 digits: at 1023,
    // 4096000000000000000 * 10^-15 = 4096 = 2^12.
    EXPECT_EQ(multipliers[1023], 4096000000000000000ull);
    EXPECT_EQ(multipliers[1075], 1844674407370955161ull); // 2^64 = 18446744073709551616
    // Each step doubles the multiplier; when that would need a twentieth digit, the last digit is
    // dropped and the exponent rises by one, as from entry 1 to entry 2.
    const int32_t knownExponents[][2] = {{0, -323},   {1, -323}, {2, -322},  {3, -322},
                                         {1023, -15}, {1075, 1}, {2047, 293}};
    for (const auto& e : knownExponents)
        EXPECT_EQ(exponents[e[0]], e[1]) << e[0];
    // Every multiplier has 19 digits.
    for (int e = 0; e < NumberFormatTables::kExponentCount; ++e)
    {
        EXPECT_GE(multipliers[e], 1000000000000000000ull) << e;
        // 10^19 is below 2^64, so a 19-digit multiplier fits in uint64_t.
        EXPECT_LT(multipliers[e], 10000000000000000000ull) << e;
    }

    EXPECT_EQ(std::u16string(lower, 16), u"0123456789abcdef");
    EXPECT_EQ(std::u16string(upper, 16), u"0123456789ABCDEF");
    EXPECT_EQ(powers[0], 1);
    EXPECT_EQ(powers[9], 1000000000);
    // 10^18 is the largest power of ten that int64_t can hold.
    EXPECT_EQ(powers[18], 1000000000000000000ll);
    EXPECT_EQ(bcd[0], 0x00);
    EXPECT_EQ(bcd[9], 0x09);
    EXPECT_EQ(bcd[10], 0x10);
    // Each decimal digit takes four bits: 47 becomes 4 * 16 + 7 = 0x47.
    EXPECT_EQ(bcd[47], 0x47);
    EXPECT_EQ(bcd[99], 0x99);
}
