// VornaEngine.UI.TweenRunner<ColorTween>, its coroutine and the colour fade record.
#include "VornaEngine.UI.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using ColorTweenRecord = VornaEngine_UI_ColorTween_t;
using ColorRunner = VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_t;
using ColorCoroutine = VornaEngine_UI_TweenCoroutine_1_VornaEngine_UI_ColorTween_t;
using ColorValue = VornaEngine_Color_t;

namespace
{
inline constexpr const char* kNoTweenHost = "TweenRunner: the tween has no coroutine host and is not played.";
inline constexpr const char* kNoRewind = "A tween's coroutine cannot be rewound.";

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
} // namespace

// ---- ColorTween

void VornaEngine_UI_ColorTweenEvent_ctor(VornaEngine_UI_ColorTweenEvent_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Color_ctor(self);
}

ColorValue VornaEngine_UI_ColorTween_get_startColor(ColorTweenRecord* self, const ZentuMethod*) { return self->m_StartColor; }
void VornaEngine_UI_ColorTween_set_startColor_VornaEngine_Color(ColorTweenRecord* self, ColorValue value_, const ZentuMethod*) { self->m_StartColor = value_; }
ColorValue VornaEngine_UI_ColorTween_get_targetColor(ColorTweenRecord* self, const ZentuMethod*) { return self->m_TargetColor; }
void VornaEngine_UI_ColorTween_set_targetColor_VornaEngine_Color(ColorTweenRecord* self, ColorValue value_, const ZentuMethod*) { self->m_TargetColor = value_; }
int32_t VornaEngine_UI_ColorTween_get_tweenMode(ColorTweenRecord* self, const ZentuMethod*) { return self->m_TweenMode; }
void VornaEngine_UI_ColorTween_set_tweenMode_VornaEngine_UI_ColorTweenMode(ColorTweenRecord* self, int32_t value_, const ZentuMethod*) { self->m_TweenMode = value_; }
float VornaEngine_UI_ColorTween_get_duration(ColorTweenRecord* self, const ZentuMethod*) { return self->m_Duration; }
void VornaEngine_UI_ColorTween_set_duration_Single(ColorTweenRecord* self, float value_, const ZentuMethod*) { self->m_Duration = value_; }
bool VornaEngine_UI_ColorTween_get_ignoreTimeScale(ColorTweenRecord* self, const ZentuMethod*) { return self->m_IgnoreTimeScale; }
void VornaEngine_UI_ColorTween_set_ignoreTimeScale_Boolean(ColorTweenRecord* self, bool value_, const ZentuMethod*) { self->m_IgnoreTimeScale = value_; }
bool VornaEngine_UI_ColorTween_HasTarget(ColorTweenRecord* self, const ZentuMethod*) { return self->m_Target != nullptr; }

void VornaEngine_UI_ColorTween_AddColorListener_VornaEngine_Events_VornaAction_1_VornaEngine_Color(
    ColorTweenRecord* self, VornaEngine_Events_VornaAction_1_VornaEngine_Color_t* callback_, const ZentuMethod*)
{
    if (self->m_Target == nullptr)
        self->m_Target = New_VornaEngine_UI_ColorTweenEvent();
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Color_AddListener_VornaEngine_Events_VornaAction_1_T0(self->m_Target, callback_);
}

// Per channel start + (target - start) * t; colour-only keeps the start alpha, alpha-only the start colour.
void VornaEngine_UI_ColorTween_ApplyProgress_Single(ColorTweenRecord* self, float floatPercentage_, const ZentuMethod*)
{
    if (self->m_Target == nullptr)
        return;
    const float t = Clamp01(floatPercentage_);
    const ColorValue& s = self->m_StartColor;
    const ColorValue& e = self->m_TargetColor;
    ColorValue c{s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t, s.b + (e.b - s.b) * t, s.a + (e.a - s.a) * t};
    if (self->m_TweenMode == 1)
        c.a = s.a;
    else if (self->m_TweenMode == 2)
        c.r = s.r, c.g = s.g, c.b = s.b;
    Call_VornaEngine_Events_VornaEvent_1_VornaEngine_Color_Invoke_T0(self->m_Target, c);
}

// ---- TweenRunner<ColorTween>

void VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_ctor(ColorRunner* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

void VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_Init_VornaEngine_MonoBehaviour(ColorRunner* self, VornaEngine_MonoBehaviour_t* coroutineContainer_,
                                                                                          const ZentuMethod*)
{
    self->m_CoroutineContainer = coroutineContainer_;
}

zentu::vm::ManagedObject* VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_Start_T(ColorTweenRecord tweenInfo_, const ZentuMethod*)
{
    return Obj(New_VornaEngine_UI_TweenCoroutine_1_VornaEngine_UI_ColorTween_T(tweenInfo_));
}

// Stops the tween running; on an object inactive in the hierarchy the end value is applied at once.
void VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_StartTween_T(ColorRunner* self, ColorTweenRecord info_, const ZentuMethod*)
{
    VornaEngine_MonoBehaviour_t* host = self->m_CoroutineContainer;
    if (!Live(host))
    {
        LogWarning(Text(kNoTweenHost));
        return;
    }
    if (self->m_Tween != nullptr)
    {
        Call_VornaEngine_MonoBehaviour_StopCoroutine_System_Collections_IEnumerator(host, self->m_Tween);
        self->m_Tween = nullptr;
    }
    if (!Call_VornaEngine_GameObject_get_activeInHierarchy(Call_VornaEngine_Component_get_gameObject(host)))
    {
        Call_VornaEngine_UI_ColorTween_ApplyProgress_Single(&info_, 1.0f);
        return;
    }
    self->m_Tween = Call_VornaEngine_UI_TweenRunner_1_VornaEngine_UI_ColorTween_Start_T(info_);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(host, self->m_Tween);
}

// ---- the coroutine

void VornaEngine_UI_TweenCoroutine_1_VornaEngine_UI_ColorTween_ctor_T(ColorCoroutine* self, ColorTweenRecord info_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Info = info_;
}

// Waits a frame (answers true) after each step below the duration; at or past it applies 1 and ends.
bool VornaEngine_UI_TweenCoroutine_1_VornaEngine_UI_ColorTween_MoveNext(ColorCoroutine* self, const ZentuMethod*)
{
    if (self->m_State == -1)
        return false;
    if (self->m_State == 0)
    {
        if (!Call_VornaEngine_UI_ColorTween_HasTarget(&self->m_Info))
        {
            self->m_State = -1;
            return false;
        }
        self->m_ElapsedTime = 0;
        self->m_State = 1;
    }
    const float duration = self->m_Info.m_Duration;
    if (self->m_ElapsedTime >= duration)
    {
        Call_VornaEngine_UI_ColorTween_ApplyProgress_Single(&self->m_Info, 1.0f);
        self->m_State = -1;
        return false;
    }
    self->m_ElapsedTime += self->m_Info.m_IgnoreTimeScale ? Call_VornaEngine_Time_get_unscaledDeltaTime() : Call_VornaEngine_Time_get_deltaTime();
    Call_VornaEngine_UI_ColorTween_ApplyProgress_Single(&self->m_Info, Clamp01(self->m_ElapsedTime / duration));
    return true;
}

zentu::vm::ManagedObject* VornaEngine_UI_TweenCoroutine_1_VornaEngine_UI_ColorTween_get_Current(ColorCoroutine*, const ZentuMethod*) { return nullptr; }
void VornaEngine_UI_TweenCoroutine_1_VornaEngine_UI_ColorTween_Reset(ColorCoroutine*, const ZentuMethod*)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(kNoRewind));
}
