// Shader texts and the parsed model each gives; malformed texts and their exact errors.
#include "Runtime/Velquin/ParsedShader.h"
#include "Runtime/Velquin/VelquinParse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Velquin;

namespace
{
// Feeds shader source strings through ParseShader and compares the resulting tree, or the
// collected diagnostics, with literal expectations. Every parse works on a fresh Parsed, whose
// name table serves both the parser and the lookups the assertions make afterwards, so IDs can be
// compared without fixing their numbers. The parameterised suites pair a text with a check
// function, two combiner words or an error list; plain tests cover the rest. A null shader marks a
// failed parse and is tested before the tree is walked, but errors can also be recorded beside a
// usable tree.
constexpr int kOpenGL = 0;

// Holds what one parse needs and yields. It must stay alive while its tree is inspected, since the
// expected IDs come from the same name table that the parser used through names.Services().
struct Parsed
{
    LocalNameTable names;
    ParseDiagnostics errors;
    std::unique_ptr<ParserShader> shader;

    // Call it after the parse with the name spelt as in the shader text: the assertions then
    // compare two IDs from one table instead of relying on the order in which IDs are handed out.
    int32_t Prop(const char* name) { return names.PropertyID(name); }
    int Tag(const char* text) { return names.TagID(text); }
    // Indexes an ordinary pass. The passes vector also holds UsePass and GrabPass entries, and the
    // static_cast does not check the kind, so the caller must know that this position is a plain
    // Pass. A bad index throws from at(), but a null shader is dereferenced, so assert on it
    // first.
    ParserPass& PassAt(size_t subShader, size_t pass)
    {
        return static_cast<ParserPass&>(*shader->subShaders.at(subShader)->passes.at(pass));
    }
};

// Passes an explicit length and leaves the result in p: the tree, or null after a failed parse,
// with the diagnostics in p.errors. Use a new Parsed per text, otherwise errors and names from an
// earlier one would mix in.
void Parse(Parsed& p, const std::string& text, int renderer = kOpenGL)
{
    p.shader = ParseShader(text.data(), text.size(), renderer, p.errors, p.names.Services());
}

// Wraps pass contents into a one-pass shader.
std::string OnePass(const std::string& passBody) { return "Shader \"S\" { SubShader { Pass { " + passBody + " } } }"; }

// Checks both halves of a render-state value: a literal has property -1, while a value written as
// [_Name] carries that name's ID and a value of 0. Floats are compared exactly, so expectations
// need the Float32 literal, such as 0.7f. A failure is reported at the lines here, so the test's
// case name is what tells which text was involved.
void ExpectValue(const ParserValue& v, float value, int32_t property)
{
    EXPECT_EQ(v.value, value);
    EXPECT_EQ(v.property, property);
}

// One row of the model suites. The name becomes part of the test's name, so it must be unique
// within its instantiation and made of letters and digits. The check runs only on a non-null
// shader and may dereference it freely.
struct ModelCase
{
    const char* name;
    std::string text;
    std::function<void(Parsed&)> check;
};

class VelquinParserModel : public ::testing::TestWithParam<ModelCase>
{
};

// Runs for the rows of the Structure, RenderState and Properties tables below; a new row needs no
// new test body.
TEST_P(VelquinParserModel, GivesTheParsedModel)
{
    Parsed p;
    Parse(p, GetParam().text);
    // Stops before the check, which would dereference null. The streamed message is evaluated only
    // on failure, and it allows for a failed parse that recorded no error.
    ASSERT_NE(p.shader, nullptr) << (p.errors.GetErrors().empty() ? "" : p.errors.GetErrors()[0].message);
    GetParam().check(p);
}

// Gives rows readable names, as in Structure/VelquinParserModel.GivesTheParsedModel/EmptyShader,
// instead of running numbers.
std::string CaseName(const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; }

// Covers the tree around the render state: nesting, tags, LOD, pass kinds and the shader-level
// statements.
INSTANTIATE_TEST_SUITE_P(
    Structure, VelquinParserModel,
    ::testing::Values(
        ModelCase{"EmptyShader", "Shader \"Empty\" { }",
                  [](Parsed& p)
                  {
                      EXPECT_EQ(p.shader->name, "Empty");
                      EXPECT_TRUE(p.shader->properties.empty());
                      EXPECT_TRUE(p.shader->subShaders.empty());
                  }},
        ModelCase{"DefaultPassState", OnePass(""),
                  [](Parsed& p)
                  {
                      // Pins the state of a pass that sets nothing. Later cases rely on these
                      // defaults to show what a statement changed or left alone, so a changed
                      // default affects more than this row.
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.zTest, 4, -1);
                      ExpectValue(s.zWrite, 1, -1);
                      ExpectValue(s.cull, 2, -1);
                      ExpectValue(s.blendSource, 1, -1);
                      ExpectValue(s.blendDestination, 0, -1);
                      ExpectValue(s.colorMask, 15, -1);
                      ExpectValue(s.stencil[2].comparison, 8, -1);
                      ExpectValue(s.stencilReadMask, 255, -1);
                      // Fog values are not plain constants by default: they point at built-in
                      // properties, with 0 as the stored literal. The fog cases below show which
                      // statements replace that link.
                      ExpectValue(s.fogStart, 0, p.Prop("vorna_FogStart"));
                      ExpectValue(s.fogDensity, 0, p.Prop("vorna_FogDensity"));
                      EXPECT_EQ(s.fogColor.vectorProperty, p.Prop("vorna_FogColor"));
                      // -1 means that no mode was given, which differs from the 0 that an explicit
                      // Mode Off stores.
                      EXPECT_EQ(s.fogMode, -1);
                      EXPECT_EQ(s.gpuProgramID, -1);
                      ExpectValue(s.constantColor.w, 1, -1);
                      EXPECT_EQ(s.channels.targetMask, 0u);
                  }},
        ModelCase{"CategoryStateReachesItsPasses",
                  "Shader \"S\" { Category { ZWrite Off SubShader { Pass { } } } SubShader { Pass { } } }",
                  [](Parsed& p)
                  {
                      // ZWrite Off stands in the Category, outside the SubShader, yet reaches its
                      // pass as 0. The sibling SubShader after the Category's closing brace is
                      // back at the default 1, so the inherited state ends with its block.
                      ExpectValue(p.PassAt(0, 0).state.zWrite, 0, -1);
                      ExpectValue(p.PassAt(1, 0).state.zWrite, 1, -1);
                  }},
        ModelCase{"SubShaderTagsAndLodBetweenPasses",
                  "Shader \"S\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } LOD 200 Pass { } } }",
                  [](Parsed& p)
                  {
                      const ParserSubShader& ss = *p.shader->subShaders[0];
                      EXPECT_EQ(ss.lod, 200);
                      EXPECT_EQ(ss.tags.at(p.Tag("Queue")), p.Tag("Transparent"));
                      // State applies in text order: LOD 200 stands between the passes, so the
                      // first keeps 0 and the second gets 200, while the sub-shader itself records
                      // 200. The Tags block precedes both passes.
                      EXPECT_EQ(p.PassAt(0, 0).state.lod, 0);
                      EXPECT_EQ(p.PassAt(0, 1).state.lod, 200);
                      EXPECT_EQ(p.PassAt(0, 1).state.tags.at(p.Tag("Queue")), p.Tag("Transparent"));
                  }},
        ModelCase{
            "PassTagsKeepTheSubShaderValue",
            "Shader \"S\" { SubShader { Tags { Queue = Transparent } Pass { Tags { Queue = Geometry A = B } } } }",
            [](Parsed& p)
            {
                const TagMap& tags = p.PassAt(0, 0).state.tags;
                // When a pass repeats a key of its sub-shader, the outer value wins: Queue stays
                // Transparent and Geometry is dropped. The new key A is still added. Within a
                // single Tags block the rule is the reverse, as the next case shows.
                EXPECT_EQ(tags.at(p.Tag("Queue")), p.Tag("Transparent"));
                EXPECT_EQ(tags.at(p.Tag("A")), p.Tag("B"));
            }},
        ModelCase{"RepeatedTagTakesTheLaterValue", OnePass("Tags { K = First K = Second }"),
                  [](Parsed& p) { EXPECT_EQ(p.PassAt(0, 0).state.tags.at(p.Tag("K")), p.Tag("Second")); }},
        ModelCase{"PassNamesAndUsePass",
                  "Shader \"S\" { SubShader { Pass { Name \"forwardBase\" } UsePass \"Other/forwardBase\" "
                  "GrabPass { \"_Copy\" Name \"copy1\" Tags { A = B } } } }",
                  [](Parsed& p)
                  {
                      const ParserSubShader& ss = *p.shader->subShaders[0];
                      ASSERT_EQ(ss.passes.size(), 3u);
                      // A pass or GrabPass name is stored in upper case, whereas a UsePass
                      // reference keeps its spelling, here "Other/forwardBase".
                      EXPECT_EQ(p.PassAt(0, 0).state.name, "FORWARDBASE");
                      // The kind is asserted before the cast below, because the static_cast would
                      // accept an entry of another kind without complaint. The same holds for the
                      // GrabPass.
                      ASSERT_EQ(ss.passes[1]->passKind, kParserPassUse);
                      EXPECT_EQ(static_cast<ParserUsePass&>(*ss.passes[1]).name, "Other/forwardBase");
                      ASSERT_EQ(ss.passes[2]->passKind, kParserPassGrab);
                      auto& grab = static_cast<ParserGrabPass&>(*ss.passes[2]);
                      EXPECT_EQ(grab.textureName, "_Copy");
                      EXPECT_EQ(grab.name, "COPY1");
                      EXPECT_EQ(grab.tags.at(p.Tag("A")), p.Tag("B"));
                  }},
        ModelCase{"FallbacksDependenciesEditor",
                  "Shader \"S\" { Fallback \"Diffuse\", 1 Dependency \"Base\" = \"Other\" CustomEditor \"Ed\" }",
                  [](Parsed& p)
                  {
                      // The number after the comma in the Fallback statement is accepted by the
                      // grammar and does not become part of the name.
                      EXPECT_EQ(p.shader->fallbackName, "Diffuse");
                      EXPECT_FALSE(p.shader->fallbackOff);
                      ASSERT_EQ(p.shader->dependencies.size(), 1u);
                      EXPECT_EQ(p.shader->dependencies[0].first, "Base");
                      EXPECT_EQ(p.shader->dependencies[0].second, "Other");
                      EXPECT_EQ(p.shader->customEditorName, "Ed");
                  }},
        ModelCase{"FallbackOff", "Shader \"S\" { Fallback Off }",
                  [](Parsed& p)
                  {
                      // Off is recorded in the flag, with the name left empty, so a reader of the
                      // model has to look at fallbackOff and not just at the name.
                      EXPECT_TRUE(p.shader->fallbackOff);
                      EXPECT_EQ(p.shader->fallbackName, "");
                  }}),
    CaseName);

// Covers the statements of a pass. The expected numbers are the parser's codes for the keywords,
// so a renumbered code shows up here.
INSTANTIATE_TEST_SUITE_P(
    RenderState, VelquinParserModel,
    ::testing::Values(
        ModelCase{"BlendTwoFactors", OnePass("Blend SrcAlpha OneMinusSrcAlpha"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.blendSource, 5, -1);
                      ExpectValue(s.blendDestination, 10, -1);
                      // With no factors after a comma, the colour pair is copied to the alpha
                      // pair: 5 and 10 appear in both.
                      ExpectValue(s.alphaBlendSource, 5, -1);
                      ExpectValue(s.alphaBlendDestination, 10, -1);
                  }},
        ModelCase{"BlendFourFactorsThenOpAndOff", OnePass("Blend One One, Zero [_Dst] BlendOp RevSub, Max"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.blendSource, 1, -1);
                      ExpectValue(s.blendDestination, 1, -1);
                      // The factors after the comma go to alpha alone, and literal and property
                      // may be mixed in one pair: Zero gives 0 with -1, [_Dst] gives 0 with its
                      // ID. BlendOp splits at its comma in the same way, into 2 and 4.
                      ExpectValue(s.alphaBlendSource, 0, -1);
                      ExpectValue(s.alphaBlendDestination, 0, p.Prop("_Dst"));
                      ExpectValue(s.blendOperation, 2, -1);
                      ExpectValue(s.alphaBlendOperation, 4, -1);
                  }},
        ModelCase{"BlendOff", OnePass("Blend SrcAlpha One Blend Off"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      // Blend Off undoes the earlier Blend SrcAlpha One and returns both pairs to
                      // the defaults 1 and 0, instead of leaving the old factors in place.
                      ExpectValue(s.blendSource, 1, -1);
                      ExpectValue(s.blendDestination, 0, -1);
                      ExpectValue(s.alphaBlendSource, 1, -1);
                      ExpectValue(s.alphaBlendDestination, 0, -1);
                  }},
        ModelCase{"AlphaTestOnThenGreaterThenOff", OnePass("AlphaTest On [_Cutoff]"),
                  [](Parsed& p)
                  {
                      ExpectValue(p.PassAt(0, 0).state.alphaTestFunction, 4, -1);
                      ExpectValue(p.PassAt(0, 0).state.alphaTestReference, 0, p.Prop("_Cutoff"));
                  }},
        ModelCase{"AlphaTestOffKeepsTheReference", OnePass("AlphaTest Greater [_Limit] AlphaTest Off"),
                  [](Parsed& p)
                  {
                      ExpectValue(p.PassAt(0, 0).state.alphaTestFunction, 0, -1);
                      // Off rewrites the function to 0 but leaves the reference of the preceding
                      // AlphaTest statement, so _Limit is still linked.
                      ExpectValue(p.PassAt(0, 0).state.alphaTestReference, 0, p.Prop("_Limit"));
                  }},
        ModelCase{"ZCullMaskOffsetLod",
                  OnePass("ZTest Greater ZWrite [_ZW] Cull Front ColorMask RGB Offset -1, 2.5 GpuProgramID 7.9 "
                          "Lighting On SeparateSpecular True AlphaToMask On ColorMaterial AmbientAndDiffuse"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.zTest, 5, -1);
                      ExpectValue(s.zWrite, 0, p.Prop("_ZW"));
                      ExpectValue(s.cull, 1, -1);
                      // RGB gives 14, which is the default 15 without bit 0.
                      ExpectValue(s.colorMask, 14, -1);
                      ExpectValue(s.offsetFactor, -1, -1);
                      ExpectValue(s.offsetUnits, 2.5f, -1);
                      // The ID is an integer taken from a number token, and the fraction is cut
                      // off, not rounded: 7.9 becomes 7.
                      EXPECT_EQ(s.gpuProgramID, 7);
                      EXPECT_TRUE(s.lighting);
                      EXPECT_TRUE(s.separateSpecular);
                      ExpectValue(s.alphaToMask, 1, -1);
                      EXPECT_EQ(s.colorMaterialMode, 2);
                  }},
        ModelCase{"ZTestOffCullOffColorMaskOff", OnePass("ZTest Off Cull Off ColorMask Off"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.zTest, 0, -1);
                      ExpectValue(s.cull, 0, -1);
                      ExpectValue(s.colorMask, 0, -1);
                  }},
        ModelCase{"ConstantColours", OnePass("Color (1, 0.5, 0)"),
                  [](Parsed& p)
                  {
                      const ParserColor& c = p.PassAt(0, 0).state.constantColor;
                      ExpectValue(c.x, 1, -1);
                      ExpectValue(c.y, 0.5f, -1);
                      ExpectValue(c.z, 0, -1);
                      // A colour with three components gets 1 as its fourth.
                      ExpectValue(c.w, 1, -1);
                      EXPECT_EQ(c.vectorProperty, -1);
                  }},
        ModelCase{"ColourFromAProperty", OnePass("Color [_Shade]"),
                  [](Parsed& p)
                  {
                      const ParserColor& c = p.PassAt(0, 0).state.constantColor;
                      // A colour taken from a property is linked as a whole through
                      // vectorProperty. Its literal w is then 0, not the 1 that the default colour
                      // or a three-component literal has.
                      EXPECT_EQ(c.vectorProperty, p.Prop("_Shade"));
                      ExpectValue(c.w, 0, -1);
                  }},
        ModelCase{"MaterialBlockSetsOnlyItsFields",
                  OnePass("Material { Diffuse (1,0,0,1) Ambient [_A] Shininess 0.7 } ZWrite Off"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.diffuse.x, 1, -1);
                      EXPECT_EQ(s.ambient.vectorProperty, p.Prop("_A"));
                      ExpectValue(s.shininess, 0.7f, -1);
                      // ZWrite follows the Material block's closing brace, so this shows that the
                      // statement after the block is read as pass state again.
                      ExpectValue(s.zWrite, 0, -1);
                  }},
        ModelCase{"FogBlock", OnePass("Fog { Mode Off } Fog { Range 1, [_End] Density 0.5 Color (0,1,0,1) }"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      // Two Fog blocks add up: the second has no Mode, so the 0 from the first
                      // block's Mode Off survives.
                      EXPECT_EQ(s.fogMode, 0);
                      ExpectValue(s.fogStart, 1, -1);
                      ExpectValue(s.fogEnd, 0, p.Prop("_End"));
                      ExpectValue(s.fogDensity, 0.5f, -1);
                      ExpectValue(s.fogColor.y, 1, -1);
                      // A literal colour must also cut the default link to vorna_FogColor; if the
                      // ID stayed, the model would hold both a literal and a property.
                      EXPECT_EQ(s.fogColor.vectorProperty, -1);
                  }},
        ModelCase{"FogModeOffKeepsTheDefaultProperties", OnePass("Fog { Mode Off }"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      // Mode Off touches the mode alone: the range keeps its default properties,
                      // unlike in the previous case, where Range replaces both ends.
                      ExpectValue(s.fogStart, 0, p.Prop("vorna_FogStart"));
                      ExpectValue(s.fogEnd, 0, p.Prop("vorna_FogEnd"));
                  }},
        ModelCase{"StencilBlock",
                  OnePass("Stencil { Ref 2 ReadMask [_RM] WriteMask 7 Comp Equal Pass Replace Fail Zero "
                          "ZFail IncrWrap CompBack Less PassFront Invert ZFailBack DecrSat }"),
                  [](Parsed& p)
                  {
                      const ParserShaderState& s = p.PassAt(0, 0).state;
                      ExpectValue(s.stencilReference, 2, -1);
                      // A property replaces the default literal too: 255 becomes 0 once [_RM] is
                      // linked.
                      ExpectValue(s.stencilReadMask, 0, p.Prop("_RM"));
                      ExpectValue(s.stencilWriteMask, 7, -1);
                      // Unsuffixed keywords write stencil[0], those ending in Front write
                      // stencil[1] and those ending in Back write stencil[2].
                      ExpectValue(s.stencil[0].comparison, 3, -1);
                      ExpectValue(s.stencil[0].pass, 2, -1);
                      ExpectValue(s.stencil[0].fail, 1, -1);
                      ExpectValue(s.stencil[0].zFail, 6, -1);
                      ExpectValue(s.stencil[2].comparison, 2, -1);
                      ExpectValue(s.stencil[1].pass, 5, -1);
                      ExpectValue(s.stencil[2].zFail, 4, -1);
                      // The plain Comp Equal is not copied to the other entries: stencil[1] had no
                      // CompFront and keeps the default 8.
                      ExpectValue(s.stencil[1].comparison, 8, -1);
                  }},
        ModelCase{"BindChannels",
                  OnePass("BindChannels { Bind \"vertex\", vertex Bind \"tangent\", texcoord2 "
                          "Bind \"Normal\", attr3 }"),
                  [](Parsed& p)
                  {
                      const ParserChannelBindings& b = p.PassAt(0, 0).state.channels;
                      // targets is indexed by the target and holds the source: "vertex" (0) goes
                      // to target 1, "tangent" (5) to texcoord2 at 7, and "Normal" (1) to attr3 at
                      // 16.
                      EXPECT_EQ(b.targets[1], 0);
                      EXPECT_EQ(b.targets[7], 5);
                      EXPECT_EQ(b.targets[16], 1);
                      // Each mask has one bit per bound index. Targets 1, 7 and 16 give 0x10082,
                      // and sources 0, 5 and 1 give 0x23.
                      EXPECT_EQ(b.targetMask, (1u << 1) | (1u << 7) | (1u << 16));
                      EXPECT_EQ(b.sourceMask, (1u << 0) | (1u << 5) | (1u << 1));
                      EXPECT_TRUE(p.errors.GetErrors().empty());
                  }}),
    CaseName);

// Covers the Properties block. The text is one string without line breaks, so the order of the
// declarations decides the indexes used in the checks.
INSTANTIATE_TEST_SUITE_P(
    Properties, VelquinParserModel,
    ::testing::Values(
        ModelCase{"AllKinds",
                  "Shader \"S\" { Properties { _C (\"Tint\", Color) = (1, 1, 1) _V (\"V\", Float) = (1,2,3,4) "
                  "_F (\"F\", Int) = 2 _R (\"R\", Range(0, 2)) = 0.5 _W (\"W\", Vector) = (0,0,0,0) "
                  "_T (\"T\", 2D) = \"white\" { TexGen SphereMap Matrix [_M] } _Q (\"Q\", Cube) = \"\" {} "
                  "_X (\"X\", Color) = (0,0,0,0) } }",
                  [](Parsed& p)
                  {
                      const auto& ps = p.shader->properties;
                      ASSERT_EQ(ps.size(), 8u);
                      EXPECT_EQ(ps[0].name, "_C");
                      EXPECT_EQ(ps[0].description, "Tint");
                      EXPECT_EQ(ps[0].kind, kParserPropertyColor);
                      // The default is written with three components and the fourth is filled with
                      // 1.
                      EXPECT_EQ(ps[0].defaultValue, (std::array<float, 4>{1, 1, 1, 1}));
                      // _V is declared Float, but its default is a vector, and the shape of the
                      // default decides the kind. _F, declared Int with a plain number, becomes a
                      // Float property.
                      EXPECT_EQ(ps[1].kind, kParserPropertyVector);
                      EXPECT_EQ(ps[1].defaultValue, (std::array<float, 4>{1, 2, 3, 4}));
                      EXPECT_EQ(ps[2].kind, kParserPropertyFloat);
                      EXPECT_EQ(ps[2].defaultValue[0], 2);
                      EXPECT_EQ(ps[3].kind, kParserPropertyRange);
                      // A range packs its default and both limits into one array: 0.5 is the
                      // value, 0 the lower and 2 the upper limit, and the last element stays 0.
                      EXPECT_EQ(ps[3].defaultValue, (std::array<float, 4>{0.5f, 0, 2, 0}));
                      EXPECT_EQ(ps[4].kind, kParserPropertyVector);
                      EXPECT_EQ(ps[5].kind, kParserPropertyTexture);
                      EXPECT_EQ(ps[5].textureDefault.dimension, 2);
                      EXPECT_EQ(ps[5].textureDefault.texGenMode, 1);
                      EXPECT_EQ(ps[5].textureDefault.matrixName, "_M");
                      EXPECT_EQ(ps[5].textureDefault.defaultTextureName, "white");
                      EXPECT_EQ(ps[6].textureDefault.dimension, 4);
                      // This colour follows a texture that has an option block, even if an empty
                      // one. Without the {} a Color declaration after a texture is a syntax error,
                      // as a malformed case below shows.
                      EXPECT_EQ(ps[7].kind, kParserPropertyColor);
                  }},
        ModelCase{"Attributes",
                  "Shader \"S\" { Properties { [HIDEININSPECTOR] [MyDrawer] _F (\"F\", Float) = 1 "
                  "[PerRendererData] [Toggle(A1)] _G (\"G\", Float) = 0 } }",
                  [](Parsed& p)
                  {
                      const auto& ps = p.shader->properties;
                      ASSERT_EQ(ps.size(), 2u);
                      // Recognised attributes become flag bits and leave the list, whatever their
                      // letter case: HIDEININSPECTOR sets 1 and PerRendererData sets 2. Other
                      // attributes are kept as text, with their argument, as in Toggle(A1).
                      EXPECT_EQ(ps[0].flags, 1);
                      EXPECT_EQ(ps[0].attributes, (std::vector<std::string>{"MyDrawer"}));
                      EXPECT_EQ(ps[1].flags, 2);
                      EXPECT_EQ(ps[1].attributes, (std::vector<std::string>{"Toggle(A1)"}));
                  }},
        ModelCase{"OptionsDimensionLosesToTheDeclaration",
                  "Shader \"S\" { Properties { _T (\"T\", 3D) = \"black\" { Cube LightmapMode } } }",
                  [](Parsed& p)
                  {
                      // The option Cube would mean dimension 4, but the declared 3D stands, so 3
                      // is kept.
                      EXPECT_EQ(p.shader->properties.at(0).textureDefault.dimension, 3);
                      EXPECT_EQ(p.shader->properties.at(0).textureDefault.texGenMode, 0);
                  }},
        ModelCase{"TextureWithoutOptionsThenFloat",
                  "Shader \"S\" { Properties { _T (\"T\", 2D) = \"white\" _F (\"F\", Float) = 1 } "
                  "SubShader { Pass { } } }",
                  [](Parsed& p)
                  {
                      // After a texture without an option block, a Float property still parses.
                      // Compare the malformed case in which a Color property follows such a
                      // texture.
                      EXPECT_EQ(p.shader->properties.size(), 2u);
                      EXPECT_EQ(p.shader->properties[0].textureDefault.dimension, 2);
                  }}),
    CaseName);
} // namespace

namespace
{
// One row of the combiner table: the text that follows SetTexture [_MainTex], and the two packed
// words it must give. The text may be empty, which stands for a stage with no block.
struct CombinerCase
{
    const char* stage;
    uint32_t colour;
    uint32_t alpha;
};

class VelquinParserCombiners : public ::testing::TestWithParam<CombinerCase>
{
};

// The rows have no names, so the stage text is streamed into the messages to identify a failing
// row.
TEST_P(VelquinParserCombiners, GiveTheCombinerWords)
{
    Parsed p;
    Parse(p, OnePass(std::string("SetTexture [_MainTex] ") + GetParam().stage));
    ASSERT_NE(p.shader, nullptr) << GetParam().stage;
    const ParserTextureStage& stage = p.PassAt(0, 0).textureStages.at(0);
    EXPECT_EQ(stage.textureProperty, p.Prop("_MainTex"));
    EXPECT_EQ(stage.colorCombiner, GetParam().colour) << GetParam().stage;
    EXPECT_EQ(stage.alphaCombiner, GetParam().alpha) << GetParam().stage;
}

// An expression without a comma fills both words alike; after a comma, alpha has its own
// expression and encoding, so "texture, texture" gives 0x01010000 and 0x01050004. Those are also
// the words of a stage with an empty block or none. The top byte follows the scale suffix: texture
// * primary gives 0x01010103, with DOUBLE 0x02010103, and quad puts 04 there. Keywords match in
// upper or lower case.
INSTANTIATE_TEST_SUITE_P(
    Stages, VelquinParserCombiners,
    ::testing::Values(CombinerCase{"", 0x01010000u, 0x01050004u}, CombinerCase{"{ }", 0x01010000u, 0x01050004u},
                      CombinerCase{"{ combine texture * primary }", 0x01010103u, 0x01010103u},
                      CombinerCase{"{ combine texture * primary DOUBLE }", 0x02010103u, 0x02010103u},
                      CombinerCase{"{ combine previous lerp(texture) constant }", 0x01008102u, 0x01008102u},
                      CombinerCase{"{ combine texture * constant + previous }", 0x0101A200u, 0x0101A200u},
                      CombinerCase{"{ combine texture * constant +- previous quad }", 0x0401C200u, 0x0401C200u},
                      CombinerCase{"{ combine texture * one - constant - primary }", 0x0101EA03u, 0x0101EA03u},
                      CombinerCase{"{ combine one - texture }", 0x01090000u, 0x01090000u},
                      CombinerCase{"{ combine texture, texture }", 0x01010000u, 0x01050004u},
                      CombinerCase{"{ combine texture + previous, texture +- previous }", 0x01010200u, 0x01050304u},
                      CombinerCase{"{ combine texture - previous }", 0x01010400u, 0x01010400u},
                      CombinerCase{"{ combine texture dot3 primary }", 0x01010603u, 0x01010603u},
                      CombinerCase{"{ combine texture dot3rgba primary alpha }", 0x01010707u, 0x01010707u}));

// Checks the stage settings other than the combiner, and that stages keep their text order. The
// second stage spells constantColor with a small c, which must be accepted as well.
TEST(VelquinParserStages, MatrixAndConstantColourAndOrder)
{
    Parsed p;
    Parse(p, OnePass("SetTexture [_A] { Matrix [_Mat] ConstantColor (1, 0, 0, 0.5) } SetTexture [_B] { "
                     "constantColor [_K] }"));
    ASSERT_NE(p.shader, nullptr);
    const auto& stages = p.PassAt(0, 0).textureStages;
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].matrixProperty, p.Prop("_Mat"));
    EXPECT_TRUE(stages[0].hasConstantColor);
    ExpectValue(stages[0].constantColor.w, 0.5f, -1);
    EXPECT_EQ(stages[1].textureProperty, p.Prop("_B"));
    EXPECT_EQ(stages[1].constantColor.vectorProperty, p.Prop("_K"));
    // A stage without a Matrix statement has -1, and nothing is carried over from the stage
    // before, which did set one.
    EXPECT_EQ(stages[1].matrixProperty, -1);
}

// Two sub-programs are written and one survives: renderer 0 keeps "opengl " and drops "gles ". The
// names carry a trailing space here, while another test below uses "opengl" without one.
TEST(VelquinParserPrograms, KeepsOnlyTheDevicesSubProgram)
{
    Parsed p;
    Parse(p,
          OnePass("Program \"vp\" { SubProgram \"gles \" { \"gles text\" } SubProgram \"opengl \" { "
                  "Keywords { \"A\" \"B\" } \"gl text\" } }"),
          kOpenGL);
    ASSERT_NE(p.shader, nullptr);
    ParserPass& pass = p.PassAt(0, 0);
    // The program slots are a fixed array indexed by type, and a type that the pass does not
    // declare stays null. Check the slot before following it.
    ASSERT_NE(pass.programs[kParserProgramVertex], nullptr);
    EXPECT_EQ(pass.programs[kParserProgramFragment], nullptr);
    const auto& subs = pass.programs[kParserProgramVertex]->subPrograms;
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]->programText, "gl text");
    // The two keywords take indexes 0 and 1 in this parse's fresh table, so the mask is 1 + 2 = 3.
    EXPECT_EQ(subs[0]->keywordMask, 0x3u);
}

// With renderer 4 no sub-program is filtered out, so both the "gles " one and the one without a
// name remain.
TEST(VelquinParserPrograms, UnknownRendererKeepsEverySubProgram)
{
    Parsed p;
    Parse(p, OnePass("Program \"fp\" { SubProgram \"gles \" { } SubProgram { } }"), 4);
    ASSERT_NE(p.shader, nullptr);
    EXPECT_EQ(p.PassAt(0, 0).programs[kParserProgramFragment]->subPrograms.size(), 2u);
}

// Packs the statements of a sub-program into one text. Their order matters: Bind has to come
// before SetTexture, since the grammar rejects it afterwards, and parameters written after
// ConstBuffer belong to that buffer.
TEST(VelquinParserPrograms, ParametersBuffersAndBindings)
{
    Parsed p;
    Parse(p, OnePass("Program \"vp\" { SubProgram \"opengl\" { \"t1\" \"t2\" Bind \"vertex\" Vertex "
                     "Bind \"what\" ATTR2 Vector 0 [_A] Float 1 [_B] INT 2 [_Count] VectorInt 3 [_I] 2 "
                     "ScalarHalf 4 [_H] Matrix 5 [_M] Matrix 6 [_M3] 3 MatrixHalf 7 [_MH] "
                     "ConstBuffer \"CB\" 64 Vector 0 [_InCB] 3 Matrix 16 [_MInCB] BindCB \"CB\" 2 "
                     "SetBuffer 1 [_Buf] SetTexture 0 [_T0] 2D 3 SetTexture [_MainTex] 2D } }"));
    // at(0) runs only if the assertion fails; it then throws if the failed parse left no error.
    ASSERT_NE(p.shader, nullptr) << p.errors.GetErrors().at(0).message;
    const ParserSubProgram& sp = *p.PassAt(0, 0).programs[kParserProgramVertex]->subPrograms.at(0);
    // Of two program texts in a row, the later one is kept.
    EXPECT_EQ(sp.programText, "t2");
    EXPECT_EQ(sp.channels.targets[1], 0);
    EXPECT_EQ(sp.channels.targets[15], -1); // unknown source name, not validated
    EXPECT_EQ(sp.channels.targetMask, (1u << 1) | (1u << 15));
    // The unknown source is -1, and its mask bit ends up as bit 31, so the mask is 0x80000001. In
    // a pass's BindChannels block, by contrast, an unknown source is reported as an error.
    EXPECT_EQ(sp.channels.sourceMask, 1u | (1u << 31));
    // Vector, Float, INT, VectorInt and ScalarHalf share one list in text order. The fifth entry
    // is ScalarHalf; the Vector inside "CB" is not counted here.
    ASSERT_EQ(sp.vectorParams.size(), 5u);
    EXPECT_EQ(sp.vectorParams[0].dimension, 4);
    EXPECT_EQ(sp.vectorParams[1].dimension, 1);
    EXPECT_EQ(sp.vectorParams[2].name, "_Count");
    EXPECT_EQ(sp.vectorParams[2].dataType, 0);
    EXPECT_EQ(sp.vectorParams[2].dimension, 1);
    EXPECT_EQ(sp.vectorParams[3].dataType, 1);
    // The trailing number sets the component count: VectorInt 3 [_I] 2 has index 3 and dimension
    // 2. Without it, Vector has 4.
    EXPECT_EQ(sp.vectorParams[3].dimension, 2);
    EXPECT_EQ(sp.vectorParams[4].dataType, 3);
    ASSERT_EQ(sp.matrixParams.size(), 3u);
    // For matrices the optional trailing number is the row count, as with the 3 after _M3.
    EXPECT_EQ(sp.matrixParams[1].rowCount, 3);
    EXPECT_EQ(sp.matrixParams[2].dataType, 3);
    ASSERT_EQ(sp.constantBuffers.size(), 1u);
    EXPECT_EQ(sp.constantBuffers[0].name, "CB");
    EXPECT_EQ(sp.constantBuffers[0].size, 64);
    // _InCB and _MInCB land in the buffer's own lists, which is why the lists above have five and
    // three entries and not six and four.
    ASSERT_EQ(sp.constantBuffers[0].vectorParams.size(), 1u);
    EXPECT_EQ(sp.constantBuffers[0].vectorParams[0].dimension, 3);
    ASSERT_EQ(sp.constantBuffers[0].matrixParams.size(), 1u);
    EXPECT_EQ(sp.constantBuffers[0].matrixParams[0].index, 16);
    ASSERT_EQ(sp.constantBufferBindings.size(), 1u);
    EXPECT_EQ(sp.constantBufferBindings[0].bindIndex, 2);
    ASSERT_EQ(sp.bufferParams.size(), 1u);
    EXPECT_EQ(sp.bufferParams[0].name, "_Buf");
    ASSERT_EQ(sp.textureParams.size(), 2u);
    EXPECT_EQ(sp.textureParams[0].index, 0);
    EXPECT_EQ(sp.textureParams[0].samplerIndex, 3);
    // The second SetTexture gives neither index nor sampler. It gets index 1, following the
    // texture at 0, and its sampler equals that index instead of continuing from the 3 of the
    // first.
    EXPECT_EQ(sp.textureParams[1].index, 1);
    EXPECT_EQ(sp.textureParams[1].samplerIndex, 1);
    EXPECT_EQ(sp.textureParams[1].dimension, 2);
}

TEST(VelquinParserPrograms, ProgramErrorsAndPendingSlots)
{
    Parsed p;
    Parse(p, "Shader \"S\" { SubShader { Program \"vp\" { } Pass { Program \"xp\" { }\n"
             "Program \"fp\" { SubProgram { \"first\" } }\nProgram \"fp\" { SubProgram { \"second\" } } } } }");
    ASSERT_NE(p.shader, nullptr);
    ParserPass& pass = p.PassAt(0, 0);
    EXPECT_EQ(pass.programs[kParserProgramVertex], nullptr); // written before the pass: dropped
    ASSERT_NE(pass.programs[kParserProgramFragment], nullptr);
    // A duplicate type is reported, yet the later program replaces the earlier one.
    EXPECT_EQ(pass.programs[kParserProgramFragment]->subPrograms.at(0)->programText, "second");
    const auto& e = p.errors.GetErrors();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].message, "Shader program had errors");
    EXPECT_EQ(e[0].line, 1);
    EXPECT_EQ(e[1].message, "Shader program of type 'fp' already exists");
    EXPECT_EQ(e[1].line, 3);
}

// The mask has 64 bits, and a C++ shift by 64 or more is undefined, so an index past 63 must be
// skipped. Of 66 keywords, K0 to K63 fill the mask and K64 and K65 leave it unchanged.
TEST(VelquinParserPrograms, KeywordIndexBeyondTheRegistrySetsNoBit)
{
    Parsed p;
    std::string keywords;
    for (int i = 0; i < 66; ++i)
        keywords += "\"K" + std::to_string(i) + "\" ";
    Parse(p, OnePass("Program \"vp\" { SubProgram { Keywords { " + keywords + "} } }"));
    ASSERT_NE(p.shader, nullptr);
    EXPECT_EQ(p.PassAt(0, 0).programs[kParserProgramVertex]->subPrograms.at(0)->keywordMask, ~uint64_t(0));
}

// One row of the malformed table. The error list must match in full: messages, lines, order and
// count.
struct MalformedCase
{
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, int>> errors; // message, line
};

class VelquinParserMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

// Besides the errors, the parse must yield no tree at all, even where most of the text was well
// formed.
TEST_P(VelquinParserMalformed, ReportsTheErrorAtItsLine)
{
    Parsed p;
    Parse(p, GetParam().text);
    EXPECT_EQ(p.shader, nullptr);
    std::vector<std::pair<std::string, int>> got;
    for (const ParseDiagnostic& d : p.errors.GetErrors())
        got.emplace_back(d.message, d.line);
    EXPECT_EQ(got, GetParam().errors);
}

std::string MalformedName(const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; }

// Shortens the table: the parser's general syntax error, which closes the list in all rows but the
// one that exhausts the parser stack.
const std::pair<std::string, int> Syntax(int line) { return {"Parse error: syntax error", line}; }

// Leaves every brace open. With 6000 levels the parser's stack runs out before the end of the text
// is reached, so the missing braces are not what gets reported.
std::string DeepCategories(int n)
{
    std::string s = "Shader \"S\" {";
    for (int i = 0; i < n; ++i)
        s += " Category {";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, VelquinParserMalformed,
    ::testing::Values(
        MalformedCase{"Empty", "", {Syntax(1)}}, MalformedCase{"LineDirectiveAtTheEnd", "#line", {Syntax(0)}},
        MalformedCase{"WarningAtTheEnd",
                      "Shader \"S\" {\n#warning slow",
                      {{"Parse error: #warning not terminated", 2}, Syntax(2)}},
        MalformedCase{"MissingClosingBrace", "Shader \"S\" {\n SubShader { Pass { } }\n", {Syntax(3)}},
        MalformedCase{"EmptySubShader", "Shader \"S\" { SubShader { } }", {Syntax(1)}},
        MalformedCase{"StateAfterLastPass", "Shader \"S\" { SubShader { Pass { }\nLOD 100 } }", {Syntax(2)}},
        MalformedCase{"StateAtShaderLevel", "Shader \"S\" { ZWrite Off }", {Syntax(1)}},
        MalformedCase{"KeywordAsTagValue", "Shader \"S\" { SubShader { Tags { K = One } Pass { } } }", {Syntax(1)}},
        MalformedCase{"VectorWithNumber", "Shader \"S\" { Properties { _V (\"V\", Vector) = 1 } }", {Syntax(1)}},
        MalformedCase{"ColorWithNumber", "Shader \"S\" { Properties { _C (\"C\", Color) = 1 } }", {Syntax(1)}},
        MalformedCase{"ColorAfterTextureWithoutOptions",
                      "Shader \"S\" { Properties { _T (\"T\", 2D) = \"white\"\n_C (\"C\", Color) = (1,1,1) } }",
                      {Syntax(2)}},
        MalformedCase{"CommentEndsAnIncompleteShader",
                      "Shader \"S\" { /* ",
                      {{"Parse error: Block comment not closed (EOF in comment)", 1}, Syntax(1)}},
        MalformedCase{"ErrorDirectiveUnterminated",
                      "Shader \"S\" {\n#error\n}",
                      {{"Parse error: #error not terminated", 2}, Syntax(2)}},
        MalformedCase{"StrayCharacter", "Shader \"S\" {\n\n ; }", {Syntax(3)}},
        MalformedCase{"HighByteInsideTheShader", "Shader \"S\" { \xC3\xA9 }", {Syntax(1)}},
        MalformedCase{"InvalidBindingThenSyntaxError",
                      "Shader \"S\" { SubShader { Pass { BindChannels { Bind \"vertex\", texcoord0\n"
                      "Bind \"bogus\", vertex } } } ",
                      {{"Invalid channel binding (0 to 5)", 0}, {"Invalid channel binding (-1 to 1)", 0}, Syntax(2)}},
        MalformedCase{"BindAfterSetTextureInSubProgram",
                      "Shader \"S\" { SubShader { Pass { Program \"vp\" { SubProgram { SetTexture 0 [_A] 2D "
                      "Bind \"vertex\" vertex } } } } }",
                      {Syntax(1)}},
        MalformedCase{"NestingPastTheParserStack", DeepCategories(6000), {{"Parse error: memory exhausted", 1}}}),
    MalformedName);

// An invalid binding is recorded and left out of the mask, but does not fail the parse. The byte
// \xC3 after the last brace ends the input, so "trailing" causes no error; inside an unfinished
// shader such a byte leads to a syntax error.
TEST(VelquinParserMalformed, ErrorsBeforeASuccessfulEndAreKeptAndTheShaderIsReturned)
{
    Parsed p;
    Parse(p, "Shader \"S\" { SubShader { Pass { BindChannels { Bind \"vertex\", texcoord0 } } } } \xC3 trailing");
    ASSERT_NE(p.shader, nullptr);
    ASSERT_EQ(p.errors.GetErrors().size(), 1u);
    EXPECT_EQ(p.errors.GetErrors()[0].message, "Invalid channel binding (0 to 5)");
    EXPECT_EQ(p.PassAt(0, 0).state.channels.targetMask, 0u);
}

TEST(VelquinParserMalformed, CommentLeftOpenAfterACompleteShaderIsReportedButTheShaderParses)
{
    Parsed p;
    Parse(p, "Shader \"S\" { } /* \n\n");
    ASSERT_NE(p.shader, nullptr);
    ASSERT_EQ(p.errors.GetErrors().size(), 1u);
    EXPECT_EQ(p.errors.GetErrors()[0].message, "Parse error: Block comment not closed (EOF in comment)");
    EXPECT_EQ(p.errors.GetErrors()[0].line, 3);
}

// Calls ParseShader directly because Parse passes the whole length. The 'G' is at index 14, so 14
// characters are given and the next one is not a terminator; reading on would bring in GARBAGE.
TEST(VelquinParserMalformed, TextNeedNotBeTerminatedAndIsNotReadPastItsLength)
{
    const std::string text = "Shader \"S\" { }GARBAGE";
    Parsed p;
    p.shader = ParseShader(text.data(), text.find('G'), kOpenGL, p.errors, p.names.Services());
    ASSERT_NE(p.shader, nullptr);
    EXPECT_EQ(p.shader->name, "S");
}
} // namespace

#include <thread>

namespace
{
// Each parse keeps its state to itself: parses on several threads give the same trees as one alone.
TEST(VelquinParserThreads, ConcurrentParsesAreIndependent)
{
    // Shared by the threads for reading alone. It ends in " }", the brace that closes the shader,
    // and the loop cuts off exactly those two characters to get a malformed text.
    const std::string text =
        "Shader \"T\" { Properties { _C (\"C\", Color) = (1,0,0,1) } SubShader { Tags { Q = R } Pass { "
        "Blend SrcAlpha One ZTest Greater Stencil { Ref 3 } SetTexture [_C] { combine texture * primary } } } }";
    constexpr int kThreads = 4;
    int okCount[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    // A new Parsed per round keeps names and errors apart between threads and
                    // rounds; without it the error count of 1 below would not hold.
                    Parsed p;
                    // Odd rounds parse the full text and even ones the cut text, 100 of each, so
                    // successful and failing parses overlap across the threads.
                    Parse(p, i % 2 ? text : text.substr(0, text.size() - 2));
                    // The null test comes first and guards the accesses after it. A good tree must
                    // show 5 for ZTest Greater and the word for texture * primary; the cut text
                    // must give null and exactly one error.
                    bool ok = i % 2 ? p.shader != nullptr && p.PassAt(0, 0).state.zTest.value == 5 &&
                                          p.PassAt(0, 0).textureStages.at(0).colorCombiner == 0x01010103u
                                    : p.shader == nullptr && p.errors.GetErrors().size() == 1;
                    // Each thread writes its own array element, so no lock is needed, and the
                    // assertions are left to the main thread.
                    okCount[t] += ok ? 1 : 0;
                }
            });
    // Joining must come before the counts are read, and before the vector is destroyed, since
    // destroying a joinable std::thread ends the process.
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(okCount[t], 200) << "thread " << t;
}
} // namespace
