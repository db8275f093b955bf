// OpenGL ES 2.0 render surfaces on a real context: storage of each kind, drawn to (cleared) and read back,
// deferred binding, the framebuffer cache and destroying a current target.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "tests/support/LogCapture.h"

namespace
{

// Checks render surfaces by what GL itself reports: the bound framebuffer, its attachments, its
// state and pixels read back. The fixture makes a context, fixes the caps and binds a small
// framebuffer that plays the window before the module starts. A test creates surfaces, names them
// as targets with SetRenderTargetsGLES20, which leaves GL's binding alone, and makes them current
// with ApplyRenderTargetsGLES20. Surfaces are destroyed before the module shuts down, and the
// context must stay current until then.
class RenderSurfaceGLES20Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        ASSERT_NE(m_Context, nullptr) << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        // Emptied before loading, so no pointer from an earlier test's context is left in the
        // global table.
        gGLES20Functions = GLFunctionTable();
        LoadGLExtensionEntryPoints(gGLES20Functions);
        LoadGLESExtensionEntryPoints(gGLES20Functions);
        gGL = &gGLES20Functions;
        gGraphicsCaps.hasRenderToTexture = true;
        // Only formats 0, 1 and 4 are switched on below, whatever the driver offers, so a request
        // for another one, such as 5, has to be refused.
        for (bool& flag : gGraphicsCaps.supportsRenderTextureFormat)
            flag = false;
        gGraphicsCaps.supportsRenderTextureFormat[0] = true;
        gGraphicsCaps.supportsRenderTextureFormat[1] = true;
        gGraphicsCaps.supportsRenderTextureFormat[4] = true;
        gGraphicsCaps.hasStencil = true;
        // A request for 8 samples is cut to this value in one of the tests.
        gGraphicsCaps.maxSamples = 4;
        gGraphicsCaps.rebindSurfacesAfterTargetChange = false;
        // The "window" framebuffer: bound when the module starts, so it is the back buffer's.
        glGenRenderbuffers(1, &m_WindowColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m_WindowColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
        glGenFramebuffers(1, &m_Window);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Window);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_WindowColor);
        // Comes last: the caps, the function table and the window framebuffer have to be in place
        // by now.
        InitRenderSurfacesGLES20();
    }

    // The GL clean-up is skipped if no context was made. Otherwise the module shuts down first,
    // while the context is current and the window framebuffer it uses still exists; the context
    // object itself goes with the fixture.
    void TearDown() override
    {
        if (m_Context != nullptr)
        {
            ShutdownRenderSurfacesGLES20();
            glDeleteFramebuffers(1, &m_Window);
            glDeleteRenderbuffers(1, &m_WindowColor);
            GlesContext::SetCurrent(nullptr);
        }
        gGraphicsCaps = m_SavedCaps;
    }

    // The test's clean-up: the back buffer becomes the target again (destroying the active target is a
    // refusal of its own, tested apart), then the surfaces go.
    static void DestroyAfterTheBackBuffer(std::initializer_list<RenderSurfaceGLES20*> surfaces)
    {
        // Starts from the module's own back buffer surfaces, colour and depth, so the setup is the
        // one it began with.
        RenderSurfaceGLES20* backColor = GetBackBufferColorSurfaceGLES20();
        SetRenderTargetsGLES20(1, &backColor, GetBackBufferDepthSurfaceGLES20(), 0, -1);
        // Without this the switch would only be noted, and the surfaces would still be attached to
        // the framebuffer bound in GL.
        ApplyRenderTargetsGLES20();
        for (RenderSurfaceGLES20* surface : surfaces)
            DestroyRenderSurfaceGLES20(surface);
    }

    // Asks GL, not the module, which is what lets the tests see that a requested target isn't
    // bound yet.
    static GLint Bound()
    {
        GLint name = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    // Clears colour and depth of the bound framebuffer and returns one pixel from inside an 8 by 8
    // surface. The target has to be applied beforehand. RGBA with unsigned bytes can be read from
    // any normalised colour buffer, whatever its own format.
    static std::array<uint8_t, 4> ClearAndRead(float r, float g, float b, float a)
    {
        glViewport(0, 0, 8, 8);
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        std::array<uint8_t, 4> pixel{};
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // The counter is static and runs on across tests, so no texture id comes twice in one process;
    // the first is 800001. Tests pass TextureID(0) instead when they want a surface without a
    // texture.
    static TextureID NewTexture()
    {
        static int64_t next = 800000;
        return TextureID(++next);
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GLuint m_Window = 0;
    GLuint m_WindowColor = 0;
};

TEST_F(RenderSurfaceGLES20Test, ColourSurfacesOfEachStorageAreDrawnToAndReadBack)
{
    struct Case
    {
        int32_t format;
        bool texture;
        std::array<uint8_t, 4> expected; // after a clear to (1, 0, 1, 0.5)
    };
    // Alpha 0.5 is stored as 128 in format 0 (0.5 times 255 is 127.5, rounded up). Format 4 reads
    // back 255, as GL returns alpha 1 for a buffer that keeps none.
    const Case cases[] = {
        {0, true, {255, 0, 255, 128}},
        {0, false, {255, 0, 255, 128}},
        {4, true, {255, 0, 255, 255}},
        {4, false, {255, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.format) + (c.texture ? " texture" : " renderbuffer"));
        const TextureID id = c.texture ? NewTexture() : TextureID(0);
        RenderSurfaceGLES20* color = CreateRenderColorSurfaceGLES20(id, 8, 8, 1, 2, c.format, 0);
        RenderSurfaceGLES20* depth = CreateRenderDepthSurfaceGLES20(TextureID(0), 8, 8, 1, 2, 0);
        ASSERT_NE(color, nullptr);
        ASSERT_NE(depth, nullptr);
        // A colour surface has a renderbuffer exactly when it was given no texture.
        EXPECT_EQ(color->renderbuffer != 0, !c.texture);
        EXPECT_NE(depth->renderbuffer, 0u);
        EXPECT_TRUE(depth->packedDepthStencil);
        ASSERT_TRUE(SetRenderTargetsGLES20(1, &color, depth, 0, -1));
        ApplyRenderTargetsGLES20();
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        // The clear covers the depth buffer too, so the depth attachment is exercised along with
        // the colour one.
        EXPECT_EQ(ClearAndRead(1, 0, 1, 0.5f), c.expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Created just before the destruction, so the count below takes in nothing logged earlier.
        LogCapture log;
        DestroyRenderSurfaceGLES20(color); // the active target: the back buffer takes over
        // By now the back buffer is the target, so this surface is no longer in use and adds no
        // second warning.
        DestroyRenderSurfaceGLES20(depth);
        EXPECT_EQ(log.Count("Destroying active render texture"), 1);
        EXPECT_EQ(Bound(), GLint(m_Window));
    }
}

// Follows two surfaces through request, apply and return, to show when GL changes and when a
// framebuffer is reused.
TEST_F(RenderSurfaceGLES20Test, TargetsReachGLOnlyWhenAppliedAndFramebuffersAreCachedPerSetup)
{
    RenderSurfaceGLES20* a = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    RenderSurfaceGLES20* b = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    ASSERT_TRUE(SetRenderTargetsGLES20(1, &a, nullptr, 0, -1));
    // The request alone leaves the window framebuffer bound.
    EXPECT_EQ(Bound(), GLint(m_Window));
    // The same request again returns false, although the first has not been applied yet: the
    // comparison is with the requested targets, not with the bound ones.
    EXPECT_FALSE(SetRenderTargetsGLES20(1, &a, nullptr, 0, -1));
    ApplyRenderTargetsGLES20();
    const GLint framebufferA = Bound();
    EXPECT_NE(framebufferA, GLint(m_Window));
    EXPECT_EQ(GetActiveRenderColorSurfaceGLES20(), a);

    SetRenderTargetsGLES20(1, &b, nullptr, 0, -1);
    ApplyRenderTargetsGLES20();
    EXPECT_NE(Bound(), framebufferA);
    SetRenderTargetsGLES20(1, &a, nullptr, 0, -1);
    ApplyRenderTargetsGLES20();
    // Going back to a finds its earlier framebuffer by name, not a new one.
    EXPECT_EQ(Bound(), framebufferA);
    EXPECT_EQ(CachedFramebufferCountGLES20(), 3u); // the back buffer's, a's and b's
    DestroyAfterTheBackBuffer({a, b});
    // Destroying a surface also drops the cached framebuffers that use it, which leaves the back
    // buffer's.
    EXPECT_EQ(CachedFramebufferCountGLES20(), 1u);
}

TEST_F(RenderSurfaceGLES20Test, UnsupportedRequestsGiveNoSurfaceAndDepthFormatColourHasNoStorage)
{
    // Format 5 is off in the caps set by the fixture.
    EXPECT_EQ(CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 5, 0), nullptr);
    // Without render to texture, colour and depth requests for a texture are both refused, even
    // with format 0 enabled.
    gGraphicsCaps.hasRenderToTexture = false;
    EXPECT_EQ(CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0), nullptr);
    EXPECT_EQ(CreateRenderDepthSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0), nullptr);
    gGraphicsCaps.hasRenderToTexture = true;

    // Format 1 gives a surface object with neither a texture nor a renderbuffer behind it; it can
    // still be set as a colour target.
    RenderSurfaceGLES20* depthFormat = CreateRenderColorSurfaceGLES20(TextureID(0), 8, 8, 8, 2, 1, 0);
    ASSERT_NE(depthFormat, nullptr);
    EXPECT_EQ(depthFormat->renderbuffer, 0u);
    EXPECT_EQ(depthFormat->samples, 4); // cut to the maximum
    SetRenderTargetsGLES20(1, &depthFormat, nullptr, 0, -1);
    ApplyRenderTargetsGLES20();
    // Starts at -1 because GL_NONE is 0: a query that failed to write would otherwise pass.
    GLint type = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_NONE);
    DestroyAfterTheBackBuffer({depthFormat});
}

// The face is the last argument of SetRenderTargetsGLES20; the 2D surfaces in the other tests pass
// -1 for it.
TEST_F(RenderSurfaceGLES20Test, CubeFacesOutsideTheSixAreClamped)
{
    // The fifth argument is 4 for a cube, where the 2D surfaces pass 2.
    RenderSurfaceGLES20* cube = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 4, 0, 0);
    ASSERT_NE(cube, nullptr);
    // Face -1 is raised to 0 (positive X), 9 is lowered to 5 (negative Z), and 2 is in range and
    // stays positive Y.
    for (auto [face, expected] : {std::pair<int, GLenum>{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X},
                                  {9, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z},
                                  {2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y}})
    {
        SetRenderTargetsGLES20(1, &cube, nullptr, 0, face);
        ApplyRenderTargetsGLES20();
        GLint attached = 0;
        // Read from the bound framebuffer, so it shows the face really attached. The cube is the
        // same in all three rounds, so a change of face alone must lead to a new attachment.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &attached);
        EXPECT_EQ(GLenum(attached), expected) << face;
    }
    DestroyAfterTheBackBuffer({cube});
}

TEST_F(RenderSurfaceGLES20Test, DepthTexturesCarryTheShadowComparison)
{
    const TextureID id = NewTexture();
    // Gives the id its GL texture name before the surface is created on it; the name is looked up
    // again below.
    EnsureGLESTextureName(id);
    RenderSurfaceGLES20* depth = CreateRenderDepthSurfaceGLES20(id, 8, 8, 1, 2, 0x08);
    ASSERT_NE(depth, nullptr);
    // The depth values live in the texture, so there is no renderbuffer.
    EXPECT_EQ(depth->renderbuffer, 0u);
    // The comparison mode is state of the texture object, so the texture has to be bound to query
    // it.
    glBindTexture(GL_TEXTURE_2D, GetGLESTextureName(id));
    GLint mode = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
    EXPECT_EQ(mode, GL_COMPARE_REF_TO_TEXTURE);
    // A colour surface of the same size joins in, to show that the depth texture also works as an
    // attachment next to it.
    RenderSurfaceGLES20* color = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    SetRenderTargetsGLES20(1, &color, depth, 0, -1);
    ApplyRenderTargetsGLES20();
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    DestroyAfterTheBackBuffer({color, depth});
}

// The surface named other is there to show that destroying one target leaves the cached
// framebuffers of the rest alone.
TEST_F(RenderSurfaceGLES20Test, DestroyingTheActiveTargetFallsBackToTheBackBufferOnce)
{
    RenderSurfaceGLES20* color = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    RenderSurfaceGLES20* other = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    // Applied once so that its framebuffer enters the cache: with the back buffer's and color's
    // that makes three.
    SetRenderTargetsGLES20(1, &other, nullptr, 0, -1);
    ApplyRenderTargetsGLES20();
    SetRenderTargetsGLES20(1, &color, nullptr, 0, -1);
    ApplyRenderTargetsGLES20();
    EXPECT_EQ(CachedFramebufferCountGLES20(), 3u);
    LogCapture log;
    DestroyRenderSurfaceGLES20(color);
    EXPECT_EQ(log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."), 1);
    // The switch has reached GL already, with no call to ApplyRenderTargetsGLES20 from here.
    EXPECT_EQ(Bound(), GLint(m_Window));
    EXPECT_EQ(GetActiveRenderColorSurfaceGLES20()->backBuffer, true);
    // Only the destroyed surface's framebuffer has left the cache; the back buffer's and other's
    // remain.
    EXPECT_EQ(CachedFramebufferCountGLES20(), 2u);
    // A surface that is no target goes quietly.
    log.Clear();
    DestroyRenderSurfaceGLES20(other);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(CachedFramebufferCountGLES20(), 1u);
}

// Viewport and scissor set between a request and its apply belong to the new target, so they must
// not hit the old one.
TEST_F(RenderSurfaceGLES20Test, ViewportsWaitForTheTargetsAndDiscardsHappenAtTheSwitch)
{
    RenderSurfaceGLES20* a = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    RenderSurfaceGLES20* b = CreateRenderColorSurfaceGLES20(NewTexture(), 8, 8, 1, 2, 0, 0);
    SetViewportGLES20(1, 2, 3, 4); // applied (the back buffer): at once
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Index 2 is the width, which differs between the two viewports used here (3, then 8).
    EXPECT_EQ(viewport[2], 3);
    SetRenderTargetsGLES20(1, &a, nullptr, 0, -1);
    SetViewportGLES20(0, 0, 8, 8); // not applied: kept for later
    SetScissorRectGLES20(2, 2, 4, 4);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Still the old width: the new viewport is held back until the targets are applied.
    EXPECT_EQ(viewport[2], 3);
    ApplyRenderTargetsGLES20();
    GLint scissor[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<GLint, 4>{0, 0, 8, 8}));
    EXPECT_EQ((std::array<GLint, 4>{scissor[0], scissor[1], scissor[2], scissor[3]}),
              (std::array<GLint, 4>{2, 2, 4, 4}));

    gGraphicsCaps.hasDiscardFramebuffer = true;
    DiscardContentsGLES20(b); // not a current target: nothing pending
    EXPECT_FALSE(b->discardPending);
    DiscardContentsGLES20(a);
    EXPECT_TRUE(a->discardPending);
    // No apply follows, yet the flag is gone: a discard acts on the framebuffer that is bound, so
    // it has to be carried out before a is replaced.
    SetRenderTargetsGLES20(1, &b, nullptr, 0, -1);
    EXPECT_FALSE(a->discardPending);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    DestroyAfterTheBackBuffer({a, b});
}

// Discarding a surface's contents marks it to be cleared on its next use where the device clears on first use,
// bound or not: a green target switched away from and discarded reads opaque black once applied again; where
// the device does not clear, it keeps its green.
TEST_F(RenderSurfaceGLES20Test, DiscardedContentsAreClearedOnTheNextUseWhereTheDeviceClears)
{
    for (const bool clears : {true, false})
    {
        gGraphicsCaps.clearsAtFrameStart = clears;
        // Turns real discards off, so the pending clear is the only effect left to observe.
        gGraphicsCaps.hasDiscardFramebuffer = false;
        RenderSurfaceGLES20* a = CreateRenderColorSurfaceGLES20(NewTexture(), 4, 4, 1, 2, 0, 0);
        RenderSurfaceGLES20* b = CreateRenderColorSurfaceGLES20(NewTexture(), 4, 4, 1, 2, 0, 0);
        SetRenderTargetsGLES20(1, &a, nullptr, 0, -1);
        ApplyRenderTargetsGLES20();
        // GL's clear colour stays green after this, so the black expected later also shows that
        // the pending clear brings its own colour.
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SetRenderTargetsGLES20(1, &b, nullptr, 0, -1);
        ApplyRenderTargetsGLES20();
        DiscardContentsGLES20(a); // not bound: no discard, but the clear flag
        EXPECT_FALSE(a->discardPending);
        // The mark is set even though a isn't bound, but just where the device clears.
        EXPECT_EQ(a->clearPending, clears);
        SetRenderTargetsGLES20(1, &a, nullptr, 0, -1);
        ApplyRenderTargetsGLES20();
        // The clear happens once: the mark is used up when the targets have been applied.
        EXPECT_FALSE(a->clearPending);
        uint8_t pixel[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
                  clears ? (std::array<int, 4>{0, 0, 0, 255}) : (std::array<int, 4>{0, 255, 0, 255}))
            << (clears ? "clearing device" : "no clear");
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Surfaces are made anew in each round, so no mark or content carries over to the next.
        DestroyAfterTheBackBuffer({a, b});
    }
}

} // namespace
