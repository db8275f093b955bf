// Managed stack traces on log entries: the log-rewrite hook that appends the running script code's trace
// to every entry logged on the main thread, and the post-processing of a raw trace.
#pragma once

#include <cstdint>
#include <string>

// Through StackTraceUtility's PostprocessStacktrace when the engine script library has it (processed
// stays unchanged when it throws), else processed = raw. The first call sets the project folder.
void ScriptingPostprocessStackTrace(const std::string& raw, std::string& processed);

// The log-rewrite hook: on the main thread of an attached runtime, unless the mode has bit 0x40000,
// the trace of StackTraceUtility.ExtractStackTrace, followed by "\n[file line n]" unless the mode has
// bit 0x4000. Its own failures go to the console only.
void ExtractStackTraceLogHook(const char* message, std::string& processedStackTrace, std::string& stackTrace,
                              int errorNum, std::string& file, int& line, uint32_t mode, int instanceID);
