// The game's own web service (tools/game-server) as a child process of a test: started on 127.0.0.1 with a
// port it chooses, told what to answer through its standard input, and read back through the request
// lines it prints. Every wait is bounded; the process is stopped (and, failing that, killed by its id)
// when the object goes. `SharedGameServer` hands the tests of one process one server, reset for each.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TestFolders.h"

extern char** environ;

class GameServerProcess
{
public:
    explicit GameServerProcess(const std::string& key = std::string())
    {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {VORNA_PYTHON, VORNA_GAME_SERVER_SCRIPT, "--port", "0", "--lifetime", "280"};
        if (!key.empty())
        {
            args.push_back("--key");
            args.push_back(key);
        }
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_Pid, VORNA_PYTHON, &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_In = in[1];
        m_Out = out[0];
        fcntl(m_Out, F_SETFL, fcntl(m_Out, F_GETFL) | O_NONBLOCK);
        if (Pump(20.0, [this] { return !m_Answers.empty(); }) && m_Answers.front().rfind("listening ", 0) == 0)
            m_Port = std::stoi(m_Answers.front().substr(10));
        m_Answers.clear();
    }
    ~GameServerProcess()
    {
        if (m_In >= 0)
        {
            Send("quit");
            close(m_In);
        }
        if (m_Pid > 0)
        {
            int status = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (waitpid(m_Pid, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() > deadline)
                {
                    kill(m_Pid, SIGKILL);
                    waitpid(m_Pid, &status, 0);
                    break;
                }
                usleep(10000);
            }
        }
        if (m_Out >= 0)
            close(m_Out);
    }
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    bool Started() const { return m_Port > 0; }
    // Seconds since the process was started (it stops by itself at its lifetime, 280 s).
    double AgeSeconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count(); }

    // Everything back to how the server started (its faults, replies, players, codes and awards), and the
    // request lines received so far forgotten; false when the server did not answer.
    bool Reset()
    {
        if (!Command("reset"))
            return false;
        m_Requests.clear();
        return true;
    }
    int Port() const { return m_Port; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

    // One command (see the server's usage); true when the server answered "ok".
    bool Command(const std::string& line)
    {
        m_Answers.clear();
        Send(line);
        return Pump(10.0, [this] { return !m_Answers.empty(); }) && m_Answers.front() == "ok";
    }

    // The request lines received so far (the JSON after "request "), waiting up to `seconds` for at
    // least `count` of them.
    const std::vector<std::string>& Requests(size_t count = 0, double seconds = 0.0)
    {
        Pump(seconds, [this, count] { return m_Requests.size() >= count; });
        Pump(0.0, [] { return false; });
        return m_Requests;
    }

    // The text of a string member of a request line ("" when absent), JSON escapes undone for ASCII.
    static std::string Field(const std::string& json, const std::string& name)
    {
        const std::string key = "\"" + name + "\": \"";
        const size_t start = json.find(key);
        if (start == std::string::npos)
            return std::string();
        std::string value;
        for (size_t i = start + key.size(); i < json.size(); ++i)
        {
            if (json[i] == '"')
                return value;
            if (json[i] == '\\' && i + 1 < json.size())
            {
                const char next = json[++i];
                if (next == 'u' && i + 4 < json.size())
                {
                    value.push_back(static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16)));
                    i += 4;
                }
                else
                    value.push_back(next == 'n' ? '\n' : next);
                continue;
            }
            value.push_back(json[i]);
        }
        return value;
    }

private:
    void Send(const std::string& line)
    {
        const std::string text = line + "\n";
        if (m_In >= 0 && write(m_In, text.data(), text.size()) < 0)
        {
            close(m_In);
            m_In = -1;
        }
    }
    // Reads the server's lines (requests and answers apart) until `done` holds or `seconds` have passed.
    template <typename Done>
    bool Pump(double seconds, Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            for (size_t end = m_Buffer.find('\n'); end != std::string::npos; end = m_Buffer.find('\n'))
            {
                const std::string line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                if (line.rfind("request ", 0) == 0)
                    m_Requests.push_back(line.substr(8));
                else
                    m_Answers.push_back(line);
            }
            if (done())
                return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (m_Out < 0 || left < 0)
                return false;
            pollfd fd{m_Out, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left)) <= 0)
                return done();
            char chunk[4096];
            const ssize_t n = read(m_Out, chunk, sizeof chunk);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return done();
            if (n > 0)
                m_Buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    int m_Port = 0;
    std::string m_Buffer;
    std::vector<std::string> m_Requests;
    std::vector<std::string> m_Answers;
};

// One server for the tests of this process, reset to how it started for each test that asks for it (a
// server started per test cost a Python start and stop, about a third of a second, each time). A server
// that does not answer the reset, or is near the lifetime it stops at, is replaced by a fresh one.
inline GameServerProcess* SharedGameServer()
{
    static std::unique_ptr<GameServerProcess> server;
    if (server && server->Started() && server->AgeSeconds() < 200.0 && server->Reset())
        return server.get();
    server.reset();
    server = std::make_unique<GameServerProcess>();
    return server.get();
}
