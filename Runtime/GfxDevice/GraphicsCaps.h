// The one process-wide record of what the graphics device can do: conservative defaults from static
// initialisation on, filled by the active back end when the device is created, completed by
// SharedCapsPostInit, read-only afterwards (any thread).
//
// The shaders side and the back ends describe this record under two names (GraphicsCaps and
// GfxCapabilities); it is one record with the fields of both. A field is named as the description that
// gives its meaning names it: the shaders side's names, except where that side leaves a flag's meaning to
// the back ends that set it (the renderer-kind, render-loop, shadow, text and quirk flags and the further
// back-end features), which carry the back ends' names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum
{
    kCapsTextureFormatCount = 60,
    kCapsRenderTextureFormatCount = 21,
};

struct GraphicsCaps
{
    GraphicsCaps();

    std::string renderer;      // GL_RENDERER ("<unknown>" when the driver gives none); the Metal device's name
    std::string vendor;        // GL_VENDOR; "Apple" on Metal
    std::string version;       // GL_VERSION; "Metal" on Metal
    std::string fullVersion;   // copy of version, as the hardware statistics report it
    std::string driverVersion; // the version string after "OpenGL ES <digit...>", else "n/a"
    // From here on the record is copied as one block by the threaded client.
    int32_t rendererKind = 0;
    int32_t shaderLevel = 20; // 30 on the back ends; below 20 cameras render vertex-lit
    float videoMemoryMB = 16.0f;
    int32_t metalDevice = 0;
    int32_t maxLights = 8;
    int32_t maxAnisoLevel = 1;
    int32_t maxTexUnits = 8;
    int32_t maxTexImageUnits = 1;
    int32_t maxTexCoords = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxMRTs = 1; // at most 4
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasFixedFunction = true;
    bool hasMultiSampleRT = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendColorFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSubtract = false;
    bool hasBlendMinMax = false;
    bool hasLogicalBlendOps = false;
    bool canCompressOnLoad = false;   // images decoded at run time may be compressed on request
    bool textureReadbackFlag = false; // passed on by texture pixel reading
    bool hasRenderTextureMips = false;
    bool supportsTextureFormat[kCapsTextureFormatCount];             // true for ids 0-14
    bool supportsRenderTextureFormat[kCapsRenderTextureFormatCount]; // true for 7 and 9
    bool has3DTexture = false;
    int32_t npot = 0;   // non-power-of-two textures: 0 none, 1 restricted, 2 full
    int32_t npotRT = 0; // the same for render textures
    bool compressedNeedsPOT = false;
    // sRGB textures and render targets; the player settings' linear colour space applies only with it.
    bool hasSRGBReadWrite = false;
    bool clearHonoursViewport = true;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasStencil = false;            // packed 24-bit depth with stencil
    bool hasPackedDepthSurface = false; // render targets may carry stencil; off on Adreno without depth cube maps
    bool hasNativeDepthTexture = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeShadowMap = false;
    bool hasShadowCascades = true;
    bool clearsAtFrameStart = false;
    bool rebindSurfacesAfterTargetChange = false;
    bool hasPackedDepthStencilBuffer = false; // separate front and back stencil
    bool forwardRenderingFlag = true;
    bool hasHalfFloatVertex = false;
    bool vertexColorsBGRA = false;
    bool fontTextureFlag = false;
    bool hasGrabPass = true;
    bool hasPrePassRenderLoop = false; // derived by SharedCapsPostInit
    bool noScreenSpaceShadowCollection = false;
    bool renderTextureDepthFlag = false; // sampled depth surfaces of render textures not allowed
    bool batchingFlag = false;
    bool noCubeRenderTextureMipMaps = false;
    bool no3DRenderTextureMipMaps = false;
    bool shadowMapFlag = false;
    bool shadowCascadeFlag = false;
    int32_t maxVertexAttribs = 0;
    int32_t maxVaryings = 0;
    int32_t maxSamples = 0;
    int32_t maxVertexTextureUnits = 0;
    uint32_t maxSamplesQuery = 0; // the driver enums used to query samples and to upload half floats
    uint32_t halfFloatType = 0;
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool isVivante = false;
    bool hasProgramBinary = false;
    bool useUniformBlocksForFixedFunction = false;
    bool hasDebugMarker = false;
    bool rebindSameProgram = false;
    bool highPrecisionFragmentDefault = false;
    bool preferMappedBufferUpdates = false;
    bool hasAlphaTestQCOM = false;
    bool hasKHRDebug = false;
    bool gles2VertexBufferFlag = false;
    bool dropLowAlphaTestGreater = false;
    bool useClientArraysForDynamicData = false;
    bool drawIndicesFromClientMemory = false;
    bool hasDepth24 = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasAppleMSAA = false;
    bool hasMultisampledRenderToTexture = false;
    bool forceFullColorMaskOnMSAA = false;
    bool finishBeforeTextureReupload = false;
    bool gles2DynamicBufferFlag = false;
    bool hasNonLinearDepth = false;
    bool hasNVMRT = false;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    bool useMappedTransformFeedbackBuffers = false;
    bool hasTransformFeedbackSkinning = false;
    bool allowUniformBufferSkinning = false;
    bool noPooledDynamicBuffers = false;
    bool isMaliEmulator = false;
    // Read only by the dynamic font texture: write glyphs into the texture's pixel data and upload it again
    // instead of sending each glyph to the device texture.
    bool updateFontTextureOnCpu = false;

    // The reason the device is not supported; always empty here.
    std::string CheckGPUSupported() const { return std::string(); }
    // Derives the prepass (and shadow) flag after the back end filled the record; system memory 0 = unknown.
    void SharedCapsPostInit(int systemMemoryMB);
    void SharedCapsPostInit();
};
typedef GraphicsCaps GfxCapabilities;

extern GraphicsCaps gGraphicsCaps;

// The part of the record after its text fields, which a client without a worker receives as one block
// from the process that owns the device: its offset in the record and its size.
inline size_t GraphicsCapsBlockOffset()
{
    return size_t(reinterpret_cast<const uint8_t*>(&gGraphicsCaps.rendererKind) -
                  reinterpret_cast<const uint8_t*>(&gGraphicsCaps));
}
inline size_t GraphicsCapsBlockSize() { return sizeof(GraphicsCaps) - GraphicsCapsBlockOffset(); }

// Total physical memory in MB, read once and kept; 0 when it cannot be read.
int GetSystemMemoryMB();

// Whole-token search of an extension list: the name must be non-empty without blanks, start the list or
// follow a blank, and end the list or precede a blank.
bool IsExtensionInString(const char* extensions, const char* name);
// The back end hands over the current context's extension string once (null: none can be read).
void SetGLExtensionString(const char* extensions);
bool IsGLExtensionSupported(const char* name);
