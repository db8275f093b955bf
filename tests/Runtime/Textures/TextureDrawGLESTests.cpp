// Textures on the OpenGL ES device (2.0 and 3.0 contexts, llvmpipe where there is no GPU): a Texture2D
// uploaded through its own upload and sampled by a textured quad, with the level and filter each quad size
// must show by a table; a decoded PNG drawn the right way up; a render texture drawn into and then onto the
// screen; a volume refused by the ES 2.0 device, and on a 3.0 context uploaded and sampled slice by slice.
// Every pixel of the 16 x 16 target is read back and compared with an image the test works out.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "tests/support/GlesDrawTest.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "Runtime/Textures/ImageCodecs.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "tests/support/LogCapture.h"

namespace
{
using Rgba = std::array<int, 4>;
constexpr int kSize = 16;
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct DrawTexture2D : Texture2D
{
    DrawTexture2D() : Texture2D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};
struct DrawRenderTexture : RenderTexture
{
    DrawRenderTexture() : RenderTexture(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

struct DrawTexture3D : Texture3D
{
    DrawTexture3D() : Texture3D(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

// The ES 2.0 device with volumes sent through the 3.0 upload path and their sampling set on the 3D target.
class VolumeDeviceGLES : public GfxDeviceGLES20
{
public:
    void UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override
    {
        UploadTexture3DGLES30(texture, data, dataSize, width, height, depth, TextureFormat(format), mipCount,
                              uploadFlags);
    }
    void SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisoLevel, bool hasMipMaps, int32_t colorSpace) override
    {
        if (dimension != 3)
        {
            GfxDeviceGLES20::SetTextureParams(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps,
                                              colorSpace);
            return;
        }
        glBindTexture(GL_TEXTURE_3D, EnsureGLESTextureName(texture));
        const GLint wrap = wrapMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_3D, axis, wrap);
        const GLint filter = filterMode == 0 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter);
        glBindTexture(GL_TEXTURE_3D, 0);
    }
};

// Draws the slice at depth coordinate r of a volume over the whole bound target with a GLSL ES 3.00 program.
void DrawVolumeSlice(GLuint framebuffer, GLuint texture, float r)
{
    static const char* kVertex =
        "#version 300 es\n"
        "in vec2 position;\n"
        "out vec2 uv;\n"
        "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
    static const char* kFragment = "#version 300 es\n"
                                   "precision mediump float;\n"
                                   "precision lowp sampler3D;\n"
                                   "uniform sampler3D volume;\n"
                                   "uniform float depth;\n"
                                   "in vec2 uv;\n"
                                   "out vec4 color;\n"
                                   "void main() { color = texture(volume, vec3(uv, depth)); }\n";
    const GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, kVertex}, {GL_FRAGMENT_SHADER, kFragment}})
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    static const float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_3D, texture);
    glUniform1i(glGetUniformLocation(program, "volume"), 0);
    glUniform1f(glGetUniformLocation(program, "depth"), r);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glBindTexture(GL_TEXTURE_3D, 0);
    glUseProgram(0);
    glDeleteProgram(program);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A 4 x 4 x 4 RGBA32 volume whose texel (x, y, z) is (60x, 60y, 60z, 255).
std::unique_ptr<DrawTexture3D> MakeGradientVolume()
{
    auto volume = std::make_unique<DrawTexture3D>();
    EXPECT_TRUE(volume->InitTexture(4, 4, 4, kTexFormatRGBA32, false));
    uint8_t* data = volume->GetImageData();
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                uint8_t* texel = data + ((z * 4 + y) * 4 + x) * 4;
                texel[0] = uint8_t(60 * x);
                texel[1] = uint8_t(60 * y);
                texel[2] = uint8_t(60 * z);
                texel[3] = 255;
            }
    return volume;
}

class TextureDrawGLESTest : public GlesDrawTest
{
protected:
    explicit TextureDrawGLESTest(int deviceVersion = 2) : GlesDrawTest(kSize, deviceVersion) {}

    void ReleaseDrawObjects() override
    {
        m_Textures.clear();
        m_RenderTextures.clear();
    }

    // A render texture of the size, kept until the test ends (awoken by the caller).
    DrawRenderTexture& MakeRenderTexture(int width, int height)
    {
        m_RenderTextures.push_back(std::make_unique<DrawRenderTexture>());
        DrawRenderTexture& rt = *m_RenderTextures.back();
        rt.SetWidth(width);
        rt.SetHeight(height);
        return rt;
    }

    DrawTexture2D& MakeTexture()
    {
        m_Textures.push_back(std::make_unique<DrawTexture2D>());
        return *m_Textures.back();
    }

    // Every pixel against the expected image (x, y from the bottom left), with a tolerance per channel.
    void ExpectImage(const std::function<Rgba(int x, int y)>& expected, int tolerance = 0) { ExpectTarget(expected, tolerance); }

    void Clear(int r, int g, int b)
    {
        const float color[4] = {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }

    // A quad in clip space with texture coordinates 0..1 over it.
    void Quad(float x0, float y0, float x1, float y1)
    {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(1, 1, 1, 1);
        const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        for (const auto& c : corners)
        {
            m_Device->ImmediateTexCoordAll(c[2], c[3], 0);
            m_Device->ImmediateVertex(c[0], c[1], 0);
        }
        m_Device->ImmediateEnd();
    }
    // A quad over pixels [px, px + size) x [py, py + size).
    void PixelQuad(int px, int py, int size)
    {
        const auto clip = [](int pixel) { return pixel * 2.0f / kSize - 1.0f; };
        Quad(clip(px), clip(py), clip(px + size), clip(py + size));
    }

    // One replace stage showing the texture (or, without one, the vertex colour).
    void ShowTexture(TextureID texture)
    {
        const uint32_t replace = MakeCombinerWordGLES(
            kCombReplace, texture.m_ID != 0 ? kCombSrcTexture : kCombSrcPrimary, kCombOperandColor, 0, 0);
        TexEnvCombiner stage;
        stage.colorCombiner = replace;
        stage.alphaCombiner = replace;
        TextureCombinersHandle handle = m_Device->CreateTextureCombiners(1, &stage, nullptr, true, false);
        ASSERT_TRUE(handle.IsValid());
        TextureBinding binding;
        binding.texture = texture;
        binding.bits = 2 | kTexBindingIdentityMatrix;
        std::copy(kIdentity, kIdentity + 16, binding.matrix);
        const float constant[4] = {0, 0, 0, 0};
        m_Device->SetTexturesThreadable(handle, &binding, constant);
        m_Device->DeleteTextureCombiners(handle);
    }

    std::vector<std::unique_ptr<DrawTexture2D>> m_Textures;
    std::vector<std::unique_ptr<DrawRenderTexture>> m_RenderTextures;
};

const Rgba kLevelColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
} // namespace

// An 8 x 8 texture whose four levels are each one colour, drawn on quads of 8, 4, 2 and 1 pixels: a quad of
// 8 >> n pixels shows level n under every filter that uses the chain; without one, always level 0.
TEST_P(TextureDrawGLESTest, EachQuadSizeShowsTheLevelOfItsScaleByFilter)
{
    struct Case
    {
        int filter;
        bool mipMap;
        int expectedLevel[4]; // for quads of 8, 4, 2, 1 pixels
    };
    const Case cases[] = {
        {kTexFilterNearest, true, {0, 1, 2, 3}},
        {kTexFilterBilinear, true, {0, 1, 2, 3}},
        {kTexFilterTrilinear, true, {0, 1, 2, 3}},
        {kTexFilterBilinear, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        DrawTexture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, c.mipMap ? Texture2D::kMipMapFlag : 0u, 1, 0));
        for (int level = 0; level < texture.CountDataMipmaps(); ++level)
        {
            ImageView view;
            ASSERT_TRUE(texture.GetImageView(view, 0, level));
            const Rgba& colour = kLevelColours[level];
            view.ClearImage(ColorRGBA32(uint8_t(colour[0]), uint8_t(colour[1]), uint8_t(colour[2]), 255));
        }
        texture.GetSettings().m_FilterMode = c.filter;
        texture.Apply(false, false); // the chain as filled, not rebuilt
        ASSERT_TRUE(texture.IsUploaded());
        Clear(0, 0, 0);
        ShowTexture(texture.GetTextureID());
        PixelQuad(0, 0, 8);
        PixelQuad(8, 0, 4);
        PixelQuad(8, 8, 2);
        PixelQuad(12, 12, 1);
        const auto inside = [](int x, int y, int px, int py, int size)
        { return x >= px && x < px + size && y >= py && y < py + size; };
        ExpectImage(
            [&](int x, int y)
            {
                if (inside(x, y, 0, 0, 8))
                    return kLevelColours[c.expectedLevel[0]];
                if (inside(x, y, 8, 0, 4))
                    return kLevelColours[c.expectedLevel[1]];
                if (inside(x, y, 8, 8, 2))
                    return kLevelColours[c.expectedLevel[2]];
                if (inside(x, y, 12, 12, 1))
                    return kLevelColours[c.expectedLevel[3]];
                return Rgba{0, 0, 0, 255};
            },
            c.filter == kTexFilterTrilinear ? 3 : 0);
    }
}

// A 2 x 1 texture, black then white, over the whole target: point sampling shows two halves; bilinear
// sampling at pixel centre u = (x + 0.5) / 16 reads texel coordinate 2u - 0.5, clamped at the edges.
TEST_P(TextureDrawGLESTest, MagnifiedTexelsArePointOrBilinearByTheFilterMode)
{
    for (int filter : {int(kTexFilterNearest), int(kTexFilterBilinear)})
    {
        DrawTexture2D& texture = MakeTexture();
        ASSERT_TRUE(texture.InitTexture(2, 1, kTexFormatRGBA32, 0, 1, 0));
        const uint8_t texels[8] = {0, 0, 0, 255, 255, 255, 255, 255};
        std::copy(texels, texels + 8, texture.GetRawImageData());
        texture.GetSettings().m_FilterMode = filter;
        texture.GetSettings().m_WrapMode = kTexWrapClamp;
        texture.UploadImageData();
        Clear(0, 0, 0);
        ShowTexture(texture.GetTextureID());
        Quad(-1, -1, 1, 1);
        ExpectImage(
            [&](int x, int)
            {
                if (filter == kTexFilterNearest)
                    return x < 8 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
                const double t = std::clamp(2.0 * (x + 0.5) / kSize - 0.5, 0.0, 1.0);
                const int v = int(std::lround(255.0 * t));
                return Rgba{v, v, v, 255};
            },
            filter == kTexFilterNearest ? 0 : 2);
    }
}

// A PNG whose top row is red and bottom row blue, loaded and drawn: red at the top of the target.
TEST_P(TextureDrawGLESTest, ALoadedPngIsDrawnTheRightWayUp)
{
    // The encoder's input is bottom row first: row 0 blue, row 1 red.
    const uint8_t rgb[12] = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
    std::vector<uint8_t> png;
    ASSERT_TRUE(ConvertImageToPNGFile(ImageView(2, 2, 6, kTexFormatRGB24, const_cast<uint8_t*>(rgb)), png));
    DrawTexture2D& texture = MakeTexture();
    texture.GetSettings().m_FilterMode = kTexFilterNearest;
    ASSERT_TRUE(texture.LoadImage(png.data(), png.size(), 0, false));
    ASSERT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    Clear(0, 0, 0);
    ShowTexture(texture.GetTextureID());
    Quad(-1, -1, 1, 1);
    ExpectImage([](int, int y) { return y >= 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
}

// A GL texture made outside the engine (a 1 x 2 picture: bottom texel green, top texel red) given to a
// texture as its native texture is what the texture's id draws.
TEST_P(TextureDrawGLESTest, ANativeTextureIsDrawnThroughTheTexturesId)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const uint8_t texels[8] = {0, 255, 0, 255, 255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    DrawTexture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(1, 2, kTexFormatRGBA32, 0, 1, intptr_t(name)));
    Clear(0, 0, 0);
    ShowTexture(texture.GetTextureID());
    Quad(-1, -1, 1, 1);
    ExpectImage([](int, int y) { return y >= 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}; });
}

// A render texture is made active, cleared and drawn into (its bottom-left quarter red), then the back buffer
// is made active again and the render texture is drawn over the whole target, point sampled.
TEST_P(TextureDrawGLESTest, ARenderTextureDrawnIntoIsThenDrawnOntoTheScreen)
{
    if (!RenderTexture::IsEnabled() || !gGraphicsCaps.supportsRenderTextureFormat[0])
        GTEST_SKIP() << "no render textures of format 0 on this context";
    DrawRenderTexture& rt = MakeRenderTexture(8, 8);
    rt.SetDepthFormat(1);
    rt.GetSettings().m_FilterMode = kTexFilterNearest;
    rt.AwakeAfterLoad(4);
    const int64_t bytesBefore = GetRenderTextureBytes();
    ASSERT_TRUE(RenderTexture::SetActive(&rt));
    ASSERT_TRUE(rt.IsCreated());
    EXPECT_EQ(GetActiveRenderTexture(), &rt);
    EXPECT_EQ(GetRenderTextureBytes() - bytesBefore, 8 * 8 * 4 + 8 * 8 * 2);
    int32_t viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 8);
    EXPECT_EQ(viewport[3], 8);
    EXPECT_FALSE(RenderTexture::SetActive(&rt)) << "the same target again";

    Clear(0, 255, 0);
    ShowTexture(TextureID());
    m_Device->ImmediateBegin(kPrimitiveQuads);
    m_Device->ImmediateColor(1, 0, 0, 1);
    for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}})
        m_Device->ImmediateVertex(x, y, 0);
    m_Device->ImmediateEnd();

    // Read back while bound: the bottom-left 4 x 4 red, the rest green.
    std::vector<uint8_t> inside(8 * 8 * 4);
    ImageReference image{kTexFormatRGBA32, 8, 8, 32, inside.data()};
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 8, 8, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* p = &inside[size_t((y * 8 + x) * 4)];
            ASSERT_EQ((Rgba{p[0], p[1], p[2], p[3]}), x < 4 && y < 4 ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 255, 0, 255}))
                << x << ", " << y;
        }

    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    m_Device->SetViewport(0, 0, kSize, kSize);
    Clear(0, 0, 0);
    ShowTexture(rt.GetTextureID());
    Quad(-1, -1, 1, 1);
    ExpectImage([](int x, int y) { return x < 8 && y < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}; });

    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_EQ(GetRenderTextureBytes(), bytesBefore);
}

// Reading back from an active render texture (bottom half red, top half blue, cleared through the scissor so
// no projection is involved) the way the script read-back does: the device's flipped flag decides the flip, and
// on the OpenGL ES devices it stays clear, so row 0 of the copy is the red bottom row.
// On the device of the parameter's version: 2 the ES 2.0 device, 3 the ES 3.0 device on an ES 3 context.
class TextureReadBackGLESTest : public TextureDrawGLESTest
{
protected:
    TextureReadBackGLESTest() : TextureDrawGLESTest(GetParam()) {}
};

TEST_P(TextureReadBackGLESTest, ReadPixelsFromAnActiveRenderTextureIsUpright)
{
    if (!RenderTexture::IsEnabled() || !gGraphicsCaps.supportsRenderTextureFormat[0])
        GTEST_SKIP() << "no render textures of format 0 on this context";
    DrawRenderTexture& rt = MakeRenderTexture(8, 8);
    rt.AwakeAfterLoad(4);
    const float projection5 = m_Device->GetBuiltinParamValues().matrices[kShaderMatProj][5];
    ASSERT_TRUE(RenderTexture::SetActive(&rt));
    EXPECT_FALSE(m_Device->IsProjectionFlipped());
    EXPECT_EQ(m_Device->GetBuiltinParamValues().matrices[kShaderMatProj][5], projection5);
    m_Device->SetScissorRect(0, 0, 8, 4);
    Clear(255, 0, 0);
    m_Device->SetScissorRect(0, 4, 8, 4);
    Clear(0, 0, 255);
    m_Device->DisableScissor();

    DrawTexture2D& copy = MakeTexture();
    ASSERT_TRUE(copy.InitTexture(8, 8, kTexFormatARGB32, 0, 1, 0));
    copy.ReadPixels(0, 0, 0, 8, 8, 0, 0, m_Device->IsProjectionFlipped(), false);
    std::vector<ColorRGBA32> pixels(64);
    ASSERT_TRUE(copy.GetPixels32(0, pixels.data()));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const ColorRGBA32& p = pixels[size_t(y * 8 + x)];
            const Rgba expected = y < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
            ASSERT_EQ((Rgba{p.r, p.g, p.b, p.a}), expected) << x << ", " << y;
        }
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    rt.Release();
}

// The ES 2.0 device has no volume textures: its capabilities say so and a Texture3D stays off the device;
// told otherwise, the device itself refuses with its message.
TEST_P(TextureDrawGLESTest, TheES2DeviceHasNoVolumeTexturesAndRefusesThem)
{
    EXPECT_FALSE(gGraphicsCaps.has3DTexture);
    std::unique_ptr<DrawTexture3D> volume = MakeGradientVolume();
    LogCapture log;
    volume->Apply(false);
    volume->UploadToGfxDevice();
    EXPECT_FALSE(volume->IsUploaded());
    EXPECT_EQ(GetGLESTextureName(volume->GetTextureID()), 0u) << "no GL texture was made";
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 0);
    gGraphicsCaps.has3DTexture = true;
    volume->Apply(false);
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 1);
}

// On a 3.0 context a device that sends volumes through the 3.0 upload path (as the 3.0 device will) gets the
// Texture3D's data and point filter, and a GLSL ES 3.00 draw of each slice shows texel (x / 4, y / 4, z) at
// pixel (x, y).
TEST_P(TextureDrawGLESTest, AVolumeUploadedThroughTheES3PathIsSampledSliceBySlice)
{
    if (GetParam() != 3)
        GTEST_SKIP() << "volume textures need an OpenGL ES 3.0 context";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(std::strstr(version, "OpenGL ES 3"), nullptr) << version;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    gGraphicsCaps.has3DTexture = true; // what the 3.0 context offers
    VolumeDeviceGLES* device = VORNA_NEW(VolumeDeviceGLES, VORNA_MEMLABEL(GfxDevice));
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    {
        std::unique_ptr<DrawTexture3D> volume = MakeGradientVolume();
        volume->GetSettings().m_FilterMode = kTexFilterNearest;
        volume->GetSettings().m_WrapMode = kTexWrapClamp;
        volume->Apply(false);
        ASSERT_TRUE(volume->IsUploaded());
        const GLuint name = GetGLESTextureName(volume->GetTextureID());
        ASSERT_NE(name, 0u);
        for (int z = 0; z < 4; ++z)
        {
            DrawVolumeSlice(GLuint(framebuffer), name, (z + 0.5f) / 4.0f);
            std::vector<uint8_t> pixels(kSize * kSize * 4);
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            int mismatches = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const uint8_t want[4] = {uint8_t(60 * (x / 4)), uint8_t(60 * (y / 4)), uint8_t(60 * z), 255};
                    const uint8_t* got = &pixels[size_t((y * kSize + x) * 4)];
                    if (std::memcmp(got, want, 4) != 0 && mismatches++ < 4)
                        ADD_FAILURE() << "slice " << z << " pixel (" << x << ", " << y << "): got " << int(got[0])
                                      << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3]);
                }
            EXPECT_EQ(mismatches, 0) << "slice " << z;
        }
        volume->UnloadFromGfxDevice(false);
        EXPECT_EQ(GetGLESTextureName(volume->GetTextureID()), 0u) << "the GL texture is deleted";
    }
    SetGfxDevice(m_Device);
    SetRealGfxDevice(m_Device);
    DeleteGLESObject(static_cast<GfxDevice*>(device));
}

INSTANTIATE_TEST_SUITE_P(Contexts, TextureDrawGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "OpenGLES" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Devices, TextureReadBackGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "OpenGLES" + std::to_string(info.param); });
