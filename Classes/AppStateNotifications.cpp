// Pending application events and system information.
#include "Classes/AppStateNotifications.h"

#include <atomic>
#include <cstdio>

#include "Classes/DeviceHelpers.h"
#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Platform/Host/SystemInfo.h"

PendingAppEventFlags PendingAppEvents = {0, 0, 0, 0, 0};

void SetDisplaysUpdatedPending() { PendingAppEvents.displaysUpdated = 1; }
void SetBannerClickedPending() { PendingAppEvents.bannerClicked = 1; }
void SetBannerLoadedPending() { PendingAppEvents.bannerLoaded = 1; }
void SetInterstitialLoadedPending() { PendingAppEvents.interstitialLoaded = 1; }

void DeliverPendingAppEvents()
{
    struct Row
    {
        uint8_t PendingAppEventFlags::*flag;
        const char* className;
        const char* methodName;
    };
    static const Row kRows[] = {
        {&PendingAppEventFlags::displaysUpdated, "Display", "FireDisplaysUpdated"},
        {&PendingAppEventFlags::bannerClicked, "ADBannerView", "FireBannerWasClicked"},
        {&PendingAppEventFlags::bannerLoaded, "ADBannerView", "FireBannerWasLoaded"},
        {&PendingAppEventFlags::interstitialLoaded, "ADInterstitialAd", "FireInterstitialWasLoaded"},
    };
    for (const Row& row : kRows)
    {
        if (PendingAppEvents.*row.flag)
            ShellInvokeScriptMethod(row.className, row.methodName);
        PendingAppEvents.*row.flag = 0;
    }
}

std::string GetOperatingSystemText()
{
    char text[256];
    snprintf(text, sizeof(text), "%s %s", ShellSystemName(), ShellSystemVersion());
    return text;
}

std::string GetProcessorTypeText()
{
    const std::string name = HostGetArchitectureName();
    return name.empty() ? std::string("UNKNOWN") : name;
}

uint32_t PhysicalMemoryMBFrom(uint64_t physicalBytes, bool physicalKnown, uint64_t pageBytes, bool pagesKnown)
{
    if (physicalKnown)
        return (uint32_t)(physicalBytes / 1048576u);
    if (!pagesKnown)
        return 0;
    // Summed in 64 bits: a 32-bit sum wraps on machines with 4 GiB or more.
    return (uint32_t)(pageBytes >> 20);
}

uint32_t GetPhysicalMemoryMB()
{
    // Written once by whichever thread asks first; every caller gets the same answer.
    static std::atomic<uint32_t> remembered{0};
    uint32_t value = remembered.load();
    if (value != 0)
        return value;
    const uint64_t physical = HostGetPhysicalMemoryBytes();
    const uint64_t pages = physical == 0 ? HostGetPageStatisticsBytes() : 0;
    value = PhysicalMemoryMBFrom(physical, physical != 0, pages, pages != 0);
    if (value != 0)
        remembered.store(value);
    return value;
}

int GetSystemLanguageCode() { return GetSystemLanguage(); }
std::string GetPersistentDataFolder() { return GetDocumentsFolder(); }
std::string GetTemporaryCacheFolder() { return GetCachesFolder(); }
