// Debug from a script, with the mono manager's log hook: each level reaches the console with its text,
// the script's trace and the binding's location; an exception the script logs comes with its own frames;
// the debug-build flag is the build settings' one.
#include <string>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Settings/BuildSettings.h"
#include "VornaEngine.gen.h"
#include "tests/Runtime/Mono/Bridge/ScriptLogHookFixture.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using ScriptLoggingTest = ScriptLogHookTest;

// The console text: the message, the trace (no origin line: script messages have none), the location.
void ExpectScriptEntry(const CapturedLine& line, const std::string& message, const char* frame, int level)
{
    EXPECT_EQ(line.level, level) << line.text;
    EXPECT_EQ(line.text.rfind(message + "\n", 0), 0u) << line.text;
    EXPECT_NE(line.text.find(frame), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(" line "), std::string::npos) << line.text;
    const std::string location = "\n(Filename: Runtime/Mono/Bridge/DebugBindings.cpp Line: ";
    const size_t at = line.text.find(location);
    ASSERT_NE(at, std::string::npos) << line.text;
    EXPECT_EQ(line.text.substr(at - 1, 1), " ");
    EXPECT_EQ(line.text.substr(line.text.size() - 3), ")\n\n");
}

TEST_F(ScriptLoggingTest, EachLevelReachesTheConsoleWithTheScriptsTrace)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("an error");
    LogCapture log;
    RunLogger("Say", "hello from a script");
    RunLogger("Warn", "a warning");
    RunLogger("Fail", "an error");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u) << log.Text();
    ExpectScriptEntry(lines[0], "hello from a script", "Scripts.Logger:Say (String)\n", kConsoleLevelInfo);
    ExpectScriptEntry(lines[1], "a warning", "Scripts.Logger:Warn (String)\n", kConsoleLevelWarning);
    ExpectScriptEntry(lines[2], "an error", "Scripts.Logger:Fail (String)\n", kConsoleLevelError);
}

TEST_F(ScriptLoggingTest, ALoggedExceptionGivesItsTypeMessageAndFrames)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("VornaException: the level is missing");
    LogCapture log;
    RunLogger("Report", "the level is missing");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    const std::string& text = lines[0].text;
    // The managed-exception mode (0x20104) prints at the info level of the console.
    EXPECT_EQ(lines[0].level, kConsoleLevelInfo);
    EXPECT_EQ(text.rfind("VornaException: the level is missing\n", 0), 0u) << text;
    EXPECT_NE(text.find("Scripts.Logger:Report (String)\n"), std::string::npos) << text;
    const std::string location = " \n(Filename: currently not available on zentu Line: -1)\n\n";
    ASSERT_GT(text.size(), location.size());
    EXPECT_EQ(text.substr(text.size() - location.size()), location) << text;
}

TEST_F(ScriptLoggingTest, TheDebugBuildFlagIsTheBuildSettingsOne)
{
    EXPECT_FALSE(Call_VornaEngine_Debug_get_isDebugBuild()) << "no build settings";
    ClassRegistryBuilder().Engine({RegisterClass_BuildSettings}).Build();
    auto* settings = static_cast<BuildSettings*>(
        CreateObjectOfClass(BuildSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kBuildSettings, settings);
    settings->isDebugBuild = true;
    EXPECT_TRUE(Call_VornaEngine_Debug_get_isDebugBuild());
    settings->isDebugBuild = false;
    EXPECT_FALSE(Call_VornaEngine_Debug_get_isDebugBuild());
    SetManagerInTable(kBuildSettings, nullptr);
    DeleteObject(settings);
    ClassRegistryBuilder::Teardown();
}

} // namespace
