// Saved preferences outlive a killed process: this test program, started again as a child with the
// shell's user-defaults store installed, saves preferences through the managed PlayerPrefs in a loop and
// is killed with SIGKILL while it does; a second child started on the same home folder reads back the
// last save whole (two values saved together always agree, nothing damaged).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EngineScriptFixture.h"
#include "Classes/UserDefaultsPreferenceStore.h"
#include "Platform/Host/UserDefaults.h"
#include "libzentu/vm/Api.h"

extern char** environ;

// The file's own names, kept apart from the other test files of its batch.
namespace engine_player_prefs_process_tests
{


namespace
{

using zentu::vm::ManagedString;

ManagedString* S(const char* text) { return zentu::vm::ZentuApiStringNew(text); }

const char* const kModeVariable = "VORNA_PREFS_CHILD_MODE";
const char* const kReportVariable = "VORNA_PREFS_CHILD_REPORT_FD";

void Report(const std::string& line)
{
    const int fd = atoi(getenv(kReportVariable));
    const std::string text = line + "\n";
    ssize_t written = write(fd, text.data(), text.size());
    (void)written;
}

// The child's side: skipped unless started by the parent below.
TEST_F(EngineScriptTest, PlayerPrefsChildProcess)
{
    const char* mode = getenv(kModeVariable);
    if (mode == nullptr)
        GTEST_SKIP() << "runs only as the child of PlayerPrefsSurviveSigkill";
    InstallUserDefaultsPreferenceStore();
    if (std::string(mode) == "write")
    {
        Call_VornaEngine_PlayerPrefs_SetString_String_String(S("hero@name"), S("Ada"));
        Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(S("volume"), 0.25f);
        // Saved until the parent kills the process: "round" and "check" always go to disk together, and
        // "pending" is set after each save, so it is one behind in the file.
        for (int32_t round = 1;; ++round)
        {
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("round"), round);
            Call_VornaEngine_PlayerPrefs_SetString_String_String(S("check"), S(std::to_string(round * 3).c_str()));
            Call_VornaEngine_PlayerPrefs_Save();
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("pending"), round);
            Report("saved " + std::to_string(round));
        }
    }
    Report("round " + std::to_string(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("round"), -1)));
    Report("check " + Text(Call_VornaEngine_PlayerPrefs_GetString_String_String(S("check"), S("none"))));
    Report("pending " + std::to_string(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(S("pending"), -1)));
    Report("name " + Text(Call_VornaEngine_PlayerPrefs_GetString_String(S("hero_name"))));
    Report("volume " + std::to_string(Call_VornaEngine_PlayerPrefs_GetFloat_String(S("volume"))));
    Report("damaged " + std::to_string(HostUserDefaults::Standard().DamagedLineCount()));
    Report("end");
}

struct Child
{
    pid_t pid = -1;
    int report = -1;
};

Child Start(const std::string& mode, const std::string& home)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (strncmp(*e, "VORNA_HOME=", 11) != 0 && strncmp(*e, "GTEST_", 6) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(kModeVariable) + "=" + mode);
    env.push_back(std::string(kReportVariable) + "=" + std::to_string(fds[1]));
    env.push_back("VORNA_HOME=" + home);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=EngineScriptTest.PlayerPrefsChildProcess";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The child's own test output is not the report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Child child;
    EXPECT_EQ(posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.report = fds[0];
    return child;
}

// The next report line, waiting at most 60 s for it; empty at end of stream or timeout.
std::string ReadLine(int fd, std::string& buffer)
{
    for (;;)
    {
        const size_t end = buffer.find('\n');
        if (end != std::string::npos)
        {
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return line;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            return "";
        char chunk[256];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return "";
        buffer.append(chunk, static_cast<size_t>(got));
    }
}

TEST(PlayerPrefsProcessTest, PlayerPrefsSurviveSigkill)
{
    if (getenv(kModeVariable) != nullptr)
        GTEST_SKIP();
    const std::filesystem::path home =
        std::filesystem::path(::testing::TempDir()) / ("vorna-prefs-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);

    Child writer = Start("write", home.string());
    std::string buffer;
    int lastSaved = 0;
    while (lastSaved < 200)
    {
        std::string line = ReadLine(writer.report, buffer);
        ASSERT_EQ(line.rfind("saved ", 0), 0u) << "the writer stopped: '" << line << "'";
        lastSaved = std::stoi(line.substr(6));
    }
    ASSERT_EQ(kill(writer.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer.pid, &status, 0), writer.pid);
    // The writer may have reported further saves before it died; they wait in the pipe.
    for (std::string line = ReadLine(writer.report, buffer); line.rfind("saved ", 0) == 0;
         line = ReadLine(writer.report, buffer))
        lastSaved = std::stoi(line.substr(6));
    close(writer.report);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Child reader = Start("read", home.string());
    std::map<std::string, std::string> values;
    buffer.clear();
    for (std::string line = ReadLine(reader.report, buffer); !line.empty() && line != "end";
         line = ReadLine(reader.report, buffer))
        values[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    ASSERT_EQ(waitpid(reader.pid, &status, 0), reader.pid);
    close(reader.report);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_EQ(values.count("round"), 1u);
    const int round = std::stoi(values["round"]);
    // At least the last reported save; at most one more (saved but killed before reporting).
    EXPECT_GE(round, lastSaved);
    EXPECT_LE(round, lastSaved + 1);
    EXPECT_EQ(values["check"], std::to_string(round * 3));
    EXPECT_EQ(values["pending"], std::to_string(round - 1));
    EXPECT_EQ(values["name"], "Ada");
    EXPECT_EQ(values["volume"], "0.250000");
    EXPECT_EQ(values["damaged"], "0");
    std::filesystem::remove_all(home);
}

} // namespace

} // namespace engine_player_prefs_process_tests
