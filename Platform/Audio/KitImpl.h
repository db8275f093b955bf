// Private: the state behind the kit's objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"

namespace FMOD
{
constexpr int kOutputRate = 48000;
constexpr int kOutputChannels = 2;
constexpr unsigned kGenerations = 4096;  // handle generations per slot before a handle value repeats
constexpr unsigned kWaveHistory = 16384; // frames of output kept per channel for wave data and spectra

// Kit memory types, as the memory callbacks receive them.
enum KitMemoryType : unsigned
{
    kMemoryNormal = 0,
    kMemoryStreamFile = 1,
    kMemoryStreamDecode = 2,
    kMemorySample = 4,
    kMemoryDSPBuffer = 8,
};
// Allocates through the callbacks given to Memory_Initialize (the C++ heap without them). Each block
// remembers the free callback it was made with, so a block outlives a later change of callbacks.
void* KitAllocate(size_t size, unsigned type);
void KitFree(void* block, unsigned type);

// One more holder of the system's state; dropping the last frees it, so a holder is never dropped with the
// state's lock held.
void HoldSystem(SystemImpl* sys);
void DropSystem(SystemImpl* sys);

template <class T>
struct KitAllocator
{
    using value_type = T;
    unsigned type = kMemoryNormal;
    KitAllocator() = default;
    explicit KitAllocator(unsigned memoryType) : type(memoryType) {}
    template <class U>
    KitAllocator(const KitAllocator<U>& other) : type(other.type)
    {
    }
    T* allocate(size_t n)
    {
        void* block = KitAllocate(n * sizeof(T), type);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { KitFree(block, type); }
    template <class U>
    bool operator==(const KitAllocator<U>& other) const
    {
        return type == other.type;
    }
};
using KitFloats = std::vector<float, KitAllocator<float>>;

struct Sound::Data
{
    SystemImpl* sys = nullptr;
    KitFloats pcm{KitAllocator<float>(kMemorySample)}; // interleaved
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
    bool holdsSystem = false; // made by the caller (not a group's head)
    int type = FMOD_DSP_TYPE_UNKNOWN;
    bool bypass = false;
    bool active = true;
    float params[16] = {};
    void* user = nullptr;
    FMOD_DSP_READCALLBACK read = nullptr;
    ChannelGroup* owner = nullptr; // the group whose chain holds the unit
    // Filter state.
    double x1[8] = {}, x2[8] = {}, y1[8] = {}, y2[8] = {};
    KitFloats delay{KitAllocator<float>(kMemoryDSPBuffer)}; // echo and chorus line, interleaved
    size_t delayPos = 0;
    int delayChannels = 0;
    unsigned delayFrames = 0;
    uint64_t framesRun = 0;                     // chorus modulation phase
    std::unique_ptr<struct ReverbState> reverb; // SFX reverb state, made on first use
    Data();
    ~Data();
};

constexpr unsigned kCombFrames[4] = {1687, 1601, 2053, 2251};
constexpr unsigned kAllpassFrames[2] = {556, 441};
constexpr unsigned kPreDelayFrames = unsigned(0.4 * kOutputRate) + 2; // reflections (0.3 s) + reverb (0.1 s)
constexpr int kMaxReverbChannels = 8;

// The SFX reverb's lines: the wet input's history, four combs and two all-passes, interleaved by channel.
struct ReverbState
{
    int channels = 0;
    KitFloats pre{KitAllocator<float>(kMemoryDSPBuffer)}; // wet input history, kPreDelayFrames x channels
    size_t prePos = 0;
    KitFloats combs[4] = {
        KitFloats(KitAllocator<float>(kMemoryDSPBuffer)), KitFloats(KitAllocator<float>(kMemoryDSPBuffer)),
        KitFloats(KitAllocator<float>(kMemoryDSPBuffer)), KitFloats(KitAllocator<float>(kMemoryDSPBuffer))};
    size_t combPos[4] = {};
    KitFloats allpasses[2] = {KitFloats(KitAllocator<float>(kMemoryDSPBuffer)),
                              KitFloats(KitAllocator<float>(kMemoryDSPBuffer))};
    size_t allpassPos[2] = {};
    double damp[4][kMaxReverbChannels] = {};
    double hf[kMaxReverbChannels] = {}, lf[kMaxReverbChannels] = {};
};

// The SFX reverb's parameters, in the unit's parameter order (levels in millibels, times in seconds).
struct ReverbParams
{
    float dryLevel, room, roomHF, decayTime, decayHFRatio, reflections, reflectionsDelay, reverb, reverbDelay,
        diffusion, density, hfReference, roomLF, lfReference;
};
// Runs the SFX reverb on a block; `state` holds its lines and is made or resized as needed.
void RunReverb(std::unique_ptr<ReverbState>& state, const ReverbParams& p, const float* in, float* out, unsigned frames,
               int channels);
// The kit's reverb record as SFX reverb parameters; the dry level is given.
ReverbParams ReverbParamsOf(const FMOD_REVERB_PROPERTIES& properties, float dryLevel);

struct ChannelGroup::Data
{
    SystemImpl* sys = nullptr;
    bool holdsSystem = false; // made by the caller (not the master group)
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
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    FMOD_VECTOR coneOrientation{0, 0, 1};
    float spread = 0.0f, dopplerLevel = 1.0f;
    float reverbSend = 1.0f; // gain of the channel's send to the 3D reverbs (its Room level)
    std::vector<float> wave; // ring of kWaveHistory stereo frames
    size_t waveAt = 0;
};

struct SystemImpl
{
    // The System and every sound, group, unit and reverb made for the caller hold the state; the last one to
    // go frees it, so objects released after their system still find its lock and lists.
    std::atomic<unsigned> holders{1};
    std::recursive_mutex lock;
    // Held by init and close for their whole run, taken before `lock` and never by the mixer: the SDL device
    // opens, starts and closes under it and outside `lock`, since SDL's audio thread holds the device's own lock
    // when its callback takes `lock`.
    std::mutex deviceLock;
    System* owner = nullptr;
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_AUTODETECT;
    bool initialised = false;
    bool opening = false; // an init is opening the output: the settings it read are refused as after it
    bool sdl = false;
    unsigned sdlDevice = 0;
    // SDL's audio subsystem is up although no device opened: quitting it waits out its device-watch thread's
    // sleep (100 ms), so a failed open keeps it until close() rather than on the start-up's path.
    bool sdlSubsystemHeld = false;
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
    int outputChannels = kOutputChannels; // of the output, by speaker mode; the mix itself is stereo
    std::vector<Reverb*> reverbs;
    std::vector<float> reverbBus; // the channels' sends of the current block, stereo
    std::unique_ptr<struct ReverbState> reverbState;

    Channel* handleOf(unsigned slot) const
    {
        return &cells[size_t(slots[slot].generation % kGenerations) * slots.size() + slot];
    }
    void endSlot(unsigned slot);
    // Mixes `frames` frames into `out` with outputChannels channels per frame.
    void mix(float* out, unsigned frames);
    void mixStereo(float* out, unsigned frames);
    // The listener's weight of the nearest 3D reverb, and that reverb (null when none reaches it).
    Reverb* reverbAtListener(float& weight) const;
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
