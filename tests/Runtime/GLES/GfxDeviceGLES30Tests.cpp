// What only the OpenGL ES 3.0 device does: several colour attachments with a depth surface, read back
// through the device and by sampling the depth texture; transform-feedback skinning compared with the CPU
// skinning kernels for every bone upload method; the shell's surfaces as the back buffer; and the refusals
// of the read-back operations.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/Frame.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GLES3VBO.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"
#include "Runtime/GLES/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexKernels.h"
#include "tests/support/GlesDrawTarget.h"
#include "tests/support/LogCapture.h"

namespace
{
using Rgba = std::array<int, 4>;
constexpr int kSize = 16;

class GfxDeviceGLES30Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(m_Target.CreateTarget(kSize));
        m_Device = static_cast<GfxDeviceGLES30*>(m_Target.StartDevice(kSize, 3));
        if (m_Device == nullptr)
        {
            m_Target.Destroy();
            GlesContext::SetCurrent(nullptr);
            m_Context.reset();
            GTEST_SKIP() << "the context is not OpenGL ES 3.0";
        }
    }

    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        if (m_Program != 0)
            glDeleteProgram(m_Program);
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    // A program of the test's own (GLSL ES 3.00), drawn over a rectangle at depth z with client arrays.
    static GLuint MakeProgram(const char* vertex, const char* fragment)
    {
        GLuint program = glCreateProgram();
        for (auto [type, text] :
             {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}})
        {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            EXPECT_TRUE(ok) << text;
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        return program;
    }

    void DrawRect(float x0, float y0, float x1, float y1, float z)
    {
        const float corners[12] = {x0, y0, z, x1, y0, z, x0, y1, z, x1, y1, z};
        UseProgramCachedGLES(m_Program);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
    }

    std::vector<Rgba> Read(int width, int height)
    {
        std::vector<uint8_t> bytes(size_t(width * height * 4));
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, width, height, bytes.data()));
        std::vector<Rgba> pixels(size_t(width * height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
        return pixels;
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
    GfxDeviceGLES30* m_Device = nullptr;
    GLuint m_Program = 0;
};

TEST_F(GfxDeviceGLES30Test, TwoColourAttachmentsAndADepthTextureAreDrawnAndReadBack)
{
    const TextureID textures[3] = {m_Device->CreateTextureID(), m_Device->CreateTextureID(),
                                   m_Device->CreateTextureID()};
    RenderSurfaceHandle a = m_Device->CreateRenderColorSurface(textures[0], kSize, kSize, 1, 0, 2, 0, 0);
    RenderSurfaceHandle c = m_Device->CreateRenderColorSurface(textures[1], kSize, kSize, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(textures[2], kSize, kSize, 1, 2, 2, 0);
    ASSERT_TRUE(a.IsValid() && c.IsValid() && depth.IsValid());
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(depth.object)->internalFormat, GLenum(GL_DEPTH24_STENCIL8));

    // Targets {A, none, C}: three draw buffers with the middle one off.
    RenderSurfaceHandle colors[3] = {a, RenderSurfaceHandle(), c};
    m_Device->SetRenderTargets(3, colors, depth, 0, -1);
    GLint drawBuffers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        glGetIntegerv(GL_DRAW_BUFFER0 + i, &drawBuffers[i]);
    EXPECT_EQ(drawBuffers[0], GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(drawBuffers[1], GL_NONE);
    EXPECT_EQ(drawBuffers[2], GL_COLOR_ATTACHMENT2);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(2).object, c.object);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(1).object, nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderDepthSurface().object, depth.object);

    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    GfxDepthState lessEqual;
    lessEqual.depthFunc = kFuncLEqual;
    lessEqual.depthWrite = 1;
    m_Device->SetDepthState(m_Device->CreateDepthState(lessEqual));
    m_Program = MakeProgram("#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n",
                            "#version 300 es\nprecision mediump float;\nuniform vec4 c0;\nuniform vec4 c2;\n"
                            "layout(location = 0) out vec4 o0;\nlayout(location = 2) out vec4 o2;\n"
                            "void main() { o0 = c0; o2 = c2; }\n");
    auto colours = [this](Rgba first, Rgba third)
    {
        UseProgramCachedGLES(m_Program);
        glUniform4f(glGetUniformLocation(m_Program, "c0"), first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f,
                    first[3] / 255.0f);
        glUniform4f(glGetUniformLocation(m_Program, "c2"), third[0] / 255.0f, third[1] / 255.0f, third[2] / 255.0f,
                    third[3] / 255.0f);
    };
    colours({255, 0, 0, 255}, {0, 255, 0, 255});
    DrawRect(-1, -1, 1, 1, 0.5f); // depth 0.75 everywhere
    colours({0, 0, 255, 255}, {255, 255, 255, 255});
    DrawRect(0, -1, 1, 1, -0.5f); // right half nearer: depth 0.25
    colours({255, 255, 0, 255}, {255, 255, 0, 255});
    DrawRect(-1, -1, 0, 1, 0.9f); // behind the left half: fails the test
    ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);

    auto expectHalves = [&](RenderSurfaceHandle surface, Rgba left, Rgba right)
    {
        m_Device->SetRenderTargets(1, &surface, RenderSurfaceHandle(), 0, -1);
        const std::vector<Rgba> pixels = Read(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(pixels[size_t(y * kSize + x)], x < kSize / 2 ? left : right) << x << ", " << y;
    };
    expectHalves(a, {255, 0, 0, 255}, {0, 0, 255, 255});
    expectHalves(c, {0, 255, 0, 255}, {255, 255, 255, 255});

    // The depth texture sampled into A: window depth = (z + 1) / 2.
    GfxDepthState off;
    off.depthFunc = kFuncDisabled;
    off.depthWrite = 0;
    m_Device->SetDepthState(m_Device->CreateDepthState(off));
    m_Device->SetRenderTargets(1, &a, RenderSurfaceHandle(), 0, -1);
    glDeleteProgram(m_Program);
    m_Program = MakeProgram("#version 300 es\nin vec3 p;\nout vec2 uv;\n"
                            "void main() { uv = p.xy * 0.5 + 0.5; gl_Position = vec4(p, 1.0); }\n",
                            "#version 300 es\nprecision highp float;\nuniform highp sampler2D d;\nin vec2 uv;\n"
                            "out vec4 o;\nvoid main() { float z = texture(d, uv).r; o = vec4(z, z, z, 1.0); }\n");
    UseProgramCachedGLES(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "d"), 0);
    m_Device->SetTexture(0, 0, 0, textures[2], 2, INFINITY);
    DrawRect(-1, -1, 1, 1, 0.0f);
    ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
    const std::vector<Rgba> pixels = Read(kSize, kSize);
    for (int x : {0, 3, 12, 15})
    {
        const int want = int(std::lround((x < kSize / 2 ? 0.75 : 0.25) * 255.0));
        EXPECT_NEAR(pixels[size_t(5 * kSize + x)][0], want, 1) << x;
    }

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    const size_t cached = m_Device->GetRenderSurfaces().CachedFramebufferCount();
    m_Device->DestroyRenderSurface(c);
    EXPECT_EQ(m_Device->GetRenderSurfaces().CachedFramebufferCount(), cached - 2)
        << "the framebuffers {A, -, C} with the depth and {C}";
    m_Device->DestroyRenderSurface(a);
    m_Device->DestroyRenderSurface(depth);
    EXPECT_FALSE(a.IsValid());
}

// A clear of depth and stencil that already hold the clear values is left out; one after a draw that wrote
// depth or stencil still clears them: later draws tested against them see the cleared values, not the
// writes.
TEST_F(GfxDeviceGLES30Test, DepthAndStencilClearsAreLeftOutOnlyWhileNothingWroteThem)
{
    const TextureID textures[2] = {m_Device->CreateTextureID(), m_Device->CreateTextureID()};
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(textures[0], kSize, kSize, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(textures[1], kSize, kSize, 1, 2, 2, 0);
    ASSERT_TRUE(color.IsValid() && depth.IsValid());
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Program = MakeProgram("#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n",
                            "#version 300 es\nprecision mediump float;\nuniform vec4 c;\nout vec4 o;\n"
                            "void main() { o = c; }\n");
    auto paint = [this](Rgba rgba, float x0, float x1, float z)
    {
        UseProgramCachedGLES(m_Program);
        glUniform4f(glGetUniformLocation(m_Program, "c"), rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f,
                    rgba[3] / 255.0f);
        DrawRect(x0, -1, x1, 1, z);
        ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
    };
    auto expectHalves = [&](Rgba left, Rgba right, const char* when)
    {
        const std::vector<Rgba> pixels = Read(kSize, kSize);
        for (int y = 0; y < kSize; y += 5)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(pixels[size_t(y * kSize + x)], x < kSize / 2 ? left : right) << when << ": " << x << ", " << y;
    };
    GfxDepthState testOnly;
    testOnly.depthFunc = kFuncLEqual;
    testOnly.depthWrite = 0;
    GfxDepthState testAndWrite = testOnly;
    testAndWrite.depthWrite = 1;
    const float black[4] = {0, 0, 0, 1};
    const Rgba red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};

    // Cleared, then drawn without writes and cleared again (left out): a far draw passes everywhere.
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    m_Device->SetDepthState(m_Device->CreateDepthState(testOnly));
    paint(red, -1, 1, 0.0f);
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    m_Device->SetDepthState(m_Device->CreateDepthState(testOnly));
    paint(green, -1, 1, 0.99f);
    expectHalves(green, green, "untouched depth");

    // The left half written near; the clear after it must reach the depth again.
    m_Device->SetDepthState(m_Device->CreateDepthState(testAndWrite));
    paint(red, -1, 0, -0.5f);
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    m_Device->SetDepthState(m_Device->CreateDepthState(testOnly));
    paint(blue, -1, 1, 0.5f);
    expectHalves(blue, blue, "after a depth write");

    // The right half's stencil set to 1; the clear after it must reset it to 0.
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    GfxStencilState mark;
    mark.stencilEnable = 1;
    mark.front.func = mark.back.func = kFuncAlways;
    mark.front.passOp = mark.back.passOp = kStencilOpReplace;
    m_Device->SetStencilState(m_Device->CreateStencilState(mark), 1);
    paint(red, 0, 1, 0.0f);
    GfxStencilState off;
    m_Device->SetStencilState(m_Device->CreateStencilState(off), 0);
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    GfxStencilState zeroOnly;
    zeroOnly.stencilEnable = 1;
    zeroOnly.writeMask = 0;
    zeroOnly.front.func = zeroOnly.back.func = kFuncEqual;
    m_Device->SetStencilState(m_Device->CreateStencilState(zeroOnly), 0);
    paint(white, -1, 1, 0.0f);
    expectHalves(white, white, "after a stencil write");
    m_Device->SetStencilState(m_Device->CreateStencilState(off), 0);

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

// A depth test that could reject nothing is left off (no depth reads for the rasteriser), and on wherever it
// could: less-or-equal without writes against depth that holds only a clear to the far value passes every
// fragment, as does always; after a write, against another clear value, with less, or on another depth surface
// the test is on and rejects what lies behind. The pixels are those of the test done.
TEST_F(GfxDeviceGLES30Test, DepthTestsThatCannotRejectAreLeftOff)
{
    const TextureID textures[3] = {m_Device->CreateTextureID(), m_Device->CreateTextureID(),
                                   m_Device->CreateTextureID()};
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(textures[0], kSize, kSize, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(textures[1], kSize, kSize, 1, 2, 2, 0);
    RenderSurfaceHandle other = m_Device->CreateRenderDepthSurface(textures[2], kSize, kSize, 1, 2, 2, 0);
    ASSERT_TRUE(color.IsValid() && depth.IsValid() && other.IsValid());
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Program = MakeProgram("#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n",
                            "#version 300 es\nprecision mediump float;\nuniform vec4 c;\nout vec4 o;\n"
                            "void main() { o = c; }\n");
    auto paint = [this](Rgba rgba, float x0, float x1, float z)
    {
        m_Device->BeforeDrawCall(true);
        UseProgramCachedGLES(m_Program);
        glUniform4f(glGetUniformLocation(m_Program, "c"), rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f,
                    rgba[3] / 255.0f);
        DrawRect(x0, -1, x1, 1, z);
        ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
    };
    auto expectHalves = [&](Rgba left, Rgba right, const char* when)
    {
        const std::vector<Rgba> pixels = Read(kSize, kSize);
        for (int y = 0; y < kSize; y += 5)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(pixels[size_t(y * kSize + x)], x < kSize / 2 ? left : right) << when << ": " << x << ", " << y;
    };
    auto state = [this](int32_t func, int32_t write)
    {
        GfxDepthState desc;
        desc.depthFunc = func;
        desc.depthWrite = write;
        m_Device->SetDepthState(m_Device->CreateDepthState(desc));
    };
    const float black[4] = {0, 0, 0, 1};
    const Rgba red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};

    // Only the far clear value in the depth: less-or-equal and always without writes are left off and pass.
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    state(kFuncLEqual, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "less-or-equal against the far clear value";
    paint(green, -1, 1, 0.99f);
    expectHalves(green, green, "far clear value");
    state(kFuncLess, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "less: a fragment at the far value fails";
    // The same depth seen on another surface: tested there.
    state(kFuncLEqual, 0);
    m_Device->SetRenderTargets(1, &color, other, 0, -1);
    m_Device->BeforeDrawCall(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "another depth surface, not cleared";
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Device->BeforeDrawCall(true);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "back on the cleared surface";

    // The left half written near: the test is on again and rejects what lies behind it.
    state(kFuncLEqual, 1);
    paint(red, -1, 0, -0.5f);
    state(kFuncLEqual, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "after a depth write";
    paint(blue, -1, 1, 0.5f);
    expectHalves(red, blue, "after a depth write");
    state(kFuncAlways, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "always, without writes";
    paint(white, -1, 1, 0.9f);
    expectHalves(white, white, "always");

    // Cleared to a nearer value: the test stays and a draw behind it fails.
    m_Device->Clear(kGfxClearAll, black, 0.5f, 0);
    state(kFuncLEqual, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "cleared to 0.5";
    paint(green, -1, 0, 0.9f);  // window depth 0.95: behind
    paint(blue, 0, 1, -0.9f);   // window depth 0.05: in front
    expectHalves({0, 0, 0, 255}, blue, "cleared to 0.5");

    // Disabled stays off through it all.
    state(kFuncDisabled, 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    // The same for the stencil test: one that always passes and keeps the stencil (the UI shaders' default)
    // is left off and leaves the stencil 0; one that can reject is on and sees that 0.
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    GfxStencilState keeps;
    keeps.stencilEnable = 1;
    m_Device->SetStencilState(m_Device->CreateStencilState(keeps), 3);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << "always passing, keeping";
    paint(red, 0, 1, 0.0f);
    GfxStencilState zeroOnly;
    zeroOnly.stencilEnable = 1;
    zeroOnly.writeMask = 0;
    zeroOnly.front.func = zeroOnly.back.func = kFuncEqual;
    m_Device->SetStencilState(m_Device->CreateStencilState(zeroOnly), 0);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST)) << "equal to 0";
    paint(white, -1, 1, 0.0f);
    expectHalves(white, white, "after a stencil test that keeps");
    GfxStencilState replaces = keeps;
    replaces.front.passOp = kStencilOpReplace;
    m_Device->SetStencilState(m_Device->CreateStencilState(replaces), 1);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST)) << "a face that replaces";
    GfxStencilState off;
    m_Device->SetStencilState(m_Device->CreateStencilState(off), 0);

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
    m_Device->DestroyRenderSurface(other);
}

// A whole clear of a depth renderbuffer's depth and stencil waits for the first draw that tests them: until
// then the renderbuffer keeps what it held (a frame of sprites and UI fills neither), draws whose test could
// reject nothing pass as over the cleared values, and the first draw with a test sees those values. A
// clear of part of the surface lands the waiting one first.
TEST_F(GfxDeviceGLES30Test, WholeDepthAndStencilClearsOfARenderbufferWaitForTheFirstDrawThatTestsThem)
{
    RenderSurfaceHandle color =
        m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), kSize, kSize, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(TextureID(), kSize, kSize, 1, 2, 2, 0);
    ASSERT_TRUE(color.IsValid() && depth.IsValid());
    ASSERT_EQ(static_cast<RenderSurfaceGLES30*>(static_cast<RenderSurfaceBase*>(depth.object))->kind,
              int32_t(kSurfaceRenderbuffer));
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Program = MakeProgram("#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n",
                            "#version 300 es\nprecision mediump float;\nuniform vec4 c;\nout vec4 o;\n"
                            "void main() { o = c; }\n");
    auto colour = [this](Rgba rgba)
    {
        UseProgramCachedGLES(m_Program);
        glUniform4f(glGetUniformLocation(m_Program, "c"), rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f,
                    rgba[3] / 255.0f);
    };
    // Through the device: the depth and stencil tests as its states have them.
    auto paint = [&](Rgba rgba, float x0, float x1, float z)
    {
        m_Device->BeforeDrawCall(true);
        colour(rgba);
        DrawRect(x0, -1, x1, 1, z);
        ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
    };
    auto expectHalves = [&](Rgba left, Rgba right, const char* when)
    {
        const std::vector<Rgba> pixels = Read(kSize, kSize);
        for (int y = 0; y < kSize; y += 5)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(pixels[size_t(y * kSize + x)], x < kSize / 2 ? left : right) << when << ": " << x << ", " << y;
    };
    auto depthState = [this](int32_t func, int32_t write)
    {
        GfxDepthState desc;
        desc.depthFunc = func;
        desc.depthWrite = write;
        m_Device->SetDepthState(m_Device->CreateDepthState(desc));
    };
    const float black[4] = {0, 0, 0, 1};
    const Rgba red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};

    // The left half written near (window depth 0.25) over a clear that landed for that draw.
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    depthState(kFuncLEqual, 1);
    paint(red, -1, 0, -0.5f);
    depthState(kFuncDisabled, 0);

    // Cleared again: while the clear waits the renderbuffer is off the framebuffer (with no depth or stencil
    // attached, a tiling rasteriser can drop what an opaque draw covers), and it still holds the near half, as
    // a test done outside the device, on a framebuffer of the same two surfaces, shows.
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    auto attachedDepth = []
    {
        GLint type = -1;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        return type;
    };
    EXPECT_EQ(attachedDepth(), GL_NONE) << "the depth while its clear waits";
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        GLint colorName = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &colorName);
        const auto* storage = static_cast<RenderBufferGLES30*>(static_cast<RenderSurfaceBase*>(depth.object));
        GLuint probe = 0;
        glGenFramebuffers(1, &probe);
        glBindFramebuffer(GL_FRAMEBUFFER, probe);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(colorName), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, storage->renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
        colour(green);
        DrawRect(-1, -1, 1, 1, 0.0f);
        glDisable(GL_DEPTH_TEST);
        ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        glDeleteFramebuffers(1, &probe);
    }
    expectHalves(red, green, "the clear waits");

    // Less-or-equal without writes could reject nothing over the cleared far depth: it draws everywhere and
    // the clear still waits.
    depthState(kFuncLEqual, 0);
    paint(blue, -1, 1, 0.5f);
    expectHalves(blue, blue, "less-or-equal over the waiting clear");
    // Less tests: the clear lands first, so the near half is gone and the draw passes everywhere.
    depthState(kFuncLess, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    paint(white, -1, 1, 0.5f);
    expectHalves(white, white, "the first test after the clear");
    EXPECT_EQ(attachedDepth(), GL_RENDERBUFFER) << "the depth once a draw tests it";
    EXPECT_FALSE(glGetError()) << "the masks are put back";
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE) << "the state's depth mask after the clear landed";

    // The stencil: the right half set to 1, cleared (waiting), then a test for 0 sees the clear everywhere.
    depthState(kFuncDisabled, 0);
    GfxStencilState mark;
    mark.stencilEnable = 1;
    mark.front.func = mark.back.func = kFuncAlways;
    mark.front.passOp = mark.back.passOp = kStencilOpReplace;
    m_Device->SetStencilState(m_Device->CreateStencilState(mark), 1);
    paint(red, 0, 1, 0.0f);
    GfxStencilState off;
    m_Device->SetStencilState(m_Device->CreateStencilState(off), 0);
    m_Device->Clear(kGfxClearStencil, black, 1.0f, 0);
    GfxStencilState zeroOnly;
    zeroOnly.stencilEnable = 1;
    zeroOnly.writeMask = 0;
    zeroOnly.front.func = zeroOnly.back.func = kFuncEqual;
    m_Device->SetStencilState(m_Device->CreateStencilState(zeroOnly), 0);
    paint(green, -1, 1, 0.0f);
    expectHalves(green, green, "a stencil test after the stencil's clear");
    GLint stencilMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    EXPECT_EQ(stencilMask, 0) << "the state's stencil mask after the clear landed";
    m_Device->SetStencilState(m_Device->CreateStencilState(off), 0);

    // A state that writes depth, set before the clear: the draw that lands the clear writes the left half
    // near, and a later draw without writes behind it is tested (not taken for one over the far clear).
    depthState(kFuncLEqual, 1);
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    paint(red, -1, 0, -0.5f);
    depthState(kFuncLEqual, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "after the writing draw the clear landed for";
    paint(blue, -1, 1, 0.5f);
    expectHalves(red, blue, "a write state set before the clear");
    depthState(kFuncDisabled, 0);

    // A whole clear to the far depth waits; a clear of the left half to the near plane must come after it.
    m_Device->Clear(kGfxClearDepth, black, 1.0f, 0);
    m_Device->SetScissorRect(0, 0, kSize / 2, kSize);
    m_Device->Clear(kGfxClearDepth, black, 0.0f, 0);
    m_Device->DisableScissor();
    depthState(kFuncLess, 0);
    paint(blue, -1, 1, 0.5f);
    expectHalves(red, blue, "a part cleared after a whole clear");
    depthState(kFuncDisabled, 0);

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(GfxDeviceGLES30Test, DestroyingASurfaceOfTheCurrentTargetRebindsTheBackBuffer)
{
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    RenderSurfaceHandle surface = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 4, 4, 1, 0, 2, 0, 0);
    m_Device->SetRenderTargets(1, &surface, RenderSurfaceHandle(), 0, -1);
    m_Device->DestroyRenderSurface(surface);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0).object, m_Device->GetBackBufferColorSurface().object);
    m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
    const std::vector<Rgba> pixels = Read(kSize, kSize);
    EXPECT_EQ(pixels[0], (Rgba{51, 102, 153, 255})) << "the clear reached the back buffer";
}

TEST_F(GfxDeviceGLES30Test, ReadBackRefusesFormatsItCannotConvert)
{
    if (!gGraphicsCaps.supportsRenderTextureFormat[2] || !gGraphicsCaps.supportsRenderTextureFormat[19])
        GTEST_SKIP() << "no half-float or integer render textures";
    LogCapture log;
    RenderSurfaceHandle half = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 4, 4, 1, 0, 2, 2, 0);
    m_Device->SetRenderTargets(1, &half, RenderSurfaceHandle(), 0, -1);
    uint8_t pixels[64];
    EXPECT_FALSE(m_Device->CaptureScreenshot(0, 0, 4, 4, pixels));
    EXPECT_TRUE(log.Contains("Active FBO is not compatible with screenshots"));

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    RenderSurfaceHandle integer =
        m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 4, 4, 1, 0, 2, 19, 0);
    m_Device->GrabIntoRenderTexture(RenderSurfaceHandle(), integer, 0, 0, 4, 4);
    EXPECT_TRUE(log.Contains(
        "GrabIntoRenderTexture(): Conversion between integer and non-integer RenderSurfaces is not supported"));
    m_Device->DestroyRenderSurface(half);
    m_Device->DestroyRenderSurface(integer);
}

TEST_F(GfxDeviceGLES30Test, TheShellsSurfacesBecomeTheBackBufferAndTheFrameStartClearsThem)
{
    GLuint storage[2] = {0, 0};
    MakeShellRenderbuffers(storage, GL_RGB565, GL_DEPTH24_STENCIL8, 8);
    RenderSurfacesGLES30& surfaces = m_Device->GetRenderSurfaces();
    RenderSurfaceGLES30* color = surfaces.CreateSystemColorSurface(nullptr, 0, storage[0], 8, 8, false, 1, true);
    RenderSurfaceGLES30* depth = surfaces.CreateSystemDepthSurface(nullptr, 0, storage[1], 8, 8, false, 1, true);
    EXPECT_EQ(color->internalFormat, GLenum(GL_RGB565));
    EXPECT_EQ(depth->internalFormat, GLenum(GL_DEPTH24_STENCIL8)) << "16-bit requests get the packed format too";
    m_Device->EndFrame();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT); // the fixture's target, no longer the back buffer after this
    surfaces.SetBackBufferTargets(color, depth);
    EXPECT_EQ(m_Device->GetBackBufferColorSurface().object, surfaces.GetBackBufferColor());
    EXPECT_EQ(surfaces.GetBackBufferColor()->width, 8) << "the back buffer takes the shell surface's size";
    m_Device->BeginFrame();
    auto shellPixel = [&]
    {
        GLuint reader = 0;
        glGenFramebuffers(1, &reader);
        glBindFramebuffer(GL_FRAMEBUFFER, reader);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage[0]);
        uint8_t p[4] = {9, 9, 9, 9};
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        glDeleteFramebuffers(1, &reader);
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(shellPixel(), (Rgba{0, 0, 0, 255}));
    m_Device->InvalidateState();
    m_Device->BeginFrame(); // binds the back buffer again after the reads above
    const float magenta[4] = {1, 0, 1, 1};
    m_Device->Clear(kGfxClearAll, magenta, 1.0f, 0);
    EXPECT_EQ(shellPixel(), (Rgba{255, 0, 255, 255}));
    surfaces.DestroySystemSurface(color);
    surfaces.DestroySystemSurface(depth);
    EXPECT_TRUE(glIsRenderbuffer(storage[0]) && glIsRenderbuffer(storage[1])) << "the shell's renderbuffers stay the shell's";
    glDeleteRenderbuffers(2, storage);
}

// A camera's whole clear of the shell's back buffer (its framebuffer and renderbuffers the shell's, as the
// player draws) lets the depth and stencil wait, off the framebuffer, for the first draw that tests them: a
// frame of sprites draws with no depth attached, and a later depth test still sees the cleared far depth, not
// what an earlier frame wrote.
TEST_F(GfxDeviceGLES30Test, ACameraClearsDepthWaitsOffTheShellsBackBufferForTheFirstDepthTest)
{
    GLuint storage[2] = {0, 0};
    MakeShellRenderbuffers(storage, GL_RGBA8, GL_DEPTH24_STENCIL8, kSize);
    RenderSurfacesGLES30& surfaces = m_Device->GetRenderSurfaces();
    RenderSurfaceGLES30* color = surfaces.CreateSystemColorSurface(nullptr, 0, storage[0], kSize, kSize, true, 1, true);
    RenderSurfaceGLES30* depth = surfaces.CreateSystemDepthSurface(nullptr, 0, storage[1], kSize, kSize, true, 1, true);
    m_Device->EndFrame();
    surfaces.SetBackBufferTargets(color, depth);
    m_Program = MakeProgram("#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n",
                            "#version 300 es\nprecision mediump float;\nuniform vec4 c;\nout vec4 o;\n"
                            "void main() { o = c; }\n");
    auto paint = [&](Rgba rgba, int32_t func, int32_t write, float z)
    {
        GfxDepthState desc;
        desc.depthFunc = func;
        desc.depthWrite = write;
        m_Device->SetDepthState(m_Device->CreateDepthState(desc));
        m_Device->SetStencilState(m_Device->CreateStencilState(GfxStencilState()), 0);
        m_Device->BeforeDrawCall(true);
        UseProgramCachedGLES(m_Program);
        glUniform4f(glGetUniformLocation(m_Program, "c"), rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f,
                    rgba[3] / 255.0f);
        DrawRect(-1, -1, 1, 1, z);
        ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
    };
    auto attachedDepth = []
    {
        GLint type = -1;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        return type;
    };
    const Rgba red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
    const float black[4] = {0, 0, 0, 1};
    // A frame that writes the whole depth near (window depth 0.05).
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    paint(red, kFuncLEqual, 1, -0.9f);
    EXPECT_EQ(attachedDepth(), GL_RENDERBUFFER);
    m_Device->EndFrame();
    // The next frame's camera clears all of it; its first draw tests nothing.
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    EXPECT_EQ(attachedDepth(), GL_NONE) << "the depth while its clear waits";
    EXPECT_EQ(Read(1, 1)[0], (Rgba{0, 0, 0, 255})) << "the colour is cleared at once";
    paint(green, kFuncDisabled, 0, 0.0f);
    EXPECT_EQ(attachedDepth(), GL_NONE) << "a frame that has tested no depth yet";
    EXPECT_EQ(Read(1, 1)[0], green);
    // A framebuffer something outside the device bound keeps its depth through a clear that waits.
    {
        GLint current = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
        GLuint other[2] = {0, 0};
        MakeShellRenderbuffers(other, GL_RGBA8, GL_DEPTH24_STENCIL8, kSize);
        GLuint foreign = 0;
        glGenFramebuffers(1, &foreign);
        glBindFramebuffer(GL_FRAMEBUFFER, foreign);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, other[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, other[1]);
        paint(red, kFuncLess, 0, 0.5f); // attaches the current framebuffer's depth, binding it for the call
        EXPECT_EQ(attachedDepth(), GL_RENDERBUFFER) << "the foreign framebuffer, still bound";
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        EXPECT_EQ(attachedDepth(), GL_RENDERBUFFER) << "a foreign framebuffer's depth is not taken off";
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(current));
        EXPECT_EQ(attachedDepth(), GL_RENDERBUFFER) << "the current one was attached by the draw";
        glDeleteFramebuffers(1, &foreign);
        glDeleteRenderbuffers(2, other);
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        EXPECT_EQ(attachedDepth(), GL_NONE) << "bound again, its clear waits detached";
        paint(green, kFuncDisabled, 0, 0.0f);
    }
    // A draw behind the last frame's depth passes: the frame's clear to the far depth landed first.
    paint(red, kFuncLess, 0, 0.5f);
    EXPECT_EQ(attachedDepth(), GL_RENDERBUFFER) << "once a draw tests depth";
    EXPECT_EQ(Read(1, 1)[0], red);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    paint(green, kFuncDisabled, 0, 0.0f);
    m_Device->EndFrame();
    m_Device->InvalidateState();
    surfaces.DestroySystemSurface(color);
    surfaces.DestroySystemSurface(depth);
    glDeleteRenderbuffers(2, storage);
}

// A present whose read-back waits (deferred presents) is read when the device begins the next frame, before
// that frame can draw over the pixels: the presented frame keeps its own, wherever the frame is begun.
TEST_F(GfxDeviceGLES30Test, BeginningAFrameReadsAWaitingPresentFirst)
{
    HostResetPresentedFrames();
    // The waiting present's read: the back buffer's lower left pixel as it is when read.
    auto readBack = [](void*, const HostFrameTarget& into)
    {
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, into.pixels);
        return glGetError() == GL_NO_ERROR;
    };
    m_Device->BeginFrame();
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    m_Device->Clear(kGfxClearAll, red, 1.0f, 0);
    m_Device->EndFrame();
    HostDeferPresentedFrame(kSize, kSize, readBack, nullptr);
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearAll, blue, 1.0f, 0);
    const HostFrame& presented = HostLastPresentedFrame();
    ASSERT_EQ(presented.pixels.size(), size_t(kSize * kSize * 4));
    EXPECT_EQ((Rgba{presented.pixels[0], presented.pixels[1], presented.pixels[2], presented.pixels[3]}),
              (Rgba{255, 0, 0, 255}))
        << "the presented frame, not the one drawn after it";
    EXPECT_EQ(Read(1, 1)[0], (Rgba{0, 0, 255, 255})) << "the next frame draws as before";
    m_Device->EndFrame();
    HostResetPresentedFrames();
}

// ---- Skinning ----

// Four vertices with normals, two bones: bone 0 moves up by 2, bone 1 turns 90 degrees about z and moves
// along x by 1.
struct SkinVertex
{
    float position[3];
    float normal[3];
};

std::array<float, 32> TwoBonePoses()
{
    std::array<float, 32> poses{};
    const float up[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1};
    const float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    std::copy(up, up + 16, poses.begin());
    std::copy(turn, turn + 16, poses.begin() + 16);
    return poses;
}

class GfxDeviceGLES30Skinning : public GfxDeviceGLES30Test, public ::testing::WithParamInterface<int>
{
};

TEST_P(GfxDeviceGLES30Skinning, TwoBoneMeshMatchesTheCpuKernel)
{
    // The limits that make each bone upload method the device's choice.
    const int method = GetParam();
    if (method == kTFMethodUniformBuffer || method == kTFMethodTexture)
    {
        gGraphicsCaps.maxVertexUniformComponents = 40; // no room for uniform bones
        gGraphicsCaps.allowUniformBufferSkinning = method == kTFMethodUniformBuffer;
        gGraphicsCaps.maxUniformBlockSize = std::max(gGraphicsCaps.maxUniformBlockSize, 16384);
    }
    if (!gGraphicsCaps.hasTransformFeedbackSkinning)
        GTEST_SKIP() << "no transform-feedback skinning";
    const std::vector<SkinVertex> vertices = {
        {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0.5f}, {0, 0, 1}}, {{2, -1, 1}, {0.6f, 0.8f, 0}}};
    const std::vector<BoneInfluence2> influences = {
        {{1.0f, 0.0f}, {0, 1}}, {{0.0f, 1.0f}, {0, 1}}, {{0.5f, 0.5f}, {0, 1}}, {{0.25f, 0.75f}, {1, 0}}};
    const int n = int(vertices.size());

    GLES3VBO* destination = static_cast<GLES3VBO*>(m_Device->CreateVBO());
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    data.streams[0].channelMask = kVertexChannelMaskVertex | kVertexChannelMaskNormal;
    data.streams[0].stride = sizeof(SkinVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.bufferSize = int32_t(sizeof(SkinVertex) * vertices.size());
    data.vertexCount = n;
    destination->UploadVertexData(data);

    GPUSkinningInfo* info = m_Device->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    info->SetVertexCount(n);
    info->SetChannelMask(kVertexChannelMaskVertex | kVertexChannelMaskNormal);
    info->SetStride(sizeof(SkinVertex));
    info->SetDestination(destination);
    info->SetBonesPerVertex(2);
    const std::array<float, 32> poses = TwoBonePoses();
    m_Device->UpdateSkinSourceData(info, vertices.data(), reinterpret_cast<const BoneInfluence*>(influences.data()),
                                   true);
    m_Device->UpdateSkinBonePoses(info, 2, poses.data());
    auto* tf = static_cast<TransformFeedbackSkinningInfo*>(info);
    ASSERT_NE(tf->GetMethod(), nullptr);
    EXPECT_EQ(tf->GetMethod()->GetKind(), method);
    EXPECT_EQ(tf->GetAlignedBoneCount(), 8);
    ASSERT_NE(tf->GetProgram(), nullptr);

    // Queued twice before the last call: skinned once.
    m_Device->SkinOnGPU(info, false);
    m_Device->SkinOnGPU(info, false);
    EXPECT_EQ(PendingSkinningPassCountGLES30(), 1);
    m_Device->SkinOnGPU(info, true);
    EXPECT_EQ(PendingSkinningPassCountGLES30(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The CPU kernel over the same data.
    Matrix4x4f bones[2];
    std::memcpy(bones[0].GetPtr(), poses.data(), 64);
    std::memcpy(bones[1].GetPtr(), poses.data() + 16, 64);
    std::vector<SkinVertex> expected(vertices.size());
    SkinVerticesKernel kernel = SelectSkinVerticesKernel(2, true, false);
    ASSERT_NE(kernel, nullptr);
    kernel(bones, vertices.data(), vertices.data() + n, influences.data(), expected.data());
    // By hand for the first two: bone 0 lifts (0,0,0) to (0,2,0); bone 1 turns (1,0,0) to (0,1,0) and moves it
    // to (1,1,0), its normal (0,1,0) to (-1,0,0).
    EXPECT_NEAR(expected[0].position[1], 2.0f, 1e-6f);
    EXPECT_NEAR(expected[1].position[0], 1.0f, 1e-6f);
    EXPECT_NEAR(expected[1].normal[0], -1.0f, 1e-6f);

    DataBufferGLES30* written = destination->GetStreamBuffer(0);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetKind(), kDataBufferTransformFeedback);
    glBindBuffer(GL_ARRAY_BUFFER, written->GetBuffer());
    const auto* gpu = static_cast<const SkinVertex*>(
        glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof(SkinVertex) * vertices.size()), GL_MAP_READ_BIT));
    ASSERT_NE(gpu, nullptr);
    for (int v = 0; v < n; ++v)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(gpu[v].position[c], expected[size_t(v)].position[c], 1e-4f) << v << "." << c;
            // The GPU normalises the blended normal; the kernel blends as stored.
            float length = 0;
            for (int k = 0; k < 3; ++k)
                length += expected[size_t(v)].normal[k] * expected[size_t(v)].normal[k];
            EXPECT_NEAR(gpu[v].normal[c], expected[size_t(v)].normal[c] / std::sqrt(length), 1e-4f) << v << "." << c;
        }
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    m_Device->DeleteGPUSkinningInfo(info);
    m_Device->DeleteVBO(destination);
}

std::string MethodName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const kNames[3] = {"Uniforms", "UniformBuffer", "Texture"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Methods, GfxDeviceGLES30Skinning,
                         ::testing::Values(kTFMethodUniform, kTFMethodUniformBuffer, kTFMethodTexture), MethodName);

TEST_F(GfxDeviceGLES30Test, BoneCountsAreAlignedToEightAndChooseTheirMethodByTheLimits)
{
    gGraphicsCaps.maxVertexUniformComponents = 1024; // (1024 / 4 - 10) / 3 = 82 bones in uniforms
    gGraphicsCaps.allowUniformBufferSkinning = true;
    gGraphicsCaps.maxUniformBlockSize = 16384; // 341 bones of 48 bytes
    struct Case
    {
        int bones, aligned, method;
    };
    for (const Case& c : {Case{9, 16, kTFMethodUniform}, Case{80, 80, kTFMethodUniform},
                          Case{81, 88, kTFMethodUniformBuffer}, Case{345, 352, kTFMethodTexture}})
    {
        GPUSkinningInfo* info = m_Device->CreateGPUSkinningInfo();
        ASSERT_NE(info, nullptr);
        info->SetBonesPerVertex(1);
        info->SetChannelMask(kVertexChannelMaskVertex);
        info->SetStride(12);
        std::vector<float> poses(size_t(c.bones) * 16, 0.0f);
        m_Device->UpdateSkinBonePoses(info, c.bones, poses.data());
        auto* tf = static_cast<TransformFeedbackSkinningInfo*>(info);
        EXPECT_EQ(tf->GetAlignedBoneCount(), c.aligned) << c.bones;
        ASSERT_NE(tf->GetMethod(), nullptr);
        EXPECT_EQ(tf->GetMethod()->GetKind(), c.method) << c.bones;
        m_Device->DeleteGPUSkinningInfo(info);
    }
    // One bone per vertex, positions only: an integer index and no weights, only out_pos fed back.
    const std::string text = GenerateSkinningVertexShaderGLES30(kVertexChannelMaskVertex, 1, kTFMethodUniform, 16);
    EXPECT_NE(text.find("in int in_boneIndices;"), std::string::npos);
    EXPECT_EQ(text.find("in_boneWeights"), std::string::npos);
    EXPECT_EQ(text.find("out_normal"), std::string::npos);
    EXPECT_NE(text.find("uniform vec4 bones[max_bone_count*3];"), std::string::npos);
}

TEST_F(GfxDeviceGLES30Test, WithoutTheCapabilityThereIsNoGpuSkinning)
{
    gGraphicsCaps.hasTransformFeedbackSkinning = false;
    EXPECT_EQ(m_Device->CreateGPUSkinningInfo(), nullptr);
}
} // namespace
