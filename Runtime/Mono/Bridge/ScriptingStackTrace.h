// Managed stack traces on log entries: the log-rewrite hook that appends the running script code's trace
// to every entry logged on the main thread, and the post-processing of a raw trace.
#pragma once

#include <cstdint>
#include <string>

// Through StackTraceUtility's PostprocessStacktrace when the engine script library has it (processed
// stays unchanged when it throws), else processed = raw. The first call sets the project folder.
void ScriptingPostprocessStackTrace(const std::string& raw, std::string& processed);

// Hands a log entry (text, processed trace, the entry's LogMessageType) to Application.CallLogCallback
// on the calling thread when it is attached to the runtime. Entries the script-side handler logs itself
// are not handed back to it; a handler that throws gets a console line.
void ScriptingForwardToLogCallback(const char* message, const std::string& stackTrace, uint32_t mode);

// The log-rewrite hook, on threads attached to the runtime: on the main thread, unless the mode has bit
// 0x40000, the trace of StackTraceUtility.ExtractStackTrace, followed by "\n[file line n]" unless the mode
// has bit 0x4000; then the entry goes to the script log callback. Its own failures go to the console only.
void ExtractStackTraceLogHook(const char* message, std::string& processedStackTrace, std::string& stackTrace,
                              int errorNum, std::string& file, int& line, uint32_t mode, int instanceID);
