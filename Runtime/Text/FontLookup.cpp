// Font folders, the font files found under them, and the fallback family names.
//
// Rules kept: the font folder is the curated one the build makes (DejaVu, Liberation, WenQuanYi Micro Hei), never
// the machine's other fonts; fallback family names "Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei" (both
// lists replaceable: `SetPlatformFontFolders`, `SetPlatformFallbackFontNames`); a folder reached twice by the walk
// is walked once, so a link loop cannot make it endless.
#include "Runtime/Text/FontLookup.h"

#include <sys/stat.h>

#include <memory>
#include <set>
#include <utility>

#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Text/SystemFontTable.h"

#ifndef VORNA_SYSTEM_FONT_FOLDER
#define VORNA_SYSTEM_FONT_FOLDER "/usr/share/fonts/truetype"
#endif

namespace
{
std::unique_ptr<std::vector<std::string>> gFontSearchFolders;
std::unique_ptr<std::vector<std::string>> gFallbackFontNames;

std::vector<std::string>& PlatformFontFolders()
{
    static std::vector<std::string> folders{VORNA_SYSTEM_FONT_FOLDER};
    return folders;
}

std::vector<std::string>& PlatformFallbackFontNames()
{
    static std::vector<std::string> names{"Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei"};
    return names;
}

using FolderIdentity = std::pair<dev_t, ino_t>;

// False when the folder cannot be examined or was walked already in this scan.
bool MarkFolderVisited(const std::string& folder, std::set<FolderIdentity>& visited)
{
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return false;
    return visited.insert({info.st_dev, info.st_ino}).second;
}

void AddSubfolders(const std::string& folder, std::vector<std::string>& folders, std::set<FolderIdentity>& visited)
{
    std::set<std::string> entries;
    if (!ListDirectoryEntries(folder, entries))
        return;
    for (const std::string& entry : entries)
    {
        if (!DirectoryExists(entry))
            continue;
        // A link back to a folder above (or to one listed already) would make the walk endless.
        if (!MarkFolderVisited(entry, visited))
            continue;
        folders.push_back(entry);
        AddSubfolders(entry, folders, visited);
    }
}

bool IsFontFileExtension(const std::string& extension)
{
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}
} // namespace

void ToLowerInPlace(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void InitializeFontLookup()
{
    gFontSearchFolders = std::make_unique<std::vector<std::string>>();
    CreateSystemFontTable();
    gFallbackFontNames = std::make_unique<std::vector<std::string>>();
}

void CleanupFontLookup()
{
    gFontSearchFolders.reset();
    DestroySystemFontTable();
    gFallbackFontNames.reset();
}

const std::vector<std::string>& GetPlatformFontFolders() { return PlatformFontFolders(); }
const std::vector<std::string>& GetPlatformFallbackFontNames() { return PlatformFallbackFontNames(); }
void SetPlatformFontFolders(const std::vector<std::string>& folders) { PlatformFontFolders() = folders; }
void SetPlatformFallbackFontNames(const std::vector<std::string>& names) { PlatformFallbackFontNames() = names; }

const std::vector<std::string>& GetFallbackFontNames()
{
    if (gFallbackFontNames == nullptr)
        gFallbackFontNames = std::make_unique<std::vector<std::string>>();
    std::vector<std::string>& names = *gFallbackFontNames;
    if (names.empty())
    {
        names = {"Arial",         "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim",
                 "Malgun Gothic", "MS Gothic"};
        for (const std::string& name : GetPlatformFallbackFontNames())
            names.push_back(name);
        names.push_back("LastResort");
    }
    return names;
}

const std::vector<std::string>& GetFontSearchFolders()
{
    static const std::vector<std::string> none;
    return gFontSearchFolders != nullptr ? *gFontSearchFolders : none;
}

void AddSubfoldersRecursive(const std::string& folder, std::vector<std::string>& folders)
{
    std::set<FolderIdentity> visited;
    MarkFolderVisited(folder, visited);
    AddSubfolders(folder, folders, visited);
}

void CollectOSFontFiles(std::vector<std::string>& files)
{
    files.clear();
    if (gFontSearchFolders == nullptr)
        gFontSearchFolders = std::make_unique<std::vector<std::string>>();
    std::vector<std::string>& folders = *gFontSearchFolders;
    folders.clear();
    std::set<FolderIdentity> visited;
    for (const std::string& folder : GetPlatformFontFolders())
    {
        if (!MarkFolderVisited(folder, visited) && DirectoryExists(folder))
            continue; // the same folder named twice, or reached through an earlier one
        folders.push_back(folder);
        AddSubfolders(folder, folders, visited);
    }
    for (const std::string& folder : folders)
    {
        std::set<std::string> entries;
        if (!ListDirectoryEntries(folder, entries))
            continue;
        for (const std::string& entry : entries)
        {
            std::string extension = GetPathNameExtension(entry);
            ToLowerInPlace(extension);
            if (IsFontFileExtension(extension))
                files.push_back(entry);
        }
    }
}
