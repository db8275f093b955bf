// Game.FlowPauseTestHook: the tests' hook that shows the scene flow's pause overlay (and its dialog) at the
// save's time.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace flow_pause_test_hook
{
// Holds a threshold in whole seconds; a missing, zero or negative value keeps the hook idle.
constexpr const char* kAtKey = "test.FlowPauseAt";
constexpr const char* kDialogKey = "test.FlowPauseDialog";
constexpr const char* kSceneFlowObject = "SceneFlow";
} // namespace flow_pause_test_hook

using namespace flow_pause_test_hook;

void Game_FlowPauseTestHook_ctor(Game::FlowPauseTestHook* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_FlowPauseTestHook_Update(Game::FlowPauseTestHook* self, const ZentuMethod*)
{
    // Read again on every frame, so the count starts only once a positive value is saved.
    const int32_t at = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kAtKey), 0);
    if (self->shown || at <= 0)
        return;
    self->elapsed += VornaEngine::Time::deltaTime();
    if (self->elapsed < float(at))
        return;
    // Set before the look-up, so a scene without the object uses up the single try.
    self->shown = true;
    auto* flow = Component<Game::SceneFlowController>(VornaEngine::GameObject::Find(Text(kSceneFlowObject)));
    if (flow == nullptr)
        return;
    flow->ShowPauseMenu(true);
    // Only exactly 1 adds the dialog, and PauseGame also sets the time scale to 0, which
    // ShowPauseMenu leaves alone.
    if (Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kDialogKey), 0) == 1)
        flow->PauseGame();
}
