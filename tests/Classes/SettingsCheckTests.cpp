// The start-up check of the environment settings: the forms, each setting's wrong value named with what it
// expected, ignored settings removed from the environment and the start stopped by the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/SettingsCheck.h"

namespace
{

// Sets one variable for a test and puts back what was there.
class ScopedSetting
{
public:
    // A null value unsets the variable for the length of the scope, so a test can also run without
    // a setting its environment has.
    ScopedSetting(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = getenv(name))
        {
            m_Had = true;
            // The text is copied before the change below, because the pointer from getenv may stop
            // being valid once setenv or unsetenv touches the variable.
            m_Old = old;
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Runs on every way out of the scope, including an early return from a failed ASSERT, and
    // restores the old state even when the tested code has removed the variable meanwhile.
    ~ScopedSetting()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::string m_Old;
    // Tells a variable that was unset from one that was set to an empty text; m_Old is empty in
    // both cases, and only the first may be unset again.
    bool m_Had = false;
};

TEST(SettingsCheck, HttpAddresses)
{
    struct Case
    {
        const char* value;
        bool valid;
    };
    // The rejected rows each break one part: the scheme (lower case only), the host, the brackets
    // or the port. Ports 0 and 65536 lie just outside the range of a port, a colon must be
    // followed by a number, and "80x" shows that the whole port text has to be digits. User data
    // before the host is refused as well.
    const Case cases[] = {
        {"http://127.0.0.1:8640", true},
        {"https://example.org", true},
        {"http://[::1]:80/path", true},
        {"http://game-server.local/x?y", true},
        {"notaurl", false},
        {"ftp://127.0.0.1", false},
        {"http://[::1", false},
        {"http://", false},
        {"http://:80", false},
        {"http://host:", false},
        {"http://host:0", false},
        {"http://host:65536", false},
        {"http://host:80x", false},
        {"http://user:pw@host", false},
        {"http://ho st", false},
        {"HTTP://host", false},
        {"http://[]:80", false},
        {"http://[::1]x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingIsHttpUrl(c.value), c.valid) << c.value;
}

TEST(SettingsCheck, WholeNumbersWithinTheirRange)
{
    // Both ends of the range belong to it: 1 and 10 pass here, while 0 and 11 fail below.
    EXPECT_TRUE(SettingIsWholeNumber("1", 1, 10));
    EXPECT_TRUE(SettingIsWholeNumber("10", 1, 10));
    EXPECT_TRUE(SettingIsWholeNumber("-2147483648", -2147483648LL, 2147483647));
    // One above the upper bound. It still fits the 64-bit bounds, so the range has to reject it,
    // not the parsing.
    EXPECT_FALSE(SettingIsWholeNumber("2147483648", -2147483648LL, 2147483647));
    EXPECT_FALSE(SettingIsWholeNumber("0", 1, 10));
    EXPECT_FALSE(SettingIsWholeNumber("-1", 1, 10));
    EXPECT_FALSE(SettingIsWholeNumber("11", 1, 10));
    EXPECT_FALSE(SettingIsWholeNumber("", 1, 10));
    // The range includes 0 here, so a lone sign read as zero would pass; it has to fail for having
    // no digits.
    EXPECT_FALSE(SettingIsWholeNumber("-", -10, 10));
    EXPECT_FALSE(SettingIsWholeNumber("3x", 1, 10));
    // The C number parsers such as strtoll skip leading spaces, so accepting whatever they parse
    // would let this through.
    EXPECT_FALSE(SettingIsWholeNumber(" 3", 1, 10));
    // Twenty digits exceed a 64-bit integer, so the overflow itself must end in a rejection.
    EXPECT_FALSE(SettingIsWholeNumber("99999999999999999999", 0, 4294967295LL));
}

// Each setting with a value of the wrong form: named with its value and what it expected, and ignored or
// stopping the start as its table line says; the same settings with a good value pass.
TEST(SettingsCheck, EachSettingOfTheWrongFormIsNamed)
{
    struct Case
    {
        const char* name;
        const char* bad;
        // Null where the row has no good value to try; the second half of the loop is then
        // skipped.
        const char* good;
        SettingAction action;
    };
    // A setting may have several rows, one for each way of being wrong: VORNA_HEADLESS_FRAMES is
    // tried with zero, a negative number and a text, and all three stop the start.
    const Case cases[] = {
        {"VORNA_DEVELOPER_PANEL", "yes", "1", SettingAction::kIgnore},
        {"VORNA_DRAW_SEED", "x", "-42", SettingAction::kIgnore},
        {"VORNA_VIDEO_ADS", "maybe", "0", SettingAction::kIgnore},
        {"VORNA_VIDEO_AD_SECONDS", "0", "2.5", SettingAction::kIgnore},
        {"VORNA_AD_NETWORK", "on", "1", SettingAction::kIgnore},
        {"VORNA_PLAYER_FRAME_NS", "yes", "1", SettingAction::kIgnore},
        {"VORNA_HEADLESS_REPORT", "true", "1", SettingAction::kIgnore},
        {"VORNA_DEFERRED_READBACK", "off", "0", SettingAction::kIgnore},
        {"VORNA_PLAYER_TIMED_FROM", "-3", "120", SettingAction::kIgnore},
        {"VORNA_SDL_FRAMES", "many", "30", SettingAction::kIgnore},
        {"VORNA_FILL_REPORT", "abc", "60", SettingAction::kIgnore},
        {"VORNA_HEADLESS_FRAMES", "0", "120", SettingAction::kStop},
        {"VORNA_HEADLESS_FRAMES", "-1", "1", SettingAction::kStop},
        {"VORNA_HEADLESS_FRAMES", "abc", "2", SettingAction::kStop},
        {"VORNA_GAME_CENTER_PLAYER", "noalias", "P1:Ada", SettingAction::kIgnore},
        {"VORNA_GAME_SERVER", "notaurl", "http://127.0.0.1:8640", SettingAction::kIgnore},
        {"VORNA_GAME_SERVER", "ftp://127.0.0.1/", "https://127.0.0.1", SettingAction::kIgnore},
        {"VORNA_GAME_SERVER", "http://[::1", "http://[::1]:8640", SettingAction::kIgnore},
        {"VORNA_HWSTATS_ENDPOINT", "stats", "http://127.0.0.1:9/stats", SettingAction::kIgnore},
        {"VORNA_BUNDLE_PATH", "/nonexistent", nullptr, SettingAction::kStop},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=" + c.bad);
        {
            // The inner block ends this setting before the good value is set, so each half starts
            // from the environment the test was run with.
            ScopedSetting setting(c.name, c.bad);
            const std::vector<SettingProblem> problems = FindSettingProblems();
            // Fatal because problems[0] is read next. Exactly one problem also means that the
            // surrounding environment must not hold another malformed setting while the test runs.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].name, c.name);
            EXPECT_EQ(problems[0].action, c.action);
            const std::string& message = problems[0].message;
            // Position 0 means that the message starts with this text, for example "Unknown
            // VORNA_DRAW_SEED 'x' (expected ". What follows differs by setting and is not compared
            // here.
            EXPECT_EQ(message.find(std::string("Unknown ") + c.name + " '" + c.bad + "' (expected "), 0u) << message;
            EXPECT_NE(message.find(c.action == SettingAction::kStop ? "the player does not start" : "it is ignored"),
                      std::string::npos)
                << message;
        }
        if (c.good != nullptr)
        {
            ScopedSetting setting(c.name, c.good);
            EXPECT_TRUE(FindSettingProblems().empty());
        }
    }
}

TEST(SettingsCheck, IgnoredSettingsLeaveTheEnvironmentAndStoppingOnesStop)
{
    {
        // One setting for each outcome: a malformed one that is reported and removed, a report
        // switched off with "0" that is removed without a message, and a good one that stays.
        ScopedSetting seed("VORNA_DRAW_SEED", "x");
        ScopedSetting report("VORNA_HEADLESS_REPORT", "0");
        ScopedSetting ads("VORNA_VIDEO_ADS", "1");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(CheckEnvironmentSettings());
        const std::string printed = testing::internal::GetCapturedStderr();
        // The whole output is compared, so a message about either of the other two settings would
        // fail the test too.
        EXPECT_EQ(printed, "Unknown VORNA_DRAW_SEED 'x' (expected a whole number, the seed of the shop's draws); "
                           "it is ignored\n");
        EXPECT_EQ(getenv("VORNA_DRAW_SEED"), nullptr);
        // A reader that only asks whether the report is set sees "0" as no report.
        EXPECT_EQ(getenv("VORNA_HEADLESS_REPORT"), nullptr);
        // Checked first because EXPECT_STREQ would only report a mismatch, not that the good
        // setting was removed.
        ASSERT_NE(getenv("VORNA_VIDEO_ADS"), nullptr);
        EXPECT_STREQ(getenv("VORNA_VIDEO_ADS"), "1");
    }
    {
        ScopedSetting frames("VORNA_HEADLESS_FRAMES", "0");
        testing::internal::CaptureStderr();
        // False tells the caller not to start. The settings of the block above are already
        // restored, so only the frame count can cause it.
        EXPECT_FALSE(CheckEnvironmentSettings());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("VORNA_HEADLESS_FRAMES '0'"), std::string::npos);
        // Unlike an ignored setting, one that stops the start is left in the environment.
        ASSERT_NE(getenv("VORNA_HEADLESS_FRAMES"), nullptr);
    }
}

TEST(SettingsCheck, EmptyValuesAreNoSetting)
{
    // One setting of each action: a malformed server address would be ignored, a malformed frame
    // count would stop the start.
    ScopedSetting server("VORNA_GAME_SERVER", "");
    ScopedSetting frames("VORNA_HEADLESS_FRAMES", "");
    EXPECT_TRUE(FindSettingProblems().empty());
}

} // namespace
