// The touch tracker and the control base: the five records following the engine's fingers frame by frame
// (kept, freed, taken again), the sixth finger's warning, a second tracker, the collider hit test between
// its projected corners and the control camera's search, the utilities and the kit checks.
#include "ControlsFixture.h"

namespace touch_tracker_tests
{
using namespace controls_test;

class TouchTrackerTest : public ControlsTest
{
protected:
    RecordRef Rec(TrackerRef tracker, int i) { return Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Item_Int32(tracker->touches, i); }
};

// A finger's record: the engine's own delta in its first frame, then the movement since the record's last
// position; a lifted finger leaves its record Ended and free, and the next new finger takes that record.
TEST_F(TouchTrackerTest, RecordsFollowTheFingersAndAreReusedWhenAFingerIsGone)
{
    TrackerRef tracker = Tracker();
    ASSERT_EQ(Call_Game_VCTouchTracker_get_Instance(), tracker);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Count(tracker->touches), 5);
    RecordRef first = Rec(tracker, 0), second = Rec(tracker, 1);
    EXPECT_EQ(first->fingerId, -1);
    EXPECT_EQ(first->phase, 4);

    Touch down = Finger(7, kBegan, 100, 100);
    down.deltaPosition[0] = 3;
    down.deltaPosition[1] = 4;
    Step({down});
    EXPECT_EQ(first->fingerId, 7);
    EXPECT_EQ(first->phase, 0);
    EXPECT_FLOAT_EQ(first->deltaPosition.x, 3);
    EXPECT_FLOAT_EQ(first->deltaPosition.y, 4);
    EXPECT_FALSE(first->updatedThisFrame);

    Step({Moved(7, 110, 100, 99, 99), Finger(9, kBegan, 300, 50)});
    EXPECT_FLOAT_EQ(first->position.x, 110);
    EXPECT_FLOAT_EQ(first->deltaPosition.x, 10);
    EXPECT_FLOAT_EQ(first->deltaPosition.y, 0);
    EXPECT_EQ(first->phase, 1);
    EXPECT_EQ(second->fingerId, 9);
    EXPECT_EQ(Call_Game_VCTouchTracker_GetTouch_Int32(tracker, 9), second);
    EXPECT_EQ(Call_Game_VCTouchTracker_GetTouch_Int32(tracker, 42), nullptr);
    auto* active = Call_Game_VCTouchTracker_GetActiveTouches(tracker);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Count(active), 2);

    // Finger 7 is gone: its record is Ended, free and at rest; only finger 9 is active.
    Step({Moved(9, 300, 60)});
    EXPECT_EQ(first->fingerId, -1);
    EXPECT_EQ(first->phase, 3);
    EXPECT_FLOAT_EQ(first->position.x, 0);
    active = Call_Game_VCTouchTracker_GetActiveTouches(tracker);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Count(active), 1);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Item_Int32(active, 0), second);

    Step({Moved(9, 300, 60), Finger(11, kBegan, 20, 20)});
    EXPECT_EQ(Call_Game_VCTouchTracker_GetTouch_Int32(tracker, 11), first);
    EXPECT_EQ(Call_Game_VCTouchRecord_IsActive(first), true);
}

// Five records: a sixth finger is ignored with one warning in every frame it stays.
TEST_F(TouchTrackerTest, ASixthFingerIsIgnoredWithAWarningEachFrame)
{
    TrackerRef tracker = Tracker();
    std::vector<Touch> six;
    for (int id = 1; id <= 6; ++id)
        six.push_back(Finger(id, kBegan, 50.0f * id, 100));
    LogCapture capture;
    Input(six, -1, -1);
    Frame();
    for (Touch& t : six)
        t.phase = kStationary;
    Input(six, -1, -1);
    Frame();
    EXPECT_EQ(capture.Count("VCTouchTracker: more than five touches at once; the touch is ignored"), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Rec(tracker, i)->fingerId, i + 1);
    EXPECT_EQ(Call_Game_VCTouchTracker_GetTouch_Int32(tracker, 6), nullptr);
}

// A second tracker removes itself with the error; removing the instance's own object clears the instance.
TEST_F(TouchTrackerTest, ASecondTrackerIsRemovedAndTheFirstStays)
{
    TrackerRef first = Tracker();
    GameObject& other = Place("Second", V3{0, 0, 0});
    LogCapture capture;
    Tracker(&other);
    Frame();
    EXPECT_EQ(capture.Count("VCTouchTracker: the scene already has a touch tracker; this one is removed"), 1);
    EXPECT_FALSE(IsLiveObject(&other));
    EXPECT_EQ(Call_Game_VCTouchTracker_get_Instance(), first);

    Call_Game_VCControlUtil_DestroyWithError_VornaEngine_GameObject_String(Call_VornaEngine_Component_get_gameObject(first), Str("gone"));
    EXPECT_TRUE(capture.Contains("gone"));
    EXPECT_EQ(Call_Game_VCTouchTracker_get_Instance(), nullptr);
}

// The hit test is the rectangle between the collider's projected corners, bounds inclusive: a box from
// (100, 100) to (200, 150) on the screen; a disabled collider is not touchable.
TEST_F(TouchTrackerTest, TheHitTestTakesTheProjectedCornersInclusively)
{
    GameObject& box = Box("Target", 150, 125, 100, 50, 0, false);
    auto* control = Wrap<Game_VCControlBase_t>(AddScript(box, "VCControlBase"));
    Call_Game_VCControlBase_SetColliderObject_VornaEngine_GameObject(control, G(box));
    ASSERT_NE(control->touchCamera, nullptr);
    const struct
    {
        float x, y;
        bool hit;
    } points[] = {{100, 100, true}, {200, 150, true}, {150, 125, true}, {99, 120, false}, {150, 151, false}, {201, 140, false}, {120, 99.5f, false}};
    for (const auto& p : points)
        EXPECT_EQ(Call_Game_VCControlBase_HitTestScreenPoint_Single_Single(control, p.x, p.y), p.hit) << p.x << " " << p.y;
    // A disabled collider (a locked skill slot's) is not hit, not even at its centre.
    Call_VornaEngine_Collider_set_enabled_Boolean(control->touchCollider, false);
    EXPECT_FALSE(Call_Game_VCControlBase_HitTestScreenPoint_Single_Single(control, 150, 125));
    Call_VornaEngine_Collider_set_enabled_Boolean(control->touchCollider, true);
    EXPECT_TRUE(Call_Game_VCControlBase_HitTestScreenPoint_Single_Single(control, 150, 125));
}

// The control camera: the first camera that sees the object's layer and bears the control camera's name.
// Without one nothing can be projected, and nothing is hit.
TEST_F(TouchTrackerTest, TheControlCameraIsTheNamedOneThatSeesTheLayer)
{
    GameObject& otherCamera = ControlCamera("Other Camera");
    GameObject& blind = ControlCamera("UI Camera", ~(1u << 9));
    GameObject& onNine = Box("On nine", 150, 125, 100, 50, 0, false, 9);
    GameObject& onZero = Box("On zero", 150, 125, 100, 50, 0, false, 0);
    auto* seen = Call_Game_VCControlUtil_FindCameraForObject_VornaEngine_GameObject(G(onZero));
    auto* seenOnNine = Call_Game_VCControlUtil_FindCameraForObject_VornaEngine_GameObject(G(onNine));
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(seenOnNine, nullptr);
    EXPECT_EQ(&ObjectOf(seenOnNine), m_ControlCamera);
    EXPECT_TRUE(&ObjectOf(seen) == m_ControlCamera || &ObjectOf(seen) == &blind);
    (void)otherCamera;

    m_ControlCamera->SetName("Renamed");
    EXPECT_EQ(Call_Game_VCControlUtil_FindCameraForObject_VornaEngine_GameObject(G(onNine)), nullptr);
    auto* control = Wrap<Game_VCControlBase_t>(AddScript(onNine, "VCControlBase"));
    Call_Game_VCControlBase_SetColliderObject_VornaEngine_GameObject(control, G(onNine));
    EXPECT_EQ(control->touchCamera, nullptr);
    EXPECT_FALSE(Call_Game_VCControlBase_HitTestScreenPoint_Single_Single(control, 150, 125));
}

TEST_F(TouchTrackerTest, TheUtilitiesAndTheKitChecks)
{
    EXPECT_EQ(Call_Game_VCControlUtil_Sign_Single(0.0f), 1.0f);
    EXPECT_EQ(Call_Game_VCControlUtil_Sign_Single(-2.5f), -1.0f);
    EXPECT_EQ(Call_Game_VCControlUtil_Sign_Single(3.0f), 1.0f);
    // (10, 20) 100 x 40, centre (60, 40): twice as wide, half as high about the centre.
    VornaEngine_Rect_t rect{};
    rect.m_XMin = 10;
    rect.m_YMin = 20;
    rect.m_Width = 100;
    rect.m_Height = 40;
    Call_Game_VCControlUtil_ScaleRect_VornaEngine_RectRef_Single_Single(&rect, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(rect.m_XMin, -40);
    EXPECT_FLOAT_EQ(rect.m_YMin, 30);
    EXPECT_FLOAT_EQ(rect.m_Width, 200);
    EXPECT_FLOAT_EQ(rect.m_Height, 20);

    GameObject& holder = Place("Holder", V3{0, 0, 0});
    EXPECT_TRUE(Call_Game_VCControlUtil_GetActive_VornaEngine_GameObject(G(holder)));
    Call_Game_VCControlUtil_SetActive_VornaEngine_GameObject_Boolean(G(holder), false);
    EXPECT_FALSE(Call_Game_VCControlUtil_GetActive_VornaEngine_GameObject(G(holder)));

    // The sprite kit is a placeholder here: its kinds remove their object; the widget kit is present.
    GameObject& spriteButton = Box("Sprite button", 100, 100, 50, 50, 0, false);
    GameObject& widgetButton = Box("Widget button", 300, 100, 50, 50, 0, false);
    LogCapture capture;
    AddScript(spriteButton, "VCButtonSpriteKit");
    AddScript(widgetButton, "VCButtonWidget");
    Frame();
    EXPECT_EQ(capture.Count("The sprite kit is not part of this program; the control is removed"), 1);
    EXPECT_FALSE(IsLiveObject(&spriteButton));
    EXPECT_TRUE(IsLiveObject(&widgetButton));
    EXPECT_FALSE(capture.Contains("UI toolkit's widgets are not part"));
}

} // namespace touch_tracker_tests
