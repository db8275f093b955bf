// The render manager's camera lists: depth order, re-sorting, the off-screen list, the current camera and
// the changes queued while a pass walks a list.
#include <gtest/gtest.h>

#include <vector>

#include "tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
std::vector<int> Ids(std::initializer_list<const Camera*> cameras)
{
    std::vector<int> ids;
    for (const Camera* camera : cameras)
        ids.push_back(camera->GetInstanceID());
    return ids;
}

TEST_F(CameraTest, EqualDepthsKeepRegistrationOrder)
{
    Camera* a = MakeCamera();
    Camera* b = MakeCamera();
    Camera* c = MakeCamera();
    c->SetDepth(-1.0f);
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({c, a, b}));
    Camera* d = MakeCamera(); // depth 0, after the earlier cameras of depth 0
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({c, a, b, d}));
    a->SetDepth(5.0f);
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({c, b, d, a}));
    b->SetEnabled(false);
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({c, d, a}));
}

TEST_F(CameraTest, TargetTextureMovesACameraOffscreenAndBack)
{
    Camera* low = MakeCamera();
    Camera* moving = MakeCamera();
    Camera* high = MakeCamera();
    low->SetDepth(-1.0f);
    high->SetDepth(3.0f);
    moving->SetTargetTexture(MakeRenderTexture(32, 32));
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({low, high}));
    EXPECT_EQ(GetRenderManager().GetOffscreenCameras(), Ids({moving}));
    moving->SetTargetTexture(nullptr);
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({low, moving, high}));
    EXPECT_TRUE(GetRenderManager().GetOffscreenCameras().empty());
}

TEST_F(CameraTest, RemovingTheCurrentCameraMakesTheFirstOnscreenCurrent)
{
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCameraID(second->GetInstanceID());
    second->SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCameraID(), first->GetInstanceID());
    first->SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCameraID(), 0);
    // Removing a camera that is not current leaves the current camera alone.
    second->SetEnabled(true);
    manager.SetCurrentCameraID(second->GetInstanceID());
    first->SetEnabled(true);
    first->SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCameraID(), second->GetInstanceID());
}

// The pass's camera step: records each visited camera and, at the first, disables the victim and enables
// the newcomer.
struct PassScript
{
    std::vector<int> visited;
    Camera* victim = nullptr;
    Camera* newcomer = nullptr;
};
PassScript* gPass = nullptr;

void RecordingStep(Camera& camera)
{
    gPass->visited.push_back(camera.GetInstanceID());
    EXPECT_EQ(GetRenderManager().GetCurrentCameraID(), camera.GetInstanceID());
    if (gPass->visited.size() == 1)
    {
        gPass->victim->SetEnabled(false);
        gPass->newcomer->SetEnabled(true);
        EXPECT_EQ(GetRenderManager().GetOnscreenCameras().size(), 2u); // the list being walked is unchanged
    }
}

TEST_F(CameraTest, ChangesDuringAPassWaitForItsEnd)
{
    Camera* first = MakeCamera();
    Camera* victim = MakeCamera();
    Camera* newcomer = MakeCamera();
    newcomer->SetEnabled(false);
    PassScript script;
    script.victim = victim;
    script.newcomer = newcomer;
    gPass = &script;
    RenderManager& manager = GetRenderManager();
    manager.SetCameraStep(&RecordingStep);
    manager.RenderOnscreenCameras();
    manager.SetCameraStep(nullptr);
    gPass = nullptr;
    // The victim was still in the list but is skipped because it is off; the newcomer joins after the pass.
    EXPECT_EQ(script.visited, Ids({first}));
    EXPECT_EQ(manager.GetOnscreenCameras(), Ids({first, newcomer}));
    EXPECT_FALSE(manager.IsInsideRendering());
    // The victim was current last; its queued removal made the first on-screen camera current.
    EXPECT_EQ(manager.GetCurrentCameraID(), first->GetInstanceID());
}

TEST_F(CameraTest, OffscreenPassKeepsTheCurrentViewport)
{
    Camera* offscreen = MakeCamera();
    offscreen->SetTargetTexture(MakeRenderTexture(16, 16));
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentViewport(RectInt{1, 2, 3, 4});
    manager.SetCameraStep([](Camera&) { GetRenderManager().SetCurrentViewport(RectInt{0, 0, 16, 16}); });
    manager.RenderOffscreenCameras();
    manager.SetCameraStep(nullptr);
    EXPECT_EQ(manager.GetCurrentViewport(), (RectInt{1, 2, 3, 4}));
    EXPECT_EQ(manager.GetCurrentCameraID(), offscreen->GetInstanceID());
}

TEST_F(CameraTest, DestroyedCamerasAreSkipped)
{
    Camera* kept = MakeCamera();
    // A camera of no game object, registered and then deleted without leaving the manager: its id stays
    // listed but no longer resolves.
    Object* doomed = CreateObjectOfClass(Camera::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    const int doomedID = doomed->GetInstanceID();
    RenderManager& manager = GetRenderManager();
    manager.AddCamera(static_cast<Camera*>(doomed));
    DeleteObject(doomed);
    Camera* later = MakeCamera();
    EXPECT_EQ(manager.GetOnscreenCameras(),
              (std::vector<int>{kept->GetInstanceID(), doomedID, later->GetInstanceID()}));
    static std::vector<int> sVisited;
    sVisited.clear();
    manager.SetCameraStep([](Camera& camera) { sVisited.push_back(camera.GetInstanceID()); });
    manager.RenderOnscreenCameras();
    manager.SetCameraStep(nullptr);
    EXPECT_EQ(sVisited, Ids({kept, later}));
    EXPECT_EQ(manager.GetCurrentCameraID(), later->GetInstanceID());
}

struct CountingRenderable : Renderable
{
    void Render(const CullResults&) override {}
};

TEST_F(CameraTest, RenderablesKeepQueueOrderAndLeaveWhole)
{
    CountingRenderable halo, projector, other;
    RenderManager& manager = GetRenderManager();
    manager.AddRenderable(3000, &halo);
    manager.AddRenderable(2000, &projector);
    manager.AddRenderable(3000, &other);
    manager.AddRenderable(3000, &halo); // twice at the same queue: listed twice
    std::vector<Renderable*> order;
    for (const auto& [queue, renderable] : manager.GetRenderables())
        order.push_back(renderable);
    EXPECT_EQ(order, (std::vector<Renderable*>{&projector, &halo, &other, &halo}));
    manager.RemoveRenderable(&halo);
    order.clear();
    for (const auto& [queue, renderable] : manager.GetRenderables())
        order.push_back(renderable);
    EXPECT_EQ(order, (std::vector<Renderable*>{&projector, &other}));
}
}
