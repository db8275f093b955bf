// Platform events for scripts held as pending flags and delivered once per frame, and the engine's
// system-information queries of this platform.
#pragma once

#include <cstdint>
#include <string>

// Main thread only.
void SetDisplaysUpdatedPending();
void SetBannerClickedPending();
void SetBannerLoadedPending();
void SetInterstitialLoadedPending();
// Called once per frame by the player loop: each set flag's script method, in table order; every flag
// is cleared after its row, set or not.
void DeliverPendingAppEvents();

struct PendingAppEventFlags
{
    uint8_t displaysUpdated;
    uint8_t bannerClicked;
    uint8_t bannerLoaded;
    uint8_t interstitialLoaded;
    // Nothing in this system sets it.
    uint8_t unused;
};
extern PendingAppEventFlags PendingAppEvents;

std::string GetOperatingSystemText();
std::string GetProcessorTypeText();
// GetProcessorCount is the host's (Platform/Host/SystemInfo.h).
uint32_t GetPhysicalMemoryMB();
int GetSystemLanguageCode();
std::string GetPersistentDataFolder();
std::string GetTemporaryCacheFolder();

// Memory in MiB from a byte count, else from the page statistics' byte count.
uint32_t PhysicalMemoryMBFrom(uint64_t physicalBytes, bool physicalKnown, uint64_t pageBytes, bool pagesKnown);
