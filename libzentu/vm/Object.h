// Layouts of managed objects, arrays and strings that generated code reads directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

struct ManagedClass;
struct ZentuMonitor;

// The 16-byte object header: class pointer, then monitor pointer (null until a monitor is attached).
struct ManagedObject
{
    ManagedClass* klass;
    ZentuMonitor* monitor;
};
static_assert(sizeof(ManagedObject) == 16, "the object header is 16 bytes");

// Per dimension, at the end of a multi-dimensional array's block.
struct ZentuArrayBounds
{
    int32_t length;
    int32_t lowerBound;
};

// Elements start at byte 32; only the low 32 bits of the length word are used.
struct ManagedArray
{
    ManagedObject object;
    ZentuArrayBounds* bounds;
    uint64_t length;
};
static_assert(sizeof(ManagedArray) == 32, "array elements start at byte 32");

// UTF-16 units from byte 20, followed by one 0 unit.
struct ManagedString
{
    ManagedObject object;
    int32_t length;
    char16_t chars[1];
};
static_assert(offsetof(ManagedString, chars) == 20, "string units start at byte 20");

} // namespace zentu::vm

namespace zentu::vm
{

// The allocation call of generated code; the same as ZentuObjectAllocate.
ManagedObject* ZentuObjectNew(ManagedClass* klass);
// Initialises the class, registers a finalizer when it has one, runs its static constructor.
ManagedObject* ZentuObjectAllocate(ManagedClass* klass);
inline ManagedClass* ZentuObjectGetClass(ManagedObject* object) { return object->klass; }
// A reference type boxes to the reference stored at the address; a nullable without value to null.
ManagedObject* ZentuBox(ManagedClass* klass, void* value);
inline void* ZentuUnbox(ManagedObject* object) { return reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject); }
void ZentuUnboxNullable(ManagedObject* object, ManagedClass* nullableClass, void* destination);
ManagedObject* ZentuObjectClone(ManagedObject* object);
uint32_t ZentuObjectGetHash(ManagedObject* object);
ManagedObject* ZentuObjectIsInstanceOf(ManagedObject* object, ManagedClass* klass);

// A negative length raises OverflowException; a size past what memory can hold raises OutOfMemoryException.
ManagedArray* ZentuArrayNew(ManagedClass* arrayClass, int32_t length);
ManagedArray* ZentuArrayNewFromElementClass(ManagedClass* elementClass, int32_t length);
ManagedArray* ZentuArrayNewRank2(ManagedClass* arrayClass, int32_t length1, int32_t length2);
// One length (and lower bound, when given) per rank of the class.
ManagedArray* ZentuArrayNewFull(ManagedClass* arrayClass, const int32_t* lengths, const int32_t* lowerBounds);
inline uint32_t ZentuArrayGetLength(ManagedArray* array) { return static_cast<uint32_t>(array->length); }
inline void* ZentuArrayGetElementAddress(ManagedArray* array, uint32_t elementSize, int32_t index)
{
    return reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray) +
           static_cast<intptr_t>(index) * static_cast<intptr_t>(elementSize);
}
uint32_t ZentuArrayGetByteLength(ManagedArray* array);

ManagedString* ZentuStringNewUtf8(const char* text, int32_t byteLength);
ManagedString* ZentuStringNewFromCString(const char* text);
ManagedString* ZentuStringNewUtf16(const char16_t* units, int32_t length);
// n units for the caller to fill; the 0 unit after them is written.
ManagedString* ZentuStringNewSize(int32_t length);
inline int32_t ZentuStringGetLength(ManagedString* string) { return string->length; }
inline char16_t* ZentuStringGetChars(ManagedString* string) { return string->chars; }
uint32_t ZentuStringHash(ManagedString* string);

} // namespace zentu::vm
