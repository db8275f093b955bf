// The family-A fixture with the children and parameters of the later types: the anchors "Body/StrikeAnchor",
// "SwingAnchor", "ClawAnchor" and "Body/ChargeAnchor", the side effects "SideEffectRight"/"SideEffectLeft"
// (inactive), the child "Aura" hidden when a hit kills EnemyType29, and EnemyType18's own bool parameters
// "ClawAttack1" and "ClawAttack2" in the body's controller.
#pragma once

#include <algorithm>
#include <cstdio>

#include "EnemyFamilyAFixture.h"

namespace enemy_family_a_tests
{

class EnemyFamilyAPartsTest : public EnemyFamilyATest
{
protected:
    void SetUp() override
    {
        EnemyFamilyATest::SetUp();
        const std::vector<GenericBinding> position = {{kinetra::HashName("Rig"), 1, 0, 4, 0, 0}};
        const float still[] = {0, 0, 0, 0, 0, 0};
        AnimationClip* clips[3] = {animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f),
                                   animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f),
                                   animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f)};
        m_Controller = animator_scene::MakeStateSetController(
            clips, {"Idle", "Hit", "Land"}, {"Idle", "Walk", "Attack1", "Attack2", "Attack3", "Death", "Attack4", "ClawAttack1", "ClawAttack2"});
        for (Object* made : {static_cast<Object*>(m_Controller), static_cast<Object*>(clips[0]), static_cast<Object*>(clips[1]), static_cast<Object*>(clips[2])})
            m_Assets.push_back(made);
        m_Sounds.AddClips({"enemy_attack", "enemy_attack2", "enemy_follow_up", "charge", "enemy_dash", "enemy_stomp"});
    }
    void PrepareBody(GameObject& body) override
    {
        for (const char* child : {"StrikeAnchor", "ChargeAnchor"})
            Child(body, child);
        GameObject& enemy = *body.GetTransformPtr()->GetParent()->GetGameObjectPtr();
        for (const char* child : {"SwingAnchor", "ClawAnchor", "Aura"})
            Child(enemy, child);
        for (const char* child : {"SideEffectRight", "SideEffectLeft"})
            Child(enemy, child).Deactivate(kNormalDeactivate);
        EnemyFamilyATest::PrepareBody(body);
    }
    // The one bool parameter that is on, of the family's and EnemyType18's, or "" (none) or "several".
    static std::string OnParameterOfAll(Game_EnemyBase_t* self)
    {
        std::string on = OnParameter(self);
        for (const char* name : {"ClawAttack1", "ClawAttack2"})
            if (Parameter(self, name))
                on = on.empty() ? name : "several";
        return on;
    }
    GameObject* EnemyChild(const char* path) const { return m_Enemy->GetTransformPtr()->Find(path)->GetGameObjectPtr(); }
    float DeathEffectX() const { return EnemyChild("DeathEffect")->GetTransformPtr()->GetLocalPosition().x; }
    float DeathEffectY() const { return EnemyChild("DeathEffect")->GetTransformPtr()->GetLocalPosition().y; }
    static void SetFlipped(Game_EnemyBase_t* self, bool flip) { reinterpret_cast<Game_SpriteRigController_t*>(self->mirror)->Flip = flip; }
    // One frame of decision: the enemy at 0, the hero at d on its right or (heroLeft) its left; the attack body
    // (by its parameter), the chase (walk) or nothing ("").
    struct BandCase
    {
        const char* type;
        float d;
        bool heroLeft;
        float sight;
        const char* on;
        bool chasing;
    };
    // Every case, the mirror set the wrong way before the frame: the decision turns it to the hero, except in
    // the types named, which leave it once an attack has begun.
    template <size_t N>
    void ExpectDecisions(const BandCase (&cases)[N], std::initializer_list<const char*> notFacingOnceAttacking = {})
    {
        for (const BandCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d) + (c.heroLeft ? " left" : " right") + " sight " + std::to_string(c.sight));
            Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.heroLeft ? -c.d : c.d, c.sight);
            SetFlipped(self, c.heroLeft);
            Frame();
            EXPECT_EQ(OnParameterOfAll(self), c.on);
            EXPECT_EQ(self->isAttacking, std::string(c.on).find("Attack") != std::string::npos);
            EXPECT_EQ(self->isChasing, c.chasing);
            EXPECT_FLOAT_EQ(self->heroDistance, c.d);
            bool keepsItsSide = false;
            for (const char* type : notFacingOnceAttacking)
                keepsItsSide |= std::string(type) == c.type && self->isAttacking;
            EXPECT_EQ(Flipped(self), keepsItsSide ? c.heroLeft : !c.heroLeft);
            m_Enemy->Deactivate(kNormalDeactivate);
        }
    }

    // One attack body, started with the hero at d on the right (after the engine's draw or the shared roll
    // given, when not 0): its parameter and the tag of body part 0 from the start, still on just before its
    // waits (length) are over, idle just after, the decision back only after the 3 s recovery.
    struct AttackCase
    {
        const char* type;
        float d;
        int32_t draw, roll;
        const char* on;
        const char* tag;
        double length;
    };
    template <size_t N>
    void ExpectAttacks(const AttackCase (&cases)[N])
    {
        for (const AttackCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " " + c.on);
            Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
            Seeded(c.draw, c.roll);
            Frame();
            EXPECT_EQ(OnParameterOfAll(self), c.on);
            EXPECT_EQ(PartTag(), c.tag);
            EXPECT_TRUE(self->isAttacking);
            RunFor(c.length - 0.08);
            EXPECT_EQ(OnParameterOfAll(self), c.on);
            RunFor(0.16);
            EXPECT_EQ(OnParameterOfAll(self), "Idle");
            EXPECT_TRUE(self->isAttacking);
            // The hero leaves the sight: once the recovery is over nothing new starts.
            m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(1000.0f, 0.0f, 0.0f));
            RunFor(2.76);
            EXPECT_TRUE(self->isAttacking);
            RunFor(0.32);
            EXPECT_FALSE(self->isAttacking);
            EXPECT_EQ(PartTag(), c.tag);
            m_Enemy->Deactivate(kNormalDeactivate);
        }
    }
    // The enemies' sounds sounding or waiting now, each "name@delay" (the delay it was scheduled with, two
    // decimals), sorted, apart by blanks.
    std::string Heard() const
    {
        std::vector<std::string> heard;
        for (const char* name : {"enemy_attack", "enemy_attack2", "enemy_follow_up", "charge", "enemy_dash", "enemy_stomp"})
            for (float delay : m_Sounds.Delays(name))
            {
                char text[64];
                std::snprintf(text, sizeof text, "%s@%.2f", name, delay);
                heard.push_back(text);
            }
        std::sort(heard.begin(), heard.end());
        std::string joined;
        for (const std::string& one : heard)
            joined += (joined.empty() ? "" : " ") + one;
        return joined;
    }
    // One attack's sounds, started with the hero at d on the right (after the draw or roll given): those it
    // schedules at its start, and (midAt > 0) all it has scheduled once its second part has begun at midAt s.
    struct SoundCase
    {
        const char* type;
        float d;
        int32_t draw, roll;
        const char* atStart;
        double midAt;
        const char* afterMid;
    };
    template <size_t N>
    void ExpectSounds(const SoundCase (&cases)[N])
    {
        for (const SoundCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.type) + " d " + std::to_string(c.d));
            Call_Game_SoundManager_StopAllSfx();
            Game_EnemyBase_t* self = Placed(c.type, 0.0f, c.d, 50.0f);
            EXPECT_EQ(Heard(), "");
            Seeded(c.draw, c.roll);
            Frame();
            EXPECT_TRUE(self->isAttacking);
            EXPECT_EQ(Heard(), c.atStart);
            if (c.midAt > 0)
            {
                RunFor(c.midAt - 0.06);
                EXPECT_EQ(Heard(), c.atStart);
                RunFor(0.12);
                EXPECT_EQ(Heard(), c.afterMid);
            }
            m_Enemy->Deactivate(kNormalDeactivate);
        }
    }
    // A seed whose first draw of the engine's generator from 1 to 9 is the one asked for.
    static int32_t SeedDrawing(int32_t draw)
    {
        for (int32_t seed = 1; seed < 200000; ++seed)
        {
            Call_Game_RandomSources_SeedAll_Int32(seed);
            if (Call_VornaEngine_Random_Range_Int32_Int32(1, 10) == draw)
            {
                Call_Game_RandomSources_SeedAll_Int32(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no seed draws " << draw;
        return 0;
    }
    // The engine's draw (EnemyType28) or the shared roll (EnemyType29) the next decision gets, where given.
    static void Seeded(int32_t draw, int32_t roll)
    {
        if (draw > 0)
            SeedDrawing(draw);
        if (roll > 0)
            SeedRolling(roll);
    }

    // An enemy of the type at 0 facing a hero 40 to its left or right (out of its sight of 5), killed by Die
    // (sent by name) or by a strike of 200: dead, the death parameter alone on.
    void KilledFacing(const char* type, bool heroLeft, bool byDie)
    {
        Game_EnemyBase_t* self = Placed(type, 0.0f, heroLeft ? -40.0f : 40.0f, 5.0f);
        Frame();
        ASSERT_EQ(Flipped(self), !heroLeft);
        if (byDie)
            Call_VornaEngine_GameObject_SendMessage_String(self->selfObject, S("Die"));
        else
        {
            self->baseDamage = 200;
            Touch(self, "HeroStrike");
        }
        EXPECT_TRUE(self->isDead);
        EXPECT_EQ(OnParameterOfAll(self), "Death");
    }
    // Two boss-tagged objects between the enemy at 0 and a hero on its right, 1 and 2 from it: the enemy is
    // blocked while the game state's flag A is on.
    void Blockers()
    {
        Call_Game_GameState_set_FlagA_Boolean(true);
        for (float x : {1.0f, 2.0f})
        {
            GameObject& other = NewGameObject();
            other.SetName(("Blocker" + std::to_string(x)).c_str());
            Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(&other), S("Boss"));
            other.GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        }
    }
};

} // namespace enemy_family_a_tests
