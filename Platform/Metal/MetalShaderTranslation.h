// The small part of the Metal shading language the project's programs use, translated to GLSL ES 3.00 so
// the layer can run them on an OpenGL ES 3 context: structures (stage inputs with [[attribute(n)]],
// outputs with [[position]], [[point_size]] and [[color(n)]]), helper functions, one vertex or fragment
// entry function with its stage input, constant buffers ([[buffer(n)]]), 2D and cube textures with their
// samplers, depth textures sampled with comparison (depth2d<float>, sample_compare), and the vector, matrix and math vocabulary. Metal's conventions are kept: clip-space depth
// 0..1 becomes GL's -1..1 and y is mirrored, so that row 0 of every render target is its top row, as on
// Metal (the executor mirrors the front-face winding to match).
#pragma once

#include <string>
#include <vector>

namespace mtl
{
struct TranslatedFunction
{
    bool ok = false;
    std::string glsl;
    std::string error;
    // Constant buffers: GLSL block name and Metal buffer index.
    std::vector<std::pair<std::string, int>> uniformBlocks;
    // Textures: GLSL sampler name and Metal texture index.
    std::vector<std::pair<std::string, int>> textures;
    // Metal texture indices of depth textures sampled with comparison (depth2d, sample_compare): their
    // GL units compare with the bound sampler's compare function.
    std::vector<int> shadowTextures;
    // Vertex stage outputs / fragment stage inputs, by member name (matched between the stages).
    std::vector<std::string> varyings;
};

// kind: 1 vertex, 2 fragment.
TranslatedFunction TranslateMetalFunction(const std::string& source, const std::string& entryPoint, int kind);
} // namespace mtl
