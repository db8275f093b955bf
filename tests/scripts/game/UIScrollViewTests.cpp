// The scroll view driven by scripted touches: the drag, the coast on its momentum frame by frame against
// the damping worked out by hand, the half-speed overdrag and the spring back, the hard limit of the plain
// edge, the locked view that fits, the wheel, the bars it drives and that drive it, and centring on a
// child.
#include <cmath>
#include <vector>

#include "UIScrollFixture.h"

namespace ui_scroll_view_tests
{
using namespace ui_scroll_test;

// The screen's centre is the world origin: one world unit per pixel.
constexpr float kCx = 512, kCy = 384;

using UIScrollViewTest = UIScrollTest;

TEST_F(UIScrollViewTest, ADragCoastsOnItsMomentumFrameByFrameAndKeepsTheClipAreaOnScreen)
{
    ScrollRef sv = WideView();
    Counter* ended = New_Game_UICallbackCounter();
    sv->onDragEnded = CountingNotification(ended);
    // Per frame: the view's local x. Press, start of the drag (its first 50 pixels are absorbed), two
    // moves of 50 pixels to the left, release, then the coast. Momentum: m += 0.67 x 0.35 x offset per
    // move, damped by 0.991^20 at the end of every frame; each coasting frame moves
    // m x (0.991^20 - 1) / ln 0.991 x 0.06 and damps m once.
    struct Step
    {
        int phase;
        float fingerX;
        float expectedX;
    };
    const Step steps[] = {
        {kBegan, kCx, 0},           {kMoved, kCx - 50, 0},      {kMoved, kCx - 100, -50},   {kMoved, kCx - 150, -100},
        {kEnded, kCx - 150, -119.70762f}, {-1, 0, -136.15540f}, {-1, 0, -149.88255f}, {-1, 0, -161.33909f},
        {-1, 0, -170.90060f},       {-1, 0, -178.88054f},       {-1, 0, -185.54051f},       {-1, 0, -191.09886f},
    };
    int frame = 0;
    for (const Step& s : steps)
    {
        if (s.phase >= 0)
            Touch(s.phase, s.fingerX, kCy);
        else
            Fingers({});
        EXPECT_NEAR(X(sv), s.expectedX, 2e-3f) << "frame " << frame;
        EXPECT_FLOAT_EQ(ClipOffset().x, -X(sv)) << "the clip area stays where it is on screen, frame " << frame;
        EXPECT_EQ(LocalOf(sv).y, 0.0f) << "horizontal only";
        ++frame;
    }
    EXPECT_EQ(ended->count, 1) << "the release notifies once";
    // The coast ends inside the limits, about 28 units further on (the rest of the geometric sum).
    for (int i = 0; i < 1500 && ended->count < 2; ++i)
        Fingers({});
    EXPECT_EQ(ended->count, 2) << "and again when the coast stops";
    EXPECT_NEAR(X(sv), -219.14394f, 0.05f);
}

TEST_F(UIScrollViewTest, DraggingPastTheEdgeGoesAtHalfSpeedAndSpringsBackOnRelease)
{
    ScrollRef sv = WideView();
    Touch(kBegan, kCx, kCy);
    Touch(kMoved, kCx + 50, kCy); // the drag starts; its first 50 pixels are absorbed
    Touch(kMoved, kCx + 100, kCy);
    EXPECT_FLOAT_EQ(X(sv), 50) << "inside the limits before this move: full speed";
    // The momentum gains 0.67 x 0.35 x 50 per move of 50 and is damped by 0.991^20 at the end of the frame;
    // a move beyond the edge halves it as well.
    const float damping = std::pow(0.991f, 20.0f), gain = 0.67f * 0.35f * 50.0f;
    EXPECT_NEAR(sv->momentum.x, gain * damping, 1e-3f);
    Touch(kMoved, kCx + 150, kCy);
    EXPECT_FLOAT_EQ(X(sv), 75) << "beyond the left edge: half of the 50";
    EXPECT_NEAR(sv->momentum.x, (gain * damping + gain) * 0.5f * damping, 1e-3f) << "and half the momentum";
    Touch(kMoved, kCx + 200, kCy);
    EXPECT_FLOAT_EQ(X(sv), 100);
    Touch(kEnded, kCx + 200, kCy);
    auto* spring = reinterpret_cast<Game_SpringPanel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(sv)),
        TypeOfIndex(zentu::gen::kType_Game_SpringPanel)));
    ASSERT_NE(spring, nullptr) << "the release starts the panel spring";
    EXPECT_FLOAT_EQ(spring->target.x, 0) << "towards the place where the left edges meet";
    EXPECT_FLOAT_EQ(spring->strength, 13);
    // The coast goes on against the spring, which starts again every frame the content is beyond the edge.
    int frames = 0;
    for (; frames < 600 && (Call_VornaEngine_Behaviour_get_enabled(spring) || sv->momentum.x > 1e-4f); ++frames)
    {
        Fingers({});
        EXPECT_FLOAT_EQ(ClipOffset().x, -X(sv));
    }
    EXPECT_LT(frames, 600) << "the spring arrives";
    EXPECT_NEAR(X(sv), 0.0f, 0.01f);
    EXPECT_NEAR(ClipOffset().x, 0.0f, 0.01f);
}

TEST_F(UIScrollViewTest, ThePlainEdgeIsAHardLimitWhileDragging)
{
    ScrollRef sv = WideView(0);
    Touch(kBegan, kCx, kCy);
    for (float x : {kCx + 50, kCx + 100, kCx + 150})
    {
        Touch(kMoved, x, kCy);
        EXPECT_EQ(X(sv), 0.0f) << "pulled back inside at once";
    }
    Touch(kEnded, kCx + 150, kCy);
    Idle(3);
    EXPECT_EQ(X(sv), 0.0f) << "no momentum left to coast";
    EXPECT_EQ(sv->momentum.x, 0.0f);
}

TEST_F(UIScrollViewTest, ContentThatFitsDoesNotMoveWhenLockedAndAZeroClipSideUsesTheScreen)
{
    ScrollRef sv = NewScrollView();
    sv->lockWhenFitting = true;
    Item(ObjectOf(sv), V3{0, 0, 0}, 300, 200);
    Idle(2);
    EXPECT_FALSE(Call_Game_ScrollView_get_overflowsHorizontally(sv)) << "strictly wider is needed";
    EXPECT_FALSE(Call_Game_ScrollView_get_needsScrolling(sv));
    Touch(kBegan, kCx, kCy);
    Touch(kMoved, kCx + 60, kCy);
    Touch(kMoved, kCx + 120, kCy);
    Touch(kEnded, kCx + 120, kCy);
    EXPECT_EQ(X(sv), 0.0f);

    // A clip width of 0 takes the screen width (1024) as the half extent, not halved.
    m_Panel->clipArea = V4{0, 0, 0, 200};
    Call_Game_Panel_set_clipMode_Game_UIDrawCall_ClipMode(m_Panel, 4);
    QuadRef wide = Item(ObjectOf(sv), V3{0, 0, 0}, 2040, 100, false);
    sv->boundsValid = false;
    EXPECT_FALSE(Call_Game_ScrollView_get_needsScrolling(sv)) << "2040 wide: 1020 each side of the centre";
    Call_Game_Widget_set_width_Int32(wide, 2060);
    sv->boundsValid = false;
    EXPECT_TRUE(Call_Game_ScrollView_get_needsScrolling(sv)) << "1030 beyond the 1024 of the screen";
}

TEST_F(UIScrollViewTest, TheWheelAddsUpAndATurnTheOtherWayStartsAgain)
{
    ScrollRef sv = WideView();
    Call_Game_ScrollView_Scroll_Single(sv, 1);
    Call_Game_ScrollView_Scroll_Single(sv, 2);
    EXPECT_FLOAT_EQ(sv->scrollVelocity, 0.75f);
    Call_Game_ScrollView_Scroll_Single(sv, -1);
    EXPECT_FLOAT_EQ(sv->scrollVelocity, -0.25f) << "the opposite sign cancels first";
    Fingers({});
    // momentum -= (s, 0, 0) with s = -0.25 x 0.05: the content moves right, beyond the left edge, and the
    // spring pulls it back.
    EXPECT_GT(X(sv), 0.0f);
    sv->wheelSensitivity = 0;
    Call_Game_ScrollView_Scroll_Single(sv, 5);
    // One frame of the spring towards 0: -0.25 x 0.98^20.
    EXPECT_NEAR(sv->scrollVelocity, -0.1669025f, 1e-6f) << "a sensitivity of 0 ignores the wheel";
}

// Bars: a horizontal scroll bar (track 200 x 20 with a fill quad) and a vertical progress bar, outside
// the view's content.
using UIScrollBarsTest = UIScrollViewTest;

TEST_F(UIScrollBarsTest, TheViewWritesItsBarsAndABarMovesTheView)
{
    ScrollRef sv = NewScrollView();
    auto* h = NewScrollBar(V3{0, 300, 0});
    auto* v = NewBar(V3{400, 0, 0});
    sv->horizontalBar = h;
    sv->verticalBar = v;
    Item(ObjectOf(sv), V3{300, 0, 0}, 900, 200);
    Idle(2);
    // 900 wide, 300 shown from its left end: 0 hidden before, 600 / 900 after.
    EXPECT_NEAR(Call_Game_ScrollBar_get_handleSize(h), 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(Call_Game_ProgressBar_get_value(h), 0.0f);
    EXPECT_EQ(Call_Game_ProgressBar_get_alpha(h), 1.0f) << "the content overflows horizontally";
    EXPECT_EQ(Call_Game_ProgressBar_get_alpha(v), 0.0f) << "exactly as tall as the clip area: no overflow";

    // Half way: the clip centre 300 units on, 300 / 900 hidden on each side.
    sv->resetDragAmount = V2{0.5f, 0};
    Call_Game_ScrollView_ResetPosition(sv);
    EXPECT_EQ(X(sv), -300.0f);
    EXPECT_EQ(ClipOffset().x, 300.0f);
    EXPECT_NEAR(Call_Game_ProgressBar_get_value(h), 0.5f, 1e-5f);
    EXPECT_EQ(X(sv), -300.0f) << "the bar written by the view does not move it back";
    Idle(1);
    // The handle a third of the track, centred: draw area (1/3, 0, 2/3, 1).
    const V4 area = Call_Game_Widget_get_drawArea(h->fillWidgetField);
    EXPECT_NEAR(area.x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(area.z, 2.0f / 3.0f, 1e-5f);

    // The user moves the bar to its end: the right end of the content is shown.
    Call_Game_ProgressBar_set_value_Single(h, 1);
    EXPECT_EQ(X(sv), -600.0f);
    EXPECT_EQ(ClipOffset().x, 600.0f);
}

TEST_F(UIScrollBarsTest, AVerticalBarReadsZeroAtTheTopAndBarsFadeWhileMoving)
{
    ScrollRef sv = NewScrollView();
    sv->movement = 1;
    sv->barVisibility = 2; // while moving
    auto* v = NewBar(V3{400, 0, 0});
    sv->verticalBar = v;
    Item(ObjectOf(sv), V3{0, -200, 0}, 300, 600); // y from -500 to 100: its top at the clip area's top
    Fingers({});
    EXPECT_EQ(Call_Game_ProgressBar_get_value(v), 0.0f) << "content scrolled to its top";
    // Shown at start (it overflows), then fading at 3 per second from that frame's late update on: no
    // touch drives the view and it has no momentum.
    EXPECT_NEAR(Call_Game_ProgressBar_get_alpha(v), 0.94f, 1e-5f);
    Fingers({});
    EXPECT_NEAR(Call_Game_ProgressBar_get_alpha(v), 0.88f, 1e-5f);
    Call_Game_ScrollView_ScrollToFraction_Single_Single_Boolean(sv, 0, 1, false);
    EXPECT_EQ(LocalOf(sv).y, 400.0f) << "y = 1 shows the bottom end";
}

// Centring: five 180 x 100 items 200 apart on a row below the view's content object.
class UICenterTest : public UIScrollViewTest
{
protected:
    void SetUp() override
    {
        UIScrollViewTest::SetUp();
        m_View = NewScrollView();
        m_Row = &Child(&ObjectOf(m_View));
        for (int i = 0; i < 5; ++i)
            m_Items.push_back(Item(*m_Row, V3{200.0f * float(i), 0, 0}, 180, 100));
        m_Centerer = Add<Game_CenterScrollViewOnChild_t>(*m_Row, "CenterScrollViewOnChild");
        Idle(2);
    }
    VornaEngine_GameObject_t* ItemObject(int i) { return Wrap<VornaEngine_GameObject_t>(&ObjectOf(m_Items[size_t(i)])); }
    Game_SpringPanel_t* Spring()
    {
        return reinterpret_cast<Game_SpringPanel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&ObjectOf(m_View)), TypeOfIndex(zentu::gen::kType_Game_SpringPanel)));
    }
    void Settle()
    {
        for (int i = 0; i < 600 && Spring() != nullptr && Call_VornaEngine_Behaviour_get_enabled(Spring()); ++i)
            Fingers({});
    }
    ScrollRef m_View = nullptr;
    GameObject* m_Row = nullptr;
    std::vector<QuadRef> m_Items;
    Game_CenterScrollViewOnChild_t* m_Centerer = nullptr;
};

TEST_F(UICenterTest, CentringPicksTheNearestChildAgainstTheMomentumAndPagesByTheDragDistance)
{
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(0)) << "at start: the nearest";
    EXPECT_NE(m_View->onDragEnded, nullptr) << "the centerer takes over the view's drag end";
    Call_Game_CenterScrollViewOnChild_CenterOn_VornaEngine_Transform(m_Centerer, TransformOf(ObjectOf(m_Items[3])));
    EXPECT_FLOAT_EQ(Spring()->target.x, -600);
    EXPECT_FLOAT_EQ(Spring()->strength, 8) << "the pull strength";
    Settle();
    EXPECT_EQ(X(m_View), -600.0f);
    EXPECT_EQ(ClipOffset().x, 600.0f);

    // Moving left at 40 a frame: the picking point is 40 x 3.5 = 140 to the right, nearer item 4.
    Call_Game_ScrollView_set_liveMomentum_VornaEngine_Vector3(m_View, V3{-40, 0, 0});
    Call_Game_CenterScrollViewOnChild_Recenter(m_Centerer);
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(4));
    EXPECT_EQ(m_View->momentum.x, 0.0f) << "the momentum is taken";
    Settle();
    EXPECT_EQ(X(m_View), -800.0f);

    // Paging from item 4: a drag of +60 beyond a threshold of 50 goes back one; -60 cannot go past the last.
    m_Centerer->pageThreshold = 50;
    auto* touch = New_Game_UICamera_TouchState();
    auto recenterWith = [&](V2 totalDelta)
    {
        touch->totalDelta = totalDelta;
        Statics_Game_UICamera()->currentTouch = touch;
        Call_Game_CenterScrollViewOnChild_Recenter(m_Centerer);
        Statics_Game_UICamera()->currentTouch = nullptr;
    };
    recenterWith(V2{-60, 0});
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(4)) << "the last never pages on";
    recenterWith(V2{60, 30});
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(3));
    Settle();
    recenterWith(V2{0, 200});
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(3)) << "only x pages";

    // Half way between items 1 and 2: the lower index wins.
    Call_Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Wrap<VornaEngine_GameObject_t>(&ObjectOf(m_View)),
                                                                                   V3{-300, 0, 0}, 1000);
    Settle();
    EXPECT_EQ(X(m_View), -300.0f);
    Call_Game_CenterScrollViewOnChild_Recenter(m_Centerer);
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(1));
}

TEST_F(UICenterTest, ADragEndRecentresAndAClickCentresOnTheClickedItem)
{
    // Centred on item 0 the row (x from -90 to 890) leaves 60 units free on the left of the clip area, so
    // it lies beyond its limit and drags at half speed: 100 and 130 units of finger move it 50 and 65.
    Touch(kBegan, kCx, kCy);
    Touch(kMoved, kCx - 50, kCy);
    Touch(kMoved, kCx - 150, kCy);
    EXPECT_EQ(X(m_View), -50.0f);
    Touch(kMoved, kCx - 280, kCy);
    EXPECT_EQ(X(m_View), -115.0f);
    // The release recentres: items 0 and 1 now lie at -115 and 85 from the centre.
    Touch(kEnded, kCx - 280, kCy);
    EXPECT_EQ(m_View->momentum.x, 0.0f) << "taken by the centerer";
    EXPECT_FLOAT_EQ(Spring()->target.x, -200);
    Settle();
    EXPECT_EQ(X(m_View), -200.0f);
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(1));

    // The click centring component on item 2 centres item 2, clicked on its part inside the clip area
    // (it spans 110 to 290).
    auto* click = Add<Game_CenterScrollViewOnClick_t>(ObjectOf(m_Items[2]), "CenterScrollViewOnClick");
    Idle(1);
    Touch(kBegan, kCx + 130, kCy);
    Touch(kEnded, kCx + 130, kCy);
    EXPECT_EQ(click->centerer, m_Centerer);
    Settle();
    EXPECT_EQ(X(m_View), -400.0f);
    EXPECT_EQ(Call_Game_CenterScrollViewOnChild_get_centeredObject(m_Centerer), ItemObject(2));
}

TEST_F(UIScrollViewTest, TheSpringPanelRefreshesTheBarsOfItsView)
{
    ScrollRef sv = NewScrollView();
    GameObject& barObject = UIChild(V3{0, 300, 0});
    auto* bar = Add<Game_ProgressBar_t>(barObject, "ProgressBar");
    Call_Game_ProgressBar_set_fillWidget_Game_Widget(bar, NewQuad(barObject, m_Material, 2, V3{0, 0, 0}, 200, 20));
    sv->horizontalBar = bar;
    Item(ObjectOf(sv), V3{300, 0, 0}, 900, 200);
    Idle(2);
    EXPECT_EQ(Call_Game_ProgressBar_get_value(bar), 0.0f);
    auto* spring = Call_Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(
        Wrap<VornaEngine_GameObject_t>(&ObjectOf(sv)), V3{-600, 0, 0}, 1000);
    Idle(2);
    EXPECT_EQ(spring->scrollView, sv);
    EXPECT_NEAR(Call_Game_ProgressBar_get_value(bar), 1.0f, 1e-5f) << "at the right end";
}

} // namespace ui_scroll_view_tests

namespace ui_scroll_view_tests
{

TEST_F(UIScrollViewTest, AFeatheredEdgeCountsTowardsOverflowAndItemsRebindToTheListThatHoldsThem)
{
    ScrollRef a = NewScrollView(3, V4{0, 0, 300, 200});
    Call_Game_Panel_set_clipFeather_VornaEngine_Vector2(m_Panel, V2{4, 4});
    QuadRef item = Item(ObjectOf(a), V3{0, 0, 0}, 296, 196);
    Idle(2);
    // 296 + 2 x 4 = 304 > 300 wide; 196 + 8 = 204 > 200 tall.
    EXPECT_TRUE(Call_Game_ScrollView_get_overflowsHorizontally(a));
    EXPECT_TRUE(Call_Game_ScrollView_get_overflowsVertically(a));
    Call_Game_Widget_set_width_Int32(item, 290);
    a->boundsValid = false;
    EXPECT_FALSE(Call_Game_ScrollView_get_overflowsHorizontally(a));

    // The item moves to another view: its forwarder follows after the next release.
    PanelRef first = m_Panel;
    ScrollRef b = NewScrollView(2, V4{0, 0, 300, 200});
    auto* forward = reinterpret_cast<Game_DragScrollView_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Wrap<VornaEngine_GameObject_t>(&ObjectOf(item)), TypeOfIndex(zentu::gen::kType_Game_DragScrollView)));
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->scrollView, a);
    ObjectOf(item).GetTransform().SetParent(&ObjectOf(b).GetTransform());
    Call_Game_DragScrollView_OnPress_Boolean(forward, true);
    EXPECT_EQ(forward->scrollView, a) << "the press still goes to the view it was bound to";
    Call_Game_DragScrollView_OnPress_Boolean(forward, false);
    EXPECT_EQ(forward->scrollView, b);
    EXPECT_EQ(forward->boundScrollView, b);
    (void)first;
}

class UIDraggableCameraTest : public UIScrollTest
{
protected:
    // A camera like the event camera's (1024 x 768 of world around it) that drags over a 600 x 400 quad.
    Game_DraggableCamera_t* NewDraggable(bool withRoot)
    {
        GameObject& content = UIChild();
        NewQuad(content, m_Material, 1, V3{0, 0, 0}, 600, 400);
        m_CameraObject = &Place("dragged camera", V3{0, 0, -100});
        Camera& camera = AddNative<Camera>(*m_CameraObject);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kScreenH / 2);
        camera.SetDepth(-5);
        camera.SetCullingMask(0);
        return withRoot ? AddWithRoot(content) : Add<Game_DraggableCamera_t>(*m_CameraObject, "DraggableCamera");
    }
    Game_DraggableCamera_t* AddWithRoot(GameObject& content)
    {
        // The root is there before the wake-up, as the scene's field has it: the camera's object wakes after.
        m_CameraObject->Deactivate(kNormalDeactivate);
        auto* d = Add<Game_DraggableCamera_t>(*m_CameraObject, "DraggableCamera");
        d->boundsRoot = TransformOf(content);
        m_CameraObject->Activate();
        return d;
    }
    float X() { return Local(TransformOf(*m_CameraObject)).x; }
    GameObject* m_CameraObject = nullptr;
};

TEST_F(UIDraggableCameraTest, WithoutABoundsRootItComplainsAndTurnsOff)
{
    LogCapture log;
    auto* d = NewDraggable(false);
    EXPECT_TRUE(log.Contains("needs a bounds root")) << log.Text();
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(d));
}

TEST_F(UIDraggableCameraTest, TheFirstDragIsSwallowedAndTheViewKeepsTheContentInside)
{
    auto* d = NewDraggable(true);
    ASSERT_NE(d, nullptr);
    Idle(2);
    d->motionEffect = 0;
    Call_Game_DraggableCamera_Press_Boolean(d, true);
    Call_Game_DraggableCamera_Drag_VornaEngine_Vector2(d, V2{-40, 0});
    EXPECT_EQ(X(), 0.0f) << "the first drag of the press";
    Call_Game_DraggableCamera_Drag_VornaEngine_Vector2(d, V2{-100, 0});
    EXPECT_EQ(X(), 100.0f) << "against the finger";
    // 1000 further: the view [588, 1612] would lose the content [-300, 300]; it comes back 888 at once.
    Call_Game_DraggableCamera_Drag_VornaEngine_Vector2(d, V2{-1000, 0});
    EXPECT_NEAR(X(), 212.0f, 1e-3f);
    EXPECT_EQ(d->momentum.x, 0.0f);
    Call_Game_DraggableCamera_Press_Boolean(d, false);

    d->wheelFactor = 1;
    Call_Game_DraggableCamera_Scroll_Single(d, 1);
    Call_Game_DraggableCamera_Scroll_Single(d, -2);
    EXPECT_EQ(d->wheelMomentum, -2.0f) << "the other way cancels first";
}

} // namespace ui_scroll_view_tests
