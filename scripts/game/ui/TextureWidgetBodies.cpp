// Game.TextureWidget: a whole texture, or a rectangle of it, drawn as one quad with a material or shader
// of the widget's own.
#include "scripts/game/ui/SingleQuad.h"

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
VornaEngine_Texture_t* Game_TextureWidget_get_mainTexture(TextureWidget* self, const ZentuMethod*)
{
    return self->textureField;
}
void Game_TextureWidget_set_mainTexture_VornaEngine_Texture(TextureWidget* self, Texture* value, const ZentuMethod*)
{
    if (Same(self->textureField, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->textureField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Material_t* Game_TextureWidget_get_material(TextureWidget* self, const ZentuMethod*)
{
    return self->customMaterial;
}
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
        self->premultipliedState = single_quad::MarksPremultiplied(s) ? 1 : 0;
    }
    return self->premultipliedState == 1;
}
VornaEngine_Rect_t Game_TextureWidget_get_uvRect(TextureWidget* self, const ZentuMethod*) { return self->uvRectField; }
void Game_TextureWidget_set_uvRect_VornaEngine_Rect(TextureWidget* self, RectV value, const ZentuMethod*)
{
    const RectV& r = self->uvRectField;
    if (r.m_XMin == value.m_XMin && r.m_YMin == value.m_YMin && r.m_Width == value.m_Width &&
        r.m_Height == value.m_Height)
        return;
    self->uvRectField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Vector4_t Game_TextureWidget_get_drawRect(TextureWidget* self, const ZentuMethod*)
{
    Texture* tex = CallVirtual_Game_Widget_get_mainTexture(self);
    const int32_t tw = Alive(tex) ? CallVirtual_VornaEngine_Texture_get_width(tex) : self->widthField;
    const int32_t th = Alive(tex) ? CallVirtual_VornaEngine_Texture_get_height(tex) : self->heightField;
    return single_quad::DrawRect(self, tw, th);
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
    TextureWidget* self, Game_ItemListVector3_t* positions, Game_ItemListVector2_t* texCoords,
    Game_ItemListColor32_t* colors, const ZentuMethod*)
{
    single_quad::Append(self, Call_Game_TextureWidget_get_premultipliedAlpha(self),
                        CallVirtual_Game_Widget_get_drawRect(self), self->uvRectField, positions, texCoords, colors);
}
