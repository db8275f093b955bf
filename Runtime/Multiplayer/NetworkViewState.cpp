// State synchronisation: a view's state message (a time marker, the time, 127 update or 128 initial state,
// the view ID, the observed component's values through the state packer), its sending to the players that
// should get it, and its arrival. Observed rigid bodies (through the physics module's slot), transforms and
// legacy animations (through the animation module's network provider) are synchronised here.
//
// Rules kept: a server applies state only from the view's owner; a state holding values that are not finite is
// dropped whole; a view without an ID sends no state and state naming the unassigned ID is refused (it would land on
// any other view still without one); a view ID outside the encoding is reported and its state not sent. A legacy
// animation's state count is not on the wire (at most 4,096 states); a script is packed only through the installed
// `SetScriptStateSerializer`, else the view reports it cannot be synchronised.
#include "Runtime/Multiplayer/NetworkView.h"

#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Multiplayer/StatePacker.h"
#include "Runtime/Transform/Transform.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr float kPositionThreshold = 1e-5f;
constexpr float kRotationThreshold = 1e-4f;
constexpr float kScaleThreshold = 1e-5f;
constexpr float kVelocityThreshold = 1e-5f;
constexpr float kAnimationThreshold = 0.01f;
// The observed kinds kept in modules above this one, known by their class ids.
constexpr int kRigidbodyClassID = 54;
constexpr int kAnimationClassID = 111;
constexpr int kScriptClassID = 114;
ScriptStateSerializer gScriptStateSerializer = nullptr;
constexpr size_t kAnimationRecordSize = 12;
// An animation with more states than this is not synchronised (its records would pass any message's size).
constexpr int kMaxAnimationStates = 4096;

bool SerializeTransformState(Transform& transform, StatePacker& packer)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.PackVector3(position, kPositionThreshold);
    packer.PackQuaternion(rotation, kRotationThreshold);
    packer.PackVector3(scale, kScaleThreshold);
    return packer.HasChanged();
}

bool AllFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool AllFinite(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void LogNotFinite(const char* kind, int viewInstanceID)
{
    LogMessage((std::string("Received ") + kind + " state with values that are not finite. Ignoring it.").c_str(), 0, "", 0,
               LogModeError, viewInstanceID);
}

// Writing takes the body's state from the physics module; reading packs into a zeroed record and hands it to
// the module. Without the module nothing is packed. Writing answers the changed flag; reading whether the state
// was applied (not when it was dropped).
bool SerializeRigidbodyState(Component& body, StatePacker& packer, int viewInstanceID)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return false;
    RigidbodyState state{};
    state.rotation = Quaternionf(0, 0, 0, 0);
    if (!packer.IsReading())
        physics->GetRigidbodyState(body, state);
    packer.PackVector3(state.position, kPositionThreshold);
    packer.PackQuaternion(state.rotation, kRotationThreshold);
    packer.PackVector3(state.velocity, kVelocityThreshold);
    packer.PackVector3(state.angularVelocity, kVelocityThreshold);
    if (packer.IsReading())
    {
        if (!AllFinite(state.position) || !AllFinite(state.rotation) || !AllFinite(state.velocity)
            || !AllFinite(state.angularVelocity))
        {
            LogNotFinite("a rigid body", viewInstanceID);
            return false;
        }
        physics->SetRigidbodyState(body, state);
        return true;
    }
    return packer.HasChanged();
}

// Each state in order: enabled, weight, time. The count is not on the wire: both peers hold the same states.
// Answers as the rigid body's serializer does.
bool SerializeAnimationState(Component& animation, StatePacker& packer, int viewInstanceID)
{
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    Animation& states = reinterpret_cast<Animation&>(animation);
    const int count = provider->CountStates(states);
    if (count <= 0 || count > kMaxAnimationStates)
        return false;
    std::vector<uint8_t> records(kAnimationRecordSize * static_cast<size_t>(count), 0);
    if (!packer.IsReading())
        provider->WriteStates(states, records.data(), count);
    bool finite = true;
    for (int i = 0; i < count; ++i)
    {
        uint8_t* record = records.data() + kAnimationRecordSize * static_cast<size_t>(i);
        bool enabled = record[0] != 0;
        float weight = 0.0f, time = 0.0f;
        std::memcpy(&weight, record + 4, sizeof weight);
        std::memcpy(&time, record + 8, sizeof time);
        packer.PackBool(enabled);
        packer.PackFloat(weight, kAnimationThreshold);
        packer.PackFloat(time, kAnimationThreshold);
        finite = finite && std::isfinite(weight) && std::isfinite(time);
        record[0] = enabled ? 1 : 0;
        std::memcpy(record + 4, &weight, sizeof weight);
        std::memcpy(record + 8, &time, sizeof time);
    }
    if (packer.IsReading())
    {
        if (!finite)
        {
            LogNotFinite("an animation", viewInstanceID);
            return false;
        }
        provider->ReadStates(states, records.data(), count);
        return true;
    }
    return packer.HasChanged();
}

// Answers false when the state was dropped.
bool DeserializeTransformState(Transform& transform, StatePacker& packer, int viewInstanceID)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.PackVector3(position, kPositionThreshold);
    packer.PackQuaternion(rotation, kRotationThreshold);
    packer.PackVector3(scale, kScaleThreshold);
    // Values from the wire that are not finite would spread through the hierarchy: such a state is dropped.
    if (!AllFinite(position) || !AllFinite(scale) || !AllFinite(rotation))
    {
        LogNotFinite("a transform", viewInstanceID);
        return false;
    }
    transform.SetLocalTRS(position, rotation, scale);
    return true;
}
} // namespace

void NetworkView::BroadcastState()
{
    SendState(m_Owner, true);
}

void NetworkView::SendState(const SystemAddress& target, bool broadcast)
{
    NetworkManager* manager = m_Manager;
    // A view without an ID has no name on the wire yet: its state would land on any other view still
    // without one.
    if (manager == nullptr || m_ViewID.IsUnassigned())
        return;
    std::vector<PlayerRecord> players = manager->GetPlayers();
    std::vector<const PlayerRecord*> updates;
    std::vector<const PlayerRecord*> initials;
    for (const PlayerRecord& player : players)
    {
        bool addressTest = broadcast ? player.address != target : player.address == target;
        bool qualifies = (manager->IsSendingEnabled(player.address, m_Group) && addressTest) || manager->IsClient();
        if (!qualifies || !CheckScope(player.scopeIndex))
            continue;
        if (GetInitialStateSent(player.scopeIndex))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            SetInitialStateSent(player.scopeIndex, true);
        }
    }
    BitStream& stream = manager->GetScratch();
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (!updates.empty())
    {
        std::vector<uint8_t> next;
        bool changed = delta ? PackState(stream, &next, m_LastSentState.data(),
                                         static_cast<int32_t>(m_LastSentState.size()), kStateUpdateMessage)
                             : PackState(stream, nullptr, nullptr, 0, kStateUpdateMessage);
        if (changed)
        {
            for (const PlayerRecord* player : updates)
                if (!manager->SendMessageTo(stream, HIGH_PRIORITY, delta ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED,
                                            player->address))
                    manager->NetError("Failed to send state update");
            manager->NetLogFull("Sending generic state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                                m_ViewID.ToString().c_str());
            m_LastSentState = std::move(next);
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> next;
        if (delta)
            PackState(stream, &next, nullptr, 0, kInitialStateMessage);
        else
            PackState(stream, nullptr, nullptr, 0, kInitialStateMessage);
        for (const PlayerRecord* player : initials)
            if (!manager->SendMessageTo(stream, HIGH_PRIORITY, RELIABLE_ORDERED, player->address))
                manager->NetError("Failed to send initial update");
        manager->NetLogFull("Sending generic initial state update, broadcast %s, view ID '%s'\n",
                            broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        m_LastSentState = std::move(next);
    }
}

bool NetworkView::PackState(BitStream& stream, std::vector<uint8_t>* nextState, const uint8_t* previousState,
                            int32_t previousSize, int messageID)
{
    stream.Reset();
    NetworkManager* manager = m_Manager;
    if (manager != nullptr && manager->IsClient() && manager->GetUseProxy())
        stream.WriteUInt8(kProxyStateMessage);
    stream.WriteUInt8(ID_TIMESTAMP);
    stream.WriteUInt64(manager != nullptr ? manager->GetTimestamp() : GetPeerTime());
    stream.WriteUInt8(static_cast<uint8_t>(messageID));
    if (!m_ViewID.Serialize(stream))
    {
        if (manager != nullptr)
            manager->NetError("View ID %s cannot be sent: it lies outside the range the network encodes",
                              m_ViewID.ToString().c_str());
        stream.Reset();
        return false;
    }
    Component* observed = m_Observed.Get();
    if (observed == nullptr)
        return false;
    StatePacker packer(stream, nextState, previousState, previousSize, false);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    if (observed->IsDerivedFrom(kRigidbodyClassID))
        return SerializeRigidbodyState(*observed, packer, GetInstanceID());
    if (observed->IsDerivedFrom(Transform::kClassID))
        return SerializeTransformState(static_cast<Transform&>(*observed), packer);
    if (observed->IsDerivedFrom(kAnimationClassID))
        return SerializeAnimationState(*observed, packer, GetInstanceID());
    if (observed->IsDerivedFrom(kScriptClassID) && gScriptStateSerializer != nullptr)
        return gScriptStateSerializer(*observed, packer, info);
    if (manager != nullptr)
        manager->NetError("The observed component of view ID %s (%s) cannot be synchronised",
                          m_ViewID.ToString().c_str(), observed->GetClassName());
    return false;
}

void NetworkView::ApplyStateUpdate(BitStream& stream, const NetworkMessageInfo& info, int messageID)
{
    NetworkManager* manager = m_Manager;
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (messageID == kInitialStateMessage)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (!m_InitialStateReceived && delta)
    {
        if (manager != nullptr)
            manager->NetError("Received state update for view ID %s but no initial state has ever been sent. "
                              "Ignoring message.\n",
                              m_ViewID.ToString().c_str());
        return;
    }
    std::vector<uint8_t> next;
    StatePacker packer = delta ? StatePacker(stream, &next, m_LastReceivedState.data(),
                                             static_cast<int32_t>(m_LastReceivedState.size()), true)
                               : StatePacker(stream, true);
    Component* observed = m_Observed.Get();
    if (observed == nullptr)
    {
        LogMessage("Receiving state for an object whose network view exists but the observed object no longer exists",
                   0, "", 0, LogModeInfo, GetInstanceID());
        return;
    }
    bool applied = false;
    if (observed->IsDerivedFrom(kRigidbodyClassID))
        applied = SerializeRigidbodyState(*observed, packer, GetInstanceID());
    else if (observed->IsDerivedFrom(Transform::kClassID))
        applied = DeserializeTransformState(static_cast<Transform&>(*observed), packer, GetInstanceID());
    else if (observed->IsDerivedFrom(kAnimationClassID))
        applied = SerializeAnimationState(*observed, packer, GetInstanceID());
    else if (observed->IsDerivedFrom(kScriptClassID) && gScriptStateSerializer != nullptr)
        applied = gScriptStateSerializer(*observed, packer, info);
    else
    {
        LogMessage("Network View synchronization error. Received packet but the observed class is not supported as a "
                   "synchronization type",
                   0, "", 0, LogModeError, GetInstanceID());
        return;
    }
    if (!applied)
        return;
    if (manager != nullptr)
        manager->NetLogFull("Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    m_LastReceivedState = delta ? std::move(next) : std::vector<uint8_t>();
}

void NetworkView::SetScriptStateSerializer(ScriptStateSerializer serializer)
{
    gScriptStateSerializer = serializer;
}
