// The shell's table for the script API's natives (Runtime/Mono/Bridge/ShellScriptServices.h): the keyboard delegate,
// the received notification lists and the token; the language, reachability and display entries come from
// the caller (the player's, over DeviceHelpers and the display manager).
#include "Runtime/Mono/Bridge/ShellScriptServices.h"

#include <memory>
#include <optional>

#include "Classes/Notifications/NotificationLists.h"
#include "Classes/Notifications/NotificationRecords.h"
#include "Classes/UI/Keyboard.h"

// A keyboard request keeps its settings for a later showing.
struct KeyboardRequest
{
    KeyboardShowParam param;
};
// The heap object behind a script's notification handle. It owns its record from CopyLocal until
// DestroyLocal.
struct LocalNotificationCopy
{
    std::unique_ptr<LocalNotificationRecord> record;
};
struct RemoteNotificationCopy
{
    std::unique_ptr<RemoteNotificationRecord> record;
};

namespace
{

// Shows the keyboard and returns a new request that the caller owns and gives back through
// DestroyKeyboard. The text is passed to Show but not kept in the request, so a later showing has
// the same settings without it.
KeyboardRequest* OpenKeyboard(const KeyboardRequestSettings& settings, const std::string& text)
{
    auto* request = new KeyboardRequest;
    request->param.keyboardType = settings.keyboardType;
    request->param.autocorrection = settings.autocorrection;
    request->param.multiline = settings.multiline;
    request->param.secure = settings.secure;
    request->param.alert = settings.alert;
    request->param.placeholder = settings.placeholder;
    KeyboardDelegate::Instance()->Show(request->param, text);
    return request;
}

void DestroyKeyboard(KeyboardRequest* request) { delete request; }

// Reads go through Existing(), not Instance(), so asking for the text does not create a keyboard
// delegate. Without one the text is empty, and the state queries below answer false.
std::string KeyboardText()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr ? keyboard->Text() : std::string();
}

void SetKeyboardText(const std::string& text)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->SetText(text);
}

bool KeyboardActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Active();
}

bool KeyboardDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Done();
}

bool KeyboardCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Canceled();
}

// Activating shows the keyboard again with the settings stored in the request and an empty text,
// creating the delegate if needed. Deactivating does not read the request and does nothing when no
// delegate exists.
void SetKeyboardActive(KeyboardRequest* request, bool active)
{
    if (active)
        KeyboardDelegate::Instance()->Show(request->param, std::string());
    else if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

LocalNotificationCopy* CopyLocal(int index)
{
    std::unique_ptr<LocalNotificationRecord> record = CopyLocalNotification(index);
    // A null record becomes a null handle, so a handle that was given out holds a record when it
    // is made. The functions below rely on that and dereference it unchecked.
    return record != nullptr ? new LocalNotificationCopy{std::move(record)} : nullptr;
}

void DestroyLocal(LocalNotificationCopy* copy)
{
    // The record's own Destroy needs the record still in place, so it runs before delete frees the
    // copy and, through its unique_ptr, the record.
    LocalNotificationRecord::Destroy(*copy->record);
    delete copy;
}

const char* LocalAlertBody(const LocalNotificationCopy* copy) { return LocalNotificationRecord::GetAlertBody(*copy->record); }

void* LocalUserInfo(const LocalNotificationCopy* copy, ManagedValueBuilder& builder)
{
    // No user info gives a null managed object. Otherwise the value is converted through the
    // caller's builder.
    const std::optional<HostValue> userInfo = LocalNotificationRecord::GetUserInfo(*copy->record);
    return userInfo ? ConvertToManaged(*userInfo, builder) : nullptr;
}

RemoteNotificationCopy* CopyRemote(int index)
{
    std::unique_ptr<RemoteNotificationRecord> record = CopyRemoteNotification(index);
    return record != nullptr ? new RemoteNotificationCopy{std::move(record)} : nullptr;
}

void DestroyRemote(RemoteNotificationCopy* copy)
{
    RemoteNotificationRecord::Destroy(*copy->record);
    delete copy;
}

const char* RemoteAlertBody(const RemoteNotificationCopy* copy)
{
    return RemoteNotificationRecord::GetAlertBody(*copy->record);
}

// Hands out the token as a pointer and a length. The bytes stay with the notification lists, so
// the caller must not free them.
const uint8_t* DeviceToken(size_t* length)
{
    *length = GetDeviceTokenLength();
    return GetDeviceTokenBytes();
}

} // namespace

void InstallShellScriptServices(const ShellDeviceCalls& device)
{
    // Static because the table is installed by address. It is assigned anew on each call, so a
    // second install with other device calls takes effect in the same object.
    static ShellScriptServices table;
    // The entries are matched by position, so their order has to follow the member order of
    // ShellScriptServices. Two neighbours of the same type, such as KeyboardDone and
    // KeyboardCanceled, could be swapped without a compile error.
    table = {
        device.systemLanguage,    device.internetReachability,
        &OpenKeyboard,            &DestroyKeyboard,
        &KeyboardText,            &SetKeyboardText,
        &KeyboardActive,          &KeyboardDone,
        &KeyboardCanceled,        &SetKeyboardActive,
        &KeyboardDelegate::SetInputHidden,
        &GetLocalNotificationCount, &CopyLocal,
        &DestroyLocal,            &LocalAlertBody,
        &LocalUserInfo,
        &GetRemoteNotificationCount, &CopyRemote,
        &DestroyRemote,           &RemoteAlertBody,
        &ClearReceivedRemoteNotifications, &RegisterForRemoteNotifications,
        &DeviceToken,
        device.renderingExtents,  device.systemExtents,
        device.renderingBuffers,  device.activate,          device.setRenderingResolution,
    };
    InstallShellScriptServicesTable(&table);
}
