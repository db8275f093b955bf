// Game.EnemyRosterTestHook: the tests' hook that plays the save's roster of enemy types one after the other
// in the running battle (EnemyRosterTestHook.decl).
#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace enemy_roster_test_hook
{
using namespace game;
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;

enum Phase : int32_t
{
    Waiting,
    Chase,
    Band,
    Strike,
    Dead,
    Done,
    Show
};

// The seconds the hook waits for a chase, an attack, a death's drop and a boss's stage end before it logs
// that none came.
constexpr float kChaseWait = 3.0f;
constexpr float kAttackWait = 5.0f;
// How long the last distance's copy may attack before the strikes start without its blow having landed.
constexpr float kHitWait = 6.0f;
constexpr float kStrikeContact = 0.1f;
constexpr float kAfterDeath = 1.5f;
constexpr V3 kAway{0.0f, -100.0f, 0.0f};
// The shown copy stands this far right of the roster's place.
constexpr float kShownOffset = 5.0f;

struct RosterEntry
{
    std::string path;
    float chase = 0.0f;
    std::vector<float> distances;
};

// "<path> <chase> <d>...;..." read without the process locale.
std::vector<RosterEntry> ParsePlan(const std::string& plan)
{
    std::vector<RosterEntry> entries;
    std::stringstream all(plan);
    std::string item;
    while (std::getline(all, item, ';'))
    {
        std::vector<std::string> words;
        std::string word;
        for (char c : item + " ")
            if (c == ' ')
            {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            }
            else
                word += c;
        if (words.size() < 2)
            continue;
        RosterEntry entry;
        entry.path = words[0];
        bool good = true;
        for (size_t i = 1; i < words.size(); ++i)
        {
            float value = 0.0f;
            const auto [end, error] = std::from_chars(words[i].data(), words[i].data() + words[i].size(), value);
            good = good && error == std::errc() && end == words[i].data() + words[i].size();
            (i == 1 ? entry.chase : entry.distances.emplace_back()) = value;
        }
        if (good)
            entries.push_back(entry);
        else
            Log(Concat({Text("EnemyRoster: the entry \""), Text(item), Text("\" is not a path and numbers; skipped")}));
    }
    return entries;
}

// The number with two decimals, without the process locale.
ManagedString* Fixed(float value)
{
    const int64_t hundredths = static_cast<int64_t>(value * 100.0f + (value < 0 ? -0.5f : 0.5f));
    const int64_t whole = (hundredths < 0 ? -hundredths : hundredths);
    const std::string frac = std::to_string(whole % 100);
    return Text((hundredths < 0 ? "-" : "") + std::to_string(whole / 100) + "." + (frac.size() < 2 ? "0" : "") + frac);
}

float LocalX(GameObject* o) { return TransformOf(o)->localPosition().x; }
void SetLocalX(GameObject* o, float x)
{
    V3 at = TransformOf(o)->localPosition();
    at.x = x;
    TransformOf(o)->set_localPosition(at);
}

Game::BattleScreenController* Screen()
{
    GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    return manager == nullptr ? nullptr : Component<Game::BattleScreenController>(manager);
}
Game::StageDirector* Director()
{
    GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    return manager == nullptr ? nullptr : Component<Game::StageDirector>(manager);
}
Game::HeroHealth* HeroHealthOf(Game::BattleScreenController* screen)
{
    return screen == nullptr || screen->playerObject == nullptr ? nullptr
                                                                : Component<Game::HeroHealth>(screen->playerObject);
}

// The two families' common state, read from whichever base the enemy's behaviour has.
struct EnemyView
{
    Game::EnemyBase* a = nullptr;
    Game::MinorEnemyBase* b = nullptr;
    bool Found() const { return a != nullptr || b != nullptr; }
    bool Attacking() const { return a != nullptr ? a->isAttacking : b->isAttacking; }
    bool Chasing() const { return a != nullptr ? a->isChasing : b->isChasing; }
    bool Dead() const { return a != nullptr ? a->isDead : b->isDead; }
    int64_t Hp() const { return a != nullptr ? a->hp : b->hp; }
    int64_t MaxHp() const { return a != nullptr ? a->maxHp : b->maxHp; }
    VornaEngine::Animator* Animator() const { return a != nullptr ? a->animator : b->animator; }
    Game::AtlasSprite* Fill() const { return a != nullptr ? a->hpBarFill : b->hpBarFill; }
    ManagedString* Kind() const { return b != nullptr ? b->kindName : nullptr; }
    void SetStrike(int64_t damage) const
    {
        if (a != nullptr)
            a->baseDamage = damage, a->critChance = 0;
        else
            b->baseDamage = damage, b->critChance = 0;
    }
};
EnemyView ViewOf(GameObject* enemy)
{
    EnemyView view;
    if (!Alive(enemy))
        return view;
    view.a = Component<Game::EnemyBase>(enemy);
    if (view.a == nullptr)
        view.b = Component<Game::MinorEnemyBase>(enemy);
    return view;
}

// The animator bools an attack shows: the three attack parameters (and EnemyType18's own two), the kind
// attack ("Kind") and, with none of them on while the enemy attacks, the close attacks' states once their
// cross-fade is through ("Close", "Close2").
std::string BoolsOn(const EnemyView& view)
{
    VornaEngine::Animator* animator = view.Animator();
    if (!Alive(animator))
        return "";
    std::string on;
    // EnemyType18's own two bools are asked of its animator alone (another controller lacks them).
    const bool ownPair = view.a != nullptr && IsInst_Game_EnemyType18(view.a) != nullptr;
    for (const char* name : {roles::kFirstAttackParameter, roles::kSecondAttackParameter, roles::kThirdAttackParameter,
                             roles::kEnemyType18FirstParameter, roles::kEnemyType18SecondParameter})
        if ((ownPair || (name != roles::kEnemyType18FirstParameter && name != roles::kEnemyType18SecondParameter)) &&
            animator->GetBool(Text(name)))
            on += std::string(on.empty() ? "" : " ") + name;
    if (view.Kind() != nullptr && animator->GetBool(Concat({Text(roles::kKindAttackPrefix), view.Kind()})))
        on += std::string(on.empty() ? "" : " ") + "Kind";
    if (on.empty())
    {
        VornaEngine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        if (state.IsName(Text(roles::kEnemyCloseAttackState)))
            on = "Close";
        else if (state.IsName(Text(roles::kEnemySecondCloseAttackState)))
            on = "Close2";
    }
    return on;
}

// An item drop in the stage: a copy of the item-drop prefab.
GameObject* ItemDropFound()
{
    const std::string path = roles::kItemDropPrefab;
    return VornaEngine::GameObject::Find(Text(path.substr(path.rfind('/') + 1) + "(Clone)"));
}
void DestroyTagged(const char* tag)
{
    ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    for (uint32_t i = 0; found != nullptr && i < found->length; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(At<GameObject*>(found, i));
}

using Hook = Game::EnemyRosterTestHook;

ManagedString* PathOf(Hook* self, const std::vector<RosterEntry>& plan) { return Text(plan[self->entry].path); }
// "EnemyRoster: <path> <what>".
// managed-reference-scan: allowed (the container is the plan of paths; the string is a parameter on the stack)
void Note(Hook* self, const std::vector<RosterEntry>& plan, ManagedString* what)
{
    Log(Concat({Text("EnemyRoster: "), PathOf(self, plan), Text(" "), what}));
}

// A fresh copy of the entry's prefab at the hook's x; none (logged) when the path does not load.
GameObject* SpawnEntry(Hook* self, const std::vector<RosterEntry>& plan)
{
    if (Alive(self->enemy))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->enemy);
    GameObject* prefab = IsInst_VornaEngine_GameObject(
        zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_Resources_Load_String(PathOf(self, plan))));
    self->enemy =
        prefab == nullptr
            ? nullptr
            : IsInst_VornaEngine_GameObject(
                  Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                      prefab, V3{self->enemyX, 0.0f, 0.0f}, VornaEngine::Quaternion::identity()));
    if (self->enemy == nullptr)
        Note(self, plan, Concat({Text("cannot spawn")}));
    self->phaseTime = 0.0f;
    self->attackSeen = false;
    self->seenBools = Text("");
    return self->enemy;
}

void NextEntry(Hook* self, const std::vector<RosterEntry>& plan)
{
    if (Alive(self->enemy) && !self->wasBoss)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->enemy);
    self->enemy = nullptr;
    ++self->entry;
    self->band = 0;
    self->strikes = 0;
    self->wasBoss = false;
    if (self->entry >= static_cast<int32_t>(plan.size()))
    {
        self->phase = Done;
        self->phaseTime = 0.0f;
        Log(Concat({Text("EnemyRoster: done after "), Fixed(self->elapsed), Text(" s")}));
        return;
    }
    self->phase = Chase;
    // Each type meets a fresh hero: full health, no hit lock left by the type before.
    if (Game::HeroHealth* health = HeroHealthOf(Screen()))
        health->Revive();
    SpawnEntry(self, plan);
}

// The stage's own waves stopped and their enemies gone, so that only the roster's enemy stands.
void HoldTheStage(Game::StageDirector* director)
{
    for (const char* name : {roles::kSpawnWaveCoroutine, roles::kPrepareWaveCoroutine, roles::kFlankPairsCoroutine})
        Call_VornaEngine_MonoBehaviour_StopCoroutine_String(director, Text(name));
    director->liveEnemies = 1000;
}
// The shown copy: once it has set itself up, out of the enemies' tags (the stage's clear and the blocking
// rules count those), struck once by the strike box, and after its knock-back its behaviour switched off.
void ShowStep(Hook* self, const std::vector<RosterEntry>& plan)
{
    const EnemyView view = ViewOf(self->shown);
    if (!view.Found() || self->strikeBox == nullptr)
    {
        Log(Text("EnemyRoster: nothing shown"));
        self->entry = -1;
        NextEntry(self, plan);
        return;
    }
    VornaEngine::Transform* box = TransformOf(self->strikeBox);
    if (self->strikes == 0 && self->phaseTime > 0.1f)
    {
        self->shown->set_tag(Text("Untagged"));
        view.SetStrike(view.MaxHp() / 2 + 1);
        V3 at = TransformOf(self->shown)->position();
        at.y += 0.6f;
        box->set_position(at);
        self->strikes = 1;
        self->phaseTime = 0.0f;
        return;
    }
    if (self->strikes == 1 && self->phaseTime >= kStrikeContact)
    {
        box->set_position(kAway);
        self->strikes = 2;
        self->phaseTime = 0.0f;
        return;
    }
    if (self->strikes == 2 && self->phaseTime >= 0.6f)
    {
        auto* behaviour = game::Cast<VornaEngine::Behaviour>(view.a != nullptr ? static_cast<void*>(view.a)
                                                                               : static_cast<void*>(view.b));
        behaviour->set_enabled(false);
        Log(Concat({Text("EnemyRoster: shown "), PathOf(self, plan), Text(" at x "), Fixed(LocalX(self->shown)),
                    Text(": hp "), Decimal(view.Hp()), Text(" of "), Decimal(view.MaxHp()), Text(", bar "),
                    Fixed(view.Fill()->fillAmount())}));
        self->strikes = 0;
        self->entry = -1;
        NextEntry(self, plan);
    }
}

void Construct(Hook* self)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->enemyX = 20.0f;
    self->strikeGap = 0.5f;
    self->heroHitPoints = 1000000;
}

void UpdateHook(Hook* self)
{
    if (self->phase == Done)
    {
        // The camera's rest after the roster, once a second for ten seconds.
        self->phaseTime += VornaEngine::Time::deltaTime();
        GameObject* camera = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
        if (self->plan != nullptr && !Utf8(self->plan).empty() && camera != nullptr && self->restLogs < 10 &&
            self->phaseTime >= 1.0f)
        {
            ++self->restLogs;
            self->phaseTime = 0.0f;
            Log(Concat({Text("EnemyRoster: camera at x "), Fixed(TransformOf(camera)->position().x)}));
        }
        return;
    }
    Game::BattleScreenController* screen = Screen();
    Game::StageDirector* director = Director();
    Game::HeroHealth* health = HeroHealthOf(screen);
    if (screen == nullptr || director == nullptr || health == nullptr)
        return;
    const float dt = VornaEngine::Time::deltaTime();
    self->elapsed += dt;
    self->phaseTime += dt;
    static std::vector<RosterEntry> plan;
    if (self->phase == Waiting)
    {
        if (self->plan == nullptr)
            self->plan = Call_VornaEngine_PlayerPrefs_GetString_String(Text("test.Roster"));
        if (Utf8(self->plan).empty())
        {
            self->phase = Done;
            return;
        }
        if (!screen->enemiesActive)
            return;
        plan = ParsePlan(Utf8(self->plan));
        HoldTheStage(director);
        DestroyTagged(roles::kRegularEnemyTag);
        DestroyTagged(roles::kBossTag);
        Game::RandomSources::SeedAll(35210);
        health->evadePermille = 0;
        health->maxHp = self->heroHitPoints;
        health->Revive();
        VornaEngine::Transform* box = self->transform()->Find(Text(roles::kPlainHit));
        self->strikeBox = box == nullptr ? nullptr : box->gameObject();
        if (self->strikeBox != nullptr)
            box->set_position(kAway);
        Log(Concat({Text("EnemyRoster: "), Decimal(static_cast<int64_t>(plan.size())), Text(" types")}));
        self->entry = 0;
        self->phase = Show;
        self->phaseTime = 0.0f;
        GameObject* prefab =
            plan.empty() ? nullptr
                         : IsInst_VornaEngine_GameObject(Call_VornaEngine_Resources_Load_String(PathOf(self, plan)));
        self->shown =
            prefab == nullptr
                ? nullptr
                : IsInst_VornaEngine_GameObject(
                      Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                          prefab, V3{self->enemyX + kShownOffset, 0.0f, 0.0f}, VornaEngine::Quaternion::identity()));
        return;
    }
    if (self->phase == Show)
    {
        HoldTheStage(director);
        ShowStep(self, plan);
        return;
    }
    HoldTheStage(director);
    const RosterEntry& entry = plan[self->entry];
    const EnemyView view = ViewOf(self->enemy);
    if (!view.Found())
    {
        if (self->phase != Dead)
        {
            Note(self, plan, Concat({Text("has no enemy behaviour")}));
            NextEntry(self, plan);
        }
        return;
    }
    GameObject* hero = screen->playerObject;
    const float enemyAt = LocalX(self->enemy);
    switch (self->phase)
    {
    case Chase:
        SetLocalX(hero, enemyAt - entry.chase);
        if (self->phaseTime == dt)
            self->heroHpAtStart = health->hp;
        // A chase distance of 0: the type never walks, and its first copy only stands.
        if (entry.chase <= 0.0f || view.Chasing() || self->phaseTime > kChaseWait)
        {
            if (entry.chase <= 0.0f)
                ;
            else if (view.Chasing())
                Note(self, plan, Concat({Text("chases at distance "), Fixed(enemyAt - LocalX(hero))}));
            else
                Note(self, plan, Concat({Text("does not chase at distance "), Fixed(entry.chase)}));
            self->phase = entry.distances.empty() ? Strike : Band;
            self->phaseTime = 0.0f;
            if (!entry.distances.empty())
                SpawnEntry(self, plan);
        }
        return;
    case Band:
    {
        float d = entry.distances[self->band];
        // The last copy's blows that missed: the hero a quarter unit nearer for each second the copy has
        // attacked without landing one, down to half the distance (all within the band).
        const bool lastBand = self->band + 1 >= static_cast<int32_t>(entry.distances.size());
        if (lastBand && self->attackSeen && self->phaseTime > 0.4f && health->hp >= self->heroHpAtStart)
            d = std::max(0.5f * d, d - 0.25f * static_cast<float>(static_cast<int32_t>(self->phaseTime)));
        SetLocalX(hero, enemyAt - d);
        if (!self->attackSeen)
        {
            if (view.Attacking() && self->phaseTime > 2.0f * dt)
            {
                self->attackSeen = true;
                self->phaseTime = 0.0f;
            }
            else if (self->phaseTime > kAttackWait)
            {
                Note(self, plan, Concat({Text("does not attack at distance "), Fixed(d)}));
                self->attackSeen = true;
                self->phaseTime = kHitWait;
            }
            return;
        }
        // The bools seen over the attack's first 0.4 s (a cross-fade shows its state a little late).
        if (self->phaseTime <= 0.4f)
        {
            const std::string on = BoolsOn(view);
            if (!on.empty() && Utf8(self->seenBools).find(on) == std::string::npos)
                self->seenBools = Text(Utf8(self->seenBools).empty() ? on : Utf8(self->seenBools) + " " + on);
            if (self->phaseTime + dt > 0.4f)
                Note(self, plan,
                     Concat({Text("attacks at distance "), Fixed(d), Text(": "),
                             Utf8(self->seenBools).empty() ? Text("none") : self->seenBools}));
            return;
        }
        if (!lastBand)
        {
            ++self->band;
            SpawnEntry(self, plan);
            return;
        }
        // The last copy attacks on (again and again while the hero stays in its band) until its blow lands.
        if (health->hp >= self->heroHpAtStart && self->phaseTime < kHitWait)
            return;
        self->phase = Strike;
        self->phaseTime = 0.0f;
        return;
    }
    case Strike:
    {
        if (self->strikeBox == nullptr)
        {
            Note(self, plan, Concat({Text("cannot be struck: the hook has no strike box")}));
            NextEntry(self, plan);
            return;
        }
        VornaEngine::Transform* box = TransformOf(self->strikeBox);
        const bool touching = box->position().y > -50.0f;
        if (touching && (self->phaseTime >= kStrikeContact || view.Dead()))
        {
            box->set_position(kAway);
            Note(self, plan,
                 Concat({Text("takes "), Decimal(view.MaxHp() / 2 + 1), Text(": hp "), Decimal(view.Hp()), Text(" of "),
                         Decimal(view.MaxHp()), Text(", bar "), Fixed(view.Fill()->fillAmount())}));
            self->phaseTime = 0.0f;
            return;
        }
        if (view.Dead())
        {
            if (health->hp < self->heroHpAtStart)
                Note(self, plan,
                     Concat(
                         {Text("hit the hero: hp "), Decimal(self->heroHpAtStart), Text(" to "), Decimal(health->hp)}));
            else
                Note(self, plan, Concat({Text("did not hit the hero")}));
            Note(self, plan, Concat({Text("dies")}));
            self->phase = Dead;
            self->phaseTime = 0.0f;
            return;
        }
        if (!touching && (self->strikes == 0 || self->phaseTime >= self->strikeGap))
        {
            if (self->strikes >= 6)
            {
                Note(self, plan, Concat({Text("does not die")}));
                NextEntry(self, plan);
                return;
            }
            if (self->strikes == 0)
            {
                self->wasBoss = TransformOf(self->enemy)->CompareTag(Text(roles::kBossTag));
                self->coinsBefore = screen->goldEarned;
                // An earlier kill's item drop taken away, so that one found after the death is this one's.
                for (GameObject* left = ItemDropFound(); left != nullptr; left = ItemDropFound())
                    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(left);
                self->itemDropSeen = 0;
            }
            // Two strikes fell it: each takes half its maximum and one more.
            view.SetStrike(view.MaxHp() / 2 + 1);
            ++self->strikes;
            V3 at = TransformOf(self->enemy)->position();
            at.y += 0.6f;
            box->set_position(at);
            self->phaseTime = 0.0f;
        }
        return;
    }
    case Dead:
        // An item drop is looked for from the death on (the hero may pick it up within the wait).
        if (self->itemDropSeen == 0 && ItemDropFound() != nullptr)
            self->itemDropSeen = 1;
        if (self->phaseTime < 0.3f)
            return;
        if (self->itemDropSeen >= 0)
        {
            const int32_t coins = screen->goldEarned - self->coinsBefore;
            const bool item = self->itemDropSeen == 1;
            if (coins > 0)
                Note(self, plan,
                     Concat({Text("drops coins "), Decimal(coins), Text(" (total "), Decimal(screen->goldEarned),
                             Text(")")}));
            else if (item)
                Note(self, plan, Concat({Text("drops an item")}));
            else
                Note(self, plan, Concat({Text("drops nothing")}));
            self->itemDropSeen = -1;
        }
        if (self->wasBoss)
        {
            if (director->stageCleared)
                Note(self, plan, Concat({Text("ends the stage")}));
            else if (self->phaseTime < kAfterDeath)
                return;
            else
                Note(self, plan, Concat({Text("does not end the stage")}));
        }
        NextEntry(self, plan);
        return;
    default:
        return;
    }
}
} // namespace enemy_roster_test_hook

void Game_EnemyRosterTestHook_ctor(Game::EnemyRosterTestHook* self, const ZentuMethod*)
{
    enemy_roster_test_hook::Construct(self);
}

void Game_EnemyRosterTestHook_Update(Game::EnemyRosterTestHook* self, const ZentuMethod*)
{
    enemy_roster_test_hook::UpdateHook(self);
}
