// The class factory template; included by Object.h.
#pragma once

#include <new>

#include "Runtime/Memory/MemoryManager.h"

template <class T>
Object* ProduceObject(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = AllocateMemory(sizeof(T), alignof(T), label, kAllocateOptionNone, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(label, mode);
}
