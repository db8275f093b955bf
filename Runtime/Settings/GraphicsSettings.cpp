// GraphicsSettings: registration and the slot lookup. The render manager whose life the class's
// start-up callbacks own comes with scene rendering.
#include "Runtime/Settings/GraphicsSettings.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Managers/ManagerContext.h"

VORNA_REGISTER_CLASS(GraphicsSettings, GlobalGameManager, kConcrete)

VORNA_MANAGER_CHECKED_GETTER(GraphicsSettings, kGraphicsSettings)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(GraphicsSettings)
