// The texts of the attribute stones (the materials 101 to 199) that the result's and the shop's upgrades
// share: a stone's name, and a count of stones as the language writes it ("5 x Dark Stone").
#pragma once

#include <cstdint>
#include <string>

#include "scripts/game/GameRoles.h"
#include "scripts/game/services/ScriptText.h"

namespace game
{

// The localised name of the stone of id `stone` ("Dark Stone" for 107).
inline ManagedString* StoneName(int32_t stone)
{
    return Localized((std::string(roles::kStoneNamePrefix) + std::to_string(stone)).c_str());
}

// `count` stones of id `stone`: the language's count format with the decimal count and the stone's name
// ("5 x Dark Stone"; the count is written as the game's digits whatever the culture).
inline ManagedString* StoneCountText(int32_t count, int32_t stone)
{
    return Call_System_String_Format_String_Object_Object(Localized(roles::kStoneCountKey),
                                                          AsObject(Decimal(count)), AsObject(StoneName(stone)));
}

} // namespace game
