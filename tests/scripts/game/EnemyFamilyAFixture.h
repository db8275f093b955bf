// The family-A enemies' test fixture: a battle made in the test on the shipped slime row, with a body
// Animator whose controller has the family's bool parameters and the hit state; enemies placed at x with the
// hero at a distance, their parameters, tags and running coroutines read back, contacts made by name.
#pragma once

#include <set>

#include "EnemyFixture.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "tests/Runtime/Animator/AnimatorAssetBuilders.h"

namespace enemy_family_a_tests
{

using game_test::S;
using game_test::Utf8;

inline constexpr const char* kParameters[] = {"Idle", "Walk", "Attack1", "Attack2", "Attack3", "Death"};

class EnemyFamilyATest : public MenuScreenTest
{
protected:
    VORNA_ENEMY_HELPERS
    void RegisterExtraClasses() override
    {
        RegisterEnemyClasses();
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_RuntimeAnimatorController();
        RegisterClass_AnimatorController();
        RegisterClass_ParticleSystem();
    }
    void SetUp() override
    {
        SetUpEnemies();
        MakeController();
        Battle();
        m_Screen->enemiesActive = true;
        m_Director->leftBound = -100.0f;
        m_Director->rightBound = 100.0f;
    }
    void TearDown() override
    {
        // The enemies' moves launched on enemies that a case switched off are never taken up by their
        // objects; they leave the tween registry with the test.
        if (System_Collections_ArrayList_t* registry = Statics_Game_TweenDriver()->registry)
            Call_System_Collections_ArrayList_Clear(registry);
        TearDownEnemies();
        for (Object* asset : m_Assets)
            DestroyObjectImmediate(asset, true);
        m_Assets.clear();
    }
    // A seed of the shared generator whose first per-mille roll is the one asked for.
    static int32_t SeedRolling(int32_t roll)
    {
        for (int32_t seed = 1; seed < 200000; ++seed)
        {
            Call_Game_RandomSources_SeedAll_Int32(seed);
            if (Call_Game_EnemyBase_RollPermille() == roll)
            {
                Call_Game_RandomSources_SeedAll_Int32(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no seed rolls " << roll;
        return 0;
    }
    // The angle about z of a part's local rotation, in degrees from 0 to 360.
    static float AngleZ(Game_EnemyBase_t*, VornaEngine_GameObject_t* part)
    {
        const VornaEngine_Quaternion_t q = Call_VornaEngine_Transform_get_localRotation(Call_VornaEngine_GameObject_get_transform(part));
        float degrees = 2.0f * std::atan2(q.z, q.w) * 57.29578f;
        while (degrees < -0.01f)
            degrees += 360.0f;
        while (degrees >= 359.99f)
            degrees -= 360.0f;
        return degrees;
    }
    static bool Flipped(Game_EnemyBase_t* self) { return reinterpret_cast<Game_SpriteRigController_t*>(self->mirror)->Flip; }

    // One layer with the states Idle (the default), Hit and Land, and the family's bool parameters.
    void MakeController()
    {
        const std::vector<GenericBinding> position = {{kinetra::HashName("Rig"), 1, 0, 4, 0, 0}};
        const float still[] = {0, 0, 0, 0, 0, 0};
        AnimationClip* clips[3] = {animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f),
                                   animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f),
                                   animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f)};
        m_Controller = animator_scene::MakeStateSetController(clips, {"Idle", "Hit", "Land"}, {"Idle", "Walk", "Attack1", "Attack2", "Attack3", "Death", "Attack4"});
        m_Assets = {m_Controller, clips[0], clips[1], clips[2]};
    }
    virtual void PrepareBody(GameObject& body)
    {
        Child(body, "Rig");
        for (const char* child : {"SlashAnchor", "LeapAnchor", "BodyAnchor", "LeapEffectLeft", "LeapEffectRight"})
            Child(body, child);
        auto* animator = static_cast<Animator*>(body.QueryComponentExactClassID(Animator::kClassID));
        ASSERT_NE(animator, nullptr);
        animator->m_Controller = PPtr<RuntimeAnimatorController>(m_Controller);
        animator->AwakeAfterLoad(0);
    }

    // An enemy of the type at x, started (its set-up on the first frame, with the hero far away: 1000 to the
    // right, or to the left for the types that act on a hero at any distance on their right), then with the
    // hero at heroX and the chase range given.
    Game_EnemyBase_t* Placed(const char* type, float x, float heroX, float sight)
    {
        const float away = std::string(type) == "EnemyType5" ? -1000.0f : 1000.0f;
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(x + away, 0.0f, 0.0f));
        Game_EnemyBase_t* self = Enemy(1, type);
        Frame();
        // The label and the bar put the enemy under a UI root of their own; the battle's enemies stand in
        // the stage's unscaled space, so it goes back to the top, where its local x is its world x.
        m_Enemy->GetTransformPtr()->SetParent(nullptr);
        m_Enemy->GetTransformPtr()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        m_Enemy->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        EXPECT_EQ(self->maxHp, 150);
        self->baseDamage = 7;
        self->critChance = 0;
        self->sightRange = sight;
        m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(heroX, 0.0f, 0.0f));
        return self;
    }
    // The first decision of an enemy of the type at 0 with the hero at heroX and the chase range given: the
    // parameter it shows (on: an attack's, "Walk" for the chase, "" for nothing), isAttacking exactly for an
    // attack, the chase flag and the distance; the enemy is switched off after (its facing can still be read).
    Game_EnemyBase_t* ExpectFirstDecision(const char* type, float heroX, float sight, const std::string& on, bool chasing)
    {
        Game_EnemyBase_t* self = Placed(type, 0.0f, heroX, sight);
        Frame();
        EXPECT_EQ(OnParameter(self), on);
        EXPECT_EQ(self->isAttacking, on.rfind("Attack", 0) == 0);
        EXPECT_EQ(self->isChasing, chasing);
        EXPECT_FLOAT_EQ(self->heroDistance, std::fabs(heroX));
        m_Enemy->Deactivate(kNormalDeactivate);
        return self;
    }
    static bool Parameter(Game_EnemyBase_t* self, const char* name) { return Call_VornaEngine_Animator_GetBool_String(self->animator, S(name)); }
    // The one bool parameter that is on, or "" (none) or "several".
    static std::string OnParameter(Game_EnemyBase_t* self)
    {
        std::string on;
        for (const char* name : kParameters)
            if (Parameter(self, name))
                on = on.empty() ? name : "several";
        return on;
    }
    static bool InHitState(Game_EnemyBase_t* self)
    {
        Call_VornaEngine_Animator_Update_Single(self->animator, 0.0f);
        VornaEngine_AnimatorStateInfo_t info = Call_VornaEngine_Animator_GetCurrentAnimatorStateInfo_Int32(self->animator, 0);
        return Call_VornaEngine_AnimatorStateInfo_IsName_String(&info, S("Hit"));
    }
    float X() const { return m_Enemy->GetTransformPtr()->GetLocalPosition().x; }
    std::string PartTag() const { return TagToString(m_Part->GetTag()); }
    // A hero object touching the enemy, reported as the engine reports a trigger contact: the trigger
    // coroutine started under its own name.
    void Touch(Game_EnemyBase_t* self, const char* name)
    {
        GameObject& hitter = NewGameObject();
        hitter.SetName(name);
        std::string error;
        auto* box = CreateAndAttachComponent(hitter, BoxCollider::kClassID, nullptr, nullptr, &error);
        ASSERT_NE(box, nullptr) << error;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, S("OnTriggerEnter"), reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_Collider_t>(box)));
    }
    // The enumerators the enemy's running coroutines step.
    std::vector<ScriptingObjectPtr> Running() const
    {
        std::vector<ScriptingObjectPtr> found;
        auto* behaviour = static_cast<MonoBehaviour*>(m_Enemy->QueryComponentExactClassID(MonoBehaviour::kClassID));
        for (Coroutine* c = behaviour->GetFirstCoroutine(); c != nullptr; c = c->next)
            found.push_back(c->enumerator);
        return found;
    }

    AnimatorController* m_Controller = nullptr;
    std::vector<Object*> m_Assets;
};


} // namespace enemy_family_a_tests
