// MenuScreenControllerB's captions: FindCaptionLabels looks every fixed caption of the menu up once, by
// child path under its panel, with the stat panel's labels and the features' own labels; ApplyLanguage
// writes their texts in the current language, the setting-dependent ones (hero kind, music and sound, the
// version and the Game Center id) and the top bar's layout for the languages whose texts are longer or
// shorter, then asks the features for their texts.
#include <array>
#include <string>

#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::hub_captions_shared;
using zentu::vm::ZentuMethod;

namespace hub_captions
{

using Hub = Game::MenuScreenControllerB;
using LabelField = Game::UILabel* Game::MenuScreenControllerB::*;
using PanelField = VornaEngine::GameObject* Game::MenuScreenControllerB::*;

// One lookup row: the panel's field, the label field to fill and the label's path under that
// panel. Both fields are pointers to members, so the table is a compile-time constant and the
// panel is read from the controller only when the lookup runs; by then the panel's field has to be
// set.
struct CaptionPath
{
    PanelField parent;
    LabelField label;
    const char* path;
};

// Game data: every caption's child path under its panel, in lookup order (the common label child is the
// shared "Label").
constexpr const char* kLabel = roles::kCommonLabelChild;
// The row count is part of the type and has to grow with each row added. One row too many does not
// compile, but a count set too high does: the spare rows get null member pointers, and the lookup
// would go through them. The order of the rows does not matter to the result, as each one fills a
// different field.
constexpr std::array<CaptionPath, 49> kCaptionPaths = {{
    {&Hub::topBar, &Hub::topBarCaption1, "GoldCaption"},
    {&Hub::topBar, &Hub::topBarCaption2, "GemsCaption"},
    {&Hub::topBar, &Hub::topBarCaption3, "EnergyCaption"},
    {&Hub::topBar, &Hub::topBarCaption4, "ShopButton/Label"},
    {&Hub::topBar, &Hub::topBarCaption5, "InboxButton/Label"},
    {&Hub::topBar, &Hub::topBarCaption6, "OptionsButton/Label"},
    {&Hub::menuRoot, &Hub::menuRootCaption1, "HeroKindButton/Label"},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption1, "Title"},
    {&Hub::popupE, &Hub::popupECaption1, kLabel},
    {&Hub::popupE, &Hub::popupECaption2, "YesButton/Label"},
    {&Hub::popupE, &Hub::popupECaption3, "NoButton/Label"},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption2, "Tab1/Label"},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption3, "Tab2/Label"},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption4, "Tab3/Label"},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption5, "Tab4/Label"},
    {&Hub::equipmentPanel, &Hub::equipmentPanelCaption1, kLabel},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption6, "DetailButton/Label"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption1, "DetailCaption"},
    {&Hub::itemDetailPanel, &Hub::itemDetailPanelCaption1, "DetailCaption"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption3, "SkillsCaption"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption4, "LockButton/Label"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption5, "UpgradeButton/Label"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption2, "OptionsCaption"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption6, "EquipButton/Label"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption7, "SellButton/Label"},
    {&Hub::itemDetailBody, &Hub::itemDetailBodyCaption8, "CloseButton/Label"},
    {&Hub::itemDetailPanel, &Hub::itemDetailPanelCaption2, "CloseButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption1, kLabel},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption2, "MusicButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption3, "SoundButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption4, "LanguageButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption5, "CodeButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption6, "RenameButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption7, "LeaderboardButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption8, "AchievementButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption9, "SupportButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption14, "PrivacyButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption15, "CloseButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption10, "CycleButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption11, "CycleState"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption12, "StoreButton/Label"},
    {&Hub::optionsPopup, &Hub::optionsPopupCaption13, "FollowButton/Label"},
    {&Hub::challengePopup, &Hub::challengePopupCaption1, "StartButton/Label"},
    {&Hub::inventoryPanel, &Hub::inventoryPanelCaption7, "SellButton/Label"},
    {&Hub::popupF, &Hub::popupFCaption1, kLabel},
    {&Hub::popupF, &Hub::popupFCaption2, "OkButton/Label"},
    {&Hub::dailyOfferGroup, &Hub::dailyOfferGroupCaption1, kLabel},
    {&Hub::weeklyOfferGroup, &Hub::weeklyOfferGroupCaption1, kLabel},
    {&Hub::offerGroupC, &Hub::offerGroupCCaption1, kLabel},
}};
// Rows of the same form as the table above, walked by a second loop in FindCaptionLabels. A row
// put in either table is looked up the same way.
constexpr std::array<CaptionPath, 2> kLastOfferCaptions = {{
    {&Hub::offerGroupD, &Hub::offerGroupDCaption1, kLabel},
    {&Hub::offerGroupE, &Hub::offerGroupECaption1, kLabel},
}};

// Game data: the stat panel's labels "Stat1".."Stat48" under the stat side panel and "Summary1".."Summary6"
// under the summary side panel.
constexpr const char* kStatLabelPrefix = "Stat";
constexpr const char* kSummaryLabelPrefix = "Summary";

// A label field with the localisation key of its text. A row is only of use once the field has
// been filled, so each label named in a key table needs a lookup that runs before the texts are
// written.
struct CaptionKey
{
    LabelField label;
    const char* key;
};

// Game data: the captions' keys, in the order they are written.
constexpr std::array<CaptionKey, 6> kTopBarKeys = {{{&Hub::topBarCaption1, "menu.top.gold"},
                                                    {&Hub::topBarCaption2, "menu.top.gems"},
                                                    {&Hub::topBarCaption3, "menu.top.energy"},
                                                    {&Hub::topBarCaption4, "menu.top.shop"},
                                                    {&Hub::topBarCaption5, "menu.top.inbox"},
                                                    {&Hub::topBarCaption6, "menu.top.options"}}};
// Shared by the inventory's detail button and the captions of both item detail panels, so one
// translation changes all three.
constexpr const char* kDetailKey = "menu.item.details";
// Shared by popup E's no button, the close buttons of the item detail panels and of the options
// popup, and the stat side panel. A new wording has to suit all of these.
constexpr const char* kCloseKey = "menu.common.close";
// Shared by popup E's yes button, popup F's button and the stat side panel.
constexpr const char* kOkKey = "menu.common.ok";
// modeIndicatorLabel is the one field here that the path tables do not fill, so it has to be set
// by other means before ApplyLanguage writes these rows.
constexpr std::array<CaptionKey, 13> kPanelKeys = {{{&Hub::inventoryPanelCaption1, "menu.inventory.title"},
                                                    {&Hub::popupECaption1, "menu.sell.title"},
                                                    {&Hub::popupECaption2, kOkKey},
                                                    {&Hub::popupECaption3, kCloseKey},
                                                    {&Hub::inventoryPanelCaption2, "menu.inventory.tab1"},
                                                    {&Hub::inventoryPanelCaption3, "menu.inventory.tab2"},
                                                    {&Hub::inventoryPanelCaption4, "menu.inventory.tab3"},
                                                    {&Hub::inventoryPanelCaption5, "menu.inventory.tab4"},
                                                    {&Hub::equipmentPanelCaption1, "menu.equipment.title"},
                                                    {&Hub::modeIndicatorLabel, "menu.mode"},
                                                    {&Hub::inventoryPanelCaption6, kDetailKey},
                                                    {&Hub::itemDetailBodyCaption1, kDetailKey},
                                                    {&Hub::itemDetailPanelCaption1, kDetailKey}}};
constexpr CaptionKey kOptionsCaptionKey = {&Hub::itemDetailBodyCaption2, "menu.item.options"};
// Kept out of the arrays because its text gets a suffix, which WriteKeyed cannot add;
// ApplyLanguage uses only the key of this row.
constexpr CaptionKey kSkillsCaptionKey = {&Hub::itemDetailBodyCaption3, "menu.item.skills"};
constexpr const char* kSkillsCaptionSuffix = " :";
// Covers both item detail panels and, as its last row, the title of the options popup.
constexpr std::array<CaptionKey, 7> kDetailKeys = {{{&Hub::itemDetailBodyCaption4, "menu.item.lock"},
                                                    {&Hub::itemDetailBodyCaption5, "menu.item.upgrade"},
                                                    {&Hub::itemDetailBodyCaption6, "menu.item.equip"},
                                                    {&Hub::itemDetailBodyCaption7, "menu.item.sell"},
                                                    {&Hub::itemDetailBodyCaption8, kCloseKey},
                                                    {&Hub::itemDetailPanelCaption2, kCloseKey},
                                                    {&Hub::optionsPopupCaption1, "menu.options.title"}}};
// Captions 2 and 3 of the options popup are left out on purpose of their meaning: they are the
// music and sound switches, whose key depends on a setting. Captions 10 and 11, the cycle button
// and its state, are looked up with the others but get no text from ApplyLanguage itself.
constexpr std::array<CaptionKey, 19> kOptionKeys = {{{&Hub::optionsPopupCaption4, "menu.options.language"},
                                                     {&Hub::optionsPopupCaption5, "menu.options.code"},
                                                     {&Hub::optionsPopupCaption6, "menu.options.rename"},
                                                     {&Hub::optionsPopupCaption7, "menu.options.leaderboards"},
                                                     {&Hub::optionsPopupCaption8, "menu.options.achievements"},
                                                     {&Hub::optionsPopupCaption9, "menu.options.support"},
                                                     {&Hub::optionsPopupCaption12, "menu.options.link_a"},
                                                     {&Hub::optionsPopupCaption13, "menu.options.link_b"},
                                                     {&Hub::optionsPopupCaption14, "menu.options.privacy"},
                                                     {&Hub::optionsPopupCaption15, kCloseKey},
                                                     {&Hub::challengePopupCaption1, "menu.challenge.start"},
                                                     {&Hub::inventoryPanelCaption7, "menu.inventory.sell_items"},
                                                     {&Hub::popupFCaption1, "menu.notice.title"},
                                                     {&Hub::popupFCaption2, kOkKey},
                                                     {&Hub::dailyOfferGroupCaption1, "menu.offer.daily"},
                                                     {&Hub::weeklyOfferGroupCaption1, "menu.offer.weekly"},
                                                     {&Hub::offerGroupCCaption1, "menu.offer.c"},
                                                     {&Hub::offerGroupDCaption1, "menu.offer.d"},
                                                     {&Hub::offerGroupECaption1, "menu.offer.e"}}};

// Game data: the music and sound switches' texts.
constexpr const char* kMusicOnKey = "menu.options.music_on";
constexpr const char* kMusicOffKey = "menu.options.music_off";
constexpr const char* kSoundOnKey = "menu.options.sound_on";
constexpr const char* kSoundOffKey = "menu.options.sound_off";

// Game data: the version and Game Center labels of the options popup with their prefixes.
constexpr const char* kVersionLabelPath = "VersionNumber";
// This prefix and the player id's are plain text and not keys, so they read the same in each
// language.
constexpr const char* kVersionPrefix = "Version ";
constexpr const char* kPlayerIdLabelPath = "PlayerIdLabel";
constexpr const char* kPlayerIdPrefix = "Game Center: ";

// Game data: the stat side panel's content labels and caption.
constexpr const char* kSideCloseLabelPath = "CloseLabel";
constexpr const char* kSideOkLabelPath = "OkLabel";
constexpr const char* kSideTitleLabelPath = "TitleLabel";
constexpr const char* kSideTitleKey = "menu.stats.title";
constexpr const char* kSideCaptionPath = "Caption";
constexpr const char* kSideCaptionKey = "menu.stats.caption";

// Game data: the top bar's three layout children and the menu popup's message after a language change.
constexpr const char* kLayoutAPath = "LayoutA";
constexpr const char* kLayoutBPath = "LayoutB";
constexpr const char* kLayoutCPath = "LayoutC";
// The shop popup's two text fills, run again in the new language: its level-dependent texts, then its fixed ones.
constexpr const char* kLevelTextsChangedMessage = "FillLevelTexts";
constexpr const char* kLanguageChangedMessage = "FillStaticTexts";

// The font size of four top bar captions for the languages at positions 3 and 4.
constexpr int32_t kLongTextFontSize = 52;
// A negative spacing moves the letters closer together, which narrows a caption without a smaller
// font.
constexpr int32_t kNarrowSpacing = -8;

Game::UILabel* CaptionLabelAt(VornaEngine::GameObject* parent, const char* path)
{
    return game::flow::LabelOn(ChildAt(parent, path));
}
// The label is read through the member pointer at the moment of the call, so the text goes to the
// label found by the latest lookup.
void WriteKeyed(Hub* self, const CaptionKey& caption) { SetLabelText(self->*caption.label, Localized(caption.key)); }
// Sets a fixed position relative to the child's parent, not an offset, so running it again after
// another language change does not add up.
void PlaceLayoutChild(Hub* self, const char* path, float x, float y)
{
    ChildAt(self->topBar, path)->transform()->set_localPosition(VornaEngine::Vector3{x, y, 0.0f});
}

// The stat labels' fields by number.
LabelField StatPanelField(int32_t n)
{
    // n counts from 1 and the array from 0: label 48 is fields[47]. The index is not checked, so
    // callers must stay within 1 to 48. The order has to follow the numbers, because
    // FindStatLabels uses the same n for the field and for the child's name.
    static constexpr std::array<LabelField, 48> fields = {
        &Hub::statPanelLabel1,  &Hub::statPanelLabel2,  &Hub::statPanelLabel3,  &Hub::statPanelLabel4,
        &Hub::statPanelLabel5,  &Hub::statPanelLabel6,  &Hub::statPanelLabel7,  &Hub::statPanelLabel8,
        &Hub::statPanelLabel9,  &Hub::statPanelLabel10, &Hub::statPanelLabel11, &Hub::statPanelLabel12,
        &Hub::statPanelLabel13, &Hub::statPanelLabel14, &Hub::statPanelLabel15, &Hub::statPanelLabel16,
        &Hub::statPanelLabel17, &Hub::statPanelLabel18, &Hub::statPanelLabel19, &Hub::statPanelLabel20,
        &Hub::statPanelLabel21, &Hub::statPanelLabel22, &Hub::statPanelLabel23, &Hub::statPanelLabel24,
        &Hub::statPanelLabel25, &Hub::statPanelLabel26, &Hub::statPanelLabel27, &Hub::statPanelLabel28,
        &Hub::statPanelLabel29, &Hub::statPanelLabel30, &Hub::statPanelLabel31, &Hub::statPanelLabel32,
        &Hub::statPanelLabel33, &Hub::statPanelLabel34, &Hub::statPanelLabel35, &Hub::statPanelLabel36,
        &Hub::statPanelLabel37, &Hub::statPanelLabel38, &Hub::statPanelLabel39, &Hub::statPanelLabel40,
        &Hub::statPanelLabel41, &Hub::statPanelLabel42, &Hub::statPanelLabel43, &Hub::statPanelLabel44,
        &Hub::statPanelLabel45, &Hub::statPanelLabel46, &Hub::statPanelLabel47, &Hub::statPanelLabel48};
    return fields[static_cast<size_t>(n - 1)];
}
// Works like StatPanelField for the six summary labels; n must be within 1 to 6, as the index is
// not checked here either.
LabelField SummaryField(int32_t n)
{
    static constexpr std::array<LabelField, 6> fields = {&Hub::statSummaryLabel1, &Hub::statSummaryLabel2,
                                                         &Hub::statSummaryLabel3, &Hub::statSummaryLabel4,
                                                         &Hub::statSummaryLabel5, &Hub::statSummaryLabel6};
    return fields[static_cast<size_t>(n - 1)];
}
// Both ends belong to the range. For n = 17 it looks up "Stat17" under sidePanelC and stores the
// label in statPanelLabel17. The name is a temporary string that lives until the whole assignment
// is done, so the pointer from c_str() stays valid during the lookup.
void FindStatLabels(Hub* self, int32_t first, int32_t last)
{
    for (int32_t n = first; n <= last; ++n)
        self->*StatPanelField(n) =
            CaptionLabelAt(self->sidePanelC, (std::string(kStatLabelPrefix) + std::to_string(n)).c_str());
}
// Same scheme as the stat labels, but the parent is sidePanelB: n = 4 looks up "Summary4" and
// fills statSummaryLabel4.
void FindSummaryLabels(Hub* self, int32_t first, int32_t last)
{
    for (int32_t n = first; n <= last; ++n)
        self->*SummaryField(n) =
            CaptionLabelAt(self->sidePanelB, (std::string(kSummaryLabelPrefix) + std::to_string(n)).c_str());
}

} // namespace hub_captions

using namespace hub_captions;

// Fills the label fields that the text writers go through. It stores labels and writes no text, so
// running it again just replaces the fields. The panels named in the tables have to be set on the
// controller first, since each path is searched from its panel.
void Game_MenuScreenControllerB_FindCaptionLabels(Hub* self, const ZentuMethod*)
{
    for (const CaptionPath& caption : kCaptionPaths)
        self->*caption.label = CaptionLabelAt(self->*caption.parent, caption.path);
    for (const CaptionPath& caption : kLastOfferCaptions)
        self->*caption.label = CaptionLabelAt(self->*caption.parent, caption.path);
    // The stat and summary ranges alternate, but together they cover 1 to 48 and 1 to 6 with no
    // gap and no overlap. A new label needs a larger field array and a range that includes its
    // number.
    FindStatLabels(self, 1, 16);
    FindSummaryLabels(self, 1, 3);
    FindStatLabels(self, 17, 32);
    FindSummaryLabels(self, 4, 6);
    FindStatLabels(self, 33, 48);
    // The features look up their own labels here, so that this is done before ApplyLanguage calls
    // their text methods at its end.
    self->FindStatResetLabels();
    self->FindEventLabels();
    self->FindTimedBannerLabels();
    self->FindInboxTitleLabel();
}

// Brings the menu's texts into the current language; it can run again after each change. The order
// matters in one respect above all: labels are found first, then written, and the features' texts
// come last.
void Game_MenuScreenControllerB_ApplyLanguage(Hub* self, const ZentuMethod*)
{
    menus::SendTo(roles::kMenuPopupObject, kLevelTextsChangedMessage);
    menus::SendTo(roles::kMenuPopupObject, kLanguageChangedMessage);
    // Has to come before the first write below, because the key tables reach their labels through
    // the fields filled here.
    self->FindCaptionLabels();
    // The position only steers the layout below. The texts do not depend on it: they come from
    // Localized.
    const int32_t language = Game::LocalizationManager::LanguagePosition(Game::GameState::Language());

    for (const CaptionKey& caption : kTopBarKeys)
        WriteKeyed(self, caption);

    // With nothing saved the default 0 applies, so a new player sees the instant hero's caption. A
    // value other than 0 or 1 leaves the caption as it is.
    const int32_t heroKind = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kHeroKindKey), 0);
    if (heroKind == 1)
        SetLabelText(self->menuRootCaption1, Localized(kChargeHeroCaptionKey));
    else if (heroKind == 0)
        SetLabelText(self->menuRootCaption1, Localized(kInstantHeroCaptionKey));

    // The top bar's layout for the languages whose captions run longer or shorter; any other name is laid
    // out as the first language.
    if (language == 4 || language == 3)
        for (Game::UILabel* caption :
             {self->topBarCaption2, self->topBarCaption3, self->topBarCaption4, self->topBarCaption6})
            caption->set_fontSize(kLongTextFontSize);
    // Position 2 keeps its font size and gets tighter letters on captions 2 and 3 instead, with
    // LayoutA and LayoutB moved to fit. The later tests for LayoutA do not include position 2, so
    // its place set here stands.
    if (language == 2)
    {
        self->topBarCaption2->set_spacingX(kNarrowSpacing);
        self->topBarCaption3->set_spacingX(kNarrowSpacing);
        PlaceLayoutChild(self, kLayoutAPath, -90.0f, -1.65f);
        PlaceLayoutChild(self, kLayoutBPath, -98.0f, 0.2f);
    }
    // Positions 1, 2 and 5 to 11 put LayoutC at x = -120; the rest, such as 0, 3 and 4, put it at
    // -90. LayoutC is placed on each run, whichever language is set.
    const bool wideThird = language == 1 || language == 2 || (language >= 5 && language <= 11);
    PlaceLayoutChild(self, kLayoutCPath, wideThird ? -120.0f : -90.0f, 1.7f);
    // LayoutA differs only in x: -86 for positions 5, 9 and 10, and -90 for position 7, the same
    // place that position 2 got above.
    if (language == 5 || language == 9 || language == 10)
        PlaceLayoutChild(self, kLayoutAPath, -86.0f, -1.65f);
    else if (language == 7)
        PlaceLayoutChild(self, kLayoutAPath, -90.0f, -1.65f);

    SetLabelText(CaptionLabelAt(self->optionsPopup, kVersionLabelPath),
                 Concat({Text(kVersionPrefix), Game::GameState::InfoText()}));
    // An empty id means there is no Game Center player to show; the label is then not even looked
    // up and keeps its text.
    ManagedString* playerId = Game::GameCenterLink::PlayerId();
    if (!IsNullOrEmpty(playerId))
        SetLabelText(CaptionLabelAt(self->optionsPopup, kPlayerIdLabelPath), Concat({Text(kPlayerIdPrefix), playerId}));

    // The stored value 1 means switched off, and any other value, 0 included, gives the "on" text.
    // The sound switch on the next line follows the same rule with its own setting.
    ManagedString* music = Localized(Game::GameState::PrefsIntA() == 1 ? kMusicOffKey : kMusicOnKey);
    ManagedString* sound = Localized(Game::GameState::PrefsIntB() == 1 ? kSoundOffKey : kSoundOnKey);

    for (const CaptionKey& caption : kPanelKeys)
        WriteKeyed(self, caption);
    WriteKeyed(self, kOptionsCaptionKey);
    // Written by hand rather than through WriteKeyed, because the suffix follows the localised
    // text: "Skills" would become "Skills :".
    SetLabelText(self->itemDetailBodyCaption3, Concat({Localized(kSkillsCaptionKey.key), Text(kSkillsCaptionSuffix)}));
    for (const CaptionKey& caption : kDetailKeys)
        WriteKeyed(self, caption);
    // The two switch texts chosen above go to the captions that the key tables leave out, so no
    // later loop overwrites them.
    SetLabelText(self->optionsPopupCaption2, music);
    SetLabelText(self->optionsPopupCaption3, sound);
    for (const CaptionKey& caption : kOptionKeys)
        WriteKeyed(self, caption);

    // The close, ok and title labels lie under the side panel's content, while the caption written
    // last lies directly under sidePanelC. None of the four is kept in a field, so they are
    // searched for again on each run.
    VornaEngine::GameObject* sideContent = game::GameObjectOf(self->sidePanelCContent);
    SetLabelText(CaptionLabelAt(sideContent, kSideCloseLabelPath), Localized(kCloseKey));
    SetLabelText(CaptionLabelAt(sideContent, kSideOkLabelPath), Localized(kOkKey));
    SetLabelText(CaptionLabelAt(sideContent, kSideTitleLabelPath), Localized(kSideTitleKey));
    SetLabelText(CaptionLabelAt(self->sidePanelC, kSideCaptionPath), Localized(kSideCaptionKey));

    // The features write their texts last, when FindCaptionLabels has already run their lookups.
    self->ApplyStatResetTexts();
    self->ApplyEventTexts();
    self->ApplyInboxTexts();
}
