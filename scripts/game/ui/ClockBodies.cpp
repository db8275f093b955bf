// Game.UnscaledClock (real time between frames, clamped to [0, 1] s, sampled once a frame) and
// Game.SpringPanel (a clipping panel moved on that clock while its clip offset moves the other way).
//
// Rules kept: `SpringPanel` writes the panel's clip offset exactly opposite to its move, even for steps the offset
// setter would ignore (0.001 or less), so the clip area never drifts on screen; it refreshes the scroll view's bars
// on its object after every step.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using UnscaledClock = Game_UnscaledClock_t;
using Spring = Game_SpringPanel_t;

void Game_UnscaledClock_ctor(UnscaledClock* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
Game_UnscaledClock_t* Game_UnscaledClock_Ensure(const ZentuMethod*)
{
    auto* s = Statics_Game_UnscaledClock();
    if (!Alive(s->clock))
    {
        auto* go = New_VornaEngine_GameObject_String(UI_TEXT(UnscaledClock_ObjectName));
        Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(go);
        s->clock = AddComponent<UnscaledClock>(go);
        s->clock->lastTime = RealTime();
    }
    return s->clock;
}
float Game_UnscaledClock_get_time(const ZentuMethod*) { return Call_Game_UnscaledClock_Ensure()->lastTime; }
float Game_UnscaledClock_get_deltaTime(const ZentuMethod*) { return Call_Game_UnscaledClock_Ensure()->frameDelta; }
void Game_UnscaledClock_Update(UnscaledClock* self, const ZentuMethod*)
{
    const float t = RealTime();
    const float d = t - self->lastTime;
    self->frameDelta = d < 0.0f ? 0.0f : (d > 1.0f ? 1.0f : d);
    self->lastTime = t;
}

void Game_SpringPanel_ctor(Spring* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->strength = 10.0f;
}
Game_SpringPanel_t*
Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* go, VornaEngine_Vector3_t position,
                                                                         float strength, const ZentuMethod*)
{
    Spring* sp = Component<Spring>(go);
    if (sp == nullptr)
        sp = AddComponent<Spring>(go);
    sp->target = position;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->threshold = 0.0f;
    Call_VornaEngine_Behaviour_set_enabled_Boolean(sp, true);
    return sp;
}
void Game_SpringPanel_Start(Spring* self, const ZentuMethod*)
{
    GameObject* go = GameObjectOf(self);
    self->panel = Component<Panel>(go);
    self->scrollView = Component<Game_ScrollView_t>(go);
    self->cachedTransform = TransformOf(self);
}
void Game_SpringPanel_Update(Spring* self, const ZentuMethod*)
{
    CallVirtual_Game_SpringPanel_AdvanceTowardsPosition(self);
}
void Game_SpringPanel_AdvanceTowardsPosition(Spring* self, const ZentuMethod*)
{
    const float dt = Call_Game_UnscaledClock_get_deltaTime();
    Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : TransformOf(self);
    if (self->threshold == 0.0f)
        self->threshold = std::fmax(PointDistance(LocalPosition(t), self->target) * 0.005f, 0.00001f);
    const V3 before = LocalPosition(t);
    V3 after = LerpV3(before, self->target, Call_Game_LayoutMath_SpringFactor_Single_Single(self->strength, dt));
    bool arrived = false;
    if (self->threshold >= PointDistance(after, self->target))
    {
        after = self->target;
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self, false);
        arrived = true;
    }
    SetLocalPosition(t, after);
    const V3 offset = Sub(after, before);
    Panel* p = zentu::gen::NotNull(self->panel);
    const V2 clip = Call_Game_Panel_get_clipOffset(p);
    const V2 next{clip.x - offset.x, clip.y - offset.y};
    Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(p, next);
    // The setter ignores steps of 0.001 or less; the offset still follows the move exactly, so the clip
    // area does not drift on screen over many small steps.
    p->clipOffsetField = next;
    if (Alive(self->scrollView))
        CallVirtual_Game_ScrollView_RefreshBars_Boolean(self->scrollView, false);
    if (arrived && self->onFinished != nullptr)
        Call_Game_SpringPanel_FinishedHandler_Invoke(self->onFinished);
}
