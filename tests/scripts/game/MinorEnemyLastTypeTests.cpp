// The family-B types 20, 23 and 27 to 37 on the virtual clock (frames of 0.02 s, recovery 1.8 s; type 23's
// recovery is 1.2 s short, 0.6 s, type 28's 1.7 s short, 0.1 s): each type's attack time by the hero's distance
// and the enemy's kind, its close limit, its facing lock and whether a hit frees it, the one-at-a-time types,
// the tags of the first body part, the moves in the middle of the attacks, the lunges and the leap, and the
// tweened shots. Besides the rows "Blade", "Spear" and "Hammer" the test's own rows carry the kinds these
// types add: "HeroStrike" (the plain-hit name), "Axe", "Whip", "Bow", and type 28's "Claw", "Fang", "Horn".
#include <cmath>
#include <vector>

#include "MinorEnemyFixture.h"
#include "SoundEffectProbe.h"

namespace minor_enemy_tests
{

constexpr const char* kLastKindRows = "311,strike,HeroStrike,strike_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                      "312,axe,Axe,axe_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                      "313,whip,Whip,whip_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,GuardBreak,EnemyAttack2,1\n"
                                      "314,bow,Bow,bow_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                      "315,claw,Claw,claw_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                      "316,fang,Fang,fang_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                      "317,horn,Horn,horn_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n";

// The table with the last types' kinds besides the family's and the kinds' rows.
inline std::string LastKindTable() { return std::string("id\n") + kFamilyBRows + kKindRows + kLastKindRows; }

class MinorEnemyLastTypeTest : public MinorEnemyTest
{
protected:
    void SetUp() override
    {
        MinorEnemyTest::SetUp();
        StartKinds();
        PutText("tables/enemies", LastKindTable());
        Call_Game_EnemyTable_Load(Call_Game_EnemyTable_get_Instance());
    }
};

// The whole attack, from its start to the flag dropping (its own time, then the recovery), and whether the
// facing is locked from the start, by type, kind and the hero's distance. `waits` is the number of waits the
// attack goes through: each may end up to a frame late.
TEST_F(MinorEnemyLastTypeTest, EachTypeAttacksForItsTimeByDistanceAndKind)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        float distance;
        double total;
        int waits;
        bool locked;
    } cases[] = {
        // Type 20: the plain-hit kind 0.3 + 0.65; the fourth and the second kind 1.1; the fifth 1.6; others none.
        {"MinorEnemyType20", 311, 2.0f, 0.3 + 0.65 + 1.8, 3, false},
        {"MinorEnemyType20", 312, 2.0f, 1.1 + 1.8, 2, false},
        {"MinorEnemyType20", 313, 2.0f, 1.6 + 1.8, 2, false},
        {"MinorEnemyType20", 302, 2.0f, 1.1 + 1.8, 2, false},
        {"MinorEnemyType20", 301, 2.0f, 1.8, 1, false},
        {"MinorEnemyType20", 201, 2.0f, 1.8, 1, false},
        // Type 23 (recovery 0.6): the first kind 1.0 + 0.5; the second beyond 4 0.66 + 0.35 + 0.8 locked, at 4
        // and closer the close attack 1.0; the third 2.5 locked; others none.
        {"MinorEnemyType23", 301, 3.0f, 1.0 + 0.5 + 0.6, 3, false},
        {"MinorEnemyType23", 302, 5.0f, 0.66 + 0.35 + 0.8 + 0.6, 4, true},
        {"MinorEnemyType23", 302, 4.0f, 1.0 + 0.6, 2, false},
        {"MinorEnemyType23", 303, 2.0f, 2.5 + 0.6, 2, true},
        {"MinorEnemyType23", 201, 2.0f, 0.6, 1, false},
        // Type 27: 1.0 / 2.2 / 1.1 locked; others none.
        {"MinorEnemyType27", 301, 2.0f, 1.0 + 1.8, 2, true},
        {"MinorEnemyType27", 302, 2.0f, 2.2 + 1.8, 2, true},
        {"MinorEnemyType27", 303, 2.0f, 1.1 + 1.8, 2, true},
        {"MinorEnemyType27", 201, 2.0f, 1.8, 1, false},
        // Type 28 (recovery 0.1): its first kind 0.85 + 0.7, its second 0.85 + 0.8 locked, its third 1.9.
        {"MinorEnemyType28", 315, 2.0f, 0.85 + 0.7 + 0.1, 3, false},
        {"MinorEnemyType28", 316, 2.0f, 0.85 + 0.8 + 0.1, 3, true},
        {"MinorEnemyType28", 317, 2.0f, 1.9 + 0.1, 2, false},
        {"MinorEnemyType28", 301, 2.0f, 0.1, 1, false},
        // Type 29: below 3 0.9, at 3 and beyond 0.66 + 0.6.
        {"MinorEnemyType29", 201, 2.9f, 0.9 + 1.8, 2, false},
        {"MinorEnemyType29", 201, 3.0f, 0.66 + 0.6 + 1.8, 3, false},
        // Type 30: 0.1 + 1.2 at any distance, locked after the first 0.1.
        {"MinorEnemyType30", 201, 4.0f, 0.1 + 1.2 + 1.8, 3, false},
        {"MinorEnemyType30", 201, 8.0f, 0.1 + 1.2 + 1.8, 3, false},
        // Types 31, 33, 34: the close attack below 4 / 3 / 3 (0.7 / 0.85 / 0.65), else 1.2 / 1.3 / 1.1 locked.
        {"MinorEnemyType31", 201, 3.9f, 0.7 + 1.8, 2, false},
        {"MinorEnemyType31", 201, 4.0f, 1.2 + 1.8, 2, true},
        {"MinorEnemyType33", 201, 2.9f, 0.85 + 1.8, 2, false},
        {"MinorEnemyType33", 201, 3.0f, 1.3 + 1.8, 2, true},
        {"MinorEnemyType34", 201, 2.9f, 0.65 + 1.8, 2, false},
        {"MinorEnemyType34", 201, 3.0f, 1.1 + 1.8, 2, true},
        // Type 32: 1.1 locked.
        {"MinorEnemyType32", 201, 1.0f, 1.1 + 1.8, 2, true},
        // Type 35: the close attack below 3 (0.65) for every kind; farther the second 1.3 and the third 1.2
        // locked, the first and others none.
        {"MinorEnemyType35", 302, 2.9f, 0.65 + 1.8, 2, false},
        {"MinorEnemyType35", 302, 3.0f, 1.3 + 1.8, 2, true},
        {"MinorEnemyType35", 303, 3.0f, 1.2 + 1.8, 2, true},
        {"MinorEnemyType35", 301, 3.0f, 1.8, 1, false},
        {"MinorEnemyType35", 201, 5.0f, 1.8, 1, false},
        // Type 36: 1.4.
        {"MinorEnemyType36", 201, 2.0f, 1.4 + 1.8, 2, false},
        // Type 37: the plain-hit kind 1.0, the fourth 0.9 locked, the sixth 1.5, the fifth 2.4 locked; others
        // wait 0 (a frame).
        {"MinorEnemyType37", 311, 2.0f, 1.0 + 1.8, 2, false},
        {"MinorEnemyType37", 312, 2.0f, 0.9 + 1.8, 2, true},
        {"MinorEnemyType37", 314, 2.0f, 1.5 + 1.8, 2, false},
        {"MinorEnemyType37", 313, 2.0f, 2.4 + 1.8, 2, true},
        {"MinorEnemyType37", 201, 2.0f, 1.8, 2, false},
    };
    FamilyBattle();
    for (const auto& c : cases)
        ExpectAttackLasts(c.type, c.enemyId, c.distance, c.total, 0.02 * c.waits + 0.025, c.locked);
}

// Outside the running battle no attack starts and no flag moves; a short recovery that comes out negative
// (type 28 with a recovery of 1.0) and type 37's zero wait resume on the next frame.
TEST_F(MinorEnemyLastTypeTest, NoAttackOutsideTheBattleAndEmptyWaitsTakeAFrame)
{
    FamilyBattle();
    for (const char* type : {"MinorEnemyType20", "MinorEnemyType23", "MinorEnemyType27", "MinorEnemyType28", "MinorEnemyType29", "MinorEnemyType30",
                             "MinorEnemyType31", "MinorEnemyType32", "MinorEnemyType33", "MinorEnemyType34", "MinorEnemyType35", "MinorEnemyType36",
                             "MinorEnemyType37"})
    {
        SCOPED_TRACE(type);
        Minor* idle = Placed(type, 312);
        m_Part->SetTag(kFirstUserTag + 6);
        m_Screen->enemiesActive = false;
        Begin(idle, 5.0f);
        EXPECT_FALSE(idle->isAttacking);
        EXPECT_FALSE(idle->facingLocked);
        EXPECT_EQ(m_Part->GetTag(), kFirstUserTag + 6);
        m_Screen->enemiesActive = true;
        Remove();
    }
    Minor* quick = Placed("MinorEnemyType28", 301);
    quick->attackRecoverTime = 1.0f;
    Begin(quick, 8.0f);
    HeroAt(-100.0f);
    EXPECT_LE(UntilDone(quick), 0.06);
    Remove();
}

// A hit in the middle of the attack stops it; the unlocking types free the facing, types 20, 29, 36 and 37
// leave it as it was. An interrupted type 37 of the fourth kind keeps its facing locked while it walks after
// the hero, until its next attack has run its first step.
TEST_F(MinorEnemyLastTypeTest, AHitStopsTheAttackAndSomeTypesFreeTheFacing)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        bool unlocks;
    } cases[] = {{"MinorEnemyType20", 313, false}, {"MinorEnemyType23", 303, true}, {"MinorEnemyType27", 302, true}, {"MinorEnemyType28", 316, true},
                 {"MinorEnemyType29", 201, false}, {"MinorEnemyType30", 201, true}, {"MinorEnemyType31", 201, true}, {"MinorEnemyType32", 201, true},
                 {"MinorEnemyType33", 201, true},  {"MinorEnemyType34", 201, true}, {"MinorEnemyType35", 302, true}, {"MinorEnemyType36", 201, false},
                 {"MinorEnemyType37", 313, false}};
    FamilyBattle();
    for (const auto& c : cases)
        ExpectAHitStopsTheAttack(c.type, c.enemyId, c.unlocks);

    Minor* self = Placed("MinorEnemyType37", 312);
    Begin(self, 8.0f);
    HeroAt(-100.0f);
    RunFor(0.3);
    ASSERT_TRUE(self->facingLocked);
    Touch(self, "HeroStrike");
    RunFor(0.5);
    ASSERT_TRUE(self->facingLocked);
    ASSERT_FALSE(Flip(self));
    // The hero to its right, in sight but out of reach: it walks there facing left.
    const float before = X();
    HeroAt(before + 4.5f);
    RunFor(0.3);
    EXPECT_GT(X(), before + 0.1f);
    EXPECT_FALSE(Flip(self));
    EXPECT_TRUE(self->facingLocked);
    // In reach it attacks (0.9 s locked), and after that first step it turns toward the hero again.
    HeroAt(X() + 2.0f);
    RunFor(0.1);
    ASSERT_TRUE(self->isAttacking);
    RunFor(1.0);
    EXPECT_FALSE(self->facingLocked);
    EXPECT_TRUE(Flip(self));
}

// Types 23, 27, 33 and 35 end a second start at once while one attack runs (it would lock the facing again and
// type 23 would tag its part again); type 32 runs the second one, which locks again.
TEST_F(MinorEnemyLastTypeTest, SomeTypesRunOneAttackAtATime)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        bool relocks;
    } cases[] = {{"MinorEnemyType23", 302, false}, {"MinorEnemyType27", 301, false}, {"MinorEnemyType33", 201, false},
                 {"MinorEnemyType35", 302, false}, {"MinorEnemyType32", 201, true}};
    FamilyBattle();
    for (const auto& c : cases)
        ExpectSecondStart(c.type, c.enemyId, c.relocks);
}

// The first body part's tag at the attack's start: type 20's plain-hit, fourth and second kinds the attack tag,
// its fifth by the guard rule (the enemy's own attack tag, but the plain attack tag when that is the
// guard-sensitive one while the hero's skill holds), another kind none; types 23 and 37 tag every kind with the
// attack tag, then 23's third and 37's fifth kind re-tag by the guard rule.
TEST_F(MinorEnemyLastTypeTest, TheFirstPartIsTaggedByKindAndTheGuardRule)
{
    const TagCase cases[] = {
        {"MinorEnemyType20", 311, "GuardBreak", false, "EnemyAttack"}, {"MinorEnemyType20", 312, "Drop", false, "EnemyAttack"},
        {"MinorEnemyType20", 302, "Drop", false, "EnemyAttack"},       {"MinorEnemyType20", 313, "GuardBreak", false, "GuardBreak"},
        {"MinorEnemyType20", 313, "GuardBreak", true, "EnemyAttack"},  {"MinorEnemyType20", 313, "Drop", true, "Drop"},
        {"MinorEnemyType20", 301, "Drop", false, "Hero"},              {"MinorEnemyType23", 301, "Drop", false, "EnemyAttack"},
        {"MinorEnemyType23", 302, "Drop", false, "EnemyAttack"},       {"MinorEnemyType23", 303, "GuardBreak", false, "GuardBreak"},
        {"MinorEnemyType23", 303, "GuardBreak", true, "EnemyAttack"},  {"MinorEnemyType23", 303, "Drop", false, "Drop"},
        {"MinorEnemyType23", 201, "Drop", false, "EnemyAttack"},       {"MinorEnemyType37", 311, "Drop", false, "EnemyAttack"},
        {"MinorEnemyType37", 314, "GuardBreak", false, "EnemyAttack"}, {"MinorEnemyType37", 313, "GuardBreak", false, "GuardBreak"},
        {"MinorEnemyType37", 313, "GuardBreak", true, "EnemyAttack"},  {"MinorEnemyType37", 313, "Drop", false, "Drop"},
        {"MinorEnemyType37", 201, "Drop", false, "EnemyAttack"},
    };
    FamilyBattle();
    for (const auto& c : cases)
        ExpectFirstPartTag(c);
}

// The moves inside the attacks, the enemy at 10 with the hero kept where the attack found it, its place read
// after `after` seconds: type 20's plain-hit kind steps 3 toward a hero farther than 5 after 0.3 s; type 23's
// first kind steps 2 toward a hero farther than 2 after 1.0 s, its second kind beyond 4 turns toward the hero
// and slides 2 and then 3 that way; type 28's first kind steps 1.2 along its facing after 0.85 s when the hero
// is farther than 2.5, its second kind 6; type 29 beyond 3 slides the hero's distance along its facing after
// 0.66 s; type 30 backs off to 6 from a hero closer than 5 after 0.1 s.
TEST_F(MinorEnemyLastTypeTest, TheAttacksMoveTheEnemyByTheirSteps)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        float hero;
        double after;
        float expected;
    } cases[] = {
        {"MinorEnemyType20", 311, 4.0f, 0.7, 7.0f},   {"MinorEnemyType20", 311, 16.0f, 0.7, 13.0f}, {"MinorEnemyType20", 311, 5.0f, 0.7, 10.0f},
        {"MinorEnemyType20", 312, 4.0f, 0.7, 10.0f},  {"MinorEnemyType23", 301, 7.0f, 1.45, 8.0f},  {"MinorEnemyType23", 301, 13.0f, 1.45, 12.0f},
        {"MinorEnemyType23", 301, 8.0f, 1.45, 10.0f}, {"MinorEnemyType23", 302, 4.0f, 0.6, 10.0f},  {"MinorEnemyType23", 302, 4.0f, 1.5, 5.0f},
        {"MinorEnemyType23", 302, 16.0f, 1.5, 15.0f}, {"MinorEnemyType23", 302, 6.5f, 1.5, 10.0f},  {"MinorEnemyType28", 315, 7.0f, 1.2, 8.8f},
        {"MinorEnemyType28", 315, 13.0f, 1.2, 11.2f}, {"MinorEnemyType28", 315, 7.5f, 1.2, 10.0f},  {"MinorEnemyType28", 316, 7.0f, 1.3, 4.0f},
        {"MinorEnemyType28", 316, 13.0f, 1.3, 16.0f}, {"MinorEnemyType28", 317, 7.0f, 1.3, 10.0f},  {"MinorEnemyType29", 201, 6.0f, 1.3, 6.0f},
        {"MinorEnemyType29", 201, 14.0f, 1.3, 14.0f}, {"MinorEnemyType29", 201, 7.1f, 1.3, 10.0f},  {"MinorEnemyType30", 201, 6.0f, 0.5, 12.0f},
        {"MinorEnemyType30", 201, 14.0f, 0.5, 8.0f},  {"MinorEnemyType30", 201, 5.0f, 0.5, 10.0f},
    };
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.enemyId) + " hero " + std::to_string(c.hero));
        Minor* self = Placed(c.type, c.enemyId, c.hero > 10.0f);
        Begin(self, c.hero);
        RunFor(c.after);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        EXPECT_TRUE(self->isAttacking);
        Remove();
    }
}

// Type 23's second kind beyond 4 turns toward the hero itself (the facing left as it was before) and keeps
// that facing locked through its slides; type 30 locks its facing only once its first 0.1 s are over.
TEST_F(MinorEnemyLastTypeTest, TurnsAndLocksInsideTheAttacks)
{
    FamilyBattle();
    Minor* slider = Placed("MinorEnemyType23", 302, false);
    ASSERT_FALSE(Flip(slider));
    Begin(slider, 16.0f);
    EXPECT_TRUE(Flip(slider));
    EXPECT_TRUE(slider->facingLocked);
    // The hero jumps behind it: the locked enemy does not turn.
    HeroAt(2.0f);
    RunFor(1.0);
    EXPECT_TRUE(Flip(slider));
    EXPECT_TRUE(slider->facingLocked);
    Remove();

    Minor* archer = Placed("MinorEnemyType30", 201, false);
    Begin(archer, 6.0f);
    EXPECT_FALSE(archer->facingLocked);
    RunFor(0.06);
    EXPECT_FALSE(archer->facingLocked);
    RunFor(0.1);
    EXPECT_TRUE(archer->facingLocked);
}

// The lunges along the facing without turning (type 31 5 over 0.8 s, type 33 4 over 0.38 s or, slow, 0.66 s,
// type 35 3 over 0.12 s) and type 36's leap onto the hero's x over 0.5 s, turned toward it; reached by name as
// the animations reach them; a dead enemy makes none.
TEST_F(MinorEnemyLastTypeTest, LungesAndTheLeapMoveByTheirTables)
{
    const struct
    {
        const char* type;
        const char* method;
        bool facingRight;
        float heroX;
        double early;
        float earlyAtMost;
        float expected;
        bool flipAfter;
    } cases[] = {
        // At `early` the move is not yet over: the enemy has not reached `earlyAtMost` (measured from 10).
        {"MinorEnemyType31", "LungeForward", true, 100.0f, 0.5, 14.9f, 15.0f, true},
        {"MinorEnemyType31", "LungeForward", false, -100.0f, 0.5, 5.1f, 5.0f, false},
        {"MinorEnemyType33", "LungeForward", true, 100.0f, 0.2, 13.9f, 14.0f, true},
        {"MinorEnemyType33", "LungeForwardSlow", true, 100.0f, 0.5, 13.9f, 14.0f, true},
        {"MinorEnemyType33", "LungeForwardSlow", false, -100.0f, 0.5, 6.1f, 6.0f, false},
        {"MinorEnemyType35", "LungeForward", false, -100.0f, 0.04, 7.1f, 7.0f, false},
        {"MinorEnemyType36", "LeapToHero", false, 14.0f, 0.3, 13.9f, 14.0f, true},
        {"MinorEnemyType36", "LeapToHero", true, 7.0f, 0.3, 7.1f, 7.0f, false},
    };
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.method + " hero " + std::to_string(c.heroX));
        for (bool dead : {false, true})
        {
            Minor* self = Placed(c.type, 201, c.facingRight);
            ASSERT_EQ(Flip(self), c.facingRight);
            // The hero's x as the move reads it; the hero itself stays out of sight.
            self->selfX = 10.0f;
            self->heroX = c.heroX;
            self->heroDistance = std::fabs(c.heroX - 10.0f);
            self->isDead = dead;
            Call_VornaEngine_Component_SendMessage_String(self, S(c.method));
            if (dead)
            {
                EXPECT_EQ(Flip(self), c.facingRight);
                RunFor(0.9);
                EXPECT_FLOAT_EQ(X(), 10.0f);
                self->isDead = false;
                Remove();
                continue;
            }
            EXPECT_EQ(Flip(self), c.flipAfter);
            RunFor(c.early);
            if (c.expected > 10.0f)
                EXPECT_LT(X(), c.earlyAtMost);
            else
                EXPECT_GT(X(), c.earlyAtMost);
            RunFor(0.9 - c.early);
            EXPECT_NEAR(X(), c.expected, 1e-3f);
            Remove();
        }
    }
}

// The tweened shots of types 30 and 34, thrown as coroutines by name: a copy of the template, free of any
// parent, where the template is, at scale (0.72, 0.72, 1) or 2.23, named as the enemy's body parts ("Atk" and
// the enemy id); type 30's turned 22.2 degrees about z toward the hero's side (-22.2 for a hero on the right)
// and flying to 11 from the enemy toward the hero, type 34's to 1 beyond the hero, both to local y -1 in
// 0.4 s and destroyed 0.42 s after the throw; a dead enemy throws nothing.
TEST_F(MinorEnemyLastTypeTest, TheTweenedShotsFlyToTheirMarksAndGo)
{
    const struct
    {
        const char* type;
        bool heroRight;
        float scaleX, scaleZ;
        float angle;
        float targetX;
    } cases[] = {
        {"MinorEnemyType30", false, 0.72f, 1.0f, 22.2f, -1.0f},   {"MinorEnemyType30", true, 0.72f, 1.0f, -22.2f, 21.0f},
        {"MinorEnemyType34", false, 2.23f, 2.23f, 0.0f, -101.0f}, {"MinorEnemyType34", true, 2.23f, 2.23f, 0.0f, 101.0f},
    };
    constexpr double kPi = 3.14159265358979323846;
    FamilyBattle();
    for (const auto& c : cases)
    {
        for (bool dead : {false, true})
        {
            SCOPED_TRACE(std::string(c.type) + (c.heroRight ? " hero right" : " hero left") + (dead ? " dead" : ""));
            Minor* self = Placed(c.type, 201, c.heroRight);
            // The enemy's own part carries the shot's name too.
            m_Part->SetName("HeldPart");
            GameObject& templ = Child(*m_Enemy, "EnemyArrow");
            templ.GetTransformPtr()->SetPosition(Vector3f(12.0f, 3.0f, 0.0f));
            templ.Deactivate(kNormalDeactivate);
            auto* held = Wrap<VornaEngine_GameObject_t>(&templ);
            if (std::string(c.type) == "MinorEnemyType30")
                reinterpret_cast<Game_MinorEnemyType30_t*>(self)->projectilePrefab = held;
            else
                reinterpret_cast<Game_MinorEnemyType34_t*>(self)->projectilePrefab = held;
            self->isDead = dead;
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, S("ThrowProjectile"));
            GameObject* shot = Named("Atk201");
            if (dead)
            {
                EXPECT_EQ(shot, nullptr);
                EXPECT_EQ(CountNamed("EnemyArrow(Clone)"), 0);
                self->isDead = false;
                Remove();
                continue;
            }
            ASSERT_NE(shot, nullptr);
            EXPECT_TRUE(shot->IsActive());
            Transform* at = shot->GetTransformPtr();
            EXPECT_EQ(at->GetParent(), nullptr);
            EXPECT_FLOAT_EQ(at->GetPosition().x, 12.0f);
            EXPECT_FLOAT_EQ(at->GetPosition().y, 3.0f);
            EXPECT_FLOAT_EQ(at->GetLocalScale().x, c.scaleX);
            EXPECT_FLOAT_EQ(at->GetLocalScale().y, c.scaleX);
            EXPECT_FLOAT_EQ(at->GetLocalScale().z, c.scaleZ);
            // A turn of a about z is the quaternion (0, 0, sin(a / 2), cos(a / 2)).
            const Quaternionf turn = at->GetLocalRotation();
            const double half = c.angle * kPi / 360.0;
            EXPECT_NEAR(turn.x, 0.0f, 1e-5f);
            EXPECT_NEAR(turn.y, 0.0f, 1e-5f);
            EXPECT_NEAR(std::fabs(turn.z), std::fabs(std::sin(half)), 1e-5);
            EXPECT_NEAR(turn.z * turn.w, std::sin(half) * std::cos(half), 1e-5);
            RunFor(0.2);
            EXPECT_GT(std::fabs(at->GetLocalPosition().x - 12.0f), 0.1f);
            EXPECT_GT(std::fabs(at->GetLocalPosition().x - c.targetX), 0.1f);
            // The tween moves from the frame after the throw: at its mark 0.42 s after the throw, gone a frame later.
            RunFor(0.22);
            ASSERT_EQ(Named("Atk201"), shot);
            EXPECT_NEAR(at->GetLocalPosition().x, c.targetX, 1e-3f);
            EXPECT_NEAR(at->GetLocalPosition().y, -1.0f, 1e-3f);
            RunFor(0.04);
            EXPECT_EQ(Named("Atk201"), nullptr);
            Remove();
        }
    }
}

} // namespace minor_enemy_tests

namespace minor_enemy_tests
{
// The same, with the engine's audio and a tone under each attack sound these types schedule.
class MinorEnemyLastTypeSoundTest : public MinorEnemyTest
{
protected:
    void RegisterExtraClasses() override
    {
        MinorEnemyTest::RegisterExtraClasses();
        SoundEffectProbe::RegisterClasses();
    }
    void SetUp() override
    {
        MinorEnemyTest::SetUp();
        StartKinds();
        PutText("tables/enemies", LastKindTable());
        Call_Game_EnemyTable_Load(Call_Game_EnemyTable_get_Instance());
        m_Sounds.Start({"enemy_attack2", "enemy_attack3", "enemy_attack4"});
    }
    void TearDown() override
    {
        m_Sounds.Stop();
        MinorEnemyTest::TearDown();
    }
    SoundEffectProbe m_Sounds;
};

// The attack sounds, counted as they are scheduled: type 20's
// fourth and second kinds one second attack sound, its fifth three in the same frame, the others none; type
// 23's second kind one with its close attack only; type 28's third kind its third attack sound at once, its
// first kind the third one after 0.85 s, its second the fourth one after 0.85 s.
TEST_F(MinorEnemyLastTypeSoundTest, TheAttacksScheduleTheirSoundsByKind)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        float distance;
        double after;
        int second, third, fourth;
    } cases[] = {
        {"MinorEnemyType20", 313, 2.0f, 0.0, 3, 0, 0}, {"MinorEnemyType20", 312, 2.0f, 0.0, 1, 0, 0}, {"MinorEnemyType20", 302, 2.0f, 0.0, 1, 0, 0},
        {"MinorEnemyType20", 311, 2.0f, 0.0, 0, 0, 0}, {"MinorEnemyType20", 301, 2.0f, 0.0, 0, 0, 0}, {"MinorEnemyType23", 302, 3.0f, 0.0, 1, 0, 0},
        {"MinorEnemyType23", 302, 6.0f, 0.0, 0, 0, 0}, {"MinorEnemyType23", 301, 3.0f, 0.0, 0, 0, 0}, {"MinorEnemyType28", 317, 2.0f, 0.0, 0, 1, 0},
        {"MinorEnemyType28", 315, 2.0f, 0.8, 0, 0, 0}, {"MinorEnemyType28", 315, 2.0f, 0.9, 0, 1, 0}, {"MinorEnemyType28", 316, 2.0f, 0.8, 0, 0, 0},
        {"MinorEnemyType28", 316, 2.0f, 0.9, 0, 0, 1}, {"MinorEnemyType28", 301, 2.0f, 0.0, 0, 0, 0},
    };
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " enemy " + std::to_string(c.enemyId) + " at " + std::to_string(c.distance) + " after " + std::to_string(c.after));
        Minor* self = Placed(c.type, c.enemyId);
        // The effects stay in their pool once played (nothing mixes them to their end here): the plays of this
        // case are the growth of each pool.
        const int second = m_Sounds.Plays("enemy_attack2"), third = m_Sounds.Plays("enemy_attack3"), fourth = m_Sounds.Plays("enemy_attack4");
        Begin(self, 10.0f - c.distance);
        RunFor(c.after);
        EXPECT_EQ(m_Sounds.Plays("enemy_attack2") - second, c.second);
        EXPECT_EQ(m_Sounds.Plays("enemy_attack3") - third, c.third);
        EXPECT_EQ(m_Sounds.Plays("enemy_attack4") - fourth, c.fourth);
        HeroAt(-100.0f);
        UntilDone(self);
        Remove();
    }
}
} // namespace minor_enemy_tests
