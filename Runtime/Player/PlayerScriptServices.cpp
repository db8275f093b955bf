// The player's table for the script API's natives: the loaded level and the screen manager.
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"

#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{

// The manager exists only between its creation and its release, so the readers here answer 0
// outside that span instead of dereferencing null.
int ScreenWidth()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int ScreenHeight()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float ScreenDPI()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

void SetSleepTimeout(int seconds)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetSleepTimeout(seconds);
}

} // namespace

void InstallPlayerScriptServices()
{
    // Static because the installer receives its address, which must stay valid after this function
    // returns. The entries are matched by position, so their order has to follow the fields of
    // PlayerScriptServices.
    static const PlayerScriptServices table = {&GetLoadedLevelIndex, &ScreenWidth, &ScreenHeight, &ScreenDPI,
                                               &SetSleepTimeout};
    InstallPlayerScriptServicesTable(&table);
}
