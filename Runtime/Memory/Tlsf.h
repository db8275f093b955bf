// Two-level segregated-fit allocator over one pool of memory: 8-byte granule, 25 first-level classes
// of 32 lists each, constant-time malloc and free.
#pragma once

#include <cstddef>

using tlsf_t = void*;
using tlsf_walker = void (*)(void* block, size_t size, int used, void* user);

// Bytes of the control structure at the start of the pool memory, and the smallest usable pool.
constexpr size_t kTlsfControlSize = 6536;
constexpr size_t kTlsfPoolOverhead = 6552;
constexpr size_t kTlsfMinimumPoolBytes = 6576;

tlsf_t tlsf_create(void* memory, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);
void* tlsf_malloc(tlsf_t tlsf, size_t size);
void tlsf_free(tlsf_t tlsf, void* block);
void* tlsf_realloc(tlsf_t tlsf, void* block, size_t size);
size_t tlsf_block_size(const void* block);
// Counts violations of the pool's invariants; 0 when sound.
int tlsf_check(tlsf_t tlsf);
// Calls the walker for every physical block; a null walker prints each block.
void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user);
