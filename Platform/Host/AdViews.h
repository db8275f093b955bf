// Ad views of this host: a banner view placed among the views and a full-screen interstitial, served by
// the host's ad network. The network serves ads only when the host has one (`HostAdNetwork`; the setting
// VORNA_AD_NETWORK=1 turns it on for a session); otherwise every request fails with
// kHostAdNetworkUnavailable. Loads arrive on a later main run-loop turn; failures after the network's
// time-out (30 seconds unless set), so a requester that asks again at once on failure (the interstitial
// wrapper does) asks at a network's pace, not on every turn. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/Host/View.h"

extern const char* const kHostAdNetworkUnavailable;

struct HostAdNetwork
{
    // Whether ads are served: VORNA_AD_NETWORK=1 when first asked, unless set.
    static bool Available();
    static void SetAvailable(bool available);
    static double FailureDelaySeconds();
    static void SetFailureDelaySeconds(double seconds);
};

// Ad types: the standard banner and the medium rectangle.
constexpr int kHostAdTypeBanner = 0;
constexpr int kHostAdTypeMediumRectangle = 1;

class HostAdBannerView;

class HostAdBannerViewDelegate
{
public:
    virtual ~HostAdBannerViewDelegate() = default;
    // The player tapped the ad; answering false cancels its action.
    virtual bool BannerViewActionShouldBegin(HostAdBannerView* banner, bool willLeaveApplication) { return true; }
    virtual void BannerViewActionDidFinish(HostAdBannerView* banner) {}
    virtual void BannerViewDidLoadAd(HostAdBannerView* banner) {}
    virtual void BannerViewDidFailToReceiveAd(HostAdBannerView* banner, const std::string& localizedDescription) {}
};

class HostAdBannerView : public HostView
{
public:
    explicit HostAdBannerView(int adType = kHostAdTypeBanner);
    ~HostAdBannerView() override;

    int AdType() const { return m_AdType; }
    HostAdBannerViewDelegate* delegate = nullptr;
    // The size the ad takes in a container of the given size: a standard banner the container's width
    // (at most 1024) and 50 points (66 on a container 768 or more wide); a medium rectangle 300 x 250.
    HostSize SizeThatFits(HostSize container) const;
    bool BannerLoaded() const { return m_Loaded; }

    // Asks the network for an ad; the answer comes on a later run-loop turn.
    void RequestAd();
    // The player taps a loaded ad: the delegate decides; a begun action runs until FinishAction. False
    // when nothing began.
    bool Tap(bool leavesApplication);
    void FinishAction();
    bool ActionInProgress() const { return m_ActionInProgress; }

private:
    int m_AdType;
    bool m_Loaded = false;
    bool m_ActionInProgress = false;
    // Bumped by destruction and each request, so a late answer to an earlier request is dropped.
    std::shared_ptr<int> m_Generation = std::make_shared<int>(0);
};

class HostInterstitialAd;

class HostInterstitialAdDelegate
{
public:
    virtual ~HostInterstitialAdDelegate() = default;
    virtual bool InterstitialAdActionShouldBegin(HostInterstitialAd* ad, bool willLeaveApplication) { return true; }
    virtual void InterstitialAdDidFail(HostInterstitialAd* ad, const std::string& localizedDescription) {}
    virtual void InterstitialAdDidUnload(HostInterstitialAd* ad) {}
    virtual void InterstitialAdActionDidFinish(HostInterstitialAd* ad) {}
    virtual void InterstitialAdDidLoad(HostInterstitialAd* ad) {}
};

// A full-screen ad. It asks the network for its ad when made (the delegate is set right after, before the
// answer's turn). Presenting a loaded ad covers the controller's view (its disappear callbacks); closing
// it uncovers the view (its appear callbacks) and finishes the action.
class HostInterstitialAd
{
public:
    explicit HostInterstitialAd(HostInterstitialAdDelegate* delegate);
    ~HostInterstitialAd();
    HostInterstitialAd(const HostInterstitialAd&) = delete;
    HostInterstitialAd& operator=(const HostInterstitialAd&) = delete;

    HostInterstitialAdDelegate* delegate = nullptr;
    bool Loaded() const { return m_Loaded; }
    // False (nothing shown) for an ad that has not loaded.
    bool PresentFromViewController(HostViewController* controller);
    bool OnScreen() const { return m_Presenter != nullptr; }
    // The player closes the ad on show.
    void Close();

private:
    bool m_Loaded = false;
    HostViewController* m_Presenter = nullptr;
    std::shared_ptr<int> m_Generation = std::make_shared<int>(0);
};
