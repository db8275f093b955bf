// MenuScreenControllerB's per-frame update: the notice hidden 0.3 s after it shows, and once a second the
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

double HubRemainingSeconds(System_DateTime_t start, double hours, System_DateTime_t now)
{
    System_DateTime_t end = Call_System_DateTime_AddHours_Double(&start, hours);
    System_TimeSpan_t left = Call_System_DateTime_Subtract_System_DateTime(&end, now);
    return Call_System_TimeSpan_get_TotalSeconds(&left);
}
// Now is the game clock's local time.
System_DateTime_t HubNow() { return Call_Game_GameState_GameNow(); }

// One offer window's refresher: nothing once run out; below a second left the group hides for the visit;
// otherwise both countdown labels (the popup's and the shop's) show the time left.
void HubRefreshOffer(Hub* self, System_DateTime_t start, double hours, bool& expired, GameObject* group,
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
    ManagedString* text =
        Call_Game_MenuScreenControllerB_FormatCountdown_System_TimeSpan(Call_System_TimeSpan_FromSeconds_Double(left));
    game::SetLabelText(LabelOn(ChildAt(popup, kHubPopupCountdownChild)), text);
    game::SetLabelText(LabelOn(ChildAt(self->timedOffersGroup, shopPath)), text);
}

} // namespace menu_update

using namespace menu_update;

void Game_MenuScreenControllerB_Update(Hub* self, const ZentuMethod*)
{
    const float delta = Call_VornaEngine_Time_get_deltaTime();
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
        Call_Game_MenuScreenControllerB_RefreshEnergyLabel(self);
        Call_Game_MenuScreenControllerB_RefreshFreeChallengeLabel(self);
        Call_Game_MenuScreenControllerB_RefreshDailyOfferCountdown(self);
        Call_Game_MenuScreenControllerB_RefreshWeeklyOfferCountdown(self);
        Call_Game_MenuScreenControllerB_RefreshOfferCCountdown(self);
        Call_Game_MenuScreenControllerB_RefreshOfferDCountdown(self);
        Call_Game_MenuScreenControllerB_RefreshOfferECountdown(self);
    }
    Call_Game_MenuScreenControllerB_TickEventWindow(self);
    Call_Game_MenuScreenControllerB_UpdateTimedBannerLabels(self);
}

void Game_MenuScreenControllerB_RefreshEnergyLabel(Hub* self, const ZentuMethod*)
{
    Game_UILabel_t* label = LabelOn(ChildAt(self->topBar, kHubEnergyLabelChild));
    System_TimeSpan_t elapsed = Call_Game_RegenTimer_get_Elapsed();
    const int32_t minutes = Call_Game_RegenTimer_get_PeriodMinutes();
    ManagedString* countdown = Call_System_String_Format_String_Object_Object(
        Text(kHubEnergyCountdownFormat), BoxInt(minutes - Call_System_TimeSpan_get_Minutes(&elapsed) - 1),
        BoxInt(59 - Call_System_TimeSpan_get_Seconds(&elapsed)));
    const int32_t energy = Call_Game_GameState_get_Energy();
    if (energy >= Call_Game_RegenTimer_get_Cap())
        countdown = Text("");
    game::SetLabelText(label,
                       Concat({Text(kHubEnergyPrefix), countdown, Text(kHubEnergySeparator),
                               Call_System_String_Format_String_Object(Text(kHubEnergyNumberFormat), BoxInt(energy))}));
}

void Game_MenuScreenControllerB_RefreshFreeChallengeLabel(Hub* self, const ZentuMethod*)
{
    System_TimeSpan_t remaining = Call_Game_ExpiryTimers_GetRemaining2();
    const bool running = Call_System_TimeSpan_get_TotalSeconds(&remaining) >= 1.0;
    game::SetLabelText(self->challengeCostLabel, Localized(running ? kHubChallengeFreeKey : kHubChallengeCostKey));
    self->freeChallengeActive = running;
}

void Game_MenuScreenControllerB_RefreshDailyOfferCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Call_Game_GameState_get_DailyOfferStart(), 24.0, self->dailyOfferExpired,
                    self->dailyOfferGroup, self->dailyOfferPopup, kHubDailyCountdownPath);
}
void Game_MenuScreenControllerB_RefreshWeeklyOfferCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Call_Game_GameState_get_WeeklyOfferStart(), 168.0, self->weeklyOfferExpired,
                    self->weeklyOfferGroup, self->weeklyOfferPopup, kHubWeeklyCountdownPath);
}
void Game_MenuScreenControllerB_RefreshOfferCCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Call_Game_GameState_get_OfferCStart(), 24.0, self->offerCExpired, self->offerGroupC,
                    self->offerCPopup, kHubOfferCCountdownPath);
}
void Game_MenuScreenControllerB_RefreshOfferDCountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Call_Game_GameState_get_OfferDStart(), 72.0, self->offerDExpired, self->offerGroupD,
                    self->offerDPopup, kHubOfferDCountdownPath);
}
void Game_MenuScreenControllerB_RefreshOfferECountdown(Hub* self, const ZentuMethod*)
{
    HubRefreshOffer(self, Call_Game_GameState_get_OfferEStart(), 72.0, self->offerEExpired, self->offerGroupE,
                    self->offerEPopup, kHubOfferECountdownPath);
}

ManagedString* Game_MenuScreenControllerB_FormatCountdown_System_TimeSpan(System_TimeSpan_t remaining_,
                                                                          const ZentuMethod*)
{
    const int32_t hours = Call_System_TimeSpan_get_Days(&remaining_) * 24 + Call_System_TimeSpan_get_Hours(&remaining_);
    return Call_System_String_Format_String_Object_Object_Object(Text(kHubOfferCountdownFormat), BoxInt(hours),
                                                                 BoxInt(Call_System_TimeSpan_get_Minutes(&remaining_)),
                                                                 BoxInt(Call_System_TimeSpan_get_Seconds(&remaining_)));
}

void Game_MenuScreenControllerB_CheckDailyOffer(Hub* self, const ZentuMethod*)
{
    if (!self->dailyOfferExpired)
    {
        if (Call_Game_GameState_get_IntA() < 2)
        {
            Call_Game_GameState_set_DailyOfferStart_System_DateTime(HubNow());
            Call_Game_GameState_set_OfferCStart_System_DateTime(HubNow());
        }
        else if (Call_Game_GameState_get_DailyRestartAfterTier1() == 1)
        {
            Call_Game_GameState_set_DailyOfferStart_System_DateTime(HubNow());
            Call_Game_GameState_set_DailyRestartAfterTier1_Int32(0);
        }
        else if (Call_Game_GameState_get_DailyRestartAfterTier2() == 1)
        {
            Call_Game_GameState_set_DailyOfferStart_System_DateTime(HubNow());
            Call_Game_GameState_set_DailyRestartAfterTier2_Int32(0);
        }
        if (HubRemainingSeconds(Call_Game_GameState_get_DailyOfferStart(), 24.0, HubNow()) < 1.0)
        {
            SetShown(self->dailyOfferGroup, false);
            self->dailyOfferExpired = true;
        }
        else if (Call_Game_GameState_get_TierLimit() < 4)
            SetShown(self->dailyOfferGroup, true);
        else
        {
            SetShown(self->dailyOfferGroup, false);
            self->dailyOfferExpired = true;
        }
    }
    Call_Game_MenuScreenControllerB_CheckWeeklyOffer(self);
    Call_Game_MenuScreenControllerB_CheckOfferC(self);
    Call_Game_MenuScreenControllerB_CheckOfferE(self);
    Call_Game_MenuScreenControllerB_CheckOfferD(self);
}
