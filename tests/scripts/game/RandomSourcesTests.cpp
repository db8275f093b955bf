// RandomSources: one seed replays every random draw of a battle (the engine's generator, the enemy picker,
// the rollers and pickers of the rules, the shared per-mille generators, the stage director's shuffles and
// the generators handed to components), another seed draws otherwise; the per-mille rolls span 1 to 1000;
// shuffles drawn one after another differ.
#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "Game.gen.h"
#include "GameScriptFixture.h"
#include "scripts/game/tables/TableSupport.h"

namespace
{

class RandomSourcesTest : public GameScriptTest
{
protected:
    static std::vector<int32_t> Ints(zentu::vm::ManagedArray* array)
    {
        std::vector<int32_t> values;
        for (uint64_t i = 0; i < array->length; ++i)
            values.push_back(game::tables::IntElements(array)[i]);
        return values;
    }
    // Draws from every source, in a fixed order.
    static std::vector<int64_t> Draws()
    {
        std::vector<int64_t> draws;
        for (int32_t i = 0; i < 4; ++i)
        {
            draws.push_back(Call_VornaEngine_Random_Range_Int32_Int32(0, 1000000));
            draws.push_back(Call_Game_EnemyBase_RollPermille());
            draws.push_back(Call_Game_MinorEnemyBase_RollPermille());
            draws.push_back(Call_Game_HeroHealth_RollPermille());
            draws.push_back(CallVirtual_System_Random_Next_Int32_Int32(Statics_Game_DropRoller()->Rng, 0, 1000000));
            draws.push_back(CallVirtual_System_Random_Next_Int32_Int32(Statics_Game_RewardRoller()->Rng, 0, 1000000));
            draws.push_back(CallVirtual_System_Random_Next_Int32_Int32(Statics_Game_RandomPicker()->Rng, 0, 1000000));
            draws.push_back(Call_Game_RandomDropRoller_Next_Int32(1000000));
            for (int32_t v : Ints(Call_Game_EnemyPicker_MakePermutation_Int32(6)))
                draws.push_back(v);
            for (int32_t v : Ints(Call_Game_StageDirector_ShuffledIndices_Int32(6)))
                draws.push_back(v);
            draws.push_back(CallVirtual_System_Random_Next_Int32_Int32(Call_Game_RandomSources_NewGenerator(), 0, 1000000));
        }
        return draws;
    }
};

TEST_F(RandomSourcesTest, OneSeedReplaysEveryDrawAndAnotherDrawsOtherwise)
{
    Call_Game_RandomSources_SeedAll_Int32(1234);
    const std::vector<int64_t> first = Draws();
    Call_Game_RandomSources_SeedAll_Int32(1234);
    EXPECT_EQ(Draws(), first);
    EXPECT_EQ(Statics_Game_RandomSources()->seed, 1234);
    Call_Game_RandomSources_SeedAll_Int32(1235);
    EXPECT_NE(Draws(), first);
}

// Each source runs on a number of its own: two sources seeded alike would draw the same sequence.
TEST_F(RandomSourcesTest, TheSourcesDrawApartFromEachOther)
{
    Call_Game_RandomSources_SeedAll_Int32(77);
    std::vector<int32_t> enemy, minor, hero;
    for (int32_t i = 0; i < 8; ++i)
    {
        enemy.push_back(Call_Game_EnemyBase_RollPermille());
        minor.push_back(Call_Game_MinorEnemyBase_RollPermille());
        hero.push_back(Call_Game_HeroHealth_RollPermille());
    }
    EXPECT_NE(enemy, minor);
    EXPECT_NE(enemy, hero);
    EXPECT_NE(minor, hero);
    System_Random_t* a = Call_Game_RandomSources_NewGenerator();
    System_Random_t* b = Call_Game_RandomSources_NewGenerator();
    EXPECT_NE(CallVirtual_System_Random_Next(a), CallVirtual_System_Random_Next(b));
    EXPECT_EQ(Statics_Game_RandomSources()->handedOut, 2);
}

TEST_F(RandomSourcesTest, PerMilleRollsSpanOneToAThousand)
{
    Call_Game_RandomSources_SeedAll_Int32(5);
    int32_t low = 1001, high = 0;
    for (int32_t i = 0; i < 20000; ++i)
    {
        const int32_t roll = Call_Game_EnemyBase_RollPermille();
        low = std::min(low, roll);
        high = std::max(high, roll);
    }
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1000);
}

// The stage director's shuffle holds 0 to n - 1 once each, and shuffles drawn one after another differ.
TEST_F(RandomSourcesTest, ShufflesHoldEveryIndexOnceAndDoNotRepeatWithinAFrame)
{
    std::set<std::vector<int32_t>> seen;
    for (int32_t i = 0; i < 20; ++i)
    {
        std::vector<int32_t> order = Ints(Call_Game_StageDirector_ShuffledIndices_Int32(7));
        seen.insert(order);
        std::sort(order.begin(), order.end());
        std::vector<int32_t> all(7);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(order, all);
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_TRUE(Ints(Call_Game_StageDirector_ShuffledIndices_Int32(0)).empty());
}

// The engine's generator: its seed reads back as set, and a seed restarts its sequence.
TEST_F(RandomSourcesTest, TheEngineGeneratorsSeedRestartsItsSequence)
{
    Call_VornaEngine_Random_set_seed_Int32(-42);
    EXPECT_EQ(Call_VornaEngine_Random_get_seed(), -42);
    const float a = Call_VornaEngine_Random_get_value();
    const int32_t b = Call_VornaEngine_Random_Range_Int32_Int32(0, 1 << 30);
    Call_VornaEngine_Random_set_seed_Int32(-42);
    EXPECT_EQ(Call_VornaEngine_Random_get_value(), a);
    EXPECT_EQ(Call_VornaEngine_Random_Range_Int32_Int32(0, 1 << 30), b);
}

// The AI hero takes the on-screen controls' codes as the player's hero does (HeroTests.cpp plays the known
// ones): an unknown code raises nothing, starts no attack request and is logged once however often it comes.
TEST_F(RandomSourcesTest, TheAiHeroLogsAnUnknownControlCodeOnceAndIgnoresIt)
{
    auto* hero = Wrap<Game_HeroTypeD_t>(AddScript(NewGameObject(), "HeroTypeD"));
    LogCapture log;
    EXPECT_EQ(Raised([&] { Call_Game_HeroTypeD_HandleControl_Int32(hero, 42); }), "");
    EXPECT_EQ(Raised([&] { Call_Game_HeroTypeD_HandleControl_Int32(hero, 42); }), "");
    EXPECT_FALSE(hero->attackRequestLatch);
    const std::string text = log.Text();
    const std::string line = "HeroTypeD: unknown control code 42, ignored";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line, text.find(line) + line.size()), std::string::npos);
}

} // namespace
