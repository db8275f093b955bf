// Video playback over movies written by the media kit's encoder: the file round trip and damaged files,
// the player's loading and readiness, frames into textures on a test clock (read back from the GPU), the
// end of a movie, audio route changes, the full-screen movie with the engine paused around it, and movies with
// sound: the Vorbis stream's round trip and its samples played through the sound kit (read back from its null
// output) as the player plays, pauses, seeks, changes volume and ends.
#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <fstream>
#include <thread>

#include "Classes/UI/VornaView.h"
#include "Classes/UI/VornaViewController.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/Vorna/VideoPlayer.h"
#include "Platform/Audio/fmod.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Media/MovieSound.h"
#include "ShellTestSupport.h"

namespace video_player_tests
{
namespace
{

struct Rgb
{
    int r, g, b;
};

// Frames of one colour each, BGRA.
std::vector<std::vector<uint8_t>> SolidFrames(int width, int height, const std::vector<Rgb>& colours)
{
    std::vector<std::vector<uint8_t>> frames;
    for (const Rgb& c : colours)
    {
        std::vector<uint8_t> frame((size_t)width * height * 4);
        for (size_t i = 0; i < frame.size(); i += 4)
        {
            frame[i] = (uint8_t)c.b;
            frame[i + 1] = (uint8_t)c.g;
            frame[i + 2] = (uint8_t)c.r;
            frame[i + 3] = 255;
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

const std::vector<Rgb> kColours = {{220, 30, 40}, {100, 100, 100}, {20, 60, 200}, {240, 240, 40}};

// Keeps the player's messages off the test output over a scope, and prints them when the test failed
// there (an assertion that returns early included), so a failure shows what the player said.
class QuietStdout
{
public:
    QuietStdout() : m_FailedBefore(::testing::Test::HasFailure()) { testing::internal::CaptureStdout(); }
    ~QuietStdout()
    {
        const std::string printed = testing::internal::GetCapturedStdout();
        if (::testing::Test::HasFailure() && !m_FailedBefore)
            std::fprintf(stderr, "The player printed while the test failed:\n%s", printed.c_str());
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    bool m_FailedBefore;
};

class Delegate : public VideoPlayerDelegate
{
public:
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

class VideoPlayerTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        HostRunLoop::Main().Clear();
        HostSetMediaClockForTesting([this] { return m_Clock; });
        ResetVideoPlayerAudioRouteChangedForTesting(); // an earlier test's route change
    }
    void TearDown() override
    {
        HostRunLoop::Main().Drain();
        HostSetMediaClockForTesting(nullptr);
        HostRunLoop::Main().Clear();
        ShellTest::TearDown();
    }
    // A movie of the colours at 10 frames a second.
    std::string Movie(const std::string& name, int width = 32, int height = 16, const std::vector<Rgb>& colours = kColours)
    {
        const std::string path = m_Home + "/" + name;
        std::string error;
        EXPECT_TRUE(WriteMovieFile(path, width, height, 10, 1, SolidFrames(width, height, colours), &error)) << error;
        return path;
    }
    // Turns the run loop until the condition holds or ten seconds have passed (the asset loads on a thread).
    template <typename Condition>
    static bool TurnUntil(Condition condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < until)
        {
            HostRunLoop::Main().RunOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    // Launched and active, so the main display's context serves the texture caches.
    void StartWithContext()
    {
        StartApplication();
        {
            QuietStdout quiet;
            Run("launch active");
        }
        ASSERT_NE(VornaMainDisplayContext(), nullptr) << "no OpenGL ES context here";
    }
    // The texture's pixel at (x, y), read back through a framebuffer.
    static Rgb TexturePixel(uintptr_t texture, int x, int y)
    {
        ContextScope scope(VornaMainDisplayContext());
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, (GLuint)texture, 0);
        uint8_t pixel[4] = {0, 0, 0, 0};
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return Rgb{pixel[0], pixel[1], pixel[2]};
    }
    static void ExpectNear(Rgb actual, Rgb expected, const std::string& what)
    {
        EXPECT_NEAR(actual.r, expected.r, 4) << what;
        EXPECT_NEAR(actual.g, expected.g, 4) << what;
        EXPECT_NEAR(actual.b, expected.b, 4) << what;
    }
    // A loaded, ready player over the file.
    void Load(VideoPlayer& player, const std::string& path)
    {
        player.setDelegate(&m_Delegate);
        ASSERT_TRUE(player.loadVideo("file://" + path));
        ASSERT_TRUE(TurnUntil([&] { return player.readyToPlay(); }));
    }

    double m_Clock = 100.0;
    Delegate m_Delegate;
};

} // namespace

TEST_F(VideoPlayerTest, MoviesRoundTripThroughTheEncoderAndDecoder)
{
    const std::string path = Movie("round.ogv", 30, 18);
    std::string error;
    std::unique_ptr<MovieFile> movie = MovieFile::Open(path, &error);
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_EQ(movie->Width(), 30) << "the picture, not the coded frame of whole blocks";
    EXPECT_EQ(movie->Height(), 18);
    EXPECT_EQ(movie->FrameCount(), 4);
    EXPECT_DOUBLE_EQ(movie->DurationSeconds(), 0.4);
    EXPECT_TRUE(movie->AudioStreams().empty());
    MovieFrame frame;
    for (size_t i = 0; i < kColours.size(); ++i)
    {
        ASSERT_TRUE(movie->ReadFrame(&frame)) << movie->Error();
        EXPECT_EQ(frame.index, (int64_t)i);
        ASSERT_EQ(frame.bgra.size(), 30u * 18 * 4);
        for (size_t at : {(size_t)0, (size_t)(17 * 30 + 29) * 4})
            ExpectNear(Rgb{frame.bgra[at + 2], frame.bgra[at + 1], frame.bgra[at]}, kColours[i], "frame " + std::to_string(i));
    }
    EXPECT_FALSE(movie->ReadFrame(&frame));
    EXPECT_EQ(movie->Error(), "") << "the end of the stream is no error";
}

TEST_F(VideoPlayerTest, DamagedMovieFilesGiveErrorsNotCrashes)
{
    const std::string path = Movie("whole.ogv");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 400u);
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(m_Home + "/" + name, std::ios::binary) << content;
        return m_Home + "/" + name;
    };
    std::string error;
    EXPECT_EQ(MovieFile::Open(m_Home + "/missing.ogv", &error), nullptr);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_EQ(MovieFile::Open(write("text.ogv", "not a movie at all"), &error), nullptr);
    EXPECT_EQ(error, "The file holds no Theora video stream.");
    EXPECT_EQ(MovieFile::Open(write("head.ogv", bytes.substr(0, 60)), &error), nullptr) << "cut inside the headers";

    // Cut after the headers and with bytes overwritten in the frames: whatever is read is whole frames.
    std::string scribbled = bytes;
    for (size_t i = bytes.size() / 2; i < bytes.size(); i += 7)
        scribbled[i] = (char)(scribbled[i] ^ 0x5a);
    for (const std::string& content : {bytes.substr(0, bytes.size() - 50), scribbled})
    {
        std::unique_ptr<MovieFile> movie = MovieFile::Open(write("damaged.ogv", content), &error);
        if (movie == nullptr)
            continue;
        MovieFrame frame;
        int frames = 0;
        while (movie->ReadFrame(&frame) && frames < 100)
        {
            EXPECT_EQ(frame.bgra.size(), 32u * 16 * 4);
            ++frames;
        }
        EXPECT_LE(frames, 4);
    }
}

TEST_F(VideoPlayerTest, MediaTimesCompareAcrossTimeScalesAndRoundToTheirScale)
{
    EXPECT_EQ(CMTimeCompare(CMTimeMake(1, 10), CMTimeMake(60, 600)), 0);
    EXPECT_EQ(CMTimeCompare(CMTimeMake(1, 10), CMTimeMake(61, 600)), -1);
    EXPECT_EQ(CMTimeCompare(CMTimeMake(INT64_MAX / 2, 1000000000), CMTimeMake(INT64_MAX / 3, 1)), -1) << "no overflow";
    EXPECT_EQ(CMTimeCompare(kCMTimeInvalid, kCMTimeZero), -1);
    EXPECT_EQ(CMTimeMakeWithSeconds(2.7, 1).value, 3);
    EXPECT_EQ(CMTimeMakeWithSeconds(2.4, 1).value, 2);
    EXPECT_FALSE(CMTimeIsValid(CMTimeMakeWithSeconds(NAN, 600)));
    EXPECT_EQ(HostURLFilePath("file:///tmp/a%20b.ogv"), "/tmp/a b.ogv");
    EXPECT_EQ(HostURLFilePath("file://localhost/tmp/x"), "/tmp/x");
    EXPECT_EQ(HostURLFilePath("http://example.com/x.ogv"), "");
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("file:///tmp/x.ogv"));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("https://example.com/x.ogv"));
}

TEST_F(VideoPlayerTest, ALoadedMovieIsReadyWithItsSizeAndDurationAndSeeksToWholeSeconds)
{
    VideoPlayer player;
    EXPECT_FALSE(player.loadVideo(""));
    EXPECT_FALSE(player.playToTexture()) << "not ready";
    Load(player, Movie("movie.ogv"));
    EXPECT_EQ(m_Delegate.ready, 1);
    EXPECT_FLOAT_EQ(player.videoSize().width, 32);
    EXPECT_FLOAT_EQ(player.videoSize().height, 16);
    EXPECT_FLOAT_EQ(player.durationSeconds(), 0.4f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.player()->allowsExternalPlayback);

    player.seekTo(2.7f);
    EXPECT_EQ(CMTimeCompare(player.player()->CurrentTime(), CMTimeMake(4, 10)), 0) << "a seek past the end holds at the end";
    // A movie long enough to hold three seconds.
    VideoPlayer longer;
    std::vector<Rgb> many(45, Rgb{50, 50, 50});
    Load(longer, Movie("long.ogv", 16, 16, many));
    longer.seekTo(2.7f);
    EXPECT_EQ(CMTimeCompare(longer.player()->CurrentTime(), CMTimeMake(3, 1)), 0) << "time scale 1: whole seconds";
    longer.rewind();
    EXPECT_EQ(CMTimeCompare(longer.player()->CurrentTime(), kCMTimeZero), 0);

    EXPECT_TRUE(player.setAudioVolume(0.5f));
    EXPECT_TRUE(player.player()->CurrentItem()->AudioMix().empty()) << "no audio tracks to mix";
    player.unloadPlayer();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_FLOAT_EQ(player.durationSeconds(), 0.0f);
    EXPECT_FALSE(player.setAudioVolume(0.5f));
}

TEST_F(VideoPlayerTest, LoadFailuresArePrintedWithTheirCategoryAndThePlayerStaysUnready)
{
    struct Case
    {
        std::string url;
        std::string printed;
    };
    std::ofstream(m_Home + "/notes.txt") << "hello";
    const std::vector<Case> cases = {
        {"file://" + m_Home + "/none.ogv", "[prepareAsset]Error: The requested URL was not found on this server.\nNo movie file at " + m_Home + "/none.ogv.\n"},
        {"file://" + m_Home + "/notes.txt", "[prepareAsset]Error: Item cannot be played\n"},
        {"http://example.invalid/movie.ogv", "[prepareAsset]Error: The operation could not be completed.\nMedia from the network cannot be fetched on this host.\n"},
    };
    for (const Case& c : cases)
    {
        VideoPlayer player;
        player.setDelegate(&m_Delegate);
        testing::internal::CaptureStdout();
        const bool loading = player.loadVideo(c.url);
        // Until the report reaches the captured output (the asset loads on its own thread).
        if (loading)
            TurnUntil([] {
                fflush(stdout);
                struct stat info;
                return fstat(1, &info) == 0 && info.st_size > 0;
            });
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loading) << c.url << " printed:\n" << printed;
        EXPECT_EQ(printed, c.printed) << c.url;
        EXPECT_FALSE(player.readyToPlay()) << c.url;
    }
    EXPECT_EQ(m_Delegate.ready, 0);
}

TEST_F(VideoPlayerTest, TextureFramesFollowThePlayersClock)
{
    StartWithContext();
    VideoPlayer player;
    Load(player, Movie("frames.ogv"));
    ASSERT_TRUE(player.playToTexture());
    ASSERT_NE(player.reader(), nullptr);
    EXPECT_TRUE(player.isPlaying());

    EXPECT_EQ(player.curFrameTexture(), 0u) << "the clock has not moved from the start yet";
    // Just after 0 s: frames are read up to the first one later than the clock, and that one is shown.
    m_Clock += 0.01;
    const uintptr_t first = player.curFrameTexture();
    ASSERT_NE(first, 0u);
    ExpectNear(TexturePixel(first, 3, 2), kColours[1], "the frame at 0.1 s");
    // The clock has moved but not past that frame: the same texture, nothing more decoded.
    m_Clock += 0.04;
    EXPECT_EQ(player.curFrameTexture(), first);
    // 0.15 s: the frame at 0.2 s, none skipped.
    m_Clock += 0.1;
    const uintptr_t second = player.curFrameTexture();
    ASSERT_NE(second, 0u);
    ExpectNear(TexturePixel(second, 31, 15), kColours[2], "the frame at 0.2 s");
    EXPECT_EQ(player.curFrameTexture(), second) << "the clock did not move";
    m_Clock += 0.1;
    const uintptr_t third = player.curFrameTexture();
    ASSERT_NE(third, 0u);
    ExpectNear(TexturePixel(third, 0, 0), kColours[3], "the frame at 0.3 s");
    EXPECT_FLOAT_EQ(player.videoSize().width, 32);
    // 0.35 s: no frame later than the clock is left: the sampling goes and so does the texture.
    m_Clock += 0.1;
    EXPECT_EQ(player.curFrameTexture(), 0u);

    // Past the end the player stops and tells its delegate.
    EXPECT_EQ(m_Delegate.finished, 0);
    m_Clock += 1.0;
    HostPlayer::CheckForEnds();
    EXPECT_EQ(m_Delegate.finished, 1);
    EXPECT_FALSE(player.isPlaying()) << "the player stops at the end";
    HostPlayer::CheckForEnds();
    EXPECT_EQ(m_Delegate.finished, 1) << "told once";
}

TEST_F(VideoPlayerTest, AnAudioRouteChangeSetsAStoppedTexturePlayerGoingAtItsNextFrame)
{
    VideoPlayer player;
    Load(player, Movie("route.ogv"));
    QuietStdout quiet;
    ASSERT_TRUE(player.playToTexture());
    player.pause();
    EXPECT_FALSE(player.isPlaying());
    player.curFrameTexture();
    EXPECT_FALSE(player.isPlaying()) << "no route change yet";
    HostAudioSession::Shared().RouteChanged();
    EXPECT_TRUE(VideoPlayerAudioRouteChanged());
    EXPECT_FALSE(player.isPlaying()) << "only the next frame read restarts it";
    player.curFrameTexture();
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(VideoPlayerTest, LoadingASecondMovieReplacesTheCurrentItem)
{
    VideoPlayer player;
    Load(player, Movie("first.ogv"));
    HostPlayer* host = player.player();
    HostPlayerItem* firstItem = host->CurrentItem();
    ASSERT_TRUE(player.loadVideo("file://" + Movie("second.ogv", 48, 32, {{0, 0, 0}, {9, 9, 9}})));
    ASSERT_TRUE(TurnUntil([&] { return host->CurrentItem() != firstItem && player.videoSize().width == 48; }));
    EXPECT_EQ(player.player(), host) << "the same player";
    EXPECT_FLOAT_EQ(player.videoSize().height, 32);
    EXPECT_FLOAT_EQ(player.durationSeconds(), 0.2f);
}

TEST_F(VideoPlayerTest, AViewPlayerHoldsThePlayer)
{
    VideoPlayer player;
    Load(player, Movie("view.ogv"));
    VideoPlayerView view;
    ASSERT_TRUE(player.playToView(&view));
    EXPECT_EQ(view.player(), player.player());
    EXPECT_EQ(player.reader(), nullptr) << "no frames are read for a view";
    EXPECT_EQ(player.curFrameTexture(), 0u);
}

TEST_F(VideoPlayerTest, AFullScreenMoviePausesTheEngineAndALiftedFingerEndsIt)
{
    StartWithContext();
    const std::string path = Movie("full.ogv");
    Trace().clear();
    MoviePlayerContext context("file://" + path, ColorRGBAf{0, 0, 0, 1}, 0, 1, true);
    EXPECT_TRUE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(MoviePlayerContext::currentPlayingContext(), &context);
    EXPECT_EQ(Count("PlayerSetPause(2)"), 1);
    EXPECT_EQ(context.movieHolderView, nullptr) << "started on the next turn";
    HostRunLoop::Main().RunOnce();
    ASSERT_NE(context.movieHolderView, nullptr);
    HostView* root = ShellGetRootView();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(context.movieHolderView->Superview(), root);
    EXPECT_FLOAT_EQ(context.movieHolderView->frame.size.width, root->Bounds().size.width);
    EXPECT_FLOAT_EQ(context.moviePlayer->BackgroundView()->backgroundColor[3], 1.0f);
    ASSERT_TRUE(TurnUntil([&] { return context.moviePlayer->Playing(); }));

    Run("touch:began:1:5:5");
    EXPECT_TRUE(MoviePlayerContext::isPlaying()) << "a touch going down does nothing";
    Run("touch:ended:1:5:5");
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(MoviePlayerContext::currentPlayingContext(), nullptr);
    EXPECT_EQ(context.movieHolderView, nullptr);
    EXPECT_TRUE(root->Subviews().empty() || root->Subviews().back()->capturesTouches == false);
    EXPECT_EQ(Count("PlayerSetPause(0)"), 1);
}

TEST_F(VideoPlayerTest, AFullScreenMovieEndsByItselfOrWhenTheApplicationResigns)
{
    StartWithContext();
    const std::string path = Movie("ends.ogv");
    {
        MoviePlayerContext context("file://" + path, ColorRGBAf{}, 0, 1, false);
        ASSERT_TRUE(TurnUntil([&] { return context.moviePlayer != nullptr && context.moviePlayer->Playing(); }));
        Run("touch:began:1:5:5");
        Run("touch:ended:1:5:5");
        EXPECT_TRUE(MoviePlayerContext::isPlaying()) << "touches do not end it without cancel-on-touch";
        m_App->statusBarHidden = false;
        m_Clock += 1.0;
        HostPlayer::CheckForEnds();
        ASSERT_TRUE(TurnUntil([] { return !MoviePlayerContext::isPlaying(); }));
        EXPECT_EQ(m_App->statusBarHidden, ShellStatusBarHidden()) << "the status bar as the Info file has it";
    }
    Trace().clear();
    VornaPlayFullScreenMovie("file://" + path, ColorRGBAf{}, 0, 1, false);
    ASSERT_TRUE(TurnUntil([] { return MoviePlayerContext::currentPlayingContext() != nullptr &&
                                      MoviePlayerContext::currentPlayingContext()->movieHolderView != nullptr; }));
    {
        QuietStdout quiet;
        Run("resign");
    }
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(Count("PlayerSetPause(0)"), 1);

    // A URL no controller can be made for ends at once and resumes the engine.
    MoviePlayerContext none("", ColorRGBAf{}, 0, 1, false);
    HostRunLoop::Main().RunOnce();
    EXPECT_FALSE(MoviePlayerContext::isPlaying());
    EXPECT_EQ(Count("PlayerSetPause(0)"), 2);
}

// The movie over the paused game: each draw presents the main display's buffer with the frame due at the movie
// player's time, placed by the scaling mode on the background colour (a 16 x 16 movie fitted into the 64 x 32
// pixel screen: 32 x 32 in the middle, blue at the sides; stretched: the whole screen).
TEST_F(VideoPlayerTest, AFullScreenMovieIsDrawnOverTheGameAtItsPlayersTime)
{
    StartWithContext();
    const std::string path = Movie("over.ogv", 16, 16);
    auto pixel = [](int x, int y)
    {
        const HostFrame& frame = HostLastPresentedFrame();
        EXPECT_EQ(frame.width, 64);
        EXPECT_EQ(frame.height, 32);
        if (frame.pixels.size() < size_t(frame.width) * frame.height * 4 || x >= frame.width || y >= frame.height)
            return Rgb{-1, -1, -1};
        const uint8_t* p = &frame.pixels[(size_t(y) * frame.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_FALSE(VornaDrawFullScreenMovie()) << "no movie shows";
    {
        MoviePlayerContext context("file://" + path, ColorRGBAf{0, 0, 1, 1}, 0, 1, false);
        ASSERT_TRUE(TurnUntil([&] { return context.moviePlayer != nullptr && context.moviePlayer->Playing(); }));
        const long presented = HostPresentedFrameCount();
        ASSERT_TRUE(VornaDrawFullScreenMovie());
        EXPECT_EQ(HostPresentedFrameCount(), presented + 1);
        for (int y : {0, 16, 31})
        {
            ExpectNear(pixel(32, y), kColours[0], "the first frame in the middle");
            ExpectNear(pixel(17, y), kColours[0], "the fitted movie's left column");
            ExpectNear(pixel(3, y), Rgb{0, 0, 255}, "the background at the left");
            ExpectNear(pixel(60, y), Rgb{0, 0, 255}, "the background at the right");
        }
        m_Clock += 0.25;
        ASSERT_TRUE(VornaDrawFullScreenMovie());
        ExpectNear(pixel(32, 16), kColours[2], "the frame due at 0.25 s");
        context.scalingMode = 3;
        ASSERT_TRUE(VornaDrawFullScreenMovie());
        ExpectNear(pixel(2, 16), kColours[2], "stretched over the screen");
        context.finish();
    }
    EXPECT_FALSE(VornaDrawFullScreenMovie()) << "the movie ended";
}

namespace
{
// A tone of `hz` at half level, mono, 48000 frames a second (the sound kit's own rate: no resampling).
MovieSound Tone(double hz, double seconds)
{
    MovieSound sound;
    sound.channels = 1;
    sound.rate = 48000;
    const size_t frames = (size_t)std::lround(seconds * 48000);
    for (size_t i = 0; i < frames; ++i)
        sound.samples.push_back(float(0.5 * std::sin(2.0 * M_PI * hz * double(i) / 48000.0)));
    return sound;
}

double Rms(const float* samples, size_t count, size_t stride = 1)
{
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i * stride]) * samples[i * stride];
    return count > 0 ? std::sqrt(sum / double(count)) : 0.0;
}

FMOD::System* gMovieSoundSystem = nullptr;
FMOD::System* MovieSoundSystem() { return gMovieSoundSystem; }

class MovieSoundTest : public VideoPlayerTest
{
protected:
    void SetUp() override
    {
        VideoPlayerTest::SetUp();
        ASSERT_EQ(FMOD::System_Create(&gMovieSoundSystem), FMOD_OK);
        ASSERT_EQ(gMovieSoundSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(gMovieSoundSystem->init(8, 0, nullptr), FMOD_OK);
        HostMediaSetSoundSystemProvider(&MovieSoundSystem);
    }
    void TearDown() override
    {
        VideoPlayerTest::TearDown();
        HostMediaSetSoundSystemProvider(nullptr);
        if (gMovieSoundSystem != nullptr)
            gMovieSoundSystem->release();
        gMovieSoundSystem = nullptr;
    }
    // The four colours at 10 frames a second with 0.4 s of a 441 Hz tone.
    std::string SoundMovie(const std::string& name)
    {
        const std::string path = m_Home + "/" + name;
        std::string error;
        EXPECT_TRUE(WriteMovieFileWithSound(path, 32, 16, 10, 1, SolidFrames(32, 16, kColours), Tone(441.0, 0.4), &error))
            << error;
        return path;
    }
    // `frames` stereo frames of the kit's null output.
    static std::vector<float> Mix(unsigned frames)
    {
        std::vector<float> out(frames * 2, 1.0f);
        EXPECT_EQ(gMovieSoundSystem->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    // The mix's left and right channels against the decoded sound from frame `from` on.
    static void ExpectSoundFrom(const std::vector<float>& mix, const MovieSound& decoded, size_t from, const std::string& what)
    {
        ASSERT_LE(from + mix.size() / 2, decoded.samples.size()) << what;
        double worst = 0.0;
        for (size_t i = 0; i < mix.size() / 2; ++i)
            for (int side = 0; side < 2; ++side)
                worst = std::max(worst, std::fabs(double(mix[2 * i + side]) - decoded.samples[from + i]));
        EXPECT_LT(worst, 1e-4) << what;
        EXPECT_GT(Rms(mix.data(), mix.size() / 2, 2), 0.3) << what << ": the tone, not silence";
    }
};
} // namespace

// The tone comes back from the Vorbis stream at its rate and length, its level and pitch kept (lossy: the
// level within a tenth, the zero crossings within a few), beside the video's frames.
TEST_F(MovieSoundTest, AMoviesSoundRoundTripsThroughTheEncoderAndDecoder)
{
    const std::string path = SoundMovie("tone.ogv");
    std::string error;
    std::unique_ptr<MovieFile> movie = MovieFile::Open(path, &error);
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_EQ(movie->AudioStreams().size(), 1u);
    EXPECT_EQ(movie->FrameCount(), 4);
    MovieFrame frame;
    for (size_t i = 0; i < kColours.size(); ++i)
        ASSERT_TRUE(movie->ReadFrame(&frame)) << movie->Error();

    MovieSound sound;
    ASSERT_TRUE(ReadMovieSound(path, &sound, &error)) << error;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.rate, 48000);
    EXPECT_EQ(sound.FrameCount(), 19200u) << "0.4 s at 48000 Hz, the last block's padding cut";
    // 0.2 s from 0.1 s: 441 Hz crosses zero 176 times; half level is 0.354 RMS.
    const float* middle = sound.samples.data() + 4800;
    EXPECT_NEAR(Rms(middle, 9600), 0.5 / std::sqrt(2.0), 0.035);
    int crossings = 0;
    for (size_t i = 1; i < 9600; ++i)
        crossings += (middle[i - 1] < 0.0f) != (middle[i] < 0.0f) ? 1 : 0;
    EXPECT_NEAR(crossings, 176, 4);

    EXPECT_FALSE(ReadMovieSound(Movie("silent.ogv"), &sound, &error));
    EXPECT_EQ(error, "The file holds no Vorbis sound stream.");
    EXPECT_FALSE(ReadMovieSound(m_Home + "/missing.ogv", &sound, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    // Cut and scribbled: an error or fewer samples, never more than the cap, never a crash.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string scribbled = bytes;
    for (size_t i = bytes.size() / 3; i < bytes.size(); i += 5)
        scribbled[i] = (char)(scribbled[i] ^ 0x33);
    for (const std::string& content : {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 200), scribbled})
    {
        std::ofstream(m_Home + "/cut.ogv", std::ios::binary) << content;
        MovieSound damaged;
        if (ReadMovieSound(m_Home + "/cut.ogv", &damaged, &error))
        {
            EXPECT_LE(damaged.samples.size(), kMovieSoundMaxSamples);
            for (float sample : damaged.samples)
                ASSERT_TRUE(sample >= -1.0f && sample <= 1.0f);
        }
    }
}

// The movie's samples reach the kit's output as the player plays them: from the start, nothing while paused,
// from the time sought to, at the volume the item's mix sets, and nothing after the movie ended or unloaded.
TEST_F(MovieSoundTest, AMovieWithSoundPlaysItsAudioThroughTheSoundKit)
{
    const std::string path = SoundMovie("played.ogv");
    MovieSound decoded;
    std::string error;
    ASSERT_TRUE(ReadMovieSound(path, &decoded, &error)) << error;
    VideoPlayer player;
    Load(player, path);
    EXPECT_EQ(Rms(Mix(480).data(), 960), 0.0) << "silent before it plays";
    VideoPlayerView view;
    ASSERT_TRUE(player.playToView(&view));
    ExpectSoundFrom(Mix(2400), decoded, 0, "from the start");

    player.pause();
    EXPECT_EQ(Rms(Mix(480).data(), 960), 0.0) << "paused";
    player.seekToTimestamp(CMTimeMake(1, 5));
    player.resume();
    ExpectSoundFrom(Mix(1200), decoded, 9600, "from 0.2 s");

    ASSERT_TRUE(player.setAudioVolume(0.5f));
    const std::vector<float> half = Mix(1200);
    std::vector<float> expected(half.size());
    for (size_t i = 0; i < half.size(); ++i)
        expected[i] = 2.0f * half[i];
    ExpectSoundFrom(expected, decoded, 9600 + 1200, "at half volume, going on");

    m_Clock += 1.0;
    HostPlayer::CheckForEnds();
    EXPECT_EQ(m_Delegate.finished, 1);
    EXPECT_EQ(Rms(Mix(480).data(), 960), 0.0) << "ended";
    player.rewind();
    player.resume();
    std::vector<float> again = Mix(480);
    for (float& sample : again)
        sample *= 2.0f;
    ExpectSoundFrom(again, decoded, 0, "played again from the start, the item's volume kept");
    player.unloadPlayer();
    EXPECT_EQ(Rms(Mix(480).data(), 960), 0.0) << "unloaded";

    // Without a sound system the same movie plays silent.
    HostMediaSetSoundSystemProvider(nullptr);
    VideoPlayer silent;
    Load(silent, path);
    VideoPlayerView silentView;
    ASSERT_TRUE(silent.playToView(&silentView));
    EXPECT_EQ(silent.player()->SoundChannel(), nullptr);
}

} // namespace video_player_tests
