// Sound files from memory (downloads and asset data) opened by the sound kit: decoded whole, as an
// audio clip's data is when it loads, on a kit system with no output device.
#include <string>

#include "Platform/Audio/fmod.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzSound(const uint8_t* data, size_t size)
{
    static FMOD::System* system = []
    {
        FMOD::System* made = nullptr;
        if (FMOD::System_Create(&made) != FMOD_OK || made->setOutput(FMOD_OUTPUTTYPE_NOSOUND) != FMOD_OK ||
            made->init(4, 0, nullptr) != FMOD_OK)
            abort();
        return made;
    }();
    if (size == 0 || size > 0xFFFFFFFFu)
        return kFuzzRefused;
    FMOD_CREATESOUNDEXINFO ex{};
    ex.cbsize = sizeof(ex);
    ex.length = static_cast<unsigned>(size);
    FMOD::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data), FMOD_OPENMEMORY, &ex, &sound) != FMOD_OK)
        return kFuzzRefused;
    // The verdict: the decoded frames and channels.
    FMOD_SOUND_TYPE type;
    FMOD_SOUND_FORMAT format;
    int channels = 0, bits = 0;
    sound->getFormat(&type, &format, &channels, &bits);
    const std::string verdict =
        FuzzAccepted(std::to_string(sound->frames()) + " frames, " + std::to_string(channels) + " channels");
    sound->release();
    return verdict;
}
