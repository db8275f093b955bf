// What the widgets that draw one textured quad share (the texture widget and the engine sprite widget):
// the draw rectangle at the pivot, one source pixel short on odd source sides and cut to the draw area,
// and the quad appended with the widget's colour at its final alpha.
#pragma once

#include "scripts/game/ui/UISupport.h"

namespace ui::single_quad
{
// The widget's rectangle (x0, y0, x1, y1) for a source of sw x sh pixels.
inline V4 DrawRect(Widget* w, int32_t sw, int32_t sh)
{
    const V2 f = Game::LayoutMath::PivotFraction(w->pivotField);
    const float width = float(w->widthField), height = float(w->heightField);
    float x0 = -f.x * width, x1 = width - f.x * width;
    if ((sw & 1) == 1)
        x1 -= width / float(sw);
    float y0 = -f.y * height, y1 = height - f.y * height;
    if ((sh & 1) == 1)
        y1 -= height / float(sh);
    const V4 d = w->drawAreaField;
    return V4{d.x == 0.0f ? x0 : Lerp(x0, x1, d.x), d.y == 0.0f ? y0 : Lerp(y0, y1, d.y),
              d.z == 1.0f ? x1 : Lerp(x0, x1, d.z), d.w == 1.0f ? y1 : Lerp(y0, y1, d.w)};
}
// The quad of the rectangle with the texture rectangle uv, corners bottom-left, top-left, top-right,
// bottom-right; the colour premultiplied by the alpha when the shader asks for it.
inline void Append(Widget* w, bool premultiplied, V4 v, const VornaEngine::Rect& uv, Game::ItemListVector3* positions,
                   Game::ItemListVector2* texCoords, Game::ItemListColor32* colors)
{
    Colour c = w->colorField;
    c.a = w->effectiveAlpha;
    if (premultiplied && c.a != 1.0f)
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    const Colour32 c32 = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(c);
    const float u0 = uv.m_XMin, v0 = uv.m_YMin, u1 = uv.m_XMin + uv.m_Width, v1 = uv.m_YMin + uv.m_Height;
    const V3 corners[4] = {V3{v.x, v.y, 0}, V3{v.x, v.w, 0}, V3{v.z, v.w, 0}, V3{v.z, v.y, 0}};
    const V2 uvs[4] = {V2{u0, v0}, V2{u0, v1}, V2{u1, v1}, V2{u1, v0}};
    for (int32_t i = 0; i < 4; ++i)
    {
        positions->Add(corners[i]);
        texCoords->Add(uvs[i]);
        colors->Add(c32);
    }
}
// Whether the shader's name carries the premultiplied-alpha marker.
inline bool MarksPremultiplied(Shader* s)
{
    return Alive(s) && reinterpret_cast<System::String*>(s->name())->Contains(UI_TEXT(UIShader_PremultipliedMarker));
}
} // namespace ui::single_quad
