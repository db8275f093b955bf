// Resolving the fixed-function stages of a texture-combiner set against a property sheet on the calling
// thread: each stage's texture binding and constant colour. The OpenGL ES device and the render-thread
// client both bind combiners this way (the client ships the result to its worker).
#pragma once

#include "Runtime/GfxDevice/ShaderPropertyServices.h"

struct TexEnvCombiner;

// Fills bindings[0..count) and colors[0..4 count) for the stages; props may be null.
void PrepareTextureCombinerStages(const TexEnvCombiner* stages, int count, const PropertySheet* props,
                                  TextureBinding* bindings, float* colors);
