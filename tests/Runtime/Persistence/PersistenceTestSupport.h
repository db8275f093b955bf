// Small object classes, a fixture with a fresh persistent manager, and file writing through the
// manager's write session, for the persistence tests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Every awake call of a test object, in call order, from any thread.
struct AwakeRecord
{
    int instanceID;
    int mode; // -1 for the loading-thread awake
};
std::vector<AwakeRecord> AwakeRecords();
void ClearAwakeRecords();

// A gate the loading-thread awake of a GatedAsset waits on (at most 5 s) while it is closed.
class TestGate
{
public:
    void Close();
    void Open();
    // Bounded: false when it did not open within the time.
    bool WaitOpen(double seconds);
    // True once some thread waits on the closed gate.
    bool WaitForWaiter(double seconds);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Closed = false;
    int m_Waiters = 0;
};
TestGate& LoadingGate();

// "TextAsset" (49): a value and a reference.
class TestAsset : public EditorExtension
{
public:
    static constexpr int kClassID = 49;
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Ref, "m_Ref");
    }
    int32_t m_Value = 0;
    PPtr<Object> m_Ref;
};

// "Material" (21): the same fields; its loading-thread awake waits at the loading gate.
class GatedAsset : public TestAsset
{
public:
    static constexpr int kClassID = 21;
    GatedAsset(MemoryLabel label, ObjectCreationMode mode) : TestAsset(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeOnLoadingThread() override;
};

// Registers the classes ("Component" (2) abstract) and makes a PathNamePersistentManager for each test;
// removes every object, the manager and the registries after.
class PersistenceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    PersistentManager& Manager() { return *GetPersistentManager(); }
    PathNamePersistentManager& PathTable() { return *static_cast<PathNamePersistentManager*>(GetPersistentManager()); }
    // A fresh manager in place of the current one (as a player that reads what the builder wrote).
    void ReplaceManager();
    // Path names resolve to files in the test's folder.
    std::string FolderPath(const std::string& name) const { return m_Folder + "/" + name; }
    void RemapToFolder(const std::string& pathName) { Manager().SetPathRemap(pathName, FolderPath(pathName)); }

    // A persistent object with the id of (path, path id), entered in the id map.
    template <class T>
    T* CreatePersistent(const std::string& path, int32_t pathID, int32_t value)
    {
        const int id = Manager().GetInstanceIDFromPathAndFileID(path, pathID);
        T* object =
            static_cast<T*>(CreateObjectOfClass(T::kClassID, id, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->SetPersistent(true);
        object->m_Value = value;
        return object;
    }
    // Writes the objects (all of the path) through the manager's write session into the folder.
    void WriteFile(const std::string& pathName, const std::vector<Object*>& objects);
    // Raw records: (path id, class id, bytes).
    void WriteRawFile(const std::string& pathName, const std::vector<std::pair<int32_t, int32_t>>& records,
                      const std::vector<std::vector<uint8_t>>& bytes, const std::vector<std::string>& externals = {});
    static void DestroyAllObjects();

    std::string m_Folder;
};

bool ReadFileBytesWhole(const std::string& path, std::vector<uint8_t>& bytes);

// Little-endian bytes of a TestAsset (value, file id, path id).
std::vector<uint8_t> TestAssetBytes(int32_t value, int32_t fileID, int32_t pathID);

// Monotonic seconds that advance by a fixed step on every read (installed for a test).
void InstallSteppingClock(double step);
void RemoveSteppingClock();
