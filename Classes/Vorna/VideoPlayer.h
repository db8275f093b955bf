// Video in the shell: `VideoPlayer` plays a movie with the host's media player into a view or, through an
// asset reader and the video sampling, into textures frame by frame on the player's clock;
// `MoviePlayerContext` shows a movie full screen over the game and pauses the engine while it runs.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Vorna/CameraCapture.h"
#include "Platform/Media/Media.h"
// The engine's colour of four floats: a second struct of that name here had its inline members merged with it.
#include "Runtime/Math/Color.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

// A view backed by a player layer.
class VideoPlayerView : public HostView
{
public:
    ~VideoPlayerView() override { setPlayer(nullptr); }
    HostPlayer* player() const { return m_Layer.player; }
    void setPlayer(HostPlayer* player) { m_Layer.player = player; }

private:
    HostPlayerLayer m_Layer;
};

// Whether any video player heard the audio route change (never cleared while the process runs).
bool VideoPlayerAudioRouteChanged();
// Tests only: the flag cleared, as in a new process.
void ResetVideoPlayerAudioRouteChangedForTesting();

class VideoPlayer : public HostKeyValueObserver
{
public:
    VideoPlayer();
    ~VideoPlayer() override;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);

    bool loadVideo(const std::string& url);
    bool readyToPlay() const { return _playerReady; }
    HostSize videoSize() const { return _videoSize; }
    CMTime duration() const { return _duration; }
    float durationSeconds() const;

    bool playToView(VideoPlayerView* view) { return _play(view); }
    bool playToTexture() { return _play(nullptr); }
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind() { seekToTimestamp(kCMTimeZero); }
    void seekTo(float seconds);
    void seekToTimestamp(CMTime time);
    uintptr_t curFrameTexture();
    bool setAudioVolume(float volume);
    void unloadPlayer();

    VideoPlayerDelegate* delegate() const { return _delegate; }
    void setDelegate(VideoPlayerDelegate* delegate) { _delegate = delegate; }

    // Internals, open to the shell's tests.
    void prepareAsset(const std::shared_ptr<HostURLAsset>& asset, const std::vector<std::string>& keys);
    bool prepareReader();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void reportError(const HostMediaError& error, const char* category);
    void reportErrorWithString(const char* text, const char* category);
    void playerItemDidReachEnd();
    void audioRouteChanged();
    void ObserveValueForKeyPath(const std::string& keyPath, const void* object, const HostKeyValueChange& change,
                                intptr_t context) override;

    HostPlayer* player() const { return _player.get(); }
    HostAssetReader* reader() const { return _reader.get(); }

private:
    bool _play(VideoPlayerView* view);
    void checkReady();

    VideoPlayerDelegate* _delegate = nullptr;
    std::shared_ptr<HostURLAsset> _asset;
    std::unique_ptr<HostPlayerItem> _playerItem;
    std::unique_ptr<HostPlayer> _player;
    std::unique_ptr<HostAssetReader> _reader;
    std::unique_ptr<HostAssetReaderTrackOutput> _videoOut;
    std::unique_ptr<HostTimedSampleBuffer> _cmSampleBuffer;
    CMVideoSampling _videoSampling;
    CMTime _duration = kCMTimeZero;
    CMTime _curTime = kCMTimeZero;
    CMTime _curFrameTimestamp = kCMTimeZero;
    CMTime _lastFrameTimestamp = kCMTimeZero;
    HostSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;
    bool _observingRoute = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A full-screen movie's holder over the root view. An ended touch ends the movie when `cancelOnTouch` is
// set; no touch reaches the views below.
class MovieHolderView : public HostView
{
public:
    MovieHolderView(HostView* movieView, bool cancelOnTouch);
    ~MovieHolderView() override;
    void TouchesEnded(const std::vector<HostTouch>& touches) override;

    HostView* movieView = nullptr;
    bool cancelOnTouch = false;
};

class MoviePlayerContext
{
public:
    MoviePlayerContext(const std::string& url, ColorRGBAf backgroundColor, int64_t movieControlMode, int64_t scalingMode,
                       bool cancelOnTouch);
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    void actuallyStartTheMovie(const std::string& url);
    void moviePlayBackDidFinish();
    void audioRouteChanged();
    void moviePreloadDidFinish() {}
    void stop() { finish(); }
    void finish();

    std::unique_ptr<HostMoviePlayerController> moviePlayer;
    std::unique_ptr<MovieHolderView> movieHolderView;
    int64_t movieControlMode = 0;
    ColorRGBAf backgroundColor;
    int64_t scalingMode = 0;
    bool cancelOnTouch = false;

private:
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Plays a movie full screen: a new context, owned by the shell until the movie ends (a context still
// showing is finished first).
void VornaPlayFullScreenMovie(const std::string& url, ColorRGBAf backgroundColor, int64_t movieControlMode,
                              int64_t scalingMode, bool cancelOnTouch);
// `stop` on the current playing context, if there is one.
void VornaStopFullScreenMovie();

// While the current context's movie shows (the engine paused under it): its frame for the movie player's time
// drawn over the main display's shown buffer, cleared to the background colour first and placed by the
// scaling mode (0 the movie's own size, 1 fitted whole, 2 filling the screen cut to the movie's aspect, 3
// stretched), then presented. False with nothing drawn when no movie shows or there is no OpenGL ES surface.
bool VornaDrawFullScreenMovie();
// The frames' reader and texture released (the context ends, or the display's context goes).
void VornaReleaseFullScreenMovieFrames();
