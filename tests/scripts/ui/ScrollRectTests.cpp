// The scroll view: drags against the edges for each movement type, the spring-back and the glide frame by
// frame (frames of 0.02 s), the velocity a drag leaves, the wheel, a small content kept in place, the
// normalized positions and the scroll bars kept in step both ways.
#include "tests/scripts/ui/ControlFixture.h"

namespace ui_scroll_rect_tests
{
using namespace ui_event_test;
using ScrollRef = VornaEngine_UI_ScrollRect_t;
using BarRef = VornaEngine_UI_Scrollbar_t;

class ScrollRectTest : public UIControlTest
{
protected:
    // A 200 x 400 view centred on the canvas origin (view space is screen space), vertical movement only,
    // holding a 200 x 1000 content anchored and pivoted at its top left, its top at the view's top.
    void SetUp() override
    {
        UIControlTest::SetUp();
        view = &Place("view", 0, 0, 200, 400);
        content = &Place("content", 0, 0, 200, 1000, view);
        Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(R(*content), Vec2{0, 1});
        Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(R(*content), Vec2{0, 1});
        Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(R(*content), Vec2{0, 1});
        At(0);
        scroll = AddControl<ScrollRef>(*view, "ScrollRect");
        Call_VornaEngine_UI_ScrollRect_set_content_VornaEngine_RectTransform(scroll, R(*content));
        Call_VornaEngine_UI_ScrollRect_set_horizontal_Boolean(scroll, false);
        Frame();
    }
    void At(float y) { Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(R(*content), Vec2{0, y}); }
    float Y() { return Call_VornaEngine_RectTransform_get_anchoredPosition(R(*content)).y; }
    float Speed() { return Call_VornaEngine_UI_ScrollRect_get_velocity(scroll).y; }
    void Movement(int type) { Call_VornaEngine_UI_ScrollRect_set_movementType_VornaEngine_UI_ScrollRect_ScrollMovement(scroll, type); }
    PointerRecord* BeginDrag(float y)
    {
        PointerRecord* record = PointerAt(0, y);
        Call_VornaEngine_UI_ScrollRect_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(scroll, record);
        return record;
    }
    void DragTo(PointerRecord* record, float y)
    {
        record->m_Position = Vec2{0, y};
        Call_VornaEngine_UI_ScrollRect_OnDrag_VornaEngine_EventSystems_PointerEventData(scroll, record);
    }
    void EndDrag(PointerRecord* record) { Call_VornaEngine_UI_ScrollRect_OnEndDrag_VornaEngine_EventSystems_PointerEventData(scroll, record); }
    void Wheel(float x, float y)
    {
        PointerRecord* record = PointerAt(0, 0);
        Call_VornaEngine_EventSystems_PointerEventData_set_scrollDelta_VornaEngine_Vector2(record, Vec2{x, y});
        Call_VornaEngine_UI_ScrollRect_OnScroll_VornaEngine_EventSystems_PointerEventData(scroll, record);
    }
    // A bottom-to-top bar 20 x 400 beside the view, its handle in a sliding area of its size.
    BarRef* NewBar()
    {
        RectTransform& own = Place("bar", 150, 0, 20, 400);
        RectTransform& area = Place("area", 0, 0, 20, 400, &own);
        RectTransform& handle = Place("handle", 0, 0, 0, 0, &area);
        auto* bar = AddControl<BarRef>(own, "Scrollbar");
        Call_VornaEngine_UI_Scrollbar_set_direction_VornaEngine_UI_Scrollbar_ScrollbarDirection(bar, 2);
        Call_VornaEngine_UI_Scrollbar_set_handleRect_VornaEngine_RectTransform(bar, R(handle));
        return bar;
    }

    // The listener hears the view's event as "<label>:<x>,<y>".
    void ListenToPosition(const char* label)
    {
        Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_AddListener_VornaEngine_Events_VornaAction_1_T0(
            Call_VornaEngine_UI_ScrollRect_get_onValueChanged(scroll),
            New_VornaEngine_Events_VornaAction_1_VornaEngine_Vector2_Object_IntPtr(
                reinterpret_cast<zentu::vm::ManagedObject*>(NewListener(label)),
                Method(zentu::gen::kToken_UIFixtures_ValueListener_Position_VornaEngine_Vector2)));
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRef* scroll = nullptr;
};

// Dragged 100 down from the top of the 400-unit view: elastic lets the content out by
// 400 (1 - 1 / (100 x 0.55 / 400 + 1)) = 48.3516, clamped keeps it at the edge, unrestricted follows. Inside
// the bounds every type follows the pointer exactly.
TEST_F(ScrollRectTest, DraggingPastAnEdgeDependsOnTheMovementType)
{
    const std::pair<int, float> cases[] = {{1, -48.3516f}, {2, 0.0f}, {0, -100.0f}};
    for (const auto& [type, y] : cases)
    {
        Movement(type);
        At(0);
        PointerRecord* record = BeginDrag(0);
        DragTo(record, -100);
        EXPECT_NEAR(Y(), y, 1e-3) << type;
        At(300);
        record = BeginDrag(10);
        DragTo(record, 60);
        EXPECT_EQ(Y(), 350.0f) << type;
        EndDrag(record);
    }
    // A button other than the left one drags nothing.
    PointerRecord* right = PointerAt(0, 0, 1);
    Call_VornaEngine_UI_ScrollRect_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(scroll, right);
    right->m_Position = Vec2{0, 80};
    Call_VornaEngine_UI_ScrollRect_OnDrag_VornaEngine_EventSystems_PointerEventData(scroll, right);
    EXPECT_EQ(Y(), 350.0f);
}

// Released 48.3516 past the top, the content springs back by the smooth damp of 0.1 s (worked out by hand
// from its definition with steps of 0.02 s) and comes to the edge. The last ten-thousandths are below
// the position's approximate comparison, so the content rests there with a speed of a few thousandths.
TEST_F(ScrollRectTest, ReleasedPastTheEdgeItSpringsBack)
{
    PointerRecord* record = BeginDrag(0);
    DragTo(record, -100);
    EndDrag(record);
    const float expected[] = {-45.3750f, -39.1056f, -32.0381f, -25.3802f, -19.6300f, -14.9127f};
    for (float y : expected)
    {
        Frame();
        EXPECT_NEAR(Y(), y, 2e-3);
    }
    EXPECT_EQ(Call_VornaEngine_Time_get_unscaledDeltaTime(), 0.02f);
    Frames(44);
    EXPECT_NEAR(Y(), 0.0f, 1e-3);
    EXPECT_NEAR(Speed(), 0.0f, 1e-2);
}

// Gliding at 300 units a second, the speed falls by 0.135 a second (0.135^0.02 a frame) and the content
// moves by the speed of each frame; below 1 unit a second (after 143 frames) it stops. Clamped, a glide
// ends at the bottom edge (600: the 1000 units less the view's 400).
TEST_F(ScrollRectTest, AfterAReleaseTheContentGlidesAndSlowsDown)
{
    At(300);
    Frame();
    Call_VornaEngine_UI_ScrollRect_set_velocity_VornaEngine_Vector2(scroll, Vec2{0, 300});
    const std::pair<float, float> steps[] = {{288.2225f, 305.7645f}, {276.9074f, 311.3026f}, {266.0365f, 316.6233f}};
    for (const auto& [speed, y] : steps)
    {
        Frame();
        EXPECT_NEAR(Speed(), speed, 2e-3);
        EXPECT_NEAR(Y(), y, 2e-3);
    }
    Frames(139);
    EXPECT_GT(Speed(), 0.0f);
    Frame();
    EXPECT_EQ(Speed(), 0.0f);
    const float rest = Y();
    Frames(3);
    EXPECT_EQ(Y(), rest);

    Movement(2);
    At(595);
    Frame();
    Call_VornaEngine_UI_ScrollRect_set_velocity_VornaEngine_Vector2(scroll, Vec2{0, 300});
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_EQ(Y(), 600.0f) << i;
    }
}

// A drag of 10 units a frame (500 a second) eases the velocity in by a fifth a frame: 100, 180, 244; after
// the release the content glides on at 244 x 0.135^0.02.
TEST_F(ScrollRectTest, AFlickLeavesTheDragsVelocity)
{
    At(300);
    Frame();
    PointerRecord* record = BeginDrag(0);
    const float speeds[] = {100, 180, 244};
    for (int k = 1; k <= 3; ++k)
    {
        DragTo(record, 10.0f * static_cast<float>(k));
        EXPECT_EQ(Y(), 300.0f + 10.0f * static_cast<float>(k));
        Frame();
        EXPECT_NEAR(Speed(), speeds[k - 1], 1e-2) << k;
    }
    EndDrag(record);
    Frame();
    EXPECT_NEAR(Speed(), 234.4210f, 1e-2);
    EXPECT_NEAR(Y(), 334.6884f, 1e-3);
    // A new press stops the glide.
    Call_VornaEngine_UI_ScrollRect_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(scroll, record);
    EXPECT_EQ(Speed(), 0.0f);
}

// The wheel moves the content against its delta's y; a vertical-only view takes a sideways gesture as
// vertical; the sensitivity multiplies; clamped, it stops at the bottom edge.
TEST_F(ScrollRectTest, TheWheelScrollsAVerticalViewEvenSideways)
{
    Wheel(30, 0);
    EXPECT_EQ(Y(), 30.0f);
    Wheel(0, -20);
    EXPECT_EQ(Y(), 50.0f);
    Call_VornaEngine_UI_ScrollRect_set_scrollSensitivity_Single(scroll, 2);
    Wheel(0, 5);
    EXPECT_EQ(Y(), 40.0f);
    Movement(2);
    At(590);
    Wheel(0, -20);
    EXPECT_EQ(Y(), 600.0f);
}

// A 100 x 100 content pivoted at its top left is enlarged downwards and to the right in its bounds, so no
// offset pulls it anywhere, on either axis.
TEST_F(ScrollRectTest, ASmallContentStaysAtTheTopLeft)
{
    Call_VornaEngine_UI_ScrollRect_set_horizontal_Boolean(scroll, true);
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(R(*content), Vec2{100, 100});
    Frames(5);
    const Vec2 p = Call_VornaEngine_RectTransform_get_anchoredPosition(R(*content));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(Speed(), 0.0f);
}

// At 300 the view shows the middle (0.5); 0 shows the bottom (content at 600), setting it again changes
// nothing (not even the velocity), 1 the top, and 1.5 goes past it unclamped.
TEST_F(ScrollRectTest, NormalizedPositionsMoveTheContentUnclamped)
{
    At(300);
    EXPECT_EQ(Call_VornaEngine_UI_ScrollRect_get_verticalNormalizedPosition(scroll), 0.5f);
    Call_VornaEngine_UI_ScrollRect_set_verticalNormalizedPosition_Single(scroll, 0);
    EXPECT_EQ(Y(), 600.0f);
    Call_VornaEngine_UI_ScrollRect_set_velocity_VornaEngine_Vector2(scroll, Vec2{0, 7});
    Call_VornaEngine_UI_ScrollRect_set_verticalNormalizedPosition_Single(scroll, 0);
    EXPECT_EQ(Speed(), 7.0f);
    Call_VornaEngine_UI_ScrollRect_set_verticalNormalizedPosition_Single(scroll, 1);
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_EQ(Speed(), 0.0f);
    Call_VornaEngine_UI_ScrollRect_set_verticalNormalizedPosition_Single(scroll, 1.5f);
    EXPECT_EQ(Y(), -300.0f);
}

// The bar shows the visible part (400 of 1000) at the view's place; moving it moves the content; pulled 100
// past the top, the bar shrinks by the 48.35 the content is out; a bar taken away no longer moves it.
TEST_F(ScrollRectTest, TheScrollBarIsKeptInStepBothWays)
{
    BarRef* bar = NewBar();
    Call_VornaEngine_UI_ScrollRect_set_verticalScrollbar_VornaEngine_UI_Scrollbar(scroll, bar);
    // Enabled anew, the view lays out again and shows itself on the bar after that layout.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(scroll, false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(scroll, true);
    Frame();
    EXPECT_NEAR(Call_VornaEngine_UI_Scrollbar_get_size(bar), 0.4f, 1e-6);
    EXPECT_EQ(Call_VornaEngine_UI_Scrollbar_get_value(bar), 1.0f);
    Call_VornaEngine_UI_Scrollbar_set_value_Single(bar, 0.25f);
    EXPECT_EQ(Y(), 450.0f);
    Call_VornaEngine_UI_Scrollbar_set_value_Single(bar, 1);
    EXPECT_EQ(Y(), 0.0f);
    Frame();

    PointerRecord* record = BeginDrag(0);
    DragTo(record, -100);
    Frame();
    EXPECT_NEAR(Call_VornaEngine_UI_Scrollbar_get_size(bar), (400 - 48.3516f) / 1000, 1e-5);
    EndDrag(record);

    Call_VornaEngine_UI_ScrollRect_set_verticalScrollbar_VornaEngine_UI_Scrollbar(scroll, nullptr);
    const float before = Y();
    Call_VornaEngine_UI_Scrollbar_set_value_Single(bar, 0);
    EXPECT_EQ(Y(), before);
}

// Moves are reported once a frame, from the frame's late update, with the normalized position: two drags
// in one frame give one report; a frame without a change gives none; a horizontal-only view takes an
// upright wheel gesture sideways (content 600 wide in the 200-unit view: 100 of 400 hidden is 0.25).
TEST_F(ScrollRectTest, ChangesAreReportedOnceAFrame)
{
    At(300);
    Frame();
    ListenToPosition("p");
    EXPECT_EQ(Frame(), Calls{});
    PointerRecord* record = BeginDrag(0);
    DragTo(record, 30);
    DragTo(record, 60);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(Frame(), Calls{"p:0,0.4"});
    EXPECT_EQ(Frame(), Calls{});
    EndDrag(record);

    Call_VornaEngine_UI_ScrollRect_set_horizontal_Boolean(scroll, true);
    Call_VornaEngine_UI_ScrollRect_set_vertical_Boolean(scroll, false);
    Call_VornaEngine_UI_ScrollRect_StopMovement(scroll);
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(R(*content), Vec2{600, 1000});
    Wheel(0, 100);
    EXPECT_EQ(Call_VornaEngine_RectTransform_get_anchoredPosition(R(*content)).x, -100.0f);
    EXPECT_EQ(Y(), 360.0f);
    EXPECT_EQ(Call_VornaEngine_UI_ScrollRect_get_horizontalNormalizedPosition(scroll), 0.25f);
}

} // namespace ui_scroll_rect_tests
