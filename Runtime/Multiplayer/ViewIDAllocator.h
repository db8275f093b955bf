// The batches of allocated view IDs: on the server, who owns each batch; on a client, the batches it was
// given; on both, the ranges still free to hand out. Held by value in the network manager; main thread.
#pragma once

#include "Runtime/Multiplayer/NetworkViewID.h"

#include <cstdint>
#include <utility>
#include <vector>

class ViewIDAllocator
{
public:
    static constexpr uint32_t kNoBatch = 0xFFFFFFFFu;

    // Empties the three lists and stores the values; a batch size of 0 is taken as 1 (owner lookup
    // divides by it).
    void Clear(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayer, int32_t ownPlayer);
    // Server: appends `player` as the owner of a new batch and answers its index; kNoBatch when the new
    // batch would hold IDs past the encodable range.
    uint32_t AllocateBatch(int32_t player);
    // Client: takes the batch as received and its IDs as free; false (nothing taken) when the batch lies
    // past the encodable range or was already given.
    bool FeedAvailableBatch(uint32_t batchIndex);
    // The player owning the ID (-1 for a batch the server never allocated).
    int32_t FindOwner(const NetworkViewID& viewID) const;
    // Hands out the lowest free ID, or the unassigned ID when none is left.
    NetworkViewID AllocateViewID();
    // Free IDs left.
    uint32_t CountAvailable() const;
    // The batches a player owns (server side).
    uint32_t CountBatchesOf(int32_t player) const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    int32_t GetOwnPlayer() const { return m_OwnPlayer; }
    int32_t GetServerPlayer() const { return m_ServerPlayer; }
    uint32_t m_PendingRequests = 0; // batch requests sent and not yet answered

    const std::vector<uint32_t>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<uint32_t>& GetReceivedBatches() const { return m_ReceivedBatches; }
    const std::vector<std::pair<uint32_t, uint32_t>>& GetAvailableBatches() const { return m_AvailableBatches; }

private:
    bool BatchFits(uint32_t batchIndex) const;

    std::vector<uint32_t> m_BatchOwners;
    std::vector<uint32_t> m_ReceivedBatches;
    std::vector<std::pair<uint32_t, uint32_t>> m_AvailableBatches; // (first id, count)
    uint32_t m_BatchSize = 50;
    uint32_t m_MinimumAvailable = 100;
    int32_t m_OwnPlayer = -1;
    int32_t m_ServerPlayer = 0;
};
