// The family-B types 16 to 19, 21, 22 and 24 to 26 on the virtual clock (frames of 0.02 s, recovery 1.8 s): each type's
// attack time by the hero's distance and the enemy's kind, its close limit, its facing lock, and whether a hit
// frees the facing. The rows "Blade", "Spear" and "Hammer" carry the three kind names; the imp's kind is none.
#include <vector>

#include "MinorEnemyFixture.h"

namespace minor_enemy_tests
{

// The attack's own time (the flag drops the recovery's 1.8 s and a frame or two later) and the facing lock
// from its start: type 16's close attack below 3 lasts 0.8 s, at exactly 3 the far one 0.96 s locked; type 17
// 0.96 s locked; type 21 1.2 s for every kind; types 18 and 19 by kind (1.1 / 1.3 / 1.35 and 1.35 / 1.2 / 1.4 s), no animation for another
// kind; type 22 0.33 + 1.25 s at any distance; type 24's close attack below 2 lasts 1.0 s, at exactly 2 the kind attack, 1.8 s for the
// second kind and 0.8 s otherwise; types 25 and 26 by kind (1.16 / 1.35 and 1.3 / 1.16 / 1.7 s), an enemy of
// another kind (the third for type 25) back to idle at once with the facing freed.
TEST_F(MinorEnemyTypeTest, LaterTypesAttackForTheirTimeByDistanceAndKind)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        float distance;
        double attack;
        bool locked;
    } cases[] = {
        {"MinorEnemyType16", 201, 2.9f, 0.8, false},  {"MinorEnemyType16", 201, 3.0f, 0.96, true}, {"MinorEnemyType16", 301, 6.0f, 0.96, true},
        {"MinorEnemyType17", 201, 2.0f, 0.96, true},  {"MinorEnemyType17", 302, 0.5f, 0.96, true}, {"MinorEnemyType24", 201, 1.9f, 1.0, false},
        {"MinorEnemyType24", 302, 1.5f, 1.0, false},  {"MinorEnemyType24", 201, 2.0f, 0.8, false}, {"MinorEnemyType24", 302, 2.0f, 1.8, false},
        {"MinorEnemyType24", 301, 3.0f, 0.8, false},  {"MinorEnemyType24", 303, 3.0f, 0.8, false}, {"MinorEnemyType25", 301, 2.0f, 1.16, true},
        {"MinorEnemyType25", 302, 2.0f, 1.35, true},  {"MinorEnemyType25", 303, 2.0f, 0.0, false}, {"MinorEnemyType25", 201, 2.0f, 0.0, false},
        {"MinorEnemyType26", 301, 2.0f, 1.3, true},   {"MinorEnemyType26", 302, 2.0f, 1.16, true}, {"MinorEnemyType26", 303, 1.0f, 1.7, true},
        {"MinorEnemyType26", 201, 2.0f, 0.0, false},  {"MinorEnemyType18", 301, 1.0f, 1.1, true},  {"MinorEnemyType18", 302, 2.0f, 1.3, true},
        {"MinorEnemyType18", 303, 2.0f, 1.35, true},  {"MinorEnemyType18", 201, 2.0f, 0.0, false}, {"MinorEnemyType19", 301, 2.0f, 1.35, true},
        {"MinorEnemyType19", 302, 2.0f, 1.2, true},   {"MinorEnemyType19", 303, 2.0f, 1.4, true},  {"MinorEnemyType19", 201, 2.0f, 0.0, false},
        {"MinorEnemyType22", 201, 2.0f, 1.58, false}, {"MinorEnemyType22", 302, 0.5f, 1.58, false}, {"MinorEnemyType21", 301, 2.0f, 1.2, false},
        {"MinorEnemyType21", 302, 4.9f, 1.2, false},  {"MinorEnemyType21", 302, 5.0f, 1.2, false}, {"MinorEnemyType21", 201, 2.0f, 1.2, false},
    };
    FamilyBattle();
    for (const auto& c : cases)
        ExpectAttackLasts(c.type, c.enemyId, c.distance, c.attack + 1.8, 0.045, c.locked);
    // Outside the running battle none of them starts.
    for (const char* type : {"MinorEnemyType16", "MinorEnemyType17", "MinorEnemyType18", "MinorEnemyType19", "MinorEnemyType21", "MinorEnemyType22",
                             "MinorEnemyType24",
                             "MinorEnemyType25", "MinorEnemyType26"})
    {
        SCOPED_TRACE(type);
        Minor* idle = Placed(type, 301);
        m_Screen->enemiesActive = false;
        Begin(idle, 8.0f);
        EXPECT_FALSE(idle->isAttacking);
        EXPECT_FALSE(idle->facingLocked);
        m_Screen->enemiesActive = true;
        Remove();
    }
}

// A hit in the middle of the attack stops it; types 16, 17, 25 and 26 free the facing, type 24 leaves a locked
// facing as it was. A second start while one attack runs is not refused: it runs again and locks again.
TEST_F(MinorEnemyTypeTest, LaterTypesStopOnAHitAndSomeFreeTheFacing)
{
    const struct
    {
        const char* type;
        bool unlocks;
    } cases[] = {{"MinorEnemyType16", true}, {"MinorEnemyType17", true}, {"MinorEnemyType18", true}, {"MinorEnemyType19", true},
                 {"MinorEnemyType22", false}, {"MinorEnemyType24", false}, {"MinorEnemyType25", true}, {"MinorEnemyType26", true}};
    FamilyBattle();
    for (const auto& c : cases)
        ExpectAHitStopsTheAttack(c.type, 301, c.unlocks);
    Minor* self = Placed("MinorEnemyType17", 201);
    Begin(self, 8.0f);
    HeroAt(-100.0f);
    RunFor(0.5);
    self->facingLocked = false;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, S("KindAttack"));
    EXPECT_TRUE(self->facingLocked);
    UntilDone(self);
}
// Types 18 and 19 refuse a second start while one attack runs (the part keeps the tag it was given meanwhile).
TEST_F(MinorEnemyTypeTest, TypesEighteenAndNineteenRunOneAttackAtATime)
{
    FamilyBattle();
    for (const char* type : {"MinorEnemyType18", "MinorEnemyType19"})
        ExpectSecondStart(type, 302, false);
}

// The first body part's tag at the attack: type 18 tags the third kind by the guard rule (its own attack tag,
// the plain attack tag when that is the guard-sensitive one while the hero's skill holds), type 19 the first;
// their other two kinds take the attack tag, an enemy of another kind leaves the part alone.
TEST_F(MinorEnemyTypeTest, TypesEighteenAndNineteenTagTheirFirstPartByKind)
{
    const TagCase cases[] = {
        {"MinorEnemyType18", 303, "GuardBreak", false, "GuardBreak"}, {"MinorEnemyType18", 303, "GuardBreak", true, "EnemyAttack"},
        {"MinorEnemyType18", 303, "Drop", true, "Drop"},              {"MinorEnemyType18", 301, "GuardBreak", false, "EnemyAttack"},
        {"MinorEnemyType18", 302, "Drop", false, "EnemyAttack"},      {"MinorEnemyType18", 201, "Drop", false, "Hero"},
        {"MinorEnemyType19", 301, "GuardBreak", false, "GuardBreak"}, {"MinorEnemyType19", 301, "GuardBreak", true, "EnemyAttack"},
        {"MinorEnemyType19", 301, "Drop", false, "Drop"},             {"MinorEnemyType19", 303, "GuardBreak", false, "EnemyAttack"},
        {"MinorEnemyType19", 302, "Drop", true, "EnemyAttack"},       {"MinorEnemyType19", 201, "Drop", false, "Hero"},
    };
    FamilyBattle();
    for (const auto& c : cases)
        ExpectFirstPartTag(c);
}

// Type 22 slides its attack range less 1 (the imp's 2.5: 1.5) toward its facing over 0.66 s, starting 0.33 s
// into the attack, whatever the hero's distance.
TEST_F(MinorEnemyTypeTest, TypeTwentyTwoSlidesItsAttackRangeLessOne)
{
    const struct
    {
        float hero, expected;
    } cases[] = {{8.0f, 8.5f}, {12.0f, 11.5f}, {3.0f, 8.5f}, {30.0f, 11.5f}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hero);
        Minor* self = Placed("MinorEnemyType22", 201, c.hero > 10.0f);
        Begin(self, c.hero);
        HeroAt(c.hero > 10.0f ? 100.0f : -100.0f);
        RunFor(0.3);
        EXPECT_FLOAT_EQ(X(), 10.0f);
        RunFor(0.8);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        EXPECT_TRUE(self->isAttacking);
        Remove();
    }
}
// The throws of types 16 and 25 (started as coroutines, by name): a copy of the template, free of any parent,
// where the template is, at the scale 1.48 or 0.047, destroyed 2 s later; a dead enemy throws nothing.
TEST_F(MinorEnemyTypeTest, TypesSixteenAndTwentyFiveThrowCopiesOfTheirTemplate)
{
    const struct
    {
        const char* type;
        bool dead;
        float scale;
    } cases[] = {{"MinorEnemyType16", false, 1.48f}, {"MinorEnemyType25", false, 0.047f}, {"MinorEnemyType16", true, 0.0f}, {"MinorEnemyType25", true, 0.0f}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.dead ? " dead" : ""));
        Minor* self = Placed(c.type, 201, true);
        GameObject& templ = Child(*m_Enemy, "EnemyShot");
        std::string error;
        ASSERT_NE(CreateAndAttachComponent(templ, Rigidbody::kClassID, nullptr, nullptr, &error), nullptr) << error;
        templ.GetTransformPtr()->SetPosition(Vector3f(12.0f, 3.0f, 0.0f));
        templ.Deactivate(kNormalDeactivate);
        auto* held = Wrap<VornaEngine_GameObject_t>(&templ);
        if (std::string(c.type) == "MinorEnemyType16")
            reinterpret_cast<Game_MinorEnemyType16_t*>(self)->projectilePrefab = held;
        else
            reinterpret_cast<Game_MinorEnemyType25_t*>(self)->projectilePrefab = held;
        self->isDead = c.dead;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, S("ThrowProjectile"));
        if (c.dead)
        {
            EXPECT_EQ(CountNamed("EnemyShot(Clone)"), 0);
            self->isDead = false;
            Remove();
            continue;
        }
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        GameObject* copy = nullptr;
        for (Object* o : objects)
            if (std::string("EnemyShot(Clone)") == o->GetName())
                copy = static_cast<GameObject*>(o);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->IsActive());
        EXPECT_EQ(copy->GetTransformPtr()->GetParent(), nullptr);
        EXPECT_FLOAT_EQ(copy->GetTransformPtr()->GetPosition().x, 12.0f);
        EXPECT_FLOAT_EQ(copy->GetTransformPtr()->GetPosition().y, 3.0f);
        EXPECT_FLOAT_EQ(copy->GetTransformPtr()->GetLocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(copy->GetTransformPtr()->GetLocalScale().z, c.scale);
        RunFor(1.9);
        EXPECT_EQ(CountNamed("EnemyShot(Clone)"), 1);
        RunFor(0.2);
        EXPECT_EQ(CountNamed("EnemyShot(Clone)"), 0);
        Remove();
    }
}

// Type 25's dash over 0.36 s to 3 from the hero on its own side, turned toward it (enemy at 10); none with the
// hero closer than 3; at exactly 3 it dashes onto its own place.
TEST_F(MinorEnemyTypeTest, TypeTwentyFiveDashesBesideTheHero)
{
    const struct
    {
        float hero, expected;
        bool flip;
    } cases[] = {{2.0f, 5.0f, false}, {18.0f, 15.0f, true}, {0.0f, 3.0f, false}, {8.0f, 10.0f, false}, {13.0f, 10.0f, true}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hero);
        Minor* self = Placed("MinorEnemyType25", 201);
        self->heroX = c.hero;
        self->selfX = X();
        self->heroDistance = std::fabs(c.hero - X());
        Call_Game_MinorEnemyType25_DashBesideHero(reinterpret_cast<Game_MinorEnemyType25_t*>(self));
        EXPECT_EQ(Flip(self), c.flip);
        RunFor(0.4);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        Remove();
    }
}
} // namespace minor_enemy_tests
