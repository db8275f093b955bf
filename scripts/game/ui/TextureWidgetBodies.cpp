// Game.TextureWidget: a whole texture, or a rectangle of it, drawn as one quad with a material or shader
// of the widget's own.
#include "scripts/game/ui/SingleQuad.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
using TextureWidget = Game::TextureWidget;
using RectV = VornaEngine::Rect;
} // namespace

void Game_TextureWidget_ctor(TextureWidget* self, const ZentuMethod*)
{
    Call_Game_Widget_ctor(self);
    // The rectangle is in texture fractions, so this default shows the whole texture.
    self->uvRectField = RectV{0, 0, 1, 1};
    // -1 means not worked out yet; premultipliedAlpha replaces it with 0 or 1 when first asked.
    self->premultipliedState = -1;
}
VornaEngine::Texture* Game_TextureWidget_get_mainTexture(TextureWidget* self, const ZentuMethod*)
{
    return self->textureField;
}
void Game_TextureWidget_set_mainTexture_VornaEngine_Texture(TextureWidget* self, Texture* value, const ZentuMethod*)
{
    if (Same(self->textureField, value))
        return;
    // The widget leaves its panel while it still holds the old texture, and the change is flagged
    // only once the new one is in place. The material setter keeps the same order.
    self->DetachFromPanel();
    self->textureField = value;
    self->FlagChanged();
}
VornaEngine::Material* Game_TextureWidget_get_material(TextureWidget* self, const ZentuMethod*)
{
    return self->customMaterial;
}
void Game_TextureWidget_set_material_VornaEngine_Material(TextureWidget* self, Material* value, const ZentuMethod*)
{
    if (Same(self->customMaterial, value))
        return;
    self->DetachFromPanel();
    self->customMaterial = value;
    // The answer was derived from the old material's shader, so it has to be worked out again.
    self->premultipliedState = -1;
    self->FlagChanged();
}
VornaEngine::Shader* Game_TextureWidget_get_shader(TextureWidget* self, const ZentuMethod*)
{
    // A live custom material decides the shader. Without one the widget's own shader is used, and
    // if that is missing too the default is looked up and stored in customShader, so later calls
    // find it there.
    if (Alive(self->customMaterial))
        return self->customMaterial->shader();
    if (!Alive(self->customShader))
        self->customShader = VornaEngine::Shader::Find(UI_TEXT(UIShader_Default));
    return self->customShader;
}
void Game_TextureWidget_set_shader_VornaEngine_Shader(TextureWidget* self, Shader* value, const ZentuMethod*)
{
    if (Same(self->customShader, value))
        return;
    self->customShader = value;
    // While a custom material is alive its shader wins, so the new value is only stored and
    // nothing needs redrawing.
    if (!Alive(self->customMaterial))
    {
        self->premultipliedState = -1;
        self->FlagChanged();
    }
}
bool Game_TextureWidget_get_premultipliedAlpha(TextureWidget* self, const ZentuMethod*)
{
    // The shader is inspected once and the answer kept until the material or shader setter resets
    // it. With no live material or shader to ask, the material part of the test hands over null.
    if (self->premultipliedState == -1)
    {
        Material* m = self->material();
        Shader* s = Alive(m) ? m->shader() : nullptr;
        self->premultipliedState = single_quad::MarksPremultiplied(s) ? 1 : 0;
    }
    return self->premultipliedState == 1;
}
VornaEngine::Rect Game_TextureWidget_get_uvRect(TextureWidget* self, const ZentuMethod*) { return self->uvRectField; }
void Game_TextureWidget_set_uvRect_VornaEngine_Rect(TextureWidget* self, RectV value, const ZentuMethod*)
{
    const RectV& r = self->uvRectField;
    if (r.m_XMin == value.m_XMin && r.m_YMin == value.m_YMin && r.m_Width == value.m_Width &&
        r.m_Height == value.m_Height)
        return;
    self->uvRectField = value;
    self->FlagChanged();
}
VornaEngine::Vector4 Game_TextureWidget_get_drawRect(TextureWidget* self, const ZentuMethod*)
{
    Texture* tex = self->mainTexture();
    // Without a live texture the widget's own size stands in for the texture's.
    const int32_t tw = Alive(tex) ? tex->width() : self->widthField;
    const int32_t th = Alive(tex) ? tex->height() : self->heightField;
    return single_quad::DrawRect(self, tw, th);
}
void Game_TextureWidget_SnapToPixels(TextureWidget* self, const ZentuMethod*)
{
    Texture* tex = self->mainTexture();
    if (Alive(tex))
    {
        int32_t w = tex->width(), h = tex->height();
        // Odd sizes go up to the next even number: 101 becomes 102, while 64 stays.
        w += w & 1;
        h += h & 1;
        self->set_width(w);
        self->set_height(h);
    }
    Call_Game_Widget_SnapToPixels(self);
}
void Game_TextureWidget_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    TextureWidget* self, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords,
    Game::ItemListColor32* colors, const ZentuMethod*)
{
    single_quad::Append(self, self->premultipliedAlpha(), self->drawRect(), self->uvRectField, positions, texCoords,
                        colors);
}
