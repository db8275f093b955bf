// Device facts of the Linux host: processors, memory, machine and system names, clocks.
#include "Platform/Host/SystemInfo.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

namespace
{
// Reads machine facts from Linux system calls and keeps the process-wide clock. The clock's
// source, its base and the outside-work state are separate atomics, so no lock is taken. A clock
// reading is the source's seconds less the base, which is fixed at the first reading and cleared
// when the source is replaced. The outside-work count and poller are just held here for others to
// ask about.
std::atomic<HostMonotonicClockSource> gClockSource{nullptr};
// NaN-free sentinel: a negative base means "not taken yet".
std::atomic<double> gClockBase{-1.0};
std::atomic<int> gOutsideWork{0};
std::atomic<HostOutsideWorkPoller> gOutsideWorkPoller{nullptr};

double MachineSeconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = getenv(name);
    // A variable that is set but empty counts as unset.
    return value != nullptr && value[0] != '\0' ? std::string(value) : fallback;
}

struct utsname HostUname()
{
    struct utsname names;
    // Zeroed fields read as empty strings, which is how a failed call becomes an empty
    // architecture name.
    if (uname(&names) != 0)
        memset(&names, 0, sizeof(names));
    return names;
}
}

int QueryHardwareCpuCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : (int)n;
}

int QueryUsableCpuCount()
{
    const int hardware = QueryHardwareCpuCount();
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // Pid 0 asks about the calling thread. When the mask cannot be read, the hardware count stands
    // in.
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0)
        return hardware;
    const int count = CPU_COUNT(&usable);
    // With 16 processors online and a mask of 4, the answer is 4.
    return count < 1 ? 1 : (count < hardware ? count : hardware);
}

int GetProcessorCount() { return QueryHardwareCpuCount(); }

void HostSetMonotonicClockSource(HostMonotonicClockSource source)
{
    gClockSource.store(source);
    gClockBase.store(-1.0);
}

void HostOutsideWorkBegin() { gOutsideWork.fetch_add(1); }

void HostOutsideWorkEnd()
{
    // An unpaired End must not leave the count negative (the clock would never be held again).
    int pending = gOutsideWork.load();
    // A failed exchange reloads `pending`, so each retry tests the current count and stops at 0.
    while (pending > 0 && !gOutsideWork.compare_exchange_weak(pending, pending - 1))
    {
    }
}

int HostOutsideWorkPending() { return gOutsideWork.load(); }

void HostSetOutsideWorkPoller(HostOutsideWorkPoller poller) { gOutsideWorkPoller.store(poller); }
HostOutsideWorkPoller HostGetOutsideWorkPoller() { return gOutsideWorkPoller.load(); }

double GetMonotonicSeconds()
{
    HostMonotonicClockSource source = gClockSource.load();
    const double now = source != nullptr ? source() : MachineSeconds();
    double base = gClockBase.load();
    if (base < 0.0)
    {
        // The first caller sets the base; a racing caller keeps the one stored first.
        double expected = -1.0;
        // On failure the exchange puts the stored base into `expected`, which the losing thread
        // then uses.
        if (gClockBase.compare_exchange_strong(expected, now))
            base = now;
        else
            base = expected;
    }
    // If the source first answers 100.0 and later 102.5, callers get 0 and then 2.5.
    return now - base;
}

uint64_t HostGetPhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened before multiplying, so a 32-bit long cannot overflow: 2097152 pages
    // of 4096 bytes give 8589934592.
    return (uint64_t)pages * (uint64_t)pageSize;
}

uint64_t HostGetPageStatisticsBytes()
{
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    // `totalram` counts units of `mem_unit` bytes, not bytes.
    return (uint64_t)info.totalram * (uint64_t)info.mem_unit;
}

std::string HostGetMachineName() { return EnvOr("VORNA_DEVICE_MODEL", HostUname().machine); }

std::string HostGetSystemName() { return EnvOr("VORNA_SYSTEM_NAME", HostUname().sysname); }

std::string HostGetSystemVersion() { return EnvOr("VORNA_SYSTEM_VERSION", "9.0"); }

std::string HostGetArchitectureName() { return HostUname().machine; }

std::string HostGetPreferredLanguagesText()
{
    // Unlike the EnvOr settings, an empty value is taken as it is and stops the search through the
    // locale variables.
    if (const char* list = getenv("VORNA_LANGUAGES"); list != nullptr)
        return list;
    // The first usable variable wins; "C" and "POSIX" name no language and are passed over.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = getenv(name);
        if (value == nullptr || value[0] == '\0' || strcmp(value, "C") == 0 || strcmp(value, "POSIX") == 0)
            continue;
        // "pt_BR.UTF-8" -> "pt-BR"; LANGUAGE may list several ("de:en").
        std::string text;
        // "de:en" becomes "de,en", and "sr_RS@latin" becomes "sr-RS".
        for (const char* c = value; *c != '\0' && *c != '.' && *c != '@'; ++c)
            text += *c == ':' ? ',' : (*c == '_' ? '-' : *c);
        return text;
    }
    return "";
}
