// Fog patching of GLSL vertex and fragment texts: declarations at the code start, the fog factor right
// after gl_Position is written, and the colour blend at the end of the fragment shader.
#include "Runtime/Shaders/ShaderFogPatching.h"

#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/GLSLUtilities.h"

namespace
{
// Splices fog into GLSL by searching the text for anchors instead of parsing it. PatchShaderFog
// chooses its snippets from the tables by varying room, GLSL version and fog mode, edits the
// vertex text, then the fragment text, and gives up at the first anchor it misses. ApplyShaderFog
// runs it on copies and swaps them in on success. Both texts must use the same variant, because
// the varyings declared in one are read in the other.
const char* const kFragmentOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};

// [two varyings fit][version 150 or more]
const char* const kVertexDeclarations[2][2] = {
    {"uniform highp vec4 _vorna_FogParams;\nvarying lowp float _vorna_FogVar;\n",
     "uniform highp vec4 _vorna_FogParams;\nout lowp float _vorna_FogVar;\n"},
    {"uniform highp vec4 _vorna_FogParams;\nuniform lowp vec4 _vorna_FogColor;\nvarying lowp vec4 "
     "_vorna_FogColorPreMul;\nvarying lowp vec4 _vorna_FogVar;\n",
     "uniform highp vec4 _vorna_FogParams;\nuniform lowp vec4 _vorna_FogColor;\nout lowp vec4 "
     "_vorna_FogColorPreMul;\nout lowp vec4 _vorna_FogVar;\n"},
};
const char* const kFragmentDeclarations[2][2] = {
    {"uniform lowp vec4 _vorna_FogColor;\nvarying lowp float _vorna_FogVar;\n",
     "uniform lowp vec4 _vorna_FogColor;\nin lowp float _vorna_FogVar;\n"},
    {"varying lowp vec4 _vorna_FogColorPreMul;\nvarying lowp vec4 _vorna_FogVar;\n",
     "in lowp vec4 _vorna_FogColorPreMul;\nin lowp vec4 _vorna_FogVar;\n"},
};

// [two varyings fit][fog mode - 1]
const char* const kFogComputation[2][3] = {
    {
        "  _vorna_FogVar = clamp (_vorna_FogParams.z * gl_Position.z + _vorna_FogParams.w, 0.0, 1.0);\n",
        "  float _patchFog = _vorna_FogParams.y * gl_Position.z;\n"
        "  _vorna_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
        "  float _patchFog = _vorna_FogParams.x * gl_Position.z;\n"
        "  _patchFog = _patchFog * _patchFog;\n"
        "  _vorna_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
    },
    {
        "  _vorna_FogVar = vec4(clamp (_vorna_FogParams.z * gl_Position.z + _vorna_FogParams.w, 0.0, 1.0)); "
        "_vorna_FogVar.a = 1.0;\n"
        "  _vorna_FogColorPreMul = _vorna_FogColor * (vec4(1.0)-_vorna_FogVar);\n",
        "  float _patchFog = _vorna_FogParams.y * gl_Position.z;\n"
        "  _vorna_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _vorna_FogVar.a = 1.0;\n"
        "  _vorna_FogColorPreMul = _vorna_FogColor * (vec4(1.0)-_vorna_FogVar);\n",
        "  float _patchFog = _vorna_FogParams.x * gl_Position.z;\n"
        "  _patchFog = _patchFog * _patchFog;\n"
        "  _vorna_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _vorna_FogVar.a = 1.0;\n"
        "  _vorna_FogColorPreMul = _vorna_FogColor * (vec4(1.0)-_vorna_FogVar);\n",
    },
};

// The blend strings spell this name out, so a rename must change them too. Its sizeof counts the
// terminating zero, hence the minus one where the length is needed.
const char kPatchColor[] = "_patchFragColor";
}

bool PatchShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool twoVaryingsFit)
{
    std::string& v = vertexSource;
    std::string& f = fragmentSource;
    const size_t vertexStart = FindCodeStart(v);
    const size_t fragmentStart = FindCodeStart(f);
    // One version decides the qualifiers for both texts: from 150 on the vertex text gets "out"
    // and the fragment text "in", below that both get "varying".
    const int version = GetGLSLVersion(twoVaryingsFit ? v : f);
    const int variant = twoVaryingsFit ? 1 : 0;
    const int newStyle = version >= 150 ? 1 : 0;

    v.insert(vertexStart, kVertexDeclarations[variant][newStyle]);
    f.insert(fragmentStart, kFragmentDeclarations[variant][newStyle]);

    // The fog factor goes on the line after the first statement that writes gl_Position.
    size_t at = v.find("gl_Position");
    if (at == std::string::npos)
        return false;
    at = v.find(';', at);
    if (at == std::string::npos)
        return false;
    ++at;
    while (at < v.size() && (v[at] == '\n' || v[at] == '\r'))
        ++at;
    // At least the closing brace of the function must follow the statement; a text that ends here
    // is refused.
    if (at >= v.size())
        return false;
    // The mode less one is the column, so kFogExp2 (3) reads column 2. The range test keeps other
    // values from indexing outside the table.
    if (fogMode >= kFogLinear && fogMode <= kFogExp2)
        v.insert(at, kFogComputation[variant][fogMode - 1]);

    const char* output = nullptr;
    // The first name found in table order wins, and only that one is redirected below.
    for (const char* name : kFragmentOutputs)
    {
        if (f.find(name) != std::string::npos)
        {
            output = name;
            break;
        }
    }
    if (output == nullptr)
        return false;

    const size_t mainAt = f.find("main");
    if (mainAt == std::string::npos)
        return false;
    const size_t brace = f.find('{', mainAt);
    if (brace == std::string::npos)
        return false;
    // The shader's colour goes into a local variable, so that the blend can read it back before it
    // writes the real output.
    const std::string declaration = std::string("\n") + "lowp vec4 " + kPatchColor + ";\n";
    f.insert(brace + 1, declaration);

    const std::string outputName(output);
    // Replacing starts behind the inserted declaration, which leaves text ahead of the body of
    // main, such as a declaration of the output, untouched.
    const size_t bodyStart = brace + 1 + declaration.size();
    for (size_t hit = f.find(outputName, bodyStart); hit != std::string::npos;
         hit = f.find(outputName, hit + sizeof(kPatchColor) - 1))
        f.replace(hit, outputName.size(), kPatchColor);

    // The blend goes one character before the last '}', ahead of the line break that normally precedes it.
    // A last brace before the body of main would put it outside the function: refuse instead.
    const size_t closing = f.rfind('}');
    if (closing == std::string::npos || closing < bodyStart)
        return false;
    std::string blend;
    // FogVar.a is 1, which makes the alpha of the premultiplied colour 0, so the shader's alpha
    // passes through. For a factor of 0.25 both forms give rgb = colour * 0.25 + fog * 0.75.
    if (twoVaryingsFit)
        blend = "\n  " + outputName + " = _patchFragColor * _vorna_FogVar + _vorna_FogColorPreMul;\n";
    else
        blend = "\n  _patchFragColor.rgb = mix (_vorna_FogColor.rgb, _patchFragColor.rgb, _vorna_FogVar); " +
                outputName + " = _patchFragColor;\n";
    // With an empty main, closing equals bodyStart, and the blend lands between the semicolon of
    // the declaration and its line break.
    f.insert(closing - 1, blend);
    return true;
}

bool ApplyShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode)
{
    std::string vertex = vertexSource;
    std::string fragment = fragmentSource;
    if (!PatchShaderFog(vertex, fragment, fogMode, HasRoomForTwoVaryings(vertexSource)))
    {
        LogToConsole("failed to patch fog code into shader");
        return false;
    }
    vertexSource.swap(vertex);
    fragmentSource.swap(fragment);
    return true;
}
