// MenuScreenControllerB's timed offers: the weekly window and offers C, D and E's checks at the visit's
// start, the five offer popups' texts, the take buttons and the claims that hand out each offer's contents
// and close its window, and the grant of a number of one item.
//
// A claim runs as a coroutine that waits between its steps; `offerClaimRunning` is set by the take button
// before the claim starts and cleared when it ends, so a second tap while one runs starts nothing and an
// offer is handed out once per confirmation.
#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_offer
{

// Game data: the eight label paths every offer popup shares, the daily popup's three sprites and its take
// button, the tier keys and sprite parts, the sprite prefixes and suffixes, the offer keys of C, D and E.
constexpr const char* kOfferLabelPaths[8] = {"Caption1", "Caption2", "Caption3", "Caption4",
                                             "Caption5", "Caption6", "Caption7", "Caption8"};
constexpr const char* kOfferSpritePaths[3] = {"Sprite1", "Sprite2", "Sprite3"};
constexpr const char* kOfferTakeButtonPath = "TakeButton";
constexpr const char* kOfferTierKeys[3] = {"tier1_pack", "tier2_pack", "tier3_pack"};
constexpr const char* kOfferTierSpriteParts[2] = {"bronze", "silver"};
constexpr const char* kOfferSpritePrefixes[3] = {"offer_a_", "offer_b_", "offer_c_"};
constexpr const char* kOfferSpriteSuffix = "_icon";
constexpr const char* kOfferSpriteSuffix3 = "_badge";
constexpr const char* kOfferKeyC = "offer_c";
constexpr const char* kOfferKeyD = "offer_d";
constexpr const char* kOfferKeyE = "offer_e";
// The texts: the daily popup's three formats and four lines, the weekly popup's, offers D (F), C (G) and
// E (H)'s, the text shared by the three, caption Y and the closing caption, the received notice, and the
// seven entries of the offer text table.
constexpr const char* kOfferDailyFormatKeys[3] = {"offer.daily.line1", "offer.daily.line2", "offer.daily.line3"};
constexpr const char* kOfferDailyLineKeys[3] = {"offer.daily.line4", "offer.daily.line5", "offer.daily.line6"};
constexpr const char* kOfferCaptionYKey = "offer.caption_take";
constexpr const char* kOfferClosingKey = "offer.caption_closing";
constexpr const char* kOfferSharedKey = "offer.shared";
constexpr const char* kOfferReceivedKey = "offer.items_received";
constexpr const char* kOfferTableKeyPrefix = "offer.table.";
constexpr int32_t kOfferTableLength = 7;
// The language whose long texts are shown without spaces (its position in the language list).
constexpr int32_t kOfferCompactLanguage = 2;
// The shop's scroll view under the shop panel.
constexpr const char* kOfferShopScrollPath = "ScrollView";

// The coroutines the take buttons start by name.
constexpr const char* kOfferClaimDaily = "ClaimDailyOffer";
constexpr const char* kOfferClaimTimed = "ClaimTimedOffer";
constexpr const char* kOfferClaimWeekly = "ClaimWeeklyOffer";

// The item sets of the daily offer, by tier: two fixed items and a base the drawn grade is added to.
constexpr int32_t kOfferDailyItems[3][3] = {{11, 21, 30}, {41, 51, 60}, {71, 81, 90}};

struct OfferPopupTexts
{
    const char* line1;
    const char* line2;
    const char* line3; // null: the label is not written
    const char* line4; // null: the shared text
    const char* line5;
    const char* line6;
    bool compactLine5;
    int32_t tableEntry;
};
constexpr OfferPopupTexts kOfferWeeklyTexts = {
    "offer.weekly.line1", "offer.weekly.line1", nullptr, "offer.weekly.line4",
    "offer.weekly.line5", "offer.weekly.line6", false,   0};
constexpr OfferPopupTexts kOfferDTexts = {
    "offer.d.line1", "offer.d.line2", "offer.d.line3", nullptr, "offer.d.line5", "offer.d.line6", true, 5};
constexpr OfferPopupTexts kOfferCTexts = {
    "offer.c.line1", "offer.c.line2", "offer.c.line3", nullptr, "offer.c.line5", "offer.c.line6", true, 4};
constexpr OfferPopupTexts kOfferETexts = {
    "offer.e.line1", "offer.e.line2", "offer.e.line3", nullptr, "offer.e.line5", "offer.e.line6", true, 6};

System::DateTime OfferNow() { return Game::GameState::GameNow(); }
double OfferRemaining(System::DateTime start, double hours)
{
    System::DateTime end = start.AddHours(hours);
    System::TimeSpan left = Call_System_DateTime_Subtract_System_DateTime(&end, OfferNow());
    return left.TotalSeconds();
}
bool OfferOpen(System::DateTime start, double hours) { return OfferRemaining(start, hours) >= 1.0; }
System::DateTime OfferMovedBack(System::DateTime start, double hours) { return start.AddHours(-hours); }

Game::UILabel* OfferLabel(GameObject* popup, int32_t line)
{
    return LabelOn(ChildAt(popup, kOfferLabelPaths[line - 1]));
}
void OfferWrite(GameObject* popup, int32_t line, ManagedString* text)
{
    game::SetLabelText(OfferLabel(popup, line), text);
}
ManagedString* OfferText(const char* key) { return Localized(Text(key)); }

// The offer text table, filled from its seven localised entries the first time a popup needs it (the
// scene leaves it empty).
ManagedString* OfferTableEntry(Hub* self, int32_t entry)
{
    auto* current = reinterpret_cast<zentu::vm::ManagedArray*>(self->offerTextTable);
    if (current == nullptr || zentu::vm::ZentuArrayGetLength(current) == 0)
    {
        zentu::vm::ManagedArray* table = NewStringArray(kOfferTableLength);
        for (int32_t k = 0; k < kOfferTableLength; ++k)
            At<ManagedString*>(table, k) = OfferText((std::string(kOfferTableKeyPrefix) + std::to_string(k)).c_str());
        self->offerTextTable = reinterpret_cast<decltype(self->offerTextTable)>(table);
    }
    return At<ManagedString*>(reinterpret_cast<zentu::vm::ManagedArray*>(self->offerTextTable), entry);
}

// The text without its spaces and tabs when the language is the compacted one; else as it is.
ManagedString* OfferCompacted(ManagedString* text)
{
    const int32_t position = Game::LocalizationManager::LanguagePosition(Game::GameState::Language());
    if (position != kOfferCompactLanguage || text == nullptr)
        return text;
    std::u16string kept;
    const char16_t* chars = reinterpret_cast<const char16_t*>(zentu::vm::ZentuStringGetChars(text));
    for (int32_t i = 0; i < text->length; ++i)
        if (chars[i] != u' ' && chars[i] != u'\t')
            kept.push_back(chars[i]);
    return zentu::vm::ZentuStringNewUtf16(kept.data(), static_cast<int32_t>(kept.size()));
}

void OfferFillPopup(Hub* self, GameObject* popup, const OfferPopupTexts& texts)
{
    PlayClick();
    OfferWrite(popup, 1, OfferText(texts.line1));
    OfferWrite(popup, 2, OfferText(texts.line2));
    if (texts.line3 != nullptr)
        OfferWrite(popup, 3, OfferText(texts.line3));
    OfferWrite(popup, 4, OfferText(texts.line4 != nullptr ? texts.line4 : kOfferSharedKey));
    ManagedString* line5 = OfferText(texts.line5);
    OfferWrite(popup, 5, texts.compactLine5 ? OfferCompacted(line5) : line5);
    OfferWrite(popup, 6, OfferText(texts.line6));
    OfferWrite(popup, 7, OfferText(kOfferCaptionYKey));
    OfferWrite(popup, 8, Concat({OfferText(kOfferClosingKey), OfferTableEntry(self, texts.tableEntry)}));
    SetShown(popup, true);
}

void OfferSendLoading(Hub* self, bool on)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        zentu::gen::NotNull(self->sceneFlowObject), Text(game::hub_captions_shared::kLoadingMessage), BoxBool(on));
}
void OfferShowReceived(Hub* self) { game::menus::hub_items::ShowMessage(self, kOfferReceivedKey); }
void OfferRefreshList(Hub* self)
{
    self->ClearItemList();
    self->RefreshItemList(true);
}
// The shop laid out again: the offer groups' grid and the shop's scroll view back at its start.
void OfferTidy(Hub* self)
{
    auto* grid = Component<Game::Grid>(self->timedOffersGroup);
    grid->Arrange();
    auto* scroll = Component<Game::ScrollView>(ChildAt(self->shopPanel, kOfferShopScrollPath));
    scroll->ResetPosition();
}
int32_t OfferAdd(int32_t itemId, int32_t count) { return Game::GameState::Instance()->AddItem(itemId, false, count); }
int32_t OfferDailyTier(ManagedString* key)
{
    for (int32_t tier = 0; tier < 3; ++tier)
        if (SameText(key, Text(kOfferTierKeys[tier])))
            return tier;
    return -1;
}

// Starts a claim unless one runs or the offer's window is no longer open (taken already: a claim closes
// it): the loading indicator on, then the coroutine by name.
void OfferStartClaim(Hub* self, const char* coroutine, ManagedString* key, System::DateTime start, double hours)
{
    if (self->offerClaimRunning || !OfferOpen(start, hours))
        return;
    self->offerClaimRunning = true;
    OfferSendLoading(self, true);
    auto* behaviour = zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self);
    if (key == nullptr)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(behaviour, Text(coroutine));
    else
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(behaviour, Text(coroutine), AsObject(key));
}

} // namespace menu_offer

using namespace menu_offer;

void Game_MenuScreenControllerB_CheckWeeklyOffer(Hub* self, const ZentuMethod*)
{
    if (Game::GameState::WeeklyOfferDone() == 1)
    {
        self->weeklyOfferExpired = true;
        return;
    }
    if (self->weeklyOfferExpired)
        return;
    if (Game::GameState::IntA() <= 1)
        Game::GameState::set_WeeklyOfferStart(OfferNow());
    const bool open = OfferOpen(Game::GameState::WeeklyOfferStart(), 168.0);
    SetShown(self->weeklyOfferGroup, open);
    self->weeklyOfferExpired = !open;
}

namespace menu_offer
{
// One window's saved values: its started flag, start date and done flag.
struct OfferWindowState
{
    int32_t (*started)();
    void (*setStarted)(int32_t);
    System::DateTime (*start)();
    void (*setStart)(System::DateTime);
    int32_t (*done)();
};
constexpr OfferWindowState kOfferWindowC = {
    [] { return Game::GameState::OfferCStarted(); }, [](int32_t v) { Game::GameState::set_OfferCStarted(v); },
    [] { return Game::GameState::OfferCStart(); }, [](System::DateTime d) { Game::GameState::set_OfferCStart(d); },
    [] { return Game::GameState::OfferCDone(); }};
constexpr OfferWindowState kOfferWindowD = {
    [] { return Game::GameState::OfferDStarted(); }, [](int32_t v) { Game::GameState::set_OfferDStarted(v); },
    [] { return Game::GameState::OfferDStart(); }, [](System::DateTime d) { Game::GameState::set_OfferDStart(d); },
    [] { return Game::GameState::OfferDDone(); }};
constexpr OfferWindowState kOfferWindowE = {
    [] { return Game::GameState::OfferEStarted(); }, [](int32_t v) { Game::GameState::set_OfferEStarted(v); },
    [] { return Game::GameState::OfferEStart(); }, [](System::DateTime d) { Game::GameState::set_OfferEStart(d); },
    [] { return Game::GameState::OfferEDone(); }};

// The window started at its first check; a taken offer leaves its group alone (D's run-out flag set).
void OfferCheckWindow(const OfferWindowState& state, double hours, GameObject* group, bool* expired)
{
    if (state.started() == 0)
    {
        state.setStart(OfferNow());
        state.setStarted(1);
    }
    if (state.done() == 1)
    {
        if (expired != nullptr)
            *expired = true;
        return;
    }
    const bool open = OfferOpen(state.start(), hours);
    SetShown(group, open);
    if (expired != nullptr)
        *expired = !open;
}
} // namespace menu_offer

void Game_MenuScreenControllerB_CheckOfferC(Hub* self, const ZentuMethod*)
{
    OfferCheckWindow(kOfferWindowC, 24.0, self->offerGroupC, nullptr);
}
void Game_MenuScreenControllerB_CheckOfferE(Hub* self, const ZentuMethod*)
{
    OfferCheckWindow(kOfferWindowE, 72.0, self->offerGroupE, nullptr);
}
void Game_MenuScreenControllerB_CheckOfferD(Hub* self, const ZentuMethod*)
{
    OfferCheckWindow(kOfferWindowD, 72.0, self->offerGroupD, &self->offerDExpired);
}

void Game_MenuScreenControllerB_OpenDailyOfferPopup(Hub* self, const ZentuMethod*)
{
    PlayClick();
    const int32_t tier = Game::GameState::TierLimit();
    ManagedString* key = Text("");
    ManagedString* part = Text("");
    ManagedString* entry = Text("");
    if (tier >= 1 && tier <= 3)
    {
        key = Text(kOfferTierKeys[tier - 1]);
        part = tier == 3 ? key : Text(kOfferTierSpriteParts[tier - 1]);
        entry = OfferTableEntry(self, tier);
    }
    GameObject* popup = self->dailyOfferPopup;
    for (int32_t line = 1; line <= 3; ++line)
        OfferWrite(popup, line,
                   Call_System_String_Format_String_Object(OfferText(kOfferDailyFormatKeys[line - 1]), AsObject(key)));
    for (int32_t line = 4; line <= 6; ++line)
        OfferWrite(popup, line, OfferText(kOfferDailyLineKeys[line - 4]));
    OfferWrite(popup, 7, OfferText(kOfferCaptionYKey));
    OfferWrite(popup, 8, Concat({OfferText(kOfferClosingKey), entry}));
    game::menus::hub_items::SetSpriteName(ChildAt(popup, kOfferSpritePaths[0]),
                                          Concat({Text(kOfferSpritePrefixes[0]), part, Text(kOfferSpriteSuffix)}));
    game::menus::hub_items::SetSpriteName(ChildAt(popup, kOfferSpritePaths[1]),
                                          Concat({Text(kOfferSpritePrefixes[1]), part, Text(kOfferSpriteSuffix)}));
    game::menus::hub_items::SetSpriteName(ChildAt(popup, kOfferSpritePaths[2]),
                                          Concat({Text(kOfferSpritePrefixes[2]), key, Text(kOfferSpriteSuffix3)}));
    SetShown(popup, true);
    auto* button = Component<Game::ListEntryData>(ChildAt(popup, kOfferTakeButtonPath));
    zentu::gen::NotNull(button)->equippedText = key;
}

void Game_MenuScreenControllerB_OpenWeeklyOfferPopup(Hub* self, const ZentuMethod*)
{
    OfferFillPopup(self, self->weeklyOfferPopup, kOfferWeeklyTexts);
}
void Game_MenuScreenControllerB_OpenOfferDPopup(Hub* self, const ZentuMethod*)
{
    OfferFillPopup(self, self->offerDPopup, kOfferDTexts);
}
void Game_MenuScreenControllerB_OpenOfferCPopup(Hub* self, const ZentuMethod*)
{
    OfferFillPopup(self, self->offerCPopup, kOfferCTexts);
}
void Game_MenuScreenControllerB_OpenOfferEPopup(Hub* self, const ZentuMethod*)
{
    OfferFillPopup(self, self->offerEPopup, kOfferETexts);
}

void Game_MenuScreenControllerB_TakeDailyOffer_System_Collections_ArrayList(Hub* self,
                                                                            System::Collections::ArrayList* payload_,
                                                                            const ZentuMethod*)
{
    PlayClick();
    ManagedString* key = game::menus::hub_items::PayloadText(payload_, 2);
    if (IsNullOrEmpty(key))
        return;
    OfferStartClaim(self, kOfferClaimDaily, key, Game::GameState::DailyOfferStart(), 24.0);
}
void Game_MenuScreenControllerB_TakeWeeklyOffer(Hub* self, const ZentuMethod*)
{
    PlayClick();
    if (Game::GameState::WeeklyOfferDone() == 1)
        return;
    OfferStartClaim(self, kOfferClaimWeekly, nullptr, Game::GameState::WeeklyOfferStart(), 168.0);
}
void Game_MenuScreenControllerB_TakeOfferC(Hub* self, const ZentuMethod*)
{
    PlayClick();
    if (Game::GameState::OfferCDone() == 1)
        return;
    OfferStartClaim(self, kOfferClaimTimed, Text(kOfferKeyC), Game::GameState::OfferCStart(), 24.0);
}
void Game_MenuScreenControllerB_TakeOfferD(Hub* self, const ZentuMethod*)
{
    PlayClick();
    if (Game::GameState::OfferDDone() == 1)
        return;
    OfferStartClaim(self, kOfferClaimTimed, Text(kOfferKeyD), Game::GameState::OfferDStart(), 72.0);
}
void Game_MenuScreenControllerB_TakeOfferE(Hub* self, const ZentuMethod*)
{
    PlayClick();
    if (Game::GameState::OfferEDone() == 1)
        return;
    OfferStartClaim(self, kOfferClaimTimed, Text(kOfferKeyE), Game::GameState::OfferEStart(), 72.0);
}

// The daily offer's item of the step (0, 1 or 2; the last with a rolled number of stars), or item 0 for an
// unknown offer.
void OfferAddDailyItem(ManagedString* offerKey, int32_t step)
{
    const int32_t tier = OfferDailyTier(offerKey);
    int32_t item = 0;
    if (tier >= 0)
    {
        item = kOfferDailyItems[tier][step];
        if (step == 2)
            item += Game::RandomDropRoller::RollStars();
    }
    OfferAdd(item, 1);
}

// The daily offer: three items of the tier's set, 0.2 s apart; its window run out; the list again; the
// loading indicator off; the shop tidied.
bool Game_MenuScreenControllerB_U3CClaimDailyOfferU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CClaimDailyOfferU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    ZENTU_ITERATOR(it);
    OfferAddDailyItem(it->offerKey, 0);
    ZENTU_YIELD(Wait(0.2f));
    OfferAddDailyItem(it->offerKey, 1);
    ZENTU_YIELD(Wait(0.2f));
    OfferAddDailyItem(it->offerKey, 2);
    ZENTU_YIELD(Wait(0.2f));
    Game::GameState::set_DailyOfferStart(OfferMovedBack(Game::GameState::DailyOfferStart(), 24.0));
    self->dailyOfferExpired = true;
    SetShown(self->dailyOfferGroup, false);
    SetShown(self->dailyOfferPopup, false);
    OfferShowReceived(self);
    OfferRefreshList(self);
    VornaEngine::PlayerPrefs::Save();
    ZENTU_YIELD(Wait(1.0f));
    OfferSendLoading(self, false);
    OfferTidy(self);
    self->offerClaimRunning = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuScreenControllerB_U3CClaimTimedOfferU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CClaimTimedOfferU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (SameText(it->offerKey, Text(kOfferKeyC)))
    {
        Game::GameState::set_Gold(Game::GameState::Gold() + 50000);
        Game::GameState::set_RewardType10Count(Game::GameState::RewardType10Count() + 50);
        Game::ExpiryTimers::ExtendTimer3(1);
        self->RefreshGoldLabel();
        Game::GameState::set_OfferCStart(OfferMovedBack(Game::GameState::OfferCStart(), 24.0));
        Game::GameState::set_OfferCDone(1);
        SetShown(self->offerCPopup, false);
    }
    else if (SameText(it->offerKey, Text(kOfferKeyD)))
    {
        Game::ExpiryTimers::ExtendTimer1(3);
        Game::ExpiryTimers::ExtendTimer2(3);
        Game::GameState::set_RewardType10Count(Game::GameState::RewardType10Count() + 100);
        Game::GameState::set_OfferDStart(OfferMovedBack(Game::GameState::OfferDStart(), 72.0));
        Game::GameState::set_OfferDDone(1);
        SetShown(self->offerDPopup, false);
    }
    else if (SameText(it->offerKey, Text(kOfferKeyE)))
    {
        Game::GameState::set_Gems(Game::GameState::Gems() + 2500);
        self->RefreshGemsLabel();
        OfferAdd(98, 1);
        ZENTU_YIELD(Wait(0.2f));
        OfferAdd(99, 1);
        OfferRefreshList(self);
        Game::GameState::set_OfferEStart(OfferMovedBack(Game::GameState::OfferEStart(), 72.0));
        Game::GameState::set_OfferEDone(1);
        SetShown(self->offerEPopup, false);
    }
    ZENTU_YIELD(Wait(1.0f));
    OfferTidy(self);
    OfferSendLoading(self, false);
    VornaEngine::PlayerPrefs::Save();
    self->offerClaimRunning = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuScreenControllerB_U3CClaimWeeklyOfferU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CClaimWeeklyOfferU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    ZENTU_ITERATOR(it);
    Game::GameState::set_Gems(Game::GameState::Gems() + 360);
    self->RefreshGemsLabel();
    Game::GameState::set_WeeklyOfferDone(1);
    Game::GameState::set_WeeklyOfferStart(OfferMovedBack(Game::GameState::WeeklyOfferStart(), 168.0));
    SetShown(self->weeklyOfferGroup, false);
    SetShown(self->weeklyOfferPopup, false);
    self->weeklyOfferExpired = true;
    VornaEngine::PlayerPrefs::Save();
    ZENTU_YIELD(Wait(1.0f));
    OfferSendLoading(self, false);
    OfferTidy(self);
    self->offerClaimRunning = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// A number of one item: a stackable material in one addition, anything else one at a time 0.2 s apart. The
// state past the start counts the single items added (kOfferGrantBase + 2 x added so far, + 1 when the
// last addition succeeded); the id and the count are read again from the list at each step.
namespace menu_offer
{
constexpr int32_t kOfferGrantBase = 10;
constexpr int32_t kOfferGrantDone = 9;
} // namespace menu_offer

bool Game_MenuScreenControllerB_U3CGrantItemsU3Ec_Iterator_MoveNext(
    Game_MenuScreenControllerB_U3CGrantItemsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Hub* self = it->m_This;
    const int32_t state = it->m_State;
    if (state < 0 || state == kOfferGrantDone)
        return zentu::gen::Finish(it);
    if (state == kOfferGrantDone - 1)
    {
        OfferSendLoading(self, false);
        return zentu::gen::Finish(it);
    }
    const int32_t id = game::menus::hub_items::PayloadInt(it->args, 0);
    const int32_t count = game::menus::hub_items::PayloadInt(it->args, 1);
    bool lastAdded = false;
    int32_t done = 0;
    if (state == 0)
    {
        if (id >= 101 && id <= 109)
        {
            lastAdded = OfferAdd(id, count) > 0;
            done = count > 0 ? count : 0;
        }
    }
    else
    {
        done = (state - kOfferGrantBase) / 2;
        lastAdded = ((state - kOfferGrantBase) % 2) == 1;
    }
    if (done < count)
    {
        const bool added = OfferAdd(id, 1) > 0;
        return zentu::gen::Yield(it, kOfferGrantBase + 2 * (done + 1) + (added ? 1 : 0), Wait(0.2f));
    }
    if (lastAdded)
        OfferShowReceived(self);
    OfferRefreshList(self);
    VornaEngine::PlayerPrefs::Save();
    return zentu::gen::Yield(it, kOfferGrantDone - 1, Wait(0.5f));
}
