// The input module base (cached records, move direction, common root, hover) and the pointer module
// (one record per pointer id, the mouse and touch reads, the frame press states, move and drag).
#include "scripts/ui/EventSystem/EventSupport.h"

#include <cmath>

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using EventSystemRef = VornaEngine_EventSystems_EventSystem_t;
using ModuleRef = VornaEngine_EventSystems_BaseInputModule_t;
using PointerModule = VornaEngine_EventSystems_PointerInputModule_t;
using AxisRecord = VornaEngine_EventSystems_AxisEventData_t;
using HitList = System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_t;
using PointerMap = System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_t;
using PointerMapWalk = System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_t;
using ButtonData = VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_t;
using ButtonStateRef = VornaEngine_EventSystems_PointerInputModule_ButtonState_t;
using MouseStateRef = VornaEngine_EventSystems_PointerInputModule_MouseState_t;
using ButtonList = System_Collections_Generic_List_1_VornaEngine_EventSystems_PointerInputModule_ButtonState_t;
using Vector2 = VornaEngine_Vector2_t;
using TransformRef = VornaEngine_Transform_t;

namespace
{
// Press change of one mouse button since the last frame, as StateForMouseButton reports it. A
// button that is merely held down gives kNotChanged, the same value as one left alone, so this
// cannot tell whether a button is down. The both-in-one value exists because a quick click can go
// down and up within a single frame; PressedThisFrame and ReleasedThisFrame are then both true.
enum PressState : int32_t
{
    kPressed = 0,
    kReleased = 1,
    kPressedAndReleased = 2,
    kNotChanged = 3
};
// Keys of the three mouse records in m_PointerData. Touch records live in the same map under their
// finger id, so the mouse keys are negative to stay apart from finger ids of zero and up. They are
// not button numbers: the left button is button 0 but pointer id -1.
constexpr int32_t kMouseLeft = -1, kMouseRight = -2, kMouseMiddle = -3;

TransformRef* TransformOf(GameObjectRef* object) { return Call_VornaEngine_GameObject_get_transform(object); }
TransformRef* ParentOf(TransformRef* t) { return Call_VornaEngine_Transform_get_parent(t); }
GameObjectRef* ObjectOf(TransformRef* t) { return Call_VornaEngine_Component_get_gameObject(t); }

// The event system's ray cast into the module's cache; the nearest hit becomes the current ray cast.
void RaycastInto(ModuleRef* module, PointerRecord* record)
{
    // The list belongs to the module and is reused for each cast, which avoids allocating one per
    // pointer per frame. It has to be empty again before the next cast, hence the Clear at the
    // end.
    HitList* cache = module->m_RaycastResultCache;
    Call_VornaEngine_EventSystems_EventSystem_RaycastAll_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
        SystemOf(module), record, cache);
    // The hit is returned by value, so the record's copy outlives the clearing of the list. When
    // no hit has a live object the record gets an empty hit, which also wipes the result of the
    // previous frame.
    record->m_PointerCurrentRaycast =
        Call_VornaEngine_EventSystems_BaseInputModule_FindFirstRaycast_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(cache);
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_Clear(cache);
}
} // namespace

// ---- BaseInputModule

void VornaEngine_EventSystems_BaseInputModule_ctor(ModuleRef* self, const ZentuMethod*)
{
    // The field is filled before the base constructor runs, the usual C# order for field
    // initialisers, so code reached from the base constructor already finds the list in place.
    self->m_RaycastResultCache = New_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult();
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

// Fills and returns one record per module, created on first use. A second call overwrites what the
// first one returned, so a caller that needs the values later has to copy them. The vector is
// stored as given, even inside the dead zone; only the direction takes the dead zone into account.
AxisRecord* VornaEngine_EventSystems_BaseInputModule_GetAxisEventData_Single_Single_Single(ModuleRef* self, float x_, float y_, float moveDeadZone_,
                                                                                           const ZentuMethod*)
{
    // The event system is handed over just once, at creation. The first call should therefore come
    // after OnEnable has set m_EventSystem; a later change of that field does not reach the cached
    // record.
    if (self->m_AxisEventData == nullptr)
        self->m_AxisEventData = New_VornaEngine_EventSystems_AxisEventData_VornaEngine_EventSystems_EventSystem(self->m_EventSystem);
    AxisRecord* record = self->m_AxisEventData;
    Call_VornaEngine_EventSystems_BaseEventData_Reset(record);
    record->m_MoveVector = Vector2{x_, y_};
    record->m_MoveDir = Call_VornaEngine_EventSystems_BaseInputModule_DetermineMoveDirection_Single_Single_Single(x_, y_, moveDeadZone_);
    return record;
}

// Same scheme as the axis record: one shared record, built on first use and reset on each call.
// Two events in flight at once would share it.
EventRecord* VornaEngine_EventSystems_BaseInputModule_GetBaseEventData(ModuleRef* self, const ZentuMethod*)
{
    if (self->m_BaseEventData == nullptr)
        self->m_BaseEventData = New_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventSystem(self->m_EventSystem);
    Call_VornaEngine_EventSystems_BaseEventData_Reset(self->m_BaseEventData);
    return self->m_BaseEventData;
}

// The base module tracks no pointers, so the answer is false for any id. The pointer module has
// its own version that looks the id up among its records.
bool VornaEngine_EventSystems_BaseInputModule_IsPointerOverGameObject_Int32(ModuleRef*, int32_t, const ZentuMethod*) { return false; }
bool VornaEngine_EventSystems_BaseInputModule_ShouldActivateModule(ModuleRef* self, const ZentuMethod*)
{
    // Both conditions count: an enabled component on an object whose parent is inactive is
    // refused, because activeInHierarchy takes the ancestors into account.
    return Call_VornaEngine_Behaviour_get_enabled(self) && Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(self));
}
void VornaEngine_EventSystems_BaseInputModule_DeactivateModule(ModuleRef*, const ZentuMethod*) {}
void VornaEngine_EventSystems_BaseInputModule_ActivateModule(ModuleRef*, const ZentuMethod*) {}
void VornaEngine_EventSystems_BaseInputModule_UpdateModule(ModuleRef*, const ZentuMethod*) {}
bool VornaEngine_EventSystems_BaseInputModule_IsModuleSupported(ModuleRef*, const ZentuMethod*) { return true; }
EventSystemRef* VornaEngine_EventSystems_BaseInputModule_get_eventSystem(ModuleRef* self, const ZentuMethod*) { return self->m_EventSystem; }

void VornaEngine_EventSystems_BaseInputModule_OnEnable(ModuleRef* self, const ZentuMethod*)
{
    // The event system is looked up on this module's own game object, so the two components must
    // sit together. The lookup must come before UpdateModules, which is called through the field
    // just set. It is repeated on each enable.
    self->m_EventSystem = reinterpret_cast<EventSystemRef*>(Call_VornaEngine_Component_GetComponent_System_Type(
        self, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_EventSystems_EventSystem)));
    Call_VornaEngine_EventSystems_EventSystem_UpdateModules(self->m_EventSystem);
}
void VornaEngine_EventSystems_BaseInputModule_OnDisable(ModuleRef* self, const ZentuMethod*)
{
    // Uses the event system found by OnEnable; the field is kept afterwards, so get_eventSystem
    // still returns it while the module is disabled.
    Call_VornaEngine_EventSystems_EventSystem_UpdateModules(self->m_EventSystem);
}

// Takes the first entry in list order whose object is live and compares no distances. The result
// is the nearest hit only if the list was sorted that way beforehand. An empty list, or one
// without live objects, gives a zeroed record with a null m_GameObject, which ProcessMove passes
// on as "over nothing".
HitRecord VornaEngine_EventSystems_BaseInputModule_FindFirstRaycast_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
    HitList* candidates_, const ZentuMethod*)
{
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_get_Count(candidates_);
    for (int32_t i = 0; i < count; ++i)
    {
        HitRecord hit = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_get_Item_Int32(candidates_, i);
        if (ui_support::Live(hit.m_GameObject))
            return hit;
    }
    return HitRecord{};
}

int32_t VornaEngine_EventSystems_BaseInputModule_DetermineMoveDirection_Single_Single(float x_, float y_, const ZentuMethod*)
{
    // Default dead zone for callers that give none. It is a length of the whole vector, not a
    // limit per axis: (0.5, 0.5) passes, since 0.25 + 0.25 = 0.5 is above 0.36, although neither
    // axis reaches 0.6.
    return Call_VornaEngine_EventSystems_BaseInputModule_DetermineMoveDirection_Single_Single_Single(x_, y_, 0.6f);
}

// None inside the dead zone; else the longer axis decides, a tie going to the vertical one.
int32_t VornaEngine_EventSystems_BaseInputModule_DetermineMoveDirection_Single_Single_Single(float x_, float y_, float deadZone_, const ZentuMethod*)
{
    // Compares squares to save a square root. With dead zone 0.6, (0.5, 0.3) gives 0.34 against
    // 0.36 and counts as no move, while a vector exactly on the edge counts as a move. With dead
    // zone 0 the test cannot succeed, so even (0, 0) falls through and comes out as 3.
    if (x_ * x_ + y_ * y_ < deadZone_ * deadZone_)
        return 4;
    // The codes are 0 left, 1 up, 2 right, 3 down, 4 none. For example (0.8, -0.5) gives 2 because
    // 0.8 is the longer side, and (0.7, -0.7) is a tie, so the sign of y decides and gives 3.
    if (std::fabs(x_) > std::fabs(y_))
        return x_ > 0 ? 2 : 0;
    return y_ > 0 ? 1 : 3;
}

GameObjectRef* VornaEngine_EventSystems_BaseInputModule_FindCommonRoot_VornaEngine_GameObject_VornaEngine_GameObject(GameObjectRef* g1_, GameObjectRef* g2_,
                                                                                                                     const ZentuMethod*)
{
    // With either object missing there is no shared ancestor to spare, and
    // HandlePointerExitAndEnter then walks the whole chain of the one that is live.
    if (!ui_support::Live(g1_) || !ui_support::Live(g2_))
        return nullptr;
    // For each ancestor of the first object, nearest first, the whole chain of the second is
    // searched, so the first match is the deepest shared one. The objects themselves take part:
    // for a parent and its child the parent is returned, and for twice the same object that
    // object. The cost is the product of both depths.
    for (TransformRef* t1 = TransformOf(g1_); t1 != nullptr; t1 = ParentOf(t1))
        for (TransformRef* t2 = TransformOf(g2_); t2 != nullptr; t2 = ParentOf(t2))
            if (Same(t1, t2))
                return ObjectOf(t1);
    return nullptr;
}

// Exit to the old target and its ancestors below the common root, enter to the new target and its
// ancestors below the root; each object gets its own call.
void VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(
    ModuleRef*, PointerRecord* currentPointerData_, GameObjectRef* newEnterTarget_, const ZentuMethod*)
{
    PointerRecord* record = zentu::gen::NotNull(currentPointerData_);
    // An unchanged target ends the call here, so a pointer resting on one object does not send
    // enter again every frame.
    if (Same(record->m_PointerEnter, newEnterTarget_))
        return;
    // Objects from the common root upward contain both targets, so the pointer has not left them
    // and they must hear nothing. Moving from C in A/B/C to D in A/D finds A: C and then B get the
    // exit, D gets the enter, and A gets neither.
    GameObjectRef* root =
        Call_VornaEngine_EventSystems_BaseInputModule_FindCommonRoot_VornaEngine_GameObject_VornaEngine_GameObject(record->m_PointerEnter, newEnterTarget_);
    if (ui_support::Live(record->m_PointerEnter))
    {
        // Without a common root there is no stopping point and the exit goes up to the top of the
        // hierarchy. If the pointer moves from a parent to its child, the root is the old target
        // itself and the loop ends before any exit is sent.
        TransformRef* stop = ui_support::Live(root) ? TransformOf(root) : nullptr;
        for (TransformRef* t = TransformOf(record->m_PointerEnter); t != nullptr; t = ParentOf(t))
        {
            if (stop != nullptr && Same(t, stop))
                break;
            Execute(kPointerExit, ObjectOf(t), record);
        }
    }
    if (ui_support::Live(newEnterTarget_))
    {
        // Enter is sent from the target upward, child before parent, after all exits are done. If
        // the pointer moves from a child to its parent, the new target is the root and nothing is
        // entered.
        for (TransformRef* t = TransformOf(newEnterTarget_); t != nullptr && !Same(ObjectOf(t), root); t = ParentOf(t))
            Execute(kPointerEnter, ObjectOf(t), record);
    }
    // Stored last, so handlers called above still see the old target in the record. The next call
    // compares against this value, and IsPointerOverGameObject reads it.
    record->m_PointerEnter = newEnterTarget_;
}

// ---- PointerInputModule and its nested records

void VornaEngine_EventSystems_PointerInputModule_ctor(PointerModule* self, const ZentuMethod*)
{
    self->m_PointerData = New_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData();
    self->m_MouseState = New_VornaEngine_EventSystems_PointerInputModule_MouseState();
    Call_VornaEngine_EventSystems_BaseInputModule_ctor(self);
}

void VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_ctor(ButtonData* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
bool VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_PressedThisFrame(ButtonData* self, const ZentuMethod*)
{
    // True on the frame the button goes down, including when it also came up in that frame. While
    // it is held on later frames the state is kNotChanged and this returns false.
    return self->buttonState == kPressed || self->buttonState == kPressedAndReleased;
}
bool VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_ReleasedThisFrame(ButtonData* self, const ZentuMethod*)
{
    return self->buttonState == kReleased || self->buttonState == kPressedAndReleased;
}

void VornaEngine_EventSystems_PointerInputModule_ButtonState_ctor(ButtonStateRef* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
ButtonData* VornaEngine_EventSystems_PointerInputModule_ButtonState_get_eventData(ButtonStateRef* self, const ZentuMethod*) { return self->m_EventData; }
void VornaEngine_EventSystems_PointerInputModule_ButtonState_set_eventData_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData(
    ButtonStateRef* self, ButtonData* value_, const ZentuMethod*)
{
    self->m_EventData = value_;
}
int32_t VornaEngine_EventSystems_PointerInputModule_ButtonState_get_button(ButtonStateRef* self, const ZentuMethod*) { return self->m_Button; }
void VornaEngine_EventSystems_PointerInputModule_ButtonState_set_button_VornaEngine_EventSystems_PointerEventData_InputButton(ButtonStateRef* self,
                                                                                                                             int32_t value_, const ZentuMethod*)
{
    self->m_Button = value_;
}

void VornaEngine_EventSystems_PointerInputModule_MouseState_ctor(MouseStateRef* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Starts empty; entries are added by GetButtonState the first time a button is asked for.
    self->m_TrackedButtons = New_System_Collections_Generic_List_1_VornaEngine_EventSystems_PointerInputModule_ButtonState();
}

namespace
{
int32_t TrackedCount(MouseStateRef* state) { return Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_PointerInputModule_ButtonState_get_Count(state->m_TrackedButtons); }
ButtonStateRef* TrackedAt(MouseStateRef* state, int32_t i)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_PointerInputModule_ButtonState_get_Item_Int32(state->m_TrackedButtons, i);
}
} // namespace

bool VornaEngine_EventSystems_PointerInputModule_MouseState_AnyPressesThisFrame(MouseStateRef* self, const ZentuMethod*)
{
    // Stops at the first button that went down this frame. It reads the states last stored by
    // SetButtonState, so it is only as fresh as the last mouse read, and with no tracked buttons
    // it returns false.
    for (int32_t i = 0; i < TrackedCount(self); ++i)
        if (Call_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_PressedThisFrame(TrackedAt(self, i)->m_EventData))
            return true;
    return false;
}
bool VornaEngine_EventSystems_PointerInputModule_MouseState_AnyReleasesThisFrame(MouseStateRef* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < TrackedCount(self); ++i)
        if (Call_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_ReleasedThisFrame(TrackedAt(self, i)->m_EventData))
            return true;
    return false;
}
ButtonStateRef* VornaEngine_EventSystems_PointerInputModule_MouseState_GetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton(
    MouseStateRef* self, int32_t button_, const ZentuMethod*)
{
    // Linear search, which is enough for the three buttons the mouse read stores. An existing
    // entry is returned as it is, so each button has at most one entry and references to it stay
    // valid from frame to frame.
    for (int32_t i = 0; i < TrackedCount(self); ++i)
        if (TrackedAt(self, i)->m_Button == button_)
            return TrackedAt(self, i);
    // An unknown button gets an entry at once, so the result is not null and m_EventData can be
    // used without a check, as SetButtonState does. The press state and the record are filled in
    // by SetButtonState, not here.
    ButtonStateRef* tracked = New_VornaEngine_EventSystems_PointerInputModule_ButtonState();
    tracked->m_Button = button_;
    tracked->m_EventData = New_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData();
    Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_PointerInputModule_ButtonState_Add_T(self->m_TrackedButtons, tracked);
    return tracked;
}
void VornaEngine_EventSystems_PointerInputModule_MouseState_SetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton_VornaEngine_EventSystems_PointerInputModule_FramePressState_VornaEngine_EventSystems_PointerEventData(
    MouseStateRef* self, int32_t button_, int32_t stateForMouseButton_, PointerRecord* data_, const ZentuMethod*)
{
    ButtonStateRef* tracked = Call_VornaEngine_EventSystems_PointerInputModule_MouseState_GetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton(self, button_);
    tracked->m_EventData->buttonState = stateForMouseButton_;
    // The record is stored by reference, not copied: whoever reads buttonData sees later changes
    // to the same record in m_PointerData.
    tracked->m_EventData->buttonData = data_;
}

bool VornaEngine_EventSystems_PointerInputModule_GetPointerData_Int32_VornaEngine_EventSystems_PointerEventDataRef_Boolean(PointerModule* self, int32_t id_,
                                                                                                                         PointerRecord** data_, bool create_,
                                                                                                                         const ZentuMethod*)
{
    // The return value means "newly created", not "found". A known id fills data_ and returns
    // false; callers tell a hit from a miss by the pointer, as GetLastPointerEventData does. True
    // tells the caller that the record holds no earlier position to measure a move from.
    if (Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_TryGetValue_TKey_TValueRef(self->m_PointerData, id_, data_))
        return false;
    *data_ = nullptr;
    if (!create_)
        return false;
    PointerRecord* record = New_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_EventSystem(self->m_EventSystem);
    // The id must match the map key, because RemovePointerData later finds the entry through
    // m_PointerId. Changing it on a stored record would leave the entry behind.
    record->m_PointerId = id_;
    Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_Add_TKey_TValue(self->m_PointerData, id_, record);
    *data_ = record;
    return true;
}

void VornaEngine_EventSystems_PointerInputModule_RemovePointerData_VornaEngine_EventSystems_PointerEventData(PointerModule* self, PointerRecord* data_,
                                                                                                            const ZentuMethod*)
{
    // Takes the record out of the map by its id and sends no exit events. After this, the next
    // read of the same id creates a new record and reports it as created.
    Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_Remove_TKey(self->m_PointerData,
                                                                                                           zentu::gen::NotNull(data_)->m_PointerId);
}

// Turns one touch into its pointer record and tells the caller whether it went down or up. The
// record stays in the map after release; removing it is left to the caller, through
// RemovePointerData. Until that happens, a new touch with the same finger id gets the old record
// again.
PointerRecord* VornaEngine_EventSystems_PointerInputModule_GetTouchPointerEventData_VornaEngine_Touch_BooleanRef_BooleanRef(PointerModule* self,
                                                                                                                          VornaEngine_Touch_t input_,
                                                                                                                          bool* pressed_, bool* released_,
                                                                                                                          const ZentuMethod*)
{
    PointerRecord* record = nullptr;
    // Phase 0 is the start of a touch, 3 its end and 4 its cancellation. A touch first seen in a
    // later phase still counts as pressed because its record is new, so its press is not lost. A
    // touch both new and ended reports pressed and released together.
    const bool created =
        Call_VornaEngine_EventSystems_PointerInputModule_GetPointerData_Int32_VornaEngine_EventSystems_PointerEventDataRef_Boolean(self, input_.m_FingerId, &record, true);
    Call_VornaEngine_EventSystems_BaseEventData_Reset(record);
    *pressed_ = created || input_.m_Phase == 0;
    *released_ = input_.m_Phase == 4 || input_.m_Phase == 3;
    if (created)
        record->m_Position = input_.m_Position;
    // A fresh press has no travel: with a reused record, the old position belongs to the previous
    // touch and would give a false jump. Otherwise the delta is the step since the last read, so a
    // touch going from (10, 20) to (14, 17) gives (4, -3).
    if (*pressed_)
        record->m_Delta = Vector2{0, 0};
    else
        record->m_Delta = Vector2{input_.m_Position.x - record->m_Position.x, input_.m_Position.y - record->m_Position.y};
    // Must follow the delta, which needs the previous position, and precede the ray cast, which is
    // made for this record.
    record->m_Position = input_.m_Position;
    record->m_Button = 0;
    RaycastInto(self, record);
    return record;
}

void VornaEngine_EventSystems_PointerInputModule_CopyFromTo_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_PointerEventData(
    PointerModule*, PointerRecord* from_, PointerRecord* to_, const ZentuMethod*)
{
    zentu::gen::NotNull(from_);
    zentu::gen::NotNull(to_);
    to_->m_Position = from_->m_Position;
    to_->m_Delta = from_->m_Delta;
    to_->m_ScrollDelta = from_->m_ScrollDelta;
    to_->m_PointerCurrentRaycast = from_->m_PointerCurrentRaycast;
    // The hover target is copied as well, so asking about the right or middle pointer id gives the
    // left one's hover as of the last mouse read. Press, drag and click fields are left out on
    // purpose of the copy: each button keeps its own.
    to_->m_PointerEnter = from_->m_PointerEnter;
}

int32_t VornaEngine_EventSystems_PointerInputModule_StateForMouseButton_Int32(int32_t buttonId_, const ZentuMethod*)
{
    // Both questions are asked before deciding, since down and up can be true in the same frame.
    // That case has to be tested first, or the press test would take it and the release would be
    // lost.
    const bool pressed = Call_VornaEngine_Input_GetMouseButtonDown_Int32(buttonId_);
    const bool released = Call_VornaEngine_Input_GetMouseButtonUp_Int32(buttonId_);
    if (pressed && released)
        return kPressedAndReleased;
    if (pressed)
        return kPressed;
    if (released)
        return kReleased;
    return kNotChanged;
}

MouseStateRef* VornaEngine_EventSystems_PointerInputModule_GetMousePointerEventData(PointerModule* self, const ZentuMethod*)
{
    // Goes through the virtual call, so a derived module that replaces the version with an id also
    // changes this one.
    return CallVirtual_VornaEngine_EventSystems_PointerInputModule_GetMousePointerEventData_Int32(self, 0);
}

// One ray cast a frame for the left record; the right and middle records copy what it found.
MouseStateRef* VornaEngine_EventSystems_PointerInputModule_GetMousePointerEventData_Int32(PointerModule* self, int32_t, const ZentuMethod*)
{
    PointerRecord* left = nullptr;
    const bool created =
        Call_VornaEngine_EventSystems_PointerInputModule_GetPointerData_Int32_VornaEngine_EventSystems_PointerEventDataRef_Boolean(self, kMouseLeft, &left, true);
    Call_VornaEngine_EventSystems_BaseEventData_Reset(left);
    // A new record is placed at the pointer first, so that its first delta is not measured from
    // its initial position. After that the delta is the step between reads: from (100, 50) to
    // (103, 46) gives (3, -4).
    if (created)
        left->m_Position = MousePoint();
    const Vector2 pos = MousePoint();
    left->m_Delta = Vector2{pos.x - left->m_Position.x, pos.y - left->m_Position.y};
    left->m_Position = pos;
    const VornaEngine_Vector3_t scroll = Call_VornaEngine_Input_get_mouseScrollDelta();
    left->m_ScrollDelta = Vector2{scroll.x, scroll.y};
    left->m_Button = 0;
    // Has to come after the position is updated and before the two copies below, which take over
    // m_PointerCurrentRaycast.
    RaycastInto(self, left);

    // The right and middle records are separate so that each button can have its own press and
    // drag. CopyFromTo leaves m_Button alone, so it is set here for each.
    PointerRecord* right = nullptr;
    Call_VornaEngine_EventSystems_PointerInputModule_GetPointerData_Int32_VornaEngine_EventSystems_PointerEventDataRef_Boolean(self, kMouseRight, &right, true);
    Call_VornaEngine_EventSystems_PointerInputModule_CopyFromTo_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_PointerEventData(self, left, right);
    right->m_Button = 1;
    PointerRecord* middle = nullptr;
    Call_VornaEngine_EventSystems_PointerInputModule_GetPointerData_Int32_VornaEngine_EventSystems_PointerEventDataRef_Boolean(self, kMouseMiddle, &middle, true);
    Call_VornaEngine_EventSystems_PointerInputModule_CopyFromTo_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_PointerEventData(self, left, middle);
    middle->m_Button = 2;

    // The same MouseState object is returned each time and all three entries are rewritten, so the
    // result describes this frame only until the next read.
    MouseStateRef* state = self->m_MouseState;
    Call_VornaEngine_EventSystems_PointerInputModule_MouseState_SetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton_VornaEngine_EventSystems_PointerInputModule_FramePressState_VornaEngine_EventSystems_PointerEventData(
        state, 0, Call_VornaEngine_EventSystems_PointerInputModule_StateForMouseButton_Int32(0), left);
    Call_VornaEngine_EventSystems_PointerInputModule_MouseState_SetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton_VornaEngine_EventSystems_PointerInputModule_FramePressState_VornaEngine_EventSystems_PointerEventData(
        state, 1, Call_VornaEngine_EventSystems_PointerInputModule_StateForMouseButton_Int32(1), right);
    Call_VornaEngine_EventSystems_PointerInputModule_MouseState_SetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton_VornaEngine_EventSystems_PointerInputModule_FramePressState_VornaEngine_EventSystems_PointerEventData(
        state, 2, Call_VornaEngine_EventSystems_PointerInputModule_StateForMouseButton_Int32(2), middle);
    return state;
}

PointerRecord* VornaEngine_EventSystems_PointerInputModule_GetLastPointerEventData_Int32(PointerModule* self, int32_t id_, const ZentuMethod*)
{
    PointerRecord* record = nullptr;
    // Looks without creating, so asking about an unknown id returns null and leaves the map
    // unchanged.
    Call_VornaEngine_EventSystems_PointerInputModule_GetPointerData_Int32_VornaEngine_EventSystems_PointerEventDataRef_Boolean(self, id_, &record, false);
    return record;
}

bool VornaEngine_EventSystems_PointerInputModule_ShouldStartDrag_VornaEngine_Vector2_VornaEngine_Vector2_Single_Boolean(Vector2 pressPos_, Vector2 currentPos_,
                                                                                                                      float threshold_, bool useDragThreshold_,
                                                                                                                      const ZentuMethod*)
{
    if (!useDragThreshold_)
        return true;
    // Squared lengths again, with the limit included: with threshold 10, a move from (0, 0) to (6,
    // 8) gives 36 + 64 = 100 and starts the drag. With threshold 0 the drag may start without any
    // distance.
    return SqrLength(Vector2{pressPos_.x - currentPos_.x, pressPos_.y - currentPos_.y}) >= threshold_ * threshold_;
}

void VornaEngine_EventSystems_PointerInputModule_ProcessMove_VornaEngine_EventSystems_PointerEventData(PointerModule* self, PointerRecord* pointerEvent_,
                                                                                                      const ZentuMethod*)
{
    // Hover follows the ray cast stored in the record, so the pointer data must have been read
    // first. Over nothing, the object is null and all hovered objects get their exit.
    Call_VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(
        self, pointerEvent_, zentu::gen::NotNull(pointerEvent_)->m_PointerCurrentRaycast.m_GameObject);
}

// A moving pointer starts the drag once past the threshold; a drag of another object than the pressed
// one cancels the press (its pointer-up now, never a click).
void VornaEngine_EventSystems_PointerInputModule_ProcessDrag_VornaEngine_EventSystems_PointerEventData(PointerModule* self, PointerRecord* pointerEvent_,
                                                                                                      const ZentuMethod*)
{
    PointerRecord* record = zentu::gen::NotNull(pointerEvent_);
    if (!Call_VornaEngine_EventSystems_PointerEventData_IsPointerMoving(record))
        return;
    // Distance is measured from the press position, not from the last frame, so a slow drag made
    // of tiny steps still gets past the threshold in the end. The m_Dragging test keeps begin-drag
    // to one call per drag.
    if (ui_support::Live(record->m_PointerDrag) && !record->m_Dragging &&
        Call_VornaEngine_EventSystems_PointerInputModule_ShouldStartDrag_VornaEngine_Vector2_VornaEngine_Vector2_Single_Boolean(
            record->m_PressPosition, record->m_Position, static_cast<float>(SystemOf(self)->m_DragThreshold), record->m_UseDragThreshold))
    {
        Execute(kBeginDrag, record->m_PointerDrag, record);
        // Set after the handler has run, so the handler still sees m_Dragging as false. The first
        // drag event follows in this same call.
        record->m_Dragging = true;
    }
    // Checked again because the begin-drag handler may have cleared or destroyed the dragged
    // object.
    if (record->m_Dragging && ui_support::Live(record->m_PointerDrag))
    {
        if (!Same(record->m_PointerPress, record->m_PointerDrag))
        {
            // Pointer-up goes out before the press fields are cleared, since the target is taken
            // from them and the handler can still read them. If the pressed and the dragged object
            // are the same, the press stays in place.
            Execute(kPointerUp, record->m_PointerPress, record);
            record->m_EligibleForClick = false;
            Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, nullptr);
            record->m_RawPointerPress = nullptr;
        }
        Execute(kDrag, record->m_PointerDrag, record);
    }
}

bool VornaEngine_EventSystems_PointerInputModule_IsPointerOverGameObject_Int32(PointerModule* self, int32_t pointerId_, const ZentuMethod*)
{
    // Answers from the hover target last stored by HandlePointerExitAndEnter, not from a new ray
    // cast. An id without a record gives false. The left mouse button is asked for with -1.
    PointerRecord* record = Call_VornaEngine_EventSystems_PointerInputModule_GetLastPointerEventData_Int32(self, pointerId_);
    return record != nullptr && ui_support::Live(record->m_PointerEnter);
}

void VornaEngine_EventSystems_PointerInputModule_ClearSelection(PointerModule* self, const ZentuMethod*)
{
    EventRecord* base = CallVirtual_VornaEngine_EventSystems_BaseInputModule_GetBaseEventData(self);
    PointerMapWalk* walk = Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_GetEnumerator(self->m_PointerData);
    // The exits must be sent while the records are still in the map, since each record knows its
    // own hover target. With a null target there is no common root, so the exit reaches every
    // ancestor.
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_MoveNext(walk))
        Call_VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(
            self, Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_get_Current(walk).value, nullptr);
    // From here on each pointer counts as new, so its next read starts from a created record. The
    // mouse state still points to the old records until the next mouse read replaces them.
    Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_Clear(self->m_PointerData);
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(SystemOf(self), nullptr, base);
}

ManagedString* VornaEngine_EventSystems_PointerInputModule_ToString(PointerModule* self, const ZentuMethod*)
{
    std::string text = std::string("Pointer Input Module of type: ") + zentu::vm::ZentuApiClassGetName(self->klass) + "\n";
    PointerMapWalk* walk = Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_GetEnumerator(self->m_PointerData);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_MoveNext(walk))
    {
        auto pair = Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_get_Current(walk);
        if (pair.value == nullptr)
            continue;
        text += "Pointer: " + ValueText(zentu::gen::kType_System_Int32, pair.key) + "\n";
        text += TextOf(ui_support::Obj(pair.value)) + "\n";
    }
    return Managed(text);
}

void VornaEngine_EventSystems_PointerInputModule_DeselectIfSelectionChanged_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
    PointerModule* self, GameObjectRef* currentOverGo_, EventRecord* pointerEvent_, const ZentuMethod*)
{
    // Compares the object that would handle the selection, not the one under the pointer. Pressing
    // on a child of the selected object thus keeps the selection if the handler found is that
    // object.
    GameObjectRef* handler = GetEventHandler(kSelect, currentOverGo_);
    EventSystemRef* system = SystemOf(self);
    // This clears the old selection and does not select the new handler; that is left to others.
    if (!Same(handler, system->m_CurrentSelected))
        Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(system, nullptr, pointerEvent_);
}
