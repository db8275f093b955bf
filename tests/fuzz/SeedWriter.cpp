// Writes each fuzz target's seeds into <folder>/<target>/, the corpus folders the fuzzers start from.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/fuzz/FuzzTargets.h"

// Looks up each listed target's seeds by its name and writes only their bytes, not the verdicts
// they are expected to give.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    for (const FuzzTarget& target : FuzzTargetList())
    {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target.name;
        // A folder that already exists is no error, so a second run works; files under other names
        // stay in it.
        std::filesystem::create_directories(folder);
        for (const FuzzInput& seed : FuzzSeeds(target.name))
        {
            // Binary mode keeps a 0x0A byte from being widened on platforms that translate line
            // ends.
            std::ofstream out(folder / seed.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                      static_cast<std::streamsize>(seed.bytes.size()));
        }
    }
    return 0;
}
