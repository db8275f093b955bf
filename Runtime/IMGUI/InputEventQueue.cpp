// The GUI's input event queue.
#include "Runtime/IMGUI/InputEventQueue.h"

bool InputEventQueue::GetNextEvent(GUIEvent& event)
{
    if (m_Events.empty())
        return false;
    event = m_Events.front();
    m_Events.pop_front();
    return true;
}

InputEventQueue& GetInputEventQueue()
{
    static InputEventQueue queue;
    return queue;
}
