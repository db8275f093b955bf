// The libFuzzer entry of the saved-game target: the game's program started with the shipped data tables
// once, as the game-start fixture of the script tests has them, then every input handed to FuzzSavedGame.
// A start that ends in a managed exception stops the run (the save that caused it is the finding).
//
// The lighter start-up of the fuzz run: reading the shipped data tables was about seven tenths of a start, and
// every input makes two starts (a new game's, then its own), so the run read them twice an input for the same
// tables. Here the first start reads them, and a later one again only when the language they were read in
// changes (a save may name the language); every other start finds them read (the link wraps the state's
// table loading, fuzz_saved_game's --wrap in tests/scripts/game/CMakeLists.txt). Nothing a start does writes
// the data tables; the seeds are run through this path at initialisation and must give the verdicts they were
// made for (the ordinary test run replays them on the full path, SavedGameFuzzSeedTests.cpp).
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "Game.gen.h"
#include "libzentu/utils/Unicode.h"
#include "tests/fuzz/SavedGame/SavedGameTarget.h"
#include "tests/scripts/game/GameStartFixture.h"

void InstallLinkedStandIns();

namespace zentu::vm
{
bool ZentuRuntimeShutdown(int32_t timeoutMs);
}

extern "C" void __real__Z29Game_GameState_LoadDataTablesPKN5zentu2vm11ZentuMethodE(const zentu::vm::ZentuMethod*);

// Game_GameState_LoadDataTables, as the fuzz run links it.
extern "C" void __wrap__Z29Game_GameState_LoadDataTablesPKN5zentu2vm11ZentuMethodE(const zentu::vm::ZentuMethod* method)
{
    static bool read = false;
    static std::string readIn;
    zentu::vm::ManagedString* language = Call_Game_GameState_get_Language();
    const std::string now =
        language == nullptr ? std::string() : zentu::utils::ZentuUtf16ToUtf8(language->chars, language->length);
    if (read && now == readIn)
        return;
    __real__Z29Game_GameState_LoadDataTablesPKN5zentu2vm11ZentuMethodE(method);
    read = true;
    readIn = now;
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
    // The lighter start-up gives every seed the verdict it was made for, or the run does not start.
    {
        LogCapture quiet;
        for (const SavedGameSeed& seed : SavedGameSeeds())
        {
            const std::string verdict = FuzzSavedGame(seed.bytes.data(), seed.bytes.size());
            if (verdict.rfind(seed.verdict, 0) != 0)
            {
                std::fprintf(stderr, "seed %s: %s, made for %s\n", seed.name.c_str(), verdict.c_str(),
                             seed.verdict.c_str());
                std::abort();
            }
        }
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
