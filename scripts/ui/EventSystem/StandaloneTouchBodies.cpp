// The two concrete input modules: the standalone module (mouse buttons and wheel, navigation axes,
// submit and cancel) and the touch module (touches, or the mouse as one touch without touch input).
// Their press and release processing is one routine with a mouse and a touch variant.
#include "scripts/ui/EventSystem/EventSupport.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using EventSystemRef = VornaEngine_EventSystems_EventSystem_t;
using ModuleRef = VornaEngine_EventSystems_BaseInputModule_t;
using PointerModule = VornaEngine_EventSystems_PointerInputModule_t;
using Standalone = VornaEngine_EventSystems_StandaloneInputModule_t;
using TouchModule = VornaEngine_EventSystems_TouchInputModule_t;
using AxisRecord = VornaEngine_EventSystems_AxisEventData_t;
using ButtonData = VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_t;
using MouseStateRef = VornaEngine_EventSystems_PointerInputModule_MouseState_t;
using PointerMapWalk = System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_t;
using Vector2 = VornaEngine_Vector2_t;

namespace
{
// The gap is measured from press to press, and it must be strictly shorter than this. Presses on
// the same object at 1.0, 1.2 and 1.45 count 1, 2 and 3; a further one at 1.8 comes 0.35 later and
// counts 1 again.
constexpr float kClickInterval = 0.3f;

// The squared length is enough to tell movement from rest, so no square root is taken and there is
// no tolerance: the smallest difference that survives squaring counts.
bool MouseMoved(Vector2 now, Vector2 before) { return SqrLength(Vector2{now.x - before.x, now.y - before.y}) > 0.0f; }
bool NearZero(float value) { return Call_VornaEngine_Mathf_Approximately_Single_Single(value, 0.0f); }
// Callers pass 0 for left, 1 for right and 2 for middle. The result of the lookup is dereferenced
// at once, so the state must hold an entry for the button asked for.
ButtonData* ButtonOf(MouseStateRef* state, int32_t button)
{
    return Call_VornaEngine_EventSystems_PointerInputModule_MouseState_GetButtonState_VornaEngine_EventSystems_PointerEventData_InputButton(state, button)
        ->m_EventData;
}
bool Pressed(ButtonData* data) { return Call_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_PressedThisFrame(data); }
bool Released(ButtonData* data) { return Call_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData_ReleasedThisFrame(data); }

// The variants differ in hover alone. A mouse hovers between presses, so its hover is corrected on
// release; a touch enters its target on the press and leaves it on the release.
enum class Variant
{
    Mouse,
    Touch
};

// The press and the release of one pointer record in this frame (a release also in the frame of its press).
void ProcessPress(PointerModule* module, PointerRecord* record, bool pressed, bool released, Variant variant)
{
    // Read once, so that a press and a release in the same frame work on the same object even if a
    // handler changes the record in between.
    GameObjectRef* target = record->m_PointerCurrentRaycast.m_GameObject;
    if (pressed)
    {
        // A release clicks only if this is still set by then, so whatever clears it during the
        // press, with the record in hand, cancels the click.
        record->m_EligibleForClick = true;
        record->m_Delta = Vector2{0, 0};
        record->m_Dragging = false;
        // Reset before the kPointerDown and kInitializePotentialDrag events go out, so a handler
        // that gets the record can turn the threshold off for this one press without the reset
        // undoing it.
        record->m_UseDragThreshold = true;
        record->m_PressPosition = record->m_Position;
        record->m_PointerPressRaycast = record->m_PointerCurrentRaycast;
        // Must come before kPointerDown: a handler that selects its own object during the press
        // would otherwise have that selection judged, and perhaps dropped, right afterwards.
        Call_VornaEngine_EventSystems_PointerInputModule_DeselectIfSelectionChanged_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(module, target, record);
        // A touch has no hover before it lands, so the target is entered here, ahead of its
        // pointer-down event. The mouse variant leaves this to ProcessMove.
        if (variant == Variant::Touch && !Same(record->m_PointerEnter, target))
        {
            Call_VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(module, record, target);
            record->m_PointerEnter = target;
        }
        // The pressed object is the one that took the pointer-down event, which may differ from
        // the object hit. With no such handler, the click handler stands in, so an object that
        // handles clicks alone can still be matched on release.
        GameObjectRef* newPressed = ExecuteHierarchy(kPointerDown, target, record);
        if (newPressed == nullptr)
            newPressed = GetEventHandler(kPointerClick, target);
        const float time = Call_VornaEngine_Time_get_unscaledTime();
        // The count grows only for repeated presses of the same object. Pressing A, then B, then A
        // within the interval gives 1 each time, as long as m_LastPress follows the object pressed
        // last.
        if (Same(newPressed, record->m_LastPress))
        {
            record->m_ClickCount = (time - record->m_ClickTime < kClickInterval) ? record->m_ClickCount + 1 : 1;
            record->m_ClickTime = time;
        }
        else
            record->m_ClickCount = 1;
        Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, newPressed);
        // Keeps the object that was really hit, while the pressed object set above may be a
        // handler found from it.
        record->m_RawPointerPress = target;
        // Stored for a changed object too, so that the first press on it starts the interval for a
        // double click there.
        record->m_ClickTime = time;
        // The drag handler is fixed at the press and kept until the release, so the drag stays
        // with this object even when the pointer moves off it. No drag has begun yet: m_Dragging
        // is still false, and the event just lets the handler prepare.
        record->m_PointerDrag = GetEventHandler(kDrag, target);
        if (record->m_PointerDrag != nullptr)
            Execute(kInitializePotentialDrag, record->m_PointerDrag, record);
    }
    // With both flags set, this half works on what the press half has just stored, so a tap that
    // fits into one frame still gets its down, up and click.
    if (released)
    {
        // Goes to the object that was pressed, wherever the pointer is now, so every press that
        // found a handler is matched by an up event.
        Execute(kPointerUp, record->m_PointerPress, record);
        // The handler is looked up from the object now under the pointer and compared with the
        // pressed one. Pressing a button's label and releasing on its icon finds the same button
        // twice and clicks; releasing over another button finds a different handler and does not.
        // A release that is no click can become a drop on the target.
        GameObjectRef* clickHandler = GetEventHandler(kPointerClick, target);
        if (Same(record->m_PointerPress, clickHandler) && record->m_EligibleForClick)
            Execute(kPointerClick, record->m_PointerPress, record);
        else if (ui_support::Live(record->m_PointerDrag))
            ExecuteHierarchy(kDrop, target, record);
        // The press state is cleared only after the up, click and drop events, so their handlers
        // can still read from the record what was pressed.
        record->m_EligibleForClick = false;
        Call_VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(record, nullptr);
        record->m_RawPointerPress = nullptr;
        // Sent before m_Dragging and m_PointerDrag are reset, because both the test and the call
        // need them. A press that never turned into a drag gets no end event. The drop above comes
        // first, so its target hears of it before the drag ends.
        if (ui_support::Live(record->m_PointerDrag) && record->m_Dragging)
            Execute(kEndDrag, record->m_PointerDrag, record);
        record->m_Dragging = false;
        record->m_PointerDrag = nullptr;
        if (variant == Variant::Mouse)
        {
            // If the target under the mouse is not the hovered object, hover is rebuilt in two
            // steps: out to nothing, then into the target. The order matters, since the reverse
            // would leave the mouse hovering over nothing.
            if (!Same(target, record->m_PointerEnter))
            {
                Call_VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(module, record, nullptr);
                Call_VornaEngine_EventSystems_BaseInputModule_HandlePointerExitAndEnter_VornaEngine_EventSystems_PointerEventData_VornaEngine_GameObject(module, record, target);
            }
        }
        else
        {
            // The finger is gone, so hover ends with the touch. Clearing m_PointerEnter makes a
            // later press with this record enter its target anew, even if it is the same object.
            ExecuteHierarchy(kPointerExit, record->m_PointerEnter, record);
            record->m_PointerEnter = nullptr;
        }
    }
}
} // namespace

// ---- StandaloneInputModule

void VornaEngine_EventSystems_StandaloneInputModule_ctor(Standalone* self, const ZentuMethod*)
{
    // The defaults are in place before the base constructor runs, so they must not depend on
    // anything it sets up.
    self->m_HorizontalAxis = ui_support::Text("Horizontal");
    self->m_VerticalAxis = ui_support::Text("Vertical");
    self->m_SubmitButton = ui_support::Text("Submit");
    self->m_CancelButton = ui_support::Text("Cancel");
    // Ten a second means 0.1 seconds between the repeats of a held axis.
    self->m_InputActionsPerSecond = 10.0f;
    self->m_AllowActivationOnMobileDevice = false;
    Call_VornaEngine_EventSystems_PointerInputModule_ctor(self);
}

int32_t VornaEngine_EventSystems_StandaloneInputModule_get_inputMode(Standalone*, const ZentuMethod*) { return 0; }
bool VornaEngine_EventSystems_StandaloneInputModule_get_allowActivationOnMobileDevice(Standalone* self, const ZentuMethod*)
{
    return self->m_AllowActivationOnMobileDevice;
}
// The flag is read in IsModuleSupported and nowhere in the processing, so changing it does not
// interrupt events already under way.
void VornaEngine_EventSystems_StandaloneInputModule_set_allowActivationOnMobileDevice_Boolean(Standalone* self, bool value_, const ZentuMethod*)
{
    self->m_AllowActivationOnMobileDevice = value_;
}
float VornaEngine_EventSystems_StandaloneInputModule_get_inputActionsPerSecond(Standalone* self, const ZentuMethod*) { return self->m_InputActionsPerSecond; }
// Stored as given, and used as a divisor when the next move is scheduled. A new rate therefore
// counts from the next move on, not for a wait already running. With 0 the next time becomes
// infinite, and only a fresh press of an axis button lets a move through.
void VornaEngine_EventSystems_StandaloneInputModule_set_inputActionsPerSecond_Single(Standalone* self, float value_, const ZentuMethod*)
{
    self->m_InputActionsPerSecond = value_;
}
ManagedString* VornaEngine_EventSystems_StandaloneInputModule_get_horizontalAxis(Standalone* self, const ZentuMethod*) { return self->m_HorizontalAxis; }
// This name and the other three are looked up by string on each poll, so a new one takes effect at
// the next poll with no further step.
void VornaEngine_EventSystems_StandaloneInputModule_set_horizontalAxis_String(Standalone* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_HorizontalAxis = value_;
}
ManagedString* VornaEngine_EventSystems_StandaloneInputModule_get_verticalAxis(Standalone* self, const ZentuMethod*) { return self->m_VerticalAxis; }
void VornaEngine_EventSystems_StandaloneInputModule_set_verticalAxis_String(Standalone* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_VerticalAxis = value_;
}
ManagedString* VornaEngine_EventSystems_StandaloneInputModule_get_submitButton(Standalone* self, const ZentuMethod*) { return self->m_SubmitButton; }
void VornaEngine_EventSystems_StandaloneInputModule_set_submitButton_String(Standalone* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_SubmitButton = value_;
}
ManagedString* VornaEngine_EventSystems_StandaloneInputModule_get_cancelButton(Standalone* self, const ZentuMethod*) { return self->m_CancelButton; }
void VornaEngine_EventSystems_StandaloneInputModule_set_cancelButton_String(Standalone* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_CancelButton = value_;
}

void VornaEngine_EventSystems_StandaloneInputModule_UpdateModule(Standalone* self, const ZentuMethod*)
{
    // The old position must be saved before the new one is read. In the other order both fields
    // would be equal, and ShouldActivateModule would never see the mouse move.
    self->m_LastMousePosition = self->m_MousePosition;
    self->m_MousePosition = MousePoint();
}

bool VornaEngine_EventSystems_StandaloneInputModule_IsModuleSupported(Standalone* self, const ZentuMethod*)
{
    // The flag overrides the device test: when it is set, the mouse is not asked about at all.
    return self->m_AllowActivationOnMobileDevice || Call_VornaEngine_Input_get_mouseAvailable();
}

bool VornaEngine_EventSystems_StandaloneInputModule_ShouldActivateModule(Standalone* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_EventSystems_BaseInputModule_ShouldActivateModule(self))
        return false;
    // Any one of these is enough. Mouse movement is the difference between the last two
    // UpdateModule samples, so it needs that method to keep running while the module is inactive.
    // The right and middle buttons and the wheel do not activate the module.
    return Call_VornaEngine_Input_GetButtonDown_String(self->m_SubmitButton) || Call_VornaEngine_Input_GetButtonDown_String(self->m_CancelButton) ||
           !NearZero(Call_VornaEngine_Input_GetAxisRaw_String(self->m_HorizontalAxis)) ||
           !NearZero(Call_VornaEngine_Input_GetAxisRaw_String(self->m_VerticalAxis)) || MouseMoved(self->m_MousePosition, self->m_LastMousePosition) ||
           Call_VornaEngine_Input_GetMouseButtonDown_Int32(0);
}

void VornaEngine_EventSystems_StandaloneInputModule_ActivateModule(Standalone* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_BaseInputModule_ActivateModule(self);
    // Both positions get the same sample, so the distance travelled while the module was inactive
    // is not taken for movement.
    self->m_MousePosition = MousePoint();
    self->m_LastMousePosition = self->m_MousePosition;
    EventSystemRef* system = SystemOf(self);
    // A live selection is kept; otherwise the system's first selected object is used. If that is
    // missing too, null is handed on as the selection.
    GameObjectRef* toSelect = system->m_CurrentSelected;
    if (!ui_support::Live(toSelect))
        toSelect = system->m_FirstSelected;
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
        system, toSelect, CallVirtual_VornaEngine_EventSystems_BaseInputModule_GetBaseEventData(self));
}

void VornaEngine_EventSystems_StandaloneInputModule_DeactivateModule(Standalone* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_BaseInputModule_DeactivateModule(self);
    Call_VornaEngine_EventSystems_PointerInputModule_ClearSelection(self);
}

void VornaEngine_EventSystems_StandaloneInputModule_Process(Standalone* self, const ZentuMethod*)
{
    // Goes out even when navigation events are switched off. If the selected object uses it,
    // neither move nor submit and cancel follow in this frame, so a control that takes in keys
    // itself does not also lose its selection to them.
    bool used = Call_VornaEngine_EventSystems_StandaloneInputModule_SendUpdateEventToSelectedObject(self);
    if (SystemOf(self)->m_SendNavigationEvents)
    {
        if (!used)
            used = Call_VornaEngine_EventSystems_StandaloneInputModule_SendMoveEventToSelectedObject(self);
        // Reached only if neither the update nor the move was used. Its own result is dropped,
        // because nothing after it depends on it.
        if (!used)
            Call_VornaEngine_EventSystems_StandaloneInputModule_SendSubmitEventToSelectedObject(self);
    }
    // Runs in any case: a used keyboard or navigation event does not hold back the mouse.
    Call_VornaEngine_EventSystems_StandaloneInputModule_ProcessMouseEvent(self);
}

bool VornaEngine_EventSystems_StandaloneInputModule_SendSubmitEventToSelectedObject(Standalone* self, const ZentuMethod*)
{
    EventSystemRef* system = SystemOf(self);
    if (system->m_CurrentSelected == nullptr)
        return false;
    // One record serves both submit and cancel, so the result is true if either handler marks it
    // used. With both buttons down in one frame both events go out, and since the selection is
    // read again, cancel goes to whatever the submit handler has selected.
    EventRecord* record = CallVirtual_VornaEngine_EventSystems_BaseInputModule_GetBaseEventData(self);
    if (Call_VornaEngine_Input_GetButtonDown_String(self->m_SubmitButton))
        Execute(kSubmit, system->m_CurrentSelected, record);
    if (Call_VornaEngine_Input_GetButtonDown_String(self->m_CancelButton))
        Execute(kCancel, system->m_CurrentSelected, record);
    return record->m_Used;
}

bool VornaEngine_EventSystems_StandaloneInputModule_AllowMoveEventProcessing_Single(Standalone* self, float time_, const ZentuMethod*)
{
    // A fresh press passes at once, a held axis only after the wait. At ten a second, a move at
    // 2.0 sets the next time to 2.1: a held axis is refused at 2.05 and passes at 2.12, while a
    // new press at 2.05 passes.
    return Call_VornaEngine_Input_GetButtonDown_String(self->m_HorizontalAxis) || Call_VornaEngine_Input_GetButtonDown_String(self->m_VerticalAxis) ||
           time_ > self->m_NextAction;
}

Vector2 VornaEngine_EventSystems_StandaloneInputModule_GetRawMoveVector(Standalone* self, const ZentuMethod*)
{
    Vector2 move{Call_VornaEngine_Input_GetAxisRaw_String(self->m_HorizontalAxis), Call_VornaEngine_Input_GetAxisRaw_String(self->m_VerticalAxis)};
    // In the frame of the press the axis may have just begun to rise, so it is set to its full
    // length with its sign kept. A value of 0.3 becomes 1 and clears the dead zone of 0.6 used by
    // SendMoveEventToSelectedObject. An exact 0 stays 0, as it has no direction.
    if (Call_VornaEngine_Input_GetButtonDown_String(self->m_HorizontalAxis))
    {
        if (move.x < 0)
            move.x = -1;
        if (move.x > 0)
            move.x = 1;
    }
    if (Call_VornaEngine_Input_GetButtonDown_String(self->m_VerticalAxis))
    {
        if (move.y < 0)
            move.y = -1;
        if (move.y > 0)
            move.y = 1;
    }
    return move;
}

// A vector shorter than the dead zone still goes out, with the direction None.
bool VornaEngine_EventSystems_StandaloneInputModule_SendMoveEventToSelectedObject(Standalone* self, const ZentuMethod*)
{
    // One reading serves both the test and the next allowed time, so the two cannot drift apart
    // within a call.
    const float time = Call_VornaEngine_Time_get_unscaledTime();
    if (!Call_VornaEngine_EventSystems_StandaloneInputModule_AllowMoveEventProcessing_Single(self, time))
        return false;
    const Vector2 move = Call_VornaEngine_EventSystems_StandaloneInputModule_GetRawMoveVector(self);
    AxisRecord* record = CallVirtual_VornaEngine_EventSystems_BaseInputModule_GetAxisEventData_Single_Single_Single(self, move.x, move.y, 0.6f);
    // The vector in the record decides, not the local one, so an override of the virtual
    // GetAxisEventData has the last word on whether a move goes out.
    if (!NearZero(record->m_MoveVector.x) || !NearZero(record->m_MoveVector.y))
        Execute(kMove, SystemOf(self)->m_CurrentSelected, record);
    // The wait starts again even when the vector was zero and nothing was sent. An axis pushed
    // without a button press may thus have to wait out the rest of an interval begun at rest.
    self->m_NextAction = time + 1.0f / self->m_InputActionsPerSecond;
    return record->m_Used;
}

void VornaEngine_EventSystems_StandaloneInputModule_ProcessMouseEvent(Standalone* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_StandaloneInputModule_ProcessMouseEvent_Int32(self, 0);
}

// The three buttons' presses and drags, hover by the left record, then the scroll to its handler.
void VornaEngine_EventSystems_StandaloneInputModule_ProcessMouseEvent_Int32(Standalone* self, int32_t id_, const ZentuMethod*)
{
    MouseStateRef* state = CallVirtual_VornaEngine_EventSystems_PointerInputModule_GetMousePointerEventData_Int32(self, id_);
    const bool pressed = Call_VornaEngine_EventSystems_PointerInputModule_MouseState_AnyPressesThisFrame(state);
    const bool released = Call_VornaEngine_EventSystems_PointerInputModule_MouseState_AnyReleasesThisFrame(state);
    ButtonData* left = ButtonOf(state, 0);
    // The left record stands for the whole mouse in the tests for movement and scrolling. With a
    // still, idle mouse nothing below runs, so an object that slides under the pointer is not
    // entered from here until the mouse does something.
    if (!Call_VornaEngine_EventSystems_StandaloneInputModule_UseMouse_Boolean_Boolean_VornaEngine_EventSystems_PointerEventData(pressed, released, left->buttonData))
        return;
    // The press comes before the drag, so ProcessDrag already works with the drag handler and
    // start position that a press in this frame has stored.
    Call_VornaEngine_EventSystems_StandaloneInputModule_ProcessMousePress_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData(self, left);
    CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessMove_VornaEngine_EventSystems_PointerEventData(self, left->buttonData);
    CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessDrag_VornaEngine_EventSystems_PointerEventData(self, left->buttonData);
    // Right and middle get press and drag but no ProcessMove: there is one mouse, and its hover is
    // tracked in the left record alone.
    ButtonData* right = ButtonOf(state, 1);
    Call_VornaEngine_EventSystems_StandaloneInputModule_ProcessMousePress_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData(self, right);
    CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessDrag_VornaEngine_EventSystems_PointerEventData(self, right->buttonData);
    ButtonData* middle = ButtonOf(state, 2);
    Call_VornaEngine_EventSystems_StandaloneInputModule_ProcessMousePress_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData(self, middle);
    CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessDrag_VornaEngine_EventSystems_PointerEventData(self, middle->buttonData);
    PointerRecord* leftRecord = left->buttonData;
    // The wheel is read from the left record too. The handler is looked up from the object under
    // the pointer, not from the pressed or selected one, so scrolling works without a click first.
    if (!NearZero(SqrLength(leftRecord->m_ScrollDelta)))
    {
        GameObjectRef* scrollHandler = GetEventHandler(kScroll, leftRecord->m_PointerCurrentRaycast.m_GameObject);
        ExecuteHierarchy(kScroll, scrollHandler, leftRecord);
    }
}

bool VornaEngine_EventSystems_StandaloneInputModule_UseMouse_Boolean_Boolean_VornaEngine_EventSystems_PointerEventData(bool pressed_, bool released_,
                                                                                                                     PointerRecord* pointerData_, const ZentuMethod*)
{
    return pressed_ || released_ || Call_VornaEngine_EventSystems_PointerEventData_IsPointerMoving(pointerData_) ||
           Call_VornaEngine_EventSystems_PointerEventData_IsScrolling(pointerData_);
}

bool VornaEngine_EventSystems_StandaloneInputModule_SendUpdateEventToSelectedObject(Standalone* self, const ZentuMethod*)
{
    EventSystemRef* system = SystemOf(self);
    if (system->m_CurrentSelected == nullptr)
        return false;
    EventRecord* record = CallVirtual_VornaEngine_EventSystems_BaseInputModule_GetBaseEventData(self);
    Execute(kUpdateSelected, system->m_CurrentSelected, record);
    // A true result makes Process skip the navigation events of this frame.
    return record->m_Used;
}

void VornaEngine_EventSystems_StandaloneInputModule_ProcessMousePress_VornaEngine_EventSystems_PointerInputModule_MouseButtonEventData(Standalone* self,
                                                                                                                                     ButtonData* data_,
                                                                                                                                     const ZentuMethod*)
{
    // The shared routine uses the record without checking it, so both the button data and its
    // record pass through NotNull first.
    ButtonData* data = zentu::gen::NotNull(data_);
    ProcessPress(self, zentu::gen::NotNull(data->buttonData), Pressed(data), Released(data), Variant::Mouse);
}

// ---- TouchInputModule

void VornaEngine_EventSystems_TouchInputModule_ctor(TouchModule* self, const ZentuMethod*)
{
    self->m_AllowActivationOnStandalone = false;
    Call_VornaEngine_EventSystems_PointerInputModule_ctor(self);
}
bool VornaEngine_EventSystems_TouchInputModule_get_allowActivationOnStandalone(TouchModule* self, const ZentuMethod*)
{
    return self->m_AllowActivationOnStandalone;
}
void VornaEngine_EventSystems_TouchInputModule_set_allowActivationOnStandalone_Boolean(TouchModule* self, bool value_, const ZentuMethod*)
{
    self->m_AllowActivationOnStandalone = value_;
}

void VornaEngine_EventSystems_TouchInputModule_UpdateModule(TouchModule* self, const ZentuMethod*)
{
    // The same two-sample scheme as in the standalone module. Here just the faked input needs it,
    // as real touches activate the module by their phase.
    self->m_LastMousePosition = self->m_MousePosition;
    self->m_MousePosition = MousePoint();
}
bool VornaEngine_EventSystems_TouchInputModule_IsModuleSupported(TouchModule* self, const ZentuMethod*)
{
    // With the flag off, support is reported only where touch input exists, so the faked path is
    // meant to be reached by setting the flag.
    return self->m_AllowActivationOnStandalone || Call_VornaEngine_Input_get_touchAvailable();
}
// Asked anew on each call and not stored, so Process changes path by itself if touch input appears
// or goes away.
bool VornaEngine_EventSystems_TouchInputModule_UseFakeInput(TouchModule*, const ZentuMethod*) { return !Call_VornaEngine_Input_get_touchAvailable(); }

bool VornaEngine_EventSystems_TouchInputModule_ShouldActivateModule(TouchModule* self, const ZentuMethod*)
{
    if (!Call_VornaEngine_EventSystems_BaseInputModule_ShouldActivateModule(self))
        return false;
    // Without touch input, a left press or mere mouse movement activates the module, although
    // FakeTouches sends moves and drags only while the button is held.
    if (Call_VornaEngine_EventSystems_TouchInputModule_UseFakeInput(self))
        return Call_VornaEngine_Input_GetMouseButtonDown_Int32(0) || MouseMoved(self->m_MousePosition, self->m_LastMousePosition);
    const int32_t count = Call_VornaEngine_Input_get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t phase = Call_VornaEngine_Input_GetTouch_Int32(i).m_Phase;
        // One touch in these phases is enough and ends the search. Touches in other phases do not
        // count, and with no touches at all the answer is false.
        if (phase == 0 || phase == 1 || phase == 2)
            return true;
    }
    return false;
}

void VornaEngine_EventSystems_TouchInputModule_Process(TouchModule* self, const ZentuMethod*)
{
    if (Call_VornaEngine_EventSystems_TouchInputModule_UseFakeInput(self))
        Call_VornaEngine_EventSystems_TouchInputModule_FakeTouches(self);
    else
        Call_VornaEngine_EventSystems_TouchInputModule_ProcessTouchEvents(self);
}

void VornaEngine_EventSystems_TouchInputModule_FakeTouches(TouchModule* self, const ZentuMethod*)
{
    MouseStateRef* state = CallVirtual_VornaEngine_EventSystems_PointerInputModule_GetMousePointerEventData_Int32(self, 0);
    ButtonData* left = ButtonOf(state, 0);
    if (Pressed(left))
        left->buttonData->m_Delta = Vector2{0, 0};
    Call_VornaEngine_EventSystems_TouchInputModule_ProcessTouchPress_VornaEngine_EventSystems_PointerEventData_Boolean_Boolean(self, left->buttonData, Pressed(left),
                                                                                                                              Released(left));
    // Like a finger, the faked touch exists only while the button is down, so moving the mouse
    // with the button up gives no hover. In the frame of the release this is normally false
    // already, which keeps the hover just ended by ProcessPress from starting again.
    if (Call_VornaEngine_Input_GetMouseButton_Int32(0))
    {
        CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessMove_VornaEngine_EventSystems_PointerEventData(self, left->buttonData);
        CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessDrag_VornaEngine_EventSystems_PointerEventData(self, left->buttonData);
    }
}

// Each touch in order; an ended or cancelled touch drops its record, so its finger id starts afresh.
void VornaEngine_EventSystems_TouchInputModule_ProcessTouchEvents(TouchModule* self, const ZentuMethod*)
{
    const int32_t count = Call_VornaEngine_Input_get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // The index runs over the current touches and is not a finger id; GetTouchPointerEventData
        // finds the record that belongs to the touch.
        const VornaEngine_Touch_t touch = Call_VornaEngine_Input_GetTouch_Int32(i);
        bool pressed = false;
        bool released = false;
        PointerRecord* record =
            Call_VornaEngine_EventSystems_PointerInputModule_GetTouchPointerEventData_VornaEngine_Touch_BooleanRef_BooleanRef(self, touch, &pressed, &released);
        Call_VornaEngine_EventSystems_TouchInputModule_ProcessTouchPress_VornaEngine_EventSystems_PointerEventData_Boolean_Boolean(self, record, pressed, released);
        // ProcessPress has already ended the hover of a released touch, and a move now would enter
        // the target again. The record is removed only here, after the up, click and drop events
        // that still needed it.
        if (!released)
        {
            CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessMove_VornaEngine_EventSystems_PointerEventData(self, record);
            CallVirtual_VornaEngine_EventSystems_PointerInputModule_ProcessDrag_VornaEngine_EventSystems_PointerEventData(self, record);
        }
        else
            Call_VornaEngine_EventSystems_PointerInputModule_RemovePointerData_VornaEngine_EventSystems_PointerEventData(self, record);
    }
}

void VornaEngine_EventSystems_TouchInputModule_ProcessTouchPress_VornaEngine_EventSystems_PointerEventData_Boolean_Boolean(TouchModule* self,
                                                                                                                          PointerRecord* pointerEvent_,
                                                                                                                          bool pressed_, bool released_,
                                                                                                                          const ZentuMethod*)
{
    ProcessPress(self, zentu::gen::NotNull(pointerEvent_), pressed_, released_, Variant::Touch);
}

void VornaEngine_EventSystems_TouchInputModule_DeactivateModule(TouchModule* self, const ZentuMethod*)
{
    // The base goes first; clearing the selection afterwards keeps pointer state from this module
    // from lasting into its next activation.
    Call_VornaEngine_EventSystems_BaseInputModule_DeactivateModule(self);
    Call_VornaEngine_EventSystems_PointerInputModule_ClearSelection(self);
}

ManagedString* VornaEngine_EventSystems_TouchInputModule_ToString(TouchModule* self, const ZentuMethod*)
{
    std::string text;
    if (Call_VornaEngine_EventSystems_TouchInputModule_UseFakeInput(self))
    {
        // The faked touch is described by the record stored under id -1. It may not exist yet, and
        // then the text is the heading alone.
        text = "Input: Faked\n";
        PointerRecord* left = Call_VornaEngine_EventSystems_PointerInputModule_GetLastPointerEventData_Int32(self, -1);
        if (left != nullptr)
            text += TextOf(ui_support::Obj(left));
        return Managed(text);
    }
    text = "Input: Touch\n";
    // Lists every stored record, one line for each, as its id and its own text: a single touch
    // with id 0 gives the heading and then a line starting with [0, and ending with a bracket.
    // With no touches stored, only the heading remains.
    PointerMapWalk* walk = Call_System_Collections_Generic_Dictionary_2_Int32_VornaEngine_EventSystems_PointerEventData_GetEnumerator(self->m_PointerData);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_MoveNext(walk))
    {
        auto pair = Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_VornaEngine_EventSystems_PointerEventData_get_Current(walk);
        text += "[" + ValueText(zentu::gen::kType_System_Int32, pair.key) + ", " + TextOf(ui_support::Obj(pair.value)) + "]\n";
    }
    return Managed(text);
}
