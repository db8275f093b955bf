// A mesh, a texture and a material that a script builds at run time through the engine script API, drawn
// through the OpenGL ES device on real 2.0 and 3.0 contexts, then changed by the script and drawn again.
// Every expected pixel is worked out here from what the test asked the script to build: which quad of the
// 2 x 2 grid covers the pixel centre (its vertex colour), which checker texel the quad's texture
// coordinates land on (each 8 x 8 texture covers one 8 x 8 pixel quad, texel centres on pixel centres),
// the product with the material's tint, and the shader's blend over black by the fragment's alpha.
#include <array>
#include <cmath>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
constexpr int kSize = 16;
using Colour = VornaEngine_Color_t;
using Colour32 = VornaEngine_Color32_t;
using Rgbf = std::array<float, 4>;

int ToByte(float c) { return int(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f)); }

class ScriptDrawGLES : public GlesDrawTest
{
protected:
    ScriptDrawGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        world.SetUp();
    }
    void ReleaseDrawObjects() override { world.TearDown(); }

    // The mesh with the material's first pass, as a mesh renderer would draw submesh 0.
    void Draw(VornaEngine_Mesh_t* meshRef, VornaEngine_Material_t* materialRef)
    {
        Mesh* mesh = RenderingScriptWorld::NativeOf<Mesh>(meshRef);
        Material* material = RenderingScriptWorld::NativeOf<Material>(materialRef);
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(material, nullptr);
        const VertexChannelBindings* channels = material->SetPass(0);
        ASSERT_NE(channels, nullptr);
        VBO* vbo = mesh->GetSharedVBO(channels->sourceMask);
        ASSERT_NE(vbo, nullptr);
        ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
        const SubMesh& sub = mesh->GetSubMesh(0);
        vbo->DrawIndexRange(*channels, sub.firstByte, sub.indexCount, uint32_t(sub.topology), sub.firstVertex,
                            sub.vertexCount);
    }
    void Clear()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    RenderingScriptWorld world;
};

// Texel (x, y) of the checker: `a` where x + y is even.
Rgbf Checker(int x, int y, const Colour& a, const Colour& b)
{
    const Colour& c = (x + y) % 2 == 0 ? a : b;
    return {c.r, c.g, c.b, c.a};
}

TEST_P(ScriptDrawGLES, AScriptBuiltMeshTextureAndMaterialDrawAndRedrawAfterTheScriptChangesThem)
{
    bool supported = false;
    Shader* shader = RenderingScriptWorld::LoadShader("Unlit-TransparentColored.shader", &supported);
    ASSERT_TRUE(supported);
    const Colour32 quadColours[4] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {64, 128, 255, 255}};
    const Colour a{1.0f, 1.0f, 1.0f, 1.0f}, b{0.2f, 0.6f, 1.0f, 0.5f};
    Colour tint{1.0f, 0.5f, 1.0f, 1.0f};

    auto* mesh = Call_Scripts_RenderBuilder_BuildQuadGrid_Int32_Int32_VornaEngine_Color32Array(
        2, 2, RenderingScriptWorld::Array<Colour32>(zentu::gen::kType_VornaEngine_Color32, quadColours, 4));
    auto* texture = Call_Scripts_RenderBuilder_BuildChecker_Int32_VornaEngine_Color_VornaEngine_Color(8, a, b);
    auto* material = Call_Scripts_RenderBuilder_BuildMaterial_VornaEngine_Shader_VornaEngine_Texture_VornaEngine_Color(
        RenderingScriptWorld::Wrap<VornaEngine_Shader_t>(shader), reinterpret_cast<VornaEngine_Texture_t*>(texture), tint);
    ASSERT_EQ(Call_VornaEngine_Mesh_get_vertexCount(mesh), 16);
    Texture2D* nativeTexture = RenderingScriptWorld::NativeOf<Texture2D>(texture);
    ASSERT_NE(nativeTexture, nullptr);
    EXPECT_TRUE(nativeTexture->IsUploaded());

    // The fragment: tint x vertex colour x texel, then src * alpha over black.
    auto expected = [&](const Colour32* colours, const Colour& t)
    {
        return [=](int x, int y) -> DrawnPixel
        {
            const Colour32 vc = colours[(y / 8) * 2 + x / 8];
            const Rgbf texel = Checker(x % 8, y % 8, a, b);
            const float vertex[4] = {vc.r / 255.0f, vc.g / 255.0f, vc.b / 255.0f, vc.a / 255.0f};
            const float tintc[4] = {t.r, t.g, t.b, t.a};
            float src[4];
            for (int c = 0; c < 4; ++c)
                src[c] = tintc[c] * vertex[c] * texel[size_t(c)];
            return {ToByte(src[0] * src[3]), ToByte(src[1] * src[3]), ToByte(src[2] * src[3]), 255};
        };
    };

    Clear();
    Draw(mesh, material);
    ExpectDrawnPixels(ReadTarget(), kSize, kSize, expected(quadColours, tint), 3, 1, 3);

    // The script recolours the quads and the material; the next draw shows both.
    const Colour32 recoloured[4] = {{0, 0, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 128}, {128, 64, 32, 255}};
    Colour32 vertexColours[16];
    for (int v = 0; v < 16; ++v)
        vertexColours[v] = recoloured[v / 4];
    Call_VornaEngine_Mesh_set_colors32_VornaEngine_Color32Array(
        mesh, RenderingScriptWorld::Array<Colour32>(zentu::gen::kType_VornaEngine_Color32, vertexColours, 16));
    tint = Colour{0.5f, 1.0f, 1.0f, 1.0f};
    Call_VornaEngine_Material_set_color_VornaEngine_Color(material, tint);
    Clear();
    Draw(mesh, material);
    ExpectDrawnPixels(ReadTarget(), kSize, kSize, expected(recoloured, tint), 3, 1, 3);
}

// A script combines two one-quad meshes (white and orange, each covering the whole target) into one mesh
// of four placed quarter-size pieces: white at the bottom left, orange mirrored left to right at the
// bottom right, orange at the top left, white mirrored top to bottom at the top right. A mirrored piece
// shows its checker flipped, and is drawn at all only because combining turned its triangles back.
TEST_P(ScriptDrawGLES, AMeshAScriptCombinedFromPlacedPiecesDrawsEachPieceInItsQuarter)
{
    bool supported = false;
    Shader* shader = RenderingScriptWorld::LoadShader("Unlit-TransparentColored.shader", &supported);
    ASSERT_TRUE(supported);
    const Colour32 white{255, 255, 255, 255}, orange{255, 128, 0, 255};
    const Colour a{1.0f, 1.0f, 1.0f, 1.0f}, b{0.2f, 0.6f, 1.0f, 1.0f};
    const Colour tint{1.0f, 1.0f, 1.0f, 1.0f};
    auto quad = [](Colour32 c)
    {
        return Call_Scripts_RenderBuilder_BuildQuadGrid_Int32_Int32_VornaEngine_Color32Array(
            1, 1, RenderingScriptWorld::Array<Colour32>(zentu::gen::kType_VornaEngine_Color32, &c, 1));
    };
    VornaEngine_Mesh_t* whiteQuad = quad(white);
    VornaEngine_Mesh_t* orangeQuad = quad(orange);
    VornaEngine_Mesh_t* pieces[4] = {whiteQuad, orangeQuad, orangeQuad, whiteQuad};
    // (scale x, scale y, move x, move y), bottom left, bottom right, top left, top right.
    const VornaEngine_Vector4_t placements[4] = {
        {0.5f, 0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f, 0.5f}};
    VornaEngine_Mesh_t* combined = Call_Scripts_RenderBuilder_Combine_VornaEngine_MeshArray_VornaEngine_Vector4Array(
        RenderingScriptWorld::Array<VornaEngine_Mesh_t*>(zentu::gen::kType_VornaEngine_Mesh, pieces, 4),
        RenderingScriptWorld::Array<VornaEngine_Vector4_t>(zentu::gen::kType_VornaEngine_Vector4, placements, 4));
    ASSERT_EQ(Call_VornaEngine_Mesh_get_vertexCount(combined), 16);
    auto* texture = Call_Scripts_RenderBuilder_BuildChecker_Int32_VornaEngine_Color_VornaEngine_Color(8, a, b);
    auto* material = Call_Scripts_RenderBuilder_BuildMaterial_VornaEngine_Shader_VornaEngine_Texture_VornaEngine_Color(
        RenderingScriptWorld::Wrap<VornaEngine_Shader_t>(shader), reinterpret_cast<VornaEngine_Texture_t*>(texture), tint);

    Clear();
    Draw(combined, material);
    const Colour32 colours[4] = {white, orange, orange, white};
    const bool mirrorX[4] = {false, true, false, false}, mirrorY[4] = {false, false, false, true};
    ExpectDrawnPixels(
        ReadTarget(), kSize, kSize,
        [&](int x, int y) -> DrawnPixel
        {
            const int q = (y / 8) * 2 + x / 8;
            const int tx = mirrorX[q] ? 7 - x % 8 : x % 8, ty = mirrorY[q] ? 7 - y % 8 : y % 8;
            const Rgbf texel = Checker(tx, ty, a, b);
            const float vertex[3] = {colours[q].r / 255.0f, colours[q].g / 255.0f, colours[q].b / 255.0f};
            return {ToByte(vertex[0] * texel[0]), ToByte(vertex[1] * texel[1]), ToByte(vertex[2] * texel[2]), 255};
        },
        3, 1, 3);
}

INSTANTIATE_TEST_SUITE_P(Gles, ScriptDrawGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
