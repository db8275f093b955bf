// The player loop: step order with every hook installed, the recursion guard, fixed steps, time scale 0,
// lost devices, and the guard cleared by an exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Player/ScreenshotPasses.h"
#include "Runtime/Textures/TextureSettings.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics2D/Physics2DHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/LogCapture.h"

namespace
{
// Seconds that the loop's clock reports through VirtualClock. A test adds to it by hand before a
// frame, so the frame's length and its number of fixed steps do not depend on how fast the machine
// runs.
double gVirtualNow = 0.0;
double VirtualClock() { return gVirtualNow; }
// One log for both the engine's named steps (through the step observer) and the hooks, so their
// order relative to each other can be compared. The logs sit at namespace scope because hooks are
// plain functions without arguments and have no fixture to reach them through.
std::vector<std::string> gSteps;
std::vector<PlayerFrameTimings> gPresented;

// A hook gets no argument that tells it which slot it was called from, so each slot needs its own
// instance: RecordHook<3> logs "hook3".
template <int Slot>
void RecordHook()
{
    gSteps.push_back("hook" + std::to_string(Slot));
}

// The fold over the comma operator expands to one assignment per index: the sequence 0, 1, 2 would
// give hooks[0] = &RecordHook<0>, then hooks[1] and hooks[2]. Callers pass 0 to
// kPlayerLoopHookCount - 1, so a newly added slot is covered without touching the tests.
template <int... Slots>
void InstallAllHooks(std::integer_sequence<int, Slots...>)
{
    ((GetPlayerLoopHooks().hooks[Slots] = &RecordHook<Slots>), ...);
}

// Builds the globals that PlayerLoop works on: a virtual clock, a time manager in the manager
// table, a recording graphics device and a screen manager. Tests then advance gVirtualNow, call
// PlayerLoop and read gSteps, gPresented or the device's record. All of these are process-wide, so
// what SetUp installs TearDown must take out again.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gSteps.clear();
        InstallNetworkWebStreamServices();
        InstallParticleSystemServices();
        InstallGUIManagerServices();
        gPresented.clear();
        // The clock gets its value and is installed before the time manager is created, so
        // whatever that object reads from the clock is already virtual time.
        gVirtualNow = 100.0;
        HostSetMonotonicClockSource(&VirtualClock);
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kTimeManager, time);
        device = new RecordingGfxDevice();
        SetGfxDevice(device);
        CreateScreenManagerIPhone();
        SetPlayerLoopStepObserver([](const char* step) { gSteps.push_back(step); });
        SetPlayerPresentCallback([](const PlayerFrameTimings& timings) { gPresented.push_back(timings); });
        // An empty table drops hooks left by earlier tests; a test fills just the slots it needs.
        GetPlayerLoopHooks() = PlayerLoopHooks();
    }
    // Users go before what they use: the hooks, observer and callback are cleared first, the
    // device is unset before it is deleted, and the time manager leaves its table slot before its
    // object is destroyed. No global is left pointing at freed memory for the next test.
    void TearDown() override
    {
        GetPlayerLoopHooks() = PlayerLoopHooks();
        SetPlayerLoopStepObserver(nullptr);
        SetPlayerPresentCallback(nullptr);
        ReleaseScreenManager();
        SetGfxDevice(nullptr);
        delete device;
        SetManagerInTable(kTimeManager, nullptr);
        DeleteObject(time);
        HostSetMonotonicClockSource(nullptr);
    }
    // Runs a first frame so that the next one advances by real time steps.
    void WarmUp()
    {
        // Three frames of one fixed step each bring the time manager past its start, so that what
        // a test adds to the clock afterwards decides how many fixed steps the next frame runs.
        for (int frame = 0; frame < 3; ++frame)
        {
            gVirtualNow += time->GetFixedDeltaTime();
            ASSERT_TRUE(PlayerLoop(false, true, nullptr));
        }
        // The warm-up's own steps and presents are dropped, so later counts cover the test's
        // frames alone. Installed hooks and the advanced clock stay.
        gSteps.clear();
        gPresented.clear();
    }
    // Compares whole names, so "hook1" does not count "hook10" and "Update" does not count
    // "LateUpdate". Each match adds 1 because the comparison converts to int.
    int Count(const std::string& step) const
    {
        int count = 0;
        for (const std::string& s : gSteps)
            count += s == step;
        return count;
    }

    // Both objects are created in SetUp and destroyed in TearDown; the manager table and the
    // device global merely point at them in between.
    TimeManager* time = nullptr;
    RecordingGfxDevice* device = nullptr;
};

TEST_F(PlayerLoopTest, StepsRunInTheirOrderWithEveryHook)
{
    InstallAllHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    WarmUp();
    // One and a half fixed steps leave half a step of margin on both sides, so rounding can
    // neither lose the single expected fixed step nor add a second.
    gVirtualNow += time->GetFixedDeltaTime() * 1.5;
    ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    // One frame with one fixed step, as a flat list. Some entries come twice: hook13 runs inside
    // the fixed step and again in the frame's update, and DelayedCalls(2) follows both Update and
    // LateUpdate. The numbers after "hook" are slot indices, so they have to be adjusted here if
    // slots are renumbered.
    const std::vector<std::string> expected = {"PlayerUpdateCursorInsideWindow",
                                               "TimeManager::AdvanceFrame",
                                               "UpdateWebStreams",
                                               "PreloadManager::UpdatePreloading",
                                               "RendererScene::BeginFrame",
                                               "hook17",
                                               "InputManager::BeginFrame",
                                               "DelayedCalls(4)",
                                               "ApplicationEvents",
                                               "FixedStep",
                                               "hook8",
                                               "FixedUpdate",
                                               "hook3",
                                               "hook13",
                                               "hook4",
                                               "hook10",
                                               "hook0",
                                               "DelayedCalls(1)",
                                               "hook5",
                                               "hook9",
                                               "GUIManager::ProcessInput",
                                               "hook11",
                                               "Update",
                                               "DelayedCalls(2)",
                                               "hook2",
                                               "hook13",
                                               "hook1",
                                               "NetworkUpdate",
                                               "ParticleSystem::UpdateAll",
                                               "LateUpdate",
                                               "DelayedCalls(2)",
                                               "Audio::Update",
                                               "hook7",
                                               "SkinnedMeshRenderer::UpdateAll",
                                               "ScriptMessages",
                                               "UpdateManager",
                                               "hook18",
                                               "hook19",
                                               "hook14",
                                               "hook15",
                                               "PlayerRender",
                                               "RenderCameras",
                                               "hook16",
                                               "DelayedCalls(32)",
                                               "GfxDevice::PresentFrame",
                                               "RendererScene::EndFrame",
                                               "ApplyRequestedResolution",
                                               "InputManager::EndFrame",
                                               "PerFrameMaintenance"};
    // Comparing the whole log catches a missing, extra or swapped step, which the counts in the
    // other tests would not.
    EXPECT_EQ(gSteps, expected);
    // Slots 12 and 6 are filled like the rest yet have no turn in this frame. Slot 6 is called
    // while the time scale is 0, as TimeScaleZeroCallsItsHookEveryFrame checks.
    EXPECT_EQ(Count("hook12"), 0);
    EXPECT_EQ(Count("hook20"), 0);
    EXPECT_EQ(Count("hook6"), 0);
    ASSERT_EQ(gPresented.size(), 1u);
    EXPECT_EQ(gPresented[0].fixedStepCount, 1);
}

// An audio module in the slot: its fixed update once per fixed step, its update and its video textures
// once per frame.
class CountingAudioModule : public AudioModule
{
public:
    void PauseAll(bool) override { ++pauses; }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void StopVideoTextures() override { ++stops; }
    void UpdateVideoTextures() override { ++videoUpdates; }
    void SuspendVideoTextures() override { ++suspends; }
    // The counters only go up, so a sum of zero over several of them proves that none of those
    // methods was called.
    int pauses = 0, fixedUpdates = 0, updates = 0, stops = 0, videoUpdates = 0, suspends = 0;
};

TEST_F(PlayerLoopTest, TheAudioModuleInItsSlotRunsWithTheFrameAndEachFixedStep)
{
    WarmUp();
    CountingAudioModule audio;
    // The slot holds a pointer to a local object, so it has to be emptied again before the test
    // returns.
    SetIAudio(&audio);
    // The extra 0.1 ms puts the clock just past the third boundary; at exactly three steps,
    // rounding in the sums could leave the frame with two.
    gVirtualNow += time->GetFixedDeltaTime() * 3.0 + 1e-4;
    ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    SetIAudio(nullptr);
    EXPECT_EQ(audio.fixedUpdates, 3);
    EXPECT_EQ(audio.updates, 1);
    EXPECT_EQ(audio.videoUpdates, 1);
    EXPECT_EQ(audio.pauses + audio.stops + audio.suspends, 0);
    // Without a module in the slot the frame runs all the same.
    gVirtualNow += time->GetFixedDeltaTime() + 1e-4;
    // The module is out of the slot now, so its update count must stay at 1 while the frame still
    // succeeds.
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(audio.updates, 1);
}

TEST_F(PlayerLoopTest, ThreeFixedStepsInOneFrame)
{
    InstallAllHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    WarmUp();
    gVirtualNow += time->GetFixedDeltaTime() * 3.0 + 1e-4;
    ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(Count("FixedStep"), 3);
    // In the order test this hook follows FixedStep, yet it is called once here, not once for each
    // of the three fixed steps.
    EXPECT_EQ(Count("hook8"), 1);
    for (const char* hook : {"hook3", "hook4", "hook10", "hook0"})
        EXPECT_EQ(Count(hook), 3) << hook;
    EXPECT_EQ(Count("hook13"), 4); // three fixed steps and the frame's animation hook
    // This group of delayed calls belongs to the fixed step and so repeats with it.
    EXPECT_EQ(Count("DelayedCalls(1)"), 3);
    ASSERT_EQ(gPresented.size(), 1u);
    EXPECT_EQ(gPresented[0].fixedStepCount, 3);
}

TEST_F(PlayerLoopTest, TimeScaleZeroCallsItsHookEveryFrame)
{
    InstallAllHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    // Set before the first frame, so all three frames run with game time stopped while the virtual
    // clock still moves on by 33 ms each.
    time->SetTimeScale(0.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        gVirtualNow += 0.033;
        ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    }
    EXPECT_EQ(Count("hook6"), 3);
}

// The start-up's animation hook: a legacy animation on the physics list is stepped to the fixed clock inside
// each fixed step, one on the update list to the frame's time once per frame.
TEST_F(PlayerLoopTest, TheStartUpsAnimationHookStepsLegacyAnimationsByTheirList)
{
    // Fills the table with the engine's real hooks in place of recording ones; TearDown empties it
    // again. The check below makes sure the legacy animation slot is the one under test.
    InstallPlayerEngineFunctions();
    ASSERT_EQ(GetPlayerLoopHooks().hooks[kHookLegacyAnimation], &StepLegacyAnimation);
    WarmUp();
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    clip->SetName("Sway");
    FloatCurve curve;
    curve.attribute = "m_Value";
    curve.curve.AddKey(AnimationCurve::KeyframeType(0.0f, 0.0f));
    // A second key at 1000 s makes the clip far longer than the few steps played, so the states'
    // times are neither wrapped nor held at the end and can be compared with the clocks directly.
    curve.curve.AddKey(AnimationCurve::KeyframeType(1000.0f, 1.0f));
    clip->m_FloatCurves.push_back(curve);
    clip->m_WrapMode = kWrapClampHold;
    clip->AwakeAfterLoad(0);
    // IDs are kept rather than pointers, so the clean-up can look each object up and skip one that
    // is already gone. The clip comes first and, as the list is walked backwards, is destroyed
    // after the game objects whose animations refer to it.
    std::vector<int32_t> made{clip->GetInstanceID()};
    // Makes a game object with one playing animation and returns its state. The flag decides
    // whether the animation is stepped in the fixed steps or once with the frame.
    const auto makeAnimation = [&](bool physics)
    {
        GameObject* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        made.push_back(go->GetInstanceID());
        go->Reset();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        auto* animation =
            static_cast<Animation*>(AddComponentUnchecked(*go, Animation::kClassID, nullptr, nullptr, &error));
        animation->m_AnimatePhysics = physics;
        animation->m_Animations.emplace_back(clip);
        EXPECT_TRUE(animation->Play("Sway", 0));
        AnimationState* state = animation->FindStateByName("Sway");
        // Stamping the state with the current time makes its first step count from here. Its time
        // after the frame is then the clock it follows minus this moment, which is what the checks
        // subtract.
        state->m_LastUpdateTime = time->GetCurTime();
        return state;
    };
    AnimationState* fixed = makeAnimation(true);
    AnimationState* frame = makeAnimation(false);
    // No frame runs between creating the two states and this line, so both carry this same time
    // stamp.
    const double start = time->GetCurTime();
    const double fixedStart = time->GetFixedTime();
    gVirtualNow += time->GetFixedDeltaTime() * 3.0 + 1e-4;
    ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    // Three fixed steps moved the physics list to the fixed clock; the update list moved once, to the frame.
    EXPECT_NEAR(time->GetFixedTime() - fixedStart, 3.0 * time->GetFixedDeltaTime(), 1e-9);
    // Measured from start, not fixedStart: the state was stamped with the frame's time, and the
    // last fixed step then moved it to the fixed clock.
    EXPECT_NEAR(fixed->GetTime(), time->GetFixedTime() - start, 1e-6);
    EXPECT_NEAR(frame->GetTime(), time->GetCurTime() - start, 1e-6);
    // Rules out a pass in which the clock did not move and both sides were 0.
    EXPECT_GT(frame->GetTime(), 0.0);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectImmediate(object, true);
}

// Each camera clears in its own background colour, so the order of the device's clears is the render order.
TEST_F(PlayerLoopTest, TheRenderStepDrawsOffscreenCamerasFirstThenOnscreenByDepth)
{
    WarmUp();
    std::vector<int32_t> made;
    // The red value serves as the camera's name in the device's record, and a target texture makes
    // the camera an offscreen one.
    const auto makeCamera = [&](float depth, float red, bool toTexture)
    {
        GameObject* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        made.push_back(go->GetInstanceID());
        go->Reset();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBAf(red, 0.0f, 0.0f, 1.0f));
        camera->SetDepth(depth);
        if (toTexture)
        {
            auto* texture = static_cast<RenderTexture*>(
                CreateObjectOfClass(RenderTexture::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            made.push_back(texture->GetInstanceID());
            camera->SetTargetTexture(texture);
        }
    };
    // The cameras are created in exactly the reverse of the expected order, so drawing them as
    // created would fail. The offscreen one at depth 9 must still come before the onscreen one at
    // depth -2: depth sorts within a group, not across the two.
    makeCamera(3.0f, 0.5f, false);
    makeCamera(-2.0f, 0.375f, false);
    makeCamera(9.0f, 0.25f, true);
    makeCamera(1.0f, 0.125f, true);
    // Drops the clears of the warm-up frames, so the four counted below belong to this frame.
    device->ClearCalls();
    gVirtualNow += time->GetFixedDeltaTime();
    ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    std::vector<std::string> clears;
    for (const RecordedCall& call : device->GetCalls())
        if (call.name == "Clear")
            clears.push_back(call.arguments);
    // By group and depth: offscreen 1 and 9, then onscreen -2 and 3. The values are sums of powers
    // of two and therefore exact as floats, and none of these texts occurs inside another, so a
    // substring search tells them apart.
    const char* const order[] = {"0.125", "0.25", "0.375", "0.5"};
    ASSERT_EQ(clears.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(clears[i].find(order[i]), std::string::npos) << "clear " << i << ": " << clears[i];
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectImmediate(object, true);
}

TEST_F(PlayerLoopTest, NoHooksInstalledRunsEveryFrame)
{
    for (int frame = 0; frame < 5; ++frame)
    {
        gVirtualNow += 0.033;
        ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    }
    // The device and the present callback count independently; both must see all five frames.
    EXPECT_EQ(device->GetPresentedFrameCount(), 5);
    EXPECT_EQ(Count("hook0"), 0);
    EXPECT_EQ(gPresented.size(), 5u);
}

// Calls the loop from inside a frame and logs what the inner call returned.
void RecursiveHook() { gSteps.push_back(PlayerLoop(false, true, nullptr) ? "inner:true" : "inner:false"); }

TEST_F(PlayerLoopTest, RecursiveCallIsRefused)
{
    // The hook runs in the middle of the outer frame, when the guard is already set.
    GetPlayerLoopHooks().hooks[kHookNavigation] = &RecursiveHook;
    LogCapture log;
    const uint32_t before = GetPlayerFrameCounter();
    ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(log.Count("PlayerLoop called recursively!"), 1);
    // A refused call still returns true; the refusal shows in the log message and in the frame
    // counter, which moves by one for the two calls.
    EXPECT_EQ(Count("inner:true"), 1);
    // The outer frame went on to its end.
    EXPECT_EQ(Count("PerFrameMaintenance"), 1);
    EXPECT_EQ(GetPlayerFrameCounter(), before + 1);
}

void ThrowingHook() { throw std::runtime_error("hook failed"); }

// The exception travels out of PlayerLoop to its caller, so the guard has to be released while the
// stack unwinds. If it stayed set, the next frame would be refused, and since a refused call also
// returns true, the missing log message is what proves the frame was accepted.
TEST_F(PlayerLoopTest, ExceptionClearsTheRecursionGuard)
{
    GetPlayerLoopHooks().hooks[kHookNavigation] = &ThrowingHook;
    EXPECT_THROW(PlayerLoop(false, true, nullptr), std::runtime_error);
    GetPlayerLoopHooks().hooks[kHookNavigation] = nullptr;
    // Started after the throwing frame, so it records messages of the second call alone.
    LogCapture log;
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(log.Count("PlayerLoop called recursively!"), 0);
}

TEST_F(PlayerLoopTest, LostDeviceSkipsTheFrame)
{
    // Invalid and unable to recover: the loop gives up before time is advanced and returns false,
    // unlike a refused recursive call.
    device->SetValidState(false);
    device->SetCanRecover(false);
    LogCapture log;
    EXPECT_FALSE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(log.Count("Skipped frame because GfxDevice is in invalid state (device lost)"), 1);
    EXPECT_EQ(Count("TimeManager::AdvanceFrame"), 0);
    // A device that recovers runs the frame.
    device->SetCanRecover(true);
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    // The log was not cleared in between, so a total of 1 means that the skipped frame contributed
    // nothing.
    EXPECT_EQ(Count("TimeManager::AdvanceFrame"), 1);
}

TEST_F(PlayerLoopTest, DeviceLostWhileRenderingSkipsOnlyRendering)
{
    // This slot runs after the check at the start of the frame but before the cameras are drawn,
    // so the device is lost between the two checks. The lambda captures nothing, which lets it
    // convert to a plain function pointer; it reaches the device through the global accessor.
    GetPlayerLoopHooks().hooks[kHookCanvasWillRender] = []
    { static_cast<RecordingGfxDevice&>(GetGfxDevice()).SetValidState(false); };
    device->SetCanRecover(false);
    LogCapture log;
    // True, because losing the device this late costs only the drawing; the steps after it, such
    // as InputManager::EndFrame, still run.
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(log.Count("Skipped rendering frame because GfxDevice is in invalid state (device lost)"), 1);
    EXPECT_EQ(Count("RenderCameras"), 0);
    EXPECT_EQ(Count("InputManager::EndFrame"), 1);
}

TEST_F(PlayerLoopTest, MouseEventsOnlyForContentThatUsesThem)
{
    // The fixture provides no build settings, so this test puts its own object in the table and
    // takes it out again before deleting it.
    BuildSettings* build = static_cast<BuildSettings*>(
        CreateObjectOfClass(BuildSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kBuildSettings, build);
    build->usesOnMouseEvents = false;
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(Count("SendMouseEvents.DoSendMouseEvents"), 0);
    build->usesOnMouseEvents = true;
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(Count("SendMouseEvents.DoSendMouseEvents"), 1);
    // The first frame logged no such step, so the first match is the one from the second frame;
    // the entry before it shows where in the frame the step belongs.
    const auto at = std::find(gSteps.begin(), gSteps.end(), "SendMouseEvents.DoSendMouseEvents");
    EXPECT_EQ(*(at - 1), "GUIManager::ProcessInput");
    SetManagerInTable(kBuildSettings, nullptr);
    DeleteObject(build);
}

TEST_F(PlayerLoopTest, WithoutRenderingNothingIsPresented)
{
    InstallAllHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    // With the second argument false the steps that prepare drawing are left out as well: the
    // scene's begin, hook7 and the skinned meshes, not just PlayerRender.
    EXPECT_TRUE(PlayerLoop(false, false, nullptr));
    EXPECT_EQ(Count("PlayerRender"), 0);
    EXPECT_EQ(Count("RendererScene::BeginFrame"), 0);
    EXPECT_EQ(Count("hook7"), 0);
    EXPECT_EQ(Count("SkinnedMeshRenderer::UpdateAll"), 0);
    EXPECT_EQ(device->GetPresentedFrameCount(), 0);
}
}

// A frame in batch mode updates the game but draws no camera: nothing is presented, and the renderers keep
// the visibility the last drawn frame gave them (no becoming invisible for want of a camera).
TEST_F(PlayerLoopTest, ABatchFrameUpdatesButDrawsAndHidesNothing)
{
    InstallAllHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    EXPECT_TRUE(PlayerLoop(true, true, nullptr));
    EXPECT_EQ(Count("Update"), 1);
    EXPECT_EQ(Count("LateUpdate"), 1);
    EXPECT_EQ(Count("PlayerRender"), 0);
    EXPECT_EQ(Count("RendererScene::BeginFrame"), 0);
    EXPECT_EQ(Count("GfxDevice::PresentFrame"), 0);
    EXPECT_EQ(device->GetPresentedFrameCount(), 0);
    // Starts the log anew, so the counts below belong to the normal frame. It shows that a batch
    // frame does not keep the next one from drawing.
    gSteps.clear();
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(Count("RendererScene::BeginFrame"), 1);
    EXPECT_EQ(Count("PlayerRender"), 1);
    // The device's count runs over both frames, so 1 means the batch frame presented nothing.
    EXPECT_EQ(device->GetPresentedFrameCount(), 1);
}

// Needs no fixture because no frame is run; just the table is read. It is emptied before, so that
// both entries must come from the install call, and after, so that later tests do not run the
// engine's hooks.
TEST(PlayerEngineFunctionsTest, TheTwoDPhysicsStepsFillTheirHooks)
{
    GetPlayerLoopHooks() = PlayerLoopHooks();
    InstallPlayerEngineFunctions();
    EXPECT_EQ(GetPlayerLoopHooks().hooks[kHookPhysics2DStep], &Physics2DFixedStepHook);
    EXPECT_EQ(GetPlayerLoopHooks().hooks[kHookPhysics2DAfterFixedLoop], &Physics2DInterpolationHook);
    GetPlayerLoopHooks() = PlayerLoopHooks();
}

// A super-size screenshot's pass (0, 1) of 2 shifts every camera by (-0.5, 0) pixels of its viewport: an
// orthographic projection's x offset grows by 0.5 / (width / 2), a perspective one's x skew shrinks by as
// much; then the cameras and the overlay canvases are drawn again. The end of the passes puts the cameras back.
TEST_F(PlayerLoopTest, AScreenshotPassShiftsEveryCameraAndDrawsTheOverlaysAgain)
{
    WarmUp();
    // The overlays note how many clears the cameras had made by then.
    static RecordingGfxDevice* recording = nullptr;
    // The pointer is static because a lambda without captures can still use it, and only such a
    // lambda converts to the plain function pointer a hook slot takes.
    recording = device;
    GetPlayerLoopHooks().hooks[kHookCanvasRenderOverlays] = []
    {
        int clears = 0;
        for (const RecordedCall& call : recording->GetCalls())
            clears += call.name == "Clear";
        gSteps.push_back("overlays after " + std::to_string(clears) + " clears");
    };
    std::vector<int32_t> made;
    const auto makeCamera = [&](bool orthographic)
    {
        GameObject* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        made.push_back(go->GetInstanceID());
        go->Reset();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        camera->SetOrthographic(orthographic);
        camera->SetClearFlags(2);
        return camera;
    };
    Camera* flat = makeCamera(true);
    Camera* deep = makeCamera(false);
    // Taken before any pass, as the reference for both the shifts and the restored state.
    const Matrix4x4f flatBefore = flat->GetProjectionMatrix(), deepBefore = deep->GetProjectionMatrix();
    const float width = flat->GetScreenViewportRect().width;
    ASSERT_GT(width, 0.0f);

    device->ClearCalls();
    gSteps.clear();
    // For tile i = 0, j = 1 of n = 2 the shift is i / n - 0.5 = -0.5 pixels in x and 1 / 2 - 0.5 =
    // 0 in y. Half a pixel is 0.5 / (width / 2) = 1 / width in clip space, or 0.00125 for a
    // viewport 800 pixels wide. The perspective matrix carries it in column 2, where the division
    // by w = -z reverses the sign.
    RenderScreenshotPass(0, 1, 2);
    EXPECT_FLOAT_EQ(flat->GetProjectionMatrix().Get(0, 3), flatBefore.Get(0, 3) + 1.0f / width);
    EXPECT_FLOAT_EQ(flat->GetProjectionMatrix().Get(1, 3), flatBefore.Get(1, 3)) << "j / n - 0.5 is 0";
    EXPECT_FLOAT_EQ(deep->GetProjectionMatrix().Get(0, 2), deepBefore.Get(0, 2) - 1.0f / width);
    EXPECT_FLOAT_EQ(deep->GetProjectionMatrix().Get(1, 2), deepBefore.Get(1, 2));
    // The shifted matrix is set as an explicit projection, which is why the passes have to be
    // finished before the camera computes its own again.
    EXPECT_FALSE(flat->IsProjectionImplicit());
    // A single entry also shows that the pass draws without running the player loop's other steps.
    EXPECT_EQ(gSteps, std::vector<std::string>{"overlays after 2 clears"}) << "the overlays over both cameras";

    // A second pass starts from the camera's own projection, not from the first pass's shift.
    RenderScreenshotPass(1, 1, 2);
    // Here i / n - 0.5 = 0, so the camera's own value is expected. Had the shifts been added up,
    // the 1 / width of the first pass would still be there.
    EXPECT_FLOAT_EQ(flat->GetProjectionMatrix().Get(0, 3), flatBefore.Get(0, 3));
    FinishScreenshotPasses();
    EXPECT_TRUE(flat->IsProjectionImplicit());
    EXPECT_TRUE(deep->IsProjectionImplicit());
    EXPECT_FLOAT_EQ(deep->GetProjectionMatrix().Get(0, 2), deepBefore.Get(0, 2));
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectImmediate(object, true);
}

// A capture of 4 x 4 tiles raises both anisotropic limits to 16 and lowers the mip bias of a texture with
// mip maps by 1 + log2(4) = 3 while its passes run, a texture without them keeping its bias; a camera's
// viewport changed during the passes is put back. The finish restores all of them, and a finish without
// passes changes nothing.
TEST_F(PlayerLoopTest, AScreenshotCaptureSharpensTexturesUntilItFinishes)
{
    WarmUp();
    const bool savedMips = gGraphicsCaps.hasRenderTextureMips;
    // Forced on whatever the device reports, since the test needs a render texture that really has
    // mip maps. The caps are global, so the saved value goes back at the end.
    gGraphicsCaps.hasRenderTextureMips = true;
    const auto makeTexture = [](bool mipMaps)
    {
        auto* texture = static_cast<RenderTexture*>(
            CreateObjectOfClass(RenderTexture::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        texture->SetMipMap(mipMaps);
        // A bias other than 0 tells putting the old value back from merely resetting it.
        texture->SetMipMapBias(0.25f);
        return texture;
    };
    RenderTexture* mipped = makeTexture(true);
    RenderTexture* flat = makeTexture(false);
    ASSERT_TRUE(mipped->HasMipMap());
    ASSERT_FALSE(flat->HasMipMap());
    GameObject* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
    auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
    camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    int32_t savedMin = 0, savedMax = 0;
    GetAnisoLimits(savedMin, savedMax);
    // Two different values, both unlike the 16 of a capture, so raising, restoring and mixing up
    // the two limits would each show.
    SetAnisoLimits(1, 9);

    // Nothing has been saved yet at this point, so a finish must not write anything back over the
    // limits just set.
    FinishScreenshotPasses();
    int32_t minAniso = 0, maxAniso = 0;
    GetAnisoLimits(minAniso, maxAniso);
    EXPECT_TRUE(minAniso == 1 && maxAniso == 9) << "no capture had begun";

    RenderScreenshotPass(0, 0, 4);
    GetAnisoLimits(minAniso, maxAniso);
    EXPECT_TRUE(minAniso == 16 && maxAniso == 16);
    EXPECT_FLOAT_EQ(mipped->GetSettings().m_MipBias, 0.25f - 3.0f);
    EXPECT_FLOAT_EQ(flat->GetSettings().m_MipBias, 0.25f);
    // Moves the camera from the left half of the screen to the right in the middle of the capture,
    // as a script might; the finish has to bring x back from 0.5 to 0.
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    RenderScreenshotPass(1, 0, 4);
    // Lowering it again in the second pass would give 0.25 - 6 = -5.75 instead of -2.75.
    EXPECT_FLOAT_EQ(mipped->GetSettings().m_MipBias, 0.25f - 3.0f) << "lowered once per capture";

    FinishScreenshotPasses();
    GetAnisoLimits(minAniso, maxAniso);
    EXPECT_TRUE(minAniso == 1 && maxAniso == 9);
    EXPECT_FLOAT_EQ(mipped->GetSettings().m_MipBias, 0.25f);
    EXPECT_FLOAT_EQ(flat->GetSettings().m_MipBias, 0.25f);
    EXPECT_FLOAT_EQ(camera->GetNormalizedViewportRect().x, 0.0f);
    EXPECT_TRUE(camera->IsProjectionImplicit());
    // The limits and the caps outlive the fixture, so the values found at the start are put back
    // by hand.
    SetAnisoLimits(savedMin, savedMax);
    gGraphicsCaps.hasRenderTextureMips = savedMips;
    DestroyObjectImmediate(go, true);
    DestroyObjectImmediate(mipped, false);
    DestroyObjectImmediate(flat, false);
}
