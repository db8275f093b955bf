// The process's argument list as the engine keeps it: flag and option queries, the interactive-run
// decision, and the process-wide copy-buffer text of the script API.
#pragma once

#include <string>
#include <vector>

// Flags and options the engine asks about.
inline constexpr const char kCommandLineBatchMode[] = "batchmode";
inline constexpr const char kCommandLineAutomated[] = "automated";
inline constexpr const char kCommandLineFmodProfiler[] = "fmodprofiler";
inline constexpr const char kCommandLineFmodDebugLevel[] = "fmoddebuglevel";

// Keeps the pointers (not copies): the list must outlive the engine. Main thread, once, before any
// other engine thread starts; evaluates the "batchmode" and "automated" flags.
void StoreCommandLine(int argc, const char* const* argv);

// True when some argument, the program path included, is '-' followed by the name (ASCII case ignored).
bool CommandLineHasFlag(const char* name);
// The arguments after the first occurrence of "-name" up to the next argument beginning with '-'.
std::vector<std::string> CommandLineValues(const char* name);
// The first value of the option, or an empty text.
std::string CommandLineFirstValue(const char* name);
// True when neither "batchmode" nor "automated" was given.
bool IsInteractiveRun();

// Copy-buffer text of the script API; stays inside the process. Main thread only (no lock).
std::string GetCopyBufferText();
void SetCopyBufferText(const std::string& text);
