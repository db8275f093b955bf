// Cameras culling through the installed camera services: which intermediate renderers each camera sees and
// when they are gone; the scene object cache's ages. Objects and positions are chosen so that what is in
// view follows from the frustum by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/CameraServices/CameraServicesProvider.h"
#include "Runtime/Camera/CameraCullContributors.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SceneObjectCache.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
class CameraSceneTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        InstallCameraServicesProvider();
    }

    static Matrix4x4f At(const Vector3f& position)
    {
        Matrix4x4f m;
        m.SetTranslate(position);
        return m;
    }

    static std::vector<const BaseRenderer*> Seen(const CullResults& results)
    {
        std::vector<const BaseRenderer*> seen;
        for (const VisibleNode& node : results.visibleNodes)
            seen.push_back(node.renderer);
        std::sort(seen.begin(), seen.end());
        return seen;
    }
};

// Two cameras at z = -10 look along +z at the origin (60 degrees, near 0.3, far 1000): a point at the origin
// is in view of both, one at z = -50 is behind them.
TEST_F(CameraSceneTest, IntermediateRenderersLiveForTheirCameraOrForTheFrame)
{
    Camera* first = MakeCamera(Vector3f(0, 0, -10));
    Camera* second = MakeCamera(Vector3f(0, 0, -10));
    const int liveBefore = GetLiveIntermediateRendererCount();

    MeshIntermediateRenderer* own = AddMeshIntermediateRenderer(At(Vector3f(0, 0, 0)), nullptr, PPtr<Material>(), 3,
                                                                true, true, 0, &first->GetIntermediateRenderers());
    MeshIntermediateRenderer* shared =
        AddMeshIntermediateRenderer(At(Vector3f(1, 0, 0)), nullptr, PPtr<Material>(), 3, true, true, 0, nullptr);
    MeshIntermediateRenderer* behind =
        AddMeshIntermediateRenderer(At(Vector3f(0, 0, -50)), nullptr, PPtr<Material>(), 3, true, true, 0, nullptr);
    // Layer 40 is stored as 0, so the culling mask without layer 0 hides it from the second camera.
    MeshIntermediateRenderer* masked =
        AddMeshIntermediateRenderer(At(Vector3f(-1, 0, 0)), nullptr, PPtr<Material>(), 40, true, true, 0, nullptr);
    EXPECT_EQ(GetLiveIntermediateRendererCount(), liveBefore + 4);
    (void)behind;

    CullResults firstResults;
    first->Cull(firstResults);
    ASSERT_TRUE(firstResults.isValid);
    std::vector<const BaseRenderer*> expectedFirst = {own, shared, masked};
    std::sort(expectedFirst.begin(), expectedFirst.end());
    EXPECT_EQ(Seen(firstResults), expectedFirst);

    second->SetCullingMask(~1u);
    CullResults secondResults;
    second->Cull(secondResults);
    EXPECT_EQ(Seen(secondResults), std::vector<const BaseRenderer*>{shared}) << "the renderer of layer 40 is on layer 0";
    second->SetCullingMask(~0u);
    CullResults secondAgain;
    second->Cull(secondAgain);
    std::vector<const BaseRenderer*> expectedSecond = {shared, masked};
    std::sort(expectedSecond.begin(), expectedSecond.end());
    EXPECT_EQ(Seen(secondAgain), expectedSecond);

    // The first camera's render takes its own renderer with it; the scene's stay for the rest of the frame.
    first->Render(firstResults, 2);
    EXPECT_EQ(first->GetIntermediateRenderers().GetRendererCount(), 0u);
    EXPECT_EQ(GetLiveIntermediateRendererCount(), liveBefore + 3);
    CullResults again;
    first->Cull(again);
    EXPECT_EQ(Seen(again), expectedSecond);

    // The end of the frame's rendering empties the scene's list.
    RendererSceneEndFrame();
    EXPECT_EQ(GetRendererScene().GetIntermediateRenderers().GetRendererCount(), 0u);
    EXPECT_EQ(GetLiveIntermediateRendererCount(), liveBefore);
}

// A camera that cannot render (a zero-height viewport) still drops what was added for its render.
TEST_F(CameraSceneTest, ACameraThatCannotRenderDropsItsIntermediateRenderers)
{
    Camera* camera = MakeCamera(Vector3f(0, 0, -10));
    const int liveBefore = GetLiveIntermediateRendererCount();
    AddMeshIntermediateRenderer(At(Vector3f(0, 0, 0)), nullptr, PPtr<Material>(), 0, true, true, 0,
                                &camera->GetIntermediateRenderers());
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 0));
    CullResults results;
    camera->Cull(results);
    EXPECT_FALSE(results.isValid);
    camera->Render(results, 2);
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 0u);
    EXPECT_EQ(GetLiveIntermediateRendererCount(), liveBefore);
}

// What a module above the cameras registers for their cull. Before the scene cull: one renderer in view,
// into the list of the camera then current, with that camera's culling mask. In the cull: the nodes of a
// list of its own, one in view and one behind the camera.
struct ContributorRecord
{
    int beforeCalls = 0;
    int appendCalls = 0;
    uint32_t mask = 0;
    bool wasCurrent = false;
    IntermediateRenderers* nodes = nullptr;
    const BaseRenderer* added = nullptr;
};
ContributorRecord gContributed;

const CameraCullContributor kContributor = {
    [](Camera& camera, uint32_t cullingMask)
    {
        ++gContributed.beforeCalls;
        gContributed.mask = cullingMask;
        gContributed.wasCurrent = GetRenderManager().GetCurrentCameraID() == camera.GetInstanceID();
        Matrix4x4f at;
        at.SetTranslate(Vector3f(0, 1, 0));
        gContributed.added = AddMeshIntermediateRenderer(at, nullptr, PPtr<Material>(), 0, true, true, 0,
                                                         &camera.GetIntermediateRenderers());
    },
    [](std::vector<AABB>& bounds, std::vector<SceneNode>& nodes)
    {
        ++gContributed.appendCalls;
        const IntermediateRenderers& own = *gContributed.nodes;
        bounds.insert(bounds.end(), own.GetBoundingBoxes(), own.GetBoundingBoxes() + own.GetRendererCount());
        nodes.insert(nodes.end(), own.GetSceneNodes(), own.GetSceneNodes() + own.GetRendererCount());
    },
};

TEST_F(CameraSceneTest, RegisteredCullContributorsAddToEveryCamerasCull)
{
    gContributed = ContributorRecord{};
    IntermediateRenderers own;
    gContributed.nodes = &own;
    MeshIntermediateRenderer* inView =
        AddMeshIntermediateRenderer(At(Vector3f(2, 0, 0)), nullptr, PPtr<Material>(), 0, true, true, 0, &own);
    AddMeshIntermediateRenderer(At(Vector3f(0, 0, -50)), nullptr, PPtr<Material>(), 0, true, true, 0, &own);
    Camera* camera = MakeCamera(Vector3f(0, 0, -10));
    camera->SetCullingMask(0x00FFu);

    CullResults without;
    camera->Cull(without);
    EXPECT_TRUE(Seen(without).empty());
    EXPECT_EQ(gContributed.beforeCalls + gContributed.appendCalls, 0);

    RegisterCameraCullContributor(&kContributor);
    RegisterCameraCullContributor(&kContributor); // kept once
    EXPECT_TRUE(HasCameraCullContributors());
    CullResults with;
    camera->Cull(with);
    UnregisterCameraCullContributor(&kContributor);
    EXPECT_FALSE(HasCameraCullContributors());
    ASSERT_TRUE(with.isValid);
    EXPECT_EQ(gContributed.beforeCalls, 1);
    EXPECT_EQ(gContributed.appendCalls, 1);
    EXPECT_EQ(gContributed.mask, 0x00FFu);
    EXPECT_TRUE(gContributed.wasCurrent);
    std::vector<const BaseRenderer*> expected = {gContributed.added, inView};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Seen(with), expected);
    camera->Render(with, 2);

    CullResults after;
    camera->Cull(after);
    EXPECT_TRUE(Seen(after).empty());
    EXPECT_EQ(gContributed.beforeCalls, 1);
    own.Clear(0);
}

// Entries used within the age survive an eviction; the others' objects are destroyed.
TEST_F(CameraSceneTest, SceneObjectCacheDestroysWhatWentUnusedForLongerThanTheAge)
{
    CreateSceneObjectCache();
    ASSERT_TRUE(HasSceneObjectCache());
    SceneObjectCache& cache = *GetSceneObjectCachePtr();
    struct Case
    {
        int usedFramesAgo; // 0: used in the frame being left
        int age;
        bool kept;
    };
    // Evict advances the frame first: an entry used n frames before the eviction is n + 1 frames old after it.
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 1, false}, {1, 2, true}, {3, 4, true}, {3, 3, false}};
    for (const Case& c : cases)
    {
        RenderTexture* texture = MakeRenderTexture(4, 4);
        const int id = texture->GetInstanceID();
        cache.Insert(7, texture);
        for (int frame = 0; frame < c.usedFramesAgo; ++frame)
            cache.Evict(1000);
        cache.Evict(c.age);
        EXPECT_EQ(FindObjectByInstanceID(id) != nullptr, c.kept) << "used " << c.usedFramesAgo << " ago, age " << c.age;
        EXPECT_EQ(cache.Find(7) != nullptr, c.kept);
        cache.Insert(7, nullptr);
    }

    // A look-up keeps an entry young; the engine's eviction through the services works on the same cache.
    RenderTexture* kept = MakeRenderTexture(4, 4);
    const int keptID = kept->GetInstanceID();
    cache.Insert(1, kept);
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_EQ(cache.Find(1), kept);
        EvictSceneObjectCache(1);
    }
    EXPECT_NE(FindObjectByInstanceID(keptID), nullptr);
    EvictSceneObjectCache(0);
    EXPECT_EQ(FindObjectByInstanceID(keptID), nullptr);

    // Replacing an entry destroys the object it held; clearing destroys every entry.
    RenderTexture* a = MakeRenderTexture(4, 4);
    RenderTexture* b = MakeRenderTexture(4, 4);
    RenderTexture* c = MakeRenderTexture(4, 4);
    const int aID = a->GetInstanceID(), bID = b->GetInstanceID(), cID = c->GetInstanceID();
    cache.Insert(2, a);
    cache.Insert(2, b);
    cache.Insert(3, c);
    EXPECT_EQ(FindObjectByInstanceID(aID), nullptr);
    EXPECT_EQ(cache.GetEntryCount(), 2u);
    ClearSceneObjectCache();
    EXPECT_EQ(FindObjectByInstanceID(bID), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(cID), nullptr);
    EXPECT_EQ(cache.GetEntryCount(), 0u);

    // An object destroyed elsewhere is simply no longer found.
    RenderTexture* gone = MakeRenderTexture(4, 4);
    cache.Insert(4, gone);
    DestroyObjectImmediate(gone, true);
    EXPECT_EQ(cache.Find(4), nullptr);
    EXPECT_EQ(cache.GetEntryCount(), 0u);

    DeleteSceneObjectCache();
    EXPECT_FALSE(HasSceneObjectCache());
}
} // namespace
