// What the engine calls of the scripting runtime for threads: its domain and attaching the calling thread.
#pragma once

struct ScriptingDomain;

ScriptingDomain* ScriptingDomainGet();
// Attaches the calling thread to the runtime; the handle is given back to ScriptingThreadDetach.
void* ScriptingThreadAttach(ScriptingDomain* domain);
void ScriptingThreadDetach(void* threadHandle);
