// Volume textures on the OpenGL ES contexts (llvmpipe where there is no GPU). The ES 2.0 device has none: its
// capabilities say so and a Texture3D stays off the device; told otherwise, the device refuses with its
// message. On a 3.0 context a device that sends volumes through the 3.0 upload path (as the 3.0 device
// will) gets a Texture3D's data and point filter, and a GLSL ES 3.00 draw samples each slice: every pixel of
// the 16 x 16 target is read back and compared with the texel the test expects there.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/Texture3D.h"
#include "tests/support/GlesDrawTarget.h"
#include "tests/support/LogCapture.h"

namespace
{
// Both tests run on the fixture below, once per context version. Its setup makes a GL context
// current and creates a square target of kSize pixels a side, and MakeVolume fills a texture whose
// colours encode their own coordinates. One test goes through the device that the target starts.
// The other registers VolumeDeviceGLES as the global device, lets Texture3D::Apply reach GL
// through it, then draws and reads back one slice at a time. The context has to be current for all
// GL work, including the cleanup in TearDown.
constexpr int kSize = 16;

// Fixes the constructor arguments so that std::make_unique can build a volume without any.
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
        // Only dimension 3 is handled here; other textures keep the ES 2.0 behaviour. For volumes
        // the anisotropy, mip map and colour space arguments have no effect.
        if (dimension != 3)
        {
            GfxDeviceGLES20::SetTextureParams(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps,
                                              colorSpace);
            return;
        }
        glBindTexture(GL_TEXTURE_3D, EnsureGLESTextureName(texture));
        const GLint wrap = wrapMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        // A volume has a third axis, so R is set along with S and T.
        for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_3D, axis, wrap);
        const GLint filter = filterMode == 0 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter);
        // The minification filter must be set too: GL's default one reads mip levels, and a volume
        // with level 0 alone would then be incomplete and not sample its data.
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter);
        glBindTexture(GL_TEXTURE_3D, 0);
    }
};

// The parameter is the major version of the context to create. A version that cannot be created
// skips the test instead of failing it.
class Texture3DDrawGLESTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // Saved before anything else, because the tests overwrite the global capabilities and
        // TearDown puts this copy back.
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(GetParam(), nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << GetParam() << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(m_Target.CreateTarget(kSize));
        GLint framebuffer = 0;
        // Relies on CreateTarget leaving its framebuffer bound; the name is kept so that later
        // steps can bind it again after the device has changed the binding.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        m_Framebuffer = GLuint(framebuffer);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skip in SetUp, so there may be no context to
        // clean up.
        if (m_Context == nullptr)
            return;
        // The order matters: the texture goes while its device is still registered, the device is
        // unregistered before it is deleted, and the context stays current until the GL objects
        // are gone.
        m_Texture.reset();
        if (m_VolumeDevice != nullptr)
        {
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            DeleteGLESObject(static_cast<GfxDevice*>(m_VolumeDevice));
        }
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    // A 4 x 4 x 4 RGBA32 volume whose texel (x, y, z) is (60x, 60y, 60z, 255).
    DrawTexture3D& MakeVolume()
    {
        // Replaces any earlier volume, so a reference returned before becomes invalid. The data
        // stays in memory until the caller applies it.
        m_Texture = std::make_unique<DrawTexture3D>();
        EXPECT_TRUE(m_Texture->InitTexture(4, 4, 4, kTexFormatRGBA32, false));
        uint8_t* data = m_Texture->GetImageData();
        for (int z = 0; z < 4; ++z)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    // Rows follow each other within a slice, and slices follow each other. Texel
                    // (1, 2, 3) starts at byte ((3 * 4 + 2) * 4 + 1) * 4 = 228 and holds (60, 120,
                    // 180, 255).
                    uint8_t* texel = data + ((z * 4 + y) * 4 + x) * 4;
                    texel[0] = uint8_t(60 * x);
                    texel[1] = uint8_t(60 * y);
                    texel[2] = uint8_t(60 * z);
                    texel[3] = 255;
                }
        return *m_Texture;
    }

    // Draws the slice at depth coordinate r of the volume over the whole target with a GLSL ES 3.00 program.
    void DrawSlice(GLuint texture, float r)
    {
        static const char* kVertex =
            "#version 300 es\n"
            "in vec2 position;\n"
            "out vec2 uv;\n"
            "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
        // GLSL ES 3.00 gives fragment shaders no default precision for float or sampler3D, so
        // without the two precision lines the shader would not compile.
        static const char* kFragment = "#version 300 es\n"
                                       "precision mediump float;\n"
                                       "precision lowp sampler3D;\n"
                                       "uniform sampler3D volume;\n"
                                       "uniform float depth;\n"
                                       "in vec2 uv;\n"
                                       "out vec4 color;\n"
                                       "void main() { color = texture(volume, vec3(uv, depth)); }\n";
        // Built on the first call and reused for the later slices.
        if (m_Program == 0)
        {
            m_Program = glCreateProgram();
            for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, kVertex}, {GL_FRAGMENT_SHADER, kFragment}})
            {
                const GLuint shader = glCreateShader(kind);
                glShaderSource(shader, 1, &source, nullptr);
                glCompileShader(shader);
                GLint compiled = 0;
                glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
                ASSERT_EQ(compiled, GL_TRUE);
                glAttachShader(m_Program, shader);
                // The shader is only marked for deletion here; GL keeps it while it is attached to
                // the program.
                glDeleteShader(shader);
            }
            // Takes effect only at the next link, so it has to come before glLinkProgram.
            // Attribute 0 is the one the draw feeds.
            glBindAttribLocation(m_Program, 0, "position");
            glLinkProgram(m_Program);
            GLint linked = 0;
            glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
            ASSERT_EQ(linked, GL_TRUE);
        }
        static const float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glViewport(0, 0, kSize, kSize);
        // The device may have left other state behind, and any of these could drop or alter pixels
        // of the quad.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The quad is read from client memory, which needs the default vertex array and no array
        // buffer; with a buffer bound, the kQuad pointer would be taken as an offset into it.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(m_Program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_3D, texture);
        glUniform1i(glGetUniformLocation(m_Program, "volume"), 0);
        glUniform1f(glGetUniformLocation(m_Program, "depth"), r);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glBindTexture(GL_TEXTURE_3D, 0);
        glUseProgram(0);
        // GL keeps an error flag until it is read, so this also reports errors raised by earlier
        // calls. The ASSERT macros leave DrawSlice only, and the calling test runs on.
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    GraphicsCaps m_SavedCaps;
    // Declared before the target and the texture, so it is destroyed after them.
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
    GLuint m_Framebuffer = 0;
    GLuint m_Program = 0;
    // Owned by the fixture through a raw pointer and deleted in TearDown; null in the test that
    // uses the target's own device.
    VolumeDeviceGLES* m_VolumeDevice = nullptr;
    std::unique_ptr<DrawTexture3D> m_Texture;
};
} // namespace

// The log count is cumulative: it stays 0 while the capability is off, since the texture never
// reaches the device, and becomes 1 once the flag is forced on.
TEST_P(Texture3DDrawGLESTest, TheES2DeviceHasNoVolumeTexturesAndRefusesThem)
{
    ASSERT_NE(m_Target.StartDevice(kSize), nullptr);
    EXPECT_FALSE(gGraphicsCaps.has3DTexture);
    DrawTexture3D& volume = MakeVolume();
    LogCapture log;
    volume.Apply(false);
    volume.UploadToGfxDevice();
    EXPECT_FALSE(volume.IsUploaded());
    EXPECT_EQ(GetGLESTextureName(volume.GetTextureID()), 0u) << "no GL texture was made";
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 0);
    // Told that volumes exist, the device itself refuses.
    gGraphicsCaps.has3DTexture = true;
    volume.Apply(false);
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 1);
    m_Texture.reset();
}

TEST_P(Texture3DDrawGLESTest, AVolumeUploadedThroughTheES3PathIsSampledSliceBySlice)
{
    if (GetParam() != 3)
        GTEST_SKIP() << "volume textures need an OpenGL ES 3.0 context";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(std::strstr(version, "OpenGL ES 3"), nullptr) << version;
    InitCapsGLES20(gGraphicsCaps);
    // Set after InitCapsGLES20, which fills in the same structure.
    gGraphicsCaps.has3DTexture = true; // what the 3.0 context offers
    m_VolumeDevice = VORNA_NEW(VolumeDeviceGLES, VORNA_MEMLABEL(GfxDevice));
    SetGfxDevice(m_VolumeDevice);
    SetRealGfxDevice(m_VolumeDevice);

    DrawTexture3D& volume = MakeVolume();
    // Set before Apply so that the sampler settings go out with the upload. Point filtering keeps
    // neighbouring texels from blending, which the exact comparison below depends on.
    volume.GetSettings().m_FilterMode = kTexFilterNearest;
    volume.GetSettings().m_WrapMode = kTexWrapClamp;
    volume.Apply(false);
    ASSERT_TRUE(volume.IsUploaded());
    const GLuint name = GetGLESTextureName(volume.GetTextureID());
    ASSERT_NE(name, 0u);
    for (int z = 0; z < 4; ++z)
    {
        // Every expected pixel has alpha 255, so one that the draw missed keeps alpha 0 and cannot
        // pass.
        glClearColor(0, 0, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glClear(GL_COLOR_BUFFER_BIT);
        // Aims at the middle of the slice: z = 1 gives 1.5 / 4 = 0.375, half way between its
        // bounds 0.25 and 0.5.
        DrawSlice(name, (z + 0.5f) / 4.0f);
        std::array<uint8_t, kSize * kSize * 4> pixels{};
        // Rows are read from the bottom up, and v also grows upwards, so row 0 matches texel row 0
        // without a flip.
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int mismatches = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                // Pixel (x, y) samples texel (x / 4, y / 4) of slice z, point sampled.
                const uint8_t want[4] = {uint8_t(60 * (x / 4)), uint8_t(60 * (y / 4)), uint8_t(60 * z), 255};
                const uint8_t* got = &pixels[size_t((y * kSize + x) * 4)];
                // Counts every mismatch but prints only the first four of a slice.
                if (std::memcmp(got, want, 4) != 0 && mismatches++ < 4)
                    ADD_FAILURE() << "slice " << z << " pixel (" << x << ", " << y << "): got " << int(got[0]) << ","
                                  << int(got[1]) << "," << int(got[2]) << "," << int(got[3]);
            }
        EXPECT_EQ(mismatches, 0) << "slice " << z;
    }
    glDeleteProgram(m_Program);
    volume.UnloadFromGfxDevice(false);
    EXPECT_EQ(GetGLESTextureName(volume.GetTextureID()), 0u) << "the GL texture is deleted";
}

// The generator yields the names OpenGLES2 and OpenGLES3.
INSTANTIATE_TEST_SUITE_P(Contexts, Texture3DDrawGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "OpenGLES" + std::to_string(info.param); });
