// Passes converted from shader text and applied to the OpenGL ES device on real OpenGL ES 2.0 and 3.0
// contexts: a quad drawn through each pass's program and render state, its read-back pixels compared
// with colours the test computes from the blend, depth, cull and colour-mask rules.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "tests/support/GlesDrawTest.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Velquin/ParsedShader.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

using namespace Velquin;

namespace
{
using Rgba = std::array<int, 4>;
// Edge of the square target in pixels. It is even, so the quad's edge at x = 0 falls between pixel
// columns 7 and 8 and each pixel belongs clearly to one half.
constexpr int kSize = 16;

// The fragment stage writes _Tint unchanged, so the blend source is exactly the colour a case sets
// and the expected pixels can be computed from it. Both stages sit in the "vp" program; there is
// no separate "fp" block.
const char* const kTintProgram = "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
                                 "#ifdef VERTEX\n"
                                 "attribute vec4 _glesVertex;\n"
                                 "uniform highp mat4 glstate_matrix_mvp;\n"
                                 "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                 "#endif\n"
                                 "#ifdef FRAGMENT\n"
                                 "uniform lowp vec4 _Tint;\n"
                                 "void main() { gl_FragColor = _Tint; }\n"
                                 "#endif\n"
                                 "\" } }";

// Holds one converted shader and one property sheet at a time. A draw goes Load, set values on the
// sheet, Clear, Apply, Quad, then ExpectHalves. Apply reads the sheet, so later changes to it need
// another Apply.
class ShaderPassGLES : public GlesDrawTest
{
protected:
    ShaderPassGLES() : GlesDrawTest(kSize) {}

    void ReleaseDrawObjects() override
    {
        // The shader goes with its unique_ptr, but the sheet is a raw pointer and has to be given
        // back through Release().
        m_Shader.reset();
        if (m_Sheet != nullptr)
            m_Sheet->Release();
    }

    // Converts the text and gives its first pass, with a material sheet made from the defaults.
    Pass* Load(const std::string& text)
    {
        std::unique_ptr<ParserShader> parsed;
        ShaderErrors errors;
        // The conversion is given the renderer of the current device, since which subprograms are
        // usable depends on it.
        m_Shader = ParseAndConvertShader(text.data(), text.size(), nullptr, parsed, errors, m_Device->GetRenderer());
        std::string messages;
        for (const auto& e : errors.GetErrors())
            messages += e.message + "\n";
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here with the collected messages and the null is passed on for the caller to assert.
        EXPECT_NE(m_Shader, nullptr) << messages;
        if (m_Shader == nullptr)
            return nullptr;
        // Overwrites the pointer without releasing the old sheet, so a test that loads repeatedly
        // releases it first.
        m_Sheet = m_Shader->MakeProperties();
        // The pass belongs to m_Shader and is valid only until the next Load replaces that shader.
        return m_Shader->GetActiveSubShader().GetPass(0);
    }

    // The pass applied as a material applies it: device states for the state key of its sheet.
    void Apply(Pass& pass)
    {
        // The key is a hash of the values of the properties that the render state refers to, such
        // as _Src and _Dst in "Blend [_Src] [_Dst]". Those values must therefore be on the sheet
        // before Apply is called.
        const int32_t key = int32_t(HashFloatProperties(m_Shader->m_StatePropertyNames, m_Sheet));
        // The device states for this key have to exist before ApplyPass is called with the same
        // key.
        m_Shader->CreateDeviceStates(key, m_Sheet);
        pass.ApplyPass(key, m_Sheet, m_Shader.get());
    }

    void Clear(const Rgba& c)
    {
        // Clears write every channel and the depth whatever state a pass left.
        const float color[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
        // Depth is cleared to 1, the value that the depth cases of the table compare against.
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }

    // A quad over the left half of the target at depth z, a front face (clockwise, the device's front
    // winding) unless `backFace`.
    void Quad(float z, bool backFace = false)
    {
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateColor(1, 1, 1, 1);
        // From bottom left up, right and down again, which is clockwise with y pointing up.
        // Reversing the list keeps the same area and flips only the winding. x runs from -1 to 0,
        // which is pixel columns 0 to 7.
        std::array<std::array<float, 2>, 4> corners = {{{-1, -1}, {-1, 1}, {0, 1}, {0, -1}}};
        if (backFace)
            std::reverse(corners.begin(), corners.end());
        for (const auto& c : corners)
            m_Device->ImmediateVertex(c[0], c[1], z);
        m_Device->ImmediateEnd();
    }

    void ExpectHalves(const Rgba& left, const Rgba& right, int tolerance = 1)
    {
        // The right half is never covered by the quad, so it must still show the background. That
        // catches a clear that was masked as well as a draw that spilled over. The default
        // tolerance of 1 allows for rounding to 8 bits.
        ExpectTarget([&](int x, int) { return x < kSize / 2 ? left : right; }, tolerance);
    }

    std::unique_ptr<RuntimeShader> m_Shader;
    // Created by Load and counted by hand; null until the first Load.
    PropertySheet* m_Sheet = nullptr;
};

// The standard blend equation on 8-bit values: each factor taken from the source or destination.
int Factor(const std::string& f, const Rgba& s, const Rgba& d, int channel)
{
    // Alpha as a fraction. The alpha factors are the same for the four channels, while DstColor
    // below depends on the channel.
    const double sa = s[3] / 255.0, da = d[3] / 255.0;
    if (f == "One")
        return 255;
    if (f == "Zero")
        return 0;
    if (f == "SrcAlpha")
        return int(std::lround(sa * 255));
    if (f == "OneMinusSrcAlpha")
        return int(std::lround((1 - sa) * 255));
    if (f == "DstColor")
        return d[size_t(channel)];
    if (f == "OneMinusDstAlpha")
        return int(std::lround((1 - da) * 255));
    // A misspelt factor in the table fails the test instead of quietly counting as zero.
    ADD_FAILURE() << "no factor " << f;
    return 0;
}

Rgba Blend(const std::string& src, const std::string& dst, const Rgba& s, const Rgba& d)
{
    Rgba out;
    for (int c = 0; c < 4; ++c)
    {
        // For AlphaBlend, tint {255, 0, 0, 128} over {0, 0, 255, 255} has factors 128 and 127. Red
        // is 255 * 128 / 255 = 128, blue is 255 * 127 / 255 = 127, and alpha is (128 * 128 + 255 *
        // 127) / 255 = 191.25, rounded to 191.
        const double v = (s[size_t(c)] * Factor(src, s, d, c) + d[size_t(c)] * Factor(dst, s, d, c)) / 255.0;
        // Sums above the 8-bit range saturate as they do in the target: Additive gives 200 + 100 =
        // 300 in blue, stored as 255.
        out[size_t(c)] = std::min(255, int(std::lround(v)));
    }
    return out;
}

struct DrawCase
{
    const char* name;
    std::string state;      // the pass's render-state commands
    Rgba background, tint;  // the clear colour and the material's _Tint
    float z;                // depth of the quad (the clear depth is 1)
    bool backFace;          // the quad's winding makes it a back face
    // Takes the tint first and the background second, and gives the colour expected in the left
    // half.
    std::function<Rgba(const Rgba& tint, const Rgba& background)> expected;
};

// The two plain outcomes: the quad replaces the background, or it is rejected and the background
// stays.
Rgba Drawn(const Rgba& tint, const Rgba&) { return tint; }
Rgba Kept(const Rgba&, const Rgba& background) { return background; }

// Depth and cull rules appear with both outcomes, so a state that was ignored would break at least
// one row. ColorMask rows expect the background in the channels left out. The last row names its
// factors through properties, and the test sets both to One.
const DrawCase kDrawCases[] = {
    {"Opaque", "", {0, 0, 255, 255}, {255, 128, 64, 255}, 0.0f, false, Drawn},
    {"AlphaBlend", "Blend SrcAlpha OneMinusSrcAlpha", {0, 0, 255, 255}, {255, 0, 0, 128}, 0.0f, false,
     [](const Rgba& t, const Rgba& b) { return Blend("SrcAlpha", "OneMinusSrcAlpha", t, b); }},
    {"Additive", "Blend One One", {100, 50, 200, 100}, {100, 100, 100, 100}, 0.0f, false,
     [](const Rgba& t, const Rgba& b) { return Blend("One", "One", t, b); }},
    {"Multiply", "Blend DstColor Zero", {128, 255, 64, 255}, {255, 128, 255, 255}, 0.0f, false,
     [](const Rgba& t, const Rgba& b) { return Blend("DstColor", "Zero", t, b); }},
    {"ColorMaskRedGreen", "ColorMask RG", {10, 20, 30, 40}, {200, 210, 220, 230}, 0.0f, false,
     [](const Rgba& t, const Rgba& b) { return Rgba{t[0], t[1], b[2], b[3]}; }},
    {"ColorMaskAlpha", "ColorMask A", {10, 20, 30, 40}, {200, 210, 220, 230}, 0.0f, false,
     [](const Rgba& t, const Rgba& b) { return Rgba{b[0], b[1], b[2], t[3]}; }},
    {"DepthLessPasses", "ZTest Less", {0, 0, 0, 255}, {0, 255, 0, 255}, 0.5f, false, Drawn},
    {"DepthGreaterFails", "ZTest Greater", {0, 0, 0, 255}, {0, 255, 0, 255}, 0.5f, false, Kept},
    {"DepthBehindTheClearFails", "ZTest LEqual", {0, 0, 0, 255}, {0, 255, 0, 255}, 1.5f, false, Kept},
    {"CullBackDrawsAFrontFace", "Cull Back", {0, 0, 0, 255}, {255, 255, 0, 255}, 0.0f, false, Drawn},
    {"CullBackDropsABackFace", "Cull Back", {0, 0, 0, 255}, {255, 255, 0, 255}, 0.0f, true, Kept},
    {"CullFrontDropsAFrontFace", "Cull Front", {0, 0, 0, 255}, {255, 255, 0, 255}, 0.0f, false, Kept},
    {"CullOffDrawsABackFace", "Cull Off", {0, 0, 0, 255}, {255, 255, 0, 255}, 0.0f, true, Drawn},
    {"BlendFactorsFromTheMaterial", "Blend [_Src] [_Dst]", {40, 80, 120, 160}, {100, 100, 100, 100}, 0.0f, false,
     [](const Rgba& t, const Rgba& b) { return Blend("One", "One", t, b); }},
};

TEST_P(ShaderPassGLES, EveryStateOfTheTableDrawsTheColourItsRuleGives)
{
    for (const DrawCase& c : kDrawCases)
    {
        SCOPED_TRACE(c.name);
        // _Src and _Dst default to 0, so the last row gets its expected sum only if the values set
        // on the sheet below reach the blend state.
        const std::string text = std::string("Shader \"T/Draw\" { Properties { _Tint (\"Tint\", Color) = (1, 1, 1, 1)\n"
                                             "_Src (\"Src\", Float) = 0 _Dst (\"Dst\", Float) = 0 }\n"
                                             "SubShader { Pass { ") +
                                 c.state + "\n" + kTintProgram + " } } }";
        // Load would overwrite the pointer and leak the sheet of the previous case. Setting it to
        // null also prevents a second release in ReleaseDrawObjects if the next Load fails.
        if (m_Sheet != nullptr)
            m_Sheet->Release(), m_Sheet = nullptr;
        Pass* pass = Load(text);
        ASSERT_NE(pass, nullptr);
        const float tint[4] = {c.tint[0] / 255.0f, c.tint[1] / 255.0f, c.tint[2] / 255.0f, c.tint[3] / 255.0f};
        // Each Load makes a new sheet from the defaults, so the values are set anew for each case,
        // and before Apply hashes them.
        m_Sheet->SetVector(InternShaderPropertyName("_Tint"), tint);
        m_Sheet->SetFloat(InternShaderPropertyName("_Src"), 1.0f); // One
        // With both factors One, {100, 100, 100, 100} over {40, 80, 120, 160} gives {140, 180,
        // 220, 255}; alpha saturates from 260.
        m_Sheet->SetFloat(InternShaderPropertyName("_Dst"), 1.0f); // One
        Clear(c.background);
        Apply(*pass);
        Quad(c.z, c.backFace);
        ExpectHalves(c.expected(c.tint, c.background), c.background);
    }
}

TEST_P(ShaderPassGLES, AVariantIsPickedByTheKeywordsSwitchedOn)
{
    // Builds one subprogram for a keyword list, drawing a fixed colour, so the pixel colour alone
    // tells which variant was picked.
    auto variant = [](const char* keywords, const char* color) {
        return std::string("SubProgram \"gles \" { Keywords { ") + keywords +
               " } \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
               "void main() { gl_FragColor = vec4(" +
               color + "); }\n#endif\n\" }";
    };
    Pass* pass = Load("Shader \"T/Keywords\" { SubShader { Pass { Program \"vp\" {\n" + variant("", "1.0, 0.0, 0.0, 1.0") +
                      "\n" + variant("\"DRAW_GREEN\"", "0.0, 1.0, 0.0, 1.0") + "\n" +
                      variant("\"DRAW_GREEN\" \"DRAW_BLUE\"", "0.0, 0.0, 1.0, 1.0") + "\n} } } }");
    ASSERT_NE(pass, nullptr);
    // The keyword set is a global that other draws read as well. No ASSERT follows this line, so
    // the restore at the end is reached even when a case fails.
    const ShaderKeywordSet saved = g_ShaderKeywords;
    struct Case
    {
        std::vector<const char*> keywords;
        Rgba color;
    };
    // DRAW_BLUE alone has no variant of its own and falls back to the one without keywords, so red
    // is expected. With both keywords on, the variant that names both wins over the one that names
    // only DRAW_GREEN.
    for (const Case& c : {Case{{}, {255, 0, 0, 255}}, Case{{"DRAW_GREEN"}, {0, 255, 0, 255}},
                          Case{{"DRAW_BLUE"}, {255, 0, 0, 255}}, Case{{"DRAW_GREEN", "DRAW_BLUE"}, {0, 0, 255, 255}}})
    {
        // Starts each case from an empty set; otherwise DRAW_GREEN from the second case would
        // still be on in the third.
        g_ShaderKeywords = 0;
        for (const char* k : c.keywords)
            EnableShaderKeyword(g_ShaderKeywords, GetShaderKeywordIndex(k));
        Clear({0, 0, 0, 255});
        // Keywords are not passed in: the variant is chosen from the global set while the pass is
        // applied, so they have to be switched on before this call.
        Apply(*pass);
        Quad(0.0f);
        ExpectHalves(c.color, {0, 0, 0, 255});
    }
    g_ShaderKeywords = saved;
}

TEST_P(ShaderPassGLES, PassesWithoutProgramsDrawThroughTheGeneratedFixedFunctionPrograms)
{
    struct Case
    {
        const char* name;
        std::string pass;
        Rgba background, expected;
    };
    // "combine constant" outputs the constant and ignores the texture. 0.5 becomes 127.5, rounded
    // to 128, and the material's 0.2, 0.4, 0.6 become 51, 102, 153. In the additive row 0.25 is
    // 64, added to a background red of 64 for 128, while blue keeps its 64.
    const Case cases[] = {
        {"CombinerConstant", "SetTexture [_MainTex] { constantColor (1, 0.5, 0, 1) combine constant }",
         {0, 0, 255, 255}, {255, 128, 0, 255}},
        {"CombinerConstantFromTheMaterial", "SetTexture [_MainTex] { constantColor [_Tint] combine constant }",
         {0, 0, 255, 255}, {51, 102, 153, 255}},
        {"CombinerConstantBlendedAdditively",
         "Blend One One SetTexture [_MainTex] { constantColor (0.25, 0.5, 0, 0) combine constant }", {64, 0, 64, 0},
         {128, 128, 64, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (m_Sheet != nullptr)
            m_Sheet->Release(), m_Sheet = nullptr;
        // The sheet is not changed after Load here, so [_Tint] is read from the default in this
        // Properties block.
        Pass* pass = Load(std::string("Shader \"T/Fixed\" { Properties { _Tint (\"Tint\", Color) = (0.2, 0.4, 0.6, 1)\n"
                                      "_MainTex (\"Base\", 2D) = \"white\" {} }\n"
                                      "SubShader { Pass { ") +
                          c.pass + " } } }");
        ASSERT_NE(pass, nullptr);
        // Confirms that the text supplied no program, so what is drawn below must come from a
        // generated one.
        ASSERT_EQ(pass->GetState().GetProgram(1), nullptr);
        Clear(c.background);
        Apply(*pass);
        Quad(0.0f);
        ExpectHalves(c.expected, c.background);
    }
}

// The parameter is the major version of the OpenGL ES context, so each test runs once on 2.0 and
// once on 3.0, with names ending in ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Contexts, ShaderPassGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
