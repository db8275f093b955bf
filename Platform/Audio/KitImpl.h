// Private: the state behind the kit's objects.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"

namespace FMOD
{
constexpr int kOutputRate = 48000;
constexpr int kOutputChannels = 2;
constexpr unsigned kGenerations = 4096;  // handle generations per slot before a handle value repeats
constexpr unsigned kWaveHistory = 16384; // frames of output kept per channel for wave data and spectra

struct Sound::Data
{
    SystemImpl* sys = nullptr;
    std::vector<float> pcm; // interleaved
    int channels = 1;
    float frequency = 44100.0f;
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCMFLOAT;
    int bits = 32;
    FMOD_MODE mode = 0;
    void* user = nullptr;
    unsigned frames() const { return channels > 0 ? unsigned(pcm.size() / channels) : 0; }
};

struct DSP::Data
{
    SystemImpl* sys = nullptr;
    int type = FMOD_DSP_TYPE_UNKNOWN;
    bool bypass = false;
    bool active = true;
    float params[16] = {};
    void* user = nullptr;
    FMOD_DSP_READCALLBACK read = nullptr;
    ChannelGroup* owner = nullptr; // the group whose chain holds the unit
    // Filter state.
    double x1[8] = {}, x2[8] = {}, y1[8] = {}, y2[8] = {};
    std::vector<float> delay; // echo line, interleaved
    size_t delayPos = 0;
    int delayChannels = 0;
    unsigned delayFrames = 0;
};

struct ChannelGroup::Data
{
    SystemImpl* sys = nullptr;
    std::string name;
    float volume = 1.0f;
    ChannelGroup* parent = nullptr;
    std::vector<ChannelGroup*> children;
    std::vector<DSP*> dsps; // in processing order
    DSP* head = nullptr;
};

struct Slot
{
    bool used = false;
    uint32_t generation = 0;
    Sound* sound = nullptr;
    DSP* dsp = nullptr;
    ChannelGroup* group = nullptr;
    double position = 0.0; // in source frames
    float volume = 1.0f, frequency = 44100.0f, pan = 0.0f;
    bool paused = false, mute = false;
    int priority = 128;
    void* user = nullptr;
    FMOD_MODE mode = 0;
    uint64_t start = 0, end = UINT64_MAX;
    FMOD_VECTOR pos3d{}, vel3d{};
    float minDistance = 1.0f, maxDistance = 10000.0f, panLevel = 1.0f;
    std::vector<float> wave; // ring of kWaveHistory stereo frames
    size_t waveAt = 0;
};

struct SystemImpl
{
    std::recursive_mutex lock;
    System* owner = nullptr;
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_AUTODETECT;
    bool initialised = false;
    bool sdl = false;
    unsigned sdlDevice = 0;
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
    unsigned blockLength = 1024;
    int numBuffers = 4;
    uint64_t clock = 0;
    float doppler = 1.0f, distanceFactor = 1.0f, rolloffScale = 1.0f;
    FMOD_3D_ROLLOFFCALLBACK rolloff = nullptr;
    FMOD_SYSTEM_CALLBACK callback = nullptr;
    FMOD_VECTOR listenerPos{}, listenerVel{}, listenerForward{0, 0, 1}, listenerUp{0, 1, 0};
    ChannelGroup* master = nullptr;
    std::vector<ChannelGroup*> groups;
    std::vector<Slot> slots;
    std::unique_ptr<Channel[]> cells; // kGenerations x slots handle cells
    std::vector<float> scratch;

    Channel* handleOf(unsigned slot) const
    {
        return &cells[size_t(slots[slot].generation % kGenerations) * slots.size() + slot];
    }
    void endSlot(unsigned slot);
    void mix(float* out, unsigned frames);
    void mixGroup(ChannelGroup* group, float* out, unsigned frames);
    void renderSlot(unsigned slot, float* out, unsigned frames);
};

// The DSP work shared by the mixer and DSP::process.
void RunDSP(DSP::Data& dsp, DSP* unit, const float* in, float* out, unsigned frames, int channels);
// Decoding: fills the sound's data from a whole file in memory.
FMOD_RESULT DecodeSound(const unsigned char* bytes, size_t size, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* exinfo,
                        Sound::Data& out);
// In-place radix-2 FFT of n complex values (n a power of two).
void FFT(float* re, float* im, unsigned n);
} // namespace FMOD
