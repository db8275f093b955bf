// One frame of the engine: time, loading, input, the fixed-step simulation, behaviour updates, the
// modules' per-frame steps, rendering and end-of-frame clean-up, in a fixed order. Main thread only.
#pragma once

#include <cstdint>

using PlayerLoopHook = void (*)();

// Callbacks that optional modules install when they start; null slots are skipped.
enum PlayerLoopHookSlot
{
    kHookAnimatorFixedLast = 0,
    kHookAnimatorAfterAnimation = 1,
    kHookAnimatorBeforeAnimation = 2,
    kHookAnimatorFixedAfterBehaviours = 3,
    kHookPhysicsStep = 4,
    kHookPhysicsAfterFixedLoop = 5,
    kHookPhysicsTimeScaleZero = 6,
    kHookPhysicsAfterAudio = 7,
    kHookPhysicsFirstFixedStep = 8,
    kHookPhysics2DAfterFixedLoop = 9,
    kHookPhysics2DStep = 10,
    kHookNavigation = 11,
    kHookLegacyAnimationUnused = 12,
    kHookLegacyAnimation = 13,
    kHookCanvasSubmitWorldCanvases = 14,
    kHookCanvasSubmitCameraCanvases = 15,
    kHookCanvasRenderOverlays = 16,
    kHookCanvasUpdateLayout = 17,
    kHookCanvasPlaceCameraCanvases = 18,
    kHookCanvasWillRender = 19,
    kHookBeforeLoading = 20,
    kPlayerLoopHookCount = 21,
};

struct PlayerLoopHooks
{
    PlayerLoopHook hooks[kPlayerLoopHookCount] = {};
};
PlayerLoopHooks& GetPlayerLoopHooks();

// Monotonic-clock tick sums of the frame's phases; zeroed after every present.
struct PlayerFrameTimings
{
    uint64_t fixedBehaviours = 0;
    uint64_t physics = 0;
    uint64_t behaviours = 0;
    uint64_t delayedCalls = 0;
    uint64_t skinning = 0;
    uint64_t animation = 0;
    uint64_t rendering = 0;
    int32_t fixedStepCount = 0;
};
PlayerFrameTimings& GetPlayerFrameTimings();

// True when the frame ran or was refused as recursive; false when the device was lost. The shell passes
// false, true and null.
bool PlayerLoop(bool batchMode, bool performRendering, void* hookObject);
void PlayerRender();
uint32_t GetPlayerFrameCounter();
// Prints the frames run and their mean duration, one line on standard output.
void PrintPlayerRunSummary();

// Called with the timings right after the device presents a frame; the shell installs its present
// callback here.
using PlayerPresentCallback = void (*)(const PlayerFrameTimings& timings);
void SetPlayerPresentCallback(PlayerPresentCallback callback);
// The shell's pending application events, delivered to scripts once per frame.
void SetPlayerApplicationEventsCallback(void (*deliver)());
// Observes each step of the loop by name before it runs (tests); null turns it off.
void SetPlayerLoopStepObserver(void (*observer)(const char* step));
