// PlayerSettings: registration (installing the colour-space query), upgrades, clamps, autorotation flags and
// the slot lookup. The former web-size field names are among the registered field renames.
#include "Runtime/Settings/PlayerSettings.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"

// Brings old stored values up to date, limits the ranges of two fields and answers the
// autorotation and colour-space questions. Registering the class also installs a query through
// which other code can ask for the colour space without including PlayerSettings. That query looks
// the manager up on each call, so it can be installed before any settings are loaded.
void PlayerSettings::UpgradeTargetIOSGraphics()
{
    if (targetIOSGraphics == 9000)
        targetIOSGraphics = 4;
}

// Neither result, 0 or 6, is itself an old value, so running this again changes nothing.
void PlayerSettings::UpgradeTargetResolution()
{
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
}

bool PlayerSettings::GetAutorotationAllowed(int index) const
{
    switch (index)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

// The stored choice stays untouched; the fallback to 0 is worked out afresh on each call.
int PlayerSettings::GetColorSpaceIfSupported() const { return gGraphicsCaps.hasSRGBReadWrite ? m_ActiveColorSpace : 0; }

namespace
{
// The query behind GetActiveColorSpace: false while slot 0 holds no PlayerSettings.
bool QueryActiveColorSpace(int& colorSpace)
{
    const PlayerSettings* settings = GetPlayerSettings();
    // The caller's variable is not written in this case, so its value means something only after a
    // true result.
    if (settings == nullptr)
        return false;
    colorSpace = settings->GetColorSpaceIfSupported();
    return true;
}

void InstallColorSpaceQuery()
{
    // Static storage keeps the address handed over below valid after this function returns.
    static const PlayerSettingsColorSpaceService kService{QueryActiveColorSpace};
    InstallPlayerSettingsColorSpaceService(&kService);
}
} // namespace

void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Values are pulled to the nearer end: -1 becomes 0 and 7 becomes 2.
    m_RenderingPath = m_RenderingPath < 0 ? 0 : (m_RenderingPath > 2 ? 2 : m_RenderingPath);
    m_ActiveColorSpace = m_ActiveColorSpace < 0 ? 0 : (m_ActiveColorSpace > 1 ? 1 : m_ActiveColorSpace);
}

VORNA_REGISTER_CLASS(PlayerSettings, GlobalGameManager, kConcrete, .onRegister = InstallColorSpaceQuery)

VORNA_MANAGER_CHECKED_GETTER(PlayerSettings, kPlayerSettings)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PlayerSettings)
