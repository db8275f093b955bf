// The toggle and the toggle group: flips by click and submit, the group's one-on rule with and without
// switch-off, the membership that follows enabling, turning all off, the check graphic's fade, and the
// argument error for a toggle outside the group.
#include "tests/scripts/ui/ControlFixture.h"

namespace ui_toggle_tests
{
using namespace ui_event_test;
using ToggleRef = VornaEngine_UI_Toggle_t;
using GroupRef = VornaEngine_UI_ToggleGroup_t;

using ToggleTest = UIControlTest;

// Without switch-off: turning b on turns a off (a's event first, with off), clicking the one that is on
// leaves it on and still reports on; other buttons and non-interactable toggles do nothing.
TEST_F(ToggleTest, AGroupWithoutSwitchOffKeepsExactlyOneOn)
{
    GroupRef* group = NewGroup(false);
    ToggleRef* a = NewToggle("a", 0, group);
    ToggleRef* b = NewToggle("b", -30, group);
    ToggleRef* c = NewToggle("c", -60, group);
    Frame();
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(a, true);
    EXPECT_EQ(TakeCalls(), Calls{"a:on"});
    Click(b, PointerAt(0, 0));
    EXPECT_EQ(TakeCalls(), (Calls{"a:off", "b:on"}));
    Click(b, PointerAt(0, 0));
    EXPECT_EQ(TakeCalls(), Calls{"b:on"});
    EXPECT_TRUE(On(b));
    Click(c, PointerAt(0, 0, 1));
    EXPECT_EQ(TakeCalls(), Calls{});
    Call_VornaEngine_UI_Selectable_set_interactable_Boolean(c, false);
    Call_VornaEngine_UI_Toggle_OnSubmit_VornaEngine_EventSystems_BaseEventData(c, Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(system));
    EXPECT_EQ(TakeCalls(), Calls{});
    Call_VornaEngine_UI_Selectable_set_interactable_Boolean(c, true);
    Call_VornaEngine_UI_Toggle_OnSubmit_VornaEngine_EventSystems_BaseEventData(c, Call_VornaEngine_EventSystems_EventSystem_get_baseEventDataCache(system));
    EXPECT_EQ(TakeCalls(), (Calls{"b:off", "c:on"}));
    EXPECT_EQ(OnMembers(group), std::vector<std::string>{"c"});
    // The same value again raises nothing.
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(c, true);
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(a, false);
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(ToggleTest, WithSwitchOffTheOneOnCanBeClickedOff)
{
    GroupRef* group = NewGroup(true);
    ToggleRef* a = NewToggle("a", 0, group);
    NewToggle("b", -30, group);
    Frame();
    Click(a, PointerAt(0, 0));
    Click(a, PointerAt(0, 0));
    EXPECT_EQ(TakeCalls(), (Calls{"a:on", "a:off"}));
    EXPECT_FALSE(Call_VornaEngine_UI_ToggleGroup_AnyOn(group));
    EXPECT_TRUE(OnMembers(group).empty());
}

// A disabled toggle leaves the member list but keeps its group; enabled again while on it does not turn
// the member that is on off, so two are on. TurnAllOff turns both off even without switch-off.
TEST_F(ToggleTest, ReEnablingAndTurningAllOff)
{
    GroupRef* group = NewGroup(false);
    ToggleRef* a = NewToggle("a", 0, group);
    ToggleRef* b = NewToggle("b", -30, group);
    Frame();
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(a, true);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(a, false);
    EXPECT_EQ(Call_VornaEngine_UI_Toggle_get_group(a), group);
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(b, true);
    EXPECT_EQ(TakeCalls(), (Calls{"a:on", "b:on"}));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(a, true);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(OnMembers(group), (std::vector<std::string>{"b", "a"}));
    Call_VornaEngine_UI_ToggleGroup_TurnAllOff(group);
    EXPECT_EQ(TakeCalls(), (Calls{"b:off", "a:off"}));
    EXPECT_FALSE(On(a) || On(b));
    EXPECT_FALSE(Call_VornaEngine_UI_ToggleGroup_get_allowSwitchOff(group));
}

// Moving an on toggle into a group turns that group's other members off; a toggle that is not a member
// is refused with an argument error naming both, and nothing changes.
TEST_F(ToggleTest, JoiningAGroupAndTheNonMemberError)
{
    GroupRef* first = NewGroup(false);
    GroupRef* second = NewGroup(false);
    ToggleRef* a = NewToggle("a", 0, first);
    ToggleRef* b = NewToggle("b", -30, second);
    ToggleRef* loose = NewToggle("loose", -60);
    Frame();
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(a, true);
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(b, true);
    TakeCalls();
    Call_VornaEngine_UI_Toggle_set_group_VornaEngine_UI_ToggleGroup(a, second);
    EXPECT_EQ(TakeCalls(), Calls{"b:off"});
    EXPECT_TRUE(OnMembers(first).empty());
    EXPECT_EQ(OnMembers(second), std::vector<std::string>{"a"});
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(loose, true);
    TakeCalls();
    Call_VornaEngine_Object_set_name_String(second, ui_test::S("pair"));
    EXPECT_EQ(test_support::RaisedBy([&] { Call_VornaEngine_UI_ToggleGroup_TurnOthersOff_VornaEngine_UI_Toggle(second, loose); }),
              "ArgumentException: Toggle loose is not part of ToggleGroup pair");
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_TRUE(On(a) && On(loose));
}

// The check graphic: with no effect its alpha follows at once; with the fade it takes 0.1 s of unscaled
// time (0.02 s frames: 0.04 s in, 0.4 x 255 = 102).
TEST_F(ToggleTest, TheCheckGraphicShowsTheValue)
{
    RectTransform& check = Place("check", 0, 0, 10, 10);
    CanvasRenderer& renderer = AddNative<CanvasRenderer>(*check.GetGameObjectPtr());
    auto* graphic = ui_test::Wrap<VornaEngine_UI_Graphic_t>(AddScript(*check.GetGameObjectPtr(), "PlainGraphic"));
    ToggleRef* toggle = NewToggle("t", -30);
    toggle->m_CheckGraphic = graphic;
    Frame();
    EXPECT_EQ(renderer.GetColor().a, 0.0f);
    toggle->m_CheckEffect = 0;
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(toggle, true);
    EXPECT_EQ(renderer.GetColor().a, 1.0f);
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(toggle, false);
    EXPECT_EQ(renderer.GetColor().a, 0.0f);
    toggle->m_CheckEffect = 1;
    Call_VornaEngine_Time_set_timeScale_Single(0.0f);
    Call_VornaEngine_UI_Toggle_set_isOn_Boolean(toggle, true);
    Frames(2);
    EXPECT_EQ(static_cast<int>(renderer.GetColor().a * 255.0f + 0.5f), 102);
    Frames(6);
    EXPECT_EQ(renderer.GetColor().a, 1.0f);
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
}

} // namespace ui_toggle_tests
