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

    std::vector<CapturedLine> Lines() const;
    // All captured texts joined in order.
    std::string Text() const;
    // True when some captured text contains `fragment`.
    bool Contains(const std::string& fragment) const;
    // Number of captured texts that contain `fragment`.
    int Count(const std::string& fragment) const;
    void Clear();

    // The text LogMessage prints for an entry with no stack trace and no error number.
    static std::string FormatEntry(const std::string& message, const std::string& file = "", int line = 0);

private:
    // The lines as captured, without counting them as looked at (tests/support/LoggedErrors.h).
    static std::vector<CapturedLine> Captured();
    ConsoleOutputHook m_Previous;
};
