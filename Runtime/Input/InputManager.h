// InputManager (manager slot 1): the stored input axes and the frame's raw input that scripts read.
// The shell writes keys, mouse and joysticks; the player loop calls BeginFrame and EndFrame. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Input/InputAxis.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SharedTransfers.h"

class InputManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 13;

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    // Class set-up builds the key-name tables; clean-up frees them.
    static void InitializeClass();
    static void CleanupClass();

    void BeginFrame();
    void EndFrame();
    void SetKeyPressed(int keyCode, bool pressed) { m_Input.SetKeyPressed(keyCode, pressed); }
    bool IsKeyHeld(int keyCode) const { return m_Input.IsKeyHeld(keyCode); }
    bool IsKeyPressedThisFrame(int keyCode) const { return m_Input.IsKeyPressedThisFrame(keyCode); }
    bool IsKeyReleasedThisFrame(int keyCode) const { return m_Input.IsKeyReleasedThisFrame(keyCode); }
    float AxisValue(const std::string& name) const { return AxisValueOf(m_Axes, name); }
    float AxisRawValue(const std::string& name) const { return AxisRawValueOf(m_Axes, name); }
    bool ButtonPressedThisFrame(const std::string& name) const
    {
        return ButtonPressedThisFrameOf(m_Axes, m_Input, name);
    }
    float JoystickAxisValue(int joystick, int axis) const { return m_Input.JoystickAxisValue(joystick, axis); }
    void SetJoystickAxisValue(int joystick, int axis, float value)
    {
        m_Input.SetJoystickAxisValue(joystick, axis, value);
    }
    void ClearAllInput();

    std::vector<InputAxis> m_Axes;
    // Keys, mouse, joysticks, typed text, IME state and the quit request.
    InputFrameState m_Input;
};

void RegisterClass_InputManager();
// Slot 1 of the manager table, or null before it is loaded.
InputManager* GetInputManagerPtr();
InputManager& GetInputManager();

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsRemapping())
        return;
    // Each axis is at least its three empty strings, four empty names, three floats and the ints.
    TransferArrayAs(transfer, m_Axes, "m_Axes", "vector", 0x800, 48);
}
