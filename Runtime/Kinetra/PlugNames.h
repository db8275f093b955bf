// The fixed vocabulary of the evaluation graph's plug names, each used as its 32-bit name id.
#pragma once

#include <cstdint>

namespace kinetra
{

constexpr uint32_t kPlugNameCount = 103;
constexpr uint32_t kGravityWeightPlug = 43;

struct PlugName
{
    uint32_t id;      // HashName of the name
    const char* name;
};

// The table, built on first use (thread-safe) and never changed.
const PlugName* GetPlugNameTable();
// The id of entry index; index must be below kPlugNameCount.
uint32_t GetPlugNameId(uint32_t index);

} // namespace kinetra
