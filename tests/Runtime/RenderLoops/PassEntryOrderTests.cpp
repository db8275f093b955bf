// The order of a loop's pass entries by distance: opaque entries draw nearest first (so the depth test
// rejects what lies behind), transparent ones farthest first (so they blend over what they cover), once
// every earlier key is equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/RenderLoops/RenderLoopShared.h"

namespace pass_entry_order_tests
{
namespace
{

constexpr uint32_t kFirstPass = 1u << 8;

// The records' order after sorting one first-pass entry per record, records given by their squared
// distance from the camera (the loop keeps its negative: larger is nearer).
std::vector<uint32_t> DrawOrder(const std::vector<float>& squaredDistances, bool opaque, bool forward)
{
    GrowableArray<RenderObjectData> objects;
    for (float squared : squaredDistances)
    {
        RenderObjectData record;
        record.queueIndex = int16_t(opaque ? 2000 : 3000);
        record.sortDistance = -squared;
        objects.push_back(record);
    }
    std::vector<uint64_t> entries;
    for (uint32_t i = 0; i < squaredDistances.size(); ++i)
        entries.push_back((uint64_t(kFirstPass) << 32) | i);
    renderloops::SortPassEntries(entries.data(), entries.size(), renderloops::PassEntryOrder{objects, opaque, kFirstPass, forward, false});
    std::vector<uint32_t> order;
    for (uint64_t entry : entries)
        order.push_back(uint32_t(entry));
    return order;
}

// Entries listed in exactly the opposite of their order are turned round, and a list that is opposite but for
// one pair, or opposite with two equal distances (whose records keep their order), still comes out sorted.
TEST(PassEntryOrder, EntriesListedInTheOppositeOrderOrNearlySoComeOutInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<float> squaredDistances;
        bool opaque;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {"transparent, listed nearest first", {1.0f, 4.0f, 9.0f, 16.0f, 25.0f}, false, {4, 3, 2, 1, 0}},
        {"opaque, listed farthest first", {25.0f, 16.0f, 9.0f, 4.0f, 1.0f}, true, {4, 3, 2, 1, 0}},
        {"transparent, nearest first but for one pair", {1.0f, 9.0f, 4.0f, 16.0f, 25.0f}, false, {4, 3, 1, 2, 0}},
        {"opaque, farthest first but for one pair", {25.0f, 16.0f, 4.0f, 9.0f, 1.0f}, true, {4, 2, 3, 1, 0}},
        {"transparent, nearest first with two equal", {1.0f, 4.0f, 4.0f, 25.0f}, false, {3, 1, 2, 0}},
        {"transparent, two listed nearest first", {1.0f, 2.0f}, false, {1, 0}},
    };
    for (const Case& c : cases)
        for (bool forward : {true, false})
            EXPECT_EQ(DrawOrder(c.squaredDistances, c.opaque, forward), c.order)
                << c.name << (forward ? " (forward)" : " (vertex-lit)");
}

TEST(PassEntryOrder, OpaqueEntriesDrawNearestFirstAndTransparentOnesFarthestFirst)
{
    struct Case
    {
        const char* name;
        std::vector<float> squaredDistances;
        bool opaque;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {"opaque, far one listed first", {100.0f, 4.0f, 25.0f}, true, {1, 2, 0}},
        {"opaque, near one listed first", {4.0f, 100.0f}, true, {0, 1}},
        {"transparent, near one listed first", {4.0f, 100.0f, 25.0f}, false, {1, 2, 0}},
        {"opaque, equal distances keep the record order", {9.0f, 9.0f}, true, {0, 1}},
    };
    for (const Case& c : cases)
        for (bool forward : {true, false})
            EXPECT_EQ(DrawOrder(c.squaredDistances, c.opaque, forward), c.order)
                << c.name << (forward ? " (forward)" : " (vertex-lit)");
}

// The keys before distance, each deciding between two records otherwise equal: a negative sorting layer
// before layer 0, a lower sorting order, a lower queue, the first pass before a later one, static batches
// (descending in the forward loop, ascending in the vertex-lit one, negative indices included), the
// material index only outside static batches, then the pass index and the record.
TEST(PassEntryOrder, EarlierKeysDecideBeforeLaterOnes)
{
    struct Record
    {
        int16_t layer, order, queue;
        int32_t staticBatch;
        uint16_t materialIndex;
    };
    struct Case
    {
        const char* name;
        Record a, b;
        uint32_t passA, passB; // pass index, with kFirstPass for a first pass
        bool forward;
        bool aFirst;
    };
    const Case cases[] = {
        {"negative sorting layer first", {-1, 5, 2000, 0, 3}, {0, -5, 1000, 0, 0}, kFirstPass, kFirstPass, true, true},
        {"lower sorting order first", {0, 7, 1000, 0, 0}, {0, -3, 2000, 0, 0}, kFirstPass, kFirstPass, true, false},
        {"lower queue first", {0, 0, 2450, 0, 0}, {0, 0, 2000, 0, 0}, kFirstPass, kFirstPass, false, false},
        {"first pass before a later one", {0, 0, 2000, 0, 0}, {0, 0, 2000, 0, 0}, 1, kFirstPass, true, false},
        {"forward: higher static batch first", {0, 0, 2000, 2, 0}, {0, 0, 2000, 5, 0}, kFirstPass, kFirstPass, true, false},
        {"vertex-lit: lower static batch first", {0, 0, 2000, 2, 0}, {0, 0, 2000, 5, 0}, kFirstPass, kFirstPass, false, true},
        {"forward: no static batch (0) before batch -1", {0, 0, 2000, 0, 0}, {0, 0, 2000, -1, 0}, kFirstPass, kFirstPass, true, true},
        {"material index outside static batches", {0, 0, 2000, 0, 4}, {0, 0, 2000, 0, 2}, kFirstPass, kFirstPass, true, false},
        {"material index ignored within a static batch", {0, 0, 2000, 3, 4}, {0, 0, 2000, 3, 2}, kFirstPass, kFirstPass, true, true},
        {"lower pass index first", {0, 0, 2000, 0, 0}, {0, 0, 2000, 0, 0}, 3, 2, false, false},
    };
    for (const Case& c : cases)
    {
        GrowableArray<RenderObjectData> objects;
        for (const Record& r : {c.a, c.b})
        {
            RenderObjectData record;
            record.layeringData = int32_t(uint32_t(uint16_t(r.order)) << 16 | uint16_t(r.layer));
            record.queueIndex = r.queue;
            record.staticBatchIndex = r.staticBatch;
            record.materialIndex = r.materialIndex;
            objects.push_back(record);
        }
        // Listed b first, so that only the keys can put a first.
        std::vector<uint64_t> entries = {(uint64_t(c.passB) << 32) | 1u, (uint64_t(c.passA) << 32) | 0u};
        renderloops::SortPassEntries(entries.data(), entries.size(),
                                     renderloops::PassEntryOrder{objects, true, kFirstPass, c.forward, false});
        EXPECT_EQ(uint32_t(entries[0]), c.aFirst ? 0u : 1u) << c.name;
    }
}

} // namespace
} // namespace pass_entry_order_tests
