// Game.MenuPopupController: its state, start-up (the widgets found under the menu UI root, the pages
// hidden, the level texts) and the single draw's reveal; Game.MenuMessageLog.
#include "scripts/game/menus/ShopGridSupport.h"
#include "scripts/game/menus/NameFit.h"

using namespace game;
using namespace game::flow;
using namespace game::menus;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace menu_popup
{

using MenuPopup = Game::MenuPopupController;

// Game data: the hierarchy under the menu UI root.
constexpr const char* kShopWindowPath = "ShopWindow";
constexpr const char* kTabPanelPaths[5] = {"Tab0", "Tab1", "Tab2", "Tab3", "Tab4"};
constexpr const char* kConfirmPanelPath = "ConfirmPanel";
constexpr const char* kNoticePanelPath = "NoticePanel";
constexpr const char* kItemActionPanelPath = "ItemActionPanel";
constexpr const char* kMultiDrawPanelPath = "MultiDrawPanel";
constexpr const char* kSingleDrawPanelPath = "SingleDrawPanel";
constexpr const char* kItemDetailPanelPath = "ItemDetailPanel";
constexpr const char* kCountdownPath = "Countdown";
constexpr const char* kSecondCountdownPath = "CountdownA";
constexpr const char* kRewardCountPath = "RewardCount";
constexpr const char* kHintPath = "Hint";
constexpr const char* kMessagePath = "Message";
constexpr const char* kTabButtonPrefix = "TabButton";
constexpr const char* kRowPrefix = "Row";
constexpr const char* kQuantitySuffix = "Quantity";
constexpr const char* kPriceSuffix = "Price";
constexpr const char* kFreeGoldPath = "FreeGold";
constexpr const char* kLevelLabelPathA = "LevelLabelA";
constexpr const char* kLevelLabelPathB = "LevelLabelB";
constexpr const char* kFreeGoldFormat = "{0}";
constexpr const char* kDefaultHiddenSprite = "icon_dot";

// Localisation keys.
constexpr const char* kLevelKeyA = "shop.draw_level_a";
constexpr const char* kLevelKeyB = "shop.draw_level_b";
constexpr const char* kHiddenSlotKey = "shop.hidden_slot";
constexpr const char* kHiddenSlotKey2 = "shop.hidden_slot_sub";

// The static text fill: the labels it writes (paths under their parent) and their keys.
// The shop window: the gem page's caption and the five tab buttons' captions.
constexpr const char* kGemsCaptionPath = "Tab1/ScrollView/Caption";
constexpr const char* kTabCaptionPaths[5] = {"TabButton1/Label", "TabButton2/Label", "TabButton3/Label",
                                             "TabButton4/Label", "TabButton5/Label"};
constexpr const char* kGemsCaptionKey = "shopwin.gems_caption";
constexpr const char* kGoldKey = "shopwin.tab.gold"; // the gold tab's caption and tab 0's offer titles
constexpr const char* kGemsTabKey = "shopwin.tab.gems";
constexpr const char* kEnergyKey = "shopwin.tab.energy"; // the energy tab's caption and tab 2's offer titles
constexpr const char* kDrawTabKey = "shopwin.tab.draw";
constexpr const char* kPassTabKey = "shopwin.tab.pass";
// A dialog's two button captions: the first button's is shared by the confirmation and the sell question.
using shop_grid::kShopSellNoKey;
using shop_grid::kShopSellQuestionNoCaption;
using shop_grid::kShopSellQuestionYesCaption;
using shop_grid::kShopSellYesKey;
constexpr const char* kCancelKey = "shopwin.cancel";
// The pages' purchase buttons: "Buttons/Buy<n>" with their caption, title and (the free offers) note.
constexpr const char* kBuyPrefix = "Buttons/Buy";
constexpr const char* kTitleSuffix = "/Title";
constexpr const char* kPageCaptionPaths[4] = {"Buttons/Buy1/Label", "Buttons/Buy2/Label", "Buttons/Buy3/Label",
                                              "Buttons/Buy3/Note"};
constexpr const char* kBuyKey = "shop.page.buy";
constexpr const char* kFreeKey = "shop.page.free";
constexpr const char* kVideoNoteKey = "shop.page.video";
// Tab 3: the two draws' titles, their grade range, and the page's note.
constexpr const char* kSingleTitlePath = "SingleTitle";
constexpr const char* kMultiTitlePath = "MultiTitle";
constexpr const char* kSingleGradesPath = "SingleGrades";
constexpr const char* kMultiGradesPath = "MultiGrades";
constexpr const char* kDrawNotePath = "Note";
constexpr const char* kSingleTitleKey = "shop.draw.single_title";
constexpr const char* kMultiTitleKey = "shop.draw.multi_title";
constexpr const char* kGradesKey = "shop.draw.grades";
constexpr const char* kGradeSpanKey = "shop.draw.grade_span";
constexpr const char* kGradesJoiner = " (";
constexpr const char* kGradesClosing = ")";
constexpr const char* kDrawNoteKey = "shop.draw.note";
// Tab 2: the offers' titles and the countdown's caption.
constexpr const char* kFreePlayCaptionPath = "CountdownCaption";
constexpr const char* kFreePlayCaptionKey = "shopwin.free_play_left";
// Tab 4: its title, the ticket row's name, the rows' column captions, the note and the countdowns' heading.
constexpr const char* kPassPagePaths[6] = {"Title",        "Row3Name", "QuantityCaption",
                                           "PriceCaption", "Note",     "CountdownTitle"};
constexpr const char* kPassPageKeys[6] = {"shopwin.pass.title", "shopwin.pass.tickets", "shopwin.pass.quantity",
                                          "shopwin.pass.price", "shopwin.pass.note",    "shopwin.pass.time_left"};
constexpr const char* kRewardCountKey = "shopwin.reward_count";
// Under the menu UI root: the notice's buttons and title, the two passes' names on their rows and over
// their countdowns, the level-cap panel's and the sell question's buttons.
constexpr const char* kRootPaths[7] = {
    "NoticePanel/ShopButton/Label",    "NoticePanel/CloseButton/Label", "NoticePanel/Title",
    "ShopWindow/Tab4/Row1Name",        "ShopWindow/Tab4/Row2Name",      "ShopWindow/Tab4/CountdownACaption",
    "ShopWindow/Tab4/CountdownCaption"};
constexpr const char* kRootKeys[5] = {"shopwin.notice.shop", "shopwin.notice.close", "shopwin.notice.title",
                                      "shopwin.pass.double_exp", "shopwin.pass.unlimited_time"};
constexpr const char* kCapCloseCaptionPath = "ItemActionPanel/CloseButton/Label";
constexpr const char* kCapConfirmCaptionPath = "ItemActionPanel/Confirm/Label";
constexpr const char* kSellNoCaptionPath = "ShopWindow/SellQuestion/No/Label";
constexpr const char* kSellYesCaptionPath = "ShopWindow/SellQuestion/Yes/Label";
// The draw panels: the grid's name labels, the single draw's, and the close and again buttons both have.
constexpr const char* kSlotNameSuffix = "/Name";
constexpr const char* kDrawCloseCaptionPath = "CloseButton/Label";
constexpr const char* kDrawCloseKey = "shop.draw.close";
// Their "Draw again" buttons' captions (the single draw's button is a child of its holder "AgainButton").
constexpr const char* kGridAgainCaptionPath = "AgainButton/Label";
constexpr const char* kSingleAgainCaptionPath = "AgainButton/Button/Label";
constexpr const char* kDrawAgainKey = "shop.draw.again";
// The details panel's buttons and the browse buttons' caption.
constexpr const char* kDetailPaths[5] = {"Equip/Label", "Sell/Label", "Previous/Label", "Next/Label", "BrowseCaption"};
constexpr const char* kDetailKeys[5] = {"shop.detail.equip", "shop.detail.sell", "shop.detail.previous",
                                        "shop.detail.next", "shop.detail.browse"};
// Under the menu UI root: the grid's mark button, the loading indicator and the video ad's caption.
constexpr const char* kLastRootPaths[3] = {"ShopWindow/MultiDrawPanel/MarkButton/Message", "LoadingIndicator",
                                           "VideoAdOverlay/Caption"};
constexpr const char* kLastRootKeys[3] = {shop_grid::kShopMarkKey, "shop.loading", "shop.video.caption"};

// The reveal's parts under the draw panel, the side panel's child it hides and the menu scene's refresh.
constexpr const char* kSlotPath = "Slot";
constexpr const char* kSlotTitlePath = "Slot/Title";
constexpr const char* kSlotIconPath = "Slot/Icon";
constexpr const char* kSlotSubtitlePath = "Slot/Subtitle";
constexpr const char* kSlotMarkerPath = "Slot/Marker";
constexpr const char* kResultPath = "Result";
constexpr const char* kEndPathA = "CloseButton";
constexpr const char* kEndPathB = "AgainButton";
constexpr const char* kSideChildPath = "Buttons";
constexpr const char* kMenuSceneObject = "HubMenu";
constexpr const char* kGemsRefresh = "RefreshGems";
constexpr const char* kItemsRefresh = "RefreshItems";
constexpr const char* kItemListRefresh = "RefreshItemList";
constexpr const char* kRevealEase = "BackOut";
constexpr float kRevealStartScale = 0.2f;
constexpr float kRevealTweenTime = 1.2f;
constexpr float kRevealWait = 1.5f;
constexpr float kShownWait = 1.0f;

GameObject* ObjectAt(GameObject* parent, const char* path) { return ChildAt(parent, path); }

// The label at the path under the parent gets the text (a missing parent or label raises NullReferenceException).
void Write(GameObject* parent, const char* path, ManagedString* text) { SetLabelText(LabelAt(parent, path), text); }
void WriteKey(GameObject* parent, const char* path, const char* key) { Write(parent, path, Localized(key)); }
void WriteNumbered(GameObject* parent, int32_t number, const char* suffix, ManagedString* text)
{
    Write(parent, Numbered(kBuyPrefix, number, suffix).c_str(), text);
}

ManagedArray* IntArray(int32_t length) { return game::menus::NewArray(zentu::gen::kType_System_Int32, length); }

ManagedObject* BoxSingle(float value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &value);
}

ManagedString* FormatInt(const char* format, int32_t value)
{
    return Call_System_String_Format_String_Object(Text(format), BoxInt(value));
}

VornaEngine::Collider* ColliderOn(GameObject* holder)
{
    return Component<VornaEngine::Collider>(zentu::gen::NotNull(holder));
}

} // namespace menu_popup

using namespace menu_popup;

void Game_MenuPopupController_ctor(MenuPopup* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->currentTab = -1;
    self->quantityRowCount = 3;
    self->pendingPrice = -1;
    self->pendingAmount = -1;
    self->pendingRow = -1;
    self->selectedSlot = -1;
    self->slotItemIds = IntArray(0);
    self->slotRowIds = IntArray(0);
    self->filledSlots = New_System_Collections_ArrayList();
    self->countdownRefreshTimer = 1.0f;
    self->drawPriceSingle = 10;
    self->drawPriceMulti = 100;
    self->hiddenSlotText = Text("");
    self->hiddenSlotSprite = Text(kDefaultHiddenSprite);
    self->hiddenSlotText2 = Text("");
}

void Game_MenuPopupController_Awake(MenuPopup* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(self);
}

void Game_MenuPopupController_Start(MenuPopup* self, const ZentuMethod*)
{
    self->uiRoot = FindObject(kPopupRootName);
    self->shopWindow = ObjectAt(self->uiRoot, kShopWindowPath);
    self->tabPanel0 = ObjectAt(self->shopWindow, kTabPanelPaths[0]);
    self->tabPanel1 = ObjectAt(self->shopWindow, kTabPanelPaths[1]);
    self->tabPanel2 = ObjectAt(self->shopWindow, kTabPanelPaths[2]);
    self->tabPanel3 = ObjectAt(self->shopWindow, kTabPanelPaths[3]);
    self->tabPanel4 = ObjectAt(self->shopWindow, kTabPanelPaths[4]);
    self->confirmPanel = ObjectAt(self->shopWindow, kConfirmPanelPath);
    self->noticePanel = ObjectAt(self->uiRoot, kNoticePanelPath);
    self->itemActionPanel = ObjectAt(self->uiRoot, kItemActionPanelPath);
    self->multiDrawPanel = ObjectAt(self->shopWindow, kMultiDrawPanelPath);
    self->singleDrawPanel = ObjectAt(self->shopWindow, kSingleDrawPanelPath);
    self->itemDetailPanel = ObjectAt(self->shopWindow, kItemDetailPanelPath);

    SetShown(self->multiDrawPanel, false);
    SetShown(self->singleDrawPanel, false);
    SetShown(self->itemDetailPanel, false);

    self->countdownLabel0 = LabelAt(self->tabPanel2, kCountdownPath);
    self->countdownLabel1 = LabelAt(self->tabPanel4, kSecondCountdownPath);
    self->countdownLabel2 = LabelAt(self->tabPanel4, kCountdownPath);
    self->rewardCountLabel = LabelAt(self->tabPanel4, kRewardCountPath);

    self->hintObject = ObjectAt(self->itemDetailPanel, kHintPath);
    self->confirmMessageLabel = LabelAt(self->confirmPanel, kMessagePath);

    self->tabButtons = NewArray(zentu::gen::kType_Game_AtlasSprite, 5);
    for (int32_t i = 0; i < 5; ++i)
        At<Game::AtlasSprite*>(self->tabButtons, i) =
            SpriteOn(ObjectAt(self->shopWindow, Numbered(kTabButtonPrefix, i + 1).c_str()));

    const int32_t rows = self->quantityRowCount;
    self->quantities = IntArray(rows);
    self->quantityLabels = NewArray(zentu::gen::kType_Game_UILabel, rows);
    self->priceLabels = NewArray(zentu::gen::kType_Game_UILabel, rows);
    for (int32_t j = 0; j < rows; ++j)
        At<Game::UILabel*>(self->quantityLabels, j) =
            LabelAt(self->tabPanel4, Numbered(kRowPrefix, j + 1, kQuantitySuffix).c_str());
    for (int32_t j = 0; j < rows; ++j)
        At<Game::UILabel*>(self->priceLabels, j) =
            LabelAt(self->tabPanel4, Numbered(kRowPrefix, j + 1, kPriceSuffix).c_str());

    SetShown(self->shopWindow, false);
    SetShown(self->tabPanel0, false);
    SetShown(self->tabPanel1, false);
    SetShown(self->tabPanel2, false);
    SetShown(self->tabPanel3, false);
    SetShown(self->tabPanel4, false);
    SetShown(self->confirmPanel, false);

    self->FillLevelTexts();
    self->FillStaticTexts();
}

void Game_MenuPopupController_FillLevelTexts(MenuPopup* self, const ZentuMethod*)
{
    self->freeGoldAmount = Game::GameState::TierLimit() * 1000 + 2000;
    SetLabelText(LabelAt(self->tabPanel0, kFreeGoldPath), FormatInt(kFreeGoldFormat, self->freeGoldAmount));
    Game::PlayerStats* stats = Game::PlayerStats::Instance();
    const int32_t level = zentu::gen::NotNull(stats)->LevelFromExperience(Game::GameState::Experience());
    Game::LevelTable* table = zentu::gen::NotNull(Game::LevelTable::Instance());
    const int32_t value = table->GetRecord(level).value3;
    System::Int32 boxedValue{value};
    ManagedString* decimal = Call_System_Int32_ToString(&boxedValue);
    SetLabelText(
        LabelAt(self->tabPanel3, kLevelLabelPathA),
        Call_System_String_Format_String_Object(Localized(kLevelKeyA), zentu::gen::Upcast<ManagedObject>(decimal)));
    SetLabelText(
        LabelAt(self->tabPanel3, kLevelLabelPathB),
        Call_System_String_Format_String_Object(Localized(kLevelKeyB), zentu::gen::Upcast<ManagedObject>(decimal)));
}

// The localised texts of the shop's fixed labels, written once at start-up (and again when the language
// changes), in a fixed order; the draw slots' two hidden texts are kept for the draws. A missing label
// ends the fill there: the labels before it keep their new texts, the later ones their old.
void Game_MenuPopupController_FillStaticTexts(MenuPopup* self, const ZentuMethod*)
{
    // The shop window's captions.
    WriteKey(self->shopWindow, kGemsCaptionPath, kGemsCaptionKey);
    const char* tabKeys[5] = {kGoldKey, kGemsTabKey, kEnergyKey, kDrawTabKey, kPassTabKey};
    for (int32_t i = 0; i < 5; ++i)
        WriteKey(self->shopWindow, kTabCaptionPaths[i], tabKeys[i]);
    // The confirmation's buttons.
    WriteKey(self->confirmPanel, kShopSellQuestionNoCaption, kCancelKey);
    WriteKey(self->confirmPanel, kShopSellQuestionYesCaption, kShopSellYesKey);
    // Tab 0: the offers' titles, then their buttons.
    for (int32_t n = 1; n <= 3; ++n)
        WriteNumbered(self->tabPanel0, n, kTitleSuffix, Localized(kGoldKey));
    const char* pageKeys[4] = {kBuyKey, kBuyKey, kFreeKey, kVideoNoteKey};
    for (int32_t i = 0; i < 4; ++i)
        WriteKey(self->tabPanel0, kPageCaptionPaths[i], pageKeys[i]);
    // Tab 3: the draws' titles and grade range, their buttons, the note.
    WriteKey(self->tabPanel3, kSingleTitlePath, kSingleTitleKey);
    WriteKey(self->tabPanel3, kMultiTitlePath, kMultiTitleKey);
    ManagedString* grades =
        Concat({Localized(kGradesKey), Text(kGradesJoiner), Localized(kGradeSpanKey), Text(kGradesClosing)});
    Write(self->tabPanel3, kSingleGradesPath, grades);
    Write(self->tabPanel3, kMultiGradesPath, grades);
    for (int32_t i = 0; i < 2; ++i)
        WriteKey(self->tabPanel3, kPageCaptionPaths[i], kBuyKey);
    WriteKey(self->tabPanel3, kDrawNotePath, kDrawNoteKey);
    // Tab 2: the offers' titles and the countdown's caption, then the buttons as on tab 0.
    WriteNumbered(self->tabPanel2, 1, kTitleSuffix, Localized(kEnergyKey));
    WriteNumbered(self->tabPanel2, 2, kTitleSuffix, Localized(kEnergyKey));
    WriteKey(self->tabPanel2, kFreePlayCaptionPath, kFreePlayCaptionKey);
    WriteNumbered(self->tabPanel2, 3, kTitleSuffix, Localized(kEnergyKey));
    for (int32_t i = 0; i < 4; ++i)
        WriteKey(self->tabPanel2, kPageCaptionPaths[i], pageKeys[i]);
    // Tab 4: the rows' buy buttons, the page's captions, the reward count.
    for (int32_t i = 0; i < 3; ++i)
        WriteKey(self->tabPanel4, kPageCaptionPaths[i], kBuyKey);
    for (int32_t i = 0; i < 6; ++i)
        WriteKey(self->tabPanel4, kPassPagePaths[i], kPassPageKeys[i]);
    SetLabelText(self->rewardCountLabel,
                 Concat({Localized(kRewardCountKey), Decimal(Game::GameState::RewardType10Count())}));
    // Under the menu UI root.
    for (int32_t i = 0; i < 7; ++i)
        WriteKey(self->uiRoot, kRootPaths[i], kRootKeys[i < 5 ? i : i - 2]);
    WriteKey(self->uiRoot, kCapCloseCaptionPath, kShopSellNoKey);
    WriteKey(self->uiRoot, kCapConfirmCaptionPath, kShopSellYesKey);
    WriteKey(self->uiRoot, kSellNoCaptionPath, kShopSellNoKey);
    WriteKey(self->uiRoot, kSellYesCaptionPath, kShopSellYesKey);
    // The draw slots' hidden texts, shown by the slots until the draws reveal them.
    self->hiddenSlotText = Localized(kHiddenSlotKey);
    self->hiddenSlotText2 = Localized(kHiddenSlotKey2);
    for (int32_t n = 1; n <= 12; ++n)
        Write(self->multiDrawPanel, Numbered(shop_grid::kShopSlotPrefix, n, kSlotNameSuffix).c_str(),
              self->hiddenSlotText);
    Write(self->singleDrawPanel, kSlotTitlePath, self->hiddenSlotText);
    WriteKey(self->multiDrawPanel, kDrawCloseCaptionPath, kDrawCloseKey);
    WriteKey(self->singleDrawPanel, kDrawCloseCaptionPath, kDrawCloseKey);
    WriteKey(self->multiDrawPanel, kGridAgainCaptionPath, kDrawAgainKey);
    WriteKey(self->singleDrawPanel, kSingleAgainCaptionPath, kDrawAgainKey);
    // The details panel's captions, then the last captions under the menu UI root.
    for (int32_t i = 0; i < 5; ++i)
        WriteKey(self->itemDetailPanel, kDetailPaths[i], kDetailKeys[i]);
    for (int32_t i = 0; i < 3; ++i)
        WriteKey(self->uiRoot, kLastRootPaths[i], kLastRootKeys[i]);
}

// ---- the single draw's reveal ----

// The reveal's parts are looked up by path at each step (the iterator keeps no locals).
namespace
{
// The reveal's start: the panel shown with the slot hidden, the item drawn, owned and paid for, the slot's
// scale tween; false when another draw runs or the draw is refused (the panel closed again, the reason told).
bool BeginDrawnItemReveal(MenuPopup* self)
{
    // A draw started while another runs would pay twice for one reveal.
    if (self->drawRunning)
        return false;
    self->drawRunning = true;
    GameObject* panel = self->singleDrawPanel;
    SetShown(panel, true);
    Game::UILabel* title = LabelAt(panel, kSlotTitlePath);
    Game::AtlasSprite* icon = SpriteOn(ObjectAt(panel, kSlotIconPath));
    Game::UILabel* subtitle = LabelAt(panel, kSlotSubtitlePath);
    GameObject* button = ObjectAt(panel, kSlotPath);
    VornaEngine::Collider* buttonCollider = ColliderOn(button);
    // Looked up with the others, so a missing result object ends the reveal before anything changes.
    (void)ObjectAt(panel, kResultPath);
    GameObject* endA = ObjectAt(panel, kEndPathA);
    GameObject* endB = ObjectAt(panel, kEndPathB);
    Game::AtlasSprite* marker = SpriteOn(ObjectAt(panel, kSlotMarkerPath));

    SetShown(endA, false);
    SetShown(endB, false);
    buttonCollider->set_enabled(false);
    SetShown(marker->gameObject(), false);
    SetShown(ObjectAt(self->tabPanel3, kSideChildPath), false);

    SetLabelText(title, self->hiddenSlotText);
    SetWidgetColor(title, 1.0f, 1.0f, 1.0f, 1.0f);
    icon->set_spriteName(self->hiddenSlotSprite);
    SetLabelText(subtitle, self->hiddenSlotText2);
    SetWidgetColor(subtitle, 0.5f, 0.5f, 0.5f, 1.0f);
    auto* code = Component<Game::ButtonMessage>(button);
    zentu::gen::NotNull(code)->intArg1 = 0;

    shop_grid::SeedDrawFromSettings();
    const int32_t itemId = Game::RandomDropRoller::RollRewardItem();
    // Nothing is owned or paid unless both can be: the gems cover the price and the game state takes
    // the item; a refusal closes the panel again and tells why.
    Game::GameState* state = zentu::gen::NotNull(Game::GameState::Instance());
    ManagedArray* drawn = IntArray(1);
    At<int32_t>(drawn, 0) = itemId;
    const bool gemsShort = Game::GameState::Gems() < self->pendingPrice;
    if (gemsShort || !state->CanAddItems(drawn))
    {
        SetShown(panel, false);
        SetShown(ObjectAt(self->tabPanel3, kSideChildPath), true);
        self->drawRunning = false;
        SendNotice(Localized(gemsShort ? shop_grid::kShopGemsShortKey : shop_grid::kShopDrawRefusedKey));
        return false;
    }
    self->slotItemIds = drawn;
    self->slotRowIds = IntArray(1);
    At<int32_t>(self->slotRowIds, 0) = state->AddItem(itemId, false, 1);
    Game::GameState::set_Gems(Game::GameState::Gems() - self->pendingPrice);

    if (InScene(kHubScene))
    {
        SendTo(kMenuSceneObject, kGemsRefresh);
        SendTo(kMenuSceneObject, kItemsRefresh);
        SendTo(kMenuSceneObject, kItemListRefresh, BoxBool(true));
    }

    VornaEngine::Transform* buttonTransform = button->transform();
    buttonTransform->set_localScale(VornaEngine::Vector3{kRevealStartScale, kRevealStartScale, 1.0f});
    ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 10);
    At<ManagedObject*>(pairs, 0) = zentu::gen::Upcast<ManagedObject>(Text("x"));
    At<ManagedObject*>(pairs, 1) = BoxSingle(1.0f);
    At<ManagedObject*>(pairs, 2) = zentu::gen::Upcast<ManagedObject>(Text("y"));
    At<ManagedObject*>(pairs, 3) = BoxSingle(1.0f);
    At<ManagedObject*>(pairs, 4) = zentu::gen::Upcast<ManagedObject>(Text("islocal"));
    At<ManagedObject*>(pairs, 5) = BoxBool(true);
    At<ManagedObject*>(pairs, 6) = zentu::gen::Upcast<ManagedObject>(Text("easetype"));
    At<ManagedObject*>(pairs, 7) = zentu::gen::Upcast<ManagedObject>(Text(kRevealEase));
    At<ManagedObject*>(pairs, 8) = zentu::gen::Upcast<ManagedObject>(Text("time"));
    At<ManagedObject*>(pairs, 9) = BoxSingle(kRevealTweenTime);
    Call_Game_TweenDriver_ScaleTo_VornaEngine_GameObject_System_Collections_Hashtable(
        button, Game::TweenDriver::MakeTweenArgs(pairs));
    return true;
}
// The drawn item shown in the slot: its name, icon and grade in the grade's colour, the reveal sound.
void ShowDrawnItem(MenuPopup* self)
{
    GameObject* panel = self->singleDrawPanel;
    Game::UILabel* title = LabelAt(panel, kSlotTitlePath);
    Game::AtlasSprite* icon = SpriteOn(ObjectAt(panel, kSlotIconPath));
    Game::UILabel* subtitle = LabelAt(panel, kSlotSubtitlePath);
    Game::AtlasSprite* marker = SpriteOn(ObjectAt(panel, kSlotMarkerPath));
    SetShown(ObjectAt(panel, kResultPath), true);
    const int32_t itemId = At<int32_t>(self->slotItemIds, 0);
    Game::ItemRecord record = Game::ItemTable::Instance()->GetRecord(itemId);
    const VornaEngine::Color gradeColor = Game::PlayerStats::Instance()->GetItemGradeColor(itemId);
    game::menus::SetNameText(title, record.name);
    SetWidgetColor(title, gradeColor);
    icon->set_spriteName(record.icon);
    SetWidgetColor(subtitle, gradeColor);
    shop_grid::ShopShowGrade(subtitle, marker, record.grade);
    PlayEffect(kRevealSound);
    self->drawKind = 0;
}
// The reveal's end: the slot's button and the ends back, the result hidden, the draw page's buttons back.
void EndDrawnItemReveal(MenuPopup* self)
{
    GameObject* panel = self->singleDrawPanel;
    ColliderOn(ObjectAt(panel, kSlotPath))->set_enabled(true);
    SetShown(ObjectAt(panel, kEndPathA), true);
    SetShown(ObjectAt(panel, kEndPathB), true);
    SetShown(ObjectAt(panel, kResultPath), false);
    // The draw page's buttons, hidden while the reveal ran, come back: without them no draw could be
    // bought again for the rest of the run (the popup lives on over every scene).
    SetShown(ObjectAt(self->tabPanel3, kSideChildPath), true);
    self->drawRunning = false;
}

bool RevealDrawnItemStep(Game_MenuPopupController_U3CRevealDrawnItemU3Ec_Iterator_t* it)
{
    MenuPopup* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (!BeginDrawnItemReveal(self))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(kRevealWait));
    ShowDrawnItem(self);
    ZENTU_YIELD(Wait(kShownWait));
    EndDrawnItemReveal(self);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
} // namespace

bool Game_MenuPopupController_U3CRevealDrawnItemU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CRevealDrawnItemU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // A step that throws ends the reveal and releases the draws' guard with it (see the twelve-item draw).
    try
    {
        return RevealDrawnItemStep(it);
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        it->m_This->drawRunning = false;
        throw;
    }
}

// ---- Game.MenuMessageLog ----

void Game_MenuMessageLog_ctor(Game::MenuMessageLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->received = New_System_Collections_ArrayList();
}

void Game_MenuMessageLog_OpenPanel_Int32(Game::MenuMessageLog* self, int32_t panel_, const ZentuMethod*)
{
    self->received->Add(zentu::gen::Upcast<ManagedObject>(Text(Numbered("OpenPanel ", panel_))));
}

void Game_MenuMessageLog_RefreshItemList_Boolean(Game::MenuMessageLog* self, bool resetScroll_, const ZentuMethod*)
{
    self->received->Add(
        zentu::gen::Upcast<ManagedObject>(Text(resetScroll_ ? "RefreshItemList True" : "RefreshItemList False")));
}

void Game_MenuMessageLog_ShowToast_String(Game::MenuMessageLog* self, ManagedString* text_, const ZentuMethod*)
{
    self->received->Add(zentu::gen::Upcast<ManagedObject>(Concat({Text("ShowToast "), text_})));
}

// ---- Game.BehaviourDisabler ----

void Game_BehaviourDisabler_ctor(Game::BehaviourDisabler* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// At wake-up, so the listed behaviours never start.
void Game_BehaviourDisabler_Awake(Game::BehaviourDisabler* self, const ZentuMethod*) { self->DisableAll(); }

void Game_BehaviourDisabler_DisableAll(Game::BehaviourDisabler* self, const ZentuMethod*)
{
    for (ManagedArray* list : {self->behavioursA, self->behavioursB})
    {
        zentu::gen::NotNull(list);
        for (uint64_t i = 0; i < list->length; ++i)
            ElementsOf<VornaEngine::Behaviour*>(list)[i]->set_enabled(false);
    }
}
