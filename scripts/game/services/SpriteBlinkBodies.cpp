// Game.SpriteBlink: the base colour of a sprite renderer shown with a pulsing alpha.
#include <cmath>

#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: one pulse every 1.2 seconds down to an alpha of 0.35.
constexpr float kPeriod = 1.2f;
constexpr float kMinAlpha = 0.35f;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

void Game_SpriteBlink_ctor(Game::SpriteBlink* self, const ZentuMethod*)
{
    self->Period = kPeriod;
    self->MinAlpha = kMinAlpha;
    self->BaseRed = self->BaseGreen = self->BaseBlue = 1.0f;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_SpriteBlink_Awake(Game::SpriteBlink* self, const ZentuMethod*)
{
    self->Renderer = Component<VornaEngine::SpriteRenderer>(self);
}

void Game_SpriteBlink_Start(Game::SpriteBlink* self, const ZentuMethod*)
{
    if (!Alive(self->Renderer))
        return;
    const VornaEngine::Color colour = self->Renderer->color();
    self->BaseRed = colour.r;
    self->BaseGreen = colour.g;
    self->BaseBlue = colour.b;
}

void Game_SpriteBlink_Update(Game::SpriteBlink* self, const ZentuMethod*)
{
    if (!Alive(self->Renderer))
        return;
    self->Elapsed += VornaEngine::Time::deltaTime();
    if (self->Period > 0.0f)
        self->Elapsed = std::fmod(self->Elapsed, self->Period);
    const VornaEngine::Color colour{self->BaseRed, self->BaseGreen, self->BaseBlue, self->AlphaAt(self->Elapsed)};
    self->Renderer->set_color(colour);
}

// A component without a renderer raises NullReferenceException, as any use of a missing renderer does.
void Game_SpriteBlink_SetBaseColor_VornaEngine_Color(Game::SpriteBlink* self, VornaEngine::Color color_,
                                                     const ZentuMethod*)
{
    VornaEngine::SpriteRenderer* renderer = zentu::gen::NotNull(self->Renderer);
    renderer->set_color(color_);
    const VornaEngine::Color shown = renderer->color();
    self->BaseRed = shown.r;
    self->BaseGreen = shown.g;
    self->BaseBlue = shown.b;
}

// A cosine swing: 1 at 0 and at every whole period, MinAlpha at every half period.
float Game_SpriteBlink_AlphaAt_Single(Game::SpriteBlink* self, float seconds_, const ZentuMethod*)
{
    if (!(self->Period > 0.0f))
        return 1.0f;
    const double phase = kTwoPi * static_cast<double>(seconds_) / static_cast<double>(self->Period);
    const double swing = 0.5 * (1.0 + std::cos(phase));
    return static_cast<float>(self->MinAlpha + (1.0 - self->MinAlpha) * swing);
}
