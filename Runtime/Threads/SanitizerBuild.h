// Whether this translation unit is built with the thread sanitizer: GCC defines __SANITIZE_THREAD__, clang
// answers __has_feature(thread_sanitizer) instead.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define VORNA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORNA_THREAD_SANITIZER 1
#endif
#endif

#ifndef VORNA_THREAD_SANITIZER
#define VORNA_THREAD_SANITIZER 0
#endif
