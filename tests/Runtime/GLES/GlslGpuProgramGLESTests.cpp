// GLSL programs with uniform blocks and the older lighting-interface uniform names, on a real OpenGL ES 3.0
// context: the scan's constant buffers, the blocks declared to the device, values written through the
// device's uniform buffers and drawn.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/SubProgram.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Declares the blocks of the programs into a uniform-buffer set, as the 3.0 device does.
class BlockDevice : public RecordingGfxDevice
{
public:
    // Reached while a GlslGpuProgramGLES is constructed, once per uniform block: the block test
    // counts two calls and two buffers before it has applied any values.
    void SetConstantBufferInfo(int32_t nameId, int32_t size) override
    {
        // The base class call keeps the call in the recording, which is what
        // CountCalls("SetConstantBufferInfo") reads later. Without it only the buffer set would
        // know of the block.
        RecordingGfxDevice::SetConstantBufferInfo(nameId, size);
        buffers.AddBuffer(nameId, size);
    }
    // Public because the tests hand this set to ApplyGLES and call UploadAndBind on it themselves.
    UniformBufferSetGLES buffers;
};

// Needs no GL context, as the lookup is a pure mapping from a uniform's name to a property name.
TEST(GlslUniformRenaming, TheOlderLightingUniformsStandForTheEngineProperties)
{
    const std::pair<const char*, const char*> cases[] = {
        {"_glesLightSource[0].diffuse", "vorna_LightColor0"},
        {"_glesLightSource[3].diffuse", "vorna_LightColor3"},
        {"_glesLightSource[2].position", "vorna_LightPosition2"},
        {"_glesLightSource[1].spotDirection", "vorna_SpotDirection1"},
        {"_glesLightSource[3].atten", "vorna_LightAtten3"},
        {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
    };
    for (const auto& [uniform, property] : cases)
    {
        const char* found = LookupBuiltinUniformName(uniform);
        ASSERT_NE(found, nullptr) << uniform;
        // Compares the text, since the returned pointer need not be the literal in the table.
        EXPECT_STREQ(found, property);
    }
    // Only whole, exact names match: an index past 3, a cut-off member, a bare struct name, a
    // trailing space, an engine name that needs no renaming and an empty string all give null.
    for (const char* other : {"_glesLightSource[4].diffuse", "_glesLightSource[0].diffus", "_glesLightModel",
                              "_glesLightModel.ambient ", "vorna_LightColor0", ""})
        EXPECT_EQ(LookupBuiltinUniformName(other), nullptr) << other;
}

class GlslGpuProgramGLES30Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the first possible skip. TearDown runs even when SetUp skips, and it
        // writes this copy back unconditionally.
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        // Asking for version 3 is not taken as proof of getting it, so the version string is
        // checked too. Any 3.x context passes.
        if (std::strstr(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "OpenGL ES 3") == nullptr)
            GTEST_SKIP() << "the context is not OpenGL ES 3";
        // Starts from an empty table so that no entry point loaded for an earlier test's context
        // survives into this one.
        gGLES30Functions = GLFunctionTable();
        LoadGLESExtensionEntryPoints(gGLES30Functions);
        gGLES30Functions.bindBufferBase = glBindBufferBase;
        gGL = &gGLES30Functions;
        // The capabilities are fixed by hand rather than queried, so the scan takes the same path
        // on each driver. The sampler test lowers maxTexImageUnits further, and TearDown undoes
        // all of it.
        gGraphicsCaps.useUniformBlocksForFixedFunction = true;
        gGraphicsCaps.highPrecisionFragmentDefault = true;
        gGraphicsCaps.hasProgramBinary = false;
        gGraphicsCaps.maxVertexAttribs = 16;
        gGraphicsCaps.maxVertexTextureUnits = 16;
        gGraphicsCaps.maxTexImageUnits = 8;
        // GL object names mean something only within their context, so nothing remembered from an
        // earlier test's context may carry over. TearDown repeats this once the context is
        // released.
        InvalidateProgramCacheGLES();
        m_Device = std::make_unique<BlockDevice>();
        // Calls have to be kept for CountCalls to find them after the program is built.
        m_Device->SetKeepCalls(true);
        SetGfxDevice(m_Device.get());
        SetRealGfxDevice(m_Device.get());

        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        // Eight bits per channel, so a shader output of 0.2 reads back as 0.2 * 255 = 51. The
        // expected pixels in the tests are worked out this way.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        glViewport(0, 0, 4, 4);
    }

    void TearDown() override
    {
        // The context is null when SetUp skipped early, and then no GL call may be made. If the
        // skip came after creation, the object names are still 0, which glDelete calls ignore, and
        // m_Device is still null, hence the inner check.
        if (m_Context != nullptr)
        {
            glDeleteFramebuffers(1, &m_Framebuffer);
            glDeleteRenderbuffers(1, &m_Renderbuffer);
            // Done while the context is still current, because buffer objects cannot be deleted
            // once it is released.
            if (m_Device)
                m_Device->buffers.Clear();
            GlesContext::SetCurrent(nullptr);
        }
        InvalidateProgramCacheGLES();
        // Both global device pointers are cleared before the device is destroyed, so neither is
        // left dangling.
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        m_Device.reset();
        gGraphicsCaps = m_SavedCaps;
    }

    // A quad over the whole target at attribute location 0, from client memory.
    static std::array<int, 4> DrawAndRead()
    {
        static const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // Clears to transparent black first, so a draw that produces nothing reads back as four
        // zeros instead of an earlier result.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // With a buffer bound here, the pointer given to glVertexAttribPointer would be taken as
        // an offset into that buffer. Two components per corner are enough, as GL fills in z = 0
        // and w = 1.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        uint8_t pixel[4] = {0, 0, 0, 0};
        // One pixel is enough, since the fragment shaders drawn here give the same colour
        // everywhere. No program is bound in this function, so it relies on ApplyGLES having left
        // the right one current.
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // Widened to int so that a failed comparison prints numbers rather than characters.
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    std::unique_ptr<BlockDevice> m_Device;
    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffer = 0;
};

// Holds both stages, picked by the VERTEX and FRAGMENT defines. _Unused is never read but pushes
// _Scale off offset 0, and std140 keeps its place in the layout. _Bias stays outside the blocks to
// cover the plain uniform path in the same draw.
const char* kBlockProgram = "#version 300 es\n"
                            "#ifdef VERTEX\n"
                            "in vec4 _glesVertex;\n"
                            "void main() { gl_Position = _glesVertex; }\n"
                            "#endif\n"
                            "#ifdef FRAGMENT\n"
                            "layout(std140) uniform Tints { vec4 _TintA; vec4 _TintB; };\n"
                            "layout(std140) uniform Scales { float _Unused; vec3 _Scale; };\n"
                            "uniform vec4 _Bias;\n"
                            "out lowp vec4 colour;\n"
                            "void main() { colour = (_TintA + _TintB) * vec4(_Scale, 1.0) + _Bias; }\n"
                            "#endif\n";

TEST_F(GlslGpuProgramGLES30Test, BlockMembersBecomeConstantBuffersAndTheirValuesReachTheDraw)
{
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(kBlockProgram, output);
    ASSERT_FALSE(program.m_NotSupported);
    EXPECT_NE(output.flags & kGpuProgramOutputPerFogModeParams, 0u);
    GpuProgramParameterSet& params = *output.params;

    // Two blocks in the order GL lists them, each at the binding point of its position.
    const auto& blocks = params.GetConstantBuffers();
    ASSERT_EQ(blocks.size(), 2u);
    const GLuint gl = program.GetGLProgram();
    // Position in the parameter set, GL block index and binding point must all be the same number,
    // otherwise values for one block would feed the other.
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        char name[64] = {};
        glGetActiveUniformBlockName(gl, GLuint(b), sizeof(name), nullptr, name);
        EXPECT_EQ(blocks[b].m_Name, ShaderPropertyName::Init(name));
        GLint binding = -1;
        glGetActiveUniformBlockiv(gl, GLuint(b), GL_UNIFORM_BLOCK_BINDING, &binding);
        EXPECT_EQ(binding, GLint(b));
    }
    // std140: two vec4 in 32 bytes; a float then a vec3 that starts at the next 16-byte boundary.
    const int tints = FindConstantBufferPosition(params, ShaderPropertyName::Init("Tints"));
    const int scales = FindConstantBufferPosition(params, ShaderPropertyName::Init("Scales"));
    ASSERT_GE(tints, 0);
    ASSERT_GE(scales, 0);
    EXPECT_EQ(blocks[size_t(tints)].m_Size, 32);
    // The vec3 covers bytes 16 to 27, and std140 rounds the block up to a multiple of 16, giving
    // 32.
    EXPECT_EQ(blocks[size_t(scales)].m_Size, 32);
    // Starts at a value that is neither a buffer position nor the -1 used for plain uniforms, so
    // an output left unwritten would show.
    int32_t inBuffer = -2;
    const GpuProgramParameterSet::ValueParameter* tintB = params.FindParam(ShaderPropertyName::Init("_TintB"), &inBuffer);
    ASSERT_NE(tintB, nullptr);
    EXPECT_EQ(inBuffer, tints);
    EXPECT_EQ(tintB->m_Index, 16) << "the byte offset in the block";
    const GpuProgramParameterSet::ValueParameter* scale = params.FindParam(ShaderPropertyName::Init("_Scale"), &inBuffer);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(inBuffer, scales);
    EXPECT_EQ(scale->m_Index, 16);
    EXPECT_EQ(scale->m_ColCount, 3);
    const GpuProgramParameterSet::ValueParameter* bias = params.FindParam(ShaderPropertyName::Init("_Bias"), &inBuffer);
    ASSERT_NE(bias, nullptr);
    EXPECT_EQ(inBuffer, -1) << "outside the blocks";
    // m_Index has two meanings: a byte offset for a block member, a GL uniform location for a
    // value outside the blocks.
    EXPECT_EQ(bias->m_Index, glGetUniformLocation(gl, "_Bias"));
    EXPECT_EQ(m_Device->CountCalls("SetConstantBufferInfo"), 2) << "both blocks declared to the device";
    EXPECT_EQ(m_Device->buffers.Count(), 2u);

    // (0.2, 0, 0.4, 0.5) + (0, 0.8, 0, 0.5), scaled by (1, 0.5, 0.5, 1), plus (0, 0, 0.4, 0).
    PropertySheet sheet;
    sheet.SetVectorXYZW(ShaderPropertyName::Init("_TintA"), 0.2f, 0.0f, 0.4f, 0.5f);
    sheet.SetVectorXYZW(ShaderPropertyName::Init("_TintB"), 0.0f, 0.8f, 0.0f, 0.5f);
    // The property has four components but the uniform has three. The 7 must play no part, as the
    // shader supplies 1.0 for alpha itself.
    sheet.SetVectorXYZW(ShaderPropertyName::Init("_Scale"), 1.0f, 0.5f, 0.5f, 7.0f);
    sheet.SetVectorXYZW(ShaderPropertyName::Init("_Bias"), 0.0f, 0.0f, 0.4f, 0.0f);
    std::vector<uint8_t> values(size_t(params.GetValuesSize()));
    params.PrepareValues(sheet, values.data(), nullptr, nullptr, nullptr);
    EXPECT_EQ(program.ApplyGLES(params, values.data(), &m_Device->buffers), 0);
    // ApplyGLES puts block values into the set's buffers only, so this upload has to come between
    // it and the draw.
    m_Device->buffers.UploadAndBind();
    // Red 0.2 * 1 = 0.2, green 0.8 * 0.5 = 0.4, blue 0.4 * 0.5 + 0.4 = 0.6, alpha (0.5 + 0.5) * 1
    // = 1. Times 255 that is 51, 102, 153 and 255.
    EXPECT_EQ(DrawAndRead(), (std::array<int, 4>{51, 102, 153, 255}));

    // New values in one block only: that buffer alone is dirty, and the draw shows them.
    sheet.SetVectorXYZW(ShaderPropertyName::Init("_TintA"), 0.6f, 0.0f, 0.4f, 0.5f);
    // Prepares the whole value buffer again, so Scales is also rewritten with the values it
    // already holds. Equal values must not mark a buffer dirty.
    params.PrepareValues(sheet, values.data(), nullptr, nullptr, nullptr);
    program.ApplyGLES(params, values.data(), &m_Device->buffers);
    const int tintsBuffer = m_Device->buffers.FindBuffer(blocks[size_t(tints)].m_Name, -1, 32);
    const int scalesBuffer = m_Device->buffers.FindBuffer(blocks[size_t(scales)].m_Name, -1, 32);
    // Checked before the upload below, while the pending change is still visible.
    EXPECT_TRUE(m_Device->buffers.GetEntry(tintsBuffer).dirty);
    EXPECT_FALSE(m_Device->buffers.GetEntry(scalesBuffer).dirty);
    m_Device->buffers.UploadAndBind();
    // Only red moves, from 0.2 to 0.6, which is 153.
    EXPECT_EQ(DrawAndRead(), (std::array<int, 4>{153, 102, 153, 255}));
}

// A 3 x 3 matrix uniform takes the upper-left of the 4 x 4 property, the third column included, whether it
// is the last value of the buffer or a member of a block.
TEST_F(GlslGpuProgramGLES30Test, ThreeByThreeMatricesUseTheUpperLeftOfTheirFourByFourProperty)
{
    const char* source = "#version 300 es\n"
                         "#ifdef VERTEX\n"
                         "in vec4 _glesVertex;\n"
                         "void main() { gl_Position = _glesVertex; }\n"
                         "#endif\n"
                         "#ifdef FRAGMENT\n"
                         "layout(std140) uniform Block { mat3 _InBlock; };\n"
                         "uniform mat3 _Own;\n"
                         "out lowp vec4 colour;\n"
                         "void main() { colour = vec4(_Own * vec3(0.2, 0.4, 0.6) + _InBlock * vec3(0.0, 0.0, 0.2), 1.0); }\n"
                         "#endif\n";
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(source, output);
    ASSERT_FALSE(program.m_NotSupported);
    GpuProgramParameterSet& params = *output.params;
    const GpuProgramParameterSet::ValueParameter* own = params.FindParam(ShaderPropertyName::Init("_Own"), nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_RowCount, 3);
    // _Own: columns (0.5, 0, 0), (0, 0.25, 0), (0, 0.5, 0.25): (0.1, 0.1 + 0.3, 0.15).
    // _InBlock: third column (0.5, 0, 1): adds (0.1, 0, 0.2). Column four and row four are ignored.
    const float ownMatrix[16] = {0.5f, 0, 0, 9, 0, 0.25f, 0, 9, 0, 0.5f, 0.25f, 9, 9, 9, 9, 9};
    // The shader multiplies this matrix by (0, 0, 0.2), so only its third column shows. In std140
    // each mat3 column takes 16 bytes, so that column sits at byte 32, unlike the tightly packed
    // floats of a plain mat3.
    const float blockMatrix[16] = {7, 7, 7, 7, 7, 7, 7, 7, 0.5f, 0, 1, 7, 7, 7, 7, 7};
    PropertySheet sheet;
    sheet.SetMatrix(ShaderPropertyName::Init("_Own"), ownMatrix);
    sheet.SetMatrix(ShaderPropertyName::Init("_InBlock"), blockMatrix);
    std::vector<uint8_t> values(size_t(params.GetValuesSize()));
    params.PrepareValues(sheet, values.data(), nullptr, nullptr, nullptr);
    program.ApplyGLES(params, values.data(), &m_Device->buffers);
    m_Device->buffers.UploadAndBind();
    // The sum is (0.2, 0.4, 0.35), and 0.35 * 255 = 89.25 reads back as 89.
    EXPECT_EQ(DrawAndRead(), (std::array<int, 4>{51, 102, 89, 255}));
}

TEST_F(GlslGpuProgramGLES30Test, OlderLightingUniformsAreScannedUnderTheEngineNamesAtTheirOwnLocations)
{
    // Has no #version line, so it compiles as GLSL ES 1.00, where the older struct uniforms are
    // declared by the shader itself. Each struct member gets its own location.
    const char* source = "#ifdef VERTEX\n"
                         "attribute vec4 _glesVertex;\n"
                         "void main() { gl_Position = _glesVertex; }\n"
                         "#endif\n"
                         "#ifdef FRAGMENT\n"
                         "struct Light { vec4 diffuse; vec4 position; };\n"
                         "struct Model { vec4 ambient; };\n"
                         "uniform Light _glesLightSource[2];\n"
                         "uniform Model _glesLightModel;\n"
                         "void main() { gl_FragColor = _glesLightSource[1].diffuse + _glesLightSource[0].position"
                         " + _glesLightModel.ambient; }\n"
                         "#endif\n";
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(source, output);
    ASSERT_FALSE(program.m_NotSupported);
    const GpuProgramParameterSet& params = *output.params;
    const GLuint gl = program.GetGLProgram();
    const std::pair<const char*, const char*> renamed[] = {
        {"vorna_LightColor1", "_glesLightSource[1].diffuse"},
        {"vorna_LightPosition0", "_glesLightSource[0].position"},
        {"glstate_lightmodel_ambient", "_glesLightModel.ambient"},
    };
    for (const auto& [property, uniform] : renamed)
    {
        const GpuProgramParameterSet::ValueParameter* p = params.FindParam(ShaderPropertyName::Init(property), nullptr);
        ASSERT_NE(p, nullptr) << property;
        EXPECT_EQ(p->m_Index, glGetUniformLocation(gl, uniform)) << uniform;
        // The rename replaces the GL name rather than adding a second entry, while the location is
        // still queried with the GL name.
        EXPECT_EQ(params.FindParam(ShaderPropertyName::Init(uniform), nullptr), nullptr) << "not under " << uniform;
    }

}

TEST_F(GlslGpuProgramGLES30Test, MoreSamplersThanTextureUnitsMarkTheProgramUnsupported)
{
    // All three samplers are read, as the linker may drop an unused one and it would then not
    // count against the limit.
    const char* source = "#ifdef VERTEX\n"
                         "attribute vec4 _glesVertex;\n"
                         "void main() { gl_Position = _glesVertex; }\n"
                         "#endif\n"
                         "#ifdef FRAGMENT\n"
                         "uniform sampler2D _A; uniform sampler2D _B; uniform sampler2D _C;\n"
                         "void main() { gl_FragColor = texture2D(_A, vec2(0.0)) + texture2D(_B, vec2(0.0))"
                         " + texture2D(_C, vec2(0.0)); }\n"
                         "#endif\n";
    // Set before construction because the limit is checked while the program is built.
    gGraphicsCaps.maxTexImageUnits = 2;
    LogCapture log;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES program(source, output);
    EXPECT_TRUE(program.m_NotSupported);
    EXPECT_NE(program.GetGLProgram(), 0u) << "kept, only marked";
    EXPECT_TRUE(log.Contains("exceeds the number of texture image units, marking as unsupported."));

    // Three samplers in three units is the boundary: only going over the limit marks the program.
    gGraphicsCaps.maxTexImageUnits = 3;
    CreateGpuProgramOutput fits;
    GlslGpuProgramGLES enough(source, fits);
    EXPECT_FALSE(enough.m_NotSupported);
}

TEST_F(GlslGpuProgramGLES30Test, AFailedProgramIsMarkedAndReported)
{
    // The expected errors are registered, and the capture opened, before the constructor that logs
    // them.
    ExpectLoggedError("): error: `nothing");
    ExpectLoggedError("GLSL");
    ExpectLoggedError("failed compiling vertex program");
    LogCapture log;
    CreateGpuProgramOutput output;
    // The vertex stage uses an undeclared name while the fragment stage is valid, so the failure
    // belongs to the vertex program.
    GlslGpuProgramGLES program("#ifdef VERTEX\nvoid main() { gl_Position = nothing; }\n#endif\n"
                               "#ifdef FRAGMENT\nvoid main() {}\n#endif\n",
                               output);
    EXPECT_TRUE(program.m_NotSupported);
    EXPECT_TRUE(log.Contains("Warning: Creation of shader 'GLSL' failed."));
}

TEST_F(GlslGpuProgramGLES30Test, ASubProgramKeepsOneParameterSetPerFogModeAndOwnsTheProgram)
{
    CreateGpuProgramOutput output;
    // Allocated with new and never deleted here, because ownership passes to the sub-program
    // below.
    GpuProgram* program = new GlslGpuProgramGLES(kBlockProgram, output);
    auto* sub = new Velquin::SubProgram(program, output);
    EXPECT_EQ(sub->GetGpuProgram(), program);
    EXPECT_NE(&sub->GetParams(1), &sub->GetParams(0)) << "per-fog-mode sets";
    // A negative fog mode falls back to set 0 rather than indexing before the first set.
    EXPECT_EQ(&sub->GetParams(-1), &sub->GetParams(0));
    EXPECT_EQ(sub->GetParams(0).GetConstantBuffers().size(), 2u) << "the device's parameters copied into set 0";
    // Only set 0 receives the scanned parameters; set 2 exists but starts empty.
    EXPECT_TRUE(sub->GetParams(2).GetConstantBuffers().empty());
    EXPECT_TRUE(sub->GetChannels().channels[1] == kShaderChannelVertex);
    // Needs the device still registered, which holds until TearDown.
    delete sub; // hands the program to the device, which deletes it

    // A fresh output without the flag set, so every fog mode asked for here shares one set. No
    // program is needed to see that.
    CreateGpuProgramOutput shared;
    Velquin::SubProgram single(nullptr, shared);
    EXPECT_EQ(&single.GetParams(3), &single.GetParams(0)) << "one set without the per-fog-mode flag";
}
} // namespace
