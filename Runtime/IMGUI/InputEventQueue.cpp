// The GUI's input event queue.
//
// Rules kept: `InputEventQueue::RemoveAt` refuses positions outside the queue instead of erasing past its end.
#include "Runtime/IMGUI/InputEventQueue.h"

void InputEventQueue::Add(const GUIEvent& event)
{
    if (event.type == kGUIEventIgnore)
        return;
    m_Events.push_back(event);
}

bool InputEventQueue::PopFront(GUIEvent& event)
{
    if (m_Events.empty())
        return false;
    event = m_Events.front();
    m_Events.pop_front();
    return true;
}

void InputEventQueue::RemoveAt(int position)
{
    // A position from a script or a stale count is refused rather than erasing past the end.
    if (position < 0 || position >= Count())
        return;
    m_Events.erase(m_Events.begin() + position);
}

InputEventQueue& GetInputEventQueue()
{
    static InputEventQueue queue;
    return queue;
}
