// The intrusive Behaviour lists and the update pass shared by the four managers.
#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/GameCode/Behaviour.h"

namespace
{
void MakeEmpty(BehaviourListNode& head)
{
    head.prev = &head;
    head.next = &head;
}

bool IsEmptyList(const BehaviourListNode& head) { return head.next == &head; }

void Append(BehaviourListNode& head, BehaviourListNode& node)
{
    node.prev = head.prev;
    node.next = &head;
    head.prev->next = &node;
    head.prev = &node;
}

// Moves every node of `from` to the end of `to`, in order; `from` becomes empty.
void SpliceAll(BehaviourListNode& from, BehaviourListNode& to)
{
    if (IsEmptyList(from))
        return;
    BehaviourListNode* first = from.next;
    BehaviourListNode* last = from.prev;
    first->prev = to.prev;
    to.prev->next = first;
    last->next = &to;
    to.prev = last;
    MakeEmpty(from);
}

BehaviourListNode* NewHead()
{
    auto* head = new BehaviourListNode();
    MakeEmpty(*head);
    return head;
}

BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    // The Behaviours' nodes are not touched; only the heads are freed.
    for (auto& entry : m_Lists)
    {
        delete entry.second.active;
        delete entry.second.pending;
    }
}

void BaseBehaviourManager::LinkBehaviour(BehaviourListNode& node, int executionOrder)
{
    auto it = m_Lists.find(executionOrder);
    if (it == m_Lists.end())
        it = m_Lists.emplace(executionOrder, Lists{NewHead(), NewHead()}).first;
    node.RemoveFromList();
    Append(*it->second.pending, node);
}

void BaseBehaviourManager::UnlinkBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

bool BaseBehaviourManager::IsEmpty() const
{
    for (const auto& entry : m_Lists)
        if (!IsEmptyList(*entry.second.active) || !IsEmptyList(*entry.second.pending))
            return false;
    return true;
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
        SpliceAll(*entry.second.pending, *entry.second.active);
}

template <class Call>
void BaseBehaviourManager::CommonUpdate(Call call)
{
    IntegrateLists();
    // Orders added during the pass only have pending entries, so visiting them calls nothing.
    for (auto& entry : m_Lists)
    {
        BehaviourListNode& active = *entry.second.active;
        BehaviourListNode temporary;
        MakeEmpty(temporary);
        SpliceAll(active, temporary);
        while (!IsEmptyList(temporary))
        {
            // The first node moves to the end of the active list (unlinked from the head it is known to follow).
            BehaviourListNode& node = *temporary.next;
            temporary.next = node.next;
            node.next->prev = &temporary;
            Append(active, node);
            // May unlink, relink or destroy any Behaviour, this one included.
            call(*node.owner);
        }
    }
}

void BehaviourManager::Update()
{
    CommonUpdate([](Behaviour& b) { b.Update(); });
}

void FixedBehaviourManager::Update()
{
    CommonUpdate([](Behaviour& b) { b.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    CommonUpdate([](Behaviour& b) { b.LateUpdate(); });
}

void UpdateManager::Update()
{
    CommonUpdate([](Behaviour& b) { b.Update(); });
}

BehaviourManager& GetBehaviourManager() { return *gBehaviourManager; }
FixedBehaviourManager& GetFixedBehaviourManager() { return *gFixedBehaviourManager; }
LateBehaviourManager& GetLateBehaviourManager() { return *gLateBehaviourManager; }
UpdateManager& GetUpdateManager() { return *gUpdateManager; }

void Behaviour::CreateManagers()
{
    gBehaviourManager = new BehaviourManager();
    gFixedBehaviourManager = new FixedBehaviourManager();
    gLateBehaviourManager = new LateBehaviourManager();
    gUpdateManager = new UpdateManager();
}

void Behaviour::DestroyManagers()
{
    delete gBehaviourManager;
    gBehaviourManager = nullptr;
    delete gFixedBehaviourManager;
    gFixedBehaviourManager = nullptr;
    delete gLateBehaviourManager;
    gLateBehaviourManager = nullptr;
    delete gUpdateManager;
    gUpdateManager = nullptr;
}
