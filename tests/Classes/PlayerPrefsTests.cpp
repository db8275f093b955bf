// The phone's player preferences over the standard user defaults in a home folder of this process: the
// three kinds and their type rules, keys with "@", values outside the getters' ranges, a restart of the
// process between writing and reading, and a damaged defaults file (a clear error, its good entries read
// and the whole file kept beside it).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/PlayerPrefs.h"
#include "Classes/UserDefaultsPreferenceStore.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/Core/PreferenceStore.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

namespace fs = std::filesystem;

const char* const kStepVariable = "VORNA_PLAYER_PREFS_STEP";

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class PlayerPrefsStoreTest : public ::testing::Test
{
protected:
    // A home folder of this process (or the one a parent test handed over), with an empty store.
    void SetUp() override
    {
        if (getenv(kStepVariable) == nullptr)
        {
            home = fs::path(::testing::TempDir()) / ("vorna-player-prefs-" + std::to_string(getpid()));
            fs::remove_all(home);
            fs::create_directories(home);
            setenv("VORNA_HOME", home.c_str(), 1);
        }
        HostUserDefaults::ResetStandard();
        if (getenv(kStepVariable) == nullptr)
            HostUserDefaults::Standard().RemoveAll();
    }
    void TearDown() override
    {
        SetPreferenceStore(nullptr);
        HostUserDefaults::ResetStandard();
        if (!home.empty())
        {
            std::error_code ignored;
            fs::remove_all(home, ignored);
        }
    }
    // Replaces the defaults file with `text` and loads the store from it.
    static std::string LoadFile(const std::string& text)
    {
        const std::string path = HostUserDefaults::Standard().Path();
        HostUserDefaults::ResetStandard();
        std::ofstream(path, std::ios::binary) << text;
        HostUserDefaults::Standard();
        return path;
    }

    fs::path home;
};

TEST_F(PlayerPrefsStoreTest, EachKindReadsBackOnlyThroughItsOwnGetter)
{
    struct Row
    {
        const char* key;
        void (*set)();
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults given to the getters: -1, -2.5 and "none".
    const Row rows[] = {
        {"count", [] { PlayerPrefs::SetInt("count", 42); }, 42, -2.5f, "none"},
        {"volume", [] { PlayerPrefs::SetFloat("volume", 0.25f); }, -1, 0.25f, "none"},
        {"name", [] { PlayerPrefs::SetString("name", "Ada \xC3\xA9\t\n"); }, -1, -2.5f, "Ada \xC3\xA9\t\n"},
        {"numeric text", [] { PlayerPrefs::SetString("numeric text", "17"); }, -1, -2.5f, "17"},
    };
    for (const Row& row : rows)
    {
        EXPECT_FALSE(PlayerPrefs::HasKey(row.key));
        row.set();
        EXPECT_TRUE(PlayerPrefs::HasKey(row.key)) << row.key;
        EXPECT_EQ(PlayerPrefs::GetInt(row.key, -1), row.asInt) << row.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(row.key, -2.5f), row.asFloat) << row.key;
        EXPECT_EQ(PlayerPrefs::GetString(row.key, "none"), row.asString) << row.key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");

    // A later kind replaces the earlier one.
    PlayerPrefs::SetString("count", "many");
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
    PlayerPrefs::DeleteKey("count");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
}

TEST_F(PlayerPrefsStoreTest, AtSignsNameTheUnderscoreKey)
{
    EXPECT_EQ(PlayerPrefsKeyToStoreKey("a@b@@c"), "a_b__c");
    PlayerPrefs::SetInt("hero@level", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("hero_level", 0), 5);
    EXPECT_TRUE(HostUserDefaults::Standard().Has("hero_level"));
    EXPECT_FALSE(HostUserDefaults::Standard().Has("hero@level"));
    PlayerPrefs::DeleteKey("hero_level");
    EXPECT_FALSE(PlayerPrefs::HasKey("hero@level"));
}

TEST_F(PlayerPrefsStoreTest, StoredNumbersBeyondTheGettersRangesAreClamped)
{
    HostUserDefaults& defaults = HostUserDefaults::Standard();
    defaults.Set("big", int64_t{1} << 40);
    defaults.Set("small", -(int64_t{1} << 40));
    defaults.Set("huge", 1e300);
    defaults.Set("tiny", -1e300);
    EXPECT_EQ(PlayerPrefs::GetInt("big", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("small", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("huge", 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny", 0), -std::numeric_limits<float>::infinity());
}

TEST_F(PlayerPrefsStoreTest, TheEnginesStoreGoesThroughThePreferences)
{
    InstallUserDefaultsPreferenceStore();
    PreferenceStore& store = GetPreferenceStore();
    store.SetInt("VornaGraphicsQuality", 3);
    store.SetString("Stats@Done", "yes");
    EXPECT_EQ(PlayerPrefs::GetInt("VornaGraphicsQuality", 0), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Stats_Done", ""), "yes");
    int32_t quality = 0;
    float asFloat = 0;
    EXPECT_TRUE(store.GetInt("VornaGraphicsQuality", quality));
    EXPECT_EQ(quality, 3);
    EXPECT_FALSE(store.GetFloat("VornaGraphicsQuality", asFloat)) << "an integer is not a float preference";
    EXPECT_TRUE(store.Save());
    EXPECT_NE(Bytes(HostUserDefaults::Standard().Path()).find("i\tVornaGraphicsQuality\t3\n"), std::string::npos);
}

// The child's side of the restart test: skipped unless started by it.
TEST_F(PlayerPrefsStoreTest, RestartChild)
{
    const char* step = getenv(kStepVariable);
    if (step == nullptr)
        GTEST_SKIP() << "runs only as a child of ValuesSurviveARestartOfTheProcess";
    if (std::string(step) == "write")
    {
        PlayerPrefs::SetInt("gems", -77);
        PlayerPrefs::SetFloat("speed", 1.5f);
        PlayerPrefs::SetString("hero@name", "Ada");
        ASSERT_TRUE(PlayerPrefs::Sync());
        return;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("gems", 0), -77);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed", 0), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("hero_name", ""), "Ada");
    EXPECT_EQ(PlayerPrefs::GetFloat("gems", -1), -1.0f) << "still an integer after the restart";
}

TEST_F(PlayerPrefsStoreTest, ValuesSurviveARestartOfTheProcess)
{
    const std::string homeSetting = "VORNA_HOME=" + home.string();
    ASSERT_TRUE(RunTestInChildProcess("PlayerPrefsStoreTest.RestartChild",
                                      {std::string(kStepVariable) + "=write", homeSetting}));
    EXPECT_TRUE(RunTestInChildProcess("PlayerPrefsStoreTest.RestartChild",
                                      {std::string(kStepVariable) + "=read", homeSetting}));
}

TEST_F(PlayerPrefsStoreTest, ADamagedFileIsReportedAndKeptWhole)
{
    ExpectLoggedError("Player preferences");
    const std::string text = "i\tgems\t12\n"
                             "i\tbroken number\t12x\n"
                             "s\tname\tAda\n"
                             "no tabs here\n"
                             "s\tbad escape\t\\q\n"
                             "d\tspeed\t0.5\n";
    const std::string path = LoadFile(text);
    {
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::CheckStoredData(), 3);
        EXPECT_TRUE(log.Contains("Player preferences: 3 damaged entries in \"" + path +
                                 "\" could not be read; the file as it "
                                 "was is kept in \"" +
                                 path + ".damaged\""))
            << log.Text();
    }
    EXPECT_EQ(Bytes(path + ".damaged"), text);
    EXPECT_EQ(PlayerPrefs::GetInt("gems", 0), 12);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), "Ada");
    EXPECT_EQ(PlayerPrefs::GetFloat("speed", 0), 0.5f);

    // Writing replaces the file with the readable entries; the kept copy still has all of it, and the
    // same damaged load checked again makes no second copy.
    LogCapture quiet;
    EXPECT_EQ(PlayerPrefs::CheckStoredData(), 3);
    PlayerPrefs::SetInt("gems", 13);
    ASSERT_TRUE(PlayerPrefs::Sync());
    EXPECT_EQ(Bytes(path).find("broken"), std::string::npos);
    EXPECT_EQ(Bytes(path + ".damaged"), text);
    EXPECT_FALSE(fs::exists(path + ".damaged-2"));

    // Another damaged file later is kept under the next name.
    LoadFile("x\n");
    EXPECT_EQ(PlayerPrefs::CheckStoredData(), 1);
    EXPECT_EQ(Bytes(path + ".damaged-2"), "x\n");
    EXPECT_EQ(Bytes(path + ".damaged"), text);

    // A sound file is not reported.
    LoadFile("i\tgems\t1\n");
    EXPECT_EQ(PlayerPrefs::CheckStoredData(), 0);
}

// A file cut short is named with where its values came from, and kept as it was: read from the copy its last
// write replaced where that is whole, else from its whole lines with the cut one counted.
TEST_F(PlayerPrefsStoreTest, AFileCutShortIsNamedWithWhereItsValuesWereRead)
{
    ExpectLoggedError("Player preferences");
    const std::string path = HostUserDefaults::Standard().Path();
    const std::string cut = "i\tgems\t12\ns\tname\tAd";
    std::ofstream(path + ".previous", std::ios::binary) << "i\tgems\t30\ns\tname\tAda\n";
    LoadFile(cut);
    {
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::CheckStoredData(), 1);
        EXPECT_TRUE(log.Contains("Player preferences: \"" + path + "\" was cut short (its last line has no line end); "
                                 "the values were read from the copy kept before its last write, \"" + path +
                                 ".previous\"; the file as it was is kept in \"" + path + ".damaged\""))
            << log.Text();
    }
    EXPECT_EQ(Bytes(path + ".damaged"), cut);
    EXPECT_EQ(PlayerPrefs::GetInt("gems", 0), 30);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), "Ada");

    fs::remove(path + ".previous");
    LoadFile(cut);
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::CheckStoredData(), 1);
    EXPECT_TRUE(log.Contains("\" was cut short (its last line has no line end); no earlier copy was kept: its whole "
                             "lines were read, 1 damaged (the cut one among them); the file as it was is kept in \"" + path + ".damaged\""))
        << log.Text();
    EXPECT_FALSE(fs::exists(path + ".damaged-2")) << "the same bytes are kept once";
    EXPECT_EQ(PlayerPrefs::GetInt("gems", 0), 12);
    EXPECT_EQ(PlayerPrefs::GetString("name", "none"), "none");
}

TEST_F(PlayerPrefsStoreTest, AFileWithCarriageReturnLineEndsReadsWholeAndIsWrittenBackWithout)
{
    const std::string path = LoadFile("i\tgems\t12\r\n"
                                      "d\tspeed\t0.5\r\n"
                                      "s\tname\tAda\r\n"
                                      "s\tnote\tends with a CR\\r\r\n");
    {
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::CheckStoredData(), 0) << log.Text();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("gems", 0), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed", 0), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), "Ada");
    // A CR the writer escaped is the value's own.
    EXPECT_EQ(PlayerPrefs::GetString("note", ""), "ends with a CR\r");
    PlayerPrefs::SetInt("gems", 13);
    ASSERT_TRUE(PlayerPrefs::Sync());
    EXPECT_EQ(Bytes(path), "i\tgems\t13\n"
                           "s\tname\tAda\n"
                           "s\tnote\tends with a CR\\r\n"
                           "d\tspeed\t0.5\n");
}

TEST_F(PlayerPrefsStoreTest, AnEmptyFileIsNamedInAWarning)
{
    const std::string path = LoadFile("");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::CheckStoredData(), 0);
    EXPECT_TRUE(log.Contains("Player preferences: \"" + path + "\" is empty; no saved values were read.")) << log.Text();
    // No file at all is a first start, and says nothing.
    fs::remove(path);
    HostUserDefaults::ResetStandard();
    LogCapture quiet;
    EXPECT_EQ(PlayerPrefs::CheckStoredData(), 0);
    EXPECT_FALSE(quiet.Contains("Player preferences")) << quiet.Text();
}

} // namespace
