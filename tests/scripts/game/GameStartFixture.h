// The fixture of the tests that start the game state: an emptied save, the shipped data tables and texts
// under their resource paths, the data-root object, and the game clock, whose offset a test sets to move
// game time (ClockService.Now is the device time less the offset). The game state, the clock and the
// notice object are destroyed after each test; the mode slot starts at 0.
#pragma once

#include "CsvTableFixture.h"
#include "Classes/TrustedClock.h"

#include <functional>
#include <string>

// The game's start as a fixture runs it around its tables' set-up (CsvTableTest's): before, the save (an
// emptied one, or in a child process the one its parent keeps) and the trusted clock's services; after, the
// shipped tables and texts under their resource paths, the save's check table, the class-wide values a start
// does not load and the clock's offset; at the end, the game state, the clock and the notice object destroyed.
// GameStartTest runs it; so does the scene-flow fixture, which holds the game's ground itself. Beside the
// tables' fixture, both have its accessors of the game's state, clock and time (VORNA_GAME_START_HELPERS).
struct GameStart
{
    static Game_GameState_t* State() { return Call_Game_GameState_get_Instance(); }
    static Game_ClockService_t* Clock() { return Call_Game_ClockService_get_Instance(); }
    // Game time moves `seconds` ahead of (or, negative, behind) the device clock.
    static void ShiftGameTime(int64_t seconds) { Clock()->Offset = -seconds; }
    static System_DateTime_t GameNow() { return Call_Game_GameState_GameNow(); }
    static int64_t Ticks(System_DateTime_t date) { return Call_System_DateTime_get_Ticks(&date); }

    static void BeforeTables(bool freshSave)
    {
        if (freshSave)
            EmptySave::Use();
        else
            InstallUserDefaultsPreferenceStore();
        InstallTrustedClockServices();
    }
    static void AfterTables(const std::function<void(const std::string&)>& putShippedTable)
    {
        for (const char* name : kShippedTables)
            putShippedTable(name);
        Call_Game_SaveSetup_FillCheckTable();
        // The class-wide values a start does not load, as a new process has them (nothing is saved).
        Statics_Game_GameState()->s_ModeSlot = 0;
        Statics_Game_GameState()->s_StageTierMode0 = 1;
        Statics_Game_GameState()->s_StageTierMode1 = 1;
        Clock()->Offset = 0;
    }
    static void End()
    {
        for (const char* name : {"GameState", "ClockService", "PopupController"})
            game_test::DestroyNamedObject(name);
    }

    static constexpr const char* kShippedTables[] = {
        "texts_en",    "texts_de",     "items",       "item_options1", "item_options2",  "item_options3",
        "item_options4", "enemies",    "enemy_levels", "levels",       "skills",         "random_picks",
        "reward_pool", "list_labels",  "stages",      "stage_levels",  "stage_info",     "waves",
        "enemy_pools", "challenges",   "text_sequences", "upgrade_steps", "scale_factors", "keyed_values",
        "stage_dialogs",
    };
};

// The game start's accessors of the game's state, clock and time under their own names, for a fixture that
// holds the game's ground as a member rather than deriving from the tables' fixture.
#define VORNA_GAME_START_HELPERS                                                                                       \
    static Game_GameState_t* State() { return GameStart::State(); }                                                    \
    static Game_ClockService_t* Clock() { return GameStart::Clock(); }                                                 \
    static void ShiftGameTime(int64_t seconds) { GameStart::ShiftGameTime(seconds); }                                  \
    static System_DateTime_t GameNow() { return GameStart::GameNow(); }                                                \
    static int64_t Ticks(System_DateTime_t date) { return GameStart::Ticks(date); }

class GameStartTest : public CsvTableTest, protected GameStart
{
protected:
    void SetUp() override
    {
        GameStart::BeforeTables(FreshSave());
        CsvTableTest::SetUp();
        GameStart::AfterTables([this](const std::string& name) { PutShippedTable(name); });
    }
    void TearDown() override
    {
        GameStart::End();
        CsvTableTest::TearDown();
    }

    // False in a child process that starts on the save its parent keeps.
    virtual bool FreshSave() const { return true; }
};
