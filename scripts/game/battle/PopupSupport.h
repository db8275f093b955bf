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
using GameObject = VornaEngine::GameObject;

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
inline GameObject* TakeInto(Game::GameObjectPool* pool, zentu::vm::ManagedArray* slots, int32_t i)
{
    GameObject* taken = pool->Take();
    game::At<GameObject*>(slots, i) = taken;
    return taken;
}

inline void ShowChild(GameObject* popup, const char* child, bool shown)
{
    VornaEngine::Transform* found = popup->transform()->Find(game::Text(child));
    if (Alive(found))
        found->gameObject()->SetActive(shown);
}

// The end of a popup's second: when slot i still holds a live popup, its markers are hidden, it is
// unparented and returned to the pool, and the slot is emptied. A popup destroyed meanwhile is left alone.
inline void ReturnSlot(Game::GameObjectPool* pool, zentu::vm::ManagedArray* slots, int32_t i)
{
    if (slots == nullptr || i < 0 || i >= static_cast<int32_t>(slots->length))
        return;
    GameObject* popup = game::At<GameObject*>(slots, i);
    if (!Alive(popup))
        return;
    ShowChild(popup, game::roles::kPopupCriticalChild, false);
    ShowChild(popup, game::roles::kPopupEvadeChild, false);
    popup->transform()->set_parent(nullptr);
    pool->Return(popup);
    game::At<GameObject*>(slots, i) = nullptr;
}

// The popup's label: its label child's UILabel; null when the popup has none.
inline Game::UILabel* PopupLabel(GameObject* popup)
{
    VornaEngine::Transform* child = popup->transform()->Find(game::Text(game::roles::kPopupLabelChild));
    if (!Alive(child))
        return nullptr;
    return Component<Game::UILabel>(child);
}

// A hero's damage number taken from the pool: shown at a 0.015 scale 1.6 above the body's local position,
// then parented to the health component's transform (keeping its world place); its label at font size 23
// with a character spacing of -14. Answers the label (a popup without one raises the runtime's error).
inline Game::UILabel* PlaceAboveBody(GameObject* popup, GameObject* bodyObject, void* health)
{
    const VornaEngine::Vector3 p = bodyObject->transform()->localPosition();
    popup->SetActive(true);
    VornaEngine::Transform* t = popup->transform();
    t->set_localScale(VornaEngine::Vector3{0.015f, 0.015f, 0.015f});
    t->set_localPosition(VornaEngine::Vector3{p.x, p.y + 1.6f, 0.0f});
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(
        t, static_cast<VornaEngine::Component*>(health)->transform(), true);
    Game::UILabel* label = zentu::gen::NotNull(PopupLabel(popup));
    label->set_fontSize(23);
    label->set_spacingX(-14);
    return label;
}

inline void PlayPopupState(GameObject* popup)
{
    auto* animator = Component<VornaEngine::Animator>(popup);
    if (animator != nullptr)
        Call_VornaEngine_Animator_Play_String_Int32_Single(animator, game::Text(game::roles::kPopupState), -1, 0.0f);
}
} // namespace popups
