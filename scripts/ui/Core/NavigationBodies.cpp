// VornaEngine.UI.Navigation's accessors and default, and UIObjectUtility.
#include "VornaEngine.UI.gen.h"

using zentu::vm::ZentuMethod;

using NavRecord = VornaEngine_UI_Navigation_t;
using SelectableRef = VornaEngine_UI_Selectable_t;

// The mode travels as a plain int32_t. SelectableBodies.cpp gives it meaning: 1 and 2 are tested
// as bits, while 4 is compared as a whole value.
int32_t VornaEngine_UI_Navigation_get_mode(NavRecord* self, const ZentuMethod*) { return self->m_Mode; }
void VornaEngine_UI_Navigation_set_mode_VornaEngine_UI_NavigationMode(NavRecord* self, int32_t value_, const ZentuMethod*)
{
    // Setters change only the record self points at. Selectable's navigation getter returns its
    // record by value, so an edit made to that copy reaches the control only when the record is
    // passed back to the navigation setter, which also reapplies the state.
    self->m_Mode = value_;
}
SelectableRef* VornaEngine_UI_Navigation_get_selectOnUp(NavRecord* self, const ZentuMethod*) { return self->m_SelectOnUp; }
void VornaEngine_UI_Navigation_set_selectOnUp_VornaEngine_UI_Selectable(NavRecord* self, SelectableRef* value_, const ZentuMethod*)
{
    self->m_SelectOnUp = value_;
}
SelectableRef* VornaEngine_UI_Navigation_get_selectOnDown(NavRecord* self, const ZentuMethod*) { return self->m_SelectOnDown; }
void VornaEngine_UI_Navigation_set_selectOnDown_VornaEngine_UI_Selectable(NavRecord* self, SelectableRef* value_, const ZentuMethod*)
{
    self->m_SelectOnDown = value_;
}
SelectableRef* VornaEngine_UI_Navigation_get_selectOnLeft(NavRecord* self, const ZentuMethod*) { return self->m_SelectOnLeft; }
void VornaEngine_UI_Navigation_set_selectOnLeft_VornaEngine_UI_Selectable(NavRecord* self, SelectableRef* value_, const ZentuMethod*)
{
    self->m_SelectOnLeft = value_;
}
SelectableRef* VornaEngine_UI_Navigation_get_selectOnRight(NavRecord* self, const ZentuMethod*) { return self->m_SelectOnRight; }
void VornaEngine_UI_Navigation_set_selectOnRight_VornaEngine_UI_Selectable(NavRecord* self, SelectableRef* value_, const ZentuMethod*)
{
    self->m_SelectOnRight = value_;
}

// A fresh record on every call: automatic in all four directions, no explicit neighbours.
NavRecord VornaEngine_UI_Navigation_get_defaultNavigation(const ZentuMethod*)
{
    // Value initialisation sets the four neighbour pointers to null, so two fresh defaults compare
    // equal in Selectable's SameRecord.
    NavRecord navigation{};
    // 3 is the horizontal bit 1 plus the vertical bit 2: 3 & 1 and 3 & 2 are both nonzero, so each
    // direction searches by position.
    navigation.m_Mode = 3;
    return navigation;
}

namespace
{
// Asks the engine's equality operator instead of testing the pointer, so whatever that operator
// treats as equal to null counts as gone too.
bool NavTargetGone(VornaEngine_Object_t* obj) { return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(obj, nullptr); }
} // namespace

// In play a game object leaves its parent at once, so the hierarchy no longer lists it this frame, and
// is destroyed at the end of the frame; out of play everything goes at once.
void VornaEngine_UI_UIObjectUtility_SafeDestroy_VornaEngine_Object(VornaEngine_Object_t* obj_, const ZentuMethod*)
{
    // Must come first, since the class check below reads obj_->klass.
    if (NavTargetGone(obj_))
        return;
    if (!Call_VornaEngine_Application_get_isPlaying())
    {
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(obj_);
        return;
    }
    // Looked up on the first call that gets this far and then kept. The comparison below is for
    // the exact class, which is what makes the cast to a game object valid; a component skips the
    // detaching and is only destroyed.
    static zentu::vm::ManagedClass* const s_GameObject = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject);
    if (obj_->klass == s_GameObject)
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(
            Call_VornaEngine_GameObject_get_transform(reinterpret_cast<VornaEngine_GameObject_t*>(obj_)), nullptr);
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(obj_);
}

void VornaEngine_UI_UIObjectUtility_SafeDestroyImmediate_VornaEngine_Object(VornaEngine_Object_t* obj_, const ZentuMethod*)
{
    if (NavTargetGone(obj_))
        return;
    // Decides by editor, not by play mode as SafeDestroy does, so in the editor the object goes at
    // once even during play. The other branch does not detach a game object from its parent first.
    if (Call_VornaEngine_Application_get_isEditor())
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(obj_);
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(obj_);
}
