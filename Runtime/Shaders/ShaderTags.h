// The process-wide table of shader tag texts (tag names and values) interned to small ids. Texts that
// differ only in ASCII letter case share one id; the table keeps the spelling interned first. Main thread.
#pragma once

#include <string>

namespace Velquin
{
// The id of the text, added with the next id (0, 1, 2 ... in order of first use) when new.
int GetShaderTagID(const std::string& text);
// The text of an id, or "<unknown tag>".
const char* GetShaderTagName(int id);
// Empties the table; ids are handed out from 0 again.
void CleanupShaderTags();
// Bumped by every CleanupShaderTags.
unsigned GetShaderTagGeneration();

// The id of a fixed tag text, interned once and again only after the table was emptied.
class CachedShaderTag
{
public:
    explicit CachedShaderTag(const char* text) : m_Text(text) {}
    int Get()
    {
        if (m_Id < 0 || m_Generation != GetShaderTagGeneration())
        {
            m_Id = GetShaderTagID(m_Text);
            m_Generation = GetShaderTagGeneration();
        }
        return m_Id;
    }

private:
    const char* m_Text;
    int m_Id = -1;
    unsigned m_Generation = 0;
};
} // namespace Velquin
