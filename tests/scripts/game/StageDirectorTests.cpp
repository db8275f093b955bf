// The stage director's wave loop on the shipped tables: the ordinal suffixes; the stage progress a won stage
// writes, by a table of saved stage states worked out by hand; a story stage (101 at tier 1: two waves over
// sections 100 wide, four slots each, the boss 1001 second to last in the last wave) run wave by wave as the
// test's enemies report their deaths through the director's death report, to the clear and the saved
// unlocked stage; a stage none of whose enemies can spawn skipped to its clear; flank enemies taken from
// the pools and given back when they die, outside the wave's count; the event spawner sizing its array; the
// boss clear's result banner shown, grown and faded in and out as a whole (its own panel).
#include <cctype>

#include "BattleWorld.h"

namespace stage_director_tests
{

using game_test::S;
using game_test::Utf8;

// The drops' tag, third of the battle world's tags ("Enemy", "Boss", "Drop").
constexpr int kDropTag = kFirstUserTag + 3;

class StageDirectorTest : public MenuScreenTest, protected BattleWorld::Host
{
protected:
    VORNA_BATTLE_WORLD_HELPERS
    VORNA_BATTLE_HERO_NAMES
    VORNA_BATTLE_MESSAGE_HELPERS
    void RunFor(float seconds) { RunBattleFor(seconds); }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        StartStoryBattle();
        Call_Game_RandomSources_SeedAll_Int32(7);
    }
    void TearDown() override
    {
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        EndStoryBattle();
        MenuScreenTest::TearDown();
    }

    // A prefab of the enemy table's path (an active object far off the stage, as loading leaves an asset).
    void PutPrefab(const char* path) { m_World.PutPrefab(path); }
    // The battle scene of the world with its director running: the battle UI with the banner, warning and
    // ending parts the director looks up and the result screen its clear shows, the player with its hero,
    // and the battle manager with the director (its shared pools filled) and the screen. No frame has run.
    Game_StageDirector_t* Director()
    {
        BattleWorld::HeroBattleParts parts;
        parts.addUi = [this](GameObject& ui) {
            GameObject& banner = Part(ui, "ResultBanner", "Panel");
            Part(banner, "Clear", "UILabel");
            Part(banner, "BossClear", "UILabel");
            Part(ui, "BannerLabel");
            Part(ui, "BossWarning");
            Part(ui, "BossWarningAux");
            if (m_EndingOnPanel)
            {
                // As the battle scene has it: the ending a hidden panel of the UI with its label at its middle.
                GameObject& ending = Part(ui, "Ending", "Panel", false);
                m_EndingLabel = &Part(ending, "EndingLabel", "UILabel");
            }
            else
                Part(ui, "Ending");
            // The event's reward panel its won clear ends on (hidden).
            Part(ui, "RewardPanel", "Panel", false);
            m_World.Result(ui);
        };
        parts.addItemSlots = ItemSlots();
        parts.director = BattleWorld::DirectorMode::kRunning;
        m_World.Scene(parts);
        return m_Director;
    }
    void Story(int32_t stage, int32_t tier, int32_t unlocked, int32_t tierLimit)
    {
        Call_Game_GameState_set_CurrentStage_Int32(stage);
        Call_Game_GameState_set_StageTier_Int32(tier);
        Call_Game_GameState_set_UnlockedStage_Int32(unlocked);
        Call_Game_GameState_set_TierLimit_Int32(tierLimit);
        Call_Game_GameState_set_AllStagesFlag_Int32(0);
    }
    // An enemy's death report, as an enemy sends it: the director's report coroutine with its object and delay.
    void ReportDeath(Game_StageDirector_t* director, VornaEngine_GameObject_t* enemy, float delay)
    {
        System_Collections_ArrayList_t* report = New_System_Collections_ArrayList();
        Call_System_Collections_ArrayList_Add_Object(report, reinterpret_cast<zentu::vm::ManagedObject*>(enemy));
        Call_System_Collections_ArrayList_Add_Object(report, game::BoxFloat(delay));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(director, S("OnEnemyKilled"), reinterpret_cast<zentu::vm::ManagedObject*>(report));
    }
    struct Spawned
    {
        VornaEngine_GameObject_t* object;
        float x, z;
    };
    static std::vector<Spawned> WaveEnemies(Game_StageDirector_t* director)
    {
        std::vector<Spawned> found;
        zentu::vm::ManagedArray* wave = director->waveEnemies;
        for (uint64_t i = 0; wave != nullptr && i < wave->length; ++i)
        {
            auto* enemy = game::At<VornaEngine_GameObject_t*>(wave, static_cast<int32_t>(i));
            if (enemy == nullptr)
                continue;
            const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(enemy));
            found.push_back({enemy, at.x, at.z});
        }
        return found;
    }
    // The ending as a panel with its own label (Director() reads it), and that label once made.
    bool m_EndingOnPanel = false;
    GameObject* m_EndingLabel = nullptr;

    // ---- for the EventClearTest tests ----
    // Event stage 20001's first wave, every enemy of it reported dead with the battle over or not; whether the
    // stage counts as cleared and whether the banner's clear showed within 4 s of the kills.
    void KillTheWave(bool battleOver, bool& cleared, bool& shown)
    {
        PutPrefab("enemies/Slime");
        PutPrefab("enemies/Bat");
        PutPrefab("enemies/Brute");
        PutPrefab("effects/DamagePopup");
        Call_Game_GameState_set_FlagB_Boolean(true);
        Call_Game_GameState_set_IntB_Int32(1);
        Game_StageDirector_t* director = Director();
        ASSERT_EQ(director->stageId, 20001);
        RunFor(1.0f);
        const std::vector<Spawned> wave = WaveEnemies(director);
        ASSERT_FALSE(wave.empty());
        ASSERT_EQ(director->liveEnemies, static_cast<int32_t>(wave.size()));
        ASSERT_NE(director->resultPanel, nullptr);
        auto* banner = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(director->resultPanel));
        auto* clear = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(
            Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(banner), S("Clear"))));
        m_Screen->battleOver = battleOver;
        for (const Spawned& s : wave)
            ReportDeath(director, s.object, 0.1f);
        shown = false;
        for (int frame = 0; frame < 200; ++frame)
        {
            RunFor(0.02f);
            shown = shown || (Call_VornaEngine_GameObject_get_activeSelf(banner) &&
                              Call_VornaEngine_GameObject_get_activeSelf(clear));
        }
        cleared = director->stageCleared;
    }
};

TEST_F(StageDirectorTest, OrdinalSuffixesFollowTheLastDigitExceptTheTeens)
{
    const struct
    {
        int32_t n;
        const char* suffix;
    } cases[] = {{1, "st"}, {21, "st"}, {101, "st"}, {111, "st"}, {11, "th"}, {12, "th"}, {13, "th"},
                 {2, "nd"}, {22, "nd"}, {3, "rd"}, {23, "rd"}, {4, "th"}, {0, "th"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(Call_Game_StageDirector_OrdinalSuffix_Int32(c.n)), c.suffix) << c.n;
}

// A boss's id is above 1000, the game state's id threshold; 1000 itself is a regular enemy's.
TEST_F(StageDirectorTest, ABossIdIsAboveOneThousand)
{
    const struct
    {
        int32_t id;
        bool boss;
    } cases[] = {{1, false}, {999, false}, {1000, false}, {1001, true}, {1010, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Call_Game_StageDirector_IsBossId_Int32(c.id), c.boss) << c.id;
}

// Saved stage states before and after a won stage's progress. Each tier plays the stage table's stages from
// its first, 101, to its last, 200; past the last the newest open stage is the next tier's first.
TEST_F(StageDirectorTest, AWonStageUnlocksTheNextStageTierOrAllStages)
{
    constexpr int32_t kTierFirstStage = 101;
    constexpr int32_t kTierLastStage = 200;
    // The saved story state: the stage played, its tier, the newest open stage, the highest tier open and
    // the every-stage flag.
    struct StageState
    {
        int32_t current, tier, unlocked, limit, allStages = 0;
    };
    const struct
    {
        const char* what;
        StageState before, after;
    } cases[] = {
        {"the newest stage at the tier limit",
         {.current = 120, .tier = 1, .unlocked = 120, .limit = 1},
         {.current = 120, .tier = 1, .unlocked = 121, .limit = 1}},
        {"the newest stage of a lower tier",
         {.current = 120, .tier = 1, .unlocked = 120, .limit = 2},
         {.current = 120, .tier = 1, .unlocked = 120, .limit = 2}},
        {"a stage that is not the newest",
         {.current = 120, .tier = 2, .unlocked = 150, .limit = 2},
         {.current = 120, .tier = 2, .unlocked = 150, .limit = 2}},
        {"the last stage of tier 2",
         {.current = kTierLastStage, .tier = 2, .unlocked = kTierLastStage, .limit = 2},
         {.current = kTierLastStage, .tier = 3, .unlocked = kTierFirstStage, .limit = 3}},
        {"the last stage of tier 4",
         {.current = kTierLastStage, .tier = 4, .unlocked = kTierLastStage, .limit = 4},
         {.current = kTierLastStage, .tier = 5, .unlocked = kTierFirstStage, .limit = 5}},
        {"the last stage of tier 5",
         {.current = kTierLastStage, .tier = 5, .unlocked = kTierLastStage, .limit = 5},
         {.current = kTierLastStage, .tier = 5, .unlocked = kTierLastStage, .limit = 5, .allStages = 1}},
        {"every stage open already",
         {.current = 120, .tier = 3, .unlocked = 150, .limit = 5, .allStages = 1},
         {.current = 120, .tier = 3, .unlocked = kTierLastStage, .limit = 5, .allStages = 1}},
    };
    for (const auto& c : cases)
    {
        Story(c.before.current, c.before.tier, c.before.unlocked, c.before.limit);
        Call_Game_GameState_set_AllStagesFlag_Int32(c.before.allStages);
        Call_Game_StageDirector_RecordStageProgress();
        EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), c.after.unlocked) << c.what;
        EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), c.after.current) << c.what;
        EXPECT_EQ(Call_Game_GameState_get_StageTier(), c.after.tier) << c.what;
        EXPECT_EQ(Call_Game_GameState_get_TierLimit(), c.after.limit) << c.what;
        EXPECT_EQ(Call_Game_GameState_get_AllStagesFlag(), c.after.allStages) << c.what;
    }
}

// The tier ending keeps the endings of tiers 1 and 2 as seen: tier limit 1 sets the first flag, 2 the second,
// 3 (five lines) and 4 (no ending) neither; each is saved at once, so a fresh read from the preferences (the
// static forgotten, as after a restart) still finds it.
TEST_F(StageDirectorTest, TheTierEndingSavesTheEndingFlagsOfTiersOneAndTwo)
{
    const struct
    {
        int32_t limit, flag1, flag2;
    } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}};
    for (const auto& c : cases)
    {
        for (const char* key : {"story.EndingFlag1", "story.EndingFlag2"})
            for (const std::string& suffix : {"", ".idx", ".chk"})
                Call_VornaEngine_PlayerPrefs_DeleteKey_String(S((std::string(key) + suffix).c_str()));
        Statics_Game_GameState()->s_EndingFlag1 = Statics_Game_GameState()->s_EndingFlag2 = 0;
        Story(200, c.limit, 200, c.limit);
        Game_StageDirector_t* director = Director();
        Frame();
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(director, S("PlayTierEnding"));
        Frame();
        Statics_Game_GameState()->s_EndingFlag1 = Statics_Game_GameState()->s_EndingFlag2 = -1;
        EXPECT_EQ(Call_Game_GameState_get_EndingFlag1(), c.flag1) << "tier limit " << c.limit;
        EXPECT_EQ(Call_Game_GameState_get_EndingFlag2(), c.flag2) << "tier limit " << c.limit;
        m_World.Next();
    }
}

// The last stage won at tier limit 1 on the battle scene's layout, where the director's own "EndingLabel" holds
// no label and the ending panel has one (and here neither closing part, which the ending passes by): stage 200,
// none of whose enemies load, clears, and its clear plays the tier ending: the panel shows, the three English
// lines come on the panel's label 5 s apart, the panel is put away after the last, and only then the progress
// moves on to tier 2 at stage 101. The ending once found no label and ended at once: the clear went straight
// to the result.
TEST_F(StageDirectorTest, TheLastStagesClearShowsTheTierEndingsLinesOnTheEndingPanel)
{
    m_EndingOnPanel = true;
    Story(200, 1, 200, 1);
    Game_StageDirector_t* director = Director();
    Frame();
    ASSERT_NE(director->endingPanel, nullptr) << "the ending's panel";
    ASSERT_NE(m_EndingLabel, nullptr);
    auto* panel = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(director->endingPanel));
    auto* label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Wrap<VornaEngine_GameObject_t>(m_EndingLabel), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
    ASSERT_NE(label, nullptr);
    std::vector<std::string> lines;
    std::vector<float> times;
    std::vector<int32_t> unlockedAtLines;
    bool shownAtFirstLine = false;
    float hiddenAt = -1.0f;
    for (int i = 1; i <= 2500 && hiddenAt < 0.0f; ++i)
    {
        Frame();
        const std::string text = Utf8(Call_Game_UILabel_get_text(label));
        if (!text.empty() && (lines.empty() || lines.back() != text))
        {
            if (lines.empty())
                shownAtFirstLine = Call_VornaEngine_GameObject_get_activeSelf(panel);
            lines.push_back(text);
            times.push_back(0.02f * i);
            unlockedAtLines.push_back(Call_Game_GameState_get_UnlockedStage());
        }
        if (!lines.empty() && !Call_VornaEngine_GameObject_get_activeSelf(panel))
            hiddenAt = 0.02f * i;
    }
    EXPECT_TRUE(shownAtFirstLine) << "the panel shows with its first line";
    EXPECT_EQ(lines, (std::vector<std::string>{"The first foe has fallen.", "But the road goes on.", "Harder stages wait."}));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 5.0f, 0.05f);
    EXPECT_NEAR(times[2] - times[1], 5.0f, 0.05f);
    // 4.5 s read, 0.5 s, then the 0.3 s fade within a 0.5 s wait.
    EXPECT_NEAR(hiddenAt - times[2], 5.5f, 0.05f) << "put away after the last line";
    EXPECT_EQ(unlockedAtLines, (std::vector<int32_t>{200, 200, 200})) << "no progress while the ending shows";
    RunFor(1.0f);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 101);
    EXPECT_EQ(Call_Game_GameState_get_TierLimit(), 2);
    EXPECT_EQ(Call_Game_GameState_get_EndingFlag1(), 1);
}

// Stage 101 at tier 1: wave 1 over x -4 to 100 holds two to four of the enemies 1, 2 and 3 on the slots at
// x 40, 60, 80 and 100 (depth 0.03 a slot); their deaths open wave 2 over 104 to 200, which holds the boss
// alone at x 180 (slot 2 of 4); the boss's fall clears the stage and unlocks stage 102.
TEST_F(StageDirectorTest, AStoryStageRunsItsWavesToTheClearAndUnlocksTheNextStage)
{
    PutPrefab("enemies/Slime");
    PutPrefab("enemies/Bat");
    PutPrefab("enemies/Brute");
    PutPrefab("enemies/Boss");
    PutPrefab("effects/DamagePopup");
    Story(101, 1, 101, 1);
    Game_StageDirector_t* director = Director();
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->sharedPoolA), 20);
    RunFor(1.0f);
    EXPECT_EQ(director->waveCount, 2);
    EXPECT_EQ(director->waveNo, 1);
    EXPECT_FLOAT_EQ(director->leftBound, -4.0f);
    EXPECT_FLOAT_EQ(director->rightBound, 100.0f);
    const std::vector<Spawned> first = WaveEnemies(director);
    ASSERT_GE(first.size(), 2u);
    ASSERT_LE(first.size(), 4u);
    EXPECT_EQ(director->liveEnemies, static_cast<int32_t>(first.size()));
    EXPECT_FALSE(director->bossInWave);
    for (const Spawned& s : first)
    {
        const int slot = static_cast<int>((s.x - 40.0f) / 20.0f + 0.5f);
        EXPECT_NEAR(s.x, 40.0f + 20.0f * slot, 1e-4f);
        EXPECT_NEAR(s.z, 0.03f * slot, 1e-4f);
    }

    for (size_t i = 0; i + 1 < first.size(); ++i)
        ReportDeath(director, first[i].object, 0.1f);
    RunFor(1.0f);
    EXPECT_EQ(director->waveNo, 1) << "one enemy of the wave is still alive";
    ReportDeath(director, first.back().object, 0.1f);
    RunFor(1.5f);
    EXPECT_EQ(director->waveNo, 2);
    EXPECT_FLOAT_EQ(director->leftBound, 104.0f);
    EXPECT_FLOAT_EQ(director->rightBound, 200.0f);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(first.back().object)) << "a dead enemy is put away after its delay";
    const std::vector<Spawned> second = WaveEnemies(director);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].x, 180.0f, 1e-4f);
    EXPECT_TRUE(director->bossInWave);
    EXPECT_FALSE(director->stageCleared);

    // The boss's death: its report, then its own clear of the stage.
    ReportDeath(director, second[0].object, 3.0f);
    director->stageCleared = true;
    Call_Game_StageDirector_ClearAllEnemies(director);
    RunFor(12.0f);
    EXPECT_EQ(director->kills, static_cast<int32_t>(first.size()) + 1);
    EXPECT_TRUE(director->resultFlag) << "a boss stage's clear";
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 102);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 101);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    // The clear emptied the popup pool: a later take gives none instead of a destroyed copy.
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->sharedPoolA), 0);
    EXPECT_EQ(Raised([&] { EXPECT_EQ(Call_Game_GameObjectPool_Take(director->sharedPoolA), nullptr); }), "");
}

// A fallen boss ends the stage through the director's boss reaction: nothing while the battle is over (the
// hero fell first), else the stage counts as cleared, the drops on the ground are taken away, and the clear
// runs to the boss stage's result and the next stage's unlock.
TEST_F(StageDirectorTest, AFallenBossClearsTheStageUnlessTheBattleIsOver)
{
    PutPrefab("enemies/Slime");
    PutPrefab("enemies/Bat");
    PutPrefab("enemies/Brute");
    PutPrefab("enemies/Boss");
    PutPrefab("effects/DamagePopup");
    Story(101, 1, 101, 1);
    Game_StageDirector_t* director = Director();
    RunFor(1.0f);
    GameObject& drop = NewGameObject();
    drop.SetTag(static_cast<uint16_t>(kDropTag));
    auto drops = [] { return Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(S("Drop"))->length; };
    ASSERT_EQ(drops(), 1u);

    m_Screen->battleOver = true;
    director->bossDown = true;
    Call_Game_StageDirector_OnBossDefeated(director);
    RunFor(0.5f);
    EXPECT_FALSE(director->stageCleared) << "a boss falling after the battle's end changes nothing";
    EXPECT_EQ(drops(), 1u);

    m_Screen->battleOver = false;
    Call_Game_StageDirector_OnBossDefeated(director);
    EXPECT_TRUE(director->stageCleared);
    RunFor(0.5f);
    EXPECT_EQ(drops(), 0u) << "the drops left on the ground go with the clear";
    RunFor(12.0f);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 102) << "the clear ran to its end";
}

// The clear's result banner, a panel of its own: from the director's start hidden, its alpha 0 and both clears
// hidden; after a boss stage's clear (the boss fallen) the boss clear alone shown, the banner at (0, 160)
// grown from (0.4, 0.01) to 1.1 x 1.1 within 0.6 s, its panel faded in to 1 within 0.2 s and held 2 s from the
// show, then faded out to 0 within 0.6 s and put away 1 s after the fade began. Sampled a frame (0.02 s) at a
// time, the times taken from the show (the clear's slow motion is over by then).
TEST_F(StageDirectorTest, TheBossClearsBannerShowsAndFadesAsAWhole)
{
    PutPrefab("enemies/Slime");
    PutPrefab("enemies/Bat");
    PutPrefab("enemies/Brute");
    PutPrefab("enemies/Boss");
    PutPrefab("effects/DamagePopup");
    Story(101, 1, 101, 1);
    Game_StageDirector_t* director = Director();
    RunFor(1.0f);
    ASSERT_NE(director->resultPanel, nullptr) << "the banner's own panel";
    auto* banner = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(director->resultPanel));
    auto* transform = Call_VornaEngine_GameObject_get_transform(banner);
    auto child = [&](const char* name) {
        return Call_VornaEngine_Component_get_gameObject(
            reinterpret_cast<VornaEngine_Component_t*>(Call_VornaEngine_Transform_Find_String(transform, S(name))));
    };
    auto* normal = child("Clear");
    auto* boss = child("BossClear");
    auto alpha = [&] { return CallVirtual_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(director->resultPanel)); };
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(banner));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(normal));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(boss));
    EXPECT_FLOAT_EQ(alpha(), 0.0f);

    director->bossInWave = true;
    director->bossDown = true;
    Call_Game_StageDirector_OnBossDefeated(director);
    ASSERT_TRUE(director->stageCleared);
    int frames = 0;
    while (!Call_VornaEngine_GameObject_get_activeSelf(banner) && frames < 500)
    {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(banner)) << "no banner within 10 s of the clear";
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(boss));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(normal)) << "a boss stage shows the boss clear alone";
    const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_localPosition(transform);
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 160.0f);
    EXPECT_LT(alpha(), 0.5f) << "the banner fades in";
    EXPECT_LT(Call_VornaEngine_Transform_get_localScale(transform).y, 0.5f) << "the banner grows from a thin line";
    // From the show on, the frame's time, the alpha and the scale.
    struct Sample
    {
        float t, alpha, x, y;
        bool shown;
    };
    std::vector<Sample> samples;
    for (int i = 1; i <= 175; ++i)
    {
        Frame();
        const VornaEngine_Vector3_t scale = Call_VornaEngine_Transform_get_localScale(transform);
        samples.push_back({0.02f * i, alpha(), scale.x, scale.y, Call_VornaEngine_GameObject_get_activeSelf(banner)});
    }
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(testing::Message() << s.t << " s after the show");
        if (s.t >= 0.26f && s.t <= 1.94f)
        {
            EXPECT_TRUE(s.shown);
            EXPECT_NEAR(s.alpha, 1.0f, 1e-3f) << "faded in within 0.2 s, held to 2 s";
        }
        if (s.t >= 0.66f && s.t <= 1.94f)
        {
            EXPECT_NEAR(s.x, 1.1f, 1e-3f);
            EXPECT_NEAR(s.y, 1.1f, 1e-3f);
        }
        if (s.t >= 2.25f && s.t <= 2.35f)
            EXPECT_TRUE(s.alpha > 0.2f && s.alpha < 0.8f) << "halfway through the fade: " << s.alpha;
        if (s.t >= 2.66f && s.t <= 2.94f)
            EXPECT_NEAR(s.alpha, 0.0f, 1e-3f) << "faded out within 0.6 s";
        if (s.t >= 3.06f)
            EXPECT_FALSE(s.shown) << "put away 1 s after the fade began";
    }
}

// A versus battle whose AI hero prefab does not load: the director says so and goes on with its wake-up, its
// shared pools filled (the damage popups' twenty), instead of stopping at the missing opponent.
TEST_F(StageDirectorTest, AVersusBattleWithoutItsAiHeroPrefabStillFillsThePools)
{
    Call_Game_GameState_set_FlagC_Boolean(true);
    LogCapture log;
    Game_StageDirector_t* director = Director();
    EXPECT_TRUE(log.Contains("the AI hero prefab characters/VersusHero does not load")) << log.Text();
    EXPECT_EQ(director->aiHero, nullptr);
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->sharedPoolA), 20);
}

// No prefab of the stage's enemies loads: each wave is passed by with a log line, and the stage clears
// instead of waiting for kills that never come.
TEST_F(StageDirectorTest, AWaveThatCannotSpawnIsSkippedAndTheStageStillEnds)
{
    Story(101, 1, 101, 1);
    LogCapture log;
    Game_StageDirector_t* director = Director();
    RunFor(12.0f);
    EXPECT_EQ(director->waveNo, 2);
    EXPECT_TRUE(director->stageCleared);
    EXPECT_EQ(director->liveEnemies, 0);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 102);
    EXPECT_TRUE(log.Contains("wave 1 has no enemy that can spawn; skipped"));
    EXPECT_TRUE(log.Contains("wave 2 has no enemy that can spawn; skipped"));
}

// The flank spawner takes a pair from the two enemy pools 3 s after its start (pool A's enemy 1 and pool
// B's enemy 2, ten copies each); a flank enemy's death leaves the wave's count as it was and gives the copy
// back to its pool.
TEST_F(StageDirectorTest, FlankEnemiesComeFromThePoolsAndGoBackWhenTheyDie)
{
    PutPrefab("enemies/Slime");
    PutPrefab("enemies/Bat");
    Story(101, 1, 101, 1);
    Game_StageDirector_t* director = Director();
    RunFor(1.0f);
    const int32_t live = director->liveEnemies;
    ASSERT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->enemyPoolA), 10);
    ASSERT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->enemyPoolB), 10);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(director, S("SpawnFlankPairs"));
    RunFor(3.1f);
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->enemyPoolA), 9);
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->enemyPoolB), 9);
    auto* right = game::At<VornaEngine_GameObject_t*>(director->flankRight, 0);
    ASSERT_NE(right, nullptr);
    EXPECT_NEAR(Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(right)).x, 16.0f, 1e-4f);
    ReportDeath(director, right, 0.1f);
    RunFor(0.5f);
    EXPECT_EQ(director->liveEnemies, live);
    EXPECT_EQ(director->waveNo, 1);
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(director->enemyPoolA) + Call_Game_GameObjectPool_get_FreeCount(director->enemyPoolB), 19);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(right));
}

// The event stage's last enemy falling: after the hero's fall (the battle over, the defeat's slow motion) the
// event is lost, so its kill clears nothing and the "STAGE CLEAR!" banner never shows over the loss's panel;
// in a battle still running the same kill clears the event and its banner shows.
using EventClearTest = StageDirectorTest;

TEST_F(EventClearTest, TheLastKillAfterTheHerosFallShowsNoClearBanner)
{
    bool cleared = true, shown = true;
    KillTheWave(true, cleared, shown);
    EXPECT_FALSE(cleared) << "the event is lost";
    EXPECT_FALSE(shown) << "no clear banner over the loss's panel";
}

TEST_F(EventClearTest, TheLastKillInARunningBattleShowsTheClearBanner)
{
    bool cleared = false, shown = false;
    KillTheWave(false, cleared, shown);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(shown);
}

// A boss falling in an event stage ends it by the event's clear: the event counts as cleared with the plain
// clear banner and its won reward offer, and none of the story's sequence runs (no boss clear banner, the
// story's unlocked stage stays where it was although a story clear of the same saved state would move it).
TEST_F(StageDirectorTest, ABossFallingInAnEventTakesTheEventsClear)
{
    PutPrefab("enemies/Slime");
    PutPrefab("enemies/Bat");
    PutPrefab("enemies/Brute");
    PutPrefab("effects/DamagePopup");
    Story(101, 1, 101, 1);
    Call_Game_GameState_set_FlagB_Boolean(true);
    Call_Game_GameState_set_IntB_Int32(1);
    Game_StageDirector_t* director = Director();
    ASSERT_EQ(director->stageId, 20001);
    RunFor(1.0f);
    ASSERT_NE(director->resultPanel, nullptr);
    auto* banner = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(director->resultPanel));
    auto child = [&](const char* name) {
        return Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(
            Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(banner), S(name))));
    };
    director->bossDown = true;
    Call_Game_StageDirector_OnBossDefeated(director);
    EXPECT_TRUE(director->stageCleared);
    bool clearShown = false, bossClearShown = false;
    for (int frame = 0; frame < 600; ++frame)
    {
        RunFor(0.02f);
        const bool up = Call_VornaEngine_GameObject_get_activeSelf(banner);
        clearShown = clearShown || (up && Call_VornaEngine_GameObject_get_activeSelf(child("Clear")));
        bossClearShown = bossClearShown || (up && Call_VornaEngine_GameObject_get_activeSelf(child("BossClear")));
    }
    EXPECT_TRUE(clearShown) << "the event's clear banner";
    EXPECT_FALSE(bossClearShown) << "no story boss clear";
    EXPECT_TRUE(m_Screen->rewardWon) << "the event ends on its won reward offer";
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 101) << "an event clear writes no story progress";
}

// The event spawner of event stage 20001 (six places, ids 1, 2 and 3 then zeros) fills an array it sizes
// itself: the three enemies 8 units right of the section, named by their index, and three empty places.
TEST_F(StageDirectorTest, TheEventSpawnerSizesTheArrayItFills)
{
    PutPrefab("enemies/Slime");
    PutPrefab("enemies/Bat");
    PutPrefab("enemies/Brute");
    Call_Game_GameState_set_FlagB_Boolean(true);
    Call_Game_GameState_set_IntB_Int32(1);
    Game_StageDirector_t* director = Director();
    EXPECT_EQ(director->stageId, 20001);
    RunFor(1.0f);
    director->roundEnemies = nullptr;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(director, S("SpawnEventWave"));
    RunFor(3.5f);
    ASSERT_NE(director->roundEnemies, nullptr);
    EXPECT_EQ(director->roundEnemies->length, 6u);
    for (int32_t i = 0; i < 6; ++i)
    {
        auto* enemy = game::At<VornaEngine_GameObject_t*>(director->roundEnemies, i);
        if (i >= 3)
        {
            EXPECT_EQ(enemy, nullptr) << i;
            continue;
        }
        ASSERT_NE(enemy, nullptr) << i;
        EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(enemy)), "Enemy" + std::to_string(i));
        EXPECT_NEAR(Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(enemy)).x, 120.0f + 8.0f, 1e-4f) << i;
    }
}

} // namespace stage_director_tests

namespace stage_director_tests
{

class RoundModeTest : public StageDirectorTest
{
protected:
    void SetUp() override
    {
        StageDirectorTest::SetUp();
        PutPrefab("enemies/Slime");
        PutPrefab("enemies/Bat");
        PutPrefab("enemies/Brute");
        Call_Game_GameState_set_FlagA_Boolean(true);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.RoundReward"));
        // The toast's receiver: what the clear sends the popup controller, in order.
        GameObject& popups = NewGameObject();
        popups.SetName("PopupController");
        AddScript(popups, "OfferWallMessageLog");
        Toasts();
    }
    void TearDown() override
    {
        Statics_Game_GameState()->roundGemReward = 5;
        Call_Game_GameState_set_FlagA_Boolean(false);
        StageDirectorTest::TearDown();
    }
    // The messages the popup controller got since the last call.
    static std::vector<std::string> Toasts()
    {
        std::vector<std::string> texts;
        System_Collections_ArrayList_t* list = Statics_Game_OfferWallMessageLog()->entries;
        if (list == nullptr)
            return texts;
        for (int32_t i = 0; i < Call_System_Collections_ArrayList_get_Count(list); ++i)
            texts.push_back(Text(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
        CallVirtual_System_Collections_ArrayList_Clear(list);
        return texts;
    }
    // Every enemy of the running round reported dead.
    void KillRound(Game_StageDirector_t* director)
    {
        zentu::vm::ManagedArray* round = director->roundEnemies;
        ASSERT_NE(round, nullptr);
        for (uint64_t i = 0; i < round->length; ++i)
        {
            auto* enemy = game::At<VornaEngine_GameObject_t*>(round, static_cast<int32_t>(i));
            ASSERT_NE(enemy, nullptr) << i;
            ReportDeath(director, enemy, 0.1f);
        }
    }
};

// Round 1 lists five enemies (ids 2, 3, 1, 2 and, after a gap, 3): all five come, in pairs from the right
// (x 12 + 8) and the left (x -6 - 8); their deaths clear the round: round 2 is saved, 5 gems are granted and
// the reward key keeps its default text. The reward is the game state's (7 here), and the toast is the
// shipped text "Round cleared! +{0} gems" with it.
TEST_F(RoundModeTest, ARoundsDeathsClearItSaveTheNextRoundAndGrantTheGems)
{
    Call_Game_GameState_set_ModeValueB_Int32(1);
    Statics_Game_GameState()->roundGemReward = 7;
    const int32_t gems = Call_Game_GameState_get_Gems();
    Game_StageDirector_t* director = Director();
    EXPECT_EQ(director->stageId, 10000);
    RunFor(2.2f + 1.6f + 2 * 4.2f + 2.0f);
    EXPECT_EQ(director->roundCount, 7);
    EXPECT_EQ(director->roundEnemyCount, 5);
    ASSERT_NE(director->roundEnemies, nullptr);
    auto x = [&](int32_t i) {
        return Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(game::At<VornaEngine_GameObject_t*>(director->roundEnemies, i))).x;
    };
    EXPECT_NEAR(x(0), 20.0f, 1e-4f);
    EXPECT_NEAR(x(1), -14.0f, 1e-4f);
    EXPECT_NEAR(x(4), 20.0f, 1e-4f);
    KillRound(director);
    RunFor(6.0f);
    EXPECT_EQ(Call_Game_GameState_get_ModeValueB(), 2);
    EXPECT_EQ(director->round, 2);
    EXPECT_FALSE(director->roundCapped);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 7);
    EXPECT_EQ(Saved("battle.RoundReward"), "False");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"ShowToast:Round cleared! +7 gems"}));
}

// A round's clear reports the round to the challenge's own board of the mode (it once went to an empty board
// id, which the service takes for no board, while the game logged it as sent).
TEST_F(RoundModeTest, ARoundsClearIsReportedToTheRoundBoard)
{
    Call_Game_GameState_set_ModeValueB_Int32(3);
    const int64_t unnamed = Call_Game_NativeGameCenter_GetReportedScore_String(S(""));
    Game_StageDirector_t* director = Director();
    RunFor(2.2f + 1.6f + 4 * 4.2f + 2.0f);
    KillRound(director);
    RunFor(6.0f);
    ASSERT_EQ(director->round, 4);
    EXPECT_EQ(Call_Game_NativeGameCenter_GetReportedScore_String(S("vorna.board.round")), 3);
    EXPECT_EQ(Call_Game_NativeGameCenter_GetReportedScore_String(S("")), unnamed);
}

// The last round (7 of 7): the round stays 7 and is capped; that clear still grants the gems and then marks
// the reward taken, so the next clear of it grants none.
TEST_F(RoundModeTest, TheLastRoundIsCappedAndGrantsItsGemsOnce)
{
    Call_Game_GameState_set_ModeValueB_Int32(7);
    const int32_t gems = Call_Game_GameState_get_Gems();
    Game_StageDirector_t* director = Director();
    RunFor(2.2f + 1.6f + 5 * 4.2f + 2.0f);
    EXPECT_EQ(director->roundEnemyCount, 12);
    KillRound(director);
    RunFor(6.0f);
    EXPECT_EQ(director->round, 7);
    EXPECT_TRUE(director->roundCapped);
    EXPECT_EQ(Call_Game_GameState_get_ModeValueB(), 7);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 5);
    EXPECT_EQ(Saved("battle.RoundReward"), "True");
    RunFor(1.6f + 5 * 4.2f + 2.0f);
    KillRound(director);
    RunFor(6.0f);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 5);
}

} // namespace stage_director_tests
