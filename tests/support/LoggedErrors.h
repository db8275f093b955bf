// The rule every test runs under: a test during which the engine or a script logs an error, an assertion or
// an exception fails, unless the test declared that text (ExpectLoggedError) or looked at the line in a
// LogCapture (a Contains or Count naming a text the line holds; reading the whole Text or Lines names none,
// so it declares nothing). A declared text
// must then be logged at least as often as declared. The rule watches the console printer from the test's start to its
// end, including the lines a LogCapture takes; it is installed by every test executable's main.
//
// VORNA_TEST_LOGGED_ERRORS chooses what an undeclared line does: "fail" (the default: the test fails),
// "report" (one block on standard error per test, the test keeps its result), "off" (nothing).
// tests/support/PendingLoggedErrors.txt lists the errors tests still log that are neither mended nor
// declared yet ("<executable>.<suite>.<test> glob | text"): such a line is reported, never failed
// (VORNA_TEST_PENDING_ERRORS_FILE names another list).
#pragma once

#include <string>
#include <vector>

// The running test logs (at error or assertion level) a text containing `fragment`, at least `times` times.
void ExpectLoggedError(const std::string& fragment, int times = 1);

// The error and assertion texts logged so far by the running test, in order.
std::vector<std::string> LoggedErrorsOfThisTest();

// What an undeclared logged error does in this process.
enum class LoggedErrorRuleMode
{
    kOff,
    kReport,
    kFail,
};
LoggedErrorRuleMode GetLoggedErrorRuleMode();
// For the rule's own tests: the mode until the next call (the environment's choice is read once at start-up).
void SetLoggedErrorRuleMode(LoggedErrorRuleMode mode);

// Adds the rule to GoogleTest's listeners (TestMain.cpp, before the tests run).
void InstallLoggedErrorRule();

// A LogCapture's question about its lines: the running test's logged errors holding `fragment` count as
// looked at (an empty fragment holds in every line: a capture never asks with one).
void MarkLoggedErrorsLookedAt(const std::string& fragment);
