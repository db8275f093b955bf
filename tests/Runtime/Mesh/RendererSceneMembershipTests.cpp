// Renderers in the renderer scene: joining through the update list, leaving at once, the visibility
// messages and events, change marks and the lazily refreshed boxes (non-uniform scale included), subset
// lists, "OnWillRenderObject"; LOD groups claiming renderers and choosing levels per camera; and mesh
// intermediate renderers.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Culling/SceneCulling.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// Drives renderers and LOD groups through the process-wide renderer scene and checks what each
// step leaves in its nodes. A renderer that is switched on waits in a static update list, so the
// tests walk that list before they use a scene handle. The handle then indexes the renderer's node
// and box, and it can change when another node is removed. Moving a transform marks the box, which
// is recomputed later. LOD groups register with a manager of their own and write their index and
// level mask into the nodes. The fixture records what it creates by instance ID and destroys it
// after each test.
void CountEvent(void* userData, Object*, int kind) { static_cast<std::vector<int>*>(userData)->push_back(kind); }

// Compares each component by absolute difference. A NaN in either vector makes the result false,
// so a broken box cannot pass.
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

class RendererSceneMembershipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroyed before being created so that no node or group of an earlier test survives.
        // TearDown removes the scene but leaves the LOD manager, which is replaced here.
        RendererScene::Destroy();
        RendererScene::Create();
        LODGroupManager::Destroy();
        LODGroupManager::Create();
        m_Mesh = NewTestMesh(4); // positions (i, 0, i % 2): bounds centre (1.5, 0, 0.5), extents (1.5, 0, 0.5)
        m_Made.push_back(m_Mesh->GetInstanceID());
        Renderer::ProcessUpdateList(); // nothing left queued from earlier tests
    }
    void TearDown() override
    {
        // Newest first, so the mesh, recorded first, goes last. The lookup by ID skips objects
        // that a test has already destroyed, where a stored pointer would dangle.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        m_Made.clear();
        // The list is static and outlives the scene, so it is emptied while there is still a scene
        // to work on.
        Renderer::ProcessUpdateList();
        RendererScene::Destroy();
    }

    // Borrowed pointers to one renderer and its neighbours on the same game object. The fixture
    // destroys the game object, and a test that destroys the renderer itself must not call through
    // this pointer afterwards.
    struct Made
    {
        GameObject* gameObject;
        MeshRenderer* renderer;
        VisibilityListener* listener;
        Transform& transform() { return gameObject->GetTransform(); }
    };

    // An active, named game object with a Transform, deleted after the test.
    GameObject* MakeObject(const char* name)
    {
        auto* go = NewTestObject<GameObject>(GameObject::kClassID);
        m_Made.push_back(go->GetInstanceID());
        go->SetName(name);
        // The object is made active before it gets its components, so a renderer added to it is
        // queued straight away.
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        AddTo<Transform>(*go);
        return go;
    }
    // The class created is chosen by T::kClassID, which is what makes the static_cast to T hold.
    template <class T>
    static T* AddTo(GameObject& go)
    {
        std::string error;
        return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
    }

    // An active game object at the position with a mesh filter, a mesh renderer and a listener.
    Made MakeRenderer(const Vector3f& position = Vector3f(0, 0, 0), const char* name = "Crate")
    {
        GameObject* go = MakeObject(name);
        go->GetTransform().SetPosition(position);
        AddTo<MeshFilter>(*go)->SetSharedMesh(PPtr<Mesh>(m_Mesh));
        auto* listener = AddTo<VisibilityListener>(*go);
        // The renderer is added last, when the position, the mesh and the listener are already in
        // place.
        return Made{go, AddTo<MeshRenderer>(*go), listener};
    }

    // One camera saw these renderers this frame.
    static void SeeRenderers(std::initializer_list<const Renderer*> renderers)
    {
        // The output below points into this vector, so it has to live until NotifyVisible returns.
        // The renderers passed in must already have a scene node, since their handles are the
        // indices.
        std::vector<int32_t> indices;
        for (const Renderer* r : renderers)
            indices.push_back(r->GetSceneHandle());
        CullingOutput outputs[kCullingInputCount];
        outputs[kDynamicRenderers].visible = indices.data();
        outputs[kDynamicRenderers].count = int32_t(indices.size());
        GetRendererScene().NotifyVisible(outputs);
    }

    Mesh* m_Mesh = nullptr;
    // Instance IDs in order of creation, the shared mesh first. A test adds whatever it creates
    // outside the helpers.
    std::vector<int32_t> m_Made;
};
} // namespace

TEST_F(RendererSceneMembershipTest, EnablingQueuesTheRendererUntilTheUpdateList)
{
    Made made = MakeRenderer(Vector3f(10, 0, 0));
    // Having no handle yet is the normal state between being enabled and the next walk, so code
    // that runs in between must check for the invalid handle.
    EXPECT_EQ(made.renderer->GetSceneHandle(), kInvalidSceneHandle) << "no node before the update list is walked";
    EXPECT_TRUE(made.renderer->IsInUpdateList());
    Renderer::ProcessUpdateList();
    ASSERT_NE(made.renderer->GetSceneHandle(), kInvalidSceneHandle);
    EXPECT_FALSE(made.renderer->IsInUpdateList());
    const AABB& box = GetRendererScene().GetBoundingBox(made.renderer->GetSceneHandle());
    // Mesh centre (1.5, 0, 0.5) plus position (10, 0, 0); the extents are unchanged by a move.
    EXPECT_TRUE(Near(box.m_Center, Vector3f(11.5f, 0, 0.5f))) << "the mesh's bounds at the position";
    EXPECT_TRUE(Near(box.m_Extent, Vector3f(1.5f, 0, 0.5f)));

    // Disabled and enabled again before the walk: no node is made, nothing is removed.
    Made other = MakeRenderer();
    other.renderer->SetEnabled(false);
    EXPECT_TRUE(other.renderer->IsInUpdateList()) << "it stays queued; the walk decides";
    other.renderer->SetEnabled(true);
    // The last state before the walk is disabled, and that is what counts. The single node found
    // below belongs to the first renderer.
    other.renderer->SetEnabled(false);
    Renderer::ProcessUpdateList();
    EXPECT_EQ(other.renderer->GetSceneHandle(), kInvalidSceneHandle);
    EXPECT_EQ(GetRendererScene().GetNodeCount(), 1);
}

TEST_F(RendererSceneMembershipTest, DisablingLeavesAtOnceWithItsMessages)
{
    Made seen = MakeRenderer();
    Made unseen = MakeRenderer();
    Renderer::ProcessUpdateList();
    std::vector<int> seenEvents, unseenEvents;
    // The callbacks are added after the walk, so the lists start empty and hold just what the
    // steps below cause.
    seen.renderer->AddEventCallback(&CountEvent, &seenEvents);
    unseen.renderer->AddEventCallback(&CountEvent, &unseenEvents);

    GetRendererScene().NotifyInvisible();
    // One renderer is reported and the other is not, which gives the two a different history
    // before both are disabled.
    SeeRenderers({seen.renderer});
    EXPECT_EQ(seen.listener->becameVisible, 1);
    EXPECT_TRUE(seen.renderer->IsVisibleInScene());
    EXPECT_EQ(seenEvents, (std::vector<int>{0}));

    seen.renderer->SetEnabled(false);
    EXPECT_EQ(seen.renderer->GetSceneHandle(), kInvalidSceneHandle) << "removed at once";
    EXPECT_EQ(seen.listener->becameInvisible, 1);
    EXPECT_EQ(seenEvents, (std::vector<int>{0, 1, 1})) << "kind 1 from becoming invisible and from leaving";
    // Nodes are kept dense, so a removal can give a remaining renderer another handle. The handle
    // is therefore read afresh here; one saved earlier might name another node or none.
    EXPECT_EQ(GetRendererScene().GetNode(unseen.renderer->GetSceneHandle()).renderer, unseen.renderer)
        << "the other renderer moved into the freed slot and knows it";

    unseen.renderer->SetEnabled(false);
    // It was never seen, so there is no change of visibility to report. Its one event comes from
    // leaving the scene, against two for the renderer that was visible.
    EXPECT_EQ(unseen.listener->becameInvisible, 0);
    EXPECT_EQ(unseenEvents, (std::vector<int>{1}));
    EXPECT_EQ(GetRendererScene().GetNodeCount(), 0);
    // The callbacks hold the addresses of vectors on this stack frame. Left registered, they would
    // write to dead memory when TearDown destroys the renderers.
    seen.renderer->RemoveEventCallback(&CountEvent, &seenEvents);
    unseen.renderer->RemoveEventCallback(&CountEvent, &unseenEvents);

    // Back on: queued again.
    seen.renderer->SetEnabled(true);
    Renderer::ProcessUpdateList();
    EXPECT_NE(seen.renderer->GetSceneHandle(), kInvalidSceneHandle);

    // Deactivating the game object takes it out of the scene and the list.
    seen.gameObject->Deactivate(kNormalDeactivate);
    EXPECT_EQ(seen.renderer->GetSceneHandle(), kInvalidSceneHandle);
    EXPECT_FALSE(seen.renderer->IsInUpdateList());
}

TEST_F(RendererSceneMembershipTest, TransformChangesQueueTheNodeOnceAndBoxesFollowTheLastOne)
{
    Made made = MakeRenderer();
    Renderer::ProcessUpdateList();
    RendererScene& scene = GetRendererScene();
    made.transform().SetPosition(Vector3f(5, 0, 0));
    made.transform().SetPosition(Vector3f(7, 1, 0));
    // Two moves make one entry, because a node that is already marked is not queued again.
    EXPECT_EQ(scene.GetDirtyCount(), 1u);
    EXPECT_TRUE(Near(scene.GetBoundingBox(made.renderer->GetSceneHandle()).m_Center, Vector3f(1.5f, 0, 0.5f)))
        << "not recomputed on the change";
    // A box read from the scene after a move is stale until this runs. It uses the last position:
    // (1.5, 0, 0.5) + (7, 1, 0) = (8.5, 1, 0.5).
    scene.ApplyDirtyBounds();
    EXPECT_TRUE(Near(scene.GetBoundingBox(made.renderer->GetSceneHandle()).m_Center, Vector3f(8.5f, 1, 0.5f)));
    EXPECT_EQ(scene.GetDirtyCount(), 0u);

    // The layer follows the game object.
    made.gameObject->SetLayer(9);
    // Unlike the box, the layer is written to the node at once, with no walk or refresh in
    // between.
    EXPECT_EQ(scene.GetNode(made.renderer->GetSceneHandle()).layer, 9u);
}

TEST_F(RendererSceneMembershipTest, NonUniformScaleKeepsTheScaleOutOfTheDrawMatrix)
{
    Made made = MakeRenderer(Vector3f(1, 2, 3));
    made.transform().SetLocalScale(Vector3f(2, 1, 3));
    Renderer::ProcessUpdateList();
    const AABB& world = made.renderer->GetWorldAABB();
    // Mesh bounds (1.5, 0, 0.5) +- (1.5, 0, 0.5), scaled by (2, 1, 3), then moved by (1, 2, 3).
    EXPECT_TRUE(Near(world.m_Center, Vector3f(4, 2, 4.5f)));
    EXPECT_TRUE(Near(world.m_Extent, Vector3f(3, 0, 1.5f)));
    const TransformInfo& info = made.renderer->GetTransformInfo();
    // With unequal scales the matrix keeps a unit x axis and the position, and the scale moves
    // into the local box: 1.5 x 2 = 3 and 0.5 x 3 = 1.5. invScale is then 1, since no scale is
    // left in the matrix.
    EXPECT_TRUE(Near(info.worldMatrix.GetAxisX(), Vector3f(1, 0, 0))) << "the draw matrix has no scale";
    EXPECT_TRUE(Near(info.worldMatrix.GetPosition(), Vector3f(1, 2, 3)));
    EXPECT_TRUE(Near(info.localAABB.m_Extent, Vector3f(3, 0, 1.5f))) << "the local box is the scaled box";
    EXPECT_FLOAT_EQ(info.invScale, 1.0f);
    EXPECT_NE(info.transformType & 2u, 0u);

    made.transform().SetLocalScale(Vector3f(2, 2, 2));
    // The returned box is ignored. The call brings the transform info up to date after the new
    // scale, before invScale is read as 1 / 2.
    made.renderer->GetWorldAABB();
    EXPECT_FLOAT_EQ(made.renderer->GetTransformInfo().invScale, 0.5f) << "uniform scale 2";
}

TEST_F(RendererSceneMembershipTest, SubsetsFollowTheMaterialCount)
{
    Made made = MakeRenderer();
    MeshRenderer& r = *made.renderer;
    r.SetMaterialCount(3);
    // Three materials accept indices 0 to 2. The call with 5 stores nothing, yet it still creates
    // the list, filled with each entry's own index.
    r.SetSubsetIndex(5, 9);
    EXPECT_EQ(r.GetSubsetIndices(), (std::vector<uint32_t>{0, 1, 2})) << "index 5 ignored, list made";
    r.SetSubsetIndex(1, 7);
    EXPECT_EQ(r.GetSubsetIndex(1), 7);
    r.SetMaterialCount(1);
    EXPECT_EQ(r.GetSubsetIndices(), (std::vector<uint32_t>{0}));
    // Growing fills new entries with their own index, so the 7 set before the list shrank does not
    // come back.
    r.SetMaterialCount(3);
    EXPECT_EQ(r.GetSubsetIndices(), (std::vector<uint32_t>{0, 1, 2}));
    r.ClearSubsetIndices();
    EXPECT_EQ(r.GetSubsetIndex(2), 2) << "without a list, subset i for material i";

    Material* shared = NewTestObject<Material>(Material::kClassID);
    m_Made.push_back(shared->GetInstanceID());
    r.SetMaterialCount(1);
    r.SetMaterial(PPtr<Material>(shared), 0);
    // Asking for index 2 of a one-entry list grows it to three. Slot 1 is filled with an empty
    // reference and slot 0 keeps the shared material.
    r.GetInstantiatedMaterial(2, true);
    EXPECT_EQ(r.GetMaterialCount(), 3) << "the list grows to reach the index";
    EXPECT_EQ(r.GetMaterial(1).GetInstanceID(), 0);
    EXPECT_EQ(r.GetMaterial(0).Get(), shared);
    // Instances that the renderer made for itself are recorded too, so that TearDown destroys
    // them; the shared material is already in the list.
    for (int i = 0; i < r.GetMaterialCount(); ++i)
        if (r.IsOwnInstance(i))
            m_Made.push_back(r.GetMaterial(i).GetInstanceID());
}

TEST_F(RendererSceneMembershipTest, WillRenderObjectGoesToRenderersThatAskForIt)
{
    Made asking = MakeRenderer();
    Made quiet = MakeRenderer();
    // The game object works out which messages its components want when told to, so the flag comes
    // first and UpdateWantedNotifications second. Both precede the walk, so the new node already
    // carries the answer.
    asking.listener->wantsWillRenderObject = true;
    asking.gameObject->UpdateWantedNotifications();
    Renderer::ProcessUpdateList();
    RendererScene& scene = GetRendererScene();
    EXPECT_TRUE(scene.GetNode(asking.renderer->GetSceneHandle()).needsWillRenderObject);
    EXPECT_FALSE(scene.GetNode(quiet.renderer->GetSceneHandle()).needsWillRenderObject);

    BaseRenderer* renderers[2] = {asking.renderer, quiet.renderer};
    // No filtering happens here: the quiet renderer gets the message as well. The flag in the node
    // tells which renderers should be put in the array in the first place.
    SendWillRenderObject(renderers, 2);
    EXPECT_EQ(asking.listener->willRenderObject, 1);
    EXPECT_EQ(quiet.listener->willRenderObject, 1) << "the message goes to whoever the camera remembered";
    // Sending the messages must not leave the scene closed to adding and removing renderers.
    EXPECT_FALSE(scene.IsPreventingAddRemove());
}

TEST_F(RendererSceneMembershipTest, LODGroupsClaimRenderersAndRenumberOnRemoval)
{
    Made near = MakeRenderer(Vector3f(0, 0, 0), "Near");
    Made far = MakeRenderer(Vector3f(0, 0, 0), "Far");
    Renderer::ProcessUpdateList();
    RendererScene& scene = GetRendererScene();

    // Builds a registered group from lists of renderers, one list per level. The heights halve
    // from 0.6, so two levels get 0.6 and 0.3.
    auto makeGroup = [&](const char* name, std::vector<std::vector<Renderer*>> levels)
    {
        auto* group = AddTo<LODGroup>(*MakeObject(name));
        EXPECT_EQ(group->GetLODs().size(), 3u) << "a group added to an object starts with three empty levels";
        group->GetLODs().clear();
        float height = 0.6f;
        for (const auto& level : levels)
        {
            LOD lod;
            lod.screenRelativeHeight = height;
            height /= 2;
            for (Renderer* r : level)
                lod.renderers.push_back(LODRenderer{PPtr<Renderer>(r)});
            group->GetLODs().push_back(lod);
        }
        // Filling the levels changes the component alone. Waking it again hands them to the
        // manager and claims the renderers.
        group->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return group;
    };
    LODGroup* first = makeGroup("First", {{near.renderer}, {far.renderer, near.renderer}});
    // The first group gets index 1 because entry 0 belongs to no group. That is also why two
    // groups give an entry count of 3 further down.
    ASSERT_EQ(first->GetLODGroupIndex(), 1);
    const SceneNode& nearNode = scene.GetNode(near.renderer->GetSceneHandle());
    EXPECT_EQ(nearNode.lodGroupIndex, 1);
    // Bit i stands for level i: levels 0 and 1 make 0b11, while the far renderer, in level 1
    // alone, has 0b10.
    EXPECT_EQ(nearNode.lodIndexMask, 0b11u) << "listed in both levels";
    EXPECT_EQ(scene.GetNode(far.renderer->GetSceneHandle()).lodIndexMask, 0b10u);

    LogCapture log;
    // A refused claim does not stop the registration. This group still takes index 2, so the next
    // one gets 3 although it has no levels.
    LODGroup* second = makeGroup("Second", {{near.renderer}});
    EXPECT_EQ(log.Count("Renderer 'Near' is registered with more than one LODGroup ('Second' and 'First')."), 1);
    EXPECT_EQ(near.renderer->GetLODGroup(), first) << "the first group keeps it";
    LODGroup* third = makeGroup("Third", {});
    ASSERT_EQ(third->GetLODGroupIndex(), 3);

    // Removing the group at index 2 moves the one at index 3 into it.
    second->Deactivate(kNormalDeactivate);
    EXPECT_EQ(second->GetLODGroupIndex(), LODGroup::kNotRegistered);
    EXPECT_EQ(third->GetLODGroupIndex(), 2);
    EXPECT_EQ(GetLODGroupManager().GetEntryCount(), 3u);

    // Renumbering the first group rewrites its renderers' nodes.
    first->Deactivate(kNormalDeactivate);
    // The second group is no longer registered, so nobody else claims the renderer and its mask
    // becomes 0. The third group moves from 2 into the freed index 1.
    EXPECT_EQ(scene.GetNode(near.renderer->GetSceneHandle()).lodIndexMask, 0u);
    EXPECT_EQ(near.renderer->GetLODGroup(), nullptr);
    EXPECT_EQ(third->GetLODGroupIndex(), 1);

    // A renderer entering the scene later takes its group's index and mask.
    first->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Switching off removes the node, and with it the mask; switching on queues the renderer for a
    // new one. The index is compared with the group's own value because the third group now holds
    // index 1.
    far.renderer->SetEnabled(false);
    far.renderer->SetEnabled(true);
    Renderer::ProcessUpdateList();
    const SceneNode& farNode = scene.GetNode(far.renderer->GetSceneHandle());
    EXPECT_EQ(farNode.lodGroupIndex, first->GetLODGroupIndex());
    EXPECT_EQ(farNode.lodIndexMask, 0b10u);
}

TEST_F(RendererSceneMembershipTest, LODLevelsChosenPerCamera)
{
    GameObject* go = MakeObject("Group");
    auto* group = AddTo<LODGroup>(*go);
    // The group has no renderers. Masks are worked out per group, so the levels and their heights
    // are enough.
    group->GetLODs().clear();
    for (float h : {0.6f, 0.3f})
    {
        LOD lod;
        lod.screenRelativeHeight = h;
        group->GetLODs().push_back(lod);
    }
    group->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    LODGroupManager& manager = GetLODGroupManager();
    const int index = group->GetLODGroupIndex();
    GrowableArray<uint8_t> masks;
    GrowableArray<float> fades;
    LODParameters camera;
    camera.fieldOfView = 60.0f;

    // Level 0 is shown while 2 tan(30 deg) d < 1 / 0.6: up to d = 1.4434; level 1 up to twice that.
    const float limit0 = 1.0f / 0.6f / (2.0f * std::tan(float(M_PI) / 6.0f));
    // The first four cases stand just inside and just beyond each limit. The last two stand at
    // 0.5, well within level 0, so the maximum decides: 1 rules out level 0, and 2 rules out both
    // levels.
    struct Case
    {
        float distance;
        int maximumLOD;
        uint8_t mask;
    } cases[] = {
        {limit0 - 0.01f, 0, 0b01}, {limit0 + 0.01f, 0, 0b10}, {2 * limit0 - 0.01f, 0, 0b10},
        {2 * limit0 + 0.01f, 0, 0}, {0.5f, 1, 0b10},          {0.5f, 2, 0},
    };
    for (const Case& c : cases)
    {
        manager.SetMaximumLOD(c.maximumLOD);
        camera.cameraPosition = Vector3f(0, 0, c.distance);
        manager.CalculateLODMasks(camera, masks, fades);
        // The manager sizes the array to one mask per entry, including entry 0, which never shows
        // a level.
        ASSERT_EQ(masks.size(), manager.GetEntryCount());
        EXPECT_EQ(masks[0], 0);
        EXPECT_EQ(masks[uint64_t(index)], c.mask) << "distance " << c.distance << " maximum " << c.maximumLOD;
        if (c.mask != 0) {
            EXPECT_FLOAT_EQ(fades[uint64_t(index)], 1.0f) << "no transition band";
        }
    }
    // The last case left the maximum at 2, which would hide both levels in the checks that follow.
    manager.SetMaximumLOD(0);

    // A transition band: near the end of level 0 both levels are shown with a partial fade.
    group->SetScreenRelativeTransitionHeight(0.1f);
    // The new height reaches the manager when the group wakes again. The index is read anew below
    // instead of being assumed unchanged.
    group->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The band reaches from 1 / 0.6 back by 1 / (0.6 - 0.1) - 1 / 0.6 = 0.3333, so it starts at
    // 1.3333.
    const float fadeDistance = 1.0f / 0.5f - 1.0f / 0.6f;
    camera.cameraPosition = Vector3f(0, 0, limit0 - 0.1f);
    manager.CalculateLODMasks(camera, masks, fades);
    const int banded = group->GetLODGroupIndex();
    EXPECT_EQ(masks[uint64_t(banded)], 0b11);
    // q = 1.1547 x 1.3434 = 1.5512 lies inside the band. The fade is (1.6667 - 1.5512) / 0.3333,
    // about 0.346, and falls to 0 at the end of the level.
    const float q = 2.0f * std::tan(float(M_PI) / 6.0f) * (limit0 - 0.1f);
    EXPECT_NEAR(fades[uint64_t(banded)], (1.0f / 0.6f - q) / fadeDistance, 1e-4f);

    // Orthographic: the view height alone picks the level.
    camera.isOrthographic = true;
    camera.orthoSize = 0.75f; // f = 1.5: within level 0 (1 / 0.6), inside the band of width 1 / 0.5 - 1 / 0.6
    manager.CalculateLODMasks(camera, masks, fades);
    EXPECT_EQ(masks[uint64_t(banded)], 0b11);
    // (1.6667 - 1.5) / 0.3333 = 0.5, halfway through the band.
    EXPECT_NEAR(fades[uint64_t(banded)], (1.0f / 0.6f - 1.5f) / fadeDistance, 1e-4f);
    // f = 0.4 lies well before the band at 1.3333, so level 0 is shown alone. The camera has not
    // moved, though its distance would fall in the band under perspective.
    camera.orthoSize = 0.2f;
    manager.CalculateLODMasks(camera, masks, fades);
    EXPECT_EQ(masks[uint64_t(banded)], 0b01);
    EXPECT_FLOAT_EQ(fades[uint64_t(banded)], 1.0f);

    // Scaling the group's object rescales the distances; moving it only moves the reference point.
    group->SetScreenRelativeTransitionHeight(0.0f);
    group->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const int moved = group->GetLODGroupIndex();
    // The manager's entry follows the transform by itself; the group is not woken again after the
    // move or the scale.
    go->GetTransform().SetPosition(Vector3f(5, 0, 0));
    EXPECT_TRUE(Near(manager.GetEntry(moved).worldReferencePoint, Vector3f(5, 0, 0)));
    EXPECT_FLOAT_EQ(manager.GetEntry(moved).distances[0], 1.0f / 0.6f);
    go->GetTransform().SetLocalScale(Vector3f(1, 3, 2));
    // The largest of the three scale factors counts: 3 / 0.6 = 5.
    EXPECT_FLOAT_EQ(manager.GetEntry(moved).distances[0], 3.0f / 0.6f);
}

TEST_F(RendererSceneMembershipTest, MeshIntermediateRenderers)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 0, -10));
    // A null list at the end puts the renderer in the scene's own list. The layer 40 passed here
    // comes out as 0, and submesh 7 falls back to 0.
    MeshIntermediateRenderer* sceneWide =
        AddMeshIntermediateRenderer(matrix, m_Mesh, PPtr<Material>(), 40, true, false, 7, nullptr);
    ASSERT_NE(sceneWide, nullptr);
    EXPECT_EQ(sceneWide->GetLayer(), 0);
    EXPECT_EQ(sceneWide->GetSubsetIndex(0), 0) << "submesh 7 does not exist";
    EXPECT_TRUE(Near(sceneWide->GetTransformInfo().worldAABB.m_Center, Vector3f(1.5f, 0, -9.5f)));
    RendererScene& scene = GetRendererScene();
    EXPECT_EQ(scene.GetIntermediateRenderers().GetRendererCount(), 1u);

    IntermediateRenderers cameraList;
    // With no mesh to take bounds from, the caller supplies the box. The last argument puts the
    // renderer in that camera's list.
    MeshIntermediateRenderer* own = AddMeshIntermediateRendererWithDistanceSortingOrder(
        matrix, nullptr, 12, AABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), PPtr<Material>(), 4, false, false, 0,
        &cameraList);
    EXPECT_EQ(cameraList.GetRendererCount(), 1u);
    EXPECT_EQ(own->GetDistanceSortingOrder(), 12);
    EXPECT_EQ(own->GetMesh(), nullptr);
    EXPECT_EQ(scene.GetIntermediateRenderers().GetRendererCount(), 1u) << "the camera's list only";
    EXPECT_EQ(GetLiveIntermediateRendererCount(), 2);

    // The mesh goes away before drawing: the renderer forgets it.
    DestroyObjectImmediate(m_Mesh, true);
    EXPECT_EQ(sceneWide->GetMesh(), nullptr);

    // Clearing a list destroys its renderers, so both pointers above are dead after the next two
    // calls. Each list has to be cleared for the live count to reach 0.
    cameraList.Clear(0);
    scene.ClearIntermediateRenderers();
    EXPECT_EQ(GetLiveIntermediateRendererCount(), 0);
    EXPECT_EQ(scene.GetIntermediateRenderers().GetRendererCount(), 0u);
}

TEST_F(RendererSceneMembershipTest, StaticBatchRendererWithoutItsRootIsPlacedByTheIdentityTransform)
{
    // A static batch draws submesh boxes: one submesh over all four vertices has the mesh's box.
    ASSERT_TRUE(m_Mesh->SetIndices(0, {0, 1, 2, 1, 3, 2}, kMeshTopologyTriangles));
    Made made = MakeRenderer(Vector3f(10, 20, 30));
    made.renderer->SetMaterialCount(1);
    // Setting a subset index makes the renderer a batch part, whose vertices are already in the
    // batch's space. Its own position (10, 20, 30) must not be added again, so the centre stays at
    // the mesh's.
    made.renderer->SetSubsetIndex(0, 0); // part of a static batch whose root is not set
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(Near(made.renderer->GetWorldAABB().m_Center, Vector3f(1.5f, 0, 0.5f)))
        << "the geometry already sits where the batch put it";
    // The process's identity transform, made for a batch part with no root; gone with the test.
    if (Transform* identity = made.renderer->GetTransform())
        m_Made.push_back(identity->GetGameObjectPtr()->GetInstanceID());

    made.renderer->SetStaticBatchRoot(PPtr<Transform>(&made.transform()));
    // Setting a root moves no transform, so the test reports the change itself before it reads the
    // box again: (1.5, 0, 0.5) + (10, 20, 30).
    made.renderer->TransformChanged();
    EXPECT_TRUE(Near(made.renderer->GetWorldAABB().m_Center, Vector3f(11.5f, 20, 30.5f)));
}

TEST_F(RendererSceneMembershipTest, StoredFormByteByByte)
{
    // Written by hand: the owner reference (none), the flags, lightmap index 3 and its tiling, two materials
    // (17 and none), subsets 5 and 6, no batch root, light probes on (3 bytes of alignment), no anchor, the
    // default sorting layer and order -2 (2 bytes of alignment).
    auto u32 = [](std::vector<uint8_t>& out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto f32 = [&](std::vector<uint8_t>& out, float f)
    {
        uint32_t v;
        // Copies the bits of the float; reading it through a uint32_t pointer would break the
        // aliasing rules.
        std::memcpy(&v, &f, 4);
        u32(out, v);
    };
    std::vector<uint8_t> bytes;
    u32(bytes, 0);
    u32(bytes, 0);
    // Enabled, shadows not cast, shadows received, then the lightmap index in a single byte.
    bytes.insert(bytes.end(), {1, 0, 1, 3});
    for (float f : {2.0f, 3.0f, 0.5f, 0.25f})
        f32(bytes, f);
    // A count of 2 and two references of 8 bytes, (17, 0) and (0, 0); a count of 2 and the subsets
    // 5 and 6; then the empty batch root.
    for (uint32_t v : {2u, 17u, 0u, 0u, 0u, 2u, 5u, 6u, 0u, 0u})
        u32(bytes, v);
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    for (uint32_t v : {0u, 0u, 0u})
        u32(bytes, v);
    bytes.insert(bytes.end(), {0xfe, 0xff, 0, 0});
    // 8 owner + 4 flags + 16 tiling + 40 lists and root + 4 probes + 12 anchor and layer + 4 order
    // = 88.
    ASSERT_EQ(bytes.size(), 88u);

    auto* renderer = NewTestObject<MeshRenderer>(MeshRenderer::kClassID);
    m_Made.push_back(renderer->GetInstanceID());
    ReadObjectBytes(*renderer, bytes);
    EXPECT_TRUE(renderer->GetEnabled());
    EXPECT_FALSE(renderer->GetCastShadows());
    EXPECT_TRUE(renderer->GetReceiveShadows());
    EXPECT_EQ(renderer->GetLightmapIndexInt(), 3);
    EXPECT_EQ(renderer->GetLightmapTilingOffset(), Vector4f(2.0f, 3.0f, 0.5f, 0.25f));
    ASSERT_EQ(renderer->GetMaterialCount(), 2);
    // The ID is compared, not the material, so nothing has to exist under 17.
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), 17);
    EXPECT_EQ(renderer->GetSubsetIndex(1), 6);
    EXPECT_TRUE(renderer->GetUseLightProbes());
    EXPECT_EQ(renderer->GetSortingOrder(), -2);
    renderer->AwakeAfterLoad(kDidLoadFromDisk);
    // -2 as 16 bits is 0xfffe; shifted into the high half it leaves the low half for the layer
    // index.
    EXPECT_EQ(uint32_t(renderer->GetLayeringData()), 0xfffe0000u) << "order in the high half, layer index 0";
    // Written after waking, so this also shows that waking the renderer leaves its stored data
    // unchanged.
    EXPECT_EQ(WriteObjectBytes(*renderer), bytes);
}

TEST_F(RendererSceneMembershipTest, ARendererDestroyedWithoutLeavingTheSceneTakesItsNodeWithIt)
{
    Made a = MakeRenderer();
    Made b = MakeRenderer();
    Made c = MakeRenderer();
    Renderer::ProcessUpdateList();
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetNodeCount(), 3);
    // Taken off its game object without being deactivated, then destroyed.
    auto destroy = [](Made& made)
    {
        made.gameObject->RemoveComponentAtIndex(made.gameObject->GetComponentIndex(made.renderer));
        DeleteObject(made.renderer);
    };
    destroy(a);
    ASSERT_EQ(scene.GetNodeCount(), 2);
    // The remaining nodes have closed up into slots 0 and 1, so these two checks cover the whole
    // scene.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(scene.GetNode(i).renderer, static_cast<BaseRenderer*>(a.renderer));

    // Destroyed while a camera renders: the node is emptied now and goes after the render.
    scene.SetPreventAddRemoveRenderer(true);
    // Read before the renderer is destroyed, because afterwards there is nothing left to ask. The
    // handle stays good while removal is held back, since no node moves.
    const SceneHandle handle = b.renderer->GetSceneHandle();
    destroy(b);
    EXPECT_EQ(scene.GetNode(handle).renderer, nullptr);
    CullingOutput nothingSeen[kCullingInputCount];
    scene.NotifyVisible(nothingSeen); // walks the emptied node without calling it
    scene.SetPreventAddRemoveRenderer(false);
    // Runs after the block is lifted. The emptied node goes now, and the last renderer ends up in
    // slot 0 and is told its new handle.
    scene.ApplyPendingRemovals();
    ASSERT_EQ(scene.GetNodeCount(), 1);
    EXPECT_EQ(scene.GetNode(0).renderer, static_cast<BaseRenderer*>(c.renderer));
    EXPECT_EQ(c.renderer->GetSceneHandle(), 0);
}
