// A named virtual input axis driven by keys, mouse movement or a joystick axis, with smoothing, and the
// per-frame key, mouse and joystick state the axes read. Main thread only.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "Runtime/Input/KeyNames.h"

class InputFrameState;

class InputAxis
{
public:
    enum Type
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis() = default;
    explicit InputAxis(const std::string& name) : m_Name(name) {}
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // One frame of smoothing with the current clock's delta time.
    virtual void Advance(const InputFrameState& input, float deltaTime);
    // Moves the value toward 0 by gravity × dt, stopping at 0; nothing when gravity is 0.
    void SettleTowardZero(float deltaTime);
    // The raw value for key axes, the processed value for the others.
    float RawOrValue() const { return type == kKeyOrButton ? rawValue : value; }

    // The stored form: the four keys are written and read as key names (unknown names read as 0).
    static std::string GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ConfigureKeyPair(const std::string& positive, const std::string& negative, const std::string& altPositive,
                          const std::string& altNegative);
    void ConfigureButton(const std::string& positive, const std::string& altPositive = std::string());
    void ConfigureMouse(int mouseAxis);
    void ConfigureJoystick(int joystickAxis, bool inverted);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveKey = 0;
    int negativeKey = 0;
    int altPositiveKey = 0;
    int altNegativeKey = 0;
    // 0 any joystick, 1..11 that joystick.
    int joyNum = 0;
    int type = kKeyOrButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    // Mouse: 0 x, 1 y, 3 scroll x, other scroll y. Joystick: 0..19.
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;
};

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    auto transferKey = [&transfer](int& key, const char* name)
    {
        std::string text = transfer.IsWriting() ? KeyCodeName(key) : std::string();
        transfer.Transfer(text, name, 0x800);
        transfer.Align();
        if (transfer.IsReading())
            key = KeyCodeFromName(text);
    };
    transfer.SetVersion(3);
    // Each string is padded with zero bytes to a multiple of 4.
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Align();
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    transfer.Align();
    transferKey(negativeKey, "negativeButton");
    transferKey(positiveKey, "positiveButton");
    transferKey(altNegativeKey, "altNegativeButton");
    transferKey(altPositiveKey, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", 0x800);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", 0x800);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

// The raw input of one frame: three key sets, mouse and scroll movement, the joystick axis table.
class InputFrameState
{
public:
    enum
    {
        kJoystickRows = 12,
        kJoystickAxes = 20,
    };
    using KeySet = std::bitset<kKeyCodeCount>;

    InputFrameState();

    void SetKeyPressed(int keyCode, bool pressed);
    // Inline: every key axis asks it four times a frame.
    bool IsKeyHeld(int keyCode) const
    {
        return keyCode >= 0 && keyCode < kKeyCodeCount && (m_KeysHeld[keyCode] || m_KeysDownThisFrame[keyCode]);
    }
    bool IsKeyPressedThisFrame(int keyCode) const;
    bool IsKeyReleasedThisFrame(int keyCode) const;
    float JoystickAxisValue(int joystick, int axis) const;
    void SetJoystickAxisValue(int joystick, int axis, float value);

    // Row 0 becomes, per axis, the value of largest magnitude of rows 1..11 (lower joystick wins ties).
    void CombineJoysticks();
    // Clears the this-frame key sets, the mouse and scroll movement and the typed text.
    void EndFrame();
    // All key sets, joystick values and movements cleared (axes are cleared by the caller).
    void ClearAll();

    KeySet m_KeysHeld;
    KeySet m_KeysDownThisFrame;
    KeySet m_KeysUpThisFrame;
    float m_MouseDelta[2] = {0, 0};
    float m_ScrollDelta[2] = {0, 0};
    // In pixels, origin at the bottom left.
    float m_MousePosition[2] = {0, 0};
    std::string m_TypedText;
    std::string m_ImeComposition;
    float m_ImeCursorPosition[2] = {0, 0};
    int m_ImeMode = 0;
    bool m_QuitRequested = false;
    bool m_MouseFromTouches = true;

private:
    // Written only through SetJoystickAxisValue and ClearAll, which mark it changed for CombineJoysticks.
    float m_JoystickAxes[kJoystickRows][kJoystickAxes];
    bool m_JoystickAxesChanged = true;
};

// The axis queries over a list of axes: the value of largest magnitude among equally named axes.
float AxisValueOf(const std::vector<InputAxis>& axes, const std::string& name);
float AxisRawValueOf(const std::vector<InputAxis>& axes, const std::string& name);
bool ButtonPressedThisFrameOf(const std::vector<InputAxis>& axes, const InputFrameState& input,
                              const std::string& name);
// Sets every axis's value and raw value to 0.
void ClearAxisValues(std::vector<InputAxis>& axes);
// Appends the 18 default axes (movement, fire, jump, mouse, joystick, submit and cancel).
void AddDefaultAxes(std::vector<InputAxis>& axes);
void AddSubmitCancelAxes(std::vector<InputAxis>& axes);
