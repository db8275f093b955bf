// Game.MivuText, editing geometry: the caret stops around every character with the index each belongs to,
// the stop nearest a point, and the caret bar with the selection's highlight quads. The text is laid out
// as the printer lays it out (widths, wrapping at the box, alignment, tags skipped) but no glyph is drawn.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using MivuText = Game_MivuText_StaticFields;
using Positions = Game::ItemListVector3;

namespace text_caret
{
// Walks a text with a pen, as printing does, but emits caret positions and highlight quads in
// place of glyphs. x grows to the right from 0 and penY grows downwards, so it is negated in
// emitted points. Both walks read the static parameters and the values Refresh computes from them,
// so Refresh has to run after a parameter changes. The slot that the nearest search returns for a
// list of stops is also the slot of that stop's character in the index list.
constexpr int32_t kAlignLeft = 0;

inline void AddPoint(Positions* p, float x, float y) { p->Add(V3{x, y, 0.0f}); }

// Aligns the positions from `from` as one line of the given width (nothing for left-aligned text).
inline void Align(MivuText* s, Positions* p, int32_t from, float lineWidth)
{
    if (s->alignment != kAlignLeft)
        Game::MivuText::AlignLine(p, from, lineWidth);
}

// One layout step: the width of what starts at text[i] (a symbol or a character), 0 when it draws nothing,
// and the length of a symbol's character sequence (0 for a plain character).
struct TextCaretStep
{
    float width = 0.0f;
    int32_t symbolLength = 0;
};
TextCaretStep Measure(MivuText* s, ManagedString* text, int32_t i, char16_t previous)
{
    if (s->symbolsActive)
    {
        if (Game::FontSymbol* symbol = Game::MivuText::FindSymbol(text, i, text->length))
            return {float(symbol->advance()) * s->fontScale, symbol->length()};
    }
    return {Game::MivuText::CharacterWidth(text->chars[i], previous), 0};
}
// The sum is rounded before the test: in a box of 99, a pen at 90 and a width of 9.4 without
// spacing give 99 and stay, while 9.6 gives 100 and wraps.
inline bool Wraps(MivuText* s, float x, float w) { return RoundToInt(x + w + s->scaledCharSpacing) > s->boxWidth; }

// A tag at text[i] (when markup is read): true, with i moved to its last character.
inline bool SkipTag(MivuText* s, ManagedString* text, int32_t& i)
{
    if (!s->parseMarkup)
        return false;
    int32_t next = i;
    if (!Call_Game_MivuText_ReadMarkupTag_String_Int32Ref(text, &next))
        return false;
    // The loop's own increment moves on from here: for a tag at 3 to 6 the reader leaves 7, i
    // becomes 6 and the next pass starts at 7.
    i = next - 1;
    return true;
}

// The text laid out, with the placeholder of the wrapper for a missing or empty one.
inline ManagedString* LaidOut(ManagedString* text)
{
    return text == nullptr || text->length == 0 ? UI_TEXT(LayoutMath_BitSeparator) : text;
}
} // namespace text_caret

void Game_MivuText_EmitCaretStops_String_Game_ItemListVector3_Game_ItemListInt(ManagedString* text,
                                                                               Positions* positions,
                                                                               Game::ItemListInt* indices,
                                                                               const ZentuMethod*)
{
    using namespace text_caret;
    MivuText* s = Statics_Game_MivuText();
    zentu::gen::NotNull(positions);
    zentu::gen::NotNull(indices);
    text = LaidOut(text);
    // Stops sit at half the height of their line. With size 20, scale 1 and no line spacing, the
    // first line's stops are at -10 and the second's at -30.
    const float half = float(s->fontSize) * s->fontScale * 0.5f;
    int32_t lineStart = positions->size;
    Game::MivuText::RequestCharacters(text);
    float x = 0.0f, penY = 0.0f;
    char16_t previous = 0;
    auto stop = [&](int32_t index)
    {
        AddPoint(positions, x, -penY - half);
        indices->Add(index);
    };
    const int32_t length = text->length;
    for (int32_t i = 0; i < length; ++i)
    {
        // A stop goes before each visited character and one more after a character with width, so
        // AB at 10 units each yields index 0 at 0, 1 at 10 twice and 2 at 20. If the character
        // then wraps, this stop remains at the end of the line above.
        stop(i);
        const char16_t ch = text->chars[i];
        if (ch == u'\n')
        {
            Align(s, positions, lineStart, x - s->scaledCharSpacing);
            lineStart = positions->size;
            x = 0.0f;
            penY += s->lineAdvance;
            previous = 0;
            continue;
        }
        if (ch < 32)
        {
            previous = 0;
            continue;
        }
        if (SkipTag(s, text, i))
            continue;
        const TextCaretStep step = Measure(s, text, i, previous);
        if (step.width == 0.0f)
            continue;
        if (Wraps(s, x, step.width))
        {
            if (x == 0.0f)
                return;
            if (positions->size > lineStart)
                Align(s, positions, lineStart, x - s->scaledCharSpacing);
            lineStart = positions->size;
            penY += s->lineAdvance;
            x = 0.0f;
        }
        x += step.width + s->scaledCharSpacing;
        stop(i + 1);
        if (step.symbolLength > 0)
        {
            i += step.symbolLength - 1;
            previous = 0;
        }
        else
            previous = ch;
    }
    if (positions->size > lineStart)
        Align(s, positions, lineStart, x - s->scaledCharSpacing);
}

// Height decides first and the horizontal distance only breaks ties, so the nearest line wins: for
// (50, -12), a stop at (0, -10) beats one at (50, -30). Equal distances keep the earlier stop, and
// an empty list gives 0.
int32_t Game_MivuText_NearestVertexIndex_Game_ItemListVector3_Single_Single(Positions* positions, float x, float y,
                                                                            const ZentuMethod*)
{
    zentu::gen::NotNull(positions);
    int32_t best = 0;
    float bestDy = std::numeric_limits<float>::max(), bestDx = std::numeric_limits<float>::max();
    for (int32_t k = 0; k < positions->size; ++k)
    {
        const V3 p = At<V3>(positions->buffer, k);
        const float dy = std::fabs(y - p.y);
        if (dy > bestDy)
            continue;
        const float dx = std::fabs(x - p.x);
        if (dy < bestDy)
        {
            best = k;
            bestDy = dy;
            bestDx = dx;
        }
        else if (dx < bestDx)
        {
            best = k;
            bestDx = dx;
        }
    }
    return best;
}

void Game_MivuText_EmitCaretAndHighlight_String_Int32_Int32_Game_ItemListVector3_Game_ItemListVector3(
    ManagedString* text, int32_t selectionStart, int32_t caretIndex, Positions* caret, Positions* highlight,
    const ZentuMethod*)
{
    using namespace text_caret;
    MivuText* s = Statics_Game_MivuText();
    text = LaidOut(text);
    Game::MivuText::RequestCharacters(text);
    const float fs = float(s->fontSize) * s->fontScale;
    const int32_t selMin = std::min(selectionStart, caretIndex), selMax = std::max(selectionStart, caretIndex);
    const int32_t caretStart = caret != nullptr ? caret->size : 0;
    int32_t highlightStart = highlight != nullptr ? highlight->size : 0;
    // caretInUse means the bar still has to be placed or aligned. It goes false once its line is
    // done, so later lines can't shift it again.
    bool caretInUse = caret != nullptr, caretPlaced = false, open = false;
    V2 rightBottom{0, 0}, rightTop{0, 0};
    float x = 0.0f, penY = 0.0f;
    char16_t previous = 0;

    auto placeCaret = [&]
    {
        AddPoint(caret, x - 1.0f, -penY - fs);
        AddPoint(caret, x - 1.0f, -penY);
        AddPoint(caret, x + 1.0f, -penY);
        AddPoint(caret, x + 1.0f, -penY - fs);
    };
    auto closeQuad = [&]
    {
        // Completes the two corners added when the run was opened, so a run gives one quad per
        // line, however many characters it covers.
        AddPoint(highlight, rightTop.x, rightTop.y);
        AddPoint(highlight, rightBottom.x, rightBottom.y);
    };
    // The 2-wide box that marks a selected line break at the pen.
    auto endBox = [&]
    {
        AddPoint(highlight, x, -penY - fs);
        AddPoint(highlight, x, -penY);
        AddPoint(highlight, x + 2.0f, -penY);
        AddPoint(highlight, x + 2.0f, -penY - fs);
    };
    auto inSelection = [&](int32_t i) { return i >= selMin && i < selMax; };
    auto lineEnd = [&](int32_t i)
    {
        if (caretPlaced && caretInUse)
        {
            Align(s, caret, caretStart, x - s->scaledCharSpacing);
            caretInUse = false;
        }
        if (highlight == nullptr)
            return;
        // An open run already shows the selection; the box is for a line end whose selected part
        // has no quad open, such as an empty line.
        if (open)
            closeQuad();
        else if (inSelection(i))
            endBox();
        Align(s, highlight, highlightStart, x - s->scaledCharSpacing);
        highlightStart = highlight->size;
        open = false;
    };

    const int32_t length = text->length;
    for (int32_t i = 0; i < length; ++i)
    {
        // Tested with >= because tags and symbols skip indices: with a symbol at 5 to 7, a caret
        // index of 6 is placed at 8.
        if (!caretPlaced && caretInUse && i >= caretIndex)
        {
            placeCaret();
            caretPlaced = true;
        }
        const char16_t ch = text->chars[i];
        if (ch == u'\n')
        {
            lineEnd(i);
            penY += s->lineAdvance;
            x = 0.0f;
            previous = 0;
            continue;
        }
        if (ch < 32)
        {
            previous = 0;
            continue;
        }
        if (SkipTag(s, text, i))
            continue;
        const TextCaretStep step = Measure(s, text, i, previous);
        if (step.width == 0.0f)
            continue;
        if (Wraps(s, x, step.width))
        {
            if (x == 0.0f)
                return;
            // Has to come before the pen moves, since it places and aligns with the old line's x
            // and penY.
            lineEnd(i);
            penY += s->lineAdvance;
            x = 0.0f;
        }
        const float left = x, right = x + step.width, bottom = -penY - fs, top = -penY;
        if (highlight != nullptr)
        {
            // Comes before rightTop and rightBottom are updated, so the run closes at the previous
            // character's edge, not at this one's.
            if (!inSelection(i))
            {
                if (open)
                    closeQuad();
                open = false;
            }
            else if (!open)
            {
                AddPoint(highlight, left, bottom);
                AddPoint(highlight, left, top);
                open = true;
            }
        }
        x += step.width + s->scaledCharSpacing;
        rightBottom = V2{right, bottom};
        rightTop = V2{right, top};
        if (step.symbolLength > 0)
        {
            i += step.symbolLength - 1;
            previous = 0;
        }
        else
            previous = ch;
    }
    if (caretInUse)
    {
        // A caret index at or past the end of the text is never met in the loop and gets its bar
        // at the final pen position.
        if (!caretPlaced)
            placeCaret();
        Align(s, caret, caretStart, x - s->scaledCharSpacing);
    }
    if (highlight != nullptr)
    {
        // If the text ends in a selected line break, no run is open at the end and the box marks
        // the empty last line: ab, a break and a selection of 2 to 3 lead here.
        if (open)
            closeQuad();
        else if (selMin < length && selMax == length)
            endBox();
        Align(s, highlight, highlightStart, x - s->scaledCharSpacing);
    }
}
