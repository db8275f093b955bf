// Game.FlowPauseTestHook: the tests' hook that shows the scene flow's pause overlay (and its dialog) at the
// save's time.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace flow_pause_test_hook
{
constexpr const char* kAtKey = "test.FlowPauseAt";
constexpr const char* kDialogKey = "test.FlowPauseDialog";
constexpr const char* kSceneFlowObject = "SceneFlow";
} // namespace flow_pause_test_hook

using namespace flow_pause_test_hook;

void Game_FlowPauseTestHook_ctor(Game_FlowPauseTestHook_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_FlowPauseTestHook_Update(Game_FlowPauseTestHook_t* self, const ZentuMethod*)
{
    const int32_t at = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kAtKey), 0);
    if (self->shown || at <= 0)
        return;
    self->elapsed += Call_VornaEngine_Time_get_deltaTime();
    if (self->elapsed < float(at))
        return;
    self->shown = true;
    auto* flow =
        Component<Game_SceneFlowController_t>(Call_VornaEngine_GameObject_Find_String(Text(kSceneFlowObject)));
    if (flow == nullptr)
        return;
    Call_Game_SceneFlowController_ShowPauseMenu_Boolean(flow, true);
    if (Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kDialogKey), 0) == 1)
        Call_Game_SceneFlowController_PauseGame(flow);
}
