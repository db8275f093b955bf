// The main view: surface size and orientation reports, surface recreation, touches.
#include "Classes/UI/VornaView.h"

#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/ShellState.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/NotificationCenter.h"

// Turns layout and rotation events into size reports for the engine and, when needed, a new main
// display surface. A layout pass compares the bounds with the stored size, marks the surface as
// outdated if they differ, and reports the pixel size; the end of a rotation rebuilds a marked
// surface. A separate check compares the live surface with the wanted sizes and formats. Both
// routes end in recreateGLESSurface, which hands the engine its new buffers and, if the engine is
// running and not paused, draws a frame. Touches pass straight through.
const char* const kVornaViewWillRotate = "kVornaViewWillRotate";
const char* const kVornaViewDidRotate = "kVornaViewDidRotate";
const char* const kVornaMainViewWillAppear = "kVornaMainViewWillAppear";
const char* const kVornaMainViewDidAppear = "kVornaMainViewDidAppear";
const char* const kVornaMainViewWillDisappear = "kVornaMainViewWillDisappear";
const char* const kVornaMainViewDidDisappear = "kVornaMainViewDidDisappear";

namespace
{
const char* gLayerClass = nullptr;

// Null while no display manager exists, so callers check it before asking for a surface or
// context.
DisplayConnection* MainDisplay()
{
    DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? manager->mainDisplay() : nullptr;
}
}

int InterfaceOrientationToOrientation(int interfaceOrientation)
{
    return interfaceOrientation >= 1 && interfaceOrientation <= 4 ? interfaceOrientation : 1;
}

int OrientationToInterfaceOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? orientation : 1;
}

int AutorotationBitOfOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? 1 << (orientation - 1) : 0;
}

// Zero for anything outside 1..4, which lets a caller spot a bad value. The bit sits one place
// above the autorotation bit: orientation 3 gives 8 here and 4 there.
int InterfaceOrientationMaskOfOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4 ? 1 << orientation : 0;
}

// Any other value leaves the layer class as it was.
void VornaRenderingView::InitializeForAPI(int api)
{
    if (api == 2 || api == 3)
        gLayerClass = "CAEAGLLayer";
    else if (api == 4)
        gLayerClass = "CAMetalLayer";
}

const char* VornaRenderingView::layerClass() { return gLayerClass; }

VornaView::VornaView() { initImpl(HostScreen::Main().bounds, HostScreen::Main().scale); }

VornaView::VornaView(HostRect frame, float scale) { initImpl(frame, scale); }

void VornaView::initImpl(HostRect frame, float scale)
{
    this->frame = frame;
    multipleTouchEnabled = true;
    exclusiveTouch = true;
    // Needed before the size report at the end, which multiplies by it. That first report carries
    // orientation 0, as no rotation has set one yet.
    contentScaleFactor = scale;
    isAccessibilityElement = true;
    accessibilityTraits = kAccessibilityTraitAllowsDirectInteraction;
    onUpdateSurfaceSize(frame.size);
}

void VornaView::onUpdateSurfaceSize(HostSize size)
{
    _surfaceSize = size;
    // Points to pixels, with fractions cut off: 375 x 812 at scale 3 is reported as 1125 x 2436.
    const int width = (int)(size.width * contentScaleFactor);
    const int height = (int)(size.height * contentScaleFactor);
    VornaUpdateSurfaceSize(width, height, _curOrientation);
}

void VornaView::LayoutSubviews()
{
    // The host's main screen may change its scale (a resized window); the main view follows it.
    if (Superview() != nullptr)
        contentScaleFactor = HostScreen::Main().scale;
    const HostSize bounds = Bounds().size;
    // Compared before onUpdateSurfaceSize overwrites the stored size; after it, no change would
    // ever show.
    const bool resized = bounds.width != _surfaceSize.width || bounds.height != _surfaceSize.height;
    // The screen's new size in the rendering resolution, before the surface is made again at it (else the
    // old resolution is drawn stretched over the new surface).
    if (resized)
    {
        // Only a mark: the rebuild itself waits for didRotate or recreateGLESSurfaceIfNeeded.
        _recreateView = true;
        ShellFollowScreenResize();
    }
    onUpdateSurfaceSize(bounds);
    HostView::LayoutSubviews();
}

void VornaView::willRotateTo(int orientation)
{
    // Stored first, so that the layout after the turn reports its size with the new orientation.
    _curOrientation = orientation;
    ShellNotifyRenderDelegateWithArg(ShellSelector::onOrientationChange, &orientation);
    HostNotificationCenter::Default().Post(kVornaViewWillRotate, this);
}

void VornaView::didRotate()
{
    // Set by a layout that found new bounds, so a half turn that keeps the bounds skips the
    // rebuild.
    if (_recreateView)
    {
        recreateGLESSurface();
        if (ShellFlagEngineStarted && !ShellIsPlayerPaused())
            ShellRenderFrame(false);
    }
    // Posted last, so observers find the rebuilt surface already in place.
    HostNotificationCenter::Default().Post(kVornaViewDidRotate, this);
}

void VornaView::recreateGLESSurfaceIfNeeded()
{
    DisplayConnection* main = MainDisplay();
    const VornaDisplaySurfaceBase* surface = main != nullptr ? main->surface() : nullptr;
    if (surface == nullptr)
    {
        recreateGLESSurface();
        return;
    }
    int renderWidth = 0, renderHeight = 0, surfaceWidth = 0, surfaceHeight = 0;
    VornaGetRenderingSize(&renderWidth, &renderHeight);
    VornaGetSurfaceSize(&surfaceWidth, &surfaceHeight);
    // One difference is enough. The render size is checked apart from the system size, so a
    // changed rendering resolution forces a rebuild even when the view keeps its bounds.
    bool differs = (surface->color32Bit != 0) != VornaUse32BitDisplayBuffer() ||
                   (surface->depth24Bit != 0) != VornaUse24BitDepthBuffer() ||
                   surface->targetWidth != (uint32_t)renderWidth || surface->targetHeight != (uint32_t)renderHeight ||
                   surface->systemWidth != (uint32_t)surfaceWidth || surface->systemHeight != (uint32_t)surfaceHeight ||
                   _recreateView;
    // Sample counts are compared only where multisampling is supported; elsewhere an unmet request
    // could count as a difference on every call.
    if (GlesMsaaSupported() && surface->sampleCount != VornaAntiAliasingSamples(0))
        differs = true;
    if (differs)
        recreateGLESSurface();
}

void VornaView::recreateGLESSurface()
{
    DisplayConnection* main = MainDisplay();
    if (ShellFlagGraphicsInited && main != nullptr)
    {
        // The device's framebuffers for the new buffers belong to the main display's context.
        ContextScope scope(main->context());
        RenderingSurfaceParams params;
        params.sampleCount = VornaAntiAliasingSamples(0);
        VornaGetRenderingSize(&params.renderWidth, &params.renderHeight);
        params.color32Bit = VornaUse32BitDisplayBuffer();
        params.depth24Bit = VornaUse24BitDepthBuffer();
        params.targetInTextureCache = false;
        ShellNotifyRenderDelegateWithArg(ShellSelector::onBeforeMainDisplaySurfaceRecreate, &params);
        main->recreateSurface(params);
        const VornaDisplaySurfaceBase* surface = main->surface();
        // The engine must hold the new buffers before the delegate's after-hook and the frame
        // below use them.
        VornaDisplaySurfaceRecreated(surface->engineColorBuffer, surface->engineDepthBuffer);
        ShellNotifyRenderDelegate(ShellSelector::onAfterMainDisplaySurfaceRecreate);
        if (ShellFlagEngineStarted)
        {
            // Raised only around this one frame, and lowered again even if a paused player skips
            // the drawing.
            ShellFlagForcedFrame = true;
            if (!ShellIsPlayerPaused())
                ShellRenderFrame(false);
            ShellFlagForcedFrame = false;
        }
    }
    _recreateView = false;
}

void VornaView::TouchesBegan(const std::vector<HostTouch>& touches) { VornaTouchesBegan(touches); }
void VornaView::TouchesMoved(const std::vector<HostTouch>& touches) { VornaTouchesMoved(touches); }
void VornaView::TouchesEnded(const std::vector<HostTouch>& touches) { VornaTouchesEnded(touches); }
void VornaView::TouchesCancelled(const std::vector<HostTouch>& touches) { VornaTouchesCancelled(touches); }
