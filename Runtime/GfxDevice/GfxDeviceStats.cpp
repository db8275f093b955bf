// Frame statistics of a device.
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <chrono>
#include <cstring>

#include "Platform/Host/SystemInfo.h"

Int64 GetBatchingTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GfxDeviceStats::GfxDeviceStats()
{
    std::memset(&m_Counters, 0, sizeof(m_Counters));
}

void GfxDeviceStats::SetScreenParams(Int32 width, Int32 height, Int32 backBytesPerPixel, Int32 frontBytesPerPixel,
                                     Int32 depthBytesPerPixel, Int32 antiAliasing)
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
    const Int32 samples = m_AntiAliasing > 0 ? m_AntiAliasing : 1;
    m_ScreenBytes = width * height * (m_FrontBytesPerPixel + samples * (m_BackBytesPerPixel + m_DepthBytesPerPixel));
}

void GfxDeviceStats::ResetFrame()
{
    std::memset(&m_Counters, 0, sizeof(m_Counters));
}

void GfxDeviceStats::BeginFrameStats()
{
    m_Running = true;
    m_StartTime = GetMonotonicSeconds();
}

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

void GfxDeviceStats::CopyFrameStatsTo(GfxDeviceStats& out) const
{
    std::memcpy(&out.m_Counters, &m_Counters, 10 * 8);
    out.m_RenderThreadTime = m_RenderThreadTime;
    std::memcpy(reinterpret_cast<char*>(&out.m_Counters) + 10 * 8, reinterpret_cast<const char*>(&m_Counters) + 10 * 8,
                3 * 8);
    out.m_RenderTime = m_RenderTime;
}

void GfxDeviceStats::AddDrawCall(Int32 primitives, Int32 vertices)
{
    m_Counters.drawCalls += 1;
    m_Counters.triangles += primitives;
    m_Counters.vertices += vertices;
}

void GfxDeviceStats::AddBatch(Int32 calls, Int32 triangles, Int32 vertices)
{
    m_Counters.batches += 1;
    m_Counters.batchedDrawCalls += calls;
    m_Counters.batchedTriangles += triangles;
    m_Counters.batchedVertices += vertices;
}
