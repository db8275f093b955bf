// VornaEngine.UserAuthorizationDialog: the window rectangle centred on the screen (or an error and an
// immediate denial when the screen cannot hold it), the dialog's skin, and the window that asks the user
// and replies with the button pressed.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Dialog = VornaEngine::UserAuthorizationDialog;
using Style = VornaEngine::GUIStyle;
using Color = VornaEngine::Color;

namespace authorizationdialog
{
// Also the smallest screen that Start accepts: 385 by 155 passes, 384 by 155 does not. The offsets
// 192 and 77 in Start are the halves of these sizes, so they have to change together.
constexpr int32_t kWidth = 385;
constexpr int32_t kHeight = 155;
// The window's id among the GUI's windows.
constexpr int32_t kWindowID = 0x41555448;

ManagedString* Text(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// The resource lookup takes a managed type object, so the class index is turned into a class, then
// a type, then its reflection object.
System::Type* TextureType()
{
    return reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuApiClassGetType(engine::ClassOf(zentu::gen::kType_VornaEngine_Texture2D))));
}
// A built-in texture by name, or null.
// A built-in texture by name when it is a 2D texture itself, else null.
VornaEngine::Texture2D* BuiltinTexture(const char* name)
{
    VornaEngine::Object* found = VornaEngine::Resources::GetBuiltinResource(TextureType(), Text(name));
    // The class is compared for equality, so an object of a derived class is refused too. This
    // check is what makes the cast below valid.
    if (found == nullptr ||
        zentu::vm::ZentuObjectGetClass(found) != engine::ClassOf(zentu::gen::kType_VornaEngine_Texture2D))
        return nullptr;
    return reinterpret_cast<VornaEngine::Texture2D*>(found);
}

// The order is left, right, top, bottom. The window's padding of 8, 8, 20, 5 therefore means 20 at
// the top and 5 at the bottom.
void SetOffset(VornaEngine::RectOffset* offset, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
}
void SetState(VornaEngine::GUIStyleState* state, const char* background, Color text)
{
    // A null name leaves the state's background as it is, which the label relies on. A name that
    // cannot be found is different: BuiltinTexture returns null, and that null replaces the
    // background.
    if (background != nullptr)
        state->set_background(BuiltinTexture(background));
    state->set_textColor(text);
}

constexpr Color kLight{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Sets the styles the dialog uses and leaves the rest of the skin alone. It assigns fixed values
// and accumulates nothing, so OnGUI can call it in every pass with the same result.
void Configure(VornaEngine::GUISkin* skin)
{
    Style* box = skin->box();
    SetState(box->normal(), "GameSkin/box.png", kLight);
    SetOffset(box->padding(), 6, 6, 4, 4);
    SetOffset(box->border(), 6, 6, 6, 6);
    SetOffset(box->margin(), 4, 4, 4, 4);

    Style* button = skin->button();
    SetState(button->normal(), "GameSkin/button.png", kLight);
    SetState(button->hover(), "GameSkin/button hover.png", kWhite);
    SetState(button->active(), "GameSkin/button active.png", kLight);
    SetOffset(button->padding(), 8, 8, 4, 4);
    SetOffset(button->border(), 6, 6, 6, 6);
    SetOffset(button->margin(), 4, 4, 4, 4);

    Style* label = skin->label();
    SetState(label->normal(), nullptr, kLight);
    SetOffset(label->padding(), 6, 6, 4, 4);
    SetOffset(label->margin(), 4, 4, 4, 4);
    label->set_alignment(0);

    Style* window = skin->window();
    SetState(window->normal(), "GameSkin/window.png", kWhite);
    // The top padding of 20 keeps the window's controls below the title, and the content offset of
    // -18 further down lifts the title into that strip. Changing one without the other makes them
    // overlap or leaves a gap.
    SetOffset(window->padding(), 8, 8, 20, 5);
    SetOffset(window->border(), 8, 8, 18, 8);
    window->set_alignment(1);
    window->set_contentOffset(VornaEngine::Vector2{0.0f, -18.0f});
}

// The text shown for a request mode; null for a mode without one.
const char* ModeText(int32_t mode)
{
    switch (mode)
    {
    case 1:
        return "The game asks to use your camera. Allow it?";
    case 2:
        return "The game asks to use your microphone. Allow it?";
    case 3:
        return "The game asks to use your camera and microphone. Allow it?";
    default:
        return nullptr;
    }
}

void FlexibleSpace() { VornaEngine::GUILayout::FlexibleSpace(); }
bool Button(const char* caption) { return VornaEngine::GUILayout::Button(Text(caption), nullptr); }
} // namespace authorizationdialog

using namespace authorizationdialog;

void VornaEngine_UserAuthorizationDialog_Start(Dialog* self, const ZentuMethod*)
{
    // The icon is replaced only when the built-in one is found, so a value already in the field
    // survives a failed lookup.
    if (VornaEngine::Texture2D* icon = BuiltinTexture("WarningSign.psd"))
        self->warningIcon = icon;
    const int32_t width = VornaEngine::Screen::width();
    const int32_t height = VornaEngine::Screen::height();
    if (width < kWidth || height < kHeight)
    {
        Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<System::Object*>(
            Text("The screen is too small to show the user authorization dialog; the request is denied.")));
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean(false);
    }
    // Halves truncated toward zero.
    self->windowRect.m_XMin = static_cast<float>(width / 2 - 192);
    // On a 1920 by 1080 screen the corner is at 960 - 192 = 768 and 540 - 77 = 463. On the
    // smallest accepted screen it is at 0, 0, so the window never starts off the screen there.
    self->windowRect.m_YMin = static_cast<float>(height / 2 - 77);
    self->windowRect.m_Width = static_cast<float>(kWidth);
    self->windowRect.m_Height = static_cast<float>(kHeight);
}

void VornaEngine_UserAuthorizationDialog_OnGUI(Dialog* self, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UserAuthorizationDialog();
    // The skin is static and shared by all dialogs. It is created on first use and again if the
    // engine object no longer exists, which a plain null test might not notice.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(statics->s_Skin))
        // Exactly the skin class, or the pass fails on the null reference below.
        statics->s_Skin =
            IsInst_VornaEngine_GUISkin(Call_VornaEngine_ScriptableObject_CreateInstance_String(Text("GUISkin")));
    VornaEngine::GUISkin* skin = zentu::gen::NotNull(statics->s_Skin);
    Configure(skin);
    // The skin in use is remembered so that it can be put back after the window call; otherwise
    // other GUI code drawn later would take on the dialog's look.
    VornaEngine::GUISkin* previous = VornaEngine::GUI::skin();
    VornaEngine::GUI::set_skin(skin);
    auto* function = reinterpret_cast<VornaEngine_GUI_WindowFunction_t*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GUI_WindowFunction)));
    // Binds the delegate to this dialog and to its window method, found by token. The GUI calls
    // back through it, so the method must keep the signature of a window function: one int32 id
    // and no result.
    Call_VornaEngine_GUI_WindowFunction_ctor_Object_IntPtr(
        function, self,
        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
            zentu::gen::kToken_VornaEngine_UserAuthorizationDialog_DoUserAuthorizationDialog_Int32)));
    // The returned rectangle is stored, so the next pass starts from where the GUI placed the
    // window.
    self->windowRect = VornaEngine::GUI::Window(kWindowID, self->windowRect, function, Text("Authorization request"));
    VornaEngine::GUI::set_skin(previous);
}

void VornaEngine_UserAuthorizationDialog_DoUserAuthorizationDialog_Int32(Dialog* self, int32_t, const ZentuMethod*)
{
    // The mode is read in each pass and not kept, so the text follows the request that is pending
    // at that moment.
    const char* text = ModeText(VornaEngine::Application::userAuthorizationRequestMode());
    FlexibleSpace();
    VornaEngine::GUI::set_backgroundColor(Color{0.9f, 0.9f, 0.9f, 0.7f});
    // Every Begin call needs its End call in the same pass, and the icon and text columns are
    // nested inside this row. The flexible spaces around the columns share the spare width and
    // keep them apart.
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        zentu::gen::NotNull(VornaEngine::GUI::skin())->GetStyle(Text("box")), nullptr);
    FlexibleSpace();
    Call_VornaEngine_GUILayout_BeginVertical_VornaEngine_LayoutOptionArray(nullptr);
    Call_VornaEngine_GUILayout_Label_VornaEngine_Texture_VornaEngine_LayoutOptionArray(self->warningIcon, nullptr);
    VornaEngine::GUILayout::EndVertical();
    FlexibleSpace();
    Call_VornaEngine_GUILayout_BeginVertical_VornaEngine_LayoutOptionArray(nullptr);
    if (text != nullptr)
        Call_VornaEngine_GUILayout_Label_String_VornaEngine_LayoutOptionArray(Text(text), nullptr);
    VornaEngine::GUILayout::EndVertical();
    FlexibleSpace();
    VornaEngine::GUILayout::EndHorizontal();
    // Without a text there is nothing to ask, so no buttons are offered and no reply can be sent
    // from here. The return comes after EndHorizontal, so no layout group is left open.
    if (text == nullptr)
        return;
    // Undoes the translucent grey set for the box, so the buttons are drawn with their textures
    // untinted.
    VornaEngine::GUI::set_backgroundColor(kWhite);
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_LayoutOptionArray(nullptr);
    // A button returns true only in the pass in which it is clicked, so a reply goes out once per
    // click. The first argument is the answer and the second says whether to remember it: only
    // Always Allow passes true for both, and a denial is never remembered.
    if (Button("Deny"))
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(false, false);
    FlexibleSpace();
    if (Button("Always Allow"))
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(true, true);
    VornaEngine::GUILayout::Space(5);
    if (Button("Allow"))
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(true, false);
    VornaEngine::GUILayout::EndHorizontal();
    FlexibleSpace();
}
