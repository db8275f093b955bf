// What the device takes from the application shell and the player: the renderer choice, the native
// plugin registry with its render events, and the render-thread permission.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The shell's answers, installed by the application shell at start-up (the device sits below it). A
// null member keeps the default that processes without a shell (the tests) use.
struct GfxShellServices
{
    // The rendering API the shell selected; default: the value set with SetRendererChoice.
    int32_t (*rendererChoice)() = nullptr;
    // False in the engine core's no-render-thread modes; default: a render thread is allowed.
    bool (*renderThreadAllowed)() = nullptr;
};
// Main thread, before the device is initialised; an empty record restores the defaults.
void SetGfxShellServices(const GfxShellServices& services);

// The renderer the platform layer selected (2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal, other none).
int32_t GetRendererChoice();
// The value answered while no shell service is installed (default: none).
void SetRendererChoice(int32_t choice);

typedef void (*NativePluginRenderEvent)(int32_t eventId);
// Adds a native plugin entry (null callback allowed: the entry is skipped).
void RegisterNativePlugin(void* setGraphicsDevice, void* renderEvent, NativePluginRenderEvent callback);
void ClearNativePlugins();
// Runs every registered plugin's render-event callback on GetRealGfxDevice, bracketed by
// BeforePluginRender and AfterPluginRender; nothing without a device.
void IssueNativePluginEvent(int32_t eventId);

// True unless the engine runs in one of its no-render-thread modes.
bool IsRenderThreadAllowed();
