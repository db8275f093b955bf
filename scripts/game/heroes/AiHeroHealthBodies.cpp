// Game.HeroHealthB: the versus AI hero's hit points and its gauge. The wake-up finds the versus gauge and
// takes the opponent's values; the start tints the figure; the hit intake turns the player's hero's strikes
// and dashes that touch the AI hero into damage (the player's battle attack, a critical roll or the player's
// skill strength, the opponent's reduction); the hit coroutines lower the hit points, flash the outline,
// show the damage number from the shared popup pool, knock the AI hero down after a dash, and report the
// opponent's defeat to the battle screen. Also the game state's opponent values.
#include <string>

#include "scripts/game/battle/PopupSupport.h"
#include "scripts/game/heroes/HeroActions.h"
#include "scripts/game/heroes/HeroHealthSupport.h"

using namespace game;
using namespace hero;
using namespace health;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using RivalHealth = Game::HeroHealthB;

// The texts the player reads and the log's: the damage number's prefix, the dash damage's log line.
constexpr const char* kRivalPopupPrefix = "-";
constexpr const char* kRivalDashLogPrefix = "HeroHealthB: dash damage ";

ManagedString* RivalHpText(RivalHealth* self)
{
    return Concat({Decimal(self->hp), Text(kHpSeparator), Decimal(self->maxHp)});
}

bool IsPlayerHitName(ManagedString* name)
{
    return SameText(name, Text(roles::kStrikeHit)) || SameText(name, Text(roles::kDashHit));
}

// The AI hero takes no hit while it is invincible, knocked down, dashing, already taking one, playing a skill
// or its skill-blocking animation.
bool RivalCannotBeHit(RivalHealth* self)
{
    Game::HeroTypeD* hero = zentu::gen::NotNull(self->hero);
    return hero->invincible || hero->knockedDown || hero->dashing || self->hitLocked || SkillBusy(hero) ||
           hero->skillAnimPlaying;
}

// Stages of the hit intake's run: it ends at once, or yields one frame and ends.
enum class Intake
{
    Done,
    YieldThenDone,
};

Intake RunRivalIntake(RivalHealth* self, VornaEngine::Collider* other)
{
    // 1.-3. The gates: the battle over, the stage cleared, the AI hero not hittable.
    if (zentu::gen::NotNull(self->battleScreen)->battleOver || zentu::gen::NotNull(self->stageDirector)->stageCleared ||
        RivalCannotBeHit(self))
        return Intake::Done;
    // 4.-5. Only the player's hero's strike and dash hit.
    self->hitDamage = self->baseDamage;
    ManagedString* name = other->gameObject()->name();
    if (!IsPlayerHitName(name))
        return Intake::YieldThenDone;
    // 6. The hit is taken: the flash, and the hit-landed message to every script of the battle manager.
    self->hitLocked = true;
    self->FlashHit();
    self->lastHitCritical = false;
    Call_VornaEngine_Component_SendMessage_String(self->battleScreen, Text(roles::kHitLandedMessage));
    self->lastHitterName = name;
    Game::BattleScreenController* screen = self->battleScreen;
    if (SameText(name, Text(roles::kDashHit)))
    {
        // 7. A dash: the player's last skill's strength, never critical.
        self->hitDamage = static_cast<int32_t>(static_cast<float>(self->hitDamage) * screen->heroSkillMultiplier);
        screen->leftStatB += self->hitDamage;
        Log(Concat({Text(kRivalDashLogPrefix), Decimal(self->hitDamage)}));
    }
    else
    {
        // 8. A strike: critical when the roll of 0 to 1000 is below the chance.
        const int32_t roll = Call_VornaEngine_Random_Range_Int32_Int32(0, 1001);
        if (roll < self->critPermille)
        {
            self->hitDamage = static_cast<int32_t>(static_cast<float>(self->hitDamage) * self->critFactor);
            screen->leftStatC += self->hitDamage;
            self->lastHitCritical = true;
        }
        else
            screen->leftStatA += self->hitDamage;
    }
    // 9.-10. The opponent's reduction, then the hit.
    self->hitDamage -= static_cast<int32_t>(static_cast<float>(self->hitDamage) * self->damageReduction);
    StartCoroutineNamed(self, roles::kTakeHitCoroutine, BoxInt(self->hitDamage));
    return Intake::YieldThenDone;
}
} // namespace

// ---- Engine messages

void Game_HeroHealthB_Awake(RivalHealth* self, const ZentuMethod*)
{
    // 1.-2. The UI root, the battle screen and the director on the battle manager, the AI hero.
    self->uiRoot = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->battleScreen = Component<Game::BattleScreenController>(manager);
    self->stageDirector = Component<Game::StageDirector>(GameObjectOf(zentu::gen::NotNull(self->battleScreen)));
    self->hero = Component<Game::HeroTypeD>(GameObjectOf(self));
    // 3. The versus gauge, its bar and its text.
    self->hpGauge = ChildAt(self->uiRoot, roles::kVersusGaugeChild);
    self->hpBar = Component<Game::AtlasSprite>(ChildAt(self->hpGauge, roles::kHealthGaugeBarChild));
    self->hpLabel = Component<Game::UILabel>(ChildAt(self->hpGauge, roles::kHealthGaugeLabelChild));
    // 4. A hit is the player's battle attack scaled for versus mode, to the nearest integer (halves to even).
    Game_GameState_StaticFields* state = Statics_Game_GameState();
    Game_PlayerStats_StaticFields* stats = Statics_Game_PlayerStats();
    self->baseDamage =
        static_cast<int32_t>(RoundHalfEven(static_cast<float>(stats->battleAttack) * state->versusDamageFactor));
    self->critPermille = stats->battleCritPermille;
    self->hitDamage = self->baseDamage;
    // 5.-6. The opponent's hit points and reduction.
    self->maxHp = Game::GameState::VersusHealth();
    self->hp = self->maxHp;
    self->damageReduction = static_cast<float>(static_cast<double>(Game::GameState::VersusDefense()) * 0.001 * 0.3 *
                                               state->versusReductionFactor);
    // 7. The icon of the opponent's second item.
    const Game::ItemRecord item = zentu::gen::NotNull(Game::ItemTable::Instance())->GetRecord(Game::GameState::IntE());
    auto* icon = Component<Game::AtlasSprite>(ChildAt(self->hpGauge, roles::kHealthGaugeIconChild));
    icon->set_spriteName(item.icon);
    // 8. The opponent's level.
    auto* level = Component<Game::UILabel>(ChildAt(self->hpGauge, roles::kHealthGaugeLevelChild));
    zentu::gen::NotNull(level)->set_text(Concat({Text(kLevelPrefix), Decimal(Game::GameState::VersusLevel())}));
    // 9. The full gauge.
    zentu::gen::NotNull(self->hpLabel)->set_text(RivalHpText(self));
    self->hpBar->set_fillAmount(1.0f);
    // The scene keeps the gauge hidden for the other modes: the opponent's gauge shows for its battle.
    self->hpGauge->SetActive(true);
}

void Game_HeroHealthB_Start(RivalHealth* self, const ZentuMethod*)
{
    // 1.-2. The body, its figure and status effect, the shared popup slots.
    self->bodyObject = GameObjectOf(self);
    self->figure = FindChild(self->bodyObject, roles::kHeroFigureChild);
    self->statusEffect = FindChild(self->bodyObject, roles::kStatusEffectChild);
    self->popupSlots = zentu::gen::NotNull(self->stageDirector)->sharedSlotsA;
    // 3.-4. The figure's active renderers: black ones are the outline, every other one is tinted red. A body
    // without the figure child keeps the empty lists: it takes its hits without the flash and the tint.
    if (self->figure == nullptr)
        return;
    SplitFigure(self, true);
    ColourAll(self->tintRenderers, HealthRed());
}

// One run per trigger-stay message: the intake, then (on most paths) one frame before it ends.
bool Game_HeroHealthB_U3COnTriggerStayU3Ec_Iterator_MoveNext(Game_HeroHealthB_U3COnTriggerStayU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    if (it->m_State == 0 && RunRivalIntake(it->m_This, it->other) == Intake::YieldThenDone)
        return zentu::gen::Yield(it, 1, nullptr);
    return zentu::gen::Finish(it);
}

// ---- The hit coroutines

bool Game_HeroHealthB_U3CTakeHitU3Ec_Iterator_MoveNext(Game_HeroHealthB_U3CTakeHitU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    RivalHealth* self = it->m_This;
    ZENTU_ITERATOR(it);
    hero::PlaySound(roles::kHurtSound);
    StartCoroutineNamed(self, roles::kHeroPopupCoroutine);
    self->hp = self->hp - it->damage < 0 ? 0 : self->hp - it->damage;
    self->hpBar->set_fillAmount(
        self->hp <= 0 || self->maxHp <= 0 ? 0.0f : static_cast<float>(self->hp) / static_cast<float>(self->maxHp));
    zentu::gen::NotNull(self->hpLabel)->set_text(RivalHpText(self));
    if (self->hp <= 0)
    {
        Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen),
                                                      Text(roles::kBoutWonCoroutine));
        ZENTU_YIELD(Wait(0.1f));
        // The lock stays set: the battle screen takes the battle's end over.
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD_BREAK();
    }
    if (SameText(self->lastHitterName, Text(roles::kStrikeHit)))
    {
        ZENTU_YIELD(Wait(0.1f));
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD(Wait(0.1f));
    }
    else if (SameText(self->lastHitterName, Text(roles::kDashHit)))
    {
        zentu::gen::NotNull(self->hero)->knockedDown = true;
        self->hero->OnHurt();
        ZENTU_YIELD(Wait(0.3f));
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD(Wait(1.7f));
        zentu::gen::NotNull(self->hero)->knockedDown = false;
    }
    self->hitLocked = false;
    WakeBody(self->bodyObject);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The damage number: a popup from the shared pool above the body for 1 s, its critical marker shown for a
// critical hit. No free slot shows none.
bool Game_HeroHealthB_U3CShowDamagePopupU3Ec_Iterator_MoveNext(Game_HeroHealthB_U3CShowDamagePopupU3Ec_Iterator_t* it,
                                                               const ZentuMethod*)
{
    RivalHealth* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    int32_t slot = -1;
    Game::UILabel* label = nullptr;
    GameObject* popup = TakeDamagePopup(self, slot, label);
    if (popup == nullptr)
        return zentu::gen::Finish(it);
    label->set_text(Concat({Text(kRivalPopupPrefix), Decimal(self->hitDamage)}));
    popups::PlayPopupState(popup);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->ReturnPopup(slot));
    return zentu::gen::Finish(it);
}

bool Game_HeroHealthB_U3CReturnPopupU3Ec_Iterator_MoveNext(Game_HeroHealthB_U3CReturnPopupU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return RunReturnPopup(it);
}

bool Game_HeroHealthB_U3CRestoreOutlineU3Ec_Iterator_MoveNext(Game_HeroHealthB_U3CRestoreOutlineU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return RunRestoreOutline(it);
}

// Status A: the figure green for 0.3 s, the outline black again for the seconds, then the tint half clear
// and the flag cleared. Nothing in the game starts it yet.
bool Game_HeroHealthB_U3CShowStatusAU3Ec_Iterator_MoveNext(Game_HeroHealthB_U3CShowStatusAU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    RivalHealth* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (self->statusEffect != nullptr)
        SetShown(self->statusEffect, true);
    ColourAll(self->tintRenderers, VornaEngine::Color{0, 1, 0, 1});
    ColourAll(self->outlineRenderers, VornaEngine::Color{0, 1, 0, 1});
    ZENTU_YIELD(Wait(0.3f));
    ColourAll(self->outlineRenderers, HealthBlack());
    ZENTU_YIELD(Wait(it->seconds));
    ColourAll(self->tintRenderers, VornaEngine::Color{1, 1, 1, 0.5f});
    if (self->statusEffect != nullptr)
        SetShown(self->statusEffect, false);
    self->statusAActive = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- Operations

// The AI hero's hit reaction, and the outline grey while the hit shows.
void Game_HeroHealthB_FlashHit(RivalHealth* self, const ZentuMethod*)
{
    self->hero->ShowHitEffectKind6();
    ColourAll(self->outlineRenderers, VornaEngine::Color{0.5f, 0.5f, 0.5f, 1});
}

// ---- The end-of-bout probe (AiHeroSkills.decl)

namespace
{
void ProbeKeep(const char* message)
{
    Statics_Game_VersusEndProbe()->entries->Add(AsObject(Text(message)));
    Log(Concat({Text("VersusEndProbe: "), Text(message)}));
}
} // namespace

void Game_VersusEndProbe_cctor(const ZentuMethod*)
{
    Statics_Game_VersusEndProbe()->entries = New_System_Collections_ArrayList();
}
void Game_VersusEndProbe_ctor(Game::VersusEndProbe* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VersusEndProbe_PlayBoutWon(Game::VersusEndProbe*, const ZentuMethod*) { ProbeKeep(roles::kBoutWonCoroutine); }
void Game_VersusEndProbe_PlayBoutLost(Game::VersusEndProbe*, const ZentuMethod*)
{
    ProbeKeep(roles::kBoutLostCoroutine);
}

// ---- The game state's opponent values (AiHeroSkills.decl)

int32_t Game_GameState_get_VersusHealth(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusHealth; }
void Game_GameState_set_VersusHealth_Int32(int32_t value, const ZentuMethod*)
{
    Statics_Game_GameState()->s_VersusHealth = value;
}
float Game_GameState_get_VersusDefense(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusDefense; }
void Game_GameState_set_VersusDefense_Single(float value, const ZentuMethod*)
{
    Statics_Game_GameState()->s_VersusDefense = value;
}
int32_t Game_GameState_get_VersusLevel(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusLevel; }
void Game_GameState_set_VersusLevel_Int32(int32_t value, const ZentuMethod*)
{
    Statics_Game_GameState()->s_VersusLevel = value;
}
