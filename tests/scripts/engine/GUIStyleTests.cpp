// GUI styles from scripts: rectangle offsets (made with four sides, shrinking rectangles worked by hand,
// their texts), a style's state and offset wrappers made once and writing into the style's own record at
// the right index, the settings reaching the record, the width-dependent height rule, the shared empty
// style, the contents and their scratch copies, and the refusals of a wrapper without a record.
#include "EngineScriptFixture.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "libzentu/vm/Api.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_g_u_i_style_tests
{

namespace
{

using Style = VornaEngine_GUIStyle_t;
using StyleState = VornaEngine_GUIStyleState_t;
using Offset = VornaEngine_RectOffset_t;
using Content = VornaEngine_GUIContent_t;
using ScriptRect = VornaEngine_Rect_t;

// The wrapper's handle is the address of the engine's GUIStyle, held as an integer. The reference
// is to the live record, so writes through it are seen by the wrapper. It must not be used after
// Cleanup, which sets the handle to 0.
GUIStyle& Record(Style* style) { return *reinterpret_cast<GUIStyle*>(style->handle); }
zentu::vm::ManagedString* Managed(const char* text) { return zentu::vm::ZentuApiStringNew(text); }

TEST_F(EngineScriptTest, RectOffsetsShrinkRectanglesByTheirFourSides)
{
    const struct
    {
        int32_t left, right, top, bottom;
        ScriptRect rect;
        ScriptRect expected;
        int32_t horizontal, vertical;
    } cases[] = {
        {1, 2, 3, 4, {10, 20, 100, 50}, {11, 23, 97, 43}, 3, 7},
        {0, 0, 0, 0, {-5, 5, 1, 2}, {-5, 5, 1, 2}, 0, 0},
        {-2, 4, -6, 8, {0, 0, 10, 10}, {-2, -6, 8, 8}, 2, 2},
    };
    for (const auto& c : cases)
    {
        Offset* offset = New_VornaEngine_RectOffset_Int32_Int32_Int32_Int32(c.left, c.right, c.top, c.bottom);
        // An offset made by a script belongs to no style; compare the ones got from a style, whose
        // ownerStyle is that style.
        EXPECT_EQ(offset->ownerStyle, nullptr);
        EXPECT_EQ(Call_VornaEngine_RectOffset_get_left(offset), c.left);
        EXPECT_EQ(Call_VornaEngine_RectOffset_get_bottom(offset), c.bottom);
        // Left and bottom are read singly and the other two sides through the sums: for 1, 2, 3, 4
        // horizontal is 1 + 2 and vertical 3 + 4.
        EXPECT_EQ(Call_VornaEngine_RectOffset_get_horizontal(offset), c.horizontal);
        EXPECT_EQ(Call_VornaEngine_RectOffset_get_vertical(offset), c.vertical);
        const ScriptRect r = Call_VornaEngine_RectOffset_Remove_VornaEngine_Rect(offset, c.rect);
        EXPECT_EQ(r.m_XMin, c.expected.m_XMin);
        EXPECT_EQ(r.m_YMin, c.expected.m_YMin);
        EXPECT_EQ(r.m_Width, c.expected.m_Width);
        EXPECT_EQ(r.m_Height, c.expected.m_Height);
    }
    // A new offset is all zeros; its text names the four sides in order.
    Offset* zero = New_VornaEngine_RectOffset();
    EXPECT_EQ(Call_VornaEngine_RectOffset_get_horizontal(zero) + Call_VornaEngine_RectOffset_get_vertical(zero), 0);
    EXPECT_EQ(Text(Call_VornaEngine_RectOffset_ToString(New_VornaEngine_RectOffset_Int32_Int32_Int32_Int32(1, -2, 30, 4))),
              "RectOffset (l:1 r:-2 t:30 b:4)");
}

TEST_F(EngineScriptTest, AStylesStatesAreMadeOnceAndWriteIntoItsRecordAtTheirIndex)
{
    Style* style = New_VornaEngine_GUIStyle();
    using Getter = StyleState* (*)(Style*);
    // The position in this array is the index of the state in the record, so the order is part of
    // what is tested: normal is 0 and onFocused is 7.
    const Getter getters[] = {Call_VornaEngine_GUIStyle_get_normal,   Call_VornaEngine_GUIStyle_get_hover,
                              Call_VornaEngine_GUIStyle_get_active,   Call_VornaEngine_GUIStyle_get_focused,
                              Call_VornaEngine_GUIStyle_get_onNormal, Call_VornaEngine_GUIStyle_get_onHover,
                              Call_VornaEngine_GUIStyle_get_onActive, Call_VornaEngine_GUIStyle_get_onFocused};
    // The eight states are all written before any is read back. Red is 0.1 * i and so differs for
    // each state; a getter bound to the wrong index would overwrite another state's colour and
    // show in the second loop.
    for (int32_t i = 0; i < 8; ++i)
    {
        StyleState* state = getters[i](style);
        ASSERT_NE(state, nullptr);
        // Asking again must return the same wrapper, not a new one over the same state.
        EXPECT_EQ(getters[i](style), state) << i;
        EXPECT_EQ(state->ownerStyle, style);
        Call_VornaEngine_GUIStyleState_set_textColor_VornaEngine_Color(
            state, VornaEngine_Color_t{0.1f * i, 0.2f, 0.3f, 0.5f});
    }
    for (int32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Record(style).GetState(i).textColor, ColorRGBAf(0.1f * i, 0.2f, 0.3f, 0.5f)) << i;
        // Setting the text colour leaves the background of the state at 0.
        EXPECT_EQ(Record(style).GetState(i).background, 0) << i;
    }
    // A state made by a script has its own record: black text.
    StyleState* own = New_VornaEngine_GUIStyleState();
    EXPECT_EQ(own->ownerStyle, nullptr);
    // This handle points to a GUIStyleState on its own, not to a whole style, so Record cannot be
    // used on it.
    EXPECT_EQ(reinterpret_cast<GUIStyleState*>(own->handle)->textColor, ColorRGBAf(0, 0, 0, 1));
}

TEST_F(EngineScriptTest, AStylesBorderMarginAndPaddingAreItsFirstThreeOffsets)
{
    Style* style = New_VornaEngine_GUIStyle();
    Offset* border = Call_VornaEngine_GUIStyle_get_border(style);
    Offset* margin = Call_VornaEngine_GUIStyle_get_margin(style);
    Offset* padding = Call_VornaEngine_GUIStyle_get_padding(style);
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_border(style), border);
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_padding(style), padding);
    EXPECT_EQ(margin->ownerStyle, style);
    // Each offset gets another side and another number, so a wrong index and a wrong field would
    // both show. The sides are listed as left, right, top, bottom, which puts the margin's top 6
    // in third place.
    Call_VornaEngine_RectOffset_set_left_Int32(border, 5);
    Call_VornaEngine_RectOffset_set_top_Int32(margin, 6);
    Call_VornaEngine_RectOffset_set_bottom_Int32(padding, 7);
    EXPECT_EQ(Record(style).GetOffset(kGUIStyleBorder), (RectOffset{5, 0, 0, 0}));
    EXPECT_EQ(Record(style).GetOffset(kGUIStyleMargin), (RectOffset{0, 0, 6, 0}));
    EXPECT_EQ(Record(style).GetOffset(kGUIStylePadding), (RectOffset{0, 0, 0, 7}));
    // Overflow was not written through any wrapper and must still be zero.
    EXPECT_EQ(Record(style).GetOffset(kGUIStyleOverflow), (RectOffset{0, 0, 0, 0}));
    // A change in the record shows through the wrapper.
    Record(style).GetOffset(kGUIStylePadding).left = 9;
    // Horizontal is the 9 just written to the left side plus a right side of 0; the wrapper reads
    // the record on each call and keeps no copy of the sides.
    EXPECT_EQ(Call_VornaEngine_RectOffset_get_horizontal(padding), 9);
}

TEST_F(EngineScriptTest, AStylesSettingsReachItsRecord)
{
    Style* style = New_VornaEngine_GUIStyle();
    // The letter outside ASCII checks the conversion in both directions: managed strings are
    // UTF-16, while the record's name is compared as narrow text.
    Call_VornaEngine_GUIStyle_set_name_String(style, Managed("Bütton"));
    Call_VornaEngine_GUIStyle_set_alignment_VornaEngine_TextAnchor(style, 4);
    Call_VornaEngine_GUIStyle_set_wordWrap_Boolean(style, true);
    Call_VornaEngine_GUIStyle_set_contentOffset_VornaEngine_Vector2(style, V2{2, -3});
    // The two stretch flags get opposite values, so a mix-up between width and height would be
    // noticed.
    Call_VornaEngine_GUIStyle_set_stretchWidth_Boolean(style, false);
    Call_VornaEngine_GUIStyle_set_stretchHeight_Boolean(style, true);
    Call_VornaEngine_GUIStyle_set_fontSize_Int32(style, 18);
    Call_VornaEngine_GUIStyle_set_fontStyle_VornaEngine_FontStyle(style, 1);
    const GUIStyle& record = Record(style);
    EXPECT_EQ(record.m_Name, "Bütton");
    EXPECT_EQ(Text(Call_VornaEngine_GUIStyle_get_name(style)), "Bütton");
    EXPECT_EQ(record.m_Alignment, 4);
    EXPECT_TRUE(record.m_WordWrap);
    EXPECT_EQ(record.m_ContentOffset, Vector2f(2, -3));
    EXPECT_FALSE(Call_VornaEngine_GUIStyle_get_stretchWidth(style));
    EXPECT_TRUE(Call_VornaEngine_GUIStyle_get_stretchHeight(style));
    EXPECT_EQ(record.m_FontSize, 18);
    EXPECT_EQ(record.m_FontStyle, 1);
    EXPECT_EQ(Text(Call_VornaEngine_GUIStyle_ToString(style)), "GUIStyle 'Bütton'");
    // A null name is stored as the empty one.
    Call_VornaEngine_GUIStyle_set_name_String(style, nullptr);
    // Reading the name back gives an empty string; a null one would appear as "<null>" from Text.
    EXPECT_EQ(Text(Call_VornaEngine_GUIStyle_get_name(style)), "");
}

// The first two rows meet all the conditions, with image positions 0 and 3. Each of the others
// breaks one: a fixed height of 12, no word wrap, and image position 2, the image-only one.
TEST_F(EngineScriptTest, HeightDependsOnWidthOnlyWithWordWrapNoFixedHeightAndNotImageOnly)
{
    const struct
    {
        float fixedHeight;
        bool wordWrap;
        int32_t imagePosition;
        bool expected;
    } cases[] = {
        {0, true, 0, true}, {0, true, 3, true}, {12, true, 0, false}, {0, false, 0, false}, {0, true, 2, false},
    };
    for (const auto& c : cases)
    {
        Style* style = New_VornaEngine_GUIStyle();
        // The fixed height and the image position are written straight into the record, so the
        // getter is shown to read them from there and not from the wrapper.
        Record(style).m_FixedHeight = c.fixedHeight;
        Record(style).m_ImagePosition = c.imagePosition;
        Call_VornaEngine_GUIStyle_set_wordWrap_Boolean(style, c.wordWrap);
        EXPECT_EQ(Call_VornaEngine_GUIStyle_get_heightDependsOnWidth(style), c.expected)
            << c.fixedHeight << " " << c.wordWrap << " " << c.imagePosition;
    }
}

TEST_F(EngineScriptTest, TheEmptyStyleIsMadeOnceAndShared)
{
    Style* none = Call_VornaEngine_GUIStyle_get_none();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_none(), none);
    // The shared style has a record of its own, so calls on it are not refused like those on a
    // released wrapper.
    EXPECT_NE(none->handle, 0);
    // Without a font the line height is 0.
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_lineHeight(none), 0.0f);
}

TEST_F(EngineScriptTest, ContentsAndTheirScratchCopies)
{
    // Read directly from the class's static fields. The same object is looked at again at the end,
    // after the scratch contents have been cleared.
    Content* none = Statics_VornaEngine_GUIContent()->none;
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Text(Call_VornaEngine_GUIContent_get_text(none)), "");
    Content* empty = New_VornaEngine_GUIContent();
    EXPECT_EQ(Text(empty->m_Tooltip), "");
    Content* labelled = New_VornaEngine_GUIContent_String(Managed("OK"));
    EXPECT_EQ(Text(Call_VornaEngine_GUIContent_get_text(labelled)), "OK");
    EXPECT_EQ(Text(labelled->m_Tooltip), "");
    // The copy takes the text at the moment it is made: changing the labelled content afterwards
    // leaves "OK" in the copy.
    Content* copy = New_VornaEngine_GUIContent_VornaEngine_GUIContent(labelled);
    Call_VornaEngine_GUIContent_set_text_String(labelled, Managed("changed"));
    EXPECT_EQ(Text(Call_VornaEngine_GUIContent_get_text(copy)), "OK");

    // Temp hands out one shared content for texts, so the second call overwrites what the first
    // returned: first now reads "b". A caller has to be done with a scratch content before the
    // next Temp of its kind.
    Content* first = Call_VornaEngine_GUIContent_Temp_String(Managed("a"));
    Content* second = Call_VornaEngine_GUIContent_Temp_String(Managed("b"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Text(Call_VornaEngine_GUIContent_get_text(first)), "b");
    // Textures have a scratch content separate from the one for texts, and a null texture is
    // accepted.
    Content* image = Call_VornaEngine_GUIContent_Temp_VornaEngine_Texture(nullptr);
    EXPECT_EQ(Call_VornaEngine_GUIContent_Temp_VornaEngine_Texture(nullptr), image);
    EXPECT_NE(image, first);
    Call_VornaEngine_GUIContent_ClearStaticCache();
    // Clearing resets the scratch content in place, which is why the old reference sees it. The
    // field becomes null here, not an empty string.
    EXPECT_EQ(first->m_Text, nullptr);
    // The shared empty content keeps its text.
    EXPECT_EQ(Text(Call_VornaEngine_GUIContent_get_text(none)), "");
}

TEST_F(EngineScriptTest, WrappersWithoutARecordRefuseEveryCall)
{
    Style* style = New_VornaEngine_GUIStyle();
    Offset* offset = New_VornaEngine_RectOffset();
    StyleState* state = New_VornaEngine_GUIStyleState();
    // Release the records as the finalizers do; a second release does nothing.
    Call_VornaEngine_GUIStyle_Cleanup(style);
    // The first release set the handle to 0, which is what makes this second one harmless.
    Call_VornaEngine_GUIStyle_Cleanup(style);
    Call_VornaEngine_RectOffset_Cleanup(offset);
    Call_VornaEngine_GUIStyleState_Cleanup(state);
    EXPECT_EQ(style->handle, 0);
    // The wrappers below are not null themselves; the refusal comes from their missing record. The
    // whole text is compared, so getters, setters and Remove must all fail with the same message.
    const std::string refused = "NullReferenceException: GetRef";
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyle_get_name(style); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyle_get_normal(style); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyle_get_border(style); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyle_GetFontInternal(style); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyle_get_lineHeight(style); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyle_set_fontSize_Int32(style, 3); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_RectOffset_get_left(offset); }), refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_RectOffset_Remove_VornaEngine_Rect(offset, ScriptRect{0, 0, 1, 1}); }),
              refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(state, nullptr); }),
              refused);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_GUIStyleState_set_textColor_VornaEngine_Color(state, {1, 1, 1, 1}); }),
              refused);
    // A null wrapper is refused before the native call.
    EXPECT_EQ(Raised([] { Call_VornaEngine_RectOffset_get_top(nullptr); }).rfind("NullReferenceException", 0), 0u);
}

} // namespace

} // namespace engine_g_u_i_style_tests
