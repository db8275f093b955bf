// MenuScreenControllerC's panel and scene handlers: the information popup and the ready panel shown and
// hidden, the shop buttons forwarded to the menu popup, the stage started (free while the free-play
// entitlement runs, else one unit of energy; once per screen, and only a stage that has waves) and the way
// back to the menu scene.
#include "scripts/game/menus/StageScreenSupport.h"
#include "scripts/game/tween/TweenSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menu_screens;
using namespace game::stage_screen;
using zentu::vm::ZentuMethod;

namespace stage_screen_handlers
{

// Game data: the popup controller's messages (a shop button's value; the shop tab of a missing resource)
// and the notice of a stage that has no waves to fight.
constexpr const char* kStagePopupHost = roles::kMenuPopupObject;
constexpr const char* kShopMessage = "OpenPanel";
constexpr const char* kShortageMessage = roles::kShortageMessage;
constexpr int32_t kEnergyShopTab = 2;
constexpr const char* kNoWavesKey = "stage.no_waves";

void SendToPopup(const char* message, int32_t value)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(FindObject(kStagePopupHost)),
                                                          Text(message), BoxInt(value));
}

// The battle-loading scene, which goes on to the battle.
void LoadBattle()
{
    Game::GameState::set_NextScene(Text(roles::kBattleScene));
    game::flow::LoadScene(roles::kLoadingScene);
}

// The current stage at the saved tier has a wave row with waves and an enemy to fight (a missing row reads
// as no waves and no enemies).
bool StageHasWaves()
{
    const int32_t key = Game::GameState::GetStageKey(Game::GameState::CurrentStage());
    Game::WaveRecord waves = Game::WaveTable::Instance()->GetRecord(key);
    if (waves.WaveCount <= 0 || waves.EnemyIds == nullptr)
        return false;
    const uint32_t count = zentu::vm::ZentuArrayGetLength(waves.EnemyIds);
    for (uint32_t i = 0; i < count; ++i)
        if (game::At<int32_t>(waves.EnemyIds, static_cast<int32_t>(i)) > 0)
            return true;
    return false;
}

} // namespace stage_screen_handlers

using namespace stage_screen_handlers;

void Game_MenuScreenControllerC_OpenInfoPopup(StageScreen* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->infoPopup, true);
}
void Game_MenuScreenControllerC_CloseInfoPopup(StageScreen* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->infoPopup, false);
}
void Game_MenuScreenControllerC_CloseReadyPanel(StageScreen* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->readyPanel, false);
}

void Game_MenuScreenControllerC_SendShopMessage_System_Collections_ArrayList(StageScreen*,
                                                                             System::Collections::ArrayList* args_,
                                                                             const ZentuMethod*)
{
    PlayClick();
    const int32_t value =
        ::tween::Unbox<int32_t>(Call_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(args_), 1),
                                zentu::gen::kType_System_Int32);
    if (value < 0)
        return;
    SendToPopup(kShopMessage, value);
}

void Game_MenuScreenControllerC_StartStage(StageScreen* self, const ZentuMethod*)
{
    PlayClick();
    // A start already made (its load running) takes nothing more: the scene is about to change.
    if (self->stageStarting)
        return;
    // A stage without waves would leave the battle nothing to fight: refused, nothing spent.
    if (!StageHasWaves())
    {
        SendNotice(Localized(Text(kNoWavesKey)));
        return;
    }
    if (self->freePlayActive)
    {
        self->stageStarting = true;
        LoadBattle();
        return;
    }
    if (Game::GameState::Energy() <= 0)
    {
        SendToPopup(kShortageMessage, kEnergyShopTab);
        return;
    }
    self->stageStarting = true;
    LoadBattle();
    Game::RegenTimer::RestartNow();
    Game::GameState::set_Energy(Game::GameState::Energy() - 1);
}

void Game_MenuScreenControllerC_GoToMenuScene(StageScreen*, const ZentuMethod*)
{
    PlayClick();
    game::flow::LoadScene(kMenuScene);
}

void Game_MenuScreenControllerC_EmptyHandler(StageScreen*, const ZentuMethod*) { Game::StubHelper::DoNothing(); }
