// Runs the current test alone in a new process of the same test program, for tests of state a process
// builds once (class constructors, empty handle tables, the runtime's shut-down): repeated or shuffled in
// one process, such a test would otherwise see what earlier tests left.
#pragma once

#include <string>
#include <vector>

// In the process started for the current test: true, and the test goes on with its body. Otherwise the
// test program is started again with a filter for this test alone and the same environment; the call
// waits for it (bounded), fails the test unless that run passed the test (not skipped), and returns
// false, so the test returns at once:
//     if (!InFreshProcess())
//         return;
bool InFreshProcess(double timeoutSeconds = 90.0);

// Starts the test program again to run `test` (a "Suite.Name") alone, with the environment as it is less
// GoogleTest's settings, each "NAME=value" of `environmentSettings` replacing or adding its variable; waits for it
// (bounded) and returns true when that run passed the test (not skipped). Otherwise the calling test fails with
// the child's output and the call returns false.
bool RunTestInChildProcess(const std::string& test, const std::vector<std::string>& environmentSettings,
                           double timeoutSeconds = 90.0);

// How a child run of one test ended: its exit code (-1 when it did not exit), the signal that ended it (0
// when none), whether the time ran out (the child was then killed), and its output.
struct ChildTestRun
{
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false;
    std::string output;
    // What the sanitizers reported in the child and in the processes it started (their reports go to files
    // of the parent's, not to the output); not empty, the calling test has failed.
    std::string sanitizerReports;
};

// As RunTestInChildProcess, but the child's end is returned whatever it was; false (and the calling test
// fails) only when the child could not be started. A sanitizer's report in the child fails the calling test
// in either call, whatever the child's exit.
bool RunTestInChildProcessForResult(const std::string& test, const std::vector<std::string>& environmentSettings,
                                    ChildTestRun& run, double timeoutSeconds = 90.0);
