// Game.UnscaledClock (real time between frames, clamped to [0, 1] s, sampled once a frame) and
// Game.SpringPanel (a clipping panel moved on that clock while its clip offset moves the other way).
//
// Rules kept: `SpringPanel` writes the panel's clip offset exactly opposite to its move, even for steps the offset
// setter would ignore (0.001 or less), so the clip area never drifts on screen; it refreshes the scroll view's bars
// on its object after every step.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using UnscaledClock = Game::UnscaledClock;
using Spring = Game::SpringPanel;

void Game_UnscaledClock_ctor(UnscaledClock* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
Game::UnscaledClock* Game_UnscaledClock_Ensure(const ZentuMethod*)
{
    auto* s = Statics_Game_UnscaledClock();
    if (!Alive(s->clock))
    {
        auto* go = New_VornaEngine_GameObject_String(UI_TEXT(UnscaledClock_ObjectName));
        VornaEngine::Object::DontDestroyOnLoad(go);
        s->clock = AddComponent<UnscaledClock>(go);
        s->clock->lastTime = RealTime();
    }
    return s->clock;
}
float Game_UnscaledClock_get_time(const ZentuMethod*) { return Game::UnscaledClock::Ensure()->lastTime; }
float Game_UnscaledClock_get_deltaTime(const ZentuMethod*) { return Game::UnscaledClock::Ensure()->frameDelta; }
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
Game::SpringPanel*
Game_SpringPanel_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* go, VornaEngine::Vector3 position,
                                                                         float strength, const ZentuMethod*)
{
    Spring* sp = Component<Spring>(go);
    if (sp == nullptr)
        sp = AddComponent<Spring>(go);
    sp->target = position;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->threshold = 0.0f;
    sp->set_enabled(true);
    return sp;
}
void Game_SpringPanel_Start(Spring* self, const ZentuMethod*)
{
    GameObject* go = GameObjectOf(self);
    self->panel = Component<Panel>(go);
    self->scrollView = Component<Game::ScrollView>(go);
    self->cachedTransform = TransformOf(self);
}
void Game_SpringPanel_Update(Spring* self, const ZentuMethod*) { self->AdvanceTowardsPosition(); }
void Game_SpringPanel_AdvanceTowardsPosition(Spring* self, const ZentuMethod*)
{
    const float dt = Game::UnscaledClock::deltaTime();
    Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : TransformOf(self);
    if (self->threshold == 0.0f)
        self->threshold = std::fmax(PointDistance(LocalPosition(t), self->target) * 0.005f, 0.00001f);
    const V3 before = LocalPosition(t);
    V3 after = LerpV3(before, self->target, Game::LayoutMath::SpringFactor(self->strength, dt));
    bool arrived = false;
    if (self->threshold >= PointDistance(after, self->target))
    {
        after = self->target;
        self->set_enabled(false);
        arrived = true;
    }
    SetLocalPosition(t, after);
    const V3 offset = Sub(after, before);
    Panel* p = zentu::gen::NotNull(self->panel);
    const V2 clip = p->clipOffset();
    const V2 next{clip.x - offset.x, clip.y - offset.y};
    p->set_clipOffset(next);
    // The setter ignores steps of 0.001 or less; the offset still follows the move exactly, so the clip
    // area does not drift on screen over many small steps.
    p->clipOffsetField = next;
    if (Alive(self->scrollView))
        self->scrollView->RefreshBars(false);
    if (arrived && self->onFinished != nullptr)
        Call_Game_SpringPanel_FinishedHandler_Invoke(self->onFinished);
}
