// The constructors of the menu screens' classes declared ahead of their bodies: each runs its base's constructor; the
// fields keep their zero values until the class's own constructor lands with its bodies.
#include "Game.gen.h"

using zentu::vm::ZentuMethod;

void Game_OfferWallLink_ctor(Game_OfferWallLink_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
