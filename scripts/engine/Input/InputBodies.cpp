// VornaEngine.Input's managed members: the key-code forms over the int calls, the vectors read through a
// zeroed local, the whole touch list and the platform's constant answers; VornaEngine.Touch's getters.
#include "VornaEngine.gen.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

bool VornaEngine_Input_GetKey_VornaEngine_KeyCode(int32_t key_, const ZentuMethod*)
{
    return Call_VornaEngine_Input_GetKeyInt_Int32(key_);
}

bool VornaEngine_Input_GetKeyDown_VornaEngine_KeyCode(int32_t key_, const ZentuMethod*)
{
    return Call_VornaEngine_Input_GetKeyDownInt_Int32(key_);
}

bool VornaEngine_Input_GetKeyUp_VornaEngine_KeyCode(int32_t key_, const ZentuMethod*)
{
    return Call_VornaEngine_Input_GetKeyUpInt_Int32(key_);
}

VornaEngine_Vector3_t VornaEngine_Input_get_mousePosition(const ZentuMethod*)
{
    VornaEngine_Vector3_t value{};
    Call_VornaEngine_Input_INTERNAL_get_mousePosition_VornaEngine_Vector3Ref(&value);
    return value;
}

VornaEngine_Vector3_t VornaEngine_Input_get_mouseScrollDelta(const ZentuMethod*)
{
    VornaEngine_Vector3_t value{};
    Call_VornaEngine_Input_INTERNAL_get_mouseScrollDelta_VornaEngine_Vector3Ref(&value);
    return value;
}

// A new array of the current touches in order; empty (never null) when there are none.
ManagedArray* VornaEngine_Input_get_touches(const ZentuMethod*)
{
    const int32_t count = Call_VornaEngine_Input_get_touchCount();
    ManagedArray* touches = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Touch), count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<VornaEngine_Touch_t*>(zentu::vm::ZentuArrayGetElementAddress(
            touches, sizeof(VornaEngine_Touch_t), i)) = Call_VornaEngine_Input_GetTouch_Int32(i);
    return touches;
}

void VornaEngine_Input_set_compositionCursorPos_VornaEngine_Vector2(VornaEngine_Vector2_t value_, const ZentuMethod*)
{
    Call_VornaEngine_Input_INTERNAL_set_compositionCursorPos_VornaEngine_Vector2Ref(&value_);
}

// A touch device without a mouse.
bool VornaEngine_Input_get_mouseAvailable(const ZentuMethod*) { return false; }
bool VornaEngine_Input_get_touchAvailable(const ZentuMethod*) { return true; }

int32_t VornaEngine_Touch_get_fingerId(VornaEngine_Touch_t* self, const ZentuMethod*) { return self->m_FingerId; }
VornaEngine_Vector2_t VornaEngine_Touch_get_position(VornaEngine_Touch_t* self, const ZentuMethod*)
{
    return self->m_Position;
}
VornaEngine_Vector2_t VornaEngine_Touch_get_deltaPosition(VornaEngine_Touch_t* self, const ZentuMethod*)
{
    return self->m_PositionDelta;
}
int32_t VornaEngine_Touch_get_tapCount(VornaEngine_Touch_t* self, const ZentuMethod*) { return self->m_TapCount; }
int32_t VornaEngine_Touch_get_phase(VornaEngine_Touch_t* self, const ZentuMethod*) { return self->m_Phase; }
