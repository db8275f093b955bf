// The stage-ready panel's two timer buttons: their slot buttons send to the scene flow's object, whose
// workshop they start; the first button's label follows the scene flow's saved states every frame: the
// countdown to the workshop's opening while it is locked, then the boost's minutes and seconds while a
// boost runs, else the ready text. This code only reads the scene flow's dates and states.
#include "scripts/game/GameRoles.h"
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::menus;
using zentu::vm::ZentuMethod;

namespace stage_timer
{

using Controller = Game::MenuScreenControllerC;

// Game data: the buttons and the title under the ready panel, the label child of every button of the
// screen, the scene flow's two saved states and the texts.
constexpr const char* kTimerButtonAPath = "TimerButtonA";
constexpr const char* kTimerButtonBPath = "TimerButtonB";
constexpr const char* kTimerTitlePath = "TimerTitle";
constexpr const char* kButtonLabelChild = roles::kCommonLabelChild;
constexpr const char* kTimerStateAKey = game::flow::kUnlockedKey;
constexpr const char* kTimerStateBKey = game::flow::kBoostStateKey;
constexpr const char* kTimerTitleKey = "stage.timer_title";
constexpr const char* kTimerButtonBKey = "stage.timer_button_b";
constexpr const char* kLongCountdownKey = "stage.timer_countdown_long";
constexpr const char* kShortCountdownKey = "stage.timer_countdown_short";
constexpr const char* kReadyKey = "stage.timer_ready";

int32_t TimerState(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String(Text(key)); }
Game::SceneFlowController* Flow(Controller* self) { return zentu::gen::NotNull(self->sceneFlow); }
zentu::vm::ManagedObject* Boxed(int32_t value) { return BoxInt(value); }

} // namespace stage_timer

using namespace stage_timer;

void Game_MenuScreenControllerC_FindTimerButtons(Controller* self, const ZentuMethod*)
{
    self->sceneFlow = Component<Game::SceneFlowController>(zentu::gen::NotNull(FindObject(kSceneFlowObjectName)));
    self->timerButtonA = ChildAt(self->readyPanel, kTimerButtonAPath);
    self->timerButtonB = ChildAt(self->readyPanel, kTimerButtonBPath);
    Game::MenuScreenControllerC::WireToSceneFlow(self->timerButtonA);
    Game::MenuScreenControllerC::WireToSceneFlow(self->timerButtonB);
}

void Game_MenuScreenControllerC_WireToSceneFlow_VornaEngine_GameObject(GameObject* button_, const ZentuMethod*)
{
    GameObject* target = FindObject(kSceneFlowObjectName);
    if (!Alive(zentu::gen::Upcast<VornaEngine::Object>(target)))
        return;
    auto* slot = zentu::gen::NotNull(Component<Game::SlotButton>(button_));
    slot->target = target;
}

void Game_MenuScreenControllerC_InitTimerLabels(Controller* self, const ZentuMethod*)
{
    self->timerTitleLabel = LabelAt(self->readyPanel, kTimerTitlePath);
    self->timerButtonALabel = LabelAt(self->timerButtonA, kButtonLabelChild);
    self->timerButtonBLabel = LabelAt(self->timerButtonB, kButtonLabelChild);
    game::SetLabelText(self->timerTitleLabel, Localized(kTimerTitleKey));
    game::SetLabelText(self->timerButtonALabel, Text(""));
    game::SetLabelText(self->timerButtonBLabel, Localized(kTimerButtonBKey));
}

void Game_MenuScreenControllerC_UpdateTimerButton(Controller* self, const ZentuMethod*)
{
    if (TimerState(kTimerStateAKey) == 0)
        self->ShowTimerCountdownA();
    else if (TimerState(kTimerStateAKey) == 1)
    {
        if (TimerState(kTimerStateBKey) == 1)
            self->ShowTimerStateB(1);
        else if (TimerState(kTimerStateBKey) == 0)
            self->ShowTimerStateB(0);
    }
}

void Game_MenuScreenControllerC_RefreshTimerButton(Controller* self, const ZentuMethod*) { self->UpdateTimerButton(); }

void Game_MenuScreenControllerC_ShowTimerCountdownA(Controller* self, const ZentuMethod*)
{
    System::TimeSpan left = game::flow::Remaining(Flow(self)->UnlockAt());
    // An opening already past (or never set: the earliest date) counts down no further than zero; a negative
    // count is no time a player can wait for.
    if (left.Ticks() < 0)
        left = System::TimeSpan{};
    const int32_t hours = left.Days() * 24 + left.Hours();
    game::SetLabelText(self->timerButtonALabel,
                       Call_System_String_Format_String_Object_Object_Object(
                           Localized(kLongCountdownKey), Boxed(hours), Boxed(left.Minutes()), Boxed(left.Seconds())));
}

void Game_MenuScreenControllerC_ShowTimerStateB_Int32(Controller* self, int32_t state_, const ZentuMethod*)
{
    if (state_ == 1)
    {
        System::TimeSpan left = game::flow::Remaining(Flow(self)->BoostEnd());
        game::SetLabelText(self->timerButtonALabel,
                           Call_System_String_Format_String_Object_Object(
                               Localized(kShortCountdownKey), Boxed(left.Minutes()), Boxed(left.Seconds())));
    }
    else if (state_ == 0)
        game::SetLabelText(self->timerButtonALabel, Localized(kReadyKey));
}
