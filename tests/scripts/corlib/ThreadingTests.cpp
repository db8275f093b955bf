// System.Threading: Monitor's argument checks and locking, Interlocked's results, and ThreadPool's refusal
// of a null callback.
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/Thread.h"
#include "tests/scripts/corlib/CorlibFixture.h"

using namespace zentu::test;

namespace
{

class CorlibThreadingTest : public CorlibFixture
{
};

TEST_F(CorlibThreadingTest, MonitorRefusesNullAndLocksAnObject)
{
    std::function<void()> calls[] = {
        [] { Call_System_Threading_Monitor_Enter_Object(nullptr); },
        [] { Call_System_Threading_Monitor_Exit_Object(nullptr); },
        [] { Call_System_Threading_Monitor_Pulse_Object(nullptr); },
        [] { Call_System_Threading_Monitor_Wait_Object_Int32(nullptr, 0); },
        [] { Call_System_Threading_Monitor_TryEnter_Object_Int32(nullptr, 5); },
    };
    for (auto& call : calls)
    {
        std::string parameter;
        try
        {
            call();
        }
        catch (const ZentuExceptionWrapper& raised)
        {
            EXPECT_STREQ(ZentuExceptionGetClassName(raised.ex), "ArgumentNullException");
            parameter = Text(ZentuExceptionGetParamName(raised.ex));
        }
        EXPECT_EQ(parameter, "obj");
    }

    ManagedObject* lock = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    EXPECT_EQ(Raised([&] { Call_System_Threading_Monitor_Exit_Object(lock); }),
              "SynchronizationLockException: Object is not locked.");
    EXPECT_TRUE(Call_System_Threading_Monitor_TryEnter_Object(lock));
    EXPECT_TRUE(ZentuMonitorIsLocked(lock));
    EXPECT_TRUE(Call_System_Threading_Monitor_Wait_Object_Int32(lock, 0)) << "a wait of 0 re-acquires at once";
    Call_System_Threading_Monitor_Exit_Object(lock);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
}

TEST_F(CorlibThreadingTest, InterlockedOperationsAnswerTheNewOrTheOldValue)
{
    int32_t i = 5;
    EXPECT_EQ(Call_System_Threading_Interlocked_Increment_Int32Ref(&i), 6);
    EXPECT_EQ(Call_System_Threading_Interlocked_Decrement_Int32Ref(&i), 5);
    EXPECT_EQ(Call_System_Threading_Interlocked_Add_Int32Ref_Int32(&i, -7), -2);
    EXPECT_EQ(Call_System_Threading_Interlocked_Exchange_Int32Ref_Int32(&i, 9), -2);
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_Int32Ref_Int32_Int32(&i, 1, 8), 9) << "no match";
    EXPECT_EQ(i, 9);
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_Int32Ref_Int32_Int32(&i, 1, 9), 9);
    EXPECT_EQ(i, 1);
    int32_t top = INT32_MAX;
    EXPECT_EQ(Call_System_Threading_Interlocked_Increment_Int32Ref(&top), INT32_MIN) << "wraps as the managed add";

    int64_t l = int64_t{1} << 40;
    EXPECT_EQ(Call_System_Threading_Interlocked_Add_Int64Ref_Int64(&l, 1), (int64_t{1} << 40) + 1);
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_Int64Ref_Int64_Int64(&l, 3, (int64_t{1} << 40) + 1),
              (int64_t{1} << 40) + 1);
    EXPECT_EQ(l, 3);

    ManagedObject* a = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ManagedObject* b = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ManagedObject* slot = a;
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_ObjectRef_Object_Object(&slot, b, nullptr), a);
    EXPECT_EQ(slot, a);
    EXPECT_EQ(Call_System_Threading_Interlocked_Exchange_ObjectRef_Object(&slot, b), a);
    EXPECT_EQ(slot, b);
    EXPECT_EQ(Raised([] { Call_System_Threading_Interlocked_Increment_Int32Ref(nullptr); })
                  .rfind("NullReferenceException", 0),
              0u);
}

TEST_F(CorlibThreadingTest, InterlockedIncrementFromManyThreadsLosesNothing)
{
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                    Call_System_Threading_Interlocked_Increment_Int64Ref(&counter);
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}

TEST_F(CorlibThreadingTest, QueueUserWorkItemRefusesANullCallback)
{
    EXPECT_EQ(Raised([] { Call_System_Threading_ThreadPool_QueueUserWorkItem_System_Threading_WaitCallback(nullptr); })
                  .rfind("ArgumentNullException", 0),
              0u);
}

} // namespace
