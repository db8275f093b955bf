// The preload manager and its thread: priorities, activation gating, blocking waits, the hold-off lock,
// stopping with queued operations, and a threaded load integrated within the frame step.
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <ctime>

#include "PersistenceTestSupport.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Guards gJournal, which the preload thread appends to from Perform while the main thread appends
// from the callbacks and reads it in the tests.
std::mutex gJournalMutex;
std::vector<std::string> gJournal;

void Note(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(gJournalMutex);
    gJournal.push_back(entry);
}

// Returns a copy taken under the lock, so callers can iterate over it while the other thread goes
// on appending.
std::vector<std::string> Journal()
{
    std::lock_guard<std::mutex> lock(gJournalMutex);
    return gJournal;
}

bool Noted(const std::string& entry)
{
    for (const std::string& e : Journal())
        if (e == entry)
            return true;
    return false;
}

// The journal entry comes from userData, which Watch points at the operation's m_Name, so the
// operation has to outlive its callbacks.
void OnComplete(Object*, void* userData)
{
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    Note("complete " + *static_cast<std::string*>(userData));
}
void OnCleanup(void* userData) { Note("cleanup " + *static_cast<std::string*>(userData)); }

// Waits (at most 5 s) until the predicate holds.
bool WaitFor(const std::function<bool()>& predicate)
{
    for (int i = 0; i < 5000; ++i)
    {
        // The predicate is polled while another thread changes what it looks at, so callers pass
        // conditions built on atomics, the locked journal or a query of the manager.
        if (predicate())
            return true;
        Thread::Sleep(0.001);
    }
    // One last check after the final sleep, so a condition that came true during it still counts.
    return predicate();
}

// An operation scripted through its public fields. The preload thread reads m_Perform and
// m_HasIntegrate without a lock, so they are set before the operation is queued; only m_Activation
// is atomic, because tests change it afterwards.
class TestOperation : public PreloadManagerOperation
{
public:
    explicit TestOperation(std::string name) : m_Name(std::move(name)) {}

    void Perform() override
    {
        Note("perform " + m_Name);
        if (m_Perform)
            m_Perform();
        // Progress reaches 1 before the operation is done, so one held back by activation shows
        // full progress while IsDone is still false.
        SetProgress(1.0f);
        // An operation with a main-thread half is not finished here; IntegrateMainThread marks it
        // done instead.
        if (!m_HasIntegrate)
            SetDone();
    }
    void IntegrateMainThread() override
    {
        // Noted before SetDone, so the integrate entry is in the journal before another thread can
        // react to the operation being done.
        Note("integrate " + m_Name);
        SetDone();
    }
    bool HasIntegrateMainThread() override { return m_HasIntegrate; }
    bool MustCompleteNextFrame() override { return m_MustComplete; }
    bool GetActivationAllowed() override { return m_Activation.load(); }
    void SetActivationAllowed(bool allowed) override { m_Activation.store(allowed); }

    // Registers the callbacks for the journal, with an object of its own.
    void Watch()
    {
        Object* object = CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        // The callbacks get the address of a member, not a copy of the name. It stays valid
        // because the fixture holds a reference to the operation until TearDown.
        SetCompletionCallback(OnComplete, object, &m_Name, OnCleanup);
    }

    std::string m_Name;
    std::function<void()> m_Perform;
    bool m_HasIntegrate = false;
    bool m_MustComplete = false;
    std::atomic<bool> m_Activation{true};
};

class PreloadManagerTest : public PersistenceFixture
{
protected:
    void SetUp() override
    {
        PersistenceFixture::SetUp();
        // The journal is global and outlives the fixture; entries left by an earlier test would
        // satisfy Noted at once.
        std::lock_guard<std::mutex> lock(gJournalMutex);
        gJournal.clear();
    }
    void TearDown() override
    {
        // The thread is stopped before the fixture drops its references and before the base
        // fixture is torn down, so no operation still runs against either.
        m_Preload.Stop();
        for (TestOperation* operation : m_Operations)
            operation->Release();
        PersistenceFixture::TearDown();
    }
    TestOperation* Make(const std::string& name, int priority = 0)
    {
        // The new operation's first reference belongs to the fixture, which releases it in
        // TearDown. The returned pointer therefore stays usable after the queue has let go of its
        // own reference.
        TestOperation* operation = new TestOperation(name);
        operation->SetPriority(priority);
        operation->Watch();
        m_Operations.push_back(operation);
        return operation;
    }
    // Runs frames until the predicate holds; at most 5000 frames.
    bool PumpUntil(const std::function<bool()>& predicate)
    {
        for (int i = 0; i < 5000; ++i)
        {
            if (predicate())
                return true;
            // Unlike WaitFor, this drives the manager: the thread's start, the main-thread halves
            // and the completion callbacks need these calls from the main thread.
            m_Preload.UpdatePreloading();
            Thread::Sleep(0.001);
        }
        return predicate();
    }

    PreloadManager m_Preload;
    std::vector<TestOperation*> m_Operations;
};

TEST_F(PreloadManagerTest, BudgetFollowsTheThreadPriority)
{
    // Priorities 3 and -1 expect the same 4.0 as priority 1: a value without a budget of its own
    // falls back to that one, even when it lies between two listed ones.
    const std::pair<int, double> cases[] = {{0, 2.0}, {1, 4.0}, {2, 10.0}, {4, 50.0}, {3, 4.0}, {-1, 4.0}};
    for (const auto& [priority, budget] : cases)
        EXPECT_EQ(PreloadManager::GetIntegrationBudgetMilliseconds(priority), budget) << priority;
}

TEST_F(PreloadManagerTest, HigherPriorityFirstEqualInQueueOrderNeverInterrupting)
{
    std::atomic<bool> started{false}, release{false};
    // A plain string is enough: the preload thread writes it before storing started, and the test
    // reads it only after seeing started true.
    std::string threadName;
    TestOperation* first = Make("first");
    first->m_Perform = [&]
    {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        threadName = name;
        started.store(true);
        // Keeps the preload thread busy until the other four are queued. Otherwise it could take
        // low1 before high1 was there to overtake it.
        WaitFor([&] { return release.load(); });
    };
    m_Preload.AddToQueue(first);
    // One reference is the fixture's, the other the queue's.
    EXPECT_EQ(first->GetRetainCount(), 2);
    EXPECT_FALSE(m_Preload.IsRunning()); // the thread starts at the next step
    ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
    EXPECT_EQ(threadName, "VornaPreload");

    // Low and high priorities are queued alternately, so both rules show: the two of priority 5
    // overtake low1 and low2, and each pair keeps its queue order.
    m_Preload.AddToQueue(Make("low1"));
    m_Preload.AddToQueue(Make("high1", 5));
    m_Preload.AddToQueue(Make("low2"));
    m_Preload.AddToQueue(Make("high2", 5));
    release.store(true);
    // low2 runs last, so its completion ends the sequence. The predicate is checked between steps,
    // when the step that reported the completion has returned and the cleanup entry is there too.
    ASSERT_TRUE(PumpUntil([&] { return Noted("complete low2"); }));
    const std::vector<std::string> expected = {"perform first", "perform high1", "perform high2", "perform low1",
                                               "perform low2"};
    std::vector<std::string> performs, completions;
    // Performs are noted on the preload thread and completions on the main thread, so how the two
    // interleave varies from run to run. Each list has a fixed order of its own and is compared
    // separately.
    for (const std::string& entry : Journal())
        (entry.rfind("perform", 0) == 0 ? performs : completions).push_back(entry);
    EXPECT_EQ(performs, expected);
    EXPECT_EQ(completions, (std::vector<std::string>{
                               "complete first", "cleanup first", "complete high1", "cleanup high1", "complete high2",
                               "cleanup high2", "complete low1", "cleanup low1", "complete low2", "cleanup low2"}));
    for (TestOperation* operation : m_Operations)
        EXPECT_EQ(operation->GetRetainCount(), 1); // the queue's reference is gone
}

TEST_F(PreloadManagerTest, ActivationGatesTheMainThreadHalfAndHoldsTheThread)
{
    TestOperation* gated = Make("gated");
    gated->m_HasIntegrate = true;
    // Refused before queuing; once the operation is in the queue, its main-thread half could run
    // before the refusal arrived.
    gated->SetActivationAllowed(false);
    m_Preload.AddToQueue(gated);
    m_Preload.AddToQueue(Make("next"));
    ASSERT_TRUE(PumpUntil([&] { return Noted("perform gated"); }));
    // That something does not happen can only be checked by giving it time: 30 steps with 2 ms
    // between them. The pause also lets Perform, which notes its entry first, get as far as
    // setting the progress.
    for (int i = 0; i < 30; ++i)
    {
        m_Preload.UpdatePreloading();
        Thread::Sleep(0.002);
    }
    EXPECT_FALSE(Noted("integrate gated"));
    EXPECT_FALSE(Noted("perform next"));
    EXPECT_FALSE(gated->IsDone());
    EXPECT_FLOAT_EQ(gated->GetProgress(), 1.0f);
    EXPECT_TRUE(m_Preload.IsLoadingOrQueued());

    gated->SetActivationAllowed(true);
    ASSERT_TRUE(PumpUntil([&] { return Noted("complete next"); }));
    EXPECT_TRUE(gated->IsDone());
    // The thread may start the next operation before the main thread reports the first one.
    const std::vector<std::string> journal = Journal();
    // Gives the position of an entry's first occurrence, or the journal's size if it is absent.
    auto at = [&](const std::string& entry)
    { return std::find(journal.begin(), journal.end(), entry) - journal.begin(); };
    EXPECT_LT(at("perform gated"), at("integrate gated"));
    EXPECT_LT(at("integrate gated"), at("complete gated"));
    EXPECT_LT(at("complete gated"), at("cleanup gated"));
    // The preload thread does not go on to the next operation until the gated one has been
    // integrated.
    EXPECT_LT(at("integrate gated"), at("perform next"));
    EXPECT_LT(at("cleanup gated"), at("complete next"));
    // Four entries for gated (perform, integrate, complete, cleanup) and three for next, which has
    // no main-thread half.
    EXPECT_EQ(journal.size(), 7u);
    EXPECT_FALSE(m_Preload.IsLoadingOrQueued());
}

TEST_F(PreloadManagerTest, MustCompleteNextFrameWaitsForEveryQueuedOperation)
{
    TestOperation* slow = Make("slow");
    // The sleep makes it likely that slow is still running when the main thread looks, so the
    // update has something to wait for.
    slow->m_Perform = [] { Thread::Sleep(0.02); };
    TestOperation* urgent = Make("urgent");
    urgent->m_MustComplete = true;
    m_Preload.AddToQueue(slow);
    m_Preload.AddToQueue(urgent);
    // A single update has to finish both: urgent has the same priority and was queued second, so
    // it cannot be done before slow is.
    m_Preload.UpdatePreloading();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(m_Preload.IsLoadingOrQueued());
    m_Preload.UpdatePreloadingSingleStep(false); // reports what the last step of the wait did not
    EXPECT_TRUE(Noted("complete slow"));
    EXPECT_TRUE(Noted("complete urgent"));
}

TEST_F(PreloadManagerTest, LockPreloadingKeepsTheNextOperationFromStarting)
{
    m_Preload.LockPreloading();
    EXPECT_FALSE(m_Preload.IsLoadingOrQueued()); // the caller's own hold does not count
    m_Preload.AddToQueue(Make("held"));
    // About 40 ms of steps in which the operation could start if the lock did not hold it back.
    for (int i = 0; i < 20; ++i)
    {
        m_Preload.UpdatePreloadingSingleStep(false);
        Thread::Sleep(0.002);
    }
    EXPECT_FALSE(Noted("perform held"));
    // The queued operation does count, unlike the hold by itself.
    EXPECT_TRUE(m_Preload.IsLoadingOrQueued());
    m_Preload.UnlockPreloading();
    ASSERT_TRUE(PumpUntil([&] { return Noted("complete held"); }));
}

TEST_F(PreloadManagerTest, StopForcesTheWaitingHalfReportsFinishedAndCancelsQueued)
{
    TestOperation* current = Make("current");
    current->m_HasIntegrate = true;
    current->SetActivationAllowed(false);
    // Perform stays inside until quitting is signalled, so Stop meets an operation that is still
    // running and whose main-thread half is due but not allowed.
    current->m_Perform = [this] { WaitFor([this] { return m_Preload.IsQuitSignaled(); }); };
    m_Preload.AddToQueue(current);
    // The entry is noted before m_Perform is called, so this returns while the operation is still
    // in progress.
    ASSERT_TRUE(PumpUntil([&] { return Noted("perform current"); }));
    TestOperation* queued1 = Make("queued1");
    TestOperation* queued2 = Make("queued2");
    m_Preload.AddToQueue(queued1);
    m_Preload.AddToQueue(queued2);

    m_Preload.Stop();
    EXPECT_FALSE(m_Preload.IsRunning());
    // The running operation is integrated although its activation was never allowed. The queued
    // ones get their cleanup, in queue order, but neither a perform nor a completion, so user data
    // is given back even for work that never ran.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"perform current", "integrate current", "complete current",
                                                   "cleanup current", "cleanup queued1", "cleanup queued2"}));
    EXPECT_FALSE(queued1->IsDone());
    for (TestOperation* operation : m_Operations)
        EXPECT_EQ(operation->GetRetainCount(), 1);
    EXPECT_FALSE(m_Preload.IsLoadingOrQueued());

    // Queuing after a stop starts the thread again.
    m_Preload.AddToQueue(Make("after"));
    ASSERT_TRUE(PumpUntil([&] { return Noted("complete after"); }));
}

TEST_F(PreloadManagerTest, ThreadedLoadIntegratesInTheFrameStepWhileTheMainThreadNeverBlocks)
{
    RemapToFolder("level");
    std::vector<std::pair<int32_t, int32_t>> records;
    std::vector<std::vector<uint8_t>> bytes;
    for (int i = 1; i <= 40; ++i)
    {
        records.emplace_back(i, TestAsset::kClassID);
        bytes.push_back(TestAssetBytes(i, 0, 0));
    }
    WriteRawFile("level", records, bytes);

    std::atomic<bool> locked{false}, stepped{false}, steppedInTime{false};
    TestOperation* load = Make("load");
    // The two flags form a handshake: locked tells the main thread that the lock is held, and
    // stepped tells this thread that a whole update has run meanwhile.
    load->m_Perform = [&]
    {
        // The loading thread holds the manager across calls, as a level load does.
        Manager().Lock();
        locked.store(true);
        // If the update blocked on the main lock, stepped could not be raised while this thread
        // waits holding it; the wait would run out and leave steppedInTime false.
        steppedInTime.store(WaitFor([&] { return stepped.load(); }));
        // With no ID arrays and a count of -1 the whole file is read, here all 40 objects.
        const int result = Manager().LoadFileCompletelyThreaded("level", nullptr, nullptr, -1, false, nullptr);
        // The lock is given up before waiting for integration, so that the main thread is not shut
        // out of the manager while this thread depends on it.
        Manager().Unlock();
        if (result == 0)
            Manager().AllowIntegrationAndWait();
    };
    m_Preload.AddToQueue(load);
    ASSERT_TRUE(PumpUntil([&] { return locked.load(); }));
    m_Preload.UpdatePreloadingSingleStep(false); // returns although the loading thread holds the main lock
    stepped.store(true);
    ASSERT_TRUE(PumpUntil([&] { return Noted("complete load"); }));
    EXPECT_TRUE(steppedInTime.load());
    EXPECT_FALSE(Manager().HasPendingThreadedObjects());
    int integrated = 0;
    // Counts the awakes recorded with mode 3, the mode these tests expect from integration.
    for (const AwakeRecord& record : AwakeRecords())
        integrated += record.mode == 3 ? 1 : 0;
    EXPECT_EQ(integrated, 40);
    // Instance IDs here are twice the ID in the file, so object 40 is found under 80, and its
    // value is the 40 it was written with.
    TestAsset* last = static_cast<TestAsset*>(FindObjectByInstanceID(80));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Value, 40);
}

namespace
{
// Processor time of the calling thread alone, so the work of the loading thread does not count
// against the main thread.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
// Monotonic time, which setting the system clock does not move; only differences between two
// readings mean anything.
double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace

// Objects read by the loading thread stay pending until it allows their integration; a main thread that must
// complete the load meanwhile sleeps instead of polling, and integrates all of them once allowed.
TEST_F(PreloadManagerTest, AWaitForTheLoadSleepsWhilePendingObjectsAreNotYetAllowed)
{
    RemapToFolder("level");
    std::vector<std::pair<int32_t, int32_t>> records;
    std::vector<std::vector<uint8_t>> bytes;
    for (int i = 1; i <= 20; ++i)
    {
        records.emplace_back(i, TestAsset::kClassID);
        bytes.push_back(TestAssetBytes(i, 0, 0));
    }
    WriteRawFile("level", records, bytes);

    constexpr double kHeld = 0.25;
    TestOperation* load = Make("load");
    load->m_MustComplete = true;
    load->m_Perform = [&]
    {
        Manager().Lock();
        const int result = Manager().LoadFileCompletelyThreaded("level", nullptr, nullptr, -1, false, nullptr);
        Manager().Unlock();
        // The objects are read and pending; the thread holds them back a while before allowing them.
        Thread::Sleep(kHeld);
        if (result == 0)
            Manager().AllowIntegrationAndWait();
    };
    m_Preload.AddToQueue(load);
    // Both clocks are read before the update that starts the preload thread, so the whole held
    // time falls inside the measurement.
    const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
    m_Preload.UpdatePreloading(); // must complete: waits for the whole load
    const double wall = WallSeconds() - wall0, cpu = ThreadCpuSeconds() - cpu0;
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(Manager().HasPendingThreadedObjects());
    EXPECT_GE(wall, kHeld);
    // A polling wait spends the whole held time on the processor.
    EXPECT_LT(cpu, 0.4 * wall) << "main thread " << cpu << " s of processor time in " << wall << " s";
    int integrated = 0;
    for (const AwakeRecord& record : AwakeRecords())
        integrated += record.mode == 3 ? 1 : 0;
    EXPECT_EQ(integrated, 20);
}

TEST_F(PreloadManagerTest, GlobalManagerIsMadeOnFirstUseAndReleased)
{
    // Asking for the manager creates it but does not start its thread. The reference must not be
    // used once ReleasePreloadManager has run.
    PreloadManager& first = GetPreloadManager();
    EXPECT_EQ(&GetPreloadManager(), &first);
    EXPECT_FALSE(first.IsRunning());
    StopPreloadManager();
    ReleasePreloadManager();
    StopPreloadManager(); // nothing to stop
}
}
