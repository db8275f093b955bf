// The queue of input events waiting for the immediate-mode GUI: the shell's touch glue adds them during the
// frame's input step, the GUI manager takes the ones it uses, scripts pop the rest, and the player loop
// empties it after rendering. Each element is an owned copy (its command name duplicated). Main thread only.
#pragma once

#include <cstddef>
#include <deque>

#include "Runtime/IMGUI/GUIEvent.h"

class InputEventQueue
{
public:
    // Appends a copy; an event of type 11 (ignore) is dropped.
    void Add(const GUIEvent& event);
    // Copies the oldest event into `event` and removes it; false (event untouched) when the queue is empty.
    bool PopFront(GUIEvent& event);
    int Count() const { return static_cast<int>(m_Events.size()); }
    // Positions are 0-based from the oldest event, valid for 0 to Count() - 1.
    GUIEvent& At(int position) { return m_Events[static_cast<size_t>(position)]; }
    const GUIEvent& At(int position) const { return m_Events[static_cast<size_t>(position)]; }
    // Removes one event; the later events move one position forward. Out-of-range positions do nothing.
    void RemoveAt(int position);
    void Clear() { m_Events.clear(); }

private:
    std::deque<GUIEvent> m_Events;
};

// The process's one queue.
InputEventQueue& GetInputEventQueue();
