// The fixed-function key, the GLSL texts generated from it and the linked program of a generated pair.
//
// Rules kept: block name ids of the generated programs are a 14-bit hash of the block name (the block key keeps the
// size in its high half); programs declare their blocks to the device (`SetConstantBufferInfo`) when linked.
#include "Runtime/GLES/FixedFunctionGLES.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <tuple>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/DeviceStateGLES20.h"
#include "Runtime/GLES/GlslProgramGLES.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "Runtime/Log/Log.h"

namespace
{
// The shift works on an unsigned value, so bit must lie in 0..31. Reading texCoordTransforms with
// bit 2 * stage + 1 stays in range for the eight stages a key can hold.
bool Bit(uint32_t value, int bit) { return ((value >> bit) & 1u) != 0; }

bool IsCube(const FixedFunctionStateGLES& key, int stage) { return Bit(key.cubeMapStages, stage); }

// Looks at the first stageCount entries and no further, so with no stages it answers false. The
// vertex generator uses it to decide which eye-space inputs the whole shader needs before it walks
// the stages one by one.
bool AnyStageMode(const FixedFunctionStateGLES& key, uint32_t mode)
{
    for (int i = 0; i < key.stageCount; ++i)
        if (key.texGenModes[i] == mode)
            return true;
    return false;
}

std::string TM(int k) { return "glstate_matrix_texture" + std::to_string(k); }

} // namespace

// Reduces the device state to the facts that change the generated text. Values such as colours,
// matrices and the alpha reference stay out, because the programs read them as uniforms and one
// program serves many values.
void BuildFixedFunctionState(const DeviceStateGLES20& state, const int& fogMode, FixedFunctionStateGLES& key)
{
    // This must come first: it gives every byte of the key, padding and unused stages included, a
    // fixed value, so equal states yield byte-identical keys. The fields that follow are then
    // overwritten, and a combiner slot at or beyond stageCount keeps 0xFF bytes.
    std::memset(&key, 0xFF, sizeof(key));
    std::fill(std::begin(key.texGenModes), std::end(key.texGenModes), 0u);
    key.cubeMapStages = 0;
    key.texCoordTransforms = 0;
    key.flags = state.lightingEnabled ? kFFLighting : 0;

    // Light kinds, specular and colour material are recorded under lighting alone. Unlit draws
    // that differ just in those settings therefore get the same key.
    if (state.lightingEnabled)
    {
        key.lightCount = uint8_t(state.lightCount);
        bool allDirectional = true;
        for (int i = 0; i < state.lightCount && i < 8; ++i)
        {
            // Each light takes four bits, light i at bits 4i to 4i+3, which is why the loop stops
            // at eight. Kinds 1, 0, 2 for the first three lights make the low twelve bits 0x201;
            // the nibbles of absent lights keep their 0xF.
            const uint32_t kind = uint32_t(state.lightKinds[i]) & 0xF;
            key.lightTypes = (key.lightTypes & ~(0xFu << (4 * i))) | (kind << (4 * i));
            allDirectional = allDirectional && state.lightKinds[i] == 1;
        }
        // With lighting on and no lights the flag is set too, since nothing cleared
        // allDirectional. The vertex generator therefore tests lightCount as well before it relies
        // on this flag.
        if (allDirectional)
            key.flags |= kFFAllLightsDirectional;
        if (state.separateSpecular)
            key.flags |= kFFSeparateSpecular;
        if (state.colorMaterialMode == 1)
            key.flags |= kFFColorMaterialEmission;
        else if (state.colorMaterialMode == 2)
            key.flags |= kFFColorMaterialAmbientDiffuse;
        else if (state.colorMaterialMode != 0)
            ErrorString("Unsupported color material mode");
    }
    else
        key.lightCount = 0;

    if (!state.vertexColorPresent)
        key.flags |= kFFNoVertexColor;

    // The cap of eight keeps the loop inside the per-stage arrays and matches the eight sampler
    // units that Link assigns.
    key.stageCount = uint8_t(std::min(state.textureUnitCount, 8));
    for (int i = 0; i < key.stageCount; ++i)
    {
        const TextureUnitStateGLES& unit = state.textureUnits[i];
        if (unit.dimension == 4)
            key.cubeMapStages |= uint8_t(1u << i);
        key.colorCombiners[i] = uint32_t(unit.colorCombine);
        key.alphaCombiners[i] = uint32_t(unit.alphaCombine);
        key.texGenModes[i] = uint32_t(unit.texGen);
        // Two bits a stage: bit 2i asks for the texture matrix, bit 2i+1 for the projective
        // divide. Stage 1 with a matrix and projection sets bits 2 and 3, or 0xC. Generated
        // coordinates set the first bit even with an identity matrix, because the sphere-map and
        // object branches multiply by the stage's matrix, which is declared just for stages with
        // that bit.
        if (unit.texGen > 0 || !unit.identityMatrix)
            key.texCoordTransforms |= 1u << (2 * i);
        if (unit.projected)
            key.texCoordTransforms |= 1u << (2 * i + 1);
    }
    key.fogMode = uint8_t(fogMode == -1 ? 0 : fogMode);
    const uint8_t alpha = state.alphaFunc;
    // Zero means that the fragment program carries no test. That covers the unset value 255, the
    // functions 0 and 8, and devices that report the QCOM alpha test, where states differing in
    // the function alone can then share a program.
    key.alphaTestFunction = (alpha == 255 || alpha == 0 || alpha == 8 || gGraphicsCaps.hasAlphaTestQCOM) ? 0 : alpha;
    if (state.currentTopology == 5)
        key.flags |= kFFPoints;
}

// Builds the text in the order GLSL needs: declarations first, then lighting helpers, then main. A
// name used in main must be declared under the same condition further up, so a change to one of
// these conditions has to be made in both places. The varyings must also agree with those of
// GenerateFixedFunctionFragmentProgram for the same key and version.
std::string GenerateFixedFunctionVertexProgram(const FixedFunctionStateGLES& key, int glslVersion)
{
    const bool v300 = glslVersion >= 300;
    const char* A = v300 ? "in " : "attribute ";
    const char* V = v300 ? "out " : "varying ";
    const bool UB = gGraphicsCaps.useUniformBlocksForFixedFunction;
    // Members of a uniform block are written without their own qualifier here, so the word moves
    // from each matrix to the block header. The blocks have no instance name, hence main uses the
    // same matrix names in both forms.
    const char* Q = UB ? " " : "uniform ";
    const bool lighting = (key.flags & kFFLighting) != 0;
    const bool allDirectional = (key.flags & kFFAllLightsDirectional) != 0;
    // Eye-space position is needed by spot and point lights, sphere mapping and cube reflection.
    // Other keys omit both the modelview matrix and the multiplication.
    const bool eye = (lighting && key.lightCount > 0 && !allDirectional) || AnyStageMode(key, kTexGenSphereMap) ||
                     AnyStageMode(key, kTexGenCubeReflect);
    const bool sphere = AnyStageMode(key, kTexGenSphereMap);
    const bool diffuseFromVertex = (key.flags & kFFColorMaterialAmbientDiffuse) != 0;

    std::ostringstream s;
    // GLSL ES demands the version directive ahead of everything else, so nothing may be written to
    // the stream before it. Without a directive the text is compiled as GLSL ES 1.00, which is why
    // attribute and varying are used there.
    if (v300)
        s << "#version " << glslVersion << " es\n";
    if (UB)
        s << "uniform "
          << "_ffTransform"
          << " {\n";
    s << "    " << Q << "highp mat4 "
      << "glstate_matrix_mvp"
      << ";\n";
    if (eye)
        s << "    " << Q << "highp mat4 "
          << "glstate_matrix_modelview0"
          << ";\n";
    if (sphere)
        s << "    " << Q << "highp mat4 "
          << "glstate_matrix_invtrans_modelview0"
          << ";\n";
    if (UB)
        s << "};\n";
    s << A << "highp vec4 _glesVertex;\n" << A << "mediump vec3 _glesNormal;\n";
    // A mesh without colours reads a uniform in place of the attribute. Main copies either one
    // into vertexColor, so the lighting and output code needs no second variant.
    if (key.flags & kFFNoVertexColor)
        s << "uniform lowp vec4 _glesFFColor;\n";
    else
        s << A << "lowp vec4 _glesColor;\n";
    s << V << "lowp vec4 v_color;\n";
    if (key.fogMode > 0)
        s << "uniform highp vec4 _glesFogParams;\n"
          << "uniform lowp vec4 _glesFogColor;\n"
          << V << "lowp vec4 _glesFogColorPreMul;\n"
          << V << "lowp vec4 _glesFogVar;\n";
    // Found while declaring the attributes, and needed before the matrix block is opened: a
    // uniform block with no members does not compile, so the block is left out when no stage has a
    // matrix.
    bool anyTransform = false;
    for (int j = 0; j < key.stageCount; ++j)
    {
        const bool transform = Bit(key.texCoordTransforms, 2 * j);
        anyTransform = anyTransform || transform;
        s << A << (transform ? "highp" : "mediump") << " vec4 _glesMultiTexCoord" << j << ";\n";
        s << V;
        // Object-generated coordinates travel as four components under another name, because their
        // divide by w is done in the fragment program, which then defines v_texCoord itself as a
        // local.
        if (IsCube(key, j))
            s << "highp vec3 v_texCoord";
        else if (key.texGenModes[j] == kTexGenObject)
            s << "highp vec4 v_texGenObjCoord";
        else
            s << "mediump vec2 v_texCoord";
        s << j << ";\n";
    }
    if (anyTransform)
    {
        if (UB)
            s << "uniform "
              << "_ffUVTransform"
              << " {\n";
        for (int k = 0; k < key.stageCount; ++k)
            if (Bit(key.texCoordTransforms, 2 * k))
                s << Q << "highp mat4 " << TM(k) << ";\n";
        if (UB)
            s << "};\n";
    }
    if (lighting)
    {
        s << "struct LightModelParameters {\n"
          << "    vec4 ambient;\n"
          << "};\n"
          << "struct MaterialParameters {\n"
          << "    vec4 emission;\n"
          << "    vec4 ambient;\n"
          << "    vec4 diffuse;\n"
          << "    vec4 specular;\n"
          << "    float shininess;\n"
          << "};\n"
          << "uniform LightModelParameters _glesLightModel;\n"
          << "uniform MaterialParameters _glesFrontMaterial;\n";
        if (key.lightCount > 0)
        {
            s << "struct LightSourceParameters {\n"
              << "    vec4 diffuse;\n"
              << "    vec4 position;\n"
              << "    vec3 spotDirection;\n"
              << "    vec4 atten;\n"
              << "};\n";
            s << "uniform vec4 "
              << "glstate_lightmodel_ambient"
              << ";\n";
            // Four sets are declared whatever the light count; main refers just to those it uses.
            // The number must stay in step with the cap on the light loop in main.
            for (int j = 0; j < 4; ++j)
                s << "uniform vec4 "
                  << "vorna_LightColor" << j << ";\n"
                  << "uniform vec4 "
                  << "vorna_LightPosition" << j << ";\n"
                  << "uniform vec4 "
                  << "vorna_SpotDirection" << j << ";\n"
                  << "uniform vec4 "
                  << "vorna_LightAtten" << j << ";\n";
            s << "uniform mat3 _glesNormalMatrix;\n";
            // A homogeneous difference that handles both kinds of target. With both w at 1, from
            // (1,0,0) to (4,0,0) gives (3,0,0); with to.w at 0 the result is to.xyz scaled by
            // from.w, a pure direction.
            s << "\nvec3 direction(vec4 from, vec4 to)\n"
              << "{\n"
              << "    return (to.xyz * from.w - from.xyz * to.w);\n"
              << "}\n";
            s << "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
              << "{\n"
              << "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
              << "    vec3 color = NdotL * " << (diffuseFromVertex ? "vertexColor" : "_glesFrontMaterial.diffuse")
              << ".rgb * light.diffuse.rgb;\n";
            // The half vector uses (0,0,1) as the direction to the viewer, so the highlight is
            // computed as if the viewer were infinitely far along the eye-space z axis. The NdotL
            // test keeps highlights off surfaces that face away from the light.
            if (key.flags & kFFSeparateSpecular)
                s << "    if (NdotL > 0.0)\n"
                  << "    {\n"
                  << "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
                  << "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                  << "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                     "light.diffuse.rgb;\n"
                  << "    }\n";
            s << "    return color;\n"
              << "}\n";
            // A directional light stores the direction towards it in position.xyz. It is not
            // normalised here, so it must arrive at unit length and in the same space as
            // eyeNormal.
            s << "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
              << "{\n"
              << "    vec3 dirToLight = light.position.xyz;\n"
              << "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
              << "}\n";
            // Shared by the point and spot functions, so both attenuate alike: with atten.z = 0.25
            // and a distance of 2, distSqr is 4 and att is 1 / (1 + 1) = 0.5. The squared distance
            // is taken before dirToLight is normalised.
            const char* pointHead = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                    "    float distSqr = dot(dirToLight, dirToLight);\n"
                                    "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                    "    dirToLight *= inversesqrt(distSqr);\n";
            s << "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
              << "{\n"
              << pointHead
              << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
              << "}\n";
            // The cone fades linearly in the cosine: atten.x is the cosine where light begins and
            // atten.y the slope. With 0.8 and 5, a rho of 0.9 gives 0.5, 1.0 gives 1 and anything
            // up to 0.8 gives 0. Since rho is taken against dirToLight, spotDirection has to point
            // from the lit scene back towards the light.
            s << "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 "
                 "vertexColor)\n"
              << "{\n"
              << pointHead << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
              << "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
              << "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
              << "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, "
                 "1.0);\n"
              << "}\n";
        }
    }
    s << "\nvoid main()\n"
      << "{\n"
      << "    gl_Position = "
      << "glstate_matrix_mvp"
      << " * _glesVertex;\n";
    // OpenGL ES leaves the point size undefined when the shader does not write it, so point draws
    // need this line. That is why the topology takes part in the key.
    if (key.flags & kFFPoints)
        s << "    gl_PointSize = 1.0;\n";
    s << ((key.flags & kFFNoVertexColor) ? "    vec4 vertexColor = _glesFFColor;\n"
                                         : "    vec4 vertexColor = _glesColor;\n");
    if (eye)
        s << "    highp vec4 eyePosition  = "
          << "glstate_matrix_modelview0"
          << " * _glesVertex;\n";
    // Exactly one branch writes each stage's varying. Cube maps are tested first because their
    // varying has three components whatever the generation mode.
    for (int j = 0; j < key.stageCount; ++j)
    {
        const uint32_t mode = key.texGenModes[j];
        if (IsCube(key, j))
        {
            s << "    v_texCoord" << j << " = "
              << "vec3(" << TM(j) << " * _glesMultiTexCoord" << j << ");\n";
            // For reflection the texture coordinate input carries a normal, which the line before
            // has already put through the stage's matrix. GLSL's reflect expects it at unit
            // length, and it is not normalised here.
            if (mode == kTexGenCubeReflect)
                s << "{\n"
                  << "    vec3 n = v_texCoord" << j << ".xyz;\n"
                  << "    v_texCoord" << j << " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                  << "}\n";
        }
        else if (mode == kTexGenSphereMap)
            s << "{\n"
              << "    vec3 n = vec3("
              << "glstate_matrix_invtrans_modelview0"
              << " * _glesMultiTexCoord" << j << ");\n"
              << "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n"
              << "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
              << "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n"
              << "    v_texCoord" << j << " = vec2(" << TM(j) << " * vec4(texCoord, 0,0));\n"
              << "}\n";
        else if (mode == kTexGenObject)
            s << "    v_texGenObjCoord" << j << " = "
              << "(" << TM(j) << " * _glesMultiTexCoord" << j << ").xyzw;\n";
        else if (Bit(key.texCoordTransforms, 2 * j))
        {
            // The projective divide happens per vertex, since the varying has just two components.
            // Object-generated coordinates differ: they keep w and are divided per fragment.
            s << "    vec4 tmpTexCoord" << j << " = (" << TM(j) << " * _glesMultiTexCoord" << j << ").xyzw;\n";
            if (Bit(key.texCoordTransforms, 2 * j + 1))
                s << "    v_texCoord" << j << " = tmpTexCoord" << j << ".xy / tmpTexCoord" << j << ".w;\n";
            else
                s << "    v_texCoord" << j << " = tmpTexCoord" << j << ".xy;\n";
        }
        else
            s << "    v_texCoord" << j << " = _glesMultiTexCoord" << j << ".xy;\n";
    }
    // The fog factor's alpha is forced to 1, which makes the alpha of the premultiplied fog colour
    // 0. The fragment's color * _glesFogVar + _glesFogColorPreMul thus leaves alpha unfogged while
    // rgb blends towards the fog colour.
    const char* fogTail = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n"
                          "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    // Mode 3 squares the scaled depth before exp2, mode 2 uses it as it is and mode 1 is linear.
    // In mode 2, _glesFogParams.y = 0.5 at depth 2 gives exp2(-1) = 0.5; in mode 1, z = -0.1 and w
    // = 1 at depth 5 also give 0.5. Each mode takes its own components of the one vector.
    if (key.fogMode == 3)
        s << "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
          << "    _patchFog = _patchFog * _patchFog;\n"
          << fogTail;
    else if (key.fogMode == 2)
        s << "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" << fogTail;
    else if (key.fogMode == 1)
        s << "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n"
          << "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    if (lighting)
    {
        s << "    vec3 color        = "
          << ((key.flags & kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission") << ".rgb + "
          << (diffuseFromVertex ? "vertexColor" : "_glesFrontMaterial.ambient")
          << ".rgb * _glesLightModel.ambient.rgb;\n";
        if (key.lightCount > 0)
        {
            s << "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
            // The cap matches the four sets of light uniforms declared above, though a key can
            // describe eight lights.
            for (int j = 0; j < std::min<int>(key.lightCount, 4); ++j)
            {
                s << "    LightSourceParameters light" << j << ";\n"
                  << "    light" << j << ".diffuse = "
                  << "vorna_LightColor" << j << ";\n"
                  << "    light" << j << ".position = "
                  << "vorna_LightPosition" << j << ";\n"
                  << "    light" << j << ".spotDirection = "
                  << "vorna_SpotDirection" << j << ".xyz;\n"
                  << "    light" << j << ".atten = "
                  << "vorna_LightAtten" << j << ";\n";
                // Kind 1 is directional, 0 is spot and any other value is a point light. The last
                // two pass eyePosition, which exists here because one such light is enough to
                // clear the all-directional flag.
                const uint32_t kind = (key.lightTypes >> (4 * j)) & 0xF;
                if (kind == 1)
                    s << "    color += computeDirLight(light" << j << ", eyeNormal, vertexColor);\n";
                else if (kind == 0)
                    s << "    color += computeSpotLight(light" << j << ", eyePosition, eyeNormal, vertexColor);\n";
                else
                    s << "    color += computePointLight(light" << j << ", eyePosition, eyeNormal, vertexColor);\n";
            }
        }
        s << "    float alpha = " << (diffuseFromVertex ? "vertexColor" : "_glesFrontMaterial.diffuse") << ".a;\n"
          << "    v_color = vec4(color, alpha);\n";
    }
    else
        s << "    v_color = vertexColor;\n";
    s << "}\n";
    return s.str();
}

// Each float variable in this text carries its own precision, because a GLSL ES fragment shader
// has no default one for floats. A new declaration without a qualifier would fail to compile.
std::string GenerateFixedFunctionFragmentProgram(const FixedFunctionStateGLES& key, int glslVersion)
{
    const bool v300 = glslVersion >= 300;
    const char* V = v300 ? "in " : "varying ";
    const char* O = v300 ? "_glesFragColor" : "gl_FragColor";
    const bool alphaTest = key.alphaTestFunction != 0 && key.alphaTestFunction != 8;
    std::ostringstream s;
    if (v300)
        s << "#version " << glslVersion << " es\n";
    s << V << "lowp vec4 v_color;\n";
    if (alphaTest)
        s << "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
        s << V << "lowp vec4 _glesFogColorPreMul;\n" << V << "lowp vec4 _glesFogVar;\n";
    for (int i = 0; i < key.stageCount; ++i)
    {
        if (IsCube(key, i))
            s << V << "highp vec3 v_texCoord" << i << ";\n"
              << "uniform samplerCube u_sampler" << i << ";\n";
        else
            s << V << (key.texGenModes[i] == kTexGenObject ? "highp vec4 v_texGenObjCoord" : "mediump vec2 v_texCoord")
              << i << ";\n"
              << "uniform sampler2D u_sampler" << i << ";\n";
        s << "uniform lowp vec4 _glesTextureEnvColor" << i << ";\n";
    }
    if (v300)
        s << "out lowp vec4 _glesFragColor;\n";
    // Starting from v_color means a key without texture stages outputs the plain vertex colour.
    s << "\nvoid main()\n"
      << "{\n"
      << "    lowp vec4 color = v_color;\n";
    for (int i = 0; i < key.stageCount; ++i)
        if (!IsCube(key, i) && key.texGenModes[i] == kTexGenObject)
            s << "\thighp vec2 v_texCoord" << i << " = v_texGenObjCoord" << i << ".xy / v_texGenObjCoord" << i
              << ".w;\n";
    for (int i = 0; i < key.stageCount; ++i)
    {
        s << "    {\n        /* Combiner " << i << " */\n";
        // The local named texture hides the ES 3.00 function of that name only once its
        // initialiser has ended, so the call on the right still finds the function. The braces
        // around each stage end that scope, which lets the next stage call it again.
        s << "        lowp vec4 texture = " << (v300 ? "texture" : (IsCube(key, i) ? "textureCube" : "texture2D"))
          << "(u_sampler" << i << ", v_texCoord" << i << ");\n";
        // A copy is needed because a split stage writes color.rgb before color.a. The alpha half
        // must still see the previous stage's result, not the rgb just written.
        s << "        lowp vec4 prev = " << (i == 0 ? "v_color" : "color") << ";\n";
        // Equal words give one vec4 statement. Otherwise rgb must come before alpha: a dot3 colour
        // operation writes all four components, and the alpha statement then replaces the last
        // one.
        if (key.colorCombiners[i] == key.alphaCombiners[i])
            EmitCombiner(s, i, key.colorCombiners[i], 0);
        else
        {
            EmitCombiner(s, i, key.colorCombiners[i], 1);
            EmitCombiner(s, i, key.alphaCombiners[i], 2);
        }
        s << "    }\n";
    }
    if (key.fogMode == 0)
        s << "    " << O << " = color;\n";
    else
        s << "    " << O << " = color * _glesFogVar + _glesFogColorPreMul;\n";
    if (alphaTest)
    {
        // The table holds the opposite of each comparison, since it says when to discard: function
        // 2 passes below the reference, so it discards on ">=". Entries 0 and 1 are blank because
        // 0 emits no test and 1 discards unconditionally.
        static const char* const kDiscardWhen[8] = {"", "", ">=", "!=", ">", "<=", "==", "<"};
        if (key.alphaTestFunction == 1)
            s << "        discard;\n";
        else if (key.alphaTestFunction < 8)
            s << "    if (color.a " << kDiscardWhen[key.alphaTestFunction] << "_glesAlphaTestReference)\n"
              << "        discard;\n";
    }
    s << "}\n";
    return s.str();
}

// Writes one argument as a bracketed vec4 followed by a swizzle for the part: 0 is four
// components, 1 is rgb and 2 is alpha. Operands 1 and 3 replicate alpha, 2 and 3 take one minus
// the value. Operand 3 of source 1 for part 1 becomes "(vec4(1.0) - texture).aaa". Operands
// outside 0..3 get no swizzle.
void EmitCombinerSource(std::ostream& out, int stage, int part, int operand, int source)
{
    out << "(";
    if (operand == 2 || operand == 3)
        out << "vec4(1.0) - ";
    switch (source)
    {
    case 0:
        out << "prev";
        break;
    case 1:
        out << "texture";
        break;
    case 2:
        out << "_glesTextureEnvColor" << stage;
        break;
    case 3:
        out << "v_color";
        break;
    default:
        // An unknown source is logged and replaced by white, so the text still compiles.
        LogToConsole("Error: Unsupported combiner source %d\n", source);
        out << "vec4(1.0)";
        break;
    }
    out << ")";
    static const char* const kColorSwizzle[3] = {".rgba", ".rgb", ".a"};
    static const char* const kAlphaSwizzle[3] = {".aaaa", ".aaa", ".a"};
    if (operand == 0 || operand == 2)
        out << kColorSwizzle[part];
    else if (operand == 1 || operand == 3)
        out << kAlphaSwizzle[part];
}

// Decodes the combiner word and writes a single assignment to color, color.rgb or color.a as part
// selects. The text relies on the locals prev and texture, so it must be placed inside a stage's
// braces.
void EmitCombiner(std::ostream& out, int stage, uint32_t word, int part)
{
    static const char* const kTypes[3] = {"vec4", "vec3", "float"};
    static const char* const kSuffix[3] = {"", ".rgb", ".a"};
    const DecodedCombiner d = DecodeCombinerWord(word, true);
    const int src0 = d.sources[0], src1 = d.sources[1], src2 = d.sources[2];
    const int operand0 = d.operands[0], operand1 = d.operands[1], operand2 = d.operands[2];
    const uint32_t scale = d.scale;
    const int op = d.operation;
    const bool threeArgs = d.threeArguments;
    // A dot product yields the whole vec4. The rgb request is therefore widened to all components,
    // and the alpha request emits nothing, which leaves color.a as the earlier statements set it.
    if (!threeArgs && (op == kCombDot3 || op == kCombDot3RGBA))
    {
        if (part == 2)
            return;
        part = 0;
    }
    auto S = [&](int arg, int p)
    {
        if (arg == 0)
            EmitCombinerSource(out, stage, p, operand0, src0);
        else if (arg == 1)
            EmitCombinerSource(out, stage, p, operand1, src1);
        else
            EmitCombinerSource(out, stage, p, operand2, src2);
    };
    out << "        color" << kSuffix[part] << " = ";
    switch (op)
    {
    case kCombReplace:
        S(0, part);
        break;
    case kCombModulate:
        // S writes straight into the stream and returns nothing, so the pieces are joined with
        // comma operators. These evaluate strictly left to right, and that order is the order of
        // the generated text.
        S(0, part), out << " * ", S(1, part);
        break;
    case kCombAdd:
        out << "(", S(0, part), out << " + ", S(1, part), out << ")";
        break;
    case kCombAddSigned:
        // The bias of one half lets the second argument lower the result as well as raise it: 0.75
        // + 0.25 - 0.5 = 0.5.
        out << "(", S(0, part), out << " + ", S(1, part),
            out << " - " << kTypes[part] << "(0.5)"
                << ")";
        break;
    case kCombSubtract:
        out << "(", S(0, part), out << " - ", S(1, part), out << ")";
        break;
    case kCombLerp:
        // GLSL's mix returns its first argument at weight 0, so argument 1 goes first. A weight of
        // 0.25 gives a quarter of argument 0 and three quarters of argument 1. The weight is
        // requested as part 2, a scalar, for rgb and alpha alike.
        out << "mix(", S(1, part), out << ", ", S(0, part), out << ", ", S(2, 2), out << ")";
        break;
    case kCombDot3:
        // Inputs in 0..1 stand for signed vectors, hence the half subtracted from each, and the
        // factor 4 restores the range: (1, 0.5, 0.5) with itself gives 4 * 0.25 = 1. Alpha comes
        // from argument 0 here, while the RGBA form spreads the product over all four components.
        out << "vec4"
            << "(vec3(4.0 * dot(",
            S(0, 1), out << " - vec3(0.5), ", S(1, 1), out << " - vec3(0.5))), ", S(0, 2), out << ")";
        break;
    case kCombDot3RGBA:
        out << "vec4"
            << "(4.0 * dot(",
            S(0, 1), out << " - vec3(0.5), ", S(1, 1), out << " - vec3(0.5)))";
        break;
    case kCombMulAdd:
        out << "(", S(0, part), out << " * ", S(2, part), out << " + ", S(1, part), out << ")";
        break;
    case kCombMulSub:
        out << "(", S(0, part), out << " * ", S(2, part), out << " - ", S(1, part), out << ")";
        break;
    default:
        LogToConsoleError("Error: Unsupported combiner operation %d\n", op);
        out << kTypes[part] << "(1.0)";
        break;
    }
    // Appending the factor scales the entire expression because the cases above emit a product, a
    // call or something in brackets. A new operation must keep to that, or the scale would bind to
    // its last term alone.
    if (scale != 1)
        out << " * float(" << scale << ".0)";
    out << ";\n";
}

// A 32-bit FNV-1a hash cut to its low 14 bits, so ids run from 0 to 16383. The same name gives the
// same id in every program, which lets programs share a buffer; different names can collide. The
// uint8_t cast keeps characters above 127 from being sign-extended.
int32_t FixedFunctionBlockNameId(const char* name)
{
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c != 0; ++c)
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    return int32_t(hash & 0x3FFF);
}

namespace
{
// Mirrors the program current in GL; all ones means unknown, since 0 is a legal argument of
// glUseProgram. Code that calls glUseProgram directly or changes the context must invalidate it,
// or a later bind may be skipped wrongly.
uint32_t gCurrentProgram = 0xFFFFFFFFu;
}

void UseProgramCachedGLES(uint32_t program)
{
    if (program == gCurrentProgram)
        return;
    gCurrentProgram = program;
    glUseProgram(program);
}

void InvalidateProgramCacheGLES() { gCurrentProgram = 0xFFFFFFFFu; }

// Links at once, so a GL context must be current and both shaders compiled. The destructor deletes
// the program and leaves the two shader objects alone.
FixedFunctionProgramGLES::FixedFunctionProgramGLES(uint32_t vertexShader, uint32_t fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    Link();
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES()
{
    if (m_Program != 0)
    {
        // GL may hand the deleted name to a new program. If the cache still held it, binding that
        // new program would look redundant and be skipped.
        if (gCurrentProgram == m_Program)
            InvalidateProgramCacheGLES();
        glDeleteProgram(m_Program);
    }
}

void FixedFunctionProgramGLES::Link()
{
    GLuint program = glCreateProgram();
    // Attribute locations take effect at link time, so they have to be bound before glLinkProgram.
    BindFixedAttributeLocations(program);
    glAttachShader(program, m_VertexShader);
    glAttachShader(program, m_FragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        // The log is read before the program is deleted. Returning here leaves m_Program
        // unassigned and no uniforms collected, and Apply does nothing while m_Program is 0.
        ReportShaderErrors(program, 2, nullptr, "fixed function");
        glDeleteProgram(program);
        return;
    }
    m_Program = program;
    // The sampler assignments at the end use glUniform1i, which writes to the current program.
    UseProgramCachedGLES(program);

    // Uniform blocks (OpenGL ES 3.0 with blocks for the fixed-function matrices).
    GLint blockCount = 0;
    // The block queries belong to OpenGL ES 3.0. Without the capability blockCount stays 0 and
    // none of the calls below that need blocks are made.
    if (gGraphicsCaps.useUniformBlocksForFixedFunction)
        glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
    for (GLint b = 0; b < blockCount; ++b)
    {
        char name[64] = {};
        glGetActiveUniformBlockName(program, GLuint(b), sizeof(name), nullptr, name);
        GLint size = 0;
        glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        FixedFunctionBlockGLES block;
        block.nameId = FixedFunctionBlockNameId(name);
        block.size = size;
        // The binding point equals the block's index, and m_Blocks is filled in that same order. A
        // uniform's block index can therefore be used directly as an index into m_Blocks.
        block.binding = b;
        glUniformBlockBinding(program, GLuint(b), GLuint(b));
        m_Blocks.push_back(block);
        // Declared to the device, which keeps one buffer per block shape.
        if (IsGfxDevice())
            GetRealGfxDevice().SetConstantBufferInfo(block.nameId, block.size);
    }

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        if (std::strncmp(name, "u_sampler", 9) == 0)
            continue;
        // GL reports a struct member by its dotted name, while the built-in table is asked for the
        // plain one, so the ambient colour is translated. Only the lookup uses the translated
        // name; the location must be queried with the original.
        const char* lookup = std::strcmp(name, "_glesLightModel.ambient") == 0 ? "glstate_lightmodel_ambient" : name;
        int index = -1;
        const BuiltinNameKind kind = FindBuiltinShaderName(lookup, &index);
        // A name that does not resolve to a vector or a per-draw matrix gets no entry, so Apply
        // never writes it.
        if (kind != kBuiltinNameVector && kind != kBuiltinNamePerDrawMatrix)
            continue;
        FixedFunctionUniformGLES uniform;
        uniform.kind = kind;
        uniform.index = index;
        uniform.type = type;
        GLint blockIndex = -1;
        if (!m_Blocks.empty())
        {
            const GLuint u = GLuint(i);
            glGetActiveUniformsiv(program, 1, &u, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
            glGetActiveUniformsiv(program, 1, &u, GL_UNIFORM_OFFSET, &uniform.offset);
        }
        // A block member has an offset and no location, and a plain uniform the reverse. Apply
        // chooses the path by whether block is non-negative.
        if (blockIndex >= 0)
            uniform.block = blockIndex;
        else
            uniform.location = glGetUniformLocation(program, name);
        m_Uniforms.push_back(uniform);
    }
    // Stage N samples texture unit N. The assignment is part of the program's state, so once after
    // linking is enough. Stages the program does not use return location -1 and are passed over.
    for (int unit = 0; unit < 8; ++unit)
    {
        const std::string sampler = "u_sampler" + std::to_string(unit);
        const GLint location = glGetUniformLocation(program, sampler.c_str());
        if (location >= 0)
            glUniform1i(location, unit);
    }
}

// Answers from the uniforms that survived linking: a matrix that is declared but does not affect
// the output may be dropped by the linker and then reported as absent.
bool FixedFunctionProgramGLES::HasPerDrawMatrix(int index) const
{
    for (const FixedFunctionUniformGLES& u : m_Uniforms)
        if (u.kind == kBuiltinNamePerDrawMatrix && u.index == index)
            return true;
    return false;
}

// Uploads the collected uniforms from two tables indexed by built-in number, so both arrays must
// reach the highest index the program uses. Block members go through uniformBuffers, which may be
// null, in which case they are skipped; the others are set on the program directly.
void FixedFunctionProgramGLES::Apply(const float (*vectors)[4], const float (*perDrawMatrices)[16],
                                     UniformBufferSetGLES* uniformBuffers)
{
    if (m_Program == 0)
        return;
    UseProgramCachedGLES(m_Program);
    const bool blocks = uniformBuffers != nullptr && !m_Blocks.empty();
    // Done once before the loop, because FindBuffer is called below for each member and the
    // bindings have to start afresh for this program.
    if (blocks)
        uniformBuffers->ResetBindings();
    for (FixedFunctionUniformGLES& u : m_Uniforms)
    {
        const bool matrix = u.kind == kBuiltinNamePerDrawMatrix;
        const float* value = matrix ? perDrawMatrices[u.index] : vectors[u.index];
        if (u.block >= 0)
        {
            if (!blocks)
                continue;
            const FixedFunctionBlockGLES& block = m_Blocks[size_t(u.block)];
            const int buffer = uniformBuffers->FindBuffer(block.nameId, block.binding, block.size);
            // The sizes are in bytes: a 4x4 float matrix takes 64 and a vector 16. A negative
            // result from FindBuffer leaves this member unwritten.
            if (buffer >= 0)
                uniformBuffers->SetData(buffer, u.offset, value, matrix ? 64 : 16);
            continue;
        }
        const int floats = u.type == GL_FLOAT_MAT4 ? 16 : u.type == GL_FLOAT_MAT3 ? 9 : u.type == GL_FLOAT ? 1 : 4;
        float packed[16];
        if (u.type == GL_FLOAT_MAT3)
        {
            // Takes the upper-left 3x3 of a column-major 4x4 matrix by dropping the fourth value
            // of each column: elements 4, 5 and 6 land in 3, 4 and 5. It must precede the
            // comparison, which works on the packed form.
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    packed[c * 3 + r] = value[c * 4 + r];
            value = packed;
        }
        // Uniform values stay with their program, so the last value remains valid while other
        // programs are in use, provided nothing else writes these uniforms. The written flag
        // forces the first upload, whatever lastValue holds. The comparison is bytewise, so 0.0
        // and -0.0 count as different and are sent again.
        if (u.written && std::memcmp(u.lastValue, value, sizeof(float) * size_t(floats)) == 0)
            continue;
        std::memcpy(u.lastValue, value, sizeof(float) * size_t(floats));
        u.written = true;
        switch (u.type)
        {
        case GL_FLOAT_MAT4:
            // OpenGL ES 2.0 accepts no transpose, so the matrices must already be column-major.
            glUniformMatrix4fv(u.location, 1, GL_FALSE, value);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(u.location, 1, GL_FALSE, value);
            break;
        case GL_FLOAT:
            glUniform1f(u.location, value[0]);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(u.location, 1, value);
            break;
        default:
            glUniform4fv(u.location, 1, value);
            break;
        }
    }
}
