// The current test run again alone, in a new process of the test program (see FreshProcess.h).
#include "tests/support/FreshProcess.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits.h>
#include <sstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Names the test the new process runs; its presence marks that process.
constexpr const char kMarker[] = "VORNA_FRESH_PROCESS_TEST";

std::string CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The environment as it is, without GoogleTest settings that would change the run (an output file of the
// outer run would be overwritten) and without the variables `extra` sets, then `extra` itself.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        bool replaced = StartsWith(*entry, "GTEST_");
        for (const std::string& setting : extra)
            replaced = replaced || std::strncmp(*entry, setting.c_str(), setting.find('=') + 1) == 0;
        if (!replaced)
            entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// The sanitizers' option variables. A child's report (and a report of any process it starts) goes to files
// under a folder of the parent's instead of the child's output, which the parent shows only when the child
// fails: an UBSan report, or a leak the options let pass, ends the child with 0 and was never seen.
constexpr const char* kSanitizerOptionVariables[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"};

// `settings` with each sanitizer's options (as `settings` or the environment give them) followed by a log
// path under `folder`; the last of a repeated option wins.
std::vector<std::string> WithSanitizerLogPath(std::vector<std::string> settings, const std::string& folder)
{
    for (const char* variable : kSanitizerOptionVariables)
    {
        const std::string prefix = std::string(variable) + "=";
        std::string value;
        bool given = false;
        for (auto it = settings.begin(); it != settings.end(); ++it)
            if (it->compare(0, prefix.size(), prefix) == 0)
            {
                value = it->substr(prefix.size());
                settings.erase(it);
                given = true;
                break;
            }
        if (!given)
            if (const char* inherited = std::getenv(variable))
                value = inherited;
        settings.push_back(prefix + value + (value.empty() ? "" : ":") + "log_path=" + folder + "/report");
    }
    return settings;
}

// The reports the sanitizers wrote under `folder` (each "report.<pid>" file), joined; the files and the
// folder are removed.
std::string TakeSanitizerReports(const std::string& folder)
{
    std::string reports;
    if (DIR* directory = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(directory))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "/" + name;
            std::ifstream file(path, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            reports += "---- " + name + "\n" + text.str();
            unlink(path.c_str());
        }
        closedir(directory);
    }
    rmdir(folder.c_str());
    return reports;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

bool InFreshProcess(double timeoutSeconds)
{
    const std::string test = CurrentTestName();
    if (test.empty())
    {
        ADD_FAILURE() << "InFreshProcess called outside a test";
        return false;
    }
    if (const char* marked = std::getenv(kMarker); marked != nullptr && test == marked)
        return true;
    RunTestInChildProcess(test, {std::string(kMarker) + "=" + test}, timeoutSeconds);
    return false;
}

bool RunTestInChildProcess(const std::string& test, const std::vector<std::string>& environmentSettings,
                           double timeoutSeconds)
{
    ChildTestRun run;
    if (!RunTestInChildProcessForResult(test, environmentSettings, run, timeoutSeconds))
        return false;
    if (run.timedOut)
        ADD_FAILURE() << test << " did not finish within " << timeoutSeconds << " s in its own process:\n" << run.output;
    else if (run.signal != 0 || run.exitCode != 0)
        ADD_FAILURE() << test << " failed in its own process ("
                      << (run.signal != 0 ? "signal " + std::to_string(run.signal) : "exit code " + std::to_string(run.exitCode))
                      << "):\n"
                      << run.output;
    else if (run.output.find("[  PASSED  ] 1 test.") == std::string::npos)
        ADD_FAILURE() << test << " did not run to a pass in its own process:\n" << run.output;
    else
        return true;
    return false;
}

bool RunTestInChildProcessForResult(const std::string& test, const std::vector<std::string>& environmentSettings,
                                    ChildTestRun& run, double timeoutSeconds)
{
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length <= 0)
    {
        ADD_FAILURE() << "cannot find the test program: " << std::strerror(errno);
        return false;
    }
    program[length] = '\0';

    std::vector<std::string> arguments = {program, "--gtest_filter=" + test, "--gtest_repeat=1",
                                          "--gtest_shuffle=0",  "--gtest_color=no", "--gtest_brief=0",
                                          // A disabled test runs only when asked for by name, as here.
                                          std::string("--gtest_also_run_disabled_tests=") +
                                              (test.find("DISABLED_") != std::string::npos ? "1" : "0")};
    std::string reportFolder = ::testing::TempDir();
    if (reportFolder.empty() || reportFolder.back() != '/')
        reportFolder += '/';
    reportFolder += "vorna-child-reports-XXXXXX";
    if (mkdtemp(reportFolder.data()) == nullptr)
    {
        ADD_FAILURE() << "cannot make a folder for the child's sanitizer reports: " << std::strerror(errno);
        return false;
    }
    std::vector<std::string> environment = ChildEnvironment(WithSanitizerLogPath(environmentSettings, reportFolder));
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
    {
        TakeSanitizerReports(reportFolder);
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0)
    {
        close(output[0]);
        TakeSanitizerReports(reportFolder);
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return false;
    }

    // Read until the child closes its output or the time is up.
    std::string text;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
        {
            timedOut = true;
            break;
        }
        pollfd readable{output[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left < 1000 ? left : 1000));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(output[0], buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(output[0]);
    // The child may hold on after closing its output (threads stopping at exit): wait for it, bounded too.
    int status = 0;
    bool reaped = false;
    while (!timedOut && !reaped)
    {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            reaped = true;
        else if (done < 0 && errno != EINTR)
        {
            TakeSanitizerReports(reportFolder);
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            return false;
        }
        else if (std::chrono::steady_clock::now() > deadline)
            timedOut = true;
        else
            usleep(1000);
    }
    if (timedOut)
    {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }

    run.timedOut = timedOut;
    run.signal = !timedOut && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.exitCode = !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = std::move(text);
    // A sanitizer's report fails the calling test whatever the child's end, which the caller may expect.
    run.sanitizerReports = TakeSanitizerReports(reportFolder);
    if (!run.sanitizerReports.empty())
        ADD_FAILURE() << test << " in its own process: a sanitizer reported (its exit "
                      << (run.signal != 0 ? "by signal " + std::to_string(run.signal) : "code " + std::to_string(run.exitCode))
                      << "):\n"
                      << run.sanitizerReports << "\nits output:\n"
                      << run.output;
    return true;
}
