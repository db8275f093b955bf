// An object written into a serialized file of its own (local id 1) and read back through the file's
// loader, in a temporary folder; references resolve as file id 0 with path id = instance id. Construct
// in SetUp (it installs the persistent manager's calls) and destroy in TearDown.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"

class SerializedFileRoundTrip
{
public:
    explicit SerializedFileRoundTrip(const char* folderPrefix)
    {
        std::string pattern = ::testing::TempDir() + folderPrefix + "-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        if (made != nullptr)
            m_Folder = made;
        SetPersistentManagerCalls(&kIdentityReferences);
    }
    ~SerializedFileRoundTrip()
    {
        SetPersistentManagerCalls(nullptr);
        std::error_code error;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, error);
    }
    SerializedFileRoundTrip(const SerializedFileRoundTrip&) = delete;
    SerializedFileRoundTrip& operator=(const SerializedFileRoundTrip&) = delete;

    // The object read back under the given instance id, or null when the loader made none.
    Object* ThroughFile(Object& source, int classID, int32_t instanceID, const char* fileName)
    {
        SerializedFileWriterObject record;
        record.localID = 1;
        record.classID = classID;
        WriteObjectToVector(source, record.bytes, kReadWriteFromSerializedFile);
        const std::string path = m_Folder + "/" + fileName;
        EXPECT_TRUE(WriteSerializedFileToPath(path, WriteSerializedFile({record}, {})));
        SerializedFile file;
        EXPECT_TRUE(file.InitializeRead(path, ResourceImageGroup(), 7168, 2, 0));
        Object* object = nullptr;
        file.ReadObject(1, instanceID, kCreateObjectDefault, false, nullptr, nullptr, object);
        return object;
    }

private:
    static constexpr PersistentManagerCalls kIdentityReferences = {
        [](int) -> Object* { return nullptr; },
        [](int) -> Object* { return nullptr; },
        [](int) { return false; },
        [](int, int) {},
        [](int32_t fileID, int32_t pathID) { return fileID == 0 ? pathID : 0; },
        [](int32_t instanceID, int32_t& fileID, int32_t& pathID)
        {
            fileID = 0;
            pathID = instanceID;
        },
    };

    std::string m_Folder;
};
