// The Metal device drawing real pixels: the layer executes on an OpenGL ES 3 context, and frames are read
// back through the device. Checked against colours worked out by hand: the clear, vertex-coloured quads
// in Metal's orientation (top of the target is row 0), texture sampling with the top-left texel first,
// the depth range 0..1 with the nearer quad winning, and the resolve of a multisampled target.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Metal/GfxDeviceMetal.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
const float kGLIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
mtl::Ref<mtl::CommandQueue> g_GLQueue;

class GfxDeviceMetalGL : public ::testing::Test
{
protected:
    static constexpr int kW = 16, kH = 8;

    void SetUp() override
    {
        savedCaps = gGraphicsCaps;
        std::string error;
        context = GlesContext::Create(3, nullptr, &error);
        if (!context)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
        metal = mtl::Device::CreateSystemDefaultDevice("GL");
        ASSERT_TRUE(metal->ExecuteOnCurrentGLContext());
        g_GLQueue = metal->newCommandQueue();
        MetalShellHooks hooks;
        hooks.commandQueue = []() { return g_GLQueue; };
        SetMetalShellHooks(hooks);
        InitMetalCaps(gGraphicsCaps, *metal);
        device = std::make_unique<GfxDeviceMetal>(metal);
        color.width = depth.width = kW;
        color.height = depth.height = kH;
        color.texture = Texture(mtl::kPixelFormatBGRA8Unorm, kW, kH);
        depth.texture = Texture(mtl::kPixelFormatDepth32Float, kW, kH);
        depth.secondTexture = Texture(mtl::kPixelFormatStencil8, kW, kH);
        depth.colorSurface = false;
        MetalStartFrame(&color, &depth, 1);
        device->BeginFrame();
        device->SetViewMatrix(kGLIdentity);
        device->SetProjectionMatrix(kGLIdentity);
        device->SetWorldMatrix(kGLIdentity);
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(raster));
        device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
        GfxDepthState always;
        always.depthFunc = kFuncAlways;
        device->SetDepthState(device->CreateDepthState(always));
    }

    void TearDown() override
    {
        if (!context)
            return;
        device.reset();
        color = RenderSurfaceMetal();
        depth = RenderSurfaceMetal();
        g_GLQueue.reset();
        metal.reset();
        SetMetalShellHooks(MetalShellHooks());
        gGraphicsCaps = savedCaps;
        GlesContext::SetCurrent(nullptr);
        context.reset();
    }

    mtl::Ref<mtl::Texture> Texture(uint64_t format, int w, int h, int samples = 1)
    {
        mtl::TextureDescriptor d;
        d.pixelFormat = format;
        d.width = uint64_t(w);
        d.height = uint64_t(h);
        d.sampleCount = uint64_t(samples);
        d.textureType = samples > 1 ? mtl::kTextureType2DMultisample : mtl::kTextureType2D;
        return metal->newTextureWithDescriptor(d);
    }

    // A quad in clip space from (x0, y0) to (x1, y1) at depth z (before the 0..1 remap) in the constant
    // colour, as a fixed-function pass draws it: the pass sets its shaders (none) and colour first.
    void Quad(float x0, float y0, float x1, float y1, float z, float r, float g, float b)
    {
        GpuProgram* none[6] = {};
        const GpuProgramParameterSet* noSets[6] = {};
        const uint8_t* noBuffers[6] = {};
        device->SetShadersThreadable(nullptr, none, noSets, noBuffers);
        const float c[4] = {r, g, b, 1};
        device->SetColor(c);
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateVertex(x0, y0, z);
        device->ImmediateVertex(x1, y0, z);
        device->ImmediateVertex(x1, y1, z);
        device->ImmediateVertex(x0, y1, z);
        device->ImmediateEnd();
    }

    // The back buffer as the engine reads it: RGBA, rows bottom first.
    std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> out(kW * kH * 4, 0);
        device->CaptureScreenshot(0, 0, kW, kH, out.data());
        return out;
    }
    static std::string Pixel(const std::vector<uint8_t>& rgba, int x, int yFromBottom)
    {
        const uint8_t* p = &rgba[size_t((yFromBottom * kW + x) * 4)];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
               std::to_string(p[3]);
    }

    ShaderPropertiesEnvironment properties;
    GraphicsCaps savedCaps;
    std::unique_ptr<GlesContext> context;
    mtl::Ref<mtl::Device> metal;
    std::unique_ptr<GfxDeviceMetal> device;
    RenderSurfaceMetal color, depth;
};
} // namespace

TEST_F(GfxDeviceMetalGL, ClearAndQuadsLandWhereMetalPutsThem)
{
    const float red[4] = {1, 0, 0, 1};
    device->Clear(kGfxClearAll, red, 1.0f, 0);
    Quad(-1, -1, 0, 1, 0, 0, 1, 0);   // the left half green
    Quad(0, 0, 1, 1, 0, 0, 0, 1);     // the upper right quarter blue (clip y up is the top)
    const std::vector<uint8_t> s = Screen();
    EXPECT_EQ(Pixel(s, 0, 0), "0,255,0,255");
    EXPECT_EQ(Pixel(s, 7, 7), "0,255,0,255");
    EXPECT_EQ(Pixel(s, 15, 0), "255,0,0,255");  // lower right: the clear
    EXPECT_EQ(Pixel(s, 15, 7), "0,0,255,255");  // upper right: blue
    EXPECT_EQ(Pixel(s, 8, 3), "255,0,0,255");
    EXPECT_EQ(Pixel(s, 8, 4), "0,0,255,255");
    // The texture's own rows: row 0 is the top, stored BGRA.
    std::vector<uint8_t> top(4);
    mtl::Region r;
    r.origin.x = 15;
    r.size = mtl::Size{1, 1, 1};
    color.texture->getBytes(top.data(), 4, r, 0);
    EXPECT_EQ(top, (std::vector<uint8_t>{255, 0, 0, 255})); // B, G, R, A of blue
    EXPECT_TRUE(metal->ValidationErrors().empty()) << metal->ValidationErrors()[0];
}

TEST_F(GfxDeviceMetalGL, DepthRunsZeroToOne)
{
    GfxDepthState less;
    less.depthFunc = kFuncLess;
    device->SetDepthState(device->CreateDepthState(less));
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 0.5f, 0); // Metal depth 0.5
    // The projection maps clip z to 0.5 z + 0.5: -0.2 lands at 0.4 (in front of the clear), 0.2 at 0.6.
    Quad(-1, -1, 0, 1, -0.2f, 0, 1, 0);
    Quad(0, -1, 1, 1, 0.2f, 1, 0, 0);
    // The nearer of two overlapping quads stays in front.
    Quad(-1, -1, 0, 0, -0.6f, 0, 0, 1);
    Quad(-1, -1, 0, 0, -0.4f, 1, 1, 1);
    const std::vector<uint8_t> s = Screen();
    EXPECT_EQ(Pixel(s, 3, 6), "0,255,0,255");
    EXPECT_EQ(Pixel(s, 12, 3), "0,0,0,255");
    EXPECT_EQ(Pixel(s, 3, 1), "0,0,255,255");
    EXPECT_TRUE(metal->ValidationErrors().empty()) << metal->ValidationErrors()[0];
}

TEST_F(GfxDeviceMetalGL, TextureIsSampledTopRowFirst)
{
    // 2 x 2 texture, rows top first: red, green / blue, white (RGBA32 bytes).
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID id(4242);
    device->UploadTexture2D(id, 2, texels, sizeof(texels), 2, 2, 4 /* RGBA32 */, 1, 0, 0, 0, 0);
    device->SetTextureParams(id, 2, 0, 1, 0, false, 0);
    TextureBinding binding;
    binding.texture = id;
    binding.bits = uint16_t(2 | kTexBindingIdentityMatrix);
    for (int i = 0; i < 16; ++i)
        binding.matrix[i] = kGLIdentity[i];
    TexEnvCombiner stage{};
    TextureCombinersHandle combiners = device->CreateTextureCombiners(1, &stage, nullptr, false, false);
    ASSERT_TRUE(combiners.object);
    // Replace with the texture's colour: the combiner word through the transform state.
    const float white[4] = {1, 1, 1, 1};
    const int32_t replaceTexture = int32_t(MakeCombinerWordGLES(kCombReplace, kCombSrcTexture, 0, kCombSrcTexture, 0));
    device->Transform().SetTexturesThreadable(1, &binding, &white, &replaceTexture, &replaceTexture);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    // Texture coordinates v = 0 at the top of the quad, as Metal samples.
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateTexCoordAll(0, 1, 0), device->ImmediateVertex(-1, -1, 0);
    device->ImmediateTexCoordAll(1, 1, 0), device->ImmediateVertex(1, -1, 0);
    device->ImmediateTexCoordAll(1, 0, 0), device->ImmediateVertex(1, 1, 0);
    device->ImmediateTexCoordAll(0, 0, 0), device->ImmediateVertex(-1, 1, 0);
    device->ImmediateEnd();
    const std::vector<uint8_t> s = Screen();
    EXPECT_EQ(Pixel(s, 1, 7), "255,0,0,255");     // top left: texel (0, 0)
    EXPECT_EQ(Pixel(s, 14, 7), "0,255,0,255");    // top right
    EXPECT_EQ(Pixel(s, 1, 0), "0,0,255,255");     // bottom left
    EXPECT_EQ(Pixel(s, 14, 0), "255,255,255,255");
    EXPECT_TRUE(metal->ValidationErrors().empty()) << metal->ValidationErrors()[0];
    device->DeleteTextureCombiners(combiners);
    device->DeleteTexture(id);
}

TEST_F(GfxDeviceMetalGL, MultisampledTargetResolvesIntoItsTexture)
{
    RenderSurfaceMetal msaa, msaaDepth;
    msaa.width = msaaDepth.width = kW;
    msaa.height = msaaDepth.height = kH;
    msaa.samples = msaaDepth.samples = 4;
    msaa.texture = Texture(mtl::kPixelFormatBGRA8Unorm, kW, kH, 4);
    msaa.secondTexture = Texture(mtl::kPixelFormatBGRA8Unorm, kW, kH);
    msaaDepth.texture = Texture(mtl::kPixelFormatDepth32Float, kW, kH, 4);
    msaaDepth.colorSurface = false;
    MetalSetRenderTarget(&msaa, &msaaDepth);
    const float blue[4] = {0, 0, 1, 1};
    device->Clear(kGfxClearColor | kGfxClearDepth, blue, 1.0f, 0);
    Quad(-1, -1, 0, 1, 0, 1, 1, 0); // left half yellow
    MetalEndCurrentPass();
    std::vector<uint8_t> row(kW * 4);
    mtl::Region r;
    r.origin.y = 2;
    r.size = mtl::Size{uint64_t(kW), 1, 1};
    msaa.secondTexture->getBytes(row.data(), kW * 4, r, 0);
    EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 4), (std::vector<uint8_t>{0, 255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(row.end() - 4, row.end()), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_TRUE(metal->ValidationErrors().empty()) << metal->ValidationErrors()[0];
}
