// The event trigger: every event kind forwarded to the listeners of the entries of that kind, in list
// order; the record is neither stopped after a match nor marked used.
#include "scripts/ui/EventSystem/EventSupport.h"

using zentu::vm::ZentuMethod;

using Trigger = VornaEngine_EventSystems_EventTrigger_t;
using TriggerEntry = VornaEngine_EventSystems_EventTrigger_Entry_t;
using EntryList = System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_t;

namespace
{
enum TriggerKind : int32_t
{
    kPointerEnter = 0,
    kPointerExit = 1,
    kPointerDown = 2,
    kPointerUp = 3,
    kPointerClick = 4,
    kDrag = 5,
    kDrop = 6,
    kScroll = 7,
    kUpdateSelected = 8,
    kSelect = 9,
    kDeselect = 10,
    kMove = 11,
    kInitializePotentialDrag = 12,
    kBeginDrag = 13,
    kEndDrag = 14,
    kSubmit = 15,
    kCancel = 16,
};
} // namespace

void VornaEngine_EventSystems_EventTrigger_ctor(Trigger* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void VornaEngine_EventSystems_EventTrigger_TriggerEvent_ctor(VornaEngine_EventSystems_EventTrigger_TriggerEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_EventSystems_BaseEventData_ctor(self);
}
void VornaEngine_EventSystems_EventTrigger_Entry_ctor(TriggerEntry* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->eventID = kPointerClick;
    self->callback = New_VornaEngine_EventSystems_EventTrigger_TriggerEvent();
}

// The count is read once; a null entry raises NullReferenceException (logged by the event delivery).
void VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(
    Trigger* self, int32_t id_, ui_events::EventRecord* eventData_, const ZentuMethod*)
{
    EntryList* entries = self->delegates;
    if (entries == nullptr)
        return;
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_get_Count(entries);
    for (int32_t i = 0; i < count; ++i)
    {
        TriggerEntry* entry = zentu::gen::NotNull(Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_get_Item_Int32(entries, i));
        if (entry->eventID == id_ && entry->callback != nullptr)
            Call_VornaEngine_Events_VornaEvent_1_VornaEngine_EventSystems_BaseEventData_Invoke_T0(entry->callback, eventData_);
    }
}

void VornaEngine_EventSystems_EventTrigger_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kPointerEnter, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerExit_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kPointerExit, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnDrop_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kDrop, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerDown_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kPointerDown, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerUp_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kPointerUp, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerClick_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kPointerClick, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnSelect_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kSelect, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnDeselect_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kDeselect, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnScroll_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kScroll, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnMove_VornaEngine_EventSystems_AxisEventData(Trigger* self, VornaEngine_EventSystems_AxisEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kMove, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kUpdateSelected, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kInitializePotentialDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kBeginDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnEndDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kEndDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnSubmit_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kSubmit, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnCancel_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kCancel, eventData_);
}
