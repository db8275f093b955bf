// The player executable's entry point: the shaders' property services and the shell's services for the
// engine are installed before the shell starts, and the scripting runtime's
// wall clock (DateTime.Now, UtcNow) and tick count (Environment.TickCount, the default Random seed) are the
// host's, so a headless virtual clock moves both alike and a scripted session draws the same numbers.
#include "Classes/ShellState.h"
#include "Platform/Host/BootClock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "libzentu/os/Time.h"

void InstallShellServicesForEngine();

int main(int argc, char** argv)
{
    InitializeShaderPropertyServices();
    InstallShellServicesForEngine();
    zentu::os::ZentuOsSetWallClockSource(&HostWallClockTicks);
    zentu::os::ZentuOsSetDeviceTickCountSource(&HostUptimeMilliseconds);
    return VornaShellMain(argc, argv);
}
