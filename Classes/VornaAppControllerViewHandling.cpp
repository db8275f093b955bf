// The application controller's view side: the main view, the view hierarchy with the splash screen, the
// game UI, and engine orientation requests turned into interface rotations.
#include <memory>
#include <optional>
#include <string>

#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellState.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VornaView.h"
#include "Classes/UI/VornaViewController.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/HostAssert.h"

namespace
{
// Builds the main view and its root controller, covers them with the splash screen, then swaps in
// the game and keeps the interface turned the way the engine asks. Every orientation change ends
// in transitionToViewController, which replaces the root controller while the root view stays the
// same. Requests come in through checkOrientationRequest, run by each repaint, or from a
// controller's present orientation during start-up. Orientation codes 1 to 4 are fixed directions
// and 5 means autorotation. The hierarchy must exist before showGameUI runs.
const char* const kUnit = "VornaAppController";
int gActivityIndicatorStyle = -1;
bool gActivityIndicatorShown = false;
}

void ShellShowActivityIndicator(int style)
{
    gActivityIndicatorStyle = style;
    // A negative style counts as not shown. Hiding clears only this flag, so after showing style 2
    // and hiding it the getter answers -1 although 2 is still stored.
    gActivityIndicatorShown = style >= 0;
}

void ShellHideActivityIndicator() { gActivityIndicatorShown = false; }

int ShellActivityIndicatorStyle() { return gActivityIndicatorShown ? gActivityIndicatorStyle : -1; }

// Subclasses can return their own view; it must come from new, because initVornaView puts it in a
// unique_ptr.
VornaView* VornaAppController::initVornaViewImpl() { return new VornaView(); }

HostView* VornaAppController::initVornaView()
{
    // Later calls return the same view, so pointers handed out earlier stay good for the
    // controller's lifetime.
    if (!_ownedVornaView)
    {
        _ownedVornaView.reset(initVornaViewImpl());
        _vornaView = _ownedVornaView.get();
        _vornaView->contentScaleFactor = HostScreen::Main().scale;
    }
    return _vornaView;
}

void VornaAppController::createViewHierarchyImpl()
{
    // By default the main view is itself the root view. An override must set both _rootView and
    // _rootController, as the caller asserts.
    _rootView = _vornaView;
    _rootController = createRootViewController();
    _ownedRootController.reset(_rootController);
}

void VornaAppController::createViewHierarchy()
{
    HOST_ASSERT(_vornaView != nullptr, kUnit, "_vornaView should be inited at this point");
    HOST_ASSERT(_window != nullptr, kUnit, "_window should be inited at this point");
    createViewHierarchyImpl();
    HOST_ASSERT(_rootView != nullptr, kUnit, "createViewHierarchyImpl must assign _rootView");
    HOST_ASSERT(_rootController != nullptr, kUnit, "createViewHierarchyImpl must assign _rootController");
    _rootView->contentScaleFactor = HostScreen::Main().scale;
    _rootController->view = _rootView;
    // A root controller of another type, possible with an overridden createViewHierarchyImpl, has
    // no such method and is left alone.
    if (auto* base = dynamic_cast<VornaViewControllerBase*>(_rootController))
        base->assignVornaView(_vornaView);
    _window->MakeKeyAndVisible();
    // Animations stay off through start-up, so the turns made there are not animated; showGameUI
    // turns them on again at its end.
    ShellSetViewAnimationsEnabled(false);
    ShowSplashScreen(_window);
    const std::optional<std::string> style = HostBundleInfoValue("Vorna_LoadingActivityIndicatorStyle");
    // A missing key gives -1, no indicator. Text that is not a number becomes 0 through atoi,
    // which counts as a style and is shown.
    ShellShowActivityIndicator(style ? atoi(style->c_str()) : -1);
}

void VornaAppController::releaseViewHierarchy()
{
    ShellHideActivityIndicator();
    HideSplashScreen();
}

void VornaAppController::showGameUI()
{
    ShellHideActivityIndicator();
    HideSplashScreen();
    // This replaces _rootController with a new one, so it has to run before the window is given
    // the root controller below.
    updateOrientationFromController(_rootController);
    if (_vornaView != nullptr)
        _vornaView->recreateGLESSurface();
    _window->AddSubview(_rootView);
    _window->SetRootViewController(_rootController);
    if (_rootController != nullptr)
    {
        _rootController->ViewWillAppear(false);
        _rootController->ViewDidAppear(false);
    }
    // Set only after the turn above, which therefore skipped VornaFinishRendering; from here on
    // orientVorna finishes rendering before it touches the views.
    ShellFlagEngineStarted = true;
    // The first frame is forced outside the display link; its present request is dropped.
    ShellFlagForcedFrame = true;
    if (!ShellIsPlayerPaused())
        ShellRenderFrame(false);
    ShellFlagForcedFrame = false;
    // With the forced flag cleared, the frame drawn by this call can reach the screen.
    repaint();
    ShellSetViewAnimationsEnabled(true);
}

HostViewController* VornaAppController::createAutorotatingVornaViewController()
{
    // The caller takes ownership of the new controller, normally by handing it to
    // transitionToViewController.
    auto* controller = new VornaDefaultViewController();
    controller->assignVornaView(_vornaView);
    return controller;
}

HostViewController* VornaAppController::createVornaViewControllerForOrientation(int orientation)
{
    VornaViewControllerBase* controller = nullptr;
    // Only 1 to 4 are valid here; createRootViewController deals with 5 before calling.
    switch (orientation)
    {
    case 1:
        controller = new VornaPortraitOnlyViewController();
        break;
    case 2:
        controller = new VornaPortraitUpsideDownOnlyViewController();
        break;
    case 3:
        controller = new VornaLandscapeLeftOnlyViewController();
        break;
    case 4:
        controller = new VornaLandscapeRightOnlyViewController();
        break;
    default:
        HOST_ASSERT(false, kUnit, "bad ScreenOrientation provided");
    }
    controller->assignVornaView(_vornaView);
    return controller;
}

HostViewController* VornaAppController::createRootViewController()
{
    const int request = VornaRequestedOrientation();
    // Before system version 8 the autorotating controller serves every request, even a fixed one
    // such as 3.
    if (!ShellOSVersion8_0 || request == 5)
        return createAutorotatingVornaViewController();
    return createVornaViewControllerForOrientation(request);
}

void VornaAppController::transitionToViewController(HostViewController* controller)
{
    // The view is taken from the old controller first, so that two controllers never hold it at
    // once.
    if (_rootController != nullptr)
        _rootController->view = nullptr;
    controller->view = _rootView;
    // Holding the old controller until the function returns keeps it alive while the window still
    // refers to it. The new one must therefore be freshly made, never the current root, or it
    // would be deleted on return.
    std::unique_ptr<HostViewController> old = std::move(_ownedRootController);
    _ownedRootController.reset(controller);
    _rootController = controller;
    if (_window != nullptr)
        _window->SetRootViewController(controller);
    if (_rootView != nullptr)
        _rootView->LayoutSubviews();
}

void VornaAppController::checkOrientationRequest()
{
    const int request = VornaRequestedOrientation();
    if (request == 5)
    {
        // This runs on every repaint, so without the flag a standing request of 5 would build a
        // new root controller each frame.
        if (!_autorotationTransitionDone)
        {
            transitionToViewController(createRootViewController());
            HostViewController::AttemptRotationToDeviceOrientation();
            _autorotationTransitionDone = true;
        }
        return;
    }
    // With the content at 1, a request of 3 turns the interface and a request of 1 does nothing.
    // Values outside 1 to 4 are ignored, since no fixed controller exists for them.
    if (_vornaView != nullptr && request != _vornaView->contentOrientation() && request >= 1 && request <= 4)
        orientVorna(request);
    // Any request other than 5 arms the switch again, so the next change to autorotation gets its
    // own new controller.
    _autorotationTransitionDone = false;
}

void VornaAppController::orientVorna(int orientation)
{
    // Rendering under way is finished before the view changes under it; before the engine has
    // started there is none.
    if (ShellFlagEngineStarted)
        VornaFinishRendering();
    KeyboardDelegate::StartReorientation();
    onForcedOrientation(orientation);
    if (HostApplication* app = HostApplication::Shared())
        app->statusBarOrientation = OrientationToInterfaceOrientation(orientation);
    KeyboardDelegate::FinishReorientation();
}

void VornaAppController::onForcedOrientation(int orientation)
{
    if (_vornaView != nullptr)
        _vornaView->willRotateTo(orientation);
    // The new controller follows the engine's request, not the orientation argument: with a
    // request of 5 and an argument of 3 it is the autorotating one. The view is told before and
    // after the swap.
    transitionToViewController(createRootViewController());
    if (_vornaView != nullptr)
        _vornaView->didRotate();
}

void VornaAppController::updateOrientationFromController(HostViewController* controller)
{
    // Copied into a local first, because orientVorna frees the controller passed in when that is
    // the current root. A null controller counts as interface orientation 1.
    const int orientation =
        InterfaceOrientationToOrientation(controller != nullptr ? controller->interfaceOrientation : 1);
    // The render delegate hears of the orientation before the views turn.
    ShellNotifyRenderDelegateWithArg(ShellSelector::onOrientationChange, &orientation);
    orientVorna(orientation);
}
