// Device objects of the OpenGL ES back ends live under the GfxDevice label: made with VORNA_NEW, freed here.
#pragma once

#include "Runtime/Memory/MemoryManager.h"

template <typename T>
void DeleteGLESObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeMemory(object, VORNA_MEMLABEL(GfxDevice));
}
