// The layout components' tests: rectangles of a given size, layout elements with the sizes a test gives,
// the library's layout components on them, and the place a laid-out child ended up in, read from its
// world corners against its parent's.
#pragma once

#include "tests/scripts/ui/UIScriptFixture.h"

class UILayoutTest : public UIScriptTest
{
protected:
    using RectRef = VornaEngine_RectTransform_t;
    using ElementRef = VornaEngine_UI_LayoutElement_t;
    using Vec2 = VornaEngine_Vector2_t;

    static RectRef* R(RectTransform& rect) { return ui_test::Wrap<RectRef>(&rect); }
    // A w x h rectangle (centred anchors and pivot), under the parent when given.
    RectTransform& Sized(const char* name, float w, float h, RectTransform* parent = nullptr)
    {
        RectTransform& rect = NewRect(name, parent);
        Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(R(rect), Vec2{w, h});
        return rect;
    }
    template <typename T = VornaEngine_Object_t>
    T* Add(RectTransform& rect, const char* className)
    {
        return ui_test::Wrap<T>(AddLibraryScript(*rect.GetGameObjectPtr(), className));
    }
    // A child with a layout element of the sizes given (-1: not set): width min, preferred, flexible, then
    // height min, preferred, flexible.
    ElementRef* Element(RectTransform& rect, float minW, float prefW, float flexW, float minH = -1, float prefH = -1, float flexH = -1)
    {
        auto* e = Add<ElementRef>(rect, "LayoutElement");
        Call_VornaEngine_UI_LayoutElement_set_minWidth_Single(e, minW);
        Call_VornaEngine_UI_LayoutElement_set_preferredWidth_Single(e, prefW);
        Call_VornaEngine_UI_LayoutElement_set_flexibleWidth_Single(e, flexW);
        Call_VornaEngine_UI_LayoutElement_set_minHeight_Single(e, minH);
        Call_VornaEngine_UI_LayoutElement_set_preferredHeight_Single(e, prefH);
        Call_VornaEngine_UI_LayoutElement_set_flexibleHeight_Single(e, flexH);
        return e;
    }
    static std::string Num(float v)
    {
        char buffer[32];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
    // "<left inset> <top inset> <width> <height>" of the child inside its parent, from world corners.
    static std::string Box(RectTransform& child, RectTransform& parent)
    {
        const Bounds2 c = WorldBox(child), p = WorldBox(parent);
        return Num(c.minX - p.minX) + " " + Num(p.maxY - c.maxY) + " " + Num(c.maxX - c.minX) + " " + Num(c.maxY - c.minY);
    }
    // The rectangle's own width and height.
    static std::string Size(RectTransform& rect)
    {
        const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(R(rect));
        return Num(r.m_Width) + " " + Num(r.m_Height);
    }
    // The effective min, preferred and flexible sizes the layout queries read on the rectangle's axis.
    static std::string Reported(RectTransform& rect, int axis)
    {
        return Num(Call_VornaEngine_UI_LayoutQuery_GetMinSize_VornaEngine_RectTransform_Int32(R(rect), axis)) + " " +
               Num(Call_VornaEngine_UI_LayoutQuery_GetPreferredSize_VornaEngine_RectTransform_Int32(R(rect), axis)) + " " +
               Num(Call_VornaEngine_UI_LayoutQuery_GetFlexibleSize_VornaEngine_RectTransform_Int32(R(rect), axis));
    }

private:
    struct Bounds2
    {
        float minX, minY, maxX, maxY;
    };
    static Bounds2 WorldBox(RectTransform& rect)
    {
        zentu::vm::ManagedArray* corners =
            zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), 4);
        Call_VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(R(rect), corners);
        auto* c = static_cast<VornaEngine_Vector3_t*>(zentu::vm::ZentuArrayGetElementAddress(corners, sizeof(VornaEngine_Vector3_t), 0));
        // Clockwise from the bottom left: [0] bottom left, [2] top right.
        return Bounds2{c[0].x, c[0].y, c[2].x, c[2].y};
    }

protected:
    // ---- for the LayoutElementTest tests ----
    using SizedRef = UIFixtures_SizedElement_t;
    using FitterRef = VornaEngine_UI_ContentSizeFitter_t;
    // A test element at priority 0, as a text element reports: widths and heights (min, preferred, flexible).
    SizedRef* Content(RectTransform& rect, float minW, float prefW, float flexW, float minH, float prefH, float flexH)
    {
        auto* sized = ui_test::Wrap<SizedRef>(AddScript(*rect.GetGameObjectPtr(), "SizedElement"));
        sized->m_Label = ui_test::S("content");
        sized->m_MinWidth = minW;
        sized->m_PreferredWidth = prefW;
        sized->m_FlexibleWidth = flexW;
        sized->m_MinHeight = minH;
        sized->m_PreferredHeight = prefH;
        sized->m_FlexibleHeight = flexH;
        sized->m_Priority = 0;
        return sized;
    }
    FitterRef* Fitter(RectTransform& rect, int width, int height)
    {
        auto* fitter = Add<FitterRef>(rect, "ContentSizeFitter");
        Call_VornaEngine_UI_ContentSizeFitter_set_widthFit_VornaEngine_UI_ContentSizeFitter_SizeFitMode(fitter, width);
        Call_VornaEngine_UI_ContentSizeFitter_set_heightFit_VornaEngine_UI_ContentSizeFitter_SizeFitMode(fitter, height);
        return fitter;
    }

    // ---- for the LayoutGroupTest tests ----
    using LineRef = VornaEngine_UI_HorizontalOrVerticalLayoutGroup_t;
    using GroupRef = VornaEngine_UI_LayoutGroup_t;
    static void Padding(GroupRef* group, int left, int right, int top, int bottom)
    {
        VornaEngine_RectOffset_t* padding = Call_VornaEngine_UI_LayoutGroup_get_padding(group);
        Call_VornaEngine_RectOffset_set_left_Int32(padding, left);
        Call_VornaEngine_RectOffset_set_right_Int32(padding, right);
        Call_VornaEngine_RectOffset_set_top_Int32(padding, top);
        Call_VornaEngine_RectOffset_set_bottom_Int32(padding, bottom);
    }
    static void Align(GroupRef* group, int anchor) { Call_VornaEngine_UI_LayoutGroup_set_childAlignment_VornaEngine_TextAnchor(group, anchor); }
    static void Expand(LineRef* line, bool width, bool height)
    {
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_expandChildWidth_Boolean(line, width);
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_expandChildHeight_Boolean(line, height);
    }
    static void Relayout(RectTransform& rect)
    {
        Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(R(rect));
        WillRender();
    }
};
