// The camera-facing line strip by a table of points, widths and build matrices: vertex positions across the
// line in the camera's x-y plane, u along the line, colours from the end colours or the packed table, and
// bounds of the points alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Geometry/CameraFacingLineStrip.h"

namespace
{
Matrix4x4f Translation(const Vector3f& t)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 3) = t.x;
    m.Get(1, 3) = t.y;
    m.Get(2, 3) = t.z;
    return m;
}
} // namespace

TEST(CameraFacingLineStrip, VerticesSitHalfTheWidthAcrossTheLine)
{
    // A line along x at depth 5 in front of the camera (build space = camera space shifted by (0, 0, 5)):
    // the side vector of P x T lies along y, so the two vertices of each point are h above and below it.
    const std::vector<Vector3f> points = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    std::vector<LineStripVertex> out(6);
    MinMaxAABB bounds;
    LineParameters params;
    params.outVertices = out.data();
    params.outBounds = &bounds;
    params.matrix = Translation(Vector3f(0, 0, 5));
    params.startWidth = 2.0f;
    params.endWidth = 4.0f;
    BuildCameraFacingLineStrip(params, points.data(), 3);
    struct Row
    {
        float t, h; // u coordinate and half width at the point
    };
    const Row rows[3] = {{0.0f, 1.0f}, {0.5f, 1.5f}, {1.0f, 2.0f}};
    for (int i = 0; i < 3; ++i)
    {
        const LineStripVertex& a = out[2 * i];
        const LineStripVertex& b = out[2 * i + 1];
        // T = P_i - P_{i+1} points along -x; S = (P.y T.z - P.z T.y, P.z T.x - P.x T.z) = (0, 5 T.x): -y.
        EXPECT_NEAR(a.position.x, points[i].x, 1e-6f) << i;
        EXPECT_NEAR(a.position.y, rows[i].h, 1e-6f) << i;
        EXPECT_NEAR(b.position.y, -rows[i].h, 1e-6f) << i;
        EXPECT_EQ(a.position.z, 5.0f);
        EXPECT_EQ(b.position.z, 5.0f);
        EXPECT_EQ(a.uv[0], rows[i].t);
        EXPECT_EQ(b.uv[0], rows[i].t);
        EXPECT_EQ(a.uv[1], 1.0f);
        EXPECT_EQ(b.uv[1], 0.0f);
    }
    // The bounds hold the input points only (not transformed, not widened).
    EXPECT_EQ(bounds.m_Min.x, 0.0f);
    EXPECT_EQ(bounds.m_Max.x, 3.0f);
    EXPECT_EQ(bounds.m_Min.y, 0.0f);
    EXPECT_EQ(bounds.m_Max.y, 0.0f);
    EXPECT_EQ(bounds.m_Max.z, 0.0f);
}

TEST(CameraFacingLineStrip, ASegmentAlongTheLineOfSightHasNoWidth)
{
    // Points straight ahead of the camera: T is parallel to P, the side vector is zero and k is 0.
    const Vector3f points[2] = {{0, 0, 2}, {0, 0, 6}};
    LineStripVertex out[4];
    LineParameters params;
    params.outVertices = out;
    params.startWidth = params.endWidth = 3.0f;
    BuildCameraFacingLineStrip(params, points, 2);
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(out[v].position.x, 0.0f);
        EXPECT_EQ(out[v].position.y, 0.0f);
        EXPECT_FALSE(std::isnan(out[v].position.x));
    }
    EXPECT_EQ(out[0].position.z, 2.0f);
    EXPECT_EQ(out[3].position.z, 6.0f);
    // Fewer than two points write nothing.
    out[0].position = Vector3f(9, 9, 9);
    BuildCameraFacingLineStrip(params, points, 1);
    EXPECT_EQ(out[0].position.x, 9.0f);
}

TEST(CameraFacingLineStrip, EqualWidthsOfTwoPutEveryVertexOneAway)
{
    // A bent line at various depths: every vertex lies 1.0 from its point in the build space's x-y plane.
    const std::vector<Vector3f> points = {{-2, 1, 3}, {0, 2, 4}, {1, -1, 8}, {3, 0, 5}};
    std::vector<LineStripVertex> out(8);
    LineParameters params;
    params.outVertices = out.data();
    params.startWidth = params.endWidth = 2.0f;
    BuildCameraFacingLineStrip(params, points.data(), 4);
    for (int i = 0; i < 4; ++i)
        for (int side = 0; side < 2; ++side)
        {
            const Vector3f& v = out[2 * i + side].position;
            EXPECT_NEAR(std::hypot(v.x - points[i].x, v.y - points[i].y), 1.0f, 1e-5f) << i;
            EXPECT_EQ(v.z, points[i].z);
        }
}

TEST(CameraFacingLineStrip, ColoursBlendTheEndsOrSampleTheTable)
{
    const Vector3f points[3] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
    LineStripVertex out[6];
    LineParameters params;
    params.outVertices = out;
    params.m_StartColor = ColorRGBA32(255, 0, 0, 255);
    params.m_EndColor = ColorRGBA32(0, 0, 255, 255);
    BuildCameraFacingLineStrip(params, points, 3);
    // The middle of three: 0.5 x 255 + 0.5 = 128 for r and b (truncated), full alpha.
    EXPECT_EQ(out[2].color, ColorRGBA32(128, 0, 128, 255));
    EXPECT_EQ(out[3].color, out[2].color);
    EXPECT_EQ(out[0].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(out[4].color, ColorRGBA32(0, 0, 255, 255));

    // Five colours along the line: t x 262143 in 16.16 reaches entries 0 to 3.
    const ColorRGBA32 table[5] = {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(100, 0, 0, 40), ColorRGBA32(200, 0, 0, 80),
                                  ColorRGBA32(0, 200, 0, 120), ColorRGBA32(0, 0, 200, 255)};
    params.colorTable = table;
    BuildCameraFacingLineStrip(params, points, 3);
    EXPECT_EQ(out[0].color, table[0]);
    // t = 0.5: 131071 = entry 1, fraction 255 / 256 of the way to entry 2 (255 of 256 steps): 100 + 99.6.
    EXPECT_EQ(out[2].color, ColorRGBA32(199, 0, 0, 79));
    // t = 1: entry 3 moved 255/256 of the way towards entry 4.
    EXPECT_EQ(out[4].color.g, 200 + ((0 - 200) * 255 >> 8));
    EXPECT_EQ(out[4].color.b, 199);
}

TEST(CameraFacingLineStrip, PackedTableBlendsTwoChannelsAtATime)
{
    const ColorRGBA32 table[2] = {ColorRGBA32(10, 200, 30, 255), ColorRGBA32(250, 0, 30, 5)};
    struct Case
    {
        uint32_t position;
        ColorRGBA32 want;
    };
    // a + floor(f (b - a) / 256) per channel, f the fraction's top byte.
    const Case cases[] = {
        {0x00000u, ColorRGBA32(10, 200, 30, 255)},
        {0x08000u, ColorRGBA32(130, 100, 30, 130)},
        {0x0FF00u, ColorRGBA32(249, 0, 30, 5)},
        {0x040FFu, ColorRGBA32(70, 150, 30, 192)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SamplePackedColorTable(table, c.position), c.want) << std::hex << c.position;
}
