// Under the thread sanitizer only: Mesa's software rasterizer is not built with it, and its fences, signalled
// by its own rasterizer threads through primitives the sanitizer sees only in part, are reported as races
// inside the driver when a context moves between threads. Nothing of the engine's is suppressed.
#include "Runtime/Threads/SanitizerBuild.h"

#if VORNA_THREAD_SANITIZER
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif
