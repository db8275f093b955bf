// The capability set-ups of both OpenGL ES devices: the rules on given extension lists, and the whole
// set-up on this machine's driver.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <string>

#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/Shaders/GLSLUtilities.h"
#include "tests/Runtime/GLES/GLESTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Runs a rule set on a fresh record with the given extension list; the real list is restored after.
class CapsRules : public ::testing::Test
{
protected:
    // Null brings back the driver's own list, whereas an empty string counts as a list without
    // extensions. The override reaches beyond the fixture, so leaving it set would mislead later
    // tests that ask the driver.
    void TearDown() override { SetGLExtensionString(nullptr); }
    // Returns the finished record by value, so each run starts from defaults and nothing carries
    // over between lists. The extension list and the vendor flags must be in place before
    // SetGLES20ExtensionCaps, which reads them.
    GraphicsCaps Run20(const char* extensions, bool adreno = false)
    {
        SetGLExtensionString(extensions);
        GraphicsCaps caps;
        caps.isAdreno = adreno;
        // Matches the record that InitCapsGLES20 leaves on this machine, where isPowerVR also ends
        // up true.
        caps.isPowerVR = true;
        SetGLES20ExtensionCaps(caps);
        return caps;
    }
};
} // namespace

TEST_F(CapsRules, AdrenoWithoutDepthCubeMapsHasNoStencilInRenderTargets)
{
    const GraphicsCaps adreno = Run20("GL_OES_packed_depth_stencil GL_OES_depth_texture", true);
    EXPECT_TRUE(adreno.hasStencil);
    EXPECT_TRUE(adreno.hasPackedDepthStencilBuffer);
    // The packed renderbuffer above stays available; on Adreno only the packed surface and the
    // stencil in depth textures are lost. Adding the cube map extension to the same list brings
    // both back.
    EXPECT_FALSE(adreno.hasPackedDepthSurface);
    EXPECT_FALSE(adreno.hasStencilInDepthTexture);
    EXPECT_TRUE(adreno.hasNativeDepthTexture);
    EXPECT_TRUE(adreno.supportsRenderTextureFormat[1]);

    const GraphicsCaps withCubes =
        Run20("GL_OES_packed_depth_stencil GL_OES_depth_texture GL_OES_depth_texture_cube_map", true);
    EXPECT_TRUE(withCubes.hasPackedDepthSurface);
    EXPECT_TRUE(withCubes.hasStencilInDepthTexture);
    // Without the Adreno flag, the packed depth-stencil extension alone is enough for the packed
    // surface.
    const GraphicsCaps other = Run20("GL_OES_packed_depth_stencil", false);
    EXPECT_TRUE(other.hasPackedDepthSurface);
    EXPECT_FALSE(other.hasStencilInDepthTexture);
}

TEST_F(CapsRules, NonPowerOfTwoLevelsAndWholeTokenExtensions)
{
    // The first name merely begins with GL_OES_texture_npot. A plain substring search would accept
    // it and give 2; comparing whole tokens leaves both levels at 1.
    const GraphicsCaps restricted = Run20("GL_OES_texture_npot_x GL_OES_depth24_fake GL_EXT_foo");
    EXPECT_EQ(restricted.npot, 1);
    EXPECT_EQ(restricted.npotRT, 1);
    EXPECT_FALSE(restricted.hasDepth24);
    const GraphicsCaps full = Run20("GL_EXT_foo GL_ARB_texture_non_power_of_two");
    EXPECT_EQ(full.npot, 2);
    EXPECT_EQ(full.npotRT, 2);
}

TEST_F(CapsRules, TextureFormatsFollowTheirExtensions)
{
    // One list and one index into supportsTextureFormat. Some rows reuse a list with another index
    // to show that an extension enables no more than its own formats: the dxt1 name turns on 10
    // but not 11.
    struct Case
    {
        const char* extensions;
        int format;
        bool supported;
    };
    const Case cases[] = {
        {"", 10, false},
        {"GL_EXT_texture_compression_dxt1", 10, true},
        {"GL_EXT_texture_compression_dxt1", 11, false},
        {"GL_ANGLE_texture_compression_dxt3", 11, true},
        {"GL_CHROMIUM_texture_compression_dxt5", 12, true},
        {"GL_EXT_texture_compression_s3tc", 12, true},
        {"GL_IMG_texture_format_BGRA8888", 14, true},
        {"", 14, false},
        {"GL_IMG_texture_compression_pvrtc", 33, true},
        {"GL_OES_compressed_ETC1_RGB8_texture", 34, true},
        {"", 34, false},
        {"GL_ATI_texture_compression_atitc", 36, true},
        {"GL_KHR_texture_compression_astc_ldr", 48, false}, // 2.0 leaves ASTC off
        {"", 0, true},
        {"", 2, false},
        {"", 5, false},
        {"", 13, true},
    };
    // Run20 builds a new record for each row, so a format enabled by one list cannot show up in
    // the next.
    for (const Case& c : cases)
        EXPECT_EQ(Run20(c.extensions).supportsTextureFormat[c.format], c.supported)
            << c.extensions << " format " << c.format;
}

TEST_F(CapsRules, VendorWorkaroundsOfOpenGLES20)
{
    // Not const, unlike the records above, because the same record goes through the rules again
    // below.
    GraphicsCaps caps = Run20("GL_EXT_blend_minmax");
    EXPECT_TRUE(caps.useClientArraysForDynamicData); // every device counts as PowerVR
    EXPECT_TRUE(caps.drawIndicesFromClientMemory);
    EXPECT_TRUE(caps.dropLowAlphaTestGreater);
    EXPECT_TRUE(caps.hasBlendMinMax);
    EXPECT_TRUE(caps.hasRenderTextureMips);
    EXPECT_TRUE(caps.noScreenSpaceShadowCollection);
    EXPECT_FALSE(caps.hasShadowCascades);
    EXPECT_FALSE(caps.finishBeforeTextureReupload);
    SetGLExtensionString("");
    // The second pass adds both the Adreno flag and a version string. The first pass had neither
    // and left finishBeforeTextureReupload off.
    caps.isAdreno = true;
    caps.version = "OpenGL ES 2.0 V@45";
    SetGLES20ExtensionCaps(caps);
    EXPECT_TRUE(caps.finishBeforeTextureReupload);
}

TEST_F(CapsRules, OpenGLES30RulesAndTheUnitClamp)
{
    SetGLExtensionString("GL_EXT_color_buffer_half_float");
    GraphicsCaps caps;
    caps.isAdreno = true;
    SetGLES30ExtensionCaps(caps);
    EXPECT_TRUE(caps.supportsTextureFormat[34]);
    EXPECT_TRUE(caps.supportsTextureFormat[47]);
    // 48 stays off because the list lacks the ASTC extension, while 34 and 47 are on without any
    // extension naming them.
    EXPECT_FALSE(caps.supportsTextureFormat[48]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[2]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[13]);
    // The half-float extension enables render formats 2 and 13 but not 10 or 11. On the real
    // driver, 11 is tied to GL_EXT_color_buffer_float instead.
    EXPECT_FALSE(caps.supportsRenderTextureFormat[11]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[10]);
    EXPECT_FALSE(caps.useMappedTransformFeedbackBuffers); // Adreno follows preferMappedBufferUpdates
    EXPECT_FALSE(caps.allowUniformBufferSkinning);
    EXPECT_FALSE(caps.hasRenderTextureMips);
    EXPECT_TRUE(caps.has3DTexture);

    // Queried and kept counts: the result is held between 1 and 32. So 64 becomes 32, 0 and -3
    // become 1, and 16 passes unchanged.
    const std::pair<int32_t, int32_t> units[] = {{64, 32}, {0, 1}, {16, 16}, {-3, 1}};
    for (const auto& [queried, kept] : units)
        EXPECT_EQ(ClampTextureUnitCount(queried), kept) << queried;
}

TEST_F(CapsRules, TheMultisampleExtensionOfOpenGLES30PrefersIMGOverEXT)
{
    struct Case
    {
        const char* extensions;
        bool available;
        uint32_t query;
    };
    // The first row names EXT before IMG and still expects the IMG value, so the preference does
    // not depend on the order in the list. The third row holds one name with an added character
    // and one cut short, and neither may match.
    const Case cases[] = {
        {"GL_EXT_multisampled_render_to_texture GL_IMG_multisampled_render_to_texture", true, 0x9135},
        {"GL_EXT_multisampled_render_to_texture", true, 0x8D57},
        {"GL_EXT_multisampled_render_to_texture2 GL_IMG_multisampled", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extensions);
        SetGLExtensionString(c.extensions);
        // Starts with a non-null entry, so the null check below proves that the call cleared it
        // and did not just leave it alone. The function is never called here; only its address
        // matters.
        gGLES30Functions.renderbufferStorageMultisample =
            reinterpret_cast<decltype(gGLES30Functions.renderbufferStorageMultisample)>(&glRenderbufferStorageMultisample);
        // Both outputs start with values that no row expects, so a call that failed to write them
        // would be noticed.
        bool available = !c.available;
        uint32_t query = 1;
        ChooseMultisampleExtension(available, query);
        EXPECT_EQ(available, c.available);
        EXPECT_EQ(query, c.query);
        if (!c.available)
        {
            EXPECT_EQ(gGLES30Functions.renderbufferStorageMultisample, nullptr);
            EXPECT_EQ(gGLES30Functions.framebufferTexture2DMultisample, nullptr);
        }
    }
    // The table is a global, so it goes back to its default state and the pointer planted above
    // does not reach other tests.
    gGLES30Functions = GLFunctionTable();
}

class CapsOnThisMachine : public GLESFixture
{
};

TEST_F(CapsOnThisMachine, OpenGLES30FillsTheRecord)
{
    GraphicsCaps caps;
    LogCapture capture;
    // No list is injected in this fixture, so the rules work on what the driver reports.
    InitCapsGLES30(caps);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Expectations below are worked out from the driver's own list, so the test holds on drivers
    // with different extensions.
    auto has = [&](const char* name) { return IsExtensionInString(extensions.c_str(), name); };
    GLint attribs = 0, units = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attribs);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.maxLights, 4);
    // At most 11 attributes are kept: a driver that offers 16 gives 11, and one that offered 8
    // would give 8.
    EXPECT_EQ(caps.maxVertexAttribs, std::min(attribs, 11));
    EXPECT_EQ(caps.maxTexUnits, ClampTextureUnitCount(units));
    EXPECT_EQ(caps.maxRenderTextureSize, renderbuffer);
    EXPECT_EQ(caps.halfFloatType, uint32_t(GL_HALF_FLOAT));
    EXPECT_TRUE(caps.hasMultiSampleRT);
    EXPECT_GT(caps.maxSamples, 0);
    // The multisampled render-to-texture extension decides resolve on store and the samples query.
    const bool msrtt = has("GL_IMG_multisampled_render_to_texture") || has("GL_EXT_multisampled_render_to_texture");
    EXPECT_EQ(caps.hasMultiSampleAutoResolve, msrtt);
    EXPECT_EQ(caps.hasMultisampledRenderToTexture, msrtt);
    // Only the IMG extension needs its own query value. In every other case the core
    // GL_MAX_SAMPLES is used, which has the same value, 0x8D57, as the EXT row of the multisample
    // test.
    EXPECT_EQ(caps.maxSamplesQuery, has("GL_IMG_multisampled_render_to_texture") ? 0x9135u : uint32_t(GL_MAX_SAMPLES));
    // The core entry points of queries, program binaries, uniform blocks and buffer mapping.
    const GLFunctionTable& gl = gGLES30Functions;
    EXPECT_EQ(gl.getProgramBinary, &glGetProgramBinary);
    EXPECT_EQ(gl.programBinary, &glProgramBinary);
    EXPECT_EQ(gl.genQueries, &glGenQueries);
    EXPECT_EQ(gl.uniformBlockBinding, &glUniformBlockBinding);
    EXPECT_EQ(gl.getActiveUniformsiv, &glGetActiveUniformsiv);
    EXPECT_EQ(gl.bindBufferBase, &glBindBufferBase);
    EXPECT_EQ(gl.mapBufferRange, &glMapBufferRange);
    EXPECT_EQ(gl.unmapBuffer, &glUnmapBuffer);
    // Shared code reaches GL through this pointer, so the set-up must leave it on the 3.0 table.
    EXPECT_EQ(gGL, &gGLES30Functions);
    EXPECT_GE(caps.maxMRTs, 1);
    EXPECT_LE(caps.maxMRTs, 4);
    EXPECT_GT(caps.maxUniformBlockSize, 0);
    EXPECT_TRUE(caps.useUniformBlocksForFixedFunction);
    // True here, but false in the rule test that sets isAdreno and leaves the mapped-update
    // preference at its default.
    EXPECT_TRUE(caps.useMappedTransformFeedbackBuffers);
    EXPECT_EQ(caps.supportsTextureFormat[48], has("GL_KHR_texture_compression_astc_ldr"));
    EXPECT_EQ(caps.supportsRenderTextureFormat[11], has("GL_EXT_color_buffer_float"));
    EXPECT_EQ(GetMaxVaryingVectors(), caps.maxVaryings);
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_depth24"));
    caps.SharedCapsPostInit(1024);
    EXPECT_TRUE(caps.hasPrePassRenderLoop);
    // Runs on the same record again, so the smaller argument must clear the flag that the first
    // call set and not merely leave it unset.
    caps.SharedCapsPostInit(256);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

class CapsOnThisMachine20 : public GLES2Fixture
{
};

TEST_F(CapsOnThisMachine20, OpenGLES20FillsTheRecordAndRestoresTheTarget)
{
    GraphicsCaps caps;
    GLint framebuffer = 0;
    // The set-up tries out render formats by rendering, which needs a framebuffer of its own. The
    // binding is noted here to check that the caller's target is back afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    LogCapture capture;
    InitCapsGLES20(caps);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint after = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, framebuffer);
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto has = [&](const char* name) { return IsExtensionInString(extensions.c_str(), name); };
    // The OES token has a different value from the core GL_HALF_FLOAT expected in the 3.0 test,
    // and a 2.0 context accepts only the OES one.
    EXPECT_EQ(caps.halfFloatType, uint32_t(GL_HALF_FLOAT_OES));
    EXPECT_EQ(caps.npot, has("GL_OES_texture_npot") ? 2 : 1);
    EXPECT_EQ(caps.hasMapBufferRange, has("GL_EXT_map_buffer_range"));
    EXPECT_EQ(caps.hasMapBuffer, has("GL_OES_mapbuffer"));
    // Both extensions are required; with just one of them the flag stays off.
    EXPECT_EQ(caps.hasNVMRT, has("GL_NV_draw_buffers") && has("GL_NV_fbo_color_attachments"));
    // 16-bit colour renders on llvmpipe; the render test finds it.
    EXPECT_TRUE(caps.supportsRenderTextureFormat[4]);
    EXPECT_EQ(caps.supportsRenderTextureFormat[2],
              has("GL_OES_texture_half_float") && has("GL_EXT_color_buffer_half_float"));
    EXPECT_TRUE(caps.useClientArraysForDynamicData);
    EXPECT_TRUE(caps.isPowerVR);
    EXPECT_FALSE(caps.hasMultiSampleRT);
    // The query value is filled in even though multisampled targets are reported as unsupported
    // just above.
    EXPECT_EQ(caps.maxSamplesQuery, uint32_t(GL_MAX_SAMPLES));
    // The capture was opened before InitCapsGLES20, so the renderer line must be the very first
    // thing the set-up logs.
    EXPECT_EQ(capture.Lines().front().text,
              std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + "\n");
}
