// The text engine's editing geometry and the label's text queries on the hand-made test font
// (UITextFixture.h: 'a' and 'b' advance 10, 'b' kerned -2 after 'a', ' ' advances 5, size 16, so a line is
// 16 high and its caret stops sit 8 below the line's top): caret stops by a table of texts, the nearest
// stop, the caret bar and selection quads across line breaks and wraps, centred lines, and the label's
// character, word, link and caret-move queries and caret geometry.
#include <vector>

#include "UITextFixture.h"

namespace ui_test
{
namespace
{

using LabelRef = Game_UILabel_t*;

struct Stop
{
    float x, y;
    int32_t index;
    bool operator==(const Stop& o) const { return x == o.x && y == o.y && index == o.index; }
};
std::ostream& operator<<(std::ostream& os, const Stop& s) { return os << "(" << s.x << ", " << s.y << " #" << s.index << ")"; }
using Stops = std::vector<Stop>;
// A vertex as the tests compare it (z is always 0 in these layouts).
struct Pt
{
    float x, y;
    Pt(float px, float py) : x(px), y(py) {}
    Pt(V3 v) : x(v.x), y(v.y) {}
    bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << ", " << p.y << ")"; }
using Points = std::vector<Pt>;

class UITextCaretTest : public UITextTestBase
{
protected:
    void SetUp() override
    {
        UITextTestBase::SetUp();
        Engine()->bitmapFont = NewTestFont();
        Call_Game_MivuText_Refresh();
    }
    static Stops StopsOf(const char* text)
    {
        auto* positions = New_Game_ItemListVector3();
        auto* indices = New_Game_ItemListInt();
        Call_Game_MivuText_EmitCaretStops_String_Game_ItemListVector3_Game_ItemListInt(Str(text), positions, indices);
        EXPECT_EQ(positions->size, indices->size);
        Stops out;
        for (int32_t i = 0; i < positions->size; ++i)
        {
            const V3 p = tween::At<V3>(positions->buffer, i);
            out.push_back({p.x, p.y, tween::At<int32_t>(indices->buffer, i)});
        }
        return out;
    }
    static Points PointsOf(Game_ItemListVector3_t* list)
    {
        Points out;
        for (int32_t i = 0; list != nullptr && i < list->size; ++i)
            out.push_back(tween::At<V3>(list->buffer, i));
        return out;
    }
    struct Caret
    {
        Points caret, highlight;
    };
    static Caret CaretOf(const char* text, int32_t start, int32_t caret, bool withHighlight = true)
    {
        auto* c = New_Game_ItemListVector3();
        auto* h = withHighlight ? New_Game_ItemListVector3() : nullptr;
        Call_Game_MivuText_EmitCaretAndHighlight_String_Int32_Int32_Game_ItemListVector3_Game_ItemListVector3(
            text != nullptr ? Str(text) : nullptr, start, caret, c, h);
        return {PointsOf(c), PointsOf(h)};
    }
    // A quad's four corners, bottom-left, top-left, top-right, bottom-right.
    static Points Quad(float left, float bottom, float right, float top)
    {
        return {Pt{left, bottom}, Pt{left, top}, Pt{right, top}, Pt{right, bottom}};
    }
    static Points Join(std::initializer_list<Points> parts)
    {
        Points out;
        for (const Points& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    // ---- for the UILabelQueryTest tests ----
    LabelRef NewLabel(const char* text, int32_t width = 200, int32_t height = 100, int32_t pivot = 0)
    {
        LabelRef label = Add<Game_UILabel_t>(Child(nullptr), "UILabel");
        label->widthField = width;
        label->heightField = height;
        label->pivotField = pivot;
        label->overflowMethodField = 1;
        label->effectiveAlpha = 1.0f;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, Engine()->bitmapFont);
        Call_Game_UILabel_set_text_String(label, Str(text));
        return label;
    }
};

TEST_F(UITextCaretTest, EveryCharacterHasAStopAtItsLeftEdgeAndOneAtItsRightEdgeWithTheNextIndex)
{
    struct Case
    {
        const char* text;
        int32_t boxWidth;
        Stops expected;
    };
    const Case cases[] = {
        // 'b' after 'a' is kerned to 8 wide.
        {"ab", 1000000, {{0, -8, 0}, {10, -8, 1}, {10, -8, 1}, {18, -8, 2}}},
        // A line break: its own stop, then the next line 16 lower starting at x 0 with no kerning.
        {"a\nb", 1000000, {{0, -8, 0}, {10, -8, 1}, {10, -8, 1}, {0, -24, 2}, {10, -24, 3}}},
        // The second 'a' would end at 20 > 15: it wraps, leaving its left stop at the first line's end.
        {"aa", 15, {{0, -8, 0}, {10, -8, 1}, {10, -8, 1}, {10, -24, 2}}},
        // A character too wide for an empty line ends the layout at once, after its left stop.
        {"a", 5, {{0, -8, 0}}},
        // A character the font lacks has no width: only its left stop.
        {"xa", 1000000, {{0, -8, 0}, {0, -8, 1}, {10, -8, 2}}},
        // An empty text is laid out as the wrapper's one-space placeholder (advance 5).
        {"", 1000000, {{0, -8, 0}, {5, -8, 1}}},
    };
    for (const Case& c : cases)
    {
        Engine()->boxWidth = c.boxWidth;
        EXPECT_EQ(StopsOf(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(UITextCaretTest, StopsOfTagsAreSkippedAndCentredLinesShiftLikeTheirGlyphs)
{
    Engine()->parseMarkup = true;
    Call_Game_MivuText_Refresh();
    // "[b]" is skipped: only the stop at its first character; 'a' follows at x 0 with index 3.
    EXPECT_EQ(StopsOf("[b]a"), (Stops{{0, -8, 0}, {0, -8, 3}, {10, -8, 4}}));
    Engine()->parseMarkup = false;
    Engine()->alignment = 1;
    Engine()->boxWidth = 100;
    // A line 18 wide in a box of 100: shifted by (100 - 18) / 2 = 41.
    EXPECT_EQ(StopsOf("ab"), (Stops{{41, -8, 0}, {51, -8, 1}, {51, -8, 1}, {59, -8, 2}}));
}

TEST_F(UITextCaretTest, TheNearestStopIsTheNearestLineFirstThenTheNearestOnItAndTiesKeepTheEarlier)
{
    auto* p = New_Game_ItemListVector3();
    for (V3 v : {V3{0, -8, 0}, V3{10, -8, 0}, V3{10, -8, 0}, V3{0, -24, 0}, V3{10, -24, 0}})
        Call_Game_ItemListVector3_Add_VornaEngine_Vector3(p, v);
    struct Case
    {
        float x, y;
        int32_t expected;
    };
    const Case cases[] = {
        {2, -8, 0},    // on the first line, nearest the left stop
        {9, -10, 1},   // the first of the two equal stops at x 10
        {4, -17, 3},   // between the lines, 7 from the second's stops and 9 from the first's
        {5, -16, 0},   // equally far from both lines and from both stops: the earliest wins
        {100, -50, 4}, // far below and right: the last line's right stop
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call_Game_MivuText_NearestVertexIndex_Game_ItemListVector3_Single_Single(p, c.x, c.y), c.expected)
            << c.x << ", " << c.y;
    EXPECT_EQ(Call_Game_MivuText_NearestVertexIndex_Game_ItemListVector3_Single_Single(New_Game_ItemListVector3(), 3, 3), 0);
}

TEST_F(UITextCaretTest, TheCaretIsABarTwoPixelsWideAtItsIndexAndTheSelectionOneQuadPerLine)
{
    // Caret at 1 (between 'a' and 'b'), 'a' selected.
    Caret c = CaretOf("ab", 0, 1);
    EXPECT_EQ(c.caret, Quad(9, -16, 11, 0));
    EXPECT_EQ(c.highlight, Quad(0, -16, 10, 0));

    // Caret index 0 on an empty text: at x 0 of the placeholder's line; nothing selected.
    c = CaretOf("", 0, 0);
    EXPECT_EQ(c.caret, Quad(-1, -16, 1, 0));
    EXPECT_EQ(c.highlight, Points{});

    // A caret at the end of a text ending with a line break sits at x 0 of the next line.
    EXPECT_EQ(CaretOf("a\n", 2, 2, false).caret, Quad(-1, -32, 1, -16));

    // The whole of "a\nb" selected, caret at the end: one quad per line, the caret after 'b'.
    c = CaretOf("a\nb", 0, 3);
    EXPECT_EQ(c.caret, Quad(9, -32, 11, -16));
    EXPECT_EQ(c.highlight, Join({Quad(0, -16, 10, 0), Quad(0, -32, 10, -16)}));

    // A selected line with no glyph (two line breaks) gets a box 2 wide at its end.
    c = CaretOf("a\n\nb", 4, 0);
    EXPECT_EQ(c.caret, Quad(-1, -16, 1, 0));
    EXPECT_EQ(c.highlight, Join({Quad(0, -16, 10, 0), Quad(0, -32, 2, -16), Quad(0, -48, 10, -32)}));

    // A selection of only the final line break: its 2-wide box at the first line's end, and since the
    // selection reaches the text's end, one more at the pen on the line after it.
    c = CaretOf("a\n", 1, 2);
    EXPECT_EQ(c.highlight, Join({Quad(10, -16, 12, 0), Quad(0, -32, 2, -16)}));
}

TEST_F(UITextCaretTest, AWrappedSelectionAndCentredCaretMoveWithTheirLines)
{
    // "aa" in a box of 15 wraps after the first 'a'; selecting both closes the first line's quad at the wrap.
    Engine()->boxWidth = 15;
    Caret c = CaretOf("aa", 0, 2);
    EXPECT_EQ(c.highlight, Join({Quad(0, -16, 10, 0), Quad(0, -32, 10, -16)}));
    EXPECT_EQ(c.caret, Quad(9, -32, 11, -16));

    // Centred in a box of 100: "ab" (18 wide) moves by 41; the caret and highlight go with it.
    Engine()->boxWidth = 100;
    Engine()->alignment = 1;
    c = CaretOf("ab", 1, 2);
    EXPECT_EQ(c.caret, Quad(58, -16, 60, 0));
    EXPECT_EQ(c.highlight, Quad(51, -16, 59, 0));
}

using UILabelQueryTest = UITextCaretTest;

TEST_F(UILabelQueryTest, TheCharacterAtAPointIsTheIndexOfTheNearestCaretStop)
{
    LabelRef label = NewLabel("ab\nab");
    struct Case
    {
        float x, y;
        int32_t expected;
    };
    const Case cases[] = {
        {1, -5, 0}, {6, -5, 1}, {17, -8, 2}, {100, -8, 2}, {3, -30, 3}, {12, -20, 4}, {40, -60, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(label, V2{c.x, c.y}), c.expected) << c.x << ", " << c.y;
    // The world form goes through the label's transform: moved right by 100, the same answers 100 further.
    SetLocal(Call_VornaEngine_Component_get_transform(label), V3{100, 0, 0});
    EXPECT_EQ(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector3(label, V3{106, -5, 0}), 1);
    EXPECT_EQ(Call_Game_UILabel_CharacterIndexAt_VornaEngine_Vector3(label, V3{106, -5, 0}), 1);
    // An empty label prints the wrapper's one-space placeholder, so a point at its start gives 0.
    LabelRef emptyLabel = NewLabel("");
    EXPECT_EQ(Text(Call_Game_UILabel_get_wrappedText(emptyLabel)), " ");
    EXPECT_EQ(Call_Game_UILabel_GetCharacterAtPosition_VornaEngine_Vector2(emptyLabel, V2{0, -3}), 0) << "an empty label";
    EXPECT_EQ(Statics_Game_UILabel()->scratchPositions->size, 0) << "the scratch lists are left empty";
    EXPECT_EQ(Statics_Game_UILabel()->scratchIndices->size, 0);
}

TEST_F(UILabelQueryTest, WordsAndLinksAroundAnIndex)
{
    LabelRef label = NewLabel("hello world");
    auto word = [&](int32_t i) { return Plain(Call_Game_UILabel_WordAtIndex_Int32(label, i)); };
    EXPECT_EQ(word(7), "world");
    EXPECT_EQ(word(0), "hello");
    EXPECT_EQ(Call_Game_UILabel_WordAtIndex_Int32(label, 5), nullptr) << "the space";
    EXPECT_EQ(Call_Game_UILabel_WordAtIndex_Int32(label, 11), nullptr) << "past the end";
    EXPECT_EQ(Call_Game_UILabel_WordAtIndex_Int32(label, -1), nullptr);
    Call_Game_UILabel_set_text_String(label, Str(" hello world"));
    EXPECT_EQ(word(3), "hello") << "the leading space is not part of the word";
    Call_Game_UILabel_set_text_String(label, Str("[ff0000]red[-] one"));
    EXPECT_EQ(word(2), "red") << "markup stripped";

    // "see [url=http://a.b]here[/url] now": the address starts at 9, ends before the ']' at 19, the link's
    // text runs 20..23 and its closing tag starts at 24.
    Call_Game_UILabel_set_text_String(label, Str("see [url=http://a.b]here[/url] now"));
    auto link = [&](int32_t i) {
        zentu::vm::ManagedString* l = Call_Game_UILabel_LinkAtIndex_Int32(label, i);
        return l != nullptr ? Plain(l) : std::string("<null>");
    };
    EXPECT_EQ(link(21), "http://a.b");
    EXPECT_EQ(link(24), "http://a.b") << "on the closing tag's first character";
    EXPECT_EQ(link(26), "<null>") << "after the link's end";
    EXPECT_EQ(link(2), "<null>") << "before the link";
    EXPECT_EQ(link(6), "<null>") << "inside the opening tag, which is not yet whole";
    Call_Game_UILabel_set_text_String(label, Str("[url=x]go"));
    EXPECT_EQ(link(8), "x") << "a link that opens the text and is never closed";
}

TEST_F(UILabelQueryTest, CaretMovesByArrowHomeAndEndKeys)
{
    constexpr int32_t kUp = 273, kDown = 274, kHome = 278, kEnd = 279, kOther = 97;
    LabelRef label = NewLabel("ab\nab");
    auto move = [&](int32_t from, int32_t key) { return Call_Game_UILabel_NavigateCharacter_Int32_VornaEngine_KeyCode(label, from, key); };
    EXPECT_EQ(move(4, kHome), 3) << "the first character of the current line";
    EXPECT_EQ(move(1, kEnd), 2) << "the end of the first line";
    EXPECT_EQ(move(4, kUp), 1) << "the same x one line up";
    EXPECT_EQ(move(1, kDown), 4) << "the same x one line down";
    EXPECT_EQ(move(1, kUp), 0) << "up on the first line";
    EXPECT_EQ(move(4, kDown), 5) << "down on the last line: the text's end";
    EXPECT_EQ(move(0, kHome), 0);
    EXPECT_EQ(move(4, kOther), 4);
    // An empty label prints the one-space placeholder: down goes to its end, Home to 0.
    EXPECT_EQ(Call_Game_UILabel_NavigateCharacter_Int32_VornaEngine_KeyCode(NewLabel(""), 0, kDown), 1);
    EXPECT_EQ(Call_Game_UILabel_NavigateCharacter_Int32_VornaEngine_KeyCode(NewLabel(""), 1, kHome), 0);
}

TEST_F(UILabelQueryTest, CaretAndSelectionGeometryIsPlacedAtThePivotAndColouredWithTheLabelsAlpha)
{
    // Pivot Center (4) of a 40 x 20 label: the block moves left by 20 and up by 10 + (16 - 20) / 2 = 8; the
    // engine centres the line in the 40-pixel box first (AlignLine), 11 to the right.
    LabelRef label = NewLabel("ab", 40, 20, 4);
    label->effectiveAlpha = 0.5f;
    auto* caret = New_Game_WidgetGeometry();
    auto* highlight = New_Game_WidgetGeometry();
    Call_Game_UILabel_BuildCaretAndSelection_Int32_Int32_Game_WidgetGeometry_Game_WidgetGeometry_VornaEngine_Color_VornaEngine_Color(
        label, 0, 1, caret, highlight, Colour{1, 1, 1, 1}, Colour{1, 0, 0, 1});
    const V2 shift = Call_Game_UILabel_AlignToPivot_Game_ItemListVector3_Int32(label, New_Game_ItemListVector3(), 0);
    EXPECT_EQ(shift.x, -20.0f);
    EXPECT_EQ(shift.y, 8.0f);
    Points expectCaret, expectHighlight;
    for (Pt p : Quad(9, -16, 11, 0))
        expectCaret.push_back(Pt{p.x + 11 + shift.x, p.y + shift.y});
    for (Pt p : Quad(0, -16, 10, 0))
        expectHighlight.push_back(Pt{p.x + 11 + shift.x, p.y + shift.y});
    EXPECT_EQ(PointsOf(caret->positions), expectCaret);
    EXPECT_EQ(PointsOf(highlight->positions), expectHighlight);
    ASSERT_EQ(caret->colors->size, 4);
    ASSERT_EQ(highlight->texCoords->size, 4);
    const auto c = tween::At<VornaEngine_Color32_t>(caret->colors->buffer, 0);
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{255, 255, 255, 127}));
    const auto h = tween::At<VornaEngine_Color32_t>(highlight->colors->buffer, 3);
    EXPECT_EQ((std::vector<int>{h.r, h.g, h.b, h.a}), (std::vector<int>{255, 0, 0, 127}));
    const V2 uv = tween::At<V2>(highlight->texCoords->buffer, 2);
    EXPECT_EQ(uv.x, 0.5f);
    EXPECT_EQ(uv.y, 0.5f);

    // Start equal to end: the caret only, and the highlight buffer is emptied.
    Call_Game_UILabel_BuildCaretAndSelection_Int32_Int32_Game_WidgetGeometry_Game_WidgetGeometry_VornaEngine_Color_VornaEngine_Color(
        label, 2, 2, caret, highlight, Colour{1, 1, 1, 1}, Colour{1, 0, 0, 1});
    EXPECT_EQ(caret->positions->size, 4);
    EXPECT_EQ(highlight->positions->size, 0);
}

TEST_F(UILabelQueryTest, TheTailThatFitsOneLineAndWrappingAtAnotherHeight)
{
    // 30 wide: "aaaa" is 40, its last three (30) fit, so the tail starts at 1.
    // Laid out once (its text set), so that the engine gets the label's final font size.
    LabelRef label = NewLabel("x", 30, 20);
    Call_Game_UILabel_set_parseMarkup_Boolean(label, true);
    EXPECT_EQ(Call_Game_UILabel_OffsetToFit_String(label, Str("aaaa")), 1);
    EXPECT_EQ(Call_Game_UILabel_OffsetToFit_String(label, Str("aa")), 0);
    zentu::vm::ManagedString* wrapped = nullptr;
    EXPECT_FALSE(Call_Game_UILabel_WrapToFit_String_StringRef_Int32(label, Str("aa aa"), &wrapped, 16)) << "two lines in one line's height";
    EXPECT_TRUE(Call_Game_UILabel_WrapToFit_String_StringRef(label, Str("aa aa"), &wrapped));
    EXPECT_EQ(Plain(wrapped), "aa\naa");
}

} // namespace
} // namespace ui_test
