// The NAT services' programs' option values: whole numbers and seconds read in the C locale, the whole text or
// nothing (a bad value is the caller's usage error).
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

template <typename T>
bool ReadServiceArgument(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    T read{};
    const auto [last, error] = std::from_chars(text, end, read);
    if (error != std::errc() || last != end || text == end)
        return false;
    value = read;
    return true;
}

// Reads the option's value or ends the program with exit status 2, naming the option and the value.
template <typename T>
void ReadServiceArgumentOrExit(const char* program, const char* option, const char* text, T& value)
{
    if (!ReadServiceArgument(text, value))
    {
        std::fprintf(stderr, "%s: %s takes a number, not '%s'\n", program, option, text);
        std::exit(2);
    }
}
