// Stand-in until the player settings and the manager table are wired here: no PlayerSettings is
// loaded, and the rendering capability is absent.
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"

bool QueryPlayerSettingsActiveColorSpace(int& colorSpace)
{
    colorSpace = 0;
    return false;
}

bool HasRenderingCapabilityForColorSpace() { return false; }
