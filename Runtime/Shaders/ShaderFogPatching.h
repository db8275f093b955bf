// Rewrites a GLSL program's vertex and fragment texts so that they apply fog, for the OpenGL ES back end,
// which has no fixed-function fog. The patched program reads the uniforms "_vorna_FogParams" and
// "_vorna_FogColor".
#pragma once

#include <string>

enum FogMode
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

// Patches both texts in place; true when patched. A failure after the declarations were inserted leaves
// them in: the caller discards both texts. `twoVaryingsFit` (from HasRoomForTwoVaryings) selects the
// per-vertex variant; false the per-fragment one. Modes other than 1-3 insert no fog computation.
bool PatchShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool twoVaryingsFit);

// The back end's use: patches copies and commits them only when patching succeeded; otherwise prints
// "failed to patch fog code into shader" and leaves both texts as they were, to be drawn without fog.
bool ApplyShaderFog(std::string& vertexSource, std::string& fragmentSource, int fogMode);
