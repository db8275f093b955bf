// System.Collections.Generic.Stack<T> and Queue<T>: order, growth, and the empty errors.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_stack_queue_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

// Feeds the same numbers to a stack and a queue and compares the order in which they come out.
// Neither object has a constructor called on it, so the first Push and Enqueue must work from the
// state ZentuObjectNew leaves.
TEST_F(CorlibTest, StackAndQueueOrderGrowthAndEmptyErrors)
{
    auto* stack = reinterpret_cast<System_Collections_Generic_Stack_1_Int32_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Stack_1_Int32)));
    auto* queue = reinterpret_cast<System_Collections_Generic_Queue_1_Int32_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1_Int32)));
    std::vector<int32_t> popped, dequeued;
    // Interleaved so the queue's ring wraps before it grows.
    for (int32_t i = 0; i < 30; ++i)
    {
        System_Collections_Generic_Stack_1_Int32_Push_T(stack, i, nullptr);
        System_Collections_Generic_Queue_1_Int32_Enqueue_T(queue, i, nullptr);
        // One element is removed from each after every third addition: 30 added and 10 removed
        // leaves 20. The stack gives up 2, 5, 8 and so on up to 29, while the queue gives up 0 to
        // 9.
        if (i % 3 == 2)
        {
            popped.push_back(System_Collections_Generic_Stack_1_Int32_Pop(stack, nullptr));
            dequeued.push_back(System_Collections_Generic_Queue_1_Int32_Dequeue(queue, nullptr));
        }
    }
    EXPECT_EQ(System_Collections_Generic_Stack_1_Int32_get_Count(stack, nullptr), 20);
    EXPECT_EQ(System_Collections_Generic_Queue_1_Int32_get_Count(queue, nullptr), 20);
    EXPECT_EQ(popped.front(), 2);
    EXPECT_EQ(dequeued, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(System_Collections_Generic_Stack_1_Int32_Peek(stack, nullptr), 28); // 29 was popped last
    EXPECT_EQ(System_Collections_Generic_Queue_1_Int32_Peek(queue, nullptr), 10);
    // 29 is the newest entry and 3 was already dequeued, so the search has to cover the live
    // elements across a wrap and skip removed ones.
    EXPECT_TRUE(System_Collections_Generic_Queue_1_Int32_Contains_T(queue, 29, nullptr));
    EXPECT_FALSE(System_Collections_Generic_Queue_1_Int32_Contains_T(queue, 3, nullptr));
    EXPECT_TRUE(System_Collections_Generic_Stack_1_Int32_Contains_T(stack, 0, nullptr));
    std::vector<int32_t> rest;
    while (System_Collections_Generic_Queue_1_Int32_get_Count(queue, nullptr) > 0)
        rest.push_back(System_Collections_Generic_Queue_1_Int32_Dequeue(queue, nullptr));
    // 10 to 29 should remain. The size together with the strict rise checked below catches lost,
    // repeated or reordered elements.
    ASSERT_EQ(rest.size(), 20u);
    for (size_t i = 1; i < rest.size(); ++i)
        EXPECT_LT(rest[i - 1], rest[i]);

    System_Collections_Generic_Stack_1_Int32_Clear(stack, nullptr);
    // Returns the message of the exception, or an empty text when nothing is thrown, so a missing
    // exception fails the comparison.
    auto message = [](auto f) -> std::string
    {
        try
        {
            f();
        }
        catch (const ZentuExceptionWrapper& wrapper)
        {
            return Text(reinterpret_cast<ZentuException*>(wrapper.ex)->message);
        }
        return "";
    };
    // Clear has emptied the stack, and the draining loop above has emptied the queue.
    EXPECT_EQ(message([&] { System_Collections_Generic_Stack_1_Int32_Pop(stack, nullptr); }), "Stack empty.");
    EXPECT_EQ(message([&] { System_Collections_Generic_Queue_1_Int32_Peek(queue, nullptr); }), "Queue empty.");

    // The shared reference form keeps strings alive across a collection and compares with Equals.
    auto* strings = reinterpret_cast<System_Collections_Generic_Queue_1_Object_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Collections_Generic_Queue_1_Object)));
    // The test keeps no pointer to these nine strings, so the collection below has to find them
    // through the queue.
    for (int i = 0; i < 9; ++i)
        System_Collections_Generic_Queue_1_Object_Enqueue_T(
            strings, reinterpret_cast<ManagedObject*>(S(std::to_string(i).c_str())), nullptr);
    ZentuGcCollect();
    // The searched string comes from a second S call, so the test does not pass the pointer it
    // enqueued.
    EXPECT_TRUE(System_Collections_Generic_Queue_1_Object_Contains_T(strings, reinterpret_cast<ManagedObject*>(S("8")),
                                                                     nullptr));
    EXPECT_EQ(
        Text(reinterpret_cast<ManagedString*>(System_Collections_Generic_Queue_1_Object_Dequeue(strings, nullptr))),
        "0");
}

} // namespace

} // namespace

} // namespace corlib_stack_queue_tests
