// The host's rewarded-video network: loading, playing on the monotonic clock, skip and break-off, and the
// queue of answers.
#include "Platform/VideoAds/VideoAdNetwork.h"

#include <cstdlib>
#include <cstring>

#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/NumberText/NumberText.h"

namespace videoads
{

VideoAdNetwork& VideoAdNetwork::Shared()
{
    static VideoAdNetwork network;
    return network;
}

bool VideoAdNetwork::ServesAds()
{
    if (!m_ServesAdsSet)
    {
        const char* setting = std::getenv("VORNA_VIDEO_ADS");
        m_ServesAds = setting != nullptr && std::strcmp(setting, "1") == 0;
        m_ServesAdsSet = true;
    }
    return m_ServesAds;
}

void VideoAdNetwork::SetServesAds(bool serves)
{
    m_ServesAds = serves;
    m_ServesAdsSet = true;
    if (serves && m_Initialized && !m_Loaded && !m_Showing)
        StartLoading();
}

double VideoAdNetwork::AdSeconds()
{
    if (!m_AdSecondsSet)
    {
        m_AdSecondsSet = true;
        if (const char* setting = std::getenv("VORNA_VIDEO_AD_SECONDS"))
        {
            char* end = nullptr;
            const double seconds = CLocaleStrtod(setting, &end);
            // A setting that is not a plain number of seconds in (0, 3600) keeps the default.
            if (end != setting && *end == '\0' && seconds > 0.0 && seconds < 3600.0)
                m_AdSeconds = seconds;
        }
    }
    return m_AdSeconds;
}

void VideoAdNetwork::SetAdSeconds(double seconds)
{
    m_AdSeconds = seconds;
    m_AdSecondsSet = true;
}

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode)
{
    if (!m_Initialized)
    {
        m_GameId = gameId;
        m_TestMode = testMode;
        m_Initialized = true;
    }
    if (!m_Loaded && !m_Showing)
        StartLoading();
}

double VideoAdNetwork::ShowingSeconds() const { return m_Showing ? GetMonotonicSeconds() - m_ShowStart : 0.0; }

void VideoAdNetwork::StartLoading()
{
    if (m_Loading || !ServesAds())
        return;
    m_Loading = true;
    std::weak_ptr<int> life = m_Life;
    HostRunLoop::Main().PerformAfterDelay(
        [this, life] {
            if (life.expired())
                return;
            m_Loading = false;
            if (ServesAds())
                m_Loaded = true;
        },
        m_LoadSeconds);
}

void VideoAdNetwork::Show(const std::string& placement)
{
    ++m_ShowCount;
    if (!IsReady())
    {
        // Answered on a later turn, as the network answers: a caller never hears back inside its own call.
        std::weak_ptr<int> life = m_Life;
        HostRunLoop::Main().PerformAfterDelay(
            [this, life] {
                if (!life.expired())
                    m_Results.push_back(static_cast<int>(ShowResult::Failed));
            },
            0.0);
        return;
    }
    m_Loaded = false;
    m_Showing = true;
    m_Placement = placement;
    m_ShowStart = GetMonotonicSeconds();
    const int serial = ++m_ShowSerial;
    std::weak_ptr<int> life = m_Life;
    HostRunLoop::Main().PerformAfterDelay(
        [this, life, serial] {
            // An ad that was skipped or broke off has answered already; so has one of a reset network.
            if (!life.expired() && m_Showing && m_ShowSerial == serial)
                EndShow(ShowResult::Finished);
        },
        AdSeconds());
}

void VideoAdNetwork::EndShow(ShowResult result)
{
    ++m_ShowSerial;
    m_Showing = false;
    m_Placement.clear();
    m_Results.push_back(static_cast<int>(result));
    StartLoading();
}

bool VideoAdNetwork::Skip()
{
    if (!m_Showing || ShowingSeconds() < m_SkipAfterSeconds)
        return false;
    EndShow(ShowResult::Skipped);
    return true;
}

bool VideoAdNetwork::Interrupt()
{
    if (!m_Showing)
        return false;
    EndShow(ShowResult::Failed);
    return true;
}

int VideoAdNetwork::TakeResult()
{
    if (m_Results.empty())
        return -1;
    const int result = m_Results.front();
    m_Results.pop_front();
    return result;
}

// A fresh network: its new life token leaves the old one's posted work without a live token.
void VideoAdNetwork::Reset() { *this = VideoAdNetwork(); }

} // namespace videoads
