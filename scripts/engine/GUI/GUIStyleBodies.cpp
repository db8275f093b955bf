// GUIStyle, GUIStyleState, RectOffset and GUIContent: the handles' constructors and finalizers, the state
// and offset wrappers a style makes on first read and keeps, the line height rounding, the refresh of the
// cached font and backgrounds after a style was read from stored data, the scratch contents.
#include <cmath>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Style = VornaEngine_GUIStyle_t;
using StyleState = VornaEngine_GUIStyleState_t;
using Offset = VornaEngine_RectOffset_t;
using Content = VornaEngine_GUIContent_t;

namespace
{
constexpr const char* kRectOffsetFormat = "RectOffset (l:{0} r:{1} t:{2} b:{3})";
constexpr const char* kStyleFormat = "GUIStyle '{0}'";

// The style's wrapper of state record `index`, made from the style's record on first read.
StyleState* StateWrapper(Style* self, StyleState*& field, int32_t index)
{
    if (field == nullptr)
    {
        const intptr_t record = Call_VornaEngine_GUIStyle_GetStyleStatePtr_Int32(self, index);
        field = New_VornaEngine_GUIStyleState_VornaEngine_GUIStyle_IntPtr(self, record);
    }
    return field;
}

// The same for offset record `index` (0 border, 1 margin, 2 padding).
Offset* OffsetWrapper(Style* self, Offset*& field, int32_t index)
{
    if (field == nullptr)
    {
        const intptr_t record = Call_VornaEngine_GUIStyle_GetRectOffsetPtr_Int32(self, index);
        field = New_VornaEngine_RectOffset_VornaEngine_GUIStyle_IntPtr(self, record);
    }
    return field;
}

// Nearest integer, a half going to the even neighbour.
float RoundHalfToEven(float value)
{
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f)
        return floor + 1.0f;
    if (fraction < 0.5f)
        return floor;
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

zentu::vm::ManagedObject* BoxInt(int32_t value) { return engine::Box(zentu::gen::kType_System_Int32, value); }
} // namespace

// ---- RectOffset ----

void VornaEngine_RectOffset_ctor(Offset* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_VornaEngine_RectOffset_Init(self);
}
void VornaEngine_RectOffset_ctor_Int32_Int32_Int32_Int32(Offset* self, int32_t left_, int32_t right_, int32_t top_,
                                                         int32_t bottom_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_VornaEngine_RectOffset_Init(self);
    Call_VornaEngine_RectOffset_set_left_Int32(self, left_);
    Call_VornaEngine_RectOffset_set_right_Int32(self, right_);
    Call_VornaEngine_RectOffset_set_top_Int32(self, top_);
    Call_VornaEngine_RectOffset_set_bottom_Int32(self, bottom_);
}
void VornaEngine_RectOffset_ctor_VornaEngine_GUIStyle_IntPtr(Offset* self, Style* ownerStyle_, intptr_t source_,
                                                             const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->ownerStyle = ownerStyle_;
    self->handle = source_;
}
// A borrowed record belongs to the style's record: only an own record is freed.
void VornaEngine_RectOffset_Finalize(Offset* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self,
                         [](Offset* owner)
                         {
                             if (owner->ownerStyle == nullptr)
                                 Call_VornaEngine_RectOffset_Cleanup(owner);
                         });
}
VornaEngine_Rect_t VornaEngine_RectOffset_Remove_VornaEngine_Rect(Offset* self, VornaEngine_Rect_t rect_,
                                                                  const ZentuMethod*)
{
    return Call_VornaEngine_RectOffset_INTERNAL_CALL_Remove_VornaEngine_RectOffset_VornaEngine_RectRef(self, &rect_);
}
ManagedString* VornaEngine_RectOffset_ToString(Offset* self, const ZentuMethod*)
{
    return engine::FormatBoxed(kRectOffsetFormat, {BoxInt(Call_VornaEngine_RectOffset_get_left(self)),
                                                   BoxInt(Call_VornaEngine_RectOffset_get_right(self)),
                                                   BoxInt(Call_VornaEngine_RectOffset_get_top(self)),
                                                   BoxInt(Call_VornaEngine_RectOffset_get_bottom(self))});
}

// ---- GUIStyleState ----

void VornaEngine_GUIStyleState_ctor(StyleState* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_VornaEngine_GUIStyleState_Init(self);
}
void VornaEngine_GUIStyleState_ctor_VornaEngine_GUIStyle_IntPtr(StyleState* self, Style* style_, intptr_t source_,
                                                                const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->ownerStyle = style_;
    self->handle = source_;
    Call_VornaEngine_GUIStyleState_RefreshBackground(self);
}
void VornaEngine_GUIStyleState_Finalize(StyleState* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self,
                         [](StyleState* owner)
                         {
                             if (owner->ownerStyle == nullptr)
                                 Call_VornaEngine_GUIStyleState_Cleanup(owner);
                         });
}
void VornaEngine_GUIStyleState_RefreshBackground(StyleState* self, const ZentuMethod*)
{
    self->cachedBackground = Call_VornaEngine_GUIStyleState_GetBackgroundInternal(self);
}
void VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(StyleState* self, VornaEngine_Texture2D_t* value_,
                                                                    const ZentuMethod*)
{
    Call_VornaEngine_GUIStyleState_SetBackgroundInternal_VornaEngine_Texture2D(self, value_);
    self->cachedBackground = value_;
}
void VornaEngine_GUIStyleState_set_textColor_VornaEngine_Color(StyleState* self, VornaEngine_Color_t value_,
                                                               const ZentuMethod*)
{
    Call_VornaEngine_GUIStyleState_INTERNAL_set_textColor_VornaEngine_ColorRef(self, &value_);
}

// ---- GUIStyle ----

void VornaEngine_GUIStyle_ctor(Style* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Call_VornaEngine_GUIStyle_Init(self);
}
void VornaEngine_GUIStyle_Finalize(Style* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](Style* owner) { Call_VornaEngine_GUIStyle_Cleanup(owner); });
}
void VornaEngine_GUIStyle_set_contentOffset_VornaEngine_Vector2(Style* self, VornaEngine_Vector2_t value_,
                                                                const ZentuMethod*)
{
    Call_VornaEngine_GUIStyle_INTERNAL_set_contentOffset_VornaEngine_Vector2Ref(self, &value_);
}
StyleState* VornaEngine_GUIStyle_get_normal(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_Normal, 0);
}
StyleState* VornaEngine_GUIStyle_get_hover(Style* self, const ZentuMethod*) { return StateWrapper(self, self->m_Hover, 1); }
StyleState* VornaEngine_GUIStyle_get_active(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_Active, 2);
}
StyleState* VornaEngine_GUIStyle_get_focused(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_Focused, 3);
}
StyleState* VornaEngine_GUIStyle_get_onNormal(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_OnNormal, 4);
}
StyleState* VornaEngine_GUIStyle_get_onHover(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_OnHover, 5);
}
StyleState* VornaEngine_GUIStyle_get_onActive(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_OnActive, 6);
}
StyleState* VornaEngine_GUIStyle_get_onFocused(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_OnFocused, 7);
}
Offset* VornaEngine_GUIStyle_get_border(Style* self, const ZentuMethod*) { return OffsetWrapper(self, self->m_Border, 0); }
Offset* VornaEngine_GUIStyle_get_margin(Style* self, const ZentuMethod*) { return OffsetWrapper(self, self->m_Margin, 1); }
Offset* VornaEngine_GUIStyle_get_padding(Style* self, const ZentuMethod*)
{
    return OffsetWrapper(self, self->m_Padding, 2);
}
float VornaEngine_GUIStyle_get_lineHeight(Style* self, const ZentuMethod*)
{
    return RoundHalfToEven(Call_VornaEngine_GUIStyle_Internal_GetLineHeight_IntPtr(zentu::gen::NotNull(self)->handle));
}
bool VornaEngine_GUIStyle_get_heightDependsOnWidth(Style* self, const ZentuMethod*)
{
    return Call_VornaEngine_GUIStyle_get_fixedHeight(self) == 0.0f && Call_VornaEngine_GUIStyle_get_wordWrap(self) &&
           Call_VornaEngine_GUIStyle_get_imagePosition(self) != 2;
}
Style* VornaEngine_GUIStyle_get_none(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIStyle();
    if (statics->s_None == nullptr)
        statics->s_None = New_VornaEngine_GUIStyle();
    return statics->s_None;
}
// The font and every state's background as the record now names them (the wrappers made as needed).
void VornaEngine_GUIStyle_InternalOnAfterDeserialize(Style* self, const ZentuMethod*)
{
    self->cachedFont = Call_VornaEngine_GUIStyle_GetFontInternal(self);
    StyleState** const states[] = {&self->m_Normal,   &self->m_Hover,   &self->m_Active,   &self->m_Focused,
                                   &self->m_OnNormal, &self->m_OnHover, &self->m_OnActive, &self->m_OnFocused};
    for (int32_t index = 0; index < 8; ++index)
        Call_VornaEngine_GUIStyleState_RefreshBackground(StateWrapper(self, *states[index], index));
}
ManagedString* VornaEngine_GUIStyle_ToString(Style* self, const ZentuMethod*)
{
    return engine::FormatBoxed(kStyleFormat,
                               {reinterpret_cast<zentu::vm::ManagedObject*>(Call_VornaEngine_GUIStyle_get_name(self))});
}

// ---- GUIContent ----

void VornaEngine_GUIContent_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIContent();
    statics->s_Text = New_VornaEngine_GUIContent();
    statics->s_Image = New_VornaEngine_GUIContent();
    statics->s_TextImage = New_VornaEngine_GUIContent();
    statics->none = New_VornaEngine_GUIContent_String(zentu::vm::ZentuApiStringNew(""));
}
void VornaEngine_GUIContent_ctor(Content* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Text = zentu::vm::ZentuApiStringNew("");
    self->m_Tooltip = zentu::vm::ZentuApiStringNew("");
}
void VornaEngine_GUIContent_ctor_String(Content* self, ManagedString* text_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Text = text_;
    self->m_Tooltip = zentu::vm::ZentuApiStringNew("");
}
void VornaEngine_GUIContent_ctor_VornaEngine_GUIContent(Content* self, Content* src_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    Content* source = zentu::gen::NotNull(src_);
    self->m_Text = source->m_Text;
    self->m_Image = source->m_Image;
    self->m_Tooltip = source->m_Tooltip;
}
ManagedString* VornaEngine_GUIContent_get_text(Content* self, const ZentuMethod*) { return self->m_Text; }
void VornaEngine_GUIContent_set_text_String(Content* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_Text = value_;
}
Content* VornaEngine_GUIContent_Temp_String(ManagedString* t_, const ZentuMethod*)
{
    Content* scratch = Statics_VornaEngine_GUIContent()->s_Text;
    scratch->m_Text = t_;
    return scratch;
}
Content* VornaEngine_GUIContent_Temp_VornaEngine_Texture(VornaEngine_Texture_t* i_, const ZentuMethod*)
{
    Content* scratch = Statics_VornaEngine_GUIContent()->s_Image;
    scratch->m_Image = i_;
    return scratch;
}
void VornaEngine_GUIContent_ClearStaticCache(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_GUIContent();
    statics->s_Text->m_Text = nullptr;
    statics->s_Image->m_Image = nullptr;
    statics->s_TextImage->m_Text = nullptr;
    statics->s_TextImage->m_Image = nullptr;
}

// ---- Drawing and measuring ----

void VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(Style* self, VornaEngine_Rect_t position_,
                                                                                    Content* content_, int32_t controlID_,
                                                                                    bool on_, const ZentuMethod*)
{
    Call_VornaEngine_GUIStyle_INTERNAL_CALL_Internal_Draw2_IntPtr_VornaEngine_RectRef_VornaEngine_GUIContent_Int32_Boolean(
        self->handle, &position_, content_, controlID_, on_);
}
void VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Boolean_Boolean_Boolean_Boolean(
    Style* self, VornaEngine_Rect_t position_, Content* content_, bool isHover_, bool isActive_, bool on_, bool hasKeyboardFocus_,
    const ZentuMethod*)
{
    Call_VornaEngine_GUIStyle_INTERNAL_CALL_Internal_Draw_IntPtr_VornaEngine_RectRef_VornaEngine_GUIContent_Boolean_Boolean_Boolean_Boolean(
        self->handle, &position_, content_, isHover_, isActive_, on_, hasKeyboardFocus_);
}
VornaEngine_Vector2_t VornaEngine_GUIStyle_GetCursorPixelPosition_VornaEngine_Rect_VornaEngine_GUIContent_Int32(
    Style* self, VornaEngine_Rect_t position_, Content* content_, int32_t cursorStringIndex_, const ZentuMethod*)
{
    VornaEngine_Vector2_t position{};
    Call_VornaEngine_GUIStyle_Internal_GetCursorPixelPosition_IntPtr_VornaEngine_Rect_VornaEngine_GUIContent_Int32_VornaEngine_Vector2Ref(
        self->handle, position_, content_, cursorStringIndex_, &position);
    return position;
}
VornaEngine_Vector2_t VornaEngine_GUIStyle_CalcSize_VornaEngine_GUIContent(Style* self, Content* content_, const ZentuMethod*)
{
    VornaEngine_Vector2_t size{};
    Call_VornaEngine_GUIStyle_Internal_CalcSize_IntPtr_VornaEngine_GUIContent_VornaEngine_Vector2Ref(self->handle, content_, &size);
    return size;
}
float VornaEngine_GUIStyle_CalcHeight_VornaEngine_GUIContent_Single(Style* self, Content* content_, float width_,
                                                                   const ZentuMethod*)
{
    return Call_VornaEngine_GUIStyle_Internal_CalcHeight_IntPtr_VornaEngine_GUIContent_Single(self->handle, content_, width_);
}
void VornaEngine_GUIStyle_CalcMinMaxWidth_VornaEngine_GUIContent_SingleRef_SingleRef(Style* self, Content* content_,
                                                                                    float* minWidth_, float* maxWidth_,
                                                                                    const ZentuMethod*)
{
    Call_VornaEngine_GUIStyle_Internal_CalcMinMaxWidth_IntPtr_VornaEngine_GUIContent_SingleRef_SingleRef(
        self->handle, content_, minWidth_, maxWidth_);
}
