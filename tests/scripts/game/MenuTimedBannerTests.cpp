// The hub menu's timed banner: the waiting and the ready banner made from their prefabs and placed on the
// character panel (each removing the other's instance), a state other than the two showing none, the name
// prompt opened once for a ready banner, the labels by state, the countdown's hours, minutes and seconds,
// the name text, and the restart five days ahead on the game clock.
#include <string>

#include "MenuCaptionFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"

namespace
{

// Fixture whose tests steer the banner through saved preferences: flow.Unlocked at 0 (or absent)
// gives the waiting banner, 1 the ready one. The tests then call the menu's methods directly and
// look at the clones under the panel and at the label texts. Preferences outlive the scene
// objects, so they are cleared on both sides of a test.
class MenuTimedBannerTest : public MenuCaptionTest
{
protected:
    // The ready banner gets a touch target.
    void RegisterExtraClasses() override
    {
        MenuCaptionTest::RegisterExtraClasses();
    }
    void SetUp() override
    {
        MenuCaptionTest::SetUp();
        // Cleared before the hub is made, so that no state, date or name saved by an earlier test
        // reaches it. The first test relies on this: it sets no state and expects the waiting
        // banner.
        ForgetBanner();
        MakeHub();
        MakePrefabs();
        m_Panel = &Find(*m_Hub, "CharacterPanel");
    }
    void TearDown() override
    {
        ForgetBanner();
        MenuCaptionTest::TearDown();
    }
    static void ForgetBanner()
    {
        // flow.BaseDate is not written by the tests themselves but by RestartTimedBanner, so it
        // has to be forgotten as well.
        for (const char* key : {"flow.Unlocked", "flow.BaseDate", "flow.Flag", "flow.Text", "flow.Step"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S(key));
    }
    void MakePrefabs()
    {
        GameObject& waiting = NewGameObject();
        waiting.SetName("WaitingBanner");
        AddScript(waiting, "ListEntryData");
        // Left bare on purpose: the ready clone is later expected to carry a BoxCollider and a
        // ListEntryData, which the menu must therefore have added itself.
        GameObject& ready = NewGameObject();
        ready.SetName("ReadyBanner");
        // Erased first so that each path leads to the new prefab alone. One test calls this twice,
        // the second time after the first prefabs were destroyed.
        for (const char* path : {"menus/waitingbanner", "menus/readybanner"})
            m_Resources->m_Container.erase(path);
        m_Resources->m_Container.emplace("menus/waitingbanner", PPtr<Object>(&waiting));
        m_Resources->m_Container.emplace("menus/readybanner", PPtr<Object>(&ready));
    }
    static void State(int state) { Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("flow.Unlocked"), state); }
    // Searches the panel's direct children only and gives the first match or null, so a banner
    // parented elsewhere counts as not placed.
    GameObject* Placed(const char* name)
    {
        Transform* panel = m_Panel->GetTransformPtr();
        for (int i = 0; i < panel->GetChildrenCount(); ++i)
            if (std::string(panel->GetChild(i)->GetGameObjectPtr()->GetName()) == name)
                return panel->GetChild(i)->GetGameObjectPtr();
        return nullptr;
    }
    // Looks at game objects wherever they are parented, so 0 means the banner is gone and not
    // merely moved off the panel. The name must match in full: the prefab "WaitingBanner" is not
    // counted as "WaitingBanner(Clone)".
    int Count(const char* name)
    {
        int count = 0;
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        for (Object* object : objects)
            count += std::string(name) == object->GetName();
        return count;
    }
    Game_ListEntryData_t* EntryOf(GameObject& holder) { return Component<Game_ListEntryData_t>(holder, zentu::gen::kType_Game_ListEntryData); }
    static std::string TargetName(Game_ListEntryData_t* entry)
    {
        return game_test::Utf8(Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(entry->target)));
    }
    void SetUpBanner() { Call_Game_MenuScreenControllerB_SetUpTimedBanner(m_Menu); }

    GameObject* m_Panel = nullptr;
};

TEST_F(MenuTimedBannerTest, TheWaitingBannerSitsOnTheCharacterPanelAndTellsTheSceneFlow)
{
    ASSERT_EQ(Raised([&] { SetUpBanner(); }), "");
    GameObject* banner = Placed("WaitingBanner(Clone)");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetTransformPtr()->GetLocalPosition(), Vector3f(-571.0f, -178.0f, 0.0f));
    EXPECT_EQ(banner->GetTransformPtr()->GetLocalScale(), Vector3f(8.0f, 8.0f, 1.0f));
    ASSERT_NE(EntryOf(*banner), nullptr);
    ASSERT_NE(EntryOf(*banner)->target, nullptr);
    EXPECT_EQ(TargetName(EntryOf(*banner)), "SceneFlow");
    EXPECT_FALSE(ActiveAt("NamePopup"));
    // Ready now (the scene flow's switch), rebuilt: the waiting one goes at once.
    State(1);
    // TextH is the step value left once the name prompt has been opened. Storing it beforehand
    // keeps the prompt out of this test.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("flow.Step"), Statics_Game_GameState()->TextH);
    ASSERT_EQ(Raised([&] { Call_Game_MenuScreenControllerB_BuildTimedBanner(m_Menu); }), "");
    // No frame runs between the rebuild and this count, so a removal put off to the end of the
    // frame would fail here.
    EXPECT_EQ(Count("WaitingBanner(Clone)"), 0);
    GameObject* ready = Placed("ReadyBanner(Clone)");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->GetTransformPtr()->GetLocalPosition(), Vector3f(-634.0f, 200.0f, 0.0f));
    EXPECT_EQ(ready->GetTransformPtr()->GetLocalScale(), Vector3f(6.4f, 6.4f, 1.0f));
    auto* box = static_cast<BoxCollider*>(ready->QueryComponentExactClassID(BoxCollider::kClassID));
    ASSERT_NE(box, nullptr);
    // The size is in the banner's own units: 20 at the scale of 6.4 covers 128 units of the panel.
    EXPECT_EQ(box->GetSize(), Vector3f(20.0f, 20.0f, 0.0f));
    ASSERT_NE(EntryOf(*ready), nullptr);
    EXPECT_EQ(TargetName(EntryOf(*ready)), "SceneFlow");
    EXPECT_EQ(game_test::Utf8(EntryOf(*ready)->methodName), "FacilityButton");
    // Back to waiting: the ready one goes.
    State(0);
    Call_Game_MenuScreenControllerB_BuildTimedBanner(m_Menu);
    EXPECT_EQ(Count("ReadyBanner(Clone)"), 0);
    // Exactly one: going back must not leave a second copy beside the new banner.
    EXPECT_EQ(Count("WaitingBanner(Clone)"), 1);
}

TEST_F(MenuTimedBannerTest, AnotherStateShowsNoBannerAndLeavesTheLabels)
{
    State(2);
    SetUpBanner();
    EXPECT_EQ(Count("WaitingBanner(Clone)"), 0);
    EXPECT_EQ(Count("ReadyBanner(Clone)"), 0);
    Call_Game_MenuScreenControllerB_FindTimedBannerLabels(m_Menu);
    // The labels are made unequal by hand. Treating state 2 as waiting, with labels shown, would
    // turn the countdown on and the name off, and both checks would fail.
    Find(*m_Panel, "BannerCountdown").Deactivate(kNormalDeactivate);
    Call_Game_MenuScreenControllerB_UpdateTimedBannerLabels(m_Menu);
    EXPECT_FALSE(Find(*m_Panel, "BannerCountdown").IsSelfActive());
    EXPECT_TRUE(Find(*m_Panel, "BannerName").IsSelfActive());
}

TEST_F(MenuTimedBannerTest, AReadyBannerOpensThePendingNamePromptOnce)
{
    State(1);
    SetUpBanner();
    // SetUp cleared flow.Step, so the prompt is still pending when the ready banner is set up.
    EXPECT_TRUE(ActiveAt("NamePopup"));
    EXPECT_EQ(game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game_test::S("flow.Step"))),
              game_test::Utf8(Statics_Game_GameState()->TextH));
    // Closed by hand, so that a popup seen open later could only come from the second set-up.
    Find(*m_Overlay, "NamePopup").Deactivate(kNormalDeactivate);
    // Stands for a second visit to the menu: the objects go, while the saved state and step stay.
    DestroyEverything();
    MakeHub();
    MakePrefabs();
    // The old panel was destroyed with the rest, so the cached pointer must be taken again before
    // Placed uses it.
    m_Panel = &Find(*m_Hub, "CharacterPanel");
    SetUpBanner();
    EXPECT_FALSE(ActiveAt("NamePopup"));
    EXPECT_NE(Placed("ReadyBanner(Clone)"), nullptr);
}

TEST_F(MenuTimedBannerTest, TheLabelsFollowTheStateAndShowTheCountdownAndName)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("flow.Flag"), 7);
    Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("flow.Text"), game_test::S("Aria"));
    Call_Game_MenuScreenControllerB_FindTimedBannerLabels(m_Menu);
    // Finding the labels already fills in the name; no separate refresh is called before this
    // check.
    EXPECT_EQ(HubText("CharacterPanel/BannerName"), "No. 7 Aria");
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("flow.Flag"));
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("flow.Text"));
    Call_Game_MenuScreenControllerB_RefreshTimedBannerName(m_Menu);
    // A missing number reads as 1 and a missing name as empty, which leaves the space after the
    // number in place.
    EXPECT_EQ(HubText("CharacterPanel/BannerName"), "No. 1 ");

    // 2 days 3 hours 4 minutes 5 seconds: 51 hours.
    System_TimeSpan_t left{};
    Call_System_TimeSpan_ctor_Int32_Int32_Int32(&left, 2 * 24 + 3, 4, 5);
    Call_Game_MenuScreenControllerB_ShowTimedBannerCountdown_System_TimeSpan(m_Menu, left);
    // The hours are the total, not the hours left over after whole days, which would show 03.
    // Minutes and seconds are padded to two digits.
    EXPECT_EQ(HubText("CharacterPanel/BannerCountdown"), "51:04:05");

    struct Case
    {
        int state;
        bool hidden;
        bool countdown;
        bool name;
    };
    // Waiting shows only the countdown, ready only the name, and the hidden flag turns both off.
    // The order matters, as each case starts from the labels the last one left: the second leaves
    // the name on, and the third must turn it off.
    const Case cases[] = {{0, false, true, false}, {1, false, false, true}, {0, true, false, false}, {1, true, false, false}};
    for (const Case& c : cases)
    {
        State(c.state);
        m_Menu->timedBannerLabelsHidden = c.hidden;
        Call_Game_MenuScreenControllerB_UpdateTimedBannerLabels(m_Menu);
        EXPECT_EQ(Find(*m_Panel, "BannerCountdown").IsSelfActive(), c.countdown) << c.state << c.hidden;
        EXPECT_EQ(Find(*m_Panel, "BannerName").IsSelfActive(), c.name) << c.state << c.hidden;
    }
}

TEST_F(MenuTimedBannerTest, TheRestartWaitsFiveDaysOfTheGameClock)
{
    State(1);
    // Moves the game clock three hours from where it stood. A due date taken from an unshifted
    // clock would miss the range below by those hours.
    ShiftGameTime(3 * 3600);
    // The clock may run on during the call, so its time is read on both sides and the due date is
    // checked against the two.
    const int64_t before = Ticks(GameNow());
    Call_Game_MenuScreenControllerB_RestartTimedBanner(m_Menu);
    const int64_t after = Ticks(GameNow());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game_test::S("flow.Unlocked"), -1), 0);
    const int64_t due = std::stoll(game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game_test::S("flow.BaseDate"))));
    // The binary form of a local date: the kind in the top two bits, the ticks below.
    const int64_t dueTicks = due & 0x3FFFFFFFFFFFFFFFLL;
    // A tick is 100 ns, so five days are 432,000 s or 4,320,000,000,000 ticks. The 10,000 ticks of
    // slack below are 1 ms.
    const int64_t fiveDays = 5LL * 24 * 3600 * 10000000LL;
    EXPECT_GE(dueTicks, before + fiveDays - 10000);
    EXPECT_LE(dueTicks, after + fiveDays + 10000);
    // Nothing is rebuilt here.
    EXPECT_EQ(Count("WaitingBanner(Clone)"), 0);
}

// The banner is the scene flow's facility: the flow's tick writes the countdown, its unlock switches the
// banner to ready, its header refresh writes the level and name line, and a restart moves the running
// flow's unlock time too, so the next tick does not switch straight back.
TEST_F(MenuTimedBannerTest, TheSceneFlowsFacilityClockDrivesTheBanner)
{
    InScene("Hub");
    // The flow sits on the overlay's parent object, not on the hub.
    auto* flow = Component<Game_SceneFlowController_t>(*m_Overlay->GetTransformPtr()->GetParent()->GetGameObjectPtr(),
                                                       zentu::gen::kType_Game_SceneFlowController);
    ASSERT_NE(flow, nullptr);
    SetUpBanner();
    Call_Game_MenuScreenControllerB_FindTimedBannerLabels(m_Menu);
    Frame();
    const std::string shown = HubText("CharacterPanel/BannerCountdown");
    // Five days are 120 hours, so the first tick shows just under that. The second value allows
    // for one more second passing.
    EXPECT_TRUE(shown == "119:59:59" || shown == "119:59:58") << shown;
    EXPECT_NE(Placed("WaitingBanner(Clone)"), nullptr);

    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("flow.Flag"), 4);
    Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("flow.Text"), game_test::S("Aria"));
    // Marks the prompt as already opened, so that the unlock brings up the banner without it.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("flow.Step"), Statics_Game_GameState()->TextH);
    // Two seconds past the five days, so the wait is over although the countdown began slightly
    // before this shift.
    ShiftGameTime(5 * 24 * 3600 + 2);
    Frame();
    Frame();
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game_test::S("flow.Unlocked"), -1), 1);
    EXPECT_NE(Placed("ReadyBanner(Clone)"), nullptr);
    EXPECT_EQ(Count("WaitingBanner(Clone)"), 0);
    Call_Game_SceneFlowController_RefreshHeader(flow);
    EXPECT_EQ(HubText("CharacterPanel/BannerName"), "No. 4 Aria");

    Call_Game_MenuScreenControllerB_RestartTimedBanner(m_Menu);
    const int64_t due = std::stoll(game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game_test::S("flow.BaseDate"))));
    // Compared without slack: the running flow and the saved date must hold the very same moment.
    EXPECT_EQ(Ticks(flow->unlockAt), due & 0x3FFFFFFFFFFFFFFFLL);
    Frame();
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game_test::S("flow.Unlocked"), -1), 0);
    // The new count starts from the shifted clock, so it again begins just under 120 hours.
    const std::string again = HubText("CharacterPanel/BannerCountdown");
    EXPECT_TRUE(again == "119:59:59" || again == "119:59:58") << again;
}

} // namespace
