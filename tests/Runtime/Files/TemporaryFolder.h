// Fixture giving each file test its own empty folder under the system's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Files/FileSystem.h"

class TemporaryFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "vorna-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        SetCurrentDirectory("");
    }
    void TearDown() override
    {
        SetCurrentDirectory("");
        if (!m_Folder.empty())
            RemovePathRecursively(m_Folder);
    }
    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }

    std::string m_Folder;
};
