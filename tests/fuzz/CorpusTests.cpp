// Every fuzz target's seeds, the damaged inputs of the mended faults among them, run through the same
// target functions the fuzzers call, so that a regression fails the ordinary test run.
#include <gtest/gtest.h>

#include "tests/fuzz/FuzzTargets.h"

namespace
{
class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget>
{
};

TEST_P(FuzzCorpus, EverySeedRunsThroughTheTarget)
{
    const FuzzTarget& target = GetParam();
    const std::vector<FuzzInput> seeds = FuzzSeeds(target.name);
    ASSERT_FALSE(seeds.empty());
    for (const FuzzInput& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        ASSERT_FALSE(seed.bytes.empty());
        EXPECT_EQ(target.function(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // The empty input, and every seed cut short at a few points.
    EXPECT_EQ(target.function(nullptr, 0), 0);
    for (const FuzzInput& seed : seeds)
        for (size_t cut : {size_t{1}, seed.bytes.size() / 2, seed.bytes.size() - 1})
        {
            if (cut < seed.bytes.size())
            {
                EXPECT_EQ(target.function(seed.bytes.data(), cut), 0) << seed.name << " cut at " << cut;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(FuzzTargetList()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });
}
