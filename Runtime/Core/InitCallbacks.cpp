// The start-up and shut-down callback list and the engine's one instance of it.
//
// Rules kept: `RegisterInitAndCleanupCallbacks` refuses (with an error) a registration past the 40 entries.
#include "Runtime/Core/InitCallbacks.h"

#include <algorithm>

#include "Runtime/Log/Log.h"

namespace
{
// Constant-initialised, so registration from any static initialiser finds it ready.
constinit InitCallbackList gEngineInitCallbacks;
} // namespace

// The list has fixed room; a registration past it is refused instead of writing beyond the array.
bool InitCallbackList::Register(InitCallbackFunction init, InitCallbackFunction cleanup, int32_t order)
{
    if (m_Count >= kCapacity)
    {
        ErrorString("Too many start-up and shut-down callbacks registered; the callback list is full.");
        return false;
    }
    m_Entries[m_Count++] = Entry{order, init, cleanup};
    return true;
}

void InitCallbackList::RunInit()
{
    if (m_Count == 0)
        return;
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The count is read again after each call: an entry appended by a callback runs in this pass.
    for (int32_t i = 0; i < m_Count; ++i)
    {
        if (m_Entries[i].init != nullptr)
            m_Entries[i].init();
    }
}

void InitCallbackList::RunCleanup()
{
    for (int32_t i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup();
    }
}

bool RegisterInitAndCleanupCallbacks(InitCallbackFunction init, InitCallbackFunction cleanup, int32_t order)
{
    return gEngineInitCallbacks.Register(init, cleanup, order);
}

void RunInitCallbacks() { gEngineInitCallbacks.RunInit(); }

void RunCleanupCallbacks() { gEngineInitCallbacks.RunCleanup(); }
