// Natives of the interop services: GC handles as the class library passes them, copies between
// unmanaged memory and arrays, single bytes and the last system error.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::InteropServices
{

struct GCHandle
{
    static bool CheckCurrentDomain(uint32_t handle);
    static void FreeHandle(uint32_t handle);
    // Null for a free slot or a collected weak target.
    static vm::ManagedObject* GetTarget(uint32_t handle);
    // Kinds 0 weak, 1 weak tracking resurrection, 2 normal, 3 pinned make a new handle; -1 gives the
    // handle `handle` the new target and returns it. Pinning refuses objects that are not blittable
    // (ArgumentException "Object contains non-primitive or non-blittable data.").
    static uint32_t GetTargetHandle(vm::ManagedObject* object, uint32_t handle, int32_t kind);
};

// The copies check nothing: the managed callers check the ranges first.
struct Marshal
{
    static void CopyFromUnmanaged(const void* source, int32_t startIndex, vm::ManagedArray* destination, int32_t count);
    static void CopyToUnmanaged(vm::ManagedArray* source, int32_t startIndex, void* destination, int32_t count);
    static uint8_t ReadByte(const void* address, int32_t offset);
    static void WriteByte(void* address, int32_t offset, uint8_t value);
    static int32_t GetLastWin32Error();
};

} // namespace zentu::icalls::mscorlib::InteropServices
