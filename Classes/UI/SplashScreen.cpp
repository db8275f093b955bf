// The splash screen: flags from the bundle's supported orientations, launch image names, the storyboard
// view, orientation handling and its controller.
#include "Classes/UI/SplashScreen.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Classes/DeviceModel.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/ShellState.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Folders.h"

namespace
{
std::unique_ptr<SplashScreen> gSplash;
std::unique_ptr<SplashScreenController> gSplashController;
// Filled by the controller's create and read by the splash and the rotation callbacks;
// HideSplashScreen leaves them as they are.
SplashFlags gFlags;
SplashDevice gDevice;

bool Contains(const std::string& list, const char* entry)
{
    // Whole entries only: "UIInterfaceOrientationPortrait" is a prefix of the upside-down one.
    size_t at = 0;
    const size_t length = strlen(entry);
    while ((at = list.find(entry, at)) != std::string::npos)
    {
        // Only the character after the match is checked. Looking for
        // "UIInterfaceOrientationPortrait" in "UIInterfaceOrientationPortraitUpsideDown" matches
        // at 0 and ends at 30, where a 'U' follows, so the search goes on from 30 and finds
        // nothing.
        const size_t end = at + length;
        if (end == list.size() || list[end] == ',' || list[end] == ' ')
            return true;
        at = end;
    }
    return false;
}

bool AnyPortrait() { return gFlags.portrait || gFlags.portraitUpsideDown; }

bool FileExists(const std::string& path)
{
    struct stat info;
    // A directory of that name does not count, only a regular file.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}

SplashFlags ComputeSplashFlags(const SplashDevice& device, const std::string& supported,
                               const char* launchStoryboardName)
{
    SplashFlags flags;
    flags.portrait = Contains(supported, "UIInterfaceOrientationPortrait");
    flags.portraitUpsideDown = Contains(supported, "UIInterfaceOrientationPortraitUpsideDown");
    flags.landscapeRight = Contains(supported, "UIInterfaceOrientationLandscapeRight");
    flags.landscapeLeft = Contains(supported, "UIInterfaceOrientationLandscapeLeft");
    // Both sides are compared because the screen bounds may be given in either orientation.
    flags.rotating = device.isPad || device.height == 736 || device.width == 736;
    flags.storyboard = launchStoryboardName != nullptr && strcmp(launchStoryboardName, "LaunchScreen") == 0 &&
                       device.os8 && !device.isPad;
    // Settled here from the bundle's own list, before create narrows the landscape flags, so that
    // narrowing can't change it.
    flags.landscapeOnlyStoryboard = flags.storyboard && !flags.portrait && !flags.portraitUpsideDown;
    return flags;
}

std::string SplashImageName(const SplashFlags& flags, const SplashDevice& device, int orientation)
{
    // The storyboard takes the place of a launch image, so there is no name to build.
    if (flags.storyboard)
        return "";
    const bool anyPortrait = flags.portrait || flags.portraitUpsideDown;
    const bool anyLandscape = flags.landscapeLeft || flags.landscapeRight;
    const char* suffix = "";
    if (flags.rotating)
    {
        // The suffix follows the orientation only as far as the bundle supports it: a
        // portrait-only bundle at orientation 3 still gets "-Portrait", and a landscape-only one
        // at orientation 1 gets "-Landscape". Any other orientation value is treated like
        // portrait.
        if (orientation == 1 || orientation == 2)
            suffix = anyPortrait ? "-Portrait" : "-Landscape";
        else if (orientation == 3 || orientation == 4)
            suffix = anyLandscape ? "-Landscape" : (anyPortrait ? "-Portrait" : "-Landscape");
        else
            suffix = anyPortrait ? "-Portrait" : "-Landscape";
    }
    char name[128];
    if (device.isPad)
    {
        // Pad names go no higher than "@2x" and carry no size part; a pad with os7 at scale 2 in
        // portrait gives "LaunchImage-700-Portrait@2x~ipad".
        const float scale = device.scale > 2 ? 2 : device.scale;
        snprintf(name, sizeof(name), "LaunchImage%s%s%s~ipad", device.os7 ? "-700" : "", suffix,
                 scale > 1 ? "@2x" : "");
        return name;
    }
    const float scale = device.scale > 3 ? 3 : device.scale;
    const char* scalePart = scale <= 1 ? "" : (scale <= 2 ? "@2x" : "@3x");
    const char* version = device.os7 ? "-700" : "";
    const char* size = "";
    if (device.height == 568 || device.width == 568)
        size = "-568h";
    else if (device.height == 667 || device.width == 667)
    {
        size = "-667h";
        // The 667 and 736 sizes use "-800" whatever os7 says. A 375 by 667 screen at scale 2 gives
        // "LaunchImage-800-667h@2x"; a 414 by 736 one at scale 3 in portrait gives
        // "LaunchImage-800-Portrait-736h@3x".
        version = "-800";
        // This size has no "@3x" name, so a higher scale falls back to "@2x".
        if (scale > 2)
            scalePart = "@2x";
    }
    else if (device.height == 736 || device.width == 736)
    {
        size = "-736h";
        version = "-800";
    }
    snprintf(name, sizeof(name), "LaunchImage%s%s%s%s", version, suffix, size, scalePart);
    return name;
}

SplashDevice CurrentSplashDevice()
{
    SplashDevice device;
    device.isPad = strncmp(ShellMachineName(), "iPad", 4) == 0;
    device.os7 = ShellOSVersion7_0;
    device.os8 = ShellOSVersion8_0;
    device.width = HostScreen::Main().bounds.size.width;
    device.height = HostScreen::Main().bounds.size.height;
    device.scale = HostScreen::Main().scale;
    return device;
}

// Radians for an interface orientation: 2 is a half turn, 3 and 4 are quarter turns in opposite
// directions, and 1 or an unknown value is upright.
float OrientationRotation(int orientation)
{
    switch (orientation)
    {
    case 2:
        return (float)M_PI;
    case 3:
        return (float)(M_PI / 2);
    case 4:
        return (float)(-M_PI / 2);
    default:
        return 0.0f;
    }
}

void ApplyOrientationToView(HostViewController* controller, SplashScreen* view, int orientation)
{
    const int controllerOrientation = controller != nullptr ? controller->interfaceOrientation : 1;
    // From 8.0 on the controller's own rotation is taken off first, so only the difference is
    // applied: controller and target both at 3 give 0, while a controller at 1 with target 3 gives
    // a quarter turn. Without a controller, orientation 1 is assumed.
    const float newRotation = ShellOSVersion8_0
                                  ? -OrientationRotation(controllerOrientation) + OrientationRotation(orientation)
                                  : OrientationRotation(orientation);
    // The linear part of the old transform's inverse followed by the new one: a rotation by the difference.
    const double turn = (double)newRotation - (double)view->rotation;
    const double a = std::cos(turn), b = std::sin(turn), c = -std::sin(turn), d = std::cos(turn);
    const double w = view->frame.size.width, h = view->frame.size.height;
    // A quarter turn swaps the sides: 320 by 568 becomes |568 * -1| by |320 * 1|, that is 568 by
    // 320. The absolute values drop the sign the turn brings in. Applying the same rotation again
    // makes the turn 0 and leaves the size alone.
    view->frame.size = HostSize{(float)std::fabs(w * a + h * c), (float)std::fabs(w * b + h * d)};
    view->rotation = newRotation;
}

SplashScreen::~SplashScreen() { freeSubviews(); }

SplashScreen* SplashScreen::Instance() { return gSplash.get(); }

void SplashScreen::updateOrientation(int orientation)
{
    if (gFlags.storyboard)
    {
        // The storyboard view doesn't depend on the orientation, so it is made once and later
        // calls change nothing.
        if (!m_XibView)
        {
            // The storyboard's first object: a view filling the splash.
            m_XibView = std::make_unique<HostView>(Bounds());
            AddSubview(m_XibView.get());
        }
        return;
    }
    m_ImageName = SplashImageName(gFlags, gDevice, orientation);
    const std::string path = HostJoinPath(HostMainBundlePath(), m_ImageName + ".png");
    // A missing image leaves the path empty; the view is still created or kept, just without a
    // picture.
    const std::string image = FileExists(path) ? path : std::string();
    if (m_ImageView)
    {
        // The existing view is reused and only its path changes, so it keeps its place among the
        // subviews.
        unloadImage();
        m_ImageView->imagePath = image;
    }
    else
    {
        m_ImageView = std::make_unique<SplashImageView>(Bounds());
        m_ImageView->imagePath = image;
        AddSubview(m_ImageView.get());
    }
}

void SplashScreen::LayoutSubviews()
{
    if (m_XibView)
        m_XibView->frame = Bounds();
    else if (m_ImageView)
        m_ImageView->frame = Bounds();
}

void SplashScreen::unloadImage()
{
    if (m_ImageView)
        m_ImageView->imagePath.clear();
}

// Each view is detached from its parent before it is destroyed, so the parent keeps no pointer to
// it. A second call finds both pointers null and does nothing, which lets HideSplashScreen call
// this ahead of the destructor.
void SplashScreen::freeSubviews()
{
    if (m_ImageView)
    {
        unloadImage();
        m_ImageView->RemoveFromSuperview();
        m_ImageView.reset();
    }
    if (m_XibView)
    {
        m_XibView->RemoveFromSuperview();
        m_XibView.reset();
    }
}

SplashScreenController* SplashScreenController::Instance() { return gSplashController.get(); }

const SplashFlags& SplashScreenController::flags() const { return gFlags; }

void SplashScreenController::create(HostWindow* window)
{
    // The device and flags must be set before updateOrientation below, which picks the storyboard
    // or the image name from them.
    gDevice = CurrentSplashDevice();
    gFlags = ComputeSplashFlags(gDevice, HostBundleInfoValue("UISupportedInterfaceOrientations").value_or(""),
                                VornaLaunchStoryboardName());
    gSplash = std::make_unique<SplashScreen>(HostScreen::Main().bounds);
    gSplash->contentScaleFactor = HostScreen::Main().scale;
    // A splash that doesn't rotate prefers portrait: a bundle with portrait and both landscapes
    // drops from mask 26 to 2 in SupportedInterfaceOrientations.
    if (!gFlags.rotating && AnyPortrait())
        gFlags.landscapeLeft = gFlags.landscapeRight = false;
    // With a storyboard and both landscapes, only the right one is kept, matching the orientation
    // 3 used below.
    if (gFlags.storyboard && gFlags.landscapeRight)
        gFlags.landscapeLeft = false;
    view = gSplash.get();
    if (window != nullptr)
    {
        window->AddSubview(gSplash.get());
        window->SetRootViewController(this);
    }
    // An orientation already set on the controller is kept; 0 means none yet, and without an
    // application it becomes 1.
    if (interfaceOrientation == 0)
        interfaceOrientation =
            HostApplication::Shared() != nullptr ? HostApplication::Shared()->InterfaceOrientation() : 1;
    gSplash->updateOrientation(interfaceOrientation);
    // A rotating splash takes the current orientation; a fixed one is held at 3 for a
    // landscape-only storyboard and at 1 otherwise.
    ApplyOrientationToView(this, gSplash.get(),
                           gFlags.rotating ? interfaceOrientation : (gFlags.landscapeOnlyStoryboard ? 3 : 1));
}

int SplashScreenController::SupportedInterfaceOrientations()
{
    // Each bit is 1 shifted by the orientation number: 1 gives 2, 2 gives 4, 3 gives 8 and 4 gives
    // 16, so all four together make 30.
    int mask = 0;
    if (gFlags.portrait)
        mask |= 2;
    if (gFlags.portraitUpsideDown)
        mask |= 4;
    if (gFlags.landscapeRight)
        mask |= 8;
    if (gFlags.landscapeLeft)
        mask |= 16;
    // A bundle that names no orientation leaves every one to the splash.
    return mask != 0 ? mask : 30;
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    // Only a rotating splash swaps its image for the new orientation; a fixed one is turned back
    // once the rotation is over.
    if (gFlags.rotating && gSplash)
        gSplash->updateOrientation(orientation);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    // The target stays fixed, but from 8.0 on the result also depends on the controller's
    // orientation, so it is worked out again after the rotation.
    if (!gFlags.rotating && gSplash)
        ApplyOrientationToView(this, gSplash.get(), gFlags.landscapeOnlyStoryboard ? 3 : 1);
}

void ShowSplashScreen(HostWindow* window)
{
    // The global is set before create runs, so Instance already answers while the splash is being
    // built. The window and the controller's view hold plain pointers; these globals own the
    // objects.
    gSplashController = std::make_unique<SplashScreenController>();
    gSplashController->create(window);
}

void HideSplashScreen()
{
    if (gSplash)
    {
        // The splash leaves the window before it is destroyed, so the window isn't left with a
        // pointer to a freed view.
        gSplash->RemoveFromSuperview();
        gSplash->freeSubviews();
        gSplash.reset();
    }
    if (gSplashController)
    {
        // The root link is cut before the controller is freed, and only if it still points to this
        // one; a root controller installed since then stays.
        if (HostApplication* app = HostApplication::Shared())
            if (HostWindow* window = app->KeyWindow();
                window != nullptr && window->rootViewController == gSplashController.get())
                window->rootViewController = nullptr;
        gSplashController.reset();
    }
}
