// The start-up check of the player's environment settings (SettingsCheck.h). The settings whose readers
// already name a wrong value and stop (the window's and the headless screen's sizes, the headless date, clock
// and draw rate, the graphics and log forms) are left to those readers; this table holds the ones whose
// readers took a wrong value as another one, or as unset, without a word.
#include "Classes/SettingsCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/NumberText/NumberText.h"

namespace
{

// Checks a table of environment settings before their readers see them. Each rule pairs a name
// with a test and an action; FindSettingProblems runs the tests and builds the messages without
// changing anything, and CheckEnvironmentSettings prints them, removes the ignorable wrong values
// from the environment and reports whether the player may start. Because a value is ignored by
// unsetting it, the check has to run before the settings are read.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFlag(const std::string& value) { return value == "0" || value == "1"; }

bool IsPositiveCount(const std::string& value) { return SettingIsWholeNumber(value, 1, 2147483647); }

bool IsSeed(const std::string& value) { return SettingIsWholeNumber(value, -2147483648LL, 2147483647); }

// The upper bound is the largest unsigned 32-bit value; its ten digits fit the parser's limit of
// twelve.
bool IsFrameNumber(const std::string& value) { return SettingIsWholeNumber(value, 0, 4294967295LL); }

bool IsAdSeconds(const std::string& value)
{
    char* end = nullptr;
    const double seconds = CLocaleStrtod(value.c_str(), &end);
    // An end still at the start means no number was read, and a character left at the end means
    // trailing text: "30" passes, "30s" does not. A NaN fails both comparisons.
    return end != value.c_str() && *end == '\0' && seconds > 0.0 && seconds < 3600.0;
}

// "id:alias", both parts present.
bool IsPlayerSetting(const std::string& value)
{
    // The first colon divides the parts: "P1:Ada" has it at 2 of 6 characters and passes, while
    // ":Ada" and "P1:" fail. Further colons count as part of the alias.
    const size_t colon = value.find(':');
    return colon != std::string::npos && colon != 0 && colon + 1 != value.size();
}

bool IsFolder(const std::string& value)
{
    struct stat info = {};
    // stat follows symbolic links, so a link to a folder counts as one. A path that cannot be
    // examined is refused.
    return stat(value.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFolderWithData(const std::string& value)
{
    struct stat info = {};
    return stat((value + "/Data").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One setting's check. The test is called with non-empty values only, and the expected text is
// printed inside the message's parentheses.
struct SettingRule
{
    const char* name;
    bool (*valid)(const std::string&);
    const char* expected;
    SettingAction action;
    // A value that means the same as no setting (a flag's "0" where the reader only asks whether it is set).
    const char* sameAsUnset;
};

// Messages come out in row order. VORNA_DEFERRED_READBACK names no value that equals unset,
// because its "0" has a meaning of its own and must reach the reader.
const SettingRule kRules[] = {
    {"VORNA_DEVELOPER_PANEL", IsFlag, "1 to show the title's developer panel, or 0", SettingAction::kIgnore, nullptr},
    {"VORNA_DRAW_SEED", IsSeed, "a whole number, the seed of the shop's draws", SettingAction::kIgnore, nullptr},
    {"VORNA_VIDEO_ADS", IsFlag, "1 for the host to serve video ads, or 0", SettingAction::kIgnore, nullptr},
    {"VORNA_VIDEO_AD_SECONDS", IsAdSeconds, "an ad's length in seconds, more than 0 and less than 3600",
     SettingAction::kIgnore, nullptr},
    {"VORNA_AD_NETWORK", IsFlag, "1 for the host's ad network, or 0", SettingAction::kIgnore, nullptr},
    {"VORNA_PLAYER_FRAME_NS", IsFlag, "1 to add the mean frame time in nanoseconds to the closing line, or 0",
     SettingAction::kIgnore, "0"},
    {"VORNA_SHARED_FOLDER", IsFolder, "an existing folder, where the pictures the game shares are written",
     SettingAction::kIgnore, nullptr},
    {"VORNA_HEADLESS_REPORT", IsFlag, "1 to print the ticks and frames a headless run presented, or 0",
     SettingAction::kIgnore, "0"},
    {"VORNA_DEFERRED_READBACK", IsFlag, "0 to read each frame back at its present, or 1 (the default)",
     SettingAction::kIgnore, nullptr},
    {"VORNA_PLAYER_TIMED_FROM", IsFrameNumber, "a frame number, 0 or more", SettingAction::kIgnore, nullptr},
    {"VORNA_SDL_FRAMES", IsPositiveCount, "a number of screen refreshes, 1 or more", SettingAction::kIgnore, nullptr},
    {"VORNA_FILL_REPORT", IsPositiveCount, "N: every N-th frame's draws listed, 1 or more", SettingAction::kIgnore,
     nullptr},
    {"VORNA_HEADLESS_FRAMES", IsPositiveCount, "a number of display ticks, 1 or more", SettingAction::kStop, nullptr},
    {"VORNA_GAME_CENTER_PLAYER", IsPlayerSetting, "id:alias, such as P1:Ada", SettingAction::kIgnore, nullptr},
    {"VORNA_GAME_SERVER", SettingIsHttpUrl, "an http or https address, such as http://127.0.0.1:8640",
     SettingAction::kIgnore, nullptr},
    {"VORNA_HWSTATS_ENDPOINT", SettingIsHttpUrl, "an http or https address", SettingAction::kIgnore, nullptr},
    {"VORNA_BUNDLE_PATH", IsFolderWithData, "a folder that holds the data folder Data", SettingAction::kStop, nullptr},
};

// Chosen by the setting's name, so renaming one of these two rows means changing the name here as
// well.
const char* IgnoredTail(const SettingRule& rule)
{
    if (strcmp(rule.name, "VORNA_GAME_SERVER") == 0)
        return "; it is ignored (the game's web client and offer wall use their own address)";
    if (strcmp(rule.name, "VORNA_GAME_CENTER_PLAYER") == 0)
        return "; it is ignored (no player is signed in)";
    return "; it is ignored";
}

} // namespace

bool SettingIsWholeNumber(const std::string& value, long long low, long long high)
{
    size_t i = value.size() > 0 && value[0] == '-' ? 1 : 0;
    // Refuses "" and a lone "-", which also makes the later look at value[0] valid. At most twelve
    // digits, leading zeros included, keep the sum far below the long long limit, so it cannot
    // overflow.
    if (i == value.size() || value.size() - i > 12)
        return false;
    long long number = 0;
    for (; i < value.size(); ++i)
    {
        if (!IsDigit(value[i]))
            return false;
        number = number * 10 + (value[i] - '0');
    }
    if (value[0] == '-')
        number = -number;
    return number >= low && number <= high;
}

// http:// or https://, a host (a name, an IPv4 address or an IPv6 address in brackets), an optional port of
// 1 to 65535, an optional path; no user part, no spaces or control characters.
bool SettingIsHttpUrl(const std::string& value)
{
    size_t at = 0;
    if (value.rfind("http://", 0) == 0)
        at = 7;
    else if (value.rfind("https://", 0) == 0)
        at = 8;
    else
        return false;
    // Covers the whole value, path included. Without the unsigned cast, bytes from 0x80 up would
    // be negative where char is signed and be refused as control characters.
    for (char c : value)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    const size_t authorityEnd = value.find_first_of("/?#", at);
    const std::string authority =
        value.substr(at, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - at);
    if (authority.empty() || authority.find('@') != std::string::npos)
        return false;
    std::string port;
    if (authority[0] == '[')
    {
        const size_t close = authority.find(']');
        if (close == std::string::npos || close == 1)
            return false;
        for (size_t i = 1; i < close; ++i)
        {
            const char c = authority[i];
            if (!IsDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) && c != ':' && c != '.')
                return false;
        }
        if (close + 1 < authority.size())
        {
            if (authority[close + 1] != ':')
                return false;
            port = authority.substr(close + 2);
            if (port.empty())
                return false;
        }
    }
    else
    {
        // An IPv6 address without brackets fails here or at the port: "::1" leaves an empty host.
        const size_t colon = authority.find(':');
        const std::string host = authority.substr(0, colon);
        if (host.empty())
            return false;
        for (char c : host)
            if (!IsDigit(c) && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != '.' && c != '-' && c != '_')
                return false;
        if (colon != std::string::npos)
        {
            port = authority.substr(colon + 1);
            // A colon with nothing after it must be refused here, since the final line takes an
            // empty port to mean that none was given.
            if (port.empty())
                return false;
        }
    }
    return port.empty() || SettingIsWholeNumber(port, 1, 65535);
}

std::vector<SettingProblem> FindSettingProblems()
{
    std::vector<SettingProblem> problems;
    for (const SettingRule& rule : kRules)
    {
        // An empty value is no setting, as every reader takes it.
        const char* raw = getenv(rule.name);
        if (raw == nullptr || raw[0] == '\0')
            continue;
        const std::string value(raw);
        if (rule.valid(value))
            continue;
        std::string message = std::string("Unknown ") + rule.name + " '" + value + "' (expected " + rule.expected + ")";
        if (rule.action == SettingAction::kIgnore)
            message += IgnoredTail(rule);
        else
            message += "; the player does not start";
        problems.push_back(SettingProblem{rule.name, message, rule.action});
    }
    return problems;
}

// All problems are printed before the answer is given, so one run shows every wrong setting. Valid
// values can be removed too: VORNA_HEADLESS_REPORT set to "0" passes its test and is then unset by
// the second loop. Changing the environment while another thread reads it is undefined, so call
// this before other threads start.
bool CheckEnvironmentSettings()
{
    bool start = true;
    for (const SettingProblem& problem : FindSettingProblems())
    {
        fprintf(stderr, "%s\n", problem.message.c_str());
        if (problem.action == SettingAction::kStop)
            start = false;
        else
            unsetenv(problem.name.c_str());
    }
    // A flag's "0" is the same as no flag for the readers that only ask whether it is set.
    for (const SettingRule& rule : kRules)
        if (rule.sameAsUnset != nullptr)
            if (const char* value = getenv(rule.name);
                value != nullptr && (value[0] == '\0' || strcmp(value, rule.sameAsUnset) == 0))
                unsetenv(rule.name);
    return start;
}
