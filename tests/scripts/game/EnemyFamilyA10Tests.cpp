// EnemyType10 to EnemyType14 in the family-A battle of the shared fixture (the slime row: attack recovery
// 3 s, attack tag A "EnemyAttack2"): the decisions at the band edges worked out by hand, the rolled and
// drawn near bands, the blocked wait, each attack's timings, tags and moves on the virtual clock (frames of
// 0.02 s; a wait of t seconds ends within a frame or two of t), DashAtHero, the death effect by the facing,
// and death stopping a running move.
#include "EnemyFamilyAFixture.h"

namespace enemy_family_a_tests
{

class EnemyFamilyA10Test : public EnemyFamilyATest
{
protected:
    // EnemyType12's damage anchor under the body.
    void PrepareBody(GameObject& body) override
    {
        Child(body, "CrestAnchor");
        EnemyFamilyATest::PrepareBody(body);
    }
    // A seed of the engine's generator whose first draws of 1 to 9 are the ones asked for (0: any).
    static void SeedEngineDraws(std::initializer_list<int32_t> draws)
    {
        for (int32_t seed = 1; seed < 200000; ++seed)
        {
            Call_VornaEngine_Random_set_seed_Int32(seed);
            bool all = true;
            for (int32_t want : draws)
            {
                const int32_t got = Call_VornaEngine_Random_Range_Int32_Int32(1, 10);
                all = all && (want == 0 || got == want);
            }
            if (all)
            {
                Call_VornaEngine_Random_set_seed_Int32(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed draws as asked";
    }
    void HeroAt(float x) { m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f)); }
    // From now the attack shows `on` until about `idleIn` seconds from now, then idles; with `recover` not
    // negative the attack is over that many seconds after it idled (the hero put out of sight first, so the
    // next decision starts nothing).
    void ExpectIdleThenOver(Game_EnemyBase_t* self, const char* on, double idleIn, double recover)
    {
        RunFor(idleIn - 0.06);
        EXPECT_EQ(OnParameter(self), on);
        RunFor(0.12);
        EXPECT_EQ(OnParameter(self), "Idle");
        if (recover < 0.0)
            return;
        HeroAt(1000.0f);
        RunFor(recover - 0.12);
        EXPECT_TRUE(self->isAttacking);
        RunFor(0.12);
        EXPECT_FALSE(self->isAttacking);
    }
    void SetFlip(Game_EnemyBase_t* self, bool flip) { reinterpret_cast<Game_SpriteRigController_t*>(self->mirror)->Flip = flip; }
    // The x of the enemy's death-effect child.
    float DeathEffectX(Game_EnemyBase_t* self) const
    {
        return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(self->deathEffectObject)).x;
    }
};

// The enemy at 0, the hero at d on its right or (heroLeft) on its left; what the first decision starts (by
// the parameter it shows, "Walk" for the chase, "" for nothing) and whether it chases.
TEST_F(EnemyFamilyA10Test, DecisionsAtTheBandEdges)
{
    const struct
    {
        const char* type;
        float d;
        bool heroLeft;
        float sight;
        const char* on;
        bool chasing;
    } cases[] = {
        // EnemyType10: chase from 8 within sight; second attack between 6 and 8; nothing at 6; first attack
        // between 2 and 6; second attack at 2 and nearer.
        {"EnemyType10", 8.0f, false, 8.0f, "Walk", true},
        {"EnemyType10", 8.0f, true, 7.99f, "", false},
        {"EnemyType10", 7.99f, false, 50, "Attack2", false},
        {"EnemyType10", 6.01f, true, 50, "Attack2", false},
        {"EnemyType10", 6.0f, false, 50, "", false},
        {"EnemyType10", 5.99f, false, 50, "Attack1", false},
        {"EnemyType10", 2.01f, true, 50, "Attack1", false},
        {"EnemyType10", 2.0f, false, 50, "Attack2", false},
        {"EnemyType10", 0.0f, false, 50, "Attack2", false},
        // EnemyType11: first attack below 3.5, second below 10, the chase strictly within sight.
        {"EnemyType11", 3.49f, false, 50, "Attack1", false},
        {"EnemyType11", 3.5f, false, 50, "Attack2", false},
        {"EnemyType11", 9.99f, true, 50, "Attack2", false},
        {"EnemyType11", 10.0f, false, 10.01f, "Walk", true},
        {"EnemyType11", 10.0f, false, 10.0f, "", false},
        {"EnemyType11", 20.0f, true, 50, "Walk", true},
        // EnemyType12: the second attack from 4 to below 8, the chase from 8 within sight.
        {"EnemyType12", 4.0f, false, 50, "Attack2", false},
        {"EnemyType12", 7.99f, true, 50, "Attack2", false},
        {"EnemyType12", 8.0f, false, 8.0f, "Walk", true},
        {"EnemyType12", 8.0f, false, 7.99f, "", false},
        // EnemyType13: the second attack from 4 to below 10, the chase from 10 within sight.
        {"EnemyType13", 4.0f, true, 50, "Attack2", false},
        {"EnemyType13", 9.99f, false, 50, "Attack2", false},
        {"EnemyType13", 10.0f, false, 10.0f, "Walk", true},
        {"EnemyType13", 10.0f, true, 9.99f, "", false},
        // EnemyType14: chase from 10 within sight, first attack between 8 and 10.
        {"EnemyType14", 10.0f, false, 10.0f, "Walk", true},
        {"EnemyType14", 10.0f, false, 9.99f, "", false},
        {"EnemyType14", 9.99f, true, 50, "Attack1", false},
        {"EnemyType14", 8.01f, false, 50, "Attack1", false},
        {"EnemyType14", 30.0f, false, 5.0f, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + (c.heroLeft ? " left" : " right") + " sight " + std::to_string(c.sight));
        Game_EnemyBase_t* self = ExpectFirstDecision(c.type, c.heroLeft ? -c.d : c.d, c.sight, c.on, c.chasing);
        EXPECT_EQ(Flipped(self), !c.heroLeft);
    }
}

// The rolled bands compare 599 inclusively: EnemyType14 at 8 and nearer takes its second attack, EnemyType13
// below 4 its first. EnemyType12 below 4 draws 1 to 9: 8 starts its first attack (whose own draw of 5 shows
// the first parameter and stands still), 9 the second (the dash of 4 toward the hero).
TEST_F(EnemyFamilyA10Test, NearBandsByRollAndDraw)
{
    const struct
    {
        const char* type;
        float d;
        int32_t roll;
        const char* on;
    } rolled[] = {
        {"EnemyType14", 8.0f, 599, "Attack2"},
        {"EnemyType14", 8.0f, 600, "Attack1"},
        {"EnemyType14", 0.5f, 1, "Attack2"},
        {"EnemyType13", 3.99f, 599, "Attack1"},
        {"EnemyType13", 3.99f, 600, "Attack2"},
        {"EnemyType13", 0.0f, 1000, "Attack2"},
    };
    for (const auto& c : rolled)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + " roll " + std::to_string(c.roll));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
        SeedRolling(c.roll);
        Frame();
        EXPECT_EQ(OnParameter(self), c.on);
        EXPECT_TRUE(self->isAttacking);
        EXPECT_FALSE(self->isChasing);
        m_Enemy->Deactivate(kNormalDeactivate);
    }

    Game_EnemyBase_t* first = Placed("EnemyType12", 0.0f, 3.99f, 50.0f);
    SeedEngineDraws({8, 5});
    Frame();
    EXPECT_EQ(OnParameter(first), "Attack1");
    RunFor(0.6);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* second = Placed("EnemyType12", 0.0f, 3.99f, 50.0f);
    SeedEngineDraws({9});
    Frame();
    EXPECT_EQ(OnParameter(second), "Attack2");
    RunFor(0.6);
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
}

// In round mode a boss closer than 4 between the enemy and the hero blocks it: EnemyType12 and EnemyType13
// wait (idle, not chasing) beyond their attack bands; EnemyType10 and EnemyType14 never read the flag.
TEST_F(EnemyFamilyA10Test, TheBlockedWaitBeyondTheAttackBands)
{
    Call_Game_GameState_set_FlagA_Boolean(true);
    GameObject& other = NewGameObject();
    other.SetName("OtherBoss");
    other.GetTransformPtr()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(&other), S("Boss"));
    const struct
    {
        const char* type;
        float d;
        const char* on;
        bool chasing;
    } cases[] = {
        {"EnemyType12", 8.0f, "Idle", false},
        {"EnemyType13", 12.0f, "Idle", false},
        {"EnemyType13", 9.0f, "Attack2", false},
        {"EnemyType10", 9.0f, "Walk", true},
        {"EnemyType14", 12.0f, "Walk", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
        Call_VornaEngine_GameObject_set_tag_String(self->selfObject, S("Boss"));
        Frame();
        EXPECT_TRUE(self->isBlocked);
        EXPECT_EQ(OnParameter(self), c.on);
        EXPECT_EQ(self->isChasing, c.chasing);
        Frame();
        EXPECT_EQ(OnParameter(self), c.on);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType10's double lunge with the hero 4 to the right: the attack tag and the first parameter; 0.66 s
// in a move of 3 toward the hero in 0.165 s, 0.3 s later another; idle 0.5 s after that (1.46 s), over after
// the 3 s recovery (4.46 s). Its dash with the hero 7 to the right: the second attack tag; 0.5 s in, onto
// the hero's x of the start (7, though the hero walks off) in 0.5 s; idle at 1.4 s.
TEST_F(EnemyFamilyA10Test, EnemyType10LungesTwiceAndDashesOntoTheHero)
{
    Game_EnemyBase_t* self = Placed("EnemyType10", 0.0f, 4.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    RunFor(0.62);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    RunFor(0.32); // 0.94 s
    EXPECT_NEAR(X(), 3.0f, 1e-3f);
    RunFor(0.26); // 1.2 s
    EXPECT_NEAR(X(), 6.0f, 1e-3f);
    ExpectIdleThenOver(self, "Attack1", 0.26, 3.0);
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* dash = Placed("EnemyType10", 0.0f, 7.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(dash), "Attack2");
    EXPECT_EQ(PartTag(), "EnemyAttack2");
    HeroAt(30.0f);
    RunFor(0.46);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    RunFor(0.6); // 1.06 s
    EXPECT_NEAR(X(), 7.0f, 1e-3f);
    ExpectIdleThenOver(dash, "Attack2", 0.34, -1.0);
    m_Enemy->Deactivate(kNormalDeactivate);

    // At 2 and nearer on the left: the dash onto the hero leftward.
    Game_EnemyBase_t* close = Placed("EnemyType10", 5.0f, 3.5f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(close), "Attack2");
    EXPECT_FALSE(Flipped(close));
    RunFor(1.1);
    EXPECT_NEAR(X(), 3.5f, 1e-3f);
}

// EnemyType11's standing blow: the attack tag, the first parameter, idle after 1.8 s, over 3 s later, never
// moving. Its dash onto the hero: attack tag A and the second parameter, the move onto the hero's x from the
// first frame over 0.9 s, idle after 1.8 s. DashAtHero of a dead EnemyType11 does not move it.
TEST_F(EnemyFamilyA10Test, EnemyType11BlowsAndDashesAtTheHero)
{
    Game_EnemyBase_t* self = Placed("EnemyType11", 0.0f, 3.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    ExpectIdleThenOver(self, "Attack1", 1.8, 3.0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    m_Enemy->Deactivate(kNormalDeactivate);

    auto* dash = reinterpret_cast<Game_EnemyType11_t*>(Placed("EnemyType11", 0.0f, -8.0f, 50.0f));
    // Attack tag A of the row is "EnemyAttack2"; another text shows that the dash takes the field.
    dash->attackTagA = S("EnemyAttack");
    Frame();
    EXPECT_EQ(OnParameter(dash), "Attack2");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    EXPECT_FALSE(Flipped(dash));
    RunFor(0.4);
    EXPECT_LT(X(), -0.5f);
    EXPECT_GT(X(), -7.5f);
    RunFor(0.6); // 1.0 s
    EXPECT_NEAR(X(), -8.0f, 1e-3f);
    ExpectIdleThenOver(dash, "Attack2", 0.8, -1.0);

    Call_Game_EnemyType11_Die(dash);
    HeroAt(20.0f);
    dash->heroX = 20.0f;
    Call_Game_EnemyType11_DashAtHero(dash);
    RunFor(1.0);
    EXPECT_NEAR(X(), -8.0f, 1e-3f);
}

// EnemyType12's first attack draws its blow: 3 shows the second parameter for 1.7 s and recovers for the
// row's 3 s; 4 the first parameter for 2.0 s and a fixed 1.0 s. Either faces the hero as it idles.
TEST_F(EnemyFamilyA10Test, EnemyType12DrawsItsBlow)
{
    const struct
    {
        int32_t draw;
        const char* on;
        double blow, recover;
    } cases[] = {
        {3, "Attack2", 1.7, 3.0},
        {4, "Attack1", 2.0, 1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        Game_EnemyBase_t* self = Placed("EnemyType12", 0.0f, 2.0f, 50.0f);
        SeedEngineDraws({8, c.draw});
        Frame();
        EXPECT_EQ(OnParameter(self), c.on);
        SetFlip(self, false);
        RunFor(c.blow - 0.06);
        EXPECT_EQ(OnParameter(self), c.on);
        EXPECT_FALSE(Flipped(self));
        RunFor(0.1);
        EXPECT_EQ(OnParameter(self), "Idle");
        EXPECT_TRUE(Flipped(self));
        HeroAt(1000.0f); // out of sight: the decision after the attack starts nothing
        RunFor(c.recover - 0.1);
        EXPECT_TRUE(self->isAttacking);
        RunFor(0.12);
        EXPECT_FALSE(self->isAttacking);
        EXPECT_FLOAT_EQ(X(), 0.0f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType12's dash: 4 toward the hero, 0.15 s in, over 0.35 s, held by the stage's bound. Above half
// health once, idle at 1.15 s; at exactly half health a second time: idle at 0.95 s, the second parameter
// again at 1.15 s, the second dash ending where the first ended, idle at 2.3 s, over 3 s later.
TEST_F(EnemyFamilyA10Test, EnemyType12DashesOnceOrTwiceInsideTheStage)
{
    const struct
    {
        float heroX, left, right, fill, end;
        bool twice;
    } cases[] = {
        {6.0f, -100.0f, 100.0f, 1.0f, 4.0f, false},
        {-6.0f, -100.0f, 100.0f, 0.51f, -4.0f, false},
        {6.0f, -100.0f, 2.5f, 1.0f, 2.5f, false},
        {-5.0f, -1.0f, 100.0f, 1.0f, -1.0f, false},
        {6.0f, -100.0f, 100.0f, 0.5f, 4.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("hero " + std::to_string(c.heroX) + " fill " + std::to_string(c.fill));
        m_Director->leftBound = c.left;
        m_Director->rightBound = c.right;
        Game_EnemyBase_t* self = Placed("EnemyType12", 0.0f, c.heroX, 50.0f);
        Call_Game_AtlasSprite_set_fillAmount_Single(self->hpBarFill, c.fill);
        Frame();
        EXPECT_EQ(OnParameter(self), "Attack2");
        RunFor(0.12);
        EXPECT_FLOAT_EQ(X(), 0.0f);
        RunFor(0.46); // 0.58 s
        EXPECT_NEAR(X(), c.end, 1e-3f);
        if (!c.twice)
        {
            ExpectIdleThenOver(self, "Attack2", 0.57, 3.0);
        }
        else
        {
            RunFor(0.44); // 1.02 s
            EXPECT_EQ(OnParameter(self), "Idle");
            RunFor(0.22); // 1.24 s
            EXPECT_EQ(OnParameter(self), "Attack2");
            RunFor(0.5); // 1.74 s: the second dash is over
            EXPECT_NEAR(X(), c.end, 1e-3f);
            ExpectIdleThenOver(self, "Attack2", 0.58, 3.0);
        }
        EXPECT_EQ(PartTag(), "Untagged");
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType13's blow (a roll of 599): the first parameter, no tag, idle at 1.8 s facing the hero. Its charge
// with the hero exactly at its x (d 0, a roll of 600): 0.5 s crouched, then +10 in 0.35 s, idle at 1.6 s.
TEST_F(EnemyFamilyA10Test, EnemyType13BlowsAndCharges)
{
    Game_EnemyBase_t* self = Placed("EnemyType13", 0.0f, -2.0f, 50.0f);
    SeedRolling(599);
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_EQ(PartTag(), "Untagged");
    SetFlip(self, true);
    RunFor(0.46);
    EXPECT_TRUE(Flipped(self));
    RunFor(0.1); // 0.56 s: the hero faced again
    EXPECT_FALSE(Flipped(self));
    ExpectIdleThenOver(self, "Attack1", 1.24, 3.0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* charge = Placed("EnemyType13", 0.0f, 0.0f, 50.0f);
    SeedRolling(600);
    Frame();
    EXPECT_EQ(OnParameter(charge), "Attack2");
    RunFor(0.46);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    RunFor(0.48); // 0.94 s
    EXPECT_NEAR(X(), 10.0f, 1e-3f);
    ExpectIdleThenOver(charge, "Attack2", 0.66, -1.0);
}

// EnemyType14's lunge: the second attack tag, the first parameter, 1.33 s still, then 3 the way it faces in
// 0.5 s (right for the hero on the right, left for the hero on the left), idle at 2.49 s. Its standing blow
// (a roll at 8): attack tag A, the second parameter, idle at 1.6 s, over 3 s later.
TEST_F(EnemyFamilyA10Test, EnemyType14LungesTheWayItFacesAndBlows)
{
    for (float heroX : {9.0f, -9.0f})
    {
        SCOPED_TRACE("hero " + std::to_string(heroX));
        Game_EnemyBase_t* self = Placed("EnemyType14", 0.0f, heroX, 50.0f);
        Frame();
        EXPECT_EQ(OnParameter(self), "Attack1");
        EXPECT_EQ(PartTag(), "EnemyAttack2");
        RunFor(1.28);
        EXPECT_FLOAT_EQ(X(), 0.0f);
        RunFor(0.64); // 1.92 s
        EXPECT_NEAR(X(), heroX > 0 ? 3.0f : -3.0f, 1e-3f);
        ExpectIdleThenOver(self, "Attack1", 0.57, 3.0);
        m_Enemy->Deactivate(kNormalDeactivate);
    }

    Game_EnemyBase_t* blow = Placed("EnemyType14", 0.0f, 8.0f, 50.0f);
    blow->attackTagA = S("EnemyAttack");
    SeedRolling(100);
    Frame();
    EXPECT_EQ(OnParameter(blow), "Attack2");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    ExpectIdleThenOver(blow, "Attack2", 1.6, 3.0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// EnemyType14's death effect: at (-60, -4) facing right and at (60, -4) facing left, by Die and by a lethal
// hit; EnemyType13 killed in its charge stops where it was, with the death parameter alone.
TEST_F(EnemyFamilyA10Test, DeathPlacesTheEffectAndStopsTheMoves)
{
    Game_EnemyBase_t* right = Placed("EnemyType14", 0.0f, 40.0f, 50.0f);
    Frame();
    ASSERT_TRUE(Flipped(right));
    Call_Game_EnemyType14_Die(reinterpret_cast<Game_EnemyType14_t*>(right));
    EXPECT_TRUE(right->isDead);
    EXPECT_EQ(OnParameter(right), "Death");
    EXPECT_FLOAT_EQ(DeathEffectX(right), -60.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(right->deathEffectObject)).y, -4.0f);
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* left = Placed("EnemyType14", 0.0f, -40.0f, 50.0f);
    Frame();
    ASSERT_FALSE(Flipped(left));
    left->baseDamage = 500;
    Touch(left, "HeroStrike");
    EXPECT_TRUE(left->isDead);
    EXPECT_EQ(Tag(left), "Dead");
    EXPECT_FLOAT_EQ(DeathEffectX(left), 60.0f);
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* charge = Placed("EnemyType13", 0.0f, 6.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameter(charge), "Attack2");
    RunFor(0.62);
    const float at = X();
    EXPECT_GT(at, 0.5f);
    EXPECT_LT(at, 9.5f);
    Call_Game_EnemyType13_Die(reinterpret_cast<Game_EnemyType13_t*>(charge));
    RunFor(1.5);
    EXPECT_FLOAT_EQ(X(), at);
    EXPECT_EQ(OnParameter(charge), "Death");
    EXPECT_TRUE(charge->isAttacking);
}

// A stun during EnemyType12's dash leaves the attack's parameter on (no hit state) and starts the stun; an
// ordinary hit on an idle EnemyType10 holds its decision for the 0.22 s recovery.
TEST_F(EnemyFamilyA10Test, HitsDuringAndOutsideTheAttacks)
{
    Game_EnemyBase_t* self = Placed("EnemyType12", 0.0f, 6.0f, 50.0f);
    Frame();
    ASSERT_EQ(OnParameter(self), "Attack2");
    Touch(self, "HeroDash");
    EXPECT_TRUE(self->isStunned);
    EXPECT_EQ(self->hp, 150);
    EXPECT_EQ(OnParameter(self), "Attack2");
    EXPECT_FALSE(InHitState(self));
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* idle = Placed("EnemyType10", 0.0f, 6.0f, 50.0f);
    Touch(idle, "HeroStrike");
    EXPECT_EQ(idle->hp, 143);
    HeroAt(4.0f);
    RunFor(0.18);
    EXPECT_EQ(OnParameter(idle), "");
    RunFor(0.08);
    EXPECT_EQ(OnParameter(idle), "Attack1");
}

} // namespace enemy_family_a_tests
