// The collector calls the metadata cache needs: uncollectable memory that the collector scans.
#pragma once

#include <cstddef>

namespace zentu::vm {

void* ZentuGcAllocFixed(size_t size, void* descriptor);
void ZentuGcFreeFixed(void* block);

} // namespace zentu::vm
