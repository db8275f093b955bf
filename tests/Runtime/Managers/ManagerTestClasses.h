// Manager classes for the manager tests, in the shape of the global and level managers of subsystems
// not built yet, and the test process's class registration.
#pragma once

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/GraphicsSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Time/TimeManager.h"

template <int ID>
class TestGlobalManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = ID;
    TestGlobalManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void Reset() override { resetValue = 42; }
    int resetValue = 0;
};

// The real settings (the render settings among them), time and input managers are registered by the class list.
using TestPlayerSettings = PlayerSettings;
using TestBuildSettings = BuildSettings;
using TestGraphicsSettings = GraphicsSettings;
using TestQualitySettings = QualitySettings;
using TestTimeManager = TimeManager;
using TestInputManager = InputManager;
using TestPhysics2DSettings = TestGlobalManager<19>;
using TestRenderSettings = RenderSettings;

template <class T>
T* CreateTestObject()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
}

// Deletes every live GameManager (each clears its slot).
void DeleteAllManagers();
