// The libFuzzer entry of the saved-game target: the game's program started with the shipped data tables
// once, as the game-start fixture of the script tests has them, then every input handed to FuzzSavedGame.
// A start that ends in a managed exception stops the run (the save that caused it is the finding).
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "tests/fuzz/SavedGame/SavedGameTarget.h"
#include "tests/scripts/game/GameStartFixture.h"

void InstallLinkedStandIns();

namespace zentu::vm
{
bool ZentuRuntimeShutdown(int32_t timeoutMs);
}

namespace
{
class SavedGameFuzzHost : public GameStartTest
{
public:
    void TestBody() override {}
    void Start()
    {
        SetUpTestSuite();
        SetUp();
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallLinkedStandIns();
    static SavedGameFuzzHost* host = new SavedGameFuzzHost();
    host->Start();
    // VORNA_FUZZ_SEED_DIR: the seeds are written there (their names as file names) and the run ends.
    if (const char* folder = std::getenv("VORNA_FUZZ_SEED_DIR"))
    {
        for (const SavedGameSeed& seed : SavedGameSeeds())
        {
            const std::string path = std::string(folder) + "/" + seed.name;
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr || std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), file) != seed.bytes.size())
                std::abort();
            std::fclose(file);
        }
        std::exit(0);
    }
    // The runtime's pool, timer and finalizer threads stop before the process's static objects go.
    std::atexit([] { zentu::vm::ZentuRuntimeShutdown(5000); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LogCapture quiet;
    const std::string verdict = FuzzSavedGame(data, size);
    if (verdict.rfind("started: ", 0) != 0)
    {
        std::fprintf(stderr, "the saved game did not start: %s\n%s\n", verdict.c_str(), SavedGameLastRaised().c_str());
        std::abort();
    }
    return 0;
}
