// The attached-thread table, guarded by one mutex that also serialises the calls into the runtime.
#include "Runtime/Mono/ScriptingThreadAttachment.h"

#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// An entry is in use exactly while count is above zero, so the zero-initialised table starts with
// every entry free.
struct ScriptingThreadEntry
{
    ThreadID thread; // kNoScriptingThread when free
    void* runtimeHandle;
    int count; // attachments not yet matched by a detachment
};

// Built during static initialisation, destroyed at exit.
Mutex s_ScriptingThreadMutex;
ScriptingThreadEntry s_ScriptingThreads[kScriptingThreadTableSize] = {};

bool IsFree(const ScriptingThreadEntry& entry) { return entry.count == 0; }
}

ThreadID AttachCurrentThreadToScripting(ScriptingDomain* domain)
{
    Mutex::AutoLock lock(s_ScriptingThreadMutex);
    const ThreadID self = Thread::CurrentThreadID();
    // The whole table is searched for this thread before a free entry is taken. If entry 0 has
    // been freed while this thread holds entry 1, taking the first free one would attach the
    // thread twice.
    for (ScriptingThreadEntry& entry : s_ScriptingThreads)
    {
        if (!IsFree(entry) && Thread::EqualsCurrentThreadID(entry.thread))
        {
            ++entry.count;
            return self;
        }
    }
    for (ScriptingThreadEntry& entry : s_ScriptingThreads)
    {
        if (IsFree(entry))
        {
            entry.thread = self;
            entry.runtimeHandle = ScriptingThreadAttach(domain);
            entry.count = 1;
            return self;
        }
    }
    return kNoScriptingThread;
}

bool DetachCurrentThreadFromScripting()
{
    Mutex::AutoLock lock(s_ScriptingThreadMutex);
    for (ScriptingThreadEntry& entry : s_ScriptingThreads)
    {
        if (IsFree(entry) || !Thread::EqualsCurrentThreadID(entry.thread))
            continue;
        // After two nested attaches count is 2: the first detach leaves 1 and keeps the runtime
        // handle, the second reaches 0, hands the handle back and frees the entry.
        if (--entry.count == 0)
        {
            ScriptingThreadDetach(entry.runtimeHandle);
            entry = ScriptingThreadEntry{kNoScriptingThread, nullptr, 0};
        }
        return true;
    }
    return false;
}

ScopedThreadAttach::ScopedThreadAttach(ScriptingDomain* domain)
{
    if (Thread::CurrentThreadIsMainThread())
        return;
    m_Attached = AttachCurrentThreadToScripting(domain) != kNoScriptingThread;
}

ScopedThreadAttach::~ScopedThreadAttach()
{
    // Undoes only this scope's own attach; an unconditional detach could use up a count that an
    // enclosing attach on the same thread still relies on.
    if (m_Attached)
        DetachCurrentThreadFromScripting();
}
