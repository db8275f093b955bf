// Coroutines that yield a download (VornaEngine.WWW), on the started runtime: the coroutine resumes in a
// frame after the download is done, never in the frame it finishes in; the wait holds one reference on the
// download; stopping that one coroutine leaves the wait, which then fails to continue it; stopping all of
// them or destroying the owner gives the wait up silently; a disposed request schedules nothing.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/WWW.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GarbageCollector.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

// A download the test finishes by hand.
class ManualDownload : public WWW
{
public:
    bool done = false;
    const std::string& GetUrl() const override { return m_Url; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    const uint8_t* GetPartialData() const override { return nullptr; }
    size_t GetPartialSize() const override { return 0; }
    bool IsTransferDone() const override { return done; }

private:
    std::string m_Url = "http://127.0.0.1/manual";
};

const char kContinueFailure[] = "Coroutine continue failure";

class CoroutineDownloadTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallNetworkDownloadServices();
        ScriptingClassRecord wwwClass = GetScriptingManager().GetCommonClasses().www;
        ASSERT_NE(wwwClass, nullptr);
        // The test's own reference; the managed request made over it takes one, as a request does.
        m_Download = new ManualDownload();
        // The scheduler's iterator yields whatever object the static holds: here a request.
        Statics_Scripts_Scheduler()->s_Operation = reinterpret_cast<VornaEngine_AsyncOperation_t*>(
            ManagedRequest(wwwClass, m_Download));
        m_Holder = &NewGameObject();
        m_Scheduler = AddScript(*m_Holder, "Scheduler");
        TakeCalls();
    }
    void TearDown() override
    {
        Statics_Scripts_Scheduler()->s_Operation = nullptr;
        Statics_Scripts_Scheduler()->s_Handle = nullptr;
        ScriptComponentTest::TearDown();
        // The managed request's reference is its finalizer's to drop; the test's goes now.
        if (m_Download != nullptr)
            m_Download->Release();
    }
    static ScriptingObjectPtr ManagedRequest(ScriptingClassRecord klass, WWW* download)
    {
        ScriptingObjectPtr object = zentu::vm::ZentuApiObjectNew(klass);
        if (download != nullptr)
            download->Retain();
        else
            zentu::vm::ZentuGcSuppressFinalizer(object);
        std::memcpy(reinterpret_cast<char*>(object) + 16, &download, sizeof download);
        return object;
    }
    void StartWaiting()
    {
        EXPECT_TRUE(m_Scheduler->CallMethodByName("StartWaitOperation"));
        EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 0"}));
    }
    // The managed request's and the test's.
    static constexpr int kOwnReferences = 2;

    ManualDownload* m_Download = nullptr;
    GameObject* m_Holder = nullptr;
    MonoBehaviour* m_Scheduler = nullptr;
};

TEST_F(CoroutineDownloadTest, ResumesInTheFrameAfterTheDownloadIsDone)
{
    StartWaiting();
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences + 1) << "the wait holds one";
    EXPECT_EQ(Frames(3), (std::vector<Calls>(3)));

    // Finishing it resumes nothing at once: the next frame's poll does.
    m_Download->done = true;
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{"WaitOperation 1"}, {}, {}}));
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences);
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
}

TEST_F(CoroutineDownloadTest, ADoneDownloadResumesOnTheNextFrame)
{
    m_Download->done = true;
    StartWaiting();
    // The first frame is the one it started in.
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"WaitOperation 1"}, {}}));
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences);
}

TEST_F(CoroutineDownloadTest, TwoCoroutinesMayWaitForOneDownload)
{
    StartWaiting();
    StartWaiting();
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences + 2);
    m_Download->done = true;
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"WaitOperation 1", "WaitOperation 1"}, {}}));
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences);
}

// Stopping that one coroutine does not give the wait up: once the download is done the wait finds the
// coroutine without an owner, logs the failure and lets the record finish.
TEST_F(CoroutineDownloadTest, StoppingOneCoroutineLeavesTheWaitToFail)
{
    LogCapture log;
    StartWaiting();
    EXPECT_TRUE(m_Scheduler->CallMethodByName("StopByHandle"));
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences + 1) << "the wait still runs";
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(log.Count(kContinueFailure), 0) << log.Text();

    m_Download->done = true;
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(log.Count(kContinueFailure), 1) << log.Text();
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences);
}

// Stopping all coroutines, and destroying the owner (which stops them all), cancels the wait at once: its
// reference goes, and nothing is logged when the download finishes later.
TEST_F(CoroutineDownloadTest, StoppingAllCoroutinesCancelsTheWait)
{
    LogCapture log;
    StartWaiting();
    EXPECT_TRUE(m_Scheduler->CallMethodByName("StopAll"));
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences);
    m_Download->done = true;
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));

    m_Download->done = false;
    StartWaiting();
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences + 1);
    DestroyObjectImmediate(m_Scheduler, false);
    EXPECT_EQ(m_Download->GetReferenceCount(), kOwnReferences);
    m_Download->done = true;
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(log.Count(kContinueFailure), 0) << log.Text();
}

// A disposed request (no download left) schedules nothing: the coroutine ends there.
TEST_F(CoroutineDownloadTest, ADisposedRequestEndsTheCoroutine)
{
    Statics_Scripts_Scheduler()->s_Operation = reinterpret_cast<VornaEngine_AsyncOperation_t*>(
        ManagedRequest(GetScriptingManager().GetCommonClasses().www, nullptr));
    StartWaiting();
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(Frames(3), (std::vector<Calls>(3)));
}

} // namespace
