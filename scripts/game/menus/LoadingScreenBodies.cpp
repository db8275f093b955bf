// LoadingScreen: numbered tips (a localised text and a picture each) fading in and out, stepped on by a
// timer or the next-tip control, then the menu scene; the skip control asks for the menu scene at once.
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace game::menu_screens;
using zentu::vm::ZentuMethod;

namespace loading_screen
{

// Game data: the names the screen finds, its coroutines and the prefixes of the tips' keys and pictures.
constexpr const char* kLoadingScreenUiRootName = game::roles::kLoadingRootObject;
constexpr const char* kTipLabelPath = "TipPanel/TipLabel";
constexpr const char* kNextControlPath = game::roles::kNextTipControlPath;
constexpr const char* kTipPictureName = "TipPicture";
constexpr const char* kTipTextPrefix = "loading.tip";
constexpr const char* kTipPicturePrefix = "tip_";
constexpr const char* kRunSequence = "RunSequence";
constexpr const char* kWaitShort = "WaitShort";
constexpr const char* kCycleTips = "CycleTips";
constexpr int32_t kDefaultTipCount = 4;

using Screen = Game::LoadingScreen;

GameObject* LabelObject(Screen* self) { return GameObjectOf(self->tipLabel); }
void FadeLabel(Screen* self, float seconds, float alpha) { FadeTo(LabelObject(self), seconds, alpha); }

// The counter moves on before the bound test, so after the last tip it stands at the count + 1.
bool StepTipNumber(Screen* self)
{
    // old is the tip now on screen. With four tips, old = 3 moves on to 4 and returns true, so tip
    // 4 is shown; old = 4 moves on to 5, sets done and returns false, which lets RunSequence leave
    // its polling loop.
    const int32_t old = self->tipNumber;
    self->tipNumber = old + 1;
    if (old >= self->tipCount)
    {
        self->done = true;
        return false;
    }
    return true;
}

} // namespace loading_screen

using namespace loading_screen;

void Game_LoadingScreen_ctor(Screen* self, const ZentuMethod*)
{
    self->tipCount = kDefaultTipCount;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Finds the widgets that the coroutines use, so it has to run before Start. The label starts
// transparent and the next control hidden, so neither shows before RunSequence brings it up.
void Game_LoadingScreen_Awake(Screen* self, const ZentuMethod*)
{
    self->uiRoot = VornaEngine::GameObject::Find(Text(kLoadingScreenUiRootName));
    self->tipLabel = LabelOn(ChildAt(self->uiRoot, kTipLabelPath));
    self->nextControl = ChildAt(self->uiRoot, kNextControlPath);
    self->tipPicture = Component<Game::AtlasSprite>(ChildAt(LabelObject(self), kTipPictureName));
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(self->tipLabel), 0.0f);
    SetShown(self->nextControl, false);
}

void Game_LoadingScreen_Start(Screen* self, const ZentuMethod*) { StartCoroutineNamed(self, kRunSequence); }

// Number 3 looks up the text "loading.tip3" and the sprite "tip_3", so a further tip needs both of
// them and a higher tip count.
void Game_LoadingScreen_ShowTip_Int32(Screen* self, int32_t number_, const ZentuMethod*)
{
    zentu::gen::NotNull(self->tipLabel)->set_text(Localized(Concat({Text(kTipTextPrefix), Decimal(number_)})));
    zentu::gen::NotNull(self->tipPicture)->set_spriteName(Concat({Text(kTipPicturePrefix), Decimal(number_)}));
}

// The main sequence: it shows tip 1, starts the tip cycle and then just waits for done. The cycle
// is a coroutine of its own, so NextTip can stop and restart it without disturbing this one.
bool Game_LoadingScreen_U3CRunSequenceU3Ec_Iterator_MoveNext(Game_LoadingScreen_U3CRunSequenceU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    // Has to be set before CycleTips starts, because StepTipNumber counts on from this value.
    self->tipNumber = 1;
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(self->tipLabel), 0.0f);
    self->ShowTip(1);
    ZENTU_YIELD(Wait(0.5f));
    // The fade takes 2 s but the wait after it 1 s, so the next control comes up while the tip is
    // still fading in.
    FadeLabel(self, 2.0f, 1.0f);
    ZENTU_YIELD(Wait(1.0f));
    SetShown(self->nextControl, true);
    // Not yielded on: the cycle runs beside the polling loop below. Its 4 s begin here, so the
    // timer leaves tip 1 about 5 s after its fade-in began.
    StartCoroutineNamed(self, kCycleTips);
    ZENTU_YIELD(StartCoroutineNamed(self, kWaitShort));
    // done is polled every 0.2 s.
    while (!self->done)
        ZENTU_YIELD(StartCoroutineNamed(self, kWaitShort));
    // The menu is asked for only after this 1 s fade has run out, so the last tip is not cut off.
    FadeLabel(self, 1.0f, 0.0f);
    ZENTU_YIELD(Wait(1.0f));
    LoadScene(kMenuScene);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// One polling step, written as a plain state machine: state 0 yields the wait and moves to state
// 1, and the next call finishes.
bool Game_LoadingScreen_U3CWaitShortU3Ec_Iterator_MoveNext(Game_LoadingScreen_U3CWaitShortU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    if (it->m_State == 0)
        return zentu::gen::Yield(it, 1, Wait(0.2f));
    return zentu::gen::Finish(it);
}

// One timed step to the next tip. It starts itself again at its end instead of looping, so a run
// covers one tip and can be stopped by name between two steps.
bool Game_LoadingScreen_U3CCycleTipsU3Ec_Iterator_MoveNext(Game_LoadingScreen_U3CCycleTipsU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(4.0f));
    // Hidden before the step, so that no tap can start NextTip while this run is changing the tip.
    SetShown(self->nextControl, false);
    // The last tip stays shown and the control hidden.
    if (!StepTipNumber(self))
        ZENTU_YIELD_BREAK();
    FadeLabel(self, 0.8f, 0.0f);
    ZENTU_YIELD(Wait(0.8f));
    self->ShowTip(self->tipNumber);
    FadeLabel(self, 2.0f, 1.0f);
    ZENTU_YIELD(Wait(1.0f));
    SetShown(self->nextControl, true);
    StartCoroutineNamed(self, kCycleTips);
    ZENTU_ITERATOR_END();
}

// The same step as CycleTips without the 4 s wait, taken when the player asks for the next tip.
bool Game_LoadingScreen_U3CNextTipU3Ec_Iterator_MoveNext(Game_LoadingScreen_U3CNextTipU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    PlayClick();
    SetShown(self->nextControl, false);
    // The timer has to stop before the step. If it ran on, both coroutines would raise tipNumber
    // and a tip would be passed over.
    StopByName(self, kCycleTips);
    if (!StepTipNumber(self))
        ZENTU_YIELD_BREAK();
    FadeLabel(self, 0.8f, 0.0f);
    ZENTU_YIELD(Wait(0.8f));
    self->ShowTip(self->tipNumber);
    FadeLabel(self, 2.0f, 1.0f);
    ZENTU_YIELD(Wait(1.0f));
    // A fresh four-second period begins.
    SetShown(self->nextControl, true);
    StartCoroutineNamed(self, kCycleTips);
    ZENTU_ITERATOR_END();
}

// Goes straight to the menu: it does not set done and does not wait for the closing fade of
// RunSequence.
void Game_LoadingScreen_Skip(Screen*, const ZentuMethod*)
{
    PlayClick();
    LoadScene(kMenuScene);
}
