// Natives of VornaEngine.Display over the shell's displays, by the handle the engine gave the script API.
#include <cstdint>

#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"

namespace zentu::icall
{

void VornaEngine_Display_GetRenderingExtImpl_IntPtr_Int32Ref_Int32Ref(intptr_t nativeDisplay_, int32_t* w_, int32_t* h_)
{
    GetShellScriptServices().displayRenderingExtents(reinterpret_cast<void*>(nativeDisplay_), w_, h_);
}

void VornaEngine_Display_GetSystemExtImpl_IntPtr_Int32Ref_Int32Ref(intptr_t nativeDisplay_, int32_t* w_, int32_t* h_)
{
    GetShellScriptServices().displaySystemExtents(reinterpret_cast<void*>(nativeDisplay_), w_, h_);
}

// The surfaces go into the second word of each record; the render texture ids stay as the caller set them
// (a display's own surfaces belong to no render texture).
void VornaEngine_Display_GetRenderingBuffersImpl_IntPtr_VornaEngine_RenderBufferRef_VornaEngine_RenderBufferRef(
    intptr_t nativeDisplay_, VornaEngine_RenderBuffer_t* color_, VornaEngine_RenderBuffer_t* depth_)
{
    void* color = nullptr;
    void* depth = nullptr;
    GetShellScriptServices().displayRenderingBuffers(reinterpret_cast<void*>(nativeDisplay_), &color, &depth);
    color_->m_BufferPtr = reinterpret_cast<intptr_t>(color);
    depth_->m_BufferPtr = reinterpret_cast<intptr_t>(depth);
}

void VornaEngine_Display_ActivateDisplayImpl_IntPtr(intptr_t nativeDisplay_)
{
    GetShellScriptServices().activateDisplay(reinterpret_cast<void*>(nativeDisplay_));
}

void VornaEngine_Display_SetRenderingResolutionImpl_IntPtr_Int32_Int32(intptr_t nativeDisplay_, int32_t w_, int32_t h_)
{
    GetShellScriptServices().setDisplayRenderingResolution(reinterpret_cast<void*>(nativeDisplay_), w_, h_);
}

} // namespace zentu::icall
