// The application object and the process entry into the back ends.
//
// Rules kept: the life-cycle `Send...` calls post their notifications after the delegate callback; status bar, idle
// timer, remote-notification registration and opened URLs are recorded (never launched); the idle-timer switch is
// kept process-wide while there is no application. Every name this layer declares outside a class begins with
// `Host`, but the platform calls the engine makes by its own names (`GetMonotonicSeconds`, `GetProcessorCount`,
// `QueryHardwareCpuCount`).
#include "Platform/Host/Application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Platform/Host/Backend.h"
#include "Platform/Host/TerminationSignals.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/TextInput.h"
#include "Platform/Host/UserDefaults.h"
#include "Platform/Host/View.h"

// Passes the events a back end sends on to the delegate and to notification observers, and keeps
// the state they change: activity, fingers down, orientations and the main screen's size.
// HostApplicationMain finds a registered delegate factory, creates the back end and then the
// delegate, and runs the back end on an application that its constructor has made the shared one.
// Touches go to the key window's touch target. Rotations and resizes both write the main screen's
// bounds first and then make the windows on that screen fit them.
const char* const kHostApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const kHostApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kHostApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kHostApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const kHostApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const kHostApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

namespace
{
HostApplication* gShared = nullptr;
// Not carried over when an application is created: its own flag starts false and answers from then
// on, and this value answers again once the application is gone.
bool gIdleTimerDisabledWithoutApplication = false;

// The map is built on the first call, so a registration made during static initialisation of
// another source file works whatever order those files initialise in.
std::map<std::string, HostDelegateFactory>& DelegateClasses()
{
    static std::map<std::string, HostDelegateFactory> classes;
    return classes;
}
}

HostApplication::HostApplication(HostApplicationDelegate* delegate) : m_Delegate(delegate) { gShared = this; }

HostApplication::~HostApplication()
{
    // An application created later has already taken the pointer over; destroying the older one
    // must not clear it.
    if (gShared == this)
        gShared = nullptr;
}

HostApplication* HostApplication::Shared() { return gShared; }

bool HostIsIdleTimerDisabled()
{
    return gShared != nullptr ? gShared->idleTimerDisabled : gIdleTimerDisabledWithoutApplication;
}

void HostSetIdleTimerDisabled(bool disabled)
{
    if (gShared != nullptr)
        gShared->idleTimerDisabled = disabled;
    else
        gIdleTimerDisabledWithoutApplication = disabled;
}

bool HostApplication::SendDidFinishLaunching(const HostLaunchOptions& options)
{
    // Having no delegate counts as a successful launch. The notification is posted even when the
    // delegate answers false; that answer only goes back to the caller.
    const bool result = m_Delegate == nullptr || m_Delegate->DidFinishLaunchingWithOptions(*this, options);
    HostNotificationCenter::Default().Post(kHostApplicationDidFinishLaunchingNotification, this);
    return result;
}

void HostApplication::SendDidBecomeActive()
{
    // Set before the callback, so the delegate already reads IsActive() as true.
    // SendWillResignActive does the reverse: its delegate still sees an active application, while
    // its observers see an inactive one.
    m_Active = true;
    if (m_Delegate != nullptr)
        m_Delegate->DidBecomeActive(*this);
    HostNotificationCenter::Default().Post(kHostApplicationDidBecomeActiveNotification, this);
}

void HostApplication::SendWillResignActive()
{
    if (m_Delegate != nullptr)
        m_Delegate->WillResignActive(*this);
    m_Active = false;
    HostNotificationCenter::Default().Post(kHostApplicationWillResignActiveNotification, this);
}

void HostApplication::SendDidEnterBackground()
{
    if (m_Delegate != nullptr)
        m_Delegate->DidEnterBackground(*this);
    HostNotificationCenter::Default().Post(kHostApplicationDidEnterBackgroundNotification, this);
}

void HostApplication::SendWillEnterForeground()
{
    if (m_Delegate != nullptr)
        m_Delegate->WillEnterForeground(*this);
    HostNotificationCenter::Default().Post(kHostApplicationWillEnterForegroundNotification, this);
}

void HostApplication::SendDidReceiveMemoryWarning()
{
    if (m_Delegate != nullptr)
        m_Delegate->DidReceiveMemoryWarning(*this);
}

void HostApplication::SendWillTerminate()
{
    // The flag is raised before the callback, so a second call, even one made from inside
    // WillTerminate, does nothing.
    if (m_Terminated)
        return;
    m_Terminated = true;
    if (m_Delegate != nullptr)
        m_Delegate->WillTerminate(*this);
    HostNotificationCenter::Default().Post(kHostApplicationWillTerminateNotification, this);
    // Comes last so that settings the delegate changes in WillTerminate are still included.
    HostUserDefaults::SynchronizeStandardIfLoaded();
}

void HostApplication::SendTouches(HostTouchPhase phase, const std::vector<HostTouch>& touches)
{
    HostWindow* window = KeyWindow();
    if (window == nullptr || touches.empty())
        return;
    for (const HostTouch& touch : touches)
    {
        // A known finger is overwritten in place, which keeps the list in the order the fingers
        // began; an unknown identifier is appended.
        auto found = std::find_if(m_ActiveTouches.begin(), m_ActiveTouches.end(),
                                  [&](const HostTouch& active) { return active.identifier == touch.identifier; });
        if (found != m_ActiveTouches.end())
            *found = touch;
        else
            m_ActiveTouches.push_back(touch);
    }
    // Copied before the ended fingers are erased. With fingers 1 and 2 down and 2 ending, the
    // callback sees both in AllTouchesOfEvent(), while m_ActiveTouches already holds just finger 1
    // for the next event.
    m_EventTouches = m_ActiveTouches;
    std::erase_if(m_ActiveTouches, [](const HostTouch& touch)
                  { return touch.phase == kHostTouchEnded || touch.phase == kHostTouchCancelled; });
    HostView* target = window->TouchTarget();
    m_TouchedView = target;
    // The `phase` argument picks the callback, and the target gets just this call's touches; the
    // other fingers are reached through AllTouchesOfEvent(). A stationary touch is delivered as a
    // move.
    switch (phase)
    {
    case kHostTouchBegan:
        target->TouchesBegan(touches);
        break;
    case kHostTouchMoved:
    case kHostTouchStationary:
        target->TouchesMoved(touches);
        break;
    case kHostTouchEnded:
        target->TouchesEnded(touches);
        break;
    case kHostTouchCancelled:
        target->TouchesCancelled(touches);
        break;
    }
    m_EventTouches.clear();
    m_TouchedView = nullptr;
}

namespace
{
int OrientationOfScreenAspect()
{
    const HostSize size = HostScreen::Main().bounds.size;
    // 1024 x 768 gives 3 and 768 x 1024 gives 1; a square screen also gives 1.
    return size.width > size.height ? 3 : 1;
}
}

int HostApplication::DeviceOrientation() const
{
    // Zero means no orientation has been set yet, so the answer follows the screen's aspect,
    // resizes included, until one is stored.
    return m_DeviceOrientation != 0 ? m_DeviceOrientation : OrientationOfScreenAspect();
}

int HostApplication::InterfaceOrientation() const
{
    return m_InterfaceOrientation != 0 ? m_InterfaceOrientation : OrientationOfScreenAspect();
}

void HostApplication::TurnInterface(int orientation)
{
    if (orientation < 1 || orientation > 4)
        return;
    m_InterfaceOrientation = orientation;
    // A reference, so the swap below changes the main screen itself.
    HostSize& size = HostScreen::Main().bounds.size;
    // Swaps when the orientation and the screen disagree: a portrait orientation on 1024 x 768
    // compares true with false and yields 768 x 1024. A square screen has nothing to swap.
    if (HostIsPortraitOrientation(orientation) != (size.height > size.width) && size.width != size.height)
        std::swap(size.width, size.height);
    for (HostWindow* window : m_Windows)
        if (window->screen == &HostScreen::Main())
        {
            // The controller holds the new orientation before its window is fitted to the screen.
            if (window->rootViewController != nullptr)
                window->rootViewController->interfaceOrientation = orientation;
            window->FitToScreen();
        }
}

void HostApplication::AttemptRotationToDeviceOrientation()
{
    HostWindow* window = KeyWindow();
    HostViewController* controller = window != nullptr ? window->rootViewController : nullptr;
    const int wanted = DeviceOrientation();
    // The null test must stay first, since the later ones call the controller. An orientation
    // equal to the current one stops here, so no callbacks run for a turn that changes nothing.
    if (controller == nullptr || wanted == InterfaceOrientation() || !controller->ShouldAutorotate() ||
        (controller->SupportedInterfaceOrientations() & HostOrientationMask(wanted)) == 0)
        return;
    // Read before TurnInterface overwrites it, because the closing callback reports the
    // orientation turned from. The opening callback still runs with the old bounds.
    const int from = InterfaceOrientation();
    controller->WillRotateToInterfaceOrientation(wanted, 0.3);
    TurnInterface(wanted);
    controller->DidRotateFromInterfaceOrientation(from);
}

void HostApplication::SendDeviceOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
        return;
    // Kept even when the controller refuses the turn, so a later
    // AttemptRotationToDeviceOrientation can still carry it out.
    m_DeviceOrientation = orientation;
    AttemptRotationToDeviceOrientation();
}

void HostApplication::SendScreenResize(float width, float height, float scale)
{
    if (width < 1 || height < 1 || scale <= 0)
        return;
    // Bounds and scale are both in place before any window is fitted. Stored orientations stay as
    // they are.
    HostScreen::Main().bounds = HostRectMake(0, 0, width, height);
    HostScreen::Main().scale = scale;
    for (HostWindow* window : m_Windows)
        if (window->screen == &HostScreen::Main())
            window->FitToScreen();
    HostOnScreenKeyboardScreenChanged();
}

bool HostApplication::SendOpenURL(const std::string& url, const std::string* sourceApplication,
                                  const std::string* annotation)
{
    return m_Delegate != nullptr && m_Delegate->OpenURL(*this, url, sourceApplication, annotation);
}

void HostApplication::AddWindow(HostWindow* window)
{
    // Null and windows already listed are ignored. The order of adding matters, as KeyWindow
    // searches by it.
    if (window != nullptr && std::find(m_Windows.begin(), m_Windows.end(), window) == m_Windows.end())
        m_Windows.push_back(window);
}

void HostApplication::RemoveWindow(HostWindow* window) { std::erase(m_Windows, window); }

HostWindow* HostApplication::KeyWindow() const
{
    // Searches from the window added last, so when several are flagged as key the newest wins.
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it)
        if ((*it)->keyWindow)
            return *it;
    return nullptr;
}

// Recorded, never launched (no browser is started by this host, in a window or headless): each address is named
// on stderr, the one trace a player has of it.
bool HostApplication::OpenURLInSystem(const std::string& url)
{
    if (url.empty())
        return false;
    m_OpenedURLs.push_back(url);
    fprintf(stderr, "host: opened URL %s\n", url.c_str());
    return true;
}

void HostRegisterDelegateClass(const std::string& className, HostDelegateFactory factory)
{
    // Registering a name again replaces its earlier factory.
    DelegateClasses()[className] = std::move(factory);
}

int HostApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName)
{
    // A std::string must not be built from a null pointer, hence the test.
    const std::string name = delegateClassName != nullptr ? delegateClassName : "";
    auto found = DelegateClasses().find(name);
    if (found == DelegateClasses().end())
    {
        fprintf(stderr, "Unable to instantiate the application delegate class '%s'\n", name.c_str());
        return 1;
    }
    // Taken before the back end starts, so that SDL leaves them to this layer (it installs its own only over
    // the default action): both back ends' loops then end a signalled run the same way.
    HostTerminationSignalScope signals;
    std::unique_ptr<HostBackend> backend = HostCreateBackendFromEnvironment();
    // The factory has not run yet, so a failed start creates no delegate.
    if (!backend)
        return 1;
    std::unique_ptr<HostApplicationDelegate> delegate = found->second();
    int status = 0;
    {
        // The inner scope destroys the application before the delegate, to which it holds a plain
        // pointer. Shared() therefore no longer answers this application when the delegate's
        // destructor runs.
        HostApplication app(delegate.get());
        status = backend->Run(app);
    }
    delegate.reset();
    return status;
}
