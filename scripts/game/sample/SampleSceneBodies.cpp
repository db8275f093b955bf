// The sample scenes' behaviours.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

void Game_AnimatorParameterCycle_ctor(Game::AnimatorParameterCycle* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->interval = 1.0f;
}
void Game_AnimatorParameterCycle_Start(Game::AnimatorParameterCycle* self, const ZentuMethod*)
{
    if (!Alive(self->animator))
        self->animator = Component<VornaEngine::Animator>(GameObjectOf(self));
}
void Game_AnimatorParameterCycle_Update(Game::AnimatorParameterCycle* self, const ZentuMethod*)
{
    if (!Alive(self->animator) || self->parameter == nullptr || !(self->interval > 0.0f))
        return;
    self->elapsed += VornaEngine::Time::deltaTime();
    // One flip a frame at most: a long frame delays the next flip rather than skipping one.
    if (self->elapsed < self->interval)
        return;
    self->elapsed -= self->interval;
    if (self->elapsed > self->interval)
        self->elapsed = 0.0f;
    self->value = !self->value;
    self->animator->SetBool(self->parameter, self->value);
}
