// Attaching engine-callback threads (audio sample callbacks, platform-service results) to the scripting
// runtime for the length of a call: a reference-counted table of at most 4 attached threads, so that
// nested attach/detach pairs on one thread attach it once.
#pragma once

#include "Runtime/Threads/Thread.h"

struct ScriptingDomain;

// Returned when the calling thread could not be attached (all entries held by other threads).
constexpr ThreadID kNoScriptingThread = ThreadID();

constexpr int kScriptingThreadTableSize = 4;

// Any thread. The calling thread's id, or kNoScriptingThread when the table is full.
ThreadID AttachCurrentThreadToScripting(ScriptingDomain* domain);
// Any thread. True when the calling thread had an entry; the last matching detach detaches it.
bool DetachCurrentThreadFromScripting();

// Attaches the calling thread for a scope; does nothing on the main thread, and detaches at the end only
// when the attach succeeded.
class ScopedThreadAttach
{
public:
    explicit ScopedThreadAttach(ScriptingDomain* domain);
    ~ScopedThreadAttach();
    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;

    bool IsAttached() const { return m_Attached; }

private:
    bool m_Attached = false;
};
