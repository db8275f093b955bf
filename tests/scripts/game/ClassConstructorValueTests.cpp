// The statics the game's class constructors set, read in a process where nothing has touched them before: a
// field's declared value is not applied (the declaration reader refuses one other than zero), so these
// values come from the constructors alone.
#include "GameScriptFixture.h"
#include "tests/support/FreshProcess.h"

namespace
{

class ClassConstructorValueTest : public GameScriptTest
{
};

// The gems a cleared stage adds start at 3 (the menu tutorial's fourth page names them), and the
// localisation manager's table name starts as the empty text, not as none, before any table is loaded.
TEST_F(ClassConstructorValueTest, TheGemRewardAndTheTableNameStartAsTheirClassesGiveThem)
{
    if (!InFreshProcess())
        return;
    EXPECT_EQ(Statics_Game_GameState()->GemRewardAmount, 3);
    zentu::vm::ManagedString* table = Call_Game_LocalizationManager_get_CurrentTableName();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(game_test::Utf8(table), "");
}

} // namespace
