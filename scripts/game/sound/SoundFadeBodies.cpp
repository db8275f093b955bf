// Game.SoundFade and its starters: the four fades of the music pair (crossfade, fade-in, fade-out, fade out
// both), the three fades of any source, and the small operations of the pair they share. Every fade runs
// on a real-time clock that holds while the manager is paused and is shifted by the pause on resume.
//
// Rules kept: a fade longer than half of the music left is cut to half of it in whole hundredths, with a warning;
// `skipNextFade` makes it take no time; ramps follow later changes of the music volume; the clock is real time, and
// while the manager is paused a fade holds a fixed-update step at a time, its clock shifted by the pause on resume;
// a music fade started with arguments of the wrong kind logs an error and ends. The routines' method names
// ("CrossfadeMusicRoutine" ...) are what starters and stoppers pass.
#include <cmath>

#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

using Fade = Game::SoundFade;
using Coroutine = VornaEngine::Coroutine;

namespace soundfade_bodies
{

// The kinds of fade; the first four follow the music state and volume.
enum FadeKind : int32_t
{
    kCrossfadeMusic = 0,
    kFadeInMusic = 1,
    kFadeOutMusic = 2,
    kFadeOutAllMusic = 3,
    // The kinds from here on leave the music flags, skipNextFade and the manager's song callbacks
    // alone, and run the callback given to the fade itself instead.
    kCrossfadeSources = 4,
    kFadeOutSource = 5,
    kFadeInSource = 6,
};

constexpr const char* kCrossfadeName = "CrossfadeMusicRoutine";
constexpr const char* kFadeInName = "FadeInMusicRoutine";
constexpr const char* kFadeOutName = "FadeOutMusicRoutine";
constexpr const char* kFadeOutAllName = "FadeOutAllMusicRoutine";
constexpr const char* kShortenedLead = "SoundManager: the fade would outlast half of the music left; it lasts ";
constexpr const char* kShortenedTail = " s instead.";
constexpr const char* kNotMusicSource = "SoundManager: the source to fade is not one of the music sources.";
constexpr const char* kBadArguments = "SoundManager: a music fade was started with arguments of the wrong kind.";

// Relies on the order of FadeKind: a new music kind has to come before kFadeOutAllMusic or take
// its place as the bound, or its ratio would not follow the music volume.
bool IsMusic(const Fade* fade) { return fade->kind <= kFadeOutAllMusic; }

void SetFlag(ManagedArray* flags, int32_t index, bool value)
{
    // An index of -1, from a source outside the pair, is dropped here, so callers can pass the
    // result of IndexOfMusicSource unchecked.
    if (index == 0 || index == 1)
        SlotAt<bool>(zentu::gen::NotNull(flags), index) = value;
}

// Steps 1.3 and 1.4 of every music fade: a fade longer than half of the music left is cut to half of it,
// in whole hundredths of a second.
float SoundFadeShortened(Manager* self, float duration, float clipTime)
{
    // The 0.1 s margin leaves a fade that is barely too long as it is. With 7.25 s left, half is
    // 3.625 s: a 3.7 s fade stays, while a 5 s fade becomes floor(362.5) / 100 = 3.62 s. With no
    // time left, a fade above 0.1 s becomes 0 and ends at once.
    if (duration - clipTime * 0.5f > 0.1f)
    {
        duration = std::floor(clipTime * 0.5f * 100.0f) / 100.0f;
        Warn(Concat({Text(kShortenedLead), Call_System_Single_ToString(reinterpret_cast<System::Single*>(&duration)),
                     Text(kShortenedTail)}));
    }
    // Holds the length in force while the fade runs, cut or not; EndOfFade puts the configured
    // crossfadeDuration back.
    self->activeCrossfadeDuration = duration;
    return duration;
}

float SkipOr(Manager* self, float duration)
{
    // The flag works once: the first music fade to be set up uses it up and gets a duration of 0,
    // and the next one takes its normal time.
    if (!self->skipNextFade)
        return duration;
    self->skipNextFade = false;
    return 0.0f;
}

Source* SourceArgument(ManagedArray* arguments, int32_t index)
{
    // The starters check only the number of arguments and the floats, so a wrong source is not
    // refused there; it shows up when Begin uses it.
    ManagedObject* element = SlotAt<ManagedObject*>(arguments, index);
    return As<Source>(element);
}

bool FloatArgument(ManagedArray* arguments, int32_t index, float* value)
{
    // Accepts a boxed Single and nothing else. A boxed integer or double is refused rather than
    // converted, because unboxing reads the raw bytes as a float.
    ManagedObject* element = SlotAt<ManagedObject*>(arguments, index);
    if (element == nullptr ||
        zentu::vm::ZentuObjectGetClass(element) != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single))
        return false;
    *value = *static_cast<float*>(zentu::vm::ZentuUnbox(element));
    return true;
}

void WarnUnlessMusic(int32_t index)
{
    // Only a warning: the fade goes on with its volume ramp, and SetFlag ignores the negative
    // index.
    if (index < 0)
        Warn(Text(kNotMusicSource));
}

void Restart(Fade* fade, float now)
{
    // Sets both ends of the clock from the duration, so the duration must have its final, possibly
    // shortened value before this is called.
    fade->startTime = now;
    fade->endTime = now + fade->duration;
}

// The set-up of each kind, before its first step; false when the fade ends at once.
bool Begin(Fade* fade)
{
    Manager* self = fade->manager;
    // Taken before any callback runs, so the fade's clock counts from the moment the set-up was
    // entered.
    const float now = RealNow();
    fade->ratio = 1.0f;
    // The music kinds read this again at the end of their set-up, because the start callbacks may
    // change the music volume; the ratio must measure only changes made after the ramp's start
    // levels were read.
    fade->referenceVolume = self->musicVolume;
    switch (fade->kind)
    {
    case kCrossfadeMusic:
        RunAndClear(self->fadeInStartCallback);
        RunAndClear(self->fadeOutStartCallback);
        fade->fromIndex = self->IndexOfMusicSource(fade->from);
        fade->toIndex = self->IndexOfMusicSource(fade->to);
        fade->duration =
            SoundFadeShortened(self, SkipOr(self, fade->duration), SecondsLeft(zentu::gen::NotNull(fade->to)));
        RunAndClear(self->fadeInEndCallback);
        if (fade->fromIndex < 0 || fade->toIndex < 0)
            Warn(Text(kNotMusicSource));
        // Both flags of both sources are written because this crossfade may reverse an earlier
        // one: a source that was fading in and now fades out must not stay marked both ways.
        SetFlag(self->fadingOut, fade->fromIndex, true);
        SetFlag(self->fadingIn, fade->toIndex, true);
        SetFlag(self->fadingOut, fade->toIndex, false);
        SetFlag(self->fadingIn, fade->fromIndex, false);
        Restart(fade, now);
        // A source that already plays, as when a fade is reversed midway, is not started again.
        if (!Playing(fade->to))
            Call_VornaEngine_AudioSource_Play(fade->to);
        // The ramps begin at the volumes the sources have now, not at 0 or full volume, so a fade
        // that replaces a half-done one carries on from where that one left the sources.
        fade->fromStart = VolumeOf(zentu::gen::NotNull(fade->from));
        fade->toStart = VolumeOf(fade->to);
        fade->referenceVolume = self->musicVolume;
        return true;
    case kFadeInMusic:
    {
        RunAndClear(self->fadeInStartCallback);
        Source* source = zentu::gen::NotNull(fade->to);
        Clip* clip = source->clip();
        // Limits the fade by the whole length of the clip, not by what is left of it: 441000
        // samples at 44100 per second give 10 s, so the fade may last about 5 s. Without a live
        // clip the length is 0.
        const float whole = Alive(clip) ? float(clip->samples()) / float(clip->frequency()) : 0.0f;
        fade->duration = SoundFadeShortened(self, SkipOr(self, fade->duration), whole);
        fade->toIndex = self->IndexOfMusicSource(source);
        WarnUnlessMusic(fade->toIndex);
        SetFlag(self->fadingIn, fade->toIndex, true);
        SetFlag(self->fadingOut, fade->toIndex, false);
        Restart(fade, now);
        fade->toStart = VolumeOf(source);
        fade->referenceVolume = self->musicVolume;
        // A stopped source may still hold a volume from earlier use, so its ramp starts from 0
        // instead; one that is already playing keeps the level read above and rises from there.
        if (!Playing(source))
        {
            fade->toStart = 0.0f;
            Call_VornaEngine_AudioSource_Play(source);
        }
        return true;
    }
    case kFadeOutMusic:
    {
        RunAndClear(self->fadeOutStartCallback);
        Source* source = zentu::gen::NotNull(fade->from);
        // Half of what is left is the limit, so the ramp is over well before the clip itself runs
        // out.
        fade->duration = SoundFadeShortened(self, SkipOr(self, fade->duration), SecondsLeft(source));
        fade->fromIndex = self->IndexOfMusicSource(source);
        WarnUnlessMusic(fade->fromIndex);
        SetFlag(self->fadingOut, fade->fromIndex, true);
        SetFlag(self->fadingIn, fade->fromIndex, false);
        Restart(fade, now);
        fade->fromStart = VolumeOf(source);
        fade->referenceVolume = self->musicVolume;
        return true;
    }
    case kFadeOutAllMusic:
    {
        // With nothing playing the fade ends before any callback, flag or skipNextFade is touched.
        // MoveNext then marks it done, and SoundFadeFinish is not reached, so the song-end
        // callbacks stay as they were.
        if (self->GetPlayingMusicIndex() == -1)
            return false;
        RunAndClear(self->fadeOutStartCallback);
        for (int32_t i = 0; i < 2; ++i)
        {
            SetFlag(self->fadingOut, i, true);
            SetFlag(self->fadingIn, i, false);
        }
        Source* first = MusicSource(self, 0);
        Source* second = MusicSource(self, 1);
        const bool firstHas = Alive(first->clip());
        const bool secondHas = Alive(second->clip());
        // The source with more time left sets the limit: with 8 s and 20 s left the fade may last
        // about 10 s. If neither source has a clip the limit is 0, and a fade above 0.1 s ends at
        // once.
        float clipTime = 0.0f;
        if (firstHas && secondHas)
            clipTime = Call_VornaEngine_Mathf_Max_Single_Single(SecondsLeft(first), SecondsLeft(second));
        else if (firstHas)
            clipTime = SecondsLeft(first);
        else if (secondHas)
            clipTime = SecondsLeft(second);
        fade->duration = SoundFadeShortened(self, SkipOr(self, fade->duration), clipTime);
        Restart(fade, now);
        // This kind has no from or to source, so fromStart and toStart hold the levels of the
        // pair's first and second source. Apply reads them in the same way.
        fade->fromStart = self->GetFirstMusicVolume();
        fade->toStart = self->GetSecondMusicVolume();
        fade->referenceVolume = self->musicVolume;
        return true;
    }
    case kCrossfadeSources:
        Restart(fade, now);
        if (!Playing(zentu::gen::NotNull(fade->to)))
            Call_VornaEngine_AudioSource_Play(fade->to);
        fade->fromStart = VolumeOf(zentu::gen::NotNull(fade->from));
        fade->toStart = VolumeOf(fade->to);
        fade->toTarget = VolumeOf(fade->to);
        return true;
    case kFadeOutSource:
        Restart(fade, now);
        fade->fromStart = VolumeOf(zentu::gen::NotNull(fade->from));
        return true;
    case kFadeInSource:
        Restart(fade, now);
        // The order matters: the present volume is saved as the level to reach before it is
        // overwritten with 0, and the source is silent before it starts to play. A source set to
        // 0.8 returns to 0.8; one already at 0 stays at 0.
        fade->toTarget = VolumeOf(zentu::gen::NotNull(fade->to));
        SetVolume(fade->to, 0.0f);
        if (!Playing(fade->to))
            Call_VornaEngine_AudioSource_Play(fade->to);
        return true;
    default:
        return false;
    }
}

void Silence(Source* source)
{
    // The volume drops before the stop, and the position goes back to 0 so that the next Play
    // starts the clip from its beginning.
    SetVolume(source, 0.0f);
    source->Stop();
    source->set_timeSamples(0);
}

// One ramp step at the fraction done.
void Apply(Fade* fade, float fraction)
{
    // Each level is worked out from the saved start level and the fraction, not from the source's
    // last volume, so uneven frame times add up to no error. For a fade-out from 0.8 at fraction
    // 0.25 with ratio 0.5: (0.8 - 0.2) * 0.5 = 0.3.
    Manager* self = fade->manager;
    const float r = fade->ratio;
    switch (fade->kind)
    {
    case kCrossfadeMusic:
        SetVolume(zentu::gen::NotNull(fade->from), EngineClamp01((fade->fromStart - fraction * fade->fromStart) * r));
        // Rises towards the music volume saved at the start, scaled by its later change and by the
        // song's own factor. From 0 towards 0.6 at fraction 0.5, with ratio 1 and factor 0.5, this
        // gives 0.15.
        SetVolume(
            zentu::gen::NotNull(fade->to),
            EngineClamp01((fade->toStart + fraction * (fade->referenceVolume - fade->toStart)) * r * fade->factor));
        break;
    case kFadeInMusic:
        SetVolume(
            zentu::gen::NotNull(fade->to),
            EngineClamp01((fade->toStart + fraction * (fade->referenceVolume - fade->toStart)) * r * fade->factor));
        break;
    case kFadeOutMusic:
    case kFadeOutSource:
        SetVolume(zentu::gen::NotNull(fade->from), EngineClamp01((fade->fromStart - fraction * fade->fromStart) * r));
        break;
    case kFadeOutAllMusic:
        SetVolume(MusicSource(self, 0), EngineClamp01((fade->fromStart - fraction * fade->fromStart) * r));
        SetVolume(MusicSource(self, 1), EngineClamp01((fade->toStart - fraction * fade->toStart) * r));
        break;
    case kCrossfadeSources:
        // The source kinds use a fixed scale of 1 in place of the ratio, so changes of the music
        // volume do not reach them.
        SetVolume(zentu::gen::NotNull(fade->from),
                  EngineClamp01((fade->fromStart - fraction * fade->fromStart) * 1.0f));
        SetVolume(zentu::gen::NotNull(fade->to),
                  EngineClamp01((fade->toStart + fraction * (fade->toTarget - fade->toStart)) * 1.0f));
        break;
    case kFadeInSource:
        SetVolume(zentu::gen::NotNull(fade->to), EngineClamp01((0.0f + fraction * (fade->toTarget - 0.0f)) * 1.0f));
        break;
    default:
        break;
    }
}

void EndOfFade(Manager* self)
{
    // The kinds that stop a source do so before calling this, so the playing index is asked for
    // when the faded-out source no longer plays.
    self->activeCrossfadeDuration = self->crossfadeDuration;
    self->currentMusicIndex = self->GetPlayingMusicIndex();
}

// Sets the end levels outright, since the last ramp step normally falls short of fraction 1. The
// music kinds restore the manager's state before they run callbacks, so a callback sees the fade
// as finished and may start another.
void SoundFadeFinish(Fade* fade)
{
    Manager* self = fade->manager;
    switch (fade->kind)
    {
    case kCrossfadeMusic:
    {
        SetVolume(zentu::gen::NotNull(fade->from), 0.0f);
        // Uses the present music volume, not the one saved at the start. It is where the ramp
        // leads: reference * (music volume / reference) * factor.
        SetVolume(zentu::gen::NotNull(fade->to), fade->factor * self->musicVolume);
        fade->from->Stop();
        fade->from->set_timeSamples(0);
        EndOfFade(self);
        SetFlag(self->fadingOut, fade->fromIndex, false);
        SetFlag(self->fadingIn, fade->toIndex, false);
        // The callback of the song that just ended runs first, then the one waiting for the new
        // song takes its place, or null if none waits. Anything the callback writes to
        // songEndCallback is overwritten by the next line, so a callback for the new song belongs
        // in pendingSongEndCallback.
        Run(self->songEndCallback);
        self->songEndCallback = self->pendingSongEndCallback;
        self->pendingSongEndCallback = nullptr;
        RunAndClear(self->fadeInEndCallback);
        // Comes after the old source is stopped, so that it can be found idle and receive the next
        // clip.
        self->PreloadNextSong();
        break;
    }
    case kFadeInMusic:
        SetVolume(zentu::gen::NotNull(fade->to), fade->factor * self->musicVolume);
        EndOfFade(self);
        SetFlag(self->fadingIn, fade->toIndex, false);
        RunAndClear(self->fadeInEndCallback);
        // No song has ended here, so the existing callback is not run, and it is replaced only
        // when another one waits. A crossfade, by contrast, replaces it even with null.
        if (self->pendingSongEndCallback != nullptr)
            self->songEndCallback = self->pendingSongEndCallback;
        self->pendingSongEndCallback = nullptr;
        self->PreloadNextSong();
        break;
    case kFadeOutMusic:
        Silence(zentu::gen::NotNull(fade->from));
        EndOfFade(self);
        SetFlag(self->fadingOut, fade->fromIndex, false);
        // No song is left to hand a callback on to, so the current and the waiting one both run
        // and are cleared.
        RunAndClear(self->songEndCallback);
        RunAndClear(self->pendingSongEndCallback);
        break;
    case kFadeOutAllMusic:
    {
        Source* first = MusicSource(self, 0);
        Source* second = MusicSource(self, 1);
        SetVolume(second, 0.0f);
        SetVolume(first, 0.0f);
        first->Stop();
        second->Stop();
        first->set_timeSamples(0);
        second->set_timeSamples(0);
        EndOfFade(self);
        SetFlag(self->fadingOut, 0, false);
        SetFlag(self->fadingOut, 1, false);
        RunAndClear(self->songEndCallback);
        RunAndClear(self->pendingSongEndCallback);
        break;
    }
    case kCrossfadeSources:
        SetVolume(zentu::gen::NotNull(fade->from), 0.0f);
        SetVolume(zentu::gen::NotNull(fade->to), fade->toStart);
        fade->from->Stop();
        fade->from->set_timeSamples(0);
        // Runs after the stop and the rewind; run any earlier, a callback that starts the same
        // source again would have its sound cut off.
        Run(fade->callback);
        break;
    case kFadeOutSource:
        Silence(zentu::gen::NotNull(fade->from));
        Run(fade->callback);
        break;
    case kFadeInSource:
        SetVolume(zentu::gen::NotNull(fade->to), fade->toTarget);
        Run(fade->callback);
        break;
    default:
        break;
    }
}

Fade* NewFade(Manager* self, int32_t kind, Source* from, Source* to, float duration, float factor, Callback* callback)
{
    // Only builds the object. Nothing is heard or changed until the first MoveNext calls Begin,
    // and the side a kind does not use is passed as null.
    return New_Game_SoundFade_Game_SoundManager_Int32_VornaEngine_AudioSource_VornaEngine_AudioSource_Single_Single_Game_SoundFinishedCallback(
        self, kind, from, to, duration, factor, callback);
}

// A fade that ends at once, for arguments of the wrong kind.
Fade* SoundFadeRefused(Manager* self)
{
    // Returns a finished fade rather than null, so the caller still gets an enumerator it can run.
    // MoveNext tests done first, so the kind of -1 and the null sources are never looked at.
    Fail(Text(kBadArguments));
    Fade* fade = NewFade(self, -1, nullptr, nullptr, 0.0f, 1.0f, nullptr);
    fade->done = true;
    return fade;
}

Coroutine* Start(Fade* fade)
{
    // The coroutine runs on the manager, not on the object that owns the source.
    return Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(TheManager(), fade);
}

} // namespace soundfade_bodies

using namespace soundfade_bodies;

// ---- The fade's state and its steps.

void Game_SoundFade_ctor_Game_SoundManager_Int32_VornaEngine_AudioSource_VornaEngine_AudioSource_Single_Single_Game_SoundFinishedCallback(
    Fade* self, Manager* manager_, int32_t kind_, Source* from_, Source* to_, float duration_, float factor_,
    Callback* callback_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->manager = manager_;
    self->kind = kind_;
    self->from = from_;
    self->to = to_;
    self->duration = duration_;
    self->factor = factor_;
    self->callback = callback_;
    // The indices stay -1 until Begin looks the sources up, and for good in the source kinds. The
    // clock is not set here either: it starts with the first step, not when the object is made.
    self->fromIndex = self->toIndex = -1;
    self->running = true;
    self->ratio = 1.0f;
}

// The first step runs in the call that starts the fade; while the manager is paused the clock holds and
// each step waits for a fixed-update step; afterwards the clock is shifted by the pause.
bool Game_SoundFade_MoveNext(Fade* self, const ZentuMethod*)
{
    if (self->done)
        return false;
    Manager* manager = zentu::gen::NotNull(self->manager);
    if (!self->begun)
    {
        // Set before Begin, which runs callbacks, so the set-up cannot be entered a second time.
        self->begun = true;
        if (!Begin(self))
        {
            self->done = true;
            return false;
        }
    }
    // Read again after the set-up. A fade of 0 s that is not paused already meets its end time
    // here and finishes in this same call, before the division by the duration below.
    const float now = RealNow();
    // While held is set, endTime still dates from before the pause and may have passed during it.
    // Testing held keeps the fade from ending early on the first step after the resume; the clock
    // is shifted first.
    if (!manager->paused && !self->held && now >= self->endTime)
    {
        // Marked done before the finish runs its callbacks, so the finish cannot run twice.
        self->done = true;
        self->current = nullptr;
        SoundFadeFinish(self);
        return false;
    }
    if (manager->paused)
    {
        // The time left is taken only on the first paused step; taken again on later ones, it
        // would shrink by the length of the pause.
        if (!self->held)
        {
            self->remaining = self->endTime - now;
            self->held = true;
            self->running = false;
        }
        self->current = zentu::gen::Upcast<ManagedObject>(New_VornaEngine_WaitForFixedUpdate());
        return true;
    }
    if (!self->running)
    {
        // Both ends move by the same amount, so the fraction is unchanged. A fade from 10 to 20 s
        // paused at 17 s has 3 s left; resumed at 50 s it ends at 53 and starts at 43, and (50 -
        // 43) / 10 is again 0.7.
        const float previousEnd = self->endTime;
        self->endTime = now + self->remaining;
        self->startTime = self->startTime + (self->endTime - previousEnd);
        self->held = false;
        self->running = true;
    }
    // A music volume lowered from 0.8 to 0.4 during the fade gives 0.5 and halves the whole ramp.
    // A reference of 0 cannot be divided by, so the ramp is then left unscaled.
    if (IsMusic(self))
        self->ratio = self->referenceVolume == 0.0f ? 1.0f : manager->musicVolume / self->referenceVolume;
    // More time left than the whole duration means the clock has gone back. The ramp then starts
    // over from its saved levels; otherwise the fraction would be negative and the fade would wait
    // for the old end time.
    if (self->endTime - now > self->duration)
        Restart(self, now);
    Apply(self, (now - self->startTime) / self->duration);
    self->current = nullptr;
    return true;
}

// Null lets the coroutine go on at the next frame; during a pause it is the fixed-update wait.
ManagedObject* Game_SoundFade_get_Current(Fade* self, const ZentuMethod*) { return self->current; }
// A fade runs once and is never rewound.
void Game_SoundFade_Reset(Fade*, const ZentuMethod*) {}

// ---- The music fades, started by name with one argument.

ManagedObject* Game_SoundManager_CrossfadeMusicRoutine_ObjectArray(Manager* self, ManagedArray* arguments_,
                                                                   const ZentuMethod*)
{
    float duration = 0.0f, factor = 1.0f;
    // Expected order: source to fade out, source to fade in, duration, factor. The length is
    // tested first, so the reads by index stay inside the array.
    if (LengthOrZero(arguments_) != 4 || !FloatArgument(arguments_, 2, &duration) ||
        !FloatArgument(arguments_, 3, &factor))
        return SoundFadeRefused(self);
    return NewFade(self, kCrossfadeMusic, SourceArgument(arguments_, 0), SourceArgument(arguments_, 1), duration,
                   factor, nullptr);
}

ManagedObject* Game_SoundManager_FadeInMusicRoutine_ObjectArray(Manager* self, ManagedArray* arguments_,
                                                                const ZentuMethod*)
{
    float duration = 0.0f, factor = 1.0f;
    // Expected order: source, duration, factor.
    if (LengthOrZero(arguments_) != 3 || !FloatArgument(arguments_, 1, &duration) ||
        !FloatArgument(arguments_, 2, &factor))
        return SoundFadeRefused(self);
    return NewFade(self, kFadeInMusic, nullptr, SourceArgument(arguments_, 0), duration, factor, nullptr);
}

ManagedObject* Game_SoundManager_FadeOutMusicRoutine_ObjectArray(Manager* self, ManagedArray* arguments_,
                                                                 const ZentuMethod*)
{
    float duration = 0.0f;
    // Expected order: source, duration. There is no factor, because the ramp only goes down from
    // the source's own volume.
    if (LengthOrZero(arguments_) != 2 || !FloatArgument(arguments_, 1, &duration))
        return SoundFadeRefused(self);
    return NewFade(self, kFadeOutMusic, SourceArgument(arguments_, 0), nullptr, duration, 1.0f, nullptr);
}

ManagedObject* Game_SoundManager_FadeOutAllMusicRoutine_Single(Manager* self, float duration_, const ZentuMethod*)
{
    // The argument is a typed float, so there is nothing to refuse; Begin takes both sources from
    // the manager.
    return NewFade(self, kFadeOutAllMusic, nullptr, nullptr, duration_, 1.0f, nullptr);
}

// ---- The fades of any source.

ManagedObject*
Game_SoundManager_CrossfadeSourcesRoutine_VornaEngine_AudioSource_VornaEngine_AudioSource_Single_Game_SoundFinishedCallback(
    Manager* self, Source* from_, Source* to_, float duration_, Callback* callback_, const ZentuMethod*)
{
    // Returns the fade without starting it; the static CrossfadeSources below builds the same fade
    // and starts it on the manager.
    return NewFade(self, kCrossfadeSources, from_, to_, duration_, 1.0f, callback_);
}

ManagedObject* Game_SoundManager_FadeOutSourceRoutine_VornaEngine_AudioSource_Single_Game_SoundFinishedCallback(
    Manager* self, Source* source_, float duration_, Callback* callback_, const ZentuMethod*)
{
    return NewFade(self, kFadeOutSource, source_, nullptr, duration_, 1.0f, callback_);
}

ManagedObject* Game_SoundManager_FadeInSourceRoutine_VornaEngine_AudioSource_Single_Game_SoundFinishedCallback(
    Manager* self, Source* source_, float duration_, Callback* callback_, const ZentuMethod*)
{
    return NewFade(self, kFadeInSource, nullptr, source_, duration_, 1.0f, callback_);
}

Coroutine*
Game_SoundManager_CrossfadeSources_VornaEngine_AudioSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(
    Source* from_, Source* to_, Callback* callback_, float duration_, const ZentuMethod*)
{
    return Start(NewFade(TheManager(), kCrossfadeSources, from_, to_, duration_, 1.0f, callback_));
}

Coroutine*
Game_SoundManager_CrossfadeSources_VornaEngine_GameObject_VornaEngine_GameObject_Game_SoundFinishedCallback_Single(
    Thing* from_, Thing* to_, Callback* callback_, float duration_, const ZentuMethod*)
{
    // Finds the audio source of each object and leaves the rest to the overload for sources, so
    // both forms behave alike.
    return Call_Game_SoundManager_CrossfadeSources_VornaEngine_AudioSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(
        SourceOf(zentu::gen::NotNull(from_)), SourceOf(zentu::gen::NotNull(to_)), callback_, duration_);
}

Coroutine* Game_SoundManager_FadeInSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(Source* source_,
                                                                                                    Callback* callback_,
                                                                                                    float duration_,
                                                                                                    const ZentuMethod*)
{
    return Start(NewFade(TheManager(), kFadeInSource, nullptr, source_, duration_, 1.0f, callback_));
}

Coroutine* Game_SoundManager_FadeInSource_VornaEngine_GameObject_Game_SoundFinishedCallback_Single(Thing* source_,
                                                                                                   Callback* callback_,
                                                                                                   float duration_,
                                                                                                   const ZentuMethod*)
{
    return Call_Game_SoundManager_FadeInSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(
        SourceOf(zentu::gen::NotNull(source_)), callback_, duration_);
}

Coroutine* Game_SoundManager_FadeOutSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(
    Source* source_, Callback* callback_, float duration_, const ZentuMethod*)
{
    return Start(NewFade(TheManager(), kFadeOutSource, source_, nullptr, duration_, 1.0f, callback_));
}

Coroutine* Game_SoundManager_FadeOutSource_VornaEngine_GameObject_Game_SoundFinishedCallback_Single(Thing* source_,
                                                                                                    Callback* callback_,
                                                                                                    float duration_,
                                                                                                    const ZentuMethod*)
{
    return Call_Game_SoundManager_FadeOutSource_VornaEngine_AudioSource_Game_SoundFinishedCallback_Single(
        SourceOf(zentu::gen::NotNull(source_)), callback_, duration_);
}

// ---- Small operations of the pair.

int32_t Game_SoundManager_IndexOfMusicSource_VornaEngine_AudioSource(Manager* self, Source* source_, const ZentuMethod*)
{
    ManagedArray* sources = zentu::gen::NotNull(self->musicSources);
    // Gives the first match. The -1 for a source outside the pair is an expected result, which the
    // fades answer with a warning.
    for (int32_t i = 0; i < LengthOrZero(sources); ++i)
        if (SameObject(SlotAt<Source*>(sources, i), source_))
            return i;
    return -1;
}

float Game_SoundManager_GetFirstMusicVolume(Manager* self, const ZentuMethod*)
{
    return VolumeOf(MusicSource(self, 0));
}
float Game_SoundManager_GetSecondMusicVolume(Manager* self, const ZentuMethod*)
{
    return VolumeOf(MusicSource(self, 1));
}
void Game_SoundManager_SetFirstMusicVolume_Single(Manager* self, float volume_, const ZentuMethod*)
{
    // Writes to the source itself; the manager's musicVolume stays as it is, and a running fade
    // overwrites the level at its next step.
    SetVolume(MusicSource(self, 0), volume_);
}
void Game_SoundManager_SetSecondMusicVolume_Single(Manager* self, float volume_, const ZentuMethod*)
{
    SetVolume(MusicSource(self, 1), volume_);
}

// The playlist's next song goes onto the idle source, unplayed, when that source holds an older clip.
void Game_SoundManager_PreloadNextSong(Manager* self, const ZentuMethod*)
{
    Game::MusicEntry* entry = self->currentMusicEntry;
    // An index of -1 would make the sum below 0 and pick the first song, so it is ruled out here.
    if (self->currentSongIndex == -1 || entry == nullptr || entry->songs == nullptr)
        return;
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(entry->songs);
    if (count == 0)
        return;
    // Wraps from the last song to the first: with 4 songs, index 3 gives (3 + 1) % 4 = 0. The test
    // for an empty list has to come first, as a count of 0 cannot be used with %.
    Clip* next = Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(
        entry->songs, (self->currentSongIndex + 1) % count);
    const int32_t idle = self->GetIdleMusicIndex();
    if (idle < 0)
        return;
    Source* source = MusicSource(self, idle);
    Clip* held = source->clip();
    // An idle source without a live clip is left empty, and one that already holds the next song
    // is not given it again. Alive comes first so that Equals is called only on a live clip.
    if (!Alive(held) || CallVirtual_System_Object_Equals_Object(zentu::gen::Upcast<System::Object>(held),
                                                                zentu::gen::Upcast<ManagedObject>(next)))
        return;
    source->set_clip(next);
}
