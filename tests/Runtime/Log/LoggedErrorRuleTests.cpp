// The rule every test runs under (tests/support/LoggedErrors.h), shown on tests run in a child process with
// the rule set to fail: an exception, error or assertion the test did not declare fails it, also when a log
// capture took the line, unless the test looked at that line in the capture by its text (reading the whole
// capture is no look); a declared text passes, and
// one declared but never logged fails; warnings and plain lines never count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Log/Log.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TemporaryPath.h"

namespace
{
constexpr const char* kCaseVariable = "VORNA_LOGGED_ERROR_RULE_CASE";

bool IsCase(const char* name)
{
    const char* value = std::getenv(kCaseVariable);
    return value != nullptr && std::strcmp(value, name) == 0;
}

// The child's body: what it logs and declares depends on the case it is started for. Disabled, so it runs
// only when started by name in a child.
TEST(LoggedErrorRuleChild, DISABLED_LogsWhatItsCaseSays)
{
    // As a script's uncaught exception is logged: printed at the console's info level, yet an exception.
    if (IsCase("undeclared-exception"))
        LogMessage("NullReferenceException: Object reference not set to an instance of an object", 0, "", 0,
                   LogModeException | LogModeScriptError | LogModeInfo);
    if (IsCase("declared-exception"))
    {
        ExpectLoggedError("NullReferenceException");
        LogMessage("NullReferenceException: Object reference not set to an instance of an object", 0, "", 0,
                   LogModeException | LogModeError);
    }
    if (IsCase("declared-never-logged"))
        ExpectLoggedError("The file 'MemoryStream' is corrupted!");
    if (IsCase("declared-twice-logged-once"))
    {
        ExpectLoggedError("Could not create actor", 2);
        ErrorString("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?");
    }
    if (IsCase("captured-error"))
    {
        LogCapture capture;
        ErrorString("Error joining threads: 3");
        EXPECT_TRUE(capture.Contains("Error joining threads"));
    }
    if (IsCase("captured-one-of-two-looked-at"))
    {
        LogCapture capture;
        ErrorString("Error joining threads: 3");
        ErrorString("***Thread 'Loader' tried to join itself!***");
        EXPECT_EQ(capture.Count("Error joining threads"), 1);
    }
    if (IsCase("captured-whole-text"))
    {
        LogCapture capture;
        ErrorString("Error joining threads: 3");
        EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Error joining threads: 3"));
    }
    if (IsCase("captured-lines-and-empty-count"))
    {
        LogCapture capture;
        ErrorString("Error joining threads: 3");
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Count(""), 1);
        EXPECT_TRUE(capture.Contains(""));
    }
    if (IsCase("captured-whole-text-declared"))
    {
        ExpectLoggedError("Error joining threads");
        LogCapture capture;
        ErrorString("Error joining threads: 3");
        EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Error joining threads: 3"));
    }
    if (IsCase("captured-assertion"))
    {
        LogCapture capture;
        AssertString("Assertion failed: index < count");
    }
    if (IsCase("warnings-and-lines"))
    {
        WarningString("The referenced script on this Behaviour is missing!");
        InfoString("loaded");
        LogToConsole("a plain line\n");
    }
    if (IsCase("console-error"))
        LogToConsoleError("GfxDevice: the device is lost\n");
    if (IsCase("pending-and-not"))
    {
        ErrorString("A script behaviour has a different serialization layout when loading.");
        ErrorString("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?");
    }
}

struct Case
{
    const char* name;
    bool passes;
    const char* shown; // a text the failure names
};

TEST(LoggedErrorRule, AnUndeclaredErrorFailsTheTestThatLoggedIt)
{
    const Case cases[] = {
        {"undeclared-exception", false, "NullReferenceException: Object reference not set"},
        {"declared-exception", true, nullptr},
        {"declared-never-logged", false, "declared but logged 0 of 1 times: The file 'MemoryStream' is corrupted!"},
        {"declared-twice-logged-once", false, "declared but logged 1 of 2 times: Could not create actor"},
        {"captured-error", true, nullptr},
        {"captured-one-of-two-looked-at", false, "logged: ***Thread 'Loader' tried to join itself!***"},
        // Reading the whole capture names no text: the error is still undeclared.
        {"captured-whole-text", false, "logged: Error joining threads: 3"},
        {"captured-lines-and-empty-count", false, "logged: Error joining threads: 3"},
        {"captured-whole-text-declared", true, nullptr},
        {"captured-assertion", false, "Assertion failed: index < count"},
        {"warnings-and-lines", true, nullptr},
        {"console-error", false, "GfxDevice: the device is lost"},
    };
    for (const Case& c : cases)
    {
        ChildTestRun run;
        ASSERT_TRUE(RunTestInChildProcessForResult("LoggedErrorRuleChild.DISABLED_LogsWhatItsCaseSays",
                                                   {std::string(kCaseVariable) + "=" + c.name, "VORNA_TEST_LOGGED_ERRORS=fail"}, run))
            << c.name;
        ASSERT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(run.signal, 0) << c.name << "\n" << run.output;
        EXPECT_EQ(run.exitCode == 0, c.passes) << c.name << "\n" << run.output;
        if (c.passes)
            EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << c.name << "\n" << run.output;
        else
        {
            EXPECT_NE(run.output.find("[  FAILED  ] LoggedErrorRuleChild.DISABLED_LogsWhatItsCaseSays"), std::string::npos)
                << c.name << "\n" << run.output;
            EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.name << "\n" << run.output;
        }
    }
}

// Unset, the rule fails the test: it is on by default.
TEST(LoggedErrorRule, TheRuleIsOnWhenNothingChoosesIt)
{
    ChildTestRun run;
    ASSERT_TRUE(RunTestInChildProcessForResult("LoggedErrorRuleChild.DISABLED_LogsWhatItsCaseSays",
                                               {std::string(kCaseVariable) + "=undeclared-exception", "VORNA_TEST_LOGGED_ERRORS="}, run));
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("logged: NullReferenceException: Object reference not set"), std::string::npos) << run.output;
}

// A line the pending list names for that test (by a pattern over "<executable>.<suite>.<test>" and a text
// the line holds) is reported, not failed; another line of the same test still fails it, and an entry
// for other tests covers nothing.
TEST(LoggedErrorRule, ThePendingListCoversOnlyItsTestsAndTexts)
{
    const std::string folder = CreateTemporaryTestFolder("pending-errors");
    ASSERT_FALSE(folder.empty());
    struct Case
    {
        const char* list;
        bool passes;
    };
    const Case cases[] = {
        {"# a comment\n*.LoggedErrorRuleChild.DISABLED_Logs* | different serialization layout\n"
         "VornaLogTests.LoggedErrorRuleChild.* | Could not create actor\n",
         true},
        {"*.LoggedErrorRuleChild.* | different serialization layout\n", false},
        {"*.SomeOtherSuite.* | different serialization layout\nVornaOther.* | Could not create actor\n", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder + "/pending.txt";
        {
            std::ofstream list(path);
            list << c.list;
        }
        for (const char* mode : {"fail", "report"})
        {
            ChildTestRun run;
            ASSERT_TRUE(RunTestInChildProcessForResult("LoggedErrorRuleChild.DISABLED_LogsWhatItsCaseSays",
                                                       {std::string(kCaseVariable) + "=pending-and-not",
                                                        std::string("VORNA_TEST_LOGGED_ERRORS=") + mode,
                                                        "VORNA_TEST_PENDING_ERRORS_FILE=" + path},
                                                       run));
            const bool reported = std::strcmp(mode, "report") == 0;
            EXPECT_EQ(run.exitCode == 0, c.passes || reported) << c.list << mode << "\n" << run.output;
            if (reported && c.passes)
                EXPECT_NE(run.output.find("  pending: A script behaviour has a different serialization layout"), std::string::npos)
                    << c.list << "\n" << run.output;
        }
    }
    std::filesystem::remove_all(folder);
}

// Switched off, the same undeclared exception leaves the test's result alone; reported, it is named on
// standard error and the test still passes.
TEST(LoggedErrorRule, OffOrReportedTheTestKeepsItsResult)
{
    for (const char* mode : {"off", "report"})
    {
        ChildTestRun run;
        ASSERT_TRUE(RunTestInChildProcessForResult("LoggedErrorRuleChild.DISABLED_LogsWhatItsCaseSays",
                                                   {std::string(kCaseVariable) + "=undeclared-exception",
                                                    std::string("VORNA_TEST_LOGGED_ERRORS=") + mode},
                                                   run));
        EXPECT_EQ(run.exitCode, 0) << mode << "\n" << run.output;
        const bool named = run.output.find("[ logged errors ] LoggedErrorRuleChild.DISABLED_LogsWhatItsCaseSays") != std::string::npos;
        EXPECT_EQ(named, std::strcmp(mode, "report") == 0) << mode << "\n" << run.output;
    }
}

// In this process: the lines the running test logged at error level, in order, captured or not.
TEST(LoggedErrorRule, TheRunningTestsErrorsAreListed)
{
    ExpectLoggedError("first error");
    ExpectLoggedError("second error");
    WarningString("a warning");
    ErrorString("first error");
    {
        LogCapture capture;
        ErrorString("second error");
    }
    const std::vector<std::string> logged = LoggedErrorsOfThisTest();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].rfind("first error", 0), 0u);
    EXPECT_EQ(logged[1].rfind("second error", 0), 0u);
}

} // namespace
