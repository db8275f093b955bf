// The built-in table of the device's system font files: for each file's base name and face index, the
// family name, style name, style flags and face flags that FreeType reports for that face, so that the
// first enumeration of the installed faces need not open those files. Main thread only; no locks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct SystemFontInfo
{
    const char* familyName = nullptr; // static text, never copied into the row
    const char* styleName = nullptr;  // static text
    int32_t styleFlags = 0;           // FreeType style flags: 1 italic, 2 bold
    int32_t faceFlags = 0;            // FreeType face flags (0x1 scalable ...)
};

// Base name (last path component without its extension, compared byte by byte) -> face index -> row.
using SystemFontTable = std::map<std::string, std::map<int32_t, SystemFontInfo>>;

// The OS version bands the shell reports once at start-up, before the engine starts: the device's version
// is at least 6.0, 7.0, 8.0, 8.1, 8.2 and 9.0 respectively.
struct SystemVersionFlags
{
    bool atLeast6_0 = true;
    bool atLeast7_0 = true;
    bool atLeast8_0 = true;
    bool atLeast8_1 = true;
    bool atLeast8_2 = true;
    bool atLeast9_0 = true;
};
// On this platform the flags default to the newest band; the shell sets them before the first lookup.
const SystemVersionFlags& GetSystemVersionFlags();
void SetSystemVersionFlags(const SystemVersionFlags& flags);

// Fills an empty table with the rows of the OS version band; a table with any entry is left alone.
void InitSystemFontTable(SystemFontTable& table);
// Creates the key's entry and the face index's row when missing, then sets all four fields.
void AddSystemFontInfo(SystemFontTable& table, const char* key, int32_t faceIndex, const char* familyName,
                       const char* styleName, int32_t styleFlags, int32_t faceFlags);
// The process table's answer for (base name, face index), filling the table on first use. False (nothing
// written) when the file is not in the table; true otherwise, with the face count and faceFound always
// set, and the four face values only when the face was found.
bool LookupSystemFontInfo(const std::string& baseName, int32_t faceIndex, std::string& familyName,
                          std::string& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount,
                          bool& faceFound);
// The same over a given table.
bool LookupSystemFontInfoIn(SystemFontTable& table, const std::string& baseName, int32_t faceIndex,
                            std::string& familyName, std::string& styleName, int32_t& styleFlags, int32_t& faceFlags,
                            int32_t& faceCount, bool& faceFound);

// The process table, created and destroyed by InitializeFontLookup / CleanupFontLookup; null outside.
SystemFontTable* GetSystemFontTable();
void CreateSystemFontTable();
void DestroySystemFontTable();
