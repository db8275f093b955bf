// Asynchronous operations: reference counting, the completion and cleanup callbacks, base defaults.
#include "PersistenceTestSupport.h"
#include "Runtime/Persistence/AsyncOperation.h"

#include <thread>

namespace
{
using AsyncOperationTest = PersistenceFixture;

// Pins down how AsyncOperation counts references and runs its callbacks, using a minimal subclass
// that reports its own destruction. The two callbacks append text to a shared list, so a test can
// compare which of them ran and in what order. Since the list outlives each test, those that read
// it clear it first.
std::vector<std::string> gCalls;

// The destructor increments the caller's int, which therefore has to outlive the operation. The
// tests declare the int first, so it is still there when an operation on the stack is destroyed.
class CountedOperation : public AsyncOperation
{
public:
    explicit CountedOperation(int* deleted) : m_Deleted(deleted) {}
    ~CountedOperation() override { ++*m_Deleted; }
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

private:
    int* m_Deleted;
};

// Appends 1 if the object's instance ID is negative, otherwise 0; user data "a" with a negative ID
// gives "complete a 1".
void Completed(Object* object, void* userData)
{
    gCalls.push_back(std::string("complete ") + static_cast<const char*>(userData) + " " +
                     std::to_string(object->GetInstanceID() < 0));
}
void Cleaned(void* userData) { gCalls.push_back(std::string("cleanup ") + static_cast<const char*>(userData)); }

Object* NewObject()
{
    return CreateObjectOfClass(TestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
}

TEST_F(AsyncOperationTest, ReleaseDeletesAtZero)
{
    int deleted = 0;
    CountedOperation* operation = new CountedOperation(&deleted);
    EXPECT_EQ(operation->GetRetainCount(), 1);
    operation->Retain();
    operation->Release();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(operation->GetRetainCount(), 1);
    operation->Release();
    EXPECT_EQ(deleted, 1);
}

TEST_F(AsyncOperationTest, ReferencesFromSeveralThreads)
{
    int deleted = 0;
    CountedOperation* operation = new CountedOperation(&deleted);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [operation]
            {
                for (int i = 0; i < 1000; ++i)
                {
                    // Each thread retains before it releases, and the creator's reference is held
                    // until after the joins, so the count never reaches zero in here.
                    operation->Retain();
                    operation->Release();
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(deleted, 0);
    operation->Release();
    EXPECT_EQ(deleted, 1);
}

TEST_F(AsyncOperationTest, InvokeCallsBothOnceAndClears)
{
    gCalls.clear();
    int deleted = 0;
    CountedOperation operation(&deleted);
    char name[] = "a";
    operation.SetCompletionCallback(Completed, NewObject(), name, Cleaned);
    EXPECT_TRUE(operation.HasCompletionCallback());
    operation.InvokeCompletionCallback();
    operation.InvokeCompletionCallback();
    // The completion callback comes before the cleanup, and the second invoke adds nothing because
    // the first cleared both.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"complete a 1", "cleanup a"}));
    EXPECT_FALSE(operation.HasCompletionCallback());
}

TEST_F(AsyncOperationTest, DestroyedCallbackObjectRunsOnlyTheCleanup)
{
    gCalls.clear();
    int deleted = 0;
    CountedOperation operation(&deleted);
    char name[] = "b";
    Object* object = NewObject();
    operation.SetCompletionCallback(Completed, object, name, Cleaned);
    // Deleted between setting and invoking: the completion callback would receive a dead object,
    // so it must be skipped, while the user data still gets its cleanup.
    DeleteObject(object);
    operation.InvokeCompletionCallback();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"cleanup b"}));
    EXPECT_FALSE(operation.HasCompletionCallback());
}

TEST_F(AsyncOperationTest, CancelRunsTheCleanupOnlyAndEmptyValuesClear)
{
    gCalls.clear();
    int deleted = 0;
    CountedOperation operation(&deleted);
    char name[] = "c";
    operation.SetCompletionCallback(Completed, NewObject(), name, Cleaned);
    operation.CancelCompletionCallback();
    operation.InvokeCompletionCallback();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"cleanup c"}));

    gCalls.clear();
    operation.SetCompletionCallback(Completed, NewObject(), name, Cleaned);
    // Setting empty values drops the earlier callbacks without running even their cleanup, unlike
    // CancelCompletionCallback above.
    operation.SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    operation.InvokeCompletionCallback();
    operation.CancelCompletionCallback();
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(AsyncOperationTest, BaseDefaults)
{
    int deleted = 0;
    CountedOperation operation(&deleted);
    EXPECT_EQ(operation.GetPriority(), 0);
    EXPECT_TRUE(operation.GetActivationAllowed());
    // The base setters leave the values as they are: the getters still give 0 and true.
    operation.SetPriority(7);
    operation.SetActivationAllowed(false);
    EXPECT_EQ(operation.GetPriority(), 0);
    EXPECT_TRUE(operation.GetActivationAllowed());
}
}
