// Fixed-function rendering on Metal: the key a draw without GPU programs is drawn with, the Metal source
// of its vertex and fragment functions, and the uniform structures' parameter sets: "ffpMtlVProgUniform"
// (1424 bytes: 12 matrices, then 41 vectors) and "ffpMtlFShaderUniform" (80 bytes: 5 vectors), each member
// bound to its built-in.
#pragma once

#include <string>

#include "Runtime/GfxDevice/FixedFunctionKey.h"

class GpuProgramParameterSet;
class MetalTransformState;
struct VertexChannelBindings;

enum
{
    kFixedFunctionVertexUniformSize = 1424,
    kFixedFunctionFragmentUniformSize = 80,
};

void BuildFixedFunctionParameterSets(GpuProgramParameterSet& vertexSet, GpuProgramParameterSet& fragmentSet);

// The key of the device's current fixed-function state. fogMode: the device's (-1 counts as 0);
// alphaTest: the blend state's alpha-test function (0, -1 and 8 "always" count as none).
FixedFunctionStateGLES BuildFixedFunctionKey(const MetalTransformState& state, int32_t fogMode, int32_t alphaTest,
                                             const VertexChannelBindings& bindings);

// Whether the unit reads its texture: a unit below the count whose colour combiner (or, failing that, its
// alpha combiner) is a supported operation with an argument taken from the texture.
bool UnitSamplesTexture(const FixedFunctionStateGLES& key, int unit);

// Entry points "ffpMtlVProgMain" and "ffpMtlFShaderMain".
std::string GenerateCombinedSource(const FixedFunctionStateGLES& key);
std::string GenerateVertexSource(const FixedFunctionStateGLES& key);
std::string GenerateFragmentSource(const FixedFunctionStateGLES& key);
