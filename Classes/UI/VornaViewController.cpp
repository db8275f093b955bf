// The main view's controllers: supported orientations, rotation and appearance callbacks.
#include "Classes/UI/VornaViewController.h"

#include <optional>
#include <string>

#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/VornaView.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Folders.h"

namespace
{
// Connects the host's view controller callbacks to the main view, the keyboard and the engine's
// orientation settings. A rotation comes as a pair of calls: the first switches animations and
// announces the new orientation, the second lays out the view, lets it rebuild its surface and
// undoes the switch. Appearance callbacks run the base class first and then post a notification.
// The status bar answers are cached here after their first read from the bundle information.
std::optional<bool> gStatusBarHidden;
std::optional<int> gStatusBarStyle;
bool gViewAnimationsEnabled = true;
}

bool ShellStatusBarHidden()
{
    if (!gStatusBarHidden)
    {
        const std::optional<std::string> value = HostBundleInfoValue("UIStatusBarHidden");
        // The match is exact: an absent key hides the bar, while a text such as "NO" shows it.
        gStatusBarHidden = !value || *value == "YES" || *value == "true" || *value == "1";
    }
    return *gStatusBarHidden;
}

int ShellStatusBarStyle()
{
    if (!gStatusBarStyle)
    {
        const std::optional<std::string> value = HostBundleInfoValue("UIStatusBarStyle");
        gStatusBarStyle =
            value && (*value == "UIStatusBarStyleBlackOpaque" || *value == "UIStatusBarStyleBlackTranslucent") ? 1 : 0;
    }
    return *gStatusBarStyle;
}

void ShellResetStatusBarCacheForTesting()
{
    gStatusBarHidden.reset();
    gStatusBarStyle.reset();
}

void ShellSetViewAnimationsEnabled(bool enabled) { gViewAnimationsEnabled = enabled; }
bool ShellViewAnimationsEnabled() { return gViewAnimationsEnabled; }

bool VornaViewControllerBase::prefersStatusBarHidden() const { return ShellStatusBarHidden(); }
int VornaViewControllerBase::preferredStatusBarStyle() const { return ShellStatusBarStyle(); }

void VornaViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    // Off for the turn unless the system's own autorotation is in use;
    // DidRotateFromInterfaceOrientation switches them on again in either case.
    ShellSetViewAnimationsEnabled(VornaUseOSAutorotation());
    if (VornaView* main = ShellGetMainView())
        main->willRotateTo(InterfaceOrientationToOrientation(orientation));
    KeyboardDelegate::StartReorientation();
    HostViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void VornaViewControllerBase::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    // Layout has to come before didRotate: VornaView marks a changed size during layout, and
    // didRotate rebuilds the surface only if it finds that mark.
    if (view != nullptr)
        view->LayoutSubviews();
    if (VornaView* main = ShellGetMainView())
        main->didRotate();
    ShellSetViewAnimationsEnabled(true);
    KeyboardDelegate::FinishReorientation();
    HostViewController::DidRotateFromInterfaceOrientation(fromOrientation);
}

void VornaViewControllerBase::ViewWillAppear(bool animated)
{
    HostViewController::ViewWillAppear(animated);
    ShellPostMainViewNotification(kVornaMainViewWillAppear);
}

void VornaViewControllerBase::ViewDidAppear(bool animated)
{
    HostViewController::ViewDidAppear(animated);
    ShellPostMainViewNotification(kVornaMainViewDidAppear);
}

void VornaViewControllerBase::ViewWillDisappear(bool animated)
{
    HostViewController::ViewWillDisappear(animated);
    ShellPostMainViewNotification(kVornaMainViewWillDisappear);
}

void VornaViewControllerBase::ViewDidDisappear(bool animated)
{
    HostViewController::ViewDidDisappear(animated);
    ShellPostMainViewNotification(kVornaMainViewDidDisappear);
}

int VornaDefaultViewController::SupportedInterfaceOrientations()
{
    const int request = VornaRequestedOrientation();
    if (request != 5)
    {
        const int mask = InterfaceOrientationMaskOfOrientation(request);
        // A request outside 1..4 has no mask bit, so portrait (2) stands in for an empty answer.
        return mask != 0 ? mask : 2;
    }
    // Joins the bits of the allowed orientations: with 1 and 4 allowed the result is 2 | 16 = 18.
    // With none allowed it stays 0.
    int mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation)
        if (VornaIsAutorotationAllowed(AutorotationBitOfOrientation(orientation)))
            mask |= InterfaceOrientationMaskOfOrientation(orientation);
    return mask;
}

bool VornaDefaultViewController::shouldAutorotateToInterfaceOrientation(int interfaceOrientation)
{
    const int request = VornaRequestedOrientation();
    // Values outside 1..4 are judged as orientation 1.
    const int orientation = InterfaceOrientationToOrientation(interfaceOrientation);
    if (request == 5)
        return VornaIsAutorotationAllowed(AutorotationBitOfOrientation(orientation));
    return orientation == request;
}
