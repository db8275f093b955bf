// Metal state caches: descriptions interned byte for byte, pipelines and depth-stencil states made once
// per key with the mapped values, failures reported once, the bounded pipeline cache, samplers.
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalStateCaches.h"
#include "tests/Runtime/Metal/MetalTestDevice.h"
#include "tests/support/LogCapture.h"

namespace
{
// One source holds both entry points. The fixture creates two programs from it, one for vmain and
// one for fmain.
const char kProgram[] = "struct In { float4 pos [[attribute(0)]]; };\n"
                        "vertex float4 vmain(In i [[stage_in]]) { return i.pos; }\n"
                        "fragment half4 fmain() { return half4(1); }\n";

// Fixture that supplies the parts of a valid pipeline key. Members are destroyed in reverse order,
// so the two programs go before the device they were created on.
struct MetalStateCachesTest : ::testing::Test
{
    MetalTestDevice device;
    // Initialised from device, which therefore has to be declared above it.
    MetalStateCaches& caches = device.GetStateCaches();
    std::unique_ptr<GpuProgramMetal> vs, fs;
    const MetalVertexDescriptorEntry* positions = nullptr;

    MetalStateCachesTest()
    {
        vs.reset(CreateGpuProgramMetalFromSource(device, 1, kProgram, "vmain"));
        fs.reset(CreateGpuProgramMetalFromSource(device, 2, kProgram, "fmain"));
        VertexChannelBindings b;
        b.Bind(kShaderChannelVertex, kVertexCompVertex);
        ChannelInfo layout[kShaderChannelCount];
        layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        positions = device.GetVertexDescriptor(b, layout, 12);
    }
    // Builds a key that gives a valid pipeline, for tests to change in one field. Two calls give
    // equal keys, because the programs and the descriptor are the same objects. Without an
    // argument the blend state stays null.
    PipelineKey Key(const MetalBlendState* blend = nullptr)
    {
        PipelineKey k;
        k.vertexProgram = vs.get();
        k.fragmentProgram = fs.get();
        k.vertexDescriptor = positions;
        k.blendState = blend;
        k.colorFormats[0] = mtl::kPixelFormatBGRA8Unorm;
        k.sampleCount = 1;
        return k;
    }
    // Fetches the pipeline for a key with one colour target and returns the attachment it was
    // built with. The key must give a pipeline, since a null result is not checked. The reference
    // points into a pipeline held by the cache, and callers copy the value.
    const mtl::RenderPipelineColorAttachmentDescriptor& Attachment(const PipelineKey& k, int i = 0)
    {
        return caches.GetPipelineState(k, 1)->descriptor().colorAttachments[i];
    }
};
} // namespace

// Create functions return the stored description for equal bytes, so callers and pipeline keys can
// compare descriptions by pointer.
TEST_F(MetalStateCachesTest, DescriptionsAreStoredOncePerByteContent)
{
    GfxBlendState a;
    GfxBlendState b;
    EXPECT_EQ(caches.CreateBlendState(a), caches.CreateBlendState(b));
    b.reserved = 1; // a byte the device never reads still makes a different description
    EXPECT_NE(caches.CreateBlendState(a), caches.CreateBlendState(b));
    GfxDepthState d;
    const MetalDepthState* depth = caches.CreateDepthState(d);
    EXPECT_EQ(depth->source.depthFunc, kFuncLEqual);
    EXPECT_EQ(caches.CreateDepthState(GfxDepthState()), depth);
    GfxRasterState r;
    r.depthBias = 2;
    EXPECT_NE(caches.CreateRasterState(r), caches.CreateRasterState(GfxRasterState()));
}

// The default description writes all four channels and needs no blending. Changing only the write
// mask makes it differ from that description, which turns blending on.
TEST_F(MetalStateCachesTest, OpaqueBlendLeavesBlendingOffAndAWriteMaskEnablesIt)
{
    GfxBlendState opaque;
    const mtl::RenderPipelineColorAttachmentDescriptor off = Attachment(Key(caches.CreateBlendState(opaque)));
    EXPECT_FALSE(off.blendingEnabled);
    EXPECT_EQ(off.writeMask, 15u);
    EXPECT_EQ(off.pixelFormat, uint64_t(mtl::kPixelFormatBGRA8Unorm));

    GfxBlendState masked;
    masked.renderTargetWriteMask = 7;
    const mtl::RenderPipelineColorAttachmentDescriptor on = Attachment(Key(caches.CreateBlendState(masked)));
    EXPECT_TRUE(on.blendingEnabled);
    EXPECT_EQ(on.writeMask, 7u);
    // Factors one and zero give source * 1 + destination * 0, so the colour written is the same as
    // without blending.
    EXPECT_EQ(on.sourceRGBBlendFactor, 1u);
    EXPECT_EQ(on.destinationRGBBlendFactor, 0u);
}

// Every one of the eleven blend factors in every one of the four slots: zero, one, destination colour,
// source colour, one minus destination colour, source alpha, one minus source colour, destination alpha,
// one minus destination alpha, source alpha saturated, one minus source alpha, as Metal numbers them.
TEST_F(MetalStateCachesTest, EveryBlendFactorMapsInEverySlot)
{
    // Indexed by the engine's factor, with Metal's number as the value: factor 5, source alpha, is
    // 4 in Metal.
    const uint64_t metal[11] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
    // The four slots get neighbouring factors, so over eleven rounds a factor passes through each
    // slot. For f = 9 they are 9, 10, 0 and 1, expected as 10, 5, 0 and 1.
    for (int f = 0; f < 11; ++f)
    {
        GfxBlendState b;
        b.srcBlend = f;
        b.dstBlend = (f + 1) % 11;
        b.srcBlendAlpha = (f + 2) % 11;
        b.dstBlendAlpha = (f + 3) % 11;
        b.renderTargetWriteMask = 7; // never the opaque description
        const mtl::RenderPipelineColorAttachmentDescriptor c = Attachment(Key(caches.CreateBlendState(b)));
        ASSERT_TRUE(c.blendingEnabled) << f;
        EXPECT_EQ(c.sourceRGBBlendFactor, metal[f]) << f;
        EXPECT_EQ(c.destinationRGBBlendFactor, metal[(f + 1) % 11]) << f;
        EXPECT_EQ(c.sourceAlphaBlendFactor, metal[(f + 2) % 11]) << f;
        EXPECT_EQ(c.destinationAlphaBlendFactor, metal[(f + 3) % 11]) << f;
    }
}

// The four factors differ, and so do the two operations, so a mix-up of colour and alpha or of
// source and destination changes a checked value.
TEST_F(MetalStateCachesTest, BlendFactorsAndOperationsAreMapped)
{
    GfxBlendState alpha;
    alpha.srcBlend = kBlendSrcAlpha;
    alpha.dstBlend = kBlendOneMinusSrcAlpha;
    alpha.srcBlendAlpha = kBlendDstColor;
    alpha.dstBlendAlpha = kBlendOneMinusDstAlpha;
    alpha.blendOp = kBlendOpRevSub;
    alpha.blendOpAlpha = 9; // a logical operation: Add on Metal
    const mtl::RenderPipelineColorAttachmentDescriptor c = Attachment(Key(caches.CreateBlendState(alpha)));
    EXPECT_TRUE(c.blendingEnabled);
    EXPECT_EQ(c.sourceRGBBlendFactor, 4u);      // MTLBlendFactorSourceAlpha
    EXPECT_EQ(c.destinationRGBBlendFactor, 5u); // OneMinusSourceAlpha
    EXPECT_EQ(c.sourceAlphaBlendFactor, 6u);    // DestinationColor
    EXPECT_EQ(c.destinationAlphaBlendFactor, 9u);
    // Reverse subtract is 2 and add is 0 in Metal.
    EXPECT_EQ(c.rgbBlendOperation, 2u);
    EXPECT_EQ(c.alphaBlendOperation, 0u);
}

TEST_F(MetalStateCachesTest, EqualKeysFindOnePipelineAndEachFieldMakesANewOne)
{
    // Pipelines are counted from here, so the checks do not depend on what the device made
    // earlier.
    const int before = device.GetMetalDevice()->PipelinesCreated();
    const mtl::Ref<mtl::RenderPipelineState> first = caches.GetPipelineState(Key(), 1);
    ASSERT_NE(first, nullptr);
    // The key is built anew, so the match comes from its contents and not from its address.
    EXPECT_EQ(caches.GetPipelineState(Key(), 1), first);
    EXPECT_EQ(device.GetMetalDevice()->PipelinesCreated(), before + 1);
    PipelineKey fog = Key();
    fog.fogMode = 1;
    const mtl::Ref<mtl::RenderPipelineState> fogged = caches.GetPipelineState(fog, 1);
    EXPECT_NE(fogged, first);
    // The fog mode selects the fragment function that goes into the pipeline, so a fogged pipeline
    // cannot stand in for the plain one.
    EXPECT_EQ(fogged->descriptor().fragmentFunction, fs->GetFunctionForFog(1));
    PipelineKey depthWriting = Key();
    depthWriting.depthWrite = 1;
    EXPECT_NE(caches.GetPipelineState(depthWriting, 1), first);
    // Three were made in total: the base, the fogged and the depth-writing one. The repeated
    // lookup made none.
    EXPECT_EQ(device.GetMetalDevice()->PipelinesCreated(), before + 3);
}

TEST_F(MetalStateCachesTest, ColourTargetWithoutTextureHasFormatZero)
{
    PipelineKey k = Key();
    k.colorFormats[1] = 0;
    // The second argument is the number of colour targets, so target 1 is set up although its
    // format is 0, Metal's invalid format for an unused attachment.
    const mtl::Ref<mtl::RenderPipelineState> state = caches.GetPipelineState(k, 2);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->descriptor().colorAttachments[1].pixelFormat, 0u);
    EXPECT_EQ(state->descriptor().vertexDescriptor, positions->descriptor);
}

// The null result is stored under the key like a pipeline. The second lookup returns it without
// trying again, so a draw repeated each frame does not fill the log.
TEST_F(MetalStateCachesTest, FailedPipelineIsReportedOnceAndCachedAsNull)
{
    LogCapture log;
    PipelineKey k = Key();
    k.depthFormat = mtl::kPixelFormatBGRA8Unorm; // not a depth format: refused
    EXPECT_EQ(caches.GetPipelineState(k, 1), nullptr);
    EXPECT_EQ(caches.GetPipelineState(k, 1), nullptr);
    EXPECT_EQ(log.Text(), "Metal: Error creating pipeline state: Invalid pipeline descriptor\n"
                          "depth attachment format not a depth format\n");
}

TEST_F(MetalStateCachesTest, PipelineCacheIsBounded)
{
    // The third key goes over this limit and pushes out keys[0], the first one made.
    caches.SetPipelineLimit(2);
    const int before = device.GetMetalDevice()->PipelinesCreated();
    PipelineKey keys[3] = {Key(), Key(), Key()};
    keys[1].fogMode = 2;
    keys[2].fogMode = 3;
    for (const PipelineKey& k : keys)
        caches.GetPipelineState(k, 1);
    EXPECT_EQ(caches.PipelineCount(), 2u);
    // A hit makes no pipeline, so the count stays at three above the start.
    caches.GetPipelineState(keys[2], 1); // still there
    EXPECT_EQ(device.GetMetalDevice()->PipelinesCreated(), before + 3);
    caches.GetPipelineState(keys[0], 1); // the oldest was dropped: made again
    EXPECT_EQ(device.GetMetalDevice()->PipelinesCreated(), before + 4);
    EXPECT_EQ(caches.PipelineCount(), 2u);
}

TEST_F(MetalStateCachesTest, DepthStencilStatesMapFunctionsAndLeaveDisabledFacesOut)
{
    GfxDepthState off;
    off.depthFunc = kFuncDisabled;
    off.depthWrite = 0;
    GfxStencilState stencil;
    stencil.readMask = 0x0F;
    stencil.writeMask = 0xF0;
    // The order is function, pass, stencil fail, depth fail. The checks below expect Metal's
    // greater 4, replace 2, invert 5 and decrement-wrap 7.
    stencil.front = {kFuncGreater, kStencilOpReplace, kStencilOpInvert, kStencilOpDecrWrap};
    stencil.back.func = kFuncDisabled;
    const MetalDepthState* depth = caches.CreateDepthState(off);
    const MetalStencilState* st = caches.CreateStencilState(stencil);
    const mtl::Ref<mtl::DepthStencilState> s = caches.GetDepthStencilState(depth, st, false);
    EXPECT_EQ(s->descriptor().depthCompareFunction, 7u); // disabled: always
    EXPECT_FALSE(s->descriptor().depthWriteEnabled);
    ASSERT_NE(s->descriptor().frontFaceStencil, nullptr);
    EXPECT_EQ(s->descriptor().frontFaceStencil->stencilCompareFunction, 4u);
    EXPECT_EQ(s->descriptor().frontFaceStencil->depthStencilPassOperation, 2u);
    EXPECT_EQ(s->descriptor().frontFaceStencil->stencilFailureOperation, 5u);
    EXPECT_EQ(s->descriptor().frontFaceStencil->depthFailureOperation, 7u);
    EXPECT_EQ(s->descriptor().frontFaceStencil->readMask, 0x0Fu);
    EXPECT_EQ(s->descriptor().frontFaceStencil->writeMask, 0xF0u);
    // A disabled face has no descriptor at all, which Metal treats as no stencil test for that
    // face.
    EXPECT_EQ(s->descriptor().backFaceStencil, nullptr);
    EXPECT_EQ(s->label(), "DepthState_#0");
    // The repeated lookup takes no number: the next state made is labelled #1.
    EXPECT_EQ(caches.GetDepthStencilState(depth, st, false), s);

    GfxDepthState less;
    less.depthFunc = kFuncLess;
    const mtl::Ref<mtl::DepthStencilState> flipped =
        caches.GetDepthStencilState(caches.CreateDepthState(less), st, true);
    EXPECT_EQ(flipped->descriptor().depthCompareFunction, 1u);
    EXPECT_TRUE(flipped->descriptor().depthWriteEnabled);
    EXPECT_EQ(flipped->label(), "DepthState_#1");
    EXPECT_NE(flipped->descriptor().frontFaceStencil, nullptr); // faces kept on 8.1 and later

    // Before 8.1 a flipped state swaps the two faces. This switch is global, and it is restored
    // before the assertions, so that an early return cannot leave it off for later tests.
    SetMetalSystemIsIOS81OrLater(false);
    const mtl::Ref<mtl::DepthStencilState> old = caches.GetDepthStencilState(depth, st, true);
    SetMetalSystemIsIOS81OrLater(true);
    EXPECT_EQ(old->descriptor().frontFaceStencil, nullptr);
    ASSERT_NE(old->descriptor().backFaceStencil, nullptr);
    // The greater function was given for the front, so the front settings have moved to the back
    // face.
    EXPECT_EQ(old->descriptor().backFaceStencil->stencilCompareFunction, 4u);
}

TEST_F(MetalStateCachesTest, SamplersFollowTheirKey)
{
    // The fields are filter, wrap, anisotropy and flags. Anisotropy is kept within Metal's range
    // of 1 to 16: 20 becomes 16 here, and 0 becomes 1 for the point sampler.
    MetalSamplerKey trilinear{2, 1, 20, 0};
    const mtl::Ref<mtl::SamplerState> s = caches.GetSamplerState(trilinear);
    EXPECT_EQ(s->descriptor().minFilter, 1u);
    // Filter 2 also interpolates between mip levels: 2 is Metal's linear mip filter, where the
    // point sampler gets 1, nearest.
    EXPECT_EQ(s->descriptor().mipFilter, 2u);
    EXPECT_EQ(s->descriptor().maxAnisotropy, 16u);
    EXPECT_EQ(s->descriptor().sAddressMode, 0u); // clamp to edge
    EXPECT_EQ(s->descriptor().label, "Sampler_flt2_wrap1");
    MetalSamplerKey point{0, 0, 0, 0};
    const mtl::Ref<mtl::SamplerState> p = caches.GetSamplerState(point);
    EXPECT_EQ(p->descriptor().magFilter, 0u);
    EXPECT_EQ(p->descriptor().mipFilter, 1u);
    EXPECT_EQ(p->descriptor().maxAnisotropy, 1u);
    EXPECT_EQ(p->descriptor().tAddressMode, 2u); // repeat
    // Keys that differ only in the flags byte: separate samplers with equal settings.
    MetalSamplerKey flagged{0, 0, 0, 1};
    const mtl::Ref<mtl::SamplerState> f = caches.GetSamplerState(flagged);
    EXPECT_NE(f, p);
    // The label is made from filter and wrap only, so it does not tell these two samplers apart.
    EXPECT_EQ(f->descriptor().label, p->descriptor().label);
    EXPECT_EQ(caches.GetSamplerState(point), p);
}

TEST(MetalStateMappings, TopologyAndCullMode)
{
    EXPECT_EQ(MetalPrimitiveType(0), 3u);
    EXPECT_EQ(MetalPrimitiveType(1), 4u);
    // Topology 2, quads, gives the same type as triangles because quads are drawn as converted
    // triangles.
    EXPECT_EQ(MetalPrimitiveType(2), 3u);
    EXPECT_EQ(MetalPrimitiveType(3), 1u);
    EXPECT_EQ(MetalPrimitiveType(4), 2u);
    EXPECT_EQ(MetalPrimitiveType(5), 0u);
    EXPECT_EQ(MetalCullMode(2), 2u);
    EXPECT_EQ(MetalCompareFunction(kFuncAlways), 7u);
    EXPECT_EQ(MetalCompareFunction(kFuncNever), 0u);
}

// Attributes are numbered in sequence over the inputs in use, while offsets are fixed by the
// vertex: position at 0, normal at 12, colour at 24 and unit 0 at 28. An input that is left out
// moves the later attribute numbers but not the offsets.
TEST_F(MetalStateCachesTest, ImmediateVertexDescriptorsReadThe76ByteVertex)
{
    // Position, colour and unit 0's coordinates given; unit 1 neither given nor generated.
    const MetalVertexDescriptorEntry* e = device.GetImmediateVertexDescriptor(0, 1 | 4 | 8);
    const mtl::VertexAttributeDescriptor* a = e->descriptor->attributes;
    EXPECT_EQ(a[0].format, uint64_t(mtl::kVertexFormatFloat3));
    EXPECT_EQ(a[0].offset, 0u);
    EXPECT_EQ(a[1].format, uint64_t(mtl::kVertexFormatUChar4Normalized));
    EXPECT_EQ(a[1].offset, 24u);
    EXPECT_EQ(a[2].offset, 28u);
    EXPECT_EQ(a[2].bufferIndex, 1u);
    // Three inputs are in use, so attribute 3 stays unset.
    EXPECT_EQ(a[3].format, uint64_t(mtl::kVertexFormatInvalid));
    EXPECT_EQ(e->descriptor->layouts[1].stride, 76u);
    EXPECT_FALSE(e->needsDefaultStream);

    // Two units requested; unit 1 is sphere mapped, so it reads the normal; the tangent comes from stream 5.
    device.normalMask = 2;
    const MetalVertexDescriptorEntry* g = device.GetImmediateVertexDescriptor(2, 1 | 32);
    // No colour is given this time, so unit 0 takes attribute 1. Its offset is still 28.
    EXPECT_EQ(g->descriptor->attributes[1].offset, 28u);
    EXPECT_EQ(g->descriptor->attributes[2].offset, 12u);
    EXPECT_EQ(g->descriptor->attributes[3].format, uint64_t(mtl::kVertexFormatFloat4));
    EXPECT_EQ(g->descriptor->attributes[3].bufferIndex, 5u);
    // One default element is four floats, which is 16 bytes.
    EXPECT_EQ(g->descriptor->layouts[5].stride, 16u);
    EXPECT_TRUE(g->needsDefaultStream);
}
