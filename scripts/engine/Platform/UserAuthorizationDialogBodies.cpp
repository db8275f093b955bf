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
using Dialog = VornaEngine_UserAuthorizationDialog_t;
using Style = VornaEngine_GUIStyle_t;
using Color = VornaEngine_Color_t;

namespace authorizationdialog
{
constexpr int32_t kWidth = 385;
constexpr int32_t kHeight = 155;
// The window's id among the GUI's windows.
constexpr int32_t kWindowID = 0x41555448;

ManagedString* Text(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

System_Type_t* TextureType()
{
    return reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuApiClassGetType(engine::ClassOf(zentu::gen::kType_VornaEngine_Texture2D))));
}
// A built-in texture by name, or null.
// A built-in texture by name when it is a 2D texture itself, else null.
VornaEngine_Texture2D_t* BuiltinTexture(const char* name)
{
    VornaEngine_Object_t* found = Call_VornaEngine_Resources_GetBuiltinResource_System_Type_String(TextureType(), Text(name));
    if (found == nullptr || zentu::vm::ZentuObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(found)) !=
                                engine::ClassOf(zentu::gen::kType_VornaEngine_Texture2D))
        return nullptr;
    return reinterpret_cast<VornaEngine_Texture2D_t*>(found);
}

void SetOffset(VornaEngine_RectOffset_t* offset, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    Call_VornaEngine_RectOffset_set_left_Int32(offset, left);
    Call_VornaEngine_RectOffset_set_right_Int32(offset, right);
    Call_VornaEngine_RectOffset_set_top_Int32(offset, top);
    Call_VornaEngine_RectOffset_set_bottom_Int32(offset, bottom);
}
void SetState(VornaEngine_GUIStyleState_t* state, const char* background, Color text)
{
    if (background != nullptr)
        Call_VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(state, BuiltinTexture(background));
    Call_VornaEngine_GUIStyleState_set_textColor_VornaEngine_Color(state, text);
}

constexpr Color kLight{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Configure(VornaEngine_GUISkin_t* skin)
{
    Style* box = Call_VornaEngine_GUISkin_get_box(skin);
    SetState(Call_VornaEngine_GUIStyle_get_normal(box), "GameSkin/box.png", kLight);
    SetOffset(Call_VornaEngine_GUIStyle_get_padding(box), 6, 6, 4, 4);
    SetOffset(Call_VornaEngine_GUIStyle_get_border(box), 6, 6, 6, 6);
    SetOffset(Call_VornaEngine_GUIStyle_get_margin(box), 4, 4, 4, 4);

    Style* button = Call_VornaEngine_GUISkin_get_button(skin);
    SetState(Call_VornaEngine_GUIStyle_get_normal(button), "GameSkin/button.png", kLight);
    SetState(Call_VornaEngine_GUIStyle_get_hover(button), "GameSkin/button hover.png", kWhite);
    SetState(Call_VornaEngine_GUIStyle_get_active(button), "GameSkin/button active.png", kLight);
    SetOffset(Call_VornaEngine_GUIStyle_get_padding(button), 8, 8, 4, 4);
    SetOffset(Call_VornaEngine_GUIStyle_get_border(button), 6, 6, 6, 6);
    SetOffset(Call_VornaEngine_GUIStyle_get_margin(button), 4, 4, 4, 4);

    Style* label = Call_VornaEngine_GUISkin_get_label(skin);
    SetState(Call_VornaEngine_GUIStyle_get_normal(label), nullptr, kLight);
    SetOffset(Call_VornaEngine_GUIStyle_get_padding(label), 6, 6, 4, 4);
    SetOffset(Call_VornaEngine_GUIStyle_get_margin(label), 4, 4, 4, 4);
    Call_VornaEngine_GUIStyle_set_alignment_VornaEngine_TextAnchor(label, 0);

    Style* window = Call_VornaEngine_GUISkin_get_window(skin);
    SetState(Call_VornaEngine_GUIStyle_get_normal(window), "GameSkin/window.png", kWhite);
    SetOffset(Call_VornaEngine_GUIStyle_get_padding(window), 8, 8, 20, 5);
    SetOffset(Call_VornaEngine_GUIStyle_get_border(window), 8, 8, 18, 8);
    Call_VornaEngine_GUIStyle_set_alignment_VornaEngine_TextAnchor(window, 1);
    Call_VornaEngine_GUIStyle_set_contentOffset_VornaEngine_Vector2(window, VornaEngine_Vector2_t{0.0f, -18.0f});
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

void FlexibleSpace() { Call_VornaEngine_GUILayout_FlexibleSpace(); }
bool Button(const char* caption) { return Call_VornaEngine_GUILayout_Button_String_VornaEngine_LayoutOptionArray(Text(caption), nullptr); }
} // namespace authorizationdialog

using namespace authorizationdialog;

void VornaEngine_UserAuthorizationDialog_Start(Dialog* self, const ZentuMethod*)
{
    if (VornaEngine_Texture2D_t* icon = BuiltinTexture("WarningSign.psd"))
        self->warningIcon = icon;
    const int32_t width = Call_VornaEngine_Screen_get_width();
    const int32_t height = Call_VornaEngine_Screen_get_height();
    if (width < kWidth || height < kHeight)
    {
        Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<System_Object_t*>(
            Text("The screen is too small to show the user authorization dialog; the request is denied.")));
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean(false);
    }
    // Halves truncated toward zero.
    self->windowRect.m_XMin = static_cast<float>(width / 2 - 192);
    self->windowRect.m_YMin = static_cast<float>(height / 2 - 77);
    self->windowRect.m_Width = static_cast<float>(kWidth);
    self->windowRect.m_Height = static_cast<float>(kHeight);
}

void VornaEngine_UserAuthorizationDialog_OnGUI(Dialog* self, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UserAuthorizationDialog();
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(statics->s_Skin))
        // Exactly the skin class, or the pass fails on the null reference below.
        statics->s_Skin = IsInst_VornaEngine_GUISkin(Call_VornaEngine_ScriptableObject_CreateInstance_String(Text("GUISkin")));
    VornaEngine_GUISkin_t* skin = zentu::gen::NotNull(statics->s_Skin);
    Configure(skin);
    VornaEngine_GUISkin_t* previous = Call_VornaEngine_GUI_get_skin();
    Call_VornaEngine_GUI_set_skin_VornaEngine_GUISkin(skin);
    auto* function = reinterpret_cast<VornaEngine_GUI_WindowFunction_t*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GUI_WindowFunction)));
    Call_VornaEngine_GUI_WindowFunction_ctor_Object_IntPtr(
        function, reinterpret_cast<zentu::vm::ManagedObject*>(self),
        reinterpret_cast<intptr_t>(
            zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_VornaEngine_UserAuthorizationDialog_DoUserAuthorizationDialog_Int32)));
    self->windowRect = Call_VornaEngine_GUI_Window_Int32_VornaEngine_Rect_VornaEngine_GUI_WindowFunction_String(
        kWindowID, self->windowRect, function, Text("Authorization request"));
    Call_VornaEngine_GUI_set_skin_VornaEngine_GUISkin(previous);
}

void VornaEngine_UserAuthorizationDialog_DoUserAuthorizationDialog_Int32(Dialog* self, int32_t, const ZentuMethod*)
{
    const char* text = ModeText(Call_VornaEngine_Application_get_userAuthorizationRequestMode());
    FlexibleSpace();
    Call_VornaEngine_GUI_set_backgroundColor_VornaEngine_Color(Color{0.9f, 0.9f, 0.9f, 0.7f});
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_GUIStyle_VornaEngine_LayoutOptionArray(
        Call_VornaEngine_GUISkin_GetStyle_String(zentu::gen::NotNull(Call_VornaEngine_GUI_get_skin()), Text("box")), nullptr);
    FlexibleSpace();
    Call_VornaEngine_GUILayout_BeginVertical_VornaEngine_LayoutOptionArray(nullptr);
    Call_VornaEngine_GUILayout_Label_VornaEngine_Texture_VornaEngine_LayoutOptionArray(
        reinterpret_cast<VornaEngine_Texture_t*>(self->warningIcon), nullptr);
    Call_VornaEngine_GUILayout_EndVertical();
    FlexibleSpace();
    Call_VornaEngine_GUILayout_BeginVertical_VornaEngine_LayoutOptionArray(nullptr);
    if (text != nullptr)
        Call_VornaEngine_GUILayout_Label_String_VornaEngine_LayoutOptionArray(Text(text), nullptr);
    Call_VornaEngine_GUILayout_EndVertical();
    FlexibleSpace();
    Call_VornaEngine_GUILayout_EndHorizontal();
    if (text == nullptr)
        return;
    Call_VornaEngine_GUI_set_backgroundColor_VornaEngine_Color(kWhite);
    Call_VornaEngine_GUILayout_BeginHorizontal_VornaEngine_LayoutOptionArray(nullptr);
    if (Button("Deny"))
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(false, false);
    FlexibleSpace();
    if (Button("Always Allow"))
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(true, true);
    Call_VornaEngine_GUILayout_Space_Single(5);
    if (Button("Allow"))
        Call_VornaEngine_Application_ReplyToUserAuthorizationRequest_Boolean_Boolean(true, false);
    Call_VornaEngine_GUILayout_EndHorizontal();
    FlexibleSpace();
}
