// Reading typed constants from the metadata file's default value data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

// Reads a constant of the element type from at most `available` bytes at blob into value (which must
// hold 8 bytes, or a string pointer). 0 on success; all ones for an unsupported type, and for a
// constant that would run past the data.
int32_t ZentuBlobReadConstant(uint8_t elementType, const uint8_t* blob, size_t available, void* value);

} // namespace zentu::vm
