// The ad wrappers: a banner placed on a parent view by a layout code and hidden while the interface
// rotates, and a full-screen interstitial presented from a view controller and loaded again when asked.
// While the player is inside an ad the engine is paused. Their events reach the scripts through the
// pending application events (banner clicked, banner loaded, interstitial loaded). Main thread only.
#pragma once

#include <memory>

#include "Classes/PluginBase/LifeCycleListener.h"
#include "Platform/Host/AdViews.h"

// Registers the object for each main-view notification whose selector it answers (viewDidDisappear,
// viewWillDisappear, viewDidAppear, viewWillAppear); the notification goes to PerformSelector.
void ObserveMainViewNotifications(ShellObject* object);
void StopObservingMainViewNotifications(ShellObject* object);

// Banner layout codes: -1 manual; otherwise bits 0-1 the vertical place (0 top, 1 bottom, 2 centre,
// 3 manual y) and, for a medium rectangle, bits 2-3 the horizontal place (0 left, 1 right, 2 centre,
// 3 manual x). A standard banner keeps only bit 0 and is always centred horizontally.
class VornaADBanner : public HostAdBannerViewDelegate
{
public:
    VornaADBanner(HostView* parent, int layout, int adType = kHostAdTypeBanner);
    ~VornaADBanner() override;
    VornaADBanner(const VornaADBanner&) = delete;
    VornaADBanner& operator=(const VornaADBanner&) = delete;

    HostAdBannerView* view() const { return _view.get(); }
    bool adVisible() const { return _showingBanner; }
    void layoutBanner(int layout);
    void positionForUserLayout(HostPoint center);
    void showBanner(bool show);

    bool BannerViewActionShouldBegin(HostAdBannerView* banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(HostAdBannerView* banner) override;
    void BannerViewDidLoadAd(HostAdBannerView* banner) override;
    void BannerViewDidFailToReceiveAd(HostAdBannerView* banner, const std::string& localizedDescription) override;

private:
    bool IsRectangle() const { return _view->AdType() == kHostAdTypeMediumRectangle; }
    float layoutXImpl(HostView* parent) const;
    float layoutYImpl(HostView* parent) const;
    void layoutBannerImpl();
    void orientBannerImpl(int orientation) {}

    std::unique_ptr<HostAdBannerView> _view;
    HostPoint _userLayoutCenter{};
    int _bannerLayout = 0;
    bool _showingBanner = false;
};

// 0 idle, 1 shown, 2 the engine paused by the interstitial.
int InterstitialPauseState();
void ResetInterstitialPauseStateForTesting();

class VornaInterstitialAd : public ShellObject, public HostInterstitialAdDelegate
{
public:
    // The controller is not owned.
    VornaInterstitialAd(HostViewController* controller, bool autoReload);
    ~VornaInterstitialAd() override;
    VornaInterstitialAd(const VornaInterstitialAd&) = delete;
    VornaInterstitialAd& operator=(const VornaInterstitialAd&) = delete;

    HostInterstitialAd* view() const { return _view.get(); }
    void show();
    void unloadAD();
    void reloadAD();

    bool InterstitialAdActionShouldBegin(HostInterstitialAd* ad, bool willLeaveApplication) override { return true; }
    void InterstitialAdDidFail(HostInterstitialAd* ad, const std::string& localizedDescription) override;
    void InterstitialAdDidUnload(HostInterstitialAd* ad) override;
    void InterstitialAdActionDidFinish(HostInterstitialAd* ad) override;
    void InterstitialAdDidLoad(HostInterstitialAd* ad) override;
    void PerformSelector(ShellSelector selector, const void* argument) override;

private:
    void finished();

    std::unique_ptr<HostInterstitialAd> _view;
    HostViewController* _presentController = nullptr;
    bool _autoReload = false;
};
