// GLSL version directive, code start, varying count and array-uniform name checks.
#include "Runtime/Shaders/GLSLUtilities.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// Relaxed access is enough because the number stands alone: no other data is published along with
// it.
std::atomic<int> s_MaxVaryingVectors{8};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

size_t SkipBlanks(const std::string& s, size_t i)
{
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return i;
}
}

void SetMaxVaryingVectors(int count) { s_MaxVaryingVectors.store(count, std::memory_order_relaxed); }
int GetMaxVaryingVectors() { return s_MaxVaryingVectors.load(std::memory_order_relaxed); }

// "# version 300 es" gives 300: the conversion stops at the blank after the digits. SkipBlanks
// returns at most the string's size, which compare accepts as a start, so text ending after the
// '#' gives 0.
int GetGLSLVersion(const std::string& source)
{
    size_t i = SkipBlanks(source, 0);
    if (i >= source.size() || source[i] != '#')
        return 0;
    i = SkipBlanks(source, i + 1);
    if (source.compare(i, 7, "version") != 0)
        return 0;
    i = SkipBlanks(source, i + 7);
    // The text is NUL-terminated, so the decimal conversion stops inside it.
    const long value = std::strtol(source.c_str() + i, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Each directive is skipped up to its line end, and the next round skips that line end as a blank.
// For "#version 100", two newlines and "void" the result is 14; text of directives alone gives its
// size.
size_t FindCodeStart(const std::string& source)
{
    size_t i = 0;
    for (;;)
    {
        i = SkipBlanks(source, i);
        if (i >= source.size() || source[i] != '#')
            return i;
        while (i < source.size() && source[i] != '\n' && source[i] != '\r')
            ++i;
    }
}

bool HasRoomForTwoVaryings(const std::string& vertexSource)
{
    int count = 0;
    for (size_t at = vertexSource.find("varying "); at != std::string::npos; at = vertexSource.find("varying ", at + 7))
        ++count;
    // With the initial maximum of 8, six occurrences still pass and seven do not.
    return GetMaxVaryingVectors() >= count + 2;
}

bool IsArrayUniformName(const char* name, size_t nameLength, int arraySize, bool& endsWithIndexZero)
{
    endsWithIndexZero = name != nullptr && nameLength >= 4 && std::memcmp(name + nameLength - 3, "[0]", 3) == 0;
    return endsWithIndexZero || arraySize > 1;
}
