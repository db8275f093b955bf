// The event trigger: every event kind forwarded to the listeners of the entries of that kind, in list
// order; the record is neither stopped after a match nor marked used.
#include "scripts/ui/EventSystem/EventSupport.h"

using zentu::vm::ZentuMethod;

using Trigger = VornaEngine_EventSystems_EventTrigger_t;
using TriggerEntry = VornaEngine_EventSystems_EventTrigger_Entry_t;
using EntryList = System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_t;

namespace
{
// Each event method below pairs its record with one fixed kind number and hands both to a shared
// Execute, which walks the trigger's delegates list and invokes the callback of each entry whose
// eventID equals that number. The numbers are the only link between an event and its entries, so
// they must agree with the values kept in eventID; renumbering one silently disconnects the
// entries that hold the old value. The methods return nothing, so a caller cannot tell whether an
// entry matched. The trigger keeps no state of its own between events beyond that list.
enum TriggerKind : int32_t
{
    kTriggerPointerEnter = 0,
    kTriggerPointerExit = 1,
    kTriggerPointerDown = 2,
    kTriggerPointerUp = 3,
    kTriggerPointerClick = 4,
    // Only the first five kinds and the last two have the same number here as their position in
    // the interface table of ExecuteEvents. Drag is 5 here but sits at 7 there, so a number from
    // one scheme must not be passed where the other is expected.
    kTriggerDrag = 5,
    kTriggerDrop = 6,
    kTriggerScroll = 7,
    kTriggerUpdateSelected = 8,
    kTriggerSelect = 9,
    kTriggerDeselect = 10,
    kTriggerMove = 11,
    // The remaining drag kinds come after Move rather than beside Drag: 12, 13 and 14 here,
    // against positions 5, 6 and 8 in the ExecuteEvents table.
    kTriggerInitializePotentialDrag = 12,
    kTriggerBeginDrag = 13,
    kTriggerEndDrag = 14,
    kTriggerSubmit = 15,
    kTriggerCancel = 16,
};
} // namespace

// The base constructor is all that runs; delegates is not given a list here, and Execute accepts a
// trigger whose list is still null.
void VornaEngine_EventSystems_EventTrigger_ctor(Trigger* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
// Adds nothing to the generic event it derives from, which is why Execute can invoke an entry's
// callback through the base event's Invoke.
void VornaEngine_EventSystems_EventTrigger_TriggerEvent_ctor(VornaEngine_EventSystems_EventTrigger_TriggerEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_EventSystems_BaseEventData_ctor(self);
}
// A new entry is usable at once: it listens for clicks and owns an event object to which listeners
// can be added.
void VornaEngine_EventSystems_EventTrigger_Entry_ctor(TriggerEntry* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The default is written explicitly because a zero eventID would mean pointer enter, not
    // click.
    self->eventID = kTriggerPointerClick;
    // Each entry gets its own event object, so listeners added to one entry are not shared with
    // another of the same kind.
    self->callback = New_VornaEngine_EventSystems_EventTrigger_TriggerEvent();
}

// The count is read once; a null entry raises NullReferenceException (logged by the event delivery).
void VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(
    Trigger* self, int32_t id_, ui_events::EventRecord* eventData_, const ZentuMethod*)
{
    // The list is held in a local, so a listener that assigns another list to the trigger does not
    // redirect the loop already running.
    EntryList* entries = self->delegates;
    // No list means no listeners, which is a normal state and not an error.
    if (entries == nullptr)
        return;
    // An entry appended by a listener waits for the next event: with 3 entries at the start, the
    // loop ends after index 2 even if a fourth was added meanwhile.
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_get_Count(entries);
    for (int32_t i = 0; i < count; ++i)
    {
        // The null check comes before the kind is compared, so a null entry ends the walk whatever
        // kind is being sent. Matching entries before it have already been invoked; those after it
        // are not reached.
        TriggerEntry* entry = zentu::gen::NotNull(Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_EventTrigger_Entry_get_Item_Int32(entries, i));
        // A null callback is skipped quietly, unlike a null entry. Several entries may share a
        // kind: for eventIDs 4, 9, 4 and a click (4), entries 0 and 2 are both invoked with the
        // same record object.
        if (entry->eventID == id_ && entry->callback != nullptr)
            Call_VornaEngine_Events_VornaEvent_1_VornaEngine_EventSystems_BaseEventData_Invoke_T0(entry->callback, eventData_);
    }
}

// The pointer record travels on as the base record type, so a listener that needs pointer fields
// has to cast it back itself.
void VornaEngine_EventSystems_EventTrigger_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerPointerEnter, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerExit_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerPointerExit, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnDrop_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerDrop, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerDown_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerPointerDown, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerUp_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerPointerUp, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnPointerClick_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerPointerClick, eventData_);
}
// Selection events carry no pointer or axis data, so the record is already of the type Execute
// takes.
void VornaEngine_EventSystems_EventTrigger_OnSelect_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerSelect, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnDeselect_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerDeselect, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnScroll_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerScroll, eventData_);
}
// This is the one method here that receives an axis record; its listeners too see it as the base
// type.
void VornaEngine_EventSystems_EventTrigger_OnMove_VornaEngine_EventSystems_AxisEventData(Trigger* self, VornaEngine_EventSystems_AxisEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerMove, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnUpdateSelected_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerUpdateSelected, eventData_);
}
// Sent under number 12, separately from begin drag (13), so an entry for one does not react to the
// other.
void VornaEngine_EventSystems_EventTrigger_OnInitializePotentialDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerInitializePotentialDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerBeginDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnEndDrag_VornaEngine_EventSystems_PointerEventData(Trigger* self, VornaEngine_EventSystems_PointerEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerEndDrag, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnSubmit_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerSubmit, eventData_);
}
void VornaEngine_EventSystems_EventTrigger_OnCancel_VornaEngine_EventSystems_BaseEventData(Trigger* self, VornaEngine_EventSystems_BaseEventData_t* eventData_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventTrigger_Execute_VornaEngine_EventSystems_EventTriggerType_VornaEngine_EventSystems_BaseEventData(self, kTriggerCancel, eventData_);
}
