// The player loop: one engine frame in its fixed order, with module hooks and phase timings.
//
// Rules kept: with no graphics device the loop skips the device steps; a frame's phases are timed in nanoseconds of
// the steady clock; an empty delayed-call pass is not timed, nor the skinning pass while no skinned renderer is
// visible (`AnySkinnedMeshRendererVisible`); the input step combines joystick rows only after a joystick value
// changed. The step observer (`SetPlayerLoopStepObserver`) lets tests check the order of steps.
#include "Runtime/Player/PlayerLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <initializer_list>
#include <time.h>

#include "Platform/Host/Frame.h"
#include "Platform/NumberText/NumberText.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Player/PlayerInput.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Network/WebStreamServices.h"
#include "Runtime/Player/ScriptMessageQueue.h"
#include "Runtime/Camera/ParticleServices.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "Runtime/Mono/Bridge/SocialServices.h"
#include "Runtime/Persistence/SubstanceServices.h"
#include "Runtime/Text/TextServices.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
bool gInsidePlayerLoop = false;
// Monotonic ticks spent inside completed frames, for the run summary.
uint64_t gTotalFrameTicks = 0;
uint32_t gPlayerFrameCounter = 0;
// With VORNA_PLAYER_TIMED_FROM=N the frames from the N-th on (counted from 0) are also summed apart, wall
// time and the main thread's CPU time, for timing runs that walk to a scene first.
struct TimedWindow
{
    bool on = false;
    uint32_t from = 0;
    uint32_t frames = 0;
    uint64_t wallTicks = 0;
    uint64_t cpuTicks = 0;
    uint64_t processTicks = 0;
};
TimedWindow& GetTimedWindow()
{
    static TimedWindow window = []
    {
        TimedWindow w;
        if (const char* text = getenv("VORNA_PLAYER_TIMED_FROM"); text != nullptr && text[0] != '\0')
        {
            char* end = nullptr;
            const unsigned long from = strtoul(text, &end, 10);
            w.on = end != text && *end == '\0';
            w.from = w.on ? (uint32_t)from : 0;
        }
        return w;
    }();
    return window;
}
PlayerPresentCallback gPresentCallback = nullptr;
void (*gApplicationEvents)() = nullptr;
void (*gStepObserver)(const char*) = nullptr;

void Step(const char* name)
{
    if (gStepObserver != nullptr)
        gStepObserver(name);
}

void CallHook(int slot)
{
    if (PlayerLoopHook hook = GetPlayerLoopHooks().hooks[slot])
        hook();
}

uint64_t Ticks()
{
    return (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The calling thread's, or the whole process's, CPU time in nanoseconds.
uint64_t CpuTicks(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return (uint64_t)t.tv_sec * 1000000000ull + (uint64_t)t.tv_nsec;
}

// Adds the time between construction and destruction to one timing sum.
class ScopedTiming
{
public:
    explicit ScopedTiming(uint64_t& sum) : m_Sum(sum), m_Start(Ticks()) {}
    ~ScopedTiming() { m_Sum += Ticks() - m_Start; }
    ScopedTiming(const ScopedTiming&) = delete;
    ScopedTiming& operator=(const ScopedTiming&) = delete;

private:
    uint64_t& m_Sum;
    uint64_t m_Start;
};

// Cleared on every exit from the loop, also when an exception passes.
class RecursionGuard
{
public:
    RecursionGuard() { gInsidePlayerLoop = true; }
    ~RecursionGuard() { gInsidePlayerLoop = false; }
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
};

// A behaviour pass with nothing listed is not timed: the pass only integrates its empty lists, shorter than
// the two clock reads that would time it.
template <class Manager>
void TimedBehaviourPass(Manager& manager, uint64_t& sum)
{
    if (manager.IsEmpty())
    {
        manager.Update();
        return;
    }
    ScopedTiming timing(sum);
    manager.Update();
}

bool AnyHook(std::initializer_list<int> slots)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (int slot : slots)
        if (hooks.hooks[slot] != nullptr)
            return true;
    return false;
}

// Hooks timed as one phase; when no module installed any of them there is nothing to time.
void TimedHooks(uint64_t& sum, std::initializer_list<int> slots)
{
    if (!AnyHook(slots))
        return;
    ScopedTiming timing(sum);
    for (int slot : slots)
        CallHook(slot);
}

bool DeviceIsValid() { return IsGfxDevice() && GetGfxDevice().IsValidState(); }

void RunDelayedCalls(int mask)
{
    Step(mask == kRunFixedFrameRate     ? "DelayedCalls(1)"
         : mask == kRunDynamicFrameRate ? "DelayedCalls(2)"
         : mask == kRunStartupFrame     ? "DelayedCalls(4)"
                                        : "DelayedCalls(32)");
    if (Object* manager = GetManagerPtrFromContext(kDelayedCallManager))
    {
        DelayedCallManager* calls = static_cast<DelayedCallManager*>(manager);
        // With nothing queued the pass only counts itself: shorter than the two clock reads that would time it.
        if (calls->GetRecordCount() == 0)
        {
            calls->Update(mask);
            return;
        }
        ScopedTiming timing(GetPlayerFrameTimings().delayedCalls);
        calls->Update(mask);
    }
}

void NetworkManagersUpdate()
{
    Step("NetworkUpdate");
    for (int slot : {kNetworkManager, kMasterServerInterface})
        if (Object* manager = GetManagerPtrFromContext(slot))
            static_cast<GameManager*>(manager)->NetworkUpdate();
}

void UpdateCursorInsideWindow()
{
    Step("PlayerUpdateCursorInsideWindow");
    ScreenManager* screen = GetScreenManagerPtr();
    const InputFrameState* input = GetPlayerInputState();
    if (screen == nullptr || input == nullptr)
        return;
    const float x = input->m_MousePosition[0];
    const float y = input->m_MousePosition[1];
    screen->SetCursorInsideWindow(x >= 0.0f && x <= (float)screen->GetWidth() && y >= 0.0f &&
                                  y <= (float)screen->GetHeight());
}

void FixedStepLoop(TimeManager* time)
{
    PlayerFrameTimings& timings = GetPlayerFrameTimings();
    int step = 0;
    while (time != nullptr && time->NextFixedStep())
    {
        Step("FixedStep");
        if (step == 0)
            CallHook(kHookPhysicsFirstFixedStep);
        AudioFixedUpdate();
        Step("FixedUpdate");
        TimedBehaviourPass(GetFixedBehaviourManager(), timings.fixedBehaviours);
        TimedHooks(timings.animation, {kHookAnimatorFixedAfterBehaviours, kHookLegacyAnimation});
        TimedHooks(timings.physics, {kHookPhysicsStep, kHookPhysics2DStep});
        CallHook(kHookAnimatorFixedLast);
        RunDelayedCalls(kRunFixedFrameRate);
        ++step;
    }
    timings.fixedStepCount = step;
}
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    static PlayerLoopHooks hooks;
    return hooks;
}

PlayerFrameTimings& GetPlayerFrameTimings()
{
    static PlayerFrameTimings timings;
    return timings;
}

uint32_t GetPlayerFrameCounter() { return gPlayerFrameCounter; }

void SetPlayerPresentCallback(PlayerPresentCallback callback) { gPresentCallback = callback; }

void SetPlayerApplicationEventsCallback(void (*deliver)()) { gApplicationEvents = deliver; }

void SetPlayerLoopStepObserver(void (*observer)(const char* step)) { gStepObserver = observer; }

void PlayerRender()
{
    Step("PlayerRender");
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // The last frame's present may have left its read-back for now, so that this frame's update ran while the
    // rasteriser drew it: it is read before this frame draws over it.
    HostFinishPresentedFrame();
    for (;;)
    {
        if (!device.IsInsideFrame())
            device.BeginFrame();
        if (device.IsValidState())
            break;
        if (!device.HandleInvalidState())
        {
            WarningString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    Step("RenderCameras");
    RenderOffscreenCameras();
    RenderCameras();
    CallHook(kHookCanvasRenderOverlays);
    GUIManagerRepaint();
}

bool PlayerLoop(bool batchMode, bool performRendering, void* hookObject)
{
    (void)hookObject;
    if (gInsidePlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    RecursionGuard guard;
    PlayerFrameTimings& timings = GetPlayerFrameTimings();
    const uint64_t frameStart = Ticks();
    TimedWindow& window = GetTimedWindow();
    const bool timed = window.on && gPlayerFrameCounter >= window.from;
    const uint64_t cpuStart = timed ? CpuTicks(CLOCK_THREAD_CPUTIME_ID) : 0;
    const uint64_t processStart = timed ? CpuTicks(CLOCK_PROCESS_CPUTIME_ID) : 0;

    if (IsGfxDevice() && !GetGfxDevice().IsValidState() && !GetGfxDevice().HandleInvalidState())
    {
        WarningString("Skipped frame because GfxDevice is in invalid state (device lost)");
        return false;
    }
    SubstanceWakeWorkerIfIdle();
    if (!batchMode)
        UpdateCursorInsideWindow();

    TimeManager* time = GetTimeManagerPtr();
    Step("TimeManager::AdvanceFrame");
    if (time != nullptr)
        time->AdvanceFrame();
    Step("UpdateWebStreams");
    UpdateWebStreams();
    Step("PreloadManager::UpdatePreloading");
    GetPreloadManager().UpdatePreloading();
    // The renderers the last frame's cameras did not see become invisible here; a frame that draws no
    // camera (batch mode) saw nothing, so visibility stays as the last drawn frame left it.
    if (performRendering && !batchMode)
    {
        Step("RendererScene::BeginFrame");
        RendererSceneBeginFrame();
    }
    RenderBufferManagerGarbageCollect(15);
    TextCacheTrimUnused();
    CallHook(kHookCanvasUpdateLayout);
    Step("InputManager::BeginFrame");
    PlayerInputBeginFrame();
    RunDelayedCalls(kRunStartupFrame);
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
        CallHook(kHookPhysicsTimeScaleZero);
    Step("ApplicationEvents");
    if (gApplicationEvents != nullptr)
        gApplicationEvents();

    FixedStepLoop(time);
    CallHook(kHookPhysicsAfterFixedLoop);
    CallHook(kHookPhysics2DAfterFixedLoop);

    Step("GUIManager::ProcessInput");
    GUIManagerProcessInput();
    if (const BuildSettings* build = GetBuildSettings(); build != nullptr && build->usesOnMouseEvents)
    {
        Step("SendMouseEvents.DoSendMouseEvents");
        ScriptingDoSendMouseEvents(GUIManagerEventConsumed() ? 1 : 0, 1);
    }
    CallHook(kHookNavigation);
    Step("Update");
    TimedBehaviourPass(GetBehaviourManager(), timings.behaviours);
    RunDelayedCalls(kRunDynamicFrameRate);
    TimedHooks(timings.animation, {kHookAnimatorBeforeAnimation, kHookLegacyAnimation, kHookAnimatorAfterAnimation});
    NetworkManagersUpdate();
    Step("ParticleSystem::UpdateAll");
    ParticleSystemUpdateAll();
    Step("LateUpdate");
    TimedBehaviourPass(GetLateBehaviourManager(), timings.behaviours);
    RunDelayedCalls(kRunDynamicFrameRate);
    Step("Audio::Update");
    AudioUpdate();
    ParticleEmitterUpdateAll();
    if (performRendering && DeviceIsValid())
        CallHook(kHookPhysicsAfterAudio);
    ParticleSystemFinishUpdateAll();
    UpdateRendererSceneMembership();
    if (performRendering && DeviceIsValid())
    {
        Step("SkinnedMeshRenderer::UpdateAll");
        // With no skinned renderer visible the pass has nothing to skin: shorter than the two clock reads.
        if (!AnySkinnedMeshRendererVisible())
            SkinnedMeshRendererUpdateAll();
        else
        {
            ScopedTiming timing(timings.skinning);
            SkinnedMeshRendererUpdateAll();
        }
    }
    Step("ScriptMessages");
    SendMessage(GetScriptMessageQueue());
    Step("UpdateManager");
    GetUpdateManager().Update();
    if (performRendering && DeviceIsValid())
        AudioUpdateVideoTextures();
    CallHook(kHookCanvasPlaceCameraCanvases);
    CallHook(kHookCanvasWillRender);
    CallHook(kHookCanvasSubmitWorldCanvases);
    CallHook(kHookCanvasSubmitCameraCanvases);

    if (performRendering)
    {
        const uint64_t start = Ticks();
        if (!batchMode)
            PlayerRender();
        RunDelayedCalls(kEndOfFrame);
        if (!batchMode && IsGfxDevice())
        {
            Step("GfxDevice::PresentFrame");
            GetGfxDevice().EndFrame();
            GetGfxDevice().PresentFrame();
            const PlayerFrameTimings handed = timings;
            timings = PlayerFrameTimings();
            if (gPresentCallback != nullptr)
                gPresentCallback(handed);
        }
        // Added after the zeroing: a presented record carries the rendering time of the frame before.
        timings.rendering += Ticks() - start;
    }
    Step("RendererScene::EndFrame");
    RendererSceneEndFrame();
    Step("ApplyRequestedResolution");
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ApplyRequestedResolution();
    Step("InputManager::EndFrame");
    PlayerInputEndFrame();
    GUIManagerEndFrame();
    ++gPlayerFrameCounter;
    PlayerIssuePendingFirstLevel();
    ShaderCacheEndFrameRelease();
    Step("PerFrameMaintenance");
    if (AllocatorRouter* router = GetAllocatorRouter())
        router->PerFrameMaintenance(false);
    PumpGameCenterCallbacks();
    if (IsGfxDevice())
        GetGfxDevice().ResetFrameStats();
    const uint64_t frameTicks = Ticks() - frameStart;
    gTotalFrameTicks += frameTicks;
    if (timed)
    {
        ++window.frames;
        window.wallTicks += frameTicks;
        window.cpuTicks += CpuTicks(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        window.processTicks += CpuTicks(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    }
    return true;
}

void PrintPlayerRunSummary()
{
    const double meanMilliseconds =
        gPlayerFrameCounter == 0 ? 0.0 : (double)gTotalFrameTicks / 1e6 / (double)gPlayerFrameCounter;
    CLocaleScope numbersInTheCLocale;
    printf("player: %u frames run, mean frame time %.3f ms\n", gPlayerFrameCounter, meanMilliseconds);
    // The same mean to the nanosecond, for timing runs that compare frames of a few microseconds.
    if (const char* precise = getenv("VORNA_PLAYER_FRAME_NS"); precise != nullptr && precise[0] != '\0')
        printf("player: mean frame time %.0f ns\n", meanMilliseconds * 1e6);
    if (const TimedWindow& window = GetTimedWindow(); window.on)
    {
        const double frames = window.frames == 0 ? 1.0 : (double)window.frames;
        printf("player: %u frames from frame %u, mean frame time %.0f ns, main thread CPU %.0f ns, process CPU %.0f ns\n",
               window.frames, window.from, (double)window.wallTicks / frames, (double)window.cpuTicks / frames,
               (double)window.processTicks / frames);
    }
    fflush(stdout);
}
