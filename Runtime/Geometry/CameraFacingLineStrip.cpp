// The camera-facing line strip and the packed colour table it samples.
#include "Runtime/Geometry/CameraFacingLineStrip.h"

#include <cmath>

namespace
{
uint32_t Pack(const ColorRGBA32& c)
{
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

ColorRGBA32 Unpack(uint32_t v) { return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)); }
} // namespace

ColorRGBA32 SamplePackedColorTable(const ColorRGBA32* table, uint32_t position)
{
    const uint32_t index = position >> 16;
    const uint32_t f = (position >> 8) & 0xFFu;
    const uint32_t a = Pack(table[index]), b = Pack(table[index + 1]);
    const uint32_t low = ((a & 0x00FF00FFu) + ((((b & 0x00FF00FFu) - (a & 0x00FF00FFu)) * f) >> 8)) & 0x00FF00FFu;
    const uint32_t high = ((a & 0xFF00FF00u) + ((((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8)) * f)) & 0xFF00FF00u;
    return Unpack(low | high);
}

void BuildCameraFacingLineStrip(const LineParameters& params, const Vector3f* points, int32_t count)
{
    if (count < 2 || points == nullptr || params.outVertices == nullptr)
        return;
    const Matrix4x4f& m = params.matrix;
    Vector3f tangent = m.MultiplyPoint3(points[0]) - m.MultiplyPoint3(points[1]);
    LineStripVertex* out = params.outVertices;
    const ColorRGBAf start(params.m_StartColor.r / 255.0f, params.m_StartColor.g / 255.0f,
                           params.m_StartColor.b / 255.0f, params.m_StartColor.a / 255.0f);
    const ColorRGBAf end(params.m_EndColor.r / 255.0f, params.m_EndColor.g / 255.0f, params.m_EndColor.b / 255.0f,
                         params.m_EndColor.a / 255.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        const float t = float(i) / float(count - 1);
        const Vector3f P = m.MultiplyPoint3(points[i]);
        if (i != count - 1)
            tangent = P - m.MultiplyPoint3(points[i + 1]);
        const float sx = P.y * tangent.z - P.z * tangent.y;
        const float sy = P.z * tangent.x - P.x * tangent.z;
        const float l = sx * sx + sy * sy;
        const float k = l != 0.0f ? 1.0f / std::sqrt(l) : 0.0f;
        const float h = ((1.0f - t) * params.startWidth + t * params.endWidth) * 0.5f;
        const float ox = h * sx * k, oy = h * sy * k;
        ColorRGBA32 color;
        if (params.colorTable != nullptr)
            color = SamplePackedColorTable(params.colorTable, uint32_t(t * 262143.0f));
        else
            color = ColorRGBA32::FromColorRGBAf(ColorRGBAf((1.0f - t) * start.r + t * end.r,
                                                           (1.0f - t) * start.g + t * end.g,
                                                           (1.0f - t) * start.b + t * end.b,
                                                           (1.0f - t) * start.a + t * end.a));
        LineStripVertex& a = out[2 * i];
        LineStripVertex& b = out[2 * i + 1];
        a.position = Vector3f(P.x - ox, P.y - oy, P.z);
        a.color = color;
        a.uv[0] = t;
        a.uv[1] = 1.0f;
        b.position = Vector3f(P.x + ox, P.y + oy, P.z);
        b.color = color;
        b.uv[0] = t;
        b.uv[1] = 0.0f;
        if (params.outBounds != nullptr)
            params.outBounds->Encapsulate(points[i]);
    }
}
