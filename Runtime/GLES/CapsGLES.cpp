// What an OpenGL ES 2.0 or 3.0 device can do, read from the driver into the capabilities record.
//
// Rules kept: the full-colour-mask rule for multisampling (`forceFullColorMaskOnMSAA`) has no such device here and
// stays off; the program binary flag needs the binary entry points besides the extension and at least one binary
// format; a render test the driver refuses leaves a GL error, which is cleared so no later check sees it.
#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/GLES/GlslProgramGLES.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/GLES/GLDriverDetection.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/Shaders/GLSLUtilities.h"

namespace
{
bool Has(const char* name) { return IsGLExtensionSupported(name); }

void QueryInt(GLenum name, int32_t& value)
{
    GLint result = value;
    glGetIntegerv(name, &result);
    value = result;
}

// The 8 x 8 framebuffer of the render-texture format test: bindings saved, objects made once per run.
class RenderTextureTest
{
public:
    RenderTextureTest()
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_SavedRenderbuffer);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glGenRenderbuffers(1, &m_Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
        glGenTextures(1, &m_Texture);
    }
    ~RenderTextureTest()
    {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_SavedFramebuffer));
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(m_SavedRenderbuffer));
        glDeleteTextures(1, &m_Texture);
        glDeleteRenderbuffers(1, &m_Depth);
        glDeleteFramebuffers(1, &m_Framebuffer);
    }
    RenderTextureTest(const RenderTextureTest&) = delete;
    RenderTextureTest& operator=(const RenderTextureTest&) = delete;

    bool Renders(GLenum internalFormat, GLenum format, GLenum type)
    {
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), 8, 8, 0, format, type, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindTexture(GL_TEXTURE_2D, 0);
        // A refused format leaves an error behind; it must not reach the next GL check.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        return complete;
    }

private:
    GLint m_SavedFramebuffer = 0;
    GLint m_SavedRenderbuffer = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Depth = 0;
    GLuint m_Texture = 0;
};

void SetTextureFormats(GraphicsCaps& caps, bool gles3)
{
    bool* formats = caps.supportsTextureFormat;
    formats[2] = false;
    if (!gles3)
        formats[5] = formats[8] = formats[9] = false;
    formats[10] = Has("GL_EXT_texture_compression_s3tc") || Has("GL_EXT_texture_compression_dxt1");
    formats[11] = Has("GL_EXT_texture_compression_s3tc") || Has("GL_CHROMIUM_texture_compression_dxt3") ||
                  Has("GL_ANGLE_texture_compression_dxt3");
    formats[12] = Has("GL_EXT_texture_compression_s3tc") || Has("GL_CHROMIUM_texture_compression_dxt5") ||
                  Has("GL_ANGLE_texture_compression_dxt5");
    formats[14] = Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888") ||
                  Has("GL_IMG_texture_format_BGRA8888");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int f = 30; f <= 33; ++f)
        formats[f] = pvrtc;
    formats[34] = gles3 || Has("GL_OES_compressed_ETC1_RGB8_texture");
    formats[35] = formats[36] = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    if (gles3)
    {
        for (int f = 41; f <= 47; ++f)
            formats[f] = true;
        const bool astc = Has("GL_KHR_texture_compression_astc_ldr");
        for (int f = 48; f <= 59; ++f)
            formats[f] = astc;
    }
}

void SetDepthAndStencil(GraphicsCaps& caps, bool gles3)
{
    if (gles3)
    {
        caps.hasStencil = caps.hasPackedDepthSurface = caps.hasNativeDepthTexture = true;
        caps.hasStencilInDepthTexture = caps.hasNativeShadowMap = caps.hasPackedDepthStencilBuffer = true;
        return;
    }
    const bool packed = Has("GL_OES_packed_depth_stencil");
    caps.hasStencil = packed;
    caps.hasPackedDepthSurface = packed && !(caps.isAdreno && !Has("GL_OES_depth_texture_cube_map"));
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    caps.hasStencilInDepthTexture = caps.hasPackedDepthSurface && caps.hasNativeDepthTexture;
    caps.hasNativeShadowMap = Has("GL_EXT_shadow_samplers");
    caps.hasPackedDepthStencilBuffer = packed;
}

// Render-texture formats that need no render test (OpenGL ES 2.0 leaves the tested ones to its caller).
void SetRenderTextureFormats(GraphicsCaps& caps, bool gles3)
{
    bool* formats = caps.supportsRenderTextureFormat;
    formats[0] = true;
    if (!gles3)
    {
        formats[1] = caps.hasNativeDepthTexture;
        formats[3] = Has("GL_EXT_shadow_samplers");
        formats[8] = formats[10] = false;
        formats[16] = Has("GL_EXT_texture_rg");
        return;
    }
    const bool floatColor = Has("GL_EXT_color_buffer_float");
    const bool halfColor = Has("GL_EXT_color_buffer_half_float");
    for (int f : {1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        formats[f] = true;
    formats[2] = floatColor || halfColor;
    if (floatColor)
        formats[9] = true;
    formats[10] = false;
    formats[11] = formats[12] = formats[14] = floatColor;
    formats[13] = formats[15] = floatColor || halfColor;
}

void SetCommonCaps(GraphicsCaps& caps, bool gles3)
{
    caps.shaderLevel = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    caps.hasMipLevelBias = gles3 || Has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = gles3 || Has("GL_APPLE_texture_max_level");
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasBlendMinMax = gles3 || Has("GL_EXT_blend_minmax");
    caps.textureReadbackFlag = false;
    caps.hasRenderTextureMips = !gles3;
    caps.has3DTexture = gles3;
    const bool npot = gles3 || Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two");
    caps.npot = caps.npotRT = npot ? 2 : 1;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasShadowCascades = false;
    caps.forwardRenderingFlag = false;
    caps.hasHalfFloatVertex = gles3 || Has("GL_OES_vertex_half_float");
    caps.vertexColorsBGRA = false;
    // GL_EXT_sRGB is looked up, but sRGB reading and writing stays off on both devices.
    (void)Has("GL_EXT_sRGB");
    caps.hasSRGBReadWrite = false;
    caps.noScreenSpaceShadowCollection = !gles3;
    caps.canCompressOnLoad = false;
    SetTextureFormats(caps, gles3);
    SetDepthAndStencil(caps, gles3);
    SetRenderTextureFormats(caps, gles3);
}

void QueryCommonLimits(GraphicsCaps& caps)
{
    if (caps.hasAnisoFilter)
        QueryInt(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, caps.maxAnisoLevel);
    else
        caps.maxAnisoLevel = 1;
    int32_t units = 32;
    QueryInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, units);
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = ClampTextureUnitCount(units);
    QueryInt(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    QueryInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    QueryInt(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
}

void LoadEntryPoints(GLFunctionTable& table)
{
    table = GLFunctionTable();
    gGL = &table;
    LoadGLESExtensionEntryPoints(table);
    LoadGLExtensionEntryPoints(table);
    ReadGLExtensionString();
}
} // namespace

int32_t ClampTextureUnitCount(int32_t queried) { return std::clamp(queried, 1, 32); }

void InitMSAAEntryPointsGLES20(GraphicsCaps& caps)
{
    GLFunctionTable& gl = gGLES20Functions;
    caps.hasAppleMSAA = false;
    if (Has("GL_APPLE_framebuffer_multisample"))
    {
        gl.renderbufferStorageMultisample = reinterpret_cast<decltype(gl.renderbufferStorageMultisample)>(
            GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE"));
        gl.resolveMultisampleFramebufferAPPLE = reinterpret_cast<decltype(gl.resolveMultisampleFramebufferAPPLE)>(
            GetGLProcAddress("glResolveMultisampleFramebufferAPPLE"));
        caps.hasAppleMSAA =
            gl.renderbufferStorageMultisample != nullptr && gl.resolveMultisampleFramebufferAPPLE != nullptr;
        if (caps.hasAppleMSAA)
            caps.maxSamplesQuery = 0x8D57;
        else
            gl.renderbufferStorageMultisample = nullptr, gl.resolveMultisampleFramebufferAPPLE = nullptr;
    }
    caps.hasMultisampledRenderToTexture = false;
    const bool img = Has("GL_IMG_multisampled_render_to_texture");
    if (img || Has("GL_EXT_multisampled_render_to_texture"))
    {
        auto storage = reinterpret_cast<decltype(gl.renderbufferStorageMultisample)>(
            GetGLProcAddress(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT"));
        auto texture = reinterpret_cast<decltype(gl.framebufferTexture2DMultisample)>(
            GetGLProcAddress(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT"));
        caps.hasMultisampledRenderToTexture = storage != nullptr && texture != nullptr;
        if (caps.hasMultisampledRenderToTexture)
        {
            gl.renderbufferStorageMultisample = storage;
            gl.framebufferTexture2DMultisample = texture;
            caps.maxSamplesQuery = img ? 0x9135 : 0x8D57;
        }
        else
            gl.renderbufferStorageMultisample = nullptr, gl.framebufferTexture2DMultisample = nullptr;
    }
}

void SetGLES20ExtensionCaps(GraphicsCaps& caps)
{
    SetCommonCaps(caps, false);
    caps.gles2VertexBufferFlag = false;
    caps.dropLowAlphaTestGreater = caps.isPowerVR || caps.isAdreno;
    caps.useClientArraysForDynamicData = caps.isPowerVR || caps.isAdreno ? true : caps.isMali;
    caps.drawIndicesFromClientMemory = true;
    caps.hasDepth24 = Has("GL_OES_depth24");
    caps.hasMapBuffer =
        Has("GL_OES_mapbuffer") && gGLES20Functions.mapBufferOES != nullptr && gGLES20Functions.unmapBuffer != nullptr;
    caps.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && gGLES20Functions.mapBufferRange != nullptr &&
                             gGLES20Functions.unmapBuffer != nullptr;
    caps.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && gGLES20Functions.discardFramebuffer != nullptr;
    caps.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    caps.hasNonLinearDepth = Has("GL_NV_depth_nonlinear");
    caps.hasNVMRT =
        Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") && gGLES20Functions.drawBuffersNV != nullptr;
    // The iPad 2 colour-mask rule has no such device here.
    caps.forceFullColorMaskOnMSAA = false;
    caps.finishBeforeTextureReupload = caps.isAdreno && caps.version.find("OpenGL ES 2") != std::string::npos;
}

void SetGLES30ExtensionCaps(GraphicsCaps& caps)
{
    SetCommonCaps(caps, true);
    caps.hasMultiSampleRT = true;
    caps.hasMultiSampleAutoResolve =
        Has("GL_IMG_multisampled_render_to_texture") || Has("GL_EXT_multisampled_render_to_texture");
    caps.useMappedTransformFeedbackBuffers = caps.isAdreno ? caps.preferMappedBufferUpdates : true;
    caps.hasTransformFeedbackSkinning = true;
    caps.allowUniformBufferSkinning = !caps.isAdreno;
    caps.noPooledDynamicBuffers = false;
    caps.isMaliEmulator = RendererStringContains(caps, "Mali OpenGL ES Emulator");
}

void InitCapsGLES20(GraphicsCaps& caps)
{
    LoadEntryPoints(gGLES20Functions);
    InitMSAAEntryPointsGLES20(caps);
    caps.hasMultiSampleAutoResolve = caps.hasMultisampledRenderToTexture;
    caps.hasMultiSampleRT = caps.hasAppleMSAA || caps.hasMultisampledRenderToTexture;
    DetectGLDriver(caps);

    caps.halfFloatType = GL_HALF_FLOAT_OES;
    caps.hasProgramBinary = Has("GL_OES_get_program_binary") && InitShaderBinaryCache(caps, gGLES20Functions);
    caps.useUniformBlocksForFixedFunction = false;
    caps.highPrecisionFragmentDefault = caps.isTegra || caps.isAdreno;

    QueryCommonLimits(caps);
    SetGLES20ExtensionCaps(caps);
    if (caps.hasNVMRT)
    {
        int32_t buffers = caps.maxMRTs;
        QueryInt(0x8824 /* GL_MAX_DRAW_BUFFERS_NV */, buffers);
        caps.maxMRTs = std::clamp(buffers, 1, 4);
    }

    // The render-texture formats a test framebuffer decides.
    bool* formats = caps.supportsRenderTextureFormat;
    RenderTextureTest test;
    const bool halfPair = Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float");
    const bool floatPair = Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float");
    const bool rg = Has("GL_EXT_texture_rg");
    const GLenum half = GLenum(caps.halfFloatType);
    formats[2] = halfPair && test.Renders(GL_RGBA, GL_RGBA, half);
    formats[4] = test.Renders(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    formats[5] = test.Renders(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    formats[6] = test.Renders(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    formats[11] = floatPair && test.Renders(GL_RGBA, GL_RGBA, GL_FLOAT);
    formats[12] = floatPair && rg && test.Renders(GL_RG_EXT, GL_RG_EXT, GL_FLOAT);
    formats[13] = halfPair && rg && test.Renders(GL_RG_EXT, GL_RG_EXT, half);
    formats[14] = floatPair && rg && test.Renders(GL_RED_EXT, GL_RED_EXT, GL_FLOAT);
    formats[15] = halfPair && rg && test.Renders(GL_RED_EXT, GL_RED_EXT, half);
    SetMaxVaryingVectors(caps.maxVaryings);
}

void ChooseMultisampleExtension(bool& available, uint32_t& maxSamplesQuery)
{
    GLFunctionTable& gl = gGLES30Functions;
    gl.renderbufferStorageMultisample = nullptr;
    gl.framebufferTexture2DMultisample = nullptr;
    maxSamplesQuery = 0;
    const bool img = Has("GL_IMG_multisampled_render_to_texture");
    if (img || Has("GL_EXT_multisampled_render_to_texture"))
    {
        gl.renderbufferStorageMultisample = reinterpret_cast<decltype(gl.renderbufferStorageMultisample)>(
            GetGLProcAddress(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT"));
        gl.framebufferTexture2DMultisample = reinterpret_cast<decltype(gl.framebufferTexture2DMultisample)>(
            GetGLProcAddress(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT"));
        maxSamplesQuery = img ? 0x9135 /* GL_MAX_SAMPLES_IMG */ : 0x8D57 /* GL_MAX_SAMPLES_EXT */;
    }
    available = maxSamplesQuery != 0;
}

void InitGLES30BaseCaps(GraphicsCaps& caps)
{
    LoadEntryPoints(gGLES30Functions);
    // The core 3.0 entry points replace whatever the suffix search found for the same operations.
    GLFunctionTable& gl = gGLES30Functions;
    gl.genQueries = glGenQueries;
    gl.deleteQueries = glDeleteQueries;
    gl.beginQuery = glBeginQuery;
    gl.endQuery = glEndQuery;
    gl.getQueryObjectuiv = glGetQueryObjectuiv;
    gl.getProgramBinary = glGetProgramBinary;
    gl.programBinary = glProgramBinary;
    gl.getActiveUniformBlockiv = glGetActiveUniformBlockiv;
    gl.getActiveUniformBlockName = glGetActiveUniformBlockName;
    gl.uniformBlockBinding = glUniformBlockBinding;
    gl.getActiveUniformsiv = glGetActiveUniformsiv;
    gl.bindBufferBase = glBindBufferBase;
    gl.mapBufferRange = glMapBufferRange;
    gl.flushMappedBufferRange = glFlushMappedBufferRange;
    gl.unmapBuffer = glUnmapBuffer;
    caps.hasMultiSampleRT = true;
    bool resolveOnStore = false;
    ChooseMultisampleExtension(resolveOnStore, caps.maxSamplesQuery);
    caps.hasMultiSampleAutoResolve = resolveOnStore;
    caps.hasMultisampledRenderToTexture = resolveOnStore;
    DetectGLDriver(caps);
    caps.maxVertexAttribs = std::min(caps.maxVertexAttribs, 11);
    caps.halfFloatType = GL_HALF_FLOAT;
    caps.hasProgramBinary = InitShaderBinaryCache(caps, gGLES30Functions);
    caps.useUniformBlocksForFixedFunction = true;
    caps.highPrecisionFragmentDefault = true;
}

void InitCapsGLES30(GraphicsCaps& caps)
{
    InitGLES30BaseCaps(caps);

    QueryCommonLimits(caps);
    SetGLES30ExtensionCaps(caps);
    int32_t attachments = caps.maxMRTs;
    QueryInt(GL_MAX_COLOR_ATTACHMENTS, attachments);
    caps.maxMRTs = std::min(attachments, 4);
    QueryInt(GL_MAX_UNIFORM_BLOCK_SIZE, caps.maxUniformBlockSize);
    QueryInt(GL_MAX_VERTEX_UNIFORM_COMPONENTS, caps.maxVertexUniformComponents);
    SetMaxVaryingVectors(caps.maxVaryings);
}
