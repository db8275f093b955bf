// MenuScreenControllerB's construction and set-up: the start finds the menu scene's roots, panels and popups,
// builds the character preview, places the panels where the entrance starts them, switches touch input off,
// counts the visit, clears the per-visit flags, makes the first refreshes and starts the entrance (the plain
// one, or the story one while a stage is suggested in the first tier).
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_set_up
{

// Game data: the test panel, the options hint with its preference key, the mode marker's parts and the
// message that tells the scene flow the mode, the online controller's start-of-menu message, the
// localisation keys of the sell label and hint and the options popup's version caption, and the options
// popup's parts shown and hidden at the end.
constexpr const char* kHubOptionsHintChild = "Hint";
constexpr const char* kHubOptionsHintKey = "menu.OptionsHintSeen";
constexpr const char* kHubModeSpriteChild = "ModeSprite";
constexpr const char* kHubModeLabelChild = "ModeLabel";
constexpr const char* kHubModeMarkerChild = "ModeMarker";
constexpr const char* kHubModeMessage = "SetExtraPanelBVisible";
constexpr const char* kHubMenuStartMessage = "OnMenuStart";
constexpr const char* kHubSellLabelKey = "menu.inventory.sell_items";
constexpr const char* kHubSellHintKey = "menu.inventory.sellhint";
constexpr const char* kHubOptionsHiddenChild = "LinkPanel";
constexpr const char* kHubOptionsShownChild = "SoundPanel";
constexpr const char* kHubOptionsCaptionChild = "VersionLabel";
constexpr const char* kHubOptionsCaptionKey = "menu.options.version";
constexpr const char* kHubPopupNames[] = {
    "PopupC", "PopupD", "PopupE", "PopupF",   "DailyOffer", "WeeklyOffer",     "CodeEntry",       "SetBonus",
    "OfferD", "OfferC", "OfferE", "SetIntro", "PopupG",     "TransferTargets", "TransferPreview", "TransferResult"};

zentu::vm::ManagedArray* HubNewObjects(int32_t length)
{
    return NewArray(zentu::gen::kType_VornaEngine_GameObject, length);
}
GameObject*& HubObjectAt(zentu::vm::ManagedArray* array, int32_t index) { return At<GameObject*>(array, index); }
Game::UILabel* HubLabelAt(GameObject* parent, const char* path) { return LabelOn(ChildAt(parent, path)); }
void HubSetTint(void* widget, float r, float g, float b)
{
    game::Cast<Game::Widget>(zentu::gen::NotNull(widget))->set_color(VornaEngine::Color{r, g, b, 1.0f});
}
void HubSendWithArgument(GameObject* receiver, const char* message, ManagedObject* argument)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(
        zentu::gen::NotNull(receiver), Text(message), argument, 0 /* the receiver is required */);
}

// Step 24: the preview's sprite renderers (inactive ones too): the pure white ones are listed for the tint
// the equipment gives, layer-8 parts are hidden; in the finished mode-1 state the figure is greyed instead.
void HubTintPreview(Hub* self)
{
    zentu::vm::ManagedArray* renderers =
        zentu::gen::NotNull(self->characterPreview)
            ->GetComponentsInternal(TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, true,
                                    false);
    const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(renderers)));
    const VornaEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    auto rendererAt = [&](int32_t i) { return At<VornaEngine::SpriteRenderer*>(renderers, i); };
    auto isWhite = [&](VornaEngine::SpriteRenderer* renderer)
    { return Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(renderer->color(), white); };
    int32_t whites = 0;
    for (int32_t i = 0; i < count; ++i)
        whites += isWhite(rendererAt(i)) ? 1 : 0;
    zentu::vm::ManagedArray* listed = NewArray(zentu::gen::kType_VornaEngine_SpriteRenderer, whites);
    self->previewTintRenderers = reinterpret_cast<decltype(self->previewTintRenderers)>(listed);
    const bool finishedModeOne = Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1;
    int32_t next = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        VornaEngine::SpriteRenderer* renderer = rendererAt(i);
        const bool onHiddenLayer = GameObjectOf(renderer)->layer() == kHubHiddenPartLayer;
        if (finishedModeOne)
        {
            if (isWhite(renderer))
                renderer->set_color(VornaEngine::Color{1.0f, 1.0f, 1.0f, 0.5f});
            else if (onHiddenLayer)
                renderer->set_enabled(false);
            else
                renderer->set_color(VornaEngine::Color{0.35f, 0.4f, 0.4f, 1.0f});
            continue;
        }
        if (isWhite(renderer))
            At<VornaEngine::SpriteRenderer*>(listed, next++) = renderer;
        if (onHiddenLayer)
            renderer->set_enabled(false);
    }
}

} // namespace menu_set_up

using namespace menu_set_up;

void Game_MenuScreenControllerB_ctor(Hub* self, const ZentuMethod*)
{
    const int32_t itemLimit = Statics_Game_GameState()->ItemLimit;
    self->transferTargetEntries = reinterpret_cast<decltype(self->transferTargetEntries)>(HubNewObjects(itemLimit));
    self->itemListEntries = reinterpret_cast<decltype(self->itemListEntries)>(HubNewObjects(itemLimit));
    self->equipmentSlots =
        reinterpret_cast<decltype(self->equipmentSlots)>(HubNewObjects(Statics_Game_GameState()->EquipmentSlotCount));
    self->inventoryTabs = reinterpret_cast<decltype(self->inventoryTabs)>(HubNewObjects(4));
    self->inventoryTabCount = 4;
    self->transferTargetMark = Text("");
    self->playerNameText = Text("");
    self->selectedItemMark = Text("");
    self->statResetValues = New_System_Collections_ArrayList();
    self->itemListColumns = New_System_Collections_ArrayList();
    self->itemListBufferA = New_System_Collections_ArrayList();
    self->itemListBufferB = New_System_Collections_ArrayList();
    self->eventTestCounter = -1;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_MenuScreenControllerB_Start(Hub* self, const ZentuMethod*)
{
    // 1-8: the roots and the main panels.
    self->uiRoot = VornaEngine::GameObject::Find(Text(kHubUiRootName));
    self->auxCameraObject = VornaEngine::GameObject::Find(Text(kHubMenuCameraName));
    self->sceneFlowObject = VornaEngine::GameObject::Find(Text(kHubSceneFlowName));
    self->menuRoot = ChildAt(self->uiRoot, kHubMenuRootChild);
    if (Statics_Game_GameState()->TestMode)
        SetShown(ChildAt(self->menuRoot, kHubTestPanelChild), true);
    self->characterPanel = ChildAt(self->menuRoot, kHubCharacterPanelChild);
    self->inventoryPanel = ChildAt(self->menuRoot, kHubInventoryPanelChild);
    // The back key's third sub-panel: the open inventory closes once no popup stands over it.
    self->subPanelC = self->inventoryPanel;
    self->characterSubPanel = ChildAt(self->characterPanel, kHubSubPanelChild);
    self->sidePanelB = ChildAt(self->characterSubPanel, kHubSidePanelBChild);
    self->sidePanelC = ChildAt(self->characterSubPanel, kHubSidePanelCChild);
    HubSetPanelAlpha(self->sidePanelB, 0.0f);
    HubSetPanelAlpha(self->sidePanelC, 0.0f);
    self->sidePanelCContent = Component<Game::Panel>(ChildAt(self->sidePanelC, kHubContentChild));
    CallVirtual_Game_RectBase_set_alpha_Single(
        zentu::gen::Upcast<Game::RectBase>(zentu::gen::NotNull(self->sidePanelCContent)), 0.0f);
    self->characterSubPanelMarker = ChildAt(self->characterSubPanel, kHubMarkerChild);
    self->stagePanel = ChildAt(self->menuRoot, kHubStagePanelChild);
    self->storyDialog = ChildAt(self->stagePanel, kHubDialogChild);
    self->storyDialogLabel = HubLabelAt(self->storyDialog, kHubLabelChild);
    self->inventoryLabelA = HubLabelAt(self->inventoryPanel, kHubInventoryLabelAChild);
    self->inventoryLabelB = HubLabelAt(self->inventoryPanel, kHubInventoryLabelBChild);
    game::SetLabelText(self->inventoryLabelB, Localized(kHubSellLabelKey));
    self->inventoryGroupC = ChildAt(self->inventoryPanel, kHubInventoryGroupCChild);
    self->inventoryGroupA = ChildAt(self->inventoryPanel, kHubInventoryGroupAChild);
    game::SetLabelText(HubLabelAt(self->inventoryGroupA, kHubLabelChild), Localized(kHubSellHintKey));
    SetShown(self->inventoryGroupA, false);
    self->inventoryGroupB = ChildAt(self->inventoryPanel, kHubInventoryGroupBChild);
    self->equipmentPanel = ChildAt(self->menuRoot, kHubEquipmentPanelChild);
    self->shopPanel = ChildAt(self->menuRoot, kHubShopPanelChild);

    // 9: the equipment slots "Slot1" ... by the game state's count (more than the array holds: index error).
    for (int32_t k = 0; k < Statics_Game_GameState()->EquipmentSlotCount; ++k)
    {
        GameObject* slot = ChildAt(self->equipmentPanel, (std::string(kHubSlotPrefix) + std::to_string(k + 1)).c_str());
        HubObjectAt(reinterpret_cast<zentu::vm::ManagedArray*>(self->equipmentSlots), k) = slot;
    }
    // 10-12: the top bar, the overlay, the preview and the inventory tabs.
    self->topBar = ChildAt(self->menuRoot, kHubTopBarChild);
    self->characterPanelOverlay = ChildAt(self->characterPanel, kHubDialogChild);
    auto* prefab =
        zentu::gen::Upcast<VornaEngine::Object>(Call_VornaEngine_Resources_Load_String(Text(kHubPreviewPrefab)));
    self->characterPreview =
        prefab == nullptr
            ? nullptr
            : IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab));
    self->characterAnimator =
        Component<VornaEngine::Animator>(ChildAt(self->characterPreview, kHubPreviewAnimatedChild));
    GameObject** parts[7] = {&self->previewPart1, &self->previewPart2, &self->previewPart3, &self->previewPart4,
                             &self->previewPart5, &self->previewPart6, &self->previewPart7};
    for (int i = 0; i < 7; ++i)
        *parts[i] = ChildAt(self->characterPreview, kHubPreviewParts[i]);
    for (int32_t i = 0; i < 4; ++i)
        HubObjectAt(reinterpret_cast<zentu::vm::ManagedArray*>(self->inventoryTabs), i) =
            ChildAt(self->inventoryPanel, kHubTabChildren[i]);

    // 13: the popups, in their lookup order.
    self->popupRoot = VornaEngine::GameObject::Find(Text(kHubPopupRootName));
    self->itemDetailPanel = ChildAt(self->popupRoot, kHubItemDetailChild);
    self->optionsPopup = ChildAt(self->popupRoot, kHubOptionsChild);
    self->challengePopup = ChildAt(self->popupRoot, kHubChallengeChild);
    self->challengeCostLabel = HubLabelAt(self->challengePopup, kHubChallengeCostChild);
    self->itemDetailBody = ChildAt(self->itemDetailPanel, kHubItemDetailBodyChild);
    self->toastObject = ChildAt(self->popupRoot, kHubToastChild);
    self->itemDetailExtra = ChildAt(self->itemDetailPanel, kHubItemDetailExtraChild);
    GameObject** popups[] = {&self->popupC,
                             &self->popupD,
                             &self->popupE,
                             &self->popupF,
                             &self->dailyOfferPopup,
                             &self->weeklyOfferPopup,
                             &self->codeEntryPopup,
                             &self->setBonusPopup,
                             &self->offerDPopup,
                             &self->offerCPopup,
                             &self->offerEPopup,
                             &self->setIntroPopup,
                             &self->popupG,
                             &self->transferTargetPopup,
                             &self->transferPreviewPopup,
                             &self->transferResultPopup};
    for (size_t i = 0; i < std::size(popups); ++i)
        *popups[i] = ChildAt(self->popupRoot, kHubPopupNames[i]);

    // 14-15: the shop's offer groups (daily and weekly hidden until the offer checks) and the side panel.
    self->timedOffersGroup = ChildAt(self->shopPanel, kHubTimedOffersChild);
    self->dailyOfferGroup = ChildAt(self->timedOffersGroup, kHubDailyGroupChild);
    self->weeklyOfferGroup = ChildAt(self->timedOffersGroup, kHubWeeklyGroupChild);
    SetShown(self->dailyOfferGroup, false);
    SetShown(self->weeklyOfferGroup, false);
    self->offerGroupC = ChildAt(self->timedOffersGroup, kHubOfferCGroupChild);
    self->offerGroupD = ChildAt(self->timedOffersGroup, kHubOfferDGroupChild);
    self->offerGroupE = ChildAt(self->timedOffersGroup, kHubOfferEGroupChild);
    self->sidePanelA = ChildAt(self->itemDetailBody, "SidePanel");
    self->sidePanelAChildA = ChildAt(self->sidePanelA, "PartA");
    self->sidePanelAChildB = ChildAt(self->sidePanelA, "PartB");

    // 16: the hero kind, logged.
    ManagedString* heroKindKey = Statics_Game_GameState()->HeroKindKey;
    self->savedHeroKind = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(heroKindKey, 0);
    Log(Concat({Text("MenuScreen: hero kind "),
                Text(self->savedHeroKind == 1   ? "Charge"
                     : self->savedHeroKind == 0 ? "Instant"
                                                : std::to_string(self->savedHeroKind).c_str())}));

    // 17-18: the character panel and its preview.
    SetShown(self->characterPanel, true);
    Call_VornaEngine_Animator_Play_String(zentu::gen::NotNull(self->characterAnimator), Text(kHubPreviewStartState));
    SetShown(self->popupC, false);
    Transform* previewTransform = TransformOf(self->characterPreview);
    previewTransform->set_parent(TransformOf(self->characterPanel));
    previewTransform->set_localPosition(VornaEngine::Vector3{-347.0f, 2.5f, 0.0f});
    previewTransform->set_localScale(VornaEngine::Vector3{6.4f, 6.4f, 1.0f});

    // 19-21: the mode marker, red in mode 1 and grey in mode 0, and the options hint.
    self->modeIndicatorSprite = Component<Game::AtlasSprite>(ChildAt(self->shopPanel, kHubModeSpriteChild));
    self->modeIndicatorLabel = HubLabelAt(self->shopPanel, kHubModeLabelChild);
    GameObject* modeMarker = ChildAt(self->shopPanel, kHubModeMarkerChild);
    if (Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kHubOptionsHintKey), 0) == 1)
        SetShown(ChildAt(self->optionsPopup, kHubOptionsHintChild), false);
    const bool modeOne = Game::GameState::ModeSlot() == 1;
    const float shade = modeOne ? 1.0f : 0.5f;
    HubSetTint(self->modeIndicatorSprite, shade, modeOne ? 0.0f : 0.5f, modeOne ? 0.0f : 0.5f);
    HubSetTint(self->modeIndicatorLabel, shade, modeOne ? 0.0f : 0.5f, modeOne ? 0.0f : 0.5f);
    SetShown(modeMarker, modeOne);
    HubSendWithArgument(self->sceneFlowObject, kHubModeMessage, BoxBool(modeOne));

    // 22-23: the later features' set-ups, then the panels' start places.
    self->FindStatResetObjects();
    self->SetUpEventPanel();
    self->SetUpTimedBanner();
    self->SetUpInbox();
    HubSetLocalPosition(self->characterPanel, -800.0f, 0.0f, 0.0f);
    SetShown(self->inventoryPanel, false);
    HubSetLocalPosition(self->stagePanel, 1000.0f, 0.0f, 0.0f);
    SetShown(self->stagePanel, true);
    SetShown(self->equipmentPanel, false);
    SetShown(self->shopPanel, false);

    // 24-25: the preview's tint, the top bar transparent and no touch input until the entrance.
    HubTintPreview(self);
    HubSetPanelAlpha(self->topBar, 0.0f);
    HubSetMenuInput(self, false);

    // 26-29: the level captions, the visit count, the per-visit flags, the texts and the lists.
    self->RefreshLevelDisplay();
    self->RefreshCycleLabel();
    Game::GameState::set_IntA(Game::GameState::IntA() + 1);
    Game::GameState::set_FlagA(false);
    Game::GameState::set_FlagB(false);
    Game::GameState::set_FlagC(false);
    self->ApplyLanguage();
    self->RefreshItemList(true);
    self->RefreshEquippedSlots();

    // 30: the entrance: the story one while a stage is suggested and the player is in the first tier.
    self->suggestedStage = Game::StageProgressChecks::FindStageForModeValueA();
    const bool story = self->suggestedStage >= 1 && Game::GameState::TierLimit() == 1;
    StartCoroutineNamed(self, story ? kHubStoryIntroCoroutine : kHubPlainIntroCoroutine);

    // 31-33: the stage caption, the offers, the online controller's start and the link rewards.
    self->RefreshStageCaption();
    self->CheckDailyOffer();
    GameObject* online = VornaEngine::GameObject::Find(Text(kHubOnlineControllerName));
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(online), Text(kHubMenuStartMessage));
    self->SetUpLinkRewardButtons();

    // 35: the options popup's parts.
    SetShown(ChildAt(self->optionsPopup, kHubOptionsHiddenChild), false);
    SetShown(ChildAt(self->optionsPopup, kHubOptionsShownChild), true);
    game::SetLabelText(HubLabelAt(self->optionsPopup, kHubOptionsCaptionChild), Localized(kHubOptionsCaptionKey));
}
