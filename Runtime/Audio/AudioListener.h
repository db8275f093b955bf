// AudioListener (ClassID 81): the ear of the 3D audio. Each frame (or each fixed step, when its game object
// or an ancestor has a rigid body) it hands the Transform's position, velocity and orientation to the kit
// as listener 0, and it puts the audio filters of its game object into the whole mix through the manager's
// "FX_IgnoreVol" group. Main thread only.
#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour, public AudioListenerBase
{
public:
    static constexpr int kClassID = 81;

    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
    }
    static void RegisterClass();
    static void InitializeClass();

    // The manager's per-frame and per-fixed-step calls: the velocity update mode is decided on the first
    // call; attributes go out in the step the mode names.
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Detaches each audio filter unit of the game object from wherever it is and puts it at the head of
    // the "FX_IgnoreVol" chain, in component order; kit failures are logged and the next goes on.
    void ApplyFilters() override;
    void UpdateAttributes();

    // 0 undecided, 1 fixed step, 2 every frame.
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

private:
    void DecideVelocityUpdateMode();

    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int m_VelocityUpdateMode = 0;
};

void RegisterClass_AudioListener();
