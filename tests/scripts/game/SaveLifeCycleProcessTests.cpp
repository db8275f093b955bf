// The save's life cycle across restarts of the player's process: this test program, started again as a
// child on one home folder per step, starts the game state (tables, salt table, new game or load with its
// upgrades), reports every saved key, does the step's work and saves the preferences. The parent checks each
// report: a new game, progress saved and reloaded, the full reset, a save of the earlier layout upgraded once,
// and the second-mode restart.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GameStartFixture.h"
#include "tests/support/FreshProcess.h"
#include "scripts/game/state/GameStateKeys.h"


namespace
{

using game_test::S;
using game_test::Utf8;
using Report = std::map<std::string, std::string>;

const char* const kStepVariable = "VORNA_GAME_LIFE_CYCLE_STEP";
const char* const kReportVariable = "VORNA_GAME_LIFE_CYCLE_REPORT";

const char* const kPlainIntKeys[] = {"UpgradeDoneA", "UpgradeDoneB", "UpgradeDoneC", "UpgradeDoneD", "RollNumber",
                                     "BattleOnceA",  "BattleOnceB",  "CounterA",     "CounterB",     "CounterC",
                                     "CounterD",     "CounterE",     "CounterF",     "flow.Counter", "flow.Flag"};
const char* const kPlainTextKeys[] = {"SettingA", "SettingB", "flow.Step"};
const char* const kDateKeys[] = {"DateA", "DateB", "DateC", "DateD", "DateE",
                                 "timer.Expiry1Mode0", "timer.Expiry1Mode1", "timer.Expiry2Mode0", "timer.Expiry2Mode1",
                                 "timer.Expiry3Mode0", "timer.Expiry3Mode1", "regen.StartMode0", "regen.StartMode1"};

class SaveLifeCycleChildTest : public GameStartTest
{
protected:
    bool FreshSave() const override { return getenv(kStepVariable) == nullptr; }
};

int32_t RowsOf(int32_t kind, zentu::vm::ManagedString* text)
{
    if (kind == 100 || kind == 110)
        return CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_SavedRowTable_Parse_String_Int32(text, 1));
    return CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_XmlTableLoader_LoadTableSetA_String_Int32(text, kind));
}
int32_t KindOfKey(const std::string& key) { return std::stoi(key.substr(std::strlen("gs.Table"))); }

// Every checked key (numbers as their value, table texts as their row count), the plain numbers and texts,
// whether each date key holds a date, and a few values of the working copies and the cache.
void WriteReport(std::ofstream& out)
{
    for (int32_t i = 0; i < 43; ++i)
    {
        const std::string key = game::state::kCheckedKeys[i];
        std::string value;
        if (i < 28)
        {
            const int32_t read = Call_Game_CheckedPrefs_GetInt_String_Int32(S(key.c_str()), -999);
            value = read == -999 ? "missing" : std::to_string(read);
        }
        else
        {
            zentu::vm::ManagedString* text = Call_Game_CheckedPrefs_GetString_String_String(S(key.c_str()), S("\x01"));
            if (Utf8(text) == "\x01")
                value = "missing";
            else if (key == "gs.PlayerName")
                value = Utf8(text);
            else
                value = "rows:" + std::to_string(RowsOf(KindOfKey(key), text));
        }
        out << key << " " << value << "\n";
    }
    for (const char* key : kPlainIntKeys)
        out << key << " "
            << (Call_VornaEngine_PlayerPrefs_HasKey_String(S(key)) ? std::to_string(Call_VornaEngine_PlayerPrefs_GetInt_String(S(key))) : "missing")
            << "\n";
    for (const char* key : kPlainTextKeys)
        out << key << " " << Utf8(Call_VornaEngine_PlayerPrefs_GetString_String_String(S(key), S("missing"))) << "\n";
    for (const char* key : kDateKeys)
    {
        zentu::vm::ManagedString* text = Call_VornaEngine_PlayerPrefs_GetString_String(S(key));
        const std::string raised = test_support::RaisedClassBy([&] { Call_Game_GameState_DateFromText_String(text); });
        out << key << " " << (raised.empty() ? "date" : "none") << "\n";
    }
    out << "state.ModeSlot " << Call_Game_GameState_get_ModeSlot() << "\n";
    out << "state.Gold " << Call_Game_GameState_get_Gold() << "\n";
    out << "state.CurrentStage " << Call_Game_GameState_get_CurrentStage() << "\n";
    out << "cache.Kind1 " << CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_GameState_GetCachedTableKind1()) << "\n";
    out << "cache.Kind9 " << CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_GameState_GetCachedTableKind9()) << "\n";
    out << "cache.Kind5 " << CallVirtual_System_Collections_Hashtable_get_Count(Call_Game_GameState_GetCachedTableKind5()) << "\n";
    System_TimeSpan_t left = Call_Game_ExpiryTimers_GetRemaining1();
    out << "timer.Active1 " << (Call_System_TimeSpan_get_Ticks(&left) > 0 ? 1 : 0) << "\n";
    out << "regen.Running " << (Call_Game_RegenTimer_get_Running() ? 1 : 0) << "\n";
}

std::string StageRow4(int32_t id, const char* a, const char* b, const char* c)
{
    return "<Row Stage=\"" + std::to_string(id) + "\" Tier1=\"" + a + "\" Tier2=\"" + b + "\" Tier3=\"" + c + "\" />";
}
std::string OwnedRow33(int32_t serial, const char* state, int32_t item)
{
    std::string row = "<Row Serial=\"" + std::to_string(serial) + "\" State=\"" + state + "\" Item=\"" + std::to_string(item) +
                      "\" Category=\"1\" CounterA=\"2\" CounterB=\"0\"";
    for (int32_t k = 1; k <= 23; ++k)
        row += " Opt" + std::to_string(k) + "=\"" + std::to_string(k % 4) + "\"";
    for (int32_t k = 1; k <= 4; ++k)
        row += " Socket" + std::to_string(k) + "=\"0\"";
    return row + " />";
}

// A save written by an earlier release: a known player, stage rows of four columns, owned rows of 33
// columns, no done flags, and the all-stages flag of mode set 0 set.
void WriteOlderSave()
{
    Call_Game_CheckedPrefs_SetString_String_String(S("gs.PlayerName"), S("Old"));
    const std::string stages = "<Rows>" + StageRow4(101, "3", "1", "0") + StageRow4(102, "2", "0", "0") + "</Rows>";
    Call_Game_CheckedPrefs_SetString_String_String(S("gs.Table5"), S(stages.c_str()));
    Call_Game_CheckedPrefs_SetString_String_String(S("gs.Table15"), S(("<Rows>" + StageRow4(101, "1", "0", "0") + "</Rows>").c_str()));
    const std::string owned = "<Rows>" + OwnedRow33(1, "On", 101) + OwnedRow33(2, "Off", 102) + OwnedRow33(3, "Off", 101) + "</Rows>";
    for (const char* key : {"gs.Table1", "gs.Table11"})
        Call_Game_CheckedPrefs_SetString_String_String(S(key), S(owned.c_str()));
    for (const char* key : {"gs.Table2", "gs.Table12", "gs.Table3", "gs.Table13"})
        Call_Game_CheckedPrefs_SetString_String_String(S(key), S("<Rows></Rows>"));
    for (const char* key : {"UpgradeDoneA", "UpgradeDoneB", "UpgradeDoneC", "UpgradeDoneD"})
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.AllStages0"), 1);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Current0"), 160);
    Call_Game_CheckedPrefs_SetInt_String_Int32(S("gs.Energy1"), 3);
}

// The child's side: skipped unless started by the parent below.
TEST_F(SaveLifeCycleChildTest, SaveLifeCycleChildProcess)
{
    const char* step = getenv(kStepVariable);
    if (step == nullptr)
        GTEST_SKIP() << "runs only as the child of SaveLifeCycleAcrossRestarts";
    const std::string name = step;
    std::ofstream out(getenv(kReportVariable));
    if (name == "older")
    {
        WriteOlderSave();
        Call_VornaEngine_PlayerPrefs_Save();
        out << "end\n";
        return;
    }
    ASSERT_NE(State(), nullptr);
    WriteReport(out);
    if (name == "fresh")
    {
        Call_Game_GameState_set_TextA_String(S("Ada"));
        Call_Game_GameState_set_GoldMode0_Int32(500);
        Call_Game_GameState_set_Gems_Int32(45);
        Call_Game_GameState_set_CurrentStageMode0_Int32(105);
        Call_Game_GameState_set_UnlockedStageMode0_Int32(106);
        Call_Game_GameState_StoreSavedTable_String_Int32(
            State(), S("<Rows><Row Serial=\"1\" Item=\"901\" Count=\"9\" /><Row Serial=\"2\" Item=\"902\" Count=\"1\" /></Rows>"), 9);
        Call_Game_ExpiryTimers_ExtendTimer1_Int32(2);
        Call_Game_GameState_set_IntC_Int32(6);
    }
    else if (name == "reset")
    {
        NewGameObject().SetName("PopupController");
        Call_Game_GameState_set_ModeSlot_Int32(1);
        Call_Game_GameState_ResetAllProgress();
        out << "after.ModeSlot " << Call_Game_GameState_get_ModeSlot() << "\n";
    }
    else if (name == "restart")
    {
        Call_Game_GameState_set_ModeSlot_Int32(1);
        Call_Game_GameState_RestartSecondMode();
    }
    Call_VornaEngine_PlayerPrefs_Save();
    out << "end\n";
}

Report RunStep(const std::string& step, const std::filesystem::path& home)
{
    const std::filesystem::path report = home / ("report-" + step + ".txt");
    // The home folder and the step for the child; its report comes back in the file.
    EXPECT_TRUE(RunTestInChildProcess("SaveLifeCycleChildTest.SaveLifeCycleChildProcess",
                                      {std::string(kStepVariable) + "=" + step, std::string(kReportVariable) + "=" + report.string(),
                                       "VORNA_HOME=" + home.string()}))
        << step;
    Report values;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);)
    {
        const size_t space = line.find(' ');
        values[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    EXPECT_EQ(values.count("end"), 1u) << step;
    return values;
}

// The report of a start right after a new game (or a full reset), before anything else changed.
Report NewGameReport()
{
    Report r = {
        {"gs.IntA", "0"}, {"gs.IntE", "0"}, {"gs.Gems", "30"}, {"gs.ModeValueA0", "0"}, {"gs.ModeValueA1", "0"},
        {"gs.ModeValueB0", "1"}, {"gs.ModeValueB1", "1"}, {"gs.TierLimit0", "1"}, {"gs.TierLimit1", "1"},
        {"gs.AllStages0", "0"}, {"gs.AllStages1", "0"}, {"gs.Gold0", "0"}, {"gs.Gold1", "0"}, {"gs.Energy0", "30"},
        {"gs.Energy1", "20"}, {"gs.Unlocked0", "101"}, {"gs.Unlocked1", "101"}, {"gs.Current0", "101"},
        {"gs.Current1", "101"}, {"gs.Experience0", "0"}, {"gs.Experience1", "0"}, {"gs.Reward10Count0", "10"},
        {"gs.Reward10Count1", "0"},
        // Not written by a new game.
        {"gs.IntF", "missing"}, {"gs.IntG", "missing"}, {"gs.IntH", "missing"}, {"gs.ModeSlot", "missing"},
        {"gs.IntC", "missing"}, {"gs.PlayerName", "missing"},
        {"gs.Table1", "rows:1"}, {"gs.Table2", "rows:2"}, {"gs.Table3", "rows:0"}, {"gs.Table4", "rows:3"},
        {"gs.Table5", "rows:100"}, {"gs.Table9", "rows:1"}, {"gs.Table100", "rows:1"}, {"gs.Table11", "rows:1"},
        {"gs.Table12", "rows:2"}, {"gs.Table13", "rows:0"}, {"gs.Table14", "rows:3"}, {"gs.Table15", "rows:100"},
        {"gs.Table19", "rows:1"}, {"gs.Table110", "rows:1"},
        {"UpgradeDoneA", "1"}, {"UpgradeDoneB", "1"}, {"UpgradeDoneC", "1"}, {"UpgradeDoneD", "1"}, {"RollNumber", "4"},
        {"BattleOnceA", "0"}, {"BattleOnceB", "0"}, {"CounterA", "0"}, {"CounterB", "0"}, {"CounterC", "0"},
        {"CounterD", "0"}, {"CounterE", "0"}, {"CounterF", "0"}, {"flow.Counter", "missing"}, {"flow.Flag", "missing"},
        {"SettingA", "False"}, {"SettingB", "False"}, {"flow.Step", "missing"},
        {"state.ModeSlot", "0"}, {"state.Gold", "0"}, {"state.CurrentStage", "101"},
        {"cache.Kind1", "1"}, {"cache.Kind9", "1"}, {"cache.Kind5", "100"}, {"timer.Active1", "0"}, {"regen.Running", "1"},
    };
    for (const char* key : kDateKeys)
        r[key] = "date";
    return r;
}

void ExpectReport(const Report& actual, const Report& expected, const std::string& step)
{
    for (const auto& [key, value] : expected)
    {
        const auto found = actual.find(key);
        ASSERT_NE(found, actual.end()) << step << ": " << key;
        EXPECT_EQ(found->second, value) << step << ": " << key;
    }
}

TEST(SaveLifeCycleProcessTest, SaveLifeCycleAcrossRestarts)
{
    if (getenv(kStepVariable) != nullptr)
        GTEST_SKIP();
    const std::filesystem::path home =
        std::filesystem::path(::testing::TempDir()) / ("vorna-game-life-cycle-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);

    // A fresh install: the new game, with every key at its new-game value.
    ExpectReport(RunStep("fresh", home), NewGameReport(), "fresh");

    // The progress of the first run loads; nothing is upgraded or reset.
    Report saved = NewGameReport();
    saved["gs.PlayerName"] = "Ada";
    saved["gs.Gold0"] = "500";
    saved["gs.Gems"] = "45";
    saved["gs.Current0"] = "105";
    saved["gs.Unlocked0"] = "106";
    saved["gs.Table9"] = "rows:2";
    saved["gs.IntC"] = "6";
    saved["state.Gold"] = "500";
    saved["state.CurrentStage"] = "105";
    saved["cache.Kind9"] = "2";
    saved["timer.Active1"] = "1";
    ExpectReport(RunStep("reload", home), saved, "reload");
    // A second restart finds the same.
    ExpectReport(RunStep("reset", home), saved, "before reset");

    // After the full reset: the new game's values with the name and IntC kept, mode slot 0 saved; the
    // scene flow's preferences written.
    Report reset = NewGameReport();
    reset["gs.PlayerName"] = "Ada";
    reset["gs.IntC"] = "6";
    reset["gs.ModeSlot"] = "0";
    reset["flow.Counter"] = "0";
    reset["flow.Flag"] = "1";
    reset["flow.Step"] = "flow.StepA";
    ExpectReport(RunStep("after-reset", home), reset, "after reset");

    // A save of the earlier layout: upgraded once at the next start, then left alone.
    RunStep("older", home);
    Report upgraded = reset;
    upgraded["gs.PlayerName"] = "Old";
    upgraded["gs.Table5"] = "rows:2";
    upgraded["gs.Table15"] = "rows:1";
    upgraded["gs.Table1"] = "rows:3";
    upgraded["gs.Table11"] = "rows:3";
    upgraded["gs.Table2"] = "rows:0";
    upgraded["gs.Table12"] = "rows:0";
    upgraded["gs.AllStages0"] = "0";
    upgraded["gs.Current0"] = "160";
    upgraded["gs.Energy1"] = "3";
    upgraded["state.CurrentStage"] = "160";
    upgraded["cache.Kind1"] = "3";
    upgraded["cache.Kind5"] = "2";
    ExpectReport(RunStep("upgrade", home), upgraded, "upgrade");
    ExpectReport(RunStep("restart", home), upgraded, "after upgrade");

    // The second-mode restart: mode set 1 back to its first stage, energy raised to 7, its tables rebuilt;
    // mode set 0 unchanged.
    Report restarted = upgraded;
    restarted["gs.ModeSlot"] = "1";
    restarted["gs.Energy1"] = "7";
    restarted["gs.Current1"] = "101";
    restarted["gs.Table11"] = "rows:3";
    restarted["gs.Table12"] = "rows:0";
    restarted["gs.Table13"] = "rows:0";
    restarted["gs.Table14"] = "rows:3";
    restarted["gs.Table15"] = "rows:100";
    restarted["state.ModeSlot"] = "1";
    restarted["state.Gold"] = "0";
    restarted["state.CurrentStage"] = "101";
    restarted["cache.Kind1"] = "3";
    restarted["cache.Kind5"] = "100";
    ExpectReport(RunStep("after-restart", home), restarted, "after restart");
    std::filesystem::remove_all(home);
}

} // namespace
