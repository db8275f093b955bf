// The rendering classes of the script API over their engine objects, called through the generated
// surface: meshes' channels in and out, the filter's own mesh, materials made and copied and their named
// properties, renderers' material slots, textures' sizes, mip blocks, encoding and loading, sprites'
// geometry data, a sprite renderer's sprite and colour, the value semantics of BoneWeight and CombineInstance,
// meshes combined by a script and a renderer's world bounds.
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
using W = RenderingScriptWorld;
using Colour = VornaEngine_Color_t;
using Vector2 = VornaEngine_Vector2_t;
using Vector3 = VornaEngine_Vector3_t;
using Vector4 = VornaEngine_Vector4_t;
using BoneWeight = VornaEngine_BoneWeight_t;

// The tests act through the generated Call_ and New_ functions and check the outcome either
// through that same surface or on the engine object that W::NativeOf finds behind a wrapper.
// W::Wrap goes the other way, from engine object to wrapper. googletest builds a new fixture for
// each test, so no test may count on objects made by another.
class RenderingScriptMemberTest : public ::testing::Test
{
protected:
    // googletest runs this before the test body, so world is set up before a body makes its first
    // object or wrapper.
    void SetUp() override { world.SetUp(); }
    void TearDown() override { world.TearDown(); }
    // Makes an engine object directly, without a script constructor. The caller gets a raw pointer
    // and the fixture keeps no record of it, so a test that wants the object gone calls
    // DeleteObject itself.
    template <class T>
    static T* Make()
    {
        // The cast is unchecked: T must be the class that its own kClassID creates. A class that
        // merely inherited the ID of its base would be cast to a type it does not have.
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }
    RenderingScriptWorld world;
};

TEST_F(RenderingScriptMemberTest, MeshChannelsGoInAndComeBackAsNewArraysOfTheSameValues)
{
    VornaEngine_Mesh_t* mesh = New_VornaEngine_Mesh();
    // The corners span a different range on each axis (x 0 to 2, y 0 to 4, z -1 to 1), so a
    // swapped axis shows in the values and in the bounds below.
    const Vector3 positions[3] = {{0, 0, 0}, {2, 0, 1}, {0, 4, -1}};
    const Vector2 uv[3] = {{0, 0}, {1, 0}, {0, 1}};
    Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, W::Array<Vector3>(zentu::gen::kType_VornaEngine_Vector3, positions, 3));
    Call_VornaEngine_Mesh_set_uv_VornaEngine_Vector2Array(mesh, W::Array<Vector2>(zentu::gen::kType_VornaEngine_Vector2, uv, 3));
    Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, {0, 1, 2}));
    EXPECT_EQ(Call_VornaEngine_Mesh_get_vertexCount(mesh), 3);
    EXPECT_EQ(Call_VornaEngine_Mesh_get_subMeshCount(mesh), 1);
    // Both arrays are kept so that their addresses can be compared; a script that writes into one
    // array it has read must not alter what the next read returns.
    zentu::vm::ManagedArray* first = Call_VornaEngine_Mesh_get_vertices(mesh);
    zentu::vm::ManagedArray* second = Call_VornaEngine_Mesh_get_vertices(mesh);
    EXPECT_NE(first, second) << "a new array on every read";
    // An ASSERT rather than an EXPECT, since the loop below would otherwise read elements past the
    // end of a shorter array.
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(first), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const Vector3 v = W::Element<Vector3>(first, i);
        // Exact comparison is right here: the values are stored and read back with no arithmetic
        // between, and they are small whole numbers.
        EXPECT_TRUE(v.x == positions[i].x && v.y == positions[i].y && v.z == positions[i].z) << i;
        const Vector2 t = W::Element<Vector2>(Call_VornaEngine_Mesh_get_uv(mesh), i);
        EXPECT_TRUE(t.x == uv[i].x && t.y == uv[i].y) << i;
    }
    // A channel that was never set reads as an array of length 0, so the length can be asked for
    // without a null check.
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(Call_VornaEngine_Mesh_get_normals(mesh)), 0u) << "no normals yet";

    // The triangle (0,0,0) (2,0,1) (0,4,-1): its normal is the normalised cross product of its edges, the
    // bounds the box of its corners.
    Call_VornaEngine_Mesh_RecalculateNormals(mesh);
    // The first corner is the origin, so the two edges leaving it equal the other two corners.
    // Their cross product is (-4, 2, 8), of length sqrt(84), about 9.165, which gives a normal
    // near (-0.436, 0.218, 0.873).
    const float e1[3] = {2, 0, 1}, e2[3] = {0, 4, -1};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    zentu::vm::ManagedArray* normals = Call_VornaEngine_Mesh_get_normals(mesh);
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(normals), 3u);
    // All three vertices belong to the one triangle, so each must carry the same normal. The
    // tolerance covers rounding in the division by the length.
    for (uint32_t i = 0; i < 3; ++i)
    {
        const Vector3 got = W::Element<Vector3>(normals, i);
        EXPECT_NEAR(got.x, n[0] / length, 1e-5f);
        EXPECT_NEAR(got.y, n[1] / length, 1e-5f);
        EXPECT_NEAR(got.z, n[2] / length, 1e-5f);
    }
    // The test makes no explicit bounds call before this, so the box has to follow from the
    // channels set above. x from 0 to 2 gives centre 1 and half size 1, y from 0 to 4 gives 2 and
    // 2, z from -1 to 1 gives 0 and 1.
    const AABB& bounds = W::NativeOf<Mesh>(mesh)->GetBounds();
    EXPECT_EQ(bounds.GetCenter(), Vector3f(1, 2, 0));
    EXPECT_EQ(bounds.GetExtent(), Vector3f(1, 2, 1));

    // Bone weights come back as stored, 32 bytes each, in a new array.
    const BoneWeight weights[3] = {{1, 0, 0, 0, 3, 0, 0, 0}, {0.5f, 0.5f, 0, 0, 1, 2, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f, 4, 5, 6, 7}};
    // Each record lists four weights and then four bone indices. The three records use one, two
    // and four bones, so unused entries have to survive as zeros too.
    Call_VornaEngine_Mesh_set_boneWeights_VornaEngine_BoneWeightArray(mesh, W::Array<BoneWeight>(zentu::gen::kType_VornaEngine_BoneWeight, weights, 3));
    zentu::vm::ManagedArray* back = Call_VornaEngine_Mesh_get_boneWeights(mesh);
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(back), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const BoneWeight w = W::Element<BoneWeight>(back, i);
        // Comparing raw bytes works because the struct is eight 4-byte fields with no padding
        // between them. It is stricter than comparing floats, as it checks the indices and the
        // exact bit patterns together.
        EXPECT_EQ(std::memcmp(&w, &weights[i], sizeof w), 0) << i;
    }

    // Clear keeps nothing of the geometry.
    Call_VornaEngine_Mesh_Clear(mesh);
    // The mesh object itself outlives Clear: the same wrapper still answers, with a count of 0 and
    // an empty array.
    EXPECT_EQ(Call_VornaEngine_Mesh_get_vertexCount(mesh), 0);
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(Call_VornaEngine_Mesh_get_vertices(mesh)), 0u);
}

TEST_F(RenderingScriptMemberTest, TheFiltersOwnMeshIsACopyMadeOnceAndTheSharedMeshStaysAsItWas)
{
    Mesh* shared = Make<Mesh>();
    // The name matters later, because the copy's name is built from it: "Rock" becomes "Rock
    // Instance".
    shared->SetName("Rock");
    shared->SetVertices({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    MeshFilter* filter = Make<MeshFilter>();
    // The filter refers to its mesh through a PPtr, which is why the checks further down can
    // compare instance IDs, with 0 for no mesh.
    filter->SetSharedMesh(PPtr<Mesh>(shared));
    auto* filterRef = W::Wrap<VornaEngine_MeshFilter_t>(filter);

    // This read has a side effect: it copies the shared mesh and puts the copy in the filter. From
    // here on the filter no longer refers to the mesh it was given.
    VornaEngine_Mesh_t* own = Call_VornaEngine_MeshFilter_get_mesh(filterRef);
    Mesh* copy = W::NativeOf<Mesh>(own);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "Rock Instance");
    EXPECT_EQ(copy->GetVertexCount(), 3u);
    EXPECT_EQ(Call_VornaEngine_MeshFilter_get_mesh(filterRef), own) << "the same copy on the next read";
    // sharedMesh makes no copy of its own; it returns what the filter holds, which after the read
    // above is the copy.
    EXPECT_EQ(Call_VornaEngine_MeshFilter_get_sharedMesh(filterRef), own) << "the filter now shows its copy";
    // The copy shrinks from three vertices to one while the original must keep three. Neither mesh
    // has triangles, so no index is left pointing past the end.
    Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(own, W::Array<Vector3>(zentu::gen::kType_VornaEngine_Vector3, {{5, 5, 5}}));
    EXPECT_EQ(shared->GetVertexCount(), 3u) << "changing the copy leaves the shared mesh";

    // Assigning stores the mesh; null empties the filter; a filter without a mesh gets an empty one of its own.
    Call_VornaEngine_MeshFilter_set_mesh_VornaEngine_Mesh(filterRef, W::Wrap<VornaEngine_Mesh_t>(shared));
    // The check reads the native reference and not the script's mesh property, since reading that
    // property can itself replace the shared mesh by a copy.
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), shared->GetInstanceID());
    Call_VornaEngine_MeshFilter_set_mesh_VornaEngine_Mesh(filterRef, nullptr);
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), 0);
    // The reference is 0 at this point, so there is nothing to copy, and the getter returns a new
    // mesh with no vertices instead of null.
    VornaEngine_Mesh_t* fresh = Call_VornaEngine_MeshFilter_get_mesh(filterRef);
    ASSERT_NE(W::NativeOf<Mesh>(fresh), nullptr);
    EXPECT_EQ(Call_VornaEngine_Mesh_get_vertexCount(fresh), 0);
}

TEST_F(RenderingScriptMemberTest, MaterialsMadeFromScriptsAndTheirNamedProperties)
{
    Shader* shader = W::LoadShader("Unlit-TransparentColored.shader");
    auto* shaderRef = W::Wrap<VornaEngine_Shader_t>(shader);
    VornaEngine_Material_t* material = New_VornaEngine_Material_VornaEngine_Shader(shaderRef);
    Material* native = W::NativeOf<Material>(material);
    ASSERT_NE(native, nullptr);
    // Comparing wrappers by address holds because the same engine object is given back as the same
    // wrapper; many checks in these tests rely on that.
    EXPECT_EQ(Call_VornaEngine_Material_get_shader(material), shaderRef);
    EXPECT_EQ(native->GetHideFlags(), 0);

    // A null name yields -1 and is not an error for the caller.
    EXPECT_EQ(Call_VornaEngine_Shader_PropertyToID_String(nullptr), -1);
    // The script calls below pass the name as a string while the native getters take this interned
    // number, so the checks also prove that both lead to the same property.
    const int32_t glow = InternShaderPropertyName("_Glow");
    // An integer is stored as a float: the 3 written here is read with GetFloat as 3.0. The
    // SetFloat that follows overwrites the same property, so later checks expect 0.25.
    Call_VornaEngine_Material_SetInt_String_Int32(material, W::Str("_Glow"), 3);
    EXPECT_EQ(native->GetFloat(glow), 3.0f);
    Call_VornaEngine_Material_SetFloat_String_Single(material, W::Str("_Glow"), 0.25f);
    EXPECT_EQ(native->GetFloat(glow), 0.25f);
    Call_VornaEngine_Material_SetVector_String_VornaEngine_Vector4(material, W::Str("_Tint"), Vector4{1, 2, 3, 4});
    EXPECT_EQ(native->GetColor(InternShaderPropertyName("_Tint")), ColorRGBAf(1, 2, 3, 4)) << "vectors are colours";
    Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(material, W::Str("_Color"), Colour{0.5f, 0.25f, 1, 1});
    // Written by name as "_Color" and read through the color member, which shows that the member
    // is that property. The four parts are exact in binary, so they can be compared with ==.
    const Colour main = Call_VornaEngine_Material_get_color(material);
    EXPECT_TRUE(main.r == 0.5f && main.g == 0.25f && main.b == 1 && main.a == 1);

    // The main texture, its offset and scale are the "_MainTex" property's.
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    auto* textureRef = W::Wrap<VornaEngine_Texture_t>(texture);
    Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(material, textureRef);
    const int32_t mainTex = InternShaderPropertyName("_MainTex");
    // Checked twice, on the engine object and through the script getter: the first shows the
    // texture was stored, the second that it comes back as the wrapper that was passed in.
    EXPECT_EQ(native->GetTexture(mainTex), texture);
    EXPECT_EQ(Call_VornaEngine_Material_GetTexture_String(material, W::Str("_MainTex")), textureRef);
    // Offset and scale are both set before either is read, so a setter that reset its neighbour
    // would be noticed.
    Call_VornaEngine_Material_set_mainTextureOffset_VornaEngine_Vector2(material, Vector2{0.25f, 0.5f});
    Call_VornaEngine_Material_set_mainTextureScale_VornaEngine_Vector2(material, Vector2{2, 3});
    float offset[2], scale[2];
    // These getters fill an array supplied by the caller, which needs room for two floats, x and
    // then y.
    native->GetTextureOffset(mainTex, offset);
    native->GetTextureScale(mainTex, scale);
    EXPECT_TRUE(offset[0] == 0.25f && offset[1] == 0.5f);
    EXPECT_TRUE(scale[0] == 2 && scale[1] == 3);
    const Vector2 read = Call_VornaEngine_Material_GetTextureOffset_String(material, W::Str("_MainTex"));
    EXPECT_TRUE(read.x == 0.25f && read.y == 0.5f);
    EXPECT_TRUE(Call_VornaEngine_Material_HasProperty_String(material, W::Str("_MainTex")));

    // A material's own queue wins over its shader's, for that material only.
    VornaEngine_Material_t* sibling = New_VornaEngine_Material_VornaEngine_Shader(shaderRef);
    // The sibling shares the shader but never gets a queue of its own, so what it reports is the
    // shader's queue.
    const int32_t shaderQueue = Call_VornaEngine_Material_get_renderQueue(sibling);
    // The new queue is given relative to the shader's, so the test holds whatever number the
    // shader uses and the two values always differ.
    Call_VornaEngine_Material_set_renderQueue_Int32(material, shaderQueue + 100);
    EXPECT_EQ(Call_VornaEngine_Material_get_renderQueue(material), shaderQueue + 100);
    EXPECT_EQ(Call_VornaEngine_Material_get_renderQueue(sibling), shaderQueue);

    // A copy carries the properties; CopyPropertiesFromMaterial brings them into another material.
    VornaEngine_Material_t* copy = New_VornaEngine_Material_VornaEngine_Material(material);
    Material* copied = W::NativeOf<Material>(copy);
    ASSERT_NE(copied, nullptr);
    // A different object with equal values: the copy must not be a second wrapper around the same
    // native material.
    EXPECT_NE(copied, native);
    // The expected value is 0.25, the last one written, and not the 3 that SetInt stored first.
    EXPECT_EQ(copied->GetFloat(glow), 0.25f);
    // This material starts from the shader alone, so the tint (1, 2, 3, 4) checked below has to
    // arrive through CopyPropertiesFromMaterial.
    VornaEngine_Material_t* other = New_VornaEngine_Material_VornaEngine_Shader(shaderRef);
    Call_VornaEngine_Material_CopyPropertiesFromMaterial_VornaEngine_Material(other, material);
    EXPECT_EQ(W::NativeOf<Material>(other)->GetColor(InternShaderPropertyName("_Tint")), ColorRGBAf(1, 2, 3, 4));
}

TEST_F(RenderingScriptMemberTest, RendererSlotsTakeMaterialIdsAndKeepTheirCountAsThePartsSay)
{
    Material* a = Make<Material>();
    Material* b = Make<Material>();
    Material* gone = Make<Material>();
    // The wrapper has to be taken before DeleteObject. Afterwards the native pointer must not be
    // used, while the wrapper is still there and stands for a destroyed object.
    auto* goneRef = W::Wrap<VornaEngine_Material_t>(gone);
    DeleteObject(gone);
    // A MeshRenderer is created but held through its base class. Make<Renderer> would ask for the
    // class ID of Renderer itself, so the steps are written out here.
    auto* renderer = static_cast<Renderer*>(
        CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    renderer->Reset();
    auto* rendererRef = W::Wrap<VornaEngine_Renderer_t>(renderer);

    // The renderer starts with no slots. Setting material adds the first one, where a write
    // limited to existing slots would be lost.
    Call_VornaEngine_Renderer_set_material_VornaEngine_Material(rendererRef, W::Wrap<VornaEngine_Material_t>(a));
    EXPECT_EQ(renderer->GetMaterialCount(), 1) << "a renderer without materials gets one slot";
    EXPECT_EQ(renderer->GetSharedMaterial(0), a);

    // The three kinds of entry a script can pass: a live material, null, and a wrapper whose
    // material has been destroyed. None may be dropped, or the later materials would move to other
    // slots.
    VornaEngine_Material_t* slots[3] = {W::Wrap<VornaEngine_Material_t>(b), nullptr, goneRef};
    Call_VornaEngine_Renderer_set_sharedMaterials_VornaEngine_MaterialArray(
        rendererRef, W::Array<VornaEngine_Material_t*>(zentu::gen::kType_VornaEngine_Material, slots, 3));
    ASSERT_EQ(renderer->GetMaterialCount(), 3);
    // GetMaterial returns the stored reference, so its ID can be read even where no object stands
    // behind it; an empty slot has ID 0.
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1).GetInstanceID(), 0);
    EXPECT_EQ(renderer->GetMaterial(2).GetInstanceID(), 0) << "a destroyed material stores 0";
    zentu::vm::ManagedArray* back = Call_VornaEngine_Renderer_get_sharedMaterials(rendererRef);
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(back), 3u);
    EXPECT_EQ(W::Element<VornaEngine_Material_t*>(back, 0), slots[0]);
    EXPECT_EQ(W::Element<VornaEngine_Material_t*>(back, 1), nullptr);

    // The single-material setter writes slot 0 only. Given null it empties that slot but does not
    // shorten the list, so the array set above stays three long.
    Call_VornaEngine_Renderer_set_sharedMaterial_VornaEngine_Material(rendererRef, nullptr);
    EXPECT_EQ(renderer->GetMaterialCount(), 3) << "three slots stay three";
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), 0);
    EXPECT_EQ(Call_VornaEngine_Renderer_get_sharedMaterial(rendererRef), nullptr);

    Call_VornaEngine_Renderer_set_enabled_Boolean(rendererRef, false);
    EXPECT_FALSE(renderer->GetEnabled());
    EXPECT_EQ(Call_VornaEngine_Renderer_get_sortingOrder(rendererRef), 0);
    EXPECT_EQ(Call_VornaEngine_Renderer_get_sortingLayerID(rendererRef), 0) << "the default layer";
}

TEST_F(RenderingScriptMemberTest, ASkinnedRenderersMeshAndBonesGoInAndComeBackInOrder)
{
    auto* renderer = Make<SkinnedMeshRenderer>();
    auto* rendererRef = W::Wrap<VornaEngine_SkinnedMeshRenderer_t>(renderer);
    // A renderer that was never given a mesh reads as null to the script.
    EXPECT_EQ(Call_VornaEngine_SkinnedMeshRenderer_get_sharedMesh(rendererRef), nullptr);
    Mesh* mesh = Make<Mesh>();
    auto* meshRef = W::Wrap<VornaEngine_Mesh_t>(mesh);
    Call_VornaEngine_SkinnedMeshRenderer_set_sharedMesh_VornaEngine_Mesh(rendererRef, meshRef);
    EXPECT_EQ(renderer->GetMesh(), mesh);
    EXPECT_EQ(Call_VornaEngine_SkinnedMeshRenderer_get_sharedMesh(rendererRef), meshRef);

    Transform* first = Make<Transform>();
    Transform* second = Make<Transform>();
    Transform* gone = Make<Transform>();
    // As with the destroyed material, the wrapper is made while the transform still exists and is
    // used only after it is gone.
    auto* goneRef = W::Wrap<VornaEngine_Transform_t>(gone);
    DeleteObject(gone);
    // The live bones are listed in the reverse of the order they were made, with the destroyed one
    // between them. A result sorted by creation, or one that closed the gap and moved the last
    // bone from index 2 to 1, would fail.
    VornaEngine_Transform_t* bones[3] = {W::Wrap<VornaEngine_Transform_t>(second), goneRef,
                                         W::Wrap<VornaEngine_Transform_t>(first)};
    Call_VornaEngine_SkinnedMeshRenderer_set_bones_VornaEngine_TransformArray(
        rendererRef, W::Array<VornaEngine_Transform_t*>(zentu::gen::kType_VornaEngine_Transform, bones, 3));
    ASSERT_EQ(renderer->GetBones().size(), 3u);
    EXPECT_EQ(renderer->GetBones()[0].GetInstanceID(), second->GetInstanceID());
    EXPECT_EQ(renderer->GetBones()[1].GetInstanceID(), 0) << "a destroyed transform stores 0";
    EXPECT_EQ(renderer->GetBones()[2].GetInstanceID(), first->GetInstanceID());
    zentu::vm::ManagedArray* back = Call_VornaEngine_SkinnedMeshRenderer_get_bones(rendererRef);
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(back), 3u);
    EXPECT_EQ(W::Element<VornaEngine_Transform_t*>(back, 0), bones[0]);
    // The destroyed bone comes back as null and not as the wrapper that was passed in, because
    // only the ID 0 was kept.
    EXPECT_EQ(W::Element<VornaEngine_Transform_t*>(back, 1), nullptr);

    // Baking a renderer whose mesh has no skin leaves the target as it was.
    Mesh* target = Make<Mesh>();
    Call_VornaEngine_SkinnedMeshRenderer_BakeMesh_VornaEngine_Mesh(rendererRef, W::Wrap<VornaEngine_Mesh_t>(target));
    EXPECT_EQ(target->GetVertexCount(), 0u);
    Call_VornaEngine_SkinnedMeshRenderer_set_sharedMesh_VornaEngine_Mesh(rendererRef, nullptr);
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    // The renderer goes first, while the transforms named in its bone list still exist. The
    // transform held by goneRef is missing here because it was deleted earlier.
    DeleteObject(renderer);
    DeleteObject(mesh);
    DeleteObject(target);
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(RenderingScriptMemberTest, TextureSizesMipBlocksAndEncodings)
{
    // The two-size constructor: ARGB32 (format 5) with mipmaps.
    VornaEngine_Texture2D_t* plain = New_VornaEngine_Texture2D_Int32_Int32(8, 4);
    Texture2D* native = W::NativeOf<Texture2D>(plain);
    ASSERT_NE(native, nullptr);
    // The enum is cast to int so that it is compared with the number that scripts use for the
    // format.
    EXPECT_EQ(int(native->GetTextureFormat()), 5);
    EXPECT_TRUE(native->HasMipMap());
    // Width and height are virtual on Texture, so the call goes through the object's own class and
    // a Texture2D can be passed as it is.
    EXPECT_EQ(CallVirtual_VornaEngine_Texture_get_width(plain), 8);
    EXPECT_EQ(CallVirtual_VornaEngine_Texture_get_height(plain), 4);

    // 256 x 64 with mipmaps: level 7 is 2 x 1, level 8 (past the height's chain) 1 x 1; the block is the
    // whole level, so exactly that many colours are enough.
    VornaEngine_Texture2D_t* wide = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(256, 64, 4, true);
    const Colour red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    {
        // Each group of calls has a LogCapture of its own, so the error expected from the second
        // group cannot be mistaken for output of this one.
        LogCapture log;
        // Halving 256 seven times gives 2, while 64 halved as often would fall below 1 and is held
        // at 1. The level therefore takes 2 x 1 colours, and the next takes 1 x 1.
        Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(
            wide, W::Array<Colour>(zentu::gen::kType_VornaEngine_Color, {red, blue}), 7);
        Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(
            wide, W::Array<Colour>(zentu::gen::kType_VornaEngine_Color, {green}), 8);
        EXPECT_EQ(log.Text(), "");
    }
    Texture2D* wideNative = W::NativeOf<Texture2D>(wide);
    // GetPixels32 is given no buffer size, so each array has to hold its whole level: two texels
    // for level 7, one for level 8.
    ColorRGBA32 level7[2], level8[1];
    ASSERT_TRUE(wideNative->GetPixels32(7, level7));
    ASSERT_TRUE(wideNative->GetPixels32(8, level8));
    // Script colours run from 0 to 1 and are stored as bytes, so 1 becomes 255. Red first and blue
    // second shows that the texels keep their order.
    EXPECT_EQ(level7[0], ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(level7[1], ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(level8[0], ColorRGBA32(0, 255, 0, 255));
    {
        LogCapture log;
        // One colour for a level of two texels is refused with a logged message; the call itself
        // returns normally.
        Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(
            wide, W::Array<Colour>(zentu::gen::kType_VornaEngine_Color, {green}), 7);
        EXPECT_TRUE(log.Contains("Array size must be at least width*height")) << "level 7 needs 2 x 1 colours";
    }

    // A bilinear sample halfway between the two texels of a 2 x 1 texture (u x width = 0.5: texel i sits at
    // i, no half-texel offset) is their mean.
    VornaEngine_Texture2D_t* pair = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(2, 1, 4, false);
    Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(pair, W::Array<Colour>(zentu::gen::kType_VornaEngine_Color, {red, blue}));
    W::NativeOf<Texture2D>(pair)->GetSettings().m_WrapMode = 1; // clamp
    // u = 0.25 times a width of 2 is 0.5, halfway from texel 0 (red) to texel 1 (blue), so red and
    // blue are each about 0.5. The tolerance of 0.01 leaves room for a step of 1/255, about 0.004.
    const Colour mid = Call_VornaEngine_Texture2D_GetPixelBilinear_Single_Single(pair, 0.25f, 0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 0.01f);
    EXPECT_NEAR(mid.b, 0.5f, 0.01f);

    // JPEG quality: the default is 75, beyond 100 is 100, below 0 is 0; PNG bytes load back.
    auto bytes = [](zentu::vm::ManagedArray* array)
    {
        // The bytes are copied into a vector so that two encodings are compared by content and
        // length, not by the address of their arrays.
        const auto* data = static_cast<const uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(array, 1, 0));
        return std::vector<uint8_t>(data, data + zentu::vm::ZentuApiArrayLength(array));
    };
    // Encodes the same texture through the native call as a reference. The checks below need
    // byte-for-byte equality, so they depend on the encoder giving the same output for the same
    // input. EXPECT is used because googletest's ASSERT macros cannot stand in a function that
    // returns a value.
    auto jpeg = [&](int quality)
    {
        std::vector<uint8_t> out;
        EXPECT_TRUE(wideNative->EncodeToJPG(out, quality));
        return out;
    };
    EXPECT_EQ(bytes(Call_VornaEngine_Texture2D_EncodeToJPG(wide)), jpeg(75));
    // An out-of-range quality is not refused but brought to the nearer end: 150 must encode
    // exactly as 100, and the -5 below exactly as 0.
    EXPECT_EQ(bytes(Call_VornaEngine_Texture2D_EncodeToJPG_Int32(wide, 150)), jpeg(100));
    EXPECT_EQ(bytes(Call_VornaEngine_Texture2D_EncodeToJPG_Int32(wide, -5)), jpeg(0));
    zentu::vm::ManagedArray* png = Call_VornaEngine_Texture2D_EncodeToPNG(pair);
    ASSERT_NE(png, nullptr);
    // It starts as 1 x 1 on purpose: LoadImage must replace the size by that of the image, 2 x 1.
    VornaEngine_Texture2D_t* loaded = New_VornaEngine_Texture2D_Int32_Int32(1, 1);
    EXPECT_TRUE(Call_VornaEngine_Texture2D_LoadImage_ByteArray(loaded, png));
    EXPECT_EQ(CallVirtual_VornaEngine_Texture_get_width(loaded), 2);
    EXPECT_EQ(CallVirtual_VornaEngine_Texture_get_height(loaded), 1);
    EXPECT_TRUE(W::NativeOf<Texture2D>(loaded)->IsReadable());
}

TEST_F(RenderingScriptMemberTest, SpriteGeometryDataForTheUIToolkit)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 0));
    Sprite* sprite = Make<Sprite>();
    // The sprite is 20 x 10, but only 16 x 8 of it lies in the texture, at (16, 8). The offset (2,
    // 1) places that part within the sprite and leaves 2 columns on the right and 1 row at the
    // top.
    sprite->m_Rect = Rectf(0, 0, 20, 10);
    sprite->m_RD.textureRect = Rectf(16, 8, 16, 8);
    sprite->m_RD.textureRectOffset = Vector2f(2, 1);
    // The border's order is left, bottom, right, top. The minimum size is thus 4 + 5 = 9 wide and
    // 3 + 6 = 9 high.
    sprite->m_Border = Vector4f(4, 3, 5, 6);
    sprite->m_RD.texture = PPtr<Texture2D>(texture);
    auto* ref = W::Wrap<VornaEngine_Sprite_t>(sprite);

    const Vector2 min = Call_VornaEngine_Sprites_DataUtility_GetMinSize_VornaEngine_Sprite(ref);
    EXPECT_TRUE(min.x == 9 && min.y == 9) << "left + right, bottom + top";
    // Outer: the texture rectangle over the 64 x 32 texture; inner: inset by what of the border (measured
    // from the sprite rectangle) lies beyond the padding (2, 1, 2, 1) around the texture rectangle.
    const Vector4 outer = Call_VornaEngine_Sprites_DataUtility_GetOuterUV_VornaEngine_Sprite(ref);
    // x and y are the lower left corner and z and w the upper right one, each divided by the
    // texture's own size: 16/64 and 8/32 are both 0.25, 32/64 and 16/32 both 0.5.
    EXPECT_FLOAT_EQ(outer.x, 16.0f / 64);
    EXPECT_FLOAT_EQ(outer.y, 8.0f / 32);
    EXPECT_FLOAT_EQ(outer.z, 32.0f / 64);
    EXPECT_FLOAT_EQ(outer.w, 16.0f / 32);
    const Vector4 inner = Call_VornaEngine_Sprites_DataUtility_GetInnerUV_VornaEngine_Sprite(ref);
    // Each side moves inwards by its border less its padding: left 4 - 2 = 2 gives 18/64, bottom 3
    // - 1 = 2 gives 10/32, right 5 - 2 = 3 gives 29/64, top 6 - 1 = 5 gives 11/32.
    EXPECT_FLOAT_EQ(inner.x, (16 + (4 - 2)) / 64.0f);
    EXPECT_FLOAT_EQ(inner.y, (8 + (3 - 1)) / 32.0f);
    EXPECT_FLOAT_EQ(inner.z, (32 - (5 - 2)) / 64.0f);
    EXPECT_FLOAT_EQ(inner.w, (16 - (6 - 1)) / 32.0f);
    // Padding: the offset, then what is left of the sprite rectangle beyond the texture rectangle.
    const Vector4 padding = Call_VornaEngine_Sprites_DataUtility_GetPadding_VornaEngine_Sprite(ref);
    // Right padding is 20 - 18 = 2 and top padding 10 - 9 = 1. These are whole pixel counts, so ==
    // is exact.
    EXPECT_TRUE(padding.x == 2 && padding.y == 1 && padding.z == 20 - (2 + 16) && padding.w == 10 - (1 + 8));
    const Vector4 border = Call_VornaEngine_Sprite_get_border(ref);
    EXPECT_TRUE(border.x == 4 && border.y == 3 && border.z == 5 && border.w == 6);
    EXPECT_EQ(Call_VornaEngine_Sprite_get_texture(ref), W::Wrap<VornaEngine_Texture2D_t>(texture));
    // The test never sets this value; 100 is what a sprite has after Reset.
    EXPECT_EQ(Call_VornaEngine_Sprite_get_pixelsPerUnit(ref), 100.0f);
}

// A sprite renderer's sprite and colour through the script members: the sprite comes back as the same wrapper
// and moves the renderer's bounds to the sprite's rectangle about its pivot (200 x 100 pixels at 100 per unit:
// extents 1 and 0.5); the colour is kept as given; null clears nothing but the reference.
TEST_F(RenderingScriptMemberTest, SpriteRendererSpriteAndColourGoThroughTheScriptMembers)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(8, 4, kTexFormatRGBA32, 0, 1, 0));
    Sprite* sprite = Make<Sprite>();
    // The rectangle is far larger than the 8 x 4 texture, so the bounds checked below can only
    // come from the rectangle.
    sprite->m_Rect = Rectf(0, 0, 200, 100);
    sprite->m_RD.texture = PPtr<Texture2D>(texture);
    auto* renderer = static_cast<SpriteRenderer*>(
        CreateObjectOfClass(SpriteRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    renderer->Reset();
    auto* ref = W::Wrap<VornaEngine_SpriteRenderer_t>(renderer);
    EXPECT_EQ(Call_VornaEngine_SpriteRenderer_get_sprite(ref), nullptr);
    // Without a colour set, the renderer reports opaque white.
    const Colour white = Call_VornaEngine_SpriteRenderer_get_color(ref);
    EXPECT_TRUE(white.r == 1 && white.g == 1 && white.b == 1 && white.a == 1);

    auto* spriteRef = W::Wrap<VornaEngine_Sprite_t>(sprite);
    Call_VornaEngine_SpriteRenderer_set_sprite_VornaEngine_Sprite(ref, spriteRef);
    EXPECT_EQ(Call_VornaEngine_SpriteRenderer_get_sprite(ref), spriteRef);
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    // This renderer is on no game object, so no transform moves or scales the box. 200 pixels at
    // 100 per unit are 2 units wide, half of which is 1; 100 pixels give 0.5; the half depth is
    // 0.1.
    const AABB& box = renderer->GetWorldAABB();
    EXPECT_FLOAT_EQ(box.GetExtent().x, 1.0f);
    EXPECT_FLOAT_EQ(box.GetExtent().y, 0.5f);
    EXPECT_FLOAT_EQ(box.GetExtent().z, 0.1f);
    ASSERT_NE(renderer->GetCustomProperties(), nullptr) << "the sprite's texture goes into the overrides";

    // Four different values, so exchanged channels would show, and all exact in binary, so == is
    // enough.
    Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(ref, Colour{0.25f, 0.5f, 0.75f, 0.125f});
    const Colour back = Call_VornaEngine_SpriteRenderer_get_color(ref);
    EXPECT_TRUE(back.r == 0.25f && back.g == 0.5f && back.b == 0.75f && back.a == 0.125f);

    Call_VornaEngine_SpriteRenderer_set_sprite_VornaEngine_Sprite(ref, nullptr);
    EXPECT_EQ(Call_VornaEngine_SpriteRenderer_get_sprite(ref), nullptr);
    // The box is asked for again after the sprite is removed, as the bounds must follow the
    // change.
    EXPECT_EQ(renderer->GetWorldAABB().GetExtent().x, 0.0f) << "no sprite: the zero box";
}

TEST_F(RenderingScriptMemberTest, BoneWeightsHashAndCompareAsTheirIndicesAndWeights)
{
    BoneWeight a{0.5f, 0.25f, 0.125f, 0.125f, 1, 2, 3, 4};
    // The hash by hand: indices as values, weights as bit patterns, arithmetic shifts.
    auto bits = [](float f)
    {
        // The bit pattern is taken with memcpy because reading a float through an int32_t pointer
        // breaks the language's aliasing rules.
        int32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    // The indices give 1 ^ 8 ^ 0 ^ 2 = 11 and the weights 0x0C200000, together 0x0C20000B. Left
    // shifts go through uint32_t, so bits pushed out at the top are simply dropped instead of
    // overflowing a signed number; right shifts stay signed to remain arithmetic.
    const int32_t want = 1 ^ (2 << 2) ^ (3 >> 2) ^ (4 >> 1) ^ int32_t(uint32_t(bits(0.5f)) << 5) ^
                         int32_t(uint32_t(bits(0.25f)) << 4) ^ (bits(0.125f) >> 4) ^ (bits(0.125f) >> 3);
    EXPECT_EQ(Call_VornaEngine_BoneWeight_GetHashCode(&a), want);

    BoneWeight near = a;
    // Near 0.5 neighbouring floats lie about 6e-8 apart, so adding 1e-6 really changes the stored
    // value. That makes the two comparisons disagree: operator == accepts the pair, Equals does
    // not.
    near.m_Weight0 += 1e-6f;
    BoneWeight otherBone = a;
    otherBone.m_BoneIndex3 = 5;
    EXPECT_TRUE(Call_VornaEngine_BoneWeight_op_Equality_VornaEngine_BoneWeight_VornaEngine_BoneWeight(a, near));
    EXPECT_FALSE(Call_VornaEngine_BoneWeight_op_Inequality_VornaEngine_BoneWeight_VornaEngine_BoneWeight(a, near));
    // Equals takes an object, so the struct has to be boxed together with its type; that type is
    // what separates a BoneWeight from the Vector4 tried last.
    auto box = [](BoneWeight w)
    {
        return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_BoneWeight), &w);
    };
    EXPECT_FALSE(Call_VornaEngine_BoneWeight_Equals_Object(&a, box(near))) << "Equals compares the weights exactly";
    EXPECT_TRUE(Call_VornaEngine_BoneWeight_Equals_Object(&a, box(a)));
    // The tolerance is for weights only. A bone index that differs, here 5 against 4, makes the
    // records unequal.
    EXPECT_FALSE(Call_VornaEngine_BoneWeight_op_Equality_VornaEngine_BoneWeight_VornaEngine_BoneWeight(a, otherBone));
    EXPECT_FALSE(Call_VornaEngine_BoneWeight_Equals_Object(&a, nullptr));
    // The vector holds the same four numbers as the weights, so only the type can tell the two
    // apart. It is also just 16 bytes against 32, so Equals has to check the type before it reads
    // any fields.
    Vector4 v{0.5f, 0.25f, 0.125f, 0.125f};
    EXPECT_FALSE(Call_VornaEngine_BoneWeight_Equals_Object(
        &a, zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector4), &v)))
        << "another value type";
}

TEST_F(RenderingScriptMemberTest, ACombineInstanceKeepsALiveMeshAsItsIdAndAGoneOneAsZero)
{
    VornaEngine_CombineInstance_t record{};
    EXPECT_EQ(Call_VornaEngine_CombineInstance_get_mesh(&record), nullptr) << "id 0 is no mesh";
    VornaEngine_Mesh_t* mesh = New_VornaEngine_Mesh();
    Call_VornaEngine_CombineInstance_set_mesh_VornaEngine_Mesh(&record, mesh);
    // The record holds the mesh's instance ID and no pointer, so it does not keep the mesh alive,
    // and each read has to look the ID up again.
    EXPECT_EQ(record.m_MeshInstanceID, W::NativeOf<Mesh>(mesh)->GetInstanceID());
    EXPECT_EQ(Call_VornaEngine_CombineInstance_get_mesh(&record), mesh);
    EXPECT_EQ(record.m_SubMeshIndex, 0);
    // Only the engine object is destroyed. The record still has the old ID, which now finds
    // nothing, and the wrapper remains usable as an argument.
    DeleteObject(W::NativeOf<Mesh>(mesh));
    EXPECT_EQ(Call_VornaEngine_CombineInstance_get_mesh(&record), nullptr) << "a mesh that is gone";
    // Storing the wrapper of a destroyed mesh writes 0 over the old ID, so the record then looks
    // as if no mesh had ever been set.
    Call_VornaEngine_CombineInstance_set_mesh_VornaEngine_Mesh(&record, mesh);
    EXPECT_EQ(record.m_MeshInstanceID, 0);
    VornaEngine_Matrix4x4_t m{};
    m.m03 = 7;
    Call_VornaEngine_CombineInstance_set_transform_VornaEngine_Matrix4x4(&record, m);
    EXPECT_EQ(record.m_Transform.m03, 7);
}

} // namespace

namespace
{
// A script record for the mesh placed by the matrix given row by row.
VornaEngine_CombineInstance_t Placed(VornaEngine_Mesh_t* mesh, const float (&rows)[3][4])
{
    // Starting from zero leaves the submesh index at 0, so each record means the first submesh of
    // its mesh.
    VornaEngine_CombineInstance_t record{};
    Call_VornaEngine_CombineInstance_set_mesh_VornaEngine_Mesh(&record, mesh);
    VornaEngine_Matrix4x4_t m{};
    // The first digit of a field is its row and the second its column, so the last number of each
    // given row is the translation along that axis.
    m.m00 = rows[0][0], m.m01 = rows[0][1], m.m02 = rows[0][2], m.m03 = rows[0][3];
    m.m10 = rows[1][0], m.m11 = rows[1][1], m.m12 = rows[1][2], m.m13 = rows[1][3];
    m.m20 = rows[2][0], m.m21 = rows[2][1], m.m22 = rows[2][2], m.m23 = rows[2][3];
    // The caller gives three rows only. The fourth has to be (0, 0, 0, 1) for the matrix to be a
    // plain placement; its zeros come from the initialiser and the 1 is set here.
    m.m33 = 1;
    Call_VornaEngine_CombineInstance_set_transform_VornaEngine_Matrix4x4(&record, m);
    return record;
}
} // namespace

// Two script-made meshes combined by a script: the result holds the first mesh's vertices turned a quarter
// about z and moved, then the second's moved, each worked out here by hand; kept apart, each instance
// has its submesh, its indices after the vertices before it.
TEST_F(RenderingScriptMemberTest, CombinedMeshesAreTheSumOfTheirPlacedParts)
{
    // Builds a mesh purely through script calls, with the vertices set before the triangles that
    // index them.
    auto meshOf = [](std::initializer_list<Vector3> positions, std::initializer_list<int32_t> triangles)
    {
        VornaEngine_Mesh_t* mesh = New_VornaEngine_Mesh();
        Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, W::Array<Vector3>(zentu::gen::kType_VornaEngine_Vector3, positions));
        Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, triangles));
        return mesh;
    };
    // Each corner lies on an axis of its own at a different distance, so each one tests a separate
    // column of the matrix: (1, 0, 0) goes to (10, 21, 30), (0, 2, 0) to (8, 20, 30) and (0, 0, 3)
    // to (10, 20, 33).
    VornaEngine_Mesh_t* triangle = meshOf({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {0, 1, 2});
    VornaEngine_Mesh_t* quad = meshOf({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3});
    // A quarter turn about z, then (10, 20, 30): (x, y, z) -> (10 - y, 20 + x, 30 + z).
    const float turned[3][4] = {{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 1, 30}};
    // A pure shift by (-4, 0, 0.5): the quad's corner (1, 1, 0) goes to (-3, 1, 0.5).
    const float moved[3][4] = {{1, 0, 0, -4}, {0, 1, 0, 0}, {0, 0, 1, 0.5f}};
    const VornaEngine_CombineInstance_t records[2] = {Placed(triangle, turned), Placed(quad, moved)};
    auto* combine = W::Array<VornaEngine_CombineInstance_t>(zentu::gen::kType_VornaEngine_CombineInstance, records, 2);

    VornaEngine_Mesh_t* merged = New_VornaEngine_Mesh();
    // With both flags true the parts are merged into one submesh and each part's matrix is applied
    // to its vertices.
    Call_VornaEngine_Mesh_CombineMeshes_VornaEngine_CombineInstanceArray_Boolean_Boolean(merged, combine, true, true);
    // The parts follow the order of the records: entries 0 to 2 are the triangle, entries 3 to 6
    // the quad.
    const Vector3 expected[7] = {{10, 21, 30}, {8, 20, 30}, {10, 20, 33},
                                 {-4, 0, 0.5f}, {-4, 1, 0.5f}, {-3, 1, 0.5f}, {-3, 0, 0.5f}};
    zentu::vm::ManagedArray* vertices = Call_VornaEngine_Mesh_get_vertices(merged);
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(vertices), 7u);
    for (uint32_t i = 0; i < 7; ++i)
    {
        const Vector3 v = W::Element<Vector3>(vertices, i);
        EXPECT_NEAR(v.x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(v.y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(v.z, expected[i].z, 1e-5f) << i;
    }
    EXPECT_EQ(Call_VornaEngine_Mesh_get_subMeshCount(merged), 1);
    // The quad's indices 0 1 2 0 2 3 are raised by the three vertices before them to 3 4 5 3 5 6.
    // Without that shift they would draw the triangle's corners.
    EXPECT_EQ(W::NativeOf<Mesh>(merged)->GetSubMeshIndices(0), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));

    VornaEngine_Mesh_t* apart = New_VornaEngine_Mesh();
    // The same records with both flags false: two submeshes, and the matrices in the records are
    // ignored.
    Call_VornaEngine_Mesh_CombineMeshes_VornaEngine_CombineInstanceArray_Boolean_Boolean(apart, combine, false, false);
    EXPECT_EQ(Call_VornaEngine_Mesh_get_vertexCount(apart), 7);
    EXPECT_EQ(Call_VornaEngine_Mesh_get_subMeshCount(apart), 2);
    EXPECT_EQ(W::NativeOf<Mesh>(apart)->GetSubMeshIndices(0), (std::vector<uint16_t>{0, 1, 2}));
    // Even in its own submesh the quad's indices are raised by 3, since both submeshes share one
    // vertex list.
    EXPECT_EQ(W::NativeOf<Mesh>(apart)->GetSubMeshIndices(1), (std::vector<uint16_t>{3, 4, 5, 3, 5, 6}));
    // Vertex 1 tells the two cases apart: copied it stays (0, 2, 0), while its matrix would have
    // moved it to (8, 20, 30).
    const Vector3 first = W::Element<Vector3>(Call_VornaEngine_Mesh_get_vertices(apart), 1);
    EXPECT_TRUE(first.x == 0 && first.y == 2 && first.z == 0) << "without matrices the vertices are copied";
}

// The bounds of a renderer are its game object's world bounds as the engine's object bounds query gives
// them: a mesh renderer's box (the mesh spans [0, 2] x [0, 1] x 0, the object at (5, 0, 0) scaled 2 in x);
// a sprite renderer without content falls back to its sprite's box (64 x 32 pixels at 100 per unit about
// its centre, 0.1 deep each way) at the object; a renderer on no game object has the zero box.
TEST_F(RenderingScriptMemberTest, RendererBoundsAreTheWorldBoundsOfItsGameObject)
{
    GameObject& shown = CreateGameObjectWithComponents("Shown", {"MeshFilter", "MeshRenderer"});
    // In x the mesh's range 0 to 2 is scaled to 0 to 4 and then moved to 5 to 9, which gives
    // centre 7 and half size 2. Moving before scaling would give another centre.
    shown.GetTransform().SetPosition(Vector3f(5, 0, 0));
    shown.GetTransform().SetLocalScale(Vector3f(2, 1, 1));
    Mesh* mesh = Make<Mesh>();
    mesh->SetVertices({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 1, 0)});
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    static_cast<MeshFilter*>(shown.QueryComponentByClassID(MeshFilter::kClassID))->SetSharedMesh(PPtr<Mesh>(mesh));
    // The lookup uses the base class's ID and is expected to find the MeshRenderer, so the null
    // check comes before the pointer is used.
    auto* renderer = static_cast<Renderer*>(shown.QueryComponentByClassID(Renderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    const VornaEngine_Bounds_t box = Call_VornaEngine_Renderer_get_bounds(W::Wrap<VornaEngine_Renderer_t>(renderer));
    EXPECT_NEAR(box.m_Center.x, 7, 1e-5f);
    EXPECT_NEAR(box.m_Center.y, 0.5f, 1e-5f);
    EXPECT_NEAR(box.m_Extents.x, 2, 1e-5f);
    EXPECT_NEAR(box.m_Extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(box.m_Extents.z, 0, 1e-5f);

    Sprite* sprite = Make<Sprite>();
    sprite->m_Rect = Rectf(0, 0, 64, 32);
    GameObject& pictured = CreateGameObjectWithComponents("Pictured", {"SpriteRenderer"});
    pictured.GetTransform().SetPosition(Vector3f(3, -2, 1));
    auto* sprites = static_cast<SpriteRenderer*>(pictured.QueryComponentByClassID(SpriteRenderer::kClassID));
    sprites->SetSprite(PPtr<Sprite>(sprite));
    // Cleared after the sprite is set, so this is the state in force when the bounds are asked for
    // and the sprite's own box has to be used.
    sprites->SetHasContent(false);
    const VornaEngine_Bounds_t spriteBox = Call_VornaEngine_Renderer_get_bounds(W::Wrap<VornaEngine_Renderer_t>(sprites));
    EXPECT_NEAR(spriteBox.m_Center.x, 3, 1e-5f);
    EXPECT_NEAR(spriteBox.m_Center.y, -2, 1e-5f);
    EXPECT_NEAR(spriteBox.m_Center.z, 1, 1e-5f);
    // 64 pixels at 100 per unit are 0.64 units, half of which is 0.32; 32 pixels give 0.16. The
    // object is not scaled, so only its position enters, as the centre.
    EXPECT_NEAR(spriteBox.m_Extents.x, 0.32f, 1e-5f);
    EXPECT_NEAR(spriteBox.m_Extents.y, 0.16f, 1e-5f);
    EXPECT_NEAR(spriteBox.m_Extents.z, 0.1f, 1e-5f);

    // Created alone, with no game object to ask for bounds; the call must still return a box, with
    // centre and extents exactly zero.
    auto* loose = static_cast<Renderer*>(
        CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    loose->Reset();
    const VornaEngine_Bounds_t none = Call_VornaEngine_Renderer_get_bounds(W::Wrap<VornaEngine_Renderer_t>(loose));
    EXPECT_TRUE(none.m_Center.x == 0 && none.m_Center.y == 0 && none.m_Center.z == 0 && none.m_Extents.x == 0 &&
                none.m_Extents.y == 0 && none.m_Extents.z == 0);
}
