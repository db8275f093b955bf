// The kit's cloth at a fixed 0.02 s: a sheet held at two corners hangs symmetrically between them; tearing
// splits particles, names their parents and stops at the receive buffers' size; pressure inflates a closed
// mesh; a constrained cloth keeps its particles within their distances; a falling sheet rests on a box and
// on a plane; sleeping; refused descriptors and damaged cooked streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Physics/NxPhysics.h"

namespace clothtests
{
// At this step Run(400) covers 8 simulated seconds and Run(10) covers 0.2, which is what the
// tests' fall distances are judged against.
constexpr float kStep = 0.02f;

// Lets a unique_ptr own the SDK, which is given back through its own release() instead of delete.
struct SDKDeleter
{
    void operator()(NxPhysicsSDK* sdk) const { sdk->release(); }
};

// Keeps the reported messages so that a test can count them; assert violations and prints are
// dropped.
struct Errors : NxUserOutputStream
{
    std::vector<std::string> messages;
    void reportError(int, const char* message, const char*, int) override { messages.emplace_back(message); }
    int reportAssertViolation(const char*, const char*, int) override { return 0; }
    void print(const char*) override {}
};

// A byte vector that serves as both ends of cooking: stores append at the end, reads advance a
// separate position. A copy carries the bytes and the position, so a copy taken before any read
// starts at byte 0.
class ByteStream : public NxStream
{
public:
    std::vector<uint8_t> bytes;
    // Mutable because the read interface is const. It may move past the end of bytes after a short
    // read.
    mutable size_t at = 0;
    uint8_t readByte() const override { uint8_t v = 0; read(&v, 1); return v; }
    uint16_t readWord() const override { uint16_t v = 0; read(&v, 2); return v; }
    uint32_t readDword() const override { uint32_t v = 0; read(&v, 4); return v; }
    float readFloat() const override { float v = 0; read(&v, 4); return v; }
    double readDouble() const override { double v = 0; read(&v, 8); return v; }
    void readBuffer(void* buffer, NxU32 size) const override { read(buffer, size); }
    NxStream& storeByte(uint8_t v) override { return store(&v, 1); }
    NxStream& storeWord(uint16_t v) override { return store(&v, 2); }
    NxStream& storeDword(uint32_t v) override { return store(&v, 4); }
    NxStream& storeFloat(float v) override { return store(&v, 4); }
    NxStream& storeDouble(double v) override { return store(&v, 8); }
    NxStream& storeBuffer(const void* b, NxU32 size) override { return store(b, size); }

private:
    void read(void* out, size_t n) const
    {
        // Clears the output first, so a read past the end yields zeros and not stale memory: 4
        // bytes asked with 2 left gives those 2 and then two zeros.
        std::memset(out, 0, n);
        // The comparison comes first because bytes.size() - at is unsigned and would wrap to a
        // huge count once at has passed the end.
        const size_t take = at < bytes.size() ? std::min(n, bytes.size() - at) : 0;
        if (take > 0)
            std::memcpy(out, bytes.data() + at, take);
        // Advances by the full request even when fewer bytes were there, so later reads stay past
        // the end and return zeros.
        at += n;
    }
    NxStream& store(const void* p, size_t n)
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return *this;
    }
};

// A triangle list: three 16-bit indices per triangle into points.
struct Sheet
{
    std::vector<NxVec3> points;
    std::vector<uint16_t> indices;
};

// An n x n grid of points in the XZ plane, side metres wide and centred on the origin; row j has z = -side/2
// + j * side / (n - 1), column i the same in x. The cells' diagonals mirror about x = 0, so the sheet does.
Sheet Grid(int n, float side)
{
    // n must be at least 2, since the spacing divides by n - 1, and at most 256, so that the last
    // index n * n - 1 fits 16 bits.
    Sheet s;
    // Points go in row by row, so point (i, j) has index j * n + i; the tests look up corners and
    // centres by this formula.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            s.points.push_back(NxVec3{-side / 2 + side * float(i) / float(n - 1), 0, -side / 2 + side * float(j) / float(n - 1)});
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            // The cell's corners: a and b on row j, c and d below them on row j + 1. For n = 5,
            // cell (1, 2) has a = 11, b = 12, c = 16, d = 17.
            const uint16_t a = uint16_t(j * n + i), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
            // Left cells are cut along b-c and right cells along a-d, with every triangle facing
            // +Y. For n = 11, columns 0 to 4 mirror columns 9 to 5. An even n has a middle column
            // that is its own mirror and can't be symmetric, so a symmetry check needs an odd n.
            if (2 * i < n - 1)
                s.indices.insert(s.indices.end(), {a, c, b, b, c, d});
            else
                s.indices.insert(s.indices.end(), {a, c, d, a, d, b});
        }
    return s;
}

// An octahedron of the radius, wound outwards.
Sheet Octahedron(float r)
{
    Sheet s;
    // Points 0 and 1 lie on the x axis, 2 and 3 on y, 4 and 5 on z. The eight faces share these
    // six points, so the surface is closed, as Volume needs.
    s.points = {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}};
    s.indices = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0, 4, 3, 0, 1, 3, 4, 5, 3, 1, 0, 3, 5};
    return s;
}

// The volume a closed triangle list encloses (divergence theorem), from positions and 16-bit indices.
float Volume(const std::vector<NxVec3>& p, const std::vector<uint16_t>& idx, NxU32 count)
{
    // Summed in double so that cancelling terms lose little precision. The count is passed
    // separately because a receive buffer may be larger than what was written to it.
    double v = 0;
    for (NxU32 t = 0; t + 2 < count; t += 3)
    {
        const NxVec3 &a = p[idx[t]], &b = p[idx[t + 1]], &c = p[idx[t + 2]];
        // The triple product a . (b x c) is six times the signed volume of the tetrahedron from
        // the origin to the triangle, hence the division by 6 below. Outward winding makes the
        // total positive.
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return float(v / 6);
}

// Holds one SDK, one scene and one set of receive buffers. The buffers are shared by whatever
// cloth the test creates, so a test must release its cloth before preparing a second one.
class NxClothTest : public testing::Test
{
protected:
    void SetUp() override
    {
        NxInitCooking(&errors);
        sdk.reset(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &errors));
        // A squared sleep speed of zero, set before the scene exists, keeps slow motion from being
        // taken for rest.
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        scene = sdk->createScene(desc);
    }
    void TearDown() override { NxCloseCooking(); }

    // Cooks the sheet to memory and loads it back. Null means that either cooking or loading
    // refused it, so a test that expects null doesn't tell the two apart.
    NxClothMesh* Cook(const Sheet& sheet, bool tearable)
    {
        NxClothMeshDesc desc;
        desc.numVertices = NxU32(sheet.points.size());
        desc.numTriangles = NxU32(sheet.indices.size() / 3);
        desc.pointStrideBytes = sizeof(NxVec3);
        // Three 16-bit indices per triangle, matching NX_MF_16_BIT_INDICES below.
        desc.triangleStrideBytes = 6;
        desc.points = sheet.points.data();
        desc.triangles = sheet.indices.data();
        desc.flags = NX_MF_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
        ByteStream stream;
        if (!NxCookClothMesh(desc, stream))
            return nullptr;
        return sdk->createClothMesh(stream);
    }

    // Receive buffers of the capacity; the descriptor names them.
    void Buffers(NxClothDesc& desc, NxU32 vertexCapacity, NxU32 indexCapacity)
    {
        // Assigning may reallocate, which invalidates pointers given to an earlier descriptor;
        // call this before createCloth and not while a cloth still writes to the old arrays.
        positions.assign(vertexCapacity, NxVec3{});
        normals.assign(vertexCapacity, NxVec3{});
        indices.assign(indexCapacity, 0);
        parents.assign(vertexCapacity, 0);
        NxMeshData& m = desc.meshData;
        m.verticesPosBegin = positions.data();
        m.verticesNormalBegin = normals.data();
        m.verticesPosByteStride = m.verticesNormalByteStride = sizeof(NxVec3);
        m.maxVertices = vertexCapacity;
        m.numVerticesPtr = &numVertices;
        m.indicesBegin = indices.data();
        m.indicesByteStride = 2;
        m.maxIndices = indexCapacity;
        m.numIndicesPtr = &numIndices;
        m.parentIndicesBegin = parents.data();
        m.parentIndicesByteStride = 2;
        // One parent entry per vertex, so this capacity follows the vertex capacity.
        m.maxParentIndices = vertexCapacity;
        m.numParentIndicesPtr = &numParents;
        m.flags = NX_MDF_16_BIT_INDICES;
    }

    // A valid baseline that tests then alter: gravity only, no bending or damping, and buffers of
    // exactly the mesh's size, which leaves no room for torn vertices. The mesh must not be null,
    // as its sizes are read here.
    NxClothDesc Desc(NxClothMesh* mesh, float height)
    {
        NxClothDesc desc;
        desc.clothMesh = mesh;
        desc.globalPose.t = NxVec3{0, height, 0};
        desc.thickness = 0.02f;
        desc.bendingStiffness = 0;
        desc.dampingCoefficient = 0;
        desc.flags = NX_CLF_GRAVITY;
        Buffers(desc, NxU32(mesh->getPoints().size()), NxU32(mesh->getTriangles().size()));
        return desc;
    }

    // The actor gets no body, which makes it static. half holds half extents: centre y 0.5 with
    // half 0.5 puts the top at y = 1.
    NxShape* StaticBox(NxVec3 at, NxVec3 half)
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        NxActorDesc actor;
        actor.shapes.push_back(&box);
        actor.globalPose.t = at;
        return scene->createActor(actor)->getShapes()[0];
    }

    // Each step waits for its results, so the receive buffers are current when this returns.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            scene->simulate(kStep);
            scene->fetchResults(0, true);
        }
    }

    // Declared before sdk and so destroyed after it, which leaves the error stream alive while the
    // SDK is released.
    Errors errors;
    std::unique_ptr<NxPhysicsSDK, SDKDeleter> sdk;
    NxScene* scene = nullptr;
    std::vector<NxVec3> positions, normals;
    std::vector<uint16_t> indices, parents;
    // Written by the cloth through the pointers that Buffers stores in the descriptor.
    NxU32 numVertices = 0, numIndices = 0, numParents = 0;
};

TEST_F(NxClothTest, SheetHeldAtTwoCornersHangsSymmetricallyBetweenThem)
{
    // Odd, so the grid has a true middle column and its diagonals mirror exactly.
    const int n = 11;
    NxClothMesh* mesh = Cook(Grid(n, 1.0f), false);
    ASSERT_NE(mesh, nullptr);
    NxClothDesc desc = Desc(mesh, 2.0f);
    desc.dampingCoefficient = 0.05f;
    desc.flags |= NX_CLF_DAMPING;
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(numVertices, NxU32(n * n)); // the buffers hold the first state at once
    EXPECT_FLOAT_EQ(positions[0].y, 2.0f);
    // Two small boxes hold the corners (-0.5, 2, -0.5) and (0.5, 2, -0.5).
    cloth->attachToShape(StaticBox(NxVec3{-0.5f, 2, -0.5f}, NxVec3{0.03f, 0.03f, 0.03f}), 0);
    // Particles are 0.1 apart and the box reaches only 0.03 from its centre, so each box catches
    // just its corner particle.
    cloth->attachToShape(StaticBox(NxVec3{0.5f, 2, -0.5f}, NxVec3{0.03f, 0.03f, 0.03f}), 0);
    EXPECT_EQ(cloth->getNbAttachedParticles(), 2u);
    Run(400);

    // Captures by reference and reads the live buffer, so it gives the state after the latest
    // step.
    auto at = [&](int i, int j) { return positions[size_t(j * n + i)]; };
    // The held corners stay where they were.
    EXPECT_NEAR(at(0, 0).x, -0.5f, 1e-5f);
    EXPECT_NEAR(at(0, 0).y, 2.0f, 1e-5f);
    EXPECT_NEAR(at(n - 1, 0).x, 0.5f, 1e-5f);
    EXPECT_NEAR(at(n - 1, 0).y, 2.0f, 1e-5f);
    // The rest falls below them: the far edge hangs at least half the sheet's length down.
    EXPECT_LT(at(n / 2, n - 1).y, 1.5f);
    EXPECT_LT(at(0, n - 1).y, 1.5f);
    // Mirror symmetry about the plane x = 0 between the two holds.
    float worst = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            // The mirror of column i is n - 1 - i. In the middle column p and q are the same
            // particle, so the x term there is twice its distance from the plane.
            const NxVec3 p = at(i, j), q = at(n - 1 - i, j);
            worst = std::max({worst, std::fabs(p.x + q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z)});
        }
    EXPECT_LT(worst, 0.03f); // of a sag of about a metre
    // The middle of the held edge sags below the line between the holds.
    EXPECT_LT(at(n / 2, 0).y, 1.95f);
}

TEST_F(NxClothTest, TearingSplitsParticlesNamesTheirParentsAndStopsAtTheBuffers)
{
    const int n = 5;
    // Room for just two torn vertices beyond the 25 of the mesh, so the limit is reached quickly.
    const NxU32 capacity = n * n + 2;
    NxClothMesh* mesh = Cook(Grid(n, 1.0f), true);
    ASSERT_NE(mesh, nullptr);
    NxClothDesc desc = Desc(mesh, 2.0f);
    // Replaces the exact-size buffers from Desc. The index capacity stays the mesh's own, because
    // tearing adds vertices and no triangles.
    Buffers(desc, capacity, NxU32(mesh->getTriangles().size()));
    desc.flags |= NX_CLF_TEARABLE;
    desc.tearFactor = 1.3f;
    // Around forty times gravity, to stretch the links past the tear factor.
    desc.externalAcceleration = NxVec3{0, -400, 0};
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    // The whole row z = -0.5 is held by one thin box.
    cloth->attachToShape(StaticBox(NxVec3{0, 2, -0.5f}, NxVec3{0.6f, 0.03f, 0.03f}), 0);
    EXPECT_EQ(cloth->getNbAttachedParticles(), NxU32(n));
    Run(100);

    EXPECT_GT(numVertices, NxU32(n * n));
    EXPECT_LE(numVertices, capacity);
    EXPECT_EQ(numParents, numVertices);
    EXPECT_EQ(numIndices, NxU32((n - 1) * (n - 1) * 6)); // the faces stay; their corners move
    // The original vertices keep their places and are their own parents.
    for (NxU32 i = 0; i < NxU32(n * n); ++i)
        EXPECT_EQ(parents[i], i);
    bool used = false;
    // A torn vertex comes after its parent, so following parents ends at an original vertex.
    for (NxU32 i = NxU32(n * n); i < numVertices; ++i)
        EXPECT_LT(parents[i], i) << "vertex " << i;
    for (NxU32 k = 0; k < numIndices; ++k)
    {
        ASSERT_LT(indices[k], numVertices);
        // At least one triangle corner must have moved to a torn vertex; otherwise the new
        // vertices would hang unused.
        used = used || indices[k] >= NxU32(n * n);
    }
    EXPECT_TRUE(used);
    // Kept on pulling, it never grows past the buffers.
    Run(200);
    EXPECT_EQ(numVertices, capacity);
}

TEST_F(NxClothTest, WithoutTheTearableFlagNothingTears)
{
    const int n = 5;
    NxClothMesh* mesh = Cook(Grid(n, 1.0f), true);
    NxClothDesc desc = Desc(mesh, 2.0f);
    // Six spare vertices, so a full buffer can't be the reason that nothing tears under the same
    // load as above.
    Buffers(desc, n * n + 6, NxU32(mesh->getTriangles().size()));
    desc.tearFactor = 1.3f;
    desc.externalAcceleration = NxVec3{0, -400, 0};
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(StaticBox(NxVec3{0, 2, -0.5f}, NxVec3{0.6f, 0.03f, 0.03f}), 0);
    Run(100);
    EXPECT_EQ(numVertices, NxU32(n * n));
}

TEST_F(NxClothTest, PressureInflatesAClosedMesh)
{
    scene->setGravity(NxVec3{});
    const Sheet shape = Octahedron(0.5f);
    const float restVolume = Volume(shape.points, shape.indices, NxU32(shape.indices.size()));
    ASSERT_NEAR(restVolume, 4.0f / 3.0f * 0.125f, 1e-5f); // 4/3 r^3 for the octahedron
    float volumes[2];
    for (int pressured = 0; pressured < 2; ++pressured)
    {
        NxClothMesh* mesh = Cook(shape, false);
        NxClothDesc desc = Desc(mesh, 0);
        desc.globalPose.t = NxVec3{float(pressured) * 5, 0, 0};
        // Soft links let the pressure stretch the surface.
        desc.stretchingStiffness = 0.2f;
        desc.pressure = 1;
        // Both runs set a pressure of 1 and only the flag differs. Plain assignment also drops the
        // gravity flag from Desc.
        desc.flags = pressured ? NX_CLF_PRESSURE : 0;
        NxCloth* cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        Run(100);
        // Moves the cloth back to the origin, where the volume sum loses less to rounding.
        for (NxU32 i = 0; i < numVertices; ++i)
            positions[i].x -= float(pressured) * 5;
        volumes[pressured] = Volume(positions, indices, numIndices);
        // Must come before the next Desc call, which reassigns the arrays this cloth writes to.
        scene->releaseCloth(*cloth);
    }
    EXPECT_NEAR(volumes[0], restVolume, restVolume * 0.01f);
    EXPECT_GT(volumes[1], restVolume * 1.2f);
}

TEST_F(NxClothTest, ConstrainedParticlesStayWithinTheirDistances)
{
    const int n = 6;
    const Sheet sheet = Grid(n, 1.0f);
    NxClothMesh* mesh = Cook(sheet, false);
    NxClothDesc desc = Desc(mesh, 1.0f);
    desc.flags |= NX_CLF_DISABLE_COLLISION;
    NxCloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    // The anchors are raised by the same 1 m as the cloth's pose, so each particle starts exactly
    // on its anchor.
    std::vector<NxVec3> anchors = sheet.points;
    for (NxVec3& p : anchors)
        p.y += 1.0f;
    std::vector<NxVec3> up(anchors.size(), NxVec3{0, 1, 0});
    std::vector<NxClothConstrainCoefficients> limits(anchors.size());
    for (size_t i = 0; i < limits.size(); ++i)
        limits[i].maxDistance = i % 2 == 0 ? 0.05f : 0.1f;
    cloth->setConstrainPositions(anchors.data());
    cloth->setConstrainNormals(up.data());
    cloth->setConstrainCoefficients(limits.data());
    float farthest = 0;
    for (int step = 0; step < 60; ++step)
    {
        // One step at a time, so that a limit broken in passing is caught too, not just one broken
        // at the end.
        Run(1);
        for (size_t i = 0; i < anchors.size(); ++i)
        {
            const float dx = positions[i].x - anchors[i].x, dy = positions[i].y - anchors[i].y,
                        dz = positions[i].z - anchors[i].z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            ASSERT_LE(d, limits[i].maxDistance + 1e-5f) << "particle " << i << " step " << step;
            // Distance as a share of the particle's own limit; without the check on it below, a
            // cloth that never moved would pass.
            farthest = std::max(farthest, d / limits[i].maxDistance);
        }
    }
    EXPECT_GT(farthest, 0.99f); // gravity takes them to their limits
}

TEST_F(NxClothTest, FallingSheetRestsOnABoxAndOnAPlane)
{
    StaticBox(NxVec3{0, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}); // top at y = 1
    NxPlaneShapeDesc plane;
    plane.normal = NxVec3{0, 1, 0};
    plane.d = 0;
    NxActorDesc ground;
    ground.shapes.push_back(&plane);
    scene->createActor(ground);
    const int n = 9;
    NxClothMesh* mesh = Cook(Grid(n, 2.0f), false);
    NxClothDesc desc = Desc(mesh, 1.5f);
    desc.friction = 1;
    ASSERT_NE(scene->createCloth(desc), nullptr);
    Run(250);
    // Index 40 of 81, row 4 and column 4, the point over the middle of the box.
    const NxVec3 centre = positions[size_t(n * n / 2)];
    EXPECT_NEAR(centre.x, 0, 0.1f); // it creeps: the links are solved after the contacts' friction
    EXPECT_GT(centre.y, 1.0f);
    EXPECT_LT(centre.y, 1.1f);
    // The corners drape past the box onto the ground.
    for (size_t corner : {size_t(0), size_t(n - 1), size_t(n * (n - 1)), size_t(n * n - 1)})
    {
        EXPECT_GE(positions[corner].y, -1e-3f);
        // Well below the box's top at 1, so the corners hang down instead of lying level with it.
        EXPECT_LT(positions[corner].y, 0.6f);
    }
}

TEST_F(NxClothTest, ASleepingClothHoldsStillUntilWoken)
{
    NxClothMesh* mesh = Cook(Grid(4, 1.0f), false);
    NxClothDesc desc = Desc(mesh, 3.0f);
    NxCloth* cloth = scene->createCloth(desc);
    cloth->putToSleep();
    EXPECT_TRUE(cloth->isSleeping());
    Run(10);
    // Particle 5 is row 1, column 1 of the 4 x 4 grid; gravity is on, so only sleep keeps it at 3.
    EXPECT_FLOAT_EQ(positions[5].y, 3.0f);
    // 0.4 s outlasts the ten steps (0.2 s) that follow.
    cloth->wakeUp(0.4f);
    EXPECT_FALSE(cloth->isSleeping());
    Run(10);
    // Free fall over 0.2 s is about 0.2 m, to roughly 2.8.
    EXPECT_LT(positions[5].y, 2.9f);
}

TEST_F(NxClothTest, InvalidDescriptorsAreRefusedWithAnError)
{
    NxClothMesh* plain = Cook(Grid(3, 1.0f), false);
    struct Case
    {
        const char* what;
        void (*change)(NxClothDesc&);
    };
    // Each row breaks one field of a valid descriptor. The mesh has 9 vertices and 24 indices, so
    // 8 vertices is one too few.
    const Case cases[] = {
        {"no mesh", [](NxClothDesc& d) { d.clothMesh = nullptr; }},
        {"tearing on a mesh cooked without it", [](NxClothDesc& d) { d.flags |= NX_CLF_TEARABLE; }},
        {"stretching 0", [](NxClothDesc& d) { d.stretchingStiffness = 0; }},
        {"density 0", [](NxClothDesc& d) { d.density = 0; }},
        {"tear factor 1", [](NxClothDesc& d) { d.tearFactor = 1; }},
        {"bending NaN", [](NxClothDesc& d) { d.bendingStiffness = std::nanf(""); }},
        {"group 32", [](NxClothDesc& d) { d.collisionGroup = 32; }},
        {"vertex buffer smaller than the mesh", [](NxClothDesc& d) { d.meshData.maxVertices = 8; }},
        {"index buffer smaller than the mesh", [](NxClothDesc& d) { d.meshData.maxIndices = 3; }},
    };
    for (const Case& c : cases)
    {
        // Built from the real mesh first, since Desc reads it; the change may null the mesh only
        // afterwards.
        NxClothDesc desc = Desc(plain, 1);
        c.change(desc);
        errors.messages.clear();
        EXPECT_EQ(scene->createCloth(desc), nullptr) << c.what;
        // Exactly one message per refusal; the list is cleared before each attempt so counts don't
        // add up.
        EXPECT_EQ(errors.messages.size(), 1u) << c.what;
    }
    EXPECT_EQ(scene->getNbCloths(), 0u);
}

TEST_F(NxClothTest, CookingRefusesBadMeshesAndDamagedStreams)
{
    Sheet sheet = Grid(3, 1.0f);
    sheet.indices[4] = 9; // outside the nine points
    EXPECT_EQ(Cook(sheet, false), nullptr);
    sheet = Grid(3, 1.0f);
    sheet.points[2].y = std::nanf("");
    EXPECT_EQ(Cook(sheet, false), nullptr);

    sheet = Grid(3, 1.0f);
    NxClothMeshDesc desc;
    desc.numVertices = 9;
    desc.numTriangles = 8;
    desc.pointStrideBytes = sizeof(NxVec3);
    desc.triangleStrideBytes = 6;
    desc.points = sheet.points.data();
    desc.triangles = sheet.indices.data();
    desc.flags = NX_MF_16_BIT_INDICES;
    ByteStream good;
    ASSERT_TRUE(NxCookClothMesh(desc, good));
    // Header (16 bytes), 9 points (108 bytes), then the indices: damage one index, then the point count.
    ByteStream damaged = good;
    // The cooked indices are 32-bit although the source's are 16-bit, so index 5 sits at byte 16 +
    // 108 + 20 = 144.
    const uint32_t outside = 50;
    std::memcpy(damaged.bytes.data() + 16 + 108 + 4 * 5, &outside, 4);
    errors.messages.clear();
    EXPECT_EQ(sdk->createClothMesh(damaged), nullptr);
    EXPECT_EQ(errors.messages.size(), 1u);
    ByteStream counts = good;
    // At 12 bytes a point this is 12 GiB, far more than the stream holds, and a 32-bit byte size
    // would wrap to 0.
    const uint32_t huge = 1u << 30;
    std::memcpy(counts.bytes.data() + 8, &huge, 4);
    EXPECT_EQ(sdk->createClothMesh(counts), nullptr);
    // Neither refused load may leave a mesh registered.
    EXPECT_EQ(sdk->getNbClothMeshes(), 0u);
    // The damaged streams were copies, so good is still unread and loads from its start.
    EXPECT_NE(sdk->createClothMesh(good), nullptr);
}
} // namespace clothtests
