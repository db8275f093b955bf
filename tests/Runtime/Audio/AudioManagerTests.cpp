// The audio manager on the no-sound output: start-up, the channel-group tree and the listener volume, the
// audio module in the engine's slot, the result check's log text, pause time taken off the clock.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioServices.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Sets up the class registry once for the whole test program, not for each test. The fixtures can
// then create objects by class, and no test registers classes itself.
class AudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The registries must exist before a class can enter them. The calls below name base
        // classes ahead of what derives from them, for example Component, Behaviour,
        // AudioBehaviour, AudioFilter and then the single filters.
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_GlobalGameManager();
        RegisterClass_NamedObject();
        RegisterClass_AudioManager();
        RegisterClass_AudioClip();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Behaviour();
        RegisterClass_AudioBehaviour();
        RegisterClass_AudioFilter();
        RegisterClass_AudioChorusFilter();
        RegisterClass_AudioDistortionFilter();
        RegisterClass_AudioEchoFilter();
        RegisterClass_AudioHighPassFilter();
        RegisterClass_AudioLowPassFilter();
        RegisterClass_AudioReverbFilter();
        RegisterClass_PlayerSettings();
        RegisterClass_Transform();
        // Only queues callbacks for the test classes, so it has to come before InitializeClasses,
        // whose pass runs them.
        RegisterAudioTestClasses();
        InitializeClasses();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        GetGlobalManagerTable().InitClassIDs();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the classes go first, then the registries that hold them.
        CleanupClasses();
        CleanupObjectRegistries();
    }
};
// The comma expression registers the environment while statics are initialised, before the tests
// run; the bool only gives that call a place. GoogleTest takes ownership of the object, so nothing
// deletes it here.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new AudioEnvironment), true);

class AudioManagerTest : public NoSoundAudioTest
{
protected:
    // At half volume a group that follows the listener volume gives 0.5 for a constant 1, and one
    // that ignores it gives 1.0.
    void Configure(AudioManager& m) override { m.m_Volume = 0.5f; }
    // One frame of a constant-1 mono sound played in `group`.
    float MixOneIn(FMOD::ChannelGroup* group)
    {
        FMOD::Sound* sound = RawFloatSound(*manager, std::vector<float>(16, 1.0f));
        EXPECT_NE(sound, nullptr);
        // Started paused so that the channel is in its group before a frame is mixed; otherwise
        // the frame could pass through the wrong one.
        FMOD::Channel* channel = manager->PlaySound(sound, true);
        EXPECT_NE(channel, nullptr);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        float out[2] = {};
        EXPECT_EQ(manager->GetFMODSystem()->mixNullOutput(out, 1), FMOD_OK);
        // Keeps this call's signal out of the next mix. The volume test calls the helper four
        // times in a row and expects to hear one sound each time.
        sound->release();
        return out[0];
    }
};

TEST_F(AudioManagerTest, StartsOnTheNoSoundOutputWithItsGroupTree)
{
    EXPECT_EQ(GetAudioManager(), manager);
    FMOD_OUTPUTTYPE output{};
    manager->GetFMODSystem()->getOutput(&output);
    EXPECT_EQ(output, FMOD_OUTPUTTYPE_NOSOUND);
    struct Case
    {
        FMOD::ChannelGroup* group;
        FMOD::ChannelGroup* parent;
    };
    // Each UseVolume group hangs below the IgnoreVolume group of its own family, so its sounds
    // pass through both before they reach the master group.
    const Case cases[] = {
        {manager->GetChannelGroupFXIgnoreVolume(), manager->GetMasterGroup()},
        {manager->GetChannelGroupFXUseVolume(), manager->GetChannelGroupFXIgnoreVolume()},
        {manager->GetChannelGroupNoFXIgnoreVolume(), manager->GetMasterGroup()},
        {manager->GetChannelGroupNoFXUseVolume(), manager->GetChannelGroupNoFXIgnoreVolume()},
    };
    for (const Case& c : cases)
    {
        // Ends the test on a missing group, because the next lines call through the pointer.
        ASSERT_NE(c.group, nullptr);
        FMOD::ChannelGroup* parent = nullptr;
        c.group->getParentGroup(&parent);
        EXPECT_EQ(parent, c.parent);
    }
    EXPECT_FLOAT_EQ(manager->GetVolume(), 0.5f);
}

// The listener volume acts on the two "UseVol" groups only.
TEST_F(AudioManagerTest, ListenerVolumeScalesTheUseVolumeGroups)
{
    EXPECT_FLOAT_EQ(MixOneIn(manager->GetChannelGroupFXUseVolume()), 0.5f);
    EXPECT_FLOAT_EQ(MixOneIn(manager->GetChannelGroupNoFXUseVolume()), 0.5f);
    EXPECT_FLOAT_EQ(MixOneIn(manager->GetChannelGroupFXIgnoreVolume()), 1.0f);
    EXPECT_FLOAT_EQ(MixOneIn(manager->GetChannelGroupNoFXIgnoreVolume()), 1.0f);
}

TEST_F(AudioManagerTest, FailedKitCallIsLoggedWithTheKitsTextAndKept)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("FMOD failed to initialize ... Unknown error.");
    ExpectLoggedError("FMOD failed to setup channel groups ... An invalid object handle was used.");
    LogCapture log;
    // A success returns true and logs nothing, even though a message was passed in.
    EXPECT_TRUE(manager->CheckResult(FMOD_OK, "unused ... "));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(manager->CheckResult(FMOD_ERR_INVALID_HANDLE, "FMOD failed to setup channel groups ... "));
    // The kit has no text for code 200, so the log gets the fallback wording after the caller's
    // prefix.
    EXPECT_FALSE(manager->CheckResult(200, "FMOD failed to initialize ... "));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Text(),
              "FMOD failed to setup channel groups ... An invalid object handle was used.\n \n(Filename:  Line: 0)\n\n"
              "FMOD failed to initialize ... Unknown error.\n \n(Filename:  Line: 0)\n\n");
    // The manager keeps the latest failure: the invalid handle error that came before it has been
    // overwritten.
    EXPECT_EQ(manager->GetLastError(), "Unknown error.");
    EXPECT_EQ(manager->GetLastErrorCode(), 200);
}

TEST_F(AudioManagerTest, PausedTimeIsTakenOffTheClock)
{
    manager->GetFMODSystem()->mixNullOutput(nullptr, 100);
    EXPECT_EQ(manager->GetDSPClock(), 100u);
    GetAudioModule()->PauseAll(true);
    EXPECT_TRUE(manager->IsPaused());
    manager->GetFMODSystem()->mixNullOutput(nullptr, 40);
    GetAudioModule()->PauseAll(false);
    manager->GetFMODSystem()->mixNullOutput(nullptr, 10);
    // The mixer itself has advanced 100 + 40 + 10 = 150 ticks. The 40 that passed during the pause
    // are subtracted, which leaves 110.
    EXPECT_EQ(manager->GetDSPClock(), 110u);
}

TEST_F(AudioManagerTest, ModuleSitsInTheAudioSlotAndForwardsToTheManager)
{
    ASSERT_NE(GetAudioModule(), nullptr);
    // The update calls only have to run with a manager in place. The pause calls below have a
    // result that can be checked.
    AudioUpdate();
    AudioFixedUpdate();
    AudioPauseAll(true);
    EXPECT_TRUE(manager->IsPaused());
    AudioPauseAll(false);
    EXPECT_FALSE(manager->IsPaused());
    // Without a manager the calls do nothing.
    SetManagerInTable(kAudioManager, nullptr);
    // Only the table entry was cleared. The fixture still holds the manager object, so its pause
    // flag can be read to show that the call did not reach it.
    AudioPauseAll(true);
    EXPECT_FALSE(manager->IsPaused());
}

TEST_F(AudioManagerTest, ModuleAnswersFormatsAndSwitchesUnitBypass)
{
    AudioModule* module = GetAudioModule();
    EXPECT_TRUE(module->IsFormatSupported("mp3"));
    // The upper-case name shows that case does not matter.
    EXPECT_TRUE(module->IsFormatSupported("WAV"));
    // The extension lookup knows ogg as a type, yet the module answers no, just as the URL check
    // does for an .ogg address.
    EXPECT_FALSE(module->IsFormatSupported("ogg"));
    EXPECT_FALSE(module->IsFormatSupported("flac"));
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(manager->GetFMODSystem()->createDSPByType(FMOD_DSP_TYPE_ECHO, &dsp), FMOD_OK);
    EXPECT_EQ(module->SetCustomFilterBypass(dsp, true), FMOD_OK);
    bool bypass = false;
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    // This unit was created straight from the system and belongs to no filter component, so the
    // test releases it.
    dsp->release();
    // A null unit comes back as an error code and is not called through.
    EXPECT_EQ(module->SetCustomFilterBypass(nullptr, true), FMOD_ERR_INVALID_PARAM);
    // Reloading the settings applies a changed volume.
    manager->m_Volume = 0.25f;
    module->ReloadAudioSettings(0);
    EXPECT_FLOAT_EQ(manager->GetVolume(), 0.25f);
}

TEST_F(AudioManagerTest, MissingFileGivesNoSoundAndRecordsTheError)
{
    EXPECT_EQ(manager->CreateSound("/nonexistent/clip.ogg", FMOD_DEFAULT, nullptr, false), nullptr);
    EXPECT_EQ(manager->GetLastErrorCode(), FMOD_ERR_FILE_NOTFOUND);
    // A failed CreateSound can be passed straight on: playing null gives a null channel.
    EXPECT_EQ(manager->PlaySound(nullptr, false), nullptr);
}
// The driver data follows the player settings: recording wins over overriding other applications' music.
TEST_F(AudioManagerTest, DriverDataFollowsThePlayerSettings)
{
    EXPECT_EQ(manager->GetDriverData().audioSessionCategory, 1u); // no player settings
    EXPECT_EQ(manager->GetDriverData().mixWithOthers, 1);
    auto* settings = static_cast<PlayerSettings*>(
        CreateObjectOfClass(PlayerSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    SetManagerInTable(kPlayerSettings, settings);
    struct Case
    {
        bool overrideMusic, recording;
        uint32_t category;
        uint8_t mix;
    };
    // Category and mixing are decided separately. Recording gives 4 whatever the override says,
    // otherwise the override gives 2 and neither gives 1. Mixing is off exactly when the override
    // is set, so both together give 4 and 0.
    for (const Case& c :
         {Case{false, false, 1, 1}, Case{true, false, 2, 0}, Case{true, true, 4, 0}, Case{false, true, 4, 1}})
    {
        settings->overrideIPodMusic = c.overrideMusic;
        settings->prepareIOSForRecording = c.recording;
        // The driver data is worked out again on a reload, so each case changes the settings first
        // and reloads before it checks.
        manager->ReloadAudioSystem();
        EXPECT_EQ(manager->GetDriverData().audioSessionCategory, c.category);
        EXPECT_EQ(manager->GetDriverData().forceSpeakerOutput, 0);
        EXPECT_EQ(manager->GetDriverData().mixWithOthers, c.mix);
    }
    // The entry is cleared before the object is destroyed, so the manager table never points at a
    // dead settings object.
    SetManagerInTable(kPlayerSettings, nullptr);
    DestroyObjectImmediate(settings, true);
}
} // namespace
