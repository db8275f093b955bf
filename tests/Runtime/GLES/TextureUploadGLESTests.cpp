// Texture uploads on a real OpenGL ES 3.0 context: each texel is read back through texelFetch into an
// RGBA8 target of the level's size, so every format (compressed, alpha, 3D) is compared texel by texel.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "tests/support/LogCapture.h"

namespace
{

typedef std::vector<std::array<uint8_t, 4>> Texels;

// Uploads textures on a current OpenGL ES 3 context and reads them back by drawing. Read fetches
// one level or slice with texelFetch into a renderbuffer of the same size, so the tests compare
// decoded texels and not the bytes they passed in. SetUp replaces the format flags and limits in
// gGraphicsCaps with fixed ones, which makes the choice between native upload, conversion and
// decoding independent of the GPU; TearDown restores them. Ids come from NewTexture, which records
// them for deletion.
class TextureUploadGLES : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        // A missing context fails the test here instead of skipping it. GoogleTest then leaves out
        // the test body but still runs TearDown, which is why TearDown checks m_Context.
        ASSERT_NE(m_Context, nullptr) << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        for (bool& flag : gGraphicsCaps.supportsTextureFormat)
            flag = false;
        // Formats 1 to 14 are marked as supported and the rest as unsupported. A test that needs
        // another answer sets that one flag itself before it uploads.
        for (int f = 1; f <= 14; ++f)
            gGraphicsCaps.supportsTextureFormat[f] = true;
        // Large enough that no test here skips a level for its size unless it lowers the limit
        // first.
        gGraphicsCaps.maxTextureSize = 4096;
        gGraphicsCaps.hasMipMaxLevel = false;
        // Two programs are needed because the sampler type in the shader must match the texture
        // target. The 3D one takes the slice as the third coordinate.
        m_Program2D = MakeProgram("sampler2D", "texelFetch(t, ivec2(gl_FragCoord.xy), lod)");
        m_Program3D = MakeProgram("sampler3D", "texelFetch(t, ivec3(ivec2(gl_FragCoord.xy), slice), lod)");
        glGenFramebuffers(1, &m_Framebuffer);
        glGenVertexArrays(1, &m_VertexArray);
    }

    void TearDown() override
    {
        if (m_Context != nullptr)
        {
            // Runs while the context is still current, as deleting GL objects needs one. The list
            // also holds ids whose upload was refused on purpose.
            for (TextureID id : m_Textures)
                DeleteGLESTexture(id);
            glDeleteProgram(m_Program2D);
            glDeleteProgram(m_Program3D);
            glDeleteFramebuffers(1, &m_Framebuffer);
            glDeleteVertexArrays(1, &m_VertexArray);
            GlesContext::SetCurrent(nullptr);
        }
        gGraphicsCaps = m_SavedCaps;
    }

    TextureID NewTexture()
    {
        // Static, so the count goes on from test to test and an id is not used twice in one run;
        // the first is 900001. A mapping from id to GL name left by an earlier test can't be
        // picked up by mistake.
        static int64_t next = 900000;
        m_Textures.push_back(TextureID(++next));
        return m_Textures.back();
    }

    static GLuint MakeProgram(const char* sampler, const char* fetch)
    {
        // Draws one triangle over the whole target without any vertex buffer. Vertex ids 0, 1 and
        // 2 give the corners (-1, -1), (3, -1) and (-1, 3), and clipping leaves exactly the
        // viewport.
        const std::string vertex = "#version 300 es\n"
                                   "void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0;\n"
                                   "gl_Position = vec4(p, 0.0, 1.0); }\n";
        // The sampler's precision is stated because GLSL ES 3.00 has no default for sampler3D, and
        // the shader would not compile without it. The lod and slice uniforms exist in both
        // programs, but the 2D one leaves slice unused.
        const std::string fragment =
            std::string("#version 300 es\nprecision highp float; precision highp ") + sampler + ";\nuniform highp " +
            sampler + " t; uniform int lod; uniform int slice; out vec4 o;\nvoid main() { o = " + fetch + "; }\n";
        GLuint program = glCreateProgram();
        for (auto [type, text] :
             {std::pair<GLenum, std::string>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}})
        {
            GLuint shader = glCreateShader(type);
            const char* source = text.c_str();
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            // EXPECT and not ASSERT, as the function returns a value and a fatal assertion can
            // only return from a void function. The shader text is printed on failure.
            EXPECT_TRUE(ok) << text;
            glAttachShader(program, shader);
            // The shader is attached, so this only marks it; GL frees it together with the
            // program.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        return program;
    }

    // The texels of one level (and slice) of the texture bound to target, row by row from the bottom.
    Texels Read(TextureID texture, GLenum target, int width, int height, int level = 0, int slice = 0)
    {
        GLuint colour = 0;
        // A new renderbuffer for each call, in the exact size of the level, so that one fragment
        // falls on one texel: gl_FragCoord (2.5, 1.5) becomes texel (2, 1).
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, width, height);
        // Targets other than GL_TEXTURE_3D use the 2D program. Cube maps fit neither and are read
        // through a framebuffer in their own test.
        const GLuint program = target == GL_TEXTURE_3D ? m_Program3D : m_Program2D;
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, GetGLESTextureName(texture));
        // A mipmap filter makes completeness depend on the levels up to the maximum level. A
        // texture with one level larger than 1 x 1 can thus be read only if its
        // GL_TEXTURE_MAX_LEVEL was lowered, by the upload or by the test.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glUniform1i(glGetUniformLocation(program, "t"), 0);
        glUniform1i(glGetUniformLocation(program, "lod"), level);
        // The 2D program does not use this uniform, so its location may be -1; GL ignores a value
        // set there without an error.
        glUniform1i(glGetUniformLocation(program, "slice"), slice);
        glBindVertexArray(m_VertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Texels texels(size_t(width) * size_t(height));
        // Four bytes a texel keep each row a multiple of the default pack alignment of 4, so rows
        // follow one another without padding and texel (x, y) is at y * width + x.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The framebuffer is still bound, so deleting the renderbuffer also detaches it and the
        // next call starts with an empty attachment.
        glDeleteRenderbuffers(1, &colour);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return texels;
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GLuint m_Program2D = 0;
    GLuint m_Program3D = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_VertexArray = 0;
    std::vector<TextureID> m_Textures;
};

// Gives the captured lines in order and nothing else, so comparing the whole vector also proves
// that no further line was printed.
std::vector<std::string> Texts(const LogCapture& log)
{
    std::vector<std::string> texts;
    for (const CapturedLine& line : log.Lines())
        texts.push_back(line.text);
    return texts;
}

// 4 x 4 texels of RGBA32, texel i = (16 i, 255 - 16 i, i, 200).
std::vector<uint8_t> RGBA32Texels(int count)
{
    std::vector<uint8_t> bytes;
    // The casts keep the low byte. Up to 16 texels nothing wraps: i = 15 gives (240, 15, 15, 200).
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), {uint8_t(16 * i), uint8_t(255 - 16 * i), uint8_t(i), 200});
    return bytes;
}

Texels AsTexels(const std::vector<uint8_t>& rgba)
{
    // Four bytes make one texel; a remainder of fewer than four would be dropped.
    Texels texels(rgba.size() / 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
    return texels;
}

TEST_F(TextureUploadGLES, NativeRGBA32LevelsAreUploadedAndTheirSizeRegistered)
{
    // Level 0: 4 x 4 distinct texels; level 1: 2 x 2; level 2: 1 x 1.
    std::vector<uint8_t> data = RGBA32Texels(16);
    const std::vector<uint8_t> level1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    data.insert(data.end(), level1.begin(), level1.end());
    data.insert(data.end(), {90, 91, 92, 93});
    const TextureID id = NewTexture();
    // The levels lie back to back without headers, so the upload has to work out the offsets:
    // level 0 at byte 0, level 1 at 64, level 2 at 80, 84 bytes in all. A wrong level size would
    // show as shifted texels in the later levels.
    UploadTexture2DGLES30(id, 2, data.data(), int32_t(data.size()), 4, 4, kTexFormatRGBA32, 3, 0, 0, 0);
    ASSERT_NE(GetGLESTextureName(id), 0u);
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 4, 4, 0), AsTexels(RGBA32Texels(16)));
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 2, 2, 1), AsTexels(level1));
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 1, 1, 2), (Texels{{90, 91, 92, 93}}));
    EXPECT_EQ(GetRegisteredGpuMemory(GetGLESTextureName(id), kGpuTextureMemory), 64u + 16u + 4u);
}

// The API names textures and buffers apart, so a texture and a buffer may carry the same name; their
// storage is counted apart and neither registration is taken for a second one of the other.
TEST_F(TextureUploadGLES, TextureAndBufferOfOneNameAreCountedApart)
{
    std::vector<uint8_t> data = RGBA32Texels(4);
    const TextureID id = NewTexture();
    UploadTexture2DGLES30(id, 2, data.data(), int32_t(data.size()), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    const GLuint texture = GetGLESTextureName(id);
    ASSERT_NE(texture, 0u);
    // A buffer given the texture's name registers its storage under it.
    LogCapture log;
    // Called without a kind, the registry files the storage as a buffer's. The 96 bytes then stand
    // beside the 16 of the 2 x 2 texture under the same number.
    RegisterGpuMemory(texture, 96, nullptr);
    EXPECT_EQ(log.Count("already registered"), 0) << log.Text();
    EXPECT_EQ(GetRegisteredGpuMemory(texture), 96u);
    EXPECT_EQ(GetRegisteredGpuMemory(texture, kGpuTextureMemory), 16u);
    // Removing the buffer's entry must leave the texture's alone, otherwise the totals would be
    // wrong as soon as GL gives both the same name.
    UnregisterGpuMemory(texture);
    EXPECT_EQ(GetRegisteredGpuMemory(texture), 0u);
    EXPECT_EQ(GetRegisteredGpuMemory(texture, kGpuTextureMemory), 16u);
}

TEST_F(TextureUploadGLES, SkippedLevelsLeaveTheNextLevelAsLevelZero)
{
    std::vector<uint8_t> data(64, 7);
    data.insert(data.end(), {10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 43});
    const TextureID id = NewTexture();
    // The 1 near the end asks for one level to be skipped. The 64 bytes of 7s must still be
    // stepped over in the source, as the 2 x 2 level starts behind them; a 7 in the result would
    // mean the offset was not moved.
    UploadTexture2DGLES30(id, 2, data.data(), int32_t(data.size()), 4, 4, kTexFormatRGBA32, 2, 0, 1, 0);
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 2, 2, 0),
              (Texels{{10, 20, 30, 40}, {11, 21, 31, 41}, {12, 22, 32, 42}, {13, 23, 33, 43}}));
    // Only the uploaded 2 x 2 level counts, 2 * 2 * 4 bytes. The 2.0 upload below counts skipped
    // levels too.
    EXPECT_EQ(GetRegisteredGpuMemory(GetGLESTextureName(id), kGpuTextureMemory), 16u);
}

struct ConversionCase
{
    TextureFormat format;
    std::vector<uint8_t> source; // 2 texels
    std::vector<std::array<uint8_t, 4>> expected;
    const char* warning;
};

TEST_F(TextureUploadGLES, FormatsWithoutAGLFormatAreConvertedWithAWarning)
{
    // Both formats are flagged as supported by SetUp (5 and 8 are within 1 to 14) and are
    // converted all the same, because GL has no matching byte order for them. ARGB32 bytes 128,
    // 40, 50, 60 become 40, 50, 60, 128; BGR24 swaps red and blue and reads alpha as 255.
    const ConversionCase cases[] = {
        {kTexFormatARGB32,
         {255, 10, 20, 30, 128, 40, 50, 60},
         {{10, 20, 30, 255}, {40, 50, 60, 128}},
         "WARNING: no native support for texture format 5, converting to 4!\n"},
        {kTexFormatBGR24,
         {30, 20, 10, 60, 50, 40},
         {{10, 20, 30, 255}, {40, 50, 60, 255}},
         "WARNING: no native support for texture format 8, converting to 3!\n"},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(int(c.format));
        LogCapture log;
        const TextureID id = NewTexture();
        UploadTexture2DGLES30(id, 2, c.source.data(), int32_t(c.source.size()), 2, 1, c.format, 1, 0, 0, 0);
        // The warning appears once for each upload and is the only line.
        EXPECT_EQ(Texts(log), std::vector<std::string>{c.warning});
        EXPECT_EQ(Read(id, GL_TEXTURE_2D, 2, 1), c.expected);
    }
}

// The player's brief console leaves the conversion's note out; the texels are converted the same.
TEST_F(TextureUploadGLES, TheBriefConsoleConvertsWithoutTheNote)
{
    const std::vector<uint8_t> argb = {255, 10, 20, 30, 128, 40, 50, 60};
    LogCapture log;
    SetConsoleForm(ConsoleForm::kBrief);
    const TextureID id = NewTexture();
    UploadTexture2DGLES30(id, 2, argb.data(), int32_t(argb.size()), 2, 1, kTexFormatARGB32, 1, 0, 0, 0);
    // Set back straight after the upload, so that it is the only one made in the brief form and
    // later tests find the full one.
    SetConsoleForm(ConsoleForm::kFull);
    EXPECT_TRUE(Texts(log).empty());
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 2, 1), (Texels{{10, 20, 30, 255}, {40, 50, 60, 128}}));
}

// One ETC2 RGB block in individual mode: left half (base 0x88 per channel), right half (0x33), table 0,
// every pixel index 0 (modifier +2): left texels 0x8A, right texels 0x35.
const std::vector<uint8_t> kETC2Block = {0x83, 0x83, 0x83, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST_F(TextureUploadGLES, UnsupportedCompressedFormatsAreDecodedOnTheCPUAsTheGPUDecodesThem)
{
    const TextureID native = NewTexture();
    gGraphicsCaps.supportsTextureFormat[kTexFormatETC2_RGB] = true;
    // The GPU's own decoding serves as the reference; OpenGL ES 3.0 requires ETC2, so it is there
    // on any such context.
    UploadTexture2DGLES30(native, 2, kETC2Block.data(), 8, 4, 4, kTexFormatETC2_RGB, 1, 0, 0, 0);
    const Texels fromGPU = Read(native, GL_TEXTURE_2D, 4, 4);
    EXPECT_EQ(GetRegisteredGpuMemory(GetGLESTextureName(native), kGpuTextureMemory), 8u);

    // The same bytes with the flag off take the CPU path and end up as RGBA32, which is why the
    // registered size grows from 8 bytes for the block to 4 * 4 * 4 = 64.
    gGraphicsCaps.supportsTextureFormat[kTexFormatETC2_RGB] = false;
    LogCapture log;
    const TextureID decoded = NewTexture();
    UploadTexture2DGLES30(decoded, 2, kETC2Block.data(), 8, 4, 4, kTexFormatETC2_RGB, 1, 0, 0, 0);
    EXPECT_EQ(Texts(log),
              std::vector<std::string>{"WARNING: ETC2 compressed texture format not supported, decompressing!\n"});
    EXPECT_EQ(Read(decoded, GL_TEXTURE_2D, 4, 4), fromGPU);
    // The fixed values keep the two paths from agreeing on a wrong result. Texel 0 lies in the
    // left half of the block, texel 3 in the right half.
    EXPECT_EQ(fromGPU[0], (std::array<uint8_t, 4>{0x8A, 0x8A, 0x8A, 255}));
    EXPECT_EQ(fromGPU[3], (std::array<uint8_t, 4>{0x35, 0x35, 0x35, 255}));
    EXPECT_EQ(GetRegisteredGpuMemory(GetGLESTextureName(decoded), kGpuTextureMemory), 64u);
}

TEST_F(TextureUploadGLES, ETC1IsUploadedAsETC2AndSmallLevelsDecodeThroughAWholeBlock)
{
    // ETC1 data is valid ETC2 RGB data: the 3.0 upload hands it to the GPU as ETC2.
    gGraphicsCaps.supportsTextureFormat[kTexFormatETC1_RGB4] = true;
    const TextureID etc1 = NewTexture();
    UploadTexture2DGLES30(etc1, 2, kETC2Block.data(), 8, 4, 4, kTexFormatETC1_RGB4, 1, 0, 0, 0);
    const Texels full = Read(etc1, GL_TEXTURE_2D, 4, 4);
    EXPECT_EQ(full[0], (std::array<uint8_t, 4>{0x8A, 0x8A, 0x8A, 255}));

    // A 2 x 2 level of the same block decoded on the CPU keeps the block's lower-left texels.
    LogCapture log;
    const TextureID small = NewTexture();
    // The level is smaller than a block but still takes a whole block of 8 bytes. Decoding has to
    // fill 4 x 4 texels and copy out the part that counts: columns 0 and 1 of rows 0 and 1, which
    // are indices 0, 1, 4 and 5 of the full image.
    UploadTexture2DGLES30(small, 2, kETC2Block.data(), 8, 2, 2, kTexFormatETC2_RGB, 1, 0, 0, 0);
    EXPECT_EQ(Read(small, GL_TEXTURE_2D, 2, 2), (Texels{full[0], full[1], full[4], full[5]}));
}

TEST_F(TextureUploadGLES, DecodeFailuresAreLoggedAndTheLevelStillUploaded)
{
    // The CPU decoder knows no DXT: the level is uploaded as zeroed texels.
    const std::vector<uint8_t> block(16, 0xFF);
    gGraphicsCaps.supportsTextureFormat[kTexFormatDXT5] = false;
    LogCapture log;
    const TextureID id = NewTexture();
    UploadTexture2DGLES30(id, 2, block.data(), 16, 4, 4, kTexFormatDXT5, 1, 0, 0, 0);
    EXPECT_TRUE(log.Contains("WARNING: DXT compressed texture format not supported, decompressing!\n"));
    EXPECT_TRUE(log.Contains("Decompressing level 0 failed!"));
    // The level exists with defined content, transparent black, in spite of the failure. Without
    // it the texture would be incomplete or hold whatever was in memory.
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 4, 4), Texels(16, {0, 0, 0, 0}));
}

TEST_F(TextureUploadGLES, SRGBFormsAreChosenOnlyWhereTheFormatHasOne)
{
    // 188 in sRGB is about 0.5 linear; format 7 has no sRGB form and keeps its values.
    const std::vector<uint8_t> rgba = {188, 188, 188, 255};
    const TextureID srgb = NewTexture();
    UploadTexture2DGLES30(srgb, 2, rgba.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 1);
    // The fetch turns sRGB into linear before the shader sees it and the target is plain RGBA8, so
    // the result stays linear: 188 / 255 = 0.737, decoded to about 0.503, gives 128. The margin of
    // 2 allows for rounding in the GPU. Alpha is never sRGB encoded and stays 255.
    const std::array<uint8_t, 4> linear = Read(srgb, GL_TEXTURE_2D, 1, 1)[0];
    EXPECT_NEAR(linear[0], 128, 2);
    EXPECT_EQ(linear[3], 255);

    const uint16_t white565 = 0xFFFF;
    const TextureID rgb565 = NewTexture();
    UploadTexture2DGLES30(rgb565, 2, reinterpret_cast<const uint8_t*>(&white565), 2, 1, 1, kTexFormatRGB565, 1, 0, 0,
                          1);
    EXPECT_EQ(Read(rgb565, GL_TEXTURE_2D, 1, 1)[0], (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

TEST_F(TextureUploadGLES, SubRectanglesAreConvertedIntoTheUploadedFormat)
{
    const std::vector<uint8_t> base(16 * 4, 0);
    const TextureID id = NewTexture();
    UploadTexture2DGLES30(id, 2, base.data(), int32_t(base.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0);
    // Two ARGB32 texels at (1, 2) and (2, 2).
    const std::vector<uint8_t> argb = {255, 1, 2, 3, 254, 4, 5, 6};
    LogCapture log;
    // The data is ARGB32 but the texture was made as RGBA32, and GL accepts a partial update only
    // in a format that fits the texture. The rectangle is therefore converted first: 254, 4, 5, 6
    // arrives as 4, 5, 6, 254.
    UploadTextureSubData2DGLES30(id, argb.data(), 8, 0, 1, 2, 2, 1, kTexFormatARGB32, 0);
    const Texels texels = Read(id, GL_TEXTURE_2D, 4, 4);
    EXPECT_EQ(texels[2 * 4 + 1], (std::array<uint8_t, 4>{1, 2, 3, 255}));
    EXPECT_EQ(texels[2 * 4 + 2], (std::array<uint8_t, 4>{4, 5, 6, 254}));
    // The neighbours to the right and in the row below must keep their zeros; a wrong width or row
    // offset would spill into them.
    EXPECT_EQ(texels[2 * 4 + 3], (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(texels[1 * 4 + 1], (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(TextureUploadGLES, CompressedRectanglesAreDecodedAndShortDataIsRefused)
{
    // A 2 x 2 rectangle of one ETC2 block at (1, 1) of a zeroed 4 x 4 texture, through both versions.
    for (auto upload : {UploadTextureSubData2DGLES20, UploadTextureSubData2DGLES30})
    {
        const std::vector<uint8_t> base(16 * 4, 0);
        const TextureID id = NewTexture();
        UploadTexture2DGLES30(id, 2, base.data(), int32_t(base.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0);
        LogCapture log;
        // The texture is RGBA32, so the block is decoded before the update, and the rectangle may
        // start at (1, 1), where a compressed update could not. Only the first two columns of the
        // block are used, both from its left half, hence one colour for all four texels.
        upload(id, kETC2Block.data(), 8, 0, 1, 1, 2, 2, kTexFormatETC2_RGB, 0);
        const Texels texels = Read(id, GL_TEXTURE_2D, 4, 4);
        const std::array<uint8_t, 4> left = {0x8A, 0x8A, 0x8A, 255};
        const std::array<uint8_t, 4> none = {0, 0, 0, 0};
        EXPECT_EQ(texels[1 * 4 + 1], left);
        EXPECT_EQ(texels[2 * 4 + 2], left);
        EXPECT_EQ(texels[0], none);
        EXPECT_EQ(texels[3 * 4 + 3], none);

        // Seven bytes cannot hold the block: nothing is read or uploaded.
        log.Clear();
        // Different bytes from the first update, so that an upload that should have been refused
        // would change the texture.
        const std::vector<uint8_t> other(8, 0xFF);
        // A 2 x 2 rectangle still needs the full 8 bytes of its block. The check must count whole
        // blocks, not texels, and come before the decoder reads the data.
        upload(id, other.data(), 7, 0, 0, 0, 2, 2, kTexFormatETC2_RGB, 0);
        EXPECT_TRUE(log.Contains("Texture data is smaller than the rectangle it updates"));
        EXPECT_EQ(Read(id, GL_TEXTURE_2D, 4, 4), texels);
    }
}

TEST_F(TextureUploadGLES, ThreeDimensionalTexturesConvertEachSliceAndRefuseCompressedData)
{
    // 1 x 1 x 2 of BGR24.
    const std::vector<uint8_t> data = {3, 2, 1, 6, 5, 4};
    const TextureID id = NewTexture();
    // A slice is 3 bytes here, so slice 1 starts at byte 3 and 6, 5, 4 must come out as 4, 5, 6.
    // Converting one slice only would leave the second one wrong.
    UploadTexture3DGLES30(id, data.data(), 6, 1, 1, 2, kTexFormatBGR24, 1, 0);
    EXPECT_EQ(Read(id, GL_TEXTURE_3D, 1, 1, 0, 0)[0], (std::array<uint8_t, 4>{1, 2, 3, 255}));
    EXPECT_EQ(Read(id, GL_TEXTURE_3D, 1, 1, 0, 1)[0], (std::array<uint8_t, 4>{4, 5, 6, 255}));
    // Counted as RGB24, the format it was converted to: 1 * 1 * 2 texels of 3 bytes.
    EXPECT_EQ(GetRegisteredGpuMemory(GetGLESTextureName(id), kGpuTextureMemory), 6u);

    LogCapture log;
    UploadTexture3DGLES30(NewTexture(), kETC2Block.data(), 8, 4, 4, 1, kTexFormatETC2_RGB, 1, 0);
    EXPECT_TRUE(log.Contains("Compressed 3D textures are not supported!"));
    LogCapture log20;
    // The 2.0 version refuses even plain RGB24 data, which the 3.0 version could take.
    UploadTexture3DGLES20(NewTexture(), data.data(), 6, 1, 1, 2, kTexFormatRGB24, 1, 0);
    EXPECT_TRUE(log20.Contains("3D textures are not supported by OpenGLES!"));
}

TEST_F(TextureUploadGLES, CubeFacesTakeTheirDataAtTheFaceStride)
{
    std::vector<uint8_t> data;
    // The first byte carries the face number times 10, so a face that got another one's data is
    // recognised at once.
    for (uint8_t face = 0; face < 6; ++face)
        data.insert(data.end(), {uint8_t(10 * face), 1, 2, 3});
    for (auto upload : {UploadTextureCubeGLES20, UploadTextureCubeGLES30})
    {
        const TextureID id = NewTexture();
        // The 4 after the size is the distance in bytes from one face to the next, here just one
        // RGBA32 texel; the 1 is the edge length. Both versions must find face n at byte 4 * n.
        upload(id, data.data(), int32_t(data.size()), 4, 1, kTexFormatRGBA32, 1, 0, 0);
        GLuint name = GetGLESTextureName(id);
        ASSERT_NE(name, 0u);
        EXPECT_EQ(GetRegisteredGpuMemory(name, kGpuTextureMemory), 24u);
        // Each face read through a framebuffer attachment.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        for (int face = 0; face < 6; ++face)
        {
            // The six face targets are consecutive enums, from positive X through negative Z, in
            // the same order as the data.
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, name,
                                   0);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
            std::array<uint8_t, 4> texel{};
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
            EXPECT_EQ(texel, (std::array<uint8_t, 4>{uint8_t(10 * face), 1, 2, 3})) << face;
        }
        // Detaches the face, so that the fixture's framebuffer does not keep holding on to this
        // texture.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
}

TEST_F(TextureUploadGLES, ChooseUploadFormatFallsBackAndNamesTheDecompressedFamily)
{
    struct Case
    {
        TextureFormat format;
        bool supported;
        UploadFormatChoice expected;
        std::vector<std::string> printed;
    };
    // Three outcomes: kept as it is, replaced by a close format that is converted without a
    // message, or decompressed to RGBA32. ETC2 is the odd one: even marked as supported it is to
    // be decompressed, and nothing is printed. The messages name the format family and are worded
    // differently from those of UploadTexture2DGLES30.
    const Case cases[] = {
        {kTexFormatRGBA32, true, {kTexFormatRGBA32, false, false}, {}},
        {kTexFormatARGB32, true, {kTexFormatRGBA32, false, false}, {}},
        {kTexFormatBGR24, true, {kTexFormatRGB24, false, false}, {}},
        {kTexFormatR16, true, {kTexFormatAlpha8, false, false}, {}},
        {kTexFormatRGBAFloat, false, {kTexFormatRGBA32, false, false}, {}},
        {kTexFormatDXT5, true, {kTexFormatDXT5, true, false}, {}},
        {kTexFormatDXT5,
         false,
         {kTexFormatRGBA32, false, true},
         {"WARNING: DXT texture format is not supported, decompressing texture\n"}},
        {kTexFormatPVRTC_RGBA4,
         false,
         {kTexFormatRGBA32, false, true},
         {"WARNING: PVRTC texture format is not supported, decompressing texture\n"}},
        {kTexFormatETC1_RGB4,
         false,
         {kTexFormatRGBA32, false, true},
         {"WARNING: ETC texture format is not supported, decompressing texture\n"}},
        {kTexFormatATC_RGB4,
         false,
         {kTexFormatRGBA32, false, true},
         {"WARNING: ATC texture format is not supported, decompressing texture\n"}},
        {kTexFormatETC2_RGB, true, {kTexFormatRGBA32, false, true}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.format));
        gGraphicsCaps.supportsTextureFormat[c.format] = c.supported;
        LogCapture log;
        const UploadFormatChoice choice = ChooseUploadFormat(c.format);
        EXPECT_EQ(choice.uploadFormat, c.expected.uploadFormat);
        EXPECT_EQ(choice.isCompressedUpload, c.expected.isCompressedUpload);
        EXPECT_EQ(choice.mustDecompress, c.expected.mustDecompress);
        // An empty list is checked as well, so a new message for one of the silent cases fails
        // here.
        EXPECT_EQ(Texts(log), c.printed);
    }
}

TEST_F(TextureUploadGLES, GLES20SkipsLevelsAboveTheMaximumSize)
{
    // 4 x 4 level of 7s, then a 2 x 2 level; with a maximum size of 2 the second level becomes GL level 0.
    std::vector<uint8_t> data(64, 7);
    data.insert(data.end(), {10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 43});
    gGraphicsCaps.maxTextureSize = 2;
    const TextureID id = NewTexture();
    // No level is asked to be skipped; the limit alone does it, as 4 is larger than 2 and the next
    // level just fits.
    UploadTexture2DGLES20(id, 2, data.data(), int32_t(data.size()), 4, 4, kTexFormatRGBA32, 2, 0, 0, 0);
    glBindTexture(GL_TEXTURE_2D, GetGLESTextureName(id));
    // Needed for reading: hasMipMaxLevel is off in the fixture, and under the mipmap filter of
    // Read a 2 x 2 texture with one level is complete only when its maximum level is 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 2, 2, 0),
              (Texels{{10, 20, 30, 40}, {11, 21, 31, 41}, {12, 22, 32, 42}, {13, 23, 33, 43}}));
    // Every source level counts towards the memory.
    EXPECT_EQ(GetRegisteredGpuMemory(GetGLESTextureName(id), kGpuTextureMemory), 80u);
}

TEST_F(TextureUploadGLES, GLES20KeepsTheLastLevelWhenAllAreSkippedAndConvertsSilently)
{
    // Two ARGB32 levels, both asked to be skipped: the 1 x 1 level stays as GL level 0, converted to RGBA32.
    std::vector<uint8_t> data(16, 9);
    data.insert(data.end(), {200, 1, 2, 3});
    LogCapture log;
    const TextureID id = NewTexture();
    // Two of two levels are to be skipped, which would leave no texture at all, so the last one is
    // kept. Its source starts at byte 16, behind the 2 x 2 level of 9s, and 200, 1, 2, 3 becomes
    // 1, 2, 3, 200.
    UploadTexture2DGLES20(id, 2, data.data(), int32_t(data.size()), 2, 2, kTexFormatARGB32, 2, 0, 2, 0);
    EXPECT_TRUE(log.Lines().empty());
    glBindTexture(GL_TEXTURE_2D, GetGLESTextureName(id));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    EXPECT_EQ(Read(id, GL_TEXTURE_2D, 1, 1, 0)[0], (std::array<uint8_t, 4>{1, 2, 3, 200}));

    LogCapture wrong;
    // This function takes dimension 2; any result for 3 other than the logged refusal would mean
    // the argument is ignored.
    UploadTexture2DGLES20(NewTexture(), 3, data.data(), int32_t(data.size()), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
    EXPECT_TRUE(wrong.Contains("Incorrect texture dimension! (dimension = 3)"));
}

TEST_F(TextureUploadGLES, GLES20DecompressesETC2AndUploadsRGBA)
{
    const TextureID id = NewTexture();
    // With the flag on, the test sets no maximum level itself. The 4 x 4 texture with its single
    // level is then readable only if the upload limited the levels.
    gGraphicsCaps.hasMipMaxLevel = true;
    UploadTexture2DGLES20(id, 2, kETC2Block.data(), 8, 4, 4, kTexFormatETC2_RGB, 1, 0, 0, 0);
    const Texels texels = Read(id, GL_TEXTURE_2D, 4, 4);
    EXPECT_EQ(texels[0], (std::array<uint8_t, 4>{0x8A, 0x8A, 0x8A, 255}));
    EXPECT_EQ(texels[3], (std::array<uint8_t, 4>{0x35, 0x35, 0x35, 255}));
}

} // namespace
