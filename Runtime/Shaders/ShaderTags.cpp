// Shader tag interning: an ordered map under an ASCII case-insensitive comparison.
//
// Rules kept: the ids of the fixed tag names ("LIGHTMODE", "QUEUE" ...) are interned again after the tag table was
// emptied, so a clean-up does not leave them pointing at other texts.
#include "Runtime/Shaders/ShaderTags.h"

#include <map>

namespace Velquin
{
namespace
{
int LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i)
        {
            const int x = LowerAscii(static_cast<unsigned char>(a[i]));
            const int y = LowerAscii(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};

std::map<std::string, int, CaseInsensitiveLess>& TagTable()
{
    static std::map<std::string, int, CaseInsensitiveLess> table;
    return table;
}
unsigned& TagGeneration()
{
    static unsigned generation = 0;
    return generation;
}
} // namespace

int GetShaderTagID(const std::string& text)
{
    auto& table = TagTable();
    auto it = table.find(text);
    if (it != table.end())
        return it->second;
    const int id = static_cast<int>(table.size());
    table.emplace(text, id);
    return id;
}

const char* GetShaderTagName(int id)
{
    for (const auto& entry : TagTable())
        if (entry.second == id)
            return entry.first.c_str();
    return "<unknown tag>";
}

void CleanupShaderTags()
{
    TagTable().clear();
    ++TagGeneration();
}

unsigned GetShaderTagGeneration() { return TagGeneration(); }
} // namespace Velquin
