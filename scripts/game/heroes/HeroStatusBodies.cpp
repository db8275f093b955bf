// Game.HeroHealth's status effects: status A (stronger enemy hits), status B (a tint only) and freeze (the
// hero stopped, the joystick off, no evasion). The hit intake hands status attacks to RunStatusIntake; the
// timers run down in Update; the coroutines tint the figure and show the battle screen's status message.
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
constexpr VornaEngine::Color kStatusGreen{0, 1, 0, 1};
constexpr VornaEngine::Color kStatusMagenta{1, 0, 1, 1};

// The status message's text key and icon colour by kind (1-7); null key for any other kind.
struct StatusMessageKind
{
    const char* key;
    VornaEngine::Color icon;
};
// Kinds 1 to 3 are an ordinary enemy's status A, status B and freeze, and 5 to 7 the same three
// from a boss; RunStatusIntake picks among these six, so a boss's freeze gives 7.
StatusMessageKind MessageOfKind(int32_t kind)
{
    switch (kind)
    {
    case 1:
        return {roles::kStatusAKey, kStatusGreen};
    case 2:
        return {roles::kStatusBKey, kStatusMagenta};
    case 3:
        return {roles::kFreezeKey, HealthRed()};
    case 4:
        return {roles::kDoubleDamageKey, HealthRed()};
    case 5:
        return {roles::kBossStatusAKey, kStatusGreen};
    case 6:
        return {roles::kBossStatusBKey, kStatusMagenta};
    case 7:
        return {roles::kBossFreezeKey, HealthRed()};
    default:
        // The null key is the signal to the caller: it tests the key before using the icon, so
        // this black is never put on the panel.
        return {nullptr, HealthBlack()};
    }
}

void StartStatusMessage(Health* self, int32_t kind)
{
    // A message still running is stopped first; otherwise its own wait would fade and hide the
    // panel in the middle of the new message.
    StopCoroutineNamed(self, roles::kStatusMessageCoroutine);
    StartCoroutineNamed(self, roles::kStatusMessageCoroutine, BoxInt(kind));
}

GameObject* StatusChild(Health* self, const char* child) { return ChildAt(self->statusEffect, child); }

// The joystick component on the knob's parent; null while the scene's joystick carries none.
VornaEngine::Behaviour* Joystick(Health* self)
{
    GameObject* knob = zentu::gen::NotNull(zentu::gen::NotNull(self->hero)->joystickKnob);
    Transform* parent = TransformOf(knob)->parent();
    // Both callers accept null here and then skip only the switching on or off, while a missing
    // hero or knob is an error.
    if (!game::Alive(parent))
        return nullptr;
    return IsInst_VornaEngine_Behaviour(
        parent->GetComponent(TypeObjectOf(zentu::gen::kType_Game_VCAnalogJoystickBase)));
}

// The tint of a status coroutine's first step: the effect child shown, the figure and its outline coloured.
void ShowStatusTint(Health* self, const char* effectChild, VornaEngine::Color colour)
{
    // The holder is shown as well as the child, because EndStatus hides it when no status is left
    // and a child of a hidden holder is not drawn.
    SetShown(zentu::gen::NotNull(self->statusEffect), true);
    SetShown(StatusChild(self, effectChild), true);
    ColourAll(self->tintRenderers, colour);
    ColourAll(self->outlineRenderers, colour);
}

// Runs one step for either status coroutine and answers whether to yield. State 0 colours
// everything and asks for 0.3 s, state 1 turns only the outline black and asks for one frame, and
// state 2 answers false, which finishes the iterator. The figure's tint outlasts the coroutine and
// stays until EndStatus.
bool StatusTintStep(Health* self, int32_t& state, ManagedObject*& wait, const char* effectChild,
                    VornaEngine::Color colour)
{
    if (state == 0)
    {
        ShowStatusTint(self, effectChild, colour);
        state = 1;
        wait = Wait(0.3f);
        return true;
    }
    if (state == 1)
    {
        ColourAll(self->outlineRenderers, HealthBlack());
        state = 2;
        wait = nullptr;
        return true;
    }
    return false;
}

// The end of status A or B: its effect child hidden; the tint back and the holder hidden unless the other runs.
void EndStatus(Health* self, const char* effectChild, bool otherActive)
{
    SetShown(StatusChild(self, effectChild), false);
    if (otherActive)
        return;
    // Only the tint needs restoring; the outline went black in the coroutine's second step, 0.3 s
    // after the status began.
    ColourAll(self->tintRenderers, self->tintColor);
    SetShown(zentu::gen::NotNull(self->statusEffect), false);
}
} // namespace

bool RunStatusIntake(Health* self, VornaEngine::Collider* other, ManagedString* name)
{
    const bool a = other->CompareTag(Text(roles::kStatusATag));
    // Each test runs only if the ones before it failed, so at most one of the three flags is true
    // and the code below can choose with a single condition.
    const bool b = !a && other->CompareTag(Text(roles::kStatusBTag));
    const bool freeze = !a && !b && other->CompareTag(Text(roles::kFreezeTag));
    if (!a && !b && !freeze)
        return false;
    // The name is parsed only once a tag has matched: a name without a number raises an error, and
    // a hit that carries no status must leave with false before that.
    const int32_t id = AttackerIdOf(name);
    const bool boss = Game::StageDirector::IsBossId(id);
    if (freeze)
    {
        self->attackerId = id;
        // A hit on a hero already frozen does not start the freeze again, it only renews the
        // timer. The flag is therefore set further down, after this test has read its old value.
        if (!self->frozen)
            StartCoroutineNamed(self, roles::kFreezeCoroutine);
        // The time is replaced, not added to: with 0.5 s left, an ordinary hit gives 2 s, not 2.5
        // s.
        self->freezeTimer = boss ? 3.0f : 2.0f;
        StartStatusMessage(self, boss ? 7 : 3);
        StartCoroutineNamed(self, roles::kTakeStatusHitCoroutine);
        self->frozen = true;
        return true;
    }
    // A reference to the health's own field, so the assignment near the end marks the status as
    // running for Update.
    bool& active = a ? self->statusAActive : self->statusBActive;
    if (!active)
        StartCoroutineNamed(self, a ? roles::kStatusACoroutine : roles::kStatusBCoroutine);
    self->attackerId = id;
    // An ordinary hit never clears this mark: after a boss's hit it stays set through later
    // ordinary ones, until TickStatus ends the status.
    if (boss)
        (a ? self->statusAFromBoss : self->statusBFromBoss) = true;
    StartStatusMessage(self, a ? (boss ? 5 : 1) : (boss ? 6 : 2));
    (a ? self->statusATimer : self->statusBTimer) = boss ? 7.0f : 4.0f;
    active = true;
    StartCoroutineNamed(self, roles::kTakeStatusHitCoroutine);
    return true;
}
} // namespace health

using namespace health;

namespace health
{
namespace
{
// One status's timer: down by the frame's time; at 0 or below the status is off and its end handler runs.
void TickStatus(Health* self, bool& active, float& timer, bool& fromBoss, float dt, void (*end)(Health*))
{
    if (!active)
        return;
    // For example, 0.01 s left and a frame of 0.016 s give -0.006, which ends the status in this
    // frame and is put back to exactly 0.
    timer -= dt;
    if (timer > 0.0f)
        return;
    timer = 0.0f;
    // Cleared before the end handler runs. When both statuses run out in one frame, A's handler
    // still finds B active and leaves the tint; B's tick follows, finds A already off and restores
    // it.
    active = false;
    fromBoss = false;
    end(self);
}
} // namespace
} // namespace health

void Game_HeroHealth_Update(Health* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    TickStatus(self, self->statusAActive, self->statusATimer, self->statusAFromBoss, dt,
               &Call_Game_HeroHealth_EndStatusA);
    TickStatus(self, self->statusBActive, self->statusBTimer, self->statusBFromBoss, dt,
               &Call_Game_HeroHealth_EndStatusB);
    // Freeze does not go through TickStatus, as it has no boss mark and EndFreeze clears the
    // frozen flag itself.
    if (self->frozen)
    {
        self->freezeTimer -= dt;
        if (self->freezeTimer <= 0.0f)
        {
            self->freezeTimer = 0.0f;
            self->EndFreeze();
        }
    }
}

bool Game_HeroHealth_U3CShowStatusAU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CShowStatusAU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    int32_t state = it->m_State;
    ManagedObject* wait = nullptr;
    if (state < 0 || !StatusTintStep(it->m_This, state, wait, roles::kStatusAEffectChild, kStatusGreen))
        return zentu::gen::Finish(it);
    // The step has already moved the local state on, so the iterator resumes at the next one: 0
    // yields with 1, then 1 yields with 2.
    return zentu::gen::Yield(it, state, wait);
}

bool Game_HeroHealth_U3CShowStatusBU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CShowStatusBU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    int32_t state = it->m_State;
    ManagedObject* wait = nullptr;
    if (state < 0 || !StatusTintStep(it->m_This, state, wait, roles::kStatusBEffectChild, kStatusMagenta))
        return zentu::gen::Finish(it);
    return zentu::gen::Yield(it, state, wait);
}

void Game_HeroHealth_EndStatusA(Health* self, const ZentuMethod*)
{
    // Each end handler passes the other status's flag, which decides whether the shared tint and
    // holder may go.
    EndStatus(self, roles::kStatusAEffectChild, self->statusBActive);
}
void Game_HeroHealth_EndStatusB(Health* self, const ZentuMethod*)
{
    EndStatus(self, roles::kStatusBEffectChild, self->statusAActive);
}

bool Game_HeroHealth_U3CShowFreezeU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CShowFreezeU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Health* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    // 1. The freeze effect, made once and kept on the body's anchor.
    if (!game::Alive(self->freezeEffect))
    {
        VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(roles::kFreezeEffectPrefab));
        self->freezeEffect = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(prefab)));
        GameObject* anchor = ChildAt(self->bodyObject, roles::kFreezeAnchorChild);
        auto* follow = Component<Game::FollowTargetXY>(self->freezeEffect);
        zentu::gen::NotNull(follow)->target = TransformOf(anchor);
    }
    // 2. The joystick off and centred.
    Game::HeroBase* hero = zentu::gen::NotNull(self->hero);
    if (VornaEngine::Behaviour* joystick = Joystick(self))
        joystick->set_enabled(false);
    // The knob is centred by hand here and not left to the component that was just disabled.
    SetLocalPosition(hero->joystickKnob, VornaEngine::Vector3{0, 0, 0});
    // 3. The hero idle, its freeze bool set.
    hero->ReturnToIdle();
    // Set after ReturnToIdle, so these two values stand whatever that call does to the animator.
    SetBool(hero, roles::kIdleParameter, false);
    SetBool(hero, roles::kFreezeParameter, true);
    return zentu::gen::Yield(it, 1, nullptr);
}

void Game_HeroHealth_EndFreeze(Health* self, const ZentuMethod*)
{
    if (game::Alive(self->freezeEffect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->freezeEffect);
    Game::HeroBase* hero = zentu::gen::NotNull(self->hero);
    SetBool(hero, roles::kFreezeParameter, false);
    hero->ReturnToIdle();
    if (VornaEngine::Behaviour* joystick = Joystick(self))
        joystick->set_enabled(true);
    // Until this is cleared, Update would call EndFreeze every frame and a new freeze hit would
    // not start its coroutine.
    self->frozen = false;
}

bool Game_HeroHealth_U3CShowStatusMessageU3Ec_Iterator_MoveNext(Game_HeroHealth_U3CShowStatusMessageU3Ec_Iterator_t* it,
                                                                const ZentuMethod*)
{
    Health* self = it->m_This;
    // Looked up on every resume, since a local does not survive a yield and the later steps need
    // the panel too.
    GameObject* panel = ChildAt(self->uiRoot, roles::kStatusPanelChild);
    ZENTU_ITERATOR(it);
    {
        SetShown(panel, true);
        auto* label = zentu::gen::NotNull(Component<Game::UILabel>(panel));
        auto* icon = Component<Game::AtlasSprite>(ChildAt(panel, roles::kStatusPanelIconChild));
        const StatusMessageKind kind = MessageOfKind(it->kind);
        // An unknown kind still shows the panel, with the text and icon it had before.
        if (kind.key != nullptr)
        {
            label->set_text(Localized(kind.key));
            icon->set_color(kind.icon);
        }
        // The previous message faded to alpha 0; without this reset the next one would stay
        // invisible.
        CallVirtual_Game_RectBase_set_alpha_Single(label, 1.0f);
    }
    ZENTU_YIELD(Wait(2.0f));
    Game::TweenAlpha::Begin(panel, 0.3f, 0.0f);
    // As long as the fade itself, so the panel is hidden only once it is transparent, 2.3 s after
    // the message began.
    ZENTU_YIELD(Wait(0.3f));
    SetShown(panel, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
