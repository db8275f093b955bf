// Game.Tooltip: the screen's one tooltip window, a label with an optional background framed around it,
// placed next to the pointer and faded and grown in on the unscaled clock.
//
// Departure kept on purpose: destroying a tooltip clears `Tooltip.instance` only when it is that tooltip.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace tooltip_bodies
{
using TooltipT = Game::Tooltip;
using Label = Game::UILabel;

} // namespace tooltip_bodies

using namespace tooltip_bodies;

void Game_Tooltip_ctor(TooltipT* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // The speed is multiplied by the frame time in Update to give the share of the remaining fade
    // covered in that frame.
    self->transitionSpeed = 10.0f;
    self->scalingTransitions = true;
}
bool Game_Tooltip_get_isVisible(const ZentuMethod*)
{
    // The answer follows the target and not the fade: it is true as soon as a text is accepted and
    // false as soon as hiding begins, though the window may still be partly visible.
    TooltipT* t = Statics_Game_Tooltip()->instance;
    return Alive(t) && t->targetAlpha == 1.0f;
}
void Game_Tooltip_Show_String(ManagedString* text, const ZentuMethod*)
{
    // Without a live instance the call does nothing. A null or empty text hides the tooltip, by
    // way of SetText.
    TooltipT* t = Statics_Game_Tooltip()->instance;
    if (Alive(t))
        t->SetText(text);
}
void Game_Tooltip_Awake(TooltipT* self, const ZentuMethod*) { Statics_Game_Tooltip()->instance = self; }
// Only the shown tooltip's own destruction leaves the screen without one; destroying another keeps it.
void Game_Tooltip_OnDestroy(TooltipT* self, const ZentuMethod*)
{
    auto* s = Statics_Game_Tooltip();
    if (s->instance == self)
        s->instance = nullptr;
}
void Game_Tooltip_Start(TooltipT* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    // The widgets are gathered once, so one added below the tooltip later does not take part in
    // the fade.
    self->widgets =
        GameObjectOf(self)->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Widget), true, true, false, false);
    self->anchorPosition = LocalPosition(self->cachedTransform);
    if (!Alive(self->referenceCamera))
        self->referenceCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
    self->SetAlpha(0.0f);
}
void Game_Tooltip_SetAlpha_Single(TooltipT* self, float alpha, const ZentuMethod*)
{
    for (int32_t i = 0; self->widgets != nullptr && i < Length(self->widgets); ++i)
    {
        Widget* w = At<Widget*>(self->widgets, i);
        if (!Alive(w))
            continue;
        // Only alpha is replaced; each widget keeps its own red, green and blue.
        Colour c = w->color();
        c.a = alpha;
        w->set_color(c);
    }
}
void Game_Tooltip_SetText_String(TooltipT* self, ManagedString* text, const ZentuMethod*)
{
    Label* label = Alive(self->label) ? self->label : nullptr;
    // Hiding changes only the target alpha. The old text, size and position stay, so the window
    // fades out as it was.
    if (label == nullptr || System::String::IsNullOrEmpty(text))
    {
        self->targetAlpha = 0.0f;
        return;
    }
    if (!Alive(self->cachedTransform))
        self->cachedTransform = TransformOf(self);
    self->targetAlpha = 1.0f;
    label->set_text(text);
    // This is in screen pixels for now; the branches below turn it into the resting position that
    // Update moves towards.
    self->anchorPosition = VornaEngine::Input::mousePosition();

    Widget* bg = Alive(self->background) ? self->background : nullptr;
    // An anchored background gets its size from its anchors, so it is left alone and `size` keeps
    // its earlier value.
    if (bg != nullptr && !bg->hasAnchors())
    {
        Transform* lt = TransformOf(label);
        const V3 o = LocalPosition(lt), k = LocalScale(lt);
        // The measured size is only right for the text just set once the label has been laid out
        // again.
        if (label->needsLayout())
            Call_Game_UILabel_LayoutText(label);
        const V2 m = label->measuredSize();
        self->size = V3{m.x * k.x, m.y * k.y, 0};
        const V4 b = bg->borderInsets();
        // The label's offset is repeated on the far side as padding. With a scaled text width of
        // 100, borders of 10 and the label at x 15, the result is 100 + 20 + 10 = 130, or 15 on
        // each side. The vertical offset is negated because the label lies below the top edge.
        self->size.x += b.x + b.z + (o.x - b.x) * 2.0f;
        self->size.y += b.y + b.w + (-o.y - b.y) * 2.0f;
        bg->set_width(RoundToInt(self->size.x));
        bg->set_height(RoundToInt(self->size.y));
    }

    const float sw = float(ScreenWidth()), sh = float(ScreenHeight());
    if (Alive(self->referenceCamera) && sw > 0 && sh > 0)
    {
        Camera* cam = self->referenceCamera;
        V3 p = self->anchorPosition;
        p.x = Clamp01(p.x / sw);
        p.y = Clamp01(p.y / sh);
        Transform* parent = ParentOf(self->cachedTransform);
        const float lossy = Alive(parent) ? parent->lossyScale().y : 1.0f;
        const float activeSize = cam->orthographicSize() / lossy;
        // Screen pixels per local unit: half the screen height over the camera's half height in
        // the parent's units. At height 720 and activeSize 360 it is 1, so a window 130 wide takes
        // 130/1280, about 0.10, of a 1280 pixel screen.
        const float ratio = sh * 0.5f / activeSize;
        const float mx = ratio * self->size.x / sw, my = ratio * self->size.y / sh;
        // The window extends right and down from its point, so x is held back from the right edge
        // and y is kept up from the bottom.
        p.x = std::fmin(p.x, 1.0f - mx);
        p.y = std::fmax(p.y, my);
        SetWorldPosition(self->cachedTransform, cam->ViewportToWorldPoint(p));
        // Read back as a local position and rounded to whole units, so the window rests on whole
        // coordinates; this becomes the end point for Update.
        V3 local = LocalPosition(self->cachedTransform);
        local.x = RoundEven(local.x);
        local.y = RoundEven(local.y);
        self->anchorPosition = local;
        SetLocalPosition(self->cachedTransform, local);
    }
    else
    {
        V3& a = self->anchorPosition;
        if (a.x + self->size.x > sw)
            a.x = sw - self->size.x;
        if (a.y - self->size.y < 0.0f)
            a.y = self->size.y;
        // Pixels count from the screen's corner, so half the screen is taken off to count from its
        // centre.
        a.x -= sw * 0.5f;
        a.y -= sh * 0.5f;
    }
}
void Game_Tooltip_Update(TooltipT* self, const ZentuMethod*)
{
    if (self->currentAlpha == self->targetAlpha)
        return;
    self->currentAlpha =
        Lerp(self->currentAlpha, self->targetAlpha, Game::UnscaledClock::deltaTime() * self->transitionSpeed);
    // Covering a share of the remaining distance only creeps towards the target, so a gap under
    // 0.001 is closed outright; the first test in Update can then stop the work.
    if (std::fabs(self->currentAlpha - self->targetAlpha) < 0.001f)
        self->currentAlpha = self->targetAlpha;
    // The square makes the fade start gently: halfway, at 0.5, the widgets have alpha 0.25.
    self->SetAlpha(self->currentAlpha * self->currentAlpha);
    if (self->scalingTransitions && Alive(self->cachedTransform))
    {
        // The scale runs from 1.5 at alpha 0 to 1 at alpha 1. A window growing right and down from
        // its point would drift, so it starts a quarter of its size to the left and up, which
        // keeps its centre in place throughout.
        const V3 offset{self->size.x * 0.25f, -self->size.y * 0.25f, self->size.z * 0.25f};
        SetLocalPosition(self->cachedTransform,
                         LerpV3(Sub(self->anchorPosition, offset), self->anchorPosition, self->currentAlpha));
        const float s = 1.5f - self->currentAlpha * 0.5f;
        SetLocalScale(self->cachedTransform, V3{s, s, s});
    }
}
