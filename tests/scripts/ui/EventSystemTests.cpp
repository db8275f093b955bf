// The event system: which system is current, the module ticks and activation, the selection with its
// re-entrance guard, and the order of ray-cast hits; and the event records' own rules.
#include "tests/scripts/ui/EventSupportFixture.h"

namespace ui_event_system_tests
{
using namespace ui_event_test;
using Module = UIFixtures_ScriptedModule_t;
using Caster = UIFixtures_ScriptedRaycaster_t;

class EventSystemTest : public UIEventTest
{
protected:
    Module* AddModule(GameObject& holder, const char* label, bool supported, bool willing)
    {
        auto* module = Wrap<Module>(AddScript(holder, "ScriptedModule"));
        module->m_Label = S(label);
        module->m_Supported = supported;
        module->m_Willing = willing;
        return module;
    }
    static EventSystemRef* Current() { return Call_VornaEngine_EventSystems_EventSystem_get_current(); }
    // The frame's calls without the ticks, which every frame has.
    Calls FrameWithoutTicks()
    {
        Calls kept;
        for (const std::string& call : Frame())
            if (call.find(":update") == std::string::npos)
                kept.push_back(call);
        return kept;
    }
};

TEST_F(EventSystemTest, TheFirstEnabledSystemStaysCurrentUntilItIsDisabled)
{
    EventSystemRef* first = NewEventSystem();
    EventSystemRef* second = NewEventSystem();
    Frame();
    EXPECT_EQ(Current(), first);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(first, false);
    Frame();
    EXPECT_EQ(Current(), nullptr);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(second, false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(second, true);
    Frame();
    EXPECT_EQ(Current(), second);
}

// Ticks go to every module; the first supported and willing one is activated and processes from the
// next frame; a newly willing earlier module takes over, and neither processes in that frame.
TEST_F(EventSystemTest, ModulesAreActivatedAFrameBeforeTheyProcess)
{
    GameObject& holder = NewGameObject();
    NewEventSystem(&holder);
    Module* a = AddModule(holder, "a", true, false);
    AddModule(holder, "b", true, true);
    EXPECT_EQ(Frame(), (Calls{"a:update", "b:update", "b:activate"}));
    EXPECT_EQ(FrameWithoutTicks(), Calls{"b:process"});
    a->m_Willing = true;
    EXPECT_EQ(FrameWithoutTicks(), (Calls{"b:deactivate", "a:activate"}));
    EXPECT_EQ(FrameWithoutTicks(), Calls{"a:process"});
}

// With no willing module the first supported one is activated and then processes every frame.
TEST_F(EventSystemTest, WithoutAWillingModuleTheFirstSupportedOneIsTaken)
{
    GameObject& holder = NewGameObject();
    NewEventSystem(&holder);
    AddModule(holder, "unsupported", false, true);
    AddModule(holder, "idle", true, false);
    EXPECT_EQ(FrameWithoutTicks(), Calls{"idle:activate"});
    EXPECT_EQ(FrameWithoutTicks(), Calls{"idle:process"});
    EXPECT_EQ(FrameWithoutTicks(), Calls{"idle:process"});
}

TEST_F(EventSystemTest, SelectionSendsDeselectThenSelectAndNothingForTheSameObject)
{
    EventSystemRef* system = NewEventSystem();
    GameObject& a = NewGameObject();
    GameObject& b = NewGameObject();
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    Frame();
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, Go(a));
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, Go(a));
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, Go(b));
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"a:Select", "a:Deselect", "b:Select", "b:Deselect"}));
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), nullptr);
}

// A select handler that selects something else is refused with an error; the selection stays its own.
TEST_F(EventSystemTest, ASelectionChangeFromASelectHandlerIsRefused)
{
    EventSystemRef* system = NewEventSystem();
    GameObject& a = NewGameObject();
    a.SetName("first");
    GameObject& b = NewGameObject();
    b.SetName("other");
    AddRecorder(a, "a")->m_SelectOnSelect = Go(b);
    Frame();
    LogCapture log;
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject(system, Go(a));
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), Go(a));
    EXPECT_EQ(log.Count("Attempting to select other (VornaEngine.GameObject) while already selecting an object."), 1) << log.Text();
    EXPECT_FALSE(Call_VornaEngine_EventSystems_EventSystem_get_alreadySelecting(system));
}

// Hits of a deeper camera first; then priorities of different ray casters; then sorting values, depth,
// distance and index. Each row: the two hits' differing values and which one must come first.
TEST_F(EventSystemTest, RayCastHitsAreOrderedByTheirKeys)
{
    NewEventSystem();
    GameObject& cameras = NewGameObject();
    Caster* near = Wrap<Caster>(AddScript(cameras, "ScriptedRaycaster"));
    Caster* far = Wrap<Caster>(AddScript(NewGameObject(), "ScriptedRaycaster"));
    Frame();
    auto hit = [](Caster* module, int layer, int order, int depth, float distance, float index)
    {
        HitRecord h{};
        h.module = reinterpret_cast<VornaEngine_EventSystems_BaseRaycaster_t*>(module);
        h.sortingLayer = layer;
        h.sortingOrder = order;
        h.depth = depth;
        h.distance = distance;
        h.index = index;
        return h;
    };
    auto compare = [](HitRecord a, HitRecord b)
    { return Call_VornaEngine_EventSystems_EventSystem_RaycastComparer_VornaEngine_EventSystems_RaycastResult_VornaEngine_EventSystems_RaycastResult(a, b); };
    // Same ray caster: sorting layer, then order, then depth (greater first), distance, index (smaller first).
    EXPECT_EQ(compare(hit(near, 2, 0, 0, 9, 9), hit(near, 1, 5, 5, 0, 0)), -1);
    EXPECT_EQ(compare(hit(near, 1, 0, 9, 0, 0), hit(near, 1, 1, 0, 9, 9)), 1);
    EXPECT_EQ(compare(hit(near, 1, 1, 3, 9, 9), hit(near, 1, 1, 2, 0, 0)), -1);
    EXPECT_EQ(compare(hit(near, 1, 1, 2, 1, 9), hit(near, 1, 1, 2, 2, 0)), -1);
    EXPECT_EQ(compare(hit(near, 1, 1, 2, 2, 3), hit(near, 1, 1, 2, 2, 1)), 1);
    EXPECT_EQ(compare(hit(near, 1, 1, 2, 2, 3), hit(near, 1, 1, 2, 2, 3)), 0);
    // Different ray casters without cameras: the sort priority, then the render priority decide first.
    near->m_SortOrder = 1;
    far->m_SortOrder = 0;
    EXPECT_EQ(compare(hit(near, 0, 0, 0, 5, 0), hit(far, 9, 9, 9, 0, 0)), -1);
    far->m_SortOrder = 1;
    far->m_RenderOrder = 3;
    near->m_RenderOrder = 2;
    EXPECT_EQ(compare(hit(near, 0, 0, 0, 0, 0), hit(far, 0, 0, 0, 5, 5)), 1);
}

TEST_F(EventSystemTest, ARaycasterEnabledTwiceIsListedOnce)
{
    GameObject& holder = NewGameObject();
    Caster* caster = Wrap<Caster>(AddScript(holder, "ScriptedRaycaster"));
    Frame();
    Call_VornaEngine_EventSystems_RaycasterManager_AddRaycaster_VornaEngine_EventSystems_BaseRaycaster(caster);
    auto* list = Call_VornaEngine_EventSystems_RaycasterManager_GetRaycasters();
    EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_get_Count(list), 1);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(caster, false);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_get_Count(list), 0);
}

TEST_F(EventSystemTest, ThePressPropertyRemembersThePreviousPress)
{
    EventSystemRef* system = NewEventSystem();
    PointerRecord* record = NewPointer(system);
    GameObject& a = NewGameObject();
    GameObject& b = NewGameObject();
    Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, Go(a));
    Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, Go(b));
    Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, Go(b));
    EXPECT_EQ(Call_VornaEngine_EventSystems_PointerEventData_get_lastPress(record), Go(a));
    Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, nullptr);
    EXPECT_EQ(Call_VornaEngine_EventSystems_PointerEventData_get_lastPress(record), Go(b));
    EXPECT_EQ(record->m_PointerId, -1);
    EXPECT_TRUE(record->m_UseDragThreshold);
}

TEST_F(EventSystemTest, AClearedHitPointsUpAndAHitOnADestroyedObjectIsNotValid)
{
    GameObject& holder = NewGameObject();
    Caster* caster = Wrap<Caster>(AddScript(holder, "ScriptedRaycaster"));
    GameObject& target = NewGameObject();
    HitRecord hit{};
    EXPECT_EQ(hit.worldNormal.y, 0.0f);
    Call_VornaEngine_EventSystems_RaycastResult_Clear(&hit);
    EXPECT_EQ(hit.worldNormal.x, 0.0f);
    EXPECT_EQ(hit.worldNormal.y, 1.0f);
    EXPECT_EQ(hit.worldNormal.z, 0.0f);
    hit.module = reinterpret_cast<VornaEngine_EventSystems_BaseRaycaster_t*>(caster);
    hit.m_GameObject = Go(target);
    EXPECT_TRUE(Call_VornaEngine_EventSystems_RaycastResult_get_isValid(&hit));
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Go(target));
    EXPECT_FALSE(Call_VornaEngine_EventSystems_RaycastResult_get_isValid(&hit));
}

} // namespace ui_event_system_tests
