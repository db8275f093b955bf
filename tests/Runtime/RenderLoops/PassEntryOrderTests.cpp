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
    std::sort(entries.begin(), entries.end(), renderloops::PassEntryOrder{objects, opaque, kFirstPass, forward, false});
    std::vector<uint32_t> order;
    for (uint64_t entry : entries)
        order.push_back(uint32_t(entry));
    return order;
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

} // namespace
} // namespace pass_entry_order_tests
