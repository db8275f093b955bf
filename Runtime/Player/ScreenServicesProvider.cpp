// The screen services over the player's screen manager.
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/ScreenServices.h"

namespace
{
// The pending request once more, so the display picks a changed setting (the vertical sync count) up.
void RequestResolutionAgain()
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    int width = screen->GetRequestedWidth();
    int height = screen->GetRequestedHeight();
    const int fullScreen = screen->GetRequestedFullScreen();
    int refreshRate = screen->GetRequestedRefreshRate();
    if (width == -1)
        width = screen->GetWidth();
    if (height == -1)
        height = screen->GetHeight();
    if (refreshRate == -1)
        refreshRate = screen->GetCurrentResolution().refreshRate;
    screen->RequestResolution(width, height, fullScreen == -1 ? screen->IsFullScreen() : fullScreen == 1, refreshRate);
}

const ScreenServices kScreenServices = {&RequestResolutionAgain};
} // namespace

void InstallScreenServicesProvider() { InstallScreenServices(&kScreenServices); }
