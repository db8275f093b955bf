// The UI text engine's markup: the tag reader by a table of texts (style, script, link and colour tags,
// the colour pop, texts too short or malformed to be tags), colour tags on a colour stack with and
// without premultiplied alpha, the colour-code conversions and tag stripping.
#include <cmath>
#include <string>
#include <vector>

#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_text_markup_tests
{
using namespace ui_test;
using ColourList = Game_ItemListColor_t*;

// Narrows each character of the string to a char, which is enough for the ASCII texts here. A null
// string gives an empty result, so this helper cannot tell null from "".
std::string Text(zentu::vm::ManagedString* s)
{
    std::string out;
    // The null check stands in the loop condition, ahead of the read of the length.
    for (int32_t i = 0; s != nullptr && i < s->length; ++i)
        out.push_back(char(s->chars[i]));
    return out;
}
zentu::vm::ManagedString* Managed(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// Holds the five values that the tag reader changes by reference. Script is 0 for normal text, 1
// for subscript and 2 for superscript. Colours are kept apart, on the stack handed to the reader.
struct MarkupState
{
    int32_t script = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    // The table compares whole states through this, so a field added above must be added here too,
    // or a wrong value in it would go unnoticed.
    bool operator==(const MarkupState& o) const
    {
        return script == o.script && bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike;
    }
};

class UITextMarkupTest : public UIToolkitTest
{
protected:
    // The reader moves index past an accepted tag and writes into st, so a caller that reuses
    // index must set it again before the next read. A null colours list is allowed; colour tags
    // are then still recognised.
    bool Read(const char* text, int32_t& index, ColourList colours, bool premultiply, MarkupState& st)
    {
        return Call_Game_MivuText_ReadMarkupTag_String_Int32Ref_Game_ItemListColor_Boolean_Int32Ref_BooleanRef_BooleanRef_BooleanRef_BooleanRef(
            Managed(text), &index, colours, premultiply, &st.script, &st.bold, &st.italic, &st.underline, &st.strike);
    }
    // Adds the colours in the order given, so the last one is the top of the stack and the first
    // is the base that a pop leaves in place.
    ColourList Stack(std::vector<Colour> colours)
    {
        ColourList list = New_Game_ItemListColor();
        for (const Colour& c : colours)
            Call_Game_ItemListColor_Add_VornaEngine_Color(list, c);
        return list;
    }
    // The tolerance is far below one step of an 8-bit channel, about 0.0039, so a colour that is
    // one step off still fails.
    static void ExpectColour(const Colour& c, float r, float g, float b, float a, const std::string& what)
    {
        EXPECT_NEAR(c.r, r, 1e-5f) << what;
        EXPECT_NEAR(c.g, g, 1e-5f) << what;
        EXPECT_NEAR(c.b, b, 1e-5f) << what;
        EXPECT_NEAR(c.a, a, 1e-5f) << what;
    }
};

// Style, script and link tags from a given start, with the states they begin from and end in. A refused
// tag leaves the index and the states as they were.
TEST_F(UITextMarkupTest, TagReaderTable)
{
    // Opening tags start from none and closing tags from allOn, so a tag that touches any flag
    // besides its own shows up in the comparison.
    MarkupState none;
    MarkupState allOn;
    allOn.script = 2;
    allOn.bold = allOn.italic = allOn.underline = allOn.strike = true;
    // Takes the state by value, so each row changes a copy and the shared none and allOn stay as
    // they are.
    auto with = [](MarkupState s, auto change) {
        change(s);
        return s;
    };
    struct Case
    {
        const char* text;
        int32_t start;
        MarkupState before;
        bool accepted;
        int32_t end;
        MarkupState after;
    };
    // A link ends at the first closing bracket after its start: "[url=a]b]" ends at 7, and the
    // bracket at 0 in "]x[url=y]z" is ignored when reading from 2. Style names must be lower case,
    // while hex digits may be either. Both script closers reset the script to 0, so "[/sub]" also
    // ends a superscript.
    const Case cases[] = {
        {"[b]bold", 0, none, true, 3, with(none, [](MarkupState& s) { s.bold = true; })},
        {"x[i]", 1, none, true, 4, with(none, [](MarkupState& s) { s.italic = true; })},
        {"[u]", 0, none, true, 3, with(none, [](MarkupState& s) { s.underline = true; })},
        {"[s]", 0, none, true, 3, with(none, [](MarkupState& s) { s.strike = true; })},
        {"[/b]", 0, allOn, true, 4, with(allOn, [](MarkupState& s) { s.bold = false; })},
        {"[/i]", 0, allOn, true, 4, with(allOn, [](MarkupState& s) { s.italic = false; })},
        {"[/u]", 0, allOn, true, 4, with(allOn, [](MarkupState& s) { s.underline = false; })},
        {"[/s]", 0, allOn, true, 4, with(allOn, [](MarkupState& s) { s.strike = false; })},
        {"[sub]2", 0, none, true, 5, with(none, [](MarkupState& s) { s.script = 1; })},
        {"[sup]", 0, none, true, 5, with(none, [](MarkupState& s) { s.script = 2; })},
        {"[/sub]", 0, allOn, true, 6, with(allOn, [](MarkupState& s) { s.script = 0; })},
        {"[/sup]", 0, allOn, true, 6, with(allOn, [](MarkupState& s) { s.script = 0; })},
        {"[/url]", 0, allOn, true, 6, allOn},
        {"[url=x]link", 0, none, true, 7, none},
        {"[url=a]b]", 0, none, true, 7, none},
        {"]x[url=y]z", 2, none, true, 9, none},
        {"[-]", 0, allOn, true, 3, allOn},
        {"[", 0, none, false, 0, none},
        {"[b", 0, none, false, 0, none},
        {"a[b", 1, none, false, 1, none},
        {"[B]", 0, none, false, 0, none},
        {"[x]", 0, none, false, 0, none},
        {"[/x]", 0, allOn, false, 0, allOn},
        {"[url=abc", 0, none, false, 0, none},
        {"[sub", 0, none, false, 0, none},
        {"b]", 0, none, false, 0, none},
        {"[ff8000]", 0, none, true, 8, none},
        {"[Ab09eF]!", 0, none, true, 8, none},
        {"[ff80zz]", 0, none, false, 0, none},
        {"[ff800]", 0, none, false, 0, none},
        {"[ff8000", 0, none, false, 0, none},
    };
    for (const Case& c : cases)
    {
        MarkupState st = c.before;
        int32_t index = c.start;
        const bool accepted = Read(c.text, index, nullptr, false, st);
        EXPECT_EQ(accepted, c.accepted) << c.text;
        EXPECT_EQ(index, c.end) << c.text;
        EXPECT_TRUE(st == c.after) << c.text;
        // The short form needs its own index because the full read has already moved the first
        // one. It reports no styles, so only acceptance and the end position can be compared.
        int32_t shortIndex = c.start;
        EXPECT_EQ(Call_Game_MivuText_ReadMarkupTag_String_Int32Ref(Managed(c.text), &shortIndex), c.accepted) << c.text;
        EXPECT_EQ(shortIndex, c.end) << "short form: " << c.text;
    }
    int32_t index = 0;
    EXPECT_FALSE(Call_Game_MivuText_ReadMarkupTag_String_Int32Ref(nullptr, &index));
}

// Colour tags push the tag's colour with the stack top's alpha (premultiplied when asked and that alpha is
// not 1); the pop removes the top but never the bottom entry.
TEST_F(UITextMarkupTest, ColourTagsAndThePopOnTheStack)
{
    // One step of an 8-bit channel. The digits 80 mean 128 steps, about 0.502 and not 0.5.
    const float k = 1.0f / 255.0f;
    MarkupState st;
    ColourList stack = Stack({{1, 1, 1, 1}});
    int32_t index = 0;
    ASSERT_TRUE(Read("[-]", index, stack, false, st));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(stack->size, 1) << "the base white stays";

    // The accepted pop left index at 3, so it goes back to the start before each new text.
    index = 0;
    ASSERT_TRUE(Read("[ff8000]", index, stack, false, st));
    index = 0;
    ASSERT_TRUE(Read("[FF8000]", index, stack, false, st));
    ASSERT_EQ(stack->size, 3);
    // Taken only after both pushes, so that it points into the buffer that holds all three
    // entries.
    const Colour* entries = &tween::At<Colour>(stack->buffer, 0);
    ExpectColour(entries[1], 1.0f, 128 * k, 0.0f, 1.0f, "lower case");
    ExpectColour(entries[2], 1.0f, 128 * k, 0.0f, 1.0f, "upper case");
    index = 0;
    EXPECT_FALSE(Read("[ff80zz]", index, stack, false, st));
    EXPECT_EQ(stack->size, 3);
    index = 0;
    ASSERT_TRUE(Read("[-]", index, stack, false, st));
    EXPECT_EQ(stack->size, 2);

    // Only the alpha of the top entry matters, not its 0.2, 0.4, 0.6. White times 0.5 gives 0.5 in
    // each channel, and the pushed alpha is 0.5 x 0.5 = 0.25.
    ColourList half = Stack({{1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 0.5f}});
    index = 0;
    ASSERT_TRUE(Read("[ffffff]", index, half, true, st));
    ExpectColour(tween::At<Colour>(half->buffer, 2), 0.5f, 0.5f, 0.5f, 0.25f, "premultiplied");
    ColourList straight = Stack({{1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 0.5f}});
    index = 0;
    ASSERT_TRUE(Read("[ffffff]", index, straight, false, st));
    ExpectColour(tween::At<Colour>(straight->buffer, 2), 1.0f, 1.0f, 1.0f, 0.5f, "straight");
    // The top is now the entry pushed above, with alpha 0.25, so white becomes 0.25 and the new
    // alpha is 0.25 x 0.25 = 0.0625.
    index = 0;
    ASSERT_TRUE(Read("[ffffff]", index, half, true, st));
    ExpectColour(tween::At<Colour>(half->buffer, 3), 0.25f, 0.25f, 0.25f, 0.0625f, "the pushed top's alpha carries on");
    ColourList opaque = Stack({{1, 1, 1, 1}});
    index = 0;
    ASSERT_TRUE(Read("[336699]", index, opaque, true, st));
    ExpectColour(tween::At<Colour>(opaque->buffer, 1), 0x33 * k, 0x66 * k, 0x99 * k, 1.0f, "opaque top: nothing to premultiply");
    EXPECT_TRUE(st == MarkupState{}) << "colour tags change no style";
}

// Unlike the tag reader, the parser refuses nothing in these cases: it takes six characters from
// the offset and returns alpha 1. Encoding gives six upper-case digits without brackets.
TEST_F(UITextMarkupTest, ColourCodesParseAndEncode)
{
    const float k = 1.0f / 255.0f;
    struct ParseCase
    {
        const char* text;
        int32_t offset;
        float r, g, b;
    };
    // The offset skips a bracket or other prefix. In "g0z0-0" each pair is a bad digit and a 0, so
    // it reads as 15 x 16 + 0 = 0xF0.
    const ParseCase parses[] = {
        {"ff8000", 0, 1.0f, 128 * k, 0.0f},
        {"[0A0b0C]", 1, 10 * k, 11 * k, 12 * k},
        {"xx123456", 2, 0x12 * k, 0x34 * k, 0x56 * k},
        {"g0z0-0", 0, 0xF0 * k, 0xF0 * k, 0xF0 * k}, // a character that is no hex digit reads as 15
    };
    for (const ParseCase& p : parses)
    {
        const Colour c = Call_Game_MivuText_ParseColor_String_Int32(Managed(p.text), p.offset);
        ExpectColour(c, p.r, p.g, p.b, 1.0f, p.text);
    }
    struct EncodeCase
    {
        Colour c;
        const char* hex;
    };
    // Encoding rounds to whole steps, so 0.5 becomes 80, which parses back as 128/255. Values that
    // are already whole steps, as in the last row, keep their digits.
    const EncodeCase encodes[] = {
        {{1.0f, 0.5f, 0.0f, 0.2f}, "FF8000"}, // 127.5 rounds to the even 128; alpha dropped
        {{0.0f, 0.0f, 0.0f, 1.0f}, "000000"},
        {{0.01f, 0.999f, 10 * k, 0.0f}, "03FF0A"}, // 2.55 -> 3, 254.745 -> 255
        {{0x12 * k, 0xAB * k, 0xCD * k, 1.0f}, "12ABCD"},
    };
    for (const EncodeCase& e : encodes)
        EXPECT_EQ(Text(Call_Game_MivuText_EncodeColor_VornaEngine_Color(e.c)), e.hex) << e.hex;
    EXPECT_EQ(Text(Call_Game_MivuTools_EncodeColor_VornaEngine_Color({1.0f, 0.5f, 0.0f, 1.0f})), "FF8000");
    ExpectColour(Call_Game_MivuTools_ParseColor_String_Int32(Managed("00ff00"), 0), 0, 1, 0, 1, "tool box forwarder");
}

// Stripping needs no colour stack and no matching pairs, as each tag is judged alone. In "[[b]]"
// the first bracket starts no tag and is kept, "[b]" goes, and the last bracket stays, which
// leaves "[]".
TEST_F(UITextMarkupTest, StrippingRemovesAcceptedTagsOnly)
{
    struct Case
    {
        const char* text;
        const char* stripped;
    };
    const Case cases[] = {
        {"[ff0000]red[-] text", "red text"},
        {"plain text", "plain text"},
        {"[b][i]x[/i][/b]", "x"},
        {"a[zz]b", "a[zz]b"},
        {"[url=http://x]go[/url]", "go"},
        {"[[b]]", "[]"},
        {"[sub]2[/sub] and [sup]3[/sup]", "2 and 3"},
        {"[ff80zz]no", "[ff80zz]no"},
        {"tail[", "tail["},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Text(Call_Game_MivuText_StripSymbols_String(Managed(c.text))), c.stripped) << c.text;
        EXPECT_EQ(Text(Call_Game_MivuTools_StripSymbols_String(Managed(c.text))), c.stripped) << c.text;
    }
    // Compared as a pointer, because Text would turn null into an empty string and hide the
    // difference from the "" row.
    EXPECT_EQ(Call_Game_MivuText_StripSymbols_String(nullptr), nullptr);
}

} // namespace ui_text_markup_tests
