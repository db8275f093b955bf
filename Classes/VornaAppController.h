// The application controller: turns the host's life-cycle callbacks into the engine's two start-up
// steps, pause, focus and shutdown, owns the window, views and display link, and re-posts platform
// notifications for native plug-ins. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/PluginBase/LifeCycleListener.h"
#include "Platform/Host/Application.h"

class DisplayConnection;
class HostDisplayLink;
class HostView;
class HostViewController;
class HostWindow;
class RenderPluginDelegate;
class VornaView;
struct VornaFrameStats;

// What the graphics device hands over with every presented frame; the controller does not read it.
struct VornaFrameStats
{
    double timingSums[7] = {};
    int fixedStepCount = 0;
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
};

// Rendering API codes.
enum : int
{
    apiNone = 0,
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// Notification names for native plug-in code.
extern const char* const kVornaDidReceiveLocalNotification;
extern const char* const kVornaDidReceiveRemoteNotification;
extern const char* const kVornaDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kVornaDidFailToRegisterForRemoteNotificationsWithError;
extern const char* const kVornaOnOpenURL;

class VornaAppController : public HostApplicationDelegate
{
public:
    VornaAppController();
    // dealloc: motion sensors stopped, view hierarchy released.
    ~VornaAppController() override;

    // Life cycle.
    bool DidFinishLaunchingWithOptions(HostApplication& app, const HostLaunchOptions& options) override;
    void DidBecomeActive(HostApplication& app) override;
    void WillResignActive(HostApplication& app) override;
    void DidEnterBackground(HostApplication& app) override;
    void WillEnterForeground(HostApplication& app) override;
    void DidReceiveMemoryWarning(HostApplication& app) override;
    void WillTerminate(HostApplication& app) override;
    int SupportedInterfaceOrientationsForWindow(HostApplication& app, HostWindow* window) override;
    // Notifications re-posted for plug-ins.
    void DidReceiveLocalNotification(HostApplication& app, const HostLocalNotification& notification) override;
    void DidReceiveRemoteNotification(HostApplication& app, const HostDictionary& payload) override;
    void DidRegisterForRemoteNotificationsWithDeviceToken(HostApplication& app,
                                                          const std::vector<uint8_t>& token) override;
    void DidFailToRegisterForRemoteNotificationsWithError(HostApplication& app,
                                                          const std::string& errorDescription) override;
    bool OpenURL(HostApplication& app, const std::string& url, const std::string* sourceApplication,
                 const std::string* annotation) override;

    // The second start-up step, performed one run-loop turn after the first activation.
    void startVorna(HostApplication* application);
    // Hooks for subclasses.
    virtual void preStartVorna() {}
    virtual void shouldAttachRenderDelegate() {}

    // Properties.
    HostWindow* window() const { return _window; }
    // The window always comes from the main display connection.
    void setWindow(HostWindow*) {}
    VornaView* vornaView() const { return _vornaView; }
    HostView* rootView() const { return _rootView; }
    HostViewController* rootViewController() const { return _rootController; }
    DisplayConnection* mainDisplay() const { return _mainDisplay; }
    RenderPluginDelegate* renderDelegate() const { return _renderDelegate.get(); }
    void setRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate) { _renderDelegate = std::move(delegate); }
    // VornaInterface: the player's pause state.
    bool paused() const;
    void setPaused(bool paused);

    // Rendering: API choice, frame driver and the engine's graphics callbacks.
    void selectRenderingAPI();
    int renderingAPI() const;
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void callbackGfxInited();
    void callbackPresent(const VornaFrameStats* stats);
    void callbackFramerateChange(int targetFrameRate);
    HostDisplayLink* displayLink() const { return _displayLink.get(); }

    // ViewHandling: view hierarchy, game UI and orientation.
    // The main view (made once, owned by the controller), for the main display connection.
    HostView* initVornaView();
    virtual VornaView* initVornaViewImpl();
    void createViewHierarchy();
    virtual void createViewHierarchyImpl();
    void releaseViewHierarchy();
    void showGameUI();
    HostViewController* createRootViewController();
    HostViewController* createAutorotatingVornaViewController();
    HostViewController* createVornaViewControllerForOrientation(int orientation);
    // The controller becomes the root (owned here from now on); the old root controller is released.
    void transitionToViewController(HostViewController* controller);
    void checkOrientationRequest();
    void onForcedOrientation(int orientation);
    void orientVorna(int orientation);
    void updateOrientationFromController(HostViewController* controller);

protected:
    VornaView* _vornaView = nullptr;
    std::unique_ptr<HostDisplayLink> _displayLink;
    HostWindow* _window = nullptr;
    HostView* _rootView = nullptr;
    HostViewController* _rootController = nullptr;
    DisplayConnection* _mainDisplay = nullptr;
    std::shared_ptr<RenderPluginDelegate> _renderDelegate;

private:
    std::unique_ptr<VornaView> _ownedVornaView;
    std::unique_ptr<HostViewController> _ownedRootController;
    // The last auto-rotation request was answered with a new root controller.
    bool _autorotationTransitionDone = false;
};

// The loading activity indicator over the splash screen: its style (-1 none) while shown, else -1.
void ShellShowActivityIndicator(int style);
void ShellHideActivityIndicator();
int ShellActivityIndicatorStyle();

// The running application's controller; null when none runs.
VornaAppController* GetAppController();

// Accessors for plug-in code.
HostViewController* ShellGetRootViewController();
VornaView* ShellGetMainView();
HostView* ShellGetRootView();
int VornaCurrentOrientation();

// Sends the selector to the controller's render delegate when it answers it.
void ShellNotifyRenderDelegate(ShellSelector selector);
void ShellNotifyRenderDelegateWithArg(ShellSelector selector, const void* argument);
// Posts a main-view notification with the root view controller as object.
void ShellPostMainViewNotification(const char* name);

// The open-URL dictionary: "url", "sourceApplication", "annotation", each only when present.
HostDictionary MakeOpenURLDictionary(const std::string* url, const std::string* sourceApplication,
                                     const std::string* annotation);

// API choice over the candidate table: Metal (8.0+), OpenGL ES 3 (8.0+), OpenGL ES 2. `tryInit` runs a
// candidate's initialiser; answers the first code that succeeds, or 0.
int ChooseRenderingAPI(bool osVersion8, int targetIOSGraphics, bool (*tryInit)(int code, void* user), void* user);
// Display-link frame interval for a target frame rate (0 or less counts as 30, above 60 as 60).
int DisplayLinkFrameInterval(int targetFrameRate);
int VornaSelectedRenderingAPI();
class GlesContext;
GlesContext* ShellLaunchEAGLContext();
// Requested width and height of the main display, for the graphics back ends.
void ShellSetUpMainDisplay(unsigned* width, unsigned* height);
// A resized screen (a desktop window; a phone's screen only turns): the rendering resolution the shell asked
// for follows its new size, unless the game has asked for one of its own. True when it asked anew.
bool ShellFollowScreenResize();
