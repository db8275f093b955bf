// The family-B types 3 and 5 to 15 on the virtual clock (frames of 0.02 s, recovery 1.8 s): each type's attack
// time by distance and kind, its facing lock and its close attack, the one-at-a-time types, the dash, the
// lunges, leaps and the step, the throws, the healer's heal of every regular enemy with its notice, and the
// tag of the first body part. Three rows of the test's own carry the three kind names ("Blade", "Spear",
// "Hammer"); the imp's kind is none of them.
#include <cmath>

#include "MinorEnemyFixture.h"

namespace minor_enemy_tests
{

// The attack's own time (the flag drops the recovery's 1.8 s and a frame or two later), and whether the facing
// is locked from its start, by type, kind and the hero's distance, from the types' table: the close attack
// below 4 (1.0, type 10 0.85) frees the facing; at exactly 4 the far attack; an enemy of another kind than the
// three recovers at once (type 8 plays its animation but leaves it in the same step).
TEST_F(MinorEnemyTypeTest, EachTypeAttacksForItsTimeByDistanceAndKind)
{
    const struct
    {
        const char* type;
        int32_t enemyId;
        float distance;
        double attack;
        bool locked;
    } cases[] = {
        {"MinorEnemyType3", 201, 3.9f, 1.0, false},  {"MinorEnemyType3", 201, 12.0f, 1.65, false}, {"MinorEnemyType3", 201, 5.0f, 1.65, false},
        {"MinorEnemyType5", 201, 1.0f, 1.0, true},   {"MinorEnemyType6", 201, 2.0f, 1.0, false},   {"MinorEnemyType7", 301, 2.0f, 1.66, true},
        {"MinorEnemyType7", 302, 2.0f, 1.7, true},   {"MinorEnemyType7", 303, 2.0f, 1.33, true},   {"MinorEnemyType7", 201, 2.0f, 0.0, false},
        {"MinorEnemyType8", 301, 2.0f, 1.0, true},   {"MinorEnemyType8", 302, 2.0f, 1.2, true},    {"MinorEnemyType8", 303, 2.0f, 1.2, true},
        {"MinorEnemyType8", 201, 2.0f, 0.0, false},  {"MinorEnemyType9", 201, 2.0f, 1.55, false},  {"MinorEnemyType10", 201, 3.0f, 0.85, false},
        {"MinorEnemyType10", 201, 4.0f, 1.55, true}, {"MinorEnemyType11", 201, 3.5f, 1.0, false},  {"MinorEnemyType11", 201, 4.0f, 1.6, true},
        {"MinorEnemyType12", 201, 3.9f, 0.85, true}, {"MinorEnemyType12", 201, 4.0f, 1.6, true},   {"MinorEnemyType13", 201, 2.0f, 1.6, false},
        {"MinorEnemyType14", 201, 2.0f, 1.2, false}, {"MinorEnemyType15", 301, 2.0f, 1.5, true},   {"MinorEnemyType15", 302, 2.0f, 1.3, true},
        {"MinorEnemyType15", 303, 2.0f, 1.15, true}, {"MinorEnemyType15", 201, 2.0f, 0.0, false},
    };
    FamilyBattle();
    for (const auto& c : cases)
        ExpectAttackLasts(c.type, c.enemyId, c.distance, c.attack + 1.8, 0.045, c.locked);
    // Outside the running battle none of them starts.
    Minor* idle = Placed("MinorEnemyType7", 301);
    m_Screen->enemiesActive = false;
    Begin(idle, 8.0f);
    EXPECT_FALSE(idle->isAttacking);
    EXPECT_FALSE(idle->facingLocked);
}

// Types 7 and 15 end a second start at once while one attack runs; type 5 runs the second too, which locks the
// facing again. A hit frees the facing of the locking types.
TEST_F(MinorEnemyTypeTest, OnlySomeTypesRefuseASecondAttackAndAHitFreesTheFacing)
{
    const struct
    {
        const char* type;
        bool relocks;
    } cases[] = {{"MinorEnemyType7", false}, {"MinorEnemyType15", false}, {"MinorEnemyType5", true}};
    FamilyBattle();
    // Type 15's second start would have tagged its part again.
    for (const auto& c : cases)
        ExpectSecondStart(c.type, 301, c.relocks);
    for (const char* type : {"MinorEnemyType5", "MinorEnemyType7", "MinorEnemyType8", "MinorEnemyType10", "MinorEnemyType11", "MinorEnemyType12",
                             "MinorEnemyType15"})
    {
        SCOPED_TRACE(type);
        Minor* self = Placed(type, 301);
        Begin(self, 5.0f);
        ASSERT_TRUE(self->facingLocked);
        Touch(self, "HeroStrike");
        EXPECT_FALSE(self->isAttacking);
        EXPECT_FALSE(self->facingLocked);
        Remove();
    }
}

// Type 3 between 4 and 8 dashes after 0.45 s to 10 beyond the hero on its own side, over 0.5 s; at exactly 8
// and in the close attack it stays.
TEST_F(MinorEnemyTypeTest, TypeThreeDashesAwayBetweenFourAndEight)
{
    const struct
    {
        float hero, expected;
    } cases[] = {{15.0f, 5.0f}, {5.0f, 15.0f}, {14.0f, 4.0f}, {18.0f, 10.0f}, {12.0f, 10.0f}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hero);
        Minor* self = Placed("MinorEnemyType3", 201, c.hero > 10.0f);
        Begin(self, c.hero);
        RunFor(0.4);
        EXPECT_FLOAT_EQ(X(), 10.0f);
        RunFor(0.7);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        EXPECT_TRUE(self->isAttacking);
        Remove();
    }
}

// The moves by their own tables, the enemy at 10: the lunges toward the facing (type 7 0.93 over 0.33 s, type
// 12 4 over 0.2 s), the leaps onto the hero's x turned toward it (0.6 and 0.66 s), the step of 3 toward the
// hero when it is 4 or farther (none closer); a dead enemy makes none of them.
TEST_F(MinorEnemyTypeTest, LungesLeapsAndTheStepMoveByTheirTables)
{
    enum Move
    {
        kLunge,
        kLeap,
        kStep
    };
    const struct
    {
        const char* type;
        Move move;
        bool facingRight;
        float heroX, expected;
        bool flipAfter;
    } cases[] = {
        {"MinorEnemyType7", kLunge, true, 100.0f, 10.93f, true},   {"MinorEnemyType7", kLunge, false, -100.0f, 9.07f, false},
        {"MinorEnemyType12", kLunge, true, 100.0f, 14.0f, true},   {"MinorEnemyType12", kLunge, false, -100.0f, 6.0f, false},
        {"MinorEnemyType9", kLeap, false, 14.0f, 14.0f, true},     {"MinorEnemyType9", kLeap, true, 7.0f, 7.0f, false},
        {"MinorEnemyType13", kLeap, false, 10.0f, 10.0f, true},    {"MinorEnemyType13", kLeap, true, 3.0f, 3.0f, false},
        {"MinorEnemyType14", kStep, false, 16.0f, 13.0f, true},    {"MinorEnemyType14", kStep, true, 4.0f, 7.0f, false},
        {"MinorEnemyType14", kStep, true, 14.0f, 13.0f, true},     {"MinorEnemyType14", kStep, false, 6.5f, 10.0f, false},
    };
    FamilyBattle();
    auto run = [](Minor* self, const char* type, Move move) {
        const std::string t = type;
        if (t == "MinorEnemyType7")
            Call_Game_MinorEnemyType7_LungeForward(reinterpret_cast<Game_MinorEnemyType7_t*>(self));
        else if (t == "MinorEnemyType12")
            Call_Game_MinorEnemyType12_LungeForward(reinterpret_cast<Game_MinorEnemyType12_t*>(self));
        else if (t == "MinorEnemyType9")
            Call_Game_MinorEnemyType9_LeapToHero(reinterpret_cast<Game_MinorEnemyType9_t*>(self));
        else if (t == "MinorEnemyType13")
            Call_Game_MinorEnemyType13_LeapToHero(reinterpret_cast<Game_MinorEnemyType13_t*>(self));
        else
            Call_Game_MinorEnemyType14_StepTowardHero(reinterpret_cast<Game_MinorEnemyType14_t*>(self));
        (void)move;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " hero " + std::to_string(c.heroX));
        Minor* self = Placed(c.type, 201, c.facingRight);
        ASSERT_EQ(Flip(self), c.facingRight);
        // The hero's x as the move reads it; the hero itself stays out of sight.
        self->selfX = 10.0f;
        self->heroX = c.heroX;
        self->heroDistance = std::fabs(c.heroX - 10.0f);
        run(self, c.type, c.move);
        EXPECT_EQ(Flip(self), c.flipAfter);
        RunFor(0.7);
        EXPECT_NEAR(X(), c.expected, 1e-3f);
        Remove();
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("dead ") + c.type);
        Minor* self = Placed(c.type, 201, c.facingRight);
        self->selfX = 10.0f;
        self->heroX = c.heroX;
        self->heroDistance = std::fabs(c.heroX - 10.0f);
        self->isDead = true;
        run(self, c.type, c.move);
        EXPECT_EQ(Flip(self), c.facingRight);
        RunFor(0.7);
        EXPECT_FLOAT_EQ(X(), 10.0f);
        Remove();
    }
}

// The throws: type 8 copies its projectile where the template stands, scaled 0.0147; type 10 copies the holder
// of its first body part onto its own place, mirrored when it faces right (scale -0.7). Both are shown and
// destroyed 2 s after the throw. (The push is not seen here: the fixture runs no physics steps.)
TEST_F(MinorEnemyTypeTest, TheThrowsPlacePushAndDestroyTheirCopies)
{
    const struct
    {
        const char* type;
        bool facingRight;
    } cases[] = {{"MinorEnemyType8", true}, {"MinorEnemyType8", false}, {"MinorEnemyType10", true}, {"MinorEnemyType10", false}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.facingRight ? " right" : " left"));
        Minor* self = Placed(c.type, 201, c.facingRight);
        const bool eight = std::string(c.type) == "MinorEnemyType8";
        GameObject& templ = eight ? NewGameObject() : Child(*m_Enemy, "Weapon");
        templ.SetName(eight ? "EnemyShot" : "Weapon");
        std::string error;
        ASSERT_NE(CreateAndAttachComponent(templ, Rigidbody::kClassID, nullptr, nullptr, &error), nullptr) << error;
        if (eight)
        {
            templ.GetTransformPtr()->SetPosition(Vector3f(3.0f, 4.0f, 0.0f));
            templ.Deactivate(kNormalDeactivate);
            reinterpret_cast<Game_MinorEnemyType8_t*>(self)->projectilePrefab = Wrap<VornaEngine_GameObject_t>(&templ);
            Call_Game_MinorEnemyType8_ThrowProjectile(reinterpret_cast<Game_MinorEnemyType8_t*>(self));
        }
        else
        {
            m_Part->GetTransformPtr()->SetParent(templ.GetTransformPtr());
            Call_Game_MinorEnemyType10_ThrowProjectile(reinterpret_cast<Game_MinorEnemyType10_t*>(self));
        }
        const std::string cloneName = std::string(templ.GetName()) + "(Clone)";
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        GameObject* copy = nullptr;
        for (Object* o : objects)
            if (cloneName == o->GetName())
                copy = static_cast<GameObject*>(o);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->IsActive());
        EXPECT_EQ(copy->GetTransformPtr()->GetParent(), nullptr);
        const Vector3f at = copy->GetTransformPtr()->GetPosition();
        const Vector3f scale = copy->GetTransformPtr()->GetLocalScale();
        if (eight)
        {
            EXPECT_FLOAT_EQ(at.x, 3.0f);
            EXPECT_FLOAT_EQ(at.y, 4.0f);
            EXPECT_FLOAT_EQ(scale.x, 0.0147f);
            EXPECT_FLOAT_EQ(scale.z, 0.0147f);
        }
        else
        {
            EXPECT_FLOAT_EQ(at.x, 10.0f);
            EXPECT_FLOAT_EQ(scale.x, c.facingRight ? -0.7f : 0.7f);
            EXPECT_FLOAT_EQ(scale.y, 0.7f);
        }
        RunFor(1.9);
        EXPECT_EQ(CountNamed(cloneName.c_str()), 1);
        RunFor(0.2);
        EXPECT_EQ(CountNamed(cloneName.c_str()), 0);
        if (eight)
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Wrap<VornaEngine_Object_t>(&templ));
        Remove();
    }
}

// The healer: its far attack heals after its 1.5 s and rests 0.8 + 6 s before the recovery. The heal goes
// through every object with the regular-enemy tag in order, one every 0.1 s, each regaining a tenth of its
// maximum of 200 (the healer too; a full one stays full; one destroyed meanwhile is skipped), and shows the
// notice: green, its label opaque with the heal text, faded after 1.3 s over 0.3 s, then hidden.
TEST_F(MinorEnemyTypeTest, TheHealerHealsEveryRegularEnemyAndShowsTheNotice)
{
    FamilyBattle();
    GameObject& notice = NewGameObject();
    notice.SetName("Notice");
    auto* label = Wrap<Game_UILabel_t>(AddScript(notice, "UILabel"));
    auto* colour = Wrap<Game_AtlasSprite_t>(AddScript(Child(notice, "Colour"), "AtlasSprite"));
    Call_Game_Widget_set_alpha_Single(label, 0.0f);
    notice.Deactivate(kNormalDeactivate);
    m_Screen->noticePanel = Wrap<VornaEngine_GameObject_t>(&notice);

    Minor* healer = Placed("MinorEnemyType6", 201);
    GameObject* healerObject = m_Enemy;
    Minor* hurt = Enemy("MinorEnemyType1", 201, 30.0f);
    Minor* full = Enemy("MinorEnemyType1", 201, 32.0f);
    Minor* gone = Enemy("MinorEnemyType1", 201, 34.0f);
    GameObject* goneObject = m_Enemy;
    healer->hp = 100;
    hurt->hp = 150;
    gone->hp = 50;
    m_Enemy = healerObject;
    Begin(healer, 0.0f);
    HeroAt(-100.0f);
    RunFor(1.44);
    EXPECT_EQ(healer->hp, 100);
    EXPECT_FALSE(notice.IsActive());
    RunFor(0.08);
    EXPECT_EQ(healer->hp, 120);
    EXPECT_EQ(hurt->hp, 150);
    EXPECT_TRUE(notice.IsActive());
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(label)), "The enemies recover!");
    EXPECT_FLOAT_EQ(Call_Game_Widget_get_alpha(label), 1.0f);
    const VornaEngine_Color_t green = Call_Game_Widget_get_color(colour);
    EXPECT_FLOAT_EQ(green.r, 0.0f);
    EXPECT_FLOAT_EQ(green.g, 1.0f);
    EXPECT_FLOAT_EQ(green.b, 0.0f);
    RunFor(0.1);
    EXPECT_EQ(hurt->hp, 170);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Wrap<VornaEngine_Object_t>(goneObject));
    RunFor(0.3);
    EXPECT_EQ(full->hp, 200);
    EXPECT_EQ(healer->hp, 120);
    EXPECT_EQ(hurt->hp, 170);
    // The notice: shown until 1.3 s after the heal began, faded by 1.6 s, then hidden.
    RunFor(0.8);
    EXPECT_TRUE(notice.IsActive());
    EXPECT_FLOAT_EQ(Call_Game_Widget_get_alpha(label), 1.0f);
    RunFor(0.4);
    EXPECT_FALSE(notice.IsActive());
    EXPECT_NEAR(Call_Game_Widget_get_alpha(label), 0.0f, 1e-3f);
    // The attack ends 1.5 + 0.8 + 6.0 + 1.8 s after its start.
    EXPECT_TRUE(healer->isAttacking);
    const double took = 1.52 + 0.4 + 1.2 + UntilDone(healer);
    EXPECT_GE(took, 10.1 - 0.001);
    EXPECT_LE(took, 10.1 + 0.045);
}

// Type 15 tags its first body part as it attacks: the first kind with its own attack tag, except the
// guard-sensitive tag while the hero's timed skill holds it, which gives the attack tag; the second and third
// kinds always the attack tag; another kind leaves it.
TEST_F(MinorEnemyTypeTest, TypeFifteenTagsItsFirstPartByKindAndTheGuardRule)
{
    const struct
    {
        int32_t enemyId;
        const char* ownTag;
        bool actionLock;
        const char* expected;
    } cases[] = {
        {301, "GuardBreak", false, "GuardBreak"}, {301, "GuardBreak", true, "EnemyAttack"}, {301, "Drop", true, "Drop"}, {301, "Drop", false, "Drop"},
        {302, "GuardBreak", false, "EnemyAttack"}, {303, "GuardBreak", true, "EnemyAttack"}, {201, "GuardBreak", false, "Hero"},
    };
    FamilyBattle();
    for (const auto& c : cases)
        ExpectFirstPartTag("MinorEnemyType15", c.enemyId, c.ownTag, c.actionLock, c.expected);
}

} // namespace minor_enemy_tests
