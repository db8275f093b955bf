// VornaEngine.UI.Toggle and ToggleGroup: the value with its group rule, the check graphic's fade, the
// group membership that follows enabling, and the sequence of the members that are on.
#include <string>

#include "libzentu/utils/Unicode.h"
#include "scripts/ui/EventSystem/EventSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

using ToggleRef = VornaEngine_UI_Toggle_t;
using GroupRef = VornaEngine_UI_ToggleGroup_t;
using ToggleList = System_Collections_Generic_List_1_VornaEngine_UI_Toggle_t;
using OnSequence = VornaEngine_UI_OnMembersSequence_t;

namespace
{
// NotAMemberText fills {0} with the toggle's name and {1} with the group's.
constexpr const char* kNotAMember = "Toggle {0} is not part of ToggleGroup {1}";
constexpr const char* kNoRewindMembers = "The sequence of toggles that are on cannot be rewound.";
// The m_CheckEffect value that makes ApplyValue show the check at once; with any other value the
// check fades over kCheckFadeSeconds.
constexpr int32_t kEffectNone = 0;
constexpr float kCheckFadeSeconds = 0.1f;

bool ToggleActive(ToggleRef* self) { return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self); }
int32_t MemberCount(ToggleList* members) { return Call_System_Collections_Generic_List_1_VornaEngine_UI_Toggle_get_Count(members); }
ToggleRef* MemberAt(ToggleList* members, int32_t i) { return Call_System_Collections_Generic_List_1_VornaEngine_UI_Toggle_get_Item_Int32(members, i); }
bool HasMember(GroupRef* group, ToggleRef* toggle)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_UI_Toggle_Contains_T(zentu::gen::NotNull(group->m_Members), toggle);
}
// Gives text for an error message in every case: "null" for a null object, an empty string when
// the object has no name string, otherwise the UTF-16 name converted to UTF-8.
std::string NameOf(void* object)
{
    if (object == nullptr)
        return "null";
    zentu::vm::ManagedString* name = Call_VornaEngine_Object_get_name(static_cast<VornaEngine_Object_t*>(object));
    return name == nullptr ? std::string() : zentu::utils::ZentuUtf16ToUtf8(name->chars, name->length);
}
std::string NotAMemberText(ToggleRef* toggle, GroupRef* group)
{
    std::string text = kNotAMember;
    // The 3 is the length of the placeholder. Both placeholders are in kNotAMember, so find has a
    // match to return.
    text.replace(text.find("{0}"), 3, NameOf(toggle));
    text.replace(text.find("{1}"), 3, NameOf(group));
    return text;
}
} // namespace

// ---- Toggle

void VornaEngine_UI_Toggle_ToggleValueEvent_ctor(VornaEngine_UI_Toggle_ToggleValueEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_Boolean_ctor(self);
}

void VornaEngine_UI_Toggle_ctor(ToggleRef* self, const ZentuMethod*)
{
    // A new toggle starts with an effect other than kEffectNone, so its value changes fade. The
    // fields are set ahead of the base constructor, the order C# uses for field initialisers.
    self->m_CheckEffect = 1;
    self->m_OnValueChanged = New_VornaEngine_UI_Toggle_ToggleValueEvent();
    Call_VornaEngine_UI_Selectable_ctor(self);
}

GroupRef* VornaEngine_UI_Toggle_get_group(ToggleRef* self, const ZentuMethod*) { return self->m_Group; }
void VornaEngine_UI_Toggle_set_group_VornaEngine_UI_ToggleGroup(ToggleRef* self, GroupRef* value_, const ZentuMethod*)
{
    // JoinGroup may turn off other members when this toggle is on, but it leaves this toggle's own
    // value alone. Joining while off therefore turns nothing on, even if the whole group is off.
    Call_VornaEngine_UI_Toggle_JoinGroup_VornaEngine_UI_ToggleGroup_Boolean(self, value_, true);
    Call_VornaEngine_UI_Toggle_ShowState_Boolean(self, true);
}

bool VornaEngine_UI_Toggle_get_isOn(ToggleRef* self, const ZentuMethod*) { return self->m_IsOn; }
void VornaEngine_UI_Toggle_set_isOn_Boolean(ToggleRef* self, bool value_, const ZentuMethod*)
{
    // Setting the property notifies listeners. A caller that wants the same group rule without
    // this toggle's own event passes false for notify_.
    Call_VornaEngine_UI_Toggle_ApplyValue_Boolean_Boolean(self, value_, true);
}
void VornaEngine_UI_Toggle_ApplyValue_Boolean(ToggleRef* self, bool value_, const ZentuMethod*)
{
    Call_VornaEngine_UI_Toggle_ApplyValue_Boolean_Boolean(self, value_, true);
}

// In an active group a toggle that goes on turns the others off; one that goes off comes back on when
// it was the last one on and the group may not be all off. The event carries the final value.
void VornaEngine_UI_Toggle_ApplyValue_Boolean_Boolean(ToggleRef* self, bool value_, bool notify_, const ZentuMethod*)
{
    // Setting the present value raises no event and starts no fade. This also ends the recursion
    // through TurnOthersOff, because members that are already off return here.
    if (self->m_IsOn == value_)
        return;
    // The value is stored before the group is consulted, because AnyOn and the nested calls read
    // it. Example: A is on and B goes on. B is marked on first, then A is set off; A's own call
    // finds B on through AnyOn and stays off. If B were marked later, A would see no member on and
    // switch itself back.
    self->m_IsOn = value_;
    GroupRef* group = self->m_Group;
    // An inactive toggle is normally not in the member list, and TurnOthersOff raises for a
    // non-member, so the group rule applies just to active toggles. An inactive one simply takes
    // the value.
    if (ui_support::Live(group) && ToggleActive(self))
    {
        // Example: the sole member that is on gets false while m_AllowSwitchOff is false. AnyOn
        // finds none, so m_IsOn returns to true and the event below reports true.
        if (self->m_IsOn || (!Call_VornaEngine_UI_ToggleGroup_AnyOn(group) && !group->m_AllowSwitchOff))
        {
            self->m_IsOn = true;
            // The others go through set_isOn, so their events are raised before this toggle's own
            // event.
            Call_VornaEngine_UI_ToggleGroup_TurnOthersOff_VornaEngine_UI_Toggle(group, self);
        }
    }
    Call_VornaEngine_UI_Toggle_ShowState_Boolean(self, self->m_CheckEffect == kEffectNone);
    if (notify_)
        Call_VornaEngine_Events_VornaEvent_1_Boolean_Invoke_T0(zentu::gen::NotNull(self->m_OnValueChanged), self->m_IsOn);
}

void VornaEngine_UI_Toggle_ShowState_Boolean(ToggleRef* self, bool instant_, const ZentuMethod*)
{
    // A toggle without a check graphic is allowed; it still has its value, group and event.
    if (self->m_CheckGraphic == nullptr)
        return;
    // The target alpha is 1 when on and 0 when off. An instant change is the same call with a
    // duration of 0.
    Call_VornaEngine_UI_Graphic_FadeAlpha_Single_Single_Boolean(self->m_CheckGraphic, self->m_IsOn ? 1.0f : 0.0f, instant_ ? 0.0f : kCheckFadeSeconds, true);
}

// Leaves the present group, optionally stores the new one, then joins whatever m_Group now holds.
// set_group passes store_ true; OnEnable and OnDisable pass false, so that m_Group survives and
// the toggle can rejoin on the next enable.
void VornaEngine_UI_Toggle_JoinGroup_VornaEngine_UI_ToggleGroup_Boolean(ToggleRef* self, GroupRef* newGroup_, bool store_, const ZentuMethod*)
{
    // Read before the store below, which may overwrite m_Group; the removal and the comparison
    // further down both need the earlier group.
    GroupRef* old = self->m_Group;
    if (ui_support::Live(old))
        Call_VornaEngine_UI_ToggleGroup_RemoveMember_VornaEngine_UI_Toggle(old, self);
    if (store_)
        self->m_Group = newGroup_;
    // This tests m_Group, not newGroup_. On the disable path m_Group is still set, so it is
    // ToggleActive answering false that keeps the toggle out of the list.
    if (ui_support::Live(self->m_Group) && ToggleActive(self))
        Call_VornaEngine_UI_ToggleGroup_AddMember_VornaEngine_UI_Toggle(self->m_Group, self);
    // Runs after AddMember because TurnOthersOff raises for a non-member. On enable newGroup_
    // equals old, so a toggle that is enabled while on does not turn the others off here.
    if (ui_support::Live(newGroup_) && newGroup_ != old && self->m_IsOn && ToggleActive(self))
        Call_VornaEngine_UI_ToggleGroup_TurnOthersOff_VornaEngine_UI_Toggle(newGroup_, self);
}

void VornaEngine_UI_Toggle_Flip(ToggleRef* self, const ZentuMethod*)
{
    // The interactable check guards clicks and submits. Code that sets isOn directly is not held
    // back by it.
    if (!ToggleActive(self) || !CallVirtual_VornaEngine_UI_Selectable_IsInteractable(self))
        return;
    Call_VornaEngine_UI_Toggle_ApplyValue_Boolean_Boolean(self, !self->m_IsOn, true);
}

void VornaEngine_UI_Toggle_OnPointerClick_VornaEngine_EventSystems_PointerEventData(ToggleRef* self, ui_events::PointerRecord* eventData_, const ZentuMethod*)
{
    if (zentu::gen::NotNull(eventData_)->m_Button != 0)
        return;
    Call_VornaEngine_UI_Toggle_Flip(self);
}
void VornaEngine_UI_Toggle_OnSubmit_VornaEngine_EventSystems_BaseEventData(ToggleRef* self, ui_events::EventRecord*, const ZentuMethod*)
{
    Call_VornaEngine_UI_Toggle_Flip(self);
}
void VornaEngine_UI_Toggle_Rebuild_VornaEngine_UI_CanvasRebuildPhase(ToggleRef*, int32_t, const ZentuMethod*) {}

void VornaEngine_UI_Toggle_OnEnable(ToggleRef* self, const ZentuMethod*)
{
    // The base is enabled before the group is joined; OnDisable goes in the reverse order.
    Call_VornaEngine_UI_Selectable_OnEnable(self);
    Call_VornaEngine_UI_Toggle_JoinGroup_VornaEngine_UI_ToggleGroup_Boolean(self, self->m_Group, false);
    Call_VornaEngine_UI_Toggle_ShowState_Boolean(self, true);
}
// The toggle leaves its group's member list but keeps the group.
void VornaEngine_UI_Toggle_OnDisable(ToggleRef* self, const ZentuMethod*)
{
    // The null group makes the last step of JoinGroup do nothing, so leaving never changes another
    // member's value.
    Call_VornaEngine_UI_Toggle_JoinGroup_VornaEngine_UI_ToggleGroup_Boolean(self, nullptr, false);
    Call_VornaEngine_UI_Selectable_OnDisable(self);
}
void VornaEngine_UI_Toggle_Start(ToggleRef* self, const ZentuMethod*) { Call_VornaEngine_UI_Toggle_ShowState_Boolean(self, true); }

// ---- ToggleGroup

void VornaEngine_UI_ToggleGroup_ctor(GroupRef* self, const ZentuMethod*)
{
    self->m_Members = New_System_Collections_Generic_List_1_VornaEngine_UI_Toggle();
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}
bool VornaEngine_UI_ToggleGroup_get_allowSwitchOff(GroupRef* self, const ZentuMethod*) { return self->m_AllowSwitchOff; }
// Changing the flag touches no member. If all are off when it becomes false, they stay off until
// one is turned on; the rule is applied when a value changes.
void VornaEngine_UI_ToggleGroup_set_allowSwitchOff_Boolean(GroupRef* self, bool value_, const ZentuMethod*) { self->m_AllowSwitchOff = value_; }

void VornaEngine_UI_ToggleGroup_AddMember_VornaEngine_UI_Toggle(GroupRef* self, ToggleRef* toggle_, const ZentuMethod*)
{
    // Keeps a toggle from being listed twice. New members go to the end, so a toggle that leaves
    // and rejoins moves behind the others.
    if (!HasMember(self, toggle_))
        Call_System_Collections_Generic_List_1_VornaEngine_UI_Toggle_Add_T(self->m_Members, toggle_);
}
void VornaEngine_UI_ToggleGroup_RemoveMember_VornaEngine_UI_Toggle(GroupRef* self, ToggleRef* toggle_, const ZentuMethod*)
{
    // A toggle that is not listed is no error: JoinGroup also calls this on enable, when the
    // toggle has usually left already.
    if (HasMember(self, toggle_))
        Call_System_Collections_Generic_List_1_VornaEngine_UI_Toggle_Remove_T(self->m_Members, toggle_);
}

// Expects toggle_ to be on already, as both callers ensure. Each member set off runs the group
// rule itself, and it is toggle_ being on that lets AnyOn accept the change when all off is not
// allowed.
void VornaEngine_UI_ToggleGroup_TurnOthersOff_VornaEngine_UI_Toggle(GroupRef* self, ToggleRef* toggle_, const ZentuMethod*)
{
    if (toggle_ == nullptr || !HasMember(self, toggle_))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("toggle", NotAMemberText(toggle_, self).c_str()));
    // The count is read again on each pass because set_isOn raises events, and a listener may add
    // or remove members meanwhile.
    for (int32_t i = 0; i < MemberCount(self->m_Members); ++i)
    {
        ToggleRef* member = MemberAt(self->m_Members, i);
        if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(member, toggle_))
            continue;
        Call_VornaEngine_UI_Toggle_set_isOn_Boolean(member, false);
    }
}

bool VornaEngine_UI_ToggleGroup_AnyOn(GroupRef* self, const ZentuMethod*)
{
    // Disabled toggles leave the list, so a toggle that is on but inactive does not normally count
    // here.
    for (int32_t i = 0; i < MemberCount(self->m_Members); ++i)
        if (Call_VornaEngine_UI_Toggle_get_isOn(MemberAt(self->m_Members, i)))
            return true;
    return false;
}

ManagedObject* VornaEngine_UI_ToggleGroup_OnMembers(GroupRef* self, const ZentuMethod*)
{
    // The sequence gets the group's own list, not a copy, so changes made during a walk are seen
    // by it.
    return ui_support::Obj(New_VornaEngine_UI_OnMembersSequence_System_Collections_Generic_List_1_VornaEngine_UI_Toggle(self->m_Members));
}

// Every member off, also where the group may not be all off; the setting is as before afterwards.
void VornaEngine_UI_ToggleGroup_TurnAllOff(GroupRef* self, const ZentuMethod*)
{
    const bool allowed = self->m_AllowSwitchOff;
    // Without this the last member to go off would find no other on and switch itself back in
    // ApplyValue. Listeners called during the loop also see the flag as true.
    self->m_AllowSwitchOff = true;
    for (int32_t i = 0; i < MemberCount(self->m_Members); ++i)
        Call_VornaEngine_UI_Toggle_set_isOn_Boolean(MemberAt(self->m_Members, i), false);
    self->m_AllowSwitchOff = allowed;
}

// ---- the sequence of the members that are on

void VornaEngine_UI_OnMembersSequence_ctor_System_Collections_Generic_List_1_VornaEngine_UI_Toggle(OnSequence* self, ToggleList* members_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Members = members_;
}
ManagedObject* VornaEngine_UI_OnMembersSequence_GetEnumerator(OnSequence* self, const ZentuMethod*)
{
    // The object is both sequence and enumerator, so each walk gets a new one with its own index
    // and two walks do not disturb each other.
    return ui_support::Obj(New_VornaEngine_UI_OnMembersSequence_System_Collections_Generic_List_1_VornaEngine_UI_Toggle(self->m_Members));
}
ManagedObject* VornaEngine_UI_OnMembersSequence_System_Collections_IEnumerable_GetEnumerator(OnSequence* self, const ZentuMethod*)
{
    return VornaEngine_UI_OnMembersSequence_GetEnumerator(self, nullptr);
}
bool VornaEngine_UI_OnMembersSequence_MoveNext(OnSequence* self, const ZentuMethod*)
{
    while (self->m_Index < MemberCount(zentu::gen::NotNull(self->m_Members)))
    {
        // The index moves on before the test, so the next call resumes after the returned member.
        // With members off, on, off, on, the first call returns the second member and leaves the
        // index at 2, the next returns the fourth, and the third call ends with false.
        ToggleRef* member = MemberAt(self->m_Members, self->m_Index++);
        if (Call_VornaEngine_UI_Toggle_get_isOn(member))
        {
            self->m_Current = member;
            return true;
        }
    }
    // After the end Current is null rather than the last member found.
    self->m_Current = nullptr;
    return false;
}
ToggleRef* VornaEngine_UI_OnMembersSequence_get_Current(OnSequence* self, const ZentuMethod*) { return self->m_Current; }
ManagedObject* VornaEngine_UI_OnMembersSequence_System_Collections_IEnumerator_get_Current(OnSequence* self, const ZentuMethod*)
{
    return ui_support::Obj(self->m_Current);
}
void VornaEngine_UI_OnMembersSequence_Reset(OnSequence*, const ZentuMethod*)
{
    // To walk again, ask for a new enumerator.
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kNoRewindMembers));
}
void VornaEngine_UI_OnMembersSequence_Dispose(OnSequence*, const ZentuMethod*) {}
