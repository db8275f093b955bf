// MenuScreenControllerB's battle entry and play modes: the switch between the two progress sets and the
// second run's restart (each reloads the menu), the next stage's battle (with the nearly-full inventory
// warning), the challenge popup with its enemy preview, the challenge run (one energy unless the free
// challenge runs) and the owned-item list's rebuild. Once a handler has asked for another scene, the others
// start nothing more until the scene changes: a second tap neither pays again nor switches back.
#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::hub_captions_shared;
using zentu::vm::ZentuMethod;

namespace hub_battle_entry
{

using Hub = Game::MenuScreenControllerB;

// Game data: the messages' keys.
constexpr const char* kSecondRunFinishedKey = "menu.mode.finished";
constexpr const char* kLevelTooLowKey = "menu.mode.level_low";
constexpr const char* kBackToFirstRunKey = "menu.mode.back";
constexpr const char* kSecondRunEnteredKey = "menu.mode.entered";
constexpr const char* kSecondRunRestartedKey = "menu.mode.restarted";
constexpr const char* kInventoryNearlyFullKey = "menu.inventory.nearly_full";
constexpr const char* kChallengeTitleKey = "menu.challenge.title";
constexpr const char* kChallengeProgressKey = "menu.challenge.progress";

// Game data: the challenge popup's labels ("<title> #<n>", "<progress> <n - 1> / <count>") and preview.
constexpr const char* kChallengeTitlePath = "Title";
constexpr const char* kChallengeProgressPath = "Progress";
constexpr const char* kPreviewAnchorPath = "PreviewAnchor";
constexpr const char* kPreviewHiddenPartPath = "HpBar";
constexpr const char* kChallengeSeparator = " #";
constexpr const char* kChallengeCountSeparatorA = " ";
constexpr const char* kChallengeCountSeparatorB = " / ";
constexpr const char* kChallengeSuffix = "";
constexpr float kPreviewY = -240.0f;
// An index counted from 0, so the twelfth enemy of the challenge is previewed and the id array
// needs at least 12 entries.
constexpr int32_t kPreviewEnemySlot = 11;

// The level from which the first run's player may enter the second run: level 19 is turned away,
// level 20 gets in.
constexpr int32_t kSecondRunLevel = 20;
constexpr int32_t kFreeRowsWarning = 4;
// The page number sent along with the shortage message when a challenge run cannot be paid.
constexpr int32_t kOutOfEnergyPage = 2;

// The menu scene again (every panel rebuilt from the game state), asked for once.
void ReloadMenu(Hub* self)
{
    self->leavingScene = true;
    game::flow::LoadScene(roles::kMenuScene);
}

// Compares one kind's saved rows with the capacity that all kinds share. With a capacity of 50, 46
// rows leave 4 and give true, while 45 rows leave 5 and give false. A table above the capacity
// leaves a negative rest and counts as nearly full too.
bool HasFewFreeRows(Game::GameState* state, int32_t kind)
{
    const int32_t limit = Statics_Game_GameState()->InventoryCapacity;
    const int32_t count = Call_System_Collections_Hashtable_get_Count(zentu::gen::NotNull(state->LoadSavedTable(kind)));
    return limit - count <= kFreeRowsWarning;
}

} // namespace hub_battle_entry

using namespace hub_battle_entry;

// Slot 0 is the first run and slot 1 the second. The new slot is stored before the reload, because
// the menu's panels are rebuilt from the game state.
void Game_MenuScreenControllerB_ToggleModeSlot(Hub* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (self->leavingScene)
        return;
    const int32_t level =
        zentu::gen::NotNull(Game::PlayerStats::Instance())->LevelFromExperience(Game::GameState::Experience());
    // The level gate covers only the way in: a player already in the second run can go back at any
    // level.
    if (level < kSecondRunLevel && Game::GameState::ModeSlot() == 0)
    {
        game::menus::hub_items::ShowMessage(self, kLevelTooLowKey);
        return;
    }
    const char* key = kSecondRunEnteredKey;
    if (Game::GameState::ModeSlot() != 0)
    {
        Game::GameState::set_ModeSlot(0);
        key = kBackToFirstRunKey;
    }
    else
        Game::GameState::set_ModeSlot(1);
    game::menus::hub_items::ShowMessage(self, key);
    ReloadMenu(self);
}

// Starts the second run over without a question to the player, so any confirmation has to come
// before this call. The progress is reset before the reload, so that the rebuilt menu reads the
// new values.
void Game_MenuScreenControllerB_ResetModeOneProgress(Hub* self, const ZentuMethod*)
{
    if (self->leavingScene)
        return;
    Game::GameState::Instance();
    Game::GameState::RestartSecondMode();
    Game::GameState::set_IntC(0);
    game::menus::hub_items::ShowMessage(self, kSecondRunRestartedKey);
    ReloadMenu(self);
}

void Game_MenuScreenControllerB_StartStageBattle(Hub* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (self->leavingScene)
        return;
    // Tested before anything is written: a finished second run leaves the stored tier and stage
    // untouched.
    if (SecondRunFinished())
    {
        game::menus::hub_items::ShowMessage(self, kSecondRunFinishedKey);
        return;
    }
    Game::GameState* state = zentu::gen::NotNull(Game::GameState::Instance());
    // HasFewFreeRows stands on the left of the || on purpose of order: all three tables are loaded
    // and counted even after one proved nearly full. With the operands swapped, the later loads
    // would be skipped. One message then serves however many tables are short of room.
    bool nearlyFull = false;
    for (int32_t kind : {1, 2, 3})
        nearlyFull = HasFewFreeRows(state, kind) || nearlyFull;
    // The warning only: the battle still starts.
    if (nearlyFull)
        game::menus::hub_items::ShowMessage(self, kInventoryNearlyFullKey);
    // The battle goes to the furthest tier and stage reached; any tier or stage chosen earlier is
    // overwritten. Both values have to be stored before the battle scene is asked for.
    Game::GameState::set_StageTier(Game::GameState::TierLimit());
    Game::GameState::set_CurrentStage(Game::GameState::UnlockedStage());
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kLoadingMessage), BoxBool(true));
    self->leavingScene = true;
    game::flow::LoadScene(roles::kBattleScene);
}

// Writes the labels on each opening, but builds the enemy preview only on the first one of a menu
// visit.
void Game_MenuScreenControllerB_OpenChallengePopup(Hub* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (SecondRunFinished())
    {
        game::menus::hub_items::ShowMessage(self, kSecondRunFinishedKey);
        return;
    }
    // The number of the challenge to be played next, counted from 1. At challenge 5 of 30 the
    // title ends in "#5" and the progress reads "4 / 30", since four are already done.
    const int32_t challenge = Game::GameState::ModeValueB();
    Game::ChallengeTable* challenges = zentu::gen::NotNull(Game::ChallengeTable::Instance());
    const int32_t total = challenges->GetCount();
    game::SetLabelText(
        menus::LabelAt(self->challengePopup, kChallengeTitlePath),
        Concat({Localized(kChallengeTitleKey), Text(kChallengeSeparator), Decimal(challenge), Text(kChallengeSuffix)}));
    // The number is widened to 64 bits before 1 is taken off, so the subtraction cannot overflow.
    game::SetLabelText(menus::LabelAt(self->challengePopup, kChallengeProgressPath),
                       Concat({Localized(kChallengeProgressKey), Text(kChallengeCountSeparatorA),
                               Decimal(static_cast<int64_t>(challenge) - 1), Text(kChallengeCountSeparatorB),
                               Decimal(total), Text(kChallengeSuffix)}));
    if (!self->challengePreviewCreated)
    {
        // Marked first: a preview that cannot be built is not tried again this visit.
        self->challengePreviewCreated = true;
        // The preview is reached through a chain: the challenge's record gives the enemy id, the
        // enemy's record gives text2, and text2 is the Resources path of the prefab.
        Game::ChallengeRecord record = challenges->GetRecord(challenge);
        const int32_t enemyId = At<int32_t>(zentu::gen::NotNull(record.ChallengeEnemyIds), kPreviewEnemySlot);
        Game::EnemyRecord enemy = Game::EnemyTable::Instance()->GetRecord(enemyId);
        VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(enemy.text2);
        // Resources.Load returns null for a path it does not find, so the prefab is checked before
        // it is instantiated.
        auto* preview = As<VornaEngine::GameObject>(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(prefab)));
        VornaEngine::Transform* placed = preview->transform();
        // The parent has to be set before the position: setting a parent keeps the world position
        // and recalculates the local one, which would undo a local position set earlier.
        placed->set_parent(ChildAt(self->challengePopup, kPreviewAnchorPath)->transform());
        placed->set_localPosition(VornaEngine::Vector3{0.0f, kPreviewY, 0.0f});
        SetShown(ChildAt(preview, kPreviewHiddenPartPath), false);
    }
    SetShown(self->challengePopup, true);
}

void Game_MenuScreenControllerB_StartChallengeRun(Hub* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (self->leavingScene)
        return;
    // A free challenge skips both the energy test and the payment, so it also starts at 0 energy.
    if (!self->freeChallengeActive)
    {
        if (Game::GameState::Energy() <= 0)
        {
            // Returns with leavingScene still false, so the player can try again once there is
            // energy.
            menus::SendTo(roles::kMenuPopupObject, roles::kShortageMessage, BoxInt(kOutOfEnergyPage));
            return;
        }
        // Payment follows the test above, so energy does not drop below 0 here: a player with 1
        // passes and is left with 0.
        Game::RegenTimer::RestartNow();
        Game::GameState::set_Energy(Game::GameState::Energy() - 1);
    }
    Game::GameState::set_FlagA(true);
    // The load below goes to a loading scene first, so the battle scene is named here beforehand.
    // BattleLoadingScreen loads whatever NextScene holds once its own wait is over.
    Game::GameState::set_NextScene(Text(roles::kBattleSceneB));
    self->leavingScene = true;
    game::flow::LoadScene(roles::kLoadingScene);
}

// The list is cleared first, so that the rebuilt entries do not stand beside the old ones.
void Game_MenuScreenControllerB_ReloadItemList(Hub* self, const ZentuMethod*)
{
    self->ClearItemList();
    self->RefreshItemList(true);
}
