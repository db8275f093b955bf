// Game.TextureWidget: a whole texture, or a rectangle of it, drawn as one quad with a material or shader
// of the widget's own.
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
using TextureWidget = Game_TextureWidget_t;
using RectV = VornaEngine_Rect_t;
} // namespace

void Game_TextureWidget_ctor(TextureWidget* self, const ZentuMethod*)
{
    Call_Game_Widget_ctor(self);
    self->uvRectField = RectV{0, 0, 1, 1};
    self->premultipliedState = -1;
}
VornaEngine_Texture_t* Game_TextureWidget_get_mainTexture(TextureWidget* self, const ZentuMethod*) { return self->textureField; }
void Game_TextureWidget_set_mainTexture_VornaEngine_Texture(TextureWidget* self, Texture* value, const ZentuMethod*)
{
    if (Same(self->textureField, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->textureField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Material_t* Game_TextureWidget_get_material(TextureWidget* self, const ZentuMethod*) { return self->customMaterial; }
void Game_TextureWidget_set_material_VornaEngine_Material(TextureWidget* self, Material* value, const ZentuMethod*)
{
    if (Same(self->customMaterial, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->customMaterial = value;
    self->premultipliedState = -1;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Shader_t* Game_TextureWidget_get_shader(TextureWidget* self, const ZentuMethod*)
{
    if (Alive(self->customMaterial))
        return Call_VornaEngine_Material_get_shader(self->customMaterial);
    if (!Alive(self->customShader))
        self->customShader = Call_VornaEngine_Shader_Find_String(UI_TEXT(UIShader_Default));
    return self->customShader;
}
void Game_TextureWidget_set_shader_VornaEngine_Shader(TextureWidget* self, Shader* value, const ZentuMethod*)
{
    if (Same(self->customShader, value))
        return;
    self->customShader = value;
    if (!Alive(self->customMaterial))
    {
        self->premultipliedState = -1;
        CallVirtual_Game_Widget_FlagChanged(self);
    }
}
bool Game_TextureWidget_get_premultipliedAlpha(TextureWidget* self, const ZentuMethod*)
{
    if (self->premultipliedState == -1)
    {
        Material* m = CallVirtual_Game_Widget_get_material(self);
        Shader* s = Alive(m) ? Call_VornaEngine_Material_get_shader(m) : nullptr;
        self->premultipliedState =
            Alive(s) && Call_System_String_Contains_String(reinterpret_cast<System_String_t*>(Call_VornaEngine_Object_get_name(s)), UI_TEXT(UIShader_PremultipliedMarker))
                ? 1
                : 0;
    }
    return self->premultipliedState == 1;
}
VornaEngine_Rect_t Game_TextureWidget_get_uvRect(TextureWidget* self, const ZentuMethod*) { return self->uvRectField; }
void Game_TextureWidget_set_uvRect_VornaEngine_Rect(TextureWidget* self, RectV value, const ZentuMethod*)
{
    const RectV& r = self->uvRectField;
    if (r.m_XMin == value.m_XMin && r.m_YMin == value.m_YMin && r.m_Width == value.m_Width && r.m_Height == value.m_Height)
        return;
    self->uvRectField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Vector4_t Game_TextureWidget_get_drawRect(TextureWidget* self, const ZentuMethod*)
{
    const V2 f = Call_Game_LayoutMath_PivotFraction_Game_Widget_Pivot(self->pivotField);
    const float width = float(self->widthField), height = float(self->heightField);
    Texture* tex = CallVirtual_Game_Widget_get_mainTexture(self);
    const int32_t tw = Alive(tex) ? CallVirtual_VornaEngine_Texture_get_width(tex) : self->widthField;
    const int32_t th = Alive(tex) ? CallVirtual_VornaEngine_Texture_get_height(tex) : self->heightField;
    float x0 = -f.x * width, x1 = width - f.x * width;
    if ((tw & 1) == 1)
        x1 -= width / float(tw);
    float y0 = -f.y * height, y1 = height - f.y * height;
    if ((th & 1) == 1)
        y1 -= height / float(th);
    const V4 d = self->drawAreaField;
    return V4{d.x == 0.0f ? x0 : Lerp(x0, x1, d.x), d.y == 0.0f ? y0 : Lerp(y0, y1, d.y), d.z == 1.0f ? x1 : Lerp(x0, x1, d.z),
              d.w == 1.0f ? y1 : Lerp(y0, y1, d.w)};
}
void Game_TextureWidget_SnapToPixels(TextureWidget* self, const ZentuMethod*)
{
    Texture* tex = CallVirtual_Game_Widget_get_mainTexture(self);
    if (Alive(tex))
    {
        int32_t w = CallVirtual_VornaEngine_Texture_get_width(tex), h = CallVirtual_VornaEngine_Texture_get_height(tex);
        w += w & 1;
        h += h & 1;
        Call_Game_Widget_set_width_Int32(self, w);
        Call_Game_Widget_set_height_Int32(self, h);
    }
    Call_Game_Widget_SnapToPixels(self);
}
void Game_TextureWidget_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    TextureWidget* self, Game_ItemListVector3_t* positions, Game_ItemListVector2_t* texCoords, Game_ItemListColor32_t* colors,
    const ZentuMethod*)
{
    Colour c = self->colorField;
    c.a = self->effectiveAlpha;
    if (Call_Game_TextureWidget_get_premultipliedAlpha(self) && c.a != 1.0f)
    {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    const Colour32 c32 = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(c);
    const V4 v = CallVirtual_Game_Widget_get_drawRect(self);
    const RectV& uv = self->uvRectField;
    const float u0 = uv.m_XMin, v0 = uv.m_YMin, u1 = uv.m_XMin + uv.m_Width, v1 = uv.m_YMin + uv.m_Height;
    const V3 corners[4] = {V3{v.x, v.y, 0}, V3{v.x, v.w, 0}, V3{v.z, v.w, 0}, V3{v.z, v.y, 0}};
    const V2 uvs[4] = {V2{u0, v0}, V2{u0, v1}, V2{u1, v1}, V2{u1, v0}};
    for (int32_t i = 0; i < 4; ++i)
    {
        Call_Game_ItemListVector3_Add_VornaEngine_Vector3(positions, corners[i]);
        Call_Game_ItemListVector2_Add_VornaEngine_Vector2(texCoords, uvs[i]);
        Call_Game_ItemListColor32_Add_VornaEngine_Color32(colors, c32);
    }
}
