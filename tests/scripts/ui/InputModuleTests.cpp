// The input modules: the move-direction rule, the drag threshold, the common root and hover, and the
// standalone module's mouse and keyboard processing frame by frame on the input manager (a scripted ray
// caster puts the pointer over the test's object).
#include "tests/scripts/ui/EventSupportFixture.h"

namespace ui_input_module_tests
{
using namespace ui_event_test;
using Caster = UIFixtures_ScriptedRaycaster_t;
using Standalone = VornaEngine_EventSystems_StandaloneInputModule_t;

using InputModuleTest = UIEventTest;

// (x, y, dead zone) -> direction, worked out by hand: inside the zone None, the longer axis, a tie vertical.
TEST_F(InputModuleTest, TheMoveDirectionFollowsTheLongerAxisOutsideTheDeadZone)
{
    struct Row
    {
        float x, y, deadZone;
        int expected;
    };
    const Row rows[] = {{0.3f, 0.3f, 0.6f, 4}, {0.5f, 0.5f, 0.6f, 1},  {-0.7f, 0.2f, 0.6f, 0}, {0.7f, -0.2f, 0.6f, 2},
                        {0.1f, -0.9f, 0.6f, 3}, {0.0f, 0.0f, 0.0f, 3}, {-0.5f, -0.5f, 0.6f, 3}};
    for (const Row& row : rows)
        EXPECT_EQ(Call_VornaEngine_EventSystems_BaseInputModule_DetermineMoveDirection_Single_Single_Single(row.x, row.y, row.deadZone), row.expected)
            << row.x << ", " << row.y;
}

TEST_F(InputModuleTest, ADragStartsAtTheThresholdDistance)
{
    auto starts = [](float dx, float dy, bool useThreshold)
    {
        return Call_VornaEngine_EventSystems_PointerInputModule_ShouldStartDrag_VornaEngine_Vector2_VornaEngine_Vector2_Single_Boolean(
            VornaEngine_Vector2_t{10, 10}, VornaEngine_Vector2_t{10 + dx, 10 + dy}, 5.0f, useThreshold);
    };
    EXPECT_TRUE(starts(3, 4, true));
    EXPECT_FALSE(starts(3, 3.9f, true));
    EXPECT_TRUE(starts(0, 0, false));
}

// Hover from a child to its sibling: the shared parent gets neither; to nothing: exit up to the top.
TEST_F(InputModuleTest, HoverSendsExitAndEnterBelowTheCommonRoot)
{
    GameObject& moduleHolder = NewGameObject();
    EventSystemRef* system = NewEventSystem(&moduleHolder);
    GameObject& root = NewGameObject();
    GameObject& left = NewGameObject();
    GameObject& right = NewGameObject();
    left.GetTransform().SetParent(&root.GetTransform());
    right.GetTransform().SetParent(&root.GetTransform());
    AddRecorder(root, "root");
    AddRecorder(left, "left");
    AddRecorder(right, "right");
    auto* module = AddEventScript<VornaEngine_EventSystems_BaseInputModule_t>(moduleHolder, "TouchInputModule");
    Frame();
    TakeCalls();
    PointerRecord* record = NewPointer(system);
    EXPECT_EQ(Call_VornaEngine_EventSystems_BaseInputModule_FindCommonRoot_VornaEngine_GameObject_VornaEngine_GameObject(Go(left), Go(right)), Go(root));
    auto hover = [&](GameObject* to)
    {
        Call_VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(
            module, record, to ? Go(*to) : nullptr);
        return TakeCalls();
    };
    EXPECT_EQ(hover(&left), (Calls{"left:PointerEnter", "root:PointerEnter"}));
    EXPECT_EQ(hover(&right), (Calls{"left:PointerExit", "right:PointerEnter"}));
    EXPECT_EQ(hover(&right), Calls{});
    EXPECT_EQ(hover(nullptr), (Calls{"right:PointerExit", "root:PointerExit"}));
}

// The touch module's press and release in one frame over an object: the hover enters with the press and
// leaves with the release (to the nearest exit handler), around down, up and click.
TEST_F(InputModuleTest, ATouchTapEntersPressesClicksAndLeaves)
{
    GameObject& holder = NewGameObject();
    EventSystemRef* system = NewEventSystem(&holder);
    GameObject& target = NewGameObject();
    AddRecorder(target, "t");
    auto* module = AddEventScript<VornaEngine_EventSystems_TouchInputModule_t>(holder, "TouchInputModule");
    Frame();
    TakeCalls();
    PointerRecord* record = NewPointer(system);
    record->m_PointerCurrentRaycast.m_GameObject = Go(target);
    Call_VornaEngine_EventSystems_TouchInputModule_ProcessTouchPress_VornaEngine_EventSystems_PointerEventData_Boolean_Boolean(module, record, true, true);
    EXPECT_EQ(TakeCalls(), (Calls{"t:PointerEnter", "t:PointerDown", "t:InitializePotentialDrag", "t:PointerUp", "t:PointerClick", "t:PointerExit"}));
    EXPECT_EQ(record->m_PointerEnter, nullptr);
    EXPECT_EQ(record->m_ClickCount, 1);
}

// A finger first seen moving counts as pressed and starts with no movement; its end is a release with the
// movement since the last sighting.
TEST_F(InputModuleTest, AFingerFirstSeenMovingIsAPress)
{
    GameObject& holder = NewGameObject();
    NewEventSystem(&holder);
    auto* module = AddEventScript<VornaEngine_EventSystems_TouchInputModule_t>(holder, "TouchInputModule");
    Frame();
    VornaEngine_Touch_t touch{};
    touch.m_FingerId = 3;
    touch.m_Position = VornaEngine_Vector2_t{40, 50};
    touch.m_Phase = 1;
    bool pressed = false, released = true;
    PointerRecord* record = Call_VornaEngine_EventSystems_PointerInputModule_GetTouchPointerEventData_VornaEngine_Touch_BooleanRef_BooleanRef(
        module, touch, &pressed, &released);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(released);
    EXPECT_EQ(record->m_PointerId, 3);
    EXPECT_EQ(record->m_Delta.x, 0.0f);
    touch.m_Position = VornaEngine_Vector2_t{46, 42};
    touch.m_Phase = 3;
    EXPECT_EQ(Call_VornaEngine_EventSystems_PointerInputModule_GetTouchPointerEventData_VornaEngine_Touch_BooleanRef_BooleanRef(module, touch, &pressed, &released),
              record);
    EXPECT_FALSE(pressed);
    EXPECT_TRUE(released);
    EXPECT_EQ(record->m_Delta.x, 6.0f);
    EXPECT_EQ(record->m_Delta.y, -8.0f);
    EXPECT_EQ(Call_VornaEngine_EventSystems_PointerInputModule_GetLastPointerEventData_Int32(module, 4), nullptr);
    EXPECT_FALSE(CallVirtual_VornaEngine_EventSystems_BaseInputModule_IsPointerOverGameObject_Int32(module, -1));
}

class StandaloneModuleTest : public UIEventTest
{
protected:
    void SetUp() override
    {
        UIEventTest::SetUp();
        GameObject& holder = NewGameObject();
        system = NewEventSystem(&holder);
        module = Wrap<Standalone>(AddLibraryScript(holder, "StandaloneInputModule", "VornaEngine.EventSystems"));
        Call_VornaEngine_EventSystems_StandaloneInputModule_set_allowActivationOnMobileDevice_Boolean(module, true);
        caster = Wrap<Caster>(AddScript(NewGameObject(), "ScriptedRaycaster"));
        target = &NewGameObject();
        target->SetName("target");
        AddRecorder(*target, "t");
        caster->m_Hit = Go(*target);
        // The first move activates the module; the second creates the mouse records.
        Step(100, 100, false);
        Step(102, 100, false);
        TakeCalls();
    }
    Calls Step(float x, float y, bool held, std::initializer_list<int> keys = {}, float scroll = 0)
    {
        InputFrame(x, y, held, keys);
        m_Input->m_Input.m_ScrollDelta[1] = scroll;
        return Frame();
    }
    EventSystemRef* system = nullptr;
    Standalone* module = nullptr;
    Caster* caster = nullptr;
    GameObject* target = nullptr;
};

TEST_F(StandaloneModuleTest, AMouseClickGivesEnterDownUpClickInThatOrder)
{
    EXPECT_EQ(Step(104, 100, false), Calls{"t:PointerEnter"});
    EXPECT_EQ(Step(104, 100, true), (Calls{"t:PointerDown", "t:InitializePotentialDrag"}));
    EXPECT_EQ(Step(104, 100, false), (Calls{"t:PointerUp", "t:PointerClick"}));
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_IsPointerOverGameObject(system), true);
}

// Moving 16 pixels with the button held starts the drag (threshold 5); the release over the object still
// clicks it, then ends the drag.
TEST_F(StandaloneModuleTest, ADragBeginsPastTheThresholdAndEndsWithTheRelease)
{
    Step(104, 100, false);
    Step(104, 100, true);
    EXPECT_EQ(Step(107, 100, true), Calls{});
    EXPECT_EQ(Step(120, 100, true), (Calls{"t:BeginDrag", "t:Drag"}));
    EXPECT_EQ(Step(125, 100, true), Calls{"t:Drag"});
    EXPECT_EQ(Step(125, 100, false), (Calls{"t:PointerUp", "t:PointerClick", "t:EndDrag"}));
}

TEST_F(StandaloneModuleTest, TheWheelScrollsTheObjectUnderThePointer)
{
    Step(104, 100, false);
    EXPECT_EQ(Step(104, 100, false, {}, 1.0f), Calls{"t:Scroll"});
}

// A press here and a release with the pointer gone: no click, and the hover leaves the object.
TEST_F(StandaloneModuleTest, AReleaseOffTheObjectDoesNotClick)
{
    Step(104, 100, false);
    Step(104, 100, true);
    caster->m_Hit = nullptr;
    EXPECT_EQ(Step(104, 100, false), (Calls{"t:PointerUp", "t:PointerExit"}));
}

// Holding the right arrow: a move on the press frame, then again once 0.1 s of unscaled time has passed.
TEST_F(StandaloneModuleTest, AHeldDirectionMovesAtOnceThenRepeats)
{
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, Go(*target));
    TakeCalls();
    const int right = KeyCodeFromName("right");
    auto moves = [](const Calls& calls)
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call == "t:Move";
        return n;
    };
    EXPECT_EQ(moves(Step(102, 100, false, {right})), 1);
    int later = 0;
    for (int frame = 0; frame < 3; ++frame)
        later += moves(Step(102, 100, false, {right}));
    EXPECT_EQ(later, 0);
    for (int frame = 0; frame < 3; ++frame)
        later += moves(Step(102, 100, false, {right}));
    EXPECT_EQ(later, 1);
    Step(102, 100, false);
    EXPECT_EQ(moves(Step(102, 100, false, {right})), 1);
}

// The submit key reaches the selection; a module activated with nothing selected selects the first one.
TEST_F(StandaloneModuleTest, SubmitGoesToTheSelection)
{
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, Go(*target));
    TakeCalls();
    const Calls calls = Step(102, 100, false, {KeyCodeFromName("return")});
    EXPECT_NE(std::find(calls.begin(), calls.end(), "t:Submit"), calls.end());
    EXPECT_EQ(calls.front(), "t:UpdateSelected");
}

} // namespace ui_input_module_tests
