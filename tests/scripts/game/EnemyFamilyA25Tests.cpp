// EnemyType25 to EnemyType29 in the family-A battle of the shared fixture (the slime row: attack recovery
// 3 s, the row's tag A "EnemyAttack2"; the stage's bounds -100 and 100): the decisions at the band edges
// worked out by hand, the rolled and drawn attacks at their limits, each attack's parameter, tag and length on
// the virtual clock (frames of 0.02 s), EnemyType26's side effect and dash, EnemyType28's charge held by the
// bounds, EnemyType27's lunge, and the death effects and the aura EnemyType29 loses to a lethal hit.
#include "EnemyFamilyAPartsFixture.h"

namespace enemy_family_a_tests
{

using EnemyFamilyA25Test = EnemyFamilyAPartsTest;

// The enemy at 0, the hero at d on its right or (heroLeft) its left, one frame of decision; every one of
// these types faces the hero on the decision, attacking or not.
TEST_F(EnemyFamilyA25Test, DecisionsAtTheBandEdges)
{
    const BandCase cases[] = {
        // EnemyType25: below 5 the first attack, below 10 the second, then the chase within sight.
        {"EnemyType25", 4.99f, false, 50, "Attack1", false},
        {"EnemyType25", 5.0f, true, 50, "Attack2", false},
        {"EnemyType25", 9.99f, false, 50, "Attack2", false},
        {"EnemyType25", 10.0f, false, 10.0f, "Walk", true},
        {"EnemyType25", 10.0f, true, 9.99f, "", false},
        // EnemyType26: 3 and below the first attack, over 3 up to 6 the second, over 6 up to the sight the chase.
        {"EnemyType26", 3.0f, false, 30, "Attack1", false},
        {"EnemyType26", 0.5f, true, 30, "Attack1", false},
        {"EnemyType26", 3.01f, false, 30, "Attack2", false},
        {"EnemyType26", 6.0f, true, 30, "Attack2", false},
        {"EnemyType26", 6.01f, false, 30, "Walk", true},
        {"EnemyType26", 6.01f, false, 6.0f, "", false},
        // EnemyType27: below 3 the near attack, below 6 the second, below 9 the first.
        {"EnemyType27", 2.9f, false, 50, "Attack3", false},
        {"EnemyType27", 3.0f, true, 50, "Attack2", false},
        {"EnemyType27", 5.9f, false, 50, "Attack2", false},
        {"EnemyType27", 6.0f, false, 50, "Attack1", false},
        {"EnemyType27", 8.9f, true, 50, "Attack1", false},
        {"EnemyType27", 9.0f, false, 9.0f, "Walk", true},
        {"EnemyType27", 9.0f, false, 8.99f, "", false},
        // EnemyType28: from 3 up to below 6 always the second attack; from 6 the chase.
        {"EnemyType28", 3.0f, false, 50, "Attack2", false},
        {"EnemyType28", 5.99f, true, 50, "Attack2", false},
        {"EnemyType28", 6.0f, false, 6.0f, "Walk", true},
        {"EnemyType28", 6.0f, false, 5.99f, "", false},
        // EnemyType29: over 8 up to the sight the chase.
        {"EnemyType29", 8.01f, true, 30, "Walk", true},
        {"EnemyType29", 8.01f, false, 8.0f, "", false},
    };
    ExpectDecisions(cases);
}

// The drawn and rolled attacks: EnemyType28 below 3 takes the first attack for draws 1 to 5 and the second
// for 6 to 9; EnemyType29 at 8 and below the first attack for rolls above 600, else the second.
TEST_F(EnemyFamilyA25Test, DrawnAndRolledAttacksAtTheirLimits)
{
    const struct
    {
        const char* type;
        float d;
        int32_t draw, roll;
        const char* on;
    } cases[] = {
        {"EnemyType28", 2.99f, 5, 0, "Attack1"}, {"EnemyType28", 0.5f, 1, 0, "Attack1"}, {"EnemyType28", 2.0f, 6, 0, "Attack2"},
        {"EnemyType28", 1.0f, 9, 0, "Attack2"},  {"EnemyType29", 8.0f, 0, 601, "Attack1"}, {"EnemyType29", 8.0f, 0, 600, "Attack2"},
        {"EnemyType29", 4.0f, 0, 1000, "Attack1"}, {"EnemyType29", 4.01f, 0, 1, "Attack2"}, {"EnemyType29", 0.5f, 0, 700, "Attack1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + " draw " + std::to_string(c.draw) + " roll " + std::to_string(c.roll));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
        Seeded(c.draw, c.roll);
        Frame();
        EXPECT_EQ(OnParameterOfAll(self), c.on);
        EXPECT_TRUE(self->isAttacking);
        EXPECT_FALSE(self->isChasing);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// Blocked beyond their bands the ladder types idle and stop chasing; EnemyType26 and EnemyType29 chase on.
TEST_F(EnemyFamilyA25Test, TheBlockedWaitOfTheLadderTypes)
{
    const struct
    {
        const char* type;
        const char* on;
        bool chasing;
    } cases[] = {{"EnemyType25", "Idle", false}, {"EnemyType27", "Idle", false}, {"EnemyType28", "Idle", false},
                 {"EnemyType26", "Walk", true},  {"EnemyType29", "Walk", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, 20.0f, 50.0f);
        Blockers();
        Frame();
        EXPECT_TRUE(self->isBlocked);
        EXPECT_EQ(OnParameterOfAll(self), c.on);
        EXPECT_EQ(self->isChasing, c.chasing);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// Every attack body: its parameter and the tag of body part 0 from the start, idle once its waits are over,
// the decision back only after the 3 s recovery.
TEST_F(EnemyFamilyA25Test, EachAttackOnTheVirtualClock)
{
    const AttackCase cases[] = {
        {"EnemyType25", 2.0f, 0, 0, "Attack1", "EnemyAttack", 2.0},   {"EnemyType25", 7.0f, 0, 0, "Attack2", "EnemyAttack2", 2.3},
        {"EnemyType26", 2.0f, 0, 0, "Attack1", "Untagged", 1.5},      {"EnemyType26", 5.0f, 0, 0, "Attack2", "Untagged", 1.5},
        {"EnemyType27", 7.0f, 0, 0, "Attack1", "EnemyAttack2", 2.35}, {"EnemyType27", 4.0f, 0, 0, "Attack2", "EnemyAttack", 1.2},
        {"EnemyType27", 1.0f, 0, 0, "Attack3", "EnemyAttack", 1.6},   {"EnemyType28", 1.0f, 3, 0, "Attack1", "Untagged", 2.8},
        {"EnemyType28", 4.0f, 0, 0, "Attack2", "Untagged", 1.43},     {"EnemyType29", 5.0f, 0, 900, "Attack1", "EnemyAttack2", 2.5},
        {"EnemyType29", 5.0f, 0, 100, "Attack2", "EnemyAttack", 1.7},
    };
    ExpectAttacks(cases);
    // EnemyType29's first attack tags the row's tag A, whatever its text.
    Game_EnemyBase_t* self = Placed("EnemyType29", 0.0f, 5.0f, 50.0f);
    self->attackTagA = S("HitPoint");
    SeedRolling(900);
    Frame();
    EXPECT_EQ(OnParameterOfAll(self), "Attack1");
    EXPECT_EQ(PartTag(), "HitPoint");
}

// The sounds of every attack, each with its delay: EnemyType26 adds the follow-up sound with its side effect
// and its dash sound with the dash, both 0.5 s after the start; EnemyType29's attacks are silent.
TEST_F(EnemyFamilyA25Test, EachAttacksSounds)
{
    const SoundCase cases[] = {
        {"EnemyType25", 2.0f, 0, 0, "enemy_attack@1.00 enemy_attack@1.80", 0, ""},
        {"EnemyType25", 7.0f, 0, 0, "enemy_attack2@2.00 enemy_attack@1.50", 0, ""},
        {"EnemyType26", 2.0f, 0, 0, "enemy_attack@0.00", 0.5, "enemy_attack@0.00 enemy_follow_up@0.00"},
        {"EnemyType26", 5.0f, 0, 0, "enemy_attack@0.00", 0.5, "enemy_attack@0.00 enemy_dash@0.00"},
        {"EnemyType27", 7.0f, 0, 0, "enemy_attack2@0.80 enemy_attack@0.70", 0, ""},
        {"EnemyType27", 4.0f, 0, 0, "enemy_attack@0.50 enemy_attack@0.85", 0, ""},
        {"EnemyType27", 1.0f, 0, 0, "enemy_attack2@0.60 enemy_attack@0.50", 0, ""},
        {"EnemyType28", 1.0f, 3, 0, "enemy_stomp@1.30 enemy_stomp@2.40", 0, ""},
        {"EnemyType28", 4.0f, 0, 0, "charge@0.00", 0, ""},
        {"EnemyType29", 5.0f, 0, 900, "", 0, ""},
        {"EnemyType29", 5.0f, 0, 100, "", 0, ""},
    };
    ExpectSounds(cases);
}

// EnemyType26's side effect: the one on the hero's side shown from 0.5 s to 1.5 s (the right one with the hero
// at the enemy's own x); a death in between leaves it shown.
TEST_F(EnemyFamilyA25Test, TheSideEffectOnTheHerosSide)
{
    const struct
    {
        float heroX;
        bool left;
    } cases[] = {{-2.0f, true}, {2.0f, false}, {0.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.heroX);
        Game_EnemyBase_t* self = Placed("EnemyType26", 0.0f, c.heroX, 30.0f);
        Frame();
        ASSERT_EQ(OnParameterOfAll(self), "Attack1");
        GameObject* shown = EnemyChild(c.left ? "SideEffectLeft" : "SideEffectRight");
        GameObject* other = EnemyChild(c.left ? "SideEffectRight" : "SideEffectLeft");
        SetFlipped(self, c.left);
        RunFor(0.42);
        EXPECT_FALSE(shown->IsActive());
        EXPECT_EQ(Flipped(self), c.left);
        RunFor(0.16);
        EXPECT_TRUE(shown->IsActive());
        EXPECT_FALSE(other->IsActive());
        EXPECT_EQ(Flipped(self), !c.left);
        RunFor(0.84);
        EXPECT_TRUE(shown->IsActive());
        RunFor(0.16);
        EXPECT_FALSE(shown->IsActive());
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    Game_EnemyBase_t* dying = Placed("EnemyType26", 0.0f, 1.0f, 30.0f);
    Frame();
    RunFor(0.7);
    GameObject* shown = EnemyChild("SideEffectRight");
    ASSERT_TRUE(shown->IsActive());
    Call_Game_EnemyType26_Die(reinterpret_cast<Game_EnemyType26_t*>(dying));
    RunFor(1.5);
    EXPECT_TRUE(shown->IsActive());
    EXPECT_EQ(OnParameterOfAll(dying), "Death");
}

// EnemyType26's dash: 5 toward the side the hero stood on at the start, 0.5 s after it, over 0.25 s.
TEST_F(EnemyFamilyA25Test, TheDashOfFive)
{
    for (float heroX : {-5.0f, 4.0f})
    {
        SCOPED_TRACE(heroX);
        Placed("EnemyType26", 0.0f, heroX, 30.0f);
        Frame();
        // The hero crosses over; the offset was fixed at the start.
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(-heroX, 0.0f, 0.0f));
        RunFor(0.46);
        EXPECT_FLOAT_EQ(X(), 0.0f);
        RunFor(0.36);
        EXPECT_NEAR(X(), heroX < 0 ? -5.0f : 5.0f, 1e-3f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType28's charge: 10 toward the hero, held by the stage's bounds, 0.33 s after the start over 0.8 s,
// idle 1.43 s after the start.
TEST_F(EnemyFamilyA25Test, TheChargeIsHeldByTheStageBounds)
{
    const struct
    {
        float x, heroX, target;
    } cases[] = {
        {96.0f, 100.0f, 100.0f}, // 4 left of the right bound, the hero on the right: only to the bound
        {96.0f, 92.0f, 86.0f},   // the hero on the left: the full 10
        {-95.0f, -99.0f, -100.0f},
        {-95.0f, -91.0f, -85.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + " hero " + std::to_string(c.heroX));
        Game_EnemyBase_t* self = Placed("EnemyType28", c.x, c.heroX, 50.0f);
        Frame();
        ASSERT_EQ(OnParameterOfAll(self), "Attack2");
        RunFor(0.3);
        EXPECT_FLOAT_EQ(X(), c.x);
        RunFor(0.9);
        EXPECT_NEAR(X(), c.target, 1e-3f);
        EXPECT_EQ(OnParameterOfAll(self), "Attack2");
        RunFor(0.3);
        EXPECT_EQ(OnParameterOfAll(self), "Idle");
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType28 faces the hero as each attack turns idle (2.8 s into the first, 1.43 s into the charge), before
// its recovery; the mirror is turned away by hand after the start.
TEST_F(EnemyFamilyA25Test, EnemyType28FacesTheHeroAsItIdles)
{
    const struct
    {
        float d;
        int32_t draw;
        const char* on;
        double idleAt;
    } cases[] = {{1.0f, 2, "Attack1", 2.8}, {-1.0f, 4, "Attack1", 2.8}, {4.0f, 0, "Attack2", 1.43}, {-4.0f, 0, "Attack2", 1.43}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.d);
        Game_EnemyBase_t* self = Placed("EnemyType28", 0.0f, c.d, 50.0f);
        Seeded(c.draw, 0);
        Frame();
        ASSERT_EQ(OnParameterOfAll(self), c.on);
        const bool toward = c.d >= 0;
        SetFlipped(self, !toward);
        RunFor(c.idleAt - 0.08);
        EXPECT_EQ(Flipped(self), !toward);
        RunFor(0.16);
        EXPECT_EQ(OnParameterOfAll(self), "Idle");
        EXPECT_EQ(Flipped(self), toward);
        EXPECT_TRUE(self->isAttacking);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType27's lunge: 2 toward the hero in 0.34 s, facing it (right with the hero at its own x); nothing
// once dead.
TEST_F(EnemyFamilyA25Test, TheLungeOfTwo)
{
    const struct
    {
        float heroX;
        bool dead;
        float moved;
        bool flipped;
    } cases[] = {{-40.0f, false, -2.0f, false}, {40.0f, false, 2.0f, true}, {0.0f, false, 2.0f, true}, {-40.0f, true, 0.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.heroX) + (c.dead ? " dead" : ""));
        auto* self = reinterpret_cast<Game_EnemyType27_t*>(Placed("EnemyType27", 0.0f, c.heroX, 5.0f));
        Frame();
        SetFlipped(self, !c.flipped);
        if (c.dead)
        {
            SetFlipped(self, c.flipped);
            Call_Game_EnemyType27_Die(self);
        }
        Call_Game_EnemyType27_Lunge(self);
        EXPECT_EQ(Flipped(self), c.flipped);
        RunFor(0.44);
        EXPECT_NEAR(X(), c.moved, 1e-3f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// The death effect by the facing at death, at y -4 (EnemyType25 and EnemyType28 place none); a lethal hit on
// EnemyType29 also hides its aura, Die does not.
TEST_F(EnemyFamilyA25Test, TheDeathEffectsAndTheAura)
{
    const struct
    {
        const char* type;
        bool heroLeft, byDie;
        float x, y;
        bool auraShown;
    } cases[] = {
        {"EnemyType27", false, false, -60.0f, -4.0f, true}, {"EnemyType27", true, true, 60.0f, -4.0f, true},
        {"EnemyType29", false, true, -40.0f, -4.0f, true},  {"EnemyType29", true, false, 40.0f, -4.0f, false},
        {"EnemyType29", false, false, -40.0f, -4.0f, false}, {"EnemyType25", true, false, 0.0f, 0.0f, true},
        {"EnemyType28", false, true, 0.0f, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.heroLeft ? " left" : " right") + (c.byDie ? " Die" : " strike"));
        KilledFacing(c.type, c.heroLeft, c.byDie);
        EXPECT_FLOAT_EQ(DeathEffectX(), c.x);
        EXPECT_FLOAT_EQ(DeathEffectY(), c.y);
        EXPECT_EQ(EnemyChild("Aura")->IsActive(), c.auraShown);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType27's near attack: a stun in it shows no hit state, and a lethal strike stops it (the death
// parameter stays past the attack's 1.6 s).
TEST_F(EnemyFamilyA25Test, TheNearAttackHoldsTheHitStateAndStopsAtDeath)
{
    Game_EnemyBase_t* self = Placed("EnemyType27", 0.0f, 1.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameterOfAll(self), "Attack3");
    Touch(self, "HeroDash");
    EXPECT_TRUE(self->isStunned);
    EXPECT_FALSE(InHitState(self));
    EXPECT_EQ(OnParameterOfAll(self), "Attack3");
    RunFor(0.3);
    self->baseDamage = 200;
    Touch(self, "HeroStrike");
    EXPECT_TRUE(self->isDead);
    RunFor(2.0);
    EXPECT_EQ(OnParameterOfAll(self), "Death");
}

} // namespace enemy_family_a_tests
