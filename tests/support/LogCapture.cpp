/*
 * Records what the console printer is given while a capture object lives. The constructor swaps in
 * a hook that formats each message into one process-wide list, the queries read copies of that
 * list, and the destructor puts the earlier hook back. A mutex guards the list, so messages may
 * arrive from several threads.
 */
#include "tests/support/LogCapture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "Platform/NumberText/NumberText.h"
#include "tests/support/LoggedErrors.h"

namespace
{
std::mutex gCaptureMutex;
std::vector<CapturedLine> gCaptured;
bool gPassThrough = false;
int gActive = 0;

int CaptureHook(int level, const char* format, va_list args)
{
    va_list copy;
    // Formatting consumes a va_list, so the measuring pass and the writing pass each work on their
    // own copy.
    va_copy(copy, args);
    const int needed = CLocaleVsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0)
    {
        // Makes room for the terminator the formatter writes; the later resize drops it, so a
        // 5-character message needs 6 bytes and ends with size 5.
        text.resize((size_t)needed + 1);
        va_list again;
        va_copy(again, args);
        CLocaleVsnprintf(text.data(), text.size(), format, again);
        va_end(again);
        text.resize((size_t)needed);
    }
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCaptured.push_back({level, std::move(text)});
    return gPassThrough ? 1 : 0;
}
}

LogCapture::LogCapture(bool passThrough) : m_Previous(GetConsoleOutputHook())
{
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    // The list is shared by all captures: one opened inside another empties what the outer one had
    // gathered.
    gCaptured.clear();
    gPassThrough = passThrough;
    ++gActive;
    SetConsoleOutputHook(CaptureHook);
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    --gActive;
    SetConsoleOutputHook(m_Previous);
}

// Neither the lines nor the whole text count as looking at an error: a test that reads them without naming
// the error's text would pass whatever the code logged (declare it: ExpectLoggedError, or Contains/Count).
std::vector<CapturedLine> LogCapture::Lines() const { return Captured(); }

std::vector<CapturedLine> LogCapture::Captured()
{
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    return gCaptured;
}

std::string LogCapture::Text() const
{
    std::string all;
    for (const CapturedLine& line : Lines())
        all += line.text;
    return all;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const
{
    // An empty fragment names no text: it declares nothing.
    if (!fragment.empty())
        MarkLoggedErrorsLookedAt(fragment);
    int n = 0;
    // Counts lines, not occurrences: the line "a a" adds one for the fragment "a".
    for (const CapturedLine& line : Captured())
        if (line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(gCaptureMutex);
    gCaptured.clear();
}

std::string LogCapture::FormatEntry(const std::string& message, const std::string& file, int line)
{
    return message + "\n \n(Filename: " + file + " Line: " + std::to_string(line) + ")\n\n";
}
