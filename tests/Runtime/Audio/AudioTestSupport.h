// What the audio tests share: the fixture of an audio manager on the no-sound output in its manager slot,
// with the objects a test makes destroyed after it (and with a time manager beside it); raw float sounds; hand-written WAV bytes; and the test
// listener, source and reverb zone classes (AudioRegistryTests.cpp) that the environment registers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/WavBytes.h"

void RegisterAudioTestClasses();
// The calls made on the test members, in order ("<name>.<call>").
std::vector<std::string>& AudioTestCalls();

class NoSoundAudioTest : public testing::Test
{
protected:
    // Settings applied before the manager's load completion.
    virtual void Configure(AudioManager&) {}
    void SetUp() override
    {
        manager = static_cast<AudioManager*>(
            CreateObjectOfClass(AudioManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        manager->Reset();
        manager->m_DisableAudio = true;
        Configure(*manager);
        SetManagerInTable(kAudioManager, manager);
        manager->AwakeAfterLoad(0);
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
    }
    void TearDown() override
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        objects.clear();
        SetManagerInTable(kAudioManager, nullptr);
        DestroyObjectImmediate(manager, true);
    }
    // A reset object of the class, destroyed after the test.
    template <class T>
    T* Make()
    {
        auto* object =
            static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        objects.push_back(object);
        return object;
    }
    AudioManager* manager = nullptr;
    std::vector<Object*> objects;
};

// The no-sound fixture with a reset time manager in its slot, for the components that read the step.
class NoSoundAudioTimedTest : public NoSoundAudioTest
{
protected:
    void SetUp() override
    {
        NoSoundAudioTest::SetUp();
        if (HasFatalFailure())
            return;
        time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        time->Reset();
        time->AwakeAfterLoad(0);
        SetManagerInTable(kTimeManager, time);
    }
    void TearDown() override
    {
        NoSoundAudioTest::TearDown();
        SetManagerInTable(kTimeManager, nullptr);
        if (time != nullptr)
            DestroyObjectImmediate(time, true);
    }
    TimeManager* time = nullptr;
};

// A 48 kHz float sound made through the manager (mono unless told), or null.
inline FMOD::Sound* RawFloatSound(AudioManager& manager, const std::vector<float>& pcm, unsigned extraMode = 0,
                                  int channels = 1)
{
    FMOD_CREATESOUNDEXINFO ex{};
    ex.cbsize = sizeof(ex);
    ex.length = unsigned(pcm.size() * sizeof(float));
    ex.numchannels = channels;
    ex.defaultfrequency = 48000;
    ex.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    return manager.CreateSound(reinterpret_cast<const char*>(pcm.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | extraMode,
                               &ex, false);
}
