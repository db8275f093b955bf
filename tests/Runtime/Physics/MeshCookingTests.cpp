// Cooking meshes into kit meshes: the collision data's checks and welding, single triangles, mirroring,
// damaged cooked streams, and the memory stream's growth and reads.
#include <cstring>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Physics/MeshCooking.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Every mesh in these tests is a single submesh built here. Nothing is checked, so a test can pass
// an index beyond the vertices or a partial triangle and leave the refusal to the cooking code.
MeshCollisionInput MakeMesh(std::vector<Vector3f> vertices, int topology, std::vector<uint16_t> indices)
{
    MeshCollisionInput mesh;
    mesh.instanceID = 42;
    mesh.vertices = std::move(vertices);
    mesh.subMeshes.push_back({topology, std::move(indices)});
    return mesh;
}

// A unit quad in the XZ plane made of two triangles with their own (duplicated) corners.
MeshCollisionInput MakeQuadWithDuplicates(float lastBitNudge = 0.0f)
{
    // Corners 3 and 4 repeat corners 0 and 2. The nudge touches only the z of corner 4, so with a
    // nonzero nudge corner 3 still equals corner 0 while corner 4 no longer equals corner 2.
    return MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(0, 0, 0),
                     Vector3f(1, 0, 1 + lastBitNudge), Vector3f(0, 0, 1)},
                    kPrimitiveTriangles, {0, 1, 2, 3, 4, 5});
}

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

Matrix4x4f Scale(const Vector3f& s)
{
    Matrix4x4f m;
    m.SetScale(s);
    return m;
}

class MeshCookingTest : public PhysicsTest
{
protected:
    // The cast to NxTriangleMesh holds only because the convex argument is fixed to false. The
    // caller owns the result and hands it back with releaseTriangleMesh. With the default type 0
    // the scale matrix has no effect.
    NxTriangleMesh* Cook(const MeshCollisionInput& mesh, const Matrix4x4f& scale = Identity(), int type = 0)
    {
        return static_cast<NxTriangleMesh*>(CreatePhysicsMesh(mesh, false, scale, type));
    }
};
} // namespace

TEST_F(MeshCookingTest, OneTriangleCooksAsTwoIdenticalTriangles)
{
    NxTriangleMesh* kitMesh =
        Cook(MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, kPrimitiveTriangles, {0, 1, 2}));
    ASSERT_NE(kitMesh, nullptr);
    // The lone triangle's indices are written twice, while its points are not duplicated, so the
    // point count below stays at 3.
    EXPECT_EQ(kitMesh->getTriangles(), (std::vector<NxU32>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(kitMesh->getPoints().size(), 3u);
    GetPhysicsSDK()->releaseTriangleMesh(*kitMesh);
}

TEST_F(MeshCookingTest, BitIdenticalPositionsAreWeldedAndNearlyEqualOnesKept)
{
    NxTriangleMesh* welded = Cook(MakeQuadWithDuplicates());
    ASSERT_NE(welded, nullptr);
    EXPECT_EQ(welded->getPoints().size(), 4u);
    // Welding renumbers the points in order of first appearance: corner 3 becomes 0, corner 4
    // becomes 2 and corner 5 takes the next free number, 3. The second triangle {3, 4, 5}
    // therefore reads {0, 2, 3}.
    EXPECT_EQ(welded->getTriangles(), (std::vector<NxU32>{0, 1, 2, 0, 2, 3}));

    // 1 + 2^-23 differs from 1 in the last bit only.
    NxTriangleMesh* apart = Cook(MakeQuadWithDuplicates(1.1920929e-07f));
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(apart->getPoints().size(), 5u);
    // Corner 3 still welds to 0, but the nudged corner 4 is kept as new point 3 and corner 5
    // becomes 4, which gives {0, 3, 4}.
    EXPECT_EQ(apart->getTriangles(), (std::vector<NxU32>{0, 1, 2, 0, 3, 4}));
    GetPhysicsSDK()->releaseTriangleMesh(*welded);
    GetPhysicsSDK()->releaseTriangleMesh(*apart);
}

TEST_F(MeshCookingTest, StripsBecomeTrianglesKeepingTheirWindingAndDroppingDegenerateOnes)
{
    NxTriangleMesh* kitMesh =
        Cook(MakeMesh({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(2, 0, 0)},
                      kPrimitiveTriangleStrip, {0, 1, 2, 3, 3, 4}));
    ASSERT_NE(kitMesh, nullptr);
    // The strip's windows are (0,1,2), (1,2,3), (2,3,3) and (3,3,4). The second is at an odd
    // position, so its first two indices are swapped to give 2, 1, 3. The last two repeat an index
    // and are dropped.
    EXPECT_EQ(kitMesh->getTriangles(), (std::vector<NxU32>{0, 1, 2, 2, 1, 3}));
    GetPhysicsSDK()->releaseTriangleMesh(*kitMesh);
}

// Mirrored by an odd number of negative scale components, the winding turns; by an even number it does not.
TEST_F(MeshCookingTest, MirroringScaleFlipsTheWindingOnlyForAnOddNumberOfNegativeAxes)
{
    // The type flags are passed beside the matrix, so each row has to state flags that agree with
    // its scale. The expected triangles list one triangle twice, as a single triangle is cooked
    // doubled.
    struct Case
    {
        Vector3f scale;
        int type;
        std::vector<NxU32> triangles;
        float firstX;
    };
    const Case cases[] = {
        {Vector3f(-1, 1, 1), kNonUniformScaleTransform | kOddNegativeScaleTransform, {0, 2, 1, 0, 2, 1}, -2.0f},
        {Vector3f(-1, -1, 1), kNonUniformScaleTransform, {0, 1, 2, 0, 1, 2}, -2.0f},
        {Vector3f(3, 3, 3), 0, {0, 1, 2, 0, 1, 2}, 2.0f}, // type 0: the matrix is not applied
    };
    for (const Case& c : cases)
    {
        NxTriangleMesh* kitMesh =
            Cook(MakeMesh({Vector3f(2, 0, 0), Vector3f(3, 0, 0), Vector3f(2, 0, 1)}, kPrimitiveTriangles, {0, 1, 2}),
                 Scale(c.scale), c.type);
        ASSERT_NE(kitMesh, nullptr) << c.type;
        EXPECT_EQ(kitMesh->getTriangles(), c.triangles) << c.type;
        // Shows whether the matrix reached the points: x = 2 becomes -2 under the mirroring rows,
        // but stays 2 in the last row, where a scale of 3 would have given 6.
        EXPECT_FLOAT_EQ(kitMesh->getPoints()[0].x, c.firstX) << c.type;
        GetPhysicsSDK()->releaseTriangleMesh(*kitMesh);
    }
}

TEST_F(MeshCookingTest, BadMeshesAreRefusedWithTheirErrors)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to extract collision data: non-triangle mesh.", 4);
    ExpectLoggedError("Failed to extract collision data: index 3 is outside the 3 vertices.", 2);
    ExpectLoggedError("Failed to extract collision data: index 65535 is outside the 3 vertices.", 2);
    ExpectLoggedError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible", 2);
    ExpectLoggedError("Failed to extract collision data: the index count");
    struct Case
    {
        const char* what;
        MeshCollisionInput mesh;
        std::string error;
    };
    MeshCollisionInput hidden = MakeQuadWithDuplicates();
    hidden.isReadable = false;
    MeshCollisionInput mixed = MakeQuadWithDuplicates();
    // The first submesh is still valid triangles, so this row shows that one submesh of another
    // topology refuses the whole mesh and not just that part.
    mixed.subMeshes.push_back({kPrimitiveLines, {0, 1}});
    // A mesh without vertices is refused silently, hence its empty error. Index 3 is the smallest
    // one outside 3 vertices, and 65535 is the largest a 16-bit index can hold.
    const Case cases[] = {
        {"no vertices", MakeMesh({}, kPrimitiveTriangles, {}), ""},
        {"not readable", hidden,
         "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
        {"lines", mixed, "Failed to extract collision data: non-triangle mesh."},
        {"points", MakeMesh({Vector3f(0, 0, 0)}, kPrimitivePoints, {0}),
         "Failed to extract collision data: non-triangle mesh."},
        {"index outside",
         MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, kPrimitiveTriangles, {0, 1, 3}),
         "Failed to extract collision data: index 3 is outside the 3 vertices."},
        {"strip index outside",
         MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, kPrimitiveTriangleStrip, {0, 1, 2, 65535}),
         "Failed to extract collision data: index 65535 is outside the 3 vertices."},
        {"partial triangle",
         MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, kPrimitiveTriangles, {0, 1, 2, 0}),
         "Failed to extract collision data: the index count 4 is not a multiple of 3."},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row keeps the entries of earlier rows out of the exact text
        // comparison.
        LogCapture capture;
        MemoryStream stream(nullptr, 0);
        EXPECT_FALSE(CookMesh(c.mesh, false, Identity(), 0, stream)) << c.what;
        // A refused mesh must leave the stream empty, because the write size is also how a caller
        // can tell that nothing was cooked.
        EXPECT_EQ(stream.GetWriteSize(), 0u) << c.what;
        // Compared before CreatePhysicsMesh runs, since that call reports the same error again and
        // the text would then hold two entries.
        EXPECT_EQ(capture.Text(), c.error.empty() ? "" : LogCapture::FormatEntry(c.error)) << c.what;
        capture.Clear();
        EXPECT_EQ(CreatePhysicsMesh(c.mesh, false, Identity(), 0), nullptr) << c.what;
        EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 0u) << c.what;
    }
}

// A stream's mesh whose bytes were damaged after cooking is refused by the SDK.
TEST_F(MeshCookingTest, DamagedCookedStreamsMakeNoMesh)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The cooked triangle mesh has invalid counts", 2);
    ExpectLoggedError("The cooked triangle mesh has a point that is not finite");
    ExpectLoggedError("The cooked triangle mesh has an index outside its points");
    const MeshCollisionInput mesh =
        MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, kPrimitiveTriangles, {0, 1, 2});
    std::unique_ptr<MemoryStream> good(CookMeshToNewStream(mesh, false));
    ASSERT_GT(good->GetWriteSize(), 0u);
    // The cooked bytes are copied out so that each row can damage its own copy and the intact ones
    // can still be loaded at the end.
    const std::vector<uint8_t> bytes(good->GetBuffer(), good->GetBuffer() + good->GetWriteSize());
    // Tag, two counts, 3 points, then 6 indices: the last index is the stream's last 4 bytes.
    ASSERT_EQ(bytes.size(), 12u + 36u + 24u);
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t value;
        const char* error;
    };
    // Each row overwrites one 4-byte field. Index 7 lies outside the three points, 0xFFFFFFFF
    // times three indices does not fit in 32 bits, and 0x7F800000 is the bit pattern of float
    // infinity, written over the first point's x at offset 12.
    const Case cases[] = {
        {"index", bytes.size() - 4, 7, "The cooked triangle mesh has an index outside its points"},
        {"tag", 0, 0, "The stream holds no cooked triangle mesh"},
        {"point count", 4, 0, "The cooked triangle mesh has invalid counts"},
        {"triangle count", 8, 0xFFFFFFFFu, "The cooked triangle mesh has invalid counts"},
        {"point", 12, 0x7F800000u, "The cooked triangle mesh has a point that is not finite"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(&damaged[c.offset], &c.value, 4);
        // The stream is laid over the vector's own memory, so the vector has to outlive it and
        // must not be resized meanwhile.
        MemoryStream stream(damaged.data(), static_cast<uint32_t>(damaged.size()));
        LogCapture capture;
        EXPECT_EQ(GetPhysicsSDK()->createTriangleMesh(stream), nullptr) << c.what;
        EXPECT_EQ(capture.Text(), LogCapture::FormatEntry(c.error)) << c.what;
    }
    // The undamaged bytes must load, which shows that the refusals above come from the changed
    // fields. The cast is needed because the stream takes a mutable pointer; the vector is const,
    // so nothing may be stored through this stream.
    MemoryStream intact(const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    NxTriangleMesh* kitMesh = GetPhysicsSDK()->createTriangleMesh(intact);
    ASSERT_NE(kitMesh, nullptr);
    GetPhysicsSDK()->releaseTriangleMesh(*kitMesh);
    // A convex stream is not a triangle mesh.
    std::unique_ptr<MemoryStream> hull(CookMeshToNewStream(MakeQuadWithDuplicates(), true));
    LogCapture capture;
    EXPECT_EQ(GetPhysicsSDK()->createTriangleMesh(*hull), nullptr);
    EXPECT_TRUE(capture.Contains("The stream holds no cooked triangle mesh"));
}

// What the mesh's collision data does through the module object: cook to a stream at load, make the kit
// mesh from it, delete the stream, release the mesh.
TEST_F(MeshCookingTest, ModuleObjectMakesAndReleasesKitMeshesFromCookedStreams)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The stream holds no cooked convex mesh");
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    MemoryStream* stream = CookMeshToNewStream(MakeQuadWithDuplicates(), false);
    // The first argument selects convex or triangle mesh and has to match both the way the stream
    // was cooked and the type cast to here.
    auto* kitMesh = static_cast<NxTriangleMesh*>(physics->CreateMeshFromStream(false, *stream));
    // The stream goes away before the mesh is inspected, so the mesh must not depend on the
    // stream's memory. Deleting a null stream, as the next line does, must be harmless.
    physics->DeleteStream(stream);
    physics->DeleteStream(nullptr);
    ASSERT_NE(kitMesh, nullptr);
    EXPECT_EQ(kitMesh->getTriangles().size(), 6u);
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 1u);
    physics->ReleaseTriangleMesh(kitMesh);
    EXPECT_EQ(GetPhysicsSDK()->getNbTriangleMeshes(), 0u);
    // A triangle-mesh stream read as convex is refused.
    std::unique_ptr<MemoryStream> again(CookMeshToNewStream(MakeQuadWithDuplicates(), false));
    LogCapture capture;
    EXPECT_EQ(physics->CreateMeshFromStream(true, *again), nullptr);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("The stream holds no cooked convex mesh"));
}

TEST_F(MeshCookingTest, ConvexMeshesKeepTheirWeldedPoints)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Cooking: a convex mesh needs at least four points");
    auto* hull = static_cast<NxConvexMesh*>(CreatePhysicsMesh(MakeQuadWithDuplicates(), true, Identity(), 0));
    ASSERT_NE(hull, nullptr);
    // The quad's six corners weld to four, which is just enough for the cooker's minimum of four
    // points.
    EXPECT_EQ(hull->getPoints().size(), 4u);
    EXPECT_EQ(GetPhysicsSDK()->getNbConvexMeshes(), 1u);
    GetPhysicsSDK()->releaseConvexMesh(*hull);
    EXPECT_EQ(GetPhysicsSDK()->getNbConvexMeshes(), 0u);
    // Three points make no hull: the cooker says so and the stream keeps what was written (nothing).
    LogCapture capture;
    // CookMeshToNewStream returns a stream even when cooking fails, so a caller has to look at the
    // write size, not at the pointer, to notice the failure.
    std::unique_ptr<MemoryStream> stream(CookMeshToNewStream(
        MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, kPrimitiveTriangles, {0, 1, 2}), true));
    EXPECT_EQ(stream->GetWriteSize(), 0u);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Cooking: a convex mesh needs at least four points"));
}

TEST_F(MeshCookingTest, KitCookerRefusesIndicesOutsideItsPoints)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Cooking: a triangle index is outside the points");
    // This one belongs to the second cook below, with the short stride; the first cook logs the
    // index error alone, as its exact capture shows.
    ExpectLoggedError("Cooking: a triangle mesh needs triangles");
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const uint32_t triangles[] = {0, 1, 9};
    // The descriptor is given to the cooker directly, without the collision data extraction that
    // would refuse a bad index earlier. It holds pointers to the two local arrays, which must stay
    // alive through both calls.
    NxTriangleMeshDesc desc;
    desc.numVertices = 3;
    desc.numTriangles = 1;
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = points;
    desc.triangles = triangles;
    MemoryStream stream(nullptr, 0);
    LogCapture capture;
    EXPECT_FALSE(NxCookTriangleMesh(desc, stream));
    EXPECT_EQ(stream.GetWriteSize(), 0u);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Cooking: a triangle index is outside the points"));
    desc.triangleStrideBytes = 8; // shorter than three 32-bit indices
    EXPECT_FALSE(NxCookTriangleMesh(desc, stream));
}

TEST(MemoryStreamTest, GrowsByAtLeastAPageOrTwiceALargeRequest)
{
    std::vector<uint8_t> payload(5000, 0xAB);
    MemoryStream small(nullptr, 0);
    small.storeBuffer(payload.data(), 10);
    EXPECT_EQ(small.GetCapacity(), 4096u);
    EXPECT_EQ(small.GetWriteSize(), 10u);
    // 10 + 4085 = 4095, one byte short of the 4096 capacity, so no growth is needed yet.
    small.storeBuffer(payload.data(), 4085); // 4095 bytes: still below the capacity
    EXPECT_EQ(small.GetCapacity(), 4096u);
    small.storeByte(1); // would fill it exactly: grows first
    EXPECT_EQ(small.GetCapacity(), 8192u);
    EXPECT_EQ(small.GetWriteSize(), 4096u);
    // The last byte stored sits at the old capacity's final position, and the byte at 9 from the
    // first store shows that growing keeps the earlier contents.
    EXPECT_EQ(small.GetBuffer()[4095], 1);
    EXPECT_EQ(small.GetBuffer()[9], 0xAB);

    MemoryStream large(nullptr, 0);
    large.storeBuffer(payload.data(), 5000);
    // Twice the request, 10000, exceeds the 4096 minimum, so the larger amount is taken.
    EXPECT_EQ(large.GetCapacity(), 10000u);
}

TEST(MemoryStreamTest, TypedValuesRoundTripInLittleEndianOrder)
{
    MemoryStream stream(nullptr, 0);
    // Each store returns the stream, which allows the chain. The sizes add up to 1 + 2 + 4 + 4 + 8
    // = 19 bytes.
    stream.storeByte(0x12).storeWord(0x3456).storeDword(0x11223344u).storeFloat(1.5f).storeDouble(-2.25);
    EXPECT_EQ(stream.GetWriteSize(), 19u);
    const uint8_t expected[] = {0x12, 0x56, 0x34, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), expected, sizeof(expected)), 0);
    // Reading has its own position, starting at 0 and separate from the write position, so the
    // values come back in the order they were stored without a rewind.
    EXPECT_EQ(stream.readByte(), 0x12);
    EXPECT_EQ(stream.readWord(), 0x3456);
    EXPECT_EQ(stream.readDword(), 0x11223344u);
    EXPECT_EQ(stream.readFloat(), 1.5f);
    EXPECT_EQ(stream.readDouble(), -2.25);
}

// Reads stop at the capacity: 4 bytes from 2 before the end read nothing and leave the position.
TEST(MemoryStreamTest, ReadsPastTheCapacityGiveZeroAndDoNotMove)
{
    uint8_t bytes[8] = {1, 0, 0, 0, 2, 0, 3, 0};
    MemoryStream stream(bytes, sizeof(bytes));
    EXPECT_EQ(stream.readDword(), 1u);
    EXPECT_EQ(stream.readWord(), 2u);
    EXPECT_EQ(stream.GetReadPosition(), 6u);
    EXPECT_EQ(stream.readDword(), 0u);
    EXPECT_EQ(stream.GetReadPosition(), 6u);
    uint8_t untouched[4] = {9, 9, 9, 9};
    // A read that does not fit copies nothing at all, not even the two bytes that remain, so the
    // destination keeps its old contents.
    stream.readBuffer(untouched, 4);
    EXPECT_EQ(untouched[0], 9);
    // The two failed reads left the position at 6, so the last two bytes can still be read as a
    // word.
    EXPECT_EQ(stream.readWord(), 3u);
    // Within the capacity but past the bytes written, an owned stream reads zeros.
    MemoryStream owned(nullptr, 0);
    owned.storeByte(7);
    EXPECT_EQ(owned.readByte(), 7);
    EXPECT_EQ(owned.readDword(), 0u);
    // The position is now beyond the single byte written: a reader gets no sign that it has passed
    // the stored data while it stays within the capacity.
    EXPECT_EQ(owned.GetReadPosition(), 5u);
}

namespace
{
// A 20 m square floor at y = 0 made of two triangles: (0,1,2) and (0,2,3).
MeshCollisionInput MakeFloorMesh()
{
    return MakeMesh({Vector3f(-10, 0, -10), Vector3f(10, 0, -10), Vector3f(10, 0, 10), Vector3f(-10, 0, 10)},
                    kPrimitiveTriangles, {0, 1, 2, 0, 2, 3});
}

NxActor* MakeStaticActor(const NxShapeDesc& shape, const NxVec3& position)
{
    // No body is set, which is what makes the actor static. The descriptor keeps only a pointer to
    // the shape, so the shape has to live until createActor returns.
    NxActorDesc desc;
    desc.globalPose.t = position;
    desc.shapes.push_back(&shape);
    return GetMainScene()->createActor(desc);
}
} // namespace

// Ray hits on a cooked triangle mesh name the triangle and the barycentric position within it.
TEST_F(MeshCookingTest, RaysOnATriangleMeshShapeReportTheTriangleAndItsBarycentricPosition)
{
    NxTriangleMesh* floorMesh = Cook(MakeFloorMesh());
    ASSERT_NE(floorMesh, nullptr);
    NxTriangleMeshShapeDesc shape;
    shape.meshData = floorMesh;
    NxActor* floor = MakeStaticActor(shape, NxVec3{0, 0, 0});
    ASSERT_NE(floor, nullptr);
    struct Case
    {
        NxVec3 origin;
        NxU32 face;
        float u, v;
    };
    // A hit lies at corner0 + u * (corner1 - corner0) + v * (corner2 - corner0). For x = 5, z = -5
    // on triangle (0,1,2), z gives -10 + 20v = -5, so v = 0.25, and x gives -10 + 20u + 5 = 5, so
    // u = 0.5.
    for (const Case& c : {Case{{5, 5, -5}, 0, 0.5f, 0.25f}, Case{{-5, 5, 5}, 1, 0.25f, 0.5f}})
    {
        NxRaycastHit hit;
        ASSERT_NE(GetMainScene()->raycastClosestShape(NxRay{c.origin, NxVec3{0, -1, 0}}, NX_ALL_SHAPES, hit), nullptr);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
        EXPECT_EQ(hit.faceID, c.face);
        EXPECT_NEAR(hit.u, c.u, 1e-5f);
        EXPECT_NEAR(hit.v, c.v, 1e-5f);
        EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-5f);
    }
    NxRaycastHit miss;
    // The floor ends at x = 10, so a ray straight down at x = 15 passes beside it.
    EXPECT_EQ(GetMainScene()->raycastClosestShape(NxRay{{15, 5, 0}, {0, -1, 0}}, NX_ALL_SHAPES, miss), nullptr);

    // A ball dropped on it comes to rest on its top.
    GameObject* ball = MakeObject("Ball", Vector3f(1.0f, 2.0f, 1.0f));
    AddComponent<SphereCollider>(ball);
    AddBody(ball);
    FixedSteps(80);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.01f);
    DestroyObjectImmediate(ball, true);
    // The ball was destroyed by hand, so its entry has to leave the fixture's list too. This works
    // only while the ball is the last object made.
    objects.pop_back();
    // The actor goes before the mesh because its shape refers to that mesh.
    GetMainScene()->releaseActor(*floor);
    GetPhysicsSDK()->releaseTriangleMesh(*floorMesh);
}

TEST_F(MeshCookingTest, RaysOnAConvexShapeHitItsHull)
{
    std::vector<Vector3f> corners;
    // The three low bits of i choose the signs of x, y and z, giving the eight corners of a unit
    // cube; i = 5, for example, gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    auto* hull = static_cast<NxConvexMesh*>(
        CreatePhysicsMesh(MakeMesh(corners, kPrimitiveTriangles, {0, 1, 2}), true, Identity(), 0));
    ASSERT_NE(hull, nullptr);
    NxConvexShapeDesc shape;
    shape.meshData = hull;
    NxActor* actor = MakeStaticActor(shape, NxVec3{0, 0, 5});
    ASSERT_NE(actor, nullptr);
    NxRaycastHit hit;
    ASSERT_NE(GetMainScene()->raycastClosestShape(NxRay{{0, 0, 0}, {0, 0, 1}}, NX_ALL_SHAPES, hit), nullptr);
    // The cube's centre is at z = 5 and its near face half a unit closer, so the ray travels 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-3f);
    // The same ray limited to a length of 4 stops before the face at 4.5 and finds nothing.
    EXPECT_EQ(GetMainScene()->raycastClosestShape(NxRay{{0, 0, 0}, {0, 0, 1}}, NX_ALL_SHAPES, hit, ~0u, 4.0f), nullptr);
    GetMainScene()->releaseActor(*actor);
    GetPhysicsSDK()->releaseConvexMesh(*hull);
}
