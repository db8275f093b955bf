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
using Rect = VornaEngine::Rect;
using Vector2 = VornaEngine::Vector2;

namespace
{
// The same value as gui::kLayout in GUISupport.h, which is not included here.
constexpr int32_t kLayoutEvent = 8;

void RaiseGUIArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

// Whether the exception's class is exactly GUIExitException (a subclass does not count).
bool IsExactlyGUIExit(System::Exception* exception)
{
    // The null test lets callers pass an inner exception that may be absent.
    return exception != nullptr &&
           zentu::vm::ZentuObjectGetClass(exception) == engine::ClassOf(zentu::gen::kType_VornaEngine_GUIExitException);
}
} // namespace

void VornaEngine_GUIExitException_ctor(VornaEngine::GUIExitException* self, const ZentuMethod*)
{
    Call_System_Exception_ctor(self);
}

// GetStateObject uses this map without a null test, so it has to exist before the first control
// asks for state.
void VornaEngine_GUIUtility_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIUtility();
    statics->s_StateObjects = New_System_Collections_Generic_Dictionary_2_Int32_Object();
}

// Passes hint 0. The rectangle goes by address to the native call, here and in the overload with a
// hint, and points at this function's own copy.
int32_t VornaEngine_GUIUtility_GetControlID_VornaEngine_FocusType_VornaEngine_Rect(int32_t focus_, Rect position_,
                                                                                   const ZentuMethod*)
{
    return VornaEngine::GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(0, focus_, &position_);
}
int32_t VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(int32_t hint_, int32_t focus_,
                                                                                         Rect position_,
                                                                                         const ZentuMethod*)
{
    return VornaEngine::GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(hint_, focus_, &position_);
}
int32_t VornaEngine_GUIUtility_get_hotControl(const ZentuMethod*)
{
    return VornaEngine::GUIUtility::Internal_GetHotControl();
}
void VornaEngine_GUIUtility_set_hotControl_Int32(int32_t value_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::Internal_SetHotControl(value_);
}

// Tries the engine's skin for the mode that BeginGUI stored, then the fallback. Both are tested
// with the engine's object conversion and not by pointer, since a managed wrapper can outlive its
// native object; a fallback lost that way is created again.
VornaEngine::GUISkin* VornaEngine_GUIUtility_GetDefaultSkin(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIUtility();
    VornaEngine::GUISkin* skin = VornaEngine::GUIUtility::Internal_GetDefaultSkin(statics->s_SkinMode);
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(skin))
        return skin;
    // Without the engine's skin resource the controls still need styles: one empty skin for the run.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(statics->s_FallbackSkin))
    {
        auto* type = reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuApiClassGetType(engine::ClassOf(zentu::gen::kType_VornaEngine_GUISkin))));
        statics->s_FallbackSkin =
            Cast_VornaEngine_GUISkin(Call_VornaEngine_ScriptableObject_CreateInstance_System_Type(type));
    }
    return statics->s_FallbackSkin;
}

// Returns the same object for an id from one event to the next, which is how a drag or a pending
// scroll survives between passes. Callers change it in place.
ManagedObject* VornaEngine_GUIUtility_GetStateObject_System_Type_Int32(System::Type* t_, int32_t controlID_,
                                                                       const ZentuMethod*)
{
    auto* map = Statics_VornaEngine_GUIUtility()->s_StateObjects;
    ManagedObject* existing = nullptr;
    // The class must match exactly. If another kind of control now has this id, its old state is
    // replaced by a new object and is lost.
    if (Call_System_Collections_Generic_Dictionary_2_Int32_Object_TryGetValue_TKey_TValueRef(map, controlID_,
                                                                                             &existing) &&
        existing != nullptr && Call_System_Object_GetType(reinterpret_cast<System::Object*>(existing)) == t_)
        return existing;
    ManagedObject* created = System::Activator::CreateInstance(t_);
    Call_System_Collections_Generic_Dictionary_2_Int32_Object_set_Item_TKey_TValue(map, controlID_, created);
    return created;
}

// A depth of zero or less means that no GUI pass is running; the exception leaves through the
// calling control before it touches any state.
void VornaEngine_GUIUtility_CheckOnGUI(const ZentuMethod*)
{
    if (VornaEngine::GUIUtility::Internal_GetGUIDepth() <= 0)
        RaiseGUIArgument("You can only call GUI functions from inside OnGUI.");
}

// Resets what a pass must not inherit from the one before: the skin and the changed flag. The skin
// mode is kept for GetDefaultSkin and the instance id for EndGUI, which selects that layout again.
void VornaEngine_GUIUtility_BeginGUI_Int32_Int32_Int32(int32_t skinMode_, int32_t instanceID_, int32_t useGUILayout_,
                                                       const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIUtility();
    statics->s_SkinMode = skinMode_;
    statics->s_OriginalID = instanceID_;
    VornaEngine::GUI::set_skin(nullptr);
    if (useGUILayout_ != 0)
    {
        VornaEngine::GUILayoutUtility::SelectLayout(instanceID_, false);
        VornaEngine::GUILayoutUtility::BeginOwner(instanceID_);
    }
    VornaEngine::GUI::set_changed(false);
}

// Layout is computed only in the layout event, by the kind layoutType_ names; 0 computes none.
// Selecting the original layout and clearing the content cache happen for every event.
void VornaEngine_GUIUtility_EndGUI_Int32(int32_t layoutType_, const ZentuMethod*)
{
    try
    {
        if (layoutType_ != 0 && VornaEngine::Event::current()->type() == kLayoutEvent)
        {
            if (layoutType_ == 1)
                VornaEngine::GUILayoutUtility::RunLayout();
            else if (layoutType_ == 2)
                VornaEngine::GUILayoutUtility::RunScreenLayout();
        }
        // GUI code may have selected another layout during the pass, so the one BeginGUI started
        // with is put back.
        VornaEngine::GUILayoutUtility::SelectLayout(Statics_VornaEngine_GUIUtility()->s_OriginalID, false);
        VornaEngine::GUIContent::ClearStaticCache();
    }
    catch (...)
    {
        // Does the work of a finally block: the pass is left on failure as well, then the
        // exception goes on to the caller. Without this the GUI depth would stay raised.
        VornaEngine::GUIUtility::Internal_ExitGUI();
        throw;
    }
    VornaEngine::GUIUtility::Internal_ExitGUI();
}

// True means the exception was a request to leave the GUI early and the pass has been closed here.
// False leaves the pass open and the exception to the caller.
bool VornaEngine_GUIUtility_EndGUIFromException_System_Exception(System::Exception* exception_, const ZentuMethod*)
{
    if (exception_ == nullptr)
        return false;
    // The inner exception is tested as well, one level deep, because a call through reflection
    // wraps what its target throws.
    if (!IsExactlyGUIExit(exception_) && !IsExactlyGUIExit(exception_->inner_exception))
        return false;
    VornaEngine::GUIUtility::Internal_ExitGUI();
    return true;
}

// The structs arrive by value and are handed on by address, as the native call expects; the
// pointers are valid for that call only.
void VornaEngine_GUIClip_Push_VornaEngine_Rect_VornaEngine_Vector2_VornaEngine_Vector2_Boolean(
    Rect screenRect_, Vector2 scrollOffset_, Vector2 renderOffset_, bool resetOffset_, const ZentuMethod*)
{
    VornaEngine::GUIClip::INTERNAL_CALL_Push(&screenRect_, &scrollOffset_, &renderOffset_, resetOffset_);
}
