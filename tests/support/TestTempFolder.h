// Folders a test makes for its files, under GoogleTest's TempDir (the build tree's own temporary folder,
// TEST_TMPDIR, which cmake/VornaModule.cmake sets for every test) rather than the system's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// The process the test program started as, read before main: a death test's forked child keeps the value.
inline const pid_t kTestTempFolderProcess = getpid();

// A new empty folder "<prefix>-<process id>-XXXXXX" in the test's temporary folder; empty when none could be
// made. A death test's child (forked, or the program run again for one statement) dies before its test's
// TearDown, so its folders are named after the parent process ("<prefix>-<parent id>-child-XXXXXX"), and the
// parent's RemoveTestTempFolder removes them with its own.
inline std::string MakeTestTempFolder(const std::string& prefix)
{
    const bool forkedChild = getpid() != kTestTempFolderProcess;
    const bool runAgainChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
    const std::string owner = forkedChild     ? std::to_string(kTestTempFolderProcess) + "-child"
                              : runAgainChild ? std::to_string(getppid()) + "-child"
                                              : std::to_string(getpid());
    std::string pattern = ::testing::TempDir() + prefix + "-" + owner + "-XXXXXX";
    std::error_code ignored;
    std::filesystem::create_directories(::testing::TempDir(), ignored);
    const char* made = mkdtemp(pattern.data());
    return made != nullptr ? std::string(made) : std::string();
}

// Removes the folder with everything in it, and the folders this process's death-test children made
// with the same prefix.
inline void RemoveTestTempFolder(const std::string& folder, const std::string& prefix)
{
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
    const std::string children = prefix + "-" + std::to_string(getpid()) + "-child-";
    for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir(), ignored))
        if (entry.path().filename().string().rfind(children, 0) == 0)
            std::filesystem::remove_all(entry.path(), ignored);
}
