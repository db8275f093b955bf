// One HTTP (or file) transfer over libcurl's multi interface. Transfers run while the main thread polls
// (HostHttpPoll, also scheduled on the main run loop while any transfer is active), and every delegate call
// arrives on the main thread from inside that poll. TLS peers and host names are always verified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HostHttpHeader
{
    std::string name;
    std::string value;
};
using HostHttpHeaders = std::vector<HostHttpHeader>;

struct HostHttpRequest
{
    // "GET" or "POST"; a POST sends `body` (possibly empty).
    std::string method = "GET";
    std::string url;
    // Sent in order; a name given here replaces the library's own header of that name. Names and values
    // holding a line break are refused (the transfer fails).
    HostHttpHeaders headers;
    std::vector<uint8_t> body;
    // Answered once, to the request's own host, when the server asks for credentials.
    std::string user;
    std::string password;
    // No byte sent or received for this long ends the transfer with "The request timed out.".
    double idleTimeoutSeconds = 60.0;
    // Redirects followed before the transfer fails with "too many HTTP redirects".
    int maxRedirects = 16;
    // A body beyond this many bytes fails the transfer ("The response is too large.").
    uint64_t maxBodyBytes = 0x7fffffff;
    // A PEM file of extra trusted roots, used in addition to the system's; empty: the system's only.
    std::string extraTrustedRootsFile;
};

struct HostHttpResponse
{
    // False for a file URL: no status, no headers.
    bool isHTTP = false;
    int status = 0;
    // -1 when the server announced no length.
    int64_t expectedLength = -1;
    // In the order received; repeated names are joined with ", " under the first spelling.
    HostHttpHeaders headers;
};

class HostHttpConnection;

// Main thread. A delegate may cancel or destroy its connection from any of these calls.
class HostHttpConnectionDelegate
{
public:
    virtual ~HostHttpConnectionDelegate() = default;
    // Once, before the first data (or before finishing when the body is empty).
    virtual void HttpDidReceiveResponse(HostHttpConnection& connection, const HostHttpResponse& response) = 0;
    virtual void HttpDidReceiveData(HostHttpConnection& connection, const uint8_t* bytes, size_t length) = 0;
    // Exactly one of these two ends a transfer that was not cancelled.
    virtual void HttpDidFail(HostHttpConnection& connection, const std::string& description) = 0;
    virtual void HttpDidFinish(HostHttpConnection& connection) = 0;
    virtual void HttpDidSendBodyData(HostHttpConnection& connection, uint64_t totalWritten, uint64_t totalExpected) {}
};

class HostHttpConnection
{
public:
    // Starts at once; the delegate is not owned and must outlive the transfer or cancel it.
    static std::unique_ptr<HostHttpConnection> Start(const HostHttpRequest& request,
                                                     HostHttpConnectionDelegate* delegate);
    ~HostHttpConnection();
    HostHttpConnection(const HostHttpConnection&) = delete;
    HostHttpConnection& operator=(const HostHttpConnection&) = delete;

    // Stops the transfer; no delegate call follows. Does nothing once it has ended.
    void Cancel();
    // Started and neither ended nor cancelled.
    bool IsActive() const;

    struct Impl;

private:
    explicit HostHttpConnection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

// Runs the active transfers and delivers their delegate calls; waits up to `maxWaitSeconds` for network
// activity when nothing is ready. Main thread only.
void HostHttpPoll(double maxWaitSeconds);
// Transfers started and not yet ended or cancelled.
int HostHttpActiveCount();
// The reason phrase of an HTTP status in the platform's wording ("not found"); "server error" for
// unknown 5xx codes and "unknown" otherwise.
std::string HostHttpStatusText(int status);
