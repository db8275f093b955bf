// The rule every test runs under: a test during which the engine or a script logs an error, an assertion or
// an exception fails, unless the test declared that text (ExpectLoggedError). A declared text must then be
// logged at least as often as declared. The rule watches the console printer from the test's start to its
// end, including the lines a LogCapture takes; it is installed by every test executable's main.
//
// VORNA_TEST_LOGGED_ERRORS chooses what an undeclared line does: "fail" (the test fails), "report" (one
// line on standard error per test, the test keeps its result), "off" (nothing).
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

// The console printer's lines as LogCapture sees them: the rule counts the error-level ones.
void NoteConsoleLineForLoggedErrorRule(int level, const std::string& text);
