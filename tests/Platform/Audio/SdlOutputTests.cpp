// The sound kit on the SDL device, through SDL's dummy driver: the device's callback mixes on SDL's audio
// thread while the caller starts, changes, stops and releases channels and sounds on its own. The mixer clock and
// a playing channel move with no pumping by the caller; under the thread sanitizer the two threads' accesses are
// checked against each other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "Platform/Audio/fmod.h"
#include "tests/Platform/Audio/KitTestSupport.h"

namespace
{
// Sets an environment variable for the test's life and puts back what was there.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        m_Had = old != nullptr;
        if (m_Had)
            m_Old = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_Had)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    bool m_Had = false;
    std::string m_Old;
};

uint64_t Clock(FMOD::System* system)
{
    unsigned hi = 0, lo = 0;
    EXPECT_EQ(system->getDSPClock(&hi, &lo), FMOD_OK);
    return (uint64_t(hi) << 32) | lo;
}

// Waits, with a bound, until the condition holds.
template <class Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SdlOutput, MixesOnItsOwnThreadWhileTheCallerChangesChannels)
{
    ScopedVariable platform("VORNA_PLATFORM", "sdl");
    ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    const uint64_t start = Clock(system);
    ASSERT_TRUE(WaitFor([&] { return Clock(system) > start; })) << "the device's thread never mixed";

    std::vector<float> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i % 48) < 24 ? 0.25f : -0.25f;
    FMOD::Sound* looping = RawFloatSound(system, tone, 1, 48000, FMOD_LOOP_NORMAL);
    ASSERT_NE(looping, nullptr);
    FMOD::Channel* held = nullptr;
    ASSERT_EQ(system->playSound(-1, looping, false, &held), FMOD_OK);
    unsigned position = 0;
    ASSERT_TRUE(WaitFor([&] { return held->getPosition(&position, FMOD_TIMEUNIT_PCM) == FMOD_OK && position > 0; }))
        << "the playing channel never moved";

    // Channels started, changed and stopped, and sounds made and released, while the device mixes.
    for (int round = 0; round < 40; ++round)
    {
        FMOD::Sound* once = RawFloatSound(system, tone, 1, 44100 + round);
        ASSERT_NE(once, nullptr);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, once, true, &channel), FMOD_OK);
        EXPECT_EQ(channel->setVolume(0.5f), FMOD_OK);
        EXPECT_EQ(channel->setPaused(false), FMOD_OK);
        EXPECT_EQ(held->setVolume(round % 2 == 0 ? 0.25f : 1.0f), FMOD_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(channel->stop(), FMOD_OK);
        bool playing = true;
        EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
        EXPECT_EQ(once->release(), FMOD_OK);
    }
    const uint64_t before = Clock(system);
    EXPECT_TRUE(WaitFor([&] { return Clock(system) > before; })) << "the device stopped mixing";
    EXPECT_EQ(held->stop(), FMOD_OK);
    EXPECT_EQ(looping->release(), FMOD_OK);
    // Closing waits for the device's callback; nothing mixes after it.
    EXPECT_EQ(system->close(), FMOD_OK);
    EXPECT_EQ(system->release(), FMOD_OK);
}
// Another thread starting and closing the system again and again: whenever the caller finds it initialised, its
// output is the SDL device (the null output refuses no pumping then), never a half-made system on the null output.
TEST(SdlOutput, AnInitialisedSystemIsAlwaysOnItsDeviceWhileAnotherThreadStartsAndClosesIt)
{
    ScopedVariable platform("VORNA_PLATFORM", "sdl");
    ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    std::atomic<bool> done{false};
    std::atomic<int> onTheNullOutput{0}, seenStarted{0}, seenClosed{0}, otherResults{0};
    std::thread watcher([&] {
        std::vector<float> block(2 * 16);
        while (!done.load())
        {
            const FMOD_RESULT r = system->mixNullOutput(block.data(), 16);
            if (r == FMOD_OK)
                ++onTheNullOutput;
            else if (r == FMOD_ERR_UNSUPPORTED)
                ++seenStarted;
            else if (r == FMOD_ERR_UNINITIALIZED)
                ++seenClosed;
            else
                ++otherResults;
        }
    });
    for (int round = 0; round < 12; ++round)
    {
        EXPECT_EQ(system->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
        EXPECT_EQ(system->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
        EXPECT_EQ(system->setDSPBufferSize(512, 4), FMOD_ERR_INITIALIZED);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(system->close(), FMOD_OK);
    }
    done = true;
    watcher.join();
    EXPECT_EQ(onTheNullOutput.load(), 0) << "an initialised system was seen without its device";
    EXPECT_EQ(otherResults.load(), 0);
    EXPECT_GT(seenStarted.load() + seenClosed.load(), 0);

    // Opened again after the rounds, the device mixes on its own.
    ASSERT_EQ(system->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    const uint64_t start = Clock(system);
    EXPECT_TRUE(WaitFor([&] { return Clock(system) > start; })) << "the reopened device never mixed";
    EXPECT_EQ(system->close(), FMOD_OK);
    EXPECT_EQ(system->release(), FMOD_OK);
}

// No SDL audio driver to be had: the init still succeeds, on the null output, which the caller pumps.
TEST(SdlOutput, AnAudioDriverThatFailsLeavesTheSystemOnTheNullOutput)
{
    ScopedVariable platform("VORNA_PLATFORM", "sdl");
    ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    std::vector<float> block(2 * 300);
    ASSERT_EQ(system->mixNullOutput(block.data(), 300), FMOD_OK);
    EXPECT_EQ(Clock(system), 300u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Clock(system), 300u) << "nothing but the caller mixes";
    EXPECT_EQ(system->close(), FMOD_OK);
    EXPECT_EQ(system->mixNullOutput(block.data(), 300), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(system->release(), FMOD_OK);
}
// A driver that starts but whose device does not open (SDL's file output into a folder that does not exist): the
// system plays on the null output and keeps SDL's audio subsystem up until it closes (quitting it at once would
// wait out the device watch's sleep on the start-up's path), then lets it go, every time round.
TEST(SdlOutput, ADeviceThatDoesNotOpenKeepsTheSubsystemUntilTheSystemCloses)
{
    ScopedVariable platform("VORNA_PLATFORM", "sdl");
    ScopedVariable driver("SDL_AUDIODRIVER", "disk");
    ScopedVariable file("SDL_DISKAUDIOFILE", "/nonexistent-vorna-folder/out.raw");
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ(system->init(8, FMOD_INIT_NORMAL, nullptr), FMOD_OK) << round;
        std::vector<float> block(2 * 300);
        ASSERT_EQ(system->mixNullOutput(block.data(), 300), FMOD_OK) << "on the null output, round " << round;
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << round;
        EXPECT_EQ(system->close(), FMOD_OK);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the subsystem outlived the system, round " << round;
    }
    EXPECT_EQ(system->release(), FMOD_OK);
}
} // namespace

namespace
{
// Standard error's text written while the body runs.
template <class Body>
std::string StandardErrorOf(Body body)
{
    char path[] = "/tmp/vorna-stderr-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return "(no temporary file)";
    fflush(stderr);
    const int saved = dup(2);
    dup2(file, 2);
    body();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buffer[512];
    lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(file);
    unlink(path);
    return text;
}
}

// Without a sound card, SDL's ALSA driver fails to open the default device: the ALSA library's own error lines
// stay off standard error, and the kit says once that the sounds play silently, on the null output.
TEST(SdlOutput, NoSoundCardIsOneLineAndTheNullOutput)
{
    ScopedVariable platform("VORNA_PLATFORM", "sdl");
    ScopedVariable driver("SDL_AUDIODRIVER", "alsa");
    ScopedVariable card("ALSA_CARD", "vorna-no-such-card");
    for (int round = 0; round < 2; ++round)
    {
        FMOD::System* system = nullptr;
        ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
        FMOD_RESULT init = FMOD_ERR_INVALID_PARAM;
        const std::string text = StandardErrorOf([&] { init = system->init(8, FMOD_INIT_NORMAL, nullptr); });
        ASSERT_EQ(init, FMOD_OK);
        std::vector<float> block(2 * 16);
        const bool onTheNullOutput = system->mixNullOutput(block.data(), 16) == FMOD_OK;
        EXPECT_EQ(system->close(), FMOD_OK);
        EXPECT_EQ(system->release(), FMOD_OK);
        if (!onTheNullOutput)
            GTEST_SKIP() << "a sound device opened here";
        EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
        const size_t line = text.find("sound: no output device (");
        EXPECT_NE(line, std::string::npos) << text;
        EXPECT_EQ(text.find("sound: no output device (", line + 1), std::string::npos) << text;
        EXPECT_NE(text.find("); the sounds play silently\n"), std::string::npos) << text;
    }
}
