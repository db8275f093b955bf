// The capabilities record: defaults before a back end, the prepass rule, the whole-token extension query.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"

// These tests fix three parts of the capabilities record: the values a fresh record holds, the
// flag SharedCapsPostInit derives from the fields set before it, and the extension lookup. The
// record tests use a local GraphicsCaps, so nothing carries over between them. The extension test
// also sets the list that IsGLExtensionSupported reads and clears it again at the end.
TEST(GraphicsCaps, DefaultsBeforeABackEnd)
{
    const GraphicsCaps caps;
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_FALSE(caps.hasRenderToTexture);
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.videoMemoryMB, 16.0f);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTexImageUnits, 1);
    EXPECT_TRUE(caps.hasFixedFunction);
    EXPECT_TRUE(caps.clearHonoursViewport);
    EXPECT_TRUE(caps.hasShadowCascades);
    EXPECT_TRUE(caps.forwardRenderingFlag);
    EXPECT_TRUE(caps.hasGrabPass);
    EXPECT_TRUE(caps.supportsTextureFormat[0]);
    EXPECT_TRUE(caps.supportsTextureFormat[14]);
    EXPECT_FALSE(caps.supportsTextureFormat[15]);
    EXPECT_FALSE(caps.supportsTextureFormat[34]);
    // Of all render texture formats only 7 and 9 start out supported.
    for (int i = 0; i < kCapsRenderTextureFormatCount; ++i)
        EXPECT_EQ(caps.supportsRenderTextureFormat[i], i == 7 || i == 9) << i;
    EXPECT_EQ(caps.CheckGPUSupported(), "");
}

TEST(GraphicsCaps, PrePassNeedsEveryCapabilityAndEnoughMemory)
{
    GraphicsCaps caps;
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasPackedDepthSurface = true;
    caps.hasPackedDepthStencilBuffer = true;
    // The limit is inclusive: 449 fails and 450 passes. A size of 0 passes too, so the rule is not
    // a plain minimum.
    struct Case
    {
        int memoryMB;
        bool prePass;
    } cases[] = {{400, false}, {449, false}, {450, true}, {1024, true}, {0, true}};
    for (const Case& c : cases)
    {
        caps.SharedCapsPostInit(c.memoryMB);
        EXPECT_EQ(caps.hasPrePassRenderLoop, c.prePass) << c.memoryMB;
    }
    // The loop ended with the flag true, so a false here shows that each call works it out afresh
    // instead of only ever setting it.
    caps.hasPackedDepthStencilBuffer = false;
    caps.SharedCapsPostInit(1024);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
    // Restored so that the shader level is the one thing lacking.
    caps.hasPackedDepthStencilBuffer = true;
    caps.shaderLevel = 20;
    caps.SharedCapsPostInit(1024);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

TEST(GraphicsCaps, ExtensionsMatchWholeTokensOnly)
{
    // "GL_OES_depth" begins both tokens, so a plain substring search would wrongly find it.
    const char* list = "GL_OES_depth_texture GL_OES_depth24";
    struct Case
    {
        const char* extensions;
        const char* name;
        bool found;
    } cases[] = {
        {list, "GL_OES_depth", false},
        {list, "GL_OES_depth24", true},
        {list, "GL_OES_depth_texture", true},
        {list, "GL_OES_depth_texture GL_OES_depth24", false}, // a name holding a blank
        {list, "", false},
        {"GL_OES_depth24_fake GL_EXT_foo", "GL_OES_depth24", false},
        {"GL_EXT_fooGL_OES_depth24 GL_OES_depth24", "GL_OES_depth24", true}, // a later occurrence counts
        {"XGL_A GL_A", "GL_A", true},
        {nullptr, "GL_A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsExtensionInString(c.extensions, c.name), c.found) << c.name;
    SetGLExtensionString(nullptr);
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth24"));
    SetGLExtensionString(list);
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_depth24"));
    SetGLExtensionString(nullptr);
}
