// Game.HeroFallTestHook: the tests' hook that hurts and fells the player's hero on a schedule from the save
// and logs "HeroFallTestHook: health <hp> of <max>, hit lock <on|off> at <s.t> s" at every change.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace hero_fall_test_hook
{
// Indexed by the hook's step: 0 hurts the hero, 1 and 2 each fell him.
constexpr const char* kScheduleKeys[3] = {"test.HeroHurtAt", "test.HeroFallsAt", "test.HeroFallsAgainAt"};

int32_t SavedSeconds(int step)
{
    // A key that was not saved reads as 0, which Update takes as a step switched off.
    return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kScheduleKeys[step]), 0);
}

// Null while the manager, its screen or the player object is absent; Update then tries again on
// its next call.
Game::HeroHealth* PlayerHealth()
{
    VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return nullptr;
    auto* screen = Component<Game::BattleScreenController>(manager);
    if (screen == nullptr || screen->playerObject == nullptr)
        return nullptr;
    return Component<Game::HeroHealth>(screen->playerObject);
}

ManagedString* Seconds(float t)
{
    // Cuts to tenths rather than rounding: 12.38 gives 123, written as "12.3".
    const int64_t tenths = static_cast<int64_t>(t * 10.0f);
    return Concat({Decimal(tenths / 10), Text("."), Decimal(tenths % 10)});
}
} // namespace hero_fall_test_hook

void Game_HeroFallTestHook_ctor(Game::HeroFallTestHook* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->maxHealth = 1000;
}

void Game_HeroFallTestHook_Update(Game::HeroFallTestHook* self, const ZentuMethod*)
{
    namespace h = hero_fall_test_hook;
    // The third time alone does not start the hook; one of the first two must be set.
    if (h::SavedSeconds(0) <= 0 && h::SavedSeconds(1) <= 0)
        return;
    Game::HeroHealth* health = h::PlayerHealth();
    if (health == nullptr)
        return;
    // Done once, on the first update that finds the hero, so later damage is not refilled.
    if (!self->prepared)
    {
        self->prepared = true;
        health->maxHp = self->maxHealth;
        health->hp = self->maxHealth;
    }
    // Counts from the hero's first appearance, since the returns above skip it, whereas the log
    // prints the engine's own time.
    self->elapsed += VornaEngine::Time::deltaTime();
    // Steps run strictly in order and several may run in one update: with times 10, 5 and 20, the
    // second waits for the first and both run at 10. A step without a time is passed over.
    while (self->step < 3)
    {
        const int32_t at = h::SavedSeconds(self->step);
        if (at > 0 && self->elapsed < static_cast<float>(at))
            break;
        // Multiplied before the integer division: 1000 * 2 / 5 leaves 400.
        if (at > 0 && self->step == 0)
            health->hp = health->maxHp * 2 / 5;
        else if (at > 0)
        {
            // A killing hit: no health, the lock of that hit held, the defeat message as the health sends it.
            health->hp = 0;
            health->hitLocked = true;
            Call_VornaEngine_GameObject_SendMessage_String(
                VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)), Text(roles::kDefeatCoroutine));
        }
        self->step += 1;
    }
    // The unset logged flag forces the first line; after that only a new health or lock value
    // writes one.
    if (!self->logged || self->loggedHp != health->hp || self->loggedLock != health->hitLocked)
    {
        self->logged = true;
        self->loggedHp = health->hp;
        self->loggedLock = health->hitLocked;
        Log(Concat({Text("HeroFallTestHook: health "), Decimal(health->hp), Text(" of "), Decimal(health->maxHp),
                    Text(", hit lock "), Text(health->hitLocked ? "on" : "off"), Text(" at "),
                    h::Seconds(VornaEngine::Time::time()), Text(" s")}));
    }
}
