// The player executable's entry point: the shaders' property services and the shell's services for the
// engine are installed before the shell starts, and the scripting runtime's
// wall clock (DateTime.Now, UtcNow) and tick count (Environment.TickCount, the default Random seed) are the
// host's, so a headless virtual clock moves both alike and a scripted session draws the same numbers.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/ShellState.h"
#include "Platform/Host/BootClock.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "libzentu/os/Time.h"

void InstallShellServicesForEngine();

int main(int argc, char** argv)
{
    // The console shows each log entry as its message (errors with their stack traces) unless VORNA_LOG=full
    // asks for every entry whole.
    const char* form = getenv("VORNA_LOG");
    if (form != nullptr && form[0] != '\0' && strcmp(form, "full") != 0 && strcmp(form, "brief") != 0)
        fprintf(stderr, "Unknown VORNA_LOG '%s' (expected 'brief' or 'full'); the brief form is used\n", form);
    SetConsoleForm(form != nullptr && strcmp(form, "full") == 0 ? ConsoleForm::kFull : ConsoleForm::kBrief);
    InitializeShaderPropertyServices();
    InstallShellServicesForEngine();
    zentu::os::ZentuOsSetWallClockSource(&HostWallClockTicks);
    zentu::os::ZentuOsSetDeviceTickCountSource(&HostUptimeMilliseconds);
    return VornaShellMain(argc, argv);
}
