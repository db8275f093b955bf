// The native side of the game's native-services bridge on this host, which has no notification centre or
// social services: what the game asked of it, kept for the process (a message box also comes up as the host's
// alert, Platform/Host/Alerts.h). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostScheduledNotification
{
    std::string id;
    // Ticks (100 ns since 0001-01-01) of the local fire date.
    int64_t fireDateTicks = 0;
    std::string message;
    bool sound = false;
    int32_t badgeNumber = 0;
    std::string data;
    std::string soundName;
};

struct HostSocialPost
{
    // 0 social service A, 1 social service B.
    int32_t service = 0;
    std::string text;
    std::string link;
    // The decoded PNG bytes; empty without a picture.
    std::vector<uint8_t> picture;
};

struct HostSharedText
{
    std::string text;
    std::vector<uint8_t> picture;
};

struct HostMessageBox
{
    std::string title;
    std::string text;
};

struct NativeServicesHostRecord
{
    // The type mask of each permission request that reached the system (version 8 or later).
    std::vector<int32_t> permissionRequests;
    std::vector<HostScheduledNotification> scheduled;
    int32_t badgeNumber = 0;
    std::vector<HostSocialPost> posts;
    std::vector<HostSharedText> shares;
    std::vector<HostMessageBox> messageBoxes;
};

NativeServicesHostRecord& GetNativeServicesHostRecord();
// Decodes standard Base64 with '=' padding; false (and out untouched) for any other text.
bool DecodeBase64Text(const std::string& text, std::vector<uint8_t>& out);
