// Generated sounds of the content builder: an audio clip's samples made from readable lines (tones, noise
// bursts, silences, envelopes) and stored in the clip as a 16-bit mono WAV at 48 kHz.
#pragma once

#include <string>
#include <vector>

class AudioClip;

// "tone <hertz> <seconds> <amplitude>", "noise <seconds> <amplitude>" and "silence <seconds>" append to
// the clip's samples; "envelope <attack seconds> <release seconds>" ramps the samples so far linearly in
// from and out to silence. Amplitudes are in [0, 1], durations at most 10 s. Returns false for another key
// or a bad value; the clip then keeps what it had.
bool SetGeneratedSoundValue(AudioClip& clip, std::vector<float>& samples, const std::string& key, const std::string& value);

// The samples as a RIFF WAV file (16-bit mono, 48000 Hz), clipped to [-1, 1].
std::vector<unsigned char> EncodeMonoWav(const std::vector<float>& samples);
