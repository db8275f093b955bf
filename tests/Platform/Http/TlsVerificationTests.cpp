// TLS verification against a loopback TLS server (Debian's openssl s_server with a certificate made for
// 127.0.0.1 by the test): an untrusted peer is refused by default, trusted once its root is added, and
// refused again under a host name the certificate does not name.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/Http/HttpConnection.h"
#include "tests/support/HttpPump.h"

extern char** environ;

namespace
{
// Starts a program with its arguments (no shell); its standard output is readable through `output`.
pid_t Spawn(const std::vector<std::string>& arguments, int* output)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    *output = pipeEnds[0];
    return pid;
}

// Waits at most `seconds` for the process to end; true when it ended with status 0.
bool WaitForExit(pid_t pid, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the output until it holds `text`, at most `seconds`.
bool WaitForOutput(int output, const std::string& text, double seconds)
{
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (seen.find(text) == std::string::npos)
    {
        const int left =
            (int)std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        pollfd descriptor{output, POLLIN, 0};
        if (left <= 0 || poll(&descriptor, 1, left) <= 0)
            return false;
        char chunk[256];
        const ssize_t count = read(output, chunk, sizeof chunk);
        if (count <= 0)
            return false;
        seen.append(chunk, (size_t)count);
    }
    return true;
}

int FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(probe, (sockaddr*)&address, sizeof address);
    getsockname(probe, (sockaddr*)&address, &size);
    close(probe);
    return ntohs(address.sin_port);
}

class TlsServer
{
public:
    TlsServer()
    {
        folder = testing::TempDir() + "/tls-" + std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
        certificate = folder + "/cert.pem";
        const std::string key = folder + "/key.pem";
        int output = -1;
        const pid_t maker =
            Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1"},
                  &output);
        if (maker < 0 || !WaitForExit(maker, 60.0))
            return;
        close(output);
        port = FreeLoopbackPort();
        server = Spawn({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert", certificate,
                        "-key", key, "-www"},
                       &serverOutput);
        ready = server > 0 && WaitForOutput(serverOutput, "ACCEPT", 20.0);
    }
    ~TlsServer()
    {
        if (server > 0)
        {
            kill(server, SIGTERM);
            WaitForExit(server, 10.0);
        }
        if (serverOutput >= 0)
            close(serverOutput);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Url(const char* host) const
    {
        return std::string("https://") + host + ":" + std::to_string(port) + "/";
    }

    std::string folder;
    std::string certificate;
    int port = 0;
    pid_t server = -1;
    int serverOutput = -1;
    bool ready = false;
};

struct Outcome : HostHttpConnectionDelegate
{
    int status = 0;
    std::string error;
    bool ended = false;
    void HttpDidReceiveResponse(HostHttpConnection&, const HostHttpResponse& response) override
    {
        status = response.status;
    }
    void HttpDidReceiveData(HostHttpConnection&, const uint8_t*, size_t) override {}
    void HttpDidFail(HostHttpConnection&, const std::string& description) override
    {
        error = description;
        ended = true;
    }
    void HttpDidFinish(HostHttpConnection&) override { ended = true; }
};

Outcome Fetch(const std::string& url, const std::string& roots)
{
    HostHttpRequest request;
    request.url = url;
    request.extraTrustedRootsFile = roots;
    Outcome outcome;
    auto connection = HostHttpConnection::Start(request, &outcome);
    EXPECT_TRUE(PumpHttpUntil([&] { return outcome.ended; }, 20.0));
    return outcome;
}

TEST(TlsVerificationTest, UntrustedPeersAndWrongHostNamesAreRefused)
{
    TlsServer server;
    ASSERT_TRUE(server.ready) << "openssl s_server did not start";
    const char* kSslError = "An SSL error has occurred and a secure connection to the server cannot be made.";

    const Outcome untrusted = Fetch(server.Url("127.0.0.1"), "");
    EXPECT_EQ(untrusted.error, kSslError);
    EXPECT_EQ(untrusted.status, 0);

    const Outcome trusted = Fetch(server.Url("127.0.0.1"), server.certificate);
    EXPECT_EQ(trusted.error, "");
    EXPECT_EQ(trusted.status, 200);

    const Outcome wrongName = Fetch(server.Url("localhost"), server.certificate);
    EXPECT_EQ(wrongName.error, kSslError);
}
} // namespace
