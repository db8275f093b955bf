// The ways out of a battle on a battle made in the test (a new game on the shipped tables, stage 101): back
// to the menu, the same stage again (free while the second entitlement runs, else one unit of energy, or the
// out-of-energy popup) and on to the next stage (101 after 200, the tier the tier limit); each at full speed
// again, the kept music cleared where it goes, and the director's progress reported to Game Center.
#include "BattleFixture.h"

namespace battle_exit_tests
{

using game_test::S;
using game_test::Utf8;

class BattleExitTest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        HeroBattleTest::SetUp();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
        Call_Game_GameState_set_ModeValueA_Int32(kNoStoryStep);
        Call_Game_GameState_set_IntA_Int32(0);
        Call_Game_GameState_set_TierLimit_Int32(1);
    }
    void TearDown() override
    {
        Call_Game_GameState_set_FlagA_Boolean(false);
        HeroBattleTest::TearDown();
    }
    // The scene-flow object that shows the screen's messages and the menu's popup object, as receivers that
    // keep what they are sent.
    void AddUi(GameObject&) override
    {
        AddMessageReceiver();
        GameObject& popup = NewGameObject();
        popup.SetName("MenuPopup");
        m_Popup = Wrap<Game_MenuMessageLog_t>(AddScript(popup, "MenuMessageLog"));
    }
    // The battle over and rated, its director's progress at 5000, paused (time stopped) with the music kept;
    // the battle is made once a test, and a case after the first starts from here again.
    void EndedBattle()
    {
        if (m_Screen == nullptr)
            Battle(0);
        m_Screen->battleEnded = true;
        // The director joins the manager after the screen woke (in the scene both wake together).
        m_Screen->stageDirector = m_Director;
        m_Director->progressValue = 5000;
        Call_Game_NativeGameCenter_ResetAchievements();
        Call_Game_SoundManager_SetKeepMusic_Boolean(true);
        Call_VornaEngine_Time_set_timeScale_Single(0.0f);
        FlowScenes::Requested().clear();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Clear(m_Popup->received);
    }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S(coroutine)); }
    // The second entitlement (free retries) running for a day more, or run out a day ago.
    static void FreeRetries(bool running)
    {
        System_DateTime_t now = Call_Game_GameState_GameNow();
        Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(Call_System_DateTime_AddDays_Double(&now, running ? 1.0 : -1.0));
    }
    std::vector<std::string> PopupMessages() const
    {
        std::vector<std::string> messages;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(m_Popup->received); ++i)
            messages.push_back(
                Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(m_Popup->received, i))));
        return messages;
    }
    static bool MusicKept() { return Call_Game_SoundManager_get_Instance()->levelLoadHandlingOff; }
    // The first amount achievement: the reported value / 10000 x 100 percent.
    static double AmountReported() { return Call_Game_NativeGameCenter_GetAchievementProgress_String(S("vorna.amount.10k")); }

    // A case's energy at the stock's cap, and the story step no stage's wave row holds (the step not due).
    static constexpr int kFull = -1;
    static constexpr int kNoStoryStep = 999;

    Game_MenuMessageLog_t* m_Popup = nullptr;
};

// Back to the menu from the ended battle's paused screen: in the same frame the menu scene loads at full
// speed, the kept music is let go and the progress (5000 of the 10000 achievement) is reported.
TEST_F(BattleExitTest, TheExitToTheMenuLoadsItAtFullSpeedAndReportsTheProgress)
{
    EndedBattle();
    Start("ExitToMenu");
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub"}));
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    EXPECT_FALSE(MusicKept());
    EXPECT_NEAR(AmountReported(), 50.0, 1e-4);
    Frame();
    EXPECT_EQ(FlowScenes::Requested().size(), 1u) << "one load only";
}

// A retry of an ordinary stage: free while the entitlement runs, else one unit of energy with its notice
// "1 energy used." (the regeneration restarted: from a full stock its start is now), or, without
// energy, the out-of-energy popup and nothing else. A retry while the story's next step is due (story step
// 0 with the flag set) on the first tier goes to the menu and lets the music go, paying nothing and asking
// for no energy; on the second tier it does not.
TEST_F(BattleExitTest, ARetryPaysItsEnergyOrOpensTheOutOfEnergyPopup)
{
    const struct
    {
        const char* name;
        bool freeRetries;
        int energy;
        bool storyStepDue;
        int tierLimit;
        std::vector<std::string> scenes;
        int energyAfter;
        std::vector<std::string> notices;
        std::vector<std::string> popup;
        bool musicKept;
    } cases[] = {
        {"free", true, 0, false, 1, {"Battle"}, 0, {}, {}, true},
        {"paid", false, 1, false, 1, {"Battle"}, 0, {"ShowMessage:1 energy used."}, {}, true},
        {"paid from a full stock", false, kFull, false, 1, {"Battle"}, kFull - 1, {"ShowMessage:1 energy used."}, {}, true},
        {"no energy", false, 0, false, 1, {}, 0, {}, {"OpenPanel 2"}, true},
        {"story step on tier 1", true, 3, true, 1, {"Hub"}, 3, {}, {}, false},
        // The menu's retry replays nothing: the stage the menu starts pays for itself.
        {"story step on tier 1, paid", false, 3, true, 1, {"Hub"}, 3, {}, {}, false},
        {"story step on tier 1, no energy", false, 0, true, 1, {"Hub"}, 0, {}, {}, false},
        {"story step on tier 2", true, 3, true, 2, {"Battle"}, 3, {}, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndedBattle();
        FreeRetries(c.freeRetries);
        const int cap = Call_Game_RegenTimer_get_Cap();
        const bool full = c.energy == kFull;
        Call_Game_GameState_set_Energy_Int32(full ? cap : c.energy);
        // An old refill start, written while the stock is full, which the paid retry restarts.
        System_DateTime_t old = Call_Game_GameState_GameNow();
        old = Call_System_DateTime_AddDays_Double(&old, -2.0);
        Call_Game_RegenTimer_set_StartMode0_System_DateTime(old);
        Call_Game_GameState_set_ModeValueA_Int32(c.storyStepDue ? 0 : kNoStoryStep);
        Call_Game_GameState_set_IntA_Int32(c.storyStepDue ? 1 : 0);
        Call_Game_GameState_set_TierLimit_Int32(c.tierLimit);
        Start("RetryStage");
        Frame();
        EXPECT_EQ(FlowScenes::Requested(), c.scenes);
        EXPECT_EQ(Call_Game_GameState_get_Energy(), full ? cap - 1 : c.energyAfter);
        EXPECT_EQ(Messages(), c.notices);
        EXPECT_EQ(PopupMessages(), c.popup);
        EXPECT_EQ(MusicKept(), c.musicKept);
        EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
        EXPECT_NEAR(AmountReported(), c.scenes.empty() ? 0.0 : 50.0, 1e-4);
        if (full && !c.freeRetries)
        {
            System_DateTime_t start = Call_Game_RegenTimer_get_StartMode0();
            System_DateTime_t now = Call_Game_GameState_GameNow();
            EXPECT_LT(std::llabs(Ticks(now) - Ticks(start)), 10LL * 10000000LL) << "restarted now";
        }
    }
}

// A retry during a challenge run goes back to the challenge's own scene within the same frame, whatever the
// story's step: free while the entitlement runs, else for one unit of energy with its notice, or not at all.
TEST_F(BattleExitTest, AChallengeRetryReturnsToTheChallengeSceneAtOnce)
{
    const struct
    {
        const char* name;
        bool freeRetries;
        int energy;
        std::vector<std::string> scenes;
        int energyAfter;
        std::vector<std::string> notices;
        std::vector<std::string> popup;
    } cases[] = {
        {"free", true, 0, {"BattleB"}, 0, {}, {}},
        {"paid", false, 3, {"BattleB"}, 2, {"ShowMessage:1 energy used."}, {}},
        {"no energy", false, 0, {}, 0, {}, {"OpenPanel 2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndedBattle();
        // The pre-exit sequence is never awaited here, even while the battle runs.
        m_Screen->battleEnded = false;
        Call_Game_GameState_set_FlagA_Boolean(true);
        Call_Game_GameState_set_ModeValueA_Int32(0);
        Call_Game_GameState_set_IntA_Int32(1);
        FreeRetries(c.freeRetries);
        Call_Game_GameState_set_Energy_Int32(c.energy);
        Start("RetryStage");
        EXPECT_EQ(FlowScenes::Requested(), c.scenes) << "in the frame of the tap";
        EXPECT_EQ(Call_Game_GameState_get_Energy(), c.energyAfter);
        EXPECT_EQ(Messages(), c.notices);
        EXPECT_EQ(PopupMessages(), c.popup);
        Call_Game_GameState_set_FlagA_Boolean(false);
    }
}

// The next stage: the one after the current, on the tier of the tier limit. At a tier's end, after the
// clear of stage 200 on tier 1 has opened tier 2 (the tier limit 2, stage 101 unlocked), the next stage is
// 101 on tier 2. While the story's next step is due on the first tier the menu loads and the stage stays.
TEST_F(BattleExitTest, TheNextStageFollowsTheCurrentOneAndTheTierLimit)
{
    const struct
    {
        const char* name;
        int stage;
        int tierLimit;
        int stageTier;
        bool clearedFirst;
        bool storyStepDue;
        std::string scene;
        int stageAfter;
        int tierAfter;
    } cases[] = {
        {"within a tier", 115, 1, 1, false, false, "Battle", 116, 1},
        {"an older tier played again", 130, 3, 1, false, false, "Battle", 131, 3},
        {"the tier's last stage cleared", 200, 1, 1, true, false, "Battle", 101, 2},
        {"the story's step due", 115, 1, 1, false, true, "Hub", 115, 1},
        {"the next stage still locked", 140, 1, 1, false, false, "Hub", 140, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndedBattle();
        Call_Game_GameState_set_AllStagesFlag_Int32(0);
        Call_Game_GameState_set_TierLimit_Int32(c.tierLimit);
        Call_Game_GameState_set_StageTier_Int32(c.stageTier);
        Call_Game_GameState_set_CurrentStage_Int32(c.stage);
        // Cleared, the stage has opened the next; a tier's last stage opens the next tier through its record,
        // and the locked case's stage is not cleared yet.
        const bool opensNext = !c.clearedFirst && c.stage != 140;
        Call_Game_GameState_set_UnlockedStage_Int32(opensNext ? c.stage + 1 : c.stage);
        if (c.clearedFirst)
            Call_Game_StageDirector_RecordStageProgress();
        Call_Game_GameState_set_ModeValueA_Int32(c.storyStepDue ? 0 : kNoStoryStep);
        Call_Game_GameState_set_IntA_Int32(c.storyStepDue ? 1 : 0);
        Start("GoToNextStage");
        EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{c.scene}));
        EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), c.stageAfter);
        EXPECT_EQ(Call_Game_GameState_get_StageTier(), c.tierAfter);
        EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
        EXPECT_FALSE(MusicKept());
        EXPECT_NEAR(AmountReported(), 50.0, 1e-4);
    }
}

// Going on costs what a start costs: one unit of energy (the refill's period restarting from a full stock),
// nothing while the second entitlement runs, and without energy only the out-of-energy popup, the stage kept.
TEST_F(BattleExitTest, TheNextStageCostsWhatAStartCosts)
{
    const struct
    {
        const char* name;
        int energy;
        bool freePlay;
        std::vector<std::string> scenes;
        int energyAfter;
        int stageAfter;
        std::vector<std::string> popup;
    } cases[] = {
        {"paid", 7, false, {"Battle"}, 6, 121, {}},
        {"free play", 7, true, {"Battle"}, 7, 121, {}},
        {"free play without energy", 0, true, {"Battle"}, 0, 121, {}},
        {"no energy", 0, false, {}, 0, 120, {"OpenPanel 2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndedBattle();
        Call_Game_GameState_set_AllStagesFlag_Int32(0);
        Call_Game_GameState_set_TierLimit_Int32(1);
        Call_Game_GameState_set_StageTier_Int32(1);
        Call_Game_GameState_set_CurrentStage_Int32(120);
        Call_Game_GameState_set_UnlockedStage_Int32(121);
        Call_Game_GameState_set_Energy_Int32(c.energy);
        FreeRetries(c.freePlay);
        Start("GoToNextStage");
        EXPECT_EQ(FlowScenes::Requested(), c.scenes);
        EXPECT_EQ(Call_Game_GameState_get_Energy(), c.energyAfter);
        EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), c.stageAfter);
        EXPECT_EQ(PopupMessages(), c.popup);
    }
}

} // namespace battle_exit_tests
