// The engine's one log call: every diagnostic of every thread goes through LogMessage,
// which formats the entry and prints it through the console printer.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

enum LogMode : uint32_t
{
    LogModeError = 0x1,
    LogModeAssert = 0x2,
    LogModeInfo = 0x4,
    LogModeFatal = 0x10,
    LogModeScriptError = 0x100,
    LogModeWarning = 0x200,
    LogModeScriptInfo = 0x400,
    LogModeScriptBindingError = 0x800,
    LogModeNoSourceLine = 0x4000,
    LogModeException = 0x20000,
    LogModeNoStackTrace = 0x40000,
};

// Console level handed to the console hook with each printed text.
enum ConsoleLevel : int
{
    kConsoleLevelError = 0,
    kConsoleLevelAssert = 1,
    kConsoleLevelWarning = 2,
    kConsoleLevelInfo = 3,
    kConsoleLevelPlain = 5,
};

// Takes the text instead of standard output; returning 0 suppresses the standard-output copy.
using ConsoleOutputHook = int (*)(int level, const char* format, va_list args);

// Runs before formatting. Changes to the message copy are discarded; a changed file or line is used.
// Must not call LogMessage itself (it runs outside the per-thread re-entry guard).
using LogRewriteHook = void (*)(const char* message, std::string& processedStackTrace, std::string& stackTrace,
                                int errorNum, std::string& file, int& line, uint32_t mode, int instanceID);

void LogMessage(const char* message, int errorNum, const char* file, int line, uint32_t mode, int instanceID = 0,
                int identifier = 0);
void FormatLogMessage(const char* message, const char* processedStackTrace, const char* stackTrace, int errorNum,
                      const char* file, int line, uint32_t mode, int instanceID, int identifier);

void SetLogRewriteHook(LogRewriteHook hook);

// Sees every log entry with its mode (LogMessage, FormatLogMessage) and every text printed with
// LogToConsoleError or LogToConsoleAssert (mode LogModeError or LogModeAssert), before it is printed; for
// tools that watch a run's errors. Must not log itself.
using LogEntryObserver = void (*)(const char* text, uint32_t mode);
void SetLogEntryObserver(LogEntryObserver observer);
LogEntryObserver GetLogEntryObserver();
void SetConsoleOutputHook(ConsoleOutputHook hook);
ConsoleOutputHook GetConsoleOutputHook();

// Console level chosen for a log mode: 3 for any of 0x404, else 2 for any of 0x280, else 1 for 0x2, else 0.
int ConsoleLevelForLogMode(uint32_t mode);

void LogToConsoleAtLevel(int level, const char* format, va_list args);
void LogToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogToConsoleInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));    // level 3
void LogToConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2))); // level 2
void LogToConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));  // level 1
void LogToConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));   // level 0

// Prints a long multi-line text line by line; -1 means lines of at most 1023 characters.
void LogLongTextToConsole(const char* text, int longestLine);

// The common call shapes: an error, warning, assertion or info with an empty source file.
inline void ErrorString(const std::string& message, int instanceID = 0, int line = 0)
{
    LogMessage(message.c_str(), 0, "", line, LogModeError, instanceID);
}
inline void WarningString(const std::string& message, int instanceID = 0, int line = 0)
{
    LogMessage(message.c_str(), 0, "", line, LogModeWarning, instanceID);
}
inline void AssertString(const std::string& message, int instanceID = 0, int line = 0)
{
    LogMessage(message.c_str(), 0, "", line, LogModeAssert, instanceID);
}
inline void InfoString(const std::string& message, int instanceID = 0, int line = 0)
{
    LogMessage(message.c_str(), 0, "", line, LogModeInfo, instanceID);
}

// The console's form. Full (the default): every entry as FormatLogMessage gives it, with its stack trace and
// its file and line, every long text whole. Brief (the player's unless VORNA_LOG=full): an entry is its
// message on one line; errors and exceptions keep their stack traces; no file and line parts, no blank
// lines; the texts a developer reads (ConsoleFormIsFull) are left out or summed up.
enum class ConsoleForm
{
    kFull,
    kBrief,
};
void SetConsoleForm(ConsoleForm form);
ConsoleForm GetConsoleForm();
inline bool ConsoleFormIsFull() { return GetConsoleForm() == ConsoleForm::kFull; }
