// The player executable's entry point: the shaders' property services and the shell's services for the
// engine are installed before the shell starts, and the scripting runtime's
// wall clock (DateTime.Now, UtcNow) and tick count (Environment.TickCount, the default Random seed) are the
// host's, so a headless virtual clock moves both alike and a scripted session draws the same numbers.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/SettingsCheck.h"
#include "Classes/ShellState.h"
#include "Platform/Host/BootClock.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "libzentu/os/Time.h"

void InstallShellServicesForEngine();

namespace
{
// VORNA_ERROR_LOG names a file to which every error, assertion and exception entry is appended: its first
// line, then its further lines (the stack trace) each behind a tab. The scripted sessions read it to fail on
// the errors they did not expect; several players of one session may append to the same file.
int gErrorLogFile = -1;
LogEntryObserver gPreviousObserver = nullptr;

void AppendToErrorLog(const char* text, uint32_t mode)
{
    constexpr uint32_t kErrorModes = LogModeError | LogModeAssert | LogModeFatal | LogModeScriptError |
                                     LogModeScriptBindingError | LogModeException;
    if ((mode & kErrorModes) != 0 && text != nullptr)
    {
        std::string entry;
        for (const char* c = text; *c != '\0'; ++c)
        {
            entry += *c;
            if (*c == '\n' && c[1] != '\0')
                entry += '\t';
        }
        while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\t' || entry.back() == ' '))
            entry.pop_back();
        entry += '\n';
        // One write a whole entry: the file is opened for appending, so entries of two players stay whole.
        ssize_t written = write(gErrorLogFile, entry.data(), entry.size());
        (void)written;
    }
    if (gPreviousObserver != nullptr)
        gPreviousObserver(text, mode);
}

void OpenErrorLog()
{
    const char* path = getenv("VORNA_ERROR_LOG");
    if (path == nullptr || path[0] == '\0')
        return;
    gErrorLogFile = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (gErrorLogFile < 0)
    {
        fprintf(stderr, "VORNA_ERROR_LOG: '%s' cannot be opened for appending: %s\n", path, strerror(errno));
        return;
    }
    gPreviousObserver = GetLogEntryObserver();
    SetLogEntryObserver(AppendToErrorLog);
}
} // namespace

int main(int argc, char** argv)
{
    // The console shows each log entry as its message (errors with their stack traces) unless VORNA_LOG=full
    // asks for every entry whole.
    const char* form = getenv("VORNA_LOG");
    if (form != nullptr && form[0] != '\0' && strcmp(form, "full") != 0 && strcmp(form, "brief") != 0)
        fprintf(stderr, "Unknown VORNA_LOG '%s' (expected 'brief' or 'full'); the brief form is used\n", form);
    SetConsoleForm(form != nullptr && strcmp(form, "full") == 0 ? ConsoleForm::kFull : ConsoleForm::kBrief);
    if (!CheckEnvironmentSettings())
        return 1;
    OpenErrorLog();
    InitializeShaderPropertyServices();
    InstallShellServicesForEngine();
    zentu::os::ZentuOsSetWallClockSource(&HostWallClockTicks);
    zentu::os::ZentuOsSetDeviceTickCountSource(&HostUptimeMilliseconds);
    return VornaShellMain(argc, argv);
}
