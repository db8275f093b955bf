// The player's hardware statistics report: the facts of this device and engine, and the report's table.
#include "Classes/AppStateNotifications.h"
#include "Classes/DeviceModel.h"
#include "Classes/HardwareStats/HardwareStats.h"
#include "Runtime/Player/HardwareStatsServices.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Render-texture formats of the capability table: depth and native shadow map.
constexpr int kRenderTextureDepth = 1;
constexpr int kRenderTextureShadowMap = 3;

// Sending and releasing both get the address of this one pointer, so the report has a single
// request slot, null until a send fills it.
WWW* gReportRequest = nullptr;
} // namespace

// Collects the facts by value. Player settings, build settings and screen manager may each be
// missing: the application id and screen size then keep the defaults of HardwareStatsFacts, while
// the version gets a text of its own.
HardwareStatsFacts GatherHardwareStatsFacts()
{
    HardwareStatsFacts facts;
    const char* vendor = ShellVendorIdentifier();
    // The identifier may be null, so an empty text stands in for it and no null pointer is
    // assigned.
    facts.uuid = vendor != nullptr ? vendor : "";
    facts.model = HostGetMachineName();
    facts.os = GetOperatingSystemText();
    facts.cpu = GetProcessorTypeText();
    facts.gfxName = gGraphicsCaps.renderer;
    facts.gfxVendor = gGraphicsCaps.vendor;
    facts.gfxVersion = gGraphicsCaps.fullVersion;
    facts.gfxDriver = gGraphicsCaps.driverVersion;
    facts.cpuCount = GetProcessorCount();
    facts.ramMB = (int32_t)GetPhysicalMemoryMB();
    facts.vramMB = gGraphicsCaps.videoMemoryMB;
    facts.supportsDepthRenderTexture = gGraphicsCaps.supportsRenderTextureFormat[kRenderTextureDepth];
    facts.supportsShadowMapRenderTexture = gGraphicsCaps.supportsRenderTextureFormat[kRenderTextureShadowMap];
    if (const PlayerSettings* settings = GetPlayerSettings())
        facts.appId = settings->iPhoneBundleIdentifier;
    const BuildSettings* build = GetBuildSettings();
    // This flag tells a real version from the "0.0.0" that is reported when no build settings
    // exist.
    facts.buildSettingsLoaded = build != nullptr;
    facts.build = build != nullptr ? build->m_Version : "0.0.0";
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        facts.screenWidth = (uint32_t)screen->GetWidth();
        facts.screenHeight = (uint32_t)screen->GetHeight();
    }
    return facts;
}

namespace
{
void SendPlayerHardwareStats()
{
    // Missing settings count as disabled. The check comes before the gathering, so a player with
    // statistics off never reads the device facts.
    const PlayerSettings* settings = GetPlayerSettings();
    const bool enabled = settings != nullptr && settings->enableHWStatistics;
    if (!enabled)
        return;
    SendHardwareStats(&gReportRequest, GatherHardwareStatsFacts(), enabled);
}

void ReleasePlayerHardwareStatsRequest() { ReleaseHardwareStatsRequest(&gReportRequest); }
} // namespace

void InstallHardwareStatsServices()
{
    // Static because the table is installed by address and has to outlive this call.
    static const HardwareStatsServices kServices{&SendPlayerHardwareStats, &ReleasePlayerHardwareStatsRequest};
    InstallHardwareStatsServicesTable(&kServices);
}
