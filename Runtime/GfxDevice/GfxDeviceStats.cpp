// Frame statistics of a device.
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <chrono>
#include <cstring>

#include "Platform/Host/SystemInfo.h"

// Nanoseconds from a steady clock with an arbitrary start, so only the difference of two readings
// means anything.
int64_t GetBatchingTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GfxDeviceStats::GfxDeviceStats() { std::memset(&m_Counters, 0, sizeof(m_Counters)); }

// A negative format argument keeps the value stored earlier, while width and height are replaced
// on every call.
void GfxDeviceStats::SetScreenParams(int32_t width, int32_t height, int32_t backBytesPerPixel,
                                     int32_t frontBytesPerPixel, int32_t depthBytesPerPixel, int32_t antiAliasing)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (backBytesPerPixel >= 0)
        m_BackBytesPerPixel = backBytesPerPixel;
    if (frontBytesPerPixel >= 0)
        m_FrontBytesPerPixel = frontBytesPerPixel;
    if (depthBytesPerPixel >= 0)
        m_DepthBytesPerPixel = depthBytesPerPixel;
    if (antiAliasing >= 0)
        m_AntiAliasing = antiAliasing;
    const int32_t samples = m_AntiAliasing > 0 ? m_AntiAliasing : 1;
    // Only back and depth are multiplied by the sample count. 1920 x 1080 with 4 bytes each and 4
    // samples gives 4 + 4 * 8 = 36 bytes per pixel, 74,649,600 in total.
    m_ScreenBytes = width * height * (m_FrontBytesPerPixel + samples * (m_BackBytesPerPixel + m_DepthBytesPerPixel));
}

// Clears the counters only; screen values and accumulated times stay.
void GfxDeviceStats::ResetFrame() { std::memset(&m_Counters, 0, sizeof(m_Counters)); }

void GfxDeviceStats::BeginFrameStats()
{
    m_Running = true;
    m_StartTime = GetMonotonicSeconds();
}

// Needs BeginFrameStats first for the start time, and adds to the total rather than replacing it.
void GfxDeviceStats::EndFrameStats()
{
    m_Running = false;
    m_RenderTime += float(GetMonotonicSeconds() - m_StartTime);
}

void GfxDeviceStats::EndRenderThreadStats()
{
    m_Running = false;
    m_RenderThreadTime += float(GetMonotonicSeconds() - m_StartTime);
}

// Copies counters by byte offset, ten 8-byte slots and then three, so it depends on the struct's
// layout. The target keeps its own screen values and running state.
void GfxDeviceStats::CopyFrameStatsTo(GfxDeviceStats& out) const
{
    std::memcpy(&out.m_Counters, &m_Counters, 10 * 8);
    out.m_RenderThreadTime = m_RenderThreadTime;
    std::memcpy(reinterpret_cast<char*>(&out.m_Counters) + 10 * 8, reinterpret_cast<const char*>(&m_Counters) + 10 * 8,
                3 * 8);
    out.m_RenderTime = m_RenderTime;
}

void GfxDeviceStats::AddDrawCall(int32_t primitives, int32_t vertices)
{
    m_Counters.drawCalls += 1;
    m_Counters.triangles += primitives;
    m_Counters.vertices += vertices;
}

// One call records one batch; calls is the number of meshes merged into it, and drawCalls is left
// untouched.
void GfxDeviceStats::AddBatch(int32_t calls, int32_t triangles, int32_t vertices)
{
    m_Counters.batches += 1;
    m_Counters.batchedDrawCalls += calls;
    m_Counters.batchedTriangles += triangles;
    m_Counters.batchedVertices += vertices;
}
