// GUI: the shared state (skin, hints), the native controls' wrappers, the box, the repeat button and the
// texture drawing written here, windows and the entry the native window code calls for each of them.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GeneratedCode.h"
#include "scripts/corlib/DelegateBodies.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/IMGUI/GUISupport.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Rect = VornaEngine::Rect;
using Skin = VornaEngine::GUISkin;
using Style = VornaEngine::GUIStyle;
using Content = VornaEngine::GUIContent;

namespace
{
// Runs the immediate-mode GUI: each control call takes a rectangle, content and style, and handles
// whatever event is current. Text overloads wrap the string in content, take the matching style
// from the current skin and forward to the full overload. Labels, buttons and toggles are finished
// by native calls, while the box, the repeat button and texture drawing do their event handling
// here and draw on repaint. The statics hold the skin and the hints from which control ids are
// requested; a held button is remembered as the hot control between events. Window callbacks run
// inside a selected layout with a temporary skin, and the earlier skin is put back afterwards.
int32_t Hint(const char* text)
{
    return Call_System_String_GetHashCode(
        reinterpret_cast<System::String*>(zentu::vm::ZentuStringNewFromCString(text)));
}

// The skin's style of one slot (the frame check runs in the skin getter).
Style* Button() { return VornaEngine::GUI::skin()->button(); }
Style* Label() { return VornaEngine::GUI::skin()->label(); }
Style* Toggle() { return VornaEngine::GUI::skin()->toggle(); }
Style* Box() { return VornaEngine::GUI::skin()->box(); }

// The native controls take the style's handle and not the managed object, so the style is passed
// through NotNull before the field is read.
intptr_t NativeStyle(Style* style) { return zentu::gen::NotNull(style)->handle; }
// Wraps plain text for the overloads that want content; the callers here hand the result straight
// to the control and do not keep it.
Content* Temp(ManagedString* text) { return Call_VornaEngine_GUIContent_Temp_String(text); }
} // namespace

// Sets the starting state. Hints are hashed once here, so a control call reads a number instead of
// hashing its name each time. s_Skin is not among the fields set; it gets its value in set_skin.
void VornaEngine_GUI_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUI();
    statics->scrollStep = 10.0f;
    statics->activeScrollerId = 0;
    statics->touchTextFieldId = -1;
    statics->boxHint = Hint("Box");
    statics->repeatButtonHint = Hint("repeatButton");
    statics->toggleHint = Hint("Toggle");
    statics->sliderHint = Hint("Slider");
    statics->scrollViewHint = Hint("scrollView");
    statics->textFieldHint = Hint("TextField");
    statics->passwordFieldHint = Hint("PasswordField");
    statics->troughSide = 0;
    statics->nextRepeatTime = System::DateTime::Now();
    statics->scrollViewStates = New_VornaEngine_ObjectStack();
}

// The check comes before the read, so the text overloads that take their style from the skin are
// checked too, although Label, Button and Toggle have no check of their own.
Skin* VornaEngine_GUI_get_skin(const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    return Statics_VornaEngine_GUI()->s_Skin;
}
void VornaEngine_GUI_set_skin_VornaEngine_GUISkin(Skin* value_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    // Uses the engine's own object-to-bool conversion instead of a pointer comparison. A skin that
    // converts to false is replaced by the default skin, so value_ can be used below.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(value_))
        value_ = VornaEngine::GUIUtility::GetDefaultSkin();
    Statics_VornaEngine_GUI()->s_Skin = value_;
    // Storing the skin changes what script code reads back; MakeCurrent is the separate step that
    // puts the skin itself into effect.
    value_->MakeCurrent();
}

VornaEngine::Color VornaEngine_GUI_get_color(const ZentuMethod*)
{
    VornaEngine::Color value{};
    VornaEngine::GUI::INTERNAL_get_color(&value);
    return value;
}
void VornaEngine_GUI_set_color_VornaEngine_Color(VornaEngine::Color value_, const ZentuMethod*)
{
    VornaEngine::GUI::INTERNAL_set_color(&value_);
}
void VornaEngine_GUI_set_backgroundColor_VornaEngine_Color(VornaEngine::Color value_, const ZentuMethod*)
{
    VornaEngine::GUI::INTERNAL_set_backgroundColor(&value_);
}

// ---- Controls ----

void VornaEngine_GUI_Label_VornaEngine_Rect_String(Rect position_, ManagedString* text_, const ZentuMethod*)
{
    Call_VornaEngine_GUI_Label_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(position_, Temp(text_),
                                                                                            Label());
}
void VornaEngine_GUI_Label_VornaEngine_Rect_String_VornaEngine_GUIStyle(Rect position_, ManagedString* text_,
                                                                        Style* style_, const ZentuMethod*)
{
    Call_VornaEngine_GUI_Label_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(position_, Temp(text_),
                                                                                            style_);
}
void VornaEngine_GUI_Label_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(Rect position_,
                                                                                        Content* content_,
                                                                                        Style* style_,
                                                                                        const ZentuMethod*)
{
    // The rectangle goes over by address; it is this call's own copy, so the caller's rectangle
    // stays as it was.
    VornaEngine::GUI::INTERNAL_CALL_DoLabel(&position_, content_, NativeStyle(style_));
}

bool VornaEngine_GUI_Button_VornaEngine_Rect_String(Rect position_, ManagedString* text_, const ZentuMethod*)
{
    return Call_VornaEngine_GUI_Button_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(
        position_, Temp(text_), Button());
}
bool VornaEngine_GUI_Button_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(Rect position_,
                                                                                         Content* content_,
                                                                                         Style* style_,
                                                                                         const ZentuMethod*)
{
    return VornaEngine::GUI::INTERNAL_CALL_DoButton(&position_, content_, NativeStyle(style_));
}

bool VornaEngine_GUI_Toggle_VornaEngine_Rect_Boolean_String(Rect position_, bool value_, ManagedString* text_,
                                                            const ZentuMethod*)
{
    return Call_VornaEngine_GUI_Toggle_VornaEngine_Rect_Boolean_VornaEngine_GUIContent_VornaEngine_GUIStyle(
        position_, value_, Temp(text_), Toggle());
}
bool VornaEngine_GUI_Toggle_VornaEngine_Rect_Boolean_VornaEngine_GUIContent_VornaEngine_GUIStyle(
    Rect position_, bool value_, Content* content_, Style* style_, const ZentuMethod*)
{
    // Unlike the label and the button, the toggle gets its control id here, from the toggle hint
    // and the rectangle, and passes it to the native call along with the present value.
    const int32_t id = Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(
        Statics_VornaEngine_GUI()->toggleHint, 0, position_);
    return VornaEngine::GUI::INTERNAL_CALL_DoToggle(&position_, id, value_, content_, NativeStyle(style_));
}

void VornaEngine_GUI_Box_VornaEngine_Rect_String(Rect position_, ManagedString* text_, const ZentuMethod*)
{
    Call_VornaEngine_GUI_Box_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(position_, Temp(text_),
                                                                                          Box());
}
void VornaEngine_GUI_Box_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(Rect position_, Content* content_,
                                                                                      Style* style_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    // Requested before the event test, so the id is asked for on every event and not just when the
    // box is drawn.
    const int32_t id = Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(
        Statics_VornaEngine_GUI()->boxHint, 2, position_);
    // A box has no input of its own: outside repaint the call has no effect beyond the check and
    // the id request.
    if (gui::CurrentEventType() == gui::kRepaint)
        Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(
            zentu::gen::NotNull(style_), position_, content_, id, false);
}

bool VornaEngine_GUI_RepeatButton_VornaEngine_Rect_String(Rect position_, ManagedString* text_, const ZentuMethod*)
{
    return VornaEngine::GUI::DoRepeatButton(position_, Temp(text_), Button(), 0);
}
// Returns true on each repaint while the button is held with the pointer over it, and once more
// when it is released there. A press inside returns false but makes the button hot; dragging out
// makes the repaints return false while it stays hot, and dragging back in makes them true again.
// Releasing outside returns false and ends the hold.
bool VornaEngine_GUI_DoRepeatButton_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle_VornaEngine_FocusType(
    Rect position_, Content* content_, Style* style_, int32_t focusType_, const ZentuMethod*)
{
    VornaEngine::GUIUtility::CheckOnGUI();
    const int32_t id = Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(
        Statics_VornaEngine_GUI()->repeatButtonHint, focusType_, position_);
    VornaEngine::Event* event = VornaEngine::Event::current();
    // Worked out before the switch because the press, the release and the repaint all depend on
    // it.
    const bool inside = gui::Contains(position_, event->mousePosition());
    // The type is asked for this control's id, not read from the event directly, so the event is
    // seen as it applies to this button.
    switch (event->GetTypeForControl(id))
    {
    case gui::kMouseDown:
        if (inside)
        {
            // Becoming hot is what links the press to later events: release and repaint compare
            // their id with this value. Using the event marks the press as handled.
            VornaEngine::GUIUtility::set_hotControl(id);
            event->Use();
        }
        return false;
    case gui::kMouseUp:
        // A release belongs to the control that took the press; any other repeat button leaves the
        // event and the hot control alone.
        if (VornaEngine::GUIUtility::hotControl() != id)
            return false;
        // Given up even when the pointer has left the button, otherwise it would stay hot after
        // the release.
        VornaEngine::GUIUtility::set_hotControl(0);
        event->Use();
        return inside;
    case gui::kRepaint:
        Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(
            zentu::gen::NotNull(style_), position_, content_, id, false);
        // The hot test alone would report true with the pointer dragged away, and the inside test
        // alone would report true for mere hovering.
        return id == VornaEngine::GUIUtility::hotControl() && inside;
    default:
        return false;
    }
}

// ---- Texture drawing ----

void VornaEngine_GUI_DrawTexture_VornaEngine_Rect_VornaEngine_Texture(Rect position_, VornaEngine::Texture* image_,
                                                                      const ZentuMethod*)
{
    // The defaults are stretch to fill, blending on, and an aspect of 0, which means it is taken
    // from the texture.
    Call_VornaEngine_GUI_DrawTexture_VornaEngine_Rect_VornaEngine_Texture_VornaEngine_ScaleMode_Boolean_Single(
        position_, image_, 0, true, 0.0f);
}

// The texture fitted to position by the scale mode, in the GUI colour; blended or copied as asked.
void VornaEngine_GUI_DrawTexture_VornaEngine_Rect_VornaEngine_Texture_VornaEngine_ScaleMode_Boolean_Single(
    Rect position_, VornaEngine::Texture* image_, int32_t scaleMode_, bool alphaBlend_, float imageAspect_,
    const ZentuMethod*)
{
    // Tested first, so that a bad texture is warned about on repaint and not on every event of the
    // frame.
    if (gui::CurrentEventType() != gui::kRepaint)
        return;
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(image_))
    {
        Call_VornaEngine_Debug_LogWarning_Object(reinterpret_cast<System::Object*>(
            zentu::vm::ZentuStringNewFromCString("GUI.DrawTexture: the texture is null")));
        return;
    }
    // 0 stands for "use the texture's own shape". The sizes are converted before dividing, because
    // integers would lose the fraction: 100 by 200 must give 0.5, not 0.
    if (imageAspect_ == 0.0f)
        imageAspect_ = float(image_->width()) / float(image_->height());
    // Value-initialised, so the fields not assigned below reach the native call as zero.
    VornaEngine::InternalDrawTextureArguments arguments{};
    arguments.texture = image_;
    arguments.color = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(VornaEngine::GUI::color());
    // Blending is chosen by the material: blendMaterial when asked for, blitMaterial for a plain
    // copy.
    arguments.mat = alphaBlend_ ? VornaEngine::GUI::blendMaterial() : VornaEngine::GUI::blitMaterial();
    const float destAspect = position_.m_Width / position_.m_Height;
    // Source rectangles are fractions of the texture, so this one covers the whole image whatever
    // its size.
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    switch (scaleMode_)
    {
    case 0: // stretch to fill
        arguments.screenRect = position_;
        arguments.sourceRect = whole;
        break;
    case 1: // scale and crop: the middle of the texture that has the rectangle's shape
        arguments.screenRect = position_;
        // The image is narrower in shape than the rectangle, so full width is kept and height is
        // cropped. A square image (1) in a 200 by 100 rectangle (2) gives s = 0.5 and the source
        // {0, 0.25, 1, 0.5}, its middle half.
        if (imageAspect_ < destAspect)
        {
            const float s = imageAspect_ / destAspect;
            arguments.sourceRect = Rect{0.0f, (1.0f - s) * 0.5f, 1.0f, s};
        }
        else
        {
            // The image is wider, or the shapes agree, so width is cropped. An aspect of 4 in a
            // rectangle of 2 gives s = 0.5 and the source {0.25, 0, 0.5, 1}; equal aspects give s
            // = 1, the whole image.
            const float s = destAspect / imageAspect_;
            arguments.sourceRect = Rect{0.5f - s * 0.5f, 0.0f, s, 1.0f};
        }
        break;
    case 2: // scale to fit: the whole texture centred in the rectangle
        arguments.sourceRect = whole;
        // Here the screen rectangle shrinks instead of the source. A square image in a 200 by 100
        // rectangle at x = 10 gives s = 0.5: x becomes 10 + 0.5 * 200 * 0.5 = 60 and the width
        // 100, leaving 50 free on each side.
        if (imageAspect_ < destAspect)
        {
            const float s = imageAspect_ / destAspect;
            arguments.screenRect = Rect{position_.m_XMin + (1.0f - s) * position_.m_Width * 0.5f, position_.m_YMin,
                                        s * position_.m_Width, position_.m_Height};
        }
        else
        {
            // The same on the other axis: an aspect of 4 in that rectangle gives a height of 50,
            // moved down by 25.
            const float s = destAspect / imageAspect_;
            arguments.screenRect = Rect{position_.m_XMin, position_.m_YMin + (1.0f - s) * position_.m_Height * 0.5f,
                                        position_.m_Width, s * position_.m_Height};
        }
        break;
    default:
        // An unknown scale mode draws nothing, since neither rectangle has been set.
        return;
    }
    VornaEngine::Graphics::DrawTexture(&arguments);
}

// ---- Windows ----

ZENTU_DELEGATE_CTOR(VornaEngine_GUI_WindowFunction)

void VornaEngine_GUI_WindowFunction_Invoke_Int32(VornaEngine_GUI_WindowFunction_t* self, int32_t id_,
                                                 const ZentuMethod*)
{
    // A delegate may combine several targets, so the id is passed along the whole chain.
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), id_);
}

// The id crosses boxed: the pool's call unboxes it for Invoke.
zentu::vm::ManagedObject* VornaEngine_GUI_WindowFunction_BeginInvoke_Int32_System_AsyncCallback_Object(
    VornaEngine_GUI_WindowFunction_t* self, int32_t id_, System::AsyncCallback* callback_, ManagedObject* object_,
    const ZentuMethod*)
{
    // The array points at this call's own parameter, so the pointer is good just until this method
    // returns.
    void* arguments[] = {&id_};
    return corlib::delegates::BeginInvokeCall(self, arguments, callback_, object_);
}

void VornaEngine_GUI_WindowFunction_EndInvoke_System_IAsyncResult(VornaEngine_GUI_WindowFunction_t* self,
                                                                  zentu::vm::ManagedObject* result_, const ZentuMethod*)
{
    corlib::delegates::EndInvokeCall(self, result_, nullptr);
}

Rect VornaEngine_GUI_Window_Int32_VornaEngine_Rect_VornaEngine_GUI_WindowFunction_String(
    int32_t id_, Rect clientRect_, VornaEngine_GUI_WindowFunction_t* func_, ManagedString* text_, const ZentuMethod*)
{
    // Fetched once, so that the window style and the skin passed with it belong together; the
    // getter also makes the GUI check.
    Skin* skin = VornaEngine::GUI::skin();
    return VornaEngine::GUI::INTERNAL_CALL_DoWindow(id_, &clientRect_, func_, Temp(text_), skin->window(), skin, true);
}

// Runs one window's callback: select the window's layout, remember the skin, open the layout group
// on a layout event, switch skin, invoke, compute the layout, restore the skin. The group must be
// open before the callback adds its controls, and the layout can be computed just after they have
// been added.
void VornaEngine_GUI_CallWindowDelegate_VornaEngine_GUI_WindowFunction_Int32_VornaEngine_GUISkin_Int32_Single_Single_VornaEngine_GUIStyle(
    VornaEngine_GUI_WindowFunction_t* func_, int32_t id_, Skin* skin_, int32_t forceRect_, float width_, float height_,
    Style* style_, const ZentuMethod*)
{
    VornaEngine::GUILayoutUtility::SelectLayout(id_, true);
    Skin* previous = VornaEngine::GUI::skin();
    if (gui::CurrentEventType() == gui::kLayout)
    {
        zentu::vm::ManagedArray* options = nullptr;
        // A forced rectangle becomes fixed width and height options; otherwise options stays null
        // and the layout gets no size from here.
        if (forceRect_ != 0)
        {
            options = gui::NewOptions(2);
            gui::SetOption(options, 0, VornaEngine::GUILayout::Width(width_));
            gui::SetOption(options, 1, VornaEngine::GUILayout::Height(height_));
        }
        VornaEngine::GUILayoutUtility::BeginWindowLayout(id_, style_, options);
    }
    // Goes through the setter, so a skin that converts to false selects the default skin and the
    // native side is switched as well.
    VornaEngine::GUI::set_skin(skin_);
    func_->Invoke(id_);
    // The event type is asked for again instead of being remembered, so this goes by the event as
    // the callback left it.
    if (gui::CurrentEventType() == gui::kLayout)
        VornaEngine::GUILayoutUtility::RunLayout();
    // Restored through the setter, so that controls drawn after this window get back both the
    // stored skin and the one made current.
    VornaEngine::GUI::set_skin(previous);
}
