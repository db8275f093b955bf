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
using State = VornaEngine::TextEditState;
using Rect = VornaEngine::Rect;
using Vector2 = VornaEngine::Vector2;
using Style = VornaEngine::GUIStyle;
using Content = VornaEngine::GUIContent;

namespace textedit
{
int32_t Length(ManagedString* text) { return text != nullptr ? text->length : 0; }
ManagedString* TextOf(State* self) { return self->content->text(); }
void SetText(State* self, ManagedString* text) { self->content->set_text(text); }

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
    return reinterpret_cast<State*>(
        VornaEngine::GUIUtility::GetStateObject(gui::TypeOf(zentu::gen::kType_VornaEngine_TextEditState), id));
}

float Side(VornaEngine::RectOffset* offset, int which)
{
    switch (which)
    {
    case 0:
        return static_cast<float>(offset->left());
    case 1:
        return static_cast<float>(offset->top());
    default:
        return static_cast<float>(offset->bottom());
    }
}
} // namespace textedit

using namespace textedit;

void VornaEngine_TextEditState_ctor(State* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->content = New_VornaEngine_GUIContent();
    self->style = VornaEngine::GUIStyle::none();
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
        self->SelectAll();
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
    self->ClearCursorColumn();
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
    self->ClearCursorColumn();
    return true;
}

void VornaEngine_TextEditState_ReplaceSelection_String(State* self, ManagedString* replace_, const ZentuMethod*)
{
    self->DeleteSelection();
    ManagedString* text = TextOf(self);
    const int32_t length = Length(text);
    const int32_t at = std::clamp(self->cursorIndex, 0, length);
    const int32_t inserted = Length(replace_);
    SetText(self, Join({{text, 0, at}, {replace_, 0, inserted}, {text, at, length - at}}));
    self->cursorIndex = self->selectIndex = at + inserted;
    self->ClearCursorColumn();
    self->UpdateScrollOffset();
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
    VornaEngine::GUIUtility::set_systemCopyBuffer(Join({{text, low, high - low}}));
}

bool VornaEngine_TextEditState_Paste(State* self, const ZentuMethod*)
{
    ManagedString* pasted = VornaEngine::GUIUtility::systemCopyBuffer();
    if (Length(pasted) == 0)
        return false;
    self->ReplaceSelection(pasted);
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
    const int32_t keyboard = VornaEngine::GUIUtility::keyboardControl();
    if (self->hasFocus && self->controlId != keyboard)
        self->OnLostFocus();
    if (!self->hasFocus && self->controlId == keyboard)
        self->OnFocus();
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
    self->cursorPixelPosition = style->GetCursorPixelPosition(Rect{0.0f, 0.0f, position.m_Width, position.m_Height},
                                                              self->content, self->cursorIndex);
    VornaEngine::RectOffset* padding = style->padding();
    const Rect inner = padding->Remove(position);
    const float width = style->CalcSize(self->content).x;
    const float height = style->CalcHeight(self->content, position.m_Width);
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
    const float lineHeight = style->lineHeight();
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
    self->UpdateScrollOffset();
    self->textHeightChanged = false;
}

// ---- The text field ----

ManagedString* VornaEngine_GUI_TextField_VornaEngine_Rect_String(Rect position_, ManagedString* text_,
                                                                 const ZentuMethod*)
{
    return Call_VornaEngine_GUI_TextField_VornaEngine_Rect_String_Int32_VornaEngine_GUIStyle(
        position_, text_, -1, VornaEngine::GUI::skin()->textField());
}

ManagedString* VornaEngine_GUI_TextField_VornaEngine_Rect_String_Int32_VornaEngine_GUIStyle(
    Rect position_, ManagedString* text_, int32_t maxLength_, Style* style_, const ZentuMethod*)
{
    Content* content = Call_VornaEngine_GUIContent_Temp_String(text_);
    const int32_t id =
        Call_VornaEngine_GUIUtility_GetControlID_Int32_VornaEngine_FocusType_VornaEngine_Rect(0, 1, position_);
    VornaEngine::GUI::DoTextField(position_, id, content, false, maxLength_, style_, nullptr, 0);
    return content->text();
}

void VornaEngine_GUI_DoTextField_VornaEngine_Rect_Int32_VornaEngine_GUIContent_Boolean_Int32_VornaEngine_GUIStyle_String_Char(
    Rect position_, int32_t id_, Content* content_, bool multiline_, int32_t maxLength_, Style* style_,
    ManagedString* secureText_, char16_t maskChar_, const ZentuMethod*)
{
    Content* content = zentu::gen::NotNull(content_);
    if (maxLength_ >= 0)
        content->set_text(Cut(content->text(), maxLength_));
    VornaEngine::GUIUtility::CheckOnGUI();
    State* state = StateOf(id_);
    SetText(state, content->text());
    state->SaveBackup();
    state->position = position_;
    state->style = style_;
    state->multiline = multiline_;
    state->controlId = id_;
    state->SyncFocusAndClamp();
    VornaEngine::Event* event = zentu::gen::NotNull(VornaEngine::Event::current());
    const int32_t type = event->type();
    if (id_ == VornaEngine::GUIUtility::keyboardControl() && type != gui::kLayout)
        state->UpdateScrollOffsetIfNeeded();

    auto* statics = Statics_VornaEngine_GUI();
    if (type == gui::kMouseDown && gui::Contains(position_, event->mousePosition()))
    {
        VornaEngine::GUIUtility::set_hotControl(id_);
        if (statics->touchTextFieldId != -1 && statics->touchTextFieldId != id_)
            StateOf(statics->touchTextFieldId)->onScreenKeyboard = nullptr;
        statics->touchTextFieldId = id_;
        if (VornaEngine::GUIUtility::keyboardControl() != id_)
            VornaEngine::GUIUtility::set_keyboardControl(id_);
        state->onScreenKeyboard =
            Call_VornaEngine_TouchScreenKeyboard_Open_String_VornaEngine_TouchScreenKeyboardType_Boolean_Boolean_Boolean(
                secureText_ != nullptr ? secureText_ : content->text(), 0, true, multiline_, secureText_ != nullptr);
        event->Use();
    }
    else if (type == gui::kRepaint)
    {
        if (VornaEngine::TouchScreenKeyboard* keyboard = state->onScreenKeyboard)
        {
            ManagedString* typed = keyboard->text();
            Call_VornaEngine_GUIContent_set_text_String(content, maxLength_ >= 0 ? Cut(typed, maxLength_) : typed);
            if (keyboard->done())
            {
                state->onScreenKeyboard = nullptr;
                VornaEngine::GUI::set_changed(true);
            }
        }
        ManagedString* real = content->text();
        if (secureText_ != nullptr)
            content->set_text(Mask(Length(real), maskChar_));
        Call_VornaEngine_GUIStyle_Draw_VornaEngine_Rect_VornaEngine_GUIContent_Int32_Boolean(
            zentu::gen::NotNull(style_), position_, content, id_, false);
        content->set_text(real);
    }
}
