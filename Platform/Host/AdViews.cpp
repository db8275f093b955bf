// The host's ad views and its ad network switch.
//
// Rules kept: standard banners are as wide as their container, at most 1024, and 50 points high (66 from 768 wide);
// medium rectangles 300 x 250; `Tap` asks the delegate and starts the action, `FinishAction` ends it; a loaded
// interstitial presented from a controller covers its view (the controller's disappear callbacks) until `Close`;
// without a network every request fails with "The ad service is not available on this host.".
#include "Platform/Host/AdViews.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/Host/RunLoop.h"

const char* const kHostAdNetworkUnavailable = "The ad service is not available on this host.";

namespace
{

struct AdNetworkSwitch
{
    bool decided = false;
    bool available = false;
    double failureDelay = 30.0;
};

AdNetworkSwitch& Switch()
{
    static AdNetworkSwitch network;
    return network;
}

// Runs the answer on a later turn unless the requester has gone or asked again since.
void Answer(const std::shared_ptr<int>& generation, std::function<void()> answer, double delaySeconds = 0.0)
{
    const int asked = *generation;
    std::weak_ptr<int> watched = generation;
    HostRunLoop::Main().PerformAfterDelay(
        [watched, asked, answer = std::move(answer)] {
            std::shared_ptr<int> current = watched.lock();
            if (current != nullptr && *current == asked)
                answer();
        },
        delaySeconds);
}

void AnswerFailure(const std::shared_ptr<int>& generation, std::function<void()> answer)
{
    Answer(generation, std::move(answer), Switch().failureDelay);
}

} // namespace

bool HostAdNetwork::Available()
{
    AdNetworkSwitch& network = Switch();
    if (!network.decided)
    {
        const char* setting = std::getenv("VORNA_AD_NETWORK");
        network.available = setting != nullptr && std::strcmp(setting, "1") == 0;
        network.decided = true;
    }
    return network.available;
}

void HostAdNetwork::SetAvailable(bool available)
{
    Switch().decided = true;
    Switch().available = available;
}

double HostAdNetwork::FailureDelaySeconds() { return Switch().failureDelay; }

void HostAdNetwork::SetFailureDelaySeconds(double seconds) { Switch().failureDelay = seconds > 0.0 ? seconds : 0.0; }

HostAdBannerView::HostAdBannerView(int adType) : m_AdType(adType) {}

HostAdBannerView::~HostAdBannerView() { ++*m_Generation; }

HostSize HostAdBannerView::SizeThatFits(HostSize container) const
{
    if (m_AdType == kHostAdTypeMediumRectangle)
        return HostSize{300.0f, 250.0f};
    return HostSize{std::min(container.width, 1024.0f), container.width >= 768.0f ? 66.0f : 50.0f};
}

void HostAdBannerView::RequestAd()
{
    ++*m_Generation;
    if (HostAdNetwork::Available())
        Answer(m_Generation, [this] {
            m_Loaded = true;
            if (delegate != nullptr)
                delegate->BannerViewDidLoadAd(this);
        });
    else
        AnswerFailure(m_Generation, [this] {
            m_Loaded = false;
            if (delegate != nullptr)
                delegate->BannerViewDidFailToReceiveAd(this, kHostAdNetworkUnavailable);
        });
}

bool HostAdBannerView::Tap(bool leavesApplication)
{
    if (!m_Loaded || m_ActionInProgress)
        return false;
    if (delegate != nullptr && !delegate->BannerViewActionShouldBegin(this, leavesApplication))
        return false;
    m_ActionInProgress = true;
    return true;
}

void HostAdBannerView::FinishAction()
{
    if (!m_ActionInProgress)
        return;
    m_ActionInProgress = false;
    if (delegate != nullptr)
        delegate->BannerViewActionDidFinish(this);
}

HostInterstitialAd::HostInterstitialAd(HostInterstitialAdDelegate* adDelegate) : delegate(adDelegate)
{
    if (HostAdNetwork::Available())
        Answer(m_Generation, [this] {
            m_Loaded = true;
            if (delegate != nullptr)
                delegate->InterstitialAdDidLoad(this);
        });
    else
        AnswerFailure(m_Generation, [this] {
            if (delegate != nullptr)
                delegate->InterstitialAdDidFail(this, kHostAdNetworkUnavailable);
        });
}

HostInterstitialAd::~HostInterstitialAd() { ++*m_Generation; }

bool HostInterstitialAd::PresentFromViewController(HostViewController* controller)
{
    if (!m_Loaded || controller == nullptr || m_Presenter != nullptr)
        return false;
    if (delegate != nullptr && !delegate->InterstitialAdActionShouldBegin(this, false))
        return false;
    m_Presenter = controller;
    controller->ViewWillDisappear(true);
    controller->ViewDidDisappear(true);
    return true;
}

void HostInterstitialAd::Close()
{
    HostViewController* presenter = m_Presenter;
    if (presenter == nullptr)
        return;
    m_Presenter = nullptr;
    m_Loaded = false;
    presenter->ViewWillAppear(true);
    presenter->ViewDidAppear(true);
    if (delegate != nullptr)
        delegate->InterstitialAdActionDidFinish(this);
}
