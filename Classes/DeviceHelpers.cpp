// Device helpers over the host layer.
#include "Classes/DeviceHelpers.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <nettle/md5.h>
#include <optional>
#include <sys/socket.h>
#include <sys/xattr.h>
#include <typeinfo>
#include <cxxabi.h>

#include "Classes/DeviceModel.h"
#include "Classes/ShellState.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/Pasteboard.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/UserDefaults.h"

bool ShellGyroscopeFeatureEnabled = true;

namespace
{
struct LanguageRow
{
    const char* code;
    int language;
};
const LanguageRow kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

int gSystemLanguage = -1;
bool gStoryboardLooked = false;
std::optional<std::string> gStoryboardName;
LastLocation gLastLocation{};
LastHeading gLastHeading{};
std::terminate_handler gPreviousTerminate = nullptr;

std::vector<std::string> PreferredLanguages()
{
    if (auto list = HostUserDefaults::Standard().GetStringArray("AppleLanguages"))
        return *list;
    std::vector<std::string> languages;
    const std::string text = HostGetPreferredLanguagesText();
    size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty())
            languages.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return languages;
}

void UncaughtExceptionHandler()
{
    std::string name = "unknown";
    std::string reason;
    if (std::exception_ptr current = std::current_exception())
    {
        if (const std::type_info* type = abi::__cxa_current_exception_type())
        {
            int status = 0;
            char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            name = status == 0 && demangled != nullptr ? demangled : type->name();
            free(demangled);
        }
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& e)
        {
            reason = e.what();
        }
        catch (...)
        {
        }
        void* frames[64];
        const int count = backtrace(frames, 64);
        std::string stack;
        if (char** symbols = backtrace_symbols(frames, count))
        {
            for (int i = 0; i < count; ++i)
                stack += std::string(i == 0 ? "" : "\n") + symbols[i];
            free(symbols);
        }
        HostLog("Uncaught exception: %s: %s\n%s", name.c_str(), reason.c_str(), stack.c_str());
    }
    if (gPreviousTerminate != nullptr)
        gPreviousTerminate();
    abort();
}
}

std::string GetSearchPathFolder(int directoryCode) { return HostSearchPathFolder(directoryCode); }
std::string GetDocumentsFolder() { return GetSearchPathFolder(9); }
std::string GetLibraryFolder() { return GetSearchPathFolder(5); }
std::string GetCachesFolder() { return GetSearchPathFolder(13); }

int LanguageCodeToSystemLanguage(const char* language)
{
    if (language == nullptr || language[0] == '\0' || language[1] == '\0')
        return 40;
    for (const LanguageRow& row : kLanguages)
        if (row.code[0] == language[0] && row.code[1] == language[1])
            return row.language;
    return 40;
}

int GetSystemLanguage()
{
    if (gSystemLanguage != -1)
        return gSystemLanguage;
    int result = 40;
    const std::vector<std::string> languages = PreferredLanguages();
    if (!languages.empty())
        result = LanguageCodeToSystemLanguage(languages[0].c_str());
    gSystemLanguage = result;
    return result;
}

bool SetNoBackupFlag(const char* path)
{
    // Linux keeps extended attributes of programs in the "user." namespace.
    const uint8_t value = 1;
    return setxattr(path, "user.com.apple.MobileBackup", &value, 1, 0) == 0;
}

std::string GetLaunchImageFileName() { return HostBundleInfoValue("UILaunchImageFile").value_or(""); }

const char* GetLaunchStoryboardName()
{
    if (!gStoryboardLooked)
    {
        gStoryboardLooked = true;
        gStoryboardName = HostBundleInfoValue("UILaunchStoryboardName");
    }
    return gStoryboardName ? gStoryboardName->c_str() : nullptr;
}

int ReachabilityFromFlags(bool flagsRead, uint32_t flags)
{
    if (!flagsRead)
        return 0;
    if (!(flags & 2u))
        return 0;
    const bool cellular = (flags & (1u << 18)) != 0;
    if ((flags & 4u) && !cellular)
        return 0;
    return cellular ? 1 : 2;
}

int GetInternetReachability()
{
    // The host's answer for the zero address: reachable (bit 1) when an interface other than loopback is up
    // and running with an address; the host has no carrier data network, so bit 18 is never set.
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return ReachabilityFromFlags(false, 0);
    uint32_t flags = 0;
    for (struct ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
            !(entry->ifa_flags & IFF_RUNNING))
            continue;
        if (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)
        {
            flags = 2u;
            break;
        }
    }
    freeifaddrs(list);
    return ReachabilityFromFlags(true, flags);
}

bool VersionInRange(const char* version, const char* from, const char* to)
{
    return ShellCompareVersions(version, from) >= 0 && ShellCompareVersions(version, to) < 0;
}

bool IsSystemVersionInRange(const char* from, const char* to) { return VersionInRange(ShellSystemVersion(), from, to); }

bool IsScreenSleepEnabled() { return !HostIsIdleTimerDisabled(); }

void SetScreenSleepEnabled(bool enabled) { HostSetIdleTimerDisabled(!enabled); }

void VibrateDevice()
{
    if (HostApplication* app = HostApplication::Shared())
        app->PlaySystemSound(4095);
}

void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy)
{
    gLastLocation = LastLocation{timestamp, latitude, longitude, altitude, horizontalAccuracy, verticalAccuracy};
}

void SetLastHeading(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp)
{
    // The slot after the true heading is left as it was.
    gLastHeading.magneticHeading = magneticHeading;
    gLastHeading.trueHeading = trueHeading;
    gLastHeading.rawX = rawX;
    gLastHeading.rawY = rawY;
    gLastHeading.rawZ = rawZ;
    gLastHeading.timestamp = timestamp;
}

const LastLocation& GetLastLocation() { return gLastLocation; }
const LastHeading& GetLastHeading() { return gLastHeading; }

const char* const* GetSystemFontFolders() { return ShellSystemFontFolders; }
const char* const* GetFallbackFontNames() { return ShellFallbackFontNames; }

void OpenURLInSystem(const char* url)
{
    if (HostApplication* app = HostApplication::Shared(); app != nullptr && url != nullptr)
        app->OpenURLInSystem(url);
}

HostDictionary StringMapToDictionary(const std::vector<std::pair<std::string, std::string>>& map)
{
    HostDictionary dictionary;
    for (const auto& [key, value] : map)
        dictionary[key] = value;
    return dictionary;
}

bool MD5Digest(const void* bytes, size_t length, uint8_t output[16])
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, length, (const uint8_t*)bytes);
    md5_digest(&context, MD5_DIGEST_SIZE, output);
    return true;
}

char* ClipboardGetString()
{
    std::optional<std::string> text = HostPasteboard::General().String();
    if (!text)
        return nullptr;
    char* copy = (char*)malloc(text->size() + 1);
    if (copy != nullptr)
        memcpy(copy, text->c_str(), text->size() + 1);
    return copy;
}

void ClipboardSetString(const char* text) { HostPasteboard::General().SetString(text != nullptr ? text : ""); }

void ApplyFeatureSwitches() { ShellGyroscopeFeatureEnabled = false; }

void InstallUncaughtExceptionHandler()
{
    std::terminate_handler previous = std::set_terminate(&UncaughtExceptionHandler);
    if (previous != &UncaughtExceptionHandler)
        gPreviousTerminate = previous;
}

void TrapProcess() { __builtin_trap(); }

void DeviceHelpersResetCachesForTesting()
{
    gSystemLanguage = -1;
    gStoryboardLooked = false;
    gStoryboardName.reset();
}
