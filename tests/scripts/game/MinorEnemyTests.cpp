// The family-B enemies on the shipped level rows and three enemy rows of the test's own (level 1: hit points
// 100, recovery 1.5, speed 2.5, coins 3; enemy 201 "imp": hit-point factor 2, speed 1.2, recovery 1.2, coins
// 3, experience 5, attack range 2.5, sight 9, knock-back 1.5; 202 the same with attack range 4 and the
// kind-state armour; 203 armoured): the set-up, the refusal of an enemy without maximum health, the chase
// within the stage limits, the reactions by hit name, the damage rules worked out by hand, the death with its
// rewards, and the attacks of the types on the virtual clock. Frames are 0.02 s.
#include <cmath>

#include "MinorEnemyFixture.h"

namespace minor_enemy_tests
{

TEST_F(MinorEnemyTest, SetUpReadsTheRowsAndReadiesTheBarAndParts)
{
    Minor* imp = Imp(20.0f);
    EXPECT_EQ(imp->selfObject, Wrap<VornaEngine_GameObject_t>(m_Enemy));
    EXPECT_EQ(imp->hp, 200);
    EXPECT_EQ(imp->maxHp, 200);
    EXPECT_FLOAT_EQ(Fill(imp), 1.0f);
    EXPECT_FLOAT_EQ(imp->moveSpeed, 3.0f);
    EXPECT_FLOAT_EQ(imp->walkAnimSpeed, 2.5f);
    EXPECT_FLOAT_EQ(imp->attackRecoverTime, 1.8f);
    EXPECT_EQ(imp->coinReward, 9);
    EXPECT_FLOAT_EQ(imp->attackRange, 2.5f);
    EXPECT_FLOAT_EQ(imp->sightRange, 9.0f);
    EXPECT_FLOAT_EQ(imp->knockbackDistance, 1.5f);
    EXPECT_FLOAT_EQ(imp->hitRecoverTime, 0.22f);
    EXPECT_FLOAT_EQ(imp->heavyRecoverTime, 0.4f);
    EXPECT_EQ(Utf8(imp->kindName), "Imp");
    EXPECT_FALSE(imp->armoredInKindState);
    EXPECT_FALSE(imp->isArmored);
    EXPECT_EQ(Utf8(imp->attackTagA), "EnemyAttack");
    EXPECT_EQ(Tag(imp), "Enemy");
    EXPECT_EQ(imp->battleScreen, m_Screen);
    EXPECT_EQ(imp->stageDirector, m_Director);
    EXPECT_EQ(imp->taggedHero, Call_VornaEngine_GameObject_get_transform(m_Screen->playerObject));
    ASSERT_EQ(imp->outlineRenderers->length, 1u);
    EXPECT_EQ(game::At<VornaEngine_SpriteRenderer_t*>(imp->outlineRenderers, 0), Wrap<VornaEngine_SpriteRenderer_t>(m_Outline));
    EXPECT_EQ(imp->bodyRenderers->length, 2u);
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(imp->hpBarObject));
    EXPECT_FLOAT_EQ(Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(imp->hpBarObject)).y, -31.55f);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(imp->deathEffectObject));
    EXPECT_EQ(m_Part->GetName(), std::string("Atk201"));
    EXPECT_EQ(m_Part->GetTag(), kFirstUserTag + 7);
    EXPECT_EQ(m_Part->GetLayer(), 9);

    Minor* sprite = Enemy("MinorEnemyType2", 202, 30.0f);
    EXPECT_TRUE(sprite->armoredInKindState);
    EXPECT_FALSE(sprite->isArmored);
    Minor* shell = Enemy("MinorEnemyType1", 203, 30.0f);
    EXPECT_FALSE(shell->armoredInKindState);
    EXPECT_TRUE(shell->isArmored);

    Call_Game_GameState_set_FlagA_Boolean(true);
    EXPECT_FLOAT_EQ(Enemy("MinorEnemyType1", 201, 35.0f)->sightRange, 30.0f);
}

// A missing row gives no maximum health, and the first hit's bar fill would divide by zero: the enemy is
// refused with a log line, dead, tagged so and switched off; frames and hits pass it by.
TEST_F(MinorEnemyTest, AnEnemyWithoutMaximumHealthIsRefusedAtSetUp)
{
    FamilyBattle();
    LogCapture log;
    Minor* missing = Enemy("MinorEnemyType1", 77, 5.0f);
    EXPECT_TRUE(log.Contains("MinorEnemyBase: enemy 77 at enemy level 1 has no maximum health (its enemy or level row is missing); it is refused"))
        << log.Text();
    EXPECT_TRUE(missing->isDead);
    EXPECT_EQ(Tag(missing), "Dead");
    EXPECT_FALSE(Call_VornaEngine_Behaviour_get_enabled(missing));
    EXPECT_EQ(missing->battleScreen, nullptr);
    Touch(missing, "HeroStrike");
    EXPECT_FALSE(missing->isHitStunned);
    RunFor(0.2);
    EXPECT_EQ(missing->hp, 0);

    Statics_Game_EnemyLevelState()->currentEnemyLevel = 5000;
    EXPECT_TRUE(Enemy("MinorEnemyType1", 201, 5.0f)->isDead);
    EXPECT_TRUE(log.Contains("MinorEnemyBase: enemy 201 at enemy level 5000 has no maximum health")) << log.Text();
}

// Between the attack range and the sight the enemy walks at 3 units a second toward the hero and faces it;
// beyond the sight it stands; outside the stage limits (-4 and 44) it walks back in whatever the distance,
// and does not attack there.
TEST_F(MinorEnemyTest, TheEnemyChasesWithinItsSightAndWalksBackInsideTheStageLimits)
{
    Minor* imp = Imp(8.0f);
    RunFor(1.0);
    EXPECT_TRUE(imp->isChasing);
    EXPECT_FLOAT_EQ(imp->sightRange, 200.0f);
    EXPECT_NEAR(X(), 5.0f, 0.07f);
    EXPECT_FALSE(Flip(imp));

    Minor* far = Enemy("MinorEnemyType1", 201, 30.0f);
    GameObject* farObject = m_Enemy;
    RunFor(0.5);
    EXPECT_FALSE(far->isChasing);
    EXPECT_FLOAT_EQ(farObject->GetTransformPtr()->GetLocalPosition().x, 30.0f);

    Minor* outside = Enemy("MinorEnemyType1", 201, -10.0f);
    RunFor(0.5);
    EXPECT_TRUE(outside->isChasing);
    EXPECT_NEAR(X(), -8.5f, 0.07f);
    EXPECT_TRUE(Flip(outside));

    HeroAt(47.0f);
    Minor* beyond = Enemy("MinorEnemyType1", 201, 48.0f);
    RunFor(0.2);
    EXPECT_FALSE(beyond->isAttacking);
    EXPECT_TRUE(beyond->isChasing);
    EXPECT_LT(X(), 48.0f);
}

// Once the battle is over the enemies stand down: no walking, and the bar is hidden after 0.5 s.
TEST_F(MinorEnemyTest, AHaltedBattleStandsTheEnemiesDown)
{
    Minor* imp = Imp(8.0f);
    RunFor(0.2);
    const float before = X();
    m_Screen->battleOver = true;
    RunFor(0.6);
    EXPECT_NEAR(X(), before, 0.07f);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(imp->hpBarObject));
}

// Another regular enemy closer than 3 and strictly between this enemy and the hero blocks it; a lone enemy
// never is.
TEST_F(MinorEnemyTest, AnotherEnemyCloseBetweenBlocksTheChase)
{
    Minor* imp = Imp(30.0f);
    imp->selfX = 30.0f;
    imp->heroX = 0.0f;
    Call_Game_MinorEnemyBase_UpdateBlocked(imp);
    EXPECT_FALSE(imp->isBlocked);
    Enemy("MinorEnemyType1", 201, 28.0f);
    // The tagged objects come in the order they were made: the neighbour is last and decides.
    zentu::vm::ManagedArray* tagged = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(S("Enemy"));
    ASSERT_EQ(tagged->length, 2u);
    ASSERT_EQ(game::At<VornaEngine_GameObject_t*>(tagged, 1), Wrap<VornaEngine_GameObject_t>(m_Enemy));
    Call_Game_MinorEnemyBase_UpdateBlocked(imp);
    EXPECT_TRUE(imp->isBlocked);
    EXPECT_FLOAT_EQ(imp->neighbourDistance, 2.0f);
    m_Enemy->GetTransformPtr()->SetLocalPosition(Vector3f(26.5f, 0.0f, 0.0f));
    Call_Game_MinorEnemyBase_UpdateBlocked(imp);
    EXPECT_FALSE(imp->isBlocked);
    m_Enemy->GetTransformPtr()->SetLocalPosition(Vector3f(31.0f, 0.0f, 0.0f));
    Call_Game_MinorEnemyBase_UpdateBlocked(imp);
    EXPECT_FALSE(imp->isBlocked);
}

// The reactions by hit name, on an imp at 20 with the hero at 10 (to its left: pushed right by 1.5):
// the strike pushes it for 0.35 s and holds it 0.22 s; the standing strike knocks it down, 1.5 times as far,
// for 0.4 + 1.0 + 0.1 s; the dash stuns it for 5 s without damage, and a second dash meanwhile changes
// nothing; the hero within 2 adds 1.8 to the push; more than 2 outside the stage no push at all; armour
// absorbs the flinch of a strike.
TEST_F(MinorEnemyTest, HitsPushKnockDownOrStunTheEnemyByTheHittersName)
{
    Minor* imp = Imp(20.0f);
    HeroAt(10.0f);
    RunFor(0.04);
    Touch(imp, "HeroStrike");
    EXPECT_EQ(imp->hp, 193);
    EXPECT_TRUE(imp->isHitStunned);
    EXPECT_FLOAT_EQ(imp->knockback, 1.5f);
    RunFor(0.16);
    EXPECT_TRUE(imp->isHitStunned);
    RunFor(0.1);
    EXPECT_FALSE(imp->isHitStunned);
    RunFor(0.2);
    EXPECT_NEAR(X(), 21.5f, 1e-3f);

    RunFor(0.1);
    Touch(imp, "HeroStandingStrike");
    EXPECT_EQ(imp->hp, 193 - 17);
    RunFor(1.4);
    EXPECT_TRUE(imp->isHitStunned);
    RunFor(0.2);
    EXPECT_FALSE(imp->isHitStunned);
    EXPECT_NEAR(X(), 21.5f + 2.25f, 1e-3f);

    Touch(imp, "HeroDash");
    EXPECT_EQ(imp->hp, 176);
    EXPECT_EQ(Utf8(imp->damageText), "");
    EXPECT_TRUE(imp->isStunned);
    RunFor(0.4);
    EXPECT_FALSE(imp->isHitStunned);
    const float stunnedAt = X();
    EXPECT_NEAR(stunnedAt, 23.75f + 1.5f, 1e-3f);
    Touch(imp, "HeroDash");
    RunFor(0.5);
    EXPECT_FLOAT_EQ(X(), stunnedAt);
    EXPECT_TRUE(imp->isStunned);
    RunFor(4.2);
    EXPECT_FALSE(imp->isStunned);

    // The hero within 2 of the enemy: 1.5 + 1.8.
    HeroAt(X() - 1.0f);
    RunFor(0.04);
    Touch(imp, "HeroStrike");
    EXPECT_FLOAT_EQ(imp->knockback, 3.3f);

    // More than 2 beyond the right bound: no push.
    Minor* outside = Enemy("MinorEnemyType1", 203, 43.0f);
    HeroAt(30.0f);
    RunFor(0.04);
    outside->selfX = 43.0f;
    Touch(outside, "HeroStrike");
    EXPECT_FLOAT_EQ(outside->knockback, 0.0f);
    Minor* shell = Enemy("MinorEnemyType1", 203, 20.0f);
    HeroAt(10.0f);
    RunFor(0.04);
    Touch(shell, "HeroStrike");
    EXPECT_FLOAT_EQ(shell->knockback, 1.5f);
    RunFor(0.4);
    EXPECT_NEAR(X(), 20.0f, 1e-3f);
}

// A companion shot is spent on the enemy (its holder put away) and ends the attack; a shot or a skill leaves
// its point as (the enemy's x, the hitter's y, 0); a strike leaves none.
TEST_F(MinorEnemyTest, ShotsAreSpentAndLeaveTheirHitPoint)
{
    Minor* imp = Imp(20.0f);
    HeroAt(10.0f);
    RunFor(0.04);
    Touch(imp, "HeroStrike", 5.0f);
    EXPECT_FLOAT_EQ(imp->hitPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(imp->hitPoint.y, 0.0f);
    RunFor(0.3);

    GameObject& holder = NewGameObject();
    GameObject& shot = Child(holder, "CompanionShot");
    shot.GetTransformPtr()->SetPosition(Vector3f(18.0f, 2.5f, 0.0f));
    std::string error;
    auto* box = static_cast<Collider*>(CreateAndAttachComponent(shot, BoxCollider::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(box, nullptr) << error;
    imp->isAttacking = true;
    const float shotAt = X();
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(imp, S("OnTriggerEnter"), reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_Collider_t>(box)));
    EXPECT_FALSE(holder.IsActive());
    EXPECT_FALSE(imp->isAttacking);
    EXPECT_EQ(imp->hp, 193 - 7);
    EXPECT_FLOAT_EQ(imp->hitPoint.x, shotAt);
    EXPECT_FLOAT_EQ(imp->hitPoint.y, 2.5f);
    EXPECT_FLOAT_EQ(imp->hitPoint.z, 0.0f);
    RunFor(0.3);
    EXPECT_FALSE(imp->isHitStunned);
    const float skillAt = X();
    Touch(imp, "HeroSkillSlash", 3.0f);
    EXPECT_FLOAT_EQ(imp->hitPoint.x, skillAt);
    EXPECT_FLOAT_EQ(imp->hitPoint.y, 1.5f);
}

// Every damage rule, worked out by hand (the fixture's table, which both families share); a critical roll;
// the two scalings of the pending damage.
TEST_F(MinorEnemyTest, DamageRulesGiveTheAmountsWorkedOutByHand)
{
    Minor* imp = Imp(30.0f);
    ExpectDamageRules(imp, [](Minor* e, zentu::vm::ManagedString* name) { return Call_Game_MinorEnemyBase_TakeHit_String(e, name); });
    EXPECT_FALSE(Call_Game_MinorEnemyBase_TakeHit_String(imp, S("Wall")));
    // The name the hero's box carries between strikes: no hit, no hit reaction.
    imp->isHitStunned = false;
    const int64_t before = imp->hp;
    EXPECT_FALSE(Call_Game_MinorEnemyBase_TakeHit_String(imp, S("Hit")));
    EXPECT_FALSE(imp->isHitStunned);
    EXPECT_EQ(imp->hp, before);

    // The critical chance 1000 makes every roll but 1000 critical (10 x 1.5); the roll is read from the
    // seeded generator first, then replayed. The bar shows (1000 - dealt) / 1000.
    imp->hp = 1000;
    imp->maxHp = 1000;
    imp->baseDamage = 10;
    imp->critChance = 1000;
    imp->critMultiplier = 1.5f;
    Call_Game_RandomSources_SeedAll_Int32(3);
    const bool critical = Call_Game_MinorEnemyBase_RollPermille() < 1000;
    Call_Game_RandomSources_SeedAll_Int32(3);
    ASSERT_TRUE(Call_Game_MinorEnemyBase_TakeHit_String(imp, S("HeroStrike")));
    EXPECT_EQ(imp->damageTextStyle, critical ? 24 : 20);
    EXPECT_EQ(Utf8(imp->damageText), critical ? "!15" : "-10");
    EXPECT_NEAR(Fill(imp), critical ? 0.985f : 0.99f, 1e-6f);
    imp->pendingDamage = 7;
    Call_Game_MinorEnemyBase_ScaleDamage05(imp);
    EXPECT_EQ(imp->pendingDamage, 3);
    Call_Game_MinorEnemyBase_ScaleDamage15(imp);
    EXPECT_EQ(imp->pendingDamage, 4);
}

// A heal of a tenth at full health shows its number and leaves the maximum.
TEST_F(MinorEnemyTest, AHealIsCappedAtTheMaximum)
{
    Minor* imp = Imp(30.0f, 50);
    Call_Game_MinorEnemyBase_RestoreHealth_Single(imp, 0.1f);
    EXPECT_EQ(imp->hp, 200);
    EXPECT_EQ(Utf8(imp->damageText), "+20");
    EXPECT_EQ(imp->damageTextStyle, 23);
    ASSERT_TRUE(Call_Game_MinorEnemyBase_TakeHit_String(imp, S("HeroStrike")));
    EXPECT_EQ(imp->hp, 150);
    EXPECT_FLOAT_EQ(Fill(imp), 0.75f);
    Call_Game_MinorEnemyBase_RestoreHealth_Single(imp, 0.1f);
    EXPECT_EQ(imp->hp, 170);
    EXPECT_FLOAT_EQ(Fill(imp), 0.85f);
}

// A hit that leaves exactly 0 kills: dead tag, effect shown, bar hidden, the kill's experience; a later hit
// is ignored. The blink and removal timings follow on a death by the message Die.
TEST_F(MinorEnemyTest, AHitToZeroKillsTheEnemy)
{
    Minor* imp = Imp(30.0f, 200);
    Call_Game_BattleExpGain_Reset();
    Touch(imp, "HeroStrike");
    EXPECT_EQ(imp->hp, 0);
    EXPECT_TRUE(imp->isDead);
    EXPECT_FALSE(imp->isAttacking);
    EXPECT_EQ(Tag(imp), "Dead");
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(imp->deathEffectObject));
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(imp->hpBarObject));
    EXPECT_GT(Call_Game_BattleExpGain_GetTotal(), 0);
    RunFor(0.5);
    Touch(imp, "HeroStrike");
    EXPECT_EQ(imp->hp, 0);
}

// The body blinks six times from 1.8 s (0.32 s each) and ends visible; the director removes it after 3 s.
// (In round mode: in the story the director's reaction to the kill slows the battle's clock.)
TEST_F(MinorEnemyTest, ADeadEnemyBlinksAndTheDirectorRemovesItAfterThreeSeconds)
{
    Minor* imp = Imp(30.0f);
    Call_Game_GameState_set_FlagA_Boolean(true);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, true);
    Call_Game_MinorEnemyBase_Die(imp);
    EXPECT_TRUE(imp->isDead);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(imp->hpBarObject));
    EXPECT_EQ(Tag(imp), "Dead");
    RunFor(1.76);
    EXPECT_TRUE(m_Fill->GetEnabled());
    RunFor(0.1);
    EXPECT_FALSE(m_Fill->GetEnabled());
    EXPECT_FALSE(m_Outline->GetEnabled());
    RunFor(0.16);
    EXPECT_TRUE(m_Fill->GetEnabled());
    EXPECT_TRUE(m_Enemy->IsActive());
    RunFor(0.9);
    EXPECT_TRUE(m_Enemy->IsActive());
    RunFor(0.2);
    EXPECT_FALSE(m_Enemy->IsActive());
}

// Every coin drop adds the enemy's coins (3 x 3 = 9) and shows one copy of its coin child; every item drop
// puts one item at the enemy's x; in round mode the death drops nothing.
TEST_F(MinorEnemyTest, DeathsDropCoinsOrItemsAndRoundModeDropsNothing)
{
    Minor* imp = Imp(30.0f);
    imp->selfX = 4.5f;
    const int itemsBefore = CountNamed("effects/ItemDrop(Clone)");
    for (int i = 0; i < 300; ++i)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(imp, S("DeathSequence"));
    const int coins = CountNamed("CoinDrop(Clone)");
    const int items = CountNamed("effects/ItemDrop(Clone)") - itemsBefore;
    EXPECT_GT(coins, 0);
    EXPECT_EQ(m_Screen->goldEarned, 9 * coins);
    EXPECT_GE(items, 0);
    std::vector<Object*> objects;
    FindObjectsOfType(GameObject::kClassID, &objects, true);
    for (Object* object : objects)
    {
        auto* dropped = static_cast<GameObject*>(object);
        if (std::string(dropped->GetName()) == "effects/ItemDrop(Clone)")
            EXPECT_FLOAT_EQ(dropped->GetTransformPtr()->GetPosition().x, 4.5f);
        if (std::string(dropped->GetName()) == "CoinDrop(Clone)")
        {
            EXPECT_EQ(dropped->GetTransformPtr()->GetParent(), nullptr);
            EXPECT_FLOAT_EQ(dropped->GetTransformPtr()->GetLocalScale().x, 0.5f);
            EXPECT_TRUE(dropped->IsActive());
        }
    }

    Call_Game_GameState_set_FlagA_Boolean(true);
    const int gold = m_Screen->goldEarned;
    for (int i = 0; i < 100; ++i)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(imp, S("DeathSequence"));
    EXPECT_EQ(m_Screen->goldEarned, gold);
    EXPECT_EQ(CountNamed("CoinDrop(Clone)"), coins);
}

// The attacks on the virtual clock (recovery 1.8 s): type 1 attacks for 1.5 s, type 2 for 1.2 s; an attack
// while the battle is not running ends at once.
TEST_F(MinorEnemyTest, TheTypesAttackForTheirTimesThenRecover)
{
    const struct
    {
        const char* type;
        double total;
    } cases[] = {{"MinorEnemyType1", 3.3}, {"MinorEnemyType2", 3.0}};
    FamilyBattle();
    HeroAt(0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Minor* imp = Enemy(c.type, 201, 30.0f);
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(imp, S("KindAttack"));
        EXPECT_TRUE(imp->isAttacking);
        RunFor(c.total - 0.06);
        EXPECT_TRUE(imp->isAttacking);
        RunFor(0.14);
        EXPECT_FALSE(imp->isAttacking);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    Minor* idle = Enemy("MinorEnemyType1", 201, 30.0f);
    m_Screen->enemiesActive = false;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(idle, S("KindAttack"));
    EXPECT_FALSE(idle->isAttacking);
}

// In range the base starts the attack and the enemy stops walking; a hit during the attack ends it.
TEST_F(MinorEnemyTest, TheBaseStartsTheAttackInRangeAndAHitEndsIt)
{
    Minor* imp = Imp(4.0f);
    RunFor(0.6);
    EXPECT_TRUE(imp->isAttacking);
    EXPECT_FALSE(imp->isChasing);
    const float at = X();
    EXPECT_LE(std::fabs(at), 2.5f + 0.07f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(X(), at);
    Touch(imp, "HeroStrike");
    EXPECT_FALSE(imp->isAttacking);
}

// Type 2 steps back to distance 3 over 0.3 s, away from the hero (the facing of the frames before); at
// exactly 3 it stays.
TEST_F(MinorEnemyTest, TypeTwoStepsBackToDistanceThree)
{
    const struct
    {
        float hero, expected;
    } cases[] = {{8.0f, 11.0f}, {12.0f, 9.0f}, {7.0f, 10.0f}, {11.5f, 8.5f}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hero);
        // Out of sight on the side it comes in from, so the enemy faces it first.
        HeroAt(c.hero < 10.0f ? 0.0f : 20.0f);
        Minor* sprite = Enemy("MinorEnemyType2", 202, 10.0f);
        RunFor(0.04);
        EXPECT_EQ(Flip(sprite), c.hero > 10.0f);
        HeroAt(c.hero);
        RunFor(0.02);
        EXPECT_TRUE(sprite->isAttacking);
        RunFor(0.4);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        EXPECT_TRUE(sprite->isAttacking);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// Type 4: below the limit 4 the close attack (1.0 s, facing free); at 4 the kind attack with the facing
// locked for 1.6 s; a hit ends the attack and frees the facing. The hero steps out of sight once an attack
// has started, so that none starts again.
TEST_F(MinorEnemyTest, TypeFourUsesTheCloseAttackBelowItsLimit)
{
    FamilyBattle();
    HeroAt(0.0f);
    Minor* close = Enemy("MinorEnemyType4", 202, 10.0f);
    RunFor(0.04);
    HeroAt(7.0f);
    RunFor(0.02);
    EXPECT_TRUE(close->isAttacking);
    EXPECT_FALSE(close->facingLocked);
    HeroAt(0.0f);
    RunFor(2.7);
    EXPECT_TRUE(close->isAttacking);
    RunFor(0.2);
    EXPECT_FALSE(close->isAttacking);
    m_Enemy->Deactivate(kNormalDeactivate);

    Minor* far = Enemy("MinorEnemyType4", 202, 10.0f);
    RunFor(0.04);
    HeroAt(6.0f);
    RunFor(0.02);
    EXPECT_TRUE(far->isAttacking);
    EXPECT_TRUE(far->facingLocked);
    HeroAt(0.0f);
    RunFor(1.54);
    EXPECT_TRUE(far->facingLocked);
    RunFor(0.1);
    EXPECT_FALSE(far->facingLocked);
    EXPECT_TRUE(far->isAttacking);
    RunFor(1.86);
    EXPECT_FALSE(far->isAttacking);
    m_Enemy->Deactivate(kNormalDeactivate);

    Minor* hit = Enemy("MinorEnemyType4", 202, 10.0f);
    RunFor(0.04);
    HeroAt(6.0f);
    RunFor(0.02);
    EXPECT_TRUE(hit->facingLocked);
    Touch(hit, "HeroStrike");
    EXPECT_FALSE(hit->isAttacking);
    EXPECT_FALSE(hit->facingLocked);
}

// Type 4's lunge: 6 toward its facing over 0.2 s; a dead enemy does not lunge.
TEST_F(MinorEnemyTest, TypeFourLungesSixTowardItsFacing)
{
    const struct
    {
        float hero, expected;
    } cases[] = {{30.0f, 16.0f}, {-10.0f, 4.0f}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hero);
        HeroAt(c.hero);
        Minor* lunger = Enemy("MinorEnemyType4", 202, 10.0f);
        RunFor(0.04);
        lunger->selfX = 10.0f;
        Call_Game_MinorEnemyType4_LungeForward(reinterpret_cast<Game_MinorEnemyType4_t*>(lunger));
        RunFor(0.3);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    HeroAt(30.0f);
    Minor* dead = Enemy("MinorEnemyType4", 202, 10.0f);
    RunFor(0.04);
    dead->isDead = true;
    Call_Game_MinorEnemyType4_LungeForward(reinterpret_cast<Game_MinorEnemyType4_t*>(dead));
    RunFor(0.3);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

} // namespace minor_enemy_tests
