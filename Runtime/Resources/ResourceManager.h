// ResourceManager (ClassID 147, manager slot 12): the game's script-loadable assets by lower-case path,
// and the dependency lists of assets that need other assets.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;
    static std::string GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ResourceManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 147;
    // Equal keys keep the order in which they were inserted.
    using Container = std::multimap<std::string, PPtr<Object>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The pairs stored under the lower-case copy of the path.
    Range FindResourcesByPath(const std::string& path) const;
    Range GetContainerRange() const { return {m_Container.begin(), m_Container.end()}; }
    // Loads everything the asset depends on, recursively; each asset once.
    void PreloadDependencies(int32_t instanceID);
    // Sorts the dependency lists by the asset's instance id (done after every read).
    void SortDependentAssets();

    static void RegisterClass();

    Container m_Container;
    std::vector<ResourceManager_Dependency> m_DependentAssets;
};

void RegisterClass_ResourceManager();
// Null before the managers are loaded.
ResourceManager* GetResourceManagerInstance();
