// printf-style formatting into the engine's string type; nearly every composed message of the
// engine is built with FormatString and handed to the log call.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Formats on a 10,240-byte stack buffer; longer results are cut to 10,239 bytes.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The C library's bounded formatting into the caller's buffer; returns what vsnprintf returns.
int FormatToBuffer(char* buffer, size_t size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
// The text of "%i".
std::string FormatInt(int value);
