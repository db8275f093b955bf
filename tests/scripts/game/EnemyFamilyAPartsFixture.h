// The family-A fixture with the children and parameters of the later types: the anchors "Body/StrikeAnchor",
// "SwingAnchor", "ClawAnchor" and "Body/ChargeAnchor", the side effects "SideEffectRight"/"SideEffectLeft"
// (inactive), the child "Aura" hidden when a hit kills EnemyType29, and EnemyType18's own bool parameters
// "ClawAttack1" and "ClawAttack2" in the body's controller.
#pragma once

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
