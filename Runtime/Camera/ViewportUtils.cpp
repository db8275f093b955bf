// Rounding of pixel rectangles, the pixel-space projection and projection planes.
#include "Runtime/Camera/ViewportUtils.h"

#include <cmath>
#include <limits>

#include "Runtime/Math/Matrix4x4.h"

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
