// Natives of the game's native-services bridge (Game.NativeNotifications, Game.NativeSharing): the host's
// native side records what it is asked; a permission request also reaches the host application's
// notification settings, on system version 8 or later; a message box comes up as the host's alert with the
// system's button, over the player's frame (NativeServicesAlertOverlay.h), and answers the game nothing.
#include <cstdlib>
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

std::string StringArgument(ManagedString* text)
{
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text)) : std::string();
}

int SystemMajorVersion() { return std::atoi(HostGetSystemVersion().c_str()); }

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

} // namespace

NativeServicesHostRecord& GetNativeServicesHostRecord()
{
    static NativeServicesHostRecord record;
    return record;
}

bool DecodeBase64Text(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 4 != 0)
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t group = 0; group < text.size(); group += 4)
    {
        const bool last = group + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int i = 0; i < 4; ++i)
        {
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
    if (!DecodeBase64Text(StringArgument(picture_), post.picture))
        return false;
    post.service = service_;
    post.text = StringArgument(text_);
    post.link = StringArgument(link_);
    GetNativeServicesHostRecord().posts.push_back(std::move(post));
    return true;
}

// A picture that is no Base64 is left out; the text is shared.
void Game_NativeSharing_NativeShare_String_String(ManagedString* text_, ManagedString* picture_)
{
    HostSharedText share;
    share.text = StringArgument(text_);
    DecodeBase64Text(StringArgument(picture_), share.picture);
    GetNativeServicesHostRecord().shares.push_back(std::move(share));
}

void Game_NativeSharing_NativeShowMessageBox_String_String(ManagedString* title_, ManagedString* text_)
{
    HostMessageBox box{StringArgument(title_), StringArgument(text_)};
    HostAlert alert;
    alert.title = box.title;
    alert.message = box.text;
    GetNativeServicesHostRecord().messageBoxes.push_back(std::move(box));
    HostShowAlert(std::move(alert));
    ShowHostAlertOverlay();
}

} // namespace zentu::icall
