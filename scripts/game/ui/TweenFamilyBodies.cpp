// The toolkit's tweens over Game.Tweener: alpha, colour, field of view, orthographic size, widget height
// and width, position, rotation, scale, a transform's pose and an audio volume. Each reads and writes its
// value on a component it finds once, mixes `from` and `to` for the eased factor, and has its Begin.
//
// Rules kept: the table refresh after a size change asks the table on the object or above it to lay out at its next
// late update, and switches itself off when there is none.
#include <cmath>

#include "scripts/game/ui/UITweenSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Quaternion = VornaEngine::Quaternion;

namespace tween_family_bodies
{
inline float Mix(float from, float to, float f) { return from * (1.0f - f) + to * f; }
inline V3 MixV3(V3 from, V3 to, float f)
{
    return V3{Mix(from.x, to.x, f), Mix(from.y, to.y, f), Mix(from.z, to.z, f)};
}
// The rotation tween stores its ends as three angles and needs them as a rotation to mix and apply
// them.
inline Quaternion TweenFamilyEuler(V3 e)
{
    return Call_VornaEngine_Quaternion_Euler_Single_Single_Single(e.x, e.y, e.z);
}
inline V3 EulerOf(Quaternion q) { return q.eulerAngles(); }
// The cache is a reference to the tween's own field, so the camera found here is kept there. The
// search is repeated only when the kept one is no longer alive, and the result goes through
// NotNull because callers use it unchecked.
inline Camera* CameraOf(void* tween, Camera*& cache)
{
    if (!Alive(cache))
        cache = Component<Camera>(tween);
    return zentu::gen::NotNull(cache);
}
// Works like CameraOf, for the widget that the height and width tweens resize.
inline Widget* WidgetOf(void* tween, Widget*& cache)
{
    if (!Alive(cache))
        cache = Component<Widget>(tween);
    return zentu::gen::NotNull(cache);
}
// Fills the tween's field on first use; the position, rotation and scale tweens all reach their
// transform through here.
inline Transform* TransformCache(void* tween, Transform*& cache)
{
    if (!Alive(cache))
        cache = TransformOf(tween);
    return cache;
}
// The table on the object or above it lays out again at its next update after a size change; an object
// outside any table switches the request off.
inline void RefreshTable(void* tween, bool& refreshTable)
{
    // The walk begins at the tween's own object, so a table there is found before one on a parent,
    // and the nearest one ends the search.
    Transform* at = TransformOf(tween);
    for (; Alive(at); at = ParentOf(at))
        if (auto* table = Component<Game::Table>(zentu::gen::Upcast<VornaEngine::Component>(at)->gameObject()))
        {
            // This only raises a flag on the table, so several size changes before its update cost
            // one layout.
            table->set_arrangeNow(true);
            return;
        }
    // The flag is the tween's own field, passed by reference; clearing it spares the later steps
    // the walk up the parents.
    refreshTable = false;
}
} // namespace tween_family_bodies

using namespace tween_family_bodies;

// Alpha of the rectangle on the object, else of the first one below it.
namespace tween_family_bodies
{
Rect* AlphaTarget(Game::TweenAlpha* self)
{
    if (!Alive(self->cachedRect))
    {
        self->cachedRect = Component<Rect>(self);
        // The search below the object happens only when the object has no rectangle itself.
        // Whatever is found is kept, so later reads and writes go to the same target while it
        // lives.
        if (self->cachedRect == nullptr)
        {
            auto* below = GameObjectOf(self)->GetComponentInChildren(TypeObject(zentu::gen::kType_Game_RectBase));
            self->cachedRect = Alive(below) ? Cast<Rect>(below) : nullptr;
        }
    }
    return zentu::gen::NotNull(self->cachedRect);
}
} // namespace tween_family_bodies

void Game_TweenAlpha_ctor(Game::TweenAlpha* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 1.0f;
    self->to = 1.0f;
}
float Game_TweenAlpha_get_value(Game::TweenAlpha* self, const ZentuMethod*)
{
    // The virtual call lets the concrete kind of rectangle answer with its own alpha.
    return CallVirtual_Game_RectBase_get_alpha(AlphaTarget(self));
}
void Game_TweenAlpha_set_value_Single(Game::TweenAlpha* self, float value_, const ZentuMethod*)
{
    CallVirtual_Game_RectBase_set_alpha_Single(AlphaTarget(self), value_);
}
// `alpha` is a second name for `value`, so both share the target lookup; the other tweens have
// such a pair too.
float Game_TweenAlpha_get_alpha(Game::TweenAlpha* self, const ZentuMethod*) { return self->value(); }
void Game_TweenAlpha_set_alpha_Single(Game::TweenAlpha* self, float value_, const ZentuMethod*)
{
    self->set_value(value_);
}
// The unnamed flag tells whether this is the last step; a plain value has nothing to finish, so it
// is ignored.
void Game_TweenAlpha_ApplyFactor_Single_Boolean(Game::TweenAlpha* self, float factor_, bool, const ZentuMethod*)
{
    self->set_value(Lerp(self->from, self->to, factor_));
}
// Takes what the target shows now as the start; CaptureTo does the same for the end. Neither
// changes the target.
void Game_TweenAlpha_CaptureFrom(Game::TweenAlpha* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenAlpha_CaptureTo(Game::TweenAlpha* self, const ZentuMethod*) { self->to = self->value(); }
// Starts from the present alpha, so a fade begun in the middle of another continues without a
// jump. LandIfInstant comes last because both ends must be set before a tween without a running
// time can land on its end.
Game::TweenAlpha* Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_, float duration_,
                                                                             float alpha_, const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenAlpha>(go_, duration_);
    t->from = t->value();
    t->to = alpha_;
    LandIfInstant(t, duration_);
    return t;
}

// Colour of the widget, the renderer's own material and the light on the object.
void Game_TweenColor_ctor(Game::TweenColor* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = Colour{1, 1, 1, 1};
    self->to = Colour{1, 1, 1, 1};
}
void Game_TweenColor_ResolveTargets(Game::TweenColor* self, const ZentuMethod*)
{
    // The search is made once, even if it finds nothing, so an object without targets does not
    // repeat it at each step.
    if (self->targetsResolved)
        return;
    self->targetsResolved = true;
    self->cachedWidget = Component<Widget>(self);
    if (auto* r = Component<VornaEngine::Renderer>(self))
    {
        Material* m = r->material();
        self->cachedMaterial = Alive(m) ? m : nullptr;
    }
    self->cachedLight = Component<VornaEngine::Light>(self);
    // A widget below the object is looked for only when the object itself has no widget, material
    // or light.
    if (self->cachedWidget == nullptr && self->cachedMaterial == nullptr && self->cachedLight == nullptr)
    {
        auto* below = GameObjectOf(self)->GetComponentInChildren(TypeObject(zentu::gen::kType_Game_Widget));
        self->cachedWidget = Alive(below) ? game::Cast<Widget>(below) : nullptr;
    }
}
// Reads from one target, asking the widget first, then the light, then the material. With none
// alive it answers opaque black, which a Begin would then take as its start.
Colour Game_TweenColor_get_value(Game::TweenColor* self, const ZentuMethod*)
{
    self->ResolveTargets();
    if (Alive(self->cachedWidget))
        return self->cachedWidget->color();
    if (Alive(self->cachedLight))
        return self->cachedLight->color();
    if (Alive(self->cachedMaterial))
        return self->cachedMaterial->color();
    return Colour{0, 0, 0, 1};
}
void Game_TweenColor_set_value_VornaEngine_Color(Game::TweenColor* self, Colour value_, const ZentuMethod*)
{
    self->ResolveTargets();
    // Unlike the getter, the setter writes to each target that is alive, so a widget and a light
    // on one object change together.
    if (Alive(self->cachedWidget))
        self->cachedWidget->set_color(value_);
    if (Alive(self->cachedMaterial))
        self->cachedMaterial->set_color(value_);
    if (Alive(self->cachedLight))
    {
        self->cachedLight->set_color(value_);
        // A light that is almost black is switched off, and comes back on when the colour grows
        // brighter. Alpha does not count: 0.003 in each channel sums to 0.009 and disables it.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self->cachedLight, value_.r + value_.g + value_.b > 0.01f);
    }
}
Colour Game_TweenColor_get_color(Game::TweenColor* self, const ZentuMethod*) { return self->value(); }
void Game_TweenColor_set_color_VornaEngine_Color(Game::TweenColor* self, Colour value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenColor_ApplyFactor_Single_Boolean(Game::TweenColor* self, float factor_, bool, const ZentuMethod*)
{
    self->set_value(VornaEngine::Color::Lerp(self->from, self->to, factor_));
}
void Game_TweenColor_CaptureFrom(Game::TweenColor* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenColor_CaptureTo(Game::TweenColor* self, const ZentuMethod*) { self->to = self->value(); }
// Writes a stored end straight to the targets without mixing, and ApplyTo does so for the other
// end.
void Game_TweenColor_ApplyFrom(Game::TweenColor* self, const ZentuMethod*) { self->set_value(self->from); }
void Game_TweenColor_ApplyTo(Game::TweenColor* self, const ZentuMethod*) { self->set_value(self->to); }
// The present colour is read before LandIfInstant can overwrite it. If the object has several
// targets, the start is that of the one the getter prefers, and the others join it from the first
// step.
Game::TweenColor* Game_TweenColor_Begin_VornaEngine_GameObject_Single_VornaEngine_Color(GameObject* go_,
                                                                                        float duration_, Colour color_,
                                                                                        const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenColor>(go_, duration_);
    t->from = t->value();
    t->to = color_;
    LandIfInstant(t, duration_);
    return t;
}

// The camera's field of view.
void Game_TweenFieldOfView_ctor(Game::TweenFieldOfView* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    // Both ends begin equal, so a tween whose ends have not been set holds the view steady at 45.
    self->from = 45.0f;
    self->to = 45.0f;
}
// Reads and writes both go through this accessor, so the camera is looked up in one place.
Camera* Game_TweenFieldOfView_get_ownCamera(Game::TweenFieldOfView* self, const ZentuMethod*)
{
    return CameraOf(self, self->cachedCamera);
}
float Game_TweenFieldOfView_get_value(Game::TweenFieldOfView* self, const ZentuMethod*)
{
    return self->ownCamera()->fieldOfView();
}
void Game_TweenFieldOfView_set_value_Single(Game::TweenFieldOfView* self, float value_, const ZentuMethod*)
{
    self->ownCamera()->set_fieldOfView(value_);
}
float Game_TweenFieldOfView_get_fov(Game::TweenFieldOfView* self, const ZentuMethod*) { return self->value(); }
void Game_TweenFieldOfView_set_fov_Single(Game::TweenFieldOfView* self, float value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenFieldOfView_ApplyFactor_Single_Boolean(Game::TweenFieldOfView* self, float factor_, bool,
                                                      const ZentuMethod*)
{
    // Mix does not clamp, so an easing that overshoots also takes the view briefly past its end.
    self->set_value(Mix(self->from, self->to, factor_));
}
void Game_TweenFieldOfView_CaptureFrom(Game::TweenFieldOfView* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenFieldOfView_CaptureTo(Game::TweenFieldOfView* self, const ZentuMethod*) { self->to = self->value(); }
// Sets the camera to a stored end at once; the tween's own progress is not touched here.
void Game_TweenFieldOfView_ApplyFrom(Game::TweenFieldOfView* self, const ZentuMethod*) { self->set_value(self->from); }
void Game_TweenFieldOfView_ApplyTo(Game::TweenFieldOfView* self, const ZentuMethod*) { self->set_value(self->to); }
// The object needs a camera of its own, because the start value is read from it before the tween
// runs.
Game::TweenFieldOfView* Game_TweenFieldOfView_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_,
                                                                                         float duration_, float to_,
                                                                                         const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenFieldOfView>(go_, duration_);
    t->from = t->value();
    t->to = to_;
    LandIfInstant(t, duration_);
    return t;
}

// The camera's orthographic size.
void Game_TweenOrthographicSize_ctor(Game::TweenOrthographicSize* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    // With both ends at 1, an unset tween writes a constant size of 1 to the camera.
    self->from = 1.0f;
    self->to = 1.0f;
}
Camera* Game_TweenOrthographicSize_get_ownCamera(Game::TweenOrthographicSize* self, const ZentuMethod*)
{
    // The cache is this tween's own field, apart from that of a field of view tween on the same
    // object.
    return CameraOf(self, self->cachedCamera);
}
float Game_TweenOrthographicSize_get_value(Game::TweenOrthographicSize* self, const ZentuMethod*)
{
    return self->ownCamera()->orthographicSize();
}
void Game_TweenOrthographicSize_set_value_Single(Game::TweenOrthographicSize* self, float value_, const ZentuMethod*)
{
    self->ownCamera()->set_orthographicSize(value_);
}
float Game_TweenOrthographicSize_get_orthoSize(Game::TweenOrthographicSize* self, const ZentuMethod*)
{
    return self->value();
}
void Game_TweenOrthographicSize_set_orthoSize_Single(Game::TweenOrthographicSize* self, float value_,
                                                     const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenOrthographicSize_ApplyFactor_Single_Boolean(Game::TweenOrthographicSize* self, float factor_, bool,
                                                           const ZentuMethod*)
{
    // Half the way from 2 to 4 gives 3; factors outside 0 to 1 go past these ends.
    self->set_value(Mix(self->from, self->to, factor_));
}
void Game_TweenOrthographicSize_CaptureFrom(Game::TweenOrthographicSize* self, const ZentuMethod*)
{
    // Makes the camera's present size the start, so the tween can be set up from what is on
    // screen.
    self->from = self->value();
}
void Game_TweenOrthographicSize_CaptureTo(Game::TweenOrthographicSize* self, const ZentuMethod*)
{
    self->to = self->value();
}
Game::TweenOrthographicSize* Game_TweenOrthographicSize_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_,
                                                                                                   float duration_,
                                                                                                   float to_,
                                                                                                   const ZentuMethod*)
{
    // The old size is stored first and the new one second; only then may LandIfInstant apply the
    // end.
    auto* t = BeginTween<Game::TweenOrthographicSize>(go_, duration_);
    t->from = t->value();
    t->to = to_;
    LandIfInstant(t, duration_);
    return t;
}

// A widget's height and width, in whole pixels.
void Game_TweenHeight_ctor(Game::TweenHeight* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    // The ends are whole numbers, as the widget's height is; fractions exist only while mixing.
    self->from = 100;
    self->to = 100;
}
Widget* Game_TweenHeight_get_ownWidget(Game::TweenHeight* self, const ZentuMethod*)
{
    return WidgetOf(self, self->cachedWidget);
}
int32_t Game_TweenHeight_get_value(Game::TweenHeight* self, const ZentuMethod*) { return self->ownWidget()->height(); }
void Game_TweenHeight_set_value_Int32(Game::TweenHeight* self, int32_t value_, const ZentuMethod*)
{
    self->ownWidget()->set_height(value_);
}
int32_t Game_TweenHeight_get_height(Game::TweenHeight* self, const ZentuMethod*) { return self->value(); }
void Game_TweenHeight_set_height_Int32(Game::TweenHeight* self, int32_t value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenHeight_ApplyFactor_Single_Boolean(Game::TweenHeight* self, float factor_, bool, const ZentuMethod*)
{
    // The ends are mixed as floats and rounded last, since whole-number mixing would lose the
    // steps between. From 100 to 103 at factor 0.25 gives 100.75 and so a height of 101.
    self->set_value(RoundToInt(Mix(static_cast<float>(self->from), static_cast<float>(self->to), factor_)));
    // Asked after the new height is set, so the table lays out with it. RefreshTable clears the
    // flag if there is no table, and later steps then skip this.
    if (self->refreshTable)
        RefreshTable(self, self->refreshTable);
}
void Game_TweenHeight_CaptureFrom(Game::TweenHeight* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenHeight_CaptureTo(Game::TweenHeight* self, const ZentuMethod*) { self->to = self->value(); }
// Goes straight to the setter, so unlike ApplyFactor it does not ask a table to lay out again.
void Game_TweenHeight_ApplyFrom(Game::TweenHeight* self, const ZentuMethod*) { self->set_value(self->from); }
void Game_TweenHeight_ApplyTo(Game::TweenHeight* self, const ZentuMethod*) { self->set_value(self->to); }
Game::TweenHeight* Game_TweenHeight_Begin_Game_Widget_Single_Int32(Widget* widget_, float duration_, int32_t height_,
                                                                   const ZentuMethod*)
{
    // Takes a widget and not an object, so the widget passes through NotNull before its object is
    // used to hold the tween.
    auto* t = BeginTween<Game::TweenHeight>(GameObjectOf(zentu::gen::NotNull(widget_)), duration_);
    t->from = t->value();
    t->to = height_;
    LandIfInstant(t, duration_);
    return t;
}

void Game_TweenWidth_ctor(Game::TweenWidth* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 100;
    self->to = 100;
}
// Both the getter and the setter of the width use this widget, which is kept in the tween after
// the first lookup.
Widget* Game_TweenWidth_get_ownWidget(Game::TweenWidth* self, const ZentuMethod*)
{
    return WidgetOf(self, self->cachedWidget);
}
int32_t Game_TweenWidth_get_value(Game::TweenWidth* self, const ZentuMethod*) { return self->ownWidget()->width(); }
void Game_TweenWidth_set_value_Int32(Game::TweenWidth* self, int32_t value_, const ZentuMethod*)
{
    self->ownWidget()->set_width(value_);
}
int32_t Game_TweenWidth_get_width(Game::TweenWidth* self, const ZentuMethod*) { return self->value(); }
void Game_TweenWidth_set_width_Int32(Game::TweenWidth* self, int32_t value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenWidth_ApplyFactor_Single_Boolean(Game::TweenWidth* self, float factor_, bool, const ZentuMethod*)
{
    // Rounding the mixed value, and not the factor, lets a long tween move pixel by pixel: 100 to
    // 200 at 0.126 gives 112.6 and so 113.
    self->set_value(RoundToInt(Mix(static_cast<float>(self->from), static_cast<float>(self->to), factor_)));
    // The table hears of the change at each step while the flag is on, so its other entries move
    // along with the growing widget.
    if (self->refreshTable)
        RefreshTable(self, self->refreshTable);
}
void Game_TweenWidth_CaptureFrom(Game::TweenWidth* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenWidth_CaptureTo(Game::TweenWidth* self, const ZentuMethod*) { self->to = self->value(); }
void Game_TweenWidth_ApplyFrom(Game::TweenWidth* self, const ZentuMethod*) { self->set_value(self->from); }
void Game_TweenWidth_ApplyTo(Game::TweenWidth* self, const ZentuMethod*) { self->set_value(self->to); }
Game::TweenWidth* Game_TweenWidth_Begin_Game_Widget_Single_Int32(Widget* widget_, float duration_, int32_t width_,
                                                                 const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenWidth>(GameObjectOf(zentu::gen::NotNull(widget_)), duration_);
    // The start is the widget's present width, so replacing a running width tween carries on from
    // the size shown.
    t->from = t->value();
    t->to = width_;
    LandIfInstant(t, duration_);
    return t;
}

// Position, local or in the world; an anchored rectangle moves by shifting its anchors with it.
void Game_TweenPosition_ctor(Game::TweenPosition* self, const ZentuMethod*) { Call_Game_Tweener_ctor(self); }
void Game_TweenPosition_Awake(Game::TweenPosition* self, const ZentuMethod*)
{
    // The rectangle is looked up only here. If there is none, the field stays null and the setter
    // moves the plain transform.
    self->cachedRect = Component<Rect>(self);
}
Transform* Game_TweenPosition_get_ownTransform(Game::TweenPosition* self, const ZentuMethod*)
{
    return TransformCache(self, self->cachedTransform);
}
V3 Game_TweenPosition_get_value(Game::TweenPosition* self, const ZentuMethod*)
{
    Transform* t = self->ownTransform();
    // useWorldSpace decides the space of `from` and `to` as well, so it must be set before an end
    // is captured; a later change would make the stored numbers mean another place.
    return self->useWorldSpace ? WorldPosition(t) : LocalPosition(t);
}
void Game_TweenPosition_set_value_VornaEngine_Vector3(Game::TweenPosition* self, V3 value_, const ZentuMethod*)
{
    Transform* t = self->ownTransform();
    if (Alive(self->cachedRect) && self->cachedRect->hasAnchors() && !self->useWorldSpace)
    {
        // Anchors are shifted by a distance and not set to a place, so the step is the wanted
        // position less the present one: from (10, 0) to (25, 5) shifts by (15, 5). The z part is
        // not passed on. A tween in world space does not take this branch.
        const V3 d = Sub(value_, LocalPosition(t));
        Game::LayoutMath::ShiftRect(self->cachedRect, d.x, d.y);
    }
    else if (self->useWorldSpace)
        SetWorldPosition(t, value_);
    else
        SetLocalPosition(t, value_);
}
V3 Game_TweenPosition_get_position(Game::TweenPosition* self, const ZentuMethod*) { return self->value(); }
void Game_TweenPosition_set_position_VornaEngine_Vector3(Game::TweenPosition* self, V3 value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenPosition_ApplyFactor_Single_Boolean(Game::TweenPosition* self, float factor_, bool, const ZentuMethod*)
{
    // Each axis is mixed by itself with the same factor, so the path is a straight line, and an
    // overshooting factor runs on along it.
    self->set_value(MixV3(self->from, self->to, factor_));
}
void Game_TweenPosition_CaptureFrom(Game::TweenPosition* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenPosition_CaptureTo(Game::TweenPosition* self, const ZentuMethod*) { self->to = self->value(); }
void Game_TweenPosition_ApplyFrom(Game::TweenPosition* self, const ZentuMethod*) { self->set_value(self->from); }
void Game_TweenPosition_ApplyTo(Game::TweenPosition* self, const ZentuMethod*) { self->set_value(self->to); }
Game::TweenPosition* Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObject* go_,
                                                                                                float duration_,
                                                                                                V3 pos_,
                                                                                                const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenPosition>(go_, duration_);
    // The start is read in the space the tween is set to at this moment; pos_ is taken to be in
    // that same space.
    t->from = t->value();
    t->to = pos_;
    LandIfInstant(t, duration_);
    return t;
}

// Local rotation, mixed by spherical interpolation between the two Euler rotations.
void Game_TweenRotation_ctor(Game::TweenRotation* self, const ZentuMethod*) { Call_Game_Tweener_ctor(self); }
Transform* Game_TweenRotation_get_ownTransform(Game::TweenRotation* self, const ZentuMethod*)
{
    return TransformCache(self, self->cachedTransform);
}
// The value is a rotation although the ends are angles, so capturing and applying an end converts
// between the two.
Quaternion Game_TweenRotation_get_value(Game::TweenRotation* self, const ZentuMethod*)
{
    return self->ownTransform()->localRotation();
}
void Game_TweenRotation_set_value_VornaEngine_Quaternion(Game::TweenRotation* self, Quaternion value_,
                                                         const ZentuMethod*)
{
    self->ownTransform()->set_localRotation(value_);
}
Quaternion Game_TweenRotation_get_rotation(Game::TweenRotation* self, const ZentuMethod*) { return self->value(); }
void Game_TweenRotation_set_rotation_VornaEngine_Quaternion(Game::TweenRotation* self, Quaternion value_,
                                                            const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenRotation_ApplyFactor_Single_Boolean(Game::TweenRotation* self, float factor_, bool, const ZentuMethod*)
{
    // The mix is between two orientations and not angle by angle, so ends that differ by one full
    // turn name the same orientation and do not make the object spin.
    self->set_value(VornaEngine::Quaternion::Slerp(TweenFamilyEuler(self->from), TweenFamilyEuler(self->to), factor_));
}
void Game_TweenRotation_CaptureFrom(Game::TweenRotation* self, const ZentuMethod*)
{
    // Reading angles back from a rotation may give other numbers than were once set, though they
    // describe the same orientation.
    self->from = EulerOf(self->value());
}
void Game_TweenRotation_CaptureTo(Game::TweenRotation* self, const ZentuMethod*) { self->to = EulerOf(self->value()); }
void Game_TweenRotation_ApplyFrom(Game::TweenRotation* self, const ZentuMethod*)
{
    self->set_value(TweenFamilyEuler(self->from));
}
void Game_TweenRotation_ApplyTo(Game::TweenRotation* self, const ZentuMethod*)
{
    self->set_value(TweenFamilyEuler(self->to));
}
Game::TweenRotation* Game_TweenRotation_Begin_VornaEngine_GameObject_Single_VornaEngine_Quaternion(GameObject* go_,
                                                                                                   float duration_,
                                                                                                   Quaternion rot_,
                                                                                                   const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenRotation>(go_, duration_);
    t->from = EulerOf(t->value());
    // The wanted rotation is stored as angles like the start, so both ends can be treated alike by
    // ApplyFactor and ApplyTo.
    t->to = EulerOf(rot_);
    LandIfInstant(t, duration_);
    return t;
}

// Local scale.
void Game_TweenScale_ctor(Game::TweenScale* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    // The ends begin at full size; zero vectors would make an unset tween shrink the object to
    // nothing.
    self->from = V3{1, 1, 1};
    self->to = V3{1, 1, 1};
}
Transform* Game_TweenScale_get_ownTransform(Game::TweenScale* self, const ZentuMethod*)
{
    return TransformCache(self, self->cachedTransform);
}
V3 Game_TweenScale_get_value(Game::TweenScale* self, const ZentuMethod*) { return LocalScale(self->ownTransform()); }
void Game_TweenScale_set_value_VornaEngine_Vector3(Game::TweenScale* self, V3 value_, const ZentuMethod*)
{
    SetLocalScale(self->ownTransform(), value_);
}
V3 Game_TweenScale_get_scale(Game::TweenScale* self, const ZentuMethod*) { return self->value(); }
void Game_TweenScale_set_scale_VornaEngine_Vector3(Game::TweenScale* self, V3 value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenScale_ApplyFactor_Single_Boolean(Game::TweenScale* self, float factor_, bool, const ZentuMethod*)
{
    // The three axes are mixed separately, so from (1, 1, 1) to (2, 1, 1) only the width changes.
    self->set_value(MixV3(self->from, self->to, factor_));
    // A changed scale alters the room the object takes up, so a table around it may be asked to
    // lay out again, as with height and width.
    if (self->refreshTable)
        RefreshTable(self, self->refreshTable);
}
void Game_TweenScale_CaptureFrom(Game::TweenScale* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenScale_CaptureTo(Game::TweenScale* self, const ZentuMethod*) { self->to = self->value(); }
void Game_TweenScale_ApplyFrom(Game::TweenScale* self, const ZentuMethod*) { self->set_value(self->from); }
void Game_TweenScale_ApplyTo(Game::TweenScale* self, const ZentuMethod*) { self->set_value(self->to); }
Game::TweenScale* Game_TweenScale_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObject* go_,
                                                                                          float duration_, V3 scale_,
                                                                                          const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenScale>(go_, duration_);
    // The object's present local scale becomes the start, so a new tween takes over from the size
    // shown.
    t->from = t->value();
    t->to = scale_;
    LandIfInstant(t, duration_);
    return t;
}

// World position and rotation and local scale towards another transform, from a transform or from where
// the object stood at its first update.
void Game_TweenTransform_ctor(Game::TweenTransform* self, const ZentuMethod*) { Call_Game_Tweener_ctor(self); }
void Game_TweenTransform_ApplyFactor_Single_Boolean(Game::TweenTransform* self, float factor_, bool isFinished_,
                                                    const ZentuMethod*)
{
    // Without a live destination nothing is touched, so a destination destroyed during the tween
    // leaves the object where it was.
    if (!Alive(self->to))
        return;
    // The starting pose is recorded together with the transform and before the first write below;
    // taken later, it would already be a mixed pose. It is not taken again while the cached
    // transform lives.
    if (!Alive(self->cachedTransform))
    {
        self->cachedTransform = TransformOf(self);
        self->startPosition = WorldPosition(self->cachedTransform);
        self->startRotation = self->cachedTransform->rotation();
        self->startScale = LocalScale(self->cachedTransform);
    }
    // The choice is made at each step: a live `from` is followed even while it moves, and if it is
    // destroyed the recorded pose takes its place.
    const bool withFrom = Alive(self->from);
    const V3 p0 = withFrom ? WorldPosition(self->from) : self->startPosition;
    const V3 s0 = withFrom ? LocalScale(self->from) : self->startScale;
    const Quaternion r0 = withFrom ? self->from->rotation() : self->startRotation;
    // Both poses are read afresh, so a moving destination is followed and is met at factor 1.
    // Position and rotation are in world terms, while the scale is local and so still depends on
    // each parent.
    SetWorldPosition(self->cachedTransform, MixV3(p0, WorldPosition(self->to), factor_));
    SetLocalScale(self->cachedTransform, MixV3(s0, LocalScale(self->to), factor_));
    self->cachedTransform->set_rotation(VornaEngine::Quaternion::Slerp(r0, self->to->rotation(), factor_));
    // Only the last step changes the parent, after the pose has been written. Until then the
    // object stays under its old one.
    if (self->reparentAtEnd && isFinished_)
        self->cachedTransform->set_parent(self->to);
}
Game::TweenTransform* Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform(GameObject* go_,
                                                                                                    float duration_,
                                                                                                    Transform* to_,
                                                                                                    const ZentuMethod*)
{
    // A null `from` makes ApplyFactor start from the object's recorded pose.
    return Call_Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform_VornaEngine_Transform(
        go_, duration_, nullptr, to_);
}
Game::TweenTransform*
Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform_VornaEngine_Transform(
    GameObject* go_, float duration_, Transform* from_, Transform* to_, const ZentuMethod*)
{
    // Unlike the other Begins this one reads no present value; the first ApplyFactor records the
    // pose itself.
    auto* t = BeginTween<Game::TweenTransform>(go_, duration_);
    t->from = from_;
    t->to = to_;
    LandIfInstant(t, duration_);
    return t;
}

// The volume of the object's audio source, which plays only while it can be heard.
void Game_TweenVolume_ctor(Game::TweenVolume* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 1.0f;
    self->to = 1.0f;
}
VornaEngine::AudioSource* Game_TweenVolume_get_audioSource(Game::TweenVolume* self, const ZentuMethod*)
{
    // The search and its error message happen once. Later calls answer from the cache, with null
    // if no source was found or if it has been destroyed since.
    if (!self->sourceResolved)
    {
        self->sourceResolved = true;
        VornaEngine::AudioSource* s = GameObjectOf(self)->audio();
        // The object's own audio reference is asked first, and the component search is the
        // fallback.
        if (!Alive(s))
            s = Component<VornaEngine::AudioSource>(self);
        self->cachedSource = Alive(s) ? s : nullptr;
        if (self->cachedSource == nullptr)
        {
            Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(Obj(UI_TEXT(TweenVolume_NoSource)), self);
            // With nothing to control, the tween switches itself off after logging the error.
            self->set_enabled(false);
        }
    }
    return Alive(self->cachedSource) ? self->cachedSource : nullptr;
}
float Game_TweenVolume_get_value(Game::TweenVolume* self, const ZentuMethod*)
{
    VornaEngine::AudioSource* s = self->audioSource();
    // Without a source the volume reads as 0, so Begin can still fill in its start.
    return s != nullptr ? s->volume() : 0.0f;
}
void Game_TweenVolume_set_value_Single(Game::TweenVolume* self, float value_, const ZentuMethod*)
{
    if (VornaEngine::AudioSource* s = self->audioSource())
    {
        s->set_volume(value_);
        // The volume is read back from the source, so what it actually holds decides. At 0.01 or
        // below the source is disabled, and a later louder step enables it again: 0.005 switches
        // it off, 0.2 on.
        Call_VornaEngine_Behaviour_set_enabled_Boolean(s, s->volume() > 0.01f);
    }
}
float Game_TweenVolume_get_volume(Game::TweenVolume* self, const ZentuMethod*) { return self->value(); }
void Game_TweenVolume_set_volume_Single(Game::TweenVolume* self, float value_, const ZentuMethod*)
{
    self->set_value(value_);
}
void Game_TweenVolume_ApplyFactor_Single_Boolean(Game::TweenVolume* self, float factor_, bool, const ZentuMethod*)
{
    // The mixed volume goes through the setter, so each step also decides whether the source is
    // enabled.
    self->set_value(Mix(self->from, self->to, factor_));
}
void Game_TweenVolume_CaptureFrom(Game::TweenVolume* self, const ZentuMethod*) { self->from = self->value(); }
void Game_TweenVolume_CaptureTo(Game::TweenVolume* self, const ZentuMethod*) { self->to = self->value(); }
Game::TweenVolume* Game_TweenVolume_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_, float duration_,
                                                                               float targetVolume_, const ZentuMethod*)
{
    auto* t = BeginTween<Game::TweenVolume>(go_, duration_);
    // Reading the start also triggers the one search for the source, so a missing one is reported
    // here, when the tween is begun.
    t->from = t->value();
    t->to = targetVolume_;
    LandIfInstant(t, duration_);
    return t;
}
