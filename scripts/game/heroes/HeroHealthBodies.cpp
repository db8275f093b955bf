// Game.HeroHealth: the player's hero's hit points in battle. Its start-up finds the HP gauge, the damage
// overlay and the figure's renderers; the hit intake turns every attack that touches the hero into damage
// (evasion and criticals by the shared per-mille generator); the hit coroutines lower the hit points, flash
// the outline, fade the overlay and show the damage number from the shared popup pool; a defeat is reported
// to the battle screen; a potion heals; a revive restores the hit points and releases the hit lock.
// The status effects are in HeroStatusBodies.cpp.
#include <cmath>
#include <string>

#include "scripts/game/battle/PopupSupport.h"
#include "scripts/game/heroes/HeroActions.h"
#include "scripts/game/heroes/HeroHealthSupport.h"

using namespace game;
using namespace hero;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace health
{
namespace
{
// The texts the player reads: the damage numbers' prefixes.
constexpr const char* kNormalPopupPrefix = "-";
constexpr const char* kStatusAPopupPrefix = "-!";
constexpr const char* kResistLogPrefix = "HeroHealth: element resistance factor ";
// The set variants' texts, as the stats calculator's variant name gives them.
constexpr const char* kHealthFirstVariant = "SetA";
constexpr const char* kHealthSecondVariant = "SetB";

// Stages of the hit intake's run: it ends at once, or yields one frame and ends.
enum class HeroIntake
{
    Done,
    YieldThenDone,
};

bool IsHeroHitName(ManagedString* name)
{
    return SameText(name, Text(roles::kStrikeHit)) || SameText(name, Text(roles::kDashHit));
}

ManagedString* HpText(Health* self) { return Concat({Decimal(self->hp), Text(kHpSeparator), Decimal(self->maxHp)}); }

// A frozen hero's, the dashing hero's, the skill's and the zoom's flags: no hit lands while any is set.
bool HeroCannotBeHit(Game::HeroBase* hero)
{
    return hero->skillInvincible || hero->hitInvulnerable || hero->dashing || hero->IsUsingSkill();
}

HeroIntake RunIntake(Health* self, VornaEngine::Collider* other)
{
    // 1.-3. The gates: the battle over, the hero not hittable, the zoom or a boss hit under way.
    if (zentu::gen::NotNull(self->battleScreen)->battleOver)
        return HeroIntake::Done;
    Game::HeroBase* hero = zentu::gen::NotNull(self->hero);
    if (HeroCannotBeHit(hero))
        return HeroIntake::Done;
    if (hero->skillAnimPlaying || self->bossHit)
        return HeroIntake::Done;
    // 4. An enemy attack's name carries its enemy id; one above the threshold is a boss's.
    ManagedString* name = other->name();
    if (HasAttackPrefix(name) && Game::StageDirector::IsBossId(AttackerIdOf(name)))
        self->bossHit = true;
    // 5. A hit is being applied: only a boss's passes.
    if (self->hitLocked && !self->bossHit)
        return HeroIntake::Done;
    // 6.-7.
    self->lastHitCritical = false;
    if (Game::GameState::FlagC())
    {
        // 8.-12. Versus mode: only the opponent hero's strike and dash hit.
        self->hitDamage = self->versusBaseDamage;
        if (!IsHeroHitName(name))
            return HeroIntake::YieldThenDone;
        self->hitLocked = true;
        self->FlashHit();
        GameObject* rival = VornaEngine::GameObject::FindWithTag(Text(roles::kVersusHeroTag));
        if (rival != nullptr)
            Call_VornaEngine_GameObject_SendMessage_String(rival, Text(roles::kHitLandedMessage));
        self->lastHitterName = name;
        Game::BattleScreenController* screen = self->battleScreen;
        if (SameText(name, Text(roles::kDashHit)))
        {
            self->hitDamage =
                static_cast<int64_t>(static_cast<float>(self->hitDamage) * screen->timedHeroSkillMultiplier);
            screen->rightStatB += self->hitDamage;
        }
        else if (Game::HeroHealth::RollPermille() < self->versusCritPermille)
        {
            self->hitDamage = static_cast<int64_t>(static_cast<float>(self->hitDamage) * self->versusCritFactor);
            screen->rightStatC += self->hitDamage;
            self->lastHitCritical = true;
        }
        else
            screen->rightStatA += self->hitDamage;
        self->hitDamage -= static_cast<int64_t>(static_cast<float>(self->hitDamage) * self->versusReduction);
        StartCoroutineNamed(self, roles::kTakeVersusHitCoroutine, BoxInt64(self->hitDamage));
        return HeroIntake::YieldThenDone;
    }
    // 13. Normal mode: nothing lands after the stage is cleared.
    if (zentu::gen::NotNull(self->stageDirector)->stageCleared)
        return HeroIntake::Done;
    // 14. The status attacks (HeroStatusBodies.cpp).
    if (RunStatusIntake(self, other, name))
        return HeroIntake::YieldThenDone;
    // 15.-16. A direct hit (with its record's hit factor) or a named enemy attack.
    const bool direct = other->CompareTag(Text(roles::kDirectHitTag));
    if (!direct && !HasAttackPrefix(name))
        return HeroIntake::YieldThenDone;
    self->hitLocked = true;
    self->attackerId = AttackerIdOf(name);
    self->RollEvade();
    if (self->lastHitEvaded)
        self->hitDamage = 0;
    else
    {
        self->FlashHit();
        hero->comboCount = 0;
        hero->comboStreak = 0;
        const int64_t damage = self->ComputeEnemyDamage();
        if (direct)
        {
            const Game::EnemyRecord record = Game::EnemyTable::Instance()->GetRecord(self->attackerId);
            self->hitDamage = RoundHalfEven(static_cast<float>(damage) * record.value20);
        }
        else
            self->hitDamage = damage;
    }
    // 17.
    StartCoroutineNamed(self, roles::kTakeHitCoroutine, BoxInt64(self->hitDamage));
    return HeroIntake::YieldThenDone;
}
} // namespace

ManagedObject* BoxInt64(int64_t value)
{
    return zentu::gen::Upcast<ManagedObject>(
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int64), &value));
}

bool HasAttackPrefix(ManagedString* name)
{
    const std::string text = Utf8(name);
    return text.size() >= 3 && text.compare(0, 3, roles::kEnemyAttackPrefix) == 0;
}

int32_t AttackerIdOf(ManagedString* name)
{
    // Int32.Parse of the tail: a name shorter than 3 characters or a tail that is not a number raises, so
    // the intake stops there and applies nothing.
    auto* text = reinterpret_cast<System::String*>(zentu::gen::NotNull(name));
    auto* tail = text->Substring(3, name->length - 3);
    return Call_System_Int32_Parse_String(reinterpret_cast<ManagedString*>(tail));
}

int64_t RoundHalfEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

// The bar's fill and the text after a change of the hit points.
void RefreshGauge(Health* self)
{
    const float fill =
        self->hp <= 0 || self->maxHp <= 0 ? 0.0f : static_cast<float>(self->hp) / static_cast<float>(self->maxHp);
    self->hpBar->set_fillAmount(fill);
    zentu::gen::NotNull(self->hpLabel)->set_text(HpText(self));
}

void LowerHp(Health* self, int64_t damage)
{
    SetOverlayAlpha(self, 1.0f);
    self->hp = self->hp - damage < 0 ? 0 : self->hp - damage;
    RefreshGauge(self);
}

void SetOverlayAlpha(Health* self, float alpha)
{
    auto* panel = Component<Game::Panel>(self->damageOverlay);
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(panel), alpha);
}

void FadeOverlay(Health* self) { Game::TweenAlpha::Begin(self->damageOverlay, 0.2f, 0.0f); }

void ColourAll(zentu::vm::ManagedArray* renderers, VornaEngine::Color colour)
{
    const int32_t count = renderers == nullptr ? 0 : static_cast<int32_t>(renderers->length);
    for (int32_t i = 0; i < count; ++i)
        At<VornaEngine::SpriteRenderer*>(renderers, i)->set_color(colour);
}

void WakeBody(GameObject* bodyObject)
{
    auto* body = Component<VornaEngine::Rigidbody>(zentu::gen::NotNull(bodyObject));
    if (body != nullptr)
        body->WakeUp();
}
} // namespace health

using namespace health;

// ---- Engine messages

void Game_HeroHealth_Awake(Health* self, const ZentuMethod*)
{
    // 1.-4. The UI root and its overlay, the battle screen and the director, the gauge, the hero.
    self->uiRoot = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    self->damageOverlay = ChildAt(self->uiRoot, roles::kHealthOverlayChild);
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->battleScreen = Component<Game::BattleScreenController>(manager);
    self->stageDirector = Component<Game::StageDirector>(GameObjectOf(zentu::gen::NotNull(self->battleScreen)));
    self->hpGauge = ChildAt(self->uiRoot, roles::kHealthGaugeChild);
    self->hpBar = Component<Game::AtlasSprite>(ChildAt(self->hpGauge, roles::kHealthGaugeBarChild));
    self->hpLabel = Component<Game::UILabel>(ChildAt(self->hpGauge, roles::kHealthGaugeLabelChild));
    self->hero = Component<Game::HeroBase>(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    // 5. The versus values.
    Game_GameState_StaticFields* state = Statics_Game_GameState();
    self->versusBaseDamage = static_cast<int32_t>(
        RoundHalfEven(static_cast<float>(Game::GameState::VersusAttack()) * state->versusDamageFactor));
    self->versusCritPermille = Game::GameState::VersusCritPermille();
    // 6. The evasion chance.
    Game_PlayerStats_StaticFields* stats = Statics_Game_PlayerStats();
    self->evadePermille = static_cast<int32_t>(RoundHalfEven(stats->dodgeChance * 1000.0f));
    // 7. The resistance against today's stage element.
    const int32_t element = Game::PlayerStats::GetStageElement(Game::GameState::CurrentStage());
    float r = self->elementResistFactor;
    if (element >= 101 && element <= 107 && stats->elementResistance != nullptr &&
        static_cast<int32_t>(stats->elementResistance->length) > element - 101)
        r = At<float>(stats->elementResistance, element - 101);
    self->elementResistFactor = r / (r + 1000.0f);
    float shown = self->elementResistFactor;
    Log(Concat({Text(kResistLogPrefix), Call_System_Single_ToString(reinterpret_cast<System::Single*>(&shown))}));
    // 8. The hit points from the stats.
    if (Game::PlayerStats::Instance() != nullptr)
    {
        self->maxHp = RoundHalfEven(Game::PlayerStats::CalcMaxHealth());
        self->hp = self->maxHp;
        self->versusReduction = state->versusReductionFactor;
        zentu::gen::NotNull(self->hpLabel)->set_text(HpText(self));
        self->hpBar->set_fillAmount(1.0f);
    }
}

void Game_HeroHealth_Start(Health* self, const ZentuMethod*)
{
    // 1. The body and its children.
    self->bodyObject = GameObjectOf(self);
    self->figure = ChildAt(self->bodyObject, roles::kHeroFigureChild);
    self->statusEffect = ChildAt(self->bodyObject, roles::kStatusEffectChild);
    self->healEffect = ChildAt(self->bodyObject, roles::kHealEffectChild);
    // 3. The level label under the gauge.
    GameObject* level = FindChild(self->hpGauge, roles::kHealthGaugeLevelChild);
    if (level != nullptr)
    {
        auto* label = Component<Game::UILabel>(level);
        Game::PlayerStats* statsObject = Game::PlayerStats::Instance();
        if (label != nullptr && statsObject != nullptr)
            label->set_text(
                Concat({Text(kLevelPrefix), Decimal(statsObject->LevelFromExperience(Game::GameState::Experience()))}));
    }
    // 4. The shared popup slots.
    self->popupSlots = zentu::gen::NotNull(self->stageDirector)->sharedSlotsA;
    // 5. The figure's active renderers: black ones are the outline, the other non-red ones take the tint.
    SplitFigure(self, false);
    // 6.-7. The variant's tint, outside versus mode.
    ManagedString* variant = Game::PlayerStats::GetVariantName();
    const bool firstVariant = !IsNullOrEmpty(variant) && SameText(variant, Text(kHealthFirstVariant));
    const bool secondVariant = !IsNullOrEmpty(variant) && SameText(variant, Text(kHealthSecondVariant));
    self->tintColor = firstVariant
                          ? VornaEngine::Color{1, 0, 0, 0.8f}
                          : (secondVariant ? VornaEngine::Color{1, 1, 0, 0.5f} : VornaEngine::Color{1, 1, 1, 0.5f});
    if (!Game::GameState::FlagC())
        ColourAll(self->tintRenderers, self->tintColor);
    // 8. The set-bonus parts: hidden without the bonus; with it, the variant's decorations and colour.
    GameObject* parts[3] = {ChildAt(self->bodyObject, roles::kSetPart1Child),
                            ChildAt(self->bodyObject, roles::kSetPart2Child),
                            ChildAt(self->bodyObject, roles::kSetPart3Child)};
    GameObject* decorations[4] = {ChildAt(self->bodyObject, roles::kSetDecorationA1Child),
                                  ChildAt(self->bodyObject, roles::kSetDecorationA2Child),
                                  ChildAt(self->bodyObject, roles::kSetDecorationB1Child),
                                  ChildAt(self->bodyObject, roles::kSetDecorationB2Child)};
    if (!Statics_Game_PlayerStats()->setBonusActive)
    {
        for (GameObject* part : parts)
            SetShown(part, false);
        return;
    }
    for (GameObject* decoration : decorations)
        SetShown(decoration, false);
    const VornaEngine::Color colour = firstVariant
                                          ? HealthRed()
                                          : (secondVariant ? VornaEngine::Color{1, 0.92156863f, 0.015686275f, 1}
                                                           : VornaEngine::Color{0.5f, 0.5f, 0.5f, 1});
    if (firstVariant || secondVariant)
    {
        SetShown(decorations[firstVariant ? 0 : 2], true);
        SetShown(decorations[firstVariant ? 1 : 3], true);
    }
    for (GameObject* part : parts)
    {
        auto* renderer = Component<VornaEngine::SpriteRenderer>(part);
        if (renderer != nullptr)
            renderer->set_color(colour);
        SetShown(part, true);
    }
}

// One run per trigger-stay message: the intake, then (on most paths) one frame before it ends.
bool Game_HeroHealth_U3COnTriggerStayU3Ec_Iterator_MoveNext(Game_HeroHealth_U3COnTriggerStayU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    if (it->m_State == 0 && RunIntake(it->m_This, it->other) == HeroIntake::YieldThenDone)
        return zentu::gen::Yield(it, 1, nullptr);
    return zentu::gen::Finish(it);
}

// ---- The hit coroutines

bool Game_HeroHealth_U3CTakeHitU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CTakeHitU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Health* self = it->m_This;
    ZENTU_ITERATOR(it);
    StartCoroutineNamed(self, roles::kHeroPopupCoroutine);
    if (self->lastHitEvaded)
    {
        ZENTU_YIELD(Wait(0.26f));
    }
    else
    {
        LowerHp(self, it->damage);
        if (self->hp <= 0)
        {
            self->Die();
            ZENTU_YIELD(Wait(0.1f));
            FadeOverlay(self);
            ZENTU_YIELD(Wait(0.1f));
            // The lock stays set: the battle screen takes over, and its revive releases it (Revive).
            StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
            ZENTU_YIELD_BREAK();
        }
        ZENTU_YIELD(Wait(0.1f));
        FadeOverlay(self);
        ZENTU_YIELD(Wait(0.1f));
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD(Wait(0.06f));
    }
    self->hitLocked = false;
    self->bossHit = false;
    self->lastHitEvaded = false;
    WakeBody(self->bodyObject);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_HeroHealth_U3CTakeVersusHitU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CTakeVersusHitU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Health* self = it->m_This;
    ZENTU_ITERATOR(it);
    StartCoroutineNamed(self, roles::kHeroPopupCoroutine);
    LowerHp(self, it->damage);
    if (self->hp <= 0)
    {
        Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen),
                                                      Text(roles::kBoutLostCoroutine));
        ZENTU_YIELD(Wait(0.1f));
        FadeOverlay(self);
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD_BREAK();
    }
    if (SameText(self->lastHitterName, Text(roles::kStrikeHit)))
    {
        ZENTU_YIELD(Wait(0.1f));
        FadeOverlay(self);
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD(Wait(0.15f));
    }
    else if (SameText(self->lastHitterName, Text(roles::kDashHit)))
    {
        ZENTU_YIELD(Wait(0.1f));
        FadeOverlay(self);
        ZENTU_YIELD(Wait(0.1f));
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
    }
    self->hitLocked = false;
    WakeBody(self->bodyObject);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_HeroHealth_U3CTakeStatusHitU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CTakeStatusHitU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Health* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->hitLocked = true;
    self->hitDamage = self->ComputeEnemyDamage();
    StartCoroutineNamed(self, roles::kHeroPopupCoroutine);
    LowerHp(self, self->hitDamage);
    if (self->hp <= 0)
    {
        self->Die();
        ZENTU_YIELD(Wait(0.1f));
        FadeOverlay(self);
        StartCoroutineNamed(self, roles::kRestoreOutlineCoroutine);
        ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(Wait(0.1f));
    FadeOverlay(self);
    ZENTU_YIELD(Wait(0.16f));
    self->hitLocked = false;
    self->bossHit = false;
    zentu::gen::NotNull(self->hero)->comboCount = 0;
    self->hero->comboStreak = 0;
    ZENTU_ITERATOR_END();
}

// The hero's damage number: the hurt sound, then a popup from the shared pool above the body for 1 s.
bool Game_HeroHealth_U3CShowDamagePopupU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CShowDamagePopupU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    Health* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    hero::PlaySound(roles::kHurtSound);
    int32_t slot = -1;
    Game::UILabel* label = nullptr;
    GameObject* popup = TakeDamagePopup(self, slot, label);
    if (popup == nullptr)
        return zentu::gen::Finish(it);
    if (self->lastHitEvaded)
    {
        popups::ShowChild(popup, roles::kPopupEvadeChild, true);
        label->set_text(Text(""));
    }
    else
        label->set_text(
            Concat({Text(self->statusAActive ? kStatusAPopupPrefix : kNormalPopupPrefix), Decimal(self->hitDamage)}));
    popups::PlayPopupState(popup);
    // Step 8 after the second: the slot's own coroutine gives it back.
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->ReturnPopup(slot));
    return zentu::gen::Finish(it);
}

bool Game_HeroHealth_U3CReturnPopupU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CReturnPopupU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return RunReturnPopup(it);
}

bool Game_HeroHealth_U3CRestoreOutlineU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CRestoreOutlineU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return RunRestoreOutline(it);
}

bool Game_HeroHealth_U3CShowHealEffectU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CShowHealEffectU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    if (it->m_State == 0)
    {
        SetShown(zentu::gen::NotNull(it->m_This->healEffect), true);
        return zentu::gen::Yield(it, 1, Wait(1.5f));
    }
    if (it->m_State == 1)
        SetShown(zentu::gen::NotNull(it->m_This->healEffect), false);
    return zentu::gen::Finish(it);
}

bool Game_HeroHealth_U3CInvulnerableWindowU3Ec_Iterator_MoveNext(
    Game_HeroHealth_U3CInvulnerableWindowU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::HeroBase* hero = zentu::gen::NotNull(it->m_This->hero);
    ZENTU_ITERATOR(it);
    hero->hitInvulnerable = true;
    hero->OnHurt();
    ZENTU_YIELD(Wait(2.0f));
    hero->hitInvulnerable = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- Operations

int32_t Game_HeroHealth_RollEvade(Health* self, const ZentuMethod*)
{
    const int32_t roll = Game::HeroHealth::RollPermille();
    if (roll < self->evadePermille && !self->frozen)
        self->lastHitEvaded = true;
    return roll;
}

void Game_HeroHealth_FlashHit(Health* self, const ZentuMethod*)
{
    self->hero->ShowHitEffectKind6();
    ColourAll(self->outlineRenderers, HealthRed());
}

int64_t Game_HeroHealth_ComputeEnemyDamage(Health* self, const ZentuMethod*)
{
    // 1. The attacker's attack and critical chance (enemy level x the enemy's own factors).
    const int64_t base = Game::EnemyLevelState::GetEnemyAttackDamage(self->attackerId);
    const int32_t crit =
        static_cast<int32_t>(RoundHalfEven(Game::EnemyLevelState::GetEnemyAttackFactor(self->attackerId) * 1000.0f));
    // 2. Armour and element resistance, in single precision.
    float d = static_cast<float>(base) * (1.0f - Statics_Game_PlayerStats()->armourRatio) *
              (1.0f - self->elementResistFactor);
    // 3. The critical roll.
    if (Game::HeroHealth::RollPermille() < crit)
    {
        self->lastHitCritical = true;
        d = d * 1.5f;
    }
    // 4. Status A makes the hit stronger.
    if (self->statusAActive)
        d = d * (self->statusAFromBoss ? 1.5f : 1.3f);
    // 5. The bonus counter's relief.
    if (Call_VornaEngine_PlayerPrefs_GetInt_String(Text(roles::kBonusCounterKey)) >=
        Statics_Game_GameState()->bonusCounterThreshold)
        d = d * (Call_VornaEngine_PlayerPrefs_GetInt_String(Text(roles::kBonusModeKey)) == 1 ? 0.8f : 0.95f);
    // 6.
    return RoundHalfEven(d);
}

void Game_HeroHealth_Die(Health* self, const ZentuMethod*)
{
    if (game::Alive(self->freezeEffect))
    {
        self->frozen = false;
        SetBool(zentu::gen::NotNull(self->hero), roles::kFreezeParameter, false);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->freezeEffect);
    }
    Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen),
                                                  Text(roles::kDefeatCoroutine));
}

void Game_HeroHealth_UsePotion(Health* self, const ZentuMethod*)
{
    const int64_t healed = self->hp + RoundHalfEven(static_cast<double>(self->maxHp) * 0.35);
    self->hp = healed < self->maxHp ? healed : self->maxHp;
    hero::PlaySound(roles::kHealSound);
    if (!self->healEffect->activeInHierarchy())
        StartCoroutineNamed(self, roles::kHealEffectCoroutine);
    RefreshGauge(self);
}

// The revive: full hit points and the hit lock that the defeating hit left set released, with the body
// woken so that an attack still touching it is reported again. A defeated hero otherwise keeps its lock and
// could never be hit after coming back.
void Game_HeroHealth_Revive(Health* self, const ZentuMethod*)
{
    self->hp = self->maxHp;
    self->hitLocked = false;
    self->bossHit = false;
    self->lastHitEvaded = false;
    RefreshGauge(self);
    WakeBody(self->bodyObject);
}

// ---- The game state's versus values (HeroHealthValues.decl)

int32_t Game_GameState_get_VersusAttack(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusAttack; }
void Game_GameState_set_VersusAttack_Int32(int32_t value, const ZentuMethod*)
{
    Statics_Game_GameState()->s_VersusAttack = value;
}
int32_t Game_GameState_get_VersusCritPermille(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_VersusCritPermille;
}
void Game_GameState_set_VersusCritPermille_Int32(int32_t value, const ZentuMethod*)
{
    Statics_Game_GameState()->s_VersusCritPermille = value;
}
