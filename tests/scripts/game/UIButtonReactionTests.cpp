// The button reactions through the event camera: scale, offset and rotation tweened with the sine in-out
// easing against values worked out here, snapping back when disabled; the activation on click; the
// message senders (children with the sender, the argument list, the held repeat); the event trigger's
// lists in the order of the messages with EventTrigger.current, and the forwarding of events.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UIInteractionFixture.h"

namespace ui_button_reaction_tests
{
using namespace ui_interaction_test;
using GO = VornaEngine_GameObject_t;
using Quaternion = VornaEngine_Quaternion_t;

constexpr float kAx = 462, kBx = 562, kY = 384;
constexpr double kPi = 3.14159265358979323846;

// The sine in-out easing of factor f, written out: f - sin(2 pi f) / (2 pi).
float SineInOut(float f) { return float(f - std::sin(2 * kPi * f) / (2 * kPi)); }

class UIButtonReactionTest : public UIInteractionTest
{
protected:
    V3 ScaleOf(GameObject& g) { return Call_VornaEngine_Transform_get_localScale(TransformOf(g)); }
    V3 PositionOf(GameObject& g) { return Call_VornaEngine_Transform_get_localPosition(TransformOf(g)); }
    void Rest(float x, float y, bool held, int frames)
    {
        for (int i = 0; i < frames; ++i)
            Mouse(x, y, held);
    }
};

// ButtonScale with its defaults: 1.1 while hovered, 1.05 while pressed, each over 0.2 s with the sine
// in-out easing, starting from the scale it has.
TEST_F(UIButtonReactionTest, ScaleGrowsOnHoverAndPressWithSineEasing)
{
    GameObject& a = Box("A", kAx, kY);
    auto* scale = Add<Game_ButtonScale_t>(a, "ButtonScale");
    Frame(); // Start takes the rest scale
    EXPECT_TRUE(scale->initialized);
    Mouse(kAx, kY, false);
    // The new tween stepped once in the frame that made it, then 0.1 more each frame.
    for (int k = 2; k <= 5; ++k)
    {
        Mouse(kAx, kY, false);
        EXPECT_NEAR(ScaleOf(a).x, 1.0f + 0.1f * SineInOut(0.1f * k), 2e-5f) << k;
        EXPECT_NEAR(ScaleOf(a).z, 1.0f + 0.1f * SineInOut(0.1f * k), 2e-5f) << k;
    }
    Rest(kAx, kY, false, 8);
    EXPECT_NEAR(ScaleOf(a).x, 1.1f, 1e-5f);
    Mouse(kAx, kY, true);
    Rest(kAx, kY, true, 11);
    EXPECT_NEAR(ScaleOf(a).y, 1.05f, 1e-5f);
    // Released under the mouse: highlighted again.
    Mouse(kAx, kY, false);
    Rest(kAx, kY, false, 11);
    EXPECT_NEAR(ScaleOf(a).x, 1.1f, 1e-5f);
    Mouse(900, 700, false);
    Rest(900, 700, false, 11);
    EXPECT_NEAR(ScaleOf(a).x, 1.0f, 1e-5f);
}

// ButtonOffset with its defaults: hover changes nothing, a press moves by (2, -2, 0); disabling the
// component snaps the target back to where it rested at once.
TEST_F(UIButtonReactionTest, OffsetMovesWhilePressedAndSnapsBackWhenDisabled)
{
    GameObject& a = Box("A", kAx, kY);
    auto* offset = Add<Game_ButtonOffset_t>(a, "ButtonOffset");
    Frame();
    const V3 rest = PositionOf(a);
    Mouse(kAx, kY, false);
    Rest(kAx, kY, false, 12);
    EXPECT_NEAR(PositionOf(a).x, rest.x, 1e-4f);
    EXPECT_NEAR(PositionOf(a).y, rest.y, 1e-4f);
    Mouse(kAx, kY, true);
    Rest(kAx, kY, true, 4);
    // The finished tween, switched on during the press frame's input, steps from the next frame: four of 0.1.
    EXPECT_NEAR(PositionOf(a).x, rest.x + 2 * SineInOut(0.4f), 1e-4f);
    EXPECT_NEAR(PositionOf(a).y, rest.y - 2 * SineInOut(0.4f), 1e-4f);
    Rest(kAx, kY, true, 7);
    EXPECT_NEAR(PositionOf(a).x, rest.x + 2, 1e-4f);
    EXPECT_NEAR(PositionOf(a).y, rest.y - 2, 1e-4f);
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    Rest(kAx, kY, true, 3); // part of the way down again
    SetOn(offset, false);
    EXPECT_NEAR(PositionOf(a).x, rest.x, 1e-4f);
    EXPECT_NEAR(PositionOf(a).y, rest.y, 1e-4f);
    auto* tween = Call_VornaEngine_GameObject_GetComponent_System_Type(G(a), TypeOfIndex(zentu::gen::kType_Game_TweenPosition));
    EXPECT_FALSE(On(tween));
    Rest(kAx, kY, true, 3);
    EXPECT_NEAR(PositionOf(a).y, rest.y, 1e-4f) << "a disabled reaction ignores the press";
}

// ButtonRotation: the rest rotation times the rotation of the pressed Euler angles.
TEST_F(UIButtonReactionTest, RotationTurnsByThePressedAngles)
{
    GameObject& a = Box("A", kAx, kY);
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(TransformOf(a), Quaternion{0, 0, 0, 1});
    auto* rotation = Add<Game_ButtonRotation_t>(a, "ButtonRotation");
    rotation->pressedValue = V3{0, 0, 90};
    Frame();
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    Rest(kAx, kY, true, 12);
    const Quaternion q = Call_VornaEngine_Transform_get_localRotation(TransformOf(a));
    const float half = float(std::sqrt(0.5));
    EXPECT_NEAR(std::fabs(q.z), half, 1e-4f);
    EXPECT_NEAR(std::fabs(q.w), half, 1e-4f);
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
}

// ButtonActivate switches its target's branch on click, enabled or not.
TEST_F(UIButtonReactionTest, ActivateSwitchesTheTargetOnClick)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& panel = NewGameObject();
    auto* activate = Add<Game_ButtonActivate_t>(a, "ButtonActivate");
    activate->activateTarget = G(panel);
    activate->activeState = false;
    SetOn(activate, false);
    Frame();
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    EXPECT_FALSE(panel.IsActive());
}

// ButtonMessage to the children: the receiver and its active descendants each get the sender object.
TEST_F(UIButtonReactionTest, MessageToChildrenSendsTheSenderToEveryActiveDescendant)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& r = Place("R", V3{0, 0, 500});
    AddScript(r, "EventLogger");
    GameObject& c1 = Child(&r);
    c1.SetName("C1");
    AddScript(c1, "EventLogger");
    GameObject& c2 = Child(&r);
    c2.SetName("C2");
    AddScript(c2, "EventLogger");
    c2.SetActive(false);
    auto* message = Add<Game_ButtonMessage_t>(a, "ButtonMessage");
    message->messageReceiver = G(r);
    message->messageName = Str("OnDrop");
    message->sendToChildren = true;
    Frame();
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    EXPECT_EQ(Mouse(kAx, kY, false),
              (Lines{"A OnPress False", "A OnHover True", "A OnSelect True", "A OnClick", "R OnDrop A", "C1 OnDrop A"}));
}

// Without children: one list of the sender, the first number, the text and the other numbers; the tooltip
// kind has no fourth number.
TEST_F(UIButtonReactionTest, MessageSendsItsArgumentListOnItsEvent)
{
    GameObject& a = Box("A", kAx, kY);
    Probe* probe = NewProbe("got");
    auto* message = Add<Game_ButtonMessage_t>(a, "ButtonMessage");
    message->messageReceiver = Wrap<GO>(&ObjectOf(probe));
    message->messageName = Str("Receive");
    message->firingEvent = 1; // MouseOver
    message->intArg1 = 11;
    message->intArg2 = 22;
    message->intArg3 = 33;
    message->intArg4 = 44;
    message->textArg = Str("word");
    Frame();
    Mouse(kAx, kY, false);
    EXPECT_EQ(Journal(), "got ");
    auto* list = reinterpret_cast<System_Collections_ArrayList_t*>(probe->received);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Call_System_Collections_ArrayList_get_Count(list), 6);
    auto item = [&](int32_t i) { return CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i); };
    EXPECT_EQ(reinterpret_cast<GO*>(item(0)), G(a));
    EXPECT_EQ(tween::Unbox<int32_t>(item(1), zentu::gen::kType_System_Int32), 11);
    EXPECT_EQ(Text(reinterpret_cast<zentu::vm::ManagedString*>(item(2))), "word");
    EXPECT_EQ(tween::Unbox<int32_t>(item(3), zentu::gen::kType_System_Int32), 22);
    EXPECT_EQ(tween::Unbox<int32_t>(item(4), zentu::gen::kType_System_Int32), 33);
    EXPECT_EQ(tween::Unbox<int32_t>(item(5), zentu::gen::kType_System_Int32), 44);
    // A click does not fire a MouseOver sender; leaving does not either.
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    Mouse(900, 700, false);
    EXPECT_EQ(Journal(), "got ");
    // An empty message name sends nothing.
    message->messageName = Str("");
    Mouse(kAx, kY, false);
    EXPECT_EQ(Journal(), "");
}

// SlotButton: a touch sends its method name to its target with [its object, code, text, value2..4]; without a
// target it sends nothing and raises nothing.
TEST_F(UIButtonReactionTest, SlotButtonSendsItsCodeAndValuesToItsTarget)
{
    GameObject& a = Box("A", kAx, kY);
    Probe* probe = NewProbe("slot");
    auto* slot = Add<Game_SlotButton_t>(a, "SlotButton");
    slot->target = Wrap<GO>(&ObjectOf(probe));
    slot->functionName = Str("Receive");
    slot->buttonCode = 137;
    slot->text = Str("On");
    slot->value2 = 501;
    slot->value3 = 7;
    slot->value4 = -2;
    Frame();
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    EXPECT_EQ(probe->calls, 1);
    auto* list = reinterpret_cast<System_Collections_ArrayList_t*>(probe->received);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Call_System_Collections_ArrayList_get_Count(list), 6);
    auto item = [&](int32_t i) { return CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i); };
    EXPECT_EQ(reinterpret_cast<GO*>(item(0)), G(a));
    EXPECT_EQ(tween::Unbox<int32_t>(item(1), zentu::gen::kType_System_Int32), 137);
    EXPECT_EQ(Text(reinterpret_cast<zentu::vm::ManagedString*>(item(2))), "On");
    EXPECT_EQ(tween::Unbox<int32_t>(item(3), zentu::gen::kType_System_Int32), 501);
    EXPECT_EQ(tween::Unbox<int32_t>(item(4), zentu::gen::kType_System_Int32), 7);
    EXPECT_EQ(tween::Unbox<int32_t>(item(5), zentu::gen::kType_System_Int32), -2);

    slot->target = nullptr;
    LogCapture log;
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(log.Text(), "");
}

// The tooltip kind sends while a press is held, every frame its timer passes 0.25 s of scaled time; the
// timer gathers before the press, so the first send comes in the first frame of the hold.
TEST_F(UIButtonReactionTest, MessageTooltipRepeatsWhileHeld)
{
    GameObject& a = Box("A", kAx, kY);
    Probe* probe = NewProbe("tip");
    auto* tip = Add<Game_ButtonMessageTooltip_t>(a, "ButtonMessageTooltip");
    tip->messageReceiver = Wrap<GO>(&ObjectOf(probe));
    tip->messageName = Str("Receive");
    Rest(kAx, kY, false, 20); // 0.4 s gathered
    EXPECT_EQ(probe->calls, 0);
    // Frame 0 is the press itself: its update runs after the event camera's.
    std::vector<int> sends;
    for (int frame = 0; frame < 50; ++frame)
    {
        const int before = probe->calls;
        Mouse(kAx, kY, true);
        if (probe->calls != before)
            sends.push_back(frame);
    }
    // 0.02 s frames: a send whenever 13 frames (0.26 s) have gathered since the last one.
    EXPECT_EQ(sends, (std::vector<int>{0, 13, 26, 39}));
    auto* list = reinterpret_cast<System_Collections_ArrayList_t*>(probe->received);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Call_System_Collections_ArrayList_get_Count(list), 5);
    const int held = probe->calls;
    Mouse(kAx, kY, false);
    Rest(kAx, kY, false, 20);
    EXPECT_EQ(probe->calls, held) << "released";

    // With Release as its event the timer never runs, so nothing is ever sent.
    tip->firingEvent = 4;
    tip->holdTimer = 0;
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    Rest(kAx, kY, false, 30);
    EXPECT_EQ(probe->calls, held);
}

// The event trigger's lists follow the messages in order, with the trigger published while each runs.
TEST_F(UIButtonReactionTest, EventTriggerRunsItsListsInTheOrderOfTheMessages)
{
    GameObject& a = Box("A", kAx, kY);
    Box("B", kBx, kY);
    auto* trigger = Add<Game_EventTrigger_t>(a, "EventTrigger");
    SetOn(trigger, false); // its handlers do not look at the enabled flag
    struct Entry
    {
        System_Collections_Generic_List_1_Game_EventDelegate_t* list;
        const char* label;
    };
    std::vector<Probe*> probes;
    for (Entry e : {Entry{trigger->onHoverIn, "in"}, Entry{trigger->onHoverOut, "out"}, Entry{trigger->onPress, "press"},
                    Entry{trigger->onRelease, "release"}, Entry{trigger->onSelect, "select"}, Entry{trigger->onDeselect, "deselect"},
                    Entry{trigger->onClick, "click"}, Entry{trigger->onDoubleClick, "double"}})
    {
        probes.push_back(NewProbe(e.label));
        AddCall(e.list, probes.back());
    }
    Frame();
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    EXPECT_EQ(Journal(), "in press release in select click ");
    Mouse(kAx, kY, true);
    Mouse(kAx, kY, false);
    EXPECT_EQ(Journal(), "press release in click double ");
    Mouse(kBx, kY, false);
    EXPECT_EQ(Journal(), "out ");
    // Clicking B moves the selection: A hears the deselection.
    Mouse(kBx, kY, true);
    EXPECT_EQ(Journal(), "deselect ");
    for (Probe* p : probes)
        EXPECT_EQ(p->seenTrigger, trigger) << Text(p->label);
    EXPECT_EQ(Statics_Game_EventTrigger()->current, nullptr);
}

// Forwarding: the chosen messages reach the target with their argument, after the source's own; the
// observer hears each message once.
TEST_F(UIButtonReactionTest, ForwardEventsResendsChosenMessagesWithTheirArguments)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& b = Box("B", kBx, kY);
    GameObject& t = Place("T", V3{0, 0, 500});
    AddScript(t, "EventLogger");
    auto* forward = Add<Game_ForwardEvents_t>(a, "ForwardEvents");
    forward->forwardTarget = G(t);
    forward->forwardHover = forward->forwardPress = forward->forwardClick = forward->forwardDoubleClick = true;
    forward->forwardSelect = forward->forwardDrag = forward->forwardDrop = forward->forwardScroll = true;
    GameObject& o = Place("O", V3{0, 0, 600});
    AddScript(o, "EventLogger");
    Statics_Game_UICamera()->eventObserver = G(o);
    Frame();
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnHover True", "T OnHover True", "O OnHover True"}));
    EXPECT_EQ(Mouse(kAx, kY, true), (Lines{"A OnPress True", "T OnPress True", "O OnPress True"}));
    Now() += 1.0;
    Statics_Game_UICamera()->eventObserver = nullptr;
    TakeLines();
    Mouse(kAx, kY, false);
    TakeLines();
    // A drag from B dropped on A: the drop carries B, unchanged.
    Mouse(kBx, kY, false);
    Mouse(kBx, kY, true);
    Mouse(kBx + 6, kY, true);
    Mouse(kAx, kY, true);
    TakeLines();
    const Lines drop = Mouse(kAx, kY, false);
    EXPECT_NE(std::find(drop.begin(), drop.end(), "A OnDrop B"), drop.end());
    EXPECT_NE(std::find(drop.begin(), drop.end(), "T OnDrop B"), drop.end());
    // A drag on A itself: the delta reaches the target.
    Mouse(kAx, kY, true);
    TakeLines();
    const Lines drag = Mouse(kAx + 6, kY, true);
    EXPECT_NE(std::find(drag.begin(), drag.end(), "T OnDrag (6.0, 0.0)"), drag.end());
    (void)b;

    // With no target nothing is forwarded and nothing fails.
    forward->forwardTarget = nullptr;
    const Lines alone = Mouse(kAx + 12, kY, true);
    for (const std::string& line : alone)
        EXPECT_NE(line.rfind("T ", 0), 0u) << line;
    // A flag left off forwards nothing: input text is not chosen.
    forward->forwardTarget = G(t);
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(G(a), Str("OnInput"), reinterpret_cast<zentu::vm::ManagedObject*>(Str("x")), 1);
    EXPECT_EQ(TakeLines(), (Lines{"A OnInput x"}));
}

} // namespace ui_button_reaction_tests
