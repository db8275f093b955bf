// Transfers over one curl multi handle. curl's own callbacks only record what arrived; the delegate calls
// are made afterwards from HostHttpPoll, outside curl, so a delegate may cancel or destroy any connection.
//
// Rules kept:
// - curl's callbacks only record what arrived; `HostHttpPoll` makes the delegate calls afterwards, outside curl, so
//   a delegate may cancel or destroy any connection from a call; while a transfer is active the poll runs on the
//   main run loop every 4 ms.
// - TLS peer and host verification are always on (a request may add extra trusted roots, never turn it off);
//   redirects are followed up to `maxRedirects` (16) and only to HTTP and HTTPS; a user and password are answered
//   once, only after the server asks, and sent to no other host after a redirect; header names and values with line
//   breaks and methods other than GET and POST are refused; a body beyond `maxBodyBytes` (2^31 - 1) fails the
//   transfer; nothing here logs a URL.
// - No byte for `idleTimeoutSeconds` (60) ends the transfer with "The request timed out." on the steady clock;
//   errors are the platform's descriptions ("The network connection was lost.", "The server's reply could not be
//   read.", "The response is too large." ...).
#include "Platform/Http/HttpConnection.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>
#include <utility>

#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"

using SteadyClock = std::chrono::steady_clock;

struct HostHttpConnection::Impl
{
    HostHttpConnectionDelegate* delegate = nullptr;
    HostHttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    unsigned long serial = 0;
    bool isHTTP = false;
    // Refused before it reached curl; reported on the next poll.
    std::string startError;

    // Recorded by curl's callbacks, consumed by the delivery.
    HostHttpHeaders receivedHeaders;
    std::vector<uint8_t> pending;
    uint64_t receivedTotal = 0;
    bool tooLarge = false;
    uint64_t uploadWritten = 0;
    uint64_t uploadExpected = 0;
    bool uploadChanged = false;
    SteadyClock::time_point lastActivity;
    bool done = false;
    CURLcode result = CURLE_OK;
    // curl's own text of the failure, for telling a damaged reply from a lost connection.
    char curlError[CURL_ERROR_SIZE] = {};
    // A connection to the server was made (so a protocol failure is the reply's).
    bool connected = false;

    bool responseDelivered = false;

    ~Impl() { ReleaseCurl(); }
    void ReleaseCurl();
};

namespace
{
struct ActiveEntry
{
    HostHttpConnection::Impl* impl;
    HostHttpConnection* connection;
    unsigned long serial;
};

struct Session
{
    CURLM* multi = nullptr;
    std::vector<ActiveEntry> active;
    unsigned long nextSerial = 1;
    bool pollScheduled = false;
};

Session& GetSession()
{
    static Session session;
    if (session.multi == nullptr)
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        session.multi = curl_multi_init();
    }
    return session;
}

bool IsActiveEntry(unsigned long serial)
{
    for (const ActiveEntry& entry : GetSession().active)
        if (entry.serial == serial)
            return true;
    return false;
}

void RemoveActive(unsigned long serial)
{
    std::vector<ActiveEntry>& active = GetSession().active;
    const size_t before = active.size();
    active.erase(std::remove_if(active.begin(), active.end(),
                                [serial](const ActiveEntry& entry) { return entry.serial == serial; }),
                 active.end());
    for (size_t i = active.size(); i < before; ++i)
        HostOutsideWorkEnd();
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string Trim(const char* begin, const char* end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
        --end;
    return std::string(begin, end);
}

size_t OnHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* impl = static_cast<HostHttpConnection::Impl*>(userData);
    const size_t length = size * count;
    impl->lastActivity = SteadyClock::now();
    const char* end = data + length;
    // A status line starts the headers of a new response (after a redirect or an answered challenge).
    if (length >= 5 && memcmp(data, "HTTP/", 5) == 0)
    {
        impl->receivedHeaders.clear();
        return length;
    }
    const char* colon = static_cast<const char*>(memchr(data, ':', length));
    if (colon == nullptr)
        return length;
    HostHttpHeader header{Trim(data, colon), Trim(colon + 1, end)};
    if (header.name.empty())
        return length;
    for (HostHttpHeader& existing : impl->receivedHeaders)
        if (EqualsIgnoringCase(existing.name, header.name))
        {
            existing.value += ", " + header.value;
            return length;
        }
    impl->receivedHeaders.push_back(std::move(header));
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* userData)
{
    auto* impl = static_cast<HostHttpConnection::Impl*>(userData);
    const size_t length = size * count;
    impl->lastActivity = SteadyClock::now();
    if (impl->receivedTotal + length > impl->request.maxBodyBytes)
    {
        impl->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    impl->receivedTotal += length;
    impl->pending.insert(impl->pending.end(), data, data + length);
    return length;
}

int OnProgress(void* userData, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto* impl = static_cast<HostHttpConnection::Impl*>(userData);
    (void)downloaded;
    if (impl->request.method == "POST" && (uint64_t)uploaded != impl->uploadWritten && uploadTotal > 0)
    {
        impl->uploadWritten = (uint64_t)uploaded;
        impl->uploadExpected = (uint64_t)uploadTotal;
        impl->uploadChanged = true;
        impl->lastActivity = SteadyClock::now();
    }
    return 0;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string DescribeFailure(const HostHttpConnection::Impl& impl)
{
    if (impl.tooLarge)
        return "The response is too large.";
    switch (impl.result)
    {
    case CURLE_OPERATION_TIMEDOUT:
        return "The request timed out.";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "A server with the specified hostname could not be found.";
    case CURLE_COULDNT_CONNECT:
        return "Could not connect to the server.";
    case CURLE_RECV_ERROR:
        if (strstr(impl.curlError, "chunk") != nullptr)
            return "The server's reply could not be read.";
        return "The network connection was lost.";
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return "The network connection was lost.";
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many HTTP redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Also curl's answer to a reply that is no HTTP at all.
        return impl.connected ? "The server's reply could not be read." : "unsupported URL";
    case CURLE_URL_MALFORMAT:
        return "unsupported URL";
    case CURLE_FILE_COULDNT_READ_FILE:
        return "The requested URL was not found on this server.";
    case CURLE_BAD_CONTENT_ENCODING:
        return "cannot decode raw data";
    case CURLE_WEIRD_SERVER_REPLY:
        return "The server's reply could not be read.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return "An SSL error has occurred and a secure connection to the server cannot be made.";
    default:
        return curl_easy_strerror(impl.result);
    }
}

void PollFromRunLoop();

void SchedulePolling()
{
    Session& session = GetSession();
    if (session.pollScheduled || session.active.empty())
        return;
    session.pollScheduled = true;
    HostRunLoop::Main().PerformAfterDelay(&PollFromRunLoop, 0.004);
}

void PollFromRunLoop()
{
    GetSession().pollScheduled = false;
    HostHttpPoll(0.0);
    SchedulePolling();
}

// Ends the transfer on the session's side; the delegate call, if any, is the caller's.
void EndTransfer(const ActiveEntry& entry)
{
    RemoveActive(entry.serial);
    entry.impl->ReleaseCurl();
}

// One step of delivery for one connection; false once the entry is gone (ended, cancelled or destroyed).
void Deliver(ActiveEntry entry)
{
    HostHttpConnection::Impl* impl = entry.impl;
    HostHttpConnection& connection = *entry.connection;
    HostHttpConnectionDelegate* delegate = impl->delegate;
    if (!impl->startError.empty())
    {
        const std::string error = impl->startError;
        EndTransfer(entry);
        delegate->HttpDidFail(connection, error);
        return;
    }
    // Upload progress comes first: the body was sent before the reply to it arrived.
    if (impl->uploadChanged)
    {
        impl->uploadChanged = false;
        delegate->HttpDidSendBodyData(connection, impl->uploadWritten, impl->uploadExpected);
        if (!IsActiveEntry(entry.serial))
            return;
    }
    const bool ok = impl->done && impl->result == CURLE_OK;
    if (!impl->responseDelivered && (!impl->pending.empty() || ok))
    {
        impl->responseDelivered = true;
        HostHttpResponse response;
        response.isHTTP = impl->isHTTP;
        if (impl->isHTTP)
        {
            long status = 0;
            curl_easy_getinfo(impl->easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = (int)status;
            curl_off_t length = -1;
            curl_easy_getinfo(impl->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            response.expectedLength = length;
            response.headers = impl->receivedHeaders;
        }
        delegate->HttpDidReceiveResponse(connection, response);
        if (!IsActiveEntry(entry.serial))
            return;
    }
    if (!impl->pending.empty() && impl->responseDelivered)
    {
        std::vector<uint8_t> chunk;
        chunk.swap(impl->pending);
        delegate->HttpDidReceiveData(connection, chunk.data(), chunk.size());
        if (!IsActiveEntry(entry.serial))
            return;
    }
    if (impl->done)
    {
        EndTransfer(entry);
        if (ok)
            delegate->HttpDidFinish(connection);
        else
            delegate->HttpDidFail(connection, DescribeFailure(*impl));
        return;
    }
    const double idle = std::chrono::duration<double>(SteadyClock::now() - impl->lastActivity).count();
    if (idle > impl->request.idleTimeoutSeconds)
    {
        EndTransfer(entry);
        delegate->HttpDidFail(connection, "The request timed out.");
    }
}

// Runs curl and marks finished transfers; true when any transfer has something to deliver.
bool RunCurl()
{
    Session& session = GetSession();
    int running = 0;
    curl_multi_perform(session.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(session.multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        for (const ActiveEntry& entry : session.active)
            if (entry.impl->easy == message->easy_handle)
            {
                entry.impl->done = true;
                entry.impl->result = message->data.result;
                curl_off_t connectTime = 0;
                curl_easy_getinfo(entry.impl->easy, CURLINFO_CONNECT_TIME_T, &connectTime);
                entry.impl->connected = connectTime > 0 && entry.impl->isHTTP;
            }
    }
    const auto now = SteadyClock::now();
    for (const ActiveEntry& entry : session.active)
    {
        const HostHttpConnection::Impl& impl = *entry.impl;
        if (impl.done || !impl.pending.empty() || impl.uploadChanged || !impl.startError.empty() ||
            std::chrono::duration<double>(now - impl.lastActivity).count() > impl.request.idleTimeoutSeconds)
            return true;
    }
    return false;
}
} // namespace

void HostHttpConnection::Impl::ReleaseCurl()
{
    if (easy != nullptr)
    {
        curl_multi_remove_handle(GetSession().multi, easy);
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
    if (headerList != nullptr)
    {
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
}

HostHttpConnection::HostHttpConnection(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

HostHttpConnection::~HostHttpConnection() { Cancel(); }

void HostHttpConnection::Cancel()
{
    RemoveActive(m_Impl->serial);
    m_Impl->ReleaseCurl();
}

bool HostHttpConnection::IsActive() const { return IsActiveEntry(m_Impl->serial); }

std::unique_ptr<HostHttpConnection> HostHttpConnection::Start(const HostHttpRequest& request,
                                                              HostHttpConnectionDelegate* delegate)
{
    Session& session = GetSession();
    auto impl = std::make_unique<Impl>();
    impl->delegate = delegate;
    impl->request = request;
    impl->serial = session.nextSerial++;
    impl->lastActivity = SteadyClock::now();
    const HostHttpRequest& r = impl->request;
    const bool isPost = r.method == "POST";
    if (!isPost && r.method != "GET")
        impl->startError = "unsupported request method";
    for (const HostHttpHeader& header : r.headers)
        if (header.name.empty() || HasLineBreak(header.name) || HasLineBreak(header.value) ||
            header.name.find(':') != std::string::npos)
            impl->startError = "The request has an invalid header.";
    impl->easy = impl->startError.empty() ? curl_easy_init() : nullptr;
    if (impl->startError.empty() && impl->easy == nullptr)
        impl->startError = "The connection could not be made.";
    if (CURL* easy = impl->easy)
    {
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, (long)r.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r.extraTrustedRootsFile.empty())
        {
            // Replacing the bundle file keeps the system's hashed certificate folder in use.
            curl_easy_setopt(easy, CURLOPT_CAINFO, r.extraTrustedRootsFile.c_str());
            curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
        }
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, impl->curlError);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, impl.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, impl.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, impl.get());
        if (!r.user.empty() && !r.password.empty())
        {
            // Sent only after a challenge, and never to another host after a redirect.
            curl_easy_setopt(easy, CURLOPT_USERNAME, r.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, r.password.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, (long)CURLAUTH_ANY);
        }
        if (isPost)
        {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)r.body.size());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.empty() ? "" : (const char*)r.body.data());
        }
        else
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        bool hasExpect = false;
        for (const HostHttpHeader& header : r.headers)
        {
            hasExpect = hasExpect || EqualsIgnoringCase(header.name, "Expect");
            const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
            impl->headerList = curl_slist_append(impl->headerList, line.c_str());
        }
        if (!hasExpect)
            impl->headerList = curl_slist_append(impl->headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, impl->headerList);
        const std::string scheme = r.url.substr(0, r.url.find(':'));
        impl->isHTTP = EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https");
        if (curl_multi_add_handle(session.multi, easy) != CURLM_OK)
            impl->startError = "The connection could not be made.";
    }
    Impl* raw = impl.get();
    std::unique_ptr<HostHttpConnection> connection(new HostHttpConnection(std::move(impl)));
    session.active.push_back(ActiveEntry{raw, connection.get(), raw->serial});
    HostSetOutsideWorkPoller(&HostHttpPoll);
    HostOutsideWorkBegin();
    SchedulePolling();
    return connection;
}

void HostHttpPoll(double maxWaitSeconds)
{
    Session& session = GetSession();
    if (session.active.empty())
        return;
    bool ready = RunCurl();
    if (!ready && maxWaitSeconds > 0.0)
    {
        // Wakes at socket activity, and at the latest after the wait or the next idle deadline.
        int waitMs = (int)(maxWaitSeconds * 1000.0);
        curl_multi_poll(session.multi, nullptr, 0, std::max(waitMs, 1), nullptr);
        RunCurl();
    }
    const std::vector<ActiveEntry> snapshot = session.active;
    for (const ActiveEntry& entry : snapshot)
        if (IsActiveEntry(entry.serial))
            Deliver(entry);
}

int HostHttpActiveCount() { return (int)GetSession().active.size(); }

std::string HostHttpStatusText(int status)
{
    switch (status)
    {
    case 100:
        return "continue";
    case 101:
        return "switching protocols";
    case 200:
        return "no error";
    case 201:
        return "created";
    case 202:
        return "accepted";
    case 203:
        return "non-authoritative information";
    case 204:
        return "no content";
    case 205:
        return "reset content";
    case 206:
        return "partial content";
    case 300:
        return "multiple choices";
    case 301:
        return "moved permanently";
    case 302:
        return "found";
    case 303:
        return "see other";
    case 304:
        return "not modified";
    case 305:
        return "needs proxy";
    case 307:
        return "temporarily redirected";
    case 400:
        return "bad request";
    case 401:
        return "unauthorized";
    case 402:
        return "payment required";
    case 403:
        return "forbidden";
    case 404:
        return "not found";
    case 405:
        return "method not allowed";
    case 406:
        return "unacceptable";
    case 407:
        return "proxy authentication required";
    case 408:
        return "request timed out";
    case 409:
        return "conflict";
    case 410:
        return "no longer exists";
    case 411:
        return "length required";
    case 412:
        return "precondition failed";
    case 413:
        return "request too large";
    case 414:
        return "requested URL too long";
    case 415:
        return "unsupported media type";
    case 416:
        return "requested range not satisfiable";
    case 417:
        return "expectation failed";
    case 500:
        return "internal server error";
    case 501:
        return "unimplemented";
    case 502:
        return "bad gateway";
    case 503:
        return "service unavailable";
    case 504:
        return "gateway timed out";
    case 505:
        return "unsupported version";
    default:
        return status >= 500 && status < 600 ? "server error" : "unknown";
    }
}
