// What the heroes' health bodies share (HeroHealthBodies.cpp, HeroStatusBodies.cpp, and the AI hero's
// AiHeroHealthBodies.cpp): the attacker's name, rounding, the gauge and overlay, the figure's renderers and
// their colours, waking the body, and the status branch of the hit intake.
#pragma once

#include "Game.gen.h"
#include "scripts/game/battle/PopupSupport.h"
#include "scripts/game/services/GameScript.h"

namespace health
{
using Health = Game::HeroHealth;
using game::ManagedString;

// A hero's damage number taken into the first free slot of the shared popups: placed above the body with
// its critical marker shown for a critical hit, its label answered in `label`; null when no slot or no
// pooled popup is free. The caller writes the text, plays the popup's state and returns the slot later.
template <typename AnyHealth>
VornaEngine::GameObject* TakeDamagePopup(AnyHealth* self, int32_t& slot, Game::UILabel*& label)
{
    slot = popups::FreeSlot(self->popupSlots);
    if (slot < 0)
        return nullptr;
    VornaEngine::GameObject* popup =
        popups::TakeInto(zentu::gen::NotNull(self->stageDirector)->sharedPoolA, self->popupSlots, slot);
    if (popup == nullptr)
        return nullptr;
    label = popups::PlaceAboveBody(popup, self->bodyObject, self);
    popups::ShowChild(popup, game::roles::kPopupCriticalChild, self->lastHitCritical);
    return popup;
}

// The gauges' texts the player reads: the separator between the hit points and the maximum, the level's
// prefix.
constexpr const char* kHpSeparator = " / ";
constexpr const char* kLevelPrefix = "Lv.";

zentu::vm::ManagedObject* BoxInt64(int64_t value);
// Whether the name starts with the enemy-attack prefix (its first 3 characters).
bool HasAttackPrefix(ManagedString* name);
// The decimal enemy id after the first 3 characters; a name that has none raises the runtime's error.
int32_t AttackerIdOf(ManagedString* name);
// Round-half-even to a 64-bit integer.
int64_t RoundHalfEven(double value);
void RefreshGauge(Health* self);
// Shows the damage overlay, lowers the hit points (never below 0) and refreshes the gauge.
void LowerHp(Health* self, int64_t damage);
void SetOverlayAlpha(Health* self, float alpha);
// Fades the damage overlay to alpha 0 over 0.2 s.
void FadeOverlay(Health* self);
void ColourAll(zentu::vm::ManagedArray* renderers, VornaEngine::Color colour);
// Wakes the body's rigid body so that triggers still overlapping it are reported again.
void WakeBody(VornaEngine::GameObject* bodyObject);
// The status branch of the hit intake (status A, status B, freeze, tested in that order): true when the
// attack carried one of their tags and was handled.
bool RunStatusIntake(Health* self, VornaEngine::Collider* other, ManagedString* name);

inline VornaEngine::Color HealthBlack() { return VornaEngine::Color{0, 0, 0, 1}; }
inline VornaEngine::Color HealthRed() { return VornaEngine::Color{1, 0, 0, 1}; }
// Colour equality as the engine's colours compare: the squared distance below 1e-10.
inline bool HealthSameColour(VornaEngine::Color a, VornaEngine::Color b)
{
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}
// The figure's active sprite renderers into the health's allRenderers, the black ones (the outline parts) into
// outlineRenderers and the others into tintRenderers, in the order found; red ones are left out of the tint
// unless redIsTinted. The two arrays are made with exactly their sizes.
template <typename H>
void SplitFigure(H* self, bool redIsTinted)
{
    using game::At;
    zentu::vm::ManagedArray* all = reinterpret_cast<zentu::vm::ManagedArray*>(self->figure->GetComponentsInternal(
        game::TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, false, false));
    self->allRenderers = all;
    const int32_t count = all == nullptr ? 0 : static_cast<int32_t>(all->length);
    auto kindOf = [&](int32_t i)
    {
        const VornaEngine::Color c = At<VornaEngine::SpriteRenderer*>(all, i)->color();
        return HealthSameColour(c, HealthBlack()) ? 0 : (redIsTinted || !HealthSameColour(c, HealthRed()) ? 1 : 2);
    };
    int32_t sizes[3] = {0, 0, 0};
    for (int32_t i = 0; i < count; ++i)
        ++sizes[kindOf(i)];
    self->outlineRenderers = game::NewArray(zentu::gen::kType_VornaEngine_SpriteRenderer, sizes[0]);
    self->tintRenderers = game::NewArray(zentu::gen::kType_VornaEngine_SpriteRenderer, sizes[1]);
    int32_t filled[2] = {0, 0};
    for (int32_t i = 0; i < count; ++i)
    {
        const int kind = kindOf(i);
        if (kind < 2)
            At<VornaEngine::SpriteRenderer*>(kind == 0 ? self->outlineRenderers : self->tintRenderers, filled[kind]++) =
                At<VornaEngine::SpriteRenderer*>(all, i);
    }
}
// The coroutines both healths run alike, on their generated iterators: a shown damage number's slot given
// back to the stage director's popup pool after its second, and the outline black again 0.05 s after a
// hit's flash.
template <typename Iterator>
bool RunReturnPopup(Iterator* it)
{
    if (it->m_State == 0)
        return zentu::gen::Yield(it, 1, game::Wait(1.0f));
    if (it->m_State == 1)
        popups::ReturnSlot(zentu::gen::NotNull(it->m_This->stageDirector)->sharedPoolA, it->m_This->popupSlots,
                           it->slot);
    return zentu::gen::Finish(it);
}
template <typename Iterator>
bool RunRestoreOutline(Iterator* it)
{
    if (it->m_State == 0)
        return zentu::gen::Yield(it, 1, game::Wait(0.05f));
    if (it->m_State == 1)
    {
        ColourAll(it->m_This->outlineRenderers, HealthBlack());
        return zentu::gen::Yield(it, 2, nullptr);
    }
    return zentu::gen::Finish(it);
}
} // namespace health
