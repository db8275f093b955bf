// Game.AttackEffectSpawner: the entry point of the hero's skill buttons (the skill's record, caption and
// values, then its sequence by name from the registry), locking and releasing a skill's slot, stopping the
// hero's strikes before a skill, the camera close-up and the short guard after a skill; and the helpers
// the sequences share.
#include <cmath>

#include "scripts/game/heroes/SkillSpawnerSupport.h"

using namespace game;
using namespace hero;
using namespace skill_spawner;
using zentu::vm::ZentuMethod;

namespace skill_spawner
{
namespace
{
// The largest finite float, passed in the two places where the sound manager is to use its own
// default.
constexpr float kSkillManagerDefault = 3.4028235e38f;

// The player's hero's sequence registry; the ids are the skill table's (content/tables/skills.csv).
const SkillSequenceEntry<Spawner> kSkillSequences[] = {
    {101, [](Spawner* s) { return s->JumpStrikeBodyEffect(0.0f, 0.0f, nullptr); }},
    {102, [](Spawner* s) { return s->JumpStrikeColourEffect(0.0f, 0.0f, nullptr); }},
    {103, [](Spawner* s) { return s->JumpStrikeGroundEffectA(0.0f, 0.0f, nullptr); }},
    {104, [](Spawner* s) { return s->JumpStrikeGroundEffectB(0.0f, 0.0f, nullptr); }},
    {105, [](Spawner* s) { return s->JumpStrikeGroundEffectC(0.0f, 0.0f, nullptr); }},
    {106, [](Spawner* s) { return s->JumpStrikeWeaponRain(0.0f, 0.0f, nullptr); }},
    {107, [](Spawner* s) { return s->LongJumpWeaponStrike(0.0f, 0.0f, nullptr, nullptr); }},
    {108, [](Spawner* s) { return s->TripleDash(0.0f, 0.0f); }},
    {201, [](Spawner* s) { return s->StandingStrike(nullptr); }},
    {202, [](Spawner* s) { return s->InvincibilityBuff(nullptr); }},
    {203, [](Spawner* s) { return s->HasteBuff(0.0f, 0.0f, nullptr); }},
    {204, [](Spawner* s) { return s->DoubleDamageBuff(nullptr); }},
};

// Makes room for that many key and value pairs. The count has to match the SkillPut calls that
// follow: too small and the last pair lands past the end, too large and an empty pair stays at the
// tail.
zentu::vm::ManagedArray* SkillTweenPairs(int32_t pairs) { return NewArray(zentu::gen::kType_System_Object, pairs * 2); }
// Writes the key at twice the pair index and the value right after it, then advances the index.
// With pair at 2 it fills slots 4 and 5 and leaves pair at 3.
void SkillPut(zentu::vm::ManagedArray* array, int32_t& pair, const char* key, ManagedObject* value)
{
    At<ManagedObject*>(array, pair * 2) = AsObject(Text(key));
    At<ManagedObject*>(array, pair * 2 + 1) = value;
    ++pair;
}
} // namespace

void SkillSound(const char* name, float delay)
{
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(name), false, delay, kSkillManagerDefault, kSkillManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}

void SkillMoveBody(GameObject* body, float x, float y, float seconds, const char* ease)
{
    // Local, ease and time are fixed pairs, and each real coordinate adds one: x as NaN with y at
    // 2 gives 4 pairs, so 8 slots. The NaN tests below have to agree with this count.
    const int32_t pairs = 3 + (std::isnan(x) ? 0 : 1) + (std::isnan(y) ? 0 : 1);
    zentu::vm::ManagedArray* args = SkillTweenPairs(pairs);
    int32_t pair = 0;
    if (!std::isnan(x))
        SkillPut(args, pair, roles::kTweenXKey, BoxFloat(x));
    if (!std::isnan(y))
        SkillPut(args, pair, roles::kTweenYKey, BoxFloat(y));
    SkillPut(args, pair, roles::kTweenLocalKey, BoxBool(true));
    SkillPut(args, pair, roles::kTweenEaseKey, AsObject(Text(ease)));
    SkillPut(args, pair, roles::kTweenTimeKey, BoxFloat(seconds));
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        body, Game::TweenDriver::MakeTweenArgs(args));
}

void SkillMoveBodyBy(GameObject* body, float dx, float seconds, const char* ease)
{
    // The four pairs are x, local, ease and time. Unlike SkillMoveBody, dx is written as it comes,
    // without a NaN test.
    zentu::vm::ManagedArray* args = SkillTweenPairs(4);
    int32_t pair = 0;
    SkillPut(args, pair, roles::kTweenXKey, BoxFloat(dx));
    SkillPut(args, pair, roles::kTweenLocalKey, BoxBool(true));
    SkillPut(args, pair, roles::kTweenEaseKey, AsObject(Text(ease)));
    SkillPut(args, pair, roles::kTweenTimeKey, BoxFloat(seconds));
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(
        body, Game::TweenDriver::MakeTweenArgs(args));
}

GameObject* SkillSpawn(const char* prefabPath)
{
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(prefabPath));
    // A path that did not load ends here, before Instantiate. Callers can hand the null on, since
    // SkillTint, SkillDestroy and SkillMount accept it.
    if (!Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(prefab))
        return nullptr;
    return IsInst_VornaEngine_GameObject(
        zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab)));
}

void SkillTint(GameObject* effect, VornaEngine::Color colour)
{
    if (effect == nullptr)
        return;
    // The message takes an object, so the colour value is boxed under its runtime type first.
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        effect, Text(roles::kSkillColourMessage),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Color), &colour));
}

void SkillDestroy(GameObject* effect)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(effect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(effect);
}

void SkillMount(GameObject* effect, hero::Transform* parent, V3 at)
{
    if (effect == nullptr)
        return;
    // The parent comes first because the position is local: set earlier, the same numbers would be
    // measured from the old parent.
    TransformOf(effect)->set_parent(parent);
    SetLocalPosition(effect, at);
}

hero::Transform* SkillBuffMount(Hero* hero)
{
    VornaEngine::Transform* sprite = hero->bodySprite->transform();
    // A sprite without this child raises the null-reference error here, so callers get a usable
    // transform or do not continue.
    return zentu::gen::NotNull(sprite->Find(Text(roles::kBuffMountPath)));
}

void SkillCameraEffect(Hero* hero, float seconds)
{
    if (hero->cameraController != nullptr)
        Call_VornaEngine_Component_SendMessage_String_Object(hero->cameraController, Text(roles::kCameraEffectMessage),
                                                             BoxFloat(seconds));
}

void SkillDisableButton(GameObject* button)
{
    auto* box = IsInst_VornaEngine_Collider(HeroComponent(button, zentu::gen::kType_VornaEngine_BoxCollider));
    box->set_enabled(false);
}
} // namespace skill_spawner

// Refusals return before anything is written, so a rejected press leaves the caption, power and
// slot of the running skill untouched. Past them the order matters: the record is stored before
// the sequence starts, because the first step runs inside StartSkillSequence and may already need
// the slot or caption.
void Game_AttackEffectSpawner_UseSkill_Int32(Spawner* self, int32_t skillId_, const ZentuMethod*)
{
    // 1.-3. Refused: no skill, a frozen hero, or a skill, the skill animation, a hit reaction or a dash running.
    if (skillId_ == 0)
        return;
    Hero* hero = SkillHero(self);
    if (Frozen(hero))
        return;
    if (SkillBusy(hero) || hero->skillAnimPlaying || hero->hitInvulnerable || hero->dashing)
        return;
    // 4.-8. The Animator at normal speed; the skill's record, strength, caption, power and slot.
    SetAnimatorSpeed(hero, 1.0f);
    const Game::SkillRecord record = StoreSkillRecord(self, skillId_);
    // The record holds the strength as a percentage: a value2 of 150 becomes a multiplier of 1.5,
    // while skillPower keeps the plain 150.
    ScreenOf(hero)->heroSkillMultiplier = static_cast<float>(record.value2) * 0.01f;
    // 9. The sequence, whose first step runs now.
    StartSkillSequence(self, kSkillSequences, skillId_);
    // 10.-11. The close-up of the close-up kind of skill, 0.7 s from now.
    hero->closeUp = false;
    // Only this kind of skill schedules the close-up. The flag was cleared just above, so other
    // kinds start with it off.
    if (SameText(record.text6, Text(roles::kCloseUpSkillKind)))
        StartCoroutineNamed(self, roles::kCloseUpCoroutine);
}

// Works on the slot that StoreSkillRecord left in skillSlot, so it is meant to run after UseSkill
// has stored a record. A slot outside 1 to 4 is ignored.
void Game_AttackEffectSpawner_LockSkillSlot_Boolean(Spawner* self, bool restartOnly_, const ZentuMethod*)
{
    const int32_t slot = self->skillSlot;
    if (!SkillSlotValid(slot))
        return;
    Hero* hero = SkillHero(self);
    if (restartOnly_)
    {
        // Restarting only sets the slot's clock back to zero; the busy flag and the button keep
        // their state.
        SlotElapsed(hero, slot) = 0.0f;
        return;
    }
    SlotBusy(hero, slot) = true;
    SlotElapsed(hero, slot) = 0.0f;
    // ReleaseSkillSlot clears the busy flag but does not turn this collider back on.
    SkillDisableButton(SlotButton(hero, slot));
}

void Game_AttackEffectSpawner_ReleaseSkillSlot(Spawner* self, const ZentuMethod*)
{
    Hero* hero = SkillHero(self);
    // Only the busy flag depends on a valid slot. The return to idle, the undimming and the guard
    // below happen for a skill without a slot too.
    if (SkillSlotValid(self->skillSlot))
        SlotBusy(hero, self->skillSlot) = false;
    hero->ReturnToIdle();
    SkillDim(self, true);
    hero->closeUp = false;
    StartCoroutineNamed(self, roles::kPostSkillGuardCoroutine);
}

namespace skill_spawner
{
// Each strike coroutine is stopped by name only while its flag is set. The flag is then cleared
// here, because a stopped coroutine can no longer do it itself.
template <typename Side>
void CancelStrikes(typename Side::Spawner* self)
{
    typename Side::Hero* hero = Side::HeroOf(self);
    if (hero->attackStep1Running)
    {
        StopCoroutineNamed(hero, roles::kFirstAttackCoroutine);
        hero->attackStep1Running = false;
    }
    if (hero->attackStep2Queued)
    {
        StopCoroutineNamed(hero, roles::kSecondAttackCoroutine);
        hero->attackStep2Queued = false;
    }
    if (hero->attackStep3Queued)
    {
        StopCoroutineNamed(hero, roles::kThirdAttackCoroutine);
        hero->attackStep3Queued = false;
    }
    // The movement bools are cleared even when no strike was running, so the Animator is not held
    // in idle, walk or run by them.
    SetBool(hero, roles::kIdleParameter, false);
    SetBool(hero, roles::kWalkParameter, false);
    SetBool(hero, roles::kRunParameter, false);
}

// State 0 switches invincibility on and waits, state 1 decides whether to switch it off and yields
// one frame, and state 2 falls to the default, where false tells SkillRun to finish the iterator.
template <typename Side>
bool PostSkillGuardStep(typename Side::Spawner* self, int32_t& state, ManagedObject*& wait)
{
    switch (state)
    {
    case 0:
        // Side::Invincible returns a reference, so this assignment writes the hero's own field:
        // skillInvincible for the player's side, invincible for the rival's.
        Side::Invincible(Side::HeroOf(self)) = true;
        state = 1;
        wait = Wait(0.6f);
        return true;
    case 1:
        // The hold is read after the wait, not before it. If a buff sets holdInvincible 0.3 s into
        // the guard, the check at 0.6 s sees it and leaves the hero invincible.
        if (!self->holdInvincible)
            Side::Invincible(Side::HeroOf(self)) = false;
        state = 2;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

// The header only declares these templates and their bodies are in this source file, so both sides
// are instantiated here. Without these lines a use from another source file would fail to link.
template void CancelStrikes<PlayerSkills>(PlayerSkills::Spawner*);
template void CancelStrikes<RivalSkills>(RivalSkills::Spawner*);
template bool PostSkillGuardStep<PlayerSkills>(PlayerSkills::Spawner*, int32_t&, ManagedObject*&);
template bool PostSkillGuardStep<RivalSkills>(RivalSkills::Spawner*, int32_t&, ManagedObject*&);
} // namespace skill_spawner

void Game_AttackEffectSpawner_CancelHeroActions(Spawner* self, const ZentuMethod*)
{
    CancelStrikes<PlayerSkills>(self);
}

// Never stopped: the close-up comes 0.7 s after the skill started, even when the skill is over by then.
bool Game_AttackEffectSpawner_U3CCloseUpAfterDelayU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CCloseUpAfterDelayU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(0.7f));
    // The hero is looked up after the wait, so a spawner that has no hero by then raises the
    // null-reference error at this point.
    SkillHero(it->m_This)->closeUp = true;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// 0.6 s of invincibility after a skill; the invincibility buff's timed phase keeps it on.
bool Game_AttackEffectSpawner_U3CPostSkillGuardU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CPostSkillGuardU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // SkillRun loads the state from the iterator and stores the new one with the yielded object;
    // the lambda only picks the player's side of the shared step.
    return SkillRun(it, [&](Spawner* self, int32_t& state, ManagedObject*& wait)
                    { return PostSkillGuardStep<PlayerSkills>(self, state, wait); });
}
