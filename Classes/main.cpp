// The player executable's entry point: the stand-ins it links install their service tables first.
#include "Classes/ShellState.h"

void InstallLinkedStandIns();

int main(int argc, char** argv)
{
    InstallLinkedStandIns();
    return VornaShellMain(argc, argv);
}
