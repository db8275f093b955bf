// The engine's own hidden materials on built-in shaders found by name (the flare, halo and copy materials):
// made once, not saved, and kept for the program's life. Main thread only.
#pragma once

#include <cstdint>

class Material;

// The material cached under the slot, made on first need from the shader of that name; null while the shader
// is missing (the next call looks again).
Material* GetHiddenMaterialForShader(int32_t& cachedMaterialID, const char* shaderName);
