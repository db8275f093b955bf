// Polygon checks before Box2D: weld, gift-wrapped hull, edge lengths and area.
#include "Runtime/Physics2D/PolygonValidity.h"

#include <cmath>

bool IsValidPolygonForBox2D(const b2Vec2* points, int count)
{
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    b2Vec2 kept[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(points[i], kept[j]) >= 0.0025f;
        // A NaN point compares false everywhere; it is refused outright.
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
        if (unique)
            kept[n++] = points[i];
    }
    if (n < 3)
        return false;

    int start = 0;
    for (int i = 1; i < n; ++i)
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int h = start;
    for (;;)
    {
        if (m == b2_maxPolygonVertices)
            return false;
        hull[m++] = h;
        int candidate = h == 0 ? 1 : 0;
        for (int j = 0; j < n; ++j)
        {
            if (j == candidate || j == h)
                continue;
            const b2Vec2 r = kept[candidate] - kept[h];
            const b2Vec2 v = kept[j] - kept[h];
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                candidate = j;
        }
        h = candidate;
        if (h == start)
            break;
    }
    if (m < 3)
        return false;
    // The area in coordinates relative to the first hull point, as the kit measures it: about the origin
    // a small polygon far away would round to a wrong area.
    const b2Vec2 origin = kept[hull[0]];
    float area = 0.0f;
    for (int i = 0; i < m; ++i)
    {
        const b2Vec2 a = kept[hull[i]] - origin;
        const b2Vec2 b = kept[hull[(i + 1) % m]] - origin;
        if (b2DistanceSquared(a, b) <= 1.4210855e-14f)
            return false;
        area += (a.x * b.y - a.y * b.x) * 0.5f;
    }
    // The wrap leaves every point on the left of each hull edge: the hull runs counter-clockwise.
    return std::isfinite(area) && area > 1.1920929e-07f;
}
