// The family-B enemies' fixture: the shipped level rows and three enemy rows of the test's own (level 1: hit
// points 100, recovery 1.5, speed 2.5, coins 3; enemy 201 "imp": hit-point factor 2, speed 1.2, recovery 1.2,
// coins 3, experience 5, attack range 2.5, sight 9, knock-back 1.5; 202 the same with attack range 4 and the
// kind-state armour; 203 armoured), the battle with its stage bounds, the prefab builder, the hero's place and
// the touch of a hitter. Frames are 0.02 s.
#pragma once

#include <cmath>
#include <string>

#include "EnemyFixture.h"

namespace minor_enemy_tests
{
using Minor = Game_MinorEnemyBase_t;
using game_test::S;
using game_test::Utf8;

// id, kind, model, hit text, -, -, hp, -, experience, coins, speed, -, recovery, attack range, sight,
// knock-back, armour in the kind state, armour, attack tags, -.
constexpr const char* kFamilyBRows = "201,imp,Imp,imp_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                     "202,sprite,Sprite,sprite_hit,1,0,2,1,5,3,1.2,1,1.2,4,9,1.5,yes,no,EnemyAttack,EnemyAttack2,1\n"
                                     "203,shell,Shell,shell_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,yes,EnemyAttack,EnemyAttack2,1\n";

// Three rows of the kinds the types branch on: "Blade", "Spear" and "Hammer" (its attack tag the guard-sensitive one).
constexpr const char* kKindRows = "301,blade,Blade,blade_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                  "302,spear,Spear,spear_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,EnemyAttack,EnemyAttack2,1\n"
                                  "303,hammer,Hammer,hammer_hit,1,0,2,1,5,3,1.2,1,1.2,2.5,9,1.5,no,no,GuardBreak,EnemyAttack2,1\n";

class MinorEnemyTest : public MenuScreenTest
{
protected:
    VORNA_ENEMY_HELPERS
    virtual void PrepareBody(GameObject&) {}
    void RegisterExtraClasses() override { RegisterEnemyClasses(); }
    void TearDown() override { TearDownEnemies(); }
    void SetUp() override
    {
        SetUpEnemies();
        // The family's rows join the table the game start loaded.
        PutText("tables/enemies", std::string("id\n") + kFamilyBRows);
        Call_Game_EnemyTable_Load(Call_Game_EnemyTable_get_Instance());
        Call_Game_RandomSources_SeedAll_Int32(17);
    }
    // The battle of the base fixture, with the stage bounds 0 and 40 and the hero tag on the player's object.
    void FamilyBattle()
    {
        Battle();
        Call_VornaEngine_GameObject_set_tag_String(m_Screen->playerObject, S("Hero"));
        m_Director->leftBound = 0.0f;
        m_Director->rightBound = 40.0f;
    }
    // A family-B prefab as the sample data builds one: the body with its mirror, Animator and two sprites
    // (the outline black), the bar with its fill, the death effect, the coin drop and one body part; its
    // Start runs in the first frame.
    template <typename T = Minor>
    T* Enemy(const char* type, int32_t enemyId, float x)
    {
        GameObject& enemy = NewGameObject();
        enemy.SetName(("Minor" + std::to_string(m_Made++)).c_str());
        enemy.GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        auto* self = Wrap<T>(AddScript(enemy, type));
        GameObject& body = Child(enemy, "Body", "SpriteRigController");
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_Outline = &Sprite(body, "Outline", ColorRGBAf(0, 0, 0, 1));
        m_Fill = &Sprite(body, "Fill", ColorRGBAf(1, 1, 1, 1));
        // The bar is a panel of its own, as on the prefab, so its fill does not build a UI root above the enemy.
        GameObject& bar = Child(enemy, "HpBar", "Panel");
        Child(bar, "Fill", "AtlasSprite");
        Child(enemy, "DeathEffect");
        GameObject& coins = Child(enemy, "CoinDrop");
        coins.Deactivate(kNormalDeactivate);
        GameObject& part = Child(enemy, "Part");
        self->bodyParts = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 1);
        game::At<VornaEngine_GameObject_t*>(self->bodyParts, 0) = Wrap<VornaEngine_GameObject_t>(&part);
        m_Part = &part;
        self->enemyId = enemyId;
        m_Enemy = &enemy;
        Frame();
        // The battle screen's start (in the first frame) holds the battle until its opening ends.
        m_Screen->enemiesActive = true;
        // The hero's damage fixed (the player's stats are class-wide, whatever test set them) and no critical hits.
        self->baseDamage = 7;
        self->critChance = 0;
        return self;
    }
    // A ready imp with that damage of the hero, the hero far out of sight at x 0.
    Minor* Imp(float x, int64_t damage = 7, const char* type = "MinorEnemyType1", int32_t enemyId = 201)
    {
        FamilyBattle();
        HeroAt(0.0f);
        Minor* self = Enemy(type, enemyId, x);
        self->baseDamage = damage;
        return self;
    }
    void HeroAt(float x) { m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f)); }
    float X() const { return m_Enemy->GetTransformPtr()->GetLocalPosition().x; }
    // A touch of a hitter of that name: the trigger coroutine as the engine starts it.
    void Touch(Minor* self, const char* hitter, float x = 0.0f)
    {
        GameObject& object = NewGameObject();
        object.SetName(hitter);
        object.GetTransformPtr()->SetPosition(Vector3f(x, 1.5f, 0.0f));
        std::string error;
        auto* box = static_cast<Collider*>(CreateAndAttachComponent(object, BoxCollider::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(box, nullptr) << error;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, S("OnTriggerEnter"), reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_Collider_t>(box)));
    }
    static float Fill(Minor* self) { return Call_Game_AtlasSprite_get_fillAmount(self->hpBarFill); }
    static bool Flip(Minor* self) { return reinterpret_cast<Game_SpriteRigController_t*>(self->mirror)->Flip; }
    static std::string Tag(Minor* self) { return Utf8(Call_VornaEngine_GameObject_get_tag(self->selfObject)); }

    // ---- for the fixtures of the kinds' types (MinorEnemyTypeTest, MinorEnemyLastTypeTests.cpp) ----
    // The guard-breaking tag and the kinds' rows in the table (after this fixture's set-up).
    void StartKinds()
    {
        RegisterTag(kFirstUserTag + 9, "GuardBreak");
        PutText("tables/enemies", std::string("id\n") + kFamilyBRows + kKindRows);
        Call_Game_EnemyTable_Load(Call_Game_EnemyTable_get_Instance());
    }
    // The copy of a shot by its name, or null.
    static GameObject* Named(const char* name) { return NamedObject(name); }
    // A type on its row at x 10 with the hero out of its sight (at -100 or 100, on the side `heroRight`).
    Minor* Placed(const char* type, int32_t enemyId, bool heroRight = false)
    {
        HeroAt(heroRight ? 100.0f : -100.0f);
        Minor* self = Enemy(type, enemyId, 10.0f);
        RunFor(0.04);
        return self;
    }
    // Starts the attack as the base does, with the hero at `heroX` (its distance taken from there).
    void Begin(Minor* self, float heroX)
    {
        HeroAt(heroX);
        self->heroX = heroX;
        self->selfX = X();
        self->heroDistance = std::fabs(heroX - X());
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, S("KindAttack"));
    }
    // The seconds from now until the attack flag drops (bounded at 20 s).
    double UntilDone(Minor* self)
    {
        double t = 0.0;
        while (self->isAttacking && t < 20.0)
        {
            Frame();
            t += 0.02;
        }
        return t;
    }
    void Remove() { m_Enemy->Deactivate(kNormalDeactivate); }

    // What every type's attack is checked for, each on a fresh enemy at x 10 with the hero to its left (then
    // out of sight again, so that no second attack starts) and put away after.
    // The whole attack from its start to the flag dropping lasts from `total` up to `slack` more, and the facing
    // is locked from the start as `locked` says (and free at the end).
    void ExpectAttackLasts(const char* type, int32_t enemyId, float distance, double total, double slack, bool locked)
    {
        SCOPED_TRACE(std::string(type) + " enemy " + std::to_string(enemyId) + " at " + std::to_string(distance));
        Minor* self = Placed(type, enemyId);
        Begin(self, 10.0f - distance);
        EXPECT_TRUE(self->isAttacking);
        EXPECT_EQ(self->facingLocked, locked);
        HeroAt(-100.0f);
        const double took = UntilDone(self);
        EXPECT_GE(took, total - 0.001);
        EXPECT_LE(took, total + slack);
        EXPECT_FALSE(self->facingLocked);
        Remove();
    }
    // A hit 0.3 s into the attack (the hero at 5) stops it for good; the facing, locked then, is freed when the
    // type's StopAttack `unlocks`.
    void ExpectAHitStopsTheAttack(const char* type, int32_t enemyId, bool unlocks)
    {
        SCOPED_TRACE(type);
        Minor* self = Placed(type, enemyId);
        Begin(self, 5.0f);
        HeroAt(-100.0f);
        RunFor(0.3);
        ASSERT_TRUE(self->isAttacking);
        self->facingLocked = true;
        Touch(self, "HeroStrike");
        EXPECT_FALSE(self->isAttacking);
        EXPECT_EQ(self->facingLocked, !unlocks);
        // Nothing of the attack runs on: the flag stays down past the longest attack.
        RunFor(2.6);
        EXPECT_FALSE(self->isAttacking);
        Remove();
    }
    // A second start 0.5 s into an attack (the hero at 8) either runs, locking the facing again (`relocks`), or
    // ends at once; the first body part keeps the tag it was given meanwhile.
    void ExpectSecondStart(const char* type, int32_t enemyId, bool relocks)
    {
        SCOPED_TRACE(type);
        Minor* self = Placed(type, enemyId);
        Begin(self, 8.0f);
        HeroAt(-100.0f);
        RunFor(0.5);
        ASSERT_TRUE(self->isAttacking);
        self->facingLocked = false;
        m_Part->SetTag(kFirstUserTag + 6);
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, S("KindAttack"));
        EXPECT_EQ(self->facingLocked, relocks);
        EXPECT_EQ(m_Part->GetTag(), kFirstUserTag + 6);
        UntilDone(self);
        Remove();
    }
    // One case of the first part's tag: the type and row, the enemy's own attack tag, whether the hero's timed
    // skill holds, and the tag the part shows.
    struct TagCase
    {
        const char* type;
        int32_t enemyId;
        const char* ownTag;
        bool actionLock;
        const char* expected;
    };
    void ExpectFirstPartTag(const TagCase& c) { ExpectFirstPartTag(c.type, c.enemyId, c.ownTag, c.actionLock, c.expected); }
    // The first body part's tag once the attack has started (the hero at 8), the enemy's own attack tag being
    // `ownTag` and the hero's timed skill holding (`actionLock`) or not; the part is tagged "Hero" before.
    void ExpectFirstPartTag(const char* type, int32_t enemyId, const char* ownTag, bool actionLock, const char* expected)
    {
        SCOPED_TRACE(std::string(type) + " " + std::to_string(enemyId) + " " + ownTag + (actionLock ? " held" : ""));
        Minor* self = Placed(type, enemyId);
        self->attackTagA = S(ownTag);
        m_Screen->hero->guardState->actionLock = actionLock;
        m_Part->SetTag(kFirstUserTag + 6);
        Begin(self, 8.0f);
        EXPECT_EQ(Utf8(Call_VornaEngine_GameObject_get_tag(Wrap<VornaEngine_GameObject_t>(m_Part))), expected);
        m_Screen->hero->guardState->actionLock = false;
        Remove();
    }
};

class MinorEnemyTypeTest : public MinorEnemyTest
{
protected:
    void SetUp() override
    {
        MinorEnemyTest::SetUp();
        StartKinds();
    }
};

} // namespace minor_enemy_tests
