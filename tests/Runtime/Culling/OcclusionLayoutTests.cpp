// The renderer scene over baked occlusion data: the static block laid out in the data's order with
// placeholders for missing renderers, the portals' gate bits, the layout dropped again, and culling through
// the occlusion query (the kit's visible list for the static block, its occlusion buffer for the others, the
// plane test for a camera outside the data).
#include <cstring>
#include <map>

#include "Platform/Occlusion/OcclusionKit.h"
#include "tests/Runtime/Culling/CullingTestSupport.h"
#include "tests/support/LogCapture.h"

namespace OcclusionLayoutTests
{
using namespace occlusion;

// What the hooks read: the data with the renderer and portal ids, which id is which renderer, the portals.
struct FakePortal
{
    bool open = true;
    int32_t index = -1;
};
struct Source
{
    Data* data = nullptr;
    std::vector<int32_t> objectIDs, portalIDs;
    std::map<int32_t, TestRenderer*> renderers;
    std::map<int32_t, FakePortal> portals;
};
Source* gSource = nullptr;

const OcclusionSceneHooks kHooks = [] {
    OcclusionSceneHooks hooks;
    hooks.getSource = [](OcclusionLayoutSource& out)
    {
        if (gSource == nullptr || gSource->data == nullptr)
            return false;
        out.data = gSource->data;
        out.objectIDs = gSource->objectIDs.data();
        out.objectCount = gSource->objectIDs.size();
        out.portalIDs = gSource->portalIDs.data();
        out.portalCount = gSource->portalIDs.size();
        return true;
    };
    hooks.rendererHandle = [](int32_t id) -> SceneHandle
    {
        auto found = gSource->renderers.find(id);
        return found != gSource->renderers.end() ? found->second->handle : kInvalidSceneHandle;
    };
    hooks.assignPortal = [](int32_t id, int32_t gate, bool* open)
    {
        auto found = gSource->portals.find(id);
        if (found == gSource->portals.end())
            return false;
        found->second.index = gate;
        *open = found->second.open;
        return true;
    };
    return hooks;
}();

BakeObject Object(uint32_t user, bool occluder, const AABB& box)
{
    BakeObject o;
    o.userIndex = user;
    o.occluder = occluder;
    const Vector3f lo = box.m_Center - box.m_Extent, hi = box.m_Center + box.m_Extent;
    o.min[0] = lo.x, o.min[1] = lo.y, o.min[2] = lo.z;
    o.max[0] = hi.x, o.max[1] = hi.y, o.max[2] = hi.z;
    return o;
}

AABB Box(float x, float y, float z, float e) { return AABB(Vector3f(x, y, z), Vector3f(e, e, 0.1f)); }

// An orthographic camera at the origin looking along -z over x, y in -10..10, near 0.1, far 100.
void OrthoAtOrigin(SceneCullingParameters& p)
{
    float* m = p.worldToClipMatrix.GetPtr();
    std::memset(m, 0, 64);
    m[0] = 0.1f;
    m[5] = 0.1f;
    m[10] = -2.0f / 99.9f;
    m[14] = -100.1f / 99.9f;
    m[15] = 1.0f;
    // The same view's planes for the plane test: |x|, |y| <= 10, z from -0.1 to -100.
    const Vector4f planes[6] = {{1, 0, 0, 10}, {-1, 0, 0, 10}, {0, 1, 0, 10}, {0, -1, 0, 10}, {0, 0, -1, -0.1f},
                                {0, 0, 1, 100}};
    std::copy(planes, planes + 6, p.cullingPlanes);
    p.cullingPlaneCount = 6;
}

class OcclusionLayoutTest : public RendererSceneTest
{
protected:
    void SetUp() override
    {
        RendererSceneTest::SetUp();
        gSource = &m_Source;
        SetOcclusionSceneHooks(&kHooks);
    }
    void TearDown() override
    {
        RendererSceneTest::TearDown();
        SetOcclusionSceneHooks(nullptr);
        ReleaseData(m_Source.data);
        gSource = nullptr;
    }
    void Load(const std::vector<BakeObject>& objects, const std::vector<BakeGate>& gates,
              const std::vector<BakeEntry>& entries)
    {
        BakeCell cell;
        for (int i = 0; i < 3; ++i)
            cell.min[i] = -1.0f, cell.max[i] = 1.0f;
        cell.entries = entries;
        const std::vector<uint8_t> blob = WriteData(objects, gates, {cell});
        m_Source.data = LoadData(blob.data(), blob.size());
        ASSERT_NE(m_Source.data, nullptr);
    }
    Source m_Source;
};

// Renderers a, b, c in that order; the data's objects are c, a, an object whose user index is past the list
// and one whose renderer is missing: c and a move to slots 0 and 1 (told their new handles), placeholders
// fill 2 and 3, b follows in the dynamic block. Dropping the layout removes the placeholders again.
TEST_F(OcclusionLayoutTest, TheStaticBlockFollowsTheDataWithPlaceholders)
{
    TestRenderer& a = Add(Box(0, 0, -5, 1));
    TestRenderer& b = Add(Box(3, 0, -5, 1));
    TestRenderer& c = Add(Box(-3, 0, -5, 1));
    m_Source.objectIDs = {101, 102, 103};
    m_Source.renderers = {{101, &a}, {102, &b}, {103, &c}};
    m_Source.renderers.erase(102);
    m_Source.objectIDs[1] = 999; // no such renderer
    Load({Object(2, false, c.box), Object(0, false, a.box), Object(7, false, a.box), Object(1, false, b.box)}, {}, {});
    Scene().SetOcclusionDirty();
    Scene().RebuildOcclusionIfDirty();
    ASSERT_EQ(Scene().GetStaticObjectCount(), 4);
    ASSERT_EQ(Scene().GetNodeCount(), 5);
    EXPECT_EQ(c.handle, 0);
    EXPECT_EQ(a.handle, 1);
    EXPECT_EQ(Scene().GetNode(2).renderer, nullptr);
    EXPECT_EQ(Scene().GetNode(3).renderer, nullptr);
    EXPECT_EQ(b.handle, 4);
    EXPECT_EQ(Scene().GetNode(4).renderer, &b);
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(c.handle).m_Center.x, -3.0f) << "boxes move with their nodes";
    EXPECT_NE(Scene().GetOcclusionQuery(), nullptr);

    Scene().SetOcclusionDirty();
    EXPECT_EQ(Scene().GetOcclusionQuery(), nullptr);
    EXPECT_EQ(Scene().GetStaticObjectCount(), 0);
    EXPECT_EQ(Scene().GetNodeCount(), 3);
}

// Two gates: the open portal's bit is set, the closed one's clear; each portal learns its gate index; a state
// change touches only its own bit, and an index past the gates is refused.
TEST_F(OcclusionLayoutTest, PortalsKeepOneBitEach)
{
    TestRenderer& a = Add(Box(0, 0, -5, 1));
    m_Source.objectIDs = {101};
    m_Source.renderers = {{101, &a}};
    m_Source.portalIDs = {201, 202};
    m_Source.portals[201].open = false;
    m_Source.portals[202].open = true;
    BakeGate g0, g1;
    g0.userIndex = 1 + 1; // the second portal
    g1.userIndex = 1 + 0; // the first
    Load({Object(0, false, a.box)}, {g0, g1}, {});
    Scene().SetOcclusionDirty();
    Scene().RebuildOcclusionIfDirty();
    EXPECT_EQ(m_Source.portals[202].index, 0);
    EXPECT_EQ(m_Source.portals[201].index, 1);
    EXPECT_TRUE(Scene().GetPortalState(0));
    EXPECT_FALSE(Scene().GetPortalState(1));
    Scene().SetPortalState(1, true);
    Scene().SetPortalState(0, false);
    EXPECT_TRUE(Scene().GetPortalState(1));
    EXPECT_FALSE(Scene().GetPortalState(0));
    LogCapture log;
    Scene().SetPortalState(2, true);
    Scene().SetPortalState(-1, true);
    EXPECT_EQ(log.Count("Invalid portal index"), 2);
}

// The static block is what the cell lists (an occluder o, a static s beside it; the listed placeholder never
// comes back); dynamic boxes behind the occluder are hidden, others kept; a camera outside the cell is culled
// by its planes with the occlusion switches off.
TEST_F(OcclusionLayoutTest, CullingGoesThroughTheOcclusionQuery)
{
    TestRenderer& occluder = Add(Box(0, 0, -5, 2));
    TestRenderer& beside = Add(Box(6, 0, -5, 1));
    TestRenderer& hidden = Add(Box(0.5f, 0.5f, -20, 0.5f));
    TestRenderer& apart = Add(Box(-6, -6, -20, 0.5f));
    TestRenderer& unlisted = Add(Box(-6, 6, -5, 1));
    m_Source.objectIDs = {101, 102, 105, 106};
    m_Source.renderers = {{101, &occluder}, {102, &beside}, {105, &unlisted}};
    Load({Object(0, true, occluder.box), Object(1, false, beside.box), Object(2, false, unlisted.box),
          Object(3, false, beside.box)},
         {}, {{0, -1}, {1, -1}, {3, -1}});
    Scene().SetOcclusionDirty();
    Scene().RebuildOcclusionIfDirty();
    ASSERT_EQ(Scene().GetStaticObjectCount(), 4);
    ASSERT_EQ(hidden.handle, 4);
    ASSERT_EQ(apart.handle, 5);

    SceneCullingParameters parameters;
    OrthoAtOrigin(parameters);
    Scene().FillCullingInputs(parameters.inputs);
    parameters.occlusionQuery = Scene().GetOcclusionQuery();
    parameters.useOcclusionCulling = true;
    parameters.occlusionDataPresent = true;
    std::vector<int32_t> staticVisible(4), dynamicVisible(2);
    CullingOutput outputs[kCullingInputCount];
    outputs[kStaticRenderers].visible = staticVisible.data();
    outputs[kDynamicRenderers].visible = dynamicVisible.data();
    CullSceneInputs(parameters, outputs);
    EXPECT_EQ(std::vector<int32_t>(staticVisible.begin(), staticVisible.begin() + outputs[kStaticRenderers].count),
              (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(outputs[kDynamicRenderers].count, 1);
    EXPECT_EQ(dynamicVisible[0], apart.handle - 4);
    EXPECT_TRUE(parameters.useOcclusionCulling);

    parameters.position = Vector3f(0, 0, 5); // outside the cell
    CullSceneInputs(parameters, outputs);
    EXPECT_FALSE(parameters.useOcclusionCulling);
    EXPECT_FALSE(parameters.occlusionDataPresent);
    EXPECT_EQ(outputs[kStaticRenderers].count, 3) << "the placeholder is never returned";
    EXPECT_EQ(outputs[kDynamicRenderers].count, 2);
}
} // namespace OcclusionLayoutTests
