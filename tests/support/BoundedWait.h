// Bounded waits for thread tests: poll a condition with a deadline, or run work that must finish in time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

// Polls `condition` every millisecond; false when it did not hold within `seconds`.
inline bool WaitUntil(const std::function<bool()>& condition, double seconds = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Work running on its own thread whose completion can be awaited with a bound.
class BoundedTask
{
public:
    explicit BoundedTask(std::function<void()> work)
    {
        std::packaged_task<void()> task(std::move(work));
        m_Done = task.get_future();
        m_Thread = std::thread(std::move(task));
    }
    ~BoundedTask() { Finish(30.0); }

    bool IsDone() const { return m_Done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    // Joins the work. Work still blocked after `seconds` cannot be recovered: the test program stops
    // with a message instead of hanging.
    void Finish(double seconds = 30.0)
    {
        if (!m_Thread.joinable())
            return;
        if (m_Done.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready)
        {
            fprintf(stderr, "A test thread did not finish within %.1f seconds; stopping.\n", seconds);
            fflush(stderr);
            std::_Exit(1);
        }
        m_Thread.join();
    }

private:
    std::future<void> m_Done;
    std::thread m_Thread;
};

// Runs `work` on a helper thread and waits for it at most `seconds`.
inline void RunWithin(double seconds, std::function<void()> work)
{
    BoundedTask task(std::move(work));
    task.Finish(seconds);
}
