// The device entries of the shell's script table: the language and reachability of DeviceHelpers, and the
// displays over the display manager's connections, by the screen the engine hands the script API as a
// display's handle. Compiled into VornaPlayer only.
#include "Classes/DeviceHelpers.h"
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Classes/Vorna/DisplayManager.h"

namespace
{

DisplayConnection* Connection(void* display)
{
    DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? manager->display(static_cast<HostScreen*>(display)) : nullptr;
}

void RenderingExtents(void* display, int32_t* width, int32_t* height)
{
    DisplayConnection* connection = Connection(display);
    PrepareDisplayForEngine(connection);
    const VornaDisplaySurfaceBase* surface = connection != nullptr ? connection->surface() : nullptr;
    *width = surface != nullptr ? static_cast<int32_t>(surface->targetWidth) : 0;
    *height = surface != nullptr ? static_cast<int32_t>(surface->targetHeight) : 0;
}

void Activate(void* display) { PrepareDisplayForEngine(Connection(display)); }

} // namespace

const ShellDeviceCalls& PlayerShellDeviceCalls()
{
    static const ShellDeviceCalls calls = {&GetSystemLanguage, &GetInternetReachability, &RenderingExtents,
                                           &VornaDisplaySystemExtents, &VornaDisplayRenderingBuffers, &Activate,
                                           &VornaDisplaySetRenderingResolution};
    return calls;
}
