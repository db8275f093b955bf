// The update managers: Behaviours kept in intrusive lists grouped by execution order, called once per
// pass; Behaviours may be added, removed or re-added while a pass runs. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

class Behaviour;
struct BehaviourList;

// A Behaviour's update as one plain call the pass makes without reading the Behaviour: `code(target, data)`.
// A Behaviour publishes it into its slot once it knows the call is what its update would do, and withdraws it
// (BehaviourListNode::ClearDirectCall) before anything that call depends on changes; a slot taken into
// another list starts without one. `instanceID` goes to the failure handler.
struct BehaviourDirectCall
{
    void (*code)(void* target, const void* data) = nullptr;
    void* target = nullptr;
    const void* data = nullptr;
    int instanceID = 0;
};
// Called inside the pass's catch handler when a direct call throws: it may rethrow (`throw;`) what it does
// not handle. Without one the exception leaves the pass, as a throwing Update would.
using BehaviourDirectCallFailed = void (*)(const BehaviourDirectCall& call);
void SetBehaviourDirectCallFailedHandler(BehaviourDirectCallFailed handler);

// In no list while `list` is null. A node is in at most one list at a time; it lives in its Behaviour.
struct BehaviourListNode
{
    Behaviour* owner = nullptr;
    BehaviourList* list = nullptr;
    size_t index = 0; // the node's slot in `list`

    explicit BehaviourListNode(Behaviour* o = nullptr) : owner(o) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    bool IsInList() const { return list != nullptr; }
    inline void RemoveFromList();
    // The direct call of the node's slot (nothing while in no list).
    inline void SetDirectCall(const BehaviourDirectCall& call);
    inline void ClearDirectCall();
    inline bool HasDirectCall() const;
};

// The Behaviours of one execution order in call order, one slot each in a contiguous array the pass reads
// straight through. A removal empties its slot (a pass running skips it); the slots are closed up when no
// pass runs.
struct BehaviourList
{
    struct Slot
    {
        Behaviour* owner;
        BehaviourListNode* node;
        BehaviourDirectCall direct; // empty (null code) unless the owner published one
    };
    std::vector<Slot> slots;
    size_t holes = 0;

    bool IsEmpty() const { return slots.size() == holes; }
    void Append(BehaviourListNode& node);
    // Moves every node of `from` to the end of this list, in order; `from` becomes empty.
    void TakeAll(BehaviourList& from);
    void CloseHoles();
};

void BehaviourListNode::RemoveFromList()
{
    if (list == nullptr)
        return;
    list->slots[index] = {nullptr, nullptr, {}};
    ++list->holes;
    list = nullptr;
    index = 0;
}

void BehaviourListNode::SetDirectCall(const BehaviourDirectCall& call)
{
    if (list != nullptr)
        list->slots[index].direct = call;
}

void BehaviourListNode::ClearDirectCall()
{
    if (list != nullptr)
        list->slots[index].direct = {};
}

bool BehaviourListNode::HasDirectCall() const { return list != nullptr && list->slots[index].direct.code != nullptr; }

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
    // Created on first use of an order; the map's entries never move, so nodes may point at their lists.
    struct Lists
    {
        BehaviourList active;
        BehaviourList pending;
    };

    // Closes up the active lists (when no pass runs) and moves every pending list onto the end of its
    // active list.
    void IntegrateLists();
    // One pass calling `call` on each Behaviour in execution order.
    template <class Call>
    void CommonUpdate(Call call);

    std::map<int, Lists> m_Lists;
    int m_RunningPasses = 0; // a pass started inside a pass leaves the slots where they are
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
