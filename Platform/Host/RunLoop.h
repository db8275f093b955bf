// The main run loop: work performed after a delay and blocks posted to the main queue.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Blocks may be posted from any thread; they run on the main thread when the back end drains the loop.
class HostRunLoop
{
public:
    static HostRunLoop& Main();

    // Runs `work` on a later turn once `delaySeconds` of monotonic time have passed (0: the next turn).
    void PerformAfterDelay(std::function<void()> work, double delaySeconds);
    // Appends a block to the main queue (first in, first out).
    void DispatchAsync(std::function<void()> block);

    // One turn: due delayed work, then the blocks queued before the turn began, in order.
    // Answers the number of items run.
    int RunOnce();
    // Turns until nothing is due (bounded, so work that keeps re-posting itself cannot spin forever).
    int Drain(int maxTurns = 64);
    bool HasPendingWork() const;
    void Clear();

private:
    struct Delayed
    {
        double dueTime;
        unsigned long serial;
        std::function<void()> work;
    };
    mutable std::mutex m_Mutex;
    std::vector<Delayed> m_Delayed;
    std::vector<std::function<void()>> m_Queue;
    unsigned long m_Serial = 0;
};
