// Typed constants of the default value data. Every read is bounded by the bytes that remain, since a
// data index comes from the file.
#include "libzentu/vm/BlobConstant.h"

#include "libzentu/utils/BoundedReader.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{

int32_t ZentuBlobReadConstant(uint8_t elementType, const uint8_t* blob, size_t available, void* value)
{
    size_t width = 0;
    switch (elementType)
    {
    case 2:
    case 4:
    case 5:
        width = 1;
        break;
    case 3:
    case 6:
    case 7:
        width = 2;
        break;
    case 8:
    case 9:
    case 12:
        width = 4;
        break;
    case 10:
    case 11:
    case 13:
        width = 8;
        break;
    case 14:
    {
        if (!blob)
        {
            *static_cast<ManagedString**>(value) = nullptr;
            return 0;
        }
        utils::BoundedReader reader(blob, available);
        int32_t length = reader.Read<int32_t>();
        if (reader.Failed() || length < 0 || static_cast<size_t>(length) > reader.GetRemaining())
            return -1;
        *static_cast<ManagedString**>(value) =
            ZentuStringNewUtf8(reinterpret_cast<const char*>(blob + reader.GetPosition()), length);
        return 0;
    }
    case 18:
    case 21:
    case 28:
    case 29:
        *static_cast<void**>(value) = nullptr;
        return 0;
    default:
        return -1;
    }
    utils::BoundedReader reader(blob, available);
    return reader.ReadBytes(value, width) ? 0 : -1;
}

} // namespace zentu::vm
