// The native side of the game's native-services bridge on this host, which has no notification centre or
// social services: what the game asked of it, kept for the process. A message box, a share and the game
// service's achievement and leaderboard screens come up as the host's alerts (Platform/Host/Alerts.h): the
// share with its text, the screens with what the game reported. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Host/Alerts.h"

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

// A leaderboard's last reported score, or an achievement's last reported progress in percent.
struct HostReportedScore
{
    std::string leaderboardId;
    int64_t score = 0;
};
struct HostReportedProgress
{
    std::string achievementId;
    float percent = 0.0f;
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
    // Each leaderboard and achievement once, in the order first reported, with its last report.
    std::vector<HostReportedScore> scores;
    std::vector<HostReportedProgress> achievements;
    // The game service screens shown (1 achievements, 2 leaderboards), in order.
    std::vector<int32_t> shownScreens;
};

NativeServicesHostRecord& GetNativeServicesHostRecord();
// The alert the host shows for a game service screen (1 achievements, 2 leaderboards) over the record: one line
// a leaderboard ("<id>: <score>") or achievement ("<id>: <percent>%", whole percent, 0 to 100), at most
// kHostScreenLines of them and then how many more there are; a line that says nothing was reported without any.
constexpr size_t kHostScreenLines = 8;
HostAlert NativeServicesScreenAlert(const NativeServicesHostRecord& record, int32_t screen);
// The alert the host shows for a shared text: the text, and the picture's size when it is a PNG.
HostAlert NativeServicesShareAlert(const HostSharedText& share);
// The alert the host shows for a post to a social service ("Social service A" or "B"): "Posted", its text, its
// link and the picture's size when it is a PNG, one a line.
HostAlert NativeServicesPostAlert(const HostSocialPost& post);
// With VORNA_SHARED_FOLDER naming a folder, writes a shared picture (PNG bytes) there as shared-N.png (N from 1 in
// the process) and names it on stderr; answers its path, or empty (no folder, no picture, or the write failed,
// which is named on stderr too).
std::string WriteSharedPicture(const std::vector<uint8_t>& picture);
// Decodes standard Base64 with '=' padding; false (and out untouched) for any other text.
bool DecodeBase64Text(const std::string& text, std::vector<uint8_t>& out);
