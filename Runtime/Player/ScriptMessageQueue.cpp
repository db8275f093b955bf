// The native script-message queue and its once-per-frame delivery.
//
// Rules kept: `SendMessage` delivers only the messages queued before the pass, so a message a called method posts
// waits for the next pass and a method posting to itself cannot keep a pass running with the lock held.
#include "Runtime/Player/ScriptMessageQueue.h"

#include <atomic>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Transform/Transform.h"

namespace
{
std::atomic<ScriptMessageReceiver> gReceiver{nullptr};
}

void ScriptMessageQueue::Post(int count, const ScriptMessage* messages)
{
    Mutex::AutoLock lock(m_Lock);
    for (int i = 0; i < count; ++i)
        m_Messages.push_back(messages[i]);
}

size_t ScriptMessageQueue::GetCount()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Messages.size();
}

ScriptMessageQueue& GetScriptMessageQueue()
{
    // A function-local static: its construction happens once, also when two threads post at the same time.
    static ScriptMessageQueue* queue = new ScriptMessageQueue();
    return *queue;
}

void VornaPostScriptMessage(const char* receiver, const char* method, const char* text)
{
    ScriptMessage message;
    message.receiver = receiver != nullptr ? receiver : "";
    message.method = method != nullptr ? method : "";
    message.argument.kind = kScriptMessageText;
    message.argument.text = text != nullptr ? text : "";
    message.argument.integer = -1;
    message.argument.floatValue = -1.0f;
    GetScriptMessageQueue().Post(1, &message);
}

void SetScriptMessageReceiver(ScriptMessageReceiver receiver) { gReceiver.store(receiver); }

void SendMessage(ScriptMessageQueue& queue)
{
    Mutex::AutoLock lock(queue.m_Lock);
    // Only the messages queued before the pass: a method that posts on this thread (to itself, say) has its
    // messages delivered in the next pass, so no pass runs on without end while holding the lock. A post may
    // move the storage, so each message is copied out before its call.
    const size_t count = queue.m_Messages.size();
    for (size_t index = 0; index < count; ++index)
    {
        const ScriptMessage message = queue.m_Messages[index];
        Transform* transform = FindTransformByPath(message.receiver.c_str());
        if (transform == nullptr)
        {
            LogToConsole("SendMessage: object %s not found!\n", message.receiver.c_str());
            continue;
        }
        GameObject* gameObject = transform->GetGameObjectPtr();
        const ScriptMessageReceiver receiver = gReceiver.load();
        const bool received = gameObject != nullptr && receiver != nullptr &&
                              receiver(*gameObject, message.method.c_str(), message.argument);
        if (!received)
            LogToConsole("SendMessage: object %s does not have receiver for function %s!\n", message.receiver.c_str(),
                         message.method.c_str());
    }
    queue.m_Messages.erase(queue.m_Messages.begin(), queue.m_Messages.begin() + static_cast<ptrdiff_t>(count));
}
