// Fixed-function program generation: the key built from the device state, the generated texts (their
// declarations, combiner statements and dialects), and every generated text compiled and linked by the
// driver; the OpenGL ES 3.0 uniform buffers with their upload and binding rules, and a quad drawn through
// generated programs whose matrices live in uniform blocks.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/GLES/DeviceStateGLES20.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/GlslProgramGLES.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Counts occurrences of fragment in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& fragment)
{
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

// Tests that need no GL context: they edit m_State, turn it into a key with Key() and inspect the
// key or the texts generated from it. The caps are restored afterwards because some tests switch
// global flags that the key and the generators read.
class FixedFunctionKeyTest : public ::testing::Test
{
protected:
    void SetUp() override { m_SavedCaps = gGraphicsCaps; }
    void TearDown() override { gGraphicsCaps = m_SavedCaps; }

    // Builds a new key from m_State as it stands now, so a test can change the state between two
    // calls and compare the results.
    FixedFunctionStateGLES Key(int fogMode = 0)
    {
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(m_State, fogMode, key);
        return key;
    }
    // Sets up the first count units alike: the given combiner words, a 2D texture and no generated
    // coordinates. Units past count keep what they had, and the matrix and projection settings are
    // left alone.
    void UseStages(int count, uint32_t colorWord, uint32_t alphaWord)
    {
        m_State.textureUnitCount = count;
        for (int i = 0; i < count; ++i)
        {
            // The state stores the words as signed; the cast keeps their bits.
            m_State.textureUnits[i].colorCombine = int32_t(colorWord);
            m_State.textureUnits[i].alphaCombine = int32_t(alphaWord);
            m_State.textureUnits[i].dimension = 2;
            m_State.textureUnits[i].SetTexGen(0);
        }
    }

    GraphicsCaps m_SavedCaps;
    DeviceStateGLES20 m_State;
};

// Texture colour times the previous stage's result, the plain texturing case.
const uint32_t kModulate =
    MakeCombinerWordGLES(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor);
// Takes the texture's alpha. Replace uses one argument, so the second is left zero.
const uint32_t kReplaceAlpha = MakeCombinerWordGLES(kCombReplace, kCombSrcTexture, kCombOperandAlpha, 0, 0);

TEST(FixedFunctionCombiner, AScaledModulateOfTwoColourOperandsInTheRGBPart)
{
    std::ostringstream out;
    // The second argument is the stage and the last picks what is written: 0 the whole colour, 1
    // rgb, 2 alpha. The extra 2 in the word becomes the factor float(2.0).
    EmitCombiner(
        out, 1,
        MakeCombinerWordGLES(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor, 2),
        1);
    EXPECT_EQ(out.str(), "        color.rgb = (texture).rgb * (prev).rgb * float(2.0);\n");
}

TEST(FixedFunctionCombiner, OperationsAndOperandsTable)
{
    struct Case
    {
        uint32_t word;
        int part;
        // Compared whole, indentation and newline included; an empty text means that no statement
        // is written.
        const char* text;
    };
    // The swizzle follows the part written: a colour operand reads .rgba, .rgb or .a for parts 0,
    // 1 and 2. Operand 9 is written without a swizzle. The two dot products differ from the rest:
    // kCombDot3RGBA assigns the whole colour even when asked for rgb, and kCombDot3 writes nothing
    // for alpha.
    const Case cases[] = {
        {MakeCombinerWordGLES(kCombReplace, kCombSrcConstant, kCombOperandOneMinusColor, 0, 0), 0,
         "        color = (vec4(1.0) - _glesTextureEnvColor3).rgba;\n"},
        {MakeCombinerWordGLES(kCombAdd, kCombSrcPrimary, kCombOperandAlpha, kCombSrcTexture, kCombOperandColor), 1,
         "        color.rgb = ((v_color).aaa + (texture).rgb);\n"},
        {MakeCombinerWordGLES(kCombAddSigned, kCombSrcPrevious, kCombOperandColor, kCombSrcTexture, kCombOperandColor),
         2, "        color.a = ((prev).a + (texture).a - float(0.5));\n"},
        {MakeCombinerWordGLES(kCombSubtract, kCombSrcTexture, 9, kCombSrcPrevious, kCombOperandOneMinusAlpha), 0,
         "        color = ((texture) - (vec4(1.0) - prev).aaaa);\n"},
        {MakeCombinerWordGLES(kCombDot3RGBA, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor), 1,
         "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (v_color).rgb - vec3(0.5)));\n"},
        {MakeCombinerWordGLES(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor), 2,
         ""},
        // Three-argument form: lerp of (texture, prev) by the constant's alpha.
        {MakeCombinerWordGLES(0, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor) | 0x8000u |
             (kCombSrcConstant << 8),
         0, "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor3).a);\n"},
        // Multiply-add: texture x primary + prev.
        {MakeCombinerWordGLES(0, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor) | 0x8000u |
             (1u << 13) | (kCombSrcPrimary << 8),
         1, "        color.rgb = ((texture).rgb * (v_color).aaa + (prev).rgb);\n"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream out;
        // Stage 3 throughout, which is why the constant colour appears as _glesTextureEnvColor3.
        EmitCombiner(out, 3, c.word, c.part);
        EXPECT_EQ(out.str(), c.text) << std::hex << c.word;
    }
}

TEST(FixedFunctionCombiner, UnsupportedFunctionAndOperationAreReportedAndStillWritten)
{
    // Has to exist before EmitCombiner runs, or the messages would not be captured.
    LogCapture log;
    std::ostringstream lerp;
    // Bit 15 selects the three-argument form and the bits from 13 up its function. The table above
    // covers 0, a lerp, and 1, a multiply-add; 2 is neither and falls back to the lerp.
    EmitCombiner(lerp, 0, 0x8000u | (2u << 13), 0);
    EXPECT_TRUE(log.Contains("Combiner function not supported by OpenGLES, defaulting to LERP!"));
    // rfind with position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(lerp.str().rfind("        color = mix(", 0), 0u);
    std::ostringstream unknown;
    EmitCombiner(unknown, 0, MakeCombinerWordGLES(12, 0, 0, 0, 0), 1);
    EXPECT_TRUE(log.Contains("Error: Unsupported combiner operation 12"));
    // An unknown operation becomes constant white, which leaves the generated program with a
    // complete statement.
    EXPECT_EQ(unknown.str(), "        color.rgb = vec3(1.0);\n");
}

TEST_F(FixedFunctionKeyTest, KeyOfAnUnlitUntexturedDraw)
{
    m_State.vertexColorPresent = false;
    // Topology 5 sets kFFPoints, which makes the vertex program write gl_PointSize.
    m_State.currentTopology = 5;
    // 255 turns into alpha test function 0 in the key, meaning no test.
    m_State.alphaFunc = 255;
    // A negative fog mode is stored as 0, so it gives the same key as no fog.
    const FixedFunctionStateGLES key = Key(-1);
    EXPECT_EQ(key.flags, kFFNoVertexColor | kFFPoints);
    // Unused slots hold fixed fillers: all ones for light types and combiner words, zero for
    // generated coordinates.
    EXPECT_EQ(key.lightTypes, 0xFFFFFFFFu);
    EXPECT_EQ(key.lightCount, 0);
    EXPECT_EQ(key.stageCount, 0);
    EXPECT_EQ(key.fogMode, 0);
    EXPECT_EQ(key.alphaTestFunction, 0);
    EXPECT_EQ(key.colorCombiners[0], 0xFFFFFFFFu);
    EXPECT_EQ(key.texGenModes[0], 0u);
    const std::string vertex = GenerateFixedFunctionVertexProgram(key, 200);
    // Without vertex colours the colour comes from a uniform.
    EXPECT_NE(vertex.find("uniform lowp vec4 _glesFFColor;\n"), std::string::npos);
    EXPECT_NE(vertex.find("    gl_PointSize = 1.0;\n"), std::string::npos);
    EXPECT_NE(vertex.find("    v_color = vertexColor;\n"), std::string::npos);
}

TEST_F(FixedFunctionKeyTest, LightingWithoutLightsHasMaterialsButNoLightStructs)
{
    m_State.lightingEnabled = true;
    m_State.colorMaterialMode = 0;
    const FixedFunctionStateGLES key = Key();
    // With no lights there is none that isn't directional, so the flag is set here too.
    EXPECT_EQ(key.flags & (kFFLighting | kFFAllLightsDirectional), kFFLighting | kFFAllLightsDirectional);
    const std::string vertex = GenerateFixedFunctionVertexProgram(key, 200);
    EXPECT_NE(vertex.find("uniform MaterialParameters _glesFrontMaterial;\n"), std::string::npos);
    EXPECT_EQ(vertex.find("LightSourceParameters"), std::string::npos);
    // With no light to add, the colour is just emission plus the material's ambient times the
    // light model's ambient.
    EXPECT_NE(vertex.find("    vec3 color        = _glesFrontMaterial.emission.rgb + "
                          "_glesFrontMaterial.ambient.rgb * _glesLightModel.ambient.rgb;\n"),
              std::string::npos);
    EXPECT_NE(vertex.find("    v_color = vec4(color, alpha);\n"), std::string::npos);
}

TEST_F(FixedFunctionKeyTest, DirectionalLightsNeedNoEyePositionAndOnlyFourLightsAreWritten)
{
    m_State.lightingEnabled = true;
    m_State.colorMaterialMode = 2;
    m_State.lightCount = 3;
    std::string vertex = GenerateFixedFunctionVertexProgram(Key(), 200);
    // Three calls for three lights whose kinds were left at their initial value. The text includes
    // "light" after the bracket to match the calls.
    EXPECT_EQ(Count(vertex, "computeDirLight(light"), 3);
    // Directional lights need just a normal, so neither the eye position nor the model-view matrix
    // that yields it is put in the program.
    EXPECT_EQ(vertex.find("eyePosition  ="), std::string::npos);
    EXPECT_EQ(vertex.find("glstate_matrix_modelview0"), std::string::npos);
    // Colour material mode 2 makes the vertex colour take the place of the material's diffuse
    // colour.
    EXPECT_NE(vertex.find("NdotL * vertexColor.rgb"), std::string::npos);

    m_State.lightCount = 6;
    // The expected calls show the numbering: 0 is a spot light, 1 directional and 2 a point light.
    const int kinds[6] = {1, 0, 2, 2, 0, 1};
    std::copy(kinds, kinds + 6, m_State.lightKinds);
    const FixedFunctionStateGLES key = Key();
    // Light i takes the i-th group of four bits from the low end: kinds 1, 0, 2, 2, 0, 1 read from
    // the right in 102201, and the two unused groups stay F.
    EXPECT_EQ(key.lightTypes, 0xFF102201u);
    // A single spot or point light is enough to clear this flag.
    EXPECT_EQ(key.flags & kFFAllLightsDirectional, 0);
    vertex = GenerateFixedFunctionVertexProgram(key, 200);
    EXPECT_NE(vertex.find("    color += computeSpotLight(light1, eyePosition, eyeNormal, vertexColor);\n"),
              std::string::npos);
    EXPECT_NE(vertex.find("    color += computePointLight(light3, eyePosition, eyeNormal, vertexColor);\n"),
              std::string::npos);
    // Lights 4 and 5 are recorded in the key but get no code, since the program stops after
    // light3.
    EXPECT_EQ(vertex.find("light4"), std::string::npos);
    EXPECT_NE(vertex.find("glstate_matrix_modelview0"), std::string::npos);
}

TEST_F(FixedFunctionKeyTest, ColourMaterialModesAndTheUnsupportedOne)
{
    m_State.lightingEnabled = true;
    m_State.colorMaterialMode = 1;
    // Masking with both flags shows that mode 1 sets the emission one and leaves the other clear.
    EXPECT_EQ(Key().flags & (kFFColorMaterialEmission | kFFColorMaterialAmbientDiffuse), kFFColorMaterialEmission);
    LogCapture log;
    // An unsupported mode is logged and sets neither flag, so the key is still usable.
    m_State.colorMaterialMode = 7;
    EXPECT_EQ(Key().flags & (kFFColorMaterialEmission | kFFColorMaterialAmbientDiffuse), 0);
    EXPECT_TRUE(log.Contains("Unsupported color material mode"));
}

TEST_F(FixedFunctionKeyTest, AlphaTestFunctionsAndTheirDiscards)
{
    struct Case
    {
        uint8_t function;
        // Whether the reference uniform is declared. It follows the function and not the need:
        // function 1 discards without comparing and still declares it.
        bool reference;
        // Text expected around the discard, or null when the program must contain none.
        const char* discard;
    };
    // The generated comparison is the reverse of the condition for passing. Function 5 lets a
    // greater alpha through, so it discards on <=; function 2 lets a smaller one through and
    // discards on >=. Functions 0 and 8 discard nothing.
    const Case cases[] = {{0, false, nullptr},
                          {8, false, nullptr},
                          {1, true, "    gl_FragColor = color;\n        discard;\n}\n"},
                          {5, true, "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"},
                          {2, true, "    if (color.a >=_glesAlphaTestReference)\n        discard;\n"},
                          {6, true, "    if (color.a ==_glesAlphaTestReference)\n        discard;\n"}};
    for (const Case& c : cases)
    {
        m_State.alphaFunc = c.function;
        const FixedFunctionStateGLES key = Key();
        const std::string fragment = GenerateFixedFunctionFragmentProgram(key, 200);
        EXPECT_EQ(fragment.find("_glesAlphaTestReference;") != std::string::npos, c.reference) << int(c.function);
        if (c.discard != nullptr)
            EXPECT_NE(fragment.find(c.discard), std::string::npos) << fragment;
        else
            EXPECT_EQ(fragment.find("discard"), std::string::npos);
    }
    // The loop has just shown that function 5 writes a discard. With this cap on, the same state
    // gives 0 in the key, and 0 writes none.
    gGraphicsCaps.hasAlphaTestQCOM = true;
    m_State.alphaFunc = 5;
    EXPECT_EQ(Key().alphaTestFunction, 0) << "the vendor alpha test does the work";
}

TEST_F(FixedFunctionKeyTest, EqualWordsMakeOneStatementAndDifferentWordsTwo)
{
    // The colour and alpha words are the same, so a single statement covers all four components.
    UseStages(1, kModulate, kModulate);
    std::string fragment = GenerateFixedFunctionFragmentProgram(Key(), 200);
    EXPECT_NE(fragment.find("        color = (texture).rgba * (prev).rgba;\n"), std::string::npos);
    EXPECT_EQ(fragment.find("color.a ="), std::string::npos);

    // Different words need separate rgb and alpha statements, in both stages.
    UseStages(2, kModulate, kReplaceAlpha);
    fragment = GenerateFixedFunctionFragmentProgram(Key(), 200);
    EXPECT_NE(fragment.find("        color.rgb = (texture).rgb * (prev).rgb;\n"), std::string::npos);
    EXPECT_NE(fragment.find("        color.a = (texture).a;\n"), std::string::npos);
    EXPECT_NE(fragment.find("        /* Combiner 1 */\n"), std::string::npos);
    // Stage 0 starts from the vertex colour and stage 1 from the result so far, which is how the
    // stages chain.
    EXPECT_NE(fragment.find("        lowp vec4 prev = v_color;\n"), std::string::npos);
    EXPECT_NE(fragment.find("        lowp vec4 prev = color;\n"), std::string::npos);

    // This dot product assigns the whole colour, alpha included. The alpha statement therefore has
    // to follow it, or its result would be overwritten.
    const uint32_t dot3 =
        MakeCombinerWordGLES(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor);
    UseStages(1, dot3, kReplaceAlpha);
    fragment = GenerateFixedFunctionFragmentProgram(Key(), 200);
    const size_t whole = fragment.find("        color = vec4(vec3(4.0 * dot(");
    ASSERT_NE(whole, std::string::npos);
    EXPECT_GT(fragment.find("        color.a = (texture).a;\n"), whole);
}

TEST_F(FixedFunctionKeyTest, CubeReflectionStageAndTextureMatrices)
{
    UseStages(2, kModulate, kModulate);
    // Dimension 4 is a cube map. Both stages ask for cube reflection, but the 2D one can't use a
    // reflected direction and is handled by its matrix.
    m_State.textureUnits[0].dimension = 4;
    m_State.textureUnits[0].SetTexGen(kTexGenCubeReflect);
    m_State.textureUnits[1].SetTexGen(kTexGenCubeReflect); // 2D: takes the matrix path
    m_State.textureUnits[1].projected = true;
    const FixedFunctionStateGLES key = Key();
    EXPECT_EQ(key.cubeMapStages, 1);
    // Two bits a stage, the low one for the matrix and the high one for projection: stage 0 gives
    // 01 and stage 1 gives 11, together 1101 in binary, or 0xD.
    EXPECT_EQ(key.texCoordTransforms, 0xDu) << "both matrices applied, stage 1 projected";
    const std::string vertex = GenerateFixedFunctionVertexProgram(key, 200);
    EXPECT_NE(vertex.find("    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n"), std::string::npos);
    // The projective divide happens in the vertex program, so the fragment program receives plain
    // 2D coordinates.
    EXPECT_NE(vertex.find("    v_texCoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;\n"), std::string::npos);
    EXPECT_NE(vertex.find("uniform highp mat4 glstate_matrix_texture1;\n"), std::string::npos);
    const std::string fragment = GenerateFixedFunctionFragmentProgram(key, 200);
    EXPECT_NE(fragment.find("uniform samplerCube u_sampler0;\n"), std::string::npos);
    EXPECT_NE(fragment.find("textureCube(u_sampler0, v_texCoord0)"), std::string::npos);
}

TEST_F(FixedFunctionKeyTest, The300DialectAndUniformBlocks)
{
    gGraphicsCaps.useUniformBlocksForFixedFunction = true;
    UseStages(1, kModulate, kModulate);
    // A matrix that isn't the identity brings in the _ffUVTransform block checked below.
    m_State.textureUnits[0].identityMatrix = false;
    const FixedFunctionStateGLES key = Key(1);
    const std::string vertex = GenerateFixedFunctionVertexProgram(key, 300);
    const std::string fragment = GenerateFixedFunctionFragmentProgram(key, 300);
    // The version directive must be the first line of a GLSL ES 3.00 shader, so the text is
    // matched from its very start, not just searched for.
    EXPECT_EQ(vertex.rfind("#version 300 es\nuniform _ffTransform {\n     highp mat4 glstate_matrix_mvp;\n};\n", 0),
              0u);
    EXPECT_NE(vertex.find("uniform _ffUVTransform {\n highp mat4 glstate_matrix_texture0;\n};\n"), std::string::npos);
    EXPECT_NE(vertex.find("in highp vec4 _glesVertex;\n"), std::string::npos);
    EXPECT_NE(vertex.find("out lowp vec4 v_color;\n"), std::string::npos);
    EXPECT_EQ(fragment.rfind("#version 300 es\nin lowp vec4 v_color;\n", 0), 0u);
    // The 300 dialect has one texture function for every sampler type, where the 200 text names
    // textureCube.
    EXPECT_NE(fragment.find("texture(u_sampler0, v_texCoord0)"), std::string::npos);
    // gl_FragColor doesn't exist in this dialect, so a declared output takes its place. Fog mode 1
    // is applied in this last assignment.
    EXPECT_NE(fragment.find("    _glesFragColor = color * _glesFogVar + _glesFogColorPreMul;\n"), std::string::npos);
}

TEST_F(FixedFunctionKeyTest, CacheOrderingsCompareOnlyTheirOwnFields)
{
    // Lighting is turned on below without choosing a colour material mode, and the mode the state
    // starts with is reported as unsupported. The expectation is set before that happens.
    ExpectLoggedError("Unsupported color material mode");
    const FixedFunctionStateGLES plain = Key();
    m_State.alphaFunc = 3;
    const FixedFunctionStateGLES alphaTested = Key();
    const FixedFunctionVertexLess vertexLess;
    const FixedFunctionFragmentLess fragmentLess;
    const FixedFunctionProgramLess programLess;
    // When neither key orders before the other, a sorted container treats them as equal. An alpha
    // test changes the fragment text alone, so both keys can share one vertex shader.
    EXPECT_FALSE(vertexLess(plain, alphaTested) || vertexLess(alphaTested, plain));
    EXPECT_TRUE(fragmentLess(plain, alphaTested) || fragmentLess(alphaTested, plain));
    // The linked program depends on both shaders, so its ordering has to tell the keys apart when
    // either half differs.
    EXPECT_TRUE(programLess(plain, alphaTested) || programLess(alphaTested, plain));
    // Turns the alpha test off again, so that the next key differs from plain in its lighting
    // alone.
    m_State.alphaFunc = 255;
    m_State.lightingEnabled = true;
    const FixedFunctionStateGLES lit = Key();
    EXPECT_FALSE(fragmentLess(plain, lit) || fragmentLess(lit, plain));
    EXPECT_TRUE(vertexLess(plain, lit) || vertexLess(lit, plain));
}

// ---- On a context ----

class FixedFunctionContextTest : public ::testing::TestWithParam<int>
{
protected:
    // The parameter is the OpenGL ES version. The caps are saved before a possible skip because
    // TearDown runs after a skipped SetUp as well and restores them.
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(GetParam(), nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << GetParam() << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        GLFunctionTable& table = GetParam() == 2 ? gGLES20Functions : gGLES30Functions;
        // The table is global and may hold pointers from an earlier test's context. It is emptied
        // and then loaded while the new context is current.
        table = GLFunctionTable();
        LoadGLExtensionEntryPoints(table);
        LoadGLESExtensionEntryPoints(table);
        gGL = &table;
        // Takes the real attribute limit from the driver instead of whatever an earlier test left
        // in the caps.
        GLint attributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        gGraphicsCaps.maxVertexAttribs = attributes;
    }
    void TearDown() override
    {
        // Released from the thread before m_Context destroys it.
        if (m_Context != nullptr)
            GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
};

TEST_P(FixedFunctionContextTest, EveryGeneratedPairCompilesAndLinks)
{
    const bool v300 = GetParam() == 3;
    if (v300)
    {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // A request for version 3 may be met with a context that reports something else, on which
        // the 300 texts couldn't be compiled.
        if (std::strstr(version, "OpenGL ES 3") == nullptr)
            GTEST_SKIP() << "the context is " << version;
    }
    // Set before the keys and texts are made; 200 shaders have no uniform blocks.
    gGraphicsCaps.useUniformBlocksForFixedFunction = v300;
    struct Setup
    {
        bool lighting;
        int lights;
        // Numbered as in the key: 0 spot, 1 directional, 2 point.
        int kinds[4];
        bool specular;
        int colorMaterial;
        int stages;
        int texGen[2];
        int dimension[2];
        // False puts a texture matrix into the vertex program for the stages in use.
        bool identity;
        int fog;
        uint8_t alpha;
        bool vertexColor;
    };
    // The three-argument lerp of texture and previous colour by the constant's alpha.
    const uint32_t lerp =
        MakeCombinerWordGLES(0, kCombSrcTexture, kCombOperandColor, kCombSrcPrevious, kCombOperandColor) | 0x8000u |
        (kCombSrcConstant << 8);
    // The first setup is the barest program. The others mix features so that four pairs reach fog
    // modes 0 to 3, the three light kinds, two-dimensional and cube stages, and programs with and
    // without vertex colours.
    const Setup setups[] = {
        {false, 0, {}, false, 0, 0, {}, {}, true, 0, 0, true},
        {true, 0, {}, false, 0, 1, {0}, {2}, true, 1, 5, false},
        {true, 4, {0, 1, 2, 2}, true, 2, 2, {1, 2}, {2, 2}, false, 3, 1, true},
        {true, 2, {1, 1}, false, 1, 2, {4, 3}, {4, 2}, false, 2, 7, true},
    };
    for (const Setup& s : setups)
    {
        DeviceStateGLES20 state;
        state.lightingEnabled = s.lighting;
        state.lightCount = s.lights;
        std::copy(s.kinds, s.kinds + 4, state.lightKinds);
        state.separateSpecular = s.specular;
        state.colorMaterialMode = uint8_t(s.colorMaterial);
        state.textureUnitCount = s.stages;
        for (int i = 0; i < s.stages; ++i)
        {
            state.textureUnits[i].SetTexGen(s.texGen[i]);
            state.textureUnits[i].dimension = s.dimension[i];
            state.textureUnits[i].identityMatrix = s.identity;
            // Stage 0 modulates and stage 1 blends. The alpha word differs from both, so each
            // stage writes colour and alpha separately.
            state.textureUnits[i].colorCombine = int32_t(i == 0 ? kModulate : lerp);
            state.textureUnits[i].alphaCombine = int32_t(kReplaceAlpha);
        }
        state.alphaFunc = s.alpha;
        state.vertexColorPresent = s.vertexColor;
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(state, s.fog, key);
        const int version = v300 ? 300 : 200;
        const std::string vertexText = GenerateFixedFunctionVertexProgram(key, version);
        const std::string fragmentText = GenerateFixedFunctionFragmentProgram(key, version);
        const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
        const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
        // The text is printed on failure because the driver's messages refer to its lines.
        ASSERT_TRUE(CompileShaderGLES(vertex, 0, vertexText.c_str(), "test")) << vertexText;
        ASSERT_TRUE(CompileShaderGLES(fragment, 1, fragmentText.c_str(), "test")) << fragmentText;
        {
            // The inner scope destroys the program object before the two shaders it was linked
            // from are deleted.
            FixedFunctionProgramGLES program(vertex, fragment);
            EXPECT_NE(program.GetProgram(), 0u);
            EXPECT_TRUE(program.HasPerDrawMatrix(0)) << "the model-view-projection matrix";
            // Matrices are plain uniforms in the 200 texts and sit in blocks in the 300 texts, so
            // the block list is empty in the first case alone.
            EXPECT_EQ(program.GetBlocks().empty(), !v300);
        }
        glDeleteShader(vertex);
        glDeleteShader(fragment);
    }
}

// The generator names the runs OpenGLES2 and OpenGLES3 instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Contexts, FixedFunctionContextTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "OpenGLES" + std::to_string(info.param); });

// Gives each test an empty buffer set on a fresh version 3 context. Unlike the fixtures above it
// doesn't save the caps, so a test that changes them must restore them itself.
class UniformBufferSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        m_Context = GlesContext::Create(3, nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (std::strstr(version, "OpenGL ES 3") == nullptr)
            GTEST_SKIP() << "the context is " << version;
        gGLES30Functions = GLFunctionTable();
        LoadGLExtensionEntryPoints(gGLES30Functions);
        LoadGLESExtensionEntryPoints(gGLES30Functions);
        gGL = &gGLES30Functions;
    }
    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        // Deleting buffers takes GL calls, so the set is emptied while the context is still
        // current. Leaving it to the destructor of m_Set would be too late.
        m_Set.Clear();
        GlesContext::SetCurrent(nullptr);
    }

    // The buffer's bytes as GL holds them.
    std::vector<uint8_t> Contents(int index)
    {
        const int size = m_Set.GetSize(index);
        glBindBuffer(GL_UNIFORM_BUFFER, m_Set.GetEntry(index).buffer);
        const void* mapped = glMapBufferRange(GL_UNIFORM_BUFFER, 0, size, GL_MAP_READ_BIT);
        // Prefilled with a byte that the tests don't expect, so a failed mapping shows up as a
        // mismatch and can't pass for zeros.
        std::vector<uint8_t> bytes(size_t(size), 0xEE);
        if (mapped != nullptr)
            std::memcpy(bytes.data(), mapped, size_t(size));
        glUnmapBuffer(GL_UNIFORM_BUFFER);
        return bytes;
    }

    std::unique_ptr<GlesContext> m_Context;
    UniformBufferSetGLES m_Set;
};

TEST_F(UniformBufferSetTest, OneBufferPerNameAndSize)
{
    m_Set.AddBuffer(7, 64);
    // Adding the same name and size again changes nothing; another size under the same name makes
    // a second buffer.
    m_Set.AddBuffer(7, 64);
    EXPECT_EQ(m_Set.Count(), 1u);
    m_Set.AddBuffer(7, 128);
    EXPECT_EQ(m_Set.Count(), 2u);
    // A binding of -1 looks the buffer up without giving it a binding point, and an unknown name
    // returns -1.
    EXPECT_EQ(m_Set.FindBuffer(7, -1, 128), 1);
    EXPECT_EQ(m_Set.FindBuffer(8, -1, 64), -1);
    EXPECT_EQ(m_Set.GetEntry(0).bindIndex, -1);
    // A new buffer starts dirty so that its first upload isn't skipped.
    EXPECT_TRUE(m_Set.GetEntry(0).dirty);
}

TEST_F(UniformBufferSetTest, ChangedValuesAreUploadedWholeAndUnchangedOnesLeaveTheBufferClean)
{
    m_Set.AddBuffer(3, 32);
    m_Set.UploadAndBind();
    EXPECT_FALSE(m_Set.GetEntry(0).dirty);
    EXPECT_EQ(m_Set.GetBound(0), 0u) << "an unbound buffer is uploaded but bound nowhere";
    const float zeros[4] = {0, 0, 0, 0};
    // The copy starts as zeros, so writing zeros changes no byte and must not cause an upload.
    m_Set.SetData(0, 16, zeros, 16);
    EXPECT_FALSE(m_Set.GetEntry(0).dirty) << "the copy already holds these bytes";
    const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    m_Set.SetData(0, 16, value, 16);
    const uint32_t word = 0x01020304u;
    m_Set.SetData(0, 0, &word, 4);
    EXPECT_TRUE(m_Set.GetEntry(0).dirty);
    // Bytes 30 to 45 don't fit in 32. The contents compared below show that not even the first two
    // were written.
    m_Set.SetData(0, 30, value, 16); // past the end: refused
    // Finding the buffer with binding 2 also records that binding, which the next UploadAndBind
    // applies.
    EXPECT_EQ(m_Set.FindBuffer(3, 2, 32), 0);
    m_Set.UploadAndBind();
    EXPECT_FALSE(m_Set.GetEntry(0).dirty);
    // Bytes 0 to 3 hold the word, 4 to 15 stay zero and 16 to 31 hold the four floats, so both
    // writes arrive in one upload.
    std::vector<uint8_t> expected(32, 0);
    std::memcpy(expected.data(), &word, 4);
    std::memcpy(expected.data() + 16, value, 16);
    EXPECT_EQ(Contents(0), expected);
    GLint bound = 0;
    // Asks GL for the indexed binding, while GetBound reports the set's own record; the two must
    // agree. Contents binds the general target, which leaves indexed bindings as they were.
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &bound);
    EXPECT_EQ(GLuint(bound), m_Set.GetEntry(0).buffer);
    EXPECT_EQ(m_Set.GetBound(2), m_Set.GetEntry(0).buffer);
    m_Set.ResetBindings();
    EXPECT_EQ(m_Set.GetEntry(0).bindIndex, -1);
}

// The 2.0 device's draws through generated 300 texts with their matrices in uniform blocks, as the 3.0
// device makes them.
class BlockDeviceGLES : public GfxDeviceGLES20
{
public:
    // Creates the buffer for a block once its name and size are known. AddBuffer ignores repeats,
    // so several programs with the same block share one buffer.
    void SetConstantBufferInfo(int32_t nameId, int32_t size) override { m_Buffers.AddBuffer(nameId, size); }
    // Public so that the test can count the buffers and clear them before the device goes.
    UniformBufferSetGLES m_Buffers;

protected:
    // Makes the inherited fixed-function path generate texts in the 300 dialect, which the blocks
    // need.
    int FixedFunctionGlslVersion() const override { return 300; }
    UniformBufferSetGLES* FixedFunctionUniformBuffers() override { return &m_Buffers; }
};

TEST_F(UniformBufferSetTest, AQuadDrawnWithItsMatricesInUniformBlocks)
{
    // The caps are changed below and this fixture doesn't restore them, so the test keeps its own
    // copy.
    const GraphicsCaps saved = gGraphicsCaps;
    GLuint framebuffer = 0, renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    InitCapsGLES20(gGraphicsCaps);
    // Set after InitCapsGLES20, which fills in the caps and could otherwise overwrite it.
    gGraphicsCaps.useUniformBlocksForFixedFunction = true;
    auto* device = VORNA_NEW(BlockDeviceGLES, VORNA_MEMLABEL(GfxDevice));
    SetGfxDevice(device);
    device->SetViewport(0, 0, 8, 8);
    // A projection that halves x: the quad from x = -2 to 0 covers the left half of the target.
    const float halve[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetViewMatrix(identity);
    device->SetProjectionMatrix(halve);
    device->BeginFrame();
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateColor(1, 0, 0, 1);
    for (auto [x, y] : {std::pair{-2.0f, -1.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f}})
        device->ImmediateVertex(x, y, 0);
    device->ImmediateEnd();
    // The quad uses no texture, so there is no block of texture matrices beside the transform
    // block.
    EXPECT_EQ(device->m_Buffers.Count(), 1u) << "the transform block";
    uint8_t pixels[8 * 8 * 4];
    device->CaptureScreenshot(0, 0, 8, 8, pixels);
    // Reads the red byte along row 4. The projection maps x = -2 to -1 and 0 to 0, so columns 0 to
    // 3 are red and 4 to 7 are not. Without the matrix from the block, the quad would still reach
    // the same middle edge, clipped at the left.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(int(pixels[4 * (4 * 8 + x)]), x < 4 ? 255 : 0) << x;
    // The global pointer is cleared before the device is deleted, so that it isn't left dangling.
    SetGfxDevice(nullptr);
    // m_Buffers is a member of the device, so it has to be cleared before the device is deleted.
    device->m_Buffers.Clear();
    DeleteGLESObject(static_cast<GfxDevice*>(device));
    // The buffer manager is global and outlives this test, so its buffers are released while the
    // context they belong to is still current.
    GetBufferManagerGLES30().ReleaseAllDataBuffers();
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    gGraphicsCaps = saved;
}
} // namespace
