// Linked, under the thread sanitizer only, into every test that draws through the OpenGL ES device
// (cmake/VornaModule.cmake): Mesa's software rasterizer is not built with the sanitizer, and its fences,
// signalled by its own rasterizer threads through primitives the sanitizer sees only in part, are reported as
// races inside the driver (a fence destroyed by the drawing thread after a rasterizer thread signalled it, a
// context moved between threads). Nothing of the engine's is suppressed.
#include "Runtime/Threads/SanitizerBuild.h"

#if VORNA_THREAD_SANITIZER
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
#endif
