// The queue of input events waiting for the immediate-mode GUI: the shell's touch and keyboard glue queues
// them between frames, the GUI takes them in arrival order. Main thread only.
#pragma once

#include <deque>

#include "Runtime/IMGUI/GUIEvent.h"

class InputEventQueue
{
public:
    void QueueEvent(const GUIEvent& event) { m_Events.push_back(event); }
    // The oldest event; false when none waits.
    bool GetNextEvent(GUIEvent& event);
    int GetEventCount() const { return (int)m_Events.size(); }
    void Clear() { m_Events.clear(); }

private:
    std::deque<GUIEvent> m_Events;
};

// The process's one queue.
InputEventQueue& GetInputEventQueue();
