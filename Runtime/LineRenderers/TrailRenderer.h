// TrailRenderer (ClassID 96): a fading ribbon behind a moving object. Each frame it records the object's
// world position when it has moved more than the minimum vertex distance from the newest point, drops points
// older than m_Time seconds, and draws the points as a camera-facing strip from the object (start width,
// colour entry 0) to the oldest point (end width, colour entry 4). With autodestruct on, in play mode, the
// game object is destroyed once a trail that had two or more points has run out. Main thread only.
#pragma once

#include <cstdint>
#include <list>

#include "Runtime/Geometry/CameraFacingLineStrip.h"
#include "Runtime/Mesh/Renderer.h"

namespace trail_renderer_transfer
{
struct ColorTable
{
    ColorRGBA32* colors;
    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int k = 0; k < 5; ++k)
            transfer.Transfer(colors[k], kNames[k]);
    }
};
} // namespace trail_renderer_transfer

class TrailRenderer : public Renderer
{
public:
    static constexpr int kClassID = 96;

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Renderer::Transfer(transfer);
        transfer.Transfer(m_Time, "m_Time", 2048);
        transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", 2048);
        transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", 2048);
        trail_renderer_transfer::ColorTable table{m_Colors};
        transfer.Transfer(table, "m_Colors", 2048);
        transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
        transfer.Transfer(m_Autodestruct, "m_Autodestruct");
        if (transfer.IsReading())
            m_TrailStarted = m_TrailStarted && m_Autodestruct;
    }

    // White fading to transparent, five-second points, 0.1 minimum distance, the trail emptied.
    void Reset() override;
    // The per-frame trail update: expiry, a new point when moved far enough, autodestruct; stays queued.
    void UpdateSceneMembership() override;
    void UpdateTransformInfo() override;
    // The strip from the object's current position through the recorded points.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    void OnTransformChanged();

    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool on) { m_Autodestruct = on; }
    float GetStartWidth() const { return m_Parameters.startWidth; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetWidths(float startWidth, float endWidth);
    const ColorRGBA32* GetColors() const { return m_Colors; }
    void SetColor(int index, const ColorRGBA32& color);
    // Newest first.
    const std::list<Vector3f>& GetPoints() const { return m_Points; }
    const std::list<float>& GetPointTimes() const { return m_Times; }
    const MinMaxAABB& GetTrailBounds() const { return m_TrailBounds; }
    bool HasTrailStarted() const { return m_TrailStarted; }

    static void InitializeClass();
    static void RegisterClass();

private:
    bool m_PositionChanged = false;
    bool m_TrailStarted = false;
    std::list<Vector3f> m_Points;
    std::list<float> m_Times;
    MinMaxAABB m_TrailBounds{Vector3f::zero, Vector3f::zero};
    ColorRGBA32 m_Colors[5];
    LineParameters m_Parameters;
    float m_Time = 0.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
};

void RegisterClass_TrailRenderer();
