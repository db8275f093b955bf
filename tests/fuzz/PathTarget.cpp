// Path names from outside (archive directories, level and bundle names): the text up to the first NUL is
// a path, the rest a folder to test it against.
#include <algorithm>
#include <string>

#include "Runtime/Core/PathNames.h"
#include "tests/fuzz/FuzzTargets.h"

int FuzzPaths(const uint8_t* data, size_t size)
{
    const uint8_t* end = data + size;
    const uint8_t* nul = std::find(data, end, uint8_t{0});
    std::string path(data, nul);
    const std::string folder(nul == end ? end : nul + 1, end);
    for (bool relative : {false, true})
        (void)NormalizePath(path, relative);
    (void)JoinPath(path, folder);
    (void)AppendPathNameExtension(path, folder);
    (void)GetPathNameExtension(path);
    (void)StripPathExtension(path);
    (void)DeleteLastPathNameComponent(path);
    (void)LastPathComponent(path);
    (void)Split(path.data(), path.size(), '/');
    (void)StripPathRootPrefix(path);
    (void)PathIsInFolder(path, folder);
    ConvertBackslashesToSlashes(path);
    return 0;
}
