// The hardware statistics report: once per installation (preference "StatsDone"), one form POST of the
// device's hardware and graphics facts to "HWStats.cgi" of a statistics endpoint. Nothing is sent unless
// an endpoint is configured (SetHardwareStatsEndpoint). Main thread only.
#pragma once

#include <cstdint>
#include <string>

class WWW;

// The facts the report sends, as gathered from the device, the graphics device and the settings.
struct HardwareStatsFacts
{
    std::string uuid;
    std::string model;
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;
    std::string gfxDriver;
    std::string appId;
    int32_t cpuCount = 0;
    int32_t ramMB = 0;
    float vramMB = 0.0f;
    std::string build;
    bool buildSettingsLoaded = false;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    bool supportsDepthRenderTexture = false;
    bool supportsShadowMapRenderTexture = false;
};

// Base URL of the statistics endpoint (the report goes to its "HWStats.cgi"); empty, the default, sends
// nothing. The player reads VORNA_HWSTATS_ENDPOINT.
void SetHardwareStatsEndpoint(const std::string& baseURL);
const std::string& GetHardwareStatsEndpoint();
// The 28-character text agreed with the endpoint, hashed in front of the values.
void SetHardwareStatsSalt(const std::string& salt);
const std::string& GetHardwareStatsSalt();

// Form encoding: blank as "+", bytes outside 0x20-0x7E and @&;:<>=?"'/\!#%+ as "%" and two lowercase hex digits.
std::string EscapeFormValue(const std::string& value);
// The graphics version without the driver text and the character in front of it, when the driver text
// is found at position 2 or later.
std::string CleanGraphicsVersion(const std::string& version, const std::string& driver);
int32_t HardwareStatsFlags(const HardwareStatsFacts& facts);
// 32 lowercase hex digits of the MD5 digest of salt, uuid, os, cpu, gfx name, vendor and cleaned version.
std::string HardwareStatsHash(const std::string& salt, const HardwareStatsFacts& facts);
std::string BuildHardwareStatsForm(const HardwareStatsFacts& facts, const std::string& salt);

// The facts of this device and engine (graphics capabilities, settings, screen); defined by the player
// (Classes/Engine/HardwareStatsReport.cpp).
HardwareStatsFacts GatherHardwareStatsFacts();

// Sends the report unless the run is batch or automated, reporting is off in the player settings, it was
// sent before, or no endpoint is configured; "StatsDone" is stored before the transfer starts.
void SendHardwareStats(WWW** request, const HardwareStatsFacts& facts, bool enabled);
// Releases the report's download (cancelling it when still running) and clears the pointer.
void ReleaseHardwareStatsRequest(WWW** request);

// Installs the report for the player (start-up, main thread); defined with the facts' gathering.
void InstallHardwareStatsServices();
