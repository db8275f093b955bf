// Layouts of managed objects, arrays and strings that generated code reads directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm {

struct ManagedClass;
struct ZentuMonitor;

// The 16-byte object header: class pointer, then monitor pointer (null until a monitor is attached).
struct ManagedObject {
    ManagedClass* klass;
    ZentuMonitor* monitor;
};
static_assert(sizeof(ManagedObject) == 16, "the object header is 16 bytes");

// Per dimension, at the end of a multi-dimensional array's block.
struct ZentuArrayBounds {
    int32_t length;
    int32_t lowerBound;
};

// Elements start at byte 32; only the low 32 bits of the length word are used.
struct ManagedArray {
    ManagedObject object;
    ZentuArrayBounds* bounds;
    uint64_t length;
};
static_assert(sizeof(ManagedArray) == 32, "array elements start at byte 32");

// UTF-16 units from byte 20, followed by one 0 unit.
struct ManagedString {
    ManagedObject object;
    int32_t length;
    char16_t chars[1];
};
static_assert(offsetof(ManagedString, chars) == 20, "string units start at byte 20");

} // namespace zentu::vm

namespace zentu::vm {

ManagedObject* ZentuObjectNew(ManagedClass* klass);
ManagedString* ZentuStringNewUtf8(const char* text, int32_t byteLength);

} // namespace zentu::vm
