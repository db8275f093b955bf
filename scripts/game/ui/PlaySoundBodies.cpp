// Game.PlaySound: a clip played through the tool box's one-shot sound, at its volume and pitch, when its
// trigger fires.
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using PlaySound = Game::PlaySound;

namespace play_sound_bodies
{
// Turns hover, press, click and select messages into one clip playback when the message matches
// firingEvent. Hover and press first pass a repeat check on lastState, select is forwarded to the
// hover path, and a match ends in Play, which hands clip, volume and pitch to the shared helper.
constexpr int32_t kSoundClick = 0, kSoundMouseOver = 1, kSoundMouseOut = 2, kSoundPress = 3, kSoundRelease = 4;
} // namespace play_sound_bodies

using namespace play_sound_bodies;

// PlaySound: a repeated hover or press state is dropped only under MouseOver and Press.
void Game_PlaySound_ctor(PlaySound* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->volume = 1.0f;
    self->pitch = 1.0f;
}
void Game_PlaySound_OnHover_Boolean(PlaySound* self, bool isOver_, const ZentuMethod*)
{
    if (self->firingEvent == kSoundMouseOver)
    {
        // This runs before the Enabled check, so lastState also follows the pointer while the
        // component is disabled, and a repeated message after enabling stays silent.
        if (self->lastState == isOver_)
            return;
        self->lastState = isOver_;
    }
    if (Enabled(self) &&
        ((self->firingEvent == kSoundMouseOver && isOver_) || (self->firingEvent == kSoundMouseOut && !isOver_)))
        self->Play();
}
void Game_PlaySound_OnPress_Boolean(PlaySound* self, bool isPressed_, const ZentuMethod*)
{
    if (self->firingEvent == kSoundPress)
    {
        if (self->lastState == isPressed_)
            return;
        self->lastState = isPressed_;
    }
    if (Enabled(self) &&
        ((self->firingEvent == kSoundPress && isPressed_) || (self->firingEvent == kSoundRelease && !isPressed_)))
        self->Play();
}
void Game_PlaySound_OnClick(PlaySound* self, const ZentuMethod*)
{
    if (Enabled(self) && self->firingEvent == kSoundClick)
        self->Play();
}
void Game_PlaySound_OnSelect_Boolean(PlaySound* self, bool isSelected_, const ZentuMethod*)
{
    // Deselection passes under any scheme, selection only under the controller scheme. With
    // MouseOver, OnHover still drops a selection that follows a hover of the same state.
    if (Enabled(self) && (!isSelected_ || Statics_Game_UICamera()->currentScheme == kSchemeController))
        self->OnHover(isSelected_);
}
void Game_PlaySound_Play(PlaySound* self, const ZentuMethod*)
{
    Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(self->soundClip, self->volume, self->pitch);
}
