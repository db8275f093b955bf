// TextEditState (selection, deletion, replacement, copy and paste, focus and the scroll offset of one
// field) and the GUI's text field, which hands its text to the on-screen keyboard and takes the keyboard's
// text back in every repaint.
//
// Rules kept: `TextEditState.Copy` and `DeleteSelection` cut indices to the text instead of failing.
#include <algorithm>
#include <cstring>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/IMGUI/GUISupport.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using State = VornaEngine_TextEditState_t;
using Rect = VornaEngine_Rect_t;
using Vector2 = VornaEngine_Vector2_t;
using Style = VornaEngine_GUIStyle_t;
using Content = VornaEngine_GUIContent_t;

namespace textedit
{
int32_t Length(ManagedString* text) { return text != nullptr ? text->length : 0; }
ManagedString* TextOf(State* self) { return Call_VornaEngine_GUIContent_get_text(zentu::gen::NotNull(self->content)); }
void SetText(State* self, ManagedString* text) { Call_VornaEngine_GUIContent_set_text_String(zentu::gen::NotNull(self->content), text); }

// A new text of the pieces [start, start + count) of each part, in order.
struct Piece
{
    ManagedString* text;
    int32_t start, count;
};
ManagedString* Join(std::initializer_list<Piece> pieces)
{
    int32_t total = 0;
    for (const Piece& p : pieces)
        total += p.count;
    ManagedString* out = zentu::vm::ZentuStringNewSize(total);
    int32_t at = 0;
    for (const Piece& p : pieces)
    {
        if (p.count > 0)
            std::memcpy(out->chars + at, p.text->chars + p.start, sizeof(char16_t) * static_cast<size_t>(p.count));
        at += p.count;
    }
    return out;
}
ManagedString* Cut(ManagedString* text, int32_t length)
{
    return Length(text) > length ? Join({{text, 0, length}}) : text;
}
// The empty text padded with the mask character to `length` units.
ManagedString* Mask(int32_t length, char16_t mask)
{
    ManagedString* out = zentu::vm::ZentuStringNewSize(length);
    for (int32_t i = 0; i < length; ++i)
        out->chars[i] = mask;
    return out;
}

State* StateOf(int32_t id)
{
    return reinterpret_cast<State*>(Call_VornaEngine_GUIUtility_GetStateObject_System_Type_Int32(
        gui::TypeOf(zentu::gen::kType_VornaEngine_TextEditState), id));
}

float Side(VornaEngine_RectOffset_t* offset, int which)
{
    switch (which)
    {
    case 0:
        return static_cast<float>(Call_VornaEngine_RectOffset_get_left(offset));
    case 1:
        return static_cast<float>(Call_VornaEngine_RectOffset_get_top(offset));
    default:
        return static_cast<float>(Call_VornaEngine_RectOffset_get_bottom(offset));
    }
}
} // namespace textedit

using namespace textedit;

void VornaEngine_TextEditState_ctor(State* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->content = New_VornaEngine_GUIContent();
    self->style = Call_VornaEngine_GUIStyle_get_none();
    self->scrollOffset = Vector2{0.0f, 0.0f};
    self->altCursorIndex = -1;
}

void VornaEngine_TextEditState_ClearCursorColumn(State* self, const ZentuMethod*)
{
    self->cursorColumnKnown = false;
    self->altCursorIndex = -1;
}

void VornaEngine_TextEditState_OnFocus(State* self, const ZentuMethod*)
{
    if (self->multiline)
        self->cursorIndex = self->selectIndex = 0;
    else
        Call_VornaEngine_TextEditState_SelectAll(self);
    self->hasFocus = true;
}

void VornaEngine_TextEditState_OnLostFocus(State* self, const ZentuMethod*)
{
    self->hasFocus = false;
    self->scrollOffset = Vector2{0.0f, 0.0f};
}

void VornaEngine_TextEditState_SelectAll(State* self, const ZentuMethod*)
{
    self->cursorIndex = 0;
    self->selectIndex = Length(TextOf(self));
    Call_VornaEngine_TextEditState_ClearCursorColumn(self);
}

bool VornaEngine_TextEditState_DeleteSelection(State* self, const ZentuMethod*)
{
    ManagedString* text = TextOf(self);
    const int32_t length = Length(text);
    self->cursorIndex = std::min(self->cursorIndex, length);
    self->selectIndex = std::min(self->selectIndex, length);
    if (self->cursorIndex == self->selectIndex)
        return false;
    // Negative indices count as 0, as every other index here is kept inside the text.
    const int32_t low = std::max(std::min(self->cursorIndex, self->selectIndex), 0);
    const int32_t high = std::max(std::max(self->cursorIndex, self->selectIndex), 0);
    SetText(self, Join({{text, 0, low}, {text, high, length - high}}));
    self->cursorIndex = self->selectIndex = low;
    Call_VornaEngine_TextEditState_ClearCursorColumn(self);
    return true;
}

void VornaEngine_TextEditState_ReplaceSelection_String(State* self, ManagedString* replace_, const ZentuMethod*)
{
    Call_VornaEngine_TextEditState_DeleteSelection(self);
    ManagedString* text = TextOf(self);
    const int32_t length = Length(text);
    const int32_t at = std::clamp(self->cursorIndex, 0, length);
    const int32_t inserted = Length(replace_);
    SetText(self, Join({{text, 0, at}, {replace_, 0, inserted}, {text, at, length - at}}));
    self->cursorIndex = self->selectIndex = at + inserted;
    Call_VornaEngine_TextEditState_ClearCursorColumn(self);
    Call_VornaEngine_TextEditState_UpdateScrollOffset(self);
    self->textHeightChanged = true;
}

void VornaEngine_TextEditState_Copy(State* self, const ZentuMethod*)
{
    if (self->cursorIndex == self->selectIndex || self->isPassword)
        return;
    ManagedString* text = TextOf(self);
    const int32_t length = Length(text);
    // Indices past the text copy what is there rather than fail.
    const int32_t low = std::clamp(std::min(self->cursorIndex, self->selectIndex), 0, length);
    const int32_t high = std::clamp(std::max(self->cursorIndex, self->selectIndex), 0, length);
    Call_VornaEngine_GUIUtility_set_systemCopyBuffer_String(Join({{text, low, high - low}}));
}

bool VornaEngine_TextEditState_Paste(State* self, const ZentuMethod*)
{
    ManagedString* pasted = Call_VornaEngine_GUIUtility_get_systemCopyBuffer();
    if (Length(pasted) == 0)
        return false;
    Call_VornaEngine_TextEditState_ReplaceSelection_String(self, pasted);
    return true;
}

void VornaEngine_TextEditState_SaveBackup(State* self, const ZentuMethod*)
{
    self->backupText = TextOf(self);
    self->backupCursor = self->cursorIndex;
    self->backupSelect = self->selectIndex;
}

void VornaEngine_TextEditState_SyncFocusAndClamp(State* self, const ZentuMethod*)
{
    const int32_t keyboard = Call_VornaEngine_GUIUtility_get_keyboardControl();
    if (self->hasFocus && self->controlId != keyboard)
        Call_VornaEngine_TextEditState_OnLostFocus(self);
    if (!self->hasFocus && self->controlId == keyboard)
        Call_VornaEngine_TextEditState_OnFocus(self);
    const int32_t length = Length(TextOf(self));
    self->cursorIndex = std::clamp(self->cursorIndex, 0, length);
    self->selectIndex = std::clamp(self->selectIndex, 0, length);
    if (self->altCursorIndex > length)
        self->altCursorIndex = length;
}

void VornaEngine_TextEditState_UpdateScrollOffset(State* self, const ZentuMethod*)
{
    Style* style = zentu::gen::NotNull(self->style);
    const Rect& position = self->position;
    self->cursorPixelPosition = Call_VornaEngine_GUIStyle_GetCursorPixelPosition_VornaEngine_Rect_VornaEngine_GUIContent_Int32(
        style, Rect{0.0f, 0.0f, position.m_Width, position.m_Height}, self->content, self->cursorIndex);
    VornaEngine_RectOffset_t* padding = Call_VornaEngine_GUIStyle_get_padding(style);
    const Rect inner = Call_VornaEngine_RectOffset_Remove_VornaEngine_Rect(padding, position);
    const float width = Call_VornaEngine_GUIStyle_CalcSize_VornaEngine_GUIContent(style, self->content).x;
    const float height = Call_VornaEngine_GUIStyle_CalcHeight_VornaEngine_GUIContent_Single(style, self->content, position.m_Width);
    const Vector2 cursor = self->cursorPixelPosition;
    Vector2& offset = self->scrollOffset;
    const float padLeft = Side(padding, 0), padTop = Side(padding, 1), padBottom = Side(padding, 2);
    if (width < position.m_Width)
        offset.x = 0.0f;
    else
    {
        if (cursor.x + 1.0f > offset.x + inner.m_Width)
            offset.x = cursor.x - inner.m_Width;
        if (cursor.x < offset.x + padLeft)
            offset.x = cursor.x - padLeft;
    }
    if (height < inner.m_Height)
    {
        offset.y = 0.0f;
        return;
    }
    const float lineHeight = Call_VornaEngine_GUIStyle_get_lineHeight(style);
    if (cursor.y + lineHeight > offset.y + inner.m_Height + padTop)
        offset.y = cursor.y - inner.m_Height - padTop + lineHeight;
    if (cursor.y < offset.y + padTop)
        offset.y = cursor.y - padTop;
    if (offset.y > 0.0f && inner.m_Height > height - offset.y)
        offset.y = height - inner.m_Height - padTop - padBottom;
    offset.y = std::max(offset.y, 0.0f);
}

void VornaEngine_TextEditState_UpdateScrollOffsetIfNeeded(State* self, const ZentuMethod*)
{
    if (!self->textHeightChanged)
        return;
    Call_VornaEngine_TextEditState_UpdateScrollOffset(self);
    self->textHeightChanged = false;
}

// ---- The text field ----

ManagedString* VornaEngine_GUI_TextField_VornaEngine_Rect_String(Rect position_, ManagedString* text_, const ZentuMethod*)
{
    return Call_VornaEngine_GUI_TextField_VornaEngine_Rect_String_Int32_VornaEngine_GUIStyle(
        position_, text_, -1, Call_VornaEngine_GUISkin_get_textField(zentu::gen::NotNull(Call_VornaEngine_GUI_get_skin())));
}

ManagedString* VornaEngine_GUI_TextField_VornaEngine_Rect_String_Int32_VornaEngine_GUIStyle(Rect position_, ManagedString* text_,
                                                                                          int32_t maxLength_, Style* style_,
                                                                                          const ZentuMethod*)
{
    Content* content = Call_VornaEngine_GUIContent_Temp_String(text_);
    const int32_t id = Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(0, 1, position_);
    Call_VornaEngine_GUI_DoTextField_VornaEngine_Rect_Int32_VornaEngine_GUIContent_Boolean_Int32_VornaEngine_GUIStyle_String_Char(
        position_, id, content, false, maxLength_, style_, nullptr, 0);
    return Call_VornaEngine_GUIContent_get_text(content);
}

void VornaEngine_GUI_DoTextField_VornaEngine_Rect_Int32_VornaEngine_GUIContent_Boolean_Int32_VornaEngine_GUIStyle_String_Char(
    Rect position_, int32_t id_, Content* content_, bool multiline_, int32_t maxLength_, Style* style_, ManagedString* secureText_,
    char16_t maskChar_, const ZentuMethod*)
{
    Content* content = zentu::gen::NotNull(content_);
    if (maxLength_ >= 0)
        Call_VornaEngine_GUIContent_set_text_String(content, Cut(Call_VornaEngine_GUIContent_get_text(content), maxLength_));
    Call_VornaEngine_GUIUtility_CheckOnGUI();
    State* state = StateOf(id_);
    SetText(state, Call_VornaEngine_GUIContent_get_text(content));
    Call_VornaEngine_TextEditState_SaveBackup(state);
    state->position = position_;
    state->style = style_;
    state->multiline = multiline_;
    state->controlId = id_;
    Call_VornaEngine_TextEditState_SyncFocusAndClamp(state);
    VornaEngine_Event_t* event = zentu::gen::NotNull(Call_VornaEngine_Event_get_current());
    const int32_t type = Call_VornaEngine_Event_get_type(event);
    if (id_ == Call_VornaEngine_GUIUtility_get_keyboardControl() && type != gui::kLayout)
        Call_VornaEngine_TextEditState_UpdateScrollOffsetIfNeeded(state);

    auto* statics = Statics_VornaEngine_GUI();
    if (type == gui::kMouseDown && gui::Contains(position_, Call_VornaEngine_Event_get_mousePosition(event)))
    {
        Call_VornaEngine_GUIUtility_set_hotControl_Int32(id_);
        if (statics->touchTextFieldId != -1 && statics->touchTextFieldId != id_)
            StateOf(statics->touchTextFieldId)->onScreenKeyboard = nullptr;
        statics->touchTextFieldId = id_;
        if (Call_VornaEngine_GUIUtility_get_keyboardControl() != id_)
            Call_VornaEngine_GUIUtility_set_keyboardControl_Int32(id_);
        state->onScreenKeyboard = Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean(
            secureText_ != nullptr ? secureText_ : Call_VornaEngine_GUIContent_get_text(content), 0, true, multiline_,
            secureText_ != nullptr);
        Call_VornaEngine_Event_Use(event);
    }
    else if (type == gui::kRepaint)
    {
        if (VornaEngine_TouchScreenKeyboard_t* keyboard = state->onScreenKeyboard)
        {
            ManagedString* typed = Call_VornaEngine_TouchScreenKeyboard_get_text(keyboard);
            Call_VornaEngine_GUIContent_set_text_String(content, maxLength_ >= 0 ? Cut(typed, maxLength_) : typed);
            if (Call_VornaEngine_TouchScreenKeyboard_get_done(keyboard))
            {
                state->onScreenKeyboard = nullptr;
                Call_VornaEngine_GUI_set_changed_Boolean(true);
            }
        }
        ManagedString* real = Call_VornaEngine_GUIContent_get_text(content);
        if (secureText_ != nullptr)
            Call_VornaEngine_GUIContent_set_text_String(content, Mask(Length(real), maskChar_));
        Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(zentu::gen::NotNull(style_), position_,
                                                                                            content, id_, false);
        Call_VornaEngine_GUIContent_set_text_String(content, real);
    }
}
