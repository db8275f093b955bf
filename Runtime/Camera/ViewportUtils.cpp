// Rounding of pixel rectangles, device viewports, pixel-space and full-screen projections, projection planes
// and the device matrix guards.
//
// Rules kept: `RoundRectToInt` clamps NaN and out-of-range values to the Int32 range; `FlipViewportForDevice` works
// in 64 bits and clamps likewise, taking the screen height from the window rectangle.
#include "Runtime/Camera/ViewportUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Truncation toward zero, with NaN as 0 and values beyond the Int32 range clamped to it.
int32_t TruncateClamped(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t FloorToInt(float value)
{
    // Truncating after subtracting just under 1 is floor for negative values.
    return value >= 0.0f ? TruncateClamped(value) : TruncateClamped(value - 0.99999994f);
}

// The far edge converted as an unsigned value: a negative edge is 0.
int32_t EdgeToInt(float value) { return value < 0.0f ? 0 : TruncateClamped(value); }
}

RectInt RoundRectToInt(const Rectf& rect)
{
    RectInt out;
    out.x = FloorToInt(rect.x + 0.5f);
    out.y = FloorToInt(rect.y + 0.5f);
    // In 64 bits: a far edge at the top of the range minus a negative corner must not overflow.
    const int64_t right = EdgeToInt(rect.x + rect.width + 0.5f);
    const int64_t top = EdgeToInt(rect.y + rect.height + 0.5f);
    const int64_t width = right - out.x;
    const int64_t height = top - out.y;
    out.width =
        static_cast<int32_t>(width > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : width);
    out.height = static_cast<int32_t>(height > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                                   : height);
    return out;
}

namespace
{
bool IsGLESRenderer(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt ||
           renderer == kGfxRendererOpenGLES30;
}

bool DrawsToRenderTexture(const GfxDevice& device) { return device.GetActiveRenderTexture() != nullptr; }
}

void FlipViewportForDevice(const GfxDevice& device, RectInt& rect)
{
    // The OpenGL ES devices ignore the projection flip, so their viewport keeps the bottom-left origin.
    if (IsGLESRenderer(device.GetRenderer()) && !device.IsProjectionFlipped())
        return;
    if (DrawsToRenderTexture(device))
        return;
    const int32_t renderer = device.GetRenderer();
    // The other kinds take the screen height, which the window rectangle carries.
    const int64_t height = renderer == 1 || renderer == 2 || renderer == kGfxRendererMetal
                               ? device.GetCurrentTargetHeight()
                               : static_cast<int64_t>(GetRenderManager().GetWindowRect().height);
    // In 64 bits: the differences of extreme rectangles stay exact.
    const int64_t a = height - rect.y - rect.height;
    const int64_t b = height - rect.y;
    const int64_t y = std::max<int64_t>(0, std::min(a, b));
    const int64_t h = std::max(a, b) - y;
    const auto clamp32 = [](int64_t v)
    {
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    rect.y = clamp32(y);
    rect.height = clamp32(h);
}

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    RectInt viewport;
    viewport.x = FloorToInt(rect.x + 0.5f);
    viewport.y = FloorToInt(rect.y + 0.5f);
    viewport.width = EdgeToInt(rect.width + 0.5f);
    viewport.height = EdgeToInt(rect.height + 0.5f);
    FlipViewportForDevice(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

Vector2f GetHalfTexelOffset()
{
    if (!IsGfxDevice() || !GetGfxDevice().UsesHalfTexelOffset())
        return Vector2f(0.0f, 0.0f);
    return DrawsToRenderTexture(GetGfxDevice()) ? Vector2f(0.5f, 0.5f) : Vector2f(-0.5f, -0.5f);
}

void ApplyHalfTexelOffset(bool flip, Matrix4x4f& m)
{
    Vector2f offset = GetHalfTexelOffset();
    if (flip)
        offset.y = -offset.y;
    m[12] -= offset.x * m[0];
    m[13] -= offset.y * m[5];
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool identityView, bool flip)
{
    Matrix4x4f m;
    CalculatePixelMatrix(rect, m);
    ApplyHalfTexelOffset(flip, m);
    device.SetProjectionMatrix(m.GetPtr());
    if (identityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity.GetPtr());
    }
}

void LoadFullScreenOrthoMatrix(bool noOffset, GfxDevice& device, float nearPlane, float farPlane)
{
    float dx = 0.0f, dy = 0.0f;
    if (device.UsesHalfTexelOffset() && !noOffset)
    {
        int32_t viewport[4];
        device.GetViewport(viewport);
        dx = viewport[2] != 0 ? 0.5f / viewport[2] : 0.0f;
        dy = viewport[3] != 0 ? 0.5f / viewport[3] : 0.0f;
        if (!DrawsToRenderTexture(device))
            dy = -dy;
    }
    Matrix4x4f projection;
    projection.SetOrtho(dx, dx + 1.0f, dy, dy + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection.GetPtr());
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
}

void CalculatePixelMatrix(const Rectf& rect, Matrix4x4f& out)
{
    out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    // Row r of the column-major matrix: m.Get(r, 0..3).
    for (int i = 0; i < 6; ++i)
    {
        const int row = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        Plane& plane = planes[i];
        plane.normal = Vector3f(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                                m.Get(3, 2) + sign * m.Get(row, 2));
        plane.distance = m.Get(3, 3) + sign * m.Get(row, 3);
        const float length = Magnitude(plane.normal);
        if (length > 0.0f)
        {
            plane.normal = plane.normal / length;
            plane.distance /= length;
        }
    }
}

void SetDeviceFrustumPlanes(GfxDevice& device)
{
    static int firstPlane = -1;
    if (firstPlane < 0 && FindBuiltinShaderName("vorna_CameraWorldClipPlanes0", &firstPlane) != kBuiltinNameVector)
        firstPlane = -1;
    if (firstPlane < 0)
        return;
    Matrix4x4f worldToClip(device.GetDeviceProjectionMatrix());
    worldToClip *= Matrix4x4f(device.GetViewMatrix());
    Plane planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    // The six names follow one another in the vector list.
    for (int i = 0; i < 6; ++i)
        device.GetBuiltinParamValues().SetVector(firstPlane + i, planes[i].normal.x, planes[i].normal.y,
                                                 planes[i].normal.z, planes[i].distance);
}

void SetGfxWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.GetPtr(), transformType);
}

DeviceMatrices::DeviceMatrices(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMatrices::~DeviceMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection.GetPtr());
    m_Device.SetViewMatrix(m_View.GetPtr());
    m_Device.SetWorldMatrix(m_World.GetPtr());
    SetDeviceFrustumPlanes(m_Device);
}

DeviceViewProjMatrices::DeviceViewProjMatrices(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceViewProjMatrices::~DeviceViewProjMatrices()
{
    m_Device.SetProjectionMatrix(m_Projection.GetPtr());
    m_Device.SetViewMatrix(m_View.GetPtr());
    SetDeviceFrustumPlanes(m_Device);
}
