// Triangle strips as triangle lists, for users that take lists only (collision cooking, triangle queries).
#pragma once

#include <cstdint>
#include <vector>

// Appends the strip's triangles to `out`, every other one with its winding turned back so all face one
// way; degenerate triangles (two equal indices) are left out.
template <class Index>
void ConvertStripToTriangleList(const uint16_t* strip, uint32_t count, std::vector<Index>& out)
{
    for (uint32_t i = 2; i < count; ++i)
    {
        const uint16_t a = strip[i - 2], b = strip[i - 1], c = strip[i];
        if (a == b || b == c || a == c)
            continue;
        if ((i & 1) == 0)
            out.insert(out.end(), {Index(a), Index(b), Index(c)});
        else
            out.insert(out.end(), {Index(b), Index(a), Index(c)});
    }
}

// The triangles ConvertStripToTriangleList makes of the strip.
uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count);
