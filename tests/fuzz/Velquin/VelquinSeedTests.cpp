// The fuzz target's seeds, the empty input and every prefix of each seed go through the fuzz entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(VelquinFuzzSeeds, SeedsAndTheirPrefixesParseWithoutFault)
{
    int seeds = 0;
    EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
    for (const auto& entry : std::filesystem::directory_iterator(VELQUIN_SEED_DIR))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << entry.path();
        for (size_t n = 0; n <= bytes.size(); ++n)
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), n), 0);
        ++seeds;
    }
    EXPECT_EQ(seeds, 4);
}
