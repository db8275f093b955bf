// The renderer scene's bookkeeping: removal by swapping with the last node, removals deferred while held,
// the dirty-bounds queue, the visibility byte's life over frames and cameras, and the intermediate lists.
#include <algorithm>

#include "tests/Runtime/Culling/CullingTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
const AABB kBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

// The centre's x tells the boxes apart, so a check on it shows which box a slot holds.
AABB BoxAt(float x) { return AABB(Vector3f(x, 0, 0), Vector3f(1, 1, 1)); }

// What one camera saw: dynamic-block indices only.
struct Seen
{
    std::vector<int32_t> dynamic;
    CullingOutput outputs[kCullingInputCount];
    explicit Seen(std::vector<int32_t> indices) : dynamic(std::move(indices))
    {
        // The output points into this object's own vector. A temporary Seen lives to the end of
        // the full expression, so Seen({0}).outputs is good for the one call it is passed to, but
        // the pointer must not be kept.
        outputs[kDynamicRenderers].visible = dynamic.data();
        outputs[kDynamicRenderers].count = int32_t(dynamic.size());
    }
};
} // namespace

TEST_F(RendererSceneTest, RemovalMovesTheLastNodeIntoTheGap)
{
    TestRenderer& a = Add(BoxAt(0));
    TestRenderer& b = Add(BoxAt(10));
    TestRenderer& c = Add(BoxAt(20));
    ASSERT_EQ(Scene().GetNodeCount(), 3);

    // Slots 0, 1, 2 hold a, b, c. Removing slot 0 moves c from 2 to 0 and leaves b at 1, so
    // callers must read the handle again after a removal.
    Remove(a);
    ASSERT_EQ(Scene().GetNodeCount(), 2);
    EXPECT_EQ(c.handle, 0) << "the last renderer was told its new handle";
    EXPECT_EQ(Scene().GetNode(0).renderer, &c);
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(0).m_Center.x, 20.0f) << "its box moved with it";
    EXPECT_EQ(b.handle, 1);

    Remove(b); // the last node: only shrinks
    EXPECT_EQ(Scene().GetNodeCount(), 1);
    EXPECT_EQ(c.handle, 0);

    LogCapture log;
    // One node is left, so 5 and -1 are both out of range: each call returns null and logs one
    // error.
    EXPECT_EQ(Scene().RemoveRenderer(5), nullptr);
    EXPECT_EQ(Scene().RemoveRenderer(-1), nullptr);
    EXPECT_EQ(log.Count("Invalid SceneHandle"), 2);
    EXPECT_EQ(Scene().GetNodeCount(), 1) << "nothing changed";
}

TEST_F(RendererSceneTest, RemovalsWhileHeldWaitAndAdditionsAreRefused)
{
    TestRenderer& a = Add(BoxAt(0));
    TestRenderer& b = Add(BoxAt(10));
    TestRenderer& c = Add(BoxAt(20));
    TestRenderer& d = Add(BoxAt(30));

    Scene().SetPreventAddRemoveRenderer(true);
    // The refused renderer is a local that dies before the scene does, so the scene must not keep
    // a pointer to it.
    TestRenderer late(kBox);
    EXPECT_EQ(Scene().AddRenderer(late), kInvalidSceneHandle) << "no additions while held";
    // The renderer is returned as in an immediate removal, but its node stays in place with a
    // flag, so slot indices hold still until the removals are applied.
    EXPECT_EQ(Scene().RemoveRenderer(a.handle), &a);
    EXPECT_EQ(Scene().RemoveRenderer(c.handle), &c);
    EXPECT_EQ(Scene().GetNodeCount(), 4) << "removal deferred";
    EXPECT_TRUE(Scene().GetNode(0).pendingRemoval);
    EXPECT_TRUE(Scene().GetNode(2).pendingRemoval);
    Scene().SetPreventAddRemoveRenderer(false);

    // Highest first: removing 2 moves d into it, then removing 0 moves d again; b stays.
    Scene().ApplyPendingRemovals();
    ASSERT_EQ(Scene().GetNodeCount(), 2);
    std::vector<BaseRenderer*> left = {Scene().GetNode(0).renderer, Scene().GetNode(1).renderer};
    // Both lists are sorted by address, so the check covers who is left and not which slot they
    // landed in.
    std::sort(left.begin(), left.end());
    std::vector<BaseRenderer*> expected = {&b, &d};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // Whatever the final order, each survivor's handle must lead back to its own node.
    EXPECT_EQ(Scene().GetNode(uint64_t(b.handle)).renderer, &b);
    EXPECT_EQ(Scene().GetNode(uint64_t(d.handle)).renderer, &d);
    // Slot 0 was flagged while it held a. The survivor now in it must not inherit the flag, or it
    // would count as removed as well.
    EXPECT_FALSE(Scene().GetNode(0).pendingRemoval);
    EXPECT_EQ(Scene().GetPendingRemovalCount(), 0u);
}

TEST_F(RendererSceneTest, AWaitingNodeMovedByAnImmediateRemovalIsStillRemoved)
{
    TestRenderer& a = Add(BoxAt(0));
    Add(BoxAt(10));
    TestRenderer& c = Add(BoxAt(20));
    Scene().SetPreventAddRemoveRenderer(true);
    // c waits in slot 2; the hold is then lifted without applying the removal, so the next Remove
    // runs with an entry still queued.
    Scene().RemoveRenderer(c.handle);
    Scene().SetPreventAddRemoveRenderer(false);
    // Removing a at once moves the waiting c into slot 0.
    Remove(a);
    ASSERT_EQ(Scene().GetNode(0).renderer, &c);
    Scene().ApplyPendingRemovals();
    // The slots hold c and b before this step. An entry still naming slot 2 would point past the
    // end and leave c in the scene; the entry has to be changed to 0 when c moves.
    ASSERT_EQ(Scene().GetNodeCount(), 1);
    EXPECT_NE(Scene().GetNode(0).renderer, &c) << "the removal followed the node to its new slot";
}

TEST_F(RendererSceneTest, DirtyBoundsAreQueuedOnceAndFollowAMovedNode)
{
    TestRenderer& a = Add(BoxAt(0));
    TestRenderer& b = Add(BoxAt(10));
    // Adding may refresh the record too, so later counts are compared with this starting value.
    const int refreshesAtAdd = b.refreshes;

    b.Move(BoxAt(11), Scene());
    // The second move overwrites the box before any refresh, so the value 11 never reaches the
    // scene.
    b.Move(BoxAt(12), Scene());
    EXPECT_EQ(Scene().GetDirtyCount(), 1u) << "two moves queue the node once";
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(b.handle).m_Center.x, 10.0f) << "nothing is recomputed on the change";

    // Removing a moves the dirty b into slot 0; the refresh still reaches it.
    Remove(a);
    ASSERT_EQ(b.handle, 0);
    Scene().ApplyDirtyBounds();
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(0).m_Center.x, 12.0f) << "the last move counts";
    // Two moves and a change of slot cost a single refresh, because the queue holds the node once.
    EXPECT_EQ(b.refreshes, refreshesAtAdd + 1);
    EXPECT_FALSE(Scene().GetNode(0).boundsDirty);
    EXPECT_EQ(Scene().GetDirtyCount(), 0u);
}

// Marking the occlusion layout dirty drops nodes without a renderer at once (the last node moves into the
// gap); the rebuild runs once per mark and refreshes the queued boxes first.
TEST_F(RendererSceneTest, AnOcclusionRebuildRunsOncePerMarkAndDropsEmptyNodes)
{
    TestRenderer& a = Add(BoxAt(0));
    // A node without a renderer sits in slot 1, between a and b, as a placeholder of a static
    // block would.
    Scene().AddNode(nullptr, 0, BoxAt(5));
    TestRenderer& b = Add(BoxAt(10));
    ASSERT_EQ(Scene().GetNodeCount(), 3);
    b.Move(BoxAt(20), Scene());

    // While additions and removals are held nothing moves; the mark still stands.
    Scene().SetPreventAddRemoveRenderer(true);
    // This mark leaves the empty node in place because of the hold; the second mark, after the
    // hold ends, is the one that drops it.
    Scene().SetOcclusionDirty();
    EXPECT_EQ(Scene().GetNodeCount(), 3);
    Scene().SetPreventAddRemoveRenderer(false);

    Scene().SetOcclusionDirty();
    ASSERT_EQ(Scene().GetNodeCount(), 2);
    EXPECT_EQ(a.handle, 0);
    EXPECT_EQ(b.handle, 1) << "the last node moved into the empty slot";
    EXPECT_EQ(Scene().GetStaticObjectCount(), 0);
    EXPECT_TRUE(Scene().IsOcclusionDirty());
    // b changed slot with its old box, since marking does not refresh bounds. The move to 20 is
    // still queued and has to follow b from slot 2 to slot 1.
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(b.handle).m_Center.x, 10.0f);

    Scene().RebuildOcclusionIfDirty();
    EXPECT_FALSE(Scene().IsOcclusionDirty());
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(b.handle).m_Center.x, 20.0f) << "queued boxes are refreshed first";
    EXPECT_EQ(Scene().GetDirtyCount(), 0u);

    // Without a new mark the next call does nothing: a later move stays queued for the camera's own refresh.
    b.Move(BoxAt(30), Scene());
    Scene().RebuildOcclusionIfDirty();
    EXPECT_EQ(Scene().GetDirtyCount(), 1u);
    EXPECT_FLOAT_EQ(Scene().GetBoundingBox(b.handle).m_Center.x, 20.0f);
}

// NotifyInvisible opens each frame and NotifyVisible follows once per camera. The byte of slot 0
// runs 5 after the first sighting, 2 after the next sweep, 3 when seen again, and 0 after two
// sweeps without a sighting.
TEST_F(RendererSceneTest, VisibilityOverFramesAndCameras)
{
    TestRenderer& a = Add(BoxAt(0));
    TestRenderer& b = Add(BoxAt(10));

    // Frame 1: two cameras see a; it is told once.
    Scene().NotifyInvisible();
    Scene().NotifyVisible(Seen({0}).outputs);
    // The second camera finds the node already told in this frame, so the count stays at 1.
    Scene().NotifyVisible(Seen({0}).outputs);
    EXPECT_EQ(a.becameVisible, 1);
    EXPECT_EQ(Scene().GetVisibilityByte(0), 5);
    EXPECT_EQ(b.becameVisible, 0);

    // Frame 2: seen again, nothing new.
    Scene().NotifyInvisible();
    EXPECT_EQ(Scene().GetVisibilityByte(0), 2);
    Scene().NotifyVisible(Seen({0}).outputs);
    EXPECT_EQ(Scene().GetVisibilityByte(0), 3);
    EXPECT_EQ(a.becameVisible, 1);

    // Frame 3: not seen. Frame 4 starts with BecameInvisible.
    Scene().NotifyInvisible();
    EXPECT_EQ(a.becameInvisible, 0);
    Scene().NotifyInvisible();
    EXPECT_EQ(a.becameInvisible, 1);
    EXPECT_EQ(Scene().GetVisibilityByte(0), 0);
    EXPECT_EQ(b.becameInvisible, 0) << "never seen, never told";
}

TEST_F(RendererSceneTest, AMovedNodeArrivesAsSeenButNotTold)
{
    TestRenderer& a = Add(BoxAt(0));
    TestRenderer& b = Add(BoxAt(10));
    Scene().NotifyInvisible();
    Scene().NotifyVisible(Seen({1}).outputs);
    ASSERT_EQ(Scene().GetVisibilityByte(1), 5);
    // b moves from slot 1 to slot 0 and its byte drops from 5 to 1 on the way. Index 0 in the next
    // call therefore means b.
    Remove(a);
    EXPECT_EQ(Scene().GetVisibilityByte(0), 1);
    Scene().NotifyVisible(Seen({0}).outputs);
    EXPECT_EQ(b.becameVisible, 2) << "a later camera of the frame tells it again";
}

// The hook removes nodes while the sweep is walking them. An immediate removal would swap the last
// node into the current slot and upset the walk, so these removals must wait until it ends.
TEST_F(RendererSceneTest, RendererRemovedByItsOwnInvisibilityMessageIsRemovedAfterTheSweep)
{
    TestRenderer& a = Add(BoxAt(0));
    TestRenderer& b = Add(BoxAt(10));
    TestRenderer& c = Add(BoxAt(20));
    for (TestRenderer* r : {&a, &b, &c})
        r->onInvisible = [](TestRenderer& self)
        {
            GetRendererScene().RemoveRenderer(self.handle);
            self.handle = kInvalidSceneHandle;
        };
    Scene().NotifyInvisible();
    Scene().NotifyVisible(Seen({0, 1, 2}).outputs);
    // The first sweep after the sighting tells nobody; the second sends the messages, and the
    // removals follow it.
    Scene().NotifyInvisible();
    Scene().NotifyInvisible();
    EXPECT_EQ(a.becameInvisible + b.becameInvisible + c.becameInvisible, 3) << "each told once";
    EXPECT_EQ(Scene().GetNodeCount(), 0);
}

namespace
{
// The count lives outside the objects because they delete themselves and cannot be asked
// afterwards.
int gDestroyed = 0;
class CountingIntermediate : public IntermediateRenderer
{
public:
    void Render(int, const VertexChannelBindings&) override {}
    void MeshDestroyed() override {}
    // Destroy frees the object, so instances must come from new and must not be touched after the
    // list clears them.
    void Destroy() override
    {
        ++gDestroyed;
        delete this;
    }
};
} // namespace

TEST_F(RendererSceneTest, IntermediateRenderersAreSetUpOnceAndClearedFromAnIndex)
{
    // The counter is global, so a repeated run in the same process would otherwise start from the
    // old total.
    gDestroyed = 0;
    IntermediateRenderers list;
    Matrix4x4f matrix;
    // The translation is applied inside the scale: a step of 1 along x becomes 2 in world space.
    matrix.SetScale(Vector3f(2, 2, 2));
    matrix.Translate(Vector3f(1, 0, 0)); // world position (2, 0, 0)
    for (int layer : {3, 40, -1})
    {
        auto* renderer = new CountingIntermediate;
        renderer->Initialize(matrix, AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3)), PPtr<Material>(7), layer, false,
                             true);
        list.Add(renderer, renderer->GetLayer());
    }
    ASSERT_EQ(list.GetRendererCount(), 3u);
    const SceneNode* nodes = list.GetSceneNodes();
    EXPECT_EQ(nodes[0].layer, 3u);
    EXPECT_EQ(nodes[1].layer, 0u) << "layer 40 is stored as 0";
    EXPECT_EQ(nodes[2].layer, 0u);
    const BaseRenderer& first = *nodes[0].renderer;
    // The uniform scale is 2, so its inverse is 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(first.GetTransformInfo().invScale, 0.5f);
    EXPECT_TRUE(first.IsVisibleInScene());
    EXPECT_FALSE(first.IsTransformInfoDirty());
    EXPECT_EQ(first.GetMaterial(5).GetInstanceID(), 7) << "one material for any index";
    EXPECT_EQ(first.GetMaterialCount(), 1);
    EXPECT_FALSE(first.GetCastShadows());
    const AABB& world = list.GetBoundingBoxes()[0];
    // The local centre at the origin lands on the world position (2, 0, 0), and the extents (1, 2,
    // 3) double to (2, 4, 6).
    EXPECT_TRUE(world.m_Center == Vector3f(2, 0, 0));
    EXPECT_TRUE(world.m_Extent == Vector3f(2, 4, 6));

    Matrix4x4f stretched;
    stretched.SetScale(Vector3f(1, 3, 1));
    auto* renderer = new CountingIntermediate;
    renderer->Initialize(stretched, kBox, PPtr<Material>(), 0, true, true);
    // Axes scaled 1, 3 and 1 have no single inverse, so the value stays at 1 instead of taking one
    // from an axis.
    EXPECT_FLOAT_EQ(renderer->GetTransformInfo().invScale, 1.0f) << "non-uniform scale";
    list.Add(renderer, 0);

    // Clear takes the first index to drop: of four renderers, 2 and 3 are destroyed while 0 and 1
    // stay.
    list.Clear(2);
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_EQ(list.GetRendererCount(), 2u);
    list.Clear(0);
    EXPECT_EQ(gDestroyed, 4);
    EXPECT_EQ(list.GetRendererCount(), 0u);

    // The scene's own list goes with ClearIntermediateRenderers.
    auto* sceneWide = new CountingIntermediate;
    sceneWide->Initialize(matrix, kBox, PPtr<Material>(), 0, true, true);
    Scene().GetIntermediateRenderers().Add(sceneWide, 0);
    Scene().ClearIntermediateRenderers();
    // The total goes from 4 to 5, so the scene's list destroyed its one renderer.
    EXPECT_EQ(gDestroyed, 5);
}

TEST(CustomProperties, HashCoversTheValuesNotTheNames)
{
    // The block pointer and the hash function are not public, so a derived class sets the one and
    // calls the other.
    struct Holder : TestRenderer
    {
        Holder() : TestRenderer(kBox) {}
        void Use(const CustomPropertyBlock* block)
        {
            m_CustomProperties = block;
            ComputeCustomPropertiesHash();
        }
    };
    Holder a, b, c;
    // The first two blocks hold equal values in the same order under different names, and the
    // third differs from the first only in its last value, 3.5 instead of 3.
    CustomPropertyBlock one, two, three;
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    one.AddVector(11, colour);
    one.AddFloat(12, 3.0f);
    two.AddVector(99, colour);
    two.AddFloat(98, 3.0f);
    three.AddVector(11, colour);
    three.AddFloat(12, 3.5f);
    EXPECT_EQ(a.GetCustomPropertiesHash(), 0u);
    a.Use(&one);
    b.Use(&two);
    c.Use(&three);
    EXPECT_NE(a.GetCustomPropertiesHash(), 0u);
    EXPECT_EQ(a.GetCustomPropertiesHash(), b.GetCustomPropertiesHash());
    EXPECT_NE(a.GetCustomPropertiesHash(), c.GetCustomPropertiesHash());
    ASSERT_EQ(one.entries.size(), 2u);
    // Values are packed as floats: the vector takes 0 to 3, so the single float starts at 4.
    EXPECT_EQ(one.entries[1].offset, 4);
    EXPECT_EQ(one.entries[0].columns, 4);
    // Dropping the block must bring back 0, the hash of a renderer that never had one.
    a.Use(nullptr);
    EXPECT_EQ(a.GetCustomPropertiesHash(), 0u);
}

TEST(LightmapIndex, StoredValuesAndTheirMeaning)
{
    // 255 is stored for no lightmap, and -1 and 255 both ask for it without an error. 256 and -2
    // are stored as 255 too, but logged. 254 counts as an index without being lightmapped, while 0
    // is both.
    struct Case
    {
        int given;
        int stored;
        bool error;
        bool lightmapped;
        bool hasIndex;
    } cases[] = {
        {-1, 255, false, false, false}, {254, 254, false, false, true}, {255, 255, false, false, false},
        {0, 0, false, true, true},      {256, 255, true, false, false}, {-2, 255, true, false, false},
    };
    for (const Case& c : cases)
    {
        TestRenderer renderer(kBox);
        LogCapture log;
        renderer.SetLightmapIndex(c.given);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored) << c.given;
        EXPECT_EQ(log.Count("Lightmap index must be less than 256"), c.error ? 1 : 0) << c.given;
        EXPECT_EQ(renderer.IsLightmapped(), c.lightmapped) << c.given;
        EXPECT_EQ(renderer.HasLightmapIndex(), c.hasIndex) << c.given;
        // The integer getter turns the stored 255 back into -1; other stored values come out
        // unchanged.
        EXPECT_EQ(renderer.GetLightmapIndexInt(), c.stored == 255 ? -1 : c.stored) << c.given;
    }
}
