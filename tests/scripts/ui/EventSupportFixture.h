// The event tests' fixture: an input manager the tests press keys and move the mouse on, the event
// system's objects as script components, recorders that write "<label>:<event>" to the call record, and
// the generic ExecuteEvents methods called through their instances' records.
#pragma once

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_event_test
{
using namespace ui_test;
using GameObjectRef = VornaEngine_GameObject_t;
using EventSystemRef = VornaEngine_EventSystems_EventSystem_t;
using EventRecord = VornaEngine_EventSystems_BaseEventData_t;
using PointerRecord = VornaEngine_EventSystems_PointerEventData_t;
using AxisRecord = VornaEngine_EventSystems_AxisEventData_t;
using HitRecord = VornaEngine_EventSystems_RaycastResult_t;
using Recorder = UIFixtures_EventRecorder_t;
using EventFunction = VornaEngine_EventSystems_EventFunction_1_Object_t;
} // namespace ui_event_test

class UIEventTest : public UIScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIScriptTest::RegisterExtraClasses();
        RegisterClass_InputManager();
    }
    void SetUp() override
    {
        UIScriptTest::SetUp();
        m_Input = static_cast<InputManager*>(CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
    }
    void TearDown() override
    {
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
        UIScriptTest::TearDown();
    }

    static ui_event_test::GameObjectRef* Go(GameObject& g) { return ui_test::Wrap<ui_event_test::GameObjectRef>(&g); }
    static ui_event_test::GameObjectRef* Go(RectTransform& r) { return Go(*r.GetGameObjectPtr()); }

    // A recorder on the object, writing "<label>:<Event>".
    ui_event_test::Recorder* AddRecorder(GameObject& holder, const char* label)
    {
        auto* recorder = ui_test::Wrap<ui_event_test::Recorder>(AddScript(holder, "EventRecorder"));
        recorder->m_Label = ui_test::S(label);
        return recorder;
    }
    template <typename T = VornaEngine_EventSystems_UIBehaviour_t>
    T* AddEventScript(GameObject& holder, const char* className)
    {
        return ui_test::Wrap<T>(AddLibraryScript(holder, className, "VornaEngine.EventSystems"));
    }
    // An event system, on its own object unless given one.
    ui_event_test::EventSystemRef* NewEventSystem(GameObject* holder = nullptr)
    {
        GameObject& on = holder ? *holder : NewGameObject();
        return AddEventScript<ui_event_test::EventSystemRef>(on, "EventSystem");
    }
    static ui_event_test::PointerRecord* NewPointer(ui_event_test::EventSystemRef* system)
    {
        return New_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_EventSystem(system);
    }

    // The generic methods through the records of their instances (the static generic bodies take the record).
    static bool ExecuteClick(ui_event_test::GameObjectRef* target, ui_event_test::EventRecord* record)
    {
        return VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_Object(
            target, record, reinterpret_cast<ui_event_test::EventFunction*>(Call_VornaEngine_EventSystems_ExecuteEvents_get_pointerClickHandler()),
            zentu::vm::ZentuMethodFromToken(
                zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_VornaEngine_EventSystems_IPointerClickHandler));
    }
    static ui_event_test::GameObjectRef* ExecuteClickUp(ui_event_test::GameObjectRef* root, ui_event_test::EventRecord* record)
    {
        return VornaEngine_EventSystems_ExecuteEvents_ExecuteHierarchy_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_Object(
            root, record, reinterpret_cast<ui_event_test::EventFunction*>(Call_VornaEngine_EventSystems_ExecuteEvents_get_pointerClickHandler()),
            zentu::vm::ZentuMethodFromToken(
                zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_ExecuteHierarchy_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_VornaEngine_EventSystems_IPointerClickHandler));
    }
    static ui_event_test::GameObjectRef* ClickHandlerOf(ui_event_test::GameObjectRef* root)
    {
        return VornaEngine_EventSystems_ExecuteEvents_GetEventHandler_VornaEngine_GameObject_Object(
            root, zentu::vm::ZentuMethodFromToken(
                      zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_GetEventHandler_VornaEngine_GameObject_VornaEngine_EventSystems_IPointerClickHandler));
    }

    // A new input frame: the mouse at (x, y) with the left button held or not, keys held as given.
    void InputFrame(float x, float y, bool leftHeld, std::initializer_list<int> heldKeys = {})
    {
        m_Input->EndFrame();
        m_Input->m_Input.m_MousePosition[0] = x;
        m_Input->m_Input.m_MousePosition[1] = y;
        m_Input->SetKeyPressed(kMouseButtonKeyBase, leftHeld);
        const std::vector<int> held(heldKeys.begin(), heldKeys.end());
        for (int key : m_HeldKeys)
            if (std::find(held.begin(), held.end(), key) == held.end())
                m_Input->SetKeyPressed(key, false);
        for (int key : held)
            if (std::find(m_HeldKeys.begin(), m_HeldKeys.end(), key) == m_HeldKeys.end())
                m_Input->SetKeyPressed(key, true);
        m_HeldKeys = held;
        m_Input->BeginFrame();
    }

    InputManager* m_Input = nullptr;
    std::vector<int> m_HeldKeys;
};
