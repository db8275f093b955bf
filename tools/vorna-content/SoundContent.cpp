// Generated sounds of the content builder (SoundContent.h).
#include "SoundContent.h"

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/Audio/AudioClip.h"

namespace
{

// Samples per second, used both for turning durations into sample counts and in the WAV header, so
// the two cannot disagree.
constexpr double kRate = 48000.0;
constexpr double kLongestSeconds = 10.0;
constexpr double kTwoPi = 6.283185307179586;

// Succeeds when the whole text parses as exactly `count` finite numbers; trailing blanks are
// skipped, and empty text yields zero values. Clearing `values` first lets one vector serve
// several attempts.
bool Numbers(const std::string& text, size_t count, std::vector<double>& values)
{
    values.clear();
    const char* cursor = text.c_str();
    while (*cursor != '\0')
    {
        char* end = nullptr;
        // Library calls leave an old error in place, so it has to be cleared before the check
        // below means anything.
        errno = 0;
        const double value = CLocaleStrtod(cursor, &end);
        if (end == cursor || errno != 0 || !std::isfinite(value))
            return false;
        values.push_back(value);
        cursor = end;
        while (*cursor == ' ')
            ++cursor;
    }
    return values.size() == count;
}

// The limit holds for one duration, not for the clip's total length.
bool Seconds(double seconds) { return seconds >= 0.0 && seconds <= kLongestSeconds; }
bool Amplitude(double amplitude) { return amplitude >= 0.0 && amplitude <= 1.0; }
// Rounds to the nearest sample: 0.5 s gives 24000. Negative durations must be rejected beforehand,
// as the unsigned result would wrap.
size_t Frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// Low byte first, as WAV requires whatever the host's byte order; bits above the sixteenth are
// dropped.
void Put16(std::vector<unsigned char>& out, uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xff));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xff));
}
void Put32(std::vector<unsigned char>& out, uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}
// Copies exactly four characters, without the terminator.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

std::vector<unsigned char> EncodeMonoWav(const std::vector<float>& samples)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 24000 samples
    // make 48000 data bytes and a size of 48036.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(kRate));
    // Bytes per second: two for each mono sample.
    Put32(out, static_cast<uint32_t>(kRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float sample : samples)
    {
        // Scaling by 32767 keeps both extremes in range; 0.5 becomes 16384.
        const double clipped = sample > 1.0f ? 1.0 : (sample < -1.0f ? -1.0 : double(sample));
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0))));
    }
    return out;
}

bool SetGeneratedSoundValue(AudioClip& clip, std::vector<float>& samples, const std::string& key, const std::string& value)
{
    std::vector<double> n;
    // Each branch reads `n` only after its count has matched, and a rejected line reaches the
    // final else before samples or clip change.
    if (key == "tone" && Numbers(value, 3, n) && n[0] > 0.0 && n[0] < kRate / 2.0 && Seconds(n[1]) && Amplitude(n[2]))
    {
        const size_t frames = Frames(n[1]);
        for (size_t i = 0; i < frames; ++i)
            samples.push_back(static_cast<float>(n[2] * std::sin(kTwoPi * n[0] * double(i) / kRate)));
    }
    else if (key == "noise" && Numbers(value, 2, n) && Seconds(n[0]) && Amplitude(n[1]))
    {
        // A fixed generator per clip (seeded by its length so far), so every build writes the same bytes.
        uint32_t state = 0x9e3779b9u ^ static_cast<uint32_t>(samples.size());
        const size_t frames = Frames(n[0]);
        for (size_t i = 0; i < frames; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits, the better mixed ones in such a generator, map to [-1, 1) before
            // scaling.
            samples.push_back(static_cast<float>(n[1] * (double(state >> 8) / double(1u << 23) - 1.0)));
        }
    }
    else if (key == "silence" && Numbers(value, 1, n) && Seconds(n[0]))
        samples.insert(samples.end(), Frames(n[0]), 0.0f);
    else if (key == "envelope" && Numbers(value, 2, n) && Seconds(n[0]) && Seconds(n[1]))
    {
        const size_t attack = Frames(n[0]), release = Frames(n[1]), count = samples.size();
        // With 5 samples and both ramps 2 long, the gains are 0, 0.5, 1, 0.5, 0. Overlapping ramps
        // take the smaller gain, and a zero-length ramp never reaches its division.
        for (size_t i = 0; i < count; ++i)
        {
            double gain = 1.0;
            if (i < attack)
                gain = double(i) / double(attack);
            if (count - i <= release)
                gain = std::fmin(gain, double(count - 1 - i) / double(release));
            samples[i] = static_cast<float>(samples[i] * gain);
        }
    }
    else
        return false;
    // The complete file is rebuilt after every accepted line, so the caller must pass the same
    // `samples` for all of a clip's lines.
    const std::vector<unsigned char> wav = EncodeMonoWav(samples);
    // Only the serialized values: the builder opens no sound (a sound made here would take the bytes over).
    clip.m_AudioData.assign(wav.begin(), wav.end());
    clip.m_Type = GetAudioTypeFromExtension("wav");
    clip.m_Format = 0;
    clip.m_3D = false;
    clip.m_UseHardware = false;
    clip.m_Stream = 0;
    return true;
}
