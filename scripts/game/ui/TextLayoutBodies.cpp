// Game.MivuText, layout without drawing: the printed size of a text, the longest end of a text that fits
// one line, and wrapping into the box and the line limit.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using MivuText = Game_MivuText_StaticFields;
using Builder = System::Text::StringBuilder;

namespace text_layout
{
// The width a symbol at text[i] takes, with its sequence length; 0 length when there is none.
struct SymbolWidth
{
    float width = 0.0f;
    int32_t length = 0;
};
// Callers test the length, not the width, to tell a symbol from plain text. The width already
// includes the character spacing, so callers add none.
SymbolWidth SymbolAt(MivuText* s, ManagedString* text, int32_t i)
{
    if (!s->symbolsActive)
        return {};
    Game::FontSymbol* symbol = Game::MivuText::FindSymbol(text, i, text->length);
    if (symbol == nullptr)
        return {};
    return {s->scaledCharSpacing + float(symbol->advance()) * s->fontScale, symbol->length()};
}

inline ManagedString* Substring(ManagedString* text, int32_t from, int32_t count)
{
    return reinterpret_cast<System::String*>(text)->Substring(from, count);
}
inline ManagedString* TextLayoutFinish(Builder* b) { return b->ToString(); }

// Copies text[from, to) into the builder as one run.
void AppendRun(Builder* b, ManagedString* text, int32_t from, int32_t to)
{
    // WrapToBox can pass a `from` one past `to`: copying a space moves the start beyond the
    // offset, and if that space then overflows the last line, nothing is left to copy. Without
    // this check Substring would get a negative count.
    if (to <= from)
        return;
    Call_System_Text_StringBuilder_Append_String(b, Substring(text, from, to - from));
}

// The builder keeps its text in the first `_length` units of `_str`.
inline char16_t LastChar(Builder* b) { return b->_str->chars[b->_length - 1]; }
// The builder must hold at least one character; both line-break methods check for two before
// calling.
inline void ReplaceLast(Builder* b, char16_t c)
{
    b->set_Length(b->_length - 1);
    Call_System_Text_StringBuilder_Append_Char(b, c);
}
} // namespace text_layout

// Breaks lines at single characters, not at words, so its line count can differ from that of
// WrapToBox. Here x is the running width of the open line and y the height of the lines already
// closed.
VornaEngine::Vector2 Game_MivuText_MeasureText_String(ManagedString* text, const ZentuMethod*)
{
    using namespace text_layout;
    if (text == nullptr || text->length == 0)
        return V2{0.0f, 0.0f};
    MivuText* s = Statics_Game_MivuText();
    // Stripping comes first so that the loop never measures a tag; the length below is that of the
    // stripped text.
    if (s->parseMarkup)
        text = Game::MivuText::StripSymbols(text);
    Game::MivuText::RequestCharacters(text);
    float x = 0.0f, maxX = 0.0f, y = 0.0f;
    char16_t previous = 0;
    const int32_t length = text->length;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t ch = text->chars[i];
        if (ch == u'\n')
        {
            maxX = std::max(maxX, x); // the last character's spacing stays in here
            x = 0.0f;
            y += s->lineAdvance;
            continue;
        }
        if (ch < 32)
            continue;
        float w;
        char16_t next = ch;
        const SymbolWidth symbol = SymbolAt(s, text, i);
        if (symbol.length > 0)
        {
            w = symbol.width;
            i += symbol.length - 1;
            next = 0;
        }
        else
        {
            const float cw = Game::MivuText::CharacterWidth(ch, previous);
            // A character without width adds no spacing and leaves `previous` alone.
            if (cw == 0.0f)
                continue;
            w = cw + s->scaledCharSpacing;
        }
        // The sum is rounded before the comparison: in a box of 100, 100.4 still fits and 100.6
        // breaks. The character that overflows opens the next line, so x restarts at w.
        if (RoundToInt(x + w) > s->boxWidth)
        {
            // Each width carries its spacing, so the spacing after the line's last character comes
            // off: three characters of 10 with spacing 2 give x = 36 and a width of 34.
            if (x > maxX)
                maxX = x - s->scaledCharSpacing;
            y += s->lineAdvance;
            x = w;
        }
        else
            x += w;
        previous = next;
    }
    if (x > maxX)
        maxX = x - s->scaledCharSpacing;
    // The open line is not in y yet: two lines at an advance of 20 leave y at 20 and return 40.
    return V2{maxX, y + s->lineAdvance};
}

// Stores a width per character, then subtracts them from the box width starting at the end. With
// three widths of 10 and a box of 25, the remainder goes 15, 5, -5, so the result is 1 and the
// last two characters fit.
int32_t Game_MivuText_VisibleTailStart_String(ManagedString* text, const ZentuMethod*)
{
    using namespace text_layout;
    MivuText* s = Statics_Game_MivuText();
    if (text == nullptr || text->length == 0 || s->boxWidth < 1)
        return 0;
    Game::MivuText::RequestCharacters(text);
    // This shared list must be empty on entry: its indexes have to match those of the text,
    // because the index found below is returned as a text offset.
    Game::ItemListFloat* widths = s->scratchWidths;
    char16_t previous = 0;
    const int32_t length = text->length;
    for (int32_t i = 0; i < length; ++i)
    {
        const SymbolWidth symbol = SymbolAt(s, text, i);
        if (symbol.length > 0)
        {
            // One entry per character: the symbol's width, then nothing for the rest of its sequence.
            widths->Add(symbol.width);
            for (int32_t k = 1; k < symbol.length && i + k < length; ++k)
                widths->Add(0.0f);
            i += symbol.length - 1;
            previous = 0;
            continue;
        }
        const char16_t ch = text->chars[i];
        const float cw = Game::MivuText::CharacterWidth(ch, previous);
        widths->Add(cw != 0.0f ? cw + s->scaledCharSpacing : 0.0f);
        previous = ch;
    }
    float remaining = float(s->boxWidth);
    int32_t k = widths->size - 1;
    while (k >= 0)
    {
        remaining -= At<float>(widths->buffer, k);
        // An exact fit stops with 0 left and keeps index k, so a box of 20 takes exactly two
        // widths of 10.
        if (k == 0 || !(remaining > 0.0f))
            break;
        --k;
    }
    // Leftover entries would shift the indexes of the next call.
    widths->size = 0;
    // Below zero, the entry at k did not fit, so the tail starts one later.
    if (remaining < 0.0f)
        return k + 1;
    return k < 0 ? 0 : k;
}

ManagedString* Game_MivuText_VisibleTail_String(ManagedString* text, const ZentuMethod*)
{
    // VisibleTailStart accepts null, so it can run before the check. A start of 0 hands back the
    // same string object without a copy.
    const int32_t start = Game::MivuText::VisibleTailStart(text);
    if (text == nullptr || start == 0)
        return text;
    return text_layout::Substring(text, start, text->length - start);
}

// A trailing space is replaced by the newline, so a wrapped line does not end in a blank.
void Game_MivuText_BreakLine_System_Text_StringBuilder(Builder* builder, const ZentuMethod*)
{
    using namespace text_layout;
    zentu::gen::NotNull(builder);
    if (builder->_length >= 2 && LastChar(builder) == u' ')
        ReplaceLast(builder, u'\n');
    else
        Call_System_Text_StringBuilder_Append_Char(builder, u'\n');
}

// Never changes the builder's length: without a trailing space no newline is written, so a split
// word stays joined in the text.
void Game_MivuText_BreakLineInPlace_System_Text_StringBuilder(Builder* builder, const ZentuMethod*)
{
    using namespace text_layout;
    zentu::gen::NotNull(builder);
    if (builder->_length >= 2 && LastChar(builder) == u' ')
        ReplaceLast(builder, u'\n');
}

bool Game_MivuText_WrapToBox_String_StringRef(ManagedString* text, ManagedString** result, const ZentuMethod*)
{
    return Call_Game_MivuText_WrapToBox_String_StringRef_Boolean(text, result, false);
}

bool Game_MivuText_WrapToBox_String_StringRef_Boolean(ManagedString* text, ManagedString** result, bool keepCharCount,
                                                      const ZentuMethod*)
{
    using namespace text_layout;
    MivuText* s = Statics_Game_MivuText();
    // This also keeps the divisor lineAdvance away from zero below.
    if (s->boxWidth < 1 || s->boxHeight < 1 || s->lineAdvance < 1.0f)
    {
        *result = zentu::vm::ZentuStringNewFromCString("");
        return false;
    }
    const float height =
        s->lineLimit > 0 ? std::min(float(s->boxHeight), s->lineAdvance * float(s->lineLimit)) : float(s->boxHeight);
    const float limit = s->lineLimit > 0 ? float(s->lineLimit) : 1000000.0f;
    // The 0.01 keeps a quotient just under a whole number from losing a line. A height of 50 at an
    // advance of 20 gives 2.5, so 2 lines; a height of 15 gives 0 lines and an empty result.
    const int32_t maxLines = FloorToInt(std::min(limit, height / s->lineAdvance) + 0.01f);
    if (maxLines == 0)
    {
        *result = zentu::vm::ZentuStringNewFromCString("");
        return false;
    }
    if (text == nullptr || text->length == 0)
        text = UI_TEXT(LayoutMath_BitSeparator);
    Game::MivuText::RequestCharacters(text);

    Builder* builder = New_System_Text_StringBuilder();
    auto endLine = keepCharCount ? Call_Game_MivuText_BreakLineInPlace_System_Text_StringBuilder
                                 : Call_Game_MivuText_BreakLine_System_Text_StringBuilder;
    const int32_t length = text->length;
    const float box = float(s->boxWidth);
    // `start` is the first character not yet copied to the builder; from there to `offset` lies
    // the word in progress.
    int32_t start = 0, lines = 1;
    float remaining = box;
    char16_t previous = 0;
    // True until a word has been copied to the current line. It decides whether an overflow moves
    // the word down or splits it.
    bool lineEmpty = true;
    // Set when the lines run out: the offset where copying stops and the line count to judge by.
    int32_t stopAt = -1;
    for (int32_t offset = 0; offset < length; ++offset)
    {
        const char16_t ch = text->chars[offset];
        if (ch == u'\n')
        {
            if (lines == maxLines)
            {
                stopAt = offset;
                break;
            }
            AppendRun(builder, text, start, offset + 1);
            remaining = box;
            ++lines;
            start = offset + 1;
            previous = 0;
            lineEmpty = true;
            continue;
        }
        // A space after a word completes it. The word is copied together with the space, which
        // endLine can later turn into the newline.
        if (ch == u' ' && previous != u' ' && start < offset)
        {
            AppendRun(builder, text, start, offset + 1);
            start = offset + 1;
            lineEmpty = false;
            previous = u' ';
        }
        if (s->parseMarkup)
        {
            int32_t next = offset;
            if (Call_Game_MivuText_ReadMarkupTag_String_Int32Ref(text, &next))
            {
                // The tag uses no width but stays in the pending run, since `start` does not move.
                // The loop's increment makes up for the minus one.
                offset = next - 1;
                continue;
            }
        }
        float w;
        const SymbolWidth symbol = SymbolAt(s, text, offset);
        if (symbol.length > 0)
            w = symbol.width;
        else
        {
            const float cw = Game::MivuText::CharacterWidth(ch, previous);
            if (cw == 0.0f)
                continue;
            w = cw + s->scaledCharSpacing;
        }
        remaining -= w;
        if (remaining < 0.0f)
        {
            if (!lineEmpty && lines < maxLines)
            {
                // The word in progress moves down whole.
                while (start < length && text->chars[start] == u' ')
                    ++start;
                // Goes back to measure the word again on the new line. With characters of 10 and a
                // box of 50, "aaa bbb" overflows at offset 5, resumes at 4 and puts bbb on line
                // two. Because lineEmpty is set again, a second overflow of the same word splits
                // it instead of looping.
                offset = start - 1;
                remaining = box;
                ++lines;
                endLine(builder);
                previous = 0;
                lineEmpty = true;
                continue;
            }
            // Reached by a word wider than the line, or by any overflow on the last line. Seven
            // characters of 10 in a box of 50 split into five and two.
            AppendRun(builder, text, start, offset);
            if (lines == maxLines)
            {
                start = offset;
                // One more than maxLines makes the final comparison false, so text cut by width is
                // reported as not fitting.
                lines = maxLines + 1;
                stopAt = offset;
                break;
            }
            endLine(builder);
            start = offset;
            ++lines;
            lineEmpty = true;
            previous = 0;
            // A space that overflows is swallowed by the break; any other character is already on
            // the new line, so its width is taken off.
            if (ch == u' ')
            {
                start = offset + 1;
                remaining = box;
            }
            else
                remaining = box - w;
        }
        if (symbol.length > 0)
        {
            previous = 0;
            offset += symbol.length - 1;
        }
        else
            previous = ch;
    }
    if (stopAt < 0)
    {
        AppendRun(builder, text, start, length);
        *result = TextLayoutFinish(builder);
        return true;
    }
    AppendRun(builder, text, start, stopAt);
    *result = TextLayoutFinish(builder);
    // After a stop at a newline, `lines` equals maxLines, so the result is true only if lineLimit
    // is at least that. With no line limit it is false.
    return lines <= std::min(s->lineLimit, maxLines);
}
