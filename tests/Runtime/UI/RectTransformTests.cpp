// Rectangle transforms: rectangles and local positions under a parent rectangle by a table of anchors, pivots,
// sizes and anchored positions (worked by hand from the anchor arithmetic), re-parenting with and without the
// world pose kept, outside moves of the local position, the setters' tolerance and the removal broadcast.
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "tests/Runtime/UI/UITestWorld.h"

using namespace ui_test;

namespace
{
// A root whose rectangle is (0, 0, 200, 100) at the origin: pivot (0, 0), no parent rectangle.
RectTransform* NewParent200x100()
{
    RectTransform* parent = NewRect();
    parent->SetPivot(Vector2f(0, 0));
    parent->SetSizeDelta(Vector2f(200, 100));
    return parent;
}
} // namespace

TEST_F(UIWorldTest, RectTransformWithoutRectParentUsesAnEmptyParentRectangle)
{
    RectTransform* rect = NewRect();
    ExpectRect(rect->GetRect(), Rectf(-50, -50, 100, 100), "default rectangle");
    ExpectVector(rect->GetLocalPosition(), Vector3f(0, 0, 0), "local position");
    RectTransform* parent = NewParent200x100();
    ExpectRect(parent->GetRect(), Rectf(0, 0, 200, 100), "parent rectangle");
    ExpectVector(parent->GetLocalPosition(), Vector3f(0, 0, 0), "parent position");
}

TEST_F(UIWorldTest, RectTransformLaysOutItsRectangleInTheParentRectangle)
{
    struct Case
    {
        const char* name;
        Vector2f anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector3f localPosition; // the pivot in the parent rectangle
        Rectf rect;             // in the transform's own space
    };
    // Parent (0, 0, 200, 100). minAnchor = parent size x anchorMin; x = minAnchor + anchored - size x pivot;
    // width = parent width x (anchorMax - anchorMin) + size; the pivot lies at x + width x pivot.
    const Case cases[] = {
        {"centred defaults", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {100, 50, 0},
         {-50, -50, 100, 100}},
        {"stretched with a margin of 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {100, 50, 0},
         {-90, -40, 180, 80}},
        {"top right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-10, -5}, {190, 95, 0},
         {-40, -20, 40, 20}},
        {"left half of the middle line", {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 30}, {5, 0}, {5, 50, 0},
         {0, 0, 110, 30}},
        {"bottom strip, pivot at a quarter", {0, 0}, {1, 0}, {0.25f, 0}, {0, 20}, {0, 3}, {50, 3, 0},
         {-50, 0, 200, 20}},
    };
    RectTransform* parent = NewParent200x100();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform* rect = NewRect(parent);
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredVector(c.anchored);
        ExpectVector(rect->GetLocalPosition(), c.localPosition, "local position");
        ExpectRect(rect->GetRect(), c.rect, "rectangle");
        // The world corner is the parent's origin plus the pivot position plus the rectangle's corner.
        ExpectVector(rect->TransformPoint(Vector3f(c.rect.x, c.rect.y, 0)),
                     Vector3f(c.localPosition.x + c.rect.x, c.localPosition.y + c.rect.y, 0), "world corner");
    }
}

TEST_F(UIWorldTest, RectTransformFollowsItsParentsRectangle)
{
    RectTransform* parent = NewParent200x100();
    RectTransform* child = NewRect(parent);
    child->SetAnchorMin(Vector2f(0, 0));
    child->SetAnchorMax(Vector2f(1, 1));
    child->SetSizeDelta(Vector2f(-20, -20));
    RectTransform* grandchild = NewRect(child);
    grandchild->SetAnchorMin(Vector2f(0, 0));
    grandchild->SetAnchorMax(Vector2f(1, 0));
    grandchild->SetSizeDelta(Vector2f(0, 10));
    grandchild->SetPivot(Vector2f(0.5f, 0));
    // Child (10, 10, 180, 80) with the pivot at (100, 50); grandchild: the bottom strip of the child.
    ExpectRect(grandchild->GetRect(), Rectf(-90, 0, 180, 10), "grandchild before");
    ExpectVector(grandchild->GetLocalPosition(), Vector3f(0, -40, 0), "grandchild position before");

    // The parent grows to 400 x 300: the child is (10, 10, 380, 280), pivot (200, 150).
    parent->SetSizeDelta(Vector2f(400, 300));
    ExpectRect(child->GetRect(), Rectf(-190, -140, 380, 280), "child after");
    ExpectVector(child->GetLocalPosition(), Vector3f(200, 150, 0), "child position after");
    ExpectRect(grandchild->GetRect(), Rectf(-190, 0, 380, 10), "grandchild after");
    ExpectVector(grandchild->GetLocalPosition(), Vector3f(0, -140, 0), "grandchild position after");
}

TEST_F(UIWorldTest, RectTransformReparenting)
{
    RectTransform* small = NewParent200x100();
    RectTransform* large = NewRect();
    large->SetPivot(Vector2f(0, 0));
    large->SetSizeDelta(Vector2f(400, 300));
    large->SetLocalPosition(Vector3f(1000, 0, 0));

    // Without keeping the world pose the rectangle is laid out again under the new parent.
    RectTransform* stretched = NewRect(small);
    stretched->SetAnchorMin(Vector2f(0, 0));
    stretched->SetAnchorMax(Vector2f(1, 1));
    stretched->SetSizeDelta(Vector2f(-20, -20));
    stretched->SetParent(large, kLocalPositionStays);
    ExpectRect(stretched->GetRect(), Rectf(-190, -140, 380, 280), "relaid out");
    ExpectVector(stretched->GetLocalPosition(), Vector3f(200, 150, 0), "relaid out position");

    // Keeping it: the same size and world position under anchors that stretch differently.
    RectTransform* kept = NewRect(small);
    kept->SetAnchorMin(Vector2f(0, 0));
    kept->SetAnchorMax(Vector2f(1, 1));
    kept->SetSizeDelta(Vector2f(-20, -20));
    const Vector3f worldBefore = kept->GetPosition();
    ExpectVector(worldBefore, Vector3f(100, 50, 0), "world before");
    kept->SetParent(large, kWorldPositionStays);
    EXPECT_NEAR(kept->GetRect().width, 180, 1e-3f);
    EXPECT_NEAR(kept->GetRect().height, 80, 1e-3f);
    ExpectVector(kept->GetPosition(), worldBefore, "world after", 1e-3f);
    // Under (0, 0, 400, 300) at x 1000: 180 = 400 + size delta, and the pivot sits at 100 - 1000 locally.
    EXPECT_NEAR(kept->GetSizeDelta().x, -220, 1e-3f);
    EXPECT_NEAR(kept->GetSizeDelta().y, -220, 1e-3f);
    ExpectVector(kept->GetLocalPosition(), Vector3f(-900, 50, 0), "local after", 1e-3f);
}

TEST_F(UIWorldTest, RectTransformOutsideMovesShiftTheAnchoredPosition)
{
    RectTransform* parent = NewParent200x100();
    RectTransform* rect = NewRect(parent);
    rect->SetAnchoredVector(Vector2f(5, 7));
    ExpectVector(rect->GetLocalPosition(), Vector3f(105, 57, 0), "set through the anchored position");
    rect->SetLocalPosition(Vector3f(130, 40, 2));
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 30, 1e-4f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, -10, 1e-4f);
    ExpectVector(rect->GetLocalPosition(), Vector3f(130, 40, 2), "the moved position is kept");
    ExpectRect(rect->GetRect(), Rectf(-50, -50, 100, 100), "size unchanged");

    // Rotation and scale leave the anchored position alone.
    rect->SetLocalRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    rect->SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 30, 1e-4f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, -10, 1e-4f);
}

TEST_F(UIWorldTest, RectTransformSettersIgnoreTinyChanges)
{
    RectTransform* rect = NewRect();
    rect->SetAnchoredVector(Vector2f(10, 10));
    rect->SetAnchoredVector(Vector2f(10.00005f, 10));
    EXPECT_EQ(rect->GetAnchoredPosition().x, 10.0f) << "within 8e-5";
    rect->SetAnchoredVector(Vector2f(10.0002f, 10));
    EXPECT_EQ(rect->GetAnchoredPosition().x, 10.0002f) << "beyond 8e-5";
    // Large magnitudes compare relatively: 1e-6 of 1e6 is 1.
    rect->SetSizeDelta(Vector2f(1e6f, 100));
    rect->SetSizeDelta(Vector2f(1e6f + 0.5f, 100));
    EXPECT_EQ(rect->GetSizeDelta().x, 1e6f);
    EXPECT_TRUE(RectVectorsApproximatelyEqual(Vector2f(1, 1), Vector2f(1.00007f, 1)));
    EXPECT_FALSE(RectVectorsApproximatelyEqual(Vector2f(1, 1), Vector2f(1, 1.0001f)));
}

TEST_F(UIWorldTest, RectTransformKeepsWantingTransformNotifications)
{
    RectTransform* rect = NewRect();
    EXPECT_TRUE(rect->GetTransformChangedWanted());
    rect->SetWantedNotifications(0);
    EXPECT_TRUE(rect->GetTransformChangedWanted());
    EXPECT_EQ(AsRectTransform(rect), rect);
    EXPECT_EQ(AsRectTransform(nullptr), nullptr);
    EXPECT_EQ(AsRectTransform(rect->GetGameObjectPtr()), nullptr);
}

// A rectangle put on a sprite takes the sprite's size in units and its pivot as a fraction of that size: a
// 64 x 32 pixel sprite at 100 pixels a unit is 0.64 x 0.32, its pivot placed by the offset from its centre.
TEST_F(UIWorldTest, RectTransformResetFromItsSprite)
{
    struct Row
    {
        const char* what;
        Vector2f offset; // the pivot from the sprite's centre, pixels
        Vector2f pivot;
    } rows[] = {
        {"centre", Vector2f(0, 0), Vector2f(0.5f, 0.5f)},
        {"bottom left", Vector2f(-32, -16), Vector2f(0, 0)},
        // Bounds from -0.48 to 0.16 across and -0.24 to 0.08 up: 0.48 / 0.64 and 0.24 / 0.32.
        {"above right", Vector2f(16, 8), Vector2f(0.75f, 0.75f)},
    };
    for (const Row& row : rows)
    {
        RectTransform* rect = NewRect(nullptr, row.what);
        auto* renderer = static_cast<SpriteRenderer*>(
            AddComponentUnchecked(*rect->GetGameObjectPtr(), SpriteRenderer::kClassID, nullptr, nullptr, nullptr));
        ASSERT_NE(renderer, nullptr);
        auto* sprite = Create<Sprite>();
        sprite->m_Rect = Rectf(0, 0, 64, 32);
        sprite->m_PixelsToUnits = 100;
        sprite->m_Offset = row.offset;
        renderer->SetSprite(PPtr<Sprite>(sprite->GetInstanceID()));
        rect->ResetFromContext();
        EXPECT_NEAR(rect->GetSizeDelta().x, 0.64f, 1e-6f) << row.what;
        EXPECT_NEAR(rect->GetSizeDelta().y, 0.32f, 1e-6f) << row.what;
        EXPECT_NEAR(rect->GetPivot().x, row.pivot.x, 1e-5f) << row.what;
        EXPECT_NEAR(rect->GetPivot().y, row.pivot.y, 1e-5f) << row.what;
    }

    // A sprite renderer without a sprite: one unit square; no sprite renderer: nothing changes.
    RectTransform* empty = NewRect(nullptr, "no sprite");
    AddComponentUnchecked(*empty->GetGameObjectPtr(), SpriteRenderer::kClassID, nullptr, nullptr, nullptr);
    empty->ResetFromContext();
    EXPECT_EQ(empty->GetSizeDelta(), Vector2f(1, 1));
    EXPECT_EQ(empty->GetPivot(), Vector2f(0.5f, 0.5f));
    RectTransform* plain = NewRect(nullptr, "plain");
    plain->SetSizeDelta(Vector2f(7, 9));
    plain->ResetFromContext();
    EXPECT_EQ(plain->GetSizeDelta(), Vector2f(7, 9));
}
