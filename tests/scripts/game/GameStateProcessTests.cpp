// The save across a restart of the player's process: this test program, started again as a child on one home
// folder, makes the game state of a fresh player, saves values and the preferences and exits; a second child
// reads them back, and a third, after the parent edited a checksum record in the saved file, falls back.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameStartFixture.h"
#include "tests/support/FreshProcess.h"


namespace
{

using game_test::S;
using game_test::Utf8;

const char* const kModeVariable = "VORNA_GAME_SAVE_CHILD_MODE";
const char* const kReportVariable = "VORNA_GAME_SAVE_CHILD_REPORT";

class GameStateChildTest : public GameStartTest
{
protected:
    // Outside a child run the fixture keeps to an emptied save of its own.
    bool FreshSave() const override { return getenv(kModeVariable) == nullptr; }
};

void Report(std::ofstream& out, const std::string& name, const std::string& value) { out << name << " " << value << "\n"; }

// The child's side: skipped unless started by the parent below.
TEST_F(GameStateChildTest, GameStateChildProcess)
{
    const char* mode = getenv(kModeVariable);
    if (mode == nullptr)
        GTEST_SKIP() << "runs only as the child of GameStateSurvivesARestart";
    std::ofstream out(getenv(kReportVariable));
    ASSERT_NE(Call_Game_GameState_get_Instance(), nullptr);
    Report(out, "gems", std::to_string(Call_Game_GameState_get_Gems()));
    Report(out, "energy1", std::to_string(Call_Game_GameState_get_EnergyMode1()));
    Report(out, "gold0", std::to_string(Call_Game_GameState_get_GoldMode0()));
    Report(out, "name", Utf8(Call_Game_GameState_get_TextA()));
    Report(out, "slot", std::to_string(Call_Game_GameState_get_ModeSlot()));
    if (std::string(mode) == "write")
    {
        Call_Game_GameState_set_TextA_String(S("Ada"));
        Call_Game_GameState_set_Gems_Int32(77);
        Call_Game_GameState_set_GoldMode0_Int32(1234);
        Call_Game_GameState_set_ModeSlot_Int32(1);
        Call_VornaEngine_PlayerPrefs_Save();
    }
    game_test::DestroyNamedObject("GameState");
    out << "end\n";
}

std::map<std::string, std::string> RunChild(const std::string& mode, const std::filesystem::path& home)
{
    const std::filesystem::path report = home / ("report-" + mode + ".txt");
    // The home folder and the mode for the child; its report comes back in the file.
    EXPECT_TRUE(RunTestInChildProcess("GameStateChildTest.GameStateChildProcess",
                                      {std::string(kModeVariable) + "=" + mode, std::string(kReportVariable) + "=" + report.string(),
                                       "VORNA_HOME=" + home.string()}))
        << mode;
    std::map<std::string, std::string> values;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);)
        values[line.substr(0, line.find(' '))] = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    return values;
}

// The saved defaults file holds one line per key; the checksum record of the gems is replaced.
void EditChecksumRecord(const std::filesystem::path& home)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
    {
        if (entry.path().extension() != ".defaults")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string content = text.str();
        const size_t at = content.find("gs.Gems.chk");
        ASSERT_NE(at, std::string::npos);
        const size_t digits = content.find_first_of("0123456789abcdef", at + std::strlen("gs.Gems.chk") + 1);
        ASSERT_NE(digits, std::string::npos);
        content[digits] = content[digits] == '0' ? '1' : '0';
        std::ofstream(entry.path(), std::ios::trunc) << content;
        return;
    }
    FAIL() << "no saved defaults file under " << home;
}

TEST(GameStateProcessTest, GameStateSurvivesARestart)
{
    if (getenv(kModeVariable) != nullptr)
        GTEST_SKIP();
    const std::filesystem::path home =
        std::filesystem::path(::testing::TempDir()) / ("vorna-game-restart-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);

    std::map<std::string, std::string> fresh = RunChild("write", home);
    ASSERT_EQ(fresh.count("end"), 1u);
    EXPECT_EQ(fresh["gems"], "30");
    EXPECT_EQ(fresh["energy1"], "20");
    EXPECT_EQ(fresh["name"], "");

    std::map<std::string, std::string> again = RunChild("read", home);
    ASSERT_EQ(again.count("end"), 1u);
    EXPECT_EQ(again["name"], "Ada");
    EXPECT_EQ(again["gems"], "77");
    EXPECT_EQ(again["gold0"], "1234");
    EXPECT_EQ(again["slot"], "1");

    // The edited checksum: the gems keep their initial working copy, 0; the rest still loads.
    EditChecksumRecord(home);
    std::map<std::string, std::string> edited = RunChild("read", home);
    ASSERT_EQ(edited.count("end"), 1u);
    EXPECT_EQ(edited["gems"], "0");
    EXPECT_EQ(edited["gold0"], "1234");
    EXPECT_EQ(edited["name"], "Ada");
    std::filesystem::remove_all(home);
}

} // namespace
