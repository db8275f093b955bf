// The font asset: character to index, the two lookups, static-font overrides, line spacing, legacy data and
// the serialized form.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Text/FontTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

namespace
{
using FontTest = FontTestBase;

// One copy of the text serves both the counts and the exact comparison of a captured line, so a
// reworded message has to be changed here as well.
const char* const kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

// Little-endian bytes of a stream, built field by field.
struct Bytes
{
    std::vector<uint8_t> data;
    // The value's memory is copied as it stands, so the bytes come out little-endian only on a
    // little-endian host.
    void I32(int32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void U8(uint8_t v) { data.push_back(v); }
    void Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    // Padding is counted from the start of the stream, not from the start of the field.
    // String("Title") at offset 0 writes 4 + 5 = 9 bytes and is padded to 12.
    void Align()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
    // The length holds the characters alone, without a terminator or the padding that follows.
    // "Second" stores 6 and takes 4 + 6 + 2 = 12 bytes.
    void String(const std::string& s)
    {
        I32(static_cast<int32_t>(s.size()));
        Raw(s.data(), s.size());
        Align();
    }
};
} // namespace

// Modes 2 and 1 fold to lower and upper case, mode 0 keeps the whole code, and the start offset is
// subtracted last.
TEST_F(FontTest, ConvertCaseMapsTheLowByteAndReadsItSigned)
{
    Font* font = MakeStaticFont({});
    font->m_ConvertCase = 2;
    EXPECT_EQ(font->CharacterToIndex('Q'), 'q');
    EXPECT_EQ(font->CharacterToIndex(321), 'a'); // low byte 65
    // 233 is 0xE9, which as a signed byte is 233 - 256 = -23, so the resulting index is negative.
    EXPECT_EQ(font->CharacterToIndex(233), -23);
    font->m_AsciiStartOffset = 32;
    // The offset comes off after the sign has been taken: -23 - 32 = -55.
    EXPECT_EQ(font->CharacterToIndex(233), -55);
    font->m_ConvertCase = 1;
    EXPECT_EQ(font->CharacterToIndex('q'), 'Q' - 32);
    font->m_ConvertCase = 0;
    // Without case conversion the code is not cut to its low byte. 0x4E2D would otherwise shrink
    // to 0x2D before the subtraction.
    EXPECT_EQ(font->CharacterToIndex(0x4E2D), 0x4E2D - 32);
}

TEST_F(FontTest, NegativeIndicesTakeTheSortedLookup)
{
    // A record's index is unsigned, so -23 is stored in its wrapped form, 4294967273. Code 233
    // converts to the same 32 bits and so finds this record.
    CharacterInfo high = Glyph(static_cast<uint32_t>(-23), 7.0f);
    Font* font = MakeStaticFont({Glyph('q', 5.0f), high});
    font->m_ConvertCase = 2;
    EXPECT_TRUE(font->IsGlyphInTexture(233, 0, 0));
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(233, 0, 0), 7.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('Q', 0, 0), 5.0f);
}

// An override on a static font is reported, yet the query still succeeds with the plain glyph
// instead of failing.
TEST_F(FontTest, StaticFontLogsOverridesAndAnswersForThePlainGlyph)
{
    Font* font = MakeStaticFont({Glyph('A', 6.0f)});
    font->m_FontSize = 12;
    font->m_Kerning = 0.5f;
    LogCapture log;
    // 12 is the font's own size, so this is no override and logs nothing. The next two queries,
    // one with a style and one with a foreign size, log once each.
    EXPECT_TRUE(font->IsGlyphInTexture('A', 12, 0));
    EXPECT_EQ(log.Count(kOverrideError), 0);
    EXPECT_TRUE(font->IsGlyphInTexture('A', 0, kStyleBold));
    // The advance is the record's width times m_Kerning, 6 x 0.5 = 3. The requested size 20 does
    // not scale it.
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('A', 20, 0), 3.0f);
    EXPECT_EQ(log.Count(kOverrideError), 2);
    // The total is checked too, so a message with some other text would also fail the test. The
    // assertion must stop here because the next line indexes the list.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, LogCapture::FormatEntry(kOverrideError));
}

// Presence is judged by a non-zero width, while the quad is taken from the record whatever its
// width.
TEST_F(FontTest, ZeroWidthDirectEntryIsAbsentButStillHasItsQuad)
{
    Font* font = MakeStaticFont({Glyph('x', 0.0f)});
    EXPECT_FALSE(font->IsGlyphInTexture('x', 0, 0));
    EXPECT_FALSE(font->HasCharacter('x'));
    Rectf vert, uv;
    // Starts as true so that the later false proves that the call wrote it.
    bool flipped = true;
    font->GetGlyphQuad('x', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(1.0f, 2.0f, 3.0f, -4.0f));
    EXPECT_EQ(uv, Rectf(0.5f, 0.25f, 0.125f, -0.0625f));
    EXPECT_FALSE(flipped);
    // The rectangles still hold the quad of 'x', so the empty result shows that a missing glyph
    // clears them instead of leaving old values.
    font->GetGlyphQuad('y', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf());
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('y', 0, 0), 0.0f);
}

// Duplicates resolve differently in the two lookups: a later record overwrites a direct entry, but
// the sorted lookup keeps the earlier one. A record with a size or style goes to the sorted lookup
// even for a small code such as 'b'.
TEST_F(FontTest, EqualKeysKeepTheFirstSortedAndTheLastDirectEntry)
{
    Font* font = Make<Font>();
    font->m_ConvertCase = Font::kDynamicConvertCase; // size overrides are allowed
    font->m_FontSize = 10;
    font->m_CharacterRects = {Glyph('a', 1.0f),
                              Glyph('a', 2.0f),
                              Glyph(300, 3.0f),
                              Glyph(300, 4.0f),
                              Glyph('b', 5.0f, 14, kStyleItalic),
                              Glyph('b', 6.0f, 14, kStyleItalic)};
    // The records were assigned straight to the field, so the lookups have to be built from them
    // before the queries.
    font->RebuildCharacterLookup();
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 0, 0), 2.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(300, 0, 0), 3.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('b', 14, kStyleItalic), 5.0f);
    // Style is part of the key. The italic records of size 14 do not answer for the plain style,
    // and a missing glyph has advance 0.
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('b', 14, 0), 0.0f);
    // Asking for the font's own size is asking for size 0.
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 10, 0), 2.0f);
}

TEST_F(FontTest, FindingAGlyphStampsItsRecord)
{
    // 'a' is found through the direct lookup and 400 through the sorted one, so both paths are
    // checked for the stamp.
    Font* font = MakeStaticFont({Glyph('a', 1.0f), Glyph(400, 2.0f)});
    font->m_CharacterRects[0].lastUsedFrame = 77;
    font->m_CharacterRects[1].lastUsedFrame = 77;
    EXPECT_TRUE(font->IsGlyphInTexture('a', 0, 0));
    EXPECT_TRUE(font->IsGlyphInTexture(400, 0, 0));
    EXPECT_EQ(font->m_CharacterRects[0].lastUsedFrame, GetFontFrameCounter());
    EXPECT_EQ(font->m_CharacterRects[1].lastUsedFrame, GetFontFrameCounter());
}

// 0xFFFFFFFF marks a record stored without an index. Such records are numbered by position, 0, 1
// and 2, so code 1 finds the second one with width 2.
TEST_F(FontTest, OldStaticDataGetsIndicesFromPositions)
{
    Font* font = MakeStaticFont({Glyph(0xFFFFFFFF, 1.0f), Glyph(0xFFFFFFFF, 2.0f), Glyph(0xFFFFFFFF, 3.0f)});
    EXPECT_EQ(font->m_CharacterRects[2].index, 2u);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(1, 0, 0), 2.0f);
}

TEST_F(FontTest, LegacyPixelScaleIsMadeFromTheTextureWidth)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(256, 4, kTexFormatAlpha8, 0, 1, 0));
    Font* font = Make<Font>();
    font->m_Texture.SetInstanceID(texture->GetInstanceID());
    // A negative scale marks the legacy form. It becomes 32 / 256 = 0.125, and the stored measures
    // are divided by it: width 1 becomes 8 and line spacing 2 becomes 16.
    font->m_PixelScale = -32.0f;
    font->m_LineSpacing = 2.0f;
    font->m_CharacterRects = {Glyph('a', 1.0f)};
    font->AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(font->m_PixelScale, 0.125f);
    EXPECT_EQ(font->m_CharacterRects[0].vert, Rectf(0.0f, 0.0f, 8.0f, -8.0f));
    EXPECT_FLOAT_EQ(font->m_CharacterRects[0].width, 8.0f);
    EXPECT_FLOAT_EQ(font->m_LineSpacing, 16.0f);

    // With no texture there is no width to divide by, so the scale falls back to 1.
    Font* withoutTexture = Make<Font>();
    withoutTexture->m_PixelScale = -32.0f;
    withoutTexture->AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(withoutTexture->m_PixelScale, 1.0f);
}

// Spacing grows in proportion to size: 18 x 24 / 12 = 36. Size 0 means the font's own size, and a
// font without a size returns its spacing unscaled.
TEST_F(FontTest, LineSpacingScalesFromTheFontSize)
{
    Font* font = MakeStaticFont({});
    font->m_LineSpacing = 18.0f;
    EXPECT_FLOAT_EQ(font->GetLineSpacing(24), 18.0f); // no font size
    font->m_FontSize = 12;
    EXPECT_FLOAT_EQ(font->GetLineSpacing(24), 36.0f);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(0), 18.0f);
    // The inverse of the calculation above: 36 x 12 / 18 = 24.
    EXPECT_FLOAT_EQ(font->GetFontSizeForLineSpacing(36.0f), 24.0f);
}

TEST_F(FontTest, DynamicFontHasEveryCodeFrom32Up)
{
    // The capture has to exist before the font is made, because the message about missing names is
    // logged while the font is being set up.
    LogCapture log;
    Font* font = MakeDynamicFont("", {}, 16);
    EXPECT_EQ(log.Count("Font does not contain font names!"), 1);
    EXPECT_EQ(font->m_FontNames, std::vector<std::string>{"Arial"});
    EXPECT_FALSE(font->HasCharacter(31));
    EXPECT_TRUE(font->HasCharacter(32));
    EXPECT_TRUE(font->HasCharacter(0xFFFF));
}

// The stream carries no field names, so the order and width of each write below must match what
// the font reads. One missing byte would shift everything after it.
TEST_F(FontTest, ReadsAHandWrittenStream)
{
    Bytes b;
    b.String("Title");
    b.I32(32);    // m_AsciiStartOffset
    b.F32(1.5f);  // m_Kerning
    b.F32(20.0f); // m_LineSpacing
    b.I32(2);     // m_CharacterSpacing
    b.I32(1);     // m_CharacterPadding
    b.I32(0);     // m_ConvertCase
    // An object reference takes two integers, and both are zero for none.
    b.I32(0);     // m_DefaultMaterial
    b.I32(0);
    b.I32(1);  // m_CharacterRects: one
    b.I32(33); // index
    // The uv rectangle comes before the vertex rectangle, four floats each.
    for (float v : {0.0f, 0.5f, 0.25f, 0.25f, 1.0f, -2.0f, 6.0f, -7.0f})
        b.F32(v); // uv, vert
    b.F32(9.0f);  // width
    b.U8(1);      // flipped
    // The flag is a single byte, so three bytes of padding bring the next field back to a multiple
    // of 4.
    b.Align();
    b.I32(0); // m_Texture
    b.I32(0);
    b.I32(1); // m_KerningValues: ('A', 'V') -> -1.5
    // Two 16-bit codes, low byte first. The length is passed explicitly because the literal
    // contains zero bytes.
    b.Raw("\x41\x00\x56\x00", 4);
    b.F32(-1.5f);
    b.F32(0.25f); // m_PixelScale
    b.I32(3);     // m_FontData
    b.Raw("abc", 3);
    b.Align();
    // The size is a float in the stream but whole in memory. The fraction is dropped, not rounded,
    // so 16.7 loads as 16.
    b.F32(16.7f); // m_FontSize
    b.F32(3.0f);  // m_Ascent
    b.I32(1);     // m_DefaultStyle
    b.I32(2);     // m_FontNames
    b.String("One");
    b.String("Second");
    b.I32(0); // m_FallbackFonts
    b.I32(2); // m_FontRenderingMode

    Font* font = Make<Font>();
    ReadObjectBytes(*font, b.data);
    EXPECT_STREQ(font->GetName(), "Title");
    EXPECT_EQ(font->m_AsciiStartOffset, 32);
    EXPECT_FLOAT_EQ(font->m_Kerning, 1.5f);
    EXPECT_EQ(font->m_CharacterPadding, 1);
    ASSERT_EQ(font->m_CharacterRects.size(), 1u);
    EXPECT_EQ(font->m_CharacterRects[0].index, 33u);
    EXPECT_EQ(font->m_CharacterRects[0].vert, Rectf(1.0f, -2.0f, 6.0f, -7.0f));
    EXPECT_TRUE(font->m_CharacterRects[0].flipped);
    ASSERT_EQ(font->m_KerningValues.size(), 1u);
    EXPECT_EQ(font->m_KerningValues[0].first.second, 'V');
    EXPECT_FLOAT_EQ(font->m_KerningValues[0].second, -1.5f);
    EXPECT_EQ(font->m_FontData, (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(font->m_FontSize, 16);
    EXPECT_FLOAT_EQ(font->m_Ascent, 3.0f);
    EXPECT_EQ(font->m_FontNames, (std::vector<std::string>{"One", "Second"}));
    EXPECT_EQ(font->m_FontRenderingMode, 2);

    // Written back, the stream is the same but for the size, which is now whole.
    std::vector<uint8_t> written = WriteObjectBytes(*font);
    ASSERT_EQ(written.size(), b.data.size());
    // Counted back from the end. The names take 8 + 12 = 20 bytes, and the last four terms are
    // their count, the style, the ascent and the size itself, 44 bytes in all.
    const size_t sizeAt = b.data.size() - 4 /*mode*/ - 4 /*fallbacks*/ - 20 /*names*/ - 4 - 4 - 4 - 4;
    float sizeWritten = 0.0f;
    std::memcpy(&sizeWritten, written.data() + sizeAt, 4);
    EXPECT_EQ(sizeWritten, 16.0f);
    // The one field known to differ gets its original bytes back, so the comparison below covers
    // every other byte, padding included.
    std::memcpy(written.data() + sizeAt, b.data.data() + sizeAt, 4);
    EXPECT_EQ(written, b.data);
}

TEST_F(FontTest, DynamicFontWritesNoGlyphsAndDropsStoredOnes)
{
    Font* font = Make<Font>();
    font->m_ConvertCase = Font::kDynamicConvertCase;
    font->m_CharacterRects = {Glyph('a', 1.0f)};
    std::vector<uint8_t> bytes = WriteObjectBytes(*font);
    Font* copy = Make<Font>();
    ReadObjectBytes(*copy, bytes);
    EXPECT_TRUE(copy->m_CharacterRects.empty());
    EXPECT_TRUE(copy->IsDynamic());
}

TEST_F(FontTest, DamagedCountsAreRefusedWithoutReadingPastTheEnd)
{
    // Registered before the read that is meant to log this error.
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    Font* source = Make<Font>();
    source->m_FontNames = {"Name"};
    std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    // The font-names count claims far more strings than the bytes hold.
    const size_t namesAt = bytes.size() - 4 - 4 - 8 /*"Name"*/ - 4;
    int32_t huge = 0x7FFFFFFF;
    std::memcpy(bytes.data() + namesAt, &huge, 4);
    Font* font = Make<Font>();
    LogCapture log;
    ReadObjectBytes(*font, bytes);
    // The list stays empty instead of being sized to the claimed 2147483647 entries or keeping
    // part of the names.
    EXPECT_TRUE(font->m_FontNames.empty());
}

TEST_F(FontTest, TypeTreeNamesTheFieldsInOrder)
{
    Font* font = Make<Font>();
    TypeTree tree;
    GenerateTypeTree(*font, tree);
    std::vector<std::string> names;
    for (const auto& child : tree.m_Children)
        names.push_back(child.m_Name);
    // This is the same order as the bytes in ReadsAHandWrittenStream. A field that is moved or
    // added has to be changed in both tests.
    const std::vector<std::string> expected{"m_Name",
                                            "m_AsciiStartOffset",
                                            "m_Kerning",
                                            "m_LineSpacing",
                                            "m_CharacterSpacing",
                                            "m_CharacterPadding",
                                            "m_ConvertCase",
                                            "m_DefaultMaterial",
                                            "m_CharacterRects",
                                            "m_Texture",
                                            "m_KerningValues",
                                            "m_PixelScale",
                                            "m_FontData",
                                            "m_FontSize",
                                            "m_Ascent",
                                            "m_DefaultStyle",
                                            "m_FontNames",
                                            "m_FallbackFonts",
                                            "m_FontRenderingMode"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(tree.m_Type, "Font");
}

TEST_F(FontTest, DamagedSizesAndSpacingsAreBroughtIntoRange)
{
    Font* source = Make<Font>();
    source->m_CharacterSpacing = -5;
    source->m_CharacterPadding = 1 << 30;
    source->m_FontSize = 12;
    std::vector<uint8_t> bytes = WriteObjectBytes(*source);
    // m_FontSize is the float after the font data's count and its alignment: 5 fields from the end.
    const size_t sizeAt = bytes.size() - 4 /*mode*/ - 4 /*fallbacks*/ - 4 /*names*/ - 4 /*style*/ - 4 /*ascent*/ - 4;
    float stored = 0.0f;
    std::memcpy(&stored, bytes.data() + sizeAt, 4);
    // Guards the offset arithmetic: if the layout changes, the test stops here instead of
    // overwriting some other field.
    ASSERT_EQ(stored, 12.0f);
    // NaN fails every ordered comparison, so a plain minimum and maximum check can let it through,
    // and converting it to an integer is undefined in C++. It has to load as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(bytes.data() + sizeAt, &nan, 4);
    Font* font = Make<Font>();
    ReadObjectBytes(*font, bytes);
    font->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(font->m_FontSize, 0);
    EXPECT_EQ(font->m_CharacterSpacing, 0);
    EXPECT_EQ(font->m_CharacterPadding, Font::kMaxCharacterSpacing);
}

TEST_F(FontTest, DamagedOffsetsAndDynamicSizesAreBroughtIntoRangeAtLoad)
{
    // The ASCII start offset is the field after the name; the size is the float five fields from the end.
    struct Case
    {
        const char* name;
        bool dynamic;
        int32_t offset;
        float size;
        // Offsets are held within plus or minus 0x10FFFF, the highest Unicode code point.
        // Subtracting INT32_MIN unclamped from 65 would overflow a 32-bit integer.
        int32_t loadedOffset;
        // Zero is a valid size for a static font, while a dynamic one is held between 1 and 2048.
        int32_t loadedSize;
        // The offset is subtracted from 65: 32 gives 33, and the clamped lowest one gives 65 +
        // 1114111 = 1114176. The dynamic cases keep 65, so their mode does not fold case.
        int32_t indexOfA; // CharacterToIndex('A') after loading
    } cases[] = {
        {"lowest offset", false, INT32_MIN, 12.0f, -0x10FFFF, 12, 65 + 0x10FFFF},
        {"highest offset", false, INT32_MAX, 12.0f, 0x10FFFF, 12, 65 - 0x10FFFF},
        {"ordinary offset", false, 32, 12.0f, 32, 12, 33},
        {"static font of size 0", false, 0, 0.0f, 0, 0, 65},
        {"dynamic font of size 0", true, 0, 0.0f, 0, 1, 65},
        {"dynamic font of negative size", true, 0, -40.0f, 0, 1, 65},
        {"dynamic font of huge size", true, 0, 1.0e9f, 0, 2048, 65},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Font* source = Make<Font>();
        // A known size to look for in the bytes, which shows that sizeAt is right before each
        // case's own value replaces it.
        source->m_FontSize = 12;
        source->m_FontNames = {"Name"};
        // The mode is set before writing, so the loaded font learns from the stream that it is
        // dynamic and applies the matching size limits.
        if (c.dynamic)
            source->m_ConvertCase = Font::kDynamicConvertCase;
        std::vector<uint8_t> bytes = WriteObjectBytes(*source);
        // The name is empty: its length alone comes before the offset.
        std::memcpy(bytes.data() + 4, &c.offset, 4);
        const size_t sizeAt =
            bytes.size() - 4 /*mode*/ - 4 /*fallbacks*/ - 12 /*names*/ - 4 /*style*/ - 4 /*ascent*/ - 4;
        float stored = 0.0f;
        std::memcpy(&stored, bytes.data() + sizeAt, 4);
        ASSERT_EQ(stored, 12.0f);
        std::memcpy(bytes.data() + sizeAt, &c.size, 4);
        Font* font = Make<Font>();
        LogCapture log;
        ReadObjectBytes(*font, bytes);
        font->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(font->m_AsciiStartOffset, c.loadedOffset);
        EXPECT_EQ(font->m_FontSize, c.loadedSize);
        EXPECT_EQ(font->CharacterToIndex('A'), c.indexOfA);
    }
}
