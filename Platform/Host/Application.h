// The application object, its delegate callbacks, and the entry that runs a back end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/HostTypes.h"

class HostView;
class HostWindow;

// Application notifications posted after the matching delegate callback.
extern const char* const kHostApplicationDidFinishLaunchingNotification;
extern const char* const kHostApplicationDidBecomeActiveNotification;
extern const char* const kHostApplicationWillResignActiveNotification;
extern const char* const kHostApplicationDidEnterBackgroundNotification;
extern const char* const kHostApplicationWillEnterForegroundNotification;
extern const char* const kHostApplicationWillTerminateNotification;

struct HostLocalNotification
{
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int badgeNumber = 0;
    HostDictionary userInfo;
};

struct HostLaunchOptions
{
    std::optional<HostLocalNotification> localNotification;
    std::optional<HostDictionary> remoteNotification;
};

class HostApplication;

// Callbacks of the application, all on the main thread. Defaults do nothing.
class HostApplicationDelegate
{
public:
    virtual ~HostApplicationDelegate() = default;
    virtual bool DidFinishLaunchingWithOptions(HostApplication& app, const HostLaunchOptions& options) { return true; }
    virtual void DidBecomeActive(HostApplication& app) {}
    virtual void WillResignActive(HostApplication& app) {}
    virtual void DidEnterBackground(HostApplication& app) {}
    virtual void WillEnterForeground(HostApplication& app) {}
    virtual void DidReceiveMemoryWarning(HostApplication& app) {}
    virtual void WillTerminate(HostApplication& app) {}
    virtual void DidReceiveLocalNotification(HostApplication& app, const HostLocalNotification& notification) {}
    virtual void DidReceiveRemoteNotification(HostApplication& app, const HostDictionary& payload) {}
    virtual void DidRegisterForRemoteNotificationsWithDeviceToken(HostApplication& app,
                                                                  const std::vector<uint8_t>& token)
    {
    }
    virtual void DidFailToRegisterForRemoteNotificationsWithError(HostApplication& app,
                                                                  const std::string& errorDescription)
    {
    }
    // Null pointers stand for absent values.
    virtual bool OpenURL(HostApplication& app, const std::string& url, const std::string* sourceApplication,
                         const std::string* annotation)
    {
        return false;
    }
    virtual int SupportedInterfaceOrientationsForWindow(HostApplication& app, HostWindow* window) { return 30; }
};

// The one application object of the process. Main thread only.
class HostApplication
{
public:
    explicit HostApplication(HostApplicationDelegate* delegate);
    ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    // The running application; null outside HostApplicationMain (or before a test creates one).
    static HostApplication* Shared();

    HostApplicationDelegate* Delegate() const { return m_Delegate; }

    // Life-cycle events, sent by the back ends: the delegate callback, then the notification.
    bool SendDidFinishLaunching(const HostLaunchOptions& options = {});
    void SendDidBecomeActive();
    void SendWillResignActive();
    void SendDidEnterBackground();
    void SendWillEnterForeground();
    void SendDidReceiveMemoryWarning();
    void SendWillTerminate();
    // One touch event: the touches of one phase go to the key window's touch target.
    void SendTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches);
    // During a touch callback: every touch of the event (the fingers on the screen, with those that end
    // in it); empty outside one.
    const std::vector<HostTouch>& AllTouchesOfEvent() const { return m_EventTouches; }
    // During a touch callback: the view that received it (null outside one).
    HostView* TouchedView() const { return m_TouchedView; }
    bool SendOpenURL(const std::string& url, const std::string* sourceApplication, const std::string* annotation);
    // The device turned to an interface orientation (1..4): the key window's root controller rotates when
    // it autorotates and supports it.
    void SendDeviceOrientation(int orientation);
    // The main screen changed its size in points (a resized window): windows and root views follow.
    void SendScreenResize(float width, float height, float scale);
    bool IsActive() const { return m_Active; }

    // Orientations: the device's, and the one the interface is laid out in (both 1..4). At start both follow
    // the main screen's aspect: 3 for a wide screen, else 1.
    int DeviceOrientation() const;
    int InterfaceOrientation() const;
    // Rotates the key window's root controller to the device orientation when allowed, with its callbacks.
    void AttemptRotationToDeviceOrientation();
    // Turns the interface without callbacks: the main screen's bounds take the orientation's aspect, and
    // every window on it fits the screen again.
    void TurnInterface(int orientation);
    // The orientation the status bar was set to (0 until set).
    int statusBarOrientation = 0;
    bool IsTerminated() const { return m_Terminated; }

    // Windows are not owned; the key window receives touches.
    void AddWindow(HostWindow* window);
    void RemoveWindow(HostWindow* window);
    HostWindow* KeyWindow() const;

    bool statusBarHidden = false;
    bool idleTimerDisabled = false;
    // Whether this system offers the settings-based remote-notification registration.
    bool respondsToIsRegisteredForRemoteNotifications = true;
    // Whether the device is generating orientation notifications.
    bool generatesDeviceOrientationNotifications = false;

    // Notification registrations, recorded (no push service is reached).
    void RegisterUserNotificationSettings(int types) { m_UserNotificationTypes = types; }
    void RegisterForRemoteNotifications() { ++m_RemoteRegistrations; }
    void RegisterForRemoteNotificationTypes(int types)
    {
        m_LegacyRemoteTypes = types;
        ++m_RemoteRegistrations;
    }
    int UserNotificationTypes() const { return m_UserNotificationTypes; }
    int LegacyRemoteNotificationTypes() const { return m_LegacyRemoteTypes; }
    int RemoteRegistrationCount() const { return m_RemoteRegistrations; }

    // Opening a URL is recorded, never handed to another program. Answers true for a non-empty URL.
    bool OpenURLInSystem(const std::string& url);
    const std::vector<std::string>& OpenedURLs() const { return m_OpenedURLs; }

    // Vibrations requested (system sound 4095).
    void PlaySystemSound(int soundId) { m_SystemSounds.push_back(soundId); }
    const std::vector<int>& SystemSounds() const { return m_SystemSounds; }

private:
    HostApplicationDelegate* m_Delegate;
    std::vector<HostWindow*> m_Windows;
    std::vector<std::string> m_OpenedURLs;
    std::vector<int> m_SystemSounds;
    int m_UserNotificationTypes = 0;
    int m_LegacyRemoteTypes = 0;
    int m_RemoteRegistrations = 0;
    bool m_Active = false;
    bool m_Terminated = false;
    int m_DeviceOrientation = 0;
    // Fingers on the screen, by identifier, in the order they began.
    std::vector<HostTouch> m_ActiveTouches;
    std::vector<HostTouch> m_EventTouches;
    HostView* m_TouchedView = nullptr;
    int m_InterfaceOrientation = 0;
};

// The idle-timer switch: the running application's flag, or a process-wide value while there is none, so
// a setting made without an application is still answered (the shell's screen-sleep pair and the engine's
// sleep timeout both go through here). Main thread only.
bool HostIsIdleTimerDisabled();
void HostSetIdleTimerDisabled(bool disabled);

// Delegate classes by name, as the process entry names them.
using HostDelegateFactory = std::function<std::unique_ptr<HostApplicationDelegate>()>;
void HostRegisterDelegateClass(const std::string& className, HostDelegateFactory factory);

// Creates the application with the named delegate class and runs the back end chosen by VORNA_PLATFORM
// ("headless", the default, or "sdl"). Answers the process's exit status once the application has
// terminated. The arguments stay untouched for the engine's own command line.
int HostApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);
