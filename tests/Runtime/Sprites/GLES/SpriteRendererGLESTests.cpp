// Sprite renderers drawn by the OpenGL ES device into an off-screen target: in scenes seen by an orthographic
// camera (through the forward loop and the batch queue) and queued directly. Every expected pixel comes from
// the pictures the tests paint and the places they put the sprites: the camera maps one texel of a sprite to
// one pixel, so a sprite shows its texture's opaque texels, tinted, over the background. Draw counts are the
// device's.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteOutline.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/SceneRenderingServices.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

namespace
{
using Rgba = DrawnPixel;
constexpr int kSize = 16;
// The camera shows world [-1, 1] over 16 pixels: 8 pixels per unit.
constexpr float kPixelsPerUnit = 8.0f;
const Rgba kBackground = {64, 64, 64, 255};

std::string ReadShaderText(const char* file)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
    return text;
}

// A texel times a tint given in bytes (the vertex colour), as the blend of an opaque texel writes it.
Rgba Tinted(const Rgba& texel, const Rgba& tint)
{
    Rgba out;
    for (int c = 0; c < 3; ++c)
        out[c] = int(std::lround(texel[c] * tint[c] / 255.0));
    out[3] = 255;
    return out;
}

class SpriteRendererGLES : public GlesDrawTest
{
protected:
    SpriteRendererGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        RenderManager::Destroy();
        RenderManager::Create();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        RendererScene::Destroy();
        RendererScene::Create();
        InstallSceneRenderingServices();
        Shader* shader = Make<Shader>();
        ASSERT_TRUE(shader->SetScript(ReadShaderText("Sprites-Default.shader")));
        m_Material = Material::CreateMaterial(shader, 0);
    }

    void ReleaseDrawObjects() override
    {
        RenderTexture::SetActive(nullptr);
        RendererScene::Destroy();
        RenderManager::Destroy();
        InstallCameraServices(nullptr);
        Shader::ResetProcessState();
        DestroyAllObjects();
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

    // A point-filtered RGBA32 texture painted texel by texel, bottom row first.
    Texture2D* MakeTexture(int width, int height, const std::function<Rgba(int x, int y)>& paint)
    {
        auto* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* bytes = texture->GetRawImageData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Rgba c = paint(x, y);
                for (int k = 0; k < 4; ++k)
                    bytes[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(k)] = uint8_t(c[size_t(k)]);
            }
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->ApplySettings();
        texture->Apply(false, false);
        return texture;
    }

    // The sprite's own fields as the loader leaves them, then its load completion (uv from the transform).
    Sprite* FinishSprite(Sprite* sprite, Texture2D* texture, const Rectf& rect, float pixelsPerUnit,
                         const Vector4f& uvTransform)
    {
        sprite->m_Rect = rect;
        sprite->m_PixelsToUnits = pixelsPerUnit;
        sprite->m_RD.texture = PPtr<Texture2D>(texture);
        sprite->m_RD.textureRect = rect;
        sprite->m_RD.settingsRaw = kSpriteSettingUVsFromTransform;
        sprite->m_RD.uvTransform = uvTransform;
        sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return sprite;
    }

    // A rectangle of the texture as two triangles about its centre (the pivot), repeated `repeats` times.
    Sprite* MakeQuadSprite(Texture2D* texture, const Rectf& rect, float pixelsPerUnit, int repeats = 1)
    {
        Sprite* sprite = Make<Sprite>();
        const float hx = rect.width * 0.5f / pixelsPerUnit, hy = rect.height * 0.5f / pixelsPerUnit;
        sprite->m_RD.vertices = {SpriteVertex{Vector3f(-hx, -hy, 0), Vector2f()},
                                 SpriteVertex{Vector3f(-hx, hy, 0), Vector2f()},
                                 SpriteVertex{Vector3f(hx, hy, 0), Vector2f()},
                                 SpriteVertex{Vector3f(hx, -hy, 0), Vector2f()}};
        for (int i = 0; i < repeats; ++i)
            sprite->m_RD.indices.insert(sprite->m_RD.indices.end(), {0, 1, 2, 0, 2, 3});
        const Vector4f toPixels(pixelsPerUnit, rect.x + rect.width * 0.5f, pixelsPerUnit, rect.y + rect.height * 0.5f);
        return FinishSprite(sprite, texture, rect, pixelsPerUnit, toPixels);
    }

    // The whole texture as a sprite whose mesh is built from its opaque pixels.
    Sprite* MakeOutlinedSprite(Texture2D* texture, float detail)
    {
        Sprite* sprite = Make<Sprite>();
        const Rectf rect(0, 0, float(texture->GetDataWidth()), float(texture->GetDataHeight()));
        Vector4f mapping;
        GenerateSpriteOutline(texture, rect, Vector2f(0, 0), 0, 1, 0, 1, nullptr, kPixelsPerUnit, detail,
                              &sprite->m_RD.vertices, &sprite->m_RD.indices, nullptr, &mapping);
        EXPECT_FALSE(sprite->m_RD.indices.empty());
        return FinishSprite(sprite, texture, rect, kPixelsPerUnit, mapping);
    }

    SpriteRenderer* AddSpriteRenderer(Sprite* sprite, const Vector3f& position,
                                      const ColorRGBAf& color = ColorRGBAf(1, 1, 1, 1))
    {
        GameObject* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        auto* transform =
            static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
        transform->SetPosition(position);
        auto* renderer = static_cast<SpriteRenderer*>(
            AddComponentUnchecked(*go, SpriteRenderer::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(renderer, nullptr) << error;
        renderer->SetSharedMaterial(0, m_Material);
        renderer->SetSprite(PPtr<Sprite>(sprite));
        renderer->SetColor(color);
        return renderer;
    }

    // An orthographic camera of size 1 at the origin looking along +z, clearing to the background.
    void MakeCamera()
    {
        GameObject* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetNear(0.5f);
        camera->SetFar(20.0f);
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBAf(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f));
    }

    // The draws of one frame (joining the queued renderers first).
    int64_t RenderFrame()
    {
        Renderer::ProcessUpdateList();
        const int64_t before = DrawCalls();
        RenderOffscreenCameras();
        RenderCameras();
        return DrawCalls() - before;
    }

    int64_t DrawCalls() const { return m_Device->GetFrameStats().GetCounters().drawCalls; }

    void Clear()
    {
        const float background[4] = {64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1};
        m_Device->Clear(kGfxClearAll, background, 1.0f, 0);
    }

    Material* m_Material = nullptr;
};

// A new sprite renderer: white, no shadows, and after the context reset one slot with the built-in default
// material. Setting the sprite it has changes nothing; another sprite marks the bounds. The local box is the
// sprite's rectangle in units about its pivot (200 x 100 pixels at 100 per unit, the pivot 100 pixels right
// of the centre), whatever the scale the type says non-uniform, and the tint becomes bytes by x 255 + 0.5.
TEST_P(SpriteRendererGLES, DefaultsBoundsAndTheVertexColour)
{
    const bool ownManager = GetPersistentManager() == nullptr;
    if (ownManager)
        CreatePathNamePersistentManager(2);
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    registry.SetResourceFilePath("Library/vorna default resources");
    registry.RegisterResource(10754, "Sprites-Default.mat", "Material");
    registry.SortResources();
    registry.AllowAccess();
    const int32_t defaultID = registry.GetEntries().front().instanceID;
    ASSERT_NE(defaultID, 0);
    Object* defaultMaterial =
        CreateObjectOfClass(Material::kClassID, defaultID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    defaultMaterial->Reset();

    GameObject* go = Make<GameObject>();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    auto* transform = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
    transform->SetLocalScale(Vector3f(2, 2, 2));
    auto* renderer =
        static_cast<SpriteRenderer*>(AddComponentUnchecked(*go, SpriteRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_TRUE(renderer->GetColor() == ColorRGBAf(1, 1, 1, 1));
    EXPECT_FALSE(renderer->GetCastShadows());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), defaultID);
    uint32_t indices = 1, vertices = 1;
    renderer->GetGeometryCounts(indices, vertices);
    EXPECT_TRUE(indices == 0 && vertices == 0) << "no sprite";

    Texture2D* texture = MakeTexture(4, 4, [](int, int) { return Rgba{0, 0, 0, 255}; });
    Sprite* sprite = MakeQuadSprite(texture, Rectf(0, 0, 200, 100), 100.0f);
    sprite->m_Offset = Vector2f(100, 0);
    renderer->SetSprite(PPtr<Sprite>(sprite));
    const TransformInfo& info = renderer->GetTransformInfo();
    renderer->RefreshTransformInfoIfDirty();
    EXPECT_NEAR(info.localAABB.GetCenter().x, -1.0f, 1e-6f);
    EXPECT_NEAR(info.localAABB.GetCenter().y, 0.0f, 1e-6f);
    EXPECT_NEAR(info.localAABB.GetExtent().x, 1.0f, 1e-6f);
    EXPECT_NEAR(info.localAABB.GetExtent().y, 0.5f, 1e-6f);
    EXPECT_NEAR(info.localAABB.GetExtent().z, 0.1f, 1e-6f);
    EXPECT_NEAR(info.worldAABB.GetExtent().x, 2.0f, 1e-5f) << "the box's corners through the scale";
    EXPECT_EQ(info.transformType & 3u, 2u);
    EXPECT_EQ(info.invScale, 1.0f);
    renderer->GetGeometryCounts(indices, vertices);
    EXPECT_TRUE(indices == 6 && vertices == 4);

    renderer->SetSprite(PPtr<Sprite>(sprite));
    EXPECT_FALSE(renderer->IsTransformInfoDirty()) << "the same sprite again";
    renderer->SetSprite(PPtr<Sprite>(MakeQuadSprite(texture, Rectf(0, 0, 4, 4), 100.0f)));
    EXPECT_TRUE(renderer->IsTransformInfoDirty());

    renderer->SetColor(ColorRGBAf(1, 0.5f, 0, 1));
    const ColorRGBA32 colour = renderer->GetVertexColor();
    EXPECT_TRUE(colour.r == 255 && colour.g == 128 && colour.b == 0 && colour.a == 255);

    DestroyBuiltinResourceRegistry();
    if (ownManager)
        CleanupPersistentManager();
}

// Picture kinds the outline tests paint on 16 x 16 texels: opaque where the shape covers the texel centre.
struct Shape
{
    const char* name;
    std::function<bool(float x, float y)> covers; // texel centre in texel units
};

const Shape kShapes[] = {
    {"disc", [](float x, float y) { return (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 6.2f * 6.2f; }},
    {"ring",
     [](float x, float y)
     {
         const float d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
         return d <= 7.0f * 7.0f && d >= 3.5f * 3.5f;
     }},
    {"L shape", [](float x, float y) { return (x > 2 && x < 6 && y > 1 && y < 14) || (x > 2 && x < 14 && y > 1 && y < 5); }},
    {"two holes",
     [](float x, float y)
     {
         const bool inside = x > 1 && x < 15 && y > 3 && y < 13;
         const bool hole1 = x > 3 && x < 7 && y > 6 && y < 10, hole2 = x > 9 && x < 13 && y > 5 && y < 11;
         return inside && !hole1 && !hole2;
     }},
};

// A sprite whose mesh comes from its outline shows every opaque texel of its picture (tinted by the vertex
// colour) and nothing of the transparent ones, at every detail: the mesh covers all the opaque pixels.
TEST_P(SpriteRendererGLES, AnOutlinedSpriteInASceneShowsExactlyItsOpaqueTexelsTinted)
{
    MakeCamera();
    const Rgba colour = {200, 240, 30, 255};
    const Rgba tintBytes = {255, 128, 0, 255}; // (1, 0.5, 0): 0.5 x 255 + 0.5 truncated is 128
    for (const Shape& shape : kShapes)
        for (float detail : {0.0f, 0.5f, 1.0f})
        {
            SCOPED_TRACE(std::string(shape.name) + " at detail " + std::to_string(detail));
            Texture2D* texture = MakeTexture(kSize, kSize,
                                             [&](int x, int y)
                                             {
                                                 return shape.covers(float(x) + 0.5f, float(y) + 0.5f)
                                                            ? colour
                                                            : Rgba{0, 0, 0, 0};
                                             });
            Sprite* sprite = MakeOutlinedSprite(texture, detail);
            SpriteRenderer* renderer = AddSpriteRenderer(sprite, Vector3f(0, 0, 5), ColorRGBAf(1, 0.5f, 0, 1));
            EXPECT_EQ(RenderFrame(), 1);
            ExpectTarget(
                [&](int x, int y)
                {
                    return shape.covers(float(x) + 0.5f, float(y) + 0.5f) ? Tinted(colour, tintBytes) : kBackground;
                },
                2);
            DestroyGameObjectHierarchy(*renderer->GetGameObjectPtr());
        }
}

// Sixteen sprites cut from one atlas of four coloured quadrants, laid out as a 4 x 4 grid of 4-pixel cells,
// are drawn in one draw; a sprite of another texture behind them adds exactly one more.
TEST_P(SpriteRendererGLES, ManySpritesOfOneAtlasAreDrawnInOneBatch)
{
    MakeCamera();
    const Rgba quadrant[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    Texture2D* atlas =
        MakeTexture(16, 16, [&](int x, int y) { return quadrant[(x < 8 ? 0 : 1) + (y < 8 ? 0 : 2)]; });
    Sprite* parts[4];
    for (int q = 0; q < 4; ++q)
        parts[q] = MakeQuadSprite(atlas, Rectf(float(q % 2) * 8, float(q / 2) * 8, 8, 8), 16.0f);
    const auto quadrantOf = [](int i, int j) { return (i + 2 * j + 1) % 4; };
    const Rgba half = {255, 128, 0, 255};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            const bool tinted = i == 3 && j == 0;
            AddSpriteRenderer(parts[quadrantOf(i, j)], Vector3f(0.5f * float(i) - 0.75f, 0.5f * float(j) - 0.75f, 5),
                              tinted ? ColorRGBAf(1, 0.5f, 0, 1) : ColorRGBAf(1, 1, 1, 1));
        }
    const auto expected = [&](int x, int y)
    {
        const int i = x / 4, j = y / 4;
        const Rgba c = quadrant[quadrantOf(i, j)];
        return i == 3 && j == 0 ? Tinted(c, half) : c;
    };
    EXPECT_EQ(RenderFrame(), 1);
    ExpectTarget(expected, 2);

    Texture2D* other = MakeTexture(4, 4, [](int, int) { return Rgba{255, 0, 255, 255}; });
    AddSpriteRenderer(MakeQuadSprite(other, Rectf(0, 0, 4, 4), 2.0f), Vector3f(0, 0, 10));
    EXPECT_EQ(RenderFrame(), 2);
    ExpectTarget(expected, 2);
}

// The batch queue on its own: one queued sprite is drawn directly; runs are cut into draws of at most 2048
// indices, a sprite larger than that alone. Each sprite repeats its quad to reach its index count.
TEST_P(SpriteRendererGLES, TheBatchQueueCutsSpriteRunsAt2048Indices)
{
    Texture2D* texture = MakeTexture(4, 4, [](int x, int y) { return Rgba{x * 60, y * 60, 120, 255}; });
    const VertexChannelBindings* pass = m_Material->SetPass(0);
    ASSERT_NE(pass, nullptr);
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetViewMatrix(identity.GetPtr());
    m_Device->SetProjectionMatrix(identity.GetPtr());

    struct Case
    {
        std::vector<int> indexCounts;
        int64_t draws;
    };
    // 1002 + 1002 fit one draw (2004), 102 more would not; 3000 is drawn alone, the rest after it.
    const Case cases[] = {{{6}, 1}, {{1002, 1002, 102}, 2}, {{3000, 102, 102}, 2}, {{102, 3000}, 2}, {{6, 6, 6, 6}, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.indexCounts));
        std::vector<SpriteRenderer*> renderers;
        // Sprites of 4 x 4 texels at 16 pixels per unit (clip space): 4 pixels, side by side on row 1.
        for (size_t k = 0; k < c.indexCounts.size(); ++k)
            renderers.push_back(AddSpriteRenderer(MakeQuadSprite(texture, Rectf(0, 0, 4, 4), 8.0f,
                                                                 c.indexCounts[k] / 6),
                                                  Vector3f(-0.75f + 0.5f * float(k), -0.25f, 0)));
        Clear();
        ASSERT_NE(m_Material->SetPass(0), nullptr);
        BatchRenderer batch;
        const int64_t before = DrawCalls();
        for (SpriteRenderer* renderer : renderers)
        {
            renderer->RefreshTransformInfoIfDirty();
            const TransformInfo& info = renderer->GetTransformInfo();
            EXPECT_EQ(info.transformType & 3u, 2u) << "a sprite is always drawn as non-uniformly scaled";
            batch.Add(renderer, 0, pass, info.worldMatrix, info.transformType);
        }
        batch.Flush();
        EXPECT_EQ(DrawCalls() - before, c.draws);
        ExpectTarget(
            [&](int x, int y)
            {
                const int k = x / 4;
                if (y < 4 || y >= 8 || size_t(k) >= c.indexCounts.size())
                    return kBackground;
                return Rgba{(x % 4) * 60, (y - 4) * 60, 120, 255};
            },
            2);
        for (SpriteRenderer* renderer : renderers)
            DestroyGameObjectHierarchy(*renderer->GetGameObjectPtr());
    }
}

// A material of one of the content's shaders (the shader folder's file), with `_Color` set when given.
Material* ShaderMaterial(const char* file, const ColorRGBAf* color = nullptr)
{
    auto* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    shader->Reset();
    EXPECT_TRUE(shader->SetScript(ReadShaderText(file))) << file;
    Material* material = Material::CreateMaterial(shader, 0);
    if (color != nullptr)
        material->SetColor(InternShaderPropertyName("_Color"), *color);
    return material;
}

// "Sprites/Flat" draws a sprite as "Sprites/Default" draws it over a plain white picture, pixel for pixel: the
// tint, opaque; and it reads no texel, so over a checker the square is still the tint alone.
TEST_P(SpriteRendererGLES, TheFlatShaderDrawsAWhiteSpriteAsTheDefaultShaderDidAndReadsNoTexel)
{
    MakeCamera();
    const Rgba tint = {51, 153, 204, 255};
    const ColorRGBAf tintColor(51 / 255.0f, 153 / 255.0f, 204 / 255.0f, 1.0f);
    Texture2D* white = MakeTexture(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; });
    Texture2D* checker = MakeTexture(4, 4, [](int x, int y) { return ((x + y) & 1) ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
    // One unit square about the origin: pixels 4 to 11 either way.
    auto expected = [&](int x, int y) { return x >= 4 && x < 12 && y >= 4 && y < 12 ? tint : kBackground; };
    SpriteRenderer* renderer = AddSpriteRenderer(MakeQuadSprite(white, Rectf(0, 0, 4, 4), 4.0f), Vector3f(0, 0, 5), tintColor);
    EXPECT_EQ(RenderFrame(), 1);
    const std::vector<Rgba> textured = ReadTarget();
    ExpectDrawnPixels(textured, kSize, kSize, expected, 0);
    renderer->SetSharedMaterial(0, ShaderMaterial("Sprites-Flat.shader"));
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(ReadTarget(), textured);
    renderer->SetSprite(PPtr<Sprite>(MakeQuadSprite(checker, Rectf(0, 0, 4, 4), 4.0f)));
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(ReadTarget(), textured);
}

// "Sprites/Untinted" blends a sprite's picture over what is drawn as "Sprites/Default" blends it drawn white,
// pixel for pixel: a half-transparent picture over the background gives the blend of its texel by its alpha, a
// picture of four colours and alphas filtered across its texels the default shader's very bytes; and it reads
// neither colour, so a renderer's tint and a material's _Color leave its pixels as they were.
TEST_P(SpriteRendererGLES, TheUntintedShaderBlendsAWhiteSpriteAsTheDefaultShaderDidAndReadsNoColour)
{
    MakeCamera();
    const Rgba texel = {200, 100, 30, 128};
    Texture2D* plain = MakeTexture(4, 4, [&](int, int) { return texel; });
    SpriteRenderer* renderer = AddSpriteRenderer(MakeQuadSprite(plain, Rectf(0, 0, 4, 4), 4.0f), Vector3f(0, 0, 5));
    auto expected = [&](int x, int y) {
        if (x < 4 || x >= 12 || y < 4 || y >= 12)
            return kBackground;
        Rgba mixed;
        for (int c = 0; c < 3; ++c)
            mixed[c] = int(std::lround((texel[c] * texel[3] + kBackground[c] * (255 - texel[3])) / 255.0));
        mixed[3] = int(std::lround((texel[3] * texel[3] + 255 * (255 - texel[3])) / 255.0));
        return mixed;
    };
    const ColorRGBAf tint(0.2f, 0.6f, 0.8f, 0.5f);
    Material* untinted = ShaderMaterial("Sprites-Untinted.shader", &tint);
    EXPECT_EQ(RenderFrame(), 1);
    const std::vector<Rgba> blended = ReadTarget();
    ExpectDrawnPixels(blended, kSize, kSize, expected, 1);
    renderer->SetSharedMaterial(0, untinted);
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(ReadTarget(), blended);

    Texture2D* quarters = MakeTexture(4, 4, [](int x, int y) {
        const Rgba colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 160}, {0, 0, 255, 90}, {250, 250, 250, 20}};
        return colours[(x / 2) + 2 * (y / 2)];
    });
    renderer->SetSharedMaterial(0, m_Material);
    renderer->SetSprite(PPtr<Sprite>(MakeQuadSprite(quarters, Rectf(0, 0, 4, 4), 4.0f)));
    EXPECT_EQ(RenderFrame(), 1);
    const std::vector<Rgba> filtered = ReadTarget();
    EXPECT_NE(filtered, blended);
    renderer->SetSharedMaterial(0, untinted);
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(ReadTarget(), filtered);
    renderer->SetColor(tint);
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(ReadTarget(), filtered);
}

// A one-coloured opaque fill drawn with depth just in front of a blended sprite, over the part of it whose
// texels are that colour, leaves the picture as it was: the fill is drawn first (the geometry queue) and the
// sprite's and the farther sprite's fragments behind it fail the depth test, while the sprite's translucent
// row and the far sprite above it are drawn as before.
TEST_P(SpriteRendererGLES, AnOpaqueFillWithDepthInFrontOfABlendedSpriteLeavesThePictureAsItWas)
{
    MakeCamera();
    const Rgba far = {200, 40, 40, 255}, fill = {40, 160, 60, 255};
    // The far sprite across the screen; in front, a strip of 8 x 8 texels (2 pixels each) whose five bottom
    // rows are the fill colour, the sixth half transparent and the rest clear.
    AddSpriteRenderer(MakeQuadSprite(MakeTexture(4, 4, [&](int, int) { return far; }), Rectf(0, 0, 4, 4), 2.0f), Vector3f(0, 0, 7));
    Texture2D* stripPicture = MakeTexture(8, 8, [&](int, int y) {
        return y < 5 ? fill : y == 5 ? Rgba{fill[0], fill[1], fill[2], 128} : Rgba{0, 0, 0, 0};
    });
    AddSpriteRenderer(MakeQuadSprite(stripPicture, Rectf(0, 0, 8, 8), 4.0f), Vector3f(0, 0, 5));
    auto expected = [&](int, int y) {
        if (y < 10)
            return fill;
        if (y >= 12)
            return far;
        Rgba mixed;
        for (int c = 0; c < 3; ++c)
            mixed[c] = int(std::lround((fill[c] * 128 + far[c] * 127) / 255.0));
        mixed[3] = int(std::lround((128 * 128 + 255 * 127) / 255.0)); // the target's alpha blends alike
        return mixed;
    };
    EXPECT_EQ(RenderFrame(), 2);
    const std::vector<Rgba> before = ReadTarget();
    ExpectDrawnPixels(before, kSize, kSize, expected, 1);
    // The fill: the white square in an "Unlit/Color" material of the strip's colour, two units by one over
    // the strip's four bottom texel rows (pixels 0 to 7), a hundredth of a unit in front of it.
    const ColorRGBAf fillColor(fill[0] / 255.0f, fill[1] / 255.0f, fill[2] / 255.0f, 1.0f);
    SpriteRenderer* cover = AddSpriteRenderer(MakeQuadSprite(MakeTexture(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; }),
                                                             Rectf(0, 0, 4, 4), 4.0f),
                                              Vector3f(0, -0.5f, 4.99f));
    cover->GetGameObjectPtr()->GetTransform().SetLocalScale(Vector3f(2, 1, 1));
    cover->SetSharedMaterial(0, ShaderMaterial("Unlit-Color.shader", &fillColor));
    EXPECT_EQ(RenderFrame(), 3);
    EXPECT_EQ(ReadTarget(), before);
}

INSTANTIATE_TEST_SUITE_P(GLES, SpriteRendererGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
