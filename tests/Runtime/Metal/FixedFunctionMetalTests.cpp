// Metal fixed-function programs: the key the device builds from its state, which units read their
// texture, and the Metal source generated for a table of keys, checked against texts assembled by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Metal/FixedFunctionMetal.h"
#include "Runtime/Metal/MetalTransforms.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "tests/Runtime/Metal/MetalTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
// Clearing the whole object with memset also zeroes any padding bytes, so a test sets just the
// fields it is about and leaves the rest at zero: no units, no lights, no flags.
FixedFunctionStateGLES ZeroKey()
{
    FixedFunctionStateGLES key;
    std::memset(&key, 0, sizeof(key));
    return key;
}

// Texture colour times primary colour.
const uint32_t kModulateTexturePrimary = MakeCombinerWordGLES(kCombModulate, kCombSrcTexture, kCombOperandColor,
                                                              kCombSrcPrimary, kCombOperandColor);
// Previous result only.
const uint32_t kReplacePrevious =
    MakeCombinerWordGLES(kCombReplace, kCombSrcPrevious, kCombOperandColor, kCombSrcPrevious, kCombOperandColor);

// The uniform structures, member by member as the vertex and fragment functions declare them.
std::string VertexUniformText()
{
    // The full-source comparison is exact, so the member order and the tabs between type and name
    // count as much as the names do.
    std::string s = "struct ffpMtlVProgUniform\n{\n"
                    "\tfloat4x4\tmvp;\n\tfloat4x4\tmv;\n\tfloat4x4\tmv_invt;\n\tfloat4x4\tnormalMatrix;\n"
                    "\tfloat4x4\tmatrix_texture0;\n\tfloat4x4\tmatrix_texture1;\n\tfloat4x4\tmatrix_texture2;\n"
                    "\tfloat4x4\tmatrix_texture3;\n\tfloat4x4\tmatrix_texture4;\n\tfloat4x4\tmatrix_texture5;\n"
                    "\tfloat4x4\tmatrix_texture6;\n\tfloat4x4\tmatrix_texture7;\n"
                    "\tfloat4\tfogColor;\n\tfloat4\tfogParams;\n\tfloat4\tlightmodel_ambient;\n\tfloat4\tff_color;\n"
                    "\tfloat4\tmat_ambient;\n\tfloat4\tmat_diffuse;\n\tfloat4\tmat_specular;\n"
                    "\tfloat4\tmat_shininess;\n\tfloat4\tmat_emission;\n";
    // The outer loop runs over the property and the inner one over the light, so light0Diffuse to
    // light7Diffuse come before light0Position. That gives 4 x 8 = 32 members. The light number is
    // a char, so it is appended as a digit: "light" + '0' + "Diffuse".
    for (const char* what : {"Diffuse", "Position", "SpotDirection", "Atten"})
        for (char l = '0'; l <= '7'; ++l)
            s += std::string("\tfloat4\tlight") + l + what + ";\n";
    return s + "};\n";
}

const char* const kStructs = "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n"
                             "\tfloat4\tatten;\n\tfloat3\tspotDirection;\n};\n"
                             "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n"
                             "\tfloat\tshininess;\n};\n\n";

// One unit modulating its texture with the vertex colour, no lighting, no fog, no alpha test.
std::string ExpectedTexturedVertexPart()
{
    // Attribute numbers are consecutive over the inputs present: position 0, colour 1, texcoord0
    // 2. The coordinate comes in as float3 and leaves as float2 because the unit is not a cube
    // map, and no matrix is applied because the key's texCoordTransforms is zero. The std::string
    // at the front is needed because two const char pointers cannot be joined with +.
    return std::string("struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(0)]];\n"
                       "\tfloat4 color [[attribute(1)]];\n\tfloat3 texcoord0 [[attribute(2)]];\n};\n"
                       "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n"
                       "\tfloat2 texcoord0;\n\tfloat\tpoint_sz [[point_size]];\n};\n\n") +
           kStructs + VertexUniformText() +
           "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
           "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n{\n\tffpMtlVProgOutput mtl_o;\n"
           "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n\tmtl_o.point_sz = 1.0f;\n"
           "\tmtl_o.texcoord0 = mtl_i.texcoord0.xy;\n"
           "\tfloat4 vertexColor = mtl_i.color;\n"
           "    mtl_o.v_color = vertexColor;\n"
           "\treturn mtl_o;\n};\n";
}

// One unit is in use, yet all four textureEnvColor members are expected, so the uniform layout
// does not shrink with the stage count. In unit 0 the previous result is the interpolated vertex
// colour; the (void)prev line covers combiners such as this one that never use it.
std::string ExpectedTexturedFragmentPart()
{
    return "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n\tfloat2 texcoord0;\n};\n"
           "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n"
           "struct ffpMtlFShaderUniform\n{\n\tfloat4\ttextureEnvColor0;\n\tfloat4\ttextureEnvColor1;\n"
           "\tfloat4\ttextureEnvColor2;\n\tfloat4\ttextureEnvColor3;\n\tfloat4\talphaTestReference;\n};\n"
           "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i [[stage_in]],\n"
           "\ttexture2d<float> tex0 [[texture(0)]], sampler smp0 [[sampler(0)]],\n"
           "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n"
           "\tffpMtlFShaderOutput mtl_o;\n    float4 color = mtl_i.v_color;\n"
           "    {\n        /* Combiner 0 */\n"
           "\t\tfloat4 texture = tex0.sample(smp0, mtl_i.texcoord0.xy);\n"
           "\t\tfloat4 prev = mtl_i.v_color;\n\t\t(void)prev;\n"
           "        color = (texture).rgba * (mtl_i.v_color).rgba;\n"
           "    }\n"
           "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
}

// The colour and alpha words are equal, so the generator writes one statement for all four
// components instead of separate .rgb and .a statements.
FixedFunctionStateGLES TexturedKey()
{
    FixedFunctionStateGLES key = ZeroKey();
    key.stageCount = 1;
    key.colorCombiners[0] = key.alphaCombiners[0] = kModulateTexturePrimary;
    return key;
}

// The match is on exact text, tabs and runs of spaces included. A part that spans several lines
// therefore also fixes the order of those lines.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
} // namespace

TEST(FixedFunctionMetalSource, TexturedKeyGivesTheWholeLayout)
{
    const FixedFunctionStateGLES key = TexturedKey();
    const std::string head = "#include <metal_stdlib>\nusing namespace metal;\n";
    EXPECT_EQ(GenerateVertexSource(key), head + ExpectedTexturedVertexPart());
    EXPECT_EQ(GenerateFragmentSource(key), head + ExpectedTexturedFragmentPart());
    // The combined source carries the include and using lines once, ahead of both programs; the
    // parts after each banner are the same texts as in the separate sources.
    EXPECT_EQ(GenerateCombinedSource(key), head + "\n\n/* Vertex Program */\n\n" + ExpectedTexturedVertexPart() +
                                               "\n\n/* Fragment Shader */\n\n" + ExpectedTexturedFragmentPart());
}

// Lines each key must produce (and must not), a table of the layout's branches.
struct SourceCase
{
    const char* name;
    FixedFunctionStateGLES key;
    // Each entry is searched for on its own, so the order between entries is not checked. Lines
    // that must follow one another belong in one entry.
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

class FixedFunctionMetalKeys : public ::testing::TestWithParam<int>
{
};

// Every case starts from a fresh ZeroKey, so no setting leaks from one case into the next.
std::vector<SourceCase> SourceCases()
{
    std::vector<SourceCase> cases;
    {
        // Lighting with no lights and normals: emission and ambient only.
        FixedFunctionStateGLES k = ZeroKey();
        // With emission as the colour material, vertexColor.rgb stands where mat_emission would.
        // The vertex colour takes attribute 1 and pushes the normal to 2. lightCount stays 0, so
        // neither the material copy nor the eye position is declared, though the light helper
        // functions are still written. The two spaces in "eyePosition  =" match the declaration
        // and not the helpers' parameter of that name.
        k.flags = kFFLighting | kFFAllLightsDirectional | kFFNormalsPresent | kFFColorMaterialEmission;
        cases.push_back({"LightingNoLights", k,
                         {"\tfloat4 color [[attribute(1)]];\n\tfloat3 normal [[attribute(2)]];\n",
                          "\tfloat3 color = vertexColor.rgb + mtl_u.mat_ambient.rgb * mtl_u.lightmodel_ambient.rgb;\n"
                          "    float alpha = mtl_u.mat_diffuse.a;\n    mtl_o.v_color = float4(color, alpha);\n",
                          "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition"},
                         {"\tMaterialParameters mat;\n", "eyePosition  =", "if (NdotL > 0.0)"}});
    }
    {
        // Lighting without colour material and without constant colour: no colour input at all.
        FixedFunctionStateGLES k = ZeroKey();
        // No vertex colour is read, so the normal moves up to attribute 1 and the emission term
        // comes from the uniform. kFFSeparateSpecular brings in the half-vector branch under
        // NdotL, which the case above, without that flag, must not contain.
        k.flags = kFFLighting | kFFNormalsPresent | kFFSeparateSpecular;
        k.lightCount = 3;
        // Each light has four bits, with light 0 in the lowest: 0x210 gives 0, 1 and 2 for lights
        // 0, 1 and 2. Because 0 is a real type (spot), the word alone cannot tell a spot light
        // from an absent one; lightCount does that.
        k.lightTypes = 0x210; // spot, directional, point
        cases.push_back(
            {"LightingMaterialOnly", k,
             {"\tfloat4\tpos [[attribute(0)]];\n\tfloat3 normal [[attribute(1)]];\n};\n",
              "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n",
              "\tfloat3 color = mtl_u.mat_emission.rgb + mtl_u.mat_ambient.rgb * mtl_u.lightmodel_ambient.rgb;\n"
              "\tMaterialParameters mat;\n\tmat.diffuse = mtl_u.mat_diffuse;\n"
              "\tmat.specular = mtl_u.mat_specular;\n\tmat.shininess = mtl_u.mat_shininess.x;\n"
              "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n"
              "\tLightSourceParameters light0;\n\tlight0.diffuse = mtl_u.light0Diffuse;\n"
              "\tlight0.position = mtl_u.light0Position;\n\tlight0.spotDirection = mtl_u.light0SpotDirection.xyz;\n"
              "\tlight0.atten = mtl_u.light0Atten;\n"
              "\tcolor += computeSpotLight(light0, eyePosition, eyeNormal, mat);\n",
              "\tcolor += computeDirLight(light1, eyeNormal, mat);\n",
              "\tcolor += computePointLight(light2, eyePosition, eyeNormal, mat);\n"
              "    float alpha = mtl_u.mat_diffuse.a;\n",
              "\tif (NdotL > 0.0)\n\t{\n\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"},
             {"float4 color [[attribute", "vertexColor"}});
    }
    {
        // Two units, only unit 1 reads its texture; unit 1 a cube with reflection.
        FixedFunctionStateGLES k = ZeroKey();
        k.stageCount = 2;
        // The colour comes from the ff_color uniform, so the input structure has no colour and the
        // first coordinate gets attribute 1.
        k.flags = kFFNoVertexColor;
        // A unit that does not read its texture loses its coordinate and its sample call, but its
        // texture and sampler arguments stay. Unit 1 therefore keeps its own number in tex1, smp1
        // and texcoord1 instead of sliding down to 0.
        k.colorCombiners[0] = k.alphaCombiners[0] = kReplacePrevious;
        k.colorCombiners[1] = k.alphaCombiners[1] = kModulateTexturePrimary;
        // A bit mask by unit, not a count: 2 is 1 << 1, so unit 1 is the cube. Its coordinate is
        // passed on with three components.
        k.cubeMapStages = 2;
        // The mode alone brings in the texture matrix, since texCoordTransforms is zero here. The
        // matrix is applied with w = 0, so its translation has no effect on the direction, and the
        // reflection is taken afterwards.
        k.texGenModes[1] = kTexGenCubeReflect;
        cases.push_back({"OnlySecondUnitSamples", k,
                         {"\tfloat4\tpos [[attribute(0)]];\n\tfloat3 texcoord1 [[attribute(1)]];\n};\n",
                          "\tfloat4\tv_color;\n\tfloat3 texcoord1;\n\tfloat\tpoint_sz",
                          "\ttexture2d<float> tex0 [[texture(0)]], sampler smp0 [[sampler(0)]],\n"
                          "\ttexturecube<float> tex1 [[texture(1)]], sampler smp1 [[sampler(1)]],\n",
                          "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n",
                          "\tmtl_o.texcoord1 = (mtl_u.matrix_texture1 * float4(mtl_i.texcoord1, 0)).xyz;\n"
                          "\tmtl_o.texcoord1 = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord1);\n",
                          "\tfloat4 vertexColor = mtl_u.ff_color;\n",
                          "        /* Combiner 0 */\n\t\tfloat4 prev = mtl_i.v_color;\n\t\t(void)prev;\n"
                          "        color = (prev).rgba;\n",
                          "\t\tfloat4 texture = tex1.sample(smp1, mtl_i.texcoord1.xyz);\n\t\tfloat4 prev = color;\n"},
                         {"texcoord0", "tex0.sample"}});
    }
    {
        // Texture-coordinate paths: object-linear (projected in the fragment function), a transformed and
        // projected unit, a transformed unit, a sphere map.
        FixedFunctionStateGLES k = ZeroKey();
        k.stageCount = 4;
        // Each unit has to read its texture, or its coordinate would be left out of the source and
        // there would be no path to check.
        for (int i = 0; i < 4; ++i)
            k.colorCombiners[i] = k.alphaCombiners[i] = kModulateTexturePrimary;
        // This mode passes all four components on and divides by w in the fragment function,
        // unlike unit 1, which divides in the vertex function.
        k.texGenModes[0] = kTexGenObject;
        k.texGenModes[3] = kTexGenSphereMap;
        // Two bits per unit, unit 0 lowest: 0x1 is 1 for unit 0, 0xC is 3 for unit 1, 0x10 is 1
        // for unit 2 and 0x40 is 1 for unit 3. The value 1 asks for the matrix; 3 asks for the
        // matrix and the divide by w.
        k.texCoordTransforms = 0x1 | 0xC | 0x10 | 0x40;
        cases.push_back(
            {"TexCoordPaths", k,
             {"\tfloat4 texcoord0;\n\tfloat2 texcoord1;\n\tfloat2 texcoord2;\n\tfloat2 texcoord3;\n",
              "    mtl_o.texcoord0 = mtl_u.matrix_texture0 * float4(mtl_i.texcoord0, 1);\n",
              "    float4 tmpTexCoord1 = mtl_u.matrix_texture1 * float4(mtl_i.texcoord1, 1);\n"
              "    mtl_o.texcoord1 = tmpTexCoord1.xy / tmpTexCoord1.w;\n",
              "    float4 tmpTexCoord2 = mtl_u.matrix_texture2 * float4(mtl_i.texcoord2, 1);\n"
              "    mtl_o.texcoord2 = tmpTexCoord2.xy;\n",
              "{\n    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord3, 0));\n",
              "    mtl_o.texcoord3 = (mtl_u.matrix_texture3 * float4(texCoord, 0, 0)).xy;\n}\n",
              "\tfloat2 texCoord0 = mtl_i.texcoord0.xy / mtl_i.texcoord0.w;\n"
              "\t\tfloat4 texture = tex0.sample(smp0, texCoord0.xy);\n"},
             {}});
    }
    for (int mode = 1; mode <= 3; ++mode)
    {
        FixedFunctionStateGLES k = ZeroKey();
        k.fogMode = uint8_t(mode);
        // Linear fog uses fogParams.z and .w, the exponential form .y, and the squared form .x.
        // The factor is the share of the surface colour kept: at 0.25 the result is a quarter of
        // the colour plus three quarters of the fog colour. Its alpha is set to 1 before
        // fogColorPreMul is computed, so the fog term has alpha 0 and the surface alpha passes
        // through unchanged.
        const char* fog = mode == 1 ? "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + "
                                      "mtl_u.fogParams.w, 0.0, 1.0));\n"
                          : mode == 2 ? "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n"
                                        "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n"
                                      : "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n"
                                        "\t_patchFog = _patchFog * _patchFog;\n"
                                        "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
        cases.push_back({mode == 1 ? "FogLinear" : mode == 2 ? "FogExp" : "FogExp2", k,
                         {"    float4 fogColorPreMul;\n    float4 fogVar;\n\tfloat\tpoint_sz",
                          std::string(fog) + "\tmtl_o.fogVar.a = 1.0;\n"
                                             "\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n",
                          "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n\tmtl_o.fragData0"},
                         {}});
    }
    {
        FixedFunctionStateGLES k = ZeroKey();
        // This function discards without a comparison, so no test against the reference may
        // appear.
        k.alphaTestFunction = 1;
        cases.push_back({"AlphaNever", k, {"        discard_fragment();\n\tmtl_o.fragData0 = color;\n"}, {"if(color.a"}});
    }
    // Indexed by the alpha function. The source states when to discard, so each operator is the
    // opposite of the test: function 2 passes on less and discards on >=. Entries 0 and 1 have no
    // operator, and the loop starts at 2 because appending a null pointer to a string is
    // undefined.
    const char* ops[8] = {nullptr, nullptr, " >= ", " != ", " > ", " <= ", " == ", " < "};
    for (int f = 2; f <= 7; ++f)
    {
        FixedFunctionStateGLES k = ZeroKey();
        k.alphaTestFunction = uint8_t(f);
        // All six cases share this name, so a failure is told apart by the operator in the printed
        // text.
        cases.push_back({"AlphaFunction", k,
                         {std::string("    if(color.a") + ops[f] + "mtl_u.alphaTestReference.a)\n"
                                                                  "        discard_fragment();\n"},
                         {}});
    }
    return cases;
}

TEST(FixedFunctionMetalSource, TableOfKeys)
{
    mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice();
    // The returned vector is a temporary, but the range-for keeps it alive until the loop ends, so
    // c stays valid.
    for (const SourceCase& c : SourceCases())
    {
        SCOPED_TRACE(c.name);
        const std::string source = GenerateCombinedSource(c.key);
        for (const std::string& p : c.present)
            EXPECT_TRUE(Has(source, p)) << "missing:\n" << p << "\nin:\n" << source;
        for (const std::string& a : c.absent)
            EXPECT_FALSE(Has(source, a)) << "unexpected: " << a;
        // The device layer accepts every generated library and finds both entry points.
        mtl::Error error;
        mtl::Ref<mtl::Library> library = device->newLibraryWithSource(source, &error);
        // An assertion instead of an expectation, because the next lines call through library. A
        // failure here ends the test and leaves the remaining cases unrun.
        ASSERT_TRUE(library) << error.localizedDescription;
        EXPECT_TRUE(library->newFunctionWithName("ffpMtlVProgMain"));
        EXPECT_TRUE(library->newFunctionWithName("ffpMtlFShaderMain"));
    }
}

// The combiner statements of one unit for a colour and an alpha word.
struct CombinerCase
{
    const char* name;
    uint32_t color, alpha;
    const char* expected;
};

TEST(FixedFunctionMetalSource, CombinerStatements)
{
    // A three-argument word is put together by hand: 0x8000 marks the form, bits 16, 0 and 8 hold
    // the start of arguments 0, 1 and 2, and the function sits at bit 13. Function 0 is the lerp,
    // and mix takes argument 1 first, then argument 0, with argument 2 as the weight.
    const uint32_t threeArgLerp =
        (kCombSrcTexture << 16) | (kCombSrcPrevious) | 0x8000u | (kCombSrcConstant << 8) | (1u << 24);
    // Function 1 multiplies argument 0 by argument 2 and adds argument 1. Bit 11 is set here and
    // not in the lerp, and the third argument is read as one minus its value.
    const uint32_t threeArgMulAdd = (kCombSrcTexture << 16) | kCombSrcPrimary | 0x8000u | (1u << 13) |
                                    (kCombSrcConstant << 8) | (1u << 11) | (1u << 24);
    // Different colour and alpha words give separate .rgb and .a statements, equal words a single
    // one. Dot3 with equal words is still one statement but takes its alpha from the first
    // argument. The last argument of 2 in the first case scales the colour only: 0.75 from the
    // texture and 0.5 from the constant give (0.75 + 0.5 - 0.5) * 2 = 1.5.
    const CombinerCase cases[] = {
        {"AddSignedScaledAndOneMinusAlpha",
         MakeCombinerWordGLES(kCombAddSigned, kCombSrcTexture, kCombOperandColor, kCombSrcConstant, kCombOperandColor,
                              2),
         MakeCombinerWordGLES(kCombSubtract, kCombSrcPrimary, kCombOperandOneMinusAlpha, kCombSrcTexture,
                              kCombOperandAlpha),
         "        color.rgb = ((texture).rgb + (mtl_u.textureEnvColor0).rgb - float3(0.5)) * float(2.0);\n"
         "        color.a = ((float4(1.0) - mtl_i.v_color).a - (texture).a);\n"},
        {"Add", MakeCombinerWordGLES(kCombAdd, kCombSrcTexture, kCombOperandAlpha, kCombSrcPrevious, kCombOperandColor),
         MakeCombinerWordGLES(kCombAdd, kCombSrcTexture, kCombOperandAlpha, kCombSrcPrevious, kCombOperandColor),
         "        color = ((texture).aaaa + (prev).rgba);\n"},
        {"LerpThreeArguments", threeArgLerp, threeArgLerp,
         "        color = mix((prev).rgba, (texture).rgba, (mtl_u.textureEnvColor0).a);\n"},
        {"MultiplyAddOneMinusColorThird", threeArgMulAdd, threeArgMulAdd,
         "        color = ((texture).rgba * (float4(1.0) - mtl_u.textureEnvColor0).aaaa + (mtl_i.v_color).rgba);\n"},
        {"Dot3Rgba",
         MakeCombinerWordGLES(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor),
         MakeCombinerWordGLES(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor),
         "        color = float4(float3(4.0 * dot((texture).rgb - float3(0.5), (mtl_i.v_color).rgb - float3(0.5))), "
         "(texture).a);\n"},
        {"Dot3SplitAndDot3RgbaAlpha",
         MakeCombinerWordGLES(kCombDot3, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor),
         MakeCombinerWordGLES(kCombDot3RGBA, kCombSrcTexture, kCombOperandColor, kCombSrcPrimary, kCombOperandColor),
         "        color.rgb = float3(4.0* dot((texture).rgb - float3(0.5), (mtl_i.v_color).rgb - float3(0.5)));\n"
         "        color.a = float(4.0 * dot((texture).rgb - float3(0.5), (mtl_i.v_color).rgb - float3(0.5)));\n"},
    };
    for (const CombinerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FixedFunctionStateGLES key = ZeroKey();
        key.stageCount = 1;
        key.colorCombiners[0] = c.color;
        key.alphaCombiners[0] = c.alpha;
        const std::string source = GenerateFragmentSource(key);
        // The expected text is pinned between the line that opens the unit's body and its closing
        // brace, so an extra statement before or after it fails the case too.
        EXPECT_TRUE(Has(source, std::string("\t\t(void)prev;\n") + c.expected + "    }\n")) << source;
    }
}

TEST(FixedFunctionMetalSource, UnsupportedThreeArgumentFunctionIsReportedAndReadsNoTexture)
{
    // Must exist before the first call that could report, since the count below is meant to cover
    // both the texture query and the generation.
    LogCapture log;
    FixedFunctionStateGLES key = ZeroKey();
    // Puts unit 0 inside the count. With 0 here the query below would be false for that reason and
    // say nothing about the function.
    key.stageCount = 1;
    // Function 2 with the texture as argument 0: no operation of this generator.
    key.colorCombiners[0] = key.alphaCombiners[0] = (kCombSrcTexture << 16) | 0x8000u | (2u << 13) | (1u << 24);
    EXPECT_FALSE(UnitSamplesTexture(key, 0));
    const std::string source = GenerateFragmentSource(key);
    EXPECT_TRUE(Has(source, "\t\t(void)prev;\n        color = float4(1.0);\n")) << source;
    EXPECT_FALSE(Has(source, "tex0.sample"));
    // One report, although the colour and alpha words both hold the function: equal words are
    // handled as one statement.
    EXPECT_EQ(log.Count("Error: Unknown combiner operation 10"), 1);
}

TEST(FixedFunctionMetalSource, UnitSamplesTexture)
{
    FixedFunctionStateGLES key = ZeroKey();
    key.stageCount = 3;
    key.colorCombiners[0] = kReplacePrevious;
    key.alphaCombiners[0] = kReplacePrevious;
    // Unit 1: colour combiner without texture, alpha combiner with it.
    key.colorCombiners[1] = kReplacePrevious;
    // The texture is the second argument and only in the alpha word. Either word and any argument
    // that is used is enough to make the unit a reader.
    key.alphaCombiners[1] = MakeCombinerWordGLES(kCombModulate, kCombSrcPrevious, 0, kCombSrcTexture, 1);
    // Unit 2: the texture as the third argument of a multiply-subtract.
    key.colorCombiners[2] = key.alphaCombiners[2] = 0x8000u | (3u << 13) | (kCombSrcTexture << 8);
    // Unit 3 reads its texture but lies beyond the count.
    key.colorCombiners[3] = kModulateTexturePrimary;
    EXPECT_FALSE(UnitSamplesTexture(key, 0));
    EXPECT_TRUE(UnitSamplesTexture(key, 1));
    EXPECT_TRUE(UnitSamplesTexture(key, 2));
    // The colour word of unit 3 does read the texture, so false can come only from the count of 3,
    // which admits units 0 to 2.
    EXPECT_FALSE(UnitSamplesTexture(key, 3));
    EXPECT_FALSE(UnitSamplesTexture(key, -1));
}

namespace
{
struct FixedFunctionKeyTest : ::testing::Test
{
    ShaderPropertiesEnvironment properties;
    MetalTestDevice device;
    BuiltinShaderParamValues builtins;
    GfxFogParams fog;
    // Built from the three members above, so it has to stay below them: members are constructed in
    // declaration order and destroyed in reverse.
    MetalTransformState state{device, builtins, fog};
    // Initialised before the constructor's body runs, so it holds the value from before the limit
    // is set to 8. The capabilities are global, and the destructor puts the old value back for the
    // tests that follow.
    int32_t savedMaxLights = gGraphicsCaps.maxLights;
    FixedFunctionKeyTest() { gGraphicsCaps.maxLights = 8; }
    ~FixedFunctionKeyTest() override { gGraphicsCaps.maxLights = savedMaxLights; }
};

TextureBinding Binding(int dimension, int texGen, bool identity)
{
    TextureBinding b;
    // The dimension goes in the low bits, the texgen mode above it at its shift, and the identity
    // flag in its own bit. The cast is needed because the combined value is an int.
    b.bits = uint16_t(dimension | (texGen << kTexBindingTexGenShift) | (identity ? kTexBindingIdentityMatrix : 0));
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix. The matrix is the identity
    // whatever the flag says, so passing false would mean an identity matrix not marked as one.
    for (int i = 0; i < 16; ++i)
        b.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    return b;
}
} // namespace

TEST_F(FixedFunctionKeyTest, BuiltFromDeviceState)
{
    // The arguments are lighting, separate specular and the colour material mode. Mode 2 becomes
    // the ambient and diffuse flag; mode 1, further down, becomes the emission flag.
    state.SetFFLighting(true, true, 2);
    GfxVertexLight directional, point;
    directional.type = 1;
    point.type = 2;
    state.SetLight(0, directional);
    state.SetLight(1, point);
    state.DisableLights(2); // the lights below 2 are the ones in use
    // Unit 0 has dimension 2 and no texgen; unit 1 has dimension 4 and texgen mode 4. Both
    // matrices are marked as identity, so a transform bit in the key can come only from the
    // texgen.
    TextureBinding bindings[2] = {Binding(2, 0, true), Binding(4, 4, true)};
    const float colors[2][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}};
    const int32_t colorWords[2] = {int32_t(kModulateTexturePrimary), int32_t(kReplacePrevious)};
    const int32_t alphaWords[2] = {int32_t(kReplacePrevious), int32_t(kReplacePrevious)};
    state.SetTexturesThreadable(2, bindings, colors, colorWords, alphaWords);

    VertexChannelBindings vb;
    vb.Bind(kShaderChannelVertex, kVertexCompVertex);
    vb.Bind(kShaderChannelNormal, kVertexCompNormal);
    // The second argument is the fog mode and the third the alpha function. Both -1 for fog and 8
    // for alpha, which lies past the last comparing function, 7, come out as 0 in the key.
    const FixedFunctionStateGLES key = BuildFixedFunctionKey(state, -1, 8, vb);
    // The point light keeps kFFAllLightsDirectional out, and no colour channel is bound, so
    // kFFNoVertexColor is in.
    EXPECT_EQ(key.flags, kFFLighting | kFFSeparateSpecular | kFFColorMaterialAmbientDiffuse | kFFNoVertexColor |
                             kFFNormalsPresent);
    EXPECT_EQ(key.lightCount, 2);
    // Light 0 has type 1 and light 1 has type 2, so the word is 1 | 2 << 4 = 0x21.
    EXPECT_EQ(key.lightTypes, 0x21u); // directional, then point; absent lights 0
    EXPECT_EQ(key.stageCount, 2);
    EXPECT_EQ(key.cubeMapStages, 2);
    EXPECT_EQ(key.colorCombiners[0], kModulateTexturePrimary);
    EXPECT_EQ(key.alphaCombiners[0], kReplacePrevious);
    EXPECT_EQ(key.colorCombiners[2], 0u); // beyond the count: zero
    EXPECT_EQ(key.texGenModes[1], 4u);
    // Unit 1 owns bits 2 and 3, so its value of 1 is 1 << 2 = 4. It is set although the matrix is
    // the identity, while unit 0 without texgen stays 0.
    EXPECT_EQ(key.texCoordTransforms, 0x4u); // texgen on unit 1 only
    EXPECT_EQ(key.fogMode, 0);
    EXPECT_EQ(key.alphaTestFunction, 0);

    // The colour channel feeding colour, alpha test less, linear fog, all lights directional, emission.
    state.SetFFLighting(true, false, 1);
    // Drops the point light set above and leaves only light 0, which is what turns on
    // kFFAllLightsDirectional in the second key.
    state.DisableLights(1);
    vb.Bind(kShaderChannelColor, kVertexCompColor);
    const FixedFunctionStateGLES second = BuildFixedFunctionKey(state, 1, 2, vb);
    EXPECT_EQ(second.flags, kFFLighting | kFFAllLightsDirectional | kFFColorMaterialEmission | kFFNormalsPresent);
    EXPECT_EQ(second.lightCount, 1);
    EXPECT_EQ(second.fogMode, 1);
    EXPECT_EQ(second.alphaTestFunction, 2);
}

TEST_F(FixedFunctionKeyTest, LightingOffAndUnknownColorMaterial)
{
    LogCapture log;
    state.SetFFLighting(true, false, 3);
    VertexChannelBindings vb;
    vb.Bind(kShaderChannelColor, kVertexCompColor);
    FixedFunctionStateGLES key = BuildFixedFunctionKey(state, 0, 0, vb);
    // With no lights set, "all directional" still holds, so the flag is on. Mode 3 adds no colour
    // material flag and is reported in the log instead.
    EXPECT_EQ(key.flags, kFFLighting | kFFAllLightsDirectional);
    EXPECT_EQ(log.Count("Unsupported color material mode"), 1);

    GfxVertexLight light;
    state.SetLight(0, light);
    // The light, the separate specular and a valid colour material mode are all set, to show that
    // switching lighting off keeps every one of them out of the key.
    state.SetFFLighting(false, true, 2);
    key = BuildFixedFunctionKey(state, 3, -1, vb);
    EXPECT_EQ(key.flags, 0);
    EXPECT_EQ(key.lightCount, 0);
    EXPECT_EQ(key.lightTypes, 0u);
    // Fog does not depend on lighting and reaches the key unchanged.
    EXPECT_EQ(key.fogMode, 3);
}
