// The keyword table: names in byte order to indices given in order of registration, built-ins first.
#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>
#include <string>

// Turns keyword names into indices that serve as bit positions in a 64-bit set. Looking up an
// unknown name registers it, so indices beyond the built-ins depend on the order of first use.
ShaderKeywordSet g_ShaderKeywords = 0;

namespace
{
std::map<std::string, int>* gKeywords = nullptr;

// The position here is the index: SPOT is 0, SHADOWS_NATIVE 11.
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
};

int Register(const std::string& name)
{
    auto it = gKeywords->find(name);
    if (it != gKeywords->end())
        return it->second;
    // Names are not removed singly, so the size is the next free index: 19 for the first name
    // after the built-ins.
    const int index = int(gKeywords->size());
    if (index >= kMaxShaderKeywords)
        return kMaxShaderKeywords;
    gKeywords->emplace(name, index);
    return index;
}
} // namespace

void InitShaderKeywords()
{
    if (gKeywords != nullptr)
        return;
    // The table must exist before Register runs, which dereferences it unchecked.
    gKeywords = new std::map<std::string, int>();
    for (const char* keyword : kBuiltinKeywords)
        Register(keyword);
}

int GetShaderKeywordIndex(const char* name)
{
    InitShaderKeywords();
    return Register(name != nullptr ? name : "");
}

void CleanupShaderKeywords()
{
    delete gKeywords;
    // Without the reset, InitShaderKeywords would take the freed table for a live one.
    gKeywords = nullptr;
}

ShaderKeywordSet MakeShaderKeywordSet(const char* const* names, int count)
{
    ShaderKeywordSet set = 0;
    for (int i = 0; i < count; ++i)
        EnableShaderKeyword(set, GetShaderKeywordIndex(names[i]));
    return set;
}
