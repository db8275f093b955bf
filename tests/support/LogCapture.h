// Test fixture that captures everything printed through the console printer, with its level,
// so tests can check the exact texts the system prints.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Log/Log.h"

struct CapturedLine
{
    int level;
    std::string text;
};

// Installs a console hook for its lifetime and restores the previous one after.
// While active, the standard-output copy is suppressed unless `passThrough` is set.
class LogCapture
{
public:
    explicit LogCapture(bool passThrough = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The captured lines, and all captured texts joined in order. Reading them declares no logged error
    // (tests/support/LoggedErrors.h): a test that expects an error names its text.
    std::vector<CapturedLine> Lines() const;
    std::string Text() const;
    // True when some captured text contains `fragment`; the number of captured texts that contain it. A
    // non-empty fragment counts the logged errors holding it as looked at.
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear();

    // The text LogMessage prints for an entry with no stack trace and no error number.
    static std::string FormatEntry(const std::string& message, const std::string& file = "", int line = 0);

private:
    static std::vector<CapturedLine> Captured();
    ConsoleOutputHook m_Previous;
};
