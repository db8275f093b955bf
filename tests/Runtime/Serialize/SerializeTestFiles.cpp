// Temporary files for the serialization tests.
#include "SerializeTestFiles.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Gives each test its own folder for files and removes it again in the destructor. If the folder
// can't be made, the shared temporary directory is used instead, and the destructor then leaves it
// in place.
TempFolder::TempFolder()
{
    std::string patternText = ::testing::TempDir() + "vorna-serialize-XXXXXX";
    char* pattern = patternText.data();
    // mkdtemp replaces the trailing X characters in place, so it needs the string's writable
    // buffer.
    const char* made = mkdtemp(pattern);
    m_Path = made != nullptr ? std::string(made) : ::testing::TempDir();
}

TempFolder::~TempFolder()
{
    std::error_code error;
    if (m_Path != ::testing::TempDir())
        std::filesystem::remove_all(m_Path, error);
}

std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::string path = m_Path + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

std::vector<uint8_t> CountingBytes(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}
