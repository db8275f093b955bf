// The UI demonstration scene's reports.
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

#include "VornaDemos.gen.h"
#include "scripts/demos/UI/UIDemoSupport.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace ui_demo_reports
{
using EventLog = VornaDemos_UIEventLog_t;

std::string UIDemoOwnName(EventLog* self) { return UIDemoName(Call_VornaEngine_Component_get_gameObject(self)); }
// Gives all the pointer and selection handlers one form, such as "UI event: Play Enter" for an
// object named Play.
void UIDemoEvent(EventLog* self, const char* kind) { UIDemoLog("UI event: " + UIDemoOwnName(self) + " " + kind); }
// Whole numbers only: the text does not depend on the device's language.
std::string UIDemoWhole(float value) { return std::to_string(static_cast<long>(std::lround(value))); }
} // namespace ui_demo_reports

using namespace ui_demo_reports;

void VornaDemos_UIEventLog_ctor(EventLog* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// A button on the same object reports its clicks through this log.
void VornaDemos_UIEventLog_Start(EventLog* self, const ZentuMethod*)
{
    auto* button = reinterpret_cast<VornaEngine_UI_Button_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
        self, reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UI_Button)->byvalType))));
    // An object without a button still logs its pointer events; it just gets no click listener.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(button))
        return;
    // The delegate pairs this object with the Clicked method, which is looked up by its token. A
    // click on a button can thus give two lines: "UI click" from here and "UI event: ... Click"
    // from the pointer handler.
    Call_VornaEngine_Events_VornaEvent_AddListener_VornaEngine_Events_VornaAction(
        Call_VornaEngine_UI_Button_get_onClick(button),
        New_VornaEngine_Events_VornaAction_Object_IntPtr(reinterpret_cast<ManagedObject*>(self),
                                                         reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_VornaDemos_UIEventLog_Clicked))));
}

void VornaDemos_UIEventLog_Update(EventLog* self, const ZentuMethod*)
{
    // Idle until a press sets the counter; each press is followed for four updates.
    if (self->tintFrames <= 0)
        return;
    // Counted down before the renderer is looked for, so the counter also runs out on an object
    // that has none.
    --self->tintFrames;
    auto* renderer = reinterpret_cast<VornaEngine_CanvasRenderer_t*>(Call_VornaEngine_Component_GetComponent_System_Type(
        self, reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_CanvasRenderer)->byvalType))));
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(renderer))
        return;
    // Samples the colour the renderer is drawn with, so the four lines show how the pressed tint
    // develops over the frames after the press.
    const VornaEngine_Color_t tint = Call_VornaEngine_CanvasRenderer_GetColor(renderer);
    // Unscaled time on both ends, as OnPointerDown took it, so a paused or slowed game does not
    // distort the figure.
    const float since = Call_VornaEngine_Time_get_unscaledTime() - self->pressTime;
    // Red is given on a scale of 0 to 255 and the time in milliseconds: a red of 0.784 at 0.05 s
    // after the press ends the line with "200 +50".
    UIDemoLog("UI tint: " + UIDemoOwnName(self) + " " + UIDemoWhole(tint.r * 255.0f) + " +" + UIDemoWhole(since * 1000.0f));
}

// Reached through the listener that Start adds, not through the event system's pointer handlers.
void VornaDemos_UIEventLog_Clicked(EventLog* self, const ZentuMethod*) { UIDemoShow("UI click: " + UIDemoOwnName(self)); }

void VornaDemos_UIEventLog_OnPointerEnter_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Enter");
}
void VornaDemos_UIEventLog_OnPointerExit_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Exit");
}
void VornaDemos_UIEventLog_OnPointerDown_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Down");
    // Starts the tint lines that Update writes. A new press before they run out sets the count
    // back to four and moves the time they are measured from.
    self->tintFrames = 4;
    self->pressTime = Call_VornaEngine_Time_get_unscaledTime();
}
void VornaDemos_UIEventLog_OnPointerUp_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Up");
}
void VornaDemos_UIEventLog_OnPointerClick_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Click");
}
void VornaDemos_UIEventLog_OnBeginDrag_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "BeginDrag");
    // Opens a new drag, so that its first OnDrag is logged again.
    self->dragLogged = false;
}
void VornaDemos_UIEventLog_OnDrag_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    // Drag events can come on every frame the pointer moves; just the first one after BeginDrag is
    // logged, to keep the log readable.
    if (self->dragLogged)
        return;
    self->dragLogged = true;
    UIDemoEvent(self, "Drag");
}
void VornaDemos_UIEventLog_OnEndDrag_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "EndDrag");
}
void VornaDemos_UIEventLog_OnScroll_VornaEngine_EventSystems_PointerEventData(EventLog* self, VornaEngine_EventSystems_PointerEventData_t*, const ZentuMethod*)
{
    // Not limited in the way OnDrag is: each scroll event gives a line.
    UIDemoEvent(self, "Scroll");
}
void VornaDemos_UIEventLog_OnSelect_VornaEngine_EventSystems_BaseEventData(EventLog* self, VornaEngine_EventSystems_BaseEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Select");
}
void VornaDemos_UIEventLog_OnDeselect_VornaEngine_EventSystems_BaseEventData(EventLog* self, VornaEngine_EventSystems_BaseEventData_t*, const ZentuMethod*)
{
    UIDemoEvent(self, "Deselect");
}

void VornaDemos_UIHitReport_ctor(VornaDemos_UIHitReport_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // One list for the life of the object, filled again at each press instead of being allocated
    // each time.
    self->hits = New_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult();
}

void VornaDemos_UIHitReport_Update(VornaDemos_UIHitReport_t* self, const ZentuMethod*)
{
    VornaEngine_EventSystems_EventSystem_t* system = Call_VornaEngine_EventSystems_EventSystem_get_current();
    // Goes on just in the frame in which the left button goes down, and only if there is a live
    // event system to ask.
    if (!Call_VornaEngine_Input_GetMouseButtonDown_Int32(0) || !Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(system))
        return;
    const VornaEngine_Vector3_t mouse = Call_VornaEngine_Input_get_mousePosition();
    // A pointer event made up for this query: it carries the position alone and is not sent to any
    // object.
    auto* pointer = New_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_EventSystem(system);
    Call_VornaEngine_EventSystems_PointerEventData_set_position_VornaEngine_Vector2(pointer, VornaEngine_Vector2_t{mouse.x, mouse.y});
    // Asks the event system what lies under that point; the results land in `hits`, which the loop
    // below reads.
    Call_VornaEngine_EventSystems_EventSystem_RaycastAll_VornaEngine_EventSystems_PointerEventData_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult(
        system, pointer, self->hits);
    std::string line = "UI hits at " + UIDemoWhole(mouse.x) + " " + UIDemoWhole(mouse.y) + ":";
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_get_Count(self->hits);
    for (int32_t i = 0; i < count; ++i)
    {
        VornaEngine_EventSystems_RaycastResult_t hit = Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_RaycastResult_get_Item_Int32(self->hits, i);
        // Names are listed in the order of the results, as in "UI hits at 120 48: Label, Play".
        // With no hit the line ends at the colon.
        line += (i == 0 ? " " : ", ") + UIDemoName(hit.m_GameObject);
    }
    UIDemoLog(line);
}

// ---- the value report

using ValueReport = VornaDemos_UIValueReport_t;

namespace
{
// Finds a component on the same object, and returns null both when there is none and when it was
// destroyed. The result is untyped: the caller's cast has to match the type index it passes.
void* OwnComponent(void* self, int32_t typeIndex)
{
    void* found = Call_VornaEngine_Component_GetComponent_System_Type(
        static_cast<VornaEngine_Component_t*>(self), reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType)));
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(static_cast<VornaEngine_Object_t*>(found)) ? found : nullptr;
}
// Turns a method's token into the pointer-sized value that the delegate constructors take.
intptr_t ReportMethod(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }
} // namespace

void VornaDemos_UIValueReport_ctor(ValueReport* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_UIValueReport_Start(ValueReport* self, const ZentuMethod*)
{
    auto* me = reinterpret_cast<ManagedObject*>(self);
    // The three lookups do not exclude each other: whichever of toggle, slider and scrollbar the
    // object has gets a listener, and an object with none stays silent.
    if (auto* toggle = static_cast<VornaEngine_UI_Toggle_t*>(OwnComponent(self, zentu::gen::kType_VornaEngine_UI_Toggle)))
        Call_VornaEngine_Events_VornaEvent_1_Boolean_AddListener_VornaEngine_Events_VornaAction_1_T0(
            toggle->m_OnValueChanged, New_VornaEngine_Events_VornaAction_1_Boolean_Object_IntPtr(me, ReportMethod(zentu::gen::kToken_VornaDemos_UIValueReport_Flag_Boolean)));
    if (auto* slider = static_cast<VornaEngine_UI_Slider_t*>(OwnComponent(self, zentu::gen::kType_VornaEngine_UI_Slider)))
        Call_VornaEngine_Events_VornaEvent_1_Single_AddListener_VornaEngine_Events_VornaAction_1_T0(
            Call_VornaEngine_UI_Slider_get_onValueChanged(slider),
            New_VornaEngine_Events_VornaAction_1_Single_Object_IntPtr(me, ReportMethod(zentu::gen::kToken_VornaDemos_UIValueReport_Number_Single)));
    // Slider and scrollbar both raise a float, so they share the handler Number.
    if (auto* bar = static_cast<VornaEngine_UI_Scrollbar_t*>(OwnComponent(self, zentu::gen::kType_VornaEngine_UI_Scrollbar)))
        Call_VornaEngine_Events_VornaEvent_1_Single_AddListener_VornaEngine_Events_VornaAction_1_T0(
            Call_VornaEngine_UI_Scrollbar_get_onValueChanged(bar),
            New_VornaEngine_Events_VornaAction_1_Single_Object_IntPtr(me, ReportMethod(zentu::gen::kToken_VornaDemos_UIValueReport_Number_Single)));
}

void VornaDemos_UIValueReport_Flag_Boolean(ValueReport* self, bool on_, const ZentuMethod*)
{
    UIDemoShow("UI value: " + UIDemoName(Call_VornaEngine_Component_get_gameObject(self)) + (on_ ? " on" : " off"));
}
// The shortest text that reads back as the same float: no locale is involved.
void VornaDemos_UIValueReport_Number_Single(ValueReport* self, float value_, const ZentuMethod*)
{
    // Room enough for any float in its shortest form; even one like -1.1754944e-38 takes far fewer
    // than 32 characters.
    char text[32];
    // to_chars writes no closing zero, so the string below is built from the length up to `end`. A
    // value of 0.1f reads "0.1".
    const char* end = std::to_chars(text, text + sizeof text, value_).ptr;
    UIDemoShow("UI value: " + UIDemoName(Call_VornaEngine_Component_get_gameObject(self)) + " " + std::string(text, static_cast<size_t>(end - text)));
}

// ---- the text entry field's steps

using FieldSteps = VornaDemos_UIFieldSteps_t;

namespace
{
// The content types the field goes through after its first (name): integer, decimal, alphanumeric,
// e-mail address, PIN; the last one stays.
constexpr int32_t kFieldSteps[] = {2, 3, 4, 6, 8};
// The quotes make empty text and spaces at the ends visible; a null string reads the same as an
// empty one, ''.
std::string FieldText(ManagedString* text)
{
    return "'" + (text ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : std::string()) + "'";
}
std::string FieldOwner(FieldSteps* self) { return UIDemoName(Call_VornaEngine_Component_get_gameObject(self)); }
} // namespace

void VornaDemos_UIFieldSteps_ctor(FieldSteps* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_UIFieldSteps_Start(FieldSteps* self, const ZentuMethod*)
{
    auto* field = static_cast<VornaEngine_UI_InputField_t*>(OwnComponent(self, zentu::gen::kType_VornaEngine_UI_InputField));
    // Stored even when it is null: LateUpdate and Ended test this field before they use it.
    self->field = field;
    if (field == nullptr)
        return;
    auto* me = reinterpret_cast<ManagedObject*>(self);
    // Both listeners take the field's text as their argument: Changed runs as it is edited, Ended
    // when editing ends.
    Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(
        Call_VornaEngine_UI_InputField_get_onValueChange(field),
        New_VornaEngine_Events_VornaAction_1_String_Object_IntPtr(me, ReportMethod(zentu::gen::kToken_VornaDemos_UIFieldSteps_Changed_String)));
    Call_VornaEngine_Events_VornaEvent_1_String_AddListener_VornaEngine_Events_VornaAction_1_T0(
        Call_VornaEngine_UI_InputField_get_onEndEdit(field),
        New_VornaEngine_Events_VornaAction_1_String_Object_IntPtr(me, ReportMethod(zentu::gen::kToken_VornaDemos_UIFieldSteps_Ended_String)));
}

// After the field's own frame work: the caret's phase as the blink left it, with the time since the cycle
// began (the virtual clock makes it exact to the frame).
void VornaDemos_UIFieldSteps_LateUpdate(FieldSteps* self, const ZentuMethod*)
{
    VornaEngine_UI_InputField_t* field = self->field;
    if (field == nullptr || !Call_VornaEngine_UI_InputField_get_isFocused(field))
    {
        // Forgets the caret when focus is lost, so that the first visible phase after the next
        // focus counts as a change and is logged.
        self->caretShown = false;
        return;
    }
    // A line is written just when the caret turns on or off, not on every frame in between.
    if (field->m_CaretVisible == self->caretShown)
        return;
    self->caretShown = field->m_CaretVisible;
    const float since = Call_VornaEngine_Time_get_unscaledTime() - field->m_BlinkStartTime;
    // In milliseconds: a caret that goes out 0.5 s after the start of its cycle ends the line with
    // "off +500".
    UIDemoLog("UI caret: " + FieldOwner(self) + (self->caretShown ? " on +" : " off +") + UIDemoWhole(since * 1000));
}

namespace
{
// The caption shows the field's text only by its length: the field may be a masked PIN or password.
void ShowFieldLength(const char* lead, FieldSteps* self, ManagedString* text)
{
    // Null counts as 0. The length is in UTF-16 units, so a character outside the basic plane,
    // such as most emoji, counts as 2.
    const int32_t length = text != nullptr ? static_cast<int32_t>(text->length) : 0;
    // FieldOwner returns a std::string, which is what makes adding it to the plain `lead` a string
    // join. One unit gives "1 character"; 0 and the rest take the plural.
    Call_VornaDemos_DemoCaption_Say_String(zentu::vm::ZentuStringNewFromCString(
        (lead + FieldOwner(self) + ", " + std::to_string(length) + (length == 1 ? " character" : " characters")).c_str()));
}
} // namespace

void VornaDemos_UIFieldSteps_Changed_String(FieldSteps* self, ManagedString* text_, const ZentuMethod*)
{
    UIDemoLog("UI value: " + FieldOwner(self) + " " + FieldText(text_));
    ShowFieldLength("UI value: ", self, text_);
}
// Each finished edit is reported and then moves the field on to its next content type, so a user
// walks through the list by ending edits.
void VornaDemos_UIFieldSteps_Ended_String(FieldSteps* self, ManagedString* text_, const ZentuMethod*)
{
    UIDemoLog("UI end edit: " + FieldOwner(self) + " " + FieldText(text_));
    ShowFieldLength("UI end edit: ", self, text_);
    // Past the end of the list the edit is still reported, but the field keeps its last type. The
    // test also guards the array access below.
    if (self->field == nullptr || self->step >= static_cast<int32_t>(std::size(kFieldSteps)))
        return;
    // Reads the entry, then advances: with step starting at 0, the five first edits set 2, 3, 4, 6
    // and 8, and the sixth changes nothing.
    const int32_t next = kFieldSteps[self->step++];
    Call_VornaEngine_UI_InputField_set_contentType_VornaEngine_UI_InputField_ContentType(self->field, next);
    // Emptied after the new type is in place, so that text typed under the old type is not carried
    // over into the new one.
    Call_VornaEngine_UI_InputField_set_text_String(self->field, zentu::vm::ZentuStringNewFromCString(""));
    UIDemoLog("UI field: " + FieldOwner(self) + " content type " + std::to_string(next));
}
