// The family-A enemies' battle fixture: the battle manager with the screen, the director and the player's object, and
// enemy prefabs built as the sample data's enemies are (the name label, the body with its mirror, Animator
// and two sprites, the bar with its fill, the death effect and one body part), set up on the shipped
// tables at enemy level 1. Frames are 0.02 s of the virtual clock.
#pragma once

#include <cctype>
#include <cmath>

#include "MenuScreenFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

namespace enemy_test
{

using game_test::S;
using game_test::Utf8;

class EnemyBattleTest : public MenuScreenTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuScreenTest::RegisterExtraClasses();
        RegisterClass_Rigidbody();
        RegisterClass_BoxCollider();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        RegisterTag(kFirstUserTag + 1, "Enemy");
        RegisterTag(kFirstUserTag + 2, "Boss");
        RegisterTag(kFirstUserTag + 3, "Drop");
        RegisterTag(kFirstUserTag + 4, "Dead");
        RegisterTag(kFirstUserTag + 5, "HitPoint");
        Call_Game_RandomSources_SeedAll_Int32(11);
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_FlagC_Boolean(false);
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_StageTier_Int32(1);
        m_LevelBefore = Statics_Game_EnemyLevelState()->currentEnemyLevel;
        Statics_Game_EnemyLevelState()->currentEnemyLevel = 1;
        for (const char* path : {"effects/Stun", "effects/CoinDrop", "effects/ItemDrop"})
            PutPrefab(path);
    }
    void TearDown() override
    {
        // The numbers' spawner the hits made goes with the test, so the next one makes its own.
        Game_DamagePopupSpawner_t*& spawner = Statics_Game_DamagePopupSpawner()->s_Instance;
        if (spawner != nullptr && Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(spawner)))
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(
                reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(spawner))));
        spawner = nullptr;
        Statics_Game_EnemyLevelState()->currentEnemyLevel = m_LevelBefore;
        Call_Game_GameState_set_FlagA_Boolean(false);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.SkillMode"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.SkillLevel"));
        Statics_Game_PlayerStats()->instance = nullptr;
        MenuScreenTest::TearDown();
    }

    void PutPrefab(const char* path)
    {
        GameObject& prefab = NewGameObject();
        prefab.SetName(path);
        prefab.GetTransformPtr()->SetPosition(Vector3f(-1000.0f, -1000.0f, 0.0f));
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->m_Container.erase(key);
        m_Resources->m_Container.emplace(key, PPtr<Object>(&prefab));
    }
    GameObject& Child(GameObject& parent, const char* name, const char* script = nullptr)
    {
        GameObject& child = NewGameObject();
        child.SetName(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        if (script != nullptr)
            AddScript(child, script);
        return child;
    }
    SpriteRenderer& Sprite(GameObject& parent, const char* name, const ColorRGBAf& colour)
    {
        GameObject& holder = Child(parent, name);
        std::string error;
        auto* renderer = static_cast<SpriteRenderer*>(CreateAndAttachComponent(holder, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        renderer->SetColor(colour);
        return *renderer;
    }
    // The battle manager with the screen (and the hero it adds), the director and the player's object.
    void Battle()
    {
        GameObject& manager = NewGameObject();
        manager.SetName("BattleManager");
        m_Screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));
        GameObject& player = NewGameObject();
        player.SetName("Player");
        m_Player = &player;
        m_Screen->playerObject = Wrap<VornaEngine_GameObject_t>(&player);
        m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);
        ASSERT_NE(m_Screen->hero, nullptr);
        // The combo counter that every landed hit counts on.
        GameObject& combo = NewGameObject();
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(combo, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_Screen->hero->comboAnimator = Component<VornaEngine_Animator_t>(combo, zentu::gen::kType_VornaEngine_Animator);
        m_Screen->hero->comboLabel = Wrap<Game_UILabel_t>(AddScript(Child(combo, "Count"), "UILabel"));
        m_Screen->hero->comboBadge = Wrap<VornaEngine_GameObject_t>(&Child(combo, "Badge"));
    }
    // An enemy prefab as the sample data's enemies are built: the name label, the body with its mirror,
    // Animator and two sprites (the outline black, the fill white), the bar with its fill, the death effect
    // and one body part; the set-up runs as the derived type's start runs it.
    // A family type's script (script) sets itself up at its start, on the next frame; its anchor and aim
    // children are there for every type.
    Game_EnemyBase_t* Enemy(int32_t enemyId, const char* script = "EnemyBase")
    {
        GameObject& enemy = NewGameObject();
        enemy.SetName(("Enemy" + std::to_string(m_Made++)).c_str());
        auto* self = Wrap<Game_EnemyBase_t>(AddScript(enemy, script));
        Child(enemy, "NameLabel", "UILabel");
        GameObject& body = Child(enemy, "Body", "SpriteRigController");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_Outline = &Sprite(body, "Outline", ColorRGBAf(0, 0, 0, 1));
        m_Fill = &Sprite(body, "Fill", ColorRGBAf(1, 1, 1, 1));
        GameObject& bar = Child(enemy, "HpBar");
        Child(bar, "Fill", "AtlasSprite");
        Child(enemy, "DeathEffect");
        GameObject& part = Child(enemy, "Part");
        part.Deactivate(kNormalDeactivate);
        self->bodyParts = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 1);
        game::At<VornaEngine_GameObject_t*>(self->bodyParts, 0) = Wrap<VornaEngine_GameObject_t>(&part);
        m_Part = &part;
        self->enemyId = enemyId;
        self->selfObject = Wrap<VornaEngine_GameObject_t>(&enemy);
        m_Enemy = &enemy;
        m_Body = &body;
        for (const char* anchor : {"TopAnchor", "DamageAnchor", "AimAnchor", "AimA", "AimB"})
            Child(enemy, anchor);
        Child(body, "HitAnchor");
        PrepareBody(body);
        if (std::string(script) == "EnemyBase")
            Call_Game_EnemyBase_Setup(self);
        return self;
    }
    // A ready enemy of the slime row with the hero's damage fixed and no critical hits.
    Game_EnemyBase_t* Slime(int64_t damage)
    {
        Battle();
        Game_EnemyBase_t* self = Enemy(1);
        self->baseDamage = damage;
        self->critChance = 0;
        return self;
    }
    void RunFor(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i)
            Frame();
    }
    static float Fill(Game_EnemyBase_t* self) { return Call_Game_AtlasSprite_get_fillAmount(self->hpBarFill); }
    static std::string Tag(Game_EnemyBase_t* self) { return Utf8(Call_VornaEngine_GameObject_get_tag(self->selfObject)); }
    static int CountNamed(const char* name)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        int found = 0;
        for (Object* object : objects)
            found += std::string(name) == object->GetName() ? 1 : 0;
        return found;
    }

    // The body before the set-up (the family's tests give its Animator a controller).
    virtual void PrepareBody(GameObject&) {}

    Game_BattleScreenController_t* m_Screen = nullptr;
    GameObject* m_Body = nullptr;
    GameObject* m_Player = nullptr;
    Game_StageDirector_t* m_Director = nullptr;
    GameObject* m_Enemy = nullptr;
    GameObject* m_Part = nullptr;
    SpriteRenderer* m_Outline = nullptr;
    SpriteRenderer* m_Fill = nullptr;
    int m_Made = 0;
    int32_t m_LevelBefore = 0;
};

} // namespace enemy_test
