// Start-up and shut-down callbacks of engine source units that own global state: registered from
// static initialisers, run once by the player start-up (sorted by order) and clean-up (in reverse).
#pragma once

#include <cstdint>

using InitCallbackFunction = void (*)();

// A fixed-room list of (order, initialisation, clean-up) entries. Main thread only.
class InitCallbackList
{
public:
    // Holds at most this many entries; the engine registers 25.
    static constexpr int kCapacity = 40;

    constexpr InitCallbackList() = default;

    // Appends an entry (either callback may be null). Returns false, with an error, when full.
    bool Register(InitCallbackFunction init, InitCallbackFunction cleanup, int32_t order);
    // Sorts by ascending order (equal orders in no defined order) and calls each initialisation
    // callback; entries appended by a callback run in the same pass.
    void RunInit();
    // Calls each clean-up callback from the last entry back to the first, in the order RunInit left.
    void RunCleanup();
    int Count() const { return m_Count; }

private:
    struct Entry
    {
        int32_t order = 0;
        InitCallbackFunction init = nullptr;
        InitCallbackFunction cleanup = nullptr;
    };
    Entry m_Entries[kCapacity] = {};
    int32_t m_Count = 0;
};

// The engine's list: called from static initialisers.
bool RegisterInitAndCleanupCallbacks(InitCallbackFunction init, InitCallbackFunction cleanup, int32_t order);
// Called once by the player start-up.
void RunInitCallbacks();
// Called once by the player clean-up.
void RunCleanupCallbacks();
