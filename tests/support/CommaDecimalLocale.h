// Sets the C library's process locale to de_DE.UTF-8 (',' as the decimal point) for a test's span and
// puts the previous one back: the tests that read and write numbers, dates and preferences use it to show
// that native code does not follow the process locale. A missing locale fails the test with a clear
// message (tools/setup.sh generates it).
#pragma once

#include <string>

class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False (with a test failure already added) when the locale could not be set.
    bool Active() const { return m_Active; }

    static constexpr const char* kName = "de_DE.UTF-8";

private:
    std::string m_Previous;
    bool m_Active = false;
};
