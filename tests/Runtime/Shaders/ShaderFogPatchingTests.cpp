// Fog patching on small shader texts, compared before and after.
#include <gtest/gtest.h>

#include "Runtime/Shaders/GLSLUtilities.h"
#include "Runtime/Shaders/ShaderFogPatching.h"
#include "tests/support/LogCapture.h"

namespace
{
// Neither text has a #version line, so the patcher has to declare with varying and not with in and
// out. Tests copy these into local strings, because patching edits its arguments in place.
const std::string kVertex100 =
    "attribute vec4 _glesVertex;\nuniform mat4 mvp;\nvoid main() {\n  gl_Position = mvp * _glesVertex;\n}\n";
const std::string kFragment100 = "void main() {\n  gl_FragColor = vec4(1.0);\n}\n";

// Blanks may stand before the # and between it and the word. Text that stops inside the word or
// right after it gives 0, the same answer as no directive at all.
TEST(GLSLUtilities, VersionDirective)
{
    EXPECT_EQ(GetGLSLVersion("#version 300 es\nvoid main(){}"), 300);
    EXPECT_EQ(GetGLSLVersion(" \r\n\t#  version\t150\n"), 150);
    EXPECT_EQ(GetGLSLVersion("void main(){}\n#version 300 es\n"), 0) << "only a leading directive counts";
    EXPECT_EQ(GetGLSLVersion("#extension GL_OES_standard_derivatives : enable\n"), 0);
    EXPECT_EQ(GetGLSLVersion("#versio"), 0);
    EXPECT_EQ(GetGLSLVersion("#version"), 0);
    EXPECT_EQ(GetGLSLVersion(""), 0);
}

// A text that is one directive without a line end gives its own length, here 11, so the result is
// still a valid insert position.
TEST(GLSLUtilities, CodeStartSkipsBlanksAndPreprocessorLines)
{
    const std::string source = "\n#version 300 es\r\n  #extension GL_EXT_x : enable\nprecision mediump float;\n";
    EXPECT_EQ(FindCodeStart(source), source.find("precision"));
    EXPECT_EQ(FindCodeStart("#define A 1"), 11u);
    EXPECT_EQ(FindCodeStart("void main(){}"), 0u);
}

// The declared varyings plus two must not exceed the limit: 6 + 2 = 8 fits, 7 + 2 = 9 does not.
TEST(GLSLUtilities, RoomForTwoVaryingsAgainstTheDeviceLimit)
{
    std::string six, seven;
    for (int i = 0; i < 6; ++i)
        six += "varying vec4 v" + std::to_string(i) + ";\n";
    seven = six + "varying vec4 v6;\n";
    SetMaxVaryingVectors(8);
    EXPECT_TRUE(HasRoomForTwoVaryings(six));
    EXPECT_FALSE(HasRoomForTwoVaryings(seven));
    EXPECT_TRUE(HasRoomForTwoVaryings("varyingvec4 x;")); // no blank: not counted
    // The limit outlives the test, so it is left at 8 for whatever runs next.
    SetMaxVaryingVectors(8);
}

// Either a [0] suffix or a size above 1 makes the name an array. The flag reports the suffix
// alone, and it is written for a plain name too: it is still true from the first call when the
// second call sets it to false.
TEST(GLSLUtilities, ArrayUniformNames)
{
    bool flag = false;
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 9, 1, flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(IsArrayUniformName("lights", 6, 4, flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, flag)) << "shorter than 4";
    EXPECT_FALSE(flag);
    EXPECT_FALSE(IsArrayUniformName("color", 5, 1, flag));
}

// With false as last argument one float is sent and the mixing happens in the fragment shader. A
// factor of 1 keeps the shader's colour, 0 gives the plain fog colour. The computation goes after
// the gl_Position statement because it reads the z written there.
TEST(ShaderFogPatching, PerFragmentLinearFogWithoutVersion)
{
    std::string v = kVertex100, f = kFragment100;
    ASSERT_TRUE(PatchShaderFog(v, f, kFogLinear, false));
    EXPECT_EQ(v, "uniform highp vec4 _vorna_FogParams;\nvarying lowp float _vorna_FogVar;\n"
                 "attribute vec4 _glesVertex;\nuniform mat4 mvp;\nvoid main() {\n  gl_Position = mvp * _glesVertex;\n"
                 "  _vorna_FogVar = clamp (_vorna_FogParams.z * gl_Position.z + _vorna_FogParams.w, 0.0, 1.0);\n"
                 "}\n");
    // The body writes to a local variable, and the real output gets a single assignment before the
    // closing brace of main. The mix touches rgb alone, so alpha passes through.
    EXPECT_EQ(f, "uniform lowp vec4 _vorna_FogColor;\nvarying lowp float _vorna_FogVar;\n"
                 "void main() {\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = vec4(1.0);\n"
                 "  _patchFragColor.rgb = mix (_vorna_FogColor.rgb, _patchFragColor.rgb, _vorna_FogVar); "
                 "gl_FragColor = _patchFragColor;\n\n}\n");
}

// The per-vertex variant sends the factor and the fog colour already multiplied by one minus the
// factor, which leaves the fragment shader one multiplication and one addition. Setting the
// factor's a to 1 preserves alpha: a * 1 + fog a * (1 - 1) = a.
TEST(ShaderFogPatching, PerVertexVersion300UsesInAndOutAfterTheDirectives)
{
    std::string v = "#version 300 es\n#extension GL_EXT_x : enable\nin vec4 p;\nvoid main() {\n  gl_Position = p;\n}\n";
    std::string f = "#version 300 es\nout lowp vec4 _glesFragColor;\nvoid main() {\n  _glesFragColor = vec4(0.5);\n}\n";
    ASSERT_TRUE(PatchShaderFog(v, f, kFogExp, true));
    // The declarations go below both directives, since GLSL wants #version first and #extension
    // ahead of other code.
    EXPECT_EQ(v, "#version 300 es\n#extension GL_EXT_x : enable\n"
                 "uniform highp vec4 _vorna_FogParams;\nuniform lowp vec4 _vorna_FogColor;\n"
                 "out lowp vec4 _vorna_FogColorPreMul;\nout lowp vec4 _vorna_FogVar;\n"
                 "in vec4 p;\nvoid main() {\n  gl_Position = p;\n"
                 "  float _patchFog = _vorna_FogParams.y * gl_Position.z;\n"
                 "  _vorna_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _vorna_FogVar.a = 1.0;\n"
                 "  _vorna_FogColorPreMul = _vorna_FogColor * (vec4(1.0)-_vorna_FogVar);\n}\n");
    // The output declaration lies before main and keeps its name; the body's write is redirected.
    EXPECT_EQ(f, "#version 300 es\nin lowp vec4 _vorna_FogColorPreMul;\nin lowp vec4 _vorna_FogVar;\n"
                 "out lowp vec4 _glesFragColor;\nvoid main() {\nlowp vec4 _patchFragColor;\n\n"
                 "  _patchFragColor = vec4(0.5);\n"
                 "  _glesFragColor = _patchFragColor * _vorna_FogVar + _vorna_FogColorPreMul;\n\n}\n");
}

// The squared mode takes its density from x, where the plain exponential takes y, and squares the
// product before exp2. Both writes must go to the local variable: one left on the real output
// would be overwritten by the final assignment.
TEST(ShaderFogPatching, ExponentialSquaredAndTwoWritesOfTheOutput)
{
    std::string v = kVertex100;
    std::string f = "void main() {\n  gl_FragColor = vec4(1.0);\n  gl_FragColor.a = 0.5;\n}\n";
    ASSERT_TRUE(PatchShaderFog(v, f, kFogExp2, false));
    EXPECT_NE(v.find("  float _patchFog = _vorna_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * "
                     "_patchFog;\n  _vorna_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n}"),
              std::string::npos);
    EXPECT_NE(f.find("  _patchFragColor = vec4(1.0);\n  _patchFragColor.a = 0.5;\n"), std::string::npos);
    size_t count = 0;
    // The replacement name _patchFragColor does not contain gl_FragColor, so this counts uses of
    // the real output alone.
    for (size_t at = f.find("gl_FragColor"); at != std::string::npos; at = f.find("gl_FragColor", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << "one final assignment";
}

// gl_FragData[0] is taken even though gl_FragColor occurs earlier in the text. The gl_FragColor
// write then stays as it was.
TEST(ShaderFogPatching, FragDataComesFirstInTheOutputSearch)
{
    std::string v = kVertex100;
    std::string f = "void main() {\n  gl_FragColor = vec4(1.0);\n  gl_FragData[0] = vec4(0.0);\n}\n";
    ASSERT_TRUE(PatchShaderFog(v, f, kFogLinear, true));
    EXPECT_NE(f.find("  gl_FragColor = vec4(1.0);\n  _patchFragColor = vec4(0.0);\n"), std::string::npos);
    EXPECT_NE(f.find("gl_FragData[0] = _patchFragColor * _vorna_FogVar"), std::string::npos);
}

TEST(ShaderFogPatching, ModeZeroInsertsNoVertexComputation)
{
    std::string v = kVertex100, f = kFragment100;
    ASSERT_TRUE(PatchShaderFog(v, f, kFogDisabled, true));
    EXPECT_EQ(v.find("_patchFog"), std::string::npos);
    EXPECT_EQ(v.find("_vorna_FogVar ="), std::string::npos);
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a prefix test.
    EXPECT_EQ(v.rfind("uniform highp vec4 _vorna_FogParams;\n", 0), 0u);
    EXPECT_NE(v.find("varying lowp vec4 _vorna_FogVar;"), std::string::npos);
    EXPECT_NE(f.find("gl_FragColor = _patchFragColor * _vorna_FogVar + _vorna_FogColorPreMul;"), std::string::npos);
}

struct FailureCase
{
    const char* name;
    std::string vertex;
    std::string fragment;
};

// Keeps test listings short: the case prints as its name.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FogPatchFailures : public ::testing::TestWithParam<FailureCase>
{
};

// PatchShaderFog works in place, and by the time it fails the vertex declarations are already
// inserted. ApplyShaderFog must hide that: its caller gets false and both texts exactly as they
// were passed.
TEST_P(FogPatchFailures, FailAndApplyLeavesBothTextsAlone)
{
    const FailureCase& c = GetParam();
    {
        std::string v = c.vertex, f = c.fragment;
        EXPECT_FALSE(PatchShaderFog(v, f, kFogLinear, false));
        EXPECT_EQ(v.rfind("uniform highp vec4 _vorna_FogParams;\n", 0), 0u) << "declarations stay in";
    }
    // Created after the direct call, so the captured text compared below comes from
    // ApplyShaderFog. The comparison is exact: one message and nothing else.
    LogCapture capture;
    std::string v = c.vertex, f = c.fragment;
    EXPECT_FALSE(ApplyShaderFog(v, f, kFogLinear));
    EXPECT_EQ(v, c.vertex);
    EXPECT_EQ(f, c.fragment);
    EXPECT_EQ(capture.Text(), "failed to patch fog code into shader");
}

// The first three cases break the vertex text and the last four the fragment text, each paired
// with an intact partner so that one cause remains. The last three contain gl_FragColor, which
// takes the search past the output and on to main or its braces. The lambda turns the case name
// into the test name, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FogPatchFailures,
    ::testing::Values(FailureCase{"NoPosition", "void main() {\n}\n", kFragment100},
                      FailureCase{"PositionWithoutSemicolon", "void main() {\n  gl_Position = p\n}", kFragment100},
                      FailureCase{"PositionStatementEndsTheText", "void main() { gl_Position = p;\n\n", kFragment100},
                      FailureCase{"NoColourOutput", kVertex100, "void main() {\n  discard;\n}\n"},
                      FailureCase{"NoMain", kVertex100, "gl_FragColor"},
                      FailureCase{"NoBraceAfterMain", kVertex100, "gl_FragColor; main"},
                      FailureCase{"NoClosingBrace", kVertex100, "void main() {\n  gl_FragColor = vec4(1.0);\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Per-vertex fog needs two varyings, per-fragment fog one. With a limit of 2 and one in use, 1 + 2
// = 3 does not fit, so the single float is chosen; with a limit of 8 and none in use, the vec4
// pair fits.
TEST(ShaderFogPatching, ApplyChoosesTheVariantByTheVaryingRoom)
{
    SetMaxVaryingVectors(2);
    std::string v = "varying vec4 c;\n" + kVertex100, f = "varying vec4 c;\n" + kFragment100;
    ASSERT_TRUE(ApplyShaderFog(v, f, kFogLinear));
    EXPECT_NE(v.find("varying lowp float _vorna_FogVar;"), std::string::npos);
    SetMaxVaryingVectors(8);
    v = kVertex100;
    f = kFragment100;
    ASSERT_TRUE(ApplyShaderFog(v, f, kFogLinear));
    EXPECT_NE(v.find("varying lowp vec4 _vorna_FogVar;"), std::string::npos);
}
}
