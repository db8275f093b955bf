// The font system's view of the device: the lookup containers' life, the font files installed under the
// platform's font folders, and the ordered fallback family names. Main thread only; no locks.
#pragma once

#include <string>
#include <vector>

// Creates the folder list, the system font table and the fallback names, empty, in that order.
void InitializeFontLookup();
// Destroys the three containers in the same order.
void CleanupFontLookup();

// The fallback family names, filled on the first call: the engine's own seven, the platform's, then
// "LastResort". Valid until CleanupFontLookup.
const std::vector<std::string>& GetFallbackFontNames();

// Empties `files` and fills it with the full paths of the font files (extensions "ttf", "ttc", "otf",
// "dfont" in any case) of each platform font folder and, depth first, its subfolders; rebuilds the folder
// list on the way. A folder reached twice (through a link) is walked once.
void CollectOSFontFiles(std::vector<std::string>& files);
// Appends every folder below `folder` to `folders`, each before its subfolders, siblings in byte order.
void AddSubfoldersRecursive(const std::string& folder, std::vector<std::string>& folders);
// The folders the last CollectOSFontFiles scanned, in scan order (empty before start-up).
const std::vector<std::string>& GetFontSearchFolders();

// The platform's font folders and fallback family names. On this platform the folder is the curated
// system font folder the build makes and the names are its families; the shell and tests may replace
// either list before the first face search.
const std::vector<std::string>& GetPlatformFontFolders();
const std::vector<std::string>& GetPlatformFallbackFontNames();
void SetPlatformFontFolders(const std::vector<std::string>& folders);
void SetPlatformFallbackFontNames(const std::vector<std::string>& names);

// Lower-cases the ASCII letters A to Z in place; other bytes are left as they are.
void ToLowerInPlace(std::string& text);
