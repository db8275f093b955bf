// What the stage screen controller's body files share: the screen's shape (ten worlds of ten stage
// buttons, five tiers, three ready items), the tier names' keys and the worlds' button arrays in order.
#pragma once

#include <array>

#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/menus/MenuSupport.h"

namespace game::stage_screen
{

using StageScreen = Game::MenuScreenControllerC;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;

inline constexpr int32_t kWorldCount = 10;
inline constexpr int32_t kButtonsPerWorld = 10;
inline constexpr int32_t kTierCount = 5;
inline constexpr int32_t kReadyItemCount = 3;

// Game data: the localisation keys of the five tiers' names, tier 1 first.
inline constexpr std::array<const char*, kTierCount> kTierNameKeys = {"stage.tier.1", "stage.tier.2", "stage.tier.3",
                                                                      "stage.tier.4", "stage.tier.5"};

// Game data: the prefix of an element's (an item's material's) icon sprite, followed by the element id 101..107.
inline constexpr const char* kElementSpritePrefix = "material_";

// The ten worlds' button arrays, world 1 first.
// managed-reference-scan: allowed (addresses of the screen's own fields, on the stack while the caller holds the screen)
inline std::array<zentu::vm::ManagedArray**, kWorldCount> WorldArrays(StageScreen* self)
{
    return {&self->stageButtons1, &self->stageButtons2, &self->stageButtons3, &self->stageButtons4,
            &self->stageButtons5, &self->stageButtons6, &self->stageButtons7, &self->stageButtons8,
            &self->stageButtons9, &self->stageButtons10};
}

} // namespace game::stage_screen
