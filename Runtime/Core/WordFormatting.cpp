// printf-style formatting on stack buffers.
#include "Runtime/Core/WordFormatting.h"

#include <cstdio>

#include "Platform/NumberText/NumberText.h"

namespace
{
constexpr size_t kFormatBufferSize = 10240;
constexpr size_t kFormatIntBufferSize = 255;
} // namespace

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::string FormatStringV(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    buffer[0] = '\0';
    CLocaleVsnprintf(buffer, kFormatBufferSize, format, args);
    // vsnprintf leaves the buffer NUL-terminated however long the result would be.
    buffer[kFormatBufferSize - 1] = '\0';
    return std::string(buffer);
}

int FormatToBuffer(char* buffer, size_t size, const char* format, va_list args)
{
    return CLocaleVsnprintf(buffer, size, format, args);
}

std::string FormatInt(int value)
{
    char buffer[kFormatIntBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    return std::string(buffer);
}
