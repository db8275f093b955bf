// The splash screen shown from launch until the game's first frames: a launch image (or the launch
// storyboard's view) chosen by device, screen size, scale, system version and orientation, with its own
// view controller. One instance each per process. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/Host/View.h"

// What the splash choice depends on, computed once by SplashScreenController::create.
struct SplashFlags
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
    bool rotating = false;
    bool storyboard = false;
    bool landscapeOnlyStoryboard = false;
};

// The device facts the image name depends on.
struct SplashDevice
{
    bool isPad = false;
    bool os7 = true;
    bool os8 = true;
    // The main screen's bounds in points, and its scale.
    float width = 0;
    float height = 0;
    float scale = 1;
};

SplashFlags ComputeSplashFlags(const SplashDevice& device, const std::string& supportedOrientations,
                               const char* launchStoryboardName);
// The launch image name (without ".png") for an orientation; empty for a storyboard splash.
std::string SplashImageName(const SplashFlags& flags, const SplashDevice& device, int orientation);
// The device as this process sees it.
SplashDevice CurrentSplashDevice();

// An image view: the bundle file its image came from (empty: no image).
class SplashImageView : public HostView
{
public:
    using HostView::HostView;
    std::string imagePath;
};

class SplashScreen : public SplashImageView
{
public:
    using SplashImageView::SplashImageView;
    ~SplashScreen() override;
    static SplashScreen* Instance();
    void updateOrientation(int orientation);
    void LayoutSubviews() override;
    void unloadImage();
    void freeSubviews();

    SplashImageView* imageView() const { return m_ImageView.get(); }
    HostView* xibView() const { return m_XibView.get(); }
    // The name the last image load asked for.
    const std::string& imageName() const { return m_ImageName; }
    // The view's transform: rotation in radians.
    float rotation = 0.0f;

private:
    std::unique_ptr<SplashImageView> m_ImageView;
    std::unique_ptr<HostView> m_XibView;
    std::string m_ImageName;
};

class SplashScreenController : public HostViewController
{
public:
    static SplashScreenController* Instance();
    void create(HostWindow* window);
    const SplashFlags& flags() const;
    int SupportedInterfaceOrientations() override;
    bool ShouldAutorotate() override { return true; }
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;
};

void ShowSplashScreen(HostWindow* window);
void HideSplashScreen();

// Rotation of OrientationTransform: 1 identity, 2 pi, 3 pi/2, 4 -pi/2, else identity.
float OrientationRotation(int orientation);
// Turns the view to the orientation relative to the controller's; a quarter turn swaps its bounds.
void ApplyOrientationToView(HostViewController* controller, SplashScreen* view, int orientation);
