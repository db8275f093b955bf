// One function per parser of outside input, shared by the libFuzzer executables (VORNA_FUZZ) and by the
// corpus tests of the default build. Each takes any bytes and returns 0; a fault shows as a crash, a
// sanitizer report or a failed check inside the target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

int FuzzSerializedFile(const uint8_t* data, size_t size);
int FuzzTypeTree(const uint8_t* data, size_t size);
int FuzzWebArchive(const uint8_t* data, size_t size);
int FuzzMetadataFile(const uint8_t* data, size_t size);
int FuzzTypeName(const uint8_t* data, size_t size);
int FuzzUtf(const uint8_t* data, size_t size);
int FuzzPaths(const uint8_t* data, size_t size);
int FuzzUserDefaults(const uint8_t* data, size_t size);

using FuzzFunction = int (*)(const uint8_t* data, size_t size);

struct FuzzTarget
{
    const char* name; // also the executable's suffix: fuzz_<name>
    FuzzFunction function;
};
// Every target, in a fixed order.
const std::vector<FuzzTarget>& FuzzTargetList();

struct FuzzInput
{
    std::string name; // a file name: letters, digits, '-' and '_'
    std::vector<uint8_t> bytes;
};
// The seeds of a target: small inputs made by the project's own writers or spelled out byte by byte,
// among them the damaged files of the faults mended in the parsers (named "crafted-...").
std::vector<FuzzInput> FuzzSeeds(const std::string& target);
