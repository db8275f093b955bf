// A small HTTP/1.1 server for tests, on 127.0.0.1 with an ephemeral port: each request is answered by the
// test's handler with a scripted reply (status, headers, body sent whole, chunked, cut off or held back).
// Every connection is closed after its reply. Nothing leaves the machine.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct LoopbackHttpRequest
{
    std::string method;
    // Path and query as sent.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (ASCII case ignored); empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct LoopbackHttpReply
{
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Sends the body with chunked transfer coding, in pieces of this many bytes (0: one chunk).
    bool chunked = false;
    size_t chunkSize = 0;
    // Sends no Content-Length (and no chunking): the body ends when the connection closes.
    bool omitLength = false;
    // Closes the connection after this many body bytes, though the headers announced the whole body.
    size_t cutAfter = std::string::npos;
    // Sends this many body bytes, then holds the connection open until the server is stopped or released.
    size_t holdAfter = std::string::npos;
    // When not empty, sent as the whole reply instead of the above (damaged replies).
    std::string raw;
};

// A reply of that status, reason and body.
LoopbackHttpReply LoopbackReply(int status, const std::string& reason, const std::string& body);
// A 200 reply that sends `holdAfter` bytes of the body, then holds the connection (see holdAfter).
LoopbackHttpReply LoopbackHeldReply(const std::string& body, size_t holdAfter);

class LoopbackHttpServer
{
public:
    using Handler = std::function<LoopbackHttpReply(const LoopbackHttpRequest&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_Port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;
    // The same server under the host name "localhost": another host as far as the client can tell.
    std::string OtherHostUrl(const std::string& path) const;

    std::vector<LoopbackHttpRequest> Requests() const;
    size_t RequestCount() const;
    // Lets held replies go on (they then close the connection).
    void ReleaseHeld();
    // Blocks until some connection is being held after its partial body, at most `seconds`.
    bool WaitForHeld(double seconds);

private:
    void AcceptLoop();
    void Serve(int socket);
    void Hold();

    Handler m_Handler;
    int m_Listener = -1;
    int m_Port = 0;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Stopping = false;
    bool m_Released = false;
    int m_Holding = 0;
    std::vector<LoopbackHttpRequest> m_Requests;
    std::vector<std::thread> m_Connections;
    std::thread m_AcceptThread;
};
