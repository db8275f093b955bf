// The versus opponent's pilot on the AI hero of a battle made in the test: idle for its first 5 s, then the
// walk towards the player (and the stop beside it), the close calls that force a jump attack, the skill and
// attack draws (the engine's random numbers drawn ahead with the same seed tell which way each goes), a
// skill still cooling down skipped, the turn back at a bound, and the stop when the battle is over.
// Frames are 0.02 s of the virtual clock.
#include "AiHeroFixture.h"

namespace ai_hero_tests
{

class AiHeroPilotTest : public AiHeroTest
{
protected:
    void TearDown() override
    {
        Call_VornaEngine_Random_set_seed_Int32(0);
        AiHeroTest::TearDown();
    }
    // The battle with the player at `playerX` (tagged as the player) and the screen on the battle manager,
    // then the pilot on the AI hero; one frame runs the pilot's start.
    Game_HeroAutoPilot_t* Piloted(float playerX)
    {
        Battle();
        GameObject& player = ScenePlayer(*m_Ui);
        player.SetTag(StringToTag("Player"));
        m_Player = &player;
        PlacePlayer(playerX);
        {
            LogCapture quiet; // the screen's set-up finds few of its panels here
            m_Screen = Wrap<Game_BattleScreenController_t>(AddScript(*m_Manager, "BattleScreenController"));
        }
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Screen, false);
        m_Screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
        m_Hero->battleScreen = m_Screen;
        m_Pilot = Wrap<Game_HeroAutoPilot_t>(AddScript(*m_Rival, "HeroAutoPilot"));
        Frame();
        EXPECT_NE(m_Hero->skillSpawner, nullptr);
        return m_Pilot;
    }
    void PlacePlayer(float x) { m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f)); }
    // The engine's next draws of Range(1, 40) from `seed`, in order.
    static std::vector<int32_t> DrawsFrom(int32_t seed, int count, int32_t low, int32_t high)
    {
        Call_VornaEngine_Random_set_seed_Int32(seed);
        std::vector<int32_t> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(Call_VornaEngine_Random_Range_Int32_Int32(low, high));
        return draws;
    }
    // A seed whose first draw of Range(low, high) satisfies `wanted`.
    template <typename Wanted>
    static int32_t SeedWhoseFirstDraw(int32_t low, int32_t high, Wanted wanted)
    {
        for (int32_t seed = 1; seed < 10000; ++seed)
            if (wanted(DrawsFrom(seed, 1, low, high)[0]))
                return seed;
        ADD_FAILURE() << "no seed found";
        return 0;
    }
    std::string Caption() const { return Utf8(m_Hero->skillSpawner->skillCaption); }
    static std::string SkillCaption(int id) { return Localised("skill.name." + std::to_string(id)) + "!"; }

    GameObject* m_Player = nullptr;
    Game_BattleScreenController_t* m_Screen = nullptr;
    Game_HeroAutoPilot_t* m_Pilot = nullptr;
};

// The pilot's start finds its hero and the battle's objects; for 5 s it does nothing, then the first
// target update (at the first frame its clock reaches 0.3 s) walks the hero towards the player.
TEST_F(AiHeroPilotTest, ItWaitsFiveSecondsThenWalksTheHeroTowardsThePlayer)
{
    Game_HeroAutoPilot_t* pilot = Piloted(10.0f);
    EXPECT_EQ(pilot->hero, m_Hero);
    EXPECT_EQ(pilot->battleScreen, m_Screen);
    EXPECT_EQ(pilot->stageDirector, m_Director);
    EXPECT_FLOAT_EQ(pilot->interval, 0.3f);
    EXPECT_EQ(pilot->closeLimit, 5);
    RunFor(4.9f);
    EXPECT_FALSE(pilot->armed);
    EXPECT_FLOAT_EQ(m_Hero->moveInput, 0.0f);
    RunFor(0.2f);
    EXPECT_TRUE(pilot->armed);
    EXPECT_TRUE(pilot->skillsEnabled);
    RunFor(0.32f);
    EXPECT_FLOAT_EQ(m_Hero->moveInput, -44.0f); // the player at x 10, the hero at 28
    EXPECT_FLOAT_EQ(pilot->dx, -18.0f);     // taken when the hero still stood at 28
    EXPECT_LT(At().x, 28.0f);                // and walking left since
}

// The walk's input by where the player stands: ahead, behind, or exactly at the hero's x.
TEST_F(AiHeroPilotTest, TheTargetUpdateSetsTheWalkByThePlayersSide)
{
    Game_HeroAutoPilot_t* pilot = Piloted(0.0f);
    const struct
    {
        float playerX;
        float input;
    } cases[] = {{35.0f, 44.0f}, {3.0f, -44.0f}, {28.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.playerX);
        Place(28.0f);
        PlacePlayer(c.playerX);
        Call_Game_HeroAutoPilot_AcquireTarget(pilot);
        EXPECT_FLOAT_EQ(m_Hero->moveInput, c.input);
        EXPECT_FLOAT_EQ(pilot->dx, c.playerX - 28.0f);
    }
}

// A player within 2 is a close call; the sixth in a row makes the next close decision a jump attack.
TEST_F(AiHeroPilotTest, MoreThanFiveCloseCallsForceAJumpAttack)
{
    Game_HeroAutoPilot_t* pilot = Piloted(28.5f);
    for (int i = 1; i <= 6; ++i)
        Call_Game_HeroAutoPilot_AcquireTarget(pilot);
    EXPECT_EQ(pilot->closeCount, 6);
    PlacePlayer(40.0f);
    Call_Game_HeroAutoPilot_AcquireTarget(pilot);
    EXPECT_EQ(pilot->closeCount, 6); // a far one is no close call, and resets nothing
    // A decision now (the clock past the interval), beside the player, with no skill drawn.
    PlacePlayer(28.5f);
    Call_Game_HeroAutoPilot_AcquireTarget(pilot);
    pilot->armed = true;
    pilot->skillsEnabled = false;
    pilot->decisionTimer = 0.31f;
    pilot->retargetTimer = -10.0f;
    EXPECT_FALSE(m_Hero->jumping);
    Frame();
    EXPECT_EQ(pilot->closeCount, 0);
    EXPECT_TRUE(m_Hero->jumping);
    EXPECT_FLOAT_EQ(pilot->decisionTimer, 0.0f);
}

// The skill draw of 1 to 39: 1-9 skill 1, 10-19 skill 2, 20-29 skill 3, 30-39 skill 4; each slot here holds
// a skill of its own, whose caption the hero's spawner takes when it plays.
TEST_F(AiHeroPilotTest, TheSkillDrawPicksTheSlotByItsRange)
{
    Game_HeroAutoPilot_t* pilot = Piloted(0.0f);
    ASSERT_NE(m_Hero->skillSpawner, nullptr);
    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(1, 2, 4, 101);
    m_Hero->skill1Id = 1;
    m_Hero->skill2Id = 2;
    m_Hero->skill3Id = 4;
    m_Hero->skill4Id = 101;
    const struct
    {
        int32_t low, high, skill;
    } ranges[] = {{1, 9, 1}, {10, 19, 2}, {20, 29, 4}, {30, 39, 101}};
    for (const auto& r : ranges)
    {
        SCOPED_TRACE(r.skill);
        const int32_t seed = SeedWhoseFirstDraw(1, 40, [&](int32_t d) { return d >= r.low && d <= r.high; });
        m_Hero->skill1Busy = m_Hero->skill2Busy = m_Hero->skill3Busy = m_Hero->skill4Busy = false;
        m_Hero->skillAnimPlaying = false;
        m_Hero->skillSpawner->skillCaption = S("");
        Call_VornaEngine_Random_set_seed_Int32(seed);
        Call_Game_HeroAutoPilot_TryRandomSkill(pilot);
        EXPECT_EQ(Caption(), SkillCaption(r.skill));
    }
    // The draw never gives 40: Range's upper end is left out.
    Call_VornaEngine_Random_set_seed_Int32(7);
    for (int i = 0; i < 2000; ++i)
        ASSERT_LT(Call_VornaEngine_Random_Range_Int32_Int32(1, 40), 40);
}

// A drawn skill whose cool-down still runs is skipped, and no other is tried in its place.
TEST_F(AiHeroPilotTest, ADrawnSkillStillCoolingDownIsSkipped)
{
    Game_HeroAutoPilot_t* pilot = Piloted(0.0f);
    ASSERT_NE(m_Hero->skillSpawner, nullptr);
    m_Hero->skill1Id = 1;
    m_Hero->skill2Id = 2;
    const int32_t seed = SeedWhoseFirstDraw(1, 40, [](int32_t d) { return d < 10; });
    m_Hero->skill1Fill = 0.5f;
    m_Hero->skill1Elapsed = 1.0f;
    m_Hero->skill1CoolDown = 2.0f;
    m_Hero->skillSpawner->skillCaption = S("");
    Call_VornaEngine_Random_set_seed_Int32(seed);
    Call_Game_HeroAutoPilot_TryRandomSkill(pilot);
    EXPECT_EQ(Caption(), "");
    EXPECT_FALSE(m_Hero->skill1Busy || m_Hero->skill2Busy || m_Hero->skill3Busy || m_Hero->skill4Busy);
}

// The attack draw: 1-2 a jump attack, 3-7 a dash attack, the rest the attack button only.
TEST_F(AiHeroPilotTest, TheAttackDrawJumpsDashesOrOnlyStrikes)
{
    Game_HeroAutoPilot_t* pilot = Piloted(0.0f);
    const struct
    {
        int32_t low, high;
        bool jump, dash;
    } ranges[] = {{1, 2, true, false}, {3, 7, false, true}, {8, 39, false, false}};
    for (const auto& r : ranges)
    {
        SCOPED_TRACE(r.low);
        Place(20.0f);
        Call_VornaEngine_MonoBehaviour_StopAllCoroutines(m_Hero);
        m_Hero->jumping = m_Hero->dashing = false;
        m_Hero->attackStep1Running = m_Hero->attackStep2Queued = m_Hero->attackStep3Queued = m_Hero->followUpQueued = false;
        m_Hero->airFollowUpQueued = false;
        m_Hero->attackRequestLatch = false;
        const int32_t seed = SeedWhoseFirstDraw(1, 40, [&](int32_t d) { return d >= r.low && d <= r.high; });
        Call_VornaEngine_Random_set_seed_Int32(seed);
        Call_Game_HeroAutoPilot_RandomAttack(pilot);
        EXPECT_EQ(m_Hero->jumping, r.jump);
        EXPECT_EQ(m_Hero->dashing, r.dash);
        EXPECT_TRUE(m_Hero->attackRequestLatch); // the attack button was pressed in every case
    }
}

// Far from the player at a bound, the decision sends the hero back the other way; a battle over or a
// cleared stage holds the hero still on every frame.
TEST_F(AiHeroPilotTest, ItTurnsBackAtABoundAndStopsWhenTheBattleIsOver)
{
    Game_HeroAutoPilot_t* pilot = Piloted(-100.0f);
    RunFor(5.1f);
    Place(40.5f);
    pilot->dx = 50.0f;
    pilot->retargetTimer = -10.0f;
    pilot->decisionTimer = 0.31f;
    Frame();
    EXPECT_FLOAT_EQ(pilot->dx, -100.0f);
    Place(-4.5f);
    pilot->dx = 50.0f;
    pilot->decisionTimer = 0.31f;
    Frame();
    EXPECT_FLOAT_EQ(pilot->dx, 100.0f);

    for (bool overByScreen : {true, false})
    {
        SCOPED_TRACE(overByScreen);
        m_Screen->battleOver = overByScreen;
        m_Director->stageCleared = !overByScreen;
        m_Hero->moveInput = 44.0f;
        pilot->retargetTimer = 0.29f;
        Frame();
        EXPECT_FLOAT_EQ(m_Hero->moveInput, 0.0f);
        EXPECT_FLOAT_EQ(pilot->retargetTimer, 0.29f);
    }
}

} // namespace ai_hero_tests
