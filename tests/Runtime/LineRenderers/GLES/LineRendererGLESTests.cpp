// Line renderers drawn by the OpenGL ES device into an off-screen target through a camera and the forward
// loop. The expected pixels come from projecting the line's corners by hand: the orthographic camera maps
// world [-1, 1] to the 16 pixels, the 90-degree perspective camera maps x / z the same way; inside the ribbon
// the colour runs linearly from the start colour to the end colour along x.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>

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
#include "Runtime/LineRenderers/LineRenderer.h"
#include "Runtime/LineRenderers/TrailRenderer.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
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
const Rgba kBackground = {64, 64, 64, 255};

std::string ReadShaderText(const char* file)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
    return text;
}

class LineRendererGLES : public GlesDrawTest
{
protected:
    LineRendererGLES() : GlesDrawTest(kSize) {}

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
        // A white texture under the vertex colour.
        auto* white = Make<Texture2D>();
        ASSERT_TRUE(white->InitTexture(2, 2, kTexFormatRGBA32, 0u, 1, 0));
        for (int k = 0; k < 16; ++k)
            white->GetRawImageData()[k] = 255;
        white->GetSettings().m_FilterMode = kTexFilterNearest;
        white->ApplySettings();
        white->Apply(false, false);
        m_Material->SetTexture(InternShaderPropertyName("_MainTex"), white);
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

    GameObject* MakeObject(const Vector3f& position)
    {
        GameObject* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        auto* transform = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
        transform->SetPosition(position);
        return go;
    }

    // At the origin looking along +z, clearing to the background.
    Camera* MakeCamera(bool orthographic)
    {
        GameObject* go = MakeObject(Vector3f(0, 0, 0));
        std::string error;
        auto* camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(1.0f);
        camera->SetFov(90.0f);
        camera->SetNear(0.5f);
        camera->SetFar(20.0f);
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBAf(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f));
        return camera;
    }

    int64_t RenderFrame()
    {
        Renderer::ProcessUpdateList();
        const int64_t before = m_Device->GetFrameStats().GetCounters().drawCalls;
        RenderOffscreenCameras();
        RenderCameras();
        return m_Device->GetFrameStats().GetCounters().drawCalls - before;
    }

    void Clear()
    {
        const float background[4] = {64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1};
        m_Device->Clear(kGfxClearAll, background, 1.0f, 0);
    }

    Material* m_Material = nullptr;
};

// Each case: the camera, where the object stands, whether the points are world or local, the two points
// (same y and z), the width; the ribbon is expected over the pixel centres whose screen position falls
// within the projected ends and half widths.
TEST_P(LineRendererGLES, ARibbonFacingTheCameraWithItsColoursAlongIt)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        Vector3f objectPosition;
        bool worldSpace;
        float x0, x1, y, z, width;
    };
    const Case cases[] = {
        {"orthographic, world points", true, Vector3f(5, 5, 0), true, -0.5f, 0.5f, 0.0f, 2.0f, 0.5f},
        {"orthographic, local points moved up", true, Vector3f(0, 0.5f, 0), false, -0.5f, 0.5f, 0.0f, 2.0f, 0.5f},
        {"perspective at depth 2", false, Vector3f(0, 0, 0), true, -1.0f, 1.0f, 0.0f, 2.0f, 0.5f},
    };
    const ColorRGBA32 start(255, 0, 0, 255), end(0, 0, 255, 255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.orthographic);
        GameObject* go = MakeObject(c.objectPosition);
        std::string error;
        auto* line = static_cast<LineRenderer*>(AddComponentUnchecked(*go, LineRenderer::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(line, nullptr) << error;
        line->SetSharedMaterial(0, m_Material);
        line->SetUseWorldSpace(c.worldSpace);
        const Vector3f points[] = {Vector3f(c.x0, c.y, c.z), Vector3f(c.x1, c.y, c.z)};
        line->SetPositions(points, 2);
        line->SetWidth(c.width, c.width);
        line->SetColors(start, end);
        EXPECT_EQ(RenderFrame(), 1);

        // World point to screen [-1, 1]: orthographic size 1 shows [-1, 1]; 90 degrees divides by depth.
        const Vector3f offset = c.worldSpace ? Vector3f(0, 0, 0) : c.objectPosition;
        const float depth = c.z + offset.z;
        const float scale = c.orthographic ? 1.0f : 1.0f / depth;
        const float left = (c.x0 + offset.x) * scale, right = (c.x1 + offset.x) * scale;
        const float centreY = (c.y + offset.y) * scale, half = c.width * 0.5f * scale;
        ExpectTarget(
            [&](int px, int py)
            {
                const float sx = (float(px) + 0.5f) / 8.0f - 1.0f, sy = (float(py) + 0.5f) / 8.0f - 1.0f;
                if (sx < left || sx > right || sy < centreY - half || sy > centreY + half)
                    return kBackground;
                const float t = (sx - left) / (right - left);
                return Rgba{int(std::lround(255.0f * (1.0f - t))), 0, int(std::lround(255.0f * t)), 255};
            },
            4);
        DestroyGameObjectHierarchy(*go);
        DestroyGameObjectHierarchy(*camera->GetGameObjectPtr());
    }
}

// One point draws nothing (and is not in the scene): only the background.
TEST_P(LineRendererGLES, OnePointDrawsNothing)
{
    MakeCamera(true);
    GameObject* go = MakeObject(Vector3f(0, 0, 0));
    std::string error;
    auto* line = static_cast<LineRenderer*>(AddComponentUnchecked(*go, LineRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(line, nullptr) << error;
    line->SetSharedMaterial(0, m_Material);
    const Vector3f one(0, 0, 2);
    line->SetPositions(&one, 1);
    EXPECT_EQ(RenderFrame(), 0);
    ExpectTarget([](int, int) { return kBackground; }, 1);
}

// A trail recorded at x = -0.5 and 0.5 (depth 2, no clock: nothing ages), drawn green and 0.5 wide through
// the orthographic camera; the object then moves on to 0.75 and the ribbon's head follows it.
TEST_P(LineRendererGLES, ATrailRibbonEndsOnTheObject)
{
    MakeCamera(true);
    GameObject* go = MakeObject(Vector3f(-0.5f, 0, 2));
    std::string error;
    auto* trail = static_cast<TrailRenderer*>(AddComponentUnchecked(*go, TrailRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(trail, nullptr) << error;
    trail->SetSharedMaterial(0, m_Material);
    trail->SetTime(100.0f);
    trail->SetWidths(0.5f, 0.5f);
    for (int k = 0; k < 5; ++k)
        trail->SetColor(k, ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(RenderFrame(), 0) << "one point is not drawn";
    const auto expectRibbon = [&](float left, float right)
    {
        ExpectTarget(
            [&](int px, int py)
            {
                const float sx = (float(px) + 0.5f) / 8.0f - 1.0f, sy = (float(py) + 0.5f) / 8.0f - 1.0f;
                if (sx < left || sx > right || std::fabs(sy) > 0.25f)
                    return kBackground;
                return Rgba{0, 255, 0, 255};
            },
            2);
    };
    go->GetTransform().SetPosition(Vector3f(0.5f, 0, 2));
    EXPECT_EQ(RenderFrame(), 1);
    ASSERT_EQ(trail->GetPoints().size(), 2u);
    expectRibbon(-0.5f, 0.5f);
    // Drawn without the update: the head is the object's position, not the newest point.
    go->GetTransform().SetPosition(Vector3f(0.75f, 0, 2));
    Clear();
    RenderOffscreenCameras();
    RenderCameras();
    EXPECT_EQ(trail->GetPoints().size(), 2u);
    expectRibbon(-0.5f, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(GLES, LineRendererGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
