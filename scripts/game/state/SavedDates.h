// Dates the game state keeps as texts under plain preference keys (the game state's date form).
#pragma once

#include "Game.gen.h"

namespace game::state
{

// The date saved under `key`. A missing or unreadable text (a save damaged or edited elsewhere) would
// make every reader fail: it is replaced by the game's current time, which is written back, and a warning
// names the key and the text.
System::DateTime ReadSavedDate(const char* key);

} // namespace game::state
