// The render manager's camera lists: depth order, re-sorting, the off-screen list, the current camera, the
// changes queued while a pass walks a list, the frame's two passes, the camera array for scripts and the
// "OnRenderObject" callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/Camera/ParticleServices.h"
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

// Inside the scene cull of a pass: records each visited camera and, at the first, disables the victim and
// enables the newcomer.
struct PassScript
{
    std::vector<int> visited;
    Camera* victim = nullptr;
    Camera* newcomer = nullptr;
};
PassScript* gPass = nullptr;

void RecordingCull(Camera& camera)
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
    GetCameraServicesRecord().onCull = &RecordingCull;
    manager.RenderOnscreenCameras();
    gPass = nullptr;
    // The victim was still in the list but is skipped because it is off; the newcomer joins after the pass.
    EXPECT_EQ(script.visited, Ids({first}));
    // Around each listed camera the scene rebuilds occlusion first and applies deferred removals after; the
    // skipped victim still gets both.
    const std::string firstID = std::to_string(first->GetInstanceID());
    EXPECT_EQ(GetCameraServicesRecord().calls, (std::vector<std::string>{"rebuild", "cull " + firstID,
                                                                         "loop " + firstID, "removals",
                                                                         "rebuild", "removals"}));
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
    static RectInt sViewportInLoop;
    GetCameraServicesRecord().onLoop = [](Camera&) { sViewportInLoop = GetRenderManager().GetCurrentViewport(); };
    manager.RenderOffscreenCameras();
    // The camera set up its own viewport on its 16 x 16 texture; the pass put the old one back.
    EXPECT_EQ(sViewportInLoop, (RectInt{0, 0, 16, 16}));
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
    GetCameraServicesRecord().onCull = [](Camera& camera) { sVisited.push_back(camera.GetInstanceID()); };
    manager.RenderOnscreenCameras();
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

std::vector<std::string> Loops(std::initializer_list<const Camera*> cameras)
{
    std::vector<std::string> calls;
    for (const Camera* camera : cameras)
        calls.push_back("loop " + std::to_string(camera->GetInstanceID()));
    return calls;
}

std::vector<std::string> LoopCalls()
{
    std::vector<std::string> loops;
    for (const std::string& call : GetCameraServicesRecord().calls)
        if (call.rfind("loop ", 0) == 0)
            loops.push_back(call);
    return loops;
}

TEST_F(CameraTest, TheFrameRendersOffscreenCamerasFirstThenOnscreenEachByDepth)
{
    Camera* screenHigh = MakeCamera();
    Camera* screenLow = MakeCamera();
    Camera* textureHigh = MakeCamera();
    Camera* textureLow = MakeCamera();
    screenHigh->SetDepth(2.0f);
    screenLow->SetDepth(-1.0f);
    textureHigh->SetDepth(5.0f);
    textureLow->SetDepth(0.0f);
    textureHigh->SetTargetTexture(MakeRenderTexture(8, 8));
    textureLow->SetTargetTexture(MakeRenderTexture(8, 8));
    static std::vector<int> sCurrentInLoop;
    sCurrentInLoop.clear();
    GetCameraServicesRecord().onLoop = [](Camera&)
    { sCurrentInLoop.push_back(GetRenderManager().GetCurrentCameraID()); };

    // The player's render step calls these two through the camera services, in this order.
    RenderOffscreenCameras();
    RenderCameras();

    // Even the deepest off-screen camera renders before the shallowest on-screen one.
    EXPECT_EQ(LoopCalls(), Loops({textureLow, textureHigh, screenLow, screenHigh}));
    EXPECT_EQ(sCurrentInLoop, Ids({textureLow, textureHigh, screenLow, screenHigh}));
    // Each camera is culled before its loop runs.
    const std::vector<std::string>& calls = GetCameraServicesRecord().calls;
    const std::string id = std::to_string(screenLow->GetInstanceID());
    const auto cull = std::find(calls.begin(), calls.end(), "cull " + id);
    const auto loop = std::find(calls.begin(), calls.end(), "loop " + id);
    EXPECT_TRUE(cull != calls.end() && loop != calls.end() && cull < loop);
}

TEST_F(CameraTest, ACameraNotValidToRenderIsNeitherCulledNorRendered)
{
    Camera* flat = MakeCamera();
    flat->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 0.0f)); // no height
    Camera* drawn = MakeCamera();
    GetRenderManager().RenderOnscreenCameras();
    const std::string id = std::to_string(drawn->GetInstanceID());
    EXPECT_EQ(GetCameraServicesRecord().calls,
              (std::vector<std::string>{"rebuild", "removals", "rebuild", "cull " + id, "loop " + id, "removals"}));
    EXPECT_EQ(GetRenderManager().GetCurrentCameraID(), drawn->GetInstanceID());
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), Ids({flat, drawn}));
}

TEST_F(CameraTest, ACameraRenderingAgainInsideItsOwnRenderOnlyWarns)
{
    Camera* camera = MakeCamera();
    static int sLoops = 0;
    sLoops = 0;
    GetCameraServicesRecord().onLoop = [](Camera& inner)
    {
        ++sLoops;
        CullResults results;
        results.isValid = true;
        inner.Render(results, Camera::kRenderFlagSetRenderTarget);
        // Culling while culling is refused too: the nested cull is entered from the scene cull hook below.
    };
    GetCameraServicesRecord().onCull = [](Camera& inner)
    {
        CullResults nested;
        inner.Cull(nested);
        EXPECT_FALSE(nested.isValid);
    };
    LogCapture log;
    GetRenderManager().RenderOnscreenCameras();
    EXPECT_EQ(sLoops, 1);
    EXPECT_EQ(log.Count("Attempting to render from a camera that is currently rendering. Create a copy of the "
                        "camera (Camear.CopyFrom) if you wish to do this."),
              1);
    EXPECT_EQ(log.Count("Recursive culling with the same camera is not possible."), 1);
    EXPECT_FALSE(camera->IsRendering());
    EXPECT_FALSE(camera->IsCulling());
}

TEST_F(CameraTest, AllCamerasListsOnscreenThenOffscreenAndFillsTheRestWithNull)
{
    Camera* screenB = MakeCamera();
    Camera* texture = MakeCamera();
    Camera* screenA = MakeCamera();
    screenA->SetDepth(-3.0f);
    texture->SetDepth(-10.0f);
    texture->SetTargetTexture(MakeRenderTexture(4, 4));
    RenderManager& manager = GetRenderManager();
    EXPECT_EQ(manager.GetAllCamerasCount(), 3);
    Camera* out[5] = {screenB, screenB, screenB, screenB, screenB};
    EXPECT_EQ(manager.GetAllCameras(out, 5), 3);
    EXPECT_EQ(out[0], screenA);
    EXPECT_EQ(out[1], screenB);
    EXPECT_EQ(out[2], texture);
    EXPECT_EQ(out[3], nullptr);
    EXPECT_EQ(out[4], nullptr);
    // A registered id whose camera is gone is listed as null.
    Object* doomed = CreateObjectOfClass(Camera::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    manager.AddCamera(static_cast<Camera*>(doomed));
    DeleteObject(doomed);
    EXPECT_EQ(manager.GetAllCameras(out, 5), 4);
    EXPECT_EQ(out[2], nullptr);
    EXPECT_EQ(out[3], texture);
    // A short array gets what fits; the count still says how many there are.
    Camera* shortArray[1] = {nullptr};
    EXPECT_EQ(manager.GetAllCameras(shortArray, 1), 4);
    EXPECT_EQ(shortArray[0], screenA);
}

// Behaviours with "OnRenderObject": each call records its name and may run an action.
struct CallbackScript
{
    std::string name;
    std::vector<std::string>* calls = nullptr;
    void (*action)(CallbackScript& self) = nullptr;
    RenderObjectCallbackNode node{this, &CallbackScript::Call};
    CallbackScript* other = nullptr;

    static void Call(void* owner)
    {
        CallbackScript& self = *static_cast<CallbackScript*>(owner);
        self.calls->push_back(self.name);
        if (self.action != nullptr)
            self.action(self);
    }
};

void LinkAll(std::initializer_list<CallbackScript*> scripts)
{
    for (CallbackScript* script : scripts)
        GetRenderManager().AddRenderObjectCallback(script->node);
}

TEST_F(CameraTest, RenderObjectCallbacksSurviveChangesMadeByTheCallbacks)
{
    std::vector<std::string> calls;
    CallbackScript a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    RenderManager& manager = GetRenderManager();
    LinkAll({&a, &b, &c});
    // b unlinks c2 (not called any more this pass) and links d2 (waits for the next pass).
    b.action = [](CallbackScript& self)
    {
        self.other->node.Unlink();
        GetRenderManager().AddRenderObjectCallback(self.other[1].node);
    };
    CallbackScript pair[2] = {{"c2", &calls}, {"d2", &calls}};
    b.other = pair;
    manager.AddRenderObjectCallback(pair[0].node);
    manager.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    calls.clear();
    b.action = nullptr;
    manager.InvokeOnRenderObjectCallbacks();
    // d2 was linked while c still waited for its call, so it went in after the called a and b.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d2", "c"}));
}

TEST_F(CameraTest, AFailingRenderObjectCallbackKeepsTheOthersLinkedInOrder)
{
    std::vector<std::string> calls;
    CallbackScript a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    RenderManager& manager = GetRenderManager();
    LinkAll({&a, &b, &c});
    a.action = [](CallbackScript&) { throw std::runtime_error("script failed"); };
    EXPECT_THROW(manager.InvokeOnRenderObjectCallbacks(), std::runtime_error);
    a.action = nullptr;
    calls.clear();
    manager.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    // A node that goes away unlinks itself.
    {
        CallbackScript gone{"gone", &calls};
        manager.AddRenderObjectCallback(gone.node);
    }
    calls.clear();
    manager.InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CameraTest, RenderingACameraCallsTheRenderObjectCallbacksAfterItsLoop)
{
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    std::vector<std::string> calls;
    static std::vector<std::string>* sCalls = nullptr;
    sCalls = &calls;
    CallbackScript script{"script", &calls};
    GetRenderManager().AddRenderObjectCallback(script.node);
    GetCameraServicesRecord().onLoop = [](Camera& camera)
    { sCalls->push_back("loop " + std::to_string(camera.GetInstanceID())); };
    GetRenderManager().RenderOnscreenCameras();
    const std::vector<std::string> expected = {"loop " + std::to_string(first->GetInstanceID()), "script",
                                               "loop " + std::to_string(second->GetInstanceID()), "script"};
    EXPECT_EQ(calls, expected);
    sCalls = nullptr;
}

TEST_F(CameraTest, PendingRenderersWaitForTheParticleUpdatesFirst)
{
    static const ParticleServices particles = {
        nullptr, nullptr, [] { GetCameraServicesRecord().calls.push_back("particles finished"); }, nullptr};
    InstallParticleServices(&particles);
    GetRenderManager().UpdatePendingRenderers();
    InstallParticleServices(nullptr);
    EXPECT_EQ(GetCameraServicesRecord().calls, (std::vector<std::string>{"particles finished", "membership"}));
}
}
