// The battle screen on the shipped tables (stage 101 at tier 1: a time limit of 180 s): the hero added by the
// saved hero kind (an unknown kind gives the first kind); the opening that starts the clock and counts the
// battle once; the clock counting scaled time, held by a pause and going on after the resume; a pause that
// comes twice or after the battle's end; the time-up at the first clock write after the limit; leaving for
// the menu scene.
#include "SceneFlowFixture.h"

namespace battle_screen_tests
{

using game_test::S;

class BattleScreenTest : public SceneFlowTest
{
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.BattlesStarted"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.HeroKind"));
    }
    void TearDown() override
    {
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        SceneFlowTest::TearDown();
    }
    GameObject& Child(GameObject& parent, const char* name)
    {
        GameObject& child = NewGameObject();
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        return child;
    }
    Game_BattleScreenController_t* Screen(int heroKind)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), heroKind);
        GameObject& ui = NewGameObject();
        ui.SetName("BattleUI");
        m_Pause = &Child(ui, "PausePanel");
        m_Pause->Deactivate(kNormalDeactivate);
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Manager = &manager;
        return Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
    }
    void RunFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            Frame();
    }
    static int32_t Started() { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("battle.BattlesStarted"), 0); }
    GameObject* m_Pause = nullptr;
    GameObject* m_Manager = nullptr;
};

TEST_F(BattleScreenTest, TheSavedHeroKindPicksTheHeroAndAnUnknownKindTheFirst)
{
    const struct
    {
        int saved;
        int32_t kind;
        bool charge;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 0, false}, {-5, 0, false}};
    for (const auto& c : cases)
    {
        Game_BattleScreenController_t* screen = Screen(c.saved);
        EXPECT_EQ(screen->heroKind, c.kind) << c.saved;
        ASSERT_NE(screen->hero, nullptr) << c.saved;
        EXPECT_EQ(IsInst_Game_HeroTypeB(reinterpret_cast<zentu::vm::ManagedObject*>(screen->hero)) != nullptr, c.charge) << c.saved;
        EXPECT_EQ(IsInst_Game_HeroTypeC(reinterpret_cast<zentu::vm::ManagedObject*>(screen->hero)) != nullptr, !c.charge) << c.saved;
        DestroyEverything();
    }
}

// The opening starts the clock 2.1 s in and counts the battle once; the clock then runs on scaled time from
// the wave row's 180 s.
TEST_F(BattleScreenTest, TheOpeningStartsTheClockAndCountsTheBattleOnce)
{
    Game_BattleScreenController_t* screen = Screen(0);
    EXPECT_FLOAT_EQ(screen->remainingTime, 180.0f);
    EXPECT_FLOAT_EQ(screen->targetTime, 61.0f);
    RunFor(1.9f);
    EXPECT_FALSE(screen->clockRunning);
    RunFor(0.4f);
    EXPECT_TRUE(screen->clockRunning);
    RunFor(3.0f);
    EXPECT_EQ(Started(), 1);
    EXPECT_TRUE(screen->positionMapBegun);
    RunFor(3.0f);
    EXPECT_EQ(Started(), 1);
    EXPECT_NEAR(screen->elapsedTime + screen->remainingTime, 180.0f, 0.01f);
    EXPECT_NEAR(screen->elapsedTime, 8.3f - 2.1f, 0.1f);
}

// A pause stops time and with it the clock from the next frame on; a second press changes nothing; the resume starts time again
// and puts the panel away after 0.5 s.
TEST_F(BattleScreenTest, PauseHoldsTheClockAndResumeLetsItRunOn)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    ASSERT_TRUE(screen->clockRunning);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    EXPECT_TRUE(m_Pause->IsActive());
    Frame(); // the frame under way when the pause came still ran on the old time scale
    const float held = screen->elapsedTime;
    RunFor(2.0f);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(screen->elapsedTime, held);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(screen, S("ResumeFromPause"));
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    RunFor(0.7f);
    EXPECT_FALSE(m_Pause->IsActive());
    EXPECT_NEAR(screen->elapsedTime - held, 0.7f, 0.05f);
}

TEST_F(BattleScreenTest, APauseAfterTheBattleEndedShowsThePanelAndTimeRunsOn)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    Call_Game_BattleScreenController_StopClock(screen);
    EXPECT_FALSE(screen->clockRunning);
    EXPECT_TRUE(screen->battleEnded);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_TRUE(m_Pause->IsActive());
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
}

// The pause panel's entrance, played to its end and switched off after the last pause, plays again from its
// beginning at the next pause.
TEST_F(BattleScreenTest, APausePlaysThePanelsEntranceAgainFromItsBeginning)
{
    Game_BattleScreenController_t* screen = Screen(0);
    auto* entrance = reinterpret_cast<Game_Tweener_t*>(GetOrCreateManagedWrapper(AddScript(*m_Pause, "TweenPosition")));
    RunFor(3.0f);
    entrance->factor = 1.0f;
    entrance->started = true;
    Call_VornaEngine_Behaviour_set_enabled_Boolean(entrance, false);
    Call_Game_BattleScreenController_Pause(screen);
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(entrance));
    EXPECT_FLOAT_EQ(entrance->factor, 0.0f);
    EXPECT_FALSE(entrance->started);
}

// 1.5 s left: the clock's write after the limit (once a second) finds the time up.
TEST_F(BattleScreenTest, TheTimeIsUpAtTheFirstClockWriteAfterTheLimit)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(2.3f);
    ASSERT_TRUE(screen->clockRunning);
    screen->remainingTime = 1.5f;
    screen->clockRefreshTimer = 0.0f;
    RunFor(1.2f);
    EXPECT_FALSE(screen->timeUp) << "1.2 s: the first write finds 0.3 s left";
    RunFor(1.0f);
    EXPECT_TRUE(screen->timeUp);
    EXPECT_FALSE(screen->clockRunning);
    EXPECT_LE(screen->remainingTime, 0.0f);
}

TEST_F(BattleScreenTest, QuitLeavesForTheMenuSceneAtFullSpeed)
{
    Game_BattleScreenController_t* screen = Screen(0);
    RunFor(3.0f);
    Call_Game_BattleScreenController_Pause(screen);
    Call_Game_BattleScreenController_QuitToMenu(screen);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    ASSERT_EQ(FlowScenes::Requested().size(), 1u);
    EXPECT_EQ(FlowScenes::Requested()[0], "Hub");
}

} // namespace battle_screen_tests
