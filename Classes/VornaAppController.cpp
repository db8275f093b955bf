// The application controller's core: life cycle, start-up steps, notifications for plug-ins.
#include "Classes/VornaAppController.h"

#include <cstdio>

#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/MotionInput.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellState.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VornaView.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/VideoPlayer.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/View.h"

// Drives the application from launch to termination and passes the platform's notifications on to
// plug-ins. Launch sets up everything that needs no engine graphics: the rendering API, the main
// display's view and window, the keyboard hooks and the splash screen. The first activation then
// queues startVorna, which brings up graphics, loads the first level, shows the game and starts
// the display link. Later activations and resignations only switch pause and focus, steered by the
// shared flags ShellFlagStartScheduled, ShellFlagEngineStarted and ShellFlagResigned. The free
// functions at the end reach the views and the render delegate through GetAppController and cope
// with there being no controller.
const char* const kVornaDidReceiveLocalNotification = "kVornaDidReceiveLocalNotification";
const char* const kVornaDidReceiveRemoteNotification = "kVornaDidReceiveRemoteNotification";
const char* const kVornaDidRegisterForRemoteNotificationsWithDeviceToken =
    "kVornaDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kVornaDidFailToRegisterForRemoteNotificationsWithError =
    "kVornaDidFailToRegisterForRemoteNotificationsWithError";
const char* const kVornaOnOpenURL = "kVornaOnOpenURL";

namespace
{
void Say(const char* text)
{
    puts(text);
    // Stdout is fully buffered when it goes to a file or pipe, so without the flush these
    // life-cycle lines would show up late, or be lost in a crash.
    fflush(stdout);
}
}

VornaAppController* GetAppController()
{
    HostApplication* app = HostApplication::Shared();
    // The cast also gives null when the application has a delegate of another type, so callers
    // have to test the result even while an application is running.
    return app != nullptr ? dynamic_cast<VornaAppController*>(app->Delegate()) : nullptr;
}

VornaAppController::VornaAppController() = default;

VornaAppController::~VornaAppController()
{
    StopMotionSensors();
    // This only takes down the indicator and the splash screen. The root controller and the main
    // view are freed after the body by their owning members, the controller first because it is
    // declared last.
    releaseViewHierarchy();
}

// The controller keeps no pause flag of its own; both accessors go straight to the shell's state,
// which the life-cycle callbacks change too.
bool VornaAppController::paused() const { return ShellIsPlayerPaused(); }

void VornaAppController::setPaused(bool paused) { ShellSetPlayerPause(paused); }

bool VornaAppController::DidFinishLaunchingWithOptions(HostApplication& app, const HostLaunchOptions& options)
{
    // The offer-wall service client is outside this system; no client is attached to hand the options to.
    Say("-> applicationDidFinishLaunching()");
    // Notifications that launched the application are only recorded here, whereas those arriving
    // later are recorded and also posted to observers.
    if (options.localNotification)
        VornaRecordLocalNotification(*options.localNotification);
    // The host flag picks between two ways of registering; both pass the same value, 7.
    if (app.respondsToIsRegisteredForRemoteNotifications)
    {
        app.RegisterUserNotificationSettings(7);
        app.RegisterForRemoteNotifications();
    }
    else
        app.RegisterForRemoteNotificationTypes(7);
    if (options.remoteNotification)
        VornaRecordRemoteNotification(*options.remoteNotification);
    if (!app.generatesDeviceOrientationNotifications)
        app.generatesDeviceOrientationNotifications = true;

    ShellInitEngineNoGraphics(HostMainBundlePath().c_str());

    // The choice has to come before renderingAPI() is read on the next line, which asserts that it
    // was made. It may be made only once per run, which selectRenderingAPI asserts as well.
    selectRenderingAPI();
    VornaRenderingView::InitializeForAPI(renderingAPI());

    DisplayManager::Initialize();
    _mainDisplay = DisplayManager::Instance()->mainDisplay();
    // The main view and the window must both exist before createViewHierarchy below, which asserts
    // them; the window belongs to the display connection and is only borrowed here.
    _mainDisplay->createView(true, false);
    _window = _mainDisplay->window();

    // The keyboard's input line goes into the main game view; its toolbar's touches stay its own.
    KeyboardShellHooks keyboardHooks;
    // The view is looked up at each call instead of being captured, so the hook gives null when no
    // controller is running.
    keyboardHooks.gameView = []() -> HostView* { return ShellGetMainView(); };
    keyboardHooks.screenDensity = &ShellDeviceDPI;
    keyboardHooks.registerTouchView = &VornaRegisterTouchView;
    keyboardHooks.unregisterTouchView = &VornaUnregisterTouchView;
    KeyboardDelegate::SetShellHooks(keyboardHooks);
    KeyboardDelegate::Initialize();
    createViewHierarchy();
    // Subclass hook: the window and the splash screen are up by now, but the engine's graphics are
    // not, as startVorna waits for the first activation.
    preStartVorna();
    return true;
}

void VornaAppController::DidBecomeActive(HostApplication& app)
{
    Say("-> applicationDidBecomeActive()");
    // There are three cases: a started engine resumes, the first activation schedules the start,
    // and an activation between scheduling and starting does neither and only clears the resigned
    // flag below.
    if (ShellFlagEngineStarted)
    {
        // Only a return from WillResignActive lifts the pause, so this test has to read the flag
        // before it is cleared at the end.
        if (ShellFlagResigned)
            ShellSetPlayerPause(false);
        ShellSetPlayerFocus(true);
    }
    else if (!ShellFlagStartScheduled)
    {
        // Set before queueing, so that a second activation in the same interval cannot queue
        // another start and trip the assertion in startVorna.
        ShellFlagStartScheduled = true;
        HostApplication* application = &app;
        // The zero delay lets this callback return before the long start-up work begins. The task
        // holds plain pointers, so the controller and the application must outlive it.
        HostRunLoop::Main().PerformAfterDelay([this, application] { startVorna(application); }, 0.0);
    }
    // While this flag is set, display-link ticks skip their repaint and callbackPresent drops its
    // request.
    ShellFlagResigned = false;
}

void VornaAppController::startVorna(HostApplication* application)
{
    HOST_ASSERT(!ShellFlagEngineStarted, "VornaAppController",
                "[VornaAppController startVorna:] called after Vorna has been initialized");
    ShellInitEngineGraphics();
    DisplayManager::Instance()->updateDisplayListInVorna();
    // The splash screen is what the user sees at this point, so its orientation is the one taken
    // over; showGameUI does the same again with the root controller.
    updateOrientationFromController(SplashScreenController::Instance());
    ShellLoadFirstLevel();
    // ShellFlagEngineStarted becomes true inside this call, which also draws the first frames
    // directly.
    showGameUI();
    // Ticks start only after the views are in the window, since each repaint may replace the root
    // controller or recreate the surface.
    createDisplayLink();
    ShellSetPlayerFocus(true);
}

void VornaAppController::WillResignActive(HostApplication& app)
{
    Say("-> applicationWillResignActive()");
    if (ShellFlagEngineStarted)
    {
        ShellSetPlayerFocus(false);
        ShellSetPlayerPause(true);
        VornaStopFullScreenMovie();
        // Passing true selects ShellPlayerLoopAlways, so one last frame runs with the player
        // already paused.
        ShellRenderFrame(true);
    }
    // Set last on purpose: callbackPresent ignores requests while it is set, so setting it earlier
    // would drop the frame just rendered.
    ShellFlagResigned = true;
}

void VornaAppController::DidEnterBackground(HostApplication& app) { Say("-> applicationDidEnterBackground()"); }

void VornaAppController::WillEnterForeground(HostApplication& app)
{
    Say("-> applicationWillEnterForeground()");
    // Before the engine has started there is no rendering to prepare for; afterwards the surface
    // is checked here without waiting for the next repaint, which makes the same check.
    if (ShellFlagEngineStarted && _vornaView != nullptr)
        _vornaView->recreateGLESSurfaceIfNeeded();
}

void VornaAppController::DidReceiveMemoryWarning(HostApplication& app)
{
    Say("WARNING -> applicationDidReceiveMemoryWarning()");
}

void VornaAppController::WillTerminate(HostApplication& app)
{
    Say("-> applicationWillTerminate()");
    ShellCleanup();
}

// All four interface orientations (mask 30); the view controllers restrict them.
int VornaAppController::SupportedInterfaceOrientationsForWindow(HostApplication& app, HostWindow* window) { return 30; }

void VornaAppController::DidReceiveLocalNotification(HostApplication& app, const HostLocalNotification& notification)
{
    // Recording comes before posting, so the notification is already on record by the time an
    // observer hears of it; the other callbacks keep this order.
    VornaRecordLocalNotification(notification);
    HostNotificationCenter::Default().Post(kVornaDidReceiveLocalNotification, this, notification);
}

void VornaAppController::DidReceiveRemoteNotification(HostApplication& app, const HostDictionary& payload)
{
    VornaRecordRemoteNotification(payload);
    HostNotificationCenter::Default().Post(kVornaDidReceiveRemoteNotification, this, payload);
}

void VornaAppController::DidRegisterForRemoteNotificationsWithDeviceToken(HostApplication& app,
                                                                          const std::vector<uint8_t>& token)
{
    VornaRecordDeviceToken(token);
    // The token identifies the device to the push service: its length is logged, never its bytes.
    HostLog("didRegisterForRemoteNotificationsWithDeviceToken: <%zu bytes>", token.size());
    HostNotificationCenter::Default().Post(kVornaDidRegisterForRemoteNotificationsWithDeviceToken, this, token);
}

void VornaAppController::DidFailToRegisterForRemoteNotificationsWithError(HostApplication& app,
                                                                          const std::string& errorDescription)
{
    VornaRecordRegistrationError(errorDescription);
    HostLog("didFailToRegisterForRemoteNotificationsWithError: %s", errorDescription.c_str());
    HostNotificationCenter::Default().Post(kVornaDidFailToRegisterForRemoteNotificationsWithError, this,
                                           errorDescription);
}

HostDictionary MakeOpenURLDictionary(const std::string* url, const std::string* sourceApplication,
                                     const std::string* annotation)
{
    HostDictionary dictionary;
    // A null pointer leaves its key out, while an empty string is still stored, so observers can
    // tell absent from empty.
    if (url != nullptr)
        dictionary["url"] = *url;
    if (sourceApplication != nullptr)
        dictionary["sourceApplication"] = *sourceApplication;
    if (annotation != nullptr)
        dictionary["annotation"] = *annotation;
    return dictionary;
}

bool VornaAppController::OpenURL(HostApplication& app, const std::string& url, const std::string* sourceApplication,
                                 const std::string* annotation)
{
    HostNotificationCenter::Default().Post(kVornaOnOpenURL, this,
                                           MakeOpenURLDictionary(&url, sourceApplication, annotation));
    // The URL is reported as handled whether or not an observer took it; the dictionary sent
    // always holds "url", as it comes in by reference.
    return true;
}

HostViewController* ShellGetRootViewController()
{
    VornaAppController* controller = GetAppController();
    return controller != nullptr ? controller->rootViewController() : nullptr;
}

VornaView* ShellGetMainView()
{
    VornaAppController* controller = GetAppController();
    return controller != nullptr ? controller->vornaView() : nullptr;
}

HostView* ShellGetRootView()
{
    VornaAppController* controller = GetAppController();
    return controller != nullptr ? controller->rootView() : nullptr;
}

int VornaCurrentOrientation()
{
    VornaView* view = ShellGetMainView();
    // Without a controller or a view the answer is 1, the portrait value among the orientation
    // codes.
    return view != nullptr ? view->contentOrientation() : 1;
}

void ShellNotifyRenderDelegate(ShellSelector selector) { ShellNotifyRenderDelegateWithArg(selector, nullptr); }

void ShellNotifyRenderDelegateWithArg(ShellSelector selector, const void* argument)
{
    VornaAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller != nullptr ? controller->renderDelegate() : nullptr;
    // Delegates may leave selectors unanswered, and those are skipped silently. The argument can
    // point to a caller's local variable, as in updateOrientationFromController, so it is valid
    // only during the call.
    if (delegate != nullptr && delegate->RespondsToSelector(selector))
        delegate->PerformSelector(selector, argument);
}

void ShellPostMainViewNotification(const char* name)
{
    // With no controller running the object is null, and the notification is still posted.
    HostNotificationCenter::Default().Post(name, ShellGetRootViewController());
}
