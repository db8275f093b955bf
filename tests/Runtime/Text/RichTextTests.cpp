// Rich-text markup: tag names, values, colours, quad attributes, nesting and how records change the
// formatting stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Text/RichText.h"

namespace
{
// Copies the UTF-16 literal into 16-bit units, the form the parser takes together with a count.
// Start and length in the records therefore count UTF-16 units from the beginning of this text.
std::vector<RichTextChange> Parse(const std::u16string& text)
{
    std::vector<uint16_t> characters(text.begin(), text.end());
    return ParseRichTextChanges(characters.data(), static_cast<int32_t>(characters.size()));
}

// Holds just what follows the equals sign in a tag, so colour values can be tested without any
// markup around them.
std::vector<uint16_t> Value(const std::u16string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// Red goes in the top byte and alpha in the lowest, so the result reads like the markup's own hex
// digits: red 255 with alpha 128 gives 0xff000080.
uint32_t Rgba(ColorRGBA32 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

struct RecordExpectation
{
    // In the flags 1 is bold, 2 italic, 4 colour, 8 size, 16 material and 32 a quad; 0x8000 is
    // added on a closing record. A quad ORs in the bits of the attributes it sets.
    int32_t start, length, flags;
};

TEST(RichTextTest, RecordsCarryStartLengthAndKind)
{
    struct Case
    {
        std::u16string text;
        std::vector<RecordExpectation> records;
    };
    // Start and length cover the whole tag with its brackets. In the first case "<b>" starts at 1
    // after the "a" and is 3 long, "bold" takes 4 to 7, and "</b>" starts at 8 with length 4.
    const Case cases[] = {
        {u"a<b>bold</b>", {{1, 3, 1}, {8, 4, 1 | 0x8000}}},
        {u"<B>x</b>", {{0, 3, 1}, {4, 4, 0x8001}}},                         // names are case-insensitive
        {u"<b><i>x</i></b>", {{0, 3, 1}, {3, 3, 2}, {7, 4, 0x8002}, {11, 4, 0x8001}}},
        {u"<color=red>x</color>", {{0, 11, 4}, {12, 8, 0x8004}}},
        {u"<size=20>x</size>", {{0, 9, 8}, {10, 7, 0x8008}}},
        {u"<material=2>x</material>", {{0, 12, 16}, {13, 11, 0x8010}}},
        // A quad closes itself with a second record of length 0.
        {u"<quad material=1 size=20>", {{0, 25, 32 | 16 | 8}, {0, 0, 32 | 16 | 8 | 0x8000}}},
        {u"<quad>", {{0, 6, 32}, {0, 0, 0x8020}}},
        // Unknown names, a closing tag with a value and a lone '<' are plain text.
        {u"<u>x</u> <b", {}},
        {u"</color=red>", {}},
        {u"<bold>x", {}},
        {u"<", {}},
        {u"a < b > c", {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<RichTextChange> records = Parse(c.text);
        // Stops the test on a count mismatch, because the loop below indexes the expected records
        // by the parsed ones.
        ASSERT_EQ(records.size(), c.records.size()) << std::string(c.text.begin(), c.text.end());
        for (size_t k = 0; k < records.size(); ++k)
        {
            EXPECT_EQ(records[k].start, c.records[k].start) << k;
            EXPECT_EQ(records[k].length, c.records[k].length) << k;
            EXPECT_EQ(records[k].flags, c.records[k].flags) << k;
        }
    }
}

TEST(RichTextTest, MarkupThatDoesNotNestGivesNoRecords)
{
    // One bad tag discards the records of the entire text: the fifth string holds a well-formed
    // bold pair and still gives nothing.
    const std::u16string broken[] = {
        u"<b><i>x</b></i>", // crossed
        u"<b>x",            // never closed
        u"x</b>",           // closed but never opened
        u"<quad></quad>",   // a quad already closed itself
        u"<b>x</b><x>",     // attribute names as tags are closing records of no kind
        u"<width>",
    };
    for (const std::u16string& text : broken)
        EXPECT_TRUE(Parse(text).empty()) << std::string(text.begin(), text.end());
    // The properly nested counterpart yields two opening and two closing records, which shows that
    // nesting itself is not what empties the result.
    EXPECT_EQ(Parse(u"<b>x<i>y</i></b>").size(), 4u);
}

TEST(RichTextTest, ColoursByNameAndByHexDigits)
{
    struct Case
    {
        std::u16string value;
        uint32_t rgba;
    };
    // Names must match in full, so "reddish" is not red. Three or four hex digits are each doubled
    // (#1234 becomes 0x11223344), missing alpha becomes ff, and a digit count such as five falls
    // back to opaque white.
    const Case cases[] = {
        {u"red", 0xff0000ff},       {u"RED", 0xff0000ff},      {u"Orange", 0xffa500ff},
        {u"darkblue", 0x0000a0ff},  {u"lightblue", 0xadd8e6ff}, {u"magenta", 0xff00ffff},
        {u"reddish", 0xffffffff},   {u"", 0xffffffff},          {u"#FF000080", 0xff000080},
        {u"#f00", 0xff0000ff},      {u"#12345678", 0x12345678}, {u"#abcdef", 0xabcdefff},
        {u"#1234", 0x11223344},     {u"#12345", 0xffffffff},    {u"#", 0xffffffff},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rgba(ParseRichTextColor(Value(c.value))), c.rgba) << std::string(c.value.begin(), c.value.end());

    const std::vector<RichTextChange> quoted = Parse(u"<color='red'>x</color>");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(Rgba(quoted[0].value.color), 0xff0000ffu);
    // A value of just two quotes keeps them and is no colour name.
    const std::vector<RichTextChange> empty = Parse(u"<color=\"\">x</color>");
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(Rgba(empty[0].value.color), 0xffffffffu);
}

TEST(RichTextTest, SizesAndMaterialsAreDecimalIntegers)
{
    struct Case
    {
        std::u16string text;
        int32_t size;
    };
    // Leading spaces are skipped, reading stops at the first character that is no digit, no digits
    // at all give 0, and a number too large for 32 bits is clamped to the largest int32_t.
    const Case cases[] = {{u"<size=20>x</size>", 20}, {u"<size=  -7>x</size>", -7}, {u"<size=>x</size>", 0},
                          {u"<size=12px>x</size>", 12}, {u"<size=abc>x</size>", 0},
                          {u"<size=99999999999>x</size>", 2147483647}};
    for (const Case& c : cases)
    {
        const std::vector<RichTextChange> records = Parse(c.text);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].value.size, c.size) << std::string(c.text.begin(), c.text.end());
    }
    EXPECT_EQ(Parse(u"<material=3>x</material>")[0].value.material, 3);
}

TEST(RichTextTest, QuadAttributesSetTheRectangleSizeMaterialAndColour)
{
    const std::vector<RichTextChange> records =
        Parse(u"<quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5 color=#00ff00>");
    ASSERT_EQ(records.size(), 2u);
    const RichTextChange& quad = records[0];
    // Only material, size and colour have flag bits here; x, y, width and height change the
    // rectangle without leaving a mark in the flags.
    EXPECT_EQ(quad.flags, 32 | 16 | 8 | 4);
    EXPECT_EQ(quad.value.material, 1);
    EXPECT_EQ(quad.value.size, 20);
    EXPECT_EQ(quad.value.quadRect, Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(Rgba(quad.value.color), 0x00ff00ffu);
    // Unset rectangle parts keep the whole picture.
    EXPECT_EQ(Parse(u"<quad y=0.25>")[0].value.quadRect, Rectf(0.0f, 0.25f, 1.0f, 1.0f));
}

TEST(RichTextTest, RecordsPushAndPopTheFormattingStack)
{
    // The single starting entry is the base format. Its size of 16 differs from the 30 in the
    // markup, so a restored size can be told apart.
    std::vector<RichTextFormat> stack(1);
    stack[0].size = 16;
    const std::vector<RichTextChange> records = Parse(u"<b><color=blue><size=30><material=2>x</material></size></color></b>");
    ASSERT_EQ(records.size(), 8u);
    // Records 0 to 3 are the opening tags. Each pushes one entry that inherits the one below and
    // changes a single property, so the stack grows from 1 to 5 and its top combines all four.
    for (size_t k = 0; k < 4; ++k)
        ApplyRichTextChange(stack, records[k]);
    ASSERT_EQ(stack.size(), 5u);
    EXPECT_EQ(stack.back().style, 1);
    EXPECT_EQ(Rgba(stack.back().color), 0x0000ffffu);
    EXPECT_EQ(stack.back().size, 30);
    EXPECT_EQ(stack.back().material, 2);
    // Records 4 and 5 close material and then size. Popping both brings back size 16 and material
    // 0, while the blue set further down stays in force.
    ApplyRichTextChange(stack, records[4]);
    ApplyRichTextChange(stack, records[5]);
    EXPECT_EQ(stack.back().size, 16);
    EXPECT_EQ(stack.back().material, 0);
    EXPECT_EQ(Rgba(stack.back().color), 0x0000ffffu);
    for (size_t k = 6; k < 8; ++k)
        ApplyRichTextChange(stack, records[k]);
    EXPECT_EQ(stack.size(), 1u);
    // Closing more than was opened never removes the base entry.
    ApplyRichTextChange(stack, records[7]);
    EXPECT_EQ(stack.size(), 1u);
    // The surplus close must also leave the contents of the base entry alone, not just the entry
    // count.
    EXPECT_EQ(stack[0].size, 16);
}
} // namespace
