// The HTTP connection bridge: user and password taken out of the URL and answered once, status failures,
// headers, abort, POST bodies, file URLs and the class-name settings, against the loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "Runtime/Network/WWWOwnerCallbacks.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LoopbackHttpServer.h"

namespace
{
// What the bridge told one owner, in order.
struct RecordingOwner
{
    // Callback names in arrival order. Most tests compare the whole list, so a missing, repeated
    // or misplaced callback shows up as a mismatch.
    std::vector<std::string> calls;
    int status = 0;
    std::string reason;
    bool headersGiven = false;
    std::string headers;
    uint32_t expectedLength = 0;
    std::string error;
    // Counts Failed and Finished. ResponseFailed does not count as an end, which is why Settle has
    // a second condition.
    int ends = 0;
    // Sticky: one callback on another thread sets it for the rest of the owner's life.
    bool offMainThread = false;
    // The data callback aborts through this pointer. It is filled in after the start call returns,
    // so the abort relies on data arriving during a later pump and not inside that call.
    VornaWWWConnectionDelegate* delegate = nullptr;
    bool abortOnFirstData = false;

    void Note(const std::string& call)
    {
        calls.push_back(call);
        if (std::this_thread::get_id() != mainThread)
            offMainThread = true;
    }
    // Shared by all owners because Note has no access to the fixture. The fixture's SetUp must set
    // it before a callback arrives, or the comparison is made with an id that belongs to no
    // thread.
    static std::thread::id mainThread;
};
std::thread::id RecordingOwner::mainThread;

// The bridge hands back the opaque pointer given at the start of the transfer. It has to be the
// address of a RecordingOwner that is still alive.
RecordingOwner* Owner(void* owner) { return static_cast<RecordingOwner*>(owner); }
} // namespace

// This group of callbacks stands outside the unnamed namespace to have external linkage, so that
// the bridge's calls resolve to these recorders.
void WWWOwnerResponseFailed(void* owner, int status, const char* reason)
{
    Owner(owner)->Note("ResponseFailed");
    Owner(owner)->status = status;
    Owner(owner)->reason = reason;
}
void WWWOwnerResponseReceived(void* owner, uint32_t expectedLength, const char* headers)
{
    Owner(owner)->Note("ResponseReceived");
    Owner(owner)->expectedLength = expectedLength;
    // A null header text and an empty one would look the same in the string below, so the
    // difference is kept in its own flag.
    Owner(owner)->headersGiven = headers != nullptr;
    Owner(owner)->headers = headers != nullptr ? headers : "";
}
void WWWOwnerDataReceived(void* owner, int32_t, int32_t)
{
    Owner(owner)->Note("DataReceived");
    // The abort is requested from inside the bridge's own callback, while the chunk is still being
    // delivered.
    if (Owner(owner)->abortOnFirstData)
        WWWConnectionRequestAbort(Owner(owner)->delegate);
}
void WWWOwnerFailed(void* owner, const char* error)
{
    Owner(owner)->Note("Failed");
    Owner(owner)->error = error;
    ++Owner(owner)->ends;
}
void WWWOwnerFinished(void* owner)
{
    Owner(owner)->Note("Finished");
    ++Owner(owner)->ends;
}
void WWWOwnerBodySent(void* owner, uint32_t, uint32_t) { Owner(owner)->Note("BodySent"); }

namespace
{
class WWWConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixture set-up and test body run on the same thread, so this is the thread the callbacks
        // are expected on.
        RecordingOwner::mainThread = std::this_thread::get_id();
        // Set far above Settle's default 10 seconds, so that an idle timeout does not end a held
        // or slow transfer while a test is still waiting.
        WWWConnectionIdleTimeoutSeconds = 60.0;
    }
    void TearDown() override
    {
        // Owners and servers are locals of the test body and are already gone here. Destroying a
        // delegate must therefore not call its owner, which is what
        // DestroyingARunningTransferEndsItWithoutACallback checks.
        for (VornaWWWConnectionDelegate* delegate : delegates)
            WWWConnectionDestroy(delegate);
    }
    // Starts a GET and registers the delegate for TearDown. A test must not destroy a delegate
    // obtained here, or it would be destroyed twice.
    VornaWWWConnectionDelegate* Get(RecordingOwner& owner, const std::string& url, const HostDictionary& headers = {})
    {
        owner.delegate = WWWConnectionStartGet(&owner, headers, url.c_str());
        delegates.push_back(owner.delegate);
        return owner.delegate;
    }
    // Waits until the owner got its end, or until a connection the bridge cancelled has gone quiet.
    bool Settle(RecordingOwner& owner, double seconds = 10.0)
    {
        // A failed status gives neither Failed nor Finished, so there the wait ends when no
        // transfer is active. That count is not tied to one owner, so the tests settle one
        // transfer before they start the next.
        return PumpHttpUntil([&] { return owner.ends > 0 || HostHttpActiveCount() == 0; }, seconds);
    }
    std::vector<VornaWWWConnectionDelegate*> delegates;
};

std::string Bytes(VornaWWWConnectionDelegate* delegate)
{
    // The bridge gives null when it holds no body. The length is passed explicitly, so zero bytes
    // inside a body do not cut the string short.
    const char* bytes = static_cast<const char*>(WWWConnectionGetBytes(delegate));
    return bytes != nullptr ? std::string(bytes, WWWConnectionGetLength(delegate)) : std::string();
}

TEST_F(WWWConnectionTest, UserAndPasswordLeaveTheURLAndAnswerOneChallenge)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest& request)
        {
            // "u:p" in Base64.
            if (request.Header("Authorization") == "Basic dTpw")
                return LoopbackReply(200, "OK", "secret");
            // A request without the expected header gets a Basic challenge, which is what gives
            // the bridge a reason to present the credentials from the URL.
            LoopbackHttpReply reply = LoopbackReply(401, "Unauthorized", "");
            reply.headers.push_back({"WWW-Authenticate", "Basic realm=\"r\""});
            return reply;
        });
    RecordingOwner owner;
    const std::string url = "http://u:p@127.0.0.1:" + std::to_string(server.Port()) + "/a/b?x=1&y=2#frag";
    VornaWWWConnectionDelegate* delegate = Get(owner, url);
    EXPECT_EQ(delegate->user(), "u");
    EXPECT_EQ(delegate->password(), "p");
    // The stored URL has lost "u:p@" but keeps the fragment, while the request targets checked
    // further down have no fragment.
    EXPECT_EQ(std::string(WWWConnectionGetURL(delegate)), server.Url("/a/b?x=1&y=2#frag"));
    ASSERT_TRUE(Settle(owner));
    // The first 401 is absorbed by the challenge: the owner hears nothing of it and sees just the
    // successful round.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"ResponseReceived", "DataReceived", "Finished"}));
    EXPECT_EQ(Bytes(delegate), "secret");
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    // One request draws the challenge and a second one answers it. The first carries no
    // credentials, so they are not sent before the server asks.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Authorization"));
    EXPECT_EQ(requests[0].target, "/a/b?x=1&y=2");
    EXPECT_EQ(requests[1].target, "/a/b?x=1&y=2");
    EXPECT_FALSE(owner.offMainThread);
}

TEST_F(WWWConnectionTest, WrongCredentialsAreAnsweredOnceAndEmptyPasswordNotAtAll)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply = LoopbackReply(401, "Unauthorized", "no");
            reply.headers.push_back({"WWW-Authenticate", "Basic realm=\"r\""});
            return reply;
        });
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    RecordingOwner wrong;
    // The server refuses everything. Request 1 goes out without credentials, request 2 with
    // u:wrong, and the second 401 is reported instead of being answered again.
    Get(wrong, "http://u:wrong@" + host + "/");
    ASSERT_TRUE(Settle(wrong));
    EXPECT_EQ(wrong.status, 401);
    // The server sent "Unauthorized"; the owner receives the reason in lower case.
    EXPECT_EQ(wrong.reason, "unauthorized");
    EXPECT_EQ(server.RequestCount(), 2u);

    RecordingOwner empty;
    Get(empty, "http://u:@" + host + "/");
    ASSERT_TRUE(Settle(empty));
    EXPECT_EQ(empty.status, 401);
    // Two requests from the first transfer plus one from this. With an empty password the
    // challenge is not answered, so the first 401 is final.
    EXPECT_EQ(server.RequestCount(), 3u);
}

TEST_F(WWWConnectionTest, StatusOutsideTwoHundredsFailsThenStillReportsTheResponseAndNeverFinishes)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply = LoopbackReply(404, "Not Found", "missing page");
            reply.headers.push_back({"X-A", "1"});
            reply.headers.push_back({"X-A", "2"});
            return reply;
        });
    RecordingOwner owner;
    VornaWWWConnectionDelegate* delegate = Get(owner, server.Url("/nothing"));
    ASSERT_TRUE(Settle(owner));
    // The failure comes first and the response second, and the body then brings neither data nor
    // an end. Settle returned here because the active count reached zero.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"ResponseFailed", "ResponseReceived"}));
    EXPECT_EQ(owner.status, 404);
    EXPECT_EQ(owner.reason, "not found");
    ASSERT_TRUE(owner.headersGiven);
    // The two X-A lines are joined into one with a comma, and each header ends in a newline.
    // "missing page" is 12 bytes long, which gives both the Content-Length and the expected length
    // below.
    EXPECT_EQ(owner.headers, "X-A: 1, 2\nContent-Length: 12\nConnection: close\n");
    EXPECT_EQ(owner.expectedLength, 12u);
    EXPECT_EQ(delegate->status(), 404);
    EXPECT_EQ(WWWConnectionGetBytes(delegate), nullptr);
    EXPECT_EQ(WWWConnectionGetLength(delegate), 0u);
}

TEST_F(WWWConnectionTest, AbortTakesEffectAfterTheNextChunk)
{
    // The reply is 4000 bytes long, of which 1000 go out and the rest is held until ReleaseHeld.
    LoopbackHttpServer server([](const LoopbackHttpRequest&)
                              { return LoopbackHeldReply(std::string(4000, 'x'), 1000); });
    RecordingOwner owner;
    owner.abortOnFirstData = true;
    VornaWWWConnectionDelegate* delegate = Get(owner, server.Url("/big"));
    // An aborted transfer reports no end, so the wait looks at the active count alone. The server
    // still holds 3000 bytes at this point, so the transfer stopped through the abort and not
    // because the reply was complete.
    ASSERT_TRUE(PumpHttpUntil([&] { return HostHttpActiveCount() == 0; }));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"ResponseReceived", "DataReceived"}));
    EXPECT_TRUE(delegate->shouldAbort);
    // The chunk during which the abort was requested stays in the buffer.
    EXPECT_EQ(WWWConnectionGetLength(delegate), 1000u);
    server.ReleaseHeld();
}

TEST_F(WWWConnectionTest, PostSendsACopyOfTheBodyAndItsOwnContentLength)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest& request)
                              { return LoopbackReply(200, "OK", request.body); });
    RecordingOwner owner;
    std::string body = "a=1&b=two";
    // The caller's Content-Length is deliberately wrong. The body has 9 bytes, and the server must
    // see 9 and not 999, while Content-Type passes through unchanged.
    const HostDictionary headers = {{"Content-Length", "999"}, {"Content-Type", "application/x-www-form-urlencoded"}};
    owner.delegate =
        WWWConnectionStartPost(&owner, headers, server.Url("/form").c_str(), body.data(), (uint32_t)body.size());
    // This transfer did not go through Get, so it has to be registered for TearDown by hand.
    delegates.push_back(owner.delegate);
    body.assign(body.size(), '?'); // the bridge sent its own copy
    ASSERT_TRUE(Settle(owner));
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Length"), "9");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, "a=1&b=two");
    EXPECT_EQ(Bytes(owner.delegate), "a=1&b=two");
    EXPECT_EQ(owner.calls.back(), "Finished");
}

TEST_F(WWWConnectionTest, UploadProgressOfALargeBodyComesBeforeTheResponse)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest& request)
                              { return LoopbackReply(200, "OK", std::to_string(request.body.size())); });
    RecordingOwner owner;
    const std::string body(300000, 'u');
    owner.delegate =
        WWWConnectionStartPost(&owner, {}, server.Url("/upload").c_str(), body.data(), (uint32_t)body.size());
    delegates.push_back(owner.delegate);
    ASSERT_TRUE(Settle(owner));
    EXPECT_EQ(Bytes(owner.delegate), "300000");
    // The shortest valid sequence is BodySent, ResponseReceived, DataReceived, Finished. More
    // BodySent or DataReceived calls may occur, so the exact list is not compared.
    ASSERT_GE(owner.calls.size(), 4u);
    EXPECT_EQ(owner.calls[0], "BodySent");
    EXPECT_EQ(owner.calls.back(), "Finished");
    const auto response = std::find(owner.calls.begin(), owner.calls.end(), "ResponseReceived");
    // The search starts at the response, so a progress report arriving after it would be found and
    // fail the test.
    EXPECT_EQ(std::find(response, owner.calls.end(), "BodySent"), owner.calls.end());
}

TEST_F(WWWConnectionTest, AFileURLGivesNoHeaderTextAndNoExpectedLength)
{
    const std::string path = testing::TempDir() + "/www-connection-file.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the transfer reads it.
    std::ofstream(path) << "from a file";
    RecordingOwner owner;
    VornaWWWConnectionDelegate* delegate = Get(owner, "file://" + path);
    ASSERT_TRUE(Settle(owner));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"ResponseReceived", "DataReceived", "Finished"}));
    // The header text must be null here, not just empty. The status still reads 200 although no
    // HTTP reply exists.
    EXPECT_FALSE(owner.headersGiven);
    EXPECT_EQ(owner.expectedLength, 0u);
    EXPECT_EQ(delegate->status(), 200);
    EXPECT_EQ(Bytes(delegate), "from a file");
    std::remove(path.c_str());
}

TEST_F(WWWConnectionTest, DestroyingARunningTransferEndsItWithoutACallback)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackHeldReply(std::string(100, 'x'), 10); });
    RecordingOwner owner;
    // Started directly and not through Get, because the test destroys the delegate itself and
    // TearDown must not do so again.
    VornaWWWConnectionDelegate* delegate = WWWConnectionStartGet(&owner, {}, server.Url("/").c_str());
    // Waiting for a first callback makes sure the transfer is under way. The server holds back 90
    // of its 100 bytes, so it cannot have completed.
    ASSERT_TRUE(PumpHttpUntil([&] { return !owner.calls.empty(); }));
    WWWConnectionDestroy(delegate);
    // The transfer is gone as soon as the destroy call returns, without another poll.
    EXPECT_EQ(HostHttpActiveCount(), 0);
    const size_t seen = owner.calls.size();
    // One more poll gives a late callback the chance to show up in the count.
    HostHttpPoll(0.01);
    EXPECT_EQ(owner.calls.size(), seen);
    server.ReleaseHeld();
}

TEST(WWWConnectionSettingsDeathTest, ADelegateClassThatIsNoSubclassIsAProgrammingError)
{
    RegisterWWWConnectionDelegateClass("NotADelegate", nullptr, false);
    // The class name is a process-wide setting, so it is put back at the end for the tests that
    // run after this one.
    const char* saved = WWWConnectionDelegateClassName;
    WWWConnectionDelegateClassName = "NotADelegate";
    // The statement runs in a child process that is expected to die, so this process carries on
    // and can restore the setting. The text is matched against what the child writes to stderr.
    EXPECT_DEATH(VornaWWWConnectionDelegate::newDelegateWithCStringURL("http://127.0.0.1/", nullptr),
                 "You MUST subclass VornaWWWConnectionDelegate");
    WWWConnectionDelegateClassName = saved;
}

TEST(WWWConnectionSettingsTest, TheSelfSignedVariantAddsTheConfiguredRootsAndKeepsVerification)
{
    RecordingOwner owner;
    const char* saved = WWWConnectionDelegateClassName;
    WWWConnectionDelegateClassName = "VornaWWWConnectionSelfSignedCertDelegate";
    WWWSelfSignedTrustedRootsFile = "/nonexistent/roots.pem";
    VornaWWWConnectionDelegate* delegate = VornaWWWConnectionDelegate::newDelegateWithCStringURL("http://x/", &owner);
    // The class name matters while the delegate is being created, so it can be restored at once.
    WWWConnectionDelegateClassName = saved;
    // The path is compared as text, so the file does not have to exist.
    EXPECT_EQ(delegate->trustedRootsFile(), "/nonexistent/roots.pem");
    // This setting is global too and would otherwise carry over to later tests.
    WWWSelfSignedTrustedRootsFile.clear();
    WWWConnectionDestroy(delegate);
}
} // namespace

TEST_F(WWWConnectionTest, AnnouncedLengthsReserveNothingAheadOfTheData)
{
    // Replies announcing far more than they send: the buffer holds what arrived, not what was announced.
    for (const std::string announced : {"2147483647", "99999999999"})
    {
        SCOPED_TRACE(announced);
        LoopbackHttpServer server(
            [&](const LoopbackHttpRequest&)
            {
                LoopbackHttpReply reply;
                // A raw reply lets the announced length differ from the 5 bytes sent. The first
                // value is the largest signed 32-bit number, and the second does not fit in 32
                // bits at all.
                reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: " + announced + "\r\n\r\nhello";
                return reply;
            });
        RecordingOwner owner;
        VornaWWWConnectionDelegate* delegate = Get(owner, server.Url("/announced"));
        ASSERT_TRUE(Settle(owner));
        // The connection closes before the announced length is reached, so the transfer ends in
        // Failed, yet the five bytes that came remain readable.
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"ResponseReceived", "DataReceived", "Failed"}));
        EXPECT_EQ(Bytes(delegate), "hello");
        ASSERT_NE(delegate->data(), nullptr);
        // The limit leaves ample room for ordinary buffer growth over 5 bytes, but lies far below
        // either announced length.
        EXPECT_LT(delegate->data()->capacity(), size_t{65536});
    }
    // A reply that sends what it announced, in however many pieces: never more room than announced.
    const std::string body(100000, 'b');
    LoopbackHttpServer server([&](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", body); });
    RecordingOwner owner;
    VornaWWWConnectionDelegate* delegate = Get(owner, server.Url("/whole"));
    ASSERT_TRUE(Settle(owner));
    EXPECT_EQ(owner.calls.back(), "Finished");
    EXPECT_EQ(Bytes(delegate), body);
    // Plain doubling could overshoot, for example from 65536 to 131072 for these 100000 bytes, so
    // growth has to be capped at the announced length.
    EXPECT_LE(delegate->data()->capacity(), body.size());
}
