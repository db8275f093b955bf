// Flag and option queries over a stored argument list, and the copy-buffer text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/Host/Pasteboard.h"
#include "Runtime/Core/CommandLine.h"

namespace
{
// Stores small argument lists and checks what the flag, option and interactive-run queries make of
// them, then checks the copy buffer against the host pasteboard. The queries take no list of their
// own and answer from the last one stored, so each test stores its list first. TearDown replaces
// it with an empty one, which keeps a flag such as batchmode from leaking into the next test.
class CommandLineTest : public ::testing::Test
{
protected:
    void TearDown() override { StoreCommandLine(0, nullptr); }
};

TEST_F(CommandLineTest, QueriesBeforeStoreFindNothing)
{
    StoreCommandLine(0, nullptr);
    EXPECT_FALSE(CommandLineHasFlag("batchmode"));
    EXPECT_TRUE(CommandLineValues("fmoddebuglevel").empty());
    EXPECT_EQ(CommandLineFirstValue("fmoddebuglevel"), "");
    EXPECT_TRUE(IsInteractiveRun());
}

TEST_F(CommandLineTest, FlagMatchesIgnoringCaseAndEndsInteractiveRun)
{
    const char* argv[] = {"program", "-BatchMode", nullptr};
    // The count leaves out the closing null pointer.
    StoreCommandLine(2, argv);
    EXPECT_TRUE(CommandLineHasFlag("batchmode"));
    EXPECT_TRUE(CommandLineHasFlag(kCommandLineBatchMode));
    EXPECT_FALSE(CommandLineHasFlag("automated"));
    EXPECT_FALSE(IsInteractiveRun());
}

TEST_F(CommandLineTest, AutomatedFlagEndsInteractiveRun)
{
    const char* argv[] = {"program", "-AUTOMATED"};
    StoreCommandLine(2, argv);
    EXPECT_FALSE(IsInteractiveRun());
}

TEST_F(CommandLineTest, FirstArgumentCountsAsFlag)
{
    // The first argument is not skipped as a program name. This flag also shows that not every
    // flag ends an interactive run.
    const char* argv[] = {"-fmodprofiler"};
    StoreCommandLine(1, argv);
    EXPECT_TRUE(CommandLineHasFlag(kCommandLineFmodProfiler));
    EXPECT_TRUE(IsInteractiveRun());
}

TEST_F(CommandLineTest, NameWithoutMinusIsNoMatch)
{
    // Each near miss fails on its own ground: no minus, one minus too many, and a longer name that
    // merely begins with the flag.
    const char* argv[] = {"program", "batchmode", "--batchmode", "-batchmodex"};
    StoreCommandLine(4, argv);
    EXPECT_FALSE(CommandLineHasFlag("batchmode"));
    EXPECT_TRUE(IsInteractiveRun());
}

TEST_F(CommandLineTest, OptionValuesRunToNextMinusArgument)
{
    const char* argv[] = {"program", "-fmoddebuglevel", "3", "4", "-x", "5"};
    StoreCommandLine(6, argv);
    // Collecting stops at "-x", which gives 3 and 4; the values of "-x" run to the end of the
    // list.
    EXPECT_EQ(CommandLineValues(kCommandLineFmodDebugLevel), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(CommandLineFirstValue("FmodDebugLevel"), "3");
    EXPECT_EQ(CommandLineValues("x"), (std::vector<std::string>{"5"}));
}

TEST_F(CommandLineTest, ValueBeginningWithMinusIsNoValue)
{
    const char* argv[] = {"program", "-fmoddebuglevel", "-3"};
    StoreCommandLine(3, argv);
    // "-3" counts as the next option, so a negative number cannot be passed as a value this way.
    EXPECT_TRUE(CommandLineValues("fmoddebuglevel").empty());
    EXPECT_EQ(CommandLineFirstValue("fmoddebuglevel"), "");
}

TEST_F(CommandLineTest, OnlyFirstOccurrenceOfOptionCounts)
{
    const char* argv[] = {"program", "-level", "1", "-level", "2"};
    StoreCommandLine(5, argv);
    // The second "-level" ends the values of the first; its 2 is neither appended nor used
    // instead.
    EXPECT_EQ(CommandLineValues("level"), (std::vector<std::string>{"1"}));
}

TEST_F(CommandLineTest, AbsentOptionHasNoValues)
{
    const char* argv[] = {"program", "value"};
    StoreCommandLine(2, argv);
    EXPECT_TRUE(CommandLineValues("level").empty());
}

// The copy buffer stays inside the process: it neither writes the platform's pasteboard nor reads it.
TEST_F(CommandLineTest, CopyBufferTextStaysOffThePasteboard)
{
    HostPasteboard& pasteboard = HostPasteboard::General();
    pasteboard.SetString("on the pasteboard");
    SetCopyBufferText("copied");
    // The two texts differ, so a write that reached the pasteboard would show here; the changed
    // pasteboard text below does the same for a read.
    EXPECT_EQ(pasteboard.String(), std::optional<std::string>("on the pasteboard"));
    pasteboard.SetString("changed outside");
    EXPECT_EQ(GetCopyBufferText(), "copied");
    pasteboard.Clear();
    SetCopyBufferText("");
    EXPECT_EQ(GetCopyBufferText(), "");
    EXPECT_FALSE(pasteboard.String().has_value());
}
} // namespace
