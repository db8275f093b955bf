/*
 * Drives the log through its public calls and compares what reaches the console character by
 * character, often with the console level of the captured line. A typical test declares the errors
 * it will provoke, opens a LogCapture, logs, then reads back the lines or the joined text. The
 * console hook, the rewrite hook and the console form stay set after a call, so a test that
 * changes one restores it before checking results. The console hook tests use the real standard
 * output or the hook's call count instead of a LogCapture.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Log/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

TEST(Log, ErrorEntryWithoutHooksHasExactTextAndLevel)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Stale touch detected!");
    LogCapture capture;
    LogMessage("Stale touch detected!", 0, "", 347, LogModeError);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 0);
    // Without a rewrite hook the trace part is empty, but the space after it is still printed,
    // hence a line holding one space.
    EXPECT_EQ(lines[0].text, "Stale touch detected!\n \n(Filename:  Line: 347)\n\n");
}

TEST(Log, ErrorNumberSelectsTheErrorFormat)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Stale touch detected!");
    LogCapture capture;
    // A non-zero error number switches the position line to the "Error: 5 Filename:" form; with 0,
    // as in the test above, the number is left out.
    LogMessage("Stale touch detected!", 5, "Touch.cpp", 347, LogModeError);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Text(), "Stale touch detected!\n \n(Error: 5 Filename: Touch.cpp Line: 347)\n\n");
}

TEST(Log, EmptyMessageStillPrintsTheLineBreakAndPosition)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("");
    LogCapture capture;
    LogMessage("", 0, "", 0, LogModeError);
    EXPECT_EQ(capture.Text(), "\n \n(Filename:  Line: 0)\n\n");
}

TEST(Log, ConsoleLevelFollowsTheMode)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("m", 6);
    struct Case
    {
        uint32_t mode;
        int level;
    };
    // Six of these nine entries must count as errors for the declaration above, though five have
    // level 0 or 1. So at least one printed at level 2 or 3 counts too: the rule goes by the mode,
    // not by the level. Changing the cases can change that 6.
    const Case cases[] = {
        {0x20104, 3}, {0x4100, 0}, {0x4200, 2}, {0x804, 3}, {0x8011, 0}, {0x2, 1}, {0x1, 0}, {0x4400, 3}, {0x0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ConsoleLevelForLogMode(c.mode), c.level) << std::hex << c.mode;
        // A new capture for each case, so the check for exactly one line does not see earlier
        // entries.
        LogCapture capture;
        LogMessage("m", 0, "", 1, c.mode);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, c.level) << std::hex << c.mode;
    }
}

namespace
{
int gHookCalls = 0;
int gHookResult = 0;
// Returns whatever the test put in gHookResult: 0 suppresses the copy on standard output, 1 lets
// it through.
int CountingHook(int, const char*, va_list)
{
    ++gHookCalls;
    return gHookResult;
}

// If the inner entry were not dropped, it would enter this hook again and the count would pass 1.
int NestedLogHook(int, const char*, va_list)
{
    ++gHookCalls;
    // Logged from inside the printer of another entry on the same thread: dropped.
    LogMessage("nested", 0, "", 1, LogModeError);
    return 0;
}
}

TEST(Log, ConsoleHookResultDecidesTheStandardOutputCopy)
{
    for (int result : {0, 1})
    {
        gHookCalls = 0;
        gHookResult = result;
        ConsoleOutputHook previous = GetConsoleOutputHook();
        SetConsoleOutputHook(CountingHook);
        testing::internal::CaptureStdout();
        // A warning needs no declaration, so this test can log without ExpectLoggedError.
        LogMessage("hooked", 0, "", 2, LogModeWarning);
        // Ends the capture within the iteration, since GoogleTest allows one standard output
        // capture at a time.
        const std::string out = testing::internal::GetCapturedStdout();
        SetConsoleOutputHook(previous);
        EXPECT_EQ(gHookCalls, 1);
        if (result == 0)
            EXPECT_EQ(out, "");
        else
            EXPECT_EQ(out, "hooked\n \n(Filename:  Line: 2)\n\n");
    }
}

TEST(Log, EntryLoggedFromInsideTheConsoleHookIsDropped)
{
    ExpectLoggedError("outer");
    gHookCalls = 0;
    ConsoleOutputHook previous = GetConsoleOutputHook();
    SetConsoleOutputHook(NestedLogHook);
    LogMessage("outer", 0, "", 1, LogModeError);
    SetConsoleOutputHook(previous);
    EXPECT_EQ(gHookCalls, 1);
}

namespace
{
// Fills the log's output parameters. The trace always changes; file and line change unless the
// mode has LogModeNoSourceLine, in which case the caller's position stays. The tests expect the
// original message in the console, so the text put in processed must not show up there.
void RewriteHook(const char* message, std::string& processed, std::string& stack, int, std::string& file, int& line,
                 uint32_t mode, int)
{
    stack = "Trace.Frame()";
    processed = "never printed";
    if (!(mode & LogModeNoSourceLine))
    {
        file = "Script.cs";
        line = 12;
    }
}
}

TEST(Log, RewriteHookSuppliesStackTraceAndPosition)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("boom");
    ExpectLoggedError("quiet");
    LogCapture capture;
    SetLogRewriteHook(RewriteHook);
    LogMessage("boom", 0, "", 3, LogModeError);
    LogMessage("quiet", 0, "Orig.cpp", 4, LogModeError | LogModeNoSourceLine);
    SetLogRewriteHook(nullptr);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "boom\nTrace.Frame() \n(Filename: Script.cs Line: 12)\n\n");
    EXPECT_EQ(lines[1].text, "quiet\nTrace.Frame() \n(Filename: Orig.cpp Line: 4)\n\n");
}

TEST(Log, LogToConsoleVariantsPrintAtTheirLevels)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("error");
    ExpectLoggedError("assert");
    LogCapture capture;
    // The format arguments are expanded and the text is printed as it stands, with no trace or
    // position added.
    LogToConsole("plain %d\n", 1);
    LogToConsoleInfo("info\n");
    LogToConsoleWarning("warn\n");
    LogToConsoleAssert("assert\n");
    LogToConsoleError("error\n");
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].level, 5);
    EXPECT_EQ(lines[0].text, "plain 1\n");
    EXPECT_EQ(lines[1].level, 3);
    EXPECT_EQ(lines[2].level, 2);
    EXPECT_EQ(lines[3].level, 1);
    EXPECT_EQ(lines[4].level, 0);
}

TEST(Log, LongTextIsCutIntoChunksOfTheLongestLine)
{
    LogCapture capture;
    LogLongTextToConsole(std::string(2500, 'x').c_str(), -1);
    auto lines = capture.Lines();
    // 2500 characters split as 1023 + 1023 + 454; with a line feed added to each chunk the sizes
    // are 1024, 1024 and 455.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text.size(), 1024u); // 1023 characters and the line feed
    EXPECT_EQ(lines[1].text.size(), 1024u);
    EXPECT_EQ(lines[2].text.size(), 455u);
    EXPECT_EQ(lines[2].text.back(), '\n');
}

TEST(Log, LongTextSkipsRunsOfLineBreaks)
{
    LogCapture capture;
    LogLongTextToConsole("\n\rfirst\r\n\nsecond\n", -1);
    auto lines = capture.Lines();
    // Breaks at the start and the mixed run in the middle yield no empty lines, and each piece
    // ends in a single line feed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "first\n");
    EXPECT_EQ(lines[1].text, "second\n");
}

// The brief console form: an entry is its message on one line at its level; errors, assertions and
// exceptions keep their stack traces; no file and line part, no blank line. The full form is the default.
TEST(Log, TheBriefFormPrintsMessagesAndTheTracesOfErrorsOnly)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("boom");
    ExpectLoggedError("whole");
    ExpectLoggedError("NullReferenceException");
    EXPECT_EQ(GetConsoleForm(), ConsoleForm::kFull);
    LogCapture capture;
    // The hook offers a trace for the entries below, so a missing trace shows that the brief form
    // left it out.
    SetLogRewriteHook(RewriteHook);
    SetConsoleForm(ConsoleForm::kBrief);
    LogMessage("told", 0, "Orig.cpp", 4, LogModeScriptInfo | LogModeNoSourceLine);
    LogMessage("careful", 0, "Orig.cpp", 5, LogModeWarning | LogModeNoSourceLine);
    LogMessage("boom", 7, "", 3, LogModeError);
    // Printed at level 3 like plain information, yet it keeps its trace: the mode decides that,
    // not the level.
    LogMessage("NullReferenceException", 0, "", 0, 0x20104);
    // The message already ends in a line feed, and the brief form must not add a second.
    LogMessage("two lines\n", 0, "", 0, LogModeInfo);
    SetConsoleForm(ConsoleForm::kFull);
    LogMessage("whole", 0, "Orig.cpp", 6, LogModeError | LogModeNoSourceLine);
    SetLogRewriteHook(nullptr);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "told\n");
    EXPECT_EQ(lines[0].level, 3);
    EXPECT_EQ(lines[1].text, "careful\n");
    EXPECT_EQ(lines[1].level, 2);
    EXPECT_EQ(lines[2].text, "boom\nTrace.Frame()\n");
    EXPECT_EQ(lines[2].level, 0);
    EXPECT_EQ(lines[3].text, "NullReferenceException\nTrace.Frame()\n");
    EXPECT_EQ(lines[3].level, 3);
    EXPECT_EQ(lines[4].text, "two lines\n");
    EXPECT_EQ(lines[5].text, "whole\nTrace.Frame() \n(Filename: Orig.cpp Line: 6)\n\n");
}
