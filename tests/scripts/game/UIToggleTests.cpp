// Toggles: the state recorded before the start message, radio groups switching each other off (a click on
// the one that is on does nothing unless it may be switched off), the group's search among enabled
// toggles, the check mark's fade, `current` during the callbacks, the companions that switch components
// and objects with a toggle, and the saved option that keeps a toggle's state, a set of child toggles'
// choice and restores them from the preferences.
#include <string>

#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_test
{
namespace
{

using ToggleRef = Game_Toggle_t*;
using LogRef = Game_UIChoiceLog_t*;

class UIToggleTest : public UIToolkitTest
{
protected:
    void SetUp() override
    {
        EmptySave::Use();
        UIToolkitTest::SetUp();
        m_Log = Add<Game_UIChoiceLog_t>(Child(nullptr), "UIChoiceLog");
    }
    void TearDown() override
    {
        auto* s = Statics_Game_Toggle();
        s->list->size = 0;
        s->current = nullptr;
        UIToolkitTest::TearDown();
    }
    // A toggle on a new object of the name, logging its changes.
    ToggleRef NewToggle(const char* name, int32_t group, bool on, GameObject* parent = nullptr)
    {
        GameObject& object = Child(parent);
        object.SetName(name);
        ToggleRef t = Add<Game_Toggle_t>(object, "Toggle");
        t->group = group;
        t->initiallyOn = on;
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
            t->onChange, New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(m_Log),
                                                                                  Str("LogToggle")));
        return t;
    }
    std::string TakeLog()
    {
        std::string r = Text(m_Log->record);
        m_Log->record = Str("");
        return r;
    }
    static bool On(ToggleRef t) { return Call_Game_Toggle_get_value(t); }
    static void Click(ToggleRef t) { Call_Game_Toggle_OnClick(t); }

    LogRef m_Log = nullptr;
};

TEST_F(UIToggleTest, TogglesOfAGroupSwitchEachOtherOffAndTheOneThatIsOnStaysOnWhenClicked)
{
    ToggleRef a = NewToggle("A", 1, true);
    ToggleRef b = NewToggle("B", 1, false);
    ToggleRef c = NewToggle("C", 1, false);
    ToggleRef solo = NewToggle("Solo", 0, false);
    Frame();
    EXPECT_TRUE(On(a));
    EXPECT_FALSE(On(b));
    // Every start runs the full change path once, callbacks included.
    EXPECT_EQ(TakeLog(), "toggle A on|toggle B off|toggle C off|toggle Solo off|");

    Click(b);
    EXPECT_EQ(TakeLog(), "toggle A off|toggle B on|") << "the other member first, then the clicked one";
    EXPECT_TRUE(On(b));
    EXPECT_FALSE(On(a));
    EXPECT_EQ(Call_Game_Toggle_FindOnInGroup_Int32(1), b);

    Click(b);
    EXPECT_TRUE(On(b)) << "a radio toggle is not switched off by a click";
    EXPECT_EQ(TakeLog(), "");
    b->allowNone = true;
    Click(b);
    EXPECT_FALSE(On(b));
    EXPECT_EQ(Call_Game_Toggle_FindOnInGroup_Int32(1), nullptr) << "none of the group is on";

    Click(solo);
    Click(solo);
    EXPECT_EQ(TakeLog(), "toggle B off|toggle Solo on|toggle Solo off|") << "a check box flips both ways";
    EXPECT_EQ(Statics_Game_Toggle()->current, nullptr) << "cleared after the callbacks";

    // Only enabled toggles are listed.
    Click(c);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(c), false);
    EXPECT_EQ(Call_Game_Toggle_FindOnInGroup_Int32(1), nullptr);
    EXPECT_EQ(Statics_Game_Toggle()->list->size, 3);
}

TEST_F(UIToggleTest, BeforeItsStartAToggleOnlyRecordsTheStateAndShowsItOnTheCheckMarkAtOnce)
{
    ToggleRef t = NewToggle("T", 0, false);
    PanelRef panel = NewPanel();
    QuadRef mark = NewQuad(ObjectOf(panel), NewMaterial("mark"), 1, V3{0, 0, 0});
    t->checkMark = reinterpret_cast<Game_Widget_t*>(mark);
    Call_Game_Toggle_set_value_Boolean(t, true);
    EXPECT_TRUE(t->initiallyOn);
    EXPECT_EQ(Call_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(mark)), 1.0f);
    EXPECT_EQ(TakeLog(), "") << "no callbacks before the start";
    Frame();
    EXPECT_EQ(TakeLog(), "toggle T on|");

    // Switched off after the start: the mark fades out over 0.15 s of UI time.
    Call_Game_Toggle_set_value_Boolean(t, false);
    auto* fade = Call_VornaEngine_GameObject_GetComponent_System_Type(
        Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(mark)),
        tween::TypeObject(zentu::gen::kType_Game_TweenAlpha));
    ASSERT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(fade));
    EXPECT_EQ(reinterpret_cast<Game_Tweener_t*>(fade)->duration, 0.15f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(Call_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(mark)), 0.0f);
    // With noFade the alpha is set at once.
    t->noFade = true;
    Call_Game_Toggle_set_value_Boolean(t, true);
    EXPECT_EQ(Call_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(mark)), 1.0f);
}

TEST_F(UIToggleTest, ToggledComponentsAndObjectsFollowTheirToggle)
{
    GameObject& holder = Child(nullptr);
    ToggleRef t = Add<Game_Toggle_t>(holder, "Toggle");
    t->initiallyOn = true;
    auto* components = Add<Game_ToggledComponents_t>(holder, "ToggledComponents");
    auto* objects = Add<Game_ToggledObjects_t>(holder, "ToggledObjects");
    auto* shown = Add<Game_UIChoiceLog_t>(Child(nullptr), "UIChoiceLog");
    auto* hidden = Add<Game_UIChoiceLog_t>(Child(nullptr), "UIChoiceLog");
    Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_Add_T(components->matchState,
                                                                          reinterpret_cast<VornaEngine_MonoBehaviour_t*>(shown));
    Call_System_Collections_Generic_List_1_VornaEngine_MonoBehaviour_Add_T(components->invertState,
                                                                          reinterpret_cast<VornaEngine_MonoBehaviour_t*>(hidden));
    GameObject& panelOn = Child(nullptr);
    GameObject& panelOff = Child(nullptr);
    Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Add_T(objects->matchState, Wrap<VornaEngine_GameObject_t>(&panelOn));
    Call_System_Collections_Generic_List_1_VornaEngine_GameObject_Add_T(objects->invertState, Wrap<VornaEngine_GameObject_t>(&panelOff));
    Frame();
    auto enabled = [](void* b) { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(b)); };
    EXPECT_TRUE(enabled(shown));
    EXPECT_FALSE(enabled(hidden));
    EXPECT_TRUE(panelOn.IsActive());
    EXPECT_FALSE(panelOff.IsActive());
    Call_Game_Toggle_OnClick(t);
    EXPECT_FALSE(enabled(shown));
    EXPECT_TRUE(enabled(hidden));
    EXPECT_FALSE(panelOn.IsActive());
    EXPECT_TRUE(panelOff.IsActive());
}

TEST_F(UIToggleTest, ASavedOptionKeepsAToggleAndTheChoiceAmongChildTogglesInThePreferences)
{
    // One toggle with its own option: never saved, it comes back on; its changes are stored as 1 or 0.
    GameObject& holder = Child(nullptr);
    holder.SetName("Music");
    ToggleRef music = Add<Game_Toggle_t>(holder, "Toggle");
    auto* option = Add<Game_SavedOption_t>(holder, "SavedOption");
    Frame();
    EXPECT_TRUE(On(music));
    Call_Game_Toggle_OnClick(music);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Str("Mivu Option: Music"), 7), 0);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(option), false);
    Call_Game_Toggle_OnClick(music);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Str("Mivu Option: Music"), 7), 0) << "disabled, it stores nothing";
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(option), true);
    EXPECT_FALSE(On(music)) << "enabled again, it restores the stored state";

    // A set of radio toggles under one option with its own key: the first that is on is stored on disable.
    GameObject& set = Child(nullptr);
    ToggleRef easy = NewToggle("Easy", 3, true, &set);
    ToggleRef hard = NewToggle("Hard", 3, false, &set);
    auto* level = Add<Game_SavedOption_t>(set, "SavedOption");
    level->prefKey = Str("Level");
    Frame();
    Call_Game_Toggle_OnClick(hard);
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Str("Level"))) << "saved only on disable";
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(level), false);
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String(Str("Level"))), "Hard");
    Call_Game_Toggle_OnClick(easy);
    EXPECT_TRUE(On(easy));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(level), true);
    EXPECT_TRUE(On(hard)) << "restored by the stored object name";
    EXPECT_FALSE(On(easy));
}

} // namespace
} // namespace ui_test
