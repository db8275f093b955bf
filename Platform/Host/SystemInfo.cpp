#include "Platform/Host/SystemInfo.h"

#include <time.h>
#include <unistd.h>

int GetProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : (int)n;
}

double GetMonotonicSeconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double seconds = (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
    static const double start = seconds;
    return seconds - start;
}
