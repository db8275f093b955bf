// GUIUtility and GUIClip: control ids with a rectangle, the hot control, the default skin (a skin of the
// script API's own when the engine has none), the per-control state objects, the frame check, and the
// entry and exit of every GUI pass that the engine calls by name.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Rect = VornaEngine_Rect_t;
using Vector2 = VornaEngine_Vector2_t;

namespace
{
constexpr int32_t kLayoutEvent = 8;

void RaiseGUIArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

// Whether the exception's class is exactly GUIExitException (a subclass does not count).
bool IsExactlyGUIExit(System_Exception_t* exception)
{
    return exception != nullptr &&
           zentu::vm::ZentuObjectGetClass(reinterpret_cast<ManagedObject*>(exception)) == engine::ClassOf(zentu::gen::kType_VornaEngine_GUIExitException);
}
} // namespace

void VornaEngine_GUIExitException_ctor(VornaEngine_GUIExitException_t* self, const ZentuMethod*)
{
    Call_System_Exception_ctor(self);
}

void VornaEngine_GUIUtility_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIUtility();
    statics->s_StateObjects = New_System_Collections_Generic_Dictionary_2_Int32_Object();
}

int32_t VornaEngine_GUIUtility_GetControlID_VornaEngine_FocusType_VornaEngine_Rect(int32_t focus_, Rect position_,
                                                                                  const ZentuMethod*)
{
    return Call_VornaEngine_GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2_Int32_VornaEngine_FocusType_VornaEngine_RectRef(
        0, focus_, &position_);
}
int32_t VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(int32_t hint_, int32_t focus_,
                                                                                        Rect position_, const ZentuMethod*)
{
    return Call_VornaEngine_GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2_Int32_VornaEngine_FocusType_VornaEngine_RectRef(
        hint_, focus_, &position_);
}
int32_t VornaEngine_GUIUtility_get_hotControl(const ZentuMethod*) { return Call_VornaEngine_GUIUtility_Internal_GetHotControl(); }
void VornaEngine_GUIUtility_set_hotControl_Int32(int32_t value_, const ZentuMethod*)
{
    Call_VornaEngine_GUIUtility_Internal_SetHotControl_Int32(value_);
}

VornaEngine_GUISkin_t* VornaEngine_GUIUtility_GetDefaultSkin(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIUtility();
    VornaEngine_GUISkin_t* skin = Call_VornaEngine_GUIUtility_Internal_GetDefaultSkin_Int32(statics->s_SkinMode);
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(skin))
        return skin;
    // Without the engine's skin resource the controls still need styles: one empty skin for the run.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(statics->s_FallbackSkin))
    {
        auto* type = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuApiClassGetType(engine::ClassOf(zentu::gen::kType_VornaEngine_GUISkin))));
        statics->s_FallbackSkin =
            Cast_VornaEngine_GUISkin(Call_VornaEngine_ScriptableObject_CreateInstance_System_Type(type));
    }
    return statics->s_FallbackSkin;
}

ManagedObject* VornaEngine_GUIUtility_GetStateObject_System_Type_Int32(System_Type_t* t_, int32_t controlID_,
                                                                      const ZentuMethod*)
{
    auto* map = Statics_VornaEngine_GUIUtility()->s_StateObjects;
    ManagedObject* existing = nullptr;
    if (Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(map, controlID_, &existing) &&
        existing != nullptr && Call_System_Object_GetType(reinterpret_cast<System_Object_t*>(existing)) == t_)
        return existing;
    ManagedObject* created = Call_System_Activator_CreateInstance_System_Type(t_);
    Call_System_Collections_Generic_Dictionary_2_Int32_Object_set_Item_TKey_TValue(map, controlID_, created);
    return created;
}

void VornaEngine_GUIUtility_CheckOnGUI(const ZentuMethod*)
{
    if (Call_VornaEngine_GUIUtility_Internal_GetGUIDepth() <= 0)
        RaiseGUIArgument("You can only call GUI functions from inside OnGUI.");
}

void VornaEngine_GUIUtility_BeginGUI_Int32_Int32_Int32(int32_t skinMode_, int32_t instanceID_, int32_t useGUILayout_,
                                                      const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIUtility();
    statics->s_SkinMode = skinMode_;
    statics->s_OriginalID = instanceID_;
    Call_VornaEngine_GUI_set_skin_VornaEngine_GUISkin(nullptr);
    if (useGUILayout_ != 0)
    {
        Call_VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(instanceID_, false);
        Call_VornaEngine_GUILayoutUtility_BeginOwner_Int32(instanceID_);
    }
    Call_VornaEngine_GUI_set_changed_Boolean(false);
}

void VornaEngine_GUIUtility_EndGUI_Int32(int32_t layoutType_, const ZentuMethod*)
{
    try
    {
        if (layoutType_ != 0 && Call_VornaEngine_Event_get_type(Call_VornaEngine_Event_get_current()) == kLayoutEvent)
        {
            if (layoutType_ == 1)
                Call_VornaEngine_GUILayoutUtility_RunLayout();
            else if (layoutType_ == 2)
                Call_VornaEngine_GUILayoutUtility_RunScreenLayout();
        }
        Call_VornaEngine_GUILayoutUtility_SelectLayout_Int32_Boolean(Statics_VornaEngine_GUIUtility()->s_OriginalID, false);
        Call_VornaEngine_GUIContent_ClearStaticCache();
    }
    catch (...)
    {
        Call_VornaEngine_GUIUtility_Internal_ExitGUI();
        throw;
    }
    Call_VornaEngine_GUIUtility_Internal_ExitGUI();
}

bool VornaEngine_GUIUtility_EndGUIFromException_System_Exception(System_Exception_t* exception_, const ZentuMethod*)
{
    if (exception_ == nullptr)
        return false;
    if (!IsExactlyGUIExit(exception_) && !IsExactlyGUIExit(exception_->inner_exception))
        return false;
    Call_VornaEngine_GUIUtility_Internal_ExitGUI();
    return true;
}

void VornaEngine_GUIClip_Push_VornaEngine_Rect_VornaEngine_Vector2_VornaEngine_Vector2_Boolean(
    Rect screenRect_, Vector2 scrollOffset_, Vector2 renderOffset_, bool resetOffset_, const ZentuMethod*)
{
    Call_VornaEngine_GUIClip_INTERNAL_CALL_Push_VornaEngine_RectRef_VornaEngine_Vector2Ref_VornaEngine_Vector2Ref_Boolean(
        &screenRect_, &scrollOffset_, &renderOffset_, resetOffset_);
}
