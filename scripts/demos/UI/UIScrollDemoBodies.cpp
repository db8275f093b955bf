// The UI demonstration scene's scroll view report.
#include <charconv>
#include <string>

#include "scripts/demos/UI/UIDemoSupport.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ZentuMethod;
using ScrollReport = VornaDemos_UIScrollReport_t;

// Reports a scroll view's movement to the log. Start looks up the scroll view on the same game
// object, keeps it in self->view and registers Moved as a listener for its value changes. Each
// later event runs Moved, which reads the content's position from the kept view and logs it with
// the object's name. The view field is the only state the two share, so Start has to fill it
// before Moved can run.
void VornaDemos_UIScrollReport_ctor(ScrollReport* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_UIScrollReport_Start(ScrollReport* self, const ZentuMethod*)
{
    // GetComponent takes a managed type object, so the class index is first turned into a class
    // and then into its System.Type.
    auto* type = reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UI_ScrollRect)->byvalType));
    auto* view = static_cast<VornaEngine_UI_ScrollRect_t*>(Call_VornaEngine_Component_GetComponent_System_Type(self, type));
    // The test goes through the engine's own object-to-bool conversion instead of comparing the
    // pointer with null. On false, nothing is stored and no listener is added, so the report stays
    // silent.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(view)))
        return;
    // Stored before the listener is added, because Moved reads this field.
    self->view = view;
    // The delegate is built from the receiver and the method pointer found by token, so Moved is
    // called with this report as self.
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Vector2_AddListener_VornaEngine_Events_VornaAction_1_T0(
        Call_VornaEngine_UI_ScrollRect_get_onValueChanged(view),
        New_VornaEngine_Events_VornaAction_1_VornaEngine_Vector2_Object_IntPtr(
            reinterpret_cast<zentu::vm::ManagedObject*>(self),
            reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_VornaDemos_UIScrollReport_Moved_VornaEngine_Vector2))));
}

// The event's vector is ignored; the logged number is the content's own anchored y.
void VornaDemos_UIScrollReport_Moved_VornaEngine_Vector2(ScrollReport* self, VornaEngine_Vector2_t, const ZentuMethod*)
{
    VornaEngine_RectTransform_t* content = Call_VornaEngine_UI_ScrollRect_get_content(zentu::gen::NotNull(self->view));
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(content)))
        return;
    const float y = Call_VornaEngine_RectTransform_get_anchoredPosition(content).y;
    char text[48];
    // to_chars writes no terminating zero, so the text's length comes from the returned end
    // pointer. A y of 12.5 gives "12.50", five characters. The longest finite float in this form
    // needs 43 characters (sign, 39 digits, point, two decimals), which fits in the 48.
    const char* end = std::to_chars(text, text + sizeof text, y, std::chars_format::fixed, 2).ptr;
    ui_demo_reports::UIDemoLog("UI scroll: " + ui_demo_reports::UIDemoName(Call_VornaEngine_Component_get_gameObject(self)) + " " +
                               std::string(text, static_cast<size_t>(end - text)));
}
