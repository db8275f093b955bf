// Input axes: smoothing per axis type, the frame's key and joystick state, and the default axes.
#include "Runtime/Input/InputAxis.h"

#include <cmath>

// The clamp at 0 keeps a large step from crossing to the other sign: with gravity 3 and a delta
// time of 0.02 the step is 0.06, so 0.5 becomes 0.44 and 0.05 becomes 0.
void InputAxis::SettleTowardZero(float deltaTime)
{
    if (gravity == 0.0f)
        return;
    const float step = gravity * deltaTime;
    if (value > 0.0f)
        value = value - step < 0.0f ? 0.0f : value - step;
    else if (value < 0.0f)
        value = value + step > 0.0f ? 0.0f : value + step;
}

// Turns the frame's raw input into value and rawValue. Key axes build on the value of the previous
// frame, while mouse and joystick axes compute theirs afresh and ignore deltaTime. Each case
// leaves the switch by break, not return, because the inversion after it must still run.
void InputAxis::Advance(const InputFrameState& input, float deltaTime)
{
    // Between frames the stored value stays in inverted form.
    if (invert)
        value = -value;
    switch (type)
    {
    case kKeyOrButton:
    {
        const bool positive = input.IsKeyHeld(positiveKey) || input.IsKeyHeld(altPositiveKey);
        const bool negative = input.IsKeyHeld(negativeKey) || input.IsKeyHeld(altNegativeKey);
        rawValue = 0.0f;
        // Opposite keys held together freeze the smoothed value where it is, while the raw value
        // reads 0.
        if (positive && negative)
            break;
        if (positive)
        {
            // Snapping spends this frame on the jump to 0; growth in the new direction starts with
            // the next one.
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                // With sensitivity 3 and a delta time of 0.02 each frame adds 0.06, so going from
                // 0 to 1 takes 17 frames, the last one clamped from 1.02.
                value += deltaTime * sensitivity;
                // Without snap, a value still on the opposite side gets the gravity step on top,
                // so reversing is quicker than growing from 0.
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            // Mirror image of the positive branch; a change to one belongs in the other as well.
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else
            SettleTowardZero(deltaTime);
        break;
    }
    case kMouseMovement:
        switch (axis)
        {
        case 0:
            rawValue = input.m_MouseDelta[0];
            break;
        case 1:
            rawValue = input.m_MouseDelta[1];
            break;
        case 3:
            rawValue = input.m_ScrollDelta[0];
            break;
        // Axis 2, which the default scroll wheel axis uses, lands here and reads the vertical
        // scroll.
        default:
            rawValue = input.m_ScrollDelta[1];
            break;
        }
        // Not multiplied by the delta time: the movement is already the amount for this frame. It
        // is not clamped either, so it may pass 1.
        value = rawValue * sensitivity;
        break;
    case kJoystickAxis:
    {
        // Joystick 0 reads the combined row, so CombineJoysticks has to run before the axes
        // advance.
        rawValue = input.JoystickAxisValue(joyNum, axis);
        const float v = sensitivity * rawValue;
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (-dead < v && v < dead)
            value = 0.0f;
        else
            value = (v < 0.0f ? -1.0f : 1.0f) * (std::fabs(v) - dead) / (1.0f - dead);
        break;
    }
    default:
        break;
    }
    // Pairs with the flip at the top: key smoothing works on the plain value, callers see the
    // inverted one. Dropping either flip would make a held value change sign every frame.
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

// Names are looked up here, once, so the key-name tables must already be built; a name that is not
// found is stored as 0.
void InputAxis::ConfigureKeyPair(const std::string& positive, const std::string& negative,
                                 const std::string& altPositive, const std::string& altNegative)
{
    type = kKeyOrButton;
    positiveKey = KeyCodeFromName(positive);
    negativeKey = KeyCodeFromName(negative);
    altPositiveKey = KeyCodeFromName(altPositive);
    altNegativeKey = KeyCodeFromName(altNegative);
    gravity = 3.0f;
    dead = 0.001f;
    sensitivity = 3.0f;
    snap = true;
}

// The high rates make the axis act as a switch: at a delta time of 0.016 the step is 16, so the
// clamps take it to 1 or back to 0 in a single frame. The negative keys and snap keep their
// current values.
void InputAxis::ConfigureButton(const std::string& positive, const std::string& altPositive)
{
    type = kKeyOrButton;
    positiveKey = KeyCodeFromName(positive);
    altPositiveKey = KeyCodeFromName(altPositive);
    gravity = 1000.0f;
    dead = 0.001f;
    sensitivity = 1000.0f;
}

void InputAxis::ConfigureMouse(int mouseAxis)
{
    type = kMouseMovement;
    gravity = 0.0f;
    dead = 0.0f;
    sensitivity = 0.1f;
    axis = mouseAxis;
}

// Leaves joyNum alone, so a new axis listens to any joystick.
void InputAxis::ConfigureJoystick(int joystickAxis, bool inverted)
{
    type = kJoystickAxis;
    gravity = 0.0f;
    dead = 0.19f;
    sensitivity = 1.0f;
    invert = inverted;
    axis = joystickAxis;
}

InputFrameState::InputFrameState()
{
    for (auto& row : m_JoystickAxes)
        for (float& cell : row)
            cell = 0.0f;
}

namespace
{
// Guards the bitset accesses below, whose operator[] does no range check of its own.
bool IsKeyCode(int keyCode) { return keyCode >= 0 && keyCode < kKeyCodeCount; }
}

// Records the change as well as the state. A key pressed and released within one frame ends up in
// both this-frame sets, and IsKeyHeld still reports it until EndFrame, so a quick tap is not lost.
void InputFrameState::SetKeyPressed(int keyCode, bool pressed)
{
    if (!IsKeyCode(keyCode))
        return;
    if (pressed)
    {
        // A repeated press of a key already held must not count as a new press.
        if (!m_KeysHeld[keyCode])
            m_KeysDownThisFrame[keyCode] = true;
        m_KeysHeld[keyCode] = true;
    }
    else
    {
        if (m_KeysHeld[keyCode])
            m_KeysUpThisFrame[keyCode] = true;
        m_KeysHeld[keyCode] = false;
    }
}

bool InputFrameState::IsKeyPressedThisFrame(int keyCode) const
{
    return IsKeyCode(keyCode) && m_KeysDownThisFrame[keyCode];
}

bool InputFrameState::IsKeyReleasedThisFrame(int keyCode) const
{
    return IsKeyCode(keyCode) && m_KeysUpThisFrame[keyCode];
}

float InputFrameState::JoystickAxisValue(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return 0.0f;
    return m_JoystickAxes[joystick][axis];
}

// A write to row 0 is accepted but lasts only until the next CombineJoysticks, which rebuilds that
// row.
void InputFrameState::SetJoystickAxisValue(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return;
    m_JoystickAxes[joystick][axis] = value;
    m_JoystickAxesChanged = true;
}

void InputFrameState::CombineJoysticks()
{
    // Row 0 is a function of rows 1..11 alone, so while no value was written it is still right.
    if (!m_JoystickAxesChanged)
        return;
    m_JoystickAxesChanged = false;
    // Start from 0, otherwise a larger value from an earlier frame would win over a stick that has
    // since moved back.
    for (float& cell : m_JoystickAxes[0])
        cell = 0.0f;
    for (int row = 1; row < kJoystickRows; ++row)
        for (int axis = 0; axis < kJoystickAxes; ++axis)
            if (std::fabs(m_JoystickAxes[row][axis]) > std::fabs(m_JoystickAxes[0][axis]))
                m_JoystickAxes[0][axis] = m_JoystickAxes[row][axis];
}

// Held keys and joystick values stay, since they describe a state that lasts until the next
// change. It has to run after everything that reads this frame's presses and movement.
void InputFrameState::EndFrame()
{
    m_KeysDownThisFrame.reset();
    m_KeysUpThisFrame.reset();
    m_MouseDelta[0] = m_MouseDelta[1] = 0.0f;
    m_ScrollDelta[0] = m_ScrollDelta[1] = 0.0f;
    m_TypedText.clear();
}

// Keys are dropped without entering the released set, so no release is reported for them. Mouse
// position, typed text and IME state are left alone.
void InputFrameState::ClearAll()
{
    m_KeysHeld.reset();
    m_KeysDownThisFrame.reset();
    m_KeysUpThisFrame.reset();
    for (auto& row : m_JoystickAxes)
        for (float& cell : row)
            cell = 0.0f;
    m_MouseDelta[0] = m_MouseDelta[1] = 0.0f;
    m_ScrollDelta[0] = m_ScrollDelta[1] = 0.0f;
    m_JoystickAxesChanged = true;
}

namespace
{
template <class Read>
float LargestOf(const std::vector<InputAxis>& axes, const std::string& name, Read read)
{
    float best = 0.0f;
    for (const InputAxis& axis : axes)
        if (axis.m_Name == name && std::fabs(read(axis)) > std::fabs(best))
            best = read(axis);
    return best;
}
}

float AxisValueOf(const std::vector<InputAxis>& axes, const std::string& name)
{
    return LargestOf(axes, name, [](const InputAxis& axis) { return axis.value; });
}

float AxisRawValueOf(const std::vector<InputAxis>& axes, const std::string& name)
{
    return LargestOf(axes, name, [](const InputAxis& axis) { return axis.RawOrValue(); });
}

// Asks the key sets, not the axis values, so smoothing plays no part and a negative key counts as
// a press too. Mouse and joystick axes of the same name are skipped.
bool ButtonPressedThisFrameOf(const std::vector<InputAxis>& axes, const InputFrameState& input, const std::string& name)
{
    for (const InputAxis& axis : axes)
    {
        if (axis.m_Name != name || axis.type != InputAxis::kKeyOrButton)
            continue;
        if (input.IsKeyPressedThisFrame(axis.positiveKey) || input.IsKeyPressedThisFrame(axis.negativeKey) ||
            input.IsKeyPressedThisFrame(axis.altPositiveKey) || input.IsKeyPressedThisFrame(axis.altNegativeKey))
            return true;
    }
    return false;
}

void ClearAxisValues(std::vector<InputAxis>& axes)
{
    for (InputAxis& axis : axes)
        axis.value = axis.rawValue = 0.0f;
}

// Adds 15 entries; the 3 from AddSubmitCancelAxes bring the set to 18. Names that occur twice are
// intended: the key and joystick versions are merged by the queries.
void AddDefaultAxes(std::vector<InputAxis>& axes)
{
    // The axes name their keys; the tables are normally built by the manager's class set-up already.
    BuildKeyNameTables();
    // The returned reference is good only until the next add, which may reallocate the vector, so
    // each axis is configured in the same statement.
    auto add = [&axes](const char* name) -> InputAxis& { return axes.emplace_back(name); };
    add("Horizontal").ConfigureKeyPair("right", "left", "d", "a");
    add("Vertical").ConfigureKeyPair("up", "down", "w", "s");
    add("Fire1").ConfigureButton("left ctrl", "mouse 0");
    add("Fire2").ConfigureButton("left alt", "mouse 1");
    add("Fire3").ConfigureButton("left cmd", "mouse 2");
    add("Jump").ConfigureButton("space");
    add("Mouse X").ConfigureMouse(0);
    add("Mouse Y").ConfigureMouse(1);
    add("Mouse ScrollWheel").ConfigureMouse(2);
    add("Horizontal").ConfigureJoystick(0, false);
    add("Vertical").ConfigureJoystick(1, true);
    add("Fire1").ConfigureButton("joystick button 0");
    add("Fire2").ConfigureButton("joystick button 1");
    add("Fire3").ConfigureButton("joystick button 2");
    add("Jump").ConfigureButton("joystick button 3");
}

void AddSubmitCancelAxes(std::vector<InputAxis>& axes)
{
    BuildKeyNameTables();
    auto add = [&axes](const char* name) -> InputAxis& { return axes.emplace_back(name); };
    add("Submit").ConfigureButton("return", "joystick button 0");
    add("Submit").ConfigureButton("enter", "space");
    add("Cancel").ConfigureButton("escape", "joystick button 1");
}
