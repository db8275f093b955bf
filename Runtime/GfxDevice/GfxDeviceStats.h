// Per-frame drawing statistics of a device: thirteen frame-counter words cleared together, the screen
// parameters, and the frame timers.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The thirteen 64-bit frame-counter words. The back ends add draws; the base writes the batching block
// and batchingTicks.
struct GfxDeviceFrameCounters
{
    int64_t drawCalls;      // word 0
    int64_t triangles;      // word 1
    int64_t vertices;       // word 2
    int64_t setPassCalls;   // word 3
    int64_t immediateDraws; // word 4
    int64_t dynamicDraws;   // word 5
    // Batching block (words 6-7): four int32_t.
    int32_t batches;
    int32_t batchedDrawCalls;
    int32_t batchedTriangles;
    int32_t batchedVertices;
    int64_t batchingTicks;       // word 8: machine-time units between begin and end of batches
    int64_t renderTargetChanges; // word 9
    int64_t shadowCasters;       // word 10
    int64_t usedTextureCount;    // word 11
    int64_t usedTextureBytes;    // word 12
};
static_assert(sizeof(GfxDeviceFrameCounters) == 13 * 8, "thirteen frame-counter words");

class GfxDeviceStats
{
public:
    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;
    GfxDeviceStats(const GfxDeviceStats&) = default;
    GfxDeviceStats& operator=(const GfxDeviceStats&) = default;

    // Negative byte sizes and sample counts keep the current value.
    virtual void SetScreenParams(int32_t width, int32_t height, int32_t backBytesPerPixel, int32_t frontBytesPerPixel,
                                 int32_t depthBytesPerPixel, int32_t antiAliasing);
    virtual void Reserved() {}

    void ResetFrame();
    void BeginFrameStats();
    void EndFrameStats();
    // Like EndFrameStats, into the render-thread time.
    void EndRenderThreadStats();
    // Copies the first ten words and renderThreadTime, then the other three words and renderTime.
    void CopyFrameStatsTo(GfxDeviceStats& out) const;
    // Adds one draw to the counters (back ends).
    void AddDrawCall(int32_t primitives, int32_t vertices);
    void AddBatch(int32_t calls, int32_t triangles, int32_t vertices);

    GfxDeviceFrameCounters& GetCounters() { return m_Counters; }
    const GfxDeviceFrameCounters& GetCounters() const { return m_Counters; }
    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }
    int32_t GetScreenBytes() const { return m_ScreenBytes; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    float GetRenderTime() const { return m_RenderTime; }
    // Takes time that was not spent rendering (a wait for the render thread) out of the render time.
    void SubtractRenderTime(float seconds) { m_RenderTime -= seconds; }
    float GetRenderThreadTime() const { return m_RenderThreadTime; }
    bool IsRunning() const { return m_Running; }

private:
    GfxDeviceFrameCounters m_Counters;
    int32_t m_ScreenWidth = 64;
    int32_t m_ScreenHeight = 64;
    int32_t m_FrontBytesPerPixel = 4;
    int32_t m_BackBytesPerPixel = 4;
    int32_t m_DepthBytesPerPixel = 4;
    int32_t m_AntiAliasing = 0;
    int32_t m_ScreenBytes = 49152;
    int32_t m_Reserved = 0;
    double m_StartTime = 0.0; // monotonic seconds
    float m_RenderTime = 0.0f;
    float m_RenderThreadTime = 0.0f;
    bool m_Running = false;
};

// Stops the statistics and adds the elapsed time to the render-thread time (the render-thread worker).
inline void EndRenderThreadStats(GfxDeviceStats& stats) { stats.EndRenderThreadStats(); }

// Machine time for batching ticks (nanoseconds of the monotonic clock).
int64_t GetBatchingTicks();
