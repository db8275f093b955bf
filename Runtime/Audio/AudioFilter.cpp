#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
void Clamp(float& value, float low, float high) { value = std::clamp(value, low, high); }
} // namespace

// ---- AudioFilter

AudioFilter::~AudioFilter() { ReleaseDSP(); }

void AudioFilter::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    Update();
}

void AudioFilter::CreateDSP()
{
    AudioManager* manager = GetAudioManager();
    if (m_DSP != nullptr || m_DSPType == kNoUnit || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    if (manager->GetFMODSystem()->createDSPByType(FMOD_DSP_TYPE(m_DSPType), &m_DSP) != FMOD_OK)
    {
        m_DSP = nullptr;
        return;
    }
    m_DSP->setBypass(!GetEnabled());
}

FMOD::DSP* AudioFilter::GetDSP()
{
    CreateDSP();
    return m_DSP;
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP != nullptr)
        m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::AddToManager()
{
    CreateDSP();
    Update();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

void AudioFilter::Update()
{
    if (m_DSP == nullptr)
        return;
    Parameter parameters[16];
    const int count = GetParameters(parameters);
    for (int i = 0; i < count; ++i)
        m_DSP->setParameter(parameters[i].index, parameters[i].value);
}

// ---- Chorus

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}
void AudioChorusFilter::Reset()
{
    AudioFilter::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}
void AudioChorusFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3, &m_Depth})
        Clamp(*mix, 0.0f, 1.0f);
    Clamp(m_Delay, 0.1f, 100.0f);
    Clamp(m_Rate, 0.0f, 20.0f);
}
int AudioChorusFilter::GetParameters(Parameter* out) const
{
    const Parameter all[] = {{m_DryMix, 0}, {m_WetMix1, 1}, {m_WetMix2, 2}, {m_WetMix3, 3},
                             {m_Delay, 4},  {m_Rate, 5},    {m_Depth, 6}};
    std::copy(std::begin(all), std::end(all), out);
    return int(std::size(all));
}

// ---- Distortion

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}
void AudioDistortionFilter::Reset()
{
    AudioFilter::Reset();
    m_DistortionLevel = 0.5f;
}
void AudioDistortionFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    Clamp(m_DistortionLevel, 0.0f, 1.0f);
}
int AudioDistortionFilter::GetParameters(Parameter* out) const
{
    out[0] = {m_DistortionLevel, 0};
    return 1;
}

// ---- Echo

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}
void AudioEchoFilter::Reset()
{
    AudioFilter::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = m_DryMix = 1.0f;
}
void AudioEchoFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    // Compared as signed: a stored 0xFFFFFFFF is -1 and becomes the minimum.
    m_Delay = uint32_t(std::clamp(int32_t(m_Delay), 10, 5000));
    for (float* value : {&m_DecayRatio, &m_WetMix, &m_DryMix})
        Clamp(*value, 0.0f, 1.0f);
}
int AudioEchoFilter::GetParameters(Parameter* out) const
{
    const Parameter all[] = {{float(m_Delay), 0}, {m_DecayRatio, 1}, {m_WetMix, 4}, {m_DryMix, 3}};
    std::copy(std::begin(all), std::end(all), out);
    return int(std::size(all));
}

// ---- High-pass

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}
void AudioHighPassFilter::Reset()
{
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}
void AudioHighPassFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    Clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    Clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}
int AudioHighPassFilter::GetParameters(Parameter* out) const
{
    out[0] = {m_CutoffFrequency, 0};
    out[1] = {m_HighpassResonanceQ, 1};
    return 2;
}

// ---- Low-pass

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
}
void AudioLowPassFilter::Reset()
{
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    lowpassLevelCustomCurve = AnimationCurve();
    CheckConsistency();
}
void AudioLowPassFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    Clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    Clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
    if (lowpassLevelCustomCurve.GetKeyCount() == 0)
        lowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
}
int AudioLowPassFilter::GetParameters(Parameter* out) const
{
    out[0] = {m_CutoffFrequency, 0};
    out[1] = {m_LowpassResonanceQ, 1};
    return 2;
}

VORNA_REGISTER_CLASS(AudioBehaviour, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(AudioFilter, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(AudioChorusFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioDistortionFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioEchoFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioHighPassFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioLowPassFilter, AudioFilter, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioChorusFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioDistortionFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioEchoFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioHighPassFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioLowPassFilter)
