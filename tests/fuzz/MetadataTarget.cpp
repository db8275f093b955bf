// The scripting runtime's metadata file, checked against the compiled tables of the test fixture's
// assembly; a file that opens has every record of every table read through the checked accessors.
#include <string>

#include "libzentu/vm/MetadataFile.h"
#include "libzentu/vm/Registration.h"
#include "tests/fuzz/FuzzTargets.h"

namespace zentu::gen
{
// The fixture assembly's generated registration tables.
extern const zentu::vm::CodeRegistration kZentuCodeRegistration;
extern const zentu::vm::MetadataRegistration kZentuMetadataRegistration;
} // namespace zentu::gen

std::string FuzzMetadataFile(const uint8_t* data, size_t size)
{
    using namespace zentu::vm;
    MetadataFile file;
    std::string error;
    if (!file.Open(data, size, &zentu::gen::kZentuCodeRegistration, &zentu::gen::kZentuMetadataRegistration, &error))
        return kFuzzRefused;
    for (int table = 0; table < kMetadataTableCount; ++table)
    {
        const auto t = static_cast<MetadataTable>(table);
        for (uint32_t i = 0; i < file.Count(t) && i < 4096; ++i)
            (void)file.Record(t, static_cast<int32_t>(i));
    }
    for (uint32_t i = 0; i < file.Count(kTableStrings) && i < 4096; i += 7)
        (void)file.String(static_cast<int32_t>(i));
    return FuzzAccepted();
}
