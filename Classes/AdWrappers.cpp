// The banner and interstitial wrappers over the host's ad views.
#include "Classes/AdWrappers.h"

#include <cstdio>

#include "Classes/PlayerEntryPoints.h"
#include "Classes/UI/VornaView.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/NotificationCenter.h"

namespace
{

struct MainViewNotice
{
    ShellSelector selector;
    const char* const* name;
};

const MainViewNotice kMainViewNotices[] = {
    {ShellSelector::viewDidDisappear, &kVornaMainViewDidDisappear},
    {ShellSelector::viewWillDisappear, &kVornaMainViewWillDisappear},
    {ShellSelector::viewDidAppear, &kVornaMainViewDidAppear},
    {ShellSelector::viewWillAppear, &kVornaMainViewWillAppear},
};

int gInterstitialPauseState = 0;

// The application controller takes its orientation from the root view controller again.
void UpdateOrientationFromRootController()
{
    if (VornaAppController* controller = GetAppController())
        if (HostViewController* root = ShellGetRootViewController())
            controller->updateOrientationFromController(root);
}

} // namespace

void ObserveMainViewNotifications(ShellObject* object)
{
    for (const MainViewNotice& notice : kMainViewNotices)
    {
        if (!object->RespondsToSelector(notice.selector))
            continue;
        const ShellSelector selector = notice.selector;
        HostNotificationCenter::Default().AddObserver(
            object, *notice.name, [object, selector](const HostNotification& notification) { object->PerformSelector(selector, &notification); });
    }
}

void StopObservingMainViewNotifications(ShellObject* object)
{
    for (const MainViewNotice& notice : kMainViewNotices)
        HostNotificationCenter::Default().RemoveObserver(object, *notice.name);
}

// ---- VornaADBanner ----

VornaADBanner::VornaADBanner(HostView* parent, int layout, int adType) : _view(std::make_unique<HostAdBannerView>(adType))
{
    _view->contentScaleFactor = HostScreen::Main().scale;
    _view->frame = parent->Bounds();
    _view->delegate = this;
    _bannerLayout = layout;
    _showingBanner = false;
    parent->AddSubview(_view.get());
    orientBannerImpl(0);
    layoutBannerImpl();
    HostNotificationCenter::Default().AddObserver(this, kVornaViewWillRotate, [this](const HostNotification&) { _view->hidden = true; });
    HostNotificationCenter::Default().AddObserver(this, kVornaViewDidRotate, [this](const HostNotification&) {
        if (_showingBanner)
            _view->hidden = false;
        orientBannerImpl(0);
        layoutBannerImpl();
    });
    // Touches on the banner count as touches on the game view.
    VornaRegisterTouchView(_view.get(), 1);
    _view->RequestAd();
}

VornaADBanner::~VornaADBanner()
{
    HostNotificationCenter::Default().RemoveObserver(this);
    VornaUnregisterTouchView(_view.get());
    _view->delegate = nullptr;
    _view->RemoveFromSuperview();
}

void VornaADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void VornaADBanner::positionForUserLayout(HostPoint center)
{
    _userLayoutCenter = center;
    layoutBannerImpl();
}

void VornaADBanner::showBanner(bool show)
{
    _view->hidden = false;
    _showingBanner = show;
    layoutBannerImpl();
}

float VornaADBanner::layoutXImpl(HostView* parent) const
{
    const float parentWidth = parent->Bounds().size.width;
    const float bannerWidth = _view->Bounds().size.width;
    if (_bannerLayout == -1)
        return IsRectangle() ? _userLayoutCenter.x : parentWidth / 2.0f;
    if (!IsRectangle())
        return parentWidth / 2.0f;
    switch ((_bannerLayout >> 2) & 3)
    {
    case 0:
        return bannerWidth / 2.0f;
    case 1:
        return parentWidth - bannerWidth / 2.0f;
    case 2:
        return parentWidth / 2.0f;
    default:
        return _userLayoutCenter.x;
    }
}

float VornaADBanner::layoutYImpl(HostView* parent) const
{
    const float parentHeight = parent->Bounds().size.height;
    const float bannerHeight = _view->Bounds().size.height;
    if (!_showingBanner)
        return parentHeight + bannerHeight;
    if (_bannerLayout == -1)
        return _userLayoutCenter.y;
    const int vertical = IsRectangle() ? (_bannerLayout & 3) : (_bannerLayout & 1);
    switch (vertical)
    {
    case 0:
        return bannerHeight / 2.0f;
    case 1:
        return parentHeight - bannerHeight / 2.0f;
    case 2:
        return parentHeight / 2.0f;
    default:
        return _userLayoutCenter.y;
    }
}

void VornaADBanner::layoutBannerImpl()
{
    HostView* parent = _view->Superview();
    if (parent == nullptr)
        return;
    // The size first, so the place of each edge rule uses the banner's new size.
    const HostSize size = _view->SizeThatFits(parent->Bounds().size);
    _view->frame.size = size;
    const float x = layoutXImpl(parent);
    const float y = layoutYImpl(parent);
    _view->frame.origin = HostPoint{x - size.width / 2.0f, y - size.height / 2.0f};
    parent->SetNeedsLayout();
}

bool VornaADBanner::BannerViewActionShouldBegin(HostAdBannerView*, bool willLeaveApplication)
{
    if (!willLeaveApplication)
        ShellSetPlayerPause(true);
    return true;
}

void VornaADBanner::BannerViewActionDidFinish(HostAdBannerView*)
{
    UpdateOrientationFromRootController();
    ShellSetPlayerPause(false);
    VornaBannerWasClicked();
}

void VornaADBanner::BannerViewDidLoadAd(HostAdBannerView*) { VornaBannerWasLoaded(); }

void VornaADBanner::BannerViewDidFailToReceiveAd(HostAdBannerView*, const std::string& localizedDescription)
{
    std::printf("ADBannerView error: %s\n", localizedDescription.c_str());
    _showingBanner = false;
    layoutBannerImpl();
}

// ---- VornaInterstitialAd ----

int InterstitialPauseState() { return gInterstitialPauseState; }

void ResetInterstitialPauseStateForTesting() { gInterstitialPauseState = 0; }

VornaInterstitialAd::VornaInterstitialAd(HostViewController* controller, bool autoReload)
{
    AnswerSelector(ShellSelector::viewDidDisappear);
    AnswerSelector(ShellSelector::viewWillAppear);
    ObserveMainViewNotifications(this);
    _view = std::make_unique<HostInterstitialAd>(this);
    _presentController = controller;
    _autoReload = autoReload;
}

VornaInterstitialAd::~VornaInterstitialAd()
{
    StopObservingMainViewNotifications(this);
    if (_view != nullptr)
        _view->delegate = nullptr;
}

void VornaInterstitialAd::show()
{
    gInterstitialPauseState = 1;
    if (_view != nullptr)
        _view->PresentFromViewController(_presentController);
}

void VornaInterstitialAd::unloadAD()
{
    if (_view != nullptr)
        _view->delegate = nullptr;
    _view.reset();
}

void VornaInterstitialAd::reloadAD()
{
    unloadAD();
    _view = std::make_unique<HostInterstitialAd>(this);
}

void VornaInterstitialAd::InterstitialAdDidFail(HostInterstitialAd*, const std::string& localizedDescription)
{
    std::printf("ADInterstitialAd error: %s\n", localizedDescription.c_str());
    reloadAD();
}

void VornaInterstitialAd::finished()
{
    UpdateOrientationFromRootController();
    if (_autoReload)
        reloadAD();
    else
        unloadAD();
}

void VornaInterstitialAd::InterstitialAdDidUnload(HostInterstitialAd*) { finished(); }

void VornaInterstitialAd::InterstitialAdActionDidFinish(HostInterstitialAd*) { finished(); }

void VornaInterstitialAd::InterstitialAdDidLoad(HostInterstitialAd*) { VornaInterstitialWasLoaded(); }

void VornaInterstitialAd::PerformSelector(ShellSelector selector, const void*)
{
    if (selector == ShellSelector::viewDidDisappear && gInterstitialPauseState == 1)
    {
        ShellSetPlayerPause(true);
        gInterstitialPauseState = 2;
    }
    else if (selector == ShellSelector::viewWillAppear && gInterstitialPauseState == 2)
    {
        ShellSetPlayerPause(false);
        gInterstitialPauseState = 0;
    }
}
