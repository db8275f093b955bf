// The Metal device through its public operations and the shell's frame functions: the frame and pass
// life cycle, folded and drawn clears, target changes, multisampled stores, fixed-function draws with their
// generated programs and pipeline state, winding, read-backs and the capability record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Metal/GfxDeviceMetal.h"
#include "Runtime/Metal/MetalBuffers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
// Plays the application shell for the hooks below: it supplies the device and the queue and counts
// frame starts and presents. Members are initialised in declaration order, so device must stay
// ahead of queue, whose initialiser uses it.
struct ShellStandIn
{
    mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice("Test GPU");
    mtl::Ref<mtl::CommandQueue> queue = device->newCommandQueue();
    int frameStarts = 0;
    int presents = 0;
};
// The hook lambdas capture nothing and reach the current shell through this pointer. The two
// getters accept null, while the two counting hooks dereference it unchecked, so a frame may start
// or be presented only while it is set.
ShellStandIn* g_Shell = nullptr;

MetalShellHooks Hooks()
{
    MetalShellHooks h;
    // Inside this lambda h is the height pointer, which hides the hooks record of the same name.
    // The size of 64 x 32 differs from the fixture's 8 x 4 surfaces and turns up in the log
    // checked by the creation test.
    h.initRendering = [](int32_t* w, int32_t* h) { *w = 64, *h = 32; };
    h.metalDevice = []() { return g_Shell ? g_Shell->device : nullptr; };
    h.commandQueue = []() { return g_Shell ? g_Shell->queue : nullptr; };
    h.startFrameRendering = []() { ++g_Shell->frameStarts; };
    h.present = []() { ++g_Shell->presents; };
    return h;
}

mtl::Ref<mtl::Texture> MakeTexture(mtl::Device& device, uint64_t format, int w, int h, int samples = 1)
{
    mtl::TextureDescriptor d;
    d.pixelFormat = format;
    d.width = uint64_t(w);
    d.height = uint64_t(h);
    d.sampleCount = uint64_t(samples);
    // Metal wants a multisample texture type whenever the sample count is above one, so count and
    // type are switched together.
    d.textureType = samples > 1 ? mtl::kTextureType2DMultisample : mtl::kTextureType2D;
    return device.newTextureWithDescriptor(d);
}

// Gives each test a device on a fresh shell and two 8 x 4 surfaces. No frame is started here: a
// test calls MetalStartFrame itself, with these surfaces or its own.
struct GfxDeviceMetalTest : ::testing::Test
{
    ShaderPropertiesEnvironment properties;
    ShellStandIn shell;
    // This initialiser runs before the constructor body lets InitMetalCaps overwrite the global
    // record. The destructor writes the copy back, so caps filled for one test do not reach the
    // next.
    GraphicsCaps savedCaps = gGraphicsCaps;
    std::unique_ptr<GfxDeviceMetal> device;
    RenderSurfaceMetal color, depth;

    GfxDeviceMetalTest()
    {
        // The hooks read this pointer when they are called, so it is set before they are
        // installed.
        g_Shell = &shell;
        SetMetalShellHooks(Hooks());
        InitMetalCaps(gGraphicsCaps, *shell.device);
        device = std::make_unique<GfxDeviceMetal>(shell.device);
        color.width = depth.width = 8;
        color.height = depth.height = 4;
        color.texture = MakeTexture(*shell.device, mtl::kPixelFormatBGRA8Unorm, 8, 4);
        depth.texture = MakeTexture(*shell.device, mtl::kPixelFormatDepth32Float, 8, 4);
        // Depth and stencil are two separate textures here, with stencil in secondTexture. On the
        // multisampled colour surface further down the same field holds the resolve texture.
        depth.secondTexture = MakeTexture(*shell.device, mtl::kPixelFormatStencil8, 8, 4);
        depth.colorSurface = false;
    }
    ~GfxDeviceMetalTest() override
    {
        // The device is destroyed first, while the hooks and the shell pointer still work, so
        // nothing it asks of the shell on the way out meets a null pointer.
        device.reset();
        SetMetalShellHooks(MetalShellHooks());
        g_Shell = nullptr;
        gGraphicsCaps = savedCaps;
    }

    // Reads the command buffer that is current at the time of the call. It needs a started frame
    // whose buffer has not been taken, and the index is not checked.
    const mtl::CommandBuffer::Pass& Pass(size_t i) const { return *MetalCurrentCommandBuffer()->passes()[i]; }
    size_t PassCount() const { return MetalCurrentCommandBuffer()->passes().size(); }
    // Returns copies in encoding order, so a list fetched before a later draw does not grow and
    // has to be fetched again. It reads the render encoder; blit passes are examined through their
    // blit member instead.
    std::vector<mtl::Command> Commands(size_t pass, const char* name) const
    {
        std::vector<mtl::Command> out;
        for (const mtl::Command& c : Pass(pass).render->commands())
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    // Sets no shader, so the device has to use its generated fixed-function programs. It also
    // starts no pass explicitly: with none open, the draw opens one on the current targets.
    void DrawTriangle()
    {
        device->ImmediateBegin(kPrimitiveTriangles);
        device->ImmediateColor(1, 0, 0, 1);
        device->ImmediateVertex(0, 0, 0);
        device->ImmediateVertex(1, 0, 0);
        device->ImmediateVertex(0, 1, 0);
        device->ImmediateEnd();
    }
};
} // namespace

TEST_F(GfxDeviceMetalTest, FrameFoldsTheFirstClearAndDrawsTheSecond)
{
    MetalStartFrame(&color, &depth, 7);
    device->BeginFrame();
    device->BeginFrame(); // the same frame: the shell is asked once
    EXPECT_EQ(shell.frameStarts, 1);
    ASSERT_NE(MetalCurrentCommandBuffer(), nullptr);
    // Starting the frame opens no encoder. That is what lets the clear below become the load
    // action of a new pass instead of a draw.
    EXPECT_EQ(device->GetEncoderState(), kEncoderIdle);

    const float red[4] = {1, 0, 0, 1};
    device->Clear(kGfxClearAll, red, 1.0f, 3);
    ASSERT_EQ(PassCount(), 1u);
    const mtl::RenderPassDescriptor& d = Pass(0).descriptor;
    EXPECT_EQ(d.colorAttachments[0].texture, color.texture);
    // Metal numbers the load actions 0 don't care, 1 load, 2 clear, and the store actions 0 don't
    // care, 1 store, 2 multisample resolve. The tests in this file compare against these raw
    // values.
    EXPECT_EQ(d.colorAttachments[0].loadAction, 2u);
    EXPECT_EQ(d.colorAttachments[0].storeAction, 1u);
    EXPECT_DOUBLE_EQ(d.colorAttachments[0].clearColor[0], 1.0);
    EXPECT_EQ(d.depthAttachment.loadAction, 2u);
    EXPECT_EQ(d.stencilAttachment.loadAction, 2u);
    EXPECT_EQ(d.stencilAttachment.clearStencil, 3u);
    // The new pass gets the whole target as viewport and scissor.
    const auto viewports = Commands(0, "setViewport");
    ASSERT_EQ(viewports.size(), 1u);
    // Arguments 0 and 1 are the viewport's origin, 2 and 3 its width and height.
    EXPECT_EQ(viewports[0].args[2], 8);
    EXPECT_EQ(viewports[0].args[3], 4);

    // A pass is open: the second clear is a quad in it.
    device->Clear(kGfxClearColor, red, 1.0f, 0);
    EXPECT_EQ(PassCount(), 1u);
    // The folded clear encoded no draw, so the one draw found here is the quad of the second
    // clear.
    EXPECT_EQ(Commands(0, "drawPrimitives").size(), 1u);
    // The streamed message is evaluated only when the expectation fails, so element 0 is not
    // touched while the list is empty.
    EXPECT_TRUE(shell.device->ValidationErrors().empty()) << shell.device->ValidationErrors()[0];

    MetalEndCurrentPass();
    EXPECT_EQ(device->GetEncoderState(), kEncoderEnded);
    device->PresentFrame();
    EXPECT_EQ(shell.presents, 1);
    // Taking the buffer leaves the device without a current one. This reference keeps the old
    // buffer alive to the end of the test, so the next frame's buffer cannot reuse its address and
    // upset the pointer comparison below.
    mtl::Ref<mtl::CommandBuffer> taken = MetalTakeCommandBuffer();
    ASSERT_TRUE(taken);
    EXPECT_EQ(MetalCurrentCommandBuffer(), nullptr);
    MetalFrameCompleted(7);
    EXPECT_EQ(MetalCompletedFrameIndex(), 7);

    // The next frame: a new command buffer, the shell asked again.
    MetalStartFrame(&color, &depth, 8);
    device->BeginFrame();
    EXPECT_EQ(shell.frameStarts, 2);
    EXPECT_NE(MetalCurrentCommandBuffer(), taken.get());
}

TEST_F(GfxDeviceMetalTest, BackBufferContentsAreDiscardableAtFrameStart)
{
    MetalStartFrame(&color, &depth, 1);
    // Draws without a clear first, so the load actions of the pass show the frame-start hints
    // alone.
    DrawTriangle();
    ASSERT_EQ(PassCount(), 1u);
    EXPECT_EQ(Pass(0).descriptor.colorAttachments[0].loadAction, 0u); // don't care
    EXPECT_EQ(Pass(0).descriptor.depthAttachment.loadAction, 0u);
    EXPECT_EQ(Commands(0, "drawPrimitives").size(), 1u);
    // Hints are one-shot: after a read-back the next pass loads.
    uint8_t pixel[4];
    // The pixels do not matter here, only the effect: the read-back ends the open pass, and the
    // next draw on these targets has to begin another.
    device->CaptureScreenshot(0, 0, 1, 1, pixel);
    RenderSurfaceHandle c(&device->BackBufferColor());
    device->SetRenderTargets(1, &c, RenderSurfaceHandle(&device->BackBufferDepth()), 0, 0);
    DrawTriangle();
    // Looks at the last pass instead of a fixed index, so the check does not depend on passes that
    // the read-back adds.
    EXPECT_EQ(MetalCurrentCommandBuffer()->passes().back()->descriptor.colorAttachments[0].loadAction, 1u);
    EXPECT_TRUE(shell.device->ValidationErrors().empty()) << shell.device->ValidationErrors()[0];
}

TEST_F(GfxDeviceMetalTest, SameTargetsTwiceChangeNothing)
{
    MetalStartFrame(&color, &depth, 1);
    DrawTriangle();
    // Taken after the first draw, so target changes counted up to here drop out and the checks
    // below are relative.
    const int64_t switches = device->GetFrameStats().GetCounters().renderTargetChanges;
    // The handle refers to the device's own record of the back buffer, which MetalStartFrame
    // filled by copying, and not to the fixture's color.
    RenderSurfaceHandle c(&device->BackBufferColor());
    // The pass is open on the back buffer: the same setup keeps it.
    device->SetRenderTargets(1, &c, RenderSurfaceHandle(&device->BackBufferDepth()), 0, 0);
    EXPECT_EQ(device->GetEncoderState(), kEncoderOpen);
    EXPECT_EQ(device->GetFrameStats().GetCounters().renderTargetChanges, switches);
    // Another setup ends it and counts.
    RenderSurfaceHandle target = device->CreateRenderColorSurface(TextureID(901), 16, 16, 1, 0, 2, 0, 0);
    ASSERT_TRUE(target.IsValid());
    device->SetRenderTargets(1, &target, RenderSurfaceHandle(), 0, 0);
    // Setting targets ends the old pass but opens no new one. That waits for the next draw or
    // clear, which can then still choose the load actions.
    EXPECT_EQ(device->GetEncoderState(), kEncoderIdle);
    EXPECT_EQ(device->GetFrameStats().GetCounters().renderTargetChanges, switches + 1);
    EXPECT_EQ(device->GetCurrentTargetWidth(), 16);
    int32_t viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 16);
    device->DestroyRenderSurface(target);
}

TEST_F(GfxDeviceMetalTest, MultisampledTargetAlwaysResolvesAndNeverStoresDepth)
{
    RenderSurfaceMetal msaa, msaaDepth;
    msaa.width = msaaDepth.width = 8;
    msaa.height = msaaDepth.height = 4;
    msaa.samples = msaaDepth.samples = 4;
    msaa.texture = MakeTexture(*shell.device, mtl::kPixelFormatBGRA8Unorm, 8, 4, 4);
    // The single-sample texture that receives the resolved colour. The pass must name it as its
    // resolve texture.
    msaa.secondTexture = MakeTexture(*shell.device, mtl::kPixelFormatBGRA8Unorm, 8, 4);
    // Serves two checks: that the record is copied at frame start, and that the colour attachment
    // resolves (store action 2) even with this hint set.
    msaa.storeHint = 1;
    msaaDepth.texture = MakeTexture(*shell.device, mtl::kPixelFormatDepth32Float, 8, 4, 4);
    msaaDepth.colorSurface = false;
    MetalStartFrame(&msaa, &msaaDepth, 1);
    // The frame start copied the records: the hint reached the device's back buffer.
    EXPECT_EQ(device->BackBufferColor().storeHint, 1);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
    const mtl::RenderPassDescriptor& d = Pass(0).descriptor;
    EXPECT_EQ(d.colorAttachments[0].storeAction, 2u);
    EXPECT_EQ(d.colorAttachments[0].resolveTexture, msaa.secondTexture);
    EXPECT_EQ(d.depthAttachment.storeAction, 0u);
    // msaaDepth was given no secondTexture, so the pass has no stencil attachment at all.
    EXPECT_FALSE(d.stencilAttachment.texture);
}

TEST_F(GfxDeviceMetalTest, MipmapsAreMadeWhenAPassEndsOnlyIfOneWasOpen)
{
    RenderSurfaceHandle target = device->CreateRenderColorSurface(
        TextureID(902), 16, 16, 1, 0, 2, 0, kMetalSurfaceHasMipmaps | kMetalSurfaceGenerateMipmaps);
    ASSERT_TRUE(target.IsValid());
    MetalStartFrame(&color, &depth, 1);
    device->SetRenderTargets(1, &target, RenderSurfaceHandle(), 0, 0);
    // The target is set but nothing has been drawn, so ending the pass must add neither a render
    // pass nor a mipmap blit.
    device->EndRenderPass(); // nothing open: nothing happens
    EXPECT_EQ(PassCount(), 0u);
    DrawTriangle();
    device->SetRenderTargets(1, &target, RenderSurfaceHandle(), 0, 0); // same setup: still open
    RenderSurfaceHandle back(&device->BackBufferColor());
    device->SetRenderTargets(1, &back, RenderSurfaceHandle(&device->BackBufferDepth()), 0, 0);
    // Pass 0 is the triangle and pass 1 the mipmap blit. The back buffer is set but not drawn to
    // yet, so there is no third pass.
    ASSERT_EQ(PassCount(), 2u);
    EXPECT_TRUE(Pass(1).isBlit);
    ASSERT_EQ(Pass(1).blit->commands().size(), 1u);
    EXPECT_EQ(Pass(1).blit->commands()[0].name, "generateMipmapsForTexture");
    device->DestroyRenderSurface(target);
}

TEST_F(GfxDeviceMetalTest, FixedFunctionDrawsGenerateProgramsOncePerKey)
{
    MetalStartFrame(&color, &depth, 1);
    GfxRasterState raster;
    raster.cullMode = kCullBack;
    device->SetRasterState(device->CreateRasterState(raster));
    device->SetDepthState(device->CreateDepthState(GfxDepthState()));
    device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
    // Libraries may already have been compiled before this point, so the test compares the
    // difference.
    const int librariesBefore = shell.device->LibrariesCompiled();
    DrawTriangle();
    DrawTriangle();
    EXPECT_EQ(device->FixedFunctionVertexProgramCount(), 1u);
    EXPECT_EQ(device->FixedFunctionFragmentProgramCount(), 1u);
    // The vertex and fragment programs together cost one compilation, and the second triangle
    // costs none.
    EXPECT_EQ(shell.device->LibrariesCompiled() - librariesBefore, 1);
    EXPECT_EQ(Commands(0, "drawPrimitives").size(), 2u);
    EXPECT_EQ(Commands(0, "setRenderPipelineState").size(), 1u); // the same state is not sent again
    // Back-face culling, nothing mirrored, projection not flipped: clockwise.
    auto winding = Commands(0, "setFrontFacingWinding");
    // Two draws but one command: the winding is sent when it changes, not for each draw. In Metal
    // 0 is clockwise and 1 counter-clockwise; cull mode 2 is back.
    ASSERT_EQ(winding.size(), 1u);
    EXPECT_EQ(winding[0].args[0], 0);
    EXPECT_EQ(Commands(0, "setCullMode")[0].args[0], 2);

    // A flipped projection marks the winding again: counter-clockwise.
    device->SetProjectionFlipped(true);
    DrawTriangle();
    winding = Commands(0, "setFrontFacingWinding");
    ASSERT_EQ(winding.size(), 2u);
    EXPECT_EQ(winding[1].args[0], 1);

    // Lighting makes another key: a second pair of programs, chosen once the shaders are set again.
    device->SetFFLighting(true, false, 0);
    DrawTriangle();
    // Turning lighting on does not replace the pair already in use. The count stays at 1 until the
    // shaders are set again.
    EXPECT_EQ(device->FixedFunctionVertexProgramCount(), 1u);
    GpuProgram* none[6] = {};
    const GpuProgramParameterSet* noSets[6] = {};
    const uint8_t* noBuffers[6] = {};
    // Setting shaders with no programs returns the choice to fixed function. The next draw builds
    // its key from the current state, now with lighting, and generates the second vertex program.
    device->SetShadersThreadable(nullptr, none, noSets, noBuffers);
    DrawTriangle();
    EXPECT_EQ(device->FixedFunctionVertexProgramCount(), 2u);
    EXPECT_TRUE(device->LastFixedFunctionKey().flags & kFFLighting);
    EXPECT_TRUE(shell.device->ValidationErrors().empty()) << shell.device->ValidationErrors()[0];
}

TEST_F(GfxDeviceMetalTest, CaptureScreenshotReadsTheBackBufferBottomUp)
{
    // Texture rows run top first: row 0 blue-ish, row 3 (the bottom) green-ish, in BGRA.
    std::vector<uint8_t> texels(8 * 4 * 4, 0);
    for (int x = 0; x < 8; ++x)
    {
        uint8_t* top = &texels[size_t(x) * 4];
        // A row is 8 texels of 4 bytes, so row 3 begins at byte 96. For x = 2 the index is (3 * 8
        // + 2) * 4 = 104.
        uint8_t* bottom = &texels[size_t(3 * 8 + x) * 4];
        top[0] = 200, top[3] = 255;                                       // B
        // Red holds the column number, so the result shows which columns were read, and four
        // different channels would expose a wrong byte order.
        bottom[0] = 1, bottom[1] = 2, bottom[2] = uint8_t(x), bottom[3] = 4; // B G R A
    }
    mtl::Region all;
    all.size = mtl::Size{8, 4, 1};
    color.texture->replaceRegion(all, 0, texels.data(), 32);
    MetalStartFrame(&color, &depth, 1);
    RenderSurfaceHandle target = device->CreateRenderColorSurface(TextureID(903), 16, 16, 1, 0, 2, 0, 0);
    // Binds and draws into another target first. The capture must still read the back buffer and
    // not whatever is currently set.
    device->SetRenderTargets(1, &target, RenderSurfaceHandle(), 0, 0);
    DrawTriangle();

    uint8_t out[2 * 4] = {};
    // The y coordinate counts from the bottom, so y = 0 in a height of 4 is texture row 3.
    EXPECT_TRUE(device->CaptureScreenshot(2, 0, 2, 1, out)); // the bottom row, from x = 2
    // Column 2 is stored as B G R A = 1, 2, 2, 4 and comes back as 2, 2, 1, 4; column 3 comes back
    // as 3, 2, 1, 4.
    const uint8_t expected[8] = {2, 2, 1, 4, 3, 2, 1, 4};       // R G B A
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    EXPECT_EQ(device->GetEncoderState(), kEncoderIdle);
    ASSERT_NE(MetalCurrentCommandBuffer(), nullptr);
    // The read-back needs finished GPU work, so the queue's first command buffer has completed,
    // while a current buffer remains for the rest of the frame.
    EXPECT_EQ(shell.queue->CommandBuffers().front()->status(), mtl::CommandBuffer::kCompleted);
    device->DestroyRenderSurface(target);
}

// Does not use the fixture, which would install working hooks and build a device before the
// failing case could run.
TEST(GfxDeviceMetalCreation, NeedsTheShellsDeviceAndFillsTheCaps)
{
    GraphicsCaps saved = gGraphicsCaps;
    {
        LogCapture log;
        // With empty hooks there is no device and no screen size, so creation logs 0x0 and returns
        // null. The inner scope ends this log capture before the second one starts.
        SetMetalShellHooks(MetalShellHooks());
        EXPECT_EQ(CreateGfxDeviceMetal(), nullptr);
        EXPECT_EQ(log.Count("Init: screen size 0x0"), 1);
    }
    ShellStandIn shell;
    g_Shell = &shell;
    SetMetalShellHooks(Hooks());
    LogCapture log;
    GfxDevice* device = CreateGfxDeviceMetal();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(log.Count("Init: screen size 64x32"), 1);
    EXPECT_EQ(log.Count("Initializing Metal device caps"), 1);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererMetal);
    EXPECT_FALSE(device->UsesGLClipSpace());
    EXPECT_EQ(gGraphicsCaps.renderer, "Test GPU");
    EXPECT_EQ(gGraphicsCaps.vendor, "Apple");
    EXPECT_EQ(gGraphicsCaps.maxTextureSize, 4096);
    EXPECT_FALSE(gGraphicsCaps.supportsTextureFormat[9]);
    EXPECT_TRUE(gGraphicsCaps.supportsTextureFormat[45]);
    EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[8]);
    EXPECT_FALSE(gGraphicsCaps.supportsRenderTextureFormat[10]);
    EXPECT_TRUE(device->PresentsImmediately());
    // The device is released in two steps, destructor and then FreeMemory with its label, because
    // its memory belongs to the engine's allocator and not to plain delete. The hooks are cleared
    // only afterwards.
    device->~GfxDevice();
    FreeMemory(device, VORNA_MEMLABEL(GfxDevice));
    SetMetalShellHooks(MetalShellHooks());
    g_Shell = nullptr;
    gGraphicsCaps = saved;
}

TEST_F(GfxDeviceMetalTest, TextureDrawnOverTheWholeTargetLeavesTheViewport)
{
    MetalStartFrame(&color, &depth, 1);
    // A width of 2 can be confused neither with the target's 8 nor with the source texture's 4 in
    // the checks below.
    device->SetViewport(1, 1, 2, 2);
    mtl::Ref<mtl::Texture> smaller = MakeTexture(*shell.device, mtl::kPixelFormatBGRA8Unorm, 4, 2);
    device->DrawTextureOverTarget(smaller);
    ASSERT_EQ(PassCount(), 1u);
    const auto textures = Commands(0, "setFragmentTexture");
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].object, smaller.get());
    const auto viewports = Commands(0, "setViewport");
    // Opening the pass may send a viewport of its own, so the list is read from its end: the
    // second to last is the quad's, the last is the restored one.
    ASSERT_GE(viewports.size(), 2u);
    // The whole 8 x 4 target for the quad, then the device's own viewport again.
    EXPECT_EQ(viewports[viewports.size() - 2].args[2], 8);
    EXPECT_EQ(viewports.back().args[2], 2);
    EXPECT_EQ(Commands(0, "drawPrimitives").size(), 1u);
    EXPECT_TRUE(shell.device->ValidationErrors().empty()) << shell.device->ValidationErrors()[0];
}
