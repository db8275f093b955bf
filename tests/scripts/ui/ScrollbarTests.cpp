// The scroll bar: stepped values and their events, the handle anchors per direction, dragging with the
// grab point kept, paging towards the pointer while pressed, navigation steps, and the direction change
// that swaps or mirrors the bar's own layout.
#include "tests/scripts/ui/ControlFixture.h"

namespace ui_scrollbar_tests
{
using namespace ui_event_test;
using BarRef = VornaEngine_UI_Scrollbar_t;

class ScrollbarTest : public UIControlTest
{
protected:
    // A 200 x 20 bar centred on the canvas origin; its sliding area is its size and holds the handle,
    // whose size delta is zero (the anchors alone place it).
    void SetUp() override
    {
        UIControlTest::SetUp();
        own = &Place("bar", 0, 0, 200, 20);
        area = &Place("area", 0, 0, 200, 20, own);
        handle = &Place("handle", 0, 0, 0, 0, area);
        bar = AddControl<BarRef>(*own, "Scrollbar");
        ListenToNumber(bar->m_OnValueChanged, "b");
        Call_VornaEngine_UI_Scrollbar_set_handleRect_VornaEngine_RectTransform(bar, R(*handle));
        Frame();
        TakeCalls();
    }
    float Value() { return Call_VornaEngine_UI_Scrollbar_get_value(bar); }
    void Set(float v) { Call_VornaEngine_UI_Scrollbar_set_value_Single(bar, v); }
    void Steps(int n) { Call_VornaEngine_UI_Scrollbar_set_numberOfSteps_Int32(bar, n); }
    void Direction(int d) { Call_VornaEngine_UI_Scrollbar_set_direction_VornaEngine_UI_Scrollbar_ScrollbarDirection(bar, d); }

    RectTransform* own = nullptr;
    RectTransform* area = nullptr;
    RectTransform* handle = nullptr;
    BarRef* bar = nullptr;
};

// With 3 steps the positions are 0, 0.5 and 1. The event compares the stored value before with the new
// stepped one: 0.25 after 0.2 reads 0 as before, yet raises (0.2 was stored).
TEST_F(ScrollbarTest, SteppedValuesAndTheirEvents)
{
    Steps(3);
    EXPECT_EQ(TakeCalls(), Calls{});
    const std::pair<float, float> reads[] = {{0.3f, 0.5f}, {0.2f, 0.0f}, {0.25f, 0.0f}, {0.75f, 1.0f}};
    for (const auto& [set, read] : reads)
    {
        Set(set);
        EXPECT_EQ(Value(), read) << set;
    }
    EXPECT_EQ(TakeCalls(), (Calls{"b:0.5", "b:0", "b:0", "b:1"}));
    Set(1);
    Set(1);
    EXPECT_EQ(TakeCalls(), Calls{"b:1"});
    Steps(0);
    Set(0.3f);
    Set(0.3f);
    Steps(5);
    EXPECT_EQ(TakeCalls(), (Calls{"b:0.3", "b:0.25"}));
    Set(-2);
    EXPECT_EQ(TakeCalls(), Calls{"b:0"});
}

// Size 0.2: the handle takes a fifth of the area, placed in the other four fifths by the value.
TEST_F(ScrollbarTest, TheHandleAnchorsInEachDirection)
{
    struct Case
    {
        int direction;
        float value;
        const char* anchors;
    };
    const Case cases[] = {
        {0, 0.5f, "0.4 0 - 0.6 1"},
        {1, 0.0f, "0.8 0 - 1 1"},
        {2, 0.25f, "0 0.2 - 1 0.4"},
        {3, 0.25f, "0 0.6 - 1 0.8"},
    };
    for (const Case& c : cases)
    {
        Direction(c.direction);
        Set(c.value);
        EXPECT_EQ(Anchors(R(*handle)), c.anchors) << c.direction;
    }
    Call_VornaEngine_UI_Scrollbar_set_size_Single(bar, 3);
    EXPECT_EQ(Call_VornaEngine_UI_Scrollbar_get_size(bar), 1.0f);
}

// At 0 the handle spans x -100..-60 on screen. Grabbed at -70 (10 right of its centre) and dragged to 30,
// its left edge goes to 0: 100 of the 160 free, 0.625. A bar of size 1 has no free length.
TEST_F(ScrollbarTest, DraggingKeepsTheGrabPointUnderThePointer)
{
    Set(0);
    TakeCalls();
    PointerRecord* record = PointerAt(-70, 0);
    Call_VornaEngine_UI_Scrollbar_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(bar, record);
    EXPECT_EQ(bar->m_DragOffset.x, 10.0f);
    record->m_Position = Vec2{30, 5};
    Call_VornaEngine_UI_Scrollbar_OnDrag_VornaEngine_EventSystems_PointerEventData(bar, record);
    EXPECT_EQ(TakeCalls(), Calls{"b:0.625"});
    EXPECT_EQ(Anchors(R(*handle)), "0.5 0 - 0.7 1");
    Call_VornaEngine_UI_Scrollbar_set_size_Single(bar, 1);
    record->m_Position = Vec2{-90, 0};
    Call_VornaEngine_UI_Scrollbar_OnDrag_VornaEngine_EventSystems_PointerEventData(bar, record);
    EXPECT_EQ(TakeCalls(), Calls{});
    record->m_UseDragThreshold = true;
    Call_VornaEngine_UI_Scrollbar_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(bar, record);
    EXPECT_FALSE(record->m_UseDragThreshold);
}

// Pressed at x 50 beside the handle at 0: a page of 0.2 at once and one each frame until the handle
// (0.8: 28..68) covers the pointer; released, the paging ends and forgets its routine.
TEST_F(ScrollbarTest, PressingBesideTheHandlePagesTowardsThePointer)
{
    Set(0);
    TakeCalls();
    PointerRecord* record = PointerAt(50, 0);
    Call_VornaEngine_UI_Scrollbar_OnPointerDown_VornaEngine_EventSystems_PointerEventData(bar, record);
    EXPECT_EQ(TakeCalls(), Calls{"b:0.2"});
    Calls paged;
    for (const Calls& frame : Frames(6))
        paged.insert(paged.end(), frame.begin(), frame.end());
    EXPECT_EQ(paged, (Calls{"b:0.4", "b:0.6", "b:0.8"}));
    EXPECT_NE(bar->m_RepeatRoutine, nullptr);
    Call_VornaEngine_UI_Scrollbar_OnPointerUp_VornaEngine_EventSystems_PointerEventData(bar, record);
    Frames(2);
    EXPECT_EQ(bar->m_RepeatRoutine, nullptr);
    // A drag that begins ends the paging too.
    Set(0);
    Call_VornaEngine_UI_Scrollbar_OnPointerDown_VornaEngine_EventSystems_PointerEventData(bar, record);
    Call_VornaEngine_UI_Scrollbar_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(bar, record);
    TakeCalls();
    Frames(3);
    EXPECT_EQ(Value(), 0.2f);
}

// Moves along the bar step by 1 / (steps - 1), or 0.1 without steps, reversed bars the other way.
TEST_F(ScrollbarTest, NavigationStepsAlongTheBar)
{
    struct Case
    {
        int direction, steps, move;
        const char* heard;
    };
    const Case cases[] = {
        {0, 5, 2, "b:0.75"}, {0, 0, 0, "b:0.4"}, {1, 0, 2, "b:0.4"}, {2, 0, 1, "b:0.6"}, {3, 5, 1, "b:0.25"},
    };
    for (const Case& c : cases)
    {
        Direction(c.direction);
        Steps(c.steps);
        Set(0.5f);
        TakeCalls();
        Call_VornaEngine_UI_Scrollbar_OnMove_VornaEngine_EventSystems_AxisEventData(bar, Move(c.move));
        EXPECT_EQ(TakeCalls(), Calls{c.heard}) << c.direction << " " << c.move;
    }
}

// To a vertical direction the bar's rectangle swaps its axes; to the reversed one it is mirrored (its own
// pivot flips, its children are mirrored in place); without the flag only the direction changes.
TEST_F(ScrollbarTest, SetDirectionSwapsOrMirrorsTheLayout)
{
    Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(R(*own), Vec2{0.25f, 0.5f});
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(R(*area), Vec2{30, 10});
    Call_VornaEngine_UI_Scrollbar_SetDirection_VornaEngine_UI_Scrollbar_ScrollbarDirection_Boolean(bar, 2, true);
    Vec2 size = Call_VornaEngine_RectTransform_get_sizeDelta(R(*own));
    EXPECT_EQ(size.x, 20.0f);
    EXPECT_EQ(size.y, 200.0f);
    Call_VornaEngine_UI_Scrollbar_SetDirection_VornaEngine_UI_Scrollbar_ScrollbarDirection_Boolean(bar, 0, true);
    Call_VornaEngine_UI_Scrollbar_SetDirection_VornaEngine_UI_Scrollbar_ScrollbarDirection_Boolean(bar, 1, true);
    Vec2 position = Call_VornaEngine_RectTransform_get_anchoredPosition(R(*area));
    EXPECT_EQ(position.x, -30.0f);
    EXPECT_EQ(position.y, 10.0f);
    EXPECT_EQ(Call_VornaEngine_RectTransform_get_pivot(R(*own)).x, 0.75f);
    Call_VornaEngine_UI_Scrollbar_SetDirection_VornaEngine_UI_Scrollbar_ScrollbarDirection_Boolean(bar, 3, false);
    size = Call_VornaEngine_RectTransform_get_sizeDelta(R(*own));
    EXPECT_EQ(size.x, 200.0f);
    EXPECT_EQ(Call_VornaEngine_UI_Scrollbar_get_direction(bar), 3);
}

} // namespace ui_scrollbar_tests
