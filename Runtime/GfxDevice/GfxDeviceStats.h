// Per-frame drawing statistics of a device: thirteen frame-counter words cleared together, the screen
// parameters, and the frame timers.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The thirteen 64-bit frame-counter words. The back ends add draws; the base writes the batching block
// and batchingTicks.
struct GfxDeviceFrameCounters
{
    Int64 drawCalls;       // word 0
    Int64 triangles;       // word 1
    Int64 vertices;        // word 2
    Int64 setPassCalls;    // word 3
    Int64 immediateDraws;  // word 4
    Int64 dynamicDraws;    // word 5
    // Batching block (words 6-7): four Int32.
    Int32 batches;
    Int32 batchedDrawCalls;
    Int32 batchedTriangles;
    Int32 batchedVertices;
    Int64 batchingTicks;   // word 8: machine-time units between begin and end of batches
    Int64 renderTargetChanges;  // word 9
    Int64 shadowCasters;        // word 10
    Int64 usedTextureCount;     // word 11
    Int64 usedTextureBytes;     // word 12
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
    virtual void SetScreenParams(Int32 width, Int32 height, Int32 backBytesPerPixel, Int32 frontBytesPerPixel,
                                 Int32 depthBytesPerPixel, Int32 antiAliasing);
    virtual void Reserved() {}

    void ResetFrame();
    void BeginFrameStats();
    void EndFrameStats();
    // Like EndFrameStats, into the render-thread time.
    void EndRenderThreadStats();
    // Copies the first ten words and renderThreadTime, then the other three words and renderTime.
    void CopyFrameStatsTo(GfxDeviceStats& out) const;
    // Adds one draw to the counters (back ends).
    void AddDrawCall(Int32 primitives, Int32 vertices);
    void AddBatch(Int32 calls, Int32 triangles, Int32 vertices);

    GfxDeviceFrameCounters& GetCounters() { return m_Counters; }
    const GfxDeviceFrameCounters& GetCounters() const { return m_Counters; }
    Int32 GetScreenWidth() const { return m_ScreenWidth; }
    Int32 GetScreenHeight() const { return m_ScreenHeight; }
    Int32 GetScreenBytes() const { return m_ScreenBytes; }
    Int32 GetAntiAliasing() const { return m_AntiAliasing; }
    float GetRenderTime() const { return m_RenderTime; }
    float GetRenderThreadTime() const { return m_RenderThreadTime; }
    bool IsRunning() const { return m_Running; }

private:
    GfxDeviceFrameCounters m_Counters;
    Int32 m_ScreenWidth = 64;
    Int32 m_ScreenHeight = 64;
    Int32 m_FrontBytesPerPixel = 4;
    Int32 m_BackBytesPerPixel = 4;
    Int32 m_DepthBytesPerPixel = 4;
    Int32 m_AntiAliasing = 0;
    Int32 m_ScreenBytes = 49152;
    Int32 m_Reserved = 0;
    double m_StartTime = 0.0;  // monotonic seconds
    float m_RenderTime = 0.0f;
    float m_RenderThreadTime = 0.0f;
    bool m_Running = false;
};

// Stops the statistics and adds the elapsed time to the render-thread time (the render-thread worker).
inline void EndRenderThreadStats(GfxDeviceStats& stats) { stats.EndRenderThreadStats(); }

// Machine time for batching ticks (nanoseconds of the monotonic clock).
Int64 GetBatchingTicks();
