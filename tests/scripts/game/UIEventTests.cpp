// The event camera end to end: mouse and touch input frames reach the object under the pointer with the
// messages of a hover, press, click, double click, selection, drag and drop in their order, thresholds
// decide between click and drag, missing receivers and the observer, the selection's end-of-frame
// announcement, keys to the selection, the camera list and the hit test's choice among cameras, depths
// and clipped panels.
#include "UIEventFixture.h"

namespace ui_event_test
{
namespace
{

// Two boxes side by side across the screen's middle: A over x 412..512, B over 512..612.
constexpr float kAx = 462, kBx = 562, kY = 384;

TEST_F(UIEventTest, AMouseClickHoversPressesSelectsAndClicksThenASecondClickIsADoubleClick)
{
    Box("A", kAx, kY);
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnHover True"}));
    EXPECT_EQ(Mouse(kAx, kY, true), (Lines{"A OnPress True"}));
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnPress False", "A OnHover True", "A OnSelect True", "A OnClick"}));
    // Within 0.35 s of the first click (two frames of 0.02 s): a double click; the selection stays.
    EXPECT_EQ(Mouse(kAx, kY, true), (Lines{"A OnPress True"}));
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnPress False", "A OnHover True", "A OnClick", "A OnDoubleClick"}));
    // Leaving the box: hover false; the object is still the selection.
    EXPECT_EQ(Mouse(900, 700, false), (Lines{"A OnHover False"}));
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Call_Game_UICamera_get_selectedObject())), "A");
}

TEST_F(UIEventTest, AMousePressThatMovesBelowTheDragThresholdIsAClickAndOneBeyondItDrags)
{
    Box("A", kAx, kY);
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    TakeLines();
    // 3 pixels: below the mouse drag threshold of 4, no drag; released, a click.
    EXPECT_EQ(Mouse(kAx + 3, kY, true), Lines{});
    EXPECT_EQ(Mouse(kAx + 3, kY, false), (Lines{"A OnPress False", "A OnHover True", "A OnSelect True", "A OnClick"}));

    // A second later (no double click), 6 pixels in two steps: the drag starts on the frame the total
    // passes 4, with the whole movement.
    Now() += 1.0;
    Mouse(kAx, kY, true);
    TakeLines();
    EXPECT_EQ(Mouse(kAx + 2, kY, true), Lines{});
    EXPECT_EQ(Mouse(kAx + 6, kY, true), (Lines{"A OnDragStart", "A OnDragOver A", "A OnDrag (6.0, 0.0)"}));
    EXPECT_EQ(Mouse(kAx + 8, kY, true), (Lines{"A OnDrag (2.0, 0.0)"}));
    // Released on the pressed object within the click threshold (10): drag end, then a click.
    EXPECT_EQ(Mouse(kAx + 8, kY, false),
              (Lines{"A OnDragOut A", "A OnDragEnd", "A OnPress False", "A OnHover True", "A OnClick"}));
}

TEST_F(UIEventTest, AMouseDragOntoAnotherObjectEndsInADropThere)
{
    Box("A", kAx, kY);
    Box("B", kBx, kY);
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    TakeLines();
    EXPECT_EQ(Mouse(kAx + 6, kY, true), (Lines{"A OnDragStart", "A OnDragOver A", "A OnDrag (6.0, 0.0)"}));
    // Hover does not change while the button is held.
    EXPECT_EQ(Mouse(kBx, kY, true), (Lines{"A OnDragOut A", "B OnDragOver A", "A OnDrag (94.0, 0.0)"}));
    EXPECT_EQ(Mouse(kBx, kY, false),
              (Lines{"B OnDragOut A", "A OnDragEnd", "A OnPress False", "B OnHover True", "B OnDrop A"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), nullptr) << "a drop selects nothing";
    // The next frame the mouse rests over B: no further hover message.
    EXPECT_EQ(Mouse(kBx, kY, false), Lines{});
}

TEST_F(UIEventTest, TouchesTapClickDragDropAndLeaveThePressedObject)
{
    Box("A", kAx, kY);
    Box("B", kBx, kY);
    // A tap that moves 30 pixels (below 40) and ends over the pressed object: a click, no hover.
    EXPECT_EQ(Fingers({Finger(3, kBegan, kAx - 20, kY)}), (Lines{"A OnPress True"}));
    EXPECT_EQ(Fingers({Finger(3, kMoved, kAx + 10, kY)}), Lines{});
    EXPECT_EQ(Fingers({Finger(3, kEnded, kAx + 10, kY)}), (Lines{"A OnPress False", "A OnSelect True", "A OnClick"}));
    EXPECT_EQ(Call_Game_UICamera_get_activeTouchCount(), 0);

    // 45 pixels on A (past the touch threshold of 40), then lifted over B: a drop on B.
    EXPECT_EQ(Fingers({Finger(4, kBegan, kAx - 40, kY)}), (Lines{"A OnPress True"}));
    EXPECT_EQ(Call_Game_UICamera_get_activeTouchCount(), 1);
    EXPECT_EQ(Fingers({Finger(4, kMoved, kAx + 5, kY)}), (Lines{"A OnDragStart", "A OnDragOver A", "A OnDrag (45.0, 0.0)"}));
    EXPECT_EQ(Call_Game_UICamera_get_activeDragCount(), 1);
    EXPECT_EQ(Fingers({Finger(4, kEnded, kBx, kY)}),
              (Lines{"A OnDragOut A", "B OnDragOver A", "A OnDrag (95.0, 0.0)", "B OnDragOut A", "A OnDragEnd",
                     "A OnPress False", "B OnDrop A"}));
    EXPECT_EQ(Call_Game_UICamera_get_activeDragCount(), 0);
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Statics_Game_UICamera()->hoverTarget)), "B");

    // Leaving the pressed object after 10 pixels starts the drag at once with the whole movement.
    Fingers({Finger(5, kBegan, 505, kY)});
    TakeLines();
    EXPECT_EQ(Fingers({Finger(5, kMoved, 515, kY)}),
              (Lines{"A OnDragStart", "A OnDragOver A", "A OnDragOut A", "B OnDragOver A", "A OnDrag (10.0, 0.0)"}));
    // Back onto A and lifted there: the touch moved 10 pixels in all, below the click threshold of 40, and
    // ends on the pressed object: a click after the drag's end.
    EXPECT_EQ(Fingers({Finger(5, kEnded, 505, kY)}),
              (Lines{"B OnDragOut A", "A OnDragOver A", "A OnDrag (-10.0, 0.0)", "A OnDragOut A", "A OnDragEnd",
                     "A OnPress False", "A OnClick"}));
}

TEST_F(UIEventTest, ADragBeyondTheClickThresholdReleasedOnThePressedObjectSelectsButDoesNotClick)
{
    Box("A", kAx, kY);
    Fingers({Finger(1, kBegan, kAx - 45, kY)});
    Fingers({Finger(1, kMoved, kAx + 45, kY)});
    TakeLines();
    EXPECT_EQ(Fingers({Finger(1, kEnded, kAx + 45, kY)}),
              (Lines{"A OnDragOut A", "A OnDragEnd", "A OnPress False", "A OnSelect True"}));
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Call_Game_UICamera_get_selectedObject())), "A");
}

TEST_F(UIEventTest, ATouchFirstSeenMovingIsAPressAndATapCountAboveOneMakesADoubleClick)
{
    Box("A", kAx, kY);
    EXPECT_EQ(Fingers({Finger(7, kMoved, kAx, kY)}), (Lines{"A OnPress True"}));
    EXPECT_EQ(Fingers({Finger(7, kEnded, kAx, kY, 2)}),
              (Lines{"A OnPress False", "A OnSelect True", "A OnClick", "A OnDoubleClick"}));
}

TEST_F(UIEventTest, WithoutMultiTouchOnlyTheFirstFingerCountsAsTouchOne)
{
    Box("A", kAx, kY);
    Box("B", kBx, kY);
    EventsOf(*m_Eye)->allowMultiTouch = false;
    EXPECT_EQ(Fingers({Finger(8, kBegan, kBx, kY), Finger(9, kBegan, kAx, kY)}), (Lines{"B OnPress True"}));
    Game_UICamera_TouchState_t* one = Call_Game_UICamera_GetTouch_Int32(1);
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(one->pressedTarget)), "B");
    EXPECT_EQ(Fingers({Finger(8, kEnded, kBx, kY), Finger(9, kEnded, kAx, kY)}),
              (Lines{"B OnPress False", "B OnSelect True", "B OnClick"}));
}

TEST_F(UIEventTest, ObjectsWithoutReceiversTheFallbackAndTheObserver)
{
    Box("silent", kAx, kY, 100, 100, 0, false);
    {
        LogCapture log;
        EXPECT_EQ(Fingers({Finger(1, kBegan, kAx, kY)}), Lines{});
        EXPECT_EQ(Fingers({Finger(1, kEnded, kAx, kY)}), Lines{});
        EXPECT_EQ(log.Text(), "");
    }
    // Nothing under the finger: the fallback target gets the messages; the observer a copy of each.
    GameObject& fallback = Place("fallback", V3{0, 0, 500});
    AddScript(fallback, "EventLogger");
    GameObject& observer = Place("observer", V3{0, 0, 500});
    AddScript(observer, "EventLogger");
    Statics_Game_UICamera()->fallbackTarget = G(fallback);
    Statics_Game_UICamera()->eventObserver = G(observer);
    // The press away from the selection (the silent box) clears it: the observer hears that too.
    EXPECT_EQ(Fingers({Finger(2, kBegan, 900, 700)}),
              (Lines{"fallback OnPress True", "observer OnPress True", "observer OnSelect False"}));
    EXPECT_EQ(Fingers({Finger(2, kEnded, 900, 700)}),
              (Lines{"fallback OnPress False", "observer OnPress False", "fallback OnSelect True", "observer OnSelect True",
                     "fallback OnClick", "observer OnClick"}));
    // The observer as the target hears the message once.
    Call_Game_UICamera_Notify_VornaEngine_GameObject_String_Object(G(observer), Str("OnClick"), nullptr);
    EXPECT_EQ(TakeLines(), (Lines{"observer OnClick"}));
    // Without a fallback the observer is the target.
    Statics_Game_UICamera()->fallbackTarget = nullptr;
    EXPECT_EQ(Fingers({Finger(3, kBegan, 900, 700)}),
              (Lines{"observer OnPress True", "fallback OnSelect False", "observer OnSelect False"}));
}

TEST_F(UIEventTest, TheSelectionChangesAtTheEndOfTheFrameAndIsAnnouncedOnce)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& b = Box("B", kBx, kY);
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(b));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), nullptr) << "pending until the end of the frame";
    Frame();
    EXPECT_EQ(TakeLines(), (Lines{"B OnSelect True"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), G(b));

    // A while B is selected: B hears false at once; A twice in one frame is announced once.
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(a));
    EXPECT_EQ(TakeLines(), (Lines{"B OnSelect False"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), nullptr);
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(a));
    EXPECT_EQ(TakeLines(), Lines{});
    Frame();
    EXPECT_EQ(TakeLines(), (Lines{"A OnSelect True"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), G(a));

    // Scheme highlights: the controller scheme highlights the selection, touch nothing.
    Statics_Game_UICamera()->currentScheme = 2;
    EXPECT_TRUE(Call_Game_UICamera_IsHighlighted_VornaEngine_GameObject(G(a)));
    Statics_Game_UICamera()->currentScheme = 1;
    EXPECT_FALSE(Call_Game_UICamera_IsHighlighted_VornaEngine_GameObject(G(a)));
}

// A press held while the game selects another object (the title's name field takes the selection when its
// panel shows): the release moves the selection to the pressed object, and the object selected meanwhile hears
// that it lost it, before the pressed one hears that it has it. Both ways of holding, a finger and the mouse.
TEST_F(UIEventTest, AReleaseTakesTheSelectionFromAnObjectSelectedWhileThePressWasHeld)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& b = Box("B", kBx, kY);
    EXPECT_EQ(Fingers({Finger(1, kBegan, kAx, kY)}), (Lines{"A OnPress True"}));
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(b));
    EXPECT_EQ(Fingers({Finger(1, kStationary, kAx, kY)}), (Lines{"B OnSelect True"}));
    EXPECT_EQ(Fingers({Finger(1, kEnded, kAx, kY)}),
              (Lines{"A OnPress False", "B OnSelect False", "A OnSelect True", "A OnClick"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), G(a));

    EventsOf(*m_Eye)->useTouch = false;
    Mouse(kBx, kY, false);
    TakeLines();
    EXPECT_EQ(Mouse(kBx, kY, true), (Lines{"B OnPress True", "A OnSelect False"}));
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(a));
    EXPECT_EQ(Mouse(kBx, kY, true), (Lines{"A OnSelect True"}));
    EXPECT_EQ(Mouse(kBx, kY, false),
              (Lines{"B OnPress False", "B OnHover True", "A OnSelect False", "B OnSelect True", "B OnClick"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), G(b));
}

TEST_F(UIEventTest, KeysGoToTheSelection)
{
    EventCameraRef events = EventsOf(*m_Eye);
    events->useMouse = false;
    GameObject& a = Box("A", kAx, kY);
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(a));
    Frame();
    TakeLines();

    struct Case
    {
        std::vector<int> keys;
        const char* typed;
        Lines heard;
    };
    const Case cases[] = {
        {{273}, "", {"A OnKey 273"}},              // up arrow
        {{115}, "", {"A OnKey 274"}},              // S: down
        {{100}, "", {"A OnKey 275"}},              // D: right
        {{276}, "", {"A OnKey 276"}},              // left arrow
        {{9}, "", {"A OnKey 9"}},                  // Tab
        {{27}, "", {"A OnKey 27"}},                // Escape
        {{331}, "", {"A OnKey 27"}},               // the second cancel key sends Escape too
        {{}, "hi", {"A OnInput hi"}},              // typed text
        {{127}, "", {"A OnInput \x7f"}},           // Delete types its control character
        {{273, 275}, "", {"A OnKey 273", "A OnKey 275"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Keys(c.keys, c.typed), c.heard) << (c.keys.empty() ? -1 : c.keys[0]);
        Keys({});
    }

    // Return presses and releases the selection as a click of the controller.
    EXPECT_EQ(Keys({13}), (Lines{"A OnPress True"}));
    EXPECT_EQ(Keys({}), (Lines{"A OnPress False", "A OnClick"}));

    // With the mouse in use a cancel key clears the selection instead, so no OnKey reaches it.
    events->useMouse = true;
    EXPECT_EQ(Keys({27}), (Lines{"A OnSelect False"}));
    EXPECT_EQ(Call_Game_UICamera_get_selectedObject(), nullptr);
}

TEST_F(UIEventTest, AHeldControllerAxisRepeatsEveryQuarterSecondAndTheWheelScrollsTheHoveredObject)
{
    GameObject& a = Box("A", kAx, kY);
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(G(a));
    Frame();
    TakeLines();
    // The stick's y axis of joystick 1 at -0.838: the inverted "Vertical" axis reads 0.8 past its dead zone
    // of 0.19 ((0.838 - 0.19) / 0.81).
    m_Input->m_Input.SetJoystickAxisValue(1, 1, -0.838f);
    std::vector<int> fired;
    for (int i = 0; i < 30; ++i)
        for (const std::string& line : Keys({}))
        {
            EXPECT_EQ(line, "A OnKey 273");
            fired.push_back(i);
        }
    // Frames 0.02 s apart: the first at once, then the first frame past 0.25 s after the last one.
    EXPECT_EQ(fired, (std::vector<int>{0, 13, 26}));
    // At 0.7 ((0.757 - 0.19) / 0.81) nothing.
    m_Input->m_Input.SetJoystickAxisValue(1, 1, -0.757f);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Keys({}), Lines{}) << i;
    m_Input->m_Input.SetJoystickAxisValue(1, 1, 0);

    // The wheel: three steps of the scroll axis (0.1 each) to the object the mouse hovers.
    EventsOf(*m_Eye)->useTouch = false;
    Mouse(kAx, kY, false);
    TakeLines();
    m_Scroll = 3;
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnScroll 0.3"}));
    EXPECT_EQ(Mouse(kAx, kY, false), Lines{});
}

TEST_F(UIEventTest, TheLeftButtonCanBeProcessedAsTouchOne)
{
    Box("A", kAx, kY);
    EventCameraRef events = EventsOf(*m_Eye);
    events->useMouse = false;
    events->useTouch = false;
    Statics_Game_UICamera()->currentScheme = 1;
    // Untouched button: nothing happens.
    Input({}, kAx, kY, false);
    Call_Game_UICamera_ProcessMouseAsTouch(events);
    EXPECT_EQ(TakeLines(), Lines{});
    Input({}, kAx, kY, true);
    Call_Game_UICamera_ProcessMouseAsTouch(events);
    EXPECT_EQ(TakeLines(), (Lines{"A OnPress True"}));
    EXPECT_EQ(Statics_Game_UICamera()->currentTouchId, 1);
    Input({}, kAx + 2, kY, false);
    Call_Game_UICamera_ProcessMouseAsTouch(events);
    EXPECT_EQ(TakeLines(), (Lines{"A OnPress False", "A OnSelect True", "A OnClick"}));
    EXPECT_EQ(Statics_Game_UICamera()->currentTouch, nullptr);
}

TEST_F(UIEventTest, TheScreenResizeHandlerRunsOnceInThePrimaryCamerasUpdate)
{
    // A second event camera below the first: only the primary one runs the frame's work.
    NewEventCamera("lower", -1);
    GameObject& holder = Place("resize", V3{0, 0, 500});
    auto* logger = Add<Game_EventLogger_t>(holder, "EventLogger");
    auto* s = Statics_Game_UICamera();
    s->onScreenResize = Handler<Game_UICamera_ScreenResizeHandler_t>(zentu::gen::kType_Game_UICamera_ScreenResizeHandler, logger,
                                                                      "OnClick");
    Frame();
    EXPECT_EQ(TakeLines(), Lines{});
    UITestScreen::Width() = 800;
    Frame();
    EXPECT_EQ(TakeLines(), (Lines{"resize OnClick"}));
    EXPECT_EQ(s->lastScreenWidth, 800);
    EXPECT_EQ(s->lastScreenHeight, 768);
    Frame();
    EXPECT_EQ(TakeLines(), Lines{});
}

} // namespace
} // namespace ui_event_test
