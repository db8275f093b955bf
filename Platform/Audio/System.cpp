// The system, its channels, groups, sounds and reverbs, and the mixer.
//
// Rules kept:
// - Output is 48000 Hz float with the speaker mode's channel count; the mix itself is stereo (mono outputs carry the
//   pair's mean, wider ones the pair on their front speakers). Type 2 is the null output, mixed only by
//   `mixNullOutput` (tests are deterministic); type 0 opens the default SDL2 device when the host runs its SDL back
//   end, else falls back to null; other types are refused (`FMOD_ERR_UNSUPPORTED`).
// - Mixing walks the group tree per block (at most the DSP buffer length, 1024 frames): a group sums its children
//   and channels, runs its units, then scales by its volume; the 64-bit mixer clock advances per block, and
//   `setDelay` types 1 and 2 start and end a channel on an exact frame.
// - A `Channel*` is one cell of a (4096 generations x n) array: a slot's generation moves on when its channel ends,
//   so an old handle answers `FMOD_ERR_INVALID_HANDLE`; `playSound(-1, ...)` takes a free slot, else the lowest
//   priority.
// - Resampling is linear at frequency x doppler / 48000; pan is a balance law (left = min(1, 1 - pan), right =
//   min(1, 1 + pan)). 3D: inverse roll-off min / (min + scale (d - min)) (log too), linear from min to max, or the
//   callback; the pan is the direction along the listener's right, narrowed by spread and blended by pan level;
//   cones linear between half the inside and outside angles; doppler (c - vl) / (c - vs), c = 340 x distance factor,
//   vs kept below 0.99 c.
// - 3D reverbs: each channel sends, after the groups' volumes, at its Room level to a bus; the listener hears the
//   reverb that reaches it most (weight 1 within its minimum distance, 0 at its maximum) through an SFX reverb.
// - Memory: sample data (4), stream buffers (2) and DSP lines (8) go through the `Memory_Initialize` callbacks, each
//   block freed by the callback it was made with; the reallocation callback is not called.
// - Lifetime: the system's state is held by the `System` and every object made for the caller, the last to go frees
//   it; an object released after its system answers as on a closed system.
#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Platform/Audio/KitImpl.h"

namespace FMOD
{
namespace
{
std::mutex gSystemsLock;
std::vector<SystemImpl*> gSystems;

// Finds the live slot behind a channel handle; locks its system. Null when the handle is stale.
struct ChannelRef
{
    SystemImpl* sys = nullptr;
    Slot* slot = nullptr;
    unsigned index = 0;
    std::unique_lock<std::recursive_mutex> guard;
};
bool Resolve(const Channel* handle, ChannelRef& ref)
{
    // The systems' list lock is never held while a system's lock is taken: the mixer holds its system's lock
    // when it calls the roll-off callback, which may resolve a channel.
    SystemImpl* found = nullptr;
    size_t cell = 0;
    {
        std::lock_guard<std::mutex> l(gSystemsLock);
        for (SystemImpl* sys : gSystems)
        {
            if (!sys->cells || sys->slots.empty())
                continue;
            const Channel* first = sys->cells.get();
            const size_t count = size_t(kGenerations) * sys->slots.size();
            if (handle < first || handle >= first + count)
                continue;
            found = sys;
            cell = size_t(handle - first);
            break;
        }
    }
    if (found == nullptr)
        return false;
    ref.guard = std::unique_lock<std::recursive_mutex>(found->lock);
    // The cell array may have been remade meanwhile (a close and a new init): check again under the lock.
    const Channel* first = found->cells ? found->cells.get() : nullptr;
    if (first == nullptr || found->slots.empty() || handle < first ||
        handle >= first + size_t(kGenerations) * found->slots.size())
        return false;
    cell = size_t(handle - first);
    const unsigned index = unsigned(cell % found->slots.size());
    const unsigned generation = unsigned(cell / found->slots.size());
    Slot& slot = found->slots[index];
    if (!slot.used || slot.generation % kGenerations != generation)
        return false;
    ref.sys = found;
    ref.slot = &slot;
    ref.index = index;
    return true;
}

float Length(const FMOD_VECTOR& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A mode change replaces each group of exclusive bits the new mode names and keeps the rest.
FMOD_MODE MergeMode(FMOD_MODE current, FMOD_MODE change)
{
    static const FMOD_MODE kGroups[] = {FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI, FMOD_2D | FMOD_3D,
                                        FMOD_3D_HEADRELATIVE | FMOD_3D_WORLDRELATIVE,
                                        FMOD_3D_LOGROLLOFF | FMOD_3D_LINEARROLLOFF | FMOD_3D_CUSTOMROLLOFF};
    for (FMOD_MODE group : kGroups)
        if (change & group)
            current = (current & ~group) | (change & group);
    return current;
}

void SDLMix(void* user, Uint8* stream, int len)
{
    auto* sys = static_cast<SystemImpl*>(user);
    std::lock_guard<std::recursive_mutex> l(sys->lock);
    sys->mix(reinterpret_cast<float*>(stream), unsigned(len / (sizeof(float) * size_t(sys->outputChannels))));
}
} // namespace

} // namespace FMOD

const char* FMOD_ErrorString(FMOD_RESULT result)
{
    switch (result)
    {
    case FMOD_OK:
        return "No errors.";
    case FMOD_ERR_FILE_BAD:
        return "Error loading file.";
    case FMOD_ERR_FILE_COULDNOTSEEK:
        return "Couldn't perform seek operation.  This is a limitation of the medium (ie netstreams) or the file "
               "format.";
    case FMOD_ERR_FILE_EOF:
        return "End of file unexpectedly reached while trying to read essential data (truncated data?).";
    case FMOD_ERR_FILE_NOTFOUND:
        return "File not found.";
    case FMOD_ERR_FORMAT:
        return "Unsupported file or audio format.";
    case FMOD_ERR_INITIALIZED:
        return "Cannot call this command after System::init.";
    case FMOD_ERR_INVALID_HANDLE:
        return "An invalid object handle was used.";
    case FMOD_ERR_INVALID_PARAM:
        return "An invalid parameter was passed to this function.";
    case FMOD_ERR_MEMORY:
        return "Not enough memory or resources.";
    case FMOD_ERR_NOTREADY:
        return "Operation could not be performed because specified sound/DSP connection is not ready.";
    case FMOD_ERR_UNINITIALIZED:
        return "This command failed because System::init or System::setDriver was not called.";
    case FMOD_ERR_UNSUPPORTED:
        return "A command issued was not supported by this object.  Possibly a plugin without certain callbacks "
               "specified.";
    default:
        break;
    }
    if (result < 0 || result > 95)
        return "Unknown error.";
    return "An error occurred in the audio engine.";
}

namespace FMOD
{
namespace
{
struct MemoryCallbacks
{
    FMOD_MEMORY_ALLOCCALLBACK alloc = nullptr;
    FMOD_MEMORY_FREECALLBACK free = nullptr;
    unsigned types = 0xFFFFFFFFu;
};
std::mutex gMemoryLock;
MemoryCallbacks gMemory;

// Each block starts with a 16-byte header naming the free callback it was made with (null: the C++ heap).
constexpr size_t kBlockHeader = 16;
struct BlockHeader
{
    FMOD_MEMORY_FREECALLBACK free;
};
static_assert(sizeof(BlockHeader) <= kBlockHeader, "block header");
} // namespace

void* KitAllocate(size_t size, unsigned type)
{
    MemoryCallbacks callbacks;
    {
        std::lock_guard<std::mutex> l(gMemoryLock);
        callbacks = gMemory;
    }
    if (size > 0xFFFFFFFFu - kBlockHeader)
        return nullptr;
    const bool routed = callbacks.alloc != nullptr && (callbacks.types & type) == type;
    void* raw = routed ? callbacks.alloc(unsigned(size + kBlockHeader), type, "") : std::malloc(size + kBlockHeader);
    if (raw == nullptr)
        return nullptr;
    static_cast<BlockHeader*>(raw)->free = routed ? callbacks.free : nullptr;
    return static_cast<unsigned char*>(raw) + kBlockHeader;
}

void KitFree(void* block, unsigned type)
{
    if (block == nullptr)
        return;
    void* raw = static_cast<unsigned char*>(block) - kBlockHeader;
    if (FMOD_MEMORY_FREECALLBACK release = static_cast<BlockHeader*>(raw)->free)
        release(raw, type, "");
    else
        std::free(raw);
}

// The kit's sample data and DSP buffers go through the callbacks; the rest of its bookkeeping stays on the
// C++ heap. The reallocation callback is not needed: buffers grow by allocate, copy and free.
FMOD_RESULT Memory_Initialize(void* pool, int poolLength, FMOD_MEMORY_ALLOCCALLBACK alloc, FMOD_MEMORY_REALLOCCALLBACK,
                              FMOD_MEMORY_FREECALLBACK free, unsigned int types)
{
    if (pool != nullptr || poolLength != 0)
        return FMOD_ERR_UNSUPPORTED;
    if ((alloc == nullptr) != (free == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> l(gMemoryLock);
    gMemory = MemoryCallbacks{alloc, free, types};
    return FMOD_OK;
}

FMOD_RESULT Debug_SetLevel(unsigned int) { return FMOD_OK; }

FMOD_RESULT System_Create(System** system)
{
    if (!system)
        return FMOD_ERR_INVALID_PARAM;
    auto* s = new System;
    s->impl = new SystemImpl;
    s->impl->owner = s;
    {
        std::lock_guard<std::mutex> l(gSystemsLock);
        gSystems.push_back(s->impl);
    }
    *system = s;
    return FMOD_OK;
}

System::~System()
{
    close();
    {
        std::lock_guard<std::mutex> l(gSystemsLock);
        gSystems.erase(std::remove(gSystems.begin(), gSystems.end(), impl), gSystems.end());
    }
    DropSystem(impl);
}

void HoldSystem(SystemImpl* sys) { sys->holders.fetch_add(1, std::memory_order_relaxed); }
void DropSystem(SystemImpl* sys)
{
    if (sys->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete sys;
}

FMOD_RESULT System::release()
{
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (impl->initialised || impl->opening)
        return FMOD_ERR_INITIALIZED;
    if (output != FMOD_OUTPUTTYPE_AUTODETECT && output != FMOD_OUTPUTTYPE_NOSOUND)
        return FMOD_ERR_UNSUPPORTED;
    impl->output = output;
    return FMOD_OK;
}
FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output)
{
    if (!output)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    *output = impl->sdl ? FMOD_OUTPUTTYPE_AUTODETECT : impl->output;
    return FMOD_OK;
}
FMOD_RESULT System::getNumDrivers(int* numdrivers)
{
    if (!numdrivers)
        return FMOD_ERR_INVALID_PARAM;
    // One driver: the default device of the output.
    *numdrivers = 1;
    return FMOD_OK;
}
FMOD_RESULT System::getDriver(int* driver)
{
    if (driver)
        *driver = 0;
    return FMOD_OK;
}
FMOD_RESULT System::setDriver(int driver) { return driver == 0 || driver == -1 ? FMOD_OK : FMOD_ERR_INVALID_PARAM; }
FMOD_RESULT System::getDriverCaps(int id, unsigned int* caps, int* rate, FMOD_SPEAKERMODE* mode)
{
    if (id != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (caps)
        *caps = 0;
    if (rate)
        *rate = kOutputRate;
    if (mode)
        *mode = FMOD_SPEAKERMODE_STEREO;
    return FMOD_OK;
}
FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE mode)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (impl->initialised || impl->opening)
        return FMOD_ERR_INITIALIZED;
    if (mode < FMOD_SPEAKERMODE_RAW || mode > FMOD_SPEAKERMODE_SRS5_1_MATRIX)
        return FMOD_ERR_INVALID_PARAM;
    // The mixer always produces stereo; other modes are recorded and down-mixed to it.
    impl->speakerMode = mode;
    return FMOD_OK;
}
FMOD_RESULT System::setDSPBufferSize(unsigned int length, int num)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (impl->initialised || impl->opening)
        return FMOD_ERR_INITIALIZED;
    if (length < 16 || length > 65536 || num < 2 || num > 64)
        return FMOD_ERR_INVALID_PARAM;
    impl->blockLength = length;
    impl->numBuffers = num;
    return FMOD_OK;
}
FMOD_RESULT System::getDSPBufferSize(unsigned int* length, int* num)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (length)
        *length = impl->blockLength;
    if (num)
        *num = impl->numBuffers;
    return FMOD_OK;
}
FMOD_RESULT System::getSoftwareFormat(int* rate, FMOD_SOUND_FORMAT* format, int* out, int* in, int* resampler,
                                      int* bits)
{
    if (rate)
        *rate = kOutputRate;
    if (format)
        *format = FMOD_SOUND_FORMAT_PCMFLOAT;
    if (out)
    {
        std::lock_guard<std::recursive_mutex> l(impl->lock);
        *out = impl->outputChannels;
    }
    if (in)
        *in = 6;
    if (resampler)
        *resampler = 2; // linear
    if (bits)
        *bits = 32;
    return FMOD_OK;
}


namespace
{
// ALSA's library writes each failed step of opening a device to standard error (eight lines on a machine
// without a sound card, under SDL's ALSA driver). Its messages go to this handler instead, which keeps the
// last one; the open's outcome is told in one line of ours. The library is the one SDL loads, found by name
// (nothing when it is not installed).
char gAlsaLastMessage[256];

void QuietAlsaHandler(const char* file, int line, const char* function, int error, const char* format, ...)
{
    (void)file, (void)line, (void)function, (void)error;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(gAlsaLastMessage, sizeof gAlsaLastMessage, format, arguments);
    va_end(arguments);
}

void QuietAlsaMessages()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&QuietAlsaHandler);
}
}

FMOD_RESULT System::init(int maxchannels, unsigned int, void*)
{
    std::lock_guard<std::mutex> serial(impl->deviceLock);
    FMOD_OUTPUTTYPE output;
    int outputChannels;
    unsigned blockLength;
    {
        std::lock_guard<std::recursive_mutex> l(impl->lock);
        if (impl->initialised)
            return FMOD_ERR_INITIALIZED;
        if (maxchannels <= 0 || maxchannels > 4093)
            return FMOD_ERR_INVALID_PARAM;
        // The output's channel count by speaker mode; the mix is stereo and fills the front pair.
        static const int kChannelsOfMode[] = {2, 1, 2, 4, 5, 6, 8, 2};
        output = impl->output;
        outputChannels = kChannelsOfMode[impl->speakerMode];
        blockLength = impl->blockLength;
        impl->opening = true; // the settings read here stay as they are until the state is published
    }
    // Autodetect is the SDL device under the SDL host back end (VORNA_PLATFORM=sdl), else the null output. The
    // device opens paused and outside the state's lock: its callback takes that lock while SDL holds the device's.
    SDL_AudioDeviceID device = 0;
    bool subsystemUp = false;
    const char* platform = std::getenv("VORNA_PLATFORM");
    if (output == FMOD_OUTPUTTYPE_AUTODETECT && platform != nullptr && std::strcmp(platform, "sdl") == 0)
    {
        // SDL audio when a device opens; the null output otherwise.
        QuietAlsaMessages();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        {
            subsystemUp = true;
            SDL_AudioSpec want{}, have{};
            want.freq = kOutputRate;
            want.format = AUDIO_F32SYS;
            want.channels = Uint8(outputChannels);
            want.samples = Uint16(blockLength);
            want.callback = SDLMix;
            want.userdata = impl;
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (device == 0)
            fprintf(stderr, "sound: no output device (%s); the sounds play silently\n",
                    gAlsaLastMessage[0] != 0 ? gAlsaLastMessage : SDL_GetError());
    }
    // Without a device the subsystem stays up until close(): quitting it now would wait for SDL's device-watch
    // thread to finish its sleep, a tenth of a second of the start-up on a machine without a sound card.
    const bool heldWithoutDevice = subsystemUp && device == 0;
    {
        // Published together: whoever sees the system initialised finds its output chosen and, on SDL, open.
        std::lock_guard<std::recursive_mutex> l(impl->lock);
        impl->slots.assign(size_t(maxchannels), Slot{});
        impl->cells.reset(new Channel[size_t(kGenerations) * size_t(maxchannels)]);
        ChannelGroup* master = new ChannelGroup;
        master->d = new ChannelGroup::Data;
        master->d->sys = impl;
        master->d->name = "ChannelGroup master";
        impl->master = master;
        impl->groups.push_back(master);
        impl->clock = 0;
        impl->outputChannels = outputChannels;
        impl->sdlDevice = device;
        impl->sdlSubsystemHeld = heldWithoutDevice;
        impl->sdl = device != 0;
        impl->initialised = true;
        impl->opening = false;
    }
    // Started outside the state's lock; a close waits for this on the device lock, so the device is still open.
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return FMOD_OK;
}

FMOD_RESULT System::close()
{
    std::lock_guard<std::mutex> serial(impl->deviceLock);
    SDL_AudioDeviceID device = 0;
    bool held = false;
    {
        std::lock_guard<std::recursive_mutex> l(impl->lock);
        if (!impl->initialised)
            return FMOD_OK;
        device = impl->sdlDevice;
        impl->sdlDevice = 0;
        held = impl->sdlSubsystemHeld;
        impl->sdlSubsystemHeld = false;
    }
    if (device != 0)
        SDL_CloseAudioDevice(device); // waits for the callback to finish; taken outside the state's lock
    if (device != 0 || held)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    for (unsigned i = 0; i < impl->slots.size(); ++i)
        if (impl->slots[i].used)
            impl->endSlot(i);
    // Groups still held by the caller stay valid objects but play nothing; the master group goes.
    for (ChannelGroup* g : impl->groups)
    {
        g->d->children.clear();
        g->d->parent = nullptr;
        for (DSP* dsp : g->d->dsps)
            dsp->d->owner = nullptr;
        g->d->dsps.clear();
    }
    impl->groups.erase(std::remove(impl->groups.begin(), impl->groups.end(), impl->master), impl->groups.end());
    if (impl->master)
    {
        delete impl->master;
        impl->master = nullptr;
    }
    impl->initialised = false;
    impl->sdl = false;
    return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int size, unsigned int type)
{
    return size > 0 && (type == FMOD_TIMEUNIT_MS || type == FMOD_TIMEUNIT_PCM || type == FMOD_TIMEUNIT_PCMBYTES ||
                        type == FMOD_TIMEUNIT_RAWBYTES)
               ? FMOD_OK
               : FMOD_ERR_INVALID_PARAM;
}
FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    impl->callback = callback;
    return FMOD_OK;
}
FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    impl->rolloff = callback;
    return FMOD_OK;
}
FMOD_RESULT System::set3DSettings(float doppler, float distance, float rolloff)
{
    if (doppler < 0 || distance <= 0 || rolloff < 0)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    impl->doppler = doppler;
    impl->distanceFactor = distance;
    impl->rolloffScale = rolloff;
    return FMOD_OK;
}
FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (pos)
        impl->listenerPos = *pos;
    if (vel)
        impl->listenerVel = *vel;
    if (forward)
        impl->listenerForward = *forward;
    if (up)
        impl->listenerUp = *up;
    return FMOD_OK;
}
FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                            FMOD_VECTOR* up)
{
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (pos)
        *pos = impl->listenerPos;
    if (vel)
        *vel = impl->listenerVel;
    if (forward)
        *forward = impl->listenerForward;
    if (up)
        *up = impl->listenerUp;
    return FMOD_OK;
}
FMOD_RESULT System::update()
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    return impl->initialised ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
}
FMOD_RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (hi)
        *hi = unsigned(impl->clock >> 32);
    if (lo)
        *lo = unsigned(impl->clock & 0xFFFFFFFFu);
    return FMOD_OK;
}

FMOD_RESULT System::mixNullOutput(float* out, unsigned int frames)
{
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (!impl->initialised)
        return FMOD_ERR_UNINITIALIZED;
    if (impl->sdl)
        return FMOD_ERR_UNSUPPORTED;
    std::vector<float> discard;
    if (!out)
    {
        discard.resize(size_t(frames) * size_t(impl->outputChannels));
        out = discard.data();
    }
    impl->mix(out, frames);
    return FMOD_OK;
}

// Sounds.

namespace
{
constexpr size_t kMaxCallbackFileBytes = size_t(512) << 20; // a bound against a damaged reported size

// Reads a whole file through the caller's file callbacks: until the end, or until the data stops being
// ready (what has arrived is decoded; nothing at all is "not ready").
FMOD_RESULT ReadThroughCallbacks(const char* name, const FMOD_CREATESOUNDEXINFO& exinfo,
                                 std::vector<unsigned char>& bytes)
{
    unsigned size = 0;
    void* handle = nullptr;
    void* user = exinfo.userdata;
    FMOD_RESULT result = exinfo.useropen(name, 0, &size, &handle, &user);
    if (result != FMOD_OK)
        return result;
    const unsigned chunk = exinfo.decodebuffersize != 0 ? std::min(exinfo.decodebuffersize, 1u << 20) : 16384u;
    for (;;)
    {
        const size_t at = bytes.size();
        if (at >= kMaxCallbackFileBytes || (size != 0 && at >= size))
            break;
        bytes.resize(at + chunk);
        unsigned got = 0;
        result = exinfo.userread(handle, bytes.data() + at, chunk, &got, user);
        bytes.resize(at + std::min(got, chunk));
        if (result != FMOD_OK || got < chunk)
            break;
    }
    if (exinfo.userclose)
        exinfo.userclose(handle, user);
    if (result == FMOD_ERR_NOTREADY && bytes.empty())
        return FMOD_ERR_NOTREADY;
    if (result != FMOD_OK && result != FMOD_ERR_FILE_EOF && result != FMOD_ERR_NOTREADY)
        return result;
    return bytes.empty() ? FMOD_ERR_FILE_EOF : FMOD_OK;
}
} // namespace

FMOD_RESULT System::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    std::unique_ptr<Sound::Data> data(new Sound::Data);
    data->sys = impl;
    data->mode = mode;
    if (mode & FMOD_CREATESTREAM)
        data->pcm = KitFloats(KitAllocator<float>(kMemoryStreamDecode));
    FMOD_RESULT result;
    if (mode & FMOD_OPENUSER)
        result = DecodeSound(nullptr, 0, mode, exinfo, *data);
    else if (exinfo && exinfo->useropen && exinfo->userread)
    {
        std::vector<unsigned char> bytes;
        result = ReadThroughCallbacks(nameOrData, *exinfo, bytes);
        if (result == FMOD_OK)
            result = DecodeSound(bytes.data(), bytes.size(), mode, exinfo, *data);
    }
    else if (!nameOrData)
        return FMOD_ERR_INVALID_PARAM;
    else if (mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT))
    {
        if (!exinfo || exinfo->length == 0)
            return FMOD_ERR_INVALID_PARAM;
        result = DecodeSound(reinterpret_cast<const unsigned char*>(nameOrData), exinfo->length, mode, exinfo, *data);
    }
    else
    {
        // A FMOD_UNICODE name is UTF-16, ended by a zero unit.
        std::string path;
        if (mode & FMOD_UNICODE)
        {
            const auto* units = reinterpret_cast<const uint16_t*>(nameOrData);
            for (size_t i = 0; units[i] != 0; ++i)
            {
                uint32_t c = units[i];
                if (c >= 0xD800 && c < 0xDC00 && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
                    c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
                if (c < 0x80)
                    path += char(c);
                else if (c < 0x800)
                    path += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
                else if (c < 0x10000)
                    path += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
                else
                    path += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                             char(0x80 | (c & 0x3F))};
            }
        }
        else
            path = nameOrData;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return FMOD_ERR_FILE_NOTFOUND;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t offset = exinfo ? exinfo->fileoffset : 0;
        if (offset > bytes.size())
            return FMOD_ERR_FILE_EOF;
        size_t size = bytes.size() - offset;
        if (exinfo && exinfo->length != 0)
            size = std::min<size_t>(size, exinfo->length);
        result = DecodeSound(bytes.data() + offset, size, mode, exinfo, *data);
    }
    if (result != FMOD_OK)
        return result;
    Sound* s = new Sound;
    s->d = data.release();
    HoldSystem(impl);
    *sound = s;
    return FMOD_OK;
}
FMOD_RESULT System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    // Streams decode whole at creation like samples; the mode bit is kept.
    return createSound(nameOrData, mode | FMOD_CREATESTREAM, exinfo, sound);
}

Sound::~Sound()
{
    SystemImpl* sys = d->sys;
    delete d;
    DropSystem(sys);
}
FMOD_RESULT Sound::release()
{
    {
        SystemImpl* sys = d->sys;
        std::lock_guard<std::recursive_mutex> l(sys->lock);
        for (unsigned i = 0; i < sys->slots.size(); ++i)
            if (sys->slots[i].used && sys->slots[i].sound == this)
                sys->endSlot(i);
    }
    delete this;
    return FMOD_OK;
}
FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency)
        *frequency = d->frequency;
    if (volume)
        *volume = 1.0f;
    if (pan)
        *pan = 0.0f;
    if (priority)
        *priority = 128;
    return FMOD_OK;
}
FMOD_RESULT Sound::getLength(unsigned int* length, unsigned int type)
{
    if (!length)
        return FMOD_ERR_INVALID_PARAM;
    const unsigned frames = d->frames();
    if (type == FMOD_TIMEUNIT_PCM)
        *length = frames;
    else if (type == FMOD_TIMEUNIT_MS)
        *length = unsigned(uint64_t(frames) * 1000u / uint64_t(std::max(1.0f, d->frequency)));
    else if (type == FMOD_TIMEUNIT_PCMBYTES)
        *length = frames * unsigned(d->channels) * unsigned(d->bits / 8);
    else
        return FMOD_ERR_FORMAT;
    return FMOD_OK;
}
FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits)
{
    if (type)
        *type = d->type;
    if (format)
        *format = d->format;
    if (channels)
        *channels = d->channels;
    if (bits)
        *bits = d->bits;
    return FMOD_OK;
}
FMOD_RESULT Sound::setMode(FMOD_MODE mode)
{
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    d->mode = MergeMode(d->mode, mode);
    return FMOD_OK;
}
FMOD_RESULT Sound::getMode(FMOD_MODE* mode)
{
    if (!mode)
        return FMOD_ERR_INVALID_PARAM;
    *mode = d->mode;
    return FMOD_OK;
}
FMOD_RESULT Sound::getUserData(void** user)
{
    if (!user)
        return FMOD_ERR_INVALID_PARAM;
    *user = d->user;
    return FMOD_OK;
}
FMOD_RESULT Sound::setUserData(void* user)
{
    d->user = user;
    return FMOD_OK;
}
const float* Sound::samples() const { return d->pcm.data(); }
unsigned int Sound::frames() const { return d->frames(); }

// Channel groups.

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (!impl->initialised)
        return FMOD_ERR_UNINITIALIZED;
    ChannelGroup* g = new ChannelGroup;
    g->d = new ChannelGroup::Data;
    g->d->sys = impl;
    g->d->holdsSystem = true;
    HoldSystem(impl);
    g->d->name = name ? name : "";
    // A new group plays through the master group until it is added elsewhere.
    g->d->parent = impl->master;
    impl->master->d->children.push_back(g);
    impl->groups.push_back(g);
    *group = g;
    return FMOD_OK;
}
FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (!impl->master)
        return FMOD_ERR_UNINITIALIZED;
    *group = impl->master;
    return FMOD_OK;
}

ChannelGroup::~ChannelGroup()
{
    delete d->head;
    SystemImpl* held = d->holdsSystem ? d->sys : nullptr;
    delete d;
    if (held)
        DropSystem(held);
}
FMOD_RESULT ChannelGroup::release()
{
    {
        SystemImpl* sys = d->sys;
        std::lock_guard<std::recursive_mutex> l(sys->lock);
        if (this == sys->master)
            return FMOD_ERR_INVALID_HANDLE;
        // Children and channels move to the master group (or play nowhere after close).
        for (ChannelGroup* child : d->children)
        {
            child->d->parent = sys->master;
            if (sys->master)
                sys->master->d->children.push_back(child);
        }
        if (d->parent)
        {
            auto& siblings = d->parent->d->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        }
        for (Slot& slot : sys->slots)
            if (slot.group == this)
                slot.group = nullptr;
        for (DSP* dsp : d->dsps)
            dsp->d->owner = nullptr;
        sys->groups.erase(std::remove(sys->groups.begin(), sys->groups.end(), this), sys->groups.end());
    }
    delete this;
    return FMOD_OK;
}
FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    d->volume = std::max(0.0f, volume);
    return FMOD_OK;
}
FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    if (!volume)
        return FMOD_ERR_INVALID_PARAM;
    *volume = d->volume;
    return FMOD_OK;
}
FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    if (!group || group == this)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    for (ChannelGroup* up = this; up; up = up->d->parent)
        if (up == group)
            return FMOD_ERR_INVALID_PARAM; // would make a cycle
    if (group->d->parent)
    {
        auto& siblings = group->d->parent->d->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    group->d->parent = this;
    d->children.push_back(group);
    return FMOD_OK;
}
FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (!group)
        return FMOD_ERR_INVALID_PARAM;
    *group = d->parent;
    return FMOD_OK;
}
FMOD_RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    if (!dsp)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    if (!d->head)
    {
        d->head = new DSP;
        d->head->d = new DSP::Data;
        d->head->d->sys = d->sys;
        d->head->d->type = FMOD_DSP_TYPE_MIXER;
        d->head->d->owner = this;
    }
    *dsp = d->head;
    return FMOD_OK;
}
FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, void*)
{
    if (!dsp || dsp->d->type == FMOD_DSP_TYPE_MIXER)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    dsp->remove();
    d->dsps.push_back(dsp);
    dsp->d->owner = this;
    return FMOD_OK;
}

// Reverbs: 3D reverbs in the mix. The listener hears the one that reaches it most (full within its minimum
// distance, fading to nothing at its maximum), fed by the channels' sends.
FMOD_RESULT System::createReverb(Reverb** reverb)
{
    if (!reverb)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    Reverb* r = new Reverb;
    r->sys_ = impl;
    HoldSystem(impl);
    r->props_ = FMOD_REVERB_PROPERTIES{0,      -1,  1.0f,   -10000, -10000, 0,       1.0f,   1.0f, 1.0f, -2602,
                                       0.007f, 200, 0.011f, 0.25f,  0.0f,   5000.0f, 250.0f, 0.0f, 0.0f, 0x33f};
    impl->reverbs.push_back(r);
    *reverb = r;
    return FMOD_OK;
}
Reverb::~Reverb() { DropSystem(sys_); }
FMOD_RESULT Reverb::release()
{
    {
        std::lock_guard<std::recursive_mutex> l(sys_->lock);
        sys_->reverbs.erase(std::remove(sys_->reverbs.begin(), sys_->reverbs.end(), this), sys_->reverbs.end());
    }
    delete this;
    return FMOD_OK;
}
FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance)
{
    if (mindistance < 0 || maxdistance < mindistance)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(sys_->lock);
    if (position)
        position_ = *position;
    min_ = mindistance;
    max_ = maxdistance;
    return FMOD_OK;
}
FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES* properties)
{
    if (!properties)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(sys_->lock);
    props_ = *properties;
    return FMOD_OK;
}
FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES* properties)
{
    if (!properties)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(sys_->lock);
    *properties = props_;
    return FMOD_OK;
}
FMOD_RESULT Reverb::setActive(bool active)
{
    std::lock_guard<std::recursive_mutex> l(sys_->lock);
    active_ = active;
    return FMOD_OK;
}

Reverb* SystemImpl::reverbAtListener(float& weight) const
{
    Reverb* best = nullptr;
    weight = 0.0f;
    for (Reverb* r : reverbs)
    {
        if (!r->active_)
            continue;
        const FMOD_VECTOR d{listenerPos.x - r->position_.x, listenerPos.y - r->position_.y,
                            listenerPos.z - r->position_.z};
        const float distance = Length(d);
        float w;
        if (distance <= r->min_)
            w = 1.0f;
        else if (distance >= r->max_)
            w = 0.0f;
        else
            w = (r->max_ - distance) / (r->max_ - r->min_);
        if (w > weight)
        {
            weight = w;
            best = r;
        }
    }
    return best;
}

// Playing.

// Takes a slot for a new channel: a free one, or the least important one when all play.
static FMOD_RESULT TakeSlot(SystemImpl* impl, int channelid, bool paused, unsigned& index)
{
    if (!impl->initialised)
        return FMOD_ERR_UNINITIALIZED;
    index = 0;
    if (channelid == -1)
    {
        while (index < impl->slots.size() && impl->slots[index].used)
            ++index;
        if (index == impl->slots.size())
        {
            // The lowest priority (largest number) goes, the first such slot among equals.
            index = 0;
            for (unsigned i = 1; i < impl->slots.size(); ++i)
                if (impl->slots[i].priority > impl->slots[index].priority)
                    index = i;
        }
    }
    else if (channelid >= 0 && unsigned(channelid) < impl->slots.size())
        index = unsigned(channelid);
    else
        return FMOD_ERR_INVALID_PARAM;
    if (impl->slots[index].used)
        impl->endSlot(index);
    Slot& slot = impl->slots[index];
    const uint32_t generation = slot.generation;
    std::vector<float> wave = std::move(slot.wave);
    slot = Slot{};
    slot.generation = generation;
    slot.wave = std::move(wave);
    slot.wave.assign(size_t(kWaveHistory) * kOutputChannels, 0.0f);
    slot.used = true;
    slot.paused = paused;
    slot.group = impl->master;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(int channelid, Sound* sound, bool paused, Channel** channel)
{
    if (!sound)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    unsigned index;
    const FMOD_RESULT r = TakeSlot(impl, channelid, paused, index);
    if (r != FMOD_OK)
        return r;
    Slot& slot = impl->slots[index];
    slot.sound = sound;
    slot.frequency = sound->d->frequency;
    slot.mode = sound->d->mode;
    if (channel)
        *channel = impl->handleOf(index);
    return FMOD_OK;
}

// A unit played as a channel is a generator: it runs on silence each block and never ends by itself.
FMOD_RESULT System::playDSP(int channelid, DSP* dsp, bool paused, Channel** channel)
{
    if (!dsp)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    unsigned index;
    const FMOD_RESULT r = TakeSlot(impl, channelid, paused, index);
    if (r != FMOD_OK)
        return r;
    Slot& slot = impl->slots[index];
    slot.dsp = dsp;
    slot.frequency = float(kOutputRate);
    if (channel)
        *channel = impl->handleOf(index);
    return FMOD_OK;
}

void SystemImpl::endSlot(unsigned index)
{
    Slot& slot = slots[index];
    slot.used = false;
    slot.sound = nullptr;
    slot.dsp = nullptr;
    ++slot.generation;
}

void SystemImpl::mix(float* out, unsigned frames)
{
    if (outputChannels == kOutputChannels)
    {
        mixStereo(out, frames);
        return;
    }
    // Mixed in stereo, then mono as the mean of the pair, or the pair on the front speakers of a wider output.
    std::vector<float> stereo(size_t(frames) * kOutputChannels);
    mixStereo(stereo.data(), frames);
    const size_t width = size_t(outputChannels);
    for (unsigned i = 0; i < frames; ++i)
    {
        float* frame = out + i * width;
        if (width == 1)
            frame[0] = 0.5f * (stereo[i * 2] + stereo[i * 2 + 1]);
        else
        {
            std::fill(frame, frame + width, 0.0f);
            frame[0] = stereo[i * 2];
            frame[1] = stereo[i * 2 + 1];
        }
    }
}

void SystemImpl::mixStereo(float* out, unsigned frames)
{
    if (!master)
    {
        std::fill(out, out + size_t(frames) * kOutputChannels, 0.0f);
        return;
    }
    // Blocks of at most the DSP buffer length; the clock moves per block.
    while (frames > 0)
    {
        const unsigned n = std::min(frames, blockLength);
        const size_t count = size_t(n) * kOutputChannels;
        reverbBus.assign(count, 0.0f);
        mixGroup(master, out, n);
        float weight = 0.0f;
        if (Reverb* reverb = reverbAtListener(weight))
        {
            std::vector<float> wet(count);
            RunReverb(reverbState, ReverbParamsOf(reverb->props_, -10000.0f), reverbBus.data(), wet.data(), n,
                      kOutputChannels);
            for (size_t i = 0; i < count; ++i)
                out[i] += weight * wet[i];
        }
        clock += n;
        out += count;
        frames -= n;
    }
}

void SystemImpl::mixGroup(ChannelGroup* group, float* out, unsigned frames)
{
    const size_t count = size_t(frames) * kOutputChannels;
    std::fill(out, out + count, 0.0f);
    std::vector<float> part(count);
    for (ChannelGroup* child : std::vector<ChannelGroup*>(group->d->children))
    {
        mixGroup(child, part.data(), frames);
        for (size_t i = 0; i < count; ++i)
            out[i] += part[i];
    }
    for (unsigned i = 0; i < slots.size(); ++i)
    {
        Slot& slot = slots[i];
        if (!slot.used)
            continue;
        if ((slot.group ? slot.group : master) != group)
            continue;
        std::fill(part.begin(), part.end(), 0.0f);
        const float send = slot.reverbSend;
        renderSlot(i, part.data(), frames);
        for (size_t k = 0; k < count; ++k)
            out[k] += part[k];
        // The reverb send, after the volumes of the groups above (their units do not act on it).
        if (send > 0.0f && !reverbs.empty())
        {
            float path = send;
            for (ChannelGroup* g = group; g; g = g->d->parent)
                path *= g->d->volume;
            for (size_t k = 0; k < count; ++k)
                reverbBus[k] += part[k] * path;
        }
    }
    for (DSP* dsp : std::vector<DSP*>(group->d->dsps))
        if (dsp->d->active && !dsp->d->bypass)
        {
            std::vector<float> in(out, out + count);
            RunDSP(*dsp->d, dsp, in.data(), out, frames, kOutputChannels);
        }
    for (size_t i = 0; i < count; ++i)
        out[i] *= group->d->volume;
}

void SystemImpl::renderSlot(unsigned index, float* out, unsigned frames)
{
    Slot& slot = slots[index];
    if (slot.paused)
        return;
    unsigned first = 0;
    if (slot.start > clock)
    {
        if (slot.start - clock >= frames)
            return;
        first = unsigned(slot.start - clock);
    }
    unsigned last = frames;
    bool endsHere = false;
    if (slot.end != UINT64_MAX && slot.end < clock + frames)
    {
        last = slot.end > clock ? unsigned(slot.end - clock) : 0;
        endsHere = true;
    }

    // Gains: volume, 3D attenuation, cone, pan; the doppler shift of the pitch.
    float gain = slot.mute ? 0.0f : slot.volume;
    float dopplerFactor = 1.0f;
    float pan = slot.pan;
    if (slot.mode & FMOD_3D)
    {
        FMOD_VECTOR rel = slot.pos3d;
        if (!(slot.mode & FMOD_3D_HEADRELATIVE))
            rel = {rel.x - listenerPos.x, rel.y - listenerPos.y, rel.z - listenerPos.z};
        const float distance = Length(rel);
        float attenuation;
        if (rolloff || (slot.mode & FMOD_3D_CUSTOMROLLOFF))
            attenuation = rolloff ? rolloff(handleOf(index), distance) : 1.0f;
        else
        {
            const float d = std::min(distance, slot.maxDistance);
            if (slot.mode & FMOD_3D_LINEARROLLOFF)
                attenuation = d <= slot.minDistance ? 1.0f
                              : slot.maxDistance <= slot.minDistance
                                  ? 0.0f
                                  : 1.0f - (d - slot.minDistance) / (slot.maxDistance - slot.minDistance);
            else
                attenuation = d <= slot.minDistance
                                  ? 1.0f
                                  : slot.minDistance / (slot.minDistance + rolloffScale * (d - slot.minDistance));
        }
        gain *= std::clamp(attenuation, 0.0f, 1.0f);
        // Cone: full inside half the inside angle, the outside volume beyond half the outside angle, linear
        // between, by the angle between the cone's orientation and the direction to the listener.
        if ((slot.coneInside < 360.0f || slot.coneOutside < 360.0f) && distance > 1e-6f)
        {
            const FMOD_VECTOR& o = slot.coneOrientation;
            const float olen = Length(o);
            if (olen > 1e-6f)
            {
                const float cosine = -(rel.x * o.x + rel.y * o.y + rel.z * o.z) / (distance * olen);
                const float angle = float(std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0 / 3.14159265358979323846);
                const float inside = slot.coneInside * 0.5f, outside = std::max(inside, slot.coneOutside * 0.5f);
                float cone;
                if (angle <= inside)
                    cone = 1.0f;
                else if (angle >= outside)
                    cone = slot.coneOutsideVolume;
                else
                    cone = 1.0f + (slot.coneOutsideVolume - 1.0f) * (angle - inside) / (outside - inside);
                gain *= cone;
            }
        }
        // Doppler: (c - listener speed toward... ) over (c - source speed), speeds along source-to-listener.
        if (distance > 1e-6f && doppler > 0.0f && slot.dopplerLevel > 0.0f)
        {
            const float c = 340.0f * distanceFactor;
            const float k = doppler * slot.dopplerLevel;
            const FMOD_VECTOR u{-rel.x / distance, -rel.y / distance, -rel.z / distance};
            const FMOD_VECTOR lv = (slot.mode & FMOD_3D_HEADRELATIVE) ? FMOD_VECTOR{0, 0, 0} : listenerVel;
            const float vs = std::min(k * (slot.vel3d.x * u.x + slot.vel3d.y * u.y + slot.vel3d.z * u.z), 0.99f * c);
            const float vl = std::min(k * (lv.x * u.x + lv.y * u.y + lv.z * u.z), c);
            dopplerFactor = (c - vl) / (c - vs);
        }
        float pan3d = 0.0f;
        if (distance > 1e-6f)
        {
            FMOD_VECTOR right{1, 0, 0};
            if (!(slot.mode & FMOD_3D_HEADRELATIVE))
            {
                const FMOD_VECTOR& f = listenerForward;
                const FMOD_VECTOR& u = listenerUp;
                right = {u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
                const float len = Length(right);
                if (len > 1e-6f)
                    right = {right.x / len, right.y / len, right.z / len};
            }
            pan3d = (rel.x * right.x + rel.y * right.y + rel.z * right.z) / distance;
            // Spread narrows the direction toward the centre: 360 degrees play the sound everywhere.
            pan3d *= 1.0f - std::clamp(slot.spread, 0.0f, 360.0f) / 360.0f;
        }
        pan = pan * (1.0f - slot.panLevel) + pan3d * slot.panLevel;
    }
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);

    if (slot.dsp)
    {
        std::vector<float> silence(size_t(frames) * kOutputChannels, 0.0f), made(silence.size(), 0.0f);
        if (slot.dsp->d->active && !slot.dsp->d->bypass)
            RunDSP(*slot.dsp->d, slot.dsp, silence.data(), made.data(), frames, kOutputChannels);
        for (unsigned i = first; i < last; ++i)
        {
            out[i * 2] = made[i * 2] * left;
            out[i * 2 + 1] = made[i * 2 + 1] * right;
        }
    }
    else if (slot.sound)
    {
        const Sound::Data& s = *slot.sound->d;
        const unsigned length = s.frames();
        const int channels = s.channels;
        const bool loop = (slot.mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0;
        const double step = double(slot.frequency) * dopplerFactor / kOutputRate;
        auto at = [&](unsigned frame, int c) -> float
        {
            if (frame >= length)
            {
                if (!loop || length == 0)
                    return 0.0f;
                frame %= length;
            }
            return s.pcm[size_t(frame) * channels + c];
        };
        for (unsigned i = first; i < last; ++i)
        {
            if (slot.position >= length)
            {
                if (!loop || length == 0)
                {
                    endsHere = true;
                    break;
                }
                slot.position = std::fmod(slot.position, double(length));
            }
            if (slot.position < 0)
                slot.position = 0;
            const unsigned i0 = unsigned(slot.position);
            const float frac = float(slot.position - i0);
            float l, r;
            if (channels == 1)
                l = r = at(i0, 0) + (at(i0 + 1, 0) - at(i0, 0)) * frac;
            else
            {
                l = at(i0, 0) + (at(i0 + 1, 0) - at(i0, 0)) * frac;
                r = at(i0, 1) + (at(i0 + 1, 1) - at(i0, 1)) * frac;
            }
            out[i * 2] = l * left;
            out[i * 2 + 1] = r * right;
            slot.position += step;
        }
    }
    for (unsigned i = 0; i < frames; ++i)
    {
        slot.wave[slot.waveAt * 2] = out[i * 2];
        slot.wave[slot.waveAt * 2 + 1] = out[i * 2 + 1];
        slot.waveAt = (slot.waveAt + 1) % kWaveHistory;
    }
    if (endsHere)
        endSlot(index);
}

// Channel operations.

#define VORNA_CHANNEL(ref)                                                                                             \
    ChannelRef ref;                                                                                                    \
    if (!Resolve(this, ref))                                                                                           \
        return FMOD_ERR_INVALID_HANDLE;

FMOD_RESULT Channel::stop()
{
    VORNA_CHANNEL(ref);
    ref.sys->endSlot(ref.index);
    return FMOD_OK;
}
FMOD_RESULT Channel::setPaused(bool paused)
{
    VORNA_CHANNEL(ref);
    ref.slot->paused = paused;
    return FMOD_OK;
}
FMOD_RESULT Channel::getPaused(bool* paused)
{
    VORNA_CHANNEL(ref);
    if (paused)
        *paused = ref.slot->paused;
    return FMOD_OK;
}
FMOD_RESULT Channel::isPlaying(bool* playing)
{
    if (playing)
        *playing = false;
    VORNA_CHANNEL(ref);
    if (playing)
        *playing = true;
    return FMOD_OK;
}
FMOD_RESULT Channel::setVolume(float volume)
{
    VORNA_CHANNEL(ref);
    ref.slot->volume = std::clamp(volume, 0.0f, 1.0f);
    return FMOD_OK;
}
FMOD_RESULT Channel::getVolume(float* volume)
{
    VORNA_CHANNEL(ref);
    if (volume)
        *volume = ref.slot->volume;
    return FMOD_OK;
}
FMOD_RESULT Channel::setFrequency(float frequency)
{
    VORNA_CHANNEL(ref);
    // Negative frequencies (reverse play) are not supported; the mixer plays forward.
    ref.slot->frequency = std::clamp(frequency, 0.0f, float(kOutputRate) * 64.0f);
    return FMOD_OK;
}
FMOD_RESULT Channel::getFrequency(float* frequency)
{
    VORNA_CHANNEL(ref);
    if (frequency)
        *frequency = ref.slot->frequency;
    return FMOD_OK;
}
FMOD_RESULT Channel::setPan(float pan)
{
    VORNA_CHANNEL(ref);
    ref.slot->pan = std::clamp(pan, -1.0f, 1.0f);
    return FMOD_OK;
}
FMOD_RESULT Channel::setMute(bool mute)
{
    VORNA_CHANNEL(ref);
    ref.slot->mute = mute;
    return FMOD_OK;
}
FMOD_RESULT Channel::setPriority(int priority)
{
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    ref.slot->priority = priority;
    return FMOD_OK;
}
FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE type, unsigned int hi, unsigned int lo)
{
    VORNA_CHANNEL(ref);
    const uint64_t value = (uint64_t(hi) << 32) | lo;
    if (type == FMOD_DELAYTYPE_DSPCLOCK_START)
        ref.slot->start = value;
    else if (type == FMOD_DELAYTYPE_DSPCLOCK_END)
        ref.slot->end = value == 0 ? UINT64_MAX : value;
    else
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}
FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE type, unsigned int* hi, unsigned int* lo)
{
    VORNA_CHANNEL(ref);
    uint64_t value;
    if (type == FMOD_DELAYTYPE_DSPCLOCK_START)
        value = ref.slot->start;
    else if (type == FMOD_DELAYTYPE_DSPCLOCK_END)
        value = ref.slot->end == UINT64_MAX ? 0 : ref.slot->end;
    else
        return FMOD_ERR_INVALID_PARAM;
    if (hi)
        *hi = unsigned(value >> 32);
    if (lo)
        *lo = unsigned(value & 0xFFFFFFFFu);
    return FMOD_OK;
}
FMOD_RESULT Channel::setPosition(unsigned int position, unsigned int type)
{
    VORNA_CHANNEL(ref);
    if (!ref.slot->sound)
        return FMOD_ERR_UNSUPPORTED;
    const Sound::Data& s = *ref.slot->sound->d;
    double frame;
    if (type == FMOD_TIMEUNIT_PCM)
        frame = position;
    else if (type == FMOD_TIMEUNIT_MS)
        frame = double(position) * s.frequency / 1000.0;
    else if (type == FMOD_TIMEUNIT_PCMBYTES)
        frame = double(position / unsigned(s.channels * (s.bits / 8)));
    else
        return FMOD_ERR_INVALID_PARAM;
    if (frame > s.frames())
        return FMOD_ERR_INVALID_PARAM;
    ref.slot->position = frame;
    return FMOD_OK;
}
FMOD_RESULT Channel::getPosition(unsigned int* position, unsigned int type)
{
    VORNA_CHANNEL(ref);
    if (!position)
        return FMOD_ERR_INVALID_PARAM;
    const double frame = ref.slot->position;
    const float frequency = ref.slot->sound ? ref.slot->sound->d->frequency : float(kOutputRate);
    if (type == FMOD_TIMEUNIT_PCM)
        *position = unsigned(frame);
    else if (type == FMOD_TIMEUNIT_MS)
        *position = unsigned(frame * 1000.0 / frequency);
    else
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}
FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* prop)
{
    if (!prop)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    // The send level in millibels; -10000 sends nothing.
    ref.slot->reverbSend = prop->Room <= -10000 ? 0.0f : std::pow(10.0f, float(std::min(prop->Room, 1000)) / 2000.0f);
    return FMOD_OK;
}
FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    VORNA_CHANNEL(ref);
    ref.slot->group = group;
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    VORNA_CHANNEL(ref);
    if (pos)
        ref.slot->pos3d = *pos;
    if (vel)
        ref.slot->vel3d = *vel;
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance)
{
    if (mindistance < 0 || maxdistance < 0 || maxdistance < mindistance)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    ref.slot->minDistance = mindistance;
    ref.slot->maxDistance = maxdistance;
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DConeSettings(float insideangle, float outsideangle, float outsidevolume)
{
    if (insideangle < 0 || insideangle > 360 || outsideangle < insideangle || outsideangle > 360 || outsidevolume < 0 ||
        outsidevolume > 1)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    ref.slot->coneInside = insideangle;
    ref.slot->coneOutside = outsideangle;
    ref.slot->coneOutsideVolume = outsidevolume;
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    if (!orientation)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    ref.slot->coneOrientation = *orientation;
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DSpread(float angle)
{
    if (angle < 0 || angle > 360)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    ref.slot->spread = angle;
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DPanLevel(float level)
{
    VORNA_CHANNEL(ref);
    ref.slot->panLevel = std::clamp(level, 0.0f, 1.0f);
    return FMOD_OK;
}
FMOD_RESULT Channel::set3DDopplerLevel(float level)
{
    if (level < 0 || level > 5)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    ref.slot->dopplerLevel = level;
    return FMOD_OK;
}
FMOD_RESULT Channel::getCurrentSound(Sound** sound)
{
    VORNA_CHANNEL(ref);
    if (sound)
        *sound = ref.slot->sound;
    return FMOD_OK;
}
FMOD_RESULT Channel::getWaveData(float* wave, int numvalues, int offset)
{
    if (!wave || numvalues <= 0 || unsigned(numvalues) > kWaveHistory || offset < 0 || offset >= kOutputChannels)
        return FMOD_ERR_INVALID_PARAM;
    VORNA_CHANNEL(ref);
    const Slot& slot = *ref.slot;
    for (int i = 0; i < numvalues; ++i)
    {
        const size_t frame = (slot.waveAt + kWaveHistory - size_t(numvalues) + size_t(i)) % kWaveHistory;
        wave[i] = slot.wave[frame * 2 + size_t(offset)];
    }
    return FMOD_OK;
}
FMOD_RESULT Channel::getSpectrum(float* spectrum, int numvalues, int offset, FMOD_DSP_FFT_WINDOW window)
{
    if (!spectrum || numvalues < 64 || numvalues > 8192 || (numvalues & (numvalues - 1)) != 0)
        return FMOD_ERR_INVALID_PARAM;
    // numvalues bins from 0 to half the output rate: an FFT of 2 x numvalues samples.
    const unsigned n = unsigned(numvalues) * 2;
    std::vector<float> re(n), im(n, 0.0f);
    const FMOD_RESULT r = getWaveData(re.data(), int(n), offset);
    if (r != FMOD_OK)
        return r;
    const double pi = 3.14159265358979323846;
    double windowSum = 0.0;
    for (unsigned i = 0; i < n; ++i)
    {
        const double x = double(i) / double(n - 1);
        double w = 1.0;
        switch (window)
        {
        case FMOD_DSP_FFT_WINDOW_TRIANGLE:
            w = 1.0 - std::fabs(2.0 * x - 1.0);
            break;
        case FMOD_DSP_FFT_WINDOW_HAMMING:
            w = 0.54 - 0.46 * std::cos(2 * pi * x);
            break;
        case FMOD_DSP_FFT_WINDOW_HANNING:
            w = 0.5 - 0.5 * std::cos(2 * pi * x);
            break;
        case FMOD_DSP_FFT_WINDOW_BLACKMAN:
            w = 0.42 - 0.5 * std::cos(2 * pi * x) + 0.08 * std::cos(4 * pi * x);
            break;
        case FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS:
            w = 0.35875 - 0.48829 * std::cos(2 * pi * x) + 0.14128 * std::cos(4 * pi * x) -
                0.01168 * std::cos(6 * pi * x);
            break;
        default:
            break;
        }
        re[i] = float(re[i] * w);
        windowSum += w;
    }
    FFT(re.data(), im.data(), n);
    // Scaled so a full-scale sine on a bin centre reads 1 (with any window).
    for (int k = 0; k < numvalues; ++k)
        spectrum[k] = float(2.0 * std::sqrt(double(re[k]) * re[k] + double(im[k]) * im[k]) / windowSum);
    return FMOD_OK;
}
FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    VORNA_CHANNEL(ref);
    ref.slot->mode = MergeMode(ref.slot->mode, mode);
    return FMOD_OK;
}
FMOD_RESULT Channel::setUserData(void* user)
{
    VORNA_CHANNEL(ref);
    ref.slot->user = user;
    return FMOD_OK;
}
FMOD_RESULT Channel::getUserData(void** user)
{
    VORNA_CHANNEL(ref);
    if (user)
        *user = ref.slot->user;
    return FMOD_OK;
}
} // namespace FMOD
