// What the device takes from the application shell: the renderer choice and native plugin render
// events. Served by ShellServicesStandIn.cpp until the shell provides them.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The renderer the platform layer selected (2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal, other none).
Int32 GetRendererChoice();
void SetRendererChoice(Int32 choice);

typedef void (*NativePluginRenderEvent)(Int32 eventId);
// Adds a native plugin entry (null callback allowed: the entry is skipped).
void RegisterNativePlugin(void* setGraphicsDevice, void* renderEvent, NativePluginRenderEvent callback);
void ClearNativePlugins();
// Runs every registered plugin's render-event callback on GetRealGfxDevice, bracketed by
// BeforePluginRender and AfterPluginRender; nothing without a device.
void IssueNativePluginEvent(Int32 eventId);

// True unless the engine runs in one of its no-render-thread modes.
bool IsRenderThreadAllowed();
