// Text drawn through the OpenGL ES device with Liberation Sans: a TextMesh's own mesh drawn plainly, and a
// pixel-correct GUIText drawn by the GUI layer of its camera. The glyph images and their places are worked
// out here with FreeType from the font file: where the font covers a texel fully the read-back pixel is
// dark, where it does not cover it at all the pixel keeps the white background.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/SceneRenderingServices.h"
#include "tests/support/TestFolders.h"

namespace
{
constexpr int kSize = 64;
constexpr int kFontSize = 24;
constexpr float kAscent = 22.0f;
const char* kFontFile = "liberation2/LiberationSans-Regular.ttf";

std::string FontPath() { return std::string(VORNA_TEST_SYSTEM_FONT_FOLDER) + "/" + kFontFile; }

// One glyph as FreeType renders it at the size: coverage rows top down, the offsets from the pen.
struct GlyphImage
{
    int left = 0, top = 0, width = 0, rows = 0;
    float advance = 0;
    std::vector<uint8_t> coverage;
};

GlyphImage RenderWithFreeType(char16_t code)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    GlyphImage g;
    EXPECT_EQ(::FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, FontPath().c_str(), 0, &face), 0);
    FT_Set_Char_Size(face, 0, kFontSize * 64, 72, 72);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.width = int(bitmap.width);
    g.rows = int(bitmap.rows);
    g.advance = float((face->glyph->metrics.horiAdvance + 32) / 64);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage.push_back(bitmap.buffer[y * bitmap.pitch + x]);
    FT_Done_Face(face);
    ::FT_Done_FreeType(library);
    return g;
}

// The coverage of a text's glyphs on a y-down grid: pen from (0, 0), each glyph's top at ascent - top.
struct Coverage
{
    std::vector<int> values; // -1: no glyph texel there
    int width, height;
    Coverage(const std::u16string& text, int w, int h) : values(size_t(w) * size_t(h), -1), width(w), height(h)
    {
        float pen = 0;
        for (char16_t c : text)
        {
            const GlyphImage g = RenderWithFreeType(c);
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                {
                    const int gx = int(pen) + g.left + x, gy = int(kAscent) - g.top + y;
                    if (gx >= 0 && gx < w && gy >= 0 && gy < h)
                        values[size_t(gy) * size_t(w) + size_t(gx)] = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
                }
            pen += g.advance;
        }
    }
    int At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? -1 : values[size_t(y) * size_t(width) + size_t(x)]; }
};

class TextDrawGLES : public GlesDrawTest
{
protected:
    TextDrawGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));

        std::ifstream file(FontPath(), std::ios::binary);
        m_Font = Make<Font>();
        m_Font->m_ConvertCase = Font::kDynamicConvertCase;
        m_Font->m_FontSize = kFontSize;
        m_Font->m_FontNames = {"Liberation Sans"};
        m_Font->m_FontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        m_Font->m_CharacterPadding = 0;
        m_Font->m_Ascent = kAscent;
        m_Font->m_LineSpacing = 28;
        m_Font->m_PixelScale = 1.0f;
        m_Font->m_Texture.SetInstanceID(Make<Texture2D>()->GetInstanceID());
        m_Font->AwakeAfterLoad(0);

        m_Material = LoadMaterial("Unlit-TransparentColored.shader");
        ASSERT_NE(m_Material, nullptr);
        // The GUI textures' shared material, from the built-in shader's text.
        m_GUITextureMaterial = LoadMaterial("Internal-GUITexture.shader");
        ASSERT_NE(m_GUITextureMaterial, nullptr);
        SetGUITextureMaterial(m_GUITextureMaterial);
    }

    Material* LoadMaterial(const char* file)
    {
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(text)) << file;
        return Material::CreateMaterial(shader, 0);
    }

    void ReleaseDrawObjects() override
    {
        CachedTextMesh::Flush();
        ClearGUIElementRegistry();
        SetGUITextureMaterial(nullptr);
        // The owners of meshes and materials first: they delete what they own.
        for (int classID : {TextMesh::kClassID, GUITexture::kClassID})
        {
            std::vector<Object*> owners;
            FindObjectsOfType(classID, &owners, false);
            for (Object* owner : owners)
                DeleteObject(owner);
        }
        Shader::ResetProcessState();
        RendererScene::Destroy();
        InstallCameraServices(nullptr);
        DestroyAllObjects();
        RenderManager::Destroy();
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    template <class T>
    T* Make()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }

    GameObject* MakeObject(const Vector3f& position)
    {
        auto* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetLocalPosition(position);
        return go;
    }
    template <class T>
    T* Add(GameObject& go)
    {
        std::string error;
        return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
    }

    // The material shows the font's texture.
    void UseFontTexture()
    {
        m_Material->SetTexture(InternShaderPropertyName("_MainTex"), static_cast<Texture*>(m_Font->m_Texture.Get()));
    }

    // A 4 x 4 point-sampled texture: `frame` on the outer texels, `centre` on the inner four.
    Texture2D* SolidTexture(const DrawnPixel& frame, const DrawnPixel& centre)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* data = texture->GetRawImageData();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const DrawnPixel& c = x == 0 || x == 3 || y == 0 || y == 3 ? frame : centre;
                for (int k = 0; k < 4; ++k)
                    data[(y * 4 + x) * 4 + k] = uint8_t(c[size_t(k)]);
            }
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->Apply(false, false);
        return texture;
    }

    void ClearWhite()
    {
        const float white[4] = {1, 1, 1, 1};
        m_Device->Clear(kGfxClearAll, white, 1.0f, 0);
    }

    // Fully covered texels are dark, uncovered pixels white; the glyph's whole image lies in the target.
    // (originX, originY): the pixel (from the bottom left) of the layout's top-left corner.
    void ExpectGlyphsAt(const Coverage& coverage, int originX, int originY)
    {
        const std::vector<DrawnPixel> pixels = ReadTarget();
        int dark = 0, wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const int c = coverage.At(x - originX, originY - 1 - y);
                const int red = pixels[size_t(y) * kSize + size_t(x)][0];
                const bool bad = (c >= 250 && red > 40) || (c <= 0 && red < 250);
                if (c >= 250)
                    ++dark;
                if (bad && wrong++ < 4)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") red " << red << " coverage " << c;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(dark, 20) << "the text has fully covered texels";
    }

    Font* m_Font = nullptr;
    Material* m_Material = nullptr;
    Material* m_GUITextureMaterial = nullptr;
};
} // namespace

// The text mesh's own mesh, y up in units of pixel scale 1 from the anchor at the origin, drawn as it is
// under a projection that puts the origin at pixel (8, 56).
TEST_P(TextDrawGLES, ATextMeshsMeshShowsTheGlyphsWhereTheLayoutPutThem)
{
    TextMesh* textMesh = Make<TextMesh>();
    textMesh->m_Font = PPtr<Font>(m_Font);
    textMesh->SetText("Hk");
    Mesh* mesh = textMesh->GetMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->GetVertexCount(), 0u);
    UseFontTexture();

    ClearWhite();
    LoadPixelMatrix(Rectf(-8, -56, kSize, kSize), *m_Device, true, false);
    const std::vector<Vector3f> positions = mesh->GetVertices();
    const std::vector<ColorRGBA32> colors = mesh->GetColors();
    const std::vector<Vector2f> uvs = mesh->GetUv(0);
    std::vector<uint16_t> indices;
    for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
    {
        const std::vector<uint16_t> part = mesh->GetSubMeshIndices(s);
        indices.insert(indices.end(), part.begin(), part.end());
    }
    ASSERT_FALSE(indices.empty());
    const VertexChannelBindings* bindings = m_Material->SetPass(0);
    ASSERT_NE(bindings, nullptr);
    DynamicVBO& vbo = m_Device->GetDynamicVBO();
    void* vertexMemory = nullptr;
    uint16_t* indexMemory = nullptr;
    ASSERT_TRUE(vbo.AcquireChunk(1 | 4 | 8, uint32_t(positions.size()), uint32_t(indices.size()), 0, &vertexMemory,
                                 &indexMemory));
    auto* out = static_cast<uint8_t*>(vertexMemory);
    for (size_t k = 0; k < positions.size(); ++k, out += 24)
    {
        std::memcpy(out, &positions[k], 12);
        std::memcpy(out + 12, &colors[k], 4);
        std::memcpy(out + 16, &uvs[k], 8);
    }
    std::memcpy(indexMemory, indices.data(), indices.size() * 2);
    vbo.ReleaseChunk(uint32_t(positions.size()), uint32_t(indices.size()));
    vbo.DrawChunk(*bindings);

    ExpectGlyphsAt(Coverage(u"Hk", kSize, kSize), 8, 56);
}

// A pixel-correct GUI text at viewport (0.25, 0.75) of a 64-pixel camera: its top-left corner lands on pixel
// (16, 48); the GUI layer of the camera draws it, and its screen rectangle is the text block there.
TEST_P(TextDrawGLES, AGUITextIsDrawnByItsCamerasGUILayerOnWholePixels)
{
    GameObject* cameraObject = MakeObject(Vector3f(0, 0, -10));
    Add<Camera>(*cameraObject);
    GUILayer* layer = Add<GUILayer>(*cameraObject);
    ASSERT_NE(layer, nullptr);
    GameObject* textObject = MakeObject(Vector3f(0.25f + 0.3f / kSize, 0.75f - 0.2f / kSize, 0));
    GUIText* text = Add<GUIText>(*textObject);
    ASSERT_NE(text, nullptr);
    text->m_Text = "Hk";
    text->SetFont(m_Font);
    text->SetMaterial(m_Material);
    UseFontTexture();

    ClearWhite();
    layer->Render(Rectf(0, 0, kSize, kSize));
    ExpectGlyphsAt(Coverage(u"Hk", kSize, kSize), 16, 48);

    // The rectangle: the block's width and height below the snapped corner.
    const Rectf rect = text->GetScreenRect(Rectf(0, 0, kSize, kSize));
    const float width = RenderWithFreeType(u'H').advance + RenderWithFreeType(u'k').advance;
    EXPECT_FLOAT_EQ(rect.x, 16.0f);
    EXPECT_FLOAT_EQ(rect.y + rect.height, 48.0f);
    EXPECT_NEAR(rect.width, width, 1.0f);
    EXPECT_GT(rect.height, 0.0f);
    EXPECT_EQ(layer->HitTest(Vector3f(17, 47, 0)), text);
    EXPECT_EQ(layer->HitTest(Vector3f(15, 47, 0)), nullptr);
}

// A GUI text without a material of its own draws with its font's: the built-in font shader, which takes the
// text's colour (black here) and the glyphs' coverage from the font texture as alpha.
TEST_P(TextDrawGLES, AGUITextWithoutAMaterialDrawsWithItsFontsMaterial)
{
    GameObject* cameraObject = MakeObject(Vector3f(0, 0, -10));
    Add<Camera>(*cameraObject);
    GUILayer* layer = Add<GUILayer>(*cameraObject);
    GameObject* textObject = MakeObject(Vector3f(0.25f + 0.3f / kSize, 0.75f - 0.2f / kSize, 0));
    GUIText* text = Add<GUIText>(*textObject);
    ASSERT_NE(text, nullptr);
    text->m_Text = "Hk";
    text->m_Color = ColorRGBA32(0, 0, 0, 255);
    text->SetFont(m_Font);
    Material* fontMaterial = LoadMaterial("Font.shader");
    ASSERT_NE(fontMaterial, nullptr);
    fontMaterial->SetTexture(InternShaderPropertyName("_MainTex"), static_cast<Texture*>(m_Font->m_Texture.Get()));
    m_Font->m_DefaultMaterial = PPtr<Object>(fontMaterial);

    ClearWhite();
    layer->Render(Rectf(0, 0, kSize, kSize));
    ExpectGlyphsAt(Coverage(u"Hk", kSize, kSize), 16, 48);
    m_Font->m_DefaultMaterial = PPtr<Object>();
}

// Two GUI textures over a 64-pixel camera, the second made drawn first: the larger Transform z is drawn
// last, on top. Red spans pixels 16..48, green 24..56 (position +- scale / 2 of the camera's size). The
// default tint, mid-grey at half opacity, draws the textures as they are.
TEST_P(TextDrawGLES, GUITexturesAreDrawnInTransformZOrder)
{
    GameObject* cameraObject = MakeObject(Vector3f(0, 0, -10));
    Add<Camera>(*cameraObject);
    GUILayer* layer = Add<GUILayer>(*cameraObject);
    const auto element = [&](const Vector3f& position, const DrawnPixel& colour)
    {
        GameObject* go = MakeObject(position);
        go->GetTransform().SetLocalScale(Vector3f(0.5f, 0.5f, 1));
        GUITexture* texture = Add<GUITexture>(*go);
        texture->SetTexture(SolidTexture(colour, colour));
        return texture;
    };
    const DrawnPixel red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, white = {255, 255, 255, 255};
    element(Vector3f(0.625f, 0.625f, 2), green);
    element(Vector3f(0.5f, 0.5f, 1), red);

    ClearWhite();
    layer->Render(Rectf(0, 0, kSize, kSize));
    const auto inside = [](int x, int y, int low, int high) { return x >= low && x < high && y >= low && y < high; };
    ExpectTarget([&](int x, int y) { return inside(x, y, 24, 56) ? green : inside(x, y, 16, 48) ? red : white; });
}

// A 4 x 4 texture with a one-texel blue frame around yellow, drawn with borders of 1 pixel over 32 pixels:
// the corner and edge cells keep their 1-pixel size, the centre stretches the yellow texels.
TEST_P(TextDrawGLES, GUITextureBordersKeepTheirPixelSize)
{
    GameObject* cameraObject = MakeObject(Vector3f(0, 0, -10));
    Add<Camera>(*cameraObject);
    GUILayer* layer = Add<GUILayer>(*cameraObject);
    GameObject* go = MakeObject(Vector3f(0.5f, 0.5f, 0));
    go->GetTransform().SetLocalScale(Vector3f(0.5f, 0.5f, 1));
    GUITexture* texture = Add<GUITexture>(*go);
    // A quarter grey tint doubled: each channel at half its texel.
    texture->SetColor(ColorRGBAf(0.25f, 0.25f, 0.25f, 0.5f));
    const DrawnPixel blue = {0, 0, 255, 255}, yellow = {255, 255, 0, 255}, white = {255, 255, 255, 255};
    texture->SetTexture(SolidTexture(blue, yellow));
    // Alpha 2 x 0.5 = 1: nothing of the white shows through.
    texture->m_LeftBorder = texture->m_RightBorder = texture->m_TopBorder = texture->m_BottomBorder = 1;

    ClearWhite();
    layer->Render(Rectf(0, 0, kSize, kSize));
    ExpectTarget(
        [&](int x, int y)
        {
            if (x < 16 || x >= 48 || y < 16 || y >= 48)
                return white;
            return x == 16 || x == 47 || y == 16 || y == 47 ? DrawnPixel{0, 0, 128, 255} : DrawnPixel{128, 128, 0, 255};
        });
}

// In the frame: the camera's own render (its clear to black, the render loop of an empty scene) and then,
// after it, the GUI layer of its game object; a GUI texture's pixels survive the camera's clear.
TEST_P(TextDrawGLES, ACamerasRenderDrawsItsGUILayerAfterTheCamera)
{
    RendererScene::Destroy();
    RendererScene::Create();
    InstallSceneRenderingServices();
    GameObject* cameraObject = MakeObject(Vector3f(0, 0, -10));
    auto* camera = Add<Camera>(*cameraObject);
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    Add<GUILayer>(*cameraObject);
    GameObject* go = MakeObject(Vector3f(0.25f, 0.75f, 0));
    go->GetTransform().SetLocalScale(Vector3f(0.25f, 0.25f, 1));
    const DrawnPixel red = {255, 0, 0, 255}, black = {0, 0, 0, 255};
    Add<GUITexture>(*go)->SetTexture(SolidTexture(red, red));

    ClearWhite();
    RenderOffscreenCameras();
    RenderCameras();
    // x 8..24, y 40..56 of the 64-pixel window.
    ExpectTarget([&](int x, int y) { return x >= 8 && x < 24 && y >= 40 && y < 56 ? red : black; });
}

INSTANTIATE_TEST_SUITE_P(ES, TextDrawGLES, ::testing::Values(2, 3));
