// The loopback test server: one accepting thread, one thread per connection, all joined when it stops.
#include "tests/support/LoopbackHttpServer.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
// A send may take just part of the data, so the loop advances until nothing is left. MSG_NOSIGNAL
// turns writing to a client that hung up into a false result; without it SIGPIPE could end the
// whole test executable.
bool SendAll(int socket, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t sent = send(socket, data, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        length -= (size_t)sent;
    }
    return true;
}

bool SendText(int socket, const std::string& text) { return SendAll(socket, text.data(), text.size()); }

// Reads with a bound so a silent client cannot keep a connection thread forever.
bool ReadMore(int socket, std::string& buffer)
{
    pollfd descriptor{socket, POLLIN, 0};
    // The 5 seconds apply to each wait anew. A timeout, a poll error and a client that closed its
    // side all come back as false.
    if (poll(&descriptor, 1, 5000) <= 0)
        return false;
    char chunk[4096];
    const ssize_t received = recv(socket, chunk, sizeof chunk, 0);
    if (received <= 0)
        return false;
    buffer.append(chunk, (size_t)received);
    return true;
}

bool ReadRequest(int socket, LoopbackHttpRequest& request)
{
    std::string buffer;
    size_t headerEnd;
    // The blank line can arrive split over two reads, so the whole buffer is searched again after
    // each one. The size is checked before reading, so the buffer can reach 65536 + 4096 bytes
    // before the request is refused.
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
        if (buffer.size() > 65536 || !ReadMore(socket, buffer))
            return false;
    const std::string head = buffer.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t space1 = requestLine.find(' ');
    // Without a first space, space1 + 1 wraps to 0; this search then finds nothing either and the
    // check below rejects the line.
    const size_t space2 = requestLine.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos)
        return false;
    request.method = requestLine.substr(0, space1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4 on.
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // A request without headers has no line break in head, so the position starts at the end and
    // the loop is skipped.
    size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (position < head.size())
    {
        size_t end = head.find("\r\n", position);
        if (end == std::string::npos)
            end = head.size();
        const std::string line = head.substr(position, end - position);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            size_t valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart] == ' ')
                ++valueStart;
            request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
        }
        position = end + 2;
    }
    const size_t length = request.HasHeader("Content-Length")
                              ? (size_t)strtoul(request.Header("Content-Length").c_str(), nullptr, 10)
                              : 0;
    // Reads do not stop at the blank line, so the start of the body may already be in the buffer.
    // Bytes beyond Content-Length are dropped below.
    std::string body = buffer.substr(headerEnd + 4);
    while (body.size() < length)
        if (!ReadMore(socket, body))
            return false;
    request.body = body.substr(0, length);
    return true;
}
} // namespace

LoopbackHttpReply LoopbackReply(int status, const std::string& reason, const std::string& body)
{
    LoopbackHttpReply reply;
    reply.status = status;
    reply.reason = reason;
    reply.body = body;
    return reply;
}

LoopbackHttpReply LoopbackHeldReply(const std::string& body, size_t holdAfter)
{
    LoopbackHttpReply reply = LoopbackReply(200, "OK", body);
    reply.holdAfter = holdAfter;
    return reply;
}

std::string LoopbackHttpRequest::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    return std::string();
}

bool LoopbackHttpRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_Handler(std::move(handler))
{
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back, so servers running
    // side by side do not collide.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (m_Listener < 0 || bind(m_Listener, (sockaddr*)&address, sizeof address) != 0 || listen(m_Listener, 16) != 0 ||
        getsockname(m_Listener, (sockaddr*)&address, &size) != 0)
    {
        fprintf(stderr, "LoopbackHttpServer: cannot listen on 127.0.0.1\n");
        std::abort();
    }
    m_Port = ntohs(address.sin_port);
    // Started last, when the listener and port are set; the thread uses the members from its first
    // step.
    m_AcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    // Wakes the held connections, which would otherwise block the joins below. The accept loop
    // does not wait on this condition; it sees the flag after its poll of at most 20 ms.
    m_Changed.notify_all();
    m_AcceptThread.join();
    // No lock is needed: the accept thread, the one place that adds connections, has ended.
    for (std::thread& connection : m_Connections)
        connection.join();
    close(m_Listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::string LoopbackHttpServer::OtherHostUrl(const std::string& path) const
{
    return "http://localhost:" + std::to_string(m_Port) + path;
}

std::vector<LoopbackHttpRequest> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t LoopbackHttpServer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void LoopbackHttpServer::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The flag is not reset, so a reply held after this call goes on at once.
        m_Released = true;
    }
    m_Changed.notify_all();
}

bool LoopbackHttpServer::WaitForHeld(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The condition is tested before waiting, so a hold that began earlier counts; false means the
    // time ran out.
    return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Holding > 0; });
}

void LoopbackHttpServer::Hold()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    ++m_Holding;
    // Tells WaitForHeld about the new hold. Both directions share one condition variable, hence
    // notify_all and a predicate on each wait.
    m_Changed.notify_all();
    m_Changed.wait(lock, [this] { return m_Stopping || m_Released; });
    --m_Holding;
}

void LoopbackHttpServer::AcceptLoop()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Stopping)
                return;
        }
        pollfd descriptor{m_Listener, POLLIN, 0};
        if (poll(&descriptor, 1, 20) <= 0)
            continue;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Connections.emplace_back([this, client] { Serve(client); });
    }
}

void LoopbackHttpServer::Serve(int socket)
{
    LoopbackHttpRequest request;
    if (!ReadRequest(socket, request))
    {
        close(socket);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Recorded before the handler runs, so a client that has its reply finds its request in
        // Requests().
        m_Requests.push_back(request);
    }
    // Called without the lock, on the connection's own thread: the handler may ask the server for
    // its requests, but must guard its own state when connections overlap.
    const LoopbackHttpReply reply = m_Handler(request);
    if (!reply.raw.empty())
    {
        SendText(socket, reply.raw);
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (const auto& header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    if (reply.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!reply.omitLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    bool ok = SendText(socket, head);
    // With a 100-byte body and holdAfter 40, the header announces 100 and 40 are sent. The smaller
    // of cutAfter and holdAfter wins.
    const size_t limit = std::min(reply.body.size(), std::min(reply.cutAfter, reply.holdAfter));
    if (ok && reply.chunked)
    {
        // A limit of 10 with chunkSize 4 gives chunks of 4, 4 and 2.
        const size_t piece = reply.chunkSize == 0 ? std::max<size_t>(limit, 1) : reply.chunkSize;
        for (size_t offset = 0; ok && offset < limit; offset += piece)
        {
            const size_t count = std::min(piece, limit - offset);
            char size[32];
            snprintf(size, sizeof size, "%zx\r\n", count);
            ok = SendText(socket, size) && SendAll(socket, reply.body.data() + offset, count) &&
                 SendText(socket, "\r\n");
        }
        // A shortened body gets no final chunk, so the client can tell it is incomplete.
        if (ok && limit == reply.body.size())
            SendText(socket, "0\r\n\r\n");
    }
    else if (ok)
        SendAll(socket, reply.body.data(), limit);
    // Holds even when holdAfter exceeds the body's length: the whole body is sent first.
    if (reply.holdAfter != std::string::npos)
        Hold();
    shutdown(socket, SHUT_RDWR);
    close(socket);
}
