// The player executable's entry point.
#include "Classes/ShellState.h"

int main(int argc, char** argv)
{
    return VornaShellMain(argc, argv);
}
