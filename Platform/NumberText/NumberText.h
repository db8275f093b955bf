// Numbers as text in the C locale's form ('.' as the decimal point, no digit grouping) whatever locale the
// process or the calling thread has set: the reading and formatting calls of native code that stores,
// sends or parses numbers go through these in place of the C library's locale-following ones.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <locale.h>

// strtod in the C locale (same white space, sign, hexadecimal, infinity and NaN rules).
double CLocaleStrtod(const char* text, char** end);
// snprintf / vsnprintf / vfprintf in the C locale; each returns what the C library's call returns.
int CLocaleSnprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int CLocaleVsnprintf(char* buffer, size_t size, const char* format, va_list args);
int CLocaleVfprintf(FILE* stream, const char* format, va_list args);

// For the other locale-following calls of the C library (sscanf, printf): the calling thread uses the C
// locale while the scope lives, then the locale it had before. Scopes nest.
class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_Previous;
};
