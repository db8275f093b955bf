// The family-B types 16, 17 and 24 to 26 on the virtual clock (frames of 0.02 s, recovery 1.8 s): each type's
// attack time by the hero's distance and the enemy's kind, its close limit, its facing lock, and whether a hit
// frees the facing. The rows "Blade", "Spear" and "Hammer" carry the three kind names; the imp's kind is none.
#include "MinorEnemyFixture.h"

namespace minor_enemy_tests
{

// The attack's own time (the flag drops the recovery's 1.8 s and a frame or two later) and the facing lock
// from its start: type 16's close attack below 3 lasts 0.8 s, at exactly 3 the far one 0.96 s locked; type 17
// 0.96 s locked; type 24's close attack below 2 lasts 1.0 s, at exactly 2 the kind attack, 1.8 s for the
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
        {"MinorEnemyType26", 201, 2.0f, 0.0, false},
    };
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " enemy " + std::to_string(c.enemyId) + " at " + std::to_string(c.distance));
        Minor* self = Placed(c.type, c.enemyId);
        Begin(self, 10.0f - c.distance);
        EXPECT_TRUE(self->isAttacking);
        EXPECT_EQ(self->facingLocked, c.locked);
        HeroAt(-100.0f);
        const double took = UntilDone(self) - 1.8;
        EXPECT_GE(took, c.attack - 0.001);
        EXPECT_LE(took, c.attack + 0.045);
        EXPECT_FALSE(self->facingLocked);
        Remove();
    }
    // Outside the running battle none of them starts.
    for (const char* type : {"MinorEnemyType16", "MinorEnemyType17", "MinorEnemyType24", "MinorEnemyType25", "MinorEnemyType26"})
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
    } cases[] = {{"MinorEnemyType16", true}, {"MinorEnemyType17", true}, {"MinorEnemyType24", false}, {"MinorEnemyType25", true}, {"MinorEnemyType26", true}};
    FamilyBattle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        Minor* self = Placed(c.type, 301);
        Begin(self, 5.0f);
        HeroAt(-100.0f);
        RunFor(0.3);
        ASSERT_TRUE(self->isAttacking);
        self->facingLocked = true;
        Touch(self, "HeroStrike");
        EXPECT_FALSE(self->isAttacking);
        EXPECT_EQ(self->facingLocked, !c.unlocks);
        Remove();
    }
    Minor* self = Placed("MinorEnemyType17", 201);
    Begin(self, 8.0f);
    HeroAt(-100.0f);
    RunFor(0.5);
    self->facingLocked = false;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, S("KindAttack"));
    EXPECT_TRUE(self->facingLocked);
    UntilDone(self);
}
} // namespace minor_enemy_tests
