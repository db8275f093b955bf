// Whether this translation unit is built with the thread sanitizer: GCC defines __SANITIZE_THREAD__, clang
// answers __has_feature(thread_sanitizer). For tests outside the engine's modules (the engine's own code asks
// Runtime/Threads/SanitizerBuild.h).
#pragma once

#if defined(__SANITIZE_THREAD__)
#define VORNA_TEST_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORNA_TEST_THREAD_SANITIZER 1
#endif
#endif

#ifndef VORNA_TEST_THREAD_SANITIZER
#define VORNA_TEST_THREAD_SANITIZER 0
#endif
