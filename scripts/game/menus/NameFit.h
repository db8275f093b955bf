// A name in a list entry or a row (an item's, a reward's): its label (shrinking to fit, over one or two
// lines) shrinks it no further than kNameLeastScale of its size, where it stays readable, and never breaks a
// word inside its letters (a line may end after a hyphen within a word): a word too wide for a line shrinks
// the name further; a name that fits there in none of the label's lines is cut at its end, "..." after the
// part that fits.
#pragma once

#include <cstdint>

#include "scripts/game/services/GameScript.h"

namespace game::menus
{

// Game data: the least scale of a name's text, and the mark of a cut name (the font has no ellipsis).
inline constexpr float kNameLeastScale = 0.55f;
inline constexpr const char* kNameCutMark = "...";

// The scale the label's last layout printed at: of its glyphs, or of its font size where it steps sizes.
inline float PrintedScale(Game::UILabel* label)
{
    (void)label->wrappedText(); // lays the text out where it changed
    const int32_t base = label->baseFontSize();
    if (label->crispActive() && base > 0)
        return float(label->finalFontSize) / float(base);
    return label->shrinkScale;
}

// Whether the label's last layout prints its whole text with every line ending where the text lets a line
// end (a space or a line break of the text): the layout ends its lines at those places, and a word wider
// than a line runs on past the box's edge onto a line of its own, breaking inside its letters, or drops the
// text after it.
inline bool PrintedInWholeWords(Game::UILabel* label)
{
    ManagedString* text = label->text();
    ManagedString* wrapped = label->wrappedText();
    // A label without a font lays nothing out.
    if (text == nullptr || text->length == 0 || !label->hasFont())
        return true;
    if (wrapped == nullptr || wrapped->length != text->length)
        return false;
    int32_t lines = 1;
    for (int32_t i = 0; i < wrapped->length; ++i)
        lines += wrapped->chars[i] == u'\n' ? 1 : 0;
    // The lines the printer makes of the laid out text, at the label's printed size and box.
    Call_Game_UILabel_ConfigureTextEngine(label);
    const float advance = Statics_Game_MivuText()->lineAdvance;
    const VornaEngine::Vector2 measured = Game::MivuText::MeasureText(wrapped);
    return advance <= 0.0f || measured.y <= advance * (float(lines) + 0.5f);
}

// Whether the name as the label shows it now is read whole: at kNameLeastScale or larger, in whole words.
inline bool ShownReadable(Game::UILabel* label)
{
    return PrintedScale(label) >= kNameLeastScale && PrintedInWholeWords(label);
}

// The first `count` characters of the name (a surrogate pair kept whole), its trailing spaces and
// hyphens dropped, with the cut mark.
inline ManagedString* CutName(ManagedString* name, int32_t count)
{
    if (count > 0 && count < name->length && name->chars[count - 1] >= 0xD800 && name->chars[count - 1] < 0xDC00)
        --count;
    while (count > 0 && (name->chars[count - 1] == u' ' || name->chars[count - 1] == u'-'))
        --count;
    auto* head = reinterpret_cast<ManagedString*>(reinterpret_cast<System::String*>(name)->Substring(0, count));
    return Concat({head, Text(kNameCutMark)});
}

// The name with its first line ending at `at`: a space there becomes the line break; after a hyphen (`at`
// just past it) the break goes in after the hyphen.
inline ManagedString* BrokenAt(ManagedString* name, int32_t at)
{
    auto* whole = reinterpret_cast<System::String*>(name);
    if (name->chars[at] == u' ')
        return Concat({reinterpret_cast<ManagedString*>(whole->Substring(0, at)), Text("\n"),
                       reinterpret_cast<ManagedString*>(whole->Substring(at + 1, name->length - at - 1))});
    return Concat({reinterpret_cast<ManagedString*>(whole->Substring(0, at)), Text("\n"),
                   reinterpret_cast<ManagedString*>(whole->Substring(at, name->length - at))});
}

// Sets the label's line limit as its lines field (a limit of 0: as many lines as its box holds), its box kept
// as it is (the limit's property fits the box to the text on a shrinking label).
inline void SetLineLimitInBox(Game::UILabel* label, int32_t lines)
{
    if (label->lineLimitField == lines)
        return;
    label->lineLimitField = lines;
    label->changed = true;
    label->needsLayoutField = true;
}

// Where the label has lines for two or more, the name broken into two lines by hand at the place (a space,
// or after a hyphen inside a word) that prints it largest in whole words at kNameLeastScale or larger, the
// label given as many lines as its box holds (so that a first line too wide for the box, or a second line
// the box has no room for, shrinks the text instead of ending it early); the label shows that and keeps
// those lines, or nothing was found and it shows the name as given, its lines as they were. Whether one was
// found.
inline bool ShowBrokenByHand(Game::UILabel* label, ManagedString* name)
{
    const int32_t limit = label->lineLimitField;
    if (limit == 1)
        return false;
    SetLineLimitInBox(label, 0);
    int32_t best = -1;
    float bestScale = 0.0f;
    for (int32_t at = 1; at < name->length - 1; ++at)
    {
        const char16_t ch = name->chars[at];
        const bool space = ch == u' ' && name->chars[at - 1] != u' ';
        const bool afterHyphen = name->chars[at - 1] == u'-' && ch != u' ';
        if (!space && !afterHyphen)
            continue;
        SetLabelText(label, BrokenAt(name, at));
        const float scale = PrintedScale(label);
        if (scale > bestScale && ShownReadable(label))
            best = at, bestScale = scale;
    }
    if (best < 0)
        SetLineLimitInBox(label, limit);
    SetLabelText(label, best >= 0 ? BrokenAt(name, best) : name);
    return best >= 0;
}

// The name's first line up to the break at `at` (as BrokenAt makes it) over its rest's longest head that
// fits with the cut mark, on a label of as many lines as its box holds; the count of the rest's characters
// kept, or -1 where even the first line with the mark alone does not fit. The label shows the last tried.
inline int32_t LongestCutAfterBreak(Game::UILabel* label, ManagedString* name, int32_t at)
{
    auto* whole = reinterpret_cast<System::String*>(name);
    const int32_t restStart = name->chars[at] == u' ' ? at + 1 : at;
    auto* first = reinterpret_cast<ManagedString*>(whole->Substring(0, at));
    auto* rest = reinterpret_cast<ManagedString*>(whole->Substring(restStart, name->length - restStart));
    int32_t low = 0, high = rest->length - 1, best = -1;
    while (low <= high)
    {
        const int32_t mid = (low + high) / 2;
        SetLabelText(label, Concat({first, Text("\n"), CutName(rest, mid)}));
        if (ShownReadable(label))
            best = mid, low = mid + 1;
        else
            high = mid - 1;
    }
    return best;
}

// Shows the name on the label: whole where it fits in whole words at kNameLeastScale or larger (as the
// label lays it out; else broken into two lines by hand; else, on a label of more lines whose own layout
// would break a word inside its letters, on one line, the label keeping one line after: a list entry is
// filled once), else its longest head that fits there with the cut mark: on one line, or on a label of more
// lines its first line whole (broken at a space or after a hyphen) over the rest's longest head, whichever
// keeps more of the name. A null label raises NullReferenceException.
inline void SetNameText(Game::UILabel* label, ManagedString* name)
{
    const int32_t lines = label->lineLimitField;
    SetLabelText(label, name);
    if (name == nullptr || name->length < 2 || ShownReadable(label))
        return;
    if (ShowBrokenByHand(label, name))
        return;
    if (label->lineLimitField != 1 && !PrintedInWholeWords(label))
    {
        // One line shrinks the name until its words fit the line's width.
        SetLineLimitInBox(label, 1);
        if (ShownReadable(label))
            return;
    }
    // The longest head that fits: a head fits whenever a longer one does.
    const int32_t oneLineLimit = label->lineLimitField;
    int32_t low = 0, high = name->length - 1, best = 0;
    while (low <= high)
    {
        const int32_t mid = (low + high) / 2;
        SetLabelText(label, CutName(name, mid));
        if (ShownReadable(label))
            best = mid, low = mid + 1;
        else
            high = mid - 1;
    }
    // On more lines: the first line whole over the rest's longest head, where that keeps more characters.
    int32_t bestBreak = -1, bestKept = best;
    if (lines != 1)
    {
        SetLineLimitInBox(label, 0);
        for (int32_t at = 1; at < name->length - 1; ++at)
        {
            const bool space = name->chars[at] == u' ' && name->chars[at - 1] != u' ';
            const bool afterHyphen = name->chars[at - 1] == u'-' && name->chars[at] != u' ';
            if (!space && !afterHyphen)
                continue;
            const int32_t kept = LongestCutAfterBreak(label, name, at);
            if (kept >= 0 && at + kept > bestKept)
                bestBreak = at, bestKept = at + kept;
        }
    }
    if (bestBreak < 0)
    {
        SetLineLimitInBox(label, oneLineLimit);
        SetLabelText(label, CutName(name, best));
        return;
    }
    const int32_t restStart = name->chars[bestBreak] == u' ' ? bestBreak + 1 : bestBreak;
    auto* whole = reinterpret_cast<System::String*>(name);
    auto* first = reinterpret_cast<ManagedString*>(whole->Substring(0, bestBreak));
    auto* rest = reinterpret_cast<ManagedString*>(whole->Substring(restStart, name->length - restStart));
    SetLabelText(label, Concat({first, Text("\n"), CutName(rest, bestKept - bestBreak)}));
}

} // namespace game::menus
