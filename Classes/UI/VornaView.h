// The main rendering view: reports its surface size and content orientation to the engine, recreates the
// main display's surface when its size or formats change, and hands its touches to touch input.
// Main thread only.
#pragma once

#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/View.h"

// A view whose layer can hold a rendering surface: its drawable is the system buffer's storage.
class VornaRenderingView : public HostView
{
public:
    using HostView::HostView;
    // The layer's drawable (its pixel size is set when the surface takes storage from it).
    GlesDrawable drawable;
    bool opaque = false;

    // Chooses the layer class for the rendering API: "CAEAGLLayer" for 2 and 3, "CAMetalLayer" for 4.
    static void InitializeForAPI(int api);
    // Null until InitializeForAPI.
    static const char* layerClass();
};

class VornaView : public VornaRenderingView
{
public:
    // initFromMainScreen: the main screen's bounds at its scale.
    VornaView();
    // initWithFrame: scale 1.
    explicit VornaView(HostRect frame, float scale = 1.0f);

    // Stores the bounds size and reports its pixel size with the content orientation to the screen manager.
    void onUpdateSurfaceSize(HostSize size);
    void LayoutSubviews() override;
    void willRotateTo(int orientation);
    void didRotate();
    int contentOrientation() const { return _curOrientation; }
    // Recreates the main display's surface when it differs from what the settings and sizes want.
    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();
    bool recreateViewPending() const { return _recreateView; }
    HostSize surfaceSize() const { return _surfaceSize; }

    void TouchesBegan(const std::vector<HostTouch>& touches) override;
    void TouchesMoved(const std::vector<HostTouch>& touches) override;
    void TouchesEnded(const std::vector<HostTouch>& touches) override;
    void TouchesCancelled(const std::vector<HostTouch>& touches) override;

    bool exclusiveTouch = false;
    bool isAccessibilityElement = false;
    // UIAccessibilityTraitAllowsDirectInteraction.
    static constexpr unsigned long long kAccessibilityTraitAllowsDirectInteraction = 1ull << 17;
    unsigned long long accessibilityTraits = 0;

private:
    void initImpl(HostRect frame, float scale);
    HostSize _surfaceSize{};
    int _curOrientation = 0;
    bool _recreateView = false;
};

// Engine orientation 1..4 <-> interface orientation 1..4 (one to one; anything else becomes 1).
int InterfaceOrientationToOrientation(int interfaceOrientation);
int OrientationToInterfaceOrientation(int orientation);
// Autorotation bit of orientation 1..4 (1, 2, 4, 8), and the supported-orientations mask (2, 4, 8, 16).
int AutorotationBitOfOrientation(int orientation);
int InterfaceOrientationMaskOfOrientation(int orientation);

// Main-view notifications.
extern const char* const kVornaViewWillRotate;
extern const char* const kVornaViewDidRotate;
extern const char* const kVornaMainViewWillAppear;
extern const char* const kVornaMainViewDidAppear;
extern const char* const kVornaMainViewWillDisappear;
extern const char* const kVornaMainViewDidDisappear;
