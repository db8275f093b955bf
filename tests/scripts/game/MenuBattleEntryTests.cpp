// The hub menu's battle entry and play modes: the switch between the two progress sets from level 20 and
// back at any level, the second run's restart, the next stage's battle (tier and stage saved, the
// nearly-full warning, the finished second run refused), the challenge popup with its one enemy preview,
// the challenge run paid once (free while the free challenge runs), and a second tap before the scene
// changes starting nothing.
#include <string>
#include <vector>

#include "MenuCaptionFixture.h"
#include "tests/support/LogCapture.h"

namespace
{

// Runs each test on a started game with the hub already built and no scene asked for. The tests
// act by sending messages to the "HubMenu" object, then read the outcome from the game state, the
// scene flow's notice and the list of requested scenes.
class MenuBattleEntryTest : public MenuCaptionTest
{
protected:
    // The base set-up goes first because StartBattleEntry builds the hub on the started game and
    // reads the inventory capacity it will later put back.
    void SetUp() override
    {
        MenuCaptionTest::SetUp();
        StartBattleEntry();
    }
    // Undoes the set-up in reverse: EndBattleEntry still writes game state (capacity, mode slot,
    // IntC), so it runs before the base tears the game down.
    void TearDown() override
    {
        EndBattleEntry();
        MenuCaptionTest::TearDown();
    }
};

// Each row sends one tap to a fresh hub and checks the mode, the notice and the scene request
// together. Level 20 matters on the way in alone: a player in mode 1 goes back to mode 0 from
// level 1 as well as from level 60.
TEST_F(MenuBattleEntryTest, SecondRunOpensAtLevelTwentyAndClosesAtAnyLevel)
{
    struct Case
    {
        int32_t level;
        int32_t modeBefore;
        int32_t modeAfter;
        const char* message;
        // True when the tap must ask for the "Hub" scene exactly once; false when it must ask for
        // no scene.
        bool reloads;
    };
    // 19 and 20 are the two sides of the limit. AtLevel turns them into 100 * 18 * 18 + 1 = 32401
    // and 100 * 19 * 19 + 1 = 36101 experience.
    const Case cases[] = {
        {19, 0, 0, "The second run opens at level 20.", false},
        {20, 0, 1, "The second run begins!", true},
        {1, 1, 0, "Back to the first run.", true},
        {60, 1, 0, "Back to the first run.", true},
    };
    for (const Case& c : cases)
    {
        // A tap that reloads leaves its hub ignoring further taps, so every row needs a new one.
        DestroyEverything();
        MakeHub();
        // The mode is chosen before the level, so that AtLevel writes the experience while the
        // mode under test is selected.
        Call_Game_GameState_set_ModeSlot_Int32(c.modeBefore);
        AtLevel(c.level);
        // The request list outlives the hub; without this the "Hub" of an earlier row would be
        // counted again.
        FlowScenes::Requested().clear();
        SendToHub("ToggleModeSlot");
        EXPECT_EQ(Call_Game_GameState_get_ModeSlot(), c.modeAfter) << c.level;
        EXPECT_EQ(Notice(), c.message) << c.level;
        EXPECT_EQ(FlowScenes::Requested(), c.reloads ? std::vector<std::string>{"Hub"} : std::vector<std::string>{}) << c.level;
    }
    // One click per row, the refused switch at level 19 included. The count runs over the whole
    // loop, hence the check after it.
    EXPECT_EQ(m_Sounds.Plays("button_click"), 4);
}

// Once the switch has asked for the reload, the old hub must ignore every way into a battle, a
// restart or another switch. A second switch that got through would put the mode back to 0 and ask
// for "Hub" twice.
TEST_F(MenuBattleEntryTest, ASecondTapBeforeTheMenuReloadsSwitchesNothingBack)
{
    AtLevel(25);
    SendToHub("ToggleModeSlot");
    // Hides the notice of the first tap, so that the empty notice checked at the end proves the
    // later taps said nothing.
    ClearNotice();
    SendToHub("ToggleModeSlot");
    SendToHub("StartStageBattle");
    SendToHub("StartChallengeRun");
    SendToHub("ResetModeOneProgress");
    EXPECT_EQ(Call_Game_GameState_get_ModeSlot(), 1);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(Loading());
}

// Starts from a finished second run (mode 1 with IntC at 1) that has progress to lose: stage 150
// falls back to 101 and 5000 experience to 0. The mode must stay 1, since a restart does not lead
// back to the first run.
TEST_F(MenuBattleEntryTest, RestartingTheSecondRunClearsItsEndAndReloads)
{
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Call_Game_GameState_set_UnlockedStageMode1_Int32(150);
    Call_Game_GameState_set_ExperienceIntMode1_Int32(5000);
    SendToHub("ResetModeOneProgress");
    EXPECT_EQ(Call_Game_GameState_get_IntC(), 0);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode1(), 101);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 0);
    EXPECT_EQ(Call_Game_GameState_get_ModeSlot(), 1);
    EXPECT_EQ(Notice(), "The second run starts over.");
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
    // No click sound of its own.
    EXPECT_EQ(m_Sounds.Plays("button_click"), 0);
}

// The warning does not stop the battle: in every case the loading indicator shows, the stage and
// tier are saved and "Battle" is asked for once.
TEST_F(MenuBattleEntryTest, StageBattleStartsTheUnlockedStageAtTheTierLimit)
{
    // The new game owns one weapon, two armour pieces and no accessory.
    ASSERT_EQ(Rows(1), 1);
    // The armour table is the fullest, so it decides the warning; the capacities below are worked
    // out from these counts and would test something else if the new game's items changed.
    ASSERT_EQ(Rows(2), 2);
    ASSERT_EQ(Rows(3), 0);
    // Capacity 5 leaves 4 free weapon rows, 3 armour rows and 5 accessory rows; the two tables
    // below 5 still give a single notice.
    struct Case
    {
        int32_t capacity;
        bool warns;
    };
    // Capacity 6 leaves the armour table 4 free rows: the warning; capacity 7 leaves every table 5 or more.
    for (const Case& c : {Case{6, true}, Case{7, false}, Case{5, true}})
    {
        DestroyEverything();
        MakeHub();
        // Written straight into the game's static state, which a new hub does not reset;
        // EndBattleEntry puts the kept value back.
        Statics_Game_GameState()->InventoryCapacity = c.capacity;
        Call_Game_GameState_set_UnlockedStage_Int32(107);
        Call_Game_GameState_set_TierLimit_Int32(3);
        // The current stage and tier start away from the values expected later (101 against 107, 1
        // against 3), so the checks can pass only if the tap itself saved them.
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
        FlowScenes::Requested().clear();
        SendToHub("StartStageBattle");
        EXPECT_EQ(Notice(), c.warns ? "Your inventory is nearly full." : "") << c.capacity;
        EXPECT_TRUE(Loading()) << c.capacity;
        EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 107) << c.capacity;
        EXPECT_EQ(Call_Game_GameState_get_StageTier(), 3) << c.capacity;
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Battle"}) << c.capacity;
        // A second tap before the scene changes starts nothing more.
        ClearNotice();
        // The inventory is as full as before, so a tap that got through would show the warning
        // again in the capacity 5 and 6 cases, besides asking for a second scene.
        SendToHub("StartStageBattle");
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Battle"}) << c.capacity;
        EXPECT_EQ(Notice(), "") << c.capacity;
    }
}

// Mode 1 together with IntC at 1 is what makes the run finished here. The refusal must come before
// anything is changed: the stage stays at 101 though 104 is unlocked, no scene is asked for and
// the popup stays closed.
TEST_F(MenuBattleEntryTest, FinishedSecondRunRefusesBattlesAndTheChallenge)
{
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_IntC_Int32(1);
    Call_Game_GameState_set_CurrentStage_Int32(101);
    Call_Game_GameState_set_UnlockedStage_Int32(104);
    const std::string refusal = "The second run is over. Restart it first.";
    SendToHub("StartStageBattle");
    EXPECT_EQ(Notice(), refusal);
    // Without this the second check could pass on the notice left by the first refusal.
    ClearNotice();
    SendToHub("OpenChallengePopup");
    EXPECT_EQ(Notice(), refusal);
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(FlowScenes::Requested().empty());
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 101);
    EXPECT_FALSE(m_Challenge->IsSelfActive());
    // Refused taps click too, one for each message. The second tap is still answered, so a refusal
    // does not lock the hub as a started battle does.
    EXPECT_EQ(m_Sounds.Plays("button_click"), 2);
}

// The battle entry's fixture with one enemy prefab added to the resources, so that opening the
// challenge popup has a model to build its preview from.
class MenuChallengeTest : public MenuCaptionTest
{
protected:
    void SetUp() override
    {
        MenuCaptionTest::SetUp();
        StartBattleEntry();
        // Challenge 1's last enemy is enemy 3, whose prefab is "enemies/Brute".
        GameObject& prefab = NewGameObject();
        // "Body" and "HpBar" stand for the two kinds of child a preview treats differently: the
        // model stays visible, the health bar is hidden.
        prefab.SetName("Brute");
        Child(prefab, "Body");
        Child(prefab, "HpBar");
        // The container is keyed by the path in lower case, so the prefab is entered as
        // "enemies/brute".
        m_Resources->m_Container.emplace("enemies/brute", PPtr<Object>(&prefab));
    }
    void TearDown() override
    {
        EndBattleEntry();
        MenuCaptionTest::TearDown();
    }
};

// ModeValueB holds the number of the challenge to play, so the cleared count is one less: 1 gives
// "Cleared 0 / 7" and 4 gives "Cleared 3 / 7". Opening the popup again rewrites both labels but
// adds no second preview.
TEST_F(MenuChallengeTest, PopupShowsTheChallengeTheProgressAndOnePreview)
{
    Call_Game_GameState_set_ModeValueB_Int32(1);
    SendToHub("OpenChallengePopup");
    EXPECT_TRUE(m_Challenge->IsSelfActive());
    // Seven challenges in the shipped table; on the first none is cleared.
    EXPECT_EQ(TextAt(*m_Challenge, "Title"), "Challenge #1");
    EXPECT_EQ(TextAt(*m_Challenge, "Progress"), "Cleared 0 / 7");
    // An ASSERT, because the next line takes child 0 and must not run when there is none.
    ASSERT_EQ(m_PreviewAnchor->GetTransformPtr()->GetChildrenCount(), 1);
    GameObject& preview = *m_PreviewAnchor->GetTransformPtr()->GetChild(0)->GetGameObjectPtr();
    EXPECT_EQ(LocalPosition(preview), Vector3f(0.0f, -240.0f, 0.0f));
    EXPECT_FALSE(Find(preview, "HpBar").IsSelfActive());
    EXPECT_TRUE(Find(preview, "Body").IsSelfActive());

    // Closed by hand, so that the active check below proves the second message opened the popup
    // again.
    m_Challenge->Deactivate(kNormalDeactivate);
    Call_Game_GameState_set_ModeValueB_Int32(4);
    SendToHub("OpenChallengePopup");
    EXPECT_TRUE(m_Challenge->IsSelfActive());
    EXPECT_EQ(TextAt(*m_Challenge, "Title"), "Challenge #4");
    EXPECT_EQ(TextAt(*m_Challenge, "Progress"), "Cleared 3 / 7");
    // Still one child after two openings; a preview built on each opening would make it 2.
    EXPECT_EQ(m_PreviewAnchor->GetTransformPtr()->GetChildrenCount(), 1);
    EXPECT_EQ(m_Sounds.Plays("button_click"), 2);
}

// The first opening fails while building the preview, before the popup is shown. The attempt is
// remembered even so: the second opening skips the preview and shows the popup with an empty
// anchor.
TEST_F(MenuChallengeTest, APreviewThatCannotBeBuiltIsNotTriedAgain)
{
    Call_Game_GameState_set_ModeValueB_Int32(99);  // no such challenge: its record has no enemies
    {
        // The capture covers the first opening alone, so the exception it finds must come from
        // that one.
        LogCapture log;
        SendToHub("OpenChallengePopup");
        EXPECT_TRUE(log.Contains("NullReferenceException")) << log.Text();
    }
    EXPECT_FALSE(m_Challenge->IsSelfActive());
    SendToHub("OpenChallengePopup");
    EXPECT_TRUE(m_Challenge->IsSelfActive());
    EXPECT_EQ(m_PreviewAnchor->GetTransformPtr()->GetChildrenCount(), 0);
}

// Every case sends the start twice to one hub. A paid run must cost 1 energy and not 2, a free run
// nothing, and a refused run must leave the energy, FlagA and the scene list alone.
TEST_F(MenuChallengeTest, ChallengeRunCostsOneEnergyUnlessFree)
{
    struct Case
    {
        const char* name;
        int32_t energy;
        bool free;
        bool starts;
        int32_t energyAfter;
        // Whether paying must set the refill period's start to the present. It is true just for 20
        // going to 19; with 1 going to 0 a period is already running and must keep its start.
        bool refillRestarts;  // the stock was full, so no refill period ran before
    };
    const Case cases[] = {
        {"last energy", 1, false, true, 0, false},
        {"full stock", 20, false, true, 19, true},
        {"no energy", 0, false, false, 0, false},
        {"free without energy", 0, true, true, 0, false},
        {"free with a full stock", 20, true, true, 20, false},
    };
    for (const Case& c : cases)
    {
        DestroyEverything();
        MakeHub();
        // Set after MakeHub, since the flag lives on the controller that MakeHub has just created.
        m_Menu->freeChallengeActive = c.free;
        // The refill period's start an hour ago, stored while the stock is full.
        Call_Game_GameState_set_Energy_Int32(20);
        System_DateTime_t now = GameNow();
        Call_Game_RegenTimer_set_StartMode0_System_DateTime(Call_System_DateTime_AddSeconds_Double(&now, -3600.0));
        // Read back from the game rather than computed, so that the later comparison is between
        // two stored values.
        const int64_t hourAgo = Ticks(Call_Game_RegenTimer_get_StartMode0());
        Call_Game_GameState_set_Energy_Int32(c.energy);
        // FlagA, the next scene's name and the popup's received messages are all checked below, so
        // each case clears what the one before may have left.
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_NextScene_String(game_test::S(""));
        m_MenuLog->received = New_System_Collections_ArrayList();
        FlowScenes::Requested().clear();
        SendToHub("StartChallengeRun");
        // In the "last energy" case this tap finds 0 energy, yet it must not bring up the panel
        // that a refused run opens: the started run has already locked the hub.
        SendToHub("StartChallengeRun");  // the second tap before the scene changes
        EXPECT_EQ(Call_Game_GameState_get_Energy(), c.energyAfter) << c.name;
        EXPECT_EQ(Call_Game_GameState_get_FlagA(), c.starts) << c.name;
        if (c.starts)
        {
            EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"BattleLoading"}) << c.name;
            EXPECT_EQ(game_test::Utf8(Call_Game_GameState_get_NextScene()), "BattleB") << c.name;
            EXPECT_TRUE(PopupMessages().empty()) << c.name;
        }
        else
        {
            EXPECT_TRUE(FlowScenes::Requested().empty()) << c.name;
            // A refusal does not lock the hub, so both taps reach the popup and the message is
            // there twice.
            EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"OpenPanel 2", "OpenPanel 2"})) << c.name;
        }
        // A tick is 100 ns, so 3000 * 10000000 ticks are 3000 seconds. The stored start lies 3600
        // seconds back; a restarted period begins about now, 600 seconds past the threshold, while
        // a kept one stays 3000 seconds below it. The wide gap keeps the check independent of how
        // long the test takes.
        EXPECT_EQ(Ticks(Call_Game_RegenTimer_get_StartMode0()) > hourAgo + 3000LL * 10000000LL, c.refillRestarts) << c.name;
    }
    // The last case leaves FlagA set, and EndBattleEntry resets just the capacity, the mode slot
    // and IntC.
    Call_Game_GameState_set_FlagA_Boolean(false);
}

} // namespace
