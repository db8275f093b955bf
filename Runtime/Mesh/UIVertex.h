// The vertex record of canvas and text meshes, the layout scripts hand over (60 bytes). Canvas renderers
// keep lists of them; the text layout writes position, colour and uv0 and leaves the rest zero.
#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};
static_assert(sizeof(UIVertex) == 60, "UIVertex crosses to scripts as 60 bytes");
