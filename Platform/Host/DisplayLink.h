// The display link: calls its target every `frameInterval` screen refreshes unless paused.
#pragma once

#include <functional>

// Main thread only. The back end drives refreshes; a link fires only once added to the run loop.
class HostDisplayLink
{
public:
    explicit HostDisplayLink(std::function<void(HostDisplayLink*)> target);
    ~HostDisplayLink();
    HostDisplayLink(const HostDisplayLink&) = delete;
    HostDisplayLink& operator=(const HostDisplayLink&) = delete;

    // At least 1.
    int frameInterval = 1;
    bool paused = false;

    void AddToRunLoop();
    void Invalidate();
    // Monotonic seconds of the refresh that fired the link last.
    double Timestamp() const { return m_Timestamp; }
    long FireCount() const { return m_FireCount; }

    // Called by the back end once per screen refresh, for every link added to the run loop.
    static void ScreenRefresh(double timestamp);
    static int ActiveLinkCount();

private:
    void Refresh(double timestamp);
    std::function<void(HostDisplayLink*)> m_Target;
    long m_Refreshes = 0;
    long m_FireCount = 0;
    double m_Timestamp = 0.0;
    bool m_Added = false;
};
