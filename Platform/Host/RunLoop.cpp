// Main run loop and main queue of the host.
//
// Rules kept: `PerformAfterDelay` with 0 s runs on the next turn; any thread may post to `DispatchAsync`; a turn
// reads the clock only when delayed work waits.
#include "Platform/Host/RunLoop.h"

#include <algorithm>

#include "Platform/Host/SystemInfo.h"

HostRunLoop& HostRunLoop::Main()
{
    // Never destroyed: a worker that finishes while the process exits (a movie asset's loader) still hands
    // its result to the main queue, and a destroyed queue would be written then.
    static HostRunLoop* const loop = new HostRunLoop;
    return *loop;
}

void HostRunLoop::PerformAfterDelay(std::function<void()> work, double delaySeconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delayed.push_back(
        Delayed{GetMonotonicSeconds() + (delaySeconds > 0.0 ? delaySeconds : 0.0), m_Serial++, std::move(work)});
}

void HostRunLoop::DispatchAsync(std::function<void()> block)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queue.push_back(std::move(block));
}

int HostRunLoop::RunOnce()
{
    std::vector<Delayed> due;
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The clock is read only when there is delayed work to compare with it (most turns have none).
        if (!m_Delayed.empty())
        {
            const double now = GetMonotonicSeconds();
            auto split = std::stable_partition(m_Delayed.begin(), m_Delayed.end(),
                                               [now](const Delayed& d) { return d.dueTime > now; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(m_Delayed.end()));
            m_Delayed.erase(split, m_Delayed.end());
        }
        blocks.swap(m_Queue);
    }
    std::sort(due.begin(), due.end(),
              [](const Delayed& a, const Delayed& b)
              { return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.serial < b.serial; });
    for (Delayed& d : due)
        d.work();
    for (auto& block : blocks)
        block();
    return (int)(due.size() + blocks.size());
}

int HostRunLoop::Drain(int maxTurns)
{
    int total = 0;
    for (int turn = 0; turn < maxTurns; ++turn)
    {
        const int ran = RunOnce();
        total += ran;
        if (ran == 0)
            break;
    }
    return total;
}

bool HostRunLoop::HasPendingWork() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return !m_Delayed.empty() || !m_Queue.empty();
}

void HostRunLoop::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delayed.clear();
    m_Queue.clear();
}
