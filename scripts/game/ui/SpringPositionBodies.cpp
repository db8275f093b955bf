// Game.SpringPosition (an object moved towards a position by the toolkit's millisecond spring until it is
// within a thousandth of its starting distance, then placed there), Game.DrivenAlpha and Game.DrivenColor
// (a persisted value an engine clip animates, copied into the object's widget and panel every frame).
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using SpringPosition = Game::SpringPosition;

// Begin aims a spring at a position and enables it; Update then covers part of the remaining way
// per frame and, on arrival, runs the callback, sends the message and disables the component. The
// two driven components push a value instead: OnEnable looks up what sits on the same object and
// applies the value at once, and LateUpdate applies it again after animation.
ZENTU_DELEGATE_CTOR(Game_SpringPosition_SpringFinished)
void Game_SpringPosition_SpringFinished_Invoke_Game_SpringPosition(Game_SpringPosition_SpringFinished_t* self,
                                                                   SpringPosition* spring_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), spring_);
}

void Game_SpringPosition_ctor(SpringPosition* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->strength = 10.0f;
}
SpringPosition* Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* go_, V3 pos_,
                                                                                            float strength_,
                                                                                            const ZentuMethod*)
{
    SpringPosition* sp = Component<SpringPosition>(zentu::gen::NotNull(go_));
    if (sp == nullptr)
        sp = AddComponent<SpringPosition>(go_);
    sp->target = pos_;
    sp->strength = strength_;
    // Dropped on each call, so a callback meant for the previous move can't fire for this one; a
    // caller sets its own after Begin returns.
    sp->arrived = nullptr;
    // A running spring keeps its arrival distance and only gets the new target.
    if (!Enabled(sp))
    {
        // Zero stands for not measured yet and makes the next Update derive the arrival distance
        // from where the object is by then.
        sp->threshold = 0.0f;
        sp->set_enabled(true);
    }
    return sp;
}
void Game_SpringPosition_Start(SpringPosition* self, const ZentuMethod*) { self->cachedTransform = TransformOf(self); }
void Game_SpringPosition_Update(SpringPosition* self, const ZentuMethod*)
{
    const float dt = self->useUnscaledTime ? Game::UnscaledClock::deltaTime() : VornaEngine::Time::deltaTime();
    Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : (self->cachedTransform = TransformOf(self));
    const V3 p = self->useWorldSpace ? WorldPosition(t) : LocalPosition(t);
    // An object 200 units away gets a threshold of 0.2. One that already stands on the target
    // keeps 0, and the 0 >= 0 test below still counts as arrived.
    if (self->threshold == 0.0f)
        self->threshold = PointDistance(p, self->target) * 0.001f;
    V3 next = LerpV3(p, self->target, Game::LayoutMath::SpringFactor(self->strength, dt));
    // Tested on the new position, so the step that comes within range is replaced by the exact
    // target in the same frame.
    const bool done = self->threshold >= PointDistance(next, self->target);
    if (done)
        next = self->target;
    if (self->useWorldSpace)
        SetWorldPosition(t, next);
    else
        SetLocalPosition(t, next);
    if (!done)
        return;
    // Runs after the position is written, so the callback sees the object at its target.
    if (self->arrived != nullptr)
        self->arrived->Invoke(self);
    if (Alive(self->finishTarget) && HasText(self->finishMessage))
        SendOptional(self->finishTarget, self->finishMessage, self);
    self->set_enabled(false);
}

void Game_DrivenAlpha_ctor(Game::DrivenAlpha* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->drivenAlpha = 1.0f;
}
void Game_DrivenAlpha_Apply(Game::DrivenAlpha* self, const ZentuMethod*)
{
    // Either one may be absent; with both present, widget and panel get the same alpha.
    if (Alive(self->cachedWidget))
        CallVirtual_Game_RectBase_set_alpha_Single(self->cachedWidget, self->drivenAlpha);
    if (Alive(self->cachedPanel))
        CallVirtual_Game_RectBase_set_alpha_Single(self->cachedPanel, self->drivenAlpha);
}
void Game_DrivenAlpha_OnEnable(Game::DrivenAlpha* self, const ZentuMethod*)
{
    // Looked up again at each enabling, so a widget or panel added while this was disabled is
    // picked up.
    GameObject* go = GameObjectOf(self);
    self->cachedWidget = Component<Widget>(go);
    self->cachedPanel = Component<Panel>(go);
    self->Apply();
}
// After the frame's animation has written the value.
void Game_DrivenAlpha_LateUpdate(Game::DrivenAlpha* self, const ZentuMethod*) { self->Apply(); }

void Game_DrivenColor_ctor(Game::DrivenColor* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->drivenColor = Colour{1, 1, 1, 1};
}
void Game_DrivenColor_Apply(Game::DrivenColor* self, const ZentuMethod*)
{
    self->cachedWidget->set_color(self->drivenColor);
}
void Game_DrivenColor_OnEnable(Game::DrivenColor* self, const ZentuMethod*)
{
    self->cachedWidget = Component<Widget>(GameObjectOf(self));
    self->Apply();
}
void Game_DrivenColor_LateUpdate(Game::DrivenColor* self, const ZentuMethod*) { self->Apply(); }
