#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/Log/Log.h"

namespace
{
struct Declared
{
    std::string fragment;
    int times;
};

std::mutex gRuleMutex;
bool gWatching = false;
std::vector<std::string> gLogged;
std::vector<Declared> gDeclared;
LoggedErrorRuleMode gMode = LoggedErrorRuleMode::kOff;
ConsoleOutputHook gPreviousHook = nullptr;

bool IsErrorLevel(int level) { return level == kConsoleLevelError || level == kConsoleLevelAssert; }

std::string Format(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int needed = CLocaleVsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0)
    {
        text.resize(size_t(needed) + 1);
        va_list again;
        va_copy(again, args);
        CLocaleVsnprintf(text.data(), text.size(), format, again);
        va_end(again);
        text.resize(size_t(needed));
    }
    return text;
}

int WatchHook(int level, const char* format, va_list args)
{
    if (IsErrorLevel(level))
    {
        va_list copy;
        va_copy(copy, args);
        NoteConsoleLineForLoggedErrorRule(level, Format(format, copy));
        va_end(copy);
    }
    return 1;
}

// The first line of a logged text: the message, without the stack trace and the file line after it.
std::string Headline(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

class LoggedErrorListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(gRuleMutex);
        gLogged.clear();
        gDeclared.clear();
        gWatching = true;
        gPreviousHook = GetConsoleOutputHook();
        SetConsoleOutputHook(WatchHook);
    }
    // Runs before the result printer's line for the test (GoogleTest calls the test-end listeners last to
    // first), so a failure added here is the test's own.
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        std::vector<std::string> logged;
        std::vector<Declared> declared;
        {
            std::lock_guard<std::mutex> lock(gRuleMutex);
            gWatching = false;
            if (GetConsoleOutputHook() == WatchHook)
                SetConsoleOutputHook(gPreviousHook);
            logged.swap(gLogged);
            declared.swap(gDeclared);
        }
        const LoggedErrorRuleMode mode = GetLoggedErrorRuleMode();
        if (mode == LoggedErrorRuleMode::kOff || info.result()->Skipped())
            return;
        std::vector<int> seen(declared.size(), 0);
        std::vector<std::string> unexpected;
        for (const std::string& text : logged)
        {
            bool matched = false;
            for (size_t i = 0; i < declared.size(); ++i)
                if (text.find(declared[i].fragment) != std::string::npos)
                {
                    ++seen[i];
                    matched = true;
                    break;
                }
            if (!matched)
                unexpected.push_back(text);
        }
        std::string report;
        for (const std::string& text : unexpected)
            report += "  logged: " + Headline(text) + "\n";
        for (size_t i = 0; i < declared.size(); ++i)
            if (seen[i] < declared[i].times)
                report += "  declared but logged " + std::to_string(seen[i]) + " of " + std::to_string(declared[i].times) +
                          " times: " + declared[i].fragment + "\n";
        if (report.empty())
            return;
        if (mode == LoggedErrorRuleMode::kFail)
            ADD_FAILURE() << "The test logged errors it did not declare (ExpectLoggedError):\n" << report;
        else
            std::fprintf(stderr, "[ logged errors ] %s.%s\n%s", info.test_suite_name(), info.name(), report.c_str());
    }
};

LoggedErrorRuleMode ModeFromEnvironment()
{
    const char* value = std::getenv("VORNA_TEST_LOGGED_ERRORS");
    if (value == nullptr)
        return LoggedErrorRuleMode::kOff;
    if (std::strcmp(value, "fail") == 0)
        return LoggedErrorRuleMode::kFail;
    if (std::strcmp(value, "report") == 0)
        return LoggedErrorRuleMode::kReport;
    return LoggedErrorRuleMode::kOff;
}
} // namespace

void ExpectLoggedError(const std::string& fragment, int times)
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    gDeclared.push_back({fragment, times});
}

std::vector<std::string> LoggedErrorsOfThisTest()
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    return gLogged;
}

LoggedErrorRuleMode GetLoggedErrorRuleMode()
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    return gMode;
}

void SetLoggedErrorRuleMode(LoggedErrorRuleMode mode)
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    gMode = mode;
}

void InstallLoggedErrorRule()
{
    SetLoggedErrorRuleMode(ModeFromEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new LoggedErrorListener);
}

void NoteConsoleLineForLoggedErrorRule(int level, const std::string& text)
{
    if (!IsErrorLevel(level))
        return;
    std::lock_guard<std::mutex> lock(gRuleMutex);
    if (gWatching)
        gLogged.push_back(text);
}
