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
using TextListWidget = Game::TextList;
using Para = Game_TextList_Paragraph_t;
using Label = Game::UILabel;
using ParaList = System_Collections_Generic_List_1_Game_TextList_Paragraph_t;

// A null list counts as empty, so loops over it simply do not run.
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
    // There is one entry more than there are newlines: a text with two newlines in a row between a
    // and b gives a, an empty text and b.
    ManagedArray* out = NewArray(zentu::gen::kType_System_String, count);
    int32_t start = 0, k = 0;
    for (int32_t i = 0; i <= n; ++i)
    {
        // The end test comes first, so the character at index n is never read; it also closes the
        // last line, which has no newline after it.
        if (i == n || text->chars[i] == u'\n')
        {
            At<ManagedString*>(out, k++) = reinterpret_cast<System::String*>(text)->Substring(start, i - start);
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

void Game_TextList_Paragraph_ctor(Para* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_TextList_ctor(TextListWidget* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->paragraphHistory = 50;
    self->paragraphs = New_System_Collections_Generic_List_1_Game_TextList_Paragraph();
}
// The other methods use textLabel directly once this has returned true, so it must keep covering
// the label as well as its font.
bool Game_TextList_get_isValid(TextListWidget* self, const ZentuMethod*)
{
    Label* l = LabelOf(self);
    if (l == nullptr)
        return false;
    return Alive(l->bitmapFont()) || Alive(l->engineFont());
}
float Game_TextList_get_scrollValue(TextListWidget* self, const ZentuMethod*) { return self->scrollPosition; }
void Game_TextList_set_scrollValue_Single(TextListWidget* self, float value, const ZentuMethod*)
{
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // Comparing after the clamp means that scrolling further past either end does no work: at
    // position 1, a value of 1.2 becomes 1 and returns here.
    if (!self->isValid() || value == self->scrollPosition)
        return;
    // A bound bar takes the value; its change list comes back through OnScrollBar.
    if (Alive(self->scrollBar))
    {
        // scrollPosition is deliberately not written on this path; OnScrollBar stores it.
        self->scrollBar->set_value(value);
        return;
    }
    self->scrollPosition = value;
    self->UpdateVisibleText();
}
void Game_TextList_OnScrollBar(TextListWidget* self, const ZentuMethod*)
{
    // The bar comes from the shared `current` field, so this must run while a bar is current. The
    // position is written directly, because the setter would hand the value back to the bar.
    ProgressBar* current = Statics_Game_ProgressBar()->current;
    self->scrollPosition = current->value();
    self->UpdateVisibleText();
}
float Game_TextList_get_lineHeight(TextListWidget* self, const ZentuMethod*)
{
    Label* l = LabelOf(self);
    // The fallback of 20 keeps the divisions by line height away from zero when there is no label.
    return l != nullptr ? float(l->fontSize() + l->spacingY()) : 20.0f;
}
// Counts the lines that do not fit, not pixels: a label 100 high with lines of 20 shows 5, so 12
// lines give 7. Zero means there is nothing to scroll, and callers must check for it before
// dividing.
int32_t Game_TextList_get_scrollHeight(TextListWidget* self, const ZentuMethod*)
{
    if (!self->isValid())
        return 0;
    const int32_t visible = FloorToInt(float(self->textLabel->heightField) / self->lineHeight());
    return std::max(0, self->totalLines - visible);
}
void Game_TextList_Add_String(TextListWidget* self, ManagedString* text, const ZentuMethod*)
{
    Para* p;
    // Once the history is full, the oldest paragraph object is taken off the front and reused for
    // the new text. With a limit of 50, the 51st text replaces the first.
    if (ParaCount(self->paragraphs) < self->paragraphHistory)
        p = New_Game_TextList_Paragraph();
    else
    {
        p = ParaAt(self->paragraphs, 0);
        Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_RemoveAt_Int32(self->paragraphs, 0);
    }
    p->text = text;
    Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_Add_T(self->paragraphs, p);
    // Rebuild also replaces the wrapped lines that a reused paragraph still holds from its old
    // text. Every paragraph is wrapped again, so the cost of one Add grows with the history.
    self->Rebuild();
}
void Game_TextList_Clear(TextListWidget* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_Clear(self->paragraphs);
    self->UpdateVisibleText();
}
void Game_TextList_Rebuild(TextListWidget* self, const ZentuMethod*)
{
    if (!self->isValid())
        return;
    Call_Game_UILabel_ConfigureTextEngine(self->textLabel);
    // The wrapping settings are shared statics, so the label's are loaded first and the height is
    // then overridden. In the other order, a height set by that call could cut long paragraphs
    // short.
    Statics_Game_MivuText()->boxHeight = 1000000;
    self->totalLines = 0;
    bool all = true;
    const int32_t n = ParaCount(self->paragraphs);
    for (int32_t i = 0; i < n; ++i)
    {
        Para* p = ParaAt(self->paragraphs, i);
        ManagedString* wrapped = nullptr;
        // One paragraph that fails to wrap blanks the whole list: with totalLines at 0,
        // UpdateVisibleText sets an empty text and ignores lines already stored.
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
    // Must follow the line count, which scrollHeight reads. With 12 lines and 7 hidden the handle
    // size is 1 - 7/12, about 0.42; with no lines it is 1, which also avoids dividing by zero. A
    // bar that is not a ScrollBar gets no size.
    if (ScrollBar* bar = Alive(self->scrollBar) ? As<ScrollBar>(self->scrollBar) : nullptr)
        bar->set_handleSize(self->totalLines == 0 ? 1.0f
                                                  : 1.0f - float(self->scrollHeight()) / float(self->totalLines));
    self->UpdateVisibleText();
}
void Game_TextList_UpdateVisibleText(TextListWidget* self, const ZentuMethod*)
{
    if (!self->isValid())
        return;
    Label* label = self->textLabel;
    if (self->totalLines == 0)
    {
        label->set_text(tween::NewText(""));
        return;
    }
    int32_t maxLines = FloorToInt(float(label->heightField) / self->lineHeight());
    int32_t skip = std::max(0, RoundToInt(self->scrollPosition * float(std::max(0, self->totalLines - maxLines))));
    std::u16string built;
    ManagedString* separator = UI_TEXT(TextList_LineSeparator);
    const int32_t n = ParaCount(self->paragraphs);
    for (int32_t i = 0; i < n && maxLines > 0; ++i)
    {
        Para* p = ParaAt(self->paragraphs, i);
        // A paragraph that has not been wrapped yet has no lines and adds nothing.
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
            // maxLines doubles as the budget of lines left, and both loops end when it reaches 0.
            --maxLines;
        }
    }
    label->set_text(FromUtf16(built));
}
void Game_TextList_OnScroll_Single(TextListWidget* self, float delta, const ZentuMethod*)
{
    const int32_t h = self->scrollHeight();
    // A positive delta moves towards the start. At a line height of 20 with 40 hidden lines, a
    // delta of 0.1 changes the position by 0.05, which is 2 lines.
    if (h != 0)
        self->set_scrollValue(self->scrollPosition - delta * self->lineHeight() / float(h));
}
void Game_TextList_OnDrag_VornaEngine_Vector2(TextListWidget* self, V2 delta, const ZentuMethod*)
{
    const int32_t h = self->scrollHeight();
    // Here the line height divides, so the text follows the drag distance: 40 units at a line
    // height of 20 are 2 lines, or 0.2 of the range when 10 are hidden.
    if (h != 0)
        self->set_scrollValue(self->scrollPosition + delta.y / self->lineHeight() / float(h));
}
void Game_TextList_Start(TextListWidget* self, const ZentuMethod*)
{
    if (!Alive(self->textLabel))
        self->textLabel = ComponentInChildren<Label>(self);
    // The handler has to be attached before the first set_scrollValue below, since with a bar the
    // position only arrives through it.
    if (Alive(self->scrollBar))
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
            self->scrollBar->onChange, HandlerOver(self, zentu::gen::kToken_Game_TextList_OnScrollBar));
    Label* label = LabelOf(self);
    if (label == nullptr)
        return;
    label->set_overflowMethod(1);
    // Style 1 starts at the end of the text, so the newest paragraphs show; any other style starts
    // at the top.
    if (self->style == 1)
    {
        label->set_pivot(6);
        self->set_scrollValue(1.0f);
    }
    else
    {
        label->set_pivot(0);
        self->set_scrollValue(0.0f);
    }
}
void Game_TextList_Update(TextListWidget* self, const ZentuMethod*)
{
    if (!self->isValid())
        return;
    Label* label = self->textLabel;
    // The wrapping depends on the label's size, so a change in either dimension lays everything
    // out again. The size is remembered only while the list is valid, so a change made before that
    // is still noticed later.
    if (label->widthField != self->lastWidth || label->heightField != self->lastHeight)
    {
        self->lastWidth = label->widthField;
        self->lastHeight = label->heightField;
        self->Rebuild();
    }
}
