// Meshes: triangles of mixed submeshes, index and channel checks, the users told of a deletion and the
// shared collision meshes made once through the physics module and released with the mesh. The class
// registry of every mesh test is set up here.
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Pipeline.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mesh/TriangleStrips.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
// GoogleTest runs SetUp once before the first test and TearDown after the last, so the classes
// stay registered for as long as any test makes objects. The engine classes are joined by two test
// components, each added with the function that registers its message handlers.
class MeshEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder
            .Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                     RegisterClass_NamedObject, RegisterClass_Mesh, RegisterClass_MeshFilter, RegisterClass_Pipeline,
                     RegisterClass_Material, RegisterClass_Renderer, RegisterClass_MeshRenderer, RegisterClass_LODGroup,
                     RegisterClass_SkinnedMeshRenderer})
            .Add<MeshUser, Component>("MeshUser", RegisterMeshUserHandlers)
            .Add<VisibilityListener, Component>("VisibilityListener", RegisterVisibilityListenerHandlers);
        // Comes last, when the engine classes and both test components have been added to the
        // builder.
        FinishWithMessageTables(builder);
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the pointer, so nothing here deletes it. The comma expression only serves to
// give the constant a value.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new MeshEnvironment), true);

// Records what the mesh asks of the physics module; hands out distinct fake kit meshes.
class RecordingPhysics : public IPhysics
{
public:
    Vector3f GetGravity() const override { return Vector3f(); }
    void* CreatePhysicsMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType) override
    {
        // The matrix is reduced to whether it is the identity, so the record does not depend on
        // the matrix living on after the call.
        created.push_back({&mesh, convex, scale.IsIdentity(), transformType});
        // The addresses of two int members stand in for the kit meshes. They are distinct and stay
        // the same as long as this object lives, but must not be used as real kit meshes.
        return convex ? static_cast<void*>(&convexMesh) : static_cast<void*>(&triangleMesh);
    }
    // Both kinds of release go into one list, so a test can check their order as well as their
    // number.
    void ReleaseTriangleMesh(NxTriangleMesh* mesh) override { released.push_back(mesh); }
    void ReleaseConvexMesh(NxConvexMesh* mesh) override { released.push_back(mesh); }

    struct Call
    {
        Mesh* mesh;
        bool convex;
        bool identity;
        int transformType;
    };
    std::vector<Call> created;
    std::vector<void*> released;
    // Only the addresses of these two are used, never their values.
    int convexMesh = 0, triangleMesh = 0;
};

template <class T>
T* New(int classID)
{
    return NewTestObject<T>(classID);
}

GameObject* NewHolder()
{
    auto* gameObject = New<GameObject>(GameObject::kClassID);
    // NewTestObject only creates and resets an object, so the holder is woken and activated here
    // before it gets its Transform. The caller destroys it.
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    gameObject->Activate();
    gameObject->AddComponentInternal(New<Transform>(Transform::kClassID));
    return gameObject;
}

Mesh* NewMesh(int vertexCount) { return NewTestMesh(vertexCount); }
} // namespace

TEST(MeshTest, TrianglesOfListsAndStripsSkipOtherTopologies)
{
    Mesh* mesh = NewMesh(6);
    // Submeshes 1 and 2 are filled below without a call to SetSubMeshCount, so SetIndices has to
    // add them itself.
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kPrimitiveTriangles));
    // The strip 2,3,4,5 gives (2,3,4) and, turned back, (4,3,5).
    ASSERT_TRUE(mesh->SetIndices(1, {2, 3, 4, 5}, kPrimitiveTriangleStrip));
    ASSERT_TRUE(mesh->SetIndices(2, {0, 5}, kPrimitiveLines));
    {
        // The lines submesh adds nothing and says why.
        LogCapture log;
        EXPECT_EQ(AllTriangles(*mesh), (std::vector<uint32_t>{0, 1, 2, 2, 3, 4, 4, 3, 5}));
        EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh topology is lines or points."));
    }
    // One list triangle, two strip triangles, one line.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 4u);
    DestroyObjectImmediate(mesh, true);
}

TEST(MeshTest, StripConversionDropsDegenerateTrianglesAndKeepsTheWindingAlternation)
{
    // Seven indices describe 7 - 2 = 5 triangles. The repeated 2 makes two of them degenerate,
    // which leaves the three that are counted below.
    const uint16_t strip[] = {0, 1, 2, 2, 3, 4, 5};
    std::vector<uint16_t> list;
    ConvertStripToTriangleList(strip, 7, list);
    // (0,1,2) as it is; (1,2,2) and (2,2,3) degenerate; (2,3,4) at an odd position turned back to
    // (3,2,4); (3,4,5) as it is.
    EXPECT_EQ(list, (std::vector<uint16_t>{0, 1, 2, 3, 2, 4, 3, 4, 5}));
    EXPECT_EQ(CountTrianglesInStrip(strip, 7), 3u);
    // One index is too short for a triangle, so the count must be 0 and not something computed
    // from 1 - 2.
    EXPECT_EQ(CountTrianglesInStrip(strip, 1), 0u);
}

TEST(MeshTest, ReplacingASubMeshKeepsTheOthersAndBadIndicesChangeNothing)
{
    Mesh* mesh = NewMesh(4);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(1, {1, 2, 3}, kPrimitiveTriangles));
    // Submesh 0 grows from three indices to six, from 6 bytes to 12, so the indices of submesh 1
    // have to move. Its firstByte must follow to 12 while its contents stay the same.
    ASSERT_TRUE(mesh->SetIndices(0, {3, 2, 1, 0, 1, 2}, kPrimitiveTriangles));
    EXPECT_EQ(mesh->GetSubMeshIndices(1), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    // Index 4 names no vertex.
    {
        LogCapture log;
        // Four vertices allow the indices 0 to 3. The first two given here are valid, so the whole
        // list has to be checked before any of it is stored.
        EXPECT_FALSE(mesh->SetIndices(1, {0, 1, 4}, kPrimitiveTriangles));
        EXPECT_TRUE(log.Contains("Failed setting triangles. Some indices are referencing out of bounds vertices."));
    }
    EXPECT_EQ(mesh->GetSubMeshIndices(1), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(AllTriangles(*mesh), (std::vector<uint32_t>{3, 2, 1, 0, 1, 2, 1, 2, 3}));
    DestroyObjectImmediate(mesh, true);
}

TEST(MeshTest, ChannelsAreReachedByAddressAndStrideAndMustMatchTheVertexCount)
{
    Mesh* mesh = NewMesh(3);
    const StrideIterator positions = mesh->GetChannelIterator(kShaderChannelVertex);
    ASSERT_NE(positions.data, nullptr);
    // Positions alone take three floats, 12 bytes. Float 3 * 2 is therefore where the third vertex
    // starts.
    EXPECT_EQ(positions.stride, 12u);
    EXPECT_FLOAT_EQ(static_cast<const float*>(positions.data)[3 * 2], 2.0f); // x of the third vertex
    // A missing channel is reported by a null address, which callers must test before they step
    // through it.
    EXPECT_EQ(mesh->GetChannelIterator(kShaderChannelNormal).data, nullptr);
    const Vector3f up[3] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    {
        LogCapture log;
        // Two normals for three vertices are refused as a whole, and the channel stays absent.
        mesh->SetNormals(up, 2);
        EXPECT_TRUE(log.Contains("Mesh.normals is out of bounds. The supplied array needs to be the same size as "
                                 "the Mesh.vertices array."));
    }
    EXPECT_EQ(mesh->GetChannelIterator(kShaderChannelNormal).data, nullptr);
    mesh->SetNormals(up, 3);
    // Interleaved: position then normal, 24 bytes a vertex.
    EXPECT_EQ(mesh->GetChannelIterator(kShaderChannelNormal).stride, 24u);
    // The iterators are fetched again here: adding the normals changed the layout, so the one
    // taken at the start, with a stride of 12, no longer describes it.
    EXPECT_EQ(static_cast<const uint8_t*>(mesh->GetChannelIterator(kShaderChannelNormal).data) -
                  static_cast<const uint8_t*>(mesh->GetChannelIterator(kShaderChannelVertex).data),
              12);
    // Fewer positions keep the channels of the vertices that remain.
    mesh->SetVertices({Vector3f(), Vector3f()});
    ASSERT_EQ(mesh->GetNormals().size(), 2u);
    EXPECT_EQ(mesh->GetNormals()[1], Vector3f(0, 1, 0));
    // Null with a count of 0 removes the channel. This is the exception to the rule that the count
    // must match the vertices.
    mesh->SetNormals(nullptr, 0);
    EXPECT_EQ(mesh->GetChannelIterator(kShaderChannelNormal).data, nullptr);
    DestroyObjectImmediate(mesh, true);
}

TEST(MeshTest, SharedCollisionMeshesAreMadeOnceMarkedStaleAndReleasedWithTheMesh)
{
    // The module lives on the stack and the mesh calls it when destroyed, so the mesh has to go,
    // and the pointer be cleared, before this test returns.
    RecordingPhysics physics;
    SetIPhysics(&physics);
    Mesh* mesh = NewMesh(3);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kPrimitiveTriangles));
    EXPECT_FALSE(mesh->IsSharedPhysicsMeshDirty());

    void* triangles = mesh->GetSharedNxMesh(false);
    EXPECT_EQ(triangles, &physics.triangleMesh);
    // The second request gives back the same pointer. Three requests lead to two creations, one
    // for each kind, as the size check below confirms.
    EXPECT_EQ(mesh->GetSharedNxMesh(false), triangles);
    EXPECT_EQ(mesh->GetSharedNxMesh(true), &physics.convexMesh);
    ASSERT_EQ(physics.created.size(), 2u);
    EXPECT_FALSE(physics.created[0].convex);
    EXPECT_TRUE(physics.created[1].convex);
    for (const auto& call : physics.created)
    {
        EXPECT_EQ(call.mesh, mesh);
        EXPECT_TRUE(call.identity);
        EXPECT_EQ(call.transformType, 0);
    }

    // Changed indices while a shared mesh exists: users must cook their own.
    ASSERT_TRUE(mesh->SetIndices(0, {2, 1, 0}, kPrimitiveTriangles));
    // The flag was false before the shared meshes were made and turns true only with this change.
    EXPECT_TRUE(mesh->IsSharedPhysicsMeshDirty());

    DestroyObjectImmediate(mesh, true);
    // Exactly two releases, the convex mesh first. The change of indices therefore released
    // neither of them, and destroying the mesh released each once.
    EXPECT_EQ(physics.released, (std::vector<void*>{&physics.convexMesh, &physics.triangleMesh}));
    SetIPhysics(nullptr);
}

TEST(MeshTest, WithoutAPhysicsModuleThereIsNoSharedMeshAndChangesStayFresh)
{
    // The module pointer is shared by all tests, so it is cleared here and not assumed to be null.
    SetIPhysics(nullptr);
    Mesh* mesh = NewMesh(3);
    EXPECT_EQ(mesh->GetSharedNxMesh(false), nullptr);
    // There is no shared mesh that could be out of date, so changing the vertices must not set the
    // flag.
    mesh->SetVertices({Vector3f(), Vector3f(), Vector3f()});
    EXPECT_FALSE(mesh->IsSharedPhysicsMeshDirty());
    DestroyObjectImmediate(mesh, true);
}

TEST(MeshTest, DeletingTheMeshTellsEachUserOnce)
{
    Mesh* mesh = NewMesh(3);
    GameObject* holder = NewHolder();
    auto* first = New<MeshUser>(MeshUser::kClassID);
    auto* second = New<MeshUser>(MeshUser::kClassID);
    holder->AddComponentInternal(first);
    holder->AddComponentInternal(second);
    mesh->GetObjectUsers().AddNode(first->node);
    mesh->GetObjectUsers().AddNode(second->node);
    mesh->GetObjectUsers().AddNode(first->node); // re-adding moves it, never doubles it
    EXPECT_EQ(mesh->GetObjectUsers().GetCount(), 2u);
    // Takes the second user off the list, so it hears nothing of the deletion and its count stays
    // at 0.
    second->node.Clear();
    DestroyObjectImmediate(mesh, true);
    EXPECT_EQ(first->deletions, 1);
    EXPECT_EQ(second->deletions, 0);
    // The deletion also detaches the node, so the component no longer hangs on the list of a mesh
    // that is gone.
    EXPECT_FALSE(first->node.IsAttached());
    DestroyObjectImmediate(holder, true);
}

TEST(MeshTest, MeshFilterNamesItsMesh)
{
    Mesh* mesh = NewMesh(3);
    auto* filter = New<MeshFilter>(MeshFilter::kClassID);
    EXPECT_EQ(filter->GetSharedMesh().Get(), nullptr);
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    EXPECT_EQ(filter->GetSharedMesh().Get(), mesh);
    DestroyObjectImmediate(filter, true);
    DestroyObjectImmediate(mesh, true);
}

// The filter's own mesh: a copy of the shared mesh with its vertices, named after it, made once and then
// shown by the filter; the shared mesh is left as it was. A filter without a mesh gets an empty one of its own.
TEST(MeshTest, MeshFilterMakesItsOwnCopyOfTheSharedMeshOnce)
{
    Mesh* shared = NewMesh(3);
    shared->SetName("Crate");
    auto* filter = New<MeshFilter>(MeshFilter::kClassID);
    filter->SetSharedMesh(PPtr<Mesh>(shared));
    // The copy is made by this first request, not when the shared mesh is set.
    Mesh* own = filter->GetInstantiatedMesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Crate Instance");
    // The owner is recorded as the filter's instance ID, which ties the copy to this one filter.
    EXPECT_EQ(own->GetOwner(), filter->GetInstanceID());
    const std::vector<Vector3f> expected = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}};
    EXPECT_EQ(own->GetVertices(), expected);
    // The request has changed the filter: its shared mesh is now the copy. The next call finds
    // that and returns it without copying again, so the name does not gain a second suffix.
    EXPECT_EQ(filter->GetSharedMesh().Get(), own);
    EXPECT_EQ(filter->GetInstantiatedMesh(), own);
    // Editing the copy leaves the shared mesh alone.
    own->SetVertices({{5, 5, 5}, {6, 6, 6}, {7, 7, 7}});
    EXPECT_EQ(shared->GetVertices(), expected);
    EXPECT_STREQ(shared->GetName(), "Crate");

    auto* empty = New<MeshFilter>(MeshFilter::kClassID);
    Mesh* made = empty->GetInstantiatedMesh();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetVertexCount(), 0u);
    EXPECT_EQ(made->GetOwner(), empty->GetInstanceID());
    EXPECT_EQ(empty->GetSharedMesh().Get(), made);
    // The two copies are destroyed by name, so destroying a filter must leave its copy alive. The
    // list type is spelled out because the pointers have different types and none could be
    // deduced.
    for (Object* object : std::initializer_list<Object*>{filter, empty, own, made, shared})
        DestroyObjectImmediate(object, true);
}
