// Shader keywords: the process-wide table of at most 64 keyword names, the 64-bit keyword set and the set
// switched on for drawing. Main thread.
#pragma once

#include <cstdint>

// Bit i set: the keyword of index i is in the set.
typedef uint64_t ShaderKeywordSet;

enum
{
    kMaxShaderKeywords = 64,
    kBuiltinShaderKeywordCount = 19,
};

// The keyword's index, registering it when new; kMaxShaderKeywords when the table is full (no index:
// a set built from names gets no bit for it). Creates the table, built-in keywords first, on first use.
int GetShaderKeywordIndex(const char* name);
void InitShaderKeywords();
// Frees the table; a later lookup creates it again and numbers non-built-in keywords anew.
void CleanupShaderKeywords();

// The set of the named keywords; names without an index add no bit.
ShaderKeywordSet MakeShaderKeywordSet(const char* const* names, int count);
inline bool IsShaderKeywordEnabled(ShaderKeywordSet set, int index)
{
    return index >= 0 && index < kMaxShaderKeywords && ((set >> index) & 1u) != 0;
}
inline void EnableShaderKeyword(ShaderKeywordSet& set, int index)
{
    if (index >= 0 && index < kMaxShaderKeywords)
        set |= ShaderKeywordSet(1) << index;
}
inline void DisableShaderKeyword(ShaderKeywordSet& set, int index)
{
    if (index >= 0 && index < kMaxShaderKeywords)
        set &= ~(ShaderKeywordSet(1) << index);
}

// The keywords switched on for drawing; 0 at start.
extern ShaderKeywordSet g_ShaderKeywords;
