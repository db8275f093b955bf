// Game.Vorna2DSprite: one engine sprite drawn as a single quad; Game.Vorna2DSpriteAnimation: a list of
// engine sprites cycled on a sprite renderer or on that widget at a frame rate.
#include "scripts/game/ui/SingleQuad.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace vorna2d_sprite_bodies
{
using SpriteWidget = Game_Vorna2DSprite_t;
using Animation = Game_Vorna2DSpriteAnimation_t;
using EngineSprite = VornaEngine_Sprite_t;
using RectV = VornaEngine_Rect_t;

// The sprite's texture rectangle size in whole pixels (halves to even).
void SpritePixels(EngineSprite* s, int32_t& w, int32_t& h)
{
    const RectV r = Call_VornaEngine_Sprite_get_textureRect(s);
    w = RoundToInt(r.m_Width);
    h = RoundToInt(r.m_Height);
}
} // namespace vorna2d_sprite_bodies

using namespace vorna2d_sprite_bodies;

void Game_Vorna2DSprite_ctor(SpriteWidget* self, const ZentuMethod*)
{
    Call_Game_Widget_ctor(self);
    self->premultipliedState = -1;
}
VornaEngine_Sprite_t* Game_Vorna2DSprite_get_sprite(SpriteWidget* self, const ZentuMethod*)
{
    return self->spriteField;
}
void Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(SpriteWidget* self, EngineSprite* value, const ZentuMethod*)
{
    if (Same(self->spriteField, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->spriteField = value;
    self->nextSprite = nullptr;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Material_t* Game_Vorna2DSprite_get_material(SpriteWidget* self, const ZentuMethod*)
{
    return self->materialField;
}
void Game_Vorna2DSprite_set_material_VornaEngine_Material(SpriteWidget* self, Material* value, const ZentuMethod*)
{
    if (Same(self->materialField, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->materialField = value;
    self->premultipliedState = -1;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Texture_t* Game_Vorna2DSprite_get_mainTexture(SpriteWidget* self, const ZentuMethod*)
{
    if (Alive(self->spriteField))
    {
        auto* t = Call_VornaEngine_Sprite_get_texture(self->spriteField);
        return Alive(t) ? reinterpret_cast<Texture*>(t) : nullptr;
    }
    if (Alive(self->materialField))
    {
        Texture* t = Call_VornaEngine_Material_get_mainTexture(self->materialField);
        return Alive(t) ? t : nullptr;
    }
    return nullptr;
}
// The texture comes from the sprite (or the material); there is nothing to set.
void Game_Vorna2DSprite_set_mainTexture_VornaEngine_Texture(SpriteWidget*, Texture*, const ZentuMethod*) {}
VornaEngine_Shader_t* Game_Vorna2DSprite_get_shader(SpriteWidget* self, const ZentuMethod*)
{
    if (Alive(self->materialField))
        return Call_VornaEngine_Material_get_shader(self->materialField);
    if (!Alive(self->shaderField))
        self->shaderField = Call_VornaEngine_Shader_Find_String(UI_TEXT(UIShader_Default));
    return self->shaderField;
}
void Game_Vorna2DSprite_set_shader_VornaEngine_Shader(SpriteWidget* self, Shader* value, const ZentuMethod*)
{
    if (Same(self->shaderField, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->shaderField = value;
    if (!Alive(self->materialField))
    {
        self->premultipliedState = -1;
        CallVirtual_Game_Widget_FlagChanged(self);
    }
}
bool Game_Vorna2DSprite_get_premultipliedAlpha(SpriteWidget* self, const ZentuMethod*)
{
    if (self->premultipliedState == -1)
    {
        Shader* s = CallVirtual_Game_Widget_get_shader(self);
        self->premultipliedState = single_quad::MarksPremultiplied(s) ? 1 : 0;
    }
    return self->premultipliedState == 1;
}
VornaEngine_Rect_t Game_Vorna2DSprite_get_uvRect(SpriteWidget* self, const ZentuMethod*)
{
    Texture* tex = CallVirtual_Game_Widget_get_mainTexture(self);
    if (Alive(self->spriteField) && tex != nullptr)
    {
        const float tw = float(CallVirtual_VornaEngine_Texture_get_width(tex));
        const float th = float(CallVirtual_VornaEngine_Texture_get_height(tex));
        if (tw > 0 && th > 0)
        {
            const RectV r = Call_VornaEngine_Sprite_get_textureRect(self->spriteField);
            const float x0 = r.m_XMin / tw, x1 = (r.m_XMin + r.m_Width) / tw;
            const float y0 = r.m_YMin / th, y1 = (r.m_YMin + r.m_Height) / th;
            return RectV{x0, y0, x1 - x0, y1 - y0};
        }
    }
    return RectV{0, 0, 1, 1};
}
VornaEngine_Vector4_t Game_Vorna2DSprite_get_drawRect(SpriteWidget* self, const ZentuMethod*)
{
    int32_t sw = self->widthField, sh = self->heightField;
    if (Alive(self->spriteField))
        SpritePixels(self->spriteField, sw, sh);
    return single_quad::DrawRect(self, sw, sh);
}
void Game_Vorna2DSprite_Tick(SpriteWidget* self, const ZentuMethod*)
{
    if (Alive(self->nextSprite))
    {
        if (!Same(self->nextSprite, self->spriteField))
            Call_Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(self, self->nextSprite);
        self->nextSprite = nullptr;
    }
    Call_Game_Widget_Tick(self);
}
void Game_Vorna2DSprite_SnapToPixels(SpriteWidget* self, const ZentuMethod*)
{
    if (Alive(self->spriteField))
    {
        int32_t w, h;
        SpritePixels(self->spriteField, w, h);
        Call_Game_Widget_set_width_Int32(self, w + (w & 1));
        Call_Game_Widget_set_height_Int32(self, h + (h & 1));
    }
    Call_Game_Widget_SnapToPixels(self);
}
void Game_Vorna2DSprite_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    SpriteWidget* self, Game_ItemListVector3_t* positions, Game_ItemListVector2_t* texCoords,
    Game_ItemListColor32_t* colors, const ZentuMethod*)
{
    single_quad::Append(self, Call_Game_Vorna2DSprite_get_premultipliedAlpha(self),
                        CallVirtual_Game_Widget_get_drawRect(self), Call_Game_Vorna2DSprite_get_uvRect(self), positions,
                        texCoords, colors);
}

// The frame animation.
void Game_Vorna2DSpriteAnimation_ctor(Animation* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->framesPerSecond = 20;
    self->ignoreTimeScale = true;
}
float Game_Vorna2DSpriteAnimation_Now(Animation* self, const ZentuMethod*)
{
    return self->ignoreTimeScale ? Call_Game_UnscaledClock_get_time() : Call_VornaEngine_Time_get_time();
}
void Game_Vorna2DSpriteAnimation_Start(Animation* self, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(self);
    self->spriteRenderer = Component<VornaEngine_SpriteRenderer_t>(g);
    self->spriteWidget = Component<SpriteWidget>(g);
    if (self->framesPerSecond > 0)
        self->nextFrameTime = Call_Game_Vorna2DSpriteAnimation_Now(self) + 1.0f / float(self->framesPerSecond);
}
void Game_Vorna2DSpriteAnimation_Update(Animation* self, const ZentuMethod*)
{
    const int32_t count = self->frames != nullptr ? Length(self->frames) : 0;
    if (self->framesPerSecond == 0 || count == 0)
        return;
    const float now = Call_Game_Vorna2DSpriteAnimation_Now(self);
    if (!(now > self->nextFrameTime))
        return;
    if (self->framesPerSecond > 0)
        self->frameIndex = (self->frameIndex + 1) % count;
    else
        self->frameIndex = ((self->frameIndex - 1) % count + count) % count;
    // A frame index set out of range from outside is wrapped like any other.
    if (self->frameIndex < 0 || self->frameIndex >= count)
        self->frameIndex = ((self->frameIndex % count) + count) % count;
    self->nextFrameTime = now + std::fabs(1.0f / float(self->framesPerSecond));
    EngineSprite* frame = At<EngineSprite*>(self->frames, self->frameIndex);
    if (Alive(self->spriteRenderer))
        Call_VornaEngine_SpriteRenderer_set_sprite_VornaEngine_Sprite(self->spriteRenderer, frame);
    else if (Alive(self->spriteWidget))
        self->spriteWidget->nextSprite = frame;
}
