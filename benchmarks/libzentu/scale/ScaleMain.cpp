// The scale program: starts the runtime on the generated scale assembly, makes the deepest class of the
// last chain and calls through it (interface, virtual and base calls, a property, a generic list over a
// struct, the iterator of a class that has one), then prints the start-up time and the memory in use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Scale.gen.h"
#include "ScaleMain.inc"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/RuntimeSettings.h"

namespace
{

// The kB figure of a /proc/self/status line ("VmRSS:", "VmHWM:"), or -1.
long StatusKilobytes(const char* key)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, key, length) == 0)
        {
            value = std::strtol(line + length, nullptr, 10);
            break;
        }
    std::fclose(status);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    const char* dataDir = argc > 1 ? argv[1] : ZENTU_SCALE_DATA_DIR;
    const long rssBefore = StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    zentu::vm::ZentuApiSetDataDir(dataDir);
    zentu::vm::ZentuStartRuntime("Scale Domain");
    const auto started = std::chrono::steady_clock::now();
    const long rssStarted = StatusKilobytes("VmRSS:");

    long got[5] = {};
    long expected[5] = {};
    ScaleExercise(got, expected);
    const auto called = std::chrono::steady_clock::now();
    bool ok = true;
    for (int i = 0; i < 5; ++i)
        if (got[i] != expected[i])
        {
            std::fprintf(stderr, "zentu-scale: call %d answered %ld, expected %ld\n", i, got[i], expected[i]);
            ok = false;
        }
    std::printf("classes=%d groups=%d calls=%s\n", kScaleClasses, kScaleGroups, ok ? "ok" : "wrong");
    std::printf("startup_ms=%.2f first_calls_ms=%.2f\n",
                std::chrono::duration<double, std::milli>(started - start).count(),
                std::chrono::duration<double, std::milli>(called - started).count());
    std::printf("rss_before_kb=%ld rss_started_kb=%ld rss_end_kb=%ld hwm_kb=%ld\n", rssBefore, rssStarted,
                StatusKilobytes("VmRSS:"), StatusKilobytes("VmHWM:"));
    return ok ? 0 : 1;
}
