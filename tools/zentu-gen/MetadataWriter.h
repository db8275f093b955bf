// Writes a resolved program's metadata file.
#pragma once

#include <cstdint>
#include <vector>

namespace zentu::gen
{

class Program;

// The bytes of "global-metadata.dat" for the program.
std::vector<uint8_t> WriteMetadata(Program& program);

} // namespace zentu::gen
