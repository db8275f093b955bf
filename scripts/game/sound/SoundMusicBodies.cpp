// Game.SoundManager's music: one song put on the source pair (crossfade, fade-in, a leaving song faded back
// in, a restart on the other source), the music controls (entries by name or object, clips as music,
// stops, pause and resume, skips, the entry list, queries) and the music that follows the loaded scene.
//
// Rules kept: the scene-load handling rests while turned off (`SetLevelLoadHandlingOff`, `SetKeepMusic` as the
// battle says it); an entry named after the scene starts its playlist, else the music fades out; two calls in one
// instant count once; the load handling and the stops stop every routine of the manager, ducks and source fades
// included; `IndexInCurrentPlaylist` without a current entry gives -1. The clip-as-music instance forms play on
// their own manager, not the singleton.
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

using Entry = Game::MusicEntry;
using SoundMusicEntryList = System_Collections_Generic_List_1_Game_MusicEntry_t;

namespace soundmusic_bodies
{

// A routine is started and later stopped by the same text, so StopMusicFades and
// StopPlaylistRoutine reach a running one only while both sides use these constants.
constexpr const char* kSoundMusicCrossfadeName = "CrossfadeMusicRoutine";
constexpr const char* kSoundMusicFadeInName = "FadeInMusicRoutine";
constexpr const char* kSoundMusicFadeOutName = "FadeOutMusicRoutine";
constexpr const char* kSoundMusicFadeOutAllName = "FadeOutAllMusicRoutine";
constexpr const char* kPlaylistName = "PlayMusicEntryRoutine";
constexpr const char* kGeneratedPrefix = "Music entry ";
constexpr const char* kNoSuchEntryError = "SoundManager: there is no music entry named ";
constexpr const char* kNoSuchEntryWarning = "SoundManager: there is no music entry of that name to remove.";
constexpr const char* kShorterSong =
    "SoundManager: the new song is shorter than the kept position; it starts at its beginning.";
constexpr const char* kDuplicateEntry =
    "SoundManager: a music entry of that name exists already; the new one is not added.";

// A named start takes a single argument object, so routines with several inputs get them packed
// into one object array, with floats boxed.
ManagedArray* Objects(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object),
                                                    uint32_t(length));
}

// The slot order is the contract with the crossfade routine: leaving source, arriving source,
// duration, volume factor. Load the arriving source's clip first, since nothing here sets it.
void Crossfade(Manager* self, Source* from, Source* to, float factor)
{
    ManagedArray* arguments = Objects(4);
    SlotAt<ManagedObject*>(arguments, 0) = zentu::gen::Upcast<ManagedObject>(from);
    SlotAt<ManagedObject*>(arguments, 1) = zentu::gen::Upcast<ManagedObject>(to);
    SlotAt<ManagedObject*>(arguments, 2) = BoxFloat(self->crossfadeDuration);
    SlotAt<ManagedObject*>(arguments, 3) = BoxFloat(factor);
    StartCoroutineNamed(self, kSoundMusicCrossfadeName, zentu::gen::Upcast<ManagedObject>(arguments));
}

// Slots are the source, the duration and the volume factor, so the duration sits at index 1 here
// but at index 2 in the crossfade's array.
void FadeIn(Manager* self, Source* source, float factor)
{
    ManagedArray* arguments = Objects(3);
    SlotAt<ManagedObject*>(arguments, 0) = zentu::gen::Upcast<ManagedObject>(source);
    SlotAt<ManagedObject*>(arguments, 1) = BoxFloat(self->crossfadeDuration);
    SlotAt<ManagedObject*>(arguments, 2) = BoxFloat(factor);
    StartCoroutineNamed(self, kSoundMusicFadeInName, zentu::gen::Upcast<ManagedObject>(arguments));
}

// This routine gets one boxed float rather than an array. The immediate stops pass 0, StopMusic
// passes crossfadeDuration.
void SoundMusicFadeOutAll(Manager* self, float duration)
{
    StartCoroutineNamed(self, kSoundMusicFadeOutAllName, BoxFloat(duration));
}

// The clip object's own equality.
bool SameClip(Clip* a, Clip* b)
{
    // The virtual call needs a receiver, so a null first clip is settled here and equals only
    // another null.
    if (a == nullptr)
        return b == nullptr;
    return CallVirtual_System_Object_Equals_Object(zentu::gen::Upcast<System::Object>(a),
                                                   zentu::gen::Upcast<ManagedObject>(b));
}

Clip* ClipOf(Source* source) { return source->clip(); }
void Load(Source* source, Clip* clip) { source->set_clip(clip); }
bool Flag(ManagedArray* flags, int32_t index) { return SlotAt<bool>(zentu::gen::NotNull(flags), index); }
void Line(Manager* self, const char* text) { Debug(self, Text(text)); }
ManagedString* BoolText(bool value) { return Text(value ? "True" : "False"); }

int32_t EntryCount(Manager* self)
{
    return Call_System_Collections_Generic_List_1_Game_MusicEntry_get_Count(zentu::gen::NotNull(self->musicEntries));
}
Entry* EntryAt(Manager* self, int32_t i)
{
    // The index has to come from a search or a count over this same list; no range is checked
    // here.
    return Call_System_Collections_Generic_List_1_Game_MusicEntry_get_Item_Int32(self->musicEntries, i);
}

// A non-null entry wins and the name is then ignored; with a null entry the name decides. Both
// start methods return without starting anything while music is off or the manager is paused.
void PlayWith(Manager* self, Entry* entry, ManagedString* name, bool keepPosition, int32_t skipCount)
{
    int32_t position = 0;
    if (keepPosition)
    {
        // The position must be read before the new song starts, while the old one can still be
        // found through its source.
        Source* source = Game::SoundManager::GetCurrentMusicSource();
        if (Alive(source))
            position = source->timeSamples();
    }
    // Each pass raises skipAmount by one, so a count of 2 adds 2 before the playlist routine
    // starts. Zero or a negative count asks for no skip.
    for (int32_t i = 0; i < skipCount; ++i)
        Game::SoundManager::NextSong();
    if (entry != nullptr)
        self->StartMusicEntry(entry);
    else
        self->StartMusicByName(name);
    if (!keepPosition)
        return;
    // Looked up a second time because the start may have put the song on the other source of the
    // pair.
    Source* source = Game::SoundManager::GetCurrentMusicSource();
    if (!Alive(source))
        return;
    Clip* clip = ClipOf(source);
    if (!Alive(clip))
        return;
    // Positions are counted in samples. A kept position of 480000 on a clip of 300000 samples
    // falls back to 0 with a warning; on a clip of 900000 samples it is set as it is.
    if (clip->samples() < position)
    {
        Warn(Text(kShorterSong));
        position = 0;
    }
    source->set_timeSamples(position);
}

// Builds a playlist holding just this clip. A looping clip gets play mode 0, any other gets 3.
Entry* OneSongEntry(ManagedString* name, bool loop, Clip* clip)
{
    ManagedArray* songs = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_AudioClip), 1);
    SlotAt<Clip*>(songs, 0) = clip;
    return New_Game_MusicEntry_String_Game_MusicPlayMode_VornaEngine_AudioClipArray(name, loop ? 0 : 3, songs);
}

// An entry whose name is no loadable level is marked, and StartLevelMusic then passes over it even
// if the name matches. The mark is only ever set here, never cleared, and the same entry comes
// back so that creators can return it directly.
Entry* Flagged(Entry* entry, ManagedString* name)
{
    if (!VornaEngine::Application::CanStreamedLevelBeLoaded(name))
        entry->notAScene = true;
    return entry;
}

} // namespace soundmusic_bodies

using namespace soundmusic_bodies;

// ---- One song onto the pair.

void Game_SoundManager_SwitchToSong_VornaEngine_AudioClip_Single(Manager* self, Clip* clip_, float volumeFactor_,
                                                                 const ZentuMethod*)
{
    Debug(self, Concat({Text("SoundManager: playing the song "), NameOf(zentu::gen::NotNull(clip_))}));
    Source* first = MusicSource(self, 0);
    Source* second = MusicSource(self, 1);
    // The two indexes split the work into three cases: nothing playing (cur is -1), one source
    // free (idle is 0 or 1), and both sources playing (idle is -1).
    self->currentMusicIndex = self->GetPlayingMusicIndex();
    const int32_t cur = self->currentMusicIndex;
    const int32_t idle = self->GetIdleMusicIndex();
    ManagedArray* was = zentu::gen::NotNull(self->musicWasPlaying);
    // Silence alone does not tell a pause from no music. The musicWasPlaying marks set by Pause
    // do, and they pick the branch below.
    if (cur == -1)
    {
        if (SlotAt<bool>(was, 0) && SlotAt<bool>(was, 1))
        {
            Line(self, "SoundManager: paused with both music sources playing.");
            // k is the quieter source and takes the new song, while the louder one fades out. With
            // volumes 0.8 and 0.2, k is 1 and source 0 leaves; with equal volumes k is 0.
            const int32_t k = VolumeOf(first) > VolumeOf(second) ? 1 : 0;
            Load(MusicSource(self, k), clip_);
            Crossfade(self, MusicSource(self, 1 - k), MusicSource(self, k), volumeFactor_);
        }
        else if (SlotAt<bool>(was, 0))
        {
            Line(self, "SoundManager: paused with music source 0 playing.");
            Load(second, clip_);
            // Resume starts only marked sources, so the source that just got the song has to be
            // marked or it would stay silent after the pause. The mirrored branch below marks
            // source 0 for the same reason.
            SlotAt<bool>(was, 1) = true;
            Crossfade(self, first, second, volumeFactor_);
        }
        else if (SlotAt<bool>(was, 1))
        {
            Line(self, "SoundManager: paused with music source 1 playing.");
            Load(first, clip_);
            SlotAt<bool>(was, 0) = true;
            Crossfade(self, second, first, volumeFactor_);
        }
        else
        {
            Line(self, "SoundManager: no music playing; fading the song in.");
            // With both sources silent GetIdleMusicIndex gives 0, so a song that follows silence
            // goes onto source 0.
            Load(MusicSource(self, idle), clip_);
            FadeIn(self, MusicSource(self, idle), volumeFactor_);
        }
        return;
    }
    if (idle != -1)
    {
        Source* current = MusicSource(self, cur);
        // The requested song is already on the playing source. If it is leaving it is brought
        // back, if leavingSong is set it starts again on the other source, and otherwise it simply
        // plays on.
        if (SameClip(ClipOf(current), clip_) && Playing(current))
        {
            const bool out = Flag(self->fadingOut, cur), in = Flag(self->fadingIn, cur);
            Debug(self, Concat({Text("SoundManager: the song is on already; fading out "), BoolText(out),
                                Text(", fading in "), BoolText(in), Text(".")}));
            if (out)
            {
                // The fades must be stopped before FadeIn starts a new one, since StopMusicFades
                // also stops the fade-in routine by name and would end the new fade at once.
                self->StopMusicFades();
                Line(self, "SoundManager: the leaving song fades back in.");
                // StopMusicFades ends the routines but leaves the flag arrays alone, and a stopped
                // fade-out cannot clear its own flag any more, so it is cleared by hand.
                SlotAt<bool>(self->fadingOut, cur) = false;
                FadeIn(self, current, volumeFactor_);
            }
            else if (self->leavingSong)
            {
                Line(self, "SoundManager: the song restarts on the other music source.");
                Source* other = MusicSource(self, idle);
                // The clip is set only if the idle source does not hold it yet. Both sources then
                // carry the same song during the crossfade.
                if (!(Alive(other) && SameClip(ClipOf(other), clip_)))
                    Load(other, clip_);
                Crossfade(self, current, other, volumeFactor_);
            }
            return;
        }
        // Stops older fades first, so that no earlier routine keeps changing the volumes that the
        // new crossfade works on.
        self->StopMusicFades();
        Line(self, "SoundManager: crossfading to the idle music source.");
        Load(MusicSource(self, idle), clip_);
        Crossfade(self, current, MusicSource(self, idle), volumeFactor_);
        return;
    }
    // Taken before any fade is stopped. As both sources play, it is the index of the one that
    // alone is fading in, or -1 if both or neither are.
    const int32_t m = self->GetActiveMusicIndex();
    Line(self, "SoundManager: both music sources are playing.");
    const bool onFirst = SameClip(ClipOf(first), clip_), onSecond = SameClip(ClipOf(second), clip_);
    // With the song on both sources no new fade is needed. Running fades go on, and a source that
    // is not playing is started.
    if (onFirst && onSecond)
    {
        Line(self, "SoundManager: both music sources hold the song.");
        if (!Playing(first))
            Call_VornaEngine_AudioSource_Play(first);
        if (!Playing(second))
            Call_VornaEngine_AudioSource_Play(second);
        return;
    }
    if (onFirst || onSecond)
    {
        const int32_t h = onFirst ? 0 : 1;
        Source* holder = MusicSource(self, h);
        Source* other = MusicSource(self, 1 - h);
        bool restarted = false;
        // A leaving song with too little left cannot be faded back in before it ends. With a
        // crossfadeDuration of 2 and 1.5 seconds left it restarts on the other source; with 10
        // seconds left the crossfade just turns round.
        if (Flag(self->fadingOut, h) && SecondsLeft(holder) <= self->crossfadeDuration)
        {
            Line(self, "SoundManager: the song is about to end; it restarts on the other music source.");
            Load(other, clip_);
            // The other source was in the middle of a different song, so its position is put back
            // to the start for this one.
            other->set_timeSamples(0);
            restarted = true;
        }
        else
            Line(self, "SoundManager: crossfading back to the music source that holds the song.");
        // Comes before both crossfades below, because it would stop them by name if it ran after
        // them.
        self->StopMusicFades();
        if (!restarted)
            Crossfade(self, other, holder, volumeFactor_);
        else
        {
            // The restart heads for the source that was fading in. If source 0 holds the ending
            // song and source 1 alone was fading in, m is 1 and the crossfade runs from 0 to 1.
            const int32_t target = m == 0 ? 0 : 1;
            Crossfade(self, MusicSource(self, 1 - target), MusicSource(self, target), volumeFactor_);
        }
        // Both sides of a crossfade have to sound, so each source is checked again and started
        // only if it is not playing.
        if (!Playing(first))
            Call_VornaEngine_AudioSource_Play(first);
        if (!Playing(second))
            Call_VornaEngine_AudioSource_Play(second);
        return;
    }
    self->StopMusicFades();
    Line(self, "SoundManager: neither music source holds the song; it replaces the quieter one.");
    // The louder song is kept as the one to fade from, which makes the change less abrupt. With
    // volumes 0.3 and 0.7 the new song replaces the one on source 0; at equal volumes source 0 is
    // replaced too.
    if (VolumeOf(first) > VolumeOf(second))
    {
        Load(second, clip_);
        Crossfade(self, first, second, volumeFactor_);
    }
    else
    {
        Load(first, clip_);
        Crossfade(self, second, first, volumeFactor_);
    }
}

// Only a playing source counts, so a clip that is loaded but silent gives null. If both sources
// play the clip, source 0 is returned unless it is fading out and the caller leaves such sources
// out.
Source* Game_SoundManager_MusicSourceForClip_VornaEngine_AudioClip_Boolean(Manager* self, Clip* clip_,
                                                                           bool includeFadingOut_, const ZentuMethod*)
{
    for (int32_t i = 0; i < 2; ++i)
    {
        Source* source = MusicSource(self, i);
        if (Playing(source) && SameObject(ClipOf(source), clip_) && (includeFadingOut_ || !Flag(self->fadingOut, i)))
            return source;
    }
    return nullptr;
}

// ---- Music controls.

void Game_SoundManager_PlayMusic_String_Boolean_Int32(ManagedString* entryName_, bool keepPosition_, int32_t skipCount_,
                                                      const ZentuMethod*)
{
    PlayWith(TheManager(), nullptr, entryName_, keepPosition_, skipCount_);
}

void Game_SoundManager_PlayMusicEntry_Game_MusicEntry_Boolean_Int32(Entry* entry_, bool keepPosition_,
                                                                    int32_t skipCount_, const ZentuMethod*)
{
    // The null check matters because PlayWith reads a null entry as a request by name, and the
    // name passed here is null.
    PlayWith(TheManager(), zentu::gen::NotNull(entry_), nullptr, keepPosition_, skipCount_);
}

// The clip operations work on the manager they are called on; the static forms fetch the instance.
void Game_SoundManager_StartClipAsMusicImmediately_VornaEngine_AudioClip_Boolean_Game_SoundFinishedCallback(
    Manager* self, Clip* clip_, bool loop_, Callback* callback_, const ZentuMethod*)
{
    // The callback slots move up by one. If clip A came with callback a and clip B now comes with
    // b, songEndCallback becomes a and the pending slot becomes b. With nothing pending,
    // songEndCallback keeps its value.
    if (self->pendingSongEndCallback != nullptr)
        self->songEndCallback = self->pendingSongEndCallback;
    // The immediate stop, on this manager.
    self->StopAllCoroutines();
    // Has to follow StopAllCoroutines, which would otherwise end this zero-length fade as well.
    SoundMusicFadeOutAll(self, 0.0f);
    self->pendingSongEndCallback = callback_;
    // By this point the old music is stopped and the callback stored even if music is off or
    // paused; only the new song is held back.
    if (self->musicOff || self->paused)
        return;
    Entry* entry = OneSongEntry(Text(""), loop_, clip_);
    // Set before the start, so that the flag already stands when the playlist routine runs.
    self->skipNextFade = true;
    PlayWith(self, entry, nullptr, false, 0);
}

void Game_SoundManager_StartClipAsMusic_VornaEngine_AudioClip_Boolean_Game_SoundFinishedCallback(
    Manager* self, Clip* clip_, bool loop_, Callback* callback_, const ZentuMethod*)
{
    // Unlike the immediate form, this leaves before touching the callbacks, so a call while music
    // is off or paused changes nothing.
    if (self->musicOff || self->paused)
        return;
    if (self->pendingSongEndCallback != nullptr)
        self->songEndCallback = self->pendingSongEndCallback;
    self->pendingSongEndCallback = callback_;
    // The entry carries the loaded level's name but is not added to musicEntries here; it goes
    // straight to the playlist routine.
    Entry* entry = OneSongEntry(VornaEngine::Application::loadedLevelName(), loop_, clip_);
    PlayWith(self, entry, nullptr, false, 0);
}

void Game_SoundManager_PlayClipAsMusicImmediately_VornaEngine_AudioClip_Boolean_Game_SoundFinishedCallback(
    Clip* clip_, bool loop_, Callback* callback_, const ZentuMethod*)
{
    TheManager()->StartClipAsMusicImmediately(clip_, loop_, callback_);
}

void Game_SoundManager_PlayClipAsMusic_VornaEngine_AudioClip_Boolean_Game_SoundFinishedCallback(Clip* clip_, bool loop_,
                                                                                                Callback* callback_,
                                                                                                const ZentuMethod*)
{
    TheManager()->StartClipAsMusic(clip_, loop_, callback_);
}

void Game_SoundManager_PlayClipAsMusic_VornaEngine_AudioClip_Boolean(Manager* self, Clip* clip_, bool loop_,
                                                                     const ZentuMethod*)
{
    // The null callback still takes the pending slot: unless music is off or paused, a pending
    // callback moves to songEndCallback and the slot is emptied.
    self->StartClipAsMusic(clip_, loop_, nullptr);
}
void Game_SoundManager_PlayClipAsMusic_VornaEngine_AudioClip(Manager* self, Clip* clip_, const ZentuMethod*)
{
    self->StartClipAsMusic(clip_, false, nullptr);
}
void Game_SoundManager_PlayClipAsMusicImmediately_VornaEngine_AudioClip_Boolean(Manager* self, Clip* clip_, bool loop_,
                                                                                const ZentuMethod*)
{
    self->StartClipAsMusicImmediately(clip_, loop_, nullptr);
}
void Game_SoundManager_PlayClipAsMusicImmediately_VornaEngine_AudioClip(Manager* self, Clip* clip_, const ZentuMethod*)
{
    self->StartClipAsMusicImmediately(clip_, false, nullptr);
}

// Both stops end every routine of the manager: playlist, fades, ducks and loop stops.
void Game_SoundManager_StopMusicImmediately(const ZentuMethod*)
{
    Manager* self = TheManager();
    self->StopAllCoroutines();
    SoundMusicFadeOutAll(self, 0.0f);
}

void Game_SoundManager_StopMusic(const ZentuMethod*)
{
    Manager* self = TheManager();
    self->StopAllCoroutines();
    // Differs from the immediate stop only in the duration. The order matters here too, as the
    // fade must be started after everything else is stopped.
    SoundMusicFadeOutAll(self, self->crossfadeDuration);
}

void Game_SoundManager_StopAll(const ZentuMethod*)
{
    Game::SoundManager::StopMusicImmediately();
    Game::SoundManager::StopAllSfx();
}

void Game_SoundManager_Pause(const ZentuMethod*)
{
    Manager* self = TheManager();
    if (self->paused)
        return;
    // From here on the starts by name, by entry and by clip, and the level music as well, return
    // early until Resume clears the flag.
    self->paused = true;
    for (int32_t i = 0; i < 2; ++i)
    {
        Source* source = MusicSource(self, i);
        // The mark must be taken before the source is paused, because a paused source no longer
        // counts as playing. Marks are only set here; Resume clears them.
        if (Playing(source))
            SlotAt<bool>(zentu::gen::NotNull(self->musicWasPlaying), i) = true;
        source->Pause();
    }
    self->SetSfxPaused(true);
}

void Game_SoundManager_Resume(const ZentuMethod*)
{
    Manager* self = TheManager();
    if (!self->paused)
        return;
    ManagedArray* was = zentu::gen::NotNull(self->musicWasPlaying);
    // Starts only the marked sources. That includes one that SwitchToSong filled and marked during
    // the pause, so its song is heard now.
    for (int32_t i = 0; i < 2; ++i)
        if (SlotAt<bool>(was, i))
            Call_VornaEngine_AudioSource_Play(MusicSource(self, i));
    // A mark left behind would make SwitchToSong take plain silence for a pause, and the next
    // Resume would start a source that had been silent.
    SlotAt<bool>(was, 0) = SlotAt<bool>(was, 1) = false;
    self->SetSfxPaused(false);
    self->paused = false;
}

void Game_SoundManager_TogglePause(const ZentuMethod*)
{
    if (TheManager()->paused)
        Game::SoundManager::Resume();
    else
        Game::SoundManager::Pause();
}

void Game_SoundManager_NextSong(const ZentuMethod*)
{
    Manager* self = TheManager();
    // Requests add up until they are used: two calls raise skipAmount by 2. A next followed by a
    // previous brings the amount back to where it was, yet skipRequested stays true.
    ++self->skipAmount;
    self->skipRequested = true;
}

void Game_SoundManager_PreviousSong(const ZentuMethod*)
{
    Manager* self = TheManager();
    --self->skipAmount;
    self->skipRequested = true;
}

// The first match wins, and -1 means that there is none. The other entry methods build on this
// search, so they share its idea of equal names.
int32_t Game_SoundManager_FindMusicEntryIndex_String(ManagedString* entryName_, const ZentuMethod*)
{
    Manager* self = TheManager();
    for (int32_t i = 0; i < EntryCount(self); ++i)
        if (Game::SoundManager::MatchesEntryName(EntryAt(self, i), entryName_))
            return i;
    return -1;
}

Entry* Game_SoundManager_GetMusicEntry_String(ManagedString* entryName_, const ZentuMethod*)
{
    const int32_t index = Game::SoundManager::FindMusicEntryIndex(entryName_);
    return index < 0 ? nullptr : EntryAt(TheManager(), index);
}

void Game_SoundManager_RemoveMusicEntry_String(ManagedString* entryName_, const ZentuMethod*)
{
    const int32_t index = Game::SoundManager::FindMusicEntryIndex(entryName_);
    if (index < 0)
    {
        Warn(Text(kNoSuchEntryWarning));
        return;
    }
    // Only the list changes. A playlist routine already running with this entry is not stopped,
    // and currentMusicEntry is left as it is.
    Call_System_Collections_Generic_List_1_Game_MusicEntry_RemoveAt_Int32(TheManager()->musicEntries, index);
}

void Game_SoundManager_ReplaceMusicEntry_Game_MusicEntry(Entry* entry_, const ZentuMethod*)
{
    ManagedString* name = zentu::gen::NotNull(entry_)->name;
    const int32_t index = Game::SoundManager::FindMusicEntryIndex(name);
    // The old entry has to go first, since AddMusicEntry refuses a name that is still in the list.
    // The replacement lands at the end of the list, not at the old index; without an old entry
    // this is a plain add.
    if (index >= 0)
        Call_System_Collections_Generic_List_1_Game_MusicEntry_RemoveAt_Int32(TheManager()->musicEntries, index);
    Game::SoundManager::AddMusicEntry(entry_);
}

Entry* Game_SoundManager_CreateMusicEntry_String_VornaEngine_AudioClipArray(ManagedString* name_, ManagedArray* songs_,
                                                                            const ZentuMethod*)
{
    // Creating an entry does not register it. It can be found by name only after AddMusicEntry or
    // ReplaceMusicEntry has put it into the list.
    return Flagged(New_Game_MusicEntry_String_VornaEngine_AudioClipArray(name_, songs_), name_);
}
Entry* Game_SoundManager_CreateMusicEntry_String_Int32_VornaEngine_AudioClipArray(ManagedString* name_,
                                                                                  int32_t playMode_,
                                                                                  ManagedArray* songs_,
                                                                                  const ZentuMethod*)
{
    return Flagged(New_Game_MusicEntry_String_Game_MusicPlayMode_VornaEngine_AudioClipArray(name_, playMode_, songs_),
                   name_);
}
Entry* Game_SoundManager_CreateMusicEntry_String_Int32_Single_VornaEngine_AudioClipArray(
    ManagedString* name_, int32_t playMode_, float delay_, ManagedArray* songs_, const ZentuMethod*)
{
    return Flagged(New_Game_MusicEntry_String_Game_MusicPlayMode_Single_VornaEngine_AudioClipArray(name_, playMode_,
                                                                                                   delay_, songs_),
                   name_);
}
Entry* Game_SoundManager_CreateMusicEntry_String_Int32_Single_Single_VornaEngine_AudioClipArray(
    ManagedString* name_, int32_t playMode_, float minDelay_, float maxDelay_, ManagedArray* songs_, const ZentuMethod*)
{
    return Flagged(New_Game_MusicEntry_String_Game_MusicPlayMode_Single_Single_VornaEngine_AudioClipArray(
                       name_, playMode_, minDelay_, maxDelay_, songs_),
                   name_);
}

ClipList* Game_SoundManager_GetCurrentPlaylist(const ZentuMethod*)
{
    Entry* entry = TheManager()->currentMusicEntry;
    // This is the entry's own list and not a copy, so a change made by the caller changes the
    // current entry's playlist.
    return entry == nullptr ? nullptr : entry->songs;
}

// -1 as well while no entry is current.
int32_t Game_SoundManager_IndexInCurrentPlaylist_VornaEngine_AudioClip(Clip* clip_, const ZentuMethod*)
{
    Entry* entry = TheManager()->currentMusicEntry;
    if (entry == nullptr || entry->songs == nullptr)
        return -1;
    // IndexOf gives -1 for a clip that is not in the list, so the caller cannot tell that case
    // from having no current entry.
    return Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_IndexOf_T(entry->songs, clip_);
}

Clip* Game_SoundManager_GetCurrentMusicClip(const ZentuMethod*)
{
    Manager* self = TheManager();
    // Either source playing is enough for the first test, but the clip is then read from
    // watchedMusicSource alone.
    if (!self->IsMusicPlaying() || !Alive(self->watchedMusicSource))
        return nullptr;
    Clip* clip = ClipOf(self->watchedMusicSource);
    return Alive(clip) ? clip : nullptr;
}

Source* Game_SoundManager_GetCurrentMusicSource(const ZentuMethod*)
{
    // Goes from the clip back to the source that plays it. Leaving sources are included, so a song
    // that is fading out still has a current source.
    return TheManager()->MusicSourceForClip(Game::SoundManager::GetCurrentMusicClip(), true);
}

void Game_SoundManager_StartMusicByName_String(Manager* self, ManagedString* entryName_, const ZentuMethod*)
{
    if (self->musicOff || self->paused)
        return;
    const int32_t index = Game::SoundManager::FindMusicEntryIndex(entryName_);
    if (index == -1)
    {
        // An unknown name is reported before the running playlist is touched, so the present music
        // plays on.
        Fail(Concat({Text(kNoSuchEntryError), entryName_}));
        return;
    }
    self->StopPlaylistRoutine();
    StartCoroutineNamed(self, kPlaylistName, EntryAt(self, index));
}

void Game_SoundManager_StartMusicEntry_Game_MusicEntry(Manager* self, Entry* entry_, const ZentuMethod*)
{
    if (self->musicOff || self->paused)
        return;
    zentu::gen::NotNull(entry_);
    // An entry without a name gets the first number that is free in the list and keeps that name.
    // If "Music entry 1" and "Music entry 2" are taken, it becomes "Music entry 3".
    if (IsNullOrEmpty(entry_->name))
    {
        for (int32_t n = 1;; ++n)
        {
            ManagedString* name = Concat({Text(kGeneratedPrefix), Text(std::to_string(n))});
            if (Game::SoundManager::FindMusicEntryIndex(name) == -1)
            {
                entry_->name = name;
                break;
            }
        }
    }
    // The old routine is stopped before the new one starts, as two playlist routines would both
    // choose songs for the same pair of sources.
    self->StopPlaylistRoutine();
    StartCoroutineNamed(self, kPlaylistName, entry_);
}

void Game_SoundManager_StopPlaylistRoutine(Manager* self, const ZentuMethod*)
{
    // Ends only the choosing of further songs. The sources keep playing and running fades go on.
    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, Text(kPlaylistName));
}

void Game_SoundManager_StopMusicFades(Manager* self, const ZentuMethod*)
{
    // Covers the four fade routines but not the playlist routine, so the playlist goes on while
    // SwitchToSong replaces its fades.
    for (const char* name :
         {kSoundMusicCrossfadeName, kSoundMusicFadeOutName, kSoundMusicFadeInName, kSoundMusicFadeOutAllName})
        Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, Text(name));
}

bool Game_SoundManager_IsMusicPlaying(Manager* self, const ZentuMethod*)
{
    return Playing(MusicSource(self, 0)) || Playing(MusicSource(self, 1));
}

// Source 0 is preferred when both are silent. If only source 0 plays the result is 1, and -1 means
// that both play.
int32_t Game_SoundManager_GetIdleMusicIndex(Manager* self, const ZentuMethod*)
{
    if (!Playing(MusicSource(self, 0)))
        return 0;
    if (!Playing(MusicSource(self, 1)))
        return 1;
    return -1;
}

int32_t Game_SoundManager_GetActiveMusicIndex(Manager* self, const ZentuMethod*)
{
    const bool first = Playing(MusicSource(self, 0)), second = Playing(MusicSource(self, 1));
    if (first && second)
    {
        // While both play, the one that alone is fading in counts as active. If both or neither
        // fade in there is no clear answer and the result is -1, the same value as for silence.
        const bool in0 = Flag(self->fadingIn, 0), in1 = Flag(self->fadingIn, 1);
        if (in0 && !in1)
            return 0;
        if (in1 && !in0)
            return 1;
        return -1;
    }
    return first ? 0 : second ? 1 : -1;
}

Source* Game_SoundManager_GetMusicSourceOf_VornaEngine_AudioClip(Manager* self, Clip* clip_, const ZentuMethod*)
{
    return self->MusicSourceForClip(clip_, true);
}

// ---- Music on scene load.

void Game_SoundManager_OnLevelWasLoaded_Int32(Manager* self, int32_t level_, const ZentuMethod*)
{
    // The level number is passed on but not used; the handling goes by the name of the loaded
    // level.
    self->HandleLevelLoaded(level_);
}

namespace soundmusic_bodies
{
// The debug report of a scene load: the scene's name at the game time it loaded.
void ReportLevelLoaded(Manager* self, ManagedString* level)
{
    // Leaves before the time is read and the message is built, so a load costs nothing extra while
    // the debug log is off.
    if (!self->debugLog)
        return;
    // Held in a local because the ToString call needs the address of the value.
    float time = VornaEngine::Time::time();
    Debug(self, Concat({Text("SoundManager: level loaded at "),
                        Call_System_Single_ToString(reinterpret_cast<System::Single*>(&time)), Text(": "), level}));
}
} // namespace soundmusic_bodies

// A scene that keeps the music playing (a stage's battle plays its scenery's entry itself) turns the handling off
// before this runs; its load is still reported on the debug log, so the log names every scene the game went
// through, and nothing else happens.
void Game_SoundManager_HandleLevelLoaded_Int32(Manager* self, int32_t, const ZentuMethod*)
{
    // Only the singleton reacts to a load. Any other manager in the scene returns here and cannot
    // start the level's music a second time.
    if (!SameObject(TheManager(), self))
        return;
    if (self->levelLoadHandlingOff)
    {
        ReportLevelLoaded(self, VornaEngine::Application::loadedLevelName());
        return;
    }
    self->StartLevelMusic();
}

void Game_SoundManager_StartLevelMusic(Manager* self, const ZentuMethod*)
{
    if (self->paused)
        return;
    const float now = RealNow();
    // If two calls both read 12.5, the first stores it and the second stops here. A reading of 0
    // is never taken for a repeat.
    if (now != 0.0f && now == self->lastLevelLoadTime)
        return;
    self->lastLevelLoadTime = now;
    ManagedString* level = VornaEngine::Application::loadedLevelName();
    ReportLevelLoaded(self, level);
    const int32_t index = Game::SoundManager::FindMusicEntryIndex(level);
    // An entry that matches the level's name but is marked notAScene counts as no music.
    if (index == -1 || EntryAt(self, index)->notAScene)
        self->noMusicForLevel = true;
    else
    {
        self->noMusicForLevel = false;
        self->currentLevelName = level;
        self->currentMusicEntry = EntryAt(self, index);
        // With music off, a matching entry falls through to the fade-out below. currentMusicEntry
        // is cleared again there, while currentLevelName and noMusicForLevel keep the values just
        // set.
        if (!self->musicOff)
        {
            Line(self, "SoundManager: the level has music.");
            self->StopPlaylistRoutine();
            StartCoroutineNamed(self, kPlaylistName, zentu::gen::Upcast<ManagedObject>(self->currentMusicEntry));
            return;
        }
    }
    Line(self, "SoundManager: no music for this level.");
    self->currentMusicEntry = nullptr;
    // Without looping, a song ends with its clip even if no fade reaches it.
    MusicSource(self, 0)->set_loop(false);
    MusicSource(self, 1)->set_loop(false);
    Line(self, "SoundManager: music looping is off.");
    self->currentMusicIndex = self->GetPlayingMusicIndex();
    // Must come before the fades below, which would otherwise be stopped as soon as they were
    // started.
    self->StopAllCoroutines();
    if (self->currentMusicIndex == -1)
    {
        Line(self, "SoundManager: no music to fade out.");
        return;
    }
    // No idle source means that both are sounding, perhaps in the middle of a crossfade, so a fade
    // of one source would leave the other playing.
    if (self->GetIdleMusicIndex() == -1)
    {
        Line(self, "SoundManager: fading both music sources out.");
        SoundMusicFadeOutAll(self, self->crossfadeDuration);
        return;
    }
    Source* playing = MusicSource(self, self->currentMusicIndex);
    if (Playing(playing))
    {
        Line(self, "SoundManager: fading the music out.");
        // The fade-out takes two slots, the source and the duration, with no volume factor.
        ManagedArray* arguments = Objects(2);
        SlotAt<ManagedObject*>(arguments, 0) = zentu::gen::Upcast<ManagedObject>(playing);
        SlotAt<ManagedObject*>(arguments, 1) = BoxFloat(self->crossfadeDuration);
        StartCoroutineNamed(self, kSoundMusicFadeOutName, zentu::gen::Upcast<ManagedObject>(arguments));
    }
}

void Game_SoundManager_AddMusicEntry_Game_MusicEntry(Entry* entry_, const ZentuMethod*)
{
    zentu::gen::NotNull(entry_);
    // Keeps names in the list unique, so a search has one answer. Two null names match as well, so
    // a second entry with a null name is refused. A name changed after adding is not checked
    // again.
    if (Game::SoundManager::FindMusicEntryIndex(entry_->name) != -1)
    {
        Warn(Text(kDuplicateEntry));
        return;
    }
    Flagged(entry_, entry_->name);
    Call_System_Collections_Generic_List_1_Game_MusicEntry_Add_T(TheManager()->musicEntries, entry_);
}

bool Game_SoundManager_MatchesEntryName_Game_MusicEntry_String(Entry* entry_, ManagedString* name_, const ZentuMethod*)
{
    ManagedString* own = zentu::gen::NotNull(entry_)->name;
    // A null name matches only another null, and SameText is reached only with two real strings.
    if (own == nullptr || name_ == nullptr)
        return own == name_;
    return SameText(own, name_);
}

void Game_SoundManager_SetIgnoreSongEnd_Boolean(Manager* self, bool ignore_, const ZentuMethod*)
{
    self->ignoreSongEnd = ignore_;
}
void Game_SoundManager_set_IgnoreSongEnd_Boolean(Manager* self, bool value_, const ZentuMethod*)
{
    self->ignoreSongEnd = value_;
}
