// The rendering bindings' refusals, called through the script API's generated surface over engine
// objects: null receivers and arguments, destroyed objects, arrays of the wrong length, unreadable meshes
// and textures, the screen-read guard, combining and texture drawing. Each row gives what the call raises
// ("<class>: <message>", empty when it returns) and the message it logs (empty when none), exactly.
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mono/Bridge/RenderingScriptState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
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
using Colour32 = VornaEngine_Color32_t;
using BoneWeight = VornaEngine_BoneWeight_t;

// The message part is empty, and rows compare the whole string, so a null reference that carries
// any text does not match this constant.
constexpr const char* kNullReference = "NullReferenceException: ";
// Tail shared by the length refusals; each row puts the channel in front, as in "Mesh.normals" +
// kSizeMismatch. It is a std::string so that a literal can be added to it with +.
const std::string kSizeMismatch = " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
// The name 'Sealed' is part of the text, so a row can expect this message only for a texture
// created under that name.
const std::string kUnreadableTexture =
    "VornaException: Texture 'Sealed' is not readable, the texture memory can not be accessed from "
    "scripts. You can make the texture readable in the Texture Import Settings.";

// One call and its expected outcome. The two expectations are independent: both empty means a
// silent return, one filled means either an exception or a log line, and both filled means the
// call logs and then also raises, as the texture constructor does for a bad size.
struct ErrorCase
{
    const char* name;
    // Run invokes this later, not where the table is written. Locals captured by reference must
    // still be alive then, and the call sees whatever the earlier rows have done to them.
    std::function<void()> call;
    std::string raised; // "<class>: <message>"; empty: returns
    std::string logged; // the one error logged; empty: none
};

// Fixture for all the tests here. The static helpers build script objects through the generated
// calls, and Run plays a table of rows against them. googletest makes a new fixture for each test,
// so objects and tables are not shared between tests.
class RenderingBindingErrorTest : public ::testing::Test
{
protected:
    void SetUp() override { world.SetUp(); }
    void TearDown() override
    {
        // The permission is set through a free function and so outlives the fixture; a test that
        // forbids screen reads would otherwise affect the tests after it. Doing this in TearDown
        // restores it even when an ASSERT ends the test body early.
        SetScriptScreenReadsAllowed(true);
        world.TearDown();
    }

    // A script-made mesh with one quad: four vertices, two triangles.
    static VornaEngine_Mesh_t* Quad(const char* name = "Quad")
    {
        VornaEngine_Mesh_t* mesh = New_VornaEngine_Mesh();
        // Several refusals quote the mesh's name, so tests that expect such a message pass their
        // own name here.
        Call_VornaEngine_Object_set_name_String(mesh, W::Str(name));
        // Vertices go in before triangles, because the triangle setter refuses indices that reach
        // past the current vertex count.
        Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, Vectors3(4));
        Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, {0, 1, 2, 0, 2, 3}));
        return mesh;
    }
    // Lays the points out on a grid two wide: index 0 gives (0,0,0), 1 gives (1,0,0), 2 gives
    // (0,1,0) and 3 gives (1,1,0). The same arrays serve as normals, where the rows depend on the
    // length and not on the values.
    static zentu::vm::ManagedArray* Vectors3(uint32_t count)
    {
        std::vector<Vector3> v(count);
        for (uint32_t i = 0; i < count; ++i)
            v[i] = Vector3{float(i % 2), float(i / 2), 0};
        return W::Array<Vector3>(zentu::gen::kType_VornaEngine_Vector3, v.data(), count);
    }
    // For rows in which the element count decides the outcome and the contents do not matter. The
    // type index and T must describe the same element, since nothing here checks one against the
    // other.
    template <class T>
    static zentu::vm::ManagedArray* Zeros(int32_t type, uint32_t count)
    {
        std::vector<T> v(count, T{});
        return W::Array<T>(type, v.data(), count);
    }
    // Mipmaps are off by default, which is what makes level 1 an invalid level in the pixel tests.
    // The name is set because the unreadable-texture message quotes it.
    static VornaEngine_Texture2D_t* Texture(int width, int height, const char* name, bool mipmaps = false)
    {
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(width, height, 4, mipmaps);
        Call_VornaEngine_Object_set_name_String(texture, W::Str(name));
        return texture;
    }
    // Plays the rows in order on shared objects, so a row that wrongly takes effect can also upset
    // the rows after it. The checks are EXPECTs labelled with the row's name: one failing row is
    // reported and the rest still run.
    static void Run(const std::vector<ErrorCase>& cases)
    {
        for (const ErrorCase& row : cases)
        {
            // Created inside the loop and before the call, so that each row is judged on its own
            // messages and not on those of an earlier row.
            LogCapture log;
            EXPECT_EQ(test_support::RaisedBy(row.call), row.raised) << row.name;
            // Every captured line is counted, whatever its severity. A warning therefore has to be
            // listed in the row's logged text just as an error does.
            std::vector<std::string> errors;
            for (const CapturedLine& line : log.Lines())
                errors.push_back(line.text);
            if (row.logged.empty())
                EXPECT_TRUE(errors.empty()) << row.name << ": logged " << log.Text();
            else
                EXPECT_TRUE(log.Contains(row.logged) && errors.size() == 1)
                    << row.name << ": wanted \"" << row.logged << "\", logged " << log.Text();
        }
    }

    RenderingScriptWorld world;
};

// All rows act on the same four-vertex quad and rely on the earlier refusals having changed
// nothing. Had the three-vertex array been accepted, for example, the "3 normals" row would have
// matched the mesh and logged no mismatch.
TEST_F(RenderingBindingErrorTest, MeshArraysOfTheWrongLengthAreRefusedWithTheMeshsMessagesAndChangeNothing)
{
    VornaEngine_Mesh_t* mesh = Quad();
    Mesh* native = W::NativeOf<Mesh>(mesh);
    // An ASSERT, because the checks after the table dereference this pointer.
    ASSERT_NE(native, nullptr);
    // The same indices that Quad supplies, kept to compare with what the mesh holds after the
    // refusals.
    const std::vector<uint32_t> quadIndices = {0, 1, 2, 0, 2, 3};
    // Sizes are chosen against the quad. Its highest index is 3, so three vertices are too few,
    // and a null array counts as too small instead of raising. Index 4 is the first one past four
    // vertices, and -1 gets the same message. Four indices stay within the vertices but do not
    // divide by 3. In this table a refusal is a logged message; the setters return normally.
    Run({
        {"65536 vertices", [&] { Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, Vectors3(65536)); }, "",
         "Mesh.vertices is too large. A mesh may not have more than 65000 vertices."},
        {"fewer vertices than the triangles use",
         [&] { Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, Vectors3(3)); }, "",
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array."},
        {"null vertices under triangles", [&] { Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, nullptr); },
         "", "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
             "triangles array."},
        {"3 normals", [&] { Call_VornaEngine_Mesh_set_normals_VornaEngine_Vector3Array(mesh, Vectors3(3)); }, "",
         "Mesh.normals" + kSizeMismatch},
        {"5 tangents",
         [&] { Call_VornaEngine_Mesh_set_tangents_VornaEngine_Vector4Array(mesh, Zeros<Vector4>(zentu::gen::kType_VornaEngine_Vector4, 5)); },
         "", "Mesh.tangents" + kSizeMismatch},
        {"2 uv",
         [&] { Call_VornaEngine_Mesh_set_uv_VornaEngine_Vector2Array(mesh, Zeros<Vector2>(zentu::gen::kType_VornaEngine_Vector2, 2)); },
         "", "Mesh.uv" + kSizeMismatch},
        {"8 colours",
         [&] { Call_VornaEngine_Mesh_set_colors32_VornaEngine_Color32Array(mesh, Zeros<Colour32>(zentu::gen::kType_VornaEngine_Color32, 8)); },
         "", "Mesh.colors" + kSizeMismatch},
        {"1 bone weight",
         [&] { Call_VornaEngine_Mesh_set_boneWeights_VornaEngine_BoneWeightArray(mesh, Zeros<BoneWeight>(zentu::gen::kType_VornaEngine_BoneWeight, 1)); },
         "", "Mesh.boneWeights" + kSizeMismatch},
        {"4 indices",
         [&] { Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, {0, 1, 2, 3})); },
         "", "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"an index past the vertices",
         [&] { Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, {0, 1, 4})); },
         "", "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"a negative index",
         [&] { Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, {0, -1, 2})); },
         "", "Failed setting triangles. Some indices are referencing out of bounds vertices."},
    });
    // Every refusal left the quad as it was.
    EXPECT_EQ(native->GetVertexCount(), 4u);
    // Quad never fills these channels, so finding one available would mean that a refused array
    // had been stored anyway.
    EXPECT_FALSE(native->IsAvailable(kShaderChannelNormal));
    EXPECT_FALSE(native->IsAvailable(kShaderChannelTexCoord0));
    EXPECT_FALSE(native->IsAvailable(kShaderChannelColor));
    EXPECT_TRUE(native->GetBoneWeights().empty());
    // Read back from the native mesh, so the comparison does not depend on the script getter.
    std::vector<uint32_t> triangles;
    native->GetTriangles(0, triangles);
    EXPECT_EQ(triangles, quadIndices);
}

TEST_F(RenderingBindingErrorTest, AMeshScriptsMayNotAccessLogsEachRefusedAccessByName)
{
    VornaEngine_Mesh_t* mesh = Quad("Locked");
    Mesh* native = W::NativeOf<Mesh>(mesh);
    // Locked only after Quad has filled the mesh, since the vertex and triangle setters are
    // themselves refused once it is unreadable.
    native->SetReadable(false);
    // Filled by the first row. Starting from null lets the later check tell an empty array from no
    // array at all.
    zentu::vm::ManagedArray* read = nullptr;
    // Apart from the vertices, the arrays written have lengths that suit four vertices, so the
    // access test is the one reason to refuse them. The vertex row passes eight, so an accepted
    // write would show in the vertex count. The last row expects silence: bone weights are stored
    // even on a locked mesh.
    Run({
        {"vertices read", [&] { read = Call_VornaEngine_Mesh_get_vertices(mesh); }, "",
         "Not allowed to access vertices on mesh 'Locked'"},
        {"normals read", [&] { Call_VornaEngine_Mesh_get_normals(mesh); }, "", "Not allowed to access normals on mesh 'Locked'"},
        {"uv read", [&] { Call_VornaEngine_Mesh_get_uv(mesh); }, "", "Not allowed to access uv on mesh 'Locked'"},
        {"vertices", [&] { Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(mesh, Vectors3(8)); }, "",
         "Not allowed to access vertices on mesh 'Locked'"},
        {"normals", [&] { Call_VornaEngine_Mesh_set_normals_VornaEngine_Vector3Array(mesh, Vectors3(4)); }, "",
         "Not allowed to access normals on mesh 'Locked'"},
        {"tangents",
         [&] { Call_VornaEngine_Mesh_set_tangents_VornaEngine_Vector4Array(mesh, Zeros<Vector4>(zentu::gen::kType_VornaEngine_Vector4, 4)); },
         "", "Not allowed to access tangents on mesh 'Locked'"},
        {"uv", [&] { Call_VornaEngine_Mesh_set_uv_VornaEngine_Vector2Array(mesh, Zeros<Vector2>(zentu::gen::kType_VornaEngine_Vector2, 4)); },
         "", "Not allowed to access uv on mesh 'Locked'"},
        {"colours",
         [&] { Call_VornaEngine_Mesh_set_colors32_VornaEngine_Color32Array(mesh, Zeros<Colour32>(zentu::gen::kType_VornaEngine_Color32, 4)); },
         "", "Not allowed to access colors on mesh 'Locked'"},
        {"triangles", [&] { Call_VornaEngine_Mesh_set_triangles_Int32Array(mesh, W::Array<int32_t>(zentu::gen::kType_System_Int32, {0, 1, 2})); },
         "", "Not allowed to access triangles on mesh 'Locked'"},
        {"bounds", [&] { Call_VornaEngine_Mesh_RecalculateBounds(mesh); }, "", "Not allowed to call RecalculateBounds() on mesh 'Locked'"},
        {"normals recomputed", [&] { Call_VornaEngine_Mesh_RecalculateNormals(mesh); }, "",
         "Not allowed to call RecalculateNormals() on mesh 'Locked'"},
        {"bone weights (no test)",
         [&] { Call_VornaEngine_Mesh_set_boneWeights_VornaEngine_BoneWeightArray(mesh, Zeros<BoneWeight>(zentu::gen::kType_VornaEngine_BoneWeight, 4)); },
         "", ""},
    });
    // Must stop the test on failure, as the next line asks this array for its length.
    ASSERT_NE(read, nullptr) << "a refused read is an empty array, not null";
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(read), 0u);
    EXPECT_EQ(native->GetVertexCount(), 4u);
    EXPECT_FALSE(native->IsAvailable(kShaderChannelNormal));
    EXPECT_EQ(native->GetBoneWeights().size(), 4u) << "bone weights are not behind the access test";
}

// Separates three outcomes for a missing object: a destroyed receiver or a null argument to a
// constructor or to GetPadding raises, a null source for copying properties is logged, and a null
// shader or texture given to a setter is accepted silently.
TEST_F(RenderingBindingErrorTest, NullAndDestroyedReceiversAndRequiredArgumentsRaiseNullReference)
{
    VornaEngine_Mesh_t* gone = Quad("Gone");
    // Destroys the engine object while the script reference stays non-null, which is the state the
    // "destroyed" rows need.
    DeleteObject(W::NativeOf<Mesh>(gone));
    auto* renderer = static_cast<Renderer*>(
        CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    renderer->Reset();
    // The script reference has to be made while the renderer still exists; the deletion follows
    // directly.
    auto* rendererRef = W::Wrap<VornaEngine_Renderer_t>(renderer);
    DeleteObject(renderer);
    // A live material with a real shader, so that in the rows using it the null argument is the
    // only thing missing.
    auto* material = New_VornaEngine_Material_VornaEngine_Shader(
        W::Wrap<VornaEngine_Shader_t>(W::LoadShader("Unlit-Color.shader")));
    Run({
        {"destroyed mesh", [&] { Call_VornaEngine_Mesh_get_vertexCount(gone); }, kNullReference, ""},
        {"destroyed mesh's setter", [&] { Call_VornaEngine_Mesh_set_vertices_VornaEngine_Vector3Array(gone, Vectors3(4)); },
         kNullReference, ""},
        {"destroyed renderer", [&] { Call_VornaEngine_Renderer_get_sharedMaterials(rendererRef); }, kNullReference, ""},
        {"material for a null shader", [&] { New_VornaEngine_Material_VornaEngine_Shader(nullptr); }, kNullReference, ""},
        {"copy of a null material", [&] { New_VornaEngine_Material_VornaEngine_Material(nullptr); }, kNullReference, ""},
        {"padding of a null sprite", [&] { Call_VornaEngine_Sprites_DataUtility_GetPadding_VornaEngine_Sprite(nullptr); },
         kNullReference, ""},
        {"properties copied from null",
         [&] { Call_VornaEngine_Material_CopyPropertiesFromMaterial_VornaEngine_Material(material, nullptr); }, "",
         "Trying to copy properties from null material."},
        {"a null shader set", [&] { Call_VornaEngine_Material_set_shader_VornaEngine_Shader(material, nullptr); }, "", ""},
        {"a null texture set",
         [&] { Call_VornaEngine_Material_SetTexture_String_VornaEngine_Texture(material, W::Str("_MainTex"), nullptr); }, "", ""},
    });
}

// Unreadable textures raise, while bad arrays, levels and rectangles on a readable texture are
// logged and the call returns. A texture that cannot be created does both.
TEST_F(RenderingBindingErrorTest, TexturePixelOperationsNeedAReadableTextureAndABlockTheArrayFills)
{
    VornaEngine_Texture2D_t* sealed = Texture(4, 4, "Sealed");
    W::NativeOf<Texture2D>(sealed)->SetIsReadable(false);
    VornaEngine_Texture2D_t* open = Texture(4, 4, "Open");
    const Colour red{1, 0, 0, 1};
    // Builds an array of n equal colours, so a row can state its length against the 4 x 4 = 16
    // texels of the textures.
    auto colours = [&](uint32_t n)
    {
        std::vector<Colour> c(n, red);
        return W::Array<Colour>(zentu::gen::kType_VornaEngine_Color, c.data(), n);
    };
    // Each row has one thing wrong. The sealed SetPixels gets the full 16 colours, so readability
    // alone stops it. Fifteen colours are one short of 16, and null is reported the same way.
    // Level 1 gets enough colours but does not exist without mipmaps. The 2 x 2 block at (3,3) has
    // its four colours but would reach to 5 in a texture 4 wide.
    Run({
        {"sealed SetPixels", [&] { Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(sealed, colours(16)); },
         kUnreadableTexture, ""},
        {"sealed GetPixelBilinear", [&] { Call_VornaEngine_Texture2D_GetPixelBilinear_Single_Single(sealed, 0.5f, 0.5f); },
         kUnreadableTexture, ""},
        {"sealed Apply", [&] { Call_VornaEngine_Texture2D_Apply(sealed); }, kUnreadableTexture, ""},
        {"sealed EncodeToPNG", [&] { Call_VornaEngine_Texture2D_EncodeToPNG(sealed); }, kUnreadableTexture, ""},
        {"sealed EncodeToJPG", [&] { Call_VornaEngine_Texture2D_EncodeToJPG(sealed); }, kUnreadableTexture, ""},
        {"sealed ReadPixels",
         [&] { Call_VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32(sealed, VornaEngine_Rect_t{0, 0, 4, 4}, 0, 0); },
         kUnreadableTexture, ""},
        {"15 colours for 16 texels", [&] { Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(open, colours(15)); }, "",
         "Array size must be at least width*height"},
        {"null colours", [&] { Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(open, nullptr); }, "",
         "Array size must be at least width*height"},
        {"a level without mipmaps",
         [&] { Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray_Int32(open, colours(16), 1); }, "",
         "Invalid mip level"},
        {"a block outside the texture",
         [&] { Call_VornaEngine_Texture2D_SetPixels_Int32_Int32_Int32_Int32_VornaEngine_ColorArray_Int32(open, 3, 3, 2, 2, colours(4), 0); },
         "", "Texture rectangle is out of bounds"},
        {"negative size",
         [&] { New_VornaEngine_Texture2D_Int32_Int32(-1, 4); },
         "VornaException: Failed to create texture because of invalid parameters.",
         "Texture has out of range width / height"},
        {"oversized",
         [&] { New_VornaEngine_Texture2D_Int32_Int32(4, 10001); },
         "VornaException: Failed to create texture because of invalid parameters.",
         "Texture has out of range width / height"},
    });
    // The refused writes left the open texture's bytes as they were made.
    const Texture2D* native = W::NativeOf<Texture2D>(open);
    // The test never writes this value itself: it is what a new texture's bytes hold here, so a
    // different byte means a refused write got through. ASSERT stops at the first such byte
    // instead of reporting each one.
    for (uint8_t byte : native->GetImageData())
        ASSERT_EQ(byte, 0xCD);
}

TEST_F(RenderingBindingErrorTest, ScreenReadsAreRefusedOnceForbiddenAndSpriteRectanglesOfTightSprites)
{
    VornaEngine_Texture2D_t* open = Texture(4, 4, "Open");
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    sprite->Reset();
    // Four different values, so that a swapped or dropped field shows in the checks at the end.
    sprite->m_RD.textureRect = Rectf(1, 2, 3, 4);
    auto* spriteRef = W::Wrap<VornaEngine_Sprite_t>(sprite);
    // Zeroed first, and kept apart for the two packing states, so that each set of checks proves
    // its own call returned the stored rectangle.
    VornaEngine_Rect_t rect{}, tight{};
    // Set before the table runs; TearDown allows the reads again. The texture itself is readable
    // and the rectangle fits it, so the guard is what raises.
    SetScriptScreenReadsAllowed(false);
    // The order of the sprite rows matters: the first reads the sprite with its settings as Reset
    // left them, and the next two overwrite settingsRaw before reading.
    Run({
        {"forbidden screen read",
         [&] { Call_VornaEngine_Texture2D_ReadPixels_VornaEngine_Rect_Int32_Int32(open, VornaEngine_Rect_t{0, 0, 4, 4}, 0, 0); },
         "SecurityException: Reading from the screen is not allowed when you have used a downloaded "
         "texture without proper crossdomain.xml authorization",
         ""},
        {"rectangle-packed sprite", [&] { rect = Call_VornaEngine_Sprite_get_textureRect(spriteRef); }, "", ""},
        {"tight-packed sprite: reported, the stored rectangle still returned",
         [&]
         {
             sprite->m_RD.settingsRaw = 1; // packed, not rectangle-packed
             tight = Call_VornaEngine_Sprite_get_textureRect(spriteRef);
         },
         "", "Sprite is not rectangle-packed. TextureRect is invalid."},
        {"tightly rotated sprite (bits 1 and 2 set)",
         [&]
         {
             // 3 is 1 + 2: the bit of the previous row stays set and the next one joins it. With
             // both set the getter no longer reports anything, so the message depends on more than
             // the first bit.
             sprite->m_RD.settingsRaw = 3;
             Call_VornaEngine_Sprite_get_textureRect(spriteRef);
         },
         "", ""},
    });
    EXPECT_EQ(rect.m_XMin, 1);
    EXPECT_EQ(rect.m_YMin, 2);
    EXPECT_EQ(rect.m_Width, 3);
    EXPECT_EQ(rect.m_Height, 4);
    // The same four values as before: the message about tight packing accompanies the result and
    // does not replace it.
    EXPECT_EQ(tight.m_XMin, 1);
    EXPECT_EQ(tight.m_YMin, 2);
    EXPECT_EQ(tight.m_Width, 3);
    EXPECT_EQ(tight.m_Height, 4);
}

// Goes from combines that are refused, which must leave the target alone, to combines that only
// warn, which rewrite it. The target is locked last, because after that no combine into it would
// get through.
TEST_F(RenderingBindingErrorTest, CombiningRefusesWithTheCombinersMessagesAndLeavesTheTargetAsItWas)
{
    VornaEngine_Mesh_t* target = Quad("Target");
    VornaEngine_Mesh_t* source = Quad("Source");
    VornaEngine_Mesh_t* sealed = Quad("Sealed");
    W::NativeOf<Mesh>(sealed)->SetReadable(false);
    VornaEngine_Mesh_t* gone = Quad("Gone");
    // Packs one record per mesh, in the order given, all with the same submesh index. The order
    // shows in the messages, which can name a record by its position.
    auto records = [](std::initializer_list<VornaEngine_Mesh_t*> meshes, int32_t subMesh = 0)
    {
        std::vector<VornaEngine_CombineInstance_t> r;
        for (VornaEngine_Mesh_t* mesh : meshes)
        {
            VornaEngine_CombineInstance_t record{};
            Call_VornaEngine_CombineInstance_set_mesh_VornaEngine_Mesh(&record, mesh);
            record.m_SubMeshIndex = subMesh;
            // The record starts zeroed, so setting the diagonal to one makes the transform an
            // identity matrix.
            record.m_Transform.m00 = record.m_Transform.m11 = record.m_Transform.m22 = record.m_Transform.m33 = 1;
            r.push_back(record);
        }
        return W::Array<VornaEngine_CombineInstance_t>(zentu::gen::kType_VornaEngine_CombineInstance, r.data(),
                                                        uint32_t(r.size()));
    };
    // Built while the mesh is still alive, so the record is given a real mesh that is destroyed
    // afterwards. It stands first, which is why the warning speaks of instance 0.
    zentu::vm::ManagedArray* withGone = records({gone, source});
    DeleteObject(W::NativeOf<Mesh>(gone));
    auto combine = [&](VornaEngine_Mesh_t* into, zentu::vm::ManagedArray* instances)
    { Call_VornaEngine_Mesh_CombineMeshes_VornaEngine_CombineInstanceArray_Boolean_Boolean(into, instances, true, true); };
    // The null array raises with the text "(null)", unlike the destroyed receiver with its empty
    // message, so it cannot use kNullReference. In the two logged rows a usable source precedes
    // the offending mesh: the whole list has to be examined before the target is touched.
    Run({
        {"a null array", [&] { combine(target, nullptr); }, "NullReferenceException: (null)", ""},
        {"a destroyed receiver", [&] { combine(gone, records({source})); }, kNullReference, ""},
        {"the target among the sources", [&] { combine(target, records({source, target})); }, "",
         "Cannot combine into a mesh that is also in the CombineInstances input: Target"},
        {"a source scripts may not access", [&] { combine(target, records({source, sealed})); }, "",
         "Cannot combine mesh that does not allow access: Sealed"},
    });
    // Checked between the tables because the next one really does change the target.
    Mesh* native = W::NativeOf<Mesh>(target);
    EXPECT_EQ(native->GetVertexCount(), 4u) << "refused combines leave the target as it was";
    EXPECT_EQ(native->GetSubMeshCount(), 1u);

    // Warnings do not stop the combine: a destroyed mesh is skipped, an invalid submesh adds nothing.
    Run({
        {"a destroyed mesh in the records", [&] { combine(target, withGone); }, "", "Combine mesh instance 0 is null."},
        {"a submesh the mesh does not have", [&] { combine(target, records({source}, 3)); }, "",
         "Submesh index 3 is invalid for mesh Source."},
    });
    // Submesh 3 does not exist in the one-submesh source, so the combine ran with nothing to add
    // and replaced the old contents with an empty mesh. A refusal would have left vertices in
    // place.
    EXPECT_EQ(native->GetVertexCount(), 0u) << "the last combine had nothing usable";

    W::NativeOf<Mesh>(target)->SetReadable(false);
    Run({{"a target scripts may not access", [&] { combine(target, records({source})); }, "",
          "Cannot combine into mesh that does not allow access: Target"}});
}

// Null and destroyed textures are treated alike here: both are logged with the same text and
// neither raises.
TEST_F(RenderingBindingErrorTest, DrawingATextureReportsANullOrDestroyedTextureAndDrawsNothing)
{
    VornaEngine_Texture2D_t* texture = Texture(4, 4, "Drawn");
    // Leaves a non-null script reference to a texture that no longer exists, so a plain comparison
    // of the reference with null would not catch it.
    DeleteObject(W::NativeOf<Texture2D>(texture));
    // Fills in the rectangles as well, so that the texture is the only argument that differs
    // between the rows.
    auto draw = [](VornaEngine_Texture_t* t)
    {
        VornaEngine_InternalDrawTextureArguments_t arguments{};
        arguments.screenRect = VornaEngine_Rect_t{0, 0, 4, 4};
        arguments.texture = t;
        arguments.sourceRect = VornaEngine_Rect_t{0, 0, 1, 1};
        Call_VornaEngine_Graphics_DrawTexture_VornaEngine_InternalDrawTextureArgumentsRef(&arguments);
    };
    Run({
        {"a null texture", [&] { draw(nullptr); }, "", "DrawGUITexture: texture is null"},
        {"a destroyed texture", [&] { draw(reinterpret_cast<VornaEngine_Texture_t*>(texture)); }, "",
         "DrawGUITexture: texture is null"},
    });
}

} // namespace
