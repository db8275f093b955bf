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
using Quaternion = VornaEngine_Quaternion_t;

namespace tween_family_bodies
{
inline float Mix(float from, float to, float f) { return from * (1.0f - f) + to * f; }
inline V3 MixV3(V3 from, V3 to, float f)
{
    return V3{Mix(from.x, to.x, f), Mix(from.y, to.y, f), Mix(from.z, to.z, f)};
}
inline Quaternion TweenFamilyEuler(V3 e)
{
    return Call_VornaEngine_Quaternion_Euler_Single_Single_Single(e.x, e.y, e.z);
}
inline V3 EulerOf(Quaternion q) { return Call_VornaEngine_Quaternion_get_eulerAngles(&q); }
inline Camera* CameraOf(void* tween, Camera*& cache)
{
    if (!Alive(cache))
        cache = Component<Camera>(tween);
    return zentu::gen::NotNull(cache);
}
inline Widget* WidgetOf(void* tween, Widget*& cache)
{
    if (!Alive(cache))
        cache = Component<Widget>(tween);
    return zentu::gen::NotNull(cache);
}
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
    Transform* at = TransformOf(tween);
    for (; Alive(at); at = ParentOf(at))
        if (auto* table = Component<Game_Table_t>(
                Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(at))))
        {
            Call_Game_Table_set_arrangeNow_Boolean(table, true);
            return;
        }
    refreshTable = false;
}
} // namespace tween_family_bodies

using namespace tween_family_bodies;

// Alpha of the rectangle on the object, else of the first one below it.
namespace tween_family_bodies
{
Rect* AlphaTarget(Game_TweenAlpha_t* self)
{
    if (!Alive(self->cachedRect))
    {
        self->cachedRect = Component<Rect>(self);
        if (self->cachedRect == nullptr)
        {
            auto* below = Call_VornaEngine_GameObject_GetComponentInChildren_System_Type(
                GameObjectOf(self), TypeObject(zentu::gen::kType_Game_RectBase));
            self->cachedRect = Alive(below) ? reinterpret_cast<Rect*>(below) : nullptr;
        }
    }
    return zentu::gen::NotNull(self->cachedRect);
}
} // namespace tween_family_bodies

void Game_TweenAlpha_ctor(Game_TweenAlpha_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 1.0f;
    self->to = 1.0f;
}
float Game_TweenAlpha_get_value(Game_TweenAlpha_t* self, const ZentuMethod*)
{
    return CallVirtual_Game_RectBase_get_alpha(AlphaTarget(self));
}
void Game_TweenAlpha_set_value_Single(Game_TweenAlpha_t* self, float value_, const ZentuMethod*)
{
    CallVirtual_Game_RectBase_set_alpha_Single(AlphaTarget(self), value_);
}
float Game_TweenAlpha_get_alpha(Game_TweenAlpha_t* self, const ZentuMethod*)
{
    return Call_Game_TweenAlpha_get_value(self);
}
void Game_TweenAlpha_set_alpha_Single(Game_TweenAlpha_t* self, float value_, const ZentuMethod*)
{
    Call_Game_TweenAlpha_set_value_Single(self, value_);
}
void Game_TweenAlpha_ApplyFactor_Single_Boolean(Game_TweenAlpha_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenAlpha_set_value_Single(self, Lerp(self->from, self->to, factor_));
}
void Game_TweenAlpha_CaptureFrom(Game_TweenAlpha_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenAlpha_get_value(self);
}
void Game_TweenAlpha_CaptureTo(Game_TweenAlpha_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenAlpha_get_value(self);
}
Game_TweenAlpha_t* Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_, float duration_,
                                                                              float alpha_, const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenAlpha_t>(go_, duration_);
    t->from = Call_Game_TweenAlpha_get_value(t);
    t->to = alpha_;
    LandIfInstant(t, duration_);
    return t;
}

// Colour of the widget, the renderer's own material and the light on the object.
void Game_TweenColor_ctor(Game_TweenColor_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = Colour{1, 1, 1, 1};
    self->to = Colour{1, 1, 1, 1};
}
void Game_TweenColor_ResolveTargets(Game_TweenColor_t* self, const ZentuMethod*)
{
    if (self->targetsResolved)
        return;
    self->targetsResolved = true;
    self->cachedWidget = Component<Widget>(self);
    if (auto* r = Component<VornaEngine_Renderer_t>(self))
    {
        Material* m = Call_VornaEngine_Renderer_get_material(r);
        self->cachedMaterial = Alive(m) ? m : nullptr;
    }
    self->cachedLight = Component<VornaEngine_Light_t>(self);
    if (self->cachedWidget == nullptr && self->cachedMaterial == nullptr && self->cachedLight == nullptr)
    {
        auto* below = Call_VornaEngine_GameObject_GetComponentInChildren_System_Type(
            GameObjectOf(self), TypeObject(zentu::gen::kType_Game_Widget));
        self->cachedWidget = Alive(below) ? reinterpret_cast<Widget*>(below) : nullptr;
    }
}
Colour Game_TweenColor_get_value(Game_TweenColor_t* self, const ZentuMethod*)
{
    Call_Game_TweenColor_ResolveTargets(self);
    if (Alive(self->cachedWidget))
        return Call_Game_Widget_get_color(self->cachedWidget);
    if (Alive(self->cachedLight))
        return Call_VornaEngine_Light_get_color(self->cachedLight);
    if (Alive(self->cachedMaterial))
        return Call_VornaEngine_Material_get_color(self->cachedMaterial);
    return Colour{0, 0, 0, 1};
}
void Game_TweenColor_set_value_VornaEngine_Color(Game_TweenColor_t* self, Colour value_, const ZentuMethod*)
{
    Call_Game_TweenColor_ResolveTargets(self);
    if (Alive(self->cachedWidget))
        Call_Game_Widget_set_color_VornaEngine_Color(self->cachedWidget, value_);
    if (Alive(self->cachedMaterial))
        Call_VornaEngine_Material_set_color_VornaEngine_Color(self->cachedMaterial, value_);
    if (Alive(self->cachedLight))
    {
        Call_VornaEngine_Light_set_color_VornaEngine_Color(self->cachedLight, value_);
        Call_VornaEngine_Behaviour_set_enabled_Boolean(self->cachedLight, value_.r + value_.g + value_.b > 0.01f);
    }
}
Colour Game_TweenColor_get_color(Game_TweenColor_t* self, const ZentuMethod*)
{
    return Call_Game_TweenColor_get_value(self);
}
void Game_TweenColor_set_color_VornaEngine_Color(Game_TweenColor_t* self, Colour value_, const ZentuMethod*)
{
    Call_Game_TweenColor_set_value_VornaEngine_Color(self, value_);
}
void Game_TweenColor_ApplyFactor_Single_Boolean(Game_TweenColor_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenColor_set_value_VornaEngine_Color(
        self, Call_VornaEngine_Color_Lerp_VornaEngine_Color_VornaEngine_Color_Single(self->from, self->to, factor_));
}
void Game_TweenColor_CaptureFrom(Game_TweenColor_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenColor_get_value(self);
}
void Game_TweenColor_CaptureTo(Game_TweenColor_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenColor_get_value(self);
}
void Game_TweenColor_ApplyFrom(Game_TweenColor_t* self, const ZentuMethod*)
{
    Call_Game_TweenColor_set_value_VornaEngine_Color(self, self->from);
}
void Game_TweenColor_ApplyTo(Game_TweenColor_t* self, const ZentuMethod*)
{
    Call_Game_TweenColor_set_value_VornaEngine_Color(self, self->to);
}
Game_TweenColor_t* Game_TweenColor_Begin_VornaEngine_GameObject_Single_VornaEngine_Color(GameObject* go_,
                                                                                         float duration_, Colour color_,
                                                                                         const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenColor_t>(go_, duration_);
    t->from = Call_Game_TweenColor_get_value(t);
    t->to = color_;
    LandIfInstant(t, duration_);
    return t;
}

// The camera's field of view.
void Game_TweenFieldOfView_ctor(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 45.0f;
    self->to = 45.0f;
}
Camera* Game_TweenFieldOfView_get_ownCamera(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    return CameraOf(self, self->cachedCamera);
}
float Game_TweenFieldOfView_get_value(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Camera_get_fieldOfView(Call_Game_TweenFieldOfView_get_ownCamera(self));
}
void Game_TweenFieldOfView_set_value_Single(Game_TweenFieldOfView_t* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_Camera_set_fieldOfView_Single(Call_Game_TweenFieldOfView_get_ownCamera(self), value_);
}
float Game_TweenFieldOfView_get_fov(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    return Call_Game_TweenFieldOfView_get_value(self);
}
void Game_TweenFieldOfView_set_fov_Single(Game_TweenFieldOfView_t* self, float value_, const ZentuMethod*)
{
    Call_Game_TweenFieldOfView_set_value_Single(self, value_);
}
void Game_TweenFieldOfView_ApplyFactor_Single_Boolean(Game_TweenFieldOfView_t* self, float factor_, bool,
                                                      const ZentuMethod*)
{
    Call_Game_TweenFieldOfView_set_value_Single(self, Mix(self->from, self->to, factor_));
}
void Game_TweenFieldOfView_CaptureFrom(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenFieldOfView_get_value(self);
}
void Game_TweenFieldOfView_CaptureTo(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenFieldOfView_get_value(self);
}
void Game_TweenFieldOfView_ApplyFrom(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    Call_Game_TweenFieldOfView_set_value_Single(self, self->from);
}
void Game_TweenFieldOfView_ApplyTo(Game_TweenFieldOfView_t* self, const ZentuMethod*)
{
    Call_Game_TweenFieldOfView_set_value_Single(self, self->to);
}
Game_TweenFieldOfView_t* Game_TweenFieldOfView_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_,
                                                                                          float duration_, float to_,
                                                                                          const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenFieldOfView_t>(go_, duration_);
    t->from = Call_Game_TweenFieldOfView_get_value(t);
    t->to = to_;
    LandIfInstant(t, duration_);
    return t;
}

// The camera's orthographic size.
void Game_TweenOrthographicSize_ctor(Game_TweenOrthographicSize_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 1.0f;
    self->to = 1.0f;
}
Camera* Game_TweenOrthographicSize_get_ownCamera(Game_TweenOrthographicSize_t* self, const ZentuMethod*)
{
    return CameraOf(self, self->cachedCamera);
}
float Game_TweenOrthographicSize_get_value(Game_TweenOrthographicSize_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Camera_get_orthographicSize(Call_Game_TweenOrthographicSize_get_ownCamera(self));
}
void Game_TweenOrthographicSize_set_value_Single(Game_TweenOrthographicSize_t* self, float value_, const ZentuMethod*)
{
    Call_VornaEngine_Camera_set_orthographicSize_Single(Call_Game_TweenOrthographicSize_get_ownCamera(self), value_);
}
float Game_TweenOrthographicSize_get_orthoSize(Game_TweenOrthographicSize_t* self, const ZentuMethod*)
{
    return Call_Game_TweenOrthographicSize_get_value(self);
}
void Game_TweenOrthographicSize_set_orthoSize_Single(Game_TweenOrthographicSize_t* self, float value_,
                                                     const ZentuMethod*)
{
    Call_Game_TweenOrthographicSize_set_value_Single(self, value_);
}
void Game_TweenOrthographicSize_ApplyFactor_Single_Boolean(Game_TweenOrthographicSize_t* self, float factor_, bool,
                                                           const ZentuMethod*)
{
    Call_Game_TweenOrthographicSize_set_value_Single(self, Mix(self->from, self->to, factor_));
}
void Game_TweenOrthographicSize_CaptureFrom(Game_TweenOrthographicSize_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenOrthographicSize_get_value(self);
}
void Game_TweenOrthographicSize_CaptureTo(Game_TweenOrthographicSize_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenOrthographicSize_get_value(self);
}
Game_TweenOrthographicSize_t* Game_TweenOrthographicSize_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_,
                                                                                                    float duration_,
                                                                                                    float to_,
                                                                                                    const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenOrthographicSize_t>(go_, duration_);
    t->from = Call_Game_TweenOrthographicSize_get_value(t);
    t->to = to_;
    LandIfInstant(t, duration_);
    return t;
}

// A widget's height and width, in whole pixels.
void Game_TweenHeight_ctor(Game_TweenHeight_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 100;
    self->to = 100;
}
Widget* Game_TweenHeight_get_ownWidget(Game_TweenHeight_t* self, const ZentuMethod*)
{
    return WidgetOf(self, self->cachedWidget);
}
int32_t Game_TweenHeight_get_value(Game_TweenHeight_t* self, const ZentuMethod*)
{
    return Call_Game_Widget_get_height(Call_Game_TweenHeight_get_ownWidget(self));
}
void Game_TweenHeight_set_value_Int32(Game_TweenHeight_t* self, int32_t value_, const ZentuMethod*)
{
    Call_Game_Widget_set_height_Int32(Call_Game_TweenHeight_get_ownWidget(self), value_);
}
int32_t Game_TweenHeight_get_height(Game_TweenHeight_t* self, const ZentuMethod*)
{
    return Call_Game_TweenHeight_get_value(self);
}
void Game_TweenHeight_set_height_Int32(Game_TweenHeight_t* self, int32_t value_, const ZentuMethod*)
{
    Call_Game_TweenHeight_set_value_Int32(self, value_);
}
void Game_TweenHeight_ApplyFactor_Single_Boolean(Game_TweenHeight_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenHeight_set_value_Int32(
        self, RoundToInt(Mix(static_cast<float>(self->from), static_cast<float>(self->to), factor_)));
    if (self->refreshTable)
        RefreshTable(self, self->refreshTable);
}
void Game_TweenHeight_CaptureFrom(Game_TweenHeight_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenHeight_get_value(self);
}
void Game_TweenHeight_CaptureTo(Game_TweenHeight_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenHeight_get_value(self);
}
void Game_TweenHeight_ApplyFrom(Game_TweenHeight_t* self, const ZentuMethod*)
{
    Call_Game_TweenHeight_set_value_Int32(self, self->from);
}
void Game_TweenHeight_ApplyTo(Game_TweenHeight_t* self, const ZentuMethod*)
{
    Call_Game_TweenHeight_set_value_Int32(self, self->to);
}
Game_TweenHeight_t* Game_TweenHeight_Begin_Game_Widget_Single_Int32(Widget* widget_, float duration_, int32_t height_,
                                                                    const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenHeight_t>(GameObjectOf(zentu::gen::NotNull(widget_)), duration_);
    t->from = Call_Game_TweenHeight_get_value(t);
    t->to = height_;
    LandIfInstant(t, duration_);
    return t;
}

void Game_TweenWidth_ctor(Game_TweenWidth_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 100;
    self->to = 100;
}
Widget* Game_TweenWidth_get_ownWidget(Game_TweenWidth_t* self, const ZentuMethod*)
{
    return WidgetOf(self, self->cachedWidget);
}
int32_t Game_TweenWidth_get_value(Game_TweenWidth_t* self, const ZentuMethod*)
{
    return Call_Game_Widget_get_width(Call_Game_TweenWidth_get_ownWidget(self));
}
void Game_TweenWidth_set_value_Int32(Game_TweenWidth_t* self, int32_t value_, const ZentuMethod*)
{
    Call_Game_Widget_set_width_Int32(Call_Game_TweenWidth_get_ownWidget(self), value_);
}
int32_t Game_TweenWidth_get_width(Game_TweenWidth_t* self, const ZentuMethod*)
{
    return Call_Game_TweenWidth_get_value(self);
}
void Game_TweenWidth_set_width_Int32(Game_TweenWidth_t* self, int32_t value_, const ZentuMethod*)
{
    Call_Game_TweenWidth_set_value_Int32(self, value_);
}
void Game_TweenWidth_ApplyFactor_Single_Boolean(Game_TweenWidth_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenWidth_set_value_Int32(
        self, RoundToInt(Mix(static_cast<float>(self->from), static_cast<float>(self->to), factor_)));
    if (self->refreshTable)
        RefreshTable(self, self->refreshTable);
}
void Game_TweenWidth_CaptureFrom(Game_TweenWidth_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenWidth_get_value(self);
}
void Game_TweenWidth_CaptureTo(Game_TweenWidth_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenWidth_get_value(self);
}
void Game_TweenWidth_ApplyFrom(Game_TweenWidth_t* self, const ZentuMethod*)
{
    Call_Game_TweenWidth_set_value_Int32(self, self->from);
}
void Game_TweenWidth_ApplyTo(Game_TweenWidth_t* self, const ZentuMethod*)
{
    Call_Game_TweenWidth_set_value_Int32(self, self->to);
}
Game_TweenWidth_t* Game_TweenWidth_Begin_Game_Widget_Single_Int32(Widget* widget_, float duration_, int32_t width_,
                                                                  const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenWidth_t>(GameObjectOf(zentu::gen::NotNull(widget_)), duration_);
    t->from = Call_Game_TweenWidth_get_value(t);
    t->to = width_;
    LandIfInstant(t, duration_);
    return t;
}

// Position, local or in the world; an anchored rectangle moves by shifting its anchors with it.
void Game_TweenPosition_ctor(Game_TweenPosition_t* self, const ZentuMethod*) { Call_Game_Tweener_ctor(self); }
void Game_TweenPosition_Awake(Game_TweenPosition_t* self, const ZentuMethod*)
{
    self->cachedRect = Component<Rect>(self);
}
Transform* Game_TweenPosition_get_ownTransform(Game_TweenPosition_t* self, const ZentuMethod*)
{
    return TransformCache(self, self->cachedTransform);
}
V3 Game_TweenPosition_get_value(Game_TweenPosition_t* self, const ZentuMethod*)
{
    Transform* t = Call_Game_TweenPosition_get_ownTransform(self);
    return self->useWorldSpace ? WorldPosition(t) : LocalPosition(t);
}
void Game_TweenPosition_set_value_VornaEngine_Vector3(Game_TweenPosition_t* self, V3 value_, const ZentuMethod*)
{
    Transform* t = Call_Game_TweenPosition_get_ownTransform(self);
    if (Alive(self->cachedRect) && Call_Game_RectBase_get_hasAnchors(self->cachedRect) && !self->useWorldSpace)
    {
        const V3 d = Sub(value_, LocalPosition(t));
        Call_Game_LayoutMath_ShiftRect_Game_RectBase_Single_Single(self->cachedRect, d.x, d.y);
    }
    else if (self->useWorldSpace)
        SetWorldPosition(t, value_);
    else
        SetLocalPosition(t, value_);
}
V3 Game_TweenPosition_get_position(Game_TweenPosition_t* self, const ZentuMethod*)
{
    return Call_Game_TweenPosition_get_value(self);
}
void Game_TweenPosition_set_position_VornaEngine_Vector3(Game_TweenPosition_t* self, V3 value_, const ZentuMethod*)
{
    Call_Game_TweenPosition_set_value_VornaEngine_Vector3(self, value_);
}
void Game_TweenPosition_ApplyFactor_Single_Boolean(Game_TweenPosition_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenPosition_set_value_VornaEngine_Vector3(self, MixV3(self->from, self->to, factor_));
}
void Game_TweenPosition_CaptureFrom(Game_TweenPosition_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenPosition_get_value(self);
}
void Game_TweenPosition_CaptureTo(Game_TweenPosition_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenPosition_get_value(self);
}
void Game_TweenPosition_ApplyFrom(Game_TweenPosition_t* self, const ZentuMethod*)
{
    Call_Game_TweenPosition_set_value_VornaEngine_Vector3(self, self->from);
}
void Game_TweenPosition_ApplyTo(Game_TweenPosition_t* self, const ZentuMethod*)
{
    Call_Game_TweenPosition_set_value_VornaEngine_Vector3(self, self->to);
}
Game_TweenPosition_t* Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObject* go_,
                                                                                                 float duration_,
                                                                                                 V3 pos_,
                                                                                                 const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenPosition_t>(go_, duration_);
    t->from = Call_Game_TweenPosition_get_value(t);
    t->to = pos_;
    LandIfInstant(t, duration_);
    return t;
}

// Local rotation, mixed by spherical interpolation between the two Euler rotations.
void Game_TweenRotation_ctor(Game_TweenRotation_t* self, const ZentuMethod*) { Call_Game_Tweener_ctor(self); }
Transform* Game_TweenRotation_get_ownTransform(Game_TweenRotation_t* self, const ZentuMethod*)
{
    return TransformCache(self, self->cachedTransform);
}
Quaternion Game_TweenRotation_get_value(Game_TweenRotation_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_Transform_get_localRotation(Call_Game_TweenRotation_get_ownTransform(self));
}
void Game_TweenRotation_set_value_VornaEngine_Quaternion(Game_TweenRotation_t* self, Quaternion value_,
                                                         const ZentuMethod*)
{
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(Call_Game_TweenRotation_get_ownTransform(self),
                                                                        value_);
}
Quaternion Game_TweenRotation_get_rotation(Game_TweenRotation_t* self, const ZentuMethod*)
{
    return Call_Game_TweenRotation_get_value(self);
}
void Game_TweenRotation_set_rotation_VornaEngine_Quaternion(Game_TweenRotation_t* self, Quaternion value_,
                                                            const ZentuMethod*)
{
    Call_Game_TweenRotation_set_value_VornaEngine_Quaternion(self, value_);
}
void Game_TweenRotation_ApplyFactor_Single_Boolean(Game_TweenRotation_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenRotation_set_value_VornaEngine_Quaternion(
        self, Call_VornaEngine_Quaternion_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(
                  TweenFamilyEuler(self->from), TweenFamilyEuler(self->to), factor_));
}
void Game_TweenRotation_CaptureFrom(Game_TweenRotation_t* self, const ZentuMethod*)
{
    self->from = EulerOf(Call_Game_TweenRotation_get_value(self));
}
void Game_TweenRotation_CaptureTo(Game_TweenRotation_t* self, const ZentuMethod*)
{
    self->to = EulerOf(Call_Game_TweenRotation_get_value(self));
}
void Game_TweenRotation_ApplyFrom(Game_TweenRotation_t* self, const ZentuMethod*)
{
    Call_Game_TweenRotation_set_value_VornaEngine_Quaternion(self, TweenFamilyEuler(self->from));
}
void Game_TweenRotation_ApplyTo(Game_TweenRotation_t* self, const ZentuMethod*)
{
    Call_Game_TweenRotation_set_value_VornaEngine_Quaternion(self, TweenFamilyEuler(self->to));
}
Game_TweenRotation_t* Game_TweenRotation_Begin_VornaEngine_GameObject_Single_VornaEngine_Quaternion(GameObject* go_,
                                                                                                    float duration_,
                                                                                                    Quaternion rot_,
                                                                                                    const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenRotation_t>(go_, duration_);
    t->from = EulerOf(Call_Game_TweenRotation_get_value(t));
    t->to = EulerOf(rot_);
    LandIfInstant(t, duration_);
    return t;
}

// Local scale.
void Game_TweenScale_ctor(Game_TweenScale_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = V3{1, 1, 1};
    self->to = V3{1, 1, 1};
}
Transform* Game_TweenScale_get_ownTransform(Game_TweenScale_t* self, const ZentuMethod*)
{
    return TransformCache(self, self->cachedTransform);
}
V3 Game_TweenScale_get_value(Game_TweenScale_t* self, const ZentuMethod*)
{
    return LocalScale(Call_Game_TweenScale_get_ownTransform(self));
}
void Game_TweenScale_set_value_VornaEngine_Vector3(Game_TweenScale_t* self, V3 value_, const ZentuMethod*)
{
    SetLocalScale(Call_Game_TweenScale_get_ownTransform(self), value_);
}
V3 Game_TweenScale_get_scale(Game_TweenScale_t* self, const ZentuMethod*)
{
    return Call_Game_TweenScale_get_value(self);
}
void Game_TweenScale_set_scale_VornaEngine_Vector3(Game_TweenScale_t* self, V3 value_, const ZentuMethod*)
{
    Call_Game_TweenScale_set_value_VornaEngine_Vector3(self, value_);
}
void Game_TweenScale_ApplyFactor_Single_Boolean(Game_TweenScale_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenScale_set_value_VornaEngine_Vector3(self, MixV3(self->from, self->to, factor_));
    if (self->refreshTable)
        RefreshTable(self, self->refreshTable);
}
void Game_TweenScale_CaptureFrom(Game_TweenScale_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenScale_get_value(self);
}
void Game_TweenScale_CaptureTo(Game_TweenScale_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenScale_get_value(self);
}
void Game_TweenScale_ApplyFrom(Game_TweenScale_t* self, const ZentuMethod*)
{
    Call_Game_TweenScale_set_value_VornaEngine_Vector3(self, self->from);
}
void Game_TweenScale_ApplyTo(Game_TweenScale_t* self, const ZentuMethod*)
{
    Call_Game_TweenScale_set_value_VornaEngine_Vector3(self, self->to);
}
Game_TweenScale_t* Game_TweenScale_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(GameObject* go_,
                                                                                           float duration_, V3 scale_,
                                                                                           const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenScale_t>(go_, duration_);
    t->from = Call_Game_TweenScale_get_value(t);
    t->to = scale_;
    LandIfInstant(t, duration_);
    return t;
}

// World position and rotation and local scale towards another transform, from a transform or from where
// the object stood at its first update.
void Game_TweenTransform_ctor(Game_TweenTransform_t* self, const ZentuMethod*) { Call_Game_Tweener_ctor(self); }
void Game_TweenTransform_ApplyFactor_Single_Boolean(Game_TweenTransform_t* self, float factor_, bool isFinished_,
                                                    const ZentuMethod*)
{
    if (!Alive(self->to))
        return;
    if (!Alive(self->cachedTransform))
    {
        self->cachedTransform = TransformOf(self);
        self->startPosition = WorldPosition(self->cachedTransform);
        self->startRotation = Call_VornaEngine_Transform_get_rotation(self->cachedTransform);
        self->startScale = LocalScale(self->cachedTransform);
    }
    const bool withFrom = Alive(self->from);
    const V3 p0 = withFrom ? WorldPosition(self->from) : self->startPosition;
    const V3 s0 = withFrom ? LocalScale(self->from) : self->startScale;
    const Quaternion r0 = withFrom ? Call_VornaEngine_Transform_get_rotation(self->from) : self->startRotation;
    SetWorldPosition(self->cachedTransform, MixV3(p0, WorldPosition(self->to), factor_));
    SetLocalScale(self->cachedTransform, MixV3(s0, LocalScale(self->to), factor_));
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(
        self->cachedTransform, Call_VornaEngine_Quaternion_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(
                                   r0, Call_VornaEngine_Transform_get_rotation(self->to), factor_));
    if (self->reparentAtEnd && isFinished_)
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(self->cachedTransform, self->to);
}
Game_TweenTransform_t* Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform(GameObject* go_,
                                                                                                     float duration_,
                                                                                                     Transform* to_,
                                                                                                     const ZentuMethod*)
{
    return Call_Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform_VornaEngine_Transform(
        go_, duration_, nullptr, to_);
}
Game_TweenTransform_t*
Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform_VornaEngine_Transform(
    GameObject* go_, float duration_, Transform* from_, Transform* to_, const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenTransform_t>(go_, duration_);
    t->from = from_;
    t->to = to_;
    LandIfInstant(t, duration_);
    return t;
}

// The volume of the object's audio source, which plays only while it can be heard.
void Game_TweenVolume_ctor(Game_TweenVolume_t* self, const ZentuMethod*)
{
    Call_Game_Tweener_ctor(self);
    self->from = 1.0f;
    self->to = 1.0f;
}
VornaEngine_AudioSource_t* Game_TweenVolume_get_audioSource(Game_TweenVolume_t* self, const ZentuMethod*)
{
    if (!self->sourceResolved)
    {
        self->sourceResolved = true;
        VornaEngine_AudioSource_t* s = Call_VornaEngine_GameObject_get_audio(GameObjectOf(self));
        if (!Alive(s))
            s = Component<VornaEngine_AudioSource_t>(self);
        self->cachedSource = Alive(s) ? s : nullptr;
        if (self->cachedSource == nullptr)
        {
            Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(Obj(UI_TEXT(TweenVolume_NoSource)),
                                                                      reinterpret_cast<VornaEngine_Object_t*>(self));
            Call_VornaEngine_Behaviour_set_enabled_Boolean(self, false);
        }
    }
    return Alive(self->cachedSource) ? self->cachedSource : nullptr;
}
float Game_TweenVolume_get_value(Game_TweenVolume_t* self, const ZentuMethod*)
{
    VornaEngine_AudioSource_t* s = Call_Game_TweenVolume_get_audioSource(self);
    return s != nullptr ? Call_VornaEngine_AudioSource_get_volume(s) : 0.0f;
}
void Game_TweenVolume_set_value_Single(Game_TweenVolume_t* self, float value_, const ZentuMethod*)
{
    if (VornaEngine_AudioSource_t* s = Call_Game_TweenVolume_get_audioSource(self))
    {
        Call_VornaEngine_AudioSource_set_volume_Single(s, value_);
        Call_VornaEngine_Behaviour_set_enabled_Boolean(s, Call_VornaEngine_AudioSource_get_volume(s) > 0.01f);
    }
}
float Game_TweenVolume_get_volume(Game_TweenVolume_t* self, const ZentuMethod*)
{
    return Call_Game_TweenVolume_get_value(self);
}
void Game_TweenVolume_set_volume_Single(Game_TweenVolume_t* self, float value_, const ZentuMethod*)
{
    Call_Game_TweenVolume_set_value_Single(self, value_);
}
void Game_TweenVolume_ApplyFactor_Single_Boolean(Game_TweenVolume_t* self, float factor_, bool, const ZentuMethod*)
{
    Call_Game_TweenVolume_set_value_Single(self, Mix(self->from, self->to, factor_));
}
void Game_TweenVolume_CaptureFrom(Game_TweenVolume_t* self, const ZentuMethod*)
{
    self->from = Call_Game_TweenVolume_get_value(self);
}
void Game_TweenVolume_CaptureTo(Game_TweenVolume_t* self, const ZentuMethod*)
{
    self->to = Call_Game_TweenVolume_get_value(self);
}
Game_TweenVolume_t* Game_TweenVolume_Begin_VornaEngine_GameObject_Single_Single(GameObject* go_, float duration_,
                                                                                float targetVolume_, const ZentuMethod*)
{
    auto* t = BeginTween<Game_TweenVolume_t>(go_, duration_);
    t->from = Call_Game_TweenVolume_get_value(t);
    t->to = targetVolume_;
    LandIfInstant(t, duration_);
    return t;
}
