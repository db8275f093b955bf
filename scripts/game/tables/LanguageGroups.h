// The four groups of the game's localised addresses, by the language's place in the localisation manager's
// list (LocalizationManager.LanguagePosition): the first language, the third, the fourth and fifth
// together, and every other (a name outside the list, position -1, included).
#pragma once

#include <cstdint>

namespace game
{

inline int32_t LocalizedAddressGroup(int32_t languagePosition)
{
    switch (languagePosition)
    {
    case 0:
        return 0;
    case 2:
        return 1;
    case 3:
    case 4:
        return 2;
    default:
        return 3;
    }
}

} // namespace game
