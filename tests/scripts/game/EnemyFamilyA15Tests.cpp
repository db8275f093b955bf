// EnemyType15 to EnemyType19 in the family-A battle of the shared fixture (the slime row: attack recovery
// 3 s, attack tags A "EnemyAttack2" and B "EnemyAttack"; hit recovery 0.22 s): the decisions at the band edges
// worked out by hand, the blocked wait of the types that read it, each attack's parameter, tag and length on
// the virtual clock (frames of 0.02 s), the facing between and after the attacks, the lunges, the death
// effect's place by the facing, and the hit state held back by the types' own attack parameters.
#include "EnemyFamilyAPartsFixture.h"

namespace enemy_family_a_tests
{

using EnemyFamilyA15Test = EnemyFamilyAPartsTest;

// The enemy at 0, the hero at d on its right or (heroLeft) its left, one frame of decision; EnemyType15 and
// EnemyType19 face the hero only when the decision starts no attack, the others face it first.
TEST_F(EnemyFamilyA15Test, DecisionsAtTheBandEdges)
{
    const BandCase cases[] = {
        // EnemyType15: below 4 the second attack, below 10 the first, then the chase within sight.
        {"EnemyType15", 3.99f, false, 50, "Attack2", false},
        {"EnemyType15", 4.0f, true, 50, "Attack1", false},
        {"EnemyType15", 9.99f, false, 50, "Attack1", false},
        {"EnemyType15", 10.0f, false, 10.0f, "Walk", true},
        {"EnemyType15", 10.0f, true, 9.99f, "", false},
        // EnemyType16: from 8 up to the sight the chase; over 4 and below 8 the first attack; below 4 the
        // second; exactly 4 nothing.
        {"EnemyType16", 3.99f, false, 50, "Attack2", false},
        {"EnemyType16", 4.0f, false, 50, "", false},
        {"EnemyType16", 4.01f, true, 50, "Attack1", false},
        {"EnemyType16", 7.99f, false, 50, "Attack1", false},
        {"EnemyType16", 8.0f, false, 8.0f, "Walk", true},
        {"EnemyType16", 8.0f, false, 7.99f, "", false},
        // EnemyType17: from 12 the chase; over 6 the second attack; 6 and below the first.
        {"EnemyType17", 6.0f, false, 50, "Attack1", false},
        {"EnemyType17", 0.5f, true, 50, "Attack1", false},
        {"EnemyType17", 6.01f, false, 50, "Attack2", false},
        {"EnemyType17", 11.99f, true, 50, "Attack2", false},
        {"EnemyType17", 12.0f, false, 12.0f, "Walk", true},
        {"EnemyType17", 12.0f, false, 11.99f, "", false},
        // EnemyType18: strictly between 6 and the sight the chase; over 2 and below 6 its first attack; 2 and
        // below its second; exactly 6 nothing; at the sight itself no chase.
        {"EnemyType18", 2.0f, false, 50, "ClawAttack2", false},
        {"EnemyType18", 2.01f, true, 50, "ClawAttack1", false},
        {"EnemyType18", 5.99f, false, 50, "ClawAttack1", false},
        {"EnemyType18", 6.0f, false, 50, "", false},
        {"EnemyType18", 6.01f, false, 50, "Walk", true},
        {"EnemyType18", 10.0f, false, 10.0f, "", false},
        {"EnemyType18", 10.0f, true, 10.01f, "Walk", true},
        // EnemyType19: below 3 the near attack, below 6 the first, below 11 the second, then the chase.
        {"EnemyType19", 2.99f, false, 50, "Attack3", false},
        {"EnemyType19", 3.0f, false, 50, "Attack1", false},
        {"EnemyType19", 5.99f, true, 50, "Attack1", false},
        {"EnemyType19", 6.0f, false, 50, "Attack2", false},
        {"EnemyType19", 10.99f, false, 50, "Attack2", false},
        {"EnemyType19", 11.0f, true, 11.0f, "Walk", true},
        {"EnemyType19", 11.0f, false, 10.99f, "", false},
    };
    ExpectDecisions(cases, {"EnemyType15", "EnemyType19"});
}

// A chase under way goes on where no band holds (EnemyType16 at exactly 4, EnemyType18 at exactly 6, and
// beyond the sight), walking toward the hero at the move speed 3.125 a second.
TEST_F(EnemyFamilyA15Test, AChaseGoesOnWhereNoBandHolds)
{
    const struct
    {
        const char* type;
        float gap;
    } cases[] = {{"EnemyType16", 4.0f}, {"EnemyType18", 6.0f}, {"EnemyType17", 40.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, 20.0f, 30.0f);
        Frame();
        ASSERT_TRUE(self->isChasing);
        // The enemy back at 0 and the hero at the gap on its right: one frame's walk of 0.02 s.
        m_Enemy->GetTransformPtr()->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(c.gap, 0.0f, 0.0f));
        Frame();
        EXPECT_FLOAT_EQ(self->heroDistance, c.gap);
        EXPECT_TRUE(self->isChasing);
        EXPECT_FALSE(self->isAttacking);
        EXPECT_EQ(OnParameterOfAll(self), "Walk");
        EXPECT_NEAR(X(), 0.0625f, 1e-4f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// Blocked beyond its attack bands, a near-first type idles and stops chasing; a chase-first type ignores
// the block and chases on.
TEST_F(EnemyFamilyA15Test, TheBlockedWaitOfTheNearFirstTypes)
{
    const struct
    {
        const char* type;
        const char* on;
        bool chasing;
    } cases[] = {{"EnemyType15", "Idle", false}, {"EnemyType19", "Idle", false}, {"EnemyType16", "Walk", true}, {"EnemyType17", "Walk", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, 20.0f, 50.0f);
        Blockers();
        Frame();
        EXPECT_TRUE(self->isBlocked);
        EXPECT_EQ(OnParameterOfAll(self), c.on);
        EXPECT_EQ(self->isChasing, c.chasing);
        EXPECT_FALSE(self->isAttacking);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// Every attack body: its parameter and the tag of body part 0 from the start, idle once its waits are over,
// the decision back only after the 3 s recovery. EnemyType18 tags the attack tag and the row's tag A; the
// others leave the part untagged.
TEST_F(EnemyFamilyA15Test, EachAttackOnTheVirtualClock)
{
    const AttackCase cases[] = {
        {"EnemyType15", 5.0f, 0, 0, "Attack1", "Untagged", 2.66},   {"EnemyType15", 2.0f, 0, 0, "Attack2", "Untagged", 1.5},
        {"EnemyType16", 6.0f, 0, 0, "Attack1", "Untagged", 2.3},    {"EnemyType16", 2.0f, 0, 0, "Attack2", "Untagged", 1.5},
        {"EnemyType17", 3.0f, 0, 0, "Attack1", "Untagged", 1.15},   {"EnemyType17", 9.0f, 0, 0, "Attack2", "Untagged", 1.7},
        {"EnemyType18", 4.0f, 0, 0, "ClawAttack1", "EnemyAttack", 1.6}, {"EnemyType18", 1.0f, 0, 0, "ClawAttack2", "EnemyAttack2", 1.35},
        {"EnemyType19", 4.0f, 0, 0, "Attack1", "Untagged", 2.3},    {"EnemyType19", 8.0f, 0, 0, "Attack2", "Untagged", 1.55},
        {"EnemyType19", 1.0f, 0, 0, "Attack3", "Untagged", 1.5},
    };
    ExpectAttacks(cases);
}

// The sounds of every attack, each with its delay: EnemyType15's attacks are silent; EnemyType16's first
// attack plays the attack sound again after 1.8 s, EnemyType18's first the follow-up sound after 0.7 s.
TEST_F(EnemyFamilyA15Test, EachAttacksSounds)
{
    const SoundCase cases[] = {
        {"EnemyType15", 5.0f, 0, 0, "", 0, ""},
        {"EnemyType15", 2.0f, 0, 0, "", 0, ""},
        {"EnemyType16", 6.0f, 0, 0, "enemy_attack@0.00", 1.8, "enemy_attack@0.00 enemy_attack@0.00"},
        {"EnemyType16", 2.0f, 0, 0, "enemy_attack@0.00", 0, ""},
        {"EnemyType17", 3.0f, 0, 0, "enemy_attack@0.85", 0, ""},
        {"EnemyType17", 9.0f, 0, 0, "enemy_attack@1.00", 0, ""},
        {"EnemyType18", 4.0f, 0, 0, "enemy_attack@0.00", 0.7, "enemy_attack@0.00 enemy_follow_up@0.00"},
        {"EnemyType18", 1.0f, 0, 0, "enemy_attack@0.00", 0, ""},
        {"EnemyType19", 4.0f, 0, 0, "enemy_attack2@1.66 enemy_attack@1.66", 0, ""},
        {"EnemyType19", 8.0f, 0, 0, "enemy_attack@0.50 enemy_attack@1.00", 0, ""},
        {"EnemyType19", 1.0f, 0, 0, "enemy_attack@1.00", 0, ""},
    };
    ExpectSounds(cases);
}

// EnemyType18's second attack with the row's tag A equal to the no-tag value leaves body part 0 with the
// tag of its first attack.
TEST_F(EnemyFamilyA15Test, TheNoTagValueLeavesThePartsTag)
{
    Game_EnemyBase_t* self = Placed("EnemyType18", 0.0f, 4.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameterOfAll(self), "ClawAttack1");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(1000.0f, 0.0f, 0.0f));
    RunFor(4.8);
    ASSERT_FALSE(self->isAttacking);
    self->attackTagA = S("Untagged");
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(X() + 1.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_EQ(OnParameterOfAll(self), "ClawAttack2");
    EXPECT_EQ(PartTag(), "EnemyAttack");
}

// Facing inside the attacks (the mirror turned away by hand after the start): EnemyType16 and EnemyType18
// face the hero between their two waits (after 0.7 s); EnemyType17 not at all; EnemyType15 and EnemyType19
// after the recovery, unless a stun runs then.
TEST_F(EnemyFamilyA15Test, FacingInsideTheAttacks)
{
    const struct
    {
        const char* type;
        float d;
        double turnsAt; // seconds after the start, 0: never within the attack
    } cases[] = {{"EnemyType16", 2.0f, 0.7}, {"EnemyType18", 4.0f, 0.7}, {"EnemyType17", 3.0f, 0.0}, {"EnemyType15", 2.0f, 4.5}, {"EnemyType19", 1.0f, 4.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
        Frame();
        ASSERT_TRUE(self->isAttacking);
        SetFlipped(self, false);
        const double until = c.turnsAt > 0 ? c.turnsAt : 4.0;
        RunFor(until - 0.08);
        EXPECT_FALSE(Flipped(self));
        RunFor(0.16);
        EXPECT_EQ(Flipped(self), c.turnsAt > 0);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    // A stun in EnemyType19's near attack: the attack animation goes on (no hit state), and the facing after
    // the recovery waits for the stun's end.
    Game_EnemyBase_t* stunned = Placed("EnemyType19", 0.0f, 1.0f, 50.0f);
    Frame();
    SetFlipped(stunned, false);
    Touch(stunned, "HeroDash");
    EXPECT_TRUE(stunned->isStunned);
    EXPECT_EQ(OnParameterOfAll(stunned), "Attack3");
    EXPECT_FALSE(InHitState(stunned));
    RunFor(4.7);
    EXPECT_TRUE(stunned->isStunned);
    EXPECT_FALSE(Flipped(stunned));
}

// The stun's hit state waits for the type's own attack parameters: EnemyType18 in its first attack shows no
// hit state, standing it does.
TEST_F(EnemyFamilyA15Test, EnemyType18sOwnParametersHoldBackTheHitState)
{
    Game_EnemyBase_t* attacking = Placed("EnemyType18", 0.0f, 4.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameterOfAll(attacking), "ClawAttack1");
    Touch(attacking, "HeroDash");
    EXPECT_TRUE(attacking->isStunned);
    EXPECT_FALSE(InHitState(attacking));
    EXPECT_EQ(OnParameterOfAll(attacking), "ClawAttack1");

    Game_EnemyBase_t* standing = Placed("EnemyType18", 0.0f, 40.0f, 5.0f);
    Frame();
    Touch(standing, "HeroDash");
    EXPECT_TRUE(standing->isStunned);
    EXPECT_TRUE(InHitState(standing));
    EXPECT_EQ(OnParameterOfAll(standing), "");
}

// The lunges: EnemyType15 10 toward the hero in 1.2 s, facing it, not while stunned; EnemyType16 6 toward
// the hero in 0.82 s, stunned or not; EnemyType17 8 the way it faces in 0.5 s; none once dead.
TEST_F(EnemyFamilyA15Test, TheLunges)
{
    const struct
    {
        const char* type;
        float heroX;
        bool flipBefore, stunned, dead;
        double seconds;
        float moved;
        bool flipAfter;
    } cases[] = {
        {"EnemyType15", -40.0f, true, false, false, 1.2, -10.0f, false},
        {"EnemyType15", 40.0f, false, false, false, 1.2, 10.0f, true},
        {"EnemyType15", 40.0f, false, true, false, 1.2, 0.0f, false},
        {"EnemyType16", -40.0f, true, false, false, 0.82, -6.0f, true},
        {"EnemyType16", 40.0f, false, true, false, 0.82, 6.0f, false},
        {"EnemyType16", 40.0f, false, false, true, 0.82, 0.0f, false},
        // EnemyType17 goes by its facing, not by the hero's side.
        {"EnemyType17", 40.0f, false, false, false, 0.5, -8.0f, false},
        {"EnemyType17", -40.0f, true, true, false, 0.5, 8.0f, true},
        {"EnemyType17", -40.0f, true, false, true, 0.5, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " hero " + std::to_string(c.heroX));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.heroX, 5.0f);
        Frame();
        SetFlipped(self, c.flipBefore);
        self->isStunned = c.stunned;
        if (c.dead)
            self->isDead = true;
        if (std::string(c.type) == "EnemyType15")
            Call_Game_EnemyType15_Lunge(reinterpret_cast<Game_EnemyType15_t*>(self));
        else if (std::string(c.type) == "EnemyType16")
            Call_Game_EnemyType16_Lunge(reinterpret_cast<Game_EnemyType16_t*>(self));
        else
            Call_Game_EnemyType17_Lunge(reinterpret_cast<Game_EnemyType17_t*>(self));
        EXPECT_EQ(Flipped(self), c.flipAfter);
        RunFor(c.seconds + 0.1);
        EXPECT_NEAR(X(), c.moved, 1e-3f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// The death effect by the facing at death (the hero on the right faces the enemy right), at y -4; EnemyType18
// places none. A lethal strike and Die place it alike.
TEST_F(EnemyFamilyA15Test, TheDeathEffectFollowsTheFacing)
{
    const struct
    {
        const char* type;
        bool heroLeft, byDie;
        float x, y;
    } cases[] = {
        {"EnemyType15", false, false, 60.0f, -4.0f},  {"EnemyType15", true, false, -60.0f, -4.0f}, {"EnemyType16", false, false, 30.0f, -4.0f},
        {"EnemyType16", true, true, -30.0f, -4.0f},   {"EnemyType17", false, false, -100.0f, -4.0f}, {"EnemyType17", true, true, 100.0f, -4.0f},
        {"EnemyType19", false, true, -80.0f, -4.0f},  {"EnemyType19", true, false, 80.0f, -4.0f},   {"EnemyType18", true, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.heroLeft ? " left" : " right") + (c.byDie ? " Die" : " strike"));
        KilledFacing(c.type, c.heroLeft, c.byDie);
        EXPECT_FLOAT_EQ(DeathEffectX(), c.x);
        EXPECT_FLOAT_EQ(DeathEffectY(), c.y);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// A lethal strike in EnemyType19's near attack stops it (the third of its attack coroutines): the death
// parameter stays past the attack's 1.5 s.
TEST_F(EnemyFamilyA15Test, DeathStopsTheNearAttack)
{
    Game_EnemyBase_t* self = Placed("EnemyType19", 0.0f, 1.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameterOfAll(self), "Attack3");
    self->baseDamage = 200;
    Touch(self, "HeroStrike");
    EXPECT_TRUE(self->isDead);
    RunFor(2.0);
    EXPECT_EQ(OnParameterOfAll(self), "Death");
    EXPECT_TRUE(self->isAttacking);
}

} // namespace enemy_family_a_tests
