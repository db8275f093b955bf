// Game.HeroTestHitter: the tests' striker of the player's hero (HeroTestHitter.decl). Each strike lays the
// strike box over the hero, renamed and retagged as the schedule's next attack, and a tenth of a second
// later takes it away and logs "HeroTestHitter: strike <n> <name> <tag>: hp <hp> of <max>, damage <d>,
// critical <b>, evaded <b>, status A <b>, status B <b>, frozen <b>, popups <shown> (pool free <n>)". When
// the hit points reach 0 it logs "HeroTestHitter: the hero's health reached 0 after <n> strikes; the battle is
// over" (or "goes on", when the defeat did not latch the battle's end) and stops.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace hero_test_hitter
{
struct ScheduledStrike
{
    const char* name;
    const char* tag;
};
// The schedule, repeated: a named attack, a direct hit, status A and a hit under it, a freeze and a hit
// while frozen, status B and a last direct hit.
constexpr ScheduledStrike kHitterSchedule[] = {
    {"Atk1", roles::kAttackTag},    {"Atk1", roles::kDirectHitTag}, {"Atk2", roles::kStatusATag},
    {"Atk1", roles::kDirectHitTag}, {"Atk1", roles::kFreezeTag},    {"Atk1", roles::kDirectHitTag},
    {"Atk2", roles::kStatusBTag},   {"Atk1", roles::kDirectHitTag},
};
constexpr int32_t kHitterScheduleLength = static_cast<int32_t>(sizeof(kHitterSchedule) / sizeof(kHitterSchedule[0]));
// Where the box waits between strikes: far below the stage.
constexpr VornaEngine::Vector3 kHitterAway{0.0f, -100.0f, 0.0f};

ManagedString* HitterFlag(bool value) { return Text(value ? "True" : "False"); }

Game::HeroHealth* HitterTargetHealth()
{
    VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return nullptr;
    auto* screen = Component<Game::BattleScreenController>(manager);
    if (screen == nullptr || screen->playerObject == nullptr)
        return nullptr;
    return Component<Game::HeroHealth>(screen->playerObject);
}

int32_t HitterPopupsShown(Game::HeroHealth* health)
{
    int32_t shown = 0;
    zentu::vm::ManagedArray* slots = health->popupSlots;
    for (int32_t i = 0; slots != nullptr && i < static_cast<int32_t>(slots->length); ++i)
        if (!Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
                At<VornaEngine::Object*>(slots, i), nullptr))
            ++shown;
    return shown;
}

void HitterReport(Game::HeroTestHitter* self, Game::HeroHealth* health)
{
    const ScheduledStrike& strike = kHitterSchedule[(self->strikes - 1) % kHitterScheduleLength];
    const int32_t free = health->stageDirector != nullptr && health->stageDirector->sharedPoolA != nullptr
                             ? health->stageDirector->sharedPoolA->FreeCount()
                             : -1;
    Log(Concat({Text("HeroTestHitter: strike "),
                Decimal(self->strikes),
                Text(" "),
                Text(strike.name),
                Text(" "),
                Text(strike.tag),
                Text(": hp "),
                Decimal(health->hp),
                Text(" of "),
                Decimal(health->maxHp),
                Text(", damage "),
                Decimal(health->hitDamage),
                Text(", critical "),
                HitterFlag(health->lastHitCritical),
                Text(", evaded "),
                HitterFlag(health->lastHitEvaded),
                Text(", status A "),
                HitterFlag(health->statusAActive),
                Text(", status B "),
                HitterFlag(health->statusBActive),
                Text(", frozen "),
                HitterFlag(health->frozen),
                Text(", popups "),
                Decimal(HitterPopupsShown(health)),
                Text(" (pool free "),
                Decimal(free),
                Text(")")}));
}
} // namespace hero_test_hitter

using namespace hero_test_hitter;

void Game_HeroTestHitter_ctor(Game::HeroTestHitter* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->seed = 35210;
    self->interval = 0.8f;
    self->contact = 0.1f;
    self->evadePermille = 300;
    self->hitPoints = 200;
}

void Game_HeroTestHitter_Awake(Game::HeroTestHitter* self, const ZentuMethod*)
{
    Game::RandomSources::SeedAll(self->seed);
    VornaEngine::Transform* box = self->transform()->Find(Text("Strike"));
    self->strikeBox = zentu::gen::NotNull(box->gameObject());
    box->set_position(kHitterAway);
}

void Game_HeroTestHitter_Update(Game::HeroTestHitter* self, const ZentuMethod*)
{
    Game::HeroHealth* health = HitterTargetHealth();
    if (health == nullptr || self->reported)
        return;
    self->elapsed += VornaEngine::Time::deltaTime();
    VornaEngine::Transform* box = self->strikeBox->transform();
    if (self->striking)
    {
        if (self->elapsed < self->contact)
            return;
        self->striking = false;
        box->set_position(kHitterAway);
        HitterReport(self, health);
        if (health->hp <= 0)
        {
            self->reported = true;
            // The defeat the last hit sends has latched the battle's end by now.
            const bool over = health->battleScreen != nullptr && health->battleScreen->battleOver;
            Log(Concat({Text("HeroTestHitter: the hero's health reached 0 after "), Decimal(self->strikes),
                        Text(over ? " strikes; the battle is over" : " strikes; the battle goes on")}));
        }
        return;
    }
    if (self->elapsed < self->interval)
        return;
    // The next strike: named and tagged from the schedule, laid over the hero's body.
    if (self->strikes == 0)
    {
        health->evadePermille = self->evadePermille;
        health->maxHp = self->hitPoints;
        health->Revive();
    }
    self->elapsed = 0.0f;
    self->striking = true;
    const ScheduledStrike& strike = kHitterSchedule[self->strikes % kHitterScheduleLength];
    ++self->strikes;
    self->strikeBox->set_name(Text(strike.name));
    self->strikeBox->set_tag(Text(strike.tag));
    VornaEngine::Vector3 at = health->bodyObject->transform()->position();
    at.y += 1.2f;
    box->set_position(at);
}
