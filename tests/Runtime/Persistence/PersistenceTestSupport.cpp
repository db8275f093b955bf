// The persistence tests' classes, fixture and file writing.
#include "PersistenceTestSupport.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/ClassRegistryBuilder.h"

namespace
{
// Gives the persistence tests a small class table, a log of awake calls, a gate that can hold a
// loading thread, a clock that steps at each reading, and a fixture that writes serialized files
// to a temporary folder. Awake calls can come from several threads, so the log is touched only
// under its mutex. SetUp builds the classes before the manager; TearDown opens the gate, then
// removes objects, manager and classes in that order.
std::mutex gAwakeMutex;
std::vector<AwakeRecord> gAwake;

std::atomic<double> gClockValue{0.0};
std::atomic<double> gClockStep{0.0};
// fetch_add returns the value before the addition, so with a step of 0.5 the readings are 1000,
// 1000.5, 1001. Being atomic, it can be read from several threads without losing a step.
double SteppingClock() { return gClockValue.fetch_add(gClockStep.load()) + 0.0; }

void RegisterTestClasses()
{
    RegisterClass(2, 18, "Component", 40, nullptr, true);
    RegisterClass(TestAsset::kClassID, 18, "TextAsset", sizeof(TestAsset), ProduceObject<TestAsset>, false);
    RegisterClass(GatedAsset::kClassID, 49, "Material", sizeof(GatedAsset), ProduceObject<GatedAsset>, false);
}

// Least significant byte first: 258 becomes 02 01 00 00. The shift is done on the unsigned value,
// so -1 gives four FF bytes.
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestAsset)

std::vector<AwakeRecord> AwakeRecords()
{
    // The copy is made under the lock, so the caller can go through it while other threads keep
    // recording.
    std::lock_guard<std::mutex> lock(gAwakeMutex);
    return gAwake;
}

void ClearAwakeRecords()
{
    std::lock_guard<std::mutex> lock(gAwakeMutex);
    gAwake.clear();
}

void TestAsset::AwakeAfterLoad(int mode)
{
    std::lock_guard<std::mutex> lock(gAwakeMutex);
    gAwake.push_back({GetInstanceID(), mode});
}

void TestAsset::AwakeOnLoadingThread()
{
    std::lock_guard<std::mutex> lock(gAwakeMutex);
    // The mode -1 marks an awake on the loading thread, as against the mode passed to
    // AwakeAfterLoad.
    gAwake.push_back({GetInstanceID(), -1});
}

// Records only after the wait, so a closed gate shows up as a missing record. The result is
// ignored: after 5 s loading goes on, and a gate left closed delays a test instead of hanging it.
void GatedAsset::AwakeOnLoadingThread()
{
    LoadingGate().WaitOpen(5.0);
    TestAsset::AwakeOnLoadingThread();
}

void TestGate::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Closed = true;
}

void TestGate::Open()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Closed = false;
    m_Changed.notify_all();
}

// Counts itself as a waiter and notifies, which wakes a test blocked in WaitForWaiter. Both waits
// share one condition variable, hence notify_all, and each checks its own predicate. Gives false
// if the gate is still closed after the time; an open gate returns at once.
bool TestGate::WaitOpen(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    ++m_Waiters;
    m_Changed.notify_all();
    const bool opened = m_Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !m_Closed; });
    --m_Waiters;
    return opened;
}

// Lets a test know that a thread has arrived at the gate. Close the gate first, since a thread
// passing an open one is counted only for a moment.
bool TestGate::WaitForWaiter(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Waiters > 0; });
}

TestGate& LoadingGate()
{
    static TestGate gate;
    return gate;
}

// A size of zero or less empties the bytes and gives false, so an empty file counts as a failure
// too.
bool ReadFileBytesWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    const int64_t size = FileSizeAtPath(path);
    bytes.assign(static_cast<size_t>(size > 0 ? size : 0), 0);
    return size > 0 && ReadFileBytes(path, bytes.data(), bytes.size());
}

std::vector<uint8_t> TestAssetBytes(int32_t value, int32_t fileID, int32_t pathID)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, value);
    AppendInt(bytes, fileID);
    AppendInt(bytes, pathID);
    return bytes;
}

void InstallSteppingClock(double step)
{
    // Value and step are set before the clock is installed, so the first reading through it is
    // 1000.
    gClockValue.store(1000.0);
    gClockStep.store(step);
    HostSetMonotonicClockSource(SteppingClock);
}

void RemoveSteppingClock() { HostSetMonotonicClockSource(nullptr); }

void PersistenceFixture::SetUp()
{
    ClearAwakeRecords();
    LoadingGate().Open();
    ResetRuntimeInstanceIDCounterForTests();
    ClassRegistryBuilder().Records(TestAsset::kClassID, RegisterTestClasses).InitializeClassesOnly();
    CreatePathNamePersistentManager(2);

    std::string patternText = ::testing::TempDir() + "vorna-persistence-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    char* pattern = patternText.data();
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    m_Folder = made;
}

void PersistenceFixture::TearDown()
{
    // Opened first, so a loading thread still held there can finish before the objects and the
    // manager go.
    LoadingGate().Open();
    DestroyAllObjects();
    CleanupPersistentManager();
    ClassRegistryBuilder::Teardown();
    std::error_code error;
    // The overload with an error code does not throw, and a folder that can't be removed does not
    // fail the test.
    std::filesystem::remove_all(m_Folder, error);
}

// Keeps the folder and the registered classes, so a new manager can load files written through the
// old one.
void PersistenceFixture::ReplaceManager()
{
    DestroyAllObjects();
    CleanupPersistentManager();
    CreatePathNamePersistentManager(2);
}

// The member hides the global function of the same name; without the leading :: in its body it
// would call itself.
void PersistenceFixture::DestroyAllObjects()
{
    ::DestroyAllObjects();
}

void PersistenceFixture::WriteFile(const std::string& pathName, const std::vector<Object*>& objects)
{
    ASSERT_TRUE(Manager().BeginFileWriting(pathName));
    std::vector<SerializedFileWriterObject> records;
    for (Object* object : objects)
    {
        SerializedFileWriterObject record;
        int32_t pathID = 0;
        ASSERT_TRUE(Manager().WriteObjectForFile(*object, pathID, record.bytes));
        record.localID = pathID;
        record.classID = object->GetClassID();
        records.push_back(std::move(record));
    }
    // The externals are collected when writing ends, after every object has been written, so the
    // file itself is put together last.
    std::vector<FileIdentifier> externals;
    Manager().EndFileWriting(&externals);
    std::vector<SerializedFileWriterExternal> written;
    for (const FileIdentifier& external : externals)
    {
        SerializedFileWriterExternal entry;
        entry.pathName = external.pathName;
        written.push_back(entry);
    }
    ASSERT_TRUE(WriteSerializedFileToPath(FolderPath(pathName), WriteSerializedFile(records, written)));
}

// Takes local ID and class ID pairs, with bytes[i] belonging to records[i], so bytes needs at
// least as many entries. The manager is bypassed, which lets a test choose IDs, contents and
// externals freely.
void PersistenceFixture::WriteRawFile(const std::string& pathName,
                                      const std::vector<std::pair<int32_t, int32_t>>& records,
                                      const std::vector<std::vector<uint8_t>>& bytes,
                                      const std::vector<std::string>& externals)
{
    std::vector<SerializedFileWriterObject> objects;
    for (size_t i = 0; i < records.size(); ++i)
    {
        SerializedFileWriterObject object;
        object.localID = records[i].first;
        object.classID = records[i].second;
        object.bytes = bytes[i];
        objects.push_back(std::move(object));
    }
    std::vector<SerializedFileWriterExternal> written;
    for (const std::string& path : externals)
    {
        SerializedFileWriterExternal entry;
        entry.pathName = path;
        written.push_back(entry);
    }
    ASSERT_TRUE(WriteSerializedFileToPath(FolderPath(pathName), WriteSerializedFile(objects, written)));
}
