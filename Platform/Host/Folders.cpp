// The application's folders and bundle on the Linux host.
//
// Rules kept: the home folder is `VORNA_HOME`, else `$XDG_DATA_HOME` joined with the bundle id; the bundle's values
// come from its Info.txt.
#include "Platform/Host/Folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Recursive because an info lookup holds it while LoadInfoLocked calls HostMainBundlePath, which
// locks it again.
std::recursive_mutex gMutex;
// Empty means no override, for the home and the bundle alike.
std::string gHomeOverride;
std::string gBundleOverride;
bool gInfoLoaded = false;
std::map<std::string, std::optional<std::string>> gInfo;

// An unset variable and an empty one give the same result, so callers need only test for empty.
std::string EnvText(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

std::string DefaultHome()
{
    if (std::string home = EnvText("VORNA_HOME"); !home.empty())
        return home;
    std::string data = EnvText("XDG_DATA_HOME");
    if (data.empty())
    {
        std::string user = EnvText("HOME");
        // With only HOME=/home/u set, the result is /home/u/.local/share/com.vorna.player; without
        // HOME the base is /tmp.
        data = user.empty() ? std::string("/tmp") : HostJoinPath(user, ".local/share");
    }
    return HostJoinPath(data, HostBundleIdentifier());
}

// The caller must hold gMutex.
void LoadInfoLocked()
{
    if (gInfoLoaded)
        return;
    // Set before reading, so a file that cannot be opened leaves an empty table and is not tried
    // again until the bundle path is set.
    gInfoLoaded = true;
    std::ifstream in(HostJoinPath(HostMainBundlePath(), "Info.txt"));
    std::string line;
    while (std::getline(in, line))
    {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || line[0] == '#')
            continue;
        // The first line for a key wins. The split is at the first '=', so "a=b=c" gives key "a"
        // and value "b=c"; spaces are kept.
        if (gInfo.find(line.substr(0, eq)) == gInfo.end())
            gInfo[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

// Returns the path whether or not the folders could be created.
std::string Ensure(const std::string& path)
{
    HostCreateFolders(path);
    return path;
}
}

// Puts one slash at the joint: "/a/" and "/b" give "/a/b". A leading slash in `b` does not restart
// at the root.
std::string HostJoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "/" + b;
}

bool HostCreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Creates each parent before its child: "/a/b" makes "/a", then "/a/b". Starting at 1 skips
    // the empty part before a leading slash.
    for (size_t i = 1; i <= path.size(); ++i)
    {
        if (i != path.size() && path[i] != '/')
            continue;
        const std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported when a plain file has the name, so the final check makes sure that
    // the path is a folder.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HostHomeFolder()
{
    std::string home;
    {
        // Only the copy is made under the lock; the folders are created after it is released.
        std::lock_guard<std::recursive_mutex> lock(gMutex);
        home = gHomeOverride;
    }
    return Ensure(home.empty() ? DefaultHome() : home);
}

void HostSetHomeFolder(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gHomeOverride = path;
}

std::string HostDocumentsFolder() { return Ensure(HostJoinPath(HostHomeFolder(), "Documents")); }
std::string HostLibraryFolder() { return Ensure(HostJoinPath(HostHomeFolder(), "Library")); }
// Goes through the library and home folders, so the whole chain is created on the way.
std::string HostCachesFolder() { return Ensure(HostJoinPath(HostLibraryFolder(), "Caches")); }

std::string HostSearchPathFolder(int directoryCode)
{
    switch (directoryCode)
    {
    case 5:
        return HostLibraryFolder();
    case 9:
        return HostDocumentsFolder();
    case 13:
        return HostCachesFolder();
    default:
        // An unlisted code gives an empty string and creates nothing.
        return "";
    }
}

std::string HostBundleIdentifier()
{
    std::string id = EnvText("VORNA_BUNDLE_ID");
    return id.empty() ? std::string("com.vorna.player") : id;
}

std::string HostMainBundlePath()
{
    {
        std::lock_guard<std::recursive_mutex> lock(gMutex);
        if (!gBundleOverride.empty())
            return gBundleOverride;
    }
    if (std::string env = EnvText("VORNA_BUNDLE_PATH"); !env.empty())
        return env;
    char exe[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return ".";
    std::string path(exe, (size_t)n);
    // Removes the executable's name and then its folder: /opt/app/bin/player gives /opt/app. Near
    // the root the result stays "/".
    for (int up = 0; up < 2; ++up)
    {
        const size_t slash = path.find_last_of('/');
        path = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return path;
}

void HostSetMainBundlePath(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gBundleOverride = path;
    // Another bundle has its own info values.
    gInfoLoaded = false;
    // Values set through HostSetBundleInfoValue are lost as well; the next lookup reads the new
    // bundle's file. An empty path removes the override.
    gInfo.clear();
}

std::optional<std::string> HostBundleInfoValue(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    LoadInfoLocked();
    auto it = gInfo.find(key);
    return it == gInfo.end() ? std::nullopt : it->second;
}

void HostSetBundleInfoValue(const std::string& key, std::optional<std::string> value)
{
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Load before changing anything: a key erased first would come back when a later lookup read
    // the file.
    LoadInfoLocked();
    if (value)
        gInfo[key] = std::move(value);
    else
        gInfo.erase(key);
}
