// Metal GPU programs: stage from the header, fog variants patched into the source, constant writes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalBuffers.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "tests/Runtime/Metal/MetalTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
// The smallest vertex source that has every place the fog patch edits: the output structure, the
// uniform parameter and the return statement. The fog tests compare text exactly, so changing even
// a space here means changing their expected strings too.
const char kVertexBody[] = "struct xlatMtlShaderInput {\n  float4 _glesVertex [[attribute(0)]];\n};\n"
                           "struct xlatMtlShaderOutput {\n  float4 gl_Position [[position]];\n};\n"
                           "struct xlatMtlShaderUniform {\n  float4x4 glstate_matrix_mvp;\n};\n"
                           "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n{\n  xlatMtlShaderOutput _mtl_o;\n"
                           "  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;\n"
                           "  return _mtl_o;\n}\n";
// The fragment counterpart. The fog patch extends its input structure instead of the output one
// and blends into _glesFragData_0 before the return.
const char kFragmentBody[] = "struct xlatMtlShaderInput {\n  float2 uv;\n};\n"
                             "struct xlatMtlShaderOutput {\n  half4 _glesFragData_0 [[color(0)]];\n};\n"
                             "struct xlatMtlShaderUniform {\n  half4 _Color;\n};\n"
                             "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                             "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n{\n  xlatMtlShaderOutput _mtl_o;\n"
                             "  _mtl_o._glesFragData_0 = _mtl_u._Color;\n  return _mtl_o;\n}\n";

// The first line names the stage and is not Metal code. It has to come off before the source is
// compiled.
std::string VertexText() { return std::string("metal_vs\n") + kVertexBody; }
std::string FragmentText() { return std::string("metal_fs\n") + kFragmentBody; }

// The test device records the texture and transform calls that programs make and owns the constant
// ring they write to, so results can be read back without drawing.
struct GpuProgramMetalTest : ::testing::Test
{
    ShaderPropertiesEnvironment properties;
    MetalTestDevice device;
};
} // namespace

TEST_F(GpuProgramMetalTest, HeaderChoosesTheStage)
{
    std::unique_ptr<GpuProgramMetal> vs(CreateGpuProgramMetal(device, VertexText()));
    std::unique_ptr<GpuProgramMetal> fs(CreateGpuProgramMetal(device, FragmentText()));
    // Only "metal_vs" makes a vertex program; anything else is a fragment program.
    std::unique_ptr<GpuProgramMetal> other(CreateGpuProgramMetal(device, std::string("metal_xx\n") + kFragmentBody));
    // Type and stage share the same numbers, 1 for vertex and 2 for fragment. The ring's
    // ReserveStage and StageOffset below take them too.
    EXPECT_EQ(vs->GetProgramType(), 1);
    EXPECT_EQ(vs->GetStage(), 1);
    EXPECT_EQ(fs->GetProgramType(), 2);
    EXPECT_EQ(other->GetStage(), 2);
    EXPECT_TRUE(vs->IsSupported());
    EXPECT_EQ(vs->GetFunction(0)->functionType(), mtl::Function::kVertex);
    EXPECT_EQ(fs->GetFunction(0)->functionType(), mtl::Function::kFragment);
    EXPECT_EQ(vs->m_ImplementationKind, 3);
}

TEST_F(GpuProgramMetalTest, CompileFailureIsLoggedWithTheSourceAndLeavesTheProgramUnsupported)
{
    LogCapture log;
    // The parameter list is never closed, so compilation fails. The factory still returns an
    // object, and callers have to ask IsSupported instead of testing for null.
    std::unique_ptr<GpuProgramMetal> p(CreateGpuProgramMetal(device, "metal_vs\n\nvertex float4 xlatMtlMain( {\n"));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->IsSupported());
    // The logged source lacks its metal_vs line. The second message follows from the first
    // failure: without a library there is no entry point to find.
    EXPECT_EQ(log.Text(), "Compilation failed\nunbalanced braces, brackets or parentheses\n\n"
                          "vertex float4 xlatMtlMain( {\n"
                          "Metal: Failed to get shader entry point 'xlatMtlMain'\n");
    // Building from bare source behaves differently from the call above: a failed compilation
    // gives null and no unsupported object.
    EXPECT_EQ(CreateGpuProgramMetalFromSource(device, 1, "vertex float4 f(", "f"), nullptr);
}

TEST_F(GpuProgramMetalTest, VertexFogPatchForLinearFog)
{
    std::string text = VertexText();
    // The patch edits the string in place and reports success through its result.
    ASSERT_TRUE(PatchVertexFog(text, 1));
    // Four insertions are expected: the fogVar member, the fog structure, its parameter ahead of
    // the uniform one, and the computation. The return's two-space indentation stays in front of
    // the inserted line, which thus starts with four spaces and leaves the return with none. With
    // fogParams.z = -0.5 and fogParams.w = 1.5, a position z of 2 gives 0.5, and 4 gives -0.5,
    // saturated to 0.
    const std::string expected =
        "metal_vs\nstruct xlatMtlShaderInput {\n  float4 _glesVertex [[attribute(0)]];\n};\n"
        "struct xlatMtlShaderOutput {\n  float4 gl_Position [[position]];\n  half fogVar;\n};\n"
        "struct xlatMtlShaderUniform {\n  float4x4 glstate_matrix_mvp;\n};\n"
        "struct metalFogStruct { float4 fogParams; };\n"
        "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
        "constant metalFogStruct& _mtl_fog [[buffer(6)]], "
        "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n{\n  xlatMtlShaderOutput _mtl_o;\n"
        "  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;\n"
        // The code goes right before the return statement, after its indentation.
        "    _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n"
        "return _mtl_o;\n}\n";
    EXPECT_EQ(text, expected);
}

TEST_F(GpuProgramMetalTest, VertexFogPatchForExponentialSquaredAndUnknownModes)
{
    std::string exp2 = VertexText();
    ASSERT_TRUE(PatchVertexFog(exp2, 3));
    // Mode 3 squares the scaled distance before the exponential. With fogParams.x = 0.5 and a
    // position z of 2 the product is 1, its square 1, and fogVar becomes exp2(-1) = 0.5.
    EXPECT_NE(exp2.find("_mtl_i._glesVertex;\n    float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
                        "  _patchFog = _patchFog * _patchFog;\n"
                        "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\nreturn _mtl_o;"),
              std::string::npos);
    // Another mode: structure, parameter and member, no computation, still a success.
    std::string other = VertexText();
    // A true result therefore does not prove that fogVar gets a value: for an unknown mode the
    // member is declared but not computed.
    ASSERT_TRUE(PatchVertexFog(other, 7));
    EXPECT_NE(other.find("struct metalFogStruct { float4 fogParams; };\nvertex"), std::string::npos);
    EXPECT_NE(other.find("[[position]];\n  half fogVar;\n};"), std::string::npos);
    EXPECT_EQ(other.find("_mtl_o.fogVar ="), std::string::npos);
}

TEST_F(GpuProgramMetalTest, FragmentFogPatch)
{
    std::string text = FragmentText();
    // Takes no mode, because the blend is the same for all of them; the curve is already in the
    // interpolated fogVar.
    ASSERT_TRUE(PatchFragmentFog(text));
    // A fogVar of 1 keeps the shader's colour and 0 gives the full fog colour; alpha is left
    // alone. The member has the name and type that the vertex patch adds, since Metal matches
    // stage inputs to vertex outputs by name. The fog buffer index is 1 here but 6 in the vertex
    // stage.
    const std::string expected =
        "metal_fs\nstruct xlatMtlShaderInput {\n  float2 uv;\n  half fogVar;\n};\n"
        "struct xlatMtlShaderOutput {\n  half4 _glesFragData_0 [[color(0)]];\n};\n"
        "struct xlatMtlShaderUniform {\n  half4 _Color;\n};\n"
        "struct metalFogStruct { half4 fogColor; };\n"
        "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
        "constant metalFogStruct& _mtl_fog [[buffer(1)]], "
        "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n{\n  xlatMtlShaderOutput _mtl_o;\n"
        "  _mtl_o._glesFragData_0 = _mtl_u._Color;\n"
        "    _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\n"
        "return _mtl_o;\n}\n";
    EXPECT_EQ(text, expected);
}

TEST_F(GpuProgramMetalTest, FogVariantsAreBuiltOnceAndFailuresFallBackToThePlainFunction)
{
    std::unique_ptr<GpuProgramMetal> fs(CreateGpuProgramMetal(device, FragmentText()));
    // Counted after the plain function has been compiled, so only fog variants add to it.
    const int compiled = device.GetMetalDevice()->LibrariesCompiled();
    // Mode 0 means no fog and gives the plain function itself without compiling anything.
    EXPECT_EQ(fs->GetFunctionForFog(0), fs->GetFunction(0));
    const mtl::Ref<mtl::Function> linear = fs->GetFunctionForFog(1);
    EXPECT_NE(linear, fs->GetFunction(0));
    EXPECT_EQ(fs->GetFunctionForFog(1), linear);
    // Two requests for mode 1 cost one compilation; the second is answered with the stored
    // function.
    EXPECT_EQ(device.GetMetalDevice()->LibrariesCompiled(), compiled + 1);
    // The fragment patch does not depend on the mode: mode 2 compiles a second, equal variant.
    EXPECT_NE(fs->GetFunctionForFog(2), linear);
    EXPECT_EQ(device.GetMetalDevice()->LibrariesCompiled(), compiled + 2);

    // No uniform parameter to patch: the variant fails once, silently, and is never tried again.
    const std::string noUniforms =
        "metal_fs\nstruct xlatMtlShaderInput {\n  float2 uv;\n};\n"
        "struct xlatMtlShaderOutput {\n  half4 _glesFragData_0 [[color(0)]];\n};\n"
        "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]])\n{\n"
        "  xlatMtlShaderOutput _mtl_o;\n  return _mtl_o;\n}\n";
    std::unique_ptr<GpuProgramMetal> bare(CreateGpuProgramMetal(device, noUniforms));
    ASSERT_TRUE(bare->IsSupported());
    // Starts after the program has been built, so the empty log checked at the end covers just the
    // variant requests.
    LogCapture log;
    const int before = device.GetMetalDevice()->LibrariesCompiled();
    EXPECT_EQ(bare->GetFunctionForFog(3), bare->GetFunction(0));
    // Failures are kept as one bit per mode, so mode 3 gives 1 << 3 = 8. The second request falls
    // back to the plain function again.
    EXPECT_EQ(bare->FailedFogVariants(), 1u << 3);
    EXPECT_EQ(bare->GetFunctionForFog(3), bare->GetFunction(0));
    // The patch fails on the text itself, before anything reaches the compiler, so the count does
    // not move.
    EXPECT_EQ(device.GetMetalDevice()->LibrariesCompiled(), before);
    EXPECT_EQ(log.Text(), "");
}

namespace
{
// Appends the raw bytes of a value without padding or alignment. The order of the calls is
// therefore the layout that ApplyGpuProgram will read.
template <class T>
void Put(std::vector<uint8_t>& b, T v)
{
    const size_t at = b.size();
    b.resize(at + sizeof(T));
    std::memcpy(&b[at], &v, sizeof(T));
}
// A vector takes 16 bytes in the value buffer even when its parameter uses fewer components.
void PutVector(std::vector<uint8_t>& b, float x, float y, float z, float w)
{
    Put(b, x), Put(b, y), Put(b, z), Put(b, w);
}
} // namespace

TEST_F(GpuProgramMetalTest, ConstantsAreConvertedByTypeAtTheStageOffset)
{
    std::unique_ptr<GpuProgramMetal> fs(CreateGpuProgramMetal(device, FragmentText()));
    GpuProgramParameterSet set;
    // The first three arguments are the byte offset within the stage's block, the type code and
    // the component count. As the checks below show, types 0 to 4 are written as float, int, bool,
    // half and short.
    set.AddVectorParam(0, 0, 3, "_FloatValue", -1, nullptr);
    set.AddVectorParam(16, 1, 2, "_IntValue", -1, nullptr);
    set.AddVectorParam(32, 2, 3, "_BoolValue", -1, nullptr);
    set.AddVectorParam(40, 3, 2, "_HalfValue", -1, nullptr);
    set.AddVectorParam(48, 4, 2, "_ShortValue", -1, nullptr);
    // The matrix fills bytes 64 to 127, which is why stage 2 reserves 128 bytes below.
    set.AddMatrixParam(64, 0, "_MatrixValue", 4, 4, -1, nullptr);
    set.AddTextureParam(3, 5, "_MainTex", 2, nullptr);
    set.MakeReady();

    std::vector<uint8_t> buffer;
    // The values follow the order of the parameters: vectors, then the matrix, then the texture.
    // The 99 is a fourth component that a three-component parameter must not write.
    PutVector(buffer, 1.5f, -2.0f, 3.25f, 99.0f);
    PutVector(buffer, 2.7f, -2.7f, 0, 0);
    PutVector(buffer, 0.0f, 5.0f, 0.0f, 1.0f);
    PutVector(buffer, 1.0f, -2.0f, 0, 0);
    PutVector(buffer, 300.9f, -7.5f, 0, 0);
    // A matrix is preceded by the number of its floats.
    Put(buffer, int32_t(16));
    for (int i = 0; i < 16; ++i)
        Put(buffer, float(i));
    TextureBinding binding;
    binding.texture = TextureID(42);
    binding.mipBias = -0.5f;
    // The dimension sits in the low bits and the texture generation mode above them. They must
    // come out apart again, as dimension 2 and texGen 3.
    binding.bits = 2 | (3 << kTexBindingTexGenShift);
    binding.matrix[0] = 7.0f;
    // The binding begins at byte 148 (five vectors of 16, a count of 4 and a matrix of 64), which
    // is not a multiple of 8. It is therefore copied in as bytes and not written through a typed
    // pointer.
    const size_t at = buffer.size();
    buffer.resize(at + sizeof(binding));
    std::memcpy(&buffer[at], &binding, sizeof(binding));

    MetalConstantBufferRing& ring = device.GetConstantRing();
    // The ring's layout has a fixed order: begin a block, reserve each stage, end the layout. The
    // offsets and the write position are read only after that. Here stage 2 starts at 192 and the
    // block is 192 + 128 = 320 bytes.
    ring.BeginBlock();
    ring.ReserveStage(1, 192);
    ring.ReserveStage(2, 128);
    ring.EndLayout();
    ASSERT_EQ(ring.StageOffset(2), 192);
    ASSERT_EQ(ring.BlockSize(), 320u);
    uint8_t* block = static_cast<uint8_t*>(ring.CurrentBuffer()->contents()) + ring.WritePosition();
    // Fills the block with a marker, so a byte that still reads 0xAB was not written.
    std::memset(block, 0xAB, 320);
    fs->ApplyGpuProgram(set, buffer.data());

    const uint8_t* f = block + 192;
    float floats[3];
    std::memcpy(floats, f, 12);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[2], 3.25f);
    EXPECT_EQ(f[12], 0xAB); // three components only
    int32_t ints[2];
    std::memcpy(ints, f + 16, 8);
    // Conversion to int drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2, not
    // -3.
    EXPECT_EQ(ints[0], 2);
    EXPECT_EQ(ints[1], -2);
    EXPECT_EQ(f[32], 0);
    // Any value other than zero becomes 1, so 5.0 is stored as 1 and not as 5.
    EXPECT_EQ(f[33], 1);
    EXPECT_EQ(f[34], 0);
    EXPECT_EQ(f[35], 0xAB); // one byte per bool component
    uint16_t halves[2];
    std::memcpy(halves, f + 40, 4);
    // In half precision 1.0 is 0x3C00. For -2.0 the sign bit 0x8000 and the exponent bits 0x4000
    // give 0xC000.
    EXPECT_EQ(halves[0], 0x3C00);
    EXPECT_EQ(halves[1], 0xC000);
    int16_t shorts[2];
    std::memcpy(shorts, f + 48, 4);
    // Shorts are truncated like ints: 300.9 becomes 300 and -7.5 becomes -7.
    EXPECT_EQ(shorts[0], 300);
    EXPECT_EQ(shorts[1], -7);
    float m[16];
    std::memcpy(m, f + 64, 64);
    // The floats arrive in the order they were put in, without a transpose.
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_EQ(m[15], 15.0f);
    EXPECT_EQ(block[0], 0xAB); // the vertex stage's part is untouched

    ASSERT_EQ(device.textureCalls.size(), 1u);
    EXPECT_EQ(device.textureCalls[0].stage, 2);
    EXPECT_EQ(device.textureCalls[0].unit, 3);
    EXPECT_EQ(device.textureCalls[0].sampler, 5);
    EXPECT_EQ(device.textureCalls[0].texture.m_ID, 42);
    EXPECT_EQ(device.textureCalls[0].dimension, 2);
    EXPECT_EQ(device.textureCalls[0].mipBias, -0.5f);
    ASSERT_EQ(device.transformCalls.size(), 1u);
    EXPECT_EQ(device.transformCalls[0].unit, 3);
    EXPECT_EQ(device.transformCalls[0].texGen, 3);
    // The 7 put into the first matrix element keeps the binding's matrix from being the identity.
    EXPECT_FALSE(device.transformCalls[0].identity);
    EXPECT_EQ(device.transformCalls[0].m0, 7.0f);
}

TEST_F(GpuProgramMetalTest, VertexProgramTexturesHaveNoMipBiasAndNoTransform)
{
    std::unique_ptr<GpuProgramMetal> vs(CreateGpuProgramMetal(device, VertexText()));
    GpuProgramParameterSet set;
    set.AddTextureParam(1, 1, "_HeightTex", 2, nullptr);
    set.MakeReady();
    TextureBinding binding;
    binding.texture = TextureID(9);
    // Set to a value other than zero, so the 0 expected below proves that the vertex path drops
    // the bias. No ring block is laid out, because the set holds only a texture.
    binding.mipBias = 2.0f;
    binding.bits = 2;
    std::vector<uint8_t> buffer(sizeof(binding));
    std::memcpy(buffer.data(), &binding, sizeof(binding));
    vs->ApplyGpuProgram(set, buffer.data());
    ASSERT_EQ(device.textureCalls.size(), 1u);
    EXPECT_EQ(device.textureCalls[0].stage, 1);
    EXPECT_EQ(device.textureCalls[0].mipBias, 0.0f);
    EXPECT_TRUE(device.transformCalls.empty());
}

TEST_F(GpuProgramMetalTest, BuiltinValuesComeFromTheDeviceTables)
{
    std::unique_ptr<GpuProgramMetal> vs(CreateGpuProgramMetal(device, VertexText()));
    GpuProgramParameterSet set;
    set.AddVectorParam(0, 0, 4, "glstate_lightmodel_ambient", -1, nullptr);
    set.AddMatrixParam(16, 0, "vorna_MatrixV", 4, 4, -1, nullptr);
    set.MakeReady();
    // Both tables are flat arrays: entry i begins at float i * 4 in the vector table and at i * 16
    // in the matrix table. All else stays zero, so reading a wrong entry would show.
    std::vector<float> vectors(size_t(kShaderVecCount) * 4, 0.0f), matrices(size_t(kShaderMatCount) * 16, 0.0f);
    for (int i = 0; i < 4; ++i)
        vectors[size_t(kShaderVecLightModelAmbient) * 4 + size_t(i)] = 0.25f * float(i + 1);
    for (int i = 0; i < 16; ++i)
        matrices[size_t(kShaderMatView) * 16 + size_t(i)] = float(100 + i);
    MetalConstantBufferRing& ring = device.GetConstantRing();
    ring.BeginBlock();
    // One vector of 16 bytes and one matrix of 64 make 80 bytes, or the 20 floats read back below.
    ring.ReserveStage(1, 80);
    ring.EndLayout();
    vs->ApplyBuiltinValues(set, vectors.data(), matrices.data());
    float written[20];
    std::memcpy(written, ring.StageData(1), sizeof(written));
    EXPECT_EQ(written[0], 0.25f);
    EXPECT_EQ(written[3], 1.0f);
    // Float 4 is byte 16, where the matrix begins; float 19 is its last element, 100 + 15.
    EXPECT_EQ(written[4], 100.0f);
    EXPECT_EQ(written[19], 115.0f);
}

TEST_F(GpuProgramMetalTest, TranslatedTextsBuildThroughTheProgramKindRules)
{
    RegisterGpuProgramMetalBuilder(&device);
    CreateGpuProgramOutput output;
    std::unique_ptr<GpuProgram> vs(CreateGpuProgramFromText(VertexText(), output, kGfxRendererMetal));
    CreateGpuProgramOutput other;
    // The same text for another renderer gives null, because the Metal builder is used only when
    // the Metal renderer is asked for.
    std::unique_ptr<GpuProgram> gles(CreateGpuProgramFromText(VertexText(), other, kGfxRendererOpenGLES20));
    // The registration outlives a single call and points at this fixture's device. It is withdrawn
    // before the first assertion, so even a failing ASSERT cannot leave a pointer to a destroyed
    // device behind.
    RegisterGpuProgramMetalBuilder(nullptr);
    CreateGpuProgramOutput after;
    std::unique_ptr<GpuProgram> none(CreateGpuProgramFromText(VertexText(), after, kGfxRendererMetal));
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(vs->GetProgramType(), 1);
    EXPECT_TRUE(vs->IsSupported());
    EXPECT_EQ(gles, nullptr);
    EXPECT_EQ(none, nullptr);
}
