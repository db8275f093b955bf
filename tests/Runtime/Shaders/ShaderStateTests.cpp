// Pass render states from shader text: values bound to material properties resolved, truncated and
// clamped; stencil faces by cull mode; blend support by device capabilities; queue names and light
// modes; the float-property hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "tests/Runtime/Shaders/ShaderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Velquin;

namespace
{
// Wraps a pass body in a minimal shader, converts it on the recording device and hands out the
// resulting state. The fixture owns the shader, so the state lives as long as m_Shader is not
// replaced.
class ShaderStateFromText : public ShaderDeviceFixture
{
protected:
    // The state of the only pass of a one-pass shader.
    const ShaderState& StateOf(const std::string& passBody)
    {
        // This destroys the shader of an earlier call and with it any state reference obtained
        // from it. Tests that call StateOf repeatedly keep descriptions by value.
        m_Shader = Convert("Shader \"S\" { SubShader { Pass { " + passBody + " } } }");
        EXPECT_NE(m_Shader, nullptr) << ::testing::PrintToString(Diagnostics());
        // After a failed conversion the test goes on with a default state and does not follow a
        // null pointer. It is static because a reference to it is returned.
        static const ShaderState empty;
        return m_Shader ? m_Shader->GetSubShaders().at(0)->GetPass(0)->GetState() : empty;
    }
    std::unique_ptr<RuntimeShader> m_Shader;
};

TEST_F(ShaderStateFromText, BoundBlendFactorsAreTruncatedAndClamped)
{
    const ShaderState& state = StateOf("Blend [_SrcBlend] [_DstBlend] ZWrite [_ZW]");
    const int32_t src = InternShaderPropertyName("_SrcBlend");
    const int32_t dst = InternShaderPropertyName("_DstBlend");
    const int32_t zw = InternShaderPropertyName("_ZW");
    struct Case
    {
        float src, dst, zw;
        int wantSrc, wantDst, wantZWrite;
    };
    // Blend factors are cut towards zero and then held in 0 to 10: 5.7 gives 5, -0.9 gives 0, -3
    // gives 0 and 12 gives 10. ZWrite follows another rule, where a nonzero value means on: 0.5
    // and -0.1 both give 1, although truncation would make them 0.
    for (const Case& c : {Case{5.7f, -3.0f, 0.5f, 5, 0, 1}, Case{12.0f, 1.0f, 0.0f, 10, 1, 0},
                          Case{-0.9f, 10.99f, -0.1f, 0, 10, 1}})
    {
        PropertySheet sheet;
        sheet.SetFloat(src, c.src);
        sheet.SetFloat(dst, c.dst);
        sheet.SetFloat(zw, c.zw);
        const GfxBlendState blend = state.MakeBlendDescription(&sheet);
        EXPECT_EQ(blend.srcBlend, c.wantSrc) << c.src;
        EXPECT_EQ(blend.dstBlend, c.wantDst) << c.dst;
        EXPECT_EQ(state.MakeDepthDescription(&sheet).depthWrite, c.wantZWrite) << c.zw;
    }
    // The properties are not declared by the shader: the key is computed per draw.
    EXPECT_TRUE(state.NeedsPerDrawKey());
    EXPECT_EQ(state.GetStatePropertyNames(), (std::vector<int32_t>{src, dst, zw}));
    EXPECT_EQ(m_Shader->m_StatePropertyNames, (std::vector<int32_t>{src, dst, zw}));
}

// Unlike the undeclared names in the test above, _Z has a default in the Properties block. The
// state can be resolved from the shader's own default sheet, where 4 becomes the depth function.
TEST_F(ShaderStateFromText, DeclaredPropertiesNeedNoPerDrawKey)
{
    m_Shader = Convert("Shader \"S\" { Properties { _Z (\"Z\", Float) = 4 } SubShader { Pass { ZTest [_Z] } } }");
    ASSERT_NE(m_Shader, nullptr);
    const ShaderState& state = m_Shader->GetSubShaders()[0]->GetPass(0)->GetState();
    EXPECT_FALSE(state.NeedsPerDrawKey());
    EXPECT_EQ(state.MakeDepthDescription(m_Shader->GetDefaultProperties()).depthFunc, 4);
}

// The first number is the slope factor and stays -1.5. The second is the constant bias, an
// integer, cut towards zero: -2.7 gives -2, not -3. No property is bound, so a null sheet will do.
TEST_F(ShaderStateFromText, OffsetGivesATruncatedBiasAndAnUnchangedSlope)
{
    const GfxRasterState raster = StateOf("Offset -1.5, -2.7").MakeRasterDescription(nullptr);
    EXPECT_EQ(raster.depthBias, -2);
    EXPECT_FLOAT_EQ(raster.slopeScaledDepthBias, -1.5f);
}

// The general Comp setting reaches the faces that the cull mode lets through: both with Cull Off,
// just the front with Cull Back. Equal shows up as 3, and an untouched face keeps 8. Without a
// Stencil block the test is disabled.
TEST_F(ShaderStateFromText, StencilFacesFollowTheCullMode)
{
    const GfxStencilState off = StateOf("Cull Off Stencil { Comp Equal }").MakeStencilDescription(nullptr);
    EXPECT_EQ(off.stencilEnable, 1);
    EXPECT_EQ(off.front.func, 3);
    EXPECT_EQ(off.back.func, 3);
    const GfxStencilState back = StateOf("Cull Back Stencil { Comp Equal }").MakeStencilDescription(nullptr);
    EXPECT_EQ(back.stencilEnable, 1);
    EXPECT_EQ(back.front.func, 3);
    EXPECT_EQ(back.back.func, 8) << "the back group is default";
    const GfxStencilState none = StateOf("Cull Back").MakeStencilDescription(nullptr);
    EXPECT_EQ(none.stencilEnable, 0);
    const GfxStencilState masks = StateOf("Stencil { ReadMask 300 WriteMask 7 }").MakeStencilDescription(nullptr);
    // Masks keep their low eight bits: 300 - 256 = 44.
    EXPECT_EQ(masks.readMask, 300 & 0xFF);
    EXPECT_EQ(masks.writeMask, 7);
}

// A pass whose blending the device cannot do makes its subshader unusable, and since that is the
// only one, the conversion returns null.
TEST_F(ShaderStateFromText, BlendSupportFollowsTheCapabilities)
{
    struct Case
    {
        const char* blend;
        bool colorFactors, separateAlpha, subtract, minMax;
        bool supported;
    };
    // Colour factors matter by position: SrcColor as source and DstColor as destination need the
    // capability, while the swapped uses work without it. A separate alpha pair, Min and RevSub
    // each fail when their own flag is off. LogicalCopy is refused with all four flags on.
    const Case cases[] = {
        {"Blend SrcColor Zero", false, true, true, true, false},
        {"Blend One DstColor", false, true, true, true, false},
        {"Blend DstColor Zero", false, true, true, true, true},
        {"Blend Zero SrcColor", false, true, true, true, true},
        {"Blend One One, Zero One", true, false, true, true, false},
        {"Blend One One", true, false, true, true, true},
        {"BlendOp Min", true, true, true, false, false},
        {"BlendOp Max", true, true, true, true, true},
        {"BlendOp RevSub", true, true, false, true, false},
        {"BlendOp LogicalCopy", true, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        // Every flag is set anew for each case so that none carries over from the one before. The
        // fixture restores the real capabilities afterwards.
        gGraphicsCaps.hasBlendColorFactors = c.colorFactors;
        gGraphicsCaps.hasSeparateAlphaBlend = c.separateAlpha;
        gGraphicsCaps.hasBlendSubtract = c.subtract;
        gGraphicsCaps.hasBlendMinMax = c.minMax;
        gGraphicsCaps.hasFixedFunction = true;
        const std::string text = std::string("Shader \"S\" { SubShader { Pass { ") + c.blend + " } } }";
        std::unique_ptr<RuntimeShader> shader = Convert(text);
        EXPECT_EQ(shader != nullptr, c.supported) << c.blend << " " << ::testing::PrintToString(Diagnostics());
    }
}

TEST(ShaderQueueNames, NamesWithOffsets)
{
    struct Case
    {
        const char* text;
        bool parsed;
        int32_t queue;
    };
    // Names ignore case, and a signed offset is added to the base: 3000 - 1 = 2999. A blank may
    // precede the sign but not follow it. The sign may be missing and text after the digits is
    // ignored, so "Geometry 12abc" gives 2000 + 12. Sums out of range stop at the int32 limits;
    // the lowest is written as a subtraction because 2147483648 does not fit an int literal.
    for (const Case& c : {Case{"Geometry+1", true, 2001}, Case{"transparent-1", true, 2999}, Case{"Overlay", true, 4000},
                          Case{"Background", true, 1000}, Case{"AlphaTest +50", true, 2500}, Case{"AlphaTest + 50", false, 7},
                          Case{"ALPHATEST", true, 2450}, Case{"Geometry+", false, 7}, Case{"Foo", false, 7},
                          Case{"", false, 7}, Case{"Geometry 12abc", true, 2012},
                          Case{"Overlay+99999999999", true, 2147483647}, Case{"Background-99999999999", true, -2147483647 - 1}})
    {
        // The start value 7 is no queue of the table, so finding it again shows that a failed
        // parse leaves the output untouched.
        int32_t queue = 7;
        EXPECT_EQ(ParseQueueName(c.text, queue), c.parsed) << c.text;
        EXPECT_EQ(queue, c.queue) << c.text;
    }
}

// Unknown names do not fail the conversion: each is logged and replaced, the queue by 2000 and the
// light mode by Always. The second pass shows that light modes ignore case, the third that a pass
// with Lighting On and no LightMode tag counts as Vertex.
TEST_F(ShaderStateFromText, UndefinedQueuesAndLightModesAreLoggedAndDefaulted)
{
    LogCapture log;
    m_Shader = Convert("Shader \"S\" { SubShader { Tags { Queue = Sideways } Pass { Tags { LightMode = ForwardBase2 } }\n"
                       "Pass { Tags { LightMode = forwardbase } } Pass { Lighting On } } }");
    ASSERT_NE(m_Shader, nullptr);
    EXPECT_TRUE(log.Contains("Undefined Queue: 'Sideways'")) << log.Text();
    EXPECT_TRUE(log.Contains("Invalid lightMode: ForwardBase2")) << log.Text();
    EXPECT_EQ(m_Shader->GetQueue(), 2000);
    const SubShader& sub = *m_Shader->GetSubShaders()[0];
    // The light mode sits in the upper 16 bits of the word, hence the shift.
    EXPECT_EQ(sub.GetPass(0)->GetLightModeWord() >> 16, kLightModeAlways);
    EXPECT_EQ(sub.GetPass(1)->GetLightModeWord() >> 16, kLightModeForwardBase);
    EXPECT_EQ(sub.GetPass(2)->GetLightModeWord() >> 16, kLightModeVertex);
}

// Tag ids are handed out in order of first use, so an id remembered from before the clean-up could
// now belong to another name. The second shader must give the same render path as the first.
TEST_F(ShaderStateFromText, FixedTagNamesAreFoundAgainAfterTheTagTableWasEmptied)
{
    m_Shader = Convert("Shader \"S\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }");
    ASSERT_NE(m_Shader, nullptr);
    EXPECT_EQ(m_Shader->GetSubShaders()[0]->m_RenderPaths, uint32_t(kRenderPathForward));
    CleanupShaderTags();
    // Interned again in another order: the names the runtime looks for get new ids.
    GetShaderTagID("first after the cleanup");
    m_Shader = Convert("Shader \"S\" { SubShader { Tags { \"Queue\" = \"Overlay\" } Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } }");
    ASSERT_NE(m_Shader, nullptr);
    EXPECT_EQ(m_Shader->GetSubShaders()[0]->m_RenderPaths, uint32_t(kRenderPathForward));
    // Overlay is used because a missed Queue tag would give the default 2000 and so be noticed.
    EXPECT_EQ(m_Shader->GetQueue(), 4000);
}

TEST(ShaderFloatHash, EmptyListIsZeroAndValuesChangeIt)
{
    // With no names to hash the sheet is not needed, so null is allowed.
    EXPECT_EQ(HashFloatProperties({}, nullptr), 0u);
    PropertySheet sheet;
    const int32_t a = InternShaderPropertyName("_HashA");
    sheet.SetFloat(a, 1.0f);
    const uint32_t one = HashFloatProperties({a}, &sheet);
    sheet.SetFloat(a, 2.0f);
    EXPECT_NE(HashFloatProperties({a}, &sheet), one);
    // Going back to 1 must restore the first hash: it depends on the current value, not on how
    // often the sheet was changed.
    sheet.SetFloat(a, 1.0f);
    EXPECT_EQ(HashFloatProperties({a}, &sheet), one);
}

class ProgramMatching : public ShaderDeviceFixture
{
protected:
    // Returns a raw pointer that the tests pass on to a Program and do not delete themselves.
    SubProgram* Variant()
    {
        CreateGpuProgramOutput output;
        return new SubProgram(new RecordingGpuProgram("!!GLES"), output);
    }
};

// A requested keyword the variant has adds 1, and one it has without being requested costs 16. For
// the request 0b10, first scores -16 and second 1, so second wins.
TEST_F(ProgramMatching, EqualScoresKeepTheFirstAndRequestsAreCached)
{
    auto* program = new Program(2, 1);
    SubProgram* first = Variant();
    SubProgram* second = Variant();
    program->AddSubProgram(first, 0b01);
    program->AddSubProgram(second, 0b10);
    EXPECT_EQ(program->GetMatchingSubProgram(0b11), first) << "1 each; the first added wins";
    EXPECT_EQ(program->GetMatchingSubProgram(0b10), second);
    // Only a variant of another keyword: chosen although it scores -16.
    auto* lone = new Program(1, 1);
    SubProgram* c = Variant();
    lone->AddSubProgram(c, 0b100);
    EXPECT_EQ(lone->GetMatchingSubProgram(0), c);
    // A mask of all bits (the cache's empty key) is still matched.
    EXPECT_EQ(program->GetMatchingSubProgram(~uint64_t(0)), first);
    program->Release();
    lone->Release();
}

// A variant without a GPU program makes HasSubPrograms true but cannot be matched. Neither it nor
// the null pointer added later is counted, so the count ends at 0. A program that has an id is
// supported even with no variants, yet there is no sub-program to return.
TEST_F(ProgramMatching, EveryVariantRejected)
{
    CreateGpuProgramOutput output;
    auto* program = new Program(1, 1);
    program->AddSubProgram(new SubProgram(nullptr, output), 0);
    EXPECT_TRUE(program->HasSubPrograms());
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(program->GetMatchingSubProgram(0), nullptr);
    program->AddSubProgram(nullptr, 0);
    EXPECT_EQ(program->GetSubProgramCount(), 0u);
    auto* withId = new Program(0, 2);
    withId->SetGpuProgramID(7);
    EXPECT_TRUE(withId->IsSupported());
    EXPECT_EQ(withId->GetMatchingSubProgram(3), nullptr) << "nothing to scan; null is cached";
    program->Release();
    withId->Release();
}
} // namespace
