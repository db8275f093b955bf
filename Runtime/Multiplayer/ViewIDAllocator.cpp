// View-ID batches (ViewIDAllocator.h).
//
// Rules kept: a batch size of 0 is taken as 1; a batch whose IDs would pass the encodable range (2^29) is refused;
// allocated number 0 (the unassigned ID) is never handed out. A server's owner lookup uses the batch owners whenever
// it handed out any batch, its own among them. Batches are never given back when a player leaves (each join takes
// new ones: with 2 batches of 50 a join, some 5 million joins; the network manager holds one address to 64 batches
// a minute).
#include "Runtime/Multiplayer/ViewIDAllocator.h"

#include <algorithm>

void ViewIDAllocator::Clear(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayer, int32_t ownPlayer)
{
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_AvailableBatches.clear();
    m_BatchSize = std::max(1u, batchSize);
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_PendingRequests = 0;
}

bool ViewIDAllocator::BatchFits(uint32_t batchIndex) const
{
    uint64_t end = (uint64_t(batchIndex) + 1) * m_BatchSize;
    return end <= NetworkViewID::kAllocatedIDLimit;
}

uint32_t ViewIDAllocator::AllocateBatch(int32_t player)
{
    uint32_t index = static_cast<uint32_t>(m_BatchOwners.size());
    if (!BatchFits(index))
        return kNoBatch;
    m_BatchOwners.push_back(static_cast<uint32_t>(player));
    return index;
}

bool ViewIDAllocator::FeedAvailableBatch(uint32_t batchIndex)
{
    if (!BatchFits(batchIndex)
        || std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batchIndex) != m_ReceivedBatches.end())
        return false;
    m_ReceivedBatches.push_back(batchIndex);
    m_AvailableBatches.emplace_back(batchIndex * m_BatchSize, m_BatchSize);
    return true;
}

int32_t ViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsSceneID())
        return m_ServerPlayer;
    uint32_t batch = viewID.GetIndex() / m_BatchSize;
    // A peer that hands out batches (a server) knows every owner, its own batches among them: the batches it
    // fed itself must not make it answer as a client, for which every other ID is the server's.
    if (!m_BatchOwners.empty())
        return batch < m_BatchOwners.size() ? static_cast<int32_t>(m_BatchOwners[batch]) : -1;
    if (!m_ReceivedBatches.empty())
    {
        bool mine = std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end();
        return mine ? m_OwnPlayer : m_ServerPlayer;
    }
    return -1;
}

NetworkViewID ViewIDAllocator::AllocateViewID()
{
    while (!m_AvailableBatches.empty())
    {
        auto& front = m_AvailableBatches.front();
        if (front.second == 0)
        {
            m_AvailableBatches.erase(m_AvailableBatches.begin());
            continue;
        }
        uint32_t number = front.first;
        ++front.first;
        --front.second;
        if (front.second == 0)
            m_AvailableBatches.erase(m_AvailableBatches.begin());
        // Allocated number 0 would be the unassigned ID: it is never handed out.
        if (number == 0)
            continue;
        return NetworkViewID::AllocatedID(number);
    }
    return NetworkViewID();
}

uint32_t ViewIDAllocator::CountAvailable() const
{
    uint64_t count = 0;
    for (const auto& range : m_AvailableBatches)
        count += range.second;
    return static_cast<uint32_t>(std::min<uint64_t>(count, 0xFFFFFFFFu));
}

uint32_t ViewIDAllocator::CountBatchesOf(int32_t player) const
{
    return static_cast<uint32_t>(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), static_cast<uint32_t>(player)));
}
