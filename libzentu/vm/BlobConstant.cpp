// Typed constants of the default value data. Every read is bounded by the bytes that remain, since a
// data index comes from the file.
#include "libzentu/vm/BlobConstant.h"

#include <cstring>

#include "libzentu/vm/Object.h"

namespace zentu::vm {

int32_t ZentuBlobReadConstant(uint8_t elementType, const uint8_t* blob, size_t available, void* value)
{
    size_t width = 0;
    switch (elementType) {
    case 2: case 4: case 5: width = 1; break;
    case 3: case 6: case 7: width = 2; break;
    case 8: case 9: case 12: width = 4; break;
    case 10: case 11: case 13: width = 8; break;
    case 14: {
        if (!blob) {
            *static_cast<ManagedString**>(value) = nullptr;
            return 0;
        }
        int32_t length;
        if (available < 4)
            return -1;
        std::memcpy(&length, blob, 4);
        if (length < 0 || static_cast<size_t>(length) > available - 4)
            return -1;
        *static_cast<ManagedString**>(value) = ZentuStringNewUtf8(reinterpret_cast<const char*>(blob + 4), length);
        return 0;
    }
    case 18: case 21: case 28: case 29:
        *static_cast<void**>(value) = nullptr;
        return 0;
    default: return -1;
    }
    if (!blob || available < width)
        return -1;
    std::memcpy(value, blob, width);
    return 0;
}

} // namespace zentu::vm
