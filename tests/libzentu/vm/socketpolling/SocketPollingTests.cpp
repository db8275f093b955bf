// The socket polling thread on a started runtime: a polled receive waits in the poll until its socket
// has data, a send whose socket is writable runs at once, a call whose socket handle is unknown runs at
// once, and the thread stops on request. The calls then run on the async I/O pool.
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/os/Socket.h"
#include "libzentu/os/Sync.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "libzentu/vm/ThreadPool.h"
#include "tests/libzentu/vm/StartedRuntime.h"
#include "tests/support/FreshProcess.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

ZentuMethod g_Reader;
ZentuMethod g_ReceiveDone;
ZentuMethod g_SendDone;
zentu::os::Event g_ReceiveRan{true, false};
zentu::os::Event g_SendRan{true, false};
std::string g_ReaderThread; // written before the result is published

// Reads what is waiting on the descriptor without blocking; the count read, or -1.
int32_t Reader(int32_t descriptor, const ZentuMethod*)
{
    g_ReaderThread = zentu::test::CurrentThreadName();
    char bytes[16];
    return static_cast<int32_t>(::recv(descriptor, bytes, sizeof bytes, MSG_DONTWAIT));
}

void ReceiveDone(ManagedObject*, const ZentuMethod*) { g_ReceiveRan.Set(); }
void SendDone(ManagedObject*, const ZentuMethod*) { g_SendRan.Set(); }

ManagedObject* NewReader()
{
    auto* d = reinterpret_cast<System_Func_2_Int32_Int32_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Func_2_Int32_Int32)));
    System_Func_2_Int32_Int32_ctor_Object_IntPtr(d, nullptr, zentu::test::DelegateTarget(g_Reader, Reader), nullptr);
    return reinterpret_cast<ManagedObject*>(d);
}

ManagedObject* NewCallback(ZentuMethod& record, void (*fn)(ManagedObject*, const ZentuMethod*))
{
    auto* d =
        reinterpret_cast<System_Action_1_Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Action_1_Object)));
    System_Action_1_Object_ctor_Object_IntPtr(d, nullptr, zentu::test::DelegateTarget(record, fn), nullptr);
    return reinterpret_cast<ManagedObject*>(d);
}

// A socket call's state in uncollectable memory, so the test needs no class library socket class.
ZentuSocketAsyncResult* NewState(uint32_t handle, int32_t operation)
{
    auto* state = static_cast<ZentuSocketAsyncResult*>(ZentuGcAllocFixed(sizeof(ZentuSocketAsyncResult), nullptr));
    std::memset(state, 0, sizeof *state);
    state->object.klass = ZentuGetCoreClasses().objectClass;
    state->handle = handle;
    state->operation = operation;
    return state;
}

class SocketPollingTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartRuntimeOnFixture(); }

    void SetUp() override
    {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_Ends), 0);
        auto* socket = new zentu::os::Socket(nullptr);
        ASSERT_EQ(socket->Adopt(m_Ends[0]), 0);
        m_Handle = zentu::os::ZentuOsSocketHandleRegister(socket);
    }

    void TearDown() override
    {
        for (uint32_t keep : m_Keep)
            ZentuGcHandleFree(keep);
        zentu::os::ZentuOsSocketHandleRelease(m_Handle);
        ::close(m_Ends[1]);
    }

    // A call on the socket handle (the pair's first end unless given) whose body reads that end; the
    // result is kept alive until the test's end.
    ZentuAsyncResult* Queue(int32_t operation, ZentuMethod& record, void (*done)(ManagedObject*, const ZentuMethod*),
                            ZentuSocketAsyncResult** state, uint32_t handle = 0)
    {
        *state = NewState(handle ? handle : m_Handle, operation);
        int32_t descriptor = m_Ends[0];
        void* arguments[] = {&descriptor};
        ZentuAsyncResult* result =
            ZentuThreadPoolMakeAsyncCall(NewReader(), arguments, NewCallback(record, done), &(*state)->object);
        m_Keep.push_back(ZentuGcHandleNew(&result->object, false));
        ZentuSocketPollingThreadQueue(result);
        return result;
    }

    int m_Ends[2] = {-1, -1};
    uint32_t m_Handle = 0;
    std::vector<uint32_t> m_Keep;
};

int32_t EndValue(ZentuAsyncResult* result)
{
    ManagedObject* boxed = ZentuThreadPoolWaitForAsyncResult(result, nullptr);
    return boxed ? *static_cast<int32_t*>(ZentuUnbox(boxed)) : -100;
}

} // namespace

TEST_F(SocketPollingTest, AReceiveWaitsForDataWhileAWritableSendRunsAtOnce)
{
    ZentuSocketAsyncResult* receiveState = nullptr;
    ZentuSocketAsyncResult* sendState = nullptr;
    ZentuAsyncResult* receive = Queue(2, g_ReceiveDone, ReceiveDone, &receiveState);
    ZentuAsyncResult* send = Queue(4, g_SendDone, SendDone, &sendState);
    ASSERT_EQ(g_SendRan.Wait(10000, false), zentu::os::kWaitSuccess) << "a writable socket is ready at once";
    EXPECT_EQ(EndValue(send), -1) << "nothing has been written to the socket yet";
    EXPECT_FALSE(std::atomic_ref<bool>(receive->completed).load()) << "the receive waits for data";
    EXPECT_EQ(receiveState->asyncResult, nullptr) << "queued directly, so no back-reference was stored";

    ASSERT_EQ(::write(m_Ends[1], "hi", 2), 2);
    ASSERT_EQ(g_ReceiveRan.Wait(10000, false), zentu::os::kWaitSuccess);
    EXPECT_EQ(EndValue(receive), 2);
    EXPECT_EQ(g_ReaderThread.rfind("Async I/O Pool ", 0), 0u) << g_ReaderThread;
    ZentuGcFreeFixed(receiveState);
    ZentuGcFreeFixed(sendState);
}

TEST_F(SocketPollingTest, ACallWhoseSocketHandleIsUnknownRunsAtOnce)
{
    g_ReceiveRan.Reset();
    ZentuSocketAsyncResult* state = nullptr;
    ZentuAsyncResult* result = Queue(2, g_ReceiveDone, ReceiveDone, &state, 0x7FFFFFF0u);
    ASSERT_EQ(g_ReceiveRan.Wait(10000, false), zentu::os::kWaitSuccess);
    EXPECT_EQ(EndValue(result), -1);
    ZentuGcFreeFixed(state);
}

bool PollingThreadRuns()
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "Socket I/O Poll") // Linux keeps 15 bytes of a name
            return true;
    }
    return false;
}

// No descriptors left for the thread's pipe: the call still runs (unpolled) and its caller is not left
// waiting for a thread that never started.
TEST_F(SocketPollingTest, AThreadWithoutItsPipeLetsCallsRunUnpolled)
{
    // The thread starts and stops once per process.
    if (!InFreshProcess())
        return;
    if (PollingThreadRuns())
        GTEST_SKIP() << "the thread must start in this test: run it in a process of its own";
    g_ReceiveRan.Reset();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    int next = ::dup(0);
    ASSERT_GE(next, 0);
    ::close(next);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(next + 1); // one descriptor left: a pipe needs two
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    ZentuSocketAsyncResult* state = nullptr;
    ZentuAsyncResult* result = Queue(2, g_ReceiveDone, ReceiveDone, &state);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_EQ(g_ReceiveRan.Wait(10000, false), zentu::os::kWaitSuccess);
    EXPECT_EQ(EndValue(result), -1) << "run at once, before any data";
    EXPECT_TRUE(ZentuSocketPollingThreadStop(10000));
    ZentuGcFreeFixed(state);
}

// In a process of its own: the thread does not come back once stopped.
TEST_F(SocketPollingTest, TheNamedThreadStartsWithTheFirstCallAndStopsOnRequest)
{
    if (!InFreshProcess())
        return;
    g_SendRan.Reset();
    ZentuSocketAsyncResult* state = nullptr;
    ZentuAsyncResult* result = Queue(4, g_SendDone, SendDone, &state, 0x7FFFFFF1u);
    ASSERT_EQ(g_SendRan.Wait(10000, false), zentu::os::kWaitSuccess);
    EXPECT_TRUE(PollingThreadRuns());
    EXPECT_TRUE(ZentuSocketPollingThreadStop(10000));
    EXPECT_EQ(EndValue(result), -1);
    ZentuGcFreeFixed(state);
}
