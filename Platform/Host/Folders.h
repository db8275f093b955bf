// The application's own folders (home, Documents, Library, Caches) and its bundle.
#pragma once

#include <optional>
#include <string>

// The home folder: VORNA_HOME, else $XDG_DATA_HOME (or ~/.local/share) joined with the bundle id.
// Never the user's own ~/Documents. Folders are created on first request.
std::string HostHomeFolder();
// Overrides the home folder (tests); empty restores the default.
void HostSetHomeFolder(const std::string& path);
std::string HostDocumentsFolder();
std::string HostLibraryFolder();
std::string HostCachesFolder();

// Search-path directory codes in the system's numbering: 5 library, 9 documents, 13 caches.
// Answers the user-domain folder, or an empty text for a code it does not know.
std::string HostSearchPathFolder(int directoryCode);

// The bundle identifier: VORNA_BUNDLE_ID, else "com.vorna.player".
std::string HostBundleIdentifier();
// The bundle folder (holding "Data"): VORNA_BUNDLE_PATH, else the executable's folder's parent.
std::string HostMainBundlePath();
void HostSetMainBundlePath(const std::string& path);

// Info values of the bundle, read once from "<bundle>/Info.txt" ("key=value" lines); tests may set them.
std::optional<std::string> HostBundleInfoValue(const std::string& key);
void HostSetBundleInfoValue(const std::string& key, std::optional<std::string> value);

// Joins with exactly one '/'.
std::string HostJoinPath(const std::string& a, const std::string& b);
// Creates the folder and its parents; true when it exists afterwards.
bool HostCreateFolders(const std::string& path);
