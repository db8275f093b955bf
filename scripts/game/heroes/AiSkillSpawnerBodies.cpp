// Game.AttackEffectSpawnerB: the versus AI hero's skills. The entry point (the skill's record, caption and
// values, the rival skill strength on the battle screen, then the sequence by name from the registry),
// locking and releasing a slot, stopping the AI hero's strikes before a skill, the short guard after one,
// and the opponent's skill ids for the AI hero's slots. Its nine sequences are the player's hero's spawner's
// (JumpStrikeSkillBodies.cpp, GroundSkillBodies.cpp) over the AI hero's side (RivalSkills).
#include "scripts/game/heroes/SkillSpawnerSupport.h"

using namespace game;
using namespace hero;
using namespace skill_spawner;
using zentu::vm::ZentuMethod;

namespace
{
using RivalSpawner = Game::AttackEffectSpawnerB;
using RivalHero = Game::HeroTypeD;

// The AI hero's sequence registry: the same skill ids as the player's hero's for the same sequences.
const SkillSequenceEntry<RivalSpawner> kRivalSequences[] = {
    {101, [](RivalSpawner* s) { return s->JumpStrikeBodyEffect(0.0f, 0.0f, nullptr); }},
    {102, [](RivalSpawner* s) { return s->JumpStrikeColourEffect(0.0f, 0.0f, nullptr); }},
    {103, [](RivalSpawner* s) { return s->JumpStrikeGroundEffectA(0.0f, 0.0f, nullptr); }},
    {104, [](RivalSpawner* s) { return s->JumpStrikeGroundEffectB(0.0f, 0.0f, nullptr); }},
    {105, [](RivalSpawner* s) { return s->JumpStrikeGroundEffectC(0.0f, 0.0f, nullptr); }},
    {106, [](RivalSpawner* s) { return s->JumpStrikeItemClone(0.0f, 0.0f, nullptr); }},
    {107, [](RivalSpawner* s) { return s->LongJumpStrikeItemEffect(0.0f, 0.0f, nullptr, nullptr); }},
    {108, [](RivalSpawner* s) { return s->TripleDash(0.0f, 0.0f); }},
    {202, [](RivalSpawner* s) { return s->InvincibilityBuff(nullptr); }},
};

template <typename Iterator>
bool RunRivalJumpStrike(Iterator* it, JumpStrikeKind kind)
{
    return SkillRun(it,
                    [&](RivalSpawner* self, int32_t& state, ManagedObject*& wait) {
                        return JumpStrikeStep<RivalSkills>(kind, self, state, it->startX, it->startY, it->effect, wait);
                    });
}
} // namespace

void Game_AttackEffectSpawnerB_UseSkill_Int32(RivalSpawner* self, int32_t skillId_, const ZentuMethod*)
{
    // 1.-2. Refused: no skill, a skill playing, the skill-blocking animation or a knock-down.
    if (skillId_ == 0)
        return;
    RivalHero* hero = RivalSkills::HeroOf(self);
    if (SkillBusy(hero) || hero->skillAnimPlaying || hero->knockedDown)
        return;
    // 3.-6. The record; its strength for the player's hero's health; the caption, power and slot.
    const Game::SkillRecord record = StoreSkillRecord(self, skillId_);
    zentu::gen::NotNull(hero->battleScreen)->timedHeroSkillMultiplier = static_cast<float>(record.value2) * 0.01f;
    // 7. The sequence, whose first step runs now.
    StartSkillSequence(self, kRivalSequences, skillId_);
}

void Game_AttackEffectSpawnerB_LockSkillSlot_Boolean(RivalSpawner* self, bool restartOnly_, const ZentuMethod*)
{
    const int32_t slot = self->skillSlot;
    if (!SkillSlotValid(slot))
        return;
    RivalHero* hero = RivalSkills::HeroOf(self);
    if (!restartOnly_)
        SlotBusy(hero, slot) = true;
    SlotElapsed(hero, slot) = 0.0f;
}

void Game_AttackEffectSpawnerB_ReleaseSkillSlot(RivalSpawner* self, const ZentuMethod*)
{
    RivalHero* hero = RivalSkills::HeroOf(self);
    hero->ReturnToIdle();
    if (SkillSlotValid(self->skillSlot))
        SlotBusy(hero, self->skillSlot) = false;
    RivalSkills::Dim(self, true);
    StartCoroutineNamed(self, roles::kPostSkillGuardCoroutine);
}

void Game_AttackEffectSpawnerB_CancelHeroActions(RivalSpawner* self, const ZentuMethod*)
{
    CancelStrikes<RivalSkills>(self);
}

// The opponent's skills into the AI hero's slots, as the player's hero takes its weapon's: an unset slot
// stays 0, which UseSkill refuses.
void Game_AttackEffectSpawnerB_TakeOpponentSkills(RivalSpawner* self, const ZentuMethod*)
{
    RivalHero* hero = RivalSkills::HeroOf(self);
    int32_t* ids[] = {&hero->skill1Id, &hero->skill2Id, &hero->skill3Id, &hero->skill4Id};
    for (int32_t slot = 1; slot <= 4; ++slot)
        *ids[slot - 1] = Game::GameState::GetVersusSkillId(slot);
}

bool Game_AttackEffectSpawnerB_U3CPostSkillGuardU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CPostSkillGuardU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it, [&](RivalSpawner* self, int32_t& state, ManagedObject*& wait)
                    { return PostSkillGuardStep<RivalSkills>(self, state, wait); });
}

bool Game_AttackEffectSpawnerB_U3CInvincibilityBuffU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CInvincibilityBuffU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it, [&](RivalSpawner* self, int32_t& state, ManagedObject*& wait)
                    { return InvincibilityBuffStep<RivalSkills>(self, state, it->effect, wait); });
}

bool Game_AttackEffectSpawnerB_U3CTripleDashU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CTripleDashU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it, [&](RivalSpawner* self, int32_t& state, ManagedObject*& wait)
                    { return TripleDashStep<RivalSkills>(self, state, it->dashDistance, it->toBound, wait); });
}

bool Game_AttackEffectSpawnerB_U3CJumpStrikeItemCloneU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CJumpStrikeItemCloneU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunRivalJumpStrike(it, JumpStrikeKind::ItemRain);
}
bool Game_AttackEffectSpawnerB_U3CJumpStrikeColourEffectU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CJumpStrikeColourEffectU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunRivalJumpStrike(it, JumpStrikeKind::ColourEffect);
}
bool Game_AttackEffectSpawnerB_U3CJumpStrikeGroundEffectAU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CJumpStrikeGroundEffectAU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunRivalJumpStrike(it, JumpStrikeKind::GroundA);
}
bool Game_AttackEffectSpawnerB_U3CJumpStrikeGroundEffectBU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CJumpStrikeGroundEffectBU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunRivalJumpStrike(it, JumpStrikeKind::GroundB);
}
bool Game_AttackEffectSpawnerB_U3CJumpStrikeGroundEffectCU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CJumpStrikeGroundEffectCU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunRivalJumpStrike(it, JumpStrikeKind::GroundC);
}
bool Game_AttackEffectSpawnerB_U3CJumpStrikeBodyEffectU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CJumpStrikeBodyEffectU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunRivalJumpStrike(it, JumpStrikeKind::Body);
}
bool Game_AttackEffectSpawnerB_U3CLongJumpStrikeItemEffectU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawnerB_U3CLongJumpStrikeItemEffectU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it,
                    [&](RivalSpawner* self, int32_t& state, ManagedObject*& wait) {
                        return LongJumpStrikeStep<RivalSkills>(self, state, it->startX, it->startY, it->effect,
                                                               it->effectProp, wait);
                    });
}

// ---- The game state's opponent skills and skill colour (AiHeroSkills.decl)

int32_t Game_GameState_GetVersusSkillId_Int32(int32_t slot_, const ZentuMethod*)
{
    Game_GameState_StaticFields* s = Statics_Game_GameState();
    const int32_t ids[] = {s->s_VersusSkill1, s->s_VersusSkill2, s->s_VersusSkill3, s->s_VersusSkill4};
    return SkillSlotValid(slot_) ? ids[slot_ - 1] : 0;
}

void Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(int32_t skill1_, int32_t skill2_, int32_t skill3_,
                                                              int32_t skill4_, const ZentuMethod*)
{
    Game_GameState_StaticFields* s = Statics_Game_GameState();
    s->s_VersusSkill1 = skill1_;
    s->s_VersusSkill2 = skill2_;
    s->s_VersusSkill3 = skill3_;
    s->s_VersusSkill4 = skill4_;
}

VornaEngine::Color Game_GameState_GetVersusSkillColor(const ZentuMethod*)
{
    return VornaEngine::Color{0.5f, 0.5f, 0.5f, 1.0f};
}
