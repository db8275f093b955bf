// What the sound kit's tests share: a raw float sound made on a system.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Platform/Audio/fmod.h"

// A raw float sound of the samples (interleaved `channels`), or null after a failed expectation.
inline FMOD::Sound* RawFloatSound(FMOD::System* system, const std::vector<float>& pcm, int channels = 1,
                                  int rate = 48000, FMOD_MODE extra = 0)
{
    FMOD_CREATESOUNDEXINFO ex{};
    ex.cbsize = sizeof(ex);
    ex.length = unsigned(pcm.size() * sizeof(float));
    ex.numchannels = channels;
    ex.defaultfrequency = rate;
    ex.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(pcm.data()),
                                  FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_SOFTWARE | extra, &ex, &sound),
              FMOD_OK);
    return sound;
}
