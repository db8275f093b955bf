// Metal transforms and fixed-function state: matrices, material, lights, fog records, texture units,
// immediate-mode batches, the fixed-function constant layout and the per-draw built-in upload.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Metal/FixedFunctionMetal.h"
#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalTransforms.h"
#include "Runtime/Shaders/PropertyTextureOverride.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "tests/Runtime/Metal/MetalTestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
// Drives the transform state the way a renderer does: set matrices, lights, fog and texture units,
// then draw, and read the bytes that landed in the constant ring, the fog buffer or the vertex
// buffer. MetalTransformsTest wires the state to a test device and to shared built-in values and
// fog parameters, so a test can look at either side. Draw tests first lay out a ring block for
// their stage and keep its address, because a draw moves the ring on. Matrices are column-major,
// with the translation in elements 12 to 14.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Starts from the identity (64 bytes are its 16 floats) and fills the fourth column.
void Translation(float x, float y, float z, float out[16])
{
    std::memcpy(out, kIdentity, 64);
    out[12] = x, out[13] = y, out[14] = z;
}

// Member order matters: state takes device, builtins and fog in its initialiser, so they are
// declared before it, and destroyed after it. The property environment comes first of all and so
// outlives the rest.
struct MetalTransformsTest : ::testing::Test
{
    ShaderPropertiesEnvironment properties;
    MetalTestDevice device;
    BuiltinShaderParamValues builtins;
    GfxFogParams fog;
    MetalTransformState state{device, builtins, fog};
    int32_t savedMaxLights = gGraphicsCaps.maxLights;
    // The light limit is global; it is fixed at 8 here so that the light tests do not depend on
    // the machine.
    MetalTransformsTest() { gGraphicsCaps.maxLights = 8; }
    ~MetalTransformsTest() override { gGraphicsCaps.maxLights = savedMaxLights; }

    // Copies n floats out of raw buffer bytes, so the result no longer changes when the buffer
    // does. The caller must make sure that 4 * n bytes are readable.
    std::vector<float> Floats(const uint8_t* p, int n)
    {
        std::vector<float> v(static_cast<size_t>(n));
        std::memcpy(v.data(), p, 4 * size_t(n));
        return v;
    }
};
} // namespace

TEST_F(MetalTransformsTest, FixedFunctionUniformOffsets)
{
    GpuProgramParameterSet vs, fs;
    BuildFixedFunctionParameterSets(vs, fs);
    const BuiltinParamIndices& b = vs.GetBuiltinParams();
    EXPECT_EQ(b.mat[kShaderInstanceMatMVP].gpuIndex, 0);
    EXPECT_EQ(b.mat[kShaderInstanceMatMV].gpuIndex, 64);
    EXPECT_EQ(b.mat[kShaderInstanceMatInvTransMV].gpuIndex, 128);
    EXPECT_EQ(b.mat[kShaderInstanceMatNormalMatrix].gpuIndex, 192);
    // Eight texture matrices of 64 bytes fill 256 to 767, so the fog colour below starts at 768.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.mat[kShaderInstanceMatTexture0 + i].gpuIndex, 256 + 64 * i);
    // The world matrix has no place in this layout; an invalid index marks it as not wanted.
    EXPECT_FALSE(b.mat[kShaderInstanceMatM].IsValid());
    ASSERT_EQ(vs.GetConstantBuffers().size(), 1u);
    EXPECT_EQ(vs.GetConstantBuffers()[0].m_Size, 1424);
    // The matrices are not in this count. From 768 to 1424 there are 656 bytes, which is 41
    // vectors of 16: nine for fog, ambient, colour and material, and four per light for eight
    // lights.
    ASSERT_EQ(vs.GetConstantBuffers()[0].m_ValueParams.size(), 41u);
    auto offsetOf = [](const GpuProgramParameterSet& set, const char* name)
    {
        // Starts at a value that is no buffer index, so a lookup that does not set it cannot pass
        // for buffer 0. The lambda returns -1 for a missing name, which matches no expected
        // offset.
        int32_t buffer = -2;
        const GpuProgramParameterSet::ValueParameter* p = set.FindParam(ShaderPropertyName::Init(name), &buffer);
        return p && buffer == 0 ? p->m_Index : -1;
    };
    EXPECT_EQ(offsetOf(vs, "_glesFogColor"), 768);
    EXPECT_EQ(offsetOf(vs, "_glesFogParams"), 784);
    EXPECT_EQ(offsetOf(vs, "glstate_lightmodel_ambient"), 800);
    EXPECT_EQ(offsetOf(vs, "_glesFFColor"), 816);
    EXPECT_EQ(offsetOf(vs, "_glesFrontMaterial.ambient"), 832);
    // Shininess takes a full 16-byte slot, so emission follows at 896.
    EXPECT_EQ(offsetOf(vs, "_glesFrontMaterial.shininess"), 880);
    EXPECT_EQ(offsetOf(vs, "_glesFrontMaterial.emission"), 896);
    // Each light property is an array of eight vectors, not one struct per light. Colours run from
    // 912 to 1024, positions start at 1040 and spot directions at 1168, so direction 3 is at 1168
    // + 48 = 1216.
    EXPECT_EQ(offsetOf(vs, "vorna_LightColor0"), 912);
    EXPECT_EQ(offsetOf(vs, "vorna_LightColor7"), 1024);
    EXPECT_EQ(offsetOf(vs, "vorna_LightPosition0"), 1040);
    EXPECT_EQ(offsetOf(vs, "vorna_SpotDirection3"), 1216);
    EXPECT_EQ(offsetOf(vs, "vorna_LightAtten7"), 1408);
    ASSERT_EQ(fs.GetConstantBuffers()[0].m_ValueParams.size(), 5u);
    // Four environment colours and the alpha reference, 16 bytes each.
    EXPECT_EQ(fs.GetConstantBuffers()[0].m_Size, 80);
    EXPECT_EQ(offsetOf(fs, "_glesTextureEnvColor0"), 0);
    EXPECT_EQ(offsetOf(fs, "_glesTextureEnvColor3"), 48);
    EXPECT_EQ(offsetOf(fs, "_glesAlphaTestReference"), 64);
}

TEST_F(MetalTransformsTest, PerDrawBuiltinsLandAtTheirOffsets)
{
    GpuProgramParameterSet vs, fs;
    BuildFixedFunctionParameterSets(vs, fs);
    std::unique_ptr<GpuProgramMetal> program(
        CreateGpuProgramMetalFromSource(device, 1, "vertex float4 v() { return 0; }\n", "v"));
    ASSERT_NE(program, nullptr);
    float world[16];
    Translation(1, 2, 3, world);
    state.SetProjectionMatrix(kIdentity);
    state.SetViewMatrix(kIdentity);
    // Has to come after SetViewMatrix, which resets the world matrix to the identity.
    state.SetWorldMatrix(world);
    TextureBinding unit0;
    // The low bits hold the texture dimension, the bits from the shift upwards the texgen mode.
    unit0.bits = 2 | (3 << kTexBindingTexGenShift); // eye linear
    std::memcpy(unit0.matrix, kIdentity, 64);
    unit0.matrix[0] = unit0.matrix[5] = unit0.matrix[10] = 2.0f;
    const float colors[1][4] = {{0, 0, 0, 0}};
    const int32_t combiners[1] = {0};
    state.SetTexturesThreadable(1, &unit0, colors, combiners, combiners);

    MetalConstantBufferRing& ring = device.GetConstantRing();
    ring.BeginBlock();
    // 1424 is the size of the vertex layout checked in FixedFunctionUniformOffsets; stage 1 is the
    // vertex stage.
    ring.ReserveStage(1, 1424);
    ring.EndLayout();
    // Position and address are taken before the draw, because the draw advances the ring and they
    // would then point at the next block.
    const uint64_t blockStart = ring.WritePosition();
    const uint8_t* block = static_cast<const uint8_t*>(ring.CurrentBuffer()->contents()) + blockStart;
    device.BeginPass();
    // Both arrays are indexed by stage, so entry 1 is the vertex program and the rest stay null.
    GpuProgramMetal* programs[6] = {nullptr, program.get(), nullptr, nullptr, nullptr, nullptr};
    const GpuProgramParameterSet* sets[6] = {nullptr, &vs, nullptr, nullptr, nullptr, nullptr};
    state.BeforeDrawCall(programs, sets);

    // Device projection of the identity: z = 0.5 z + 0.5 w.
    EXPECT_EQ(Floats(block, 16), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 1, 2, 2, 1}));
    EXPECT_EQ(Floats(block + 64, 16), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    // The inverse moves by (-1, -2, -3); transposing puts these into elements 3, 7 and 11.
    EXPECT_EQ(Floats(block + 128, 16), (std::vector<float>{1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3, 0, 0, 0, 1}));
    // Normals ignore translation, so a world matrix that only moves leaves the identity.
    EXPECT_EQ(Floats(block + 192, 16), std::vector<float>(kIdentity, kIdentity + 16));
    // Eye-linear texgen multiplies the unit's scale of 2 by the world-view matrix, so the
    // translation doubles to (2, 4, 6).
    EXPECT_EQ(Floats(block + 256, 16), (std::vector<float>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 4, 6, 1}));
    EXPECT_EQ(Floats(block + 320, 16), std::vector<float>(kIdentity, kIdentity + 16)); // unit 1: beyond the count
    uint64_t offset = 0;
    EXPECT_EQ(device.GetEncoder()->BoundVertexBuffer(0, &offset), ring.CurrentBuffer().get());
    // The buffer is bound at the start of the block this draw used, not at the ring's new
    // position.
    EXPECT_EQ(offset, blockStart);
    // Copied forward: the next draw starts from these values.
    EXPECT_EQ(ring.WritePosition(), blockStart + 1472);
    EXPECT_EQ(Floats(ring.StageData(1) + 64, 16), Floats(block + 64, 16));
    // The upload clears the dirty bits, so an unchanged matrix need not be written again.
    EXPECT_EQ(state.MatrixDirtyBits(), 0u);
}

TEST_F(MetalTransformsTest, ViewMatrixResetsTheWorldMatrix)
{
    float world[16], view[16], wv[16];
    Translation(5, 0, 0, world);
    Translation(0, 1, 0, view);
    state.SetWorldMatrix(world);
    // The world matrix set just before is lost here, which is why it is set again below.
    state.SetViewMatrix(view);
    EXPECT_EQ(std::vector<float>(state.GetWorldMatrix(), state.GetWorldMatrix() + 16),
              std::vector<float>(kIdentity, kIdentity + 16));
    state.SetWorldMatrix(world);
    // The world moves x by 5 and the view moves y by 1; both must show in the product.
    state.GetWorldViewMatrix(wv);
    EXPECT_EQ(wv[12], 5.0f);
    EXPECT_EQ(wv[13], 1.0f);
}

TEST_F(MetalTransformsTest, MaterialShininessAndForcedAlphas)
{
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.0f}, diffuse[4] = {1, 1, 1, 0.25f};
    state.SetMaterial(ambient, diffuse, ambient, ambient, 0.5f);
    // Shininess is given as 0 to 1 and stored times 128: 0.5 becomes 64, and 3.0 is cut to 128
    // instead of 384.
    EXPECT_EQ(state.MaterialShininess(), 64.0f);
    // The alpha passed in is 0, so a 1 here can only come from SetMaterial. Diffuse alone keeps
    // its alpha.
    EXPECT_EQ(state.MaterialAmbient()[3], 1.0f);
    EXPECT_EQ(state.MaterialSpecular()[3], 1.0f);
    EXPECT_EQ(state.MaterialEmission()[3], 1.0f);
    EXPECT_EQ(state.MaterialDiffuse()[3], 0.25f);
    state.SetMaterial(ambient, diffuse, ambient, ambient, 3.0f);
    EXPECT_EQ(state.MaterialShininess(), 128.0f);
}

TEST_F(MetalTransformsTest, EightLightsAndNoMore)
{
    GfxVertexLight light;
    light.type = kLightPoint;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(state.SetLight(i, light));
    light.type = kLightSpot;
    // Index 8 is one past the limit. The refused light is a spot, so the point type still found at
    // index 7 shows that it did not overwrite the last one.
    EXPECT_FALSE(state.SetLight(8, light));
    EXPECT_EQ(state.LightKind(7), int32_t(kLightPoint));
    // Fills light 5 with values that differ from the reset ones, to show that DisableLights writes
    // to it.
    builtins.SetVector(kShaderVecLight0Position + 5, 9, 9, 9, 9);
    state.DisableLights(3);
    EXPECT_EQ(state.LightCount(), 3);
    const float* p = builtins.GetVector(kShaderVecLight0Position + 5);
    // Lights from the new count upwards get a neutral position, so a shader that still reads them
    // finds (0, 0, 1, 0).
    EXPECT_EQ(std::vector<float>(p, p + 4), (std::vector<float>{0, 0, 1, 0}));
    state.DisableLights(20);
    // The argument becomes the light count, capped at the limit: 20 gives 8, which here raises the
    // count from 3.
    EXPECT_EQ(state.LightCount(), 8);
}

TEST_F(MetalTransformsTest, FogWritesANewRecordOnlyWhenAValueChanges)
{
    GfxFogParams linear;
    linear.fogMode = 1;
    linear.start = 10.0f;
    linear.end = 20.0f;
    linear.density = 0.5f;
    linear.color[0] = 1.0f, linear.color[1] = 0.5f, linear.color[2] = 0.0f, linear.color[3] = 1.0f;
    state.EnableFog(linear);
    // Records are 32 bytes, and the first write goes to the second one.
    ASSERT_EQ(state.FogOffset(), 32u);
    const uint8_t* record = static_cast<const uint8_t*>(device.GetFogBuffer()->contents()) + 32;
    // Density is scaled by 1 / sqrt(ln 2) and 1 / ln 2 for the exponential modes. The last two
    // values serve linear fog: -1 / (20 - 10) = -0.1 and 20 / (20 - 10) = 2.
    EXPECT_EQ(Floats(record, 4), (std::vector<float>{0.5f * 1.2011224f, 0.5f * 1.442695f, -0.1f, 2.0f}));
    uint16_t halves[4];
    std::memcpy(halves, record + 16, 8);
    // The colour is stored as half floats after the four parameters: 0x3C00 is 1.0 and 0x3800 is
    // 0.5.
    EXPECT_EQ(halves[0], 0x3C00);
    EXPECT_EQ(halves[1], 0x3800);
    EXPECT_EQ(halves[2], 0);
    EXPECT_EQ(halves[3], 0x3C00);
    state.EnableFog(linear);
    // Equal values reuse the record, so repeated calls do not use up the buffer.
    EXPECT_EQ(state.FogOffset(), 32u);
    EXPECT_EQ(fog.fogMode, 1);

    GfxFogParams narrow = linear;
    // The range is now about 0.00005. Dividing by it would give huge factors, so both linear terms
    // are written as 0.
    narrow.end = 10.00005f;
    state.EnableFog(narrow);
    EXPECT_EQ(state.FogOffset(), 64u);
    const uint8_t* second = record + 32;
    EXPECT_EQ(Floats(second + 8, 2), (std::vector<float>{0, 0}));

    // The 32 KiB buffer holds 1024 records: after the record at 32736 the next goes to 0.
    for (int i = 2; i < 1023; ++i)
    {
        narrow.density = float(i);
        state.EnableFog(narrow);
    }
    EXPECT_EQ(state.FogOffset(), 32736u);
    narrow.density = 5000.0f;
    state.EnableFog(narrow);
    EXPECT_EQ(state.FogOffset(), 0u);
    state.DisableFog();
    // DisableFog clears the shared parameters as well, so code that reads fog directly sees it
    // switched off.
    EXPECT_EQ(fog.fogMode, 0);
    EXPECT_EQ(fog.density, 0.0f);
}

TEST_F(MetalTransformsTest, TextureTransformFlagsAndQueries)
{
    float m[16];
    std::memcpy(m, kIdentity, 64);
    m[3] = 0.5f; // a projective bottom row
    state.SetTextureTransform(0, 2, 1, false, m);
    // The identity flag wins over the matrix passed with it: the projective element is dropped and
    // the unit does not count as projected.
    state.SetTextureTransform(1, 2, 3, true, m);
    EXPECT_TRUE(state.GetUnit(0).projected);
    EXPECT_FALSE(state.GetUnit(1).projected);
    EXPECT_EQ(state.GetUnit(1).matrix[3], 0.0f);
    // Mode 1 on unit 0 needs normals and mode 3 on unit 1 needs positions; bit n stands for unit
    // n.
    EXPECT_EQ(state.TexGenNormalMask(), 1u);
    EXPECT_EQ(state.TexGenPositionMask(), 2u);
    // The per-unit queries look only below the unit count.
    EXPECT_FALSE(state.IsNormalRequiredForTexGen(0));
    EXPECT_TRUE(state.IsNormalRequiredForTexGenAny());

    TextureBinding b[2];
    b[0].texture = TextureID(5);
    b[0].bits = 2 | (1 << kTexBindingTexGenShift);
    const float colors[2][4] = {{1, 2, 3, 4}, {0, 0, 0, 0}};
    const int32_t cc[2] = {7, 8}, ac[2] = {9, 10};
    state.SetTexturesThreadable(1, b, colors, cc, ac);
    EXPECT_EQ(state.GetUnitCount(), 1);
    EXPECT_TRUE(state.IsNormalRequiredForTexGen(0));
    EXPECT_EQ(state.TexGenPositionMask(), 0u); // unit 1 is above the count
    EXPECT_EQ(state.GetUnit(0).envColor[2], 3.0f);
    EXPECT_EQ(state.GetUnit(0).colorCombiner, 7);
    // One texture is forwarded to the device for the one unit in the count.
    ASSERT_EQ(device.textureCalls.size(), 1u);
    EXPECT_EQ(device.textureCalls[0].texture.m_ID, 5);
    VertexChannelBindings user;
    state.SetUserVertexProgram(&user);
    // With a user vertex program set, texgen no longer asks for normals, whatever the units hold.
    EXPECT_FALSE(state.IsNormalRequiredForTexGen(0));
    EXPECT_FALSE(state.IsNormalRequiredForTexGenAny());
}

TEST_F(MetalTransformsTest, UnknownTexGenModeIsReportedAndWritesIdentity)
{
    GpuProgramParameterSet vs, fs;
    BuildFixedFunctionParameterSets(vs, fs);
    std::unique_ptr<GpuProgramMetal> program(
        CreateGpuProgramMetalFromSource(device, 1, "vertex float4 v() { return 0; }\n", "v"));
    TextureBinding unit0;
    // Mode 7 is not one the state knows.
    unit0.bits = 2 | (7 << kTexBindingTexGenShift);
    std::memcpy(unit0.matrix, kIdentity, 64);
    // Makes the unit's own matrix differ from the identity, so that the final check can tell the
    // two apart.
    unit0.matrix[0] = 3.0f;
    const float colors[1][4] = {{0, 0, 0, 0}};
    const int32_t combiners[1] = {0};
    state.SetTexturesThreadable(1, &unit0, colors, combiners, combiners);
    MetalConstantBufferRing& ring = device.GetConstantRing();
    ring.BeginBlock();
    ring.ReserveStage(1, 1424);
    ring.EndLayout();
    const uint8_t* block = ring.StageData(1);
    LogCapture log;
    GpuProgramMetal* programs[6] = {nullptr, program.get(), nullptr, nullptr, nullptr, nullptr};
    const GpuProgramParameterSet* sets[6] = {nullptr, &vs, nullptr, nullptr, nullptr, nullptr};
    state.BeforeDrawCall(programs, sets);
    EXPECT_TRUE(log.Contains("Unknown TexGen mode 7"));
    // The unknown mode falls back to the identity in the first texture slot, and the draw does not
    // leave old ring bytes there.
    EXPECT_EQ(Floats(block + 256, 16), std::vector<float>(kIdentity, kIdentity + 16));
}

TEST_F(MetalTransformsTest, ImmediateBatchesSplitOnlyOnPrimitiveBoundaries)
{
    mtl::Error error;
    mtl::Ref<mtl::Library> library = device.GetMetalDevice()->newLibraryWithSource(
        "struct In { float4 pos [[attribute(0)]]; };\nvertex float4 v(In i [[stage_in]]) { return i.pos; }\n", &error);
    // PrepareDraw refuses to draw without a vertex function, and then no draw would be recorded.
    device.vertexFunction = library->newFunctionWithName("v");
    device.BeginPass();
    // Mode 0 draws separate triangles, so a batch may only end on a multiple of 3.
    state.ImmediateBegin(0);
    for (int i = 0; i < 2047; ++i)
        state.ImmediateVertex(float(i), 0, 0);
    // 2044 and 2045 are no multiples of 3: the batch went at 2046.
    std::vector<mtl::Command> draws = device.Commands("drawPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[2], 2046);
    // Vertex 2047 opened the next batch.
    EXPECT_EQ(state.ImmediateVertexCount(), 1u);
    state.ImmediateEnd();
    // ImmediateEnd sends what is left, even a single vertex.
    EXPECT_EQ(device.Commands("drawPrimitives").size(), 2u);

    state.ImmediateBegin(1);
    for (int i = 0; i < 2045; ++i)
        state.ImmediateVertex(float(i), 0, 0);
    draws = device.Commands("drawPrimitives");
    // Commands counts over the whole pass, so the strip's batch is the third draw.
    ASSERT_EQ(draws.size(), 3u);
    // A strip has no multiple to wait for, so its batch goes at 2044.
    EXPECT_EQ(draws[2].args, (std::vector<int64_t>{int64_t(mtl::kPrimitiveTriangleStrip), 0, 2044}));
    state.ImmediateEnd();
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

TEST_F(MetalTransformsTest, ImmediateVerticesCarryTheCurrentAttributes)
{
    mtl::Error error;
    mtl::Ref<mtl::Library> library = device.GetMetalDevice()->newLibraryWithSource(
        "struct In { float4 pos [[attribute(0)]]; };\nvertex float4 v(In i [[stage_in]]) { return i.pos; }\n", &error);
    device.vertexFunction = library->newFunctionWithName("v");
    device.BeginPass();
    LogCapture log;
    state.ImmediateBegin(3);
    state.ImmediateColor(1.0f, 0.0f, 0.5f, 1.0f);
    // Colour and coordinates are current state: set once, they are copied into each vertex that
    // follows.
    state.ImmediateTexCoord(2, 7, 8, 9);
    state.ImmediateTexCoord(4, 1, 1, 1);
    EXPECT_TRUE(log.Contains("Invalid unit for GL texcoord (got 4 but only 0..3 valid)"));
    state.ImmediateVertex(1, 2, 3);
    state.ImmediateVertex(4, 5, 6);
    state.ImmediateEnd();
    const FrameRingEntry& ring = *device.GetDynamicMetalVBO().VertexRing().current;
    MetalImmediateVertex v[2];
    // These are the first vertices this device has written, so they sit at the start of the
    // buffer.
    std::memcpy(v, ring.buffer->contents(), sizeof(v));
    EXPECT_EQ(v[1].position[2], 6.0f);
    EXPECT_EQ(v[0].color[0], 255);
    // 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(v[0].color[2], 128);
    EXPECT_EQ(v[1].texCoords[2][1], 8.0f);
    // The rejected unit 4 was not redirected to the last valid unit.
    EXPECT_EQ(v[1].texCoords[3][0], 0.0f);
    const std::vector<mtl::Command> draws = device.Commands("drawPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<int64_t>{int64_t(mtl::kPrimitiveLine), 0, 2}));
}

TEST_F(MetalTransformsTest, CombinerRecordsSetAtMostEightUnits)
{
    TexEnvCombiner stages[10];
    for (int i = 0; i < 10; ++i)
    {
        stages[i].colorCombiner = 0x100u + uint32_t(i);
        stages[i].alphaCombiner = 0x200u + uint32_t(i);
        // Gives each component its own value: stage 3 holds 3.0, 3.25, 3.5 and 3.75, so a swapped
        // stage or channel would be noticed.
        for (int c = 0; c < 4; ++c)
            stages[i].constant[c].value = float(i) + 0.25f * float(c);
    }
    // Without stage data there is no record, whatever the count.
    EXPECT_FALSE(state.CreateTextureCombiners(2, nullptr).IsValid());
    TextureCombinersHandle record = state.CreateTextureCombiners(10, stages);
    ASSERT_TRUE(record.IsValid());
    state.SetTextureCombiners(record, nullptr);
    // Ten stages went in, and units 0 to 7 are set; stages 8 and 9 are left out.
    EXPECT_EQ(state.GetUnitCount(), 8);
    EXPECT_EQ(device.textureCalls.size(), 8u);
    EXPECT_EQ(state.GetUnit(7).colorCombiner, 0x107);
    EXPECT_EQ(state.GetUnit(7).alphaCombiner, 0x207);
    EXPECT_EQ(std::vector<float>(state.GetUnit(3).envColor, state.GetUnit(3).envColor + 4),
              (std::vector<float>{3.0f, 3.25f, 3.5f, 3.75f}));
    state.DeleteTextureCombiners(record);
    // Deleting also resets the caller's handle, which makes the later SetTextureCombiners call
    // harmless.
    EXPECT_FALSE(record.IsValid());
    state.SetTextureCombiners(record, nullptr); // nothing
    EXPECT_EQ(device.textureCalls.size(), 8u);
}

TEST_F(MetalTransformsTest, PendingPropertyOverridesAreWrittenAfterTheBuiltinsAndThenDropped)
{
    std::unique_ptr<GpuProgramMetal> program(
        CreateGpuProgramMetalFromSource(device, 2, "fragment half4 f() { return half4(0); }\n", "f"));
    GpuProgramParameterSet set;
    // A two-component half vector takes 4 bytes at offset 0, while the override supplies four
    // floats, so values must be both converted and cut.
    set.AddVectorParam(0, 3, 2, "_Tint", -1, nullptr); // half2
    set.AddMatrixParam(16, 0, "_Warp", 4, 4, -1, nullptr);
    // Texture unit 2 and sampler 4 differ, so the checks below can tell them apart.
    set.AddTextureParam(2, 4, "_MainTex", 2, nullptr);
    set.MakeReady();
    MetalConstantBufferRing& ring = device.GetConstantRing();
    ring.BeginBlock();
    ring.ReserveStage(2, 128);
    ring.EndLayout();
    const uint8_t* block = ring.StageData(2);
    // Each entry gives name, type, number of floats and the index of its first float in values.
    // The vector uses 0 to 3, the matrix 4 to 19 and the texture 20 to 22, which makes the 23
    // values below.
    std::vector<MaterialPropertyBlock::Property> properties = {
        {ShaderPropertyName::Init("_Tint"), 1, 4, 0},
        {ShaderPropertyName::Init("_Warp"), 2, 16, 4},
        {ShaderPropertyName::Init("_Tint"), 1, 4, 40}, // beyond the values: skipped
        {ShaderPropertyName::Init("_MainTex"), kPropertyOverrideTexture, 3, 20},
    };
    std::vector<float> values(23, 0.0f);
    values[0] = 0.5f, values[1] = 2.0f;
    for (int i = 0; i < 16; ++i)
        values[size_t(4 + i)] = float(i);
    // A texture override travels as three floats in the same array; this one encodes dimension 2
    // and texture id 77.
    EncodeTextureOverride(&values[20], 2, 77);
    GpuProgramMetal* programs[6] = {nullptr, nullptr, program.get(), nullptr, nullptr, nullptr};
    const GpuProgramParameterSet* sets[6] = {nullptr, nullptr, &set, nullptr, nullptr, nullptr};
    state.BeforeDrawCall(programs, sets, &properties, &values);
    uint16_t halves[2];
    std::memcpy(halves, block, 4);
    // Half floats again: 0x3800 is 0.5 and 0x4000 is 2.0. They also show that the out-of-range
    // second _Tint entry did not replace the first.
    EXPECT_EQ(halves[0], 0x3800);
    EXPECT_EQ(halves[1], 0x4000);
    EXPECT_EQ(Floats(block + 16, 16)[15], 15.0f);
    // The texture goes to the device through SetTexture, not into the constant block.
    ASSERT_EQ(device.textureCalls.size(), 1u);
    EXPECT_EQ(device.textureCalls[0].texture.m_ID, 77);
    EXPECT_EQ(device.textureCalls[0].unit, 2);
    EXPECT_EQ(device.textureCalls[0].sampler, 4);
    // Both vectors are emptied by the draw, so an override applies to one draw and is not repeated
    // by the next.
    EXPECT_TRUE(properties.empty());
    EXPECT_TRUE(values.empty());
    // The next block starts from these values.
    EXPECT_EQ(Floats(ring.StageData(2) + 16, 16)[15], 15.0f);
}
