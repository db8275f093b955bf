// Game.BattleSessionLog: the first battle's session log (BattleSessionLog.decl). Its lines, all starting
// "BattleSessionLog: <game time> s: ":
//   "the hero strikes for <n> and has <hp> hit points"                      once, when the hero is ready
//   "<enemy> set up with <hp> hit points at x <x>"                          an enemy's set-up seen
//   "<enemy> chases at distance <d>" / "<enemy> attacks at distance <d>, x <x>"   the start of a chase or an attack
//   "<enemy> takes <n> at distance <d>: hp <hp> of <max>, bar <fill>"       a hit
//   "<enemy> is stunned at x <x>, bar <fill>" / "<enemy> dies at x <x>"
//   "hero x <x>, camera <x> <y>, hp <hp> of <max>; wave <n>, kills <k>, coins earned <g>, drops <d>, enemies <e>"
//                                                                             every `interval` seconds
//   "item <id> dropped at x <x>" / "item <id> shown as \"<name>\"" / "item <id> picked up at x <x>"
//                                                                             an item drop seen, shown, collected
//   "the stage is cleared"                                                   once
//   "the battle's clock at the clear: <run> s run, <left> s left, target <t> s; potions used <p>, revives used <r>"
//                                                                             with it
//   "the battle ends unwon: time up <b>, hero down <b>, <run> s run, <left> s left; potions used <p>, revives used <r>"
//                                                                             once, when time runs out or the hero falls
//   "frame <n> hero <x> <y> <L|R> <hp> <max> <flags> hit <S|D|F|O> bounds <left> <right> clock <left> battle <flags>
//    enemies <count>[ <name> <x> <y> <hp> <max> <flags>]..."                 every frame with the save's
//                                                                             "session.FrameTrace" 1 (the state a
//                                                                             deciding player reads; below)
// Enemies are the objects tagged as regular enemies, bosses or dead ones, of either family.
#include <cmath>
#include <map>
#include <string>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/enemies/EnemySupport.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_session_log
{
using GameObject = VornaEngine::GameObject;

// What the log saw of an enemy last time, by instance id.
struct Seen
{
    bool setUp = false, chasing = false, attacking = false, stunned = false, dead = false;
    int64_t hp = 0;
};
std::map<int32_t, Seen>& SeenEnemies()
{
    static std::map<int32_t, Seen> seen;
    return seen;
}

// A number with two decimals, in the C locale's form.
ManagedString* Fixed2(float value)
{
    const long long hundredths = std::llround(static_cast<double>(value) * 100.0);
    const long long whole = std::llabs(hundredths) / 100, part = std::llabs(hundredths) % 100;
    std::string text =
        (hundredths < 0 ? "-" : "") + std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part);
    return Text(text);
}

float TimeNow() { return VornaEngine::Time::time(); }

void Line(std::initializer_list<ManagedString*> parts)
{
    ManagedString* head = Concat({Text("BattleSessionLog: "), Fixed2(TimeNow()), Text(" s: ")});
    Log(Concat({head, Concat(parts)}));
}

ManagedString* NameOf(GameObject* object) { return object->name(); }

float FillOf(Game::AtlasSprite* fill) { return fill == nullptr ? -1.0f : fill->fillAmount(); }

// The transitions of one enemy of either family (the same field names in both).
template <typename Enemy>
void Watch(GameObject* object, Enemy* enemy)
{
    Seen& seen = SeenEnemies()[object->GetInstanceID()];
    ManagedString* name = NameOf(object);
    if (!seen.setUp)
    {
        if (enemy->maxHp <= 0)
            return;
        seen.setUp = true;
        seen.hp = enemy->hp;
        const float x = object->transform()->localPosition().x;
        Line({name, Text(" set up with "), Decimal(enemy->maxHp), Text(" hit points at x "), Fixed2(x)});
    }
    if (enemy->isChasing && !seen.chasing)
        Line({name, Text(" chases at distance "), Fixed2(enemy->heroDistance)});
    if (enemy->isAttacking && !seen.attacking)
        Line({name, Text(" attacks at distance "), Fixed2(enemy->heroDistance), Text(", x "), Fixed2(enemy->selfX)});
    if (enemy->hp < seen.hp)
        Line({name, Text(" takes "), Decimal(seen.hp - enemy->hp), Text(" at distance "), Fixed2(enemy->heroDistance),
              Text(": hp "), Decimal(enemy->hp), Text(" of "), Decimal(enemy->maxHp), Text(", bar "),
              Fixed2(FillOf(enemy->hpBarFill))});
    if (enemy->isStunned && !seen.stunned)
        Line({name, Text(" is stunned at x "), Fixed2(enemy->selfX), Text(", bar "), Fixed2(FillOf(enemy->hpBarFill))});
    if (enemy->isDead && !seen.dead)
        Line({name, Text(" dies at x "), Fixed2(enemy->selfX)});
    seen.chasing = enemy->isChasing;
    seen.attacking = enemy->isAttacking;
    seen.stunned = enemy->isStunned;
    seen.dead = enemy->isDead;
    seen.hp = enemy->hp;
}

int32_t WatchTagged(const char* tag)
{
    zentu::vm::ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    const int32_t count = found == nullptr ? 0 : static_cast<int32_t>(found->length);
    int32_t enemies = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* object = At<GameObject*>(found, i);
        if (auto* a = Component<Game::EnemyBase>(object))
        {
            Watch(object, a);
            ++enemies;
        }
        else if (auto* b = Component<Game::MinorEnemyBase>(object))
        {
            Watch(object, b);
            ++enemies;
        }
    }
    return enemies;
}

// The item drops lying on the stage: each one's show (its name label written) and its collection.
struct SeenDrop
{
    bool seen = false, shown = false, collected = false;
};
std::map<int32_t, SeenDrop>& SeenDrops()
{
    static std::map<int32_t, SeenDrop> seen;
    return seen;
}
void WatchDrops()
{
    zentu::vm::ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kDropTag));
    const int32_t count = found == nullptr ? 0 : static_cast<int32_t>(found->length);
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* object = At<GameObject*>(found, i);
        auto* drop = Component<Game::ItemDropPickup>(object);
        if (drop == nullptr)
            continue;
        SeenDrop& seen = SeenDrops()[object->GetInstanceID()];
        const float x = object->transform()->position().x;
        if (!seen.seen)
        {
            seen.seen = true;
            Line({Text("item "), Decimal(drop->itemId), Text(" dropped at x "), Fixed2(x)});
        }
        if (!seen.shown && drop->text != nullptr && drop->text->length > 0)
        {
            seen.shown = true;
            Line({Text("item "), Decimal(drop->itemId), Text(" shown as \""), drop->text, Text("\"")});
        }
        if (!seen.collected && drop->collected)
        {
            seen.collected = true;
            Line({Text("item "), Decimal(drop->itemId), Text(" picked up at x "), Fixed2(x)});
        }
    }
}

// Whether the unwon end was logged (once a battle; the wake-up clears it).
bool& LossLogged()
{
    static bool logged = false;
    return logged;
}

// ---- the frame trace ----

std::string Fixed2Text(float value) { return game::Utf8(Fixed2(value)); }

template <typename Enemy>
void TraceEnemy(std::string& out, GameObject* object, Enemy* enemy, bool boss)
{
    const VornaEngine::Vector3 at = object->transform()->position();
    std::string flags;
    if (boss)
        flags += 'B';
    if (enemy->isChasing)
        flags += 'C';
    if (enemy->isAttacking)
        flags += 'A';
    if (enemy->isHitStunned)
        flags += 'H';
    if (enemy->isStunned)
        flags += 'S';
    if (enemy->isDead)
        flags += 'D';
    std::string name = game::Utf8(NameOf(object));
    for (char& c : name)
        if (c == ' ')
            c = '_';
    out += " " + name + " " + Fixed2Text(at.x) + " " + Fixed2Text(at.y) + " " + std::to_string(enemy->hp) + " " +
           std::to_string(enemy->maxHp) + " " + (flags.empty() ? "-" : flags);
}

// The live enemies of a tag, of either family.
int32_t TraceTagged(std::string& out, const char* tag, bool boss)
{
    zentu::vm::ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    const int32_t count = found == nullptr ? 0 : static_cast<int32_t>(found->length);
    int32_t traced = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* object = At<GameObject*>(found, i);
        if (auto* a = Component<Game::EnemyBase>(object))
            TraceEnemy(out, object, a, boss), ++traced;
        else if (auto* b = Component<Game::MinorEnemyBase>(object))
            TraceEnemy(out, object, b, boss), ++traced;
    }
    return traced;
}

// One frame's state as a deciding player reads it: the hero's body (its feet's world x and y, its facing, its
// health and what it is doing: a strike, a jump, a dash, the hurt window, a skill), the name its strike box
// carries (S the strike's, F the air follow-up's, D the default, O another), the stage's bounds, the clock,
// the battle's flags (R enemies active, C cleared, O over, T time up, F finished) and the live enemies.
void TraceFrame(Game::BattleScreenController* screen, Game::StageDirector* director, Game::HeroHealth* health)
{
    Game::HeroBase* hero = screen->hero;
    if (hero == nullptr || hero->body == nullptr)
        return;
    const VornaEngine::Vector3 at = hero->body->transform()->position();
    const bool left = hero->bodySprite != nullptr && hero->bodySprite->Flip;
    std::string flags;
    if (hero->followUpQueued || hero->attackStep1Running || hero->attackStep2Queued || hero->attackStep3Queued)
        flags += 'a';
    if (hero->jumping)
        flags += 'j';
    if (hero->dashing)
        flags += 'd';
    if (hero->hitInvulnerable)
        flags += 'h';
    if (hero->skillAnimPlaying || hero->skill1Busy || hero->skill2Busy || hero->skill3Busy || hero->skill4Busy)
        flags += 's';
    char hit = 'O';
    if (hero->hitbox != nullptr)
    {
        ManagedString* name = NameOf(hero->hitbox);
        hit = SameText(name, Text(roles::kStrikeHit))        ? 'S'
              : SameText(name, Text(roles::kAirFollowUpHit)) ? 'F'
              : SameText(name, Text(roles::kDefaultHit))     ? 'D'
                                                             : 'O';
    }
    std::string battle;
    if (screen->enemiesActive)
        battle += 'R';
    if (director->stageCleared)
        battle += 'C';
    if (screen->battleOver)
        battle += 'O';
    if (screen->timeUp)
        battle += 'T';
    if (screen->battleEnded)
        battle += 'F';
    std::string enemies;
    int32_t count = TraceTagged(enemies, roles::kRegularEnemyTag, false);
    count += TraceTagged(enemies, roles::kBossTag, true);
    const std::string line = "frame " + std::to_string(VornaEngine::Time::frameCount()) + " hero " + Fixed2Text(at.x) +
                             " " + Fixed2Text(at.y) + " " + (left ? "L" : "R") + " " + std::to_string(health->hp) +
                             " " + std::to_string(health->maxHp) + " " + (flags.empty() ? "-" : flags) + " hit " + hit +
                             " bounds " + Fixed2Text(director->leftBound) + " " + Fixed2Text(director->rightBound) +
                             " clock " + Fixed2Text(screen->remainingTime) + " battle " +
                             (battle.empty() ? "-" : battle) + " enemies " + std::to_string(count) + enemies;
    Line({Text(line)});
}

int32_t CountTagged(const char* tag)
{
    zentu::vm::ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    return found == nullptr ? 0 : static_cast<int32_t>(found->length);
}
} // namespace battle_session_log

using namespace battle_session_log;

void Game_BattleSessionLog_ctor(Game::BattleSessionLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->seed = 35210;
    self->attack = 100;
    self->hitPoints = 3000;
    self->interval = 1.0f;
}

void Game_BattleSessionLog_Awake(Game::BattleSessionLog* self, const ZentuMethod*)
{
    Game::RandomSources::SeedAll(self->seed);
    SeenEnemies().clear();
    SeenDrops().clear();
    LossLogged() = false;
    // A session may give the hero a stronger strike from its save (the boss's fight within the stage's time).
    const int32_t saved = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text("session.HeroStrike"), 0);
    if (saved > 0)
        self->attack = saved;
    // Or it plays the hero as the game readies it (a new game's strike, critical chance and hit points).
    self->gameHero = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text("session.GameHero"), 0) == 1;
    // And a deciding player's session reads every frame's state.
    self->frameTrace = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text("session.FrameTrace"), 0) == 1;
}

void Game_BattleSessionLog_Update(Game::BattleSessionLog* self, const ZentuMethod*)
{
    // The hero's strike, every frame, so an enemy's set-up always reads it.
    if (!self->gameHero)
    {
        Statics_Game_PlayerStats()->battleAttack = self->attack;
        Statics_Game_PlayerStats()->battleCritPermille = 0;
    }
    GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return;
    auto* screen = Component<Game::BattleScreenController>(manager);
    auto* director = Component<Game::StageDirector>(manager);
    if (screen == nullptr || director == nullptr || screen->playerObject == nullptr)
        return;
    auto* health = Component<Game::HeroHealth>(screen->playerObject);
    if (health == nullptr)
        return;
    if (!self->heroReady)
    {
        self->heroReady = true;
        if (self->gameHero)
        {
            Line({Text("the game's hero strikes for "), Decimal(Statics_Game_PlayerStats()->battleAttack),
                  Text(" (critical per mille "), Decimal(Statics_Game_PlayerStats()->battleCritPermille),
                  Text(") and has "), Decimal(health->hp), Text(" hit points")});
        }
        else
        {
            health->maxHp = self->hitPoints;
            health->Revive();
            Line({Text("the hero strikes for "), Decimal(self->attack), Text(" and has "), Decimal(health->hp),
                  Text(" hit points")});
        }
    }
    if (self->frameTrace)
        TraceFrame(screen, director, health);
    int32_t enemies = WatchTagged(roles::kRegularEnemyTag);
    enemies += WatchTagged(roles::kBossTag);
    WatchTagged(roles::kDeadTag);
    WatchDrops();
    self->sinceSummary += VornaEngine::Time::deltaTime();
    if (self->sinceSummary >= self->interval)
    {
        self->sinceSummary = 0.0f;
        const float heroX = screen->playerObject->transform()->localPosition().x;
        GameObject* camera = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
        const VornaEngine::Vector3 cameraAt =
            camera == nullptr ? VornaEngine::Vector3{} : camera->transform()->position();
        Line({Text("hero x "),
              Fixed2(heroX),
              Text(", camera "),
              Fixed2(cameraAt.x),
              Text(" "),
              Fixed2(cameraAt.y),
              Text(", hp "),
              Decimal(health->hp),
              Text(" of "),
              Decimal(health->maxHp),
              Text("; wave "),
              Decimal(director->waveNo),
              Text(", kills "),
              Decimal(director->kills),
              Text(", coins earned "),
              Decimal(screen->goldEarned),
              Text(", drops "),
              Decimal(CountTagged(roles::kDropTag)),
              Text(", enemies "),
              Decimal(enemies)});
    }
    if (director->stageCleared && !self->clearLogged)
    {
        self->clearLogged = true;
        Line({Text("the stage is cleared; coins earned "), Decimal(screen->goldEarned), Text(", kills "),
              Decimal(director->kills)});
        Line({Text("the battle's clock at the clear: "), Fixed2(screen->elapsedTime), Text(" s run, "),
              Fixed2(screen->remainingTime), Text(" s left, target "), Fixed2(screen->targetTime),
              Text(" s; potions used "), Decimal(screen->potionsUsed), Text(", revives used "),
              Decimal(screen->revivesUsed)});
    }
    if (!director->stageCleared && !LossLogged() && (screen->timeUp || screen->battleOver))
    {
        LossLogged() = true;
        Line({Text("the battle ends unwon: time up "), Text(screen->timeUp ? "yes" : "no"), Text(", hero down "),
              Text(health->hp <= 0 ? "yes" : "no"), Text(", "), Fixed2(screen->elapsedTime), Text(" s run, "),
              Fixed2(screen->remainingTime), Text(" s left; potions used "), Decimal(screen->potionsUsed),
              Text(", revives used "), Decimal(screen->revivesUsed)});
    }
}
