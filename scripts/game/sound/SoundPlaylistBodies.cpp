// Game.PlaylistRun: one music entry played song after song on the source pair, in order or shuffled,
// looping or once, with or without a pause between songs; skip requests move it on.
//
// Departures kept: a playlist whose song is not heard right after the hand-over (a paused manager), or whose watched
// source's wait ends at once, waits one frame before going on, so it cannot spin within one frame.
#include "scripts/game/sound/SoundSupport.h"

using namespace game;
using namespace game::sound;
using zentu::vm::ZentuMethod;

using Run_ = Game::PlaylistRun;
using Entry = Game::MusicEntry;

namespace soundplaylist_bodies
{

constexpr const char* kEmptyEntry = "SoundManager: the music entry has no songs; the music fades out.";
constexpr const char* kInvalidMode = "SoundManager: the music entry's play mode is not one of the known modes.";
constexpr const char* kFadeOutAllName = "FadeOutAllMusicRoutine";

// Where the routine resumes.
enum Step : int32_t
{
    kStart = 0,
    kWaitSong = 1,
    kAfterPause = 2,
    kLeaveSoon = 3,
    kEnded = 4,
};

int32_t Mode(const Entry* entry) { return int32_t(entry->playMode); }
bool PlaysOnce(const Entry* entry) { return Mode(entry) >= 3 && Mode(entry) <= 5; }
bool Shuffled(const Entry* entry) { return Mode(entry) >= 6; }
// 0: no pause, 1: the fixed delay, 2: a random delay.
int32_t PauseKind(const Entry* entry) { return Mode(entry) % 3; }

int32_t ClipCount(const Entry* entry)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Count(zentu::gen::NotNull(entry->songs));
}
// A looping list of one song without pauses: its song loops on its source. Started again one crossfade
// before its end, a song shorter than two crossfades restarted over itself every half of its length.
bool LoopsOneSong(const Entry* entry) { return !PlaysOnce(entry) && PauseKind(entry) == 0 && ClipCount(entry) == 1; }

int32_t Wrapped(int32_t value, int32_t count)
{
    const int32_t r = value % count;
    return r < 0 ? r + count : r;
}

void Shuffle(Entry* entry) { Game::SoundTools::ShuffleTogether(&entry->songs, &entry->songVolumes); }

void FadeOutAll(Manager* self)
{
    float duration = self->crossfadeDuration;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(
        self, Text(kFadeOutAllName),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &duration));
}

bool End(Run_* run)
{
    run->step = kEnded;
    run->current = nullptr;
    return false;
}

bool PlaylistWait(Run_* run, int32_t step, ManagedObject* what)
{
    run->step = step;
    run->current = what;
    return true;
}

bool KeepWaiting(Run_* run)
{
    Manager* self = run->manager;
    if (self->skipRequested)
        return false;
    if (self->ignoreSongEnd)
        return true;
    Source* watched = self->watchedMusicSource;
    const bool heard = Playing(watched) || self->paused || watched->mute();
    if (PauseKind(run->entry) != 0 || LoopsOneSong(run->entry))
        return heard;
    return heard && SecondsLeft(watched) > self->activeCrossfadeDuration;
}

} // namespace soundplaylist_bodies

using namespace soundplaylist_bodies;

void Game_PlaylistRun_ctor_Game_SoundManager_Game_MusicEntry(Run_* self, Manager* manager_, Entry* entry_,
                                                             const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->manager = manager_;
    self->entry = entry_;
}

ManagedObject* Game_SoundManager_PlayMusicEntryRoutine_Game_MusicEntry(Manager* self, Entry* entry_, const ZentuMethod*)
{
    return zentu::gen::Upcast<ManagedObject>(New_Game_PlaylistRun_Game_SoundManager_Game_MusicEntry(self, entry_));
}

bool Game_PlaylistRun_MoveNext(Run_* run, const ZentuMethod*)
{
    Manager* self = zentu::gen::NotNull(run->manager);
    Entry* entry = run->entry;
    switch (run->step)
    {
    case kStart:
    {
        if (self->paused)
            return End(run);
        self->currentMusicEntry = zentu::gen::NotNull(entry);
        const int32_t count = ClipCount(entry);
        if (count == 0)
        {
            Warn(Text(kEmptyEntry));
            FadeOutAll(self);
            return End(run);
        }
        run->index = 0;
        if (self->skipRequested)
        {
            run->index = Wrapped(self->skipAmount, count);
            self->skipRequested = false;
            self->skipAmount = 0;
        }
        if (Mode(entry) < 0 || Mode(entry) > 8)
        {
            Fail(Text(kInvalidMode));
            return End(run);
        }
        if (Shuffled(entry))
            Shuffle(entry);
        break;
    }
    case kWaitSong:
        if (KeepWaiting(run))
            return PlaylistWait(run, kWaitSong, nullptr);
        goto leave;
    case kLeaveSoon:
        goto leave;
    case kAfterPause:
        goto next;
    default:
        return End(run);
    }

    for (;;)
    {
        // Play song i.
        {
            const int32_t count = ClipCount(entry);
            if (PlaysOnce(entry) ? run->index >= count : !VornaEngine::Application::isPlaying())
                return End(run);
            self->activeCrossfadeDuration = self->crossfadeDuration;
            self->currentSongIndex = run->index;
            Clip* song =
                Call_System_Collections_Generic_List_1_VornaEngine_AudioClip_get_Item_Int32(entry->songs, run->index);
            float factor = 1.0f;
            if (entry->songVolumes != nullptr &&
                run->index < Call_System_Collections_Generic_List_1_Single_get_Count(entry->songVolumes))
                factor = Call_System_Collections_Generic_List_1_Single_get_Item_Int32(entry->songVolumes, run->index);
            self->SwitchToSong(song, factor);
            self->leavingSong = false;
            self->watchedMusicSource = self->MusicSourceForClip(song, false);
            if (self->watchedMusicSource != nullptr)
                self->watchedMusicSource->set_loop(LoopsOneSong(entry));
            if (self->watchedMusicSource != nullptr && KeepWaiting(run))
                return PlaylistWait(run, kWaitSong, nullptr);
            // A song that is not heard, or whose wait ends at once (a song shorter than the crossfade that
            // no fade shortened, a source not yet playing again after a resume), is left; one frame passes
            // first, so that a list whose songs all end at once does not spin within one frame.
            if (PauseKind(entry) == 0)
                return PlaylistWait(run, kLeaveSoon, nullptr);
        }
    leave:
        self->leavingSong = true;
        if (PauseKind(entry) != 0)
        {
            const float seconds =
                PauseKind(entry) == 1
                    ? entry->delay
                    : (run->lastPause = Call_VornaEngine_Random_Range_Single_Single(entry->minDelay, entry->maxDelay));
            return PlaylistWait(run, kAfterPause,
                                zentu::gen::Upcast<ManagedObject>(New_VornaEngine_WaitForSeconds_Single(seconds)));
        }
    next:
    {
        const int32_t count = ClipCount(entry);
        if (self->skipRequested)
        {
            if (PlaysOnce(entry))
            {
                run->index += self->skipAmount;
                if (run->index < 0)
                    run->index = 0;
            }
            else
                run->index = Wrapped(run->index + self->skipAmount, count);
            self->skipRequested = false;
            self->skipAmount = 0;
        }
        else
        {
            ++run->index;
            if (!PlaysOnce(entry))
                run->index = Wrapped(run->index, count);
        }
        if (PlaysOnce(entry) && run->index >= count)
            FadeOutAll(self);
        if (Shuffled(entry) && run->index == 0)
            Shuffle(entry);
    }
    }
}

ManagedObject* Game_PlaylistRun_get_Current(Run_* self, const ZentuMethod*) { return self->current; }
// A run plays once and is never rewound.
void Game_PlaylistRun_Reset(Run_*, const ZentuMethod*) {}
