// The OpenGL ES devices on real contexts (the 2.0 device on OpenGL ES 2.0 and 3.0, the 3.0 device on 3.0):
// clears, immediate-mode vertex colours, a textured quad, blending, depth and colour-mask states and
// fixed-function texture combiners, each drawn into a 16 x 16 target and compared pixel for pixel with an
// image the test computes.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Textures/TextureFormat.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
using Rgba = std::array<int, 4>;
// The size divides evenly by 4, so clip-space edges at -0.5, 0 and 0.5 land on whole pixel columns
// and rows: a clip coordinate c becomes pixel (c + 1) x 8, giving 4, 8 and 12. Expected images
// built on x < 8 or y < 4 rely on this.
constexpr int kGLESTargetSize = 16;
// Loaded as world, view and projection, so the vertices a test hands over are clip-space
// coordinates already.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The context version asked for and the device made on it.
struct DeviceCase
{
    int context;
    int device;
};

// A device made for the context the test created, drawing into a framebuffer with colour and depth.
class GfxDeviceGLESTest : public ::testing::TestWithParam<DeviceCase>
{
protected:
    bool IsDevice30() const { return GetParam().device >= 3; }

    void SetUp() override
    {
        // The capabilities are a process-wide global that some tests overwrite. The copy is taken
        // before a context exists and put back by TearDownTarget, so one parameter's values don't
        // reach the next.
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(GetParam().context, nullptr, &error);
        // The skip leaves SetUp with m_Context still null. GoogleTest runs TearDown after a
        // skipped SetUp too, and the null context is what tells it that there is nothing to
        // release.
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << GetParam().context << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(2, m_Renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
        // A second storage call replaces the first one's allocation, so RGBA4 stays only if the
        // test below fails. The difference matters for exact comparisons: four bits per channel
        // step by 17, so a colour such as 10, 20, 30 could not be stored.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, kGLESTargetSize, kGLESTargetSize);
        // RGBA8 where the context has it (every Mesa context does; RGBA4 is only the 2.0 core minimum).
        const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (GetParam().context >= 3 || extensions.find("GL_OES_rgb8_rgba8") != std::string::npos)
            glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8 */, kGLESTargetSize, kGLESTargetSize);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kGLESTargetSize, kGLESTargetSize);
        // The framebuffer is bound and checked before the device is made. No handle to it is
        // passed on; the device takes what is bound as its back buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

        // Both devices are held through the 2.0 class, so a single set of test bodies can call the
        // caches, counters and state getters on either.
        m_Device = static_cast<GfxDeviceGLES20*>(IsDevice30() ? CreateGLES30Device() : CreateGLES20Device());
        // TearDownTarget also resets m_Context, so the TearDown that follows this skip returns at
        // its first check and does not release the same objects twice or use the null device.
        if (m_Device == nullptr && IsDevice30())
        {
            // An OpenGL ES 2.0 context where 3.0 was asked for (MESA_GLES_VERSION_OVERRIDE=2.0).
            TearDownTarget();
            GTEST_SKIP() << "the context is not OpenGL ES 3.0";
        }
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        SetRealGfxDevice(nullptr);
        // With the viewport equal to the target and three identity matrices, a quad from -1 to 1
        // covers all 16 x 16 pixels. BeginFrame comes last, so each test body starts inside an
        // open frame with the frame's own clear due or done.
        m_Device->SetViewport(0, 0, kGLESTargetSize, kGLESTargetSize);
        m_Device->SetViewMatrix(kIdentity);
        m_Device->SetProjectionMatrix(kIdentity);
        m_Device->SetWorldMatrix(kIdentity);
        m_Device->BeginFrame();
    }

    void TearDown() override
    {
        // The order below matters: textures go through the device while it still exists, the
        // global pointer is cleared before the device it names is deleted, and the device is
        // deleted while its context is still current.
        if (m_Context == nullptr)
            return;
        // Textures still listed here belong to the test. One that is destroyed together with its
        // render surface has to be taken off the list beforehand, or it would be deleted a second
        // time.
        for (TextureID texture : m_Textures)
            m_Device->DeleteTexture(texture);
        SetGfxDevice(nullptr);
        if (m_Device != nullptr)
            DeleteGLESObject(static_cast<GfxDevice*>(m_Device));
        m_Device = nullptr;
        TearDownTarget();
    }

    void TearDownTarget()
    {
        // Runs at the end of a test and also from SetUp when no 3.0 device could be made. The data
        // buffers, framebuffer and renderbuffers are released first because GL deletes need the
        // current context, which is dropped just after.
        GetBufferManagerGLES30().ReleaseAllDataBuffers();
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(2, m_Renderbuffers);
        m_Framebuffer = 0;
        GlesContext::SetCurrent(nullptr);
        m_Context.reset();
        gGraphicsCaps = m_SavedCaps;
    }

    // Returns the target row by row from the bottom, so pixel (x, y) is element y * 16 + x. Pixel
    // (3, 2), for example, is element 35, taken from bytes 140 to 143.
    std::vector<Rgba> ReadTarget()
    {
        // The device may still owe the frame's clear or a change of render target. Reading before
        // it is applied would show what the framebuffer held earlier.
        ApplyRenderTargetsForRead();
        std::vector<uint8_t> bytes(kGLESTargetSize * kGLESTargetSize * 4);
        glReadPixels(0, 0, kGLESTargetSize, kGLESTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<Rgba> pixels(kGLESTargetSize * kGLESTargetSize);
        for (int i = 0; i < kGLESTargetSize * kGLESTargetSize; ++i)
            pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
        return pixels;
    }

    void ApplyRenderTargetsForRead()
    {
        uint8_t unused[4];
        // A one-pixel capture counts as a use of the target, which makes the device apply what it
        // has put off. The pixel itself is thrown away; the real read follows with glReadPixels.
        m_Device->CaptureScreenshot(0, 0, 1, 1, unused);
    }

    // Every pixel of the target against the expected image (x, y from the bottom left); tolerance per channel.
    void ExpectImage(const std::function<Rgba(int x, int y)>& expected, int tolerance = 0)
    {
        const std::vector<Rgba> pixels = ReadTarget();
        int mismatches = 0;
        for (int y = 0; y < kGLESTargetSize; ++y)
            for (int x = 0; x < kGLESTargetSize; ++x)
            {
                const Rgba want = expected(x, y);
                const Rgba got = pixels[y * kGLESTargetSize + x];
                bool same = true;
                for (int c = 0; c < 4; ++c)
                    same = same && std::abs(want[c] - got[c]) <= tolerance;
                // The counter rises at each mismatch but only the first four are printed, so a
                // wholly wrong image gives four messages and a final count of 256 rather than a
                // page of output.
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << got[0] << "," << got[1] << ","
                                  << got[2] << "," << got[3] << " want " << want[0] << "," << want[1] << "," << want[2]
                                  << "," << want[3];
            }
        EXPECT_EQ(mismatches, 0);
    }

    void Clear(int r, int g, int b, int a)
    {
        // Dividing by 255 lets an 8-bit target store the same integer again: 51 becomes 0.2 and is
        // written back as 51. That is why clears can be compared with a tolerance of 0.
        const float color[4] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        // Depth is cleared to 1.0, the far end, so that the first quad drawn under a less-or-equal
        // test passes wherever it lies in the clip volume.
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }

    // An axis-aligned quad in clip space at depth z, one colour.
    void Quad(float x0, float y0, float x1, float y1, float z, Rgba color)
    {
        // Colour and texture coordinates are current values that each vertex picks up, so they
        // have to be set before ImmediateVertex. The colour is set once for all four corners; the
        // coordinates change with each, from (0, 0) at (x0, y0) to (1, 1) at (x1, y1).
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
        const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        for (const auto& c : corners)
        {
            // The coordinates go to all units, so a test with two stages needs no extra calls for
            // its second texture.
            m_Device->ImmediateTexCoordAll(c[2], c[3], 0);
            m_Device->ImmediateVertex(c[0], c[1], z);
        }
        m_Device->ImmediateEnd();
    }

    // A 2 x 2 RGBA32 texture, nearest filtering, clamped; texel 0 is the bottom left.
    TextureID MakeTexture(const std::array<Rgba, 4>& texels)
    {
        TextureID texture = m_Device->CreateTextureID();
        // Listed at once, so TearDown deletes the texture even when the test stops early on a
        // failed assertion.
        m_Textures.push_back(texture);
        uint8_t data[16];
        // Texels are packed in row order from the bottom: index 1 is the bottom right, index 2 the
        // top left. The 16 bytes are 2 x 2 texels of four channels.
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 4; ++c)
                data[4 * i + c] = uint8_t(texels[i][c]);
        m_Device->UploadTexture2D(texture, 2, data, sizeof(data), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        m_Device->SetTextureParams(texture, 2, 0, 1, 1, false, 0);
        return texture;
    }

    // Binds the stages on units 0.. with the given textures and constant colours.
    void SetStages(const std::vector<TexEnvCombiner>& stages, const std::vector<TextureID>& textures,
                   const std::vector<std::array<float, 4>>& constants)
    {
        // The textures and constants need an entry for each stage, since the loop indexes them by
        // stage number.
        TextureCombinersHandle handle =
            m_Device->CreateTextureCombiners(int32_t(stages.size()), stages.data(), nullptr, true, false);
        // A failed ASSERT returns from this helper only; the calling test goes on and draws
        // without the stages.
        ASSERT_TRUE(handle.IsValid());
        std::vector<TextureBinding> bindings(stages.size());
        std::vector<float> colors(stages.size() * 4);
        for (size_t i = 0; i < stages.size(); ++i)
        {
            bindings[i].texture = textures[i];
            bindings[i].bits = 2 | kTexBindingIdentityMatrix;
            std::copy(kIdentity, kIdentity + 16, bindings[i].matrix);
            // The constant colours are one flat array of four floats per stage, so stage 1 starts
            // at element 4.
            std::copy(constants[i].begin(), constants[i].end(), colors.begin() + 4 * long(i));
        }
        m_Device->SetTexturesThreadable(handle, bindings.data(), colors.data());
        // The handle is given up before anything is drawn, and the callers still expect their
        // quads to show the stages. Deleting also clears the caller's handle, which the next line
        // checks.
        m_Device->DeleteTextureCombiners(handle);
        EXPECT_FALSE(handle.IsValid());
    }

    static TexEnvCombiner Stage(uint32_t color, uint32_t alpha)
    {
        TexEnvCombiner stage;
        stage.colorCombiner = color;
        stage.alphaCombiner = alpha;
        return stage;
    }

    GraphicsCaps m_SavedCaps;
    // Null means that SetUp found no context or has already undone its work; TearDown relies on
    // it.
    std::unique_ptr<GlesContext> m_Context;
    GLuint m_Framebuffer = 0;
    // Element 0 is the colour storage, element 1 the depth storage.
    GLuint m_Renderbuffers[2] = {0, 0};
    // Owned by the fixture and deleted in TearDown, although the global device pointer names the
    // same object in the meantime.
    GfxDeviceGLES20* m_Device = nullptr;
    std::vector<TextureID> m_Textures;
};

// Multiplies two 8-bit channels as if they ran from 0 to 1 and rounds to the nearest: Mul(128,
// 128) is 16384 / 255 = 64.25, so 64.
int Mul(int a, int b) { return int(std::lround(a * b / 255.0)); }

TEST_P(GfxDeviceGLESTest, FrameStartClearsTheBackBufferToOpaqueBlackAndClearFillsWithTheColour)
{
    // Painted with plain GL behind the device's back. The white can disappear only through the
    // device's own frame clear, which is what the first comparison looks for.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (IsDevice30())
    {
        // The 3.0 device clears when the frame begins, the 2.0 device when the target is first used.
        m_Device->EndFrame();
        m_Device->BeginFrame();
    }
    // For the 2.0 device this read is the first use of the target since SetUp began the frame, so
    // it is what brings the clear about.
    ExpectImage([](int, int) { return Rgba{0, 0, 0, 255}; });
    Clear(51, 102, 204, 255);
    ExpectImage([](int, int) { return Rgba{51, 102, 204, 255}; });
}

// The frame's own clear waits for the back buffer's first use and is left out only under a clear of all of
// it: whatever comes first otherwise sees the frame's opaque black around it.
TEST_P(GfxDeviceGLESTest, TheFrameStartClearLandsBeforeAnyUseThatDoesNotClearTheWholeBackBuffer)
{
    auto newFrame = [&]
    {
        // White, and a depth no quad passes, left by the frame before.
        glClearColor(1, 1, 1, 1);
        // A stored depth of 0 makes the depth clear visible: a quad at z = 0.5 has window depth
        // 0.75 and would fail a less-or-equal test against it.
        glClearDepthf(0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_Device->EndFrame();
        m_Device->BeginFrame();
    };
    const int half = kGLESTargetSize / 2;
    // A draw first: black beside the quad.
    newFrame();
    Quad(-1, -1, 0, 1, 0, {255, 0, 0, 255});
    ExpectImage([&](int x, int) { return x < half ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255}; });
    // A scissored clear first: black outside the scissor.
    newFrame();
    // The frame's clear must cover the full target although a scissor is set when it becomes due.
    // Were it held to the scissor, columns 8 to 15 would still be white from the frame before.
    m_Device->SetScissorRect(0, 0, half, kGLESTargetSize);
    Clear(0, 0, 255, 255);
    m_Device->DisableScissor();
    ExpectImage([&](int x, int) { return x < half ? Rgba{0, 0, 255, 255} : Rgba{0, 0, 0, 255}; });
    // A colour-only clear first: the frame's depth clear still lands, so a quad at depth 0.5 passes the test.
    newFrame();
    const float green[4] = {0, 1, 0, 1};
    // This clear replaces all of the colour but none of the depth, so it can't stand in for the
    // frame's clear. The quad has window depth 0.75, which passes against a cleared 1.0 and fails
    // against the leftover 0, so yellow proves that the depth was cleared.
    m_Device->Clear(kGfxClearColor, green, 1.0f, 0);
    GfxDepthState test;
    test.depthWrite = 1;
    test.depthFunc = kFuncLEqual;
    m_Device->SetDepthState(m_Device->CreateDepthState(test));
    Quad(-1, -1, 1, 1, 0.5f, {255, 255, 0, 255});
    ExpectImage([](int, int) { return Rgba{255, 255, 0, 255}; });
    // Nothing at all: the 3.0 device's frame ends black (the 2.0 device clears only a target it uses).
    if (!IsDevice30())
        return;
    newFrame();
    m_Device->EndFrame();
    std::vector<uint8_t> corner(4);
    // Read with plain GL instead of ReadTarget, because the capture in ReadTarget would itself
    // count as a use of the target.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
    EXPECT_EQ(corner, (std::vector<uint8_t>{0, 0, 0, 255}));
    // Opens a frame again, so that TearDown meets the device in the same condition as after the
    // other tests.
    m_Device->BeginFrame();
}

TEST_P(GfxDeviceGLESTest, ClearWritesEveryChannelEvenUnderABlendStateThatMasksThem)
{
    GfxBlendState noColor;
    noColor.renderTargetWriteMask = 0;
    const DeviceBlendState* masked = m_Device->CreateBlendState(noColor);
    // The device keeps one object per description and hands out the same pointer again, so callers
    // can compare states by address and have nothing to free.
    EXPECT_EQ(masked, m_Device->CreateBlendState(noColor)) << "equal descriptions give one object";
    m_Device->SetBlendState(masked, 0.0f);
    // In GL the colour mask applies to clears as well as draws. The device has to lift the mask
    // for its clear, or 10, 20, 30 would not reach the target.
    Clear(10, 20, 30, 255);
    ExpectImage([](int, int) { return Rgba{10, 20, 30, 255}; });
    // The clear forgot the current blend state: the same object masks the colour again.
    m_Device->SetBlendState(masked, 0.0f);
    Quad(-1, -1, 1, 1, 0, {255, 255, 255, 255});
    ExpectImage([](int, int) { return Rgba{10, 20, 30, 255}; });
}

TEST_P(GfxDeviceGLESTest, ImmediateQuadsAndTrianglesCarryTheirVertexColours)
{
    Clear(0, 0, 0, 255);
    Quad(-1, -1, 0, 1, 0, {255, 0, 0, 255});
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateColor(0, 1, 0, 1);
    // Two triangles sharing the diagonal from (0, -1) to (1, 1) fill the right half. One
    // ImmediateColor before them serves all six vertices.
    for (auto [x, y] : {std::pair{0.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        m_Device->ImmediateVertex(x, y, 0);
    m_Device->ImmediateEnd();
    ExpectImage([](int x, int) { return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}; });
    // One draw for each begin and end pair. Neither the clear nor the read of the target adds to
    // the count.
    EXPECT_EQ(m_Device->GetFrameStats().GetCounters().drawCalls, 2);
}

TEST_P(GfxDeviceGLESTest, ATexturedQuadShowsItsTexelsThroughAReplaceStage)
{
    const std::array<Rgba, 4> texels = {Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 255, 255},
                                        Rgba{255, 255, 0, 255}};
    const TextureID texture = MakeTexture(texels);
    // A replace stage passes on the texture alone and has no second source. The same word serves
    // colour and alpha.
    const uint32_t replace = MakeCombinerWordGLES(kCombReplace, kCombSrcTexture, kCombOperandColor, 0, 0);
    SetStages({Stage(replace, replace)}, {texture}, {{0, 0, 0, 0}});
    Quad(-1, -1, 1, 1, 0, {255, 255, 255, 255});
    // Nearest filtering turns the 2 x 2 texture into four blocks of 8 x 8 pixels. Pixel (10, 3)
    // gives index 0 * 2 + 1, the green texel.
    ExpectImage([&](int x, int y) { return texels[(y / 8) * 2 + x / 8]; });
}

TEST_P(GfxDeviceGLESTest, CombinersModulateByTheVertexColourAndAddTheConstantColour)
{
    const std::array<Rgba, 4> texels = {Rgba{200, 100, 50, 255}, Rgba{40, 80, 120, 255}, Rgba{255, 255, 255, 255},
                                        Rgba{0, 60, 90, 255}};
    const TextureID texture = MakeTexture(texels);
    // In the first stage the previous colour is the vertex colour; in the second it is the first
    // stage's result. The order of the stages therefore gives texture x vertex + constant.
    const uint32_t modulate =
        MakeCombinerWordGLES(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor);
    const uint32_t add =
        MakeCombinerWordGLES(kCombAdd, kCombSrcPrevious, kCombOperandColor, kCombSrcConstant, kCombOperandColor);
    // The first stage reads no constant, so its entry is only a filler. The second stage's 0.2 and
    // 0.4 are the 51 and 102 of the expected sum.
    SetStages({Stage(modulate, modulate), Stage(add, add)}, {texture, texture},
              {{0, 0, 0, 0}, {0.2f, 0.0f, 0.4f, 0.0f}});
    const Rgba vertex = {128, 255, 64, 255};
    Quad(-1, -1, 1, 1, 0, vertex);
    const int constant[3] = {51, 0, 102};
    ExpectImage(
        [&](int x, int y)
        {
            const Rgba t = texels[(y / 8) * 2 + x / 8];
            Rgba out;
            // For the first texel, red is 200 x 128 / 255 = 100, plus 51 = 151, and blue is 50 x
            // 64 / 255 = 13, plus 102 = 115. Mul rounds before the addition while the shader may
            // round only at the end, hence the tolerance of 1.
            for (int c = 0; c < 3; ++c)
                out[c] = std::min(255, Mul(t[c], vertex[c]) + constant[c]);
            out[3] = 255;
            return out;
        },
        1);
}

TEST_P(GfxDeviceGLESTest, SeparateAlphaWordAndScaledColourWord)
{
    const std::array<Rgba, 4> texels = {Rgba{60, 30, 90, 200}, Rgba{60, 30, 90, 200}, Rgba{60, 30, 90, 200},
                                        Rgba{60, 30, 90, 200}};
    const TextureID texture = MakeTexture(texels);
    // Colour: texture x previous, doubled; alpha: one minus the texture's alpha.
    const uint32_t color =
        MakeCombinerWordGLES(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, 2);
    const uint32_t alpha = MakeCombinerWordGLES(kCombReplace, kCombSrcTexture, kCombOperandOneMinusAlpha, 0, 0);
    SetStages({Stage(color, alpha)}, {texture}, {{0, 0, 0, 0}});
    const Rgba vertex = {255, 255, 255, 255};
    Quad(-1, -1, 1, 1, 0, vertex);
    // The vertex colour is white, so colour is just the texel doubled: 60, 30, 90 become 120, 60,
    // 180. Alpha is 255 - 200 = 55. All four texels are equal, so the position does not matter.
    ExpectImage([&](int, int) { return Rgba{120, 60, 180, 55}; }, 1);
}

TEST_P(GfxDeviceGLESTest, AlphaBlendingAndAdditiveBlendingMixWithTheTarget)
{
    Clear(0, 0, 255, 255);
    GfxBlendState alpha;
    // The alpha channel gets the same factors as the colour, so the target's alpha changes too and
    // has to be part of the expected image.
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    m_Device->SetBlendState(m_Device->CreateBlendState(alpha), 0.0f);
    Quad(-1, -1, 0, 1, 0, {255, 0, 0, 128});

    GfxBlendState additive;
    additive.srcBlend = additive.dstBlend = additive.srcBlendAlpha = additive.dstBlendAlpha = kBlendOne;
    m_Device->SetBlendState(m_Device->CreateBlendState(additive), 0.0f);
    // Drawn beside the first quad, not over it, so that both blends start from the cleared blue.
    // Its alpha of 0 adds nothing to the 255 already there.
    Quad(0, -1, 1, 1, 0, {100, 60, 0, 0});
    ExpectImage(
        [](int x, int)
        {
            if (x < 8)
                return Rgba{128, 0, 127, std::min(255, Mul(128, 128) + Mul(255, 127))};
            return Rgba{100, 60, 255, 255};
        },
        1);
}

TEST_P(GfxDeviceGLESTest, DepthTestKeepsTheNearerQuadAndAWriteMaskKeepsChannels)
{
    Clear(0, 0, 0, 255);
    GfxDepthState lessEqual;
    lessEqual.depthFunc = kFuncLEqual;
    lessEqual.depthWrite = 1;
    m_Device->SetDepthState(m_Device->CreateDepthState(lessEqual));
    // The window depths are 0.25 for this quad and 0.75 for the next. The edge at x = 0.5 is
    // column 12, so the far quad fails the test in columns 0 to 11 and shows in 12 to 15.
    Quad(-1, -1, 0.5f, 1, -0.5f, {0, 255, 0, 255}); // near
    Quad(-1, -1, 1, 1, 0.5f, {255, 0, 0, 255});     // far: only the right quarter shows
    GfxBlendState onlyBlue;
    // This value of the mask lets blue through and holds back red, green and alpha, as the
    // expected image shows.
    onlyBlue.renderTargetWriteMask = 2;
    m_Device->SetBlendState(m_Device->CreateBlendState(onlyBlue), 0.0f);
    GfxDepthState always;
    // The last quad lies behind both others at z = 0.9, so it needs a test that passes regardless
    // of depth. Only the colour mask then decides what it changes.
    always.depthFunc = kFuncAlways;
    always.depthWrite = 0;
    m_Device->SetDepthState(m_Device->CreateDepthState(always));
    Quad(-1, -1, 1, -0.5f, 0.9f, {255, 255, 255, 255}); // bottom quarter: blue channel only
    ExpectImage(
        [](int x, int y)
        {
            Rgba out = x < 12 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
            // y from -1 to -0.5 is rows 0 to 3. Only blue rises to 255 there; red, green and alpha
            // keep what the depth test left.
            if (y < 4)
                out[2] = 255;
            return out;
        });
}

TEST_P(GfxDeviceGLESTest, AlphaTestDiscardsThroughTheGeneratedFragmentProgram)
{
    Clear(0, 0, 0, 255);
    GfxBlendState greater;
    greater.alphaTest = kFuncGreater;
    // The second argument is the reference value of the alpha test. OpenGL ES 2.0 has no fixed
    // alpha test, so the comparison has to be part of the fragment program.
    m_Device->SetBlendState(m_Device->CreateBlendState(greater), 0.5f);
    Quad(-1, -1, 0, 1, 0, {255, 255, 255, 100}); // alpha 0.39: discarded
    Quad(0, -1, 1, 1, 0, {255, 255, 255, 200});  // kept
    // The kept quad stores its alpha of 200 unchanged, as no blending is set. 200 / 255 is 0.78,
    // above the reference of 0.5.
    ExpectImage([](int x, int) { return x < 8 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 200}; });
}

TEST_P(GfxDeviceGLESTest, ProgramsAreKeptPerKeyAndShadersSharedBetweenThem)
{
    Clear(0, 0, 0, 255);
    Quad(-1, -1, 1, 1, 0, {1, 2, 3, 255});
    Quad(-1, -1, 1, 1, 0, {1, 2, 3, 255});
    EXPECT_EQ(m_Device->CachedFixedFunctionProgramCount(), 1u);
    GfxBlendState less;
    // The quad's alpha is 1, so this test discards it entirely. That does no harm, since only the
    // cache counts are looked at.
    less.alphaTest = kFuncLess;
    m_Device->SetBlendState(m_Device->CreateBlendState(less), 0.5f);
    Quad(-1, -1, 1, 1, 0, {1, 2, 3, 255});
    // An alpha test alone: a new program and fragment shader, the vertex shader reused.
    EXPECT_EQ(m_Device->CachedFixedFunctionProgramCount(), 2u);
    EXPECT_EQ(m_Device->CachedVertexShaderCount(), 1u);
    EXPECT_EQ(m_Device->CachedFragmentShaderCount(), 2u);
}

TEST_P(GfxDeviceGLESTest, MessagesAndRefusals)
{
    LogCapture log;
    m_Device->ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
    m_Device->UploadTexture3D(TextureID(1), nullptr, 0, 1, 1, 1, kTexFormatRGBA32, 1, 0);
    // The 3.0 device uploads 3D textures.
    EXPECT_EQ(log.Contains("3D textures are not supported by OpenGLES!"), !IsDevice30());
    // A number of stages equal to the vertex attributes less three is already too many. The array
    // holds eight stages whatever this number is; with 16 attributes the call names 13 and counts
    // on being refused before the later ones are read.
    const int free = gGraphicsCaps.maxVertexAttribs - 3;
    std::vector<TexEnvCombiner> stages(8);
    EXPECT_FALSE(m_Device->CreateTextureCombiners(free, stages.data(), nullptr, false, false).IsValid());
}

TEST_P(GfxDeviceGLESTest, MaterialLightAndFogValuesFollowTheirRules)
{
    const float white[4] = {1, 1, 1, 0.5f};
    // Shininess ends up between 0 and 128: an input of 2 gives 128 and -1 gives 0. The ambient
    // colour's alpha is forced to 1, while the diffuse alpha of 0.5 is kept because it becomes the
    // alpha of a lit surface.
    m_Device->SetMaterial(white, white, white, white, 2.0f);
    EXPECT_EQ(m_Device->GetState().materialShininess, 128.0f);
    EXPECT_EQ(m_Device->GetState().materialAmbient[3], 1.0f);
    EXPECT_EQ(m_Device->GetState().materialDiffuse[3], 0.5f);
    m_Device->SetMaterial(white, white, white, white, -1.0f);
    EXPECT_EQ(m_Device->GetState().materialShininess, 0.0f);
    // The argument is the index of the first light to switch off, which is also the number left
    // on. A value past the limit is cut to the number of lights the device has.
    m_Device->DisableLights(9);
    EXPECT_EQ(m_Device->GetState().lightCount, gGraphicsCaps.maxLights);
}

TEST_P(GfxDeviceGLESTest, LitDrawWithoutLightsShowsEmissionPlusAmbient)
{
    Clear(0, 0, 0, 255);
    const float ambient[4] = {0.4f, 0.2f, 0.0f, 1.0f};
    const float diffuse[4] = {0, 0, 0, 1};
    const float emission[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float sceneAmbient[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    m_Device->SetFFLighting(true, false, 0);
    m_Device->SetMaterial(ambient, diffuse, diffuse, emission, 0.0f);
    m_Device->SetAmbient(sceneAmbient);
    m_Device->DisableLights(0);
    // The quad's vertex colour is black, so the colour that appears can only come from the
    // material and the scene's ambient light.
    Quad(-1, -1, 1, 1, 0, {0, 0, 0, 255});
    // 0.2 + 0.4 x 0.5 = 0.4; 0.2 + 0.2 = 0.4; 0.2; alpha from the diffuse colour.
    ExpectImage([](int, int) { return Rgba{102, 102, 51, 255}; }, 1);
}

TEST_P(GfxDeviceGLESTest, ReadbackImageWritesTheRectangleIntoTheImageAtItsPlaceAndClipsIt)
{
    Clear(0, 0, 0, 255);
    Quad(-1, -1, 0, 1, 0, {255, 0, 0, 255});
    Quad(0, -1, 1, 1, 0, {0, 255, 0, 255});
    // RGB24, 20 x 18, the 16 x 16 target at (2, 3); bytes outside stay as they were.
    const int width = 20, height = 18;
    // The fill byte differs from the 0 and 255 that the read writes, so any byte touched outside
    // the rectangle shows up.
    std::vector<uint8_t> pixels(width * height * 3, 0xAA);
    ImageReference image;
    image.format = kTexFormatRGB24;
    image.width = width;
    image.height = height;
    image.rowBytes = width * 3;
    image.pixels = pixels.data();
    // The first four numbers are the rectangle in the target, the last two its place in the image.
    // Rows 0 to 15 would land on image rows 3 to 18, but the image ends at row 17, so the target's
    // top row is cut off.
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, kGLESTargetSize, kGLESTargetSize, 2, 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Turns an image position back into a target position: image (5, 3) is target (3, 0),
            // which is red.
            const int tx = x - 2, ty = y - 3;
            const bool inside = tx >= 0 && ty >= 0 && tx < kGLESTargetSize && ty < kGLESTargetSize;
            const std::array<int, 3> want = !inside  ? std::array<int, 3>{0xAA, 0xAA, 0xAA}
                                            : tx < 8 ? std::array<int, 3>{255, 0, 0}
                                                     : std::array<int, 3>{0, 255, 0};
            const uint8_t* p = &pixels[(y * width + x) * 3];
            ASSERT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), want) << x << ", " << y;
        }
    // A rectangle reaching past the image is cut at its edge; an RGBA32 image of the rectangle's width is
    // read straight.
    std::vector<uint8_t> small(4 * 4 * 4, 0x55);
    ImageReference corner{kTexFormatRGBA32, 4, 4, 16, small.data()};
    // The 4 x 4 rectangle placed at (2, 2) of a 4 x 4 image keeps only its lower left 2 x 2
    // pixels. Image pixel (2, 2) starts at byte (2 x 4 + 2) x 4 = 40 and holds target pixel (6,
    // 0); byte 44 holds (7, 0). Both are red.
    ASSERT_TRUE(m_Device->ReadbackImage(corner, 6, 0, 4, 4, 2, 2));
    EXPECT_EQ(small[0], 0x55);
    EXPECT_EQ((std::array<int, 4>{small[40], small[41], small[42], small[43]}), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ((std::array<int, 4>{small[44], small[45], small[46], small[47]}), (Rgba{255, 0, 0, 255}));
    ImageReference direct{kTexFormatRGBA32, 4, 4, 16, small.data()};
    // At (0, 0) nothing is cut. Byte 8 is image pixel (2, 0), which is target pixel (8, 0), the
    // first green column.
    ASSERT_TRUE(m_Device->ReadbackImage(direct, 6, 0, 4, 4, 0, 0));
    EXPECT_EQ((std::array<int, 4>{small[8], small[9], small[10], small[11]}), (Rgba{0, 255, 0, 255}));
    // An image format the read can't write is answered with false, not with a partly filled image.
    ImageReference unsupported{2, 4, 4, 8, small.data()};
    EXPECT_FALSE(m_Device->ReadbackImage(unsupported, 0, 0, 4, 4, 0, 0));
}

TEST_P(GfxDeviceGLESTest, GrabCopiesTheTargetIntoARenderTexture)
{
    if (!gGraphicsCaps.hasRenderToTexture || !gGraphicsCaps.supportsRenderTextureFormat[0])
        GTEST_SKIP() << "no render textures of format 0 on this context";
    Clear(0, 0, 0, 255);
    Quad(-1, -1, 0, 1, 0, {255, 0, 0, 255});
    Quad(0, -1, 1, 1, 0, {0, 0, 255, 255});
    const TextureID texture = m_Device->CreateTextureID();
    m_Textures.push_back(texture);
    RenderSurfaceHandle surface = m_Device->CreateRenderColorSurface(texture, 8, 16, 1, 0, 2, 0, 0);
    ASSERT_TRUE(surface.IsValid());
    // An empty source handle stands for the current target. Columns 4 to 11 straddle the border at
    // 8, so the copy has four red columns followed by four blue ones, and a wrong offset would
    // move that border.
    m_Device->GrabIntoRenderTexture(RenderSurfaceHandle(), surface, 4, 0, 8, 16);
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // ReadbackImage reads the current target, so the texture's surface has to be made the target
    // before its pixels can be checked.
    m_Device->SetRenderTargets(1, &surface, RenderSurfaceHandle(), 0, 0);
    std::vector<uint8_t> pixels(8 * 16 * 4);
    ImageReference image{kTexFormatRGBA32, 8, 16, 32, pixels.data()};
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 8, 16, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* p = &pixels[(y * 8 + x) * 4];
            ASSERT_EQ((Rgba{p[0], p[1], p[2], p[3]}), x < 4 ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 0, 255, 255}))
                << x << ", " << y;
        }
    // The back buffer is made the target again before the surface is destroyed, so the device is
    // not left drawing into a surface that is gone.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, 0);
    m_Device->DestroyRenderSurface(surface);
    m_Textures.pop_back(); // the surface took its texture with it
}

// The default render-texture format follows the active colour surface: an RGB565 target answers 4, and back
// on the back buffer (RGBA8 here) the answer is 0 again. The ES 3.0 device answers from its own surfaces.
TEST_P(GfxDeviceGLESTest, TheDefaultRenderTextureFormatIsTheActiveColourSurfaces)
{
    if (IsDevice30())
        GTEST_SKIP() << "the ES 2.0 device's surfaces";
    if (!gGraphicsCaps.hasRenderToTexture || !gGraphicsCaps.supportsRenderTextureFormat[4])
        GTEST_SKIP() << "no render textures of format 4 on this context";
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), 0);
    const TextureID texture = m_Device->CreateTextureID();
    m_Textures.push_back(texture);
    RenderSurfaceHandle surface = m_Device->CreateRenderColorSurface(texture, 8, 8, 1, 0, 2, 4, 0);
    ASSERT_TRUE(surface.IsValid());
    m_Device->SetRenderTargets(1, &surface, RenderSurfaceHandle(), 0, 0);
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), 4);
    // The HDR default is format 2 where the context supports it, and otherwise the active
    // surface's own format, here 4.
    EXPECT_EQ(m_Device->GetDefaultHDRRTFormat(), gGraphicsCaps.supportsRenderTextureFormat[2] ? 2 : 4);
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, 0);
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), 0);
    m_Device->DestroyRenderSurface(surface);
    m_Textures.pop_back();
}

// The APPLE framebuffer-multisample entry points as an OpenGL ES 3.0 context gives their effect: multisampled
// storage, and the resolve of the read framebuffer into the draw framebuffer (a blit of the resolved size).
using BlitFunction = void(GL_APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
// The resolve entry point takes no arguments, so the blit function and the size have to reach it
// through these two variables. The test sets both before the device resolves anything.
BlitFunction gBlit = nullptr;
GLint gResolveSize = 0;
void GL_APIENTRY ResolveByBlit()
{
    // OpenGL ES 3.0 accepts a blit from a multisampled framebuffer only when source and
    // destination rectangles are the same, so both are the full size and nothing is scaled.
    gBlit(0, 0, gResolveSize, gResolveSize, 0, 0, gResolveSize, gResolveSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// A multisampled ES 2.0 render surface holds samples (4 of them) and is resolved wherever its pixels are wanted:
// read back (through a single-sample copy, gone afterwards), resolved into a texture surface, and grabbed (the
// whole target resolved straight into the surface, a part through a copy). Left half red, right half blue.
TEST_P(GfxDeviceGLESTest, MultisampledES2SurfacesAreResolvedForReadBacksResolvesAndGrabs)
{
    if (IsDevice30() || GetParam().context < 3)
        GTEST_SKIP() << "the ES 2.0 device, with the multisample entry points an ES 3.0 context gives";
    if (!gGraphicsCaps.hasRenderToTexture || !gGraphicsCaps.supportsRenderTextureFormat[0])
        GTEST_SKIP() << "no render textures of format 0 on this context";
    GLint maxSamples = 0;
    glGetIntegerv(0x8D57 /* GL_MAX_SAMPLES */, &maxSamples);
    if (maxSamples < 4)
        GTEST_SKIP() << "fewer than 4 samples";
    // The function table is shared by the whole process. The fixture restores the capabilities but
    // not this table, so the test keeps its own copy and puts it back at the end.
    const GLFunctionTable savedFunctions = gGLES20Functions;
    gBlit = reinterpret_cast<BlitFunction>(GetGLProcAddress("glBlitFramebuffer"));
    ASSERT_NE(gBlit, nullptr);
    gGLES20Functions.renderbufferStorageMultisample = reinterpret_cast<decltype(
        gGLES20Functions.renderbufferStorageMultisample)>(GetGLProcAddress("glRenderbufferStorageMultisample"));
    ASSERT_NE(gGLES20Functions.renderbufferStorageMultisample, nullptr);
    gGLES20Functions.resolveMultisampleFramebufferAPPLE = &ResolveByBlit;
    // The capabilities have to agree with the functions set above: multisampled storage with a
    // separate resolve step is switched on, and rendering multisampled straight into a texture is
    // ruled out, so that the device takes the first way.
    gGraphicsCaps.hasAppleMSAA = true;
    gGraphicsCaps.hasMultisampledRenderToTexture = false;
    gGraphicsCaps.maxSamples = 4;
    gResolveSize = 8;

    // An empty texture ID gives a surface that lives in a renderbuffer only. Its samples can't be
    // sampled or read directly, which is why each later use needs a resolve.
    RenderSurfaceHandle multi = m_Device->CreateRenderColorSurface(TextureID(), 8, 8, 4, 0, 2, 0, 0);
    ASSERT_TRUE(multi.IsValid());
    auto* record = static_cast<RenderSurfaceGLES20*>(multi.object);
    EXPECT_EQ(record->samples, 4);
    GLint samples = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, record->renderbuffer);
    // GL is asked as well as the device's record, so a record that says 4 over single-sampled
    // storage would be noticed.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, 0x8CAB /* GL_RENDERBUFFER_SAMPLES */, &samples);
    EXPECT_EQ(samples, 4) << "multisampled storage";
    m_Device->SetRenderTargets(1, &multi, RenderSurfaceHandle(), 0, 0);
    m_Device->SetViewport(0, 0, 8, 8);
    // Two scissored clears paint the halves without needing a program or a draw.
    m_Device->SetScissorRect(0, 0, 4, 8);
    Clear(255, 0, 0, 255);
    m_Device->SetScissorRect(4, 0, 4, 8);
    Clear(0, 0, 255, 255);
    m_Device->DisableScissor();
    const auto halves = [](int x, int) { return x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; };
    // Reads the current target and compares it with the expected image. The assertions inside
    // return from this lambda only, so a mismatch in one surface does not stop the checks of the
    // others.
    const auto expectRead = [&](int width, int height, const std::function<Rgba(int, int)>& expected, const char* what)
    {
        std::vector<uint8_t> pixels(size_t(width * height * 4));
        ImageReference image{kTexFormatRGBA32, width, height, width * 4, pixels.data()};
        ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, width, height, 0, 0)) << what;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* p = &pixels[size_t((y * width + x) * 4)];
                ASSERT_EQ((Rgba{p[0], p[1], p[2], p[3]}), expected(x, y)) << what << " at " << x << ", " << y;
            }
    };
    GLint before = 0;
    // The read goes through a temporary single-sample surface. The binding and the number of
    // cached framebuffers are noted first, to show afterwards that the copy has left neither a
    // changed binding nor a framebuffer behind.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    const size_t framebuffers = CachedFramebufferCountGLES20();
    expectRead(8, 8, halves, "the multisampled target read back");
    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before) << "the caller's framebuffer is bound again";
    EXPECT_EQ(CachedFramebufferCountGLES20(), framebuffers) << "the copy is gone";

    // Resolved into a texture surface; grabbed whole and in part.
    const auto textureSurface = [&](int width, int height)
    {
        const TextureID texture = m_Device->CreateTextureID();
        RenderSurfaceHandle surface = m_Device->CreateRenderColorSurface(texture, width, height, 1, 0, 2, 0, 0);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return nothing.
        // The texture is not added to m_Textures, since it goes when its surface is destroyed.
        EXPECT_TRUE(surface.IsValid());
        return surface;
    };
    RenderSurfaceHandle resolved = textureSurface(8, 8);
    RenderSurfaceHandle grabbedWhole = textureSurface(8, 8);
    RenderSurfaceHandle grabbedPart = textureSurface(4, 8);
    m_Device->ResolveColorSurface(multi, resolved);
    m_Device->GrabIntoRenderTexture(multi, grabbedWhole, 0, 0, 8, 8);
    // Columns 2 to 5 of the source hold two red and two blue, so the border in the 4-wide copy is
    // at x = 2.
    m_Device->GrabIntoRenderTexture(multi, grabbedPart, 2, 0, 4, 8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Each lambda has a type of its own, so the expectations are wrapped in std::function to give
    // the three tuples one common type.
    for (auto [surface, size, expected, what] :
         {std::tuple{resolved, 8, std::function<Rgba(int, int)>(halves), "resolved"},
          std::tuple{grabbedWhole, 8, std::function<Rgba(int, int)>(halves), "grabbed whole"},
          std::tuple{grabbedPart, 4,
                     std::function<Rgba(int, int)>([](int x, int) { return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; }),
                     "grabbed from x 2"}})
    {
        m_Device->SetRenderTargets(1, &surface, RenderSurfaceHandle(), 0, 0);
        m_Device->SetViewport(0, 0, size, 8);
        expectRead(size, 8, expected, what);
    }
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // The loop above leaves the last texture surface as the target, so the back buffer is selected
    // again before all four are destroyed.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    for (RenderSurfaceHandle surface : {multi, resolved, grabbedWhole, grabbedPart})
        m_Device->DestroyRenderSurface(surface);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gGLES20Functions = savedFunctions;
}

TEST_P(GfxDeviceGLESTest, ResolvingSurfacesWithoutStorageWarns)
{
    if (IsDevice30())
        GTEST_SKIP() << "the 2.0 surfaces' messages";
    LogCapture log;
    m_Device->ResolveColorSurface(RenderSurfaceHandle(), RenderSurfaceHandle());
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving NULL buffers."));
    // Both handles are valid here, but the source is a depth surface. That is a different refusal
    // from the empty handles above, with a message of its own.
    m_Device->ResolveColorSurface(m_Device->GetBackBufferDepthSurface(), m_Device->GetBackBufferColorSurface());
    EXPECT_TRUE(log.Contains("RenderTexture: Resolving non-color surfaces."));
}

TEST_P(GfxDeviceGLESTest, TheShellsSurfacesBecomeTheBackBufferAndAreClearedOnFirstUse)
{
    if (IsDevice30())
        GTEST_SKIP() << "the 2.0 shell surfaces (the 3.0 ones: GfxDeviceGLES30Test)";
    GLuint storage[2] = {0, 0};
    MakeShellRenderbuffers(storage, GL_RGB565, GL_DEPTH_COMPONENT16, kGLESTargetSize);
    // The records only describe renderbuffers that the test made, so the storage has to outlive
    // them and is deleted separately at the end.
    RenderSurfaceGLES20* color = CreateSystemColorSurfaceGLES20(nullptr, 0, storage[0], kGLESTargetSize, kGLESTargetSize, false, 1, true);
    RenderSurfaceGLES20* depth = CreateSystemDepthSurfaceGLES20(nullptr, 0, storage[1], kGLESTargetSize, kGLESTargetSize, false, 1, true);
    EXPECT_EQ(color->format, 4);
    EXPECT_EQ(depth->format, 1);
    // The frame is closed before the targets are swapped, so the next BeginFrame is the first to
    // work on the new back buffer and its clear belongs to that one.
    m_Device->EndFrame();
    glClearColor(1, 1, 1, 1);
    // The white also serves as a marker: the last read expects it unchanged, which shows that no
    // later clear of the device went to the old target.
    glClear(GL_COLOR_BUFFER_BIT); // the fixture's own target, which is no longer the back buffer
    SetBackBufferTargetsGLES20(*color, *depth);
    m_Device->BeginFrame();
    // Nothing is drawn between the start of the frame and presenting it, so the black found below
    // can only be the frame's own clear.
    m_Device->PresentFrame();
    EXPECT_EQ(GetBackBufferColorSurfaceGLES20()->format, 4);
    // The shell's storage got the frame-start clear; then a clear of the device reaches it too.
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    // The storage is read through a separate framebuffer with plain GL, so the device's idea of
    // what is bound has no part in the result.
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage[0]);
    // Starts with values none of the comparisons expects, so a read that fails and writes nothing
    // can't pass.
    uint8_t pixel[4] = {9, 9, 9, 9};
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}), (Rgba{0, 0, 0, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    m_Device->InvalidateState(); // GL bindings changed behind the device
    Clear(255, 0, 255, 255);
    glBindFramebuffer(GL_FRAMEBUFFER, reader);
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}), (Rgba{255, 0, 255, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((Rgba{pixel[0], pixel[1], pixel[2], pixel[3]}), (Rgba{255, 255, 255, 255}));
    glDeleteFramebuffers(1, &reader);
    for (RenderSurfaceGLES20* record : {color, depth})
    {
        // Each record also carries a texture ID, which is released before the record that holds
        // it.
        DeleteGLESTexture(record->textureID);
        DeleteGLESObject(record);
    }
    glDeleteRenderbuffers(2, storage);
}

TEST_P(GfxDeviceGLESTest, TheBackBufferFormatFollowsTheBoundColourBits)
{
    struct Case
    {
        GLenum storage;
        int32_t format;
    };
    // The four storages differ in bits per channel, and the function has only the bound
    // framebuffer to go by. The last case is RGBA8, which answers 0.
    for (const Case& c : {Case{GL_RGB565, 4}, Case{GL_RGBA4, 5}, Case{GL_RGB5_A1, 6}, Case{0x8058, 0}})
    {
        GLuint framebuffer = 0, renderbuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, c.storage, 4, 4);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        EXPECT_EQ(BackBufferColorFormatFromBoundBitsGLES20(), c.format) << std::hex << c.storage;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    }
    // Deleting a framebuffer that is bound sets the binding back to 0, so the fixture's own has to
    // be bound again after the loop.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

TEST_P(GfxDeviceGLESTest, AGlslProgramDrawsWithItsValuesAndTheBuiltInMatrices)
{
    // One string holds both stages, told apart by VERTEX and FRAGMENT. Only the first line differs
    // between the devices; the body is the same older GLSL, with attribute and gl_FragColor, for
    // both.
    const std::string source = std::string(IsDevice30() ? "!!GLES3\n" : "!!GLES\n") +
                               "#ifdef VERTEX\n"
                               "attribute vec4 _glesVertex;\n"
                               "uniform highp mat4 glstate_matrix_mvp;\n"
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                               "#endif\n"
                               "#ifdef FRAGMENT\n"
                               "uniform lowp vec4 _Tint;\n"
                               "void main() { gl_FragColor = _Tint; }\n"
                               "#endif\n";
    CreateGpuProgramOutput output;
    GpuProgram* program = m_Device->CreateGpuProgram(source, output);
    ASSERT_NE(program, nullptr);
    ASSERT_FALSE(program->m_NotSupported);
    ASSERT_TRUE(output.params);
    const GpuProgramParameterSet& params = *output.params;
    ASSERT_EQ(params.GetValueParams().size(), 1u) << "the tint; the matrix is a per-draw built-in";
    EXPECT_TRUE(params.GetBuiltinParams().mat[kShaderInstanceMatMVP].IsValid());
    // One vec4 of four floats makes 16 bytes. The buffer passed with the program must have this
    // layout, which is why the tint is copied in as raw bytes.
    ASSERT_EQ(params.GetValuesSize(), 16);
    const float tint[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    uint8_t buffer[16];
    std::memcpy(buffer, tint, 16);
    // The three arrays run in parallel, one slot per shader type. The single program contains both
    // stages but is handed over in slot 1 only, the slot IsShaderActive is asked about.
    GpuProgram* programs[6] = {nullptr, program, nullptr, nullptr, nullptr, nullptr};
    const GpuProgramParameterSet* sets[6] = {nullptr, &params, nullptr, nullptr, nullptr, nullptr};
    const uint8_t* buffers[6] = {nullptr, buffer, nullptr, nullptr, nullptr, nullptr};
    m_Device->SetShadersThreadable(nullptr, programs, sets, buffers);
    EXPECT_TRUE(m_Device->IsShaderActive(1));
    // The projection halves x: the quad from x = -2 to 0 covers the left half.
    const float halve[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_Device->SetProjectionMatrix(halve);
    Clear(0, 0, 0, 255);
    Quad(-2, -1, 0, 1, 0, {255, 255, 255, 255});
    ExpectImage([](int x, int) { return x < 8 ? Rgba{51, 102, 153, 255} : Rgba{0, 0, 0, 255}; }, 1);

    // A per-draw override of the tint reaches one draw only.
    MaterialPropertyBlock overrides;
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    overrides.AddVector(ShaderPropertyName::Init("_Tint"), green);
    overrides.AddVector(ShaderPropertyName::Init("_NotInTheProgram"), green);
    overrides.AddMatrix(ShaderPropertyName::Init("_Tint"), kIdentity); // another kind than the uniform
    // The properties wait for the next draw; the clear in between does not use them up. An unknown
    // name and a matrix under the vector's name must change nothing, so a pure green quad shows
    // that only the first entry took effect. After that draw the block is empty and the buffer's
    // tint returns.
    m_Device->SetMaterialProperties(overrides);
    Clear(0, 0, 0, 255);
    Quad(-2, -1, 0, 1, 0, {255, 255, 255, 255});
    ExpectImage([](int x, int) { return x < 8 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 255}; });
    EXPECT_TRUE(m_Device->GetMaterialProperties().empty());
    Quad(-2, -1, 0, 1, 0, {255, 255, 255, 255});
    ExpectImage([](int x, int) { return x < 8 ? Rgba{51, 102, 153, 255} : Rgba{0, 0, 0, 255}; }, 1);

    // The linear fog variant, built on request into the parameter set kept for that mode: fog from 0 to 1
    // in clip depth, the quad at depth 0.5, so half the fog colour.
    GpuProgramParameterSet fogParams;
    VertexChannelBindings channels;
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    ASSERT_EQ(glsl->GetFogVariant(1, fogParams, channels), 1);
    // The second request must find the variant already built and still return its mode.
    EXPECT_EQ(glsl->GetFogVariant(1, fogParams, channels), 1) << "built once";
    EXPECT_NE(glsl->GetGLProgram(1), glsl->GetGLProgram(0));
    GfxFogParams fog;
    fog.fogMode = 1;
    fog.color[0] = 1.0f;
    fog.color[3] = 1.0f;
    fog.start = 0.0f;
    fog.end = 1.0f;
    m_Device->EnableFog(fog);
    // The fog variant is a separate GL program with its own uniform locations, so its parameter
    // set must replace the plain one. The value buffer stays the same, since it still holds just
    // the tint.
    sets[1] = &fogParams;
    m_Device->SetShadersThreadable(nullptr, programs, sets, buffers);
    Clear(0, 0, 0, 255);
    Quad(-2, -1, 0, 1, 0.5f, {255, 255, 255, 255});
    // Half tint and half fog: red (0.2 + 1) / 2 = 0.6 is 153, green 0.4 / 2 = 0.2 is 51, blue 0.6
    // / 2 = 0.3 is 77. Alpha is not fogged.
    ExpectImage([](int x, int) { return x < 8 ? Rgba{153, 51, 77, 255} : Rgba{0, 0, 0, 255}; }, 2);
    m_Device->DisableFog();

    // All slots are emptied before the program is destroyed, so the device does not keep a deleted
    // program as its current one.
    m_Device->SetShadersThreadable(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_Device->IsShaderActive(1));
    m_Device->DestroyGpuProgram(program);
}

TEST_P(GfxDeviceGLESTest, ShaderParametersOfAFogModeAreTheFogVariantsAndDestroyingFreesTheSubProgram)
{
    const std::string source = std::string(IsDevice30() ? "!!GLES3\n" : "!!GLES\n") +
                               "#ifdef VERTEX\n"
                               "attribute vec4 _glesVertex;\n"
                               "void main() { gl_Position = _glesVertex; }\n"
                               "#endif\n"
                               "#ifdef FRAGMENT\n"
                               "uniform lowp vec4 _Tint;\n"
                               "void main() { gl_FragColor = _Tint; }\n"
                               "#endif\n";
    CreateGpuProgramOutput output;
    GpuProgram* program = m_Device->CreateGpuProgram(source, output);
    ASSERT_NE(program, nullptr);
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    // From here the sub-program is responsible for the program, so the test destroys only the
    // sub-program and does not call DestroyGpuProgram.
    auto* sub = new Velquin::SubProgram(program, output);
    // Each fog mode has a parameter set of its own, which stays empty until that mode's variant is
    // built.
    ASSERT_NE(&sub->GetParams(2), &sub->GetParams(0));
    EXPECT_TRUE(sub->GetParams(2).GetValueParams().empty());

    // Fog mode 2: the exponential variant is built into that mode's set; -1 (after an invalidation) and 0
    // build nothing.
    m_Device->CreateShaderParameters(sub, -1);
    m_Device->CreateShaderParameters(sub, 0);
    EXPECT_EQ(glsl->GetGLProgram(1), 0u);
    EXPECT_EQ(glsl->GetGLProgram(2), 0u);
    m_Device->CreateShaderParameters(sub, 2);
    EXPECT_NE(glsl->GetGLProgram(2), 0u);
    ASSERT_EQ(sub->GetParams(2).GetValueParams().size(), 1u);
    EXPECT_EQ(sub->GetParams(2).GetValueParams()[0].m_Name, ShaderPropertyName::Init("_Tint"));
    // Uniform locations belong to one linked GL program, so the set for mode 2 has to hold the
    // location from that variant and not from the plain program.
    EXPECT_EQ(sub->GetParams(2).GetValueParams()[0].m_Index, glGetUniformLocation(glsl->GetGLProgram(2), "_Tint"));
    EXPECT_EQ(glsl->GetGLProgram(1), 0u) << "only the mode asked for";
    // A null sub-program is accepted and ignored.
    m_Device->CreateShaderParameters(nullptr, 1);

    // The sub-program hands its program back to the device when it is destroyed (checked under the
    // address sanitizer).
    m_Device->DestroySubProgram(sub);
}

TEST_P(GfxDeviceGLESTest, ImmediateBatchesAreDrawnAtAPrimitiveBoundaryPastTwoThousandFortyThreeVertices)
{
    auto drawCalls = [this] { return m_Device->GetFrameStats().GetCounters().drawCalls; };
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    // The check runs when a vertex arrives, before it is added. 2043 is 681 whole triangles but
    // not yet past the limit, 2044 and 2045 leave a triangle unfinished, and 2046 is 682
    // triangles, so the batch is drawn when the 2047th vertex comes.
    for (int i = 0; i < 2046; ++i)
        m_Device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(drawCalls(), 0) << "2044 and 2045 collected vertices are no boundary";
    m_Device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(drawCalls(), 1) << "2046 collected: drawn before the next vertex";
    EXPECT_EQ(m_Device->GetFrameStats().GetCounters().vertices, 2046);
    // Ending the primitive draws what is left, here a single vertex, and that counts as a draw
    // call too.
    m_Device->ImmediateEnd();
    EXPECT_EQ(drawCalls(), 2);

    m_Device->ImmediateBegin(kPrimitiveQuads);
    // For quads the first boundary past 2043 is 2044 = 511 x 4, so the 2045th vertex sets off the
    // draw.
    for (int i = 0; i < 2044; ++i)
        m_Device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(drawCalls(), 2);
    m_Device->ImmediateVertex(0, 0, 0);
    EXPECT_EQ(drawCalls(), 3) << "511 quads at most in one batch";
    m_Device->ImmediateEnd();
}

TEST_P(GfxDeviceGLESTest, LightsAreClearedFromTheFirstDisabledOneAndLinearFogWithoutARangeHasNoTerms)
{
    GfxVertexLight light;
    light.type = kLightDirectional;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    for (int i = 0; i < 4; ++i)
        m_Device->SetLight(i, light);
    // Lights 0 and 1 stay. The later ones are overwritten instead of just being left out of the
    // count: their diffuse colour becomes black, and the position reads 1 in z.
    m_Device->DisableLights(2);
    const BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    EXPECT_EQ(m_Device->GetState().lightCount, 2);
    EXPECT_EQ(values.GetVector(kShaderVecLight0Diffuse + 1)[0], 1.0f);
    EXPECT_EQ(values.GetVector(kShaderVecLight0Diffuse + 2)[0], 0.0f);
    EXPECT_EQ(values.GetVector(kShaderVecLight0Position + 3)[2], 1.0f);

    GfxFogParams fog;
    fog.fogMode = 1;
    fog.start = fog.end = 5.0f;
    fog.density = 2.0f;
    m_Device->EnableFog(fog);
    // The fog terms are worked out when something is drawn, so a quad has to come between
    // EnableFog and the checks.
    Quad(-1, -1, 1, 1, 0, {0, 0, 0, 255});
    int index = -1;
    ASSERT_EQ(FindBuiltinShaderName("_glesFogParams", &index), kBuiltinNameVector);
    // Points into the device's own values, so after the second draw the same pointer shows the new
    // terms.
    const float* params = values.GetVector(index);
    EXPECT_FLOAT_EQ(params[0], 2.0f * 1.2011224f);
    EXPECT_FLOAT_EQ(params[1], 2.0f * 1.442695f);
    // Start and end are equal, and a range of 0 would mean dividing by zero, so both linear terms
    // are set to 0.
    EXPECT_EQ(params[2], 0.0f);
    EXPECT_EQ(params[3], 0.0f);
    fog.end = 9.0f;
    m_Device->EnableFog(fog);
    Quad(-1, -1, 1, 1, 0, {0, 0, 0, 255});
    // The terms are -1 / (end - start) and end / (end - start), with a range of 9 - 5 = 4. At
    // distance 5 they give -1.25 + 2.25 = 1, no fog, and at distance 9 they give 0, full fog.
    EXPECT_FLOAT_EQ(params[2], -0.25f);
    EXPECT_FLOAT_EQ(params[3], 9.0f / 4.0f);
}

TEST_P(GfxDeviceGLESTest, AfterReloadingDeviceResourcesProgramsAreMadeAgainAndDrawingGoesOn)
{
    Clear(0, 0, 0, 255);
    Quad(-1, -1, 1, 1, 0, {10, 200, 30, 255});
    ASSERT_EQ(m_Device->CachedFixedFunctionProgramCount(), 1u);
    m_Device->ReloadDeviceResources();
    // The reload only empties the caches. The next draw that needs a program builds it, which is
    // why the count is 0 here and 1 again after the second quad.
    EXPECT_EQ(m_Device->CachedFixedFunctionProgramCount(), 0u);
    EXPECT_EQ(m_Device->CachedVertexShaderCount(), 0u);
    m_Device->SetViewport(0, 0, kGLESTargetSize, kGLESTargetSize);
    Clear(0, 0, 0, 255);
    Quad(-1, -1, 0, 1, 0, {200, 10, 30, 255});
    EXPECT_EQ(m_Device->CachedFixedFunctionProgramCount(), 1u);
    ExpectImage([](int x, int) { return x < 8 ? Rgba{200, 10, 30, 255} : Rgba{0, 0, 0, 255}; });
}

// The 2.0 device runs on both context versions, the 3.0 device only on a 3.0 context.
INSTANTIATE_TEST_SUITE_P(Contexts, GfxDeviceGLESTest,
                         ::testing::Values(DeviceCase{2, 2}, DeviceCase{3, 2}, DeviceCase{3, 3}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info)
                         {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. A 2.0 device on a 3.0 context
                             // becomes OpenGLES3Device2.
                             return "OpenGLES" + std::to_string(info.param.context) + "Device" +
                                    std::to_string(info.param.device);
                         });
} // namespace
