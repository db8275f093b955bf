// The tag and layer maps: first registration of a name or number wins, duplicates are logged.
//
// Rules kept: `LayerToName` treats a negative index as out of bounds; a tag list read from a file is checked against
// the bytes left (each string at least four) before the array is sized, a larger count reading as no tags.
#include "Runtime/Managers/TagRegistry.h"

#include <map>

#include "Runtime/Core/InitCallbacks.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StlAllocator.h"

namespace
{
// Holds the tag and layer names in maps that live in one heap block, plus a fixed array of 32
// layer names. Registration goes through Maps, which creates the block when needed, while the
// lookups by name or tag number accept a missing block and answer -1 or the empty name.
// RegisterDefaultTagsAndLayers empties everything and puts the built-ins back, after which the
// TagManager adds the user's names. Clean-up destroys the block and clears the array.
template <class K, class V>
using PermanentMap = std::map<K, V, std::less<K>, StlAllocator<std::pair<const K, V>, kMemPermanentId>>;

struct TagRegistryMaps
{
    PermanentMap<std::string, int> tagNameToNumber;
    PermanentMap<int, std::string> tagNumberToName;
    PermanentMap<std::string, int> layerNameToIndex;
};

TagRegistryMaps* gMaps = nullptr;
std::string gLayerNames[32];
// Misses return a reference, so they need an object that outlives the call.
const std::string kEmpty;

TagRegistryMaps& Maps()
{
    if (gMaps == nullptr)
        InitializeTagRegistry();
    return *gMaps;
}

int TagManagerInstanceID()
{
    Object* manager = GetManagerFromTable(kTagManager);
    return manager ? manager->GetInstanceID() : 0;
}

void LogPlain(const std::string& text) { LogMessage(text.c_str(), 0, "", 0, LogModeInfo, TagManagerInstanceID()); }

const bool kTagRegistryCallbacks = RegisterInitAndCleanupCallbacks(InitializeTagRegistry, CleanupTagRegistry, 0);
}

void InitializeTagRegistry()
{
    // A second call keeps the block, so names registered through Maps before the init callback
    // runs survive it.
    if (gMaps == nullptr)
        gMaps = VORNA_NEW(TagRegistryMaps, VORNA_MEMLABEL(Resource));
}

void CleanupTagRegistry()
{
    (void)kTagRegistryCallbacks;
    if (gMaps != nullptr)
    {
        // The destructor runs by hand because FreeMemory only takes back the block, under the
        // label it was allocated with.
        gMaps->~TagRegistryMaps();
        FreeMemory(gMaps, VORNA_MEMLABEL(Resource));
        gMaps = nullptr;
    }
    for (std::string& name : gLayerNames)
        name.clear();
}

int StringToTag(const std::string& name)
{
    if (gMaps == nullptr)
        return -1;
    auto found = gMaps->tagNameToNumber.find(name);
    return found == gMaps->tagNameToNumber.end() ? -1 : found->second;
}

const std::string& TagToString(int tag)
{
    if (gMaps == nullptr)
        return kEmpty;
    auto found = gMaps->tagNumberToName.find(tag);
    return found == gMaps->tagNumberToName.end() ? kEmpty : found->second;
}

int NameToLayer(const std::string& name)
{
    if (gMaps == nullptr)
        return -1;
    auto found = gMaps->layerNameToIndex.find(name);
    return found == gMaps->layerNameToIndex.end() ? -1 : found->second;
}

const std::string& LayerToName(int layer)
{
    // Negative indices are out of bounds too.
    if (layer < 0 || layer >= 32)
    {
        ErrorString("Layer index out of bounds");
        return kEmpty;
    }
    return gLayerNames[layer];
}

void RegisterTag(int tag, const std::string& name)
{
    TagRegistryMaps& maps = Maps();
    // The two maps are filled independently. Registering a free number 20003 as "Player" logs a
    // duplicate and leaves the name on tag 6, yet TagToString(20003) then gives "Player". Repeated
    // empty names are not logged here.
    if (!maps.tagNameToNumber.emplace(name, tag).second && !name.empty())
        LogPlain("Default GameObject Tag: " + name + " already registered");
    if (!maps.tagNumberToName.emplace(tag, name).second)
        LogPlain("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterLayer(int layer, const std::string& name)
{
    if (layer < 0 || layer >= 32)
        return;
    TagRegistryMaps& maps = Maps();
    if (!maps.layerNameToIndex.emplace(name, layer).second && !name.empty())
        LogPlain("Default GameObject BitMask: " + name + " already registered");
    if (gLayerNames[layer].empty())
        gLayerNames[layer] = name;
    else
        LogPlain("Default GameObject BitMask for name: " + name + " already registered");
}

void RegisterDefaultTagsAndLayers()
{
    TagRegistryMaps& maps = Maps();
    maps.tagNameToNumber.clear();
    maps.tagNumberToName.clear();
    maps.layerNameToIndex.clear();
    for (std::string& name : gLayerNames)
        name.clear();
    if (Object* manager = GetManagerFromTable(kTagManager))
        if (manager->IsDerivedFrom(TagManager::kClassID))
            static_cast<TagManager*>(manager)->ResetSortingLayersToDefault();

    // Tag 4 and layers 3, 6 and 7 get no name here, so looking them up gives the empty name.
    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
    RegisterLayer(5, "UI");
}

std::vector<std::string> GetUserTagNamesForWriting()
{
    std::vector<std::string> names;
    if (gMaps != nullptr)
        for (auto it = gMaps->tagNumberToName.lower_bound(kFirstUserTag);
             it != gMaps->tagNumberToName.end() && it->first <= kLastUserTag; ++it)
            names.push_back(it->second);
    // The closing empty name is added only when the list does not end with one. "Enemy" is written
    // as "Enemy" and an empty name; after reading both back, the next write adds no third entry.
    if (names.empty() || !names.back().empty())
        names.emplace_back();
    return names;
}
