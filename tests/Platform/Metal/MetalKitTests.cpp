// The Metal-shaped device layer: what it refuses and what it records.
#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Metal/MetalKit.h"
#include "Platform/Metal/MetalShaderTranslation.h"

namespace
{
struct MetalKitTest : ::testing::Test
{
    mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice();
    mtl::Ref<mtl::CommandQueue> queue = device->newCommandQueue();

    mtl::Ref<mtl::Texture> Target()
    {
        mtl::TextureDescriptor d;
        d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        d.width = d.height = 8;
        return device->newTextureWithDescriptor(d);
    }
    std::string LastError() const
    {
        return device->ValidationErrors().empty() ? std::string() : device->ValidationErrors().back();
    }
};
} // namespace

TEST_F(MetalKitTest, TextureDescriptorsADeviceRefuses)
{
    struct Case
    {
        uint64_t type, format, width, height, depth, samples, levels;
        bool accepted;
    };
    const Case cases[] = {
        {2, 70, 16, 8, 1, 1, 5, true},   {2, 70, 16, 8, 1, 1, 6, false}, // 16 x 8 has 5 levels
        {2, 0, 4, 4, 1, 1, 1, false},    {2, 70, 4097, 4, 1, 1, 1, false}, {5, 70, 8, 4, 1, 1, 1, false},
        {4, 70, 8, 8, 1, 4, 1, true},    {4, 70, 8, 8, 1, 1, 1, false},    {2, 70, 8, 8, 1, 4, 1, false},
        {4, 70, 8, 8, 1, 3, 1, false},   {7, 70, 4, 4, 4, 1, 3, true},     {2, 70, 4, 4, 2, 1, 1, false},
        {2, 166, 32, 32, 1, 1, 6, true}, {2, 252, 8, 8, 1, 1, 1, true},
    };
    for (const Case& c : cases)
    {
        mtl::TextureDescriptor d;
        d.textureType = c.type, d.pixelFormat = c.format, d.width = c.width, d.height = c.height;
        d.depth = c.depth, d.sampleCount = c.samples, d.mipmapLevelCount = c.levels;
        EXPECT_EQ(device->newTextureWithDescriptor(d) != nullptr, c.accepted)
            << c.type << " " << c.format << " " << c.width << "x" << c.height << " samples " << c.samples;
    }
}

TEST_F(MetalKitTest, ReplaceRegionIsBoundsChecked)
{
    const mtl::Ref<mtl::Texture> t = Target();
    const uint8_t bytes[8 * 8 * 4] = {};
    t->replaceRegion(mtl::Region{{4, 4, 0}, {5, 1, 1}}, 0, bytes, 20);
    EXPECT_EQ(LastError(), "replaceRegion: region outside the level");
    t->replaceRegion(mtl::Region{{0, 0, 0}, {2, 2, 1}}, 1, bytes, 8);
    EXPECT_EQ(LastError(), "replaceRegion: level out of range");
    t->replaceRegion(mtl::Region{{0, 0, 0}, {4, 1, 1}}, 0, bytes, 8);
    EXPECT_EQ(LastError(), "replaceRegion: bytesPerRow smaller than a row");
    EXPECT_EQ(t->ReplaceCount(), 0);
}

TEST_F(MetalKitTest, LibrariesFindTheirFunctionsAndAttributes)
{
    mtl::Error error;
    const mtl::Ref<mtl::Library> lib =
        device->newLibraryWithSource("struct In { float4 a [[attribute(0)]]; float2 b [[attribute(3)]]; };\n"
                                     "vertex float4 vs_main (In i [[stage_in]]) { return i.a; }\n"
                                     "fragment half4 fs_main() { return half4(0); }\n",
                                     &error);
    ASSERT_NE(lib, nullptr);
    const mtl::Ref<mtl::Function> vs = lib->newFunctionWithName("vs_main");
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(vs->functionType(), mtl::Function::kVertex);
    EXPECT_EQ(vs->attributes(), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(lib->newFunctionWithName("fs_main")->functionType(), mtl::Function::kFragment);
    EXPECT_EQ(lib->newFunctionWithName("missing"), nullptr);
    EXPECT_EQ(device->newLibraryWithSource("vertex float4 f( { }", &error), nullptr);
    EXPECT_EQ(error.localizedDescription, "Compilation failed");
    EXPECT_EQ(device->newLibraryWithSource("float4 x [[attribute(31)]];", &error), nullptr);
}

TEST_F(MetalKitTest, PipelinesCheckTheVertexDescriptorAgainstTheAttributes)
{
    mtl::Error error;
    const mtl::Ref<mtl::Library> lib =
        device->newLibraryWithSource("struct In { float4 a [[attribute(0)]]; float4 c [[attribute(1)]]; };\n"
                                     "vertex float4 v(In i [[stage_in]]) { return i.a; }\n",
                                     &error);
    mtl::RenderPipelineDescriptor d;
    d.vertexFunction = lib->newFunctionWithName("v");
    d.colorAttachments[0].pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    d.vertexDescriptor = mtl::VertexDescriptor::vertexDescriptor();
    d.vertexDescriptor->attributes[0] = {mtl::kVertexFormatFloat3, 0, 1};
    d.vertexDescriptor->layouts[1] = {12, 1, 1};
    EXPECT_EQ(device->newRenderPipelineStateWithDescriptor(d, &error), nullptr);
    EXPECT_EQ(error.localizedFailureReason, "attribute 1 has no format in the vertex descriptor");
    d.vertexDescriptor->attributes[1] = {mtl::kVertexFormatFloat4, 4, 1};
    EXPECT_EQ(device->newRenderPipelineStateWithDescriptor(d, &error), nullptr);
    EXPECT_EQ(error.localizedFailureReason, "attribute 1 lies outside its stride");
    d.vertexDescriptor->attributes[1] = {mtl::kVertexFormatUChar4Normalized, 0, 2};
    EXPECT_EQ(device->newRenderPipelineStateWithDescriptor(d, &error), nullptr);
    EXPECT_EQ(error.localizedFailureReason, "attribute 1 reads a buffer without a layout");
    d.vertexDescriptor->layouts[2] = {4, 1, 1};
    EXPECT_NE(device->newRenderPipelineStateWithDescriptor(d, &error), nullptr);
    d.colorAttachments[1].pixelFormat = mtl::kPixelFormatDepth32Float;
    EXPECT_EQ(device->newRenderPipelineStateWithDescriptor(d, &error), nullptr);
}

TEST_F(MetalKitTest, EncodersRefuseBadBindingsAndDrawsAndRecordTheRest)
{
    mtl::Error error;
    const mtl::Ref<mtl::Library> lib = device->newLibraryWithSource(
        "struct In { float4 a [[attribute(0)]]; };\nvertex float4 v(In i [[stage_in]]) { return i.a; }\n", &error);
    mtl::RenderPipelineDescriptor d;
    d.vertexFunction = lib->newFunctionWithName("v");
    d.colorAttachments[0].pixelFormat = mtl::kPixelFormatBGRA8Unorm;
    d.vertexDescriptor = mtl::VertexDescriptor::vertexDescriptor();
    d.vertexDescriptor->attributes[0] = {mtl::kVertexFormatFloat4, 0, 1};
    d.vertexDescriptor->layouts[1] = {16, 1, 1};
    const mtl::Ref<mtl::RenderPipelineState> pipeline = device->newRenderPipelineStateWithDescriptor(d, &error);

    const mtl::Ref<mtl::CommandBuffer> cb = queue->commandBuffer();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = Target();
    mtl::RenderCommandEncoder* e = cb->renderCommandEncoderWithDescriptor(pass);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(cb->renderCommandEncoderWithDescriptor(pass), nullptr); // one encoder at a time
    const mtl::Ref<mtl::Buffer> vertices = device->newBufferWithLength(64, 0);
    const mtl::Ref<mtl::Buffer> indices = device->newBufferWithLength(12, 0);
    e->drawPrimitives(mtl::kPrimitiveTriangle, 0, 3);
    EXPECT_EQ(LastError(), "draw: no pipeline state set");
    e->setRenderPipelineState(pipeline);
    e->drawPrimitives(mtl::kPrimitiveTriangle, 0, 3);
    EXPECT_EQ(LastError(), "draw: a vertex buffer the pipeline reads is not bound");
    e->setVertexBuffer(vertices, 0, 31);
    EXPECT_EQ(LastError(), "setVertexBuffer: index out of range");
    e->setVertexBuffer(vertices, 64, 1);
    EXPECT_EQ(LastError(), "setVertexBuffer: offset beyond the buffer");
    e->setVertexBuffer(vertices, 0, 1);
    e->setFragmentTexture(nullptr, 31);
    EXPECT_EQ(LastError(), "setFragmentTexture: index out of range");
    e->drawIndexedPrimitives(mtl::kPrimitiveTriangle, 6, 0, indices, 2);
    EXPECT_EQ(LastError(), "drawIndexedPrimitives: indices beyond the index buffer");
    e->drawIndexedPrimitives(mtl::kPrimitiveTriangle, 6, 0, indices, 0);
    e->drawPrimitives(mtl::kPrimitiveTriangleStrip, 0, 4);
    e->endEncoding();
    cb->commit();
    EXPECT_EQ(cb->status(), mtl::CommandBuffer::kCommitted);
    cb->waitUntilCompleted();
    EXPECT_EQ(cb->status(), mtl::CommandBuffer::kCompleted);
    EXPECT_EQ(device->ValidationErrors().size(), 7u); // the second encoder and the six refusals above

    ASSERT_EQ(queue->CommandBuffers().size(), 1u);
    const std::vector<mtl::Command>& recorded = cb->passes()[0]->render->commands();
    std::vector<std::string> names;
    for (const mtl::Command& c : recorded)
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"setRenderPipelineState", "setVertexBuffer", "drawIndexedPrimitives",
                                               "drawPrimitives"}));
    EXPECT_EQ(recorded[2].object2, indices.get());
}

TEST_F(MetalKitTest, ResolveNeedsAMultisampleTextureAndAResolveTexture)
{
    const mtl::Ref<mtl::CommandBuffer> cb = queue->commandBuffer();
    mtl::RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = Target();
    pass.colorAttachments[0].storeAction = 2;
    EXPECT_EQ(cb->renderCommandEncoderWithDescriptor(pass), nullptr);
    mtl::RenderPassDescriptor empty;
    EXPECT_EQ(cb->renderCommandEncoderWithDescriptor(empty), nullptr);
    EXPECT_EQ(LastError(), "renderCommandEncoder: no attachments");
}

TEST(MetalKit, LayerHandsOutThreeDrawablesInTurnAndBuffersCompleteInOrder)
{
    mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice();
    mtl::MetalLayer layer;
    EXPECT_EQ(layer.nextDrawable(), nullptr); // no device, no size
    layer.device = device;
    layer.drawableWidth = 4;
    layer.drawableHeight = 2;
    mtl::Ref<mtl::Drawable> a = layer.nextDrawable(), b = layer.nextDrawable(), c = layer.nextDrawable();
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(a->texture()->width(), 4u);
    EXPECT_EQ(a->texture()->pixelFormat(), uint64_t(mtl::kPixelFormatBGRA8Unorm));
    EXPECT_EQ(layer.nextDrawable(), nullptr); // all three held

    mtl::Ref<mtl::CommandQueue> queue = device->newCommandQueue();
    std::vector<int> completed;
    mtl::Ref<mtl::CommandBuffer> first = queue->commandBuffer();
    first->presentDrawable(a);
    first->addCompletedHandler([&](mtl::CommandBuffer*) { completed.push_back(1); });
    first->commit();
    a.reset();
    EXPECT_TRUE(completed.empty()); // in flight, still holding its drawable
    EXPECT_EQ(layer.nextDrawable(), nullptr);

    mtl::Ref<mtl::CommandBuffer> second = queue->commandBuffer();
    second->addCompletedHandler([&](mtl::CommandBuffer*) { completed.push_back(2); });
    second->commit(); // the first completes
    EXPECT_EQ(completed, std::vector<int>({1}));
    EXPECT_EQ(first->PresentedCount(), 1);
    EXPECT_TRUE(layer.nextDrawable()); // its drawable is free again
    second->waitUntilCompleted();
    EXPECT_EQ(completed, std::vector<int>({1, 2}));

    layer.drawableWidth = 8; // a new size makes new drawables
    b.reset(), c.reset();
    mtl::Ref<mtl::Drawable> resized = layer.nextDrawable();
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->texture()->width(), 8u);
}

TEST(MetalShaderTranslation, StagesBecomeGLSLWithMetalsClipSpaceKept)
{
    const std::string source = "#include <metal_stdlib>\nusing namespace metal;\n"
                               "struct In { float4 pos [[attribute(0)]]; float3 n [[attribute(3)]]; };\n"
                               "struct Out { float4 p [[position]]; float4 c; float s [[point_size]]; };\n"
                               "struct U { float4x4 mvp; float4 tint; };\n"
                               "struct F { float4 color [[color(0)]]; };\n"
                               "float3 half3x(float3 v) { return v * 0.5f; }\n"
                               "vertex Out vs(In i [[stage_in]], constant U& u [[buffer(2)]])\n"
                               "{ Out o; o.p = u.mvp * i.pos; o.c = float4(half3x(i.n), 1.0); o.s = 1.0f; return o; }\n"
                               "fragment F fs(Out i [[stage_in]], texturecube<float> env [[texture(3)]], "
                               "sampler smp3 [[sampler(3)]])\n"
                               "{ F f; f.color = env.sample(smp3, i.c.xyz) * i.c; if (f.color.a < 0.5) discard_fragment(); return f; }\n";
    const mtl::TranslatedFunction v = mtl::TranslateMetalFunction(source, "vs", 1);
    ASSERT_TRUE(v.ok) << v.error;
    auto has = [](const std::string& text, const char* part) { return text.find(part) != std::string::npos; };
    EXPECT_TRUE(has(v.glsl, "#version 300 es\n"));
    EXPECT_TRUE(has(v.glsl, "layout(location = 3) in vec3 vorna_in_n;"));
    EXPECT_TRUE(has(v.glsl, "layout(std140) uniform vs_U\n{\n    mat4 mvp;\n    vec4 tint;\n} u;"));
    EXPECT_TRUE(has(v.glsl, "out vec4 vorna_v_c;"));
    EXPECT_TRUE(has(v.glsl, "return v * 0.5;"));
    EXPECT_TRUE(has(v.glsl, "gl_Position = (o).p; vorna_v_c = (o).c; gl_PointSize = (o).s; "
                            "gl_Position.y = -gl_Position.y; gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;"));
    EXPECT_EQ(v.uniformBlocks, (std::vector<std::pair<std::string, int>>{{"vs_U", 2}}));
    EXPECT_EQ(v.varyings, std::vector<std::string>{"c"});

    const mtl::TranslatedFunction f = mtl::TranslateMetalFunction(source, "fs", 2);
    ASSERT_TRUE(f.ok) << f.error;
    EXPECT_TRUE(has(f.glsl, "uniform samplerCube env;"));
    EXPECT_TRUE(has(f.glsl, "in vec4 vorna_v_c;"));
    EXPECT_TRUE(has(f.glsl, "i.p = gl_FragCoord;"));
    EXPECT_TRUE(has(f.glsl, "texture(env, i.c.xyz)"));
    EXPECT_TRUE(has(f.glsl, "discard;"));
    EXPECT_TRUE(has(f.glsl, "layout(location = 0) out vec4 vorna_out_color;"));
    EXPECT_EQ(f.textures, (std::vector<std::pair<std::string, int>>{{"env", 3}}));

    // The wrong stage, and a parameter the subset does not know.
    EXPECT_FALSE(mtl::TranslateMetalFunction(source, "vs", 2).ok);
    const mtl::TranslatedFunction odd =
        mtl::TranslateMetalFunction("vertex Out vs(device float* p [[buffer(0)]]) { Out o; return o; }", "vs", 1);
    EXPECT_FALSE(odd.ok);
    EXPECT_FALSE(odd.error.empty());
}

// Depth textures sampled with comparison: depth2d becomes a shadow sampler listed by its texture index, and
// sample_compare (its arguments split at their own commas, nested calls kept whole) a texture() call
// with the reference as the third coordinate.
TEST(MetalShaderTranslation, DepthTexturesSampledWithComparisonBecomeShadowSamplers)
{
    const std::string source =
        "struct V { float4 p [[position]]; float4 c; };\n"
        "fragment float4 fs(V i [[stage_in]], texture2d<float> tex [[texture(0)]], "
        "sampler s0 [[sampler(0)]], depth2d<float> sh [[texture(2)]], sampler s2 [[sampler(2)]])\n"
        "{ float lit = sh.sample_compare(s2, float2(i.c.x, i.c.y), min(i.c.z, 1.0));"
        " return tex.sample(s0, i.c.xy) * lit; }\n";
    const mtl::TranslatedFunction f = mtl::TranslateMetalFunction(source, "fs", 2);
    ASSERT_TRUE(f.ok) << f.error;
    auto has = [](const std::string& text, const char* part) { return text.find(part) != std::string::npos; };
    EXPECT_TRUE(has(f.glsl, "uniform highp sampler2DShadow sh;")) << f.glsl;
    EXPECT_TRUE(has(f.glsl, "uniform sampler2D tex;")) << f.glsl;
    EXPECT_TRUE(has(f.glsl, "float lit = texture(sh, vec3(vec2(i.c.x, i.c.y), min(i.c.z, 1.0)));")) << f.glsl;
    EXPECT_TRUE(has(f.glsl, "texture(tex, i.c.xy) * lit")) << f.glsl;
    EXPECT_EQ(f.textures, (std::vector<std::pair<std::string, int>>{{"tex", 0}, {"sh", 2}}));
    EXPECT_EQ(f.shadowTextures, std::vector<int>{2});
}

// The shape of the shader translator's texts: both stages name their uniform structure alike, the output
// has "gl_Position", members start with '_', and helpers take the entry's uniforms and textures.
TEST(MetalShaderTranslation, TranslatedProgramTextsBecomeLinkableGLSL)
{
    const std::string vs = "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; };\n"
                           "struct xlatMtlShaderOutput { float4 gl_Position [[position]]; float2 _uv; };\n"
                           "struct xlatMtlShaderUniform { float4x4 mvp; };\n"
                           "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
                           "{ xlatMtlShaderOutput _mtl_o; _mtl_o.gl_Position = _mtl_u.mvp * _mtl_i._glesVertex;"
                           " _mtl_o._uv = _mtl_i._glesVertex.xy; return _mtl_o; }\n";
    const std::string fs = "struct xlatMtlShaderInput { float2 _uv; };\n"
                           "struct xlatMtlShaderOutput { half4 _glesFragData_0 [[color(0)]]; };\n"
                           "struct xlatMtlShaderUniform { float4 _Color; };\n"
                           "float4 Tinted(float2 uv, constant xlatMtlShaderUniform& _mtl_u, texture2d<float> _MainTex, "
                           "sampler _mtlsmp__MainTex) { return _MainTex.sample(_mtlsmp__MainTex, uv) * _mtl_u._Color; }\n"
                           "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<float> _MainTex "
                           "[[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])\n"
                           "{ xlatMtlShaderOutput _mtl_o; _mtl_o._glesFragData_0 = half4(Tinted(_mtl_i._uv, _mtl_u, "
                           "_MainTex, _mtlsmp__MainTex)); return _mtl_o; }\n";
    const mtl::TranslatedFunction v = mtl::TranslateMetalFunction(vs, "xlatMtlMain", 1);
    const mtl::TranslatedFunction f = mtl::TranslateMetalFunction(fs, "xlatMtlMain", 2);
    ASSERT_TRUE(v.ok) << v.error;
    ASSERT_TRUE(f.ok) << f.error;
    auto has = [](const std::string& text, const char* part) { return text.find(part) != std::string::npos; };
    // One block name per stage, so the two structures never meet as one block.
    EXPECT_EQ(v.uniformBlocks, (std::vector<std::pair<std::string, int>>{{"vs_xlatMtlShaderUniform", 0}}));
    EXPECT_EQ(f.uniformBlocks, (std::vector<std::pair<std::string, int>>{{"fs_xlatMtlShaderUniform", 0}}));
    // "gl_" members renamed; no "__" in interface names; the varying matches by name.
    EXPECT_FALSE(has(v.glsl, " gl_Position;")) << v.glsl;
    EXPECT_TRUE(has(v.glsl, "gl_Position = (_mtl_o).vorna_gl_Position;")) << v.glsl;
    EXPECT_TRUE(has(v.glsl, "in vec4 vorna_in_0glesVertex;")) << v.glsl;
    EXPECT_TRUE(has(v.glsl, "out vec2 vorna_v_0uv;")) << v.glsl;
    EXPECT_TRUE(has(f.glsl, "in vec2 vorna_v_0uv;")) << f.glsl;
    EXPECT_EQ(v.glsl.find("__"), std::string::npos) << v.glsl;
    // The helper keeps its own parameter only; the call passes only that.
    EXPECT_TRUE(has(f.glsl, "vec4 Tinted(vec2 uv)\n{ return texture(_MainTex, uv) * _mtl_u._Color; }")) << f.glsl;
    EXPECT_TRUE(has(f.glsl, "vec4(Tinted(_mtl_i._uv))")) << f.glsl;
}
