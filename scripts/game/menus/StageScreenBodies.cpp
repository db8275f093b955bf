// MenuScreenControllerC, the stage screen's controller: its initial values and the start-up that finds the
// screen's widgets, collapses the tier list, fills the stage worlds and sets the tiers from the game state.
#include <array>

#include "scripts/game/menus/StageScreenSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menu_screens;
using namespace game::stage_screen;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace stage_screen_start
{

// Game data: the objects the screen finds by name, the children of its panels and the tier names' keys.
constexpr const char* kUiRootName = roles::kStageScreenUiRoot;
constexpr const char* kItemScreenName = "ItemScreen";
constexpr const char* kWebClientName = "WebClient";
constexpr const char* kWebClientRequest = "StartRefreshSequence";
// The scene flow's indicator the screen switches off once it stands.
constexpr const char* kBusyIndicatorMessage = "SetExtraPanelAVisible";
constexpr const char* kStageMapPath = "StageMap";
constexpr const char* kReadyPanelPath = "ReadyPanel";
constexpr const char* kInfoPopupPath = "InfoPopup";
constexpr const char* kItemListPath = "ItemList";
constexpr const char* kItemDetailPath = "ItemDetail";
constexpr const char* kSkillHintPath = "SkillHint";
constexpr const char* kSellConfirmPath = "SellConfirm";
constexpr const char* kTierLabelPath = "TierLabel";
constexpr const char* kTierBlockerPath = "TierBlocker";
constexpr std::array<const char*, 5> kTierButtonPaths = {"Tier1", "Tier2", "Tier3", "Tier4", "Tier5"};
constexpr const char* kReadyEnergyPath = "Energy";
constexpr const char* kReadyRewardCountPath = "RewardCount";
constexpr std::array<const char*, 3> kReadyItemPaths = {"ReadyItem1", "ReadyItem2", "ReadyItem3"};
constexpr std::array<const char*, 3> kExpiryPaths = {"Expiry1", "Expiry2", "Expiry3"};
constexpr const char* kFreePlayStatePath = "FreePlayState";
constexpr const char* kWorldTitlePath = "WorldTitle";
constexpr std::array<const char*, 3> kHintLinePaths = {"Line1", "Line2", "Line3"};
constexpr std::array<const char*, kWorldCount> kStageButtonPrefixes = {
    "World01/Stage", "World02/Stage", "World03/Stage", "World04/Stage", "World05/Stage",
    "World06/Stage", "World07/Stage", "World08/Stage", "World09/Stage", "World10/Stage"};
constexpr std::array<const char*, kWorldCount> kWorldPagePaths = {
    "World01", "World02", "World03", "World04", "World05", "World06", "World07", "World08", "World09", "World10"};
// The first ready item's row of the list-label table; the others follow.
constexpr int32_t kFirstReadyItemRow = 101;
// Stage ids start here: no unlocked stage yet still opens the first.
constexpr int32_t kFirstStage = 101;
constexpr float kLockedTierAlpha = 0.2f;

void SetCollider(GameObject* holder, bool enabled)
{
    auto* collider = Component<VornaEngine::Collider>(zentu::gen::NotNull(holder));
    collider->set_enabled(enabled);
}
void SetAlpha(Game::UILabel* label, float alpha)
{
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(label), alpha);
}

std::array<GameObject**, 5> TierButtons(StageScreen* self)
{
    return {&self->tierButton1, &self->tierButton2, &self->tierButton3, &self->tierButton4, &self->tierButton5};
}
// managed-reference-scan: allowed (addresses of the screen's own fields, on the stack while the caller holds the screen)
std::array<VornaEngine::Vector3*, 5> TierHomes(StageScreen* self)
{
    return {&self->tierButton1Home, &self->tierButton2Home, &self->tierButton3Home, &self->tierButton4Home,
            &self->tierButton5Home};
}

// Tier buttons 2 .. 5 by the tier limit: available ones opaque and touchable, locked ones faint and not.
// Every alpha first, then every collider; a limit outside 1..5 leaves the buttons as the scene has them.
void ApplyTierLimit(StageScreen* self)
{
    const int32_t limit = Game::GameState::TierLimit();
    if (limit < 1 || limit > kTierCount)
        return;
    std::array<GameObject**, 5> buttons = TierButtons(self);
    for (int32_t k = 2; k <= kTierCount; ++k)
        SetAlpha(LabelAt(*buttons[k - 1], roles::kCommonLabelChild), k <= limit ? 1.0f : kLockedTierAlpha);
    for (int32_t k = 2; k <= kTierCount; ++k)
        SetCollider(*buttons[k - 1], k <= limit);
}

// The saved tier's name on the tier label and its index; a tier outside 1..5 changes neither.
void ApplySavedTier(StageScreen* self)
{
    const int32_t tier = Game::GameState::StageTier();
    if (tier < 1 || tier > kTierCount)
        return;
    game::SetLabelText(self->tierLabel, Localized(Text(kTierNameKeys[tier - 1])));
    Statics_Game_MenuScreenControllerC()->selectedTierIndex = tier - 1;
}

} // namespace stage_screen_start

using namespace stage_screen_start;

void Game_MenuScreenControllerC_ctor(StageScreen* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->stageWorlds = New_System_Collections_ArrayList();
    for (ManagedArray** world : WorldArrays(self))
        *world = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, kButtonsPerWorld);
    self->readyItemCount = kReadyItemCount;
    self->listEntries = game::NewArray(zentu::gen::kType_VornaEngine_GameObject, 0);
    self->refreshTimer = 1.0f;
    self->selectedEquippedText = game::Text("");
}

void Game_MenuScreenControllerC_Start(StageScreen* self, const ZentuMethod*)
{
    // The screen's panels, the scene flow and the item screen.
    self->screenRoot = FindObject(kUiRootName);
    self->stageMapPanel = ChildAt(self->screenRoot, kStageMapPath);
    self->readyPanel = ChildAt(self->screenRoot, kReadyPanelPath);
    self->sceneFlowObject = FindObject(kSceneFlowObjectName);
    GameObject* itemScreen = FindObject(kItemScreenName);
    self->itemListPanel = ChildAt(itemScreen, kItemListPath);
    self->itemDetailPanel = ChildAt(itemScreen, kItemDetailPath);
    self->skillHint = ChildAt(self->itemDetailPanel, kSkillHintPath);
    self->itemExtraPanel = ChildAt(itemScreen, kSellConfirmPath);

    // The tier list's parts.
    self->tierLabelHome = LocalPosition(ChildAt(self->stageMapPanel, kTierLabelPath));
    std::array<GameObject**, 5> tierButtons = TierButtons(self);
    for (int32_t k = 0; k < kTierCount; ++k)
        *tierButtons[k] = ChildAt(self->stageMapPanel, kTierButtonPaths[k]);
    self->infoPopup = ChildAt(self->screenRoot, kInfoPopupPath);
    self->tierBlocker = ChildAt(self->stageMapPanel, kTierBlockerPath);
    SetShown(self->tierBlocker, false);

    // The labels of the ready panel, the world title and the skill hint's lines.
    self->energyLabel = LabelAt(self->readyPanel, kReadyEnergyPath);
    self->rewardCountLabel = LabelAt(self->readyPanel, kReadyRewardCountPath);
    self->readyItemLabels = game::NewArray(zentu::gen::kType_Game_UILabel, self->readyItemCount);
    for (int32_t i = 0; i < kReadyItemCount; ++i)
        At<Game::UILabel*>(self->readyItemLabels, i) = LabelAt(self->readyPanel, kReadyItemPaths[i]);
    self->expiryLabel1 = LabelAt(self->readyPanel, kExpiryPaths[0]);
    self->expiryLabel2 = LabelAt(self->readyPanel, kExpiryPaths[1]);
    self->expiryLabel3 = LabelAt(self->readyPanel, kExpiryPaths[2]);
    self->freePlayStateLabel = LabelAt(self->readyPanel, kFreePlayStatePath);
    self->worldLabel = LabelAt(self->stageMapPanel, kWorldTitlePath);
    self->hintLabel1 = LabelAt(self->skillHint, kHintLinePaths[0]);
    self->hintLabel2 = LabelAt(self->skillHint, kHintLinePaths[1]);
    self->hintLabel3 = LabelAt(self->skillHint, kHintLinePaths[2]);

    // The ready items' names.
    Game::ListLabelTable* readyItems = Game::ListLabelTable::Instance();
    for (int32_t i = 0; i < self->readyItemCount; ++i)
    {
        Game::ListLabelRecord record = readyItems->GetRecord(kFirstReadyItemRow + i);
        game::SetLabelText(At<Game::UILabel*>(self->readyItemLabels, i), Localized(record.labelKey));
    }

    // The tier list starts folded onto the tier label.
    // managed-reference-scan: allowed (addresses of the screen's own fields, on the stack while the caller holds the screen)
    std::array<VornaEngine::Vector3*, 5> homes = TierHomes(self);
    for (int32_t k = 0; k < kTierCount; ++k)
        *homes[k] = LocalPosition(*tierButtons[k]);
    for (int32_t k = 0; k < kTierCount; ++k)
        SetLocalPosition(*tierButtons[k], self->tierLabelHome);

    // The stage buttons, button by button across the worlds, then the worlds in order; every page hidden.
    // managed-reference-scan: allowed (addresses of the screen's own fields, on the stack while the caller holds the screen)
    std::array<ManagedArray**, kWorldCount> worlds = WorldArrays(self);
    for (int32_t j = 0; j < kButtonsPerWorld; ++j)
        for (int32_t w = 0; w < kWorldCount; ++w)
            At<GameObject*>(*worlds[w], j) =
                ChildAt(self->stageMapPanel, Numbered(kStageButtonPrefixes[w], j + 1).c_str());
    for (ManagedArray** world : worlds)
        Call_System_Collections_ArrayList_Add_Object(self->stageWorlds,
                                                     zentu::gen::Upcast<zentu::vm::ManagedObject>(*world));
    for (const char* page : kWorldPagePaths)
        SetShown(ChildAt(self->stageMapPanel, page), false);

    self->unlockedStage = Game::GameState::UnlockedStage();
    self->FindTimerButtons();
    if (self->unlockedStage <= kFirstStage - 1)
        self->unlockedStage = kFirstStage;

    SetShown(self->stageMapPanel, true);
    SetShown(self->readyPanel, false);
    self->ShowStartWorld();
    self->tierLabel = LabelAt(self->stageMapPanel, kTierLabelPath);
    ApplyTierLimit(self);
    ApplySavedTier(self);

    self->ResetStageButtons();
    self->AddEnemyMarkers();
    self->RefreshStageButtons();
    self->LocalizeLabels();

    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kBusyIndicatorMessage), BoxBool(false));
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(FindObject(kWebClientName)),
                                                   Text(kWebClientRequest));
}
