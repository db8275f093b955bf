// The fixed-function key, the generated Metal source and the parameter sets of its uniform structures.
#include "Runtime/Metal/FixedFunctionMetal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Metal/MetalTransforms.h"

// Turns fixed-function state into a compact key, and the key into Metal source for one vertex and
// one fragment function, with the parameter sets that fill their uniform buffers.
// BuildFixedFunctionKey folds lights, texture units, fog, alpha test and vertex inputs into the
// key; the Generate functions hand it to VertexPart and FragmentPart. Both parts rely on
// UnitSamplesTexture and TexcoordMember, which keeps the vertex output and the fragment input
// alike. BuildFixedFunctionParameterSets takes no key, since both uniform structures are written
// in full whatever the key, but its order of names must follow their members.
void BuildFixedFunctionParameterSets(GpuProgramParameterSet& vertexSet, GpuProgramParameterSet& fragmentSet)
{
    const int32_t vb = vertexSet.AddConstantBuffer("ffpMtlVProgUniform", kFixedFunctionVertexUniformSize);
    // One running offset serves both lambdas: a matrix moves it by 64 bytes, a vector by 16. The
    // 12 matrices end at 768, the nine state vectors at 912 and the 32 light vectors at 1424, the
    // declared size.
    int32_t offset = 0;
    auto matrix = [&](const std::string& name)
    {
        vertexSet.AddMatrixParam(offset, 0, name.c_str(), 4, 4, vb, nullptr);
        offset += 64;
    };
    auto vector = [&](GpuProgramParameterSet& set, int32_t buffer, const std::string& name)
    {
        set.AddVectorParam(offset, 0, 4, name.c_str(), buffer, nullptr);
        offset += 16;
    };
    matrix("glstate_matrix_mvp");
    matrix("glstate_matrix_modelview0");
    matrix("glstate_matrix_invtrans_modelview0");
    matrix("_glesNormalMatrix");
    for (int i = 0; i < 8; ++i)
        matrix("glstate_matrix_texture" + std::to_string(i));
    for (const char* name : {"_glesFogColor", "_glesFogParams", "glstate_lightmodel_ambient", "_glesFFColor",
                             "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular",
                             "_glesFrontMaterial.shininess", "_glesFrontMaterial.emission"})
        vector(vertexSet, vb, name);
    // Grouped by property first, then by light: vorna_LightColor0 sits at 912 and
    // vorna_LightPosition0 at 912 + 8 * 16 = 1040. Swapping the loops would send light values to
    // the wrong members of the generated structure.
    for (const char* prefix : {"vorna_LightColor", "vorna_LightPosition", "vorna_SpotDirection", "vorna_LightAtten"})
        for (int i = 0; i < 8; ++i)
            vector(vertexSet, vb, prefix + std::to_string(i));
    vertexSet.MakeReady();

    const int32_t fb = fragmentSet.AddConstantBuffer("ffpMtlFShaderUniform", kFixedFunctionFragmentUniformSize);
    // The fragment buffer counts from 0 again; both lambdas share this variable, so without the
    // reset its members would land behind the vertex ones.
    offset = 0;
    for (int i = 0; i < 4; ++i)
        vector(fragmentSet, fb, "_glesTextureEnvColor" + std::to_string(i));
    vector(fragmentSet, fb, "_glesAlphaTestReference");
    fragmentSet.MakeReady();
}

FixedFunctionStateGLES BuildFixedFunctionKey(const MetalTransformState& state, int32_t fogMode, int32_t alphaTest,
                                             const VertexChannelBindings& bindings)
{
    FixedFunctionStateGLES key;
    // Clearing the whole structure leaves the entries of absent lights and units at 0, so leftover
    // bytes cannot make two equal states look like different keys.
    std::memset(&key, 0, sizeof(key));
    if (state.LightingOn())
    {
        key.flags |= kFFLighting;
        const int32_t count = std::min<int32_t>(state.LightCount(), kMetalMaxLights);
        key.lightCount = uint8_t(count);
        // Stays true when there are no lights, so the flag is set then too; VertexPart tests
        // lightCount as well before it relies on the flag.
        bool allDirectional = true;
        for (int32_t i = 0; i < count; ++i)
        {
            // Four bits per light: kinds 1 and 2 for lights 0 and 1 pack to 0x21. VertexPart
            // unpacks with the same shift and treats 0 as a spot light, 1 as directional and
            // anything else as a point light.
            const uint32_t kind = uint32_t(state.LightKind(i)) & 0xF;
            key.lightTypes |= kind << (4 * i);
            allDirectional = allDirectional && kind == 1;
        }
        if (allDirectional)
            key.flags |= kFFAllLightsDirectional;
        if (state.SeparateSpecular())
            key.flags |= kFFSeparateSpecular;
        // The two flags exclude each other. Mode 0 sets neither, and an unknown mode is logged and
        // also sets neither, so lighting falls back to the material's own colours.
        if (state.ColorMaterial() == 1)
            key.flags |= kFFColorMaterialEmission;
        else if (state.ColorMaterial() == 2)
            key.flags |= kFFColorMaterialAmbientDiffuse;
        else if (state.ColorMaterial() != 0)
            ErrorString("Unsupported color material mode");
    }

    key.stageCount = uint8_t(std::min<int32_t>(state.GetUnitCount(), kMetalMaxTextureUnits));
    for (int i = 0; i < key.stageCount; ++i)
    {
        const TextureUnitStateMetal& unit = state.GetUnit(i);
        if (unit.dimension == 4)
            key.cubeMapStages |= uint8_t(1u << i);
        key.colorCombiners[i] = uint32_t(unit.colorCombiner);
        key.alphaCombiners[i] = uint32_t(unit.alphaCombiner);
        key.texGenModes[i] = unit.texGen;
        // Two bits per unit: the low one asks for the texture matrix, the high one for a divide by
        // w. A projected unit 1 with a non-identity matrix gives 3 << 2 = 0xC. VertexPart looks at
        // the high bit only where the low one is set.
        if (unit.texGen != 0 || !unit.identity)
            key.texCoordTransforms |= 1u << (2 * i);
        if (unit.projected)
            key.texCoordTransforms |= 2u << (2 * i);
    }
    key.fogMode = uint8_t(fogMode == -1 ? 0 : fogMode);
    // Function 8 lets every fragment through, so it is folded into 0 and shares its key with draws
    // that have no alpha test.
    key.alphaTestFunction = uint8_t(alphaTest != 0 && alphaTest != -1 && alphaTest != 8 ? alphaTest : 0);
    if (bindings.channels[kVertexCompColor] != kShaderChannelColor)
        key.flags |= kFFNoVertexColor;
    // The normal channel may feed any component, a texture coordinate included, so the whole range
    // is searched; one match settles it.
    for (int t = kVertexCompVertex; t <= kVertexCompTexCoord7; ++t)
        if (bindings.channels[t] == kShaderChannelNormal)
        {
            key.flags |= kFFNormalsPresent;
            break;
        }
    return key;
}

bool UnitSamplesTexture(const FixedFunctionStateGLES& key, int unit)
{
    // The bounds come first because the unit indexes the combiner arrays below.
    if (unit < 0 || unit >= key.stageCount || unit >= 8)
        return false;
    auto reads = [](uint32_t word)
    {
        // Decodes with the same arguments as CombinerStatement, so both see the same sources. All
        // three source slots are looked at, whether or not the operation uses each of them.
        const DecodedCombiner d = DecodeCombinerWord(word, false);
        if (d.operation >= int32_t(kCombUnsupported))
            return false;
        return d.sources[0] == kCombSrcTexture || d.sources[1] == kCombSrcTexture || d.sources[2] == kCombSrcTexture;
    };
    return reads(key.colorCombiners[unit]) || reads(key.alphaCombiners[unit]);
}

namespace
{
// Callers pass plain bit numbers for key.flags; these have to agree with the kFF constants that
// BuildFixedFunctionKey sets.
bool Bit(uint32_t value, int bit) { return ((value >> bit) & 1u) != 0; }

bool LightingOn(const FixedFunctionStateGLES& key) { return Bit(key.flags, 0); }
bool ColorMaterialAny(const FixedFunctionStateGLES& key)
{
    return (key.flags & (kFFColorMaterialAmbientDiffuse | kFFColorMaterialEmission)) != 0;
}
// No vertex colour at all: lighting with the material's colours only.
bool UsesVertexColorInput(const FixedFunctionStateGLES& key)
{
    // False only for lighting without colour material. VertexPart then declares no vertexColor
    // variable, and its lighting code does not name one either, since both colour-material bits
    // are clear.
    return !(LightingOn(key) && !ColorMaterialAny(key));
}
bool IsCube(const FixedFunctionStateGLES& key, int unit) { return Bit(key.cubeMapStages, unit); }

void TexcoordMember(std::ostream& s, const FixedFunctionStateGLES& key, int n)
{
    // Object generation keeps all four components because FragmentPart divides by w for each
    // pixel.
    if (key.texGenModes[n] == kTexGenObject)
        s << "\tfloat4 texcoord" << n << ";\n";
    else if (IsCube(key, n))
        s << "\tfloat3 texcoord" << n << ";\n";
    else
        s << "\tfloat2 texcoord" << n << ";\n";
}

void Header(std::ostream& s)
{
    // Pins number formatting, so that a global locale with digit grouping or the like cannot
    // change the indices written into the source.
    s.imbue(std::locale::classic());
    s << "#include <metal_stdlib>\n" << "using namespace metal;\n";
}

void UniformMember(std::ostream& s, const char* type, const std::string& name)
{
    s << "\t" << type << "\t" << name << ";\n";
}

void VertexPart(std::ostream& s, const FixedFunctionStateGLES& key)
{
    const bool lighting = LightingOn(key);
    const bool vertexColor = UsesVertexColorInput(key);
    const bool constantColor = Bit(key.flags, 4);
    const bool normals = (key.flags & kFFNormalsPresent) != 0;
    const int units = std::min<int>(key.stageCount, 8);

    s << "struct ffpMtlVProgInput\n" << "{\n" << "\tfloat4\tpos [[attribute(" << 0 << ")]];\n";
    // Attribute numbers are packed: an absent input leaves no gap. With no colour, a normal and
    // units 0 and 2 sampled, the normal gets 1, texcoord0 gets 2 and texcoord2 gets 3. The vertex
    // descriptor used with this function must number its attributes in the same order.
    int attribute = 1;
    if (!constantColor && vertexColor)
        s << "\tfloat4 color [[attribute(" << attribute++ << ")]];\n";
    if (normals)
        s << "\tfloat3 normal [[attribute(" << attribute++ << ")]];\n";
    for (int n = 0; n < units; ++n)
        if (UnitSamplesTexture(key, n))
            s << "\tfloat3 texcoord" << n << " [[attribute(" << attribute++ << ")]];\n";
    s << "};\n";

    s << "struct ffpMtlVProgOutput\n" << "{\n" << "\tfloat4\tscreen_pos [[position]];\n" << "\tfloat4\tv_color;\n";
    for (int n = 0; n < units; ++n)
        if (UnitSamplesTexture(key, n))
            TexcoordMember(s, key, n);
    if (key.fogMode > 0)
        s << "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    // Metal leaves the size of point primitives undefined unless the vertex function writes it, so
    // it is declared for all keys and set to 1 in the body.
    s << "\tfloat\tpoint_sz [[point_size]];\n" << "};\n\n";

    s << "struct LightSourceParameters\n"
      << "{\n"
      << "\tfloat4\tdiffuse;\n"
      << "\tfloat4\tposition;\n"
      << "\tfloat4\tatten;\n"
      << "\tfloat3\tspotDirection;\n"
      << "};\n"
      << "struct MaterialParameters\n"
      << "{\n"
      << "\tfloat4\tdiffuse;\n"
      << "\tfloat4\tspecular;\n"
      << "\tfloat\tshininess;\n"
      << "};\n\n";

    if (lighting)
    {
        s << "float3 direction(float4 from, float4 to);\n"
          << "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
             "MaterialParameters mat);\n"
          << "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n"
          << "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat);\n"
          << "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat);\n";
        // Works on homogeneous points. With both w at 1 the result is to - from; with to.w at 0
        // the light's xyz is taken as a direction and the vertex position drops out. The result is
        // not normalised.
        s << "float3 direction(float4 from, float4 to)\n"
          << "{\n"
          << "\treturn (to.xyz * from.w - from.xyz * to.w);\n"
          << "}\n\n";
        // Diffuse term plus, when asked for, a highlight. Both are scaled by light.diffuse; a
        // light has no specular colour of its own.
        s << "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
             "MaterialParameters mat)\n"
          << "{\n"
          << "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
          << "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
        // The half vector takes (0, 0, 1) as the direction to the viewer, so the highlight does
        // not depend on the eye position. The NdotL test keeps it off surfaces turned away from
        // the light.
        if (Bit(key.flags, 1))
            s << "\tif (NdotL > 0.0)\n"
              << "\t{\n"
              << "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"
              << "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
              << "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
              << "    }\n";
        s << "\treturn color;\n" << "}\n\n";
        s << "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n"
          << "{\n"
          << "    float3 dirToLight = light.position.xyz;\n"
          << "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
          << "}\n\n";
        // Shared by point and spot lights. The squared distance must be taken before dirToLight is
        // scaled to unit length, or it would be 1 everywhere. With atten.z = 0.25 and a distance
        // of 2, att is 1 / (1 + 0.25 * 4) = 0.5.
        const char* const pointLines = "    float3 dirToLight = direction(eyePosition, light.position);\n"
                                       "    float distSqr = dot(dirToLight, dirToLight);\n"
                                       "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                       "    dirToLight *= rsqrt(distSqr);\n";
        s << "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat)\n"
          << "{\n"
          << pointLines << "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
          << "}\n\n";
        // The cone fades linearly from rho = atten.x to full strength at atten.x + 1 / atten.y.
        // With 0.5 and 4, a rho of 0.625 gives 0.5 and 0.75 gives 1. As rho is the dot product
        // with dirToLight, spotDirection has to point back towards the light.
        s << "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
             "MaterialParameters mat)\n"
          << "{\n"
          << pointLines << "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
          << "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
          << "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
          << "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n"
          << "}\n";
    }

    // Members must keep the order and sizes that BuildFixedFunctionParameterSets counts: 64 bytes
    // per matrix, 16 per vector. Even the single shininess value is a float4, so that no member
    // breaks the 16-byte steps.
    s << "struct ffpMtlVProgUniform\n" << "{\n";
    for (const char* name : {"mvp", "mv", "mv_invt", "normalMatrix"})
        UniformMember(s, "float4x4", name);
    for (int i = 0; i < 8; ++i)
        UniformMember(s, "float4x4", "matrix_texture" + std::to_string(i));
    for (const char* name : {"fogColor", "fogParams", "lightmodel_ambient", "ff_color", "mat_ambient", "mat_diffuse",
                             "mat_specular", "mat_shininess", "mat_emission"})
        UniformMember(s, "float4", name);
    for (const char* suffix : {"Diffuse", "Position", "SpotDirection", "Atten"})
        for (int i = 0; i < 8; ++i)
            UniformMember(s, "float4", "light" + std::to_string(i) + suffix);
    s << "};\n";

    s << "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
         "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n"
      << "{\n"
      << "\tffpMtlVProgOutput mtl_o;\n"
      << "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n"
      << "\tmtl_o.point_sz = 1.0f;\n";

    // Declared only when something below reads it: a light that is not directional, or sphere-map
    // or cube-reflection coordinates. A new reader of eyePosition has to be added to this
    // condition, or its source will not compile.
    bool eyePosition = lighting && key.lightCount > 0 && !Bit(key.flags, 2);
    for (int n = 0; n < units; ++n)
        eyePosition = eyePosition || key.texGenModes[n] == kTexGenSphereMap || key.texGenModes[n] == kTexGenCubeReflect;
    if (eyePosition)
        s << "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";

    for (int n = 0; n < units; ++n)
    {
        // A unit skipped here has no texcoord member in the input or output structure, so a
        // statement naming one would not compile.
        if (!UnitSamplesTexture(key, n))
            continue;
        // Sphere mapping takes the incoming coordinate as the normal and reflects the eye
        // direction about it. A reflection of (0, 0, 1) becomes (0, 0, 2) after the addition, m is
        // 1/4 and the coordinate (0.5, 0.5), the middle of the map.
        const uint32_t mode = key.texGenModes[n];
        if (IsCube(key, n))
        {
            // The w of 0 leaves out any translation in the matrix. For cube reflection this result
            // is the normal, which the next statement replaces with the reflected vector.
            s << "\tmtl_o.texcoord" << n << " = (mtl_u.matrix_texture" << n << " * float4(mtl_i.texcoord" << n
              << ", 0)).xyz;\n";
            if (mode == kTexGenCubeReflect)
                s << "\tmtl_o.texcoord" << n << " = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord" << n
                  << ");\n";
        }
        else if (mode == kTexGenSphereMap)
            s << "{\n"
              << "    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord" << n << ", 0));\n"
              << "    float3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + float3(0,0,1);\n"
              << "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
              << "    float2 texCoord = refl.xy * m + float2(0.5, 0.5);\n"
              << "    mtl_o.texcoord" << n << " = (mtl_u.matrix_texture" << n << " * float4(texCoord, 0, 0)).xy;\n"
              << "}\n";
        else if (mode == kTexGenObject)
            s << "    mtl_o.texcoord" << n << " = mtl_u.matrix_texture" << n << " * float4(mtl_i.texcoord" << n
              << ", 1);\n";
        else if (Bit(key.texCoordTransforms, 2 * n))
        {
            // The variable carries the unit number because several units may declare one in the
            // same function body; the sphere-map branch opens a block of its own instead.
            s << "    float4 tmpTexCoord" << n << " = mtl_u.matrix_texture" << n << " * float4(mtl_i.texcoord" << n
              << ", 1);\n";
            s << "    mtl_o.texcoord" << n << " = tmpTexCoord" << n;
            if (Bit(key.texCoordTransforms, 2 * n + 1))
                s << ".xy / tmpTexCoord" << n << ".w;\n";
            else
                s << ".xy;\n";
        }
        else
            s << "\tmtl_o.texcoord" << n << " = mtl_i.texcoord" << n << ".xy;\n";
    }

    if (vertexColor)
        s << (constantColor ? "\tfloat4 vertexColor = mtl_u.ff_color;\n" : "\tfloat4 vertexColor = mtl_i.color;\n");

    if (lighting)
    {
        // A colour-material bit puts the vertex colour in place of the material's value. These
        // bits also make UsesVertexColorInput true, so vertexColor has been declared by now.
        const char* emission = Bit(key.flags, 6) ? "vertexColor" : "mtl_u.mat_emission";
        const char* ambient = Bit(key.flags, 5) ? "vertexColor" : "mtl_u.mat_ambient";
        const char* diffuse = Bit(key.flags, 5) ? "vertexColor" : "mtl_u.mat_diffuse";
        s << "\tfloat3 color = " << emission << ".rgb + " << ambient << ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
        // Without normals the input structure has no normal member, so the lights are left out and
        // only emission and ambient light remain.
        if (key.lightCount > 0 && normals)
        {
            s << "\tMaterialParameters mat;\n"
              << "\tmat.diffuse = " << diffuse << ";\n"
              << "\tmat.specular = mtl_u.mat_specular;\n"
              << "\tmat.shininess = mtl_u.mat_shininess.x;\n"
              << "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
            for (int l = 0; l < key.lightCount && l < 8; ++l)
            {
                s << "\tLightSourceParameters light" << l << ";\n"
                  << "\tlight" << l << ".diffuse = mtl_u.light" << l << "Diffuse;\n"
                  << "\tlight" << l << ".position = mtl_u.light" << l << "Position;\n"
                  << "\tlight" << l << ".spotDirection = mtl_u.light" << l << "SpotDirection.xyz;\n"
                  << "\tlight" << l << ".atten = mtl_u.light" << l << "Atten;\n";
                // Spot and point calls name eyePosition. Such a kind also keeps the
                // all-directional flag clear, which is what gets eyePosition declared above.
                const uint32_t kind = (key.lightTypes >> (4 * l)) & 0xF;
                if (kind == 0)
                    s << "\tcolor += computeSpotLight(light" << l << ", eyePosition, eyeNormal, mat);\n";
                else if (kind == 1)
                    s << "\tcolor += computeDirLight(light" << l << ", eyeNormal, mat);\n";
                else
                    s << "\tcolor += computePointLight(light" << l << ", eyePosition, eyeNormal, mat);\n";
            }
        }
        s << "    float alpha = " << diffuse << ".a;\n" << "    mtl_o.v_color = float4(color, alpha);\n";
    }
    else
        s << "    mtl_o.v_color = vertexColor;\n";

    // fogVar is the share of the fragment's colour that is kept. Mode 3 squares the product before
    // exp2, so a product of 2 gives 2^-4 = 0.0625; mode 2 gives 0.5 for a product of 1. Mode 1 is
    // linear: with z = -0.01 and w = 1.1, a depth of 60 gives 0.5.
    if (key.fogMode == 3)
        s << "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n"
          << "\t_patchFog = _patchFog * _patchFog;\n"
          << "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    else if (key.fogMode == 2)
        s << "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n"
          << "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    else if (key.fogMode == 1)
        s << "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, "
             "1.0));\n";
    // Setting alpha to 1 before the second statement makes the premultiplied fog alpha 0, so the
    // fragment's own alpha passes through fog unchanged.
    if (key.fogMode > 0)
        s << "\tmtl_o.fogVar.a = 1.0;\n" << "\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
    s << "\treturn mtl_o;\n" << "};\n";
}

// The values index the type, target and swizzle tables in Argument and CombinerStatement, so they
// must stay 0, 1 and 2.
enum CombinerMode
{
    kModeRGBA = 0,
    kModeRGB = 1,
    kModeAlpha = 2,
};

// Writes one operand, such as "(float4(1.0) - texture).aaa" for operand 3 in RGB mode. Operands 2
// and 3 invert, 1 and 3 take alpha. The parentheses make the swizzle apply to the difference and
// not just to its last term.
void Argument(std::ostream& s, int unit, int mode, int source, int operand)
{
    s << "(";
    if (operand == 2 || operand == 3)
        s << "float4(1.0) - ";
    switch (source)
    {
    case kCombSrcPrevious:
        s << "prev";
        break;
    case kCombSrcTexture:
        s << "texture";
        break;
    case kCombSrcConstant:
        s << "mtl_u.textureEnvColor" << unit;
        break;
    case kCombSrcPrimary:
        s << "mtl_i.v_color";
        break;
    default:
        LogToConsole("Error: Unsupported combiner source %d\n", source);
        s << "float4(1.0)";
        break;
    }
    s << ")";
    static const char* const kColor[3] = {".rgba", ".rgb", ".a"};
    static const char* const kAlpha[3] = {".aaaa", ".aaa", ".a"};
    if (operand == 0 || operand == 2)
        s << kColor[mode];
    else if (operand == 1 || operand == 3)
        s << kAlpha[mode];
}

void CombinerStatement(std::ostream& s, int unit, uint32_t word, int mode)
{
    static const char* const kTypes[3] = {"float4", "float3", "float"};
    static const char* const kTarget[3] = {"", ".rgb", ".a"};
    const DecodedCombiner d = DecodeCombinerWord(word, false);
    const char* type = kTypes[mode];
    // Argument writes straight into the stream, so the pieces below are joined with comma
    // operators, whose left-to-right order is guaranteed. Passing such calls as function arguments
    // would not fix the order of the text.
    auto A = [&](int k, int m) { Argument(s, unit, m, d.sources[k], d.operands[k]); };
    s << "        color" << kTarget[mode] << " = ";
    switch (d.operation)
    {
    case kCombReplace:
        A(0, mode);
        break;
    case kCombModulate:
        A(0, mode), s << " * ", A(1, mode);
        break;
    case kCombAdd:
        s << "(", A(0, mode), s << " + ", A(1, mode), s << ")";
        break;
    case kCombAddSigned:
        s << "(", A(0, mode), s << " + ", A(1, mode), s << " - " << type << "(0.5))";
        break;
    case kCombSubtract:
        s << "(", A(0, mode), s << " - ", A(1, mode), s << ")";
        break;
    case kCombLerp:
        // mix(x, y, t) returns y at t = 1, so source 0 goes second: its weight is the alpha of
        // source 2, and source 1 gets the rest.
        s << "mix(", A(1, mode), s << ", ", A(0, mode), s << ", ", A(2, kModeAlpha), s << ")";
        break;
    case kCombDot3:
        // Inputs are unpacked from 0..1 by subtracting 0.5, and the factor 4 restores the range:
        // (1, 0.5, 0.5) with itself gives 4 * 0.25 = 1. In RGBA mode this operation keeps the
        // alpha of source 0, while kCombDot3RGBA puts the dot product there too.
        if (mode == kModeRGBA)
            s << "float4(float3(4.0 * dot(", A(0, kModeRGB), s << " - float3(0.5), ", A(1, kModeRGB),
                s << " - float3(0.5))), ", A(0, kModeAlpha), s << ")";
        else
            s << type << "(4.0* dot(", A(0, kModeRGB), s << " - float3(0.5), ", A(1, kModeRGB),
                s << " - float3(0.5)))";
        break;
    case kCombDot3RGBA:
        s << type << "(4.0 * dot(", A(0, kModeRGB), s << " - float3(0.5), ", A(1, kModeRGB), s << " - float3(0.5)))";
        break;
    case kCombMulAdd:
        // Source 2 is the multiplier and source 1 the addend, not the order the numbers suggest.
        s << "(", A(0, mode), s << " * ", A(2, mode), s << " + ", A(1, mode), s << ")";
        break;
    case kCombMulSub:
        s << "(", A(0, mode), s << " * ", A(2, mode), s << " - ", A(1, mode), s << ")";
        break;
    default:
    {
        char text[64];
        std::snprintf(text, sizeof(text), "Error: Unknown combiner operation %d\n", d.operation);
        ErrorString(text);
        s << type << "(1.0)";
        break;
    }
    }
    // Multiplies the whole expression, which is why the sums and differences above are wrapped in
    // parentheses while the plain product is not.
    if (d.scale != 1)
        s << " * float(" << d.scale << ".0)";
    s << ";\n";
}

void FragmentPart(std::ostream& s, const FixedFunctionStateGLES& key)
{
    const int units = std::min<int>(key.stageCount, 8);
    s << "struct ffpMtlFShaderInput\n" << "{\n" << "\tfloat4 v_color;\n";
    // Metal matches these members to the vertex output by name, so the conditions here must stay
    // the same as in VertexPart.
    for (int n = 0; n < units; ++n)
        if (UnitSamplesTexture(key, n))
            TexcoordMember(s, key, n);
    if (key.fogMode > 0)
        s << "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    s << "};\n";
    s << "struct ffpMtlFShaderOutput\n" << "{\n" << "\tfloat4 fragData0 [[color(0)]];\n" << "};\n";
    s << "struct ffpMtlFShaderUniform\n" << "{\n";
    for (int i = 0; i < 4; ++i)
        UniformMember(s, "float4", "textureEnvColor" + std::to_string(i));
    UniformMember(s, "float4", "alphaTestReference");
    s << "};\n";

    s << "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n" << "\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    // Each unit below the count gets a texture and a sampler parameter, sampled or not, with the
    // unit number as the slot for both.
    for (int n = 0; n < units; ++n)
        s << "\t" << (IsCube(key, n) ? "texturecube<float>" : "texture2d<float>") << " tex" << n << " [[texture(" << n
          << ")]], sampler smp" << n << " [[sampler(" << n << ")]],\n";
    s << "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n"
      << ")\n"
      << "{\n"
      << "\tffpMtlFShaderOutput mtl_o;\n"
      << "    float4 color = mtl_i.v_color;\n";

    for (int n = 0; n < units; ++n)
    {
        s << "    {\n        /* Combiner " << n << " */\n";
        // The same test as in UnitSamplesTexture's other uses, so the texcoord member read here
        // exists, and a combiner that names "texture" finds it declared.
        if (UnitSamplesTexture(key, n))
        {
            const bool cube = IsCube(key, n);
            const bool projected = !cube && key.texGenModes[n] == kTexGenObject;
            if (projected)
                s << "\tfloat2 texCoord" << n << " = mtl_i.texcoord" << n << ".xy / mtl_i.texcoord" << n << ".w;\n";
            s << "\t\tfloat4 texture = tex" << n << ".sample(smp" << n << ", ";
            if (projected)
                s << "texCoord" << n;
            else
                s << "mtl_i.texcoord" << n;
            s << "." << (cube ? "xyz" : "xy") << ");\n";
        }
        // A copy, not an alias: when colour and alpha are written by two statements, the second
        // still reads the previous stage's result instead of the rgb just stored.
        s << "\t\tfloat4 prev = " << (n > 0 ? "color" : "mtl_i.v_color") << ";\n" << "\t\t(void)prev;\n";
        if (key.colorCombiners[n] != key.alphaCombiners[n])
        {
            CombinerStatement(s, n, key.colorCombiners[n], kModeRGB);
            CombinerStatement(s, n, key.alphaCombiners[n], kModeAlpha);
        }
        else
            CombinerStatement(s, n, key.colorCombiners[n], kModeRGBA);
        s << "    }\n";
    }

    if (key.fogMode > 0)
        s << "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    // Indexed by the alpha-test function and holding the opposite comparison, since the shader
    // discards what fails. Function 5 passes greater values, so with a reference of 0.5 an alpha
    // of 0.5 is discarded and 0.6 is kept. Function 1 never passes and discards without a test.
    static const char* const kDiscardWhen[8] = {nullptr, nullptr, " >= ", " != ", " > ", " <= ", " == ", " < "};
    if (key.alphaTestFunction == 1)
        s << "        discard_fragment();\n";
    else if (key.alphaTestFunction >= 2 && key.alphaTestFunction <= 7)
        s << "    if(color.a" << kDiscardWhen[key.alphaTestFunction] << "mtl_u.alphaTestReference.a)\n"
          << "        discard_fragment();\n";
    s << "\tmtl_o.fragData0 = color;\n" << "\treturn mtl_o;\n" << "};\n";
}
} // namespace

std::string GenerateCombinedSource(const FixedFunctionStateGLES& key)
{
    // One header and both parts make a single library, so a key new to both program maps needs one
    // compilation instead of two.
    std::ostringstream s;
    Header(s);
    s << "\n\n/* Vertex Program */\n\n";
    VertexPart(s, key);
    s << "\n\n/* Fragment Shader */\n\n";
    FragmentPart(s, key);
    return s.str();
}

std::string GenerateVertexSource(const FixedFunctionStateGLES& key)
{
    std::ostringstream s;
    Header(s);
    VertexPart(s, key);
    return s.str();
}

std::string GenerateFragmentSource(const FixedFunctionStateGLES& key)
{
    std::ostringstream s;
    Header(s);
    FragmentPart(s, key);
    return s.str();
}
