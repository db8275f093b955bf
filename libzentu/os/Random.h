// Cryptographic random bytes from "/dev/urandom".
#pragma once

#include <cstddef>

namespace zentu::os
{

// Opens the source; always answers true.
bool ZentuOsRandomOpen();
// The source's descriptor as a provider handle, or null when it is not open.
void* ZentuOsRandomGetProvider();
bool ZentuOsRandomFill(void* provider, size_t length, void* buffer);
void ZentuOsRandomClose(void* provider);

} // namespace zentu::os
