// VornaEngine.UI.RawImage: a texture, or a UV rectangle of it, as one quad over the rectangle; an odd
// pixel size leaves a strip of one part in (size + 1) free on the right or top.
//
// Rules kept: a raw image whose shown part is 0 pixels in either direction draws nothing.
#include <cmath>

#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using RawImageSelf = VornaEngine_UI_RawImage_t;
using RawVertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;

namespace
{
struct PixelSize
{
    float w, h;
};

// The shown part's size in texture pixels, each rounded to the nearest integer, a half to the even one.
PixelSize ShownPixels(VornaEngine_Texture_t* texture, const VornaEngine_Rect_t& uv)
{
    return PixelSize{std::nearbyint(static_cast<float>(CallVirtual_VornaEngine_Texture_get_width(texture)) * uv.m_Width),
                     std::nearbyint(static_cast<float>(CallVirtual_VornaEngine_Texture_get_height(texture)) * uv.m_Height)};
}

// w / (w + (w AND 1)): 1 for an even size, w / (w + 1) for an odd one.
float EvenFactor(float pixels)
{
    const int64_t n = static_cast<int64_t>(pixels);
    return static_cast<float>(pixels / static_cast<float>(n + (n & 1)));
}

uint8_t RawChannel(float v) { return static_cast<uint8_t>((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f); }
} // namespace

void VornaEngine_UI_RawImage_ctor(RawImageSelf* self, const ZentuMethod*)
{
    self->m_UVRect = VornaEngine_Rect_t{0, 0, 1, 1};
    Call_VornaEngine_UI_MaskableGraphic_ctor(self);
}

VornaEngine_Texture_t* VornaEngine_UI_RawImage_get_texture(RawImageSelf* self, const ZentuMethod*) { return self->m_Texture; }
void VornaEngine_UI_RawImage_set_texture_VornaEngine_Texture(RawImageSelf* self, VornaEngine_Texture_t* value_, const ZentuMethod*)
{
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->m_Texture), reinterpret_cast<VornaEngine_Object_t*>(value_)))
        return;
    self->m_Texture = value_;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
    CallVirtual_VornaEngine_UI_Graphic_MarkMaterialDirty(self);
}

VornaEngine_Rect_t VornaEngine_UI_RawImage_get_uvRect(RawImageSelf* self, const ZentuMethod*) { return self->m_UVRect; }
void VornaEngine_UI_RawImage_set_uvRect_VornaEngine_Rect(RawImageSelf* self, VornaEngine_Rect_t value_, const ZentuMethod*)
{
    const VornaEngine_Rect_t& r = self->m_UVRect;
    if (r.m_XMin == value_.m_XMin && r.m_YMin == value_.m_YMin && r.m_Width == value_.m_Width && r.m_Height == value_.m_Height)
        return;
    self->m_UVRect = value_;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
}

VornaEngine_Texture_t* VornaEngine_UI_RawImage_get_mainTexture(RawImageSelf* self, const ZentuMethod*)
{
    if (Live(self->m_Texture))
        return self->m_Texture;
    return Statics_VornaEngine_UI_Graphic()->s_WhiteTexture;
}

void VornaEngine_UI_RawImage_ResizeToNative(RawImageSelf* self, const ZentuMethod*)
{
    VornaEngine_Texture_t* texture = CallVirtual_VornaEngine_UI_Graphic_get_mainTexture(self);
    if (!Live(texture))
        return;
    const PixelSize size = ShownPixels(texture, self->m_UVRect);
    VornaEngine_RectTransform_t* rect = Call_VornaEngine_UI_Graphic_get_rectTransform(self);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(rect, Call_VornaEngine_RectTransform_get_anchorMin(rect));
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(rect, VornaEngine_Vector2_t{size.w, size.h});
}

// A shown part of no pixels in either direction draws nothing (the odd-size factor would be 0 / 0).
void VornaEngine_UI_RawImage_FillVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(RawImageSelf* self, RawVertexList* vbo_, const ZentuMethod*)
{
    VornaEngine_Texture_t* texture = CallVirtual_VornaEngine_UI_Graphic_get_mainTexture(self);
    if (!Live(texture))
        return;
    const PixelSize size = ShownPixels(texture, self->m_UVRect);
    Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Clear(vbo_);
    if (size.w == 0 || size.h == 0)
        return;
    VornaEngine_RectTransform_t* rt = Call_VornaEngine_UI_Graphic_get_rectTransform(self);
    const VornaEngine_Vector2_t pivot = Call_VornaEngine_RectTransform_get_pivot(rt);
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(rt);
    const float x0 = -pivot.x * r.m_Width, y0 = -pivot.y * r.m_Height;
    const float x1 = (EvenFactor(size.w) - pivot.x) * r.m_Width, y1 = (EvenFactor(size.h) - pivot.y) * r.m_Height;
    VornaEngine_UIVertex_t v = Statics_VornaEngine_UIVertex()->simpleVert;
    const VornaEngine_Color_t c = Call_VornaEngine_UI_Graphic_get_color(self);
    v.color = VornaEngine_Color32_t{RawChannel(c.r), RawChannel(c.g), RawChannel(c.b), RawChannel(c.a)};
    const VornaEngine_Rect_t& uv = self->m_UVRect;
    const float u0 = uv.m_XMin, v0 = uv.m_YMin, u1 = uv.m_XMin + uv.m_Width, v1 = uv.m_YMin + uv.m_Height;
    const float corners[4][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
    for (const auto& k : corners)
    {
        v.position = VornaEngine_Vector3_t{k[0], k[1], 0};
        v.uv0 = VornaEngine_Vector2_t{k[2], k[3]};
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(vbo_, v);
    }
}
