// MenuScreenControllerC's texts: the screen's fixed localised labels, the per-frame update (energy and the
// remaining times once a second, the skill hint hidden 0.3 s after its last show, the timer button every
// frame), the remaining-time labels with the free-play state, and the reward count.
#include <array>

#include "scripts/game/menus/StageScreenSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menu_screens;
using namespace game::stage_screen;
using zentu::vm::ZentuMethod;

namespace stage_screen_texts
{

// Pairs a child path, relative to a panel root, with a localisation key. A slash steps down to a
// nested child, so "StartButton/Label" is the Label under StartButton.
struct FixedLabel
{
    const char* path;
    const char* key;
};

// Game data: the fixed labels under each panel root and their keys, in the order they are filled.
constexpr std::array<FixedLabel, 8> kReadyPanelLabels = {{{"EnergyCaption", "stage.ready.energy"},
                                                          {"RewardCaption", "stage.ready.reward"},
                                                          {"ItemsCaption", "stage.ready.items"},
                                                          {"TimesCaption", "stage.ready.times"},
                                                          {"StartButton/Label", "stage.ready.start"},
                                                          {"CloseButton/Label", "stage.ready.close"},
                                                          {"InfoButton/Label", "stage.ready.info"},
                                                          {"ShopButton/Label", "stage.ready.shop"}}};
// Tier1 to Tier5 take their keys from the shared kTierNameKeys, entries 0 to 4, so the path's
// number is one above its index.
constexpr std::array<FixedLabel, 9> kStageMapLabels = {{{"MapTitle", "stage.map.title"},
                                                        {"TierCaption", "stage.map.tier"},
                                                        {"LatestButton/Label", "stage.map.latest"},
                                                        {"Tier1/Label", kTierNameKeys[0]},
                                                        {"Tier2/Label", kTierNameKeys[1]},
                                                        {"Tier3/Label", kTierNameKeys[2]},
                                                        {"Tier4/Label", kTierNameKeys[3]},
                                                        {"Tier5/Label", kTierNameKeys[4]},
                                                        {"BackButton/Label", "stage.map.back"}}};
// One key serves the close buttons of both the item list and the item detail panel.
constexpr const char* kItemsCloseKey = "stage.items.close";
constexpr std::array<FixedLabel, 2> kItemListLabels = {
    {{"Label", "stage.items.title"}, {"CloseButton/Label", kItemsCloseKey}}};
constexpr std::array<FixedLabel, 5> kItemDetailLabels = {{{"CloseButton/Label", kItemsCloseKey},
                                                          {"LevelUp/Label", "stage.item.level_up"},
                                                          {"EquipButton/Label", "stage.item.equip"},
                                                          {"SellButton/Label", "stage.item.sell"},
                                                          {"FlagToggle/Label", "stage.item.flag"}}};
constexpr std::array<FixedLabel, 3> kSellConfirmLabels = {
    {{"Label", "stage.sell.title"}, {"YesButton/Label", "stage.sell.yes"}, {"NoButton/Label", "stage.sell.no"}}};
constexpr std::array<FixedLabel, 8> kInfoPopupLabels = {{{"Title", "stage.info.title"},
                                                         {"Line1", "stage.info.line1"},
                                                         {"Line2", "stage.info.line2"},
                                                         {"Line3", "stage.info.line3"},
                                                         {"Line4", "stage.info.line4"},
                                                         {"Line5", "stage.info.line5"},
                                                         {"Line6", "stage.info.line6"},
                                                         {"CloseButton/Label", "stage.info.close"}}};
// The sum of the six tables: 8 + 9 + 2 + 5 + 3 + 8. It must change with them, because FindAll
// indexes the found array without a bounds check, and a count too high would leave null entries
// for the text loop.
constexpr int32_t kFixedLabelCount = 35;

// Game data: the remaining-time format (total hours, minutes, seconds), the run-out text and the two
// free-play state texts (shown as they are).
constexpr const char* kRemainingFormat = "{0}:{1:00}:{2:00}";
// Has the shape kRemainingFormat gives for zero, but is set directly without formatting.
constexpr const char* kRunOutText = "0:00:00";
constexpr const char* kFreePlayRunningText = "ON";
constexpr const char* kFreePlayRunOutText = "OFF";
constexpr float kRefreshSeconds = 1.0f;
constexpr float kHintSeconds = 0.3f;
// A TimeSpan tick is 100 nanoseconds.
constexpr double kTicksPerSecond = 10000000.0;

// A label already looked up, kept with the key of the text it will get once the whole search is
// done.
struct Found
{
    Game::UILabel* label;
    const char* key;
};

// Appends one panel's labels to the shared array. The caller's index is passed by reference and
// runs on between calls: 8 after the ready panel, 17 after the stage map, and 35 after the last
// table.
template <size_t N>
void FindAll(GameObject* root, const std::array<FixedLabel, N>& labels, std::array<Found, kFixedLabelCount>& found,
             size_t& next)
{
    for (const FixedLabel& fixed : labels)
        found[next++] = Found{game::flow::LabelOn(ChildAt(root, fixed.path)), fixed.key};
}

// A remaining time as its text, and whether any of its three parts is negative (a passed date).
struct RemainingText
{
    ManagedString* text;
    bool negative;
};
RemainingText FormatRemaining(System::TimeSpan span)
{
    // Days are folded into the hours, so 1 day 2 hours 3 minutes 9 seconds reads 26:03:09.
    const int32_t hours = span.Days() * 24 + span.Hours();
    const int32_t minutes = span.Minutes();
    const int32_t seconds = span.Seconds();
    ManagedString* text = Call_System_String_Format_String_Object_Object_Object(Text(kRemainingFormat), BoxInt(hours),
                                                                                BoxInt(minutes), BoxInt(seconds));
    // The parts of a negative TimeSpan are negative or zero, so -30 seconds sets the flag. Half a
    // second past the date leaves all three parts at zero, and the flag stays false.
    return RemainingText{text, hours < 0 || minutes < 0 || seconds < 0};
}

} // namespace stage_screen_texts

using namespace stage_screen_texts;

// FindTimerButtons has to run first, since InitTimerLabels looks for its labels under the two
// buttons stored there.
void Game_MenuScreenControllerC_LocalizeLabels(StageScreen* self, const ZentuMethod*)
{
    // Every label is found before any text is set, so a missing one leaves all texts as they were.
    std::array<Found, kFixedLabelCount> found{};
    size_t next = 0;
    FindAll(self->readyPanel, kReadyPanelLabels, found, next);
    FindAll(self->stageMapPanel, kStageMapLabels, found, next);
    FindAll(self->itemListPanel, kItemListLabels, found, next);
    FindAll(self->itemDetailPanel, kItemDetailLabels, found, next);
    FindAll(self->itemExtraPanel, kSellConfirmLabels, found, next);
    FindAll(self->infoPopup, kInfoPopupLabels, found, next);
    for (const Found& label : found)
        game::SetLabelText(label.label, Localized(Text(label.key)));
    // The timer labels lie outside the find-first pass above: this call looks up its own three and
    // sets their texts. It empties the first button's label, which UpdateTimerButton then fills.
    self->InitTimerLabels();
}

void Game_MenuScreenControllerC_Update(StageScreen* self, const ZentuMethod*)
{
    const float delta = VornaEngine::Time::deltaTime();
    self->refreshTimer += delta;
    // The comparison is strict and the timer restarts from zero, dropping the overshoot, so the
    // refreshes come slightly more than a second apart.
    if (self->refreshTimer > kRefreshSeconds)
    {
        self->refreshTimer = 0.0f;
        game::SetLabelText(self->energyLabel, Decimal(Game::GameState::Energy()));
        self->RefreshExpiryLabels();
    }
    if (self->hintVisible)
    {
        self->hintTimer += delta;
        if (self->hintTimer > kHintSeconds)
        {
            SetShown(self->skillHint, false);
            self->hintVisible = false;
            // Cleared along with the flag, so the next hint does not start with this one's elapsed
            // time.
            self->hintTimer = 0.0f;
        }
    }
    self->UpdateTimerButton();
}

// The free-play state depends on the second remaining time alone; the other two only fill their
// labels.
void Game_MenuScreenControllerC_RefreshExpiryLabels(StageScreen* self, const ZentuMethod*)
{
    const System::TimeSpan r1 = Game::ExpiryTimers::GetRemaining1();
    System::TimeSpan r2 = Game::ExpiryTimers::GetRemaining2();
    const System::TimeSpan r3 = Game::ExpiryTimers::GetRemaining3();
    RemainingText t2 = FormatRemaining(r2);
    RemainingText t1 = FormatRemaining(r1);
    RemainingText t3 = FormatRemaining(r3);
    // Compares the fraction too: 9,999,999 ticks count as run out, while 10,000,000 ticks, exactly
    // one second, still count as running.
    if (static_cast<double>(r2.Ticks()) / kTicksPerSecond < 1.0)
    {
        // Only the text is replaced; the negative flag from FormatRemaining stays for the loop
        // below.
        t2.text = Text(kRunOutText);
        game::SetLabelText(self->freePlayStateLabel, Text(kFreePlayRunOutText));
        self->freePlayActive = false;
    }
    else
    {
        game::SetLabelText(self->freePlayStateLabel, Text(kFreePlayRunningText));
        self->freePlayActive = true;
    }
    // Runs after the run-out text is chosen, so blanking wins: at -5 seconds the second time shows
    // nothing while the state reads OFF, but at half a second left it shows 0:00:00.
    for (RemainingText* text : {&t1, &t2, &t3})
        if (text->negative)
            text->text = Text("");
    // The numbers cross here: the first label shows the second remaining time, and the second
    // label shows the first.
    game::SetLabelText(self->expiryLabel1, t2.text);
    game::SetLabelText(self->expiryLabel2, t1.text);
    game::SetLabelText(self->expiryLabel3, t3.text);
}

// Update does not call this, so a changed count reaches the label only when this runs again.
void Game_MenuScreenControllerC_RefreshRewardCount(StageScreen* self, const ZentuMethod*)
{
    game::SetLabelText(self->rewardCountLabel, Decimal(Game::GameState::RewardType10Count()));
}
