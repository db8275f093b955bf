// The host's rewarded-video network, in place of the engine maker's video-ad service: one ad at a time is
// loaded (a later run-loop turn, after the load time), shown for its length on the monotonic clock (so the
// headless virtual clock plays it), and answered once per show with finished, skipped or failed. Answers
// are queued and taken by the caller in order (the scripts poll them once a frame). Ads are served only
// when the host has them (`SetServesAds`, or VORNA_VIDEO_ADS=1 when first asked); otherwise nothing loads
// and a show fails. Main thread only (it posts to the main run loop).
#pragma once

#include <deque>
#include <memory>
#include <string>

namespace videoads
{

// The answers, numbered as the engine maker's network numbers them.
enum class ShowResult : int
{
    Failed = 0,
    Skipped = 1,
    Finished = 2,
};

class VideoAdNetwork
{
public:
    static VideoAdNetwork& Shared();

    // Whether this host serves ads: VORNA_VIDEO_ADS=1 when first asked, unless set.
    bool ServesAds();
    void SetServesAds(bool serves);
    // The ad's length, in seconds (15 unless set; VORNA_VIDEO_AD_SECONDS when first asked).
    double AdSeconds();
    void SetAdSeconds(double seconds);
    // How long an ad takes to load, in seconds (1 unless set).
    double LoadSeconds() const { return m_LoadSeconds; }
    void SetLoadSeconds(double seconds) { m_LoadSeconds = seconds; }
    // From when into the ad the player may skip it, in seconds (5).
    double SkipAfterSeconds() const { return m_SkipAfterSeconds; }
    void SetSkipAfterSeconds(double seconds) { m_SkipAfterSeconds = seconds; }

    // Starts the network with the game's id; the first ad starts loading. A second call keeps the id.
    void Initialize(const std::string& gameId, bool testMode);
    bool Initialized() const { return m_Initialized; }
    const std::string& GameId() const { return m_GameId; }
    bool TestMode() const { return m_TestMode; }

    // An ad is loaded and none is playing.
    bool IsReady() const { return m_Initialized && m_Loaded && !m_Showing; }
    bool IsShowing() const { return m_Showing; }
    const std::string& ShowingPlacement() const { return m_Placement; }
    // Seconds the playing ad has run; 0 when none plays.
    double ShowingSeconds() const;
    int ShowCount() const { return m_ShowCount; }

    // Plays the loaded ad of a placement. Its answer is queued when it ends: finished at its length,
    // skipped by Skip, failed by Interrupt. Without a ready ad a failed answer is queued on the next turn.
    // After each show the next ad starts loading.
    void Show(const std::string& placement);
    // The player skips the playing ad: only once its skip point has passed. False when nothing was skipped.
    bool Skip();
    // Playback breaks off (the player left, the stream failed): the playing ad answers failed. False when
    // none played.
    bool Interrupt();

    // The oldest queued answer, taken; -1 when none waits.
    int TakeResult();
    size_t PendingResults() const { return m_Results.size(); }

    // Forgets everything: settings back to their defaults, no ad, no answers; posted work is dropped.
    void Reset();

private:
    void StartLoading();
    void EndShow(ShowResult result);

    bool m_ServesAdsSet = false;
    bool m_ServesAds = false;
    bool m_AdSecondsSet = false;
    double m_AdSeconds = 15.0;
    double m_LoadSeconds = 1.0;
    double m_SkipAfterSeconds = 5.0;
    bool m_Initialized = false;
    bool m_TestMode = false;
    std::string m_GameId;
    bool m_Loaded = false;
    bool m_Loading = false;
    bool m_Showing = false;
    std::string m_Placement;
    double m_ShowStart = 0.0;
    int m_ShowCount = 0;
    std::deque<int> m_Results;
    // Replaced by Reset: work posted before it finds its token gone and does nothing.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
    // Bumped when a show starts and when it ends, so the length timer of an ad that answered already (skipped,
    // broken off) does nothing: every show answers once.
    int m_ShowSerial = 0;
};

} // namespace videoads
