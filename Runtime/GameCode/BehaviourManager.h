// The update managers: Behaviours kept in intrusive lists grouped by execution order, called once per
// pass; Behaviours may be added, removed or re-added while a pass runs. Main thread only.
#pragma once

#include <map>

class Behaviour;

// Both links null: in no list. A node is in at most one list at a time.
struct BehaviourListNode
{
    BehaviourListNode* prev = nullptr;
    BehaviourListNode* next = nullptr;
    Behaviour* owner = nullptr;

    explicit BehaviourListNode(Behaviour* o = nullptr) : owner(o) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    bool IsInList() const { return prev != nullptr; }
    void RemoveFromList()
    {
        if (prev == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = nullptr;
        next = nullptr;
    }
};

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    // Takes the node out of any list, then appends it to the pending list of the order.
    void LinkBehaviour(BehaviourListNode& node, int executionOrder);
    void UnlinkBehaviour(BehaviourListNode& node);

    bool IsEmpty() const;

protected:
    // Self-linked sentinels, created on first use of an order.
    struct Lists
    {
        BehaviourListNode* active;
        BehaviourListNode* pending;
    };

    // Splices every pending list onto the end of its active list.
    void IntegrateLists();
    // One pass calling `call` on each Behaviour in execution order.
    template <class Call>
    void CommonUpdate(Call call);

    std::map<int, Lists> m_Lists;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Runs after the queued native script messages; nothing in the engine joins it yet.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
