// Small behaviours of the game's scenes: the loading label's cycling dots, an x/y follower, the device's
// power settings, a pulsing sprite, the first scene's loader and the no-op helper.
#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using namespace game::flow;
using zentu::vm::ZentuMethod;

namespace presentation
{

// Game data: the three suffixes of the loading text.
constexpr const char* kDotSuffixes[] = {".", "..", "..."};
// Copied into each label's interval by the constructor; Update works with that field, not with
// this constant.
constexpr float kDotInterval = 0.4f;
constexpr float kGreyTint = 0.6f;

// Rebuilds the text from baseText each time, so suffixes replace one another and do not pile up.
void ShowDots(Game::LoadingDotsLabel* self, const char* suffix)
{
    SetLabelText(self->label, Concat({self->baseText, Text(suffix)}));
}

} // namespace presentation

using namespace presentation;

// ---- LoadingDotsLabel ----

void Game_LoadingDotsLabel_ctor(Game::LoadingDotsLabel* self, const ZentuMethod*)
{
    self->interval = kDotInterval;
    self->baseText = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_LoadingDotsLabel_Start(Game::LoadingDotsLabel* self, const ZentuMethod*) { ShowDots(self, ""); }
// Clears the dots but leaves elapsed as it was, so a label enabled again goes on from its old
// place in the cycle.
void Game_LoadingDotsLabel_OnEnable(Game::LoadingDotsLabel* self, const ZentuMethod*) { ShowDots(self, ""); }

// With an interval of 0.4 the suffix is empty past 0.4 s, one dot past 0.8 s, two past 1.2 s and
// three past 1.6 s, when the count restarts. Up to 0.4 s nothing is written, so the three dots
// stay visible into the next round.
void Game_LoadingDotsLabel_Update(Game::LoadingDotsLabel* self, const ZentuMethod*)
{
    self->elapsed += VornaEngine::Time::deltaTime();
    const float step = self->interval;
    // The largest threshold is tested first, since a time past it is past the smaller ones too.
    if (self->elapsed > 4.0f * step)
    {
        ShowDots(self, kDotSuffixes[2]);
        self->elapsed = 0.0f;
    }
    else if (self->elapsed > 3.0f * step)
        ShowDots(self, kDotSuffixes[1]);
    else if (self->elapsed > 2.0f * step)
        ShowDots(self, kDotSuffixes[0]);
    else if (self->elapsed > step)
        ShowDots(self, "");
}

// ---- FollowTargetXY ----

void Game_FollowTargetXY_ctor(Game::FollowTargetXY* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_FollowTargetXY_Update(Game::FollowTargetXY* self, const ZentuMethod*)
{
    const VornaEngine::Vector3 at = self->target->position();
    self->x = at.x;
    self->y = at.y;
    // The target's z is dropped and the follower is put at z 0 in world space.
    self->transform()->set_position(VornaEngine::Vector3{self->x, self->y, 0.0f});
}

// ---- DeviceSettings ----

void Game_DeviceSettings_ctor(Game::DeviceSettings* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DeviceSettings_Start(Game::DeviceSettings*, const ZentuMethod*)
{
    VornaEngine::Screen::set_sleepTimeout(-1);
    VornaEngine::QualitySettings::set_vSyncCount(0);
}

// ---- SpriteAlphaPulse ----

void Game_SpriteAlphaPulse_ctor(Game::SpriteAlphaPulse* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SpriteAlphaPulse_Awake(Game::SpriteAlphaPulse* self, const ZentuMethod*)
{
    // Fetched in Awake so that Start can already read the sprite's colour.
    self->sprite = Component<VornaEngine::SpriteRenderer>(self);
}
void Game_SpriteAlphaPulse_Start(Game::SpriteAlphaPulse* self, const ZentuMethod*)
{
    // Red, green and blue are taken once here and written back on every frame, so a tint set on
    // the sprite later does not last.
    const VornaEngine::Color colour = self->sprite->color();
    self->red = colour.r;
    self->green = colour.g;
    self->blue = colour.b;
    if (Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1)
        self->red = self->green = self->blue = kGreyTint;
}
// The sprite's current alpha picks the direction: at 0.2 or below it turns to rising, at 1.0 or
// above to falling, and in between the flags keep the last direction. Rising from 0.2 to 1.0 at
// 0.3 a second takes about 2.7 s, falling back at 0.5 a second 1.6 s.
void Game_SpriteAlphaPulse_Update(Game::SpriteAlphaPulse* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    const float shown = self->sprite->color().a;
    if (shown <= 0.2f)
    {
        self->rising = true;
        self->falling = false;
        self->alpha += 0.3f * dt;
    }
    else if (shown >= 1.0f)
    {
        self->rising = false;
        self->falling = true;
        self->alpha -= 0.5f * dt;
    }
    else if (self->rising)
        self->alpha += 0.3f * dt;
    else if (self->falling)
        self->alpha -= 0.5f * dt;
    // The alpha field, not the value read from the sprite, is what gets written; with neither flag
    // set between the bounds it stays unchanged.
    self->sprite->set_color(VornaEngine::Color{self->red, self->green, self->blue, self->alpha});
}

// ---- StartupSceneLoader ----

void Game_StartupSceneLoader_ctor(Game::StartupSceneLoader* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
bool Game_StartupSceneLoader_U3CStartU3Ec_Iterator_MoveNext(Game_StartupSceneLoader_U3CStartU3Ec_Iterator_t* self,
                                                            const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    // The first scene stays up for one second before the title's load is even requested.
    ZENTU_YIELD(Wait(1.0f));
    LoadScene(kTitleScene);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- StubHelper ----

void Game_StubHelper_ctor(Game::StubHelper*, const ZentuMethod*) {}
void Game_StubHelper_DoNothing(const ZentuMethod*) {}
