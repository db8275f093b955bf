// Natives of the game's native-services bridge (Game.NativeGameCenter, Game.NativeNotifications,
// Game.NativeSharing): the host's native side records what it is asked; a permission request also reaches the
// host application's notification settings, on system version 8 or later; a message box, a share and the
// achievement and leaderboard screens come up as the host's alert with the system's button, over the player's
// frame (NativeServicesAlertOverlay.h), and answer the game nothing; a post to a social service comes up so as well
// (with its text and picture's size), answered as posted. With VORNA_SHARED_FOLDER set, a shared or posted picture
// is written there.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "Platform/Host/Alerts.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/Mono/Bridge/NativeServicesAlertOverlay.h"
#include "Runtime/Mono/Bridge/NativeServicesHost.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedString;

namespace
{

// The natives turn their managed strings into UTF-8, build an entry for the one record the whole
// process shares and, where the player is to see something, a HostAlert. The alert builders only
// read what they are given, so an entry is moved into the record once its alert has been made. The
// picture of a post or share goes through the Base64 decoder, the PNG size reader and the file
// writer in that order, and a saved path joins the alert before it is put up. Null strings count
// as empty ones. Nothing here locks, so the calls belong on one thread.
std::string StringArgument(ManagedString* text)
{
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text)) : std::string();
}

// atoi stops at the first character that is no digit, so "8.1" gives 8; a text with no leading
// number gives 0, which counts as older than 8.
int SystemMajorVersion() { return std::atoi(HostGetSystemVersion().c_str()); }

// Gives 0 to 63 ('A' is 0, 'a' is 26, '0' is 52) and -1 for anything else, '=' included, so
// DecodeBase64Text has to deal with padding before it asks here.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The alert goes up before the overlay is listed, because the overlay leaves at the first event
// that finds no alert up.
void ShowAlert(HostAlert alert)
{
    HostShowAlert(std::move(alert));
    ShowHostAlertOverlay();
}

// A PNG's size from its header (the signature, then the IHDR chunk's width and height, big-endian).
bool PngSize(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test must come first: 24 bytes reach to the end of the height, the last byte read
    // below. On a mismatch width and height stay as the caller set them.
    if (png.size() < 24 || !std::equal(kSignature, kSignature + 8, png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return false;
    // Each byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 does not
    // fit a signed int. Bytes 00 00 02 00 give 512.
    auto word = [&png](size_t at) {
        return (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) | png[at + 3];
    };
    width = word(16), height = word(20);
    return true;
}

// A whole percent from 0 to 100 (reports may pass 100; what is not a number counts as none).
int WholePercent(float percent)
{
    // The negated test also catches NaN, for which every comparison is false.
    if (!(percent > 0.0f))
        return 0;
    // The upper bound is tested before the cast, because converting a float too large for int is
    // undefined. Rounding down keeps 99.9 at 99.
    return percent >= 100.0f ? 100 : static_cast<int>(std::floor(percent));
}

// Joins the first entries in record order, one a line. Ten entries give eight lines and then "and
// 2 more"; exactly eight give no closing line.
template <typename Entry, typename Line>
std::string ScreenLines(const std::vector<Entry>& entries, const char* none, Line line)
{
    if (entries.empty())
        return none;
    std::string text;
    for (size_t i = 0; i < entries.size() && i < kHostScreenLines; ++i)
        text += (i == 0 ? "" : "\n") + line(entries[i]);
    if (entries.size() > kHostScreenLines)
        text += "\nand " + std::to_string(entries.size() - kHostScreenLines) + " more";
    return text;
}

} // namespace

HostAlert NativeServicesScreenAlert(const NativeServicesHostRecord& record, int32_t screen)
{
    HostAlert alert;
    if (screen == 1)
    {
        alert.title = "Achievements";
        alert.message = ScreenLines(record.achievements, "No achievements reported yet.", [](const HostReportedProgress& entry) {
            return entry.achievementId + ": " + std::to_string(WholePercent(entry.percent)) + "%";
        });
    }
    else
    {
        alert.title = "Leaderboards";
        alert.message = ScreenLines(record.scores, "No scores reported yet.", [](const HostReportedScore& entry) {
            return entry.leaderboardId + ": " + std::to_string(entry.score);
        });
    }
    return alert;
}

// A picture that decoded but has no PNG header adds no line here, though it is still recorded and
// written to the folder.
HostAlert NativeServicesShareAlert(const HostSharedText& share)
{
    HostAlert alert;
    alert.title = "Share";
    alert.message = share.text;
    uint32_t width = 0, height = 0;
    if (PngSize(share.picture, width, height))
        alert.message += (alert.message.empty() ? "" : "\n") + std::string("With a picture of ") + std::to_string(width) +
                         " x " + std::to_string(height) + " pixels.";
    return alert;
}

// Text "hi" with a link gives "Posted: hi" and the link on the next line; without a text the first
// line is just "Posted".
HostAlert NativeServicesPostAlert(const HostSocialPost& post)
{
    HostAlert alert;
    alert.title = post.service == 1 ? "Social service B" : "Social service A";
    alert.message = "Posted";
    if (!post.text.empty())
        alert.message += ": " + post.text;
    if (!post.link.empty())
        alert.message += "\n" + post.link;
    uint32_t width = 0, height = 0;
    if (PngSize(post.picture, width, height))
        alert.message += "\nWith a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels.";
    return alert;
}

std::string WriteSharedPicture(const std::vector<uint8_t>& picture)
{
    const char* folder = getenv("VORNA_SHARED_FOLDER");
    if (folder == nullptr || *folder == '\0' || picture.empty())
        return std::string();
    // The count goes up before the file is opened, so a failed write uses up its number.
    static int written = 0;
    const std::string path = std::string(folder) + "/shared-" + std::to_string(++written) + ".png";
    FILE* file = fopen(path.c_str(), "wb");
    const bool whole = file != nullptr && fwrite(picture.data(), 1, picture.size(), file) == picture.size();
    // errno is saved at once after a failed open, before another library call can change it. Zero
    // stands for a file that opened but took fewer bytes than given.
    const int error = file == nullptr ? errno : 0;
    // Written bytes may still sit in the stream's buffer, so a full disk can show first in fclose,
    // and its result counts too. The call also closes the file after a short write.
    if (file != nullptr && fclose(file) != 0)
        return std::string();
    if (!whole)
    {
        fprintf(stderr, "host: the shared picture was not written to %s: %s\n", path.c_str(),
                error != 0 ? strerror(error) : "short write");
        return std::string();
    }
    fprintf(stderr, "host: shared picture written to %s\n", path.c_str());
    return path;
}

NativeServicesHostRecord& GetNativeServicesHostRecord()
{
    static NativeServicesHostRecord record;
    return record;
}

bool DecodeBase64Text(const std::string& text, std::vector<uint8_t>& out)
{
    // An empty text passes and gives no bytes; a post without a picture relies on this.
    if (text.size() % 4 != 0)
        return false;
    // Decoding fills a local buffer, so out changes only after the whole text has proved good.
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t group = 0; group < text.size(); group += 4)
    {
        const bool last = group + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int i = 0; i < 4; ++i)
        {
            // In "TQ=A" the '=' at place 2 has no second one behind it, so it goes on to
            // Base64Value and fails the text. Places 0 and 1 cannot be padding, as a single byte
            // already needs two characters.
            const char c = text[group + i];
            // Padding only closes the last group, at most two characters, nothing after it.
            if (c == '=' && last && i >= 2 && (i == 3 || text[group + 3] == '='))
            {
                values[i] = 0;
                ++padding;
                continue;
            }
            values[i] = Base64Value(c);
            if (values[i] < 0 || padding > 0)
                return false;
        }
        // Four 6-bit values make 24 bits, or three bytes. "TWE=" is 19, 22, 4 and a padded 0,
        // together 0x4D6100; one padding character drops the last byte and leaves "Ma".
        const uint32_t bits = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        bytes.push_back(static_cast<uint8_t>(bits >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<uint8_t>(bits >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<uint8_t>(bits));
    }
    out = std::move(bytes);
    return true;
}

namespace zentu::icall
{

void Game_NativeNotifications_NativeRequestPermission_Int32(int32_t types_)
{
    if (SystemMajorVersion() < 8)
        return;
    GetNativeServicesHostRecord().permissionRequests.push_back(types_);
    if (HostApplication* app = HostApplication::Shared())
        app->RegisterUserNotificationSettings(types_);
}

void Game_NativeNotifications_NativeCancelAllLocalNotifications() { GetNativeServicesHostRecord().scheduled.clear(); }

void Game_NativeNotifications_NativeSetBadgeNumber_Int32(int32_t number_) { GetNativeServicesHostRecord().badgeNumber = number_; }

// A notification without a message has nothing to show and is refused.
bool Game_NativeNotifications_NativeScheduleLocalNotification_String_Int64_String_Boolean_Int32_String_String(
    ManagedString* id_, int64_t fireDateTicks_, ManagedString* message_, bool sound_, int32_t badgeNumber_,
    ManagedString* data_, ManagedString* soundName_)
{
    HostScheduledNotification notification;
    notification.message = StringArgument(message_);
    if (notification.message.empty())
        return false;
    notification.id = StringArgument(id_);
    notification.fireDateTicks = fireDateTicks_;
    notification.sound = sound_;
    notification.badgeNumber = badgeNumber_;
    notification.data = StringArgument(data_);
    notification.soundName = StringArgument(soundName_);
    GetNativeServicesHostRecord().scheduled.push_back(std::move(notification));
    return true;
}

// A picture text that is no Base64 fails the post; nothing is posted.
bool Game_NativeSharing_NativePost_Int32_String_String_String(int32_t service_, ManagedString* text_, ManagedString* link_,
                                                              ManagedString* picture_)
{
    HostSocialPost post;
    // Decoding comes first, so a bad picture leaves no alert, file or record entry behind.
    if (!DecodeBase64Text(StringArgument(picture_), post.picture))
        return false;
    post.service = service_;
    post.text = StringArgument(text_);
    post.link = StringArgument(link_);
    // The alert and the file are made while post still holds its data; the move into the record
    // comes last.
    HostAlert alert = NativeServicesPostAlert(post);
    const std::string written = WriteSharedPicture(post.picture);
    if (!written.empty())
        alert.message += "\nSaved as " + written + ".";
    ShowAlert(std::move(alert));
    GetNativeServicesHostRecord().posts.push_back(std::move(post));
    return true;
}

// A picture that is no Base64 is left out; the text is shared.
void Game_NativeSharing_NativeShare_String_String(ManagedString* text_, ManagedString* picture_)
{
    HostSharedText share;
    share.text = StringArgument(text_);
    // The result can be ignored, because a failed decode leaves share.picture empty as it was
    // created.
    DecodeBase64Text(StringArgument(picture_), share.picture);
    HostAlert alert = NativeServicesShareAlert(share);
    const std::string written = WriteSharedPicture(share.picture);
    if (!written.empty())
        alert.message += "\nSaved as " + written + ".";
    ShowAlert(std::move(alert));
    GetNativeServicesHostRecord().shares.push_back(std::move(share));
}

void Game_NativeSharing_NativeShowMessageBox_String_String(ManagedString* title_, ManagedString* text_)
{
    HostMessageBox box{StringArgument(title_), StringArgument(text_)};
    HostAlert alert;
    // The texts are copied into the alert before box is moved into the record.
    alert.title = box.title;
    alert.message = box.text;
    GetNativeServicesHostRecord().messageBoxes.push_back(std::move(box));
    ShowAlert(std::move(alert));
}

// A report replaces the leaderboard's or the achievement's last one, in its place.
void Game_NativeGameCenter_NativeReportScore_String_Int64(ManagedString* leaderboardId_, int64_t score_)
{
    std::vector<HostReportedScore>& scores = GetNativeServicesHostRecord().scores;
    const std::string id = StringArgument(leaderboardId_);
    auto found = std::find_if(scores.begin(), scores.end(), [&id](const HostReportedScore& s) { return s.leaderboardId == id; });
    // The new score replaces the old one even when it is lower; no best score is kept.
    if (found != scores.end())
        found->score = score_;
    else
        scores.push_back(HostReportedScore{id, score_});
}

void Game_NativeGameCenter_NativeReportProgress_String_Single(ManagedString* achievementId_, float percent_)
{
    std::vector<HostReportedProgress>& achievements = GetNativeServicesHostRecord().achievements;
    const std::string id = StringArgument(achievementId_);
    auto found = std::find_if(achievements.begin(), achievements.end(),
                              [&id](const HostReportedProgress& a) { return a.achievementId == id; });
    // The percent is stored as reported, above 100 or not a number included; WholePercent trims it
    // when the screen is built.
    if (found != achievements.end())
        found->percent = percent_;
    else
        achievements.push_back(HostReportedProgress{id, percent_});
}

void Game_NativeGameCenter_NativeResetAchievements() { GetNativeServicesHostRecord().achievements.clear(); }

// Another screen number shows nothing.
void Game_NativeGameCenter_NativeShowScreen_Int32(int32_t screen_)
{
    if (screen_ != 1 && screen_ != 2)
        return;
    GetNativeServicesHostRecord().shownScreens.push_back(screen_);
    ShowAlert(NativeServicesScreenAlert(GetNativeServicesHostRecord(), screen_));
}

} // namespace zentu::icall
