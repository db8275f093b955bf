// Game.SoundTools' shorthands: plays on a caller's source by clip name, by group or with a given clip,
// looping plays, the stop, plain and positional sound, and random spreads of a value.
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

namespace soundtools_bodies
{

// The flag decides how name is read: as a group, from which the manager gives a random clip, or as
// the name of one clip. The result goes on unchecked to the play call, so what happens with a name
// that has no clip is left to SoundManager.
Clip* Pick(bool fromGroup, ManagedString* name)
{
    return fromGroup ? Game::SoundManager::GetRandomClipOfGroup(name) : Game::SoundManager::GetClip(name);
}

// The shared end of every non-looping-call shorthand, named or with a given clip. The source comes
// as the address of the caller's reference: it is only read here, so the caller's variable keeps
// its value, and the source the manager returns is handed back separately.
Source* PlayClip(Source** source, Clip* clip, bool loop, float delay, float volume, float pitch)
{
    // The last four arguments are the same for every shorthand; a caller that needs others has to
    // call the manager directly.
    return Game::SoundManager::PlayClipOnSource(*source, clip, loop, delay, volume, pitch, nullptr, 0, 0.0f, 1.0f);
}

// Turns the name into a clip first and then takes the same path as a given clip, so both families
// of overloads behave alike from there on.
Source* PlayNamed(Source** source, bool fromGroup, ManagedString* name, bool loop, float delay, float volume,
                  float pitch)
{
    return PlayClip(source, Pick(fromGroup, name), loop, delay, volume, pitch);
}

// Goes to a separate manager call from PlayClip, with a duration and an integer untilInactive in
// place of the loop flag and the delay.
Source* PlayLooping(Source** source, bool fromGroup, ManagedString* name, int32_t untilInactive, float volume,
                    float pitch, float duration)
{
    // Picked once per call, so with a group the manager gets a single clip to loop, not the group.
    Clip* clip = Pick(fromGroup, name);
    // The order differs from PlayClipOnSource: the null and 0 stand before volume and pitch here,
    // not after them. Swapped numbers would still compile, as the types convert silently.
    return Game::SoundManager::PlayClipLoopingOnSource(*source, clip, untilInactive, nullptr, 0, volume, pitch,
                                                       duration, 0.0f, 1.0f);
}

} // namespace soundtools_bodies

using namespace soundtools_bodies;

// The full form by name. The shorter overloads below call PlayNamed themselves with the left-out
// values filled in, so a changed default has to be changed in each of them.
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String_Boolean_Single_Single_Single(
    Source** source_, bool fromGroup_, ManagedString* name_, bool loop_, float delay_, float volume_, float pitch_,
    const ZentuMethod*)
{
    return PlayNamed(source_, fromGroup_, name_, loop_, delay_, volume_, pitch_);
}
// A left-out pitch is passed as kDefaultMarker, so no pitch is chosen here.
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String_Boolean_Single_Single(
    Source** source_, bool fromGroup_, ManagedString* name_, bool loop_, float delay_, float volume_,
    const ZentuMethod*)
{
    return PlayNamed(source_, fromGroup_, name_, loop_, delay_, volume_, kDefaultMarker);
}
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String_Boolean_Single(
    Source** source_, bool fromGroup_, ManagedString* name_, bool loop_, float delay_, const ZentuMethod*)
{
    return PlayNamed(source_, fromGroup_, name_, loop_, delay_, kDefaultMarker, kDefaultMarker);
}
// A left-out delay is a plain 0.0f, unlike volume and pitch, which get the marker.
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String_Boolean(Source** source_,
                                                                                       bool fromGroup_,
                                                                                       ManagedString* name_, bool loop_,
                                                                                       const ZentuMethod*)
{
    return PlayNamed(source_, fromGroup_, name_, loop_, 0.0f, kDefaultMarker, kDefaultMarker);
}
// The shortest form by name: no loop, delay 0, and the marker for both volume and pitch.
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_Boolean_String(Source** source_, bool fromGroup_,
                                                                               ManagedString* name_, const ZentuMethod*)
{
    return PlayNamed(source_, fromGroup_, name_, false, 0.0f, kDefaultMarker, kDefaultMarker);
}

// With a clip in hand Pick is skipped, so there is no group flag and no name lookup. The defaults
// of the shorter forms match those of the named ones.
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_VornaEngine_AudioClip_Boolean_Single_Single_Single(
    Source** source_, Clip* clip_, bool loop_, float delay_, float volume_, float pitch_, const ZentuMethod*)
{
    return PlayClip(source_, clip_, loop_, delay_, volume_, pitch_);
}
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_VornaEngine_AudioClip_Boolean_Single_Single(
    Source** source_, Clip* clip_, bool loop_, float delay_, float volume_, const ZentuMethod*)
{
    return PlayClip(source_, clip_, loop_, delay_, volume_, kDefaultMarker);
}
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_VornaEngine_AudioClip_Boolean_Single(
    Source** source_, Clip* clip_, bool loop_, float delay_, const ZentuMethod*)
{
    return PlayClip(source_, clip_, loop_, delay_, kDefaultMarker, kDefaultMarker);
}
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_VornaEngine_AudioClip_Boolean(Source** source_,
                                                                                              Clip* clip_, bool loop_,
                                                                                              const ZentuMethod*)
{
    return PlayClip(source_, clip_, loop_, 0.0f, kDefaultMarker, kDefaultMarker);
}
Source* Game_SoundTools_PlayOnSource_VornaEngine_AudioSourceRef_VornaEngine_AudioClip(Source** source_, Clip* clip_,
                                                                                      const ZentuMethod*)
{
    return PlayClip(source_, clip_, false, 0.0f, kDefaultMarker, kDefaultMarker);
}

// The full looping form; the shorter ones drop arguments from the right, duration first.
Source* Game_SoundTools_PlayLoopingOnSource_VornaEngine_AudioSourceRef_Boolean_String_Int32_Single_Single_Single(
    Source** source_, bool fromGroup_, ManagedString* name_, int32_t untilInactive_, float volume_, float pitch_,
    float duration_, const ZentuMethod*)
{
    return PlayLooping(source_, fromGroup_, name_, untilInactive_, volume_, pitch_, duration_);
}
// A left-out duration is passed as 0.0f, not as the marker.
Source* Game_SoundTools_PlayLoopingOnSource_VornaEngine_AudioSourceRef_Boolean_String_Int32_Single_Single(
    Source** source_, bool fromGroup_, ManagedString* name_, int32_t untilInactive_, float volume_, float pitch_,
    const ZentuMethod*)
{
    return PlayLooping(source_, fromGroup_, name_, untilInactive_, volume_, pitch_, 0.0f);
}
Source* Game_SoundTools_PlayLoopingOnSource_VornaEngine_AudioSourceRef_Boolean_String_Int32_Single(
    Source** source_, bool fromGroup_, ManagedString* name_, int32_t untilInactive_, float volume_, const ZentuMethod*)
{
    return PlayLooping(source_, fromGroup_, name_, untilInactive_, volume_, kDefaultMarker, 0.0f);
}
Source* Game_SoundTools_PlayLoopingOnSource_VornaEngine_AudioSourceRef_Boolean_String_Int32(
    Source** source_, bool fromGroup_, ManagedString* name_, int32_t untilInactive_, const ZentuMethod*)
{
    return PlayLooping(source_, fromGroup_, name_, untilInactive_, kDefaultMarker, kDefaultMarker, 0.0f);
}
// untilInactive is an integer and defaults to 1 here, not to 0.
Source* Game_SoundTools_PlayLoopingOnSource_VornaEngine_AudioSourceRef_Boolean_String(Source** source_, bool fromGroup_,
                                                                                      ManagedString* name_,
                                                                                      const ZentuMethod*)
{
    return PlayLooping(source_, fromGroup_, name_, 1, kDefaultMarker, kDefaultMarker, 0.0f);
}

// The source is passed on without the check that Make2D and Make3D do, so a missing one is the
// manager's to handle.
void Game_SoundTools_StopOnSource_VornaEngine_AudioSourceRef(Source** source_, const ZentuMethod*)
{
    Game::SoundManager::StopSource(*source_);
}

void Game_SoundTools_Make2D_VornaEngine_AudioSourceRef(Source** source_, const ZentuMethod*)
{
    // A missing source raises here, before the level is set. Level 0 is the plain end of the
    // scale, 1 in Make3D the positional end.
    zentu::gen::NotNull(*source_)->set_panLevel(0.0f);
}

void Game_SoundTools_Make3D_VornaEngine_AudioSourceRef(Source** source_, const ZentuMethod*)
{
    zentu::gen::NotNull(*source_)->set_panLevel(1.0f);
}

// The spread is a share of the value, not an absolute amount: value 2 with variation 0.25 draws
// between 1.5 and 2.5. A variation of 0 makes both bounds the value itself, and a negative value
// swaps which bound is the larger.
float Game_SoundTools_Vary_Single_Single(float value_, float variation_, const ZentuMethod*)
{
    return Call_VornaEngine_Random_Range_Single_Single((1.0f - variation_) * value_, (1.0f + variation_) * value_);
}

float Game_SoundTools_VaryClamped_Single_Single_Single_Single(float value_, float variation_, float min_, float max_,
                                                              const ZentuMethod*)
{
    // The limits cut the bounds before the draw, not the drawn number, so results do not pile up
    // at min or max. Value 1 with variation 0.5 spreads over 0.5 to 1.5; limits 0.8 and 1.2 narrow
    // the draw to 0.8 to 1.2.
    const float low = (1.0f - variation_) * value_, high = (1.0f + variation_) * value_;
    return Call_VornaEngine_Random_Range_Single_Single(low > min_ ? low : min_, high < max_ ? high : max_);
}
