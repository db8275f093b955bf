// Canvases: the overlay layout against the screen, the root list's sorting order, nested canvases and the
// questions their topmost canvas answers, the scale factor's limits; canvas groups' alpha and flags; and the
// element list a canvas builds from its renderers (mask pop elements, child-canvas placeholders, render order).
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/UI/CanvasBatching.h"
#include "tests/Runtime/UI/UITestWorld.h"

using namespace ui_test;

namespace
{
// Mode and order are set before the off-and-on toggle, so the canvas joins with them in place. A
// canvas added with AddTo alone, as the nested ones below, keeps its default mode.
Canvas* NewCanvas(RectTransform* rect, int mode, int16_t sortingOrder = 0)
{
    auto* canvas = AddTo<Canvas>(rect);
    canvas->SetRenderMode(mode);
    canvas->SetSortingOrder(sortingOrder);
    // Settings changed after the canvas joined its manager: leave and join again, as an edit would.
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
    return canvas;
}

UIVertex Vertex(float x, float y, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
{
    UIVertex v{};
    v.position = Vector3f(x, y, 0);
    v.normal = Vector3f(0, 0, -1);
    v.color = color;
    v.tangent = Vector4f(1, 0, 0, -1);
    return v;
}

// A quad (bottom-left, top-left, top-right, bottom-right) from (x0, y0) to (x1, y1).
void SetQuad(CanvasRenderer& renderer, float x0, float y0, float x1, float y1)
{
    // This corner order suits the index pattern 0 1 2, 2 3 0 that batching uses for a quad. The
    // array is local, so the renderer has to keep vertices of its own.
    const UIVertex quad[4] = {Vertex(x0, y0), Vertex(x0, y1), Vertex(x1, y1), Vertex(x1, y0)};
    renderer.SetVertices(quad, 4);
}
} // namespace

TEST_F(UIWorldTest, OverlayCanvasCoversTheScreen)
{
    RectTransform* rect = NewRect();
    // A quarter turn about z, set beforehand so that the checks below can show the overlay layout
    // replacing it with no rotation.
    rect->SetLocalRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    Canvas* canvas = NewCanvas(rect, kRenderModeScreenSpaceOverlay);
    canvas->SetScaleFactor(2.0f);
    EXPECT_EQ(canvas->GetRenderMode(), kRenderModeScreenSpaceOverlay);
    // The screen is 1136 x 640 pixels, and a scale factor of 2 leaves 568 x 320 canvas units.
    EXPECT_EQ(rect->GetSizeDelta().x, 568.0f);
    EXPECT_EQ(rect->GetSizeDelta().y, 320.0f);
    ExpectVector(rect->GetLocalScale(), Vector3f(2, 2, 2), "scale");
    // The same numbers as the size, but for another reason: with the anchors at 0 and the pivot at
    // 0.5 this is the middle of the screen in pixels, 1136 / 2 and 640 / 2, whatever the scale.
    EXPECT_EQ(rect->GetAnchoredPosition().x, 568.0f);
    EXPECT_EQ(rect->GetAnchoredPosition().y, 320.0f);
    EXPECT_EQ(rect->GetAnchorMin().x, 0.0f);
    EXPECT_EQ(rect->GetAnchorMax().y, 0.0f);
    EXPECT_EQ(rect->GetPivot().x, 0.5f);
    const Quaternionf q = rect->GetRotation();
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.z, 0.0f);
    // Canvas units times the scale give screen pixels: the rectangle's corner is the screen's.
    ExpectVector(rect->TransformPoint(Vector3f(rect->GetRect().x, rect->GetRect().y, 0)), Vector3f(0, 0, 0),
                 "bottom-left corner on the screen");
    ExpectVector(rect->TransformPoint(Vector3f(rect->GetRect().x + rect->GetRect().width,
                                               rect->GetRect().y + rect->GetRect().height, 0)),
                 Vector3f(1136, 640, 0), "top-right corner on the screen");

    // The scale factor: the same value changes nothing, 0 becomes 1e-4, NaN is refused.
    canvas->SetScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 1e-4f);
    // A refused value leaves the stored one alone, so this still reads the 1e-4 set just before.
    canvas->SetScaleFactor(std::nanf(""));
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 1e-4f);
    // A negative value is raised to the same lower limit of 1e-4.
    canvas->SetReferencePixelsPerUnit(-3.0f);
    EXPECT_FLOAT_EQ(canvas->GetReferencePixelsPerUnit(), 1e-4f);
}

TEST_F(UIWorldTest, CameraCanvasWithoutItsCameraCountsAsOverlay)
{
    RectTransform* rect = NewRect();
    // No camera is assigned: the canvas keeps reporting camera mode as its own setting, while the
    // mode in effect falls back to overlay.
    Canvas* canvas = NewCanvas(rect, kRenderModeScreenSpaceCamera);
    GetCanvasManager()->UpdateCanvasRectTransforms();
    EXPECT_EQ(canvas->GetOwnRenderMode(), kRenderModeScreenSpaceCamera);
    EXPECT_EQ(canvas->GetRenderMode(), kRenderModeScreenSpaceOverlay);
    // The scale factor was not changed here, so the width is the screen's full 1136.
    EXPECT_EQ(rect->GetSizeDelta().x, 1136.0f);
}

TEST_F(UIWorldTest, OverlayCanvasesAreListedBySortingOrder)
{
    Canvas* five = NewCanvas(NewRect(), kRenderModeScreenSpaceOverlay, 5);
    Canvas* minusThree = NewCanvas(NewRect(), kRenderModeScreenSpaceOverlay, -3);
    // Has the same order as the first canvas but joins later; equal orders keep the order of
    // joining.
    Canvas* laterFive = NewCanvas(NewRect(), kRenderModeScreenSpaceOverlay, 5);
    CanvasManager* manager = GetCanvasManager();
    ASSERT_NE(manager, nullptr);
    const std::vector<Canvas*> expected = {minusThree, five, laterFive};
    EXPECT_EQ(manager->GetRootCanvases(), expected);
    EXPECT_EQ(manager->GetRenderOrder(minusThree), 0);
    EXPECT_EQ(manager->GetRenderOrder(laterFive), 2);
    // Its place in the list was 2 and the length without it is 2 as well, so the order alone would
    // not show that it left; the size check does.
    laterFive->SetEnabled(false);
    EXPECT_EQ(manager->GetRenderOrder(laterFive), 2) << "not listed: the list's length";
    EXPECT_EQ(manager->GetRootCanvases().size(), 2u);
}

TEST_F(UIWorldTest, NestedCanvasesAskTheirTopmostCanvas)
{
    RectTransform* rootRect = NewRect();
    Canvas* root = NewCanvas(rootRect, kRenderModeScreenSpaceOverlay);
    root->SetPixelPerfect(true);
    RectTransform* childRect = NewRect(rootRect);
    // Added without NewCanvas, so its own render mode stays at the default and the overlay mode it
    // reports can only come from the root.
    Canvas* child = AddTo<Canvas>(childRect);
    EXPECT_EQ(child->GetParentCanvas(), root);
    EXPECT_EQ(child->GetRenderMode(), kRenderModeScreenSpaceOverlay) << "its own mode is world space";
    EXPECT_TRUE(child->GetPixelPerfect());
    // With the override on, the child answers from its own flag, which was never set, instead of
    // the root's.
    child->SetOverridePixelPerfect(true);
    EXPECT_FALSE(child->GetPixelPerfect());
    root->SetScaleFactor(3.0f);
    EXPECT_EQ(child->GetScaleFactor(), 3.0f);
    ASSERT_EQ(root->GetChildCanvases().size(), 1u);
    // One root canvas is listed, so a canvas outside the list gets that length, 1.
    EXPECT_EQ(GetCanvasManager()->GetRenderOrder(child), 1) << "not a root canvas";

    // Overriding the sorting moves the nested canvas into the root list at the consistency check.
    child->SetOverrideSorting(true);
    child->CheckConsistency();
    EXPECT_TRUE(root->GetChildCanvases().empty());
    EXPECT_EQ(GetCanvasManager()->GetRootCanvases().size(), 2u);
    // The root no longer has this child among its own canvases, so its element list has to be
    // built again.
    EXPECT_TRUE(root->GetRenderList().rebuild);
    child->SetOverrideSorting(false);
    child->CheckConsistency();
    EXPECT_EQ(root->GetChildCanvases().size(), 1u);
    EXPECT_EQ(GetCanvasManager()->GetRootCanvases().size(), 1u);

    // A nested canvas whose parent is disabled is a root canvas of its own.
    root->SetEnabled(false);
    EXPECT_EQ(child->GetParentCanvas(), nullptr);
    EXPECT_EQ(GetCanvasManager()->GetRootCanvases().size(), 1u);
    EXPECT_EQ(GetCanvasManager()->GetRootCanvases()[0], child);
}

TEST_F(UIWorldTest, CanvasGroupAlphaAndFlags)
{
    RectTransform* canvasRect = NewRect();
    NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    RectTransform* outer = NewRect(canvasRect);
    RectTransform* inner = NewRect(outer);
    RectTransform* leaf = NewRect(inner);
    auto* outerGroup = AddTo<CanvasGroup>(outer);
    auto* innerGroup = AddTo<CanvasGroup>(inner);
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.4f);
    // The alphas on the way up from the leaf are multiplied onto the initial factor: 1 x 0.4 x 0.5
    // = 0.2. Starting from 0.5 gives 0.1, and stopping at the inner group leaves no group to
    // count.
    EXPECT_FLOAT_EQ(ComputeGroupAlpha(leaf, canvasRect, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ(ComputeGroupAlpha(leaf, canvasRect, 0.5f), 0.1f);
    EXPECT_FLOAT_EQ(ComputeGroupAlpha(leaf, inner, 1.0f), 1.0f) << "the stop is not visited";

    // The walk ends at the inner group, so the result is its 0.4 alone, without the outer 0.5 or
    // the initial 0.5.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(ComputeGroupAlpha(leaf, canvasRect, 0.5f), 0.4f) << "the initial factor is cut off too";
    // Disabling the group also switches off its cut, so the outer 0.5 counts again.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(ComputeGroupAlpha(leaf, canvasRect, 1.0f), 0.5f) << "a disabled group counts for nothing";

    // After the consistency check the alpha lies within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
    outerGroup->SetAlpha(1.5f);
    outerGroup->CheckConsistency();
    EXPECT_EQ(outerGroup->GetAlpha(), 1.0f);
    outerGroup->SetAlpha(-0.2f);
    outerGroup->CheckConsistency();
    EXPECT_EQ(outerGroup->GetAlpha(), 0.0f);

    // This test never sets these flags, so these are the defaults of a new group.
    EXPECT_TRUE(outerGroup->GetInteractable());
    EXPECT_TRUE(outerGroup->GetBlocksRaycasts());
    EXPECT_FALSE(outerGroup->GetIgnoreParentGroups());
}

// Enabling a group tells the renderers below, which re-read their group alpha into their elements.
TEST_F(UIWorldTest, CanvasGroupChangesReachTheElements)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    RectTransform* groupRect = NewRect(canvasRect);
    RectTransform* rendererRect = NewRect(groupRect);
    auto* renderer = AddTo<CanvasRenderer>(rendererRect);
    SetQuad(*renderer, 0, 0, 10, 10);
    // The first update builds the element while there is no group above the renderer, so its alpha
    // starts at 1.
    canvas->UpdateBatches();
    ASSERT_EQ(canvas->GetRenderList().elements.size(), 1u);
    EXPECT_EQ(canvas->GetRenderList().elements[0].groupAlpha, 1.0f);

    auto* group = AddTo<CanvasGroup>(groupRect);
    group->SetAlpha(0.25f);
    // The toggle comes after the alpha is set; enabling the group is what marks the renderer
    // dirty, and the element takes the new alpha at the next update.
    group->SetEnabled(false);
    group->SetEnabled(true);
    EXPECT_TRUE(GetCanvasManager()->IsRendererDirty(canvas, renderer));
    canvas->UpdateBatches();
    EXPECT_EQ(canvas->GetRenderList().elements[0].groupAlpha, 0.25f);
}

TEST_F(UIWorldTest, ElementListPutsMaskPopsAfterTheMaskedSubtree)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    RectTransform* maskRect = NewRect(canvasRect, "M");
    auto* mask = AddTo<CanvasRenderer>(maskRect);
    auto* a = AddTo<CanvasRenderer>(NewRect(maskRect, "A"));
    auto* b = AddTo<CanvasRenderer>(NewRect(maskRect, "B"));
    auto* c = AddTo<CanvasRenderer>(NewRect(canvasRect, "C"));
    // The mask gives two elements, one before its subtree and one after it. The list becomes M
    // push, A, B, M pop, C. None of these renderers has vertices, yet each one still gets its
    // element.
    mask->SetIsMask(true);
    canvas->UpdateBatches();
    const CanvasRenderList& list = canvas->GetRenderList();
    ASSERT_EQ(list.elements.size(), 5u);
    EXPECT_EQ(list.elements[0].kind, kCanvasElementMaskPush);
    EXPECT_EQ(list.elements[3].kind, kCanvasElementMaskPop);
    EXPECT_EQ(list.elements[4].kind, kCanvasElementContent);
    EXPECT_EQ(mask->GetAbsoluteDepth(), 0);
    EXPECT_EQ(a->GetAbsoluteDepth(), 1);
    EXPECT_EQ(b->GetAbsoluteDepth(), 2);
    // The mask's second slot stands for its pop element. That element takes number 3 in the order,
    // which is why C has depth 4 and not 3.
    EXPECT_EQ(mask->GetSlot(2).renderOrder, 3);
    EXPECT_EQ(c->GetAbsoluteDepth(), 4);
    EXPECT_EQ(list.elements[3].orderKey, 0) << "the pop element sorts with its mask";

    // A renderer outside every canvas has no depth.
    auto* lone = AddTo<CanvasRenderer>(NewRect());
    EXPECT_EQ(lone->GetAbsoluteDepth(), -1);
}

TEST_F(UIWorldTest, ElementListHoldsAPlaceholderPerChildCanvas)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    auto* a = AddTo<CanvasRenderer>(NewRect(canvasRect, "A"));
    RectTransform* childRect = NewRect(canvasRect, "K");
    Canvas* child = AddTo<Canvas>(childRect);
    auto* k1 = AddTo<CanvasRenderer>(NewRect(childRect, "K1"));
    auto* k2 = AddTo<CanvasRenderer>(NewRect(childRect, "K2"));
    auto* b = AddTo<CanvasRenderer>(NewRect(canvasRect, "B"));
    // Each canvas holds a list of its own, so both are updated: the parent's gets A, the
    // placeholder and B, the child's gets K1 and K2.
    canvas->UpdateBatches();
    child->UpdateBatches();
    const CanvasRenderList& list = canvas->GetRenderList();
    ASSERT_EQ(list.elements.size(), 3u);
    EXPECT_FALSE(list.elements[0].childCanvasPlaceholder);
    EXPECT_TRUE(list.elements[1].childCanvasPlaceholder);
    EXPECT_FALSE(list.elements[2].childCanvasPlaceholder);
    // This is not the placeholder's index in the parent's list, which is 1 here.
    EXPECT_EQ(child->GetPlaceholderPosition(), 0.0f);
    EXPECT_EQ(child->GetRenderList().elements.size(), 2u);
    // Numbered in drawing order with the child canvas's renderers where its placeholder stands.
    EXPECT_EQ(a->GetAbsoluteDepth(), 0);
    EXPECT_EQ(k1->GetAbsoluteDepth(), 1);
    EXPECT_EQ(k2->GetAbsoluteDepth(), 2);
    EXPECT_EQ(b->GetAbsoluteDepth(), 3);
    // The placeholder's rectangle is the child canvas's, in the parent canvas's space.
    const Rectf placeholder = list.elements[1].canvasRect;
    const Rectf childRectangle = childRect->GetRect();
    // Adding the local position is enough to reach the parent's space because the test neither
    // turns nor scales the child.
    const Vector3f offset = childRect->GetLocalPosition();
    ExpectRect(placeholder, Rectf(childRectangle.x + offset.x, childRectangle.y + offset.y, childRectangle.width,
                                  childRectangle.height),
               "placeholder rectangle");
}

// A parent's child canvases are ordered by their sorting order (smaller first), then by where their
// placeholders stand in the parent's list.
TEST_F(UIWorldTest, ChildCanvasesGoBySortingOrderThenByTheirPlaceInTheParent)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    std::vector<Canvas*> children;
    for (const char* name : {"P", "Q", "R"})
    {
        RectTransform* childRect = NewRect(canvasRect, name);
        children.push_back(AddTo<Canvas>(childRect));
        AddTo<CanvasRenderer>(NewRect(childRect, name));
    }
    Canvas *p = children[0], *q = children[1], *r = children[2];
    // P and R share order 3 on either side of Q, so the expected result needs both rules: Q moves
    // ahead by its order, and the tie falls back to the placeholders.
    p->SetSortingOrder(3);
    q->SetSortingOrder(1);
    r->SetSortingOrder(3);
    canvas->UpdateBatches();
    EXPECT_EQ(canvas->GetChildCanvases(), (std::vector<Canvas*>{q, p, r}))
        << "Q's order 1 first; P and R, both 3, as their placeholders stand";
    r->SetSortingOrder(-2);
    // The test asks for the rebuild itself and does not depend on the sorting order setter to
    // request it. Afterwards the orders are -2, 1 and 3, so no tie is left.
    canvas->SetRebuildFlag();
    canvas->UpdateBatches();
    EXPECT_EQ(canvas->GetChildCanvases(), (std::vector<Canvas*>{r, q, p}));
}

TEST_F(UIWorldTest, CanvasRendererContentAndDirtyFlags)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    RectTransform* rect = NewRect(canvasRect);
    rect->SetAnchoredVector(Vector2f(30, 40));
    auto* renderer = AddTo<CanvasRenderer>(rect);
    SetQuad(*renderer, -5, -5, 5, 15);
    const UIVertex* first = renderer->GetVertices();
    // Four vertices again, but a taller quad: the height grows from 20 to 30, and the rectangle
    // checked below has to show the new one.
    SetQuad(*renderer, -5, -5, 5, 25);
    EXPECT_EQ(renderer->GetVertices(), first) << "the same count reuses the array";
    canvas->UpdateBatches();
    // This reference is read again after the next update, so it depends on that update writing to
    // the element in place and not moving the list's storage.
    const CanvasElement& e = canvas->GetRenderList().elements.at(0);
    EXPECT_EQ(e.vertexCount, 4);
    EXPECT_EQ(e.vertices, renderer->GetVertices());
    // Canvas space: the renderer's rectangle moved by its anchored position.
    ExpectRect(e.canvasRect, Rectf(25, 35, 10, 30), "canvas rectangle");
    EXPECT_EQ(renderer->GetDirtyFlags(), 0);

    // The update above cleared all flags, so exactly the two set by this call are expected.
    renderer->SetColor(renderer->GetColor());
    EXPECT_EQ(renderer->GetDirtyFlags(), kDirtyColor | kDirtyRebatch) << "the same colour still marks";
    renderer->SetColor(ColorRGBAf(1, 0, 0, 0.5f));
    canvas->UpdateBatches();
    EXPECT_EQ(e.color.g, 0.0f);
    EXPECT_EQ(e.color.a, 0.5f);

    // Null with count 0 drops the vertices. The element stays in the list with no vertices, and
    // its minimum bound is infinite, so its box is empty rather than a point at the origin.
    renderer->SetVertices(nullptr, 0);
    EXPECT_EQ(renderer->GetVertices(), nullptr);
    canvas->UpdateBatches();
    EXPECT_EQ(canvas->GetRenderList().elements.at(0).vertexCount, 0);
    EXPECT_TRUE(std::isinf(canvas->GetRenderList().elements.at(0).boundsMin.x));

    // Moving the canvas as a whole updates matrices and rectangles without a rebatch.
    SetQuad(*renderer, 0, 0, 10, 10);
    // This update clears the flags of the new quad, so what is read after the move comes from the
    // move alone. The comparison is exact, which also shows that no rebatch is requested.
    canvas->UpdateBatches();
    canvasRect->SetLocalPosition(Vector3f(600, 330, 0));
    EXPECT_EQ(renderer->GetDirtyFlags(), kDirtyRect | kDirtyMatrix);
    renderer->Clear();
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    EXPECT_EQ(renderer->GetMaterialID(), 0);
    // Checked with a mask because other flags may be set as well: no update has run since the
    // canvas moved.
    EXPECT_NE(renderer->GetDirtyFlags() & kDirtySyncWhileInactive, 0);
}

TEST_F(UIWorldTest, DisablingACanvasUnlinksItsRenderers)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    auto* renderer = AddTo<CanvasRenderer>(NewRect(canvasRect));
    SetQuad(*renderer, 0, 0, 10, 10);
    canvas->UpdateBatches();
    ASSERT_TRUE(renderer->GetSlot(1).IsRegistered());
    ASSERT_NE(canvas->GetRenderList().batchedMeshes.at(0).GetMesh(), nullptr);
    canvas->SetEnabled(false);
    EXPECT_FALSE(renderer->GetSlot(1).IsRegistered());
    // The map entry for mesh 0 must remain, since at() would throw without it; the mesh it held is
    // gone.
    EXPECT_EQ(canvas->GetRenderList().batchedMeshes.at(0).GetMesh(), nullptr);
    canvas->SetEnabled(true);
    // Enabling alone is not what the test relies on: the renderer is registered again by the time
    // this update has run.
    canvas->UpdateBatches();
    EXPECT_TRUE(renderer->GetSlot(1).IsRegistered());
}

// Deleting a canvas before its renderers (a scene torn down in any order) leaves them no dangling canvas.
TEST_F(UIWorldTest, RendererOutlivesItsCanvas)
{
    RectTransform* canvasRect = NewRect();
    Canvas* canvas = NewCanvas(canvasRect, kRenderModeScreenSpaceOverlay);
    auto* renderer = AddTo<CanvasRenderer>(NewRect(canvasRect));
    SetQuad(*renderer, 0, 0, 10, 10);
    canvas->UpdateBatches();
    // Only the canvas component is destroyed; its transform and the renderer below it live on. The
    // canvas pointer must not be used from here.
    DestroyObjectImmediate(canvas, true);
    EXPECT_EQ(renderer->GetCanvas(), nullptr);
    // New vertices and a transform change both have to work without a canvas, and neither may
    // register the renderer again.
    SetQuad(*renderer, 0, 0, 20, 20);
    renderer->OnTransformChanged(kPositionChanged);
    EXPECT_FALSE(renderer->GetSlot(1).IsRegistered());
}
