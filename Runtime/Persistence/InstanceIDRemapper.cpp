// Instance ids of persistent objects: handed out in steps of 2 from 2, and the preallocated level range.
#include "Runtime/Persistence/InstanceIDRemapper.h"

#include <climits>

#include "Runtime/Log/Log.h"

int32_t InstanceIDRemapper::GetOrGenerateInstanceID(int32_t serializedFileIndex, int32_t pathID)
{
    if (serializedFileIndex == -1)
        return 0;
    if (m_PreallocatedFile != -1 && serializedFileIndex == m_PreallocatedFile)
        return m_PreallocatedBase + pathID * 2;
    const ObjectIdentifier identifier{serializedFileIndex, pathID};
    auto found = m_IdentifierToID.find(identifier);
    if (found != m_IdentifierToID.end())
        return found->second;
    m_HighestID += 2;
    m_IdentifierToID.emplace(identifier, m_HighestID);
    m_IDToIdentifier.emplace(m_HighestID, identifier);
    return m_HighestID;
}

bool InstanceIDRemapper::InstanceIDToIdentifier(int32_t instanceID, ObjectIdentifier& identifier) const
{
    if (IsInPreallocatedRange(instanceID))
    {
        identifier = ObjectIdentifier{m_PreallocatedFile, (instanceID - m_PreallocatedBase) / 2};
        return true;
    }
    auto found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
    {
        identifier = ObjectIdentifier{-1, 0};
        return false;
    }
    identifier = found->second;
    return true;
}

void InstanceIDRemapper::RemoveStreamIdentifiers(int32_t serializedFileIndex, std::vector<int32_t>& ids)
{
    auto begin = m_IdentifierToID.lower_bound(ObjectIdentifier{serializedFileIndex, INT32_MIN});
    auto end = m_IdentifierToID.upper_bound(ObjectIdentifier{serializedFileIndex, INT32_MAX});
    for (auto i = begin; i != end; ++i)
    {
        if (i->first.serializedFileIndex != serializedFileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_IDToIdentifier.erase(i->second);
        ids.push_back(i->second);
    }
    m_IdentifierToID.erase(begin, end);
}

void InstanceIDRemapper::RemoveInstanceID(int32_t instanceID)
{
    auto found = m_IDToIdentifier.find(instanceID);
    if (found == m_IDToIdentifier.end())
        return;
    m_IdentifierToID.erase(found->second);
    m_IDToIdentifier.erase(found);
}

void InstanceIDRemapper::GetStreamInstanceIDs(int32_t serializedFileIndex, std::vector<int32_t>& ids) const
{
    auto begin = m_IdentifierToID.lower_bound(ObjectIdentifier{serializedFileIndex, INT32_MIN});
    auto end = m_IdentifierToID.upper_bound(ObjectIdentifier{serializedFileIndex, INT32_MAX});
    for (auto i = begin; i != end; ++i)
        ids.push_back(i->second);
}

void InstanceIDRemapper::PreallocateRange(int32_t serializedFileIndex, int32_t largestPathID)
{
    const int32_t span = largestPathID > 0 ? largestPathID * 2 : 0;
    m_PreallocatedBase = m_HighestID + 2;
    m_PreallocatedEnd = m_PreallocatedBase + span;
    m_HighestID = m_PreallocatedEnd;
    m_PreallocatedFile = serializedFileIndex;
}

void InstanceIDRemapper::ClearPreallocatedRange()
{
    m_PreallocatedBase = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFile = -1;
}

bool InstanceIDRemapper::IsInPreallocatedRange(int32_t instanceID) const
{
    return m_PreallocatedFile != -1 && instanceID >= m_PreallocatedBase && instanceID <= m_PreallocatedEnd;
}
