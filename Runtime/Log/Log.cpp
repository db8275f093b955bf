// Log entry formatting and the console printer.
#include "Runtime/Log/Log.h"

#include <cstdio>
#include <cstring>

#include "Platform/NumberText/NumberText.h"

namespace
{
// Plain globals: written once at start-up and shut-down, read from any thread.
ConsoleOutputHook gConsoleOutputHook = nullptr;
LogRewriteHook gLogRewriteHook = nullptr;
ConsoleForm gConsoleForm = ConsoleForm::kFull;
LogEntryObserver gLogEntryObserver = nullptr;

// Set while this thread formats an entry; a nested entry on the same thread is dropped.
thread_local bool tFormatting = false;

FILE* ConsoleStream()
{
    // The static keeps the stdout pointer read on the first call, so assigning stdout afterwards
    // does not move the console output.
    static FILE* stream = stdout;
    return stream;
}

// Declared apart from its definition because GCC does not accept the attribute on a definition.
// With it the compiler checks each call's arguments against the format.
void PrintAtLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintAtLevel(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogToConsoleAtLevel(level, format, args);
    va_end(args);
}
}

void SetLogRewriteHook(LogRewriteHook hook) { gLogRewriteHook = hook; }
void SetConsoleForm(ConsoleForm form) { gConsoleForm = form; }
ConsoleForm GetConsoleForm() { return gConsoleForm; }
void SetLogEntryObserver(LogEntryObserver observer) { gLogEntryObserver = observer; }
LogEntryObserver GetLogEntryObserver() { return gLogEntryObserver; }
void SetConsoleOutputHook(ConsoleOutputHook hook) { gConsoleOutputHook = hook; }
ConsoleOutputHook GetConsoleOutputHook() { return gConsoleOutputHook; }

// The first matching test wins, so the order ranks combined modes: 0x202 (warning and assertion)
// gives the warning level, and 0x204 gives info because 0x4 is tested first. A mode with none of
// these bits, such as LogModeException alone, falls through to the error level.
int ConsoleLevelForLogMode(uint32_t mode)
{
    if (mode & 0x404)
        return kConsoleLevelInfo;
    if (mode & 0x280)
        return kConsoleLevelWarning;
    if (mode & 0x2)
        return kConsoleLevelAssert;
    return kConsoleLevelError;
}

void LogMessage(const char* message, int errorNum, const char* file, int line, uint32_t mode, int instanceID,
                int identifier)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    // Read once into a local, so the null test and the call below use the same pointer even if
    // another thread sets the hook in between.
    LogRewriteHook hook = gLogRewriteHook;
    if (hook == nullptr)
    {
        // Stack traces come only from the rewrite hook; without one the entry is formatted with
        // both empty.
        FormatLogMessage(message, "", "", errorNum, file, line, mode, instanceID, identifier);
        return;
    }
    std::string messageCopy(message);
    std::string fileCopy(file);
    std::string processedStackTrace;
    std::string stackTrace;
    int lineCopy = line;
    hook(messageCopy.c_str(), processedStackTrace, stackTrace, errorNum, fileCopy, lineCopy, mode, instanceID);
    // The original message is passed on, not messageCopy, while the file and line are the copies
    // the hook may have changed. The copies must outlive this call because their c_str pointers
    // are used in it.
    FormatLogMessage(message, processedStackTrace.c_str(), stackTrace.c_str(), errorNum, fileCopy.c_str(), lineCopy,
                     mode, instanceID, identifier);
}

void FormatLogMessage(const char* message, const char* processedStackTrace, const char* stackTrace, int errorNum,
                      const char* file, int line, uint32_t mode, int instanceID, int identifier)
{
    // An entry logged from inside the observer or the console output hook arrives here on the same
    // thread and is dropped whole: neither observed nor printed. Entries of other threads are not
    // affected.
    if (tFormatting)
        return;
    // Each return below clears this flag first. A new early return that left it set would silence
    // all later entries of this thread.
    tFormatting = true;

    std::string text(message ? message : "");
    const int level = ConsoleLevelForLogMode(mode);
    if (LogEntryObserver observer = gLogEntryObserver)
    {
        // The observer gets the message, a line break and the stack trace in both console forms,
        // without file and line. It is a separate string because text is still changed below.
        std::string entry = text + '\n';
        if (stackTrace)
            entry += stackTrace;
        observer(entry.c_str(), mode);
    }
    if (gConsoleForm == ConsoleForm::kBrief)
    {
        // The message; an error's or an exception's stack trace under it; nothing else.
        const bool traced = level <= kConsoleLevelAssert || (mode & LogModeException) != 0;
        // LogModeException alone already gives the error level; its own test matters when it is
        // combined with a bit such as LogModeWarning, which raises the level to 2. An empty trace
        // adds no line break.
        if (traced && stackTrace != nullptr && stackTrace[0] != '\0')
            (text += '\n') += stackTrace;
        // Trailing breaks and spaces go so that the format below ends the entry with exactly one
        // line break: "done \n\n" prints as "done\n". An empty message still prints an empty line.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        // The text is an argument and not the format, so a percent sign in a message is printed as
        // it stands.
        PrintAtLevel(level, "%s\n", text.c_str());
        tFormatting = false;
        return;
    }
    text += '\n';
    if (stackTrace)
        text += stackTrace;

    if (errorNum != 0)
        PrintAtLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(), (long)errorNum,
                     file ? file : "", (long)line);
    else
        PrintAtLevel(level, "%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file ? file : "", (long)line);

    tFormatting = false;
}

void LogToConsoleAtLevel(int level, const char* format, va_list args)
{
    if (ConsoleOutputHook hook = gConsoleOutputHook)
    {
        va_list copy;
        // The hook may read its argument list to the end, and a consumed va_list cannot be read
        // again. The copy leaves args untouched for the print below.
        va_copy(copy, args);
        const int keep = hook(level, format, copy);
        va_end(copy);
        // Any value but 0 lets the text go on to standard output as well, so the hook can act as a
        // tap or as a replacement.
        if (keep == 0)
            return;
    }
    FILE* stream = ConsoleStream();
    if (stream == nullptr)
        return;
    CLocaleVfprintf(stream, format, args);
    // Flushed after every text, so what was printed is not left in the stream's buffer if the
    // process ends abruptly.
    fflush(stream);
}

// Variadic arguments cannot be forwarded directly, so each variant wraps its own in a va_list.
// These functions go straight to the printer: no file and line, no stack trace, and no re-entry
// guard, so they still print while an entry is being formatted.
#define VORNA_DEFINE_CONSOLE_VARIANT(name, level)                                                                      \
    void name(const char* format, ...)                                                                                 \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        LogToConsoleAtLevel(level, format, args);                                                                      \
        va_end(args);                                                                                                  \
    }

VORNA_DEFINE_CONSOLE_VARIANT(LogToConsole, kConsoleLevelPlain)
VORNA_DEFINE_CONSOLE_VARIANT(LogToConsoleInfo, kConsoleLevelInfo)
VORNA_DEFINE_CONSOLE_VARIANT(LogToConsoleWarning, kConsoleLevelWarning)
// The error and assertion variants are also seen by the entry observer.
#define VORNA_DEFINE_OBSERVED_CONSOLE_VARIANT(name, level, mode)                                                      \
    void name(const char* format, ...)                                                                                 \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        if (LogEntryObserver observer = gLogEntryObserver)                                                             \
        {                                                                                                              \
            va_list copy;                                                                                              \
            va_copy(copy, args);                                                                                       \
            char text[2048];                                                                                           \
            CLocaleVsnprintf(text, sizeof(text), format, copy);                                                        \
            va_end(copy);                                                                                              \
            observer(text, mode);                                                                                      \
        }                                                                                                              \
        LogToConsoleAtLevel(level, format, args);                                                                      \
        va_end(args);                                                                                                  \
    }

VORNA_DEFINE_OBSERVED_CONSOLE_VARIANT(LogToConsoleAssert, kConsoleLevelAssert, LogModeAssert)
VORNA_DEFINE_OBSERVED_CONSOLE_VARIANT(LogToConsoleError, kConsoleLevelError, LogModeError)

void LogLongTextToConsole(const char* text, int longestLine)
{
    if (text == nullptr)
        return;
    const size_t limit = longestLine < 0 ? 1023 : (size_t)longestLine;
    // A limit of 0 would take no characters in the loop below and never advance, so it prints
    // nothing instead.
    if (limit == 0)
        return;
    const char* p = text;
    while (*p == '\r' || *p == '\n')
        ++p;
    std::string chunk;
    while (*p != '\0')
    {
        const size_t lineLength = strcspn(p, "\r\n");
        // With a limit of 4, "abcdefghij\n\nk" prints as "abcd", "efgh", "ij" and "k". A line of
        // exactly the limit is not cut, so its line break is consumed with it. The limit counts
        // bytes.
        const bool cut = lineLength > limit;
        const size_t take = cut ? limit : lineLength;
        chunk.assign(p, take);
        LogToConsole("%s\n", chunk.c_str());
        p += take;
        // A run of line breaks is skipped as one, so blank lines are not printed. After a cut, p
        // stands inside the line and there is no break to skip.
        if (!cut)
            while (*p == '\r' || *p == '\n')
                ++p;
    }
}
