// A camera's clear (which buffers by its clear flags, in which rectangle, in which colour space), its HDR
// decision and warnings, and what its render set-up hands the device, on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/LoggedErrors.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
RecordingGfxDevice::Settings GLESLikeSettings()
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kGfxRendererOpenGLES20; // keeps the bottom-left origin: no flip to work out here
    settings.width = 200;
    settings.height = 100;
    return settings;
}

class CameraRenderTest : public CameraTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterCameraClasses({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_QualitySettings});
    }
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        m_SavedCaps = gGraphicsCaps;
        CameraTest::SetUp();
    }
    void TearDown() override
    {
        SetManagerInTable(kQualitySettings, nullptr);
        InstallPlayerSettingsColorSpaceService(nullptr);
        CameraTest::TearDown();
        gGraphicsCaps = m_SavedCaps;
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
    }

    // Arguments of the recorded calls of that name, in order.
    std::vector<std::string> Calls(const std::string& name) const
    {
        std::vector<std::string> arguments;
        for (const RecordedCall& call : m_Device.GetCalls())
            if (call.name == name)
                arguments.push_back(call.arguments);
        return arguments;
    }

    // Quality settings with the one level as the current one.
    void UseQualityLevel(const QualitySetting& level)
    {
        auto* quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(QualitySettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Made.push_back(quality->GetInstanceID());
        quality->m_QualitySettings = {level};
        SetManagerInTable(kQualitySettings, quality);
    }
    void SetQualityAntiAliasing(int samples)
    {
        QualitySetting level;
        level.antiAliasing = samples;
        UseQualityLevel(level);
    }

    RecordingGfxDevice m_Device{GLESLikeSettings()};
    GraphicsCaps m_SavedCaps;
};

TEST_F(CameraRenderTest, ClearFlagsChooseTheBuffers)
{
    struct Case
    {
        int clearFlags;
        bool colorOnly;
        int expectedMask; // -1: no clear at all
    };
    const Case cases[] = {
        {1, false, 7}, {2, false, 7}, {3, false, 6}, {4, false, -1}, {0, false, 7}, {5, false, 7},
        {1, true, 1},  {2, true, 1},  {3, true, -1}, {4, true, -1},  {5, true, 1},
    };
    Camera* camera = MakeCamera();
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.clearFlags);
        m_Device.ClearCalls();
        camera->Clear(c.colorOnly);
        const std::vector<std::string> clears = Calls("Clear");
        if (c.expectedMask < 0)
        {
            EXPECT_TRUE(clears.empty()) << "flags " << c.clearFlags << " colour only " << c.colorOnly;
            continue;
        }
        ASSERT_EQ(clears.size(), 1u) << "flags " << c.clearFlags;
        EXPECT_EQ(clears[0].substr(0, clears[0].find(',')), std::to_string(c.expectedMask))
            << "flags " << c.clearFlags << " colour only " << c.colorOnly << ": " << clears[0];
    }
}

TEST_F(CameraRenderTest, TheClearIsScissoredToTheViewportAndInTheActiveColourSpace)
{
    Camera* camera = MakeCamera();
    camera->SetClearFlags(2);
    // (0.25, 0.5, 0.5, 0.5) of the 200 x 100 back buffer: x 50..150, y 50..100.
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.5f));
    camera->SetBackgroundColor(ColorRGBAf(1.5f, 0.8f, 0.02f, 0.25f));
    m_Device.ClearCalls();
    camera->Clear();
    EXPECT_EQ(m_Device.GetCallNames(), (std::vector<std::string>{"SetScissorRect", "Clear", "DisableScissor"}));
    EXPECT_EQ(Calls("SetScissorRect"), (std::vector<std::string>{"50, 50, 100, 50"}));
    ASSERT_EQ(Calls("Clear").size(), 1u);
    EXPECT_NE(Calls("Clear")[0].find("[1.5 0.8 0.02 0.25]"), std::string::npos) << Calls("Clear")[0];

    // Linear colour space: 1.5 ^ 2.4 = 2.64618, ((0.8 + 0.055) / 1.055) ^ 2.4 = 0.603827, 0.02 / 12.92 =
    // 0.00154799; alpha unchanged.
    static const PlayerSettingsColorSpaceService linear{[](int& colorSpace)
                                                        {
                                                            colorSpace = 1;
                                                            return true;
                                                        }};
    InstallPlayerSettingsColorSpaceService(&linear);
    m_Device.ClearCalls();
    camera->Clear();
    ASSERT_EQ(Calls("Clear").size(), 1u);
    EXPECT_NE(Calls("Clear")[0].find("[2.64618 0.603827 0.00154799 0.25]"), std::string::npos) << Calls("Clear")[0];
    EXPECT_EQ(GammaToLinearSpace(0.04045f), 0.04045f / 12.92f) << "the knee is on the linear side";
}

TEST_F(CameraRenderTest, HDRNeedsTheFormatAndNoForwardAntiAliasing)
{
    struct Case
    {
        bool hdr, formatSupported;
        int antiAliasing, path;
        bool usingHDR;
        bool aaWarning, formatWarning;
    };
    const Case cases[] = {
        {false, true, 0, 1, false, false, false}, {true, true, 0, 1, true, false, false},
        {true, false, 0, 1, false, false, true},  {true, true, 4, 1, false, true, false},
        {true, true, 4, 0, false, false, false},  {true, true, 4, 2, true, false, false},
        {true, false, 2, 1, false, true, true},
    };
    Camera* camera = MakeCamera();
    const int hdrFormat = m_Device.GetDefaultHDRRTFormat();
    for (const Case& c : cases)
    {
        gGraphicsCaps.supportsRenderTextureFormat[hdrFormat] = c.formatSupported;
        gGraphicsCaps.hasPrePassRenderLoop = gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.shaderLevel = 30;
        SetQualityAntiAliasing(c.antiAliasing);
        camera->SetHDR(c.hdr);
        camera->SetRenderingPath(c.path);
        EXPECT_EQ(camera->CalculateUsingHDR(), c.usingHDR) << c.hdr << c.formatSupported << c.antiAliasing << c.path;
        LogCapture log;
        camera->ReportHDRProblems();
        EXPECT_EQ(log.Contains("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This "
                               "camera will render without HDR buffers. Disable Antialiasing in the Quality settings "
                               "if you want to use HDR."),
                  c.aaWarning);
        EXPECT_EQ(log.Contains("HDR RenderTexture format is not supported on this platform. This camera will render "
                               "without HDR buffers."),
                  c.formatWarning);
    }
}

TEST_F(CameraRenderTest, RenderSetUpHandsTheDeviceTheCameraMatricesAndViewport)
{
    SetWindow(200.0f, 100.0f);
    Camera* camera = MakeCamera(Vector3f(1.0f, 2.0f, 3.0f));
    camera->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    m_Device.ClearCalls();
    camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
    // The right half of the lower half of the 200 x 100 back buffer.
    EXPECT_EQ(GetRenderManager().GetCurrentViewport(), (RectInt{100, 0, 100, 50}));
    int32_t viewport[4];
    m_Device.GetViewport(viewport);
    EXPECT_EQ((RectInt{viewport[0], viewport[1], viewport[2], viewport[3]}), (RectInt{100, 0, 100, 50}));
    // The unrotated camera looks along world +z; world point (1, 2, 13) is 10 in front of it, and camera space
    // looks down -z: (0, 0, -10).
    const Vector3f inCamera = Matrix4x4f(m_Device.GetViewMatrix()).MultiplyPoint3(Vector3f(1.0f, 2.0f, 13.0f));
    EXPECT_NEAR(inCamera.z, -10.0f, 1e-5f);
    EXPECT_NEAR(inCamera.x, 0.0f, 1e-5f);
    EXPECT_TRUE(CompareApproximately(Matrix4x4f(m_Device.GetProjectionMatrix()), camera->GetProjectionMatrix()));
    // _WorldSpaceCameraPos and _ScreenParams (100 x 50 pixels).
    const float* position = m_Device.GetBuiltinParamValues().GetVector(kShaderVecWorldSpaceCameraPos);
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_EQ(position[2], 3.0f);
    const float* screen = m_Device.GetBuiltinParamValues().GetVector(kShaderVecScreenParams);
    EXPECT_EQ(screen[0], 100.0f);
    EXPECT_EQ(screen[1], 50.0f);
    EXPECT_FLOAT_EQ(screen[2], 1.01f);
    EXPECT_FLOAT_EQ(screen[3], 1.02f);
}
}

// The depth and camera values a camera's set-up hands its shaders, against the clip distances and pose set
// here: _ZBufferParams from far / near; _CameraToWorld the rotation and position (x axis to world -z for a
// turn of 90 degrees about y) and _WorldToCamera its inverse; no time manager gives t = 0 and the clamped
// delta 0.005.
TEST_F(CameraRenderTest, TheSetUpPublishesDepthTimeAndCameraMatrices)
{
    const float s = std::sqrt(0.5f);
    Camera* camera = MakeCamera(Vector3f(1, 2, 3), Quaternionf(0, s, 0, s));
    camera->SetNear(0.5f);
    camera->SetFar(50.0f);
    const float zeros[16] = {};
    Velquin::g_GlobalProperties->SetMatrix(InternShaderPropertyName("_Reflection"), zeros); // no earlier set-up's
    camera->SetupRender(Camera::kRenderFlagSetRenderTarget);

    const BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();
    auto vector = [&](const char* name)
    {
        int index = -1;
        EXPECT_EQ(FindBuiltinShaderName(name, &index), kBuiltinNameVector) << name;
        return values.GetVector(index);
    };
    auto matrix = [&](const char* name)
    {
        int index = -1;
        EXPECT_EQ(FindBuiltinShaderName(name, &index), kBuiltinNameMatrix) << name;
        return values.GetMatrix(index);
    };
    const float* z = vector("_ZBufferParams");
    EXPECT_NEAR(z[0], -99.0f, 1e-3f);
    EXPECT_NEAR(z[1], 100.0f, 1e-3f);
    EXPECT_NEAR(z[2], -99.0f / 50.0f, 1e-4f);
    EXPECT_NEAR(z[3], 2.0f, 1e-4f);
    EXPECT_EQ(vector("_Time")[1], 0.0f);
    EXPECT_EQ(vector("_CosTime")[3], 1.0f);
    EXPECT_NEAR(vector("vorna_DeltaTime")[0], 0.005f, 1e-6f);
    EXPECT_NEAR(vector("vorna_DeltaTime")[1], 200.0f, 1e-2f);

    // Rotating 90 degrees about y takes x to -z and z to x.
    const float* toWorld = matrix("_CameraToWorld");
    const float expected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(toWorld[i], expected[i], 1e-5f) << "element " << i;
    // World-to-camera takes the camera's position to the origin and world -z to camera x.
    const float* toCamera = matrix("_WorldToCamera");
    const float p[3] = {1, 2, 3};
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(toCamera[row] * p[0] + toCamera[4 + row] * p[1] + toCamera[8 + row] * p[2] + toCamera[12 + row],
                    0.0f, 1e-5f);
    EXPECT_NEAR(-toCamera[8], 1.0f, 1e-5f);

    // The global _Reflection: the same pose with the camera's y axis mirrored (world -y), position kept.
    int count = 0;
    int source = -1;
    const float* reflection = Velquin::PropertySheet::FindMatrix(nullptr, InternShaderPropertyName("_Reflection"),
                                                                 16, &count, &source);
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(source, kPropertySourceGlobal);
    const float mirrored[16] = {0, 0, -1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(reflection[i], mirrored[i], 1e-5f) << "element " << i;
}

namespace
{
// The depth shader the camera looks up: a shader asset table that knows only "Hidden/Camera-DepthTexture"
// (with a runtime form). The camera hands the shader on without reading it, so a marker stands for it.
char gDepthShaderMarker;
Velquin::RuntimeShader& DepthRuntime()
{
    static Velquin::RuntimeShader runtime;
    return runtime;
}
struct ReplacementDraw
{
    const Camera* camera;
    const Shader* shader;
    std::string tag;
    RenderTexture* active;
};
std::vector<ReplacementDraw> gReplacementDraws;

class DepthTextureTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        static const ShaderAssetServices shaders = []
        {
            ShaderAssetServices t{};
            t.findShader = [](const char* name) -> Shader*
            { return std::string(name) == "Hidden/Camera-DepthTexture" ? reinterpret_cast<Shader*>(&gDepthShaderMarker) : nullptr; };
            t.getRuntimeShader = [](const Shader*) -> Velquin::RuntimeShader* { return &DepthRuntime(); };
            return t;
        }();
        m_SavedShaders = FindShaderAssetServices();
        InstallShaderAssetServices(&shaders);
        gReplacementDraws.clear();
        SetCameraReplacementRenderCall([](Camera& camera, CullResults&, Shader& shader, const char* tag)
                                       { gReplacementDraws.push_back({&camera, &shader, tag, camera.GetDepthTexture()}); });
        RenderBufferManager::Destroy();
        RenderBufferManager::Create();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.shaderLevel = 30;
        gGraphicsCaps.hasNativeDepthTexture = true;
        gGraphicsCaps.npotRT = 2; // render textures of any size: the depth textures take the camera's
        gGraphicsCaps.supportsRenderTextureFormat[0] = true;
        gGraphicsCaps.supportsRenderTextureFormat[1] = true;
        g_ShaderKeywords = 0;
        SetWindow(200.0f, 100.0f);
    }
    void TearDown() override
    {
        SetCameraReplacementRenderCall(nullptr);
        InstallShaderAssetServices(m_SavedShaders);
        // The pool's textures (free ones are kept for reuse) go with it.
        if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
            manager->Cleanup();
        RenderBufferManager::Destroy();
        g_ShaderKeywords = 0;
        CameraRenderTest::TearDown();
    }
    void UseSoftParticles(bool soft)
    {
        QualitySetting level;
        level.softParticles = soft;
        UseQualityLevel(level);
    }
    static TextureID GlobalTexture(const char* name)
    {
        const Velquin::TexEnv* env = Velquin::g_GlobalProperties->GetTexEnv(InternShaderPropertyName(name));
        return env != nullptr ? env->m_TextureID : TextureID();
    }
    const ShaderAssetServices* m_SavedShaders = nullptr;
};

// What the render loop sees of the depth textures, by mode and device, and what is left after the render.
TEST_F(DepthTextureTest, DepthTexturesLiveForOneRenderAtTheCameraSize)
{
    struct Case
    {
        int mode;
        bool depthFormat;
        bool soft;
        bool depthMade;
        bool softKeyword;
    };
    // The normals texture's shader is not there, so mode 2 makes nothing, silently.
    const Case cases[] = {{0, true, true, false, false}, {1, true, false, true, false}, {1, true, true, true, true},
                          {3, true, true, true, true},   {2, true, true, false, false}, {1, false, true, false, false}};
    Camera* camera = MakeCamera();
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    for (const Case& c : cases)
    {
        gGraphicsCaps.supportsRenderTextureFormat[1] = c.depthFormat;
        UseSoftParticles(c.soft);
        camera->SetDepthTextureMode(c.mode);
        gReplacementDraws.clear();
        struct Seen
        {
            RenderTexture* depth = nullptr;
            RenderTexture* normals = nullptr;
            bool soft = false;
        };
        static Seen seen;
        seen = Seen();
        GetCameraServicesRecord().onLoop = [](Camera& rendering)
        {
            seen.depth = rendering.GetDepthTexture();
            seen.normals = rendering.GetDepthNormalsTexture();
            seen.soft = IsShaderKeywordEnabled(g_ShaderKeywords, GetShaderKeywordIndex("SOFTPARTICLES_ON"));
        };
        CullResults results;
        camera->Cull(results);
        m_Device.ClearCalls();
        camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        const std::string label = "mode " + std::to_string(c.mode) + (c.depthFormat ? "" : " without depth format");
        EXPECT_EQ(seen.soft, c.softKeyword) << label;
        EXPECT_EQ(seen.normals, nullptr) << label;
        ASSERT_EQ(seen.depth != nullptr, c.depthMade) << label;
        EXPECT_EQ(camera->GetDepthTexture(), nullptr) << label << ": gone after the render";
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u) << label;
        if (!c.depthMade)
        {
            EXPECT_TRUE(gReplacementDraws.empty()) << label;
            continue;
        }
        // Half of the 200 x 100 window, a depth texture, point filtered, published while the loop ran.
        EXPECT_EQ(seen.depth->GetWidth(), 100) << label;
        EXPECT_EQ(seen.depth->GetHeight(), 100) << label;
        EXPECT_EQ(seen.depth->GetColorFormat(), 1) << label;
        EXPECT_EQ(seen.depth->GetSettings().m_FilterMode, 0) << label;
        EXPECT_EQ(GlobalTexture("_CameraDepthTexture"), seen.depth->GetTextureID()) << label;
        ASSERT_EQ(gReplacementDraws.size(), 1u) << label;
        EXPECT_EQ(gReplacementDraws[0].camera, camera);
        EXPECT_EQ(gReplacementDraws[0].shader, reinterpret_cast<Shader*>(&gDepthShaderMarker));
        EXPECT_EQ(gReplacementDraws[0].tag, "RenderType");
        EXPECT_EQ(gReplacementDraws[0].active, seen.depth);
        // The texture was cleared white before the replacement draw.
        bool clearedWhite = false;
        for (const std::string& clear : Calls("Clear"))
            clearedWhite = clearedWhite || clear.find("[1 1 1 1]") != std::string::npos;
        EXPECT_TRUE(clearedWhite) << label;
        SetManagerInTable(kQualitySettings, nullptr);
    }
}

// Deferred lighting with native depth textures needs no depth texture of the camera.
TEST_F(DepthTextureTest, DeferredLightingWithNativeDepthMakesNone)
{
    ExpectLoggedError("RenderTexture.Create failed: requested size is too large");
    gGraphicsCaps.hasPrePassRenderLoop = true;
    Camera* camera = MakeCamera();
    camera->SetRenderingPath(2);
    ASSERT_EQ(camera->CalculateRenderingPath(), 2);
    camera->SetDepthTextureMode(1);
    static RenderTexture* seen;
    seen = nullptr;
    GetCameraServicesRecord().onLoop = [](Camera& rendering) { seen = rendering.GetDepthTexture(); };
    CullResults results;
    camera->Cull(results);
    camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    EXPECT_EQ(seen, nullptr);
    // Without native depth textures the deferred path asks for one whatever the mode.
    gGraphicsCaps.hasNativeDepthTexture = false;
    camera->SetDepthTextureMode(0);
    CullResults again;
    camera->Cull(again);
    camera->Render(again, Camera::kRenderFlagSetRenderTarget);
    EXPECT_NE(seen, nullptr);
}
} // namespace

