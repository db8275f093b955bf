// The renderer choice as the installed shell service answers it, and the player's native plugin
// registry that IssuePluginEvent walks (nothing in the game registers a plugin, so it stays empty).
#include "Runtime/GfxDevice/ShellServices.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
GfxShellServices gShellServices;
int32_t gRendererChoice = 0;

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
} // namespace

void SetGfxShellServices(const GfxShellServices& services) { gShellServices = services; }

int32_t GetRendererChoice()
{
    return gShellServices.rendererChoice != nullptr ? gShellServices.rendererChoice() : gRendererChoice;
}

void SetRendererChoice(int32_t choice) { gRendererChoice = choice; }

bool IsRenderThreadAllowed()
{
    return gShellServices.renderThreadAllowed != nullptr ? gShellServices.renderThreadAllowed() : true;
}

void RegisterNativePlugin(void* setGraphicsDevice, void* renderEvent, NativePluginRenderEvent callback)
{
    Plugins().push_back(NativePluginEntry{setGraphicsDevice, renderEvent, callback});
}

void ClearNativePlugins() { Plugins().clear(); }

void IssueNativePluginEvent(int32_t eventId)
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
