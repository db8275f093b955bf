// Texture objects assigned to texture environments and property sheets: the environment registers with the
// texture, takes its UV scale and mip bias, and a dimension that differs from the property's is reported
// (the texture stays assigned). Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Shaders/PropertySheet.h"

class Texture;

// The environment's texture becomes `texture` (null: none), with `scaleOffsetTarget` as its "_ST" vector.
void SetTexEnvTexture(Velquin::TexEnv& env, Texture* texture, float* scaleOffsetTarget);
// Assigns the texture to the sheet's property and refreshes its "_ST" and "_TexelSize" companions.
Velquin::TexEnv& SetSheetTexture(Velquin::PropertySheet& sheet, int32_t name, Texture* texture);
Velquin::TexEnv& SetSheetTextureWithScaleOffset(Velquin::PropertySheet& sheet, int32_t name, Texture* texture,
                                                float scaleX, float scaleY, float offsetX, float offsetY);
