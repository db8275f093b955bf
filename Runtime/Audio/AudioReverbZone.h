// AudioReverbZone (ClassID 167): one of the kit's 3D reverbs at its game object's position, heard fully
// within the minimum distance and fading out to the maximum. A preset of 0 to 26 selects a row of the shared
// preset table; any other value uses the zone's own fields. Main thread only.
#pragma once

#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/GameCode/Behaviour.h"

namespace FMOD
{
class Reverb;
}
struct FMOD_REVERB_PROPERTIES;

class AudioReverbZone : public Behaviour, public AudioReverbZoneBase
{
public:
    static constexpr int kClassID = 167;

    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // AudioReverbZoneBase: position and distances each frame; the reverb made again after a reset.
    void Update() override;
    void CreateReverb() override;
    void ReleaseReverb() override;

    // The record sent to the kit: the preset's row, or the zone's own fields.
    FMOD_REVERB_PROPERTIES GetReverbProperties() const;
    // Copies the record's room values into the fields; the room roll-off becomes 0.
    void ApplyPresetToFields();
    // Pushes position, distances and the record; nothing without a reverb.
    void UpdateReverb();
    FMOD::Reverb* GetReverb() const { return m_KitReverb; }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int m_ReverbPreset = 1;
    int m_Room = -1000;
    int m_RoomHF = -100;
    float m_DecayTime = 1.49f;
    float m_DecayHFRatio = 0.83f;
    int m_Reflections = -2602;
    float m_ReflectionsDelay = 0.007f;
    int m_Reverb = 200;
    float m_ReverbDelay = 0.011f;
    float m_HFReference = 5000.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_LFReference = 250.0f;
    int m_RoomLF = 0;

private:
    FMOD::Reverb* m_KitReverb = nullptr;
};

void RegisterClass_AudioReverbZone();
