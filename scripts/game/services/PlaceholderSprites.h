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
inline void HidePlaceholderSprites(VornaEngine_GameObject_t* model)
{
    zentu::vm::ManagedArray* renderers =
        Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
            zentu::gen::NotNull(model), TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, true,
            false);
    const VornaEngine_Color_t white{1.0f, 1.0f, 1.0f, 1.0f};
    const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(renderers)));
    for (int32_t i = 0; i < count; ++i)
    {
        auto* renderer = *static_cast<VornaEngine_SpriteRenderer_t**>(
            zentu::vm::ZentuArrayGetElementAddress(renderers, sizeof(void*), i));
        if (Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(
                Call_VornaEngine_SpriteRenderer_get_color(renderer), white))
            Call_VornaEngine_Renderer_set_enabled_Boolean(renderer, false);
        if (Call_VornaEngine_GameObject_get_layer(Call_VornaEngine_Component_get_gameObject(renderer)) ==
            kHiddenSpriteLayer)
            Call_VornaEngine_Renderer_set_enabled_Boolean(renderer, false);
    }
}
} // namespace game
