// The GUI clip stack: the mouse in local coordinates through nested pushes, the physical rectangles and
// scroll offsets of children cut by their parents (a table worked out by hand), scroll-wheel deltas,
// unbalanced stacks and refused pops, GUI matrices, and the clip mask's matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/Log/Log.h"
#include "tests/support/LogCapture.h"

namespace
{
// Feeds made-up mouse events through a GUIClipStack and compares what it writes back into the
// event and keeps in its top entry. BeginOnGUI has to come first because it lays down the root
// entry that later pushes build on. Push and SetMatrix then rewrite the event's mouse position in
// place, and Pop and EndOnGUI turn it back, so the same event object is passed along the whole
// sequence. The tests share no state, and the last one checks two free rectangle functions without
// a stack.
GUIEvent MouseEvent(float x, float y, float dx = 0.0f, float dy = 0.0f, int type = 0)
{
    GUIEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.delta = Vector2f(dx, dy);
    return event;
}

// The checks are non-fatal, so one wrong rectangle reports each differing component, with the
// label telling which rectangle it was. EXPECT_FLOAT_EQ allows a few units of rounding in the last
// place.
void ExpectRect(const Rectf& r, float x, float y, float w, float h, const char* what)
{
    EXPECT_FLOAT_EQ(r.x, x) << what;
    EXPECT_FLOAT_EQ(r.y, y) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
}

TEST(GUIClipStack, BeginKeepsTheMouseAndAPushMakesItLocal)
{
    GUIClipStack stack;
    GUIEvent event = MouseEvent(15, 25, 3, -2);
    stack.BeginOnGUI(event);
    EXPECT_EQ(event.mousePosition, Vector2f(15, 25));
    EXPECT_EQ(event.delta, Vector2f(3, -2));
    // The inside flag is -1 for inside and 0 for outside, not 1 and 0, so compare with these
    // values or use IsMouseInside.
    EXPECT_EQ(stack.GetMouseInside(), -1);

    stack.Push(event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(event.mousePosition, Vector2f(5, 5));
    EXPECT_EQ(event.delta, Vector2f(3, -2)) << "a translation keeps the movement";
    EXPECT_TRUE(stack.IsMouseInside());
    ExpectRect(stack.GetVisibleRect(), 0, 0, 100, 50, "visible");

    // A scroll offset moves the local origin: local = absolute - physical corner - scroll.
    stack.Push(event, Rectf(5, 5, 40, 40), Vector2f(-7, 4), Vector2f(0, 0), false);
    EXPECT_EQ(event.mousePosition, Vector2f(15 - 15 + 7, 25 - 25 - 4));
    // The visible rectangle is in local coordinates and so begins at minus the scroll offset:
    // -(-7) = 7 and -4. The mouse is exactly on the child's physical corner, (15, 25), which is
    // why its local position is the same point.
    ExpectRect(stack.GetVisibleRect(), 7, -4, 40, 40, "visible of the scrolled child");

    // Two pops match the two pushes; EndOnGUI then removes the root entry itself, which leaves the
    // count at 0 and the event as it was before BeginOnGUI.
    stack.Pop(event);
    stack.Pop(event);
    stack.EndOnGUI(event);
    EXPECT_EQ(event.mousePosition, Vector2f(15, 25));
    EXPECT_EQ(event.delta, Vector2f(3, -2));
    EXPECT_EQ(stack.GetCount(), 0);
}

TEST(GUIClipStack, ChildrenAreCutByTheirParentsVisibleArea)
{
    // Parent pushed at (100, 100, 200, 100) from the root; the child is pushed inside it.
    struct Case
    {
        // The first two fields are what is pushed, relative to the parent; the last two are what
        // the top entry must then hold, the rectangle in absolute coordinates.
        Rectf child;
        Vector2f scroll;
        Rectf physical;
        Vector2f childScroll;
    };
    const Case cases[] = {
        {Rectf(10, 20, 50, 30), Vector2f(0, 0), Rectf(110, 120, 50, 30), Vector2f(0, 0)},
        // Starts 30 pixels left of the parent: x stays at the parent's, the scroll keeps the origin.
        {Rectf(-30, 0, 100, 40), Vector2f(2, 0), Rectf(100, 100, 70, 40), Vector2f(2 - 30, 0)},
        {Rectf(0, -15, 10, 40), Vector2f(0, 1), Rectf(100, 100, 10, 25), Vector2f(0, 1 - 15)},
        // Beyond the right and bottom edges: cut there.
        {Rectf(180, 90, 50, 50), Vector2f(0, 0), Rectf(280, 190, 20, 10), Vector2f(0, 0)},
        // Entirely outside: zero size.
        {Rectf(300, 0, 50, 50), Vector2f(0, 0), Rectf(400, 100, 0, 50), Vector2f(0, 0)},
        {Rectf(0, -80, 50, 50), Vector2f(0, 0), Rectf(100, 100, 50, 0), Vector2f(0, -80)},
    };
    for (const Case& c : cases)
    {
        GUIClipStack stack;
        GUIEvent event = MouseEvent(0, 0);
        stack.BeginOnGUI(event);
        // The parent covers x 100 to 300 and y 100 to 200, and these are the edges at which the
        // table's children are cut.
        stack.Push(event, Rectf(100, 100, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        stack.Push(event, c.child, c.scroll, Vector2f(0, 0), false);
        ExpectRect(stack.GetTop().physicalRect, c.physical.x, c.physical.y, c.physical.width, c.physical.height,
                   "physical");
        // Cutting on the left or top moves the physical corner, so the lost part goes into the
        // scroll. For the child at -30 with scroll 2, the corner moves from 70 to 100, the width
        // drops from 100 to 70 and the scroll becomes 2 - 30 = -28. A cut on the right or bottom
        // changes only the size.
        EXPECT_EQ(stack.GetTop().scrollOffset, c.childScroll);
        // The parent has no scroll of its own, so the global offset equals the child's.
        EXPECT_EQ(stack.GetTop().globalScrollOffset, c.childScroll);
        // The local origin sits where the child's rectangle starts inside the parent.
        EXPECT_EQ(stack.ToLocal(Vector2f(100 + c.child.x + c.scroll.x, 100 + c.child.y + c.scroll.y)),
                  Vector2f(0, 0));
    }
}

TEST(GUIClipStack, TheMouseOutsideTheAreaAndRenderOffsets)
{
    GUIClipStack stack;
    GUIEvent event = MouseEvent(200, 25);
    stack.BeginOnGUI(event);
    stack.Push(event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(3, 4), false);
    // The y of 25 lies within 20 to 70, so it is x = 200, past the right edge at 110, that puts
    // the mouse outside.
    EXPECT_EQ(stack.GetMouseInside(), 0);
    EXPECT_EQ(stack.GetTop().renderOffset, Vector2f(3, 4));
    // Left and top edges are inside, right and bottom outside.
    GUIEvent edge = MouseEvent(10, 20);
    GUIClipStack edges;
    edges.BeginOnGUI(edge);
    edges.Push(edge, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(edges.GetMouseInside(), -1);
    // x = 110 is 10 + 100, the first column past the area, while y = 20 is still inside; only the
    // right edge decides here.
    GUIEvent far = MouseEvent(110, 20);
    edges.BeginOnGUI(far);
    edges.Push(far, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(edges.GetMouseInside(), 0);

    // With reset: scroll + corner + offset.
    stack.Push(event, Rectf(5, 6, 10, 10), Vector2f(1, 2), Vector2f(3, 4), true);
    // The corner is the physical one, 10 + 5 = 15 and 20 + 6 = 26, giving (19, 32). The parent's
    // own render offset of (3, 4) is not added on top, or the result would be (22, 36).
    EXPECT_EQ(stack.GetTop().renderOffset, Vector2f(1 + 15 + 3, 2 + 26 + 4));
}

TEST(GUIClipStack, AScrollWheelKeepsItsDeltaThroughPushes)
{
    GUIClipStack stack;
    // Type 6 is the scroll wheel, whose delta is an amount to scroll and not a distance on the
    // screen.
    GUIEvent event = MouseEvent(40, 40, 0, 3, 6);
    stack.BeginOnGUI(event);
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(2, 2, 1));
        stack.SetMatrix(event, scale);
    }
    stack.Push(event, Rectf(10, 10, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    // Carrying the delta through the scale of 2 would have made it 1.5.
    EXPECT_EQ(event.delta, Vector2f(0, 3));
    // Through the scale of 2 the absolute (40, 40) is (20, 20) in GUI space, (10, 10) in the area.
    EXPECT_EQ(event.mousePosition, Vector2f(10, 10));
}

TEST(GUIClipStack, UnbalancedStacksAndRefusedOperationsAreReported)
{
    {
        LogCapture log;
        GUIClipStack stack;
        GUIEvent event = MouseEvent(1, 2);
        stack.BeginOnGUI(event);
        // With the root entry this makes two on the stack, and no Pop follows. EndOnGUI takes off
        // one and reports the other.
        stack.Push(event, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
        stack.EndOnGUI(event);
        EXPECT_EQ(log.Count("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"), 1);
        EXPECT_EQ(stack.GetCount(), 1) << "only one entry is popped";
    }
    {
        LogCapture log;
        GUIClipStack stack;
        // Type 11 marks an ignored event; the same imbalance as above then leaves the log empty.
        GUIEvent event = MouseEvent(1, 2, 0, 0, 11);
        stack.BeginOnGUI(event);
        stack.Push(event, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
        stack.EndOnGUI(event);
        EXPECT_EQ(log.Text(), "") << "an ignored event is not reported";
    }
    {
        LogCapture log;
        GUIClipStack stack;
        GUIEvent event = MouseEvent(1, 2);
        stack.BeginOnGUI(event);
        // Only the root entry is there, and Pop refuses to take it: the count stays 1.
        stack.Pop(event);
        EXPECT_EQ(log.Count("Invalid GUIClip stack popping"), 1);
        EXPECT_EQ(stack.GetCount(), 1);
        // This leaves the stack empty, so the next Push has no parent to be placed in and is
        // refused, and EndOnGUI finds nothing to pop.
        stack.EndThroughException();
        stack.Push(event, Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
        EXPECT_EQ(log.Count("GUIClip pushing empty stack not allowed."), 1);
        // A position set by hand shows whether EndOnGUI writes to the event when it has no entry
        // to restore from.
        event.mousePosition = Vector2f(9, 9);
        stack.EndOnGUI(event);
        EXPECT_EQ(log.Count("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)"), 1);
        EXPECT_EQ(event.mousePosition, Vector2f(9, 9)) << "an empty stack leaves the event's mouse";
    }
}

TEST(GUIClipStack, ASingularMatrixIsRefusedAndTheOldOneKept)
{
    LogCapture log;
    GUIClipStack stack;
    GUIEvent event = MouseEvent(30, 30);
    stack.BeginOnGUI(event);
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(10, 0, 0));
    stack.SetMatrix(event, moved);
    EXPECT_EQ(event.mousePosition, Vector2f(20, 30));
    Matrix4x4f flat;
    // A zero scale on z makes the determinant zero. The mouse is mapped through the inverse
    // matrix, so such a matrix could not be used even though x and y look normal.
    flat.SetScale(Vector3f(1, 1, 0));
    stack.SetMatrix(event, flat);
    EXPECT_EQ(log.Count("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                        "scale by 0 on Z-axis?"),
              1);
    // Element 12 holds the x translation, so 10 shows that the earlier matrix is still in force.
    EXPECT_EQ(stack.GetMatrix().m_Data[12], 10.0f);
    EXPECT_EQ(event.mousePosition, Vector2f(20, 30));
}

TEST(GUIClipStack, ClipRectanglesIntersectAndTheMaskMatrixCoversTexelsOneToFourteen)
{
    Rectf a(0, 0, 10, 10);
    // In x, 0 to 10 meets 5 to 25 and leaves 5 to 10; in y, 0 to 10 meets -5 to 3 and leaves 0 to
    // 3.
    ClipRectToRect(a, Rectf(5, -5, 20, 8));
    ExpectRect(a, 5, 0, 5, 3, "intersection");
    Rectf apart(0, 0, 10, 10);
    // The plain difference of edges would be 10 - 20 = -10; sizes must stop at 0, since a negative
    // size is no empty rectangle.
    ClipRectToRect(apart, Rectf(20, 20, 5, 5));
    EXPECT_EQ(apart.width, 0.0f);
    EXPECT_EQ(apart.height, 0.0f);

    // The rectangle's corners land on mask coordinates 1/16 and 15/16.
    const Rectf r(20, 40, 80, 160);
    // The 80 by 160 rectangle is stretched over 14/16 of the mask, leaving a border of 1/16 on
    // each side: x = 60, the middle, gives 1/16 + 40/80 * 14/16 = 1/2.
    const Matrix4x4f m = CalculateGUIClipTextureMatrix(r);
    const Vector3f corner = m.MultiplyPoint3(Vector3f(20, 40, 7));
    const Vector3f opposite = m.MultiplyPoint3(Vector3f(100, 200, 0));
    EXPECT_FLOAT_EQ(corner.x, 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f / 16.0f);
    // The input z was 7, so the matrix must flatten z and not just pass it through.
    EXPECT_FLOAT_EQ(corner.z, 0.0f);
    EXPECT_FLOAT_EQ(opposite.x, 15.0f / 16.0f);
    EXPECT_FLOAT_EQ(opposite.y, 15.0f / 16.0f);
}
} // namespace
