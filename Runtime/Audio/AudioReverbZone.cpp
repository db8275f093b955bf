// The reverb zone: a kit 3D reverb from a preset row or the zone's own fields.
//
// Rules kept: presets 0 to 26 are copied into the fields (the room roll-off becomes 0); any other value sends the
// zone's own record (flags 0x33f); the reverb is made when enabled, moved with the game object every frame.

#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// T is deduced from all three arguments, so the bounds must have the field's exact type: plain
// integers for int fields, an f suffix for float ones.
template <class T>
void Clamp(T& value, T low, T high)
{
    value = std::clamp(value, low, high);
}
} // namespace

// Runs the preset copy with the default preset, 1, so a new zone holds that row's values rather
// than the header's initialisers.
AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_Enabled = 1;
    ApplyPresetToFields();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    if (AudioManager* manager = GetAudioManager())
        manager->RemoveReverbZone(*this);
    // Covers the case of no manager; after a removal above it does nothing, because an unlinked
    // node has a null next.
    m_ZoneNode.RemoveFromList();
}

// One list serves every transfer type, so reading and writing visit the same fields in the same
// order; moving or renaming an entry changes the serialized layout.
template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

void AudioReverbZone::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // With a preset of 0 to 26 the row replaces the room values just loaded. With any other value
    // the fields are copied onto themselves and only the roll-off changes.
    ApplyPresetToFields();
    UpdateReverb();
}

void AudioReverbZone::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Must follow the line above, since it compares with the corrected minimum: -5 and -8 become 0
    // and 0, while 20 and 15 become 20 and 20.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    Clamp(m_Room, -10000, 0);
    Clamp(m_RoomHF, -10000, 0);
    Clamp(m_DecayTime, 0.1f, 20.0f);
    Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    Clamp(m_Reflections, -10000, 1000);
    Clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    Clamp(m_Reverb, -10000, 2000);
    Clamp(m_ReverbDelay, 0.0f, 0.1f);
    Clamp(m_HFReference, 1000.0f, 20000.0f);
    Clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    Clamp(m_Diffusion, 0.0f, 100.0f);
    Clamp(m_Density, 0.0f, 100.0f);
    Clamp(m_LFReference, 20.0f, 1000.0f);
    Clamp(m_RoomLF, -10000, 0);
}

void AudioReverbZone::Reset()
{
    Behaviour::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    // Set before the copy below, which reads it to choose the row.
    m_ReverbPreset = 1;
    ApplyPresetToFields();
}

FMOD_REVERB_PROPERTIES AudioReverbZone::GetReverbProperties() const
{
    // Preset 5 returns row 5 and ignores the zone's fields; -1 or 27 falls through to them.
    if (IsReverbPreset(m_ReverbPreset))
        return GetReverbPreset(m_ReverbPreset);
    // Value-initialised, so a member not assigned below is zero. The constants that follow are
    // values for which the zone has no field.
    FMOD_REVERB_PROPERTIES p{};
    p.Instance = 0;
    p.Environment = -1;
    p.EnvDiffusion = 1.0f;
    p.Room = m_Room;
    p.RoomHF = m_RoomHF;
    p.RoomLF = m_RoomLF;
    p.DecayTime = m_DecayTime;
    p.DecayHFRatio = m_DecayHFRatio;
    p.DecayLFRatio = 1.0f;
    p.Reflections = m_Reflections;
    p.ReflectionsDelay = m_ReflectionsDelay;
    p.Reverb = m_Reverb;
    p.ReverbDelay = m_ReverbDelay;
    p.ModulationTime = 0.25f;
    p.ModulationDepth = 0.0f;
    p.HFReference = m_HFReference;
    p.LFReference = m_LFReference;
    p.Diffusion = m_Diffusion;
    p.Density = m_Density;
    p.Flags = 0x33f;
    return p;
}

void AudioReverbZone::ApplyPresetToFields()
{
    const FMOD_REVERB_PROPERTIES p = GetReverbProperties();
    m_Room = p.Room;
    m_RoomHF = p.RoomHF;
    m_RoomLF = p.RoomLF;
    m_DecayTime = p.DecayTime;
    m_DecayHFRatio = p.DecayHFRatio;
    m_Reflections = p.Reflections;
    m_ReflectionsDelay = p.ReflectionsDelay;
    m_Reverb = p.Reverb;
    m_ReverbDelay = p.ReverbDelay;
    m_HFReference = p.HFReference;
    m_LFReference = p.LFReference;
    m_Diffusion = p.Diffusion;
    m_Density = p.Density;
    // The roll-off is not taken from the record, so every call overwrites it, even a loaded value.
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::Update()
{
    GameObject* go = GetGameObjectPtr();
    // The transform is tested here because GetTransform below is dereferenced without a check.
    if (m_KitReverb == nullptr || go == nullptr || go->GetTransformPtr() == nullptr)
        return;
    const Vector3f position = go->GetTransform().GetPosition();
    const FMOD_VECTOR kitPosition{position.x, position.y, position.z};
    m_KitReverb->set3DAttributes(&kitPosition, m_MinDistance, m_MaxDistance);
}

// The record is sent even when Update returns early for want of a game object or transform; the
// reverb then keeps its earlier position and distances.
void AudioReverbZone::UpdateReverb()
{
    if (m_KitReverb == nullptr)
        return;
    Update();
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperties();
    m_KitReverb->setProperties(&properties);
}

void AudioReverbZone::CreateReverb()
{
    AudioManager* manager = GetAudioManager();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    // An existing reverb is reused, so enabling the zone again only reactivates it and sends its
    // current state.
    if (m_KitReverb == nullptr)
    {
        const FMOD_RESULT result = manager->GetFMODSystem()->createReverb(&m_KitReverb);
        if (result != FMOD_OK)
        {
            ErrorString(FMOD_ErrorString(result));
            // Keeps the pointer null after a failure, so the steps below skip the reverb and a
            // later call tries again.
            m_KitReverb = nullptr;
        }
    }
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(true);
    UpdateReverb();
    manager->GetFMODSystem()->update();
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    // Clearing the pointer makes a second release harmless and lets CreateReverb build a new
    // reverb after an audio reset.
    m_KitReverb = nullptr;
}

void AudioReverbZone::AddToManager()
{
    CreateReverb();
    // The zone is listed even if creation failed; its frame update then returns at once until a
    // reverb exists.
    if (AudioManager* manager = GetAudioManager())
        manager->AddReverbZone(*this);
}

void AudioReverbZone::RemoveFromManager()
{
    // The reverb is silenced but kept for the next enable. Once unlisted, the zone gets no frame
    // updates, so CreateReverb has to send the position again.
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManager())
        manager->RemoveReverbZone(*this);
}

VORNA_REGISTER_CLASS(AudioReverbZone, Behaviour, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioReverbZone)
