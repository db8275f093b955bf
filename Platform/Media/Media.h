// The host's media player: media times, key-value observation, URL assets over Ogg Theora movie files,
// player items and players on a media clock, asset readers that decode a video track into BGRA sample
// buffers, the shared audio session and the full-screen movie player controller. Main thread only, but
// for an asset's asynchronous key loading, whose handler runs on a loading thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Host/Capture.h"
#include "Platform/Host/View.h"
#include "Platform/Media/MovieFile.h"

// ---- Media times ----

enum : uint32_t
{
    kCMTimeFlagsValid = 1,
};

// A rational time: value / timescale seconds.
struct CMTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;
};

CMTime CMTimeMake(int64_t value, int32_t timescale);
// Seconds at a time scale, rounded to the nearest unit (half away from zero).
CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale);
double CMTimeGetSeconds(CMTime time);
// -1, 0 or 1; an invalid time is earlier than every valid one.
int CMTimeCompare(CMTime a, CMTime b);
inline bool CMTimeIsValid(CMTime time) { return (time.flags & kCMTimeFlagsValid) != 0; }
extern const CMTime kCMTimeZero;
extern const CMTime kCMTimeInvalid;

// The clock players run on, in seconds; monotonic time unless a test sets its own.
double HostMediaClock();
void HostSetMediaClockForTesting(std::function<double()> clock);

namespace FMOD
{
class System;
class Sound;
class Channel;
} // namespace FMOD
struct MovieSound;

// The sound kit's system a playing movie's sound goes to, asked whenever a player starts its sound (null, or
// no provider: movies play silent). The shell installs it over the engine's audio manager.
void HostMediaSetSoundSystemProvider(FMOD::System* (*provider)());

// ---- Key-value observation ----

enum : uint32_t
{
    kHostKeyValueObservingNew = 1,
    kHostKeyValueObservingInitial = 4,
};

struct HostKeyValueChange
{
    // The new value; empty for null.
    std::any newValue;
};

class HostKeyValueObserver
{
public:
    virtual ~HostKeyValueObserver() = default;
    virtual void ObserveValueForKeyPath(const std::string& keyPath, const void* object, const HostKeyValueChange& change,
                                        intptr_t context) = 0;
};

class HostObservable
{
public:
    virtual ~HostObservable() = default;
    // With the initial option the observer hears the current value at once.
    void AddObserver(HostKeyValueObserver* observer, const std::string& keyPath, uint32_t options, intptr_t context);
    void RemoveObserver(HostKeyValueObserver* observer, const std::string& keyPath);
    int ObserverCount(const std::string& keyPath) const;

protected:
    virtual std::any ValueForKey(const std::string& keyPath) const = 0;
    void DidChangeValueForKey(const std::string& keyPath);

private:
    struct Registration
    {
        HostKeyValueObserver* observer;
        std::string keyPath;
        intptr_t context;
        bool removed;
    };
    std::vector<Registration> m_Observers;
};

// ---- URLs ----

// "file://" URLs and plain absolute paths are file URLs; the path is percent-decoded.
bool HostURLIsFileURL(const std::string& url);
// The file path of a file URL ("" for other URLs).
std::string HostURLFilePath(const std::string& url);

// ---- Errors ----

struct HostMediaError
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

// ---- Assets ----

enum HostKeyValueStatus : int
{
    kHostKeyValueStatusUnknown = 0,
    kHostKeyValueStatusLoading = 1,
    kHostKeyValueStatusLoaded = 2,
    kHostKeyValueStatusFailed = 3,
};

struct HostAssetTrack
{
    int trackID = 0;
    // "vide" or "soun".
    std::string mediaType;
    // Pixels, video tracks only.
    float naturalWidth = 0.0f;
    float naturalHeight = 0.0f;
};

extern const char* const kHostMediaTypeVideoName;
extern const char* const kHostMediaTypeAudioName;

// An asset over a URL. File URLs are opened as Ogg movies; other URLs cannot be fetched by this host and
// fail to load with an error.
class HostURLAsset : public std::enable_shared_from_this<HostURLAsset>
{
public:
    // Null for an empty URL.
    static std::shared_ptr<HostURLAsset> Make(const std::string& url);

    const std::string& URL() const { return m_URL; }
    // Loads "tracks", "playable" and "duration" on a loading thread; the handler runs there once all are done.
    void LoadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> handler);
    // Status of a key; the error of a failed one goes to `error`.
    int StatusOfValueForKey(const std::string& key, HostMediaError* error) const;
    // The loaded values (empty, false and invalid before loading finished).
    bool Playable() const;
    std::vector<HostAssetTrack> TracksWithMediaType(const std::string& mediaType) const;
    CMTime Duration() const;
    // The movie's frame rate (frames a second), 0 when not loaded.
    double FrameRate() const;
    // The first sound track decoded (null when not loaded, without sound, or when it cannot be decoded).
    std::shared_ptr<const MovieSound> Sound() const;

private:
    HostURLAsset() = default;
    void Load();

    std::string m_URL;
    mutable std::mutex m_Mutex;
    bool m_Loaded = false;
    bool m_Failed = false;
    HostMediaError m_Error;
    std::vector<HostAssetTrack> m_Tracks;
    CMTime m_Duration = kCMTimeInvalid;
    double m_FrameRate = 0.0;
    std::shared_ptr<const MovieSound> m_Sound;
};

// ---- Player items and players ----

enum HostPlayerItemStatus : int
{
    kHostPlayerItemStatusUnknown = 0,
    kHostPlayerItemStatusReadyToPlay = 1,
    kHostPlayerItemStatusFailed = 2,
};

extern const char* const kHostPlayerItemDidPlayToEndTimeNotification;

struct HostAudioMixInputParameters
{
    int trackID = 0;
    float volume = 1.0f;
    CMTime atTime;
};

class HostPlayer;

// Observable "status". The item becomes ready (or fails) on a later run-loop turn once a player holds it.
class HostPlayerItem : public HostObservable
{
public:
    explicit HostPlayerItem(std::shared_ptr<HostURLAsset> asset);
    ~HostPlayerItem() override;

    const std::shared_ptr<HostURLAsset>& Asset() const { return m_Asset; }
    int Status() const { return m_Status; }
    const HostMediaError& Error() const { return m_Error; }
    CMTime Duration() const { return m_Status == kHostPlayerItemStatusReadyToPlay ? m_Asset->Duration() : kCMTimeInvalid; }
    // Takes effect at once on the sound of the players that hold the item.
    void SetAudioMix(std::vector<HostAudioMixInputParameters> mix);
    const std::vector<HostAudioMixInputParameters>& AudioMix() const { return m_AudioMix; }

private:
    friend class HostPlayer;
    std::any ValueForKey(const std::string& keyPath) const override;
    void Attach();

    std::shared_ptr<HostURLAsset> m_Asset;
    int m_Status = kHostPlayerItemStatusUnknown;
    HostMediaError m_Error;
    std::vector<HostAudioMixInputParameters> m_AudioMix;
    bool m_Resolving = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Observable "currentItem" (a HostPlayerItem*). Plays its item on the media clock; at the item's end it
// posts the did-play-to-end notification and pauses. An item with sound plays it through the sound kit while
// the player plays, from the player's time, at the volume the item's audio mix gives its first sound track.
class HostPlayer : public HostObservable
{
public:
    // The item is not owned.
    explicit HostPlayer(HostPlayerItem* item);
    ~HostPlayer() override;

    HostPlayerItem* CurrentItem() const { return m_Item; }
    void ReplaceCurrentItemWithPlayerItem(HostPlayerItem* item);
    float Rate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    // The item's time, in the item's frame rate units when it has one; stops at the duration.
    CMTime CurrentTime() const;
    void SeekToTime(CMTime time);
    bool allowsExternalPlayback = true;

    // Posts the end notification for every playing player whose item has reached its end; the run loop
    // calls it while any player plays, tests after moving their clock.
    static void CheckForEnds();

private:
    std::any ValueForKey(const std::string& keyPath) const override;
    double Seconds() const;
    void ScheduleEndCheck();
    // The sound follows the player: playing from its time while it plays, paused otherwise.
    void SyncSound();
    void ReleaseSound();
    // The item's audio mix's volume for its first sound track (1 without one).
    float SoundVolume() const;
    friend class HostPlayerItem;

    HostPlayerItem* m_Item = nullptr;
    float m_Rate = 0.0f;
    double m_BaseSeconds = 0.0;
    double m_BaseClock = 0.0;
    bool m_Ended = false;
    std::shared_ptr<const MovieSound> m_MovieSound;
    FMOD::System* m_SoundSystem = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    FMOD::Channel* m_Channel = nullptr;

public:
    // The sound kit's channel of the item's sound while it has one (tests).
    FMOD::Channel* SoundChannel() const { return m_Channel; }
};

// ---- Asset readers ----

enum HostAssetReaderStatus : int
{
    kHostAssetReaderStatusUnknown = 0,
    kHostAssetReaderStatusReading = 1,
    kHostAssetReaderStatusCompleted = 2,
    kHostAssetReaderStatusFailed = 3,
    kHostAssetReaderStatusCancelled = 4,
};

// One decoded frame with its presentation time.
struct HostTimedSampleBuffer
{
    HostSampleBuffer buffer;
    CMTime presentationTime;
};

class HostAssetReaderTrackOutput
{
public:
    HostAssetReaderTrackOutput(HostAssetTrack track, uint32_t pixelFormat) : m_Track(track), m_PixelFormat(pixelFormat) {}
    bool alwaysCopiesSampleData = true;
    const HostAssetTrack& Track() const { return m_Track; }
    uint32_t PixelFormat() const { return m_PixelFormat; }

private:
    HostAssetTrack m_Track;
    uint32_t m_PixelFormat;
};

class HostAssetReader
{
public:
    // Null with `error` set when the asset is not a readable file.
    static std::unique_ptr<HostAssetReader> Make(const std::shared_ptr<HostURLAsset>& asset, HostMediaError* error);
    ~HostAssetReader();

    // The frames read: presentation times from `start` for `duration`.
    void SetTimeRange(CMTime start, CMTime duration);
    // Video outputs in BGRA only, one output.
    bool CanAddOutput(const HostAssetReaderTrackOutput* output) const;
    void AddOutput(HostAssetReaderTrackOutput* output);
    bool StartReading();
    int Status() const { return m_Status; }
    const HostMediaError& Error() const { return m_Error; }
    void CancelReading();
    // The next frame in the time range; null at its end (the status becomes completed) or on a damaged
    // frame (failed).
    std::unique_ptr<HostTimedSampleBuffer> CopyNextSampleBuffer();

private:
    HostAssetReader() = default;

    std::shared_ptr<HostURLAsset> m_Asset;
    std::unique_ptr<MovieFile> m_File;
    HostAssetReaderTrackOutput* m_Output = nullptr;
    int m_Status = kHostAssetReaderStatusUnknown;
    HostMediaError m_Error;
    CMTime m_Start = kCMTimeZero;
    CMTime m_Duration = kCMTimeInvalid;
};

// 'BGRA'
constexpr uint32_t kHostPixelFormatBGRA = 0x42475241;

// ---- The audio session ----

extern const char* const kHostAudioSessionRouteChangeNotification;

class HostAudioSession
{
public:
    static HostAudioSession& Shared();
    bool SetActive(bool active);
    bool Active() const { return m_Active; }
    // The route changed (headphones in or out): posts the route-change notification with the session as
    // its object.
    void RouteChanged();

private:
    bool m_Active = false;
};

// ---- The player layer ----

// What a view backed by a player layer shows: the player's frames. Not owned.
struct HostPlayerLayer
{
    HostPlayer* player = nullptr;
};

// ---- The full-screen movie player ----

extern const char* const kHostMoviePlayerPlaybackDidFinishNotification;
extern const char* const kHostMoviePlayerDidExitFullscreenNotification;

// Plays a movie in its own view over the game. The movie ends after its duration on the media clock, by
// `Stop`, or when it cannot be played; each posts the playback-did-finish notification with the controller
// as its object (a failure once its asset has loaded).
class HostMoviePlayerController : public HostKeyValueObserver
{
public:
    // Null for an empty URL.
    static std::unique_ptr<HostMoviePlayerController> Make(const std::string& url);
    ~HostMoviePlayerController() override;

    HostView* View() { return &m_View; }
    HostView* BackgroundView() { return &m_BackgroundView; }
    int64_t controlStyle = 1;
    int64_t scalingMode = 1;
    void PrepareToPlay();
    void Play();
    void Pause();
    void Stop();
    bool Playing() const { return m_Player != nullptr && m_Player->Rate() != 0.0f; }
    bool Finished() const { return m_Finished; }
    HostPlayer* Player() const { return m_Player.get(); }
    // The movie's asset (its frames are drawn from it).
    const std::shared_ptr<HostURLAsset>& Asset() const { return m_Asset; }

private:
    HostMoviePlayerController() = default;
    void ObserveValueForKeyPath(const std::string& keyPath, const void* object, const HostKeyValueChange& change,
                                intptr_t context) override;
    void Finish();

    std::shared_ptr<HostURLAsset> m_Asset;
    std::unique_ptr<HostPlayerItem> m_Item;
    std::unique_ptr<HostPlayer> m_Player;
    HostView m_View;
    HostView m_BackgroundView;
    bool m_WantsPlay = false;
    bool m_Finished = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
