// The player executable's entry point: the stand-ins it links, the shaders' property services and the
// shell's services for the engine are installed before the shell starts.
#include "Classes/ShellState.h"
#include "Runtime/Shaders/PropertySheet.h"

void InstallLinkedStandIns();
void InstallShellServicesForEngine();

int main(int argc, char** argv)
{
    InstallLinkedStandIns();
    InitializeShaderPropertyServices();
    InstallShellServicesForEngine();
    return VornaShellMain(argc, argv);
}
