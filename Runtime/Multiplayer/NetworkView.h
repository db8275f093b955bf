// NetworkView (class id 148): the component that makes a game object take part in networking. Carries the
// object's view ID, names the observed component whose state is synchronised, remembers its owner, which
// players have it in scope and were sent its initial state, and the last state sent and received (the
// delta bases). Bound to the network manager of slot 13 when it awakes. Main thread only.
#pragma once

#include "Platform/Peer/PeerTypes.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Multiplayer/NetworkViewID.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cstdint>
#include <vector>

class BitStream;
class NetworkManager;
class StatePacker;

// The script-side description of an arriving message.
struct NetworkMessageInfo
{
    double timestamp = -1.0; // seconds
    int32_t sender = -1;     // the sender's player number
    NetworkViewID viewID;
};

class StatePacker;

// Packs or reads the state of an observed script (its OnSerializeNetworkView) through the packer; answers
// whether anything changed (writing) or was applied (reading). Installed by the scripting side.
using ScriptStateSerializer = bool (*)(Component& script, StatePacker& packer, const NetworkMessageInfo& info);

class NetworkView : public Behaviour
{
public:
    static constexpr int kClassID = 148;
    enum StateSynchronization
    {
        kSyncOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~NetworkView() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID);
    const SystemAddress& GetOwnerAddress() const { return m_Owner; }
    int GetGroup() const { return m_Group; }
    // Groups are 0 to 31; others are taken modulo 32.
    void SetGroup(int group) { m_Group = ((group % 32) + 32) % 32; }
    int GetStateSynchronization() const { return m_StateSynchronization; }
    // Moves the view between the manager's synchronised and unsynchronised lists when it is enabled.
    void SetStateSynchronization(int mode);
    Component* GetObserved() const { return m_Observed.Get(); }
    void SetObserved(Component* observed) { m_Observed = PPtr<Component>(observed); }

    void SetScope(int scopeIndex, bool inScope);
    // A player the view has never heard of is in scope.
    bool CheckScope(int scopeIndex);
    void SetInitialStateSent(int scopeIndex, bool sent);
    bool GetInitialStateSent(int scopeIndex) const;
    size_t GetScopeSize() const { return m_Scope.size(); }
    void ClearInitialState();
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }

    // State synchronisation (NetworkViewState.cpp).
    void SendState(const SystemAddress& target, bool broadcast);
    void BroadcastState();
    // Writes the whole state message into `stream`; answers whether any value changed.
    bool PackState(BitStream& stream, std::vector<uint8_t>* nextState, const uint8_t* previousState,
                   int32_t previousSize, int messageID);
    // Reads the state after the view ID and applies it to the observed component.
    void ApplyStateUpdate(BitStream& stream, const NetworkMessageInfo& info, int messageID);

    NetworkManager* GetManager() const { return m_Manager; }
    // Called by a manager that goes away first.
    void ForgetManager() { m_Manager = nullptr; }

    static void RegisterClass();
    static void SetScriptStateSerializer(ScriptStateSerializer serializer);

private:
    NetworkManager* BindManager();
    bool SerializeObserved(StatePacker& packer, const NetworkMessageInfo& info);

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    SystemAddress m_Owner{0, 0, 0};
    int m_Group = 0;
    int m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_InitialStateReceived = false;
    NetworkManager* m_Manager = nullptr; // the manager holding this view in its lists; may be null
};

void RegisterClass_NetworkView();

template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", 16);
}
