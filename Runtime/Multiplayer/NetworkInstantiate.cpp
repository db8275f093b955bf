// Network instantiate and destroy: the internal calls "__RPCNetworkInstantiate" (group, the prefab's asset
// GUID, component index, position, rotation, the view IDs of the prefab's network views in hierarchy order)
// and "__RPCNetworkDestroy" (a view ID). A server checks that the sender owns every view it names, relays
// both to the other players and buffers instantiations for players joining later.
//
// Rules kept: a server takes instantiations only with IDs of the sender's own batches, at most 256 views, a count
// the message holds and a finite pose; destroys only from the view's owner (of an ID no view has, only from the
// player whose batch holds it), refused before relay and logged once per peer and interval; a client takes both
// only from its server. Scripts hear of a clone through `SetNetworkInstantiateCallback`.
#include "Runtime/Multiplayer/NetworkManager.h"

#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Multiplayer/StatePacker.h"
#include "Runtime/Transform/Transform.h"

#include <cmath>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace
{
NetworkInstantiateCallback gInstantiateCallback = nullptr;
// Kinds of refusal logged once per peer and interval.
constexpr int kRefusedDestroyKind = 0x10003;
constexpr int kMissedDestroyKind = 0x10004;

// The network views of a hierarchy: each game object's components in list order, then its children, depth
// first.
void CollectViews(Transform& transform, std::vector<NetworkView*>& views)
{
    GameObject* object = transform.GetGameObjectPtr();
    if (object != nullptr)
        for (int i = 0; i < object->GetComponentCount(); ++i)
            if (object->GetComponentClassIDAtIndex(i) == NetworkView::kClassID)
                views.push_back(static_cast<NetworkView*>(object->GetComponentPtrAtIndex(i)));
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectViews(*transform.GetChild(i), views);
}

Transform* RootOf(Object* clone)
{
    if (clone == nullptr)
        return nullptr;
    if (clone->IsDerivedFrom(GameObject::kClassID))
        return static_cast<GameObject*>(clone)->GetTransformPtr();
    GameObject* owner = static_cast<Component*>(clone)->GetGameObjectPtr();
    return owner != nullptr ? owner->GetTransformPtr() : nullptr;
}

bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void NetworkManager::SetNetworkInstantiateCallback(NetworkInstantiateCallback callback)
{
    gInstantiateCallback = callback;
}

int NetworkManager::AssignViewIDs(Transform& root, const std::vector<NetworkViewID>& ids)
{
    std::vector<NetworkView*> views;
    CollectViews(root, views);
    int left = static_cast<int>(ids.size());
    size_t next = 0;
    for (NetworkView* view : views)
    {
        if (left <= 0)
            return -1;
        view->SetViewID(ids[next++]);
        --left;
    }
    return left;
}

NetworkViewID NetworkManager::AllocateViewID()
{
    // A server hands out IDs of batches of its own.
    if (m_Role == kRoleServer && m_ViewIDAllocator.CountAvailable() == 0)
    {
        uint32_t batch = m_ViewIDAllocator.AllocateBatch(m_LocalPlayerID);
        if (batch != ViewIDAllocator::kNoBatch)
            m_ViewIDAllocator.FeedAvailableBatch(batch);
    }
    NetworkViewID id = m_ViewIDAllocator.AllocateViewID();
    if (id.IsUnassigned())
        NetError("No view IDs are left to allocate");
    return id;
}

Object* NetworkManager::Instantiate(GameObject& prefab, const Vector3f& position, const Quaternionf& rotation,
                                    int group)
{
    if (m_Role == kRoleNone)
    {
        NetError("Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    const NetworkAssetPrefabPair* pair = nullptr;
    for (const NetworkAssetPrefabPair& entry : m_AssetToPrefab)
        if (entry.second.instanceID == prefab.GetInstanceID())
        {
            pair = &entry;
            break;
        }
    if (pair == nullptr)
    {
        NetError("The object %s is not a prefab the network knows: it cannot be instantiated", prefab.GetName());
        return nullptr;
    }
    std::vector<NetworkView*> views;
    CollectViews(*prefab.GetTransformPtr(), views);
    BitStream parameters;
    parameters.WriteInt32(group);
    for (uint32_t word : pair->first.data)
        parameters.WriteUInt32(word);
    parameters.WriteUInt8(255);
    for (float f : {position.x, position.y, position.z})
        parameters.WriteFloat(f);
    for (float f : {rotation.x, rotation.y, rotation.z, rotation.w})
        parameters.WriteFloat(f);
    parameters.WriteInt32(static_cast<int32_t>(views.size()));
    for (size_t i = 0; i < views.size(); ++i)
    {
        NetworkViewID id = AllocateViewID();
        if (id.IsUnassigned() || !id.Serialize(parameters))
            return nullptr;
    }
    const uint64_t now = GetTimestamp();
    if (m_Role == kRoleClient)
        m_Peer->RPC("__RPCNetworkInstantiate", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false,
                    &now);
    else
    {
        SendToAllExcept("__RPCNetworkInstantiate", parameters, UNASSIGNED_SYSTEM_ADDRESS, &now, group);
        AddToBuffer("__RPCNetworkInstantiate", m_LocalPlayerID, NetworkViewID(), group, parameters);
    }
    parameters.ResetReadPointer();
    return NetworkInstantiate(parameters, GetOwnAddress(), now);
}

Object* NetworkManager::NetworkInstantiate(BitStream& parameters, const SystemAddress& sender, uint64_t timestamp)
{
    m_LastInstantiateRefused = true;
    int32_t group = 0, count = 0;
    NetworkAssetGUID guid;
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    bool ok = parameters.ReadInt32(group);
    for (uint32_t& word : guid.data)
        ok = ok && parameters.ReadUInt32(word);
    ok = ok && parameters.ReadUInt8(componentIndex) && parameters.ReadFloat(position.x) && parameters.ReadFloat(position.y)
         && parameters.ReadFloat(position.z) && parameters.ReadFloat(rotation.x) && parameters.ReadFloat(rotation.y)
         && parameters.ReadFloat(rotation.z) && parameters.ReadFloat(rotation.w) && parameters.ReadInt32(count);
    // Each view ID takes at least 16 bits: a count past what the bits hold is refused before anything is made.
    if (!ok || count < 0 || static_cast<size_t>(count) > parameters.GetNumberOfUnreadBits() / 16
        || count > static_cast<int32_t>(kMaxInstantiatedViews))
    {
        NetError("Network.Instantiate from %s refused: the message is damaged", sender.ToString().c_str());
        return nullptr;
    }
    std::vector<NetworkViewID> ids(static_cast<size_t>(count));
    for (NetworkViewID& id : ids)
        if (!id.Deserialize(parameters))
        {
            NetError("Network.Instantiate from %s refused: the message is damaged", sender.ToString().c_str());
            return nullptr;
        }
    if (!Finite(position) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z)
        || !std::isfinite(rotation.w))
    {
        NetError("Network.Instantiate from %s refused: its position or rotation is not finite", sender.ToString().c_str());
        return nullptr;
    }
    // A server makes views only with IDs of the sender's own batches.
    if (m_Role == kRoleServer && sender != GetOwnAddress())
    {
        const int player = GetPlayerID(sender);
        for (const NetworkViewID& id : ids)
            if (id.IsSceneID() || GetViewIDOwner(id) != player)
            {
                NetError("Network.Instantiate from player %d refused: view ID %s is not its own", player,
                         id.ToString().c_str());
                return nullptr;
            }
    }
    m_LastInstantiateRefused = false;
    const NetworkAssetPrefabPair* pair = nullptr;
    for (const NetworkAssetPrefabPair& entry : m_AssetToPrefab)
        if (entry.first == guid)
        {
            pair = &entry;
            break;
        }
    if (pair == nullptr)
    {
        NetError("Network.Instantiate on the receiving client failed because the asset couldn't be found in the "
                 "project");
        return nullptr;
    }
    Object* prefabObject = PPtrBase::Dereference(pair->second.instanceID);
    GameObject* prefab = prefabObject != nullptr && prefabObject->IsDerivedFrom(GameObject::kClassID)
                             ? static_cast<GameObject*>(prefabObject)
                             : nullptr;
    if (prefab == nullptr)
    {
        NetError("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (componentIndex != 255)
    {
        if (componentIndex >= prefab->GetComponentCount())
        {
            NetError("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentPtrAtIndex(componentIndex);
    }
    CloneRemapTable table;
    Object* clone = CloneObjectAt(*source, position, rotation, table);
    Transform* root = RootOf(clone);
    if (root == nullptr)
        return nullptr;
    if (AssignViewIDs(*root, ids) != 0)
        NetError("Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClones(table);
    if (gInstantiateCallback != nullptr && root->GetGameObjectPtr() != nullptr)
    {
        NetworkMessageInfo info;
        info.timestamp = static_cast<double>(timestamp) / 1000.0;
        info.sender = GetPlayerID(sender);
        gInstantiateCallback(*root->GetGameObjectPtr(), info);
    }
    return clone;
}

void NetworkManager::RPCNetworkInstantiate(RPCParameters* parameters)
{
    auto* manager = static_cast<NetworkManager*>(parameters->recipient->GetUserData());
    if (manager == nullptr)
        return;
    BitStream in;
    in.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    int32_t group = 0;
    if (!in.ReadInt32(group))
    {
        manager->NetError("Network.Instantiate from %s refused: the message is damaged",
                          parameters->sender.ToString().c_str());
        return;
    }
    if (manager->m_Role == kRoleClient && parameters->sender != manager->m_ServerAddress)
    {
        manager->NetError("Network.Instantiate from %s refused: it is not the server",
                          parameters->sender.ToString().c_str());
        return;
    }
    if (!manager->IsReceivingEnabled(parameters->sender, group))
    {
        manager->NetLog("Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    in.ResetReadPointer();
    const uint64_t timestamp = parameters->remoteTimestamp;
    Object* made = manager->NetworkInstantiate(in, parameters->sender, timestamp);
    // A server passes on (and buffers) only what it accepted: a refused call reaches no one.
    if (made == nullptr && manager->m_Role == kRoleServer && manager->m_LastInstantiateRefused)
        return;
    in.ResetReadPointer();
    manager->RelayRPC("__RPCNetworkInstantiate", kRPCAll | kRPCBuffered, NetworkViewID(), group,
                      timestamp != 0 ? &timestamp : nullptr, parameters->sender, in);
}

bool NetworkManager::NetworkDestroy(const NetworkViewID& viewID)
{
    NetworkView* view = FindView(viewID);
    if (view == nullptr || m_Role == kRoleNone)
        return false;
    BitStream parameters;
    viewID.Serialize(parameters);
    const int group = view->GetGroup();
    if (m_Role == kRoleClient)
        m_Peer->RPC("__RPCNetworkDestroy", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false,
                    nullptr);
    else
        SendToAllExcept("__RPCNetworkDestroy", parameters, UNASSIGNED_SYSTEM_ADDRESS, nullptr, group);
    if (GameObject* object = view->GetGameObjectPtr())
        DestroyObjectImmediate(object, false);
    return true;
}

void NetworkManager::RPCNetworkDestroy(RPCParameters* parameters)
{
    auto* manager = static_cast<NetworkManager*>(parameters->recipient->GetUserData());
    if (manager == nullptr)
        return;
    const SystemAddress sender = parameters->sender;
    BitStream in;
    in.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    NetworkViewID viewID;
    if (!viewID.Deserialize(in))
    {
        manager->NetError("Network.Destroy from %s refused: the message is damaged", sender.ToString().c_str());
        return;
    }
    manager->NetLogFull("Network destroying view ID '%s'", viewID.ToString().c_str());
    if (manager->m_Role == kRoleClient && sender != manager->m_ServerAddress)
    {
        manager->NetError("Network.Destroy from %s refused: it is not the server", sender.ToString().c_str());
        return;
    }
    const bool server = manager->m_Role == kRoleServer;
    NetworkView* view = manager->FindViewQuietly(viewID);
    // A server takes a destroy only from the view's owner, and of an ID no view has only from the player whose
    // batch holds it, before anything is relayed; its refusals and misses are logged once per peer and interval.
    const int player = manager->GetPlayerID(sender);
    if (server && (player == -1 || (view != nullptr ? view->GetOwnerAddress() != sender
                                                    : manager->GetViewIDOwner(viewID) != player)))
    {
        manager->LogRefusal(sender, kRefusedDestroyKind,
                            "Network.Destroy of view ID " + viewID.ToString() + " from " + sender.ToString() +
                                " refused: the sender does not own the view");
        return;
    }
    int group = 0;
    if (view != nullptr)
    {
        group = view->GetGroup();
        if (GameObject* object = view->GetGameObjectPtr())
            DestroyObjectImmediate(object, false);
    }
    else
        // Once per peer and interval on either side: a player's destroys of its own missing IDs, which the server
        // relays, fill no log of the server's or a client's.
        manager->LogRefusal(sender, kMissedDestroyKind,
                            "View ID " + viewID.ToString() + " not found during lookup. Strange behaviour may occur\n"
                                "Couldn't perform remote Network.Destroy because the network view '" +
                                viewID.ToString() + "' could not be located.");
    if (manager->m_Role == kRoleServer)
    {
        in.ResetReadPointer();
        manager->SendToAllExcept("__RPCNetworkDestroy", in, sender, nullptr, group);
    }
}
