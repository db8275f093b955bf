// Game.ApplicationQuitReceiver: the managers object's receiver of the scene flow's quit message.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

void Game_ApplicationQuitReceiver_ctor(Game::ApplicationQuitReceiver* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The managers object lives from the title to the end of the run, so that the hub's quit finds it.
void Game_ApplicationQuitReceiver_Awake(Game::ApplicationQuitReceiver* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(self->gameObject());
}

void Game_ApplicationQuitReceiver_QuitApplication(Game::ApplicationQuitReceiver*, const ZentuMethod*)
{
    VornaEngine::Application::Quit();
}
