// VornaEngine.EventSystems.UIBehaviour: empty hooks, the activity test and the destruction test.
//
// Conventions of the library: properties lowerCamel, methods UpperCamel, serialized fields `m_`-prefixed, data under
// a field's former name read into it (`FormerlySerializedAs`); no obsolete marks (the class library has no obsolete
// attribute yet), so `lastSelectedGameObject`, `priority`, `inputMode` and the pointer record's
// `worldPosition`/`worldNormal` are plain members.
#include "VornaEngine.UI.gen.h"

using zentu::vm::ZentuMethod;

void VornaEngine_EventSystems_UIBehaviour_ctor(VornaEngine_EventSystems_UIBehaviour_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaEngine_EventSystems_UIBehaviour_Awake(VornaEngine_EventSystems_UIBehaviour_t*, const ZentuMethod*) {}
void VornaEngine_EventSystems_UIBehaviour_OnEnable(VornaEngine_EventSystems_UIBehaviour_t*, const ZentuMethod*) {}
void VornaEngine_EventSystems_UIBehaviour_Start(VornaEngine_EventSystems_UIBehaviour_t*, const ZentuMethod*) {}
void VornaEngine_EventSystems_UIBehaviour_OnDisable(VornaEngine_EventSystems_UIBehaviour_t*, const ZentuMethod*) {}
void VornaEngine_EventSystems_UIBehaviour_OnDestroy(VornaEngine_EventSystems_UIBehaviour_t*, const ZentuMethod*) {}
void VornaEngine_EventSystems_UIBehaviour_OnRectTransformDimensionsChange(VornaEngine_EventSystems_UIBehaviour_t*,
                                                                          const ZentuMethod*)
{
}
void VornaEngine_EventSystems_UIBehaviour_OnBeforeTransformParentChanged(VornaEngine_EventSystems_UIBehaviour_t*,
                                                                         const ZentuMethod*)
{
}
void VornaEngine_EventSystems_UIBehaviour_OnTransformParentChanged(VornaEngine_EventSystems_UIBehaviour_t*,
                                                                   const ZentuMethod*)
{
}
void VornaEngine_EventSystems_UIBehaviour_OnDidApplyAnimationProperties(VornaEngine_EventSystems_UIBehaviour_t*,
                                                                        const ZentuMethod*)
{
}
void VornaEngine_EventSystems_UIBehaviour_OnCanvasGroupChanged(VornaEngine_EventSystems_UIBehaviour_t*, const ZentuMethod*) {}
void VornaEngine_EventSystems_UIBehaviour_OnCanvasHierarchyChanged(VornaEngine_EventSystems_UIBehaviour_t*,
                                                                   const ZentuMethod*)
{
}

// Enabled, then active and enabled, then the object active in the hierarchy, with a short circuit.
bool VornaEngine_EventSystems_UIBehaviour_IsActive(VornaEngine_EventSystems_UIBehaviour_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Behaviour_get_enabled(self) && Call_VornaEngine_Behaviour_get_isActiveAndEnabled(self) &&
           Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(self));
}

// The engine's equality: a component whose native object is gone equals null.
bool VornaEngine_EventSystems_UIBehaviour_IsDestroyed(VornaEngine_EventSystems_UIBehaviour_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(self, nullptr);
}
