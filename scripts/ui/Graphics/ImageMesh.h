// The image's geometry, shared by its bodies: the effective sprite, border fitting, and the four builders
// (simple, sliced, tiled, filled) that append quads to a vertex list.
#pragma once

#include "VornaEngine.UI.Types.gen.h"

namespace ui_image
{
VornaEngine_Sprite_t* EffectiveSprite(VornaEngine_UI_Image_t* image);
// Borders that do not fit the rectangle on an axis are scaled down together to fill it exactly.
VornaEngine_Vector4_t FitBordersToRect(VornaEngine_Vector4_t border, VornaEngine_Rect_t rect);
} // namespace ui_image
