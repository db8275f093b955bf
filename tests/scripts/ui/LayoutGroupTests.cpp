// Layout groups: the children that take part, the totals a group reports, rows and columns sharing their
// length by minimum, preferred and flexible size with the child alignment and padding, and the grid's
// cell counts and placement from each start corner.
#include "tests/scripts/ui/LayoutFixture.h"

namespace ui_layout_group_tests
{
using LineRef = VornaEngine_UI_HorizontalOrVerticalLayoutGroup_t;
using GroupRef = VornaEngine_UI_LayoutGroup_t;
using GridRef = VornaEngine_UI_GridLayoutGroup_t;

using LayoutGroupTest = UILayoutTest;

// Three children of min 10, preferred 20, no flexibility across, and 5 to 10 high, in a row 30 high with
// spacing 5: totals 40 and 70 across. In 47.5 each gets a quarter of its min-to-preferred range, 12.5;
// force-expanded in 100 each gets 20 + 30 / 3; with room to spare and no flexibility the row is aligned as a
// block, and across it each child keeps its preferred 10, aligned in the height left by the padding.
TEST_F(LayoutGroupTest, ARowSharesItsWidthByMinPreferredAndFlexibleSizes)
{
    struct Case
    {
        float width;
        bool expand;
        int alignment;
        int left, right, top, bottom;
        const char* boxes[3];
        const char* across;
        const char* down;
    };
    const Case cases[] = {
        {47.5f, false, 0, 0, 0, 0, 0, {"0 0 12.5 10", "17.5 0 12.5 10", "35 0 12.5 10"}, "40 70 0", "5 10 0"},
        {100, true, 0, 0, 0, 0, 0, {"0 0 30 10", "35 0 30 10", "70 0 30 10"}, "40 70 3", "5 10 0"},
        {100, false, 2, 0, 0, 0, 0, {"30 0 20 10", "55 0 20 10", "80 0 20 10"}, "40 70 0", "5 10 0"},
        {100, false, 4, 0, 0, 0, 0, {"15 10 20 10", "40 10 20 10", "65 10 20 10"}, "40 70 0", "5 10 0"},
        {100, false, 6, 4, 6, 2, 8, {"4 12 20 10", "29 12 20 10", "54 12 20 10"}, "50 80 0", "15 20 0"},
    };
    for (const Case& c : cases)
    {
        RectTransform& row = Sized("row", c.width, 30);
        auto* group = Add<LineRef>(row, "HorizontalLayoutGroup");
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_spacing_Single(group, 5);
        Expand(group, c.expand, false);
        Align(group, c.alignment);
        Padding(group, c.left, c.right, c.top, c.bottom);
        RectTransform* children[3];
        for (RectTransform*& child : children)
        {
            child = &Sized("child", 1, 1, &row);
            Element(*child, 10, 20, -1, 5, 10, -1);
        }
        Relayout(row);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Box(*children[i], row), c.boxes[i]) << c.width << " alignment " << c.alignment << " child " << i;
        EXPECT_EQ(Reported(row, 0), c.across) << c.alignment;
        EXPECT_EQ(Reported(row, 1), c.down) << c.alignment;
    }
}

// A column 50 x 100 aligned lower centre, nothing force-expanded: the block of 20 + 30 sits at the bottom;
// across, the flexible child fills the width and the inflexible one keeps its preferred 20, centred.
TEST_F(LayoutGroupTest, AColumnAlignsItsBlockAndFillsAcrossOnlyForFlexibleChildren)
{
    RectTransform& column = Sized("column", 50, 100);
    auto* group = Add<LineRef>(column, "VerticalLayoutGroup");
    Expand(group, false, false);
    Align(group, 7);
    RectTransform& a = Sized("a", 1, 1, &column);
    RectTransform& b = Sized("b", 1, 1, &column);
    Element(a, -1, -1, 1, -1, 20, -1);
    Element(b, -1, 20, -1, -1, 30, -1);
    Relayout(column);
    EXPECT_EQ(Box(a, column), "0 50 50 20");
    EXPECT_EQ(Box(b, column), "15 70 20 30");
    EXPECT_EQ(Reported(column, 0), "0 20 1");
    EXPECT_EQ(Reported(column, 1), "0 50 0");
}

// One child takes no spacing: with spacing 7 and padding 4, 6, 2, 8 a row's totals along it are the padding
// and the child's own sizes (10 + 10 = 20 and 10 + 20 = 30), and the block of 20 is centred in 100 as that
// (4 + (100 - 30) / 2 = 39); across, the height left by the padding (20) keeps the child's preferred 10,
// centred at 2 + 5. The column is the same turned.
TEST_F(LayoutGroupTest, ALoneChildTakesNoSpacing)
{
    struct Case
    {
        const char* kind;
        float width, height;
        float minWidth, preferredWidth, minHeight, preferredHeight;
        const char* box;
        const char* across;
        const char* down;
    };
    const Case cases[] = {
        {"HorizontalLayoutGroup", 100, 30, 10, 20, 5, 10, "39 7 20 10", "20 30 0", "15 20 0"},
        {"VerticalLayoutGroup", 30, 100, 5, 10, 10, 20, "9 37 10 20", "15 20 0", "20 30 0"},
    };
    for (const Case& c : cases)
    {
        RectTransform& line = Sized("line", c.width, c.height);
        auto* group = Add<LineRef>(line, c.kind);
        Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_spacing_Single(group, 7);
        Expand(group, false, false);
        Align(group, 4);
        Padding(group, 4, 6, 2, 8);
        RectTransform& child = Sized("child", 1, 1, &line);
        Element(child, c.minWidth, c.preferredWidth, -1, c.minHeight, c.preferredHeight, -1);
        Relayout(line);
        EXPECT_EQ(Box(child, line), c.box) << c.kind;
        EXPECT_EQ(Reported(line, 0), c.across) << c.kind;
        EXPECT_EQ(Reported(line, 1), c.down) << c.kind;
    }
}

// An excluded child (its layout element disabled, yet excluding) and an inactive one take no part: the
// two others sit at 0 and 25 and the excluded one stays where it was. An empty group reports its padding.
TEST_F(LayoutGroupTest, ExcludedAndInactiveChildrenTakeNoPart)
{
    RectTransform& row = Sized("row", 200, 30);
    auto* group = Add<LineRef>(row, "HorizontalLayoutGroup");
    Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_spacing_Single(group, 5);
    Expand(group, false, false);
    RectTransform& first = Sized("first", 1, 1, &row);
    RectTransform& excluded = Sized("excluded", 8, 8, &row);
    RectTransform& inactive = Sized("inactive", 1, 1, &row);
    RectTransform& last = Sized("last", 1, 1, &row);
    Element(first, -1, 20, -1);
    Element(inactive, -1, 20, -1);
    Element(last, -1, 20, -1);
    auto* exclusion = Element(excluded, -1, 50, -1);
    Call_VornaEngine_UI_LayoutElement_set_excludeFromLayout_Boolean(exclusion, true);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(exclusion, false);
    Call_VornaEngine_GameObject_SetActive_Boolean(Call_VornaEngine_Component_get_gameObject(R(inactive)), false);
    const std::string excludedBefore = Box(excluded, row);
    Relayout(row);
    EXPECT_EQ(Box(first, row), "0 0 20 0");
    EXPECT_EQ(Box(last, row), "25 0 20 0");
    EXPECT_EQ(Box(excluded, row), excludedBefore);
    EXPECT_EQ(Reported(row, 0), "5 45 0");

    RectTransform& empty = Sized("empty", 100, 100);
    auto* emptyGroup = Add<GroupRef>(empty, "VerticalLayoutGroup");
    Padding(emptyGroup, 4, 6, 2, 8);
    Relayout(empty);
    EXPECT_EQ(Reported(empty, 0), "10 10 0");
    EXPECT_EQ(Reported(empty, 1), "10 10 0");
}

// Cells of 100 with no spacing: two fixed rows of five children make three columns (300 across, 200 down);
// flexible with nine children prefers three columns, needs one, and in a width of 250 (two columns) five
// rows.
TEST_F(LayoutGroupTest, GridCountsItsColumnsAndRows)
{
    struct Case
    {
        int mode, fixed, children;
        const char* across;
        const char* down;
    };
    const Case cases[] = {{2, 2, 5, "300 300 0", "200 200 0"}, {0, 2, 9, "100 300 0", "500 500 0"}, {1, 4, 9, "400 400 0", "300 300 0"}};
    for (const Case& c : cases)
    {
        RectTransform& rect = Sized("grid", 250, 100);
        auto* grid = Add<GridRef>(rect, "GridLayoutGroup");
        Call_VornaEngine_UI_GridLayoutGroup_set_countMode_VornaEngine_UI_GridLayoutGroup_GridCountMode(grid, c.mode);
        Call_VornaEngine_UI_GridLayoutGroup_set_fixedCount_Int32(grid, c.fixed);
        for (int i = 0; i < c.children; ++i)
            Sized("cell", 1, 1, &rect);
        Relayout(rect);
        EXPECT_EQ(Reported(rect, 0), c.across) << c.mode;
        EXPECT_EQ(Reported(rect, 1), c.down) << c.mode;
    }
}

// Cells 10 x 10 two apart, two fixed columns, three children, from the lower right corner filling columns
// first: the first child in the lower-right cell, the next above it, the third left of the first. With a
// cell and its gap taking no room across, every child goes into the one row, 2 further left each.
TEST_F(LayoutGroupTest, GridPlacesFromItsStartCornerAlongItsStartAxis)
{
    RectTransform& rect = Sized("grid", 40, 40);
    auto* grid = Add<GridRef>(rect, "GridLayoutGroup");
    Call_VornaEngine_UI_GridLayoutGroup_set_cellSize_VornaEngine_Vector2(grid, Vec2{10, 10});
    Call_VornaEngine_UI_GridLayoutGroup_set_spacing_VornaEngine_Vector2(grid, Vec2{2, 2});
    Call_VornaEngine_UI_GridLayoutGroup_set_countMode_VornaEngine_UI_GridLayoutGroup_GridCountMode(grid, 1);
    Call_VornaEngine_UI_GridLayoutGroup_set_fixedCount_Int32(grid, 2);
    Call_VornaEngine_UI_GridLayoutGroup_set_startCorner_VornaEngine_UI_GridLayoutGroup_GridCorner(grid, 3);
    Call_VornaEngine_UI_GridLayoutGroup_set_startAxis_VornaEngine_UI_GridLayoutGroup_GridAxis(grid, 1);
    RectTransform* cells[3];
    for (RectTransform*& cell : cells)
        cell = &Sized("cell", 1, 1, &rect);
    Relayout(rect);
    EXPECT_EQ(Box(*cells[0], rect), "12 12 10 10");
    EXPECT_EQ(Box(*cells[1], rect), "12 0 10 10");
    EXPECT_EQ(Box(*cells[2], rect), "0 12 10 10");

    Call_VornaEngine_UI_GridLayoutGroup_set_countMode_VornaEngine_UI_GridLayoutGroup_GridCountMode(grid, 0);
    Call_VornaEngine_UI_GridLayoutGroup_set_startCorner_VornaEngine_UI_GridLayoutGroup_GridCorner(grid, 0);
    Call_VornaEngine_UI_GridLayoutGroup_set_startAxis_VornaEngine_UI_GridLayoutGroup_GridAxis(grid, 0);
    Call_VornaEngine_UI_GridLayoutGroup_set_cellSize_VornaEngine_Vector2(grid, Vec2{4, 10});
    Call_VornaEngine_UI_GridLayoutGroup_set_spacing_VornaEngine_Vector2(grid, Vec2{-6, 0});
    WillRender();
    EXPECT_EQ(Box(*cells[0], rect), "0 0 4 10");
    EXPECT_EQ(Box(*cells[1], rect), "-2 0 4 10");
    EXPECT_EQ(Box(*cells[2], rect), "-4 0 4 10");

    for (int given : {0, -3})
    {
        Call_VornaEngine_UI_GridLayoutGroup_set_fixedCount_Int32(grid, given);
        EXPECT_EQ(Call_VornaEngine_UI_GridLayoutGroup_get_fixedCount(grid), 1) << given;
    }
}

// A fixed count below 1 in stored data counts as 1: one column of cells 10 apart, or one row.
TEST_F(LayoutGroupTest, AStoredFixedCountBelowOneCountsAsOne)
{
    RectTransform& rect = Sized("grid", 40, 40);
    auto* grid = Add<GridRef>(rect, "GridLayoutGroup");
    Call_VornaEngine_UI_GridLayoutGroup_set_cellSize_VornaEngine_Vector2(grid, Vec2{10, 10});
    RectTransform* cells[3];
    for (RectTransform*& cell : cells)
        cell = &Sized("cell", 1, 1, &rect);
    for (int mode : {1, 2})
    {
        Call_VornaEngine_UI_GridLayoutGroup_set_countMode_VornaEngine_UI_GridLayoutGroup_GridCountMode(grid, mode);
        for (int stored : {0, -2})
        {
            grid->m_FixedCount = stored;
            Relayout(rect);
            EXPECT_EQ(Box(*cells[2], rect), mode == 1 ? "0 20 10 10" : "20 0 10 10") << mode << " " << stored;
            EXPECT_EQ(Reported(rect, 0), mode == 1 ? "10 10 0" : "30 30 0") << mode << " " << stored;
        }
    }
}

// The outermost group lays out again after its rectangle changes size: from 47.5 to 100 wide the three
// children go from 12.5 each to their preferred 20, 25 apart.
TEST_F(LayoutGroupTest, AnOutermostGroupLaysOutAgainWhenResized)
{
    RectTransform& row = Sized("row", 47.5f, 30);
    auto* group = Add<LineRef>(row, "HorizontalLayoutGroup");
    Call_VornaEngine_UI_HorizontalOrVerticalLayoutGroup_set_spacing_Single(group, 5);
    Expand(group, false, false);
    RectTransform* children[3];
    for (RectTransform*& child : children)
    {
        child = &Sized("child", 1, 1, &row);
        Element(*child, 10, 20, -1);
    }
    WillRender();
    EXPECT_EQ(Box(*children[2], row), "35 0 12.5 0");
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(R(row), Vec2{100, 30});
    WillRender();
    EXPECT_EQ(Box(*children[0], row), "0 0 20 0");
    EXPECT_EQ(Box(*children[2], row), "50 0 20 0");
}

} // namespace ui_layout_group_tests
