// The video player, its view and the full-screen movie player.
#include "Classes/Vorna/VideoPlayer.h"

#include <cmath>
#include <cstdio>

#include "Classes/EngineInterfaces.h"
#include "Classes/UI/VornaViewController.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"

namespace
{

// Plays movies in two ways: VideoPlayer gives frames to a view or as textures, and
// MoviePlayerContext runs a full-screen movie while the engine is paused. A VideoPlayer loads its
// asset in the background, prepares an item on the main queue and may play once both the item and
// its status have reported in; curFrameTexture then pulls frames from a reader to keep up with the
// player's clock. A full-screen movie goes from its constructor through a delayed start to finish,
// which undoes the pause and the shared playing state. Observers hold bare pointers to these
// objects, so teardown removes them.
constexpr intptr_t kItemStatusContext = 1;
// The two context values tell ObserveValueForKeyPath which of its two registrations a change came
// from.
constexpr intptr_t kCurrentItemContext = 2;

// Shared by all players: a route change noticed by one is seen by the others.
bool gAudioRouteChanged = false;

} // namespace

bool VideoPlayerAudioRouteChanged() { return gAudioRouteChanged; }
void ResetVideoPlayerAudioRouteChangedForTesting() { gAudioRouteChanged = false; }

// ---- VideoPlayer ----

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
    *_alive = false;
    // The notification handlers capture this player, so they have to be gone before its memory is.
    unloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url) { return HostURLIsFileURL(url); }

float VideoPlayer::durationSeconds() const
{
    // A duration that is not valid has no seconds to convert, so it is reported as 0.
    if (!CMTimeIsValid(_duration))
        return 0.0f;
    return (float)CMTimeGetSeconds(_duration);
}

// True means only that loading has begun. Success arrives later through the delegate's
// onPlayerReady, and a later failure is only printed.
bool VideoPlayer::loadVideo(const std::string& url)
{
    std::shared_ptr<HostURLAsset> asset = HostURLAsset::Make(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    // The loading thread only hands the asset to the main queue.
    asset->LoadValuesAsynchronouslyForKeys(keys, [this, asset, keys, alive = std::weak_ptr<bool>(_alive)] {
        // The check for a living player is made on the main queue, right before its use, because
        // the player may go while this waits. The captured asset stays alive until then by its
        // shared pointer.
        HostRunLoop::Main().DispatchAsync([this, asset, keys, alive] {
            if (!alive.expired())
                prepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::prepareAsset(const std::shared_ptr<HostURLAsset>& asset, const std::vector<std::string>& keys)
{
    // All checks come before any member changes, so a movie that fails to load leaves the earlier
    // one in place.
    for (const std::string& key : keys)
    {
        HostMediaError error;
        if (asset->StatusOfValueForKey(key, &error) == kHostKeyValueStatusFailed)
        {
            reportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->Playable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    // Set before the status observer is added, since the observer asks for an initial report and
    // its ready branch reads the tracks from _asset.
    _asset = asset;
    // The old item goes only after the player holds the new one.
    std::unique_ptr<HostPlayerItem> oldItem;
    if (_playerItem != nullptr)
    {
        // Both registrations are tied to the old item and have to be taken off while it is still
        // at hand.
        _playerItem->RemoveObserver(this, "status");
        HostNotificationCenter::Default().RemoveObserver(this, kHostPlayerItemDidPlayToEndTimeNotification);
        oldItem = std::move(_playerItem);
    }
    _playerItem = std::make_unique<HostPlayerItem>(asset);
    _playerItem->AddObserver(this, "status", kHostKeyValueObservingInitial | kHostKeyValueObservingNew, kItemStatusContext);
    // The item is given as the sender, so the end of some other player's item does not reach this
    // delegate.
    HostNotificationCenter::Default().AddObserver(this, kHostPlayerItemDidPlayToEndTimeNotification,
                                                  [this](const HostNotification&) { playerItemDidReachEnd(); },
                                                  _playerItem.get());
    // The player is made once and reused by later loads, so the audio session and the route
    // observer are set up only the first time.
    if (_player == nullptr)
    {
        _player = std::make_unique<HostPlayer>(_playerItem.get());
        _player->AddObserver(this, "currentItem", kHostKeyValueObservingInitial | kHostKeyValueObservingNew,
                             kCurrentItemContext);
        _player->allowsExternalPlayback = false;
        HostAudioSession::Shared().SetActive(true);
        HostNotificationCenter::Default().AddObserver(this, kHostAudioSessionRouteChangeNotification,
                                                      [this](const HostNotification&) { audioRouteChanged(); });
        // Remembered so that cleanupPlayer removes the route observer only if it was added.
        _observingRoute = true;
    }
    // A player just made already holds the item and is only rewound; one kept from an earlier load
    // gets the new item in place of the old.
    if (_player->CurrentItem() != _playerItem.get())
        _player->ReplaceCurrentItemWithPlayerItem(_playerItem.get());
    else
        _player->SeekToTime(kCMTimeZero);
}

void VideoPlayer::ObserveValueForKeyPath(const std::string&, const void*, const HostKeyValueChange& change, intptr_t context)
{
    if (context == kCurrentItemContext)
    {
        // A change without a value means the player has no current item, which does not count as
        // ready.
        if (!change.newValue.has_value())
            return;
        _itemReady = true;
        checkReady();
    }
    else if (context == kItemStatusContext)
    {
        // A missing status is taken as unknown and does nothing. A present one has to hold an int,
        // or any_cast throws.
        const int status = change.newValue.has_value() ? std::any_cast<int>(change.newValue) : kHostPlayerItemStatusUnknown;
        if (status == kHostPlayerItemStatusFailed)
            reportError(_playerItem->Error(), "prepareAsset");
        else if (status == kHostPlayerItemStatusReadyToPlay)
        {
            const std::vector<HostAssetTrack> video = _asset->TracksWithMediaType(kHostMediaTypeVideoName);
            // A movie with sound only has no video track and leaves the size as it was.
            if (!video.empty())
                _videoSize = HostSize{video.front().naturalWidth, video.front().naturalHeight};
            // The duration is taken once the item is ready; prepareReader uses it as the end of
            // its reading range.
            _duration = _playerItem->Duration();
            _assetReady = true;
            checkReady();
        }
    }
}

void VideoPlayer::checkReady()
{
    // The two reports can come in either order, and whichever completes the pair goes on to tell
    // the delegate.
    if (!_itemReady || !_assetReady)
        return;
    _playerReady = true;
    if (_delegate != nullptr)
        _delegate->onPlayerReady();
}

bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    // A view shows the player's picture by itself. Without one, a reader is opened so that
    // curFrameTexture has frames to return, and playback starts whatever comes of that.
    if (view != nullptr)
        view->setPlayer(_player.get());
    else
        prepareReader();
    _curFrameTimestamp = _lastFrameTimestamp = kCMTimeZero;
    _player->Play();
    return true;
}

bool VideoPlayer::isPlaying() const { return _playerReady && _player->Rate() != 0.0f; }

void VideoPlayer::pause()
{
    if (isPlaying())
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && !isPlaying())
        _player->Play();
}

// With a timescale of 1 a time holds whole seconds only, so 2.5 cannot be kept and the seek lands
// on a full second.
void VideoPlayer::seekTo(float seconds) { seekToTimestamp(CMTimeMakeWithSeconds(seconds, 1)); }

void VideoPlayer::seekToTimestamp(CMTime time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    // Both marks move with the seek, so curFrameTexture judges the next frames against the new
    // position and not the old one.
    _curFrameTimestamp = _lastFrameTimestamp = time;
}

bool VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return false;
    // A reader goes through its range once and cannot be rewound, so each call drops the old one
    // and makes another.
    cleanupAssetReader();
    if (!HostURLIsFileURL(_asset->URL()))
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    HostMediaError error;
    _reader = HostAssetReader::Make(_asset, &error);
    if (_reader == nullptr)
    {
        // Without a reader there is nothing more to set up: the player plays with no texture.
        reportError(error, "prepareReader");
        return false;
    }
    _reader->SetTimeRange(kCMTimeZero, _duration);
    const std::vector<HostAssetTrack> video = _asset->TracksWithMediaType(kHostMediaTypeVideoName);
    if (!video.empty())
    {
        _videoOut = std::make_unique<HostAssetReaderTrackOutput>(video.front(), kHostPixelFormatBGRA);
        // Without copying, the output may hand out buffers it shares with others, so the frames
        // are to be read and not written to.
        _videoOut->alwaysCopiesSampleData = false;
    }
    if (_reader->CanAddOutput(_videoOut.get()))
    {
        _reader->AddOutput(_videoOut.get());
        if (_reader->StartReading())
        {
            // Textures of the previous reader are released before the sampling state is set up
            // again; the other order would wipe the new state.
            cleanupCVTextureCache();
            VideoSamplingInit(&_videoSampling);
        }
        else
            reportError(_reader->Error(), "prepareReader");
    }
    else
        reportErrorWithString("canAddOutput returned false", "prepareReader");
    return false;
}

uintptr_t VideoPlayer::curFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    // Kept as the answer for every case where no newer frame is due.
    const uintptr_t result = VideoSamplingLastTexture(&_videoSampling);
    const CMTime now = _player != nullptr ? _player->CurrentTime() : kCMTimeZero;
    // A player stopped by an audio route change (headphones out) is set going again.
    if (gAudioRouteChanged && _player != nullptr && _player->Rate() == 0.0f)
        _player->SetRate(1.0f);
    // A second call at the same player time, as when the game draws faster than the clock moves,
    // reads nothing and repeats the last texture.
    if (CMTimeCompare(now, _curTime) == 0 || _reader->Status() != kHostAssetReaderStatusReading)
        return result;
    _curTime = now;
    // Reads until a frame is stamped later than now, dropping those passed on the way. With frames
    // at 0, 0.04, 0.08 and 0.12 seconds and now at 0.10, it stops holding the one at 0.12.
    while (_reader->Status() == kHostAssetReaderStatusReading && CMTimeCompare(_curFrameTimestamp, _curTime) <= 0)
    {
        // The old sample is let go before the next is read, so that two frames are not held at
        // once.
        _cmSampleBuffer.reset();
        _cmSampleBuffer = _reader->CopyNextSampleBuffer();
        // The frames have run out. The cleanup releases the sampled textures, so 0 is returned and
        // not the earlier result.
        if (_cmSampleBuffer == nullptr)
        {
            cleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer->presentationTime;
    }
    // A frame no newer than the last one converted needs no new texture.
    if (CMTimeCompare(_lastFrameTimestamp, _curFrameTimestamp) >= 0)
        return result;
    _lastFrameTimestamp = _curFrameTimestamp;
    uint64_t width = 0, height = 0;
    const uintptr_t texture = VideoSamplingSampleBuffer(&_videoSampling, _cmSampleBuffer->buffer, &width, &height);
    // The size of the decoded frame replaces the one taken from the track.
    _videoSize = HostSize{(float)width, (float)height};
    return texture;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    // Each audio track gets its own entry with the same volume from time zero. A movie without
    // sound yields an empty mix and still returns true.
    std::vector<HostAudioMixInputParameters> mix;
    for (const HostAssetTrack& track : _playerItem->Asset()->TracksWithMediaType(kHostMediaTypeAudioName))
        mix.push_back(HostAudioMixInputParameters{track.trackID, volume, kCMTimeZero});
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (_delegate != nullptr)
        _delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::audioRouteChanged() { gAudioRouteChanged = true; }

void VideoPlayer::reportError(const HostMediaError& error, const char* category)
{
    ::printf("[%s]Error: %s\n", category, error.localizedDescription.c_str());
    ::printf("%s\n", error.localizedFailureReason.c_str());
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category) { ::printf("[%s]Error: %s\n", category, text); }

void VideoPlayer::cleanupCVTextureCache()
{
    _cmSampleBuffer.reset();
    VideoSamplingUninit(&_videoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    // The reader was given a bare pointer to the output, so it goes first.
    _reader.reset();
    _videoOut.reset();
}

void VideoPlayer::cleanupPlayer()
{
    if (_player != nullptr)
    {
        if (_observingRoute)
            HostNotificationCenter::Default().RemoveObserver(this, kHostAudioSessionRouteChangeNotification);
        _observingRoute = false;
        if (_player->CurrentItem() != nullptr)
            _player->CurrentItem()->RemoveObserver(this, "status");
        _player->RemoveObserver(this, "currentItem");
        _player->Pause();
        // The player refers to the item by a bare pointer, so it is destroyed before _playerItem.
        _player.reset();
    }
    if (_playerItem != nullptr)
    {
        _playerItem->RemoveObserver(this, "status");
        HostNotificationCenter::Default().RemoveObserver(this, kHostPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = HostSize{};
    _curTime = _duration = _lastFrameTimestamp = _curFrameTimestamp = kCMTimeZero;
    // With the flags down, _play and setAudioVolume refuse until another load has reported ready.
    _playerReady = _assetReady = _itemReady = false;
}

// ---- The full-screen movie ----

namespace
{

// Raised when a movie is asked for, before it has started, and lowered in finish.
bool gMovieIsPlaying = false;
MoviePlayerContext* gCurrentPlayingContext = nullptr;
// The contexts the shell started, kept until their movie ends.
std::unique_ptr<MoviePlayerContext> gOwnedContext;

} // namespace

MovieHolderView::MovieHolderView(HostView* view, bool cancel) : movieView(view), cancelOnTouch(cancel)
{
    HostView* root = ShellGetRootView();
    // Covers the whole root view; without a root view the rectangle is empty.
    frame = root != nullptr ? root->Bounds() : HostRect{};
    capturesTouches = true;
    movieView->frame = frame;
    AddSubview(movieView);
}

MovieHolderView::~MovieHolderView()
{
    // The movie's view belongs to its controller, so it is only detached here and not deleted.
    if (movieView != nullptr)
        movieView->RemoveFromSuperview();
    RemoveFromSuperview();
}

void MovieHolderView::TouchesEnded(const std::vector<HostTouch>&)
{
    // finish destroys this holder view, so nothing after the call may touch its members.
    if (cancelOnTouch && MoviePlayerContext::currentPlayingContext() != nullptr)
        MoviePlayerContext::currentPlayingContext()->finish();
}

bool MoviePlayerContext::isPlaying() { return gMovieIsPlaying; }

MoviePlayerContext* MoviePlayerContext::currentPlayingContext() { return gCurrentPlayingContext; }

MoviePlayerContext::MoviePlayerContext(const std::string& url, ColorRGBAf color, int64_t controlMode, int64_t scaling,
                                       bool cancel)
{
    gMovieIsPlaying = true;
    gCurrentPlayingContext = this;
    // The pause lasts until finish makes the same call with 0, so a start that fails has to go
    // through finish as well.
    PlayerSetPause(2);
    backgroundColor = color;
    movieControlMode = controlMode;
    scalingMode = scaling;
    cancelOnTouch = cancel;
    // The start waits for the run loop even with no delay. The constructor has then returned and
    // gOwnedContext is set, which finish compares with this context when the movie cannot be
    // opened.
    HostRunLoop::Main().PerformAfterDelay(
        [this, url, alive = std::weak_ptr<bool>(m_Alive)] {
            if (!alive.expired())
                actuallyStartTheMovie(url);
        },
        0.0);
}

MoviePlayerContext::~MoviePlayerContext()
{
    *m_Alive = false;
    // A holder view still present means that finish has not run since the movie started. After a
    // normal end it is null, and the teardown is not repeated.
    if (movieHolderView != nullptr)
        finish();
    if (gCurrentPlayingContext == this)
        gCurrentPlayingContext = nullptr;
}

void MoviePlayerContext::actuallyStartTheMovie(const std::string& url)
{
    moviePlayer = HostMoviePlayerController::Make(url);
    if (moviePlayer == nullptr)
    {
        finish();
        return;
    }
    HostView* background = moviePlayer->BackgroundView();
    background->backgroundColor[0] = backgroundColor.r;
    background->backgroundColor[1] = backgroundColor.g;
    background->backgroundColor[2] = backgroundColor.b;
    background->backgroundColor[3] = backgroundColor.a;
    moviePlayer->PrepareToPlay();
    moviePlayer->controlStyle = movieControlMode;
    moviePlayer->scalingMode = scalingMode;
    HostNotificationCenter& center = HostNotificationCenter::Default();
    // Either notification ends the movie, and finish removes both observers, so whichever comes
    // first does the work.
    for (const char* name : {kHostMoviePlayerPlaybackDidFinishNotification, kHostMoviePlayerDidExitFullscreenNotification})
        center.AddObserver(this, name, [this](const HostNotification&) { moviePlayBackDidFinish(); }, moviePlayer.get());
    center.AddObserver(this, kHostAudioSessionRouteChangeNotification, [this](const HostNotification&) { audioRouteChanged(); });
    movieHolderView = std::make_unique<MovieHolderView>(moviePlayer->View(), cancelOnTouch);
    if (HostView* root = ShellGetRootView())
        root->AddSubview(movieHolderView.get());
    // Playing begins only once the observers and the view are in place, so an early end is not
    // missed.
    moviePlayer->Play();
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    // finish puts off deleting a context the shell owns, so this method can still go on after it.
    finish();
    if (HostApplication* application = HostApplication::Shared())
        application->statusBarHidden = ShellStatusBarHidden();
}

void MoviePlayerContext::audioRouteChanged()
{
    // A change of audio route can stop the movie, so it is told to play again.
    if (moviePlayer != nullptr)
        moviePlayer->Play();
}

void MoviePlayerContext::finish()
{
    if (gCurrentPlayingContext == this)
        gCurrentPlayingContext = nullptr;
    if (moviePlayer != nullptr)
    {
        moviePlayer->Pause();
        moviePlayer->Stop();
        HostNotificationCenter::Default().RemoveObserver(this);
    }
    if (movieHolderView != nullptr)
    {
        movieHolderView->RemoveFromSuperview();
        movieHolderView.reset();
    }
    // The overlay recognises its movie by the controller's bare address. Its frames are dropped
    // here so that a later controller at the same address does not carry on with the old reader.
    VornaReleaseFullScreenMovieFrames();
    PlayerSetPause(0);
    gMovieIsPlaying = false;
    // A context the shell owns goes once its movie is over (not while its own call is still on the stack).
    if (gOwnedContext.get() == this)
        HostRunLoop::Main().DispatchAsync([context = gOwnedContext.release()] { delete context; });
}

void VornaPlayFullScreenMovie(const std::string& url, ColorRGBAf backgroundColor, int64_t movieControlMode,
                              int64_t scalingMode, bool cancelOnTouch)
{
    // The old movie ends before the new context is built. The other way round, its finish would
    // lift the pause and clear the playing flag that the new constructor had just set.
    if (MoviePlayerContext* current = MoviePlayerContext::currentPlayingContext())
        current->finish();
    gOwnedContext = std::make_unique<MoviePlayerContext>(url, backgroundColor, movieControlMode, scalingMode, cancelOnTouch);
}

void VornaStopFullScreenMovie()
{
    // The constructor already sets the current context, so a movie that is waiting for its delayed
    // start is found here too.
    if (MoviePlayerContext* current = MoviePlayerContext::currentPlayingContext())
        current->stop();
}
