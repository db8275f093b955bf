// Path-name functions: joining, extensions, components, root-prefix stripping and normalisation.
#include "Runtime/Core/PathNames.h"

#include <algorithm>

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aEndsWithSlash = a.back() == '/';
    bool bBeginsWithSlash = b.front() == '/';
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    if (aEndsWithSlash && bBeginsWithSlash)
        result.append(b, 1, std::string::npos);
    else
    {
        if (!aEndsWithSlash && !bBeginsWithSlash)
            result.push_back('/');
        result.append(b);
    }
    return result;
}

std::string AppendPathNameExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    std::string result;
    result.reserve(path.size() + 1 + extension.size());
    result.append(path);
    result.push_back('.');
    result.append(extension);
    return result;
}

namespace
{
// Position of the last '.' that comes after the last '/', or npos.
size_t FindExtensionDot(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string::npos;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot)
        return std::string::npos;
    return dot;
}
} // namespace

std::string GetPathNameExtension(const std::string& path)
{
    size_t dot = FindExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string StripPathExtension(const std::string& path)
{
    size_t dot = FindExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string DeleteLastPathNameComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastPathComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> Split(const char* text, size_t length, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                parts.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return parts;
}

void ConvertBackslashesToSlashes(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

namespace
{
// Removes everything before the n-th '/' found from position `start` on, keeping that '/' at the front.
void RemoveUpToNthSeparator(std::string& path, size_t start, int n)
{
    size_t q = start;
    size_t from = start;
    for (int found = 0; found < n && from < path.size(); ++found)
    {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            break;
        q = slash + 1;
        from = slash + 1;
    }
    path.erase(0, std::min(q - 1, path.size()));
}
} // namespace

std::string StripPathRootPrefix(const std::string& path)
{
    std::string result = path;
    ConvertBackslashesToSlashes(result);

    if (result.compare(0, 4, "//?/") == 0)
    {
        if (result.compare(4, 4, "UNC/") == 0)
            RemoveUpToNthSeparator(result, 9, 2);
        else if (result.find(':', 4) != std::string::npos)
            RemoveUpToNthSeparator(result, 5, 1);
        else
            RemoveUpToNthSeparator(result, 5, 2);
    }
    if (result.compare(0, 4, "//./") == 0)
        RemoveUpToNthSeparator(result, 5, 1);
    if (result.compare(0, 2, "//") == 0)
        RemoveUpToNthSeparator(result, 3, 2);

    size_t colon = result.find(':');
    if (colon != std::string::npos)
        result.erase(0, colon + 1);
    return result;
}

std::string NormalizePath(const std::string& path, bool relative)
{
    std::string p = StripPathRootPrefix(path);
    for (size_t pos = p.find("//"); pos != std::string::npos; pos = p.find("//", pos))
        p.erase(pos, 1);
    if (p.empty())
        return p;

    bool beginsWithSlash = p.front() == '/';
    bool endsWithSlash = p.back() == '/';

    std::vector<std::string> kept;
    for (std::string& component : Split(p.data(), p.size(), '/'))
    {
        if (component == ".")
            continue;
        if (component == "..")
        {
            if (!kept.empty())
                kept.pop_back();
            else if (!relative)
                kept.push_back(std::move(component));
            continue;
        }
        kept.push_back(std::move(component));
    }

    if (kept.empty())
        return std::string();
    std::string result;
    result.reserve(p.size() + 1);
    if (beginsWithSlash && !relative)
        result.push_back('/');
    for (size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            result.push_back('/');
        result.append(kept[i]);
    }
    if (endsWithSlash)
        result.push_back('/');
    return result;
}

bool PathIsInFolder(const std::string& path, const std::string& folder)
{
    if (path.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        unsigned char a = static_cast<unsigned char>(path[i]);
        unsigned char b = static_cast<unsigned char>(folder[i]);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a + ('a' - 'A'));
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + ('a' - 'A'));
        if (a != b)
            return false;
    }
    return folder.empty() || path.size() == folder.size() || path[folder.size()] == '/' || folder.back() == '/';
}
