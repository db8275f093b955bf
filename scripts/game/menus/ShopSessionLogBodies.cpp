// Game.ShopSessionLog (ShopSessionLog.decl): the shop sessions' seed, set when the menu scene wakes and
// logged as "ShopSessionLog: generators seeded with <seed>".
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

void Game_ShopSessionLog_ctor(Game::ShopSessionLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->seed = 35210;
}

void Game_ShopSessionLog_Awake(Game::ShopSessionLog* self, const ZentuMethod*)
{
    const int32_t saved = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text("session.Seed"), 0);
    if (saved != 0)
        self->seed = saved;
    Game::RandomSources::SeedAll(self->seed);
    Log(Concat({Text("ShopSessionLog: generators seeded with "), Decimal(self->seed)}));
}
