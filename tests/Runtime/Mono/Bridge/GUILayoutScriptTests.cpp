// The layout records of the script API on their own (rows and columns of entries with styled margins and
// paddings, options, rounding, scroll groups) against sizes and positions worked out by hand, and the GUI
// skin's style lookup.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIStyle.h"
#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/LoggedErrors.h"

namespace guilayout
{
using Entry = VornaEngine_LayoutEntry_t;
using Group = VornaEngine_LayoutGroup_t;
using Style = VornaEngine_GUIStyle_t;

// The native record behind a script style, reached through its handle. Writes through it go
// straight to the fields, so no script property setter runs.
GUIStyle& Record(Style* style) { return *reinterpret_cast<GUIStyle*>(style->handle); }

// A style with the same margin on every side, stretching or not.
Style* MarginStyle(int margin, bool stretch)
{
    Style* style = New_VornaEngine_GUIStyle();
    RectOffset& offset = Record(style).m_Offsets[1]; // the margin
    offset.left = offset.right = offset.top = offset.bottom = margin;
    // Whether an entry may grow past its own width comes from its style, so the tests choose it
    // here and not on the entry.
    Record(style).m_StretchWidth = stretch;
    return style;
}
// A style with padding on the left and right only. The margin keeps the values of a new style, so
// any margin seen in a result comes from the children.
Style* PaddingStyle(int left, int right)
{
    Style* style = New_VornaEngine_GUIStyle();
    RectOffset& padding = Record(style).m_Offsets[2];
    padding.left = left;
    padding.right = right;
    return style;
}
// An entry whose minimum and maximum width are the same and whose height is 20. With equal limits,
// only a stretching style could let it become wider in a placement.
Entry* NewEntry(float width, Style* style)
{
    return New_VornaEngine_LayoutEntry_Single_Single_Single_Single_VornaEngine_GUIStyle(width, width, 20, 20, style);
}
// A column or row with the entries added in the order given, which is also their order on the
// screen. A null style skips the setter, so the group keeps the style its constructor gave it:
// this is the unstyled case of the tests.
Group* NewGroup(bool vertical, Style* style, std::initializer_list<Entry*> entries)
{
    Group* group = New_VornaEngine_LayoutGroup();
    group->vertical = vertical;
    if (style != nullptr)
        Call_VornaEngine_LayoutEntry_set_style_VornaEngine_GUIStyle(group, style);
    for (Entry* entry : entries)
        Call_VornaEngine_LayoutGroup_Add_VornaEngine_LayoutEntry(group, entry);
    return group;
}
// Runs the two horizontal steps in the order they need: the first works out the group's widths
// from its children, the second shares out the given width from them. Both are virtual calls, so a
// group runs its own versions. Heights are not worked out.
void Width(Group* group, float x, float width)
{
    CallVirtual_VornaEngine_LayoutEntry_ComputeWidth(group);
    CallVirtual_VornaEngine_LayoutEntry_PlaceHorizontally_Single_Single(group, x, width);
}
// A managed array holding the options in the order given. The order matters, since an entry
// applies them one after the other.
zentu::vm::ManagedArray* Options(std::initializer_list<VornaEngine_LayoutOption_t*> options)
{
    auto* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_LayoutOption), static_cast<int32_t>(options.size()));
    int32_t i = 0;
    // The element address is that of the slot, not of the option, hence the pointer to a pointer.
    for (VornaEngine_LayoutOption_t* option : options)
        *static_cast<VornaEngine_LayoutOption_t**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(option), i++)) = option;
    return array;
}
// The value is boxed as a Single because entries expect a float in their size options. A boxed
// Int32 can be stored in an option, but raises when an entry applies it.
VornaEngine_LayoutOption_t* Option(int32_t type, float value)
{
    return New_VornaEngine_LayoutOption_Int32_Object(type, zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &value));
}
int Left(VornaEngine_RectOffset_t* offset) { return Call_VornaEngine_RectOffset_get_left(offset); }

class GUILayoutScriptTest : public ScriptComponentTest
{
};

// Neighbouring margins of 4 and 4 give one gap of 4, not 8, so the content is 60 + 8 = 68 wide.
// The outer margins are not part of that width: they are handed up as the group's margin for its
// parent to use.
TEST_F(GUILayoutScriptTest, ARowCollapsesNeighbouringMarginsAndLeavesSurplusWithoutStretch)
{
    // Entries 10, 20 and 30 wide with margins 4 that do not stretch, in an unstyled row.
    Style* margins = MarginStyle(4, false);
    Entry* a = NewEntry(10, margins);
    Entry* b = NewEntry(20, margins);
    Entry* c = NewEntry(30, margins);
    Group* row = NewGroup(false, nullptr, {a, b, c});
    Width(row, 0, 100);
    EXPECT_FLOAT_EQ(row->contentMinWidth, 10 + 20 + 30 + 4 + 4);
    EXPECT_FLOAT_EQ(row->minWidth, 68) << "no padding: the outer margins become the group's own";
    EXPECT_EQ(Left(row->groupMargin), 4);
    EXPECT_EQ(Call_VornaEngine_RectOffset_get_right(row->groupMargin), 4);
    // No child stretches, so the sum is 0 and the placement has nobody to give the 100 - 68 = 32
    // spare pixels to.
    EXPECT_EQ(row->stretchSumX, 0);
    // Placed one after the other with one 4-pixel gap each; the 32 spare pixels stay unused at the end.
    const float expected[][2] = {{0, 10}, {14, 20}, {38, 30}};
    // Each start is the previous start plus its width plus one gap: 0 + 10 + 4 = 14, then 14 + 20
    // + 4 = 38. The first entry starts at 0, not 4, as its left margin lies outside the row.
    Entry* entries[] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(entries[i]->rect.m_XMin, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(entries[i]->rect.m_Width, expected[i][1]) << i;
    }
}

// With a style of its own, a group takes the children's outer margins into its width, where each
// side counts the larger of padding and margin and never their sum.
TEST_F(GUILayoutScriptTest, AStyledColumnKeepsTheLargerOfPaddingAndMargin)
{
    struct Case
    {
        int paddingLeft;
        float minWidth; // 20 wide child + the larger padding or margin on each side
        float childX;
    };
    // The child's margin is 4 and the right padding 0, so the right side is 4 in both cases. On
    // the left, padding 10 beats the margin (10 + 20 + 4 = 34), while padding 2 loses to it (4 +
    // 20 + 4 = 28).
    for (const Case c : {Case{10, 20 + 10 + 4, 10}, Case{2, 20 + 4 + 4, 4}})
    {
        Entry* child = NewEntry(20, MarginStyle(4, false));
        Group* column = NewGroup(true, PaddingStyle(c.paddingLeft, 0), {child});
        Width(column, 0, 100);
        EXPECT_FLOAT_EQ(column->minWidth, c.minWidth) << c.paddingLeft;
        EXPECT_FLOAT_EQ(child->rect.m_XMin, c.childX) << c.paddingLeft;
        EXPECT_FLOAT_EQ(child->rect.m_Width, 20) << "a child that does not stretch keeps its width";
    }
}

// An option makes an unstyled group treat its children's margins as a styled one does: they become
// padding inside its width and are no longer passed up as its own margin.
TEST_F(GUILayoutScriptTest, AnUnstyledGroupWithAHeightOptionKeepsItsOwnPadding)
{
    for (const bool heightOption : {false, true})
    {
        Entry* child = NewEntry(20, MarginStyle(4, false));
        Group* column = NewGroup(true, nullptr, {child});
        // Option type 1 is the height. It must be applied before the width is computed, because it
        // changes which of the two ways the margins are counted.
        if (heightOption)
            CallVirtual_VornaEngine_LayoutEntry_UseOptions_VornaEngine_LayoutOptionArray(column, Options({Option(1, 30)}));
        CallVirtual_VornaEngine_LayoutEntry_ComputeWidth(column);
        // With the option the width is 4 + 20 + 4 = 28 and the group's margin 0. Without it the
        // width is the child's 20 and the margin 4 goes to the parent.
        EXPECT_FLOAT_EQ(column->minWidth, heightOption ? 28 : 20) << heightOption;
        EXPECT_EQ(Left(column->groupMargin), heightOption ? 0 : 4) << heightOption;
    }
}

// A half goes to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. Rounding halves up would
// make the first entry 11 wide. The widths add up to exactly 22, so there is no spare or missing
// space to blur the result.
TEST_F(GUILayoutScriptTest, WidthsRoundHalfToEven)
{
    Style* none = Call_VornaEngine_GUIStyle_get_none();
    Entry* a = NewEntry(10.5f, none);
    Entry* b = NewEntry(11.5f, none);
    Group* row = NewGroup(false, nullptr, {a, b});
    Width(row, 0, 22);
    EXPECT_FLOAT_EQ(a->rect.m_XMin, 0);
    EXPECT_FLOAT_EQ(a->rect.m_Width, 10);
    EXPECT_FLOAT_EQ(b->rect.m_XMin, 10);
    EXPECT_FLOAT_EQ(b->rect.m_Width, 12);
}

// Options are applied in array order and the later one wins a conflict by moving the other limit.
// Minimum 80 then maximum 50 pulls the minimum down to 50; maximum 50 then minimum 80 pushes the
// maximum up to 80.
TEST_F(GUILayoutScriptTest, MinimumAndMaximumOptionsInEitherOrder)
{
    struct Case
    {
        int32_t first, second; // 2 min width 80, 3 max width 50
        float min, max;
    };
    for (const Case c : {Case{2, 3, 50, 50}, Case{3, 2, 80, 80}})
    {
        auto value = [](int32_t type) { return type == 2 ? 80.0f : 50.0f; };
        // All sizes start at 0 and the style is null, so the widths checked below come from the
        // options alone.
        Entry* entry = New_VornaEngine_LayoutEntry_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
            0, 0, 0, 0, nullptr, Options({Option(c.first, value(c.first)), Option(c.second, value(c.second))}));
        EXPECT_FLOAT_EQ(entry->minWidth, c.min) << c.first;
        EXPECT_FLOAT_EQ(entry->maxWidth, c.max) << c.first;
        EXPECT_EQ(entry->stretchWidth, 0) << "a maximum stops the stretch";
        EXPECT_EQ(entry->m_Style, Call_VornaEngine_GUIStyle_get_none()) << "no style is the empty style";
    }
    // A boxed int where a float belongs.
    int32_t wrong = 3;
    // Making the option with the wrong box succeeds. The error comes only when an entry applies
    // it, which is why this line stands outside the expected throw.
    auto* option = New_VornaEngine_LayoutOption_Int32_Object(0, zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &wrong));
    EXPECT_THROW(New_VornaEngine_LayoutEntry_Single_Single_Single_Single_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
                     0, 0, 0, 0, nullptr, Options({option})),
                 zentu::vm::ZentuExceptionWrapper);
}

// With no children the width is just the padding, 3 + 4 = 7, for both limits. The second half
// follows the group's read position, which moves by one entry with each read.
TEST_F(GUILayoutScriptTest, AnEmptyGroupIsItsPaddingAndReadingPastTheEndRaises)
{
    Style* style = PaddingStyle(3, 4);
    // A width far from 7, so that a group which used it would fail the checks below.
    Record(style).m_FixedWidth = 100;
    Group* group = NewGroup(true, style, {});
    CallVirtual_VornaEngine_LayoutEntry_ComputeWidth(group);
    EXPECT_FLOAT_EQ(group->minWidth, 7);
    EXPECT_FLOAT_EQ(group->maxWidth, 7) << "even with a fixed width";

    // A current event is set by hand because the reads below happen outside a running GUI pass.
    Call_VornaEngine_Event_set_current_VornaEngine_Event(New_VornaEngine_Event());
    Group* one = NewGroup(true, nullptr, {NewEntry(5, nullptr)});
    EXPECT_NE(Call_VornaEngine_LayoutGroup_NextEntry(one), nullptr);
    // The first read took the only entry, so this one is past the end. It raises and does not
    // return null.
    EXPECT_THROW(Call_VornaEngine_LayoutGroup_NextEntry(one), zentu::vm::ZentuExceptionWrapper);
    // Rewinding puts the read position back at the first entry, also after a failed read.
    Call_VornaEngine_LayoutGroup_Rewind(one);
    EXPECT_NE(Call_VornaEngine_LayoutGroup_NextEntry(one), nullptr);
}

// A scroll group keeps two minimum widths: the natural one its content needs (500) and the small
// one it reports, so that a parent may make it narrower than the content.
TEST_F(GUILayoutScriptTest, AScrollGroupTooNarrowForItsContentShowsTheHorizontalBar)
{
    Entry* content = NewEntry(500, MarginStyle(0, false));
    auto* scroll = New_VornaEngine_ScrollLayoutGroup();
    scroll->horizontalBarStyle = New_VornaEngine_GUIStyle();
    scroll->verticalBarStyle = New_VornaEngine_GUIStyle();
    Call_VornaEngine_LayoutGroup_Add_VornaEngine_LayoutEntry(scroll, content);
    CallVirtual_VornaEngine_LayoutEntry_ComputeWidth(scroll);
    EXPECT_FLOAT_EQ(scroll->naturalMinWidth, 500);
    EXPECT_FLOAT_EQ(scroll->minWidth, 32) << "it reports at most 32 to its parent";
    EXPECT_FLOAT_EQ(scroll->maxWidth, 500);
    // 300 is less than the natural 500, so the bar appears and the content is laid out in a view
    // 500 wide, while the group's own rectangle stays at 300.
    CallVirtual_VornaEngine_LayoutEntry_PlaceHorizontally_Single_Single(scroll, 0, 300);
    EXPECT_TRUE(scroll->showHorizontalBar);
    EXPECT_FLOAT_EQ(scroll->viewWidth, 500);
    EXPECT_FLOAT_EQ(scroll->rect.m_Width, 300);
    EXPECT_FLOAT_EQ(content->rect.m_Width, 500);
    // Wide enough: no bar, the view as wide as the area.
    CallVirtual_VornaEngine_LayoutEntry_PlaceHorizontally_Single_Single(scroll, 0, 600);
    // The flag is decided anew in each placement. No new width computation is needed to turn it
    // off again.
    EXPECT_FALSE(scroll->showHorizontalBar);
    EXPECT_FLOAT_EQ(scroll->viewWidth, 600);
}

// ---- Skins ----

TEST_F(GUILayoutScriptTest, TheDebuggingTextShowsEachEntryAndAGroupsChildrenIndented)
{
    auto named = [](const char* name)
    {
        Style* style = New_VornaEngine_GUIStyle();
        Call_VornaEngine_GUIStyle_set_name_String(style, zentu::vm::ZentuStringNewFromCString(name));
        return style;
    };
    // Writes the fields a layout would fill in, so the expected text depends on the formatting
    // alone.
    auto set = [](Entry* e, VornaEngine_Rect_t r, float minW, float maxW, int sw, float minH, float maxH, int sh)
    {
        e->rect = r;
        e->minWidth = minW;
        e->maxWidth = maxW;
        e->stretchWidth = sw;
        e->minHeight = minH;
        e->maxHeight = maxH;
        e->stretchHeight = sh;
    };
    Entry* item = NewEntry(30, named("item"));
    set(item, VornaEngine_Rect_t{10, 20, 30, 40}, 30, 35, 1, 40, 40, 0);
    Entry* bare = NewEntry(5, named("x"));
    set(bare, VornaEngine_Rect_t{0, 60, 5, 5}, 5, 5, 0, 5, 5, 0);
    // Clears the field directly, so the name "x" must not show up and the text has to cope with a
    // missing style by printing NULL.
    bare->m_Style = nullptr;
    // The children are added before the column's own numbers are set, so that adding them cannot
    // disturb those numbers.
    Group* column = NewGroup(true, named("column"), {item, bare});
    set(column, VornaEngine_Rect_t{0, 0, 100, 200}, 100, 100, 0, 200, 250, 2);
    column->contentMinHeight = 180;
    // Narrows each UTF-16 unit to one char, which is enough for the plain ASCII texts compared
    // here.
    auto text = [](zentu::vm::ManagedString* s)
    {
        std::string out;
        for (int32_t i = 0; i < s->length; ++i)
            out += static_cast<char>(s->chars[i]);
        return out;
    };
    // Ranges are printed as start and end, not as start and size: x 10 with width 30 gives 10 -
    // 40. The stretch mark follows only a nonzero stretch, here the width's.
    EXPECT_EQ(text(CallVirtual_System_Object_ToString(item)), "item LayoutEntry (10 - 40, 20 - 60) width 30 - 35 (stretch), height 40 - 40");
    EXPECT_EQ(text(CallVirtual_System_Object_ToString(column)),
              "column LayoutGroup (0 - 100, 0 - 200) width 100 - 100, height 200 - 250 (stretch) content height 180 {\n"
              "    item LayoutEntry (10 - 40, 20 - 60) width 30 - 35 (stretch), height 40 - 40\n"
              "    NULL LayoutEntry (0 - 5, 60 - 65) width 5 - 5, height 5 - 5\n"
              "}");
    // The depth is a static shared by nested calls. If a group did not restore it, each later text
    // would start indented.
    EXPECT_EQ(Statics_VornaEngine_LayoutEntry()->indent, 0) << "the depth is back at 0";
}

TEST_F(GUILayoutScriptTest, OpenGroupsAreAStackAndClosingTheTopLevelLeavesItEmpty)
{
    // The layouts are kept per owner for the process: an owner seen for the first time (not this test's
    // earlier run's emptied stack).
    ASSERT_NE(Call_VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(987654, false), nullptr);
    // Removing the owner makes the next selection build a new layout with a fresh stack.
    Call_System_Collections_Generic_Dictionary_2_Int32_Object_Remove_TKey(Statics_VornaEngine_GUILayoutUtility()->ownerLayouts,
                                                                           987654);
    VornaEngine_OwnerLayout_t* cache = Call_VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(987654, false);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(zentu::vm::ZentuObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(cache->openGroups)),
              zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_ObjectStack));
    EXPECT_EQ(CallVirtual_System_Collections_Stack_get_Count(cache->openGroups), 1) << "the top level";
    // The root group itself is the bottom of the stack, so selecting a layout leaves it as the
    // open group.
    EXPECT_EQ(reinterpret_cast<Group*>(CallVirtual_System_Collections_Stack_Peek(cache->openGroups)), cache->root);
    // Closing pops first and then peeks for the new top. With only the root open, the pop succeeds
    // and the peek raises. The pop is not undone, so this owner's stack stays empty afterwards.
    EXPECT_THROW(Call_VornaEngine_GUILayoutUtility_CloseGroup(), zentu::vm::ZentuExceptionWrapper)
        << "the peek after the last pop finds the stack empty";
    EXPECT_EQ(CallVirtual_System_Collections_Stack_get_Count(cache->openGroups), 0);
}

class GUISkinScriptTest : public ScriptComponentTest
{
protected:
    // A skin is a scriptable object, so it is made through CreateInstance from its type object and
    // not by a constructor. The result has the base type and is cast back to the skin.
    static VornaEngine_GUISkin_t* NewSkin()
    {
        auto* type = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GUISkin))));
        return Cast_VornaEngine_GUISkin(Call_VornaEngine_ScriptableObject_CreateInstance_System_Type(type));
    }
    // Null stays null, so a test can pass a missing name through to the script code.
    static zentu::vm::ManagedString* S(const char* text) { return text != nullptr ? zentu::vm::ZentuStringNewFromCString(text) : nullptr; }
    static Style* Named(const char* name)
    {
        Style* style = New_VornaEngine_GUIStyle();
        Call_VornaEngine_GUIStyle_set_name_String(style, S(name));
        return style;
    }
    // Null elements are stored as they are, since the lookup has to cope with gaps in the list.
    static zentu::vm::ManagedArray* Styles(std::initializer_list<Style*> styles)
    {
        auto* array = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GUIStyle), static_cast<int32_t>(styles.size()));
        int32_t i = 0;
        for (Style* style : styles)
            *static_cast<Style**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(style), i++)) = style;
        return array;
    }
    static Style* Find(VornaEngine_GUISkin_t* skin, const char* name)
    {
        return Call_VornaEngine_GUISkin_FindStyle_String(skin, S(name));
    }
};

TEST_F(GUISkinScriptTest, StylesAreFoundByNameIgnoringCaseAndCustomStylesWin)
{
    VornaEngine_GUISkin_t* skin = NewSkin();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(skin->m_CustomStyles), 1u) << "one null custom style";
    // The lookup runs before the button is read, because the point is that the first search fills
    // the skin's empty slots.
    Style* found = Find(skin, "BUTTON");
    Style* button = Call_VornaEngine_GUISkin_get_button(skin);
    ASSERT_NE(button, nullptr) << "the lookup filled the empty slots";
    EXPECT_EQ(found, button);
    EXPECT_EQ(Find(skin, "Window"), Call_VornaEngine_GUISkin_get_window(skin));

    // Two names that differ only in case are the same key, so the later of them must be found
    // under either spelling.
    Style* upper = Named("Panel");
    Style* lower = Named("panel");
    Style* replacement = Named("Button");
    // Setting the list refreshes the lookup that the searches above already built. The custom
    // "Button" then hides the built-in one by name, though not in its slot.
    Call_VornaEngine_GUISkin_set_customStyles_VornaEngine_GUIStyleArray(skin, Styles({upper, nullptr, lower, replacement}));
    EXPECT_EQ(Find(skin, "Panel"), lower) << "the later one wins";
    EXPECT_EQ(Find(skin, "PANEL"), lower);
    EXPECT_EQ(Find(skin, "button"), replacement);
    EXPECT_EQ(Call_VornaEngine_GUISkin_get_button(skin), button) << "the slot keeps its own style";
    // An unknown name is an ordinary null result here, while a null name raises.
    EXPECT_EQ(Find(skin, "nothing"), nullptr);
    EXPECT_THROW(Find(skin, nullptr), zentu::vm::ZentuExceptionWrapper);

    // After clearing, the getter and the search must agree on the same new style, so the slot and
    // the lookup are filled together.
    Call_VornaEngine_GUISkin_set_box_VornaEngine_GUIStyle(skin, nullptr);
    Style* box = Call_VornaEngine_GUISkin_get_box(skin);
    ASSERT_NE(box, nullptr) << "a cleared slot is filled again";
    EXPECT_EQ(Find(skin, "Box"), box);
}

// Unlike a plain search, GetStyle never hands back null for an unknown name: it logs the name and
// returns one error style, the same object for different names.
TEST_F(GUISkinScriptTest, AnUnknownNameGivesTheSharedErrorStyle)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("There is no current GUI skin: styles can only be named inside OnGUI.");
    VornaEngine_GUISkin_t* skin = NewSkin();
    Call_VornaEngine_Event_set_current_VornaEngine_Event(New_VornaEngine_Event());
    LogCapture capture;
    Style* first = Call_VornaEngine_GUISkin_GetStyle_String(skin, S("missing"));
    Style* second = Call_VornaEngine_GUISkin_GetStyle_String(skin, S("other"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, Call_VornaEngine_GUISkin_get_error());
    EXPECT_TRUE(Record(first).m_StretchHeight);
    // The red text is what makes a wrongly named style visible on the screen.
    const ColorRGBAf red = Record(first).m_States[0].textColor; // the normal state
    EXPECT_EQ(red.r, 1.0f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    EXPECT_EQ(capture.Count("missing"), 1);

    // With no current skin there is nothing to search, so even a valid name such as "button" gives
    // the error style and a logged error.
    Statics_VornaEngine_GUISkin()->current = nullptr;
    // A second capture opened just before the call, so the lines it holds do not include the
    // errors about the names above.
    LogCapture noSkin;
    EXPECT_EQ(Call_VornaEngine_GUISkin_StyleFromName_String(S("button")), first);
    EXPECT_FALSE(noSkin.Lines().empty());
}

} // namespace guilayout
