/*
 * Plays and reads movie files on a media clock: an asset loads its tracks, duration and sound on a
 * worker thread, an item turns that result into a status on the main run loop, and a player
 * derives its position from the clock and keeps an FMOD channel in step with it. Load the asset
 * before giving its item to a player, since an item resolves only once. Players share a list and a
 * single repeating timer that detects ends and starts late sounds. Asset readers open the file
 * themselves and hand out frames one at a time. The full-screen controller chains asset, item and
 * player together and reports its finish by notification.
 */
#include "Platform/Media/Media.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Audio/fmod.h"
#include "Platform/Media/MovieSound.h"

// ---- Media times ----

const CMTime kCMTimeZero = CMTime{0, 1, kCMTimeFlagsValid, 0};
const CMTime kCMTimeInvalid = CMTime{};

// A timescale of zero or less gives the invalid time, so callers may pass on a rate read from a
// file without checking it first.
CMTime CMTimeMake(int64_t value, int32_t timescale)
{
    if (timescale <= 0)
        return kCMTimeInvalid;
    return CMTime{value, timescale, kCMTimeFlagsValid, 0};
}

// Rounds to the nearest tick: 1.5 seconds at timescale 600 becomes 900/600. NaN and infinity
// become the invalid time instead of reaching llround.
CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    if (timescale <= 0 || !std::isfinite(seconds))
        return kCMTimeInvalid;
    return CMTimeMake((int64_t)std::llround(seconds * timescale), timescale);
}

double CMTimeGetSeconds(CMTime time)
{
    // NaN makes an invalid time visible to callers, which test the result with std::isfinite
    // before using it as a position or duration.
    if (!CMTimeIsValid(time) || time.timescale <= 0)
        return NAN;
    return (double)time.value / time.timescale;
}

// Orders any two times: an invalid time sorts below a valid one, two invalid ones are equal, and a
// differing epoch decides before the values do. Otherwise the fractions are compared exactly: for
// 1/2 and 300/600 both products are 600, so the result is 0.
int CMTimeCompare(CMTime a, CMTime b)
{
    const bool aValid = CMTimeIsValid(a), bValid = CMTimeIsValid(b);
    if (!aValid || !bValid)
        return aValid == bValid ? 0 : aValid ? 1 : -1;
    if (a.epoch != b.epoch)
        return a.epoch < b.epoch ? -1 : 1;
    // Cross-multiplied in 128 bits so no pair of times overflows.
    const __int128 left = (__int128)a.value * b.timescale, right = (__int128)b.value * a.timescale;
    return left < right ? -1 : left > right ? 1 : 0;
}

namespace
{

// An empty function means that no override is set and the real clock is used.
std::function<double()>& MediaClockOverride()
{
    static std::function<double()> clock;
    return clock;
}

} // namespace

double HostMediaClock()
{
    if (MediaClockOverride())
        return MediaClockOverride()();
    // The steady clock never jumps when the wall time is changed. Its zero point means nothing, so
    // only differences between two readings are useful.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HostSetMediaClockForTesting(std::function<double()> clock) { MediaClockOverride() = std::move(clock); }

namespace
{
// Asked anew at each use, because the sound system can be replaced or go away while players still
// hold its objects. A null provider leaves movies silent.
FMOD::System* (*gSoundSystemProvider)() = nullptr;
// Declared early because SetAudioMix needs the list before the place where it is defined.
std::vector<HostPlayer*>& LivePlayers();
}

void HostMediaSetSoundSystemProvider(FMOD::System* (*provider)()) { gSoundSystemProvider = provider; }

// ---- Key-value observation ----

void HostObservable::AddObserver(HostKeyValueObserver* observer, const std::string& keyPath, uint32_t options,
                                 intptr_t context)
{
    // Registered before the initial call below, so an observer may already remove itself from
    // inside that call. Adding the same pair twice makes two registrations.
    m_Observers.push_back(Registration{observer, keyPath, context, false});
    if ((options & kHostKeyValueObservingInitial) != 0)
        observer->ObserveValueForKeyPath(keyPath, this, HostKeyValueChange{ValueForKey(keyPath)}, context);
}

void HostObservable::RemoveObserver(HostKeyValueObserver* observer, const std::string& keyPath)
{
    // Drops every registration of this observer for the key path, duplicates included, whatever
    // their context.
    for (Registration& registration : m_Observers)
        if (registration.observer == observer && registration.keyPath == keyPath)
            registration.removed = true;
    std::erase_if(m_Observers, [](const Registration& registration) { return registration.removed; });
}

int HostObservable::ObserverCount(const std::string& keyPath) const
{
    return (int)std::count_if(m_Observers.begin(), m_Observers.end(),
                              [&](const Registration& registration) { return registration.keyPath == keyPath; });
}

void HostObservable::DidChangeValueForKey(const std::string& keyPath)
{
    // A copy: observers may remove themselves (or others) while they hear the change.
    const std::vector<Registration> observers = m_Observers;
    // Read once before the loop, so every observer in this round hears the same value even if an
    // earlier one changes it again.
    const std::any value = ValueForKey(keyPath);
    for (const Registration& registration : observers)
    {
        if (registration.keyPath != keyPath)
            continue;
        // Looks in the live list, not the copy: an observer removed by an earlier one in this
        // round may already be destroyed and must not be called.
        const bool stillThere = std::any_of(m_Observers.begin(), m_Observers.end(), [&](const Registration& r) {
            return r.observer == registration.observer && r.keyPath == keyPath;
        });
        if (stillThere)
            registration.observer->ObserveValueForKeyPath(keyPath, this, HostKeyValueChange{value}, registration.context);
    }
}

// ---- URLs ----

bool HostURLIsFileURL(const std::string& url) { return url.rfind("file://", 0) == 0 || url.rfind('/', 0) == 0; }

std::string HostURLFilePath(const std::string& url)
{
    if (!HostURLIsFileURL(url))
        return "";
    std::string path = url.rfind("file://", 0) == 0 ? url.substr(7) : url;
    // "file://localhost/path" names the same file as "file:///path".
    if (path.rfind("localhost/", 0) == 0)
        path = path.substr(9);
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i)
    {
        auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0)
        {
            decoded.push_back((char)(hex(path[i + 1]) * 16 + hex(path[i + 2])));
            i += 2;
        }
        else
            decoded.push_back(path[i]);
    }
    return decoded;
}

// ---- Assets ----

const char* const kHostMediaTypeVideoName = "vide";
const char* const kHostMediaTypeAudioName = "soun";

// Assets have to be held by a shared_ptr, since loading calls shared_from_this to keep them alive
// on the worker thread.
std::shared_ptr<HostURLAsset> HostURLAsset::Make(const std::string& url)
{
    if (url.empty())
        return nullptr;
    std::shared_ptr<HostURLAsset> asset(new HostURLAsset());
    asset->m_URL = url;
    return asset;
}

// Gathers everything in locals without the lock, as opening and decoding can be slow, then
// publishes it in one locked step. Other threads therefore see either the state before the load or
// the complete result.
void HostURLAsset::Load()
{
    std::vector<HostAssetTrack> tracks;
    HostMediaError error;
    bool failed = false;
    CMTime duration = kCMTimeInvalid;
    double frameRate = 0.0;
    std::shared_ptr<MovieSound> sound;
    struct stat info;
    if (!HostURLIsFileURL(m_URL))
    {
        failed = true;
        error = {"The operation could not be completed.", "Media from the network cannot be fetched on this host."};
    }
    else if (stat(HostURLFilePath(m_URL).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        failed = true;
        error = {"The requested URL was not found on this server.", "No movie file at " + HostURLFilePath(m_URL) + "."};
    }
    else
    {
        std::string openError;
        // A file that is no movie loads with no tracks and is not playable.
        if (std::unique_ptr<MovieFile> movie = MovieFile::Open(HostURLFilePath(m_URL), &openError))
        {
            // The video track takes ID 1 and the audio streams follow in file order: a movie with
            // two streams has audio tracks 2 and 3. Audio mixes select their track by these IDs.
            tracks.push_back(HostAssetTrack{1, kHostMediaTypeVideoName, (float)movie->Width(), (float)movie->Height()});
            int trackID = 2;
            for (size_t i = 0; i < movie->AudioStreams().size(); ++i)
                tracks.push_back(HostAssetTrack{trackID++, kHostMediaTypeAudioName, 0.0f, 0.0f});
            frameRate = (double)movie->FrameRateNumerator() / movie->FrameRateDenominator();
            // One tick is 1/numerator of a second and a frame lasts `denominator` ticks, which
            // keeps fractional rates exact: 300 frames at 30000/1001 give 300300/30000, or 10.01
            // seconds.
            duration = CMTimeMake(movie->FrameCount() * (int64_t)movie->FrameRateDenominator(),
                                  (int32_t)std::min<uint32_t>(movie->FrameRateNumerator(), INT32_MAX));
            // A sound that cannot be decoded leaves the movie playable, silent.
            std::string soundError;
            if (!movie->AudioStreams().empty())
            {
                sound = std::make_shared<MovieSound>();
                if (!ReadMovieSound(HostURLFilePath(m_URL), sound.get(), &soundError) || sound->samples.empty())
                {
                    if (!soundError.empty())
                        fprintf(stderr, "[loadSound]Error: %s\n", soundError.c_str());
                    // A null sound is how the player learns that there is nothing to play, so a
                    // failed or empty decode must not leave an empty object behind.
                    sound.reset();
                }
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tracks = std::move(tracks);
    m_Failed = failed;
    m_Error = error;
    m_Duration = duration;
    m_FrameRate = frameRate;
    m_Sound = std::move(sound);
    // Set after a failure too, so that the status then reads failed instead of unknown.
    m_Loaded = true;
}

// The key list is ignored, as one load fills in all values. The handler runs on the worker thread,
// also after a failed load, so it has to dispatch to the main run loop before touching main-thread
// objects. The captured `self` keeps the asset alive until the handler returns.
void HostURLAsset::LoadValuesAsynchronouslyForKeys(const std::vector<std::string>&, std::function<void()> handler)
{
    std::thread([self = shared_from_this(), handler = std::move(handler)] {
        self->Load();
        if (handler)
            handler();
    }).detach();
}

int HostURLAsset::StatusOfValueForKey(const std::string& key, HostMediaError* error) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A key that assets do not have fails at once, whether or not the asset has been loaded.
    if (key != "tracks" && key != "playable" && key != "duration")
    {
        if (error != nullptr)
            *error = {"The operation could not be completed.", "The key \"" + key + "\" is not a property of an asset."};
        return kHostKeyValueStatusFailed;
    }
    if (!m_Loaded)
        return kHostKeyValueStatusUnknown;
    if (m_Failed)
    {
        if (error != nullptr)
            *error = m_Error;
        return kHostKeyValueStatusFailed;
    }
    return kHostKeyValueStatusLoaded;
}

bool HostURLAsset::Playable() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A regular file that is no movie reports its keys as loaded but has no tracks, so the status
    // alone does not tell whether it can play.
    return m_Loaded && !m_Failed && !m_Tracks.empty();
}

std::vector<HostAssetTrack> HostURLAsset::TracksWithMediaType(const std::string& mediaType) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<HostAssetTrack> tracks;
    for (const HostAssetTrack& track : m_Tracks)
        if (track.mediaType == mediaType)
            tracks.push_back(track);
    return tracks;
}

CMTime HostURLAsset::Duration() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Duration;
}

double HostURLAsset::FrameRate() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_FrameRate;
}

std::shared_ptr<const MovieSound> HostURLAsset::Sound() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Shared ownership lets a player go on holding the samples after the lock is released.
    return m_Sound;
}

// ---- Player items ----

const char* const kHostPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

HostPlayerItem::HostPlayerItem(std::shared_ptr<HostURLAsset> asset) : m_Asset(std::move(asset)) {}

HostPlayerItem::~HostPlayerItem() { *m_Alive = false; }

void HostPlayerItem::SetAudioMix(std::vector<HostAudioMixInputParameters> mix)
{
    m_AudioMix = std::move(mix);
    // Applies the new mix to players already sounding this item; the others read it when their
    // sound starts. The system is compared first because a channel of a replaced system must not
    // be touched.
    for (HostPlayer* player : LivePlayers())
        if (player->m_Item == this && player->m_Channel != nullptr && player->m_SoundSystem != nullptr &&
            gSoundSystemProvider != nullptr && gSoundSystemProvider() == player->m_SoundSystem)
            player->m_Channel->setVolume(player->SoundVolume());
}

std::any HostPlayerItem::ValueForKey(const std::string& keyPath) const
{
    if (keyPath == "status")
        return m_Status;
    return {};
}

// Resolves the status once, on a later turn of the main loop, so whoever attaches the item can
// still add observers. An asset that is not loaded by then makes the item failed for good: the
// status has left unknown, and later calls return at the first check.
void HostPlayerItem::Attach()
{
    if (m_Resolving || m_Status != kHostPlayerItemStatusUnknown)
        return;
    m_Resolving = true;
    HostRunLoop::Main().DispatchAsync([this, alive = std::weak_ptr<bool>(m_Alive)] {
        // The item may be destroyed while this call is queued, so nothing of it may be read before
        // this check.
        if (alive.expired())
            return;
        m_Resolving = false;
        HostMediaError error;
        if (m_Asset == nullptr || m_Asset->StatusOfValueForKey("tracks", &error) != kHostKeyValueStatusLoaded)
        {
            m_Status = kHostPlayerItemStatusFailed;
            // An asset not yet loaded leaves `error` empty, so a description is supplied here; a
            // failed load brings its own.
            m_Error = m_Asset == nullptr || error.localizedDescription.empty()
                          ? HostMediaError{"The operation could not be completed.", "The asset has not been loaded."}
                          : error;
        }
        else if (!m_Asset->Playable())
        {
            m_Status = kHostPlayerItemStatusFailed;
            m_Error = {"Cannot Open", "This media format is not supported."};
        }
        else
            m_Status = kHostPlayerItemStatusReadyToPlay;
        // Sent after status and error are both set, so an observer can read either one straight
        // away.
        DidChangeValueForKey("status");
    });
}

// ---- Players ----

namespace
{

std::vector<HostPlayer*>& LivePlayers()
{
    // The pointers are not owned: a player adds itself on construction and takes itself out on
    // destruction.
    static std::vector<HostPlayer*> players;
    return players;
}

// True while a timer call is pending. All players share that one call, so starting several of them
// does not multiply the timers.
bool gEndCheckScheduled = false;

} // namespace

HostPlayer::HostPlayer(HostPlayerItem* item) : m_Item(item)
{
    LivePlayers().push_back(this);
    if (m_Item != nullptr)
        m_Item->Attach();
}

HostPlayer::~HostPlayer()
{
    ReleaseSound();
    std::erase(LivePlayers(), this);
}

void HostPlayer::ReleaseSound()
{
    // A system the provider no longer answers may be gone: its objects are not touched.
    const bool live = gSoundSystemProvider != nullptr && m_SoundSystem != nullptr && gSoundSystemProvider() == m_SoundSystem;
    if (live && m_Channel != nullptr)
        m_Channel->stop();
    if (live && m_Sound != nullptr)
        m_Sound->release();
    // Cleared even when the system is gone, so that the next sync builds fresh objects instead of
    // using stale pointers.
    m_Channel = nullptr;
    m_Sound = nullptr;
    m_SoundSystem = nullptr;
    m_MovieSound.reset();
}

// Brings the sound into line with item status, rate, end flag and position. It can be called at
// any time and repeatedly, and returns quietly whenever there is nothing to sound yet.
void HostPlayer::SyncSound()
{
    const bool ready = m_Item != nullptr && m_Item->Status() == kHostPlayerItemStatusReadyToPlay;
    FMOD::System* system = gSoundSystemProvider != nullptr ? gSoundSystemProvider() : nullptr;
    // The sound belongs to a system that has been replaced or has vanished, so it is dropped
    // before any of it is used below.
    if (m_SoundSystem != nullptr && system != m_SoundSystem)
        ReleaseSound();
    if (!ready || system == nullptr)
        return;
    const bool playing = m_Rate != 0.0f && !m_Ended;
    if (!playing)
    {
        // Paused and not released, so resuming can reuse both sound and channel.
        if (m_Channel != nullptr)
            m_Channel->setPaused(true);
        return;
    }
    // The asset cannot be null here, because an item without one never becomes ready to play.
    std::shared_ptr<const MovieSound> movieSound = m_Item->Asset()->Sound();
    if (movieSound == nullptr)
        return;
    // The held MovieSound identifies what m_Sound was made from; a different one means that the
    // FMOD sound has to be rebuilt.
    if (m_Sound == nullptr || movieSound != m_MovieSound)
    {
        ReleaseSound();
        FMOD_CREATESOUNDEXINFO ex{};
        ex.cbsize = sizeof(ex);
        // A length in bytes, not samples. Raw memory carries no header, so channels, rate and
        // format must be given as well.
        ex.length = (unsigned)std::min<size_t>(movieSound->samples.size() * sizeof(float), UINT32_MAX);
        ex.numchannels = movieSound->channels;
        ex.defaultfrequency = movieSound->rate;
        ex.format = FMOD_SOUND_FORMAT_PCMFLOAT;
        FMOD::Sound* sound = nullptr;
        if (system->createSound(reinterpret_cast<const char*>(movieSound->samples.data()),
                                FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_SOFTWARE | FMOD_LOOP_OFF, &ex, &sound) != FMOD_OK)
            return;
        m_Sound = sound;
        m_SoundSystem = system;
        m_MovieSound = std::move(movieSound);
    }
    bool channelPlaying = false;
    // A channel that ran to its end no longer counts as playing and has to be replaced; one that
    // is merely paused still counts and is kept.
    if (m_Channel == nullptr || m_Channel->isPlaying(&channelPlaying) != FMOD_OK || !channelPlaying)
    {
        m_Channel = nullptr;
        // Started paused so that nothing is heard before position and volume are set below.
        if (system->playSound(-1, m_Sound, true, &m_Channel) != FMOD_OK)
        {
            m_Channel = nullptr;
            return;
        }
    }
    // The media clock leads and the sound follows: at 1.25 seconds the channel is moved to 1250 ms
    // on every sync while playing.
    m_Channel->setPosition((unsigned)std::llround(Seconds() * 1000.0), FMOD_TIMEUNIT_MS);
    m_Channel->setVolume(SoundVolume());
    m_Channel->setPaused(false);
}

// Only the first audio track is considered. Without a matching mix entry the volume is 1.0; with
// several, the last one wins.
float HostPlayer::SoundVolume() const
{
    float volume = 1.0f;
    if (m_Item == nullptr || m_Item->Asset() == nullptr)
        return volume;
    const std::vector<HostAssetTrack> tracks = m_Item->Asset()->TracksWithMediaType(kHostMediaTypeAudioName);
    for (const HostAudioMixInputParameters& input : m_Item->AudioMix())
        if (!tracks.empty() && input.trackID == tracks.front().trackID)
            volume = input.volume;
    return volume;
}

std::any HostPlayer::ValueForKey(const std::string& keyPath) const
{
    if (keyPath == "currentItem")
        return m_Item != nullptr ? std::any(m_Item) : std::any();
    if (keyPath == "rate")
        return m_Rate;
    return {};
}

// The item is not owned and must stay alive until it is replaced or the player is gone. Position
// and end flag start afresh, but the rate is kept, so a running player goes on with the new item,
// whose sound the timer starts once it is ready.
void HostPlayer::ReplaceCurrentItemWithPlayerItem(HostPlayerItem* item)
{
    ReleaseSound();
    m_Item = item;
    m_BaseSeconds = 0.0;
    m_BaseClock = HostMediaClock();
    m_Ended = false;
    if (m_Item != nullptr)
        m_Item->Attach();
    DidChangeValueForKey("currentItem");
}

// Position is the stored base plus the clock time since then multiplied by the rate: base 2.0, 3
// seconds elapsed and rate 0.5 give 3.5. The result is held between zero and the duration, when
// that is known.
double HostPlayer::Seconds() const
{
    double seconds = m_BaseSeconds;
    const bool ready = m_Item != nullptr && m_Item->Status() == kHostPlayerItemStatusReadyToPlay;
    if (m_Rate != 0.0f && ready)
        seconds += (HostMediaClock() - m_BaseClock) * m_Rate;
    if (ready)
    {
        const double duration = CMTimeGetSeconds(m_Item->Duration());
        if (std::isfinite(duration))
            seconds = std::min(seconds, duration);
    }
    return std::max(seconds, 0.0);
}

CMTime HostPlayer::CurrentTime() const
{
    if (m_Item == nullptr)
        return kCMTimeZero;
    return CMTimeMakeWithSeconds(Seconds(), 600);
}

void HostPlayer::SetRate(float rate)
{
    // Banks the time played at the old rate before anything changes. Reading it after resetting
    // the base clock or the rate would lose the stretch just played.
    m_BaseSeconds = Seconds();
    m_BaseClock = HostMediaClock();
    if (rate != 0.0f && m_Ended)
    {
        // Playing again after the end starts no new end until the player is sought back.
        m_Rate = 0.0f;
        return;
    }
    m_Rate = rate;
    if (m_Rate != 0.0f)
        ScheduleEndCheck();
    SyncSound();
}

void HostPlayer::SeekToTime(CMTime time)
{
    const double seconds = CMTimeGetSeconds(time);
    // An invalid time seeks to the start, and so does a negative one. A time past the end is
    // stored as it is and limited by Seconds().
    m_BaseSeconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    m_BaseClock = HostMediaClock();
    // Clearing the flag is what lets a player that reached its end play again.
    m_Ended = false;
    if (m_Channel != nullptr)
        SyncSound();
}

// Runs about 60 times a second on the main loop while some player has a nonzero rate. Once all are
// stopped it is not renewed, and the next SetRate with a nonzero rate starts it again.
void HostPlayer::ScheduleEndCheck()
{
    if (gEndCheckScheduled)
        return;
    gEndCheckScheduled = true;
    HostRunLoop::Main().PerformAfterDelay(
        [] {
            // Cleared before the checks, so a handler that starts a player during them can
            // schedule the next call; the request below then does nothing.
            gEndCheckScheduled = false;
            CheckForEnds();
            // A player asked to play before its item was ready starts its sound once the item is.
            const std::vector<HostPlayer*> players = LivePlayers();
            for (HostPlayer* player : players)
                if (player->m_Rate != 0.0f && player->m_Channel == nullptr &&
                    std::find(LivePlayers().begin(), LivePlayers().end(), player) != LivePlayers().end())
                    player->SyncSound();
            for (HostPlayer* player : LivePlayers())
                if (player->m_Rate != 0.0f)
                {
                    player->ScheduleEndCheck();
                    break;
                }
        },
        1.0 / 60.0);
}

void HostPlayer::CheckForEnds()
{
    // Works on a copy, since the notification below may create or destroy players. Each one is
    // looked up in the live list before it is used.
    const std::vector<HostPlayer*> players = LivePlayers();
    for (HostPlayer* player : players)
    {
        if (std::find(LivePlayers().begin(), LivePlayers().end(), player) == LivePlayers().end())
            continue;
        HostPlayerItem* item = player->m_Item;
        if (player->m_Rate == 0.0f || player->m_Ended || item == nullptr || item->Status() != kHostPlayerItemStatusReadyToPlay)
            continue;
        const double duration = CMTimeGetSeconds(item->Duration());
        if (!std::isfinite(duration) || player->m_BaseSeconds + (HostMediaClock() - player->m_BaseClock) * player->m_Rate < duration)
            continue;
        // Position, rate and end flag are settled before the notification is posted, so its
        // handler finds a stopped player and may seek back and play at once to loop.
        player->m_BaseSeconds = duration;
        player->m_BaseClock = HostMediaClock();
        player->m_Rate = 0.0f;
        player->m_Ended = true;
        player->SyncSound();
        // Nothing touches `player` after this call, because a handler may have destroyed it. The
        // item is the sender, which lets an observer listen for its own movie only.
        HostNotificationCenter::Default().Post(kHostPlayerItemDidPlayToEndTimeNotification, item);
    }
}

// ---- Asset readers ----

std::unique_ptr<HostAssetReader> HostAssetReader::Make(const std::shared_ptr<HostURLAsset>& asset, HostMediaError* error)
{
    if (asset == nullptr || !HostURLIsFileURL(asset->URL()))
    {
        *error = {"The operation could not be completed.", "Only movie files can be read."};
        return nullptr;
    }
    std::string openError;
    // The reader opens the file for itself, so the asset need not have been loaded and playback
    // does not disturb the reading position.
    std::unique_ptr<MovieFile> file = MovieFile::Open(HostURLFilePath(asset->URL()), &openError);
    if (file == nullptr)
    {
        *error = {"The operation could not be completed.", openError};
        return nullptr;
    }
    std::unique_ptr<HostAssetReader> reader(new HostAssetReader());
    reader->m_Asset = asset;
    reader->m_File = std::move(file);
    return reader;
}

HostAssetReader::~HostAssetReader() = default;

void HostAssetReader::SetTimeRange(CMTime start, CMTime duration)
{
    // The range is tested frame by frame during reading. An invalid duration means reading on to
    // the end of the file.
    m_Start = start;
    m_Duration = duration;
}

bool HostAssetReader::CanAddOutput(const HostAssetReaderTrackOutput* output) const
{
    // A reader takes a single output, a video track in BGRA, and only before reading starts.
    return output != nullptr && m_Output == nullptr && m_Status == kHostAssetReaderStatusUnknown &&
           output->Track().mediaType == kHostMediaTypeVideoName && output->PixelFormat() == kHostPixelFormatBGRA;
}

void HostAssetReader::AddOutput(HostAssetReaderTrackOutput* output)
{
    // An output that does not fit is ignored here without an error; StartReading then fails
    // because none is set. The output is not owned.
    if (CanAddOutput(output))
        m_Output = output;
}

bool HostAssetReader::StartReading()
{
    // Reading starts once per reader: a second call fails, and it also turns a reader already
    // under way to failed.
    if (m_Status != kHostAssetReaderStatusUnknown || m_Output == nullptr)
    {
        m_Status = kHostAssetReaderStatusFailed;
        m_Error = {"The operation could not be completed.", "The reader has no output to read into."};
        return false;
    }
    m_Status = kHostAssetReaderStatusReading;
    return true;
}

void HostAssetReader::CancelReading()
{
    // A reader that has completed or failed keeps that state, so its outcome can still be read.
    if (m_Status == kHostAssetReaderStatusReading || m_Status == kHostAssetReaderStatusUnknown)
        m_Status = kHostAssetReaderStatusCancelled;
}

// Returns the next frame inside the time range, or null when reading has ended, failed or not
// started; the status tells which.
std::unique_ptr<HostTimedSampleBuffer> HostAssetReader::CopyNextSampleBuffer()
{
    if (m_Status != kHostAssetReaderStatusReading)
        return nullptr;
    const int32_t timescale = (int32_t)std::min<uint32_t>(m_File->FrameRateNumerator(), INT32_MAX);
    const int64_t frameDuration = m_File->FrameRateDenominator();
    MovieFrame frame;
    while (m_File->ReadFrame(&frame))
    {
        // Computed from the frame index rather than summed up, so no rounding error builds up:
        // frame 30 at 30000/1001 is at 30030/30000, or 1.001 seconds.
        const CMTime time = CMTimeMake(frame.index * frameDuration, timescale);
        // Frames before the start are still read from the file and then dropped, so a late start
        // costs time on the first call.
        if (CMTimeCompare(time, m_Start) < 0)
            continue;
        if (CMTimeIsValid(m_Duration))
        {
            // The end is exclusive: at 30 frames per second, a start of 1 second and a duration of
            // 2 give 90/30, so frames 30 to 89 are delivered.
            CMTime end = CMTimeMakeWithSeconds(CMTimeGetSeconds(m_Start) + CMTimeGetSeconds(m_Duration), timescale);
            if (CMTimeCompare(time, end) >= 0)
                break;
        }
        auto sample = std::make_unique<HostTimedSampleBuffer>();
        sample->presentationTime = time;
        sample->buffer.width = frame.width;
        sample->buffer.height = frame.height;
        // Four bytes per BGRA pixel with no padding between rows: a width of 1920 gives 7680.
        sample->buffer.bytesPerRow = frame.width * 4;
        sample->buffer.bytes = std::move(frame.bgra);
        return sample;
    }
    // Reached at the end of the file, at the end of the range or after a read error; only the
    // error text tells a failure from completion.
    if (!m_File->Error().empty())
    {
        m_Status = kHostAssetReaderStatusFailed;
        m_Error = {"The operation could not be completed.", m_File->Error()};
    }
    else
        m_Status = kHostAssetReaderStatusCompleted;
    return nullptr;
}

// ---- The audio session ----

const char* const kHostAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

HostAudioSession& HostAudioSession::Shared()
{
    static HostAudioSession session;
    return session;
}

bool HostAudioSession::SetActive(bool active)
{
    // Only records the flag, so activation cannot fail here.
    m_Active = active;
    return true;
}

void HostAudioSession::RouteChanged() { HostNotificationCenter::Default().Post(kHostAudioSessionRouteChangeNotification, this); }

// ---- The full-screen movie player ----

const char* const kHostMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kHostMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";

// Returns null only for an empty URL. A missing file or a network address still gives a
// controller; its failure shows up after loading and ends in the finish notification.
std::unique_ptr<HostMoviePlayerController> HostMoviePlayerController::Make(const std::string& url)
{
    std::shared_ptr<HostURLAsset> asset = HostURLAsset::Make(url);
    if (asset == nullptr)
        return nullptr;
    std::unique_ptr<HostMoviePlayerController> controller(new HostMoviePlayerController());
    controller->m_Asset = std::move(asset);
    controller->m_View.AddSubview(&controller->m_BackgroundView);
    return controller;
}

HostMoviePlayerController::~HostMoviePlayerController()
{
    *m_Alive = false;
    HostNotificationCenter::Default().RemoveObserver(this);
    // Observation ends while the item still exists, and the player goes before the item because it
    // holds a bare pointer to it.
    if (m_Item != nullptr)
        m_Item->RemoveObserver(this, "status");
    m_Player.reset();
    m_Item.reset();
    m_BackgroundView.RemoveFromSuperview();
    m_View.RemoveFromSuperview();
}

void HostMoviePlayerController::PrepareToPlay()
{
    if (m_Item != nullptr || m_Finished)
        return;
    // The handler runs on the loading thread, so it reads no members and only passes the work on
    // to the main loop.
    m_Asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable", "duration"}, [this, alive = std::weak_ptr<bool>(m_Alive)] {
        HostRunLoop::Main().DispatchAsync([this, alive] {
            // Two calls made before loading ends both arrive here. The first one creates the item
            // and the second finds it and leaves, as does one that comes after the movie was
            // stopped.
            if (alive.expired() || m_Item != nullptr || m_Finished)
                return;
            m_Item = std::make_unique<HostPlayerItem>(m_Asset);
            // Observed before the player is made, since making the player attaches the item. The
            // status itself arrives on a later turn, when m_Player is already set for the observer
            // to use.
            m_Item->AddObserver(this, "status", kHostKeyValueObservingNew, 0);
            HostNotificationCenter::Default().AddObserver(this, kHostPlayerItemDidPlayToEndTimeNotification,
                                                          [this](const HostNotification&) { Finish(); }, m_Item.get());
            m_Player = std::make_unique<HostPlayer>(m_Item.get());
        });
    });
}

void HostMoviePlayerController::ObserveValueForKeyPath(const std::string&, const void*, const HostKeyValueChange&, intptr_t)
{
    // Failure counts as finishing, so a waiting caller hears of it through the same notification.
    // Readiness starts playback only if Play was called and not withdrawn by Pause.
    if (m_Item->Status() == kHostPlayerItemStatusFailed)
        Finish();
    else if (m_Item->Status() == kHostPlayerItemStatusReadyToPlay && m_WantsPlay)
        m_Player->Play();
}

void HostMoviePlayerController::Play()
{
    // Remembers the wish, because loading takes time; the status observer starts the player when
    // the item becomes ready.
    m_WantsPlay = true;
    if (m_Item == nullptr)
        PrepareToPlay();
    else if (m_Item->Status() == kHostPlayerItemStatusReadyToPlay)
        m_Player->Play();
}

void HostMoviePlayerController::Pause()
{
    // Withdraws a pending Play as well, so a movie still loading does not start by itself later.
    m_WantsPlay = false;
    if (m_Player != nullptr)
        m_Player->Pause();
}

void HostMoviePlayerController::Stop()
{
    Pause();
    Finish();
}

void HostMoviePlayerController::Finish()
{
    if (m_Finished)
        return;
    // Reaching the end, failing and Stop all lead here, and this flag limits them to one
    // notification. It also keeps a load still under way from creating the item and player.
    m_Finished = true;
    // Told on the next turn, as the system does: whoever stops the movie is not called back inside it.
    HostRunLoop::Main().DispatchAsync([this, alive = std::weak_ptr<bool>(m_Alive)] {
        if (!alive.expired())
            HostNotificationCenter::Default().Post(kHostMoviePlayerPlaybackDidFinishNotification, this);
    });
}
