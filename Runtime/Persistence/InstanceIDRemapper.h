// The two-way map between instance ids and where persistent objects live (serialized-file index, path
// id), and the contiguous id range a level file gets while it is read. Guarded by the persistent
// manager's main lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct ObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int32_t pathID = 0;

    // By file index, then path id, so that all identifiers of one stream are adjacent.
    bool operator<(const ObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return pathID < other.pathID;
    }
    bool operator==(const ObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && pathID == other.pathID;
    }
};

class InstanceIDRemapper
{
public:
    // File index -1 gives 0. Inside the preallocated range of its file: base + 2 x path id, no map entry.
    // Otherwise the known id, or the highest id + 2 for a new identifier.
    int32_t GetOrGenerateInstanceID(int32_t serializedFileIndex, int32_t pathID);
    // Not found: false and (-1, 0).
    bool InstanceIDToIdentifier(int32_t instanceID, ObjectIdentifier& identifier) const;
    // Removes every identifier of the stream and appends their ids.
    void RemoveStreamIdentifiers(int32_t serializedFileIndex, std::vector<int32_t>& ids);
    void RemoveInstanceID(int32_t instanceID);
    // Appends the id of every identifier of the stream, in path-id order.
    void GetStreamInstanceIDs(int32_t serializedFileIndex, std::vector<int32_t>& ids) const;

    // m = 2 x the largest path id (0 when none is above 0); base = highest + 2; end = highest = base + m.
    void PreallocateRange(int32_t serializedFileIndex, int32_t largestPathID);
    void ClearPreallocatedRange();
    bool IsInPreallocatedRange(int32_t instanceID) const;
    int32_t GetPreallocatedBase() const { return m_PreallocatedBase; }

    int32_t GetHighestID() const { return m_HighestID; }
    void SetHighestID(int32_t id) { m_HighestID = id; }
    size_t GetIdentifierCount() const { return m_IDToIdentifier.size(); }

private:
    std::map<ObjectIdentifier, int32_t> m_IdentifierToID;
    std::map<int32_t, ObjectIdentifier> m_IDToIdentifier;
    int32_t m_HighestID = 0;
    int32_t m_PreallocatedBase = 0;
    int32_t m_PreallocatedEnd = 0;
    int32_t m_PreallocatedFile = -1; // -1: no range active
};
