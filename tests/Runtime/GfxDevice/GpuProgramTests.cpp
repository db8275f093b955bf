// Program kind from the text header, and vertex channel bindings.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "tests/support/LogCapture.h"

namespace
{
// The empty override is there so that the class can be instantiated; these tests create and
// destroy programs but do not apply them.
class TestProgram : public GpuProgramGL
{
public:
    void ApplyGpuProgram(const GpuProgramParameterSet&, const uint8_t*) override {}
};

std::string gLastBuiltText;
int32_t gLastBuiltLevel = -1;

// Records the text and level that reached the builder, so a test can check what the dispatcher cut
// off. The program is allocated here and released through the device's DestroyGpuProgram.
GpuProgram* BuildTestProgram(const std::string& text, int32_t level, CreateGpuProgramOutput&)
{
    gLastBuiltText = text;
    gLastBuiltLevel = level;
    TestProgram* program = new TestProgram();
    program->m_SourceText = text;
    return program;
}

// Builders are registered for the whole process. Passing null removes them at the end of the
// scope, because a later test relies on there being none.
struct BuilderScope
{
    BuilderScope()
    {
        RegisterGpuProgramBuilder(kGpuProgramFamilyGLES, BuildTestProgram);
        RegisterGpuProgramBuilder(kGpuProgramFamilyMetal, BuildTestProgram);
    }
    ~BuilderScope()
    {
        RegisterGpuProgramBuilder(kGpuProgramFamilyGLES, nullptr);
        RegisterGpuProgramBuilder(kGpuProgramFamilyMetal, nullptr);
    }
};
} // namespace

TEST(GpuProgram, HeaderDecidesWhichBuilderRuns)
{
    BuilderScope builders;
    struct Case
    {
        // The GLES headers are cut off before building and give the level: 3 for "!!GLES3", 2 for
        // "!!GLES". Metal texts are passed on whole, with level 0. As "!!GLES" is a prefix of
        // "!!GLES3", the longer header has to be recognised first, or the second case would be
        // built on GLES 2.0 as "3void main(){}".
        const char* text;
        int32_t renderer;
        bool created;
        const char* builtText;
        int32_t level;
    } cases[] = {
        {"!!GLES3#version 300 es", kGfxRendererOpenGLES30, true, "#version 300 es", 3},
        {"!!GLES3void main(){}", kGfxRendererOpenGLES20, false, "", 0},
        {"!!GLESvoid main(){}", kGfxRendererOpenGLES20, true, "void main(){}", 2},
        {"!!GLESvoid main(){}", kGfxRendererOpenGLES20Alt, true, "void main(){}", 2},
        {"!!GLESvoid main(){}", kGfxRendererOpenGLES30, false, "", 0},
        {"metal_vs vertex main", kGfxRendererMetal, true, "metal_vs vertex main", 0},
        {"metal_fs fragment main", kGfxRendererMetal, true, "metal_fs fragment main", 0},
        {"metal_vs vertex main", kGfxRendererOpenGLES30, false, "", 0},
        {"!!GLSL void main(){}", kGfxRendererOpenGLES20, false, "", 0},
        {"!!ARBvp1.0 ...", kGfxRendererOpenGLES20, false, "", 0},
        {"3.0-!!ARBfp1.0 ...", kGfxRendererOpenGLES20, false, "", 0},
        {"vs_2_0 dcl_position", kGfxRendererOpenGLES20, false, "", 0},
        {"sce_gs ...", kGfxRendererMetal, false, "", 0},
    };
    for (const Case& c : cases)
    {
        RecordingGfxDevice::Settings settings;
        settings.renderer = c.renderer;
        RecordingGfxDevice device(settings);
        SetGfxDevice(&device);
        gLastBuiltText.clear();
        CreateGpuProgramOutput output;
        LogCapture log;
        GpuProgram* program = device.CreateGpuProgram(c.text, output);
        EXPECT_EQ(program != nullptr, c.created) << c.text << " on " << c.renderer;
        if (c.created)
        {
            EXPECT_EQ(gLastBuiltText, c.builtText);
            EXPECT_EQ(gLastBuiltLevel, c.level);
        }
        // A text meant for another renderer is refused quietly: null is returned, with neither an
        // error in the output nor a log line.
        EXPECT_FALSE(output.errors) << c.text;
        EXPECT_TRUE(log.Lines().empty()) << c.text;
        // The refused cases pass null here, so the call must accept it.
        device.DestroyGpuProgram(program);
        SetGfxDevice(nullptr);
    }
}

TEST(GpuProgram, RejectedTextsReportTheirMessages)
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kGfxRendererOpenGLES20;
    RecordingGfxDevice device(settings);
    SetGfxDevice(&device);
    {
        LogCapture log;
        CreateGpuProgramOutput output;
        EXPECT_EQ(device.CreateGpuProgram("!!error", output), nullptr);
        // This marker is answered with a log message only. The error list stays unset, unlike in
        // the cases below.
        EXPECT_EQ(log.Text(), "Shader had programs with errors, disabling subshader\n");
        EXPECT_FALSE(output.errors);
    }
    {
        LogCapture log;
        CreateGpuProgramOutput output;
        EXPECT_EQ(device.CreateGpuProgram("!!ATIfs1.0 stuff", output), nullptr);
        EXPECT_EQ(log.Text(), "@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
    }
    struct Case
    {
        // At most ten characters of the text are quoted: of the twelve in "abcdefghijkl" the last
        // two are dropped, while the eight of "!!error2" all fit. That case also shows that
        // "!!error" with something appended no longer counts as the marker.
        const char* text;
        const char* error;
    } cases[] = {
        {"", "Empty program string"},
        {"abcdefghijkl", "Unrecognized program string: abcdefghij ..."},
        {"abc", "Unrecognized program string: abc ..."},
        {"!!error2", "Unrecognized program string: !!error2 ..."},
    };
    for (const Case& c : cases)
    {
        CreateGpuProgramOutput output;
        EXPECT_EQ(device.CreateGpuProgram(c.text, output), nullptr);
        ASSERT_TRUE(output.errors) << c.text;
        ASSERT_EQ(output.errors->size(), 1u);
        EXPECT_EQ((*output.errors)[0].message, c.error);
        // The message concerns the text as a whole, so the line is -1.
        EXPECT_EQ((*output.errors)[0].line, -1);
    }
    SetGfxDevice(nullptr);
}

TEST(GpuProgram, WithoutBuilderOnlyTheRecordingDeviceMakesPrograms)
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kGfxRendererOpenGLES30;
    // With no builder registered and this setting off, a matching text still yields no program,
    // whether it comes through the device or the free function.
    settings.createsPrograms = false;
    RecordingGfxDevice plain(settings);
    SetGfxDevice(&plain);
    CreateGpuProgramOutput output;
    EXPECT_EQ(plain.CreateGpuProgram("!!GLES3 void main(){}", output), nullptr);
    EXPECT_EQ(CreateGpuProgramFromText("!!GLES3 void main(){}", output, kGfxRendererOpenGLES30), nullptr);

    settings.createsPrograms = true;
    RecordingGfxDevice device(settings);
    SetGfxDevice(&device);
    GpuProgram* program = device.CreateGpuProgram("!!GLES3 void main(){}", output);
    ASSERT_NE(program, nullptr);
    // The recording device's own program keeps the full text, header included, whereas a builder
    // gets it without the header. The cast relies on createsPrograms being on and no builder being
    // registered.
    EXPECT_EQ(static_cast<RecordingGpuProgram*>(program)->GetSourceText(), "!!GLES3 void main(){}");
    EXPECT_TRUE(program->IsSupported());
    device.DestroyGpuProgram(program);
    // Texts for another renderer are still refused.
    EXPECT_EQ(device.CreateGpuProgram("!!GLES void main(){}", output), nullptr);
    EXPECT_EQ(device.CreateGpuProgram("metal_vs", output), nullptr);
    SetGfxDevice(nullptr);
}

TEST(GpuProgram, ProgramForCurrentRenderer)
{
    struct Case
    {
        const char* text;
        int32_t renderer;
        // Acceptance depends on the renderer of the registered device. The null renderer accepts
        // even GLSL and vs_2_0 texts. The "!!error" marker and unrecognised text are accepted too,
        // so true does not mean that a program can be created.
        bool accepted;
    } cases[] = {
        {"!!GLSL x", kGfxRendererNull, true},        {"vs_2_0", kGfxRendererNull, true},
        {"!!GLES3 x", kGfxRendererOpenGLES30, true}, {"!!GLES3 x", kGfxRendererOpenGLES20, false},
        {"!!GLES x", kGfxRendererOpenGLES20, true},  {"!!GLES x", kGfxRendererOpenGLES20Alt, true},
        {"!!GLES x", kGfxRendererOpenGLES30, false}, {"metal_fs", kGfxRendererMetal, true},
        {"metal_fs", kGfxRendererOpenGLES20, false}, {"!!ARBfp1.0", kGfxRendererOpenGLES20, false},
        {"ps_3_0", kGfxRendererMetal, false},        {"!!error", kGfxRendererOpenGLES20, true},
        {"garbage", kGfxRendererMetal, true},
    };
    for (const Case& c : cases)
    {
        RecordingGfxDevice::Settings settings;
        settings.renderer = c.renderer;
        RecordingGfxDevice device(settings);
        SetGfxDevice(&device);
        EXPECT_EQ(IsProgramForCurrentRenderer(c.text), c.accepted) << c.text << " on " << c.renderer;
        SetGfxDevice(nullptr);
    }
    LogCapture log;
    // This form is given the renderer and needs no registered device; the last one was removed in
    // the loop.
    EXPECT_FALSE(IsProgramForRenderer("!!ATIfs1.0", kGfxRendererOpenGLES20));
    EXPECT_TRUE(log.Contains("@TODO: found ATIfs1.0 shader"));
}

TEST(VertexChannelBindings, DirectlyWiredFollowsTheStandardPairs)
{
    VertexChannelBindings b;
    EXPECT_TRUE(b.directlyWired);
    b.Bind(kShaderChannelVertex, kVertexCompVertex);
    b.Bind(kShaderChannelTangent, kVertexCompTexCoord2); // Bind (5, 7)
    EXPECT_TRUE(b.directlyWired);
    // Channel 3 on target 6 is not a standard pair, and one such pair is enough to clear the flag.
    b.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord1); // Bind (3, 6)
    EXPECT_FALSE(b.directlyWired);
    EXPECT_EQ(b.channels[kVertexCompTexCoord1], kShaderChannelTexCoord0);
    // The masks are indexed differently: targetMask by vertex component (1, 7 and 6), sourceMask
    // by shader channel (0, 5 and 3).
    EXPECT_EQ(b.targetMask, (1u << 1) | (1u << 7) | (1u << 6));
    EXPECT_EQ(b.sourceMask, (1u << 0) | (1u << 5) | (1u << 3));
    b.Unbind(kVertexCompTexCoord1);
    // Removing the only odd pair restores the flag, so it is worked out again from the remaining
    // bindings. The slot returns to -1.
    EXPECT_TRUE(b.directlyWired);
    EXPECT_EQ(b.channels[kVertexCompTexCoord1], -1);
    EXPECT_FALSE(b.IsTargetBound(kVertexCompTexCoord1));
    // Target 0 marks the channel used without binding anything.
    VertexChannelBindings c;
    c.Bind(kShaderChannelColor, kVertexCompNone);
    EXPECT_EQ(c.targetMask, 0u);
    EXPECT_EQ(c.sourceMask, 1u << 2);
}

TEST(VertexChannelBindings, RecalculateStopsAtFirstNonStandardSlot)
{
    VertexChannelBindings b;
    b.Bind(kShaderChannelNormal, kVertexCompNormal);
    b.Bind(kShaderChannelColor, kVertexCompColor);
    b.RecalculateDirectlyWired();
    EXPECT_TRUE(b.directlyWired);
    // The normal channel now feeds a second target, whose slot has no standard partner. The
    // correct normal and color bindings do not make up for it.
    b.Bind(kShaderChannelNormal, kVertexCompAttrib0);
    b.RecalculateDirectlyWired();
    EXPECT_FALSE(b.directlyWired);
}

TEST(VertexChannelBindings, ChannelNames)
{
    struct Case
    {
        // Names match in any letter case but must match completely: a trailing space, the spelling
        // COLOUR and an unsupported texCoord2 all give -1. Plain texcoord means the first set,
        // channel 3.
        const char* name;
        int channel;
    } cases[] = {
        {"VERTEX", 0},  {"normal", 1},     {"Color", 2}, {"texcoord", 3}, {"texcoord1", 4},
        {"TANGENT", 5}, {"texCoord2", -1}, {"", -1},     {"VERTEX ", -1}, {"COLOUR", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShaderChannelFromName(c.name), c.channel) << c.name;
    // Only the letters a to z are changed. The byte 0xe9 stays as it is, so the result does not
    // depend on a locale.
    EXPECT_EQ(StringToUpper("aZ_09\xe9z"), "AZ_09\xe9Z");
}
