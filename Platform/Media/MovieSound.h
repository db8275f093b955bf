// The sound of Ogg movie files: the first Vorbis stream decoded whole into interleaved float samples, and the
// writer of movies with sound (a Theora video stream and a Vorbis one) that tools and tests make them with.
// Damaged or cut streams give errors, never reads past their data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MovieSound
{
    int channels = 0;
    int rate = 0;
    // Interleaved frames, each sample in -1..1.
    std::vector<float> samples;
    size_t FrameCount() const { return channels > 0 ? samples.size() / (size_t)channels : 0; }
};

// The most samples (all channels) a movie's sound is decoded into; what lies past them is not played.
constexpr size_t kMovieSoundMaxSamples = size_t(1) << 24;

// False with `error` set when the file cannot be read, holds no Vorbis stream or its stream is damaged.
bool ReadMovieSound(const std::string& path, MovieSound* sound, std::string* error);
// The same over a movie's bytes in memory.
bool ReadMovieSoundFromMemory(const uint8_t* data, size_t size, MovieSound* sound, std::string* error);

// A movie of the frames (BGRA rows, top first, all one size) at the frame rate with the sound (interleaved
// samples at `rate`, 1 or 2 channels) as its Vorbis stream. False with `error` set on failure.
bool WriteMovieFileWithSound(const std::string& path, int width, int height, uint32_t fpsNumerator,
                             uint32_t fpsDenominator, const std::vector<std::vector<uint8_t>>& frames,
                             const MovieSound& sound, std::string* error);
