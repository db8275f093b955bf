// A movie's sound (its first Vorbis stream) decoded whole from the movie file's bytes (their pages' checksums
// made right, OggPages.h), as a player's asset decodes it when the movie loads.
#include <string>

#include "Platform/Media/MovieSound.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/OggPages.h"

std::string FuzzMovieSound(const uint8_t* data, size_t size)
{
    MovieSound sound;
    std::string error;
    const std::vector<uint8_t> bytes = ResealedOggPages(data, size);
    if (!ReadMovieSoundFromMemory(bytes.data(), bytes.size(), &sound, &error))
        return kFuzzRefused;
    if (sound.samples.size() > kMovieSoundMaxSamples || (sound.channels > 0 && sound.samples.size() % sound.channels != 0))
        abort();
    for (float sample : sound.samples)
        if (!(sample >= -1.0f && sample <= 1.0f))
            abort();
    return FuzzAccepted(std::to_string(sound.FrameCount()) + " frames, " + std::to_string(sound.channels) +
                        " channels at " + std::to_string(sound.rate) + " Hz");
}
