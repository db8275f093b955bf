// The cuts of a filled picture's quad, which the game's atlas sprites (scripts/game/ui/AtlasSpriteBodies.cpp)
// and the engine UI's images (Graphics/ImageMeshBodies.cpp) share: along an axis, and radial about a corner. A
// quad is four points bottom-left, top-left, top-right, bottom-right (any type with float members x and y); a
// cut is applied to its positions and to its texture coordinates alike.
#pragma once

#include <cmath>
#include <cstdint>

namespace fill_cuts
{

// A fill along one axis: the positions' span lo..hi and the texture's t0..t1 cut to the share `amount` of
// their length, kept at the far end (hi, t1) when fromEnd, else at the near end (lo, t0).
inline void CutAlongAxis(float& lo, float& hi, float& t0, float& t1, float amount, bool fromEnd)
{
    const float kept = (hi - lo) * amount, keptTexture = (t1 - t0) * amount;
    if (fromEnd)
    {
        lo = hi - kept;
        t0 = t1 - keptTexture;
    }
    else
    {
        hi = lo + kept;
        t1 = t0 + keptTexture;
    }
}

// a + (b - a) * t with t clamped to [0, 1].
inline float ClampedLerp(float a, float b, float t) { return a + (b - a) * (t < 0 ? 0 : (t > 1 ? 1 : t)); }

// Moves the quad's points about `corner` (0 to 3) to the angle's cosine c and sine s, clockwise or not. The
// longer of c and s is scaled to 1. The points from the corner round are i0 (the corner), i1, i2 (the opposite
// corner) and i3; the two points a cut moves together are one and the next after it: along x from i1 on an
// odd corner and from i2 on an even one, along y from i2 on an odd corner and from i1 on an even one. The cut's
// end moves i1 (odd) or i3 (even) along y, else the point opposite it along x.
template <class Point>
void CutCorner(Point* p, float c, float s, bool invert, int32_t corner)
{
    const bool odd = (corner & 1) == 1;
    const int32_t i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    const int32_t alongX = odd ? i1 : i2, alongY = odd ? i2 : i1, end = odd ? i1 : i3;
    if (s > c)
    {
        c /= s;
        s = 1;
        if (invert)
        {
            p[alongX].x = ClampedLerp(p[i0].x, p[i2].x, c);
            p[(alongX + 1) % 4].x = p[alongX].x;
        }
    }
    else if (c > s)
    {
        s /= c;
        c = 1;
        if (!invert)
        {
            p[alongY].y = ClampedLerp(p[i0].y, p[i2].y, s);
            p[(alongY + 1) % 4].y = p[alongY].y;
        }
    }
    else
        c = s = 1;
    if (invert)
        p[end].y = ClampedLerp(p[i0].y, p[i2].y, s);
    else
        p[(end + 2) % 4].x = ClampedLerp(p[i0].x, p[i2].x, c);
}

// Cuts the quad (positions and texture coordinates) to the share `fill` of a quarter turn about `corner`:
// false when nothing is left to draw (a fill under 0.001), true otherwise (a full quad untouched).
template <class Point>
bool CutRadial(Point* points, Point* uvs, float fill, bool invert, int32_t corner)
{
    if (fill < 0.001f)
        return false;
    if ((corner & 1) == 1)
        invert = !invert;
    if (!invert && fill > 0.999f)
        return true;
    float angle = fill < 0 ? 0 : (fill > 1 ? 1 : fill);
    if (invert)
        angle = 1.0f - angle;
    angle *= 1.5707964f;
    const float c = std::cos(angle), s = std::sin(angle);
    CutCorner(points, c, s, invert, corner);
    CutCorner(uvs, c, s, invert, corner);
    return true;
}

} // namespace fill_cuts
