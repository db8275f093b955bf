// EnemyType2, EnemyType5, EnemyType6 and EnemyType7 in the family-A battle of the shared fixture (the slime
// row: attack recovery 3 s, attack tags A "EnemyAttack2" and B "EnemyAttack"): the decisions at the band
// edges worked out by hand, EnemyType5's count of blows and its leap, EnemyType6's dash and shot, and a dying
// EnemyType7 that stops its attack, all on the virtual clock (frames of 0.02 s).
#include "EnemyFamilyAFixture.h"

namespace enemy_family_a_tests
{

using EnemyFamilyATypeTest = EnemyFamilyATest;

// The enemy at 0, the hero at d on its right or (heroLeft) on its left; for EnemyType6 the stage test holds
// (right bound -1 < 0 < left view limit 1) or not (right bound 100, view limit 0).
TEST_F(EnemyFamilyATypeTest, DecisionsAtTheBandEdges)
{
    const struct
    {
        const char* type;
        float d;
        bool heroLeft;
        float sight;
        bool stage;
        const char* on;
        bool chasing;
    } cases[] = {
        // EnemyType2: below 4 the first attack, from 4 to below 12 the second, from 12 the chase within sight.
        {"EnemyType2", 3.99f, false, 50, false, "Attack1", false},
        {"EnemyType2", 4.0f, false, 50, false, "Attack2", false},
        {"EnemyType2", 11.99f, true, 50, false, "Attack2", false},
        {"EnemyType2", 12.0f, false, 12.0f, false, "Walk", true},
        {"EnemyType2", 12.0f, false, 11.99f, false, "", false},
        // EnemyType5: the hero on the right at any distance, or less than 2 on the left: the leap.
        {"EnemyType5", 30.0f, false, 5.0f, false, "Attack2", false},
        {"EnemyType5", 1.99f, true, 50, false, "Attack2", false},
        {"EnemyType5", 2.0f, true, 50, false, "Attack1", false},
        {"EnemyType5", 9.99f, true, 50, false, "Attack1", false},
        {"EnemyType5", 10.0f, true, 50, false, "Attack2", false},
        {"EnemyType5", 13.99f, true, 50, false, "Attack2", false},
        {"EnemyType5", 14.0f, true, 50, false, "Walk", true},
        {"EnemyType5", 20.0f, true, 50, false, "Walk", true},
        {"EnemyType5", 20.01f, true, 50, false, "Attack2", false},
        {"EnemyType5", 24.99f, true, 50, false, "Attack2", false},
        {"EnemyType5", 25.0f, true, 50, false, "Walk", true},
        {"EnemyType5", 25.0f, true, 24.0f, false, "", false},
        // EnemyType6: below 6 the first attack; below 11 the second only with the stage test.
        {"EnemyType6", 5.99f, false, 50, false, "Attack1", false},
        {"EnemyType6", 6.0f, false, 50, true, "Attack2", false},
        {"EnemyType6", 10.99f, true, 50, true, "Attack2", false},
        {"EnemyType6", 6.0f, false, 50, false, "Walk", true},
        {"EnemyType6", 11.0f, false, 50, true, "Walk", true},
        // EnemyType7: below 3 the second attack, from 3 to below 7 the first, from 7 the chase within sight.
        {"EnemyType7", 2.99f, false, 50, false, "Attack2", false},
        {"EnemyType7", 3.0f, false, 50, false, "Attack1", false},
        {"EnemyType7", 6.99f, true, 50, false, "Attack1", false},
        {"EnemyType7", 7.0f, false, 7.0f, false, "Walk", true},
        {"EnemyType7", 7.0f, false, 6.99f, false, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + (c.heroLeft ? " left" : " right") + " sight " + std::to_string(c.sight));
        m_Director->rightBound = c.stage ? -1.0f : 100.0f;
        m_Director->cameraLeftBound = c.stage ? 1.0f : 0.0f;
        ExpectFirstDecision(c.type, c.heroLeft ? -c.d : c.d, c.sight, c.on, c.chasing);
    }
}

// Facing in the decision: EnemyType7 always faces the hero, EnemyType2 not once an attack has begun,
// EnemyType5 never.
TEST_F(EnemyFamilyATypeTest, FacingInTheDecision)
{
    Game_EnemyBase_t* seven = Placed("EnemyType7", 0.0f, 5.0f, 50.0f);
    Frame();
    EXPECT_TRUE(Flipped(seven));
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* two = Placed("EnemyType2", 0.0f, 2.0f, 50.0f);
    reinterpret_cast<Game_SpriteRigController_t*>(two->mirror)->Flip = false;
    Frame();
    EXPECT_EQ(OnParameter(two), "Attack1");
    EXPECT_FALSE(Flipped(two));
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* five = Placed("EnemyType5", 0.0f, -30.0f, 50.0f);
    reinterpret_cast<Game_SpriteRigController_t*>(five->mirror)->Flip = true;
    Frame();
    EXPECT_EQ(OnParameter(five), "Walk");
    EXPECT_TRUE(Flipped(five));
}

// EnemyType5's blow runs four times between leaps; the fifth hands over to the leap, which clears the count.
TEST_F(EnemyFamilyATypeTest, TheFifthBlowBecomesTheLeap)
{
    auto* four = reinterpret_cast<Game_EnemyType5_t*>(Placed("EnemyType5", 0.0f, -5.0f, 50.0f));
    four->firstAttackCount = 3;
    Frame();
    EXPECT_EQ(OnParameter(four), "Attack1");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    EXPECT_EQ(four->firstAttackCount, 4);
    m_Enemy->Deactivate(kNormalDeactivate);

    auto* fifth = reinterpret_cast<Game_EnemyType5_t*>(Placed("EnemyType5", 0.0f, -5.0f, 50.0f));
    fifth->firstAttackCount = 4;
    Frame();
    EXPECT_EQ(OnParameter(fifth), "Attack2");
    EXPECT_TRUE(fifth->isAttacking);
    EXPECT_EQ(fifth->firstAttackCount, 0);
}

// The leap with the hero 12 to the left and the camera at x 3: 2 s crouched; then the tag, the effect for a
// hero on the left, the mirror facing left, the rise to 3 + 20 = 23 over 2.5 s; 3 s later the fall to
// -12 + 2 = -10 over 3 s; idle 3.8 s after that; the attack over after the 3 s recovery, the effect still on.
TEST_F(EnemyFamilyATypeTest, TheLeapOnTheVirtualClock)
{
    GameObject& camera = NewGameObject();
    camera.SetName("BattleCamera");
    camera.GetTransformPtr()->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    auto* self = reinterpret_cast<Game_EnemyType5_t*>(Placed("EnemyType5", 0.0f, -12.0f, 50.0f));
    reinterpret_cast<Game_SpriteRigController_t*>(self->mirror)->Flip = true;
    GameObject* left = m_Enemy->GetTransformPtr()->Find("Body/LeapEffectLeft")->GetGameObjectPtr();
    GameObject* right = m_Enemy->GetTransformPtr()->Find("Body/LeapEffectRight")->GetGameObjectPtr();
    right->Activate();
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack2");
    RunFor(1.9);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_TRUE(Flipped(self));
    RunFor(0.2);
    EXPECT_EQ(PartTag(), "EnemyAttack2");
    EXPECT_TRUE(left->IsActive());
    EXPECT_FALSE(right->IsActive());
    EXPECT_FALSE(Flipped(self));
    RunFor(2.6);
    EXPECT_NEAR(X(), 23.0f, 1e-3f);
    RunFor(3.4);
    EXPECT_NEAR(X(), -10.0f, 1e-3f);
    EXPECT_EQ(OnParameter(self), "Attack2");
    RunFor(0.8);
    EXPECT_EQ(OnParameter(self), "Idle");
    EXPECT_TRUE(self->isAttacking);
    RunFor(2.9);
    EXPECT_EQ(OnParameter(self), "Idle");
    // Once the leap is over the decision runs again from where it came down: the hero 2 to the left, the blow.
    RunFor(0.2);
    EXPECT_NEAR(self->selfX, -10.0f, 1e-3f);
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_EQ(self->firstAttackCount, 1);
    EXPECT_TRUE(left->IsActive());
}

// The dash beside the hero: 6 short of the hero on the enemy's side, held by the stage's right bound.
TEST_F(EnemyFamilyATypeTest, TheDashStopsBesideTheHeroInsideTheBounds)
{
    const struct
    {
        float x, heroX, expected;
        bool flipped;
    } cases[] = {
        {99.5f, 97.0f, 100.0f, false}, // 97 + 6 = 103, beyond the right bound 100
        {20.0f, 5.0f, 11.0f, false},
        {-20.0f, -5.0f, -11.0f, true},
        {-99.0f, -97.0f, -100.0f, true}, // -97 - 6 = -103, beyond the left bound -100
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + " hero " + std::to_string(c.heroX));
        auto* self = reinterpret_cast<Game_EnemyType6_t*>(Placed("EnemyType6", c.x, c.heroX, 0.0f));
        Frame();
        Call_Game_EnemyType6_DashBesideHero(self);
        EXPECT_EQ(Flipped(self), c.flipped);
        RunFor(0.4);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// The shot: a clone at the prefab's place, scaled 1.027, flying to 14 left of the enemy (the hero is on the
// left) and to y -2 in 0.4 s, gone 0.5 s after it started.
TEST_F(EnemyFamilyATypeTest, TheShotFliesAndIsGoneAfterHalfASecond)
{
    GameObject& prefab = NewGameObject();
    prefab.SetName("Shot");
    prefab.GetTransformPtr()->SetPosition(Vector3f(5.0f, 1.0f, 0.0f));
    auto* self = reinterpret_cast<Game_EnemyType6_t*>(Placed("EnemyType6", 2.0f, -30.0f, 0.0f));
    self->shotPrefab = Wrap<VornaEngine_GameObject_t>(&prefab);
    Frame();
    Call_Game_EnemyType6_FireShot(self);
    VornaEngine_GameObject_t* shot = Call_VornaEngine_GameObject_Find_String(S("Shot(Clone)"));
    ASSERT_NE(shot, nullptr);
    VornaEngine_Transform_t* at = Call_VornaEngine_GameObject_get_transform(shot);
    const VornaEngine_Vector3_t start = Call_VornaEngine_Transform_get_position(at);
    EXPECT_FLOAT_EQ(start.x, 5.0f);
    EXPECT_FLOAT_EQ(start.y, 1.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Transform_get_localScale(at).x, 1.027f);
    EXPECT_FALSE(Flipped(self));
    RunFor(0.44);
    const VornaEngine_Vector3_t end = Call_VornaEngine_Transform_get_localPosition(at);
    EXPECT_NEAR(end.x, -12.0f, 1e-3f);
    EXPECT_NEAR(end.y, -2.0f, 1e-3f);
    RunFor(0.1);
    EXPECT_EQ(Call_VornaEngine_GameObject_Find_String(S("Shot(Clone)")), nullptr);
}

// A dying EnemyType7 stops its attack: the death parameter stays where the blow's tail would have idled it.
TEST_F(EnemyFamilyATypeTest, DeathStopsTheRunningAttack)
{
    Game_EnemyBase_t* self = Placed("EnemyType7", 0.0f, 5.0f, 50.0f);
    Frame();
    EXPECT_EQ(OnParameter(self), "Attack1");
    EXPECT_EQ(PartTag(), "EnemyAttack");
    Call_Game_EnemyType7_Die(reinterpret_cast<Game_EnemyType7_t*>(self));
    Call_Game_EnemyType7_Die(reinterpret_cast<Game_EnemyType7_t*>(self));
    EXPECT_TRUE(self->isDead);
    RunFor(2.0);
    EXPECT_EQ(OnParameter(self), "Death");
    EXPECT_TRUE(self->isAttacking);
}

} // namespace enemy_family_a_tests
