// The family-A enemies in a battle made in the test, on the shipped slime row (enemy 1 at level 1: 150 hit
// points, walk speed 3.125, animation speed 2.5, attack recovery 3 s, attack tags A "EnemyAttack2" and B "EnemyAttack")
// with a body Animator whose controller has the family's bool parameters and the hit state: the decisions at
// the band edges worked out by hand, the attacks' timings on the virtual clock, the dash held by the stage's
// bound, hits through the trigger coroutine, the stun and the heavy hit, the entry into death, and the chase
// that keeps one coroutine while it lasts. Frames are 0.02 s.
#include "EnemyFamilyAFixture.h"

namespace enemy_family_a_tests
{

// The decision of each type at its band edges, d worked out from the placing (enemy at 0, hero at d on its
// right): which attack body runs (by its parameter), or the chase (walk), or nothing.
TEST_F(EnemyFamilyATest, DecisionsAtTheBandEdges)
{
    const struct
    {
        const char* type;
        float d, sight;
        const char* on;
        bool chasing;
    } cases[] = {
        // EnemyType8: below 4 the standing blow (second parameter), from 4 to below 8 the dash (first), else chase.
        {"EnemyType8", 3.99f, 50, "Attack2", false},
        {"EnemyType8", 4.0f, 50, "Attack1", false},
        {"EnemyType8", 7.99f, 50, "Attack1", false},
        {"EnemyType8", 8.0f, 8.0f, "Walk", true},
        {"EnemyType8", 8.0f, 7.99f, "", false},
        // EnemyType9: near below 3, first below 6, second below 10, chase from 10 within sight.
        {"EnemyType9", 2.99f, 50, "Attack3", false},
        {"EnemyType9", 3.0f, 50, "Attack1", false},
        {"EnemyType9", 6.0f, 50, "Attack2", false},
        {"EnemyType9", 9.99f, 50, "Attack2", false},
        {"EnemyType9", 10.0f, 10.0f, "Walk", true},
        {"EnemyType9", 10.0f, 9.99f, "", false},
        {"EnemyType9", 30.0f, 5.0f, "", false},
        // EnemyType1: second attack at 3 and below, first between 3 and 5, chase from 5.
        {"EnemyType1", 3.0f, 50, "Attack2", false},
        {"EnemyType1", 3.01f, 50, "Attack1", false},
        {"EnemyType1", 4.99f, 50, "Attack1", false},
        {"EnemyType1", 5.0f, 5.0f, "Walk", true},
        {"EnemyType1", 5.0f, 4.99f, "", false},
        // EnemyType3: first between 8 and 10, chase from 10.
        {"EnemyType3", 9.99f, 50, "Attack1", false},
        {"EnemyType3", 10.0f, 10.0f, "Walk", true},
        {"EnemyType3", 12.0f, 9.0f, "", false},
        // EnemyType4: near at 4 and below, chase from 10.
        {"EnemyType4", 4.0f, 50, "Attack3", false},
        {"EnemyType4", 10.0f, 10.0f, "Walk", true},
        {"EnemyType4", 11.0f, 10.5f, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + " sight " + std::to_string(c.sight));
        Game_EnemyBase_t* self = ExpectFirstDecision(c.type, c.d, c.sight, c.on, c.chasing);
        // Facing: the hero stands on the right.
        EXPECT_TRUE(Flipped(self));
    }
}

// The rolled bands: EnemyType3 at 8 and below takes the second attack on a roll below 600, EnemyType4 between
// 4 and 10 the first attack on a roll below 500; the rolls at each limit come from seeds found for them.
TEST_F(EnemyFamilyATest, RolledBandsCompareTheRollStrictly)
{
    const struct
    {
        const char* type;
        float d;
        int32_t roll;
        const char* on;
    } cases[] = {
        {"EnemyType3", 8.0f, 599, "Attack2"}, {"EnemyType3", 8.0f, 600, "Attack1"}, {"EnemyType3", 0.5f, 1, "Attack2"},
        {"EnemyType4", 4.01f, 499, "Attack1"}, {"EnemyType4", 9.99f, 500, "Attack2"}, {"EnemyType4", 6.0f, 1000, "Attack2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " roll " + std::to_string(c.roll));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
        SeedRolling(c.roll);
        Frame();
        EXPECT_EQ(OnParameter(self), c.on);
        EXPECT_TRUE(self->isAttacking);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType9's first attack: the tag on body part 0 and the first parameter at once, idle after 1.0 s, the
// next decision only after the 3 s recovery; its near attack tags the row's attack tag A.
TEST_F(EnemyFamilyATest, AnAttackRunsOnTheVirtualClock)
{
    Game_EnemyBase_t* self = Placed("EnemyType9", 0.0f, 4.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    EXPECT_TRUE(self->isAttacking);
    RunFor(0.94);
    EXPECT_EQ(OnParameter(self), "Attack1");
    RunFor(0.1);
    EXPECT_EQ(OnParameter(self), "Idle");
    EXPECT_TRUE(self->isAttacking);
    // The hero walks off during the recovery: the enemy does not follow until the attack is over.
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(20.0f, 0.0f, 0.0f));
    RunFor(2.9);
    EXPECT_TRUE(self->isAttacking);
    EXPECT_FLOAT_EQ(self->heroX, 4.0f);
    RunFor(0.12);
    EXPECT_FALSE(self->isAttacking);
    EXPECT_FLOAT_EQ(self->heroX, 20.0f);
    EXPECT_EQ(OnParameter(self), "Walk");
    EXPECT_TRUE(self->isChasing);

    Game_EnemyBase_t* near = Placed("EnemyType9", 0.0f, 1.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(near), "Attack3");
    EXPECT_EQ(PartTag(), "EnemyAttack2");
    // EnemyType4's second attack tags attack tag B.
    Game_EnemyBase_t* aimed = Placed("EnemyType4", 0.0f, 6.0f, 50.0f);
    SeedRolling(700);
    Frame();
    EXPECT_EQ(OnParameter(aimed), "Attack2");
    EXPECT_EQ(PartTag(), "EnemyAttack");
}

// The walk: the chase moves the enemy toward the hero at its move speed (3.125 a second), the animation at
// the walk speed; the chase coroutine keeps running while the chase lasts (one enumerator, not one a frame)
// and is started again after it was stopped from outside.
TEST_F(EnemyFamilyATest, TheChaseIsOneCoroutineWhileItLasts)
{
    Game_EnemyBase_t* self = Placed("EnemyType9", 0.0f, 40.0f, 50.0f);
    std::set<ScriptingObjectPtr> seen;
    for (int i = 0; i < 50; ++i)
    {
        Frame();
        const std::vector<ScriptingObjectPtr> running = Running();
        ASSERT_EQ(running.size(), 1u) << "frame " << i;
        seen.insert(running[0]);
    }
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(OnParameter(self), "Walk");
    EXPECT_TRUE(self->isChasing);
    EXPECT_NEAR(X(), 50 * 0.02 * 3.125, 1e-3);
    EXPECT_FLOAT_EQ(reinterpret_cast<Animator*>(m_Body->QueryComponentExactClassID(Animator::kClassID))->GetSpeed(), 2.5f);

    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, S("Chase"));
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_EQ(Running().size(), 1u);
    EXPECT_EQ(seen.count(Running()[0]), 0u);
    EXPECT_NEAR(X(), 55 * 0.02 * 3.125, 1e-3);

    // Leftward the chase walks left; at the attack band the chase ends with the frame.
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(-30.0f, 0.0f, 0.0f));
    const float before = X();
    Frame();
    EXPECT_NEAR(X(), before - 0.02f * 3.125f, 1e-3);
    EXPECT_FALSE(Flipped(self));
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(X() + 4.0f, 0.0f, 0.0f));
    Frame();
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_FALSE(self->isChasing);
    EXPECT_FALSE(self->chaseActive);
}

// The stand-down: once the battle is over the bar is hidden and a chasing enemy idles in place.
TEST_F(EnemyFamilyATest, AHaltedBattleHidesTheBarAndIdles)
{
    Game_EnemyBase_t* self = Placed("EnemyType1", 0.0f, 20.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(self), "Walk");
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(self->hpBarObject));
    m_Screen->battleOver = true;
    const float at = X();
    Frame();
    Frame();
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(self->hpBarObject));
    EXPECT_EQ(OnParameter(self), "Idle");
    EXPECT_FLOAT_EQ(X(), at);
    m_Screen->battleOver = false;
    Frame();
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(self->hpBarObject));
}

// EnemyType8's dash: 9 units toward the side the hero is on, 0.5 s after the start, over 0.8 s, held by the
// stage's bound; EnemyType3's leap goes to the hero's x as it stood when the attack began.
TEST_F(EnemyFamilyATest, MovesFollowTheHeroSideAndStopAtTheStageBounds)
{
    const struct
    {
        const char* type;
        float heroX, left, right, end;
    } cases[] = {
        {"EnemyType8", 5.0f, -100.0f, 100.0f, 9.0f},
        {"EnemyType8", 5.0f, -100.0f, 6.0f, 6.0f},
        {"EnemyType8", -5.0f, -3.0f, 100.0f, -3.0f},
        {"EnemyType3", 9.0f, -100.0f, 100.0f, 9.0f},
        {"EnemyType3", -9.5f, -100.0f, 100.0f, -9.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " hero " + std::to_string(c.heroX) + " bounds " + std::to_string(c.left) + " " + std::to_string(c.right));
        m_Director->leftBound = c.left;
        m_Director->rightBound = c.right;
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.heroX, 50.0f);
        Frame();
        EXPECT_EQ(OnParameter(self), "Attack1");
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(c.heroX * 3.0f, 0.0f, 0.0f));
        RunFor(0.46);
        EXPECT_FLOAT_EQ(X(), 0.0f);
        RunFor(1.0);
        EXPECT_NEAR(X(), c.end, 1e-3);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    // EnemyType3's slide (a roll below 600 at 8 or nearer): 6 units toward the hero from the first frame,
    // over 1.5 s.
    Game_EnemyBase_t* sliding = Placed("EnemyType3", 0.0f, -2.0f, 50.0f);
    SeedRolling(5);
    Frame();
    EXPECT_EQ(OnParameter(sliding), "Attack2");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    RunFor(0.74);
    EXPECT_LT(X(), -0.5f);
    EXPECT_GT(X(), -5.5f);
    RunFor(0.8);
    EXPECT_NEAR(X(), -6.0f, 1e-3);
}

// EnemyType4 aims its parts at the hero (the hero exactly at its x counts as on its right), and its first
// attack hands over to the second while the hero's action lock is on.
TEST_F(EnemyFamilyATest, TheAimedPartsAndTheHandOverOfEnemyType4)
{
    auto* self = reinterpret_cast<Game_EnemyType4_t*>(Placed("EnemyType4", 0.0f, 0.0f, 50.0f));
    Frame();
    EXPECT_TRUE(Flipped(self));
    EXPECT_NEAR(AngleZ(self, self->aimPartA), 120.0f, 1e-2f);
    EXPECT_NEAR(AngleZ(self, self->aimPartB), 110.0f, 1e-2f);
    EXPECT_EQ(OnParameter(self), "Attack3");
    EXPECT_EQ(PartTag(), "EnemyAttack");

    auto* left = reinterpret_cast<Game_EnemyType4_t*>(Placed("EnemyType4", 0.0f, -6.0f, 50.0f));
    m_Screen->hero->guardState->actionLock = true;
    SeedRolling(10);
    Frame();
    EXPECT_FALSE(Flipped(left));
    EXPECT_NEAR(AngleZ(left, left->aimPartA), 340.0f, 1e-2f);
    EXPECT_NEAR(AngleZ(left, left->aimPartB), 0.0f, 1e-2f);
    EXPECT_EQ(OnParameter(left), "Attack2");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    EXPECT_TRUE(left->isAttacking);
    m_Screen->hero->guardState->actionLock = false;
}

// Hits through the trigger coroutine: a strike lowers hp and holds the decision for the 0.22 s recovery; an
// unknown name and a finished battle change nothing; the dash stuns without damage and plays the hit state,
// unless an attack shows (the stun still starts); a heavy hit keeps its flag for 0.4 + 2 s.
TEST_F(EnemyFamilyATest, HitsThroughTheTriggerHandler)
{
    Game_EnemyBase_t* self = Placed("EnemyType9", 0.0f, 40.0f, 5.0f);
    Touch(self, "HeroStrike");
    EXPECT_EQ(self->hp, 143);
    EXPECT_TRUE(self->isHitStunned);
    EXPECT_FLOAT_EQ(self->sightRange, 200.0f);
    RunFor(0.18);
    EXPECT_TRUE(self->isHitStunned);
    EXPECT_EQ(OnParameter(self), "");
    RunFor(0.06);
    EXPECT_FALSE(self->isHitStunned);
    Touch(self, "Wall");
    EXPECT_FALSE(self->isHitStunned);
    m_Screen->battleOver = true;
    Touch(self, "HeroStrike");
    EXPECT_EQ(self->hp, 143);
    m_Screen->battleOver = false;

    Touch(self, "HeroDash");
    EXPECT_EQ(self->hp, 143);
    EXPECT_TRUE(self->isStunned);
    EXPECT_TRUE(InHitState(self));
    EXPECT_EQ(OnParameter(self), "");
    RunFor(0.3);
    EXPECT_FALSE(self->isHitStunned);
    Touch(self, "HeroDash");
    EXPECT_TRUE(self->isStunned);
    EXPECT_FALSE(self->isHitStunned);

    Game_EnemyBase_t* attacking = Placed("EnemyType9", 0.0f, 4.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameter(attacking), "Attack1");
    Touch(attacking, "HeroDash");
    EXPECT_TRUE(attacking->isStunned);
    EXPECT_EQ(OnParameter(attacking), "Attack1");
    EXPECT_FALSE(InHitState(attacking));

    Game_EnemyBase_t* heavy = Placed("EnemyType1", 0.0f, 40.0f, 5.0f);
    m_Screen->heroSkillMultiplier = 2.0f;
    Touch(heavy, "HeavyHit");
    EXPECT_EQ(heavy->hp, 136);
    EXPECT_TRUE(heavy->isHeavyHit);
    EXPECT_TRUE(InHitState(heavy));
    RunFor(0.36);
    EXPECT_TRUE(heavy->isHitStunned);
    RunFor(0.06);
    EXPECT_FALSE(heavy->isHitStunned);
    RunFor(1.92);
    EXPECT_TRUE(heavy->isHeavyHit);
    EXPECT_EQ(OnParameter(heavy), "");
    RunFor(0.1);
    EXPECT_FALSE(heavy->isHeavyHit);
    Frame();
    EXPECT_EQ(OnParameter(heavy), "Walk");
}

// The entry into death: a lethal hit during an attack stops the attack (it never returns to idle), shows
// the death parameter alone, runs the death coroutine and places the death effect by the facing (-80 facing
// right for EnemyType9, +38 facing left for EnemyType1); Die ends a hit reaction still waiting and counts once.
TEST_F(EnemyFamilyATest, DeathStopsTheAttacksAndThePendingHitReactions)
{
    Game_EnemyBase_t* self = Placed("EnemyType9", 0.0f, 4.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameter(self), "Attack1");
    self->baseDamage = 200;
    Touch(self, "HeroStrike");
    EXPECT_TRUE(self->isDead);
    EXPECT_EQ(self->hp, -50);
    EXPECT_EQ(OnParameter(self), "Death");
    EXPECT_EQ(Utf8(Call_VornaEngine_GameObject_get_tag(self->selfObject)), "Dead");
    const VornaEngine_Vector3_t effect = Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(self->deathEffectObject));
    EXPECT_FLOAT_EQ(effect.x, -80.0f);
    EXPECT_FLOAT_EQ(effect.y, -4.0f);
    RunFor(1.2);
    EXPECT_EQ(OnParameter(self), "Death");

    Game_EnemyBase_t* left = Placed("EnemyType1", 0.0f, -30.0f, 50.0f);
    Frame();
    EXPECT_FALSE(Flipped(left));
    Touch(left, "HeroStrike");
    EXPECT_TRUE(left->isHitStunned);
    Call_Game_BattleExpGain_Reset();
    Call_Game_EnemyType1_Die(reinterpret_cast<Game_EnemyType1_t*>(left));
    const int32_t once = Call_Game_BattleExpGain_GetTotal();
    EXPECT_GT(once, 0);
    Call_Game_EnemyType1_Die(reinterpret_cast<Game_EnemyType1_t*>(left));
    EXPECT_EQ(Call_Game_BattleExpGain_GetTotal(), once);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(left->deathEffectObject)).x, 38.0f);
    RunFor(0.5);
    EXPECT_TRUE(left->isHitStunned);
    EXPECT_EQ(OnParameter(left), "Death");
}

// A pooled flying object that hits an enemy is stopped: back to the director's pool, its slot emptied, its
// trail's emission off, inactive; a shot's holder is put away as before.
TEST_F(EnemyFamilyATest, APooledShotThatHitsIsStoppedAndReturned)
{
    Game_EnemyBase_t* self = Placed("EnemyType9", 0.0f, 40.0f, 5.0f);
    GameObject& holder = NewGameObject();
    GameObject& shot = Child(holder, "PoolShot", "PoolProjectile");
    std::string error;
    auto* trail = static_cast<ParticleSystem*>(CreateAndAttachComponent(shot, ParticleSystem::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(trail, nullptr) << error;
    auto* box = CreateAndAttachComponent(shot, BoxCollider::kClassID, nullptr, nullptr, &error);
    ASSERT_NE(box, nullptr) << error;
    auto* projectile = Component<Game_PoolProjectile_t>(shot, zentu::gen::kType_Game_PoolProjectile);
    projectile->trail = Wrap<VornaEngine_ParticleSystem_t>(trail);
    projectile->slots = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 2);
    projectile->slotIndex = 1;
    game::At<VornaEngine_GameObject_t*>(projectile->slots, 1) = Wrap<VornaEngine_GameObject_t>(&shot);
    projectile->stageDirector = m_Director;
    // The director's fourth pool holds the shot as its one taken copy.
    m_Director->sharedPoolD = New_Game_GameObjectPool();
    Game_PoolEntry_t* entry = New_Game_PoolEntry();
    entry->inUse = true;
    entry->instance = Wrap<VornaEngine_GameObject_t>(&shot);
    m_Director->sharedPoolD->entries = game::NewArray(zentu::gen::kType_Game_PoolEntry, 1);
    game::At<Game_PoolEntry_t*>(m_Director->sharedPoolD->entries, 0) = entry;
    trail->SetEmissionEnabled(true);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, S("OnTriggerEnter"), reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_Collider_t>(box)));
    EXPECT_EQ(self->hp, 143);
    EXPECT_FALSE(holder.IsActive());
    EXPECT_FALSE(shot.IsSelfActive());
    EXPECT_EQ(game::At<VornaEngine_GameObject_t*>(projectile->slots, 1), nullptr);
    EXPECT_FALSE(entry->inUse);
    EXPECT_FALSE(trail->emissionModule.enabled);
}

} // namespace enemy_family_a_tests
