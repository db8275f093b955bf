#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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
struct Logged
{
    std::string text;
    bool lookedAt;
};
std::vector<Logged> gLogged;
std::vector<Declared> gDeclared;
LoggedErrorRuleMode gMode = LoggedErrorRuleMode::kOff;
LogEntryObserver gPreviousObserver = nullptr;

constexpr uint32_t kErrorModes = LogModeError | LogModeAssert | LogModeFatal | LogModeScriptError |
                                 LogModeScriptBindingError | LogModeException;

void Observe(const char* text, uint32_t mode)
{
    if ((mode & kErrorModes) != 0)
    {
        std::lock_guard<std::mutex> lock(gRuleMutex);
        if (gWatching)
            gLogged.push_back({text != nullptr ? text : "", false});
    }
    if (gPreviousObserver != nullptr)
        gPreviousObserver(text, mode);
}

// The first line of a logged text: the message, without the stack trace and the file line after it.
std::string Headline(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// The first line of a logged text's stack trace, as " (at <frame>)", or nothing when it has none: names the
// method that threw or logged, so that one report line tells where.
std::string FirstFrame(const std::string& text)
{
    const size_t start = text.find('\n');
    if (start == std::string::npos)
        return "";
    const size_t end = text.find('\n', start + 1);
    std::string frame = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    while (!frame.empty() && (frame.back() == ' ' || frame.back() == '\r'))
        frame.pop_back();
    return frame.empty() ? "" : " (at " + frame + ")";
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
        if (GetLogEntryObserver() != Observe)
        {
            gPreviousObserver = GetLogEntryObserver();
            SetLogEntryObserver(Observe);
        }
    }
    // Runs before the result printer's line for the test (GoogleTest calls the test-end listeners last to
    // first), so a failure added here is the test's own.
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        std::vector<Logged> logged;
        std::vector<Declared> declared;
        {
            std::lock_guard<std::mutex> lock(gRuleMutex);
            gWatching = false;
            logged.swap(gLogged);
            declared.swap(gDeclared);
        }
        const LoggedErrorRuleMode mode = GetLoggedErrorRuleMode();
        if (mode == LoggedErrorRuleMode::kOff || info.result()->Skipped())
            return;
        std::vector<int> seen(declared.size(), 0);
        std::vector<std::string> unexpected;
        for (const Logged& line : logged)
        {
            const std::string& text = line.text;
            bool matched = false;
            for (size_t i = 0; i < declared.size(); ++i)
                if (text.find(declared[i].fragment) != std::string::npos)
                {
                    ++seen[i];
                    matched = true;
                    break;
                }
            if (!matched && !line.lookedAt)
                unexpected.push_back(text);
        }
        std::string report;
        for (const std::string& text : unexpected)
            report += "  logged: " + Headline(text) + FirstFrame(text) + "\n";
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
    std::vector<std::string> texts;
    for (const Logged& line : gLogged)
        texts.push_back(line.text);
    return texts;
}

void MarkLoggedErrorsLookedAt(const std::string& fragment)
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    for (Logged& line : gLogged)
        if (fragment.empty() || line.text.find(fragment) != std::string::npos)
            line.lookedAt = true;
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
