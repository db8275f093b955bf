// Resizing a widget by its handles (the drag-resize operations of the layout maths): which edges a handle
// moves, whole-pixel and even rounding for centred pivots, the minimum size kept on the moved side, the
// handle delta taken into the rotated widget's own axes, and the centre handle moving the whole widget.
#include "UIToolkitFixture.h"

namespace ui_event_handle_test
{
using namespace ui_test;
namespace
{

struct Placed
{
    float x, y;
    int32_t width, height;
};

class UIEventHandleTest : public UIToolkitTest
{
protected:
    // A 100 x 60 quad at the origin of a panel, with the pivot and a rotation about z in degrees.
    QuadRef Quad(int32_t pivot, float degrees = 0)
    {
        PanelRef panel = NewPanel();
        QuadRef q = NewQuad(ObjectOf(panel), NewMaterial("handles"), 1, V3{0, 0, 0}, 100, 60);
        q->pivotField = pivot;
        Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
            TransformOf(ObjectOf(q)), Call_VornaEngine_Quaternion_Euler_Single_Single_Single(0, 0, degrees));
        return q;
    }
    Placed Now(QuadRef q)
    {
        const V3 p = Local(TransformOf(ObjectOf(q)));
        return Placed{p.x, p.y, Call_Game_Widget_get_width(q), Call_Game_Widget_get_height(q)};
    }
};

enum Pivot
{
    kTopLeft = 0,
    kTop = 1,
    kTopRight = 2,
    kLeft = 3,
    kCenter = 4,
    kRight = 5,
    kBottomLeft = 6,
    kBottom = 7,
    kBottomRight = 8
};

void ExpectPlaced(const Placed& got, const Placed& want, const std::string& label)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << label;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << label;
    EXPECT_EQ(got.width, want.width) << label;
    EXPECT_EQ(got.height, want.height) << label;
}

TEST_F(UIEventHandleTest, MovingEdgesKeepsTheUnmovedEdgesWhereTheyWere)
{
    // Hand-worked: a 100 x 60 rectangle; the position is the pivot's, so it follows the edges the pivot
    // sits on. Centred pivots take even deltas (bit 0 cleared, so -7 becomes -8).
    struct Case
    {
        const char* label;
        int32_t pivot;
        float left, bottom, right, top;
        Placed want;
    };
    const Case cases[] = {
        {"centre, both sides out by 10", kCenter, -10, 0, 10, 0, {0, 0, 120, 60}},
        {"centre, right out by 7 -> 6", kCenter, 0, 0, 7, 0, {3, 0, 106, 60}},
        {"centre, right in by 7 -> 8", kCenter, 0, 0, -7, 0, {-4, 0, 92, 60}},
        {"centre, top up by 4.4 -> 4", kCenter, 0, 0, 0, 4.4f, {0, 2, 100, 64}},
        {"bottom left, left in by 5", kBottomLeft, 5, 0, 0, 0, {5, 0, 95, 60}},
        {"bottom left, right out by 0.5 rounds up", kBottomLeft, 0, 0, 0.5f, 0, {0, 0, 101, 60}},
        {"top right, bottom down by 10", kTopRight, 0, -10, 0, 0, {0, 0, 100, 70}},
        {"top right, right out by 10", kTopRight, 0, 0, 10, 0, {10, 0, 110, 60}},
        {"left, top up 3 -> 2 and bottom down 3 -> 4", kLeft, 0, -3, 0, 3, {0, -1, 100, 66}},
        {"bottom, left out by 6", kBottom, -6, 0, 0, 0, {-3, 0, 106, 60}},
        {"bottom left, left in by 99: the minimum 2 stays left of the right edge", kBottomLeft, 99, 0, 0, 0, {98, 0, 2, 60}},
        {"bottom left, right in by 99: the minimum grows from the left edge", kBottomLeft, 0, 0, -99, 0, {0, 0, 2, 60}},
    };
    for (const Case& c : cases)
    {
        QuadRef q = Quad(c.pivot);
        Call_Game_LayoutMath_MoveEdges_Game_Widget_Single_Single_Single_Single(q, c.left, c.bottom, c.right, c.top);
        ExpectPlaced(Now(q), c.want, c.label);
    }
}

TEST_F(UIEventHandleTest, AHandleMovesTheEdgesUnderIt)
{
    // A drag of (10, 4) on each handle of a bottom-left pivoted 100 x 60 rectangle.
    struct Case
    {
        int32_t handle;
        Placed want;
    };
    const Case cases[] = {
        {kTopLeft, {10, 0, 90, 64}},  {kTop, {0, 0, 100, 64}},      {kTopRight, {0, 0, 110, 64}},
        {kLeft, {10, 0, 90, 60}},     {kRight, {0, 0, 110, 60}},    {kBottomLeft, {10, 4, 90, 56}},
        {kBottom, {0, 4, 100, 56}},   {kBottomRight, {0, 4, 110, 56}}, {kCenter, {10, 4, 100, 60}},
        {9, {0, 0, 100, 60}}, // not a handle: nothing moves
    };
    for (const Case& c : cases)
    {
        QuadRef q = Quad(kBottomLeft);
        Call_Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(q, c.handle, 10, 4, 2, 2);
        ExpectPlaced(Now(q), c.want, "handle " + std::to_string(c.handle));
    }
}

TEST_F(UIEventHandleTest, TheCentreHandleShiftsByWholePixelsAndMinimumsOfTheCallHold)
{
    QuadRef q = Quad(kBottomLeft);
    Call_Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(q, kCenter, 2.6f, -1.4f, 2, 2);
    ExpectPlaced(Now(q), Placed{3, -1, 100, 60}, "floor(x + 0.5)");

    // A minimum of 50 asked by the caller: the left handle dragged 80 to the right stops at width 50.
    QuadRef r = Quad(kBottomLeft);
    Call_Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(r, kLeft, 80, 0, 50, 20);
    ExpectPlaced(Now(r), Placed{50, 0, 50, 60}, "left edge stops 50 short of the right one");
}

TEST_F(UIEventHandleTest, ARotatedWidgetTakesTheDragAlongItsOwnAxes)
{
    // Turned 90 degrees: the widget's x axis points up in its parent, so dragging the right handle up by
    // 10 widens it by 10; with the pivot at the top right the position moves up with that edge.
    QuadRef q = Quad(kBottomLeft, 90);
    Call_Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(q, kRight, 0, 10, 2, 2);
    ExpectPlaced(Now(q), Placed{0, 0, 110, 60}, "bottom-left pivot stays");

    QuadRef r = Quad(kTopRight, 90);
    Call_Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(r, kRight, 0, 10, 2, 2);
    ExpectPlaced(Now(r), Placed{0, 10, 110, 60}, "top-right pivot follows the right edge");

    // Dragging sideways (across the widget's own x axis) moves its top edge: the widget's y axis points
    // left in the parent, so a drag of -6 in x raises the top by 6.
    QuadRef t = Quad(kBottomLeft, 90);
    Call_Game_LayoutMath_ResizeByHandle_Game_Widget_Game_Widget_Pivot_Single_Single_Int32_Int32(t, kTop, -6, 0, 2, 2);
    ExpectPlaced(Now(t), Placed{0, 0, 100, 66}, "top handle of the turned widget");
}

} // namespace
} // namespace ui_event_handle_test
