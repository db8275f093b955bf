// The OS objects that managed wait handles point to: one interface for waiting and signalling a mutex
// or an event.
#pragma once

#include <cstdint>

#include "libzentu/os/Sync.h"

namespace zentu::os
{

class Handle
{
public:
    Handle() = default;
    virtual ~Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Waits without a limit (interruptible); true.
    virtual bool Wait() = 0;
    // Waits up to timeoutMs (-1 none); true when the wait succeeded.
    virtual bool Wait(int32_t timeoutMs) = 0;
    // Releases a mutex once, sets an event.
    virtual void Signal() = 0;
};

class MutexHandle final : public Handle
{
public:
    explicit MutexHandle(bool initiallyOwned = false) : m_Mutex(initiallyOwned) {}
    bool Wait() override;
    bool Wait(int32_t timeoutMs) override;
    void Signal() override { m_Mutex.Unlock(); }
    Mutex& Get() { return m_Mutex; }

private:
    Mutex m_Mutex;
};

class EventHandle final : public Handle
{
public:
    EventHandle(bool manualReset, bool initiallySet) : m_Event(manualReset, initiallySet) {}
    bool Wait() override;
    bool Wait(int32_t timeoutMs) override;
    void Signal() override { m_Event.Set(); }
    Event& Get() { return m_Event; }

private:
    Event m_Event;
};

} // namespace zentu::os
