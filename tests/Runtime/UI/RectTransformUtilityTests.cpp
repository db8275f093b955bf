// The rectangle-transform utility: distances to segments and quads, screen points tested against
// rectangles without a camera, and the snapping of points and rectangles to a canvas's pixels (at scale 2
// the pixels are half units); every value worked out by hand.
#include <cmath>

#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "tests/Runtime/UI/UITestWorld.h"

using namespace ui_test;

namespace rect_transform_utility_tests
{
namespace
{

TEST(RectTransformUtility, DistancesToASegmentAndToAQuad)
{
    const Vector3f a(-1, 0, 0), b(1, 0, 0);
    EXPECT_FLOAT_EQ(DistancePointToSegment(Vector3f(0, 2, 0), a, b), 2.0f) << "above the middle";
    EXPECT_FLOAT_EQ(DistancePointToSegment(Vector3f(3, 0, 0), a, b), 2.0f) << "past the end: to b";
    EXPECT_FLOAT_EQ(DistancePointToSegment(Vector3f(-4, 3, 0), a, b), std::sqrt(18.0f)) << "before the start: to a";
    EXPECT_FLOAT_EQ(DistancePointToSegment(Vector3f(4, 5, 0), Vector3f(1, 1, 0), Vector3f(1, 1, 0)), 5.0f)
        << "a segment of no length is its point";

    const Vector3f square[4] = {Vector3f(0, 0, 0), Vector3f(0, 10, 0), Vector3f(10, 10, 0), Vector3f(10, 0, 0)};
    EXPECT_EQ(DistanceToQuad(square, Vector2f(5, 5)), 0.0f) << "inside";
    EXPECT_EQ(DistanceToQuad(square, Vector2f(0, 5)), 0.0f) << "on an edge";
    EXPECT_FLOAT_EQ(DistanceToQuad(square, Vector2f(15, 5)), 5.0f) << "beside the right edge";
    EXPECT_FLOAT_EQ(DistanceToQuad(square, Vector2f(13, 14)), 5.0f) << "off the corner (10, 10)";
    // A triangle-like quad (two corners the same), to the even-odd rule.
    const Vector3f wedge[4] = {Vector3f(0, 0, 0), Vector3f(4, 8, 0), Vector3f(8, 0, 0), Vector3f(8, 0, 0)};
    EXPECT_EQ(DistanceToQuad(wedge, Vector2f(4, 2)), 0.0f);
    EXPECT_FLOAT_EQ(DistanceToQuad(wedge, Vector2f(4, -3)), 3.0f);
}

TEST_F(UIWorldTest, WithoutACameraAScreenPointIsTestedAgainstTheRectangleInWorldUnits)
{
    RectTransform* rect = NewRect();
    rect->SetSizeDelta(Vector2f(20, 10)); // centred on its pivot: (-10, -5) to (10, 5)
    rect->SetPosition(Vector3f(100, 50, 0));
    EXPECT_TRUE(RectangleContainsScreenPoint(Vector2f(105, 52), rect, nullptr));
    EXPECT_TRUE(RectangleContainsScreenPoint(Vector2f(90, 45), rect, nullptr)) << "a corner counts";
    EXPECT_FALSE(RectangleContainsScreenPoint(Vector2f(111, 50), rect, nullptr));
    EXPECT_FALSE(RectangleContainsScreenPoint(Vector2f(100, 56), rect, nullptr));
    EXPECT_TRUE(RectangleContainsScreenPoint(Vector2f(-1000, -1000), nullptr, nullptr)) << "no rectangle";
}

class PixelSnapTest : public UIWorldTest
{
protected:
    void SetUp() override
    {
        UIWorldTest::SetUp();
        m_CanvasRect = NewRect();
        m_Canvas = AddTo<Canvas>(m_CanvasRect);
        m_Canvas->SetRenderMode(kRenderModeScreenSpaceOverlay);
        m_Canvas->SetScaleFactor(2.0f);
        // Whole-unit canvas corners: the half-unit grid of scale 2 starts on them.
        const Rectf r = m_CanvasRect->GetRect();
        ASSERT_EQ(std::floor(r.x), r.x);
        ASSERT_EQ(std::floor(r.y), r.y);
    }
    RectTransform* m_CanvasRect = nullptr;
    Canvas* m_Canvas = nullptr;
};

TEST_F(PixelSnapTest, PointsAndRectanglesGoToTheNearestPixelOfTheCanvas)
{
    ASSERT_EQ(m_Canvas->GetScaleFactor(), 2.0f);
    RectTransform* element = NewRect(m_CanvasRect, "element");
    element->SetLocalPosition(Vector3f(0, 0, 0));
    const Vector2f snapped = PixelAdjustPoint(Vector2f(10.3f, -3.74f), element, m_Canvas);
    EXPECT_NEAR(snapped.x, 10.5f, 1e-4f);
    EXPECT_NEAR(snapped.y, -3.5f, 1e-4f);
    const Vector2f down = PixelAdjustPoint(Vector2f(10.2f, 7.1f), element, m_Canvas);
    EXPECT_NEAR(down.x, 10.0f, 1e-4f);
    EXPECT_NEAR(down.y, 7.0f, 1e-4f);

    // A rectangle of 10.3 x 6.2 around its pivot: each side's middle snapped.
    element->SetSizeDelta(Vector2f(10.3f, 6.2f));
    ExpectRect(PixelAdjustRect(element, m_Canvas), Rectf(-5.0f, -3.0f, 10.0f, 6.0f), "snapped rectangle");

    // Nothing snaps on a world canvas, without a canvas or without an element.
    EXPECT_EQ(PixelAdjustPoint(Vector2f(10.3f, -3.74f), element, nullptr).x, 10.3f);
    EXPECT_EQ(PixelAdjustPoint(Vector2f(10.3f, -3.74f), nullptr, m_Canvas).y, -3.74f);
    ExpectRect(PixelAdjustRect(nullptr, m_Canvas), Rectf(0, 0, 0, 0), "no rectangle");
    m_Canvas->SetRenderMode(kRenderModeWorldSpace);
    EXPECT_EQ(PixelAdjustPoint(Vector2f(10.3f, -3.74f), element, m_Canvas).x, 10.3f);
    ExpectRect(PixelAdjustRect(element, m_Canvas), element->GetRect(), "a world canvas's rectangle as it is");
}

// A parent off the pixel grid moves its children by what its own snapping moves it: at scale 2 a parent at
// x 0.3 (0.6 pixels) snaps to 1 pixel, 0.4 pixels on, 0.2 units; at y -0.3 (-0.6 pixels) to -1, 0.2 units back.
TEST_F(PixelSnapTest, AncestorsOffTheGridAddTheirSnapOffset)
{
    RectTransform* parent = NewRect(m_CanvasRect, "parent");
    parent->SetLocalPosition(Vector3f(0.3f, -0.3f, 0));
    RectTransform* element = NewRect(parent, "element");
    const Vector3f offset = GetAncestorPixelOffset(element, m_CanvasRect, 2.0f);
    EXPECT_NEAR(offset.x, 0.2f, 1e-5f);
    EXPECT_NEAR(offset.y, -0.2f, 1e-5f);
    EXPECT_EQ(GetAncestorPixelOffset(parent, m_CanvasRect, 2.0f).x, 0.0f) << "the canvas itself adds nothing";
}

} // namespace
} // namespace rect_transform_utility_tests
