// The character models the menus show (the story's speaker, the versus opponent) carry editing aids: pure
// white placeholder sprites and sprites on layer 8. Both are hidden wherever a model is shown in a panel.
#pragma once

#include "Game.gen.h"
#include "scripts/game/services/GameScript.h"

namespace game
{
// The layer of a model's editing aids.
inline constexpr int32_t kHiddenSpriteLayer = 8;

// Hides the model's white placeholder sprites and those on the hidden layer, inactive ones included.
inline void HidePlaceholderSprites(VornaEngine::GameObject* model)
{
    zentu::vm::ManagedArray* renderers = zentu::gen::NotNull(model)->GetComponentsInternal(
        TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, true, false);
    const VornaEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(renderers)));
    for (int32_t i = 0; i < count; ++i)
    {
        auto* renderer = *static_cast<VornaEngine::SpriteRenderer**>(
            zentu::vm::ZentuArrayGetElementAddress(renderers, sizeof(void*), i));
        if (Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(renderer->color(), white))
            renderer->set_enabled(false);
        if (renderer->gameObject()->layer() == kHiddenSpriteLayer)
            renderer->set_enabled(false);
    }
}
} // namespace game
