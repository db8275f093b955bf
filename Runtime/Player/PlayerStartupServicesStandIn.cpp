// Stand-ins for the start-up and shutdown services not built yet (GPU check, hardware report, GUI font,
// on-screen keyboard, shell input): the GPU is supported and the rest does nothing. The file question
// goes to the file system.
#include <sys/stat.h>

#include "Runtime/Player/PlayerStartupServices.h"

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string GpuNotSupportedReason() { return std::string(); }
void SendHardwareStats() {}
void ReleaseHardwareStatsRequest() {}
void LoadDefaultGUIFont(const char*) {}
void HideOnScreenKeyboardIfShown() {}
void ShutdownShellInput() {}
