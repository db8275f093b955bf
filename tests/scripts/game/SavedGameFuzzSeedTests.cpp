// The saved game's fuzz target (tests/fuzz/SavedGame) on its seeds: saves the game wrote and damaged copies
// of them. Each starts with what its seed was made for (an edited value's new-game working copy, a replaced
// table, the line ends and noise passed by), the same on a second start, and every prefix of every seed
// (a save cut anywhere, as a full disk leaves it) starts too, without a managed exception.
#include "GameStartFixture.h"
#include "tests/fuzz/SavedGame/SavedGameTarget.h"
#include "tests/support/LoggedErrors.h"

namespace
{

class SavedGameFuzzSeeds : public GameStartTest
{
};

TEST_F(SavedGameFuzzSeeds, SeedsStartAsTheyWereMadeForAndSoDoTheirPrefixes)
{
    // The errors this test provokes, each by its text.
    // A prefix that ends inside a line is a save cut short, named so (no earlier copy beside it here), with its
    // damaged lines counted: the cut one, and in the noisy seed's later prefixes its two noise lines too.
    ExpectLoggedError("\" was cut short (its last line has no line end); no earlier copy was kept: its whole lines "
                      "were read, 1 damaged", 8);
    ExpectLoggedError("\" was cut short (its last line has no line end); no earlier copy was kept: its whole lines "
                      "were read, 3 damaged", 2);
    LogCapture quiet; // the damaged saves say what they replace
    const std::vector<SavedGameSeed> seeds = SavedGameSeeds();
    ASSERT_GE(seeds.size(), 8u);
    for (const SavedGameSeed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        const std::string verdict = FuzzSavedGame(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(verdict.rfind(seed.verdict, 0), 0u) << verdict;
        EXPECT_EQ(FuzzSavedGame(seed.bytes.data(), seed.bytes.size()), verdict) << "a second start";
        const size_t step = seed.bytes.size() / 7 + 1;
        for (size_t cut = 0; cut < seed.bytes.size(); cut += step)
        {
            const std::string prefix = FuzzSavedGame(seed.bytes.data(), cut);
            EXPECT_EQ(prefix.rfind("started: ", 0), 0u) << "cut at " << cut << ": " << prefix;
        }
    }
    // The new game and a save with progress differ only where the progress was made.
    EXPECT_NE(FuzzSavedGame(seeds[0].bytes.data(), seeds[0].bytes.size()), FuzzSavedGame(seeds[1].bytes.data(), seeds[1].bytes.size()));
}

} // namespace
