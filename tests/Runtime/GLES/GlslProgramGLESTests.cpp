// GLSL programs on a real OpenGL ES context: sections, the precision line, compile and link error texts,
// attribute locations, and the program binary cache across contexts with damaged files rebuilt.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GLES/GlslProgramGLES.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

// Drives GLSL programs from source text to a linked program and on to a stored binary. The tests
// without a fixture check pure text work: cutting a stage's section out, placing the precision
// line and naming cache files. The fixture gives each of its tests a current context, a freshly
// loaded function table and fixed caps, and puts the caps back afterwards. The derived cache
// fixture adds a private folder and switches the cache on; its reload tests store a program,
// replace the context and build again, so the second program has to come from the file. LogCapture
// objects record what a build reports.
TEST(GlslSections, SectionsAreCutOutWithTheirNestedBlocks)
{
    struct Case
    {
        // Stage name that follows #ifdef in the text.
        std::string name;
        std::string text;
        std::string section;
        // Text left once the section is taken out, or "keep" where the call must not write to it.
        std::string remainder;
    };
    // In the second case the nested #if and #ifdef raise the depth to three, so the first two
    // #endif lines belong to them and the third ends the section. The line break after that #endif
    // goes with it, leaving just "tail", while the break after the stage name stays at the front
    // of the section. The last two cases, a section that is absent and one never closed, both give
    // an empty result.
    const Case cases[] = {
        {"VERTEX", "common\n#ifdef VERTEX\nv();\n#endif\n#ifdef FRAGMENT\nf();\n#endif\n", "\nv();\n",
         "common\n#ifdef FRAGMENT\nf();\n#endif\n"},
        {"FRAGMENT", "#ifdef FRAGMENT\n#if A\na();\n#ifdef B\nb();\n#endif\n#endif\nf();\n#endif\ntail",
         "\n#if A\na();\n#ifdef B\nb();\n#endif\n#endif\nf();\n", "tail"},
        {"VERTEX", "only\n#ifdef FRAGMENT\nf();\n#endif\n", "", "keep"},
        {"VERTEX", "#ifdef VERTEX\n#if X\nunclosed\n#endif\n", "", "keep"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A marker rather than an empty string, so that an untouched remainder can be told from
        // one written as empty.
        std::string remainder = "keep";
        EXPECT_EQ(ExtractShaderSection(c.name, c.text, &remainder), c.section);
        EXPECT_EQ(remainder, c.remainder);
    }
}

TEST(GlslSections, ThePrecisionLineFollowsVersionAndExtensionLines)
{
    // GLSL ES wants #version first and #extension lines before other code, so the precision line
    // goes behind both. The second argument picks highp when true and mediump when false.
    EXPECT_EQ(
        InsertPrecisionLine("  #version 100\n#extension GL_OES_standard_derivatives : enable\nvoid main(){}", false),
        "  #version 100\n#extension GL_OES_standard_derivatives : enable\nprecision mediump float;\nvoid main(){}");
    EXPECT_EQ(InsertPrecisionLine("void main(){}", true), "precision highp float;\nvoid main(){}");
    EXPECT_EQ(InsertPrecisionLine("#define A", true), "#define Aprecision highp float;\n");
}

// Fixture for tests that need GL: owns the context and guards the global caps that the tests
// change.
class GlslProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything else, so that TearDown restores the state found here even when the
        // context can't be made.
        m_SavedCaps = gGraphicsCaps;
        MakeContext();
        // Fixed limits keep the results independent of the driver; tests that check a limit lower
        // it themselves.
        gGraphicsCaps.maxVertexAttribs = 16;
        gGraphicsCaps.maxVertexTextureUnits = 16;
        // With the cache off, programs are compiled from source unless the cache fixture turns it
        // on.
        gGraphicsCaps.hasProgramBinary = false;
    }

    // Runs after a failed SetUp as well, so it copes with a context that was never created.
    void TearDown() override
    {
        DropContext();
        gGraphicsCaps = m_SavedCaps;
    }

    // Also called in the middle of cache tests to go on with a new context. An ASSERT in here
    // leaves this helper, not its caller.
    void MakeContext()
    {
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        ASSERT_NE(m_Context, nullptr) << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        // The table is emptied first so that no entry point from an earlier context survives;
        // anything a test put into it by hand is lost here too.
        gGLES30Functions = GLFunctionTable();
        LoadGLExtensionEntryPoints(gGLES30Functions);
        LoadGLESExtensionEntryPoints(gGLES30Functions);
        gGL = &gGLES30Functions;
    }

    // Takes the context off the thread before destroying it, since a current context isn't really
    // released. Does nothing harmful when there is none.
    void DropContext()
    {
        if (m_Context != nullptr)
            GlesContext::SetCurrent(nullptr);
        m_Context.reset();
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
};

// The varying stands outside both sections and so reaches both stages. All three attributes feed
// the output: the linker may drop an unused one, and its location would then read as -1.
const char* kProgram = "varying lowp vec4 v;\n"
                       "#ifdef VERTEX\n"
                       "attribute vec4 _glesVertex; attribute vec4 _glesColor; attribute vec4 _glesMultiTexCoord1;\n"
                       "void main() { gl_Position = _glesVertex; v = _glesColor + _glesMultiTexCoord1; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "void main() { gl_FragColor = v; }\n"
                       "#endif\n";

TEST_F(GlslProgramTest, AProgramLinksWithTheEngineAttributeLocations)
{
    VertexChannelBindings channels;
    GlslVariantGLES variant;
    GlslProgramTextsGLES texts;
    LogCapture log;
    ASSERT_TRUE(CreateGlslProgramGLES(kProgram, channels, variant, texts, "Test/Colour"));
    // A successful build must log nothing at all.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(glGetAttribLocation(variant.program, "_glesVertex"), 0);
    EXPECT_EQ(glGetAttribLocation(variant.program, "_glesColor"), 1);
    EXPECT_EQ(glGetAttribLocation(variant.program, "_glesMultiTexCoord1"), 4);
    // The array is indexed by target and holds the source channel. For texture coordinates the
    // target lies two above the attribute location: uv1 has location 4 and target 6.
    EXPECT_EQ(channels.channels[1], 0); // position
    EXPECT_EQ(channels.channels[2], 2); // colour
    EXPECT_EQ(channels.channels[6], 4); // uv1
    // rfind from position 0 tests for a prefix: the shared text comes ahead of the vertex section.
    EXPECT_EQ(texts.vertex.rfind("varying lowp vec4 v;\n", 0), 0u);
    EXPECT_NE(texts.fragment.find("gl_FragColor"), std::string::npos);
    EXPECT_FALSE(variant.fromCache);

    // A fog variant copies the attribute locations of variant 0.
    const GLuint fogProgram = glCreateProgram();
    GlslVariantGLES fog;
    // The third argument is the program whose attribute locations are taken over, so variant has
    // to stay alive until this call is done.
    ASSERT_TRUE(CompileAndLinkGLES(1, fogProgram, variant.program, texts.vertex, texts.fragment, channels, fog, "x"));
    EXPECT_EQ(glGetAttribLocation(fogProgram, "_glesMultiTexCoord1"), 4);
    DeleteGlslVariantGLES(fog);
    DeleteGlslVariantGLES(variant);
}

// The vertex stage is valid and the fragment stage uses an undeclared name, so the failure must be
// pinned on the fragment stage.
TEST_F(GlslProgramTest, CompileErrorsLogTheShaderTheStageTheSourceAndTheDriverText)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("-------- Test/Broken");
    ExpectLoggedError("-------- failed compiling fragment shader:");
    const std::string source = "#ifdef VERTEX\nattribute vec4 _glesVertex; void main() { gl_Position = _glesVertex; }\n"
                               "#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = undefinedThing; }\n#endif\n";
    VertexChannelBindings channels;
    GlslVariantGLES variant;
    GlslProgramTextsGLES texts;
    LogCapture log;
    EXPECT_FALSE(CreateGlslProgramGLES(source, channels, variant, texts, "Test/Broken"));
    const std::vector<CapturedLine> lines = log.Lines();
    // Stops the test here if there are fewer entries, since the next checks index up to lines[3].
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("-------- Test/Broken\n"));
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("-------- failed compiling fragment shader:\n"));
    // The logged source is the text after the precision line was added, one entry per line, so it
    // matches what the driver complains about.
    EXPECT_EQ(lines[2].text, "precision mediump float;\n");
    EXPECT_EQ(lines[3].text, "void main() { gl_FragColor = undefinedThing; }\n");
    // The driver words its own message, so only our prefix and the offending name are looked for.
    EXPECT_TRUE(log.Contains("-------- GLSL error: "));
    EXPECT_TRUE(log.Contains("undefinedThing"));
    // The stage texts are not handed out when the build fails, even though the vertex stage
    // compiled.
    EXPECT_TRUE(texts.vertex.empty());
    DeleteGlslVariantGLES(variant);
}

// Two refusals that come from the caps, not from the driver: the real context could handle both
// programs.
TEST_F(GlslProgramTest, VertexTexturesAndAttributeLimitsAreRefused)
{
    VertexChannelBindings channels;
    GlslVariantGLES variant;
    GlslProgramTextsGLES texts;
    // No vertex texture units at all, so a single sampler in the vertex stage is already too many.
    gGraphicsCaps.maxVertexTextureUnits = 0;
    {
        LogCapture log;
        EXPECT_FALSE(
            CreateGlslProgramGLES("#ifdef VERTEX\nuniform sampler2D t; void main() { gl_Position = "
                                  "texture2D(t, vec2(0.0)); }\n#endif\n#ifdef FRAGMENT\nvoid main() {}\n#endif\n",
                                  channels, variant, texts, "Test/VertexTexture"));
        EXPECT_TRUE(log.Contains("GLES20: Test/VertexTexture:\n"));
        EXPECT_TRUE(log.Contains("GLES20: vprog textures are used, but not supported.\n"));
        DeleteGlslVariantGLES(variant);
    }
    // kProgram has three attributes, which would fit into four slots by count. But
    // _glesMultiTexCoord1 needs location 4 and the limit allows 0 to 3, so it is the location that
    // decides.
    gGraphicsCaps.maxVertexAttribs = 4;
    LogCapture log;
    EXPECT_FALSE(CreateGlslProgramGLES(kProgram, channels, variant, texts, "Test/Attributes"));
    EXPECT_TRUE(log.Contains("Shader uses too many vertex attributes for this platform"));
    DeleteGlslVariantGLES(variant);
}

// Tangents have no location of their own and move into a texture coordinate slot that no channel
// uses.
TEST_F(GlslProgramTest, TangentsTakeTheFirstFreeTexCoordLocation)
{
    struct Case
    {
        std::string text;
        bool texCoords23Bound; // targets 7 and 8 already carry channels
        // Attribute location expected after linking.
        GLint location;
    };
    // Target is location plus two. With nothing bound, location 5 (target 7) is free. With targets
    // 7 and 8 taken, locations 5 and 6 are gone and the tangent lands on 7 (target 9).
    const Case cases[] = {
        {"attribute vec4 _glesTANGENT; // TANGENT\n", false, 5},
        {"attribute vec4 _glesTANGENT; // TANGENT\n", true, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.location);
        VertexChannelBindings channels;
        if (c.texCoords23Bound)
        {
            channels.Bind(4, 7);
            channels.Bind(4, 8);
        }
        const GLuint program = glCreateProgram();
        // Must come before glLinkProgram: bound attribute locations take effect at the next link.
        ASSERT_TRUE(BindVertexAttributes(c.text, channels, program));
        const std::string vertex = "attribute vec4 _glesTANGENT; void main() { gl_Position = _glesTANGENT; }\n";
        const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
        GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
        ASSERT_TRUE(CompileShaderGLES(shaders[0], 0, vertex.c_str(), "t"));
        // GLSL ES gives fragment shaders no default float precision, so the line has to be added
        // before compiling.
        ASSERT_TRUE(CompileShaderGLES(shaders[1], 1, InsertPrecisionLine(fragment, false).c_str(), "t"));
        glAttachShader(program, shaders[0]);
        glAttachShader(program, shaders[1]);
        glLinkProgram(program);
        EXPECT_EQ(glGetAttribLocation(program, "_glesTANGENT"), c.location);
        // Source channel 5 is the tangent; it must be recorded under the target that belongs to
        // the chosen location.
        EXPECT_EQ(channels.channels[c.location + 2], 5);
        // Shaders still attached are only marked for deletion here and go away with the program.
        glDeleteShader(shaders[0]);
        glDeleteShader(shaders[1]);
        glDeleteProgram(program);
    }
}

// The binary cache needs the driver to offer binary formats; Mesa offers them only with its own shader
// cache on, so this suite runs in a process of its own with that cache in a private folder.
class GlslBinaryCacheTest : public GlslProgramTest
{
protected:
    // The base SetUp goes first, because the format query needs a current context and the cache
    // needs the loaded function table.
    void SetUp() override
    {
        GlslProgramTest::SetUp();
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // The process ctest starts for this suite sets the variable: there the formats must be offered.
        if (std::getenv("VORNA_EXPECT_PROGRAM_BINARY") != nullptr)
        {
            // Where the variable is set, a missing format is a failure; without this check the
            // whole suite could be skipped unnoticed.
            ASSERT_GT(formats, 0);
        }
        if (formats <= 0)
            GTEST_SKIP() << "the driver offers no program binary formats";
        // Process id and test name keep parallel runs and the tests of one run out of each other's
        // files.
        m_Folder =
            std::filesystem::path(::testing::TempDir()) / ("vorna-binary-cache-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier process that had the same id, which could otherwise turn
        // a first build into a cache hit.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        // Overrides the false set by the base fixture. MakeContext doesn't write this flag, so it
        // still holds after a context change within a test.
        gGraphicsCaps.hasProgramBinary = InitShaderBinaryCache(gGraphicsCaps, gGLES30Functions, m_Folder.string());
        ASSERT_TRUE(gGraphicsCaps.hasProgramBinary);
    }

    void TearDown() override
    {
        std::filesystem::remove_all(m_Folder);
        GlslProgramTest::TearDown();
    }

    // Builds the same source under the same name each time, with new channel bindings so that
    // nothing carries over from an earlier build. A second call can therefore find the file of the
    // first.
    bool Build(GlslVariantGLES& variant, GlslProgramTextsGLES& texts)
    {
        VertexChannelBindings channels;
        return CreateGlslProgramGLES(kProgram, channels, variant, texts, "Test/Cached");
    }

    std::filesystem::path m_Folder;
};

TEST_F(GlslBinaryCacheTest, AProgramIsStoredAndLoadedInAFreshContext)
{
    // The returned folder ends in a slash, which is why file names are simply appended to it
    // below.
    EXPECT_EQ(GetShaderBinaryCacheFolder(), m_Folder.string() + "/VornaShaderCache/");
    GlslVariantGLES variant;
    GlslProgramTextsGLES texts;
    ASSERT_TRUE(Build(variant, texts));
    EXPECT_FALSE(variant.fromCache);
    // The name is made from the fog mode, here 0, and the two stage texts that the build returned,
    // not from the whole source.
    const std::filesystem::path file =
        GetShaderBinaryCacheFolder() + ShaderBinaryCacheFileName(0, texts.vertex, texts.fragment);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 4u);
    DeleteGlslVariantGLES(variant);

    // The old program goes with its context, so the next build can only succeed by compiling or by
    // reading the file.
    DropContext();
    MakeContext();
    GlslVariantGLES loaded;
    ASSERT_TRUE(Build(loaded, texts));
    EXPECT_TRUE(loaded.fromCache);
    // A program loaded from a binary has no shader objects; a non-zero name would mean that the
    // source was compiled.
    EXPECT_EQ(loaded.vertexShader, 0u);
    EXPECT_EQ(glGetAttribLocation(loaded.program, "_glesMultiTexCoord1"), 4);
    DeleteGlslVariantGLES(loaded);
}

TEST_F(GlslBinaryCacheTest, AProgramWithUniformBlocksIsLoadedInAFreshContextWithItsBlocksAndDraws)
{
    gGraphicsCaps.useUniformBlocksForFixedFunction = true;
    gGraphicsCaps.highPrecisionFragmentDefault = true;
    // The #version line is shared text and so opens both stages. std140 fixes the layout: _TintA
    // at byte 0, _TintB at byte 16, 32 bytes in total.
    const char* source = "#version 300 es\n"
                         "#ifdef VERTEX\n"
                         "in vec4 _glesVertex;\n"
                         "void main() { gl_Position = _glesVertex; }\n"
                         "#endif\n"
                         "#ifdef FRAGMENT\n"
                         "layout(std140) uniform Tints { vec4 _TintA; vec4 _TintB; };\n"
                         "out lowp vec4 colour;\n"
                         "void main() { colour = _TintA + _TintB; }\n"
                         "#endif\n";
    VertexChannelBindings channels;
    GlslVariantGLES variant;
    GlslProgramTextsGLES texts;
    ASSERT_TRUE(CreateGlslProgramGLES(source, channels, variant, texts, "Test/Blocks"));
    EXPECT_FALSE(variant.fromCache);
    ASSERT_TRUE(std::filesystem::exists(GetShaderBinaryCacheFolder() +
                                        ShaderBinaryCacheFileName(0, texts.vertex, texts.fragment)));
    DeleteGlslVariantGLES(variant);

    DropContext();
    MakeContext();
    // Set after MakeContext, which empties the table.
    gGLES30Functions.bindBufferBase = glBindBufferBase;
    GlslVariantGLES loaded;
    GlslProgramTextsGLES again;
    ASSERT_TRUE(CreateGlslProgramGLES(source, channels, loaded, again, "Test/Blocks"));
    EXPECT_TRUE(loaded.fromCache);
    InvalidateProgramCacheGLES();
    GpuProgramParameterSet params;
    // Reads the uniforms back from the loaded program, so the names, sizes and offsets checked
    // below have survived the round trip through the file.
    ScanProgramUniforms(loaded.program, params, nullptr, true);
    params.MakeReady();
    ASSERT_EQ(params.GetConstantBuffers().size(), 1u);
    const GpuProgramParameterSet::ConstantBufferParameters& block = params.GetConstantBuffers()[0];
    EXPECT_EQ(block.m_Name, ShaderPropertyName::Init("Tints"));
    EXPECT_EQ(block.m_Size, 32);
    // Starts at a value the lookup wouldn't give, so the 0 expected below must have been written
    // by FindParam.
    int32_t inBuffer = -2;
    const GpuProgramParameterSet::ValueParameter* tintB = params.FindParam(ShaderPropertyName::Init("_TintB"), &inBuffer);
    ASSERT_NE(tintB, nullptr);
    EXPECT_EQ(inBuffer, 0);
    // Byte offset within the block: one vec4 of 16 bytes precedes it.
    EXPECT_EQ(tintB->m_Index, 16);

    // Drawn from the loaded binary with the block's values in a uniform buffer.
    GLuint framebuffer = 0, renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glViewport(0, 0, 4, 4);
    {
        // Scoped so that the buffer set is destroyed while the context is still current.
        UniformBufferSetGLES buffers;
        buffers.AddBuffer(block.m_Name, block.m_Size);
        // The shader adds the two: (0.2, 0.4, 0.6, 1.0), which times 255 is (51, 102, 153, 255).
        // Red and blue come from one tint, green from the other and alpha from both, so a wrong
        // offset shows up in the pixel.
        const float a[4] = {0.2f, 0.0f, 0.6f, 0.5f}, b[4] = {0.0f, 0.4f, 0.0f, 0.5f};
        WriteBlockValue(buffers, params, 0, params.FindParam(ShaderPropertyName::Init("_TintA"), nullptr)->m_Index, a, 16);
        WriteBlockValue(buffers, params, 0, tintB->m_Index, b, 16);
        buffers.UploadAndBind();
        glUseProgram(loaded.program);
        static const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // With no array buffer bound, the pointer below is read as client memory instead of as an
        // offset into a buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        // The strip's four corners span the whole viewport, so the pixel read at (1, 1) is
        // covered.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        uint8_t pixel[4] = {0, 0, 0, 0};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], 51);
        EXPECT_EQ(pixel[1], 102);
        EXPECT_EQ(pixel[2], 153);
        EXPECT_EQ(pixel[3], 255);
    }
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    DeleteGlslVariantGLES(loaded);
}

// A cache file that can't be used must cost no more than a recompile, and the file must be good
// again afterwards.
TEST_F(GlslBinaryCacheTest, ShortOrDamagedFilesAreIgnoredAndRebuilt)
{
    GlslVariantGLES variant;
    GlslProgramTextsGLES texts;
    ASSERT_TRUE(Build(variant, texts));
    DeleteGlslVariantGLES(variant);
    const std::string file = GetShaderBinaryCacheFolder() + ShaderBinaryCacheFileName(0, texts.vertex, texts.fragment);
    const auto goodSize = std::filesystem::file_size(file);
    // Sizes 3, 11 and 0. The explicit length 11 covers the four leading bytes and the seven
    // letters.
    for (const std::string& damage : {std::string("abc"), std::string("\x01\x02\x03\x04garbage", 11), std::string()})
    {
        SCOPED_TRACE(damage.size());
        // Opening with "wb" truncates, so nothing of the good file remains behind the damage.
        FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(damage.data(), 1, damage.size(), out);
        std::fclose(out);
        GlslVariantGLES rebuilt;
        ASSERT_TRUE(Build(rebuilt, texts));
        EXPECT_FALSE(rebuilt.fromCache);
        // Shader objects exist only when the program was compiled from source.
        EXPECT_NE(rebuilt.vertexShader, 0u);
        // A rejected binary must not leave a GL error behind for later calls to trip over.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // The rebuild has written the file again, so the next round also starts from a complete
        // one.
        EXPECT_EQ(std::filesystem::file_size(file), goodSize);
        DeleteGlslVariantGLES(rebuilt);
    }
}

TEST_F(GlslBinaryCacheTest, ImmersionAndVivanteKeepTheCacheOffWithoutAFolder)
{
    // A folder that the test never creates, so its existence at the end would show that a refused
    // call had touched the disk.
    const std::string other = m_Folder.string() + "/other";
    // A copy, so the global caps keep their values.
    GraphicsCaps caps = gGraphicsCaps;
    caps.renderer = "Immersion PowerVR";
    EXPECT_FALSE(InitShaderBinaryCache(caps, gGLES30Functions, other));
    // Back to a neutral renderer, which leaves isVivante as the sole reason for the next refusal.
    caps.renderer = "llvmpipe";
    caps.isVivante = true;
    EXPECT_FALSE(InitShaderBinaryCache(caps, gGLES30Functions, other));
    caps.isVivante = false;
    // Both caps are acceptable here; the empty function table alone, with no entry points for
    // binaries, must cause the refusal.
    EXPECT_FALSE(InitShaderBinaryCache(caps, GLFunctionTable(), other));
    EXPECT_FALSE(std::filesystem::exists(other));
}

TEST(GlslBinaryCacheNames, NamesTellSourcesAndFogModesApart)
{
    const std::string a = ShaderBinaryCacheFileName(0, "ab", "c");
    // Both pairs join to "abc", so the name has to depend on where one text ends and the other
    // starts.
    EXPECT_NE(a, ShaderBinaryCacheFileName(0, "a", "bc"));
    EXPECT_NE(a, ShaderBinaryCacheFileName(1, "ab", "c"));
    // The same input must give the same name, or a stored file would never be found again.
    EXPECT_EQ(a, ShaderBinaryCacheFileName(0, "ab", "c"));
    // The string is a set of allowed characters, not a pattern: it keeps the name valid as a file
    // name but doesn't check the ending.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef-.bin"), std::string::npos);
}

} // namespace
