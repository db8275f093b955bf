// Reference counting and the completion callback of asynchronous operations.
#include "Runtime/Persistence/AsyncOperation.h"

#include "Runtime/BaseClasses/Object.h"

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) - 1 == 0)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback completion, Object* object, void* userData,
                                           CleanupCallback cleanup)
{
    m_CompletionCallback = completion;
    m_CleanupCallback = cleanup;
    m_UserData = userData;
    m_CallbackObject = object != nullptr ? object->GetInstanceID() : 0;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    // Cleared first, so that a callback that yields the operation again registers afresh.
    CompletionCallback completion = m_CompletionCallback;
    CleanupCallback cleanup = m_CleanupCallback;
    void* userData = m_UserData;
    const int32_t objectID = m_CallbackObject;
    m_CompletionCallback = nullptr;
    m_CleanupCallback = nullptr;
    m_UserData = nullptr;
    m_CallbackObject = 0;
    if (Object* object = PPtrBase::Dereference(objectID))
        completion(object, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    CleanupCallback cleanup = m_CleanupCallback;
    void* userData = m_UserData;
    m_CompletionCallback = nullptr;
    m_CleanupCallback = nullptr;
    m_UserData = nullptr;
    m_CallbackObject = 0;
    if (cleanup != nullptr)
        cleanup(userData);
}
