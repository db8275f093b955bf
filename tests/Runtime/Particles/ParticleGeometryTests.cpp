// The particle renderer's quad writers and sorting on their own: corners of each quad mode against the
// geometry worked out by hand, texture-sheet coordinates, and the orders the sort modes give.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
struct QuadFixture
{
    QuadFixture()
    {
        params.view = IdentityMatrix4x4f();
        params.inverseView = IdentityMatrix4x4f();
        params.right = Vector3f(-1, 0, 0);
        params.up = Vector3f(0, 0, 1);
        params.maxOrthoSize = 1000.0f; // no size limit
        params.flatNormal = Vector3f(0, 0, 1);
        buffer.SetCount(1);
        buffer.position[0] = Vector3f(1, 2, -5);
        buffer.velocity[0] = Vector3f(0, 0, 0);
        buffer.animatedVelocity[0] = Vector3f(0, 0, 0);
        buffer.rotation[0] = 0.0f;
        buffer.size[0] = 2.0f;
        buffer.color[0] = ColorRGBA32(1, 2, 3, 4);
        data.colors = &color;
        data.sizes = &size;
    }
    ParticleQuadVertex* Write(ParticleSystemRenderer& renderer, int mode)
    {
        color = buffer.color[0];
        size = buffer.size[0];
        params.renderer = &renderer;
        ParticleSystemRenderer::WriteQuads(params, IdentityMatrix4x4f(), buffer, data, quad, 0, 1, mode);
        return quad;
    }
    ParticleRenderParams params;
    ParticleBuffer buffer;
    ParticleRenderData data;
    ColorRGBA32 color;
    float size = 0.0f;
    ParticleQuadVertex quad[4] = {};
};

float Distance(const Vector3f& a, const Vector3f& b) { return Magnitude(a - b); }

void ExpectVector(const Vector3f& got, const Vector3f& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}
} // namespace

TEST(ParticleQuads, BillboardsAreSquaresOfTheParticleSizeTurningClockwise)
{
    ParticleSystemRenderer renderer(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    QuadFixture f;
    ParticleQuadVertex* q = f.Write(renderer, kParticleRenderBillboard);
    // Size 2 at (1, 2): top-left, top-right, bottom-right, bottom-left.
    ExpectVector(q[0].position, Vector3f(0, 3, -5));
    ExpectVector(q[1].position, Vector3f(2, 3, -5));
    ExpectVector(q[2].position, Vector3f(2, 1, -5));
    ExpectVector(q[3].position, Vector3f(0, 1, -5));
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(q[c].uv[0], uv[c][0]);
        EXPECT_EQ(q[c].uv[1], uv[c][1]);
        EXPECT_EQ(q[c].tangent[0], uv[c][0]); // no sheet: the same corner
        EXPECT_EQ(q[c].color, ColorRGBA32(1, 2, 3, 4));
    }
    // A quarter turn: corner 0 goes where corner 1 was (clockwise on screen).
    f.buffer.rotation[0] = 1.5707964f;
    q = f.Write(renderer, kParticleRenderBillboard);
    ExpectVector(q[0].position, Vector3f(2, 3, -5));
    ExpectVector(q[1].position, Vector3f(2, 1, -5));
    // The on-screen size limit: with kOrtho 1 a particle of size 2 is drawn as size 1.
    f.buffer.rotation[0] = 0.0f;
    f.params.maxOrthoSize = 1.0f;
    q = f.Write(renderer, kParticleRenderBillboard);
    EXPECT_NEAR(Distance(q[0].position, q[1].position), 1.0f, 1e-5f);
}

TEST(ParticleQuads, OrientedBillboardsHaveSideSevenTenthsOfTheSize)
{
    ParticleSystemRenderer renderer(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    QuadFixture f;
    ParticleQuadVertex* q = f.Write(renderer, kParticleRenderHorizontalBillboard);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(Distance(q[c].position, f.buffer.position[0]), 1.0f, 1e-5f); // h from the centre
        EXPECT_NEAR(Distance(q[c].position, q[(c + 1) % 4].position), 0.70710677f * 2.0f, 1e-5f);
        // In the plane of right and up (x and z here): y stays the particle's.
        EXPECT_NEAR(q[c].position.y, 2.0f, 1e-6f);
    }
}

TEST(ParticleQuads, StretchedQuadsReachBackAlongTheVelocityOrCollapse)
{
    ParticleSystemRenderer renderer(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    QuadFixture f;
    // Defaults (velocity scale 0, length scale 2): the tail is 2 x size behind, whatever the speed. The
    // width runs along -(P x T) in the view plane: with P = (1, 2, -5) and T = (-3, 2, -5) that is -y.
    for (float speed : {0.5f, 4.0f})
    {
        f.buffer.velocity[0] = Vector3f(speed, 0, 0);
        ParticleQuadVertex* q = f.Write(renderer, kParticleRenderStretch);
        ExpectVector(q[0].position, Vector3f(1, 1, -5));
        ExpectVector(q[1].position, Vector3f(1 - 4.0f, 1, -5));
        ExpectVector(q[2].position, Vector3f(1 - 4.0f, 3, -5));
        ExpectVector(q[3].position, Vector3f(1, 3, -5));
    }
    // With a velocity scale the tail adds velocityScale x speed.
    renderer.m_VelocityScale = 0.5f;
    f.buffer.velocity[0] = Vector3f(0, 6, 0);
    ParticleQuadVertex* q = f.Write(renderer, kParticleRenderStretch);
    EXPECT_NEAR(Distance(q[0].position, q[1].position), 0.5f * 6.0f + 2.0f * 2.0f, 1e-4f);
    // At rest, or moving exactly with the camera: the quad collapses to a segment along view x.
    for (int c = 0; c < 2; ++c)
    {
        f.buffer.velocity[0] = Vector3f(0, 0, 0);
        f.params.cameraVelocity = Vector3f(0, 0, 0);
        if (c == 1)
        {
            f.buffer.velocity[0] = Vector3f(3, 1, 0);
            f.params.cameraVelocity = Vector3f(3, 1, 0);
            renderer.m_CameraVelocityScale = 1.0f;
        }
        q = f.Write(renderer, kParticleRenderStretch);
        ExpectVector(q[0].position, q[1].position);
        ExpectVector(q[2].position, q[3].position);
        EXPECT_NEAR(q[0].position.y, q[3].position.y, 1e-6f);
    }
    // Straight along the line of sight: no width.
    renderer.m_CameraVelocityScale = 0.0f;
    f.buffer.position[0] = Vector3f(0, 0, -5);
    f.buffer.velocity[0] = Vector3f(0, 0, -2);
    q = f.Write(renderer, kParticleRenderStretch);
    ExpectVector(q[0].position, q[3].position);
    ExpectVector(q[1].position, q[2].position);
}

TEST(ParticleQuads, SheetFramesPickTilesAndTheNextFrameForBlending)
{
    ParticleSystemRenderer renderer(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    QuadFixture f;
    f.params.tilesX = 4;
    f.params.tilesY = 2;
    f.params.invTilesX = 0.25f;
    f.params.invTilesY = 0.5f;
    float& frame = f.data.EnsureFrames(1)[0]; // owned by the render data
    frame = 0.5f;
    // 0.5 x 8 = frame 4: column 0 of row 1 (the bottom row, as rows run down from the top).
    ParticleQuadVertex* q = f.Write(renderer, kParticleRenderBillboard);
    EXPECT_FLOAT_EQ(q[0].uv[0], 0.0f);
    EXPECT_FLOAT_EQ(q[0].uv[1], 0.5f);
    EXPECT_FLOAT_EQ(q[2].uv[0], 0.25f);
    EXPECT_FLOAT_EQ(q[2].uv[1], 0.0f);
    EXPECT_FLOAT_EQ(q[0].tangent[0], 0.25f); // frame 5: column 1
    EXPECT_FLOAT_EQ(q[0].tangent[1], 0.5f);
    EXPECT_FLOAT_EQ(q[0].tangent[2], 0.0f);
    // Between frames: 0.3 x 8 = 2.4, frame 2 of row 0 blended 0.4 towards frame 3.
    frame = 0.3f;
    q = f.Write(renderer, kParticleRenderBillboard);
    EXPECT_FLOAT_EQ(q[0].uv[0], 0.5f);
    EXPECT_FLOAT_EQ(q[0].uv[1], 1.0f);
    EXPECT_FLOAT_EQ(q[1].tangent[0], 1.0f);
    EXPECT_NEAR(q[1].tangent[2], 0.4f, 1e-5f);
    // Exactly 1: frame 8, one row past the sheet (no wrap).
    frame = 1.0f;
    q = f.Write(renderer, kParticleRenderBillboard);
    EXPECT_FLOAT_EQ(q[0].uv[0], 0.0f);
    EXPECT_FLOAT_EQ(q[0].uv[1], 0.0f);
    EXPECT_FLOAT_EQ(q[3].uv[1], -0.5f);
    // Modes outside 0..3 write nothing.
    q[0].position = Vector3f(7, 7, 7);
    f.Write(renderer, 9);
    ExpectVector(q[0].position, Vector3f(7, 7, 7));
}

TEST(ParticleSorting, ByDistanceDrawsFarthestFirstAndByAgeYoungestOrOldestFirst)
{
    ParticleBuffer buffer;
    const float depths[5] = {-3, -9, -1, -7, -5};
    const float ages[5] = {0.5f, 0.1f, 0.9f, 0.3f, 0.7f};
    auto reset = [&]
    {
        buffer.SetCount(5);
        for (uint64_t i = 0; i < 5; ++i)
        {
            buffer.position[i] = Vector3f(float(i), 0, depths[i]);
            buffer.velocity[i] = buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
            buffer.rotation[i] = 0.0f;
            buffer.size[i] = float(i); // follows its particle
            buffer.color[i] = ColorRGBA32(uint8_t(i), 0, 0, 255);
            buffer.randomSeed[i] = uint32_t(i);
            buffer.startLifetime[i] = 1.0f;
            buffer.lifetime[i] = 1.0f - ages[i];
        }
    };
    // Camera at the origin looking down -z (view = identity): view depth is z; ascending z is farthest first.
    reset();
    ParticleSystemRenderer::SortParticles(buffer, nullptr, IdentityMatrix4x4f(), kParticleSortByDistance);
    const uint64_t byDistance[5] = {1, 3, 4, 0, 2};
    for (uint64_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ(buffer.randomSeed[k], byDistance[k]) << k;
        EXPECT_EQ(buffer.position[k].z, depths[byDistance[k]]);
        EXPECT_EQ(buffer.size[k], float(byDistance[k]));
    }
    reset();
    std::vector<ColorRGBA32> colors(5);
    std::vector<float> sizes(5);
    ParticleRenderData data;
    data.colors = colors.data();
    data.sizes = sizes.data();
    for (uint64_t i = 0; i < 5; ++i)
        sizes[i] = 10.0f + float(i);
    ParticleSystemRenderer::SortParticles(buffer, &data, IdentityMatrix4x4f(), kParticleSortYoungestFirst);
    const uint64_t youngest[5] = {1, 3, 0, 4, 2};
    for (uint64_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ(buffer.randomSeed[k], youngest[k]) << k;
        EXPECT_EQ(sizes[k], 10.0f + float(youngest[k])); // the render data travels along
    }
    reset();
    ParticleSystemRenderer::SortParticles(buffer, nullptr, IdentityMatrix4x4f(), kParticleSortOldestFirst);
    for (uint64_t k = 0; k < 5; ++k)
        EXPECT_EQ(buffer.randomSeed[k], youngest[4 - k]) << k;
    reset();
    ParticleSystemRenderer::SortParticles(buffer, nullptr, IdentityMatrix4x4f(), 7);
    for (uint64_t k = 0; k < 5; ++k)
        EXPECT_EQ(buffer.randomSeed[k], k);
}

// A slice of many billboards under a turned and moved camera, with the perspective size limit, bent normals
// and with and without a texture sheet, against the corners worked out from the geometry: the view turns
// about y by a and moves by (0.5, -1, -10); the inverse view brings the bend back into world space.
TEST(ParticleQuads, BillboardSlicesUnderATurnedViewFollowTheCornerFormula)
{
    ParticleSystemRenderer renderer(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    const float a = 0.5235988f, ca = std::cos(a), sa = std::sin(a);
    Matrix4x4f view = IdentityMatrix4x4f();
    view.Get(0, 0) = ca;
    view.Get(0, 2) = sa;
    view.Get(2, 0) = -sa;
    view.Get(2, 2) = ca;
    view.Get(0, 3) = 0.5f;
    view.Get(1, 3) = -1.0f;
    view.Get(2, 3) = -10.0f;
    ParticleRenderParams params;
    params.view = view;
    Matrix4x4f::InvertAffine(view, params.inverseView);
    params.renderer = &renderer;
    params.maxPerspectiveSize = -0.2f; // h = min(0.2 |z|, s) / 2: about 2 at depth 10
    params.flatNormal = Vector3f(0.1f, 0.2f, 0.9f);
    params.normalBend = 0.70710677f;
    params.tilesX = 3;
    params.tilesY = 2;
    params.invTilesX = 1.0f / 3.0f;
    params.invTilesY = 0.5f;
    constexpr uint64_t kCount = 12, kFirst = 3, kSlice = 7;
    ParticleBuffer buffer;
    buffer.SetCount(kCount);
    std::vector<ColorRGBA32> colors(kCount);
    std::vector<float> sizes(kCount);
    for (uint64_t i = 0; i < kCount; ++i)
    {
        const float t = float(i);
        buffer.position[i] = Vector3f(0.3f * t - 1.0f, 0.5f - 0.2f * t, 0.4f * t - 2.0f);
        buffer.velocity[i] = buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
        buffer.rotation[i] = 0.37f * t - 1.2f;
        buffer.size[i] = 0.5f + 0.35f * t;
        colors[i] = ColorRGBA32(uint8_t(10 * i), uint8_t(255 - i), 7, uint8_t(100 + i));
        sizes[i] = buffer.size[i];
    }
    ParticleRenderData data;
    data.colors = colors.data();
    data.sizes = sizes.data();
    for (bool sheet : {false, true})
    {
        if (sheet)
        {
            float* frames = data.EnsureFrames(kCount);
            for (uint64_t i = 0; i < kCount; ++i)
                frames[i] = 0.07f * float(i); // frames 0 .. 4.62 of the six
        }
        std::vector<ParticleQuadVertex> out(4 * kSlice);
        ParticleSystemRenderer::WriteQuads(params, view, buffer, data, out.data(), kFirst, kSlice,
                                           kParticleRenderBillboard);
        for (uint64_t i = kFirst; i < kFirst + kSlice; ++i)
        {
            const Vector3f p = buffer.position[i];
            const Vector3f P(ca * p.x + sa * p.z + 0.5f, p.y - 1.0f, -sa * p.x + ca * p.z - 10.0f);
            const float h = std::min(-0.2f * P.z, buffer.size[i]) * 0.5f;
            const float sn = std::sin(buffer.rotation[i]), cs = std::cos(buffer.rotation[i]);
            const float dx[4] = {sn - cs, sn + cs, cs - sn, -sn - cs};
            const float dy[4] = {sn + cs, cs - sn, -sn - cs, sn - cs};
            // Sheet frame k and k + 1 by column and row, rows counted down from the top.
            const float F = sheet ? 0.07f * float(i) * 6.0f : 0.0f;
            const int k = int(F);
            auto rect = [](int frame, float r[4])
            {
                r[0] = float(frame % 3) / 3.0f;
                r[1] = r[0] + 1.0f / 3.0f;
                r[2] = 0.5f - 0.5f * float(frame / 3);
                r[3] = r[2] + 0.5f;
            };
            float now[4], next[4];
            rect(k, now);
            rect(k + 1, next);
            const int u[4] = {0, 1, 1, 0}, w[4] = {3, 3, 2, 2};
            const float whole[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int c = 0; c < 4; ++c)
            {
                const ParticleQuadVertex& v = out[size_t(4 * (i - kFirst)) + size_t(c)];
                SCOPED_TRACE(testing::Message() << "sheet " << sheet << " particle " << i << " corner " << c);
                ExpectVector(v.position, Vector3f(P.x + h * dx[c], P.y + h * dy[c], P.z), 1e-4f);
                const float bx = 0.70710677f * dx[c], by = 0.70710677f * dy[c];
                ExpectVector(v.normal, Vector3f(0.1f + ca * bx, 0.2f + by, 0.9f + sa * bx), 1e-5f);
                EXPECT_EQ(v.color, colors[i]);
                EXPECT_NEAR(v.uv[0], sheet ? now[u[c]] : whole[c][0], 1e-5f);
                EXPECT_NEAR(v.uv[1], sheet ? now[w[c]] : whole[c][1], 1e-5f);
                EXPECT_NEAR(v.tangent[0], sheet ? next[u[c]] : whole[c][0], 1e-5f);
                EXPECT_NEAR(v.tangent[1], sheet ? next[w[c]] : whole[c][1], 1e-5f);
                EXPECT_NEAR(v.tangent[2], F - float(k), 1e-5f);
                EXPECT_EQ(v.tangent[3], 0.0f);
            }
        }
    }
}
