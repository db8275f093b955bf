// Small routines shared by everything that works with a camera's pixel rectangle: rounding a float pixel
// rectangle to integers, the pixel-space projection and the six planes of a projection. No state.
#pragma once

#include <cstdint>

#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"

class Matrix4x4f;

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

// Orthographic projection from (x, x + width) and (y, y + height), near -1, far 100.
void CalculatePixelMatrix(const Rectf& rect, Matrix4x4f& out);

// The planes of a column-major projection in the order left, right, bottom, top, near, far, each divided by
// the length of its normal; a point p is inside a plane when Dot(normal, p) + distance >= 0. A plane whose
// normal has length 0 is left unnormalised.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);
