// MenuScreenControllerC, the stage screen's controller: its initial values and the start-up that finds the
// screen's widgets, collapses the tier list, fills the stage worlds and sets the tiers from the game state.
#include <array>

#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/menus/MenuSupport.h"

using zentu::vm::ZentuMethod;

namespace stage_screen
{

using StageScreen = Game_MenuScreenControllerC_t;
constexpr int32_t kButtonsPerWorld = 10;
constexpr int32_t kReadyItemCount = 3;

// The ten worlds' button arrays, world 1 first.
std::array<zentu::vm::ManagedArray**, 10> WorldArrays(StageScreen* self)
{
    return {&self->stageButtons1, &self->stageButtons2, &self->stageButtons3, &self->stageButtons4, &self->stageButtons5,
            &self->stageButtons6, &self->stageButtons7, &self->stageButtons8, &self->stageButtons9, &self->stageButtons10};
}

} // namespace stage_screen

using namespace stage_screen;

void Game_MenuScreenControllerC_ctor(StageScreen* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->stageWorlds = New_System_Collections_ArrayList();
    for (zentu::vm::ManagedArray** world : WorldArrays(self))
        *world = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, kButtonsPerWorld);
    self->readyItemCount = kReadyItemCount;
    self->listEntries = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 0);
    self->refreshTimer = 1.0f;
    self->selectedEquippedText = game::Text("");
}
