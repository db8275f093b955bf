// EnemyType20 to EnemyType24 in the family-A battle of the shared fixture (the slime row: attack recovery 3 s,
// attack tags A "EnemyAttack2" and B "EnemyAttack"), the body with the strike anchor and an Animator that also
// has the guard parameter "Shield": the decisions at the band edges worked out by hand, each attack's
// timings, tags and moves on the virtual clock (frames of 0.02 s), EnemyType20's record tags, EnemyType24's
// tags on every part, EnemyType22's charges, guard and stun, and the death entry stopping each type's
// attacks.
#include "EnemyFamilyAFixture.h"

namespace enemy_family_a_tests
{

class EnemyFamilyA20Test : public EnemyFamilyATest
{
protected:
    void SetUp() override
    {
        EnemyFamilyATest::SetUp();
        // The family's controller with the guard parameter as well.
        const std::vector<GenericBinding> position = {{kinetra::HashName("Rig"), 1, 0, 4, 0, 0}};
        const float still[] = {0, 0, 0, 0, 0, 0};
        AnimationClip* clips[3] = {animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f),
                                   animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f),
                                   animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f)};
        m_Controller = animator_scene::MakeStateSetController(
            clips, {"Idle", "Hit", "Land"}, {"Idle", "Walk", "Attack1", "Attack2", "Attack3", "Death", "Shield"});
        m_Assets.insert(m_Assets.end(), {m_Controller, clips[0], clips[1], clips[2]});
    }
    void PrepareBody(GameObject& body) override
    {
        Child(body, "StrikeAnchor");
        EnemyFamilyATest::PrepareBody(body);
    }
    // The one bool parameter that is on (the guard included), or "" or "several".
    static std::string On(Game_EnemyBase_t* self)
    {
        std::string on = OnParameter(self);
        if (Parameter(self, "Shield"))
            on = on.empty() ? "Shield" : "several";
        return on;
    }
    // A seed whose first draw of the engine's Random.Range(1, 10) is the one asked for.
    static void SeedDrawing(int32_t draw)
    {
        for (int32_t seed = 1; seed < 10000; ++seed)
        {
            Call_Game_RandomSources_SeedAll_Int32(seed);
            if (Call_VornaEngine_Random_Range_Int32_Int32(1, 10) == draw)
            {
                Call_Game_RandomSources_SeedAll_Int32(seed);
                return;
            }
        }
        ADD_FAILURE() << "no seed draws " << draw;
    }
    // Three body parts in place of the prefab's one, each with the tag given.
    std::vector<GameObject*> ThreeParts(Game_EnemyBase_t* self, const char* tag)
    {
        std::vector<GameObject*> parts;
        self->bodyParts = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 3);
        for (int i = 0; i < 3; ++i)
        {
            GameObject& part = Child(*m_Enemy, ("Part" + std::to_string(i)).c_str());
            Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(&part), S(tag));
            game::At<VornaEngine_GameObject_t*>(self->bodyParts, i) = Wrap<VornaEngine_GameObject_t>(&part);
            parts.push_back(&part);
        }
        return parts;
    }
    // Two bosses standing between the enemy at 0 and the hero on its right, in the round mode that measures
    // them: the enemy is blocked.
    void BlockedByTwoBosses()
    {
        Call_Game_GameState_set_FlagA_Boolean(true);
        for (float x : {1.0f, 2.0f})
        {
            GameObject& boss = NewGameObject();
            boss.SetName(("Blocker" + std::to_string(x)).c_str());
            boss.GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
            Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(&boss), S("Boss"));
            m_Blockers.push_back(&boss);
        }
    }
    void Unblock()
    {
        for (GameObject* boss : m_Blockers)
            boss->Deactivate(kNormalDeactivate);
        m_Blockers.clear();
        Call_Game_GameState_set_FlagA_Boolean(false);
    }
    float AnimatorSpeed() const
    {
        return reinterpret_cast<Animator*>(m_Body->QueryComponentExactClassID(Animator::kClassID))->GetSpeed();
    }

    std::vector<GameObject*> m_Blockers;
};

// The decisions with the enemy at 0 and the hero at d on its right (left for heroLeft), worked out from the
// band tests by hand: which parameter the started attack shows (the attack body), the chase (walk), the wait
// (idle) or nothing. EnemyType22's draws give 5, so its first attack strikes (first parameter) and its guard
// or charge guards ("Shield").
TEST_F(EnemyFamilyA20Test, DecisionsAtTheBandEdges)
{
    const struct
    {
        const char* type;
        float d, sight;
        bool heroLeft, blocked;
        const char* on;
        bool chasing;
    } cases[] = {
        // EnemyType20: chase for 10 <= d <= sight; the blow for 6 < d < 10; the dash (second) at 6 and nearer.
        {"EnemyType20", 10.0f, 10.0f, false, false, "Walk", true},
        {"EnemyType20", 10.0f, 9.99f, false, false, "", false},
        {"EnemyType20", 9.99f, 50, true, false, "Attack1", false},
        {"EnemyType20", 6.01f, 50, false, false, "Attack1", false},
        {"EnemyType20", 6.0f, 50, false, false, "Attack2", false},
        {"EnemyType20", 0.5f, 50, true, false, "Attack2", false},
        {"EnemyType20", 30.0f, 5.0f, false, false, "", false},
        // EnemyType21: chase for 10 < d < sight; above 6 to 10 the second-parameter blow, above 3 to 6 the
        // third, at 3 and nearer the first.
        {"EnemyType21", 10.01f, 50, false, false, "Walk", true},
        {"EnemyType21", 20.0f, 20.0f, false, false, "", false},
        {"EnemyType21", 19.99f, 20.0f, true, false, "Walk", true},
        {"EnemyType21", 10.0f, 50, false, false, "Attack2", false},
        {"EnemyType21", 6.01f, 50, true, false, "Attack2", false},
        {"EnemyType21", 6.0f, 50, false, false, "Attack3", false},
        {"EnemyType21", 3.01f, 50, false, false, "Attack3", false},
        {"EnemyType21", 3.0f, 50, false, false, "Attack1", false},
        // EnemyType22: below sight its own first attack; else below 7 the guard; else below 12 the charge to
        // the hero (wound up with the second parameter); never a chase.
        {"EnemyType22", 4.99f, 5.0f, false, false, "Attack1", false},
        {"EnemyType22", 5.0f, 5.0f, false, false, "Shield", false},
        {"EnemyType22", 6.99f, 5.0f, true, false, "Shield", false},
        {"EnemyType22", 7.0f, 5.0f, false, false, "Attack2", false},
        {"EnemyType22", 11.99f, 5.0f, false, false, "Attack2", false},
        {"EnemyType22", 12.0f, 5.0f, false, false, "", false},
        {"EnemyType22", 12.0f, 12.0f, false, false, "", false},
        {"EnemyType22", 11.0f, 12.0f, false, false, "Attack1", false},
        {"EnemyType22", 40.0f, 200.0f, true, false, "Attack1", false},
        // EnemyType23: below 3 the second attack, below 5 the first, then the blocked wait, then the chase.
        {"EnemyType23", 2.99f, 50, false, false, "Attack2", false},
        {"EnemyType23", 3.0f, 50, false, false, "Attack1", false},
        {"EnemyType23", 4.99f, 50, true, false, "Attack1", false},
        {"EnemyType23", 5.0f, 5.0f, false, false, "Walk", true},
        {"EnemyType23", 5.0f, 50, false, true, "Idle", false},
        {"EnemyType23", 5.0f, 4.99f, false, false, "", false},
        // EnemyType24: below 4 the second attack, below 6 the first, below 9 the near one (third), then the
        // blocked wait, then the chase.
        {"EnemyType24", 3.99f, 50, false, false, "Attack2", false},
        {"EnemyType24", 4.0f, 50, false, false, "Attack1", false},
        {"EnemyType24", 5.99f, 50, true, false, "Attack1", false},
        {"EnemyType24", 6.0f, 50, false, false, "Attack3", false},
        {"EnemyType24", 8.99f, 50, false, true, "Attack3", false},
        {"EnemyType24", 9.0f, 9.0f, false, false, "Walk", true},
        {"EnemyType24", 9.0f, 50, false, true, "Idle", false},
        {"EnemyType24", 9.0f, 8.99f, false, false, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + " sight " + std::to_string(c.sight) +
                     (c.heroLeft ? " left" : "") + (c.blocked ? " blocked" : ""));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.heroLeft ? -c.d : c.d, c.sight);
        if (c.blocked)
            BlockedByTwoBosses();
        SeedDrawing(5);
        Frame();
        EXPECT_EQ(On(self), c.on);
        const std::string on = c.on;
        EXPECT_EQ(self->isAttacking, on.rfind("Attack", 0) == 0 || on == "Shield");
        EXPECT_EQ(self->isChasing, c.chasing);
        EXPECT_EQ(self->isBlocked, c.blocked);
        EXPECT_FLOAT_EQ(self->heroDistance, c.d);
        // Every decision faces the hero.
        EXPECT_EQ(Flipped(self), !c.heroLeft);
        m_Enemy->Deactivate(kNormalDeactivate);
        Unblock();
    }
}

// EnemyType22 never walks, however far the hero: nothing moves it beyond its bands, and within sight it only
// ever starts its own first attack.
TEST_F(EnemyFamilyA20Test, EnemyType22NeverWalks)
{
    Game_EnemyBase_t* self = Placed("EnemyType22", 0.0f, 40.0f, 5.0f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(self->isChasing);
    EXPECT_EQ(On(self), "");
    EXPECT_FALSE(self->isAttacking);
}

// The plain blows: from the frame that starts them until their wait is over the parameter shows, then idle;
// the next decision only after the 3 s recovery (the hero walks off meanwhile and is followed only then).
TEST_F(EnemyFamilyA20Test, ThePlainBlowsOnTheVirtualClock)
{
    const struct
    {
        const char* type;
        float d, wait;
        const char* on;
        const char* tag; // body part 0 afterwards ("" untouched)
    } cases[] = {
        {"EnemyType20", 8.0f, 1.3f, "Attack1", "EnemyAttack"},
        {"EnemyType21", 8.0f, 1.3f, "Attack2", ""},
        {"EnemyType21", 5.0f, 1.7f, "Attack3", ""},
        {"EnemyType21", 2.0f, 1.6f, "Attack1", ""},
        {"EnemyType23", 4.0f, 1.5f, "Attack1", ""},
        {"EnemyType23", 2.0f, 1.5f, "Attack2", ""},
        {"EnemyType24", 5.0f, 1.5f, "Attack1", "EnemyAttack"},
        {"EnemyType24", 2.0f, 1.5f, "Attack2", "EnemyAttack2"},
        {"EnemyType24", 7.0f, 1.5f, "Attack3", "EnemyAttack2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
        Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(m_Part), S("Drop"));
        Frame();
        EXPECT_EQ(On(self), c.on);
        EXPECT_TRUE(self->isAttacking);
        EXPECT_EQ(PartTag(), *c.tag ? c.tag : "Drop");
        RunFor(c.wait - 0.06);
        EXPECT_EQ(On(self), c.on);
        RunFor(0.1);
        EXPECT_EQ(On(self), "Idle");
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(40.0f, 0.0f, 0.0f));
        RunFor(2.9);
        EXPECT_TRUE(self->isAttacking);
        EXPECT_FLOAT_EQ(self->heroX, c.d);
        RunFor(0.12);
        EXPECT_FALSE(self->isAttacking);
        EXPECT_EQ(On(self), "Walk");
        EXPECT_GT(X(), 0.0f);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType20's dash: body part 0 takes tag A on a roll above 500, else tag B; the no-tag value "none" on a
// side falls to the other or leaves the tag as it was ("Drop"). The enemy runs to the hero's x of the start
// (5) over 0.8 s and idles 1.3 s after the start.
TEST_F(EnemyFamilyA20Test, TheDashOfEnemyType20TakesTheRecordTags)
{
    const struct
    {
        int32_t roll;
        const char* tagA;
        const char* tagB;
        const char* expected;
    } cases[] = {
        {501, "EnemyAttack2", "EnemyAttack", "EnemyAttack2"},
        {500, "EnemyAttack2", "EnemyAttack", "EnemyAttack"},
        {1000, "none", "EnemyAttack", "EnemyAttack"},
        {1, "none", "EnemyAttack", "EnemyAttack"},
        {900, "none", "none", "Drop"},
        {100, "EnemyAttack2", "none", "Drop"},
        {900, "EnemyAttack2", "none", "EnemyAttack2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("roll " + std::to_string(c.roll) + " " + c.tagA + " " + c.tagB);
        Game_EnemyBase_t* self = Placed("EnemyType20", 0.0f, 5.0f, 50.0f);
        self->attackTagA = S(c.tagA);
        self->attackTagB = S(c.tagB);
        Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(m_Part), S("Drop"));
        SeedRolling(c.roll);
        Frame();
        EXPECT_EQ(On(self), "Attack2");
        EXPECT_EQ(PartTag(), c.expected);
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(-20.0f, 0.0f, 0.0f));
        RunFor(0.4);
        EXPECT_GT(X(), 0.5f);
        EXPECT_LT(X(), 4.9f);
        RunFor(0.46);
        EXPECT_NEAR(X(), 5.0f, 1e-3f);
        RunFor(0.38);
        EXPECT_EQ(On(self), "Attack2");
        RunFor(0.1);
        EXPECT_EQ(On(self), "Idle");
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType24's tags go on every body part: the attack tag, the second attack tag, and for the near attack
// tag A, or the attack tag while the hero's action lock is on; tag A "none" leaves every part as it was.
TEST_F(EnemyFamilyA20Test, EnemyType24TagsEveryBodyPart)
{
    const struct
    {
        float d;
        const char* tagA;
        bool actionLock;
        const char* expected;
    } cases[] = {
        {5.0f, "EnemyAttack2", false, "EnemyAttack"},
        {2.0f, "EnemyAttack2", false, "EnemyAttack2"},
        {7.0f, "HitPoint", false, "HitPoint"},
        {7.0f, "HitPoint", true, "EnemyAttack"},
        {7.0f, "none", false, "Drop"},
        {7.0f, "none", true, "Drop"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("d " + std::to_string(c.d) + " " + c.tagA + (c.actionLock ? " locked" : ""));
        Game_EnemyBase_t* self = Placed("EnemyType24", 0.0f, c.d, 50.0f);
        self->attackTagA = S(c.tagA);
        const std::vector<GameObject*> parts = ThreeParts(self, "Drop");
        m_Screen->hero->guardState->actionLock = c.actionLock;
        Frame();
        EXPECT_TRUE(self->isAttacking);
        for (GameObject* part : parts)
            EXPECT_EQ(TagToString(part->GetTag()), c.expected) << part->GetName();
        m_Screen->hero->guardState->actionLock = false;
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType22's charges with the enemy at 0 and the hero at 3 (its first attack) or 8 (the charge to the
// hero): the second parameter through the wind-up (2.5 s, or 2.0 s), then a run over 1.0 s to 10 past the
// hero's x of the start on the side away from the section centre (1.5 s straight to it for the charge to the
// hero), idle 2.0 + 1.5 s after the run began, the attack over after the 3 s recovery.
TEST_F(EnemyFamilyA20Test, TheChargesOfEnemyType22)
{
    const struct
    {
        float heroX, sight, centre;
        int32_t draw;
        float windUp, run, end;
    } cases[] = {
        {3.0f, 50.0f, 5.0f, 3, 2.5f, 1.0f, 13.0f},  // the centre right of the enemy: 10 to the right
        {3.0f, 50.0f, -5.0f, 1, 2.5f, 1.0f, -7.0f}, // the centre left of it: 10 to the left
        {8.0f, 5.0f, -5.0f, 3, 2.0f, 1.5f, 8.0f},   // the charge to the hero: no offset
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("hero " + std::to_string(c.heroX) + " centre " + std::to_string(c.centre));
        m_Director->midX = c.centre;
        Game_EnemyBase_t* self = Placed("EnemyType22", 0.0f, c.heroX, c.sight);
        SeedDrawing(c.draw);
        Frame();
        EXPECT_EQ(On(self), "Attack2");
        EXPECT_TRUE(self->isAttacking);
        // The hero walks off beyond every band: the run keeps the place it had at the start, and no attack
        // follows this one.
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(300.0f, 0.0f, 0.0f));
        RunFor(c.windUp - 0.06);
        EXPECT_FLOAT_EQ(X(), 0.0f);
        RunFor(0.06 + c.run * 0.5);
        EXPECT_GT(std::fabs(X()), 0.5f);
        EXPECT_LT(std::fabs(X() - c.end), std::fabs(c.end) - 0.5f);
        RunFor(c.run * 0.5 + 0.1);
        EXPECT_NEAR(X(), c.end, 1e-3f);
        EXPECT_EQ(On(self), "Attack2");
        RunFor(3.5 - c.run - 0.16);
        EXPECT_EQ(On(self), "Attack2");
        RunFor(0.1);
        EXPECT_EQ(On(self), "Idle");
        RunFor(2.9);
        EXPECT_TRUE(self->isAttacking);
        RunFor(0.12);
        EXPECT_FALSE(self->isAttacking);
        EXPECT_EQ(On(self), "Idle");
        m_Enemy->Deactivate(kNormalDeactivate);
    }
}

// EnemyType22's strike (a draw of 4 and up in its first attack): the first parameter for 1.7 s, no move; and
// the guard (the same draws below 7): "Shield" for 1.15 + 1.35 s, during which a strike costs nothing and
// starts no reaction, then idle for a fixed 2.0 s rest, not the 3 s recovery.
TEST_F(EnemyFamilyA20Test, TheStrikeAndTheGuardOfEnemyType22)
{
    Game_EnemyBase_t* striking = Placed("EnemyType22", 0.0f, 3.0f, 50.0f);
    SeedDrawing(4);
    Frame();
    EXPECT_EQ(On(striking), "Attack1");
    RunFor(1.64);
    EXPECT_EQ(On(striking), "Attack1");
    RunFor(0.1);
    EXPECT_EQ(On(striking), "Idle");
    EXPECT_FLOAT_EQ(X(), 0.0f);
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* self = Placed("EnemyType22", 0.0f, 6.0f, 5.0f);
    SeedDrawing(9);
    Frame();
    EXPECT_EQ(On(self), "Shield");
    EXPECT_TRUE(self->isAttacking);
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(40.0f, 0.0f, 0.0f));
    Touch(self, "HeroStrike");
    Touch(self, "HeroDash");
    EXPECT_EQ(self->hp, 150);
    EXPECT_FALSE(self->isHitStunned);
    EXPECT_FALSE(self->isStunned);
    RunFor(2.44);
    EXPECT_EQ(On(self), "Shield");
    Touch(self, "HeroStrike");
    EXPECT_EQ(self->hp, 150);
    RunFor(0.1);
    EXPECT_EQ(On(self), "Idle");
    RunFor(1.9);
    EXPECT_TRUE(self->isAttacking);
    RunFor(0.12);
    EXPECT_FALSE(self->isAttacking);
    Touch(self, "HeroStrike");
    EXPECT_EQ(self->hp, 143);
}

// EnemyType22's animation switch leaves the Animator's speed alone and clears the guard with the others.
TEST_F(EnemyFamilyA20Test, EnemyType22SwitchesWithoutTheSpeed)
{
    Game_EnemyBase_t* self = Placed("EnemyType22", 0.0f, 6.0f, 5.0f);
    reinterpret_cast<Animator*>(m_Body->QueryComponentExactClassID(Animator::kClassID))->SetSpeed(0.5f);
    SeedDrawing(9);
    Frame();
    EXPECT_EQ(On(self), "Shield");
    EXPECT_FLOAT_EQ(AnimatorSpeed(), 0.5f);
    Call_Game_EnemyType22_PlayAnim_String(reinterpret_cast<Game_EnemyType22_t*>(self), S("Attack1"));
    EXPECT_EQ(On(self), "Attack1");
    EXPECT_FLOAT_EQ(AnimatorSpeed(), 0.5f);

    // A walking type sets 1 for every parameter but the walk.
    Game_EnemyBase_t* walker = Placed("EnemyType23", 0.0f, 4.0f, 50.0f);
    reinterpret_cast<Animator*>(m_Body->QueryComponentExactClassID(Animator::kClassID))->SetSpeed(0.5f);
    Frame();
    EXPECT_EQ(On(walker), "Attack1");
    EXPECT_FLOAT_EQ(AnimatorSpeed(), 1.0f);
}

// A stun hit on EnemyType22 during a charge ends the charge where it is: the run stops, idle (no hit state),
// the stun clears isAttacking; a heavy hit plays no hit state either. The others keep a running attack's
// animation on a stun hit, the third parameter included for EnemyType21 and EnemyType24.
TEST_F(EnemyFamilyA20Test, StunHitsDuringAttacks)
{
    Game_EnemyBase_t* self = Placed("EnemyType22", 0.0f, 3.0f, 50.0f);
    m_Director->midX = 5.0f;
    SeedDrawing(2);
    Frame();
    ASSERT_EQ(On(self), "Attack2");
    RunFor(2.5 + 0.3);
    const float caught = X();
    EXPECT_GT(caught, 0.5f);
    EXPECT_LT(caught, 12.5f);
    Touch(self, "HeroDash");
    EXPECT_TRUE(self->isStunned);
    EXPECT_FALSE(self->isAttacking);
    EXPECT_EQ(On(self), "Idle");
    EXPECT_FALSE(InHitState(self));
    RunFor(2.0);
    EXPECT_FLOAT_EQ(X(), caught);
    EXPECT_EQ(On(self), "Idle");
    m_Enemy->Deactivate(kNormalDeactivate);

    Game_EnemyBase_t* heavy = Placed("EnemyType22", 0.0f, 40.0f, 5.0f);
    m_Screen->heroSkillMultiplier = 1.0f;
    Touch(heavy, "HeavyHit");
    EXPECT_TRUE(heavy->isHeavyHit);
    EXPECT_EQ(heavy->hp, 143);
    EXPECT_FALSE(InHitState(heavy));
    m_Enemy->Deactivate(kNormalDeactivate);

    const struct
    {
        const char* type;
        float d;
        const char* on;
    } attacking[] = {{"EnemyType21", 5.0f, "Attack3"},
                     {"EnemyType24", 7.0f, "Attack3"},
                     {"EnemyType20", 2.0f, "Attack2"},
                     {"EnemyType23", 2.0f, "Attack2"}};
    for (const auto& c : attacking)
    {
        SCOPED_TRACE(c.type);
        Game_EnemyBase_t* other = Placed(c.type, 0.0f, c.d, 50.0f);
        Frame();
        ASSERT_EQ(On(other), c.on);
        Touch(other, "HeroDash");
        EXPECT_TRUE(other->isStunned);
        EXPECT_EQ(On(other), c.on);
        EXPECT_FALSE(InHitState(other));
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    // Outside an attack a stun hit plays the hit state.
    Game_EnemyBase_t* idle = Placed("EnemyType24", 0.0f, 40.0f, 5.0f);
    Touch(idle, "HeroDash");
    EXPECT_TRUE(InHitState(idle));
}

// Death stops every attack a type starts: the death parameter stays where the attack would have gone on
// (idled, moved); Die twice counts once.
TEST_F(EnemyFamilyA20Test, DeathStopsEachTypesAttacks)
{
    const struct
    {
        const char* type;
        float d, sight;
        int32_t draw;
        const char* on;
    } cases[] = {
        {"EnemyType20", 8.0f, 50.0f, 5, "Attack1"}, {"EnemyType20", 5.0f, 50.0f, 5, "Attack2"},
        {"EnemyType21", 8.0f, 50.0f, 5, "Attack2"}, {"EnemyType21", 5.0f, 50.0f, 5, "Attack3"},
        {"EnemyType21", 2.0f, 50.0f, 5, "Attack1"}, {"EnemyType22", 3.0f, 50.0f, 5, "Attack1"},
        {"EnemyType22", 3.0f, 50.0f, 1, "Attack2"}, {"EnemyType22", 8.0f, 5.0f, 5, "Attack2"},
        {"EnemyType22", 6.0f, 5.0f, 5, "Shield"},   {"EnemyType22", 6.0f, 5.0f, 1, "Attack2"},
        {"EnemyType23", 4.0f, 50.0f, 5, "Attack1"}, {"EnemyType23", 2.0f, 50.0f, 5, "Attack2"},
        {"EnemyType24", 5.0f, 50.0f, 5, "Attack1"}, {"EnemyType24", 2.0f, 50.0f, 5, "Attack2"},
        {"EnemyType24", 7.0f, 50.0f, 5, "Attack3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + " draw " + std::to_string(c.draw));
        Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, c.sight);
        SeedDrawing(c.draw);
        Frame();
        ASSERT_EQ(On(self), c.on);
        const float at = X();
        Call_Game_BattleExpGain_Reset();
        Call_VornaEngine_GameObject_SendMessage_String(self->selfObject, S("Die"));
        const int32_t once = Call_Game_BattleExpGain_GetTotal();
        Call_VornaEngine_GameObject_SendMessage_String(self->selfObject, S("Die"));
        EXPECT_EQ(Call_Game_BattleExpGain_GetTotal(), once);
        EXPECT_TRUE(self->isDead);
        EXPECT_EQ(Tag(self), "Dead");
        // Past every wait of the attacks (the longest wind-up 2.5 s), before the body is taken away.
        RunFor(2.9);
        EXPECT_EQ(On(self), "Death");
        EXPECT_FLOAT_EQ(X(), at);
        m_Enemy->Deactivate(kNormalDeactivate);
    }
    // A lethal hit takes the same entry.
    Game_EnemyBase_t* hit = Placed("EnemyType22", 0.0f, 6.0f, 5.0f);
    SeedDrawing(1);
    Frame();
    hit->baseDamage = 500;
    Touch(hit, "HeroStrike");
    EXPECT_TRUE(hit->isDead);
    RunFor(2.9);
    EXPECT_EQ(On(hit), "Death");
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

} // namespace enemy_family_a_tests
