// Game.DuckRamp: one volume kind (effects, music or master) pulled down under a sound and brought back:
// a quick attack, a hold while the ducking sound plays, and a release to the levels saved before the
// first duck. A newer duck ends an older one at its next step.
//
// Rules kept: a duck pulls its kind down in 0.1 s, holds while the ducking sound plays and comes back in 0.5 s on a
// straight ramp to the levels saved before the first duck; a newer duck ends an older one; levels are set through
// the kind setters as wanted volume / master volume (the wake-up's music volume of 1 is not premultiplied, so a
// music duck right after wake-up with a master below 1 comes back to the master volume).
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

using Duck = Game::DuckRamp;

namespace soundduck_bodies
{

enum Phase : int32_t
{
    kBegin = 0,
    kAttack = 1,
    kHold = 2,
    kRelease = 3,
    kOver = 4,
};

constexpr int32_t kEffects = 1, kMusic = 2, kMaster = 3;

// The kind's volume as the manager holds it (effects and music already carry the master factor).
float KindVolume(Manager* self, int32_t kind)
{
    return kind == kEffects ? self->sfxVolume : kind == kMusic ? self->musicVolume : self->masterVolume;
}

float KindPitch(int32_t kind)
{
    return kind == kEffects ? Game::SoundManager::GetSfxPitch()
           : kind == kMusic ? Game::SoundManager::GetMusicPitch()
                            : Game::SoundManager::GetMasterPitch();
}

// Sets the kind's volume through its setter so that the kind then holds `volume`: the effects and music
// setters take a level that they multiply by the master volume, so the level given is volume / master.
void SetKindVolume(Manager* self, int32_t kind, float volume)
{
    if (kind == kMaster)
    {
        Game::SoundManager::SetMasterVolume(volume);
        return;
    }
    const float level = self->masterVolume > 0.0f ? volume / self->masterVolume : volume;
    if (kind == kEffects)
        Game::SoundManager::SetSfxVolume(level);
    else
        Game::SoundManager::SetMusicVolume(level);
}

void SetKindPitch(int32_t kind, float pitch)
{
    if (kind == kEffects)
        Game::SoundManager::SetSfxPitch(pitch);
    else if (kind == kMusic)
        Game::SoundManager::SetMusicPitch(pitch);
    else
        Game::SoundManager::SetMasterPitch(pitch);
}

float SavedVolume(Manager* self, int32_t kind)
{
    return kind == kEffects ? self->preDuckSfxVolume
           : kind == kMusic ? self->preDuckMusicVolume
                            : self->preDuckMasterVolume;
}

float SavedPitch(Manager* self, int32_t kind)
{
    return kind == kEffects ? self->preDuckSfxPitch
           : kind == kMusic ? self->preDuckMusicPitch
                            : self->preDuckMasterPitch;
}

ManagedArray* One(Source* source)
{
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioSource), 1);
    SlotAt<Source*>(array, 0) = source;
    return array;
}

void SetSounds(Duck* duck, float volume, float pitch)
{
    for (int32_t i = 0; i < LengthOrZero(duck->sources); ++i)
    {
        ManagedArray* one = One(SlotAt<Source*>(duck->sources, i));
        Game::SoundManager::SetSourcesVolume(true, one, volume);
        Game::SoundManager::SetSourcesPitch(one, pitch);
    }
}

bool Over(Duck* duck)
{
    duck->phase = kOver;
    return false;
}

} // namespace soundduck_bodies

using namespace soundduck_bodies;

void Game_DuckRamp_ctor_Game_SoundManager_Int32_VornaEngine_AudioSourceArray_Single_Single_Single_Single(
    Duck* self, Manager* manager_, int32_t kind_, ManagedArray* sources_, float duckVolume_, float duckPitch_,
    float soundVolume_, float soundPitch_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->manager = manager_;
    self->kind = kind_;
    self->sources = sources_;
    self->duckVolume = duckVolume_;
    self->duckPitch = duckPitch_;
    self->soundVolume = soundVolume_;
    self->soundPitch = soundPitch_;
    self->ratio = 1.0f;
}

ManagedObject* Game_SoundManager_DuckRoutine_Int32_VornaEngine_AudioSourceArray_Single_Single_Single_Single(
    Manager* self, int32_t kind_, ManagedArray* sources_, float duckVolume_, float duckPitch_, float soundVolume_,
    float soundPitch_, const ZentuMethod*)
{
    return zentu::gen::Upcast<ManagedObject>(
        New_Game_DuckRamp_Game_SoundManager_Int32_VornaEngine_AudioSourceArray_Single_Single_Single_Single(
            self, kind_, sources_, duckVolume_, duckPitch_, soundVolume_, soundPitch_));
}

// The attack's volume steps scale by the kind's volume now / its volume at the start (the routine's own
// writes included), so the volume falls ahead of a straight line; its last step sets the duck level and
// pitch exactly. The release is a straight ramp from the ducked
// level to the saved one, whose last step sets the saved level exactly.
bool Game_DuckRamp_MoveNext(Duck* duck, const ZentuMethod*)
{
    Manager* self = zentu::gen::NotNull(duck->manager);
    const float attack = Statics_Game_SoundManager()->duckAttackTime;
    const float release = Statics_Game_SoundManager()->duckReleaseTime;
    const int32_t kind = duck->kind;
    switch (duck->phase)
    {
    case kBegin:
    {
        if (kind < kEffects || kind > kMaster)
            return Over(duck);
        duck->myId = self->duckId;
        const float now = RealNow();
        duck->startTime = now;
        duck->endTime = now + attack;
        duck->startVolume = KindVolume(self, kind);
        duck->startPitch = KindPitch(kind);
        duck->ratio = 1.0f;
        duck->phase = kAttack;
        [[fallthrough]];
    }
    case kAttack:
    {
        const float now = RealNow();
        if (now >= duck->endTime)
        {
            SetKindVolume(self, kind, kind == kMaster ? duck->duckVolume : duck->duckVolume * self->masterVolume);
            SetKindPitch(kind, duck->duckPitch);
            SetSounds(duck, duck->soundVolume, duck->soundPitch);
            duck->phase = kHold;
            goto hold;
        }
        if (duck->myId != self->duckId)
            return Over(duck);
        const float v0 = duck->startVolume, p0 = duck->startPitch;
        duck->ratio = v0 == 0.0f ? 1.0f : KindVolume(self, kind) / v0;
        if (duck->endTime - now > attack)
        {
            duck->startTime = now;
            duck->endTime = now + attack;
        }
        const float f = (now - duck->startTime) / attack;
        const float target = kind == kMaster ? duck->duckVolume : duck->duckVolume * self->masterVolume;
        SetKindVolume(self, kind, EngineClamp01((v0 - f * (v0 - target)) * duck->ratio));
        // The pitches ramp in straight lines: scaled by the volume ratio they would dive with the volume.
        SetKindPitch(kind, EngineClamp01(p0 - f * (p0 - duck->duckPitch)));
        SetSounds(duck, EngineClamp01(f * v0 * duck->ratio), EngineClamp01(1.0f + f * (p0 - 1.0f)));
        return true;
    }
    case kHold:
    hold:
        if (Playing(zentu::gen::NotNull(SlotAt<Source*>(zentu::gen::NotNull(duck->sources), 0))))
        {
            if (duck->myId != self->duckId)
                return Over(duck);
            return true;
        }
        {
            const float now = RealNow();
            duck->startTime = now;
            duck->endTime = now + release;
            duck->startVolume = KindVolume(self, kind);
            duck->targetVolume = SavedVolume(self, kind);
            duck->startPitch = KindPitch(kind);
            duck->targetPitch = SavedPitch(self, kind);
            duck->ratio = 1.0f;
            duck->phase = kRelease;
        }
        [[fallthrough]];
    case kRelease:
    {
        const float now = RealNow();
        if (now >= duck->endTime)
        {
            SetKindVolume(self, kind, duck->targetVolume);
            SetKindPitch(kind, duck->targetPitch);
            if (duck->myId == self->duckId)
            {
                self->duckId = 0;
                self->isDucking = false;
            }
            return Over(duck);
        }
        if (duck->myId != self->duckId)
            return Over(duck);
        if (duck->endTime - now > release)
        {
            duck->startTime = now;
            duck->endTime = now + release;
        }
        const float f = (now - duck->startTime) / release;
        SetKindVolume(self, kind, EngineClamp01(duck->startVolume + f * (duck->targetVolume - duck->startVolume)));
        SetKindPitch(kind, EngineClamp01(duck->startPitch + f * (duck->targetPitch - duck->startPitch)));
        return true;
    }
    default:
        return false;
    }
}

// A ramp yields only frames (a null current) and is never rewound.
ManagedObject* Game_DuckRamp_get_Current(Duck*, const ZentuMethod*) { return nullptr; }
void Game_DuckRamp_Reset(Duck*, const ZentuMethod*) {}
