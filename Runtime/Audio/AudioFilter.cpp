// The audio filter components (reverb, chorus, distortion, echo, high-pass, low-pass) and their kit units.
//
// Rules kept: each filter's unit is made on demand with bypass from its switch; `CheckConsistency` clamps the fields
// (the echo delay compared as signed); reverb presets 0 to 26 (`ReverbPresets`) are applied before parameters 0 to
// 13 are pushed, the room roll-off never sent; preset rows other than off and Generic are the project's own values.

#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>
#include <vector>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Platform/Audio/fmod.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
void Clamp(float& value, float low, float high) { value = std::clamp(value, low, high); }
} // namespace

// Releases the units of the built-in filters and of the script filters on one game object, while
// the components themselves stay. Both kinds make a new unit at their next GetDSP call. The script
// look-up is made with create false, so a release never brings a filter into being.
void ReleaseFilterDSPsOfGameObject(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        // The class test comes before the cast, because only an AudioFilter can be treated as one;
        // anything else is tried as a script component.
        if (IsDerivedFrom(gameObject.GetComponentClassIDAtIndex(i), AudioFilter::kClassID))
            static_cast<AudioFilter*>(component)->ReleaseDSP();
        else if (AudioCustomFilter* filter = component != nullptr ? GetScriptFilter(*component, false) : nullptr)
            filter->ReleaseDSP();
    }
}

// ---- AudioFilter

AudioFilter::~AudioFilter() { ReleaseDSP(); }

// Passes freshly loaded fields to a unit that already exists. It makes none itself, so a filter
// loaded before its unit gets its values pushed later, from AddToManager.
void AudioFilter::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    Update();
}

// Can be called repeatedly: it does nothing when the unit exists, when the filter has no unit
// type, or when there is no audio system yet. A failed creation is not logged and leaves m_DSP
// null, so the next call tries again. Only the bypass is set here; the parameters are pushed by
// Update.
void AudioFilter::CreateDSP()
{
    AudioManager* manager = GetAudioManager();
    if (m_DSP != nullptr || m_DSPType == kNoUnit || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    if (manager->GetFMODSystem()->createDSPByType(FMOD_DSP_TYPE(m_DSPType), &m_DSP) != FMOD_OK)
    {
        // Null is the one mark for "no unit" that the other methods test, so it is restored
        // whatever the failed call left in the pointer.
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

// Clearing the pointer makes a second call do nothing, so the destructor may follow an earlier
// ReleaseFilterDSPsOfGameObject, and it lets CreateDSP make a new unit afterwards.
void AudioFilter::ReleaseDSP()
{
    if (m_DSP != nullptr)
        m_DSP->release();
    m_DSP = nullptr;
}

// The order matters: Update returns at once without a unit, so the unit is made first. The bypass
// is lifted last, so that a unit kept in bypass since RemoveFromManager takes the current
// parameters before it is heard again.
void AudioFilter::AddToManager()
{
    CreateDSP();
    Update();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

// The unit is kept and only bypassed, so switching the filter on again reuses it instead of
// creating another.
void AudioFilter::RemoveFromManager()
{
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

// Pushes the whole parameter set each time, with no record of which values changed. A field
// changed in the component reaches the kit only through this call.
void AudioFilter::Update()
{
    if (m_DSP == nullptr)
        return;
    // GetParameters gets no size and writes straight into this array, so a filter may return at
    // most 16 entries. The largest set here is the reverb's, with 14.
    Parameter parameters[16];
    const int count = GetParameters(parameters);
    // The kit index comes from the entry and not from the loop counter, so a filter may skip
    // indices or list them in any order.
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
// Corrects the fields only; the unit keeps its old values until the next Update.
void AudioChorusFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    // Depth shares the 0 to 1 range of the four mix levels, so it is clamped in the same loop: a
    // stored 1.5 becomes 1, a stored -0.2 becomes 0.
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
    // The indices are not consecutive: wet mix goes to 4 and dry mix to 3, while index 2 is never
    // sent and keeps the value the kit gave it. The whole-number delay is sent as a float, so 500
    // goes out as 500.0.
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
    // The upper limit is also the divisor in the low-pass filter's default curve key, which is why
    // the same range there keeps that key between 0 and 1.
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
    TransferAnimationCurve(transfer, lowpassLevelCustomCurve, "lowpassLevelCustomCurve", 1);
}
// Emptying the curve is what makes the closing CheckConsistency call put in a new default key.
// With the cutoff reset to 5000, that key has the value 1 - 5000 / 22000, about 0.773. Without the
// call the curve would stay empty.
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
    // Runs after the cutoff is clamped, so the key's value stays within 0 and 1: a cutoff of 22000
    // gives 0, and 10 gives about 0.9995. A curve that already has a key is left alone, so a later
    // cutoff change does not move the default key.
    if (lowpassLevelCustomCurve.GetKeyCount() == 0)
        lowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
}
// The custom curve is not among the parameters; only the cutoff and the resonance reach the unit
// from here.
int AudioLowPassFilter::GetParameters(Parameter* out) const
{
    out[0] = {m_CutoffFrequency, 0};
    out[1] = {m_LowpassResonanceQ, 1};
    return 2;
}

// ---- SFX reverb

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}
void AudioReverbFilter::Reset()
{
    AudioFilter::Reset();
    m_DryLevel = m_Room = m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    // This is the bottom of the range that CheckConsistency allows, so reflections start at their
    // lowest level, while the other levels start at 0.
    m_ReflectionsLevel = -10000.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbPreset = kUserPreset;
}
// The dry and room levels can only attenuate, with 0 as their top, whereas reflections may go up
// to 1000 and reverb up to 2000, so those two are clamped apart from the loop.
void AudioReverbFilter::CheckConsistency()
{
    AudioFilter::CheckConsistency();
    for (float* level : {&m_DryLevel, &m_Room, &m_RoomHF, &m_RoomLF})
        Clamp(*level, -10000.0f, 0.0f);
    Clamp(m_RoomRolloff, 0.0f, 10.0f);
    Clamp(m_DecayTime, 0.1f, 20.0f);
    Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    Clamp(m_ReflectionsLevel, -10000.0f, 1000.0f);
    Clamp(m_ReverbLevel, -10000.0f, 2000.0f);
    Clamp(m_ReverbDelay, 0.0f, 0.1f);
    Clamp(m_Diffusion, 0.0f, 100.0f);
    Clamp(m_Density, 0.0f, 100.0f);
    Clamp(m_HFReference, 20.0f, 20000.0f);
    Clamp(m_LFReference, 20.0f, 10000.0f);
}
// Copies the chosen preset's row over the component's own fields, so a value set by hand in one of
// them is lost at the next Update while a preset is selected. An index that IsReverbPreset rejects
// leaves the fields as they are. The dry level is not written here and stays adjustable under
// every preset.
void AudioReverbFilter::ApplyPreset()
{
    if (!IsReverbPreset(m_ReverbPreset))
        return;
    const FMOD_REVERB_PROPERTIES& row = GetReverbPreset(m_ReverbPreset);
    m_Room = float(row.Room);
    m_RoomHF = float(row.RoomHF);
    m_RoomLF = float(row.RoomLF);
    m_DecayTime = row.DecayTime;
    m_DecayHFRatio = row.DecayHFRatio;
    m_ReflectionsLevel = float(row.Reflections);
    m_ReverbLevel = float(row.Reverb);
    m_ReverbDelay = row.ReverbDelay;
    m_HFReference = row.HFReference;
    m_LFReference = row.LFReference;
    m_Diffusion = row.Diffusion;
    m_Density = row.Density;
}
// The preset must be applied first, since the base Update reads the fields through GetParameters.
// It is applied even when no unit exists, because the check for one comes only in the base method.
void AudioReverbFilter::Update()
{
    ApplyPreset();
    AudioFilter::Update();
}
int AudioReverbFilter::GetParameters(Parameter* out) const
{
    // Listed by kit index, which differs from the order in Transfer: m_ReflectionsDelay is stored
    // near the end but has index 6. Each value must stay paired with its own index when entries
    // are moved.
    const Parameter all[] = {{m_DryLevel, 0},         {m_Room, 1},         {m_RoomHF, 2},
                             {m_DecayTime, 3},        {m_DecayHFRatio, 4}, {m_ReflectionsLevel, 5},
                             {m_ReflectionsDelay, 6}, {m_ReverbLevel, 7},  {m_ReverbDelay, 8},
                             {m_Diffusion, 9},        {m_Density, 10},     {m_HFReference, 11},
                             {m_RoomLF, 12},          {m_LFReference, 13}};
    std::copy(std::begin(all), std::end(all), out);
    return int(std::size(all));
}

// The concrete filters name AudioFilter as their parent, the relation
// ReleaseFilterDSPsOfGameObject tests before its cast, so a new built-in filter needs the same
// parent to have its unit released there.
VORNA_REGISTER_CLASS(AudioBehaviour, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(AudioFilter, Behaviour, kAbstract)
VORNA_REGISTER_CLASS(AudioChorusFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioDistortionFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioEchoFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioHighPassFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioLowPassFilter, AudioFilter, kConcrete)
VORNA_REGISTER_CLASS(AudioReverbFilter, AudioFilter, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioChorusFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioDistortionFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioEchoFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioHighPassFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioLowPassFilter)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioReverbFilter)
