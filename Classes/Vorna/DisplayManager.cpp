// The display manager and its display connections: windows, views and surfaces per screen, surface
// recreation (only the buffers whose inputs changed are rebuilt), present, and the display C API.
#include "Classes/Vorna/DisplayManager.h"

#include <cmath>
#include <memory>

#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/UI/VornaView.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/Vorna/MetalHelper.h"
#include "Classes/VornaAppController.h"
#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/View.h"

namespace
{
// Keeps one connection per host screen and gives each the window, view and surface it draws
// through. A connection starts with just its screen; PrepareDisplayForEngine adds the view and
// then the surface when a display call first needs them. Each frame, DisplayManager::present
// reaches the connections that have a surface, and a requested resolution is applied there, after
// the finished frame has gone out. With Metal selected, a connection holds two surface records:
// the Metal one the engine draws to and an OpenGL ES one that shows the result.
const char* const kUnit = "Classes/Vorna/DisplayManager";
// Lives until the process ends: never destroyed at exit, where the engine and the GL contexts are gone
// already (tests destroy it explicitly).
DisplayManager* gDisplayManager = nullptr;

// Without a screen the scale is 1, so points and pixels are then the same.
float ScreenScale(const HostScreen* screen) { return screen != nullptr ? screen->scale : 1.0f; }

// Looks through Existing rather than Instance, so a query from the engine never creates the
// manager as a side effect.
DisplayConnection* ConnectionOf(void* screen)
{
    DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? manager->display(static_cast<HostScreen*>(screen)) : nullptr;
}

// initRendering makes a zero-filled record before any GL object exists, so a non-null record alone
// proves nothing. The system framebuffer is made with both Metal and OpenGL ES, which lets its
// name answer for both.
bool SurfaceIsSetUp(const VornaDisplaySurfaceGLES* surface)
{
    return surface != nullptr && surface->systemFramebuffer != 0;
}
}

DisplayConnection::DisplayConnection(HostScreen* screen) : _screen(screen)
{
    // The host's screens have one mode and no overscan: the current mode is the preferred one.
    _screenSize = screen != nullptr ? screen->PixelSize() : HostSize{};
}

// Takes things down in reverse order of dependence: Metal objects, OpenGL ES objects, the context
// they live in, then the view and the window.
DisplayConnection::~DisplayConnection()
{
    // Metal goes first because its objects are torn down with the OpenGL ES surface's context
    // current, and that context is destroyed further down. A Metal record exists only beside an
    // OpenGL ES one, since initRendering makes both.
    if (_metal)
    {
        ContextScope scope(_surface);
        DestroyEngineBuffersMTL(_metal.get());
        DestroyTargetSurfaceMTL(_metal.get());
        DestroyDepthBufferMTL(_metal.get());
        DestroySystemSurfaceMTL(_metal.get());
        _metal.reset();
    }
    if (_surface != nullptr)
    {
        ContextScope scope(_surface);
        DestroySystemSurfaceGLES(_surface);
        DestroyTargetSurfaceGLES(_surface);
        DestroyDepthBufferGLES(_surface);
        DestroyEngineBuffersGLES(_surface);
    }
    if (_surface != nullptr)
    {
        _surface->layer = nullptr;
        // The record holds the context as a raw pointer that initRendering released into it, so
        // ownership is taken back here. The context is freed at the end of this block, after it
        // has been made non-current if it was the current one.
        std::unique_ptr<GlesContext> context(_surface->context);
        _surface->context = nullptr;
        if (GlesContext::Current() == context.get())
            GlesContext::SetCurrent(nullptr);
        delete _surface;
        _surface = nullptr;
    }
    // The main view belongs to the application controller and may be gone already; views and windows
    // detach from each other whichever goes first.
    _ownedView.reset();
    // The application was given a raw pointer in createView, so the window must be taken off its
    // list before the member's destructor frees it.
    if (HostApplication* app = HostApplication::Shared(); app != nullptr && _window)
        app->RemoveWindow(_window.get());
}

VornaDisplaySurfaceBase* DisplayConnection::surface() const
{
    // Callers such as VornaDisplayRenderingBuffers want the buffers the engine draws to, and with
    // Metal those are in the Metal record.
    if (_metal)
        return _metal.get();
    return _surface;
}

VornaDisplaySurfaceGLES* DisplayConnection::surfaceGLES() const
{
    // Holds with Metal as well, because initRendering stores apiOpenGLES3 in this record when
    // Metal is selected.
    HOST_ASSERT(_surface == nullptr || _surface->api != apiMetal, kUnit, "_surface->api != apiMetal");
    return _surface;
}

GlesContext* DisplayConnection::context() const { return _surface != nullptr ? _surface->context : nullptr; }

// Replaces the pixel size taken from the screen with the view's size times the screen scale: a
// view of 390 x 844 points at scale 3 gives 1170 x 2532. Before there is a view, the constructor's
// value stays.
void DisplayConnection::updateScreenSize()
{
    if (_view == nullptr)
        return;
    const HostSize bounds = _view->Bounds().size;
    const float scale = ScreenScale(_screen);
    _screenSize = HostSize{bounds.width * scale, bounds.height * scale};
}

// Makes the window and view once; later calls return at once, whatever their arguments. The main
// screen's view comes from the application controller and is borrowed, while other screens get a
// view owned by the connection.
void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (_view != nullptr)
        return;
    const HostRect bounds = _screen != nullptr ? _screen->bounds : HostRect{};
    _window = std::make_unique<HostWindow>(_screen);
    if (HostApplication* app = HostApplication::Shared())
        app->AddWindow(_window.get());
    if (_screen == &HostScreen::Main())
    {
        VornaAppController* controller = GetAppController();
        HostView* view = controller != nullptr ? controller->initVornaView() : nullptr;
        HOST_ASSERT(dynamic_cast<VornaView*>(view) != nullptr, kUnit, "You MUST use VornaView subclass as vorna view");
        _view = view;
    }
    else
    {
        if (useForRendering)
            _ownedView = std::make_unique<VornaRenderingView>(bounds);
        else
            _ownedView = std::make_unique<HostView>(bounds);
        _view = _ownedView.get();
    }
    _view->contentScaleFactor = ScreenScale(_screen);
    updateScreenSize();
    // Without showRightAway the view is not even added to the window, and shouldShowWindow does
    // not add it later; the caller has to attach it.
    if (showRightAway)
    {
        _window->AddSubview(_view);
        _window->MakeKeyAndVisible();
    }
}

// Hiding also takes the window off its screen, and showing puts it back on the connection's own
// screen. Does nothing before createView.
void DisplayConnection::shouldShowWindow(bool show)
{
    if (!_window)
        return;
    _window->hidden = !show;
    _window->screen = show ? _screen : nullptr;
}

void DisplayConnection::initRendering()
{
    if (_surface != nullptr)
        return;
    // Metal (VORNA_GFX=metal) renders through the project's Metal-shaped layer on OpenGL ES 3: the display
    // keeps an OpenGL ES surface for its system buffer, where each presented drawable is shown.
    _surface = new VornaDisplaySurfaceGLES{};
    // A plain HostView, made when useForRendering is false, fails this cast and leaves the layer
    // null; CreateSystemSurfaceGLES then has no drawable to take storage from.
    _surface->layer = dynamic_cast<VornaRenderingView*>(_view);
    // The launch context is passed on so that the new context uses the same API version and is
    // created against it. The record owns the result until the connection's destructor takes it
    // back.
    _surface->context = CreateGLESContext(ShellLaunchEAGLContext()).release();
    _surface->api = VornaSelectedRenderingAPI();
    if (_surface->api == apiMetal)
    {
        // The record describes the OpenGL ES buffer that shows the drawables, so it must carry an
        // OpenGL ES code; whether Metal renders is told by _metal being set.
        _surface->api = apiOpenGLES3;
        ContextScope scope(_surface);
        _metal = CreateDisplaySurfaceMTL();
    }
}

// Compares the wanted state with the one stored in the record, stores the new state, then rebuilds
// what differs. The comparisons must come before the record is overwritten, and the record must be
// filled in before the Create functions run, since they take sizes and formats from it.
void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    initRendering();
    updateScreenSize();
    VornaDisplaySurfaceGLES* surface = _surface;
    const double screenWidth = _screenSize.width;
    const double screenHeight = _screenSize.height;
    const bool systemSizeChanged =
        (double)surface->systemWidth != screenWidth || (double)surface->systemHeight != screenHeight;
    const bool msaa = GlesMsaaSupported();
    const bool sampleCountChanged = msaa && surface->sampleCount != params.sampleCount;
    // Each side falls back on its own: on a 1920 x 1080 screen a request of 1280 x 0 gives a
    // target of 1280 x 1080.
    const uint32_t targetWidth = params.renderWidth > 0 ? (uint32_t)params.renderWidth : (uint32_t)screenWidth;
    const uint32_t targetHeight = params.renderHeight > 0 ? (uint32_t)params.renderHeight : (uint32_t)screenHeight;

    bool rebuildTarget = false, rebuildDepth = false;
    // A change of either size rebuilds both target and depth. The system size counts too, because
    // it decides whether a separate target is needed, and because destroying the system surface
    // may take the depth buffer with it.
    if (systemSizeChanged || targetWidth != surface->targetWidth || targetHeight != surface->targetHeight)
        rebuildTarget = rebuildDepth = true;
    else
    {
        rebuildTarget = sampleCountChanged || (surface->targetInTextureCache != 0) != params.targetInTextureCache;
        rebuildDepth = sampleCountChanged || (surface->depth24Bit != 0) != params.depth24Bit;
    }

    surface->color32Bit = params.color32Bit;
    surface->depth24Bit = params.depth24Bit;
    surface->targetInTextureCache = params.targetInTextureCache;
    surface->systemWidth = (uint32_t)screenWidth;
    surface->systemHeight = (uint32_t)screenHeight;
    surface->targetWidth = targetWidth;
    surface->targetHeight = targetHeight;
    // Without multisampling support the stored count is 0, and the count is left out of the
    // comparison above, so asking for 4 samples does not trigger a rebuild on each call.
    surface->sampleCount = msaa ? params.sampleCount : 0;

    // A new record has no system framebuffer, so the first call builds the system surface whatever
    // the sizes are.
    const bool rebuildSystem = systemSizeChanged || surface->systemFramebuffer == 0;
    if (_metal)
    {
        // The OpenGL ES system buffer shows the drawables; Metal's own textures and surfaces do the rest.
        ContextScope scope(surface);
        if (rebuildSystem)
            CreateSystemSurfaceGLES(surface);
        VornaDisplaySurfaceMTL* m = _metal.get();
        m->color32Bit = surface->color32Bit;
        m->depth24Bit = surface->depth24Bit;
        m->targetInTextureCache = surface->targetInTextureCache;
        m->systemWidth = surface->systemWidth;
        m->systemHeight = surface->systemHeight;
        m->targetWidth = surface->targetWidth;
        m->targetHeight = surface->targetHeight;
        // Takes the count from the request and not from the OpenGL ES record, where it may have
        // been reduced to 0.
        m->sampleCount = params.sampleCount;
        if (rebuildSystem)
            CreateSystemSurfaceMTL(m);
        if (rebuildTarget)
            CreateTargetSurfaceMTL(m);
        if (rebuildDepth)
            CreateDepthBufferMTL(m);
        if (rebuildTarget || rebuildSystem)
            CreateEngineBuffersMTL(m);
        return;
    }
    // The order matters: the system surface sets the colour format that multisampled storage uses,
    // the depth buffer is attached to the innermost framebuffer the target step left, and the
    // engine buffers wrap the names made by all three.
    if (rebuildSystem)
        CreateSystemSurfaceGLES(surface);
    if (rebuildTarget)
        CreateTargetSurfaceGLES(surface);
    if (rebuildDepth)
        CreateDepthBufferGLES(surface);
    if (rebuildTarget || rebuildSystem)
        CreateEngineBuffersGLES(surface);
}

// Shows the finished frame, then applies a pending resolution change, so buffers are not replaced
// while they still hold a frame to be shown.
void DisplayConnection::present()
{
    if (_surface == nullptr)
        return;
    if (_metal)
    {
        // Metal finishes its drawable first; the drawable is then drawn into the OpenGL ES system
        // framebuffer, and presenting that buffer is what puts it on screen.
        PreparePresentMTL(_metal.get());
        PresentMTL(_metal.get());
        ContextScope scope(_surface);
        ShowDrawableMTL(_metal.get(), _surface->systemFramebuffer);
        PresentGLES(_surface);
    }
    else
    {
        PreparePresentGLES(_surface);
        PresentGLES(_surface);
    }
    if (_needRecreateSurface)
    {
        // Everything but the size is carried over from the current record, so a resolution request
        // changes nothing else.
        RenderingSurfaceParams params;
        params.sampleCount = _surface->sampleCount;
        params.renderWidth = (int32_t)_requestedRenderingSize.width;
        params.renderHeight = (int32_t)_requestedRenderingSize.height;
        params.color32Bit = _surface->color32Bit != 0;
        params.depth24Bit = _surface->depth24Bit != 0;
        params.targetInTextureCache = _surface->targetTextureCache != nullptr;
        recreateSurface(params);
        _needRecreateSurface = false;
        // Stores the size really used: a request of -1 x -1 on a 1920 x 1080 screen reads back as
        // 1920 x 1080 from here on.
        _requestedRenderingSize = HostSize{(float)_surface->targetWidth, (float)_surface->targetHeight};
    }
}

// Only records the request, and a second one before the next present replaces the first. Zero or
// negative sides mean the screen's size.
void DisplayConnection::requestRenderingResolution(HostSize size)
{
    _requestedRenderingSize = size;
    _needRecreateSurface = true;
}

void DisplayManager::Initialize()
{
    HOST_ASSERT(gDisplayManager == nullptr, kUnit, "[DisplayManager Initialize] called after creating handler");
    gDisplayManager = new DisplayManager();
}

DisplayManager* DisplayManager::Instance()
{
    if (gDisplayManager == nullptr)
        gDisplayManager = new DisplayManager();
    return gDisplayManager;
}

DisplayManager* DisplayManager::Existing() { return gDisplayManager; }

void DisplayManager::Destroy()
{
    delete gDisplayManager;
    gDisplayManager = nullptr;
}

// Subscribes to screen changes and registers the screens already present. When the host lists
// none, the main screen is registered anyway; _mainDisplay is null if the list has screens but not
// the main one.
DisplayManager::DisplayManager()
{
    HostNotificationCenter& center = HostNotificationCenter::Default();
    center.AddObserver(this, kHostScreenDidConnectNotification,
                       [this](const HostNotification& notification) { screenDidConnect(notification); });
    center.AddObserver(this, kHostScreenDidDisconnectNotification,
                       [this](const HostNotification& notification) { screenDidDisconnect(notification); });
    for (HostScreen* screen : HostScreen::Screens())
        registerScreen(screen);
    if (_displayConnection.empty())
        registerScreen(&HostScreen::Main());
    _mainDisplay = display(&HostScreen::Main());
}

DisplayManager::~DisplayManager()
{
    // The observers capture this object, so they have to go before its connections do.
    HostNotificationCenter::Default().RemoveObserver(this);
    // The main connection goes last: other displays' surfaces share its context's objects.
    std::unique_ptr<DisplayConnection> main;
    if (auto found = _displayConnection.find(&HostScreen::Main()); found != _displayConnection.end())
        main = std::move(found->second);
    _displayConnection.clear();
}

// A null screen or one already known is ignored, so a repeated connect notification keeps the
// existing connection and its surface.
void DisplayManager::registerScreen(HostScreen* screen)
{
    if (screen != nullptr && _displayConnection.find(screen) == _displayConnection.end())
        _displayConnection[screen] = std::make_unique<DisplayConnection>(screen);
}

DisplayConnection* DisplayManager::display(HostScreen* screen) const
{
    auto found = _displayConnection.find(screen);
    return found != _displayConnection.end() ? found->second.get() : nullptr;
}

void DisplayManager::updateDisplayListInVorna() { VornaUpdateDisplayList(); }

void DisplayManager::prepareFrameRendering()
{
    if (VornaDisplaySurfaceMTL* metal = _mainDisplay != nullptr ? _mainDisplay->surfaceMTL() : nullptr)
        PrepareFrameMTL(metal);
    else
        PrepareFrameGLES();
}

// Frame start and end are Metal's steps; OpenGL ES has none.
void DisplayManager::startFrameRendering()
{
    enumerateDisplaysWithBlock(
        [](DisplayConnection* display)
        {
            if (VornaDisplaySurfaceMTL* metal = display->surfaceMTL())
                StartFrameMTL(metal);
        });
}

void DisplayManager::present()
{
    enumerateDisplaysWithBlock([](DisplayConnection* display) { display->present(); });
}

// Ends the frame of each Metal display first, then runs the shared teardown once, however many
// displays there are. With OpenGL ES it does nothing.
void DisplayManager::teardownRendering()
{
    bool metal = false;
    enumerateDisplaysWithBlock(
        [&metal](DisplayConnection* display)
        {
            if (VornaDisplaySurfaceMTL* surface = display->surfaceMTL())
                EndFrameMTL(surface), metal = true;
        });
    if (metal)
        TeardownFrameMTL();
}

void DisplayManager::screenDidConnect(const HostNotification& notification)
{
    registerScreen(static_cast<HostScreen*>(const_cast<void*>(notification.object)));
    updateDisplayListInVorna();
}

void DisplayManager::screenDidDisconnect(const HostNotification& notification)
{
    HostScreen* screen = static_cast<HostScreen*>(const_cast<void*>(notification.object));
    auto found = _displayConnection.find(screen);
    // The main connection stays even if its screen is reported gone, because _mainDisplay points
    // into the map. Unknown screens are ignored.
    if (found == _displayConnection.end() || found->second.get() == _mainDisplay)
        return;
    // The engine must let go of the buffers while they still exist; erasing the entry destroys
    // them.
    if (VornaDisplaySurfaceBase* surface = found->second->surface())
        VornaDetachDisplayBuffers(surface->engineColorBuffer, surface->engineDepthBuffer);
    // The connection is destroyed with its entry: nothing of the engine refers to its buffers any more.
    _displayConnection.erase(found);
    updateDisplayListInVorna();
}

// Can be called before every use of a display: the view is made if missing, and a surface that is
// already set up ends the call. Otherwise buffers are built at screen size without multisampling,
// and the main display's context is left current if there is one.
void PrepareDisplayForEngine(DisplayConnection* display)
{
    if (display == nullptr)
        return;
    if (display->view() == nullptr)
        display->createView(true);
    if (SurfaceIsSetUp(display->surfaceGLES()))
        return;
    RenderingSurfaceParams params;
    params.sampleCount = 0;
    params.renderWidth = -1;
    params.renderHeight = -1;
    params.color32Bit = VornaUse32BitDisplayBuffer();
    params.depth24Bit = VornaUse24BitDepthBuffer();
    params.targetInTextureCache = false;
    display->recreateSurface(params);
    if (GlesContext* context = VornaMainDisplayContext())
        GlesContext::SetCurrent(context);
}

int VornaDisplayCount()
{
    DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? manager->displayCount() : 0;
}

bool VornaDisplayAvailable(void* screen) { return ConnectionOf(screen) != nullptr; }

void VornaDisplaySystemExtents(void* screen, int32_t* width, int32_t* height)
{
    DisplayConnection* display = ConnectionOf(screen);
    PrepareDisplayForEngine(display);
    const VornaDisplaySurfaceBase* surface = display != nullptr ? display->surface() : nullptr;
    if (width != nullptr)
        *width = surface != nullptr ? (int32_t)surface->systemWidth : 0;
    if (height != nullptr)
        *height = surface != nullptr ? (int32_t)surface->systemHeight : 0;
}

void VornaDisplayRenderingBuffers(void* screen, void** colorBuffer, void** depthBuffer)
{
    DisplayConnection* display = ConnectionOf(screen);
    PrepareDisplayForEngine(display);
    const VornaDisplaySurfaceBase* surface = display != nullptr ? display->surface() : nullptr;
    if (colorBuffer != nullptr)
        *colorBuffer = surface != nullptr ? surface->engineColorBuffer : nullptr;
    if (depthBuffer != nullptr)
        *depthBuffer = surface != nullptr ? surface->engineDepthBuffer : nullptr;
}

void VornaDisplaySetRenderingResolution(void* screen, int32_t width, int32_t height)
{
    DisplayConnection* display = ConnectionOf(screen);
    if (display == nullptr)
        return;
    // Done before the request so that there is a surface for it to act on; present skips
    // connections without one.
    PrepareDisplayForEngine(display);
    // The main screen's request goes through the shell, while other displays keep theirs and apply
    // it at their next present.
    if (display->screen() == &HostScreen::Main())
        ShellRequestResolution((unsigned)width, (unsigned)height);
    else
        display->requestRenderingResolution(HostSize{(float)width, (float)height});
}

GlesContext* VornaMainDisplayContext()
{
    DisplayManager* manager = DisplayManager::Existing();
    DisplayConnection* main = manager != nullptr ? manager->mainDisplay() : nullptr;
    return main != nullptr ? main->context() : nullptr;
}

void VornaStartFrameRendering()
{
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->startFrameRendering();
}

// The process entry sets the capability at start: this host always has texture caches.
bool VornaTextureCacheAvailable() { return true; }
