// What the damage numbers of the hero (HeroHealth) and of the enemies (DamagePopupSpawner) share: the
// first free slot of the shared popup array, the take from the popup pool into it, and the return of a
// slot's popup after its second.
#pragma once

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

namespace popups
{
using namespace game::objects;
using GameObject = VornaEngine_GameObject_t;

// The first empty slot (null or destroyed) of the slot array; -1 when every slot holds a live popup.
inline int32_t FreeSlot(zentu::vm::ManagedArray* slots)
{
    const int32_t count = slots == nullptr ? 0 : static_cast<int32_t>(slots->length);
    for (int32_t i = 0; i < count; ++i)
        if (!Alive(game::At<GameObject*>(slots, i)))
            return i;
    return -1;
}

// Takes a copy from the pool into slot i; null (and the slot left empty) when the pool has none free.
inline GameObject* TakeInto(Game_GameObjectPool_t* pool, zentu::vm::ManagedArray* slots, int32_t i)
{
    GameObject* taken = Call_Game_GameObjectPool_Take(zentu::gen::NotNull(pool));
    game::At<GameObject*>(slots, i) = taken;
    return taken;
}

inline void ShowChild(GameObject* popup, const char* child, bool shown)
{
    VornaEngine_Transform_t* found =
        Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(popup), game::Text(child));
    if (Alive(found))
        Call_VornaEngine_GameObject_SetActive_Boolean(Call_VornaEngine_Component_get_gameObject(found), shown);
}

// The end of a popup's second: when slot i still holds a live popup, its markers are hidden, it is
// unparented and returned to the pool, and the slot is emptied. A popup destroyed meanwhile is left alone.
inline void ReturnSlot(Game_GameObjectPool_t* pool, zentu::vm::ManagedArray* slots, int32_t i)
{
    if (slots == nullptr || i < 0 || i >= static_cast<int32_t>(slots->length))
        return;
    GameObject* popup = game::At<GameObject*>(slots, i);
    if (!Alive(popup))
        return;
    ShowChild(popup, game::roles::kPopupCriticalChild, false);
    ShowChild(popup, game::roles::kPopupEvadeChild, false);
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(Call_VornaEngine_GameObject_get_transform(popup),
                                                                nullptr);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(zentu::gen::NotNull(pool), popup);
    game::At<GameObject*>(slots, i) = nullptr;
}

// The popup's label: its label child's UILabel; null when the popup has none.
inline Game_UILabel_t* PopupLabel(GameObject* popup)
{
    VornaEngine_Transform_t* child = Call_VornaEngine_Transform_Find_String(
        Call_VornaEngine_GameObject_get_transform(popup), game::Text(game::roles::kPopupLabelChild));
    if (!Alive(child))
        return nullptr;
    return Component<Game_UILabel_t>(child);
}

// A hero's damage number taken from the pool: shown at a 0.015 scale 1.6 above the body's local position,
// then parented to the health component's transform (keeping its world place); its label at font size 23
// with a character spacing of -14. Answers the label (a popup without one raises the runtime's error).
inline Game_UILabel_t* PlaceAboveBody(GameObject* popup, GameObject* bodyObject, void* health)
{
    const VornaEngine_Vector3_t p = Call_VornaEngine_Transform_get_localPosition(
        Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(bodyObject)));
    Call_VornaEngine_GameObject_SetActive_Boolean(popup, true);
    VornaEngine_Transform_t* t = Call_VornaEngine_GameObject_get_transform(popup);
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(t, VornaEngine_Vector3_t{0.015f, 0.015f, 0.015f});
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(t, VornaEngine_Vector3_t{p.x, p.y + 1.6f, 0.0f});
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(
        t, Call_VornaEngine_Component_get_transform(static_cast<VornaEngine_Component_t*>(health)), true);
    Game_UILabel_t* label = zentu::gen::NotNull(PopupLabel(popup));
    Call_Game_UILabel_set_fontSize_Int32(label, 23);
    Call_Game_UILabel_set_spacingX_Int32(label, -14);
    return label;
}

inline void PlayPopupState(GameObject* popup)
{
    auto* animator = Component<VornaEngine_Animator_t>(popup);
    if (animator != nullptr)
        Call_VornaEngine_Animator_Play_String_Int32_Single(animator, game::Text(game::roles::kPopupState), -1, 0.0f);
}
} // namespace popups
