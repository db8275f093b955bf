// What the versus AI hero's tests (AiHeroTests.cpp, AiHeroPilotTests.cpp) share: a battle made in the test
// with the AI hero as the stage director makes it, on a new game on the shipped tables.
#pragma once

#include "BattleFixture.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "tests/Runtime/Animator/AnimatorAssetBuilders.h"

namespace ai_hero_tests
{

using game_test::S;
using game_test::Utf8;

class AiHeroTest : public MenuScreenTest, protected BattleWorld::Host
{
protected:
    // The battle objects' helpers (the AI hero and its hitbox are this fixture's own: m_Hero, m_Hitbox below).
    VORNA_BATTLE_WORLD_HELPERS
    VORNA_BATTLE_MESSAGE_HELPERS
    VORNA_BATTLE_OBJECTS_HELPERS
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
        // A case may give the body a controller of the hero's states (BodyStates).
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_RuntimeAnimatorController();
        RegisterClass_AnimatorController();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "VersusHero"});
    }
    void TearDown() override
    {
        TearDownBattle();
        for (Object* asset : m_BodyAssets)
            DestroyObjectImmediate(asset, true);
        m_BodyAssets.clear();
        Call_VornaEngine_Time_set_timeScale_Single(1.0f);
        Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(0, 0, 0, 0);
        MenuScreenTest::TearDown();
    }

    // The battle's UI and camera, the battle manager with its director (the waves not run), and the AI hero
    // as the director makes it: its body with the Animator, sprite rig and hitbox, the jump mover, then the
    // hero, at (28, 0, 0.2). One frame runs the start-ups; the bounds are then -4 and 40.
    Game_HeroTypeD_t* Battle(int32_t skill1 = 1, int32_t skill2 = 2, int32_t skill3 = 3, int32_t skill4 = 999)
    {
        Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(skill1, skill2, skill3, skill4);
        PutHeroEffects();
        m_Ui = &BattleUi();
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Manager = &manager;
        {
            LogCapture quiet; // the director's shared pools have no prefabs here
            m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));
        }
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);
        m_Director->leftBound = -4.0f;
        m_Director->rightBound = 40.0f;
        m_Hero = AiHeroObject(28.0f, &m_Rival, &m_Hitbox);
        Frame();
        return m_Hero;
    }
    // Frames of 0.02 s; with BodyStates given, the body's animator steps with them (the fixture's frames do not
    // update animators).
    void RunFor(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
        {
            Frame();
            if (!m_BodyAssets.empty())
                Call_VornaEngine_Animator_Update_Single(m_Hero->bodyAnimator, 0.02f);
        }
    }
    // The body's Animator given a controller with the states the AI hero cross-fades to and its bools, each
    // state playing a still clip of 1 s with no transitions: a pose the hero takes is kept until it takes
    // another (as a strike's pose outlasts the strike in the game's controller, which leaves it at 95 % of
    // its clip). Idle is the default.
    void BodyStates()
    {
        static constexpr const char* kStates[] = {"Idle", "RunAttack", "Attack1", "Attack2", "Attack3", "Skill"};
        const std::vector<GenericBinding> position = {{kinetra::HashName("Rig"), 1, 0, 4, 0, 0}};
        const float still[] = {0, 0, 0, 0, 0, 0};
        AnimationClip* clips[std::size(kStates)];
        for (AnimationClip*& clip : clips)
        {
            clip = animator_scene::MakeDenseClip(3, still, 6, {}, position, 1.0f);
            m_BodyAssets.push_back(clip);
        }
        AnimatorController* controller = animator_scene::MakeStateSetController(
            clips, {kStates[0], kStates[1], kStates[2], kStates[3], kStates[4], kStates[5]},
            {"Idle", "Walk", "Run", "Dashing", "Frozen", "FacingLeft"});
        m_BodyAssets.push_back(controller);
        auto* animator = ScriptingObjectToNative<Animator>(reinterpret_cast<ScriptingObjectPtr>(m_Hero->bodyAnimator));
        ASSERT_NE(animator, nullptr);
        animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
        animator->AwakeAfterLoad(0);
    }
    bool InBodyState(const char* state) { return Call_Game_HeroTypeD_IsInAnimatorState_String(m_Hero, S(state)); }
    static GameObject* Unwrap(void* wrapper) { return wrapper == nullptr ? nullptr : ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(wrapper)); }
    Vector3f At() const { return m_Rival->GetTransformPtr()->GetLocalPosition(); }
    void Place(float x, float y = 0.0f) { m_Rival->GetTransformPtr()->SetLocalPosition(Vector3f(x, y, 0.2f)); }
    void Face(bool left) { m_Hero->bodySprite->Flip = left; }
    bool FacesLeft() const { return m_Hero->bodySprite->Flip; }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Hero, S(coroutine)); }
    void Effect(int kind) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(m_Hero, S("ShowHitEffect"), game::BoxInt(kind)); }
    static bool Shown(VornaEngine_GameObject_t* effect)
    {
        Transform* t = Unwrap(effect)->GetTransformPtr()->Find("Visual");
        return t != nullptr && t->GetGameObjectPtr()->IsActive();
    }
    static bool OnBody(VornaEngine_GameObject_t* effect, GameObject& body) { return Unwrap(effect)->GetTransformPtr()->GetParent() == body.GetTransformPtr(); }
    // The attack request with its latch released first (the latch opens on its own 0.2 s cadence).
    void Request()
    {
        m_Hero->attackRequestLatch = false;
        Call_Game_HeroTypeD_RequestAttack(m_Hero);
    }

    Game_HeroTypeD_t* m_Hero = nullptr;
    GameObject* m_Ui = nullptr;
    GameObject* m_Rival = nullptr;
    GameObject* m_Manager = nullptr;
    GameObject* m_Hitbox = nullptr;
    std::vector<Object*> m_BodyAssets;
};

} // namespace ai_hero_tests
