// OpenGL ES 3.0 render surfaces on a real 3.0 context: the format tables, each storage kind drawn to
// (cleared) and read back, framebuffers cached per set-up with their draw buffers, discard by
// invalidation, resolve by blitting, destroying a current target and the shell's framebuffer.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "tests/support/LogCapture.h"

namespace
{
// Gives each test a current OpenGL ES 3 context, a freshly loaded function table, caps that match
// the context, a recording device and a new RenderSurfacesGLES30. SetUp changes global state
// (gGraphicsCaps, gGL and the current device); TearDown puts the caps back and takes the device
// away. The tests set targets through m_Surfaces and then check them with plain GL calls, so the
// helpers take no surface: they act on whichever framebuffer the last call left bound.
class RenderSurfaceGLES30Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first exit from SetUp. GoogleTest runs TearDown after a skip or a
        // failed assertion too, and TearDown writes this copy back whenever a context was made.
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        if (std::strstr(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "OpenGL ES 3") == nullptr)
            GTEST_SKIP() << "the context is not OpenGL ES 3";
        // Emptied before loading, so that no entry point loaded for an earlier test's context
        // survives. The extension test checks for a null framebufferTexture2DMultisample and would
        // be misled by a leftover pointer.
        gGLES30Functions = GLFunctionTable();
        LoadGLExtensionEntryPoints(gGLES30Functions);
        LoadGLESExtensionEntryPoints(gGLES30Functions);
        gGL = &gGLES30Functions;
        GLint samples = 0;
        // The sample limit comes from the context, as surfaces clamp their sample count to
        // gGraphicsCaps.maxSamples and a larger count would be refused by GL.
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
        gGraphicsCaps.maxSamples = samples;
        // Off by default, so a multisampled colour surface gets a renderbuffer of its own even
        // when it is given a texture. The extension test at the end turns it on again where the
        // context offers it.
        gGraphicsCaps.hasMultisampledRenderToTexture = false;
        SetGfxDevice(&m_Device);
        m_Surfaces = std::make_unique<RenderSurfacesGLES30>();
    }
    void TearDown() override
    {
        // Without a context SetUp stopped before it changed any global state, so there is nothing
        // to undo.
        if (m_Context == nullptr)
            return;
        // The surfaces go first, while the context is still current and the device still
        // registered; GL calls made after the context is released would have nothing to act on.
        // The device pointer must be cleared as well, because m_Device ends with the fixture.
        m_Surfaces.reset();
        SetGfxDevice(nullptr);
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    // Alpha is cleared to 1, so the expected texels of the callers end in 255 where the target
    // stores alpha or has none. The colour goes to the draw buffers of the bound framebuffer.
    static std::array<int, 4> ClearAndRead(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return Read();
    }
    static std::array<int, 4> Read()
    {
        uint8_t pixel[4] = {0, 0, 0, 0};
        // Reads the one pixel at (1, 1), which lies inside the 4 x 4 and 8 x 4 targets used here.
        // The bound framebuffer must be readable as normalized bytes: GL refuses this call on a
        // multisampled renderbuffer, an integer target or an incomplete framebuffer, and the pixel
        // then stays (0, 0, 0, 0).
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    static GLint Bound()
    {
        GLint name = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    RecordingGfxDevice m_Device;
    std::unique_ptr<RenderSurfacesGLES30> m_Surfaces;
};

// A plain TEST without the fixture: the two table functions are called with no context made.
TEST(RenderSurfaceFormatsGLES30, InternalFormatsAndTheirPairs)
{
    EXPECT_EQ(RenderTextureInternalFormatGLES30(0, false), GLenum(GL_RGBA8));
    EXPECT_EQ(RenderTextureInternalFormatGLES30(0, true), GLenum(GL_SRGB8_ALPHA8));
    // Zero means that the format has no colour internal format, whereas 25 two lines of code later
    // still yields GL_RGBA8. Callers can't take every number outside the listed ones to give zero.
    EXPECT_EQ(RenderTextureInternalFormatGLES30(1, false), 0u);
    EXPECT_EQ(RenderTextureInternalFormatGLES30(9, false), GLenum(GL_R11F_G11F_B10F));
    EXPECT_EQ(RenderTextureInternalFormatGLES30(19, false), GLenum(GL_R32I));
    EXPECT_EQ(RenderTextureInternalFormatGLES30(25, false), GLenum(GL_RGBA8));
    uint32_t format = 1, type = 1;
    FormatAndTypeForInternalGLES30(GL_RGB565, format, type);
    EXPECT_EQ(format, GLenum(GL_RGB));
    EXPECT_EQ(type, GLenum(GL_UNSIGNED_SHORT_5_6_5));
    FormatAndTypeForInternalGLES30(GL_DEPTH24_STENCIL8, format, type);
    EXPECT_EQ(type, GLenum(GL_UNSIGNED_INT_24_8));
    // The type still holds GL_UNSIGNED_INT_24_8 from the call before, so reading zero afterwards
    // shows that an unknown internal format overwrites the outputs instead of leaving them alone.
    FormatAndTypeForInternalGLES30(0x1234, format, type);
    EXPECT_EQ(format, 0u);
    EXPECT_EQ(type, 0u);
}

TEST_F(RenderSurfaceGLES30Test, TextureAndRenderbufferTargetsAreDrawnToAndFramebuffersCachedPerSetup)
{
    const TextureID texture = m_Device.CreateTextureID();
    // A real texture id gives a surface that draws into that texture; the empty TextureID() of the
    // next call gives one stored in a renderbuffer.
    RenderSurfaceGLES30* textured = m_Surfaces->CreateColorSurface(texture, 4, 4, 1, 2, 0, 0);
    RenderSurfaceGLES30* stored = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 4, 0);
    RenderSurfaceGLES30* depth = m_Surfaces->CreateDepthSurface(TextureID(), 4, 4, 1, 2, 1, 0);
    ASSERT_NE(textured, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(textured->kind, kSurface2DTexture);
    EXPECT_EQ(stored->kind, kSurfaceRenderbuffer);
    EXPECT_EQ(depth->internalFormat, GLenum(GL_DEPTH24_STENCIL8)) << "16-bit without the shadow flag";
    // The result tells whether the target changed: true for a switch, false when the same set-up
    // is already current, as the repeated call further down shows.
    EXPECT_TRUE(m_Surfaces->SetRenderTargets(1, &textured, depth, -1));
    EXPECT_EQ(ClearAndRead(1, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_TRUE(m_Surfaces->SetRenderTargets(1, &stored, nullptr, -1));
    EXPECT_EQ(ClearAndRead(0, 1, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_FALSE(m_Surfaces->SetRenderTargets(1, &stored, nullptr, -1)) << "already current";
    // Going back to the first set-up must find its framebuffer in the cache. Four calls have then
    // used two set-ups (textured with depth, stored alone), hence the count of 2.
    EXPECT_TRUE(m_Surfaces->SetRenderTargets(1, &textured, depth, -1));
    EXPECT_EQ(Read(), (std::array<int, 4>{255, 0, 0, 255})) << "the first target kept its contents";
    EXPECT_EQ(m_Surfaces->CachedFramebufferCount(), 2u);
    EXPECT_EQ(m_Surfaces->GetActiveColorSurface(0), textured);
    EXPECT_EQ(m_Surfaces->GetActiveDepthSurface(), depth);

    // Destroying a surface of the current target goes back to the back buffer and drops its framebuffers.
    m_Surfaces->DestroySurface(textured);
    // The framebuffer that used the destroyed texture is gone and the one of the stored surface
    // remains. Keeping the former would leave a cache entry pointing at a deleted surface.
    EXPECT_EQ(m_Surfaces->CachedFramebufferCount(), 1u);
    EXPECT_EQ(Bound(), 0);
    // The GL texture belongs to the surface once the surface is made over it, so its id maps to
    // name 0 afterwards and the test has no texture left to delete.
    EXPECT_EQ(GetGLESTextureName(texture), 0u) << "the 2D texture went with its surface";
    m_Surfaces->DestroySurface(stored);
    m_Surfaces->DestroySurface(depth);
    EXPECT_EQ(m_Surfaces->CachedFramebufferCount(), 0u);
}

TEST_F(RenderSurfaceGLES30Test, DrawBuffersFollowTheColoursAndMissingOnesAreNone)
{
    RenderSurfaceGLES30* a = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 0, 0);
    RenderSurfaceGLES30* c = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 0, 0);
    // The gap in the middle is the point of the test. OpenGL ES 3.0 allows entry i of
    // glDrawBuffers to be only GL_COLOR_ATTACHMENTi or GL_NONE, so the third colour can't move
    // down to attachment 1; it stays at 2 and entry 1 becomes GL_NONE.
    RenderSurfaceGLES30* colors[3] = {a, nullptr, c};
    m_Surfaces->SetRenderTargets(3, colors, nullptr, -1);
    GLint buffers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        glGetIntegerv(GL_DRAW_BUFFER0 + i, &buffers[i]);
    EXPECT_EQ(buffers[0], GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(buffers[1], GL_NONE);
    EXPECT_EQ(buffers[2], GL_COLOR_ATTACHMENT2);
    m_Surfaces->DestroySurface(a);
    m_Surfaces->DestroySurface(c);
}

TEST_F(RenderSurfaceGLES30Test, SamplesAndDummiesAndTheIncompleteFramebufferMessage)
{
    const TextureID texture = m_Device.CreateTextureID();
    RenderSurfaceGLES30* multi = m_Surfaces->CreateColorSurface(texture, 4, 4, 4, 2, 0, 0);
    EXPECT_EQ(multi->kind, kSurfaceRenderbuffer) << "4 samples without resolve on store";
    // A request above the limit is lowered rather than refused: with a limit of 4 or more the
    // surface has 4 samples.
    EXPECT_EQ(multi->samples, std::min(4, gGraphicsCaps.maxSamples));
    // A request for 0 samples is raised to 1, so code that reads the field can count on at least
    // one.
    RenderSurfaceGLES30* single = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 0, 2, 0, 0);
    EXPECT_EQ(single->samples, 1);
    EXPECT_EQ(m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 3, 0, 0), nullptr) << "no 3D storage";
    // A dummy is a surface record without storage. The colour one comes from the flag value 0x40,
    // the depth one below from depth format 0.
    RenderSurfaceGLES30* dummy = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 0, 0x40);
    EXPECT_EQ(dummy->kind, kSurfaceDummy);
    RenderSurfaceGLES30* noDepth = m_Surfaces->CreateDepthSurface(TextureID(), 4, 4, 1, 2, 0, 0);
    EXPECT_EQ(noDepth->kind, kSurfaceDummy);
    {
        LogCapture log;
        // Two dummies attach nothing, and a framebuffer without any image is incomplete in OpenGL
        // ES 3.0. The failure is reported in the log; the test expects no null or exception. The
        // inner block ends the capture before the surfaces are destroyed.
        m_Surfaces->SetRenderTargets(1, &dummy, noDepth, -1);
        EXPECT_TRUE(log.Contains("Framebuffer is not complete: INCOMPLETE_MISSING_ATTACHMENT"));
    }
    for (RenderSurfaceGLES30* s : {multi, single, dummy, noDepth})
        m_Surfaces->DestroySurface(s);
    DeleteGLESTexture(texture);
}

TEST_F(RenderSurfaceGLES30Test, DiscardInvalidatesABoundSurfaceAtOnceAndMarksAnotherForItsNextBind)
{
    RenderSurfaceGLES30* a = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 0, 0);
    RenderSurfaceGLES30* b = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 0, 0);
    m_Surfaces->SetRenderTargets(1, &a, nullptr, -1);
    // The surface is part of the bound framebuffer, so it can be invalidated on the spot and bit 0
    // of its flags, the mark for a pending discard, stays clear.
    m_Surfaces->DiscardContents(a);
    EXPECT_EQ(a->surfaceFlags & 1u, 0u);
    // GL invalidates attachments of a bound framebuffer, and this surface is in none. The request
    // is therefore kept as bit 0 and carried out by the SetRenderTargets call that binds the
    // surface, which clears the bit again.
    m_Surfaces->DiscardContents(b);
    EXPECT_EQ(b->surfaceFlags & 1u, 1u);
    m_Surfaces->SetRenderTargets(1, &b, nullptr, -1);
    EXPECT_EQ(b->surfaceFlags & 1u, 0u) << "invalidated when bound";
    // One check at the end covers both ways of invalidating, as GL keeps an error flag until it is
    // queried.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_Surfaces->DestroySurface(a);
    m_Surfaces->DestroySurface(b);
}

TEST_F(RenderSurfaceGLES30Test, AMultisampledTargetIsResolvedIntoATextureByBlitting)
{
    if (gGraphicsCaps.maxSamples < 4)
        GTEST_SKIP() << "no 4-sample renderbuffers";
    const TextureID texture = m_Device.CreateTextureID();
    RenderSurfaceGLES30* multi = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 4, 2, 0, 0);
    // Same size and format as the multisampled surface, which matters: OpenGL ES 3.0 refuses to
    // blit from a multisampled framebuffer if the rectangles or the formats differ.
    RenderSurfaceGLES30* resolved = m_Surfaces->CreateColorSurface(texture, 4, 4, 1, 2, 0, 0);
    m_Surfaces->SetRenderTargets(1, &multi, nullptr, -1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The resolve binds framebuffers of its own choosing, so the test sets the target again before
    // it reads. The blue is read from the single-sampled surface because glReadPixels can't read
    // multisampled storage.
    m_Surfaces->ResolveColorSurface(multi, resolved);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_Surfaces->SetRenderTargets(1, &resolved, nullptr, -1);
    EXPECT_EQ(Read(), (std::array<int, 4>{0, 0, 255, 255}));
    m_Surfaces->DestroySurface(multi);
    m_Surfaces->DestroySurface(resolved);
}

TEST_F(RenderSurfaceGLES30Test, TheShellsSurfacesMakeTheBackBufferFramebuffer)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 4);
    // The record is made over the renderbuffer the test allocated and is given no GL format; the
    // next check shows that it still reports GL_RGBA8, the format of that storage.
    RenderSurfaceGLES30* color = m_Surfaces->CreateSystemColorSurface(nullptr, 0, renderbuffer, 8, 4, true, 1, true);
    EXPECT_EQ(color->internalFormat, GLenum(GL_RGBA8));
    m_Surfaces->SetBackBufferTargets(color, nullptr);
    EXPECT_EQ(m_Surfaces->GetBackBufferColor()->width, 8);
    // No SetRenderTargets call comes before this clear, so SetBackBufferTargets itself must have
    // left the framebuffer of the new back buffer bound.
    EXPECT_EQ(ClearAndRead(1, 1, 0), (std::array<int, 4>{255, 255, 0, 255}));
    RenderSurfaceGLES30* backBuffer[1] = {m_Surfaces->GetBackBufferColor()};
    EXPECT_FALSE(m_Surfaces->SetRenderTargets(1, backBuffer, m_Surfaces->GetBackBufferDepth(), -1))
        << "the back buffer's framebuffer is current";
    // A framebuffer the shell made is adopted as it is, without a completeness check.
    LogCapture log;
    RenderSurfaceGLES30* other = m_Surfaces->CreateSystemColorSurface(nullptr, 0, 0, 8, 4, false, 1, false);
    // 12345 is not a name this test generated. The empty log shows that registering it raises no
    // complaint; checking it for completeness here would break shells that hand over a framebuffer
    // of their own.
    m_Surfaces->RegisterSystemFramebuffer(other, nullptr, 12345);
    EXPECT_EQ(log.Text(), "");
    m_Surfaces->DestroySystemSurface(other);
    m_Surfaces->DestroySystemSurface(color);
    EXPECT_EQ(m_Surfaces->CachedFramebufferCount(), 0u);
}
// The shell remakes its buffers on a resize: its old renderbuffers deleted, new ones made (which may take the
// old names), then the records made again over them. A record adopts a shell's renderbuffer and leaves it to
// the shell; a depth record with no renderbuffer of the shell's makes its own in a depth format; the pair
// then makes a complete framebuffer at the new size.
TEST_F(RenderSurfaceGLES30Test, TheShellsRemadeBuffersStayTheShellsAndMakeACompleteFramebuffer)
{
    GLuint color = 0, depth = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 4);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 8, 4);
    RenderSurfaceGLES30* colorRecord = m_Surfaces->CreateSystemColorSurface(nullptr, 0, color, 8, 4, true, 1, false);
    RenderSurfaceGLES30* depthRecord = m_Surfaces->CreateSystemDepthSurface(nullptr, 0, depth, 8, 4, true, 1, false);
    // The resize: the shell's new depth renderbuffer first, then the records again over the same ones.
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 12, 6);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 12, 6);
    // The old record is passed in to be replaced and the pointer returned takes its place. Both
    // records name the same renderbuffer, so deleting it along with the old record would destroy
    // the 12 x 6 storage just allocated; the glIsRenderbuffer checks guard against that.
    colorRecord = m_Surfaces->CreateSystemColorSurface(colorRecord, 0, color, 12, 6, true, 1, false);
    depthRecord = m_Surfaces->CreateSystemDepthSurface(depthRecord, 0, depth, 12, 6, true, 1, false);
    EXPECT_TRUE(glIsRenderbuffer(color)) << "the record replaced deleted the shell's colour renderbuffer";
    EXPECT_TRUE(glIsRenderbuffer(depth)) << "the record replaced deleted the shell's depth renderbuffer";
    LogCapture log;
    // Both attachments now have to be 12 x 6 and alive. The log must stay empty too, as an
    // incomplete framebuffer is reported there.
    RenderSurfaceGLES30* colors[1] = {colorRecord};
    m_Surfaces->SetRenderTargets(1, colors, depthRecord, -1);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(log.Text(), "");

    // A depth record of its own (the shell's second pair has no depth renderbuffer) is a depth buffer.
    RenderSurfaceGLES30* ownDepth = m_Surfaces->CreateSystemDepthSurface(nullptr, 0, 0, 12, 6, true, 1, false);
    // The GL name is a field of the derived record, so the cast is needed. It is right here
    // because a system surface with no texture is stored in a renderbuffer.
    const GLuint ownName = static_cast<RenderBufferGLES30*>(ownDepth)->renderbuffer;
    glBindRenderbuffer(GL_RENDERBUFFER, ownName);
    GLint format = 0;
    // The query answers for the renderbuffer bound at the moment, hence the bind just before it.
    // Storage in a colour format could not serve as a depth attachment.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(GLenum(format), GLenum(GL_DEPTH24_STENCIL8));
    m_Surfaces->SetRenderTargets(1, colors, ownDepth, -1);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(log.Text(), "");
    m_Surfaces->DestroySystemSurface(ownDepth);
    // Ownership decides here: the record made this renderbuffer and takes it along. The two
    // adopted ones outlive their records, as checked below, and the test deletes them itself.
    EXPECT_FALSE(glIsRenderbuffer(ownName)) << "a record's own renderbuffer goes with it";
    m_Surfaces->DestroySystemSurface(depthRecord);
    m_Surfaces->DestroySystemSurface(colorRecord);
    EXPECT_TRUE(glIsRenderbuffer(color) && glIsRenderbuffer(depth));
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

// The shell's 16-bit depth buffer (the player's setting for a depth buffer without 24 bits): its record is a
// depth buffer without stencil, so the pair makes a complete framebuffer of 16 depth bits that is drawn to.
// Recorded as a packed depth and stencil buffer, it was attached as the stencil too, the framebuffer was
// incomplete and nothing was drawn.
TEST_F(RenderSurfaceGLES30Test, TheShellsSixteenBitDepthBufferMakesACompleteFramebufferWithoutStencil)
{
    GLuint color = 0, depth = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 4);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 4);
    RenderSurfaceGLES30* colorRecord = m_Surfaces->CreateSystemColorSurface(nullptr, 0, color, 8, 4, true, 1, false);
    // The sixth argument is false here and true in the test above. It makes the record carry
    // GL_DEPTH_COMPONENT16 instead of the packed format, and so keeps the buffer off the stencil
    // attachment.
    RenderSurfaceGLES30* depthRecord = m_Surfaces->CreateSystemDepthSurface(nullptr, 0, depth, 8, 4, false, 1, false);
    LogCapture log;
    RenderSurfaceGLES30* colors[1] = {colorRecord};
    m_Surfaces->SetRenderTargets(1, colors, depthRecord, -1);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // The stencil type starts at -1 because GL_NONE is 0; a query that wrote nothing would
    // otherwise pass.
    GLint stencilType = -1, depthBits = 0;
    // Only the object type is asked of the stencil attachment, since OpenGL ES 3.0 reports an
    // error for its other properties when nothing is attached.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
    EXPECT_EQ(stencilType, GL_NONE);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    EXPECT_EQ(depthBits, 16);
    EXPECT_EQ(depthRecord->internalFormat, GLenum(GL_DEPTH_COMPONENT16));
    EXPECT_EQ(ClearAndRead(0, 0, 1), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(log.Text(), "");
    m_Surfaces->DestroySystemSurface(depthRecord);
    m_Surfaces->DestroySystemSurface(colorRecord);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

TEST_F(RenderSurfaceGLES30Test, TheBackBufferInternalFormatFollowsTheBoundBits)
{
    // The four formats differ in their red, green, blue and alpha bits: 5/6/5/0, 4/4/4/4, 5/5/5/1
    // and 8/8/8/8. That is enough to tell them apart from the bound framebuffer alone.
    for (GLenum storage : {GLenum(GL_RGB565), GLenum(GL_RGBA4), GLenum(GL_RGB5_A1), GLenum(GL_RGBA8)})
    {
        RenderSurfaceGLES30* surface = m_Surfaces->CreateSystemColorSurface(nullptr, 0, 0, 4, 4, true, 1, false);
        auto* buffer = static_cast<RenderBufferGLES30*>(surface);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer->renderbuffer);
        // Replaces the storage the record allocated for itself. This comes before
        // SetRenderTargets, so the framebuffer is built and checked with the format under test.
        glRenderbufferStorage(GL_RENDERBUFFER, storage, 4, 4);
        m_Surfaces->SetRenderTargets(1, &surface, nullptr, -1);
        EXPECT_EQ(BackBufferInternalFormatGLES30(), storage) << std::hex << storage;
        m_Surfaces->DestroySystemSurface(surface);
    }
}

// Every colour format the capabilities record as renderable on this context: a texture surface of it is
// made the target, cleared and read back in the read format of its class.
TEST_F(RenderSurfaceGLES30Test, EverySupportedColourFormatIsDrawnToAndReadBack)
{
    GraphicsCaps caps;
    // The caps are gathered into a local copy; the sample settings that SetUp put into
    // gGraphicsCaps stay as the surfaces need them.
    InitCapsGLES30(caps);
    // glReadPixels accepts a format and type by the class of the target: RGBA bytes for normalized
    // formats, RGBA floats for float formats, RGBA_INTEGER with GL_INT for signed integers. The
    // wrong pair is an error and returns no texel.
    enum ReadKind
    {
        kBytes,
        kFloats,
        kIntegers
    };
    struct Case
    {
        int format;
        ReadKind read;
        std::array<double, 4> expected; // after clearing to (1, 0, 1, 0), or (5, -3, 7, 9) for integers
    };
    // A channel the format lacks reads back as 0 for green and blue and as 1 for alpha, whatever
    // the clear value was. Format 4 has no alpha, so its clear to (1, 0, 1, 0) reads 255, 0, 255,
    // 255; format 16 keeps red alone and reads 255, 0, 0, 255. Format 18 holds two integers and
    // turns (5, -3, 7, 9) into (5, -3, 0, 1).
    const Case cases[] = {
        {0, kBytes, {255, 0, 255, 0}},    {2, kFloats, {1, 0, 1, 0}},    {4, kBytes, {255, 0, 255, 255}},
        {5, kBytes, {255, 0, 255, 0}},    {6, kBytes, {255, 0, 255, 0}},  {7, kBytes, {255, 0, 255, 0}},
        {8, kBytes, {255, 0, 255, 0}},    {9, kFloats, {1, 0, 1, 1}},    {10, kBytes, {255, 0, 255, 0}},
        {11, kFloats, {1, 0, 1, 0}},      {12, kFloats, {1, 0, 0, 1}},   {13, kFloats, {1, 0, 0, 1}},
        {14, kFloats, {1, 0, 0, 1}},      {15, kFloats, {1, 0, 0, 1}},   {16, kBytes, {255, 0, 0, 255}},
        {17, kIntegers, {5, -3, 7, 9}},   {18, kIntegers, {5, -3, 0, 1}}, {19, kIntegers, {5, 0, 0, 1}},
    };
    int drawn = 0;
    for (const Case& c : cases)
    {
        if (!caps.supportsRenderTextureFormat[c.format])
            continue;
        SCOPED_TRACE(c.format);
        const TextureID texture = m_Device.CreateTextureID();
        RenderSurfaceGLES30* surface = m_Surfaces->CreateColorSurface(texture, 4, 4, 1, 2, c.format, 0);
        ASSERT_NE(surface, nullptr);
        LogCapture log;
        m_Surfaces->SetRenderTargets(1, &surface, nullptr, -1);
        EXPECT_EQ(log.Text(), "") << "complete";
        // Starts at values that no row expects, so a branch that failed to fill it can't pass.
        std::array<double, 4> got = {-1, -1, -1, -1};
        if (c.read == kIntegers)
        {
            const GLint value[4] = {5, -3, 7, 9};
            // glClear leaves an integer colour buffer undefined, so the value goes in through
            // glClearBufferiv on draw buffer 0. The -3 also shows that the sign survives.
            glClearBufferiv(GL_COLOR, 0, value);
            GLint pixel[4] = {0, 0, 0, 0};
            glReadPixels(1, 1, 1, 1, GL_RGBA_INTEGER, GL_INT, pixel);
            got = {double(pixel[0]), double(pixel[1]), double(pixel[2]), double(pixel[3])};
        }
        else
        {
            glClearColor(1, 0, 1, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            if (c.read == kFloats)
            {
                float pixel[4] = {0, 0, 0, 0};
                glReadPixels(1, 1, 1, 1, GL_RGBA, GL_FLOAT, pixel);
                got = {pixel[0], pixel[1], pixel[2], pixel[3]};
            }
            else
            {
                const std::array<int, 4> pixel = Read();
                got = {double(pixel[0]), double(pixel[1]), double(pixel[2]), double(pixel[3])};
            }
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Exact comparison of doubles is fine here: 0, 1 and the small integers are stored without
        // rounding in these formats.
        EXPECT_EQ(got, c.expected);
        m_Surfaces->DestroySurface(surface);
        ++drawn;
    }
    // Formats 0 and 4 must be there on any context, which also keeps the loop from passing with
    // every case skipped.
    EXPECT_TRUE(caps.supportsRenderTextureFormat[0] && caps.supportsRenderTextureFormat[4]) << "core formats";
    EXPECT_GE(drawn, 2);
}

// The context's own extension list, read apart from the device's choice.
bool ContextOffers(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Spaces around the list and the name make the search match whole names:
    // GL_EXT_multisampled_render_to_texture is not found inside
    // GL_EXT_multisampled_render_to_texture2. A null list counts as empty.
    const std::string all = std::string(" ") + (list != nullptr ? list : "") + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// With the multisampled render-to-texture extension a multisampled texture surface keeps its texture and
// is resolved when its contents are stored: the texture shows what was drawn without a blit. Without it the
// device's choice says so and the surface is multisampled storage of its own, resolved by blitting.
TEST_F(RenderSurfaceGLES30Test, AMultisampledTextureSurfaceResolvesOnStoreOnlyWhereTheExtensionIsOffered)
{
    bool available = false;
    uint32_t query = 0;
    // Reports whether one of the two extensions can be used and, through query, the GL enum to ask
    // for its sample limit. Query stays 0 when neither is offered.
    ChooseMultisampleExtension(available, query);
    const bool offered = ContextOffers("GL_EXT_multisampled_render_to_texture") ||
                         ContextOffers("GL_IMG_multisampled_render_to_texture");
    ASSERT_EQ(available, offered);
    gGraphicsCaps.hasMultisampledRenderToTexture = available;
    if (!offered)
    {
        EXPECT_EQ(query, 0u);
        EXPECT_EQ(gGLES30Functions.framebufferTexture2DMultisample, nullptr);
        GLint samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
        gGraphicsCaps.maxSamples = samples;
        const TextureID texture = m_Device.CreateTextureID();
        RenderSurfaceGLES30* multi = m_Surfaces->CreateColorSurface(texture, 4, 4, 2, 2, 0, 0);
        ASSERT_NE(multi, nullptr);
        EXPECT_EQ(multi->kind, kSurfaceRenderbuffer);
        // Two samples are asked for, so the surface has 2 wherever the limit allows it and falls
        // back to 1 otherwise.
        EXPECT_EQ(multi->samples, samples >= 2 ? 2 : 1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        m_Surfaces->DestroySurface(multi);
        return;
    }
    ASSERT_NE(gGLES30Functions.framebufferTexture2DMultisample, nullptr);
    ASSERT_NE(gGLES30Functions.renderbufferStorageMultisample, nullptr);
    GLint samples = 0;
    // The extension has its own sample limit, read through the enum chosen above; it replaces the
    // GL_MAX_SAMPLES value from SetUp, which describes multisampled renderbuffers.
    glGetIntegerv(GLenum(query), &samples);
    gGraphicsCaps.maxSamples = samples;
    ASSERT_GE(samples, 2) << "the extension offers multisampling";
    const TextureID texture = m_Device.CreateTextureID();
    RenderSurfaceGLES30* multi = m_Surfaces->CreateColorSurface(texture, 4, 4, 2, 2, 0, 0);
    ASSERT_EQ(multi->kind, kSurface2DTexture);
    EXPECT_EQ(multi->samples, 2);
    LogCapture log;
    m_Surfaces->SetRenderTargets(1, &multi, nullptr, -1);
    EXPECT_EQ(log.Text(), "");
    // Reading directly works here, unlike with a multisampled renderbuffer, because the extension
    // resolves the samples implicitly when the framebuffer is read.
    EXPECT_EQ(ClearAndRead(0, 1, 1), (std::array<int, 4>{0, 255, 255, 255}));
    // Switching targets stores the samples into the texture; a plain framebuffer over it reads them.
    RenderSurfaceGLES30* other = m_Surfaces->CreateColorSurface(TextureID(), 4, 4, 1, 2, 0, 0);
    m_Surfaces->SetRenderTargets(1, &other, nullptr, -1);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Attached by the plain call, without a sample count, in a framebuffer outside the cache. What
    // is read is therefore the texture's own content, and it matches only if the samples were
    // stored there when the target was switched.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GetGLESTextureName(texture), 0);
    EXPECT_EQ(Read(), (std::array<int, 4>{0, 255, 255, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_Surfaces->SetRenderTargets(1, &other, nullptr, -1);
    m_Surfaces->DestroySurface(multi);
    m_Surfaces->DestroySurface(other);
}
} // namespace
