// The value controls' tests: an event system and an overlay canvas, rectangles placed in it, value
// listeners that write "<label>:<value>" to the call record, and pointer records at screen points.
#pragma once

#include "tests/scripts/ui/EventSupportFixture.h"

// Gives a control's test a canvas to stand on and turns the control's value events into text it
// can compare. Place makes a rectangle, AddControl puts a library script on it, and ListenToFlag
// or ListenToNumber joins its event to a new listener; PointerAt and Move then make the records a
// test hands to the control. SetUp must have run first, since these helpers share the system and
// the canvas rectangle it makes. NewToggle combines the steps for toggles.
class UIControlTest : public UIEventTest
{
protected:
    using Vec2 = VornaEngine_Vector2_t;
    using Listener = UIFixtures_ValueListener_t;

    void SetUp() override
    {
        UIEventTest::SetUp();
        system = NewEventSystem();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
    }
    // A w x h rectangle centred at (x, y) in its parent (the canvas unless given).
    RectTransform& Place(const char* name, float x, float y, float w, float h, RectTransform* parent = nullptr)
    {
        RectTransform& rect = NewRect(name, parent ? parent : canvasRect);
        Vec2 size{w, h}, position{x, y};
        Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(ui_test::Wrap<VornaEngine_RectTransform_t>(&rect), size);
        Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(ui_test::Wrap<VornaEngine_RectTransform_t>(&rect), position);
        return rect;
    }
    static VornaEngine_RectTransform_t* R(RectTransform& rect) { return ui_test::Wrap<VornaEngine_RectTransform_t>(&rect); }
    // T and className must name the same script class; nothing in this method compares them.
    template <typename T>
    T* AddControl(RectTransform& rect, const char* className)
    {
        return ui_test::Wrap<T>(AddLibraryScript(*rect.GetGameObjectPtr(), className));
    }
    Listener* NewListener(const char* label)
    {
        // Each listener sits on a game object of its own, apart from the control it hears.
        auto* listener = ui_test::Wrap<Listener>(AddScript(NewGameObject(), "ValueListener"));
        listener->m_Label = ui_test::S(label);
        return listener;
    }
    // The delegate constructors take their method as an IntPtr, so the method found by its token
    // is passed as a bare pointer value.
    static intptr_t Method(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }
    // The listener hears the toggle event as "<label>:on" or "<label>:off".
    void ListenToFlag(VornaEngine_Events_VornaEvent_1_Boolean_t* event, const char* label)
    {
        // The delegate pairs the listener with a method pointer that carries no signature, so the
        // token must name a method taking the event's argument type, here Boolean.
        Call_VornaEngine_Events_VornaEvent_1_Boolean_AddListener_VornaEngine_Events_VornaAction_1_T0(
            event, New_VornaEngine_Events_VornaAction_1_Boolean_Object_IntPtr(reinterpret_cast<zentu::vm::ManagedObject*>(NewListener(label)),
                                                                              Method(zentu::gen::kToken_UIFixtures_ValueListener_Flag_Boolean)));
    }
    // The listener hears a number event as "<label>:<value>".
    void ListenToNumber(VornaEngine_Events_VornaEvent_1_Single_t* event, const char* label)
    {
        Call_VornaEngine_Events_VornaEvent_1_Single_AddListener_VornaEngine_Events_VornaAction_1_T0(
            event, New_VornaEngine_Events_VornaAction_1_Single_Object_IntPtr(reinterpret_cast<zentu::vm::ManagedObject*>(NewListener(label)),
                                                                             Method(zentu::gen::kToken_UIFixtures_ValueListener_Number_Single)));
    }
    // A record of the button at the screen point.
    ui_event_test::PointerRecord* PointerAt(float x, float y, int button = 0)
    {
        // Only the position and button are set here; other values a control reads from the record,
        // such as a pressed object, are the test's to fill in.
        ui_event_test::PointerRecord* record = NewPointer(system);
        record->m_Position = Vec2{x, y};
        record->m_Button = button;
        return record;
    }
    ui_event_test::AxisRecord* Move(int direction)
    {
        auto* record = New_VornaEngine_EventSystems_AxisEventData_VornaEngine_EventSystems_EventSystem(system);
        record->m_MoveDir = direction;
        return record;
    }
    // One string for all four anchor values: min (0, 0) and max (0.5, 1) give "0 0 - 0.5 1".
    static std::string Anchors(VornaEngine_RectTransform_t* rect)
    {
        const Vec2 min = Call_VornaEngine_RectTransform_get_anchorMin(rect), max = Call_VornaEngine_RectTransform_get_anchorMax(rect);
        auto text = [](float v) {
            char buffer[32];
            // to_chars writes the shortest text that reads back as the same float and adds no
            // terminating zero, so the returned end pointer bounds the string.
            return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
        };
        return text(min.x) + " " + text(min.y) + " - " + text(max.x) + " " + text(max.y);
    }

    ui_event_test::EventSystemRef* system = nullptr;
    RectTransform* canvasRect = nullptr;

    // ---- for the ToggleTest tests ----
    using ToggleRef = VornaEngine_UI_Toggle_t;
    using GroupRef = VornaEngine_UI_ToggleGroup_t;
    using PointerRecord = ui_event_test::PointerRecord;
    ToggleRef* NewToggle(const char* name, float y, GroupRef* group = nullptr)
    {
        // All toggles share x 0 and a height of 20, so their y values must differ by at least 20
        // to keep them apart: y 0 spans -10 to 10, y 30 spans 20 to 40.
        RectTransform& rect = Place(name, 0, y, 100, 20);
        AddNative<CanvasRenderer>(*rect.GetGameObjectPtr());
        AddScript(*rect.GetGameObjectPtr(), "PlainGraphic");
        auto* toggle = AddControl<ToggleRef>(rect, "Toggle");
        // The name is also the listener's label, so toggle "a" records "a:on". Listening starts
        // before the group is set, so a value event raised by joining the group is recorded too.
        ListenToFlag(toggle->m_OnValueChanged, name);
        if (group != nullptr)
            Call_VornaEngine_UI_Toggle_set_group_VornaEngine_UI_ToggleGroup(toggle, group);
        return toggle;
    }
    GroupRef* NewGroup(bool allowSwitchOff)
    {
        auto* group = ui_test::Wrap<GroupRef>(AddLibraryScript(NewGameObject(), "ToggleGroup"));
        Call_VornaEngine_UI_ToggleGroup_set_allowSwitchOff_Boolean(group, allowSwitchOff);
        return group;
    }
    static void Click(ToggleRef* toggle, PointerRecord* record)
    {
        // The handler is called directly, not through ExecuteEvents, so the delivery's skipping of
        // disabled handlers does not apply here.
        Call_VornaEngine_UI_Toggle_OnPointerClick_VornaEngine_EventSystems_PointerEventData(toggle, record);
    }
    static bool On(ToggleRef* toggle) { return Call_VornaEngine_UI_Toggle_get_isOn(toggle); }
    // The names of the members that are on, in the group's sequence.
    static std::vector<std::string> OnMembers(GroupRef* group)
    {
        std::vector<std::string> names;
        auto* sequence = reinterpret_cast<VornaEngine_UI_OnMembersSequence_t*>(Call_VornaEngine_UI_ToggleGroup_OnMembers(group));
        // The guard ends a sequence that never finishes; it also means that at most 16 names are
        // returned. Current is read only after MoveNext has returned true.
        for (int guard = 0; guard < 16 && Call_VornaEngine_UI_OnMembersSequence_MoveNext(sequence); ++guard)
            names.push_back(ui_test::Utf8(Call_VornaEngine_Object_get_name(Call_VornaEngine_UI_OnMembersSequence_get_Current(sequence))));
        return names;
    }
};
