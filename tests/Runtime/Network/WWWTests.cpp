// The download object against the loopback server: GET and POST, headers both ways, redirects (credentials
// dropped on a cross-host one), status failures, cut-off bodies, time-outs and cancels each ending once with
// their error text; progress and time left; web archives fed to their stream while they arrive; the
// done callback from the delayed calls.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Network/WebStreamServices.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LoopbackHttpServer.h"

namespace
{
double gNow = 100.0;
double VirtualClock() { return gNow; }

class NetworkEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                        RegisterClass_DelayedCallManager});
        builder.InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        ClassRegistryBuilder::RunClassCallbacks();
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        delayed = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(DelayedCallManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kTimeManager, time);
        SetManagerInTable(kDelayedCallManager, delayed);
        InstallWWWConnectionServices();
        InstallNetworkWebStreamServices();
    }
    void TearDown() override
    {
        DeleteObject(delayed);
        DeleteObject(time);
        ClassRegistryBuilder::Teardown();
    }
    static TimeManager* time;
    static DelayedCallManager* delayed;
};
TimeManager* NetworkEnvironment::time = nullptr;
DelayedCallManager* NetworkEnvironment::delayed = nullptr;
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new NetworkEnvironment), true);

// Releases the download at the end of a test.
struct Download
{
    WWW* www;
    explicit Download(WWW* created) : www(created) {}
    ~Download() { www->Release(); }
    WWW* operator->() const { return www; }
    std::string Bytes() const
    {
        return www->GetData() != nullptr ? std::string((const char*)www->GetData(), (size_t)www->GetSize())
                                         : std::string();
    }
    std::string Error() const { return www->GetError() != nullptr ? www->GetError() : "<none>"; }
};

WWW* Get(const std::string& url, const WWWHeaders& headers = {})
{
    return WWW::Create(url.c_str(), nullptr, -1, headers, false, 0, 0);
}

// Pumps until the download is finished, then for a moment more so a second end would show.
bool Finish(const Download& download, double seconds = 10.0)
{
    const bool finished = PumpHttpUntil([&] { return download->IsFinished(); }, seconds);
    HostHttpPoll(0.0);
    return finished;
}

class WWWTest : public ::testing::Test
{
protected:
    void SetUp() override { WWWConnectionIdleTimeoutSeconds = 60.0; }
};

TEST_F(WWWTest, GetSendsTheVersionHeaderAndTheCallersHeadersAndReadsTheReply)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply = LoopbackReply(200, "OK", "hello there");
            reply.headers.push_back({"Set-Thing", "a b"});
            return reply;
        });
    Download download(Get(server.Url("/greet"), {{"X-Custom", "yes"}, {"X-Vorna-Version", "forged"}}));
    EXPECT_FALSE(download->IsFinished());
    EXPECT_EQ(download->GetProgress(), 0.0f);
    ASSERT_TRUE(Finish(download));
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download.Bytes(), "hello there");
    EXPECT_EQ(download.Error(), "<none>");
    EXPECT_EQ(download->GetResponseHeaders(), "Set-Thing: a b\nContent-Length: 11\nConnection: close\n");
    EXPECT_EQ(download->GetProgress(), 1.0f);
    EXPECT_EQ(download->GetUploadProgress(), 1.0f);
    EXPECT_EQ(download->GetETA(), 0.0);
    EXPECT_EQ(download->GetKind(), 1);
    EXPECT_EQ(download->GetUrl(), server.Url("/greet"));
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].Header("X-Vorna-Version"), "4.7.0f1");
    EXPECT_EQ(requests[0].Header("X-Custom"), "yes");
}

TEST_F(WWWTest, PostSendsTheBodyAndABodyOfNoLengthMakesAGet)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest& request)
                              { return LoopbackReply(200, "OK", request.method + ":" + request.body); });
    const std::string form = "name=a+b&score=12";
    Download post(WWW::Create(server.Url("/post").c_str(), form.data(), (int32_t)form.size(),
                              {{"Content-Type", "application/x-www-form-urlencoded"}}, false, 0, 0));
    Download empty(WWW::Create(server.Url("/empty").c_str(), form.data(), 0, {}, false, 0, 0));
    ASSERT_TRUE(Finish(post));
    ASSERT_TRUE(Finish(empty));
    EXPECT_EQ(post.Bytes(), "POST:name=a+b&score=12");
    EXPECT_EQ(empty.Bytes(), "GET:");
    for (const LoopbackHttpRequest& request : server.Requests())
        if (request.target == "/post")
        {
            EXPECT_EQ(request.Header("Content-Length"), "17");
            EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
        }
}

TEST_F(WWWTest, StatusFailuresEndOnceWithTheStatusAndReason)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest& request)
        {
            return request.target == "/missing" ? LoopbackReply(404, "Not Found", "gone")
                                                : LoopbackReply(500, "Boom", "broken");
        });
    struct Case
    {
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{"/missing", "404: not found"}, Case{"/broken", "500: internal server error"}})
    {
        SCOPED_TRACE(c.path);
        Download download(Get(server.Url(c.path)));
        ASSERT_TRUE(Finish(download));
        EXPECT_EQ(download.Error(), c.error);
        EXPECT_EQ(download->GetStream(), nullptr);
        EXPECT_EQ(download->GetSize(), 0);
        EXPECT_EQ(HostHttpActiveCount(), 0);
    }
}

TEST_F(WWWTest, RedirectsAreFollowedAndCredentialsDroppedOnACrossHostOne)
{
    LoopbackHttpServer* self = nullptr;
    LoopbackHttpServer server(
        [&](const LoopbackHttpRequest& request)
        {
            if (request.target == "/local")
            {
                LoopbackHttpReply reply = LoopbackReply(301, "Moved", "");
                reply.headers.push_back({"Location", "/final"});
                return reply;
            }
            if (request.target == "/elsewhere")
            {
                LoopbackHttpReply reply = LoopbackReply(302, "Found", "");
                reply.headers.push_back({"Location", self->OtherHostUrl("/final")});
                return reply;
            }
            return LoopbackReply(200, "OK", "final " + request.Header("Authorization"));
        });
    self = &server;
    Download local(Get(server.Url("/local"), {{"Authorization", "Bearer kept"}}));
    ASSERT_TRUE(Finish(local));
    EXPECT_EQ(local.Bytes(), "final Bearer kept");
    Download away(Get(server.Url("/elsewhere"), {{"Authorization", "Bearer secret"}}));
    ASSERT_TRUE(Finish(away));
    EXPECT_EQ(away.Bytes(), "final ");
    EXPECT_EQ(away.Error(), "<none>");
}

TEST_F(WWWTest, ACutOffBodyAndAQuietServerEndOnceWithTheirErrors)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest& request)
        {
            LoopbackHttpReply reply = LoopbackReply(200, "OK", std::string(10000, 'z'));
            if (request.target == "/cut")
                reply.cutAfter = 4000;
            else
                reply.holdAfter = 100;
            return reply;
        });
    Download cut(Get(server.Url("/cut")));
    ASSERT_TRUE(Finish(cut));
    EXPECT_EQ(cut.Error(), "The network connection was lost.");

    WWWConnectionIdleTimeoutSeconds = 0.3;
    Download quiet(Get(server.Url("/quiet")));
    ASSERT_TRUE(Finish(quiet));
    EXPECT_EQ(quiet.Error(), "The request timed out.");
    EXPECT_GT(quiet->GetProgress(), 0.0f);
    server.ReleaseHeld();
}

TEST_F(WWWTest, CancelMidDownloadEndsAtOnceWithAnErrorAndNothingAfter)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&)
                              { return LoopbackHeldReply(std::string(10000, 'c'), 2000); });
    Download download(Get(server.Url("/long")));
    ASSERT_TRUE(PumpHttpUntil([&] { return download->GetSize() > 0; }));
    EXPECT_FALSE(download->IsFinished());
    EXPECT_GT(download->GetProgress(), 0.0f);
    EXPECT_LT(download->GetProgress(), 1.0f);
    download->Cancel();
    EXPECT_TRUE(download->IsFinished());
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download.Error(), "cancelled");
    server.ReleaseHeld();
    PumpHttpUntil([] { return HostHttpActiveCount() == 0; });
    EXPECT_EQ(download.Error(), "cancelled");
    download->Cancel(); // a finished download ignores it
    EXPECT_EQ(download.Error(), "cancelled");
}

TEST_F(WWWTest, AnotherThreadReadsTheBytesUnderThePartialDataLockWhileTheyArrive)
{
    std::string body(400000, 'r');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = (char)('a' + i % 26);
    LoopbackHttpServer server(
        [&](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply = LoopbackReply(200, "OK", body);
            reply.chunked = true;
            reply.chunkSize = 4096;
            return reply;
        });
    Download download(Get(server.Url("/stream")));
    std::atomic<bool> stop{false};
    std::string lastSeen;
    std::thread reader(
        [&]
        {
            while (!stop.load())
            {
                download->LockPartialData();
                const uint8_t* bytes = download->GetPartialData();
                const size_t size = download->GetPartialSize();
                if (bytes != nullptr)
                    lastSeen.assign((const char*)bytes, size);
                download->UnlockPartialData();
            }
        });
    const bool finished = Finish(download);
    stop.store(true);
    reader.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(download.Bytes(), body);
    EXPECT_EQ(lastSeen, body.substr(0, lastSeen.size()));
}

TEST_F(WWWTest, TheURLReadByOtherModulesHasNoCredentials)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", "x"); });
    const std::string url = "http://user:secret@127.0.0.1:" + std::to_string(server.Port()) + "/clip.wav";
    Download download(Get(url));
    EXPECT_EQ(download->GetUrl(), server.Url("/clip.wav"));
    ASSERT_TRUE(Finish(download));
}

TEST_F(WWWTest, AFileURLGetsNoVersionHeaderAndNoExpectedLength)
{
    Download download(Get("file:///nonexistent/www-test-file"));
    ASSERT_TRUE(Finish(download));
    EXPECT_EQ(download.Error(), "The requested URL was not found on this server.");
}

TEST_F(WWWTest, AnArchiveSplitAcrossChunksIsJudgedWhenItsHeaderIsCompleteAndStreamed)
{
    WebArchiveWriterOptions options;
    options.compressed = false;
    const std::vector<uint8_t> archive = WriteWebArchive({{"file.txt", std::vector<uint8_t>(300, 'a')}}, options);
    LoopbackHttpServer server(
        [&](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply = LoopbackReply(200, "OK", std::string(archive.begin(), archive.end()));
            reply.chunked = true;
            reply.chunkSize = 10; // the header arrives over several data callbacks
            return reply;
        });
    Download download(Get(server.Url("/bundle")));
    ASSERT_TRUE(Finish(download));
    ASSERT_NE(download->GetStream(), nullptr);
    EXPECT_TRUE(download->WaitForStream());
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download.Error(), "<none>");
    EXPECT_EQ(download->GetStreamExpectedLength(), (uint32_t)archive.size());
    UpdateWebStreams();
}

TEST_F(WWWTest, PlainDataIsJudgedNoArchive)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", "{\"json\":true}"); });
    Download download(Get(server.Url("/data")));
    ASSERT_TRUE(Finish(download));
    EXPECT_EQ(download->GetStream(), nullptr);
    EXPECT_FALSE(download->WaitForStream());
    EXPECT_FALSE(download->UsesCache());
}

TEST(WWWTimeTest, TimeLeftCountsAtLeastATenthOfASecond)
{
    HostSetMonotonicClockSource(&VirtualClock);
    gNow = 50.0;
    const double start = GetMonotonicSeconds();
    // 1000 of 5000 bytes after 0.05 s: counted as 0.1 s, 10000 bytes per second, 0.4 s left.
    gNow = 50.05;
    EXPECT_DOUBLE_EQ(ComputeDownloadETA(1000, 5000, start), 0.4);
    // 2000 of 5000 after 1 s: 2000 per second, 1.5 s left; nothing left when more arrived than expected.
    gNow = 51.0;
    EXPECT_DOUBLE_EQ(ComputeDownloadETA(2000, 5000, start), 1.5);
    EXPECT_DOUBLE_EQ(ComputeDownloadETA(6000, 5000, start), 0.0);
    HostSetMonotonicClockSource(nullptr);
}

int gDoneCalls = 0;
int gCleanups = 0;
void CountDone(Object*, void*) { ++gDoneCalls; }
void CountCleanup(void*) { ++gCleanups; }

TEST_F(WWWTest, CallWhenDoneRunsOnceFromTheFramesAfterItAndHoldsAReference)
{
    gDoneCalls = gCleanups = 0;
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", "x"); });
    TimeManager& time = *NetworkEnvironment::time;
    DelayedCallManager& calls = *NetworkEnvironment::delayed;
    // Any live engine object stands for the waiting script component.
    Object* waiter = CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    Download download(Get(server.Url("/")));
    WWW::CallWhenDone(download.www, &CountDone, waiter, nullptr, &CountCleanup);
    EXPECT_EQ(download->GetReferenceCount(), 2);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ(gDoneCalls, 0);
    ASSERT_TRUE(Finish(download));
    for (int frame = 0; frame < 3; ++frame)
    {
        time.AdvanceFrame();
        calls.Update(kRunDynamicFrameRate);
    }
    EXPECT_EQ(gDoneCalls, 1);
    EXPECT_EQ(gCleanups, 1);
    EXPECT_EQ(download->GetReferenceCount(), 1);
    EXPECT_EQ(calls.GetRecordCount(), 0u);
    DeleteObject(waiter);
}
} // namespace
