// A new empty folder under GoogleTest's TempDir (the build tree's temporary folder under ctest) for one test;
// empty on failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline std::string CreateTemporaryTestFolder(const char* prefix)
{
    std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}
