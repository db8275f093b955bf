// The constructors of the heroes' classes declared ahead of their bodies: each runs its base's constructor; the
// fields keep their zero values until the class's own constructor lands with its bodies.
#include "Game.gen.h"

using zentu::vm::ZentuMethod;

void Game_HeroAutoPilot_ctor(Game_HeroAutoPilot_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroTypeD_ctor(Game_HeroTypeD_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_AttackEffectSpawnerB_ctor(Game_AttackEffectSpawnerB_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_PlayerJumpArc_ctor(Game_PlayerJumpArc_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_RiderJumpArc_ctor(Game_RiderJumpArc_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_PlayerAutoPilot_ctor(Game_PlayerAutoPilot_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroBase_ctor(Game_HeroBase_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroHealth_ctor(Game_HeroHealth_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroTypeB_ctor(Game_HeroTypeB_t* self, const ZentuMethod*) { Call_Game_HeroBase_ctor(self); }
void Game_HeroTypeC_ctor(Game_HeroTypeC_t* self, const ZentuMethod*) { Call_Game_HeroBase_ctor(self); }
void Game_AttackEffectSpawner_ctor(Game_AttackEffectSpawner_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroTypeA_ctor(Game_HeroTypeA_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroHealthB_ctor(Game_HeroHealthB_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_HeroCompanion_ctor(Game_HeroCompanion_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_OpponentHeroDisplay_ctor(Game_OpponentHeroDisplay_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
