// Runs the platform's HTTP transfers on the calling (main) thread until a condition holds, with a bound.
// Each turn waits for network activity, not for a fixed time.
#pragma once

#include <chrono>
#include <functional>

#include "Platform/Http/HttpConnection.h"

inline bool PumpHttpUntil(const std::function<bool()>& condition, double seconds = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        HostHttpPoll(0.05);
    }
    return true;
}
