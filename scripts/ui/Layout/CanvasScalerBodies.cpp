// VornaEngine.UI.CanvasScaler: the scale factor and reference pixels per unit of its root canvas, pushed
// only when they differ from the values it last wrote.
//
// Rules kept: the scaler writes nothing to a destroyed canvas and does not remember the value either.
#include <algorithm>
#include <cmath>

#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using ScalerSelf = VornaEngine_UI_CanvasScaler_t;

namespace
{
// Turns the scaler's settings into two canvas numbers whenever ApplyScaling runs, which is on
// enable and on each Update. ApplyScaling picks one Scale method from the canvas render mode and
// the scale mode, and that method ends in the two Push methods. These compare with
// m_LastScaleFactor and m_LastReferencePixelsPerUnit, so polling writes nothing to the canvas
// while the results stay the same. OnEnable has to come first, because it looks up m_Canvas, and
// OnDisable pushes 1 and 100 again.
float ScalerClamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The result is a divisor for a dpi value: at 96 dpi, unit 3 gives 96 / 72, about 1.33 pixels per
// unit.
float UnitsPerInch(int32_t unit)
{
    switch (unit)
    {
    case 0: return 2.54f;
    case 1: return 25.4f;
    case 2: return 1.0f;
    case 3: return 72.0f;
    case 4: return 6.0f;
    // An unlisted unit counts as one per inch, like case 2, so the division by this result never
    // meets a zero.
    default: return 1.0f;
    }
}
} // namespace

void VornaEngine_UI_CanvasScaler_ctor(ScalerSelf* self, const ZentuMethod*)
{
    self->m_ReferencePixelsPerUnit = 100;
    self->m_ScaleFactor = 1;
    self->m_ReferenceResolution = VornaEngine_Vector2_t{800, 600};
    self->m_PhysicalUnit = 3;
    self->m_FallbackScreenDpi = 96;
    self->m_DefaultSpriteDpi = 96;
    self->m_DynamicPixelsPerUnit = 1;
    // The Push methods take this pair as already written. A scaler that computes 1 and 100 at
    // first therefore makes no canvas call.
    self->m_LastScaleFactor = 1;
    self->m_LastReferencePixelsPerUnit = 100;
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}

// Each use makes a getter and a setter; Suffix is the type part of the setter's name. The setters
// only store, without range checks or a push, so a new value reaches the canvas at the next
// ApplyScaling.
#define VORNA_SCALER_PROPERTY(Name, Type, Field, Suffix)                                                              \
    Type VornaEngine_UI_CanvasScaler_get_##Name(ScalerSelf* self, const ZentuMethod*) { return self->Field; }      \
    void VornaEngine_UI_CanvasScaler_set_##Name##_##Suffix(ScalerSelf* self, Type value_, const ZentuMethod*) { self->Field = value_; }
VORNA_SCALER_PROPERTY(scaleMode, int32_t, m_ScaleMode, VornaEngine_UI_CanvasScaleMode)
VORNA_SCALER_PROPERTY(referencePixelsPerUnit, float, m_ReferencePixelsPerUnit, Single)
VORNA_SCALER_PROPERTY(scaleFactor, float, m_ScaleFactor, Single)
VORNA_SCALER_PROPERTY(referenceResolution, VornaEngine_Vector2_t, m_ReferenceResolution, VornaEngine_Vector2)
VORNA_SCALER_PROPERTY(screenMatch, int32_t, m_ScreenMatch, VornaEngine_UI_ScreenMatch)
VORNA_SCALER_PROPERTY(matchWeight, float, m_MatchWeight, Single)
VORNA_SCALER_PROPERTY(physicalUnit, int32_t, m_PhysicalUnit, VornaEngine_UI_PhysicalUnit)
VORNA_SCALER_PROPERTY(fallbackScreenDpi, float, m_FallbackScreenDpi, Single)
VORNA_SCALER_PROPERTY(defaultSpriteDpi, float, m_DefaultSpriteDpi, Single)
VORNA_SCALER_PROPERTY(dynamicPixelsPerUnit, float, m_DynamicPixelsPerUnit, Single)
#undef VORNA_SCALER_PROPERTY

void VornaEngine_UI_CanvasScaler_ApplyScaling(ScalerSelf* self, const ZentuMethod*)
{
    VornaEngine_Canvas_t* canvas = self->m_Canvas;
    // Live is tested first, so a missing or destroyed canvas is not asked whether it is a root. A
    // nested canvas gets no values from its scaler.
    if (!Live(canvas) || !Call_VornaEngine_Canvas_get_isRootCanvas(canvas))
        return;
    // This render mode is decided before the scale mode, so m_ScaleMode, the screen size and the
    // dpi have no effect on such a canvas.
    if (Call_VornaEngine_Canvas_get_renderMode(canvas) == 2)
    {
        CallVirtual_VornaEngine_UI_CanvasScaler_ScaleWorldCanvas(self);
        return;
    }
    // A mode outside 0 to 2 pushes nothing, and the canvas keeps the values it has.
    switch (self->m_ScaleMode)
    {
    case 0: CallVirtual_VornaEngine_UI_CanvasScaler_ScaleFixedPixelSize(self); break;
    case 1: CallVirtual_VornaEngine_UI_CanvasScaler_ScaleByScreen(self); break;
    case 2: CallVirtual_VornaEngine_UI_CanvasScaler_ScaleFixedPhysicalSize(self); break;
    default: break;
    }
}

void VornaEngine_UI_CanvasScaler_ScaleWorldCanvas(ScalerSelf* self, const ZentuMethod*)
{
    // m_DynamicPixelsPerUnit takes the place of m_ScaleFactor here, which is not read on this
    // path.
    Call_VornaEngine_UI_CanvasScaler_PushScaleFactor_Single(self, self->m_DynamicPixelsPerUnit);
    Call_VornaEngine_UI_CanvasScaler_PushReferencePixelsPerUnit_Single(self, self->m_ReferencePixelsPerUnit);
}

void VornaEngine_UI_CanvasScaler_ScaleFixedPixelSize(ScalerSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_CanvasScaler_PushScaleFactor_Single(self, self->m_ScaleFactor);
    Call_VornaEngine_UI_CanvasScaler_PushReferencePixelsPerUnit_Single(self, self->m_ReferencePixelsPerUnit);
}

// Weighted: 2 to the power of the log2 ratios' blend; expand: the smaller ratio; shrink: the larger.
void VornaEngine_UI_CanvasScaler_ScaleByScreen(ScalerSelf* self, const ZentuMethod*)
{
    const float w = static_cast<float>(Call_VornaEngine_Screen_get_width());
    const float h = static_cast<float>(Call_VornaEngine_Screen_get_height());
    // A 1600 x 900 screen with the default 800 x 600 reference gives rx = 2 and ry = 1.5.
    const float rx = w / self->m_ReferenceResolution.x, ry = h / self->m_ReferenceResolution.y;
    float scale = 0;
    switch (self->m_ScreenMatch)
    {
    case 0:
    {
        // Blending the logarithms makes doubling and halving cancel out: ratios 2 and 0.5 have
        // logs 1 and -1, weight 0.5 gives 0, and the scale is 1, where a plain average would give
        // 1.25. Weight 0 follows the width alone, weight 1 the height alone.
        const float lx = std::log2(rx), ly = std::log2(ry);
        scale = std::pow(2.0f, lx + (ly - lx) * ScalerClamp01(self->m_MatchWeight));
        break;
    }
    // With ratios 2 and 1.5 this takes 1.5: 1600 x 900 pixels become about 1067 x 600 units, so
    // the 800 x 600 reference fits whole. The larger ratio in the next case gives 800 x 450 units,
    // which exceed the reference on neither side.
    case 1: scale = std::min(rx, ry); break;
    case 2: scale = std::max(rx, ry); break;
    default: break;
    }
    Call_VornaEngine_UI_CanvasScaler_PushScaleFactor_Single(self, scale);
    Call_VornaEngine_UI_CanvasScaler_PushReferencePixelsPerUnit_Single(self, self->m_ReferencePixelsPerUnit);
}

void VornaEngine_UI_CanvasScaler_ScaleFixedPhysicalSize(ScalerSelf* self, const ZentuMethod*)
{
    const float screenDpi = Call_VornaEngine_Screen_get_dpi();
    // A reported dpi of 0 would make the scale 0, so the fallback, 96 by default, stands in for
    // it.
    const float dpi = screenDpi == 0 ? self->m_FallbackScreenDpi : screenDpi;
    const float perInch = UnitsPerInch(self->m_PhysicalUnit);
    Call_VornaEngine_UI_CanvasScaler_PushScaleFactor_Single(self, dpi / perInch);
    // With the constructor's values this is 100 * 72 / 96 = 75.
    Call_VornaEngine_UI_CanvasScaler_PushReferencePixelsPerUnit_Single(self, self->m_ReferencePixelsPerUnit * perInch / self->m_DefaultSpriteDpi);
}

// A canvas destroyed after values were written is left alone; the value is not remembered either.
void VornaEngine_UI_CanvasScaler_PushScaleFactor_Single(ScalerSelf* self, float value_, const ZentuMethod*)
{
    // The comparison is exact and uses the value last written here, not the canvas's own. A factor
    // set on the canvas by other code therefore stays until the computed one changes.
    if (value_ == self->m_LastScaleFactor || !Live(self->m_Canvas))
        return;
    Call_VornaEngine_Canvas_set_scaleFactor_Single(self->m_Canvas, value_);
    self->m_LastScaleFactor = value_;
}

void VornaEngine_UI_CanvasScaler_PushReferencePixelsPerUnit_Single(ScalerSelf* self, float value_, const ZentuMethod*)
{
    // This value is remembered apart from the scale factor, so a screen resize that changes only
    // the factor causes one canvas write, not two.
    if (value_ == self->m_LastReferencePixelsPerUnit || !Live(self->m_Canvas))
        return;
    Call_VornaEngine_Canvas_set_referencePixelsPerUnit_Single(self->m_Canvas, value_);
    self->m_LastReferencePixelsPerUnit = value_;
}

void VornaEngine_UI_CanvasScaler_OnEnable(ScalerSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    // Looked up again on each enable, on the scaler's own object. The other methods rely on this
    // stored pointer and test it with Live before use.
    self->m_Canvas = reinterpret_cast<VornaEngine_Canvas_t*>(
        Call_VornaEngine_Component_GetComponent_System_Type(self, TypeObjectOf(zentu::gen::kType_VornaEngine_Canvas)));
    CallVirtual_VornaEngine_UI_CanvasScaler_ApplyScaling(self);
}

void VornaEngine_UI_CanvasScaler_OnDisable(ScalerSelf* self, const ZentuMethod*)
{
    // Resetting through the Push methods keeps the remembered values in step with the canvas. If
    // the canvas were written directly, enabling again with unchanged settings would find the old
    // value remembered and skip the write.
    Call_VornaEngine_UI_CanvasScaler_PushScaleFactor_Single(self, 1);
    Call_VornaEngine_UI_CanvasScaler_PushReferencePixelsPerUnit_Single(self, 100);
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}

// Polling is what picks up a new screen size, a new dpi or a changed property, since the setters
// trigger nothing themselves.
void VornaEngine_UI_CanvasScaler_Update(ScalerSelf* self, const ZentuMethod*) { CallVirtual_VornaEngine_UI_CanvasScaler_ApplyScaling(self); }
