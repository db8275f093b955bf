// DSP units: the built-in filters, script-style read callbacks, and the FFT.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "Platform/Audio/KitImpl.h"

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
const ParamRange kChorus[] = {{0, 1, 0.5f}, {0, 1, 0.5f},  {0, 1, 0.5f}, {0, 1, 0.5f},
                              {0, 100, 40}, {0, 20, 0.8f}, {0, 1, 0.03f}};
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
    default:
        // Chorus, SFX reverb and the other types keep their parameters and pass the signal through.
        if (in != out)
            std::copy(in, in + size_t(frames) * channels, out);
        return;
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
    unit->d->read = description->read;
    unit->d->user = description->userdata;
    *dsp = unit;
    return FMOD_OK;
}

DSP::~DSP() { delete d; }
FMOD_RESULT DSP::release()
{
    SystemImpl* sys = d->sys;
    std::lock_guard<std::recursive_mutex> l(sys->lock);
    if (d->type == FMOD_DSP_TYPE_MIXER)
        return FMOD_ERR_INVALID_HANDLE; // a group's head goes with its group
    remove();
    for (unsigned i = 0; i < sys->slots.size(); ++i)
        if (sys->slots[i].used && sys->slots[i].dsp == this)
            sys->endSlot(i);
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
        std::snprintf(valuestr, size_t(valuestrlen), "%.2f", double(d->params[index]));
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
