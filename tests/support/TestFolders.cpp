/*
 * Joins a relative path to the source or build root and returns it as a C string that this code
 * keeps and callers must not free.
 */
#include "tests/support/TestFolders.h"

#include <map>
#include <mutex>
#include <string>

// The two trees, written when the build folder is configured (tests/support/CMakeLists.txt).
extern const char* const kVornaTestSourceRoot;
extern const char* const kVornaTestBuildRoot;

namespace
{
const char* JoinedOnce(const char* root, const char* relative)
{
    std::string path = root;
    if (relative != nullptr && *relative != '\0')
    {
        path += '/';
        path += relative;
    }
    static std::mutex mutex;
    static std::map<std::string, std::string> paths;
    std::lock_guard<std::mutex> lock(mutex);
    // Map entries stay put as others are added, so earlier pointers remain valid; a repeated path
    // returns the same one.
    return paths.emplace(path, path).first->second.c_str();
}
} // namespace

const char* VornaTestSourcePath(const char* relative) { return JoinedOnce(kVornaTestSourceRoot, relative); }

const char* VornaTestBuildPath(const char* relative) { return JoinedOnce(kVornaTestBuildRoot, relative); }
