// A sanitizer's report in a test's child process (tests/support/FreshProcess.h) fails the test that started
// it, though the child passed and ended with 0: shown in the sanitizer builds on a child that overflows a
// signed integer (the undefined-behaviour sanitizer reports and goes on) or races on a value (the thread
// sanitizer). Skipped in a build without a sanitizer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/FreshProcess.h"
#include "tests/support/sanitizer/AddressSanitizer.h"
#include "tests/support/sanitizer/ThreadSanitizer.h"

namespace
{
constexpr const char* kRoleVariable = "VORNA_CHILD_SANITIZER_ROLE";

bool HasRole(const char* role)
{
    const char* value = std::getenv(kRoleVariable);
    return value != nullptr && std::strcmp(value, role) == 0;
}

volatile int gRaced = 0;

// Disabled: runs only when started by name, in a child.
TEST(ChildSanitizerReportChild, DISABLED_DoesWhatItsRoleSays)
{
    if (HasRole("overflow"))
    {
        volatile int big = INT_MAX;
        volatile int sum = big + 1; // the undefined-behaviour sanitizer's report; the run goes on
        (void)sum;
    }
    if (HasRole("race"))
    {
        std::thread other([] { gRaced = gRaced + 1; });
        gRaced = gRaced + 2;
        other.join();
    }
    // The test in the middle: it starts the child above, which passes, and its verdict is the one looked at.
    if (HasRole("parent"))
        RunTestInChildProcess("ChildSanitizerReportChild.DISABLED_DoesWhatItsRoleSays",
                              {std::string(kRoleVariable) + "=" + (VORNA_TEST_THREAD_SANITIZER ? "race" : "overflow")});
}

TEST(ChildSanitizerReport, AReportInAChildThatPassedFailsTheTestThatStartedIt)
{
    if (!VORNA_TEST_ADDRESS_SANITIZER && !VORNA_TEST_THREAD_SANITIZER)
        GTEST_SKIP() << "no sanitizer in this build";
    ChildTestRun run;
    ASSERT_TRUE(RunTestInChildProcessForResult("ChildSanitizerReportChild.DISABLED_DoesWhatItsRoleSays",
                                               {std::string(kRoleVariable) + "=parent"}, run));
    ASSERT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] ChildSanitizerReportChild.DISABLED_DoesWhatItsRoleSays"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("a sanitizer reported"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(VORNA_TEST_THREAD_SANITIZER ? "WARNING: ThreadSanitizer: data race" : "runtime error: signed integer overflow"),
              std::string::npos)
        << run.output;
    // The report went to the middle test's folder, not to this one's.
    EXPECT_TRUE(run.sanitizerReports.empty()) << run.sanitizerReports;
}
} // namespace
