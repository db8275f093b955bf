// The event records: the common record with its used flag and selection access, the navigation record,
// the pointer record (the press property that remembers the previous press) and the ray-cast hit value.
#include "scripts/ui/EventSystem/EventSupport.h"

#include "libzentu/utils/Unicode.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace ui_events;

using EventSystemRef = VornaEngine_EventSystems_EventSystem_t;
using AxisRecord = VornaEngine_EventSystems_AxisEventData_t;
using Vector2 = VornaEngine_Vector2_t;
using Vector3 = VornaEngine_Vector3_t;

namespace ui_events
{
// Only a null reference reads "Null" here; the wrapper of a destroyed object is not null and still
// goes through its own ToString. A ToString that returns null gives an empty text.
std::string TextOf(ManagedObject* value)
{
    if (value == nullptr)
        return "Null";
    ManagedString* text = CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(value));
    return text ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : std::string();
}
// Unlike TextOf, this uses the engine's existence test, so a destroyed object also reads "Null"
// and its name is never asked for.
std::string TextOfName(GameObjectRef* object)
{
    if (!ui_support::Live(object))
        return "Null";
    ManagedString* name = Call_VornaEngine_Object_get_name(object);
    return name ? zentu::utils::ZentuUtf16ToUtf8(name->chars, name->length) : std::string();
}
} // namespace ui_events

// ---- BaseEventData

void VornaEngine_EventSystems_BaseEventData_ctor_VornaEngine_EventSystems_EventSystem(EventRecord* self, EventSystemRef* eventSystem_,
                                                                                      const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The record keeps its event system for life: the input module and the selection are read
    // through this reference each time and are not stored in the record.
    self->m_EventSystem = eventSystem_;
}
void VornaEngine_EventSystems_BaseEventData_Reset(EventRecord* self, const ZentuMethod*) { self->m_Used = false; }
// Stays set until Reset, so a record that is used for several events has to be reset between them.
void VornaEngine_EventSystems_BaseEventData_Use(EventRecord* self, const ZentuMethod*) { self->m_Used = true; }
bool VornaEngine_EventSystems_BaseEventData_get_used(EventRecord* self, const ZentuMethod*) { return self->m_Used; }
VornaEngine_EventSystems_BaseInputModule_t* VornaEngine_EventSystems_BaseEventData_get_currentInputModule(EventRecord* self, const ZentuMethod*)
{
    return Call_VornaEngine_EventSystems_EventSystem_get_currentInputModule(self->m_EventSystem);
}
GameObjectRef* VornaEngine_EventSystems_BaseEventData_get_selectedObject(EventRecord* self, const ZentuMethod*)
{
    // All records of one event system report the same selection, and it may change between two
    // reads.
    return Call_VornaEngine_EventSystems_EventSystem_get_currentSelectedGameObject(self->m_EventSystem);
}
// Passes this record along as the event data, so the handlers of the deselect and select events
// receive it. Called from inside such a handler, the event system's guard logs an error and the
// selection is not changed by this call.
void VornaEngine_EventSystems_BaseEventData_set_selectedObject_VornaEngine_GameObject(EventRecord* self, GameObjectRef* value_, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_EventSystem_SetSelectedGameObject_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData(
        self->m_EventSystem, value_, self);
}

// ---- AxisEventData

void VornaEngine_EventSystems_AxisEventData_ctor_VornaEngine_EventSystems_EventSystem(AxisRecord* self, EventSystemRef* eventSystem_,
                                                                                      const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_BaseEventData_ctor_VornaEngine_EventSystems_EventSystem(self, eventSystem_);
    self->m_MoveVector = Vector2{0, 0};
    self->m_MoveDir = 4;
}
Vector2 VornaEngine_EventSystems_AxisEventData_get_moveVector(AxisRecord* self, const ZentuMethod*) { return self->m_MoveVector; }
void VornaEngine_EventSystems_AxisEventData_set_moveVector_VornaEngine_Vector2(AxisRecord* self, Vector2 value_, const ZentuMethod*)
{
    self->m_MoveVector = value_;
}
int32_t VornaEngine_EventSystems_AxisEventData_get_moveDir(AxisRecord* self, const ZentuMethod*) { return self->m_MoveDir; }
void VornaEngine_EventSystems_AxisEventData_set_moveDir_VornaEngine_EventSystems_MoveDirection(AxisRecord* self, int32_t value_, const ZentuMethod*)
{
    self->m_MoveDir = value_;
}

// ---- RaycastResult

GameObjectRef* VornaEngine_EventSystems_RaycastResult_get_gameObject(HitRecord* self, const ZentuMethod*) { return self->m_GameObject; }
void VornaEngine_EventSystems_RaycastResult_set_gameObject_VornaEngine_GameObject(HitRecord* self, GameObjectRef* value_, const ZentuMethod*)
{
    self->m_GameObject = value_;
}
// Both parts can be destroyed after the ray cast, so a hit that was valid can turn invalid without
// being cleared.
bool VornaEngine_EventSystems_RaycastResult_get_isValid(HitRecord* self, const ZentuMethod*)
{
    return ui_support::Live(self->module) && ui_support::Live(self->m_GameObject);
}
void VornaEngine_EventSystems_RaycastResult_Clear(HitRecord* self, const ZentuMethod*)
{
    *self = HitRecord{};
    // Has to follow the reset of the whole value, which would overwrite it. A cleared hit
    // therefore has an upward normal and not a zero one, while its null references make isValid
    // false.
    self->worldNormal = Vector3{0, 1, 0};
}
ManagedString* VornaEngine_EventSystems_RaycastResult_ToString(HitRecord* self, const ZentuMethod*)
{
    // Checked before any text is built, because the lines below call into the ray caster. Callers
    // that may hold a cleared hit should ask isValid first, as a cleared hit raises here.
    if (!ui_support::Live(self->m_GameObject) || !ui_support::Live(self->module))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "NullReferenceException",
                                                                                "The hit has no object or no ray caster."));
    auto* moduleObject = Call_VornaEngine_Component_get_gameObject(self->module);
    // The camera is searched for on the ray caster's own game object, not asked for through
    // eventCamera, so the two can differ. A null result prints as "Null".
    auto* camera = Call_VornaEngine_GameObject_GetComponent_System_Type(moduleObject, ui_support::TypeObjectOf(zentu::gen::kType_VornaEngine_Camera));
    std::string text = "Name: " + TextOfName(self->m_GameObject) + "\n";
    text += "module camera: " + TextOf(ui_support::Obj(camera)) + "\n";
    text += "distance: " + ValueText(zentu::gen::kType_System_Single, self->distance) + "\n";
    // ValueText boxes the bytes of its argument as the type named by the index, so that type and
    // the field's C++ type must match. The index is boxed as a Single, the depth below as an
    // Int32.
    text += "index: " + ValueText(zentu::gen::kType_System_Single, self->index) + "\n";
    text += "depth: " + ValueText(zentu::gen::kType_System_Int32, self->depth) + "\n";
    text += "worldNormal: " + ValueText(zentu::gen::kType_VornaEngine_Vector3, self->worldNormal) + "\n";
    text += "worldPosition: " + ValueText(zentu::gen::kType_VornaEngine_Vector3, self->worldPosition) + "\n";
    text += "screenPosition: " + ValueText(zentu::gen::kType_VornaEngine_Vector2, self->screenPosition) + "\n";
    // Both priorities come from virtual calls, so they are the ray caster's values at the time of
    // printing and not values kept in the hit.
    text += "module.sortOrderPriority: " +
            ValueText(zentu::gen::kType_System_Int32, CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_sortOrderPriority(self->module)) + "\n";
    text += "module.renderOrderPriority: " +
            ValueText(zentu::gen::kType_System_Int32, CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_renderOrderPriority(self->module)) + "\n";
    text += "sortingLayer: " + ValueText(zentu::gen::kType_System_Int32, self->sortingLayer) + "\n";
    // The last entry has no line break, so the text can be placed inside a longer one.
    text += "sortingOrder: " + ValueText(zentu::gen::kType_System_Int32, self->sortingOrder);
    return Managed(text);
}

// ---- PointerEventData

void VornaEngine_EventSystems_PointerEventData_ctor_VornaEngine_EventSystems_EventSystem(PointerRecord* self, EventSystemRef* eventSystem_,
                                                                                         const ZentuMethod*)
{
    // The base part stores the event system first. The object references and the two hits are not
    // assigned in this constructor.
    Call_VornaEngine_EventSystems_BaseEventData_ctor_VornaEngine_EventSystems_EventSystem(self, eventSystem_);
    self->m_EligibleForClick = false;
    // The same id that IsPointerOverGameObject uses when it is called without one.
    self->m_PointerId = -1;
    self->m_Position = Vector2{0, 0};
    self->m_Delta = Vector2{0, 0};
    self->m_PressPosition = Vector2{0, 0};
    self->m_ClickTime = 0;
    self->m_ClickCount = 0;
    self->m_ScrollDelta = Vector2{0, 0};
    self->m_UseDragThreshold = true;
    self->m_Dragging = false;
    self->m_Button = 0;
}

GameObjectRef* VornaEngine_EventSystems_PointerEventData_get_pointerPress(PointerRecord* self, const ZentuMethod*) { return self->m_PointerPress; }
// Keeps a history one step deep. From null, setting A gives press A and last null; setting null
// gives press null and last A; setting B gives press B and last null.
void VornaEngine_EventSystems_PointerEventData_set_pointerPress_VornaEngine_GameObject(PointerRecord* self, GameObjectRef* value_, const ZentuMethod*)
{
    // Without this return, setting the same object twice would make it its own previous press. The
    // engine's equality also takes a destroyed press and null as the same, so in that case neither
    // field changes.
    if (Same(self->m_PointerPress, value_))
        return;
    // The old press must be saved before the next line replaces it.
    self->m_LastPress = self->m_PointerPress;
    self->m_PointerPress = value_;
}

// Makes a getter and a setter that only read and store the field. SUFFIX is the managed parameter
// type as spelled in the setter's name, which can differ from the C++ TYPE: bool goes with
// Boolean, and the button's int32_t with the InputButton enumeration. The pointerPress pair is
// written by hand above because its setter also updates m_LastPress. Hits are returned by value,
// so changing a returned hit leaves the record as it was.
#define POINTER_PROPERTY(NAME, FIELD, TYPE, SUFFIX)                                                                                     \
    TYPE VornaEngine_EventSystems_PointerEventData_get_##NAME(PointerRecord* self, const ZentuMethod*) { return self->FIELD; }         \
    void VornaEngine_EventSystems_PointerEventData_set_##NAME##_##SUFFIX(PointerRecord* self, TYPE value_, const ZentuMethod*)         \
    {                                                                                                                                   \
        self->FIELD = value_;                                                                                                           \
    }

POINTER_PROPERTY(pointerEnter, m_PointerEnter, GameObjectRef*, VornaEngine_GameObject)
POINTER_PROPERTY(lastPress, m_LastPress, GameObjectRef*, VornaEngine_GameObject)
POINTER_PROPERTY(rawPointerPress, m_RawPointerPress, GameObjectRef*, VornaEngine_GameObject)
POINTER_PROPERTY(pointerDrag, m_PointerDrag, GameObjectRef*, VornaEngine_GameObject)
POINTER_PROPERTY(pointerCurrentRaycast, m_PointerCurrentRaycast, HitRecord, VornaEngine_EventSystems_RaycastResult)
POINTER_PROPERTY(pointerPressRaycast, m_PointerPressRaycast, HitRecord, VornaEngine_EventSystems_RaycastResult)
POINTER_PROPERTY(eligibleForClick, m_EligibleForClick, bool, Boolean)
POINTER_PROPERTY(pointerId, m_PointerId, int32_t, Int32)
POINTER_PROPERTY(position, m_Position, Vector2, VornaEngine_Vector2)
POINTER_PROPERTY(delta, m_Delta, Vector2, VornaEngine_Vector2)
POINTER_PROPERTY(pressPosition, m_PressPosition, Vector2, VornaEngine_Vector2)
POINTER_PROPERTY(worldPosition, m_WorldPosition, Vector3, VornaEngine_Vector3)
POINTER_PROPERTY(worldNormal, m_WorldNormal, Vector3, VornaEngine_Vector3)
POINTER_PROPERTY(clickTime, m_ClickTime, float, Single)
POINTER_PROPERTY(clickCount, m_ClickCount, int32_t, Int32)
POINTER_PROPERTY(scrollDelta, m_ScrollDelta, Vector2, VornaEngine_Vector2)
POINTER_PROPERTY(useDragThreshold, m_UseDragThreshold, bool, Boolean)
POINTER_PROPERTY(dragging, m_Dragging, bool, Boolean)
POINTER_PROPERTY(button, m_Button, int32_t, VornaEngine_EventSystems_PointerEventData_InputButton)

bool VornaEngine_EventSystems_PointerEventData_IsPointerMoving(PointerRecord* self, const ZentuMethod*) { return SqrLength(self->m_Delta) > 0.0f; }
// Compares the squared length, which needs no square root and ignores direction: a scroll of 0,
// -0.5 gives 0.25 and counts. There is no dead zone.
bool VornaEngine_EventSystems_PointerEventData_IsScrolling(PointerRecord* self, const ZentuMethod*) { return SqrLength(self->m_ScrollDelta) > 0.0f; }

namespace
{
// The existence test comes first because the camera is a virtual call on the ray caster; an empty
// hit or a destroyed ray caster gives null. Callers must expect null.
VornaEngine_Camera_t* CameraOfHit(const HitRecord& hit)
{
    if (!ui_support::Live(hit.module))
        return nullptr;
    return CallVirtual_VornaEngine_EventSystems_BaseRaycaster_get_eventCamera(hit.module);
}
} // namespace

VornaEngine_Camera_t* VornaEngine_EventSystems_PointerEventData_get_enterEventCamera(PointerRecord* self, const ZentuMethod*)
{
    // Follows the hit under the pointer now, whereas pressEventCamera uses the hit stored for the
    // press, so the two may differ once the pointer has moved over another ray caster.
    return CameraOfHit(self->m_PointerCurrentRaycast);
}
VornaEngine_Camera_t* VornaEngine_EventSystems_PointerEventData_get_pressEventCamera(PointerRecord* self, const ZentuMethod*)
{
    return CameraOfHit(self->m_PointerPressRaycast);
}

ManagedString* VornaEngine_EventSystems_PointerEventData_ToString(PointerRecord* self, const ZentuMethod*)
{
    std::string text = "Position: " + ValueText(zentu::gen::kType_VornaEngine_Vector2, self->m_Position) + "\n";
    text += "delta: " + ValueText(zentu::gen::kType_VornaEngine_Vector2, self->m_Delta) + "\n";
    // The flags are written as literal words, with no boxing as for the vectors above.
    text += "eligibleForClick: " + std::string(self->m_EligibleForClick ? "True" : "False") + "\n";
    // The object lines go through TextOf, so they show each object's own ToString, and "Null" only
    // for a null reference.
    text += "pointerEnter: " + TextOf(ui_support::Obj(self->m_PointerEnter)) + "\n";
    text += "pointerPress: " + TextOf(ui_support::Obj(self->m_PointerPress)) + "\n";
    text += "lastPointerPress: " + TextOf(ui_support::Obj(self->m_LastPress)) + "\n";
    text += "pointerDrag: " + TextOf(ui_support::Obj(self->m_PointerDrag)) + "\n";
    text += "Use Drag Threshold: " + std::string(self->m_UseDragThreshold ? "True" : "False") + "\n";
    return Managed(text);
}
