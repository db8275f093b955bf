// The constructors of the enemies' classes declared ahead of their bodies: each runs its base's constructor; the
// fields keep their zero values until the class's own constructor lands with its bodies.
#include "Game.gen.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;

// No neighbour measured yet; the hit point at the origin.
void Game_EnemyBase_ctor(Game::EnemyBase* self, const ZentuMethod*)
{
    // The base part is built before the field below is written. The call passes only self, as the
    // ZentuMethod parameter is unnamed and so cannot be used in the body. self is written through
    // without a test, so it must already point to an allocated object.
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // A real distance is never negative, so -1 cannot be mistaken for a measured 0. A reader has
    // to test the sign before comparing with a limit: -1 < 2 holds, and an unmeasured neighbour
    // would pass as a near one. Flags such as isDead, isAttacking and isStunned get no value here
    // and rely on zeroed memory to start false; the family-A death entry, for one, does nothing
    // when isDead is already set.
    self->neighbourDistance = -1.0f;
}
// Built straight on MonoBehaviour and not through the enemy base, so the -1 set above does not
// apply to this class.
void Game_DebugRelayA_ctor(Game::DebugRelayA* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
// A minor enemy: no kind text until its set-up.
void Game_MinorEnemyBase_ctor(Game::MinorEnemyBase* self, const ZentuMethod*)
{
    // MinorEnemyBase goes directly to MonoBehaviour, which makes it a sibling of EnemyBase and not
    // a kind of it: a minor enemy gets no neighbourDistance from this chain, and the family-A
    // helpers, which take a Game::EnemyBase*, are not meant for it.
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // Written once here for the whole MinorEnemyType group, whose constructors come through this
    // one. Without it kindName would keep its zero value instead of holding a text object.
    self->kindName = game::Text("");
}
void Game_DebugRelayB_ctor(Game::DebugRelayB* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
// The chain is EnemyType1, EnemyBase, MonoBehaviour, and the same holds up to EnemyType29. Calling
// the MonoBehaviour constructor directly would skip the middle step and leave neighbourDistance at
// 0, which reads as a neighbour measured at no distance.
void Game_EnemyType1_ctor(Game::EnemyType1* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType2_ctor(Game::EnemyType2* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType3_ctor(Game::EnemyType3* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType4_ctor(Game::EnemyType4* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType5_ctor(Game::EnemyType5* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType6_ctor(Game::EnemyType6* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType7_ctor(Game::EnemyType7* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
// The decision that the family-A header calls the EnemyType8 shape needs no set-up here: the
// facing, the ChaseShape and the FamilyAType are arguments of the shared functions, not state
// stored by a constructor.
void Game_EnemyType8_ctor(Game::EnemyType8* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
// attackRecoverTime is not written on this path, so it is 0 after construction. An attack tail
// with its default seconds of -1 takes its wait from that field and would wait 0 seconds until a
// value is set; a tail given 0.5 waits 0.5 either way.
void Game_EnemyType9_ctor(Game::EnemyType9* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType10_ctor(Game::EnemyType10* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType11_ctor(Game::EnemyType11* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType12_ctor(Game::EnemyType12* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType13_ctor(Game::EnemyType13* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType14_ctor(Game::EnemyType14* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType15_ctor(Game::EnemyType15* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType16_ctor(Game::EnemyType16* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType17_ctor(Game::EnemyType17* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType18_ctor(Game::EnemyType18* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType19_ctor(Game::EnemyType19* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType20_ctor(Game::EnemyType20* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType21_ctor(Game::EnemyType21* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType22_ctor(Game::EnemyType22* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType23_ctor(Game::EnemyType23* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType24_ctor(Game::EnemyType24* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType25_ctor(Game::EnemyType25* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType26_ctor(Game::EnemyType26* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType27_ctor(Game::EnemyType27* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType28_ctor(Game::EnemyType28* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
void Game_EnemyType29_ctor(Game::EnemyType29* self, const ZentuMethod*) { Call_Game_EnemyBase_ctor(self); }
// From here the base changes to MinorEnemyBase: these types start with kindName set and have no -1
// distance. The base call has to match the class's declared base, or the fields that base prepares
// stay at zero.
void Game_MinorEnemyType1_ctor(Game::MinorEnemyType1* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType2_ctor(Game::MinorEnemyType2* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType3_ctor(Game::MinorEnemyType3* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType4_ctor(Game::MinorEnemyType4* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType5_ctor(Game::MinorEnemyType5* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType6_ctor(Game::MinorEnemyType6* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType7_ctor(Game::MinorEnemyType7* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType8_ctor(Game::MinorEnemyType8* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType9_ctor(Game::MinorEnemyType9* self, const ZentuMethod*) { Call_Game_MinorEnemyBase_ctor(self); }
void Game_MinorEnemyType10_ctor(Game::MinorEnemyType10* self, const ZentuMethod*)
{
    // A kindName assigned before this call would be lost, because the base constructor writes that
    // field itself. A starting value particular to one type belongs after the call.
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType11_ctor(Game::MinorEnemyType11* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType12_ctor(Game::MinorEnemyType12* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType13_ctor(Game::MinorEnemyType13* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType14_ctor(Game::MinorEnemyType14* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType15_ctor(Game::MinorEnemyType15* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType16_ctor(Game::MinorEnemyType16* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType17_ctor(Game::MinorEnemyType17* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType18_ctor(Game::MinorEnemyType18* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType19_ctor(Game::MinorEnemyType19* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType20_ctor(Game::MinorEnemyType20* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType21_ctor(Game::MinorEnemyType21* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType22_ctor(Game::MinorEnemyType22* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType23_ctor(Game::MinorEnemyType23* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
// The type's number plays no part in construction: nothing is registered or looked up by it, and
// what tells this type from its neighbours has to come from its class or a later set-up.
void Game_MinorEnemyType24_ctor(Game::MinorEnemyType24* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType25_ctor(Game::MinorEnemyType25* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType26_ctor(Game::MinorEnemyType26* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType27_ctor(Game::MinorEnemyType27* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType28_ctor(Game::MinorEnemyType28* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType29_ctor(Game::MinorEnemyType29* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType30_ctor(Game::MinorEnemyType30* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType31_ctor(Game::MinorEnemyType31* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType32_ctor(Game::MinorEnemyType32* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType33_ctor(Game::MinorEnemyType33* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType34_ctor(Game::MinorEnemyType34* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType35_ctor(Game::MinorEnemyType35* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType36_ctor(Game::MinorEnemyType36* self, const ZentuMethod*)
{
    Call_Game_MinorEnemyBase_ctor(self);
}
void Game_MinorEnemyType37_ctor(Game::MinorEnemyType37* self, const ZentuMethod*)
{
    // With no statement after the base call, the object leaves here in the same starting state as
    // the other minor types, kindName included.
    Call_Game_MinorEnemyBase_ctor(self);
}
