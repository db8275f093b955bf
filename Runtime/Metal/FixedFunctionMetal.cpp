// The parameter sets of the fixed-function uniform structures.
#include "Runtime/Metal/FixedFunctionMetal.h"

#include <cstdio>
#include <string>

#include "Runtime/GfxDevice/GpuProgramParameters.h"

void BuildFixedFunctionParameterSets(GpuProgramParameterSet& vertexSet, GpuProgramParameterSet& fragmentSet)
{
    const int32_t vb = vertexSet.AddConstantBuffer("ffpMtlVProgUniform", kFixedFunctionVertexUniformSize);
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
    for (const char* prefix : {"vorna_LightColor", "vorna_LightPosition", "vorna_SpotDirection", "vorna_LightAtten"})
        for (int i = 0; i < 8; ++i)
            vector(vertexSet, vb, prefix + std::to_string(i));
    vertexSet.MakeReady();

    const int32_t fb = fragmentSet.AddConstantBuffer("ffpMtlFShaderUniform", kFixedFunctionFragmentUniformSize);
    offset = 0;
    for (int i = 0; i < 4; ++i)
        vector(fragmentSet, fb, "_glesTextureEnvColor" + std::to_string(i));
    vector(fragmentSet, fb, "_glesAlphaTestReference");
    fragmentSet.MakeReady();
}
