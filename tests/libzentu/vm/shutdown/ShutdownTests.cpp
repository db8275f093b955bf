// The runtime's shut-down: the timer scheduler, the pool threads and the finalizer thread end (seen in the
// process's own thread list), later work starts no thread, and a second shut-down does nothing.
#include <atomic>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/ThreadPool.h"
#include "tests/libzentu/vm/StartedRuntime.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/FreshProcess.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

std::atomic<int> g_Runs{0};
ZentuMethod g_Record;

void OnTick(ManagedObject*, const ZentuMethod*) { g_Runs.fetch_add(1); }

System_Threading_TimerCallback_t* NewCallback()
{
    auto* callback = reinterpret_cast<System_Threading_TimerCallback_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_TimerCallback)));
    System_Threading_TimerCallback_ctor_Object_IntPtr(callback, nullptr, zentu::test::DelegateTarget(g_Record, OnTick),
                                                      nullptr);
    return callback;
}

// The names of the process's threads as the kernel keeps them (at most 15 bytes).
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return names;
    while (dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name))
            names.push_back(name);
    }
    closedir(tasks);
    return names;
}

int CountThreadsNamed(const std::string& prefix)
{
    int count = 0;
    for (const std::string& name : ThreadNames())
        count += name.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

TEST(RuntimeShutdownTest, StopsTheTimerPoolAndFinalizerThreadsAndStartsNoneAfterwards)
{
    // The shut-down is final for the process.
    if (!InFreshProcess())
        return;
    zentu::test::StartRuntimeOnFixture();
    // A periodic timer keeps the scheduler and a worker busy until the shut-down.
    auto* timer =
        reinterpret_cast<System_Threading_Timer_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Timer)));
    Call_System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(timer, NewCallback(), nullptr, 0,
                                                                                       2);
    ASSERT_TRUE(WaitUntil([] { return g_Runs.load() >= 3; }));
    // At least: a thread the scheduler starts carries its creator's name until it names itself.
    ASSERT_GE(CountThreadsNamed("Timer Scheduler"), 1);
    ASSERT_GE(CountThreadsNamed("GC Finalizer"), 1);
    ASSERT_GE(CountThreadsNamed("Worker Pool Thr"), 1);

    EXPECT_TRUE(ZentuRuntimeShutdown(5000));
    EXPECT_EQ(ZentuThreadPoolGetThreadCount(ZentuThreadPoolGetWorkerPool()), 0);
    // Each thread is done with the runtime when the stop returns; the kernel lists it until it has exited.
    for (const char* name : {"Timer Scheduler", "GC Finalizer", "Worker Pool Thr"})
        EXPECT_TRUE(WaitUntil([&] { return CountThreadsNamed(name) == 0; })) << name;

    // Nothing runs work any more: queueing starts no thread, and no callback ran after the stop.
    const int runs = g_Runs.load();
    ZentuThreadPoolQueueUserWorkItem(reinterpret_cast<ManagedObject*>(NewCallback()), nullptr);
    EXPECT_EQ(CountThreadsNamed("Worker Pool Thr"), 0);
    EXPECT_EQ(ZentuThreadPoolGetThreadCount(ZentuThreadPoolGetWorkerPool()), 0);
    EXPECT_EQ(g_Runs.load(), runs);
    // A second shut-down has nothing left to stop.
    EXPECT_TRUE(ZentuRuntimeShutdown(5000));
}

} // namespace
