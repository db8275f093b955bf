// Game.HeroTypeA: the standalone melee hero, a controller on the battle manager object that is not a hero
// base. Its operations run the hero's code written over the hero's class (HeroBaseBodies.cpp, the combo in
// HeroTypeBodies.cpp) on its own fields. Its own: the skill spawner it adds plays for the hero base on the
// same object (none when there is none), the attack key starts its own attack input, it keeps no facing of
// the input, its finish pose is a cross-fade, and since the spawner, the health and the other components
// only address a hero base, its skill clocks are never restarted and its busy flags stay clear.
#include "scripts/game/heroes/HeroActions.h"

using namespace game;
using namespace hero;
using zentu::vm::ZentuMethod;

namespace hero
{
Hero* SpawnerHero(Standalone* self) { return Component<Game::HeroBase>(GameObjectOf(self)); }

void HeroUseSkill(Standalone* self, int slot)
{
    switch (slot)
    {
    case 1:
        self->UseSkill1();
        break;
    case 2:
        self->UseSkill2();
        break;
    case 3:
        self->UseSkill3();
        break;
    default:
        self->UseSkill4();
        break;
    }
}

void HeroAttackKey(Standalone* self)
{
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->AttackInput());
}
} // namespace hero

void Game_HeroTypeA_Start(Standalone* self, const ZentuMethod*) { StartUp(self); }
void Game_HeroTypeA_Update(Standalone* self, const ZentuMethod*) { FrameUpdate(self); }
void Game_HeroTypeA_SetupSkillSlots(Standalone* self, const ZentuMethod*) { SetUpSkillSlots(self); }

void Game_HeroTypeA_OnHurt(Standalone* self, const ZentuMethod*) { HurtReaction(self); }
void Game_HeroTypeA_OnAnimationEvent_Int32(Standalone* self, int32_t kind_, const ZentuMethod*)
{
    AnimationEvent(self, kind_);
}
void Game_HeroTypeA_RegisterHit(Standalone* self, const ZentuMethod*) { CountHit(self); }
void Game_HeroTypeA_PlaySkillAnimation(Standalone* self, const ZentuMethod*) { StartSkillAnimation(self); }
void Game_HeroTypeA_ShowHitEffectKind6(Standalone* self, const ZentuMethod*) { Effect(self, 6); }
void Game_HeroTypeA_HideSkillPanel(Standalone* self, const ZentuMethod*) { SlideSkillPanel(self, false); }
void Game_HeroTypeA_ShowSkillPanel(Standalone* self, const ZentuMethod*) { SlideSkillPanel(self, true); }
void Game_HeroTypeA_DimScreen_Boolean(Standalone* self, bool undim_, const ZentuMethod*)
{
    ScreenOf(self)->FadeSkillOverlay(undim_);
}
bool Game_HeroTypeA_IsInAnimatorState_Int32(Standalone* self, int32_t stateHash_, const ZentuMethod*)
{
    return InAnimatorState(self, stateHash_);
}
bool Game_HeroTypeA_IsUsingSkill(Standalone* self, const ZentuMethod*) { return SkillBusy(self); }
void Game_HeroTypeA_UpdateFacing(Standalone* self, const ZentuMethod*) { FaceTheInput(self); }
void Game_HeroTypeA_StartDash(Standalone* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, roles::kDashCoroutine);
}
void Game_HeroTypeA_StartJump(Standalone* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, roles::kJumpCoroutine);
}
void Game_HeroTypeA_UseSkill1(Standalone* self, const ZentuMethod*) { UseSlotSkill(self, 1); }
void Game_HeroTypeA_UseSkill2(Standalone* self, const ZentuMethod*) { UseSlotSkill(self, 2); }
void Game_HeroTypeA_UseSkill3(Standalone* self, const ZentuMethod*) { UseSlotSkill(self, 3); }
void Game_HeroTypeA_UseSkill4(Standalone* self, const ZentuMethod*) { UseSlotSkill(self, 4); }
void Game_HeroTypeA_ReturnToIdle(Standalone* self, const ZentuMethod*) { BackToIdle(self); }
void Game_HeroTypeA_ResetForResult_Int32(Standalone* self, int32_t mode_, const ZentuMethod*)
{
    ResetPose(self, mode_);
}
void Game_HeroTypeA_Say_String_Single(Standalone* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroTypeA_SayFor_String_Single(Standalone* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}

// The coroutines: the melee combo's input and strikes, the jump and the dash, the speech bubble and the hit
// effects, each the hero's one code on this class.
#define HERO_TYPE_A_STEP(Iterator, Step)                                                                               \
    bool Iterator##_MoveNext(Iterator##_t* it, const ZentuMethod*) { return RunStep(it, Step<Standalone>); }
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CAttackInputU3Ec_Iterator, ComboInputStep)
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CAttackStep1U3Ec_Iterator, FirstStrikeStep)
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CFollowUpAttackU3Ec_Iterator, FollowUpStrikeStep)
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CAttackStep2U3Ec_Iterator, SecondStrikeStep)
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CAttackStep3U3Ec_Iterator, ThirdStrikeStep)
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CJumpU3Ec_Iterator, JumpStep)
HERO_TYPE_A_STEP(Game_HeroTypeA_U3CDashU3Ec_Iterator, DashStep)
#undef HERO_TYPE_A_STEP

bool Game_HeroTypeA_U3CShowHitEffectU3Ec_Iterator_MoveNext(Game_HeroTypeA_U3CShowHitEffectU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return RunStep(it, [it](Standalone* self, int32_t& state, ManagedObject*& wait)
                   { return HitEffectStep(self, it->kind, state, wait); });
}

bool Game_HeroTypeA_U3CShowSpeechBubbleU3Ec_Iterator_MoveNext(Game_HeroTypeA_U3CShowSpeechBubbleU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return RunStep(it, [it](Standalone* self, int32_t& state, ManagedObject*& wait)
                   { return SpeechBubbleStep(self, it->seconds, state, wait); });
}
