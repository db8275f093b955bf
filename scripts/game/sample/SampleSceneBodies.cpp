// The sample scenes' behaviours.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

void Game_AnimatorParameterCycle_ctor(Game_AnimatorParameterCycle_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->interval = 1.0f;
}
void Game_AnimatorParameterCycle_Start(Game_AnimatorParameterCycle_t* self, const ZentuMethod*)
{
    if (!Alive(self->animator))
        self->animator = Component<VornaEngine_Animator_t>(GameObjectOf(self));
}
void Game_AnimatorParameterCycle_Update(Game_AnimatorParameterCycle_t* self, const ZentuMethod*)
{
    if (!Alive(self->animator) || self->parameter == nullptr || !(self->interval > 0.0f))
        return;
    self->elapsed += Call_VornaEngine_Time_get_deltaTime();
    // One flip a frame at most: a long frame delays the next flip rather than skipping one.
    if (self->elapsed < self->interval)
        return;
    self->elapsed -= self->interval;
    if (self->elapsed > self->interval)
        self->elapsed = 0.0f;
    self->value = !self->value;
    Call_VornaEngine_Animator_SetBool_String_Boolean(self->animator, self->parameter, self->value);
}
