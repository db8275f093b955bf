// The toolkit's small example behaviours: the typewriter effect (the one the game's screens use), lagging
// followers, look-at, pointer panning, the shader level of detail switch, spinning, level loading on a
// click and the two window effects.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace examples_bodies
{
using Quat = VornaEngine_Quaternion_t;

Quat Mul(Quat a, Quat b) { return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b); }
Quat Euler(float x, float y, float z) { return Call_VornaEngine_Quaternion_Euler_Single_Single_Single(x, y, z); }
Quat Slerp(Quat a, Quat b, float t) { return Call_VornaEngine_Quaternion_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(a, b, t); }
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float FrameDelta(bool unscaled) { return unscaled ? Call_Game_UnscaledClock_get_deltaTime() : Call_VornaEngine_Time_get_deltaTime(); }
bool IsPause(char16_t c) { return c == u'.' || c == u'\n' || c == u'!' || c == u'?'; }
} // namespace examples_bodies

using namespace examples_bodies;

// Typewriter effect.
void Game_TypewriterEffect_ctor(Game_TypewriterEffect_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->charsPerSecond = 20;
}
void Game_TypewriterEffect_Stop(Game_TypewriterEffect_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self));
}
void Game_TypewriterEffect_Update(Game_TypewriterEffect_t* self, const ZentuMethod*)
{
    if (!Alive(self->label))
    {
        self->label = ComponentOf<Game_UILabel_t>(GameObjectOf(self), zentu::gen::kType_Game_UILabel);
        if (self->label == nullptr)
            return; // nothing to type into
        Call_Game_UILabel_set_parseMarkup_Boolean(self->label, false);
        Call_Game_UILabel_set_symbolTint_Int32(self->label, 0);
        self->fullText = Call_Game_UILabel_get_wrappedText(self->label);
    }
    const int32_t length = self->fullText != nullptr ? self->fullText->length : 0;
    if (self->revealed >= length)
    {
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self));
        return;
    }
    const float now = Call_Game_UnscaledClock_get_time();
    if (!(self->nextCharTime <= now))
        return;
    self->charsPerSecond = std::max(1, self->charsPerSecond);
    float delay = 1.0f / float(self->charsPerSecond);
    if (IsPause(self->fullText->chars[self->revealed]))
        delay *= 4.0f;
    self->nextCharTime = now + delay;
    ++self->revealed;
    Call_Game_UILabel_set_text_String(
        self->label, Call_System_String_Substring_Int32_Int32(reinterpret_cast<System_String_t*>(self->fullText), 0, self->revealed));
}

// Lag position and rotation.
void Game_LagPosition_ctor(Game_LagPosition_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = V3{10, 10, 10};
}
void Game_LagPosition_Start(Game_LagPosition_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->absolutePosition = WorldPosition(self->cachedTransform);
    self->relativeOffset = LocalPosition(self->cachedTransform);
}
void Game_LagPosition_Update(Game_LagPosition_t* self, const ZentuMethod*)
{
    Transform* t = self->cachedTransform;
    Transform* parent = Alive(t) ? ParentOf(t) : nullptr;
    if (!Alive(parent))
        return;
    const float d = FrameDelta(self->ignoreTimeScale);
    const V3 target = Add(WorldPosition(parent), Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
                                                     Call_VornaEngine_Transform_get_rotation(parent), self->relativeOffset));
    V3& a = self->absolutePosition;
    a.x = Lerp(a.x, target.x, Clamp01(d * self->speed.x));
    a.y = Lerp(a.y, target.y, Clamp01(d * self->speed.y));
    a.z = Lerp(a.z, target.z, Clamp01(d * self->speed.z));
    SetWorldPosition(t, a);
}
void Game_LagRotation_ctor(Game_LagRotation_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 10.0f;
}
void Game_LagRotation_Start(Game_LagRotation_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->relativeRotation = Call_VornaEngine_Transform_get_localRotation(self->cachedTransform);
    self->absoluteRotation = Call_VornaEngine_Transform_get_rotation(self->cachedTransform);
}
void Game_LagRotation_Update(Game_LagRotation_t* self, const ZentuMethod*)
{
    Transform* t = self->cachedTransform;
    Transform* parent = Alive(t) ? ParentOf(t) : nullptr;
    if (!Alive(parent))
        return;
    const float d = FrameDelta(self->ignoreTimeScale);
    self->absoluteRotation =
        Slerp(self->absoluteRotation, Mul(Call_VornaEngine_Transform_get_rotation(parent), self->relativeRotation), d * self->speed);
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(t, self->absoluteRotation);
}

// Load level on click.
void Game_LoadLevelOnClick_ctor(Game_LoadLevelOnClick_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_LoadLevelOnClick_OnClick(Game_LoadLevelOnClick_t* self, const ZentuMethod*)
{
    if (!Call_System_String_IsNullOrEmpty_String(self->levelName))
        Call_VornaEngine_Application_LoadLevelAsync_String(self->levelName);
}

// Look at target.
void Game_LookAtTarget_ctor(Game_LookAtTarget_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 8.0f;
}
void Game_LookAtTarget_Start(Game_LookAtTarget_t* self, const ZentuMethod*) { self->cachedTransform = TransformOf(self); }
void Game_LookAtTarget_LateUpdate(Game_LookAtTarget_t* self, const ZentuMethod*)
{
    if (!Alive(self->target) || !Alive(self->cachedTransform))
        return;
    Transform* t = self->cachedTransform;
    const V3 dir = Sub(WorldPosition(self->target), WorldPosition(t));
    if (std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z) > 0.001f)
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(
            t, Slerp(Call_VornaEngine_Transform_get_rotation(t), Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(dir),
                     Clamp01(self->speed * Call_VornaEngine_Time_get_deltaTime())));
}

// Pan with mouse.
void Game_PanWithMouse_ctor(Game_PanWithMouse_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->degrees = V2{5, 3};
    self->range = 1.0f;
}
void Game_PanWithMouse_Start(Game_PanWithMouse_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->startRotation = Call_VornaEngine_Transform_get_localRotation(self->cachedTransform);
}
void Game_PanWithMouse_Update(Game_PanWithMouse_t* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    if (self->range < 0.1f)
        self->range = 0.1f;
    const V3 p = Call_VornaEngine_Input_get_mousePosition();
    const float hw = float(ScreenWidth()) * 0.5f, hh = float(ScreenHeight()) * 0.5f;
    if (hw <= 0 || hh <= 0)
        return;
    const float x = std::fmax(-1.0f, std::fmin(1.0f, (p.x - hw) / hw / self->range));
    const float y = std::fmax(-1.0f, std::fmin(1.0f, (p.y - hh) / hh / self->range));
    self->current =
        Call_VornaEngine_Vector2_Lerp_VornaEngine_Vector2_VornaEngine_Vector2_Single(self->current, V2{x, y}, Call_Game_UnscaledClock_get_deltaTime() * 5.0f);
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
        self->cachedTransform,
        Mul(self->startRotation, Euler(-self->current.y * self->degrees.y, self->current.x * self->degrees.x, 0.0f)));
}

// Shader quality.
void Game_ShaderQuality_ctor(Game_ShaderQuality_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->currentLevel = 600;
}
void Game_ShaderQuality_Update(Game_ShaderQuality_t* self, const ZentuMethod*)
{
    const int32_t q = (Call_VornaEngine_QualitySettings_GetQualityLevel() + 1) * 100;
    if (q == self->currentLevel)
        return;
    self->currentLevel = q;
    Call_VornaEngine_Shader_set_globalMaximumLOD_Int32(q);
}

// Spin.
void Game_Spin_ctor(Game_Spin_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->rotationsPerSecond = V3{0, 0.1f, 0};
}
void Game_Spin_Start(Game_Spin_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->body = ComponentOf<VornaEngine_Rigidbody_t>(GameObjectOf(self), zentu::gen::kType_VornaEngine_Rigidbody);
}
void Game_Spin_Update(Game_Spin_t* self, const ZentuMethod*)
{
    if (!Alive(self->body))
        Call_Game_Spin_ApplyDelta_Single(self, Call_VornaEngine_Time_get_deltaTime());
}
void Game_Spin_FixedUpdate(Game_Spin_t* self, const ZentuMethod*)
{
    if (Alive(self->body))
        Call_Game_Spin_ApplyDelta_Single(self, Call_VornaEngine_Time_get_deltaTime());
}
void Game_Spin_ApplyDelta_Single(Game_Spin_t* self, float delta, const ZentuMethod*)
{
    const float k = delta * 360.0f;
    const Quat q = Euler(self->rotationsPerSecond.x * k, self->rotationsPerSecond.y * k, self->rotationsPerSecond.z * k);
    if (Alive(self->body))
        Call_VornaEngine_Rigidbody_MoveRotation_VornaEngine_Quaternion(self->body, Mul(Call_VornaEngine_Rigidbody_get_rotation(self->body), q));
    else
    {
        Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : TransformOf(self);
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(t, Mul(Call_VornaEngine_Transform_get_rotation(t), q));
    }
}

// Window auto-yaw and drag tilt.
void Game_WindowAutoYaw_ctor(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->yawAmount = 20.0f;
}
void Game_WindowAutoYaw_Start(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    if (!Alive(self->referenceCamera))
        self->referenceCamera = Call_Game_MivuTools_CameraForLayer_Int32(LayerOf(GameObjectOf(self)));
}
void Game_WindowAutoYaw_Update(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    if (!Alive(self->referenceCamera) || !Alive(self->cachedTransform))
        return;
    const V3 p = Call_VornaEngine_Camera_WorldToViewportPoint_VornaEngine_Vector3(self->referenceCamera, WorldPosition(self->cachedTransform));
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(self->cachedTransform,
                                                                        Euler(0.0f, (p.x * 2.0f - 1.0f) * self->yawAmount, 0.0f));
}
void Game_WindowAutoYaw_OnDisable(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    if (Alive(self->cachedTransform))
        Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(self->cachedTransform, Call_VornaEngine_Quaternion_get_identity());
}
void Game_WindowDragTilt_ctor(Game_WindowDragTilt_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->degrees = 30.0f;
}
void Game_WindowDragTilt_Start(Game_WindowDragTilt_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->lastPosition = WorldPosition(self->cachedTransform);
}
void Game_WindowDragTilt_Update(Game_WindowDragTilt_t* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    const V3 position = WorldPosition(self->cachedTransform);
    const V3 delta = Sub(position, self->lastPosition);
    self->lastPosition = position;
    self->angle += delta.x * self->degrees;
    self->angle = Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(self->angle, 0.0f, 20.0f, Call_VornaEngine_Time_get_deltaTime());
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(self->cachedTransform, Euler(0.0f, 0.0f, -self->angle));
}
