// The constructor values of the classes declared ahead of their bodies: the player heroes' combo threshold
// and window and their eleven animator state hashes (of the role table's state names, in field order), the
// versus hero's threshold, the captions, the health's critical factor and empty renderer lists, the radar's
// lists, pool and scale, the flying object's speed, the battle screen's timed limit and camera hold, the
// minor enemy's kind text and the menu controller's test counter.
#include <set>
#include <string>

#include "Game.gen.h"
#include "GameScriptFixture.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/ScriptText.h"

namespace
{

class ConstructorValuesTest : public GameScriptTest
{
protected:
    // The component on an inactive object: what its constructor left, before any wake-up looks for the
    // scene around it (the battle's objects, the data root), which these tests do not build.
    template <typename T>
    T* Component(const char* className)
    {
        return Wrap<T>(AddScript(NewGameObject(false), className));
    }
    static int32_t Hash(const char* state) { return Call_VornaEngine_Animator_StringToHash_String(game::Text(state)); }
    static std::string Utf8(zentu::vm::ManagedString* text) { return text == nullptr ? "<null>" : game::Utf8(text); }
    template <typename Hero>
    static void ExpectHeroValues(Hero* hero)
    {
        EXPECT_EQ(hero->comboThreshold, 8);
        EXPECT_FLOAT_EQ(hero->comboWindow, 0.4f);
        const int32_t hashes[] = {hero->attack1State,   hero->attack2State,       hero->attack3State,  hero->skillState,
                                  hero->jumpState,      hero->followUpReadyState, hero->runAttackState, hero->hurtState,
                                  hero->airFollowUpState, hero->airAttackState,   hero->finishState};
        const char* states[] = {game::roles::kHeroAttack1State,    game::roles::kHeroAttack2State,
                                game::roles::kHeroAttack3State,    game::roles::kHeroSkillState,
                                game::roles::kHeroJumpState,       game::roles::kHeroFollowUpReadyState,
                                game::roles::kHeroRunAttackState,  game::roles::kHeroHurtState,
                                game::roles::kHeroAirFollowUpState, game::roles::kHeroAirAttackState,
                                game::roles::kHeroFinishState};
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(hashes[i], Hash(states[i])) << states[i];
        EXPECT_EQ(std::set<int32_t>(std::begin(hashes), std::end(hashes)).size(), 11u);
    }
};

TEST_F(ConstructorValuesTest, ThePlayerHeroesStartWithTheComboValuesAndTheStateHashes)
{
    ExpectHeroValues(Component<Game_HeroTypeB_t>("HeroTypeB"));
    ExpectHeroValues(Component<Game_HeroTypeC_t>("HeroTypeC"));
    ExpectHeroValues(Component<Game_HeroTypeA_t>("HeroTypeA"));
    EXPECT_EQ(Component<Game_HeroTypeD_t>("HeroTypeD")->comboThreshold, 8);
    // The hash is the engine's hash of the state's name: "Attack1" is not "Attack2".
    EXPECT_NE(Hash("Attack1"), Hash("Attack2"));
}

TEST_F(ConstructorValuesTest, TheSpawnersAndTheVersusHealthStartEmpty)
{
    EXPECT_EQ(Utf8(Component<Game_AttackEffectSpawner_t>("AttackEffectSpawner")->skillCaption), "");
    EXPECT_EQ(Utf8(Component<Game_AttackEffectSpawnerB_t>("AttackEffectSpawnerB")->skillCaption), "");
    auto* health = Component<Game_HeroHealthB_t>("HeroHealthB");
    EXPECT_FLOAT_EQ(health->critFactor, 1.2f);
    for (zentu::vm::ManagedArray* renderers : {health->allRenderers, health->outlineRenderers, health->tintRenderers})
    {
        ASSERT_NE(renderers, nullptr);
        EXPECT_EQ(renderers->length, 0u);
    }
}

TEST_F(ConstructorValuesTest, TheRadarTheFlyingObjectAndTheBattleScreenStartWithTheirValues)
{
    auto* radar = Component<Game_BattleRadar_t>("BattleRadar");
    ASSERT_NE(radar->trackedPositions, nullptr);
    EXPECT_EQ(radar->trackedPositions->length, 0u);
    ASSERT_NE(radar->enemyObjects, nullptr);
    EXPECT_EQ(radar->enemyObjects->length, 0u);
    ASSERT_NE(radar->bossObjects, nullptr);
    EXPECT_EQ(radar->bossObjects->length, 0u);
    ASSERT_NE(radar->trackedObjects, nullptr);
    EXPECT_EQ(Call_System_Collections_ArrayList_get_Count(radar->trackedObjects), 0);
    ASSERT_NE(radar->markerPool, nullptr);
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(radar->markerPool), 0);
    EXPECT_EQ(radar->maxMarkers, 30);
    EXPECT_FLOAT_EQ(radar->radarScale, 3.0f);
    auto* flying = Component<Game_PoolProjectile_t>("PoolProjectile");
    EXPECT_FLOAT_EQ(flying->speed, 4.0f);
    EXPECT_FLOAT_EQ(flying->direction.x, 0.0f);
    auto* screen = Component<Game_BattleScreenController_t>("BattleScreenController");
    EXPECT_FLOAT_EQ(screen->timedModeLimit, 60.0f);
    EXPECT_TRUE(screen->cameraHold);
}

TEST_F(ConstructorValuesTest, TheMinorEnemiesAndTheMenuControllerStartWithTheirValues)
{
    EXPECT_EQ(Utf8(Component<Game_MinorEnemyType1_t>("MinorEnemyType1")->kindName), "");
    EXPECT_EQ(Component<Game_MenuScreenControllerB_t>("MenuScreenControllerB")->eventTestCounter, -1);
}

} // namespace
