// The shape module's emission positions and directions over many seeded draws: each shape against the
// same draws worked through the shape's geometry in the test, plus what every draw must satisfy (inside the
// volume, within the cone, on the shell); mesh shapes over a small mesh; the procedural bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ShapeModule.h"

namespace
{
constexpr float kPi = 3.14159265f;
constexpr int kDraws = 2000;

// n particles at the origin moving along +z at speed 1 (as the initial module leaves them), white.
ParticleBuffer FreshParticles(uint64_t n)
{
    ParticleBuffer buffer;
    buffer.SetCount(n);
    for (uint64_t i = 0; i < n; ++i)
    {
        buffer.position[i] = Vector3f(0, 0, 0);
        buffer.velocity[i] = Vector3f(0, 0, 1);
        buffer.color[i] = ColorRGBA32(255, 255, 255, 255);
    }
    return buffer;
}

struct Emitted
{
    std::vector<Vector3f> positions, directions;
};

Emitted Emit(ShapeModule& shape, uint32_t seed, int n = kDraws, const Matrix4x4f* emission = nullptr)
{
    ParticleSystemSettings settings;
    settings.randomSeed = seed;
    ParticleSystemRuntimeState state;
    shape.ResetSeed(settings);
    ParticleBuffer buffer = FreshParticles(uint64_t(n));
    const Matrix4x4f identity = IdentityMatrix4x4f();
    shape.Start(settings, state, buffer, emission != nullptr ? *emission : identity, 0);
    Emitted out;
    for (int i = 0; i < n; ++i)
    {
        out.positions.push_back(buffer.position[uint64_t(i)]);
        out.directions.push_back(buffer.velocity[uint64_t(i)]);
    }
    return out;
}

// Angle (radians) of 1 - u; height 1 - 2u; disc radius sqrt(1 - u).
struct Draws
{
    explicit Draws(uint32_t seed) : random(seed) {}
    float U() { return random.GetFloat(); }
    float Angle() { return 2.0f * kPi * (1.0f - U()); }
    float Height() { return 1.0f - 2.0f * U(); }
    float Disc() { return std::sqrt(1.0f - U()); }
    XorshiftRandom random;
};

Vector3f Unit(const Vector3f& v) { return v / Magnitude(v); }

void ExpectNear(const Vector3f& got, const Vector3f& want, float tolerance, int i)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << i;
    EXPECT_NEAR(got.y, want.y, tolerance) << i;
    EXPECT_NEAR(got.z, want.z, tolerance) << i;
}
} // namespace

TEST(ShapeModule, EachShapeEmitsWhereItsGeometryPutsTheDraws)
{
    struct Case
    {
        int type;
        // The expected offset and direction of one particle from the same draws.
        std::function<void(Draws&, Vector3f&, Vector3f&)> expected;
    };
    const float r = 2.0f, angle = 30.0f * kPi / 180.0f, L = 3.0f;
    const float sa = std::sin(angle), ca = std::cos(angle);
    auto onSphere = [](Draws& d)
    {
        const float z = d.Height(), phi = d.Angle(), s = std::sqrt(1 - z * z);
        return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
    };
    const Case cases[] = {
        {kShapeSphere,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             const Vector3f n = onSphere(d);
             p = n * (r * std::cbrt(d.U()));
             v = n;
         }},
        {kShapeSphereShell,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             v = onSphere(d);
             p = v * r;
         }},
        {kShapeHemisphereShell,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             Vector3f n = onSphere(d);
             n.z = std::fabs(n.z);
             p = n * r;
             v = n;
         }},
        {kShapeCone,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             const float phi = d.Angle(), rho = d.Disc();
             p = Vector3f(std::cos(phi), std::sin(phi), 0) * (r * rho);
             v = Unit(Vector3f(sa * rho * std::cos(phi), sa * rho * std::sin(phi), ca));
         }},
        {kShapeConeShell,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             const float phi = d.Angle();
             p = Vector3f(std::cos(phi), std::sin(phi), 0) * r;
             v = Unit(Vector3f(sa * std::cos(phi), sa * std::sin(phi), ca));
         }},
        {kShapeConeVolume,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             const float phi = d.Angle(), rho = d.Disc();
             v = Unit(Vector3f(sa * rho * std::cos(phi), sa * rho * std::sin(phi), ca));
             p = Vector3f(std::cos(phi), std::sin(phi), 0) * (r * rho) + v * (L * d.U());
         }},
        {kShapeBox,
         [&](Draws& d, Vector3f& p, Vector3f& v)
         {
             const float u1 = d.U(), u2 = d.U(), u3 = d.U();
             p = Vector3f(1.0f * (0.5f - u1), 2.0f * (0.5f - u2), 4.0f * (0.5f - u3));
             v = Vector3f(0, 0, 1);
         }},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = r;
        shape.angle = 30.0f;
        shape.length = L;
        shape.boxX = 1.0f;
        shape.boxY = 2.0f;
        shape.boxZ = 4.0f;
        const Emitted emitted = Emit(shape, 1234);
        Draws draws(1234);
        SCOPED_TRACE(c.type);
        for (int i = 0; i < kDraws; ++i)
        {
            Vector3f p, v;
            c.expected(draws, p, v);
            ExpectNear(emitted.positions[size_t(i)], p, 2e-4f, i);
            ExpectNear(emitted.directions[size_t(i)], v, 2e-4f, i);
            if (HasFailure())
                return;
        }
    }
}

TEST(ShapeModule, DrawsStayInsideTheirShapesAndCoverThem)
{
    // Properties each draw must have, whatever the generator: a solid sphere fills its volume uniformly
    // (an eighth of the draws within half the radius), hemispheres never point below z = 0, cones keep
    // their directions within the half-angle, and angle 0 turns every cone into a beam along +z.
    ShapeModule sphere;
    sphere.type = kShapeSphere;
    sphere.radius = 1.0f;
    const Emitted s = Emit(sphere, 99, 8000);
    int inner = 0;
    for (const Vector3f& p : s.positions)
    {
        EXPECT_LE(Magnitude(p), 1.0f + 1e-5f);
        inner += Magnitude(p) < 0.5f ? 1 : 0;
    }
    EXPECT_NEAR(double(inner) / 8000.0, 0.125, 0.015);

    ShapeModule hemisphere;
    hemisphere.type = kShapeHemisphere;
    const Emitted h = Emit(hemisphere, 5);
    for (size_t i = 0; i < h.positions.size(); ++i)
    {
        EXPECT_GE(h.positions[i].z, 0.0f);
        EXPECT_GE(h.directions[i].z, 0.0f);
    }

    for (int type : {int(kShapeCone), int(kShapeConeShell), int(kShapeConeVolume), int(kShapeConeVolumeShell)})
    {
        ShapeModule cone;
        cone.type = type;
        cone.angle = 25.0f;
        const Emitted c = Emit(cone, 17);
        for (const Vector3f& d : c.directions)
            EXPECT_GE(d.z, std::cos(25.0f * kPi / 180.0f) - 1e-5f) << type;
        cone.angle = 0.0f;
        cone.radius = 0.5f;
        cone.length = 2.0f;
        const Emitted beam = Emit(cone, 17);
        for (size_t i = 0; i < beam.directions.size(); ++i)
        {
            ExpectNear(beam.directions[i], Vector3f(0, 0, 1), 1e-6f, type);
            const Vector3f& p = beam.positions[i];
            EXPECT_LE(std::hypot(p.x, p.y), 0.5f + 1e-5f);
            EXPECT_GE(p.z, -1e-6f);
            EXPECT_LE(p.z, type >= kShapeConeVolume ? 2.0f + 1e-5f : 1e-6f);
        }
    }
}

TEST(ShapeModule, RandomDirectionCoversTheSphereExceptForCones)
{
    // Box and cone volume with random directions: directions over the whole sphere (mean near 0, some
    // pointing backwards); the cone keeps its directions inside the cone.
    for (int type : {int(kShapeBox), int(kShapeConeVolume)})
    {
        ShapeModule shape;
        shape.type = type;
        shape.randomDirection = true;
        const Emitted e = Emit(shape, 3, 6000);
        Vector3f mean(0, 0, 0);
        int backwards = 0;
        for (const Vector3f& d : e.directions)
        {
            EXPECT_NEAR(Magnitude(d), 1.0f, 1e-5f);
            mean = mean + d / 6000.0f;
            backwards += d.z < 0.0f ? 1 : 0;
        }
        EXPECT_LT(Magnitude(mean), 0.05f) << type;
        EXPECT_NEAR(double(backwards) / 6000.0, 0.5, 0.03) << type;
    }
    ShapeModule cone;
    cone.type = kShapeCone;
    cone.randomDirection = true;
    const Emitted c = Emit(cone, 3);
    for (const Vector3f& d : c.directions)
        EXPECT_GE(d.z, std::cos(25.0f * kPi / 180.0f) - 1e-5f);
}

TEST(ShapeModule, EmissionMatrixAndScalePlaceTheShapeAndTheSameSeedRepeats)
{
    // A box of 0 size but depth: a matrix turning +z into +x and moving by (5, 0, 0) (translation is not
    // applied to the offset, the initial module already put the particle there), emitter scale (1, 1, 2).
    ShapeModule shape;
    shape.type = kShapeBox;
    shape.boxX = shape.boxY = 0.0f;
    shape.boxZ = 1.0f;
    Matrix4x4f turn;
    turn.SetTR(Vector3f(5, 0, 0), Quaternionf(0, std::sin(kPi / 4), 0, std::cos(kPi / 4)));
    ParticleSystemSettings settings;
    settings.randomSeed = 8;
    ParticleSystemRuntimeState state;
    state.emitterScale = Vector3f(1, 1, 2);
    shape.ResetSeed(settings);
    ParticleBuffer buffer = FreshParticles(50);
    shape.Start(settings, state, buffer, turn, 0);
    Draws draws(8);
    for (uint64_t i = 0; i < 50; ++i)
    {
        draws.U();
        draws.U();
        const float z = 2.0f * (0.5f - draws.U());
        ExpectNear(buffer.position[i], Vector3f(z, 0, 0), 1e-5f, int(i));
        ExpectNear(buffer.velocity[i], Vector3f(1, 0, 0), 1e-5f, int(i));
    }
    const Emitted a = Emit(shape, 77, 20), b = Emit(shape, 77, 20);
    for (size_t i = 0; i < 20; ++i)
        ExpectNear(a.positions[i], b.positions[i], 0.0f, int(i));
}

TEST(ShapeModule, StoredValuesAreClampedAfterLoad)
{
    ShapeModule shape;
    shape.type = 42;
    shape.placementMode = -3;
    shape.angle = 120.0f;
    shape.radius = 0.0f;
    shape.length = -1.0f;
    shape.boxY = std::nanf("");
    shape.CheckConsistency();
    EXPECT_EQ(shape.type, int(kShapeConeVolumeShell));
    EXPECT_EQ(shape.placementMode, int(kPlacementVertex));
    EXPECT_EQ(shape.angle, 90.0f);
    EXPECT_EQ(shape.radius, 0.01f);
    EXPECT_EQ(shape.length, 0.0f);
    EXPECT_EQ(shape.boxY, 0.0f);
}

TEST(ShapeModule, ProceduralBoundsCoverEveryDrawAfterTravel)
{
    // For each shape, particles placed and moved along their directions by a travel in [1, 3] stay within
    // the procedural box.
    for (int type = kShapeSphere; type <= kShapeConeVolumeShell; ++type)
    {
        if (type == kShapeMesh)
            continue;
        ShapeModule shape;
        shape.type = type;
        shape.radius = 1.5f;
        shape.length = 2.0f;
        MinMaxAABB box;
        shape.CalculateProceduralBounds(box, Vector3f(1, 1, 1), 1.0f, 3.0f);
        const Emitted e = Emit(shape, 21, 500);
        for (size_t i = 0; i < e.positions.size(); ++i)
            for (float travel : {1.0f, 2.0f, 3.0f})
            {
                const Vector3f p = e.positions[i] + e.directions[i] * travel;
                for (int a = 0; a < 3; ++a)
                {
                    EXPECT_GE(p[a], box.m_Min[a] - 1e-4f) << type;
                    EXPECT_LE(p[a], box.m_Max[a] + 1e-4f) << type;
                }
            }
    }
}

// ---- Mesh shapes ----

class MeshShapeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Mesh->Reset();
        // A right triangle of area 2 in the z = 0 plane, a tiny one of area 0.005, and a fifth vertex no
        // triangle uses. Normals +z; colours black, white, white, white, red.
        m_Mesh->SetVertices(std::vector<Vector3f>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.1f, 0, 0}, {9, 9, 9}});
        const std::vector<Vector3f> normals(5, Vector3f(0, 0, 1));
        m_Mesh->SetNormals(normals.data(), 5);
        const ColorRGBA32 colors[5] = {ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255),
                                       ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                       ColorRGBA32(255, 0, 0, 255)};
        m_Mesh->SetColors(colors, 5);
        ASSERT_TRUE(m_Mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 3, 2}, kMeshTopologyTriangles));
        m_Shape.type = kShapeMesh;
        m_Shape.m_Mesh = PPtr<Mesh>(m_Mesh);
        ParticleSystemSettings settings;
        settings.randomSeed = 3;
        m_Shape.AwakeFromLoad(nullptr, settings);
    }
    void TearDown() override { DestroyObjectImmediate(m_Mesh, true); }

    Mesh* m_Mesh = nullptr;
    ShapeModule m_Shape;
};

TEST_F(MeshShapeTest, TablesHoldEveryVertexAndTrianglesLargestFirst)
{
    ASSERT_EQ(m_Shape.GetVertexTable().size(), 5u);
    ASSERT_EQ(m_Shape.GetTriangleTable().size(), 2u);
    EXPECT_NEAR(m_Shape.GetTriangleTable()[0].area, 2.0f, 1e-6f);
    EXPECT_NEAR(m_Shape.GetTriangleTable()[1].area, 0.1f, 1e-6f);
    EXPECT_NEAR(m_Shape.GetTotalArea(), 2.1f, 1e-6f);
}

TEST_F(MeshShapeTest, VertexPlacementChoosesAmongAllVerticesAndTintsByTheirColour)
{
    m_Shape.placementMode = kPlacementVertex;
    ParticleSystemSettings settings;
    settings.randomSeed = 3;
    ParticleSystemRuntimeState state;
    m_Shape.ResetSeed(settings);
    ParticleBuffer buffer = FreshParticles(400);
    m_Shape.Start(settings, state, buffer, IdentityMatrix4x4f(), 0);
    XorshiftRandom random(3);
    const Vector3f vertices[5] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.1f, 0, 0}, {9, 9, 9}};
    int unused = 0;
    for (uint64_t i = 0; i < 400; ++i)
    {
        const uint32_t v = random.Get() % 5;
        ExpectNear(buffer.position[i], vertices[v], 0.0f, int(i));
        ExpectNear(buffer.velocity[i], Vector3f(0, 0, 1), 0.0f, int(i));
        // White start colour times the vertex colour: black gives 0, white keeps 255, red keeps red only.
        const ColorRGBA32 want = v == 0 ? ColorRGBA32(0, 0, 0, 255)
                                 : v == 4 ? ColorRGBA32(255, 0, 0, 255)
                                          : ColorRGBA32(255, 255, 255, 255);
        EXPECT_EQ(buffer.color[i], want) << i;
        unused += v == 4 ? 1 : 0;
    }
    EXPECT_GT(unused, 0);
}

TEST_F(MeshShapeTest, TrianglePlacementPicksByAreaAndLandsOnTheSurface)
{
    m_Shape.placementMode = kPlacementTriangle;
    const Emitted e = Emit(m_Shape, 3, 4000);
    int onSmall = 0;
    for (const Vector3f& p : e.positions)
    {
        EXPECT_NEAR(p.z, 0.0f, 1e-6f);
        EXPECT_GE(p.x, -1e-6f);
        EXPECT_GE(p.y, -1e-6f);
        EXPECT_LE(p.x + p.y, 2.0f + 1e-5f);
        // The small triangle (0,0), (0.1,0), (0,2) lies left of the line x = 0.1 (1 - y / 2).
        onSmall += p.x < 0.1f * (1.0f - p.y / 2.0f) ? 1 : 0;
    }
    // By area the small triangle gets 0.1 / 2.1 of the draws; the big one also covers that region for
    // 0.1 / 2 of its own draws (its part left of the line has area 0.1).
    const double want = 0.1 / 2.1 + (2.0 / 2.1) * (0.1 / 2.0);
    EXPECT_NEAR(double(onSmall) / 4000.0, want, 0.02);
}

TEST_F(MeshShapeTest, EdgePlacementLandsOnAllThreeEdgesInEqualShares)
{
    m_Shape.placementMode = kPlacementEdge;
    const int n = 6000;
    const Emitted e = Emit(m_Shape, 3, n);
    int left = 0, hypotenuse = 0, bottom = 0;
    for (const Vector3f& p : e.positions)
    {
        // The big triangle's edges: x = 0 (first and third vertex), x + y = 2 (second and third), y = 0
        // (first and second). The small one's: x = 0, the line from (0.1, 0) to (0, 2), y = 0 with x <= 0.1.
        const bool onLeft = std::fabs(p.x) < 1e-6f;
        const bool onHypotenuse = std::fabs(p.x + p.y - 2.0f) < 1e-5f;
        const bool onBottom = std::fabs(p.y) < 1e-6f;
        const bool onSmallSlope = std::fabs(p.x - 0.1f * (1.0f - p.y / 2.0f)) < 1e-5f;
        EXPECT_TRUE(onLeft || onHypotenuse || onBottom || onSmallSlope) << p.x << " " << p.y;
        left += onLeft ? 1 : 0;
        hypotenuse += onHypotenuse ? 1 : 0;
        bottom += onBottom && p.x > 0.1f ? 1 : 0;
    }
    // The big triangle takes 2 / 2.1 of the draws and gives each edge a third of them. A point lands at
    // (1 + b1 - b0) / 2 of the bottom edge, and b1 - b0 has the density 1 - |s| on [-1, 1]: the part
    // short of x = 0.1 (a twentieth of the edge) gets 0.005 of them.
    const double big = 2.0 / 2.1;
    EXPECT_NEAR(double(hypotenuse) / n, big / 3.0, 0.025);
    EXPECT_NEAR(double(bottom) / n, big / 3.0 * 0.995, 0.025);
    EXPECT_GT(double(left) / n, big / 3.0 - 0.025);
}

TEST_F(MeshShapeTest, ADeletedMeshStopsEmissionFromIt)
{
    m_Shape.DidDeleteMesh();
    const Emitted e = Emit(m_Shape, 3, 10);
    for (size_t i = 0; i < e.positions.size(); ++i)
    {
        ExpectNear(e.positions[i], Vector3f(0, 0, 0), 0.0f, int(i));
        ExpectNear(e.directions[i], Vector3f(0, 0, 1), 0.0f, int(i));
    }
}
