// The game state store: the singleton made on demand and again after destruction, a fresh player's
// new-game values, checked values that fall back to their working copy, the mode sets picked by ModeSlot,
// gold gains reported to Game Center, the experience total above the checked int's bound, and constants.
#include "GameStartFixture.h"

namespace
{

using game_test::S;
using game_test::Utf8;

class GameStateTest : public GameStartTest
{
protected:
    static Game_GameState_t* Instance() { return Call_Game_GameState_get_Instance(); }
};

TEST_F(GameStateTest, InstanceIsMadeOnceAndAgainAfterDestruction)
{
    Game_GameState_t* first = Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Instance(), first);
    VornaEngine_GameObject_t* holder = Call_VornaEngine_Component_get_gameObject(first);
    EXPECT_EQ(Utf8(Call_VornaEngine_Object_get_name(holder)), "GameState");
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(holder);
    Game_GameState_t* second = Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

// A state placed in a scene (the sample data's "Game Data") is the instance when none is cached: a later use
// finds it rather than starting a second state; a second placed state leaves the cached one in place.
TEST_F(GameStateTest, AStatePlacedInASceneIsTheInstanceWhenNoneIsCached)
{
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    GameObject& root = NewGameObject();
    root.SetName("Game Data");
    auto* placed = reinterpret_cast<Game_GameState_t*>(GetOrCreateManagedWrapper(AddScript(root, "GameState")));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Instance(), placed);
    GameObject& other = NewGameObject();
    AddScript(other, "GameState");
    EXPECT_EQ(Instance(), placed);
}

// A fresh install starts with the new-game values of both mode sets, saved so that they load again.
TEST_F(GameStateTest, FreshPlayerStartsWithTheNewGameValues)
{
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 101);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode1(), 101);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode0(), 101);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 30);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode1(), 20);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10CountMode0(), 10);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10CountMode1(), 0);
    EXPECT_EQ(Call_Game_GameState_get_ModeValueBMode1(), 1);
    EXPECT_EQ(Call_Game_GameState_get_StageTier(), 1);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gs.Gems"), -1), 30);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gs.Energy1"), -1), 20);
    // The salt table: the game state's keys in slots 0 to 42, then 17 empty slots.
    zentu::vm::ManagedArray* table = Statics_Game_CheckedPrefs()->KeyTable;
    ASSERT_EQ(table->length, 60u);
    auto** slots = static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(table, sizeof(void*), 0));
    EXPECT_EQ(Utf8(slots[5]), "gs.Gems");
    for (int32_t i = 0; i < 60; ++i)
        EXPECT_EQ(slots[i] == nullptr, i >= 43) << i;
}

// A new hero takes its first stage with hit points: its attributes (10 each, 40 in the fourth) give the
// health 40 x 25 = 1000, the starting armour adding none.
TEST_F(GameStateTest, ANewHerosAttributesGiveItHitPoints)
{
    ASSERT_NE(Instance(), nullptr);
    System_Collections_Generic_List_1_Int32_t* values = Call_Game_DataHelper_LoadTableA();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Int32_get_Count(values), 8);
    const int32_t expected[8] = {10, 10, 10, 40, 10, 10, 10, 10};
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(values, k), expected[k]) << k;
    Call_Game_CharacterData_Refresh();
    EXPECT_FLOAT_EQ(Call_Game_PlayerStats_CalcMaxHealth(), 1000.0f);
}

// Without a stored name every start is a new game again; with one the saved values load, and a value whose
// checksum record was edited keeps its working copy.
TEST_F(GameStateTest, SavedValuesLoadAndEditedOnesFallBack)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_Gems_Int32(75);
    Call_Game_GameState_set_GoldMode1_Int32(400);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_TableText3_String(S("<rows/>"));
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));

    // No name yet: the new game runs again over the progress, and leaves the mode slot alone.
    Call_Game_GameState_set_Gems_Int32(1);
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(Call_Game_GameState_get_GoldMode1(), 0);
    EXPECT_EQ(Call_Game_GameState_get_ModeSlot(), 1);
    // The new game's first texts replace the tables as well (an empty kind-3 table).
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText3()), "<Rows></Rows>");

    Call_Game_GameState_set_TextA_String(S("Ada"));
    Call_Game_GameState_set_Gems_Int32(75);
    Call_Game_GameState_set_EnergyMode0_Int32(12);
    Call_Game_GameState_set_UnlockedStageMode0_Int32(150);
    // Edits outside the game: the checksum of the energy, the value of the unlocked stage.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gs.Energy0.chk"), S("0123456789abcdef0123456789abcdef"));
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("gs.Unlocked0"), 200);
    // Working copies changed in memory only, as a second start of the same process would find them.
    Call_Game_GameState_set_Gems_Int32(75);
    Statics_Game_GameState()->s_EnergyMode0 = 3;
    Statics_Game_GameState()->s_UnlockedStageMode0 = 9;
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Ada");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 75);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 3);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode0(), 9);
}

// A save whose stages lie past the last one (an edited save) is read with the last stage there, in both mode
// sets; a stage within the range and the rest of the save load as they were.
TEST_F(GameStateTest, AStagePastTheLastOneIsReadAsTheLast)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_TextA_String(S("Ada"));
    Call_Game_GameState_set_Gems_Int32(75);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Unlocked0"), 250);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Current0"), 201);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Unlocked1"), 2147483647);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Current1"), 150);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode0(), 200);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 200);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode1(), 200);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode1(), 150);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 75);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Ada");
}

// An event window's stage kept as the current stage (the game closed during an event) is no stage past the last:
// it loads as saved, for the hub to take the player back to the story's frontier.
TEST_F(GameStateTest, AnEventStageKeptAsTheCurrentOneLoadsAsSaved)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_TextA_String(S("Ada"));
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Unlocked0"), 102);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Current0"), 20002);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Current1"), 20005);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 20002);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode1(), 200);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode0(), 102);
}

// The mode-aware accessors address the set ModeSlot names on every call; any value but 0 is set 1.
TEST_F(GameStateTest, ModeSlotPicksTheSetOnEveryCall)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_Energy_Int32(5);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode1(), 5);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 30);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gs.Energy1"), -1), 5);
    EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S("gs.Energy0"), -1), 30);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Cap(), 3);
    Call_Game_GameState_set_StageTier_Int32(4);
    EXPECT_EQ(Call_Game_GameState_get_StageTierMode1(), 4);

    Call_Game_GameState_set_ModeSlot_Int32(7);
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 5);
    Call_Game_GameState_set_ModeSlot_Int32(0);
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 30);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Cap(), 10);
    EXPECT_EQ(Call_Game_GameState_get_StageTier(), 1);
    Call_Game_GameState_set_CurrentStage_Int32(120);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 120);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode1(), 101);
}

// Gains over the current set's gold go to the gold achievements (gain / 10 % on the first); none for an
// equal or lower value.
TEST_F(GameStateTest, GoldGainsAreReportedAgainstTheCurrentSet)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_GoldMode1_Int32(1000);
    Call_Game_GameState_set_Gold_Int32(100);
    const auto firstGold = [] { return Call_Game_NativeGameCenter_GetAchievementProgress_String(S("vorna.gold.1k")); };
    const float before = firstGold();
    Call_Game_GameState_set_Gold_Int32(150);
    EXPECT_FLOAT_EQ(firstGold() - before, 5.0f);
    Call_Game_GameState_set_Gold_Int32(100);
    Call_Game_GameState_set_Gold_Int32(100);
    EXPECT_FLOAT_EQ(firstGold() - before, 5.0f);
    EXPECT_EQ(Call_Game_GameState_get_GoldMode0(), 100);
    // In set 1 the gain is measured against set 1's 1000.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_Gold_Int32(1100);
    EXPECT_FLOAT_EQ(firstGold() - before, 15.0f);
    EXPECT_EQ(Call_Game_GameState_get_GoldMode0(), 100);
}

TEST_F(GameStateTest, ExperienceMovesToTextAboveTheBound)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_Experience_Int64(2100000000);
    EXPECT_EQ(Call_Game_GameState_get_ExperienceIntMode0(), 2100000000);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 2100000000);
    Call_Game_GameState_set_Experience_Int64(2100000001);
    EXPECT_EQ(Call_Game_GameState_get_ExperienceIntMode0(), 2100000000);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 2100000001);
    // Once a text is stored it wins over later int values.
    Call_Game_GameState_set_Experience_Int64(500);
    EXPECT_EQ(Call_Game_GameState_get_ExperienceIntMode0(), 500);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 2100000001);
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gs.ExperienceText0"), S("12345678901"));
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 12345678901LL);
    // Set 1 has its own text and int.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 0);
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_GameState_set_Experience_Int64(-3000000000LL); }),
              "OverflowException");
    // A text that is no number (a damaged or edited save) leaves the set's checked int to answer, and stays
    // in the store untouched; a number written over it wins again.
    Call_Game_GameState_set_Experience_Int64(777);
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gs.ExperienceText1"), S("12x"));
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_GameState_get_Experience(); }), "");
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 777);
    EXPECT_EQ(game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.ExperienceText1"))), "12x");
    Call_Game_GameState_set_Experience_Int64(2200000000LL);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 2200000000LL);
    Call_Game_GameState_set_ModeSlot_Int32(0);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), 12345678901LL);
}

// A saved table that cannot be read would stop every start-up: one whose text passes its check but does not
// parse, one edited outside the game (its checksum stale, so the working copy stays empty, as in a new
// process) and one missing altogether are each replaced by the new game's table, with a warning, and the
// start-up runs to its end (the energy timer runs). The texts the store held are kept aside.
TEST_F(GameStateTest, UnreadableSavedTablesAreReplacedByTheirNewGameTables)
{
    ASSERT_NE(Instance(), nullptr);
    const std::string newGameSlots = Utf8(Call_Game_GameState_get_TableText4());
    const std::string newGameStack = Utf8(Call_Game_GameState_get_TableText9());
    ASSERT_NE(newGameSlots.find("<Row "), std::string::npos);
    Call_Game_GameState_set_TextA_String(S("Ada"));
    Call_Game_GameState_set_TableText4_String(S("<Rows><Row Sl"));
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gs.Table3"), S("<Rows><Row Serial=\"7\" /></Rows>"));
    for (const char* key : {"gs.Table9", "gs.Table9.chk", "gs.Table9.idx"})
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
    for (const char* key : {"gs.Table3.damaged", "gs.Table4.damaged", "gs.Table9.damaged"})
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    Statics_Game_GameState()->s_TableText3 = S("");
    Statics_Game_GameState()->s_TableText9 = S("");
    Statics_Game_RegenTimer()->s_Running = false;

    LogCapture log;
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(log.Count("GameState: the saved table \"gs.Table4\" could not be read ("), 1) << log.Text();
    EXPECT_EQ(log.Count("); its new-game table replaces it, and the saved text is kept under \"gs.Table4.damaged\"."), 1);
    EXPECT_EQ(log.Count("GameState: the saved table \"gs.Table3\" is missing or failed its check; its new-game table "
                        "replaces it, and the saved text is kept under \"gs.Table3.damaged\"."),
              1);
    EXPECT_EQ(log.Count("GameState: the saved table \"gs.Table9\" is missing or failed its check; its new-game table "
                        "replaces it."),
              1);
    EXPECT_EQ(log.Count("Exception"), 0) << log.Text();
    EXPECT_TRUE(Statics_Game_RegenTimer()->s_Running) << "the start-up did not reach the energy timer";
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Ada") << "the save itself was kept";

    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText4()), newGameSlots);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText9()), newGameStack);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText3()), "<Rows></Rows>");
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_GameState_GetCachedTableKind4()), 3);
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.Table4.damaged"))), "<Rows><Row Sl");
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.Table3.damaged"))), "<Rows><Row Serial=\"7\" /></Rows>");
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("gs.Table9.damaged")));
    // The replacements are saved with their checks: the next start reads them and says nothing.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    LogCapture quiet;
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(quiet.Count("GameState: the saved table"), 0) << quiet.Text();
    EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(S("gs.Table4"), S("failed"))), newGameSlots);
}

// A stored name that fails its check still starts a new game, but the progress it replaces is kept under
// the keys with ".replaced" added, values and check records alike, and a warning says so; the next start,
// on the same failing name, keeps that copy.
TEST_F(GameStateTest, ANameFailingItsCheckKeepsTheSaveTheNewGameReplaces)
{
    ASSERT_NE(Instance(), nullptr);
    Call_Game_GameState_set_TextA_String(S("Ada"));
    Call_Game_GameState_set_Gems_Int32(75);
    const std::string gemsCheck = Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.Gems.chk")));
    const int32_t gemsSlot = Call_VornaEngine_PlayerPrefs_GetInt_String(S("gs.Gems.idx"));
    for (const char* key : {"gs.PlayerName.replaced", "gs.Gems.replaced"})
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
    // One byte of the name changed outside the game.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gs.PlayerName"), S("Adb"));
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    {
        LogCapture log;
        ASSERT_NE(Instance(), nullptr);
        EXPECT_EQ(log.Count("GameState: the saved player name \"Adb\" failed its check; a new game replaces the saved "
                            "progress, which is kept under its keys with \".replaced\" added."),
                  1)
            << log.Text();
    }
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30) << "the new game still runs";
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("gs.Gems.replaced"), -1), 75);
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.Gems.chk.replaced"))), gemsCheck);
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("gs.Gems.idx.replaced"), -1), gemsSlot);
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.PlayerName.replaced"))), "Adb");
    EXPECT_NE(Call_VornaEngine_PlayerPrefs_GetString_String(S("gs.Table1.replaced"))->length, 0);

    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(Instance()));
    LogCapture again;
    ASSERT_NE(Instance(), nullptr);
    EXPECT_EQ(again.Count("GameState: the saved player name \"Adb\" failed its check; a new game starts, and the save "
                          "it replaced is still kept under its keys with \".replaced\" added."),
              1)
        << again.Text();
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("gs.Gems.replaced"), -1), 75);
}

TEST_F(GameStateTest, ConstantsAndBuiltInTexts)
{
    ASSERT_NE(Instance(), nullptr);
    const std::string textB = Utf8(Call_Game_GameState_get_TextB());
    EXPECT_FALSE(textB.empty());
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextB()), textB);
    const VornaEngine_Color_t grey = Call_Game_GameState_get_ColorB();
    EXPECT_EQ(grey.r, 0.5f);
    EXPECT_EQ(grey.g, 0.5f);
    EXPECT_EQ(grey.b, 0.5f);
    EXPECT_EQ(grey.a, 1.0f);
    EXPECT_EQ(Call_Game_GameState_get_IntD(), 0);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextI()), "");
    EXPECT_EQ(Call_Game_GameState_get_AdSplitPercent(), 90);
    EXPECT_EQ(Statics_Game_GameState()->LastStageId, 200);
    EXPECT_EQ(Statics_Game_GameState()->EnergyCap, 20);
}

} // namespace
