// Every fuzz target's seeds, the damaged inputs of the mended faults among them, run through the same
// target functions the fuzzers call: each seed must give the verdict it was made for (refused, or
// accepted with what it read back), so that a regression fails the ordinary test run, and the seeds cut
// short must give the same verdict each time they are read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TestTempFolder.h"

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

// The targets that write their input to a file of their own (one per process, in the temporary folder) remove
// it when the process ends. Run as a child of the test below, with a temporary folder of its own.
TEST(FuzzTemporaryFiles, ChildReadsASeedOfEachTargetWritingAFile)
{
    if (std::getenv("VORNA_FUZZ_TEMPORARY_FILES_CHILD") == nullptr)
        GTEST_SKIP() << "run as a child of FuzzTemporaryFiles.AreRemovedWhenTheProcessEnds";
    for (const char* name : {"movie", "serialized_file_on_disk", "download_cache_info"})
    {
        const std::vector<FuzzInput> seeds = FuzzSeeds(name);
        ASSERT_FALSE(seeds.empty());
        for (const FuzzTarget& target : FuzzTargetList())
            if (std::string(target.name) == name)
                EXPECT_EQ(target.function(seeds[0].bytes.data(), seeds[0].bytes.size()), seeds[0].verdict) << name;
    }
    LookAtTheRefusals();
}

TEST(FuzzTemporaryFiles, AreRemovedWhenTheProcessEnds)
{
    const std::string folder = MakeTestTempFolder("fuzz-temporary-files");
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(RunTestInChildProcess("FuzzTemporaryFiles.ChildReadsASeedOfEachTargetWritingAFile",
                                      {"TMPDIR=" + folder, "VORNA_FUZZ_TEMPORARY_FILES_CHILD=1"}));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << "left behind: " << ::testing::PrintToString(left);
    RemoveTestTempFolder(folder, "fuzz-temporary-files");
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(FuzzTargetList()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });
} // namespace
