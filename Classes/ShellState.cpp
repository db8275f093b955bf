// Shell flags, OS-version flags, font lists and the process preparation.
#include "Classes/ShellState.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Classes/DeviceHelpers.h"
#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/MotionInput.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/NumberText/NumberText.h"
#include "Runtime/Log/Log.h"

// Holds the shell's process-wide flags and prepares the process before the application runs.
// ShellPreInit drives the functions here: it derives the version flags through
// ShellCompareVersions, then lets ShellSetUpConsoleHook decide whether ShellLogToSystemLog becomes
// the console hook. The flags are plain variables without a lock.
bool ShellFlagEngineStarted = false;
bool ShellFlagResigned = false;
bool ShellFlagForcedFrame = false;
bool ShellFlagGraphicsInited = false;
bool ShellFlagStartScheduled = false;

bool ShellOSVersion6_0 = false;
bool ShellOSVersion7_0 = false;
bool ShellOSVersion8_0 = false;
bool ShellOSVersion8_1 = false;
bool ShellOSVersion8_2 = false;
bool ShellOSVersion9_0 = false;
bool ShellFacilityFlag = false;

const char* const ShellSystemFontFolders[] = {"/System/Library/Fonts", nullptr};
const char* const ShellFallbackFontNames[] = {
    "Hiragino Kaku Gothic ProN", "Heiti TC",    "Heiti SC",     "PingFang TC", "PingFang SC", "AppleSDGothic Neo",
    ".Sukhumvit Set UI",         "AppleGothic", "Noto Sans Yi", "Helvetica",   ".LastResort", nullptr};

// Neither text may be null. Comparing numbers puts "10.0" after "9.0", where a plain text
// comparison would put it before.
int ShellCompareVersions(const char* a, const char* b)
{
    // Component by component as numbers; a missing component counts as 0 ("8" == "8.0").
    while (*a != '\0' || *b != '\0')
    {
        unsigned long x = 0, y = 0;
        while (*a >= '0' && *a <= '9')
            x = x * 10 + (unsigned long)(*a++ - '0');
        while (*b >= '0' && *b <= '9')
            y = y * 10 + (unsigned long)(*b++ - '0');
        if (x != y)
            return x < y ? -1 : 1;
        // Whatever stands between the digits and the next dot is skipped, so "8.1b2" equals "8.1".
        while (*a != '\0' && *a != '.')
            ++a;
        while (*b != '\0' && *b != '.')
            ++b;
        if (*a == '.')
            ++a;
        if (*b == '.')
            ++b;
    }
    return 0;
}

// The flags are cumulative: "8.1.3" sets 6_0, 7_0, 8_0 and 8_1 and leaves 8_2 and 9_0 false.
void ShellSetOSVersionFlags(const char* systemVersion)
{
    ShellOSVersion6_0 = ShellCompareVersions(systemVersion, "6.0") >= 0;
    ShellOSVersion7_0 = ShellCompareVersions(systemVersion, "7.0") >= 0;
    ShellOSVersion8_0 = ShellCompareVersions(systemVersion, "8.0") >= 0;
    ShellOSVersion8_1 = ShellCompareVersions(systemVersion, "8.1") >= 0;
    ShellOSVersion8_2 = ShellCompareVersions(systemVersion, "8.2") >= 0;
    ShellOSVersion9_0 = ShellCompareVersions(systemVersion, "9.0") >= 0;
}

namespace
{
// Whether standard error is the same open file as standard output (one terminal or pipe for both).
bool ErrorIsOutput()
{
    struct stat out, error;
    // Device and inode together identify an open file. When either fstat fails the answer is
    // false, so the log copy is still written.
    return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &error) == 0 && out.st_dev == error.st_dev &&
           out.st_ino == error.st_ino;
}
} // namespace

int ShellLogToSystemLog(int level, const char* format, va_list args)
{
    // This host's system log is standard error: where that is standard output too, a copy would show
    // every line twice.
    if (ErrorIsOutput())
        return 1;
    char buffer[4096];
    CLocaleVsnprintf(buffer, sizeof(buffer), format, args);
    // Passed as an argument, not as the format, so a percent sign in the message is printed as it
    // stands.
    HostLog("%s", buffer);
    return 1;
}

void ShellSetUpConsoleHook(FILE* out)
{
    fputc('\n', out);
    fflush(out);
    // A terminal or pipe has no position and gives -1; a regular file gives a position past the
    // newline, and no hook is installed.
    if (ftello(out) < 0)
        SetConsoleOutputHook(&ShellLogToSystemLog);
}

void ShellPreInit()
{
    InstallUncaughtExceptionHandler();
    ShellFacilityFlag = true;
    ShellSetOSVersionFlags(ShellSystemVersion());
    ShellSetUpConsoleHook(stdout);
    // The 1 replaces a value inherited from the parent process.
    setenv("XDG_CONFIG_HOME", HostDocumentsFolder().c_str(), 1);
    LoadGameControllerSupport();
}
