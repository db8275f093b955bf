// VornaEngine.SendMouseEvents: the per-slot dispatch of the mouse messages over the three hit arrays,
// which live for the whole process.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using HitInfo = VornaEngine_SendMouseEvents_HitInfo_t;

namespace
{

constexpr int32_t kSlots = 3;
// SendMessageOptions.DontRequireReceiver.
constexpr int32_t kDontRequireReceiver = 1;

ManagedArray* NewHits()
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_SendMouseEvents_HitInfo), kSlots);
}

HitInfo& Slot(ManagedArray* hits, int32_t i)
{
    if (i < 0 || static_cast<uint32_t>(i) >= zentu::vm::ZentuArrayGetLength(hits))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return *static_cast<HitInfo*>(zentu::vm::ZentuArrayGetElementAddress(hits, sizeof(HitInfo), i));
}

bool IsSet(HitInfo hit) { return Call_VornaEngine_SendMouseEvents_HitInfo_op_Implicit_VornaEngine_SendMouseEvents_HitInfo(hit); }

void Send(HitInfo& hit, const char* message)
{
    Call_VornaEngine_SendMouseEvents_HitInfo_SendMessage_String(&hit, zentu::vm::ZentuStringNewFromCString(message));
}

} // namespace

void VornaEngine_SendMouseEvents_HitInfo_SendMessage_String(HitInfo* self, zentu::vm::ManagedString* name_,
                                                            const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(self->target, name_, nullptr,
                                                                                       kDontRequireReceiver);
}

bool VornaEngine_SendMouseEvents_HitInfo_op_Implicit_VornaEngine_SendMouseEvents_HitInfo(HitInfo exists_,
                                                                                        const ZentuMethod*)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(exists_.target) &&
           Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(exists_.camera);
}

bool VornaEngine_SendMouseEvents_HitInfo_Compare_VornaEngine_SendMouseEvents_HitInfo_VornaEngine_SendMouseEvents_HitInfo(
    HitInfo lhs_, HitInfo rhs_, const ZentuMethod*)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(lhs_.target, rhs_.target) &&
           Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(lhs_.camera, rhs_.camera);
}

void VornaEngine_SendMouseEvents_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_SendMouseEvents();
    statics->m_LastHit = NewHits();
    statics->m_MouseDownHit = NewHits();
    statics->m_CurrentHit = NewHits();
}

void VornaEngine_SendMouseEvents_SendEvents_Int32_VornaEngine_SendMouseEvents_HitInfo(int32_t i_, HitInfo hit_,
                                                                                      const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_SendMouseEvents();
    const bool down = Call_VornaEngine_Input_GetMouseButtonDown_Int32(0);
    const bool held = Call_VornaEngine_Input_GetMouseButton_Int32(0);
    HitInfo& pressed = Slot(statics->m_MouseDownHit, i_);
    if (down)
    {
        if (IsSet(hit_))
        {
            pressed = hit_;
            Send(pressed, "OnMouseDown");
        }
    }
    else if (!held)
    {
        if (IsSet(pressed))
        {
            if (Call_VornaEngine_SendMouseEvents_HitInfo_Compare_VornaEngine_SendMouseEvents_HitInfo_VornaEngine_SendMouseEvents_HitInfo(
                    hit_, pressed))
                Send(pressed, "OnMouseUpAsButton");
            Send(pressed, "OnMouseUp");
            pressed = HitInfo{};
        }
    }
    else if (IsSet(pressed))
    {
        Send(pressed, "OnMouseDrag");
    }

    HitInfo& last = Slot(statics->m_LastHit, i_);
    if (Call_VornaEngine_SendMouseEvents_HitInfo_Compare_VornaEngine_SendMouseEvents_HitInfo_VornaEngine_SendMouseEvents_HitInfo(
            hit_, last))
    {
        if (IsSet(hit_))
            Send(hit_, "OnMouseOver");
    }
    else
    {
        if (IsSet(last))
            Send(last, "OnMouseExit");
        if (IsSet(hit_))
        {
            Send(hit_, "OnMouseEnter");
            Send(hit_, "OnMouseOver");
        }
    }
    last = hit_;
}
