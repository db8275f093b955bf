// What the hub menu's caption, level-caption and battle-entry bodies share: the two hero-kind captions, the
// scene flow's messages and the finished second run.
#pragma once

#include "scripts/game/services/GameScript.h"

namespace game::hub_captions_shared
{

// Game data: the keys of the hero-kind captions: the first while the charge kind is stored, the second while
// the instant kind is.
inline constexpr const char* kChargeHeroCaptionKey = "menu.hero.charge";
inline constexpr const char* kInstantHeroCaptionKey = "menu.hero.instant";

// Game data: the scene flow's messages (receiver required): the text shown to the player, the loading
// indicator before a scene loads and the busy indicator around a multi-step change.
inline constexpr const char* kShowMessageMessage = "ShowToast";
inline constexpr const char* kLoadingMessage = "SetExtraPanelAVisible";
inline constexpr const char* kBusyMessage = "SetExtraPanelBVisible";

// The second run has ended: the menu starts nothing in it until it is restarted.
inline bool SecondRunFinished() { return Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1; }

} // namespace game::hub_captions_shared
