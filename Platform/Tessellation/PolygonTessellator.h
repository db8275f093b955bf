// Splits closed outlines into convex polygons with the GLU tessellator under the odd winding rule:
// a region is solid when it lies inside an odd number of outlines, so nested or overlapping outlines
// cut holes and an outline's orientation does not matter.
#pragma once

#include <vector>

struct TessPoint
{
    float x, y;
};

// The solid region as triangles: `indices` holds three entries per triangle into `points` (the input points
// in order, then the points the tessellator made at crossings). Triangles are counter-clockwise; degenerate
// ones are dropped. Contours with fewer than 3 points add nothing; a failed tessellation gives no triangles.
struct TessTriangles
{
    std::vector<TessPoint> points;
    std::vector<int> indices;
};
TessTriangles TessellateTrianglesOddWinding(const std::vector<std::vector<TessPoint>>& contours);

// Each contour is a closed outline (the last point joins the first); contours with fewer than 3 points
// add nothing. The result pieces are counter-clockwise, convex, of 3 to maxVertices points (at least 3):
// the tessellator's triangles, merged across shared edges while the union stays convex. An empty result
// means nothing solid (or a failed tessellation).
std::vector<std::vector<TessPoint>> TessellateConvexOddWinding(const std::vector<std::vector<TessPoint>>& contours,
                                                               int maxVertices);
