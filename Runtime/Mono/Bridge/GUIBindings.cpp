// Natives of the immediate-mode GUI's script classes ("VornaEngine.Event::…", "VornaEngine.GUIUtility::…",
// "VornaEngine.GUIClip::…", "VornaEngine.GUI::…", "VornaEngine.GUILayoutUtility::…" and the drawing and
// measuring calls of "VornaEngine.GUIStyle::…"), the conversion of a managed content into the GUI's shared
// content record, and the scripting side the GUI calls back (GUIScriptingHooks): the master event, window
// functions, the handles windows keep and the native style of a managed style. Main thread only (an
// event's Cleanup also runs on the finalizer thread).
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/CommandLine.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/IMGUI/GUIScripting.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Mono/Bridge/GUIBindings.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// These types are only named, never defined, in this unit. The natives take pointers to them and
// reach the memory behind by casts: RecordAddress for wrappers, ManagedContent for contents, and
// Pin where just the object's identity matters.
struct VornaEngine_Event_t;
struct VornaEngine_GUIContent_t;
struct VornaEngine_GUIStyle_t;
struct VornaEngine_GUISkin_t;
struct VornaEngine_Material_t;
struct VornaEngine_GUI_WindowFunction_t;

namespace
{
// The managed content's fields in declaration order, after the object header (GUIStyle.decl).
struct ManagedContent
{
    // The managed object starts with this header, so text begins at sizeof(ManagedObject). Content
    // reads the fields through a plain cast, so a field added, removed or reordered on the managed
    // side needs the same change here.
    ManagedObject header;
    ManagedString* text;
    ManagedObject* image;
    ManagedString* tooltip;
};

// Managed text is UTF-16 already, so the characters go over without conversion. The length is
// passed along with the pointer, so a zero character inside the text does not end it. A null
// string counts as empty text.
UTF16String ContentText(ManagedString* text)
{
    if (text == nullptr)
        return UTF16String();
    return UTF16String(reinterpret_cast<const uint16_t*>(text->chars), text->length);
}

// The shared content record, filled from a managed content (the warning and an empty record for null).
GUIContentData& Content(VornaEngine_GUIContent_t* managed)
{
    if (managed == nullptr)
        return GUIContentData::FromNull();
    auto* content = reinterpret_cast<ManagedContent*>(managed);
    // The image crosses as an instance ID, with 0 for no image, so the content record gets no
    // pointer to a managed object from here.
    const int32_t image = content->image != nullptr ? ScriptingObjectGetInstanceID(content->image) : 0;
    return GUIContentData::FromTexts(ContentText(content->text), ContentText(content->tooltip), image);
}

// A managed wrapper's first field: the address of its native record.
template <class Wrapper>
void*& RecordAddress(Wrapper* wrapper)
{
    // The result is a reference to the slot itself, not a copy of the address. One helper can
    // therefore read the record, store a new one in the Init functions and null it in Cleanup.
    return *reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(wrapper) + sizeof(ManagedObject));
}

// Two cases are refused: a null wrapper, and a wrapper whose slot is null, which is how Cleanup
// leaves it. The event natives dereference the result at once, so they depend on the raise not
// returning.
GUIEvent& EventOf(VornaEngine_Event_t* self)
{
    if (self == nullptr || RecordAddress(self) == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<GUIEvent*>(RecordAddress(self));
}

// Styles arrive as the bare address of the native record, not as a wrapper. Only 0 can be
// recognised as invalid, so any other value must be the address of a GUIStyle that is still alive.
GUIStyle& StyleAt(intptr_t style)
{
    if (style == 0)
        RaiseNullReferenceException("GetRef");
    return *reinterpret_cast<GUIStyle*>(style);
}

// The GUI state of the running engine; the script API's GUI calls are refused without one.
GUIState& State()
{
    // Natives that need the GUI go through here and raise when there is none. Those that can give
    // a sensible answer without it, such as the event type getters and the GUI depth, call
    // GetGUIStatePtr themselves and fall back.
    GUIState* state = GetGUIStatePtr();
    if (state == nullptr)
        RaiseArgumentException("The GUI is not running.");
    return *state;
}

Vector2f ToNativeVector(const VornaEngine_Vector2_t& v) { return Vector2f(v.x, v.y); }
VornaEngine_Vector2_t FromNativeVector(const Vector2f& v) { return VornaEngine_Vector2_t{v.x, v.y}; }

// Null while there is no scripting manager. The callbacks test for this and for a missing managed
// method, and do nothing in either case.
const CommonScriptingClasses* GUICommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// ---- What the GUI calls back ----

void MakeMasterEventCurrent()
{
    // The GUI gets no result from this call. InvokeNoExceptionOut hands no exception back, so the
    // GUI cannot tell whether the script method threw.
    const CommonScriptingClasses* classes = GUICommonClasses();
    if (classes == nullptr || classes->makeMasterEventCurrent.IsNull())
        return;
    ScriptingInvocation invocation(classes->makeMasterEventCurrent);
    invocation.InvokeNoExceptionOut();
}

// The counterpart of Pin, reached through the hooks: whoever keeps a handle made by Pin gives it
// back here, once, or the object stays pinned.
void FreeHandle(uint32_t handle) { zentu::vm::ZentuApiGcHandleFree(handle); }

// Handle 0 stands for no object, matching Pin: Pin(nullptr) gives 0 and Target(0) gives null
// again, so an absent skin or style reaches the scripts as null.
ScriptingObjectPtr Target(uint32_t handle)
{
    return handle != 0 ? reinterpret_cast<ScriptingObjectPtr>(zentu::vm::ZentuApiGcHandleGetTarget(handle)) : nullptr;
}

// Runs a window's script function through one managed helper. The handles are turned back into
// objects only now, at call time, and the arguments must be added in the order of the helper's
// parameters, since nothing here matches them by name.
void CallWindowDelegate(uint32_t function, int32_t id, uint32_t skin, int32_t forceRect, float width, float height,
                        uint32_t style)
{
    const CommonScriptingClasses* classes = GUICommonClasses();
    if (classes == nullptr || classes->callWindowDelegate.IsNull())
        return;
    ScriptingInvocation invocation(classes->callWindowDelegate);
    invocation.arguments.AddObject(Target(function));
    invocation.arguments.AddInt(id);
    invocation.arguments.AddObject(Target(skin));
    invocation.arguments.AddInt(forceRect);
    invocation.arguments.AddFloat(width);
    invocation.arguments.AddFloat(height);
    invocation.arguments.AddObject(Target(style));
    // Logging by the invocation is switched off because an exception here need not be an error: it
    // may be the scripts' way of leaving the GUI pass. The exception is taken out and judged below
    // instead.
    invocation.logException = 0;
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(&exception);
    if (exception == nullptr)
        return;
    // EndGUIFromException decides what the exception means. If it answers true, the exception was
    // a GUI exit and is dropped; if it answers false, the exception is logged. The method is
    // looked up by name here, so the search happens only after a window function has thrown.
    ScriptingInvocation exit(FindScriptingMethod("VornaEngine.dll", "VornaEngine", "GUIUtility", "EndGUIFromException"));
    exit.arguments.AddObject(exception);
    // The null test must come first, as && then skips the invocation of a method that was not
    // found. In that case the exception falls through to the log rather than vanishing.
    if (!exit.method.IsNull() && exit.InvokeForBoolNoExceptionOut())
        return;
    // Logged with instance ID 0, so the message is tied to no object.
    LogManagedException(exception, 0);
}

// Null comes back for handle 0 and also for a style object whose record slot is null, so the GUI
// has to be ready for a window without a native style.
GUIStyle* GetNativeStyle(uint32_t styleHandle)
{
    ScriptingObjectPtr style = Target(styleHandle);
    return style != nullptr ? static_cast<GUIStyle*>(RecordAddress(style)) : nullptr;
}

// The initialiser is positional, so the functions must stay in the order of the fields of
// GUIScriptingHooks. The table has static lifetime because the installer passes on its address,
// not its contents.
const GUIScriptingHooks kHooks = {MakeMasterEventCurrent, FreeHandle, CallWindowDelegate, GetNativeStyle};

// The second argument asks for a pinned handle, so the object is neither collected nor moved while
// native code holds it. Each call makes a new handle, even for the same object, and each one needs
// its own FreeHandle.
uint32_t Pin(void* object)
{
    return object != nullptr ? zentu::vm::ZentuApiGcHandleNew(static_cast<ManagedObject*>(object), true) : 0;
}
} // namespace

void InstallGUIScriptingHooks() { SetGUIScriptingHooks(&kHooks); }

namespace zentu::icall
{

// ---- Event ----

void VornaEngine_Event_Init(VornaEngine_Event_t* self) { RecordAddress(ScriptingCheckArgumentNotNull(self)) = new GUIEvent(); }
// The new wrapper gets a record of its own, so cleaning up one of the two events leaves the
// other's record in place. A null or already cleaned source is refused by EventOf.
void VornaEngine_Event_InitCopy_VornaEngine_Event(VornaEngine_Event_t* self, VornaEngine_Event_t* other_)
{
    RecordAddress(ScriptingCheckArgumentNotNull(self)) = new GUIEvent(EventOf(other_));
}
// No copy is made: the wrapper takes the given address as its record, and Cleanup later deletes it
// just like one made by Init. An address of 0 leaves the wrapper empty, and EventOf then refuses
// it.
void VornaEngine_Event_InitPtr_IntPtr(VornaEngine_Event_t* self, intptr_t ptr_)
{
    RecordAddress(ScriptingCheckArgumentNotNull(self)) = reinterpret_cast<void*>(ptr_);
}
// Unlike the other event natives this one accepts a null wrapper and an empty slot, since a
// finalizer has no script caller to raise to. Nulling the slot at the end makes a second call
// delete nothing, and makes later use of the event raise instead of reading freed memory.
void VornaEngine_Event_Cleanup(VornaEngine_Event_t* self)
{
    if (self == nullptr)
        return;
    void*& handle = RecordAddress(self);
    auto* event = static_cast<GUIEvent*>(handle);
    // The GUI must not go on reading a record that goes away.
    if (GUIState* state = GetGUIStatePtr(); state != nullptr && event != nullptr && &state->GetCurrentEvent() == event)
        state->SetCurrentEvent(nullptr);
    delete event;
    handle = nullptr;
}
int32_t VornaEngine_Event_get_rawType(VornaEngine_Event_t* self) { return EventOf(self).type; }
// The GUI state may answer with another type than the stored one, which rawType returns unchanged.
// Without a running GUI both give the stored type, so scripts can still inspect an event they made
// themselves.
int32_t VornaEngine_Event_get_type(VornaEngine_Event_t* self)
{
    GUIEvent& event = EventOf(self);
    GUIState* state = GetGUIStatePtr();
    return state != nullptr ? state->GetEventType(event) : event.type;
}
void VornaEngine_Event_set_type_VornaEngine_EventType(VornaEngine_Event_t* self, int32_t value_) { EventOf(self).type = value_; }
int32_t VornaEngine_Event_GetTypeForControl_Int32(VornaEngine_Event_t* self, int32_t controlID_)
{
    GUIEvent& event = EventOf(self);
    GUIState* state = GetGUIStatePtr();
    return state != nullptr ? state->GetEventTypeForControl(event, controlID_) : event.type;
}
void VornaEngine_Event_Internal_GetMousePosition_VornaEngine_Vector2Ref(VornaEngine_Event_t* self,
                                                                        VornaEngine_Vector2_t* value_)
{
    *ScriptingCheckArgumentNotNull(value_) = FromNativeVector(EventOf(self).mousePosition);
}
void VornaEngine_Event_INTERNAL_CALL_Internal_SetMousePosition_VornaEngine_Event_VornaEngine_Vector2Ref(
    VornaEngine_Event_t* self_, VornaEngine_Vector2_t* value_)
{
    EventOf(self_).mousePosition = ToNativeVector(*ScriptingCheckArgumentNotNull(value_));
}
void VornaEngine_Event_Internal_GetMouseDelta_VornaEngine_Vector2Ref(VornaEngine_Event_t* self,
                                                                     VornaEngine_Vector2_t* value_)
{
    *ScriptingCheckArgumentNotNull(value_) = FromNativeVector(EventOf(self).delta);
}
void VornaEngine_Event_INTERNAL_CALL_Internal_SetMouseDelta_VornaEngine_Event_VornaEngine_Vector2Ref(
    VornaEngine_Event_t* self_, VornaEngine_Vector2_t* value_)
{
    EventOf(self_).delta = ToNativeVector(*ScriptingCheckArgumentNotNull(value_));
}
int32_t VornaEngine_Event_get_button(VornaEngine_Event_t* self) { return EventOf(self).button; }
void VornaEngine_Event_set_button_Int32(VornaEngine_Event_t* self, int32_t value_) { EventOf(self).button = value_; }
int32_t VornaEngine_Event_get_modifiers(VornaEngine_Event_t* self) { return EventOf(self).modifiers; }
void VornaEngine_Event_set_modifiers_VornaEngine_EventModifiers(VornaEngine_Event_t* self, int32_t value_)
{
    EventOf(self).modifiers = value_;
}
float VornaEngine_Event_get_pressure(VornaEngine_Event_t* self) { return EventOf(self).pressure; }
void VornaEngine_Event_set_pressure_Single(VornaEngine_Event_t* self, float value_) { EventOf(self).pressure = value_; }
int32_t VornaEngine_Event_get_clickCount(VornaEngine_Event_t* self) { return EventOf(self).clickCount; }
void VornaEngine_Event_set_clickCount_Int32(VornaEngine_Event_t* self, int32_t value_) { EventOf(self).clickCount = value_; }
char16_t VornaEngine_Event_get_character(VornaEngine_Event_t* self) { return static_cast<char16_t>(EventOf(self).character); }
void VornaEngine_Event_set_character_Char(VornaEngine_Event_t* self, char16_t value_)
{
    EventOf(self).character = static_cast<uint16_t>(value_);
}
ManagedString* VornaEngine_Event_get_commandName(VornaEngine_Event_t* self)
{
    // A null name reads as an empty string, so scripts cannot tell the two apart, although the
    // setter passes null on as null.
    const char* name = EventOf(self).commandName;
    return zentu::vm::ZentuStringNewFromCString(name != nullptr ? name : "");
}
void VornaEngine_Event_set_commandName_String(VornaEngine_Event_t* self, ManagedString* value_)
{
    GUIEvent& event = EventOf(self);
    if (value_ == nullptr)
        event.SetCommandName(nullptr);
    else
        event.SetCommandName(ScriptingStringToUTF8(&value_->object).c_str());
}
int32_t VornaEngine_Event_get_keyCode(VornaEngine_Event_t* self) { return EventOf(self).keyCode; }
void VornaEngine_Event_set_keyCode_VornaEngine_KeyCode(VornaEngine_Event_t* self, int32_t value_)
{
    // Only the low 16 bits are kept: a value of 65537 (0x10001) is stored as 1.
    EventOf(self).keyCode = static_cast<uint16_t>(value_);
}
// An address of 0 leaves the GUI with no current event, the same thing Cleanup does for a record
// about to be deleted. Without a running GUI the call does nothing.
void VornaEngine_Event_Internal_SetNativeEvent_IntPtr(intptr_t ptr_)
{
    if (GUIState* state = GetGUIStatePtr())
        state->SetCurrentEvent(reinterpret_cast<GUIEvent*>(ptr_));
}
void VornaEngine_Event_Use(VornaEngine_Event_t* self) { EventOf(self).Use(); }
bool VornaEngine_Event_PopEvent_VornaEngine_Event(VornaEngine_Event_t* outEvent_)
{
    // The event is written into the record the wrapper already has, so the script must pass an
    // initialised event. EventOf runs before PopFront, so a bad wrapper raises while the queue is
    // still untouched.
    return GetInputEventQueue().PopFront(EventOf(outEvent_));
}
int32_t VornaEngine_Event_GetEventCount() { return GetInputEventQueue().Count(); }

// ---- GUIUtility and GUIClip ----

int32_t VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType(int32_t hint_, int32_t focus_)
{
    return State().GetControlID(hint_, focus_);
}
int32_t VornaEngine_GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2_Int32_VornaEngine_FocusType_VornaEngine_RectRef(
    int32_t hint_, int32_t focus_, VornaEngine_Rect_t* rect_)
{
    return State().GetControlIDWithRect(hint_, focus_, ToNative(*ScriptingCheckArgumentNotNull(rect_)));
}
int32_t VornaEngine_GUIUtility_Internal_GetHotControl() { return State().GetHotControl(); }
void VornaEngine_GUIUtility_Internal_SetHotControl_Int32(int32_t value_) { State().SetHotControl(value_); }
int32_t VornaEngine_GUIUtility_get_keyboardControl() { return State().m_KeyboardControl; }
void VornaEngine_GUIUtility_set_keyboardControl_Int32(int32_t value_) { State().m_KeyboardControl = value_; }
ManagedString* VornaEngine_GUIUtility_get_systemCopyBuffer()
{
    const std::string text = GetCopyBufferText();
    // The size in bytes is passed explicitly, so the text is not cut at a zero byte.
    return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}
void VornaEngine_GUIUtility_set_systemCopyBuffer_String(ManagedString* value_)
{
    SetCopyBufferText(value_ != nullptr ? ScriptingStringToUTF8(&value_->object) : std::string());
}
// The argument is ignored: whatever skin number the script asks for, it gets the one default skin.
VornaEngine_GUISkin_t* VornaEngine_GUIUtility_Internal_GetDefaultSkin_Int32(int32_t)
{
    return reinterpret_cast<VornaEngine_GUISkin_t*>(GetOrCreateManagedWrapper(GetDefaultGUISkin()));
}
// The script side leaves the GUI pass by its own exception; the engine has nothing to undo.
void VornaEngine_GUIUtility_Internal_ExitGUI() {}
int32_t VornaEngine_GUIUtility_Internal_GetGUIDepth()
{
    // Answers 0 instead of raising when no GUI runs, so scripts may ask whether they are inside a
    // GUI pass at any time.
    GUIState* state = GetGUIStatePtr();
    return state != nullptr ? state->m_OnGUIDepth : 0;
}
void VornaEngine_GUIClip_INTERNAL_CALL_Push_VornaEngine_RectRef_VornaEngine_Vector2Ref_VornaEngine_Vector2Ref_Boolean(
    VornaEngine_Rect_t* screenRect_, VornaEngine_Vector2_t* scrollOffset_, VornaEngine_Vector2_t* renderOffset_,
    bool resetOffset_)
{
    // The state is kept in a local because both its clip stack and its current event are needed.
    // All three pointers are checked before Push runs, so a null one raises with the stack
    // unchanged. Each push needs its Pop, or later clips nest in the wrong one.
    GUIState& state = State();
    state.m_ClipStack.Push(state.GetCurrentEvent(), ToNative(*ScriptingCheckArgumentNotNull(screenRect_)),
                           ToNativeVector(*ScriptingCheckArgumentNotNull(scrollOffset_)),
                           ToNativeVector(*ScriptingCheckArgumentNotNull(renderOffset_)), resetOffset_);
}
void VornaEngine_GUIClip_Pop()
{
    GUIState& state = State();
    state.m_ClipStack.Pop(state.GetCurrentEvent());
}

// ---- GUI ----

void VornaEngine_GUI_INTERNAL_get_color_VornaEngine_ColorRef(VornaEngine_Color_t* value_)
{
    const ColorRGBAf& c = State().m_Color;
    *ScriptingCheckArgumentNotNull(value_) = VornaEngine_Color_t{c.r, c.g, c.b, c.a};
}
void VornaEngine_GUI_INTERNAL_set_color_VornaEngine_ColorRef(VornaEngine_Color_t* value_)
{
    const VornaEngine_Color_t& c = *ScriptingCheckArgumentNotNull(value_);
    State().m_Color = ColorRGBAf{c.r, c.g, c.b, c.a};
}
void VornaEngine_GUI_INTERNAL_set_backgroundColor_VornaEngine_ColorRef(VornaEngine_Color_t* value_)
{
    const VornaEngine_Color_t& c = *ScriptingCheckArgumentNotNull(value_);
    State().m_BackgroundColor = ColorRGBAf{c.r, c.g, c.b, c.a};
}
void VornaEngine_GUI_set_changed_Boolean(bool value_) { State().m_Changed = value_ ? 1 : 0; }
void VornaEngine_GUI_set_enabled_Boolean(bool value_) { State().m_Enabled = value_ ? 1 : 0; }
bool VornaEngine_GUI_get_usePageScrollbars() { return true; }
VornaEngine_Material_t* VornaEngine_GUI_get_blendMaterial()
{
    return reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(GetGUIClipMaterial()));
}
VornaEngine_Material_t* VornaEngine_GUI_get_blitMaterial()
{
    return reinterpret_cast<VornaEngine_Material_t*>(GetOrCreateManagedWrapper(GetGUIBlitMaterial()));
}
// A further repaint of the view: the player repaints its GUI every frame, so one is always coming.
void VornaEngine_GUI_InternalRepaintEditorWindow() {}
void VornaEngine_GUI_INTERNAL_CALL_DoLabel_VornaEngine_RectRef_VornaEngine_GUIContent_IntPtr(
    VornaEngine_Rect_t* position_, VornaEngine_GUIContent_t* content_, intptr_t style_)
{
    // The style is resolved in a statement of its own because C++ leaves the order of argument
    // evaluation open. This way a style of 0 raises before the GUI state, the rectangle or the
    // shared content record is touched.
    GUIStyle& style = StyleAt(style_);
    DoLabel(State(), ToNative(*ScriptingCheckArgumentNotNull(position_)), Content(content_), style);
}
bool VornaEngine_GUI_INTERNAL_CALL_DoButton_VornaEngine_RectRef_VornaEngine_GUIContent_IntPtr(
    VornaEngine_Rect_t* position_, VornaEngine_GUIContent_t* content_, intptr_t style_)
{
    GUIStyle& style = StyleAt(style_);
    return DoButton(State(), ToNative(*ScriptingCheckArgumentNotNull(position_)), Content(content_), style);
}
bool VornaEngine_GUI_INTERNAL_CALL_DoToggle_VornaEngine_RectRef_Int32_Boolean_VornaEngine_GUIContent_IntPtr(
    VornaEngine_Rect_t* position_, int32_t id_, bool value_, VornaEngine_GUIContent_t* content_, intptr_t style_)
{
    GUIStyle& style = StyleAt(style_);
    return DoToggle(State(), ToNative(*ScriptingCheckArgumentNotNull(position_)), id_, value_, Content(content_), style);
}
VornaEngine_Rect_t
VornaEngine_GUI_INTERNAL_CALL_DoWindow_Int32_VornaEngine_RectRef_VornaEngine_GUI_WindowFunction_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_GUISkin_Boolean(
    int32_t id_, VornaEngine_Rect_t* clientRect_, VornaEngine_GUI_WindowFunction_t* func_,
    VornaEngine_GUIContent_t* title_, VornaEngine_GUIStyle_t* style_, VornaEngine_GUISkin_t* skin_,
    bool forceRectOnLayout_)
{
    // Everything that can raise here, the state, the rectangle and the title, is settled before
    // the first Pin. A raise after pinning would leave handles that no window owns and nobody
    // frees.
    GUIState& state = State();
    const Rectf rect = ToNative(*ScriptingCheckArgumentNotNull(clientRect_));
    const GUIContentData& title = Content(title_);
    // DoWindow receives handles because a window outlives this call. The style goes over as a
    // managed object rather than an address, which is why the GUI needs the GetNativeStyle hook to
    // find its record later.
    return FromNative(GUIWindowList::DoWindow(state, id_, rect, Pin(func_), title, Pin(style_), Pin(skin_),
                                              forceRectOnLayout_));
}

// ---- GUILayoutUtility ----

VornaEngine_Rect_t VornaEngine_GUILayoutUtility_Internal_GetWindowRect_Int32(int32_t windowID_)
{
    return FromNative(GUIWindowList::GetWindowRect(State(), windowID_));
}
void VornaEngine_GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow_Int32_VornaEngine_RectRef(int32_t windowID_,
                                                                                             VornaEngine_Rect_t* r_)
{
    GUIWindowList::MoveWindow(State(), windowID_, ToNative(*ScriptingCheckArgumentNotNull(r_)));
}

// ---- GUIStyle: drawing and measuring ----

void VornaEngine_GUIStyle_INTERNAL_CALL_Internal_Draw2_IntPtr_VornaEngine_RectRef_VornaEngine_GUIContent_Int32_Boolean(
    intptr_t style_, VornaEngine_Rect_t* position_, VornaEngine_GUIContent_t* content_, int32_t controlID_, bool on_)
{
    GUIStyle& style = StyleAt(style_);
    // Only the control ID and the on flag are passed, so hover, active and focus are left for the
    // style to work out from the GUI state. Internal_Draw is the variant where the script supplies
    // them itself.
    style.DrawWithControlID(State(), ToNative(*ScriptingCheckArgumentNotNull(position_)), Content(content_),
                            controlID_, on_);
}
void VornaEngine_GUIStyle_INTERNAL_CALL_Internal_Draw_IntPtr_VornaEngine_RectRef_VornaEngine_GUIContent_Boolean_Boolean_Boolean_Boolean(
    intptr_t style_, VornaEngine_Rect_t* position_, VornaEngine_GUIContent_t* content_, bool isHover_, bool isActive_, bool on_,
    bool hasKeyboardFocus_)
{
    GUIStyle& style = StyleAt(style_);
    // The last four arguments are all bool, so swapping two of them would compile without
    // complaint and draw the wrong look. Keep them as hover, active, on, keyboard focus.
    style.Draw(State(), ToNative(*ScriptingCheckArgumentNotNull(position_)), Content(content_), isHover_, isActive_, on_,
               hasKeyboardFocus_);
}
void VornaEngine_GUIStyle_Internal_GetCursorPixelPosition_IntPtr_VornaEngine_Rect_VornaEngine_GUIContent_Int32_VornaEngine_Vector2Ref(
    intptr_t target_, VornaEngine_Rect_t position_, VornaEngine_GUIContent_t* content_, int32_t cursorStringIndex_,
    VornaEngine_Vector2_t* ret_)
{
    *ScriptingCheckArgumentNotNull(ret_) =
        FromNativeVector(StyleAt(target_).GetCursorPixelPosition(ToNative(position_), Content(content_), cursorStringIndex_));
}
// Like the other measuring calls, this never asks for State(), so this binding does not refuse
// scripts that measure a content while no GUI is running.
void VornaEngine_GUIStyle_Internal_CalcSize_IntPtr_VornaEngine_GUIContent_VornaEngine_Vector2Ref(
    intptr_t target_, VornaEngine_GUIContent_t* content_, VornaEngine_Vector2_t* ret_)
{
    *ScriptingCheckArgumentNotNull(ret_) = FromNativeVector(StyleAt(target_).CalcSize(Content(content_)));
}
float VornaEngine_GUIStyle_Internal_CalcHeight_IntPtr_VornaEngine_GUIContent_Single(intptr_t target_,
                                                                                    VornaEngine_GUIContent_t* content_,
                                                                                    float width_)
{
    return StyleAt(target_).CalcHeight(Content(content_), width_);
}
void VornaEngine_GUIStyle_Internal_CalcMinMaxWidth_IntPtr_VornaEngine_GUIContent_SingleRef_SingleRef(
    intptr_t target_, VornaEngine_GUIContent_t* content_, float* minWidth_, float* maxWidth_)
{
    // The results are gathered in locals because the output pointers are checked only after
    // measuring. A null maxWidth_ therefore raises when minWidth_ has already been written.
    float minWidth = 0.0f, maxWidth = 0.0f;
    StyleAt(target_).CalcMinMaxWidth(Content(content_), minWidth, maxWidth);
    *ScriptingCheckArgumentNotNull(minWidth_) = minWidth;
    *ScriptingCheckArgumentNotNull(maxWidth_) = maxWidth;
}

} // namespace zentu::icall
