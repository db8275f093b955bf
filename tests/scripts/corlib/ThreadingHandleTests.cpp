// System.Threading: Mutex (unnamed only, released only by its owner), the thread's culture caches and
// serialised cultures, and thread abort (not supported).
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "libzentu/icalls/mscorlib/System.Threading/Threading.h"
#include "libzentu/vm/Thread.h"
#include "tests/scripts/corlib/CorlibFixture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_threading_handle_tests
{

using namespace zentu::test;
namespace Threading = zentu::icalls::mscorlib::Threading;

namespace
{

// Checks mutex ownership, refused named handles, the culture fields of a thread object and
// unsupported aborts through the translated Threading functions and the runtime calls beneath
// them. The fixture attaches the test's own thread to the runtime, so ownership can be compared
// between it and short-lived std::threads. Mutexes and thread objects are allocated bare by
// helpers; each test then runs a mutex constructor itself or works on the thread's fields without
// starting it. Raised turns an exception into "Class: message" text for comparison.
class CorlibHandleTest : public CorlibFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without an initialised thread system.
        ASSERT_TRUE(ZentuThreadInitialize());
        ZentuThreadAttach(nullptr);
    }
};

// Allocates the object without running a constructor. The caller must run one before waiting on or
// releasing the mutex.
System_Threading_Mutex_t* NewMutex()
{
    return reinterpret_cast<System_Threading_Mutex_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Mutex)));
}

// The wait and close functions take the base type. The cast keeps the same address and relies on
// the derived struct beginning with the base's fields.
System_Threading_WaitHandle_t* AsHandle(System_Threading_Mutex_t* mutex)
{
    return reinterpret_cast<System_Threading_WaitHandle_t*>(mutex);
}

// Compares both ends and leaves the middle free, since the text inside the parentheses of a
// message depends on the source. The size check keeps head and tail from sharing characters and
// the subtraction from wrapping: "abc" with head "ab" and tail "bc" fails because 3 < 4.
bool StartsAndEnds(const std::string& text, const std::string& head, const std::string& tail)
{
    return text.rfind(head, 0) == 0 && text.size() >= head.size() + tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The whole text that Raised gives for a refused release, so both class and message must match
// exactly.
constexpr const char* kUnsynchronized =
    "ApplicationException: Object synchronization method was called from an unsynchronized block of code.";

TEST_F(CorlibHandleTest, NamedMutexesAndEventsAreRefused)
{
    System_Threading_Mutex_t* mutex = NewMutex();
    const std::string mutexRaised =
        Raised([&] { Call_System_Threading_Mutex_ctor_Boolean_String(mutex, false, S("m")); });
    EXPECT_TRUE(StartsAndEnds(mutexRaised, "NotSupportedException: libzentu/icalls/mscorlib/System.Threading/Mutex(",
                              ") : Unsupported internal call for ZENTU:Mutex::CreateMutex_internal - \"Named "
                              "mutexes are not supported\""))
        << mutexRaised;
    // The exception has to come before the constructor stores a handle, so the field keeps the
    // zero it was allocated with.
    EXPECT_EQ(mutex->safe_wait_handle, 0) << "nothing was made";
    // Passed as the out value; it must still be false after the refusal, as no event came into
    // being.
    bool created = false;
    const std::string eventRaised =
        Raised([&] { Threading::NativeEventCalls::CreateEvent_internal(true, false, S("e"), &created); });
    EXPECT_TRUE(StartsAndEnds(eventRaised,
                              "NotSupportedException: libzentu/icalls/mscorlib/System.Threading/NativeEventCalls(",
                              ") : Unsupported internal call for ZENTU:NativeEventCalls::CreateEvent_internal - "
                              "\"Named events are not supported.\""))
        << eventRaised;
    EXPECT_FALSE(created);
}

TEST_F(CorlibHandleTest, AnOwnedMutexIsReleasedOnceByItsOwnerOnly)
{
    System_Threading_Mutex_t* mutex = NewMutex();
    // The flag asks for ownership at once, so the calling thread holds the mutex without a wait
    // and the count starts at 1.
    Call_System_Threading_Mutex_ctor_Boolean(mutex, true);
    // Held here: another thread cannot take it within 10 ms.
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = System_Threading_WaitHandle_WaitOne_Int32(AsHandle(mutex), 10, nullptr); }).join();
    EXPECT_FALSE(otherGotIt);
    // Recursive for the owner: one more wait, two releases.
    EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(AsHandle(mutex), 0, nullptr));
    // The constructor and the wait above bring the count to 2. These two releases take it to 0, so
    // the third has nothing to release and raises.
    Call_System_Threading_Mutex_ReleaseMutex(mutex);
    Call_System_Threading_Mutex_ReleaseMutex(mutex);
    EXPECT_EQ(Raised([&] { Call_System_Threading_Mutex_ReleaseMutex(mutex); }), kUnsynchronized)
        << "released more often than taken";

    // Taken by another thread: a release here is refused and leaves it held there.
    std::thread([&] { EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(AsHandle(mutex), 10000, nullptr)); })
        .join();
    // The thread that took the mutex has already ended without releasing it, yet it still counts
    // as the owner. The release is therefore refused, and the wait that follows times out.
    EXPECT_EQ(Raised([&] { Call_System_Threading_Mutex_ReleaseMutex(mutex); }), kUnsynchronized);
    EXPECT_FALSE(System_Threading_WaitHandle_WaitOne_Int32(AsHandle(mutex), 10, nullptr))
        << "the refused release did not free it";
    System_Threading_WaitHandle_Close(AsHandle(mutex), nullptr);

    System_Threading_Mutex_t* free = NewMutex();
    Call_System_Threading_Mutex_ctor(free);
    // A timeout of 0 polls without blocking, so success means that the mutex was free from the
    // start.
    EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(AsHandle(free), 0, nullptr)) << "not owned at first";
    Call_System_Threading_Mutex_ReleaseMutex(free);
    System_Threading_WaitHandle_Close(AsHandle(free), nullptr);
}

// Makes a managed thread object with no constructor run and no native thread behind it. The sync
// lock is therefore created by hand here.
ManagedThread* NewUnstartedThread()
{
    auto* thread = reinterpret_cast<ManagedThread*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Thread)));
    ZentuThreadCreateSyncLock(thread);
    return thread;
}

TEST_F(CorlibHandleTest, CultureCachesKeepOneObjectPerGroup)
{
    ManagedThread* thread = NewUnstartedThread();
    // Before the first store, reading either cache gives null and does not fail.
    EXPECT_EQ(Threading::Thread::GetCachedCurrentCulture(thread), nullptr);
    EXPECT_EQ(Threading::Thread::GetCachedCurrentUICulture(thread), nullptr);
    ManagedObject* first = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ManagedObject* second = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ManagedObject* ui = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    Threading::Thread::SetCachedCurrentCulture(thread, first);
    EXPECT_EQ(Threading::Thread::GetCachedCurrentCulture(thread), first);
    EXPECT_EQ(Threading::Thread::GetCachedCurrentUICulture(thread), nullptr) << "the groups are apart";
    Threading::Thread::SetCachedCurrentCulture(thread, second);
    EXPECT_EQ(Threading::Thread::GetCachedCurrentCulture(thread), second) << "a second store replaces the first";
    Threading::Thread::SetCachedCurrentUICulture(thread, ui);
    EXPECT_EQ(Threading::Thread::GetCachedCurrentUICulture(thread), ui);
    EXPECT_EQ(Threading::Thread::GetCachedCurrentCulture(thread), second);
    // The stores above have created the array. Its 8 slots hold two groups of four: 0 to 3 for the
    // culture and 4 to 7 for the UI culture.
    ASSERT_NE(thread->cachedCultureInfo, nullptr);
    EXPECT_EQ(ZentuArrayGetLength(thread->cachedCultureInfo), 8u);
    auto** slots = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(thread->cachedCultureInfo, 8, 0));
    // Two stores went to this group, and the second landed in the same slot, 3, so it overwrote
    // the first object instead of taking another slot.
    EXPECT_EQ(slots[3], second) << "the first store fills the group's last slot";
    EXPECT_EQ(slots[7], ui);
}

TEST_F(CorlibHandleTest, ThreadCulturePropertiesCacheTheCurrentCultureAndRefuseNull)
{
    // The translated code and the runtime each have their own struct for a thread; the cast views
    // one object as the other.
    auto* thread = reinterpret_cast<System_Threading_Thread_t*>(NewUnstartedThread());
    System_Globalization_CultureInfo_t* culture = Call_System_Threading_Thread_get_CurrentCulture(thread);
    ASSERT_NE(culture, nullptr);
    EXPECT_EQ(Call_System_Threading_Thread_get_CurrentCulture(thread), culture) << "cached after the first read";
    System_Globalization_CultureInfo_t* invariant = Call_System_Globalization_CultureInfo_get_InvariantCulture();
    Call_System_Threading_Thread_set_CurrentUICulture_System_Globalization_CultureInfo(thread, invariant);
    EXPECT_EQ(Call_System_Threading_Thread_get_CurrentUICulture(thread), invariant);
    EXPECT_EQ(Call_System_Threading_Thread_get_CurrentCulture(thread), culture);
    // Stays empty if nothing is raised, so the comparison with "value" below fails in that case
    // too.
    std::string parameter;
    try
    {
        Call_System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(thread, nullptr);
    }
    catch (const ZentuExceptionWrapper& raised)
    {
        EXPECT_STREQ(ZentuExceptionGetClassName(raised.ex), "ArgumentNullException");
        parameter = Text(ZentuExceptionGetParamName(raised.ex));
    }
    EXPECT_EQ(parameter, "value");
    EXPECT_EQ(Call_System_Threading_Thread_get_CurrentCulture(thread), culture) << "the refused store changed nothing";
}

TEST_F(CorlibHandleTest, SerialisedCulturesComeBackAsCopies)
{
    ManagedThread* thread = NewUnstartedThread();
    EXPECT_EQ(Threading::Thread::GetSerializedCurrentCulture(thread), nullptr);
    EXPECT_EQ(Threading::Thread::GetSerializedCurrentUICulture(thread), nullptr);
    const uint8_t bytes[] = {1, 2, 3};
    // The test owns this block: it fills it, sets the length the runtime reads with it, and frees
    // it at the end.
    thread->serializedUICultureInfo = static_cast<uint8_t*>(std::malloc(sizeof bytes));
    std::memcpy(thread->serializedUICultureInfo, bytes, sizeof bytes);
    thread->serializedUICultureInfoLength = 3;
    ManagedArray* copy = Threading::Thread::GetSerializedCurrentUICulture(thread);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(ZentuArrayGetLength(copy), 3u);
    auto* copied = static_cast<uint8_t*>(ZentuArrayGetElementAddress(copy, 1, 0));
    EXPECT_EQ(std::memcmp(copied, bytes, 3), 0);
    // Equal bytes at another address show that the array has its own storage, so freeing the
    // native block leaves the array intact.
    EXPECT_NE(copied, thread->serializedUICultureInfo);
    EXPECT_EQ(Threading::Thread::GetSerializedCurrentCulture(thread), nullptr) << "the other block stays empty";
    std::free(thread->serializedUICultureInfo);
    // Cleared after the free so that the thread object does not keep a dangling pointer.
    thread->serializedUICultureInfo = nullptr;
}

TEST_F(CorlibHandleTest, AbortAndResetAbortAreNotSupported)
{
    auto* thread = reinterpret_cast<System_Threading_Thread_t*>(NewUnstartedThread());
    const std::string reason = " - \"Thread abortion is currently not implemented on ZENTU; it is recommended to use "
                               "safer mechanisms to terminate threads.\"";
    const std::string head = "NotSupportedException: libzentu/icalls/mscorlib/System.Threading/Thread(";
    const std::string abort = Raised([&] { Call_System_Threading_Thread_Abort(thread); });
    // The tail starts at the name of the internal call, so the wording between the source position
    // and that name is not compared here.
    EXPECT_TRUE(StartsAndEnds(abort, head, "ZENTU:Thread::Abort_internal" + reason)) << abort;
    const std::string reset = Raised([] { Call_System_Threading_Thread_ResetAbort(); });
    EXPECT_TRUE(StartsAndEnds(reset, head, "ZENTU:Thread::ResetAbort_internal" + reason)) << reset;
}

} // namespace

} // namespace corlib_threading_handle_tests
