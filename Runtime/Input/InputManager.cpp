// The input manager: class registration, default axes, frame start and end, and clearing.
#include "Runtime/Input/InputManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
void AppendDefaultAxes(std::vector<InputAxis>& axes)
{
    AddDefaultAxes(axes);
    AddSubmitCancelAxes(axes);
}
}

// Looking up the default key names builds the tables if needed, so an instance starts with usable
// axes.
InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    AppendDefaultAxes(m_Axes);
}

// Without the clear, each reset would append another 18 axes. Held keys and joystick values are
// not touched.
void InputManager::Reset()
{
    m_Axes.clear();
    m_Input.m_ImeComposition.clear();
    AppendDefaultAxes(m_Axes);
}

void InputManager::CheckConsistency() { ClearAllInput(); }

// The axis values go too, because key axes smooth from their last value and would otherwise fade
// out from it.
void InputManager::ClearAllInput()
{
    for (InputAxis& axis : m_Axes)
        axis.value = axis.rawValue = 0.0f;
    m_Input.ClearAll();
}

void InputManager::BeginFrame()
{
    // First, because axes set to any joystick read the combined row.
    m_Input.CombineJoysticks();
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the delta is 0: key axes hold their value, apart from snapping, while
    // mouse and joystick axes still update.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Advance(m_Input, deltaTime);
}

void InputManager::EndFrame() { m_Input.EndFrame(); }

void InputManager::InitializeClass()
{
    CreateKeyNameTables();
    BuildKeyNameTables();
}

// From here on name lookups give 0 or an empty string until the tables are built again.
void InputManager::CleanupClass() { FreeKeyNameTables(); }

VORNA_REGISTER_CLASS(InputManager, GlobalGameManager, kConcrete, .init = InputManager::InitializeClass,
                     .cleanup = InputManager::CleanupClass)

VORNA_MANAGER_CONTEXT_GETTERS(InputManager, kInputManager)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(InputManager)
