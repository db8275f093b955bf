// The uniform structures of the Metal fixed-function programs, as parameter sets: "ffpMtlVProgUniform"
// (1424 bytes: 12 matrices, then 41 vectors) and "ffpMtlFShaderUniform" (80 bytes: 5 vectors), each member
// bound to its built-in. The source generator that declares these structures is not built yet.
#pragma once

class GpuProgramParameterSet;

enum
{
    kFixedFunctionVertexUniformSize = 1424,
    kFixedFunctionFragmentUniformSize = 80,
};

void BuildFixedFunctionParameterSets(GpuProgramParameterSet& vertexSet, GpuProgramParameterSet& fragmentSet);
