// A material's pass drawn through the OpenGL ES device on real 2.0 and 3.0 contexts with the project's shaders:
// the colour the material holds, a checkerboard texture sampled at the centre of each texel, and a property
// block that overrides the material for one draw only. Every pixel read back is compared with what the test
// works out from the values it set.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

namespace
{
using Rgba = std::array<int, 4>;
constexpr int kSize = 16;

std::string ReadShaderText(const char* file)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
    return text;
}

int ToByte(float c) { return int(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f)); }

class MaterialGLES : public GlesDrawTest
{
protected:
    MaterialGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
    }

    void ReleaseDrawObjects() override
    {
        Shader::ResetProcessState();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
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

    // A quad over the whole target with texture coordinates 0..1 from the bottom left.
    void FullQuad()
    {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(1, 1, 1, 1);
        const float corners[4][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}, {1, -1, 1, 0}};
        for (const auto& c : corners)
        {
            m_Device->ImmediateTexCoordAll(c[2], c[3], 0);
            m_Device->ImmediateVertex(c[0], c[1], 0);
        }
        m_Device->ImmediateEnd();
    }

    void Clear()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    // The pixels at the given points against the expected colour of each, within one step per channel.
    void ExpectPixels(const std::function<Rgba(int x, int y)>& expected, int step = 1) { ExpectTarget(expected, 1, step); }

};

TEST_P(MaterialGLES, TheMaterialsColourFillsThePassAndABlockOverridesItForOneDraw)
{
    Shader* shader = LoadShader("Unlit-Color.shader");
    Material* material = Material::CreateMaterial(shader, 0);
    ASSERT_NE(material, nullptr);
    const int32_t color = InternShaderPropertyName("_Color");
    const ColorRGBAf set(0.2f, 0.4f, 0.6f, 1.0f);
    material->SetColor(color, set);
    const Rgba materialColour = {ToByte(set.r), ToByte(set.g), ToByte(set.b), 255};

    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    FullQuad();
    ExpectPixels([&](int, int) { return materialColour; });

    // The block's colour wins for the next draw only; the material itself is untouched.
    shaders::CustomPropertyBlock block;
    const float override[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    block.AddVector(color, override);
    MaterialPropertyBlock deviceBlock;
    block.ToDeviceBlock(deviceBlock);
    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    m_Device->SetMaterialProperties(deviceBlock);
    FullQuad();
    ExpectPixels([&](int, int) { return Rgba{255, 128, 0, 255}; });
    EXPECT_EQ(material->GetColor(color), set);

    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    FullQuad();
    ExpectPixels([&](int, int) { return materialColour; });
}

TEST_P(MaterialGLES, ACheckerboardTextureIsSampledAtEachTexelsCentre)
{
    Shader* shader = LoadShader("Unlit-Texture.shader");
    Material* material = Material::CreateMaterial(shader, 0);
    ASSERT_NE(material, nullptr);
    // 4 x 4 texels alternating two colours, rows from the bottom; point sampling.
    const Rgba a = {255, 255, 255, 255}, b = {32, 64, 200, 255};
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
    uint8_t* data = texture->GetRawImageData();
    ASSERT_NE(data, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const Rgba& c = (x + y) % 2 == 0 ? a : b;
            for (int k = 0; k < 4; ++k)
                data[(y * 4 + x) * 4 + k] = uint8_t(c[size_t(k)]);
        }
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->Apply(false, false);
    ASSERT_TRUE(texture->IsUploaded());
    const int32_t mainTex = InternShaderPropertyName("_MainTex");
    material->SetTexture(mainTex, texture);
    EXPECT_EQ(material->GetTexture(mainTex), texture) << "the saved entry holds the texture";

    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    FullQuad();
    // Each texel covers 4 x 4 pixels: the centre pixel of each cell shows that texel.
    ExpectPixels([&](int x, int y) { return ((x / 4) + (y / 4)) % 2 == 0 ? a : b; }, 4);

    // A scale of 2 repeats the board twice over the quad: cells of 2 x 2 pixels.
    material->SetTextureScale(mainTex, 2, 2);
    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    FullQuad();
    ExpectPixels([&](int x, int y) { return ((x / 2) + (y / 2)) % 2 == 0 ? a : b; }, 2);
}

TEST_P(MaterialGLES, AMaterialWithoutItsShaderDrawsTheErrorShadersMagenta)
{
    Shader* error = LoadShader("Internal-ErrorShader.shader");
    ASSERT_NE(error, nullptr);
    // The error shader is found as the built-in resource; here the test names it through the shader asset.
    Material* material = Material::CreateMaterial(nullptr, 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->SetPass(0), nullptr) << "no resource: no error shader, nothing to draw";
    material->SetShader(error);
    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    FullQuad();
    ExpectPixels([](int, int) { return Rgba{255, 0, 255, 255}; });
}

// Each pass of the clear shader writes exactly the buffers of its flags: a red quad drawn by pass f at the far
// plane over a black target whose depth is 0, then a green quad at middle depth that passes the depth test
// only where pass f wrote the far depth.
TEST_P(MaterialGLES, EachClearPassWritesTheBuffersOfItsFlags)
{
    Material* clear = Material::CreateMaterial(LoadShader("Internal-Clear.shader"), 0);
    Material* green = Material::CreateMaterial(LoadShader("Unlit-Color.shader"), 0);
    ASSERT_EQ(clear->GetPassCount(), 8);
    green->SetColor(InternShaderPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
    for (int flags = 0; flags < 8; ++flags)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 0.0f, 0);
        ASSERT_NE(clear->SetPass(flags), nullptr);
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(1, 0, 0, 1);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners)
            m_Device->ImmediateVertex(c[0], c[1], 0.999f);
        m_Device->ImmediateEnd();
        ASSERT_NE(green->SetPass(0), nullptr);
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& c : corners)
            m_Device->ImmediateVertex(c[0], c[1], 0.5f);
        m_Device->ImmediateEnd();
        const Rgba want = (flags & 2) != 0 ? Rgba{0, 255, 0, 255} : (flags & 1) != 0 ? Rgba{255, 0, 0, 255}
                                                                                  : Rgba{0, 0, 0, 255};
        SCOPED_TRACE("clear flags " + std::to_string(flags));
        ExpectPixels([&](int, int) { return want; }, 4);
    }
}

// The transparent shader blends _Color times its texture and the vertex colour over the target by alpha.
TEST_P(MaterialGLES, TheTransparentShaderBlendsByAlpha)
{
    Material* material = Material::CreateMaterial(LoadShader("Unlit-TransparentColored.shader"), 0);
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    Texture2D* white = Make<Texture2D>();
    ASSERT_TRUE(white->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
    std::fill(white->GetRawImageData(), white->GetRawImageData() + 4, uint8_t(255));
    white->Apply(false, false);
    material->SetTexture(InternShaderPropertyName("_MainTex"), white);
    material->SetColor(InternShaderPropertyName("_Color"), ColorRGBAf(1, 0, 0, 0.5f));
    const float blue[4] = {0, 0, 1, 1};
    m_Device->Clear(kGfxClearAll, blue, 1.0f, 0);
    ASSERT_NE(material->SetPass(0), nullptr);
    FullQuad();
    // src * a + dst * (1 - a) per channel, alpha included, with a = 0.5.
    const auto blend = [](double src, double dst) { return int(std::lround((src * 0.5 + dst * 0.5) * 255)); };
    ExpectPixels([&](int, int) { return Rgba{blend(1, 0), blend(0, 0), blend(0, 1), blend(0.5, 1)}; }, 4);
}

INSTANTIATE_TEST_SUITE_P(Contexts, MaterialGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 2 ? std::string("ES2") : std::string("ES3"); });
} // namespace
