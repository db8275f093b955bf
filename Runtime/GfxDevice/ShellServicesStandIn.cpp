// Stand-in for the application shell's renderer choice and native plugin table: the choice is a
// value set by the player or a test (default: none), and plugins are a registration list.
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShellServices.h"

namespace
{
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

Int32 GetRendererChoice() { return gRendererChoice; }
void SetRendererChoice(Int32 choice) { gRendererChoice = choice; }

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

bool IsRenderThreadAllowed() { return true; }
