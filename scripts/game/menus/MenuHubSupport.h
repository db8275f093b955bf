// What the hub menu's set-up, update and entrance bodies share: the names the controller finds in the menu
// scene (content/menus/hub-scene.txt holds them), its coroutines, tween keys and the offer windows.
#pragma once

#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/MenuScreenSupport.h"

namespace game::menu_hub
{

using namespace game::menu_screens;
using Hub = Game::MenuScreenControllerB;

// Scene roots found by name.
inline constexpr const char* kHubUiRootName = game::roles::kMenuUiRoot;
inline constexpr const char* kHubMenuCameraName = "MenuCamera";
inline constexpr const char* kHubSceneFlowName = game::roles::kSceneFlowObject;
inline constexpr const char* kHubPopupRootName = "MenuPopups";
// The tag of the windows that wait for the player (the hub's popups, the shop window, the offer wall).
inline constexpr const char* kHubPopupTag = "Popup";
inline constexpr const char* kHubOnlineControllerName = game::roles::kOnlineControllerObject;
inline constexpr const char* kHubTutorialObjectName = "MenuTutorial";

// Children of the menu root and its panels.
inline constexpr const char* kHubMenuRootChild = "MenuRoot";
inline constexpr const char* kHubTestPanelChild = "TestPanel";
inline constexpr const char* kHubCharacterPanelChild = "CharacterPanel";
inline constexpr const char* kHubInventoryPanelChild = "InventoryPanel";
inline constexpr const char* kHubSubPanelChild = "SubPanel";
inline constexpr const char* kHubSidePanelBChild = "SidePanelB";
inline constexpr const char* kHubSidePanelCChild = "SidePanelC";
inline constexpr const char* kHubContentChild = "Content";
inline constexpr const char* kHubMarkerChild = "Marker";
inline constexpr const char* kHubStagePanelChild = "StagePanel";
inline constexpr const char* kHubDialogChild = "Dialog";
inline constexpr const char* kHubLabelChild = game::roles::kCommonLabelChild;
inline constexpr const char* kHubInventoryLabelAChild = "CountLabel";
inline constexpr const char* kHubInventoryLabelBChild = "SellButton/Label";
inline constexpr const char* kHubInventoryGroupAChild = "SellGroup";
inline constexpr const char* kHubInventoryGroupBChild = "ListGroup";
inline constexpr const char* kHubInventoryGroupCChild = "TabGroup";
inline constexpr const char* kHubEquipmentPanelChild = "EquipmentPanel";
inline constexpr const char* kHubShopPanelChild = "ShopPanel";
inline constexpr const char* kHubSlotPrefix = "Slot";
inline constexpr const char* kHubTopBarChild = "TopBar";
inline constexpr const char* kHubTabChildren[4] = {"Tab1", "Tab2", "Tab3", "Tab4"};
inline constexpr const char* kHubStoryFrameChild = "StoryFrame";
inline constexpr const char* kHubStoryFigureChild = "StoryFigure";
inline constexpr const char* kHubStoryDialogPath = "Dialog";

// The entrance's and the story's coroutines, started and stopped by name.
inline constexpr const char* kHubPlainIntroCoroutine = "PlayMenuIntro";
inline constexpr const char* kHubStoryIntroCoroutine = "PlayStoryIntro";
inline constexpr const char* kHubStoryLineCoroutine = "ShowStoryLine";

// The character preview: its prefab, the animated child and its start state, the seven parts.
inline constexpr const char* kHubPreviewPrefab = game::roles::kCharacterPreviewPrefab;
inline constexpr const char* kHubPreviewAnimatedChild = game::roles::kBodySpriteChild;
inline constexpr const char* kHubPreviewStartState = "Walk";
inline constexpr const char* kHubPreviewParts[7] = {"Body/Torso",          "Body/Head",     "Body/ArmFront",
                                                    "Body/ArmBack",        "Body/LegFront", "Body/LegBack",
                                                    "Body/ArmFront/Weapon"};
inline constexpr int32_t kHubHiddenPartLayer = 8;

// The popups under the popup root.
inline constexpr const char* kHubItemDetailChild = "ItemDetail";
inline constexpr const char* kHubOptionsChild = "Options";
inline constexpr const char* kHubChallengeChild = "Challenge";
inline constexpr const char* kHubChallengeCostChild = "CostLabel";
inline constexpr const char* kHubItemDetailBodyChild = "Body";
inline constexpr const char* kHubToastChild = "Toast";
inline constexpr const char* kHubItemDetailExtraChild = "Extra";

// The shop's offer groups and their countdown labels.
inline constexpr const char* kHubTimedOffersChild = "TimedOffers";
inline constexpr const char* kHubDailyGroupChild = "Daily";
inline constexpr const char* kHubWeeklyGroupChild = "Weekly";
inline constexpr const char* kHubOfferCGroupChild = "OfferC";
inline constexpr const char* kHubOfferDGroupChild = "OfferD";
inline constexpr const char* kHubOfferEGroupChild = "OfferE";
inline constexpr const char* kHubPopupCountdownChild = "Countdown";
inline constexpr const char* kHubDailyCountdownPath = "Daily/Countdown";
inline constexpr const char* kHubWeeklyCountdownPath = "Weekly/Countdown";
inline constexpr const char* kHubOfferCCountdownPath = "OfferC/Countdown";
inline constexpr const char* kHubOfferDCountdownPath = "OfferD/Countdown";
inline constexpr const char* kHubOfferECountdownPath = "OfferE/Countdown";

// The tween keys and the ease of the menu's slides.
inline constexpr const char* kHubKeyX = game::roles::kTweenXKey;
inline constexpr const char* kHubKeyY = game::roles::kTweenYKey;
inline constexpr const char* kHubKeyLocal = game::roles::kTweenLocalKey;
inline constexpr const char* kHubKeyEase = game::roles::kTweenEaseKey;
inline constexpr const char* kHubKeyTime = game::roles::kTweenTimeKey;
inline constexpr const char* kHubSlideEase = game::roles::kSlideEase;

inline ManagedObject* HubKey(const char* text) { return zentu::gen::Upcast<ManagedObject>(Text(text)); }
// Moves the object along one axis of its local position over `seconds` with the menu's ease.
inline void HubSlide(GameObject* target, const char* axisKey, float to, float seconds)
{
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target, TweenArgs({HubKey(axisKey), BoxFloat(to), HubKey(kHubKeyLocal), BoxBool(true), HubKey(kHubKeyEase),
                           HubKey(kHubSlideEase), HubKey(kHubKeyTime), BoxFloat(seconds)}));
}
inline void HubSetLocalPosition(GameObject* holder, float x, float y, float z)
{
    TransformOf(holder)->set_localPosition(VornaEngine::Vector3{x, y, z});
}
// The alpha of the `Panel` on the object (a missing panel raises NullReferenceException).
inline void HubSetPanelAlpha(GameObject* holder, float alpha)
{
    auto* panel = ComponentOn<Game::RectBase>(holder, zentu::gen::kType_Game_Panel);
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(panel), alpha);
}
// Switches the UI event camera on the menu's camera object on or off.
inline void HubSetMenuInput(Hub* self, bool enabled)
{
    auto* camera = ComponentOn<VornaEngine::Behaviour>(self->auxCameraObject, zentu::gen::kType_Game_UICamera);
    camera->set_enabled(enabled);
}

// Whether a window stands over the hub: a shown child of the hub's popup root (its notice aside), a shown object
// of the popup tag (the shop window's, the offer wall's), the inventory, the scene flow's quit and pause
// questions, or one of the online menu's windows.
bool HubWindowOpen(Hub* self);

} // namespace game::menu_hub
