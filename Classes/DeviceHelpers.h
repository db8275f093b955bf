// Small platform services reached through plain functions: folders, language, backup exclusion,
// launch-screen names, reachability, version ranges, screen sleep, vibration, location records,
// font lists, URLs, header dictionaries, MD5, the clipboard and the process-wide start-up helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Host/HostTypes.h"

std::string GetSearchPathFolder(int directoryCode);
std::string GetDocumentsFolder();
std::string GetLibraryFolder();
std::string GetCachesFolder();

// The engine's system-language code of the user's first preferred language; read once.
int GetSystemLanguage();
// The language table on the first two characters; 40 when no row matches.
int LanguageCodeToSystemLanguage(const char* language);

// Marks a file or folder to be left out of backups. False when the attribute cannot be set.
bool SetNoBackupFlag(const char* path);

// Bundle info "UILaunchImageFile"; empty when absent.
std::string GetLaunchImageFileName();
// Bundle info "UILaunchStoryboardName", looked up once; null when absent.
const char* GetLaunchStoryboardName();

// 0 not reachable, 1 carrier data network, 2 local network.
int GetInternetReachability();
// The answer for reachability flags (bit 1 reachable, bit 2 connection required, bit 18 cellular route).
int ReachabilityFromFlags(bool flagsRead, uint32_t flags);
bool IsSystemVersionInRange(const char* from, const char* to);
// True when `version` is not below `from` and is below `to`, in numeric comparison.
bool VersionInRange(const char* version, const char* from, const char* to);
bool IsScreenSleepEnabled();
void SetScreenSleepEnabled(bool enabled);
void VibrateDevice();

struct LastLocation
{
    double timestamp;
    float latitude, longitude, altitude;
    float horizontalAccuracy, verticalAccuracy;
};
struct LastHeading
{
    float magneticHeading, trueHeading;
    float unused;
    float rawX, rawY, rawZ;
    double timestamp;
};
void SetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                     float verticalAccuracy);
void SetLastHeading(float magneticHeading, float trueHeading, float rawX, float rawY, float rawZ, double timestamp);
const LastLocation& GetLastLocation();
const LastHeading& GetLastHeading();

const char* const* GetSystemFontFolders();
const char* const* GetFallbackFontNames();

// Asks the application to open the URL (recorded by the host, never handed to another program).
void OpenURLInSystem(const char* url);
// Entries in key order; a later entry for the same key replaces the earlier value.
HostDictionary StringMapToDictionary(const std::vector<std::pair<std::string, std::string>>& map);
bool MD5Digest(const void* bytes, size_t length, uint8_t output[16]);

// A malloc'd UTF-8 copy of the clipboard's string, or null when it holds none; free it with free().
char* ClipboardGetString();
// Null sets the empty string.
void ClipboardSetString(const char* text);

// Clears the gyroscope feature: the motion start-up starts neither gyroscope nor device-motion updates.
void ApplyFeatureSwitches();
extern bool ShellGyroscopeFeatureEnabled;
// Installs the handler that logs "Uncaught exception: ..." and then calls the handler installed before.
void InstallUncaughtExceptionHandler();
[[noreturn]] void TrapProcess();

// Resets the cached language and storyboard name. Tests only.
void DeviceHelpersResetCachesForTesting();
