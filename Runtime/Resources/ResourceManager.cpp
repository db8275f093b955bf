// ResourceManager: the transfer of the container and dependency lists, path lookup and dependency preload.
#include "Runtime/Resources/ResourceManager.h"

#include <algorithm>
#include <set>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Serialize/SharedTransfers.h"

namespace
{
// Serializes a map from path to object reference and a list of dependencies per object, and
// answers lookups on both. The map travels as a plain list of pairs, copied out before the
// transfer and copied back after it. The dependency list is sorted by instance ID after reading,
// because the preload finds its entries by binary search.
struct ContainerPair
{
    std::string first;
    PPtr<Object> second;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Align();
        transfer.Transfer(second, "second");
    }
};
}

template <class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    TransferArrayAs(transfer, m_Dependencies, "m_Dependencies", "vector", 0, 8);
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    std::vector<ContainerPair> pairs;
    if (!transfer.IsReading())
        for (const auto& [path, reference] : m_Container)
            pairs.push_back({path, reference});
    // A pair takes at least its string length and a reference.
    TransferArrayAs(transfer, pairs, "m_Container", "map", 0, 12);
    if (transfer.IsReading())
    {
        m_Container.clear();
        for (ContainerPair& pair : pairs)
            m_Container.emplace(std::move(pair.first), pair.second);
    }
    else if (transfer.IsRemapping())
    {
        // Remapping may have changed the references but not the paths. The pairs were copied in
        // the map's own order, so walking both in step puts each reference back on its entry.
        auto it = m_Container.begin();
        for (ContainerPair& pair : pairs)
            (it++)->second = pair.second;
    }
    TransferArrayAs(transfer, m_DependentAssets, "m_DependentAssets", "vector", 0, 12);
    if (transfer.IsReading())
        SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
                     { return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID(); });
}

ResourceManager::Range ResourceManager::FindResourcesByPath(const std::string& path) const
{
    // Only the query is lowercased, so a stored path is found only if it was serialized in lower
    // case.
    return m_Container.equal_range(ToLowerASCII(path));
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    std::set<int32_t> visited;
    std::vector<int32_t> pending{instanceID};
    // Depth first, in list order, as the recursive description reads.
    while (!pending.empty())
    {
        const int32_t id = pending.back();
        pending.pop_back();
        // Keeps cycles from looping forever: if A lists B and B lists A, the second visit to A
        // ends here.
        if (visited.count(id) != 0)
            continue;
        auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), id,
                                      [](const ResourceManager_Dependency& d, int32_t key)
                                      { return d.m_Object.GetInstanceID() < key; });
        // An object without an entry has no listed dependencies; if it was reached as a
        // dependency, it has already been dereferenced below.
        if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != id)
            continue;
        visited.insert(id);
        std::vector<int32_t> children;
        for (const PPtr<Object>& dependency : found->m_Dependencies)
        {
            // Called for its effect of bringing the object in; the result is not needed.
            PPtrBase::Dereference(dependency.GetInstanceID());
            children.push_back(dependency.GetInstanceID());
        }
        // Pushed in reverse so that the first dependency is popped first. If A lists B and C, and
        // B lists D, the order of dereferencing is B, C, D, and B's entry is expanded before C's.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
    }
}

VORNA_REGISTER_CLASS(ResourceManager, GlobalGameManager, kConcrete)

ResourceManager* GetResourceManagerInstance()
{
    return static_cast<ResourceManager*>(GetManagerOfClassFromTable(kResourceManager, ResourceManager::kClassID));
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ResourceManager)
