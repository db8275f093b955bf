// The layout element's overrides, the content-size fitter in the layout passes (alone and sizing a column
// to its rows), and the aspect-ratio fitter's five modes.
#include "tests/scripts/ui/LayoutFixture.h"

namespace ui_layout_element_tests
{
using SizedRef = UIFixtures_SizedElement_t;
using FitterRef = VornaEngine_UI_ContentSizeFitter_t;
using AspectRef = VornaEngine_UI_AspectRatioFitter_t;
using LineRef = VornaEngine_UI_HorizontalOrVerticalLayoutGroup_t;

using LayoutElementTest = UILayoutTest;

// Only the preferred width set (120) over content preferring 300: 120 wins, every other size is the
// content's; disabled, the element overrides nothing.
TEST_F(LayoutElementTest, ALayoutElementOverridesOnlyTheSizesItSets)
{
    RectTransform& rect = Sized("label", 10, 10);
    Content(rect, 50, 300, 2, 5, 15, 0);
    auto* element = Add<ElementRef>(rect, "LayoutElement");
    Call_VornaEngine_UI_LayoutElement_set_preferredWidth_Single(element, 120);
    EXPECT_EQ(Reported(rect, 0), "50 120 2");
    EXPECT_EQ(Reported(rect, 1), "5 15 0");
    EXPECT_EQ(Call_VornaEngine_UI_LayoutElement_get_layoutPriority(element), 1);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(element, false);
    EXPECT_EQ(Reported(rect, 0), "50 300 2");
}

// Preferred width below the minimum: the fitted width is the minimum, 40; the height fitted to the minimum
// height, 12. Both modes unconstrained leave the rectangle as it was.
TEST_F(LayoutElementTest, AContentSizeFitterSizesItsRectangleInTheLayoutPasses)
{
    RectTransform& fitted = Sized("fitted", 100, 100);
    Content(fitted, 40, 30, -1, 12, 25, -1);
    Fitter(fitted, 2, 1);
    RectTransform& free = Sized("free", 100, 100);
    Content(free, 40, 30, -1, 12, 25, -1);
    Fitter(free, 0, 0);
    WillRender();
    EXPECT_EQ(Size(fitted), "40 12");
    EXPECT_EQ(Size(free), "100 100");
}

// A column with a fitter for its preferred height: padding 1 above and 3 below, three rows of 20 two apart,
// 68 high; the fitter runs before the group on the same object, so the rows are placed in the fitted
// height, each filling the width (force-expanded across).
TEST_F(LayoutElementTest, AFitterSizesAColumnToItsRowsBeforeTheyArePlaced)
{
    RectTransform& column = Sized("column", 80, 10);
    auto* group = Add<LineRef>(column, "VerticalLayoutGroup");
    Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_spacing_Single(group, 2);
    Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_expandChildHeight_Boolean(group, false);
    VornaEngine_RectOffset_t* padding = Call_VornaEngine_UI_LayoutGroup_get_padding(group);
    Call_VornaEngine_RectOffset_set_top_Int32(padding, 1);
    Call_VornaEngine_RectOffset_set_bottom_Int32(padding, 3);
    Fitter(column, 0, 2);
    RectTransform* rows[3];
    for (RectTransform*& row : rows)
    {
        row = &Sized("row", 1, 1, &column);
        Element(*row, -1, -1, -1, -1, 20, -1);
    }
    WillRender();
    EXPECT_EQ(Size(column), "80 68");
    EXPECT_EQ(Box(*rows[0], column), "0 1 80 20");
    EXPECT_EQ(Box(*rows[1], column), "0 23 80 20");
    EXPECT_EQ(Box(*rows[2], column), "0 45 80 20");
}

// Ratio 2 on a 300 x 100 rectangle in a 400 x 400 parent, the parent modes centred on it; without a parent rectangle both parent modes
// give nothing.
TEST_F(LayoutElementTest, TheAspectRatioFitterAppliesItsModeAtOnce)
{
    struct Case
    {
        int mode;
        bool parented;
        const char* size;
    };
    const Case cases[] = {{0, true, "300 100"}, {1, true, "300 150"}, {2, true, "200 100"}, {3, true, "400 200"},
                          {4, true, "800 400"}, {3, false, "0 0"},    {4, false, "0 0"}};
    RectTransform& parent = Sized("parent", 400, 400);
    for (const Case& c : cases)
    {
        RectTransform& rect = Sized("fitted", 300, 100, c.parented ? &parent : nullptr);
        auto* fitter = Add<AspectRef>(rect, "AspectRatioFitter");
        Call_VornaEngine_UI_AspectRatioFitter_set_aspectRatio_Single(fitter, 2);
        Call_VornaEngine_UI_AspectRatioFitter_set_fitMode_VornaEngine_UI_AspectRatioFitter_AspectFitMode(fitter, c.mode);
        EXPECT_EQ(Size(rect), c.size) << c.mode << " " << c.parented;
        if (c.mode >= 3 && c.parented)
            EXPECT_EQ(Box(rect, parent), c.mode == 3 ? "0 100 400 200" : "-200 0 800 400") << c.mode;
    }
}

// Height from width follows every change of the width at once, without a layout pass.
TEST_F(LayoutElementTest, TheAspectRatioFollowsTheRectangleAtOnce)
{
    RectTransform& rect = Sized("fitted", 300, 100);
    auto* fitter = Add<AspectRef>(rect, "AspectRatioFitter");
    Call_VornaEngine_UI_AspectRatioFitter_set_aspectRatio_Single(fitter, 4);
    Call_VornaEngine_UI_AspectRatioFitter_set_fitMode_VornaEngine_UI_AspectRatioFitter_AspectFitMode(fitter, 1);
    EXPECT_EQ(Size(rect), "300 75");
    Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(R(rect), 0, 100);
    EXPECT_EQ(Size(rect), "100 25");
}

} // namespace ui_layout_element_tests
