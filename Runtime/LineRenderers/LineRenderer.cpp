// LineRenderer: its points, bounds and per-camera strip; the strip drawing the trail renderer shares.
#include "Runtime/LineRenderers/LineRenderer.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

// Keeps a list of points and turns it into a ribbon for the camera that is drawing. Setters and
// loading change the points, update the has-content flag and mark the bounds; UpdateTransformInfo
// later turns the points into world and local boxes, and Render rebuilds the strip from scratch at
// each draw. Render copies the points into world space through LinePointScratch and hands them to
// DrawCameraFacingStrip, which trails use as well.
VORNA_REGISTER_CLASS(LineRenderer, Renderer, kConcrete, .init = &LineRenderer::InitializeClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(LineRenderer)

namespace
{
// Position, colour and first texture coordinate.
constexpr uint32_t kStripChannels = 13;
} // namespace

// The pointer refers either into this object or into its own vector, so what data() returns is
// valid only while the scratch lives.
LinePointScratch::LinePointScratch(size_t count)
{
    // Both tests come to the same limit of 1984 bytes: with 12-byte points, 165 points (1980
    // bytes) fit on the stack and 166 (1992 bytes) go to the heap.
    if (count * sizeof(Vector3f) + 15 <= 1999 && count * sizeof(Vector3f) <= sizeof(m_Stack))
        m_Points = reinterpret_cast<Vector3f*>(m_Stack);
    else
    {
        m_Heap.resize(count);
        m_Points = m_Heap.data();
    }
}

// Expects world-space points, at least two of them, as both callers check. Three points give six
// vertices, which a triangle strip joins into four triangles.
bool DrawCameraFacingStrip(const BaseRenderer& renderer, const Camera& camera, LineParameters& params,
                           const Vector3f* points, int32_t count, const VertexChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    const uint32_t vertexCount = uint32_t(count) * 2u;
    // A refused chunk leaves before params is touched and before anything needs releasing.
    if (!vbo.AcquireChunk(kStripChannels, vertexCount, 0, kDrawTriangleStrip, &vertices, nullptr) || vertices == nullptr)
        return false;
    params.outVertices = static_cast<LineStripVertex*>(vertices);
    params.matrix = camera.GetWorldToCameraMatrix();
    BuildCameraFacingLineStrip(params, points, count);
    // The vertex memory belongs to the chunk, so the pointer is dropped before the chunk is given
    // back.
    params.outVertices = nullptr;
    vbo.ReleaseChunk(vertexCount, 0);
    // The vertices were built in camera space, so camera-to-world becomes the world matrix; the
    // view transform then cancels it and the strip lands where it was built.
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    device.SetWorldMatrix(cameraToWorld.GetPtr());
    if (const CustomPropertyBlock* block = renderer.GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block, device);
    vbo.DrawChunk(channels);
    return true;
}

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererLine)
{
    m_Parameters.m_StartColor = ColorRGBA32(0, 0, 0, 0);
    m_Parameters.m_EndColor = ColorRGBA32(0, 0, 0, 0);
    SetHasContent(false);
}

void LineRenderer::InitializeClass() { RegisterFieldRename("LineRenderer", "m_WorldSpace", "m_UseWorldSpace"); }

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    SetHasContent(true);
}

void LineRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // Loading fills m_Positions without going through the setters, so the flag is worked out again
    // here.
    SetHasContent(m_Positions.size() >= 2);
    if ((awakeMode & 1) == 0)
        BoundsChanged();
}

void LineRenderer::UpdateSceneMembership()
{
    Renderer::UpdateSceneMembership();
    if (m_BoundsDirty)
        BoundsChanged();
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    m_UseWorldSpace = worldSpace;
    BoundsChanged();
}

// The source must not point into m_Positions, since assign overwrites that storage while reading.
void LineRenderer::SetPositions(const Vector3f* positions, size_t count)
{
    m_Positions.assign(positions, positions + count);
    SetHasContent(m_Positions.size() >= 2);
    BoundsChanged();
}

void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        ErrorString("LineRenderer.SetVertexCount: the count must not be negative", GetInstanceID());
        return;
    }
    // Growing appends points at the origin and shrinking drops them from the end: going from 2 to
    // 4 keeps the first two and adds two at (0, 0, 0).
    m_Positions.resize(size_t(count), Vector3f(0, 0, 0));
    SetHasContent(m_Positions.size() >= 2);
    BoundsChanged();
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    if (index < 0 || size_t(index) >= m_Positions.size())
    {
        ErrorString("LineRenderer.SetPosition index out of bounds!", GetInstanceID());
        return;
    }
    m_Positions[size_t(index)] = position;
    BoundsChanged();
}

// Marks no bounds, as the box is taken from the points alone; the next draw picks up the new
// widths.
void LineRenderer::SetWidth(float startWidth, float endWidth)
{
    m_Parameters.startWidth = startWidth;
    m_Parameters.endWidth = endWidth;
}

void LineRenderer::SetColors(const ColorRGBA32& start, const ColorRGBA32& end)
{
    m_Parameters.m_StartColor = start;
    m_Parameters.m_EndColor = end;
}

void LineRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform* transform = GetTransform();
    // Done before the bounds, because the local-space branch below multiplies by this matrix. When
    // the transform is unchanged, the matrix from the earlier call is used.
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        if (transform != nullptr)
            info.transformType = uint32_t(transform->ComputeLocalToWorld(info.worldMatrix));
        else
        {
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    if (!m_BoundsDirty)
        return;
    MinMaxAABB box;
    for (const Vector3f& p : m_Positions)
        box.Encapsulate(p);
    // With no points nothing was encapsulated, so a zero box at the origin stands in.
    if (m_Positions.empty())
        box = MinMaxAABB(Vector3f::zero, Vector3f::zero);
    // Centre and half-size from the corners: points (0, 0, 0) and (0, 0, 1) give centre (0, 0,
    // 0.5) and extents (0, 0, 0.5).
    const AABB points((box.m_Max + box.m_Min) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    if (m_UseWorldSpace)
    {
        info.worldAABB = points;
        Matrix4x4f worldToLocal;
        if (transform != nullptr)
            worldToLocal = transform->GetWorldToLocalMatrix();
        else
            worldToLocal.SetIdentity();
        TransformCenterExtentsAABB(points, worldToLocal, info.localAABB);
    }
    else
    {
        info.localAABB = points;
        TransformCenterExtentsAABB(points, info.worldMatrix, info.worldAABB);
    }
}

void LineRenderer::Render(int, const VertexChannelBindings& channels)
{
    const int32_t count = int32_t(m_Positions.size());
    if (count < 2)
        return;
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    LinePointScratch scratch{size_t(count)};
    Vector3f* points = scratch.data();
    // A null transform here means the points are taken as they are, either because they are
    // already in world space or because there is no transform to apply.
    Transform* transform = m_UseWorldSpace ? nullptr : GetTransform();
    for (int32_t i = 0; i < count; ++i)
        points[i] = transform != nullptr ? transform->TransformPoint(m_Positions[size_t(i)]) : m_Positions[size_t(i)];
    MinMaxAABB scratchBounds(Vector3f::zero, Vector3f::zero);
    // Works on a copy, so the per-draw pointers never reach the stored parameters. The bounds
    // written during the build are discarded.
    LineParameters params = m_Parameters;
    params.outBounds = &scratchBounds;
    params.colorTable = nullptr;
    DrawCameraFacingStrip(*this, *camera, params, points, count, channels);
}
