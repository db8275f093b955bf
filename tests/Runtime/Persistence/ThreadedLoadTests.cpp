// Loads on a loading thread and their integration on the main thread: the budget, the stall, the
// allow-integration flag, activation on demand, progress, and a main thread that never waits.
#include <thread>

#include "PersistenceTestSupport.h"
#include "Runtime/Threads/Thread.h"
#include "tests/support/LogCapture.h"

namespace
{
using ThreadedLoadTest = PersistenceFixture;

// A flag one thread raises and another waits for, at most the given time.
class Signal
{
public:
    // The flag is never lowered, so a Wait that begins after the raise returns at once.
    void Raise()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Raised = true;
        m_Changed.notify_all();
    }
    bool Wait(double seconds = 5.0)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate covers both a raise that came before the wait and a spurious wake-up; the
        // result is false only if the time ran out with the flag still down.
        return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Raised; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Raised = false;
};

int CountAwake(int mode)
{
    int count = 0;
    for (const AwakeRecord& record : AwakeRecords())
        count += record.mode == mode ? 1 : 0;
    return count;
}

// Ties the stepping clock to a scope, so it is removed even when a failed ASSERT leaves the test
// early.
class ClockGuard
{
public:
    explicit ClockGuard(double step) { InstallSteppingClock(step); }
    ~ClockGuard() { RemoveSteppingClock(); }
};

class ThreadedFile : public ThreadedLoadTest
{
protected:
    // Writes objects with the file IDs 1 to count, each holding ten times its ID, so object 12
    // holds 120.
    void WriteAssets(const std::string& path, int count, int classID = TestAsset::kClassID)
    {
        RemapToFolder(path);
        std::vector<std::pair<int32_t, int32_t>> records;
        std::vector<std::vector<uint8_t>> bytes;
        for (int i = 1; i <= count; ++i)
        {
            records.emplace_back(i, classID);
            bytes.push_back(TestAssetBytes(i * 10, 0, 0));
        }
        WriteRawFile(path, records, bytes);
    }

    // The loading thread: reads the whole file, waits for `go`, then lets the main thread integrate.
    void StartLoader(const std::string& path)
    {
        // The path is captured by value because the thread outlives this call. The fixture itself
        // is captured by pointer, which is why TearDown joins the thread.
        m_Loader = std::thread(
            [this, path]
            {
                LoadProgress progress;
                float output = -1;
                progress.output = &output;
                m_LoadResult = Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, &progress);
                // The result and output are plain fields. They are written before m_Loaded is
                // raised, and tests read them after waiting for it, so the signal's mutex orders
                // the two threads.
                m_Output = output;
                m_Loaded.Raise();
                if (m_Go.Wait())
                    Manager().AllowIntegrationAndWait();
                m_Finished.store(true);
            });
    }
    // Integrates with the budget until the loader has finished, at most `calls` times; the objects
    // integrated by each call that integrated any.
    std::vector<int> IntegrateUntilFinished(double budget, int calls = 2000)
    {
        std::vector<int> perCall;
        // m_Finished is set only after AllowIntegrationAndWait has returned, so the loop goes on
        // as long as the loader waits for its objects.
        for (int i = 0; i < calls && !m_Finished.load(); ++i)
        {
            const int before = CountAwake(3);
            Manager().IntegrateThreadedObjects(budget);
            const int integrated = CountAwake(3) - before;
            // Calls that integrated nothing are left out, since their number depends on how
            // quickly the loader reacts; what remains can be compared exactly.
            if (integrated != 0)
                perCall.push_back(integrated);
            Thread::Sleep(0.002);
        }
        return perCall;
    }
    void TearDown() override
    {
        // Raised before the join, because a loader still waiting for it would hold the join up
        // until its own wait ran out.
        m_Go.Raise();
        if (m_Loader.joinable())
            m_Loader.join();
        ThreadedLoadTest::TearDown();
    }

    std::thread m_Loader;
    Signal m_Loaded, m_Go;
    std::atomic<bool> m_Finished{false};
    int m_LoadResult = -1;
    float m_Output = 0;
};

TEST_F(ThreadedFile, IntegrationWithinTheBudget)
{
    // Every clock read is 1/1024 s later (exact in binary, so the comparisons do not round).
    const double step = 1.0 / 1024.0;
    ClockGuard clock(step);
    WriteAssets("level", 12);
    StartLoader("level");
    ASSERT_TRUE(m_Loaded.Wait());
    EXPECT_EQ(m_LoadResult, 0);
    EXPECT_FLOAT_EQ(m_Output, 1.0f);
    // Reading already gave each object its loading-side awake, recorded with mode -1; the
    // main-thread awake, mode 3, comes with integration.
    EXPECT_EQ(CountAwake(-1), 12);
    // Read, but kept out of the id map until integrated.
    EXPECT_EQ(FindObjectByInstanceID(2), nullptr);
    EXPECT_TRUE(Manager().IsThreadLoadPending(2));
    m_Go.Raise();
    // A budget of 4 steps: objects are integrated until more than 4 steps have passed.
    EXPECT_EQ(IntegrateUntilFinished(4 * step), (std::vector<int>{5, 5, 2}));
    EXPECT_TRUE(m_Finished.load());
    EXPECT_FALSE(Manager().HasPendingThreadedObjects());
    // The last object: file ID 12, instance ID 24, value 12 x 10.
    TestAsset* object = static_cast<TestAsset*>(FindObjectByInstanceID(24));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_Value, 120);
}

TEST_F(ThreadedFile, ZeroBudgetIntegratesOnePerCallAndNothingWithoutTheFlag)
{
    ClockGuard clock(0.001);
    WriteAssets("level", 3);
    StartLoader("level");
    ASSERT_TRUE(m_Loaded.Wait());
    // The budget is far larger than three objects need at 0.001 s a clock read, so it cannot be
    // what keeps them from being integrated.
    for (int i = 0; i < 3; ++i)
        Manager().IntegrateThreadedObjects(10.0);
    EXPECT_EQ(CountAwake(3), 0); // the loader has not allowed integration
    m_Go.Raise();
    // Even a budget of zero lets one object through in a call, so integration always moves
    // forward.
    EXPECT_EQ(IntegrateUntilFinished(0.0), (std::vector<int>{1, 1, 1}));
}

TEST_F(ThreadedFile, StallsBehindAnObjectStillLoadingAndNeverWaitsForTheMainLock)
{
    LogCapture capture;
    WriteAssets("level", 3);
    WriteAssets("gated", 1, GatedAsset::kClassID);
    const int gatedID = Manager().GetInstanceIDFromPathAndFileID("gated", 1);
    StartLoader("level");
    ASSERT_TRUE(m_Loaded.Wait());

    // A second loading thread reads an object whose loading-side awake waits at the gate, holding the
    // persistent manager's main lock all the while.
    LoadingGate().Close();
    std::atomic<Object*> gated{nullptr};
    std::thread other([&] { gated.store(FindOrLoadObjectFromAnyThread(gatedID)); });
    // The checks below hold only once the other thread has got as far as the gate.
    ASSERT_TRUE(LoadingGate().WaitForWaiter(5.0));
    EXPECT_TRUE(Manager().IsThreadLoadPending(gatedID));
    // The ID is already marked as pending, but the object is not handed out until its loading-side
    // awake has finished.
    EXPECT_EQ(Manager().FindPendingThreadedObject(gatedID), nullptr);

    m_Go.Raise();
    for (int i = 0; i < 2000 && CountAwake(3) < 3; ++i)
    {
        Manager().IntegrateThreadedObjects(1.0);
        Thread::Sleep(0.001);
    }
    EXPECT_EQ(CountAwake(3), 3);
    // With the three finished objects gone, this call meets the gated one, stalls and logs instead
    // of waiting for it.
    Manager().IntegrateThreadedObjects(1.0);
    EXPECT_EQ(CountAwake(3), 3);
    EXPECT_TRUE(capture.Contains("Stalling Integration because ThreadAwake for object is not completed"));
    EXPECT_EQ(FindObjectByInstanceID(gatedID), nullptr);

    // Opened before the join; the other thread cannot end while it stands at the gate.
    LoadingGate().Open();
    other.join();
    ASSERT_NE(gated.load(), nullptr);
    // The gated object is the one left. The call loop runs at all only because the first loader is
    // still waiting in AllowIntegrationAndWait while that object is pending.
    EXPECT_EQ(IntegrateUntilFinished(1.0), (std::vector<int>{1}));
    EXPECT_EQ(FindObjectByInstanceID(gatedID), gated.load());
}

TEST_F(ThreadedLoadTest, LoadObjectActivatesAThreadLoadedObject)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}, {2, TestAsset::kClassID}},
                 {TestAssetBytes(5, 0, 0), TestAssetBytes(6, 0, 0)});
    int32_t ids[2] = {};
    const int32_t pathIDs[2] = {1, 2};
    // pathIDs picks the objects by their ID in the file, and ids receives the instance ID of each
    // at the same index.
    ASSERT_EQ(Manager().LoadFileCompletelyThreaded("f", pathIDs, ids, 2, false, nullptr), 0);
    Object* pending = Manager().FindPendingThreadedObject(ids[1]);
    ASSERT_NE(pending, nullptr);
    // Dereferencing integrates just the object asked for; the other one from the same load stays
    // pending, as the checks below show.
    EXPECT_EQ(PPtrBase::Dereference(ids[1]), pending);
    EXPECT_EQ(FindObjectByInstanceID(ids[1]), pending);
    EXPECT_FALSE(Manager().IsThreadLoadPending(ids[1]));
    EXPECT_TRUE(Manager().IsThreadLoadPending(ids[0]));
    ASSERT_EQ(AwakeRecords().back().mode, 3);

    Manager().IntegrateAllThreadedObjects();
    EXPECT_FALSE(Manager().HasPendingThreadedObjects());
    EXPECT_NE(FindObjectByInstanceID(ids[0]), nullptr);
    // One was integrated by the dereference and one by IntegrateAllThreadedObjects, and both are
    // recorded with mode 3.
    EXPECT_EQ(CountAwake(3), 2);
    EXPECT_EQ(CountAwake(1), 0);
}

TEST_F(ThreadedLoadTest, BatchLoadSkipsNullUnknownRepeatedAndLiveIdsWithProgress)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}, {2, TestAsset::kClassID}},
                 {TestAssetBytes(5, 0, 0), TestAssetBytes(6, 0, 0)});
    const int first = Manager().GetInstanceIDFromPathAndFileID("f", 1);
    const int second = Manager().GetInstanceIDFromPathAndFileID("f", 2);
    Object* live = PPtrBase::Dereference(second);
    ASSERT_NE(live, nullptr);
    // Drops the records made by loading second, so the counts below come from the batch alone.
    ClearAwakeRecords();

    // In order: null, a loadable object, an unknown ID, a repeat of the loadable one, and an
    // object that is already live.
    const int32_t ids[5] = {0, first, 9998, first, second};
    LoadProgress progress;
    float output = -1;
    progress.output = &output;
    progress.total = 5;
    progress.scale = 0.5f;
    std::thread loader([&] { Manager().LoadObjectsThreaded(ids, 5, &progress); });
    loader.join();
    // Skipped IDs count as done too: 5 of 5 at a scale of 0.5 gives an output of 0.5, although
    // only one object was read.
    EXPECT_FLOAT_EQ(progress.done, 5.0f);
    EXPECT_FLOAT_EQ(output, 0.5f);
    EXPECT_EQ(CountAwake(-1), 1);
    EXPECT_NE(Manager().FindPendingThreadedObject(first), nullptr);
    EXPECT_EQ(Manager().FindPendingThreadedObject(second), nullptr);
    EXPECT_FALSE(Manager().IsThreadLoadPending(9998));
    Manager().IntegrateAllThreadedObjects();
    EXPECT_NE(FindObjectByInstanceID(first), nullptr);
    // The live object is left in place, not replaced by a second copy from the file.
    EXPECT_EQ(FindObjectByInstanceID(second), live);

    Manager().LoadObjectsThreaded(ids, 0, &progress); // nothing to do
    EXPECT_FLOAT_EQ(progress.done, 5.0f);
}

TEST_F(ThreadedLoadTest, AnyThreadLoadIsAvailableBeforeIntegration)
{
    RemapToFolder("f");
    WriteRawFile("f", {{1, TestAsset::kClassID}}, {TestAssetBytes(5, 0, 0)});
    const int id = Manager().GetInstanceIDFromPathAndFileID("f", 1);
    Object* loaded = nullptr;
    Object* again = nullptr;
    std::thread loader(
        [&]
        {
            loaded = FindOrLoadObjectFromAnyThread(id);
            // A second request finds the object that is already pending and returns it instead of
            // reading it again.
            again = Manager().LoadObjectThreaded(id);
        });
    loader.join();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(again, loaded);
    // The plain lookup does not see a pending object, while IsObjectAvailable does.
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    EXPECT_TRUE(Manager().IsObjectAvailable(id));
    EXPECT_EQ(FindOrLoadObjectFromAnyThread(id), loaded); // the main thread activates it
    EXPECT_EQ(Manager().LoadObjectThreaded(9998), nullptr);
}
}
