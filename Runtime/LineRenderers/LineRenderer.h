// LineRenderer (ClassID 120): a polyline drawn as a flat ribbon facing the drawing camera. Its points are
// kept in world space or in its Transform's local space; each camera that draws it rebuilds the strip, two
// vertices per point, in camera space into the device's streaming buffer, width and colour interpolated from
// the first point to the last. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/CameraFacingLineStrip.h"
#include "Runtime/Mesh/Renderer.h"

namespace line_renderer_transfer
{
// The stored part of the strip description: the two widths and the two colours.
struct StoredLineParameters
{
    LineParameters& p;
    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(p.startWidth, "startWidth", 2048);
        transfer.Transfer(p.endWidth, "endWidth", 2048);
        transfer.Transfer(p.m_StartColor, "m_StartColor", 2048);
        transfer.Transfer(p.m_EndColor, "m_EndColor", 2048);
    }
};
} // namespace line_renderer_transfer

// One stored point: a Vector3f with its stored form.
struct LinePoint : Vector3f
{
    LinePoint() : Vector3f(0, 0, 0) {}
    LinePoint(const Vector3f& v) : Vector3f(v) {}
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};
static_assert(sizeof(LinePoint) == sizeof(Vector3f), "points are stored as plain vectors");

class Camera;

class LineRenderer : public Renderer
{
public:
    static constexpr int kClassID = 120;

    LineRenderer(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Renderer::Transfer(transfer);
        transfer.Transfer(m_Positions, "m_Positions", 2048);
        line_renderer_transfer::StoredLineParameters stored{m_Parameters};
        transfer.Transfer(stored, "m_Parameters", 2048);
        transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    }

    // World space, a unit line along z, white, in the scene (the widths stay).
    void Reset() override;
    // In the scene with two points or more; the bounds are marked unless just loaded from disk.
    void AwakeAfterLoad(int awakeMode) override;
    void UpdateSceneMembership() override;
    // World matrix when the transform changed; the points' box (width not added) when the bounds changed.
    void UpdateTransformInfo() override;
    // The strip for the current camera; nothing with fewer than two points or without a camera.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;

    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace);
    const std::vector<LinePoint>& GetPositions() const { return m_Positions; }
    // Replaces the points; the renderer joins the scene with two or more.
    void SetPositions(const Vector3f* positions, size_t count);
    void SetVertexCount(int count);
    // Out-of-range indices are refused with an error.
    void SetPosition(int index, const Vector3f& position);
    void SetWidth(float startWidth, float endWidth);
    void SetColors(const ColorRGBA32& start, const ColorRGBA32& end);
    const LineParameters& GetParameters() const { return m_Parameters; }

    static void InitializeClass();
    static void RegisterClass();

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    std::vector<LinePoint> m_Positions;
};

void RegisterClass_LineRenderer();

// Points copied for one draw: on the stack when small, else on the heap.
class LinePointScratch
{
public:
    explicit LinePointScratch(size_t count);
    Vector3f* data() { return m_Points; }

private:
    alignas(16) unsigned char m_Stack[1984];
    std::vector<Vector3f> m_Heap;
    Vector3f* m_Points;
};

// Acquires a strip chunk of 2 x count vertices, builds it with `params` (its output set here), releases and
// draws it in camera space, with the renderer's property overrides. False when the chunk was refused.
bool DrawCameraFacingStrip(const BaseRenderer& renderer, const Camera& camera, LineParameters& params,
                           const Vector3f* points, int32_t count, const VertexChannelBindings& channels);
