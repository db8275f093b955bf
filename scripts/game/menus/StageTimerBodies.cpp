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

using Controller = Game_MenuScreenControllerC_t;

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
Game_SceneFlowController_t* Flow(Controller* self) { return zentu::gen::NotNull(self->sceneFlow); }
zentu::vm::ManagedObject* Boxed(int32_t value) { return BoxInt(value); }

} // namespace stage_timer

using namespace stage_timer;

void Game_MenuScreenControllerC_FindTimerButtons(Controller* self, const ZentuMethod*)
{
    self->sceneFlow = Component<Game_SceneFlowController_t>(zentu::gen::NotNull(FindObject(kSceneFlowObjectName)));
    self->timerButtonA = ChildAt(self->readyPanel, kTimerButtonAPath);
    self->timerButtonB = ChildAt(self->readyPanel, kTimerButtonBPath);
    Call_Game_MenuScreenControllerC_WireToSceneFlow_VornaEngine_GameObject(self->timerButtonA);
    Call_Game_MenuScreenControllerC_WireToSceneFlow_VornaEngine_GameObject(self->timerButtonB);
}

void Game_MenuScreenControllerC_WireToSceneFlow_VornaEngine_GameObject(GameObject* button_, const ZentuMethod*)
{
    GameObject* target = FindObject(kSceneFlowObjectName);
    if (!Alive(reinterpret_cast<VornaEngine_Object_t*>(target)))
        return;
    auto* slot = zentu::gen::NotNull(Component<Game_SlotButton_t>(button_));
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
        Call_Game_MenuScreenControllerC_ShowTimerCountdownA(self);
    else if (TimerState(kTimerStateAKey) == 1)
    {
        if (TimerState(kTimerStateBKey) == 1)
            Call_Game_MenuScreenControllerC_ShowTimerStateB_Int32(self, 1);
        else if (TimerState(kTimerStateBKey) == 0)
            Call_Game_MenuScreenControllerC_ShowTimerStateB_Int32(self, 0);
    }
}

void Game_MenuScreenControllerC_RefreshTimerButton(Controller* self, const ZentuMethod*)
{
    Call_Game_MenuScreenControllerC_UpdateTimerButton(self);
}

void Game_MenuScreenControllerC_ShowTimerCountdownA(Controller* self, const ZentuMethod*)
{
    System_TimeSpan_t left = game::flow::Remaining(Call_Game_SceneFlowController_get_UnlockAt(Flow(self)));
    // An opening already past (or never set: the earliest date) counts down no further than zero; a negative
    // count is no time a player can wait for.
    if (Call_System_TimeSpan_get_Ticks(&left) < 0)
        left = System_TimeSpan_t{};
    const int32_t hours = Call_System_TimeSpan_get_Days(&left) * 24 + Call_System_TimeSpan_get_Hours(&left);
    game::SetLabelText(self->timerButtonALabel,
                       Call_System_String_Format_String_Object_Object_Object(
                           Localized(kLongCountdownKey), Boxed(hours), Boxed(Call_System_TimeSpan_get_Minutes(&left)),
                           Boxed(Call_System_TimeSpan_get_Seconds(&left))));
}

void Game_MenuScreenControllerC_ShowTimerStateB_Int32(Controller* self, int32_t state_, const ZentuMethod*)
{
    if (state_ == 1)
    {
        System_TimeSpan_t left = game::flow::Remaining(Call_Game_SceneFlowController_get_BoostEnd(Flow(self)));
        game::SetLabelText(self->timerButtonALabel,
                           Call_System_String_Format_String_Object_Object(
                               Localized(kShortCountdownKey), Boxed(Call_System_TimeSpan_get_Minutes(&left)),
                               Boxed(Call_System_TimeSpan_get_Seconds(&left))));
    }
    else if (state_ == 0)
        game::SetLabelText(self->timerButtonALabel, Localized(kReadyKey));
}
