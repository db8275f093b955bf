/*
 * Holds each test to the errors it logs. A log observer gathers error texts while a test runs, and
 * a GoogleTest listener empties the lists at the test's start and settles them at its end against
 * the test's declarations, the lines it looked at and a list of pending errors. One mutex guards
 * the gathered lines, the declarations and the mode. The pending list and the executable's name
 * are filled at installation, which has to come before the tests run.
 */
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "Runtime/Log/Log.h"
#include "tests/support/TestFolders.h"

namespace
{
struct Declared
{
    std::string fragment;
    // A lower bound: with 2, one matching line is reported as a shortfall, while three are
    // accepted.
    int times;
};

std::mutex gRuleMutex;
// True only between a test's start and its end; errors logged outside that span are not gathered,
// though the previous observer still gets them.
bool gWatching = false;
struct Logged
{
    std::string text;
    bool lookedAt;
};
std::vector<Logged> gLogged;
std::vector<Declared> gDeclared;
LoggedErrorRuleMode gMode = LoggedErrorRuleMode::kFail;
LogEntryObserver gPreviousObserver = nullptr;

// An error some test still logs that is neither mended nor declared by the test yet
// (tests/support/PendingLoggedErrors.txt): "<executable>.<suite>.<test> glob | text the line holds".
struct Pending
{
    std::string pattern;
    std::string fragment;
};
std::vector<Pending> gPending;
std::string gExecutable;

std::string Trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// A file that cannot be opened gives an empty list, and a malformed line is reported with its
// number and skipped.
std::vector<Pending> ReadPendingList(const char* path)
{
    std::vector<Pending> entries;
    std::ifstream file(path);
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // The first separator splits the line, so the text may itself hold " | ". In "App.Suite.*
        // | lost" it is found at 11, and the text starts at 14. An entry without text is refused,
        // because an empty fragment would be found in every error.
        const size_t bar = trimmed.find(" | ");
        if (bar == std::string::npos || Trimmed(trimmed.substr(bar + 3)).empty())
        {
            std::fprintf(stderr, "%s:%d: not \"<test pattern> | <text>\": %s\n", path, number, trimmed.c_str());
            continue;
        }
        entries.push_back({Trimmed(trimmed.substr(0, bar)), Trimmed(trimmed.substr(bar + 3))});
    }
    return entries;
}

std::string ExecutableName()
{
    char path[4096];
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "";
    const std::string whole(path, static_cast<size_t>(length));
    const size_t slash = whole.rfind('/');
    return slash == std::string::npos ? whole : whole.substr(slash + 1);
}

// The pending entry that covers this line of that test, or nullptr.
const Pending* PendingEntryFor(const std::string& testName, const std::string& text)
{
    // The glob has to match the whole test name, and with no flags set its "*" also runs across
    // dots. The first entry that fits both name and text wins.
    for (const Pending& entry : gPending)
        if (fnmatch(entry.pattern.c_str(), testName.c_str(), 0) == 0 && text.find(entry.fragment) != std::string::npos)
            return &entry;
    return nullptr;
}

constexpr uint32_t kErrorModes = LogModeError | LogModeAssert | LogModeFatal | LogModeScriptError |
                                 LogModeScriptBindingError | LogModeException;

void Observe(const char* text, uint32_t mode)
{
    if ((mode & kErrorModes) != 0)
    {
        // The lock covers only the list and is released before the previous observer is called, so
        // that observer may log in turn without blocking on this mutex.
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
    // "Boom\nFoo:Bar ()\n" gives " (at Foo:Bar ())". An entry without a trace has a line of one
    // space here, which is stripped to nothing, so no frame is named.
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
        // Checked at every test start, so the observer is put back if another one has replaced it.
        // Without the check Observe would be saved as its own predecessor and call itself without
        // end.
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
            // Takes both lists out under the lock and then lets it go: the mode is read below
            // through a function that locks the same mutex, which is not recursive.
            std::lock_guard<std::mutex> lock(gRuleMutex);
            gWatching = false;
            logged.swap(gLogged);
            declared.swap(gDeclared);
        }
        const LoggedErrorRuleMode mode = GetLoggedErrorRuleMode();
        // A skipped test is not held to its declarations either, since it may have stopped before
        // the code that logs.
        if (mode == LoggedErrorRuleMode::kOff || info.result()->Skipped())
            return;
        std::vector<int> seen(declared.size(), 0);
        std::vector<std::string> unexpected;
        std::vector<std::string> pending;
        const std::string testName = gExecutable + "." + info.test_suite_name() + "." + info.name();
        for (const Logged& line : logged)
        {
            const std::string& text = line.text;
            bool matched = false;
            // A line counts for the first declaration it fits and no other: with "disk" declared
            // before "disk full", the line "disk full" raises only the count of "disk".
            for (size_t i = 0; i < declared.size(); ++i)
                if (text.find(declared[i].fragment) != std::string::npos)
                {
                    ++seen[i];
                    matched = true;
                    break;
                }
            // Tested after the declarations, so a line that was looked at still counts towards a
            // declared number.
            if (matched || line.lookedAt)
                continue;
            if (PendingEntryFor(testName, text) != nullptr)
                pending.push_back(text);
            else
                unexpected.push_back(text);
        }
        std::string report;
        for (const std::string& text : unexpected)
            report += "  logged: " + Headline(text) + FirstFrame(text) + "\n";
        // Listed as pending: reported, never failed.
        if (mode == LoggedErrorRuleMode::kReport)
            for (const std::string& text : pending)
                report += "  pending: " + Headline(text) + FirstFrame(text) + "\n";
        for (size_t i = 0; i < declared.size(); ++i)
            if (seen[i] < declared[i].times)
                report += "  declared but logged " + std::to_string(seen[i]) + " of " + std::to_string(declared[i].times) +
                          " times: " + declared[i].fragment + "\n";
        if (report.empty())
            return;
        // In this mode pending lines were left out of the report, so a test with nothing but
        // pending errors has already returned above. In report mode the text goes to the error
        // stream and the test's result stays as it was.
        if (mode == LoggedErrorRuleMode::kFail)
            ADD_FAILURE() << "The test logged errors it did not declare (ExpectLoggedError):\n" << report;
        else
            std::fprintf(stderr, "[ logged errors ] %s.%s\n%s", info.test_suite_name(), info.name(), report.c_str());
    }
};

LoggedErrorRuleMode ModeFromEnvironment()
{
    const char* value = std::getenv("VORNA_TEST_LOGGED_ERRORS");
    if (value == nullptr || *value == '\0' || std::strcmp(value, "fail") == 0)
        return LoggedErrorRuleMode::kFail;
    if (std::strcmp(value, "report") == 0)
        return LoggedErrorRuleMode::kReport;
    if (std::strcmp(value, "off") == 0)
        return LoggedErrorRuleMode::kOff;
    // An unknown value falls back to the strictest mode, so a misspelling cannot switch the rule
    // off.
    std::fprintf(stderr, "VORNA_TEST_LOGGED_ERRORS: '%s' is none of fail, report, off; the rule fails tests\n", value);
    return LoggedErrorRuleMode::kFail;
}
} // namespace

void ExpectLoggedError(const std::string& fragment, int times)
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    // Matching waits until the test ends, so a declaration may come before or after the error. It
    // has to be made after the test's start, which clears earlier ones; a fixture's SetUp is late
    // enough.
    gDeclared.push_back({fragment, times});
}

std::vector<std::string> LoggedErrorsOfThisTest()
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    std::vector<std::string> texts;
    // Returns copies and marks nothing as looked at, so reading the texts here excuses no error.
    for (const Logged& line : gLogged)
        texts.push_back(line.text);
    return texts;
}

void MarkLoggedErrorsLookedAt(const std::string& fragment)
{
    std::lock_guard<std::mutex> lock(gRuleMutex);
    // Marks only lines already gathered; the same text logged later needs another look. An empty
    // fragment marks them all.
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
    gExecutable = ExecutableName();
    const char* pendingPath = std::getenv("VORNA_TEST_PENDING_ERRORS_FILE");
    gPending = ReadPendingList(pendingPath != nullptr ? pendingPath : VornaTestSourcePath("tests/support/PendingLoggedErrors.txt"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new LoggedErrorListener);
}
