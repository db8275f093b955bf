// Shader texts converted into runtime shaders on a recording OpenGL ES 2.0 device: the subshaders kept and
// chosen, passes and their states, variants picked per keyword mask, and the diagnostics in their order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "tests/Runtime/Shaders/ShaderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

using namespace Velquin;

namespace
{
// The quotes belong to the value, because it is pasted into shader text where the program must
// stand as a quoted string.
const char* const kVertexProgram = "\"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\"";

// The keywords come already quoted and separated by spaces, and an empty string gives a variant
// without keywords. The api name keeps its trailing space, as in "gles ", and so do the other
// names passed here.
std::string SubProgramText(const std::string& keywords, const std::string& api = "gles ")
{
    return "SubProgram \"" + api + "\" { Keywords { " + keywords + " } " + kVertexProgram + " }";
}

// Uses the same name-to-index mapping that the keyword names in shader texts are compared against,
// so the mask can be checked directly against GetKeywordMask.
ShaderKeywordSet Keywords(std::initializer_list<const char*> names)
{
    ShaderKeywordSet set = 0;
    for (const char* name : names)
        EnableShaderKeyword(set, GetShaderKeywordIndex(name));
    return set;
}

// One row of the table: a shader text, the capabilities to change before converting it, and
// everything the conversion should leave behind.
struct ConversionCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::string text;
    // Runs after the test has switched the capabilities on, so a row states just what its device
    // lacks; null keeps them all.
    std::function<void(GraphicsCaps&)> caps;
    // Null when the text gives no runtime shader.
    std::function<void(RuntimeShader*)> check;
    // Compared as a whole, so an additional or reordered message fails the row. An entry is a
    // severity letter, a line number and the message: "E 3" in the syntax error row points at the
    // third line of its text, where the bad Blend stands.
    std::vector<std::string> diagnostics;
    std::vector<std::string> console; // fragments, in order
};

class ShaderConversionTable : public ShaderDeviceFixture, public ::testing::WithParamInterface<ConversionCase>
{
};

// Runs the steps in a fixed order: capabilities, log capture, conversion, then the checks on the
// shader, the diagnostics and the console text. The later checks still run when one inside the
// row's function fails.
TEST_P(ShaderConversionTable, ConvertsWithTheDiagnosticsInOrder)
{
    const ConversionCase& c = GetParam();
    // Full capabilities are the starting point for every row, so results do not depend on what the
    // fixture or another row left in these fields.
    gGraphicsCaps.hasFixedFunction = true;
    gGraphicsCaps.hasBlendMinMax = true;
    gGraphicsCaps.hasBlendSubtract = true;
    gGraphicsCaps.hasSeparateAlphaBlend = true;
    gGraphicsCaps.hasBlendColorFactors = true;
    if (c.caps)
        c.caps(gGraphicsCaps);
    // Has to exist before Convert, since the console text is written during the conversion.
    LogCapture log;
    std::unique_ptr<RuntimeShader> shader = Convert(c.text);
    if (c.check)
    {
        // An assertion and not an expectation, because the row's function dereferences the shader.
        // The diagnostics are printed as the likely reason for a null result.
        ASSERT_NE(shader, nullptr) << ::testing::PrintToString(Diagnostics());
        c.check(shader.get());
    }
    else
        EXPECT_EQ(shader, nullptr);
    EXPECT_EQ(Diagnostics(), c.diagnostics);
    const std::string text = log.Text();
    size_t at = 0;
    for (const std::string& fragment : c.console)
    {
        // The search goes on from the end of the previous hit. That checks the order and lets a
        // row list "WARNING: Shader " several times, each entry needing an occurrence of its own.
        const size_t found = text.find(fragment, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << fragment << "\nin: " << text;
        // A missing fragment leaves the position where it was, so the ones after it can still be
        // found and reported properly.
        at = found == std::string::npos ? at : found + fragment.size();
    }
    // A row without fragments states that no shader warning is printed. Rows with fragments are
    // not checked for additional output.
    if (c.console.empty()) {
        EXPECT_EQ(text.find("WARNING: Shader"), std::string::npos) << text;
    }
}

// Uses at(), so a missing subshader or pass throws and fails the test instead of reading outside
// the vector.
const Pass& PassOf(RuntimeShader* s, size_t sub, size_t pass) { return *s->GetSubShaders().at(sub)->m_Passes.at(pass); }

// Fields in order: name, text, capabilities, check, diagnostics, console. A null check expects
// that no shader results, as when all subshaders are dropped. The rows are built during static
// initialisation and already call SubProgramText then; this works because kVertexProgram is a
// constant that needs no initialisation at run time.
const ConversionCase kCases[] = {
    {"OnePass",
     "Shader \"T/One\" { Properties { _Color (\"C\", Color) = (1, 0, 0, 1) _Cut (\"Cut\", Range(0, 1)) = 0.25 }\n"
     "SubShader { Tags { \"Queue\" = \"Transparent+1\" \"IgnoreProjector\" = \"True\" }\n"
     "Pass { Name \"base\" Blend SrcAlpha OneMinusSrcAlpha ZWrite Off Cull Off AlphaTest Greater [_Cut] } } }",
     nullptr,
     [](RuntimeShader* s) {
         // A failed ASSERT leaves just this lambda, which guards the indexing below; the outer
         // test then goes on with the diagnostics.
         ASSERT_EQ(s->GetSubShaders().size(), 1u);
         EXPECT_EQ(s->GetActiveSubShaderIndex(), 0);
         // "Transparent+1" is the queue number 3000 with the offset 1 added.
         EXPECT_EQ(s->GetQueue(), 3001);
         EXPECT_TRUE(s->GetIgnoreProjector());
         const SubShader& sub = *s->GetSubShaders()[0];
         // 5 is bits 0 and 2, the numbers under which GetRenderPathSubShader looks up vertex-lit
         // and forward in the next row.
         EXPECT_EQ(sub.m_RenderPaths, 5u) << "an ALWAYS pass alone: vertex-lit and forward";
         const Pass& pass = PassOf(s, 0, 0);
         // Written "base" in the text: pass names are stored in upper case, which matters for
         // UsePass further down.
         EXPECT_EQ(pass.GetName(), "BASE");
         const GfxBlendState blend = pass.GetState().MakeBlendDescription(nullptr);
         // The state holds factor numbers: SrcAlpha is 5 and OneMinusSrcAlpha is 10.
         EXPECT_EQ(blend.srcBlend, 5);
         EXPECT_EQ(blend.dstBlend, 10);
         EXPECT_EQ(blend.alphaTest, 5) << "Greater";
         EXPECT_EQ(pass.GetState().MakeDepthDescription(nullptr).depthWrite, 0);
         EXPECT_EQ(pass.GetState().MakeRasterDescription(nullptr).cullMode, 0);
         const int32_t color = InternShaderPropertyName("_Color");
         // The values of the Properties block end up in a sheet of defaults, and a property
         // declared as Color is also marked as one there.
         const Vector4& defaultColor = s->GetDefaultProperties()->GetVector(color);
         EXPECT_EQ(defaultColor, (Vector4{1, 0, 0, 1}));
         EXPECT_TRUE(s->GetDefaultProperties()->IsColorProperty(color));
         EXPECT_FLOAT_EQ(s->GetDefaultProperties()->GetFloat(InternShaderPropertyName("_Cut")), 0.25f);
         // The alpha reference reads _Cut at draw time.
         EXPECT_EQ(pass.m_DependentProperties.ids.count(InternShaderPropertyName("_Cut")), 1u);
         // A single float of 4 bytes. _Color is declared but no state of the pass reads it, so it
         // adds nothing.
         EXPECT_EQ(pass.m_DependentProperties.totalSize, 4);
     },
     {},
     {}},
    {"SeveralPassesAndLevelsOfDetail",
     "Shader \"T/Several\" {\n"
     "SubShader { LOD 300 Pass { Tags { \"LightMode\" = \"ForwardBase\" } }\n"
     "  Pass { Tags { \"LIGHTMODE\" = \"forwardadd\" } Blend One One ZTest Equal }\n"
     "  Pass { Name \"caster\" Tags { \"LightMode\" = \"ShadowCaster\" } } }\n"
     "SubShader { LOD 100 Pass { Lighting On } } }",
     nullptr,
     [](RuntimeShader* s) {
         ASSERT_EQ(s->GetSubShaders().size(), 2u);
         const SubShader& rich = *s->GetSubShaders()[0];
         ASSERT_EQ(rich.GetPassCount(), 3);
         // The three light modes give the forward path alone; the shadow caster pass adds no path
         // of its own.
         EXPECT_EQ(rich.m_RenderPaths, uint32_t(kRenderPathForward));
         EXPECT_TRUE(rich.m_HasForwardAddPass);
         // The index of the pass within its subshader, so 2 is the third one; -1 stands for no
         // such pass.
         EXPECT_EQ(rich.m_ShadowCasterPass, 2);
         EXPECT_EQ(rich.m_ShadowCollectorPass, -1);
         EXPECT_EQ(PassOf(s, 0, 1).GetState().MakeBlendDescription(nullptr).dstBlend, 1);
         EXPECT_EQ(PassOf(s, 0, 1).GetState().MakeDepthDescription(nullptr).depthFunc, 3) << "Equal";
         // The light mode fills the word from bit 16 up, and the low half is 0 because the pass
         // requires no options. The text writes the tag as "LIGHTMODE" and its value as
         // "forwardadd", so neither depends on case.
         EXPECT_EQ(PassOf(s, 0, 1).GetLightModeWord(), kLightModeForwardAdd << 16);
         EXPECT_EQ(s->GetSubShaders()[1]->m_RenderPaths, uint32_t(kRenderPathVertexLit)) << "Lighting On";
         EXPECT_EQ(s->GetActiveSubShaderIndex(), 0);
         // The active subshader is the first, but it has no vertex-lit pass, so that path is
         // served by the second. The choice is made per render path.
         EXPECT_EQ(s->GetRenderPathSubShader(0), 1);
         EXPECT_EQ(s->GetRenderPathSubShader(2), 0) << "the better subshader comes first";
         // Below LOD 300 the first subshader is out of reach.
         s->m_MaximumLOD = 200;
         // Setting the limit is followed by a new selection. With 200 the LOD 300 subshader drops
         // out and the LOD 100 one remains.
         s->SelectSubShaders();
         EXPECT_EQ(s->GetActiveSubShaderIndex(), 1);
         EXPECT_EQ(s->GetRenderPathSubShader(0), 1);
         // The remaining subshader is vertex-lit only, so nothing serves the forward path.
         EXPECT_EQ(s->GetRenderPathSubShader(2), -1);
     },
     {},
     {}},
    {"KeywordVariants",
     "Shader \"T/Variants\" { SubShader { Pass { Program \"vp\" {\n" + SubProgramText("\"K_A\"") + "\n" +
         SubProgramText("\"K_A\" \"K_B\"") + "\n" + SubProgramText("\"K_C\"", "gles3 ") + "\n" + SubProgramText("\"K_C\"", "d3d9 ") +
         "\n" + SubProgramText("") + "\n} } } }",
     nullptr,
     [](RuntimeShader* s) {
         // The block named "vp" is kept under program number 1.
         Program* program = PassOf(s, 0, 0).GetState().GetProgram(1);
         ASSERT_NE(program, nullptr);
         ASSERT_EQ(program->GetSubProgramCount(), 3u) << "the gles3 and d3d9 blocks are for other devices";
         SubProgram* a = program->GetSubProgram(0);
         SubProgram* ab = program->GetSubProgram(1);
         // The indices count the kept variants in text order. The block without keywords is the
         // fifth in the text, but index 2 once the gles3 and d3d9 blocks are gone.
         SubProgram* none = program->GetSubProgram(2);
         EXPECT_EQ(program->GetKeywordMask(0), Keywords({"K_A"}));
         EXPECT_EQ(program->GetMatchingSubProgram(Keywords({"K_A"})), a);
         EXPECT_EQ(program->GetMatchingSubProgram(Keywords({"K_A", "K_B"})), ab);
         // A variant scores 1 for each keyword it shares with the request and loses 16 for each
         // one the request lacks. For K_B alone, K_A + K_B gets 1 - 16 = -15, K_A gets -16 and the
         // variant without keywords 0, so the last wins.
         EXPECT_EQ(program->GetMatchingSubProgram(Keywords({"K_B"})), none) << "0 beats 1 - 16";
         EXPECT_EQ(program->GetMatchingSubProgram(0), none);
         // Requested keywords that a variant lacks cost nothing: K_D is ignored, and K_A + K_B
         // scores 2 against 1 for K_A and 0 for none.
         EXPECT_EQ(program->GetMatchingSubProgram(Keywords({"K_A", "K_B", "K_D"})), ab);
         // The vertex input a program without Bind lines reads: the position.
         EXPECT_EQ(a->GetChannels().sourceMask, 1u);
     },
     {},
     {}},
    {"FallbackToItself",
     "Shader \"T/Self\" { SubShader { Pass { } } Fallback \"T/Self\" }",
     nullptr,
     [](RuntimeShader* s) {
         // Still one: the shader's own subshaders are not appended a second time. The fallback
         // name is cleared too, with a warning and not an error.
         EXPECT_EQ(s->GetSubShaders().size(), 1u);
         EXPECT_TRUE(s->GetFallbackName().empty());
     },
     {"W 0: can't fallback to the same shader name 'T/Self'"},
     {}},
    {"FallbackNotFound",
     "Shader \"T/Lost\" { SubShader { Pass { } } Fallback \"T/Nowhere\" }",
     nullptr,
     [](RuntimeShader* s) { EXPECT_EQ(s->GetSubShaders().size(), 1u); },
     {},
     {"Shader 'T/Lost': fallback shader 'T/Nowhere' not found\n"}},
    {"UnsupportedBlendOperationDropsTheSubShader",
     "Shader \"T/Min\" { SubShader { Pass { BlendOp Min } } SubShader { Pass { Name \"plain\" } } }",
     [](GraphicsCaps& caps) { caps.hasBlendMinMax = false; },
     [](RuntimeShader* s) {
         // Without min and max blending the first subshader is dropped, and the other moves to
         // index 0; its pass name shows which one survived.
         ASSERT_EQ(s->GetSubShaders().size(), 1u);
         EXPECT_EQ(PassOf(s, 0, 0).GetName(), "PLAIN");
     },
     {},
     {"WARNING: Shader ", "Unsupported: 'T/Min' - Pass '' shader state not supported\n"}},
    {"WithoutFixedFunctionAPassWithoutProgramsIsRemoved",
     "Shader \"T/NoFF\" { SubShader { Pass { Name \"p\" } } Fallback Off }",
     [](GraphicsCaps& caps) { caps.hasFixedFunction = false; },
     nullptr,
     {},
     {"WARNING: Shader ", "Unsupported: 'T/NoFF' - Pass 'P' has no shader programs (Fixed-Function not supported)\n",
      "WARNING: Shader ", "Unsupported: 'T/NoFF' - Pass 'P' removed.\n", "WARNING: Shader ",
      "Unsupported: 'T/NoFF' - All passes removed\n"}},
    {"WithoutFixedFunctionOnlyTheShadowPassStays",
     "Shader \"T/Shadow\" { SubShader { Pass { Name \"a\" }\n"
     "Pass { Name \"s\" Tags { LightMode = shadowcaster } } } }",
     [](GraphicsCaps& caps) { caps.hasFixedFunction = false; },
     [](RuntimeShader* s) {
         // Pass 'A' has no programs and is removed, so the shadow pass moves from index 1 to 0. It
         // has none either, but being a shadow caster it is kept, and with it the shader.
         const SubShader& sub = *s->GetSubShaders().at(0);
         ASSERT_EQ(sub.GetPassCount(), 1);
         EXPECT_EQ(sub.GetPass(0)->GetName(), "S");
         EXPECT_TRUE(sub.m_ShadowPassesOnly);
         EXPECT_EQ(sub.m_UsablePassCount, 0) << "the unsupported shadow pass stays but does not count";
     },
     {},
     {"Unsupported: 'T/Shadow' - Pass 'A' removed.\n"}},
    {"BrokenProgram",
     "Shader \"T/Broken\" {\n#warning look here\nSubShader { Pass { Program \"vp\" { SubProgram \"gles \" "
     "{ \"junk text that is no program\" } } } } }",
     nullptr,
     nullptr,
     {"E -1: Unrecognized program string: junk text  ...",
      "W -1: No subshaders can run on this graphics card"},
     {"WARNING: Shader ", "Unsupported: 'T/Broken' - Pass '' shader state not supported\n"}},
    {"SyntaxError",
     "Shader \"T/Syntax\" {\nSubShader {\nPass { Blend Sideways } } }",
     nullptr,
     nullptr,
     {"E 3: Parse error: syntax error"},
     {}},
    {"UsePassWithoutShaderPart",
     "Shader \"T/Use\" { SubShader { UsePass \"BASE\" } SubShader { Pass { } } }",
     nullptr,
     [](RuntimeShader* s) { EXPECT_EQ(s->GetSubShaders().size(), 1u); },
     {"E -1: UsePass: unable to separate shader/passname part in 'BASE'"},
     {}},
    {"ByteOrderMark",
     "\xEF\xBB\xBFShader \"T/Bom\" { SubShader { Pass { } } }",
     nullptr,
     [](RuntimeShader* s) { EXPECT_EQ(s->GetSubShaders().size(), 1u); },
     {},
     {}},
};

// Names the tests after their rows. Without this function they would be numbered, and inserting a
// row would rename the ones after it.
INSTANTIATE_TEST_SUITE_P(Texts, ShaderConversionTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// For tests that need several conversions or a second shader to refer to, which a row of the table
// cannot express.
class ShaderSharing : public ShaderDeviceFixture
{
};

TEST_F(ShaderSharing, FallbacksAndUsePassShareThePassesOfTheOtherShader)
{
    // Two passes of the same name and one without a name, so that both the named and the unnamed
    // form of UsePass have something to pick.
    std::unique_ptr<RuntimeShader> base = Convert(
        "Shader \"Legacy/Base\" { SubShader { Pass { Name \"base\" Cull Front } Pass { Name \"base\" } Pass { } } }");
    ASSERT_NE(base, nullptr);
    // The lookup holds a plain pointer, so base must stay alive during the conversions below that
    // refer to it.
    m_Lookup.shaders["Legacy/Base"] = base.get();
    Pass* first = base->GetSubShaders()[0]->GetPass(0);
    EXPECT_EQ(first->GetRefCount(), 1);

    // The shader's name contains a slash itself, so the path is split at the last one: shader
    // "Legacy/Base", pass "BASE".
    std::unique_ptr<RuntimeShader> user =
        Convert("Shader \"T/User\" { SubShader { UsePass \"Legacy/Base/BASE\" } Fallback \"Legacy/Base\" }");
    ASSERT_NE(user, nullptr) << ::testing::PrintToString(Diagnostics());
    ASSERT_EQ(user->GetSubShaders().size(), 2u) << "its own, then the fallback's";
    EXPECT_EQ(user->GetSubShaders()[0]->GetPassCount(), 2) << "both passes named BASE";
    // The same object, not an equal one: passes are shared through their reference count.
    EXPECT_EQ(user->GetSubShaders()[0]->GetPass(0), first);
    EXPECT_EQ(user->GetSubShaders()[1]->GetPassCount(), 3);
    EXPECT_EQ(first->GetRefCount(), 3) << "the base, the UsePass and the fallback copy";
    // Destroying the user gives back its two references, 3 - 2 = 1, and leaves the pass to base.
    user.reset();
    EXPECT_EQ(first->GetRefCount(), 1);

    // Pass names are upper case: a lower-case pass part finds nothing and drops the subshader silently.
    std::unique_ptr<RuntimeShader> lower =
        Convert("Shader \"T/Lower\" { SubShader { UsePass \"Legacy/Base/base\" } Fallback Off }");
    // The only subshader is dropped and the fallback is off, so no shader is left, and there is no
    // message that says why.
    EXPECT_EQ(lower, nullptr);
    EXPECT_TRUE(Diagnostics().empty()) << ::testing::PrintToString(Diagnostics());
    // A trailing slash takes the passes without a name.
    std::unique_ptr<RuntimeShader> unnamed = Convert("Shader \"T/Unnamed\" { SubShader { UsePass \"Legacy/Base/\" } }");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetSubShaders()[0]->GetPassCount(), 1);
    // Pass 2 of base is the one declared without a Name.
    EXPECT_EQ(unnamed->GetSubShaders()[0]->GetPass(0), base->GetSubShaders()[0]->GetPass(2));
}

// An overlong shader name gives the same message as a path without a slash, so the text of the
// error does not tell the two apart.
TEST_F(ShaderSharing, AUsePassShaderNameOfMoreThan255CharactersIsASeparationError)
{
    // One character over the limit. The name has no slash of its own, so the path could be split
    // normally; its length alone makes it fail.
    const std::string longName(256, 'L');
    m_Lookup.shaders[longName] = nullptr;
    std::unique_ptr<RuntimeShader> shader =
        Convert("Shader \"T/Long\" { SubShader { UsePass \"" + longName + "/BASE\" } SubShader { Pass { } } }");
    // The second subshader keeps the shader alive, although the error is still reported.
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Diagnostics(), (std::vector<std::string>{"E -1: UsePass: unable to separate shader/passname part in '" +
                                                       longName + "/BASE'"}));
}

TEST_F(ShaderSharing, VariantsOfOneMaskPreferTheOnesTheDeviceAccepts)
{
    // The first variant of K_A is refused by the device (an empty text), the second accepted; both
    // variants of K_B are refused and stay, in text order, which makes the program unsupported.
    const std::string accepted = SubProgramText("\"K_A\"");
    // Three subshaders: one with a refused and an accepted variant of the same mask, one where
    // both variants are refused, and a plain one that can run regardless.
    const std::string text = "Shader \"T/Prefer\" { SubShader { Pass { Program \"vp\" {\n"
                             "SubProgram \"gles \" { Keywords { \"K_A\" } \"\" }\n" +
                             accepted +
                             "\n} } } SubShader { Pass { Program \"vp\" {\n"
                             "SubProgram \"gles \" { Keywords { \"K_B\" } \"\" }\n"
                             "SubProgram \"gles \" { Keywords { \"K_B\" } \"\" }\n"
                             "} } } SubShader { Pass { } } }";
    std::unique_ptr<RuntimeShader> shader = Convert(text);
    ASSERT_NE(shader, nullptr);
    // The first and the third are left.
    ASSERT_EQ(shader->GetSubShaders().size(), 2u) << "the second subshader cannot run";
    Program* program = shader->GetSubShaders()[0]->GetPass(0)->GetState().GetProgram(1);
    ASSERT_NE(program, nullptr);
    // The refused K_A variant gives way to the accepted one of the same mask, although it comes
    // first in the text.
    EXPECT_EQ(program->GetSubProgramCount(), 1u);
    EXPECT_TRUE(program->IsSupported());
    // One entry is expected, although three blocks in the text have an empty program.
    EXPECT_EQ(Diagnostics(), (std::vector<std::string>{"E -1: Empty program string"}));
}

TEST_F(ShaderSharing, WithoutADeviceNothingIsConvertedAndShadersOutliveTheirDevice)
{
    std::unique_ptr<RuntimeShader> shader = Convert("Shader \"T/Kept\" { SubShader { Pass { Program \"vp\" { " +
                                                    SubProgramText("") + " } } } }");
    ASSERT_NE(shader, nullptr);
    // Both device pointers are cleared, since the conversion must find no device at all. The
    // shader converted above is still alive at this point and is destroyed after them.
    SetRealGfxDevice(nullptr);
    SetGfxDevice(nullptr);
    EXPECT_EQ(Convert("Shader \"T/None\" { SubShader { Pass { } } }"), nullptr);
    ASSERT_NE(m_Parsed, nullptr) << "the parse itself needs no device";
    EXPECT_EQ(Diagnostics(), (std::vector<std::string>{"E -1: No graphics device to convert the shader for"}));
    shader.reset(); // its programs are freed without the device (checked under the address sanitizer)
}

TEST_F(ShaderSharing, TagValuesAreInternedWithoutRegardToCase)
{
    // Announced before the conversion, because the unknown queue name "Foo" logs this error while
    // the text is converted.
    ExpectLoggedError("Undefined Queue");
    EXPECT_EQ(GetShaderTagID("ForceNoShadowCasting-Test"), GetShaderTagID("FORCENOSHADOWCASTING-TEST"));
    std::unique_ptr<RuntimeShader> shader =
        Convert("Shader \"T/Tags\" { SubShader { Tags { \"ForceNoShadowCasting\" = \"TRUE\" \"Queue\" = \"Foo\" } Pass { } }\n"
                "SubShader { Tags { \"ForceNoShadowCasting\" = \"yes\" } Pass { Tags { \"RequireOptions\" = \"softvegetation\" } } } }");
    ASSERT_NE(shader, nullptr) << ::testing::PrintToString(Diagnostics());
    // "TRUE" switches shadow casting off whatever its case, while "yes" in the second subshader is
    // not taken as true and leaves it on.
    EXPECT_FALSE(shader->GetSubShaders()[0]->m_CastsShadows);
    EXPECT_TRUE(shader->GetSubShaders()[1]->m_CastsShadows);
    EXPECT_EQ(shader->GetSubShaders()[0]->m_Queue, -1) << "Foo is no queue";
    // The subshader keeps -1 for "no queue given", and the shader then reports the default of
    // 2000.
    EXPECT_EQ(shader->GetQueue(), 2000);
    // The low bit of the word holds the soft vegetation option, apart from the light mode, which
    // starts at bit 16.
    EXPECT_EQ(shader->GetSubShaders()[1]->GetPass(0)->GetLightModeWord() & 1, 1);
}
} // namespace
