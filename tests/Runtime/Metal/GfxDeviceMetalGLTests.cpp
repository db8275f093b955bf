// The Metal device drawing real pixels: the layer executes on an OpenGL ES 3 context, and frames are read
// back through the device. Checked against colours worked out by hand: the clear, vertex-coloured quads
// in Metal's orientation (top of the target is row 0), texture sampling with the top-left texel first,
// the depth range 0..1 with the nearer quad winning, the resolve of a multisampled target, and shadow
// maps compared where the caster stands.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Platform/Metal/MetalShaderTranslation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Metal/GfxDeviceMetal.h"
#include "Runtime/Metal/MetalTextures.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Velquin/ParsedShader.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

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

// The project's shaders reach the device through their Metal programs: the text is parsed and converted
// for the Metal renderer (the OpenGL ES sub-programs dropped), its "metal_vs"/"metal_fs" programs built
// and bound with their constant buffers. Unlit/Color draws the material's colour; a pass whose programs
// could not be used would draw nothing here (no error shader in this fixture).
TEST_F(GfxDeviceMetalGL, ContentShaderDrawsThroughItsMetalPrograms)
{
    std::ifstream file(std::string(VORNA_CONTENT_SHADER_FOLDER) + "/Unlit-Color.shader");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    ASSERT_NE(source.find("\"metal_vs"), std::string::npos);

    SetGfxDevice(device.get());
    std::unique_ptr<Velquin::ParserShader> parsed;
    Velquin::ShaderErrors errors;
    std::unique_ptr<Velquin::RuntimeShader> shader =
        Velquin::ParseAndConvertShader(source.data(), source.size(), nullptr, parsed, errors, kGfxRendererMetal);
    ASSERT_NE(shader, nullptr);
    PropertySheet* sheet = shader->MakeProperties();
    const float colour[4] = {0.25f, 0.5f, 1.0f, 1.0f};
    sheet->SetVector(InternShaderPropertyName("_Color"), colour);
    const float red[4] = {1, 0, 0, 1};
    device->Clear(kGfxClearAll, red, 1.0f, 0);
    const int32_t key = int32_t(Velquin::HashFloatProperties(shader->m_StatePropertyNames, sheet));
    shader->CreateDeviceStates(key, sheet);
    shader->GetActiveSubShader().GetPass(0)->ApplyPass(key, sheet, shader.get());
    // The left half of the target, clip x -1..0.
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateVertex(-1, -1, 0);
    device->ImmediateVertex(-1, 1, 0);
    device->ImmediateVertex(0, 1, 0);
    device->ImmediateVertex(0, -1, 0);
    device->ImmediateEnd();
    const std::vector<uint8_t> screen = Screen();
    EXPECT_EQ(metal->ValidationErrors(), std::vector<std::string>());
    EXPECT_EQ(Pixel(screen, 1, 1), "64,128,255,255");
    EXPECT_EQ(Pixel(screen, kW / 2 - 1, kH - 1), "64,128,255,255");
    EXPECT_EQ(Pixel(screen, kW - 1, 0), "255,0,0,255");
    sheet->Release();
    shader.reset();
    SetGfxDevice(nullptr);
}

namespace
{
// Shadow maps read with sample_compare (less-equal against the reference 0.5) by a receiver covering the
// whole target. The receiver's texture coordinates of a target point at clip (x, y) are either Metal's
// (v = 0 at the top: 0.5 - 0.5 y) or the engine's shadow matrix's (clip to 0..1 on every axis:
// 0.5 + 0.5 y, for maps drawn with the projection flipped as render textures are).
const char* const kShadowHead = R"(#include <metal_stdlib>
using namespace metal;
struct VIn { float2 pos [[attribute(0)]]; float z [[attribute(1)]]; };
struct VOut { float4 position [[position]]; float2 uv; };
struct Params { float4 reference; };
)";

// A pipeline for the position (float2) and depth (float) vertices of the shadow passes, colour BGRA8.
mtl::RenderPipelineDescriptor ShadowPipelineDescriptor()
{
    mtl::RenderPipelineDescriptor d;
    d.colorAttachments[0].pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    d.vertexDescriptor = mtl::VertexDescriptor::vertexDescriptor();
    d.vertexDescriptor->attributes[0].format = mtl::kVertexFormatFloat2;
    d.vertexDescriptor->attributes[1].format = mtl::kVertexFormatFloat;
    d.vertexDescriptor->attributes[1].offset = 8;
    d.vertexDescriptor->layouts[0].stride = 12;
    return d;
}

std::vector<uint8_t> DrawShadowReceiver(mtl::Device& metal, const mtl::Ref<mtl::Texture>& map,
                                        const mtl::Ref<mtl::SamplerState>& compare, bool engineShadowMatrix)
{
    // One library per stage, as the project's programs come: each stage's text holds only its helpers.
    const std::string vertexSource = std::string(kShadowHead) + R"(vertex VOut vmain(VIn i [[stage_in]])
{
    VOut o;
    o.position = float4(i.pos, i.z, 1.0);
    o.uv = float2(i.pos.x * 0.5 + 0.5, )" + (engineShadowMatrix ? "0.5 + i.pos.y * 0.5" : "0.5 - i.pos.y * 0.5") +
                                     R"();
    return o;
}
)";
    const std::string receiverSource = std::string(kShadowHead) + R"(float Lit(float2 uv, constant Params& u, depth2d<float> shadow, sampler smp)
{
    return shadow.sample_compare(smp, uv, u.reference.x);
}
fragment float4 receiver(VOut i [[stage_in]], constant Params& u [[buffer(0)]],
                         depth2d<float> shadow [[texture(0)]], sampler smp [[sampler(0)]])
{
    float lit = Lit(i.uv, u, shadow, smp);
    return float4(lit, lit, lit, 1.0);
}
)";
    mtl::Error error;
    mtl::Ref<mtl::Library> vertexLibrary = metal.newLibraryWithSource(vertexSource, &error);
    mtl::Ref<mtl::Library> receiverLibrary = metal.newLibraryWithSource(receiverSource, &error);
    EXPECT_TRUE(vertexLibrary && receiverLibrary) << error.localizedDescription;
    if (!vertexLibrary || !receiverLibrary)
        return {};
    mtl::RenderPipelineDescriptor d = ShadowPipelineDescriptor();
    d.vertexFunction = vertexLibrary->newFunctionWithName("vmain");
    d.fragmentFunction = receiverLibrary->newFunctionWithName("receiver");
    mtl::Ref<mtl::RenderPipelineState> pipeline = metal.newRenderPipelineStateWithDescriptor(d, &error);
    EXPECT_TRUE(pipeline) << error.localizedDescription;
    const float receiver[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    const float reference[4] = {0.5f, 0, 0, 0};
    const uint64_t w = map->width(), h = map->height();
    mtl::TextureDescriptor td;
    td.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    td.width = w;
    td.height = h;
    mtl::Ref<mtl::Texture> target = metal.newTextureWithDescriptor(td);
    mtl::Ref<mtl::CommandBuffer> commands = g_GLQueue->commandBuffer();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = 2;
    pass.colorAttachments[0].storeAction = 1;
    mtl::RenderCommandEncoder* e = commands->renderCommandEncoderWithDescriptor(pass);
    e->setRenderPipelineState(pipeline);
    e->setVertexBuffer(metal.newBufferWithBytes(receiver, sizeof(receiver), 0), 0, 0);
    e->setFragmentBuffer(metal.newBufferWithBytes(reference, sizeof(reference), 0), 0, 0);
    e->setFragmentTexture(map, 0);
    e->setFragmentSamplerState(compare, 0);
    e->drawPrimitives(mtl::kPrimitiveTriangle, 0, 6);
    e->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    std::vector<uint8_t> bgra(size_t(w * h * 4));
    mtl::Region all;
    all.size = mtl::Size{w, h, 1};
    target->getBytes(bgra.data(), w * 4, all, 0);
    return bgra;
}

// The receiver's blue channel at (x, row from the top): 0 shadowed, 255 lit.
int Lit(const std::vector<uint8_t>& bgra, int width, int x, int rowFromTop)
{
    return int(bgra.at(size_t((rowFromTop * width + x) * 4)));
}

} // namespace

// Through the layer: a caster over the top-left quarter of a depth texture at depth 0.25 (cleared to 1)
// in Metal's orientation, read at Metal's texture coordinates. Where the caster is the comparison fails
// (black), elsewhere it passes (white): the map, its sampling and the receiver agree on Metal's
// top-row-first orientation and its 0..1 depth.
TEST_F(GfxDeviceMetalGL, ShadowSamplerComparesInMetalsOrientation)
{
    const std::string casterSource =
        std::string(kShadowHead) + "vertex VOut vmain(VIn i [[stage_in]]) { VOut o; o.position = float4(i.pos, i.z, 1.0);"
                                   " o.uv = i.pos; return o; }\n"
                                   "fragment float4 caster(VOut i [[stage_in]]) { return float4(1.0, 0.0, 0.0, 1.0); }\n";
    mtl::Error error;
    mtl::Ref<mtl::Library> library = metal->newLibraryWithSource(casterSource, &error);
    ASSERT_TRUE(library) << error.localizedDescription;
    mtl::RenderPipelineDescriptor d = ShadowPipelineDescriptor();
    d.depthAttachmentPixelFormat = mtl::kPixelFormatDepth32Float;
    d.vertexFunction = library->newFunctionWithName("vmain");
    d.fragmentFunction = library->newFunctionWithName("caster");
    mtl::Ref<mtl::RenderPipelineState> casterPipeline = metal->newRenderPipelineStateWithDescriptor(d, &error);
    ASSERT_TRUE(casterPipeline) << error.localizedDescription;
    mtl::DepthStencilDescriptor dsd;
    dsd.depthCompareFunction = 1; // less
    dsd.depthWriteEnabled = true;
    mtl::SamplerDescriptor sd;
    sd.compareFunction = 3; // less-equal
    const float caster[] = {-1, 0, 0.25f, 0, 0, 0.25f, 0, 1, 0.25f, -1, 0, 0.25f, 0, 1, 0.25f, -1, 1, 0.25f};
    mtl::Ref<mtl::Texture> shadowMap = Texture(mtl::kPixelFormatDepth32Float, kW, kH);
    mtl::Ref<mtl::CommandBuffer> commands = g_GLQueue->commandBuffer();
    mtl::RenderPassDescriptor shadowPass;
    shadowPass.colorAttachments[0].texture = Texture(mtl::kPixelFormatBGRA8Unorm, kW, kH);
    shadowPass.colorAttachments[0].loadAction = 2;
    shadowPass.depthAttachment.texture = shadowMap;
    shadowPass.depthAttachment.loadAction = 2;
    shadowPass.depthAttachment.storeAction = 1;
    shadowPass.depthAttachment.clearDepth = 1.0;
    mtl::RenderCommandEncoder* e = commands->renderCommandEncoderWithDescriptor(shadowPass);
    ASSERT_NE(e, nullptr);
    e->setRenderPipelineState(casterPipeline);
    e->setDepthStencilState(metal->newDepthStencilStateWithDescriptor(dsd));
    e->setVertexBuffer(metal->newBufferWithBytes(caster, sizeof(caster), 0), 0, 0);
    e->drawPrimitives(mtl::kPrimitiveTriangle, 0, 6);
    e->endEncoding();
    commands->commit();

    const std::vector<uint8_t> s = DrawShadowReceiver(*metal, shadowMap, metal->newSamplerStateWithDescriptor(sd), false);
    ASSERT_EQ(s.size(), size_t(kW * kH * 4));
    EXPECT_EQ(Lit(s, kW, 1, 1), 0); // under the caster: top-left quarter
    EXPECT_EQ(Lit(s, kW, kW / 2 - 1, kH / 2 - 1), 0);
    EXPECT_EQ(Lit(s, kW, kW / 2, 1), 255); // top right
    EXPECT_EQ(Lit(s, kW, 1, kH / 2), 255); // bottom left
    EXPECT_EQ(Lit(s, kW, kW - 1, kH - 1), 255);
    EXPECT_EQ(metal->ValidationErrors(), std::vector<std::string>());
}

// Through the device, as the engine makes shadows: a depth surface with the shadow flag (0x08) as the
// target, the projection flipped as for every render texture, a caster over the top-left quarter of
// clip space (x < 0, y > 0) at depth 0.25 (clip z -0.5); then the receiver reads the map with the device's own
// sampler for it at the engine's shadow-matrix coordinates. The shadow lands under the caster.
TEST_F(GfxDeviceMetalGL, ShadowMapOfTheDeviceMatchesTheEngineShadowMatrix)
{
    const TextureID mapId(5102);
    RenderSurfaceHandle mapColor = device->CreateRenderColorSurface(TextureID(5101), kW, kH, 1, 0, 2, 0, 0);
    RenderSurfaceHandle map = device->CreateRenderDepthSurface(mapId, kW, kH, 1, 2, 1, 0x08);
    ASSERT_TRUE(mapColor.IsValid() && map.IsValid());
    device->SetRenderTargets(1, &mapColor, map, 0, 0);
    device->SetProjectionFlipped(true);
    device->SetProjectionMatrix(kGLIdentity);
    GfxDepthState lessWrite;
    lessWrite.depthFunc = kFuncLess;
    lessWrite.depthWrite = true;
    device->SetDepthState(device->CreateDepthState(lessWrite));
    const float white[4] = {1, 1, 1, 1};
    device->Clear(kGfxClearAll, white, 1.0f, 0);
    Quad(-1, 0, 0, 1, -0.5f, 0, 0, 0);
    MetalEndCurrentPass();
    device->SetProjectionFlipped(false);

    const MetalTextureRecord* record = FindTextureRecord(mapId);
    ASSERT_NE(record, nullptr);
    const std::vector<uint8_t> s =
        DrawShadowReceiver(*metal, record->texture, device->GetStateCaches().GetSamplerState(record->sampler), true);
    ASSERT_EQ(s.size(), size_t(kW * kH * 4));
    // Receiver rows count from the top; the engine's coordinates put clip y > 0 (the caster) at the top.
    EXPECT_EQ(Lit(s, kW, 1, 1), 0);
    EXPECT_EQ(Lit(s, kW, kW / 2 - 1, kH / 2 - 1), 0);
    EXPECT_EQ(Lit(s, kW, kW / 2, 1), 255);
    EXPECT_EQ(Lit(s, kW, 1, kH / 2), 255);
    EXPECT_EQ(Lit(s, kW, kW - 1, kH - 1), 255);
    EXPECT_EQ(metal->ValidationErrors(), std::vector<std::string>());
    device->DestroyRenderSurface(map);
    device->DestroyRenderSurface(mapColor);
}

// Every Metal text the project's shaders carry (shadow-sampling variants included) translates and
// compiles as GLSL ES on this context; a stage the tool could not write is simply absent.
TEST_F(GfxDeviceMetalGL, EveryContentMetalTextCompilesOnTheLayer)
{
    int stages = 0, shadowStages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORNA_CONTENT_SHADER_FOLDER))
    {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (size_t p = source.find("\"metal_"); p != std::string::npos; p = source.find("\"metal_", p + 1))
        {
            const size_t end = source.find('"', p + 1);
            ASSERT_NE(end, std::string::npos) << entry.path();
            const std::string program = source.substr(p + 1, end - p - 1);
            const int kind = program.compare(0, 8, "metal_vs") == 0 ? 1 : 2;
            const mtl::TranslatedFunction t = mtl::TranslateMetalFunction(program.substr(9), "xlatMtlMain", kind);
            ASSERT_TRUE(t.ok) << entry.path() << ": " << t.error << "\n" << program;
            const GLuint shader = glCreateShader(kind == 1 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
            const char* glsl = t.glsl.c_str();
            glShaderSource(shader, 1, &glsl, nullptr);
            glCompileShader(shader);
            GLint compiled = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            glDeleteShader(shader);
            EXPECT_TRUE(compiled) << entry.path() << ": " << log << "\n" << t.glsl;
            ++stages;
            shadowStages += t.shadowTextures.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(stages, 0);
    // The shadow-sampling fragment stages of the forward, collect and deferred-light shaders.
    EXPECT_GE(shadowStages, 5);
}
