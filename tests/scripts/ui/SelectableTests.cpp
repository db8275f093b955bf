// The selectable and the button: the colour of each state on the target graphic, interactability and
// canvas-group gating, the navigation search, the click and submit of the button with its timed pressed
// look, and the event trigger's entries.
#include "Runtime/UI/CanvasGroup.h"
#include "tests/scripts/ui/EventSupportFixture.h"

namespace ui_selectable_tests
{
using namespace ui_event_test;
using SelectableRef = VornaEngine_UI_Selectable_t;
using ButtonRef = VornaEngine_UI_Button_t;
using Listener = UIFixtures_ClickListener_t;
using ColorValue = VornaEngine_Color_t;

class SelectableTest : public UIEventTest
{
protected:
    void SetUp() override
    {
        UIEventTest::SetUp();
        system = NewEventSystem();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
    }
    // A 100 x 40 control at (x, y) in the canvas with a canvas renderer and a plain graphic as its target.
    template <typename T = SelectableRef>
    T* NewControl(const char* name, float x, float y, const char* className = "Selectable")
    {
        RectTransform& rect = NewRect(name, canvasRect);
        VornaEngine_Vector2_t size{100, 40}, position{x, y};
        Call_VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(Wrap<VornaEngine_RectTransform_t>(&rect), &size);
        Call_VornaEngine_RectTransform_INTERNAL_set_anchoredPosition_VornaEngine_Vector2Ref(Wrap<VornaEngine_RectTransform_t>(&rect), &position);
        renderers[name] = &AddNative<CanvasRenderer>(*rect.GetGameObjectPtr());
        AddScript(*rect.GetGameObjectPtr(), "PlainGraphic");
        return Wrap<T>(AddLibraryScript(*rect.GetGameObjectPtr(), className));
    }
    PointerRecord* Pointer(int button = 0)
    {
        PointerRecord* record = NewPointer(system);
        record->m_Button = button;
        return record;
    }
    static intptr_t Method(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }
    static GameObjectRef* ObjectOf(void* component) { return Call_VornaEngine_Component_get_gameObject(static_cast<VornaEngine_Component_t*>(component)); }
    // The renderer's colour as 8-bit channels, rounded.
    std::string Shown(const char* name)
    {
        const ColorRGBAf c = renderers[name]->GetColor();
        auto channel = [](float v) { return std::to_string(static_cast<int>(v * 255.0f + 0.5f)); };
        return channel(c.r) + " " + channel(c.g) + " " + channel(c.b) + " " + channel(c.a);
    }

    EventSystemRef* system = nullptr;
    RectTransform* canvasRect = nullptr;
    std::map<std::string, CanvasRenderer*> renderers;
};

// Enter fades to the highlighted colour over 0.1 s; a left press to the pressed one and selects the
// control; a press of another button changes nothing.
TEST_F(SelectableTest, EachStateShowsItsColourOnTheTarget)
{
    SelectableRef* control = NewControl("a", 0, 0);
    Frame();
    EXPECT_EQ(Shown("a"), "255 255 255 255");
    Call_VornaEngine_UI_Selectable_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(control, Pointer());
    Frame();
    EXPECT_NE(Shown("a"), "245 245 245 255");
    Frames(6);
    EXPECT_EQ(Shown("a"), "245 245 245 255");
    Call_VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(control, Pointer(1));
    Frames(7);
    EXPECT_EQ(Shown("a"), "245 245 245 255");
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), nullptr);
    Call_VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(control, Pointer(0));
    Frames(7);
    EXPECT_EQ(Shown("a"), "200 200 200 255");
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), ObjectOf(control));
}

// The tint is multiplied, alpha included; a control that may not be interacted with shows Disabled.
TEST_F(SelectableTest, TheMultiplierAndTheDisabledState)
{
    SelectableRef* control = NewControl("a", 0, 0);
    VornaEngine_UI_TransitionColors_t colors = Call_VornaEngine_UI_TransitionColors_get_defaultColors();
    colors.m_NormalColor = ColorValue{0.2f, 0.4f, 0.1f, 0.5f};
    colors.m_ColorMultiplier = 2.0f;
    colors.m_FadeDuration = 0.0f;
    Call_VornaEngine_UI_Selectable_set_colors_VornaEngine_UI_TransitionColors(control, colors);
    Frame();
    EXPECT_EQ(Shown("a"), "102 204 51 255");
    Call_VornaEngine_UI_Selectable_set_interactable_Boolean(control, false);
    Frame();
    EXPECT_EQ(Shown("a"), "400 400 400 256");  // (200, 200, 200, 128) doubled: the tint is not clamped
}

// A canvas group that forbids interaction above the control: Disabled at its default colour.
TEST_F(SelectableTest, ACanvasGroupAboveCanForbidInteraction)
{
    SelectableRef* control = NewControl("a", 0, 0);
    CanvasGroup& group = AddNative<CanvasGroup>(*canvasRect->GetGameObjectPtr());
    Frame();
    group.SetInteractable(false);
    CallVirtual_VornaEngine_EventSystems_UIBehaviour_OnCanvasGroupChanged(control);
    Frames(8);
    EXPECT_FALSE(CallVirtual_VornaEngine_UI_Selectable_IsInteractable(control));
    EXPECT_EQ(Shown("a"), "200 200 200 128");
    group.SetInteractable(true);
    group.SetIgnoreParentGroups(true);
    CallVirtual_VornaEngine_EventSystems_UIBehaviour_OnCanvasGroupChanged(control);
    EXPECT_TRUE(CallVirtual_VornaEngine_UI_Selectable_IsInteractable(control));
}

// a at the origin, b 150 to the right, c 100 below, d far to the right and a little up: right finds b
// (nearer and better aligned than d), down finds c, left nothing.
TEST_F(SelectableTest, AutomaticNavigationFindsTheBestScoredNeighbour)
{
    SelectableRef* a = NewControl("a", 0, 0);
    SelectableRef* b = NewControl("b", 150, 0);
    SelectableRef* c = NewControl("c", 0, -100);
    NewControl("d", 400, 20);
    Frame();
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourRight(a), b);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourDown(a), c);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourLeft(a), nullptr);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourUp(c), a);
    // Vertical only: no left or right neighbour; explicit: the given one, here none.
    VornaEngine_UI_Navigation_t navigation = Call_VornaEngine_UI_Selectable_get_navigation(a);
    navigation.m_Mode = 2;
    Call_VornaEngine_UI_Selectable_set_navigation_VornaEngine_UI_Navigation(a, navigation);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourRight(a), nullptr);
    navigation.m_Mode = 4;
    navigation.m_SelectOnDown = b;
    Call_VornaEngine_UI_Selectable_set_navigation_VornaEngine_UI_Navigation(a, navigation);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourDown(a), b);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Selectable_FindNeighbourRight(a), nullptr);
}

TEST_F(SelectableTest, AMoveEventSelectsTheNeighbour)
{
    SelectableRef* a = NewControl("a", 0, 0);
    SelectableRef* b = NewControl("b", 150, 0);
    Frame();
    Call_VornaEngine_UI_Selectable_Select(a);
    AxisRecord* move = New_VornaEngine_EventSystems_AxisEventData_VornaEngine_EventSystems_EventSystem(system);
    move->m_MoveDir = 2;
    Call_VornaEngine_UI_Selectable_OnMove_VornaEngine_EventSystems_AxisEventData(a, move);
    EXPECT_EQ(Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(system), ObjectOf(b));
    Frames(7);
    EXPECT_EQ(Shown("a"), "255 255 255 255");
    EXPECT_EQ(Shown("b"), "245 245 245 255");
}

TEST_F(SelectableTest, DisablingClearsTheFlagsAndShowsWhiteAtOnce)
{
    SelectableRef* control = NewControl("a", 0, 0);
    Frame();
    Call_VornaEngine_UI_Selectable_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(control, Pointer());
    Call_VornaEngine_UI_Selectable_OnPointerDown_VornaEngine_EventSystems_PointerEventData(control, Pointer());
    Frames(7);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(control, false);
    EXPECT_EQ(Shown("a"), "255 255 255 255");
    EXPECT_FALSE(control->m_PointerInside || control->m_PointerDown || control->m_HoldsSelection);
}

class ButtonTest : public SelectableTest
{
protected:
    void SetUp() override
    {
        SelectableTest::SetUp();
        button = NewControl<ButtonRef>("button", 0, 0, "Button");
        listener = Wrap<Listener>(AddScript(NewGameObject(), "ClickListener"));
        listener->m_Label = S("listener");
        Call_VornaEngine_Events_VornaEvent_AddListener_VornaEngine_Events_VornaAction(
            button->m_OnClick,
            New_VornaEngine_Events_VornaAction_Object_IntPtr(reinterpret_cast<zentu::vm::ManagedObject*>(listener), Method(zentu::gen::kToken_UIFixtures_ClickListener_Clicked)));
        Frame();
    }
    ButtonRef* button = nullptr;
    Listener* listener = nullptr;
};

TEST_F(ButtonTest, ALeftClickInvokesTheClickEventAndOtherButtonsDoNot)
{
    Call_VornaEngine_UI_Button_OnPointerClick_VornaEngine_EventSystems_PointerEventData(button, Pointer(1));
    EXPECT_EQ(TakeCalls(), Calls{});
    Call_VornaEngine_UI_Button_OnPointerClick_VornaEngine_EventSystems_PointerEventData(button, Pointer(0));
    EXPECT_EQ(TakeCalls(), Calls{"listener:clicked"});
    Call_VornaEngine_UI_Selectable_set_interactable_Boolean(button, false);
    Call_VornaEngine_UI_Button_OnPointerClick_VornaEngine_EventSystems_PointerEventData(button, Pointer(0));
    EXPECT_EQ(TakeCalls(), Calls{});
}

// A submit clicks and fades towards the pressed colour (200) for the 0.1 s fade time in unscaled time,
// also with the time scale at 0: after 0.08 s of 0.02 s frames it is 255 - 0.8 x 55 = 211; then the
// normal colour returns.
TEST_F(ButtonTest, ASubmitFlashesThePressedLookForTheFadeTime)
{
    Call_VornaEngine_Time_set_timeScale_Single(0.0f);
    Call_VornaEngine_UI_Button_OnSubmit_VornaEngine_EventSystems_BaseEventData(button, Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(system));
    EXPECT_EQ(TakeCalls(), Calls{"listener:clicked"});
    Frames(4);
    EXPECT_EQ(Shown("button"), "211 211 211 255");
    Frames(12);
    EXPECT_EQ(Shown("button"), "255 255 255 255");
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
}

TEST_F(ButtonTest, AListenerThatDisablesTheButtonPreventsTheFlash)
{
    listener->m_DisableOnClick = button;
    Call_VornaEngine_UI_Button_OnSubmit_VornaEngine_EventSystems_BaseEventData(button, Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(system));
    Frames(4);
    EXPECT_EQ(Shown("button"), "255 255 255 255");
}

using EventTriggerTest = SelectableTest;

// Two click entries run in list order; a drag entry does not; a trigger inside a button takes the click.
TEST_F(EventTriggerTest, EntriesOfTheKindRunInListOrder)
{
    RectTransform& inner = NewRect("inner", canvasRect);
    auto* trigger = Wrap<VornaEngine_EventSystems_EventTrigger_t>(AddLibraryScript(*inner.GetGameObjectPtr(), "EventTrigger", "VornaEngine.EventSystems"));
    AddRecorder(*canvasRect->GetGameObjectPtr(), "outer");
    trigger->delegates = New_System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry();
    const char* labels[] = {"one", "drag", "two"};
    const int kinds[] = {4, 5, 4};
    for (int i = 0; i < 3; ++i)
    {
        auto* listener = Wrap<Listener>(AddScript(NewGameObject(), "ClickListener"));
        listener->m_Label = S(labels[i]);
        auto* entry = New_VornaEngine_EventSystems_EventTrigger_Entry();
        EXPECT_EQ(entry->eventID, 4);
        entry->eventID = kinds[i];
        Call_VornaEngine_Events_VornaEvent_1_VornaEngine_EventSystems_BaseEventData_AddListener_VornaEngine_Events_VornaAction_1_T0(
            entry->callback, New_VornaEngine_Events_VornaAction_1_VornaEngine_EventSystems_BaseEventData_Object_IntPtr(
                                 reinterpret_cast<zentu::vm::ManagedObject*>(listener),
                                 Method(zentu::gen::kToken_UIFixtures_ClickListener_Noted_VornaEngine_EventSystems_BaseEventData)));
        Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_Add_T(trigger->delegates, entry);
    }
    Frame();
    EXPECT_EQ(ExecuteClickUp(Go(inner), Pointer()), Go(inner));
    EXPECT_EQ(TakeCalls(), (Calls{"one:noted", "two:noted"}));
}

} // namespace ui_selectable_tests
