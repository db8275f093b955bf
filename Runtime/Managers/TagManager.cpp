// TagManager: sorting layers and the registry steps after reading.
#include "Runtime/Managers/TagManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Managers/ManagerContext.h"

// Keeps the sorting layers in step with the tag registry after a read, and converts between layer
// ids and indices counted from the default layer. AfterRead rebuilds the registry from the names
// just read, then puts the layers back and finds the default one again. The two static lookups
// work on the manager in the table and answer 0 when it is missing.
void TagManager::ResetSortingLayersToDefault()
{
    m_SortingLayers.assign(1, SortingLayerEntry{"Default", 0, 0});
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
        if (entry.userID == 0)
            return;
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0, 0});
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::AfterRead(std::vector<std::string>& tags, std::string (&layers)[32])
{
    // The sorting layers just read survive the reset of the registry.
    std::vector<SortingLayerEntry> sortingLayers;
    // RegisterDefaultTagsAndLayers resets the layers of the manager in the table, which may be
    // this one, so the list is moved aside first.
    sortingLayers.swap(m_SortingLayers);
    RegisterDefaultTagsAndLayers();
    // Numbers run from 20000 to 30000, so at most 10001 tags are registered and later names are
    // dropped.
    for (size_t i = 0; i < tags.size() && kFirstUserTag + i <= static_cast<size_t>(kLastUserTag); ++i)
        RegisterTag(kFirstUserTag + static_cast<int>(i), tags[i]);
    // Layers 0-7 keep the built-in names just registered; what was read for them is not used.
    for (int layer = 8; layer < 32; ++layer)
        RegisterLayer(layer, layers[layer]);
    m_SortingLayers.swap(sortingLayers);
    EnsureDefaultSortingLayer();
    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].userID == 0)
        {
            m_DefaultSortingLayerIndex = static_cast<int32_t>(i);
            break;
        }
}

int TagManager::SortingLayerIDToIndex(uint32_t uniqueID)
{
    if (uniqueID == 0)
        return 0;
    Object* object = GetManagerFromTable(kTagManager);
    if (object == nullptr || !object->IsDerivedFrom(kClassID))
        return 0;
    TagManager& manager = *static_cast<TagManager*>(object);
    // With the layers A, Default, B the default index is 1, so A gives -1 and B gives 1.
    for (size_t i = 0; i < manager.m_SortingLayers.size(); ++i)
        if (manager.m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int>(i) - manager.m_DefaultSortingLayerIndex;
    return 0;
}

uint32_t TagManager::GetSortingLayerUserIDFromIndex(int index)
{
    Object* object = GetManagerFromTable(kTagManager);
    if (object == nullptr || !object->IsDerivedFrom(kClassID))
        return 0;
    TagManager& manager = *static_cast<TagManager*>(object);
    // Summed in 64 bits so that an extreme index cannot overflow before the range check.
    const int64_t position = int64_t(index) + manager.m_DefaultSortingLayerIndex;
    if (position < 0 || position >= static_cast<int64_t>(manager.m_SortingLayers.size()))
        return 0;
    return manager.m_SortingLayers[static_cast<size_t>(position)].userID;
}

VORNA_REGISTER_CLASS(TagManager, GlobalGameManager, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(TagManager)
