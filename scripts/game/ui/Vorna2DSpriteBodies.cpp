// Game.Vorna2DSprite: one engine sprite drawn as a single quad; Game.Vorna2DSpriteAnimation: a list of
// engine sprites cycled on a sprite renderer or on that widget at a frame rate.
#include "scripts/game/ui/SingleQuad.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace vorna2d_sprite_bodies
{
using SpriteWidget = Game::Vorna2DSprite;
using Animation = Game::Vorna2DSpriteAnimation;
using EngineSprite = VornaEngine::Sprite;
using RectV = VornaEngine::Rect;

// The sprite's texture rectangle size in whole pixels (halves to even).
void SpritePixels(EngineSprite* s, int32_t& w, int32_t& h)
{
    const RectV r = s->textureRect();
    w = RoundToInt(r.m_Width);
    h = RoundToInt(r.m_Height);
}
} // namespace vorna2d_sprite_bodies

using namespace vorna2d_sprite_bodies;

void Game_Vorna2DSprite_ctor(SpriteWidget* self, const ZentuMethod*)
{
    Call_Game_Widget_ctor(self);
    // Three states: -1 means not worked out yet, 0 no and 1 yes. The getter resolves -1 from the
    // current shader, so a setter that changes which shader applies has to put it back to -1.
    self->premultipliedState = -1;
}
VornaEngine::Sprite* Game_Vorna2DSprite_get_sprite(SpriteWidget* self, const ZentuMethod*) { return self->spriteField; }
void Game_Vorna2DSprite_set_sprite_VornaEngine_Sprite(SpriteWidget* self, EngineSprite* value, const ZentuMethod*)
{
    if (Same(self->spriteField, value))
        return;
    // The widget leaves its panel because the new sprite may bring another texture; the base tick
    // looks for a panel again. A pending nextSprite is dropped below so that it can't replace this
    // newer choice.
    self->DetachFromPanel();
    self->spriteField = value;
    self->nextSprite = nullptr;
    self->FlagChanged();
}
VornaEngine::Material* Game_Vorna2DSprite_get_material(SpriteWidget* self, const ZentuMethod*)
{
    return self->materialField;
}
void Game_Vorna2DSprite_set_material_VornaEngine_Material(SpriteWidget* self, Material* value, const ZentuMethod*)
{
    if (Same(self->materialField, value))
        return;
    self->DetachFromPanel();
    self->materialField = value;
    self->premultipliedState = -1;
    self->FlagChanged();
}
// The sprite's texture wins over the material's. A dead texture is answered as null, so a caller
// such as get_uvRect needs only a plain null test.
VornaEngine::Texture* Game_Vorna2DSprite_get_mainTexture(SpriteWidget* self, const ZentuMethod*)
{
    if (Alive(self->spriteField))
    {
        auto* t = self->spriteField->texture();
        return Alive(t) ? zentu::gen::Upcast<Texture>(t) : nullptr;
    }
    if (Alive(self->materialField))
    {
        Texture* t = self->materialField->mainTexture();
        return Alive(t) ? t : nullptr;
    }
    return nullptr;
}
// The texture comes from the sprite (or the material); there is nothing to set.
void Game_Vorna2DSprite_set_mainTexture_VornaEngine_Texture(SpriteWidget*, Texture*, const ZentuMethod*) {}
VornaEngine::Shader* Game_Vorna2DSprite_get_shader(SpriteWidget* self, const ZentuMethod*)
{
    if (Alive(self->materialField))
        return self->materialField->shader();
    // The default shader is looked up when the field holds no live one, then kept there for later
    // calls.
    if (!Alive(self->shaderField))
        self->shaderField = VornaEngine::Shader::Find(UI_TEXT(UIShader_Default));
    return self->shaderField;
}
void Game_Vorna2DSprite_set_shader_VornaEngine_Shader(SpriteWidget* self, Shader* value, const ZentuMethod*)
{
    if (Same(self->shaderField, value))
        return;
    self->DetachFromPanel();
    self->shaderField = value;
    // While a material is alive, get_shader answers from it, so the new field value changes
    // neither the premultiplied answer nor the drawing.
    if (!Alive(self->materialField))
    {
        self->premultipliedState = -1;
        self->FlagChanged();
    }
}
bool Game_Vorna2DSprite_get_premultipliedAlpha(SpriteWidget* self, const ZentuMethod*)
{
    if (self->premultipliedState == -1)
    {
        Shader* s = self->shader();
        self->premultipliedState = single_quad::MarksPremultiplied(s) ? 1 : 0;
    }
    return self->premultipliedState == 1;
}
VornaEngine::Rect Game_Vorna2DSprite_get_uvRect(SpriteWidget* self, const ZentuMethod*)
{
    Texture* tex = self->mainTexture();
    if (Alive(self->spriteField) && tex != nullptr)
    {
        const float tw = float(tex->width());
        const float th = float(tex->height());
        if (tw > 0 && th > 0)
        {
            // Pixels divided by the texture size give fractions: a rectangle at (64, 32) of 128 by
            // 64 in a 256 by 128 texture becomes (0.25, 0.25, 0.5, 0.5). The size test above keeps
            // the division defined.
            const RectV r = self->spriteField->textureRect();
            const float x0 = r.m_XMin / tw, x1 = (r.m_XMin + r.m_Width) / tw;
            const float y0 = r.m_YMin / th, y1 = (r.m_YMin + r.m_Height) / th;
            return RectV{x0, y0, x1 - x0, y1 - y0};
        }
    }
    return RectV{0, 0, 1, 1};
}
VornaEngine::Vector4 Game_Vorna2DSprite_get_drawRect(SpriteWidget* self, const ZentuMethod*)
{
    int32_t sw = self->widthField, sh = self->heightField;
    if (Alive(self->spriteField))
        SpritePixels(self->spriteField, sw, sh);
    return single_quad::DrawRect(self, sw, sh);
}
void Game_Vorna2DSprite_Tick(SpriteWidget* self, const ZentuMethod*)
{
    // This runs before the base tick because set_sprite detaches the widget; the base tick then
    // looks for a panel within the same call.
    if (Alive(self->nextSprite))
    {
        if (!Same(self->nextSprite, self->spriteField))
            self->set_sprite(self->nextSprite);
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
        // An odd size goes up to the next even one, 63 to 64, so half of it is still a whole
        // number of pixels.
        self->set_width(w + (w & 1));
        self->set_height(h + (h & 1));
    }
    Call_Game_Widget_SnapToPixels(self);
}
void Game_Vorna2DSprite_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    SpriteWidget* self, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords,
    Game::ItemListColor32* colors, const ZentuMethod*)
{
    single_quad::Append(self, self->premultipliedAlpha(), self->drawRect(), self->uvRect(), positions, texCoords,
                        colors);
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
    return self->ignoreTimeScale ? Game::UnscaledClock::time() : VornaEngine::Time::time();
}
void Game_Vorna2DSpriteAnimation_Start(Animation* self, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(self);
    self->spriteRenderer = Component<VornaEngine::SpriteRenderer>(g);
    self->spriteWidget = Component<SpriteWidget>(g);
    // The first frame stays for one full period, 0.05 seconds at the default rate of 20.
    if (self->framesPerSecond > 0)
        self->nextFrameTime = self->Now() + 1.0f / float(self->framesPerSecond);
}
void Game_Vorna2DSpriteAnimation_Update(Animation* self, const ZentuMethod*)
{
    const int32_t count = self->frames != nullptr ? Length(self->frames) : 0;
    // Both tests guard the arithmetic below: the index is taken modulo the count, and 1 is divided
    // by the rate.
    if (self->framesPerSecond == 0 || count == 0)
        return;
    const float now = self->Now();
    if (!(now > self->nextFrameTime))
        return;
    // A negative rate plays backwards. With 4 frames at index 0, -1 % 4 is -1 in C++, and adding 4
    // before the second remainder gives 3.
    if (self->framesPerSecond > 0)
        self->frameIndex = (self->frameIndex + 1) % count;
    else
        self->frameIndex = ((self->frameIndex - 1) % count + count) % count;
    // A frame index set out of range from outside is wrapped like any other.
    if (self->frameIndex < 0 || self->frameIndex >= count)
        self->frameIndex = ((self->frameIndex % count) + count) % count;
    // The next change is counted from now, not from the time that was due, so a long stall
    // advances one frame instead of racing through the missed ones.
    self->nextFrameTime = now + std::fabs(1.0f / float(self->framesPerSecond));
    EngineSprite* frame = At<EngineSprite*>(self->frames, self->frameIndex);
    // A live renderer is preferred. The widget gets the frame through nextSprite and takes it up
    // in its own tick, where leaving and rejoining the panel happen together.
    if (Alive(self->spriteRenderer))
        self->spriteRenderer->set_sprite(frame);
    else if (Alive(self->spriteWidget))
        self->spriteWidget->nextSprite = frame;
}
