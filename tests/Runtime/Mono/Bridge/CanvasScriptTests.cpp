// The canvas UI from the script API: rectangle transform properties over the engine's rectangle, corners,
// edge and axis sizing, layout mirroring, screen points without a camera, the canvas and canvas renderer
// read-outs, the renderer's vertex limit, and the two events the engine fires by name.
#include <string>
#include <vector>

#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Mono/Bridge/ObjectQueries.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using RectRef = VornaEngine_RectTransform_t;
using V2 = VornaEngine_Vector2_t;
using V3 = VornaEngine_Vector3_t;

V2 Vec2(float x, float y) { return V2{x, y}; }
// The overloads flatten script structs to vectors so EXPECT_EQ can compare them whole and print
// them on failure. The comparison is exact, with no tolerance, so the tests use values such as
// 0.25 and 0.125 that binary floats hold without rounding. A new case with 0.1 could fail on
// rounding alone.
std::vector<float> Floats(const V2& v) { return {v.x, v.y}; }
std::vector<float> Floats(const V3& v) { return {v.x, v.y, v.z}; }
// The order is minimum corner and then size, not two corners: a 100 x 50 rectangle about its
// centre reads -50, -25, 100, 50.
std::vector<float> Floats(const VornaEngine_Rect_t& r) { return {r.m_XMin, r.m_YMin, r.m_Width, r.m_Height}; }

// Builds rectangles on the native side and hands out their script wrappers, so a test can set a
// value through one side and check it through the other.
class CanvasScriptTest : public GameObjectScriptTest
{
protected:
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        RegisterModuleScriptCalls();
    }
    // The tests create rectangle transforms, canvases and canvas renderers by class ID, so the UI
    // module's classes are registered on top of the base fixture's own.
    void RegisterExtraClasses() override
    {
        GameObjectScriptTest::RegisterExtraClasses();
        RegisterUIModuleClasses();
    }
    void TearDown() override
    {
        // Both events are static fields of script classes, so a handler subscribed in one test
        // would still be there for the next. The event test leaves its will-render handler
        // subscribed and relies on this reset.
        Statics_VornaEngine_Canvas()->s_WillRenderCanvases = nullptr;
        Statics_VornaEngine_RectTransform()->s_ReapplyDrivenProperties = nullptr;
        GameObjectScriptTest::TearDown();
    }

    // An active game object with a rectangle transform, under the parent when one is given.
    RectTransform& NewRect(const char* name, RectTransform* parent = nullptr)
    {
        auto* gameObject = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        gameObject->Activate();
        std::string error;
        // The rectangle transform is added as a component after the object has been awakened and
        // activated. It becomes the object's transform, which is what the cast of GetTransformPtr
        // below depends on.
        AddComponentUnchecked(*gameObject, RectTransform::kClassID, nullptr, nullptr, &error);
        EXPECT_EQ(error, "");
        // Only root objects go on the fixture's list. A child is reached through its parent's
        // hierarchy instead.
        if (parent == nullptr)
            m_GameObjects.push_back(gameObject);
        auto* rect = static_cast<RectTransform*>(gameObject->GetTransformPtr());
        // The child keeps its local position, so placing it under a parent that has been moved
        // does not give it a compensating offset.
        if (parent != nullptr)
            rect->SetParent(parent, kLocalPositionStays);
        return *rect;
    }
    // Adds a component and fetches it back by exact class ID, so T has to be the concrete class
    // itself: a component of a class derived from T would not be found.
    template <class T>
    T& Add(RectTransform& rect)
    {
        std::string error;
        AddComponentUnchecked(*rect.GetGameObjectPtr(), T::kClassID, nullptr, nullptr, &error);
        EXPECT_EQ(error, "");
        return *static_cast<T*>(rect.GetGameObjectPtr()->QueryComponentExactClassID(T::kClassID));
    }
    static RectRef* Script(RectTransform& rect) { return Wrap<RectRef>(&rect); }

    // A rectangle of 100 x 50 about its centre, with no parent: the rectangle (-50, -25, 100, 50).
    RectTransform& CentredRect(const char* name = "rect")
    {
        RectTransform& rect = NewRect(name);
        RectRef* s = Script(rect);
        // Size and pivot go through the script setters, so every test built on this rectangle also
        // depends on those two calls. The minimum corner is minus pivot times size: -0.5 x 100 =
        // -50 and -0.5 x 50 = -25.
        Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(s, Vec2(100, 50));
        Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(s, Vec2(0.5f, 0.5f));
        return rect;
    }
    // A new managed array starts zeroed. The corner tests rely on that to tell elements a call
    // wrote from elements it left alone.
    static zentu::vm::ManagedArray* Vector3s(int32_t length)
    {
        return zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), length);
    }
    // Returns a copy of the element, so it has to be read again after a call that changes the
    // array. The stride is sizeof(V3), which fits only arrays made by Vector3s.
    static V3 At(zentu::vm::ManagedArray* array, int32_t i)
    {
        return *static_cast<V3*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(V3), i));
    }
    // The class of what the call raised (the text before the message).
    static std::string Kind(const std::string& raised) { return raised.substr(0, raised.find(':')); }
    static zentu::vm::ManagedArray* Vertices(int32_t length)
    {
        return zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_UIVertex), length);
    }
};

TEST_F(CanvasScriptTest, RectPropertiesReachTheEngineRectangle)
{
    RectTransform& rect = CentredRect();
    RectRef* s = Script(rect);
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(s, Vec2(0.25f, 0.5f));
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(s, Vec2(0.75f, 1));
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(s, Vec2(3, -4));

    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMin(s)), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMax(s)), (std::vector<float>{0.75f, 1}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(s)), (std::vector<float>{3, -4}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_sizeDelta(s)), (std::vector<float>{100, 50}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_pivot(s)), (std::vector<float>{0.5f, 0.5f}));
    // Reading the native object directly shows that the script setters changed the engine's
    // rectangle, which the script getters alone could not prove.
    EXPECT_EQ(rect.GetAnchoredPosition().x, 3);
    EXPECT_EQ(rect.GetAnchorMax().y, 1);
    // With no parent the anchors span nothing: the rectangle is the size about the pivot.
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_rect(s)), (std::vector<float>{-50, -25, 100, 50}));
}

// The order is bottom left, top left, top right, bottom right. The far corner is the minimum plus
// the size: -50 + 100 = 50 and -25 + 50 = 25, with z at 0 in local space.
TEST_F(CanvasScriptTest, LocalCornersRunClockwiseFromTheBottomLeft)
{
    RectTransform& rect = CentredRect();
    zentu::vm::ManagedArray* corners = Vector3s(4);
    Call_VornaEngine_RectTransform_GetLocalCorners_VornaEngine_Vector3Array(Script(rect), corners);
    EXPECT_EQ(Floats(At(corners, 0)), (std::vector<float>{-50, -25, 0}));
    EXPECT_EQ(Floats(At(corners, 1)), (std::vector<float>{-50, 25, 0}));
    EXPECT_EQ(Floats(At(corners, 2)), (std::vector<float>{50, 25, 0}));
    EXPECT_EQ(Floats(At(corners, 3)), (std::vector<float>{50, -25, 0}));
}

TEST_F(CanvasScriptTest, WorldCornersGoThroughTheTransform)
{
    RectTransform& rect = CentredRect();
    // There is no rotation or scale, so each world corner is the local one plus this position:
    // (-50 + 10, -25 + 20, 5) gives (-40, -5, 5), and the opposite corner is (50 + 10, 25 + 20, 5)
    // = (60, 45, 5).
    rect.SetPosition(Vector3f(10, 20, 5));
    // One element more than the call fills, so that writing past the fourth corner would show in
    // the last element.
    zentu::vm::ManagedArray* corners = Vector3s(5);
    Call_VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(Script(rect), corners);
    EXPECT_EQ(Floats(At(corners, 0)), (std::vector<float>{-40, -5, 5}));
    EXPECT_EQ(Floats(At(corners, 2)), (std::vector<float>{60, 45, 5}));
    EXPECT_EQ(Floats(At(corners, 4)), (std::vector<float>{0, 0, 0})) << "only the first four are written";
}

TEST_F(CanvasScriptTest, ShortCornerArraysAreReportedAndLeftAlone)
{
    RectTransform& rect = CentredRect();
    zentu::vm::ManagedArray* corners = Vector3s(3);
    // The capture has to exist before the calls whose messages it counts.
    LogCapture log;
    Call_VornaEngine_RectTransform_GetLocalCorners_VornaEngine_Vector3Array(Script(rect), corners);
    Call_VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(Script(rect), corners);
    // A null array is reported with the same message as a short one and does not raise, which is
    // why the world count below is two and the local count one.
    Call_VornaEngine_RectTransform_GetWorldCorners_VornaEngine_Vector3Array(Script(rect), nullptr);
    EXPECT_EQ(log.Count("GetLocalCorners needs an array of at least four elements."), 1);
    EXPECT_EQ(log.Count("GetWorldCorners needs an array of at least four elements."), 2);
    // The length is checked before anything is written: a short array is not filled with the three
    // corners that would fit.
    EXPECT_EQ(Floats(At(corners, 0)), (std::vector<float>{0, 0, 0}));
}

TEST_F(CanvasScriptTest, InsetFromTheRightEdgeAnchorsRightAndMeasuresFromIt)
{
    RectTransform& rect = CentredRect();
    RectRef* s = Script(rect);
    // Edge 1 is the right one, with an inset of 10 and a size of 100. Both x anchors go to 1, and
    // the pivot then lies to the left of that edge by the inset plus the part of the size on its
    // right: -(10 + 100 x (1 - 0.5)) = -60.
    Call_VornaEngine_RectTransform_SetInsetAndSizeFromParentEdge_Int32_Single_Single(s, 1, 10, 100);
    EXPECT_EQ(rect.GetAnchorMin().x, 1);
    EXPECT_EQ(rect.GetAnchorMax().x, 1);
    EXPECT_EQ(rect.GetSizeDelta().x, 100);
    EXPECT_EQ(rect.GetAnchoredPosition().x, -60);

    // The bottom edge is the near side of the y axis: inset plus the pivot's share of the size.
    Call_VornaEngine_RectTransform_SetInsetAndSizeFromParentEdge_Int32_Single_Single(s, 3, 4, 20);
    EXPECT_EQ(rect.GetAnchorMin().y, 0);
    EXPECT_EQ(rect.GetAnchorMax().y, 0);
    EXPECT_EQ(rect.GetSizeDelta().y, 20);
    // Measured from the near edge the offset is positive: 4 + 20 x 0.5 = 14.
    EXPECT_EQ(rect.GetAnchoredPosition().y, 14);
}

TEST_F(CanvasScriptTest, SizeWithCurrentAnchorsTakesOffTheParentsSpan)
{
    RectTransform& parent = CentredRect("parent");
    RectTransform& child = NewRect("child", &parent);
    RectRef* s = Script(child);
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(s, Vec2(0.25f, 0));
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(s, Vec2(0.75f, 1));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_GetParentSize(s)), (std::vector<float>{100, 50}));

    // The size delta is what remains after the span of the anchors is taken off the wanted size.
    // On x the anchors span (0.75 - 0.25) x 100 = 50, so 80 needs 30. On y they span the whole 50,
    // so 30 needs -20; a negative delta is valid and means smaller than the span.
    Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(s, 0, 80);
    Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(s, 1, 30);
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_sizeDelta(s)), (std::vector<float>{30, -20}));
    // Reading the rectangle back adds the span again, 50 + 30 = 80 and 50 - 20 = 30, so the caller
    // gets the size it asked for.
    EXPECT_EQ(Call_VornaEngine_RectTransform_get_rect(s).m_Width, 80);
    EXPECT_EQ(Call_VornaEngine_RectTransform_get_rect(s).m_Height, 30);

    // A root rectangle has no parent size; an axis outside 0 and 1 raises.
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_GetParentSize(Script(parent))), (std::vector<float>{0, 0}));
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_RectTransform_SetSizeWithCurrentAnchors_Int32_Single(s, 2, 1); })),
              "IndexOutOfRangeException");
}

TEST_F(CanvasScriptTest, FlippingTwiceOnAnAxisRestoresTheLayout)
{
    RectTransform& parent = CentredRect("parent");
    RectTransform& child = NewRect("child", &parent);
    RectRef* p = Script(parent);
    RectRef* c = Script(child);
    Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(p, Vec2(0.25f, 0.5f));
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(p, Vec2(7, 2));
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(p, Vec2(0.125f, 0));
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(p, Vec2(0.5f, 1));
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(c, Vec2(-3, 1));

    // Mirrors axis 0 with the positioning included and the children too. The pivot goes from 0.25
    // to 1 - 0.25 = 0.75, the anchored x changes sign, and the y values stay as they were.
    Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(p, 0, false,
                                                                                                          true);
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_pivot(p)), (std::vector<float>{0.75f, 0.5f}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(p)), (std::vector<float>{-7, 2}));
    // The anchors swap roles as they mirror, which keeps the minimum below the maximum: the new
    // minimum is 1 - 0.5 = 0.5 and the new maximum is 1 - 0.125 = 0.875.
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMin(p)), (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMax(p)), (std::vector<float>{0.875f, 1}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(c)), (std::vector<float>{3, 1}))
        << "children flip with it";

    // Mirroring is its own inverse, so the same call again brings back the exact starting values
    // for the parent and the child.
    Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(p, 0, false,
                                                                                                          true);
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_pivot(p)), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(p)), (std::vector<float>{7, 2}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMin(p)), (std::vector<float>{0.125f, 0}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMax(p)), (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(c)), (std::vector<float>{-3, 1}));

    // Keeping the positioning flips only the pivot; a null rectangle is let be.
    Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(p, 1, true,
                                                                                                          false);
    // On the y axis the pivot of 0.5 mirrors onto itself, 1 - 0.5 = 0.5, so it reads as before.
    // The anchored y is the telling value: it would have gone from 2 to -2 if the positioning had
    // been flipped as well.
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_pivot(p)), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(p)), (std::vector<float>{7, 2}));
    // Raised gives back an empty string when the call raised nothing.
    EXPECT_EQ(Raised([] {
                  Call_VornaEngine_RectTransformUtility_FlipLayoutOnAxis_VornaEngine_RectTransform_Int32_Boolean_Boolean(
                      nullptr, 0, false, true);
              }),
              "");
}

TEST_F(CanvasScriptTest, FlippingTheAxesTransposesTheLayout)
{
    RectTransform& rect = CentredRect();
    RectRef* s = Script(rect);
    Call_VornaEngine_RectTransform_set_pivot_VornaEngine_Vector2(s, Vec2(0.25f, 1));
    Call_VornaEngine_RectTransform_set_anchoredPosition_VornaEngine_Vector2(s, Vec2(5, 6));
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(s, Vec2(0.5f, 0));

    // With the positioning kept, only pivot and size trade their axes: (0.25, 1) becomes (1, 0.25)
    // and 100 x 50 becomes 50 x 100.
    Call_VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(s, true, false);
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_pivot(s)), (std::vector<float>{1, 0.25f}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_sizeDelta(s)), (std::vector<float>{50, 100}));
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(s)), (std::vector<float>{5, 6}));

    Call_VornaEngine_RectTransformUtility_FlipLayoutAxes_VornaEngine_RectTransform_Boolean_Boolean(s, false, false);
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchoredPosition(s)), (std::vector<float>{6, 5}));
    // The minimum anchor was set to (0.5, 0) and has been swapped once, by the second call. Had
    // the first call swapped it too, it would be back at (0.5, 0), so this also shows that keeping
    // the positioning covers the anchors.
    EXPECT_EQ(Floats(Call_VornaEngine_RectTransform_get_anchorMin(s)), (std::vector<float>{0, 0.5f}));
}

TEST_F(CanvasScriptTest, WithoutACameraScreenPointsProjectAlongZ)
{
    VornaEngine_Ray_t ray =
        Call_VornaEngine_RectTransformUtility_ScreenPointToRay_VornaEngine_Camera_VornaEngine_Vector2(nullptr,
                                                                                                      Vec2(12, 34));
    // Without a camera, screen units are taken as world units: the ray starts at the screen point,
    // 100 behind the z origin, and runs along positive z.
    EXPECT_EQ(Floats(Call_VornaEngine_Ray_get_origin(&ray)), (std::vector<float>{12, 34, -100}));
    EXPECT_EQ(Floats(Call_VornaEngine_Ray_get_direction(&ray)), (std::vector<float>{0, 0, 1}));

    RectTransform& rect = CentredRect();
    rect.SetPosition(Vector3f(10, 20, 5));
    V3 world{};
    EXPECT_TRUE(
        Call_VornaEngine_RectTransformUtility_ScreenPointToWorldPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector3Ref(
            Script(rect), Vec2(12, 34), nullptr, &world));
    // The ray keeps its x and y until it meets the rectangle's plane at z = 5, so only z differs
    // from the ray's origin.
    EXPECT_EQ(Floats(world), (std::vector<float>{12, 34, 5}));
    V2 local{};
    EXPECT_TRUE(
        Call_VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
            Script(rect), Vec2(12, 34), nullptr, &local));
    // The local point is measured from the pivot, which sits at the rectangle's position: 12 - 10
    // = 2 and 34 - 20 = 14.
    EXPECT_EQ(Floats(local), (std::vector<float>{2, 14}));

    // A rectangle behind the ray's start is missed.
    rect.SetPosition(Vector3f(10, 20, -200));
    // A value other than zero is put in first, so the zeros checked below prove that a miss
    // overwrites the output and does not leave the caller's old point in it.
    local = Vec2(9, 9);
    EXPECT_FALSE(
        Call_VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
            Script(rect), Vec2(12, 34), nullptr, &local));
    EXPECT_EQ(Floats(local), (std::vector<float>{0, 0}));
}

TEST_F(CanvasScriptTest, CanvasAndRendererReadOuts)
{
    RectTransform& rect = CentredRect("canvas");
    Canvas& canvas = Add<Canvas>(rect);
    // Order and render mode are set on the native canvas and read through the script, while the
    // scale factor goes both ways through the script. The negative order shows that the sign
    // survives the trip.
    canvas.SetSortingOrder(-5);
    canvas.SetRenderMode(kRenderModeScreenSpaceOverlay);
    auto* c = Wrap<VornaEngine_Canvas_t>(&canvas);
    EXPECT_EQ(Call_VornaEngine_Canvas_get_sortingOrder(c), -5);
    EXPECT_EQ(Call_VornaEngine_Canvas_get_renderMode(c), kRenderModeScreenSpaceOverlay);
    EXPECT_TRUE(Call_VornaEngine_Canvas_get_isRootCanvas(c));
    Call_VornaEngine_Canvas_set_scaleFactor_Single(c, 2);
    EXPECT_EQ(Call_VornaEngine_Canvas_get_scaleFactor(c), 2);

    // This renderer sits on a separate root object with no canvas above it, the case in which its
    // absolute depth is -1.
    RectTransform& loose = CentredRect("loose");
    CanvasRenderer& renderer = Add<CanvasRenderer>(loose);
    auto* r = Wrap<VornaEngine_CanvasRenderer_t>(&renderer);
    EXPECT_EQ(Call_VornaEngine_CanvasRenderer_get_absoluteDepth(r), -1) << "outside every canvas";
    // The four channels differ, so a wrong channel landing in green or alpha would be noticed.
    // Green is checked on the native side and alpha through the script getter.
    Call_VornaEngine_CanvasRenderer_SetColor_VornaEngine_Color(r, VornaEngine_Color_t{0.5f, 0.25f, 1, 0.75f});
    EXPECT_EQ(renderer.GetColor().g, 0.25f);
    EXPECT_EQ(Call_VornaEngine_CanvasRenderer_GetColor(r).a, 0.75f);
}

TEST_F(CanvasScriptTest, ARendererTakesAtMost65535Vertices)
{
    RectTransform& rect = CentredRect();
    CanvasRenderer& renderer = Add<CanvasRenderer>(rect);
    auto* r = Wrap<VornaEngine_CanvasRenderer_t>(&renderer);
    // One array serves both calls below: the count passed in is compared with the limit, not the
    // array's length.
    zentu::vm::ManagedArray* vertices = Vertices(65536);
    LogCapture log;

    Call_VornaEngine_CanvasRenderer_SetVertices_VornaEngine_UIVertexArray_Int32(r, vertices, 65535);
    EXPECT_EQ(renderer.GetVertexCount(), 65535);
    EXPECT_EQ(log.Count("at most 65535 vertices"), 0);

    // One vertex over the limit drops the whole set. Nothing is cut down to 65535, and the
    // vertices accepted by the call before are gone too.
    Call_VornaEngine_CanvasRenderer_SetVertices_VornaEngine_UIVertexArray_Int32(r, vertices, 65536);
    EXPECT_EQ(renderer.GetVertexCount(), 0);
    EXPECT_EQ(log.Count("A canvas renderer takes at most 65535 vertices; the vertices given were dropped."), 1);

    auto* list = New_System_Collections_Generic_List_1_VornaEngine_UIVertex();
    VornaEngine_UIVertex_t vertex{};
    vertex.position.x = 4;
    for (int i = 0; i < 3; ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(list, vertex);
    Call_VornaEngine_CanvasRenderer_SetVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(r, list);
    // This has to be an assertion that stops the test, since the next line indexes the third
    // vertex.
    ASSERT_EQ(renderer.GetVertexCount(), 3);
    EXPECT_EQ(renderer.GetVertices()[2].position.x, 4);

    // The loop starts at 3 because the accepted list still holds its three vertices, which brings
    // it to 65536. If the earlier call had emptied the list, it would hold 65533 here and be
    // accepted.
    for (int i = 3; i < 65536; ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(list, vertex);
    Call_VornaEngine_CanvasRenderer_SetVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(r, list);
    EXPECT_EQ(renderer.GetVertexCount(), 0);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(list), 0) << "the list is cleared";
    // The capture adds up over the whole test: one message from the oversized array and one from
    // the oversized list.
    EXPECT_EQ(log.Count("at most 65535 vertices"), 2);

    // The engine reads only a list of vertices: anything else is refused, not read as vertices.
    EXPECT_EQ(Kind(Raised([&] {
                  // This entry point takes a plain object, so the compiler cannot check the
                  // argument's type. A managed string stands for any wrong object and has to be
                  // rejected by its class before its memory is read as a list.
                  Call_VornaEngine_CanvasRenderer_SetVerticesInternal_Object(
                      r, reinterpret_cast<zentu::vm::ManagedObject*>(Str("not vertices")));
              })),
              "ArgumentException");
    EXPECT_EQ(renderer.GetVertexCount(), 0);
}

TEST_F(CanvasScriptTest, TheEngineFiresTheEventsByName)
{
    RectTransform& rect = CentredRect("driven");
    // The handlers are built the way script code builds a delegate, from a target and a method
    // pointer. The target is null, and the pointer comes from looking the method up by its token.
    Call_VornaEngine_Canvas_add_willRenderCanvases_VornaEngine_Canvas_WillRenderCanvases(
        New_VornaEngine_Canvas_WillRenderCanvases_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(
                         zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Scripts_CanvasEventWatcher_WillRender))));
    // The delegate is kept in a variable because the same one is passed to the remove call later.
    auto* reapply = New_VornaEngine_RectTransform_ReapplyDrivenProperties_Object_IntPtr(
        nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                     zentu::gen::kToken_Scripts_CanvasEventWatcher_Reapply_VornaEngine_RectTransform)));
    Call_VornaEngine_RectTransform_add_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(reapply);

    InvokeWillRenderCanvases();
    rect.SendReapplyDrivenProperties();
    Call_VornaEngine_Canvas_ForceUpdateCanvases();
    // The will-render event arrives twice, once from the engine's direct call and once because
    // ForceUpdateCanvases raises it too. The record also fixes the order of all three calls.
    EXPECT_EQ(ScriptCallRecord(), (Calls{"will render", "reapply driven", "will render"}));

    // Removed handlers hear nothing more.
    Call_VornaEngine_RectTransform_remove_reapplyDrivenProperties_VornaEngine_RectTransform_ReapplyDrivenProperties(
        reapply);
    // The record keeps growing until it is cleared, so the three earlier entries would hide
    // whether the removed handler was called again.
    ScriptCallRecord().clear();
    rect.SendReapplyDrivenProperties();
    EXPECT_EQ(ScriptCallRecord(), Calls{});
}
} // namespace

namespace
{
TEST_F(CanvasScriptTest, SettingARectsParentWarnsAndStillReparents)
{
    RectTransform& parent = CentredRect("parent");
    RectTransform& child = CentredRect("child");
    // The parent property belongs to the base transform class, so the rectangle's wrapper is
    // passed as one.
    auto* c = reinterpret_cast<VornaEngine_Transform_t*>(Script(child));
    LogCapture log;
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(
        c, reinterpret_cast<VornaEngine_Transform_t*>(Script(parent)));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(log.Count("Setting the parent of a RectTransform through its parent property"), 1);

    // Detaching by setting null goes through the same property and warns as well, which brings the
    // running count to two.
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(c, nullptr);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(log.Count("Setting the parent of a RectTransform through its parent property"), 2);
}
} // namespace

namespace
{
// A parent's new size reaches the scripts of every rectangle whose size changed with it, deepest first and
// the changed root last; a child of fixed size that only moves hears nothing.
TEST_F(CanvasScriptTest, DimensionChangesReachScriptsDeepestFirst)
{
    RectTransform& root = NewRect("root");
    RectTransform& stretched = NewRect("stretched", &root);
    RectTransform& inner = NewRect("inner", &stretched);
    RectTransform& fixed = NewRect("fixed", &root);
    // Anchors at opposite corners make these two follow their parent's size, less 10 on each axis.
    // With the root at 300 x 200, the stretched rectangle becomes 290 x 190 and the inner one 280
    // x 180.
    for (RectTransform* rect : {&stretched, &inner})
    {
        rect->SetAnchorMin(Vector2f(0, 0));
        rect->SetAnchorMax(Vector2f(1, 1));
        rect->SetSizeDelta(Vector2f(-10, -10));
    }
    // Both anchors sit on the parent's top right corner and span nothing, so the parent's size
    // adds nothing to this child's and resizing the parent can only move it.
    fixed.SetAnchorMin(Vector2f(1, 1));
    fixed.SetAnchorMax(Vector2f(1, 1));
    for (RectTransform* rect : {&root, &stretched, &inner, &fixed})
        ASSERT_NE(AddScript(*rect->GetGameObjectPtr(), "DimensionsWatcher"), nullptr);
    // Clears anything recorded while the hierarchy was built, so that the list below comes from
    // the one resize.
    ScriptCallRecord().clear();

    root.SetSizeDelta(Vector2f(300, 200));
    EXPECT_EQ(ScriptCallRecord(), (Calls{"dimensions inner", "dimensions stretched", "dimensions root"}));
    // The fixed child moved with the parent's corner but kept its rectangle.
    const Rectf& kept = fixed.GetRect();
    // The rectangle is relative to the child's own pivot, so it stays the same while the child's
    // local position changes.
    EXPECT_EQ(std::vector<float>({kept.x, kept.y, kept.width, kept.height}), std::vector<float>({-50, -50, 100, 100}));
    EXPECT_EQ(fixed.GetLocalPosition().x, 150.0f) << "the parent's right edge, 300 x (1 - 0.5) from its pivot";

    ScriptCallRecord().clear();
    root.SetAnchoredVector(Vector2f(5, 5));
    EXPECT_EQ(ScriptCallRecord(), Calls{}) << "a move changes no size";
}
} // namespace

namespace
{
// The four scripting-class queries: an object's class, the class a System.Type describes, and a method's
// parameters by count and by index, null where there is nothing to answer.
TEST_F(CanvasScriptTest, ScriptingClassQueries)
{
    RectTransform& rect = CentredRect();
    ScriptingClassRecord rectClass = ScriptingFindClass("VornaEngine.dll", "VornaEngine", "RectTransform");
    ASSERT_NE(rectClass, nullptr);
    auto* managed = reinterpret_cast<ScriptingObjectPtr>(Script(rect));
    EXPECT_EQ(GetScriptingObjectClass(managed), rectClass);
    EXPECT_EQ(GetScriptingObjectClass(nullptr), nullptr);
    // A round trip from the class to its System.Type object and back has to end at the same class
    // record.
    EXPECT_EQ(GetScriptingClassOfSystemType(ScriptingSystemTypeOf(rectClass)), rectClass);
    EXPECT_EQ(GetScriptingClassOfSystemType(nullptr), nullptr);

    // The method is looked up by name and parameter count, and the parameter checks below depend
    // on finding it, so the test stops if it is missing.
    ScriptingMethod inset = ScriptingFindMethod(rectClass, "SetInsetAndSizeFromParentEdge", 3);
    ASSERT_TRUE(inset);
    EXPECT_EQ(GetScriptingMethodParameterCount(inset), 3);
    EXPECT_EQ(zentu::vm::ZentuApiClassFromType(GetScriptingMethodParameterType(inset, 0)),
              ScriptingFindClass("mscorlib.dll", "System", "Int32"));
    EXPECT_EQ(zentu::vm::ZentuApiClassFromType(GetScriptingMethodParameterType(inset, 2)),
              ScriptingFindClass("mscorlib.dll", "System", "Single"));
    // Valid indices run from 0 to 2 here. An index equal to the count and a negative one both give
    // null and do not read outside the parameter list.
    EXPECT_EQ(GetScriptingMethodParameterType(inset, 3), nullptr);
    EXPECT_EQ(GetScriptingMethodParameterType(inset, -1), nullptr);
    // An empty method handle is a valid question too: it has no parameters, so the count is 0 and
    // even index 0 gives null.
    EXPECT_EQ(GetScriptingMethodParameterCount(ScriptingMethod{}), 0);
    EXPECT_EQ(GetScriptingMethodParameterType(ScriptingMethod{}, 0), nullptr);
}
} // namespace
