// Sprite outlines and meshes of drawn images: coverage of every opaque pixel, areas found independently
// (shoelace sums, pixel counts), the simplifier's point budget, and the texture entry point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Sprites/SpriteOutline.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
struct TestTexture2D : Texture2D
{
    TestTexture2D() : Texture2D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

// An RGBA32 image, bottom row first, opaque where the predicate holds (pixel centres).
struct DrawnImage
{
    int w, h;
    std::vector<uint8_t> rgba;
    int opaqueCount = 0;
    bool Opaque(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0; }
};

DrawnImage Draw(int w, int h, const std::function<bool(float, float)>& inside)
{
    DrawnImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x + 0.5f, y + 0.5f))
            {
                uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = 200;
                p[3] = 255;
                ++image.opaqueCount;
            }
    return image;
}

double Shoelace(const std::vector<Vector2f>& p)
{
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vector2f& u = p[i];
        const Vector2f& v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a * 0.5;
}

// Crossing count of a ray to +x over all paths: inside when odd.
bool InsideOutlines(const std::vector<std::vector<Vector2f>>& paths, float x, float y)
{
    bool inside = false;
    for (const std::vector<Vector2f>& p : paths)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
    return inside;
}

double Cross(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return (static_cast<double>(b.x) - a.x) * (c.y - a.y) - (static_cast<double>(b.y) - a.y) * (c.x - a.x);
}

bool InsideTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, float x, float y)
{
    const Vector3f p(x, y, 0.0f);
    const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

struct Outline
{
    std::vector<std::vector<Vector2f>> paths;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf tight;
};

// Pivot at the crop's lower-left corner and one pixel per unit: outputs stay in crop pixels.
Outline Generate(const DrawnImage& image, float detail, uint32_t holes = 1, uint32_t extrusion = 0,
                 int alphaTolerance = 0)
{
    Outline out;
    GenerateOutlineFromPixels(image.rgba.data(), image.w, image.h, 0.0f, 0.0f, alphaTolerance, holes, extrusion, 1,
                              &out.paths, 1.0f, detail, &out.vertices, &out.indices, &out.tight);
    return out;
}

struct ShapeCase
{
    const char* name;
    int w, h;
    std::function<bool(float, float)> inside;
    size_t outer, holes;           // boundaries expected
    std::vector<Vector2f> emptyAt; // points deep inside holes: no triangle covers them
};
} // namespace

TEST(SpriteOutline, MeshesCoverEveryOpaquePixelAndMatchTheOutlineArea)
{
    const std::vector<ShapeCase> cases = {
        {"disc", 48, 48, [](float x, float y) { return std::hypot(x - 24, y - 24) <= 20; }, 1, 0, {}},
        {"ring", 64, 64,
         [](float x, float y) {
             const float r = std::hypot(x - 32, y - 32);
             return r <= 28 && r >= 14;
         },
         1, 1, {{32, 32}, {30, 32}}},
        {"L", 40, 40, [](float x, float y) { return (x >= 4 && x < 14 && y >= 4 && y < 36) || (x >= 4 && x < 34 && y >= 4 && y < 14); }, 1, 0,
         {{30, 30}}},
        {"two holes", 60, 40,
         [](float x, float y) {
             const bool square = x >= 2 && x < 58 && y >= 2 && y < 38;
             const bool hole1 = x >= 8 && x < 24 && y >= 10 && y < 30;
             const bool hole2 = x >= 36 && x < 52 && y >= 10 && y < 30;
             return square && !hole1 && !hole2;
         },
         1, 2, {{16, 20}, {44, 20}}},
    };
    for (const ShapeCase& c : cases)
        for (float detail : {0.25f, 0.6f, 1.0f})
        {
            SCOPED_TRACE(std::string(c.name) + " detail " + std::to_string(detail));
            const DrawnImage image = Draw(c.w, c.h, c.inside);
            const Outline out = Generate(image, detail);

            // Boundaries: outer ones counter-clockwise, holes clockwise.
            size_t outer = 0, holes = 0;
            double outlineArea = 0.0;
            for (const std::vector<Vector2f>& path : out.paths)
            {
                const double a = Shoelace(path);
                (a > 0 ? outer : holes) += 1;
                outlineArea += a;
            }
            EXPECT_EQ(outer, c.outer);
            EXPECT_EQ(holes, c.holes);

            // The outline never cuts into the shape: every opaque pixel centre lies inside it.
            int outside = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    if (image.Opaque(x, y) && !InsideOutlines(out.paths, x + 0.5f, y + 0.5f))
                        ++outside;
            EXPECT_EQ(outside, 0);
            // It holds at least the pixels, and at most the shape grown by the extrusion and the offset
            // (two pixels) and rounding: a band of 4 pixels along a perimeter below the image's.
            EXPECT_GE(outlineArea, image.opaqueCount);
            EXPECT_LE(outlineArea, image.opaqueCount + 4.0 * 2.0 * (c.w + c.h) * (1 + c.holes));

            // The mesh: every index in range, every opaque pixel centre covered, triangles summing to the
            // outline's area (so they do not overlap), and nothing over the middle of a hole.
            ASSERT_FALSE(out.indices.empty());
            ASSERT_EQ(out.indices.size() % 3, 0u);
            double meshArea = 0.0;
            for (uint16_t index : out.indices)
                ASSERT_LT(index, out.vertices.size());
            for (size_t t = 0; t < out.indices.size(); t += 3)
                meshArea += std::fabs(Cross(out.vertices[out.indices[t]].pos, out.vertices[out.indices[t + 1]].pos,
                                            out.vertices[out.indices[t + 2]].pos)) * 0.5;
            EXPECT_NEAR(meshArea, outlineArea, 1e-3);
            auto covered = [&](float x, float y) {
                for (size_t t = 0; t < out.indices.size(); t += 3)
                    if (InsideTriangle(out.vertices[out.indices[t]].pos, out.vertices[out.indices[t + 1]].pos,
                                       out.vertices[out.indices[t + 2]].pos, x, y))
                        return true;
                return false;
            };
            int uncovered = 0;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    if (image.Opaque(x, y) && !covered(x + 0.5f, y + 0.5f))
                        ++uncovered;
            EXPECT_EQ(uncovered, 0);
            for (const Vector2f& p : c.emptyAt)
                EXPECT_FALSE(covered(p.x, p.y)) << p.x << ", " << p.y;
            for (const SpriteVertex& v : out.vertices)
            {
                EXPECT_EQ(v.pos.x, std::floor(v.pos.x)); // whole pixels
                EXPECT_EQ(v.pos.y, std::floor(v.pos.y));
                EXPECT_EQ(v.pos.z, 0.0f);
            }
        }
}

// A fully opaque crop: one outer path on the crop's corners, two triangles over four vertices.
TEST(SpriteOutline, FullyOpaqueCropIsItsOwnRectangle)
{
    const DrawnImage image = Draw(20, 12, [](float, float) { return true; });
    const Outline out = Generate(image, 0.25f);
    ASSERT_EQ(out.paths.size(), 1u);
    const std::vector<Vector2f> corners = {{0, 0}, {20, 0}, {20, 12}, {0, 12}};
    ASSERT_EQ(out.paths[0].size(), 4u);
    // Counter-clockwise from whichever corner comes first.
    size_t first = 0;
    while (first < 4 && !(out.paths[0][first].x == 0 && out.paths[0][first].y == 0))
        ++first;
    ASSERT_LT(first, 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(out.paths[0][(first + i) % 4].x, corners[i].x);
        EXPECT_EQ(out.paths[0][(first + i) % 4].y, corners[i].y);
    }
    EXPECT_EQ(out.vertices.size(), 4u);
    EXPECT_EQ(out.indices.size(), 6u);
    EXPECT_EQ(out.tight, Rectf(0, 0, 20, 12));
}

// The 32 x 32 square with a 16 x 16 hole: '+' then '-'; the hole goes without hole detection, and in
// automatic mode (negative detail) because it is below a quarter of the crop.
TEST(SpriteOutline, HolesFollowTheFlagAndTheAutomaticMode)
{
    const DrawnImage image = Draw(32, 32, [](float x, float y) { return !(x >= 8 && x < 24 && y >= 8 && y < 24); });
    struct
    {
        uint32_t holes;
        float detail;
        size_t paths;
    } const table[] = {{1, 0.5f, 2}, {0, 0.5f, 1}, {1, -1.0f, 1}};
    for (const auto& row : table)
    {
        const Outline out = Generate(image, row.detail, row.holes);
        ASSERT_EQ(out.paths.size(), row.paths) << row.holes << " " << row.detail;
        EXPECT_GT(Shoelace(out.paths[0]), 0.0);
        if (row.paths == 2)
        {
            EXPECT_LT(Shoelace(out.paths[1]), 0.0);
            // The hole shrinks by the extrusion and the offset: it runs within the transparent square.
            for (const Vector2f& p : out.paths[1])
            {
                EXPECT_GE(p.x, 8.0f);
                EXPECT_LE(p.x, 24.0f);
                EXPECT_GE(p.y, 8.0f);
                EXPECT_LE(p.y, 24.0f);
            }
        }
    }
}

// Alpha above the tolerance only; small holes vanish; extrusion above 32 acts as 32.
TEST(SpriteOutline, ToleranceTinyHolesAndExtrusionLimit)
{
    const DrawnImage dim = Draw(10, 10, [](float, float) { return true; });
    DrawnImage at200 = dim, at201 = dim;
    for (size_t i = 3; i < dim.rgba.size(); i += 4)
    {
        at200.rgba[i] = 200;
        at201.rgba[i] = 201;
    }
    EXPECT_TRUE(Generate(at200, 0.5f, 1, 0, 200).paths.empty());
    EXPECT_EQ(Generate(at201, 0.5f, 1, 0, 200).paths.size(), 1u);
    EXPECT_TRUE(Generate(Draw(10, 10, [](float, float) { return false; }), 0.5f).paths.empty());

    // A 3 x 3 hole closes under the extrusion of one pixel; a 6 x 6 one stays.
    const DrawnImage small = Draw(30, 30, [](float x, float y) { return !(x >= 10 && x < 13 && y >= 10 && y < 13); });
    EXPECT_EQ(Generate(small, 0.5f).paths.size(), 1u);
    const DrawnImage larger = Draw(30, 30, [](float x, float y) { return !(x >= 10 && x < 16 && y >= 10 && y < 16); });
    EXPECT_EQ(Generate(larger, 0.5f).paths.size(), 2u);

    // One opaque pixel in a 100 x 100 crop, grown by 40 (taken as 32) into a city-block diamond.
    const DrawnImage dot = Draw(100, 100, [](float x, float y) { return x == 50.5f && y == 50.5f; });
    const Outline grown32 = Generate(dot, 1.0f, 1, 32);
    const Outline grown40 = Generate(dot, 1.0f, 1, 40);
    ASSERT_EQ(grown40.paths.size(), 1u);
    EXPECT_EQ(grown40.tight, grown32.tight);
    // 32 pixels each way, plus the one-pixel offset.
    EXPECT_NEAR(grown40.tight.width, 65.0f + 2.0f, 1.0f);
}

TEST(OutlineSimplification, PointBudgetAndShapeKeptOnACircle)
{
    auto circle = [](int n, float r) {
        OutlinePath path;
        for (int i = 0; i < n; ++i)
        {
            OutlinePoint p;
            p.x = 100.0f + r * std::cos(6.2831853f * i / n);
            p.y = 100.0f + r * std::sin(6.2831853f * i / n);
            path.sourcePoints.push_back(p);
        }
        path.sign = '+';
        path.boundsMin = Vector2f(0, 0);
        path.boundsMax = Vector2f(200, 200);
        return path;
    };
    struct
    {
        int mode;
        float tolerance;
        size_t fewest, most;
    } const table[] = {
        {1, 0.75f, 9, 9},   // target 10, ends one below
        // Limit 5, but a convex vertex whose neighbours' normals are 90 degrees or more apart is kept: a
        // circle stops between an octagon and a hexagon.
        {1, 1.0f, 6, 8},
        {1, 0.0f, 39, 39},  // target 40: one removal
        {0, 0.75f, 10, 10}, // farthest points: the two extremes and eight more
        {0, 1.0f, 4, 4},    // target 0: two extremes and two more
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(std::to_string(row.mode) + " " + std::to_string(row.tolerance));
        OutlinePath path = circle(40, 50.0f);
        path.Simplify(row.mode, row.tolerance);
        EXPECT_GE(path.points.size(), row.fewest);
        EXPECT_LE(path.points.size(), row.most);
        if (row.mode != 1)
            continue;
        // Removal only adds area: every original point stays inside or on the result.
        std::vector<std::vector<Vector2f>> poly(1);
        for (const OutlinePoint& p : path.points)
            poly[0].push_back(Vector2f(p.x, p.y));
        EXPECT_GT(Shoelace(poly[0]), 0.0);
        for (const OutlinePoint& p : path.sourcePoints)
        {
            // Pulled a hair towards the centre so points on an edge count as inside.
            const float x = 100.0f + (p.x - 100.0f) * 0.999f, y = 100.0f + (p.y - 100.0f) * 0.999f;
            EXPECT_TRUE(InsideOutlines(poly, x, y)) << p.x << ", " << p.y;
        }
    }

    // A rectangle of 4 points is never simplified, only clipped to its bounds.
    OutlinePath rect;
    for (auto [x, y] : {std::pair{-2.0f, -2.0f}, {12.0f, -2.0f}, {12.0f, 8.0f}, {-2.0f, 8.0f}})
    {
        OutlinePoint p;
        p.x = x;
        p.y = y;
        rect.sourcePoints.push_back(p);
    }
    rect.boundsMin = Vector2f(0, 0);
    rect.boundsMax = Vector2f(10, 6);
    rect.Simplify(1, 1.0f);
    std::vector<Vector2f> clipped;
    for (const OutlinePoint& p : rect.points)
        clipped.push_back(Vector2f(p.x, p.y));
    EXPECT_NEAR(Shoelace(clipped), 60.0, 1e-4);
    for (const Vector2f& p : clipped)
    {
        EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 6) << p.x << ", " << p.y;
    }
}

TEST(OutlineSimplification, CollinearVerticesAndCrossingEdges)
{
    auto pathOf = [](std::initializer_list<std::pair<float, float>> pts) {
        OutlinePath path;
        for (auto [x, y] : pts)
        {
            OutlinePoint p;
            p.x = x;
            p.y = y;
            path.points.push_back(p);
        }
        return path;
    };
    // The middle point of a straight run: +1 and cost 0 when the run is horizontal towards -x or not
    // horizontal towards +y; -1 otherwise.
    struct
    {
        float px, py, cx, cy, qx, qy;
        int convexity;
    } const table[] = {
        {10, 0, 5, 0, 0, 0, 1}, {0, 0, 5, 0, 10, 0, -1}, {0, 0, 0, 5, 0, 10, 1}, {0, 10, 0, 5, 0, 0, -1}};
    for (const auto& row : table)
    {
        OutlinePath path = pathOf({{row.px, row.py}, {row.cx, row.cy}, {row.qx, row.qy}});
        path.ComputeVertexConvexity(1);
        EXPECT_EQ(path.points[1].convexity, row.convexity);
        if (row.convexity == 1)
        {
            path.ComputeRemovalCost(1);
            EXPECT_EQ(path.points[1].removalCost, 0.0f);
        }
    }

    // A square's edge is crossed by a segment through it, not by one that touches only its ends.
    const OutlinePath square = pathOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(square.SegmentCrossesOutline(Vector2f(5, -5), Vector2f(5, 5)));
    EXPECT_FALSE(square.SegmentCrossesOutline(Vector2f(2, 2), Vector2f(8, 8)));
    EXPECT_FALSE(square.SegmentCrossesOutline(Vector2f(0, 0), Vector2f(10, 10)));

    // Collinear and repeated points go before tessellation.
    std::vector<OutlinePoint> pts = pathOf({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 5}}).points;
    RemoveCollinearPoints(pts);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[1].x, 10.0f);
    EXPECT_EQ(pts[1].y, 0.0f);

    // Automatic tolerance: 1 - area / (2457.6 x S), clamped.
    std::vector<OutlinePath> paths(2);
    paths[0].points.resize(12);
    paths[0].sign = '+';
    paths[1].points.resize(7);
    paths[1].sign = '-';
    EXPECT_NEAR(ComputeOutlineTolerance(paths, 2457.6f * 6.0f), 0.5f, 1e-5f); // S = 10 + 2
    EXPECT_EQ(ComputeOutlineTolerance(paths, 1e9f), 0.0f);
}

TEST(SpriteOutline, TextureEntryPointCropsMapsAndReportsUnreadablePixels)
{
    // 64 x 32 opaque crop at (8, 4) of a 96 x 48 texture, pivot at its centre, 100 pixels per unit.
    TestTexture2D texture;
    ASSERT_TRUE(texture.InitTexture(96, 48, kTexFormatRGBA32, 0, 1, 0));
    uint8_t* data = texture.GetRawImageData();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x)
            data[(y * 96 + x) * 4 + 3] = (x >= 8 && x < 72 && y >= 4 && y < 36) ? 255 : 0;
    std::vector<std::vector<Vector2f>> paths;
    Vector4f mapping;
    GenerateSpriteOutline(&texture, Rectf(8, 4, 64, 32), Vector2f(0, 0), 0, 1, 0, 1, &paths, 100.0f, 0.5f, nullptr,
                          nullptr, nullptr, &mapping);
    ASSERT_EQ(paths.size(), 1u);
    float minX = 1e9f, minY = 1e9f;
    for (const Vector2f& p : paths[0])
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    EXPECT_NEAR(minX, -0.32f, 1e-6f);
    EXPECT_NEAR(minY, -0.16f, 1e-6f);
    EXPECT_EQ(mapping.x, 100.0f);
    EXPECT_EQ(mapping.y, 32.0f + 8.0f);
    EXPECT_EQ(mapping.w, 16.0f + 4.0f);

    // No texture, or one without pixels: nothing happens and the outputs stay as they were.
    std::vector<std::vector<Vector2f>> kept = {{Vector2f(1, 2)}};
    GenerateSpriteOutline(nullptr, Rectf(0, 0, 4, 4), Vector2f(0, 0), 0, 1, 0, 1, &kept, 1.0f, 0.5f, nullptr, nullptr,
                          nullptr, nullptr);
    TestTexture2D empty;
    GenerateSpriteOutline(&empty, Rectf(0, 0, 4, 4), Vector2f(0, 0), 0, 1, 0, 1, &kept, 1.0f, 0.5f, nullptr, nullptr,
                          nullptr, nullptr);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0][0].x, 1.0f);
}
