// Path splitting and joining.
#include "libzentu/utils/Path.h"

namespace zentu::utils
{

// Splits paths at the last '/' and joins them purely as text, without touching the file system.
std::string ZentuPathGetFileName(const std::string& path)
{
    if (path.empty())
        return ".";
    size_t slash = path.rfind('/');
    // A trailing slash leaves nothing after it, so "a/b/" gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ZentuPathGetDirectoryName(const std::string& path)
{
    if (path.empty())
        return "";
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string ZentuPathCombine(const std::string& a, const std::string& b) { return a + "/" + b; }

} // namespace zentu::utils
