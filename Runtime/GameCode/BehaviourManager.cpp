// The intrusive Behaviour lists and the update pass shared by the four managers.
#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/GameCode/Behaviour.h"

namespace
{
// How far ahead of the call the pass asks the caches for a Behaviour (its first lines) and, once that has
// arrived, for what its update reads elsewhere (its GameObject's state, its script instance). A slot with a
// direct call names its target itself: the pass asks for that alone, from the slot it reads anyway.
constexpr size_t kComponentAhead = 16;
constexpr size_t kReferencesAhead = 8;

BehaviourDirectCallFailed gDirectCallFailed = nullptr;

BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

// Counts the passes running, also when a call throws.
struct RunningPass
{
    explicit RunningPass(int& count) : running(count) { ++running; }
    ~RunningPass() { --running; }
    RunningPass(const RunningPass&) = delete;
    RunningPass& operator=(const RunningPass&) = delete;
    int& running;
};
}

void BehaviourList::Append(BehaviourListNode& node)
{
    node.list = this;
    node.index = slots.size();
    slots.push_back({node.owner, &node, {}});
}

void BehaviourList::TakeAll(BehaviourList& from)
{
    slots.reserve(slots.size() + from.slots.size() - from.holes);
    for (const Slot& slot : from.slots)
        if (slot.node != nullptr)
            Append(*slot.node);
    from.slots.clear();
    from.holes = 0;
}

void BehaviourList::CloseHoles()
{
    if (holes == 0)
        return;
    size_t kept = 0;
    for (const Slot& slot : slots)
        if (slot.node != nullptr)
        {
            slot.node->index = kept;
            slots[kept++] = slot;
        }
    slots.resize(kept);
    holes = 0;
}

void SetBehaviourDirectCallFailedHandler(BehaviourDirectCallFailed handler) { gDirectCallFailed = handler; }

BaseBehaviourManager::~BaseBehaviourManager() = default; // the Behaviours' nodes are not touched

void BaseBehaviourManager::LinkBehaviour(BehaviourListNode& node, int executionOrder)
{
    node.RemoveFromList();
    m_Lists[executionOrder].pending.Append(node);
}

void BaseBehaviourManager::UnlinkBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

bool BaseBehaviourManager::IsEmpty() const
{
    for (const auto& entry : m_Lists)
        if (!entry.second.active.IsEmpty() || !entry.second.pending.IsEmpty())
            return false;
    return true;
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
    {
        if (m_RunningPasses == 0)
            entry.second.active.CloseHoles();
        entry.second.active.TakeAll(entry.second.pending);
    }
}

template <class Call>
void BaseBehaviourManager::CommonUpdate(Call call)
{
    IntegrateLists();
    RunningPass running(m_RunningPasses);
    // Orders added during the pass only have pending entries, so visiting them calls nothing.
    for (auto& entry : m_Lists)
    {
        BehaviourList& list = entry.second.active;
        // Behaviours added during the pass go to the pending lists: the active list only grows by a pass
        // started inside this one, whose additions wait like the others. The slots are read afresh after
        // every call, which may remove (or destroy) any Behaviour, this one included, and empty its slot.
        const size_t count = list.slots.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (i + kComponentAhead < count)
            {
                const BehaviourList::Slot& ahead = list.slots[i + kComponentAhead];
                if (ahead.direct.code == nullptr && ahead.owner != nullptr)
                    ahead.owner->PrefetchForUpdate();
            }
            if (i + kReferencesAhead < count)
            {
                const BehaviourList::Slot& ahead = list.slots[i + kReferencesAhead];
                if (ahead.direct.code != nullptr)
                    __builtin_prefetch(ahead.direct.target);
                else if (ahead.owner != nullptr)
                    ahead.owner->PrefetchReferencesForUpdate();
            }
            const BehaviourList::Slot& slot = list.slots[i];
            if (slot.direct.code != nullptr)
            {
                // Copied first: the call may empty or move the slot.
                const BehaviourDirectCall direct = slot.direct;
                try
                {
                    direct.code(direct.target, direct.data);
                }
                catch (...)
                {
                    if (gDirectCallFailed == nullptr)
                        throw;
                    gDirectCallFailed(direct);
                }
            }
            else if (Behaviour* behaviour = slot.owner)
                call(*behaviour);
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
