// Game.ApplicationQuitReceiver: the managers object's receiver of the scene flow's quit message.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

void Game_ApplicationQuitReceiver_ctor(Game_ApplicationQuitReceiver_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The managers object lives from the title to the end of the run, so that the hub's quit finds it.
void Game_ApplicationQuitReceiver_Awake(Game_ApplicationQuitReceiver_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(self));
}

void Game_ApplicationQuitReceiver_QuitApplication(Game_ApplicationQuitReceiver_t*, const ZentuMethod*)
{
    Call_VornaEngine_Application_Quit();
}
