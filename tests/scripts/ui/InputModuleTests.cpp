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
    EventSystemRef* system = NewEventSystem();
    GameObject& root = NewGameObject();
    GameObject& left = NewGameObject();
    GameObject& right = NewGameObject();
    left.GetTransform().SetParent(&root.GetTransform());
    right.GetTransform().SetParent(&root.GetTransform());
    AddRecorder(root, "root");
    AddRecorder(left, "left");
    AddRecorder(right, "right");
    GameObject& moduleHolder = NewGameObject();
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
