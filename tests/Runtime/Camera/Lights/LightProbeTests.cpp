// Light probes: the walk through the tetrahedral mesh, the weights of inner and outer cells, the blend of the
// probes' coefficients, and the stored form.
#include <cmath>

#include "tests/Runtime/Camera/Lights/LightTestSupport.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A linear field over space: coefficient j of a probe at p is j + (1, -2, 0.5 j) . p. Barycentric blending must
// reproduce it exactly inside a cell (and on a hull face).
float Field(int j, const Vector3f& p) { return j + p.x - 2.0f * p.y + 0.5f * j * p.z; }

LightProbeCoefficients FieldAt(const Vector3f& p)
{
    LightProbeCoefficients c;
    for (int j = 0; j < 27; ++j)
        c.sh[j] = Field(j, p);
    return c;
}

// The 3 x 3 inverse of the matrix with columns a, b, c, by cofactors, stored as a cell's matrix (column by
// column, the fourth column zero).
void SetInverseColumns(LightProbeTetrahedron& cell, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const double m[3][3] = {{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
        {
            // inverse(r, col) = cofactor(col, r) / det
            const int r0 = (col + 1) % 3, r1 = (col + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            const double cofactor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
            cell.matrix[3 * col + r] = static_cast<float>(cofactor / det);
        }
}

class LightProbeTest : public LightTest
{
protected:
    // Probes at the origin, the three unit points and (1, 1, 1). Cell 0 = (0, 1, 2, 3), cell 1 = (1, 2, 3, 4)
    // sharing the face 1-2-3; cell 2 = the hull face 0-1-2 (the z = 0 plane) extended along -z, quadratic.
    LightProbes* MakeMesh()
    {
        const Vector3f v[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
        std::vector<LightProbeVector> positions, rays;
        std::vector<LightProbeCoefficients> coefficients;
        for (const Vector3f& p : v)
        {
            positions.push_back({p.x, p.y, p.z});
            rays.push_back({0, 0, -1});
            coefficients.push_back(FieldAt(p));
        }
        std::vector<LightProbeTetrahedron> cells(3);
        cells[0] = LightProbeTetrahedron{{0, 1, 2, 3}, {1, -1, -1, 2}, {}};
        SetInverseColumns(cells[0], v[0] - v[3], v[1] - v[3], v[2] - v[3]);
        cells[1] = LightProbeTetrahedron{{1, 2, 3, 4}, {-1, -1, -1, 0}, {}};
        SetInverseColumns(cells[1], v[1] - v[4], v[2] - v[4], v[3] - v[4]);
        // Rows (a, b, c) of t^2 a + t b + c with a = 0, b = 1, c = z: the hull face moved to the point's depth.
        cells[2] = LightProbeTetrahedron{{0, 1, 2, -2}, {-1, -1, -1, 0}, {}};
        cells[2].matrix[3 * 3 + 1] = 1.0f; // row 1, column 3
        cells[2].matrix[3 * 2 + 2] = 1.0f; // row 2, column 2
        LightProbes* probes = MakeObject<LightProbes>();
        probes->SetData(positions, coefficients, cells, rays);
        return probes;
    }
};

TEST_F(LightProbeTest, InnerCellsReproduceALinearField)
{
    LightProbes* probes = MakeMesh();
    struct Case
    {
        Vector3f at;
        int32_t start;
        int32_t wantCell;
        Vector4f wantWeights; // hand-computed barycentric coordinates
    };
    const Case cases[] = {
        {{0.1f, 0.2f, 0.3f}, 0, 0, {0.4f, 0.1f, 0.2f, 0.3f}},
        // In cell 1: p = 0.2 v1 + 0.3 v2 + 0.1 v3 + 0.4 v4 = (0.6, 0.7, 0.5).
        {{0.6f, 0.7f, 0.5f}, 0, 1, {0.2f, 0.3f, 0.1f, 0.4f}},
        {{0.6f, 0.7f, 0.5f}, 1, 1, {0.2f, 0.3f, 0.1f, 0.4f}},
        // Just inside the hull, started from the outer cell: it steps inward.
        {{0.1f, 0.2f, 0.3f}, 2, 0, {0.4f, 0.1f, 0.2f, 0.3f}},
        // On the shared face: a zero weight, accepted where the walk stands.
        {{0.25f, 0.25f, 0.5f}, 0, 0, {0.0f, 0.25f, 0.25f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        int32_t cell = c.start;
        LightProbeSample sample;
        probes->GetInterpolatedLightProbe(c.at, nullptr, cell, sample);
        EXPECT_EQ(cell, c.wantCell) << c.at.x;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(sample.weights[i], c.wantWeights[i], 1e-5) << c.at.x << " weight " << i;
        for (int j = 0; j < 27; ++j)
            EXPECT_NEAR(sample.sh[j], Field(j, c.at), 1e-4) << c.at.x << " coefficient " << j;
    }
}

TEST_F(LightProbeTest, OutsideTheHullOnlyTheHullProbesLight)
{
    LightProbes* probes = MakeMesh();
    int32_t cell = 0;
    LightProbeSample sample;
    // Below the z = 0 face: the face moved down by t = 2; weights (1 - x - y, x, y) and w3 = 0.
    probes->GetInterpolatedLightProbe(Vector3f(0.2f, 0.3f, -2.0f), nullptr, cell, sample);
    EXPECT_EQ(cell, 2);
    EXPECT_NEAR(sample.t, 2.0f, 1e-6);
    EXPECT_NEAR(sample.weights.x, 0.5f, 1e-6);
    EXPECT_NEAR(sample.weights.y, 0.2f, 1e-6);
    EXPECT_NEAR(sample.weights.z, 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(sample.weights.w, 0.0f);
    for (int j = 0; j < 27; ++j)
        EXPECT_NEAR(sample.sh[j], Field(j, Vector3f(0.2f, 0.3f, 0.0f)), 1e-4);

    // Inside the hull the outer cell gives (0, 0, 0, -1).
    Vector4f weights;
    float t = 0;
    probes->GetBarycentric(Vector3f(0.1f, 0.1f, 0.1f), 2, weights, t);
    EXPECT_EQ(weights.w, -1.0f);
    EXPECT_EQ(weights.x, 0.0f);
}

TEST_F(LightProbeTest, CubicOuterCellsTakeTheRealRoot)
{
    // One hull triangle with rays that spread: Q0 = (0, 0, -t), Q1 = (1 + t, 0, -t), Q2 = (0, 1 + t, -t).
    std::vector<LightProbeVector> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<LightProbeVector> rays = {{0, 0, -1}, {1, 0, -1}, {0, 1, -1}};
    std::vector<LightProbeCoefficients> coefficients = {FieldAt({0, 0, 0}), FieldAt({1, 0, 0}), FieldAt({0, 1, 0})};
    struct Case
    {
        float a, b, c; // constant rows: t^3 + a t^2 + b t + c
        float wantT;
    };
    // (t - 1)(t - 2)(t - 3): three real roots, the formula gives 3; t^3 - 8: one real root, 2.
    const Case cases[] = {{-6, 11, -6, 3}, {0, 0, -8, 2}};
    for (const Case& c : cases)
    {
        LightProbeTetrahedron cell{{0, 1, 2, -1}, {-1, -1, -1, -1}, {}};
        cell.matrix[9] = c.a;
        cell.matrix[10] = c.b;
        cell.matrix[11] = c.c;
        LightProbes* probes = MakeObject<LightProbes>();
        probes->SetData(positions, coefficients, {cell}, rays);
        const Vector3f p(0.6f, 0.3f, -c.wantT);
        int32_t index = 0;
        LightProbeSample sample;
        probes->GetInterpolatedLightProbe(p, nullptr, index, sample);
        EXPECT_NEAR(sample.t, c.wantT, 1e-5);
        const float scale = 1.0f + c.wantT;
        EXPECT_NEAR(sample.weights.y, 0.6f / scale, 1e-5);
        EXPECT_NEAR(sample.weights.z, 0.3f / scale, 1e-5);
        EXPECT_NEAR(sample.weights.x, 1.0f - 0.9f / scale, 1e-5);
    }
}

TEST_F(LightProbeTest, CachesEmptyMeshesAndBadIndices)
{
    LightProbes* probes = MakeMesh();
    // An invalid cached index restarts at cell 0; the cell found goes back into the cache.
    int32_t cache = 99, cell = -1;
    LightProbeSample sample;
    probes->GetInterpolatedLightProbe(Vector3f(0.6f, 0.7f, 0.5f), &cache, cell, sample);
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(cache, 1);
    // The next search starts from the cache and takes no step.
    Vector4f weights;
    float t = 0;
    int32_t start = cache;
    EXPECT_EQ(probes->FindTetrahedron(Vector3f(0.6f, 0.7f, 0.45f), start, weights, t), 0);
    EXPECT_EQ(start, 1);

    // Positions without cells: no light and index -1.
    LightProbes* bare = MakeObject<LightProbes>();
    bare->SetData({{0, 0, 0}}, {FieldAt({0, 0, 0})}, {}, {{0, 0, -1}});
    cell = 0;
    bare->GetInterpolatedLightProbe(Vector3f(0, 0, 0), nullptr, cell, sample);
    EXPECT_EQ(cell, -1);
    for (float v : sample.sh)
        EXPECT_EQ(v, 0.0f);

    // A point outside every cell of a mesh without an outer cell walks off the mesh: no light.
    LightProbes* closed = MakeMesh();
    std::vector<LightProbeTetrahedron> cells = closed->GetTetrahedra();
    cells.pop_back();
    cells[0].neighbors[3] = -1;
    closed->SetData(closed->GetPositions(), closed->GetCoefficients(), cells, closed->GetHullRays());
    cell = 0;
    closed->GetInterpolatedLightProbe(Vector3f(0.2f, 0.2f, -1.0f), nullptr, cell, sample);
    EXPECT_EQ(cell, -1);
    for (float v : sample.sh)
        EXPECT_EQ(v, 0.0f);
}

TEST_F(LightProbeTest, StoredFormReadsBackFromBytes)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    ByteBuilder bytes;
    bytes.String("probes");
    bytes.Int(2).Float(1).Float(2).Float(3).Float(-1).Float(0.5f).Float(4);
    bytes.Int(1);
    for (int i = 0; i < 27; ++i)
        bytes.Float(0.25f * i);
    bytes.Int(1).Int(0).Int(1).Int(0).Int(-1).Int(-1).Int(0).Int(-1).Int(-1);
    for (int i = 0; i < 12; ++i) // e00, e01, e02, e03, e10, ...
        bytes.Float(static_cast<float>(10 * (i / 4) + i % 4));
    bytes.Int(2).Float(0).Float(0).Float(-1).Float(0).Float(1).Float(0);

    LightProbes* probes = MakeObject<LightProbes>();
    ReadObjectBytes(*probes, bytes.Bytes());
    EXPECT_STREQ(probes->GetName(), "probes");
    ASSERT_EQ(probes->GetProbeCount(), 2u);
    EXPECT_EQ(probes->GetPositions()[1].Get(), Vector3f(-1, 0.5f, 4));
    ASSERT_EQ(probes->GetCoefficients().size(), 1u);
    EXPECT_FLOAT_EQ(probes->GetCoefficients()[0].sh[26], 6.5f);
    ASSERT_EQ(probes->GetTetrahedraCount(), 1u);
    const LightProbeTetrahedron& cell = probes->GetTetrahedra()[0];
    EXPECT_EQ(cell.indices[3], -1);
    EXPECT_EQ(cell.neighbors[0], -1);
    EXPECT_EQ(cell.neighbors[1], 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(cell.Get(r, c), static_cast<float>(10 * r + c)) << r << c;
    ASSERT_EQ(probes->GetHullRays().size(), 2u);
    EXPECT_EQ(probes->GetHullRays()[1].Get(), Vector3f(0, 1, 0));
    EXPECT_EQ(WriteObjectBytes(*probes), bytes.Bytes());

    // A count larger than the bytes left reads as no cells instead of running past the end.
    ByteBuilder damaged;
    damaged.String("x").Int(0).Int(0).Int(0x7FFFFFFF).Int(1);
    LightProbes* broken = MakeObject<LightProbes>();
    {
        LogCapture quiet;
        ReadObjectBytes(*broken, damaged.Bytes());
    }
    EXPECT_EQ(broken->GetTetrahedraCount(), 0u);
}

TEST_F(LightProbeTest, ForwardBlockAddsTheSceneProbes)
{
    LightProbes* probes = MakeMesh();
    LightmapSettings* settings = MakeObject<LightmapSettings>();
    settings->SetLightProbes(probes);
    SetManagerInTable(kLightmapSettings, settings);
    ASSERT_EQ(GetLightProbes(), probes);

    LightObjectData object;
    object.worldAABB = object.localAABB = AABB(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0.1f, 0.1f, 0.1f));
    object.useLightProbes = true;
    int32_t cache = -1;
    object.lastTetrahedron = &cache;
    VisibleLights none;
    std::vector<uint8_t> buffer;
    size_t offset = BuildForwardLightsBlock(buffer, nullptr, 0, none, object, false, false, false, 2, false,
                                            ColorRGBAf(1, 0, 0, 1));
    auto* block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    const float ambient = 2.0f * std::sqrt(static_cast<float>(M_PI));
    EXPECT_NEAR(block->sh[0], ambient + Field(0, Vector3f(0.1f, 0.2f, 0.3f)), 1e-4);
    EXPECT_NEAR(block->sh[1], Field(1, Vector3f(0.1f, 0.2f, 0.3f)), 1e-4);
    EXPECT_EQ(cache, 0);

    // An intermediate renderer never samples probes; nor does one with probes switched off.
    object.rendererType = 9;
    buffer.clear();
    offset = BuildForwardLightsBlock(buffer, nullptr, 0, none, object, false, false, false, 2, false,
                                     ColorRGBAf(0, 0, 0, 1));
    block = reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
    EXPECT_FLOAT_EQ(block->sh[1], 0.0f);
}
}
