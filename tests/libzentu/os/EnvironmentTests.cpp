// Environment, locale, libraries, random bytes, clocks and time zones.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "libzentu/os/Environment.h"
#include "libzentu/os/Image.h"
#include "libzentu/os/Library.h"
#include "libzentu/os/Random.h"
#include "libzentu/os/Time.h"
#include "tests/support/CommaDecimalLocale.h"

using namespace zentu::os;

namespace
{

// Sets or unsets variables for one test and restores them after it.
class EnvGuard
{
public:
    explicit EnvGuard(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
        {
            const char* v = std::getenv(n);
            m_Saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    ~EnvGuard()
    {
        for (auto& [n, v] : m_Saved)
            v ? ::setenv(n.c_str(), v->c_str(), 1) : ::unsetenv(n.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

} // namespace

TEST(OsEnvironment, VariablesAndFacts)
{
    EnvGuard guard({"ZENTU_TEST_VAR"});
    ZentuOsSetEnv("ZENTU_TEST_VAR", "yes");
    EXPECT_EQ(ZentuOsGetEnv("ZENTU_TEST_VAR"), "yes");
    ZentuOsSetEnv("ZENTU_TEST_VAR", "");
    EXPECT_EQ(std::getenv("ZENTU_TEST_VAR"), nullptr);
    EXPECT_EQ(ZentuOsGetEnv("ZENTU_TEST_VAR"), "");
    EXPECT_STREQ(ZentuOsCharset(), "UTF-8");
    EXPECT_GE(ZentuOsProcessorCount(), 1);
    EXPECT_FALSE(ZentuOsVersion().empty());
    EXPECT_EQ(ZentuOsWindowsFolderPath(), "");
    void* block = ZentuOsMalloc(16);
    EXPECT_NE(block, nullptr);
    ZentuOsFree(block);
}

TEST(OsEnvironment, LocaleName)
{
    EnvGuard guard({"LC_ALL", "LANG", "LC_MESSAGES"});
    struct Case
    {
        const char* lcAll;
        const char* lang;
        const char* messages;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "C", nullptr, ""},
        {nullptr, "en_GB.UTF-8", nullptr, "en_GB.UTF-8"},
        {"de_DE", "en_GB", "fr_FR", "de_DE"},
        {"bad name", nullptr, nullptr, ""},
        {"a/b", nullptr, nullptr, ""},
        {nullptr, "en_GB", "fr_FR", "en_GB"},
        // Without LC_ALL and LANG the messages category names the user's locale.
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        // An empty variable is unset.
        {"", "", "it_IT", "it_IT"},
        {"", "pt_BR", nullptr, "pt_BR"},
        {nullptr, nullptr, nullptr, ""},
    };
    auto put = [](const char* name, const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); };
    auto shown = [](const char* value) { return value ? value : "-"; };
    for (const Case& c : cases)
    {
        put("LC_ALL", c.lcAll);
        put("LANG", c.lang);
        put("LC_MESSAGES", c.messages);
        EXPECT_EQ(ZentuOsLocaleName(), c.name) << shown(c.lcAll) << " " << shown(c.lang) << " " << shown(c.messages);
    }
}

// The C library's process locale plays no part: set to German, it names nothing while the variables do not.
TEST(OsEnvironment, LocaleNameIgnoresTheProcessLocale)
{
    EnvGuard guard({"LC_ALL", "LANG", "LC_MESSAGES"});
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
    ::unsetenv("LC_MESSAGES");
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    EXPECT_EQ(ZentuOsLocaleName(), "");
}

namespace
{

// Runs in a child, so the once-read cache starts empty.
[[noreturn]] void CheckHome()
{
    ::unsetenv("HOME");
    bool slash = ZentuOsHomeDirectory() == "/";
    ::setenv("HOME", "/home/zentu", 1);
    bool read = ZentuOsHomeDirectory() == "/home/zentu";
    ::setenv("HOME", "/elsewhere", 1);
    bool kept = ZentuOsHomeDirectory() == "/home/zentu";
    std::exit(slash && read && kept ? 0 : 1);
}

} // namespace

TEST(OsEnvironmentDeath, HomeDirectoryFallsBackToSlash) { EXPECT_EXIT(CheckHome(), ::testing::ExitedWithCode(0), ""); }

// The build puts a copy of zlib in a folder on the test's run path, named only libzentutestlib.dylib.
TEST(OsLibrary, CandidatesAndTheDllSuffix)
{
    void* byBareName = ZentuOsLibraryLoad("zentutestlib");
    ASSERT_NE(byBareName, nullptr) << "found by candidate 7, lib + name + .dylib";
    EXPECT_EQ(ZentuOsLibraryLoad("zentutestlib.dll"), byBareName);
    EXPECT_NE(ZentuOsLibrarySymbol(byBareName, "zlibVersion"), nullptr);
    EXPECT_EQ(ZentuOsLibrarySymbol(byBareName, "no_such_symbol_here"), nullptr);
    EXPECT_EQ(ZentuOsLibraryLoad("zentu-absent-library"), nullptr);
    EXPECT_EQ(ZentuOsLibraryLoad("dll"), nullptr);
}

TEST(OsRandom, FillsFromTheSource)
{
    EXPECT_TRUE(ZentuOsRandomOpen());
    void* provider = ZentuOsRandomGetProvider();
    ASSERT_NE(provider, nullptr);
    unsigned char a[64] = {}, b[64] = {};
    EXPECT_TRUE(ZentuOsRandomFill(provider, sizeof a, a));
    EXPECT_TRUE(ZentuOsRandomFill(provider, sizeof b, b));
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    EXPECT_TRUE(ZentuOsRandomFill(provider, 0, a));
    EXPECT_FALSE(ZentuOsRandomFill(reinterpret_cast<void*>(intptr_t(9999)), 4, a));
    ZentuOsRandomClose(provider);
    EXPECT_EQ(ZentuOsRandomGetProvider(), provider);
    // Opening again keeps the one descriptor (a second one would leak).
    EXPECT_TRUE(ZentuOsRandomOpen());
    EXPECT_EQ(ZentuOsRandomGetProvider(), provider);
}

TEST(OsTime, ClocksAndTicks)
{
    // The UTC ticks of 1970-01-01 00:00:00 are 621355968000000000: the clock read between two others.
    int64_t before = ZentuOsTimeNow();
    int64_t utc = ZentuOsUtcTicks();
    int64_t after = ZentuOsTimeNow();
    EXPECT_GE(utc - 621355968000000000ll, before);
    EXPECT_LE(utc - 621355968000000000ll, after);
    int64_t now = ZentuOsTimeNow();
    EXPECT_GT(now, 16000000000000000ll); // after 2020
    uint32_t t0 = ZentuOsTickCount();
    ::usleep(20000);
    uint32_t t1 = ZentuOsTickCount();
    EXPECT_GE(t1 - t0, 15u);
    EXPECT_LT(t1 - t0, 5000u);
}

namespace
{

// Runs in a child, so the zone can be set without touching the other tests.
[[noreturn]] void CheckTimeZones(bool withBerlin)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    int64_t data[4] = {7, 7, 7, 7};
    std::string names[2];
    bool ok = ZentuOsTimeZoneData(2020, data, names);
    bool noDaylight =
        ok && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0 && names[0] == "UTC" && names[1] == "UTC";
    int64_t later[4] = {7, 7, 7, 7};
    std::string laterNames[2];
    ZentuOsTimeZoneData(2040, later, laterNames);
    bool onlyNames = later[0] == 7 && later[3] == 7 && laterNames[0] == "UTC" && laterNames[1] == "UTC";
    bool transitions = true;
    if (withBerlin)
    {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        int64_t berlin[4] = {};
        std::string berlinNames[2];
        ZentuOsTimeZoneData(2021, berlin, berlinNames);
        transitions = berlin[2] == 3600ll * 10000000 && berlin[3] == 3600ll * 10000000 && berlinNames[1] == "CEST" &&
                      berlinNames[0] == "CET" &&
                      // 2021-03-28 01:00 and 2021-10-31 01:00 UTC, each plus the offset in force before it
                      berlin[0] == (1616893200ll + 3600) * 10000000 + 621355968000000000ll &&
                      berlin[1] == (1635642000ll + 7200) * 10000000 + 621355968000000000ll;
    }
    std::fprintf(stderr, "utc=%d later=%d berlin=%d\n", noDaylight, onlyNames, transitions);
    std::exit(noDaylight && onlyNames && transitions ? 0 : 1);
}

} // namespace

TEST(OsTimeDeath, TimeZoneData)
{
    // The zone with daylight saving needs the system's zone database.
    bool withBerlin = std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin");
    EXPECT_EXIT(CheckTimeZones(withBerlin), ::testing::ExitedWithCode(0), "utc=1 later=1 berlin=1");
}

TEST(OsImage, ExecutableAndSlide)
{
    std::string exe = ZentuOsExecutablePath();
    EXPECT_TRUE(std::filesystem::exists(exe));
    EXPECT_NE(exe.find("ZentuOsTests"), std::string::npos);
    (void)ZentuOsImageGetSlide();
}
