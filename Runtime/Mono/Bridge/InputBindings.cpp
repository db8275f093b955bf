// Natives of VornaEngine.Input: the input manager's key sets (mouse button b is key code 323 + b), axes,
// mouse vectors and text, and the touches of the current input frame read through the shell's table.
#include <cstring>
#include <string>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/ShellInputServices.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

namespace
{

// Key code 0 is no key; codes past the table are a script error.
bool CheckKeyCode(int32_t key)
{
    if (key == 0)
        return false;
    if (key < 0 || key >= kKeyCodeCount)
        RaiseVornaExceptionFormat("Invalid KeyCode enum.");
    return true;
}

std::string StringArgument(ManagedString* text)
{
    return ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(text));
}

const ShellInputServices* TouchTable() { return ServiceTable<ShellInputServices>::Find(); }

// The keys' state: without an input manager (a world made without the global managers) no key or mouse
// button is held, pressed or released, and no axis moves.
InputManager* KeyManager(int32_t key) { return CheckKeyCode(key) ? GetInputManagerPtr() : nullptr; }

// The frame's mouse, scroll and text: without an input manager, an empty frame (no position, nothing typed).
const InputFrameState& FrameInput()
{
    static const InputFrameState kEmpty{};
    const InputManager* manager = GetInputManagerPtr();
    return manager != nullptr ? manager->m_Input : kEmpty;
}

} // namespace

namespace zentu::icall
{

bool VornaEngine_Input_GetKeyInt_Int32(int32_t key_)
{
    InputManager* manager = KeyManager(key_);
    return manager != nullptr && manager->IsKeyHeld(key_);
}

bool VornaEngine_Input_GetKeyDownInt_Int32(int32_t key_)
{
    InputManager* manager = KeyManager(key_);
    return manager != nullptr && manager->IsKeyPressedThisFrame(key_);
}

bool VornaEngine_Input_GetKeyUpInt_Int32(int32_t key_)
{
    InputManager* manager = KeyManager(key_);
    return manager != nullptr && manager->IsKeyReleasedThisFrame(key_);
}

bool VornaEngine_Input_GetMouseButton_Int32(int32_t button_)
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr && manager->IsKeyHeld(kMouseButtonKeyBase + button_);
}

bool VornaEngine_Input_GetMouseButtonDown_Int32(int32_t button_)
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr && manager->IsKeyPressedThisFrame(kMouseButtonKeyBase + button_);
}

bool VornaEngine_Input_GetMouseButtonUp_Int32(int32_t button_)
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr && manager->IsKeyReleasedThisFrame(kMouseButtonKeyBase + button_);
}

float VornaEngine_Input_GetAxis_String(ManagedString* axisName_)
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr ? manager->AxisValue(StringArgument(axisName_)) : 0.0f;
}

float VornaEngine_Input_GetAxisRaw_String(ManagedString* axisName_)
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr ? manager->AxisRawValue(StringArgument(axisName_)) : 0.0f;
}

bool VornaEngine_Input_GetButtonDown_String(ManagedString* buttonName_)
{
    InputManager* manager = GetInputManagerPtr();
    return manager != nullptr && manager->ButtonPressedThisFrame(StringArgument(buttonName_));
}

void VornaEngine_Input_INTERNAL_get_mousePosition_VornaEngine_Vector3Ref(VornaEngine_Vector3_t* value_)
{
    const InputFrameState& input = FrameInput();
    *value_ = {input.m_MousePosition[0], input.m_MousePosition[1], 0.0f};
}

void VornaEngine_Input_INTERNAL_get_mouseScrollDelta_VornaEngine_Vector3Ref(VornaEngine_Vector3_t* value_)
{
    const InputFrameState& input = FrameInput();
    *value_ = {input.m_ScrollDelta[0], input.m_ScrollDelta[1], 0.0f};
}

ManagedString* VornaEngine_Input_get_inputString()
{
    return zentu::vm::ZentuApiStringNew(FrameInput().m_TypedText.c_str());
}

ManagedString* VornaEngine_Input_get_compositionString()
{
    return zentu::vm::ZentuApiStringNew(FrameInput().m_ImeComposition.c_str());
}

void VornaEngine_Input_set_imeCompositionMode_VornaEngine_IMECompositionMode(int32_t value_)
{
    if (InputManager* manager = GetInputManagerPtr())
        manager->m_Input.m_ImeMode = value_;
}

void VornaEngine_Input_INTERNAL_set_compositionCursorPos_VornaEngine_Vector2Ref(VornaEngine_Vector2_t* value_)
{
    InputManager* manager = GetInputManagerPtr();
    if (manager == nullptr)
        return;
    float* cursor = manager->m_Input.m_ImeCursorPosition;
    cursor[0] = value_->x;
    cursor[1] = value_->y;
}

// Without the shell's table (a program with no touch input) there are no touches.
int32_t VornaEngine_Input_get_touchCount()
{
    const ShellInputServices* table = TouchTable();
    return table != nullptr ? table->GetTouchCount() : 0;
}

VornaEngine_Touch_t VornaEngine_Input_GetTouch_Int32(int32_t index_)
{
    const ShellInputServices* table = TouchTable();
    if (table == nullptr || index_ < 0 || index_ >= table->GetTouchCount())
        RaiseVornaExceptionFormat("Index out of bounds.");
    Touch touch;
    if (!table->GetTouch(index_, &touch))
        RaiseVornaExceptionFormat("Internal error.");
    VornaEngine_Touch_t result;
    std::memcpy(&result, &touch, sizeof(result));
    return result;
}

void VornaEngine_Input_set_multiTouchEnabled_Boolean(bool value_)
{
    if (const ShellInputServices* table = TouchTable())
        table->SetMultiTouchEnabled(value_);
}

} // namespace zentu::icall
