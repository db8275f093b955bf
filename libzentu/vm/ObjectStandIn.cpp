// Stand-in for objects, strings and the collector: blocks from the C heap (nothing is collected),
// with the object header and string layout of the real allocator.
#include <cstdlib>
#include <cstring>
#include <new>

#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm {

// Hands out zero-filled blocks from the C heap for objects, boxes, strings and attribute arrays,
// so a monitor or field nobody has written starts as null. Object creation initialises the class
// before its instance size is read, and boxing a value type builds on object creation. A failed
// allocation throws std::bad_alloc, so callers here use the result without a null test.
void* ZentuGcAllocFixed(size_t size, void*)
{
    void* block = std::calloc(1, size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void ZentuGcFreeFixed(void* block) { std::free(block); }

ManagedObject* ZentuObjectNew(ManagedClass* klass)
{
    ZentuClassInit(klass);
    auto* object = static_cast<ManagedObject*>(ZentuGcAllocFixed(klass->instanceSize < sizeof(ManagedObject) ? sizeof(ManagedObject) : klass->instanceSize, nullptr));
    object->klass = klass;
    return object;
}

ManagedObject* ZentuBox(ManagedClass* klass, void* value)
{
    // The class is initialised before its value-type bit and instance size are used.
    ZentuClassInit(klass);
    if (!(klass->bits & kClassValueType))
        return *static_cast<ManagedObject**>(value);
    ManagedObject* object = ZentuObjectNew(klass);
    // The instance size counts the 16-byte header, so a 4-byte value has size 20 and 20 - 16 = 4
    // bytes are copied.
    std::memcpy(reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject), value, klass->instanceSize - sizeof(ManagedObject));
    return object;
}

ManagedString* ZentuStringNewUtf8(const char* text, int32_t byteLength)
{
    std::u16string units = utils::ZentuUtf8ToUtf16(text, byteLength > 0 ? static_cast<size_t>(byteLength) : 0);
    size_t n = units.size();
    // Three units take 20 + (3 + 1) * 2 = 28 bytes; the extra unit is the closing 0, so even empty
    // text gets a block of 22.
    auto* string = static_cast<ManagedString*>(ZentuGcAllocFixed(offsetof(ManagedString, chars) + (n + 1) * sizeof(char16_t), nullptr));
    string->length = static_cast<int32_t>(n);
    if (n)
        std::memcpy(string->chars, units.data(), n * sizeof(char16_t));
    string->chars[n] = 0;
    return string;
}

ManagedObject** ZentuCustomAttributeArrayNew(int32_t count)
{
    return static_cast<ManagedObject**>(ZentuGcAllocFixed(sizeof(ManagedObject*) * static_cast<size_t>(count > 0 ? count : 1), nullptr));
}

} // namespace zentu::vm
