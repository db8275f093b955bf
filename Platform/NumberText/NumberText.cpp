// The C locale object, made once and never freed, and the calls that use it.
#include "Platform/NumberText/NumberText.h"

#include <cstdlib>

namespace
{

locale_t CLocale()
{
    // newlocale of "C" cannot fail for want of locale files; the C library's own object is the fallback.
    static const locale_t locale = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return made != static_cast<locale_t>(0) ? made : LC_GLOBAL_LOCALE;
    }();
    return locale;
}

} // namespace

CLocaleScope::CLocaleScope() : m_Previous(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(m_Previous); }

double CLocaleStrtod(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

int CLocaleVsnprintf(char* buffer, size_t size, const char* format, va_list args)
{
    CLocaleScope scope;
    return std::vsnprintf(buffer, size, format, args);
}

int CLocaleSnprintf(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = CLocaleVsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

int CLocaleVfprintf(FILE* stream, const char* format, va_list args)
{
    CLocaleScope scope;
    return std::vfprintf(stream, format, args);
}
