// Shared start-up of the fixture runtime for the tests.
#include "tests/libzentu/vm/FixtureRuntime.h"

#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include "libzentu/utils/StartupCallbacks.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "tests/support/TestFolders.h"

namespace zentu::test
{

// Brings the runtime's metadata side up once per process for the test suites that call it, and
// hands out the fixture's metadata file as raw bytes. The data directory is set first and the
// header read comes before the literals, in the order start-up needs.
void StartFixtureRuntime()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    zentu::vm::ZentuApiSetDataDir(ZENTU_FIXTURE_DATA_DIR);
    zentu::vm::ZentuMetadataPoolsCreate();
    zentu::utils::ZentuRunStartupCallbacks(nullptr);
    std::string error;
    // ASSERT_TRUE returns from this function on failure, so the literals step does not run after a
    // failed header read.
    ASSERT_TRUE(zentu::vm::ZentuReadMetadataHeader(&error)) << error;
    zentu::vm::ZentuInitStringLiteralsAndGenericMethods();
}

std::string FixtureMetadataPath() { return std::string(ZENTU_FIXTURE_DATA_DIR) + "/Metadata/global-metadata.dat"; }

std::vector<uint8_t> ReadFixtureMetadata()
{
    std::ifstream in(FixtureMetadataPath(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace zentu::test
