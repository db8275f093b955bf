// Display links and the screen-refresh fan-out.
#include "Platform/Host/DisplayLink.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<HostDisplayLink*>& Links()
{
    static std::vector<HostDisplayLink*> links;
    return links;
}
}

HostDisplayLink::HostDisplayLink(std::function<void(HostDisplayLink*)> target) : m_Target(std::move(target)) {}

HostDisplayLink::~HostDisplayLink() { Invalidate(); }

void HostDisplayLink::AddToRunLoop()
{
    if (!m_Added)
        Links().push_back(this);
    m_Added = true;
}

void HostDisplayLink::Invalidate()
{
    std::erase(Links(), this);
    m_Added = false;
}

void HostDisplayLink::Refresh(double timestamp)
{
    // A paused link does not count refreshes: it fires on the interval-th refresh after it resumes.
    if (paused)
        return;
    const int interval = frameInterval < 1 ? 1 : frameInterval;
    if (++m_Refreshes % interval != 0)
        return;
    m_Timestamp = timestamp;
    ++m_FireCount;
    if (m_Target)
        m_Target(this);
}

void HostDisplayLink::ScreenRefresh(double timestamp)
{
    // Copy: a target may add or invalidate links.
    std::vector<HostDisplayLink*> links = Links();
    for (HostDisplayLink* link : links)
        if (std::find(Links().begin(), Links().end(), link) != Links().end())
            link->Refresh(timestamp);
}

int HostDisplayLink::ActiveLinkCount() { return (int)Links().size(); }
