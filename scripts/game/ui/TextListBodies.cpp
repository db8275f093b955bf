// Game.TextList: a scrolling history of paragraphs (chat lines, logs) shown in one label, each paragraph
// wrapped to the label's width, the window of lines picked by a scroll position that the wheel or a drag
// moves, or a bound progress bar or scroll bar sets (the scroll bar's handle shows the visible share).
//
// Rules kept: a text list with a `scrollBar` hands `scrollValue` to the bar and follows the bar's change list
// (`OnScrollBar`); the bar's handle shows the visible share of the lines.
#include <string>

#include "scripts/game/ui/ScrollSupport.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace text_list_bodies
{
using TextListWidget = Game_TextList_t;
using Para = Game_TextList_Paragraph_t;
using Label = Game_UILabel_t;
using ParaList = System_Collections_Generic_List_1_Game_TextList_Paragraph_t;

int32_t ParaCount(ParaList* l)
{
    return l != nullptr ? Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Count(l) : 0;
}
Para* ParaAt(ParaList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Item_Int32(l, i);
}
Label* LabelOf(TextListWidget* self) { return Alive(self->textLabel) ? self->textLabel : nullptr; }

// The text split at each newline into an array of texts.
ManagedArray* SplitLines(ManagedString* text)
{
    const int32_t n = text != nullptr ? text->length : 0;
    int32_t count = 1;
    for (int32_t i = 0; i < n; ++i)
        count += text->chars[i] == u'\n' ? 1 : 0;
    ManagedArray* out = NewArray(zentu::gen::kType_System_String, count);
    int32_t start = 0, k = 0;
    for (int32_t i = 0; i <= n; ++i)
    {
        if (i == n || text->chars[i] == u'\n')
        {
            At<ManagedString*>(out, k++) =
                Call_System_String_Substring_Int32_Int32(reinterpret_cast<System_String_t*>(text), start, i - start);
            start = i + 1;
        }
    }
    return out;
}
ManagedString* FromUtf16(const std::u16string& s)
{
    ManagedString* out = zentu::vm::ZentuStringNewSize(int32_t(s.size()));
    for (size_t i = 0; i < s.size(); ++i)
        out->chars[i] = s[i];
    return out;
}
} // namespace text_list_bodies

using namespace text_list_bodies;

void Game_TextList_Paragraph_ctor(Para* self, const ZentuMethod*)
{
    Call_System_Object_ctor(reinterpret_cast<System_Object_t*>(self));
}
void Game_TextList_ctor(TextListWidget* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->paragraphHistory = 50;
    self->paragraphs = New_System_Collections_Generic_List_1_Game_TextList_Paragraph();
}
bool Game_TextList_get_isValid(TextListWidget* self, const ZentuMethod*)
{
    Label* l = LabelOf(self);
    if (l == nullptr)
        return false;
    return Alive(Call_Game_UILabel_get_bitmapFont(l)) || Alive(Call_Game_UILabel_get_engineFont(l));
}
float Game_TextList_get_scrollValue(TextListWidget* self, const ZentuMethod*) { return self->scrollPosition; }
void Game_TextList_set_scrollValue_Single(TextListWidget* self, float value, const ZentuMethod*)
{
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    if (!Call_Game_TextList_get_isValid(self) || value == self->scrollPosition)
        return;
    // A bound bar takes the value; its change list comes back through OnScrollBar.
    if (Alive(self->scrollBar))
    {
        Call_Game_ProgressBar_set_value_Single(self->scrollBar, value);
        return;
    }
    self->scrollPosition = value;
    Call_Game_TextList_UpdateVisibleText(self);
}
void Game_TextList_OnScrollBar(TextListWidget* self, const ZentuMethod*)
{
    ProgressBar* current = Statics_Game_ProgressBar()->current;
    self->scrollPosition = Call_Game_ProgressBar_get_value(zentu::gen::NotNull(current));
    Call_Game_TextList_UpdateVisibleText(self);
}
float Game_TextList_get_lineHeight(TextListWidget* self, const ZentuMethod*)
{
    Label* l = LabelOf(self);
    return l != nullptr ? float(Call_Game_UILabel_get_fontSize(l) + Call_Game_UILabel_get_spacingY(l)) : 20.0f;
}
int32_t Game_TextList_get_scrollHeight(TextListWidget* self, const ZentuMethod*)
{
    if (!Call_Game_TextList_get_isValid(self))
        return 0;
    const int32_t visible = FloorToInt(float(self->textLabel->heightField) / Call_Game_TextList_get_lineHeight(self));
    return std::max(0, self->totalLines - visible);
}
void Game_TextList_Add_String(TextListWidget* self, ManagedString* text, const ZentuMethod*)
{
    Para* p;
    if (ParaCount(self->paragraphs) < self->paragraphHistory)
        p = New_Game_TextList_Paragraph();
    else
    {
        p = ParaAt(self->paragraphs, 0);
        Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_RemoveAt_Int32(self->paragraphs, 0);
    }
    p->text = text;
    Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_Add_T(self->paragraphs, p);
    Call_Game_TextList_Rebuild(self);
}
void Game_TextList_Clear(TextListWidget* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_Clear(self->paragraphs);
    Call_Game_TextList_UpdateVisibleText(self);
}
void Game_TextList_Rebuild(TextListWidget* self, const ZentuMethod*)
{
    if (!Call_Game_TextList_get_isValid(self))
        return;
    Call_Game_UILabel_ConfigureTextEngine(self->textLabel);
    Statics_Game_MivuText()->boxHeight = 1000000;
    self->totalLines = 0;
    bool all = true;
    const int32_t n = ParaCount(self->paragraphs);
    for (int32_t i = 0; i < n; ++i)
    {
        Para* p = ParaAt(self->paragraphs, i);
        ManagedString* wrapped = nullptr;
        if (!Call_Game_MivuText_WrapToBox_String_StringRef(p->text, &wrapped))
        {
            self->totalLines = 0;
            all = false;
            break;
        }
        p->lines = SplitLines(wrapped);
        self->totalLines += Length(p->lines);
    }
    if (all)
    {
        int32_t sum = 0;
        for (int32_t i = 0; i < n; ++i)
        {
            Para* p = ParaAt(self->paragraphs, i);
            sum += p->lines != nullptr ? Length(p->lines) : 0;
        }
        self->totalLines = sum;
    }
    if (ScrollBar* bar = Alive(self->scrollBar) ? As<ScrollBar>(self->scrollBar) : nullptr)
        Call_Game_ScrollBar_set_handleSize_Single(bar, self->totalLines == 0
                                                           ? 1.0f
                                                           : 1.0f - float(Call_Game_TextList_get_scrollHeight(self)) /
                                                                        float(self->totalLines));
    Call_Game_TextList_UpdateVisibleText(self);
}
void Game_TextList_UpdateVisibleText(TextListWidget* self, const ZentuMethod*)
{
    if (!Call_Game_TextList_get_isValid(self))
        return;
    Label* label = self->textLabel;
    if (self->totalLines == 0)
    {
        Call_Game_UILabel_set_text_String(label, tween::NewText(""));
        return;
    }
    int32_t maxLines = FloorToInt(float(label->heightField) / Call_Game_TextList_get_lineHeight(self));
    int32_t skip = std::max(0, RoundToInt(self->scrollPosition * float(std::max(0, self->totalLines - maxLines))));
    std::u16string built;
    ManagedString* separator = UI_TEXT(TextList_LineSeparator);
    const int32_t n = ParaCount(self->paragraphs);
    for (int32_t i = 0; i < n && maxLines > 0; ++i)
    {
        Para* p = ParaAt(self->paragraphs, i);
        const int32_t lines = p->lines != nullptr ? Length(p->lines) : 0;
        for (int32_t k = 0; k < lines && maxLines > 0; ++k)
        {
            if (skip > 0)
            {
                --skip;
                continue;
            }
            if (!built.empty())
                built.append(separator->chars, size_t(separator->length));
            ManagedString* line = At<ManagedString*>(p->lines, k);
            if (line != nullptr)
                built.append(line->chars, size_t(line->length));
            --maxLines;
        }
    }
    Call_Game_UILabel_set_text_String(label, FromUtf16(built));
}
void Game_TextList_OnScroll_Single(TextListWidget* self, float delta, const ZentuMethod*)
{
    const int32_t h = Call_Game_TextList_get_scrollHeight(self);
    if (h != 0)
        Call_Game_TextList_set_scrollValue_Single(self, self->scrollPosition -
                                                            delta * Call_Game_TextList_get_lineHeight(self) / float(h));
}
void Game_TextList_OnDrag_VornaEngine_Vector2(TextListWidget* self, V2 delta, const ZentuMethod*)
{
    const int32_t h = Call_Game_TextList_get_scrollHeight(self);
    if (h != 0)
        Call_Game_TextList_set_scrollValue_Single(
            self, self->scrollPosition + delta.y / Call_Game_TextList_get_lineHeight(self) / float(h));
}
void Game_TextList_Start(TextListWidget* self, const ZentuMethod*)
{
    if (!Alive(self->textLabel))
        self->textLabel = ComponentInChildren<Label>(reinterpret_cast<VornaEngine_Component_t*>(self));
    if (Alive(self->scrollBar))
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
            self->scrollBar->onChange, HandlerOver(self, zentu::gen::kToken_Game_TextList_OnScrollBar));
    Label* label = LabelOf(self);
    if (label == nullptr)
        return;
    Call_Game_UILabel_set_overflowMethod_Game_UILabel_Overflow(label, 1);
    if (self->style == 1)
    {
        Call_Game_Widget_set_pivot_Game_Widget_Pivot(label, 6);
        Call_Game_TextList_set_scrollValue_Single(self, 1.0f);
    }
    else
    {
        Call_Game_Widget_set_pivot_Game_Widget_Pivot(label, 0);
        Call_Game_TextList_set_scrollValue_Single(self, 0.0f);
    }
}
void Game_TextList_Update(TextListWidget* self, const ZentuMethod*)
{
    if (!Call_Game_TextList_get_isValid(self))
        return;
    Label* label = self->textLabel;
    if (label->widthField != self->lastWidth || label->heightField != self->lastHeight)
    {
        self->lastWidth = label->widthField;
        self->lastHeight = label->heightField;
        Call_Game_TextList_Rebuild(self);
    }
}
