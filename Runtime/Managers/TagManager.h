// TagManager (ClassID 78, manager slot 2): the sorting layers, and the transfer of the project's tags
// and layer names into the tag registry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Managers/TransferStringArray.h"

// Stores the sorting layers and carries the project's tags and layer names between the stream and
// the tag registry. When not reading, Transfer fills local lists from the registry; when reading,
// AfterRead pushes those lists back into it. The sorting layers are the manager's own data: they
// are looked up by uniqueID and answered by userID, and userID 0 marks the default layer.
struct SortingLayerEntry
{
    std::string name;
    uint32_t userID = 0;
    uint32_t uniqueID = 0;

    static std::string GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        // The name has a variable length: 4 length bytes and 5 characters make 9, padded to 12
        // before the integers.
        transfer.Align();
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

class TagManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 78;

    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Puts "Default" (userID 0, uniqueID 0) at the front when no entry has userID 0.
    void EnsureDefaultSortingLayer();
    // Only "Default", at index 0.
    void ResetSortingLayersToDefault();
    std::vector<SortingLayerEntry>& GetSortingLayers() { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

    // Read the TagManager of slot 2.
    static int SortingLayerIDToIndex(uint32_t uniqueID);
    static uint32_t GetSortingLayerUserIDFromIndex(int index);

    static void RegisterClass();

private:
    void AfterRead(std::vector<std::string>& tags, std::string (&layers)[32]);

    std::vector<SortingLayerEntry> m_SortingLayers;
    // Index of the userID 0 entry in m_SortingLayers. Both lookups count from it, so it must move
    // with any insertion before that entry.
    int32_t m_DefaultSortingLayerIndex = 0;
};

void RegisterClass_TagManager();

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    std::vector<std::string> tags;
    std::string layers[32];
    if (!transfer.IsReading())
    {
        tags = GetUserTagNamesForWriting();
        for (int i = 0; i < 32; ++i)
            layers[i] = LayerToName(i);
    }
    TransferStringArray(transfer, tags, "tags", 2048);
    for (int i = 0; i < 32; ++i)
    {
        char fieldName[32];
        // Layer 7 becomes "Builtin Layer 7" and layer 8 "User Layer 8"; the longest name fits well
        // within the 32 characters.
        snprintf(fieldName, sizeof(fieldName), i < 8 ? "Builtin Layer %d" : "User Layer %d", i);
        transfer.Transfer(layers[i], fieldName, i < 8 ? 16 : 0);
        transfer.Align();
    }
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    // Comes last because AfterRead expects m_SortingLayers to be filled already: it sets them
    // aside while the registry is reset.
    if (transfer.IsReading())
        AfterRead(tags, layers);
}
