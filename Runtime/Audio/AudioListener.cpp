// The audio listener: listener 0's position, velocity and orientation, and the filters on its game object.
//
// Rules kept: velocity is the last position's change times the step's inverse delta time (in the fixed step under a
// rigid body); the game object's audio filters go at the head of the "FX_IgnoreVol" chain, again on
// "OnDidAddComponent" and on reload.

#include "Runtime/Audio/AudioListener.h"

#include <cmath>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Feeds the kit's listener from a Transform and puts the game object's filter units into the mix.
// Update and FixedUpdate both settle the velocity mode on first use, then the one the mode names
// calls UpdateAttributes. Velocity needs a previous position, so AddToManager seeds the one that
// UpdateAttributes later replaces. ApplyFilters can run many times over the same units, so it
// detaches a unit before attaching it.
void DidAddComponent(void* receiver, int, MessageData&) { static_cast<AudioListener*>(receiver)->ApplyFilters(); }

// Unit length, or zero for a vector of length 1e-5 or less.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The length is tested before the division, so a zero vector does not give 1/0. (0, 0, 2) has
    // length 2 and is scaled by 0.5 to (0, 0, 1).
    return length > 1e-5f ? v * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
}

void LogKitError(FMOD_RESULT result)
{
    if (result != FMOD_OK)
        ErrorString(FMOD_ErrorString(result));
}
} // namespace

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManager())
        manager->RemoveListener(*this);
    // Unlinks the node even when there is no manager left to do it; a node still in a list would
    // lead the next walk to a destroyed listener.
    m_ListenerNode.RemoveFromList();
}

void AudioListener::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidAddComponent, &DidAddComponent, Component::kClassID);
}

void AudioListener::DecideVelocityUpdateMode()
{
    // The answer is kept once found, so a rigid body added later does not change the step. Without
    // a game object the mode stays 0 and neither update sends anything.
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*GetGameObjectPtr());
}

void AudioListener::Update()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == 2)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == 1)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    AudioManager* manager = GetAudioManager();
    GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || go == nullptr || go->GetTransformPtr() == nullptr)
        return;
    const Transform& transform = go->GetTransform();
    const Vector3f position = transform.GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // A move of 0.1 units in a step of 0.02 s (inverse 50) gives 5 units per second. Without a
    // time manager the velocity is zero.
    const float inverseStep = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    const Vector3f velocity = (position - m_LastPosition) * inverseStep;
    const Quaternionf rotation = transform.GetRotation();
    const Vector3f forward = NormalizedOrZero(RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f up = NormalizedOrZero(RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f)));
    manager->SetListenerAttributes(position, velocity, forward, up);
    // Must follow the velocity calculation, or the difference would be zero every time.
    m_LastPosition = position;
}

void AudioListener::AddToManager()
{
    GameObject* go = GetGameObjectPtr();
    // Without this seed, a listener enabled at x = 100 with an inverse step of 50 would first
    // report 5000 units per second, heard as a Doppler jump.
    if (go != nullptr && go->GetTransformPtr() != nullptr)
        m_LastPosition = go->GetTransform().GetPosition();
    if (AudioManager* manager = GetAudioManager())
        manager->AddListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManager())
        manager->RemoveListener(*this);
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManager();
    GameObject* go = GetGameObjectPtr();
    // The group is null until the audio system has started and again after shutdown; the manager's
    // reload calls this method once the group exists again.
    if (manager == nullptr || go == nullptr || manager->GetChannelGroupFXIgnoreVolume() == nullptr)
        return;
    // Since each unit goes in at the head, filters A then B end up as B, A counted from the head.
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Component* component = go->GetComponentPtrAtIndex(i);
        FMOD::DSP* unit = nullptr;
        // The class id test is what makes the static_cast to AudioFilter valid; other components
        // are asked for a script filter instead.
        if (::IsDerivedFrom(go->GetComponentClassIDAtIndex(i), AudioFilter::kClassID))
            unit = static_cast<AudioFilter*>(component)->GetDSP();
        else if (AudioCustomFilter* filter = component != nullptr ? GetScriptFilter(*component, true) : nullptr)
            unit = filter->GetDSP();
        if (unit == nullptr)
            continue;
        // The unit may still be connected from an earlier call, so it leaves its old place before
        // it is added again.
        LogKitError(unit->remove());
        LogKitError(manager->GetChannelGroupFXIgnoreVolume()->addDSP(unit, nullptr));
    }
}

VORNA_REGISTER_CLASS(AudioListener, AudioBehaviour, kConcrete, .init = &AudioListener::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AudioListener)
