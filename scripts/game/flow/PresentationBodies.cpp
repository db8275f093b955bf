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
constexpr float kDotInterval = 0.4f;
constexpr float kGreyTint = 0.6f;

void ShowDots(Game_LoadingDotsLabel_t* self, const char* suffix)
{
    SetLabelText(self->label, Concat({self->baseText, Text(suffix)}));
}

} // namespace presentation

using namespace presentation;

// ---- LoadingDotsLabel ----

void Game_LoadingDotsLabel_ctor(Game_LoadingDotsLabel_t* self, const ZentuMethod*)
{
    self->interval = kDotInterval;
    self->baseText = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_LoadingDotsLabel_Start(Game_LoadingDotsLabel_t* self, const ZentuMethod*) { ShowDots(self, ""); }
void Game_LoadingDotsLabel_OnEnable(Game_LoadingDotsLabel_t* self, const ZentuMethod*) { ShowDots(self, ""); }

void Game_LoadingDotsLabel_Update(Game_LoadingDotsLabel_t* self, const ZentuMethod*)
{
    self->elapsed += Call_VornaEngine_Time_get_deltaTime();
    const float step = self->interval;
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

void Game_FollowTargetXY_ctor(Game_FollowTargetXY_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_FollowTargetXY_Update(Game_FollowTargetXY_t* self, const ZentuMethod*)
{
    const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(zentu::gen::NotNull(self->target));
    self->x = at.x;
    self->y = at.y;
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(Call_VornaEngine_Component_get_transform(self),
                                                                VornaEngine_Vector3_t{self->x, self->y, 0.0f});
}

// ---- DeviceSettings ----

void Game_DeviceSettings_ctor(Game_DeviceSettings_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_DeviceSettings_Start(Game_DeviceSettings_t*, const ZentuMethod*)
{
    Call_VornaEngine_Screen_set_sleepTimeout_Int32(-1);
    Call_VornaEngine_QualitySettings_set_vSyncCount_Int32(0);
}

// ---- SpriteAlphaPulse ----

void Game_SpriteAlphaPulse_ctor(Game_SpriteAlphaPulse_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SpriteAlphaPulse_Awake(Game_SpriteAlphaPulse_t* self, const ZentuMethod*)
{
    self->sprite = Component<VornaEngine_SpriteRenderer_t>(self);
}
void Game_SpriteAlphaPulse_Start(Game_SpriteAlphaPulse_t* self, const ZentuMethod*)
{
    const VornaEngine_Color_t colour = Call_VornaEngine_SpriteRenderer_get_color(zentu::gen::NotNull(self->sprite));
    self->red = colour.r;
    self->green = colour.g;
    self->blue = colour.b;
    if (Call_Game_GameState_get_ModeSlot() == 1 && Call_Game_GameState_get_IntC() == 1)
        self->red = self->green = self->blue = kGreyTint;
}
void Game_SpriteAlphaPulse_Update(Game_SpriteAlphaPulse_t* self, const ZentuMethod*)
{
    const float dt = Call_VornaEngine_Time_get_deltaTime();
    const float shown = Call_VornaEngine_SpriteRenderer_get_color(zentu::gen::NotNull(self->sprite)).a;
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
    Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(
        self->sprite, VornaEngine_Color_t{self->red, self->green, self->blue, self->alpha});
}

// ---- StartupSceneLoader ----

void Game_StartupSceneLoader_ctor(Game_StartupSceneLoader_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
bool Game_StartupSceneLoader_U3CStartU3Ec_Iterator_MoveNext(Game_StartupSceneLoader_U3CStartU3Ec_Iterator_t* self,
                                                            const ZentuMethod*)
{
    switch (self->m_State)
    {
    case 0:
        return zentu::gen::Yield(self, 1, Wait(1.0f));
    case 1:
        LoadScene(kTitleScene);
        return zentu::gen::Yield(self, 2, nullptr);
    default:
        return zentu::gen::Finish(self);
    }
}

// ---- StubHelper ----

void Game_StubHelper_ctor(Game_StubHelper_t*, const ZentuMethod*) {}
void Game_StubHelper_DoNothing(const ZentuMethod*) {}
