// DSP units: the built-in filters, script-style read callbacks, and the FFT.
//
// Rules kept: low-pass (3) and high-pass (5) are second-order cookbook filters (resonance as Q); echo (6) out = dry
// x + wet line, line = x + decay line; distortion (8) y = (1 + k) x / (1 + k |x|), k = 2 level / (1 - level); chorus
// (12) three taps at delay (1 + depth sin(2 pi rate t + k pi / 2)); SFX reverb (17) dry + one early tap + four
// parallel combs (1687, 1601, 2053, 2251 frames x (0.6 + 0.4 density / 100), feedback for 60 dB over the decay time)
// and two all-passes (556, 441). Levels are millibels (-10000 and below silence); other types pass the signal
// through; parameters clamp, NaN and unknown indices fail. `getSpectrum(n)` windows the last 2n samples through a
// radix-2 FFT, scaled so a sine on a bin centre reads its amplitude.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "Platform/Audio/KitImpl.h"
#include "Platform/NumberText/NumberText.h"

namespace FMOD
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

struct ParamRange
{
    float min, max, def;
};
// Parameter ranges and defaults by unit type.
const ParamRange kLowpass[] = {{10, 22000, 5000}, {1, 10, 1}};
const ParamRange kHighpass[] = {{10, 22000, 5000}, {1, 10, 1}};
const ParamRange kEcho[] = {{10, 5000, 500}, {0, 1, 0.5f}, {0, 16, 0}, {0, 1, 1}, {0, 1, 1}};
const ParamRange kDistortion[] = {{0, 1, 0.5f}};
const ParamRange kChorus[] = {{0, 1, 0.5f},    {0, 1, 0.5f},  {0, 1, 0.5f}, {0, 1, 0.5f},
                              {0.1f, 100, 40}, {0, 20, 0.8f}, {0, 1, 0.03f}};
const ParamRange kReverb[] = {{-10000, 0, 0},   {-10000, 0, -10000},    {-10000, 0, 0},   {0.1f, 20, 1},
                              {0.1f, 2, 0.5f},  {-10000, 1000, -10000}, {0, 0.3f, 0.02f}, {-10000, 2000, 0},
                              {0, 0.1f, 0.04f}, {0, 100, 100},          {0, 100, 100},    {20, 20000, 5000},
                              {-10000, 0, 0},   {20, 1000, 250}};

struct Params
{
    const ParamRange* table;
    int count;
};
Params ParamsOf(int type)
{
    switch (type)
    {
    case FMOD_DSP_TYPE_LOWPASS:
        return {kLowpass, 2};
    case FMOD_DSP_TYPE_HIGHPASS:
        return {kHighpass, 2};
    case FMOD_DSP_TYPE_ECHO:
        return {kEcho, 5};
    case FMOD_DSP_TYPE_DISTORTION:
        return {kDistortion, 1};
    case FMOD_DSP_TYPE_CHORUS:
        return {kChorus, 7};
    case FMOD_DSP_TYPE_SFXREVERB:
        return {kReverb, 14};
    default:
        return {nullptr, 0};
    }
}

// Audio-cookbook biquad (direct form I), per channel.
void Biquad(DSP::Data& d, bool highpass, const float* in, float* out, unsigned frames, int channels)
{
    const double w0 = 2.0 * kPi * std::min<double>(d.params[0], kOutputRate * 0.49) / kOutputRate;
    const double alpha = std::sin(w0) / (2.0 * std::max(0.01, double(d.params[1])));
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    const double b0 = (highpass ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
    const double b1 = (highpass ? -(1.0 + c) : (1.0 - c)) / a0;
    const double b2 = b0;
    const double a1 = -2.0 * c / a0;
    const double a2 = (1.0 - alpha) / a0;
    for (int ch = 0; ch < channels && ch < 8; ++ch)
        for (unsigned i = 0; i < frames; ++i)
        {
            const double x = in[size_t(i) * channels + ch];
            const double y = b0 * x + b1 * d.x1[ch] + b2 * d.x2[ch] - a1 * d.y1[ch] - a2 * d.y2[ch];
            d.x2[ch] = d.x1[ch];
            d.x1[ch] = x;
            d.y2[ch] = d.y1[ch];
            d.y1[ch] = y;
            out[size_t(i) * channels + ch] = float(y);
        }
}

// Feedback echo: out = dry x + wet line; the line holds x + decay x line, `delay` ms long.
void Echo(DSP::Data& d, const float* in, float* out, unsigned frames, int channels)
{
    const unsigned delayFrames = std::max(1u, unsigned(std::lround(d.params[0] * kOutputRate / 1000.0)));
    if (d.delayFrames != delayFrames || d.delayChannels != channels)
    {
        d.delay.assign(size_t(delayFrames) * channels, 0.0f);
        d.delayFrames = delayFrames;
        d.delayChannels = channels;
        d.delayPos = 0;
    }
    const float decay = d.params[1], dry = d.params[3], wet = d.params[4];
    for (unsigned i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            float& line = d.delay[d.delayPos * channels + ch];
            const float x = in[size_t(i) * channels + ch];
            const float delayed = line;
            out[size_t(i) * channels + ch] = x * dry + delayed * wet;
            line = x + delayed * decay;
        }
        d.delayPos = (d.delayPos + 1) % delayFrames;
    }
}

// Chorus: out = dry x + the sum over three taps of wet_k x(t - d_k), each tap's delay swinging around `delay`
// ms by depth: d_k = delay (1 + depth sin(2 pi rate t + k pi / 2)); taps read the line with linear interpolation.
void Chorus(DSP::Data& d, const float* in, float* out, unsigned frames, int channels)
{
    const unsigned lineFrames = unsigned(100.0 * 2.0 * kOutputRate / 1000.0) + 4;
    if (d.delayFrames != lineFrames || d.delayChannels != channels)
    {
        d.delay.assign(size_t(lineFrames) * channels, 0.0f);
        d.delayFrames = lineFrames;
        d.delayChannels = channels;
        d.delayPos = 0;
    }
    const float dry = d.params[0];
    const float wet[3] = {d.params[1], d.params[2], d.params[3]};
    const double delayFrames = double(d.params[4]) * kOutputRate / 1000.0;
    const double rate = d.params[5], depth = d.params[6];
    for (unsigned i = 0; i < frames; ++i)
    {
        const double t = double(d.framesRun + i) / kOutputRate;
        for (int ch = 0; ch < channels; ++ch)
            d.delay[d.delayPos * channels + ch] = in[size_t(i) * channels + ch];
        for (int ch = 0; ch < channels; ++ch)
        {
            double sum = double(dry) * in[size_t(i) * channels + ch];
            for (int k = 0; k < 3; ++k)
            {
                const double back = delayFrames * (1.0 + depth * std::sin(2.0 * kPi * rate * t + k * kPi / 2.0));
                const double at = double(d.delayPos) - back + lineFrames;
                const size_t i0 = size_t(at) % lineFrames, i1 = (i0 + 1) % lineFrames;
                const double frac = at - std::floor(at);
                const double x0 = d.delay[i0 * channels + ch], x1 = d.delay[i1 * channels + ch];
                // Reading forward of the newest sample would wrap into the oldest: a tap of zero delay reads x.
                sum += wet[k] * (back <= 0.0 ? double(in[size_t(i) * channels + ch]) : x0 + (x1 - x0) * frac);
            }
            out[size_t(i) * channels + ch] = float(sum);
        }
        d.delayPos = (d.delayPos + 1) % lineFrames;
    }
    d.framesRun += frames;
}

// Soft clipper: y = (1 + k) x / (1 + k |x|) with k = 2 level / (1 - level).
void Distortion(const DSP::Data& d, const float* in, float* out, unsigned frames, int channels)
{
    const double level = std::min(0.9999, double(d.params[0]));
    const double k = 2.0 * level / (1.0 - level);
    for (size_t i = 0; i < size_t(frames) * channels; ++i)
        out[i] = float((1.0 + k) * in[i] / (1.0 + k * std::fabs(in[i])));
}
} // namespace

void RunDSP(DSP::Data& d, DSP* unit, const float* in, float* out, unsigned frames, int channels)
{
    if (d.read)
    {
        FMOD_DSP_STATE state{unit, d.user};
        std::vector<float> input(in, in + size_t(frames) * channels);
        std::copy(in, in + size_t(frames) * channels, out);
        d.read(&state, input.data(), out, frames, channels, channels);
        return;
    }
    switch (d.type)
    {
    case FMOD_DSP_TYPE_LOWPASS:
        Biquad(d, false, in, out, frames, channels);
        return;
    case FMOD_DSP_TYPE_HIGHPASS:
        Biquad(d, true, in, out, frames, channels);
        return;
    case FMOD_DSP_TYPE_ECHO:
        Echo(d, in, out, frames, channels);
        return;
    case FMOD_DSP_TYPE_DISTORTION:
        Distortion(d, in, out, frames, channels);
        return;
    case FMOD_DSP_TYPE_CHORUS:
        Chorus(d, in, out, frames, channels);
        return;
    case FMOD_DSP_TYPE_SFXREVERB:
    {
        ReverbParams p;
        std::memcpy(&p, d.params, sizeof(p));
        RunReverb(d.reverb, p, in, out, frames, channels);
        return;
    }
    default:
        // The other types keep their parameters and pass the signal through.
        if (in != out)
            std::copy(in, in + size_t(frames) * channels, out);
        return;
    }
}

// ---- SFX reverb

namespace
{

// -10000 mB and below is silence.
double Gain(float millibels) { return millibels <= -10000.0f ? 0.0 : std::pow(10.0, double(millibels) / 2000.0); }

// The coefficient a of y = (1 - a) x + a y' whose gain at `frequency` is `gain` (0 < gain <= 1).
double OnePoleFor(double gain, double frequency)
{
    if (gain >= 1.0 || frequency <= 0.0)
        return 0.0;
    gain = std::max(gain, 1e-4);
    const double c = std::cos(2.0 * kPi * std::min(frequency, kOutputRate * 0.49) / kOutputRate);
    const double g2 = gain * gain;
    const double A = g2 - 1.0, B = 2.0 - 2.0 * g2 * c;
    const double root = std::sqrt(std::max(0.0, B * B - 4.0 * A * A));
    const double a = (-B + root) / (2.0 * A);
    return std::clamp(a, 0.0, 0.9999);
}
} // namespace

DSP::Data::Data() = default;
DSP::Data::~Data() = default;

ReverbParams ReverbParamsOf(const FMOD_REVERB_PROPERTIES& r, float dryLevel)
{
    return ReverbParams{dryLevel,        float(r.Room),        float(r.RoomHF),    r.DecayTime,
                        r.DecayHFRatio,  float(r.Reflections), r.ReflectionsDelay, float(r.Reverb),
                        r.ReverbDelay,   r.Diffusion,          r.Density,          r.HFReference,
                        float(r.RoomLF), r.LFReference};
}

// out = dry x + early + late. The wet input is room x, shaped by a one-pole low-pass whose gain at the HF
// reference is RoomHF and a low shelf of gain RoomLF below the LF reference. Early: one tap of gain
// Reflections after ReflectionsDelay. Late: the wet input after ReflectionsDelay + ReverbDelay into four
// parallel combs (lengths scaled by density, feedback for a 60 dB decay over DecayTime, high frequencies
// damped below a ratio of 1), averaged, then two all-pass diffusers (0.7 x diffusion), at gain Reverb.
void RunReverb(std::unique_ptr<ReverbState>& state, const ReverbParams& p, const float* in, float* out, unsigned frames,
               int channels)
{
    channels = std::min(channels, kMaxReverbChannels);
    if (!state || state->channels != channels)
    {
        state = std::make_unique<ReverbState>();
        state->channels = channels;
        state->pre.assign(size_t(kPreDelayFrames) * channels, 0.0f);
        for (int k = 0; k < 4; ++k)
            state->combs[k].assign(size_t(kCombFrames[k]) * channels, 0.0f);
        for (int k = 0; k < 2; ++k)
            state->allpasses[k].assign(size_t(kAllpassFrames[k]) * channels, 0.0f);
    }
    ReverbState& st = *state;
    const double dry = Gain(p.dryLevel), room = Gain(p.room), early = Gain(p.reflections), late = Gain(p.reverb);
    const double hfA = OnePoleFor(Gain(p.roomHF), p.hfReference);
    const double lfGain = Gain(p.roomLF);
    const double lfA = std::exp(-2.0 * kPi * std::max(1.0f, p.lfReference) / kOutputRate);
    const unsigned earlyAt = std::min(kPreDelayFrames - 1, unsigned(std::lround(p.reflectionsDelay * kOutputRate)));
    const unsigned lateAt =
        std::min(kPreDelayFrames - 1, unsigned(std::lround((p.reflectionsDelay + p.reverbDelay) * kOutputRate)));
    const double densityScale = 0.6 + 0.4 * std::clamp(double(p.density), 0.0, 100.0) / 100.0;
    unsigned combLength[4];
    double feedback[4];
    for (int k = 0; k < 4; ++k)
    {
        combLength[k] = std::max(1u, unsigned(kCombFrames[k] * densityScale));
        feedback[k] = std::pow(10.0, -3.0 * combLength[k] / (std::max(0.1f, p.decayTime) * double(kOutputRate)));
    }
    const double dampCoefficient = p.decayHFRatio >= 1.0f ? 0.0 : (1.0 - std::max(0.1f, p.decayHFRatio)) * 0.5;
    const double diffusion = 0.7 * std::clamp(double(p.diffusion), 0.0, 100.0) / 100.0;
    for (unsigned i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            const double x = in[size_t(i) * channels + ch];
            // The wet input: room gain, the HF one-pole, the LF shelf.
            double w = room * x;
            st.hf[ch] = (1.0 - hfA) * w + hfA * st.hf[ch];
            w = st.hf[ch];
            st.lf[ch] = (1.0 - lfA) * w + lfA * st.lf[ch];
            w += (lfGain - 1.0) * st.lf[ch];
            st.pre[st.prePos * channels + ch] = float(w);
            auto back = [&](unsigned n)
            { return st.pre[((st.prePos + kPreDelayFrames - n) % kPreDelayFrames) * channels + ch]; };
            const double e = early * back(earlyAt);
            const double lateIn = back(lateAt);
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                float& cell = st.combs[k][(st.combPos[k] % combLength[k]) * channels + ch];
                const double y = cell;
                st.damp[k][ch] = (1.0 - dampCoefficient) * y + dampCoefficient * st.damp[k][ch];
                cell = float(lateIn + feedback[k] * st.damp[k][ch]);
                sum += y;
            }
            double v = sum / 4.0;
            for (int k = 0; k < 2; ++k)
            {
                float& cell = st.allpasses[k][st.allpassPos[k] * channels + ch];
                const double delayed = cell;
                const double y = -diffusion * v + delayed;
                cell = float(v + diffusion * y);
                v = y;
            }
            out[size_t(i) * channels + ch] = float(dry * x + e + late * v);
        }
        st.prePos = (st.prePos + 1) % kPreDelayFrames;
        for (int k = 0; k < 4; ++k)
            st.combPos[k] = (st.combPos[k] + 1) % combLength[k];
        for (int k = 0; k < 2; ++k)
            st.allpassPos[k] = (st.allpassPos[k] + 1) % kAllpassFrames[k];
    }
}

void FFT(float* re, float* im, unsigned n)
{
    for (unsigned i = 1, j = 0; i < n; ++i)
    {
        unsigned bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
        {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (unsigned len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * kPi / len;
        for (unsigned i = 0; i < n; i += len)
            for (unsigned k = 0; k < len / 2; ++k)
            {
                const double wr = std::cos(angle * k), wi = std::sin(angle * k);
                const unsigned a = i + k, b = i + k + len / 2;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = float(re[a] - tr);
                im[b] = float(im[a] - ti);
                re[a] = float(re[a] + tr);
                im[a] = float(im[a] + ti);
            }
    }
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp)
{
    if (!dsp)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = nullptr;
    if (type <= FMOD_DSP_TYPE_MIXER || type > 25)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (!impl->initialised)
        return FMOD_ERR_UNINITIALIZED;
    DSP* unit = new DSP;
    unit->d = new DSP::Data;
    unit->d->sys = impl;
    unit->d->holdsSystem = true;
    HoldSystem(impl);
    unit->d->type = type;
    const Params p = ParamsOf(type);
    for (int i = 0; i < p.count; ++i)
        unit->d->params[i] = p.table[i].def;
    *dsp = unit;
    return FMOD_OK;
}

FMOD_RESULT System::createDSP(FMOD_DSP_DESCRIPTION* description, DSP** dsp)
{
    if (!dsp || !description)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = nullptr;
    std::lock_guard<std::recursive_mutex> l(impl->lock);
    if (!impl->initialised)
        return FMOD_ERR_UNINITIALIZED;
    DSP* unit = new DSP;
    unit->d = new DSP::Data;
    unit->d->sys = impl;
    unit->d->holdsSystem = true;
    HoldSystem(impl);
    unit->d->read = description->read;
    unit->d->user = description->userdata;
    *dsp = unit;
    return FMOD_OK;
}

DSP::~DSP()
{
    SystemImpl* held = d->holdsSystem ? d->sys : nullptr;
    delete d;
    if (held)
        DropSystem(held);
}
FMOD_RESULT DSP::release()
{
    {
        SystemImpl* sys = d->sys;
        std::lock_guard<std::recursive_mutex> l(sys->lock);
        if (d->type == FMOD_DSP_TYPE_MIXER)
            return FMOD_ERR_INVALID_HANDLE; // a group's head goes with its group
        remove();
        for (unsigned i = 0; i < sys->slots.size(); ++i)
            if (sys->slots[i].used && sys->slots[i].dsp == this)
                sys->endSlot(i);
    }
    delete this;
    return FMOD_OK;
}
FMOD_RESULT DSP::remove()
{
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    if (ChannelGroup* owner = d->owner)
    {
        auto& chain = owner->d->dsps;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        d->owner = nullptr;
    }
    return FMOD_OK;
}
FMOD_RESULT DSP::setActive(bool active)
{
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    d->active = active;
    return FMOD_OK;
}
FMOD_RESULT DSP::setBypass(bool bypass)
{
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    d->bypass = bypass;
    return FMOD_OK;
}
FMOD_RESULT DSP::getBypass(bool* bypass)
{
    if (!bypass)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = d->bypass;
    return FMOD_OK;
}
FMOD_RESULT DSP::setParameter(int index, float value)
{
    const Params p = ParamsOf(d->type);
    if (index < 0 || index >= p.count || std::isnan(value))
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    d->params[index] = std::clamp(value, p.table[index].min, p.table[index].max);
    return FMOD_OK;
}
FMOD_RESULT DSP::getParameter(int index, float* value, char* valuestr, int valuestrlen)
{
    const Params p = ParamsOf(d->type);
    if (index < 0 || index >= p.count)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    if (value)
        *value = d->params[index];
    if (valuestr && valuestrlen > 0)
        CLocaleSnprintf(valuestr, size_t(valuestrlen), "%.2f", double(d->params[index]));
    return FMOD_OK;
}
FMOD_RESULT DSP::getUserData(void** user)
{
    if (!user)
        return FMOD_ERR_INVALID_PARAM;
    *user = d->user;
    return FMOD_OK;
}
FMOD_RESULT DSP::setUserData(void* user)
{
    d->user = user;
    return FMOD_OK;
}
void DSP::process(const float* in, float* out, unsigned int frames, int channels)
{
    std::lock_guard<std::recursive_mutex> l(d->sys->lock);
    RunDSP(*d, this, in, out, frames, channels);
}
} // namespace FMOD
