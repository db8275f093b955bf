// URL connections: bodies whole, chunked, cut off and too large; redirects within their bound and never
// to a file; credentials and authorization headers kept from other hosts; refused header texts; idle
// time-outs; the URL forms for sending and logging.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Http/HttpConnection.h"
#include "Platform/Http/HttpURL.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LoopbackHttpServer.h"

namespace
{
struct Recorder : HostHttpConnectionDelegate
{
    std::vector<std::string> calls;
    HostHttpResponse response;
    std::string body;
    std::string error;
    int ends = 0;
    void HttpDidReceiveResponse(HostHttpConnection&, const HostHttpResponse& r) override
    {
        calls.push_back("response");
        response = r;
    }
    void HttpDidReceiveData(HostHttpConnection&, const uint8_t* bytes, size_t length) override
    {
        calls.push_back("data");
        body.append((const char*)bytes, length);
    }
    void HttpDidFail(HostHttpConnection&, const std::string& description) override
    {
        calls.push_back("fail");
        error = description;
        ++ends;
    }
    void HttpDidFinish(HostHttpConnection&) override
    {
        calls.push_back("finish");
        ++ends;
    }
};

struct Transfer
{
    Recorder recorder;
    std::unique_ptr<HostHttpConnection> connection;
};

std::unique_ptr<Transfer> RunTransfer(HostHttpRequest request, double seconds = 10.0)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->connection = HostHttpConnection::Start(request, &transfer->recorder);
    EXPECT_TRUE(PumpHttpUntil([&] { return transfer->recorder.ends > 0; }, seconds));
    return transfer;
}

HostHttpRequest Get(const std::string& url)
{
    HostHttpRequest request;
    request.url = url;
    return request;
}

LoopbackHttpReply Body(const std::string& body)
{
    LoopbackHttpReply reply;
    reply.body = body;
    return reply;
}

LoopbackHttpReply Redirect(const std::string& location)
{
    LoopbackHttpReply reply;
    reply.status = 302;
    reply.reason = "Found";
    reply.headers.push_back({"Location", location});
    return reply;
}

TEST(HttpConnectionTest, BodiesArriveWholeChunkedAndWithoutALength)
{
    const std::string text(70000, 'q');
    LoopbackHttpServer server(
        [&](const LoopbackHttpRequest& request)
        {
            LoopbackHttpReply reply = Body(text);
            reply.chunked = request.target == "/chunked";
            reply.chunkSize = 1000;
            reply.omitLength = request.target == "/unsized";
            return reply;
        });
    struct Case
    {
        const char* path;
        int64_t expectedLength;
    };
    for (const Case& c : {Case{"/whole", 70000}, Case{"/chunked", -1}, Case{"/unsized", -1}})
    {
        SCOPED_TRACE(c.path);
        auto transfer = RunTransfer(Get(server.Url(c.path)));
        EXPECT_EQ(transfer->recorder.calls.front(), "response");
        EXPECT_EQ(transfer->recorder.calls.back(), "finish");
        EXPECT_TRUE(transfer->recorder.response.isHTTP);
        EXPECT_EQ(transfer->recorder.response.status, 200);
        EXPECT_EQ(transfer->recorder.response.expectedLength, c.expectedLength);
        EXPECT_EQ(transfer->recorder.body, text);
    }
}

TEST(HttpConnectionTest, ACutOffBodyFailsAsALostConnection)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest& request)
        {
            LoopbackHttpReply reply = Body(std::string(5000, 'c'));
            reply.chunked = request.target == "/chunked";
            reply.chunkSize = 1000;
            reply.cutAfter = 2500;
            return reply;
        });
    for (const char* path : {"/sized", "/chunked"})
    {
        SCOPED_TRACE(path);
        auto transfer = RunTransfer(Get(server.Url(path)));
        EXPECT_EQ(transfer->recorder.calls.back(), "fail");
        EXPECT_EQ(transfer->recorder.error, "The network connection was lost.");
        EXPECT_EQ(transfer->recorder.ends, 1);
    }
}

TEST(HttpConnectionTest, DamagedRepliesFailWithAClearError)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest& request)
        {
            LoopbackHttpReply reply;
            if (request.target == "/garbage")
                reply.raw = "NOT HTTP AT ALL\r\n\r\n";
            else if (request.target == "/bad-chunk")
                reply.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n";
            else if (request.target == "/bad-status")
                reply.raw = "HTTP/1.1 twohundred OK\r\nContent-Length: 0\r\n\r\n";
            else
                reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n";
            return reply;
        });
    struct Case
    {
        const char* path;
        const char* error;
    };
    const char* kUnreadable = "The server's reply could not be read.";
    for (const Case& c : {Case{"/garbage", kUnreadable}, Case{"/bad-chunk", kUnreadable},
                          Case{"/bad-status", kUnreadable}, Case{"/headers-cut", "The network connection was lost."}})
    {
        SCOPED_TRACE(c.path);
        auto transfer = RunTransfer(Get(server.Url(c.path)));
        EXPECT_EQ(transfer->recorder.calls.back(), "fail");
        EXPECT_EQ(transfer->recorder.ends, 1);
        EXPECT_EQ(transfer->recorder.error, c.error);
    }
}

TEST(HttpConnectionTest, ABodyBeyondTheBoundFails)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return Body(std::string(3000, 'b')); });
    HostHttpRequest request = Get(server.Url("/"));
    request.maxBodyBytes = 2048;
    auto transfer = RunTransfer(request);
    EXPECT_EQ(transfer->recorder.error, "The response is too large.");
    EXPECT_LE(transfer->recorder.body.size(), 2048u);
}

TEST(HttpConnectionTest, AServerThatGoesQuietTimesOut)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackHeldReply(std::string(100, 's'), 10); });
    HostHttpRequest request = Get(server.Url("/slow"));
    request.idleTimeoutSeconds = 0.3;
    auto transfer = RunTransfer(request);
    EXPECT_EQ(transfer->recorder.error, "The request timed out.");
    EXPECT_EQ(transfer->recorder.ends, 1);
    server.ReleaseHeld();
}

TEST(HttpConnectionTest, RedirectsAreFollowedWithinTheirBoundAndNeverToAFile)
{
    LoopbackHttpServer server(
        [&](const LoopbackHttpRequest& request)
        {
            if (request.target == "/loop")
                return Redirect("/loop");
            if (request.target == "/to-file")
                return Redirect("file:///etc/passwd");
            if (request.target == "/hop")
                return Redirect("/end");
            return Body("arrived");
        });
    auto followed = RunTransfer(Get(server.Url("/hop")));
    EXPECT_EQ(followed->recorder.body, "arrived");
    EXPECT_EQ(followed->recorder.response.status, 200);

    HostHttpRequest loop = Get(server.Url("/loop"));
    loop.maxRedirects = 3;
    auto looping = RunTransfer(loop);
    EXPECT_EQ(looping->recorder.error, "too many HTTP redirects");

    auto toFile = RunTransfer(Get(server.Url("/to-file")));
    EXPECT_EQ(toFile->recorder.calls.back(), "fail");
    EXPECT_EQ(toFile->recorder.body.find("root"), std::string::npos);
}

TEST(HttpConnectionTest, CredentialsAndAuthorizationHeadersStayWithTheirHost)
{
    LoopbackHttpServer* self = nullptr;
    LoopbackHttpServer server(
        [&](const LoopbackHttpRequest& request)
        {
            if (request.target == "/away")
                return Redirect(self->OtherHostUrl("/landed"));
            if (request.target == "/login" && request.Header("Authorization").empty())
            {
                LoopbackHttpReply reply;
                reply.status = 401;
                reply.reason = "Unauthorized";
                reply.headers.push_back({"WWW-Authenticate", "Basic realm=\"r\""});
                return reply;
            }
            if (request.target == "/login")
                return Redirect(self->OtherHostUrl("/landed"));
            return Body("landed");
        });
    self = &server;
    HostHttpRequest withHeader = Get(server.Url("/away"));
    withHeader.headers.push_back({"Authorization", "Bearer token-123"});
    auto headerTransfer = RunTransfer(withHeader);
    EXPECT_EQ(headerTransfer->recorder.body, "landed");

    HostHttpRequest withUser = Get(server.Url("/login"));
    withUser.user = "u";
    withUser.password = "p";
    auto userTransfer = RunTransfer(withUser);
    EXPECT_EQ(userTransfer->recorder.body, "landed");

    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer token-123");
    EXPECT_EQ(requests[1].Header("Host"), "localhost:" + std::to_string(server.Port()));
    EXPECT_FALSE(requests[1].HasHeader("Authorization"));
    EXPECT_FALSE(requests[2].HasHeader("Authorization"));
    EXPECT_EQ(requests[3].Header("Authorization"), "Basic dTpw");
    EXPECT_FALSE(requests[4].HasHeader("Authorization"));
}

TEST(HttpConnectionTest, HeadersWithLineBreaksAndOtherMethodsAreRefused)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return Body("x"); });
    HostHttpRequest injected = Get(server.Url("/"));
    injected.headers.push_back({"X-Note", "a\r\nX-Evil: 1"});
    auto refused = RunTransfer(injected);
    EXPECT_EQ(refused->recorder.calls, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(refused->recorder.error, "The request has an invalid header.");

    HostHttpRequest deleting = Get(server.Url("/"));
    deleting.method = "DELETE";
    auto other = RunTransfer(deleting);
    EXPECT_EQ(other->recorder.error, "unsupported request method");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(HttpConnectionTest, CancelStopsEveryCallback)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackHeldReply(std::string(100, 'x'), 10); });
    Recorder recorder;
    auto connection = HostHttpConnection::Start(Get(server.Url("/")), &recorder);
    ASSERT_TRUE(PumpHttpUntil([&] { return !recorder.calls.empty(); }));
    connection->Cancel();
    EXPECT_FALSE(connection->IsActive());
    const size_t seen = recorder.calls.size();
    server.ReleaseHeld();
    HostHttpPoll(0.05);
    EXPECT_EQ(recorder.calls.size(), seen);
}

TEST(HttpURLTest, UserAndPasswordAreTakenOutForSendingAndLogging)
{
    const HostURLParts parts = HostParseURL("https://user:pa%40ss@example.org:8443/p/q.txt?a=1#top");
    ASSERT_TRUE(parts.valid);
    EXPECT_TRUE(parts.hasUser);
    EXPECT_EQ(parts.user, "user");
    EXPECT_EQ(parts.password, "pa%40ss");
    EXPECT_EQ(HostURLWithoutCredentials(parts), "https://example.org:8443/p/q.txt?a=1#top");
    EXPECT_EQ(HostURLForLog("http://a:b@h/x"), "http://h/x");
    EXPECT_EQ(HostURLForLog("http://h/x"), "http://h/x");
    EXPECT_EQ(HostURLForLog("::not a url"), "<invalid URL>");
    EXPECT_FALSE(HostParseURL("http://h/").hasUser);
}

TEST(HttpURLTest, StatusTextsInThePlatformsWording)
{
    EXPECT_EQ(HostHttpStatusText(404), "not found");
    EXPECT_EQ(HostHttpStatusText(500), "internal server error");
    EXPECT_EQ(HostHttpStatusText(599), "server error");
    EXPECT_EQ(HostHttpStatusText(299), "unknown");
}
} // namespace
