// Every fuzz target's seeds, the damaged inputs of the mended faults among them, run through the same
// target functions the fuzzers call: each seed must give the verdict it was made for (refused, or
// accepted with what it read back), so that a regression fails the ordinary test run, and the seeds cut
// short must give the same verdict each time they are read.
#include <gtest/gtest.h>

#include <set>

#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A damaged seed is refused with the error that names what is wrong: those lines go with the verdicts the
// test checks, and are looked at here. An exception or an assertion a seed raises is a fault and still
// fails the test.
void LookAtTheRefusals()
{
    for (const std::string& line : LoggedErrorsOfThisTest())
        if (line.find("Exception") == std::string::npos && line.find("Assertion") == std::string::npos)
            MarkLoggedErrorsLookedAt(line);
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget>
{
};

TEST_P(FuzzCorpus, EverySeedGivesItsVerdict)
{
    const FuzzTarget& target = GetParam();
    const std::vector<FuzzInput> seeds = FuzzSeeds(target.name);
    ASSERT_FALSE(seeds.empty());
    std::set<std::string> names;
    for (const FuzzInput& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        EXPECT_TRUE(names.insert(seed.name).second) << "two seeds share the name";
        ASSERT_FALSE(seed.bytes.empty());
        EXPECT_EQ(target.function(seed.bytes.data(), seed.bytes.size()), seed.verdict);
    }
    EXPECT_EQ(target.function(nullptr, 0), target.emptyVerdict);
    LookAtTheRefusals();
}

TEST_P(FuzzCorpus, SeedsCutShortGiveTheSameVerdictEachTime)
{
    const FuzzTarget& target = GetParam();
    for (const FuzzInput& seed : FuzzSeeds(target.name))
        for (size_t cut : {size_t{1}, seed.bytes.size() / 2, seed.bytes.size() - 1})
        {
            if (cut == 0 || cut >= seed.bytes.size())
                continue;
            const std::vector<uint8_t> part(seed.bytes.begin(), seed.bytes.begin() + cut);
            const std::string first = target.function(part.data(), part.size());
            EXPECT_EQ(target.function(part.data(), part.size()), first) << seed.name << " cut at " << cut;
        }
    LookAtTheRefusals();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(FuzzTargetList()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });
} // namespace
