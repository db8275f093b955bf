// Camera culling of the renderer scene: a table of renderers inside, outside and straddling a perspective
// frustum, on masked layers, in and out of LOD levels, beyond layer cull distances, removed during a render
// and moved; and random seeded scenes checked against a corner-by-corner frustum test written here.
#include <random>

#include "Runtime/Geometry/Intersection.h"
#include "tests/Runtime/Culling/CullingTestSupport.h"
#include "tests/support/FrustumPlanes.h"

namespace
{
// A camera at the origin looking down -z: 90 degrees, aspect 1, near 1, far 100.
struct TestCamera
{
    SceneCullingParameters parameters;
    // The outputs point into these vectors, so their contents hold only until the next Cull on
    // this camera.
    std::vector<int32_t> storage[kCullingInputCount];
    CullingOutput outputs[kCullingInputCount];

    TestCamera()
    {
        Matrix4x4f projection;
        projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
        // The camera stands at the origin without rotation, so the projection alone is its
        // world-to-clip matrix and gives planes in world space.
        PlanesFromClipMatrix(projection, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
        parameters.worldToClipMatrix = projection;
    }

    // Culls the scene's blocks and lists; returns the visible dynamic-block indices.
    std::vector<int32_t> Cull(RendererScene& scene, const IntermediateRenderers* cameraList = nullptr)
    {
        // Queued boxes are refreshed before the inputs are filled, so culling works on the latest
        // positions. The inputs are filled anew each time because removals and additions change
        // the counts.
        scene.ApplyDirtyBounds();
        scene.FillCullingInputs(parameters.inputs);
        // The camera's list goes in after the fill, which writes the same array.
        if (cameraList != nullptr)
            parameters.inputs[kCameraIntermediateRenderers] = cameraList->GetCullingInput();
        for (int i = 0; i < kCullingInputCount; ++i)
        {
            // One spare element keeps data() pointing at real memory when an input is empty. The
            // fill value -1 is no valid index, so an entry that was never written stands out.
            storage[i].assign(parameters.inputs[i].count + 1, -1);
            outputs[i].visible = storage[i].data();
        }
        CullSceneInputs(parameters, outputs);
        return std::vector<int32_t>(outputs[kDynamicRenderers].visible,
                                    outputs[kDynamicRenderers].visible + outputs[kDynamicRenderers].count);
    }
};

// Independent test: a box is culled when all eight of its corners lie outside one plane.
bool CornersInsideFrustum(const AABB& box, const Vector4f planes[6])
{
    const Vector3f mn = box.GetMin(), mx = box.GetMax();
    for (int p = 0; p < 6; ++p)
    {
        bool anyInside = false;
        for (int k = 0; k < 8 && !anyInside; ++k)
        {
            // Each bit of k picks the low or high side of one axis: k = 5 (binary 101) gives max
            // x, min y, max z.
            const Vector3f corner((k & 1) ? mx.x : mn.x, (k & 2) ? mx.y : mn.y, (k & 4) ? mx.z : mn.z);
            // A corner exactly on a plane counts as inside, so a touching box is kept.
            anyInside = PlaneAt(planes[p], corner) >= 0.0f;
        }
        if (!anyInside)
            return false;
    }
    // A box near an edge of the frustum can pass all the planes without meeting the view. The
    // scene's culling has to keep such boxes as well for the lists to match.
    return true;
}

AABB Box(float x, float y, float z, float e = 1.0f) { return AABB(Vector3f(x, y, z), Vector3f(e, e, e)); }
} // namespace

TEST_F(RendererSceneTest, CullingTable)
{
    // Boxes have half-size 1, and at z -10 the view reaches 10 to each side: x -30 is well out, x
    // -10 straddles the plane. At the far plane of 100, a centre at -102 ends at -101 and is out,
    // while -100.5 reaches -99.5 and is kept.
    struct Case
    {
        const char* what;
        AABB box;
        int layer;
        int32_t lodGroup;
        uint32_t lodLevels;
        bool visible;
    } cases[] = {
        {"inside", Box(0, 0, -10), 0, 0, 0, true},
        {"behind the camera", Box(0, 0, 10), 0, 0, 0, false},
        {"left of the view", Box(-30, 0, -10), 0, 0, 0, false},
        {"straddling the left plane", Box(-10, 0, -10), 0, 0, 0, true},
        {"straddling the near plane", Box(0, 0, -0.5f), 0, 0, 0, true},
        {"beyond the far plane", Box(0, 0, -102), 0, 0, 0, false},
        {"straddling the far plane", Box(0, 0, -100.5f), 0, 0, 0, true},
        {"masked layer", Box(0, 0, -10), 5, 0, 0, false},
        {"shown LOD level", Box(0, 0, -10), 0, 1, 0b10, true},
        {"hidden LOD level", Box(0, 0, -10), 0, 1, 0b01, false},
        {"group with no level shown", Box(0, 0, -10), 0, 2, 0b11, false},
        {"group index past the masks", Box(0, 0, -10), 0, 9, 0b1, false},
        {"layer beyond its spherical distance", Box(0, 0, -50), 2, 0, 0, false},
        {"layer within its spherical distance", Box(0, 0, -20), 2, 0, 0, true},
        {"layer without a distance", Box(0, 0, -80), 3, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        // The scene starts empty and each Add appends, so a case's position in the table is also
        // its node index. The checks below rely on this.
        TestRenderer& r = Add(c.box, c.layer);
        SceneNode& node = Scene().GetNode(r.handle);
        // TestRenderer knows nothing of LOD, so the fields are written straight into the node.
        node.lodGroupIndex = c.lodGroup;
        node.lodIndexMask = c.lodLevels;
    }
    TestCamera camera;
    camera.parameters.cullingMask = ~(1u << 5);
    // A node is shown when its levels share a bit with its group's mask. For group 1, 0b10 & 0b10
    // is non-zero and 0b10 & 0b01 is zero. Group 9 lies past the three masks and is hidden. Group
    // 0 has an empty mask, yet its nodes show, so it means no LOD group.
    const uint8_t lodMasks[3] = {0, 0b10, 0};
    camera.parameters.lodMasks = lodMasks;
    camera.parameters.lodGroupCount = 3;
    camera.parameters.layerCull = kLayerCullSpherical;
    // Only layer 2 gets a distance here, so z -50 is dropped and z -20 kept. Layer 3 has none, and
    // its box at z -80 stays visible.
    camera.parameters.layerCullDistances[2] = 30.0f;

    const std::vector<int32_t> visible = camera.Cull(Scene());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::find(visible.begin(), visible.end(), int32_t(i)) != visible.end(), cases[i].visible)
            << cases[i].what;
    EXPECT_TRUE(std::is_sorted(visible.begin(), visible.end())) << "indices in increasing order";

    // Planar layer culling: layer 2's far plane at distance 30 along the view.
    camera.parameters.layerCull = kLayerCullPlanar;
    // Layers 0 and 3 get the camera's own far distance, so only layer 2 is cut short.
    camera.parameters.layerCullDistances[0] = 100.0f;
    camera.parameters.layerCullDistances[2] = 30.0f;
    camera.parameters.layerCullDistances[3] = 100.0f;
    const std::vector<int32_t> planar = camera.Cull(Scene());
    auto seen = [&](const std::vector<int32_t>& list, int i) { return std::find(list.begin(), list.end(), i) != list.end(); };
    EXPECT_FALSE(seen(planar, 12)) << "z -50 lies beyond layer 2's far distance 30";
    EXPECT_TRUE(seen(planar, 13)) << "z -20 lies within it";

    // With an empty mask nothing is visible.
    camera.parameters.cullingMask = 0;
    EXPECT_TRUE(camera.Cull(Scene()).empty());
}

TEST_F(RendererSceneTest, RemovedDuringARenderAndMovedRenderers)
{
    TestRenderer& a = Add(Box(0, 0, -10));
    TestRenderer& b = Add(Box(0, 0, -20));
    TestRenderer& c = Add(Box(0, 0, 50)); // behind the camera
    TestCamera camera;
    ASSERT_EQ(camera.Cull(Scene()), (std::vector<int32_t>{0, 1}));

    // A script disables a while the camera renders: later cameras of the frame skip it.
    Scene().SetPreventAddRemoveRenderer(true);
    Scene().RemoveRenderer(a.handle);
    Scene().SetPreventAddRemoveRenderer(false);
    // a still occupies slot 0 and lies in view; the pending flag alone hides it, so b keeps index
    // 1.
    EXPECT_EQ(camera.Cull(Scene()), (std::vector<int32_t>{1}));
    // Removing slot 0 moves c there from slot 2, which is why the later checks use c.handle and
    // not a fixed number.
    Scene().ApplyPendingRemovals();
    EXPECT_EQ(Scene().GetNodeCount(), 2);

    // c moves into view: its box is refreshed from the dirty list before culling.
    c.Move(Box(0, 0, -30), Scene());
    std::vector<int32_t> visible = camera.Cull(Scene());
    EXPECT_EQ(visible.size(), 2u);
    EXPECT_NE(std::find(visible.begin(), visible.end(), c.handle), visible.end());
    b.Move(Box(0, 0, 30), Scene());
    visible = camera.Cull(Scene());
    EXPECT_EQ(visible, (std::vector<int32_t>{c.handle}));
}

TEST_F(RendererSceneTest, IntermediateListsAreCulledAndBecomeVisibleNodes)
{
    class Drawn : public IntermediateRenderer
    {
    public:
        void Render(int, const VertexChannelBindings&) override {}
        void MeshDestroyed() override {}
        void Destroy() override { delete this; }
    };
    IntermediateRenderers cameraList;
    Matrix4x4f inView, outOfView;
    inView.SetTranslate(Vector3f(0, 0, -10));
    outOfView.SetTranslate(Vector3f(0, 0, 10));
    // Each list gets its own pair, since a list destroys what it holds and a shared renderer would
    // be freed twice. In both lists index 0 is in view and index 1 is behind the camera.
    for (const Matrix4x4f* m : {&inView, &outOfView})
    {
        auto* r = new Drawn;
        r->Initialize(*m, Box(0, 0, 0), PPtr<Material>(), 0, true, true);
        cameraList.Add(r, 0);
        auto* s = new Drawn;
        s->Initialize(*m, Box(0, 0, 0), PPtr<Material>(), 0, true, true);
        Scene().GetIntermediateRenderers().Add(s, 0);
    }
    TestRenderer& component = Add(Box(1, 0, -10));
    // This flag puts a visible node's renderer into the second list that CollectVisibleNodes
    // fills.
    Scene().GetNode(component.handle).needsWillRenderObject = true;
    component.Move(Box(2, 0, -10), Scene());

    TestCamera camera;
    camera.Cull(Scene(), &cameraList);
    EXPECT_EQ(camera.outputs[kSceneIntermediateRenderers].count, 1);
    EXPECT_EQ(camera.outputs[kCameraIntermediateRenderers].count, 1);
    EXPECT_EQ(camera.outputs[kCameraIntermediateRenderers].visible[0], 0);

    GrowableArray<VisibleNode> visible;
    GrowableArray<BaseRenderer*> willRender;
    // The component's record is changed again after culling: the copy refreshes it.
    component.box = Box(3, 0, -10);
    // The node was culled with its box at x 2. This change comes after that, so the scene's stored
    // box is out of date when the nodes are collected.
    component.Move(component.box, Scene());
    CollectVisibleNodes(camera.parameters, camera.outputs, visible, willRender);
    CopyVisibleNodeTransforms(visible);
    // One node comes from each of three inputs: the component, the scene's list and the camera's
    // list. The two renderers behind the camera are absent.
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_EQ(visible[0].renderer, &component) << "the dynamic block comes before the lists";
    // A value of 3 shows that the copy read the refreshed record and not the box used for culling.
    EXPECT_FLOAT_EQ(visible[0].transform.worldAABB.m_Center.x, 3.0f);
    EXPECT_EQ(visible[0].extra, 0);
    EXPECT_FLOAT_EQ(visible[1].transform.worldAABB.m_Center.z, -10.0f);
    ASSERT_EQ(willRender.size(), 1u);
    EXPECT_EQ(willRender[0], &component);
}

TEST_F(RendererSceneTest, RandomScenesMatchACornerByCornerFrustumTest)
{
    // The fixed seed repeats the same random sequence on every run, so a failing scene can be
    // reproduced.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> lateral(-120.0f, 120.0f), depth(-160.0f, 40.0f), size(0.05f, 15.0f);
    for (int scene = 0; scene < 20; ++scene)
    {
        // The old scene goes before the renderers are freed, so it never holds pointers to dead
        // objects.
        RendererScene::Destroy();
        RendererScene::Create();
        m_Renderers.clear();
        std::vector<AABB> boxes;
        for (int i = 0; i < 500; ++i)
        {
            const AABB box(Vector3f(lateral(random), lateral(random), depth(random)),
                           Vector3f(size(random), size(random), size(random)));
            boxes.push_back(box);
            Add(box, i % 32);
        }
        // Some renderers leave and some move, as in a frame.
        for (int i = 0; i < 50; ++i)
        {
            TestRenderer& r = *m_Renderers[size_t(random() % m_Renderers.size())];
            // Removed renderers stay in m_Renderers, so the same one can be drawn again; it has no
            // node left to remove or move.
            if (r.handle == kInvalidSceneHandle)
                continue;
            if (i % 2 == 0)
                Remove(r);
            else
                r.Move(AABB(Vector3f(lateral(random), lateral(random), depth(random)), r.box.m_Extent), Scene());
        }
        TestCamera camera;
        camera.parameters.cullingMask = 0xfffffff7u; // layer 3 masked
        const std::vector<int32_t> visible = camera.Cull(Scene());

        std::vector<int32_t> expected;
        // Removals have shuffled the slots, so the expected list is built by node index and not in
        // order of creation. Walking upwards also gives the increasing order that culling returns,
        // so the lists compare directly.
        for (int32_t n = 0; n < Scene().GetNodeCount(); ++n)
        {
            const TestRenderer& r = static_cast<const TestRenderer&>(*Scene().GetNode(n).renderer);
            // The test reads the renderer's own box, not the scene's copy, so a move that never
            // reached the scene shows up as a mismatch.
            if (r.layer != 3 && CornersInsideFrustum(r.box, camera.parameters.cullingPlanes))
                expected.push_back(n);
        }
        EXPECT_EQ(visible, expected) << "scene " << scene;
        // Two empty lists would also be equal. These bounds make sure that each scene has
        // renderers both in and out of view.
        EXPECT_GT(expected.size(), 10u) << "the scene has renderers in view";
        EXPECT_LT(expected.size(), size_t(Scene().GetNodeCount())) << "and out of it";
    }
}
