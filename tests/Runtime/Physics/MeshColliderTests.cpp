// Mesh colliders: the mesh's shared kit mesh on unscaled Transforms, private cooks under scale and after
// the mesh changed, rebuilds on scale and mesh changes, re-poses without cooking, the mesh's deletion,
// Reset from the mesh filter, and the refusals of meshes that cannot collide.
#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// Meshes are not components of an object, so the fixture keeps its own list of them. A test that
// destroys a mesh itself must also take it out of that list, or TearDown destroys it a second
// time.
class MeshColliderTest : public PhysicsTest
{
protected:
    // The base fixture is torn down before the meshes are destroyed.
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh, true);
        meshes.clear();
    }

    // A 2 x 2 square in the XZ plane around the origin, two triangles facing up.
    Mesh* MakeSquare()
    {
        Mesh* mesh = NewMesh();
        mesh->SetVertices({Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, -1)});
        // The corners run so that (v1 - v0) x (v2 - v0) = (0, 0, 2) x (2, 0, 2) = (0, 4, 0), which
        // points up. The ray test and the winding table depend on this order.
        mesh->SetIndices(0, {0, 1, 2, 0, 2, 3}, kPrimitiveTriangles);
        return mesh;
    }
    Mesh* NewMesh()
    {
        auto* mesh = static_cast<Mesh*>(CreateResetObject(Mesh::kClassID));
        meshes.push_back(mesh);
        return mesh;
    }
    // Convexity and mesh are set in the callback, so the first shape is made from both. A null
    // mesh is allowed and gives a collider without a shape.
    MeshCollider* AddMeshCollider(GameObject* gameObject, Mesh* mesh, bool convex = false)
    {
        return AddComponent<MeshCollider>(gameObject,
                                          [&](MeshCollider& collider)
                                          {
                                              collider.SetConvex(convex);
                                              collider.SetSharedMesh(PPtr<Mesh>(mesh));
                                          });
    }
    // The shape's type selects the descriptor to cast to; whatever is not convex is read as a
    // triangle mesh. The result is untyped because most callers compare identity, to tell a shared
    // kit mesh from a private one. Null when the collider has no shape.
    static void* KitMeshOf(MeshCollider& collider)
    {
        const NxShape* shape = collider.GetShape();
        if (shape == nullptr)
            return nullptr;
        if (shape->getType() == NX_SHAPE_CONVEX)
            return static_cast<const NxConvexShapeDesc&>(shape->desc()).meshData;
        return static_cast<const NxTriangleMeshShapeDesc&>(shape->desc()).meshData;
    }
    // Counts the triangle meshes of the whole SDK, so it shows an extra cook or a missing release
    // wherever it happens. Tests that compare it with a fixed number need to start from zero.
    static uint32_t TriangleMeshes() { return GetPhysicsSDK()->getNbTriangleMeshes(); }

    std::vector<Mesh*> meshes;
};
} // namespace

TEST_F(MeshColliderTest, UnscaledCollidersShareOneKitMeshThatGoesWithTheMesh)
{
    Mesh* square = MakeSquare();
    MeshCollider* first = AddMeshCollider(MakeObject("A", Vector3f(0, 0, 0)), square);
    MeshCollider* second = AddMeshCollider(MakeObject("B", Vector3f(5, 0, 0)), square);
    ASSERT_NE(first->GetShape(), nullptr);
    ASSERT_NE(second->GetShape(), nullptr);
    EXPECT_EQ(first->GetShape()->getType(), NX_SHAPE_MESH);
    EXPECT_TRUE(first->UsesSharedPhysicsMesh());
    EXPECT_EQ(KitMeshOf(*first), KitMeshOf(*second));
    // Asking the mesh for its shared shape returns the one the colliders already use and cooks
    // nothing, as the count below confirms.
    EXPECT_EQ(KitMeshOf(*first), square->GetSharedNxMesh(false));
    EXPECT_EQ(TriangleMeshes(), 1u);
    EXPECT_EQ(first->GetCookedMeshID(), square->GetInstanceID());

    // A ray from above hits the second square's top at its own position.
    RaycastHit hit;
    // At x = 5.5 the ray passes through the second square, which spans 4 to 6, and misses the
    // first, which spans -1 to 1. Both share one kit mesh, so the hit depends on each shape having
    // its own pose.
    ASSERT_TRUE(RaycastClosest(Ray(Vector3f(5.5f, 3, 0.5f), Vector3f(0, -1, 0)), hit, 0xffffffffu, 10.0f));
    EXPECT_EQ(hit.collider, second);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);

    // The colliders going does not release the shared mesh; the mesh going does.
    DestroyObjectImmediate(second->GetGameObjectPtr(), true);
    // The second object was the last one made, so it is the last entry of the fixture's list.
    objects.pop_back();
    EXPECT_EQ(TriangleMeshes(), 1u);
    DestroyObjectImmediate(square, true);
    meshes.clear();
    // The first collider still exists, but the mesh takes the shape away from it when it is
    // destroyed.
    EXPECT_EQ(first->GetShape(), nullptr);
    EXPECT_EQ(TriangleMeshes(), 0u);
}

TEST_F(MeshColliderTest, ScaleCooksAPrivateMeshWithTheWindingFlippedOnlyWhenMirrored)
{
    struct Case
    {
        // The sign of the product of the three factors decides the winding. (-1, 1, 1) gives a
        // negative product and flips it; (-1, -1, 1) gives a positive one and keeps it.
        Vector3f scale;
        std::vector<NxU32> firstTriangle;
    };
    // Welding keeps the four corners in order; mirroring one axis swaps the last two of each triangle.
    const Case cases[] = {
        {Vector3f(-1, 1, 1), {0, 2, 1}},
        {Vector3f(-1, -1, 1), {0, 1, 2}},
        {Vector3f(2, 2, 2), {0, 1, 2}},
    };
    Mesh* square = MakeSquare();
    for (const Case& c : cases)
    {
        GameObject* object = MakeObject("Scaled", Vector3f(0, 0, 0));
        // Scaled before the collider is added, so the first cook already sees the scale and no
        // shared mesh is made.
        object->GetTransform().SetLocalScale(c.scale);
        MeshCollider* collider = AddMeshCollider(object, square);
        ASSERT_NE(collider->GetShape(), nullptr) << c.scale.x << c.scale.y;
        EXPECT_FALSE(collider->UsesSharedPhysicsMesh());
        auto* kitMesh = static_cast<NxTriangleMesh*>(KitMeshOf(*collider));
        const std::vector<NxU32>& triangles = kitMesh->getTriangles();
        ASSERT_GE(triangles.size(), 3u);
        EXPECT_EQ(std::vector<NxU32>(triangles.begin(), triangles.begin() + 3), c.firstTriangle) << c.scale.x;
        // The scale is baked into the cooked points: the first corner has x = -1, so its cooked x
        // is -scale.x, for example -2 at scale 2.
        EXPECT_FLOAT_EQ(kitMesh->getPoints()[0].x, -c.scale.x);
        // One mesh and not two: a private cook does not create the shared mesh on the side.
        EXPECT_EQ(TriangleMeshes(), 1u);
        // The private mesh goes with the collider.
        DestroyObjectImmediate(object, true);
        objects.pop_back();
        EXPECT_EQ(TriangleMeshes(), 0u);
    }
}

TEST_F(MeshColliderTest, AScaleChangeCooksAgainWhileAMoveOnlyRepositions)
{
    // A mesh without vertices yet: the collider has no shape and tries again on the next Transform change.
    Mesh* pyramid = NewMesh();
    GameObject* object = MakeObject("Body", Vector3f(0, 0, 0));
    Rigidbody* body = AddBody(object);
    body->SetIsKinematic(true);
    MeshCollider* collider = AddMeshCollider(object, pyramid, true);
    ASSERT_EQ(collider->GetShape(), nullptr);
    pyramid->SetVertices({Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, -1),
                          Vector3f(0, 1, 0)});
    pyramid->SetIndices(0, {0, 1, 2, 0, 2, 3, 0, 4, 1}, kPrimitiveTriangles);
    // The move is what triggers the new attempt, now that the mesh has vertices and triangles.
    object->GetTransform().SetPosition(Vector3f(0, 0, 1));
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->getType(), NX_SHAPE_CONVEX);
    EXPECT_EQ(collider->GetRigidbody(), body);
    // Kept to recognise the mesh's shared convex shape in the comparisons below.
    void* shared = KitMeshOf(*collider);
    EXPECT_TRUE(collider->UsesSharedPhysicsMesh());

    object->GetTransform().SetPosition(Vector3f(3, 0, 0));
    // A move changes the pose alone: same kit mesh, and still one convex mesh in the SDK.
    EXPECT_EQ(KitMeshOf(*collider), shared);
    EXPECT_EQ(GetPhysicsSDK()->getNbConvexMeshes(), 1u);

    object->GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_NE(KitMeshOf(*collider), shared);
    EXPECT_FALSE(collider->UsesSharedPhysicsMesh());
    // The private cook comes on top of the shared shape, which stays with the mesh while no
    // collider uses it.
    EXPECT_EQ(GetPhysicsSDK()->getNbConvexMeshes(), 2u);
    object->GetTransform().SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(KitMeshOf(*collider), shared);
    // Back at scale 1 the collider returns to the kept shared shape and its private one is
    // released.
    EXPECT_EQ(GetPhysicsSDK()->getNbConvexMeshes(), 1u);
}

TEST_F(MeshColliderTest, AMeshChangedAfterItsSharedCookGivesNewCollidersAPrivateOne)
{
    Mesh* square = MakeSquare();
    MeshCollider* first = AddMeshCollider(MakeObject("A", Vector3f(0, 0, 0)), square);
    ASSERT_TRUE(first->UsesSharedPhysicsMesh());
    // The shared shape was cooked from two triangles and no longer matches the mesh. The mesh
    // marks it dirty and keeps it, because the first collider still uses it.
    square->SetIndices(0, {0, 1, 2}, kPrimitiveTriangles);
    EXPECT_TRUE(square->IsSharedPhysicsMeshDirty());
    MeshCollider* second = AddMeshCollider(MakeObject("B", Vector3f(0, 0, 0)), square);
    ASSERT_NE(second->GetShape(), nullptr);
    EXPECT_FALSE(second->UsesSharedPhysicsMesh());
    // The private cook has the new single triangle (given to the kit twice).
    EXPECT_EQ(static_cast<NxTriangleMesh*>(KitMeshOf(*second))->getTriangles().size(), 6u);
    // The old shared mesh of the first collider and the private one of the second.
    EXPECT_EQ(TriangleMeshes(), 2u);
}

TEST_F(MeshColliderTest, MeshesThatCannotCollideLeaveNoShape)
{
    Mesh* empty = NewMesh();
    MeshCollider* onEmpty = AddMeshCollider(MakeObject("Empty", Vector3f(0, 0, 0)), empty);
    EXPECT_EQ(onEmpty->GetShape(), nullptr);
    // The collider records which mesh it tried even when nothing could be cooked. Without a mesh,
    // as in the next case, the ID is 0.
    EXPECT_EQ(onEmpty->GetCookedMeshID(), empty->GetInstanceID());

    MeshCollider* none = AddMeshCollider(MakeObject("None", Vector3f(0, 0, 0)), nullptr);
    EXPECT_EQ(none->GetShape(), nullptr);
    EXPECT_EQ(none->GetCookedMeshID(), 0);

    Mesh* lines = NewMesh();
    lines->SetVertices({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)});
    lines->SetIndices(0, {0, 1, 2}, kPrimitiveTriangles);
    // The first submesh would be usable by itself; one submesh that is not made of triangles is
    // enough to refuse the whole mesh.
    lines->SetIndices(1, {0, 2}, kPrimitiveLines);
    {
        // The inner scope ends this capture before the next one begins.
        LogCapture capture;
        MeshCollider* onLines = AddMeshCollider(MakeObject("Lines", Vector3f(0, 0, 0)), lines);
        EXPECT_EQ(onLines->GetShape(), nullptr);
        EXPECT_TRUE(capture.Contains("Failed to extract collision data: non-triangle mesh."));
    }

    Mesh* hidden = MakeSquare();
    // The geometry is the same square that collides in the other tests, so the refusal comes from
    // the readable flag.
    hidden->SetReadable(false);
    LogCapture capture;
    MeshCollider* onHidden = AddMeshCollider(MakeObject("Hidden", Vector3f(0, 0, 0)), hidden);
    EXPECT_EQ(onHidden->GetShape(), nullptr);
    EXPECT_TRUE(capture.Contains(
        "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"));
}

TEST_F(MeshColliderTest, ResetTakesTheMeshFiltersMeshAndSettingAnotherMeshRebuilds)
{
    Mesh* square = MakeSquare();
    GameObject* object = MakeObject("Filtered", Vector3f(0, 0, 0));
    AddComponent<MeshFilter>(object, [&](MeshFilter& filter) { filter.SetSharedMesh(PPtr<Mesh>(square)); });
    auto* collider = AddComponent<MeshCollider>(object);
    // The collider was added without a mesh. Reset finds the filter on the same object, takes its
    // mesh and builds the shape, so the filter has to be there first.
    collider->Reset();
    EXPECT_EQ(collider->GetSharedMesh().Get(), square);
    ASSERT_NE(collider->GetShape(), nullptr);

    Mesh* other = NewMesh();
    other->SetVertices({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)});
    other->SetIndices(0, {0, 1, 2}, kPrimitiveTriangles);
    // Setting the mesh rebuilds at once: the next two checks see the new ID and the new shared kit
    // mesh without a step or a Transform change.
    collider->SetSharedMesh(PPtr<Mesh>(other));
    EXPECT_EQ(collider->GetCookedMeshID(), other->GetInstanceID());
    EXPECT_EQ(KitMeshOf(*collider), other->GetSharedNxMesh(false));
    // The collider left the first mesh's users: deleting it leaves the shape alone.
    DestroyObjectImmediate(square, true);
    // The square was made first, so it is the first entry. The other mesh has to stay listed for
    // TearDown.
    meshes.erase(meshes.begin());
    EXPECT_NE(collider->GetShape(), nullptr);
}

TEST_F(MeshColliderTest, ModuleObjectAnswersTheMeshOfAColliderAndCooksMeshes)
{
    Mesh* square = MakeSquare();
    MeshCollider* collider = AddMeshCollider(MakeObject("A", Vector3f(0, 0, 0)), square);
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->GetMeshColliderMesh(*collider), square->GetInstanceID());
    // The stream and the kit mesh both belong to the caller. The stream can be deleted once the
    // kit mesh is created, since that mesh is still read afterwards, and the kit mesh needs its
    // own release at the end.
    NxStream* stream = physics->CookMeshToStream(*square, false);
    ASSERT_NE(stream, nullptr);
    auto* kitMesh = static_cast<NxTriangleMesh*>(physics->CreateMeshFromStream(false, *stream));
    physics->DeleteStream(stream);
    ASSERT_NE(kitMesh, nullptr);
    // Two triangles with three indices each.
    EXPECT_EQ(kitMesh->getTriangles().size(), 6u);
    physics->ReleaseTriangleMesh(kitMesh);
}

// A square mesh read back from its bytes with the usage flags (the last field) set, then awoken as the
// threaded loader does it: on the loading thread, then after load.
namespace
{
// Relies on the usage flags being the last four bytes written. The source mesh is left as it was;
// the result appears in the target, which is returned for convenience.
Mesh* LoadSquareWithUsage(Mesh& source, Mesh& target, int32_t usage)
{
    std::vector<uint8_t> bytes = WriteObjectBytes(source);
    // Lowest byte first: a usage of 6 is written as 6, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(usage >> (8 * i));
    ReadObjectBytes(target, bytes);
    target.AwakeOnLoadingThread();
    target.AwakeAfterLoad(kDidLoadThreaded);
    return &target;
}

} // namespace

TEST_F(MeshColliderTest, AMeshMarkedForCollisionLoadsWithItsSharedShapes)
{
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    // Starting counts, so that the checks below measure what each load adds.
    const NxU32 triangles = sdk.getNbTriangleMeshes(), convexes = sdk.getNbConvexMeshes();
    // Bit 4 asks for the triangle shape, as the load with 4 alone shows, and bit 2 for the convex
    // one. Both shapes exist as soon as the load returns, before any collider asks for them.
    Mesh* both = LoadSquareWithUsage(*MakeSquare(), *NewMesh(), 2 | 4);
    EXPECT_EQ(sdk.getNbTriangleMeshes(), triangles + 1);
    EXPECT_EQ(sdk.getNbConvexMeshes(), convexes + 1);
    // The colliders take the prepared shapes: nothing more is cooked.
    EXPECT_NE(both->GetSharedNxMesh(false), nullptr);
    EXPECT_NE(both->GetSharedNxMesh(true), nullptr);
    EXPECT_EQ(sdk.getNbTriangleMeshes(), triangles + 1);
    EXPECT_EQ(sdk.getNbConvexMeshes(), convexes + 1);
    EXPECT_EQ(static_cast<NxTriangleMesh*>(both->GetSharedNxMesh(false))->getTriangles().size(), 6u);

    // Triangle only.
    LoadSquareWithUsage(*MakeSquare(), *NewMesh(), 4);
    EXPECT_EQ(sdk.getNbTriangleMeshes(), triangles + 2);
    EXPECT_EQ(sdk.getNbConvexMeshes(), convexes + 1);

    // No flags: nothing until the first convex use makes the shared convex shape.
    Mesh* plain = LoadSquareWithUsage(*MakeSquare(), *NewMesh(), 0);
    EXPECT_EQ(sdk.getNbTriangleMeshes(), triangles + 2);
    EXPECT_EQ(sdk.getNbConvexMeshes(), convexes + 1);
    // The first request cooks the convex shape on demand, so a missing flag changes when the shape
    // is made, not whether it can be had.
    EXPECT_NE(plain->GetSharedNxMesh(true), nullptr);
    EXPECT_EQ(sdk.getNbConvexMeshes(), convexes + 2);

    // Destroying a mesh releases both of its shapes.
    meshes.erase(std::find(meshes.begin(), meshes.end(), both));
    DestroyObjectImmediate(both, true);
    // Of the two triangle shapes the one from the triangle-only load remains, and of the two
    // convex shapes the one made on demand for the mesh without flags.
    EXPECT_EQ(sdk.getNbTriangleMeshes(), triangles + 1);
    EXPECT_EQ(sdk.getNbConvexMeshes(), convexes + 1);
}

TEST_F(MeshColliderTest, AGeometryChangeMarksOnlyAMeshWithSharedShapesDirty)
{
    Mesh* shaped = MakeSquare();
    // This call creates the shared shape, the one difference between the two meshes before the
    // same edit is made to both.
    ASSERT_NE(shaped->GetSharedNxMesh(false), nullptr);
    Mesh* bare = MakeSquare();
    for (Mesh* mesh : {shaped, bare})
        mesh->SetVertices({Vector3f(-2, 0, -2), Vector3f(-2, 0, 2), Vector3f(2, 0, 2), Vector3f(2, 0, -2)});
    EXPECT_TRUE(shaped->IsSharedPhysicsMeshDirty());
    // Without a shared shape there is nothing that could be out of date, so the first use will
    // cook from the new vertices.
    EXPECT_FALSE(bare->IsSharedPhysicsMeshDirty());
    // A copy made in code with shapes counts as changed after its awake (not read from a file).
    Mesh* copy = MakeSquare();
    ASSERT_NE(copy->GetSharedNxMesh(true), nullptr);
    // The flag says that the object was made in code. The shapes it holds may then not match its
    // geometry, so they are marked dirty although no vertex was changed here.
    copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_TRUE(copy->IsSharedPhysicsMeshDirty());
}
