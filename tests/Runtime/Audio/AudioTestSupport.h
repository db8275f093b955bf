// What the audio tests share: the fixture of an audio manager on the no-sound output in its manager slot,
// with the objects a test makes destroyed after it; raw float sounds; hand-written WAV bytes; and the test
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

// A mono 16-bit PCM WAV file of the samples.
inline std::vector<uint8_t> MonoWav16(uint32_t rate, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(36 + bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(bytes);
    for (int16_t s : samples)
        put16(uint16_t(s));
    return b;
}
