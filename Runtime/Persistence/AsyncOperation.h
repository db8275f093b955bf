// The base of engine operations that finish over several frames: a reference count shared by the engine
// and the script object, and one completion callback that the operation's owner invokes when it is done.
#pragma once

#include <atomic>
#include <cstdint>

class Object;

// The reference count may change on any thread; the callbacks are set, invoked and cancelled on the
// main thread only.
class AsyncOperation
{
public:
    using CompletionCallback = void (*)(Object* object, void* userData);
    using CleanupCallback = void (*)(void* userData);

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetActivationAllowed() { return true; }
    virtual void SetActivationAllowed(bool) {}

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // The thread that brings the count to 0 deletes the operation.
    void Release();
    int GetRetainCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

    // All values empty clears a registration; the object is kept by instance id (0 for none).
    void SetCompletionCallback(CompletionCallback completion, Object* object, void* userData, CleanupCallback cleanup);
    bool HasCompletionCallback() const { return m_CompletionCallback != nullptr; }
    // The completion callback (when its object still exists), then the cleanup callback; once.
    void InvokeCompletionCallback();
    // The cleanup callback only; the completion callback is never called.
    void CancelCompletionCallback();

private:
    std::atomic<int32_t> m_RefCount{1};
    CompletionCallback m_CompletionCallback = nullptr;
    CleanupCallback m_CleanupCallback = nullptr;
    void* m_UserData = nullptr;
    int32_t m_CallbackObject = 0;
};
