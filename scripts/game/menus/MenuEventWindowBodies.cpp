// The hub menu's timed event: the day cut into eight windows by the game clock's hour, the odd ones open
// with an event stage; the event button (red with its marker while a window is open and its reward not yet
// claimed today, else grey), the open and the closed popups, the once-a-second check, the play button that
// starts the window's stage in event mode, and the test button that steps through the open windows. A hub
// reached through an event battle's "Events" exit opens the popup the event button would open, once its
// entrance lets the menu take taps.
#include "scripts/game/menus/MenuHubSupport.h"
#include "scripts/game/menus/MenuSupport.h"
#include "scripts/game/state/EventStages.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_event_window
{

// Game data: the objects under the menu root and the popup root.
constexpr const char* kEventButtonChild = "EventButton";
constexpr const char* kEventMarkerChild = "Marker";
constexpr const char* kEventSpriteChild = "Sprite";
constexpr const char* kEventPopupChild = "EventPopup";
constexpr const char* kEventPlayChild = "PlayButton";
constexpr const char* kEventRewardRows[3] = {"Reward1", "Reward2", "Reward3"};
constexpr const char* kEventRewardName = "Name";
constexpr const char* kEventRewardValue = "Value";
constexpr const char* kEventClosedChild = "EventClosedPopup";
constexpr const char* kEventClosedButtonChild = "Button";
constexpr const char* kEventTitleChild = "Title";
constexpr const char* kEventTextAChild = "TextA";
constexpr const char* kEventTextBChild = "TextB";
constexpr const char* kEventMessageChild = "Message";
constexpr const char* kEventTestLabelChild = "EventTestLabel";

// The windows: first hour, last hour (inclusive), open.
struct EventWindowRow
{
    int32_t firstHour;
    int32_t lastHour;
    bool open;
};
constexpr EventWindowRow kEventWindows[8] = {{0, 6, false},   {7, 8, true},   {9, 11, false},  {12, 13, true},
                                             {14, 17, false}, {18, 19, true}, {20, 21, false}, {22, 23, true}};
constexpr int32_t kEventLastMinute = 58;
// What the closed popup says of each window: when the next open window starts.
constexpr const char* kEventWindowTexts[8] = {"7:00", "12:00", "12:00", "18:00", "18:00", "22:00", "22:00", "7:00"};
constexpr const char* kEventValueA = "x1";
constexpr const char* kEventValueB = "x2";
constexpr const char* kEventValueC = "x10000";
constexpr const char* kEventSeparator = " ";
constexpr const char* kEventTestPrefix = "Event test ";
constexpr const char* kEventTestReset = "Event test off";
constexpr const char* kEventLogPrefix = "MenuScreen: event window ";
constexpr const char* kEventTitleText = "EVENT";
constexpr const char* kEventTextAKey = "menu.event.text_a";
constexpr const char* kEventTextBKey = "menu.event.text_b";
constexpr const char* kEventPlayKey = "menu.event.play";
constexpr const char* kEventRewardKeys[3] = {"menu.event.reward_gems", "menu.event.reward_gold",
                                             "menu.event.reward_stage"};
constexpr const char* kEventClosedKey = "menu.event.closed";
constexpr const char* kEventCloseKey = "menu.event.close";

System::DateTime EventNow() { return Game::ClockService::Instance()->Now(); }

// The play button writes the window's event stage into the saved current stage for the event's battle; the
// hub, its stage line, the stage screen and the story's battles know only story stages, so back at the hub
// (after the event, or on a start whose save kept it: the game closed during or after an event) the current
// stage is the story's frontier again, where the battle button starts.
void ReturnFromEventStage()
{
    if (game::state::IsEventStage(Game::GameState::CurrentStage()))
        Game::GameState::set_CurrentStage(Game::GameState::UnlockedStage());
}

Game::UILabel* EventLabel(GameObject* parent, const char* path) { return menus::LabelAt(parent, path); }
void EventSetLabel(Game::UILabel* label, const char* text) { game::SetLabelText(label, Text(text)); }
void EventSetLocalized(Game::UILabel* label, const char* key) { game::SetLabelText(label, Localized(Text(key))); }

// The event button's popup: the closed one (when the next window opens) while no window is open or its reward
// has been claimed, else the open one with the window's rewards.
void ShowEventWindow(Hub* self)
{
    const int32_t index = Game::GameState::IntB();
    if (!self->eventWindowOpen || self->eventClaimedInWindow)
    {
        ManagedString* windowText = Text(index >= 0 && index < 8 ? kEventWindowTexts[index] : "");
        if (Statics_Game_GameState()->TestMode)
        {
            System::DateTime now = EventNow();
            windowText = Concat({windowText, Text(kEventSeparator), Call_System_DateTime_ToString(&now)});
        }
        game::SetLabelText(self->eventClosedMessageLabel,
                           Concat({Localized(Text(kEventClosedKey)), Text(kEventSeparator), windowText}));
        SetShown(self->eventClosedPopup, true);
        return;
    }
    if (index == 7)
        self->SetLastWindowRewardTexts();
    else
        self->SetNormalWindowRewardTexts();
    SetShown(self->eventPopup, true);
}

} // namespace menu_event_window

using namespace menu_event_window;

void Game_MenuScreenControllerB_SetUpEventPanel(Hub* self, const ZentuMethod*)
{
    self->eventButton = ChildAt(self->menuRoot, kEventButtonChild);
    self->eventOpenMarker = ChildAt(self->eventButton, kEventMarkerChild);
    self->eventButtonSprite = menus::SpriteOn(ChildAt(self->eventButton, kEventSpriteChild));
    self->eventButtonLabel = EventLabel(self->eventButton, kHubLabelChild);
    self->eventPopup = ChildAt(self->popupRoot, kEventPopupChild);
    self->eventPlayButton = ChildAt(self->eventPopup, kEventPlayChild);
    self->eventRewardRow1 = ChildAt(self->eventPopup, kEventRewardRows[0]);
    self->eventRewardRow2 = ChildAt(self->eventPopup, kEventRewardRows[1]);
    self->eventRewardRow3 = ChildAt(self->eventPopup, kEventRewardRows[2]);
    self->eventClosedPopup = ChildAt(self->popupRoot, kEventClosedChild);
    self->eventClosedPopupButton = ChildAt(self->eventClosedPopup, kEventClosedButtonChild);
    ReturnFromEventStage();
    self->eventWindowDue = Game::GameState::EventWindowOnArrival();
    Game::GameState::set_EventWindowOnArrival(false);
    System::DateTime now = EventNow();
    if (Game::GameState::ModeSlot() != 0)
    {
        SetShown(self->eventButton, false);
        return;
    }
    SetShown(self->eventButton, true);
    self->CheckEventWindow(now);
    self->ShowEventBadge(self->eventWindowOpen);
}

void Game_MenuScreenControllerB_CheckEventWindow_System_DateTime(Hub* self, System::DateTime now_, const ZentuMethod*)
{
    const int32_t hour = now_.Hour();
    const int32_t minute = now_.Minute();
    for (int32_t index = 0; index < 8; ++index)
        if (hour >= kEventWindows[index].firstHour && hour <= kEventWindows[index].lastHour &&
            minute <= kEventLastMinute)
        {
            self->eventWindowOpen = kEventWindows[index].open;
            Game::GameState::set_IntB(index);
            break;
        }
    ManagedString* stamp =
        Call_VornaEngine_PlayerPrefs_GetString_String_String(Text(roles::kEventClaimStampKey), Text(""));
    ManagedString* today = Concat({Decimal(now_.Month()), Decimal(now_.Day()), Decimal(Game::GameState::IntB())});
    if (SameText(stamp, today))
        self->eventClaimedInWindow = true;
}

void Game_MenuScreenControllerB_ShowEventBadge_Boolean(Hub* self, bool open_, const ZentuMethod*)
{
    const bool grey = !open_ || (self->eventClaimedInWindow && !self->eventTestOverride);
    SetShown(self->eventOpenMarker, !grey);
    const float r = grey ? 0.5f : 1.0f, gb = grey ? 0.5f : 0.0f;
    menus::SetWidgetColor(self->eventButtonLabel, r, gb, gb, 1.0f);
    menus::SetWidgetColor(self->eventButtonSprite, r, gb, gb, 1.0f);
}

void Game_MenuScreenControllerB_TickEventWindow(Hub* self, const ZentuMethod*)
{
    if (self->eventTestOverride)
        return;
    System::DateTime now = EventNow();
    self->eventCheckTimer += VornaEngine::Time::deltaTime();
    if (self->eventCheckTimer > 1.0f)
    {
        self->CheckEventWindow(now);
        self->eventCheckTimer = 0.0f;
        self->ShowEventBadge(self->eventWindowOpen);
    }
}

void Game_MenuScreenControllerB_OnEventButton(Hub* self, const ZentuMethod*)
{
    PlayClick();
    ShowEventWindow(self);
}

// The wish is taken at the set-up even where the event button is hidden (the other mode set), so that it
// never outlives the arrival it was meant for.
void Game_MenuScreenControllerB_OpenEventWindowIfDue(Hub* self, const ZentuMethod*)
{
    if (!self->eventWindowDue)
        return;
    self->eventWindowDue = false;
    if (Game::GameState::ModeSlot() != 0)
        return;
    ShowEventWindow(self);
}

void Game_MenuScreenControllerB_SetLastWindowRewardTexts(Hub* self, const ZentuMethod*)
{
    EventSetLabel(self->eventRewardValueLabel1, kEventValueB);
    EventSetLabel(self->eventRewardValueLabel2, kEventValueC);
    EventSetLabel(self->eventRewardValueLabel3, kEventValueA);
}

void Game_MenuScreenControllerB_SetNormalWindowRewardTexts(Hub* self, const ZentuMethod*)
{
    EventSetLabel(self->eventRewardValueLabel1, kEventValueA);
    EventSetLabel(self->eventRewardValueLabel2, kEventValueC);
    EventSetLabel(self->eventRewardValueLabel3, kEventValueA);
}

void Game_MenuScreenControllerB_OnEventPlayButton(Hub*, const ZentuMethod*)
{
    PlayClick();
    switch (Game::GameState::IntB())
    {
    case 1:
        Game::GameState::set_CurrentStage(game::state::kEventStages[0]);
        break;
    case 3:
        Game::GameState::set_CurrentStage(game::state::kEventStages[1]);
        break;
    case 5:
        Game::GameState::set_CurrentStage(game::state::kEventStages[2]);
        break;
    case 7:
        Game::GameState::set_CurrentStage(game::state::kEventStages[3]);
        break;
    default:
        break;
    }
    Game::GameState::set_FlagB(true);
    Game::GameState::set_NextScene(Text(roles::kBattleScene));
    LoadScene(roles::kLoadingScene);
}

void Game_MenuScreenControllerB_OnEventPopupClose(Hub* self, const ZentuMethod*)
{
    PlayClick();
    SetShown(self->eventPopup, false);
    SetShown(self->eventClosedPopup, false);
}

void Game_MenuScreenControllerB_OnEventTestButton(Hub* self, const ZentuMethod*)
{
    const int32_t c = self->eventTestCounter + 2;
    self->eventTestCounter = c;
    self->eventTestOverride = true;
    Game::UILabel* testLabel = EventLabel(self->menuRoot, kEventTestLabelChild);
    if (c >= 8)
    {
        self->CheckEventWindow(EventNow());
        self->eventTestCounter = -1;
        self->eventWindowOpen = false;
        self->eventTestPressCount = 0;
        EventSetLabel(testLabel, kEventTestReset);
    }
    else
    {
        Game::GameState::set_IntB(c);
        self->eventWindowOpen = true;
        self->eventTestPressCount += 1;
        game::SetLabelText(testLabel, Concat({Text(kEventTestPrefix), Decimal(self->eventTestPressCount)}));
    }
    Log(Concat({Text(kEventLogPrefix), Decimal(Game::GameState::IntB())}));
    self->ShowEventBadge(self->eventWindowOpen);
}

void Game_MenuScreenControllerB_FindEventLabels(Hub* self, const ZentuMethod*)
{
    self->eventPopupTitleLabel = EventLabel(self->eventPopup, kEventTitleChild);
    self->eventPopupTextLabelA = EventLabel(self->eventPopup, kEventTextAChild);
    self->eventPopupTextLabelB = EventLabel(self->eventPopup, kEventTextBChild);
    self->eventPlayButtonLabel = EventLabel(self->eventPlayButton, kHubLabelChild);
    GameObject* rows[3] = {self->eventRewardRow1, self->eventRewardRow2, self->eventRewardRow3};
    Game::UILabel** names[3] = {&self->eventRewardNameLabel1, &self->eventRewardNameLabel2,
                                &self->eventRewardNameLabel3};
    Game::UILabel** values[3] = {&self->eventRewardValueLabel1, &self->eventRewardValueLabel2,
                                 &self->eventRewardValueLabel3};
    for (int32_t i = 0; i < 3; ++i)
    {
        *names[i] = EventLabel(rows[i], kEventRewardName);
        *values[i] = EventLabel(rows[i], kEventRewardValue);
    }
    self->eventClosedMessageLabel = EventLabel(self->eventClosedPopup, kEventMessageChild);
    self->eventClosedButtonLabel = EventLabel(self->eventClosedPopupButton, kHubLabelChild);
}

void Game_MenuScreenControllerB_ApplyEventTexts(Hub* self, const ZentuMethod*)
{
    EventSetLabel(self->eventButtonLabel, kEventTitleText);
    EventSetLabel(self->eventPopupTitleLabel, kEventTitleText);
    EventSetLocalized(self->eventPopupTextLabelB, kEventTextBKey);
    EventSetLocalized(self->eventPopupTextLabelA, kEventTextAKey);
    EventSetLocalized(self->eventPlayButtonLabel, kEventPlayKey);
    EventSetLocalized(self->eventRewardNameLabel1, kEventRewardKeys[0]);
    EventSetLocalized(self->eventRewardNameLabel2, kEventRewardKeys[1]);
    EventSetLocalized(self->eventRewardNameLabel3, kEventRewardKeys[2]);
    EventSetLocalized(self->eventClosedButtonLabel, kEventCloseKey);
    EventSetLabel(self->eventRewardValueLabel1, kEventValueA);
    EventSetLabel(self->eventRewardValueLabel3, kEventValueA);
    EventSetLabel(self->eventRewardValueLabel2, kEventValueC);
}
