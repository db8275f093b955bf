// A scene drawn through the threaded client, its worker thread owning the OpenGL ES context and the real
// ES 2.0 or ES 3.0 device, gives the pixels the test computes from the scene (covered rectangles, blend
// formula, texels, a GLSL program's uniform), and so does the same scene drawn through the device directly.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Textures/TextureFormat.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
constexpr int kSize = 16;
const float kSceneIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct ContextCase
{
    int api;
    int32_t renderer;
};

// Position and colour bytes, the layout of the buffers and chunks below (stride 16).
struct ColoredVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

const DrawnPixel kClearColor = {20, 40, 60, 255};
const DrawnPixel kGreen = {0, 255, 0, 255};
const DrawnPixel kRed = {255, 0, 0, 255};
const DrawnPixel kBlue = {0, 0, 255, 255};
const DrawnPixel kTint = {51, 102, 153, 255};
const std::array<DrawnPixel, 4> kTexels = {DrawnPixel{250, 130, 10, 255}, DrawnPixel{10, 200, 100, 255},
                                           DrawnPixel{90, 30, 220, 255}, DrawnPixel{255, 255, 0, 255}};

// The scene's picture, pixel by pixel (x, y from the bottom left of the 16 x 16 target):
// top left: x 0-3 the immediate green quad, x 4-7 the dynamic-chunk red quad;
// top right: white at alpha a = 128 / 255 blended over the clear colour (colour: 255 a + c (1 - a); alpha,
// blended by the same factors: 255 a a + 255 (1 - a));
// bottom right: the vertex buffer's blue quad at x 8-11; at x 12-15 a GLSL program's quad in the tint of the
// global property "_ThreadTint" (0.2, 0.4, 0.6, 1) -> (51, 102, 153, 255);
// bottom left: the 2 x 2 texture over x 0-7, y 0-7 (texel (x / 4, y / 4)), cut by the scissor at x 4.
DrawnPixel ExpectedScene(int x, int y)
{
    if (y >= 8)
    {
        if (x < 4)
            return kGreen;
        if (x < 8)
            return kRed;
        DrawnPixel out;
        for (int c = 0; c < 3; ++c)
            out[c] = int(std::lround(255.0 * (128.0 / 255.0) + kClearColor[c] * (1.0 - 128.0 / 255.0)));
        const double a = 128.0 / 255.0;
        out[3] = int(std::lround(255.0 * a * a + 255.0 * (1.0 - a)));
        return out;
    }
    if (x >= 12)
        return kTint;
    if (x >= 8)
        return kBlue;
    if (x >= 4)
        return kClearColor;
    return kTexels[size_t((y / 4) * 2 + x / 4)];
}

void Quad(ColoredVertex out[4], float x0, float y0, float x1, float y1, const DrawnPixel& c)
{
    const uint8_t r = uint8_t(c[0]), g = uint8_t(c[1]), b = uint8_t(c[2]), a = uint8_t(c[3]);
    out[0] = {x0, y0, 0, r, g, b, a};
    out[1] = {x1, y0, 0, r, g, b, a};
    out[2] = {x1, y1, 0, r, g, b, a};
    out[3] = {x0, y1, 0, r, g, b, a};
}

// Draws the scene through the device interface only, as the engine's renderers do.
void DrawScene(GfxDevice& device)
{
    device.SetViewport(0, 0, kSize, kSize);
    device.SetViewMatrix(kSceneIdentity);
    device.SetProjectionMatrix(kSceneIdentity);
    device.SetWorldMatrix(kSceneIdentity);
    device.BeginFrame();
    const float clear[4] = {kClearColor[0] / 255.0f, kClearColor[1] / 255.0f, kClearColor[2] / 255.0f, 1.0f};
    device.Clear(kGfxClearAll, clear, 1.0f, 0);
    GfxDepthState noDepth;
    noDepth.depthFunc = kFuncAlways;
    noDepth.depthWrite = 0;
    device.SetDepthState(device.CreateDepthState(noDepth));
    const DeviceBlendState* opaque = device.CreateBlendState(GfxBlendState());
    device.SetBlendState(opaque, 0.0f);

    // Immediate mode: green over the top left's left half.
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(0, 1, 0, 1);
    for (auto [x, y] : {std::pair{-1.0f, 0.0f}, {-0.5f, 0.0f}, {-0.5f, 1.0f}, {-1.0f, 1.0f}})
        device.ImmediateVertex(x, y, 0);
    device.ImmediateEnd();

    VertexChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, kVertexCompVertex);
    bindings.Bind(kShaderChannelColor, kVertexCompColor);

    // A dynamic chunk: red over the top left's right half.
    DynamicVBO& chunks = device.GetDynamicVBO();
    void* chunkVertices = nullptr;
    uint16_t* chunkIndices = nullptr;
    ASSERT_TRUE(chunks.AcquireChunk(kVertexChannelMaskVertex | kVertexChannelMaskColor, 4, 6, kDrawIndexedTriangles,
                                    &chunkVertices, &chunkIndices));
    Quad(static_cast<ColoredVertex*>(chunkVertices), -0.5f, 0.0f, 0.0f, 1.0f, kRed);
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(chunkIndices, triangles, sizeof(triangles));
    chunks.ReleaseChunk(4, 6);
    chunks.DrawChunk(bindings);

    // A vertex buffer: blue over the bottom right.
    VBO* vbo = device.CreateVBO();
    ColoredVertex quad[4];
    Quad(quad, 0.0f, -1.0f, 1.0f, 0.0f, kBlue);
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    data.streams[0].channelMask = kVertexChannelMaskVertex | kVertexChannelMaskColor;
    data.streams[0].stride = sizeof(ColoredVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(quad);
    data.bufferSize = sizeof(quad);
    data.vertexCount = 4;
    vbo->UploadVertexData(data);
    IndexUploadData indices;
    indices.indices = triangles;
    indices.count = 6;
    vbo->UploadIndexData(indices);
    vbo->DrawIndexRange(bindings, 0, 6, kPrimitiveTriangles, 0, 4);

    // A GLSL program over the bottom right's right half: built and bound where the context is, its tint
    // taken from the global sheet when the pass is set.
    const std::string source =
        std::string(device.GetRenderer() == kGfxRendererOpenGLES30 ? "!!GLES3\n" : "!!GLES\n") +
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform lowp vec4 _ThreadTint;\n"
        "void main() { gl_FragColor = _ThreadTint; }\n"
        "#endif\n";
    CreateGpuProgramOutput output;
    GpuProgram* program = device.CreateGpuProgram(source, output);
    ASSERT_NE(program, nullptr);
    auto* subProgram = new Velquin::SubProgram(program, output);
    const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    Velquin::g_GlobalProperties->SetVector(ShaderPropertyName::Init("_ThreadTint"), tint);
    Velquin::SubProgram* pass[6] = {nullptr, subProgram, nullptr, nullptr, nullptr, nullptr};
    Velquin::SetShadersOnDevice(device, pass, nullptr);
    EXPECT_TRUE(device.IsShaderActive(1));
    // Changed after the pass was set: the draw keeps the value of the moment the pass was set.
    const float other[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    Velquin::g_GlobalProperties->SetVector(ShaderPropertyName::Init("_ThreadTint"), other);
    VBO* programQuad = device.CreateVBO();
    Quad(quad, 0.5f, -1.0f, 1.0f, 0.0f, kRed);
    programQuad->UploadVertexData(data);
    programQuad->UploadIndexData(indices);
    programQuad->DrawIndexRange(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    Velquin::SubProgram* none[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Velquin::SetShadersOnDevice(device, none, nullptr);
    EXPECT_FALSE(device.IsShaderActive(1));
    device.DeleteVBO(programQuad);
    device.DestroySubProgram(subProgram);

    // Alpha blending: white at alpha 128 over the top right.
    GfxBlendState alpha;
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    device.SetBlendState(device.CreateBlendState(alpha), 0.0f);
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1, 1, 1, 128.0f / 255.0f);
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        device.ImmediateVertex(x, y, 0);
    device.ImmediateEnd();
    device.SetBlendState(opaque, 0.0f);

    // A texture through a replace stage over the bottom left, cut by a scissor at x 4.
    const TextureID texture = device.CreateTextureID();
    uint8_t texels[16];
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            texels[4 * i + c] = uint8_t(kTexels[size_t(i)][size_t(c)]);
    device.UploadTexture2D(texture, 2, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device.SetTextureParams(texture, 2, 0, 1, 1, false, 0);
    TexEnvCombiner stage;
    stage.colorCombiner = stage.alphaCombiner =
        MakeCombinerWordGLES(kCombReplace, kCombSrcTexture, kCombOperandColor, 0, 0);
    TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &stage, nullptr, true, false);
    ASSERT_TRUE(combiners.IsValid());
    device.SetTextureCombiners(combiners, nullptr);
    device.SetTexture(2, 0, 0, texture, 2, 0.0f);
    device.SetTextureTransform(0, 2, 0, true, kSceneIdentity);
    device.SetScissorRect(0, 0, 4, kSize);
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1, 1, 1, 1);
    for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}})
    {
        device.ImmediateTexCoordAll((x + 1.0f), (y + 1.0f), 0);
        device.ImmediateVertex(x, y, 0);
    }
    device.ImmediateEnd();
    device.DisableScissor();
    device.DeleteTextureCombiners(combiners);
    EXPECT_FALSE(combiners.IsValid());
    device.DeleteVBO(vbo);
    device.DeleteTexture(texture);
    device.EndFrame();
}

class ThreadedDrawTest : public ::testing::TestWithParam<ContextCase>
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(GetParam().api, nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << GetParam().api << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(m_Target.CreateTarget(kSize));
        RegisterGLES20DeviceCreator();
        RegisterGLES30DeviceCreator();
    }

    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        SetGfxThreadingMode(kGfxThreadingNone);
        gGraphicsCaps = m_SavedCaps;
    }

    // Draws the scene through a device made with the flags and returns its pixels (read back by the device:
    // on the worker thread for a threaded client).
    std::vector<DrawnPixel> DrawWith(uint32_t flags)
    {
        GfxDevice* device = CreateClientGfxDevice(GetParam().renderer, flags);
        EXPECT_NE(device, nullptr);
        if (device == nullptr)
            return {};
        SetGfxDevice(device);
        if ((flags & kGfxClientDirect) != 0)
            SetRealGfxDevice(device);
        DrawScene(*device);
        std::vector<uint8_t> bytes(size_t(kSize) * kSize * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSize, kSize, bytes.data()));
        // The other read-back, into an image record the worker writes through its pointer.
        std::vector<uint8_t> image(bytes.size(), 0x55);
        ImageReference reference{kTexFormatRGBA32, kSize, kSize, kSize * 4, image.data()};
        EXPECT_TRUE(device->ReadbackImage(reference, 0, 0, kSize, kSize, 0, 0));
        EXPECT_EQ(image, bytes) << "both read-backs see the same picture";
        device->PresentFrame();
        device->BeginFrame();
        device->FinishRendering();
        SetGfxDevice(nullptr);
        if ((flags & kGfxClientDirect) != 0)
            SetRealGfxDevice(nullptr);
        DestroyClientGfxDevice(device);
        // The worker hands the context back to this thread when it goes.
        EXPECT_EQ(GlesContext::Current(), m_Context.get());
        std::vector<DrawnPixel> pixels(size_t(kSize) * kSize);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
        return pixels;
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
};

TEST_P(ThreadedDrawTest, TheSceneThroughTheRenderThreadHasTheComputedPixels)
{
    {
        SCOPED_TRACE("threaded client");
        ExpectDrawnPixels(DrawWith(kGfxClientThreaded), kSize, kSize, ExpectedScene, 2);
    }
    {
        SCOPED_TRACE("the device directly");
        ExpectDrawnPixels(DrawWith(kGfxClientDirect), kSize, kSize, ExpectedScene, 2);
    }
    {
        SCOPED_TRACE("client forwarding on this thread");
        ExpectDrawnPixels(DrawWith(0), kSize, kSize, ExpectedScene, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, ThreadedDrawTest,
                         ::testing::Values(ContextCase{2, kGfxRendererOpenGLES20}, ContextCase{3, kGfxRendererOpenGLES20},
                                           ContextCase{3, kGfxRendererOpenGLES30}),
                         [](const ::testing::TestParamInfo<ContextCase>& info)
                         {
                             return "Context" + std::to_string(info.param.api) + "Device" +
                                    std::to_string(info.param.renderer);
                         });
} // namespace
