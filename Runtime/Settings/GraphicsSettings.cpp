// GraphicsSettings: registration and the slot lookup. The render manager whose life the class's
// start-up callbacks own comes with scene rendering.
#include "Runtime/Settings/GraphicsSettings.h"

#include "Runtime/Managers/ManagerContext.h"

void GraphicsSettings::RegisterClass()
{
    if (GetClassRecord(GlobalGameManager::kClassID) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, GlobalGameManager::kClassID, "GraphicsSettings", sizeof(GraphicsSettings),
                    ProduceObject<GraphicsSettings>, false);
}

void RegisterClass_GraphicsSettings()
{
    RegisterClassCallbacks(GraphicsSettings::kClassID, GraphicsSettings::RegisterClass, nullptr, nullptr, nullptr);
}

GraphicsSettings* GetGraphicsSettings()
{
    Object* manager = GetManagerFromTable(kGraphicsSettings);
    if (manager == nullptr || !manager->IsDerivedFrom(GraphicsSettings::kClassID))
        return nullptr;
    return static_cast<GraphicsSettings*>(manager);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(GraphicsSettings)
