// The player's auto-battle on the melee hero of a battle made in the test: the target choice (nearest by x
// distance, the reach around the section's bounds, the special targets after the enemies, the priority
// count), the knob it sets, the close decision's attack and skill draw, the halted spawners, the F1 and F2
// switches with their indicators and saved settings, timed mode's own switch-on, and the same run twice
// from one seed. Frames are 0.02 s of the virtual clock; the section's bounds are -4 (fixed) and 40.
#include <cmath>

#include "BattleFixture.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"

namespace player_auto_pilot_tests
{

using game_test::S;

constexpr int kF1 = 282;
constexpr int kF2 = 283;

class PlayerAutoPilotTest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "VersusHero"});
        ForgetSettings();
    }
    void TearDown() override
    {
        Statics_Game_PlayerAutoPilot()->autoBattleInterval = 0.0f;
        Call_VornaEngine_Random_set_seed_Int32(0);
        ForgetSettings();
        HeroBattleTest::TearDown();
    }
    static void ForgetSettings()
    {
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.AutoBattle"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.AutoSkills"));
    }
    // The auto-battle's parts of the UI: the two indicators with their labels and the locked button with
    // its box and overlay.
    void AddUi(GameObject& ui) override
    {
        m_AutoIndicator = &Part(ui, "AutoIndicator", nullptr, false);
        m_AutoLabel = &Part(*m_AutoIndicator, "Label", "UILabel");
        GameObject& panel = Part(ui, "AutoSkills");
        m_SkillsIndicator = &Part(panel, "Indicator", nullptr, false);
        m_SkillsLabel = &Part(*m_SkillsIndicator, "Label", "UILabel");
        m_Locked = &Part(ui, "AttackLock");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(*m_Locked, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_Overlay = &Part(*m_Locked, "Lock", nullptr, false);
    }
    // The battle of the melee hero at x 10 (tagged as the player), then the pilot on the battle manager;
    // one frame runs the pilot's start.
    Game_PlayerAutoPilot_t* Piloted(bool timed = false)
    {
        Call_Game_GameState_set_FlagC_Boolean(timed);
        Battle(0);
        m_Player->SetTag(StringToTag("Player"));
        PlaceBody(10.0f);
        Face(false);
        GameObject* manager = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(Call_VornaEngine_Component_get_gameObject(m_Screen)));
        m_Pilot = Wrap<Game_PlayerAutoPilot_t>(AddScript(*manager, "PlayerAutoPilot"));
        Frame();
        return m_Pilot;
    }
    // An object with the tag at (x, 0) with its body child at the height.
    GameObject& Target(const char* tag, float x, float bodyY = 0.0f)
    {
        GameObject& target = NewGameObject();
        target.SetName(tag);
        target.SetTag(StringToTag(tag));
        target.GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        Part(target, "Body").GetTransformPtr()->SetLocalPosition(Vector3f(0.0f, bodyY, 0.0f));
        return target;
    }
    // A target update as the per-frame one runs it: the turn-back value first, then the choice.
    void Retarget()
    {
        m_Pilot->dx = 100.0f;
        Call_Game_PlayerAutoPilot_AcquireTarget(m_Pilot);
    }
    // The knob the hero reads (the pilot's).
    Transform* PilotKnob() const { return ScriptingObjectToNative<Transform>(reinterpret_cast<ScriptingObjectPtr>(m_Pilot->knob)); }
    float KnobX() const { return PilotKnob()->GetLocalPosition().x; }
    void Knob(float x) { PilotKnob()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f)); }
    static float Alpha(GameObject* labelObject)
    {
        auto* label = Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(labelObject), game::TypeObjectOf(zentu::gen::kType_Game_UILabel));
        return Call_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(label));
    }
    bool LockedButtonPressable() const
    {
        auto* box = static_cast<Collider*>(m_Locked->QueryComponentByClassID(BoxCollider::kClassID));
        return box->GetEnabled();
    }
    void Key(int code)
    {
        m_Input->SetKeyPressed(code, true);
        Frame();
        m_Input->EndFrame();
        m_Input->SetKeyPressed(code, false);
        Frame();
        m_Input->EndFrame();
    }
    static int32_t Saved(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S(key), -1); }
    float Interval() const { return Statics_Game_PlayerAutoPilot()->autoBattleInterval; }

    Game_PlayerAutoPilot_t* m_Pilot = nullptr;
    GameObject* m_AutoIndicator = nullptr;
    GameObject* m_AutoLabel = nullptr;
    GameObject* m_SkillsIndicator = nullptr;
    GameObject* m_SkillsLabel = nullptr;
    GameObject* m_Locked = nullptr;
    GameObject* m_Overlay = nullptr;
};

// Start: the parts found, both labels at half alpha, the interval the hero's attack factor x 0.3, both modes
// off outside timed mode, the boss as the special target, and the constructor's values.
TEST_F(PlayerAutoPilotTest, StartsWithBothModesOffAndTheIntervalFromTheAttackFactor)
{
    Game_PlayerAutoPilot_t* pilot = Piloted();
    EXPECT_EQ(pilot->hero, m_Hero);
    EXPECT_EQ(pilot->stageDirector, m_Director);
    EXPECT_FALSE(pilot->autoMode);
    EXPECT_FALSE(pilot->autoSkills);
    EXPECT_FLOAT_EQ(Alpha(m_AutoLabel), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(m_SkillsLabel), 0.5f);
    EXPECT_FLOAT_EQ(Interval(), m_Hero->attackFactor * 0.3f);
    EXPECT_EQ(game_test::Utf8(pilot->targetTag), "Boss");
    EXPECT_FLOAT_EQ(pilot->dx, 10.0f);
    EXPECT_EQ(pilot->priorityLimit, 8);
    // Manual play: no time moves the knob.
    Target("Enemy", 20.0f);
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
}

// The target choice, case by case, with the player at 10 and the bounds -4 and 40 (reach -9 < x < 45).
TEST_F(PlayerAutoPilotTest, TheNearestTargetInReachIsChosenAndPriorityChoicesAreCounted)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<const char*, float, float>> targets; // tag, x, body height
        float chosenX; // the chosen target's x, or NaN when none is chosen (the turn-back value stays)
        float knob;
        int priority;
    };
    const float none = std::nanf("");
    const Case cases[] = {
        {"nearer of two", {{"Enemy", 20.0f, 0.0f}, {"Enemy", 6.0f, 0.0f}}, 6.0f, -44.0f, 0},
        {"none in reach keeps the turn-back", {{"Enemy", 45.0f, 0.0f}, {"Enemy", -9.0f, 0.0f}}, none, 0.0f, 0},
        {"just inside the reach", {{"Enemy", 44.5f, 0.0f}}, 44.5f, 44.0f, 0},
        {"the boss nearer than the enemy", {{"Enemy", 16.0f, 0.0f}, {"Boss", 12.0f, 0.0f}}, 12.0f, 44.0f, 1},
        {"a raised body counts", {{"Enemy", 14.0f, 11.0f}}, 14.0f, 44.0f, 1},
        {"a body at 10 does not", {{"Enemy", 14.0f, 10.0f}}, 14.0f, 44.0f, 0},
        {"a boss farther than the enemy is not counted", {{"Enemy", 12.0f, 0.0f}, {"Boss", 30.0f, 0.0f}}, 12.0f, 44.0f, 0},
        {"the versus hero is no target outside timed mode", {{"VersusHero", 12.0f, 0.0f}}, none, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Piloted();
        for (const auto& [tag, x, bodyY] : c.targets)
            Target(tag, x, bodyY);
        Knob(30.0f);
        // The distance is measured from where the player stands at the update.
        const float playerX = BodyX();
        Retarget();
        EXPECT_FLOAT_EQ(m_Pilot->dx, std::isnan(c.chosenX) ? 100.0f : c.chosenX - playerX);
        EXPECT_FLOAT_EQ(KnobX(), c.knob);
        EXPECT_EQ(m_Pilot->priorityHits, c.priority);
        NextBattle();
    }
}

// Each raised candidate that becomes the nearest so far counts, so one update can count twice; two at the
// same distance on either side: the first one found stays.
TEST_F(PlayerAutoPilotTest, OneUpdateCountsEachNewNearestAndATieKeepsTheFirstFound)
{
    Piloted();
    Target("Enemy", 30.0f, 12.0f); // 20 away: nearest so far
    Target("Enemy", 15.0f, 12.0f); // 5 away: nearer
    float playerX = BodyX();
    Retarget();
    EXPECT_EQ(m_Pilot->priorityHits, 2);
    EXPECT_FLOAT_EQ(m_Pilot->dx, 15.0f - playerX);
    ASSERT_NE(m_Pilot->distances, nullptr);
    ASSERT_EQ(zentu::vm::ZentuArrayGetLength(m_Pilot->distances), 2u);

    NextBattle();
    Piloted();
    PlaceBody(10.0f);
    Target("Enemy", 13.0f);
    Target("Enemy", 7.0f);
    playerX = BodyX();
    Retarget();
    ASSERT_FLOAT_EQ(playerX, 10.0f);
    const float first = game::At<float>(m_Pilot->distances, 0);
    EXPECT_FLOAT_EQ(std::fabs(first), 3.0f);
    EXPECT_FLOAT_EQ(m_Pilot->dx, first);
    EXPECT_FLOAT_EQ(KnobX(), first < 0.0f ? -44.0f : 44.0f);
}

// Auto mode on: the hero walks to an enemy 10 away, then strikes once it is within 6.5; with nothing in
// reach the knob stays at the centre and no strike starts.
TEST_F(PlayerAutoPilotTest, AutoModeWalksTheHeroToTheEnemyAndStrikes)
{
    Piloted();
    Call_Game_PlayerAutoPilot_ToggleAutoMode(m_Pilot);
    RunFor(Interval() + 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(m_Pilot->dx), 100.0f);
    EXPECT_FALSE(m_Hero->attackStep1Running);
    EXPECT_NEAR(BodyX(), 10.0f, 1e-4f);

    Target("Enemy", 20.0f);
    RunFor(Interval() + 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 44.0f);
    EXPECT_FALSE(m_Hero->attackStep1Running);
    bool struck = false;
    for (int i = 0; i < 500 && !struck; ++i)
    {
        Frame();
        struck = m_Hero->attackStep1Running;
    }
    EXPECT_TRUE(struck);
    // The strike came on a decision after a target update that saw the enemy within 6.5.
    EXPECT_LT(std::fabs(m_Pilot->dx), 6.5f);
    EXPECT_GT(BodyX(), 20.0f - 6.5f - 2.0f);
    EXPECT_LT(BodyX(), 20.0f);
}

// More than eight counted choices: the next close decision starts the attack input an extra time and
// clears the count; at eight it does not.
TEST_F(PlayerAutoPilotTest, MoreThanEightPriorityChoicesClearTheCountOnACloseDecision)
{
    for (int start : {8, 9})
    {
        SCOPED_TRACE(start);
        Piloted();
        Call_Game_PlayerAutoPilot_ToggleAutoMode(m_Pilot);
        Target("Enemy", 13.0f);
        m_Pilot->priorityHits = start;
        RunFor(Interval() + 0.1f);
        EXPECT_TRUE(m_Hero->attackStep1Running);
        EXPECT_EQ(m_Pilot->priorityHits, start > 8 ? 0 : start);
        NextBattle();
    }
}

// While the director halts the spawners the knob goes back to the centre every frame, in manual play too.
TEST_F(PlayerAutoPilotTest, HaltedSpawnersCentreTheKnobEveryFrame)
{
    Piloted();
    m_Director->spawnHalted = true;
    Knob(-44.0f);
    Frame();
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
    Call_Game_PlayerAutoPilot_ToggleAutoMode(m_Pilot);
    Target("Enemy", 20.0f);
    RunFor(Interval() + 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
    m_Director->spawnHalted = false;
    RunFor(Interval() + 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 44.0f);
}

// F1 and F2: F2 while manual does nothing; F1 turns the auto mode on (indicator, label, locked button,
// saved 1); F2 then the skills (saved 1); F1 again turns both off, centres the knob and saves 0 twice.
TEST_F(PlayerAutoPilotTest, TheKeysSwitchTheModesTheirIndicatorsAndTheSavedSettings)
{
    Piloted();
    Key(kF2);
    EXPECT_FALSE(m_Pilot->autoSkills);
    EXPECT_EQ(Saved("battle.AutoSkills"), -1);

    Key(kF1);
    EXPECT_TRUE(m_Pilot->autoMode);
    EXPECT_FALSE(m_Pilot->autoSkills);
    EXPECT_TRUE(m_AutoIndicator->IsActive());
    EXPECT_FLOAT_EQ(Alpha(m_AutoLabel), 1.0f);
    EXPECT_FALSE(LockedButtonPressable());
    EXPECT_TRUE(m_Overlay->IsActive());
    EXPECT_FALSE(m_SkillsIndicator->IsActive());
    EXPECT_EQ(Saved("battle.AutoBattle"), 1);
    EXPECT_EQ(Saved("battle.AutoSkills"), -1);

    Key(kF2);
    EXPECT_TRUE(m_Pilot->autoSkills);
    EXPECT_TRUE(m_SkillsIndicator->IsActive());
    EXPECT_FLOAT_EQ(Alpha(m_SkillsLabel), 1.0f);
    EXPECT_EQ(Saved("battle.AutoSkills"), 1);

    Target("Enemy", 30.0f);
    RunFor(Interval() + 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 44.0f);
    Key(kF1);
    EXPECT_FALSE(m_Pilot->autoMode);
    EXPECT_FALSE(m_Pilot->autoSkills);
    EXPECT_FALSE(m_AutoIndicator->IsActive());
    EXPECT_FALSE(m_SkillsIndicator->IsActive());
    EXPECT_FLOAT_EQ(Alpha(m_AutoLabel), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(m_SkillsLabel), 0.5f);
    EXPECT_TRUE(LockedButtonPressable());
    EXPECT_FALSE(m_Overlay->IsActive());
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
    EXPECT_EQ(Saved("battle.AutoBattle"), 0);
    EXPECT_EQ(Saved("battle.AutoSkills"), 0);
}

// The opening's restore of the saved settings, case by case: the auto mode with its marker, label, locked
// box and overlay; the auto-skill mode from its own setting, also when the auto mode stays off; a restore
// after the modes were on puts everything off again for a save with both off.
TEST_F(PlayerAutoPilotTest, TheSavedSettingsRestoreBothModesAndTheirParts)
{
    struct Case
    {
        int autoBattle, autoSkills;
        bool autoOn, skillsOn;
    };
    const Case cases[] = {{1, 0, true, false}, {1, 1, true, true}, {0, 1, false, true}, {0, 0, false, false}};
    Piloted();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "saved " << c.autoBattle << " " << c.autoSkills);
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.AutoBattle"), c.autoBattle);
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.AutoSkills"), c.autoSkills);
        Call_Game_PlayerAutoPilot_ApplySavedSettings(m_Pilot);
        EXPECT_EQ(m_Pilot->autoMode, c.autoOn);
        EXPECT_EQ(m_AutoIndicator->IsActive(), c.autoOn);
        EXPECT_FLOAT_EQ(Alpha(m_AutoLabel), c.autoOn ? 1.0f : 0.5f);
        EXPECT_EQ(LockedButtonPressable(), !c.autoOn);
        EXPECT_EQ(m_Overlay->IsActive(), c.autoOn);
        EXPECT_EQ(m_Pilot->autoSkills, c.skillsOn);
        EXPECT_EQ(m_SkillsIndicator->IsActive(), c.skillsOn);
        EXPECT_FLOAT_EQ(Alpha(m_SkillsLabel), c.skillsOn ? 1.0f : 0.5f);
    }
    // Restored on, the auto mode walks the hero to an enemy as the F1 switch's does.
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.AutoBattle"), 1);
    Call_Game_PlayerAutoPilot_ApplySavedSettings(m_Pilot);
    Target("Enemy", 30.0f);
    RunFor(Interval() + 0.1f);
    EXPECT_FLOAT_EQ(KnobX(), 44.0f);
}

// Timed mode: nothing for 5 s, then both modes on without saving; the versus hero is the special target; F1
// does nothing, F2 still switches the skills (unsaved).
TEST_F(PlayerAutoPilotTest, TimedModeSwitchesBothModesOnAfterFiveSecondsAndKeepsTheAutoMode)
{
    Piloted(true);
    EXPECT_EQ(game_test::Utf8(m_Pilot->targetTag), "VersusHero");
    RunFor(4.9f);
    EXPECT_FALSE(m_Pilot->autoMode);
    RunFor(0.2f);
    EXPECT_TRUE(m_Pilot->autoMode);
    EXPECT_TRUE(m_Pilot->autoSkills);
    EXPECT_TRUE(m_AutoIndicator->IsActive());
    EXPECT_TRUE(m_SkillsIndicator->IsActive());
    EXPECT_FALSE(LockedButtonPressable());
    EXPECT_EQ(Saved("battle.AutoBattle"), -1);
    EXPECT_EQ(Saved("battle.AutoSkills"), -1);
    Key(kF1);
    EXPECT_TRUE(m_Pilot->autoMode);
    Key(kF2);
    EXPECT_FALSE(m_Pilot->autoSkills);
    EXPECT_EQ(Saved("battle.AutoSkills"), -1);
    Target("VersusHero", 14.0f);
    Retarget();
    EXPECT_FLOAT_EQ(m_Pilot->dx, 4.0f);
    EXPECT_EQ(m_Pilot->priorityHits, 1);
}

// A close decision with the skills on: a draw of Range(1, 10) of 4 or less presses the skill the next draw
// of Range(1, 40) picks (slot 1 for 1-9, the one that holds the new game's skill); a draw above 4 presses
// none.
TEST_F(PlayerAutoPilotTest, TheSkillDrawPressesTheDrawnSlot)
{
    auto firstDraws = [](int32_t seed) {
        Call_VornaEngine_Random_set_seed_Int32(seed);
        const int32_t a = Call_VornaEngine_Random_Range_Int32_Int32(1, 10);
        const int32_t b = Call_VornaEngine_Random_Range_Int32_Int32(1, 40);
        return std::make_pair(a, b);
    };
    int32_t pressing = 0, skipping = 0;
    for (int32_t seed = 1; seed < 5000 && (pressing == 0 || skipping == 0); ++seed)
    {
        const auto [a, b] = firstDraws(seed);
        if (pressing == 0 && a <= 4 && b < 10)
            pressing = seed;
        if (skipping == 0 && a > 4)
            skipping = seed;
    }
    ASSERT_NE(pressing, 0);
    ASSERT_NE(skipping, 0);
    for (int32_t seed : {pressing, skipping})
    {
        SCOPED_TRACE(seed);
        Piloted();
        Call_Game_PlayerAutoPilot_ToggleAutoMode(m_Pilot);
        Call_Game_PlayerAutoPilot_ToggleAutoSkills(m_Pilot);
        Target("Enemy", 13.0f);
        // Up to the frame before the first decision, then the seed for the decision's draws.
        const int framesBefore = static_cast<int>(std::floor(Interval() / 0.02f + 1e-4f));
        for (int i = 0; i < framesBefore; ++i)
            Frame();
        EXPECT_FALSE(m_Hero->skill1Busy);
        Call_VornaEngine_Random_set_seed_Int32(seed);
        for (int i = 0; i < 2 && !m_Hero->attackStep1Running && !m_Hero->skill1Busy; ++i)
            Frame();
        EXPECT_EQ(m_Hero->skill1Busy, seed == pressing);
        NextBattle();
    }
}

// One seed, the same run twice: three enemies along the section, 8 s of auto battle with skills; the hero's
// place, the knob and the attack and skill flags frame by frame are the same, and the hero reached and
// struck the enemies.
TEST_F(PlayerAutoPilotTest, TheSameSeedPlaysTheSameBattleTwice)
{
    auto run = [&] {
        Piloted();
        Call_Game_PlayerAutoPilot_ToggleAutoMode(m_Pilot);
        Call_Game_PlayerAutoPilot_ToggleAutoSkills(m_Pilot);
        Target("Enemy", 18.0f);
        Target("Boss", 30.0f);
        Target("Enemy", 38.0f, 12.0f);
        Call_VornaEngine_Random_set_seed_Int32(35210);
        std::vector<std::tuple<float, float, bool, bool>> trace;
        int strikes = 0;
        bool wasStriking = false;
        for (int i = 0; i < 400; ++i)
        {
            Frame();
            trace.emplace_back(BodyX(), KnobX(), m_Hero->attackStep1Running, m_Hero->skill1Busy);
            strikes += m_Hero->attackStep1Running && !wasStriking ? 1 : 0;
            wasStriking = m_Hero->attackStep1Running;
        }
        EXPECT_GT(strikes, 0);
        NextBattle();
        return trace;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "frame " << i;
    float farthest = 0.0f;
    for (const auto& step : first)
        farthest = std::max(farthest, std::get<0>(step));
    EXPECT_GT(farthest, 18.0f - 6.5f);
}

} // namespace player_auto_pilot_tests
