// The ribbon of the line and trail renderers: two vertices per point, pushed apart across the line in the
// camera's x-y plane by half the width there, coloured along the line, u running from 0 to 1.
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// One strip vertex, 24 bytes: position, colour, uv.
struct LineStripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LineStripVertex) == 24, "a line strip vertex is 24 bytes");

struct LineParameters
{
    LineParameters() { matrix.SetIdentity(); }

    LineStripVertex* outVertices = nullptr; // 2 x count vertices are written
    MinMaxAABB* outBounds = nullptr;        // grown by every point
    const ColorRGBA32* colorTable = nullptr; // five colours spaced along the line, or null
    ColorRGBA32 m_StartColor{255, 255, 255, 255};
    ColorRGBA32 m_EndColor{255, 255, 255, 255};
    Matrix4x4f matrix; // into the build space (the current camera's world-to-camera matrix)
    float startWidth = 1.0f;
    float endWidth = 1.0f;
};

// count is at least 2 (callers draw nothing for fewer); a smaller count writes nothing.
void BuildCameraFacingLineStrip(const LineParameters& params, const Vector3f* points, int32_t count);

// The packed colour at a 16.16 fixed-point position between two entries of the table, blended two channels
// at a time.
ColorRGBA32 SamplePackedColorTable(const ColorRGBA32* table, uint32_t position);
