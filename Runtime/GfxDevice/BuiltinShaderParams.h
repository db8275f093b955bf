// The built-in shader property names the engine itself supplies (lights, matrices, fog, time, camera,
// shadow and fixed-function values), their lookup structure, and the per-draw parameter indices.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum
{
    kShaderVecCount = 118,
    kShaderMatCount = 15,
    kShaderTexEnvCount = 14,
    kShaderPerDrawMatCount = 15,
    kShaderPerDrawVecCount = 1,
};

// Indices of the built-in vectors the device code writes directly.
enum BuiltinShaderVectorParam : int32_t
{
    kShaderVecLight0Diffuse = 0,  // vorna_LightColor0..7
    kShaderVecLight0Position = 8, // vorna_LightPosition0..7
    kShaderVecLight0SpotDirection = 16,
    kShaderVecLight0Atten = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecWorldSpaceLightPos0 = 33,
    kShaderVecLightColor0 = 34,
    kShaderVecWorldSpaceCameraPos = 35,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
};

enum BuiltinShaderMatrixParam : int32_t
{
    kShaderMatView = 0,
    kShaderMatProj = 1, // the device projection
    kShaderMatViewProj = 2,
};

// Per-draw matrices, set for every draw through BuiltinParamIndices.
enum BuiltinPerDrawMatrix : int32_t
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatM = 2,
    kShaderInstanceMatInvM = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatTexture0 = 6,
    kShaderInstanceMatNormalMatrix = 14,
};

// Which list a built-in name was found in.
enum BuiltinNameKind : int32_t
{
    kBuiltinNameNone = -1,
    kBuiltinNamePerDrawMatrix = 0,
    kBuiltinNamePerDrawVector = 1,
    kBuiltinNameVector = 2,
    kBuiltinNameMatrix = 3,
    kBuiltinNameTexture = 4,
};

// Kind bits 30-31 of a shader property name id.
enum ShaderPropertyKind : int32_t
{
    kShaderPropKindUser = 0,
    kShaderPropKindVector = 1,
    kShaderPropKindMatrix = 2,
    kShaderPropKindTexture = 3,
};
inline int32_t MakeBuiltinPropertyId(int kind, int index) { return int32_t((uint32_t(kind) << 30) | uint32_t(index)); }
inline int GetPropertyIdKind(int32_t id) { return int(uint32_t(id) >> 30); }
inline int GetPropertyIdIndex(int32_t id) { return int(uint32_t(id) & 0x3FFFFFFF); }

// Looks a name up in the five lists (per-draw matrices, per-draw vectors, vectors with aliases,
// matrices with aliases, textures), in that order; builds the structure on first use. Returns the
// list kind and sets the index, or kBuiltinNameNone.
BuiltinNameKind FindBuiltinShaderName(const char* name, int* outIndex);
// Frees the lookup structure (shutdown); the next lookup builds it again.
void CleanupBuiltinShaderNames();

const char* GetBuiltinShaderVectorName(int index);
const char* GetBuiltinShaderMatrixName(int index);
const char* GetBuiltinShaderTextureName(int index);
const char* GetBuiltinPerDrawMatrixName(int index);
const char* GetBuiltinPerDrawVectorName(int index);

struct BuiltinMatrixParamIndex
{
    int32_t gpuIndex = -1; // location, -1 = not used
    uint16_t rows = 0;
    uint16_t cols = 0;
    int32_t cbID = -1; // constant buffer name id, -1 = none
    bool IsValid() const { return gpuIndex >= 0; }
};

struct BuiltinVectorParamIndex
{
    int32_t gpuIndex = -1;
    uint16_t dim = 0;
    int32_t cbID = -1;
    bool IsValid() const { return gpuIndex >= 0; }
};

struct BuiltinParamIndices
{
    BuiltinMatrixParamIndex mat[kShaderPerDrawMatCount];
    BuiltinVectorParamIndex vec[kShaderPerDrawVecCount];
    // True when nothing is bound.
    bool AllParamsUnused() const;
};
