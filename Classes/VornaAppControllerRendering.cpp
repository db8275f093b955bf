// The application controller's rendering side: API choice, the display link and one frame per tick,
// and the engine's graphics callbacks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <dlfcn.h>
#include <sys/stat.h>

#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellState.h"
#include "Classes/UI/VornaView.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/Vorna/VideoPlayer.h"
#include "Classes/VornaAppController.h"
#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/RunLoop.h"

namespace
{
int gSelectedRenderingAPI = apiNone;
std::unique_ptr<GlesContext> gLaunchContext;
// Why the last OpenGL ES candidate could not make its context; logged when none could.
std::string gLaunchContextError;

bool gRenderingAPISelected = false;

// With VORNA_GFX=metal the project's own Metal-shaped layer is the Metal device: it executes on an
// OpenGL ES 3 context, which is made here as for OpenGL ES 3. Otherwise the framework by path, then its
// device function by name among the process's global symbols; this host has neither, so the candidate
// fails and OpenGL ES is tried next.
bool InitMetalAPI()
{
    const char* gfx = std::getenv("VORNA_GFX");
    if (gfx != nullptr && gfx[0] != '\0' && std::strcmp(gfx, "metal") != 0)
        std::fprintf(stderr, "Unknown VORNA_GFX '%s' (expected 'metal', or unset for OpenGL ES 3); drawing through "
                             "OpenGL ES\n",
                     gfx);
    if (gfx != nullptr && std::strcmp(gfx, "metal") == 0)
    {
        gLaunchContext = GlesContext::Create(apiOpenGLES3, nullptr, &gLaunchContextError);
        return gLaunchContext != nullptr;
    }
    struct stat info;
    if (stat("/System/Library/Frameworks/Metal.framework", &info) != 0)
        return false;
    using CreateDevice = void* (*)();
    auto create = reinterpret_cast<CreateDevice>(dlsym(RTLD_DEFAULT, "MTLCreateSystemDefaultDevice"));
    return create != nullptr && create() != nullptr;
}

bool InitGLESAPI(int api)
{
    gLaunchContext = GlesContext::Create(api, nullptr, &gLaunchContextError);
    return gLaunchContext != nullptr;
}

bool TryRenderingAPI(int code, void*) { return code == apiMetal ? InitMetalAPI() : InitGLESAPI(code); }
}

int VornaSelectedRenderingAPI() { return gSelectedRenderingAPI; }
GlesContext* ShellLaunchEAGLContext() { return gLaunchContext.get(); }

int ChooseRenderingAPI(bool osVersion8, int targetIOSGraphics, bool (*tryInit)(int code, void* user), void* user)
{
    struct Candidate
    {
        int code;
        bool needsOS8;
    };
    static const Candidate kCandidates[] = {{apiMetal, true}, {apiOpenGLES3, true}, {apiOpenGLES2, false}};
    for (const Candidate& candidate : kCandidates)
    {
        if (candidate.needsOS8 && !osVersion8)
            continue;
        if (!(targetIOSGraphics == -1 || targetIOSGraphics >= candidate.code))
            continue;
        if (tryInit(candidate.code, user))
            return candidate.code;
    }
    return apiNone;
}

int DisplayLinkFrameInterval(int targetFrameRate)
{
    int rate = targetFrameRate <= 0 ? 30 : (targetFrameRate > 60 ? 60 : targetFrameRate);
    const int interval = (int)(60.0 / (double)rate);
    return interval < 1 ? 1 : interval;
}

void VornaAppController::selectRenderingAPI()
{
    HOST_ASSERT(!gRenderingAPISelected, "VornaAppController", "[VornaAppController selectRenderingApi] called twice");
    gRenderingAPISelected = true;
    gSelectedRenderingAPI =
        ChooseRenderingAPI(ShellOSVersion8_0, GetShellPlayerSettings().targetIOSGraphics, &TryRenderingAPI, nullptr);
    // No context on this machine (no EGL driver, no surfaceless platform): the player goes on without
    // drawing, on the recording graphics device, instead of stopping at launch.
    if (gSelectedRenderingAPI == apiNone)
        fprintf(stderr,
                "VornaAppController: no rendering context could be made (%s); running on the recording graphics "
                "device, frames are not drawn\n",
                gLaunchContextError.empty() ? "no rendering API was tried" : gLaunchContextError.c_str());
}

int VornaAppController::renderingAPI() const
{
    // apiNone once selected means that no context could be made.
    HOST_ASSERT(gRenderingAPISelected, "VornaAppController",
                "[VornaAppController renderingAPI] called before [VornaAppController selectRenderingApi]");
    return gSelectedRenderingAPI;
}

void VornaAppController::createDisplayLink()
{
    const int interval = DisplayLinkFrameInterval(ShellTargetFrameRate());
    HOST_ASSERT(interval >= 1, "VornaAppController", "animationFrameInterval >= 1");
    _displayLink = std::make_unique<HostDisplayLink>([this](HostDisplayLink*) { repaintDisplayLink(); });
    _displayLink->frameInterval = interval;
    _displayLink->AddToRunLoop();
}

void VornaAppController::repaintDisplayLink()
{
    _displayLink->paused = true;
    HostRunLoop::Main().DispatchAsync(
        [this]
        {
            if (!ShellFlagResigned)
                repaint();
            if (_displayLink)
                _displayLink->paused = false;
        });
}

void VornaAppController::repaint()
{
    checkOrientationRequest();
    if (_vornaView != nullptr)
        _vornaView->recreateGLESSurfaceIfNeeded();
    if (!ShellIsPlayerPaused())
        ShellRenderFrame(false);
    else if (MoviePlayerContext::isPlaying())
        VornaDrawFullScreenMovie(); // the movie over the paused game
}

void VornaAppController::callbackGfxInited()
{
    // Metal is never selected on this host; its multisampling flag has no surface to serve. Without any
    // context there are no extensions to read.
    // Metal's layer runs on an OpenGL ES 3 context here, whose multisampling flag it uses.
    const int api = renderingAPI();
    if (api == apiOpenGLES2 || api == apiOpenGLES3 || api == apiMetal)
        InitRenderingGLES();
    ShellFlagGraphicsInited = true;
    shouldAttachRenderDelegate();
    if (_renderDelegate)
        _renderDelegate->mainDisplayInited(_mainDisplay != nullptr ? _mainDisplay->surface() : nullptr);
    if (_vornaView != nullptr)
        _vornaView->recreateGLESSurface();
    if (_mainDisplay != nullptr && _mainDisplay->surface() != nullptr)
        _mainDisplay->surface()->screenshotAllowed = true;
}

void VornaAppController::callbackPresent(const VornaFrameStats* stats)
{
    if (ShellFlagForcedFrame || ShellFlagResigned)
        return;
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->present();
}

void VornaAppController::callbackFramerateChange(int targetFrameRate)
{
    if (!_displayLink)
        return;
    int interval = targetFrameRate < 1 ? 1 : (int)(60.0 / (double)targetFrameRate);
    _displayLink->frameInterval = interval < 1 ? 1 : interval;
}

void ShellNotifyGfxInited()
{
    if (VornaAppController* controller = GetAppController())
        controller->callbackGfxInited();
}

void ShellNotifyPresent(const VornaFrameStats* stats)
{
    if (VornaAppController* controller = GetAppController())
        controller->callbackPresent(stats);
}

void ShellRenderFrame(bool resigning)
{
    // The autorelease pool of a frame has nothing to release here.
    DisplayManager* displays = DisplayManager::Existing();
    DisplayConnection* main = displays != nullptr ? displays->mainDisplay() : nullptr;
    ContextScope current(main != nullptr ? main->context() : nullptr);
    ShellInputProcess(resigning);
    if (displays != nullptr)
        displays->prepareFrameRendering();
    if (resigning)
        ShellPlayerLoopAlways();
    else
        ShellPlayerLoop();
    if (displays != nullptr)
        displays->teardownRendering();
}

namespace
{
// The rendering resolution the shell itself asked for (0 x 0 before the main display's set-up).
int gShellRequestedWidth = 0, gShellRequestedHeight = 0;
} // namespace

void ShellSetUpMainDisplay(unsigned* width, unsigned* height)
{
    int w = 0, h = 0;
    ShellTargetResolution(&w, &h);
    gShellRequestedWidth = w;
    gShellRequestedHeight = h;
    ShellRequestResolution((unsigned)w, (unsigned)h);
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->mainDisplay()->initRendering();
    *width = (unsigned)w;
    *height = (unsigned)h;
    // The Metal layer's GL objects belong to the main display's context (its framebuffers are not shared).
    if (gSelectedRenderingAPI == apiMetal && DisplayManager::Existing() != nullptr &&
        DisplayManager::Existing()->mainDisplay()->context() != nullptr)
        GlesContext::SetCurrent(DisplayManager::Existing()->mainDisplay()->context());
    else if (gLaunchContext)
        GlesContext::SetCurrent(gLaunchContext.get());
}

bool ShellFollowScreenResize()
{
    if (gShellRequestedWidth <= 0 || gShellRequestedHeight <= 0)
        return false;
    int renderWidth = 0, renderHeight = 0;
    VornaGetRenderingSize(&renderWidth, &renderHeight);
    const bool asked = (renderWidth == gShellRequestedWidth && renderHeight == gShellRequestedHeight) ||
                       (renderWidth == gShellRequestedHeight && renderHeight == gShellRequestedWidth);
    if (!asked)
        return false; // the game's own resolution stays
    int w = 0, h = 0;
    ShellTargetResolution(&w, &h);
    // The same size, or the same turned (a rotation, which the orientation's own swap follows).
    if (w <= 0 || h <= 0 || (w == renderWidth && h == renderHeight) || (w == renderHeight && h == renderWidth))
        return false;
    gShellRequestedWidth = w;
    gShellRequestedHeight = h;
    ShellRequestResolution((unsigned)w, (unsigned)h);
    return true;
}

void ShellResetRenderingStateForTesting()
{
    gShellRequestedWidth = gShellRequestedHeight = 0;
    gSelectedRenderingAPI = apiNone;
    gRenderingAPISelected = false;
    GlesContext::SetCurrent(nullptr);
    gLaunchContext.reset();
    gLaunchContextError.clear();
}
