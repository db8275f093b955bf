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
using Style = VornaEngine::GUIStyle;
using StyleState = VornaEngine::GUIStyleState;
using Offset = VornaEngine::RectOffset;
using Content = VornaEngine::GUIContent;

namespace
{
constexpr const char* kRectOffsetFormat = "RectOffset (l:{0} r:{1} t:{2} b:{3})";
constexpr const char* kStyleFormat = "GUIStyle '{0}'";

// The style's wrapper of state record `index`, made from the style's record on first read.
StyleState* StateWrapper(Style* self, StyleState*& field, int32_t index)
{
    if (field == nullptr)
    {
        const intptr_t record = self->GetStyleStatePtr(index);
        field = New_VornaEngine_GUIStyleState_VornaEngine_GUIStyle_IntPtr(self, record);
    }
    return field;
}

// The same for offset record `index` (0 border, 1 margin, 2 padding).
Offset* OffsetWrapper(Style* self, Offset*& field, int32_t index)
{
    if (field == nullptr)
    {
        const intptr_t record = self->GetRectOffsetPtr(index);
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
    self->Init();
}
void VornaEngine_RectOffset_ctor_Int32_Int32_Int32_Int32(Offset* self, int32_t left_, int32_t right_, int32_t top_,
                                                         int32_t bottom_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->Init();
    self->set_left(left_);
    self->set_right(right_);
    self->set_top(top_);
    self->set_bottom(bottom_);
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
                                 owner->Cleanup();
                         });
}
VornaEngine::Rect VornaEngine_RectOffset_Remove_VornaEngine_Rect(Offset* self, VornaEngine::Rect rect_,
                                                                 const ZentuMethod*)
{
    return VornaEngine::RectOffset::INTERNAL_CALL_Remove(self, &rect_);
}
ManagedString* VornaEngine_RectOffset_ToString(Offset* self, const ZentuMethod*)
{
    return engine::FormatBoxed(
        kRectOffsetFormat, {BoxInt(self->left()), BoxInt(self->right()), BoxInt(self->top()), BoxInt(self->bottom())});
}

// ---- GUIStyleState ----

void VornaEngine_GUIStyleState_ctor(StyleState* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->Init();
}
void VornaEngine_GUIStyleState_ctor_VornaEngine_GUIStyle_IntPtr(StyleState* self, Style* style_, intptr_t source_,
                                                                const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->ownerStyle = style_;
    self->handle = source_;
    self->RefreshBackground();
}
void VornaEngine_GUIStyleState_Finalize(StyleState* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self,
                         [](StyleState* owner)
                         {
                             if (owner->ownerStyle == nullptr)
                                 owner->Cleanup();
                         });
}
void VornaEngine_GUIStyleState_RefreshBackground(StyleState* self, const ZentuMethod*)
{
    self->cachedBackground = self->GetBackgroundInternal();
}
void VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(StyleState* self, VornaEngine::Texture2D* value_,
                                                                    const ZentuMethod*)
{
    self->SetBackgroundInternal(value_);
    self->cachedBackground = value_;
}
void VornaEngine_GUIStyleState_set_textColor_VornaEngine_Color(StyleState* self, VornaEngine::Color value_,
                                                               const ZentuMethod*)
{
    self->INTERNAL_set_textColor(&value_);
}

// ---- GUIStyle ----

void VornaEngine_GUIStyle_ctor(Style* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->Init();
}
void VornaEngine_GUIStyle_Finalize(Style* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](Style* owner) { owner->Cleanup(); });
}
void VornaEngine_GUIStyle_set_contentOffset_VornaEngine_Vector2(Style* self, VornaEngine::Vector2 value_,
                                                                const ZentuMethod*)
{
    self->INTERNAL_set_contentOffset(&value_);
}
StyleState* VornaEngine_GUIStyle_get_normal(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_Normal, 0);
}
StyleState* VornaEngine_GUIStyle_get_hover(Style* self, const ZentuMethod*)
{
    return StateWrapper(self, self->m_Hover, 1);
}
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
Offset* VornaEngine_GUIStyle_get_border(Style* self, const ZentuMethod*)
{
    return OffsetWrapper(self, self->m_Border, 0);
}
Offset* VornaEngine_GUIStyle_get_margin(Style* self, const ZentuMethod*)
{
    return OffsetWrapper(self, self->m_Margin, 1);
}
Offset* VornaEngine_GUIStyle_get_padding(Style* self, const ZentuMethod*)
{
    return OffsetWrapper(self, self->m_Padding, 2);
}
float VornaEngine_GUIStyle_get_lineHeight(Style* self, const ZentuMethod*)
{
    return RoundHalfToEven(VornaEngine::GUIStyle::Internal_GetLineHeight(zentu::gen::NotNull(self)->handle));
}
bool VornaEngine_GUIStyle_get_heightDependsOnWidth(Style* self, const ZentuMethod*)
{
    return self->fixedHeight() == 0.0f && self->wordWrap() && self->imagePosition() != 2;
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
    self->cachedFont = self->GetFontInternal();
    StyleState** const states[] = {&self->m_Normal,   &self->m_Hover,   &self->m_Active,   &self->m_Focused,
                                   &self->m_OnNormal, &self->m_OnHover, &self->m_OnActive, &self->m_OnFocused};
    for (int32_t index = 0; index < 8; ++index)
        StateWrapper(self, *states[index], index)->RefreshBackground();
}
ManagedString* VornaEngine_GUIStyle_ToString(Style* self, const ZentuMethod*)
{
    return engine::FormatBoxed(kStyleFormat, {reinterpret_cast<zentu::vm::ManagedObject*>(self->name())});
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
Content* VornaEngine_GUIContent_Temp_VornaEngine_Texture(VornaEngine::Texture* i_, const ZentuMethod*)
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

void VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(
    Style* self, VornaEngine::Rect position_, Content* content_, int32_t controlID_, bool on_, const ZentuMethod*)
{
    VornaEngine::GUIStyle::INTERNAL_CALL_Internal_Draw2(self->handle, &position_, content_, controlID_, on_);
}
void VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Boolean_Boolean_Boolean_Boolean(
    Style* self, VornaEngine::Rect position_, Content* content_, bool isHover_, bool isActive_, bool on_,
    bool hasKeyboardFocus_, const ZentuMethod*)
{
    VornaEngine::GUIStyle::INTERNAL_CALL_Internal_Draw(self->handle, &position_, content_, isHover_, isActive_, on_,
                                                       hasKeyboardFocus_);
}
VornaEngine::Vector2 VornaEngine_GUIStyle_GetCursorPixelPosition_VornaEngine_Rect_VornaEngine_GUIContent_Int32(
    Style* self, VornaEngine::Rect position_, Content* content_, int32_t cursorStringIndex_, const ZentuMethod*)
{
    VornaEngine::Vector2 position{};
    VornaEngine::GUIStyle::Internal_GetCursorPixelPosition(self->handle, position_, content_, cursorStringIndex_,
                                                           &position);
    return position;
}
VornaEngine::Vector2 VornaEngine_GUIStyle_CalcSize_VornaEngine_GUIContent(Style* self, Content* content_,
                                                                          const ZentuMethod*)
{
    VornaEngine::Vector2 size{};
    VornaEngine::GUIStyle::Internal_CalcSize(self->handle, content_, &size);
    return size;
}
float VornaEngine_GUIStyle_CalcHeight_VornaEngine_GUIContent_Single(Style* self, Content* content_, float width_,
                                                                    const ZentuMethod*)
{
    return VornaEngine::GUIStyle::Internal_CalcHeight(self->handle, content_, width_);
}
void VornaEngine_GUIStyle_CalcMinMaxWidth_VornaEngine_GUIContent_SingleRef_SingleRef(Style* self, Content* content_,
                                                                                     float* minWidth_, float* maxWidth_,
                                                                                     const ZentuMethod*)
{
    VornaEngine::GUIStyle::Internal_CalcMinMaxWidth(self->handle, content_, minWidth_, maxWidth_);
}
