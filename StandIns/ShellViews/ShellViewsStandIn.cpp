// Reduced display manager, display connection, main view, keyboard delegate, movie player and view
// hierarchy: what the application controller and the frame loop rely on, until their own work lands.
#include "Classes/ShellStandIns.h"

#include <GLES2/gl2.h>

#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellState.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/HostAssert.h"

namespace
{
// Keeps the host window, its view and a GLES surface in step with the main screen's pixel size,
// and presents that surface. InitRenderingGLES makes the launch context current and creates the
// framebuffer and renderbuffer names, recreateGLESSurface gives them storage and attaches them,
// prepareFrameRendering binds the framebuffer, and present shows the result. The display manager
// and the keyboard delegate are singletons that live here from Initialize to Destroy. The
// controller methods hang the main display's view in the window, take it down again and force out
// the first frame.
int gRenderingViewAPI = 0;
std::unique_ptr<DisplayManager> gDisplayManager;
std::unique_ptr<KeyboardDelegate> gKeyboardDelegate;
bool gMSAASupported = false;

// Writes through both pointers unconditionally, so neither may be null.
void ScreenPixelSize(int* width, int* height)
{
    const HostSize size = HostScreen::Main().PixelSize();
    *width = (int)size.width;
    *height = (int)size.height;
}
}

void VornaRenderingView::InitializeForAPI(int api) { gRenderingViewAPI = api; }
int VornaRenderingView::API() { return gRenderingViewAPI; }

void VornaView::recreateGLESSurface()
{
    VornaAppController* controller = GetAppController();
    DisplayConnection* main = controller != nullptr ? controller->mainDisplay() : nullptr;
    GlesContext* context = main != nullptr ? main->context() : nullptr;
    // The GL calls below act on the current context, so nothing happens unless graphics are up and
    // this display's own context is current. Under Metal context() is null and the method ends
    // here.
    if (!ShellFlagGraphicsInited || context == nullptr || GlesContext::Current() != context)
        return;
    VornaDisplaySurfaceBase* surface = main->surface();
    RenderingSurfaceParams params;
    // The delegate hears of the change while the surface still has its old size, and again at the
    // end when storage, attachment and sizes agree.
    ShellNotifyRenderDelegateWithArg(ShellSelector::onBeforeMainDisplaySurfaceRecreate, &params);
    int width = 0, height = 0;
    ScreenPixelSize(&width, &height);
    surface->drawable.pixelWidth = width;
    surface->drawable.pixelHeight = height;
    // The storage call names a target, not a renderbuffer, so the colour buffer has to be bound
    // first.
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->colorRenderbuffer));
    context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &surface->drawable);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer));
    GLES_CHK(
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->colorRenderbuffer));
    surface->systemWidth = surface->targetWidth = (unsigned)width;
    surface->systemHeight = surface->targetHeight = (unsigned)height;
    // The view has one content orientation here; the screen manager corrects it by the aspect.
    EngineMainSurfaceRecreated(width, height, 1);
    ShellNotifyRenderDelegate(ShellSelector::onAfterMainDisplaySurfaceRecreate);
}

// Compares the size recorded in the drawable with the screen: 1334x750 against 750x1334 after a
// turn leads to a rebuild. If recreateGLESSurface returns early the old size stays recorded, so
// the next call tries again.
void VornaView::recreateGLESSurfaceIfNeeded()
{
    VornaAppController* controller = GetAppController();
    DisplayConnection* main = controller != nullptr ? controller->mainDisplay() : nullptr;
    if (main == nullptr)
        return;
    int width = 0, height = 0;
    ScreenPixelSize(&width, &height);
    if (main->surface()->drawable.pixelWidth != width || main->surface()->drawable.pixelHeight != height)
        recreateGLESSurface();
}

void VornaView::TouchesBegan(const std::vector<HostTouch>& touches) { VornaTouchesBegan(touches); }
void VornaView::TouchesMoved(const std::vector<HostTouch>& touches) { VornaTouchesMoved(touches); }
void VornaView::TouchesEnded(const std::vector<HostTouch>& touches) { VornaTouchesEnded(touches); }
void VornaView::TouchesCancelled(const std::vector<HostTouch>& touches) { VornaTouchesCancelled(touches); }

DisplayConnection::DisplayConnection() = default;

DisplayConnection::~DisplayConnection()
{
    // Runs before the members are destroyed, so the application drops its pointer while the window
    // still exists. The application object itself may already be gone.
    if (HostApplication* app = HostApplication::Shared(); app != nullptr && window != nullptr)
        app->RemoveWindow(window);
}

// Creates the window and the view at most once each, so it can be called again: a first call
// without useForRendering makes a bare window, and a later one can add the view. The public window
// and view pointers only alias the owned objects. The view is not put into the window here;
// createViewHierarchy does that.
DisplayConnection* DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (!m_Window)
    {
        m_Window = std::make_unique<HostWindow>(&HostScreen::Main());
        window = m_Window.get();
        if (HostApplication* app = HostApplication::Shared())
            app->AddWindow(window);
    }
    if (useForRendering && !m_View)
    {
        m_View = std::make_unique<VornaView>(HostScreen::Main().bounds);
        m_View->contentScaleFactor = HostScreen::Main().scale;
        m_View->multipleTouchEnabled = true;
        view = m_View.get();
    }
    if (showRightAway)
        window->MakeKeyAndVisible();
    return this;
}

void DisplayConnection::initRendering() {}

// The null returned for Metal also stops present, because a current context never equals it.
GlesContext* DisplayConnection::context() const
{
    return VornaSelectedRenderingAPI() == apiMetal ? nullptr : ShellLaunchEAGLContext();
}

void DisplayConnection::prepareFrameRendering()
{
    // Name 0 means InitRenderingGLES has not created the framebuffer yet; binding it would select
    // the default framebuffer instead.
    if (m_Surface.framebuffer != 0 && GlesContext::Current() != nullptr)
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.framebuffer));
}

void DisplayConnection::present()
{
    GlesContext* current = GlesContext::Current();
    if (m_Surface.colorRenderbuffer == 0 || current == nullptr || current != context())
        return;
    // What is presented is whatever renderbuffer is bound, and drawing the frame may have changed
    // that, so it is bound again. The delegate is told only after a present; the early return
    // above sends nothing.
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, m_Surface.colorRenderbuffer));
    current->PresentRenderbuffer(GL_RENDERBUFFER);
    ShellNotifyRenderDelegate(ShellSelector::onFrameResolved);
}

void DisplayConnection::teardownRendering() {}

void DisplayConnection::screenSize(int* width, int* height) const { ScreenPixelSize(width, height); }

void DisplayManager::Initialize()
{
    HOST_ASSERT(!gDisplayManager, "DisplayManager", "[DisplayManager Initialize] called twice");
    gDisplayManager = std::make_unique<DisplayManager>();
}

// Null before Initialize and after Destroy, which is why InitRenderingGLES checks the result.
DisplayManager* DisplayManager::Instance() { return gDisplayManager.get(); }

void DisplayManager::updateDisplayListInVorna() { VornaUpdateDisplayList(); }

void DisplayManager::Destroy() { gDisplayManager.reset(); }

void KeyboardDelegate::Initialize()
{
    HOST_ASSERT(!gKeyboardDelegate, "KeyboardDelegate", "[KeyboardDelegate Initialize] called twice");
    gKeyboardDelegate = std::make_unique<KeyboardDelegate>();
}

KeyboardDelegate* KeyboardDelegate::Instance() { return gKeyboardDelegate.get(); }
void KeyboardDelegate::Destroy() { gKeyboardDelegate.reset(); }

bool VornaDisplayAvailable(void* screen) { return screen != nullptr; }

void MainDisplayScreenSize(int* width, int* height) { ScreenPixelSize(width, height); }

void SetMSAASupported(bool supported) { gMSAASupported = supported; }

// Generates names only; storage comes later from recreateGLESSurface. The checks for 0 let a
// repeated call keep the existing names.
void InitRenderingGLES()
{
    DisplayManager* manager = DisplayManager::Instance();
    GlesContext* context = ShellLaunchEAGLContext();
    if (manager == nullptr || context == nullptr)
        return;
    // Must precede the glGen calls, which create names in the current context.
    GlesContext::SetCurrent(context);
    VornaDisplaySurfaceBase* surface = manager->mainDisplay()->surface();
    if (surface->framebuffer == 0)
        GLES_CHK(glGenFramebuffers(1, &surface->framebuffer));
    if (surface->colorRenderbuffer == 0)
        GLES_CHK(glGenRenderbuffers(1, &surface->colorRenderbuffer));
}

void StopFullScreenMovie() {}

// Relies on the main display's createView having made the view; without one the window still gets
// a root controller, but no subview. _window must already be set.
void VornaAppController::createViewHierarchy()
{
    if (_mainDisplay == nullptr)
        return;
    _vornaView = _mainDisplay->view;
    _rootView = _vornaView;
    _ownedRootController = std::make_unique<HostViewController>();
    _ownedRootController->view = _rootView;
    _rootController = _ownedRootController.get();
    _splashController = std::make_unique<HostViewController>();
    _window->rootViewController = _rootController;
    if (_rootView != nullptr)
        _window->AddSubview(_rootView);
    _window->MakeKeyAndVisible();
}

// Detaches before it frees: the view leaves its parent and the window forgets the root controller
// before that controller is destroyed, so the window is not left with a dangling pointer. The view
// belongs to the display connection, so here its pointers are only cleared.
void VornaAppController::releaseViewHierarchy()
{
    if (_rootView != nullptr)
        _rootView->RemoveFromSuperview();
    if (_window != nullptr)
        _window->rootViewController = nullptr;
    _rootController = nullptr;
    _ownedRootController.reset();
    _splashController.reset();
    _rootView = nullptr;
    _vornaView = nullptr;
}

void VornaAppController::showGameUI()
{
    ShellFlagEngineStarted = true;
    // The first frame is forced outside the display link; its present request is dropped.
    ShellFlagForcedFrame = true;
    ShellRenderFrame(false);
    ShellFlagForcedFrame = false;
}

void VornaAppController::updateOrientationFromController(HostViewController* controller)
{
    // The orientation comes from the view, or is 1 without a view; the controller passed in is not
    // consulted. The delegate receives the address of a local, valid only during the call.
    const int orientation = _vornaView != nullptr ? _vornaView->contentOrientation : 1;
    ShellNotifyRenderDelegateWithArg(ShellSelector::onOrientationChange, &orientation);
}

void VornaAppController::checkOrientationRequest() {}
