// A name in a list entry or a row (an item's, a reward's): its label (shrinking to fit, over one or two
// lines) shrinks it no further than kNameLeastScale of its size, where it stays readable; a name that fits
// there in none of the label's lines is cut at its end, "..." after the part that fits.
#pragma once

#include <cstdint>

#include "scripts/game/services/GameScript.h"

namespace game::menus
{

// Game data: the least scale of a name's text, and the mark of a cut name (the font has no ellipsis).
inline constexpr float kNameLeastScale = 0.55f;
inline constexpr const char* kNameCutMark = "...";

// The scale the label's last layout printed at: of its glyphs, or of its font size where it steps sizes.
inline float PrintedScale(Game_UILabel_t* label)
{
    (void)Call_Game_UILabel_get_wrappedText(label); // lays the text out where it changed
    const int32_t base = Call_Game_UILabel_get_baseFontSize(label);
    if (Call_Game_UILabel_get_crispActive(label) && base > 0)
        return float(label->finalFontSize) / float(base);
    return label->shrinkScale;
}

// The first `count` characters of the name (a surrogate pair kept whole), its trailing spaces and
// hyphens dropped, with the cut mark.
inline ManagedString* CutName(ManagedString* name, int32_t count)
{
    if (count > 0 && count < name->length && name->chars[count - 1] >= 0xD800 && name->chars[count - 1] < 0xDC00)
        --count;
    while (count > 0 && (name->chars[count - 1] == u' ' || name->chars[count - 1] == u'-'))
        --count;
    auto* head = reinterpret_cast<ManagedString*>(
        Call_System_String_Substring_Int32_Int32(reinterpret_cast<System_String_t*>(name), 0, count));
    return Concat({head, Text(kNameCutMark)});
}

// Shows the name on the label: whole where it fits at kNameLeastScale or larger, else its longest head
// that fits there with the cut mark. A null label raises NullReferenceException.
inline void SetNameText(Game_UILabel_t* label, ManagedString* name)
{
    SetLabelText(label, name);
    if (name == nullptr || name->length < 2 || PrintedScale(label) >= kNameLeastScale)
        return;
    // The longest head that fits: a head fits whenever a longer one does.
    int32_t low = 0, high = name->length - 1, best = 0;
    while (low <= high)
    {
        const int32_t mid = (low + high) / 2;
        SetLabelText(label, CutName(name, mid));
        if (PrintedScale(label) >= kNameLeastScale)
            best = mid, low = mid + 1;
        else
            high = mid - 1;
    }
    SetLabelText(label, CutName(name, best));
}

} // namespace game::menus
