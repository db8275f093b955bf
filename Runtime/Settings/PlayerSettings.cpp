// PlayerSettings: registration, the old-value upgrades and the slot lookup.
#include "Runtime/Settings/PlayerSettings.h"

#include "Runtime/Managers/ManagerContext.h"

void PlayerSettings::UpgradeTargetIOSGraphics()
{
    if (targetIOSGraphics == 9000)
        targetIOSGraphics = 4;
}

void PlayerSettings::UpgradeTargetResolution()
{
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
}

void PlayerSettings::RegisterClass()
{
    if (GetClassRecord(GlobalGameManager::kClassID) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, GlobalGameManager::kClassID, "PlayerSettings", sizeof(PlayerSettings),
                    ProduceObject<PlayerSettings>, false);
}

void RegisterClass_PlayerSettings()
{
    RegisterClassCallbacks(PlayerSettings::kClassID, PlayerSettings::RegisterClass, nullptr, nullptr, nullptr);
}

PlayerSettings* GetPlayerSettings()
{
    Object* manager = GetManagerFromTable(kPlayerSettings);
    if (manager == nullptr || !manager->IsDerivedFrom(PlayerSettings::kClassID))
        return nullptr;
    return static_cast<PlayerSettings*>(manager);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PlayerSettings)
