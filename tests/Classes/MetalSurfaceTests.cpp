// The Metal display surfaces and frame steps over the recording engine: which textures and engine
// surfaces exist for a render size and sample count, how each frame attaches the drawable, scales the
// target, presents and commits, and which frame number each completion reports.
#include <gtest/gtest.h>

#include "Classes/Vorna/MetalHelper.h"
#include "RecordingEngine.h"

namespace
{
// Runs the Metal surface code against a recording engine and compares the textures it made, the
// engine calls it recorded and the frame numbers that completed. Build creates the surfaces in
// dependent order; a test then steps through a frame by hand, to look between the steps, or lets
// Frame run it whole. The trace and the frame counter are reached through free functions and not
// held by the fixture, so the tests take a mark or a starting value first and compare only what
// follows it.
class MetalSurfaces : public ::testing::Test
{
protected:
    MetalSurfaces()
    {
        // What an earlier test recorded is cleared before this one registers its queue.
        EngineStandInReset();
        queue = device->newCommandQueue();
        EngineStandInSetMetalQueue(queue);
        layer.drawableWidth = layer.drawableHeight = 0;
        surface.layer = &layer;
        surface.device = device;
        surface.commandQueue = queue;
        surface.api = 4;
    }
    ~MetalSurfaces() override
    {
        // A destructor's body runs before the members go, so the device, queue and layer still
        // exist while the engine buffers are destroyed. The reset comes last, so that no recorded
        // state reaches the next test.
        DestroyEngineBuffersMTL(&surface);
        EngineStandInReset();
    }
    // Builds the surface as the display connection does: system, target, depth, engine buffers.
    void Build(uint32_t systemW, uint32_t systemH, uint32_t targetW, uint32_t targetH, int samples)
    {
        // The create calls take only the surface, so sizes and sample count must be in it first.
        // The engine buffers come last because they wrap the textures made before them.
        surface.systemWidth = systemW, surface.systemHeight = systemH;
        surface.targetWidth = targetW, surface.targetHeight = targetH;
        surface.sampleCount = samples;
        CreateSystemSurfaceMTL(&surface);
        CreateTargetSurfaceMTL(&surface);
        CreateDepthBufferMTL(&surface);
        CreateEngineBuffersMTL(&surface);
    }
    // One whole frame as the frame driver runs it.
    void Frame()
    {
        // PreparePresentMTL issues the scaling draw into the drawable, so it precedes PresentMTL,
        // which queues the drawable on the command buffer. EndFrameMTL drops the surface's hold on
        // the drawable, and TeardownFrameMTL leaves no current command buffer.
        PrepareFrameMTL(&surface);
        StartFrameMTL(&surface);
        PreparePresentMTL(&surface);
        PresentMTL(&surface);
        EndFrameMTL(&surface);
        TeardownFrameMTL();
    }
    std::vector<std::string> TraceFrom(size_t first) const
    {
        // The argument is a trace size taken earlier and must not exceed the present one, or the
        // range would start past the end. With 7 entries and a mark of 5, entries 5 and 6 come
        // back, as a copy that later calls do not change.
        const auto& t = EngineStandInTrace();
        return std::vector<std::string>(t.begin() + long(first), t.end());
    }

    mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice();
    mtl::Ref<mtl::CommandQueue> queue;
    mtl::MetalLayer layer;
    // Declared last and so destroyed first: the layer it points at outlives it.
    VornaDisplaySurfaceMTL surface;
};
} // namespace

TEST_F(MetalSurfaces, ScreenSizeWithoutMultisamplingDrawsStraightIntoTheDrawable)
{
    Build(64, 32, 64, 32, 1);
    // The layer as the surface wants it.
    EXPECT_FALSE(layer.presentsWithTransaction);
    EXPECT_TRUE(layer.drawsAsynchronously);
    EXPECT_FALSE(layer.framebufferOnly);
    EXPECT_EQ(layer.pixelFormat, 80u);
    EXPECT_EQ(layer.backgroundColor[3], 1.0);
    EXPECT_EQ(surface.colorFormat, 80u);
    EXPECT_FALSE(surface.targetColorRT);
    EXPECT_FALSE(surface.targetAAColorRT);
    ASSERT_TRUE(surface.depthTexture && surface.stencilTexture);
    EXPECT_EQ(surface.depthTexture->pixelFormat(), 252u);
    EXPECT_EQ(surface.stencilTexture->pixelFormat(), 253u);
    ASSERT_NE(surface.engineColorBuffer, nullptr);
    EXPECT_FALSE(RecordedSurfaceMTLOf(surface.engineColorBuffer)->texture); // the drawable's comes each frame
    EXPECT_EQ(surface.systemColorBuffer, nullptr);
    EXPECT_EQ(surface.systemDepthBuffer, nullptr);

    // Taken after Build, so the calls made while creating surfaces stay out of the comparison. The
    // counter is read before the frame starts, because starting it moves the number on.
    const size_t mark = EngineStandInTrace().size();
    const int32_t before = MetalFrameCounter();
    PrepareFrameMTL(&surface);
    StartFrameMTL(&surface);
    ASSERT_TRUE(surface.drawable);
    EXPECT_EQ(RecordedSurfaceMTLOf(surface.engineColorBuffer)->texture, surface.drawable->texture());
    EXPECT_EQ(surface.systemColorTexture, surface.drawable->texture());
    PreparePresentMTL(&surface);
    PresentMTL(&surface);
    // Checked before teardown, after which there is no current command buffer to ask.
    EXPECT_EQ(VornaCurrentCommandBufferMTL()->PendingDrawables().size(), 1u);
    EndFrameMTL(&surface);
    EXPECT_FALSE(surface.drawable);
    EXPECT_FALSE(surface.systemColorTexture);
    TeardownFrameMTL();
    EXPECT_EQ(VornaCurrentCommandBufferMTL(), nullptr);
    // Nothing is scaled: the frame starts, targets the drawable and presents.
    const std::string n = std::to_string(before + 1);
    // With a counter of 7 before the frame, the first entry ends in 8. Comparing the whole list
    // also proves that no blit and no second target change took place.
    EXPECT_EQ(TraceFrom(mark), (std::vector<std::string>{"StartFrameMTL(color:none,64x32," + n + ")",
                                                          "SetRenderTargetMTL(64x32,64x32)"}));
}

TEST_F(MetalSurfaces, MultisamplingWithoutASizeChangeResolvesIntoTheDrawable)
{
    Build(64, 32, 64, 32, 4);
    EXPECT_FALSE(surface.targetColorRT);
    ASSERT_TRUE(surface.targetAAColorRT);
    EXPECT_EQ(surface.targetAAColorRT->label(), "targetAAColorRT");
    EXPECT_EQ(surface.targetAAColorRT->sampleCount(), 4u);
    EXPECT_EQ(surface.targetAAColorRT->textureType(), uint64_t(mtl::kTextureType2DMultisample));
    EXPECT_EQ(surface.depthTexture->sampleCount(), 4u);
    // The pointer is taken once and read again after the frame starts: the drawable is attached to
    // this same record as its second texture, the one the samples resolve into.
    RecordedSurfaceMTL* engine = RecordedSurfaceMTLOf(surface.engineColorBuffer);
    EXPECT_EQ(engine->texture, surface.targetAAColorRT);
    EXPECT_FALSE(engine->second);
    EXPECT_EQ(engine->desc.samples, 4);
    PrepareFrameMTL(&surface);
    StartFrameMTL(&surface);
    ASSERT_TRUE(surface.drawable);
    EXPECT_EQ(engine->texture, surface.targetAAColorRT);
    EXPECT_EQ(engine->second, surface.drawable->texture());
    EXPECT_EQ(surface.systemColorBuffer, nullptr);
    EndFrameMTL(&surface);
    TeardownFrameMTL();
}

TEST_F(MetalSurfaces, AnotherRenderSizeResolvesIntoTheTargetWhichIsDrawnOverTheDrawable)
{
    // The longest path: drawing goes to a 32x16 texture with 2 samples, resolves into
    // targetColorRT at 32x16, and is then scaled to the 64x32 drawable. Only this last step needs
    // the system buffers, which have one sample.
    Build(64, 32, 32, 16, 2);
    ASSERT_TRUE(surface.targetColorRT);
    EXPECT_EQ(surface.targetColorRT->label(), "targetColorRT");
    EXPECT_EQ(surface.targetColorRT->width(), 32u);
    EXPECT_EQ(surface.targetColorRT->pixelFormat(), 80u);
    RecordedSurfaceMTL* engine = RecordedSurfaceMTLOf(surface.engineColorBuffer);
    EXPECT_EQ(engine->texture, surface.targetAAColorRT);
    EXPECT_EQ(engine->second, surface.targetColorRT);
    EXPECT_EQ(engine->desc.width, 32);
    ASSERT_NE(surface.systemColorBuffer, nullptr);
    ASSERT_NE(surface.systemDepthBuffer, nullptr);
    EXPECT_EQ(RecordedSurfaceMTLOf(surface.systemColorBuffer)->desc.width, 64);
    EXPECT_EQ(RecordedSurfaceMTLOf(surface.systemColorBuffer)->desc.samples, 1);

    const size_t mark = EngineStandInTrace().size();
    PrepareFrameMTL(&surface);
    StartFrameMTL(&surface);
    ASSERT_TRUE(surface.drawable);
    EXPECT_EQ(RecordedSurfaceMTLOf(surface.systemColorBuffer)->texture, surface.drawable->texture());
    PreparePresentMTL(&surface);
    const std::vector<std::string> trace = TraceFrom(mark);
    // Stops the test before the indexing below could run past the end. Entry 0, the frame start,
    // is left out of the comparisons.
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[1], "SetRenderTargetMTL(targetAAColorRT,32x16)"); // the engine draws at the render size
    EXPECT_EQ(trace[2], "SetRenderTargetMTL(64x32,depth:none)");
    EXPECT_EQ(trace[3], "SetActiveRenderTargetMTL(64x32,depth:none)");
    EXPECT_EQ(trace[4], "BlitToSystemBufferMTL(targetColorRT,32x16->64x32)");
    EndFrameMTL(&surface);
    TeardownFrameMTL();
}

TEST_F(MetalSurfaces, TextureCacheThatCannotBeMadeFallsBackToADescriptorTexture)
{
    // Set before Build, which leaves this field alone and reads it through the create calls.
    surface.targetInTextureCache = 1;
    Build(64, 32, 64, 32, 1);
    ASSERT_TRUE(surface.targetColorRT); // the cache asked for a target texture even at the screen's size
    EXPECT_EQ(surface.targetColorRT->label(), "targetColorRT");
    EXPECT_EQ(surface.targetTextureCache, nullptr);
    EXPECT_EQ(RecordedSurfaceMTLOf(surface.engineColorBuffer)->texture, surface.targetColorRT);
}

TEST_F(MetalSurfaces, NoDrawableChangesNoTargetAndPresentsNothing)
{
    Build(64, 32, 64, 32, 1);
    // Done after Build, so the surfaces exist and only the request for a drawable comes back
    // empty. The command buffer is still made, which is why it can be asked for its pending
    // drawables below.
    layer.device.reset(); // the layer hands out nothing
    const size_t mark = EngineStandInTrace().size();
    PrepareFrameMTL(&surface);
    StartFrameMTL(&surface);
    EXPECT_FALSE(surface.drawable);
    PresentMTL(&surface);
    EXPECT_TRUE(VornaCurrentCommandBufferMTL()->PendingDrawables().empty());
    EXPECT_EQ(TraceFrom(mark).size(), 1u); // the frame start only
    EndFrameMTL(&surface);
    TeardownFrameMTL();
    // Without a command buffer at teardown nothing is committed.
    TeardownFrameMTL();
}

TEST_F(MetalSurfaces, EachCompletionReportsItsOwnFrameNumber)
{
    Build(64, 32, 64, 32, 1);
    // Completions lag one frame behind here. With a counter of 10, the list is empty after the
    // first frame, holds 11 after the second, and 11 and 12 after the third; 13 arrives only
    // through the explicit wait.
    const int32_t first = MetalFrameCounter() + 1;
    Frame();
    EXPECT_TRUE(EngineStandInCompletedMetalFrames().empty()); // in flight
    Frame();
    EXPECT_EQ(EngineStandInCompletedMetalFrames(), std::vector<int32_t>({first}));
    Frame();
    EXPECT_EQ(EngineStandInCompletedMetalFrames(), std::vector<int32_t>({first, first + 1}));
    // The drawables went round and each presented once it completed.
    queue->CommandBuffers().back()->waitUntilCompleted();
    EXPECT_EQ(EngineStandInCompletedMetalFrames().back(), first + 2);
    // Runs after the wait, since the last buffer has presented nothing until it completes.
    for (const auto& b : queue->CommandBuffers())
        EXPECT_EQ(b->PresentedCount(), 1);
}
