// VornaEngine.Input's managed members: the key-code forms over the int calls, the vectors read through a
// zeroed local, the whole touch list and the platform's constant answers; VornaEngine.Touch's getters.
#include "VornaEngine.gen.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

bool VornaEngine_Input_GetKey_VornaEngine_KeyCode(int32_t key_, const ZentuMethod*)
{
    return VornaEngine::Input::GetKeyInt(key_);
}

bool VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(int32_t key_, const ZentuMethod*)
{
    return VornaEngine::Input::GetKeyDownInt(key_);
}

bool VornaEngine_Input_GetKeyUp_VornaEngine_KeyCode(int32_t key_, const ZentuMethod*)
{
    return VornaEngine::Input::GetKeyUpInt(key_);
}

VornaEngine::Vector3 VornaEngine_Input_get_mousePosition(const ZentuMethod*)
{
    VornaEngine::Vector3 value{};
    VornaEngine::Input::INTERNAL_get_mousePosition(&value);
    return value;
}

VornaEngine::Vector3 VornaEngine_Input_get_mouseScrollDelta(const ZentuMethod*)
{
    VornaEngine::Vector3 value{};
    VornaEngine::Input::INTERNAL_get_mouseScrollDelta(&value);
    return value;
}

// A new array of the current touches in order; empty (never null) when there are none.
ManagedArray* VornaEngine_Input_get_touches(const ZentuMethod*)
{
    const int32_t count = VornaEngine::Input::touchCount();
    ManagedArray* touches = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Touch), count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<VornaEngine::Touch*>(zentu::vm::ZentuArrayGetElementAddress(touches, sizeof(VornaEngine::Touch),
                                                                                 i)) = VornaEngine::Input::GetTouch(i);
    return touches;
}

void VornaEngine_Input_set_compositionCursorPos_VornaEngine_Vector2(VornaEngine::Vector2 value_, const ZentuMethod*)
{
    VornaEngine::Input::INTERNAL_set_compositionCursorPos(&value_);
}

// A touch device without a mouse.
bool VornaEngine_Input_get_mouseAvailable(const ZentuMethod*) { return false; }
bool VornaEngine_Input_get_touchAvailable(const ZentuMethod*) { return true; }

int32_t VornaEngine_Touch_get_fingerId(VornaEngine::Touch* self, const ZentuMethod*) { return self->m_FingerId; }
VornaEngine::Vector2 VornaEngine_Touch_get_position(VornaEngine::Touch* self, const ZentuMethod*)
{
    return self->m_Position;
}
VornaEngine::Vector2 VornaEngine_Touch_get_deltaPosition(VornaEngine::Touch* self, const ZentuMethod*)
{
    return self->m_PositionDelta;
}
int32_t VornaEngine_Touch_get_tapCount(VornaEngine::Touch* self, const ZentuMethod*) { return self->m_TapCount; }
int32_t VornaEngine_Touch_get_phase(VornaEngine::Touch* self, const ZentuMethod*) { return self->m_Phase; }
