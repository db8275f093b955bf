// The player executable's entry point: the stand-ins it links and the shell's services for the engine are
// installed before the shell starts.
#include "Classes/ShellState.h"

void InstallLinkedStandIns();
void InstallShellServicesForEngine();

int main(int argc, char** argv)
{
    InstallLinkedStandIns();
    InstallShellServicesForEngine();
    return VornaShellMain(argc, argv);
}
