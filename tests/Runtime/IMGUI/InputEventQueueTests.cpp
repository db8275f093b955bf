// The GUI's input event queue: ignored events are dropped, popping an empty queue leaves the event alone,
// removals from either half keep the others in order, and events past one storage block keep their own
// command names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/IMGUI/InputEventQueue.h"

namespace
{
GUIEvent EventOf(int type, float x, const char* command = nullptr)
{
    GUIEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, 0.0f);
    event.SetCommandName(command);
    return event;
}

std::vector<float> Positions(const InputEventQueue& queue)
{
    std::vector<float> xs;
    for (int i = 0; i < queue.Count(); ++i)
        xs.push_back(queue.At(i).mousePosition.x);
    return xs;
}

TEST(InputEventQueue, IgnoredEventsAreDroppedAndAnEmptyPopLeavesTheEventAlone)
{
    InputEventQueue queue;
    queue.Add(EventOf(11, 1.0f));
    EXPECT_EQ(queue.Count(), 0);
    GUIEvent out = EventOf(3, 42.0f, "keep");
    EXPECT_FALSE(queue.PopFront(out));
    EXPECT_EQ(out.type, 3);
    EXPECT_EQ(out.mousePosition.x, 42.0f);
    EXPECT_STREQ(out.commandName, "keep");
}

TEST(InputEventQueue, RemovingFromEitherHalfKeepsTheRestInOrder)
{
    struct Case
    {
        int count;
        int remove;
        std::vector<float> left;
    };
    const Case cases[] = {
        {3, 1, {0, 2}}, {3, 0, {1, 2}}, {3, 2, {0, 1}}, {6, 1, {0, 2, 3, 4, 5}}, {6, 4, {0, 1, 2, 3, 5}},
        {3, 3, {0, 1, 2}}, {3, -1, {0, 1, 2}}, // out of range: nothing removed
    };
    for (const Case& c : cases)
    {
        InputEventQueue queue;
        for (int i = 0; i < c.count; ++i)
            queue.Add(EventOf(0, float(i)));
        queue.RemoveAt(c.remove);
        EXPECT_EQ(Positions(queue), c.left) << c.count << " events, removing " << c.remove;
    }
}

TEST(InputEventQueue, TenEventsPopInOrderEachWithItsOwnCommandName)
{
    InputEventQueue queue;
    for (int i = 0; i < 10; ++i)
    {
        const std::string name = "command " + std::to_string(i);
        GUIEvent event = EventOf(4, float(i), name.c_str());
        queue.Add(event);
    }
    ASSERT_EQ(queue.Count(), 10);
    for (int i = 0; i < 10; ++i)
    {
        GUIEvent out = EventOf(0, -1.0f, "old");
        ASSERT_TRUE(queue.PopFront(out));
        EXPECT_EQ(out.mousePosition.x, float(i));
        EXPECT_EQ(std::string(out.commandName), "command " + std::to_string(i));
    }
    EXPECT_EQ(queue.Count(), 0);
    queue.Add(EventOf(1, 0.0f));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
}
} // namespace
