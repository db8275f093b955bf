// MenuScreenControllerB's per-frame update: the first visit's story kept out of sight under any window (its
// frame, figure and dialogue box hidden while one stands over the hub, shown again once the last closes, with
// the same line: hidden, its line's reveal and fade hold, and no tap reaches its box), the notice hidden 0.3 s after
// it shows, and once a second the
// energy label with its refill countdown, the free-challenge label and the five timed offers' countdowns (an
// offer whose window has run out is hidden for the rest of the visit); and the daily offer's check at the
// visit's start, which starts or restarts the daily window.
#include <algorithm>

#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_update
{

// Game data: the energy label's child, its countdown (minutes and seconds), prefix, separator and count
// format; the free-challenge label's two texts; the countdown format of the offers (total hours, minutes,
// seconds).
constexpr const char* kHubEnergyLabelChild = "EnergyLabel";
constexpr const char* kHubEnergyCountdownFormat = "{0}:{1:00}";
constexpr const char* kHubEnergyPrefix = "";
constexpr const char* kHubEnergySeparator = " ";
constexpr const char* kHubEnergyNumberFormat = "{0}";
constexpr const char* kHubChallengeCostKey = "menu.challenge.cost";
constexpr const char* kHubChallengeFreeKey = "menu.challenge.free";
constexpr const char* kHubOfferCountdownFormat = "{0}:{1:00}:{2:00}";
constexpr float kHubNoticeSeconds = 0.3f;
constexpr float kHubRefreshSeconds = 1.0f;

double HubRemainingSeconds(System::DateTime start, double hours, System::DateTime now)
{
    System::DateTime end = start.AddHours(hours);
    System::TimeSpan left = Call_System_DateTime_Subtract_System_DateTime(&end, now);
    return left.TotalSeconds();
}
// Now is the game clock's local time.
System::DateTime HubNow() { return Game::GameState::GameNow(); }

// One offer window's refresher: nothing once run out; below a second left the group hides for the visit;
// otherwise both countdown labels (the popup's and the shop's) show the time left.
void HubRefreshOffer(Hub* self, System::DateTime start, double hours, bool& expired, GameObject* group,
                     GameObject* popup, const char* shopPath)
{
    if (expired)
        return;
    // A start date ahead of the clock (the clock set back behind the saved dates) leaves no more than the
    // window's own length: the countdown once read "8743:12:50" for a day's offer.
    const double left = std::min(HubRemainingSeconds(start, hours, HubNow()), hours * 3600.0);
    if (left < 1.0)
    {
        SetShown(group, false);
        expired = true;
        return;
    }
    ManagedString* text = Game::MenuScreenControllerB::FormatCountdown(System::TimeSpan::FromSeconds(left));
    game::SetLabelText(LabelOn(ChildAt(popup, kHubPopupCountdownChild)), text);
    game::SetLabelText(LabelOn(ChildAt(self->timedOffersGroup, shopPath)), text);
}

constexpr const char* kHubShopWindowPath = "MenuUI/ShopWindow";

bool HubPanelShows(GameObject* panel) { return Alive(panel) && panel->activeInHierarchy(); }

// While the story's panel shows (the story is told, or slides out at its end), a window over the hub hides the
// story's figure, frame and dialogue box; the last window's close shows the figure again, and the frame and
// the box if a line is being told (none before the first line, none once the last stage's story is over).
// The figure, shown all through the story, tells which way the last change went. Logged for the sessions that
// wait for it.
void HubHoldStoryUnderWindows(Hub* self)
{
    if (!HubPanelShows(self->stagePanel))
        return;
    const bool window = HubWindowOpen(self);
    GameObject* figure = ChildAt(self->stagePanel, kHubStoryFigureChild);
    if (figure->activeSelf() != window)
        return;
    const bool told = self->storyLineIndex > 0 && self->suggestedStage > 0;
    SetShown(figure, !window);
    SetShown(ChildAt(self->stagePanel, kHubStoryFrameChild), !window && told);
    SetShown(self->storyDialog, !window && told);
    Log(Text(window ? "MenuScreen: the story waits under a window" : "MenuScreen: the story shows again"));
}

} // namespace menu_update

using namespace menu_update;

bool game::menu_hub::HubWindowOpen(Hub* self)
{
    Transform* popups = TransformOf(self->popupRoot);
    for (int32_t i = 0, count = popups->childCount(); i < count; ++i)
    {
        GameObject* popup = popups->GetChild(i)->gameObject();
        if (popup != self->toastObject && popup->activeSelf())
            return true;
    }
    zentu::vm::ManagedArray* tagged = VornaEngine::GameObject::FindGameObjectsWithTag(Text(kHubPopupTag));
    if (tagged != nullptr && tagged->length > 0)
        return true;
    if (HubPanelShows(self->inventoryPanel) || VornaEngine::GameObject::Find(Text(kHubShopWindowPath)) != nullptr)
        return true;
    if (Game::SceneFlowController* flow = self->sceneFlow; Alive(flow))
        if (HubPanelShows(flow->quitDialog) || HubPanelShows(flow->pauseDialog))
            return true;
    if (GameObject* web = VornaEngine::GameObject::Find(Text(kHubOnlineControllerName)))
        if (auto* client = Component<Game::OnlineMenuController>(web))
            return client->HasOpenWindow();
    return false;
}

void Game_MenuScreenControllerB_Update(Hub* self, const ZentuMethod*)
{
    HubHoldStoryUnderWindows(self);
    const float delta = VornaEngine::Time::deltaTime();
    if (self->toastActive)
    {
        self->toastTimer += delta;
        if (self->toastTimer > kHubNoticeSeconds)
        {
            SetShown(self->toastObject, false);
            self->toastActive = false;
            self->toastTimer = 0.0f;
        }
    }
    self->secondTimer += delta;
    if (self->secondTimer > kHubRefreshSeconds)
    {
        self->secondTimer = 0.0f;
        self->RefreshEnergyLabel();
        self->RefreshFreeChallengeLabel();
        self->RefreshDailyOfferCountdown();
        self->RefreshWeeklyOfferCountdown();
        self->RefreshOfferCCountdown();
        self->RefreshOfferDCountdown();
        self->RefreshOfferECountdown();
    }
    self->TickEventWindow();
    self->UpdateTimedBannerLabels();
}

void Game_MenuScreenControllerB_RefreshEnergyLabel(Hub* self, const ZentuMethod*)
{
    Game::UILabel* label = LabelOn(ChildAt(self->topBar, kHubEnergyLabelChild));
    System::TimeSpan elapsed = Game::RegenTimer::Elapsed();
    const int32_t minutes = Game::RegenTimer::PeriodMinutes();
    ManagedString* countdown = Call_System_String_Format_String_Object_Object(
        Text(kHubEnergyCountdownFormat), BoxInt(minutes - elapsed.Minutes() - 1), BoxInt(59 - elapsed.Seconds()));
    const int32_t energy = Game::GameState::Energy();
    if (energy >= Game::RegenTimer::Cap())
        countdown = Text("");
    game::SetLabelText(label,
                       Concat({Text(kHubEnergyPrefix), countdown, Text(kHubEnergySeparator),
                               Call_System_String_Format_String_Object(Text(kHubEnergyNumberFormat), BoxInt(energy))}));
}

void Game_MenuScreenControllerB_RefreshFreeChallengeLabel(Hub* self, const ZentuMethod*)
{
    System::TimeSpan remaining = Game::ExpiryTimers::GetRemaining2();
    const bool running = remaining.TotalSeconds() >= 1.0;
    game::SetLabelText(self->challengeCostLabel, Localized(running ? kHubChallengeFreeKey : kHubChallengeCostKey));
    self->freeChallengeActive = running;
}

void Game_MenuScreenControllerB_RefreshDailyOfferCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Game::GameState::DailyOfferStart(), 24.0, self->dailyOfferExpired, self->dailyOfferGroup,
                    self->dailyOfferPopup, kHubDailyCountdownPath);
}
void Game_MenuScreenControllerB_RefreshWeeklyOfferCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Game::GameState::WeeklyOfferStart(), 168.0, self->weeklyOfferExpired, self->weeklyOfferGroup,
                    self->weeklyOfferPopup, kHubWeeklyCountdownPath);
}
void Game_MenuScreenControllerB_RefreshOfferCCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Game::GameState::OfferCStart(), 24.0, self->offerCExpired, self->offerGroupC,
                    self->offerCPopup, kHubOfferCCountdownPath);
}
void Game_MenuScreenControllerB_RefreshOfferDCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Game::GameState::OfferDStart(), 72.0, self->offerDExpired, self->offerGroupD,
                    self->offerDPopup, kHubOfferDCountdownPath);
}
void Game_MenuScreenControllerB_RefreshOfferECountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Game::GameState::OfferEStart(), 72.0, self->offerEExpired, self->offerGroupE,
                    self->offerEPopup, kHubOfferECountdownPath);
}

ManagedString* Game_MenuScreenControllerB_FormatCountdown_System_TimeSpan(System::TimeSpan remaining_,
                                                                          const ZentuMethod*)
{
    const int32_t hours = remaining_.Days() * 24 + remaining_.Hours();
    return Call_System_String_Format_String_Object_Object_Object(
        Text(kHubOfferCountdownFormat), BoxInt(hours), BoxInt(remaining_.Minutes()), BoxInt(remaining_.Seconds()));
}

void Game_MenuScreenControllerB_CheckDailyOffer(Hub* self, const ZentuMethod*)
{
    if (!self->dailyOfferExpired)
    {
        if (Game::GameState::IntA() < 2)
        {
            Game::GameState::set_DailyOfferStart(HubNow());
            Game::GameState::set_OfferCStart(HubNow());
        }
        else if (Game::GameState::DailyRestartAfterTier1() == 1)
        {
            Game::GameState::set_DailyOfferStart(HubNow());
            Game::GameState::set_DailyRestartAfterTier1(0);
        }
        else if (Game::GameState::DailyRestartAfterTier2() == 1)
        {
            Game::GameState::set_DailyOfferStart(HubNow());
            Game::GameState::set_DailyRestartAfterTier2(0);
        }
        if (HubRemainingSeconds(Game::GameState::DailyOfferStart(), 24.0, HubNow()) < 1.0)
        {
            SetShown(self->dailyOfferGroup, false);
            self->dailyOfferExpired = true;
        }
        else if (Game::GameState::TierLimit() < 4)
            SetShown(self->dailyOfferGroup, true);
        else
        {
            SetShown(self->dailyOfferGroup, false);
            self->dailyOfferExpired = true;
        }
    }
    self->CheckWeeklyOffer();
    self->CheckOfferC();
    self->CheckOfferE();
    self->CheckOfferD();
}
