// Whether this translation unit is built with the address sanitizer (GCC defines __SANITIZE_ADDRESS__, clang
// answers __has_feature(address_sanitizer)), and the bytes the process's live allocations hold. Under the
// sanitizer freed blocks wait in its quarantine, still resident, so a test that bounds what the process
// holds measures its live allocations there instead of its resident memory.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VORNA_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNA_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef VORNA_TEST_ADDRESS_SANITIZER
#define VORNA_TEST_ADDRESS_SANITIZER 0
#endif

#if VORNA_TEST_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>

inline size_t SanitizerLiveAllocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }
#endif
