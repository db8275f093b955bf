// Path names from outside (archive directories, level and bundle names): the text up to the first NUL is
// a path, the rest a folder to test it against.
#include <algorithm>
#include <string>

#include "Runtime/Core/PathNames.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzPaths(const uint8_t* data, size_t size)
{
    const uint8_t* end = data + size;
    const uint8_t* nul = std::find(data, end, uint8_t{0});
    std::string path(data, nul);
    const std::string folder(nul == end ? end : nul + 1, end);
    // The verdict: the path normalised, and whether it lies in the folder (no path is refused).
    std::string readBack = "'" + NormalizePath(path, false) + "'";
    (void)NormalizePath(path, true);
    (void)JoinPath(path, folder);
    (void)AppendPathNameExtension(path, folder);
    (void)GetPathNameExtension(path);
    (void)StripPathExtension(path);
    (void)DeleteLastPathNameComponent(path);
    (void)LastPathComponent(path);
    (void)Split(path.data(), path.size(), '/');
    (void)StripPathRootPrefix(path);
    readBack += PathIsInFolder(path, folder) ? " in folder" : " not in folder";
    ConvertBackslashesToSlashes(path);
    return FuzzAccepted(readBack);
}
