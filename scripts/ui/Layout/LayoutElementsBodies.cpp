// VornaEngine.UI.LayoutElement, ContentSizeFitter and AspectRatioFitter: stored size overrides, the own
// rectangle fitted to its content's size in the layout passes, and the aspect rules applied at once.
#include "scripts/ui/Controls/AxisControl.h"

using ui_axis::Vec2;
using zentu::vm::ZentuMethod;

using ElementRef = VornaEngine_UI_LayoutElement_t;
using FitterRef = VornaEngine_UI_ContentSizeFitter_t;
using AspectRef = VornaEngine_UI_AspectRatioFitter_t;
using RectRef = VornaEngine_RectTransform_t;

namespace
{
// Connects three components to layout in different ways. LayoutElement only holds numbers: a
// change marks its rectangle through RequestLayout, and its getters offer the numbers to the
// rebuild. ContentSizeFitter marks its rectangle too, but does its work in the rebuild's
// callbacks, horizontal first, where FitAxis writes the size. AspectRatioFitter does not wait for
// a rebuild: Refresh leads straight to ApplyAspect, which writes the rectangle on the spot. The
// property setters act only when SetPropertyUtility returns true, and both fitters clear their
// tracker and mark the rectangle when disabled.
void MarkRect(RectRef* rect) { Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(rect); }
// A template, so that all three component types can ask the virtual IsActive without a cast; an
// override in a derived class decides the answer.
template <typename T>
bool ActiveBehaviour(T* self)
{
    return CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self);
}

// The own rectangle, fetched again while the cached one compares equal to null.
RectRef* OwnRect(void* self, RectRef*& cache)
{
    // cache refers to the component's own m_Rect field, so the assignment also stores the
    // rectangle for later calls. The result can still be null, which FitAxis and ApplyAspect test
    // for.
    if (!ui_support::Live(cache))
        cache = ui_axis::AsRect(Call_VornaEngine_Component_get_transform(static_cast<VornaEngine_Component_t*>(self)));
    return cache;
}

void ElementRequest(ElementRef* self) { Call_VornaEngine_UI_LayoutElement_RequestLayout(self); }
// Shared by the six size setters. field must point into self, because the layout request goes to
// self's rectangle.
void SetSize(ElementRef* self, float* field, float value)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(field, value, nullptr))
        ElementRequest(self);
}
} // namespace

// ---- LayoutElement

void VornaEngine_UI_LayoutElement_ctor(ElementRef* self, const ZentuMethod*)
{
    // All six sizes start at -1 rather than 0, so a size nobody has set can be told from one set
    // to 0.
    self->m_MinWidth = self->m_MinHeight = -1;
    self->m_PreferredWidth = self->m_PreferredHeight = -1;
    self->m_FlexibleWidth = self->m_FlexibleHeight = -1;
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}
bool VornaEngine_UI_LayoutElement_get_excludeFromLayout(ElementRef* self, const ZentuMethod*) { return self->m_ExcludeFromLayout; }
void VornaEngine_UI_LayoutElement_set_excludeFromLayout_Boolean(ElementRef* self, bool value_, const ZentuMethod*)
{
    // Both switching the flag on and switching it off request a layout, as the surrounding
    // rectangles have to be arranged anew either way.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Boolean(&self->m_ExcludeFromLayout, value_, nullptr))
        ElementRequest(self);
}
// The sizes are stored values: nothing to compute.
void VornaEngine_UI_LayoutElement_ComputeHorizontalInput(ElementRef*, const ZentuMethod*) {}
void VornaEngine_UI_LayoutElement_ComputeVerticalInput(ElementRef*, const ZentuMethod*) {}
float VornaEngine_UI_LayoutElement_get_minWidth(ElementRef* self, const ZentuMethod*) { return self->m_MinWidth; }
// The value is stored as given, with no lower limit, so passing -1 puts the size back in its
// initial state. The other size setters work the same way.
void VornaEngine_UI_LayoutElement_set_minWidth_Single(ElementRef* self, float value_, const ZentuMethod*) { SetSize(self, &self->m_MinWidth, value_); }
float VornaEngine_UI_LayoutElement_get_minHeight(ElementRef* self, const ZentuMethod*) { return self->m_MinHeight; }
void VornaEngine_UI_LayoutElement_set_minHeight_Single(ElementRef* self, float value_, const ZentuMethod*) { SetSize(self, &self->m_MinHeight, value_); }
float VornaEngine_UI_LayoutElement_get_preferredWidth(ElementRef* self, const ZentuMethod*) { return self->m_PreferredWidth; }
void VornaEngine_UI_LayoutElement_set_preferredWidth_Single(ElementRef* self, float value_, const ZentuMethod*)
{
    SetSize(self, &self->m_PreferredWidth, value_);
}
float VornaEngine_UI_LayoutElement_get_preferredHeight(ElementRef* self, const ZentuMethod*) { return self->m_PreferredHeight; }
void VornaEngine_UI_LayoutElement_set_preferredHeight_Single(ElementRef* self, float value_, const ZentuMethod*)
{
    SetSize(self, &self->m_PreferredHeight, value_);
}
float VornaEngine_UI_LayoutElement_get_flexibleWidth(ElementRef* self, const ZentuMethod*) { return self->m_FlexibleWidth; }
void VornaEngine_UI_LayoutElement_set_flexibleWidth_Single(ElementRef* self, float value_, const ZentuMethod*)
{
    SetSize(self, &self->m_FlexibleWidth, value_);
}
float VornaEngine_UI_LayoutElement_get_flexibleHeight(ElementRef* self, const ZentuMethod*) { return self->m_FlexibleHeight; }
void VornaEngine_UI_LayoutElement_set_flexibleHeight_Single(ElementRef* self, float value_, const ZentuMethod*)
{
    SetSize(self, &self->m_FlexibleHeight, value_);
}
// Above the groups' and texts' 0, so every size set here wins.
int32_t VornaEngine_UI_LayoutElement_get_layoutPriority(ElementRef*, const ZentuMethod*) { return 1; }
void VornaEngine_UI_LayoutElement_RequestLayout(ElementRef* self, const ZentuMethod*)
{
    // While the element is inactive the request is dropped, but the changed size is already
    // stored. The request in OnEnable makes up for it.
    if (ActiveBehaviour(self))
        MarkRect(ui_axis::AsRect(Call_VornaEngine_Component_get_transform(self)));
}
void VornaEngine_UI_LayoutElement_OnEnable(ElementRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    ElementRequest(self);
}
void VornaEngine_UI_LayoutElement_OnDisable(ElementRef* self, const ZentuMethod*)
{
    ElementRequest(self);
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}
// Runs when the element already has its new parent, while OnBeforeTransformParentChanged runs
// under the old one. Both are needed: with only one of them, the other parent would get no request
// from this element.
void VornaEngine_UI_LayoutElement_OnTransformParentChanged(ElementRef* self, const ZentuMethod*) { ElementRequest(self); }
// The callback does not tell which value was animated, so the request is made without comparing
// anything.
void VornaEngine_UI_LayoutElement_OnDidApplyAnimationProperties(ElementRef* self, const ZentuMethod*) { ElementRequest(self); }
void VornaEngine_UI_LayoutElement_OnBeforeTransformParentChanged(ElementRef* self, const ZentuMethod*) { ElementRequest(self); }

// ---- ContentSizeFitter

void VornaEngine_UI_ContentSizeFitter_ctor(FitterRef* self, const ZentuMethod*) { Call_VornaEngine_EventSystems_UIBehaviour_ctor(self); }
int32_t VornaEngine_UI_ContentSizeFitter_get_widthFit(FitterRef* self, const ZentuMethod*) { return self->m_WidthFit; }
// Changing to mode 0 requests a layout as well, but FitAxis then skips the axis, so the width
// stays as last fitted until something else sets it.
void VornaEngine_UI_ContentSizeFitter_set_widthFit_VornaEngine_UI_ContentSizeFitter_SizeFitMode(FitterRef* self, int32_t value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_WidthFit, value_, nullptr))
        Call_VornaEngine_UI_ContentSizeFitter_RequestLayout(self);
}
int32_t VornaEngine_UI_ContentSizeFitter_get_heightFit(FitterRef* self, const ZentuMethod*) { return self->m_HeightFit; }
void VornaEngine_UI_ContentSizeFitter_set_heightFit_VornaEngine_UI_ContentSizeFitter_SizeFitMode(FitterRef* self, int32_t value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_HeightFit, value_, nullptr))
        Call_VornaEngine_UI_ContentSizeFitter_RequestLayout(self);
}
RectRef* VornaEngine_UI_ContentSizeFitter_get_rectTransform(FitterRef* self, const ZentuMethod*) { return OwnRect(self, self->m_Rect); }

// The width in the horizontal placement pass, the height in the vertical one (from the fitted width).
void VornaEngine_UI_ContentSizeFitter_FitAxis_Int32(FitterRef* self, int32_t axis_, const ZentuMethod*)
{
    // Mode 0 leaves the axis alone, 1 takes the minimum size, and any other value takes the
    // preferred size. With a minimum of 40 and a preferred size of 120, mode 1 gives 40 and mode 2
    // gives 120.
    const int32_t mode = axis_ == 0 ? self->m_WidthFit : self->m_HeightFit;
    if (mode == 0)
        return;
    RectRef* own = Call_VornaEngine_UI_ContentSizeFitter_get_rectTransform(self);
    if (own == nullptr)
        return;
    // The size is queried on the fitter's own rectangle, so it comes from the layout components
    // there and not from the parent.
    const float size = mode == 1 ? Call_VornaEngine_UI_LayoutQuery_GetMinSize_VornaEngine_RectTransform_Int32(own, axis_)
                                 : Call_VornaEngine_UI_LayoutQuery_GetPreferredSize_VornaEngine_RectTransform_Int32(own, axis_);
    Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(own, axis_, size);
}
void VornaEngine_UI_ContentSizeFitter_ApplyHorizontalLayout(FitterRef* self, const ZentuMethod*)
{
    // Of the two passes only this one clears the tracker, which relies on the horizontal pass
    // running first in a rebuild.
    Call_VornaEngine_RectDriveTracker_Clear(&self->m_Tracker);
    Call_VornaEngine_UI_ContentSizeFitter_FitAxis_Int32(self, 0);
}
void VornaEngine_UI_ContentSizeFitter_ApplyVerticalLayout(FitterRef* self, const ZentuMethod*)
{
    // No clear here, because this pass continues what the horizontal one began. Run before it,
    // FitAxis would measure the height against the old width.
    Call_VornaEngine_UI_ContentSizeFitter_FitAxis_Int32(self, 1);
}
void VornaEngine_UI_ContentSizeFitter_RequestLayout(FitterRef* self, const ZentuMethod*)
{
    // Only marks the rectangle. The size changes later, when the rebuild calls
    // ApplyHorizontalLayout and ApplyVerticalLayout.
    if (ActiveBehaviour(self))
        MarkRect(Call_VornaEngine_UI_ContentSizeFitter_get_rectTransform(self));
}
void VornaEngine_UI_ContentSizeFitter_OnEnable(FitterRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    Call_VornaEngine_UI_ContentSizeFitter_RequestLayout(self);
}
// The layout around the rectangle is redone without the fitter.
void VornaEngine_UI_ContentSizeFitter_OnDisable(FitterRef* self, const ZentuMethod*)
{
    // Clearing the tracker does not bring back an earlier size: this method writes none, so the
    // rectangle keeps the fitted one until something else changes it.
    Call_VornaEngine_RectDriveTracker_Clear(&self->m_Tracker);
    // Marks directly instead of through RequestLayout, so the mark does not depend on what
    // IsActive answers while the component is being disabled.
    MarkRect(Call_VornaEngine_UI_ContentSizeFitter_get_rectTransform(self));
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}
void VornaEngine_UI_ContentSizeFitter_OnRectTransformDimensionsChange(FitterRef* self, const ZentuMethod*)
{
    // A resize from elsewhere may have replaced the fitted size, so another layout is requested to
    // let FitAxis set it again.
    Call_VornaEngine_UI_ContentSizeFitter_RequestLayout(self);
}

// ---- AspectRatioFitter

namespace
{
// Mode 0 has no constant here and falls to the default branch of ApplyAspect, which leaves the
// rectangle as it is.
constexpr int32_t kHeightFromWidth = 1, kWidthFromHeight = 2, kFitInsideParent = 3, kCoverParent = 4;
}

void VornaEngine_UI_AspectRatioFitter_ctor(AspectRef* self, const ZentuMethod*)
{
    // The ratio is width divided by height, so 1 is a square and 2 is twice as wide as high.
    self->m_AspectRatio = 1;
    Call_VornaEngine_EventSystems_UIBehaviour_ctor(self);
}
int32_t VornaEngine_UI_AspectRatioFitter_get_fitMode(AspectRef* self, const ZentuMethod*) { return self->m_FitMode; }
void VornaEngine_UI_AspectRatioFitter_set_fitMode_VornaEngine_UI_AspectRatioFitter_AspectFitMode(AspectRef* self, int32_t value_, const ZentuMethod*)
{
    // The rectangle is changed before the setter returns if the component is active. Otherwise the
    // mode is just stored, and OnEnable applies it.
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Int32(&self->m_FitMode, value_, nullptr))
        Call_VornaEngine_UI_AspectRatioFitter_Refresh(self);
}
float VornaEngine_UI_AspectRatioFitter_get_aspectRatio(AspectRef* self, const ZentuMethod*) { return self->m_AspectRatio; }
void VornaEngine_UI_AspectRatioFitter_set_aspectRatio_Single(AspectRef* self, float value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetStruct_TRef_T_Single(&self->m_AspectRatio, value_, nullptr))
        Call_VornaEngine_UI_AspectRatioFitter_Refresh(self);
}
RectRef* VornaEngine_UI_AspectRatioFitter_get_rectTransform(AspectRef* self, const ZentuMethod*) { return OwnRect(self, self->m_Rect); }
void VornaEngine_UI_AspectRatioFitter_Refresh(AspectRef* self, const ZentuMethod*)
{
    if (ActiveBehaviour(self))
        Call_VornaEngine_UI_AspectRatioFitter_ApplyAspect(self);
}

void VornaEngine_UI_AspectRatioFitter_ApplyAspect(AspectRef* self, const ZentuMethod*)
{
    // Refresh has already tested this, but OnRectTransformDimensionsChange calls here directly and
    // relies on this test.
    if (!ActiveBehaviour(self))
        return;
    Call_VornaEngine_RectDriveTracker_Clear(&self->m_Tracker);
    RectRef* own = Call_VornaEngine_UI_AspectRatioFitter_get_rectTransform(self);
    if (own == nullptr)
        return;
    const float ratio = self->m_AspectRatio;
    // Read before anything is written. Only the first two modes use it; the parent modes work from
    // ParentSize instead.
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(own);
    switch (self->m_FitMode)
    {
    case kHeightFromWidth:
        // The width is kept: 300 wide at a ratio of 1.5 gives a height of 200.
        Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(own, 1, r.m_Width / ratio);
        break;
    case kWidthFromHeight:
        // The height is kept: 200 high at a ratio of 1.5 gives a width of 300.
        Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(own, 0, r.m_Height * ratio);
        break;
    case kFitInsideParent:
    case kCoverParent:
    {
        // Stretched over the parent and centred; one side stays the parent's, the other is derived.
        ui_axis::SetAnchors(own, Vec2{0, 0}, Vec2{1, 1});
        // The anchors must already be set when SizeDeltaFor runs further down, because it reads
        // them back to compute the delta.
        Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(own, Vec2{0, 0});
        const Vec2 parent = Call_VornaEngine_UI_AspectRatioFitter_ParentSize(self);
        // With the anchors on the parent's corners, a delta of 0 means exactly the parent's size.
        // Only the derived side therefore needs a value below.
        Vec2 sizeDelta{0, 0};
        // True when the parent is wider than the ratio asks for: for an 800 x 400 parent and a
        // ratio of 1.5, 400 * 1.5 = 600 is less than 800.
        const bool wider = parent.y * ratio < parent.x;
        // In that example, fitting inside takes the else branch: the width becomes 600, the delta
        // is 600 - 800 = -200, and the result is 600 x 400. Covering takes the first branch: the
        // height becomes 800 / 1.5, about 533, and the delta is about 133, so the rectangle
        // overhangs the parent vertically. For a parent that is too narrow the branches swap.
        if (wider != (self->m_FitMode == kFitInsideParent))
            sizeDelta.y = Call_VornaEngine_UI_AspectRatioFitter_SizeDeltaFor_Single_Int32(self, parent.x / ratio, 1);
        else
            sizeDelta.x = Call_VornaEngine_UI_AspectRatioFitter_SizeDeltaFor_Single_Int32(self, parent.y * ratio, 0);
        Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(own, sizeDelta);
        break;
    }
    // Any other mode keeps the current anchors and size; only the tracker has been cleared by
    // then.
    default: break;
    }
}

// Converts a wanted size into a sizeDelta, which is counted from the span between the anchors and
// not from zero.
float VornaEngine_UI_AspectRatioFitter_SizeDeltaFor_Single_Int32(AspectRef* self, float size_, int32_t axis_, const ZentuMethod*)
{
    RectRef* own = zentu::gen::NotNull(Call_VornaEngine_UI_AspectRatioFitter_get_rectTransform(self));
    Vec2 min = Call_VornaEngine_RectTransform_get_anchorMin(own), max = Call_VornaEngine_RectTransform_get_anchorMax(own);
    Vec2 parent = Call_VornaEngine_UI_AspectRatioFitter_ParentSize(self);
    // Anchors at 0 and 1 in an 800 wide parent span 800, so a size of 600 gives -200. With both
    // anchors at the same point the span is 0 and the delta is the size itself.
    return size_ - ui_axis::On(parent, axis_) * (ui_axis::On(max, axis_) - ui_axis::On(min, axis_));
}

// The parent rectangle's size; (0, 0) without a living parent rectangle.
Vec2 VornaEngine_UI_AspectRatioFitter_ParentSize(AspectRef* self, const ZentuMethod*)
{
    RectRef* own = Call_VornaEngine_UI_AspectRatioFitter_get_rectTransform(self);
    RectRef* parent = own != nullptr ? ui_axis::ParentRect(own) : nullptr;
    // The zero size passes through ApplyAspect without a special case: for a nonzero ratio the
    // wanted size and the anchor span are both 0, so both deltas end up 0.
    if (!ui_support::Live(parent))
        return Vec2{0, 0};
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(parent);
    return Vec2{r.m_Width, r.m_Height};
}
// The fitter sizes its rectangle in ApplyAspect, not in the layout passes.
void VornaEngine_UI_AspectRatioFitter_ApplyHorizontalLayout(AspectRef*, const ZentuMethod*) {}
void VornaEngine_UI_AspectRatioFitter_ApplyVerticalLayout(AspectRef*, const ZentuMethod*) {}
void VornaEngine_UI_AspectRatioFitter_OnEnable(AspectRef* self, const ZentuMethod*)
{
    Call_VornaEngine_EventSystems_UIBehaviour_OnEnable(self);
    // Applies the rule at once, which also catches up on a mode or ratio changed while the
    // component was inactive.
    Call_VornaEngine_UI_AspectRatioFitter_Refresh(self);
}
void VornaEngine_UI_AspectRatioFitter_OnDisable(AspectRef* self, const ZentuMethod*)
{
    Call_VornaEngine_RectDriveTracker_Clear(&self->m_Tracker);
    // The only place where this component marks its rectangle for layout. The anchors and size it
    // last wrote stay in place.
    MarkRect(Call_VornaEngine_UI_AspectRatioFitter_get_rectTransform(self));
    Call_VornaEngine_EventSystems_UIBehaviour_OnDisable(self);
}
void VornaEngine_UI_AspectRatioFitter_OnRectTransformDimensionsChange(AspectRef* self, const ZentuMethod*)
{
    // ApplyAspect itself resizes the rectangle, so it must give the same result when repeated. It
    // does, because the side or parent size it calculates from is never the side it writes. A new
    // mode has to keep to this, or each resize could lead to another.
    Call_VornaEngine_UI_AspectRatioFitter_ApplyAspect(self);
}
