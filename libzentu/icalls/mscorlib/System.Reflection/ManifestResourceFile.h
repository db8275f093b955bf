// The directory of an image's manifest resource file: a header size, a resource count, then per resource
// its data size, name length and name; the data follows the directory, back to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zentu::icalls::mscorlib::Reflection
{

struct ManifestResourceRecord
{
    std::string name; // the bytes as stored
    int32_t offset;   // from the start of the file
    int32_t size;
};

// The resources in directory order. A directory that leaves its header or the file, a negative size or
// length, or data that leaves the file makes the whole file hold nothing (false, no records): no record
// ever points outside the bytes.
bool ReadManifestResourceDirectory(const uint8_t* data, size_t size, std::vector<ManifestResourceRecord>* records);

// The first record of that name (same length, same bytes); null when none.
const ManifestResourceRecord* FindManifestResource(const std::vector<ManifestResourceRecord>& records,
                                                   const std::string& name);

} // namespace zentu::icalls::mscorlib::Reflection
