// Device model, DPI, target resolution, language table and the device helpers.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/xattr.h>

#include "Classes/AppStateNotifications.h"
#include "Classes/DeviceHelpers.h"
#include "Classes/DeviceModel.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/SystemInfo.h"
#include "ShellTestSupport.h"

using Device = ShellTest;

TEST_F(Device, GenerationCodesFromMachineNames)
{
    struct Case
    {
        const char* name;
        int code;
    };
    const Case kCases[] = {
        {"iPhone2,1", 3},  {"iPhone2,2", 10001}, {"iPhone3,3", 8},    {"iPhone4,1", 11},
        {"iPhone5,2", 13}, {"iPhone5,4", 17},    {"iPhone6,1", 18},   {"iPhone7,2", 21},
        {"iPhone7,1", 22}, {"iPhone8,1", 25},    {"iPhone8,2", 26},   {"iPhone9,1", 10001},
        {"iPod1,1", 4},    {"iPod2,1", 5},       {"iPod3,1", 6},      {"iPod4,1", 9},
        {"iPod5,1", 14},   {"iPod7,1", 10003},   {"iPad1,1", 7},      {"iPad2,4", 10},
        {"iPad2,5", 15},   {"iPad3,3", 12},      {"iPad3,4", 16},     {"iPad4,2", 19},
        {"iPad4,4", 20},   {"iPad4,7", 23},      {"iPad5,1", 10002},  {"iPad5,3", 24},
        {"iPad6,7", 27},   {"iPad6,4", 28},      {"iPad6,11", 10002}, {"x86_64", 0},
        {"", 0},           {"iPhone7,10", 22},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DeviceGenerationFromMachineName(c.name), c.code) << c.name;
}

TEST_F(Device, DotsPerInchByGeneration)
{
    const std::pair<int, float> kCases[] = {{1, 163},     {6, 163},     {15, 163}, {7, 132},  {10, 132},
                                            {12, 264},    {16, 264},    {19, 264}, {24, 264}, {27, 264},
                                            {10002, 264}, {22, 401},    {26, 401}, {8, 326},  {28, 326},
                                            {10001, 326}, {10003, 326}, {0, -1},   {29, -1}};
    for (const auto& [code, dpi] : kCases)
        EXPECT_EQ(DeviceDPIForGeneration(code), dpi) << code;
    EXPECT_EQ(DeviceDPIForGeneration(DeviceGenerationFromMachineName("iPhone7,1")), 401.0f);
}

TEST_F(Device, TargetResolutionBySetting)
{
    struct Case
    {
        int setting, generation, width, height;
    };
    const Case kCases[] = {{3, 8, 384, 576},  {3, 7, 320, 480},  {3, 20, 480, 720}, {4, 8, 512, 768},
                           {4, 7, 480, 720},  {4, 20, 640, 960}, {5, 20, 320, 480}, {6, 8, 640, 960},
                           {7, 8, 768, 1024}, {0, 8, 640, 960},  {9, 8, 640, 960}};
    for (const Case& c : kCases)
    {
        int width = 0, height = 0;
        TargetResolutionFor(c.setting, c.generation, 640, 960, &width, &height);
        EXPECT_EQ(width, c.width) << c.setting << "/" << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << "/" << c.generation;
    }
    int width = 0, height = 0;
    GetShellPlayerSettings().targetResolution = 0;
    ShellTargetResolution(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
}

TEST_F(Device, SystemTextsAndProperties)
{
    EXPECT_EQ(GetOperatingSystemText(), std::string(ShellSystemName()) + " " + ShellSystemVersion());
    EXPECT_EQ(ShellDeviceProperty("systemVersion").value_or(""), ShellSystemVersion());
    EXPECT_FALSE(ShellDeviceProperty("batteryLevelOfTheMoon").has_value());
    EXPECT_FALSE(GetProcessorTypeText().empty());
    // Against the kernel's own figures: the online processors listed in /proc/cpuinfo, and MemTotal.
    std::ifstream cpuinfo("/proc/cpuinfo");
    int processors = 0;
    for (std::string line; std::getline(cpuinfo, line);)
        processors += line.rfind("processor", 0) == 0;
    ASSERT_GT(processors, 0);
    EXPECT_EQ(QueryHardwareCpuCount(), processors);
    EXPECT_EQ(GetProcessorCount(), processors);
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t totalKB = 0;
    while (meminfo >> key && key != "MemTotal:")
        meminfo.ignore(256, '\n');
    ASSERT_TRUE(meminfo >> totalKB);
    EXPECT_EQ(GetPhysicalMemoryMB(), uint32_t(totalKB / 1024));
    if (const char* vendor = ShellVendorIdentifier())
    {
        EXPECT_EQ(strlen(vendor), 36u);
    }
}

TEST_F(Device, PhysicalMemoryFromBytesOrPageStatistics)
{
    EXPECT_EQ(PhysicalMemoryMBFrom(uint64_t{2} << 30, true, 0, false), 2048u);
    EXPECT_EQ(PhysicalMemoryMBFrom(0, false, uint64_t{512} << 20, true), 512u);
    // 6 GiB of pages: summed wide, not wrapped at 4 GiB.
    EXPECT_EQ(PhysicalMemoryMBFrom(0, false, uint64_t{6} << 30, true), 6144u);
    EXPECT_EQ(PhysicalMemoryMBFrom(0, false, 0, false), 0u);
}

TEST_F(Device, LanguageTable)
{
    const std::pair<const char*, int> kCases[] = {
        {"pt-BR", 28}, {"zh-Hans", 6}, {"hr", 31}, {"sr", 31}, {"xx", 40}, {"he", 17},    {"iw", 17}, {"in", 20},
        {"id", 20},    {"no", 26},     {"nb", 26}, {"af", 0},  {"vi", 39}, {"en-GB", 10}, {"e", 40},  {"", 40}};
    for (const auto& [code, language] : kCases)
        EXPECT_EQ(LanguageCodeToSystemLanguage(code), language) << code;
    EXPECT_EQ(LanguageCodeToSystemLanguage(nullptr), 40);
}

TEST_F(Device, SystemLanguageIsReadOnceFromAppleLanguages)
{
    HostUserDefaults::Standard().Set("AppleLanguages", std::vector<std::string>{"pt-BR", "en"});
    EXPECT_EQ(GetSystemLanguage(), 28);
    HostUserDefaults::Standard().Set("AppleLanguages", std::vector<std::string>{"ja"});
    EXPECT_EQ(GetSystemLanguage(), 28) << "a later change is not seen until the process restarts";
    EXPECT_EQ(GetSystemLanguageCode(), 28);
    DeviceHelpersResetCachesForTesting();
    HostUserDefaults::Standard().Set("AppleLanguages", std::vector<std::string>{});
    EXPECT_EQ(GetSystemLanguage(), 40) << "an empty array";
}

TEST_F(Device, SystemLanguageFallsBackToTheHostsLanguages)
{
    setenv("VORNA_LANGUAGES", "de-AT,en", 1);
    EXPECT_EQ(GetSystemLanguage(), 15);
    unsetenv("VORNA_LANGUAGES");
}

TEST_F(Device, VersionRanges)
{
    EXPECT_TRUE(VersionInRange("8.4", "8.0", "9.0"));
    EXPECT_FALSE(VersionInRange("9.0", "8.0", "9.0"));
    EXPECT_FALSE(VersionInRange("7.1", "8.0", "9.0"));
    EXPECT_TRUE(VersionInRange("8.0", "8.0", "9.0"));
    EXPECT_TRUE(VersionInRange("10.2", "10.0", "10.10")) << "numeric, not text comparison";
    EXPECT_EQ(ShellCompareVersions("8", "8.0"), 0);
    EXPECT_LT(ShellCompareVersions("8.1", "8.10"), 0);
}

TEST_F(Device, OSVersionFlagsFromTheSystemVersion)
{
    ShellSetOSVersionFlags("8.4");
    EXPECT_TRUE(ShellOSVersion6_0 && ShellOSVersion7_0 && ShellOSVersion8_0 && ShellOSVersion8_1 && ShellOSVersion8_2);
    EXPECT_FALSE(ShellOSVersion9_0);
    ShellSetOSVersionFlags("7.1");
    EXPECT_TRUE(ShellOSVersion7_0);
    EXPECT_FALSE(ShellOSVersion8_0);
    ShellSetOSVersionFlags("10.0");
    EXPECT_TRUE(ShellOSVersion9_0);
    ShellSetOSVersionFlags("5.1.1");
    EXPECT_FALSE(ShellOSVersion6_0);
}

TEST_F(Device, ClipboardStrings)
{
    HostPasteboard::General().Clear();
    EXPECT_EQ(ClipboardGetString(), nullptr);
    ClipboardSetString("copy me");
    char* text = ClipboardGetString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "copy me");
    free(text);
    ClipboardSetString(nullptr);
    text = ClipboardGetString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    free(text);
}

TEST_F(Device, MonotonicClockStartsAtZero)
{
    static double now;
    now = 10.0;
    HostSetMonotonicClockSource([] { return now; });
    EXPECT_EQ(GetMonotonicSeconds(), 0.0);
    now = 10.25;
    EXPECT_EQ(GetMonotonicSeconds(), 0.25);
    HostSetMonotonicClockSource(nullptr);
}

TEST_F(Device, MD5AndHeaderDictionaries)
{
    uint8_t digest[16];
    EXPECT_TRUE(MD5Digest("abc", 3, digest));
    char hex[33];
    for (int i = 0; i < 16; ++i)
        snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(MD5Digest("", 0, digest));
    EXPECT_EQ(StringMapToDictionary({{"Content-Length", "3"}, {"X-Vorna-Version", "4.7.0f1"}, {"Content-Length", "4"}}),
              (HostDictionary{{"Content-Length", "4"}, {"X-Vorna-Version", "4.7.0f1"}}));
}

TEST_F(Device, NoBackupFlagIsTheOneByteAttribute)
{
    const std::string path = m_Home + "/cached";
    std::ofstream(path) << "x";
    if (!SetNoBackupFlag(path.c_str()))
    {
        EXPECT_TRUE(errno == ENOTSUP || errno == EPERM) << strerror(errno);
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    char value[4] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.com.apple.MobileBackup", value, sizeof(value)), 1);
    EXPECT_EQ(value[0], 1);
    EXPECT_FALSE(SetNoBackupFlag((m_Home + "/missing").c_str()));
}

TEST_F(Device, ScreenSleepVibrationAndURLsGoThroughTheApplication)
{
    StartApplication();
    EXPECT_TRUE(IsScreenSleepEnabled());
    SetScreenSleepEnabled(false);
    EXPECT_TRUE(m_App->idleTimerDisabled);
    EXPECT_FALSE(IsScreenSleepEnabled());
    VibrateDevice();
    EXPECT_EQ(m_App->SystemSounds(), (std::vector<int>{4095}));
    OpenURLInSystem("https://example.invalid/");
    OpenURLInSystem(nullptr);
    EXPECT_EQ(m_App->OpenedURLs(), (std::vector<std::string>{"https://example.invalid/"}));
}

TEST_F(Device, LaunchNamesFontsAndFeatureSwitch)
{
    EXPECT_EQ(GetLaunchImageFileName(), "");
    HostSetBundleInfoValue("UILaunchStoryboardName", std::string("LaunchScreen"));
    ASSERT_NE(GetLaunchStoryboardName(), nullptr);
    EXPECT_STREQ(GetLaunchStoryboardName(), "LaunchScreen");
    HostSetBundleInfoValue("UILaunchStoryboardName", std::nullopt);
    EXPECT_STREQ(GetLaunchStoryboardName(), "LaunchScreen") << "looked up once";
    DeviceHelpersResetCachesForTesting();
    EXPECT_EQ(GetLaunchStoryboardName(), nullptr);

    EXPECT_STREQ(GetSystemFontFolders()[0], "/System/Library/Fonts");
    EXPECT_EQ(GetSystemFontFolders()[1], nullptr);
    int count = 0;
    while (GetFallbackFontNames()[count] != nullptr)
        ++count;
    EXPECT_EQ(count, 11);
    EXPECT_STREQ(GetFallbackFontNames()[0], "Hiragino Kaku Gothic ProN");
    EXPECT_STREQ(GetFallbackFontNames()[10], ".LastResort");

    ShellGyroscopeFeatureEnabled = true;
    ApplyFeatureSwitches();
    EXPECT_FALSE(ShellGyroscopeFeatureEnabled);
}

// Every argument of the setters lands in its own field of the record; the heading's slot after the true
// heading is never written.
TEST_F(Device, LastLocationAndHeadingRecords)
{
    SetLastLocation(1.5e9, 52.5f, 13.4f, 34.0f, 5.0f, 3.0f);
    const LastLocation& location = GetLastLocation();
    EXPECT_EQ(location.timestamp, 1.5e9);
    EXPECT_EQ(location.latitude, 52.5f);
    EXPECT_EQ(location.longitude, 13.4f);
    EXPECT_EQ(location.altitude, 34.0f);
    EXPECT_EQ(location.horizontalAccuracy, 5.0f);
    EXPECT_EQ(location.verticalAccuracy, 3.0f);

    SetLastHeading(90.0f, 92.0f, 1.0f, 2.0f, 3.0f, 7.0);
    SetLastHeading(91.0f, 93.0f, 4.0f, 5.0f, 6.0f, 8.0);
    const LastHeading& heading = GetLastHeading();
    EXPECT_EQ(heading.magneticHeading, 91.0f);
    EXPECT_EQ(heading.trueHeading, 93.0f);
    EXPECT_EQ(heading.unused, 0.0f);
    EXPECT_EQ(heading.rawX, 4.0f);
    EXPECT_EQ(heading.rawY, 5.0f);
    EXPECT_EQ(heading.rawZ, 6.0f);
    EXPECT_EQ(heading.timestamp, 8.0);
    // The records' layouts: a 64-bit time stamp first, then five floats; six float slots, then the stamp.
    EXPECT_EQ(offsetof(LastLocation, latitude), 8u);
    EXPECT_EQ(offsetof(LastLocation, verticalAccuracy), 24u);
    EXPECT_EQ(offsetof(LastHeading, rawX), 12u);
    EXPECT_EQ(offsetof(LastHeading, timestamp), 24u);
}

TEST_F(Device, UncaughtExceptionsAreLoggedBeforeThePreviousHandler)
{
    EXPECT_DEATH(
        {
            std::set_terminate(
                []
                {
                    fprintf(stderr, "previous handler ran\n");
                    abort();
                });
            InstallUncaughtExceptionHandler();
            try
            {
                throw std::runtime_error("boom");
            }
            catch (...)
            {
                std::terminate();
            }
        },
        "Uncaught exception: std::runtime_error: boom(.|\n)*previous handler ran");
}

TEST_F(Device, FoldersAreTheApplicationsOwn)
{
    EXPECT_EQ(GetDocumentsFolder(), m_Home + "/Documents");
    EXPECT_EQ(GetLibraryFolder(), m_Home + "/Library");
    EXPECT_EQ(GetCachesFolder(), m_Home + "/Library/Caches");
    EXPECT_EQ(GetPersistentDataFolder(), GetDocumentsFolder());
    EXPECT_EQ(GetTemporaryCacheFolder(), GetCachesFolder());
}

TEST_F(Device, ReachabilityFromFlags)
{
    const uint32_t kReachable = 2u, kConnectionRequired = 4u, kCellular = 1u << 18;
    EXPECT_EQ(ReachabilityFromFlags(false, kReachable), 0);
    EXPECT_EQ(ReachabilityFromFlags(true, 0), 0);
    EXPECT_EQ(ReachabilityFromFlags(true, kCellular), 0) << "not reachable at all";
    EXPECT_EQ(ReachabilityFromFlags(true, kReachable | kConnectionRequired), 0);
    EXPECT_EQ(ReachabilityFromFlags(true, kReachable | kConnectionRequired | kCellular), 1);
    EXPECT_EQ(ReachabilityFromFlags(true, kReachable | kCellular), 1);
    EXPECT_EQ(ReachabilityFromFlags(true, kReachable), 2);
    const int now = GetInternetReachability();
    EXPECT_TRUE(now == 0 || now == 2) << "the host has no carrier network";
}
