// A test that builds declarations into a fresh folder under /tmp and loads the objects back from it, as the
// player reads a data folder (from the current directory).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"

class BuiltContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeContentEnvironment();
        m_WorkingFolder = std::filesystem::current_path().string();
        std::string patternText = ::testing::TempDir() + "vorna-built-content-XXXXXX";
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        CleanupContentEnvironment();
        SetCurrentDirectory(m_WorkingFolder);
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    bool Build(const std::string& text, std::string& error)
    {
        ContentDeclaration declaration;
        return ParseContentDeclaration(text, declaration, error) && BuildContent(declaration, m_Folder, error);
    }
    // The object of (file, local id), read from the built folder.
    template <class T>
    T* Load(const std::string& file, int32_t localID)
    {
        SetCurrentDirectory(m_Folder);
        const int id = GetPersistentManager()->GetInstanceIDFromPathAndFileID(file, localID);
        return dynamic_cast<T*>(PPtr<Object>(id).Get());
    }
    std::string m_Folder;
    std::string m_WorkingFolder;
};
