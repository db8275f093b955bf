// The renderer choice as the installed shell service answers it, and the player's native plugin
// registry that IssuePluginEvent walks (nothing in the game registers a plugin, so it stays empty).
#include "Runtime/GfxDevice/ShellServices.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
GfxShellServices gShellServices;
Int32 gRendererChoice = 0;

struct NativePluginEntry
{
    void* setGraphicsDevice;
    void* renderEvent;
    NativePluginRenderEvent callback;
};
std::vector<NativePluginEntry>& Plugins()
{
    static std::vector<NativePluginEntry> plugins;
    return plugins;
}
}  // namespace

void SetGfxShellServices(const GfxShellServices& services) { gShellServices = services; }

Int32 GetRendererChoice()
{
    return gShellServices.rendererChoice != nullptr ? gShellServices.rendererChoice() : gRendererChoice;
}

void SetRendererChoice(Int32 choice) { gRendererChoice = choice; }

bool IsRenderThreadAllowed()
{
    return gShellServices.renderThreadAllowed != nullptr ? gShellServices.renderThreadAllowed() : true;
}

void RegisterNativePlugin(void* setGraphicsDevice, void* renderEvent, NativePluginRenderEvent callback)
{
    Plugins().push_back(NativePluginEntry{setGraphicsDevice, renderEvent, callback});
}

void ClearNativePlugins() { Plugins().clear(); }

void IssueNativePluginEvent(Int32 eventId)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetRealGfxDevice();
    for (const NativePluginEntry& entry : Plugins())
    {
        if (!entry.callback)
            continue;
        device.BeforePluginRender();
        entry.callback(eventId);
        device.AfterPluginRender();
    }
}
