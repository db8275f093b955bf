// Scenes of axis-aligned quads seen by orthographic cameras, culled and drawn through the camera passes on
// the OpenGL ES device. Each expected pixel is worked out from the quads alone: the nearest opaque quad that
// covers the pixel centre, transparent quads blended over it farthest first by src * a + dst * (1 - a).
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Camera/OcclusionComponents.h"
#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/RenderLoops/Projector.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "tests/support/LogCapture.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/RenderLoops/DrawingHelpers.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/RenderLoops/ShadowMaps.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Cubemap.h"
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
using Rgbf = std::array<float, 3>;
using Rgba = std::array<int, 4>;
constexpr int kSize = 16;

// A quad in the plane z = depth over [x0, x1] x [y0, y1] in world units, drawn in one colour by its material.
struct QuadLayout
{
    float x0, y0, x1, y1, depth;
};

class QuadRenderer : public BaseRenderer
{
public:
    // An intermediate renderer by its type: the loops take every other type for a scene Renderer (its light
    // probes, its static batch), which this one is not.
    QuadRenderer(const QuadLayout& quad, Material* material, int layer, bool zeroScale)
        : BaseRenderer(kRendererIntermediate), m_Quad(quad), m_Material(material->GetInstanceID()), m_Layer(layer),
          m_ZeroScale(zeroScale)
    {
    }

    // Local corners around the centre; the loop sets the world matrix (a translation to the centre).
    void Render(int, const VertexChannelBindings&) override
    {
        ++draws;
        if (log != nullptr)
            log->push_back(name);
        const float hx = (m_Quad.x1 - m_Quad.x0) * 0.5f, hy = (m_Quad.y1 - m_Quad.y0) * 0.5f;
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(1, 1, 1, 1);
        const float corners[4][2] = {{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}};
        for (const auto& c : corners)
        {
            device.ImmediateTexCoordAll(0.5f, 0.5f, 0);
            device.ImmediateVertex(c[0], c[1], 0.0f);
        }
        device.ImmediateEnd();
    }
    void UpdateTransformInfo() override
    {
        const Vector3f centre((m_Quad.x0 + m_Quad.x1) * 0.5f, (m_Quad.y0 + m_Quad.y1) * 0.5f, m_Quad.depth);
        const Vector3f extents((m_Quad.x1 - m_Quad.x0) * 0.5f, (m_Quad.y1 - m_Quad.y0) * 0.5f, 0.01f);
        m_TransformInfo.worldMatrix.SetTranslate(centre);
        m_TransformInfo.worldAABB = AABB(centre, extents);
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), extents);
        m_TransformInfo.invScale = m_ZeroScale ? INFINITY : 1.0f;
        m_TransformInfo.transformType = 0;
    }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(m_Material); }

    int draws = 0;
    std::vector<std::string>* log = nullptr;
    std::string name;

private:
    QuadLayout m_Quad;
    int32_t m_Material;
    int m_Layer;
    bool m_ZeroScale;
};

std::string ReadShaderText(const char* file)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
    return text;
}

int ToByte(float c) { return int(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f)); }

// World x or y of a pixel centre for an orthographic camera of size 1 over n pixels.
float PixelCentre(int p, int n) { return (float(p) + 0.5f) * 2.0f / float(n) - 1.0f; }

bool Covers(const QuadLayout& q, float x, float y) { return x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1; }

Rgbf Blend(const Rgbf& dst, const Rgbf& src, float alpha)
{
    return {src[0] * alpha + dst[0] * (1 - alpha), src[1] * alpha + dst[1] * (1 - alpha),
            src[2] * alpha + dst[2] * (1 - alpha)};
}

// "ES2", "ES3" (the 2.0 device on both) and "ES3Device3".
std::string GlesParameterName(const ::testing::TestParamInfo<int>& info)
{
    return info.param >= 30 ? std::string("ES3Device3") : "ES" + std::to_string(info.param);
}

struct ColoredQuad;

class RenderLoopSceneTest : public GlesDrawTest
{
protected:
    // Parameters 2 and 3 are the context's version with the OpenGL ES 2.0 device; 30 is a 3.0 context with
    // the OpenGL ES 3.0 device.
    RenderLoopSceneTest() : GlesDrawTest(kSize, GetParam() >= 30 ? 3 : 2) {}
    int ContextVersion() const override { return GetParam() >= 30 ? 3 : GetParam(); }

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
        m_Color = InternShaderPropertyName("_Color");
        m_MainTex = InternShaderPropertyName("_MainTex");
        m_Opaque = LoadShader("Unlit-Color.shader");
        m_Transparent = LoadShader("Unlit-TransparentColored.shader");
        m_White = Make<Texture2D>();
        ASSERT_TRUE(m_White->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* texel = m_White->GetRawImageData();
        texel[0] = texel[1] = texel[2] = texel[3] = 255;
        m_White->Apply(false, false);
    }

    void ReleaseDrawObjects() override
    {
        SetManagerInTable(kQualitySettings, nullptr);
        SetManagerInTable(kRenderSettings, nullptr);
        SetManagerInTable(kLightmapSettings, nullptr);
        RenderTexture::SetActive(nullptr);
        RendererScene::Destroy();
        m_Renderers.clear();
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

    Shader* LoadShader(const char* file)
    {
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(ReadShaderText(file))) << file;
        return shader;
    }

    Material* OpaqueMaterial(const Rgbf& c)
    {
        Material* material = Material::CreateMaterial(m_Opaque, 0);
        material->SetColor(m_Color, ColorRGBAf(c[0], c[1], c[2], 1.0f));
        return material;
    }
    Material* TransparentMaterial(const Rgbf& c, float alpha)
    {
        Material* material = Material::CreateMaterial(m_Transparent, 0);
        material->SetColor(m_Color, ColorRGBAf(c[0], c[1], c[2], alpha));
        material->SetTexture(m_MainTex, m_White);
        return material;
    }

    struct SceneRenderer
    {
        std::unique_ptr<QuadRenderer> renderer;
        SceneHandle handle = kInvalidSceneHandle;
        QuadRenderer* operator->() const { return renderer.get(); }
    };

    QuadRenderer& AddQuad(const QuadLayout& quad, Material* material, int layer = 0, bool zeroScale = false)
    {
        auto renderer = std::make_unique<QuadRenderer>(quad, material, layer, zeroScale);
        renderer->UpdateTransformInfo();
        SceneRenderer entry;
        entry.handle = GetRendererScene().AddRenderer(*renderer);
        entry.renderer = std::move(renderer);
        m_Renderers.push_back(std::make_unique<SceneRenderer>(std::move(entry)));
        return *m_Renderers.back()->renderer;
    }

    // An active game object with a transform at the position.
    GameObject* MakeGameObjectAt(const Vector3f& position, const Quaternionf& rotation = Quaternionf())
    {
        GameObject* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        auto* transform = Add<Transform>(*go);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        return go;
    }

    template <class T>
    T* Add(GameObject& go)
    {
        std::string error;
        return static_cast<T*>(AddComponentUnchecked(go, T::kClassID, nullptr, nullptr, &error));
    }

    // An orthographic camera of size 1 at the origin looking along +z, clearing to the colour.
    Camera* MakeCamera(const Rgbf& background, float depth = 0.0f)
    {
        auto* camera = Add<Camera>(*MakeGameObjectAt(Vector3f(0, 0, 0)));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetNear(0.5f);
        camera->SetFar(20.0f);
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBAf(background[0], background[1], background[2], 1.0f));
        camera->SetDepth(depth);
        return camera;
    }

    void RenderFrame()
    {
        RenderOffscreenCameras();
        RenderCameras();
    }

    // A game object placed at the quad's centre and depth, with a mesh filter naming a mesh of the quad's own
    // size (two triangles, clockwise as the camera sees them) and a mesh renderer with the material.
    MeshRenderer* AddMeshQuad(const QuadLayout& quad, Material* material)
    {
        const float hx = (quad.x1 - quad.x0) * 0.5f, hy = (quad.y1 - quad.y0) * 0.5f;
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>{{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}});
        const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->SetUv(0, uvs, 4);
        // Facing the camera.
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh->SetNormals(normals, 4);
        EXPECT_TRUE(mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles));
        GameObject* go = MakeGameObjectAt(Vector3f((quad.x0 + quad.x1) * 0.5f, (quad.y0 + quad.y1) * 0.5f, quad.depth));
        Add<MeshFilter>(*go)->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* renderer = Add<MeshRenderer>(*go);
        renderer->SetSharedMaterial(0, material);
        return renderer;
    }

    // A light on a game object of its own at the position, its forward axis turned by the rotation.
    Light* AddLight(LightType type, const Vector3f& position, const Quaternionf& rotation, const Rgbf& color,
                    float intensity, float range, float spotAngle = 30.0f)
    {
        auto* light = Add<Light>(*MakeGameObjectAt(position, rotation));
        light->SetType(type);
        light->SetColor(ColorRGBAf(color[0], color[1], color[2], 1.0f));
        light->SetIntensity(intensity);
        light->SetRange(range);
        light->SetSpotAngle(spotAngle);
        return light;
    }

    // The scene's ambient light and the quality level's pixel light count.
    void SetLightingSettings(const Rgbf& ambient, int pixelLights)
    {
        auto* settings = Make<RenderSettings>();
        settings->SetAmbientLight(ColorRGBAf(ambient[0], ambient[1], ambient[2], 1.0f));
        SetManagerInTable(kRenderSettings, settings);
        auto* quality = Make<QualitySettings>();
        QualitySetting level;
        level.pixelLightCount = pixelLights;
        quality->m_QualitySettings = {level};
        quality->m_CurrentQuality = 0;
        SetManagerInTable(kQualitySettings, quality);
    }

    // The default spot cookie: alpha 1 out to half the radius, falling linearly to 0 at the rim (r = 0.5 in
    // texture units), the same cone the forward loop's spot pass works out; bilinear and clamped.
    static void FillSoftCookie(Texture2D& cookie)
    {
        constexpr int size = 128;
        ASSERT_TRUE(cookie.InitTexture(size, size, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* texels = cookie.GetRawImageData();
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i)
            {
                const float du = (float(i) + 0.5f) / size - 0.5f, dv = (float(j) + 0.5f) / size - 0.5f;
                const float rim = 2.0f * std::sqrt(du * du + dv * dv);
                uint8_t* t = texels + (j * size + i) * 4;
                t[0] = t[1] = t[2] = 255;
                t[3] = uint8_t(ToByte(std::clamp((1.0f - rim) * 2.0f, 0.0f, 1.0f)));
            }
        cookie.SetFilterMode(1);
        cookie.SetWrapMode(kTexWrapClamp);
        cookie.Apply(false, false);
    }

    // The scene's spot cookie (the render settings' one) made the soft cone for the spot lights made after it,
    // which take it as their light texture.
    void UseSoftSpotCookie()
    {
        auto* cookie = Make<Texture2D>();
        FillSoftCookie(*cookie);
        GetRenderSettings()->SetSpotCookie(cookie);
    }

    // Joins the renderers queued by their enabling to the scene (the player loop's step before rendering).
    void UpdatePendingRenderers() { Renderer::ProcessUpdateList(); }

    int64_t DrawCalls() const { return m_Device->GetFrameStats().GetCounters().drawCalls; }

    std::vector<Rgba> ReadScreen() { return ReadTarget(); }
    // The quads as mesh renderers (opaque or glass by their alpha) seen by a camera clearing to the background,
    // drawn once; the pixels read back against the picture the expectation works out of the quads alone.
    void DrawAndExpect(const std::vector<ColoredQuad>& quads, const Rgbf& background = {0.25f, 0.25f, 0.25f});

    // Colour channels within two steps (blends round twice).
    static void ExpectPixels(const std::vector<Rgba>& pixels, int width, int height,
                             const std::function<Rgbf(int x, int y)>& expected)
    {
        const auto bytes = [&](int x, int y)
        {
            const Rgbf want = expected(x, y);
            return Rgba{ToByte(want[0]), ToByte(want[1]), ToByte(want[2]), 255};
        };
        ExpectDrawnPixels(pixels, width, height, bytes, 2, 1, 3);
    }

    Shader* m_Opaque = nullptr;
    Shader* m_Transparent = nullptr;
    Texture2D* m_White = nullptr;
    int32_t m_Color = 0;
    int32_t m_MainTex = 0;
    std::vector<std::unique_ptr<SceneRenderer>> m_Renderers;
};

struct ColoredQuad
{
    QuadLayout quad;
    Rgbf color;
    float alpha; // 1: opaque
};

// The picture of quads over a background: the nearest opaque quad at each pixel centre, then the transparent
// quads in front of it blended farthest first.
Rgbf ExpectedColour(const std::vector<ColoredQuad>& quads, const Rgbf& background, int px, int py)
{
    const float x = PixelCentre(px, kSize), y = PixelCentre(py, kSize);
    Rgbf colour = background;
    float nearest = INFINITY;
    for (const ColoredQuad& q : quads)
        if (q.alpha >= 1.0f && Covers(q.quad, x, y) && q.quad.depth < nearest)
        {
            nearest = q.quad.depth;
            colour = q.color;
        }
    std::vector<const ColoredQuad*> transparent;
    for (const ColoredQuad& q : quads)
        if (q.alpha < 1.0f && Covers(q.quad, x, y) && q.quad.depth < nearest)
            transparent.push_back(&q);
    std::sort(transparent.begin(), transparent.end(),
              [](const ColoredQuad* a, const ColoredQuad* b) { return a->quad.depth > b->quad.depth; });
    for (const ColoredQuad* q : transparent)
        colour = Blend(colour, q->color, q->alpha);
    return colour;
}

TEST_P(RenderLoopSceneTest, OpaqueQuadsShowTheNearestAndTransparentOnesBlendFarthestFirst)
{
    // Listed with the transparent quads first and the near ones before the far ones, so that neither the
    // scene order nor the order of the opaque list gives the picture by itself.
    const std::vector<ColoredQuad> quads = {
        {{-1.0f, -1.0f, 0.5f, 0.5f, 4.0f}, {1, 0, 0}, 0.5f},  // transparent red, nearer
        {{-0.5f, -0.5f, 1.0f, 1.0f, 6.0f}, {0, 0, 1}, 0.5f},  // transparent blue, farther
        {{-1.0f, 0.5f, 1.0f, 1.0f, 2.0f}, {0, 1, 0}, 1.0f},   // opaque green in front of everything (top)
        {{-1.0f, -1.0f, 0.0f, 0.0f, 5.0f}, {1, 1, 0}, 1.0f},  // opaque yellow, between the transparent ones
        {{-0.25f, -1.0f, 1.0f, 0.25f, 8.0f}, {1, 1, 1}, 1.0f}, // opaque white behind everything
    };
    for (const ColoredQuad& q : quads)
        AddQuad(q.quad, q.alpha < 1.0f ? TransparentMaterial(q.color, q.alpha) : OpaqueMaterial(q.color));
    MakeCamera({0, 0, 0});
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int y) { return ExpectedColour(quads, {0, 0, 0}, x, y); });
}

// The sphere a directional light's shadow map covers: d = min(far plane, shadow distance), pushed ahead of
// the camera by k d with k = 0.4 (1 - fov / 180), radius (1 - k) d; without shadow projection there is none.
TEST_P(RenderLoopSceneTest, TheShadowSphereSitsAheadOfTheCameraByItsFieldOfView)
{
    auto* quality = Make<QualitySettings>();
    QualitySetting level;
    level.shadowDistance = 150.0f;
    quality->m_QualitySettings = {level};
    quality->m_CurrentQuality = 0;
    SetManagerInTable(kQualitySettings, quality);
    Camera* camera = Add<Camera>(*MakeGameObjectAt(Vector3f(1, 2, 3)));
    struct Case
    {
        float fov, far;
        float offset, aheadZ, radius;
    };
    const Case cases[] = {
        {60.0f, 1000.0f, 0.4f * 2.0f / 3.0f, 40.0f, 110.0f}, // the shadow distance is nearer
        {90.0f, 100.0f, 0.2f, 20.0f, 80.0f},                  // the far plane is nearer
        {1.0f, 50.0f, 0.4f * 179.0f / 180.0f, 19.888889f, 30.111111f},
    };
    for (const Case& c : cases)
    {
        camera->SetOrthographic(false);
        camera->SetFov(c.fov);
        camera->SetFar(c.far);
        EXPECT_NEAR(GetShadowSphereOffset(*camera), c.offset, 1e-6f) << c.fov;
        Vector3f center;
        float radius = 0.0f;
        ASSERT_TRUE(CalculateShadowSphere(*camera, center, radius));
        EXPECT_NEAR(center.x, 1.0f, 1e-4f);
        EXPECT_NEAR(center.y, 2.0f, 1e-4f);
        EXPECT_NEAR(center.z, 3.0f + c.aheadZ, 1e-3f) << c.fov;
        EXPECT_NEAR(radius, c.radius, 1e-3f) << c.fov;
    }
    quality->m_QualitySettings[0].shadowProjection = 0;
    Vector3f center;
    float radius = 0.0f;
    EXPECT_FALSE(CalculateShadowSphere(*camera, center, radius));
}

TEST_P(RenderLoopSceneTest, RenderQueuesAndSortingOrderDecideTheDrawingOrder)
{
    // A transparent red quad in front of an opaque green one. In the background queue (1000) it is drawn
    // before the opaque one, which then covers it: it writes no depth. With its shader's queue it blends over.
    Material* red = TransparentMaterial({1, 0, 0}, 0.5f);
    const QuadLayout front = {-1.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    const QuadLayout back = {-1.0f, -1.0f, 1.0f, 1.0f, 6.0f};
    AddQuad(front, red);
    AddQuad(back, OpaqueMaterial({0, 1, 0}));
    MakeCamera({0, 0, 0});
    red->SetCustomRenderQueue(1000);
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [](int, int) { return Rgbf{0, 1, 0}; });

    red->SetCustomRenderQueue(-1);
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [](int x, int) { return x < 8 ? Blend({0, 1, 0}, {1, 0, 0}, 0.5f) : Rgbf{0, 1, 0}; });

    // Two transparent quads over black: farthest first, unless the nearer one's sorting order is lower.
    Material* blue = TransparentMaterial({0, 0, 1}, 0.5f);
    QuadRenderer& nearBlue = AddQuad({-1.0f, -1.0f, 1.0f, 1.0f, 1.0f}, blue);
    red->SetCustomRenderQueue(3000);
    RenderFrame();
    const Rgbf redOverGreen = Blend({0, 1, 0}, {1, 0, 0}, 0.5f);
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int) { return Blend(x < 8 ? redOverGreen : Rgbf{0, 1, 0}, {0, 0, 1}, 0.5f); });
    nearBlue.SetLayeringData(int32_t(uint32_t(uint16_t(int16_t(-1))) << 16)); // sorting order -1
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int)
                 {
                     const Rgbf blueOverGreen = Blend({0, 1, 0}, {0, 0, 1}, 0.5f);
                     return x < 8 ? Blend(blueOverGreen, {1, 0, 0}, 0.5f) : blueOverGreen;
                 });
}

TEST_P(RenderLoopSceneTest, CullingLeavesOutWhatTheCameraCannotSee)
{
    // Outside the frustum (to the right, and beyond the far plane), on a layer the camera does not see, and
    // with a zero scale: none is drawn.
    QuadRenderer& right = AddQuad({1.5f, -1.0f, 2.5f, 1.0f, 5.0f}, OpaqueMaterial({1, 0, 0}));
    QuadRenderer& far = AddQuad({-1.0f, -1.0f, 1.0f, 1.0f, 30.0f}, OpaqueMaterial({1, 0, 0}));
    QuadRenderer& hiddenLayer = AddQuad({-1.0f, -1.0f, 1.0f, 1.0f, 5.0f}, OpaqueMaterial({1, 0, 0}), 3);
    QuadRenderer& flat = AddQuad({-1.0f, -1.0f, 1.0f, 1.0f, 5.0f}, OpaqueMaterial({1, 0, 0}), 0, true);
    QuadRenderer& seen = AddQuad({-1.0f, -1.0f, 0.0f, 0.0f, 5.0f}, OpaqueMaterial({0, 0, 1}));
    Camera* camera = MakeCamera({0, 0, 0});
    camera->SetCullingMask(~(1u << 3));
    RenderFrame();
    EXPECT_EQ(right.draws + far.draws + hiddenLayer.draws + flat.draws, 0);
    EXPECT_EQ(seen.draws, 1);
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [](int x, int y) { return x < 8 && y < 8 ? Rgbf{0, 0, 1} : Rgbf{0, 0, 0}; });
}

TEST_P(RenderLoopSceneTest, CamerasDrawInDepthOrderIntoTheirViewportsByTheirClearFlags)
{
    // The first camera sees layer 0: a red quad over the right half at depth 5. The second, drawn later by its
    // depth over the left half of the window, sees only layer 1 and clears only depth: its far yellow quad
    // covers its viewport although the first camera drew nearer there. A third camera of the top quarter
    // clears nothing and sees nothing drawable: it leaves the picture.
    AddQuad({0.0f, -1.0f, 1.0f, 1.0f, 5.0f}, OpaqueMaterial({1, 0, 0}));
    AddQuad({-1.0f, -1.0f, 1.0f, 1.0f, 9.0f}, OpaqueMaterial({1, 1, 0}), 1);
    Camera* second = MakeCamera({1, 1, 1}, 1.0f);
    second->SetClearFlags(3);
    second->SetCullingMask(1u << 1);
    second->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    Camera* first = MakeCamera({0, 0, 1}, 0.0f);
    first->SetCullingMask(1u << 0);
    Camera* third = MakeCamera({1, 1, 1}, 2.0f);
    third->SetClearFlags(4);
    third->SetCullingMask(1u << 5);
    third->SetNormalizedViewportRect(Rectf(0.0f, 0.75f, 1.0f, 0.25f));
    RenderFrame();
    // The second camera's viewport is the left half: its orthographic view of height 2 is 1 unit wide there,
    // so the yellow quad, wider than its view, fills it.
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [](int x, int) { return x < 8 ? Rgbf{1, 1, 0} : Rgbf{1, 0, 0}; });
}

TEST_P(RenderLoopSceneTest, ACameraWithATargetTextureDrawsItsSceneIntoTheTexture)
{
    if (!RenderTexture::IsEnabled() || !gGraphicsCaps.supportsRenderTextureFormat[0])
        GTEST_SKIP() << "no render textures";
    RenderTexture* texture = Make<RenderTexture>();
    texture->SetWidth(8);
    texture->SetHeight(8);
    AddQuad({-1.0f, -1.0f, 0.0f, 1.0f, 5.0f}, OpaqueMaterial({0, 1, 0}));
    Camera* offscreen = MakeCamera({1, 0, 1});
    offscreen->SetTargetTexture(texture);
    RenderFrame();
    ASSERT_TRUE(texture->IsCreated());
    // The texture is still the active target after the off-screen pass (no on-screen camera follows).
    RenderTexture::SetActive(texture);
    ApplyRenderTargetsGLES20();
    ExpectPixels(ReadBoundPixels(8, 8), 8, 8, [](int x, int) { return x < 4 ? Rgbf{0, 1, 0} : Rgbf{1, 0, 1}; });
}

// Renderables at a queue are drawn once per camera: before the first object of a higher or equal queue of the
// list being drawn, or at the end of that list's range.
TEST_P(RenderLoopSceneTest, RenderablesAreDrawnBetweenTheQueuesOnce)
{
    struct LoggingRenderable : Renderable
    {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void Render(const CullResults&) override { log->push_back(name); }
    };
    std::vector<std::string> log;
    QuadRenderer& opaque = AddQuad({-1.0f, -1.0f, 0.0f, 1.0f, 5.0f}, OpaqueMaterial({1, 0, 0}));
    opaque.log = &log;
    opaque.name = "opaque 2000";
    QuadRenderer& transparent = AddQuad({0.0f, -1.0f, 1.0f, 1.0f, 5.0f}, TransparentMaterial({0, 0, 1}, 0.5f));
    transparent.log = &log;
    transparent.name = "transparent 3000";
    const int queues[] = {4000, 2450, 1000, 3000, 2000};
    std::vector<std::unique_ptr<LoggingRenderable>> renderables;
    for (int queue : queues)
    {
        renderables.push_back(std::make_unique<LoggingRenderable>());
        renderables.back()->log = &log;
        renderables.back()->name = "renderable " + std::to_string(queue);
        GetRenderManager().AddRenderable(queue, renderables.back().get());
    }
    MakeCamera({0, 0, 0});
    RenderFrame();
    for (auto& renderable : renderables)
        GetRenderManager().RemoveRenderable(renderable.get());
    const std::vector<std::string> expected = {"renderable 1000", "renderable 2000", "opaque 2000",
                                               "renderable 2450", "renderable 3000", "transparent 3000",
                                               "renderable 4000"};
    EXPECT_EQ(log, expected);
}

// Mesh renderers of real game objects drawn through the forward loop: the picture by coverage and blending,
// and the number of device draws by the runs the batch queue may form (consecutive draws with one material
// pass; objects of one material share a run whatever mesh each has).
TEST_P(RenderLoopSceneTest, MeshRenderersDrawTheSceneWithOneDrawPerRunOfOneMaterial)
{
    const Rgbf grey = {0.5f, 0.5f, 0.5f};
    // Four opaque quads of one material in the corners, one of another material in the middle behind them,
    // and two overlapping transparent quads of one material (the nearer listed first).
    const std::vector<ColoredQuad> quads = {
        {{-1.0f, -1.0f, -0.5f, -0.5f, 4.0f}, {1, 0, 0}, 1.0f},
        {{0.5f, -1.0f, 1.0f, -0.5f, 5.0f}, {1, 0, 0}, 1.0f},
        {{-1.0f, 0.5f, -0.5f, 1.0f, 6.0f}, {1, 0, 0}, 1.0f},
        {{0.5f, 0.5f, 1.0f, 1.0f, 7.0f}, {1, 0, 0}, 1.0f},
        {{-0.75f, -0.75f, 0.75f, 0.75f, 9.0f}, {0, 1, 0}, 1.0f},
        {{-0.5f, -0.25f, 0.5f, 0.25f, 2.0f}, {0, 0, 1}, 0.5f},
        {{-0.25f, -0.5f, 0.25f, 0.5f, 3.0f}, {0, 0, 1}, 0.5f},
    };
    Material* red = OpaqueMaterial({1, 0, 0});
    Material* green = OpaqueMaterial({0, 1, 0});
    Material* glass = TransparentMaterial({0, 0, 1}, 0.5f);
    for (const ColoredQuad& q : quads)
        AddMeshQuad(q.quad, q.alpha < 1.0f ? glass : (q.color[0] > 0 ? red : green));
    UpdatePendingRenderers();
    MakeCamera(grey);

    struct Case
    {
        bool dynamicBatching;
        int64_t draws; // red run, green, glass run: 3; one by one: 4 + 1 + 2
    };
    for (const Case& c : {Case{true, 3}, Case{false, 7}})
    {
        SCOPED_TRACE(c.dynamicBatching ? "dynamic batching" : "one by one");
        MeshRenderer::SetDynamicBatching(c.dynamicBatching);
        const int64_t before = DrawCalls();
        RenderFrame();
        EXPECT_EQ(DrawCalls() - before, c.draws);
        ExpectPixels(ReadScreen(), kSize, kSize, [&](int x, int y) { return ExpectedColour(quads, grey, x, y); });
    }
    MeshRenderer::SetDynamicBatching(true);
}

// A UI toolkit's draws: transparent quads, each with a material of its own and a queue of its own (3000, 3001,
// 3002), the farther drawn first. Materials whose values are alike form one run across the queues; a material
// with another colour, or a renderable at a queue between them (drawn between them, in order), splits it. The
// picture is the same whichever way the quads were drawn.
TEST_P(RenderLoopSceneTest, AlikeMaterialsOfSuccessiveQueuesDrawAsOneRunUnlessARenderableOrAValueLiesBetween)
{
    struct CountingRenderable : Renderable
    {
        std::function<int64_t()> draws;
        int64_t drawsBefore = -1;
        void Render(const CullResults&) override { drawsBefore = draws(); }
    };
    const Rgbf grey = {0.5f, 0.5f, 0.5f};
    struct Case
    {
        const char* name;
        Rgbf middle;         // the second quad's colour
        int renderableQueue; // 0: none
        int64_t draws;
        int64_t drawsBeforeRenderable;
    };
    const Case cases[] = {
        {"alike", {0, 0, 1}, 0, 1, -1},
        {"another colour between", {0, 1, 0}, 0, 3, -1},
        {"a renderable between", {0, 0, 1}, 3001, 2, 1},
        {"a renderable past them", {0, 0, 1}, 3500, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<ColoredQuad> quads = {
            {{-1.0f, -1.0f, 0.25f, 0.25f, 7.0f}, {0, 0, 1}, 0.5f},
            {{-0.5f, -0.5f, 0.75f, 0.75f, 6.0f}, c.middle, 0.5f},
            {{-0.25f, -0.25f, 1.0f, 1.0f, 5.0f}, {0, 0, 1}, 0.5f},
        };
        std::vector<MeshRenderer*> renderers;
        for (size_t k = 0; k < quads.size(); ++k)
        {
            Material* material = TransparentMaterial(quads[k].color, quads[k].alpha);
            material->SetCustomRenderQueue(3000 + int(k));
            renderers.push_back(AddMeshQuad(quads[k].quad, material));
        }
        CountingRenderable renderable;
        renderable.draws = [this] { return DrawCalls(); };
        if (c.renderableQueue != 0)
            GetRenderManager().AddRenderable(c.renderableQueue, &renderable);
        UpdatePendingRenderers();
        Camera* camera = MakeCamera(grey);
        const int64_t before = DrawCalls();
        RenderFrame();
        if (c.renderableQueue != 0)
            GetRenderManager().RemoveRenderable(&renderable);
        // The next case draws a scene of its own.
        camera->SetEnabled(false);
        for (MeshRenderer* renderer : renderers)
            renderer->SetEnabled(false);
        EXPECT_EQ(DrawCalls() - before, c.draws);
        EXPECT_EQ(renderable.drawsBefore < 0 ? -1 : renderable.drawsBefore - before, c.drawsBeforeRenderable);
        ExpectPixels(ReadScreen(), kSize, kSize, [&](int x, int y) { return ExpectedColour(quads, grey, x, y); });
    }
}

// Transparent quads test depth without writing it. One lying wholly nearer than every depth written cannot fail
// its test (and may be drawn without it); one behind an opaque quad must stay hidden where that quad covers it,
// also when it is nearer than the farthest written depth but not the nearest. Each scene shows what its quads give.
void RenderLoopSceneTest::DrawAndExpect(const std::vector<ColoredQuad>& quads, const Rgbf& background)
{
    for (const ColoredQuad& q : quads)
        AddMeshQuad(q.quad, q.alpha < 1.0f ? TransparentMaterial(q.color, q.alpha) : OpaqueMaterial(q.color));
    UpdatePendingRenderers();
    MakeCamera(background);
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [&](int x, int y) { return ExpectedColour(quads, background, x, y); });
}

TEST_P(RenderLoopSceneTest, AGlassNearerThanTheWrittenDepthShowsAndOneBehindTheOpaqueQuadStaysHidden)
{
    DrawAndExpect({
        {{-0.5f, -0.5f, 0.5f, 0.5f, 8.0f}, {1, 0, 0}, 1.0f},     // opaque red, far
        {{-1.0f, -1.0f, 0.25f, 0.25f, 3.0f}, {0, 0, 1}, 0.5f},  // blue glass, wholly nearer
        {{-0.25f, -0.25f, 1.0f, 1.0f, 9.0f}, {0, 1, 0}, 0.75f}, // green glass behind red
    });
}

TEST_P(RenderLoopSceneTest, AGlassBetweenTwoOpaqueQuadsStaysHiddenBehindTheNearerOne)
{
    DrawAndExpect({
        {{-1.0f, -1.0f, 1.0f, 1.0f, 9.0f}, {1, 1, 0}, 1.0f},     // opaque yellow, the view
        {{-0.25f, -0.25f, 0.75f, 0.75f, 2.0f}, {1, 0, 0}, 1.0f}, // opaque red, near
        {{-0.75f, -0.75f, 0.5f, 0.5f, 4.0f}, {0, 0, 1}, 0.5f},   // blue glass between
    });
}

// A textured mesh: each pixel shows the texel its centre falls on (a 2 x 2 picture, point-filtered, over a
// quad covering the view's left half).
TEST_P(RenderLoopSceneTest, ATexturedMeshRendererShowsItsTexelsWhereItsUVsPutThem)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0u, 1, 0));
    const uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::memcpy(texture->GetRawImageData(), texels, sizeof(texels));
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->ApplySettings();
    texture->Apply(false, false);
    Material* material = Material::CreateMaterial(LoadShader("Unlit-Texture.shader"), 0);
    material->SetTexture(m_MainTex, texture);
    AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, 5.0f}, material);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0});
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int y)
                 {
                     if (x >= kSize / 2)
                         return Rgbf{0, 0, 0};
                     // u over the quad's 8 pixels, v over 16: texel (u < 0.5 ? 0 : 1, v < 0.5 ? 0 : 1).
                     const int tx = x < kSize / 4 ? 0 : 1, ty = y < kSize / 2 ? 0 : 1;
                     const uint8_t* t = texels[ty * 2 + tx];
                     return Rgbf{t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f};
                 });
}

// A clear of part of the target: the ES devices report no target size, so the clear is the built-in clear
// shader's quad, drawn with the pass of the flags over the viewport alone; the rest keeps its colour.
TEST_P(RenderLoopSceneTest, ClearWithFallbackClearsOnlyTheViewportWithTheClearShadersQuad)
{
    const bool ownManager = GetPersistentManager() == nullptr;
    if (ownManager)
        CreatePathNamePersistentManager(2);
    BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
    registry.SetResourceFilePath("Library/vorna default resources");
    registry.RegisterResource(68, "Internal-Clear.shader", "Shader");
    registry.SortResources();
    registry.AllowAccess();
    const BuiltinResourceEntry& entry = registry.GetEntries().front();
    ASSERT_NE(entry.instanceID, 0);
    auto* shader = static_cast<Shader*>(
        CreateObjectOfClass(Shader::kClassID, entry.instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    shader->Reset();
    ASSERT_TRUE(shader->SetScript(ReadShaderText("Internal-Clear.shader")));

    const float blue[4] = {0, 0, 1, 1};
    m_Device->Clear(kGfxClearAll, blue, 1.0f, 0);
    m_Device->SetViewport(4, 2, 8, 10);
    ClearWithFallback(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1, 0.5f, 0, 1), 1.0f, 0);
    m_Device->SetViewport(0, 0, kSize, kSize);
    ExpectPixels(ReadScreen(), kSize, kSize, [](int x, int y)
                 { return x >= 4 && x < 12 && y >= 2 && y < 12 ? Rgbf{1, 0.5f, 0} : Rgbf{0, 0, 1}; });

    DeleteObject(shader);
    DestroyBuiltinResourceRegistry();
    if (ownManager)
        CleanupPersistentManager();
}

// ---- Lit objects ----

// The attenuation curve of positional lights over the squared distance in units of the range, as documented
// for the lights: 1 / (1 + 25 x), then fading linearly to zero between x = 0.64 and x = 1.
float RangeAttenuation(float x)
{
    if (x > 1.0f)
        return 0.0f;
    const float a = 1.0f / (1.0f + 25.0f * x);
    return x < 0.64f ? a : a * (1.0f - (x - 0.64f) / 0.36f);
}

Rgbf Scaled(const Rgbf& c, float k) { return {c[0] * k, c[1] * k, c[2] * k}; }
Rgbf Sum(const Rgbf& a, const Rgbf& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Rgbf Times(const Rgbf& a, const Rgbf& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2]}; }

// A rotation by the angle (degrees) about the x axis: it turns the forward axis (0, 0, 1) to
// (0, -sin a, cos a).
Quaternionf AboutX(float degrees)
{
    const float h = degrees * float(M_PI) / 360.0f;
    return Quaternionf(std::sin(h), 0.0f, 0.0f, std::cos(h));
}

constexpr float kPlaneDepth = 5.0f;

// The light a positional light adds at a point of the plane z = kPlaneDepth facing the camera (normal -z):
// twice its colour times intensity, times the cosine of the angle at the plane, times the range attenuation.
Rgbf PointLightAt(const Vector3f& light, const Rgbf& color, float intensity, float range, float x, float y)
{
    const float dx = light.x - x, dy = light.y - y, dz = light.z - kPlaneDepth;
    const float d2 = dx * dx + dy * dy + dz * dz;
    const float cosine = std::max(-dz / std::sqrt(d2), 0.0f);
    return Scaled(color, 2.0f * intensity * cosine * RangeAttenuation(d2 / (range * range)));
}

// Directional, point and spot lights on a plane drawn with "Diffuse": the base pass shows the albedo times the
// ambient plus the directional light's cosine term, each further light adds its own pass. A quarter of the
// pixels is compared, within three steps (the shaders compute in reduced precision).
TEST_P(RenderLoopSceneTest, DirectionalPointAndSpotLightsAddUpOnALitPlane)
{
    const Rgbf ambient = {0.1f, 0.15f, 0.2f};
    SetLightingSettings(ambient, 4);
    Shader* diffuse = LoadShader("Normal-Diffuse.shader");
    Material* material = Material::CreateMaterial(diffuse, 0);
    const Rgbf albedo = {0.8f, 0.7f, 0.6f};
    material->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
    material->SetTexture(m_MainTex, m_White);
    AddMeshQuad({-1.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material);
    UpdatePendingRenderers();

    // Directional: turned 60 degrees from the view axis, so the cosine at the plane is 0.5.
    const Rgbf sun = {1.0f, 0.9f, 0.5f};
    AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(60.0f), sun, 0.4f, 10.0f);
    // Point: in front of the plane's lower left, reaching part of it.
    const Vector3f lamp = {-0.4f, -0.3f, 3.6f};
    const Rgbf lampColor = {0.2f, 0.6f, 1.0f};
    AddLight(kLightTypePoint, lamp, Quaternionf(), lampColor, 0.8f, 2.5f);
    // Spot: pointing along +z at the plane's upper right, a 90-degree cone.
    const Vector3f spot = {0.4f, 0.45f, 2.5f};
    const Rgbf spotColor = {0.9f, 0.3f, 0.2f};
    UseSoftSpotCookie();
    AddLight(kLightTypeSpot, spot, Quaternionf(), spotColor, 0.7f, 4.0f, 90.0f);
    MakeCamera({0, 0, 0});
    RenderFrame();

    const auto expected = [&](int px, int py)
    {
        const float x = PixelCentre(px, kSize), y = PixelCentre(py, kSize);
        Rgbf light = Sum(ambient, Scaled(sun, 2.0f * 0.4f * 0.5f));
        light = Sum(light, PointLightAt(lamp, lampColor, 0.8f, 2.5f, x, y));
        // The spot's cone: by the tangent of the angle off its axis against that of its half angle (45
        // degrees), full out to half that tangent, fading to none at the rim.
        const float off = std::sqrt((x - spot.x) * (x - spot.x) + (y - spot.y) * (y - spot.y));
        const float rim = off / (kPlaneDepth - spot.z) / 2.0f;
        const float cone = std::clamp((0.5f - rim) * 4.0f, 0.0f, 1.0f);
        light = Sum(light, Scaled(PointLightAt(spot, spotColor, 0.7f, 4.0f, x, y), cone));
        return Times(albedo, light);
    };
    const std::vector<Rgba> pixels = ReadScreen();
    ExpectDrawnPixels(pixels, kSize, kSize,
                      [&](int x, int y)
                      {
                          const Rgbf want = expected(x, y);
                          return Rgba{ToByte(want[0]), ToByte(want[1]), ToByte(want[2]), 255};
                      },
                      3, 2, 3);
    // The lights do reach the picture: the lamp's corner is bluer than the spot's, the spot's redder.
    EXPECT_GT(pixels[2 * kSize + 2][2], pixels[13 * kSize + 13][2]);
    EXPECT_GT(pixels[13 * kSize + 13][0], pixels[2 * kSize + 2][0]);
}

// A point light reaches one of two planes: that plane draws its base pass and one additive pass, the other
// its base pass alone (an object outside a light's range gets no pass for it), and shows no light of it.
TEST_P(RenderLoopSceneTest, AnObjectOutsideALightsRangeGetsNoAdditivePass)
{
    SetLightingSettings({0.2f, 0.2f, 0.2f}, 2);
    Material* material = Material::CreateMaterial(LoadShader("Normal-Diffuse.shader"), 0);
    material->SetColor(m_Color, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    material->SetTexture(m_MainTex, m_White);
    AddMeshQuad({-1.0f, -1.0f, -0.25f, 1.0f, kPlaneDepth}, material);
    AddMeshQuad({0.25f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material);
    UpdatePendingRenderers();
    const Vector3f lamp = {-0.6f, 0.0f, 4.5f};
    const Rgbf lampColor = {1.0f, 0.5f, 0.0f};
    AddLight(kLightTypePoint, lamp, Quaternionf(), lampColor, 1.0f, 0.75f);
    MakeCamera({0, 0, 0});

    struct Case
    {
        const char* name;
        float range;
        int64_t draws; // two base passes, one additive pass per plane the light reaches
    };
    for (const Case& c : {Case{"left plane only", 0.75f, 3}, Case{"both planes", 3.0f, 4}})
    {
        SCOPED_TRACE(c.name);
        for (Light* light : GetLightManager().GetAllLights())
            light->SetRange(c.range);
        const int64_t before = DrawCalls();
        RenderFrame();
        EXPECT_EQ(DrawCalls() - before, c.draws);
        ExpectPixels(ReadScreen(), kSize, kSize,
                     [&](int px, int py)
                     {
                         const float x = PixelCentre(px, kSize), y = PixelCentre(py, kSize);
                         if (x >= -0.25f && x < 0.25f)
                             return Rgbf{0, 0, 0};
                         return Sum(Rgbf{0.2f, 0.2f, 0.2f}, PointLightAt(lamp, lampColor, 1.0f, c.range, x, y));
                     });
    }
}

// Without per-pixel lights allowed, "VertexLit" and "Diffuse" show the same plane under a directional light:
// albedo times (ambient plus twice the light's colour times intensity times the cosine).
TEST_P(RenderLoopSceneTest, VertexLitAndDiffuseLightAPlaneAlike)
{
    const Rgbf ambient = {0.2f, 0.1f, 0.3f};
    SetLightingSettings(ambient, 0);
    const Rgbf sun = {0.9f, 1.0f, 0.6f};
    AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(40.0f), sun, 0.5f, 10.0f);
    const Rgbf albedo = {0.9f, 0.6f, 0.5f};
    Material* materials[2] = {};
    const char* files[2] = {"Normal-VertexLit.shader", "Normal-Diffuse.shader"};
    for (int i = 0; i < 2; ++i)
    {
        materials[i] = Material::CreateMaterial(LoadShader(files[i]), 0);
        materials[i]->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
        materials[i]->SetTexture(m_MainTex, m_White);
    }
    AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, kPlaneDepth}, materials[0]);
    AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, materials[1]);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0});
    RenderFrame();
    const Rgbf lit = Times(albedo, Sum(ambient, Scaled(sun, 2.0f * 0.5f * std::cos(40.0f * float(M_PI) / 180.0f))));
    ExpectPixels(ReadScreen(), kSize, kSize, [&](int, int) { return lit; });
}

// A scene without any light: "Diffuse" and "VertexLit" planes side by side in turn, each of its own albedo,
// show their albedo times the ambient alone, whichever kind was drawn before them; a second frame the same.
TEST_P(RenderLoopSceneTest, WithoutLightsForwardAndVertexLitPlanesInTurnShowTheAmbientAlone)
{
    const Rgbf ambient = {0.3f, 0.5f, 0.2f};
    SetLightingSettings(ambient, 4);
    const char* files[2] = {"Normal-Diffuse.shader", "Normal-VertexLit.shader"};
    const Rgbf albedos[4] = {{0.9f, 0.6f, 0.5f}, {0.4f, 0.8f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.2f, 0.9f, 0.7f}};
    for (int i = 0; i < 4; ++i)
    {
        Material* material = Material::CreateMaterial(LoadShader(files[i % 2]), 0);
        material->SetColor(m_Color, ColorRGBAf(albedos[i][0], albedos[i][1], albedos[i][2], 1.0f));
        material->SetTexture(m_MainTex, m_White);
        const float x0 = -1.0f + 0.5f * float(i);
        AddMeshQuad({x0, -1.0f, x0 + 0.5f, 1.0f, kPlaneDepth}, material);
    }
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0});
    for (int frame = 0; frame < 2; ++frame)
    {
        RenderFrame();
        ExpectPixels(ReadScreen(), kSize, kSize,
                     [&](int px, int)
                     {
                         const float x = PixelCentre(px, kSize);
                         const int column = std::min(3, std::max(0, int((x + 1.0f) / 0.5f)));
                         return Times(albedos[column], ambient);
                     });
    }
}

// The irradiance a surface of unit normal n receives from light given as nine real spherical-harmonics
// coefficients per channel (bands 0, 1, 2; coefficient k of channel c at 3k + c), divided by pi: each
// band's basis functions (with the Condon-Shortley sign) weighted by the cosine lobe's band factors 1, 2/3
// and 1/4.
Rgbf IrradianceFromSH(const float sh[27], const Vector3f& n)
{
    const float basis[9] = {0.282095f,
                            -0.488603f * n.y,
                            0.488603f * n.z,
                            -0.488603f * n.x,
                            1.092548f * n.x * n.y,
                            -1.092548f * n.y * n.z,
                            0.315392f * (3.0f * n.z * n.z - 1.0f),
                            -1.092548f * n.x * n.z,
                            0.546274f * (n.x * n.x - n.y * n.y)};
    const float band[9] = {1.0f, 2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    Rgbf e = {0, 0, 0};
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            e[size_t(c)] += band[k] * basis[k] * sh[3 * k + c];
    return e;
}

// Two "Diffuse" planes under no light but the ambient; the left one takes light probes. The scene's probes
// form one cell, four probes of their own coefficients around the left plane's centre: that plane shows the
// albedo times (ambient + the probes' light, blended by the centre's barycentric weights in the cell, at
// its normal), the right one the albedo times the ambient alone. The renderer keeps the cell it was found in.
TEST_P(RenderLoopSceneTest, AnObjectUsingLightProbesIsLitByTheProbesAroundIt)
{
    const Rgbf ambient = {0.05f, 0.1f, 0.05f};
    SetLightingSettings(ambient, 0);
    // The cell: corner o and o plus s along each axis.
    const Vector3f o(-0.9f, -0.3f, 4.8f);
    const float s = 1.5f;
    std::vector<LightProbeVector> positions(4);
    const Vector3f corners[4] = {o + Vector3f(s, 0, 0), o + Vector3f(0, s, 0), o + Vector3f(0, 0, s), o};
    for (int i = 0; i < 4; ++i)
        positions[size_t(i)] = LightProbeVector{corners[i].x, corners[i].y, corners[i].z};
    std::vector<LightProbeCoefficients> coefficients(4);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 27; ++k)
            // Every coefficient set; those the plane's normal does not see (x and y terms) stay out of its light.
            coefficients[size_t(i)].sh[k] = 0.05f * float((k * 7 + i * 3) % 11) - 0.2f;
    for (int i = 0; i < 4; ++i)
    {
        // A brighter constant term, light from the camera's side (-z) and a little of the z^2 term.
        for (int c = 0; c < 3; ++c)
        {
            coefficients[size_t(i)].sh[c] = 0.8f + 0.3f * float(i) + 0.2f * float(c);
            coefficients[size_t(i)].sh[6 + c] = -0.3f - 0.1f * float(i + c);
            coefficients[size_t(i)].sh[18 + c] = 0.2f + 0.05f * float(i);
        }
    }
    LightProbeTetrahedron cell;
    for (int i = 0; i < 4; ++i)
        cell.indices[i] = i;
    // The inverse of the matrix of the edges towards the first three probes: identity over s.
    cell.matrix[0] = cell.matrix[4] = cell.matrix[8] = 1.0f / s;
    auto* probes = Make<LightProbes>();
    probes->SetData(positions, coefficients, {cell}, {});
    auto* lightmaps = Make<LightmapSettings>();
    lightmaps->SetLightProbes(probes);
    SetManagerInTable(kLightmapSettings, lightmaps);

    Material* material = Material::CreateMaterial(LoadShader("Normal-Diffuse.shader"), 0);
    const Rgbf albedo = {0.9f, 0.8f, 0.7f};
    material->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
    material->SetTexture(m_MainTex, m_White);
    MeshRenderer* probed = AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, kPlaneDepth}, material);
    probed->SetUseLightProbes(true);
    AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0});
    RenderFrame();

    // The left plane's centre in the cell: weights d / s for the first three probes, the rest for the fourth.
    const Vector3f d = Vector3f(-0.5f, 0.0f, kPlaneDepth) - o;
    const float weights[4] = {d.x / s, d.y / s, d.z / s, 1.0f - (d.x + d.y + d.z) / s};
    float blended[27] = {};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 27; ++k)
            blended[k] += weights[i] * coefficients[size_t(i)].sh[k];
    const Rgbf probeLight = IrradianceFromSH(blended, Vector3f(0, 0, -1));
    const Rgbf left = Times(albedo, Sum(ambient, probeLight));
    const Rgbf right = Times(albedo, ambient);
    ASSERT_GT(left[0], right[0] + 0.2f) << "the probes' light is worth seeing";
    ExpectDrawnPixels(ReadScreen(), kSize, kSize,
                      [&](int px, int)
                      {
                          const Rgbf want = px < kSize / 2 ? left : right;
                          return Rgba{ToByte(want[0]), ToByte(want[1]), ToByte(want[2]), 255};
                      },
                      3, 2, 3);
    EXPECT_EQ(probed->GetLastLightProbeCell(), 0);
}

// The camera's cull copies each visible renderer's type and light-probe flag into its node for the loops'
// light blocks: a renderer that takes probes from one frame to the next, and one that stops, are lit so in
// the next frame, and the nodes say so.
TEST_P(RenderLoopSceneTest, TheLightProbeFlagTheCullCopiesFollowsTheRendererFromFrameToFrame)
{
    const Rgbf ambient = {0.05f, 0.1f, 0.05f};
    SetLightingSettings(ambient, 0);
    // Four probes around both planes, each of a constant term only: every point between them gets that light.
    const Vector3f o(-4.0f, -4.0f, 2.0f);
    const float s = 12.0f;
    std::vector<LightProbeVector> positions(4);
    const Vector3f corners[4] = {o + Vector3f(s, 0, 0), o + Vector3f(0, s, 0), o + Vector3f(0, 0, s), o};
    for (int i = 0; i < 4; ++i)
        positions[size_t(i)] = LightProbeVector{corners[i].x, corners[i].y, corners[i].z};
    std::vector<LightProbeCoefficients> coefficients(4);
    for (LightProbeCoefficients& c : coefficients)
        for (int k = 0; k < 27; ++k)
            c.sh[k] = k < 3 ? 2.4f : 0.0f;
    LightProbeTetrahedron cell;
    for (int i = 0; i < 4; ++i)
        cell.indices[i] = i;
    cell.matrix[0] = cell.matrix[4] = cell.matrix[8] = 1.0f / s;
    auto* probes = Make<LightProbes>();
    probes->SetData(positions, coefficients, {cell}, {});
    auto* lightmaps = Make<LightmapSettings>();
    lightmaps->SetLightProbes(probes);
    SetManagerInTable(kLightmapSettings, lightmaps);

    Material* material = Material::CreateMaterial(LoadShader("Normal-Diffuse.shader"), 0);
    const Rgbf albedo = {0.5f, 0.5f, 0.5f};
    material->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
    material->SetTexture(m_MainTex, m_White);
    MeshRenderer* left = AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, kPlaneDepth}, material);
    MeshRenderer* right = AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material);
    left->SetUseLightProbes(true);
    UpdatePendingRenderers();
    Camera* camera = MakeCamera({0, 0, 0});

    float constant[27] = {};
    for (int k = 0; k < 3; ++k)
        constant[k] = 2.4f;
    const Rgbf probed = Times(albedo, Sum(ambient, IrradianceFromSH(constant, Vector3f(0, 0, -1))));
    const Rgbf unprobed = Times(albedo, ambient);
    ASSERT_GT(probed[0], unprobed[0] + 0.2f) << "the probes' light is worth seeing";
    const auto expectLit = [&](bool leftProbed, const char* when)
    {
        SCOPED_TRACE(when);
        CullResults results;
        CullCameraSceneForCamera(*camera, results);
        ASSERT_EQ(results.visibleNodes.size(), 2u);
        for (const VisibleNode& node : results.visibleNodes)
        {
            EXPECT_EQ(node.rendererType, int8_t(kRendererMesh));
            EXPECT_EQ(node.useLightProbes, (node.renderer == left) == leftProbed);
        }
        RenderFrame();
        ExpectDrawnPixels(ReadScreen(), kSize, kSize,
                          [&](int px, int)
                          {
                              const Rgbf want = (px < kSize / 2) == leftProbed ? probed : unprobed;
                              return Rgba{ToByte(want[0]), ToByte(want[1]), ToByte(want[2]), 255};
                          },
                          3, 2, 3);
    };
    expectLit(true, "the left plane takes probes");
    left->SetUseLightProbes(false);
    right->SetUseLightProbes(true);
    expectLit(false, "then only the right one");
}

// One pass of a test shader over the two subprograms of each ES version: the default one and, where given,
// one for the keyword.
std::string TestPassText(const char* state, const char* vertex, const char* fragment, const char* keyword = nullptr,
                         const char* keywordFragment = nullptr)
{
    const auto program = [](const char* version, const char* keywords, const char* body)
    { return std::string("SubProgram \"") + version + " \" {" + keywords + "\n\"" + body + "\"\n}\n"; };
    std::string vp, fp;
    for (const char* version : {"gles", "gles3"})
    {
        // Both stages in each program's text, as the shader files have them.
        const auto body = [&](const char* fragmentText)
        {
            return std::string(std::string(version) == "gles" ? "!!GLES\n" : "!!GLES3\n") + "#ifdef VERTEX\n" +
                   vertex + "\n#endif\n#ifdef FRAGMENT\n" + fragmentText + "\n#endif\n";
        };
        vp += program(version, "", body(fragment).c_str());
        fp += program(version, "", body(fragment).c_str());
        if (keyword != nullptr)
        {
            const std::string keywords = std::string(" Keywords { \"") + keyword + "\" }";
            vp += program(version, keywords.c_str(), body(keywordFragment).c_str());
            fp += program(version, keywords.c_str(), body(keywordFragment).c_str());
        }
    }
    return std::string("Pass {\n") + state + "\nProgram \"vp\" {\n" + vp + "}\nProgram \"fp\" {\n" + fp + "}\n}\n";
}

// A test shader of one geometry-queue subshader holding the passes.
std::string TestShaderOfPasses(const char* name, const char* properties, const std::string& passes)
{
    return std::string("Shader \"") + name + "\" {\nProperties {\n" + properties + "\n}\nSubShader {\n" +
           "Tags { \"Queue\" = \"Geometry\" }\n" + passes + "}\n}\n";
}

// A one-pass test shader.
std::string TestShaderText(const char* name, const char* properties, const char* state, const char* vertex,
                           const char* fragment, const char* keyword = nullptr, const char* keywordFragment = nullptr)
{
    return TestShaderOfPasses(name, properties, TestPassText(state, vertex, fragment, keyword, keywordFragment));
}

constexpr const char* kUvVertex = "attribute vec4 _glesVertex;\n"
                                  "attribute vec4 _glesMultiTexCoord0;\n"
                                  "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "varying highp vec2 uv;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                                  "uv = _glesMultiTexCoord0.xy; }";

// Two planes of one material whose base pass shows _Color, or with "LIGHTMAP_ON" the lightmap texel at its
// scaled and offset UVs. The left plane is lightmapped with the scene's second lightmap at a scale and
// offset that picks the right half of that 2 x 1 texture; the right plane, not lightmapped, shows _Color.
TEST_P(RenderLoopSceneTest, ALightmappedObjectShowsItsLightmapAtItsScaleAndOffset)
{
    SetLightingSettings({0, 0, 0}, 0);
    Shader* shader = Make<Shader>();
    ASSERT_TRUE(shader->SetScript(TestShaderText(
        "Test/Lightmapped", "_Color (\"Color\", Color) = (1, 1, 1, 1)", "Tags { \"LightMode\" = \"ForwardBase\" }",
        kUvVertex, "uniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }", "LIGHTMAP_ON",
        "uniform sampler2D vorna_Lightmap;\nuniform highp vec4 vorna_LightmapST;\nvarying highp vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(vorna_Lightmap, uv * vorna_LightmapST.xy + "
        "vorna_LightmapST.zw); }")));
    // Two lightmaps: the first one plain, the second of two texels; point sampled.
    const Rgba texels[3] = {{10, 20, 30, 255}, {200, 40, 40, 255}, {40, 220, 90, 255}};
    Texture2D* maps[2] = {Make<Texture2D>(), Make<Texture2D>()};
    ASSERT_TRUE(maps[0]->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
    ASSERT_TRUE(maps[1]->InitTexture(2, 1, kTexFormatRGBA32, 0u, 1, 0));
    for (int t = 0; t < 3; ++t)
    {
        uint8_t* texel = t == 0 ? maps[0]->GetRawImageData() : maps[1]->GetRawImageData() + 4 * (t - 1);
        for (int c = 0; c < 4; ++c)
            texel[c] = uint8_t(texels[t][size_t(c)]);
    }
    for (Texture2D* map : maps)
    {
        map->SetFilterMode(0);
        map->Apply(false, false);
    }
    auto* lightmaps = Make<LightmapSettings>();
    lightmaps->SetLightmapsMode(kSingleLightmapsMode);
    std::vector<LightmapData> data(2);
    data[0].m_Lightmap = PPtr<Texture2D>(maps[0]);
    data[1].m_Lightmap = PPtr<Texture2D>(maps[1]);
    lightmaps->SetLightmaps(data);
    SetManagerInTable(kLightmapSettings, lightmaps);

    Material* material = Material::CreateMaterial(shader, 0);
    const Rgbf color = {0.3f, 0.5f, 0.9f};
    material->SetColor(m_Color, ColorRGBAf(color[0], color[1], color[2], 1.0f));
    MeshRenderer* mapped = AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, kPlaneDepth}, material);
    mapped->SetLightmapIndex(1);
    mapped->SetLightmapTilingOffset(Vector4f(0.5f, 1.0f, 0.5f, 0.0f));
    AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0});
    RenderFrame();
    ExpectDrawnPixels(ReadScreen(), kSize, kSize,
                      [&](int px, int)
                      {
                          return px < kSize / 2 ? texels[2]
                                                : Rgba{ToByte(color[0]), ToByte(color[1]), ToByte(color[2]), 255};
                      },
                      1, 1, 3);
}

// A material whose blend state reads a property: "Blend One [_Dst]" with _Dst 0 (zero) covers the
// background with _Color, with 1 (one) adds _Color to it. Two planes of that one material carry their own
// overrides of _Dst, and each draws by its own.
TEST_P(RenderLoopSceneTest, ARenderersOverridesApplyToItsOwnPass)
{
    SetLightingSettings({0, 0, 0}, 0);
    Shader* shader = Make<Shader>();
    ASSERT_TRUE(shader->SetScript(TestShaderText(
        "Test/BlendByProperty", "_Color (\"Color\", Color) = (1, 1, 1, 1)\n_Dst (\"Dst\", Float) = 0",
        "Blend One [_Dst]", kUvVertex, "uniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }")));
    Material* material = Material::CreateMaterial(shader, 0);
    const Rgbf color = {0.3f, 0.2f, 0.4f};
    material->SetColor(m_Color, ColorRGBAf(color[0], color[1], color[2], 1.0f));
    const int32_t dst = InternShaderPropertyName("_Dst");
    material->SetFloat(dst, 0.0f);
    const Rgbf background = {0.4f, 0.5f, 0.1f};
    struct Case
    {
        const char* name;
        float left, right; // the planes' _Dst overrides
    };
    MeshRenderer* planes[2] = {AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, kPlaneDepth}, material),
                               AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material)};
    UpdatePendingRenderers();
    MakeCamera(background);
    for (const Case& c : {Case{"the right plane adds", 0.0f, 1.0f}, Case{"the left plane adds", 1.0f, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        const float values[2] = {c.left, c.right};
        for (int i = 0; i < 2; ++i)
        {
            CustomPropertyBlock& block = planes[i]->GetOrCreateCustomProperties();
            block.Clear();
            block.AddFloat(dst, values[i]);
            planes[i]->ComputeCustomPropertiesHash();
        }
        RenderFrame();
        ExpectPixels(ReadScreen(), kSize, kSize,
                     [&](int px, int)
                     { return values[px < kSize / 2 ? 0 : 1] > 0.5f ? Sum(color, background) : color; });
    }
}

// Two planes share one material whose _Dst is 0 (cover with _Color); only one of them overrides _Dst with 1
// (add _Color to the background). Over two frames each plane draws by its own value, whichever of them
// draws first, and the material keeps its 0.
TEST_P(RenderLoopSceneTest, AnOverrideDoesNotLeakIntoALaterRendererOfTheSameMaterial)
{
    SetLightingSettings({0, 0, 0}, 0);
    Shader* shader = Make<Shader>();
    ASSERT_TRUE(shader->SetScript(TestShaderText(
        "Test/BlendByPropertyShared", "_Color (\"Color\", Color) = (1, 1, 1, 1)\n_Dst (\"Dst\", Float) = 0",
        "Blend One [_Dst]", kUvVertex, "uniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }")));
    Material* material = Material::CreateMaterial(shader, 0);
    const Rgbf color = {0.2f, 0.3f, 0.1f};
    material->SetColor(m_Color, ColorRGBAf(color[0], color[1], color[2], 1.0f));
    const int32_t dst = InternShaderPropertyName("_Dst");
    material->SetFloat(dst, 0.0f);
    const Rgbf background = {0.5f, 0.4f, 0.2f};
    MeshRenderer* planes[2] = {AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, kPlaneDepth}, material),
                               AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material)};
    UpdatePendingRenderers();
    MakeCamera(background);
    for (int overridden = 0; overridden < 2; ++overridden)
    {
        SCOPED_TRACE(overridden == 0 ? "the left plane overrides" : "the right plane overrides");
        planes[1 - overridden]->ClearCustomProperties();
        CustomPropertyBlock& block = planes[overridden]->GetOrCreateCustomProperties();
        block.Clear();
        block.AddFloat(dst, 1.0f);
        planes[overridden]->ComputeCustomPropertiesHash();
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            RenderFrame();
            ExpectPixels(ReadScreen(), kSize, kSize,
                         [&](int px, int)
                         { return (px < kSize / 2 ? 0 : 1) == overridden ? Sum(color, background) : color; });
            EXPECT_EQ(material->GetFloat(dst), 0.0f);
        }
    }
}

// ---- The vertex-lit path ----

constexpr const char* kPlainVertex = "attribute vec4 _glesVertex;\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }";

// A vertex-lit camera draws a plane with "VertexLit" as a forward camera does: albedo times (ambient plus
// twice the light's colour times intensity times the cosine), lit by the fixed-function light it sets up.
TEST_P(RenderLoopSceneTest, AVertexLitCameraLightsAPlaneThroughItsVertexLights)
{
    const Rgbf ambient = {0.1f, 0.2f, 0.1f};
    SetLightingSettings(ambient, 4);
    const Rgbf sun = {1.0f, 0.7f, 0.5f};
    AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(30.0f), sun, 0.6f, 10.0f);
    const Rgbf albedo = {0.8f, 0.7f, 0.9f};
    Material* material = Material::CreateMaterial(LoadShader("Normal-VertexLit.shader"), 0);
    material->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
    material->SetTexture(m_MainTex, m_White);
    AddMeshQuad({-1.0f, -1.0f, 1.0f, 1.0f, kPlaneDepth}, material);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0})->SetRenderingPath(0);
    RenderFrame();
    const Rgbf lit = Times(albedo, Sum(ambient, Scaled(sun, 2.0f * 0.6f * std::cos(30.0f * float(M_PI) / 180.0f))));
    ExpectPixels(ReadScreen(), kSize, kSize, [&](int, int) { return lit; });
}

// One subshader with a "Vertex" pass showing _Color, a "VertexLM" pass showing the lightmap texel and an
// additive "Always" pass. Quarter 0 has a lightmap; quarter 1's lightmap entry has no texture and quarter 2's
// index lies past the list, so both count as unlightmapped; quarter 3 stays clear. Each object draws its
// two passes, never batched with the previous draw.
TEST_P(RenderLoopSceneTest, AVertexLitCameraDrawsTheLightmapPassOnlyWhereALightmapExists)
{
    SetLightingSettings({0, 0, 0}, 0);
    const std::string passes =
        TestPassText("Tags { \"LightMode\" = \"Vertex\" }", kPlainVertex,
                     "uniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }") +
        TestPassText("Tags { \"LightMode\" = \"VertexLM\" }", kUvVertex,
                     "uniform sampler2D vorna_Lightmap;\nvarying highp vec2 uv;\n"
                     "void main() { gl_FragColor = texture2D(vorna_Lightmap, uv); }") +
        TestPassText("Tags { \"LightMode\" = \"Always\" }\nBlend One One", kPlainVertex,
                     "void main() { gl_FragColor = vec4(0.2, 0.1, 0.3, 1.0); }");
    Shader* shader = Make<Shader>();
    ASSERT_TRUE(shader->SetScript(TestShaderOfPasses("Test/VertexLitPasses", "_Color (\"Color\", Color) = (1, 1, 1, 1)",
                                                     passes)));
    Texture2D* map = Make<Texture2D>();
    ASSERT_TRUE(map->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
    const uint8_t texel[4] = {120, 30, 60, 255};
    std::memcpy(map->GetRawImageData(), texel, 4);
    map->Apply(false, false);
    auto* lightmaps = Make<LightmapSettings>();
    lightmaps->SetLightmapsMode(kSingleLightmapsMode);
    std::vector<LightmapData> data(2);
    data[0].m_Lightmap = PPtr<Texture2D>(map);
    lightmaps->SetLightmaps(data);
    SetManagerInTable(kLightmapSettings, lightmaps);

    Material* material = Material::CreateMaterial(shader, 0);
    const Rgbf color = {0.4f, 0.6f, 0.2f};
    material->SetColor(m_Color, ColorRGBAf(color[0], color[1], color[2], 1.0f));
    const int indices[3] = {0, 1, 7};
    for (int q = 0; q < 3; ++q)
        AddMeshQuad({-1.0f + 0.5f * float(q), -1.0f, -0.5f + 0.5f * float(q), 1.0f, kPlaneDepth}, material)
            ->SetLightmapIndex(indices[q]);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0})->SetRenderingPath(0);
    const int64_t before = DrawCalls();
    RenderFrame();
    EXPECT_EQ(DrawCalls() - before, 6);
    const Rgbf added = {0.2f, 0.1f, 0.3f};
    const Rgbf mapped = Sum({texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f}, added);
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int px, int)
                 {
                     const int quarter = px / (kSize / 4);
                     return quarter == 0 ? mapped : quarter == 3 ? Rgbf{0, 0, 0} : Sum(color, added);
                 });
}

// Which passes the vertex-lit loop draws, by light mode, lightmap, RGBM and the quality options.
TEST(VertexLitPasses, AcceptedByLightModeLightmapAndOptions)
{
    struct Case
    {
        uint32_t options, required;
        int type;
        bool lightmapped, rgbm, accepted;
    };
    const int always = 0, vertex = 1, vertexLM = 2, vertexLMRGBM = 3, forwardBase = 4, shadowCaster = 8;
    const Case cases[] = {
        {0, 0, always, false, false, true},        {0, 0, always, true, true, true},
        {0, 0, vertex, false, false, true},        {0, 0, vertex, true, false, false},
        {0, 0, vertexLM, true, false, true},       {0, 0, vertexLM, true, true, false},
        {0, 0, vertexLM, false, false, false},     {0, 0, vertexLMRGBM, true, true, true},
        {0, 0, vertexLMRGBM, true, false, false},  {0, 0, vertexLMRGBM, false, true, false},
        {0, 0, forwardBase, false, false, false},  {0, 0, shadowCaster, false, false, false},
        {0, 1, always, false, false, false},       {1, 1, vertex, false, false, true},
        {3, 1, vertexLM, true, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVertexLitPassAccepted(c.options, c.required, c.type, c.lightmapped, c.rgbm), c.accepted)
            << "type " << c.type << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " options " << c.options
            << " required " << c.required;
}

// Objects of one single-pass material form one run: the dynamic batch draws them at once.
TEST_P(RenderLoopSceneTest, AVertexLitCameraBatchesObjectsOfOnePass)
{
    SetLightingSettings({0, 0, 0}, 0);
    Shader* shader = Make<Shader>();
    ASSERT_TRUE(shader->SetScript(TestShaderText("Test/VertexOnly", "_Color (\"Color\", Color) = (1, 1, 1, 1)",
                                                 "Tags { \"LightMode\" = \"Vertex\" }", kPlainVertex,
                                                 "uniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }")));
    Material* material = Material::CreateMaterial(shader, 0);
    material->SetColor(m_Color, ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    for (int q = 0; q < 3; ++q)
        AddMeshQuad({-1.0f + 0.5f * float(q), -1.0f, -0.5f + 0.5f * float(q), 1.0f, kPlaneDepth + float(q)}, material);
    UpdatePendingRenderers();
    MakeCamera({0, 0, 0})->SetRenderingPath(0);
    const int64_t before = DrawCalls();
    RenderFrame();
    EXPECT_EQ(DrawCalls() - before, 1);
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int px, int) { return px / (kSize / 4) == 3 ? Rgbf{0, 0, 0} : Rgbf{0.5f, 0.25f, 1.0f}; });
}

// ---- Occlusion data ----

// Baked occlusion data with the camera's cell and a wall in front of it (a static occluder): a renderer and a
// point light wholly behind the wall drop out of the camera's cull; without occlusion culling both count.
TEST_P(RenderLoopSceneTest, OcclusionDataHidesRenderersAndLightsBehindAnOccluder)
{
    Material* grey = OpaqueMaterial({0.5f, 0.5f, 0.5f});
    MeshRenderer* wall = AddMeshQuad({-1.0f, -1.0f, 1.0f, 1.0f, 3.0f}, grey);
    MeshRenderer* behind = AddMeshQuad({-0.5f, -0.5f, 0.5f, 0.5f, 8.0f}, grey);
    MeshRenderer* beside = AddMeshQuad({-0.5f, -0.5f, 0.5f, 0.5f, 2.0f}, grey);
    Light* hidden = AddLight(kLightTypePoint, {0, 0, 8}, Quaternionf(), {1, 1, 1}, 1.0f, 1.0f);
    Light* seen = AddLight(kLightTypePoint, {0, 0, 1.5f}, Quaternionf(), {1, 1, 1}, 1.0f, 0.5f);
    UpdatePendingRenderers();

    occlusion::BakeObject object;
    object.userIndex = 0;
    object.occluder = true;
    const float lo[3] = {-1.0f, -1.0f, 2.95f}, hi[3] = {1.0f, 1.0f, 3.05f};
    std::copy(lo, lo + 3, object.min);
    std::copy(hi, hi + 3, object.max);
    occlusion::BakeCell cell;
    for (int i = 0; i < 3; ++i)
        cell.min[i] = -1.0f, cell.max[i] = 1.0f;
    cell.entries = {{0, -1}};
    auto* settings = Make<SceneSettings>();
    ASSERT_TRUE(settings->SetOcclusionBlob(occlusion::WriteData({object}, {}, {cell})));
    settings->GetStaticRenderers().push_back(PPtr<Renderer>(wall));
    SetManagerInTable(kSceneSettings, settings);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    GetRendererScene().RebuildOcclusionIfDirty();
    ASSERT_EQ(GetRendererScene().GetStaticObjectCount(), 1);

    Camera* camera = MakeCamera({0, 0, 0});
    for (bool occlusionCulling : {true, false})
    {
        SCOPED_TRACE(occlusionCulling ? "occlusion culling" : "frustum culling");
        camera->SetOcclusionCulling(occlusionCulling);
        CullResults results;
        CullCameraSceneForCamera(*camera, results);
        std::vector<const BaseRenderer*> renderers;
        for (const VisibleNode& node : results.visibleNodes)
            renderers.push_back(node.renderer);
        const auto has = [&](const BaseRenderer* r) { return std::count(renderers.begin(), renderers.end(), r); };
        EXPECT_EQ(has(wall), 1);
        EXPECT_EQ(has(beside), 1);
        EXPECT_EQ(has(behind), occlusionCulling ? 0 : 1);
        const auto lit = [&](const Light* l)
        {
            return std::count_if(results.visibleLights.lights.begin(), results.visibleLights.lights.end(),
                                 [&](const VisibleLight& v) { return v.light == l; });
        };
        EXPECT_EQ(lit(seen), 1);
        EXPECT_EQ(lit(hidden), occlusionCulling ? 0 : 1);
    }
    SetManagerInTable(kSceneSettings, nullptr);
    DestroyObjectImmediate(settings, true);
}

INSTANTIATE_TEST_SUITE_P(GLES, RenderLoopSceneTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

// ---- The screen-space shadow blur ----

// The blur pattern's eight taps, as the blur documents them.
constexpr float kTestBlurTaps[8][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},  {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f}, {0.9541f, -0.130284f},   {-0.455428f, 0.317178f},
};

// A 16 x 16 screen shadow texture of four regions (shadow in red, depth in green): lit at depth 64, its left
// half shadowed, its top four rows half shadowed one depth step behind, its bottom three rows shadowed far
// behind. The blur's result at each pixel is worked out here: the centre and the eight taps at the pattern
// times softness x the window factor x the texel size (x 0.8, and turned by a quarter turn per pixel of a 2 x 2
// cycle, for the rotated shader), each tap weighted by 1 - |depth difference| / (0.2 / far), none below 0.
// Pixels with a tap outside the texture or within 2 % of a texel edge are left out.
TEST_P(RenderLoopSceneTest, TheShadowBlurAveragesTheTapsOfItsPatternWeightedByDepth)
{
    struct Case
    {
        const char* name;
        bool rotated;
        float windowWidth, windowHeight;
        float softness;
        float factor; // the window factor the case expects, clamped to 1..2
    };
    const Case cases[] = {
        {"plain, small window", false, 16.0f, 16.0f, 3.0f, 1.0f},
        {"plain, 1280 x 960 window", false, 1280.0f, 960.0f, 1.5f, 2.0f},
        {"rotated, 640 x 480 window", true, 640.0f, 480.0f, 2.83f, 1.0f},
    };
    const float far = 20.0f;
    Camera* camera = MakeCamera({0, 0, 0});
    camera->SetFar(far);
    RenderTexture* target = Make<RenderTexture>();
    target->SetWidth(kSize);
    target->SetHeight(kSize);
    ASSERT_TRUE(target->Create());
    camera->SetTargetTexture(target);
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* mapper = Make<ScriptMapper>();
        SetManagerInTable(kScriptMapper, mapper);
        mapper->GetShaders().Add(LoadShader("Shadow-ScreenBlur.shader")->GetInstanceID(), "Hidden/Shadow-ScreenBlur");
        if (c.rotated)
            mapper->GetShaders().Add(LoadShader("Shadow-ScreenBlurRotated.shader")->GetInstanceID(),
                                     "Hidden/Shadow-ScreenBlurRotated");
        GetRenderManager().SetWindowRect(Rectf(0, 0, c.windowWidth, c.windowHeight));

        // The source regions, cleared one over another through the scissor.
        RenderTexture* source = GetRenderBufferManager().GetTempBuffer(kSize, kSize, 0, 0, 0, 1, 1);
        ASSERT_NE(source, nullptr);
        RenderTexture::EnsureCreated(source);
        RenderTexture::SetActive(source, 0, -1, 0);
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        const auto fill = [&](int x, int y, int w, int h, int red, int green)
        {
            device.SetScissorRect(x, y, w, h);
            const float rgba[4] = {float(red) / 255.0f, float(green) / 255.0f, 0.0f, 0.0f};
            device.Clear(kGfxClearColor, rgba, 1.0f, 0);
        };
        fill(0, 0, kSize, kSize, 255, 64);
        fill(0, 0, kSize / 2, kSize, 0, 64);
        fill(0, 12, kSize, 4, 128, 65);
        fill(0, 0, kSize, 3, 0, 160);
        device.DisableScissor();
        const auto texel = [&](int x, int y)
        {
            int red = x < kSize / 2 ? 0 : 255, green = 64;
            if (y >= 12)
                red = 128, green = 65;
            if (y < 3)
                red = 0, green = 160;
            return std::array<float, 2>{float(red) / 255.0f, float(green) / 255.0f};
        };

        RenderTexture* blurred = BlurScreenShadowMap(source, far, c.softness, 0.0f);
        ASSERT_NE(blurred, nullptr);
        ASSERT_NE(blurred, source);
        EXPECT_EQ(blurred->GetWidth(), kSize);
        RenderTexture::SetActive(blurred, 0, -1, 0);
        const std::vector<Rgba> pixels = ReadScreen();
        GetRenderBufferManager().ReleaseTempBuffer(blurred);

        const float scale = c.softness * (c.rotated ? 0.8f : 1.0f) * c.factor / float(kSize);
        int compared = 0, mismatches = 0, partial = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                const float u = (float(px) + 0.5f) / float(kSize), v = (float(py) + 0.5f) / float(kSize);
                const auto centre = texel(px, py);
                const float angle = c.rotated ? float((px % 2) + 2 * (py % 2)) * float(M_PI) * 0.5f : 0.0f;
                float sum = centre[0], weights = 1.0f;
                bool usable = true;
                for (const auto& tap : kTestBlurTaps)
                {
                    const float ox = tap[0] * scale, oy = tap[1] * scale;
                    const float tx = (u + std::cos(angle) * ox - std::sin(angle) * oy) * float(kSize);
                    const float ty = (v + std::sin(angle) * ox + std::cos(angle) * oy) * float(kSize);
                    const float fx = tx - std::floor(tx), fy = ty - std::floor(ty);
                    if (tx < 0.0f || ty < 0.0f || tx >= float(kSize) || ty >= float(kSize) || fx < 0.02f ||
                        fx > 0.98f || fy < 0.02f || fy > 0.98f)
                    {
                        usable = false;
                        break;
                    }
                    const auto s = texel(int(tx), int(ty));
                    const float w = std::clamp(1.0f - std::fabs(s[1] - centre[1]) / (0.2f / far), 0.0f, 1.0f);
                    sum += s[0] * w;
                    weights += w;
                }
                if (!usable)
                    continue;
                ++compared;
                const float want = sum / weights;
                partial += (want > 0.02f && want < 0.98f && std::fabs(want - centre[0]) > 0.02f) ? 1 : 0;
                const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
                if (std::abs(got[0] - ToByte(want)) > 2 && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << "): got " << got[0] << " want " << ToByte(want);
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(compared, kSize * kSize / 4);
        EXPECT_GT(partial, kSize) << "a penumbra between the regions";
        SetManagerInTable(kScriptMapper, nullptr);
    }
    camera->SetTargetTexture(nullptr);
}

// ---- Shadows ----

// An axis-aligned box for the tests' own projection of a shadow.
struct TestBox
{
    Vector3f centre;
    float half;
};

// The slab test, written here again: does the segment from a to b pass through the box?
bool SegmentHitsBox(const Vector3f& a, const Vector3f& b, const TestBox& box)
{
    float t0 = 0.0f, t1 = 1.0f;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const float c[3] = {box.centre.x, box.centre.y, box.centre.z};
    for (int i = 0; i < 3; ++i)
    {
        const float d = to[i] - from[i];
        const float lo = c[i] - box.half, hi = c[i] + box.half;
        if (std::fabs(d) < 1e-9f)
        {
            if (from[i] < lo || from[i] > hi)
                return false;
            continue;
        }
        float e0 = (lo - from[i]) / d, e1 = (hi - from[i]) / d;
        if (e0 > e1)
            std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
        if (t0 > t1)
            return false;
    }
    return true;
}


class ShadowSceneTest : public RenderLoopSceneTest
{
protected:
    // Shadows on in the quality level: hard and soft allowed, the given fit and full resolution.
    void SetShadowQuality(const Rgbf& ambient, int pixelLights, int projection, float distance)
    {
        SetLightingSettings(ambient, pixelLights);
        QualitySettings* quality = GetQualitySettings();
        QualitySetting& level = quality->m_QualitySettings[0];
        level.shadows = 2;
        level.shadowProjection = projection;
        level.shadowResolution = 3;
        level.shadowDistance = distance;
        level.shadowCascades = 1;
    }

    Material* DiffuseMaterial(const Rgbf& albedo)
    {
        if (m_Diffuse == nullptr)
            m_Diffuse = LoadShader("Normal-Diffuse.shader");
        Material* material = Material::CreateMaterial(m_Diffuse, 0);
        material->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
        material->SetTexture(m_MainTex, m_White);
        return material;
    }

    // How many times each renderer is among the light's shadow casters for the camera's cull.
    static std::map<const BaseRenderer*, int> CastersOf(const Light& light, const CullResults& results)
    {
        const SceneCullingParameters& parameters = results.sceneCullingParameters;
        CullingOutput outputs[kCullingInputCount];
        std::vector<int32_t> indices[kCullingInputCount];
        for (int i = 0; i < kCullingInputCount; ++i)
        {
            indices[i].resize(parameters.inputs[i].count);
            outputs[i].visible = indices[i].data();
        }
        CullShadowCasters(light, results.shadowCullData, false, outputs);
        std::map<const BaseRenderer*, int> casters;
        for (int i = 0; i < kCullingInputCount; ++i)
            for (int j = 0; j < outputs[i].count; ++j)
                ++casters[parameters.inputs[i].nodes[outputs[i].visible[j]].renderer];
        return casters;
    }

    MeshRenderer* AddBox(const TestBox& box, Material* material)
    {
        const float h = box.half;
        std::vector<Vector3f> positions, normals;
        std::vector<uint16_t> indices;
        const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f})
            {
                const Vector3f n = axes[axis] * sign;
                const Vector3f u = axes[(axis + 1) % 3] * h, v = axes[(axis + 2) % 3] * h;
                const uint16_t base = uint16_t(positions.size());
                const Vector3f corners[4] = {n * h - u - v, n * h - u + v, n * h + u + v, n * h + u - v};
                for (const Vector3f& corner : corners)
                {
                    positions.push_back(corner);
                    normals.push_back(n);
                }
                // Front faces: the cross product of the first two edges points along the normal.
                const bool along = Dot(Cross(corners[1] - corners[0], corners[2] - corners[0]), n) > 0.0f;
                const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
                const uint16_t reversed[6] = {0, 2, 1, 0, 3, 2};
                for (int k = 0; k < 6; ++k)
                    indices.push_back(uint16_t(base + (along ? order[k] : reversed[k])));
            }
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(positions);
        mesh->SetNormals(normals.data(), int(normals.size()));
        std::vector<Vector2f> uvs(positions.size(), Vector2f(0.5f, 0.5f));
        mesh->SetUv(0, uvs.data(), int(uvs.size()));
        EXPECT_TRUE(mesh->SetIndices(0, indices, kMeshTopologyTriangles));
        GameObject* go = MakeGameObjectAt(box.centre);
        Add<MeshFilter>(*go)->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* renderer = Add<MeshRenderer>(*go);
        renderer->SetSharedMaterial(0, material);
        return renderer;
    }

    static void SetHardShadows(Light& light)
    {
        ShadowSettings shadows = light.GetShadows();
        shadows.m_Type = 1;
        shadows.m_Strength = 1.0f;
        light.SetShadows(shadows);
    }

    // Compares the pixels whose shadow state does not change within `margin` world units of their centre and
    // that the box does not cover; returns how many shadowed pixels were compared.
    int ExpectShadowedPicture(const std::vector<Rgba>& pixels, const TestBox& box, float margin,
                              const std::function<bool(float x, float y)>& shadowedAt,
                              const std::function<Rgbf(float x, float y, bool shadowed)>& colour)
    {
        int shadowedCount = 0, mismatches = 0, compared = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                const float x = PixelCentre(px, kSize), y = PixelCentre(py, kSize);
                if (std::fabs(x - box.centre.x) <= box.half + margin && std::fabs(y - box.centre.y) <= box.half + margin)
                    continue; // the box itself, seen by the camera
                const bool here = shadowedAt(x, y);
                bool steady = true;
                for (float dx : {-margin, margin})
                    for (float dy : {-margin, margin})
                        steady = steady && shadowedAt(x + dx, y + dy) == here && shadowedAt(x + dx, y) == here &&
                                 shadowedAt(x, y + dy) == here;
                if (!steady)
                    continue;
                ++compared;
                shadowedCount += here ? 1 : 0;
                const Rgbf want = colour(x, y, here);
                const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
                bool same = true;
                for (int c = 0; c < 3; ++c)
                    same = same && std::abs(got[c] - ToByte(want[c])) <= 3;
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") " << (here ? "shadowed" : "lit") << ": got "
                                  << ::testing::PrintToString(got) << " want " << ToByte(want[0]) << " "
                                  << ToByte(want[1]) << " " << ToByte(want[2]);
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(compared, kSize * kSize / 3);
        return shadowedCount;
    }

    Shader* m_Diffuse = nullptr;
};

constexpr float kShadowPlaneDepth = 10.0f;

// A directional light turned 30 degrees from the view axis throws a box's shadow on the plane behind it: a
// plane point is shadowed when the ray from it toward the light passes through the box. Lit pixels show the
// ambient plus twice the light times the cosine (cos 30), shadowed ones the ambient alone (strength 1).
TEST_P(ShadowSceneTest, ADirectionalLightShadowsThePlaneWhereTheBoxBlocksItsRays)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetShadowQuality(ambient, 4, 0, 30.0f);
    const Rgbf albedo = {0.9f, 0.8f, 0.7f};
    Material* material = DiffuseMaterial(albedo);
    AddMeshQuad({-1.0f, -1.0f, 1.0f, 1.0f, kShadowPlaneDepth}, material);
    const TestBox box = {{0.3f, 0.3f, 9.0f}, 0.25f};
    AddBox(box, material);
    UpdatePendingRenderers();
    const Rgbf sun = {1.0f, 1.0f, 1.0f};
    Light* light = AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(30.0f), sun, 0.4f, 10.0f);
    SetHardShadows(*light);
    MakeCamera({0, 0, 0});
    RenderFrame();

    // The light shines along (0, -sin 30, cos 30); toward it is the opposite way.
    const Vector3f toLight(0.0f, std::sin(float(M_PI) / 6.0f), -std::cos(float(M_PI) / 6.0f));
    const auto shadowedAt = [&](float x, float y)
    {
        const Vector3f p(x, y, kShadowPlaneDepth);
        return SegmentHitsBox(p, p + toLight * 20.0f, box);
    };
    const float cosine = std::cos(float(M_PI) / 6.0f);
    const int shadowed = ExpectShadowedPicture(ReadScreen(), box, 0.1f, shadowedAt,
                                               [&](float, float, bool inShadow)
                                               {
                                                   const float sunTerm = inShadow ? 0.0f : 2.0f * 0.4f * cosine;
                                                   return Times(albedo, Sum(ambient, Scaled(sun, sunTerm)));
                                               });
    EXPECT_GT(shadowed, 6);
}

// A spot light in front of the plane throws the box's shadow, magnified by the perspective: a plane point is
// shadowed when the segment from it to the light passes through the box. The light's cone and range
// attenuation are worked out as in the unshadowed test.
TEST_P(ShadowSceneTest, ASpotLightShadowsThePlaneWhereTheBoxStandsBetween)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetShadowQuality(ambient, 4, 0, 30.0f);
    const Rgbf albedo = {0.9f, 0.8f, 0.7f};
    Material* material = DiffuseMaterial(albedo);
    AddMeshQuad({-1.0f, -1.0f, 1.0f, 1.0f, kShadowPlaneDepth}, material);
    const TestBox box = {{0.12f, 0.1f, 7.0f}, 0.12f};
    AddBox(box, material);
    UpdatePendingRenderers();
    const Vector3f spot = {0.0f, 0.0f, 6.0f};
    const Rgbf spotColor = {1.0f, 1.0f, 1.0f};
    UseSoftSpotCookie();
    Light* light = AddLight(kLightTypeSpot, spot, Quaternionf(), spotColor, 1.0f, 12.0f, 90.0f);
    SetHardShadows(*light);
    MakeCamera({0, 0, 0});
    RenderFrame();

    const auto shadowedAt = [&](float x, float y)
    { return SegmentHitsBox(Vector3f(x, y, kShadowPlaneDepth), spot, box); };
    const int shadowed = ExpectShadowedPicture(
        ReadScreen(), box, 0.2f, shadowedAt,
        [&](float x, float y, bool inShadow)
        {
            const float dx = light->GetWorldPosition().x - x, dy = light->GetWorldPosition().y - y;
            const float dz = spot.z - kShadowPlaneDepth;
            const float d2 = dx * dx + dy * dy + dz * dz;
            const float cosine = std::max(-dz / std::sqrt(d2), 0.0f);
            const float off = std::sqrt(dx * dx + dy * dy);
            const float rim = off / (kShadowPlaneDepth - spot.z) / 2.0f;
            const float cone = std::clamp((0.5f - rim) * 4.0f, 0.0f, 1.0f);
            const float term = inShadow ? 0.0f : 2.0f * cosine * RangeAttenuation(d2 / (12.0f * 12.0f)) * cone;
            return Times(albedo, Sum(ambient, Scaled(spotColor, term)));
        });
    EXPECT_GT(shadowed, 4);
}

// Which renderers the caster culling keeps for a camera looking along +z at the plane z = 10, by light.
TEST_P(ShadowSceneTest, CastersOutsideTheLightsVolumeAreCulled)
{
    SetShadowQuality({0, 0, 0}, 4, 0, 30.0f);
    Material* material = DiffuseMaterial({1, 1, 1});
    struct Case
    {
        const char* name;
        TestBox box;
        bool castShadows;
        bool keptByDirectional; // light shining along +z, turned 30 degrees down
        bool keptBySpot;        // at (0, 0, 6) looking along +z, 60-degree cone
    };
    const Case cases[] = {
        {"in view between the light and the plane", {{0.2f, 0.2f, 8.0f}, 0.2f}, true, true, true},
        {"out of view toward the directional light", {{0.0f, 3.0f, 3.0f}, 0.2f}, true, true, false},
        {"out of view away from the directional light", {{0.0f, -6.0f, 3.0f}, 0.2f}, true, false, false},
        {"beyond the shadow range", {{0.0f, 0.0f, 45.0f}, 0.2f}, true, false, false},
        {"far to the side", {{9.0f, 0.0f, 8.0f}, 0.2f}, true, false, false},
        {"in view, not casting", {{-0.2f, -0.2f, 8.0f}, 0.2f}, false, false, false},
        {"in view behind the spot light", {{0.5f, -0.5f, 5.0f}, 0.2f}, true, true, false},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases)
    {
        MeshRenderer* r = AddBox(c.box, material);
        r->SetCastShadows(c.castShadows);
        renderers.push_back(r);
    }
    UpdatePendingRenderers();
    Light* sun = AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(30.0f), {1, 1, 1}, 0.5f, 10.0f);
    Light* spot = AddLight(kLightTypeSpot, {0, 0, 6}, Quaternionf(), {1, 1, 1}, 1.0f, 12.0f, 60.0f);
    Camera* camera = MakeCamera({0, 0, 0});
    camera->SetFar(40.0f);

    CullResults results;
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    camera->Cull(results);
    ASSERT_TRUE(results.hasShadowCullData);
    for (Light* light : {sun, spot})
    {
        const std::map<const BaseRenderer*, int> casters = CastersOf(*light, results);
        for (size_t k = 0; k < std::size(cases); ++k)
        {
            const bool kept = casters.count(renderers[k]) != 0;
            const bool want = light == sun ? cases[k].keptByDirectional : cases[k].keptBySpot;
            EXPECT_EQ(kept, want) << cases[k].name << (light == sun ? " (directional)" : " (spot)");
        }
    }
}

// With occlusion data around the camera, a directional light shining straight down keeps the casters whose
// shadow falls on what the camera sees: the visible static plate and the visible small box shade themselves,
// the box above the plate (out of view) shades it; the box below it, the static block far to the side and a
// box above an empty part of the view shade nothing the camera sees.
TEST_P(ShadowSceneTest, WithOcclusionDataADirectionalLightKeepsTheCastersOfWhatTheCameraSees)
{
    SetShadowQuality({0, 0, 0}, 4, 0, 30.0f);
    Material* material = DiffuseMaterial({1, 1, 1});
    const TestBox plate = {{0.0f, 0.0f, 10.0f}, 0.5f}, far = {{8.0f, 3.0f, 10.0f}, 0.5f};
    MeshRenderer* plateRenderer = AddBox(plate, material);
    MeshRenderer* farRenderer = AddBox(far, material);
    MeshRenderer* above = AddBox({{0.0f, 3.0f, 10.0f}, 0.2f}, material);
    MeshRenderer* below = AddBox({{0.0f, -3.0f, 10.0f}, 0.2f}, material);
    MeshRenderer* small = AddBox({{0.6f, 0.6f, 5.0f}, 0.1f}, material);
    MeshRenderer* overNothing = AddBox({{0.8f, 3.0f, 14.0f}, 0.2f}, material);
    UpdatePendingRenderers();
    const auto bake = [](uint32_t user, const TestBox& b)
    {
        occlusion::BakeObject o;
        o.userIndex = user;
        for (int i = 0; i < 3; ++i)
            o.min[i] = b.centre[i] - b.half, o.max[i] = b.centre[i] + b.half;
        return o;
    };
    occlusion::BakeCell cell;
    for (int i = 0; i < 3; ++i)
        cell.min[i] = -1.0f, cell.max[i] = 1.0f;
    cell.entries = {{0, -1}, {1, -1}};
    auto* settings = Make<SceneSettings>();
    ASSERT_TRUE(settings->SetOcclusionBlob(occlusion::WriteData({bake(0, plate), bake(1, far)}, {}, {cell})));
    settings->GetStaticRenderers() = {PPtr<Renderer>(plateRenderer), PPtr<Renderer>(farRenderer)};
    SetManagerInTable(kSceneSettings, settings);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    GetRendererScene().RebuildOcclusionIfDirty();
    ASSERT_EQ(GetRendererScene().GetStaticObjectCount(), 2);

    Light* sun = AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(90.0f), {1, 1, 1}, 0.5f, 10.0f);
    Camera* camera = MakeCamera({0, 0, 0});
    camera->SetFar(40.0f);
    CullResults results;
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    camera->Cull(results);
    ASSERT_TRUE(results.hasShadowCullData);
    ASSERT_TRUE(results.sceneCullingParameters.useOcclusionCulling) << "the camera is inside the data";
    const std::map<const BaseRenderer*, int> casters = CastersOf(*sun, results);
    const auto kept = [&](const MeshRenderer* r)
    {
        auto found = casters.find(r);
        return found != casters.end() ? found->second : 0;
    };
    EXPECT_EQ(kept(plateRenderer), 1);
    EXPECT_EQ(kept(small), 1);
    EXPECT_EQ(kept(above), 1);
    EXPECT_EQ(kept(below), 0);
    EXPECT_EQ(kept(farRenderer), 0);
    EXPECT_EQ(kept(overNothing), 0) << "within the light's volume over the view, above no receiver";
    SetManagerInTable(kSceneSettings, nullptr);
    DestroyObjectImmediate(settings, true);
}

// A panel of the scene: the quad o, o + v, o + u + v, o + u facing along n (a plane the ray tests meet).
struct TestPanel
{
    Vector3f origin, u, v, normal;
};

// Where the ray from the origin along `dir` first meets one of the panels (t > 0 within its edges); -1 if none.
int FirstPanelHit(const std::vector<TestPanel>& panels, const Vector3f& dir, Vector3f& hit)
{
    int best = -1;
    float bestT = 1e9f;
    for (size_t i = 0; i < panels.size(); ++i)
    {
        const TestPanel& p = panels[i];
        const float denom = Dot(dir, p.normal);
        if (std::fabs(denom) < 1e-6f)
            continue;
        const float t = Dot(p.origin, p.normal) / denom;
        if (t <= 0.0f || t >= bestT)
            continue;
        const Vector3f q = dir * t - p.origin;
        const float a = Dot(q, p.u) / Dot(p.u, p.u), b = Dot(q, p.v) / Dot(p.v, p.v);
        if (a < 0.0f || a > 1.0f || b < 0.0f || b > 1.0f)
            continue;
        best = int(i);
        bestT = t;
        hit = dir * t;
    }
    return best;
}

// A point light inside a corner of three walls (the back wall, the floor and the left wall, all "Diffuse")
// throws the shadows of three boxes around it, one on each wall, through its cube map. A wall point is
// shadowed when the segment from it to the light passes through a box; lit points show the ambient plus
// twice the light times the cosine at the wall and the range attenuation, shadowed ones the ambient alone.
// Pixels whose shadow state changes within about eight degrees seen from the light (the map's 16-texel
// faces), and pixels whose view ray meets a box, are left out.
TEST_P(ShadowSceneTest, APointLightShadowsTheWallsAroundItThroughItsCubeMap)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetShadowQuality(ambient, 4, 0, 30.0f);
    const Rgbf albedo = {0.9f, 0.8f, 0.7f};
    Material* material = DiffuseMaterial(albedo);
    const std::vector<TestPanel> walls = {
        {{-8.0f, -8.0f, 8.0f}, {16.0f, 0.0f, 0.0f}, {0.0f, 16.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{-8.0f, -3.0f, 0.0f}, {16.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, {0.0f, 1.0f, 0.0f}},
        {{-3.0f, -3.0f, 0.0f}, {0.0f, 11.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const TestPanel& wall : walls)
    {
        Vector3f corners[4] = {wall.origin, wall.origin + wall.v, wall.origin + wall.u + wall.v, wall.origin + wall.u};
        if (Dot(Cross(corners[1] - corners[0], corners[2] - corners[0]), wall.normal) < 0.0f)
            std::swap(corners[1], corners[3]);
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>(corners, corners + 4));
        const Vector3f normals[4] = {wall.normal, wall.normal, wall.normal, wall.normal};
        mesh->SetNormals(normals, 4);
        const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->SetUv(0, uvs, 4);
        EXPECT_TRUE(mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles));
        GameObject* go = MakeGameObjectAt(Vector3f(0, 0, 0));
        Add<MeshFilter>(*go)->SetSharedMesh(PPtr<Mesh>(mesh));
        Add<MeshRenderer>(*go)->SetSharedMaterial(0, material);
    }
    const Vector3f lamp = {0.0f, -0.5f, 5.0f};
    const std::vector<TestBox> boxes = {
        {{0.9f, 0.0f, 6.3f}, 0.35f}, // toward the back wall
        {{0.3f, -1.8f, 5.2f}, 0.35f}, // toward the floor
        {{-1.6f, -0.5f, 4.6f}, 0.35f}, // toward the left wall
    };
    for (const TestBox& box : boxes)
        AddBox(box, material);
    UpdatePendingRenderers();
    const Rgbf lampColor = {1.0f, 0.9f, 0.8f};
    const float intensity = 2.0f, range = 10.0f;
    Light* light = AddLight(kLightTypePoint, lamp, Quaternionf(), lampColor, intensity, range);
    SetHardShadows(*light);
    Camera* camera = MakeCamera({0, 0, 0});
    camera->SetOrthographic(false);
    camera->SetFov(90.0f);
    RenderFrame();
    const std::vector<Rgba> pixels = ReadScreen();

    const auto shadowedAt = [&](const Vector3f& p)
    {
        for (const TestBox& box : boxes)
            if (SegmentHitsBox(p, lamp, box))
                return true;
        return false;
    };
    int compared = 0, shadowedCount = 0, mismatches = 0;
    std::array<int, 3> shadowedPerWall = {0, 0, 0};
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            const Vector3f dir(PixelCentre(px, kSize), PixelCentre(py, kSize), 1.0f);
            bool hitsBox = false;
            for (const TestBox& box : boxes)
                hitsBox = hitsBox || SegmentHitsBox(Vector3f(0, 0, 0), dir * 20.0f, box);
            Vector3f p;
            const int wall = FirstPanelHit(walls, dir, p);
            if (hitsBox || wall < 0)
                continue;
            const Vector3f n = walls[size_t(wall)].normal;
            const Vector3f a = Normalize(walls[size_t(wall)].u), b = Normalize(walls[size_t(wall)].v);
            const float margin = 0.15f * Magnitude(p - lamp);
            const bool here = shadowedAt(p);
            bool steady = true;
            for (float da : {-margin, 0.0f, margin})
                for (float db : {-margin, 0.0f, margin})
                    steady = steady && shadowedAt(p + a * da + b * db) == here;
            if (!steady)
                continue;
            ++compared;
            if (here)
            {
                ++shadowedCount;
                ++shadowedPerWall[size_t(wall)];
            }
            const Vector3f toLamp = lamp - p;
            const float d2 = Dot(toLamp, toLamp);
            const float cosine = std::max(Dot(n, toLamp) / std::sqrt(d2), 0.0f);
            const float term = here ? 0.0f : 2.0f * intensity * cosine * RangeAttenuation(d2 / (range * range));
            const Rgbf want = Times(albedo, Sum(ambient, Scaled(lampColor, term)));
            const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(got[c] - ToByte(want[c])) <= 3;
            if (!same && mismatches++ < 6)
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") on wall " << wall << (here ? " shadowed" : " lit")
                              << ": got " << ::testing::PrintToString(got) << " want " << ToByte(want[0]) << " "
                              << ToByte(want[1]) << " " << ToByte(want[2]);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(compared, kSize * kSize / 3);
    EXPECT_GT(shadowedCount, 6);
    for (int wall = 0; wall < 3; ++wall)
        EXPECT_GT(shadowedPerWall[size_t(wall)], 0) << "a shadow on wall " << wall;
}

// The light's receivers outside every object: no map, no texture taken, keywords untouched.
TEST_P(ShadowSceneTest, EmptyReceiverBoundsGiveNoShadowMap)
{
    SetShadowQuality({0, 0, 0}, 4, 0, 30.0f);
    Light* sun = AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(30.0f), {1, 1, 1}, 0.5f, 10.0f);
    Camera* camera = MakeCamera({0, 0, 0});
    CullResults results;
    camera->Cull(results);
    ASSERT_TRUE(results.hasShadowCullData);
    VisibleLight visible;
    visible.light = sun;
    visible.lightType = kLightTypeDirectional;
    const int created = GetRenderBufferManager().GetCreatedCount();
    Matrix4x4f matrices[4];
    EXPECT_EQ(RenderShadowMap(results.shadowCullData, visible, MinMaxAABB(), matrices), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetCreatedCount(), created);
}

// The camera's light cull gives a shadow entry to each on-screen light with a shadow type, while the quality
// level has shadows; the visible light points at its entry, which holds its index among the visible lights.
TEST_P(ShadowSceneTest, TheCamerasLightCullPointsEachShadowedLightAtItsEntry)
{
    SetShadowQuality({0, 0, 0}, 4, 0, 30.0f);
    Light* sun = AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(30.0f), {1, 1, 1}, 0.5f, 10.0f);
    SetHardShadows(*sun);
    Light* lamp = AddLight(kLightTypePoint, {0, 0, 5}, Quaternionf(), {1, 1, 1}, 0.5f, 4.0f);
    SetHardShadows(*lamp);
    AddLight(kLightTypePoint, {0.5f, 0, 5}, Quaternionf(), {1, 1, 1}, 0.5f, 4.0f); // no shadow type
    Light* behind = AddLight(kLightTypePoint, {0, 0, -50}, Quaternionf(), {1, 1, 1}, 0.5f, 4.0f);
    SetHardShadows(*behind); // out of the camera's sight
    Camera* camera = MakeCamera({0, 0, 0});
    CullResults results;
    camera->Cull(results);
    const std::vector<VisibleLight>& lights = results.visibleLights.lights;
    std::vector<const Light*> shadowed;
    for (size_t i = 0; i < results.shadowedLights.size(); ++i)
    {
        const int32_t index = results.shadowedLights[i];
        ASSERT_GE(index, 0);
        ASSERT_LT(size_t(index), lights.size());
        EXPECT_EQ(lights[size_t(index)].shadowData, &results.shadowedLights[i]);
        shadowed.push_back(lights[size_t(index)].light);
    }
    EXPECT_EQ(shadowed.size(), 2u);
    EXPECT_NE(std::find(shadowed.begin(), shadowed.end(), sun), shadowed.end());
    EXPECT_NE(std::find(shadowed.begin(), shadowed.end(), lamp), shadowed.end());
    int pointed = 0;
    for (const VisibleLight& visible : lights)
        pointed += visible.shadowData != nullptr ? 1 : 0;
    EXPECT_EQ(pointed, 2);

    // Without shadows in the quality level no light gets an entry.
    GetQualitySettings()->m_QualitySettings[0].shadows = 0;
    camera->Cull(results);
    EXPECT_TRUE(results.shadowedLights.empty());
    for (const VisibleLight& visible : results.visibleLights.lights)
        EXPECT_EQ(visible.shadowData, nullptr);
}

INSTANTIATE_TEST_SUITE_P(GLES, ShadowSceneTest, ::testing::Values(2, 3, 30), GlesParameterName);
// ---- The deferred lighting loop ----

// A perspective camera at the origin looking along +z (90 degrees of view, near 0.5, far 20) on the deferred
// path: its opaque objects with a deferred subshader go through the base, lighting and final passes.
class DeferredSceneTest : public RenderLoopSceneTest
{
protected:
    void SetUp() override
    {
        RenderLoopSceneTest::SetUp();
        if (!DeviceReady())
            return;
        // What the player's device start-up does after the device's own capabilities.
        gGraphicsCaps.SharedCapsPostInit();
        // Both contexts of the software renderer the tests run on take the deferred path: a device that
        // lost it is a fault to see, not a reason to skip.
        ASSERT_TRUE(gGraphicsCaps.hasPrePassRenderLoop) << "the device cannot take the deferred path";
        auto* mapper = Make<ScriptMapper>();
        SetManagerInTable(kScriptMapper, mapper);
        mapper->GetShaders().Add(LoadShader("Internal-PrePassLighting.shader")->GetInstanceID(),
                                 "Hidden/Internal-PrePassLighting");
        // The camera draws into a texture of its own, copied to the screen at the end.
        mapper->GetShaders().Add(LoadShader("Internal-BlitCopy.shader")->GetInstanceID(), "Hidden/BlitCopy");
        mapper->GetShaders().Add(LoadShader("Internal-PrePassCollectShadows.shader")->GetInstanceID(),
                                 "Hidden/Internal-PrePassCollectShadows");
        mapper->GetShaders().Add(LoadShader("Internal-CombineDepthNormals.shader")->GetInstanceID(),
                                 "Hidden/Internal-CombineDepthNormals");
        mapper->GetShaders().Add(LoadShader("Camera-DepthTexture.shader")->GetInstanceID(),
                                 "Hidden/Camera-DepthTexture");
        mapper->GetShaders().Add(LoadShader("Shadow-ScreenBlur.shader")->GetInstanceID(), "Hidden/Shadow-ScreenBlur");
        // The light volumes: a cube that holds the unit sphere for both sphere meshes, the pyramid over the
        // spot light's cone (apex at the origin, base over -1..1 at z = 1).
        m_OwnManager = GetPersistentManager() == nullptr;
        if (m_OwnManager)
            CreatePathNamePersistentManager(2);
        BuiltinResourceRegistry& registry = GetBuiltinResourceRegistry();
        registry.SetResourceFilePath("Library/vorna default resources");
        // Clears of part of a target draw the clear shader's quad.
        registry.RegisterResource(68, "Internal-Clear.shader", "Shader");
        registry.RegisterResource(10211, "icosphere.fbx", "Mesh");
        registry.RegisterResource(10212, "icosahedron.fbx", "Mesh");
        registry.RegisterResource(10213, "pyramid.fbx", "Mesh");
        // The default spot cookie.
        registry.RegisterResource(10001, "Soft.psd", "Texture2D");
        registry.SortResources();
        registry.AllowAccess();
        for (const BuiltinResourceEntry& entry : registry.GetEntries())
        {
            if (entry.fileID == 68)
            {
                auto* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, entry.instanceID,
                                                                       VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
                shader->Reset();
                ASSERT_TRUE(shader->SetScript(ReadShaderText("Internal-Clear.shader")));
                m_ClearShader = shader;
                continue;
            }
            if (entry.fileID == 10001)
            {
                m_SoftCookie = static_cast<Texture2D*>(CreateObjectOfClass(
                    Texture2D::kClassID, entry.instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
                m_SoftCookie->Reset();
                FillSoftCookie(*m_SoftCookie);
                continue;
            }
            auto* mesh = static_cast<Mesh*>(
                CreateObjectOfClass(Mesh::kClassID, entry.instanceID, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
            mesh->Reset();
            if (std::strcmp(entry.path, "pyramid.fbx") == 0)
                FillVolume(*mesh, {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {0, 0, 0.6f},
                           {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 2, 3}, {1, 3, 4}});
            else
            {
                std::vector<Vector3f> corners;
                for (int i = 0; i < 8; ++i)
                    corners.push_back(Vector3f(i & 1 ? 1.01f : -1.01f, i & 2 ? 1.01f : -1.01f, i & 4 ? 1.01f : -1.01f));
                FillVolume(*mesh, corners, {0, 0, 0},
                           {{0, 1, 3}, {0, 3, 2}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                            {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 3, 7}, {1, 7, 5}});
            }
            m_Meshes.push_back(mesh);
        }
    }

    void ReleaseDrawObjects() override
    {
        SetManagerInTable(kScriptMapper, nullptr);
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        m_Meshes.clear();
        if (m_ClearShader != nullptr)
            DeleteObject(m_ClearShader);
        m_ClearShader = nullptr;
        if (m_SoftCookie != nullptr)
            DeleteObject(m_SoftCookie);
        m_SoftCookie = nullptr;
        if (GetBuiltinResourceRegistry().IsAccessAllowed())
            DestroyBuiltinResourceRegistry();
        if (m_OwnManager)
            CleanupPersistentManager();
        RenderLoopSceneTest::ReleaseDrawObjects();
    }

    // A closed mesh of the triangles, each wound so that it faces away from `inside`.
    static void FillVolume(Mesh& mesh, const std::vector<Vector3f>& corners, const Vector3f& inside,
                           const std::vector<std::array<int, 3>>& triangles)
    {
        std::vector<uint16_t> indices;
        for (const auto& t : triangles)
        {
            const Vector3f a = corners[size_t(t[0])], b = corners[size_t(t[1])], c = corners[size_t(t[2])];
            const bool outward = Dot(Cross(b - a, c - a), (a + b + c) * (1.0f / 3.0f) - inside) > 0.0f;
            indices.insert(indices.end(), {uint16_t(t[0]), uint16_t(outward ? t[1] : t[2]),
                                           uint16_t(outward ? t[2] : t[1])});
        }
        mesh.SetVertices(corners);
        EXPECT_TRUE(mesh.SetIndices(0, indices, kMeshTopologyTriangles));
    }

    Camera* MakePerspectiveCamera(int path)
    {
        Camera* camera = MakeCamera({0, 0, 0});
        camera->SetOrthographic(false);
        camera->SetFov(90.0f);
        camera->SetRenderingPath(path);
        return camera;
    }

    // Where the view ray of a pixel centre meets the plane z = kPlaneDepth (90 degrees of view: the pixel's
    // normalized coordinates are the ray's slopes).
    static Vector3f PlanePointOf(int px, int py)
    {
        return Vector3f(PixelCentre(px, kSize) * kPlaneDepth, PixelCentre(py, kSize) * kPlaneDepth, kPlaneDepth);
    }

    Material* Diffuse(const Rgbf& albedo)
    {
        Material* material = Material::CreateMaterial(LoadShader("Normal-Diffuse.shader"), 0);
        material->SetColor(m_Color, ColorRGBAf(albedo[0], albedo[1], albedo[2], 1.0f));
        material->SetTexture(m_MainTex, m_White);
        return material;
    }

    bool m_OwnManager = false;
    std::vector<Mesh*> m_Meshes;
    Shader* m_ClearShader = nullptr;
    Texture2D* m_SoftCookie = nullptr;
};

// A plane lit by a directional light (drawn as a screen quad), a point light and a spot light (drawn as
// their volumes with the stencil test): every pixel is the albedo times the ambient plus each light's term,
// worked out here from the light's colour, the cosine, the range attenuation and the spot's cone. An unlit
// quad in front, whose shader has no deferred passes, is drawn afterwards by the forward loop. The same scene
// through the forward loop gives the same picture.
TEST_P(DeferredSceneTest, DirectionalPointAndSpotLightsLightAPlaneAsTheForwardLoopDoes)
{
    const Rgbf ambient = {0.1f, 0.15f, 0.2f};
    SetLightingSettings(ambient, 4);
    const Rgbf albedo = {0.8f, 0.7f, 0.6f};
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, Diffuse(albedo));
    const Rgbf unlit = {0.2f, 0.9f, 0.3f};
    const QuadLayout front = {-2.0f, 1.0f, -1.0f, 2.0f, 4.0f};
    AddMeshQuad(front, OpaqueMaterial(unlit));
    UpdatePendingRenderers();

    const Rgbf sun = {1.0f, 0.9f, 0.5f};
    AddLight(kLightTypeDirectional, {0, 0, 0}, AboutX(60.0f), sun, 0.3f, 10.0f);
    const Vector3f lamp = {-2.0f, -1.5f, 3.6f};
    const Rgbf lampColor = {0.2f, 0.6f, 1.0f};
    AddLight(kLightTypePoint, lamp, Quaternionf(), lampColor, 0.8f, 2.5f);
    const Vector3f spot = {2.0f, 2.0f, 2.5f};
    const Rgbf spotColor = {0.9f, 0.3f, 0.2f};
    AddLight(kLightTypeSpot, spot, Quaternionf(), spotColor, 0.7f, 4.0f, 90.0f);
    Camera* camera = MakePerspectiveCamera(2);
    RenderFrame();
    const std::vector<Rgba> deferred = ReadScreen();

    const auto expected = [&](int px, int py)
    {
        // The unlit quad at z = 4 covers the pixels whose rays meet it.
        const float sx = PixelCentre(px, kSize) * front.depth, sy = PixelCentre(py, kSize) * front.depth;
        if (Covers(front, sx, sy))
            return unlit;
        const Vector3f p = PlanePointOf(px, py);
        Rgbf light = Sum(ambient, Scaled(sun, 2.0f * 0.3f * 0.5f));
        light = Sum(light, PointLightAt(lamp, lampColor, 0.8f, 2.5f, p.x, p.y));
        const float off = std::sqrt((p.x - spot.x) * (p.x - spot.x) + (p.y - spot.y) * (p.y - spot.y));
        const float tangent = off / (kPlaneDepth - spot.z); // against tan 45 = 1
        const float cone = std::clamp((1.0f - tangent) * 2.0f, 0.0f, 1.0f);
        light = Sum(light, Scaled(PointLightAt(spot, spotColor, 0.7f, 4.0f, p.x, p.y), cone));
        return Times(albedo, light);
    };
    // The light buffer holds exp2(-light) in 8 bits: up to about 1.5% of the light's value off.
    ExpectDrawnPixels(deferred, kSize, kSize,
                      [&](int x, int y)
                      {
                          const Rgbf want = expected(x, y);
                          return Rgba{ToByte(want[0]), ToByte(want[1]), ToByte(want[2]), 255};
                      },
                      5, 1, 3);
    // Each light reaches its part of the picture: bluer at the lamp, redder under the spot.
    EXPECT_GT(deferred[3 * kSize + 3][2], deferred[12 * kSize + 12][2]);
    EXPECT_GT(deferred[12 * kSize + 12][0], deferred[3 * kSize + 3][0]);

    camera->SetRenderingPath(1);
    RenderFrame();
    ExpectDrawnPixels(ReadScreen(), kSize, kSize,
                      [&](int x, int y) { return deferred[size_t(y) * kSize + size_t(x)]; }, 6, 1, 3);
}

// One light at a time throws a box's shadow on the plane through the deferred loop (a directional light
// collected into screen space, a spot light's map, a point light's cube map): each compared pixel is the
// albedo times the ambient plus, unless the segment from its plane point toward the light passes through the
// box, the light's term worked out here; pixels whose shadow state changes within the map's texel reach,
// and those the box covers, are left out. The same scene through the forward loop matches the deferred
// picture on those pixels.
TEST_P(DeferredSceneTest, ShadowsOfDirectionalSpotAndPointLightsMatchTheRayTestAndTheForwardLoop)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.15f};
    SetLightingSettings(ambient, 4);
    QualitySetting& level = GetQualitySettings()->m_QualitySettings[0];
    level.shadows = 2;
    level.shadowProjection = 0;
    level.shadowResolution = 3;
    level.shadowDistance = 30.0f;
    level.shadowCascades = 1;
    const Rgbf albedo = {0.8f, 0.7f, 0.6f};
    Material* material = Diffuse(albedo);
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, material);
    const TestBox box = {{0.6f, 0.5f, 3.6f}, 0.8f};
    // The box is drawn with "Diffuse" too: built like the shadow tests' boxes.
    {
        std::vector<Vector3f> positions, normals;
        std::vector<uint16_t> indices;
        const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f})
            {
                const Vector3f n = axes[axis] * sign;
                const Vector3f u = axes[(axis + 1) % 3] * box.half, v = axes[(axis + 2) % 3] * box.half;
                const uint16_t base = uint16_t(positions.size());
                const Vector3f corners[4] = {n * box.half - u - v, n * box.half - u + v, n * box.half + u + v,
                                             n * box.half + u - v};
                for (const Vector3f& corner : corners)
                {
                    positions.push_back(corner);
                    normals.push_back(n);
                }
                const bool along = Dot(Cross(corners[1] - corners[0], corners[2] - corners[0]), n) > 0.0f;
                const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
                const uint16_t reversed[6] = {0, 2, 1, 0, 3, 2};
                for (int k = 0; k < 6; ++k)
                    indices.push_back(uint16_t(base + (along ? order[k] : reversed[k])));
            }
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(positions);
        mesh->SetNormals(normals.data(), int(normals.size()));
        std::vector<Vector2f> uvs(positions.size(), Vector2f(0.5f, 0.5f));
        mesh->SetUv(0, uvs.data(), int(uvs.size()));
        EXPECT_TRUE(mesh->SetIndices(0, indices, kMeshTopologyTriangles));
        GameObject* go = MakeGameObjectAt(box.centre);
        Add<MeshFilter>(*go)->SetSharedMesh(PPtr<Mesh>(mesh));
        Add<MeshRenderer>(*go)->SetSharedMaterial(0, material);
    }
    UpdatePendingRenderers();
    Camera* camera = MakePerspectiveCamera(2);

    struct Case
    {
        const char* name;
        LightType type;
        Vector3f position;
        Quaternionf rotation;
        float intensity, range, spotAngle;
        float margin; // how far a plane point may move, per unit of its distance from the light, and keep its state
    };
    const Case cases[] = {
        {"directional", kLightTypeDirectional, {0, 0, 0}, AboutX(45.0f), 0.4f, 10.0f, 30.0f, 0.03f},
        {"spot", kLightTypeSpot, {0.2f, 0.1f, 2.2f}, Quaternionf(), 0.9f, 8.0f, 90.0f, 0.12f},
        {"point", kLightTypePoint, {0.0f, 0.0f, 2.2f}, Quaternionf(), 0.9f, 6.0f, 30.0f, 0.15f},
    };
    const Rgbf color = {1.0f, 0.9f, 0.8f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Light* light = AddLight(c.type, c.position, c.rotation, color, c.intensity, c.range, c.spotAngle);
        ShadowSettings shadows = light->GetShadows();
        shadows.m_Type = 1;
        shadows.m_Strength = 1.0f;
        // The small screen's 64-texel map is read up to a texel off near its edges: a bias beyond that slope.
        if (c.type == kLightTypeDirectional)
            shadows.m_Bias = 0.3f;
        light->SetShadows(shadows);
        camera->SetRenderingPath(2);
        RenderFrame();
        const std::vector<Rgba> deferred = ReadScreen();
        camera->SetRenderingPath(1);
        RenderFrame();
        const std::vector<Rgba> forward = ReadScreen();
        light->SetEnabled(false);

        const Vector3f toSun = -RotateVectorByQuat(c.rotation, Vector3f(0, 0, 1));
        const auto towardLight = [&](const Vector3f& p)
        { return c.type == kLightTypeDirectional ? p + toSun * 20.0f : c.position; };
        const auto shadowedAt = [&](const Vector3f& p) { return SegmentHitsBox(p, towardLight(p), box); };
        int compared = 0, shadowedCount = 0, mismatches = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                const Vector3f p = PlanePointOf(px, py);
                if (SegmentHitsBox(Vector3f(0, 0, 0), p, box))
                    continue;
                const float reach = c.margin * (c.type == kLightTypeDirectional ? 10.0f : Magnitude(p - c.position));
                const bool here = shadowedAt(p);
                bool steady = true;
                for (float dx : {-reach, 0.0f, reach})
                    for (float dy : {-reach, 0.0f, reach})
                        steady = steady && shadowedAt(p + Vector3f(dx, dy, 0.0f)) == here;
                if (!steady)
                    continue;
                ++compared;
                shadowedCount += here ? 1 : 0;
                Rgbf term = {0, 0, 0};
                if (!here && c.type == kLightTypeDirectional)
                    term = Scaled(color, 2.0f * c.intensity * Dot(toSun, Vector3f(0, 0, -1)));
                else if (!here)
                {
                    term = PointLightAt(c.position, color, c.intensity, c.range, p.x, p.y);
                    if (c.type == kLightTypeSpot)
                    {
                        const float off = std::sqrt((p.x - c.position.x) * (p.x - c.position.x) +
                                                    (p.y - c.position.y) * (p.y - c.position.y));
                        term = Scaled(term, std::clamp((1.0f - off / (kPlaneDepth - c.position.z)) * 2.0f, 0.0f, 1.0f));
                    }
                }
                const Rgbf want = Times(albedo, Sum(ambient, term));
                const Rgba got = deferred[size_t(py) * kSize + size_t(px)];
                const Rgba other = forward[size_t(py) * kSize + size_t(px)];
                bool same = true;
                for (int ch = 0; ch < 3; ++ch)
                    same = same && std::abs(got[ch] - ToByte(want[ch])) <= 5 && std::abs(got[ch] - other[ch]) <= 6;
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") " << (here ? "shadowed" : "lit")
                                  << ": deferred " << ::testing::PrintToString(got) << " forward "
                                  << ::testing::PrintToString(other) << " want " << ToByte(want[0]) << " "
                                  << ToByte(want[1]) << " " << ToByte(want[2]);
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(compared, kSize * kSize / 3);
        EXPECT_GT(shadowedCount, 4);
    }
}

// A camera asking for depth and normals on the deferred path gets the combined texture: a plane turned 30
// degrees toward the floor, seen through a transparent quad that shows the texture's texels on the screen.
// Each pixel holds the plane's view-space normal (x right, y up, z toward the viewer), stereographically
// projected, divided by 1.7777 and mapped into 0..1, and the view depth where its view ray meets the plane in
// units of the far distance, packed into two bytes; both worked out here from the plane.
TEST_P(DeferredSceneTest, TheCombinedDepthAndNormalsTextureHoldsEachPixelsViewNormalAndDepth)
{
    SetLightingSettings({0.2f, 0.2f, 0.2f}, 4);
    const float angle = float(M_PI) / 6.0f;
    const Vector3f normal(0.0f, -std::sin(angle), -std::cos(angle));
    const Vector3f across(1.0f, 0.0f, 0.0f), up(0.0f, std::cos(angle), -std::sin(angle));
    const Vector3f centre(0.0f, 0.0f, kPlaneDepth);
    {
        Vector3f corners[4] = {centre - across * 30.0f - up * 30.0f, centre - across * 30.0f + up * 30.0f,
                               centre + across * 30.0f + up * 30.0f, centre + across * 30.0f - up * 30.0f};
        if (Dot(Cross(corners[1] - corners[0], corners[2] - corners[0]), normal) < 0.0f)
            std::swap(corners[1], corners[3]);
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>(corners, corners + 4));
        const Vector3f normals[4] = {normal, normal, normal, normal};
        mesh->SetNormals(normals, 4);
        const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->SetUv(0, uvs, 4);
        EXPECT_TRUE(mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles));
        GameObject* go = MakeGameObjectAt(Vector3f(0, 0, 0));
        Add<MeshFilter>(*go)->SetSharedMesh(PPtr<Mesh>(mesh));
        Add<MeshRenderer>(*go)->SetSharedMaterial(0, Diffuse({1, 1, 1}));
    }
    Shader* show = Make<Shader>();
    ASSERT_TRUE(show->SetScript(
        std::string("Shader \"Test/ShowDepthNormals\" {\nSubShader {\nTags { \"Queue\" = \"Transparent\" }\n") +
        TestPassText("ZTest Always\nZWrite Off\nCull Off", kUvVertex,
                     "uniform highp sampler2D _CameraDepthNormalsTexture;\nvarying highp vec2 uv;\n"
                     "void main() { gl_FragColor = texture2D(_CameraDepthNormalsTexture, gl_FragCoord.xy / 16.0); }") +
        "}\n}\n"));
    AddMeshQuad({-2.0f, -2.0f, 2.0f, 2.0f, 1.0f}, Material::CreateMaterial(show, 0));
    UpdatePendingRenderers();
    Camera* camera = MakePerspectiveCamera(2);
    camera->SetDepthTextureMode(2);
    RenderFrame();
    const std::vector<Rgba> pixels = ReadScreen();

    const float far = camera->GetFar();
    const float k = 1.7777f;
    const float ex = normal.x / (-normal.z + 1.0f) / k * 0.5f + 0.5f;
    const float ey = normal.y / (-normal.z + 1.0f) / k * 0.5f + 0.5f;
    int mismatches = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            const Vector3f ray(PixelCentre(px, kSize), PixelCentre(py, kSize), 1.0f);
            const float depth = Dot(centre, normal) / Dot(ray, normal) / far;
            const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
            const float decoded = float(got[2]) / 255.0f + float(got[3]) / 65025.0f;
            const bool same = std::abs(got[0] - ToByte(ex)) <= 2 && std::abs(got[1] - ToByte(ey)) <= 2 &&
                              std::fabs(decoded - depth) <= 0.002f;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << px << ", " << py << "): got " << ::testing::PrintToString(got)
                              << " want normal " << ToByte(ex) << " " << ToByte(ey) << " depth " << depth
                              << " (read " << decoded << ")";
        }
    EXPECT_EQ(mismatches, 0);
}

// A Diffuse plane (deferred) behind an unlit quad (no deferred passes, drawn forward). With the camera asking
// for a depth texture, the quad's depth goes into the camera depth texture before the lighting pass; without
// it the texture keeps the plane's depth alone, unless the main light is a shadowed directional light and the
// quad receives shadows (its shader has a forward pass). On the forward path the
// camera draws its depth texture of both through the depth shader before the loop. A transparent quad shows
// the texture, its depth packed into red and green, against the window depth of a perspective projection
// worked out here: f (d - n) / (d (f - n)) for view depth d.
TEST_P(DeferredSceneTest, TheLeftoverObjectsDepthGoesIntoTheCameraDepthTexture)
{
    SetLightingSettings({0.2f, 0.2f, 0.2f}, 4);
    AddMeshQuad({-8.0f, -8.0f, 8.0f, 8.0f, kPlaneDepth}, Diffuse({1, 1, 1}));
    constexpr float quadDepth = 2.0f;
    Shader* forwardOnly = Make<Shader>();
    ASSERT_TRUE(forwardOnly->SetScript(
        std::string("Shader \"Test/ForwardOnly\" {\nSubShader {\nTags { \"RenderType\" = \"Opaque\" }\n") +
        TestPassText("Tags { \"LightMode\" = \"ForwardBase\" }", kUvVertex,
                     "void main() { gl_FragColor = vec4(1.0); }") +
        "}\n}\n"));
    MeshRenderer* quad = AddMeshQuad({-1.0f, -1.0f, 1.0f, 1.0f, quadDepth}, Material::CreateMaterial(forwardOnly, 0));
    Shader* show = Make<Shader>();
    ASSERT_TRUE(show->SetScript(
        std::string("Shader \"Test/ShowDepth\" {\nSubShader {\nTags { \"Queue\" = \"Transparent\" }\n") +
        TestPassText("ZTest Always\nZWrite Off\nCull Off", kUvVertex,
                     "uniform highp sampler2D _CameraDepthTexture;\nvarying highp vec2 uv;\n"
                     "void main() {\n"
                     "    highp float d = texture2D(_CameraDepthTexture, gl_FragCoord.xy / 16.0).r;\n"
                     "    highp vec2 p = fract(vec2(1.0, 255.0) * d);\n"
                     "    p.x -= p.y / 255.0;\n"
                     "    gl_FragColor = vec4(p, 0.0, 1.0);\n"
                     "}") +
        "}\n}\n"));
    AddMeshQuad({-2.0f, -2.0f, 2.0f, 2.0f, 1.0f}, Material::CreateMaterial(show, 0));
    UpdatePendingRenderers();
    QualitySetting& level = GetQualitySettings()->m_QualitySettings[0];
    level.shadows = 2;
    level.shadowDistance = 30.0f;
    level.shadowCascades = 1;
    Light* sun = AddLight(kLightTypeDirectional, {0, 0, 0}, Quaternionf(), {1, 1, 1}, 0.5f, 10.0f);
    ShadowSettings shadows = sun->GetShadows();
    shadows.m_Type = 1;
    sun->SetShadows(shadows);
    Camera* camera = MakePerspectiveCamera(2);
    const float n = camera->GetNear(), f = camera->GetFar();
    auto windowDepth = [&](float d) { return f * (d - n) / (d * (f - n)); };

    struct DepthCase
    {
        const char* name;
        int renderingPath;
        int depthTextureMode;
        bool shadowedSun;
        bool receives;
        bool quadInTexture;
    };
    const DepthCase cases[] = {{"deferred, depth texture asked for", 2, 1, false, true, true},
                               {"deferred, no depth texture asked for", 2, 0, false, true, false},
                               {"deferred, shadowed sun, a receiver", 2, 0, true, true, true},
                               {"deferred, shadowed sun, not a receiver", 2, 0, true, false, false},
                               {"forward, depth texture asked for", 1, 1, false, true, true}};
    for (const DepthCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera->SetRenderingPath(c.renderingPath);
        camera->SetDepthTextureMode(c.depthTextureMode);
        sun->SetEnabled(c.shadowedSun);
        quad->SetReceiveShadows(c.receives);
        RenderFrame();
        const std::vector<Rgba> pixels = ReadScreen();
        int mismatches = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                // The quad spans -1..1 at depth 2: half the view each way, pixels 4 to 11.
                const bool onQuad = px >= 4 && px <= 11 && py >= 4 && py <= 11;
                const float want = windowDepth(onQuad && c.quadInTexture ? quadDepth : kPlaneDepth);
                const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
                const float decoded = float(got[0]) / 255.0f + float(got[1]) / 65025.0f;
                if (std::fabs(decoded - want) > 0.003f && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << "): depth " << decoded << ", want " << want;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// A directional light with a 4 x 4 cookie shining straight at the plane: the light's space puts each plane
// point (x, y) at cookie coordinates (x, y) / size + 0.5, repeated; the cookie's alpha there scales the light.
// Pixels within a twentieth of a texel of a cookie texel's edge are left out.
TEST_P(DeferredSceneTest, ADirectionalLightsCookieScalesItsLightByTheCookiesAlpha)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetLightingSettings(ambient, 4);
    const Rgbf albedo = {0.8f, 0.8f, 0.8f};
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, Diffuse(albedo));
    UpdatePendingRenderers();
    Texture2D* cookie = Make<Texture2D>();
    ASSERT_TRUE(cookie->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
    const auto alphaOf = [](int i, int j) { return uint8_t(((i * 5 + j * 3) % 8) * 32 + 15); };
    uint8_t* texels = cookie->GetRawImageData();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            uint8_t* t = texels + (j * 4 + i) * 4;
            t[0] = t[1] = t[2] = 255;
            t[3] = alphaOf(i, j);
        }
    cookie->SetFilterMode(0);
    cookie->SetWrapMode(0);
    cookie->Apply(false, false);
    const float size = 4.0f, intensity = 0.5f;
    const Rgbf sun = {1.0f, 0.9f, 0.8f};
    Light* light = AddLight(kLightTypeDirectional, {0, 0, 0}, Quaternionf(), sun, intensity, 10.0f);
    light->SetCookieSize(size);
    light->SetCookie(cookie);
    MakePerspectiveCamera(2);
    RenderFrame();
    const std::vector<Rgba> pixels = ReadScreen();

    int compared = 0, mismatches = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            const Vector3f p = PlanePointOf(px, py);
            const float u = (p.x / size + 0.5f) * 4.0f, v = (p.y / size + 0.5f) * 4.0f;
            const float fu = u - std::floor(u), fv = v - std::floor(v);
            if (fu < 0.05f || fu > 0.95f || fv < 0.05f || fv > 0.95f)
                continue;
            const int i = ((int(std::floor(u)) % 4) + 4) % 4, j = ((int(std::floor(v)) % 4) + 4) % 4;
            const float alpha = float(alphaOf(i, j)) / 255.0f;
            const Rgbf want = Times(albedo, Sum(ambient, Scaled(sun, 2.0f * intensity * alpha)));
            const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
            ++compared;
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(got[c] - ToByte(want[c])) <= 5;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") cookie texel (" << i << ", " << j << "): got "
                              << ::testing::PrintToString(got) << " want " << ToByte(want[0]) << " " << ToByte(want[1])
                              << " " << ToByte(want[2]);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(compared, kSize * kSize / 2);

    // The lighting material reads the cookie with a mip bias of -8.
    int biased = 0;
    for (size_t i = 0; i < cookie->GetTexEnvUserCount(); ++i)
        biased += cookie->GetTexEnvUser(i)->m_MipBias == -8.0f ? 1 : 0;
    EXPECT_EQ(biased, 1);
}

// A soft directional shadow through the deferred loop: on the OpenGL ES 3.0 device (which has soft shadows)
// the collected screen-space shadow is blurred, so each pixel shows the mean of the hard shadow at its own
// texel and at the blur's eight taps (the pattern times softness x window factor x texel size, shrunk by
// 1 / (1 + fade x depth / far)), taps on the box (depth far from the plane's) weighing nothing; on the 2.0
// device, without soft shadows, the hard shadow stays. The hard shadow of a texel is the ray test at the
// plane point its pixel sees; pixels using a texel near a shadow edge, and the caster's own pixels, are left
// out.
TEST_P(DeferredSceneTest, ASoftDirectionalShadowIsTheCollectedShadowBlurredByThePattern)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetLightingSettings(ambient, 4);
    QualitySetting& level = GetQualitySettings()->m_QualitySettings[0];
    level.shadows = 2;
    level.shadowProjection = 0;
    level.shadowResolution = 3;
    level.shadowDistance = 30.0f;
    level.shadowCascades = 1;
    const Rgbf albedo = {0.8f, 0.8f, 0.8f};
    Material* material = Diffuse(albedo);
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, material);
    // A caster quad whose shadow's edges fall halfway between pixel centres of the plane (pixels are 0.625
    // world units wide there; the light drops 45 degrees, moving the shadow 2.2 units down).
    const QuadLayout face = {0.0f, 0.95f, 1.25f, 2.825f, 2.8f};
    AddMeshQuad(face, material);
    UpdatePendingRenderers();
    const float intensity = 0.4f;
    const Rgbf sun = {1.0f, 1.0f, 1.0f};
    const Quaternionf rotation = AboutX(45.0f);
    Light* light = AddLight(kLightTypeDirectional, {0, 0, 0}, rotation, sun, intensity, 10.0f);
    ShadowSettings shadows = light->GetShadows();
    shadows.m_Type = 2;
    shadows.m_Strength = 1.0f;
    shadows.m_Bias = 0.3f;
    shadows.m_Softness = 2.32f;
    shadows.m_SoftnessFade = 0.1f;
    light->SetShadows(shadows);
    MakePerspectiveCamera(2);
    RenderFrame();
    const std::vector<Rgba> pixels = ReadScreen();
    const bool soft = GetParam() >= 30;

    const Vector3f toSun = -RotateVectorByQuat(rotation, Vector3f(0, 0, 1));
    const auto coversPixel = [&](int px, int py)
    { return Covers(face, PixelCentre(px, kSize) * face.depth, PixelCentre(py, kSize) * face.depth); };
    const auto shadowedAt = [&](const Vector3f& p)
    {
        const float t = (face.depth - p.z) / toSun.z;
        const Vector3f q = p + toSun * t;
        return Covers(face, q.x, q.y);
    };
    // The hard shadow of a texel, or -1 where it changes within the map's reach.
    const auto hard = [&](int px, int py)
    {
        const Vector3f p = PlanePointOf(px, py);
        const bool here = shadowedAt(p);
        for (float dx : {-0.3f, 0.0f, 0.3f})
            for (float dy : {-0.3f, 0.0f, 0.3f})
                if (shadowedAt(p + Vector3f(dx, dy, 0.0f)) != here)
                    return -1.0f;
        return here ? 0.0f : 1.0f;
    };
    // The plane's view depth 5 / far (far 20), as the collection packs it into two bytes.
    const float depth = 63.0f / 255.0f + 191.0f / 65025.0f;
    const float radius = 1.0f / (1.0f + shadows.m_SoftnessFade * depth);
    const float scale = shadows.m_Softness * 1.0f * radius; // in texels: the window factor is 1, texel size 1/16
    int compared = 0, mismatches = 0, penumbra = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            if (coversPixel(px, py))
                continue;
            float sum = hard(px, py), weights = 1.0f;
            bool usable = sum >= 0.0f;
            for (int i = 0; soft && usable && i < 8; ++i)
            {
                const float tx = float(px) + 0.5f + kTestBlurTaps[i][0] * scale;
                const float ty = float(py) + 0.5f + kTestBlurTaps[i][1] * scale;
                const int x = int(std::floor(tx)), y = int(std::floor(ty));
                if (x < 0 || y < 0 || x >= kSize || y >= kSize)
                {
                    usable = false;
                    break;
                }
                if (coversPixel(x, y))
                    continue; // the caster's depth lies far from the plane's: no weight
                const float s = hard(x, y);
                usable = s >= 0.0f;
                sum += s;
                weights += 1.0f;
            }
            if (!usable)
                continue;
            ++compared;
            const float shadow = sum / weights;
            penumbra += shadow > 0.02f && shadow < 0.98f ? 1 : 0;
            const Rgbf want =
                Times(albedo, Sum(ambient, Scaled(sun, 2.0f * intensity * Dot(toSun, Vector3f(0, 0, -1)) * shadow)));
            const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(got[c] - ToByte(want[c])) <= 5;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << px << ", " << py << "): got " << ::testing::PrintToString(got)
                              << " want " << ToByte(want[0]) << " (shadow " << shadow << ")";
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(compared, kSize * kSize / 4);
    if (soft)
        EXPECT_GT(penumbra, 3);
    else
        EXPECT_EQ(penumbra, 0);
}

// A point light with a cube cookie of six plain faces (each its own alpha) over the plane: each pixel shows
// the light scaled by the alpha of the face that the direction from the light to its plane point falls on (the
// axis of the largest component, with its sign). Pixels within 0.3 units of a face's edge are left out.
TEST_P(DeferredSceneTest, APointLightsCubeCookieScalesItsLightByTheFaceInItsDirection)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetLightingSettings(ambient, 4);
    const Rgbf albedo = {0.8f, 0.8f, 0.8f};
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, Diffuse(albedo));
    UpdatePendingRenderers();
    auto* cookie = Make<Cubemap>();
    ASSERT_TRUE(cookie->InitTexture(4, 4, kTexFormatRGBA32, 0u, 6, 0));
    // Faces in the order +x, -x, +y, -y, +z, -z.
    const uint8_t faceAlpha[6] = {40, 80, 120, 160, 200, 240};
    uint8_t* texels = cookie->GetRawImageData();
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 16; ++i)
        {
            uint8_t* t = texels + (face * 16 + i) * 4;
            t[0] = t[1] = t[2] = 255;
            t[3] = faceAlpha[face];
        }
    cookie->SetFilterMode(0);
    cookie->Apply(false, false);
    const Vector3f lamp = {0.2f, -0.3f, 2.5f};
    const Rgbf color = {1.0f, 0.9f, 0.8f};
    const float intensity = 1.5f, range = 9.0f;
    Light* light = AddLight(kLightTypePoint, lamp, Quaternionf(), color, intensity, range);
    light->SetCookie(cookie);
    ASSERT_EQ(light->GetCookie(), cookie);
    MakePerspectiveCamera(2);
    RenderFrame();
    const std::vector<Rgba> pixels = ReadScreen();

    int compared = 0, mismatches = 0;
    std::array<bool, 6> seen = {};
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            const Vector3f p = PlanePointOf(px, py);
            const Vector3f d = p - lamp;
            const float a[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
            const int axis = a[0] >= a[1] && a[0] >= a[2] ? 0 : (a[1] >= a[2] ? 1 : 2);
            const float second = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
            if (a[axis] - second < 0.3f)
                continue;
            const float component = axis == 0 ? d.x : (axis == 1 ? d.y : d.z);
            const int face = axis * 2 + (component < 0.0f ? 1 : 0);
            seen[size_t(face)] = true;
            const float alpha = float(faceAlpha[face]) / 255.0f;
            const Rgbf want = Times(albedo, Sum(ambient, Scaled(PointLightAt(lamp, color, intensity, range, p.x, p.y), alpha)));
            const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
            ++compared;
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(got[c] - ToByte(want[c])) <= 5;
            if (!same && mismatches++ < 4)
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") face " << face << ": got "
                              << ::testing::PrintToString(got) << " want " << ToByte(want[0]) << " " << ToByte(want[1])
                              << " " << ToByte(want[2]);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(compared, kSize * kSize / 2);
    // The plane in front of the light meets the +z face and the four side faces.
    for (int face : {0, 1, 2, 3, 4})
        EXPECT_TRUE(seen[size_t(face)]) << "face " << face;
}

// A spot light turned 30 degrees about its forward axis with a 4 x 4 cookie of distinct alphas (point
// filtered, clamped): each pixel shows the point-light term of the spot scaled by the alpha of the cookie cell
// that its plane point projects onto: in the light's space (the inverse of its rotation applied to the
// offset from the light) u = 0.5 + 0.5 x / (z tan(angle / 2)) and v likewise with y. The cookie is the
// light's own, or the scene's spot cookie for a light without one (taking the place of the built-in soft
// cookie). Pixels within 0.08 cells of a cell edge or outside the cookie are left out. The forward loop's
// additive pass gives the same picture.
TEST_P(DeferredSceneTest, ASpotLightsCookieScalesItsLightByTheCookieCellItProjectsOnto)
{
    const Rgbf ambient = {0.1f, 0.1f, 0.1f};
    SetLightingSettings(ambient, 4);
    const Rgbf albedo = {0.8f, 0.8f, 0.8f};
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, Diffuse(albedo));
    UpdatePendingRenderers();
    Texture2D* cookie = Make<Texture2D>();
    ASSERT_TRUE(cookie->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
    const auto spotAlphaOf = [](int i, int j) { return uint8_t(((i * 3 + j * 5) % 8) * 32 + 20); };
    uint8_t* texels = cookie->GetRawImageData();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            uint8_t* t = texels + (j * 4 + i) * 4;
            t[0] = t[1] = t[2] = 255;
            t[3] = spotAlphaOf(i, j);
        }
    cookie->SetFilterMode(0);
    cookie->SetWrapMode(kTexWrapClamp);
    cookie->Apply(false, false);

    const Vector3f lamp = {0.3f, -0.2f, 1.0f};
    const Rgbf color = {1.0f, 0.9f, 0.8f};
    const float intensity = 1.2f, range = 9.0f, angle = 90.0f, turn = 30.0f;
    const float h = turn * float(M_PI) / 360.0f;
    Light* light = AddLight(kLightTypeSpot, lamp, Quaternionf(0.0f, 0.0f, std::sin(h), std::cos(h)), color, intensity,
                            range, angle);
    Camera* camera = MakePerspectiveCamera(2);

    const float tanHalf = std::tan(angle * 0.5f * float(M_PI) / 180.0f);
    const float cs = std::cos(turn * float(M_PI) / 180.0f), sn = std::sin(turn * float(M_PI) / 180.0f);
    for (const int path : {2, 1})
    for (const bool onLight : {true, false})
    {
        SCOPED_TRACE(path == 2 ? "deferred" : "forward");
        SCOPED_TRACE(onLight ? "the light's own cookie" : "the scene's spot cookie");
        camera->SetRenderingPath(path);
        // The scene's cookie first: a light takes its light texture when its cookie is set.
        GetRenderSettings()->SetSpotCookie(onLight ? nullptr : cookie);
        light->SetCookie(onLight ? cookie : nullptr);
        ASSERT_EQ(light->GetCookie(), onLight ? cookie : nullptr);
        RenderFrame();
        const std::vector<Rgba> pixels = ReadScreen();

        int compared = 0, mismatches = 0;
        std::array<bool, 16> seen = {};
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                const Vector3f p = PlanePointOf(px, py);
                const Vector3f d = p - lamp;
                // The inverse of the turn about z.
                const float lx = cs * d.x + sn * d.y, ly = -sn * d.x + cs * d.y;
                const float u = (0.5f + 0.5f * lx / (d.z * tanHalf)) * 4.0f;
                const float v = (0.5f + 0.5f * ly / (d.z * tanHalf)) * 4.0f;
                const float fu = u - std::floor(u), fv = v - std::floor(v);
                if (u < 0.0f || u >= 4.0f || v < 0.0f || v >= 4.0f || fu < 0.08f || fu > 0.92f || fv < 0.08f ||
                    fv > 0.92f)
                    continue;
                const int i = int(u), j = int(v);
                seen[size_t(j * 4 + i)] = true;
                const float alpha = float(spotAlphaOf(i, j)) / 255.0f;
                const Rgbf want =
                    Times(albedo, Sum(ambient, Scaled(PointLightAt(lamp, color, intensity, range, p.x, p.y), alpha)));
                const Rgba got = pixels[size_t(py) * kSize + size_t(px)];
                ++compared;
                bool same = true;
                for (int k = 0; k < 3; ++k)
                    same = same && std::abs(got[k] - ToByte(want[k])) <= 5;
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") cookie cell (" << i << ", " << j
                                  << "): got " << ::testing::PrintToString(got) << " want " << ToByte(want[0]) << " "
                                  << ToByte(want[1]) << " " << ToByte(want[2]);
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(compared, kSize * kSize / 4);
        int cells = 0;
        for (bool s : seen)
            cells += s ? 1 : 0;
        EXPECT_GE(cells, 12);
    }
}

// Without any light the final pass reads the small light buffer cleared to "no light": ambient alone.
TEST_P(DeferredSceneTest, WithoutLightsTheFinalPassShowsTheAmbientAlone)
{
    const Rgbf ambient = {0.3f, 0.2f, 0.1f};
    SetLightingSettings(ambient, 4);
    const Rgbf albedo = {0.9f, 0.8f, 0.7f};
    AddMeshQuad({-6.0f, -6.0f, 6.0f, 6.0f, kPlaneDepth}, Diffuse(albedo));
    UpdatePendingRenderers();
    MakePerspectiveCamera(2);
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [&](int, int) { return Times(albedo, ambient); });
}

// The lighting layers: the layers some light leaves out, the first four of them with stencil bits 3 to 0.
TEST(DeferredLightingLayers, FirstFourExcludedLayersGetStencilBitsDownFromThree)
{
    const LightingLayers none = BuildLightingLayers(0);
    EXPECT_EQ(none.count, 0);
    for (int bit : none.layerToStencilBit)
        EXPECT_EQ(bit, -1);
    const uint32_t mask = (1u << 2) | (1u << 5) | (1u << 9) | (1u << 17) | (1u << 31);
    const LightingLayers layers = BuildLightingLayers(mask);
    EXPECT_EQ(layers.count, 5);
    EXPECT_EQ(layers.layerMask, mask);
    const std::map<int, int> bits = {{2, 3}, {5, 2}, {9, 1}, {17, 0}};
    for (int layer = 0; layer < 32; ++layer)
    {
        auto found = bits.find(layer);
        EXPECT_EQ(layers.layerToStencilBit[layer], found != bits.end() ? found->second : -1) << "layer " << layer;
    }
}

INSTANTIATE_TEST_SUITE_P(GLES, DeferredSceneTest, ::testing::Values(2, 3, 30), GlesParameterName);

// ---- The sky ----

// A one-pass sky shader that shows the direction it is given: colour = texture coordinate x 0.5 + 0.5.
const char* const kDirectionSkyShader = R"(Shader "Test/SkyDirection" {
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 dir;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; dir = _glesMultiTexCoord0.xyz; }
#endif
#ifdef FRAGMENT
varying highp vec3 dir;
void main() { gl_FragColor = vec4(dir * 0.5 + 0.5, 1.0); }
#endif
"
                }
            }
            Program "fp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 dir;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; dir = _glesMultiTexCoord0.xyz; }
#endif
#ifdef FRAGMENT
varying highp vec3 dir;
void main() { gl_FragColor = vec4(dir * 0.5 + 0.5, 1.0); }
#endif
"
                }
            }
        }
    }
    Fallback Off
})";

class SkyboxTest : public RenderLoopSceneTest
{
protected:
    static constexpr float kFov = 120.0f;

    // A perspective camera at the origin turned by the rotation, clearing with the sky (flags 1) over black.
    Camera* MakeSkyCamera(const Quaternionf& rotation)
    {
        auto* camera = Add<Camera>(*MakeGameObjectAt(Vector3f(0, 0, 0), rotation));
        camera->SetOrthographic(false);
        camera->SetFov(kFov);
        camera->SetNear(0.3f);
        camera->SetFar(10.0f);
        camera->SetClearFlags(1);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }

    Texture2D* SolidTexture(const Rgbf& c)
    {
        auto* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* texel = texture->GetRawImageData();
        for (int i = 0; i < 3; ++i)
            texel[i] = uint8_t(ToByte(c[size_t(i)]));
        texel[3] = 255;
        texture->Apply(false, false);
        return texture;
    }

    // The world direction through a pixel centre of the camera (aspect 1, vertical field of view kFov).
    static Vector3f PixelDirection(const Quaternionf& rotation, int px, int py)
    {
        const float t = std::tan(kFov * 0.5f * float(M_PI) / 180.0f);
        const Vector3f local(PixelCentre(px, kSize) * t, PixelCentre(py, kSize) * t, 1.0f);
        return RotateVectorByQuat(rotation, local);
    }
};

// Six faces in the order +z, -z, +x, -x, +y, -y.
const Rgbf kFaceColours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
const char* const kFaceNames[6] = {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};

// The face of the unit cube a direction meets, or -1 when two axes nearly tie (a pixel on a seam).
int FaceOf(const Vector3f& d)
{
    const float a[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    const int axis = a[2] >= a[0] && a[2] >= a[1] ? 2 : a[0] >= a[1] ? 0 : 1;
    for (int other = 0; other < 3; ++other)
        if (other != axis && a[other] > a[axis] * 0.93f)
            return -1;
    const float v = axis == 0 ? d.x : axis == 1 ? d.y : d.z;
    const int first = axis == 2 ? 0 : axis == 0 ? 2 : 4;
    return v > 0 ? first : first + 1;
}

// A six-pass sky from the camera's Skybox component: each face shows its own picture where the view ray meets
// that face of a cube around the camera; an opaque quad in front covers it; turning the camera round shows the
// opposite faces. With the component disabled the render settings' one-pass sky is drawn instead: the cube's
// positions arrive as 3-D texture coordinates, so each pixel shows the point where its ray meets the unit cube.
TEST_P(SkyboxTest, SixFacesFromTheCameraSkyboxOrTheRenderSettingsDirectionSky)
{
    Material* six = Material::CreateMaterial(LoadShader("Skybox-6Sided.shader"), 0);
    for (int i = 0; i < 6; ++i)
        six->SetTexture(InternShaderPropertyName(kFaceNames[i]), SolidTexture(kFaceColours[i]));
    Shader* direction = Make<Shader>();
    ASSERT_TRUE(direction->SetScript(kDirectionSkyShader));
    auto* settings = Make<RenderSettings>();
    settings->SetSkyboxMaterial(Material::CreateMaterial(direction, 0));
    SetManagerInTable(kRenderSettings, settings);
    // The left half of the view at depth 3 (the camera looking along +z).
    AddQuad({-20.0f, -20.0f, 0.0f, 20.0f, 3.0f}, OpaqueMaterial({1, 1, 1}));

    for (const float turn : {0.0f, 180.0f})
    {
        SCOPED_TRACE(turn);
        const float h = turn * float(M_PI) / 360.0f;
        const Quaternionf rotation(0.0f, std::sin(h), 0.0f, std::cos(h));
        Camera* camera = MakeSkyCamera(rotation);
        auto* skybox = Add<Skybox>(*camera->GetGameObjectPtr());
        ASSERT_NE(skybox, nullptr);
        skybox->SetMaterial(six);
        RenderFrame();
        const std::vector<Rgba> pixels = ReadScreen();
        int seen[6] = {};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const Vector3f d = PixelDirection(rotation, x, y);
                const bool covered = turn == 0.0f && x < kSize / 2;
                const int face = FaceOf(d);
                if (!covered && face < 0)
                    continue;
                const Rgbf want = covered ? Rgbf{1, 1, 1} : kFaceColours[face];
                const Rgba& got = pixels[size_t(y * kSize + x)];
                if (!covered)
                    ++seen[face];
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[size_t(c)], ToByte(want[size_t(c)]), 2) << x << "," << y << " channel " << c;
            }
        // The wide view reaches four side faces round the one ahead.
        EXPECT_GT(seen[turn == 0.0f ? 0 : 1], 0);
        EXPECT_GT(seen[4] + seen[5], 0);

        skybox->SetEnabled(false);
        RenderFrame();
        const std::vector<Rgba> sky = ReadScreen();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                if (turn == 0.0f && x < kSize / 2)
                    continue;
                const Vector3f d = PixelDirection(rotation, x, y);
                const float m = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
                const float want[3] = {d.x / m * 0.5f + 0.5f, d.y / m * 0.5f + 0.5f, d.z / m * 0.5f + 0.5f};
                const Rgba& got = sky[size_t(y * kSize + x)];
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[size_t(c)], ToByte(want[c]), 2) << x << "," << y << " channel " << c;
            }
        camera->SetEnabled(false);
    }
}

// Without a material the sky clears to nothing but the background; a camera that clears with a colour draws no
// sky even with a Skybox component.
TEST_P(SkyboxTest, NoMaterialOrASolidColourClearDrawsNoSky)
{
    Camera* camera = MakeSkyCamera(Quaternionf());
    auto* skybox = Add<Skybox>(*camera->GetGameObjectPtr());
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [](int, int) { return Rgbf{0, 0, 0}; });

    Material* six = Material::CreateMaterial(LoadShader("Skybox-6Sided.shader"), 0);
    for (int i = 0; i < 6; ++i)
        six->SetTexture(InternShaderPropertyName(kFaceNames[i]), SolidTexture(kFaceColours[i]));
    skybox->SetMaterial(six);
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [](int, int) { return Rgbf{0.2f, 0.4f, 0.6f}; });
}

INSTANTIATE_TEST_SUITE_P(GLES, SkyboxTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
// ---- Image filters and Blit ----

// A test shader of full-screen passes: each pass gets its render states and the body of its fragment
// program, which reads _MainTex at the quad's texture coordinate and may use _Color.
std::string BlitShaderText(const char* name, const std::vector<std::pair<std::string, std::string>>& passes)
{
    std::string text = std::string("Shader \"") + name + R"(" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
        _Color ("Colour", Color) = (1, 1, 1, 1)
    }
    SubShader {
)";
    for (const auto& pass : passes)
    {
        const std::string program = R"("!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 uv;
void main() { lowp vec4 t = texture2D(_MainTex, uv); )" + pass.second + R"( }
#endif
")";
        text += "        Pass {\n            ZTest Always\n            Cull Off\n            ZWrite Off\n";
        text += "            Fog { Mode Off }\n" + pass.first + "\n";
        text += "            Program \"vp\" { SubProgram \"gles \" {\n" + program + "\n            } }\n";
        text += "            Program \"fp\" { SubProgram \"gles \" {\n" + program + "\n            } }\n        }\n";
    }
    return text + "    }\n    Fallback Off\n}\n";
}

struct FilterCall
{
    const Behaviour* behaviour;
    RenderTexture* source;
    RenderTexture* destination;
};
std::vector<FilterCall> gFilterCalls;
std::map<const Behaviour*, Material*> gFilterMaterials;

// A filter that blits its source into its destination with the behaviour's material.
void BlitFilter(Behaviour& behaviour, RenderTexture* source, RenderTexture* destination)
{
    gFilterCalls.push_back({&behaviour, source, destination});
    Blit(source, destination, gFilterMaterials[&behaviour], -1, 1);
}

class ImageFilterTest : public RenderLoopSceneTest
{
protected:
    void SetUp() override
    {
        RenderLoopSceneTest::SetUp();
        if (!DeviceReady())
            return;
        gFilterCalls.clear();
        gFilterMaterials.clear();
        auto* mapper = Make<ScriptMapper>();
        SetManagerInTable(kScriptMapper, mapper);
        Shader* copy = LoadShader("Internal-BlitCopy.shader");
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        m_Invert = MakeBlitShader("Test/Invert", {{"", "gl_FragColor = vec4(1.0 - t.rgb, 1.0);"}});
        m_Scale = MakeBlitShader("Test/Scale", {{"", "gl_FragColor = t * _Color;"}});
    }
    void ReleaseDrawObjects() override
    {
        SetManagerInTable(kScriptMapper, nullptr);
        RenderLoopSceneTest::ReleaseDrawObjects();
    }

    Shader* MakeBlitShader(const char* name, const std::vector<std::pair<std::string, std::string>>& passes)
    {
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(BlitShaderText(name, passes))) << name;
        return shader;
    }
    Material* ScaleMaterial(const Rgbf& k)
    {
        Material* material = Material::CreateMaterial(m_Scale, 0);
        material->SetColor(m_Color, ColorRGBAf(k[0], k[1], k[2], 1.0f));
        return material;
    }
    // A behaviour on the camera's game object that filters with the material (not yet a filter).
    Behaviour* FilterBehaviour(Camera& camera, Material* material)
    {
        auto* behaviour = Add<LightProbeGroup>(*camera.GetGameObjectPtr());
        gFilterMaterials[behaviour] = material;
        return behaviour;
    }

    Shader* m_Invert = nullptr;
    Shader* m_Scale = nullptr;
};

Rgbf Invert(const Rgbf& c) { return {1 - c[0], 1 - c[1], 1 - c[2]}; }

// Three final filters on components A, B, C, made filters in the order C, A, B, run A, B, C: A inverts, B scales
// by k, C inverts, so the picture is 1 - (1 - scene) x k. A writes into a temporary, B into the temporary A
// read from, C into the camera's target. The temporaries go back to the pool: a second frame makes none.
// Without B the two inversions cancel.
TEST_P(ImageFilterTest, FinalFiltersRunInComponentOrderPingPongAndWriteTheTarget)
{
    const std::vector<ColoredQuad> quads = {
        {{-1.0f, -1.0f, 0.0f, 1.0f, 4.0f}, {0.8f, 0.2f, 0.4f}, 1.0f},
        {{-0.5f, -1.0f, 1.0f, 0.0f, 3.0f}, {0.1f, 0.9f, 0.6f}, 1.0f},
    };
    for (const ColoredQuad& q : quads)
        AddQuad(q.quad, OpaqueMaterial(q.color));
    const Rgbf background = {0.3f, 0.5f, 0.7f};
    Camera* camera = MakeCamera(background);
    const Rgbf k = {0.5f, 1.0f, 0.25f};
    Behaviour* a = FilterBehaviour(*camera, Material::CreateMaterial(m_Invert, 0));
    Behaviour* b = FilterBehaviour(*camera, ScaleMaterial(k));
    Behaviour* c = FilterBehaviour(*camera, Material::CreateMaterial(m_Invert, 0));
    for (Behaviour* behaviour : {c, a, b})
        camera->AddImageFilter({behaviour, BlitFilter, false, false});

    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int y)
                 {
                     const Rgbf scene = ExpectedColour(quads, background, x, y);
                     return Invert(Times(Invert(scene), k));
                 });
    ASSERT_EQ(gFilterCalls.size(), 3u);
    EXPECT_EQ(gFilterCalls[0].behaviour, a);
    EXPECT_EQ(gFilterCalls[1].behaviour, b);
    EXPECT_EQ(gFilterCalls[2].behaviour, c);
    ASSERT_NE(gFilterCalls[0].source, nullptr);
    ASSERT_NE(gFilterCalls[0].destination, nullptr);
    EXPECT_NE(gFilterCalls[0].destination, gFilterCalls[0].source);
    EXPECT_EQ(gFilterCalls[1].source, gFilterCalls[0].destination);
    EXPECT_EQ(gFilterCalls[1].destination, gFilterCalls[0].source);
    EXPECT_EQ(gFilterCalls[2].source, gFilterCalls[1].destination);
    EXPECT_EQ(gFilterCalls[2].destination, nullptr);
    EXPECT_EQ(gFilterCalls[0].source->GetWidth(), kSize);

    const int created = GetRenderBufferManager().GetCreatedCount();
    gFilterCalls.clear();
    RenderFrame();
    EXPECT_EQ(GetRenderBufferManager().GetCreatedCount(), created);
    EXPECT_EQ(gFilterCalls.size(), 3u);

    camera->RemoveImageFilter(b, BlitFilter);
    gFilterCalls.clear();
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [&](int x, int y) { return ExpectedColour(quads, background, x, y); });
    EXPECT_EQ(gFilterCalls.size(), 2u);
}

// A filter marked to act after the opaque objects inverts the opaque picture; the transparent quad is drawn
// afterwards over the inverted picture, still hidden behind the nearer opaque quad (the opaque depth stays
// bound), and the result is copied into the camera's target.
TEST_P(ImageFilterTest, AnOpaqueFilterRunsBeforeTheTransparentObjects)
{
    const std::vector<ColoredQuad> opaque = {{{-1.0f, -1.0f, 0.0f, 1.0f, 4.0f}, {0.9f, 0.1f, 0.2f}, 1.0f}};
    const ColoredQuad glass = {{-1.0f, -0.5f, 1.0f, 0.5f, 6.0f}, {0.0f, 0.2f, 1.0f}, 0.5f};
    AddQuad(opaque[0].quad, OpaqueMaterial(opaque[0].color));
    AddQuad(glass.quad, TransparentMaterial(glass.color, glass.alpha));
    const Rgbf background = {0.2f, 0.3f, 0.1f};
    Camera* camera = MakeCamera(background);
    Behaviour* filter = FilterBehaviour(*camera, Material::CreateMaterial(m_Invert, 0));
    camera->AddImageFilter({filter, BlitFilter, false, true});

    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int y)
                 {
                     Rgbf colour = Invert(ExpectedColour(opaque, background, x, y));
                     const float wx = PixelCentre(x, kSize), wy = PixelCentre(y, kSize);
                     const bool hidden = Covers(opaque[0].quad, wx, wy);
                     if (Covers(glass.quad, wx, wy) && !hidden)
                         colour = Blend(colour, glass.color, glass.alpha);
                     return colour;
                 });
    ASSERT_EQ(gFilterCalls.size(), 1u);
    EXPECT_NE(gFilterCalls[0].destination, nullptr);
}

// Blit through a material of two additive passes onto black: pass -1 draws both (twice the colour), pass 1 one
// of them, pass 2 nothing but the error; the device's matrices come back unchanged.
TEST_P(ImageFilterTest, BlitDrawsEveryPassOrTheOneAskedForAndRefusesAPassOutOfRange)
{
    Shader* twice = MakeBlitShader("Test/AddTwice", {{"Blend One One", "gl_FragColor = t * _Color;"},
                                                     {"Blend One One", "gl_FragColor = t * _Color;"}});
    Material* material = Material::CreateMaterial(twice, 0);
    const Rgbf tint = {0.5f, 0.25f, 1.0f};
    material->SetColor(m_Color, ColorRGBAf(tint[0], tint[1], tint[2], 1.0f));
    auto* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
    const uint8_t texel[4] = {102, 153, 51, 255};
    std::copy_n(texel, 4, texture->GetRawImageData());
    texture->Apply(false, false);
    const Rgbf t = {102 / 255.0f, 153 / 255.0f, 51 / 255.0f};
    GfxDevice& device = GetGfxDevice();
    const auto blitOnBlack = [&](int pass)
    {
        RenderTexture::SetActive(nullptr);
        device.SetViewport(0, 0, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        Blit(texture, nullptr, material, pass, 1);
    };
    Matrix4x4f projection;
    projection.SetOrtho(-3, 3, -2, 2, 0.5f, 9.0f);
    device.SetProjectionMatrix(projection.GetPtr());

    struct Case
    {
        int pass;
        float times;
    };
    for (const Case& c : {Case{-1, 2.0f}, Case{1, 1.0f}, Case{0, 1.0f}})
    {
        blitOnBlack(c.pass);
        ExpectPixels(ReadScreen(), kSize, kSize, [&](int, int) { return Scaled(Times(t, tint), c.times); });
    }
    LogCapture log;
    blitOnBlack(2);
    EXPECT_EQ(log.Count("Invalid pass number for Graphics.Blit"), 1);
    ExpectPixels(ReadScreen(), kSize, kSize, [](int, int) { return Rgbf{0, 0, 0}; });
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetProjectionMatrix()[i], projection.GetPtr()[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(GLES, ImageFilterTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
// ---- Halos and lens flares ----

// Halos and flares through the camera passes: the halo manager as the scene's renderable at queue 3000, flare
// sources faded per camera and drawn after the scene. The falloff and flare textures are plain white, so each
// halo is its full square (the fan reaches the corners) and each flare element its quad, added to the picture.
class HaloFlareTest : public RenderLoopSceneTest
{
protected:
    void SetUp() override
    {
        RenderLoopSceneTest::SetUp();
        if (!DeviceReady())
            return;
        auto* mapper = Make<ScriptMapper>();
        SetManagerInTable(kScriptMapper, mapper);
        mapper->GetShaders().Add(LoadShader("Internal-Halo.shader")->GetInstanceID(), "Hidden/Internal-Halo");
        mapper->GetShaders().Add(LoadShader("Internal-Flare.shader")->GetInstanceID(), "Hidden/Internal-Flare");
        m_Halos = Make<HaloManager>();
        m_Halos->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        SetManagerInTable(kHaloManager, m_Halos);
        SetGlobalShaderTexture("_HaloFalloff", m_White);
        m_SavedRaycast = GetIRaycast();
    }
    void ReleaseDrawObjects() override
    {
        SetIRaycast(m_SavedRaycast);
        SetManagerInTable(kScriptMapper, nullptr);
        SetManagerInTable(kHaloManager, nullptr);
        // Before the render manager goes: the manager takes itself off its renderables.
        if (m_Halos != nullptr)
            DestroyObjectImmediate(m_Halos, true);
        m_Halos = nullptr;
        RenderLoopSceneTest::ReleaseDrawObjects();
    }

    Halo* AddHalo(const Vector3f& position, float size, const ColorRGBA32& color, int layer = 0)
    {
        GameObject* go = MakeGameObjectAt(position);
        go->SetLayer(layer);
        auto* halo = Add<Halo>(*go);
        halo->SetSize(size);
        halo->SetColor(color);
        return halo;
    }

    Flare* MakeFlare(const std::vector<FlareElement>& elements)
    {
        auto* flare = Make<Flare>();
        flare->SetTexture(m_White);
        flare->GetElements() = elements;
        return flare;
    }

    LensFlare* AddLensFlare(const Vector3f& position, Flare* flare, int layer = 0)
    {
        GameObject* go = MakeGameObjectAt(position);
        go->SetLayer(layer);
        auto* source = Add<LensFlare>(*go);
        source->SetFlare(flare);
        return source;
    }

    float BrightnessOf(const Camera& camera, const LensFlare& source) const
    {
        const std::vector<float>* list = FlareManager::Get().GetBrightness(camera);
        return list != nullptr && source.GetRecordIndex() >= 0 ? (*list)[size_t(source.GetRecordIndex())] : -1.0f;
    }

    HaloManager* m_Halos = nullptr;
    IRaycast* m_SavedRaycast = nullptr;
};

struct SquareLayout
{
    float cx, cy, half;
    Rgbf added;
};

// The background plus every square whose area holds the pixel centre, each channel at most 1.
Rgbf AddedSquares(const std::vector<SquareLayout>& squares, const Rgbf& background, int px, int py)
{
    const float x = PixelCentre(px, kSize), y = PixelCentre(py, kSize);
    Rgbf colour = background;
    for (const SquareLayout& s : squares)
        if (std::fabs(x - s.cx) < s.half && std::fabs(y - s.cy) < s.half)
            for (int c = 0; c < 3; ++c)
                colour[c] = std::fmin(colour[c] + s.added[c], 1.0f);
    return colour;
}

// Records keep their order and get the last handle plus one; a missing handle changes nothing.
TEST_P(HaloFlareTest, HaloRecordsKeepTheirOrderAndHandles)
{
    HaloManager& halos = *m_Halos;
    EXPECT_EQ(halos.AddHalo(), 1);
    EXPECT_EQ(halos.AddHalo(), 2);
    EXPECT_EQ(halos.AddHalo(), 3);
    halos.DeleteHalo(2);
    ASSERT_EQ(halos.GetRecords().size(), 2u);
    EXPECT_EQ(halos.GetRecords()[0].handle, 1);
    EXPECT_EQ(halos.GetRecords()[1].handle, 3);
    EXPECT_EQ(halos.AddHalo(), 4);
    halos.UpdateHalo(2, ColorRGBA32(1, 2, 3, 4), 8u, Vector3f(1, 2, 3), 9.0f);
    halos.DeleteHalo(2);
    EXPECT_EQ(halos.GetRecords().size(), 3u);
    halos.DeleteHalo(1);
    halos.DeleteHalo(3);
    halos.DeleteHalo(4);
    EXPECT_EQ(halos.AddHalo(), 1);
}

// A halo's record follows its component: added on enable with the transform's place and the object's layer,
// moved with the transform, gone on disable. A light with a halo registers one of the render settings'
// strength: colour x strength x intensity x alpha, size strength x range.
TEST_P(HaloFlareTest, HalosAndLightHalosKeepTheirRecords)
{
    Halo* halo = AddHalo(Vector3f(1, 2, 3), 2.0f, ColorRGBA32(10, 20, 30, 40), 5);
    ASSERT_NE(halo->GetHandle(), 0);
    ASSERT_EQ(m_Halos->GetRecords().size(), 1u);
    const HaloRecord& record = m_Halos->GetRecords()[0];
    EXPECT_EQ(record.position.y, 2.0f);
    EXPECT_EQ(record.layerMask, 32u);
    EXPECT_EQ(record.size, 2.0f);
    EXPECT_EQ(record.color, ColorRGBA32(10, 20, 30, 40));
    halo->GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(m_Halos->GetRecords()[0].position.x, 4.0f);
    halo->SetEnabled(false);
    EXPECT_TRUE(m_Halos->GetRecords().empty());
    EXPECT_EQ(halo->GetHandle(), 0);

    SetLightingSettings({0, 0, 0}, 1);
    Light* light = AddLight(kLightTypePoint, Vector3f(0, 0, 2), Quaternionf(), {1.0f, 0.5f, 0.0f}, 1.0f, 10.0f);
    light->SetDrawHalo(true);
    ASSERT_EQ(m_Halos->GetRecords().size(), 1u);
    const HaloRecord& lit = m_Halos->GetRecords()[0];
    EXPECT_EQ(lit.color, ColorRGBA32(128, 64, 0, 128));
    EXPECT_FLOAT_EQ(lit.size, 5.0f);
    EXPECT_EQ(lit.position.z, 2.0f);
    light->SetDrawHalo(false);
    EXPECT_TRUE(m_Halos->GetRecords().empty());
}

// Three halos seen by the orthographic camera: one two sizes in front at full colour, one 1.5 sizes in front
// at 129/256 of its colour, one on a layer the camera leaves out. A halo less than one size in front is not
// drawn either.
TEST_P(HaloFlareTest, HalosAddTheirSquaresFadingInOverTheLastSizeInFront)
{
    const Rgbf background = {0.1f, 0.1f, 0.1f};
    Camera* camera = MakeCamera(background);
    camera->SetCullingMask(~(1u << 3));
    AddHalo(Vector3f(0.25f, -0.25f, 5.0f), 0.5f, ColorRGBA32(200, 100, 50, 255));
    AddHalo(Vector3f(-0.5f, 0.5f, 0.75f), 0.5f, ColorRGBA32(255, 100, 50, 255));
    AddHalo(Vector3f(0.5f, 0.5f, 5.0f), 0.25f, ColorRGBA32(255, 255, 255, 255), 3);
    AddHalo(Vector3f(0.5f, -0.5f, 0.4f), 0.5f, ColorRGBA32(255, 255, 255, 255));
    ASSERT_EQ(m_Halos->GetRecords().size(), 4u);
    RenderFrame();
    // 255 x 129 / 256 = 128, 100 x 129 / 256 = 50, 50 x 129 / 256 = 25 (whole steps).
    const std::vector<SquareLayout> squares = {{0.25f, -0.25f, 0.5f, {200 / 255.0f, 100 / 255.0f, 50 / 255.0f}},
                                             {-0.5f, 0.5f, 0.5f, {128 / 255.0f, 50 / 255.0f, 25 / 255.0f}}};
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int y) { return AddedSquares(squares, background, x, y); });
}

// The per-vertex form: 21 vertices, the centre raised a third of the size towards the camera, the ring of
// corners and side midpoints; a NaN size or a halo behind the camera gives none.
TEST_P(HaloFlareTest, AHalosStripIsAFanAroundItsRaisedCentre)
{
    HaloRecord record;
    record.position = Vector3f(1.0f, 2.0f, -6.0f); // view space = world space for the identity matrix
    record.size = 1.5f;
    record.color = ColorRGBA32(9, 8, 7, 6);
    Matrix4x4f identity;
    identity.SetIdentity();
    HaloVertex vertices[21];
    ASSERT_TRUE(BuildHaloVertices(record, identity, ~0u, vertices));
    EXPECT_NEAR(vertices[0].position.z, -6.0f + 0.4995f, 1e-5f);
    EXPECT_EQ(vertices[0].uv[0], 0.5f);
    // Ring points at odd places: W, SW, S, SE, E, NE, N, NW, W.
    const float ring[9][4] = {{-1.5f, 0, 0, 0.5f}, {-1.5f, -1.5f, 0, 0}, {0, -1.5f, 0.5f, 0},
                              {1.5f, -1.5f, 1, 0}, {1.5f, 0, 1, 0.5f},   {1.5f, 1.5f, 1, 1},
                              {0, 1.5f, 0.5f, 1},  {-1.5f, 1.5f, 0, 1},  {-1.5f, 0, 0, 0.5f}};
    for (int i = 0; i < 9; ++i)
    {
        const HaloVertex& v = vertices[2 + 2 * i];
        EXPECT_FLOAT_EQ(v.position.x, 1.0f + ring[i][0]) << i;
        EXPECT_FLOAT_EQ(v.position.y, 2.0f + ring[i][1]) << i;
        EXPECT_EQ(v.position.z, -6.0f) << i;
        EXPECT_EQ(v.uv[0], ring[i][2]) << i;
        EXPECT_EQ(v.uv[1], ring[i][3]) << i;
        EXPECT_EQ(vertices[1 + 2 * i].position.z, vertices[0].position.z) << i;
    }
    EXPECT_EQ(vertices[19].position.z, vertices[0].position.z);
    EXPECT_EQ(vertices[20].position.z, vertices[0].position.z);
    EXPECT_EQ(vertices[20].color, ColorRGBA32(9, 8, 7, 6));
    // Exactly one size in front: 1/256 of each channel.
    record.position.z = -1.5f;
    record.color = ColorRGBA32(255, 255, 255, 255);
    ASSERT_TRUE(BuildHaloVertices(record, identity, ~0u, vertices));
    EXPECT_EQ(vertices[5].color, ColorRGBA32(0, 0, 0, 0));
    // 1.5 sizes in front: g = 128, so 129/256: 255 -> 128.
    record.position.z = -2.25f;
    ASSERT_TRUE(BuildHaloVertices(record, identity, ~0u, vertices));
    EXPECT_EQ(vertices[5].color, ColorRGBA32(128, 128, 128, 128));
    record.position.z = -1.4f;
    EXPECT_FALSE(BuildHaloVertices(record, identity, ~0u, vertices));
    record.position.z = 3.0f;
    EXPECT_FALSE(BuildHaloVertices(record, identity, ~0u, vertices));
    record.position.z = -6.0f;
    record.size = NAN;
    EXPECT_FALSE(BuildHaloVertices(record, identity, ~0u, vertices));
}

// A halo is drawn for a camera only while its strip reaches into the camera's view volume. A 90-degree
// square frustum sees |x| and |y| up to the depth; the strip spans one size around the halo's place, from its
// depth up to a third of a size nearer. An orthographic camera sees a fixed box.
TEST_P(HaloFlareTest, AHaloOutsideTheCamerasViewIsNotDrawn)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const auto planesOf = [](const Matrix4x4f& projection, Vector4f out[6]) {
        Plane planes[6];
        ExtractProjectionPlanes(projection, planes);
        for (int i = 0; i < 6; ++i)
            out[i] = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    };
    Matrix4x4f perspective;
    perspective.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
    Vector4f frustum[6];
    planesOf(perspective, frustum);
    struct Case
    {
        float x, y, z, size;
        bool seen;
    };
    const Case cases[] = {
        {0.0f, 0.0f, -10.0f, 1.0f, true},     // straight ahead
        {10.5f, 0.0f, -10.0f, 1.0f, true},    // centre outside the right edge (10), strip from 9.5 inside
        {11.2f, 0.0f, -10.0f, 1.0f, false},   // strip from 10.2: wholly right of the edge
        {0.0f, -11.2f, -10.0f, 1.0f, false},  // wholly below
        {-10.9f, 0.0f, -10.0f, 1.0f, true},   // strip to -9.9 on the left, inside at its depth
        {0.0f, 0.0f, -102.0f, 1.0f, false},   // beyond the far plane
        {0.0f, 95.2f, -10.0f, 1.4f, false},   // far above (a camera looking at another part of the world)
    };
    for (const Case& c : cases)
    {
        HaloRecord record;
        record.position = Vector3f(c.x, c.y, c.z);
        record.size = c.size;
        EXPECT_EQ(HaloInView(record, identity, frustum), c.seen) << c.x << " " << c.y << " " << c.z;
    }
    // An orthographic camera 1.8 units tall around its middle, 2.4 wide: x within 2.4, y within 1.8.
    Matrix4x4f ortho;
    ortho.SetOrtho(-2.4f, 2.4f, -1.8f, 1.8f, 1.0f, 20.0f);
    planesOf(ortho, frustum);
    HaloRecord record;
    record.size = 0.5f;
    record.position = Vector3f(2.7f, 0.0f, -5.0f); // strip from 2.2
    EXPECT_TRUE(HaloInView(record, identity, frustum));
    record.position = Vector3f(3.0f, 0.0f, -5.0f); // strip from 2.5
    EXPECT_FALSE(HaloInView(record, identity, frustum));
    // The camera's own matrix moves the halo into its space: a camera 100 units up sees the halo at its feet
    // 100 units below, outside its box.
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(0.0f, -100.0f, 0.0f));
    record.position = Vector3f(0.0f, 100.0f, -5.0f);
    EXPECT_TRUE(HaloInView(record, moved, frustum));
    record.position = Vector3f(0.0f, 0.0f, -5.0f);
    EXPECT_FALSE(HaloInView(record, moved, frustum));
}

// The image rectangles of the texture layouts, worked out from the atlas pictures: layout 0's large image over
// the lower half and small ones in a 2-wide grid above, layout 1's large, two medium and small ones, the grids.
TEST_P(HaloFlareTest, FlareImagesCoverTheirAtlasCellsInsetByHalfATexel)
{
    struct Case
    {
        int layout;
        uint32_t image;
        float uL, uR, vB, vT;
    };
    const float h = 0.01f;
    const Case cases[] = {
        {0, 0, h, 1 - h, h, 0.5f - h},
        {0, 1, h, 0.5f - h, 0.5f + h, 0.75f - h},
        {0, 4, 0.5f + h, 1 - h, 0.75f + h, 1 - h},
        {1, 0, 0, 1 - h, 0, 0.5f - h},
        {1, 2, 0, 0.5f - h, 0.75f, 1 - h},
        {1, 4, 0.75f + h, 1 - h, 0.5f + h, 0.625f - h},
        {2, 0, h, 1 - h, h, 1 - h},
        {3, 3, 0.5f + h, 1 - h, 0.5f + h, 1 - h},
        {5, 6, 0.5f + h, 0.75f - h, 0.25f + h, 0.5f - h},
    };
    for (const Case& c : cases)
    {
        const FlareImageRect r = GetFlareImageRect(c.layout, c.image, h, h);
        EXPECT_FLOAT_EQ(r.uLeft, c.uL) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(r.uRight, c.uR) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(r.vBottom, c.vB) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(r.vTop, c.vT) << c.layout << " " << c.image;
    }
}

class BlockingRaycast : public IRaycast
{
public:
    bool Raycast(const Ray& ray, uint32_t layerMask, EngineRaycastHit&, float maxDistance) override
    {
        lastMask = layerMask;
        lastDistance = maxDistance;
        lastDirection = ray.direction;
        return blocked;
    }
    bool blocked = true;
    uint32_t lastMask = 0;
    float lastDistance = 0.0f;
    Vector3f lastDirection;
};

// With fade speed 3 and frames of 0.1 s a visible flare rises 0.3 per frame to 1 and falls 0.15 per frame once
// on the screen's edge, beyond the far plane or behind a blocker (the ray towards it, every layer but the
// ignored ones, exactly as long as the distance); a source whose own layer is ignored keeps its brightness.
TEST_P(HaloFlareTest, FlaresFadeInTwiceAsFastAsTheyFadeOut)
{
    Camera* camera = MakeCamera({0, 0, 0});
    Add<FlareLayer>(*camera->GetGameObjectPtr());
    Flare* flare = MakeFlare({FlareElement()});
    LensFlare* source = AddLensFlare(Vector3f(0.2f, 0.1f, 5.0f), flare);
    LensFlare* ignored = AddLensFlare(Vector3f(0.0f, 0.0f, 5.0f), flare, 1);
    FlareManager& flares = FlareManager::Get();
    ASSERT_NE(flares.GetBrightness(*camera), nullptr);
    const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float expected : rising)
    {
        flares.UpdateBrightness(*camera, 0.1f);
        EXPECT_NEAR(BrightnessOf(*camera, *source), expected, 1e-5f);
    }
    EXPECT_EQ(BrightnessOf(*camera, *ignored), 0.0f);
    // x = -1 is the left edge of the orthographic view exactly: off screen.
    source->GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(-1.0f, 0.1f, 5.0f));
    flares.UpdateBrightness(*camera, 0.1f);
    EXPECT_NEAR(BrightnessOf(*camera, *source), 0.85f, 1e-5f);
    // Centred, but past the far plane at 20.
    source->GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(0.0f, 0.0f, 25.0f));
    flares.UpdateBrightness(*camera, 0.1f);
    EXPECT_NEAR(BrightnessOf(*camera, *source), 0.7f, 1e-5f);
    // In view and in range, but blocked.
    BlockingRaycast raycast;
    SetIRaycast(&raycast);
    source->GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(0.0f, 3.0f, 4.0f));
    camera->SetOrthographicSize(4.0f);
    flares.UpdateBrightness(*camera, 0.1f);
    EXPECT_NEAR(BrightnessOf(*camera, *source), 0.55f, 1e-5f);
    EXPECT_EQ(raycast.lastMask, ~6u);
    EXPECT_FLOAT_EQ(raycast.lastDistance, 5.0f);
    EXPECT_NEAR(raycast.lastDirection.y, 0.6f, 1e-5f);
    raycast.blocked = false;
    flares.UpdateBrightness(*camera, 0.1f);
    EXPECT_NEAR(BrightnessOf(*camera, *source), 0.85f, 1e-5f);
    // A directional source casts its ray 10000 units against its direction.
    source->SetDirectional(true);
    flares.UpdateBrightness(*camera, 0.1f);
    EXPECT_FLOAT_EQ(raycast.lastDistance, 10000.0f);
    EXPECT_NEAR(raycast.lastDirection.z, -1.0f, 1e-5f);
    // Disabling gives the slot back; the next source takes it with brightness 0 in every camera's list.
    const int slot = source->GetRecordIndex();
    source->SetEnabled(false);
    EXPECT_EQ(source->GetRecordIndex(), -1);
    LensFlare* next = AddLensFlare(Vector3f(0.0f, 0.0f, 5.0f), flare);
    EXPECT_EQ(next->GetRecordIndex(), slot);
    EXPECT_EQ(BrightnessOf(*camera, *next), 0.0f);
}

// A camera with a flare layer draws a visible source's elements after the scene: element A at the source,
// B (position 2) mirrored through the view centre, each a square of half size size x depth / 100 (depth 5),
// times the strength 0.8 when it zooms (A: 0.4; B does not: 0.25), in its own colour times the strength; a
// camera without the layer draws none.
TEST_P(HaloFlareTest, FlareElementsAreDrawnAlongTheLineThroughTheViewCentre)
{
    const Rgbf background = {0.1f, 0.1f, 0.1f};
    Camera* camera = MakeCamera(background);
    Add<FlareLayer>(*camera->GetGameObjectPtr());
    FlareElement a;
    a.m_Size = 10.0f; // half size 10 x 5 / 100 x 0.8 = 0.4
    a.m_Color = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    a.m_UseLightColor = false;
    FlareElement b = a;
    b.m_Position = 2.0f;
    b.m_Size = 5.0f;
    b.m_Zoom = false;
    b.m_Color = ColorRGBAf(0.0f, 0.0f, 0.5f, 1.0f);
    LensFlare* source = AddLensFlare(Vector3f(0.4f, 0.3f, 5.0f), MakeFlare({a, b}));
    source->SetBrightness(0.8f);
    FlareManager::Get().UpdateBrightness(*camera, 1.0f);
    RenderFrame();
    const std::vector<SquareLayout> squares = {{0.4f, 0.3f, 0.4f, {0.8f, 0.0f, 0.0f}},
                                             {-0.4f, -0.3f, 0.25f, {0.0f, 0.0f, 0.4f}}};
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [&](int x, int y) { return AddedSquares(squares, background, x, y); });

    static_cast<Behaviour*>(camera->GetGameObjectPtr()->QueryComponentByClassID(FlareLayer::kClassID))
        ->SetEnabled(false);
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize, [&](int, int) { return background; });
}

INSTANTIATE_TEST_SUITE_P(GLES, HaloFlareTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
// ---- Projectors ----

// A projector material that adds green where the projector's texture coordinates are inside 0..1 and its clip
// value inside 0..1 (near to far).
const char* const kProjectedShader = R"(Shader "Test/Projected" {
    SubShader {
        Pass {
            ZWrite Off
            Fog { Mode Off }
            Blend One One
            Program "vp" { SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
varying highp vec4 projected;
varying highp float along;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    projected = _Projector * _glesVertex;
    along = (_ProjectorClip * _glesVertex).x;
}
#endif
#ifdef FRAGMENT
varying highp vec4 projected;
varying highp float along;
void main() {
    highp vec2 uv = projected.xy / projected.w;
    lowp float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0) * step(0.0, along) * step(along, 1.0);
    gl_FragColor = vec4(0.0, 0.5, 0.0, 1.0) * inside;
}
#endif
"
            } }
            Program "fp" { SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
varying highp vec4 projected;
varying highp float along;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    projected = _Projector * _glesVertex;
    along = (_ProjectorClip * _glesVertex).x;
}
#endif
#ifdef FRAGMENT
varying highp vec4 projected;
varying highp float along;
void main() {
    highp vec2 uv = projected.xy / projected.w;
    lowp float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0) * step(0.0, along) * step(along, 1.0);
    gl_FragColor = vec4(0.0, 0.5, 0.0, 1.0) * inside;
}
#endif
"
            } }
        }
    }
    Fallback Off
})";

class ProjectorTest : public RenderLoopSceneTest
{
protected:
    Projector* AddProjector(const Vector3f& position, Material* material)
    {
        auto* projector = Add<Projector>(*MakeGameObjectAt(position));
        projector->Reset();
        projector->SetMaterial(material);
        projector->SetEnabled(false);
        projector->SetEnabled(true); // joins the render manager at its material's queue
        return projector;
    }
    Material* ProjectedMaterial()
    {
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(kProjectedShader));
        return Material::CreateMaterial(shader, 0);
    }
    static int QueueOf(const Renderable* renderable)
    {
        for (const auto& entry : GetRenderManager().GetRenderables())
            if (entry.second == renderable)
                return entry.first;
        return -1;
    }
};

// An orthographic projector of half size 0.5 at the origin looking along +z throws green on the red quad of the
// left half where it covers x, y in [-0.5, 0.5]; the blue quad of the right half is on an ignored layer. With
// the projector's own layer left out of the camera's mask nothing is thrown.
TEST_P(ProjectorTest, AProjectorAddsItsMaterialWhereItsFrustumMeetsTheRenderers)
{
    const Rgbf background = {0.0f, 0.0f, 0.0f};
    MakeCamera(background)->SetCullingMask(~(1u << 6));
    MeshRenderer* left = AddMeshQuad({-1.0f, -1.0f, 0.0f, 1.0f, 5.0f}, OpaqueMaterial({0.5f, 0.0f, 0.0f}));
    MeshRenderer* right = AddMeshQuad({0.0f, -1.0f, 1.0f, 1.0f, 5.0f}, OpaqueMaterial({0.0f, 0.0f, 0.5f}));
    right->GetGameObjectPtr()->SetLayer(4);
    UpdatePendingRenderers();
    Projector* projector = AddProjector(Vector3f(0, 0, 0), ProjectedMaterial());
    projector->SetOrthographic(true);
    projector->SetOrthographicSize(0.5f);
    projector->SetIgnoreLayers(1u << 4);
    (void)left;
    RenderFrame();
    const auto expected = [](int px, int py) -> Rgbf
    {
        const float x = PixelCentre(px, kSize), y = PixelCentre(py, kSize);
        if (x >= 0.0f)
            return {0.0f, 0.0f, 0.5f};
        const bool thrown = x > -0.5f && std::fabs(y) < 0.5f;
        return {0.5f, thrown ? 0.5f : 0.0f, 0.0f};
    };
    ExpectPixels(ReadScreen(), kSize, kSize, expected);

    projector->GetGameObjectPtr()->SetLayer(6);
    RenderFrame();
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [](int px, int) -> Rgbf
                 { return PixelCentre(px, kSize) >= 0.0f ? Rgbf{0, 0, 0.5f} : Rgbf{0.5f, 0, 0}; });
}

// The queue is fixed when the projector joins: 2501 without a material or for an opaque one, else the
// material's; the stored planes and sizes are repaired by the consistency check.
TEST_P(ProjectorTest, QueuesAndRepairedSettings)
{
    Projector* none = AddProjector(Vector3f(0, 0, 0), nullptr);
    EXPECT_EQ(QueueOf(none), 2501);
    Material* opaque = OpaqueMaterial({1, 1, 1});
    ASSERT_EQ(opaque->GetRenderQueue(), 2000);
    EXPECT_EQ(QueueOf(AddProjector(Vector3f(0, 0, 0), opaque)), 2501);
    Material* transparent = TransparentMaterial({1, 1, 1}, 0.5f);
    Projector* late = AddProjector(Vector3f(0, 0, 0), transparent);
    EXPECT_EQ(QueueOf(late), transparent->GetRenderQueue());
    late->SetMaterial(nullptr);
    EXPECT_EQ(QueueOf(late), transparent->GetRenderQueue());
    late->SetEnabled(false);
    EXPECT_EQ(QueueOf(late), -1);

    struct Case
    {
        bool ortho;
        float nearPlane, farPlane, fov, size;
        float wantNear, wantFar, wantFov, wantSize;
    };
    const Case cases[] = {
        {true, 1.0f, 1.005f, 60, 10, 1.0f, 1.01f, 60, 10},
        {true, 1.0f, 0.995f, 60, 10, 1.0f, 0.99f, 60, 10},
        {false, 0.0f, 0.005f, 0.0f, -0.0f, 0.01f, 0.02f, 1e-8f, 1e-8f},
        {false, 0.5f, 0.1f, -1e-9f, -5e-9f, 0.5f, 0.51f, -1e-8f, -1e-8f},
        {false, NAN, 100.0f, 60, 10, 0.01f, 100.0f, 60, 10},
    };
    for (const Case& c : cases)
    {
        none->SetOrthographic(c.ortho);
        none->SetNearClipPlane(c.nearPlane);
        none->SetFarClipPlane(c.farPlane);
        none->SetFieldOfView(c.fov);
        none->SetOrthographicSize(c.size);
        none->CheckConsistency();
        EXPECT_FLOAT_EQ(none->GetNearClipPlane(), c.wantNear) << c.nearPlane;
        EXPECT_FLOAT_EQ(none->GetFarClipPlane(), c.wantFar) << c.farPlane;
        EXPECT_FLOAT_EQ(none->GetFieldOfView(), c.wantFov) << c.fov;
        EXPECT_FLOAT_EQ(none->GetOrthographicSize(), c.wantSize) << c.size;
    }
}

// The matrices by hand for a perspective projector at (0, 0, -2) looking along +z, near 1, far 11: a point on
// the view axis 6 in front maps to the texture centre, its distance value is 6 / 11 and its clip value 0.5.
TEST_P(ProjectorTest, TheProjectorMatricesMapItsFrustumToTextureSpace)
{
    Projector* projector = AddProjector(Vector3f(0, 0, -2), nullptr);
    projector->SetNearClipPlane(1.0f);
    projector->SetFarClipPlane(11.0f);
    projector->SetFieldOfView(90.0f);
    ProjectorMatrices m;
    ASSERT_TRUE(projector->CalculateMatrices(nullptr, m));
    const auto apply = [](const Matrix4x4f& matrix, const Vector3f& p)
    {
        const float* e = matrix.GetPtr();
        return std::array<float, 4>{e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14], e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15]};
    };
    const auto centre = apply(m.projector, Vector3f(0, 0, 4));
    EXPECT_NEAR(centre[0] / centre[3], 0.5f, 1e-5f);
    EXPECT_NEAR(centre[1] / centre[3], 0.5f, 1e-5f);
    // 90 degrees: at distance 6 the frustum's half height is 6, so y = 3 is three quarters up.
    const auto upper = apply(m.projector, Vector3f(0, 3, 4));
    EXPECT_NEAR(upper[1] / upper[3], 0.75f, 1e-5f);
    EXPECT_NEAR(apply(m.distance, Vector3f(0, 0, 4))[0], 6.0f / 11.0f, 1e-5f);
    EXPECT_NEAR(apply(m.clip, Vector3f(0, 0, 4))[0], 0.5f, 1e-5f);
    EXPECT_NEAR(apply(m.clip, Vector3f(0, 0, -1))[0], 0.0f, 1e-5f);
    const auto farPoint = apply(m.frustum, Vector3f(0, 0, 9));
    EXPECT_NEAR(farPoint[2] / farPoint[3], 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(GLES, ProjectorTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
