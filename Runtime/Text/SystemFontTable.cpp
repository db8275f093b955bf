// The system font table: one data set per OS version band, filled once on the first lookup.
//
// Rules kept: the OS version flags default to the newest band; the table holds only rows whose every face is known
// (a listed file missing a face would hide it); no file of the curated folder has a base name in the table.
#include "Runtime/Text/SystemFontTable.h"

#include <memory>

namespace
{
SystemVersionFlags gSystemVersionFlags;
std::unique_ptr<SystemFontTable> gSystemFontTable;

enum VersionBand
{
    kBefore6_0,
    kFrom6_0To7_0,
    kFrom7_0To8_0,
    kFrom8_0To8_1,
    kFrom8_1To8_2,
    kFrom8_2To9_0,
    kFrom9_0,
};

VersionBand ChooseVersionBand(const SystemVersionFlags& flags)
{
    if (!flags.atLeast6_0)
        return kBefore6_0;
    if (!flags.atLeast7_0)
        return kFrom6_0To7_0;
    if (!flags.atLeast8_0)
        return kFrom7_0To8_0;
    if (!flags.atLeast8_1)
        return kFrom8_0To8_1;
    if (!flags.atLeast8_2)
        return kFrom8_1To8_2;
    if (!flags.atLeast9_0)
        return kFrom8_2To9_0;
    return kFrom9_0;
}

// The eight Helvetica faces, stored under the file name the band uses.
void AddHelveticaRows(SystemFontTable& table, const char* key)
{
    AddSystemFontInfo(table, key, 0, "Helvetica", "Regular", 0, 0x819);
    AddSystemFontInfo(table, key, 1, "Helvetica", "Bold", 2, 0x819);
    AddSystemFontInfo(table, key, 2, "Helvetica", "Oblique", 1, 0x819);
    AddSystemFontInfo(table, key, 3, "Helvetica", "Bold Oblique", 3, 0x819);
    AddSystemFontInfo(table, key, 4, "Helvetica", "Light", 0, 0x859);
    AddSystemFontInfo(table, key, 5, "Helvetica", "Light Oblique", 1, 0x859);
    AddSystemFontInfo(table, key, 6, ".Helvetica Light", "Regular", 0, 0x859);
    AddSystemFontInfo(table, key, 7, ".Helvetica Light", "Oblique", 1, 0x859);
}

// Only files whose every face is known are listed: a listed file with a face left out would hide that
// face, while a file left out is merely opened when the registry is built.
void AddBandRows(SystemFontTable& table, VersionBand band)
{
    AddSystemFontInfo(table, "CourierNew", 0, "Courier New", "Regular", 0, 0x81F);
    if (band == kBefore6_0)
        AddHelveticaRows(table, "_UH_Helvetica");
    else if (band < kFrom8_2To9_0)
        AddHelveticaRows(table, "_H_Helvetica");
    else
        AddHelveticaRows(table, "Helvetica");
    if (band >= kFrom8_1To8_2)
    {
        AddSystemFontInfo(table, "AlNile", 0, "Al Nile", "Regular", 0, 0x819);
        AddSystemFontInfo(table, "AlNile", 1, "Al Nile", "Bold", 2, 0x819);
        AddSystemFontInfo(table, "AlNile", 2, ".Al Nile PUA", "Regular", 0, 0x819);
        AddSystemFontInfo(table, "AlNile", 3, ".Al Nile PUA", "Bold", 2, 0x819);
    }
    if (band == kFrom9_0)
    {
        AddSystemFontInfo(table, "Arial", 0, "Arial", "Regular", 0, 0x859);
        AddSystemFontInfo(table, "ArialBold", 0, "Arial", "Bold", 2, 0x859);
        AddSystemFontInfo(table, "ArialItalic", 0, "Arial", "Italic", 1, 0x859);
        AddSystemFontInfo(table, "ArialBoldItalic", 0, "Arial", "Bold Italic", 3, 0x859);
        AddSystemFontInfo(table, "AppleGothic", 0, "AppleGothic", "Regular", 0, 0x219);
        AddSystemFontInfo(table, "AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 0x839);
    }
}
} // namespace

const SystemVersionFlags& GetSystemVersionFlags() { return gSystemVersionFlags; }
void SetSystemVersionFlags(const SystemVersionFlags& flags) { gSystemVersionFlags = flags; }

void AddSystemFontInfo(SystemFontTable& table, const char* key, int32_t faceIndex, const char* familyName,
                       const char* styleName, int32_t styleFlags, int32_t faceFlags)
{
    SystemFontInfo& row = table[key][faceIndex];
    row.familyName = familyName;
    row.styleName = styleName;
    row.styleFlags = styleFlags;
    row.faceFlags = faceFlags;
}

void InitSystemFontTable(SystemFontTable& table)
{
    if (!table.empty())
        return;
    AddBandRows(table, ChooseVersionBand(gSystemVersionFlags));
}

bool LookupSystemFontInfoIn(SystemFontTable& table, const std::string& baseName, int32_t faceIndex,
                            std::string& familyName, std::string& styleName, int32_t& styleFlags, int32_t& faceFlags,
                            int32_t& faceCount, bool& faceFound)
{
    InitSystemFontTable(table);
    auto entry = table.find(baseName);
    if (entry == table.end() || entry->second.empty())
        return false;
    faceCount = entry->second.rbegin()->first + 1;
    auto row = entry->second.find(faceIndex);
    if (row == entry->second.end())
    {
        faceFound = false;
        return true;
    }
    familyName = row->second.familyName;
    styleName = row->second.styleName;
    styleFlags = row->second.styleFlags;
    faceFlags = row->second.faceFlags;
    faceFound = true;
    return true;
}

bool LookupSystemFontInfo(const std::string& baseName, int32_t faceIndex, std::string& familyName,
                          std::string& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount,
                          bool& faceFound)
{
    if (gSystemFontTable == nullptr)
        return false;
    return LookupSystemFontInfoIn(*gSystemFontTable, baseName, faceIndex, familyName, styleName, styleFlags, faceFlags,
                                  faceCount, faceFound);
}

SystemFontTable* GetSystemFontTable() { return gSystemFontTable.get(); }
void CreateSystemFontTable() { gSystemFontTable = std::make_unique<SystemFontTable>(); }
void DestroySystemFontTable() { gSystemFontTable.reset(); }
