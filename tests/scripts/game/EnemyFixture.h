// What the enemy families' tests share: the battle's tags, the story-mode game state at enemy level 1, the
// effect prefabs under their resource paths, the battle manager with its screen, director and hero, the
// prefab builders (children, sprites, an enemy built as the sample data's enemies are) and the clean-up of the
// numbers' spawner. Frames are 0.02 s.
#pragma once

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

// The enemies' helpers on the scene flow's started game (its set-up, tear-down and classes with the enemies'
// own: SetUpEnemies, TearDownEnemies, RegisterEnemyClasses, for a fixture's own), the battle, the enemies'
// prefabs, and the checks the families share. A fixture holding them declares PrepareBody, the body before
// the set-up (the family's tests give its Animator a controller).
#define VORNA_ENEMY_HELPERS                                                                                            \
    void RegisterEnemyClasses()                                                                                        \
    {                                                                                                                  \
        MenuScreenTest::RegisterExtraClasses();                                                                        \
        RegisterClass_Rigidbody();                                                                                     \
    }                                                                                                                  \
    void SetUpEnemies()                                                                                                \
    {                                                                                                                  \
        MenuScreenTest::SetUp();                                                                                       \
        int tag = kFirstUserTag + 1;                                                                                   \
        for (const char* name : {"Enemy", "Boss", "Drop", "Dead", "HitPoint", "Hero", "EnemyAttack", "EnemyAttack2"})  \
            RegisterTag(tag++, name);                                                                                  \
        Call_Game_GameState_set_FlagA_Boolean(false);                                                                  \
        Call_Game_GameState_set_FlagB_Boolean(false);                                                                  \
        Call_Game_GameState_set_FlagC_Boolean(false);                                                                  \
        Call_Game_GameState_set_CurrentStage_Int32(101);                                                               \
        Call_Game_GameState_set_StageTier_Int32(1);                                                                    \
        m_LevelBefore = Statics_Game_EnemyLevelState()->currentEnemyLevel;                                             \
        Statics_Game_EnemyLevelState()->currentEnemyLevel = 1;                                                         \
        for (const char* path : {"effects/Stun", "effects/CoinDrop", "effects/ItemDrop"})                              \
            PutPrefab(path);                                                                                           \
        Call_Game_RandomSources_SeedAll_Int32(11);                                                                     \
    }                                                                                                                  \
    void TearDownEnemies()                                                                                             \
    {                                                                                                                  \
        /* The numbers' spawner the hits made goes with the test, so the next one makes its own. */                    \
        Game_DamagePopupSpawner_t*& spawner = Statics_Game_DamagePopupSpawner()->s_Instance;                           \
        if (spawner != nullptr && Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(spawner))) \
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(                                               \
                reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(spawner)))); \
        spawner = nullptr;                                                                                             \
        Statics_Game_EnemyLevelState()->currentEnemyLevel = m_LevelBefore;                                             \
        Call_Game_GameState_set_FlagA_Boolean(false);                                                                  \
        Call_Game_GameState_set_FlagB_Boolean(false);                                                                  \
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.SkillMode"));                               \
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.SkillLevel"));                              \
        Statics_Game_PlayerStats()->instance = nullptr;                                                                \
        MenuScreenTest::TearDown();                                                                                    \
        /* The enemies' bars and the battle's UI leave their panels and roots in the toolkit's class-wide */           \
        /* lists; a later test that walks every panel would find them. */                                              \
        Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);                      \
        Call_System_Collections_Generic_List_1_Game_Root_Clear(Statics_Game_Root()->allRoots);                         \
    }                                                                                                                  \
                                                                                                                       \
    void PutPrefab(const char* path)                                                                                   \
    {                                                                                                                  \
        GameObject& prefab = NewGameObject();                                                                          \
        prefab.SetName(path);                                                                                          \
        prefab.GetTransformPtr()->SetPosition(Vector3f(-1000.0f, -1000.0f, 0.0f));                                     \
        std::string key = path;                                                                                        \
        for (char& c : key)                                                                                            \
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));                                        \
        m_Resources->m_Container.erase(key);                                                                           \
        m_Resources->m_Container.emplace(key, PPtr<Object>(&prefab));                                                  \
    }                                                                                                                  \
    GameObject& Child(GameObject& parent, const char* name, const char* script = nullptr)                              \
    {                                                                                                                  \
        GameObject& child = NewGameObject();                                                                           \
        child.SetName(name);                                                                                           \
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());                                                  \
        if (script != nullptr)                                                                                         \
            AddScript(child, script);                                                                                  \
        return child;                                                                                                  \
    }                                                                                                                  \
    SpriteRenderer& Sprite(GameObject& parent, const char* name, const ColorRGBAf& colour)                             \
    {                                                                                                                  \
        GameObject& holder = Child(parent, name);                                                                      \
        std::string error;                                                                                             \
        auto* renderer = static_cast<SpriteRenderer*>(CreateAndAttachComponent(holder, SpriteRenderer::kClassID, nullptr, nullptr, &error)); \
        EXPECT_NE(renderer, nullptr) << error;                                                                         \
        renderer->SetColor(colour);                                                                                    \
        return *renderer;                                                                                              \
    }                                                                                                                  \
    /* The battle manager with the screen (and the hero it adds), the director (switched off) and the */               \
    /* player's object, with the combo counter that every landed hit counts on. */                                     \
    void Battle()                                                                                                      \
    {                                                                                                                  \
        GameObject& manager = NewGameObject();                                                                         \
        manager.SetName("BattleManager");                                                                              \
        m_Screen = Wrap<Game_BattleScreenController_t>(AddScript(manager, "BattleScreenController"));                  \
        m_Player = &NewGameObject();                                                                                   \
        m_Player->SetName("Player");                                                                                   \
        AddEquippedItemSlots(*m_Player);                                                                               \
        m_Screen->playerObject = Wrap<VornaEngine_GameObject_t>(m_Player);                                             \
        m_Director = Wrap<Game_StageDirector_t>(AddScript(manager, "StageDirector"));                                  \
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Director, false);                                             \
        ASSERT_NE(m_Screen->hero, nullptr);                                                                            \
        /* The hero here is the battle's target, not a player: without its body, knob and sprites its frame */         \
        /* would stop on the first of them every frame, so its own update stays off. */                                \
        Call_VornaEngine_Behaviour_set_enabled_Boolean(m_Screen->hero, false);                                         \
        GameObject& combo = NewGameObject();                                                                           \
        std::string error;                                                                                             \
        EXPECT_NE(CreateAndAttachComponent(combo, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;    \
        m_Screen->hero->comboAnimator = Component<VornaEngine_Animator_t>(combo, zentu::gen::kType_VornaEngine_Animator); \
        m_Screen->hero->comboLabel = Wrap<Game_UILabel_t>(AddScript(Child(combo, "Count"), "UILabel"));                \
        m_Screen->hero->comboBadge = Wrap<VornaEngine_GameObject_t>(&Child(combo, "Badge"));                           \
    }                                                                                                                  \
    /* An enemy prefab as the sample data's enemies are built: the name label, the body with its mirror, */            \
    /* Animator and two sprites (the outline black, the fill white), the bar with its fill, the death effect */        \
    /* and one body part; the set-up runs as the derived type's start runs it. */                                      \
    /* A family type's script (script) sets itself up at its start, on the next frame; its anchor and aim */           \
    /* children are there for every type. */                                                                           \
    Game_EnemyBase_t* Enemy(int32_t enemyId, const char* script = "EnemyBase")                                         \
    {                                                                                                                  \
        GameObject& enemy = NewGameObject();                                                                           \
        enemy.SetName(("Enemy" + std::to_string(m_Made++)).c_str());                                                   \
        auto* self = Wrap<Game_EnemyBase_t>(AddScript(enemy, script));                                                 \
        Child(enemy, "NameLabel", "UILabel");                                                                          \
        GameObject& body = Child(enemy, "Body", "SpriteRigController");                                                \
        std::string error;                                                                                             \
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;     \
        m_Outline = &Sprite(body, "Outline", ColorRGBAf(0, 0, 0, 1));                                                  \
        m_Fill = &Sprite(body, "Fill", ColorRGBAf(1, 1, 1, 1));                                                        \
        GameObject& bar = Child(enemy, "HpBar");                                                                       \
        Child(bar, "Fill", "AtlasSprite");                                                                             \
        Child(enemy, "DeathEffect");                                                                                   \
        GameObject& part = Child(enemy, "Part");                                                                       \
        part.Deactivate(kNormalDeactivate);                                                                            \
        self->bodyParts = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 1);                                 \
        game::At<VornaEngine_GameObject_t*>(self->bodyParts, 0) = Wrap<VornaEngine_GameObject_t>(&part);               \
        m_Part = &part;                                                                                                \
        self->enemyId = enemyId;                                                                                       \
        self->selfObject = Wrap<VornaEngine_GameObject_t>(&enemy);                                                     \
        m_Enemy = &enemy;                                                                                              \
        m_Body = &body;                                                                                                \
        for (const char* anchor : {"TopAnchor", "DamageAnchor", "AimAnchor", "AimA", "AimB"})                          \
        {                                                                                                              \
            GameObject& made = Child(enemy, anchor);                                                                   \
            /* The prefabs name their damage anchor; without it each hit's floating number raised. */                  \
            if (std::string(anchor) == "DamageAnchor")                                                                 \
                self->damageAnchor = Wrap<VornaEngine_Transform_t>(made.GetTransformPtr());                            \
        }                                                                                                              \
        GameObject& hitAnchor = Child(body, "HitAnchor");                                                              \
        /* EnemyType22's prefab names the body's hit anchor as its damage numbers' anchor. */                          \
        if (std::string(script) == "EnemyType22")                                                                      \
            reinterpret_cast<Game_EnemyType22_t*>(self)->presetDamageAnchor = Wrap<VornaEngine_Transform_t>(hitAnchor.GetTransformPtr()); \
        PrepareBody(body);                                                                                             \
        if (std::string(script) == "EnemyBase")                                                                        \
            Call_Game_EnemyBase_Setup(self);                                                                           \
        return self;                                                                                                   \
    }                                                                                                                  \
    /* A ready enemy of the slime row with the hero's damage fixed and no critical hits. */                            \
    Game_EnemyBase_t* Slime(int64_t damage)                                                                            \
    {                                                                                                                  \
        Battle();                                                                                                      \
        Game_EnemyBase_t* self = Enemy(1);                                                                             \
        self->baseDamage = damage;                                                                                     \
        self->critChance = 0;                                                                                          \
        return self;                                                                                                   \
    }                                                                                                                  \
    void RunFor(double seconds)                                                                                        \
    {                                                                                                                  \
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i)                                               \
            Frame();                                                                                                   \
    }                                                                                                                  \
    /* The hero's damage of the plain hits and the skills', and the enemy's hit points, in the damage rules. */        \
    static constexpr int64_t kHeroDamage = 7;                                                                          \
    static constexpr int64_t kSkillDamage = 100;                                                                       \
    static constexpr int64_t kEnemyHitPoints = 1000;                                                                   \
    /* The popup styles of the damage numbers: the plain style of a dealt hit, none for a hit that deals nothing. */   \
    static constexpr int32_t kPlainNumberStyle = 20;                                                                   \
    static constexpr int32_t kNoNumberStyle = 0;                                                                       \
    /* One hit of the damage rules both families share: the hitter, the hero's damage, guard, strong guard */          \
    /* and boost, the heavy-hit multiplier, the skill mode and level, and what the hit deals and shows. */             \
    struct DamageCase                                                                                                  \
    {                                                                                                                  \
        const char* name;                                                                                              \
        int64_t damage = kHeroDamage;                                                                                  \
        bool guard = false, strongGuard = false, boost = false;                                                        \
        float heavy = 0.0f;                                                                                            \
        int mode = 0, level = 0;                                                                                       \
        int64_t dealt = 0;                                                                                             \
        const char* text = "";                                                                                         \
        int32_t style = kPlainNumberStyle;                                                                             \
    };                                                                                                                 \
    /* Every damage rule on the hero's damage (the skills' for the skills), worked out by hand, run through the */     \
    /* family's hit intake `takeHit` (true when it took the hit) on an enemy of kEnemyHitPoints. */                    \
    template <typename Enemy, typename TakeHit>                                                                        \
    void ExpectDamageRules(Enemy* enemy, TakeHit takeHit)                                                              \
    {                                                                                                                  \
        static const DamageCase cases[] = {                                                                            \
            {.name = "HeroStrike", .dealt = 7, .text = "-7"},                                                          \
            {.name = "HeroAirFollowUp", .dealt = 14, .text = "*14"},                                                   \
            {.name = "HeroStandingStrike", .dealt = 17, .text = "*17"},                                                \
            {.name = "HeroDash", .dealt = 0, .text = "", .style = kNoNumberStyle},                                     \
            /* The guard rewrites the stun hit's empty number with its prefix and 0. */                                \
            {.name = "HeroDash", .guard = true, .dealt = 0, .text = "~0", .style = kNoNumberStyle},                    \
            {.name = "HeavyHit", .heavy = 3.0f, .dealt = 21, .text = "#21"},                                           \
            {.name = "HeroStrike", .guard = true, .dealt = 4, .text = "~4"},                                           \
            {.name = "HeroStrike", .guard = true, .strongGuard = true, .dealt = 3, .text = "~3"},                      \
            {.name = "HeroStrike", .guard = true, .strongGuard = true, .boost = true, .dealt = 6, .text = "^6"},       \
            {.name = "HeroAirFollowUp", .boost = true, .dealt = 28, .text = "^28"},                                    \
            {.name = "ChargedShot", .dealt = 10, .text = "-10"},                                                       \
            {.name = "CompanionShot", .dealt = 7, .text = "-7"},                                                       \
            {.name = "HeroSkillRain", .damage = kSkillDamage, .dealt = 2, .text = "$2"},                               \
            {.name = "HeroSkillRain", .damage = kSkillDamage, .mode = 1, .dealt = 8, .text = "$8"},                    \
            /* 10 x 0.01 + 0.02 is just below 0.12 in single precision: 11. */                                         \
            {.name = "HeroSkillRain", .damage = kSkillDamage, .level = 10, .dealt = 11, .text = "$11"},                \
            {.name = "HeroSkillSlash", .damage = kSkillDamage, .mode = 1, .dealt = 120, .text = "$120"},               \
            {.name = "HeroSkillSlash", .damage = kSkillDamage, .dealt = 30, .text = "$30"},                            \
            {.name = "HeroSkillSlash", .damage = kSkillDamage, .mode = 2, .dealt = 100, .text = "$100"},               \
            {.name = "HeroSkill", .damage = kSkillDamage, .dealt = 100, .text = "$100"},                               \
        };                                                                                                             \
        Game_HeroBase_t* hero = m_Screen->hero;                                                                        \
        ASSERT_NE(hero->guardState, nullptr);                                                                          \
        for (const DamageCase& c : cases)                                                                              \
        {                                                                                                              \
            SCOPED_TRACE(std::string(c.name) + " guard " + std::to_string(c.guard) + " strong " + std::to_string(c.strongGuard) + " boost " + \
                         std::to_string(c.boost) + " mode " + std::to_string(c.mode) + " level " + std::to_string(c.level)); \
            enemy->hp = kEnemyHitPoints;                                                                               \
            enemy->baseDamage = c.damage;                                                                              \
            enemy->damageTextStyle = 0;                                                                                \
            hero->guardState->guardOn = c.guard;                                                                       \
            hero->guardState->strongGuard = c.strongGuard;                                                             \
            hero->doubleDamage = c.boost;                                                                              \
            m_Screen->heroSkillMultiplier = c.heavy;                                                                   \
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("battle.SkillMode"), c.mode);                \
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("battle.SkillLevel"), c.level);              \
            ASSERT_TRUE(takeHit(enemy, game_test::S(c.name)));                                                         \
            EXPECT_EQ(enemy->pendingDamage, c.dealt);                                                                  \
            EXPECT_EQ(enemy->hp, kEnemyHitPoints - c.dealt);                                                           \
            EXPECT_EQ(game_test::Utf8(enemy->damageText), c.text);                                                     \
            EXPECT_EQ(enemy->damageTextStyle, c.style);                                                                \
        }                                                                                                              \
        hero->guardState->guardOn = false;                                                                             \
        hero->guardState->strongGuard = false;                                                                         \
        hero->doubleDamage = false;                                                                                    \
    }                                                                                                                  \
    static float Fill(Game_EnemyBase_t* self) { return Call_Game_AtlasSprite_get_fillAmount(self->hpBarFill); }        \
    static std::string Tag(Game_EnemyBase_t* self) { return game_test::Utf8(Call_VornaEngine_GameObject_get_tag(self->selfObject)); } \
                                                                                                                       \
    Game_BattleScreenController_t* m_Screen = nullptr;                                                                 \
    Game_StageDirector_t* m_Director = nullptr;                                                                        \
    GameObject* m_Player = nullptr;                                                                                    \
    GameObject* m_Enemy = nullptr;                                                                                     \
    GameObject* m_Body = nullptr;                                                                                      \
    GameObject* m_Part = nullptr;                                                                                      \
    SpriteRenderer* m_Outline = nullptr;                                                                               \
    SpriteRenderer* m_Fill = nullptr;                                                                                  \
    int m_Made = 0;                                                                                                    \
    int32_t m_LevelBefore = 0;

// Fixture for enemy tests that need no Animator controller: it expands the shared helper block
// under protected, where the subclass made by each TEST_F can reach it, and forwards the three
// hooks of MenuScreenTest to the block's own functions. The block names MenuScreenTest explicitly,
// so a class that expands it has to derive from that fixture, and it calls PrepareBody, so the
// class has to declare that too. The set-up prepares tags, game state and effect prefabs but no
// battle; a test calls Battle() and then Enemy(), or Slime(), which does both and fixes the
// damage.
class EnemyTest : public MenuScreenTest
{
protected:
    // Battle() fills m_Screen, m_Director and m_Player, which are null until then. Every Enemy()
    // call overwrites m_Enemy, m_Body, m_Part, m_Outline and m_Fill, so these point at the latest
    // enemy; for an earlier one keep the returned pointer. m_Made gives distinct names: Enemy0,
    // Enemy1 and so on. Enemy() runs PrepareBody before Setup, and calls Setup itself only for the
    // plain EnemyBase script. RunFor rounds to whole frames: 0.06 s gives 3, and the added 0.5
    // keeps a quotient just under a whole number from losing a frame.
    VORNA_ENEMY_HELPERS
    virtual void PrepareBody(GameObject&) {}
    // RegisterEnemyClasses calls MenuScreenTest's version by its qualified name, which bypasses
    // virtual dispatch; an unqualified call there would come back to this override and recurse
    // without end. It adds Rigidbody to the classes the menu fixture registers, so a fixture that
    // overrides this hook again should still call RegisterEnemyClasses, or it loses both sets.
    void RegisterExtraClasses() override { RegisterEnemyClasses(); }
    // The base set-up runs first because the later steps work on the started game and put prefabs
    // into m_Resources. Eight tags then take consecutive numbers: "Enemy" gets kFirstUserTag + 1
    // and "EnemyAttack2" kFirstUserTag + 8, so a tag added to the list shifts those after it. The
    // old enemy level is saved before 1 is written; swapping those lines would make the tear-down
    // restore 1. PutPrefab lower-cases the path for its key and erases an entry already there. The
    // fixed seed 11 makes rolls repeat from run to run, and they change if code draws more numbers
    // beforehand.
    void SetUp() override { SetUpEnemies(); }
    // The enemies' own clean-up comes before the base tear-down, as it still calls into the
    // running game. The spawner's static pointer can be non-null after its engine object is gone,
    // so the implicit-bool test decides whether there is anything to destroy, and the pointer is
    // cleared in either case. The two skill keys are deleted because ExpectDamageRules writes them
    // for every case, and stored preferences would otherwise reach later tests. The panel and root
    // lists are emptied last, after the base has taken its scene down. The test framework runs
    // this after a failed assertion too, so the level is restored then as well.
    void TearDown() override { TearDownEnemies(); }
};
