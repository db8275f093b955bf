// The main of every test executable: the stand-ins it links (vorna_test STANDINS) are installed before
// the tests and their environments run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

void InstallLinkedStandIns();

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The build tree's own temporary folder (vorna_test sets it) may have been cleared since configuring.
    if (const char* folder = std::getenv("TEST_TMPDIR"))
    {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    InstallLinkedStandIns();
    return RUN_ALL_TESTS();
}
