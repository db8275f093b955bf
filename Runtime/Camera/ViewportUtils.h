// Small routines shared by everything that draws around a camera: rounding a float pixel rectangle to
// integers, turning a bottom-left viewport into the device's orientation, pixel-space and full-screen
// projections, the six planes of a projection and the device's clip planes for shaders, and scope guards that
// save and restore the device matrices around nested drawing. No state of their own. Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class GfxDevice;

// Integer pixel rectangle, origin at the bottom left.
struct RectInt
{
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool operator==(const RectInt&) const = default;
};

// X and Y are the rounded corner (floor of value + 0.5); width and height follow the rounded right and top
// edges, which are never below 0. Non-finite and huge values are clamped to the Int32 range instead of
// converting out of range.
RectInt RoundRectToInt(const Rectf& rect);

// To the device's orientation, for every viewport or scissor set from a camera rectangle. The OpenGL ES
// devices keep the bottom-left origin (their viewport follows the projection flip), as does any device while a
// render texture is the colour target; otherwise y is measured from the top of the target, and a rectangle
// reaching past the top is cut at it.
void FlipViewportForDevice(const GfxDevice& device, RectInt& rect);
// The device viewport from a float rectangle: the corner rounded as RoundRectToInt, the sizes rounded on their
// own; then flipped for the device.
void SetViewportFromRect(const Rectf& rect);

// Orthographic projection from (x, x + width) and (y, y + height), near -1, far 100.
void CalculatePixelMatrix(const Rectf& rect, Matrix4x4f& out);
// The pixel matrix with the half-texel offset as the device's projection; with identityView the view matrix
// becomes identity.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool identityView, bool flip);
// Projection (dx, dx + 1, dy, dy + 1, near, far), where (dx, dy) is half a pixel of the viewport on devices
// that need a half-texel offset (none with noOffset), and view identity.
void LoadFullScreenOrthoMatrix(bool noOffset, GfxDevice& device, float nearPlane = -1.0f, float farPlane = 100.0f);
// (0.5, 0.5) to a render texture, (-0.5, -0.5) to the screen, on a device that needs the offset; else zero.
Vector2f GetHalfTexelOffset();
// Moves the matrix's translation by the offset scaled by its x and y scales (y negated with flip).
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix);

// The planes of a column-major projection in the order left, right, bottom, top, near, far, each divided by
// the length of its normal; a point p is inside a plane when Dot(normal, p) + distance >= 0. A plane whose
// normal has length 0 is left unnormalised.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);
// The planes of the device's projection x view, written to vorna_CameraWorldClipPlanes0 to 5.
void SetDeviceFrustumPlanes(GfxDevice& device);
// The world matrix and the renderer's transform type (scale kind in bits 0-1, mirrored in bit 2).
void SetGfxWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);

// Saves the device's world, view and projection matrices; restores projection, view and world, then the clip
// planes, when it goes out of scope.
class DeviceMatrices
{
public:
    explicit DeviceMatrices(GfxDevice& device);
    ~DeviceMatrices();
    DeviceMatrices(const DeviceMatrices&) = delete;
    DeviceMatrices& operator=(const DeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// The same for view and projection only.
class DeviceViewProjMatrices
{
public:
    explicit DeviceViewProjMatrices(GfxDevice& device);
    ~DeviceViewProjMatrices();
    DeviceViewProjMatrices(const DeviceViewProjMatrices&) = delete;
    DeviceViewProjMatrices& operator=(const DeviceViewProjMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};
