// The sprite mesh tools over the engine's renderers and meshes: the rig's marker groups and their
// visibility, the flat triangulation object, and the vertex tools (a baker pinning children to skinned
// vertices, one vertex's weights written, bone influences recorded and drawn as gizmos, vertex handles).
#include <cmath>
#include <string>
#include <vector>

#include "SpriteRigFixture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mono/Bridge/GizmosBindings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/LoggedErrors.h"

namespace sprite_mesh_object_tests
{

using namespace rig_test;
using Rig = Game_SpriteRigController_t;
using V2 = VornaEngine_Vector2_t;
using MarkerList = System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_t;
using zentu::vm::ManagedArray;
using tween::Length;

// The observer handed to SetGizmoObserver is a plain function and cannot carry a fixture pointer,
// so the draws go into one static vector. It outlives a test, which is why TearDown empties it.
std::vector<GizmoDraw>& Drawn()
{
    static std::vector<GizmoDraw> drawn;
    return drawn;
}
// Draws are appended in the order they are made; the gizmo test picks them out by index and
// depends on that.
void RecordGizmo(const GizmoDraw& draw) { Drawn().push_back(draw); }

// Holds what the tests here share: factories for components and free-standing assets, conversions
// between managed wrappers and native pointers, and the skinned strip built by MakeSkin.
// Free-standing objects go into `owned` and are deleted in TearDown; components belong to their
// game objects.
class SpriteMeshObjectTest : public SpriteRigTest
{
protected:
    // Attach and Make create objects by class ID, so a class used with them has to be registered
    // first. A derived fixture that needs more classes calls this version and then adds its own.
    void RegisterExtraClasses() override
    {
        RegisterClass_Renderer();
        RegisterClass_MeshRenderer();
        RegisterClass_MeshFilter();
        RegisterClass_SkinnedMeshRenderer();
        RegisterClass_Mesh();
        RegisterClass_Sprite();
        RegisterClass_SpriteRenderer();
        RegisterClass_Material();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
    }
    // The built-in tags, as the tag manager registers them at start-up (the handles use one).
    void SetUp() override
    {
        // The base fixture is set up first, because the tag registration builds on the engine
        // state it provides.
        SpriteRigTest::SetUp();
        RegisterDefaultTagsAndLayers();
    }
    void TearDown() override
    {
        // The observer goes before the recorded draws and the objects, so nothing done later in
        // the teardown can add to the list.
        SetGizmoObserver(nullptr);
        Drawn().clear();
        // A test may already have lost an entry through the engine, so liveness is asked before
        // deleting. This also makes a pointer listed twice harmless: after the first delete it is
        // no longer live.
        for (::Object* object : owned)
            if (IsLiveObject(object))
                DeleteObject(object);
        SpriteRigTest::TearDown();
    }
    // Adds a component of T's class by its class ID; T must match that ID, since the result is
    // cast without a check. If the engine refuses, its own error text is put in the test's output.
    // The component is not added to `owned`, as the game object holds it.
    template <class T>
    T& Attach(GameObject& holder)
    {
        std::string error;
        Component* component = AddComponentUnchecked(holder, T::kClassID, nullptr, nullptr, &error);
        EXPECT_NE(component, nullptr) << error;
        return *static_cast<T*>(component);
    }
    // Makes an object that sits on no game object, such as a mesh, sprite, material or texture.
    // Reset follows creation before the name is set, and the object is entered in `owned`, so a
    // caller does not delete it.
    template <class T>
    T* Make(const char* name = "")
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        object->SetName(name);
        owned.push_back(object);
        return object;
    }
    // A child of `parent` with a sprite renderer showing a sprite of that name (none for null).
    SpriteRenderer& Marker(GameObject& parent, const char* spriteName)
    {
        // The game object itself gets no name here: the text the rig sorts by is the sprite's
        // name. A null name leaves the renderer without a sprite, which the null reference test
        // needs.
        SpriteRenderer& renderer = Attach<SpriteRenderer>(Object(V3{0, 0, 0}, &parent));
        if (spriteName != nullptr)
            renderer.SetSprite(PPtr<Sprite>(Make<Sprite>(spriteName)));
        return renderer;
    }
    // Copies a managed renderer list into native pointers in list order, so that a test can
    // compare both membership and order with one vector comparison. A null entry becomes a null
    // pointer and is not dropped.
    static std::vector<SpriteRenderer*> Natives(MarkerList* list)
    {
        std::vector<SpriteRenderer*> natives;
        const int count = Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Count(list);
        for (int i = 0; i < count; ++i)
            natives.push_back(NativeOf<SpriteRenderer>(
                Call_System_Collections_Generic_List_1_VornaEngine_SpriteRenderer_get_Item_Int32(list, i)));
        return natives;
    }
    // Reads the native pointer kept in the managed wrapper. Ref is reinterpreted as the base
    // object type and nothing checks T, so the caller must name the real native class. A null
    // reference gives null.
    template <class T, class Ref>
    static T* NativeOf(Ref* ref)
    {
        return ref == nullptr ? nullptr : reinterpret_cast<T*>(reinterpret_cast<VornaEngine_Object_t*>(ref)->cachedNativeObject);
    }
    // An empty list gives a managed array of length zero, not a null one. The triangulation test
    // relies on the difference, since the two raise different exceptions.
    static ManagedArray* Points(std::initializer_list<V2> points)
    {
        ManagedArray* array = tween::NewArray(zentu::gen::kType_VornaEngine_Vector2, static_cast<int32_t>(points.size()));
        int i = 0;
        for (V2 p : points)
            tween::At<V2>(array, i++) = p;
        return array;
    }

    // Raw pointers to be deleted in TearDown. Meshes made by the scripts under test are pushed
    // here by hand, as they do not come from Make.
    std::vector<::Object*> owned;

    // ---- for the SkinVertexToolTest tests ----
    void MakeSkin(GameObject& holder)
    {
        // Results are handed over in the fields below, since the ASSERT further down can only
        // stand in a function returning void. The mesh gets its vertices before normals and
        // weights, which are given for the same four vertices.
        skinned = &Attach<SkinnedMeshRenderer>(holder);
        bone0 = &Object(V3{0, 0, 0});
        bone1 = &Object(V3{2, 0, 0});
        mesh = Make<Mesh>("strip");
        const std::vector<Vector3f> rest = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
        mesh->SetVertices(rest);
        const Vector3f up[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        mesh->SetNormals(up, 4);
        // Slots not written below count as weight 0 and bone index 0. Vertex 2, for example, ends
        // up with indices 0, 1, 0, 0 and weights 0.5, 0.5, 0, 0, which the weight setter test
        // starts from.
        BoneInfluence weights[4];
        weights[0].weight[0] = 1;
        weights[1].weight[0] = 1;
        weights[2].weight[0] = 0.5f;
        weights[2].weight[1] = 0.5f;
        weights[2].boneIndex[1] = 1;
        weights[3].weight[0] = 1;
        weights[3].boneIndex[0] = 1;
        ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
        // Taken while the bones are still at rest, so a later bone matrix times its bind pose
        // gives just the movement since then. Vertex 3 at x = 3 lies at x = 1 in bone 1's space;
        // with the bone moved to (2, 1, 0) it comes out at (3, 1, 0).
        Matrix4x4f binds[2];
        binds[0] = bone0->GetTransform().GetWorldToLocalMatrix();
        binds[1] = bone1->GetTransform().GetWorldToLocalMatrix();
        mesh->SetBindposes(binds, 2);
        skinned->SetMesh(mesh);
        // The order of this list is what the bone indices in the weights and the bind poses refer
        // to: 0 is the bone at x = 0, 1 the bone at x = 2.
        skinned->SetBones({PPtr<Transform>(&bone0->GetTransform()), PPtr<Transform>(&bone1->GetTransform())});
    }

    // These stay null until MakeSkin has run. The mesh is also in `owned`; the other three belong
    // to the scene.
    SkinnedMeshRenderer* skinned = nullptr;
    GameObject* bone0 = nullptr;
    GameObject* bone1 = nullptr;
    Mesh* mesh = nullptr;
};

// --- marker groups ---

TEST_F(SpriteMeshObjectTest, MarkerSpritesGoToTheirGroupsInPreOrderAndTheFirstFragmentWins)
{
    GameObject& character = Object(V3{0, 0, 0});
    SpriteRenderer& arm = Marker(character, "arm_ik_handle");
    SpriteRenderer& hip = Marker(character, "hip_pivot");
    // The marker text may stand anywhere in the sprite name, as the trailing "_2" shows. Being a
    // child of the hip, this one comes after the arm and before the next sibling.
    SpriteRenderer& nested = Marker(*hip.GetGameObjectPtr(), "leg_ik_handle_2");
    // Holds both marker texts with "pivot" first, yet is expected in group A: the order in which
    // the rig tests the fragments decides, not their place in the name.
    SpriteRenderer& both = Marker(character, "pivot_and_ik_handle");
    Marker(character, "torso");
    Marker(character, "IK_HANDLE"); // ordinal: case counts
    Attach<SpriteRenderer>(character).SetSprite(PPtr<Sprite>(Make<Sprite>("root_ik_handle"))); // root: not examined
    // The rig goes on last because adding it already collects; markers attached afterwards would
    // be missing from the lists checked first.
    Rig* rig = Add<Rig>(character, "SpriteRigController");

    const std::vector<SpriteRenderer*> groupA = {&arm, &nested, &both};
    const std::vector<SpriteRenderer*> groupB = {&hip};
    EXPECT_EQ(Natives(rig->MarkerGroupA), groupA) << "collected on activation, pre-order";
    EXPECT_EQ(Natives(rig->MarkerGroupB), groupB);
    // Two further passes, three with the activation, must leave the lists as they were.
    Call_Game_SpriteRigController_Collect(rig);
    Call_Game_SpriteRigController_Collect(rig);
    EXPECT_EQ(Natives(rig->MarkerGroupA), groupA) << "no duplicates from collecting again";
    EXPECT_EQ(Natives(rig->MarkerGroupB), groupB);
}

// Runs through all four flag pairs on one rig, then removes one renderer to see that the rest of
// its group is still reached.
TEST_F(SpriteMeshObjectTest, MarkerVisibilityEnablesEachGroupAsItsFlagSaysAndSkipsDestroyedRenderers)
{
    GameObject& character = Object(V3{0, 0, 0});
    SpriteRenderer& handleA = Marker(character, "a_ik_handle");
    SpriteRenderer& handleB = Marker(character, "b_ik_handle");
    SpriteRenderer& pivot = Marker(character, "c_pivot");
    SpriteRenderer& plain = Marker(character, "d_body");
    Rig* rig = Add<Rig>(character, "SpriteRigController");

    // The second pair reverses both flags of the first, so each group has to be switched off and
    // on again; code that only disabled would fail. The last pair leaves both groups enabled for
    // the step after the loop.
    const struct
    {
        bool showA, showB;
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& c : cases)
    {
        rig->ShowMarkerGroupA = c.showA;
        rig->ShowMarkerGroupB = c.showB;
        Call_Game_SpriteRigController_ApplyMarkerVisibility(rig);
        EXPECT_EQ(handleA.GetEnabled(), c.showA);
        EXPECT_EQ(handleB.GetEnabled(), c.showA);
        EXPECT_EQ(pivot.GetEnabled(), c.showB);
        EXPECT_TRUE(plain.GetEnabled()) << "not a marker";
    }
    // handleA stands before handleB in the list, and handleB is enabled at this point. It can only
    // become disabled if the loop gets past the destroyed entry.
    DestroyGameObjectHierarchy(*handleA.GetGameObjectPtr());
    rig->ShowMarkerGroupA = false;
    Call_Game_SpriteRigController_ApplyMarkerVisibility(rig);
    EXPECT_FALSE(handleB.GetEnabled()) << "the destroyed entry is passed over";
}

// The renderer without a sprite stands between two valid markers, so the test shows both what is
// kept and what is not reached.
TEST_F(SpriteMeshObjectTest, ASpriteRendererWithoutASpriteEndsTheCollectionWithANullReference)
{
    // The rig's activation collects at once and raises the same null reference, which the engine logs.
    ExpectLoggedError("NullReferenceException");
    GameObject& character = Object(V3{0, 0, 0});
    SpriteRenderer& first = Marker(character, "first_ik_handle");
    Marker(character, nullptr);
    Marker(character, "after_ik_handle");
    MonoBehaviour* behaviour = nullptr;
    {
        LogCapture log; // the activation step raises too; the engine logs it
        behaviour = AddScript(character, "SpriteRigController");
    }
    Rig* rig = Wrap<Rig>(behaviour);
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_SpriteRigController_Collect(rig); }), "NullReferenceException");
    // Collecting ran twice, on activation and in the call above, and still the first marker is
    // listed once. The marker after the faulty child is missing, as the exception ended the pass.
    EXPECT_EQ(Natives(rig->MarkerGroupA), std::vector<SpriteRenderer*>{&first}) << "what came before stays";
}

// --- the triangulation object ---

TEST_F(SpriteMeshObjectTest, TheMeshObjectLiesInItsYZeroPlaneWithThePointsAsTextureCoordinates)
{
    VornaEngine_GameObject_t* made =
        Call_Game_DelaunayMeshBuilder_BuildMeshObject_VornaEngine_Vector2Array(Points({{0, 0}, {2, 0}, {0, 2}}));
    auto* object = NativeOf<GameObject>(made);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(std::string(object->GetName()), "Delaunay Mesh");
    auto* filter = static_cast<MeshFilter*>(object->QueryComponentByClassID(MeshFilter::kClassID));
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(object->QueryComponentByClassID(MeshRenderer::kClassID), nullptr);
    Mesh* mesh = filter->GetSharedMesh().Get();
    ASSERT_NE(mesh, nullptr);
    // The script made this mesh, so it is handed to the fixture for deletion.
    owned.push_back(mesh);
    ASSERT_EQ(mesh->GetVertexCount(), 3u);
    // A point (x, y) becomes the vertex (x, 0, y), so (0, 2) lands at (0, 0, 2). The texture
    // coordinates are the points as given, not scaled into 0 to 1: the second one stays (2, 0).
    const std::vector<Vector3f> expected = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
    const std::vector<Vector2f> uvs = {{0, 0}, {2, 0}, {0, 2}};
    EXPECT_EQ(mesh->GetVertices(), expected);
    EXPECT_EQ(mesh->GetUv(0), uvs);
    // The triangle faces up or down the y axis: its normals are recomputed along y.
    for (const Vector3f& normal : mesh->GetNormals())
        EXPECT_NEAR(std::fabs(normal.y), 1.0f, 1e-6f);
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(0, triangles);
    // The index order decides which side is the front. From (2, 0, 0) through (0, 0, 0) to (0, 0,
    // 2) the two edges from the first corner have the cross product (0, 4, 0), along +y.
    EXPECT_EQ(triangles, (std::vector<uint32_t>{1, 0, 2}));
}

// The two failures differ in when they happen: a null array raises before a game object exists, an
// empty one after it has been made and named but before it has components.
TEST_F(SpriteMeshObjectTest, AnEmptyPointArrayLeavesTheNamedObjectBehindAndAMissingOneMakesNothing)
{
    // Called with a null result list, this is used for its count alone. Comparing counts shows
    // that no object of any name was left behind.
    auto gameObjects = [] { return FindObjectsOfType(GameObject::kClassID, nullptr, false); };
    const int before = gameObjects();
    EXPECT_EQ(game_test::RaisedClass([&] {
                  Call_Game_DelaunayMeshBuilder_BuildMeshObject_VornaEngine_Vector2Array(nullptr);
              }),
              "NullReferenceException");
    EXPECT_EQ(gameObjects(), before);
    EXPECT_EQ(game_test::RaisedClass([&] {
                  Call_Game_DelaunayMeshBuilder_BuildMeshObject_VornaEngine_Vector2Array(Points({}));
              }),
              "IndexOutOfRangeException");
    auto* left = NativeOf<GameObject>(Call_VornaEngine_GameObject_Find_String(game_test::S("Delaunay Mesh")));
    ASSERT_NE(left, nullptr) << "the object was made before the points were read";
    EXPECT_EQ(left->QueryComponentByClassID(MeshFilter::kClassID), nullptr);
    EXPECT_EQ(left->QueryComponentByClassID(MeshRenderer::kClassID), nullptr);
}

// --- the vertex tools ---

// A strip of four vertices along x skinned to two bones: vertices 0-1 to bone 0, vertex 2 half and half,
// vertex 3 to bone 1. Bind poses are the bones' world-to-local matrices at rest (the bones at x = 0 and 2).
using SkinVertexToolTest = SpriteMeshObjectTest;

// Children are matched to vertices by their order under the holder, so the order of creation below
// matters. They start at (9, 9, 9), far from the strip, so a child that was not moved would be
// noticed.
TEST_F(SkinVertexToolTest, TheBakerPinsEachChildToItsVertexInTheCurrentPose)
{
    GameObject& holder = Object(V3{0, 0, 0});
    MakeSkin(holder);
    GameObject& child0 = Object(V3{9, 9, 9}, &holder);
    GameObject& child1 = Object(V3{9, 9, 9}, &holder);
    GameObject& child2 = Object(V3{9, 9, 9}, &holder);
    auto* baker = Add<Game_SkinnedVertexBaker_t>(holder, "SkinnedVertexBaker");
    // Stores the renderer found on the baker's own object in SkinnedRenderer, where the next line
    // checks it before any baking is done.
    Call_Game_SkinnedVertexBaker_FindRenderer(baker);
    ASSERT_EQ(NativeOf<SkinnedMeshRenderer>(baker->SkinnedRenderer), skinned);

    // Bone 1 raised by 1: vertex 3 follows it whole, vertex 2 half way, vertices 0 and 1 stay.
    Place(TransformOf(*bone1), V3{2, 1, 0});
    Call_Game_SkinnedVertexBaker_BakeToChildren(baker);
    EXPECT_LT(Gap(Call_VornaEngine_Transform_get_localPosition(TransformOf(child0)), V3{0, 0, 0}), 1e-5);
    EXPECT_LT(Gap(Call_VornaEngine_Transform_get_localPosition(TransformOf(child1)), V3{1, 0, 0}), 1e-5);
    // Half of bone 0's result (2, 0, 0) and half of bone 1's (2, 1, 0) add up to (2, 0.5, 0).
    EXPECT_LT(Gap(Call_VornaEngine_Transform_get_localPosition(TransformOf(child2)), V3{2, 0.5f, 0}), 1e-5)
        << Show(Call_VornaEngine_Transform_get_localPosition(TransformOf(child2)));

    // One child more than the four vertices: the first four are placed, then the index is out of range.
    GameObject& child3 = Object(V3{9, 9, 9}, &holder);
    // The fifth child, index 4, for which the strip has no vertex.
    Object(V3{7, 7, 7}, &holder);
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_SkinnedVertexBaker_BakeToChildren(baker); }),
              "IndexOutOfRangeException");
    EXPECT_LT(Gap(Call_VornaEngine_Transform_get_localPosition(TransformOf(child3)), V3{3, 1, 0}), 1e-5);
}

// The new values differ from the stored ones wherever a write is expected, so a slot left alone
// can be told from one written.
TEST_F(SkinVertexToolTest, TheWeightSetterWritesIndicesOfGivenBonesAndEveryWeight)
{
    GameObject& holder = Object(V3{0, 0, 0});
    MakeSkin(holder);
    auto* setter = Add<Game_VertexWeightSetter_t>(holder, "VertexWeightSetter");
    setter->TargetMesh = Wrap<VornaEngine_Mesh_t>(mesh);
    setter->TargetRenderer = Wrap<VornaEngine_SkinnedMeshRenderer_t>(skinned);
    setter->VertexIndex = 2;
    // The bones are given in swapped order: vertex 2 stores indices 0 and 1, and 1 and 0 must come
    // out.
    setter->Bone0 = TransformOf(*bone1);
    setter->Bone1 = TransformOf(*bone0);
    setter->Bone2 = nullptr; // its index stays as stored
    setter->Bone3 = TransformOf(*bone0);
    setter->BoneIndex0 = 1;
    setter->BoneIndex1 = 0;
    // Must not reach the mesh, because Bone2 is null. Weight2 below is still written, as the
    // weights do not depend on the bones.
    setter->BoneIndex2 = 7;
    setter->BoneIndex3 = 0;
    setter->Weight0 = 0.25f;
    setter->Weight1 = 0.75f;
    setter->Weight2 = 0.125f;
    setter->Weight3 = 0;
    // Takes the mesh off the renderer, so that finding it there after the call proves the setter
    // assigned it.
    skinned->SetMesh(nullptr);
    Call_Game_VertexWeightSetter_ApplyWeights(setter);

    const BoneInfluence& w = mesh->GetBoneWeights()[2];
    EXPECT_EQ(std::vector<int>(w.boneIndex, w.boneIndex + 4), (std::vector<int>{1, 0, 0, 0}));
    // The weights are stored as given, here with a sum of 1.125; they are not scaled to add up to
    // 1.
    EXPECT_EQ(std::vector<float>(w.weight, w.weight + 4), (std::vector<float>{0.25f, 0.75f, 0.125f, 0}));
    EXPECT_EQ(mesh->GetBoneWeights()[1].weight[0], 1.0f) << "other vertices keep theirs";
    EXPECT_EQ(skinned->GetMesh(), mesh) << "the mesh is the renderer's shared mesh again";

    // The strip's vertices are 0 to 3, so 4 is the first index out of range.
    setter->VertexIndex = 4;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_VertexWeightSetter_ApplyWeights(setter); }),
              "IndexOutOfRangeException");
    // VertexIndex is still 4, so the null reference shows that the missing mesh is met before the
    // index is used.
    setter->TargetMesh = nullptr;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_VertexWeightSetter_ApplyWeights(setter); }),
              "NullReferenceException");
}

// Building stores each vertex in its bones' spaces, drawing carries it back through the bones as
// they stand then. Moving a bone between the two calls is what separates rest values from posed
// ones.
TEST_F(SkinVertexToolTest, InfluencesAreRecordedAtRestAndDrawnPosedWithColoursBySize)
{
    GameObject& holder = Object(V3{0, 0, 0});
    MakeSkin(holder);
    auto* gizmo = Add<Game_SkinWeightGizmo_t>(holder, "SkinWeightGizmo");
    // Building appends to this table, as the end of the test shows. Emptying it first makes the
    // count of 4 hold whatever it contained before.
    Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_Clear(gizmo->Influences);
    // The object sits at x = 10: a vertex's world rest position is 10 to the right, and its position in
    // bone 1's space (bone 1 at x = 2) is that minus 2.
    Place(TransformOf(holder), V3{10, 0, 0});
    Call_Game_SkinWeightGizmo_BuildInfluences(gizmo);
    auto* table = gizmo->Influences;
    ASSERT_EQ(Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_get_Count(table), 4);
    auto influences = [&](int vertex) {
        return Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_get_Item_Int32(
            table, vertex);
    };
    auto count = [&](int vertex) { return Call_System_Collections_Generic_List_1_Game_SkinInfluence_get_Count(influences(vertex)); };
    // A vertex has four weight slots, yet vertex 0 gives one entry and vertex 2 gives two: slots
    // of weight 0 are not recorded.
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(2), 2);
    Game_SkinInfluence_t* second = Call_System_Collections_Generic_List_1_Game_SkinInfluence_get_Item_Int32(influences(2), 1);
    EXPECT_EQ(second->Bone, TransformOf(*bone1));
    EXPECT_EQ(second->Weight, 0.5f);
    EXPECT_LT(Gap(second->LocalPosition, V3{10, 0, 0}), 1e-5) << "world (12, 0, 0) in the space of the bone at 2";

    // Drawn in play: bone 1 raised by 2 carries vertex 3 up by 2 and vertex 2 by 1; one influence is black
    // with a 0.05 box, two green with 0.1.
    Place(TransformOf(*bone1), V3{2, 2, 0});
    SetGizmoObserver(&RecordGizmo);
    Call_Game_SkinWeightGizmo_DrawInfluences(gizmo);
    ASSERT_EQ(Drawn().size(), 8u) << "a box and a ray per vertex";
    // A vertex's box comes directly before its ray, so vertex v has its box at 2v and its ray at
    // 2v + 1: 4 is the box of vertex 2, 6 and 7 are the box and ray of vertex 3.
    const GizmoDraw& box2 = Drawn()[4];
    ASSERT_EQ(box2.kind, GizmoDraw::kWireCube);
    // Bone 0 leaves vertex 2 at (12, 0, 0) and bone 1 carries it to (12, 2, 0); half of each gives
    // (12, 1, 0).
    EXPECT_NEAR(box2.a[0], 12, 1e-4);
    EXPECT_NEAR(box2.a[1], 1, 1e-4);
    EXPECT_NEAR(box2.b[0], 0.1f, 1e-6);
    EXPECT_EQ(std::vector<float>(box2.color, box2.color + 4), (std::vector<float>{0, 1, 0, 1}));
    const GizmoDraw& box3 = Drawn()[6];
    EXPECT_NEAR(box3.a[1], 2, 1e-4);
    EXPECT_NEAR(box3.b[2], 0.05f, 1e-6);
    EXPECT_EQ(std::vector<float>(box3.color, box3.color + 4), (std::vector<float>{0, 0, 0, 1}));
    const GizmoDraw& ray3 = Drawn()[7];
    ASSERT_EQ(ray3.kind, GizmoDraw::kLine);
    EXPECT_NEAR(ray3.b[1] - ray3.a[1], 1, 1e-4) << "the normal turned by the unrotated bone stays up";

    // Built again, every vertex gets a second entry; disabled, nothing is drawn.
    Call_Game_SkinWeightGizmo_BuildInfluences(gizmo);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_System_Collections_Generic_List_1_Game_SkinInfluence_get_Count(table), 8);
    // Removes the draws of the first pass, so the list can only fill again if the disabled
    // component still draws. The observer stays installed for that.
    Drawn().clear();
    Call_VornaEngine_Behaviour_set_enabled_Boolean(gizmo, false);
    Call_Game_SkinWeightGizmo_DrawInfluences(gizmo);
    EXPECT_TRUE(Drawn().empty());
}

// Follows the handles through their whole life: made from the vertices, moved, written back,
// deleted, and then missing when they are applied again. The holder stands at x = 1 so that local
// and world positions differ.
TEST_F(SkinVertexToolTest, HandlesAreMadePerVertexAndTheirPositionsWrittenBack)
{
    GameObject& holder = Object(V3{1, 0, 0});
    Mesh* edited = Make<Mesh>("edited");
    const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    edited->SetVertices(corners);
    const int32_t triangle[] = {0, 1, 2};
    edited->SetTrianglesInt32(triangle, 3, 0, kPrimitiveTriangles);
    Attach<MeshFilter>(holder).SetSharedMesh(PPtr<Mesh>(edited));
    auto* editor = Add<Game_VertexHandleEditor_t>(holder, "VertexHandleEditor");
    {
        LogCapture log;
        ASSERT_EQ(Raised([&] { Call_Game_VertexHandleEditor_CreateHandles(editor); }), "");
        EXPECT_EQ(log.Lines().size(), 3u) << "each handle's position is logged";
    }
    // The handles are found by their tag, not through the editor. The tag is one of those
    // registered in SetUp.
    ManagedArray* handles =
        Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(game_test::S("EditorOnly"));
    ASSERT_EQ(Length(handles), 3);
    EXPECT_LT(Gap(editor->LastHandlePosition, V3{1, 1, 0}), 1e-6) << "the last vertex in world space";

    // The first handle moved up: its local position becomes vertex 0, bounds and normals follow.
    auto* first = tween::At<VornaEngine_GameObject_t*>(handles, 0);
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(first),
                                                                   V3{0, 0, 5});
    Call_Game_VertexHandleEditor_ApplyHandles(editor);
    // Kept for the end of the test too, where it proves that the failed call changed no vertex.
    const std::vector<Vector3f> vertices = edited->GetVertices();
    const V3 moved = Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(first));
    EXPECT_EQ(vertices[0], Vector3f(moved.x, moved.y, moved.z));
    // The moved vertex has z = 5, while the triangle lay flat at z = 0; the bounds reach it only
    // if they are recomputed after the write.
    EXPECT_GE(edited->GetBounds().GetMax().z, 5.0f - 1e-5f);

    // Takes no editor; the search after it must find no object with the tag.
    Call_Game_VertexHandleEditor_DeleteAllHandles();
    EXPECT_EQ(Length(Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(game_test::S("EditorOnly"))), 0);
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_VertexHandleEditor_ApplyHandles(editor); }),
              "IndexOutOfRangeException")
        << "fewer handles than vertices: the mesh is not written";
    EXPECT_EQ(edited->GetVertices(), vertices);
}

// --- merging the rig's skinned meshes ---

// A root at (5, 0, 0) scaled by 2, and two skinned parts placed relative to it, each a triangle (0, 0, 0),
// (1, 0, 0), (0, 1, 0) in its own space: "Back" at local (0, 1, 0) with bones at its origin and one to the
// right, "Front" at local (1, 0, 1) (nearer in z, so merged second although it comes first in the
// hierarchy) with one bone at its origin. Each part's material shows a texture of its own, when asked.
class RigMergeTest : public SpriteMeshObjectTest
{
protected:
    void RegisterExtraClasses() override
    {
        SpriteMeshObjectTest::RegisterExtraClasses();
        RegisterClass_Shader();
        RegisterClass_ScriptMapper();
    }
    // The merged material's shader, found by name through the script mapper as in the player.
    void SetUp() override
    {
        SpriteMeshObjectTest::SetUp();
        // Make enters the mapper in `owned`, so the base teardown deletes it; the manager table
        // merely points at it.
        mapper = Make<ScriptMapper>();
        SetManagerInTable(kScriptMapper, mapper);
        std::string text;
        ASSERT_TRUE(ReadTextFile(text, JoinPath(std::string(VORNA_GAME_CONTENT_DIR) + "/shaders", "Sprites-Default.shader")));
        auto* shader = Make<Shader>();
        {
            LogCapture quiet; // without a device the programs are not compiled
            // Make gave the shader an empty name. The one it is registered under below comes from
            // the script text, so the text has to be set before GetName is called.
            shader->SetScript(text);
        }
        mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    }
    void TearDown() override
    {
        // The table entry is cleared before the base teardown deletes the mapper, or it would be
        // left pointing at a deleted object.
        SetManagerInTable(kScriptMapper, nullptr);
        SpriteMeshObjectTest::TearDown();
    }
    // Builds one skinned part under the parent, with `bones` child bones set one unit apart along
    // x. A null texture leaves the material without a main texture. The part's mesh gets no bind
    // poses; the merged mesh's own are checked by the merge test.
    GameObject& Part(GameObject& parent, const char* name, V3 local, int bones, Texture2D* texture)
    {
        GameObject& part = Object(V3{0, 0, 0}, &parent);
        part.SetName(name);
        // Position and scale are set in local space, so the root's offset of 5 and its scale of 2
        // do not enter into the part's own values.
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(TransformOf(part), local);
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(part), V3{1, 1, 1});
        auto& skin = Attach<SkinnedMeshRenderer>(part);
        Mesh* triangle = Make<Mesh>(name);
        triangle->SetVertices(std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        const int32_t indices[] = {0, 1, 2};
        triangle->SetTrianglesInt32(indices, 3, 0, kPrimitiveTriangles);
        BoneInfluence weights[3];
        for (int v = 0; v < 3; ++v)
        {
            weights[v].weight[0] = 1;
            // The first vertex follows the first bone, the others the last. Two bones give 0, 1,
            // 1; with one bone all three are 0.
            weights[v].boneIndex[0] = v == 0 ? 0 : bones - 1;
        }
        triangle->SetBoneWeights(weights, 3);
        std::vector<PPtr<Transform>> boneList;
        for (int b = 0; b < bones; ++b)
        {
            GameObject& bone = Object(V3{0, 0, 0}, &part);
            Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(TransformOf(bone), V3{float(b), 0, 0});
            boneList.push_back(PPtr<Transform>(&bone.GetTransform()));
        }
        skin.SetMesh(triangle);
        skin.SetBones(boneList);
        auto* material = Make<Material>("paint");
        if (texture != nullptr)
            material->SetTexture(InternShaderPropertyName("_MainTex"), texture);
        // The slot has to exist before a material is put into index 0.
        skin.SetMaterialCount(1);
        skin.SetMaterial(PPtr<Material>(material), 0);
        return part;
    }
    Rig* Character(bool textured)
    {
        root = &Object(V3{5, 0, 0});
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(*root), V3{2, 2, 2});
        backTexture = textured ? Make<Texture2D>("back") : nullptr;
        frontTexture = textured ? Make<Texture2D>("front") : nullptr;
        Part(*root, "Front", V3{1, 0, 1}, 1, frontTexture);
        Part(*root, "Back", V3{0, 1, 0}, 2, backTexture);
        Rig* rig = Add<Rig>(*root, "SpriteRigController");
        // Set after the rig was added, so activation has passed, but before the start step, which
        // runs in the first Frame and reads the flag. Without a Frame no merge happens by itself.
        rig->CombineOnStart = true;
        return rig;
    }
    // Looks on the root itself, not among its children, so the parts' own renderers are not found
    // and the result is null until a merge has added one.
    SkinnedMeshRenderer* Merged() const
    {
        return static_cast<SkinnedMeshRenderer*>(root->QueryComponentByClassID(SkinnedMeshRenderer::kClassID));
    }

    ScriptMapper* mapper = nullptr;
    GameObject* root = nullptr;
    Texture2D* backTexture = nullptr;
    Texture2D* frontTexture = nullptr;
};

// Lets the start step do the merge and then checks the result piece by piece: the root's pose,
// vertices, weights, bones, bind poses, material and the removal of the parts.
TEST_F(RigMergeTest, TheCharactersSkinnedMeshesBecomeOneOnTheRootInDepthOrder)
{
    Rig* rig = Character(true);
    {
        LogCapture log;
        Frame(); // the start step merges in play
        EXPECT_EQ(log.Text(), "") << "nothing raised or refused";
    }
    EXPECT_TRUE(rig->CombineOnStart);
    EXPECT_LT(Gap(Position(TransformOf(*root)), V3{5, 0, 0}), 1e-6) << "the root's pose is restored";
    EXPECT_LT(Gap(Scale(TransformOf(*root)), V3{2, 2, 2}), 1e-6);

    SkinnedMeshRenderer* merged = Merged();
    ASSERT_NE(merged, nullptr);
    Mesh* mesh = merged->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // The merge made this mesh, so the fixture takes over deleting it.
    owned.push_back(mesh);
    // Back (z 0) before Front (z 1), each triangle placed by its part's offset from the root at the origin.
    const std::vector<Vector3f> expected = {{0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 0, 1}, {2, 0, 1}, {1, 1, 1}};
    const std::vector<Vector3f> vertices = mesh->GetVertices();
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_LT(Magnitude(vertices[i] - expected[i]), 1e-5f) << i;
    std::vector<int> firstBones;
    for (const BoneInfluence& w : mesh->GetBoneWeights())
        firstBones.push_back(w.boneIndex[0]);
    // Front's bone index 0 is moved up by the two bones of Back before it, giving 2 for its three
    // vertices.
    EXPECT_EQ(firstBones, (std::vector<int>{0, 1, 1, 2, 2, 2})) << "Front's indices follow Back's two bones";

    // Bones in merge order; each bind pose undoes its bone's place while the root stood at the origin.
    ASSERT_EQ(merged->GetBones().size(), 3u);
    // Part offset plus bone offset: Back's second bone is at (0, 1, 0) + (1, 0, 0) = (1, 1, 0),
    // Front's single one at (1, 0, 1). The root's scale of 2 does not appear, as it was reset
    // during the merge.
    const Vector3f bonePlaces[] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 1}};
    ASSERT_EQ(mesh->GetBindposes().size(), 3u);
    for (int b = 0; b < 3; ++b)
    {
        const Vector3f back = mesh->GetBindposes()[b].MultiplyPoint3(bonePlaces[b]);
        EXPECT_LT(Magnitude(back), 1e-5f) << "bone " << b;
    }
    auto* material = Call_VornaEngine_Renderer_get_sharedMaterial(Wrap<VornaEngine_Renderer_t>(merged));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(std::string(NativeOf<Material>(material)->GetShader()->GetName()), "Sprites/Default");
    // Back's texture is expected although Front comes first in the hierarchy, so the depth order
    // applies here as well.
    EXPECT_EQ(NativeOf<Texture2D>(Call_VornaEngine_Material_get_mainTexture(material)), backTexture)
        << "the texture of the first part merged";

    // The former parts went at the end of that frame.
    EXPECT_EQ(Call_VornaEngine_GameObject_Find_String(game_test::S("Back")), nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_Find_String(game_test::S("Front")), nullptr);
}

// Stops the merge part way and records the state it leaves, which shows the order of its steps.
// The merge is called directly, so the exception reaches the test.
TEST_F(RigMergeTest, WithoutATextureTheMergeStopsWithTheRootAtTheOrigin)
{
    Rig* rig = Character(false);
    LogCapture log;
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_SpriteRigController_CombineSkinnedMeshes(rig); }),
              "ArgumentOutOfRangeException");
    // The root was built at (5, 0, 0) with scale 2. The merge moves it to the origin at scale 1 to
    // begin with and restores it after the point where it raises here.
    EXPECT_LT(Gap(Position(TransformOf(*root)), V3{0, 0, 0}), 1e-6);
    EXPECT_LT(Gap(Scale(TransformOf(*root)), V3{1, 1, 1}), 1e-6);
    ASSERT_NE(Merged(), nullptr) << "the new renderer and its mesh exist";
    ASSERT_NE(Merged()->GetMesh(), nullptr);
    owned.push_back(Merged()->GetMesh());
    // Two triangles of three vertices: the geometry was already combined when the exception came.
    EXPECT_EQ(Merged()->GetMesh()->GetVertexCount(), 6u);
    EXPECT_TRUE(Merged()->GetBones().empty()) << "bones, weights and bind poses are not set";
    EXPECT_TRUE(Merged()->GetMesh()->GetBoneWeights().empty());
}

} // namespace sprite_mesh_object_tests
