// The enemy base behaviour on the shipped tables (enemy 1 "slime": hit-point factor 1.5, speed 1.25, recovery
// 2, coins 2, experience 3; level 1: hit points 100, recovery 1.5, speed 2.5, coins 3): the table formulas,
// the set-up from a prefab made in the test, the refusal of an enemy without maximum health, the damage rules
// worked out by hand, the critical roll's bounds on a seeded generator, the heal's cap, the hit flash, the
// stun, the drops and the death with its removal. Frames are 0.02 s of the virtual clock.
#include "EnemyFixture.h"

namespace enemy_base_tests
{

using game_test::S;
using game_test::Utf8;
using EnemyBaseTest = EnemyTest;


// The formulas of the shipped rows, worked out by hand; 262.5 and 181.5 round to the even neighbour.
TEST_F(EnemyBaseTest, TableFormulasCombineTheLevelRowWithTheEnemyRow)
{
    const struct
    {
        int32_t level, enemyId;
        int64_t maxHp;
        float moveSpeed, recover, levelSpeed;
    } cases[] = {
        {1, 1, 150, 3.125f, 3.0f, 2.5f},
        {1, 3, 1000, 1.875f, 2.25f, 2.5f},
        {2, 2, 262, 3.76125f, 4.515f, 2.5075f},
        {3, 2, 275, 3.7725f, 4.53f, 2.515f},
        {5, 1, 182, 3.1625f, 3.04f, 2.53f},
        {1, 77, 0, 0.0f, 0.0f, 2.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.enemyId));
        Statics_Game_EnemyLevelState()->currentEnemyLevel = c.level;
        EXPECT_EQ(Call_Game_EnemyBase_GetMaxHp_Int32(c.enemyId), c.maxHp);
        EXPECT_NEAR(Call_Game_EnemyBase_GetMoveSpeed_Int32(c.enemyId), c.moveSpeed, 1e-4f);
        EXPECT_NEAR(Call_Game_EnemyBase_GetAttackRecoverTime_Int32(c.enemyId), c.recover, 1e-4f);
        EXPECT_NEAR(Call_Game_EnemyBase_GetLevelSpeedFactor(), c.levelSpeed, 1e-4f);
    }
    Battle();
    Game_EnemyBase_t* slime = Enemy(1);
    Statics_Game_EnemyLevelState()->currentEnemyLevel = 2;
    EXPECT_EQ(Call_Game_EnemyBase_GetCoinReward_Int32(slime, 3), 40);
    EXPECT_EQ(Call_Game_EnemyBase_GetCoinReward_Int32(slime, 77), 0);
}

TEST_F(EnemyBaseTest, SetUpReadsTheRowsTagsTheEnemyAndReadiesItsParts)
{
    Battle();
    Game_EnemyBase_t* slime = Enemy(1);
    EXPECT_EQ(slime->hp, 150);
    EXPECT_EQ(slime->maxHp, 150);
    EXPECT_FLOAT_EQ(Fill(slime), 1.0f);
    EXPECT_FLOAT_EQ(slime->moveSpeed, 3.125f);
    EXPECT_FLOAT_EQ(slime->walkAnimSpeed, 2.5f);
    EXPECT_FLOAT_EQ(slime->attackRecoverTime, 3.0f);
    EXPECT_FLOAT_EQ(slime->sightRange, 14.0f);
    EXPECT_FLOAT_EQ(slime->hitRecoverTime, 0.22f);
    EXPECT_FLOAT_EQ(slime->heavyRecoverTime, 0.4f);
    EXPECT_EQ(Utf8(slime->attackTagA), "EnemyAttack2");
    EXPECT_EQ(Utf8(slime->attackTagB), "EnemyAttack");
    EXPECT_TRUE(slime->isRegular);
    EXPECT_EQ(Tag(slime), "Enemy");
    EXPECT_EQ(slime->battleScreen, m_Screen);
    EXPECT_EQ(slime->stageDirector, m_Director);
    ASSERT_NE(slime->outlineRenderers, nullptr);
    ASSERT_EQ(slime->outlineRenderers->length, 1u);
    EXPECT_EQ(game::At<VornaEngine_SpriteRenderer_t*>(slime->outlineRenderers, 0), Wrap<VornaEngine_SpriteRenderer_t>(m_Outline));
    EXPECT_EQ(slime->bodyRenderers->length, 2u);
    EXPECT_EQ(m_Part->GetName(), std::string("Atk1"));
    EXPECT_TRUE(m_Part->IsActive());
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(slime->deathEffectObject));

    Game_EnemyBase_t* boss = Enemy(1001);
    EXPECT_FALSE(boss->isRegular);
    EXPECT_EQ(Tag(boss), "Boss");
    // The sample table's slime king: 18 times the first level's 100 hit points.
    EXPECT_EQ(boss->maxHp, 1800);

    // Round mode: a chase range of 30 from anywhere.
    Call_Game_GameState_set_FlagA_Boolean(true);
    EXPECT_FLOAT_EQ(Enemy(2)->sightRange, 30.0f);
}

// A missing row gives no maximum health: the enemy is refused with a log line, dead and tagged so,
// and handed to the director, instead of dividing by zero at its first hit.
TEST_F(EnemyBaseTest, AnEnemyWithoutMaximumHealthIsRefusedAtSetUp)
{
    Battle();
    LogCapture log;
    Game_EnemyBase_t* missing = Enemy(77);
    EXPECT_TRUE(log.Contains("EnemyBase: enemy 77 at enemy level 1 has no maximum health (its enemy or level row is missing); it is refused"))
        << log.Text();
    EXPECT_TRUE(missing->isDead);
    EXPECT_EQ(missing->maxHp, 0);
    EXPECT_EQ(Tag(missing), "Dead");
    EXPECT_EQ(missing->battleScreen, nullptr);

    Statics_Game_EnemyLevelState()->currentEnemyLevel = 5000;
    Game_EnemyBase_t* noLevel = Enemy(1);
    EXPECT_TRUE(noLevel->isDead);
    EXPECT_TRUE(log.Contains("EnemyBase: enemy 1 at enemy level 5000 has no maximum health")) << log.Text();
}

TEST_F(EnemyBaseTest, HitNamesDecideTheKindAndUnknownNamesChangeNothing)
{
    Game_EnemyBase_t* slime = Slime(7);
    EXPECT_FALSE(Call_Game_EnemyBase_TakeHit_String(slime, S("Wall")));
    EXPECT_FALSE(Call_Game_EnemyBase_TakeHit_String(slime, S("herostrike")));
    // The name the hero's box carries between strikes: an enemy that walks into an idle hero takes nothing.
    EXPECT_FALSE(Call_Game_EnemyBase_TakeHit_String(slime, S("Hit")));
    EXPECT_EQ(slime->hp, 150);
    EXPECT_FALSE(slime->isHitStunned);
    EXPECT_FLOAT_EQ(slime->sightRange, 14.0f);
    EXPECT_TRUE(Call_Game_EnemyBase_TakeHit_String(slime, S("HeroStrike")));
    EXPECT_TRUE(slime->isHitStunned);
    EXPECT_FLOAT_EQ(slime->sightRange, 200.0f);
    EXPECT_EQ(slime->hp, 143);
    EXPECT_NEAR(Fill(slime), 143.0f / 150.0f, 1e-6f);
}

// Every damage rule, worked out by hand (the fixture's table, which both families share).
TEST_F(EnemyBaseTest, DamageRulesGiveTheAmountsWorkedOutByHand)
{
    ExpectDamageRules(Slime(7), [](Game_EnemyBase_t* e, zentu::vm::ManagedString* name) { return Call_Game_EnemyBase_TakeHit_String(e, name); });
}

// Rolls run 1 to 1000 and compare strictly: chance 0 makes no hit critical, chance 1000 every hit but the
// ones that rolled 1000. The rolls are read from the same seeded generator first, then replayed.
TEST_F(EnemyBaseTest, CriticalRollsCompareStrictlyOnTheSeededGenerator)
{
    Game_EnemyBase_t* slime = Slime(10);
    slime->critMultiplier = 1.5f;
    constexpr int kHits = 1500;
    Call_Game_RandomSources_SeedAll_Int32(5);
    std::vector<int32_t> rolls;
    for (int i = 0; i < kHits; ++i)
        rolls.push_back(Call_Game_EnemyBase_RollPermille());
    EXPECT_EQ(*std::min_element(rolls.begin(), rolls.end()) >= 1, true);
    EXPECT_EQ(*std::max_element(rolls.begin(), rolls.end()) <= 1000, true);

    for (int32_t chance : {0, 1000, 500})
    {
        SCOPED_TRACE(chance);
        Call_Game_RandomSources_SeedAll_Int32(5);
        slime->critChance = chance;
        for (int i = 0; i < kHits; ++i)
        {
            slime->hp = 1000;
            Call_Game_EnemyBase_TakeHit_String(slime, S("HeroStrike"));
            const bool critical = rolls[i] < chance;
            ASSERT_EQ(slime->damageTextStyle, critical ? 24 : 20) << i << " rolled " << rolls[i];
            ASSERT_EQ(slime->pendingDamage, critical ? 15 : 10) << i;
            ASSERT_EQ(Utf8(slime->damageText), critical ? "!15" : "-10") << i;
        }
    }
    // The seeded sequence reaches both ends of the range somewhere in a longer run.
    Call_Game_RandomSources_SeedAll_Int32(5);
    bool sawOne = false, sawTop = false;
    for (int i = 0; i < 20000; ++i)
    {
        const int32_t roll = Call_Game_EnemyBase_RollPermille();
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 1000);
        sawOne |= roll == 1;
        sawTop |= roll == 1000;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawTop);
}

// A heal never raises hp above the maximum, and its number shows the whole computed amount.
TEST_F(EnemyBaseTest, HealIsCappedAtTheMaximumButShowsTheWholeAmount)
{
    Game_EnemyBase_t* slime = Slime(40);
    Call_Game_EnemyBase_TakeHit_String(slime, S("HeroStrike"));
    EXPECT_EQ(slime->hp, 110);
    EXPECT_NEAR(Fill(slime), 110.0f / 150.0f, 1e-6f);
    Call_Game_EnemyBase_RestoreHealth_Single(slime, 0.1f);
    EXPECT_EQ(slime->pendingDamage, 15);
    EXPECT_EQ(slime->hp, 125);
    Call_Game_EnemyBase_RestoreHealth_Single(slime, 0.5f);
    EXPECT_EQ(slime->pendingDamage, 75);
    EXPECT_EQ(slime->hp, 150);
    EXPECT_EQ(Utf8(slime->damageText), "+75");
    EXPECT_EQ(slime->damageTextStyle, 23);
    EXPECT_FLOAT_EQ(Fill(slime), 1.0f);

    // Below zero the bar clamps at empty; the 1.5 scaling of a pending amount truncates.
    slime->baseDamage = 200;
    Call_Game_EnemyBase_TakeHit_String(slime, S("HeroStrike"));
    EXPECT_EQ(slime->hp, -50);
    EXPECT_FLOAT_EQ(Fill(slime), 0.0f);
    slime->pendingDamage = 7;
    Call_Game_EnemyBase_ScaleDamage15(slime);
    EXPECT_EQ(slime->pendingDamage, 10);
}

TEST_F(EnemyBaseTest, AHitFlashesTheOutlineWhiteForATenthOfASecond)
{
    Game_EnemyBase_t* slime = Slime(7);
    Call_Game_EnemyBase_TakeHit_String(slime, S("HeroStrike"));
    EXPECT_EQ(m_Outline->GetColor(), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(m_Fill->GetColor(), ColorRGBAf(1, 1, 1, 1));
    RunFor(0.06);
    EXPECT_EQ(m_Outline->GetColor(), ColorRGBAf(1, 1, 1, 1));
    RunFor(0.08);
    EXPECT_EQ(m_Outline->GetColor(), ColorRGBAf(0, 0, 0, 1));
}

// The stun: the effect once, the hit stun over after the recovery wait, the stun after 5 s; a second stun
// makes no second effect.
TEST_F(EnemyBaseTest, StunShowsOneEffectAndEndsAfterFiveSeconds)
{
    Game_EnemyBase_t* slime = Slime(7);
    const int before = CountNamed("effects/Stun(Clone)");
    slime->isAttacking = true;
    ASSERT_TRUE(Call_Game_EnemyBase_TakeHit_String(slime, S("HeroDash")));
    EXPECT_EQ(slime->hp, 150);
    EXPECT_EQ(Utf8(slime->damageText), "");
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(slime, S("Stun"));
    EXPECT_TRUE(slime->isStunned);
    EXPECT_FALSE(slime->isAttacking);
    ASSERT_NE(slime->stunEffect, nullptr);
    EXPECT_EQ(CountNamed("effects/Stun(Clone)"), before + 1);
    RunFor(0.16);
    EXPECT_TRUE(slime->isHitStunned);
    RunFor(0.1);
    EXPECT_FALSE(slime->isHitStunned);
    EXPECT_TRUE(slime->isStunned);
    RunFor(4.64);
    EXPECT_TRUE(slime->isStunned);
    RunFor(0.2);
    EXPECT_FALSE(slime->isStunned);
    EXPECT_EQ(CountNamed("effects/Stun(Clone)"), before);

    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(slime, S("Stun"));
    EXPECT_TRUE(slime->isStunned);
    EXPECT_EQ(CountNamed("effects/Stun(Clone)"), before);
}

// Every coin drop adds the enemy's coins (level 1 x enemy 1: 3 x 2 = 6) and shows one coin effect; every
// item drop puts one item at the enemy's x.
TEST_F(EnemyBaseTest, DropsAddTheCoinRewardOrPlaceAnItem)
{
    Game_EnemyBase_t* slime = Slime(7);
    slime->selfX = 4.5f;
    const int coinsBefore = CountNamed("effects/CoinDrop(Clone)");
    const int itemsBefore = CountNamed("effects/ItemDrop(Clone)");
    for (int i = 0; i < 300; ++i)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(slime, S("DropReward"));
    const int coins = CountNamed("effects/CoinDrop(Clone)") - coinsBefore;
    const int items = CountNamed("effects/ItemDrop(Clone)") - itemsBefore;
    EXPECT_GT(coins, 0);
    EXPECT_EQ(m_Screen->goldEarned, 6 * coins);
    std::vector<Object*> objects;
    FindObjectsOfType(GameObject::kClassID, &objects, true);
    for (Object* object : objects)
    {
        auto* dropped = static_cast<GameObject*>(object);
        if (std::string(dropped->GetName()) == "effects/ItemDrop(Clone)")
            EXPECT_FLOAT_EQ(dropped->GetTransformPtr()->GetPosition().x, 4.5f);
        if (std::string(dropped->GetName()) == "effects/CoinDrop(Clone)")
        {
            EXPECT_EQ(dropped->GetTransformPtr()->GetParent(), nullptr);
            EXPECT_FLOAT_EQ(dropped->GetTransformPtr()->GetLocalScale().x, 0.5f);
        }
    }
    (void)items;
}

// A regular death in round mode: dead tag, effect shown, parts and bar hidden, no coins, items or
// experience; 3 s, four blinks of 0.24 s, then the director takes the body away.
TEST_F(EnemyBaseTest, ARegularDeathInRoundModeGivesNothingAndIsRemovedAfterTheBlinks)
{
    Game_EnemyBase_t* slime = Slime(7);
    Call_Game_GameState_set_FlagA_Boolean(true);
    Call_Game_BattleExpGain_Reset();
    const int coinsBefore = CountNamed("effects/CoinDrop(Clone)");
    const int itemsBefore = CountNamed("effects/ItemDrop(Clone)");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, true);
    slime->isDead = true;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(slime, S("DeathSequence"));
    EXPECT_EQ(Tag(slime), "Dead");
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(slime->deathEffectObject));
    EXPECT_FALSE(m_Part->IsActive());
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(slime->hpBarObject));
    RunFor(2.9);
    EXPECT_TRUE(m_Fill->GetEnabled());
    RunFor(0.2);
    EXPECT_FALSE(m_Fill->GetEnabled());
    EXPECT_FALSE(m_Outline->GetEnabled());
    RunFor(0.12);
    EXPECT_TRUE(m_Fill->GetEnabled());
    EXPECT_EQ(Call_Game_BattleExpGain_GetTotal(), 0);
    EXPECT_EQ(m_Screen->goldEarned, 0);
    EXPECT_EQ(CountNamed("effects/CoinDrop(Clone)"), coinsBefore);
    EXPECT_EQ(CountNamed("effects/ItemDrop(Clone)"), itemsBefore);
    EXPECT_TRUE(m_Enemy->IsActive());
    RunFor(0.6);
    EXPECT_TRUE(m_Enemy->IsActive());
    RunFor(0.4);
    EXPECT_FALSE(m_Enemy->IsActive());
}

// A story death earns the kill's experience and the drop roll, and the body blinks away after 2 s; a boss
// marks the director's boss-down flag instead of blinking.
TEST_F(EnemyBaseTest, AStoryDeathEarnsExperienceAndABossMarksTheDirector)
{
    Game_EnemyBase_t* slime = Slime(7);
    Call_Game_BattleExpGain_Reset();
    slime->isDead = true;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(slime, S("DeathSequence"));
    EXPECT_GT(Call_Game_BattleExpGain_GetTotal(), 0);
    RunFor(1.9);
    EXPECT_TRUE(m_Fill->GetEnabled());
    RunFor(0.2);
    EXPECT_FALSE(m_Fill->GetEnabled());

    Game_EnemyBase_t* boss = Enemy(1001);
    boss->isDead = true;
    EXPECT_FALSE(m_Director->bossDown);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(boss, S("DeathSequence"));
    EXPECT_TRUE(m_Director->bossDown);
}

TEST_F(EnemyBaseTest, BusyWhileTheHeroUsesASkillOrTheEnemyIsHitDeadOrAttacking)
{
    Game_EnemyBase_t* slime = Slime(7);
    EXPECT_FALSE(Call_Game_EnemyBase_IsBusy(slime));
    m_Screen->hero->skill3Busy = true;
    EXPECT_TRUE(Call_Game_EnemyBase_IsBusy(slime));
    m_Screen->hero->skill3Busy = false;
    for (bool Game_EnemyBase_t::*flag : {&Game_EnemyBase_t::isHitStunned, &Game_EnemyBase_t::isDead, &Game_EnemyBase_t::isHeavyHit,
                                         &Game_EnemyBase_t::isAttacking})
    {
        slime->*flag = true;
        EXPECT_TRUE(Call_Game_EnemyBase_IsBusy(slime));
        slime->*flag = false;
    }
    EXPECT_FALSE(Call_Game_EnemyBase_IsBusy(slime));
}

// Round mode only: a boss closer than 4 that stands strictly between this enemy and the hero blocks it.
TEST_F(EnemyBaseTest, ABossBetweenTheEnemyAndTheHeroBlocksItInRoundMode)
{
    Battle();
    Game_EnemyBase_t* first = Enemy(1001);
    GameObject* firstObject = m_Enemy;
    Enemy(1001);
    GameObject* secondObject = m_Enemy;
    firstObject->GetTransformPtr()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    secondObject->GetTransformPtr()->SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f));
    first->selfX = 10.0f;
    first->heroX = 2.0f;
    Call_Game_EnemyBase_UpdateBlocked(first);
    EXPECT_FALSE(first->isBlocked);
    EXPECT_FLOAT_EQ(first->neighbourDistance, -1.0f);
    Call_Game_GameState_set_FlagA_Boolean(true);
    Call_Game_EnemyBase_UpdateBlocked(first);
    EXPECT_TRUE(first->isBlocked);
    EXPECT_FLOAT_EQ(first->neighbourDistance, 3.0f);
    first->heroX = 8.0f;
    Call_Game_EnemyBase_UpdateBlocked(first);
    EXPECT_FALSE(first->isBlocked);
    first->heroX = 2.0f;
    secondObject->GetTransformPtr()->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Call_Game_EnemyBase_UpdateBlocked(first);
    EXPECT_FALSE(first->isBlocked);
    EXPECT_FLOAT_EQ(first->neighbourDistance, 5.0f);
}

// A hitter tagged as a hit point leaves its (x, y, 0); a projectile's holder is put away by its name.
TEST_F(EnemyBaseTest, HitPointsAreRecordedAndProjectileHoldersPutAway)
{
    Game_EnemyBase_t* slime = Slime(7);
    GameObject& holder = NewGameObject();
    GameObject& shot = Child(holder, "CompanionShot");
    shot.GetTransformPtr()->SetPosition(Vector3f(3.0f, 1.5f, 2.0f));
    std::string error;
    auto* box = static_cast<Collider*>(CreateAndAttachComponent(shot, BoxCollider::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(box, nullptr) << error;
    auto* collider = Wrap<VornaEngine_Collider_t>(box);

    Call_Game_EnemyBase_RecordHitPoint_VornaEngine_Collider(slime, collider);
    EXPECT_FLOAT_EQ(slime->hitPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(slime->hitPoint.y, 0.0f);
    Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(&shot), S("HitPoint"));
    Call_Game_EnemyBase_RecordHitPoint_VornaEngine_Collider(slime, collider);
    EXPECT_FLOAT_EQ(slime->hitPoint.x, 3.0f);
    EXPECT_FLOAT_EQ(slime->hitPoint.y, 1.5f);
    EXPECT_FLOAT_EQ(slime->hitPoint.z, 0.0f);

    Call_Game_EnemyBase_HandleHitter_VornaEngine_Collider_String(collider, S("CompanionShot"));
    EXPECT_FALSE(holder.IsActive());
    holder.Activate();
    shot.SetName("Blade");
    Call_Game_EnemyBase_HandleHitter_VornaEngine_Collider_String(collider, S("Blade"));
    EXPECT_TRUE(holder.IsActive());
}

} // namespace enemy_base_tests
