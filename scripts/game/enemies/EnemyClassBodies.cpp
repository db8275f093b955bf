// The constructors of the enemies' classes declared ahead of their bodies: each runs its base's constructor; the
// fields keep their zero values until the class's own constructor lands with its bodies.
#include "Game.gen.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;

// No neighbour measured yet; the hit point at the origin.
void Game_EnemyBase_ctor(Game_EnemyBase_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->neighbourDistance = -1.0f;
}
void Game_DebugRelayA_ctor(Game_DebugRelayA_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
// A minor enemy: no kind text until its set-up.
void Game_MinorEnemyBase_ctor(Game_MinorEnemyBase_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->kindName = game::Text("");
}
void Game_DebugRelayB_ctor(Game_DebugRelayB_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_EnemyType1_ctor(Game_EnemyType1_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType2_ctor(Game_EnemyType2_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType3_ctor(Game_EnemyType3_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType4_ctor(Game_EnemyType4_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType5_ctor(Game_EnemyType5_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType6_ctor(Game_EnemyType6_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType7_ctor(Game_EnemyType7_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType8_ctor(Game_EnemyType8_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType9_ctor(Game_EnemyType9_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType10_ctor(Game_EnemyType10_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType11_ctor(Game_EnemyType11_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType12_ctor(Game_EnemyType12_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType13_ctor(Game_EnemyType13_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType14_ctor(Game_EnemyType14_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType15_ctor(Game_EnemyType15_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType16_ctor(Game_EnemyType16_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType17_ctor(Game_EnemyType17_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType18_ctor(Game_EnemyType18_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType19_ctor(Game_EnemyType19_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType20_ctor(Game_EnemyType20_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType21_ctor(Game_EnemyType21_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType22_ctor(Game_EnemyType22_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType23_ctor(Game_EnemyType23_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType24_ctor(Game_EnemyType24_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType25_ctor(Game_EnemyType25_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType26_ctor(Game_EnemyType26_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType27_ctor(Game_EnemyType27_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType28_ctor(Game_EnemyType28_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType29_ctor(Game_EnemyType29_t* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_MinorEnemyType1_ctor(Game_MinorEnemyType1_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType2_ctor(Game_MinorEnemyType2_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType3_ctor(Game_MinorEnemyType3_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType4_ctor(Game_MinorEnemyType4_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType5_ctor(Game_MinorEnemyType5_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType6_ctor(Game_MinorEnemyType6_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType7_ctor(Game_MinorEnemyType7_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType8_ctor(Game_MinorEnemyType8_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType9_ctor(Game_MinorEnemyType9_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType10_ctor(Game_MinorEnemyType10_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType11_ctor(Game_MinorEnemyType11_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType12_ctor(Game_MinorEnemyType12_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType13_ctor(Game_MinorEnemyType13_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType14_ctor(Game_MinorEnemyType14_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType15_ctor(Game_MinorEnemyType15_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType16_ctor(Game_MinorEnemyType16_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType17_ctor(Game_MinorEnemyType17_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType18_ctor(Game_MinorEnemyType18_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType19_ctor(Game_MinorEnemyType19_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType20_ctor(Game_MinorEnemyType20_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType21_ctor(Game_MinorEnemyType21_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType22_ctor(Game_MinorEnemyType22_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType23_ctor(Game_MinorEnemyType23_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType24_ctor(Game_MinorEnemyType24_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType25_ctor(Game_MinorEnemyType25_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType26_ctor(Game_MinorEnemyType26_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType27_ctor(Game_MinorEnemyType27_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType28_ctor(Game_MinorEnemyType28_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType29_ctor(Game_MinorEnemyType29_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType30_ctor(Game_MinorEnemyType30_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType31_ctor(Game_MinorEnemyType31_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType32_ctor(Game_MinorEnemyType32_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType33_ctor(Game_MinorEnemyType33_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType34_ctor(Game_MinorEnemyType34_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType35_ctor(Game_MinorEnemyType35_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType36_ctor(Game_MinorEnemyType36_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType37_ctor(Game_MinorEnemyType37_t* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
