// The audio bases and the built-in filter components. Each filter owns one DSP unit of a fixed kit type and
// pushes its clamped settings into the unit's parameters; the source or listener that hears it connects it.
#pragma once

#include <cstdint>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/AnimationCurve.h"

namespace FMOD
{
class DSP;
}

// The base of the listener and the source; each registers itself with the audio manager.
class AudioBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = 180;
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { m_Enabled = 1; }
    int VirtualGetClassID() const override { return kClassID; }
    static void RegisterClass();
};

class AudioFilter : public Behaviour
{
public:
    static constexpr int kClassID = 181;
    static constexpr int kNoUnit = 65536;

    AudioFilter(MemoryLabel label, ObjectCreationMode mode, int dspType) : Behaviour(label, mode), m_DSPType(dspType) {}
    ~AudioFilter() override;
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The parameter push (not per frame: load, enabling, and the source for the low-pass curve).
    void Update() override;
    static void RegisterClass();

    // The unit, created when missing.
    FMOD::DSP* GetDSP();
    FMOD::DSP* GetDSPIfCreated() const { return m_DSP; }
    void ReleaseDSP();
    int GetDSPType() const { return m_DSPType; }

protected:
    struct Parameter
    {
        float value;
        int index;
    };
    // The filter's (value, parameter index) pairs, in push order; returns the count (at most 16).
    virtual int GetParameters(Parameter* out) const = 0;
    void CreateDSP();

private:
    int m_DSPType;
    FMOD::DSP* m_DSP = nullptr;
};

class AudioChorusFilter : public AudioFilter
{
public:
    static constexpr int kClassID = 166;
    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, 12) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    static void RegisterClass();

    float m_DryMix = 0.5f, m_WetMix1 = 0.5f, m_WetMix2 = 0.5f, m_WetMix3 = 0.5f, m_Delay = 40.0f, m_Rate = 0.8f,
          m_Depth = 0.03f;

protected:
    int GetParameters(Parameter* out) const override;
};

class AudioDistortionFilter : public AudioFilter
{
public:
    static constexpr int kClassID = 170;
    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, 8) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    static void RegisterClass();

    float m_DistortionLevel = 0.5f;

protected:
    int GetParameters(Parameter* out) const override;
};

class AudioEchoFilter : public AudioFilter
{
public:
    static constexpr int kClassID = 168;
    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, 6) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    static void RegisterClass();

    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f, m_WetMix = 1.0f, m_DryMix = 1.0f;

protected:
    int GetParameters(Parameter* out) const override;
};

class AudioHighPassFilter : public AudioFilter
{
public:
    static constexpr int kClassID = 165;
    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, 5) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    static void RegisterClass();

    float m_CutoffFrequency = 5000.0f, m_HighpassResonanceQ = 1.0f;

protected:
    int GetParameters(Parameter* out) const override;
};

class AudioLowPassFilter : public AudioFilter
{
public:
    static constexpr int kClassID = 169;
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, 3) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Defaults, an empty curve, then CheckConsistency (which gives it its one key).
    void Reset() override;
    void CheckConsistency() override;
    static void RegisterClass();

    float m_CutoffFrequency = 5000.0f, m_LowpassResonanceQ = 1.0f;
    AnimationCurve lowpassLevelCustomCurve;

protected:
    int GetParameters(Parameter* out) const override;
};

class AudioReverbFilter : public AudioFilter
{
public:
    static constexpr int kClassID = 164;
    static constexpr int kUserPreset = 27;
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, 17) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void CheckConsistency() override;
    // Applies the preset to the fields, then pushes parameters 0 to 13.
    void Update() override;
    static void RegisterClass();
    // A preset of 0 to 26 overwrites the room, decay, reflection, reverb, reference, diffusion and density
    // fields from its row; the dry level, room roll-off and reflections delay keep their own values.
    void ApplyPreset();

    float m_DryLevel = 0.0f, m_Room = 0.0f, m_RoomHF = 0.0f, m_RoomRolloff = 10.0f, m_DecayTime = 1.0f,
          m_DecayHFRatio = 0.5f, m_ReflectionsLevel = -10000.0f, m_ReverbLevel = 0.0f, m_ReverbDelay = 0.04f,
          m_Diffusion = 100.0f, m_Density = 100.0f, m_HFReference = 5000.0f, m_RoomLF = 0.0f, m_LFReference = 250.0f,
          m_ReflectionsDelay = 0.0f;
    int m_ReverbPreset = kUserPreset;

protected:
    int GetParameters(Parameter* out) const override;
};

// Releases the units of every built-in filter on the game object (audio shutdown, for listeners).
class GameObject;
void ReleaseFilterDSPsOfGameObject(GameObject& gameObject);

void RegisterClass_AudioBehaviour();
void RegisterClass_AudioFilter();
void RegisterClass_AudioChorusFilter();
void RegisterClass_AudioDistortionFilter();
void RegisterClass_AudioEchoFilter();
void RegisterClass_AudioHighPassFilter();
void RegisterClass_AudioLowPassFilter();
void RegisterClass_AudioReverbFilter();
