// What the script API's natives ask of the application shell: the device language and reachability, the
// on-screen keyboard, the received notifications and the remote-notification token, and the displays.
// The shell installs the table at start-up (InstallShellScriptServices, player only); the bridge's tests
// install their own. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/ServiceTable.h"

// The settings of one keyboard request, as the script API hands them over.
struct KeyboardRequestSettings
{
    int32_t keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    // The alert appearance.
    bool alert = false;
    std::string placeholder;
};

// Native records are opaque to the bridge: a keyboard request, a copy of a received notification, a display.
struct KeyboardRequest;
struct LocalNotificationCopy;
struct RemoteNotificationCopy;

// The managed side of the shell's conversion of platform values (a notification's user info) into script
// objects, implemented by the scripting bridge. The objects are the runtime's managed references, held by
// the bridge's frames while a conversion runs. Raise does not return.
class ManagedValueBuilder
{
public:
    virtual ~ManagedValueBuilder() = default;
    virtual void* NewHashtable() = 0;
    virtual void HashtableAdd(void* table, void* key, void* value) = 0;
    virtual void* NewArrayList() = 0;
    virtual void ArrayListAdd(void* list, void* value) = 0;
    virtual void* NewString(const std::string& utf8) = 0;
    virtual void* NewDateTime(int64_t ticks) = 0;
    virtual void* BoxBoolean(bool value) = 0;
    virtual void* BoxDouble(double value) = 0;
    virtual void* BoxSingle(float value) = 0;
    virtual void* BoxInt32(int32_t value) = 0;
    virtual void* BoxInt64(int64_t value) = 0;
    virtual void* BoxByte(uint8_t value) = 0;
    // Raises the script exception VornaEngine.VornaException with the message.
    [[noreturn]] virtual void Raise(const char* message) = 0;
};

struct ShellScriptServices
{
    static constexpr const char* kServiceName = "shell script services";

    // The language number of the user's first preferred language (40 when none is known); kept once read.
    int (*systemLanguage)();
    // 0 not reachable, 1 over the carrier data network, 2 over a local network; read on every call.
    int (*internetReachability)();

    // The on-screen keyboard. One keyboard is shown at a time: every request reads the keyboard's one state.
    // Opening makes a request (owned by the caller until destroyKeyboard) and shows the keyboard with the
    // text; an active keyboard is hidden first.
    KeyboardRequest* (*openKeyboard)(const KeyboardRequestSettings& settings, const std::string& text);
    void (*destroyKeyboard)(KeyboardRequest* request);
    std::string (*keyboardText)();
    void (*setKeyboardText)(const std::string& text);
    bool (*keyboardActive)();
    bool (*keyboardDone)();
    bool (*keyboardCanceled)();
    // True shows the keyboard again with the request's settings and an empty text; false hides it.
    void (*setKeyboardActive)(KeyboardRequest* request, bool active);
    // Remembered; applied at once to an active keyboard, else at the next showing.
    void (*setKeyboardInputHidden)(bool hidden);

    // Received notifications in arrival order. A copy is owned by the caller until its destroy call; an
    // index outside the list gives null.
    int (*localNotificationCount)();
    LocalNotificationCopy* (*copyLocalNotification)(int index);
    void (*destroyLocalNotification)(LocalNotificationCopy* copy);
    // Null when the notification has no alert text.
    const char* (*localNotificationAlertBody)(const LocalNotificationCopy* copy);
    // The notification's user info as a managed Hashtable built with the builder (empty without user info;
    // an unsupported value raises "Invalid key/value type." through it).
    void* (*localNotificationUserInfo)(const LocalNotificationCopy* copy, ManagedValueBuilder& builder);
    int (*remoteNotificationCount)();
    RemoteNotificationCopy* (*copyRemoteNotification)(int index);
    void (*destroyRemoteNotification)(RemoteNotificationCopy* copy);
    const char* (*remoteNotificationAlertBody)(const RemoteNotificationCopy* copy);
    void (*clearRemoteNotifications)();
    // The type bits go to the platform unchanged; the stored token is cleared first.
    void (*registerForRemoteNotificationTypes)(int32_t types);
    // Null (and length 0) before a token arrived.
    const uint8_t* (*deviceToken)(size_t* length);

    // Displays by the handle the engine gave the script API; an unknown handle answers zero sizes and
    // ignores requests.
    void (*displayRenderingExtents)(void* display, int32_t* width, int32_t* height);
    void (*displaySystemExtents)(void* display, int32_t* width, int32_t* height);
    // The display's colour and depth surfaces the engine draws into; null for an unknown handle.
    void (*displayRenderingBuffers)(void* display, void** colorBuffer, void** depthBuffer);
    void (*activateDisplay)(void* display);
    void (*setDisplayRenderingResolution)(void* display, int32_t width, int32_t height);
};

inline void InstallShellScriptServicesTable(const ShellScriptServices* table)
{
    ServiceTable<ShellScriptServices>::Install(table);
}
inline const ShellScriptServices& GetShellScriptServices() { return ServiceTable<ShellScriptServices>::Get(); }

// The entries over the parts of the shell that only the player links (DeviceHelpers, the display manager):
// the language, the reachability and the displays. The player's are PlayerShellDeviceCalls
// (Classes/Engine/ShellScriptDeviceCalls.cpp); tests give their own.
struct ShellDeviceCalls
{
    int (*systemLanguage)();
    int (*internetReachability)();
    void (*renderingExtents)(void* display, int32_t* width, int32_t* height);
    void (*systemExtents)(void* display, int32_t* width, int32_t* height);
    void (*renderingBuffers)(void* display, void** colorBuffer, void** depthBuffer);
    void (*activate)(void* display);
    void (*setRenderingResolution)(void* display, int32_t width, int32_t height);
};
const ShellDeviceCalls& PlayerShellDeviceCalls();

// The shell's own table (VornaShellScriptServicesProvider: the keyboard delegate and the notification
// records) with the given device entries.
void InstallShellScriptServices(const ShellDeviceCalls& device);
